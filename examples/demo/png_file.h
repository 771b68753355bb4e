// A minimal PNG writer (8-bit RGB, stored deflate blocks): no library needed, so the Windows demo
// writes its pictures as PNG directly.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace vm::demo {

// pixels: width * height colours, top row first. False when the file could not be written.
bool writePng(const std::string& path, int width, int height, const std::vector<Color>& pixels);

}  // namespace vm::demo
