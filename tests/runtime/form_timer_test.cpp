// Timer objects on the virtual clock: intervals, stopping, restarting, dying with the form, and
// raw timers beside them.
#include <algorithm>
#include <vector>

#include "tests/runtime/desktop_fixture.h"

namespace vm {
namespace {

using test::Desktop;

class TimerForm : public Form {
public:
    FormTimer a{*this, [this] { ++ticksA; }};
    FormTimer b{*this, [this] { ++ticksB; }};
    int ticksA = 0, ticksB = 0;
    std::vector<std::uintptr_t> rawTimerIds;

protected:
    bool OnMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t, std::intptr_t&) override {
        if (m == msg::WM_TIMER) rawTimerIds.push_back(w);
        return false;
    }
};

TEST_F(Desktop, ATimerFiresEveryIntervalWhileEnabled) {
    auto f = loadForm<TimerForm>();
    f->a.SetInterval(25);
    input->Advance(100);
    EXPECT_EQ(f->ticksA, 0);  // timers start disabled
    f->a.SetEnabled(true);
    input->Advance(24);
    EXPECT_EQ(f->ticksA, 0);
    input->Advance(1);
    EXPECT_EQ(f->ticksA, 1);
    input->Advance(75);
    EXPECT_EQ(f->ticksA, 4);
    EXPECT_EQ(f->ticksB, 0);
    EXPECT_GE(f->a.id(), FormTimer::kFirstId);
    EXPECT_NE(f->a.id(), f->b.id());
}

TEST_F(Desktop, DisablingOrIntervalZeroStopsAndReEnablingRestartsTheCount) {
    auto f = loadForm<TimerForm>();
    f->a.SetInterval(100);
    f->a.SetEnabled(true);
    input->Advance(60);
    f->a.SetEnabled(false);
    EXPECT_FALSE(f->a.running());
    input->Advance(200);
    EXPECT_EQ(f->ticksA, 0);
    f->a.SetEnabled(true);  // counts 100 ms from now, not from the first start
    input->Advance(60);
    EXPECT_EQ(f->ticksA, 0);
    input->Advance(40);
    EXPECT_EQ(f->ticksA, 1);

    f->a.SetEnabled(true);  // already on: the count goes on
    input->Advance(100);
    EXPECT_EQ(f->ticksA, 2);

    input->Advance(50);
    f->a.SetInterval(100);  // a new interval restarts the count
    input->Advance(60);
    EXPECT_EQ(f->ticksA, 2);
    input->Advance(40);
    EXPECT_EQ(f->ticksA, 3);

    f->a.SetInterval(0);
    EXPECT_TRUE(f->a.Enabled());
    EXPECT_FALSE(f->a.running());
    input->Advance(500);
    EXPECT_EQ(f->ticksA, 3);
}

TEST_F(Desktop, TimersDieWithTheFormAndAreSetBeforeLoading) {
    auto f = std::make_shared<TimerForm>();
    f->a.SetInterval(30);
    f->a.SetEnabled(true);  // not loaded yet: starts with the window
    EXPECT_FALSE(f->a.running());
    f->Load();
    EXPECT_TRUE(f->a.running());
    input->Advance(30);
    EXPECT_EQ(f->ticksA, 1);
    f->Unload();
    EXPECT_FALSE(f->a.running());
    input->Advance(300);
    EXPECT_EQ(f->ticksA, 1);
    f->a.SetEnabled(false);  // harmless on an unloaded form
    f->a.SetEnabled(true);
    input->Advance(300);
    EXPECT_EQ(f->ticksA, 1);
}

TEST_F(Desktop, ATimerHandlerMayUnloadItsForm) {
    auto f = loadForm<TimerForm>();
    std::weak_ptr<TimerForm> weak = f;
    f->a.OnTimer = [weak] {
        auto self = weak.lock();
        ++self->ticksA;
        self->Unload();
    };
    f->a.SetInterval(10);
    f->a.SetEnabled(true);
    f->b.SetInterval(10);
    f->b.SetEnabled(true);
    f.reset();
    input->Advance(100);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(loadedForms().empty());
}

TEST_F(Desktop, RawTimersOfTheOwnerArriveBesideTheTimerObjects) {
    auto f = loadForm<TimerForm>();
    p().SetTimer(f->hWnd(), 1, 10);
    f->a.SetInterval(25);
    f->a.SetEnabled(true);
    input->Advance(50);
    auto& ids = f->rawTimerIds;
    auto raw = std::count(ids.begin(), ids.end(), std::uintptr_t(1));
    auto object = std::count(ids.begin(), ids.end(), f->a.id());
    EXPECT_EQ(raw, 5);
    EXPECT_EQ(object, 2);  // the object's ids reach OnMessage too
    EXPECT_EQ(f->ticksA, 2);
    f->Unload();
    input->Advance(50);
    EXPECT_EQ(f->rawTimerIds.size(), 7u);  // the raw timer died with the window
}

}  // namespace
}  // namespace vm
