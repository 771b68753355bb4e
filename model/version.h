// Product identity, shown by the About box and used in error sources.
#pragma once

namespace vm {
constexpr const char16_t* kProductName = u"Velmora30";
constexpr const char16_t* kLibraryBaseName = u"qorVelmora30";
constexpr const char16_t* kTypeLibraryName = u"qorBrackenly30";
constexpr int kVersionMajor = 3, kVersionMinor = 0;
}  // namespace vm
