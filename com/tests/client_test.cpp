// A C++ client of the registered server: the control created with CoCreateInstance and called
// through the vtables of its dual interfaces and through IDispatch::Invoke; errors as HRESULTs with
// IErrorInfo or EXCEPINFO; connection points; persistence without a container; ambient UserMode
// and Font from a minimal client site; the design-time picture.
#include "com/tests/server_fixture.h"

#include <ocidl.h>
#include <olectl.h>

#include <functional>
#include <map>
#include <vector>

#include "com/qorBrackenly30.h"

using namespace vm::test;

namespace {

// Fixture that gives each test a fresh control in ctl, created straight from its class id with no
// site, no InitNew and no Load. Tests that depend on the order of siting and loading therefore
// leave ctl alone and create an instance of their own, since a call on a control can already start
// it.
class Client : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because CoCreateInstance finds the in-process
    // server through its registration. ASSERT makes a failed registration a fatal failure of the
    // suite's set-up.
    static void SetUpTestSuite() { ASSERT_EQ(0u, registerServer()); }
    void SetUp() override {
        // Must come before CoCreateInstance: it puts the test thread into a single-threaded
        // apartment, and the CoUninitialize in TearDown balances it.
        CoInitialize(nullptr);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30,
                                         reinterpret_cast<void**>(&ctl)));
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so ctl can be null here; it is
    // also null when a test dropped the reference itself. The release has to come before
    // CoUninitialize, which may unload the server whose code Release runs in.
    void TearDown() override {
        if (ctl) ctl->Release();
        CoUninitialize();
    }
    // Returns a reference that the caller releases. The check is an EXPECT because ASSERT only
    // works in functions returning void, so a failure comes back as null and callers assert on the
    // pointer before they use it.
    _cPopMenus* menus() {
        _cPopMenus* m = nullptr;
        EXPECT_EQ(S_OK, ctl->get_Menus(&m));
        return m;
    }
    // The fixture's one reference. A test that releases it early must set it to null, or TearDown
    // releases it a second time.
    _Velmora30* ctl = nullptr;
};

TEST_F(Client, DuplicateKeyThroughTheVtableIsHresult800A01C9WithErrorInfo) {
    _cPopMenus* m = menus();
    ASSERT_TRUE(m);
    _cPopMenu* a = nullptr;
    BSTR key = SysAllocString(L"File");
    // The collection keeps the menu after the caller's reference is released in the next step;
    // that is why the second Add with the same key still collides.
    ASSERT_EQ(S_OK, m->Add(key, 0, VARIANT_FALSE, &a));
    a->Release();
    _cPopMenu* b = reinterpret_cast<_cPopMenu*>(1);
    // The low word of the HRESULT is the classic Basic error number: 0x1C9 is 457, the number for
    // a duplicate key.
    EXPECT_EQ(static_cast<HRESULT>(0x800A01C9), m->Add(key, 0, VARIANT_FALSE, &b));
    // COM keeps one error object per thread, so it is read directly after the failing call, before
    // another call can replace it.
    ErrorText e = takeErrorInfo();
    EXPECT_EQ(L"qorVelmora30.cMenus", e.source);
    EXPECT_EQ(L"This key is already associated with an element of this collection.", e.description);
    SysFreeString(key);

    ISupportErrorInfo* sei = nullptr;
    ASSERT_EQ(S_OK, m->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&sei)));
    EXPECT_EQ(S_OK, sei->InterfaceSupportsErrorInfo(IID__cPopMenus));
    // Support is answered per interface: the menus collection vouches for its own interface and
    // says S_FALSE for that of an item, which is a different object.
    EXPECT_EQ(S_FALSE, sei->InterfaceSupportsErrorInfo(IID__cPopMenuItem));
    sei->Release();
    m->Release();
}

TEST_F(Client, ErrorsReachBothFacesWithTheSameNumberSourceAndText) {
    _cPopMenus* m = menus();
    ASSERT_TRUE(m);
    // Three menus make 4 the first position past the end. All three are added with a null key and
    // none is refused as a duplicate, so a null key means no key.
    for (int i = 0; i < 3; ++i) {
        _cPopMenu* p = nullptr;
        ASSERT_EQ(S_OK, m->Add(nullptr, 0, VARIANT_FALSE, &p));
        p->Release();
    }
    // One failure described for both ways of calling: vtable makes the direct call, while name,
    // flags and args make the same call through Invoke on target. args is a function so that its
    // VARIANTs are built when the case runs, not when the table is. The lambdas capture m and four
    // by reference, so both must outlive the loop below.
    struct Case {
        const char* what;
        std::function<HRESULT()> vtable;
        const wchar_t* name;
        WORD flags;
        std::function<std::vector<VARIANT>()> args;
        IDispatch* target;
        HRESULT hr;
        const wchar_t* source;
        const wchar_t* description;
    };
    Var four;
    Var::i4(four, 4);
    // The low word of each expected HRESULT is the error number and the high word its family.
    // 0x800461AB carries 25003 and 0x80040419 carries 1049, both in the interface-specific range
    // 0x8004; 0x800A000D, 0x800A000B and 0x800A0006 carry the Basic numbers 13, 11 and 6. The
    // source string differs from case to case as well, so number, source and text are compared
    // separately.
    Case cases[] = {
        {"Item(4) of three",
         [&] {
             _cPopMenu* p = nullptr;
             return m->get_Item(&four, &p);
         },
         L"Item", DISPATCH_PROPERTYGET, [] { return std::vector<VARIANT>{vI4(4)}; }, m,
         static_cast<HRESULT>(0x800461AB), L"qorVelmora30.Velmora30", L"Header does not exist."},
        {"numeric key", [&] {
             _cPopMenu* p = nullptr;
             // Text that reads as a number is refused as a key. Such text selects a menu by
             // position in get_Item, so a key like this could not be told from an index.
             BSTR k = SysAllocString(L"12");
             HRESULT hr = m->Add(k, 0, VARIANT_FALSE, &p);
             SysFreeString(k);
             return hr;
         },
         L"Add", DISPATCH_METHOD, [] { return std::vector<VARIANT>{vStr(L"12")}; }, m,
         static_cast<HRESULT>(0x800A000D), L"qorVelmora30.cMenus", L"Type Mismatch."},
        {"ToolTipPreTime 30001", [&] { return ctl->put_ToolTipPreTime(30001); }, L"ToolTipPreTime",
         DISPATCH_PROPERTYPUT, [] { return std::vector<VARIANT>{vI4(30001)}; }, ctl,
         static_cast<HRESULT>(0x800A000B), L"qorVelmora30.Velmora30", L""},
        {"MenuItemSpacing 32761", [&] { return ctl->put_MenuItemSpacing(32761); }, L"MenuItemSpacing",
         DISPATCH_PROPERTYPUT, [] { return std::vector<VARIANT>{vI4(32761)}; }, ctl,
         static_cast<HRESULT>(0x800A0006), L"qorBrackenly30", L"Overflow"},
        {"SetImageList with a String", [&] {
             Var s;
             Var::str(s, L"x");
             return ctl->SetImageList(&s);
         },
         L"SetImageList", DISPATCH_METHOD, [] { return std::vector<VARIANT>{vStr(L"x")}; }, ctl,
         static_cast<HRESULT>(0x80040419), L"HalvardMenuBar.qorVelmora30",
         L"ImageList property expects Orrery object or Long hImageList handle."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.hr, c.vtable());
        // Taken before the late-bound call below, which raises the same error again; otherwise the
        // text of one call could be mistaken for that of the other.
        ErrorText e = takeErrorInfo();
        EXPECT_EQ(c.source, e.source);
        EXPECT_EQ(c.description, e.description);

        EXCEPINFO ex{};
        Var r;
        // Invoke itself returns only DISP_E_EXCEPTION. The HRESULT that the vtable call returned
        // directly has to be found in scode, with the source and description beside it.
        EXPECT_EQ(DISP_E_EXCEPTION, callByName(c.target, c.name, c.flags, c.args(), &r, &ex));
        EXPECT_EQ(c.hr, ex.scode);
        EXPECT_EQ(c.source, wstr(ex.bstrSource));
        EXPECT_EQ(c.description, wstr(ex.bstrDescription));
        // The caller of Invoke owns the strings in EXCEPINFO. SysFreeString accepts null, so a
        // field that was left empty needs no test.
        SysFreeString(ex.bstrSource);
        SysFreeString(ex.bstrDescription);
        SysFreeString(ex.bstrHelpFile);
    }
    // Released only after the loop, since the case lambdas and the target pointers in the table
    // still use m until then.
    m->Release();
}

TEST_F(Client, ItemsAddThroughTheVtableWritesTheIconDefaultsBack) {
    _cPopMenus* m = menus();
    _cPopMenu* menu = nullptr;
    ASSERT_EQ(S_OK, m->Add(nullptr, 0, VARIANT_FALSE, &menu));
    _cPopMenuItems* items = nullptr;
    ASSERT_EQ(S_OK, menu->get_MenuItems(&items));
    // The hover and disabled icons are in-out arguments, with -1 for not given. Icon 5 with -1, -1
    // comes back as 5, 5; icon 3 with 9, -1 keeps the 9 and fills only hover with 3. Icons 0 and
    // -2 are not passed on, so both values stay -1.
    struct Case {
        short icon, disabled, hover, wantDisabled, wantHover;
    } cases[] = {{5, -1, -1, 5, 5}, {0, -1, -1, -1, -1}, {3, 9, -1, 9, 3}, {-2, -1, -1, -1, -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ::PopMenuItemStyleConstants style = tsMenuCaption;
        BSTR caption = SysAllocString(L"Item");
        // Fresh copies for each case, because Add writes through these pointers and the table must
        // keep its inputs.
        short icon = c.icon, disabled = c.disabled, hover = c.hover;
        _cPopMenuItem* it = nullptr;
        // On the vtable an optional argument is left out by passing a null pointer; only the
        // style, the caption and the three icons are given here, and the last argument receives
        // the item.
        ASSERT_EQ(S_OK, items->Add(&style, &caption, nullptr, nullptr, &icon, &disabled, &hover, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &it));
        EXPECT_EQ(c.wantDisabled, disabled);
        EXPECT_EQ(c.wantHover, hover);
        LONG index = 0;
        EXPECT_EQ(S_OK, it->get_IconIndex(&index));
        // The icon itself is stored as given, 0 and -2 included, although those two values do not
        // serve as defaults for the other icons.
        EXPECT_EQ(c.icon, index);
        // Starts at 0, which is VARIANT_FALSE, so the True expected below has to be written by the
        // getter.
        VARIANT_BOOL enabled = 0;
        EXPECT_EQ(S_OK, it->get_Enabled(&enabled));
        EXPECT_EQ(VARIANT_TRUE, enabled) << "an omitted Enabled is True";
        it->Release();
        SysFreeString(caption);
    }
    LONG n = 0;
    EXPECT_EQ(S_OK, items->get_Count(&n));
    // One item per case in the same collection. Releasing each returned item in the loop gave up
    // only the caller's reference and removed nothing.
    EXPECT_EQ(4, n);
    items->Release();
    menu->Release();
    m->Release();
}

TEST_F(Client, AnAddWithoutAResultPointerFailsAndAddsNothing) {
    _cPopMenus* m = menus();
    ASSERT_TRUE(m);
    BSTR key = SysAllocString(L"File");
    // The result pointer has to be checked before the collection is touched. A menu added first
    // and reported as E_POINTER would stay behind with nobody holding it and its key taken.
    EXPECT_EQ(E_POINTER, m->Add(key, 0, VARIANT_FALSE, nullptr));
    // Starts at -1 so that the 0 below must come from get_Count.
    LONG n = -1;
    ASSERT_EQ(S_OK, m->get_Count(&n));
    EXPECT_EQ(0, n) << "a failing Add changed the menus";
    _cPopMenu* menu = nullptr;
    // Uses the same key as the refused call. Had that call kept the key, this one would fail with
    // 0x800A01C9 as a duplicate.
    ASSERT_EQ(S_OK, m->Add(key, 0, VARIANT_FALSE, &menu)) << "the key stayed free";
    _cPopMenuItems* items = nullptr;
    ASSERT_EQ(S_OK, menu->get_MenuItems(&items));
    ::PopMenuItemStyleConstants style = tsMenuCaption;
    BSTR caption = SysAllocString(L"Item");
    // Same rule one level down: the item collection also refuses a null result pointer before it
    // adds anything.
    EXPECT_EQ(E_POINTER, items->Add(&style, &caption, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(S_OK, items->get_Count(&n));
    EXPECT_EQ(0, n) << "a failing Add changed the items";
    SysFreeString(caption);
    SysFreeString(key);
    items->Release();
    menu->Release();
    m->Release();
}

TEST_F(Client, DateAndErrorIndexesAreKeysNotPositions) {
    _cPopMenus* m = menus();
    ASSERT_TRUE(m);
    // A date whose position would be 2 (1 January 1900), and the menu keyed by that date's text.
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 2.0;
    Var dateText;
    // The text form of a date depends on the user's locale, so the key is produced by conversion
    // at run time and not written as a literal.
    ASSERT_EQ(S_OK, VariantChangeType(&dateText, &date, 0, VT_BSTR));
    _cPopMenu* byDate = nullptr;
    ASSERT_EQ(S_OK, m->Add(dateText.bstrVal, 0, VARIANT_FALSE, &byDate));
    BSTR other = SysAllocString(L"Other");
    _cPopMenu* second = nullptr;
    // Takes position 2, the place that the date's numeric value 2.0 would select if it were read
    // as an index.
    ASSERT_EQ(S_OK, m->Add(other, 0, VARIANT_FALSE, &second));
    SysFreeString(other);

    // The first menu holds one item, the second none: the item count tells which one was found.
    _cPopMenuItems* firstItems = nullptr;
    ASSERT_EQ(S_OK, byDate->get_MenuItems(&firstItems));
    ::PopMenuItemStyleConstants style = tsMenuCaption;
    _cPopMenuItem* item = nullptr;
    ASSERT_EQ(S_OK, firstItems->Add(&style, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &item));
    item->Release();
    firstItems->Release();

    // The returned pointer alone does not tell which menu was found, so the lookup is judged by
    // the item count: 1 means the menu keyed by the date, 0 the one at position 2.
    _cPopMenu* found = nullptr;
    ASSERT_EQ(S_OK, m->get_Item(&date, &found)) << "a date is no position";
    ASSERT_TRUE(found);
    _cPopMenuItems* foundItems = nullptr;
    ASSERT_EQ(S_OK, found->get_MenuItems(&foundItems));
    LONG n = 0;
    EXPECT_EQ(S_OK, foundItems->get_Count(&n));
    EXPECT_EQ(1, n) << "found by the date's text, not at position 2";
    foundItems->Release();
    found->Release();
    VARIANT_BOOL exists = VARIANT_FALSE;
    EXPECT_EQ(S_OK, m->get_Exists(&date, &exists));
    EXPECT_EQ(VARIANT_TRUE, exists);

    // An Error value (other than an omitted argument) is no number either: no range error, no menu.
    VARIANT error;
    VariantInit(&error);
    error.vt = VT_ERROR;
    error.scode = static_cast<SCODE>(0x800A0001);
    // A non-null marker, so the null expected below proves that get_Item clears its result on a
    // miss as well as returning S_OK.
    found = reinterpret_cast<_cPopMenu*>(1);
    EXPECT_EQ(S_OK, m->get_Item(&error, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(S_OK, m->get_Exists(&error, &exists));
    EXPECT_EQ(VARIANT_FALSE, exists);
    // Removing something that is not there succeeds and changes nothing. Of the two menus only the
    // one removed by date goes, which leaves the count of 1 checked below.
    EXPECT_EQ(S_OK, m->Remove(&error));
    EXPECT_EQ(S_OK, m->Remove(&date)) << "removes the menu keyed by the date's text";
    ASSERT_EQ(S_OK, m->get_Count(&n));
    EXPECT_EQ(1, n);
    // Numbers, Booleans and numeric text still are positions.
    VARIANT one;
    Var::i2(one, 1);
    found = nullptr;
    // After the removal the remaining menu has moved up from position 2 to position 1.
    EXPECT_EQ(S_OK, m->get_Item(&one, &found));
    EXPECT_TRUE(found);
    if (found) found->Release();
    VARIANT three;
    Var::str(three, L"3");
    // Text that reads as a number is taken as a position, and with one menu left 3 is out of
    // range: error 25003. A text key that is merely unknown would not be a range error.
    EXPECT_EQ(static_cast<HRESULT>(0x800461AB), m->get_Item(&three, &found)) << "numeric text out of range";
    VariantClear(&three);
    // These two references were held since Add, so byDate is still valid here although its menu
    // has left the collection.
    byDate->Release();
    second->Release();
    m->Release();
}

TEST_F(Client, ColoursTravelAsDwordsOnTheVtableAndAsLongsLateBound) {
    // A value with the top bit set is used on purpose: it does not fit a positive Long, so any
    // range check or sign change on the way would show.
    EXPECT_EQ(S_OK, ctl->put_ToolTipBackColor(0x80000008u));
    OLE_COLOR c = 0;
    EXPECT_EQ(S_OK, ctl->get_ToolTipBackColor(&c));
    EXPECT_EQ(0x80000008u, c);
    // A script passes &H80000011 as the negative Long of the same bits.
    EXCEPINFO ex{};
    Var r;
    // As a Long, 0x80000012 is -2147483630. The put must accept that negative number, the
    // late-bound get must give it back as VT_I4, and the vtable getter must still show the
    // unsigned bits.
    EXPECT_EQ(S_OK, callByName(ctl, L"DisabledMenuItemForeColor", DISPATCH_PROPERTYPUT,
                         {vI4(static_cast<LONG>(0x80000012u))}, nullptr, &ex));
    EXPECT_EQ(S_OK, callByName(ctl, L"DisabledMenuItemForeColor", DISPATCH_PROPERTYGET, {}, &r, &ex));
    EXPECT_EQ(VT_I4, r.vt);
    EXPECT_EQ(static_cast<LONG>(0x80000012u), r.lVal);
    EXPECT_EQ(S_OK, ctl->get_DisabledMenuItemForeColor(&c));
    EXPECT_EQ(0x80000012u, c);
}

// In a late-bound property put the new value travels as the argument named DISPID_PROPERTYPUT and
// the index as an ordinary one. Reading code 200 back through the vtable shows that the two were
// not swapped and reached the right entry.
TEST_F(Client, IndexedPropertyPutTakesTheIndexAndTheNamedValue) {
    EXCEPINFO ex{};
    // The key-name table belongs to the thread: these tests change only names of codes 200 and up.
    EXPECT_EQ(S_OK, callByName(ctl, L"HotKeyConstant", DISPATCH_PROPERTYPUT, {vI2(200), vStr(L"Key A")}, nullptr, &ex));
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, ctl->get_HotKeyConstant(200, &name));
    EXPECT_EQ(L"Key A", wstr(name));
    SysFreeString(name);
}

// ---- connection points ----

class NotifySink : public IPropertyNotifySink {
public:
    // Ids in order of arrival, so a test can check the sequence and the number of notifications,
    // not just that some came.
    std::vector<DISPID> changed;
    // Hands out the pointer without counting, which fits the fixed counts below: the sink lives on
    // the test's stack.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyNotifySink)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Constant counts, because no reference may delete a stack object. In exchange the test has to
    // call Unadvise before the sink goes out of scope.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    // S_OK lets the change go ahead; S_FALSE would be a veto.
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }
};

TEST_F(Client, PropertyChangesReachAPropertyNotifySinkAndMarkTheObjectDirty) {
    IConnectionPointContainer* cpc = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
    IConnectionPoint* cp = nullptr;
    ASSERT_EQ(S_OK, cpc->FindConnectionPoint(IID_IPropertyNotifySink, &cp));
    NotifySink sink;
    DWORD cookie = 0;
    // From here the control holds a pointer to the sink; the cookie is the only handle for ending
    // that connection.
    ASSERT_EQ(S_OK, cp->Advise(&sink, &cookie));
    IPersistStreamInit* ps = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
    // Checked before the first put, so that the dirty state seen later can be put down to the
    // property changes.
    EXPECT_EQ(S_FALSE, ps->IsDirty()) << "a new instance";

    EXPECT_EQ(S_OK, ctl->put_ToolTipPreTime(2000));
    EXPECT_EQ(S_OK, ctl->put_MenuShadows(VARIANT_FALSE));
    EXPECT_NE(S_OK, ctl->put_ToolTipPostTime(-1)) << "a rejected value notifies nothing";
    EXPECT_EQ(S_OK, ctl->put_HotKeyConstant(201, nullptr)) << "key names do not notify";
    // Four puts, two notifications: the ids of ToolTipPreTime and MenuShadows in the order they
    // were set. The refused -1 and the key name add nothing. An exact comparison also catches a
    // property that notifies twice.
    EXPECT_EQ((std::vector<DISPID>{0x6803001A, 0x68030020}), sink.changed);
    EXPECT_EQ(S_OK, ps->IsDirty());

    EXPECT_EQ(S_OK, cp->Unadvise(cookie));
    EXPECT_EQ(S_OK, ctl->put_ToolTipPreTime(2100));
    // Another successful put of a property that notified before, so an unchanged size of 2 shows
    // that the connection is really cut.
    EXPECT_EQ(2u, sink.changed.size()) << "nothing after Unadvise";
    ps->Release();
    cp->Release();

    // The event interface is found by its IID and named by IProvideClassInfo2.
    ASSERT_EQ(S_OK, cpc->FindConnectionPoint(DIID___Velmora30, &cp));
    IID iid{};
    EXPECT_EQ(S_OK, cp->GetConnectionInterface(&iid));
    EXPECT_TRUE(IsEqualIID(DIID___Velmora30, iid));
    cp->Release();
    // Events are sent through a dispatch interface, yet the connection point answers only to the
    // event interface's own id and not to plain IDispatch.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, cpc->FindConnectionPoint(IID_IDispatch, &cp));
    cpc->Release();
    IProvideClassInfo2* pci = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&pci)));
    GUID g{};
    // Hosts that know only the object use this call to learn which interface to connect for
    // events, so it must name the same id that FindConnectionPoint accepts.
    EXPECT_EQ(S_OK, pci->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &g));
    EXPECT_TRUE(IsEqualGUID(DIID___Velmora30, g));
    ITypeInfo* ti = nullptr;
    ASSERT_EQ(S_OK, pci->GetClassInfo(&ti));
    TYPEATTR* ta = nullptr;
    ASSERT_EQ(S_OK, ti->GetTypeAttr(&ta));
    EXPECT_TRUE(IsEqualGUID(CLSID_Velmora30, ta->guid));
    // The attributes belong to the type info and must be handed back to it before its last
    // reference is released.
    ti->ReleaseTypeAttr(ta);
    ti->Release();
    pci->Release();
}

// ---- ambient properties from a client site ----

// A client site that answers the ambient UserMode and Font through its IDispatch.
class AmbientSite : public IOleClientSite, public IDispatch {
public:
    bool userMode = true;
    // Owned by the site: the reference assigned here is released in the destructor. Null means
    // that the site has no ambient font to offer.
    IFontDisp* font = nullptr;
    int asked = 0;  // ambient reads
    ~AmbientSite() {
        if (font) font->Release();
    }
    // Both bases derive from IUnknown, so each answer needs a cast that picks one of them;
    // IUnknown is given as the IOleClientSite part so that the object has a single identity. Other
    // interfaces, in-place activation among them, are refused, which keeps this a site without a
    // container window.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IDispatch))
            *ppv = static_cast<IDispatch*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // Fixed counts for an object on the stack. The control keeps a pointer to the site after
    // SetClientSite, so tests detach it with SetClientSite(nullptr) before the site is destroyed.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** m) override {
        *m = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** c) override {
        *c = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // No type information and no names: the ambient properties can be read here only by their
    // standard dispatch ids.
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Selects by id alone. The count goes up before the id is looked at, so refused reads count
    // too and a count of 0 means that nothing at all was asked.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* r, EXCEPINFO*, UINT*) override {
        ++asked;
        if (id == DISPID_AMBIENT_USERMODE) {
            r->vt = VT_BOOL;
            r->boolVal = userMode ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        // Without a font the request falls through to DISP_E_MEMBERNOTFOUND, the usual answer of a
        // container that lacks an ambient property.
        if (id == DISPID_AMBIENT_FONT && font) {
            r->vt = VT_DISPATCH;
            r->pdispVal = font;
            // The VARIANT passes a reference to the caller, who releases it when clearing the
            // result. Without this AddRef the site's own reference would be used up.
            font->AddRef();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

// Menus().Count through the vtable: S_OK in user mode, 364 in design mode.
HRESULT countMenus(_Velmora30* c) {
    _cPopMenus* m = nullptr;
    // An error from either call is returned as it is, so callers need not know which of the two
    // refuses in design mode. The low word 0x16C of the expected 0x800A016C is 364.
    HRESULT hr = c->get_Menus(&m);
    if (FAILED(hr)) return hr;
    LONG n = 0;
    hr = m->get_Count(&n);
    m->Release();
    return hr;
}

TEST_F(Client, TheSitesAmbientUserModeDecidesTheModeTheControlStartsIn) {
    // Each mode is tried in both orders of SetClientSite and InitNew. The expected count depends
    // on userMode alone, so the order must make no difference to the mode.
    struct Case {
        bool userMode;
        bool siteBeforeInitNew;
        HRESULT count;
    } cases[] = {
        {true, true, S_OK},
        {false, true, static_cast<HRESULT>(0x800A016C)},
        // InitNew before the site (as Wine's ATL host does it): the start waits for the site.
        {false, false, static_cast<HRESULT>(0x800A016C)},
        {true, false, S_OK},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.userMode ? "user mode" : "design mode") +
                     (c.siteBeforeInitNew ? ", site first" : ", InitNew first"));
        _Velmora30* v = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30,
                                         reinterpret_cast<void**>(&v)));
        IOleObject* ole = nullptr;
        IPersistStreamInit* ps = nullptr;
        ASSERT_EQ(S_OK, v->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)));
        ASSERT_EQ(S_OK, v->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
        // Declared inside the loop, so it is destroyed at the end of each pass; the control has to
        // be detached from it before that.
        AmbientSite site;
        site.userMode = c.userMode;
        if (c.siteBeforeInitNew) ASSERT_EQ(S_OK, ole->SetClientSite(&site));
        ASSERT_EQ(S_OK, ps->InitNew());
        // A second InitNew is refused in both orders, even while the real start is still waiting
        // for a site.
        EXPECT_EQ(CO_E_ALREADYINITIALIZED, ps->InitNew());
        if (!c.siteBeforeInitNew) {
            EXPECT_EQ(0, site.asked) << "nothing asked before the site exists";
            ASSERT_EQ(S_OK, ole->SetClientSite(&site));
        }
        EXPECT_GT(site.asked, 0);
        EXPECT_EQ(c.count, countMenus(v));
        // countMenus leaves the error object of its failing call on the thread, so it is read
        // before the next call on the control.
        if (FAILED(c.count)) EXPECT_EQ(L"qorVelmora30.cMenus", takeErrorInfo().source);
        EXPECT_EQ(S_OK, ole->SetClientSite(nullptr));
        ps->Release();
        ole->Release();
        v->Release();
    }
}

TEST_F(Client, FontsStartAsTheAmbientFontAndStayLinkedToTheObjectsTheHostHandsOver) {
    _Velmora30* v = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30,
                                     reinterpret_cast<void**>(&v)));
    IOleObject* ole = nullptr;
    ASSERT_EQ(S_OK, v->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)));
    AmbientSite site;
    // Font sizes are CY values, scaled by 10000: 110000 is 11 points. The face, size and bold flag
    // differ from those of the second font below, so a mix-up would be seen.
    site.font = makeFont(L"Tahoma", 110000, true);
    const FontText ambient = readFont(site.font);  // as the font object rounds its size
    // Set before InitNew, so the ambient font is there to be read when the control starts.
    ASSERT_EQ(S_OK, ole->SetClientSite(&site));
    IPersistStreamInit* ps = nullptr;
    ASSERT_EQ(S_OK, v->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
    ASSERT_EQ(S_OK, ps->InitNew());

    IFontDisp* f = nullptr;
    ASSERT_EQ(S_OK, v->get_ToolTipFont(&f));
    FontText t = readFont(f);
    EXPECT_EQ(ambient.name, t.name);
    EXPECT_EQ(ambient.size, t.size);
    EXPECT_TRUE(t.bold);
    EXPECT_NE(static_cast<IFontDisp*>(site.font), f) << "the control's own font, not the container's object";
    f->Release();

    // A font handed over is the object read back, and changes to it reach the control.
    IFontDisp* mine = makeFont(L"Marlett", 90000, false);
    ASSERT_EQ(S_OK, v->putref_DefaultMenuItemFont(mine));
    ASSERT_EQ(S_OK, v->get_DefaultMenuItemFont(&f));
    // Compares pointers: after putref the property is the caller's object itself, unlike the
    // initial font above, which must be a different object with equal values.
    EXPECT_EQ(mine, f);
    f->Release();
    IFont* edit = nullptr;
    // IFont is another interface of the same font object, so the new size of 140000, that is 14
    // points, changes the object the control holds without any call to the control.
    ASSERT_EQ(S_OK, mine->QueryInterface(IID_IFont, reinterpret_cast<void**>(&edit)));
    CY big{};
    big.int64 = 140000;
    edit->put_Size(big);
    edit->Release();
    const FontText changed = readFont(mine);
    // Makes sure that the edit took effect and left a size unlike the ambient one; otherwise the
    // comparison after loading could pass without proving anything.
    ASSERT_NE(ambient.size, changed.size);
    // The control's font saved to a stream shows the change: it is the control's own value.
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ASSERT_EQ(S_OK, ps->Save(stream, TRUE));
    LARGE_INTEGER zero{};
    // Save leaves the stream position behind the data, so it has to be rewound before Load.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    IPersistStreamInit* copy = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStreamInit,
                                     reinterpret_cast<void**>(&copy)));
    ASSERT_EQ(S_OK, copy->Load(stream));
    _Velmora30* copied = nullptr;
    ASSERT_EQ(S_OK, copy->QueryInterface(IID__Velmora30, reinterpret_cast<void**>(&copied)));
    ASSERT_EQ(S_OK, copied->get_DefaultMenuItemFont(&f));
    t = readFont(f);
    EXPECT_EQ(changed.name, t.name);
    EXPECT_EQ(changed.size, t.size);
    f->Release();
    copied->Release();
    copy->Release();
    stream->Release();
    mine->Release();

    EXPECT_EQ(static_cast<HRESULT>(0x800A01A8), v->putref_ToolTipFont(nullptr)) << "424 Object required";
    ps->Release();
    ole->SetClientSite(nullptr);
    ole->Release();
    v->Release();
}

// A new control, not yet sited or initialised, with its IOleObject.
void createUnsited(_Velmora30*& v, IOleObject*& ole) {
    // The assertions return only from this helper, not from the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. Results go through reference parameters because ASSERT needs a void
    // function. The caller releases both pointers.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30,
                                     reinterpret_cast<void**>(&v)));
    ASSERT_EQ(S_OK, v->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)));
}

TEST_F(Client, APropertyBagLoadedBeforeTheSiteStartsTheControlOnlyWhenTheSiteArrives) {
    for (bool userMode : {false, true}) {
        SCOPED_TRACE(userMode ? "user mode" : "design mode");
        _Velmora30* v = nullptr;
        IOleObject* ole = nullptr;
        ASSERT_NO_FATAL_FAILURE(createUnsited(v, ole));
        IPersistPropertyBag* ppb = nullptr;
        ASSERT_EQ(S_OK, v->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&ppb)));
        AmbientSite site;
        site.userMode = userMode;
        site.font = makeFont(L"Tahoma", 110000, true);
        {
            MemoryBag bag;  // the container's bag lives only as long as Load runs
            Var::i2(bag.values[L"MenuItemSpacing"], 4);
            Var::i4(bag.values[L"ToolTipPreTime"], 250);
            ASSERT_EQ(S_OK, ppb->Load(&bag, nullptr));
            // Loading counts as initialisation at once: a second Load is refused although the
            // control has not started yet.
            EXPECT_EQ(CO_E_ALREADYINITIALIZED, ppb->Load(&bag, nullptr));
        }
        EXPECT_EQ(0, site.asked) << "nothing asked before the site exists";
        // The bag is already destroyed here, so whatever the start needs must have been copied out
        // of it during Load.
        ASSERT_EQ(S_OK, ole->SetClientSite(&site));
        EXPECT_GT(site.asked, 0);
        EXPECT_EQ(userMode ? S_OK : static_cast<HRESULT>(0x800A016C), countMenus(v));
        // What the bag held was read all the same; what it did not hold has its default.
        short spacing = 0;
        EXPECT_EQ(S_OK, v->get_MenuItemSpacing(&spacing));
        EXPECT_EQ(4, spacing);
        // The 250 comes from the bag; the 3000 is the default, because ToolTipPostTime was not in
        // it.
        LONG pre = 0, post = 0;
        EXPECT_EQ(S_OK, v->get_ToolTipPreTime(&pre));
        EXPECT_EQ(S_OK, v->get_ToolTipPostTime(&post));
        EXPECT_EQ(250, pre);
        EXPECT_EQ(3000, post);
        IFontDisp* f = nullptr;
        ASSERT_EQ(S_OK, v->get_ToolTipFont(&f));
        // The bag held no font and was read before any site existed, so this font can only have
        // been fetched when the site arrived.
        EXPECT_EQ(L"Tahoma", readFont(f).name) << "the ambient font of the site";
        f->Release();
        EXPECT_EQ(S_OK, ole->SetClientSite(nullptr));
        ppb->Release();
        ole->Release();
        v->Release();
    }
}

// A form with one entry the control cannot take loads whole, with the site before or after Load:
// that entry has its default, the others their stored values, and every call works at once.
TEST_F(Client, AFormWithAnEntryTheControlCannotReadLoadsWholeThroughTheBag) {
    // spacing and theme write the one odd entry into the bag; an empty function leaves that entry
    // out. The spacing cases expect the default 2. Theme 40000 lies beyond 32767, the largest
    // Integer, and still is expected back unchanged, because AutoSelectTheme is True.
    struct Case {
        const char* what;
        std::function<void(VARIANT&)> spacing, theme;
        short wantSpacing;
        MbThemes wantTheme;
    } cases[] = {
        {"MenuItemSpacing as a text", [](VARIANT& v) { Var::str(v, L"x"); }, nullptr, 2, XPBlue},
        {"MenuItemSpacing 32761", [](VARIANT& v) { Var::i2(v, 32761); }, nullptr, 2, XPBlue},
        {"Theme 40000 with AutoSelectTheme True", nullptr, [](VARIANT& v) { Var::i4(v, 40000); }, 2,
         static_cast<MbThemes>(40000)},
    };
    for (const auto& c : cases) {
        // Three cases in two orders make six controls; the expected values are the same for both
        // orders.
        for (bool siteFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (siteFirst ? ", site first" : ", Load first"));
            _Velmora30* v = nullptr;
            IOleObject* ole = nullptr;
            ASSERT_NO_FATAL_FAILURE(createUnsited(v, ole));
            IPersistPropertyBag* ppb = nullptr;
            ASSERT_EQ(S_OK, v->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&ppb)));
            AmbientSite site;
            if (siteFirst) ASSERT_EQ(S_OK, ole->SetClientSite(&site));
            {
                MemoryBag bag;
                if (c.spacing) c.spacing(bag.values[L"MenuItemSpacing"]);
                if (c.theme) c.theme(bag.values[L"Theme"]);
                // Good entries that accompany the odd one. A Load that stopped at the entry it
                // could not take would leave some of these at their defaults.
                Var::i4(bag.values[L"ToolTipPreTime"], 250);
                Var::i4(bag.values[L"ToolTipBackColor"], 0x123456);
                Var::i2(bag.values[L"MenuShadows"], VARIANT_FALSE);
                EXPECT_EQ(S_OK, ppb->Load(&bag, nullptr));
            }
            if (!siteFirst) EXPECT_EQ(S_OK, ole->SetClientSite(&site));
            // Each start value is the opposite of what is expected, 0 against True and -1 against
            // False, so a getter that writes nothing cannot pass.
            VARIANT_BOOL autoSelect = 0, shadows = -1;
            EXPECT_EQ(S_OK, v->get_AutoSelectTheme(&autoSelect)) << "the first call";
            EXPECT_EQ(VARIANT_TRUE, autoSelect);
            EXPECT_EQ(S_OK, countMenus(v));
            short spacing = 0;
            EXPECT_EQ(S_OK, v->get_MenuItemSpacing(&spacing));
            EXPECT_EQ(c.wantSpacing, spacing);
            MbThemes theme = XPSilver;
            EXPECT_EQ(S_OK, v->get_Theme(&theme));
            EXPECT_EQ(c.wantTheme, theme);
            LONG pre = 0;
            EXPECT_EQ(S_OK, v->get_ToolTipPreTime(&pre));
            EXPECT_EQ(250, pre) << "read after the bad entry";
            OLE_COLOR back = 0;
            EXPECT_EQ(S_OK, v->get_ToolTipBackColor(&back));
            EXPECT_EQ(0x123456u, back);
            EXPECT_EQ(S_OK, v->get_MenuShadows(&shadows));
            EXPECT_EQ(VARIANT_FALSE, shadows);
            EXPECT_EQ(S_OK, ole->SetClientSite(nullptr));
            ppb->Release();
            ole->Release();
            v->Release();
        }
    }
}

// What the control stores it can load: a theme outside the Integers set while AutoSelectTheme is
// True, saved to a stream and loaded by a new control, comes back and saves the same bytes.
TEST_F(Client, ATheme40000WithAutoSelectThemeSavedToAStreamLoadsAgain) {
    ASSERT_EQ(S_OK, ctl->put_AutoSelectTheme(VARIANT_TRUE));
    ASSERT_EQ(S_OK, ctl->put_Theme(static_cast<MbThemes>(40000)));
    ASSERT_EQ(S_OK, ctl->put_ToolTipPostTime(30000));
    // Returns nothing so that ASSERT can be used inside; the bytes go out through the parameter
    // and callers check for fatal failures.
    auto save = [](IUnknown* from, std::vector<BYTE>& bytes) {
        IPersistStreamInit* ps = nullptr;
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, from->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
        ASSERT_EQ(S_OK, ps->Save(stream, TRUE));
        HGLOBAL h = nullptr;
        GetHGlobalFromStream(stream, &h);
        STATSTG st{};
        // The length is taken from the stream, since the global memory block behind it may be
        // larger than what was written.
        stream->Stat(&st, STATFLAG_NONAME);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
        // Copied before the stream is released: it was created with TRUE and frees its memory on
        // the last release.
        bytes.assign(p, p + st.cbSize.QuadPart);
        GlobalUnlock(h);
        stream->Release();
        ps->Release();
    };
    std::vector<BYTE> first;
    ASSERT_NO_FATAL_FAILURE(save(ctl, first));

    _Velmora30* v = nullptr;
    IOleObject* ole = nullptr;
    ASSERT_NO_FATAL_FAILURE(createUnsited(v, ole));
    IPersistStreamInit* ps = nullptr;
    ASSERT_EQ(S_OK, v->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    stream->Write(first.data(), static_cast<ULONG>(first.size()), nullptr);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    // Loaded before there is a site, and the stream is released right after, so the values must be
    // kept by the control until SetClientSite.
    EXPECT_EQ(S_OK, ps->Load(stream));
    stream->Release();
    AmbientSite site;
    EXPECT_EQ(S_OK, ole->SetClientSite(&site));
    MbThemes theme = XPBlue;
    EXPECT_EQ(S_OK, v->get_Theme(&theme));
    EXPECT_EQ(40000, theme);
    LONG post = 0;
    EXPECT_EQ(S_OK, v->get_ToolTipPostTime(&post));
    EXPECT_EQ(30000, post);
    std::vector<BYTE> second;
    ASSERT_NO_FATAL_FAILURE(save(v, second));
    // The getters cover two properties; equal bytes also show that nothing else in the saved state
    // changed on the way through Load and Save.
    EXPECT_EQ(first, second);
    EXPECT_EQ(S_OK, ole->SetClientSite(nullptr));
    ps->Release();
    ole->Release();
    v->Release();
}

TEST_F(Client, EachFontPropertyIsAnObjectOfItsOwnAfterEveryKindOfStart) {
    // A new instance saved at once holds no font (both equal the ambient font): loading it gives
    // both properties the ambient font, each as its own object.
    IStream* saved = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &saved));
    {
        IPersistStreamInit* ps = nullptr;
        ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
        ASSERT_EQ(S_OK, ps->Save(saved, TRUE));
        ps->Release();
    }
    // Three ways to initialise a control, each given a new one that already has its site. The
    // stream case captures saved by reference, so that stream is released only after the loop.
    const std::vector<std::pair<const char*, std::function<HRESULT(IUnknown*)>>> starts = {
        {"InitNew", [](IUnknown* u) {
             IPersistStreamInit* ps = nullptr;
             u->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps));
             HRESULT hr = ps->InitNew();
             ps->Release();
             return hr;
         }},
        {"stream Load", [&](IUnknown* u) {
             LARGE_INTEGER zero{};
             // The stream stands at its end after Save, and after any earlier Load has moved on as
             // well, so each use rewinds it first.
             saved->Seek(zero, STREAM_SEEK_SET, nullptr);
             IPersistStreamInit* ps = nullptr;
             u->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps));
             HRESULT hr = ps->Load(saved);
             ps->Release();
             return hr;
         }},
        {"property bag Load", [](IUnknown* u) {
             // An empty bag: neither font is stored, so both have to come from the site.
             MemoryBag bag;
             IPersistPropertyBag* ppb = nullptr;
             u->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&ppb));
             HRESULT hr = ppb->Load(&bag, nullptr);
             ppb->Release();
             return hr;
         }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        _Velmora30* v = nullptr;
        IOleObject* ole = nullptr;
        ASSERT_NO_FATAL_FAILURE(createUnsited(v, ole));
        AmbientSite site;
        site.font = makeFont(L"Tahoma", 110000, false);
        ASSERT_EQ(S_OK, ole->SetClientSite(&site));
        ASSERT_EQ(S_OK, start(v));
        IFontDisp *tip = nullptr, *menu = nullptr;
        ASSERT_EQ(S_OK, v->get_ToolTipFont(&tip));
        ASSERT_EQ(S_OK, v->get_DefaultMenuItemFont(&menu));
        EXPECT_NE(tip, menu);
        const FontText before = readFont(menu);
        IFont* edit = nullptr;
        ASSERT_EQ(S_OK, tip->QueryInterface(IID_IFont, reinterpret_cast<void**>(&edit)));
        CY small{};
        // 70000 is 7 points, against the 11 points both fonts start with. If the two properties
        // shared one object, this edit would reach the menu font too.
        small.int64 = 70000;
        edit->put_Size(small);
        edit->Release();
        menu->Release();
        // Fetched again so that the check reads the property as it is now, not the object obtained
        // before the edit.
        ASSERT_EQ(S_OK, v->get_DefaultMenuItemFont(&menu));
        EXPECT_EQ(before.size, readFont(menu).size) << "ToolTipFont.Size = 7 changed the menu font";
        EXPECT_EQ(L"Tahoma", readFont(menu).name);
        tip->Release();
        menu->Release();
        ole->SetClientSite(nullptr);
        ole->Release();
        v->Release();
    }
    saved->Release();
}

TEST_F(Client, AStreamThatHoldsNoSavedControlIsRefused) {
    IPersistStreamInit* ps = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    const unsigned char junk[] = {8, 0, 0, 0, 'n', 'o', 't', ' ', 'a', ' ', 'b', 'g'};
    stream->Write(junk, sizeof(junk), nullptr);
    LARGE_INTEGER zero{};
    // Without the rewind Load would meet the end of the stream, and the refusal would say nothing
    // about the content.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(E_FAIL, ps->Load(stream));
    // Nothing was started by the refusal: the object can still be initialised.
    EXPECT_EQ(S_OK, ps->InitNew());
    stream->Release();
    ps->Release();
}

TEST_F(Client, HotKeyConstantsIsAStringArrayFrom0To256) {
    Var t;
    ASSERT_EQ(S_OK, ctl->get_HotKeyConstants(&t));
    ASSERT_EQ(VT_ARRAY | VT_BSTR, t.vt);
    // Bounds from 0 to 256 make 257 entries, so a key code is its own index. Both start at -1 to
    // show that the calls filled them in.
    LONG lo = -1, hi = -1;
    SafeArrayGetLBound(t.parray, 1, &lo);
    SafeArrayGetUBound(t.parray, 1, &hi);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(256, hi);
    struct Case {
        LONG code;
        // Codes 0 and 256 are the two ends of the array; they must be readable and hold an empty
        // name.
        const wchar_t* name;
    } cases[] = {{46, L"Del"}, {65, L"A"}, {113, L"F2"}, {96, L"N0"}, {0, L""}, {256, L""}};
    for (auto& c : cases) {
        BSTR b = nullptr;
        // SafeArrayGetElement returns a copy of the string, which is freed here while the array
        // keeps its own.
        ASSERT_EQ(S_OK, SafeArrayGetElement(t.parray, &c.code, &b));
        EXPECT_EQ(c.name, wstr(b)) << c.code;
        SysFreeString(b);
    }
}

TEST_F(Client, TheDesignTimePictureIsTheToolboxBitmap) {
    IViewObject2* view = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)));
    SIZEL ext{};
    EXPECT_EQ(S_OK, view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &ext));
    // Extents are in hundredths of a millimetre: 900 by 873 is 9 mm by 8.73 mm, whatever the pixel
    // size of the bitmap.
    EXPECT_EQ(900, ext.cx);
    EXPECT_EQ(873, ext.cy);

    // Maps the control file only for its resources and runs none of its code. The build path is
    // turned into the form Wine uses, for example /a/b.ocx into Z:\a\b.ocx.
    HMODULE ocx = LoadLibraryExW(unixToWine(VM_OCX_PATH).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(ocx);
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(ocx, MAKEINTRESOURCEW(30000), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_TRUE(bmp);
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    HDC screen = GetDC(nullptr);
    HDC want = CreateCompatibleDC(screen), got = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a one-bit
    // bitmap, and a bitmap made from it would be monochrome.
    HBITMAP gotBmp = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    HGDIOBJ oldWant = SelectObject(want, bmp), oldGot = SelectObject(got, gotBmp);
    // Gives the target a known background, so a pixel that Draw leaves out shows up as a
    // difference wherever the bitmap is not black.
    PatBlt(got, 0, 0, bm.bmWidth, bm.bmHeight, BLACKNESS);
    RECTL bounds{0, 0, bm.bmWidth, bm.bmHeight};
    ASSERT_EQ(S_OK, view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, got, &bounds, nullptr, nullptr, 0));
    int differing = 0;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) differing += GetPixel(want, x, y) != GetPixel(got, x, y);
    EXPECT_EQ(0, differing) << bm.bmWidth << "x" << bm.bmHeight;
    // Only the content aspect has a picture; a request for the icon aspect must be refused and not
    // answered with the same bitmap.
    EXPECT_EQ(DV_E_DVASPECT, view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, got, &bounds, nullptr, nullptr, 0));
    // A bitmap cannot be deleted while it is selected into a DC, so the old objects go back first,
    // then the bitmaps and the DCs are deleted.
    SelectObject(want, oldWant);
    SelectObject(got, oldGot);
    DeleteObject(gotBmp);
    DeleteObject(bmp);
    DeleteDC(want);
    DeleteDC(got);
    ReleaseDC(nullptr, screen);
    FreeLibrary(ocx);
    view->Release();
}

TEST_F(Client, WithoutAContainerTheControlStartsOnItsFirstCallWithAHiddenWindowOfItsOwn) {
    LONG h = 0;
    ASSERT_EQ(S_OK, ctl->get_hWnd(&h));
    // The property is a 32-bit Long; widening it through INT_PTR gives a value of pointer size
    // before the cast to a handle.
    HWND own = reinterpret_cast<HWND>(static_cast<INT_PTR>(h));
    ASSERT_TRUE(IsWindow(own));
    EXPECT_FALSE(IsWindowVisible(own));
    EXPECT_EQ(nullptr, GetParent(own)) << "no container window to be a child of";
    EXPECT_EQ(S_OK, countMenus(ctl)) << "user mode: the collections reach the control";
    IPersistStreamInit* ps = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
    // The refusal is the proof that get_hWnd already started the control, with no InitNew, Load or
    // site before it.
    EXPECT_EQ(CO_E_ALREADYINITIALIZED, ps->InitNew()) << "it started as a new instance";
    // Has to go before ctl: a reference through any interface keeps the control, and with it the
    // window, alive.
    ps->Release();
    ctl->Release();
    // Keeps TearDown from releasing the control again.
    ctl = nullptr;
    EXPECT_FALSE(IsWindow(own)) << "the window goes with the last reference";
}

TEST_F(Client, ErrorInfoIsSupportedOnEveryInterfaceTheControlAnswers) {
    ISupportErrorInfo* sei = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&sei)));
    // The rule behind the table: S_OK for an interface the control itself answers, the standard
    // ones included, and S_FALSE for one that belongs to another object, such as the menus
    // collection or the class factory.
    struct Case {
        const char* name;
        const IID* iid;
        HRESULT want;
    } cases[] = {
        {"_Velmora30", &IID__Velmora30, S_OK},
        {"IDispatch", &IID_IDispatch, S_OK},
        {"IOleObject", &IID_IOleObject, S_OK},
        {"IPersistStreamInit", &IID_IPersistStreamInit, S_OK},
        {"IPersistPropertyBag", &IID_IPersistPropertyBag, S_OK},
        {"IConnectionPointContainer", &IID_IConnectionPointContainer, S_OK},
        {"IViewObject2", &IID_IViewObject2, S_OK},
        {"_cPopMenus (another object's)", &IID__cPopMenus, S_FALSE},
        {"IClassFactory (not answered)", &IID_IClassFactory, S_FALSE},
    };
    for (auto& c : cases) EXPECT_EQ(c.want, sei->InterfaceSupportsErrorInfo(*c.iid)) << c.name;
    sei->Release();
}

}  // namespace
