// The samples of examples/ run as a user runs them, with real input: the C++ COM host (the control
// in an ATL container) in its own process, its menu chosen with the pointer and with a hot key
// through SendInput; the same host shipped registration-free, with the control unregistered; the
// VBScript sample under this bitness's cscript.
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

// Starts a host program that pops its menu up at once; the menu window once it shows.
HWND startHost(std::unique_ptr<Child>& child, const std::string& exe, const std::wstring& args) {
    mouseTo(5, 5);  // away from where the menu opens, so that nothing starts highlighted
    child = std::make_unique<Child>(L"\"" + unixToWine(exe) + L"\"" + args);
    EXPECT_TRUE(child->started());
    HWND menu = nullptr;
    EXPECT_TRUE(child->waitFor([&] { return (menu = menuWindowOf(child->pid())) != nullptr; }, 10000))
        << "the sample's menu window; output:\n" << child->output();
    return menu;
}

// Into the menu from above its top edge, onto the first item's band, and click.
void clickFirstItem(HWND menu) {
    RECT r{};
    GetWindowRect(menu, &r);
    for (int y = r.top - 10; y <= r.top + 12; y += 2) {
        mouseTo(r.left + 40, y);
        Sleep(15);
    }
    Sleep(100);
    send(mouse(MOUSEEVENTF_LEFTDOWN));
    Sleep(50);
    send(mouse(MOUSEEVENTF_LEFTUP));
}

class ComHostSample : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0u, registerServer()); }
    HWND start() { return startHost(child, VM_COM_HOST_SAMPLE_PATH, L" --popup"); }
    std::unique_ptr<Child> child;
};

// The host shipped registration-free: the control is not registered, and the host finds it
// through the assembly its manifest names, beside the host in its folder.
class RegistrationFreeHost : public ::testing::TestWithParam<const wchar_t*> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(0u, runProcess(L"regsvr32.exe /s /u \"" + unixToWine(VM_OCX_PATH) + L"\""));
        ASSERT_EQ(0u, runProcess(L"regsvr32.exe /s /u /n /i:user \"" + unixToWine(VM_OCX_PATH) + L"\""));
    }
    static void TearDownTestSuite() { registerServer(); }  // the suites after this one create the control
    std::unique_ptr<Child> child;
};

TEST_P(RegistrationFreeHost, CreatesTheUnregisteredControlAndAClickComesBackAsMenuItemClick) {
    CLSID c{};
    ASSERT_NE(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30", &c)) << "the control must not be registered";
    HWND menu = startHost(child, VM_COM_HOST_REGFREE_PATH, std::wstring(L" --popup --class ") + GetParam());
    ASSERT_TRUE(menu);
    clickFirstItem(menu);
    EXPECT_EQ(0u, child->finish(10000)) << child->output();
    EXPECT_NE(std::string::npos, child->output().find("MenuItemClick 1 File 1 new")) << child->output();
}

INSTANTIATE_TEST_SUITE_P(ByProgIdAndByClsid, RegistrationFreeHost,
                         ::testing::Values(L"qorBrackenly30.Velmora30", L"{FB77A827-B957-4003-AFB6-F55BCC8A121A}"));

// Without its manifest's assembly beside it the same host cannot create the unregistered control:
// the passing cases above are the manifest's doing, not a registration left somewhere.
TEST_F(RegistrationFreeHost, WithoutTheAssemblyBesideItTheHostCannotCreateTheControl) {
    const std::wstring exe = unixToWine(VM_COM_HOST_REGFREE_PATH);
    const std::wstring dir = exe.substr(0, exe.find_last_of(L'\\') + 1);
    const std::wstring manifest = dir + L"qorVelmora30.manifest", aside = manifest + L".aside";
    ASSERT_TRUE(MoveFileExW(manifest.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING));
    std::string out;
    const DWORD code = runProcess(L"\"" + exe + L"\" --popup", 20000, &out);
    MoveFileExW(aside.c_str(), manifest.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_NE(0u, code) << out;
}

TEST_F(ComHostSample, TheFirstItemChosenWithThePointerComesBackAsMenuItemClick) {
    HWND menu = start();
    ASSERT_TRUE(menu);
    clickFirstItem(menu);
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

// The guide's Windows snippets, built from the guide's own text: the two C++ programs show their
// menu and report the item a real click chooses; the VBScript one runs under this bitness's
// script host and ends saying what happened.
class GuideSnippet : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0u, registerServer()); }
    std::unique_ptr<Child> child;
};

TEST_P(GuideSnippet, ShowsItsMenuAndReportsTheItemARealClickChooses) {
    HWND menu = startHost(child, GetParam(), L"");
    ASSERT_TRUE(menu);
    clickFirstItem(menu);
    EXPECT_EQ(0u, child->finish(10000)) << child->output();
    EXPECT_NE(std::string::npos, child->output().find("menu shown: choose an item")) << child->output();
    EXPECT_NE(std::string::npos, child->output().find("chosen: File/new")) << child->output();
}

INSTANTIATE_TEST_SUITE_P(ComHostAndLibrary, GuideSnippet, ::testing::Values(VM_SNIPPET_COM_HOST, VM_SNIPPET_LIBRARY));

TEST(GuideSnippetVBScript, CreatesFillsAndShowsItsMenuAndEndsSayingWhatHappened) {
    ASSERT_EQ(0u, registerServer());
    std::string out;
    const DWORD code = runProcess(L"cscript.exe //nologo \"" + unixToWine(VM_SNIPPET_VBS) + L"\"", 60000, &out);
    EXPECT_EQ(0u, code) << out;
    EXPECT_NE(std::string::npos, out.find("menu shown: choose an item")) << out;
    // It ends with what happened, never silently (no one clicks here).
    EXPECT_NE(std::string::npos, out.find("nothing chosen")) << out;
    EXPECT_EQ(std::string::npos, out.find("cannot create")) << out;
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
