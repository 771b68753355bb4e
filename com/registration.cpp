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

bool setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

bool setDefault(const std::wstring& key, const std::wstring& value) { return setValue(key, nullptr, value); }

bool createKey(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

void deleteTree(const std::wstring& key) { RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str()); RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str()); }

// The class registered by the build of the other bitness: its CLSID key lives in the other view of
// the registry, while the ProgID keys are one set shared by both.
bool otherBitnessRegistered(const std::wstring& clsidKey) {
    const REGSAM otherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (clsidKey + L"\\InprocServer32").c_str(), 0, KEY_READ | otherView, &h) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}


}  // namespace

HRESULT registerServer() {
    const std::wstring path = modulePath();
    const std::wstring clsid = L"CLSID\\" + guidText(CLSID_Velmora30);
    bool ok = setDefault(clsid, kDescription) && setDefault(clsid + L"\\InprocServer32", path) &&
              setValue(clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
              setDefault(clsid + L"\\ProgID", kProgIdVersioned) &&
              setDefault(clsid + L"\\VersionIndependentProgID", kProgId) && createKey(clsid + L"\\Control") &&
              setDefault(clsid + L"\\ToolboxBitmap32", path + L",30000") &&
              setDefault(clsid + L"\\TypeLib", guidText(LIBID_qorBrackenly30)) &&
              setDefault(clsid + L"\\Version", L"1.0") && setDefault(clsid + L"\\MiscStatus", L"0") &&
              setDefault(clsid + L"\\MiscStatus\\1", std::to_wstring(kControlMiscStatus)) &&
              setDefault(kProgId, kDescription) && setDefault(std::wstring(kProgId) + L"\\CLSID", guidText(CLSID_Velmora30)) &&
              setDefault(std::wstring(kProgId) + L"\\CurVer", kProgIdVersioned) &&
              setDefault(kProgIdVersioned, kDescription) &&
              setDefault(std::wstring(kProgIdVersioned) + L"\\CLSID", guidText(CLSID_Velmora30));
    if (!ok) {
        unregisterServer();
        return SELFREG_E_CLASS;
    }
    ITypeLib* tl = nullptr;
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &tl);
    if (SUCCEEDED(hr)) {
        hr = RegisterTypeLib(tl, const_cast<LPOLESTR>(path.c_str()), nullptr);
        tl->Release();
    }
    if (FAILED(hr)) {
        unregisterServer();
        return SELFREG_E_TYPELIB;
    }
    return S_OK;
}

HRESULT unregisterServer() {
    const std::wstring clsid = L"CLSID\\" + guidText(CLSID_Velmora30);
    deleteTree(clsid);
    // Removing the shared ProgIDs while the other build is still registered would leave its hosts
    // unable to create the control by name.
    if (!otherBitnessRegistered(clsid)) {
        deleteTree(kProgId);
        deleteTree(kProgIdVersioned);
    }
    UnRegisterTypeLib(LIBID_qorBrackenly30, 1, 0, LOCALE_NEUTRAL, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    return S_OK;
}

}  // namespace vm::com
