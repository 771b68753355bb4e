// The type-library-driven IDispatch of the COM kit, exercised on the real type library with a
// recording member handler instead of the control: coercion, by-reference write-back, defaults,
// named put arguments and error reporting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "com/com_errors.h"
#include "com/connection_points.h"
#include "com/module.h"
#include "com/qorBrackenly30.h"
#include "com/type_dispatch.h"
#include "com/tests/variant_values.h"

using namespace vm::com;

namespace {

// Keeps its own copies of the arguments, so a test can read them after invoke has returned. If a
// call is refused before it gets here, nothing is updated and the values of the previous call are
// still in place.
class Recorder : public DispatchHandler {
public:
    std::function<void(Invocation&)> body;
    // A value that none of the tested members has as its id, so a test that sets it before a call
    // can tell that no member ran.
    DISPID lastId = -999;
    INVOKEKIND lastKind = INVOKE_FUNC;
    std::vector<VARIANT> seen;  // copies of the coerced arguments
    ~Recorder() override { clear(); }
    // Each copy owns its string or reference, so VariantClear has to run before the vector forgets
    // it.
    void clear() {
        for (auto& v : seen) VariantClear(&v);
        seen.clear();
    }
    void invokeMember(Invocation& call) override {
        clear();
        lastId = call.id;
        lastKind = call.kind;
        for (auto& a : call.args) {
            VARIANT c;
            // VariantCopy clears its destination first, so the destination has to be a valid
            // VARIANT and not stack garbage.
            VariantInit(&c);
            VariantCopy(&c, &a);
            seen.push_back(c);
        }
        // Runs after the copies are taken, so seen shows the arguments as they arrived even when
        // body changes them or throws.
        if (body) body(call);
    }
};

// Owner of the arguments of one call. The entries of rg are plain bitwise copies of those in v, so
// only v is cleared; clearing both would free each string twice. The object must outlive the call,
// because dp points into its vectors.
struct Args {
    std::vector<VARIANT> v;  // in call order; reversed into DISPPARAMS
    std::vector<VARIANT> rg;
    std::vector<DISPID> named;
    DISPPARAMS dp{};
    ~Args() {
        for (auto& x : v) VariantClear(&x);
    }
    DISPPARAMS* build() {
        // DISPPARAMS holds its arguments last first. With v = {key, style}, rgvarg[0] is the style
        // and rgvarg[1] the key, which is also how an argument error index counts.
        rg.assign(v.rbegin(), v.rend());
        dp.rgvarg = rg.empty() ? nullptr : rg.data();
        dp.cArgs = static_cast<UINT>(rg.size());
        // Named ids are not reversed: named[0] belongs to rgvarg[0], the last entry of v. A
        // property put therefore lists its new value last.
        dp.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
        dp.cNamedArgs = static_cast<UINT>(named.size());
        return &dp;
    }
};

using vm::test::vI4;
using vm::test::vStr;

VARIANT vR8(double x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = x;
    return v;
}
// Makes the kind of reference a script passes for a variable. VariantClear does not follow a
// by-reference VARIANT, so the target stays with the test, which must keep it alive during the
// call and clear it if it holds a string.
VARIANT vRefVar(VARIANT* target) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = target;
    return v;
}
// The COM convention for a positional argument the caller left out: an error VARIANT with this
// code, which keeps the later arguments in their places.
VARIANT vMissing() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

class DispatchKit : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_EQ(S_OK, moduleTypeInfo(IID__cPopMenus, &menusTi));
        ASSERT_EQ(S_OK, moduleTypeInfo(IID__cPopMenuItems, &itemsTi));
        ASSERT_EQ(S_OK, moduleTypeInfo(IID__Velmora30, &ctlTi));
        menus = std::make_unique<TypeDispatch>(menusTi, IID__cPopMenus);
        items = std::make_unique<TypeDispatch>(itemsTi, IID__cPopMenuItems);
        ctl = std::make_unique<TypeDispatch>(ctlTi, IID__Velmora30);
    }
    void TearDown() override {
        // The dispatchers go before the type infos they were built on, and all of them before COM
        // is shut down.
        menus.reset();
        items.reset();
        ctl.reset();
        menusTi->Release();
        itemsTi->Release();
        ctlTi->Release();
        CoUninitialize();
    }
    // Makes the call and resets what it reports into. The memset drops the old string pointers
    // without freeing them, so a test that received an exception calls clearExcep() before the
    // next inv().
    HRESULT inv(TypeDispatch& d, DISPID id, WORD flags, Args& a, VARIANT* result = nullptr) {
        VariantInit(&res);
        memset(&excep, 0, sizeof(excep));
        // An impossible index, so a test that expects argErr 0 knows the call really wrote it.
        argErr = 12345;
        HRESULT hr = d.invoke(rec, id, flags, a.build(), result ? result : &res, &excep, &argErr);
        return hr;
    }
    void clearExcep() {
        // SysFreeString accepts null, so fields the call left unset need no check.
        SysFreeString(excep.bstrSource);
        SysFreeString(excep.bstrDescription);
        SysFreeString(excep.bstrHelpFile);
        memset(&excep, 0, sizeof(excep));
    }
    ITypeInfo* menusTi = nullptr;
    ITypeInfo* itemsTi = nullptr;
    ITypeInfo* ctlTi = nullptr;
    std::unique_ptr<TypeDispatch> menus, items, ctl;
    Recorder rec;
    VARIANT res;
    EXCEPINFO excep{};
    UINT argErr = 0;
};

}  // namespace

TEST_F(DispatchKit, NamesResolveCaseInsensitivelyToTheDeclaredIds) {
    struct Case {
        TypeDispatch* d;
        const wchar_t* name;
        DISPID id;
    } cases[] = {{menus.get(), L"add", 0x60030004}, {menus.get(), L"COUNT", 0x68030001},
                 {menus.get(), L"Item", 0},         {items.get(), L"Remove", 0x60030005},
                 {ctl.get(), L"popupmenu", 0x60030033}, {ctl.get(), L"ToolTipFont", 0x68030018}};
    for (auto& c : cases) {
        LPOLESTR n = const_cast<LPOLESTR>(c.name);
        // One of the expected ids is 0, so starting from -1 keeps an id that was never written
        // from passing.
        DISPID id = -1;
        EXPECT_EQ(S_OK, c.d->getIDsOfNames(&n, 1, &id)) << c.name;
        EXPECT_EQ(c.id, id) << c.name;
    }
    LPOLESTR n = const_cast<LPOLESTR>(L"NoSuchMember");
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, menus->getIDsOfNames(&n, 1, &id));
}

TEST_F(DispatchKit, OmittedOptionalArgumentsTakeTheDeclaredDefaults) {
    // No arguments at all, yet the member must see all three of its parameters, each in its
    // declared type.
    Args a;
    ASSERT_EQ(S_OK, inv(*menus, 0x60030004, DISPATCH_METHOD, a));
    ASSERT_EQ(3u, rec.seen.size());
    EXPECT_EQ(VT_BSTR, rec.seen[0].vt);
    // SysStringLen gives 0 for a null BSTR as well, so either form of an empty string passes.
    EXPECT_EQ(0u, SysStringLen(rec.seen[0].bstrVal));
    EXPECT_EQ(VT_I2, rec.seen[1].vt);
    EXPECT_EQ(0, rec.seen[1].iVal);
    EXPECT_EQ(VT_BOOL, rec.seen[2].vt);
    EXPECT_EQ(VARIANT_FALSE, rec.seen[2].boolVal);
}

TEST_F(DispatchKit, ScriptStyleArgumentsAreCoercedToTheDeclaredTypes) {
    // A variable by reference for the key, a text literal for the Integer, a Double for the Boolean.
    VARIANT keyVar = vStr(L"File");
    Args a;
    // The text "3" becomes the Integer 3, and 1.0, being nonzero, becomes VARIANT_TRUE, which is
    // -1 and not 1.
    a.v = {vRefVar(&keyVar), vStr(L"3"), vR8(1.0)};
    ASSERT_EQ(S_OK, inv(*menus, 0x60030004, DISPATCH_METHOD, a));
    ASSERT_EQ(3u, rec.seen.size());
    EXPECT_EQ(VT_BSTR, rec.seen[0].vt);
    EXPECT_STREQ(L"File", rec.seen[0].bstrVal);
    EXPECT_EQ(VT_I2, rec.seen[1].vt);
    EXPECT_EQ(3, rec.seen[1].iVal);
    EXPECT_EQ(VARIANT_TRUE, rec.seen[2].boolVal);
    // The caller's by-value key variable is untouched.
    EXPECT_STREQ(L"File", keyVar.bstrVal);
    // Args cleared only the reference, so the string is still the test's to free.
    VariantClear(&keyVar);
}

TEST_F(DispatchKit, FractionsRoundHalfToEvenOnTheWayToAnInteger) {
    struct Case {
        double in;
        // Rounding halves away from zero would give 3 for 2.5 and -3 for -2.5; going to the even
        // neighbour gives 2 and -2, while 3.5 goes up to 4.
        short out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.4, 0}};
    for (auto& c : cases) {
        Args a;
        a.v = {vStr(L"k"), vR8(c.in)};
        ASSERT_EQ(S_OK, inv(*menus, 0x60030004, DISPATCH_METHOD, a)) << c.in;
        EXPECT_EQ(c.out, rec.seen[1].iVal) << c.in;
    }
}

// The target is a 16-bit Integer with a top value of 32767. "abc" is no number and gives a type
// mismatch; 70000 and the text "40000" are numbers but too large, so both overflow. The scode is
// 0x800A0000 plus the error number: 13 gives 0x800A000D, 6 gives 0x800A0006.
TEST_F(DispatchKit, UnconvertibleArgumentsRaiseTypeMismatchOrOverflowInExcepinfo) {
    struct Case {
        VARIANT arg;
        HRESULT scode;
        const wchar_t* text;
    } cases[] = {{vStr(L"abc"), (HRESULT)0x800A000D, L"Type mismatch"},
                 {vI4(70000), (HRESULT)0x800A0006, L"Overflow"},
                 {vStr(L"40000"), (HRESULT)0x800A0006, L"Overflow"}};
    for (auto& c : cases) {
        Args a;
        // The string in c.arg now belongs to a, whose destructor frees it, so the table is not
        // cleared separately.
        a.v = {vStr(L"k"), c.arg};
        rec.lastId = -999;
        EXPECT_EQ(DISP_E_EXCEPTION, inv(*menus, 0x60030004, DISPATCH_METHOD, a));
        EXPECT_EQ(c.scode, excep.scode);
        EXPECT_STREQ(c.text, excep.bstrDescription);
        EXPECT_EQ(0u, argErr) << "rgvarg index of the Style argument";
        EXPECT_EQ(-999, rec.lastId) << "the member must not run";
        clearExcep();
    }
    // Null is not Empty: an omitted or Empty argument has a default form, but Null given for the
    // String key is an error of its own.
    VARIANT nul;
    VariantInit(&nul);
    nul.vt = VT_NULL;
    Args a;
    a.v = {nul};
    EXPECT_EQ(DISP_E_EXCEPTION, inv(*menus, 0x60030004, DISPATCH_METHOD, a));
    EXPECT_EQ((HRESULT)0x800A005E, excep.scode);  // 94 Invalid use of Null
    clearExcep();
}

TEST_F(DispatchKit, ByReferenceArgumentsAreWrittenBackInTheCallersType) {
    // cPopMenuItems.Add: the member adjusts IconDisabled (argument 5) and IconHover (6).
    rec.body = [](Invocation& c) {
        c.setArgI2(5, 7);
        c.setArgI2(6, 8);
    };
    // Two kinds of reference are covered. A reference to a VARIANT lets the callee change the
    // variable's type, so disabledVar goes from Empty to an Integer 7; a reference to a short has
    // a fixed type, so only the number in hover changes.
    VARIANT styleVar = vI4(0), disabledVar, hoverShort;
    VariantInit(&disabledVar);  // Empty variable, as a fresh script variable
    short hover = -1;
    VariantInit(&hoverShort);
    hoverShort.vt = VT_BYREF | VT_I2;
    hoverShort.piVal = &hover;
    Args a;
    a.v = {vRefVar(&styleVar), vStr(L"Open"), vMissing(), vMissing(), vI4(7), vRefVar(&disabledVar), hoverShort};
    ASSERT_EQ(S_OK, inv(*items, 0x60030003, DISPATCH_METHOD, a));
    // Seven arguments were passed; the other eight are filled in before the member runs.
    ASSERT_EQ(15u, rec.seen.size());
    EXPECT_EQ(VT_BOOL, rec.seen[3].vt);
    EXPECT_EQ(VARIANT_TRUE, rec.seen[3].boolVal) << "Enabled defaults to True";
    EXPECT_EQ(0, rec.seen[5].iVal) << "an Empty variable arrives as 0";
    EXPECT_EQ(VT_I2, disabledVar.vt);
    EXPECT_EQ(7, disabledVar.iVal);
    EXPECT_EQ(8, hover);
    EXPECT_EQ(VT_ERROR, rec.seen[11].vt) << "ItemData has no default: Missing";
    EXPECT_EQ(VT_BSTR, rec.seen[9].vt) << "an omitted String is empty";
    EXPECT_EQ(0u, SysStringLen(rec.seen[9].bstrVal));
}

TEST_F(DispatchKit, AByReferenceVariableTheMemberLeavesAloneKeepsItsValueAndType) {
    // Only IconHover (argument 6) changes; the Double in the Icon variable stays a Double.
    rec.body = [](Invocation& c) { c.setArgI2(6, 4); };
    // Writing every reference back would turn the Double 4.0 into the declared type although its
    // value is the same, so only an argument the member changed may be stored. The Long -1 does
    // change, and becomes an Integer 4.
    VARIANT iconVar = vR8(4.0), hoverVar = vI4(-1);
    Args a;
    a.v = {vI4(0), vStr(L"Open"), vMissing(), vMissing(), vRefVar(&iconVar), vMissing(), vRefVar(&hoverVar)};
    ASSERT_EQ(S_OK, inv(*items, 0x60030003, DISPATCH_METHOD, a));
    EXPECT_EQ(VT_R8, iconVar.vt);
    EXPECT_EQ(4.0, iconVar.dblVal);
    EXPECT_EQ(VT_I2, hoverVar.vt) << "a changed value arrives in the declared type";
    EXPECT_EQ(4, hoverVar.iVal);
}

// As a signed Long, 0x80000018 is -2147483624; the bits must pass unchanged into the unsigned
// value. A Double is judged by its size instead: 4294967295 just fits in 32 bits, 5e9 does not.
TEST_F(DispatchKit, ColoursAcceptTheNegativeLongsOfScriptHosts) {
    // ToolTipBackColor is an OLE_COLOR (unsigned): &H80000018 arrives from a script as a Long.
    struct Case {
        VARIANT given;
        bool ok;
        ULONG want;
    } cases[] = {
        {vI4(static_cast<long>(0x80000018u)), true, 0x80000018u},
        {vI4(0xFF00), true, 0xFF00u},
        {vR8(4294967295.0), true, 0xFFFFFFFFu},
        {vR8(5e9), false, 0},
    };
    for (auto& c : cases) {
        Args a;
        a.v = {c.given};
        // Marks the single argument as the value being assigned, as COM expects of a property put.
        a.named = {DISPID_PROPERTYPUT};
        HRESULT hr = inv(*ctl, 0x6803001D, DISPATCH_PROPERTYPUT, a);
        if (c.ok) {
            ASSERT_EQ(S_OK, hr);
            ASSERT_EQ(1u, rec.seen.size());
            EXPECT_EQ(VT_UI4, rec.seen[0].vt);
            EXPECT_EQ(c.want, rec.seen[0].ulVal);
        } else {
            EXPECT_EQ(DISP_E_EXCEPTION, hr);
            EXPECT_EQ(static_cast<HRESULT>(0x800A0006), excep.scode) << "6 Overflow";
            clearExcep();
        }
    }
}

TEST_F(DispatchKit, MissingRequiredArgumentAndWrongCountsAreRejected) {
    Args none;
    EXPECT_EQ(DISP_E_PARAMNOTOPTIONAL, inv(*items, 0x60030003, DISPATCH_METHOD, none));
    Args many;
    many.v = {vI4(1), vI4(2)};
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, inv(*menus, 0x60030005, DISPATCH_METHOD, many));  // Clear()
    Args a;
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, inv(*menus, 0x12345, DISPATCH_METHOD, a));
    // The id exists but has no put form, and the answer is the same as for an unknown id.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, inv(*menus, 0x68030001, DISPATCH_PROPERTYPUT, a));  // Count is read-only
}

TEST_F(DispatchKit, DefaultMemberAnswersAMethodOrGetCall) {
    rec.body = [](Invocation& c) { c.returnDispatch(nullptr); };
    Args a;
    a.v = {vStr(L"M2")};
    // A script host cannot tell menus("M2") as a call from a property read, so it sends both
    // flags. The handler must get the one kind the member was declared with.
    ASSERT_EQ(S_OK, inv(*menus, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, a));
    EXPECT_EQ(0, rec.lastId);
    EXPECT_EQ(INVOKE_PROPERTYGET, rec.lastKind);
    ASSERT_EQ(1u, rec.seen.size());
    EXPECT_EQ(VT_BSTR, rec.seen[0].vt) << "a Variant argument arrives as given";
    // The returned object is null, but the result still has the object type; there is nothing to
    // release.
    EXPECT_EQ(VT_DISPATCH, res.vt);
}

TEST_F(DispatchKit, PropertyPutTakesTheValueFromTheNamedArgumentAndIndexesInOrder) {
    Args a;
    // Reversed, "Key A" lands in rgvarg[0] as the named value and 65 in rgvarg[1] as the index.
    // The member sees them in declared order, index first and value last.
    a.v = {vI4(65), vStr(L"Key A")};
    a.named = {DISPID_PROPERTYPUT};
    ASSERT_EQ(S_OK, inv(*ctl, 0x68030024, DISPATCH_PROPERTYPUT, a));
    EXPECT_EQ(INVOKE_PROPERTYPUT, rec.lastKind);
    ASSERT_EQ(2u, rec.seen.size());
    EXPECT_EQ(VT_I2, rec.seen[0].vt);
    EXPECT_EQ(65, rec.seen[0].iVal);
    EXPECT_STREQ(L"Key A", rec.seen[1].bstrVal);
    // A plain assignment without named arguments, as a lenient caller sends it.
    Args b;
    b.v = {vI4(30000)};
    ASSERT_EQ(S_OK, inv(*ctl, 0x6803001A, DISPATCH_PROPERTYPUT, b));
    EXPECT_EQ(30000, rec.seen.at(0).lVal);
}

// Small numbers are added to 0x800A0000, so 457 (0x1C9) gives 0x800A01C9, while a number that is
// already a failure HRESULT, such as 0x800461AB, passes through unchanged.
TEST_F(DispatchKit, MemberFaultsBecomeHresultsWithSourceAndDescription) {
    struct Case {
        std::int32_t number;
        HRESULT hr;
    } cases[] = {{457, (HRESULT)0x800A01C9}, {364, (HRESULT)0x800A016C}, {13, (HRESULT)0x800A000D},
                 {(std::int32_t)0x800461AB, (HRESULT)0x800461AB}, {11, (HRESULT)0x800A000B},
                 {0, (HRESULT)0x800A0000}};  // an error numbered 0 still fails the call
    for (auto& c : cases) {
        // The same throwing body serves both routes below, invoke and the direct call, so they are
        // compared on one fault.
        rec.body = [&](Invocation&) { throw Fault{c.number, u"qorVelmora30.cMenus", u"Some text."}; };
        Args a;
        EXPECT_EQ(DISP_E_EXCEPTION, inv(*menus, 0x60030005, DISPATCH_METHOD, a));
        EXPECT_EQ(c.hr, excep.scode);
        EXPECT_STREQ(L"qorVelmora30.cMenus", excep.bstrSource);
        EXPECT_STREQ(L"Some text.", excep.bstrDescription);
        clearExcep();
        // The vtable path: the HRESULT itself plus IErrorInfo.
        Invocation call;
        call.id = 0x60030005;
        EXPECT_EQ(c.hr, menus->call(rec, call));
        IErrorInfo* ei = nullptr;
        // GetErrorInfo hands over the thread's error object and clears it, so each round reads the
        // one its own call has set.
        ASSERT_EQ(S_OK, GetErrorInfo(0, &ei));
        BSTR src = nullptr, desc = nullptr;
        ei->GetSource(&src);
        ei->GetDescription(&desc);
        EXPECT_STREQ(L"qorVelmora30.cMenus", src);
        EXPECT_STREQ(L"Some text.", desc);
        SysFreeString(src);
        SysFreeString(desc);
        ei->Release();
    }
}

TEST(ErrorNumbers, MapBothWays) {
    struct Case {
        std::int32_t number;
        HRESULT hr;
    } cases[] = {{364, (HRESULT)0x800A016C}, {9, (HRESULT)0x800A0009}, {(std::int32_t)0x80040419, (HRESULT)0x80040419},
                 {0, (HRESULT)0x800A0000}};
    for (auto& c : cases) {
        EXPECT_EQ(c.hr, hresultFromNumber(c.number));
        // A number of 0 taken over as it stands would be S_OK, and the caller would miss the
        // error.
        EXPECT_TRUE(FAILED(hresultFromNumber(c.number))) << c.number << " reported as success";
        EXPECT_EQ(c.number, numberFromHresult(c.hr));
    }
}

// ---- the enumerators of connection points and of connections ----

// An object with connection points (its count is all it keeps) and a property-change sink.
struct Owner : IConnectionPointContainer {
    // Lives on the test's stack, so Release only counts and never deletes. The count starts at 1
    // for the test itself, and being back at 1 at the end shows that each reference taken was
    // given back.
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IConnectionPointContainer)) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
};
// Counts like Owner and answers for the one interface the connection points are created with.
struct Sink : IPropertyNotifySink {
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPropertyNotifySink)) return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP OnChanged(DISPID) override { return S_OK; }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }
};

// Skip then Next from a position: what Skip answers, and which of the three items Next fetches
// afterwards (-1: none).
struct SkipCase {
    const char* name;
    ULONG nextFirst;  // items taken before the Skip
    ULONG skip;
    HRESULT skipHr;
    int thenFetched;
};
// With three items, taking one and skipping one leaves the position at 2, so item 2 is fetched. In
// 32 bits 1 + 0xFFFFFFFF and 2 + 0xFFFFFFFE both come to 0, which would start the list again; a
// Skip that runs past the end must instead answer S_FALSE and leave nothing to fetch.
const SkipCase kSkipCases[] = {
    {"within the list", 1, 1, S_OK, 2},
    {"to the end exactly", 0, 3, S_OK, -1},
    {"one past the end", 0, 4, S_FALSE, -1},
    {"ULONG_MAX after one", 1, 0xFFFFFFFFu, S_FALSE, -1},  // once wrapped a 32-bit position to 0
    {"ULONG_MAX from the start", 0, 0xFFFFFFFFu, S_FALSE, -1},
    {"ULONG_MAX - 1 after two", 2, 0xFFFFFFFEu, S_FALSE, -1},
    {"nothing at the end", 3, 0, S_OK, -1},
};

// Runs every case on enumerators of one kind; index(item) says which of the three an item is.
template <class Enum, class Item, class Index>
void checkSkips(Enum* e, Index index) {
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.name);
        // One enumerator serves all cases, so each starts by going back to the first item.
        ASSERT_EQ(S_OK, e->Reset());
        Item items[3]{};
        ULONG got = 99;
        if (c.nextFirst) {
            ASSERT_EQ(S_OK, e->Next(c.nextFirst, items, &got));
            // Next gives the caller a reference on each item, and the counts checked at the end of
            // the test depend on these releases.
            for (ULONG i = 0; i < got; ++i) items[i].release();
        }
        EXPECT_EQ(c.skipHr, e->Skip(c.skip));
        Item next{};
        // Set to a wrong count so that Next has to write 0 itself when nothing is left.
        got = 99;
        EXPECT_EQ(c.thenFetched < 0 ? S_FALSE : S_OK, e->Next(1, &next, &got));
        EXPECT_EQ(c.thenFetched < 0 ? 0u : 1u, got);
        if (got == 1) {
            EXPECT_EQ(c.thenFetched, index(next));
            next.release();
        }
    }
}

struct PointItem {
    IConnectionPoint* p = nullptr;
    void release() { p->Release(); }
};
struct ConnectionItem {
    CONNECTDATA d{};
    void release() { d.pUnk->Release(); }
};
// The views cast an array of wrappers to an array of raw items. With any extra byte in a wrapper,
// the second and third items would be written in the wrong place.
static_assert(sizeof(PointItem) == sizeof(IConnectionPoint*) && sizeof(ConnectionItem) == sizeof(CONNECTDATA));

// The Enum's Next takes the raw item type; these adapt it to the wrappers above.
struct PointEnumView {
    // Borrowed: the view takes no reference, and the test releases the enumerator after the
    // checks.
    IEnumConnectionPoints* e;
    HRESULT Reset() { return e->Reset(); }
    HRESULT Skip(ULONG n) { return e->Skip(n); }
    HRESULT Next(ULONG n, PointItem* out, ULONG* got) { return e->Next(n, reinterpret_cast<IConnectionPoint**>(out), got); }
};
struct ConnectionEnumView {
    IEnumConnections* e;
    HRESULT Reset() { return e->Reset(); }
    HRESULT Skip(ULONG n) { return e->Skip(n); }
    HRESULT Next(ULONG n, ConnectionItem* out, ULONG* got) { return e->Next(n, reinterpret_cast<CONNECTDATA*>(out), got); }
};

TEST(Enumerators, SkipNeverWrapsThePositionOfEitherKind) {
    Owner owner;
    ConnectionPoint a(IID_IPropertyNotifySink, &owner, &owner), b(IID_IPropertyNotifySink, &owner, &owner),
        c(IID_IPropertyNotifySink, &owner, &owner);
    std::vector<IConnectionPoint*> points{&a, &b, &c};
    IEnumConnectionPoints* pe = nullptr;
    ASSERT_EQ(S_OK, createConnectionPointEnum(points, &pe));
    PointEnumView pv{pe};
    checkSkips<PointEnumView, PointItem>(&pv, [&](const PointItem& i) {
        // An item is known by its address in points; one that is not there gives 3, which no case
        // expects.
        return static_cast<int>(std::find(points.begin(), points.end(), i.p) - points.begin());
    });
    pe->Release();

    Sink sinks[3];
    DWORD cookies[3]{};
    // The cookie Advise returns is what identifies a connection in the second round, so the order
    // of the calls fixes the expected indexes.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(S_OK, a.Advise(&sinks[i], &cookies[i]));
    IEnumConnections* ce = nullptr;
    ASSERT_EQ(S_OK, a.EnumConnections(&ce));
    ConnectionEnumView cv{ce};
    checkSkips<ConnectionEnumView, ConnectionItem>(&cv, [&](const ConnectionItem& i) {
        return static_cast<int>(std::find(cookies, cookies + 3, i.d.dwCookie) - cookies);
    });
    ce->Release();
    // Drops the references the connection point holds on the sinks, which must happen before the
    // sinks go out of scope. With both enumerators already released, any count other than 1 means
    // a reference was lost or released twice.
    a.unadviseAll();
    for (const Sink& s : sinks) EXPECT_EQ(1, s.refs);
    // The three connection points still exist here, so a count of 1 also shows that they hold no
    // counted reference on their owner.
    EXPECT_EQ(1, owner.refs);
}
