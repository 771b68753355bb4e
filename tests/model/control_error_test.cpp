// The control's error table and the error's source.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/control_error.h"
#include "platform/driver.h"
#include "runtime/automation.h"

namespace vm {
namespace {

// Raises each control error code and compares the caught AutomationError with a table row for
// number, description and source. caught() turns the throw into a value, which both tests use. The
// second test checks the source without a platform, then with one, where the prefix comes from the
// backend's ModuleBaseName().
struct Row {
    std::int32_t code;
    std::int32_t number;
    const char16_t* description;
};

// Codes 1 to 10 map to another number with a fixed text. The last four rows cover codes outside
// that set: 12345 comes back as number 12345 with an empty description.
const Row kTable[] = {
    {1, 364, u"Object has been unloaded."},
    {2, -2147196503, u"ListBar does not exist."},
    {3, -2147196502, u"ListItem does not exist."},
    {4, 13, u"Type Mismatch."},
    {5, 457, u"This key is already associated with an element of this collection."},
    {6, 9, u"Subscript out of range."},
    {7, 7, u"Out of Memory."},
    {8, -2147196501, u"Header does not exist."},
    {9, -2147196500, u"Failed to set group enable state."},
    {10, -2147196499, u"SubItem does not exist."},
    {11, 11, u""},
    {0, 0, u""},
    {-4, -4, u""},
    {12345, 12345, u""},
};

AutomationError caught(std::int32_t code, const std::u16string& tag) {
    try {
        RaiseControlError(code, tag);
    } catch (const AutomationError& e) {
        return e;
    }
    ADD_FAILURE() << "code " << code << " raised nothing";
    return AutomationError(0, u"", u"");
}

TEST(ControlError, EachCodeRaisesItsNumberAndExactDescription) {
    for (const Row& r : kTable) {
        AutomationError e = caught(r.code, u"cMenus");
        EXPECT_EQ(e.number, r.number) << "code " << r.code;
        EXPECT_EQ(e.description, r.description) << "code " << r.code;
        EXPECT_EQ(e.source, u"qorVelmora30.cMenus") << "code " << r.code;
    }
}

TEST(ControlError, TheSourceIsTheModuleBaseNameAndTheTag) {
    // No platform on this thread: the shipped file's base name.
    ASSERT_FALSE(hasPlatform());
    EXPECT_EQ(caught(8, u"Velmora30").source, u"qorVelmora30.Velmora30");
    // An empty tag still leaves the dot after the base name.
    EXPECT_EQ(caught(1, u"").source, u"qorVelmora30.");

    auto backend = createBackend();
    setPlatform(backend.get());
    const std::u16string base = backend->ModuleBaseName();
    EXPECT_FALSE(base.empty());
    for (const char16_t* t : {u"cMenus", u"cPopMenu", u"cListItems", u"cPopMenuItems", u"cMenuItems", u"Velmora30",
                              u"cMenuPanel"})
        EXPECT_EQ(caught(1, t).source, base + u"." + t);
    // Unset before backend goes out of scope, or the thread would keep a pointer to a destroyed
    // platform.
    setPlatform(nullptr);
}

// An automation error ends the step and nothing after it in the step runs; the routine goes on.
// Any other exception is not the trap's to hide.
TEST(ControlError, TrapErrorsEndsAStepOnAnAutomationErrorAndLetsAnythingElseThrough) {
    int reached = 0;
    EXPECT_TRUE(TrapErrors([&] { ++reached; }));
    EXPECT_FALSE(TrapErrors([&] {
        raiseRuntimeError(9);
        ++reached;
    }));
    EXPECT_FALSE(TrapErrors([&] { RaiseControlError(code::ObjectUnloaded, tag::cMenuPanel); }));
    EXPECT_EQ(reached, 1);
    EXPECT_THROW(TrapErrors([] { throw std::logic_error("a fault, not a runtime error"); }), std::logic_error);
}

}  // namespace
}  // namespace vm
