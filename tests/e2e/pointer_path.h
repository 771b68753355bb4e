// A real pointer move that returns at once, before the move is delivered: for paths the input
// driver's MoveMouse (which waits until the queue has stayed quiet) is too slow to draw. Moves
// still queued are merged into the last by the system, so each step of a fast path is sent once
// the one before has been seen.
#pragma once

#include "platform/types.h"

namespace vm::e2e {

void sendPointerMove(Point screenPixel);

}  // namespace vm::e2e
