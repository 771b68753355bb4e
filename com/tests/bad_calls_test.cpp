// Calls a careless or hostile client makes through the COM face of the registered server: null
// pointers on every member of every interface, DISPPARAMS that cannot be read, Index arguments of
// every variant type (sound and unsound), indexes out of range, and strings of 64 K characters
// or with embedded NULs. Each gives its documented error or the platform's standard one, never a
// crash, and leaves nothing changed that a later call can see.
#include "com/tests/server_fixture.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "com/qorBrackenly30.h"

using namespace vm::test;

namespace {

// Expected for an Index argument that cannot be read at all. Through the vtable it is the HRESULT
// itself; through Invoke the HRESULT is DISP_E_EXCEPTION and this value arrives as the scode in
// EXCEPINFO.
constexpr HRESULT kTypeMismatch = static_cast<HRESULT>(0x800A000D);

// Each test starts from one menu keyed "File" that holds the items "Open" and "Save", with
// `before` as the text of that state. Most tests make their bad calls and then compare snapshot()
// with `before`. The counts matter to the tests: position 2 is past the end of menus but valid in
// items, and 3 is the first position past the end of items.
class BadCalls : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, because CoCreateInstance finds the server through its
    // registration.
    static void SetUpTestSuite() { ASSERT_EQ(0u, registerServer()); }
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30,
                                         reinterpret_cast<void**>(&ctl)));
        ASSERT_EQ(S_OK, ctl->get_Menus(&menus));
        BSTR key = SysAllocString(L"File");
        // The by-name cases in indexCases look this menu up as "File", and the by-number cases as
        // position 1. Changing the key or adding a second menu here changes the expected answers
        // there.
        ASSERT_EQ(S_OK, menus->Add(key, 0, VARIANT_FALSE, &menu));
        SysFreeString(key);
        ASSERT_EQ(S_OK, menu->get_MenuItems(&items));
        for (const wchar_t* caption : {L"Open", L"Save"}) {
            ::PopMenuItemStyleConstants style = tsMenuCaption;
            BSTR c = SysAllocString(caption);
            _cPopMenuItem* it = nullptr;
            ASSERT_EQ(S_OK, items->Add(&style, &c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &it));
            SysFreeString(c);
            // The first pass keeps its reference, so `item` is "Open". The second pass drops its
            // own at once and leaves "Save" to be reached through the collection.
            if (item) it->Release();
            else item = it;
        }
        // Has to stay the last step of SetUp: whatever is added after it would look like a change
        // made by the calls under test.
        before = snapshot();
    }
    // Runs even when an ASSERT in SetUp stopped early, so pointers not yet filled are still null
    // and are skipped. Every reference goes before CoUninitialize, after which the server's code
    // may be unloaded and a Release would call into nothing.
    void TearDown() override {
        for (IUnknown* u : std::initializer_list<IUnknown*>{item, items, menu, menus, ctl})
            if (u) u->Release();
        CoUninitialize();
    }

    // What a later call can see: the menus with their items, and the control's plain properties.
    // Element `position` of a collection by number, null when it cannot be read.
    template <class Element, class Collection>
    static Element* at(Collection* c, LONG position) {
        Var index;
        Var::i4(index, position);
        Element* e = nullptr;
        // Positions count from 1. The caller owns the reference that comes back and must release
        // it. Null covers both a failed call and a successful one that found nothing.
        return SUCCEEDED(c->get_Item(&index, &e)) ? e : nullptr;
    }
    // Builds one comparable string, in the form "menus 1 [2 Open/key/0-1-1 Save/key/0-1-1] tips
    // a/b spacing c". The three flags are printed as raw VARIANT_BOOL numbers, so True shows as -1
    // and False as 0.
    std::wstring snapshot() {
        std::wstring s;
        // Starting at -1 makes a count that was never written visible: the text then reads "menus
        // -1" and the loop does not run, which cannot equal a good snapshot.
        LONG n = -1;
        menus->get_Count(&n);
        s += L"menus " + std::to_wstring(n);
        for (LONG m = 1; m <= n; ++m) {
            _cPopMenu* pm = at<_cPopMenu>(menus, m);
            // Ends the text with a marker instead of using a null pointer, so the comparison with
            // `before` fails and the test goes on.
            if (!pm) return s + L" unreadable";
            _cPopMenuItems* pi = nullptr;
            pm->get_MenuItems(&pi);
            LONG k = -1;
            pi->get_Count(&k);
            s += L" [" + std::to_wstring(k);
            for (LONG i = 1; i <= k; ++i) {
                _cPopMenuItem* it = at<_cPopMenuItem>(pi, i);
                if (!it) return s + L" unreadable";
                BSTR caption = nullptr, key = nullptr;
                VARIANT_BOOL checked = 0, enabled = 0, visible = 0;
                it->get_Caption(&caption);
                it->get_Key(&key);
                it->get_Checked(&checked);
                it->get_Enabled(&enabled);
                it->get_Visible(&visible);
                s += L" " + wstr(caption) + L"/" + wstr(key) + L"/" + std::to_wstring(checked) +
                     std::to_wstring(enabled) + std::to_wstring(visible);
                SysFreeString(caption);
                SysFreeString(key);
                it->Release();
            }
            s += L"]";
            pi->Release();
            pm->Release();
        }
        LONG pre = 0, post = 0;
        short spacing = 0;
        ctl->get_ToolTipPreTime(&pre);
        ctl->get_ToolTipPostTime(&post);
        ctl->get_MenuItemSpacing(&spacing);
        return s + L" tips " + std::to_wstring(pre) + L"/" + std::to_wstring(post) + L" spacing " +
               std::to_wstring(spacing);
    }

    // The interface (vtable) type info of one of the server's dual interfaces.
    static ITypeInfo* vtableInfo(IDispatch* d) {
        ITypeInfo* ti = nullptr;
        if (FAILED(d->GetTypeInfo(0, LOCALE_USER_DEFAULT, &ti)) || !ti) return nullptr;
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        // For a dual interface GetTypeInfo usually hands out the dispatch view, in which a
        // [retval] parameter is folded into the return type. The walk needs the parameters as they
        // lie on the stack, so this view has to be swapped for its vtable partner.
        const bool dispatchView = ta->typekind == TKIND_DISPATCH;
        ti->ReleaseTypeAttr(ta);
        if (dispatchView) {
            HREFTYPE ref = 0;
            ITypeInfo* vt = nullptr;
            // Index -1 is the documented way to ask a dual interface's dispatch view for its
            // vtable interface. If either step fails, the view already in hand is returned below.
            // In both cases the caller releases exactly one ITypeInfo.
            if (SUCCEEDED(ti->GetRefTypeOfImplType(-1, &ref)) && SUCCEEDED(ti->GetRefTypeInfo(ref, &vt))) {
                ti->Release();
                return vt;
            }
        }
        return ti;
    }

    // One interface under test with the name used in messages. The pointer is borrowed from the
    // fixture and is not to be released through this struct.
    struct Face {
        const char* name;
        IDispatch* object;
    };
    std::vector<Face> faces() {
        return {{"_Velmora30", ctl}, {"_cPopMenus", menus}, {"_cPopMenu", menu}, {"_cPopMenuItems", items},
                {"_cPopMenuItem", item}};
    }

    // Every member of every interface whose parameters include a pointer, called through its vtable slot
    // with every pointer null and every other argument zero.
    template <class Check>
    void forEveryMemberWithPointers(Check check) {
        for (const Face& f : faces()) {
            ITypeInfo* ti = vtableInfo(f.object);
            ASSERT_NE(ti, nullptr) << f.name;
            TYPEATTR* ta = nullptr;
            ti->GetTypeAttr(&ta);
            for (WORD i = 0; i < ta->cFuncs; ++i) {
                FUNCDESC* fd = nullptr;
                ti->GetFuncDesc(i, &fd);
                BSTR name = nullptr;
                ti->GetDocumentation(fd->memid, &name, nullptr, nullptr, nullptr);
                // DispCallFunc takes the types and the addresses of the values as parallel arrays.
                // `args` points into `values`, so neither vector may be resized after the loop
                // below has filled them.
                std::vector<VARTYPE> types(fd->cParams);
                std::vector<VARIANT> values(fd->cParams);
                std::vector<VARIANT*> args(fd->cParams);
                bool pointers = false, nullOut = false;
                for (SHORT p = 0; p < fd->cParams; ++p) {
                    const ELEMDESC& e = fd->lprgelemdescParam[p];
                    VariantInit(&values[p]);
                    args[p] = &values[p];
                    // Whatever the pointer points to, the callee receives one machine word, so a
                    // null by-reference byte serves for every pointer type.
                    if (e.tdesc.vt == VT_PTR) {
                        pointers = true;
                        types[p] = VT_BYREF | VT_UI1;
                        values[p].vt = types[p];
                        values[p].byref = nullptr;
                        // Marks members whose result has nowhere to go. Only these are required to
                        // fail; a member whose null pointers are all inputs may take them as
                        // omitted arguments and succeed.
                        if (e.paramdesc.wParamFlags & PARAMFLAG_FRETVAL) nullOut = true;
                    } else {
                        // DispCallFunc needs a plain variant type to know the argument's size. A
                        // user-defined type passed by value, such as an enum, and an HRESULT are
                        // sent as 4-byte integers; other types keep their own.
                        types[p] = e.tdesc.vt == VT_USERDEFINED || e.tdesc.vt == VT_HRESULT ? VT_I4 : e.tdesc.vt;
                        values[p].vt = types[p];  // all bits zero: 0, False, a null (empty) BSTR
                    }
                }
                // Gives for example "_cPopMenus.Add kind 1". The invoke kind tells the get and the
                // put of one property apart, and the test takes the text before the first dot as
                // the interface name.
                const std::string label = std::string(f.name) + "." +
                                          std::string(name, name + SysStringLen(name)) + " kind " +
                                          std::to_string(fd->invkind);
                // Members without pointers are left out, since with zeros for arguments they would
                // be ordinary calls that may rightly change something.
                if (pointers) {
                    VARIANT result;
                    VariantInit(&result);
                    // Two results come back here. The return value says only whether the call
                    // could be made; the member's own HRESULT is delivered in `result`, which is
                    // why the return type is given as VT_I4.
                    const HRESULT call = DispCallFunc(f.object, fd->oVft, CC_STDCALL, VT_I4, fd->cParams,
                                                      types.data(), args.data(), &result);
                    EXPECT_EQ(S_OK, call) << label;
                    check(label, static_cast<HRESULT>(result.lVal), nullOut);
                }
                SysFreeString(name);
                ti->ReleaseFuncDesc(fd);
            }
            ti->ReleaseTypeAttr(ta);
            ti->Release();
        }
    }

    // Calls Invoke and leaves in lastScode the error a client would finally see: ex.scode when the
    // answer is DISP_E_EXCEPTION, otherwise the HRESULT itself. The three EXCEPINFO strings belong
    // to the caller; `ex` starts zeroed, so those that were not set are null and freeing them does
    // nothing.
    HRESULT invoke(IDispatch* d, DISPID id, WORD flags, DISPPARAMS& dp, VARIANT* result = nullptr) {
        Var res;
        EXCEPINFO ex{};
        UINT argErr = 0;
        HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp, result ? result : &res, &ex, &argErr);
        lastScode = hr == DISP_E_EXCEPTION ? ex.scode : hr;
        SysFreeString(ex.bstrSource);
        SysFreeString(ex.bstrDescription);
        SysFreeString(ex.bstrHelpFile);
        return hr;
    }

    _Velmora30* ctl = nullptr;
    _cPopMenus* menus = nullptr;
    _cPopMenu* menu = nullptr;
    _cPopMenuItems* items = nullptr;
    _cPopMenuItem* item = nullptr;
    std::wstring before;
    HRESULT lastScode = S_OK;
};

TEST_F(BadCalls, EveryMemberWithANullPointerFailsCleanlyAndChangesNothing) {
    std::set<std::string> reached;  // the interfaces the walk called into
    forEveryMemberWithPointers([&](const std::string& label, HRESULT hr, bool nullOut) {
        // "_cPopMenu.MenuItems kind 2" is cut to "_cPopMenu".
        reached.insert(label.substr(0, label.find('.')));
        if (nullOut) EXPECT_TRUE(FAILED(hr)) << label;  // E_POINTER, or the error of a null in/out argument
        // Compared after each call, not once at the end, so the label names the member that made
        // the change.
        EXPECT_EQ(before, snapshot()) << label;
    });
    // Guards against a walk that passes because it called nothing: each interface must have
    // contributed at least one member.
    EXPECT_EQ(reached.size(), faces().size());
}

TEST_F(BadCalls, DispparamsThatCannotBeReadAreRefusedBeforeAnythingIsRead) {
    for (const Face& f : faces()) {
        ITypeInfo* ti = vtableInfo(f.object);
        ASSERT_NE(ti, nullptr);
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        for (WORD i = 0; i < ta->cFuncs; ++i) {
            FUNCDESC* fd = nullptr;
            ti->GetFuncDesc(i, &fd);
            // Each member is invoked in the way it is declared, so a refusal cannot be put down to
            // the wrong kind of call.
            const WORD flags = fd->invkind == INVOKE_FUNC           ? DISPATCH_METHOD
                               : fd->invkind == INVOKE_PROPERTYGET  ? DISPATCH_PROPERTYGET
                               : fd->invkind == INVOKE_PROPERTYPUT  ? DISPATCH_PROPERTYPUT
                                                                    : DISPATCH_PROPERTYPUTREF;
            Var one;
            Var::i4(one, 1);
            DISPID named[2] = {DISPID_PROPERTYPUT, 0};
            // In the first two cases a count promises entries behind a null pointer. In the third
            // both pointers are good and only the counts disagree, with 2 named out of 1. The same
            // E_INVALIDARG is expected from every member, including those that take no arguments,
            // so the check cannot depend on the member's own parameter list.
            struct Case { const char* what; DISPPARAMS dp; } cases[] = {
                {"three arguments, no rgvarg", {nullptr, nullptr, 3, 0}},
                {"one named argument, no rgdispidNamedArgs", {&one, nullptr, 1, 1}},
                {"more named arguments than arguments", {&one, named, 1, 2}},
            };
            for (Case& c : cases)
                EXPECT_EQ(E_INVALIDARG, invoke(f.object, fd->memid, flags, c.dp))
                    << f.name << " " << std::hex << fd->memid << " " << c.what;
            ti->ReleaseFuncDesc(fd);
        }
        ti->ReleaseTypeAttr(ta);
        ti->Release();
    }
    EXPECT_EQ(before, snapshot());
}

// Index values of every kind a caller can pass, and the answer each gives on both faces.
struct IndexCase {
    const char* what;
    // Fills a VARIANT that is still empty, which is why the "Empty" case has nothing to do.
    std::function<void(VARIANT&)> make;
    // Unsound: type mismatch from every call. NotFound: Exists is False and Item succeeds with
    // null. Found: True and an object. OutOfRange: False, and Item fails with the out-of-range
    // code. Refused: False, and Item fails with a code that is not fixed here.
    enum Answer { Unsound, NotFound, Found, OutOfRange, Refused } answer;
};

// Static because the entries are pointed at by one another and by the lambdas in indexCases, which
// are called after that function has returned.
VARIANT* storage() {  // targets of the by-reference cases, alive for the whole test
    static VARIANT v[4];
    return v;
}

std::vector<IndexCase> indexCases() {
    using A = IndexCase;
    // Keeps the address, not the value, so each target has to outlive the returned cases. The
    // statics below and storage() provide that.
    auto refTo = [](VARTYPE vt, void* p) { return [vt, p](VARIANT& v) { v.vt = VT_BYREF | vt; v.byref = p; }; };
    static LONG one = 1;
    static BSTR file = SysAllocString(L"File");
    // Shared by all runs. The array case stores a copy made by SafeArrayCopy, so clearing that
    // VARIANT never frees this one.
    static SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 2);
    VARIANT* s = storage();
    s[0].vt = VT_I4;
    s[0].lVal = 2;
    s[1].vt = VT_BYREF | VT_VARIANT;  // a by-reference chain that ends in a null pointer
    s[1].pvarVal = nullptr;
    s[2].vt = VT_BYREF | VT_VARIANT;  // a by-reference loop
    // Points at itself, so code that follows by-reference variants until it meets a plain value
    // would never finish.
    s[2].pvarVal = &s[2];
    // The answers assume one menu. True is -1 and Empty counts as 0, so both are out of range. CY
    // is scaled by 10000, so 10000 means 1. R4 1.4 is refused although it would round to 1,
    // because it is compared with the count first, while 0.6 passes and rounds to 1. The DECIMAL
    // case sets vt last because decVal overlaps the whole VARIANT, vt included.
    return {
        {"Empty", [](VARIANT&) {}, A::OutOfRange},
        {"Null", [](VARIANT& v) { v.vt = VT_NULL; }, A::Refused},
        {"I2 1", [](VARIANT& v) { v.vt = VT_I2; v.iVal = 1; }, A::Found},
        {"I4 -1", [](VARIANT& v) { v.vt = VT_I4; v.lVal = -1; }, A::OutOfRange},
        {"I4 2 (no such menu)", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 2; }, A::OutOfRange},
        {"I4 0", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 0; }, A::OutOfRange},
        {"I4 70000", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 70000; }, A::OutOfRange},
        {"R8 1e300", [](VARIANT& v) { v.vt = VT_R8; v.dblVal = 1e300; }, A::OutOfRange},
        {"R8 NaN", [](VARIANT& v) { v.vt = VT_R8; std::uint64_t b = 0x7FF8000000000000ull; std::memcpy(&v.dblVal, &b, 8); }, A::OutOfRange},
        {"R4 1.4 (above the count before it is rounded)", [](VARIANT& v) { v.vt = VT_R4; v.fltVal = 1.4f; }, A::OutOfRange},
        {"R4 0.6 (in range, rounds to 1)", [](VARIANT& v) { v.vt = VT_R4; v.fltVal = 0.6f; }, A::Found},
        {"CY 1", [](VARIANT& v) { v.vt = VT_CY; v.cyVal.int64 = 10000; }, A::Found},
        {"DATE 1 (a key, not a position)", [](VARIANT& v) { v.vt = VT_DATE; v.date = 1.0; }, A::NotFound},
        {"BOOL True", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }, A::OutOfRange},
        {"ERROR 5 (a key, not a position)", [](VARIANT& v) { v.vt = VT_ERROR; v.scode = 5; }, A::NotFound},
        {"DECIMAL 1", [](VARIANT& v) { VarDecFromI4(1, &v.decVal); v.vt = VT_DECIMAL; }, A::Found},
        {"I8 1", [](VARIANT& v) { v.vt = VT_I8; v.llVal = 1; }, A::Found},
        {"UI1 1", [](VARIANT& v) { v.vt = VT_UI1; v.bVal = 1; }, A::Found},
        {"BSTR File", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(L"File"); }, A::Found},
        {"BSTR file (keys compare exactly)", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(L"file"); }, A::NotFound},
        {"BSTR null", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = nullptr; }, A::NotFound},
        {"BSTR File with a NUL", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocStringLen(L"File\0x", 6); }, A::NotFound},
        {"BSTR \" 1 \"", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(L" 1 "); }, A::Found},
        {"array of I4", [](VARIANT& v) { v.vt = VT_ARRAY | VT_I4; SafeArrayCopy(array, &v.parray); }, A::Refused},
        {"DISPATCH Nothing", [](VARIANT& v) { v.vt = VT_DISPATCH; v.pdispVal = nullptr; }, A::Refused},
        {"by-reference I4 1", refTo(VT_I4, &one), A::Found},
        {"by-reference BSTR File", refTo(VT_BSTR, &file), A::Found},
        {"by-reference VARIANT I4 2", refTo(VT_VARIANT, &s[0]), A::OutOfRange},
        {"by-reference I4, null pointer", refTo(VT_I4, nullptr), A::Unsound},
        {"by-reference BSTR, null pointer", refTo(VT_BSTR, nullptr), A::Unsound},
        {"by-reference VARIANT, null pointer", refTo(VT_VARIANT, nullptr), A::Unsound},
        {"by-reference VARIANT to a null by-reference VARIANT", refTo(VT_VARIANT, &s[1]), A::Unsound},
        {"by-reference VARIANT loop", refTo(VT_VARIANT, &s[2]), A::Unsound},
        {"type 0x7FFF", [](VARIANT& v) { v.vt = 0x7FFF; }, A::Unsound},
        {"VECTOR of I4", [](VARIANT& v) { v.vt = VT_VECTOR | VT_I4; }, A::Unsound},
        {"VARIANT by value", [](VARIANT& v) { v.vt = VT_VARIANT; }, A::Unsound},
        {"RECORD", [](VARIANT& v) { v.vt = VT_RECORD; }, A::Unsound},
        {"by-reference EMPTY", [](VARIANT& v) { v.vt = VT_BYREF | VT_EMPTY; v.byref = &one; }, A::Unsound},
    };
}

TEST_F(BadCalls, IndexArgumentsOfEveryVariantTypeAnswerAsDocumentedOnBothFaces) {
    const HRESULT outOfRange = static_cast<HRESULT>(0x800461AB);
    for (const IndexCase& c : indexCases()) {
        SCOPED_TRACE(c.what);
        Var index;
        c.make(index);
        // The vtable: Exists, Item, then Remove of a name that survives it (a second menu).
        VARIANT_BOOL exists = 7;
        // `exists` starts at 7, which is neither VARIANT_TRUE nor VARIANT_FALSE, so an answer that
        // was never written fails the comparisons below.
        const HRESULT existsHr = menus->get_Exists(&index, &exists);
        _cPopMenu* found = nullptr;
        const HRESULT itemHr = menus->get_Item(&index, &found);
        // The pointer is released here and afterwards only compared with null, never used.
        if (found) found->Release();
        switch (c.answer) {
            case IndexCase::Unsound:
                EXPECT_EQ(kTypeMismatch, existsHr);
                EXPECT_EQ(kTypeMismatch, itemHr);
                // Remove is tried only with unsound values. With a value that is found it would
                // delete the "File" menu on which the later cases depend.
                EXPECT_EQ(kTypeMismatch, menus->Remove(&index));
                break;
            case IndexCase::NotFound:
                EXPECT_EQ(S_OK, existsHr);
                EXPECT_EQ(VARIANT_FALSE, exists);
                EXPECT_EQ(S_OK, itemHr);
                EXPECT_EQ(nullptr, found);
                break;
            case IndexCase::Found:
                EXPECT_EQ(S_OK, existsHr);
                EXPECT_EQ(VARIANT_TRUE, exists);
                EXPECT_EQ(S_OK, itemHr);
                EXPECT_NE(nullptr, found);
                break;
            case IndexCase::OutOfRange:
                EXPECT_EQ(S_OK, existsHr);
                EXPECT_EQ(VARIANT_FALSE, exists);
                EXPECT_EQ(outOfRange, itemHr);
                break;
            case IndexCase::Refused:
                EXPECT_EQ(S_OK, existsHr);
                EXPECT_EQ(VARIANT_FALSE, exists);
                EXPECT_TRUE(FAILED(itemHr));
                break;
        }
        EXPECT_EQ(before, snapshot());
        // IDispatch: the same Item and Exists answers, also for the items of a menu.
        for (auto [object, id] : {std::pair<IDispatch*, DISPID>{menus, 0}, {menus, 0x68030000}, {items, 0}}) {
            Var arg;  // a bitwise copy of an unsound value: VariantCopy would read through it
            if (c.answer == IndexCase::Unsound) std::memcpy(&arg, &index, sizeof(VARIANT));
            else VariantCopy(&arg, &index);
            DISPPARAMS dp{&arg, nullptr, 1, 0};
            Var result;
            // Both flags are set together, as automation clients do when their syntax cannot tell
            // a property with an argument from a method.
            const HRESULT hr = invoke(object, id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, dp, &result);
            // The vtable returns the type mismatch directly, while here it comes wrapped: the
            // HRESULT says only that an exception was raised, and the code is read from lastScode.
            if (c.answer == IndexCase::Unsound) {
                EXPECT_EQ(DISP_E_EXCEPTION, hr) << std::hex << id;
                EXPECT_EQ(kTypeMismatch, lastScode) << std::hex << id;
                std::memset(&arg, 0, sizeof(VARIANT));  // not ours to clear
            } else if (c.answer == IndexCase::Found) {
                EXPECT_EQ(S_OK, hr) << std::hex << id;
            }
        }
        EXPECT_EQ(before, snapshot());
        if (c.answer == IndexCase::Unsound) std::memset(&index, 0, sizeof(VARIANT));  // nothing to clear
    }
}

TEST_F(BadCalls, CaptionsAndKeysOf64KCharactersAndWithNulsTravelWhole) {
    // 65536 is one more than 16 bits can count, so a length kept in a 16-bit field would come out
    // as 0.
    const std::wstring longText(65536, L'x');
    // The length is given because the constructor that takes only a pointer would stop at the NUL
    // and leave just "a".
    const std::wstring withNul(L"a\0b", 3);
    for (const std::wstring& text : {longText, withNul}) {
        BSTR in = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        ASSERT_EQ(S_OK, item->put_Caption(in));
        BSTR out = nullptr;
        ASSERT_EQ(S_OK, item->get_Caption(&out));
        EXPECT_EQ(text, wstr(out));
        SysFreeString(out);
        _cPopMenu* added = nullptr;
        ASSERT_EQ(S_OK, menus->Add(in, 0, VARIANT_FALSE, &added));
        added->Release();
        Var byKey;
        byKey.vt = VT_BSTR;
        // A separate allocation from `in`, so the lookup can succeed only by comparing characters,
        // not pointers.
        byKey.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        VARIANT_BOOL exists = 0;
        EXPECT_EQ(S_OK, menus->get_Exists(&byKey, &exists));
        EXPECT_EQ(VARIANT_TRUE, exists);
        Var prefix;
        // Gives "x" for the long text and "a" for the other. "a" is exactly what a key cut at its
        // NUL would have become, so finding it would show the cut.
        Var::str(prefix, text.substr(0, 1).c_str());
        EXPECT_EQ(S_OK, menus->get_Exists(&prefix, &exists));
        EXPECT_EQ(VARIANT_FALSE, exists) << "the key is the whole text, not up to its NUL";
        // Takes the added menu away again, so each round starts with "File" alone and the count
        // after the loop is 1. The snapshot is not compared in this test because the item's
        // caption has been changed.
        EXPECT_EQ(S_OK, menus->Remove(&byKey));
        SysFreeString(in);
    }
    LONG n = 0;
    EXPECT_EQ(S_OK, menus->get_Count(&n));
    EXPECT_EQ(1, n);
}

TEST_F(BadCalls, NegativeAndOutOfRangeNumbersFailWithTheirErrorAndChangeNothing) {
    const HRESULT outOfRange = static_cast<HRESULT>(0x800461AB);
    // 3 is the first position past the two items. The smallest LONG is written as a subtraction
    // because 2147483648 does not fit a LONG before the minus sign is applied.
    for (LONG bad : {-32768L, -1L, 0L, 3L, 32767L, 65537L, -2147483647L - 1}) {
        SCOPED_TRACE(bad);
        Var index;
        Var::i4(index, bad);
        _cPopMenuItem* it = nullptr;
        EXPECT_EQ(outOfRange, items->get_Item(&index, &it));
        EXPECT_EQ(nullptr, it);
        EXPECT_EQ(outOfRange, items->Remove(&index));
        BSTR constant = nullptr;
        // The narrowing turns some bad positions into good codes: 65537 becomes 1 and the smallest
        // LONG becomes 0, and both are then expected to succeed, as are 0 and 3. -32768 and -1
        // stay negative and 32767 is above 256, so these three expect the error.
        const short key = static_cast<short>(bad);  // the vtable takes a short
        const HRESULT hc = ctl->get_HotKeyConstant(key, &constant);
        EXPECT_EQ(key < 0 || key > 256 ? static_cast<HRESULT>(0x800A0009) : S_OK, hc);
        SysFreeString(constant);
    }
    EXPECT_EQ(before, snapshot());
}

}  // namespace

// ---- arrays of every element kind, and bounds at the ends of a Long, through the real server ----

namespace {

// A one-dimensional array of count elements of vt from lower, element i written by put(slot).
VARIANT arrayOf(VARTYPE vt, LONG lower, ULONG count, const std::function<void(void*)>& put) {
    // The caller owns the result and must VariantClear it, which destroys the array and frees BSTR
    // or VARIANT elements with it. If the array cannot be created, parray is null and no element
    // is written.
    VARIANT v;
    VariantInit(&v);
    SAFEARRAYBOUND b{count, lower};
    v.parray = SafeArrayCreate(vt, 1, &b);
    v.vt = VT_ARRAY | vt;
    void* data = nullptr;
    if (count && v.parray && SUCCEEDED(SafeArrayAccessData(v.parray, &data))) {
        // Steps by the array's own element size, so `put` receives the address of one raw slot and
        // must write exactly the type named by vt.
        for (ULONG i = 0; i < count; ++i) put(static_cast<char*>(data) + i * v.parray->cbElements);
        // An array that is still locked cannot be destroyed, so without this the caller's
        // VariantClear would fail.
        SafeArrayUnaccessData(v.parray);
    }
    return v;
}

}  // namespace

TEST_F(BadCalls, HotKeyConstantsTakesATableOfEveryElementKindElementByElement) {
    Var saved;
    ASSERT_EQ(S_OK, ctl->get_HotKeyConstants(&saved));
    struct Case {
        const char* name;
        VARTYPE vt;
        // Writes the value five in the form of its element type; for CY that is 50000, because of
        // the scale of 10000.
        std::function<void(void*)> five;
    };
    const Case cases[] = {
        {"I2", VT_I2, [](void* p) { *static_cast<SHORT*>(p) = 5; }},
        {"I4", VT_I4, [](void* p) { *static_cast<LONG*>(p) = 5; }},
        {"UI1", VT_UI1, [](void* p) { *static_cast<BYTE*>(p) = 5; }},
        {"R8", VT_R8, [](void* p) { *static_cast<double*>(p) = 5; }},
        {"CY", VT_CY, [](void* p) { static_cast<CY*>(p)->int64 = 50000; }},
        {"I8", VT_I8, [](void* p) { *static_cast<LONGLONG*>(p) = 5; }},
        // 16 bytes an element: once copied into the middle of a VARIANT (and past it on 32-bit).
        {"DECIMAL", VT_DECIMAL, [](void* p) { DECIMAL d{}; d.Lo64 = 5; *static_cast<DECIMAL*>(p) = d; }},
        {"BSTR", VT_BSTR, [](void* p) { *static_cast<BSTR*>(p) = SysAllocString(L"5"); }},
        {"VARIANT", VT_VARIANT, [](void* p) { static_cast<VARIANT*>(p)->vt = VT_I2; static_cast<VARIANT*>(p)->iVal = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 257 elements from 0 give one entry for each code from 0 to 256, the range that
        // get_HotKeyConstant accepts.
        VARIANT table = arrayOf(c.vt, 0, 257, c.five);
        ASSERT_TRUE(table.parray);
        EXPECT_EQ(S_OK, ctl->put_HotKeyConstants(table));
        // The table is destroyed before any name is read back, so the names must come from what
        // the control keeps itself and not from the caller's array.
        VariantClear(&table);
        // The first, an inner and the last entry. A wrong element stride could still read entry 0
        // correctly but would miss the later ones.
        for (short code : {0, 7, 256}) {
            BSTR name = nullptr;
            ASSERT_EQ(S_OK, ctl->get_HotKeyConstant(code, &name));
            // Whatever the element type was, the entry reads back as the text "5".
            EXPECT_EQ(L"5", wstr(name)) << "code " << code;
            SysFreeString(name);
        }
    }
    EXPECT_EQ(S_OK, ctl->put_HotKeyConstants(saved));
}

TEST_F(BadCalls, ArraysWhoseBoundsReachTheEndsOfALongAreWalkedByTheirCount) {
    struct Case {
        const char* name;
        LONG lower;
        ULONG count;
    };
    // Each case upsets a loop that runs from the lower to the upper bound in a LONG. The empty
    // array's upper bound is one below INT_MIN, which wraps to INT_MAX and looks like 2^32
    // elements. In the other two the upper bound is INT_MAX, so the index can never exceed it and
    // overflows instead.
    const Case cases[] = {
        {"empty at INT_MIN", static_cast<LONG>(0x80000000), 0},
        {"one at INT_MAX", 0x7FFFFFFF, 1},
        {"two from INT_MAX - 1", 0x7FFFFFFE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (VARTYPE vt : {VT_VARIANT, VT_BSTR}) {
            // An array is no key: Exists answers False, at once and without a walk of 2^32 indexes.
            VARIANT index = arrayOf(vt, c.lower, c.count, [vt](void* p) {
                if (vt == VT_BSTR) *static_cast<BSTR*>(p) = SysAllocString(L"File");
                else static_cast<VARIANT*>(p)->vt = VT_EMPTY;
            });
            VARIANT_BOOL exists = VARIANT_TRUE;
            // `exists` starts as True, so the False expected next must have been written by the
            // call.
            EXPECT_EQ(S_OK, menus->get_Exists(&index, &exists));
            EXPECT_EQ(VARIANT_FALSE, exists);
            VariantClear(&index);
        }
    }
    EXPECT_EQ(before, snapshot());
}

namespace {

// A sink that lives on the test's stack. Its reference counts are constants and Release never
// deletes, so its lifetime is the enclosing scope, and it has to be disconnected before that scope
// ends.
struct ChangeSink : IPropertyNotifySink {
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPropertyNotifySink)) return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnChanged(DISPID) override { return S_OK; }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }
};

}  // namespace

TEST_F(BadCalls, EnumeratorsSkipPastTheirEndWithoutWrappingToTheStart) {
    IConnectionPointContainer* cpc = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
    IConnectionPoint* notify = nullptr;
    ASSERT_EQ(S_OK, cpc->FindConnectionPoint(IID_IPropertyNotifySink, &notify));
    ChangeSink sink;
    DWORD cookies[2]{};
    ASSERT_EQ(S_OK, notify->Advise(&sink, &cookies[0]));
    // Advising the same sink twice makes two separate connections, so after Next(1) one is still
    // left and the Skip below starts from the middle of the list.
    ASSERT_EQ(S_OK, notify->Advise(&sink, &cookies[1]));

    // Next(1) then Skip(n): S_FALSE when n is past what is left, and the position stays at the end.
    for (ULONG n : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u}) {
        SCOPED_TRACE(n);
        IEnumConnectionPoints* points = nullptr;
        ASSERT_EQ(S_OK, cpc->EnumConnectionPoints(&points));
        IConnectionPoint* p = nullptr;
        ULONG got = 0;
        ASSERT_EQ(S_OK, points->Next(1, &p, &got));
        p->Release();
        EXPECT_EQ(S_FALSE, points->Skip(n));
        // Reset because the old pointer has already been released; if Next left it untouched, the
        // cleanup below would release it a second time.
        p = nullptr;
        EXPECT_EQ(S_FALSE, points->Next(1, &p, &got));
        EXPECT_EQ(0u, got);
        if (p) p->Release();
        points->Release();

        IEnumConnections* connections = nullptr;
        ASSERT_EQ(S_OK, notify->EnumConnections(&connections));
        CONNECTDATA d{};
        ASSERT_EQ(S_OK, connections->Next(1, &d, &got));
        // Next hands out pUnk with a reference of its own, which the caller gives back.
        d.pUnk->Release();
        EXPECT_EQ(S_FALSE, connections->Skip(n));
        d = CONNECTDATA{};
        EXPECT_EQ(S_FALSE, connections->Next(1, &d, &got));
        // `got` still held 1 from the first Next, so the 0 shows that it was written even though
        // nothing was fetched.
        EXPECT_EQ(0u, got);
        if (d.pUnk) d.pUnk->Release();
        connections->Release();
    }
    // Both connections are ended while `sink` is still alive; after the function returns, the
    // control would be calling into a dead stack object.
    for (DWORD c : cookies) EXPECT_EQ(S_OK, notify->Unadvise(c));
    notify->Release();
    cpc->Release();
}
