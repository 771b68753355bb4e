// Product identity, shown by the About box and used in error sources. The version number itself
// comes from the build (project(VERSION) in CMakeLists.txt), the one place it is kept.
#pragma once

#include "velmora_version.h"

namespace vm {
constexpr const char16_t* kProductName = u"Velmora30";
constexpr const char16_t* kLibraryBaseName = u"qorVelmora30";
constexpr const char16_t* kTypeLibraryName = u"qorBrackenly30";
constexpr int kVersionMajor = VM_VERSION_MAJOR, kVersionMinor = VM_VERSION_MINOR, kVersionPatch = VM_VERSION_PATCH;
constexpr const char16_t* kVersionText = u"" VM_VERSION_TEXT;
}  // namespace vm
