// The shipped face of the server against its documentation: docs/reference.md must carry every
// member of the type library in qorVelmora30.ocx with its exact parameters (read from the type
// library, written as VB-style signature lines in the reference's ```vb blocks), and nothing the
// library does not have; every member carries a help string for object browsers; and the
// VERSIONINFO resource carries the build's version.
#include "com/tests/server_fixture.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "velmora_version.h"

using namespace vm::test;

namespace {

// With n = -1 the text runs to its terminating zero; otherwise n counts wide characters and no
// terminator is needed. Null gives an empty string.
std::string utf8(const wchar_t* w, int n = -1) {
    if (!w) return {};
    // The first call only measures, the second fills. For "ab" with n = -1 the length is 3,
    // terminator included, and the pop below leaves 2. With n = 0 the call returns 0 and the
    // result stays empty.
    int len = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string s(len > 0 ? len : 0, '\0');
    if (len > 0) WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), len, nullptr, nullptr);
    if (n < 0 && !s.empty()) s.pop_back();  // the terminating zero
    return s;
}

// Takes the length from the BSTR itself, so a null or empty one gives "". The caller still owns b
// and frees it.
std::string bstr(BSTR b) { return b ? utf8(b, static_cast<int>(SysStringLen(b))) : std::string(); }

// The handle has meaning only to the type info it was read from, so ti must be that one. A
// reference that cannot be resolved becomes "?", which then shows up as a mismatch in the
// comparison instead of stopping the run.
std::string typeName(ITypeInfo* ti, HREFTYPE ref) {
    ITypeInfo* r = nullptr;
    if (FAILED(ti->GetRefTypeInfo(ref, &r))) return "?";
    BSTR name = nullptr;
    r->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    std::string n = bstr(name);
    SysFreeString(name);
    r->Release();
    // The interfaces are hidden behind their classes: _cPopMenu is what a host holds as cPopMenu.
    if (n.size() > 1 && n[0] == '_' && n[1] != '_') n.erase(0, 1);
    // Only a single leading underscore is dropped here; a name that starts with two is returned
    // whole.
    return n;
}

// A type as the reference writes it; pointers are dropped (by-reference is said by ByRef).
std::string vbType(ITypeInfo* ti, const TYPEDESC& t) {
    // Follows pointers and arrays down to the element type. An interface returned through
    // _cPopMenu** is a pointer to a pointer to a user-defined type, and comes out as cPopMenu.
    switch (t.vt) {
        case VT_PTR: return vbType(ti, *t.lptdesc);
        case VT_SAFEARRAY: return vbType(ti, *t.lptdesc) + "()";
        case VT_USERDEFINED: return typeName(ti, t.hreftype);
        case VT_BSTR: return "String";
        case VT_BOOL: return "Boolean";
        case VT_I2: return "Integer";
        case VT_I4: return "Long";
        case VT_R4: return "Single";
        case VT_R8: return "Double";
        case VT_VARIANT: return "Variant";
        case VT_DISPATCH: return "Object";
        case VT_UI4: return "ULong";
        case VT_UNKNOWN: return "IUnknown";
        // An unlisted type keeps its number, so VT_UI1 reads "vt17" and the line can still be
        // compared.
        default: return "vt" + std::to_string(t.vt);
    }
}

// Writes a constant or a default value as it stands in a signature line: strings in quotes,
// booleans as words, the rest through the system's conversion to text. Booleans are handled first
// because that conversion, without flags, would give -1 or 0.
std::string defaultText(const VARIANT& v) {
    if (v.vt == VT_BSTR) return "\"" + bstr(v.bstrVal) + "\"";
    if (v.vt == VT_BOOL) return v.boolVal ? "True" : "False";
    Var text;
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return "?";
    return bstr(text.bstrVal);
}

// The library's type infos; a dual interface by its vtable side, whose members are its own (its
// dispatch side lists IUnknown's and IDispatch's too, and drops the retval parameters).
std::vector<ITypeInfo*> typeInfos(ITypeLib* lib) {
    // Each entry carries a reference that the caller must release.
    std::vector<ITypeInfo*> out;
    for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
        ITypeInfo* ti = nullptr;
        if (FAILED(lib->GetTypeInfo(i, &ti))) continue;
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        // The flag is copied out first because the attributes are gone once ReleaseTypeAttr
        // returns.
        const bool dual = ta->typekind == TKIND_DISPATCH && (ta->wTypeFlags & TYPEFLAG_FDUAL);
        ti->ReleaseTypeAttr(ta);
        HREFTYPE vtable = 0;
        ITypeInfo* side = nullptr;
        // For a dual interface, index -1 asks for the handle of its vtable side. The handle
        // belongs to ti, so it is resolved before ti is released. If either call fails, the
        // dispatch side stays in the list.
        if (dual && SUCCEEDED(ti->GetRefTypeOfImplType(-1, &vtable)) && SUCCEEDED(ti->GetRefTypeInfo(vtable, &side))) {
            ti->Release();
            ti = side;
        }
        out.push_back(ti);
    }
    return out;
}

// Every member of every interface, dispinterface, enum and record as a signature line.
std::set<std::string> signatures(ITypeLib* lib) {
    std::set<std::string> out;
    for (ITypeInfo* ti : typeInfos(lib)) {
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        BSTR tn = nullptr;
        ti->GetDocumentation(MEMBERID_NIL, &tn, nullptr, nullptr, nullptr);
        std::string owner = bstr(tn);
        SysFreeString(tn);
        while (!owner.empty() && owner[0] == '_') owner.erase(0, 1);  // _Velmora30 and __Velmora30: Velmora30
        if (ta->typekind == TKIND_ENUM || ta->typekind == TKIND_RECORD) {
            // An enum constant has its value in lpvarValue. That pointer is valid for constants
            // only, so a record field must take the other branch, which reads its type.
            for (UINT v = 0; v < ta->cVars; ++v) {
                VARDESC* vd = nullptr;
                ti->GetVarDesc(v, &vd);
                BSTR vn = nullptr;
                ti->GetDocumentation(vd->memid, &vn, nullptr, nullptr, nullptr);
                if (ta->typekind == TKIND_ENUM)
                    out.insert("Const " + owner + "." + bstr(vn) + " = " + defaultText(*vd->lpvarValue));
                else
                    out.insert("Field " + owner + "." + bstr(vn) + " As " + vbType(ti, vd->elemdescVar.tdesc));
                SysFreeString(vn);
                ti->ReleaseVarDesc(vd);
            }
        }
        // Dual interfaces were swapped for their vtable side in typeInfos, so a type that is still
        // a dispinterface here is taken as an event interface.
        const bool events = ta->typekind == TKIND_DISPATCH;
        if (ta->typekind == TKIND_INTERFACE || events) {
            for (UINT f = 0; f < ta->cFuncs; ++f) {
                FUNCDESC* fd = nullptr;
                ti->GetFuncDesc(f, &fd);
                BSTR names[32] = {};
                UINT got = 0;
                // names[0] receives the member's own name and the parameters follow from names[1],
                // which is why parameter p is looked up at p + 1 below.
                ti->GetNames(fd->memid, names, 32, &got);
                std::string params, result;
                for (SHORT p = 0; p < fd->cParams; ++p) {
                    const ELEMDESC& e = fd->lprgelemdescParam[p];
                    const USHORT flags = e.paramdesc.wParamFlags;
                    const std::string type = vbType(ti, e.tdesc);
                    // The retval parameter is the function's result in VB, so it leaves the
                    // parameter list. A property get whose one parameter is a short* retval ends
                    // as "() As Integer".
                    if (flags & PARAMFLAG_FRETVAL) {
                        result = " As " + type;
                        continue;
                    }
                    // A property let or set names its value parameter nowhere: GetNames gives none.
                    std::string pn = static_cast<UINT>(p + 1) < got ? bstr(names[p + 1]) : "value";
                    // ByRef marks only parameters that are both in and out; a pointer that is in
                    // only is written like a value.
                    std::string one = ((flags & PARAMFLAG_FIN) && (flags & PARAMFLAG_FOUT) ? "ByRef " : "") + pn +
                                      " As " + type;
                    // The default goes in before the brackets are put round the parameter, giving
                    // for example "[index As Long = 0]". The pointer to it may be read only when
                    // the flag is set.
                    if ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex)
                        one += " = " + defaultText(e.paramdesc.pparamdescex->varDefaultValue);
                    if (flags & PARAMFLAG_FOPT) one = "[" + one + "]";
                    params += (params.empty() ? "" : ", ") + one;
                }
                // Chosen after the parameters, since only a retval found among them tells a
                // Function from a Sub.
                std::string kind;
                if (events) kind = "Event";
                else if (fd->invkind == INVOKE_PROPERTYGET) kind = "Property Get";
                else if (fd->invkind == INVOKE_PROPERTYPUT) kind = "Property Let";
                else if (fd->invkind == INVOKE_PROPERTYPUTREF) kind = "Property Set";
                else kind = result.empty() ? "Sub" : "Function";
                out.insert(kind + " " + owner + "." + bstr(names[0]) + "(" + params + ")" + result);
                // GetNames hands over ownership of the strings, and names[0] was still needed for
                // the line above.
                for (UINT k = 0; k < got; ++k) SysFreeString(names[k]);
                ti->ReleaseFuncDesc(fd);
            }
        }
        // The attributes go back to the type info that gave them, so before its own release.
        ti->ReleaseTypeAttr(ta);
        ti->Release();
    }
    return out;
}

// The lines of the reference's ```vb blocks.
std::set<std::string> documentedSignatures(const std::string& path) {
    // A file that cannot be opened yields an empty set, which the test reports on its own.
    std::set<std::string> out;
    std::ifstream in(path);
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        // A file saved with CRLF endings must still match, both at the fence and in the
        // signatures.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("```", 0) == 0) {
            // Any fence closes an open block; outside one, only an exact "```vb" opens it. A block
            // in another language therefore stays out, and its closing fence does not start a new
            // one.
            inBlock = !inBlock && line == "```vb";
            continue;
        }
        // Lines are kept as written, so indentation or trailing spaces make a signature differ.
        if (inBlock && !line.empty()) out.insert(line);
    }
    return out;
}

// Loads the type library out of the built server for each test and lets it go before COM is shut
// down.
class Reference : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        // REGKIND_NONE reads the library without registering it, so these tests leave the registry
        // alone.
        ASSERT_EQ(S_OK, LoadTypeLibEx(unixToWine(VM_OCX_PATH).c_str(), REGKIND_NONE, &lib));
    }
    void TearDown() override {
        // TearDown also runs when the load in SetUp failed, and lib is then still null.
        if (lib) lib->Release();
        CoUninitialize();
    }
    ITypeLib* lib = nullptr;
};

// Compares the two sets in both directions. A member whose parameters changed appears in both
// lists: its new line as missing, its old one as stale.
TEST_F(Reference, DocumentsEveryMemberOfTheTypeLibraryWithItsParametersAndNothingElse) {
    const std::set<std::string> want = signatures(lib);
    // A floor, so that a library that was hardly read cannot pass by having little to compare.
    ASSERT_GT(want.size(), 100u) << "the library's members were read";
    const std::set<std::string> have = documentedSignatures(utf8(unixToWine(VM_REFERENCE_PATH).c_str()));
    EXPECT_FALSE(have.empty()) << "no ```vb signature lines in " << VM_REFERENCE_PATH;
    std::string missing, stale;
    for (const auto& s : want)
        if (!have.count(s)) missing += "  " + s + "\n";
    for (const auto& s : have)
        if (!want.count(s)) stale += "  " + s + "\n";
    EXPECT_TRUE(missing.empty()) << "members of the type library missing from docs/reference.md:\n" << missing;
    EXPECT_TRUE(stale.empty()) << "lines in docs/reference.md that the type library does not have:\n" << stale;
}

// Object browsers show these; a member added without one fails here.
TEST_F(Reference, EveryInterfaceAndEventMemberCarriesAHelpString) {
    std::string bare;
    int members = 0;
    for (ITypeInfo* ti : typeInfos(lib)) {
        TYPEATTR* ta = nullptr;
        ti->GetTypeAttr(&ta);
        BSTR owner = nullptr, ownerDoc = nullptr;
        ti->GetDocumentation(MEMBERID_NIL, &owner, &ownerDoc, nullptr, nullptr);
        // The type itself needs a help string too, enums and records included, though their
        // constants and fields are not checked. SysStringLen gives 0 for null, so an absent string
        // and an empty one count alike.
        if (SysStringLen(ownerDoc) == 0) bare += "  " + bstr(owner) + "\n";
        for (UINT f = 0; f < ta->cFuncs; ++f) {
            FUNCDESC* fd = nullptr;
            ti->GetFuncDesc(f, &fd);
            if (fd->wFuncFlags & FUNCFLAG_FRESTRICTED) {  // IUnknown's and IDispatch's own
                ti->ReleaseFuncDesc(fd);
                continue;
            }
            BSTR name = nullptr, doc = nullptr;
            ti->GetDocumentation(fd->memid, &name, &doc, nullptr, nullptr);
            ++members;
            if (SysStringLen(doc) == 0) bare += "  " + bstr(owner) + "." + bstr(name) + "\n";
            SysFreeString(name);
            SysFreeString(doc);
            ti->ReleaseFuncDesc(fd);
        }
        SysFreeString(owner);
        SysFreeString(ownerDoc);
        ti->ReleaseTypeAttr(ta);
        ti->Release();
    }
    // Without this floor, a loop that visited no members would find nothing bare and pass.
    EXPECT_GT(members, 90);
    EXPECT_TRUE(bare.empty()) << "without a help string:\n" << bare;
}

// Reads one string from the version block, or "" when the name is not in this translation table.
// The value found points into the block; the returned string is a copy.
std::string versionString(const std::vector<char>& block, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT len = 0;
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &len) || !value) return {};
    return utf8(value);
}

TEST(VersionResource, TheServerCarriesTheBuildsVersionAndProductIdentity) {
    const std::wstring ocx = unixToWine(VM_OCX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(ocx.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "qorVelmora30.ocx has a VERSIONINFO resource";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(ocx.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // The root path gives the fixed, binary part of the resource. The pointer leads into block,
    // which must stay alive and unchanged while fixed is used.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    // Two 16-bit numbers share each DWORD: version 3.2 would be 3 << 16 | 2, or 0x00030002. The
    // patch number sits in the high half of the second DWORD, whose low half must be 0.
    EXPECT_EQ(static_cast<DWORD>(VM_VERSION_MAJOR << 16 | VM_VERSION_MINOR), fixed->dwFileVersionMS);
    EXPECT_EQ(static_cast<DWORD>(VM_VERSION_PATCH << 16), fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(static_cast<DWORD>(VFT_DLL), fixed->dwFileType);
    // The text strings are stored apart from the binary numbers above, so each is checked against
    // the build's version separately.
    EXPECT_EQ(VM_VERSION_TEXT, versionString(block, L"FileVersion"));
    EXPECT_EQ(VM_VERSION_TEXT, versionString(block, L"ProductVersion"));
    EXPECT_EQ("Velmora30", versionString(block, L"ProductName"));
    EXPECT_EQ("qorVelmora30.ocx", versionString(block, L"OriginalFilename"));
    EXPECT_NE(std::string::npos, versionString(block, L"LegalCopyright").find("MIT"));
    EXPECT_FALSE(versionString(block, L"FileDescription").empty());
}

}  // namespace
