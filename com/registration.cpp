#include "com/registration.h"

#include <oleauto.h>
#include <olectl.h>

#include <string>

#include "com/module.h"
#include "com/qorBrackenly30.h"

namespace vm::com {

namespace {

const wchar_t kProgId[] = L"qorBrackenly30.Velmora30";
const wchar_t kProgIdVersioned[] = L"qorBrackenly30.Velmora30.1";
const wchar_t kDescription[] = L"Velmora30";

std::wstring guidText(REFGUID g) {
    wchar_t buf[64];
    StringFromGUID2(g, buf, 64);
    return buf;
}

// The classes key registration writes under: the machine's (HKEY_CLASSES_ROOT) or the user's
// (HKEY_CURRENT_USER\Software\Classes, which needs no administrator and which COM reads first).
class ClassesRoot {
public:
    explicit ClassesRoot(Hive hive) {
        if (hive == Hive::machine) {
            key_ = HKEY_CLASSES_ROOT;
        } else if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &key_, nullptr) == ERROR_SUCCESS) {
            owned_ = true;
        }
    }
    ~ClassesRoot() {
        if (owned_) RegCloseKey(key_);
    }
    ClassesRoot(const ClassesRoot&) = delete;
    ClassesRoot& operator=(const ClassesRoot&) = delete;
    bool open() const { return key_ != nullptr; }
    HKEY key() const { return key_; }
    bool perUser() const { return owned_; }

private:
    HKEY key_ = nullptr;
    bool owned_ = false;
};

// RegisterTypeLib and UnRegisterTypeLib write under HKEY_CLASSES_ROOT: for a per-user
// registration that key is pointed at the user's classes while they run.
class TypeLibRoot {
public:
    explicit TypeLibRoot(const ClassesRoot& root) : overridden_(root.perUser()) {
        if (overridden_) RegOverridePredefKey(HKEY_CLASSES_ROOT, root.key());
    }
    ~TypeLibRoot() {
        if (overridden_) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    }
    TypeLibRoot(const TypeLibRoot&) = delete;
    TypeLibRoot& operator=(const TypeLibRoot&) = delete;

private:
    bool overridden_;
};

bool setValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

bool createKey(HKEY root, const std::wstring& key) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

void deleteTree(HKEY root, const std::wstring& key) {
    RegDeleteTreeW(root, key.c_str());
    RegDeleteKeyW(root, key.c_str());
}

// The class registered by the build of the other bitness: its CLSID key lives in the other view of
// the registry, while the ProgID keys are one set shared by both.
bool otherBitnessRegistered(HKEY root, const std::wstring& clsidKey) {
    const REGSAM otherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, (clsidKey + L"\\InprocServer32").c_str(), 0, KEY_READ | otherView, &h) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}


}  // namespace

HRESULT registerServer(Hive hive) {
    ClassesRoot root(hive);
    if (!root.open()) return SELFREG_E_CLASS;
    const HKEY r = root.key();
    const std::wstring path = modulePath();
    const std::wstring clsid = L"CLSID\\" + guidText(CLSID_Velmora30);
    const std::wstring progId = kProgId, progIdVersioned = kProgIdVersioned;
    auto put = [r](const std::wstring& key, const std::wstring& value) { return setValue(r, key, nullptr, value); };
    bool ok = put(clsid, kDescription) && put(clsid + L"\\InprocServer32", path) &&
              setValue(r, clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
              put(clsid + L"\\ProgID", progIdVersioned) && put(clsid + L"\\VersionIndependentProgID", progId) &&
              createKey(r, clsid + L"\\Control") && put(clsid + L"\\ToolboxBitmap32", path + L",30000") &&
              put(clsid + L"\\TypeLib", guidText(LIBID_qorBrackenly30)) && put(clsid + L"\\Version", L"1.0") &&
              put(clsid + L"\\MiscStatus", L"0") &&
              put(clsid + L"\\MiscStatus\\1", std::to_wstring(kControlMiscStatus)) && put(progId, kDescription) &&
              put(progId + L"\\CLSID", guidText(CLSID_Velmora30)) && put(progId + L"\\CurVer", progIdVersioned) &&
              put(progIdVersioned, kDescription) && put(progIdVersioned + L"\\CLSID", guidText(CLSID_Velmora30));
    if (!ok) {
        unregisterServer(hive);
        return SELFREG_E_CLASS;
    }
    HRESULT hr;
    {
        TypeLibRoot typeLibRoot(root);
        ITypeLib* tl = nullptr;
        hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &tl);
        if (SUCCEEDED(hr)) {
            hr = RegisterTypeLib(tl, const_cast<LPOLESTR>(path.c_str()), nullptr);
            tl->Release();
        }
    }
    if (FAILED(hr)) {
        unregisterServer(hive);
        return SELFREG_E_TYPELIB;
    }
    return S_OK;
}

HRESULT unregisterServer(Hive hive) {
    ClassesRoot root(hive);
    if (!root.open()) return S_OK;  // no classes key of the user: nothing of ours there
    const std::wstring clsid = L"CLSID\\" + guidText(CLSID_Velmora30);
    deleteTree(root.key(), clsid);
    // Removing the shared ProgIDs while the other build is still registered would leave its hosts
    // unable to create the control by name.
    if (!otherBitnessRegistered(root.key(), clsid)) {
        deleteTree(root.key(), kProgId);
        deleteTree(root.key(), kProgIdVersioned);
    }
    TypeLibRoot typeLibRoot(root);
    UnRegisterTypeLib(LIBID_qorBrackenly30, 1, 0, LOCALE_NEUTRAL, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    return S_OK;
}

HRESULT install(bool doInstall, const wchar_t* commandLine) {
    // Only "user" is a scope of ours; the machine registration is regsvr32 without /n.
    if (!commandLine || _wcsicmp(commandLine, L"user") != 0) return E_INVALIDARG;
    return doInstall ? registerServer(Hive::user) : unregisterServer(Hive::user);
}

}  // namespace vm::com

// regsvr32 /n /i:user (and /u /n /i:user) call only this entry point.
extern "C" STDAPI DllInstall(BOOL doInstall, LPCWSTR commandLine) {
    return vm::com::install(doInstall != FALSE, commandLine);
}
