// Copies a region of the screen into a memory bitmap and writes it as a 24-bit BMP file.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vm::demo {

// False when the screen could not be read or the file not written.
bool saveScreenRegion(Platform& p, const Rect& region, const std::string& path);

// The region's pixels, top row first; false when the screen could not be read.
bool readScreenRegion(Platform& p, const Rect& region, std::vector<Color>& out);

}  // namespace vm::demo
