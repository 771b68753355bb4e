// The compiled type library read back through ITypeLib / ITypeInfo: members with their DISPIDs,
// kinds, argument types, optional arguments and defaults, the events, enums, record layouts,
// class flags and help strings, as hosts compiled against the library see them.
#include <gtest/gtest.h>

// The project's headers first: their constants share names with Windows macros.
#include "model/item_properties.h"

#include <windows.h>
#include <oleauto.h>

#include <map>
#include <set>
#include <string>

#include "com/qorBrackenly30.h"

namespace {

// The name the library's reader gives each kind of item property.
const char* libraryType(vm::itemkind::String) { return "BSTR"; }
// The returned spelling must match what typeName gives for the same type, since the item table
// test compares text: "bool" is its name for VT_BOOL.
const char* libraryType(vm::itemkind::Boolean) { return "bool"; }
// OLE_COLOR is an alias in the library, so typeName meets it as VT_USERDEFINED and returns the
// alias's own name, not the integer type under it.
const char* libraryType(vm::itemkind::Colour) { return "OLE_COLOR"; }
const char* libraryType(vm::itemkind::Long) { return "long"; }

// The file under test: the built server when there is one, else this executable's own TYPELIB.
std::wstring libraryPath() {
#ifdef VM_OCX_PATH
    // Wine maps drive Z: to the Unix root, so /build/x.ocx becomes Z:\build\x.ocx. The characters
    // are widened one byte at a time, which holds for ASCII paths.
    std::wstring w = L"Z:";
    for (char c : std::string(VM_OCX_PATH)) w += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return w;
#else
    wchar_t buf[MAX_PATH * 2] = {};
    // A null module handle names the running executable. LoadTypeLibEx accepts an .exe path and
    // takes the type library from its resources.
    GetModuleFileNameW(nullptr, buf, MAX_PATH * 2);
    return buf;
#endif
}

// Null gives an empty string, which matters because a null BSTR is a valid empty string and names
// may be left unset.
std::string utf8(const wchar_t* w) {
    if (!w) return {};
    // With length -1 the count includes the terminating null: "long" gives n = 5, so the string is
    // sized to 4 and the second call writes its null onto the string's own terminator. A failed
    // count of 0 leaves the string empty.
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// Spells a type by recursion, one level of the TYPEDESC at a time. A VT_PTR to a VT_PTR to the
// user-defined _cPopMenu comes back as "_cPopMenu", then "_cPopMenu*", then "_cPopMenu**". The
// expected tables below are written in exactly these spellings, so changing one here means
// changing them there.
std::string typeName(ITypeInfo* ti, const TYPEDESC& td) {
    switch (td.vt) {
        case VT_PTR: return typeName(ti, *td.lptdesc) + "*";
        case VT_SAFEARRAY: return "SAFEARRAY(" + typeName(ti, *td.lptdesc) + ")";
        case VT_USERDEFINED: {
            ITypeInfo* ref = nullptr;
            // An hreftype has meaning only within the type info it was read from, so ti must be
            // the one that supplied the TYPEDESC.
            if (FAILED(ti->GetRefTypeInfo(td.hreftype, &ref))) return "?";
            BSTR name = nullptr;
            // MEMBERID_NIL asks for the name of the type itself, not of one of its members.
            ref->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
            std::string s = utf8(name);
            SysFreeString(name);
            ref->Release();
            return s;
        }
        case VT_BSTR: return "BSTR";
        case VT_I2: return "short";
        case VT_I4: return "long";
        case VT_UI4: return "ulong";
        case VT_R4: return "float";
        case VT_BOOL: return "bool";
        case VT_VARIANT: return "VARIANT";
        case VT_HRESULT: return "HRESULT";
        case VT_VOID: return "void";
        case VT_DISPATCH: return "IDispatch*";
        // A type without a case still gets a distinct text, such as "vt7" for VT_DATE, so it shows
        // up as a readable mismatch in a failed comparison.
        default: return "vt" + std::to_string(td.vt);
    }
}

// Text of a parameter default. Strings are quoted so that an empty default is visible as "" after
// the equals sign.
std::string valueText(const VARIANT& v) {
    VARIANT s;
    VariantInit(&s);
    if (v.vt == VT_BSTR) return "\"" + utf8(v.bstrVal) + "\"";
    // Without VARIANT_ALPHABOOL a Boolean converts to its number, so True reads "-1" and False
    // "0"; the expected tables use Enabled=-1 and Checked=0 for that reason. The source is only
    // read, and the cast merely satisfies the signature.
    if (FAILED(VariantChangeType(&s, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return "?";
    std::string out = utf8(s.bstrVal);
    VariantClear(&s);
    return out;
}

// "get Exists([in,out] VARIANT* Index) -> bool": kind, name, parameters with flags and defaults,
// and the [retval] type.
std::string describe(ITypeInfo* ti, FUNCDESC* fd) {
    // GetNames fills the member's name first and then the parameter names, so parameter p is at
    // names[p + 1]. The array holds the member and up to 31 parameters.
    BSTR names[32] = {};
    UINT got = 0;
    ti->GetNames(fd->memid, names, 32, &got);
    std::string kind = fd->invkind == INVOKE_PROPERTYGET      ? "get "
                       : fd->invkind == INVOKE_PROPERTYPUT    ? "let "
                       : fd->invkind == INVOKE_PROPERTYPUTREF ? "set "
                                                              : "";
    std::string s = kind + utf8(names[0]) + "(";
    std::string ret;
    bool first = true;
    for (SHORT p = 0; p < fd->cParams; ++p) {
        const ELEMDESC& ed = fd->lprgelemdescParam[p];
        USHORT f = ed.paramdesc.wParamFlags;
        // The [retval] parameter is moved behind the arrow and left out of the list. Skipping it
        // before the separator logic keeps stray commas away: a getter with no other parameter
        // reads "get Count() -> long*".
        if (f & PARAMFLAG_FRETVAL) {
            ret = typeName(ti, ed.tdesc);
            continue;
        }
        if (!first) s += ", ";
        first = false;
        std::string flags;
        // Flags are joined in a fixed order, so in, out and optional together give "in,out,opt". A
        // parameter with none of them gives "[] ", a form that the event test also has to strip.
        if (f & PARAMFLAG_FIN) flags += "in";
        if (f & PARAMFLAG_FOUT) flags += flags.empty() ? "out" : ",out";
        if (f & PARAMFLAG_FOPT) flags += ",opt";
        s += "[" + flags + "] " + typeName(ti, ed.tdesc);
        // Property puts name their value parameter nothing in some tools: skip names past the list.
        if (static_cast<UINT>(p + 1) < got) s += " " + utf8(names[p + 1]);
        // pparamdescex is meaningful only when the default flag is set, so the flag is tested
        // first. An optional parameter without a default is printed with no "=" part.
        if ((f & PARAMFLAG_FHASDEFAULT) && ed.paramdesc.pparamdescex)
            s += "=" + valueText(ed.paramdesc.pparamdescex->varDefaultValue);
    }
    s += ")";
    if (!ret.empty()) s += " -> " + ret;
    // HRESULT and void are the ordinary return types here and add nothing; another return type is
    // appended after a colon, so it cannot pass unnoticed.
    if (fd->elemdescFunc.tdesc.vt != VT_HRESULT && fd->elemdescFunc.tdesc.vt != VT_VOID)
        s += " : " + typeName(ti, fd->elemdescFunc.tdesc);
    // The caller owns the BSTRs that GetNames returned, and got says how many slots were filled.
    for (UINT i = 0; i < got; ++i) SysFreeString(names[i]);
    return s;
}

// Holds one library for the whole suite: it is loaded before the first test, read by each of them
// and released after the last. The tests only read it, so they do not depend on each other's
// order.
class TypeLib : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        // REGKIND_NONE loads the library without writing to the registry, so the test reads this
        // very file and leaves the machine's registration as it was.
        ASSERT_EQ(S_OK, LoadTypeLibEx(libraryPath().c_str(), REGKIND_NONE, &lib));
    }
    static void TearDownTestSuite() {
        // The library is a COM object, so its reference has to go before CoUninitialize.
        if (lib) lib->Release();
        lib = nullptr;
        CoUninitialize();
    }
    // Returns a reference that the caller must release. On failure it records a test failure that
    // does not stop the test and normally hands back null, so callers check the pointer before
    // use.
    ITypeInfo* info(REFGUID g) {
        ITypeInfo* ti = nullptr;
        EXPECT_EQ(S_OK, lib->GetTypeInfoOfGuid(g, &ti));
        return ti;
    }
    // memid -> descriptions of every function with that id (get and let share one).
    // A dual interface is read in its vtable form, where [retval] parameters and argument names
    // are as declared.
    std::map<MEMBERID, std::set<std::string>> members(REFGUID g) {
        // The inner set makes the comparison independent of the order in which the library stores
        // a property's get and let.
        std::map<MEMBERID, std::set<std::string>> out;
        ITypeInfo* ti = info(g);
        if (!ti) return out;
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        if (ta->typekind == TKIND_DISPATCH && (ta->wTypeFlags & TYPEFLAG_FDUAL)) {
            HREFTYPE h;
            ITypeInfo* vt = nullptr;
            // Index -1 is the documented way to ask a dual dispinterface for its vtable
            // counterpart.
            EXPECT_EQ(S_OK, ti->GetRefTypeOfImplType(-1, &h));
            EXPECT_EQ(S_OK, ti->GetRefTypeInfo(h, &vt));
            // A TYPEATTR belongs to the type info that supplied it, so both are released before ti
            // is pointed at the vtable form, and the attributes are then fetched again. Otherwise
            // cFuncs below would describe the wrong form.
            ti->ReleaseTypeAttr(ta);
            ti->Release();
            ti = vt;
            ti->GetTypeAttr(&ta);
            EXPECT_EQ(TKIND_INTERFACE, ta->typekind);
        }
        for (UINT i = 0; i < ta->cFuncs; ++i) {
            FUNCDESC* fd = nullptr;
            ti->GetFuncDesc(i, &fd);
            // The description must be built before ReleaseFuncDesc, because the parameter array
            // and the defaults live inside the FUNCDESC. The same id seen again adds to the
            // existing set.
            out[fd->memid].insert(describe(ti, fd));
            ti->ReleaseFuncDesc(fd);
        }
        ti->ReleaseTypeAttr(ta);
        ti->Release();
        return out;
    }
    static ITypeLib* lib;
};
ITypeLib* TypeLib::lib = nullptr;

using Table = std::map<MEMBERID, std::set<std::string>>;

TEST_F(TypeLib, LibraryNameAndVersion) {
    TLIBATTR* la = nullptr;
    ASSERT_EQ(S_OK, lib->GetLibAttr(&la));
    EXPECT_TRUE(IsEqualGUID(la->guid, LIBID_qorBrackenly30));
    EXPECT_EQ(1, la->wMajorVerNum);
    EXPECT_EQ(0, la->wMinorVerNum);
    // The expected system kind follows the bitness of this test program, so the library it loads
    // has to be built for the same bitness.
    EXPECT_EQ(sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32, la->syskind);
    lib->ReleaseTLibAttr(la);
    BSTR name = nullptr;
    // Index -1 asks for the documentation of the library itself, not of one of its types.
    lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ("qorBrackenly30", utf8(name));
    SysFreeString(name);
}

// Each entry lists everything that shares one DISPID, so a read-only property has a single text
// and a writable one has two. Getter types carry an extra "*" because the vtable form returns
// values through a [retval] pointer: a bool property reads "bool*" and a font "IFontDisp**".
TEST_F(TypeLib, ControlInterfaceMembers) {
    Table want = {
        {0x6803002A, {"get AutoSelectTheme() -> bool*", "let AutoSelectTheme([in] bool value)"}},
        {0x68030029, {"get DefaultMenuItemFont() -> IFontDisp**", "set DefaultMenuItemFont([in] IFontDisp* value)"}},
        {0x68030028, {"get DefaultMenuItemForeColor() -> OLE_COLOR*", "let DefaultMenuItemForeColor([in] OLE_COLOR value)"}},
        {0x68030027, {"get DisabledMenuItemForeColor() -> OLE_COLOR*", "let DisabledMenuItemForeColor([in] OLE_COLOR value)"}},
        {0x68030026, {"get Enabled() -> bool*", "let Enabled([in] bool value)"}},
        {0x68030025, {"get hWnd() -> long*"}},
        {0x68030024, {"get HotKeyConstant([in] short iKey) -> BSTR*", "let HotKeyConstant([in] short iKey, [in] BSTR value)"}},
        {0x68030023, {"get HotKeyConstants() -> VARIANT*", "let HotKeyConstants([in] VARIANT value)"}},
        {0x68030022, {"get HighlightInfrequents() -> bool*", "let HighlightInfrequents([in] bool value)"}},
        {0x68030021, {"get MenuItemSpacing() -> short*", "let MenuItemSpacing([in] short value)"}},
        {0x68030020, {"get MenuShadows() -> bool*", "let MenuShadows([in] bool value)"}},
        {0x6803001F, {"get RightToLeft() -> bool*", "let RightToLeft([in] bool value)"}},
        {0x6803001E, {"get Theme() -> MbThemes*", "let Theme([in] MbThemes value)"}},
        {0x6803001D, {"get ToolTipBackColor() -> OLE_COLOR*", "let ToolTipBackColor([in] OLE_COLOR value)"}},
        {0x6803001C, {"get ToolTipForeColor() -> OLE_COLOR*", "let ToolTipForeColor([in] OLE_COLOR value)"}},
        {0x6803001B, {"get ToolTipBorderColor() -> OLE_COLOR*", "let ToolTipBorderColor([in] OLE_COLOR value)"}},
        {0x6803001A, {"get ToolTipPreTime() -> long*", "let ToolTipPreTime([in] long value)"}},
        {0x68030019, {"get ToolTipPostTime() -> long*", "let ToolTipPostTime([in] long value)"}},
        {0x68030018, {"get ToolTipFont() -> IFontDisp**", "set ToolTipFont([in] IFontDisp* value)"}},
        {0x68030017, {"get VisualStyle() -> MbVisualStyleConstants*", "let VisualStyle([in] MbVisualStyleConstants value)"}},
        {0x68030016, {"get Menus() -> _cPopMenus**"}},
        {0x6003002B, {"About()"}},
        {0x60030033, {"PopUpMenu([in] BSTR lMenuKey, [in] float X, [in] float Y)"}},
        {0x60030039, {"HideMenus()"}},
        {0x60030056, {"SetImageList([in,out] VARIANT* ImageListControl)"}},
        {0x6003005D, {"ClearAll()"}},
    };
    Table got = members(IID__Velmora30);
    // Looking up a missing id inserts an empty set, which then fails the comparison and prints the
    // id in hex.
    for (auto& [id, descs] : want) EXPECT_EQ(descs, got[id]) << std::hex << id;
    // Catches members that the table does not list. After the loop got holds every wanted id, so
    // the sizes match only when nothing else is there. If the library lacked one of the 26 and had
    // one unlisted, got would grow from 26 to 27 and the extra would still show.
    EXPECT_EQ(want.size(), got.size());
}

// Whole tables are compared here, so missing, extra and altered members all fail at once. Id 0 is
// DISPID_VALUE, which makes Item the default member that a late-bound client reaches without
// naming it. In the long Add, parameters marked opt without "=" are optional but carry no default
// in the library.
TEST_F(TypeLib, CollectionInterfaceMembers) {
    struct Case {
        const IID* iid;
        Table want;
    } cases[] = {
        {&IID__cPopMenus,
         {{0x60030004, {"Add([in,opt] BSTR Key=\"\", [in,opt] short Style=0, [in,opt] bool DisplayInfrequents=0) -> _cPopMenu**"}},
          {0x60030005, {"Clear()"}},
          {0x68030001, {"get Count() -> long*"}},
          {0x68030000, {"get Exists([in,out] VARIANT* Index) -> bool*"}},
          {0, {"get Item([in,out] VARIANT* Index) -> _cPopMenu**"}},
          {0x60030006, {"Remove([in,out] VARIANT* Index)"}}}},
        {&IID__cPopMenu, {{0x68030000, {"get MenuItems() -> _cPopMenuItems**"}}}},
        {&IID__cPopMenuItems,
         {{0x60030003,
           {"Add([in,out] PopMenuItemStyleConstants* Style, [in,out,opt] BSTR* Caption, [in,out,opt] bool* Checked=0, "
            "[in,out,opt] bool* Enabled=-1, [in,out,opt] short* Icon=-1, [in,out,opt] short* IconDisabled=-1, "
            "[in,out,opt] short* IconHover=-1, [in,out,opt] bool* Infrequent=0, [in,out,opt] BSTR* SubMenuName, "
            "[in,out,opt] BSTR* Key, [in,out,opt] short* Indent=0, [in,out,opt] VARIANT* ItemData, "
            "[in,out,opt] BSTR* Tag, [in,out,opt] BSTR* ToolTipText, [in,out,opt] BSTR* HotKey) -> _cPopMenuItem**"}},
          {0x60030004, {"Clear()"}},
          {0x68030000, {"get Count() -> long*"}},
          {0, {"get Item([in,out] VARIANT* Index) -> _cPopMenuItem**"}},
          {0x60030005, {"Remove([in,out] VARIANT* Index)"}}}},
    };
    for (auto& c : cases) {
        Table got = members(*c.iid);
        EXPECT_EQ(c.want, got);
    }
}

// The one list of item properties that the store, the collection object and the dispatch are
// built from: the library has each of them with its id and type, and nothing else.
TEST_F(TypeLib, ItemInterfaceHasThePropertiesOfTheItemTable) {
    Table want;
    // Builds the same texts that describe produces, so a property of type long gives "get Name()
    // -> long*" and, when writable, "let Name([in] long value)" under the same id.
    auto add = [&](MEMBERID id, const std::string& name, const std::string& type, bool let) {
        want[id].insert("get " + name + "() -> " + type + "*");
        if (let) want[id].insert("let " + name + "([in] " + type + " value)");
    };
// The item list is expanded with these two macros, each row becoming one call of add. Kind{}
// selects the libraryType overload at compile time, so a row with a new kind does not compile
// until an overload exists for it. The parameters not used here are still needed to match the
// shape of the rows.
#define VM_READ_ONLY(Name, Routine, Field, Type, Kind, Dispid) add(Dispid, #Name, libraryType(vm::Kind{}), false);
#define VM_READ_WRITE(Name, Routine, Field, Type, ArgType, Store, Kind, Dispid) \
    add(Dispid, #Name, libraryType(vm::Kind{}), true);
    // The writable macro comes first and the read-only one second; swapping them would break the
    // expansion, as the two take different numbers of arguments.
    VM_ITEM_PROPERTIES(VM_READ_WRITE, VM_READ_ONLY)
#undef VM_READ_WRITE
#undef VM_READ_ONLY
    EXPECT_EQ(want, members(IID__cPopMenuItem));
}

TEST_F(TypeLib, EventInterfaceHasTheNineEvents) {
    const std::string mouse = "short Button, short Shift, float X, float Y";
    Table want = {
        {1, {"MenuMouseMove([in] short MenuIndex, [in] BSTR MenuID, [in] short Button, [in] short Shift, [in] float X, [in] float Y)"}},
        {2, {"MenuOnDrop([in] short MenuIndex, [in] BSTR MenuID)"}},
        {3, {"MenuOnClose([in] short MenuIndex, [in] BSTR MenuID)"}},
        {4, {"MenuOnInfrequentOpen([in] short MenuIndex, [in] BSTR MenuID)"}},
        {5, {"MenuOnInfrequentClose([in] short MenuIndex, [in] BSTR MenuID)"}},
        {6, {"MenuItemClick([in] short MenuIndex, [in] BSTR MenuID, [in] short MenuItemIndex, [in] BSTR MenuItemID)"}},
    };
    // The three mouse events differ only in id and name, so they share one parameter text. The
    // first pair spells out the element type that the other two are converted to.
    for (auto [id, name] : {std::pair{7, "MenuItemMouseDown"}, {8, "MenuItemMouseMove"}, {9, "MenuItemMouseUp"}})
        want[id] = {std::string(name) +
                    "([in] short MenuIndex, [in] BSTR MenuID, [in] short MenuItemIndex, [in] BSTR MenuItemID, "
                    "[in] short Button, [in] short Shift, [in] float X, [in] float Y)"};
    Table got = members(DIID___Velmora30);
    // Wine may or may not flag dispinterface parameters [in]; compare without the flag.
    auto strip = [](Table t) {
        // Works on a copy of the table. Elements of a std::set cannot be edited in place, so the
        // shortened texts go into a new set that replaces the old one.
        for (auto& [id, set] : t) {
            std::set<std::string> out;
            for (std::string s : set) {
                // Removes "[in] " (5 characters) and then the flagless "[] " (3 characters), so
                // "[in] short Button" and "[] short Button" both become "short Button". Types,
                // names and their order are still compared.
                for (size_t p; (p = s.find("[in] ")) != std::string::npos;) s.erase(p, 5);
                for (size_t p; (p = s.find("[] ")) != std::string::npos;) s.erase(p, 3);
                out.insert(s);
            }
            set = out;
        }
        return t;
    };
    EXPECT_EQ(strip(want), strip(got));
}

TEST_F(TypeLib, EnumsCarryTheirValues) {
    struct Case {
        const char* type;
        std::map<std::string, long> values;
    } cases[] = {{"PopMenuStyleConstants", {{"tsPrimaryMenu", 0}, {"tsSecondaryMenu", 1}}},
                 {"PopMenuItemStyleConstants", {{"tsMenuCaption", 0}, {"tsMenuSeperator", 1}, {"tsSubMenu", 2}}},
                 {"MbVisualStyleConstants", {{"tsMS2003", 0}, {"tsMSNet", 1}, {"tsMSIE", 2}}},
                 {"MbThemes", {{"XPBlue", 0}, {"XPSilver", 1}, {"XPOlive", 2}}}};
    for (auto& c : cases) {
        // FindName takes a writable buffer, hence a wide copy of the name. Copying character by
        // character is enough because the names are ASCII.
        std::wstring wname(c.type, c.type + strlen(c.type));
        ITypeInfo* ti = nullptr;
        MEMBERID mid;
        // In and out: the most matches wanted on entry, the number found on return. The call can
        // succeed without a match, so the count is checked before ti is used.
        USHORT found = 1;
        ASSERT_EQ(S_OK, lib->FindName(wname.data(), 0, &ti, &mid, &found)) << c.type;
        ASSERT_EQ(1, found);
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        EXPECT_EQ(TKIND_ENUM, ta->typekind) << c.type;
        std::map<std::string, long> got;
        for (UINT i = 0; i < ta->cVars; ++i) {
            VARDESC* vd = nullptr;
            ti->GetVarDesc(i, &vd);
            BSTR n = nullptr;
            UINT cn = 0;
            ti->GetNames(vd->memid, &n, 1, &cn);
            // An enum member is a constant, so its value is in lpvarValue; enum constants are
            // stored as 32-bit integers, which is why lVal is read.
            got[utf8(n)] = vd->lpvarValue->lVal;
            SysFreeString(n);
            ti->ReleaseVarDesc(vd);
        }
        // Comparing maps ignores the order of declaration but catches a missing, extra, renamed or
        // renumbered constant.
        EXPECT_EQ(c.values, got) << c.type;
        ti->ReleaseTypeAttr(ta);
        ti->Release();
    }
}

// Code that passes these records by address relies on size, alignment and each offset, so all
// three are checked for the bitness of the test program. On 64-bit, tMenuInfo's last field starts
// at 26 and takes 2 bytes, ending at 28, which rounds up to 32 at 8-byte alignment; on 32-bit it
// ends at 20 and needs no padding.
TEST_F(TypeLib, RecordsHaveTheirFieldsAtNaturalOffsets) {
    const bool w64 = sizeof(void*) == 8;
    struct Case {
        const char* name;
        ULONG size;
        std::vector<std::pair<std::string, ULONG>> fields;  // name, offset
    };
    // 32-bit: the published layout; 64-bit: the same fields with 8-byte strings and arrays and a
    // 24-byte Variant, naturally aligned.
    Case menu{"tMenuInfo", w64 ? 32u : 20u,
              {{"cMDisplayInfrequents", 0}, {"cMDisplayInfrequentState", 2}, {"cMHwnd", 4}, {"cMKey", 8},
               {"cMMenuItems", w64 ? 16u : 12u}, {"cMMenuItemsCount", w64 ? 24u : 16u}, {"cMStyle", w64 ? 26u : 18u}}};
    // Entry i belongs to itemFields[i], so the three lists must stay in step. cMIInfrequent at 36
    // ends at 38, and cMIItemData starts at 40 after padding; its 16-byte Variant puts cMIKey at
    // 56.
    std::vector<ULONG> off32 = {0, 4, 6, 8, 10, 12, 14, 16, 20, 24, 28, 30, 32, 34, 36, 40, 56, 60, 64, 68, 72, 76, 80};
    // The same walk with wider fields: cMIHoverForeColor at 24 ends at 28, so the string cMIHotKey
    // moves up to 32. cMIItemData at 56 takes 24 bytes, which puts cMIKey at 80.
    std::vector<ULONG> off64 = {0, 8, 10, 12, 14, 16, 18, 20, 24, 32, 40, 42, 44, 46, 48, 56, 80, 88, 96, 104, 112, 120, 124};
    const char* itemFields[] = {"cMICaption", "cMIChecked", "cMIEnabled", "cMIFontBold", "cMIFontItalic",
                                "cMIFontStrikeThrough", "cMIFontUnderline", "cMIForeColor", "cMIHoverForeColor",
                                "cMIHotKey", "cMIIconIndex", "cMIIconDisabledIndex", "cMIIconHoverIndex", "cMIIndent",
                                "cMIInfrequent", "cMIItemData", "cMIKey", "cMIStyle", "cMISubMenuName", "cMITag",
                                "cMIToolTipText", "cMIVisible", "cMIWidth"};
    // 32-bit: 84 bytes at 4-byte alignment (the build mends widl's 88); 64-bit: 128 at 8.
    Case item{"tMenuItemInfo", w64 ? 128u : 84u, {}};
    // 23 is the length of all three lists; a field added to the record has to be added to each of
    // them and counted here.
    for (size_t i = 0; i < 23; ++i) item.fields.push_back({itemFields[i], (w64 ? off64 : off32)[i]});
    for (const Case* c : {&menu, &item}) {
        std::wstring wname(c->name, c->name + strlen(c->name));
        ITypeInfo* ti = nullptr;
        MEMBERID mid;
        USHORT found = 1;
        ASSERT_EQ(S_OK, lib->FindName(wname.data(), 0, &ti, &mid, &found));
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        EXPECT_EQ(TKIND_RECORD, ta->typekind);
        EXPECT_EQ(c->size, ta->cbSizeInstance) << c->name;
        EXPECT_EQ(w64 ? 8 : 4, ta->cbAlignment) << c->name;
        std::vector<std::pair<std::string, ULONG>> got;
        for (UINT i = 0; i < ta->cVars; ++i) {
            VARDESC* vd = nullptr;
            ti->GetVarDesc(i, &vd);
            BSTR n = nullptr;
            UINT cn = 0;
            ti->GetNames(vd->memid, &n, 1, &cn);
            // oInst is the field's byte offset within the record. A vector keeps the order, so
            // fields that changed places fail too.
            got.push_back({utf8(n), vd->oInst});
            SysFreeString(n);
            ti->ReleaseVarDesc(vd);
        }
        EXPECT_EQ(c->fields, got) << c->name;
        ti->ReleaseTypeAttr(ta);
        ti->Release();
    }
}

// For each class, checks the flags and then walks its implemented interfaces, looking for the
// default incoming one and the default event source. Only the control is creatable by clients and
// raises events; the other classes are handed out by the object model.
TEST_F(TypeLib, ClassesAndTheirFlags) {
    struct Case {
        const GUID* clsid;
        bool creatable, control;
        const IID* defaultIface;
    } cases[] = {{&CLSID_Velmora30, true, true, &IID__Velmora30},
                 {&CLSID_cPopMenus, false, false, &IID__cPopMenus},
                 {&CLSID_cPopMenu, false, false, &IID__cPopMenu},
                 {&CLSID_cPopMenuItems, false, false, &IID__cPopMenuItems},
                 {&CLSID_cPopMenuItem, false, false, &IID__cPopMenuItem},
                 {&CLSID_cMenuTypes, false, false, &IID__cMenuTypes}};
    for (auto& c : cases) {
        ITypeInfo* ti = info(*c.clsid);
        ASSERT_TRUE(ti);
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        EXPECT_EQ(TKIND_COCLASS, ta->typekind);
        EXPECT_EQ(c.creatable, (ta->wTypeFlags & TYPEFLAG_FCANCREATE) != 0);
        EXPECT_EQ(c.control, (ta->wTypeFlags & TYPEFLAG_FCONTROL) != 0);
        bool sawDefault = false, sawSource = false;
        for (UINT i = 0; i < ta->cImplTypes; ++i) {
            INT flags = 0;
            ti->GetImplTypeFlags(i, &flags);
            HREFTYPE h;
            ti->GetRefTypeOfImplType(i, &h);
            ITypeInfo* ref = nullptr;
            ti->GetRefTypeInfo(h, &ref);
            TYPEATTR* ra = nullptr;
            ref->GetTypeAttr(&ra);
            // The default flag can appear twice on one class, once for the interface it implements
            // and once for the events it raises. The source flag tells them apart, so both are
            // tested together.
            if ((flags & IMPLTYPEFLAG_FDEFAULT) && !(flags & IMPLTYPEFLAG_FSOURCE)) {
                sawDefault = true;
                EXPECT_TRUE(IsEqualGUID(ra->guid, *c.defaultIface));
                EXPECT_TRUE(ra->wTypeFlags & TYPEFLAG_FDUAL);
            }
            if ((flags & IMPLTYPEFLAG_FDEFAULT) && (flags & IMPLTYPEFLAG_FSOURCE)) {
                sawSource = true;
                EXPECT_TRUE(IsEqualGUID(ra->guid, DIID___Velmora30));
            }
            // The attributes go back to the type info that supplied them before that type info is
            // released.
            ref->ReleaseTypeAttr(ra);
            ref->Release();
        }
        EXPECT_TRUE(sawDefault);
        // An event source is required on the control and must be absent on the other classes; one
        // comparison covers both.
        EXPECT_EQ(c.control, sawSource);
        ti->ReleaseTypeAttr(ta);
        ti->Release();
    }
}

TEST_F(TypeLib, ItemHelpStrings) {
    struct Case {
        MEMBERID id;
        const char* text;
    } cases[] = {{0x6803000B,
                  "Gets/sets the foreground colour of the item when the control's CustomDraw mode is True.  Set to -1 to "
                  "use the default."},
                 {0x68030005, "Gets/sets the 0-based index of the icon to use in the ImageList for this item."}};
    ITypeInfo* ti = info(IID__cPopMenuItem);
    ASSERT_TRUE(ti);
    for (auto& c : cases) {
        BSTR doc = nullptr;
        // Looks the help string up by DISPID, and the null arguments skip the name, help context
        // and help file. Here the dispatch form is enough, since no parameters or return types are
        // read.
        EXPECT_EQ(S_OK, ti->GetDocumentation(c.id, nullptr, &doc, nullptr, nullptr));
        EXPECT_EQ(c.text, utf8(doc));
        SysFreeString(doc);
    }
    ti->Release();
}

}  // namespace
