// The subclassing server: routing in attach order after the window's own procedure, detaching,
// changes while routing, destroyed windows, window properties and failures.
#include <string>
#include <thread>
#include <vector>

#include "tests/runtime/desktop_fixture.h"

namespace vm {
namespace {

using test::Desktop;
using test::errorOf;

// Sends messages to windows of the offscreen desktop and checks which clients subclassServer()
// calls, and in what order. The window procedure and the clients append to one shared log, as
// name, message offset from WM_USER and wParam, so one comparison proves both routing and order:
// kPing sent with 5 gives own:1:5, then a:1:5 for an attached client a. A client's onMessage hook
// lets a test detach, destroy the window or throw in the middle of a route. The last tests turn to
// window properties, error numbers and the server of each thread.
constexpr std::uint32_t kPing = msg::WM_USER + 1, kOther = msg::WM_USER + 2;

// Keeps a reference to the log, so the log must outlive the client; the tests pass the fixture's
// member to clients local to the test body.
struct Client : ISubclass {
    Client(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    std::int32_t WindowProc(std::int32_t, std::int32_t m, std::int32_t w, std::int32_t) override {
        // The offset is signed: messages below WM_USER, such as WM_DESTROY, come out negative.
        log.push_back(name + ":" + std::to_string(m - static_cast<std::int32_t>(msg::WM_USER)) + ":" +
                      std::to_string(w));
        // Runs after the entry is written, so a hook that throws or destroys the window still
        // leaves proof of the call.
        if (onMessage) onMessage(m);
        return 0;
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void(std::int32_t)> onMessage;
};

class ServerTest : public Desktop {
protected:
    void SetUp() override {
        // The base fixture goes first, because makeWindow needs the platform behind p().
        Desktop::SetUp();
        window = makeWindow();
    }
    // The procedure captures the fixture and logs as "own" for whichever window it serves, so
    // entries of two windows differ only by message and wParam.
    Handle makeWindow() {
        WindowDesc d;
        d.rect = Rect{0, 0, 50, 50};
        d.proc = [this](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
            // Leaves out system messages such as those of creation and destruction, which would
            // break the exact log comparisons. It also keeps the unsigned subtraction from
            // wrapping.
            if (m >= msg::WM_USER) log.push_back("own:" + std::to_string(m - msg::WM_USER) + ":" + std::to_string(w));
            return 0;
        };
        return p().CreateWindowV(d);
    }
    std::int32_t h() const { return static_cast<std::int32_t>(window); }
    SubclassServer& server() { return subclassServer(); }

    std::vector<std::string> log;
    Handle window = 0;
};

TEST_F(ServerTest, ClientsSeeTheirMessagesInAttachOrderAfterTheWindowsOwnProcedure) {
    Client a("a", log), b("b", log);
    // b is attached before a on purpose, so an order by name or by address of declaration would
    // not pass for attach order.
    server().AttachMessage(&b, h(), kPing);
    server().AttachMessage(&a, h(), kPing);
    server().AttachMessage(&a, h(), kOther);
    p().SendMessage(window, kPing, 5, 0);
    p().SendMessage(window, kOther, 6, 0);
    p().SendMessage(window, msg::WM_USER + 3, 7, 0);  // attached by nobody
    p().PostMessage(window, kPing, 8, 0);
    // A posted message waits in the queue; without this call the last three entries would be
    // missing.
    DoEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:5", "b:1:5", "a:1:5", "own:2:6", "a:2:6", "own:3:7", "own:1:8",
                                             "b:1:8", "a:1:8"}));
}

TEST_F(ServerTest, OnlyTheAttachedWindowIsRouted) {
    Client a("a", log);
    Handle second = makeWindow();
    server().AttachMessage(&a, h(), kPing);
    p().SendMessage(second, kPing, 1, 0);
    // The entry comes from the second window's own procedure; a, attached to the first window,
    // stays silent.
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:1"}));
}

TEST_F(ServerTest, DetachStopsRoutingAndAttachingTwiceRoutesOnce) {
    Client a("a", log), b("b", log);
    server().AttachMessage(&a, h(), kPing);
    // The repeat is dropped and a keeps its first place, ahead of b.
    server().AttachMessage(&a, h(), kPing);
    server().AttachMessage(&b, h(), kPing);
    p().SendMessage(window, kPing, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:1", "a:1:1", "b:1:1"}));
    log.clear();
    server().DetachMessage(&a, h(), kPing);  // one detach ends the double attach
    EXPECT_FALSE(server().isAttached(&a, h(), kPing));
    p().SendMessage(window, kPing, 2, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:2", "b:1:2"}));
    server().DetachMessage(&b, h(), kPing);
    server().DetachMessage(&b, h(), kPing);  // not attached any more: nothing happens
    // A window counts only while it has attachments, so the last detach brings the count to zero.
    EXPECT_EQ(server().windowCount(), 0u);
    log.clear();
    p().SendMessage(window, kPing, 3, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:3"}));
    // Attaching again after the last detach works.
    server().AttachMessage(&a, h(), kPing);
    p().SendMessage(window, kPing, 4, 0);
    EXPECT_EQ(log.back(), "a:1:4");
}

TEST_F(ServerTest, AClientDetachedWhileAMessageIsRoutedIsNotCalled) {
    Client a("a", log), b("b", log), c("c", log);
    // Changes the attachments in the middle of a route. b must be skipped although it was attached
    // when the message arrived, and the two removals must not make the route miss c.
    a.onMessage = [&](std::int32_t) {
        server().DetachMessage(&a, h(), kPing);  // itself
        server().DetachMessage(&b, h(), kPing);  // the next one
    };
    server().AttachMessage(&a, h(), kPing);
    server().AttachMessage(&b, h(), kPing);
    server().AttachMessage(&c, h(), kPing);
    p().SendMessage(window, kPing, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:1", "a:1:1", "c:1:1"}));
}

TEST_F(ServerTest, DetachAllEndsEveryAttachmentOfAClient) {
    Client a("a", log), b("b", log);
    Handle second = makeWindow();
    server().AttachMessage(&a, h(), kPing);
    server().AttachMessage(&a, static_cast<std::int32_t>(second), kOther);
    server().AttachMessage(&b, h(), kPing);
    server().DetachAll(&a);
    p().SendMessage(window, kPing, 1, 0);
    p().SendMessage(second, kOther, 2, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:1", "b:1:1", "own:2:2"}));
    // The second window lost its sole client and dropped out; the first still has b.
    EXPECT_EQ(server().windowCount(), 1u);
}

TEST_F(ServerTest, AWindowDestroyedWhileRoutingEndsItsAttachments) {
    Client a("a", log), b("b", log), destroyWatcher("d", log);
    a.onMessage = [&](std::int32_t m) {
        // The destruction happens inside the routing of kPing, so WM_DESTROY is routed to
        // destroyWatcher as a nested call before a returns.
        if (m == static_cast<std::int32_t>(kPing)) p().DestroyWindow(window);
    };
    server().AttachMessage(&a, h(), kPing);
    server().AttachMessage(&b, h(), kPing);
    server().AttachMessage(&destroyWatcher, h(), msg::WM_DESTROY);
    p().SendMessage(window, kPing, 1, 0);
    EXPECT_FALSE(p().IsWindow(window));
    // b, attached after a, is not called for a window that has gone; the WM_DESTROY client was.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "own:1:1");
    // WM_DESTROY is 2 and WM_USER is 1024, so the entry reads d:-1022:0. It is searched for rather
    // than matched by position.
    EXPECT_NE(std::find(log.begin(), log.end(), "d:" + std::to_string(int(msg::WM_DESTROY) - int(msg::WM_USER)) + ":0"),
              log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "b:1:1"), log.end());
    EXPECT_EQ(server().windowCount(), 0u);
    EXPECT_FALSE(server().isAttached(&b, h(), kPing));
    // Detaching from the dead window is no error: its attachments ended with it.
    EXPECT_EQ(errorOf([&] { server().DetachMessage(&b, h(), kPing); }), 0);
}

TEST_F(ServerTest, AClientThatThrowsDoesNotStopTheOthers) {
    Client a("a", log), b("b", log);
    // The error must be caught around each client: it reaches neither b's turn nor the caller of
    // SendMessage.
    a.onMessage = [](std::int32_t) { raiseOverflow(); };
    server().AttachMessage(&a, h(), kPing);
    server().AttachMessage(&b, h(), kPing);
    p().SendMessage(window, kPing, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own:1:1", "a:1:1", "b:1:1"}));
}

TEST_F(ServerTest, WindowPropertiesStoreLongsByName) {
    server().SetWindowProperty(h(), u"Velmora30:ObjectPtr", 0x1001);
    server().SetWindowProperty(h(), u"BrackenlyForm:ObjectPtr", -5);
    EXPECT_EQ(server().GetWindowProperty(h(), u"Velmora30:ObjectPtr"), 0x1001);
    EXPECT_EQ(server().GetWindowProperty(h(), u"BrackenlyForm:ObjectPtr"), -5);
    // An absent name reads as 0, so a stored 0 cannot be told from a missing property.
    EXPECT_EQ(server().GetWindowProperty(h(), u"Absent"), 0);
    server().SetWindowProperty(h(), u"Velmora30:ObjectPtr", 0x1002);  // replaced
    EXPECT_EQ(server().GetWindowProperty(h(), u"Velmora30:ObjectPtr"), 0x1002);
    server().RemoveWindowProperty(h(), u"Velmora30:ObjectPtr");
    EXPECT_EQ(server().GetWindowProperty(h(), u"Velmora30:ObjectPtr"), 0);
    EXPECT_EQ(server().GetWindowProperty(h(), u"BrackenlyForm:ObjectPtr"), -5);
    server().RemoveWindowProperty(h(), u"Never set");  // absent: no error
    Handle second = makeWindow();
    // Names belong to one window: the same name set on the first window is absent here.
    EXPECT_EQ(server().GetWindowProperty(static_cast<std::int32_t>(second), u"BrackenlyForm:ObjectPtr"), 0);
}

// The server answers the properties it set from its own table (the window carries them too), and
// the table ends with the property or the window.
TEST_F(ServerTest, PropertiesTheServerSetAreAnsweredFromItsTableAndAlsoLieOnTheWindow) {
    server().SetWindowProperty(h(), u"Velmora30:ObjectPtr", 0x1001);
    EXPECT_EQ(p().GetProp(window, u"Velmora30:ObjectPtr"), 0x1001) << "written on the window";
    // Changed on the window behind the server's back: the server's own value still answers, so
    // the read did not go to the system.
    p().SetProp(window, u"Velmora30:ObjectPtr", 0x2002);
    EXPECT_EQ(server().GetWindowProperty(h(), u"Velmora30:ObjectPtr"), 0x1001);
    // One the server did not set is asked of the system.
    p().SetProp(window, u"Other", 77);
    EXPECT_EQ(server().GetWindowProperty(h(), u"Other"), 77);
    server().RemoveWindowProperty(h(), u"Velmora30:ObjectPtr");
    EXPECT_EQ(server().GetWindowProperty(h(), u"Velmora30:ObjectPtr"), 0);
    EXPECT_EQ(p().GetProp(window, u"Velmora30:ObjectPtr"), 0);
    EXPECT_EQ(server().windowCount(), 0u) << "nothing attached and no property: the entry ended";

    server().SetWindowProperty(h(), u"Velmora30:ObjectPtr", 0x3003);
    EXPECT_EQ(server().windowCount(), 1u);
    p().DestroyWindow(window);
    EXPECT_EQ(server().windowCount(), 0u) << "the entry ends with its window";
    EXPECT_EQ(server().GetWindowProperty(h(), u"Velmora30:ObjectPtr"), 0);
}

TEST_F(ServerTest, FailingCallsRaiseErrorFiveAndReadsOfDeadWindowsGiveZero) {
    Client a("a", log);
    Handle dead = makeWindow();
    // Set while the window lives, so that the later read of 0 shows the property ended with its
    // window.
    server().SetWindowProperty(static_cast<std::int32_t>(dead), u"P", 9);
    p().DestroyWindow(dead);
    const auto d = static_cast<std::int32_t>(dead);
    // An error of 0 means nothing was raised. Attaching and setting fail on zero and dead handles
    // alike. Detaching and removing fail on zero but pass quietly on a dead window, so cleanup may
    // run after destruction. Reading gives 0 in both cases.
    struct Case { const char* what; std::function<void()> call; int error; } cases[] = {
        {"attach to zero", [&] { server().AttachMessage(&a, 0, kPing); }, 5},
        {"attach to dead", [&] { server().AttachMessage(&a, d, kPing); }, 5},
        {"attach no client", [&] { server().AttachMessage(nullptr, h(), kPing); }, 5},
        {"detach from zero", [&] { server().DetachMessage(&a, 0, kPing); }, 5},
        {"detach no client", [&] { server().DetachMessage(nullptr, h(), kPing); }, 5},
        {"detach from dead", [&] { server().DetachMessage(&a, d, kPing); }, 0},
        {"set on zero", [&] { server().SetWindowProperty(0, u"P", 1); }, 5},
        {"set on dead", [&] { server().SetWindowProperty(d, u"P", 1); }, 5},
        {"remove on zero", [&] { server().RemoveWindowProperty(0, u"P"); }, 5},
        {"remove on dead", [&] { server().RemoveWindowProperty(d, u"P"); }, 0},
        {"get on zero", [&] { EXPECT_EQ(server().GetWindowProperty(0, u"P"), 0); }, 0},
        {"get on dead", [&] { EXPECT_EQ(server().GetWindowProperty(d, u"P"), 0); }, 0},
    };
    for (auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    // The table has already shown that this call raises, so the catch block does run.
    try {
        server().AttachMessage(&a, d, kPing);
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.description, u"Invalid procedure call or argument");
        EXPECT_TRUE(e.source.empty());
    }
    // The failed attaches left no window record behind.
    EXPECT_EQ(server().windowCount(), 0u);
}

TEST(SubclassServerThreads, EachThreadHasItsOwnServer) {
    SubclassServer* here = &subclassServer();
    SubclassServer* there = nullptr;
    std::thread t([&] { there = &subclassServer(); });
    // Joining first makes the other thread's write to there visible. That thread's server may be
    // gone by now, so the pointer is compared but not followed.
    t.join();
    EXPECT_EQ(here, &subclassServer());
    EXPECT_NE(here, there);
}

// A thread whose platform ends before its thread-local state (a backend held by the thread's own
// function, as a worker that uses the library may hold it): the server, ending with the thread
// after it, must not call the platform, whatever windows it still observes.
TEST(SubclassServerThreads, AThreadEndsCleanlyWhenItsPlatformEndedFirst) {
    bool observed = false;
    std::thread t([&observed] {
        auto backend = createBackend();
        setPlatform(backend.get());
        WindowDesc d;
        d.rect = Rect{0, 0, 20, 20};
        d.proc = [](Handle, std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; };
        const Handle w = backend->CreateWindowV(d);
        static std::vector<std::string> log;
        static Client client("c", log);
        subclassServer().AttachMessage(&client, static_cast<std::int32_t>(w), kPing);
        subclassServer().SetWindowProperty(static_cast<std::int32_t>(w), u"P", 1);
        observed = subclassServer().isAttached(&client, static_cast<std::int32_t>(w), kPing);
        // Returns with the window observed and the platform still installed: the backend ends
        // here, the server after it.
    });
    t.join();  // a server that called the ended platform faults here
    EXPECT_TRUE(observed);
}

}  // namespace
}  // namespace vm

