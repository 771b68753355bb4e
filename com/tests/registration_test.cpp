// regsvr32 registers and unregisters the built server: class, ProgIDs, control entries, type
// library; unregistration leaves none of it behind. The suite leaves the server registered for
// the suites that create the control.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "com/qorBrackenly30.h"

namespace {

std::wstring ocxPath() {
    std::string unix = VM_OCX_PATH;
    std::wstring w = L"Z:";
    for (char c : unix) w += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return w;
}

// The server built for the other bitness, or "" when that tree has not built it.
std::wstring otherOcxPath() {
    const std::string unix = VM_OTHER_OCX_PATH;
    if (GetFileAttributesA(("Z:" + unix).c_str()) == INVALID_FILE_ATTRIBUTES) return L"";
    std::wstring w = L"Z:";
    for (char c : unix) w += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return w;
}

// A system program of the other bitness: a 64-bit process reaches the 32-bit ones in SysWOW64,
// a 32-bit process the 64-bit ones through Sysnative.
std::wstring otherSystemProgram(const wchar_t* exe) {
    wchar_t dir[MAX_PATH];
    GetWindowsDirectoryW(dir, MAX_PATH);
    return std::wstring(dir) + (sizeof(void*) == 8 ? L"\\SysWOW64\\" : L"\\Sysnative\\") + exe;
}

DWORD runCommand(std::wstring cmd) {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 9999;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 9998;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

DWORD runRegsvr(const std::wstring& args) { return runCommand(L"regsvr32.exe /s " + args + L" \"" + ocxPath() + L"\""); }
DWORD runOtherRegsvr(const std::wstring& args, const std::wstring& ocx) {
    return runCommand(L"\"" + otherSystemProgram(L"regsvr32.exe") + L"\" /s " + args + L" \"" + ocx + L"\"");
}

// A script host of the other bitness creates the control by its ProgID: 0 when it could, else
// the error number (429 when the class cannot be created).
DWORD createInOtherBitness() {
    wchar_t dir[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"vmr", 0, file);
    const std::wstring script = std::wstring(file) + L".vbs";
    DeleteFileW(file);
    const char body[] =
        "On Error Resume Next\r\n"
        "Set o = CreateObject(\"qorBrackenly30.Velmora30\")\r\n"
        "If Err.Number <> 0 Then WScript.Quit Err.Number\r\n"
        "If o.MenuItemSpacing <> 2 Then WScript.Quit 1\r\n"
        "WScript.Quit 0\r\n";
    HANDLE h = CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 9997;
    DWORD written = 0;
    WriteFile(h, body, sizeof(body) - 1, &written, nullptr);
    CloseHandle(h);
    const DWORD code = runCommand(L"\"" + otherSystemProgram(L"cscript.exe") + L"\" //nologo \"" + script + L"\"");
    DeleteFileW(script.c_str());
    return code;
}

bool keyExists(const std::wstring& key) {
    HKEY h;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// The value, or "<missing>".
std::wstring value(const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t buf[1024];
    DWORD size = sizeof(buf);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

std::wstring text(REFGUID g) {
    wchar_t buf[64];
    StringFromGUID2(g, buf, 64);
    return buf;
}

// No registration of the other bitness is left: the shared ProgIDs stay while one is (a prefix
// may hold one from an earlier run of the other tree).
void unregisterOtherBitness() {
    const std::wstring other = otherOcxPath();
    if (!other.empty()) runOtherRegsvr(L"/u", other);
    const std::wstring key = L"CLSID\\" + text(CLSID_Velmora30);
    const REGSAM otherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS | otherView, &h) == ERROR_SUCCESS) {
        RegDeleteTreeW(h, nullptr);
        RegCloseKey(h);
        RegDeleteKeyExW(HKEY_CLASSES_ROOT, key.c_str(), otherView, 0);
    }
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
    const std::wstring clsidKey = L"CLSID\\" + text(CLSID_Velmora30);
};

TEST_F(Registration, RegisterWritesClassProgIdsControlEntriesAndTypeLibrary) {
    ASSERT_EQ(0u, runRegsvr(L""));
    const std::wstring path = ocxPath();
    struct Case {
        std::wstring key;
        const wchar_t* name;
        std::wstring want;
    } cases[] = {
        {clsidKey + L"\\InprocServer32", nullptr, path},
        {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsidKey + L"\\ProgID", nullptr, L"qorBrackenly30.Velmora30.1"},
        {clsidKey + L"\\VersionIndependentProgID", nullptr, L"qorBrackenly30.Velmora30"},
        {clsidKey + L"\\ToolboxBitmap32", nullptr, path + L",30000"},
        {clsidKey + L"\\TypeLib", nullptr, text(LIBID_qorBrackenly30)},
        {clsidKey + L"\\Version", nullptr, L"1.0"},
        {L"qorBrackenly30.Velmora30\\CLSID", nullptr, text(CLSID_Velmora30)},
        {L"qorBrackenly30.Velmora30\\CurVer", nullptr, L"qorBrackenly30.Velmora30.1"},
        {L"qorBrackenly30.Velmora30.1\\CLSID", nullptr, text(CLSID_Velmora30)},
    };
    for (auto& c : cases) {
        std::wstring got = value(c.key, c.name);
        EXPECT_EQ(0, _wcsicmp(c.want.c_str(), got.c_str())) << std::string(c.key.begin(), c.key.end());
    }
    EXPECT_TRUE(keyExists(clsidKey + L"\\Control"));
    EXPECT_NE(L"<missing>", value(clsidKey + L"\\MiscStatus\\1"));

    CLSID fromProgId{};
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30", &fromProgId));
    EXPECT_TRUE(IsEqualCLSID(CLSID_Velmora30, fromProgId));
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30.1", &fromProgId));

    ITypeLib* tl = nullptr;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_qorBrackenly30, 1, 0, 0, &tl));
    ITypeInfo* ti = nullptr;
    EXPECT_EQ(S_OK, tl->GetTypeInfoOfGuid(IID__cPopMenus, &ti));
    if (ti) ti->Release();
    tl->Release();
    // Dual interfaces are registered for type-library marshaling.
    EXPECT_TRUE(keyExists(L"Interface\\" + text(IID__Velmora30)));
}

TEST_F(Registration, UnregisterRemovesEverythingAndRegisteringAgainRestoresIt) {
    unregisterOtherBitness();
    ASSERT_EQ(0u, runRegsvr(L""));
    ASSERT_EQ(0u, runRegsvr(L"/u"));
    EXPECT_FALSE(keyExists(clsidKey));
    EXPECT_FALSE(keyExists(L"qorBrackenly30.Velmora30"));
    EXPECT_FALSE(keyExists(L"qorBrackenly30.Velmora30.1"));
    CLSID c{};
    EXPECT_NE(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30", &c));
    // The type library entry of this bitness is gone (the other build may keep its own; a
    // 64-bit LoadRegTypeLib would fall back to that one).
    const std::wstring platformKey =
        L"TypeLib\\" + text(LIBID_qorBrackenly30) + L"\\1.0\\0\\" + (sizeof(void*) == 8 ? L"win64" : L"win32");
    EXPECT_FALSE(keyExists(platformKey));
    // Unregistering twice is harmless.
    EXPECT_EQ(0u, runRegsvr(L"/u"));
    ASSERT_EQ(0u, runRegsvr(L""));
    EXPECT_TRUE(keyExists(clsidKey + L"\\InprocServer32"));
    EXPECT_TRUE(keyExists(platformKey));
}

TEST_F(Registration, UnregisteringOneBitnessLeavesTheOtherCreatableByName) {
    const std::wstring other = otherOcxPath();
    if (other.empty()) GTEST_SKIP() << "the server of the other bitness is not built (" << VM_OTHER_OCX_PATH << ")";
    ASSERT_EQ(0u, runRegsvr(L""));
    ASSERT_EQ(0u, runOtherRegsvr(L"", other));
    ASSERT_EQ(0u, createInOtherBitness()) << "both registered";

    // The other unregistered: this bitness still creates the control from its ProgID.
    ASSERT_EQ(0u, runOtherRegsvr(L"/u", other));
    CLSID c{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30", &c));
    EXPECT_TRUE(IsEqualCLSID(CLSID_Velmora30, c));
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30.1", &c));
    IUnknown* u = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(c, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)));
    if (u) u->Release();
    EXPECT_EQ(429u, createInOtherBitness()) << "the other bitness has no class of its own any more";

    // This one unregistered: a host of the other bitness still creates the control by name.
    ASSERT_EQ(0u, runOtherRegsvr(L"", other));
    ASSERT_EQ(0u, runRegsvr(L"/u"));
    EXPECT_FALSE(keyExists(clsidKey)) << "this bitness's class is gone";
    EXPECT_TRUE(keyExists(L"qorBrackenly30.Velmora30"));
    EXPECT_TRUE(keyExists(L"qorBrackenly30.Velmora30.1"));
    EXPECT_EQ(0u, createInOtherBitness());

    // The last registration removed takes the shared keys with it.
    ASSERT_EQ(0u, runOtherRegsvr(L"/u", other));
    EXPECT_FALSE(keyExists(L"qorBrackenly30.Velmora30"));
    EXPECT_FALSE(keyExists(L"qorBrackenly30.Velmora30.1"));
    EXPECT_NE(0u, createInOtherBitness());
    ASSERT_EQ(0u, runRegsvr(L""));  // the suites after this one create the control
}

TEST_F(Registration, DllInstallRefusesCommandLinesOtherThanUser) {
    HMODULE m = LoadLibraryW(ocxPath().c_str());
    ASSERT_TRUE(m);
    using Install = HRESULT(WINAPI*)(BOOL, LPCWSTR);
    auto install = reinterpret_cast<Install>(reinterpret_cast<void*>(GetProcAddress(m, "DllInstall")));
    ASSERT_TRUE(install);
    for (const wchar_t* line : {static_cast<const wchar_t*>(nullptr), L"", L"machine", L"users"}) {
        EXPECT_EQ(E_INVALIDARG, install(TRUE, line)) << (line ? line : L"(null)");
        EXPECT_EQ(E_INVALIDARG, install(FALSE, line)) << (line ? line : L"(null)");
    }
    FreeLibrary(m);
}

TEST_F(Registration, EntryPointsAnswerForTheControlClassOnly) {
    HMODULE m = LoadLibraryW(ocxPath().c_str());
    ASSERT_TRUE(m);
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    using CanUnload = HRESULT(WINAPI*)();
    auto get = reinterpret_cast<GetClassObject>(GetProcAddress(m, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<CanUnload>(GetProcAddress(m, "DllCanUnloadNow"));
    ASSERT_TRUE(get && canUnload);
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(CLSID_cPopMenus, IID_IClassFactory, &p)) << "not creatable";
    EXPECT_EQ(nullptr, p);
    IClassFactory* cf = nullptr;
    ASSERT_EQ(S_OK, get(CLSID_Velmora30, IID_IClassFactory, reinterpret_cast<void**>(&cf)));
    EXPECT_EQ(S_FALSE, canUnload()) << "a held class object keeps the module";
    cf->Release();
    EXPECT_EQ(S_OK, canUnload());
    FreeLibrary(m);
}

// A key under a hive of this process's view: the machine's classes or the user's.
bool keyIn(HKEY hive, const std::wstring& key) {
    HKEY h;
    if (RegOpenKeyExW(hive, (L"Software\\Classes\\" + key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

std::wstring valueIn(HKEY hive, const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t buf[1024];
    DWORD size = sizeof(buf);
    if (RegGetValueW(hive, (L"Software\\Classes\\" + key).c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

TEST_F(Registration, PerUserRegistrationWritesOnlyTheUsersClassesAndItsRemovalLeavesNothing) {
    // No machine registration of either bitness, so that only the user's can create the control.
    unregisterOtherBitness();
    ASSERT_EQ(0u, runRegsvr(L"/u"));
    const std::wstring ours[] = {clsidKey, L"qorBrackenly30.Velmora30", L"qorBrackenly30.Velmora30.1",
                                 L"TypeLib\\" + text(LIBID_qorBrackenly30), L"Interface\\" + text(IID__Velmora30)};
    for (const auto& k : ours) ASSERT_FALSE(keyIn(HKEY_LOCAL_MACHINE, k)) << std::string(k.begin(), k.end());

    ASSERT_EQ(0u, runRegsvr(L"/n /i:user"));
    EXPECT_EQ(0, _wcsicmp(ocxPath().c_str(), valueIn(HKEY_CURRENT_USER, clsidKey + L"\\InprocServer32").c_str()));
    EXPECT_EQ(L"Apartment", valueIn(HKEY_CURRENT_USER, clsidKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(text(CLSID_Velmora30), valueIn(HKEY_CURRENT_USER, L"qorBrackenly30.Velmora30\\CLSID"));
    EXPECT_TRUE(keyIn(HKEY_CURRENT_USER, L"TypeLib\\" + text(LIBID_qorBrackenly30))) << "the type library too";
    for (const auto& k : ours)
        EXPECT_FALSE(keyIn(HKEY_LOCAL_MACHINE, k)) << "nothing in the machine's classes: " << std::string(k.begin(), k.end());

    // Created by ProgID through the user's entries alone: ProgID to CLSID to server to object.
    const std::wstring clsid = valueIn(HKEY_CURRENT_USER, L"qorBrackenly30.Velmora30\\CLSID");
    CLSID c{};
    ASSERT_EQ(S_OK, CLSIDFromString(clsid.c_str(), &c));
    _Velmora30* control = nullptr;
    if (keyExists(clsidKey)) {
        // The system's merged classes view holds the user's classes (Windows): COM creates it.
        ASSERT_EQ(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30", &c));
        ASSERT_EQ(S_OK, CoCreateInstance(c, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30, reinterpret_cast<void**>(&control)));
    } else {
        // Wine's COM reads the machine's classes only: follow the user's keys as Windows would.
        HMODULE server = LoadLibraryW(valueIn(HKEY_CURRENT_USER, L"CLSID\\" + clsid + L"\\InprocServer32").c_str());
        ASSERT_TRUE(server) << "the server the user's InprocServer32 names";
        using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
        auto get = reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(server, "DllGetClassObject")));
        IClassFactory* factory = nullptr;
        ASSERT_EQ(S_OK, get(c, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID__Velmora30, reinterpret_cast<void**>(&control)));
        factory->Release();
    }
    ASSERT_TRUE(control);
    short spacing = 0;
    EXPECT_EQ(S_OK, control->get_MenuItemSpacing(&spacing));
    EXPECT_EQ(2, spacing);
    control->Release();
    // The server stays loaded (a control made its thread's platform), so this case runs last.

    ASSERT_EQ(0u, runRegsvr(L"/u /n /i:user"));
    for (const auto& k : ours) {
        EXPECT_FALSE(keyIn(HKEY_CURRENT_USER, k)) << "left for the user: " << std::string(k.begin(), k.end());
        EXPECT_FALSE(keyIn(HKEY_LOCAL_MACHINE, k)) << "left for the machine: " << std::string(k.begin(), k.end());
    }
    EXPECT_NE(S_OK, CLSIDFromProgID(L"qorBrackenly30.Velmora30", &c));
    ASSERT_EQ(0u, runRegsvr(L""));  // the suites after this one create the control
}

}  // namespace
