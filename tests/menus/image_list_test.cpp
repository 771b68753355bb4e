// SetImageList: the host's image-list control, a Long handle, and everything else.
#include <functional>

#include "runtime/automation.h"
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using ImageLists = Menus;

// A stand-in for the host's image-list control: each member can be made to fail.
class FakeImageList : public AutomationObject {
public:
    std::u16string type = u"ImageList";
    bool listImagesFails = false, drawFails = false, sizeFails = false;
    std::int32_t handle = 0;
    std::int16_t width = 20, height = 18;
    int draws = 0;
    // Host code run once at the next call of that member ("ListImages" or "Draw"), then disarmed.
    std::u16string hookMember;
    std::function<void()> hook;

    std::u16string typeName() const override { return type; }
    Variant invoke(const std::u16string& member, InvokeKind, std::vector<Variant>& args) override {
        if (member == u"ListImages") {
            runHook(member);
            if (listImagesFails || args.size() != 1 || args[0].toLong() != 1) raiseInvalidCall();
            return Variant::object(std::make_shared<Image>(*this));
        }
        if (member == u"hImagelist") return Variant::long_(handle);
        if (member == u"ImageWidth" || member == u"ImageHeight") {
            if (sizeFails) raiseRuntimeError(err::NotSupported);
            return Variant::integer(member == u"ImageWidth" ? width : height);
        }
        raiseNotSupported();
    }

    void runHook(const std::u16string& member) {
        if (!hook || member != hookMember) return;
        const std::function<void()> run = std::move(hook);
        hook = nullptr;
        run();
    }

private:
    class Image : public AutomationObject {
    public:
        explicit Image(FakeImageList& owner) : owner_(owner) {}
        std::u16string typeName() const override { return u"ListImage"; }
        Variant invoke(const std::u16string& member, InvokeKind, std::vector<Variant>& args) override {
            if (member != u"Draw" || owner_.drawFails) raiseInvalidCall();
            owner_.runHook(member);
            // hDC 0 at (0, 0), style 1.
            if (args.size() != 4 || args[0].toLong() != 0 || args[3].toLong() != 1) raiseInvalidCall();
            ++owner_.draws;
            return Variant();
        }

    private:
        FakeImageList& owner_;
    };
};

// Starts each test with a 16 x 15 list already installed, so that a cleared handle or a size left
// alone can be told from a control that never had a list.
class WithImageList : public ImageLists {
protected:
    void SetUp() override {
        ImageLists::SetUp();
        c = &newControl();
        iml = imageList(16, 15, {rgb(255, 0, 0), rgb(0, 0, 255)});
        c->SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
        // These are fatal checks: if one fails, GoogleTest skips the test body, which would
        // otherwise judge changes against a wrong starting state.
        ASSERT_EQ(c->m_hIML, iml);
        ASSERT_EQ(c->m_ImageWidth, 16);
        ASSERT_EQ(c->m_ImageHeight, 15);
    }
    // Borrowed from newControl(), which returns a reference; the fixture does not delete it.
    Velmora30* c = nullptr;
    Handle iml = 0;
};

TEST_F(WithImageList, NeitherObjectNorLongRaisesTheImageListErrorAndClearsTheList) {
    const std::u16string source = u"HalvardMenuBar." + desk.ModuleBaseName();
    // The type alone decides, not the value: Integer 5, the text 12345 and Double 7 would all fit
    // a Long and are still refused. Integer 0 is an error too, while Long 0 is the accepted way to
    // clear the list.
    const Variant cases[] = {Variant::integer(5), Variant::integer(0), Variant::string(u"12345"), Variant(),
                             Variant::single(3.f), Variant::double_(7), Variant::boolean(true), Variant::null()};
    for (const Variant& v : cases) {
        // Puts the list back before each case, because the case before it left the handle at 0 and
        // the check for clearing would then prove nothing.
        c->SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
        try {
            c->SetImageList(v);
            ADD_FAILURE() << "no error for type " << static_cast<int>(v.type());
        } catch (const AutomationError& e) {
            // The hexadecimal constant does not fit a signed 32-bit number, so the cast gives the
            // negative form the error carries, -2147220455.
            EXPECT_EQ(e.number, static_cast<std::int32_t>(0x80040419u));
            EXPECT_EQ(e.source, source);
            EXPECT_EQ(e.description, u"ImageList property expects Orrery object or Long hImageList handle.");
        }
        // The old list is gone even though the call raised: the error does not roll the clearing
        // back.
        EXPECT_EQ(c->m_hIML, 0);
        EXPECT_FALSE(c->m_ptrVb6ImageList);
        EXPECT_EQ(c->m_ImageWidth, 16);  // the sizes are not touched
    }
}

TEST_F(WithImageList, LongZeroClearsTheListAndKeepsTheSizes) {
    c->SetImageList(Variant::long_(0));
    EXPECT_EQ(c->m_hIML, 0);
    EXPECT_EQ(c->m_ImageWidth, 16);
    EXPECT_EQ(c->m_ImageHeight, 15);
}

TEST_F(WithImageList, ALongHandleTakesItsSizesFromImageZero) {
    // 24 x 22 differs from the installed 16 x 15 in both directions, so sizes left over from the
    // old list would fail below.
    const Handle other = imageList(24, 22, {rgb(1, 2, 3)});
    c->SetImageList(Variant::long_(static_cast<std::int32_t>(other)));
    EXPECT_EQ(c->m_hIML, other);
    EXPECT_FALSE(c->m_ptrVb6ImageList);
    EXPECT_EQ(c->m_ImageWidth, 24);
    EXPECT_EQ(c->m_ImageHeight, 22);
}

TEST_F(WithImageList, TheHostsImageListControlIsKeptWithItsOwnSizes) {
    auto obj = std::make_shared<FakeImageList>();
    // The real list is 32 x 32 while the object reports 20 x 18, which shows where the control
    // takes its sizes from.
    obj->handle = static_cast<std::int32_t>(imageList(32, 32, {rgb(1, 2, 3)}));
    c->SetImageList(Variant::object(obj));
    EXPECT_EQ(c->m_hIML, obj->handle);
    EXPECT_EQ(c->m_ptrVb6ImageList, obj);
    // The control tries the object out by drawing its first image, and does so once per
    // assignment.
    EXPECT_EQ(obj->draws, 1);
    EXPECT_EQ(c->m_ImageWidth, 20);  // ImageWidth, not the list's 32
    EXPECT_EQ(c->m_ImageHeight, 18);
}

TEST_F(WithImageList, AnObjectOfAnotherTypeGivesOnlyItsHandle) {
    auto obj = std::make_shared<FakeImageList>();
    obj->type = u"imagelist";  // type names compare exactly
    // The list measures 12 x 10 and the object still reports 20 x 18. The expected 12 and 10 show
    // that for a foreign object the sizes come from the handle.
    obj->handle = static_cast<std::int32_t>(imageList(12, 10, {rgb(1, 2, 3)}));
    c->SetImageList(Variant::object(obj));
    EXPECT_EQ(c->m_hIML, obj->handle);
    EXPECT_FALSE(c->m_ptrVb6ImageList);
    EXPECT_EQ(c->m_ImageWidth, 12);
    EXPECT_EQ(c->m_ImageHeight, 10);
}

TEST_F(WithImageList, AnObjectThatFailsItsProbeLeavesNoImageListAndRaisesNothing) {
    struct Case {
        const char* name;
        bool listImagesFails, drawFails;
    } cases[] = {{"ListImages fails", true, false}, {"Draw fails", false, true}};
    for (const Case& k : cases) {
        auto obj = std::make_shared<FakeImageList>();
        obj->listImagesFails = k.listImagesFails;
        obj->drawFails = k.drawFails;
        obj->handle = static_cast<std::int32_t>(iml);  // readable, and still not taken
        // Reinstalls the list so that the 0 expected below is the work of the failing object and
        // not left from the case before.
        c->SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
        EXPECT_NO_THROW(c->SetImageList(Variant::object(obj))) << k.name;
        EXPECT_EQ(c->m_hIML, 0) << k.name;
        EXPECT_FALSE(c->m_ptrVb6ImageList) << k.name;
        EXPECT_EQ(c->m_ImageWidth, 16) << k.name;
    }
    // Nothing, and an object that is no image list at all, do the same.
    for (const Variant& v : {Variant::object(nullptr), Variant::font(std::make_shared<Font>())}) {
        EXPECT_NO_THROW(c->SetImageList(v));
        EXPECT_EQ(c->m_hIML, 0);
    }
}

TEST_F(WithImageList, AFailureReadingTheObjectsSizesReachesTheCaller) {
    auto obj = std::make_shared<FakeImageList>();
    obj->handle = static_cast<std::int32_t>(iml);
    obj->sizeFails = true;
    try {
        c->SetImageList(Variant::object(obj));
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number, err::NotSupported);
    }
    // The handle is still held after the error, unlike after a failed probe, which ends with 0. A
    // caller that catches this error has a control with an image list.
    EXPECT_EQ(c->m_hIML, obj->handle);
}

TEST_F(WithImageList, IconsOfTheListAreDrawnInTheLevel) {
    // Image 0 (icon 1) is a red 16 x 15 square.
    auto items = c->Menus()->Add(u"M")->MenuItems();
    items->Add(tsMenuCaption, u"Red", VFalse, VTrue, 1);
    const Handle h = popUp(*c, u"M");
    ASSERT_NE(h, 0);
    int red = 0;
    // The 30 x 30 area is larger than the icon, so the count must be exactly 240. A clipped,
    // scaled or twice drawn icon would change it; the exact place of the icon is not checked.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (desk.windowPixel(h, x, y) == rgb(255, 0, 0)) ++red;
    EXPECT_EQ(red, 16 * 15);
}

// An image too wide for a level's icon column (its width plus the margin overflows an Integer)
// makes building the level fail after its window was made: nothing shows, no level stays loaded,
// listed or hooked, and the host receives every key.
TEST_F(WithImageList, ALevelThatCannotBeBuiltTakesNoKeyAndHoldsNothing) {
    auto obj = std::make_shared<FakeImageList>();
    obj->handle = static_cast<std::int32_t>(imageList(4, 4, {rgb(1, 2, 3)}));
    obj->width = 32767;
    c->SetImageList(Variant::object(obj));
    ASSERT_EQ(c->m_ImageWidth, 32767);
    c->Menus()->Add(u"M")->MenuItems()->Add(tsMenuCaption, u"One");
    const std::int32_t clients = hookClientCount();
    const std::size_t timers = desk.liveTimerCount();

    c->PopUpMenu(u"M", 1500, 1500);
    DoEvents();
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_TRUE(c->m_OpenMenus.empty());
    EXPECT_EQ(hookClientCount(), clients);
    EXPECT_EQ(desk.liveTimerCount(), timers);
    for (int k : {vk::VK_DOWN, vk::VK_UP, vk::VK_ESCAPE}) input->TapKey(k);
    EXPECT_EQ(hostKeys, (std::vector<int>{vk::VK_DOWN, vk::VK_UP, vk::VK_ESCAPE}));
}


// The host's image list runs while a level is built or highlighted, and from there changes the
// store: it empties it, removes the level's menu or one of its items, or adds items to it. No
// level is left showing what was removed (the control closes it as any level showing it), a level
// whose menu only grew shows what the menu held when it was built, nothing raises to the caller,
// and afterwards the control serves a fresh popup with nothing left behind.
TEST_F(ImageLists, TheHostsImageListChangingTheStoreWhileALevelIsDrawn) {
    enum class Moment { TopBuilt, ChildBuilt, Highlighted };
    struct Change {
        const char* name;
        std::function<void(Velmora30&, const std::u16string& menu)> run;
        bool closes;  // the level of the changed menu goes
    };
    const Change changes[] = {
        {"ClearAll", [](Velmora30& c, const std::u16string&) { c.ClearAll(); }, true},
        {"Menus.Clear", [](Velmora30& c, const std::u16string&) { c.Menus()->Clear(); }, true},
        {"remove the menu", [](Velmora30& c, const std::u16string& m) { c.Menus()->Remove(Variant::string(m)); }, true},
        {"remove its first item",
         [](Velmora30& c, const std::u16string& m) {
             c.Menus()->Item(Variant::string(m))->MenuItems()->Remove(Variant::integer(1));
         },
         true},
        {"add items",
         [](Velmora30& c, const std::u16string& m) {
             auto items = c.Menus()->Item(Variant::string(m))->MenuItems();
             for (int k = 0; k < 40; ++k) items->Add(tsMenuCaption, u"Added", VFalse, VTrue, 1);
         },
         false},
        {"HideMenus", [](Velmora30& c, const std::u16string&) { c.HideMenus(); }, true},
    };
    struct When {
        const char* name;
        Moment moment;
    };
    const When moments[] = {{"top level built", Moment::TopBuilt},
                            {"child level built", Moment::ChildBuilt},
                            {"item highlighted", Moment::Highlighted}};

    for (const When& when : moments)
        for (const char16_t* member : {u"ListImages", u"Draw"})
            for (const Change& change : changes) {
                const std::string label = std::string(when.name) + " / " + narrow(member) + " / " + change.name;
                Velmora30& c = newControl();
                auto obj = std::make_shared<FakeImageList>();
                obj->handle = static_cast<std::int32_t>(imageList(16, 16, {rgb(1, 2, 3)}));
                c.SetImageList(Variant::object(obj));
                // Only the menu the hook aims at has icons, so the host's code runs at that moment.
                const bool childMoment = when.moment == Moment::ChildBuilt;
                const std::int16_t fileIcon = childMoment ? -1 : 1, subIcon = childMoment ? 1 : -1;
                auto file = c.Menus()->Add(u"File")->MenuItems();
                file->Add(tsMenuCaption, u"New", VFalse, VTrue, fileIcon);
                file->Add(tsSubMenu, u"Recent", VFalse, VTrue, fileIcon, -1, -1, VFalse, u"Sub");
                file->Add(tsMenuCaption, u"Exit", VFalse, VTrue, fileIcon);
                auto sub = c.Menus()->Add(u"Sub")->MenuItems();
                sub->Add(tsMenuCaption, u"One", VFalse, VTrue, subIcon);
                sub->Add(tsMenuCaption, u"Two", VFalse, VTrue, subIcon);
                const std::vector<bool> fileRows = {true, true, true};
                const std::u16string target = childMoment ? u"Sub" : u"File";
                const std::int16_t targetCount = childMoment ? 2 : 3;
                const std::int32_t clients = hookClientCount();
                const std::size_t timers = desk.liveTimerCount();

                bool ran = false;
                auto arm = [&] {
                    obj->hookMember = member;
                    obj->hook = [&] {
                        ran = true;
                        change.run(c, target);
                    };
                };
                Handle top = 0;
                if (when.moment == Moment::TopBuilt) {
                    arm();
                    EXPECT_NO_THROW(top = popUp(c, u"File")) << label;
                } else {
                    top = popUp(c, u"File");
                    ASSERT_NE(top, 0) << label;
                    arm();
                    moveTo(top, 30, rowMidIn(fileRows, childMoment ? 2 : 1));
                    DoEvents();
                }
                EXPECT_TRUE(ran) << label;

                // The level of the target menu: gone when the change closes it, else up with the
                // items it was built with.
                std::shared_ptr<MenuLevel> shown;
                for (Form* f : loadedForms())
                    if (auto* l = dynamic_cast<MenuLevel*>(f); l && l->isLoaded() && l->menuKey_ == target)
                        shown = std::dynamic_pointer_cast<MenuLevel>(l->shared_from_this());
                if (change.closes) {
                    EXPECT_FALSE(shown) << label << ": a level still shows what the host removed";
                } else {
                    ASSERT_TRUE(shown) << label;
                    EXPECT_EQ(shown->items_.size(), static_cast<std::size_t>(targetCount)) << label;
                    EXPECT_EQ(c.Menus()->Item(Variant::string(target))->MenuItems()->Count(), targetCount + 40) << label;
                }
                for (std::int32_t hm : c.m_OpenMenus) EXPECT_NE(findLoadedForm(static_cast<Handle>(hm)), nullptr) << label;

                // The control serves on.
                c.KillAllMenus();
                EXPECT_EQ(menuWindowsLoaded(), 0u) << label;
                if (c.Menus()->Exists(Variant::string(u"Edit")) == VFalse)
                    c.Menus()->Add(u"Edit")->MenuItems()->Add(tsMenuCaption, u"Again", VFalse, VTrue, 1);
                EXPECT_NE(popUp(c, u"Edit"), 0) << label;
                c.KillAllMenus();
                EXPECT_EQ(hookClientCount(), clients) << label;
                EXPECT_EQ(desk.liveTimerCount(), timers) << label;
                controls.clear();
            }
}

}  // namespace
}  // namespace vm::test
