// A host's image-list control (an object whose type information names it "ImageList") handed to
// the real control in the ATL container, whose ListImages or Draw changes the menus while a level
// is painted: it empties the store, removes the level's menu or an item of it, or adds items. The
// popup reports success, no level is left showing what was removed, a menu that only grew shows
// the items it held when the popup began, and the control serves a fresh popup afterwards.
#include "com/tests/atl_container.h"
#include "com/tests/named_type_info.h"

#include <functional>
#include <string>
#include <vector>

using namespace vm::test;

namespace {

constexpr DWORD kBound = 3000;  // ms: the most any awaited condition may take
constexpr POINT kAt{300, 200};  // where the menus pop up, in pixels

// A late-bound object of fixed members (their DISPIDs are their positions plus one), living on the
// test's stack; Invoke runs call(dispid, args in call order).
class Members : public IDispatch {
public:
    Members(const wchar_t* typeName, std::vector<const wchar_t*> names) : type_(typeName), names_(std::move(names)) {}
    std::function<HRESULT(DISPID, const std::vector<VARIANT>&, VARIANT*)> call;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ti) override {
        *ti = &type_;
        return S_OK;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
        if (n != 1) return DISP_E_UNKNOWNNAME;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (_wcsicmp(names[0], names_[i]) == 0) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* dp, VARIANT* result, EXCEPINFO*,
                        UINT*) override {
        std::vector<VARIANT> args;
        for (UINT i = dp ? dp->cArgs : 0; i > 0; --i) args.push_back(dp->rgvarg[i - 1]);
        if (result) VariantInit(result);
        return call ? call(id, args, result) : DISP_E_MEMBERNOTFOUND;
    }

    LONG refs = 0;

private:
    NamedTypeInfo type_;
    std::vector<const wchar_t*> names_;
};

// The host's image list: ListImages(i) gives an image whose Draw succeeds. The hook runs once, at
// the next call of the member it names.
class HostImageList {
public:
    HostImageList() {
        list.call = [this](DISPID id, const std::vector<VARIANT>&, VARIANT* r) -> HRESULT {
            switch (id) {
                case 1:  // ListImages
                    runHook(L"ListImages");
                    if (r) {
                        r->vt = VT_DISPATCH;
                        r->pdispVal = &image;
                        image.AddRef();
                    }
                    return S_OK;
                case 2:  // hImagelist: none, the icons are drawn through the images
                    if (r) *r = vI4(0);
                    return S_OK;
                case 3:  // ImageWidth, ImageHeight
                case 4:
                    if (r) *r = vI2(16);
                    return S_OK;
                default:
                    return DISP_E_MEMBERNOTFOUND;
            }
        };
        image.call = [this](DISPID id, const std::vector<VARIANT>&, VARIANT*) -> HRESULT {
            if (id != 1) return DISP_E_MEMBERNOTFOUND;
            runHook(L"Draw");
            return S_OK;
        };
    }
    void arm(const wchar_t* member, std::function<void()> run) {
        hookMember_ = member;
        hook_ = std::move(run);
    }
    bool armed() const { return static_cast<bool>(hook_); }

    Members list{L"ImageList", {L"ListImages", L"hImagelist", L"ImageWidth", L"ImageHeight"}};
    Members image{L"ListImage", {L"Draw"}};

private:
    void runHook(const wchar_t* member) {
        if (!hook_ || hookMember_ != member) return;
        const std::function<void()> run = std::move(hook_);
        hook_ = nullptr;
        run();
    }
    std::wstring hookMember_;
    std::function<void()> hook_;
};

// A property or method result of a late-bound object, as an object.
IDispatch* objectOf(IDispatch* d, const wchar_t* name, std::vector<VARIANT> args) {
    Var out;
    EXPECT_EQ(S_OK, callByName(d, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), &out));
    if (out.vt != VT_DISPATCH || !out.pdispVal) return nullptr;
    IDispatch* r = out.pdispVal;
    r->AddRef();
    return r;
}

// Menus.Item(menu).MenuItems, late-bound.
IDispatch* itemsOf(IDispatch* control, const wchar_t* menu) {
    IDispatch* menus = objectOf(control, L"Menus", {});
    IDispatch* m = menus ? objectOf(menus, L"Item", {vStr(menu)}) : nullptr;
    IDispatch* items = m ? objectOf(m, L"MenuItems", {}) : nullptr;
    for (IDispatch* d : {menus, m})
        if (d) d->Release();
    return items;
}

// Menus.<method>(args), late-bound.
void callOnMenus(IDispatch* control, const wchar_t* method, std::vector<VARIANT> args) {
    IDispatch* menus = objectOf(control, L"Menus", {});
    ASSERT_TRUE(menus);
    EXPECT_EQ(S_OK, callByName(menus, method, DISPATCH_METHOD, std::move(args)));
    menus->Release();
}

void addItem(IDispatch* items, const wchar_t* caption) {
    // Style, Caption, Checked, Enabled, Icon
    Var r;
    VARIANT off;
    VariantInit(&off);
    off.vt = VT_BOOL;
    off.boolVal = VARIANT_FALSE;
    VARIANT on = off;
    on.boolVal = VARIANT_TRUE;
    EXPECT_EQ(S_OK, callByName(items, L"Add", DISPATCH_METHOD, {vI4(0), vStr(caption), off, on, vI2(1)}, &r));
}

struct Change {
    const char* name;
    std::function<void(IDispatch* control)> run;
    bool closes;  // the level of File goes
};

class HostImageListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareAtlContainer(); }
    void SetUp() override {
        OleInitialize(nullptr);
        HDC screen = GetDC(nullptr);
        tppX_ = 1440.0f / GetDeviceCaps(screen, LOGPIXELSX);
        tppY_ = 1440.0f / GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    void TearDown() override { OleUninitialize(); }

    HRESULT popUp(_Velmora30* ctl, const wchar_t* key) {
        BSTR k = SysAllocString(key);
        const HRESULT hr = ctl->PopUpMenu(k, kAt.x * tppX_, kAt.y * tppY_);
        SysFreeString(k);
        return hr;
    }
    float tppX_ = 15, tppY_ = 15;
};

TEST_F(HostImageListTest, ChangingTheMenusFromTheImageListWhileALevelIsPainted) {
    const Change changes[] = {
        {"ClearAll", [](IDispatch* c) { EXPECT_EQ(S_OK, callByName(c, L"ClearAll", DISPATCH_METHOD, {})); }, true},
        {"Menus.Clear", [](IDispatch* c) { callOnMenus(c, L"Clear", {}); }, true},
        {"remove the menu", [](IDispatch* c) { callOnMenus(c, L"Remove", {vStr(L"File")}); }, true},
        {"remove its first item",
         [](IDispatch* c) {
             IDispatch* items = itemsOf(c, L"File");
             ASSERT_TRUE(items);
             EXPECT_EQ(S_OK, callByName(items, L"Remove", DISPATCH_METHOD, {vI4(1)}));
             items->Release();
         },
         true},
        {"add items",
         [](IDispatch* c) {
             IDispatch* items = itemsOf(c, L"File");
             ASSERT_TRUE(items);
             for (int k = 0; k < 40; ++k) addItem(items, L"Added");
             items->Release();
         },
         false},
    };
    for (const wchar_t* member : {L"ListImages", L"Draw"})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(member == std::wstring(L"Draw") ? "Draw / " : "ListImages / ") + change.name);
            HWND form = newHostForm();
            ASSERT_TRUE(form);
            SetForegroundWindow(form);
            pumpUntil([&] { return GetForegroundWindow() == form; }, kBound);
            _Velmora30* ctl = siteByProgId(form);
            ASSERT_TRUE(ctl);
            ASSERT_EQ(S_OK, ctl->put_AutoSelectTheme(VARIANT_FALSE));
            IDispatch* control = ctl;  // the dual interface, late-bound as the host's code calls

            HostImageList iml;
            {
                IDispatch* menus = objectOf(control, L"Menus", {});
                ASSERT_TRUE(menus);
                for (const wchar_t* key : {L"File", L"Edit"}) {  // Edit: a menu after File
                    IDispatch* m = objectOf(menus, L"Add", {vStr(key)});
                    ASSERT_TRUE(m);
                    m->Release();
                }
                menus->Release();
                IDispatch* file = itemsOf(control, L"File");
                ASSERT_TRUE(file);
                for (const wchar_t* caption : {L"New", L"Open", L"Exit"}) addItem(file, caption);
                file->Release();
                IDispatch* edit = itemsOf(control, L"Edit");
                ASSERT_TRUE(edit);
                addItem(edit, L"Again");
                edit->Release();
                Var ignored;
                ASSERT_EQ(S_OK, callByName(control, L"SetImageList", DISPATCH_METHOD, {vDisp(&iml.list)}, &ignored));
            }

            iml.arm(member, [&] { change.run(control); });
            EXPECT_EQ(S_OK, popUp(ctl, L"File"));
            EXPECT_FALSE(iml.armed()) << "the image list was never asked";
            pump(100);
            const std::vector<HWND> shown = controlTopLevels(true);
            if (change.closes) {
                EXPECT_TRUE(shown.empty()) << "a level still shows what the host removed";
            } else {
                ASSERT_EQ(1u, shown.size());
                // The level shows what File held when the popup began: three rows, not 43.
                RECT rc{};
                GetWindowRect(shown[0], &rc);
                EXPECT_LT(rc.bottom - rc.top, 150);
            }

            // The control serves a fresh popup, of a menu added now (the change may have cleared).
            EXPECT_EQ(S_OK, ctl->HideMenus());
            pump(50);
            EXPECT_TRUE(controlTopLevels(true).empty());
            {
                IDispatch* menus = objectOf(control, L"Menus", {});
                ASSERT_TRUE(menus);
                IDispatch* m = objectOf(menus, L"Add", {vStr(L"Fresh")});
                ASSERT_TRUE(m);
                m->Release();
                menus->Release();
                IDispatch* fresh = itemsOf(control, L"Fresh");
                ASSERT_TRUE(fresh);
                addItem(fresh, L"Again");
                fresh->Release();
            }
            EXPECT_EQ(S_OK, popUp(ctl, L"Fresh"));
            EXPECT_TRUE(pumpUntil([] { return !controlTopLevels(true).empty(); }, kBound));
            EXPECT_EQ(S_OK, ctl->HideMenus());
            pump(50);
            ASSERT_EQ(S_OK, ctl->ClearAll());  // the store lets the image list go with nothing more
            Var none;
            callByName(control, L"SetImageList", DISPATCH_METHOD, {vI4(0)}, &none);
            ctl->Release();
            DestroyWindow(form);
            drainMessages();
            EXPECT_EQ(0, iml.list.refs + iml.image.refs) << "the control still holds the host's image list";
        }
}

}  // namespace
