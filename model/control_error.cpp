#include "model/control_error.h"

#include "model/version.h"
#include "platform/platform.h"
#include "runtime/automation.h"

namespace vm {

namespace {

// Negative as a signed 32-bit value; code 8 adds 25003 (&H61AB) to it and so gives &H800461AB.
constexpr std::int32_t kObjectErrorBase = static_cast<std::int32_t>(0x80040000u);

struct CodeEntry {
    std::int32_t number;
    const char16_t* description;
};

// Index = code - 1.
constexpr CodeEntry kCodes[] = {
    {364, u"Object has been unloaded."},
    {kObjectErrorBase + 25001, u"ListBar does not exist."},
    {kObjectErrorBase + 25002, u"ListItem does not exist."},
    {13, u"Type Mismatch."},
    {457, u"This key is already associated with an element of this collection."},
    {9, u"Subscript out of range."},
    {7, u"Out of Memory."},
    {kObjectErrorBase + 25003, u"Header does not exist."},
    {kObjectErrorBase + 25004, u"Failed to set group enable state."},
    {kObjectErrorBase + 25005, u"SubItem does not exist."},
};

// The bounds match the ten rows of kCodes, which keeps the index code - 1 inside the table; a new
// row needs a higher upper bound here. Code 11 fails the test and is raised as number 11 with an
// empty description.
bool inTable(std::int32_t code) { return code >= 1 && code <= 10; }

}  // namespace

std::int32_t ControlErrorNumber(std::int32_t code) { return inTable(code) ? kCodes[code - 1].number : code; }

std::u16string ControlErrorDescription(std::int32_t code) {
    return inTable(code) ? std::u16string(kCodes[code - 1].description) : std::u16string();
}

std::u16string ControlErrorSource(const std::u16string& sourceTag) {
    std::u16string base;
    if (hasPlatform()) base = platform().ModuleBaseName();
    if (base.empty()) base = kLibraryBaseName;
    return base + u"." + sourceTag;
}

void RaiseControlError(std::int32_t code, const std::u16string& sourceTag) {
    throw AutomationError(ControlErrorNumber(code), ControlErrorSource(sourceTag), ControlErrorDescription(code));
}

}  // namespace vm
