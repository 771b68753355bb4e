// The short text path against DrawText on the real desktop: every look, both directions, the
// highlight on every item, with the fonts the control really draws with.
#include <gtest/gtest.h>

#include "presentation/mem_dc.h"
#include "runtime/form.h"
#include "tests/e2e/real_desktop.h"
#include "tests/support/text_paths.h"

namespace vm::e2e {
namespace {

TEST(ShortTextPath, PaintsEveryLookAsDrawTextDoesOnTheRealDesktop) {
    RealDesktop desktop;
    desktop.open();
    {
        cMemDC arrows, margins;
        LoadMenuBitmaps(arrows, margins);
        EXPECT_EQ(testsupport::textPathDifference(desktop.platform(), margins), "");
    }
    for (Form* f : loadedForms()) f->Unload();
    desktop.close();
}

}  // namespace
}  // namespace vm::e2e
