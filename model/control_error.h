// The control's own errors: a small code turned into a number, a fixed English description and
// a source "<library base name>.<tag>". Errors the runtime raises by itself (6, 9, 13) do not
// come through here.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/automation.h"

namespace vm {

// Source tags, one per raising class.
namespace tag {
constexpr const char16_t* cMenus = u"cMenus";
constexpr const char16_t* cPopMenu = u"cPopMenu";
constexpr const char16_t* cListItems = u"cListItems";
constexpr const char16_t* cPopMenuItems = u"cPopMenuItems";
constexpr const char16_t* cMenuItems = u"cMenuItems";
constexpr const char16_t* Velmora30 = u"Velmora30";
constexpr const char16_t* cMenuPanel = u"cMenuPanel";
}  // namespace tag

// Codes callers pass.
namespace code {
constexpr std::int32_t ObjectUnloaded = 1, TypeMismatch = 4, DuplicateKey = 5, IndexOutOfRange = 8,
                       ToolTipTimeOutOfRange = 11;
}

// The number and description of a code; codes outside 1..10 give the code itself and "".
std::int32_t ControlErrorNumber(std::int32_t code);
std::u16string ControlErrorDescription(std::int32_t code);
// "<base name>.<tag>": the platform's module base name when a platform is installed, else the
// shipped file's base name.
std::u16string ControlErrorSource(const std::u16string& sourceTag);

// Raises vm::AutomationError with the number, source and description of the code.
[[noreturn]] void RaiseControlError(std::int32_t code, const std::u16string& sourceTag);

// The one error policy of the routines that trap errors: an automation error (the runtime's or
// the control's) ends the step it was raised in, and the routine goes on after the step. Anything
// else is no runtime error and is not theirs to hide: it goes on to the message dispatch (the
// window procedure, the routing server, the keyboard hook), the one place that stops whatever a
// handler lets through. True when the step ran to its end.
template <class Step>
bool TrapErrors(Step&& step) {
    try {
        step();
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

}  // namespace vm
