// The samples of examples/ run as a user runs them, with real input: the C++ COM host (the control
// in an ATL container) in its own process, its menu chosen with the pointer and with a hot key
// through SendInput; the VBScript sample under this bitness's cscript.
#include "com/tests/child_process.h"
#include "com/tests/server_fixture.h"

using namespace vm::test;

namespace {

struct MenuSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK visitWindow(HWND h, LPARAM l) {
    auto* s = reinterpret_cast<MenuSearch*>(l);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    if (pid == s->pid && IsWindowVisible(h) && wcscmp(cls, L"Velmora30Window") == 0 &&
        (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND menuWindowOf(DWORD pid) {
    MenuSearch s{pid, nullptr};
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void send(INPUT in) { SendInput(1, &in, sizeof(in)); }

INPUT mouse(DWORD flag) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    return in;
}

INPUT key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

class ComHostSample : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0u, registerServer()); }
    // Starts the sample with its menu popped up; the menu window once it shows.
    HWND start() {
        mouseTo(5, 5);  // away from where the menu opens, so that nothing starts highlighted
        child = std::make_unique<Child>(L"\"" + unixToWine(VM_COM_HOST_SAMPLE_PATH) + L"\" --popup");
        EXPECT_TRUE(child->started());
        HWND menu = nullptr;
        EXPECT_TRUE(child->waitFor([&] { return (menu = menuWindowOf(child->pid())) != nullptr; }, 10000))
            << "the sample's menu window; output:\n" << child->output();
        return menu;
    }
    std::unique_ptr<Child> child;
};

TEST_F(ComHostSample, TheFirstItemChosenWithThePointerComesBackAsMenuItemClick) {
    HWND menu = start();
    ASSERT_TRUE(menu);
    RECT r{};
    GetWindowRect(menu, &r);
    // Into the menu from above its top edge, onto the first item's band, and click.
    for (int y = r.top - 10; y <= r.top + 12; y += 2) {
        mouseTo(r.left + 40, y);
        Sleep(15);
    }
    Sleep(100);
    send(mouse(MOUSEEVENTF_LEFTDOWN));
    Sleep(50);
    send(mouse(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(0u, child->finish(10000)) << child->output();
    EXPECT_NE(std::string::npos, child->output().find("MenuItemClick 1 File 1 new")) << child->output();
}

TEST_F(ComHostSample, TheSecondItemChosenWithTheKeyboardComesBackAsMenuItemClick) {
    HWND menu = start();
    ASSERT_TRUE(menu);
    Sleep(100);
    for (WORD vk : {WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_RETURN)}) {
        send(key(vk, false));
        send(key(vk, true));
        Sleep(50);
    }
    EXPECT_EQ(0u, child->finish(10000)) << child->output();
    EXPECT_NE(std::string::npos, child->output().find("MenuItemClick 1 File 2 open")) << child->output();
}

TEST_F(ComHostSample, ItsHotKeyRaisesMenuItemClickForTheExitItem) {
    HWND menu = start();
    ASSERT_TRUE(menu);
    Sleep(100);
    // Ctrl stays down until the sample has seen the key: the hook asks for Ctrl's state as it is
    // when the key message is read, as a user's hand gives it.
    send(key(VK_CONTROL, false));
    Sleep(50);
    send(key('Q', false));
    Sleep(50);
    send(key('Q', true));
    Sleep(200);
    send(key(VK_CONTROL, true));
    EXPECT_EQ(0u, child->finish(10000)) << child->output();
    EXPECT_NE(std::string::npos, child->output().find("MenuItemClick 1 File 8 exit")) << child->output();
}

TEST(VBScriptSample, DefinesItsMenusPopsThemUpAndHidesThem) {
    ASSERT_EQ(0u, registerServer());
    std::string out;
    const DWORD code = runProcess(L"cscript.exe //nologo \"" + unixToWine(VM_VBS_SAMPLE_PATH) + L"\" /nowait", 60000, &out);
    EXPECT_EQ(0u, code) << out;
    for (const char* line : {"menus: 2, items in File: 8, Auto save checked: True", "no item has the key no-such-key",
                             "menu shown", "menu hidden"})
        EXPECT_NE(std::string::npos, out.find(line)) << "'" << line << "' in:\n" << out;
    EXPECT_EQ(std::string::npos, out.find("error")) << out;
}

}  // namespace
