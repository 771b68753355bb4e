// The COM-level fuzzer: the registered server driven as an untrusted stored form or a careless host
// drives it. Each input is a byte string read as a small program by one of four modes:
//   stream    a control with random properties saved through IPersistStreamInit, the bytes mutated,
//             loaded into a fresh control, which is then used, shown and saved again;
//   bag       IPersistPropertyBag::Load from a bag that answers each name with a random value, a
//             wrong type, an error or the saved value;
//   invoke    random IDispatch::Invoke calls on every object the control hands out (members from
//             their type information and DISPIDs that do not exist, random flags, argument counts
//             and argument types), menus shown among them; the enumerators walked against a model;
//   lifetime  orders of creation and release: release while a menu is up, calls on objects whose
//             control is gone, worker STA threads, calls marshalled from another thread, host
//             image lists that edit the menus while they are drawn, process exit with a control alive.
// The parent process never loads the server. It runs a worker process over a run of inputs; a worker
// that dies, stops answering or reports a fault names its input, which is then rerun alone in a
// fresh child to confirm it and kept (findings folder). A failed call is expected when it is an
// automation error; a crash, a hang, an escaped non-automation failure (E_UNEXPECTED), a broken
// enumerator position or a runaway of memory are findings.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "com/qorBrackenly30.h"
#include "com/tests/child_process.h"
#include "com/tests/named_type_info.h"
#include "com/tests/variant_values.h"

namespace {

// ---------------------------------------------------------------- options

struct Options {
    std::string mode = "all";
    unsigned seconds = 60;
    std::uint64_t seed = 1;
    std::string corpus;    // kept inputs, replayed first (corpus/<mode>/*)
    std::string findings;  // where new findings go (<findings>/<mode>/)
    std::string xml;       // a gtest-style result file for the test command's summary
    std::set<std::string> skip;  // orders left out (see kKnownOrders)
    DWORD hangMs = 20000;
    // internal: a worker over inputs [from, from + count) of seed, or over the files in list
    bool worker = false;
    std::uint64_t from = 0, count = 0;
    std::string list;
    std::string one;  // run this one input file here and report
};

// Orders that reach faults still being mended elsewhere; --skip leaves them out of a run.
const char* const kKnownOrders[] = {"worker-thread", "exit-alive", "host-edits"};

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) if (!part.empty()) out.push_back(part);
    return out;
}

const std::vector<std::string> kModes = {"stream", "bag", "invoke", "lifetime"};

// ---------------------------------------------------------------- reporting (worker side)

void say(const std::string& line) {
    std::string l = line + "\n";
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), l.data(), static_cast<DWORD>(l.size()), &n, nullptr);
}

// The step a one-input run is at, named in its report when it dies there.
// Steps of the worker's own thread are S lines, those of threads it starts T lines: a finding is
// named by the order of the main thread it happened in.
bool gTrace = false;
DWORD gMainThread = 0;
void step(const std::string& what) {
    if (gTrace) say((GetCurrentThreadId() == gMainThread ? "S " : "T ") + what);
}

// While the process ends: the loader swallows a fault in a module's exit-time destructors, so any
// access violation or heap corruption seen then, handled or not, is the finding.
LONG WINAPI onExitFault(EXCEPTION_POINTERS* e) {
    const DWORD code = e && e->ExceptionRecord ? e->ExceptionRecord->ExceptionCode : 0;
    if (code == EXCEPTION_ACCESS_VIOLATION || code == 0xC0000374 /* heap corruption */ ||
        code == EXCEPTION_ILLEGAL_INSTRUCTION || code == EXCEPTION_STACK_OVERFLOW) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "X %08lx at exit", code);
        say(buf);
        TerminateProcess(GetCurrentProcess(), 0xC0DF);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* e) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "X %08lx", e && e->ExceptionRecord ? e->ExceptionRecord->ExceptionCode : 0ul);
    say(buf);
    TerminateProcess(GetCurrentProcess(), 0xC0DE);
    return EXCEPTION_EXECUTE_HANDLER;
}

// ---------------------------------------------------------------- inputs

std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string generate(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t s = seed * 0x100000001B3ull ^ index;
    std::size_t n = 8 + splitmix(s) % 400;
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(splitmix(s));
    return out;
}

std::uint64_t fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// An input read as a program: each read takes the next bytes, zeros once it is used up.
class Reader {
public:
    explicit Reader(const std::string& b) : b_(b) {}
    std::uint8_t u8() { return pos_ < b_.size() ? static_cast<std::uint8_t>(b_[pos_++]) : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    std::uint32_t u32() { return u16() | (static_cast<std::uint32_t>(u16()) << 16); }
    unsigned below(unsigned n) { return n ? u8() % n : 0; }
    bool done() const { return pos_ >= b_.size(); }

private:
    const std::string& b_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------- findings inside a worker

std::string gFault;  // the first fault of the running input
void fault(const std::string& what) {
    if (gFault.empty()) gFault = what;
}

// A failed call is expected when it reports an automation error or one of the standard refusals.
bool expectedFailure(HRESULT hr) {
    if (SUCCEEDED(hr)) return true;
    const ULONG u = static_cast<ULONG>(hr);
    if (hr == E_UNEXPECTED) return false;        // an exception that was not an automation error
    if ((u & 0xFFFF0000u) == 0x800A0000u) return true;  // the control's and the runtime's numbers
    if ((u & 0xFFFF0000u) == 0x80020000u) return true;  // DISP_E_*, TYPE_E_*
    if ((u & 0xFFFF0000u) == 0x80040000u) return true;  // OLE_E_*, CONNECT_E_*, the object errors
    switch (hr) {
        case E_INVALIDARG: case E_POINTER: case E_NOTIMPL: case E_NOINTERFACE: case E_OUTOFMEMORY:
        case E_FAIL: case E_ACCESSDENIED: case STG_E_READFAULT: case STG_E_INVALIDFUNCTION:
        case RPC_E_WRONG_THREAD: case CO_E_NOTINITIALIZED: case RPC_E_DISCONNECTED:
        case RPC_E_SERVERFAULT:
            return true;
        default:
            return (u & 0xFFFF0000u) == 0x80030000u || (u & 0xFFFF0000u) == 0x80010000u;  // STG_E_*, RPC_E_*
    }
}

void checkHr(HRESULT hr, const EXCEPINFO* ex, const std::string& what) {
    if (ex && hr == DISP_E_EXCEPTION && ex->scode == E_UNEXPECTED) {
        fault("unexpected failure in " + what);
        return;
    }
    if (!expectedFailure(hr)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %08lx", static_cast<unsigned long>(hr));
        fault("failure" + std::string(buf) + " in " + what);
    }
}

// The process's memory after a call: a runaway (a walk of billions of indexes) is a finding long
// before it ends in error 7.
void checkMemory(const std::string& what) {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc) && pmc.PagefileUsage > (768u << 20))
        fault("memory above 768 MB after " + what);
}

void pump(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG m;
        for (int i = 0; i < 200 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (ms) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

// Closes any dialog box of this thread (the About box is modal): a thread timer, so that it runs
// inside the dialog's own message loop.
BOOL CALLBACK closeDialog(HWND w, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (std::wcscmp(cls, L"#32770") == 0) PostMessageW(w, WM_CLOSE, 0, 0);
    return TRUE;
}
// The control's About box is a modal form of its own that closes on Esc.
bool gInModal = false;
void CALLBACK closeDialogs(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), closeDialog, 0);
    if (gInModal) {
        if (HWND w = GetActiveWindow()) {
            PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(w, WM_KEYUP, VK_ESCAPE, 0);
        }
    }
}

// ---------------------------------------------------------------- values

struct Member {
    DISPID id;
    INVOKEKIND kind;
    short params;
    std::wstring name;
};

std::vector<Member> membersOf(IDispatch* d) {
    std::vector<Member> out;
    ITypeInfo* ti = nullptr;
    if (FAILED(d->GetTypeInfo(0, LOCALE_USER_DEFAULT, &ti)) || !ti) return out;
    TYPEATTR* ta = nullptr;
    if (SUCCEEDED(ti->GetTypeAttr(&ta))) {
        for (UINT i = 0; i < ta->cFuncs; ++i) {
            FUNCDESC* fd = nullptr;
            if (FAILED(ti->GetFuncDesc(i, &fd))) continue;
            if (!(fd->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
                BSTR name = nullptr;
                UINT got = 0;
                ti->GetNames(fd->memid, &name, 1, &got);
                out.push_back({fd->memid, fd->invkind, fd->cParams, name ? std::wstring(name) : L""});
                SysFreeString(name);
            }
            ti->ReleaseFuncDesc(fd);
        }
        ti->ReleaseTypeAttr(ta);
    }
    ti->Release();
    return out;
}

// Arguments and whatever their by-reference forms point at, freed after the call.
class ArgSet {
public:
    ~ArgSet() {
        for (auto& v : args) VariantClear(&v);
        for (auto& v : targets) VariantClear(v.get());
        for (BSTR b : strings) SysFreeString(b);
        for (SAFEARRAY* a : arrays) SafeArrayDestroy(a);
        for (IUnknown* u : objects) u->Release();
    }
    std::vector<VARIANT> args;  // in call order
    std::vector<std::unique_ptr<VARIANT>> targets;
    std::vector<std::unique_ptr<std::uint8_t[]>> raw;
    std::vector<BSTR> strings;
    std::vector<SAFEARRAY*> arrays;
    std::vector<IUnknown*> objects;
};

const LONG kLongs[] = {0, 1, -1, 2, 3, 7, 255, 256, 257, 32767, -32768, 32761, 40000, 65535, 65536,
                       0x7FFFFFFF, static_cast<LONG>(0x80000000), 0x00FFFFFF, static_cast<LONG>(0x80000005), 100000000};
const double kDoubles[] = {0.0, -0.0, 0.5, 1.5, 2.5, -1.0, 1e308, -1e308, 4.9e-324, 32767.5, 2147483647.5,
                           1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0, 1e15, 12.0};
const wchar_t* const kTexts[] = {L"", L"File", L"Edit", L"x", L"1", L"-1", L"0", L"&H7FFF", L"1e400", L"Ctrl+S",
                                 L"Shift+Alt+F4", L"  3  ", L"True", L"Recent", L"#", L"\u05D0\u05D1", L"Open"};
const VARTYPE kElementTypes[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_BOOL, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_R4, VT_ERROR,
                                 VT_I8, VT_UI8, VT_R8, VT_CY, VT_DATE, VT_DECIMAL, VT_BSTR, VT_VARIANT, VT_DISPATCH,
                                 VT_UNKNOWN};

LONG pickLong(Reader& r) { return r.below(3) == 0 ? static_cast<LONG>(r.u32()) : kLongs[r.below(std::size(kLongs))]; }

BSTR pickText(Reader& r) {
    switch (r.below(8)) {
        case 0: {  // long, with NULs sometimes
            std::wstring s(1 + r.u16() % 70000, L'W');
            if (r.below(2)) s[s.size() / 2] = 0;
            return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
        }
        case 1: {  // random characters
            std::wstring s(r.below(12), L' ');
            for (auto& c : s) c = static_cast<wchar_t>(r.u16());
            return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
        }
        default:
            return SysAllocString(kTexts[r.below(std::size(kTexts))]);
    }
}

class Pool;
void fillValue(Reader& r, VARIANT& v, ArgSet& keep, Pool* pool, int depth);

// One value of each accepted element type, written into an array's slot.
void fillElement(Reader& r, VARTYPE vt, void* slot, ArgSet& keep, Pool* pool) {
    switch (vt) {
        case VT_I1: case VT_UI1: *static_cast<std::uint8_t*>(slot) = static_cast<std::uint8_t>(pickLong(r)); break;
        case VT_I2: case VT_UI2: case VT_BOOL: *static_cast<std::uint16_t*>(slot) = static_cast<std::uint16_t>(pickLong(r)); break;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: *static_cast<LONG*>(slot) = pickLong(r); break;
        case VT_R4: *static_cast<float*>(slot) = static_cast<float>(kDoubles[r.below(std::size(kDoubles))]); break;
        case VT_R8: case VT_DATE: *static_cast<double*>(slot) = kDoubles[r.below(std::size(kDoubles))]; break;
        case VT_I8: case VT_UI8: case VT_CY: *static_cast<LONGLONG*>(slot) = static_cast<LONGLONG>(pickLong(r)) * r.u16(); break;
        case VT_DECIMAL: {
            DECIMAL d{};
            d.scale = static_cast<BYTE>(r.below(30));
            d.sign = r.below(2) ? DECIMAL_NEG : 0;
            d.Lo64 = static_cast<ULONG>(pickLong(r));
            d.Hi32 = r.below(4) == 0 ? r.u32() : 0;
            std::memcpy(slot, &d, sizeof d);
            break;
        }
        case VT_BSTR: *static_cast<BSTR*>(slot) = pickText(r); break;  // the array frees it
        case VT_VARIANT: {
            ArgSet inner;  // an element owns what it holds: arrays free their variants
            auto* v = static_cast<VARIANT*>(slot);
            fillValue(r, *v, inner, nullptr, 3);
            VARIANT copy;
            VariantInit(&copy);
            VariantCopyInd(&copy, v);
            VariantClear(v);
            *v = copy;  // by-reference targets die with inner
            break;
        }
        default: break;  // objects stay Nothing
    }
    (void)keep;
    (void)pool;
}

SAFEARRAY* makeArray(Reader& r, VARTYPE& vt, ArgSet& keep, Pool* pool) {
    vt = kElementTypes[r.below(std::size(kElementTypes))];
    const LONG bounds[] = {0, 1, -1, static_cast<LONG>(0x80000000), 0x7FFFFFFF, 0x7FFFFFFE, 257};
    if (r.below(6) == 0) {
        SAFEARRAYBOUND two[2] = {{r.below(3), 0}, {r.below(3), 1}};
        return SafeArrayCreate(vt, 2, two);
    }
    SAFEARRAYBOUND b{r.below(4) == 0 ? 257u : r.below(5), bounds[r.below(std::size(bounds))]};
    SAFEARRAY* sa = SafeArrayCreate(vt, 1, &b);
    if (!sa) return nullptr;
    void* data = nullptr;
    if (b.cElements && SUCCEEDED(SafeArrayAccessData(sa, &data))) {
        for (ULONG i = 0; i < b.cElements; ++i) fillElement(r, vt, static_cast<char*>(data) + i * sa->cbElements, keep, pool);
        SafeArrayUnaccessData(sa);
    }
    return sa;
}

// Objects the control handed out, and a few of the host's own.
class Pool {
public:
    ~Pool() { clear(); }
    void add(IDispatch* d) {
        if (!d) return;
        if (objs_.size() >= 48) {
            objs_.front()->Release();
            objs_.erase(objs_.begin());
        }
        d->AddRef();
        objs_.push_back(d);
    }
    IDispatch* pick(Reader& r) { return objs_.empty() ? nullptr : objs_[r.below(static_cast<unsigned>(objs_.size()))]; }
    void clear() {
        for (auto* d : objs_) d->Release();
        objs_.clear();
    }
    std::size_t size() const { return objs_.size(); }
    const std::vector<Member>& members(IDispatch* d) {
        ITypeInfo* ti = nullptr;
        GUID g{};
        if (SUCCEEDED(d->GetTypeInfo(0, LOCALE_USER_DEFAULT, &ti)) && ti) {
            TYPEATTR* ta = nullptr;
            if (SUCCEEDED(ti->GetTypeAttr(&ta))) {
                g = ta->guid;
                ti->ReleaseTypeAttr(ta);
            }
            ti->Release();
        }
        auto key = std::string(reinterpret_cast<const char*>(&g), sizeof g);
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.emplace(key, membersOf(d)).first;
        return it->second;
    }

private:
    std::vector<IDispatch*> objs_;
    std::map<std::string, std::vector<Member>> cache_;
};

IDispatch* makeFont(Reader& r) {
    FONTDESC fd{};
    fd.cbSizeofstruct = sizeof fd;
    fd.lpstrName = const_cast<LPOLESTR>(r.below(2) ? L"Tahoma" : L"");
    fd.cySize.int64 = static_cast<LONGLONG>(pickLong(r)) * 10000;
    fd.sWeight = static_cast<SHORT>(pickLong(r));
    fd.sCharset = static_cast<SHORT>(r.u8());
    IFontDisp* f = nullptr;
    OleCreateFontIndirect(&fd, IID_IFontDisp, reinterpret_cast<void**>(&f));
    return f;
}

void fillValue(Reader& r, VARIANT& v, ArgSet& keep, Pool* pool, int depth) {
    VariantInit(&v);
    switch (r.below(24)) {
        case 0: break;
        case 1: v.vt = VT_NULL; break;
        case 2: v.vt = VT_ERROR; v.scode = r.below(3) ? DISP_E_PARAMNOTFOUND : static_cast<SCODE>(pickLong(r)); break;
        case 3: case 4: v.vt = VT_I2; v.iVal = static_cast<SHORT>(pickLong(r)); break;
        case 5: case 6: v.vt = VT_I4; v.lVal = pickLong(r); break;
        case 7: v.vt = VT_R4; v.fltVal = static_cast<float>(kDoubles[r.below(std::size(kDoubles))]); break;
        case 8: v.vt = VT_R8; v.dblVal = kDoubles[r.below(std::size(kDoubles))]; break;
        case 9: case 10: case 11: v.vt = VT_BSTR; v.bstrVal = pickText(r); break;
        case 12: v.vt = VT_BOOL; v.boolVal = r.below(3) ? (r.below(2) ? VARIANT_TRUE : VARIANT_FALSE) : static_cast<VARIANT_BOOL>(r.u16()); break;
        case 13: {
            VARTYPE scalar[] = {VT_DATE, VT_CY, VT_DECIMAL, VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_UINT};
            VARTYPE vt = scalar[r.below(std::size(scalar))];
            std::uint8_t slot[16] = {};
            fillElement(r, vt, slot, keep, pool);
            if (vt == VT_DECIMAL) {
                std::memcpy(&v.decVal, slot, sizeof(DECIMAL));
            } else {
                std::memcpy(&v.lVal, slot, 8);
            }
            v.vt = vt;
            break;
        }
        case 14: case 15: {
            IDispatch* d = pool && r.below(4) ? pool->pick(r) : nullptr;
            if (d) d->AddRef();
            else if (r.below(2)) d = makeFont(r);
            v.vt = VT_DISPATCH;
            v.pdispVal = d;
            break;
        }
        case 16: v.vt = VT_UNKNOWN; v.punkVal = nullptr; break;
        case 17: case 18: {
            VARTYPE vt = VT_EMPTY;
            SAFEARRAY* sa = makeArray(r, vt, keep, pool);
            if (sa) {
                v.vt = VT_ARRAY | vt;
                v.parray = sa;
            }
            break;
        }
        case 19: case 20: {  // by reference to a value of any kind
            if (depth > 2) break;
            auto target = std::make_unique<VARIANT>();
            fillValue(r, *target, keep, pool, depth + 1);
            // A reference to a reference can only be a Variant's: one of any other kind would
            // point at a pointer, which no caller can hand over soundly.
            // (The byte is read either way, so that kept inputs keep their meaning.)
            const bool viaVariant = target->vt == VT_EMPTY || r.below(2) != 0;
            if (viaVariant || (target->vt & VT_BYREF)) {
                v.vt = VT_BYREF | VT_VARIANT;
                v.pvarVal = target.get();
            } else if (target->vt == VT_DECIMAL) {
                v.vt = VT_BYREF | VT_DECIMAL;
                v.pdecVal = &target->decVal;
            } else {
                v.vt = VT_BYREF | target->vt;
                v.byref = &target->lVal;
            }
            keep.targets.push_back(std::move(target));
            break;
        }
        default: v.vt = VT_I4; v.lVal = static_cast<LONG>(r.below(4)); break;  // small positions
    }
}

// ---------------------------------------------------------------- calls

DISPID byName(IDispatch* d, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    d->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

// Invoke with the arguments in call order; a put passes its value as the named argument. The
// result is returned; objects in it join the pool.
HRESULT call(IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT>& args, Pool* pool, const std::string& what,
             VARIANT* result = nullptr) {
    std::vector<VARIANT> rg(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS dp{rg.empty() ? nullptr : rg.data(), nullptr, static_cast<UINT>(rg.size()), 0};
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !rg.empty()) {
        dp.rgdispidNamedArgs = &put;
        dp.cNamedArgs = 1;
    }
    VARIANT res;
    VariantInit(&res);
    EXCEPINFO ex{};
    UINT argErr = 0;
    step(what);
    gInModal = true;  // a box this call may show is closed from the thread's timer
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp, &res, &ex, &argErr);
    gInModal = false;
    if (hr == DISP_E_EXCEPTION && ex.pfnDeferredFillIn) ex.pfnDeferredFillIn(&ex);
    checkHr(hr, &ex, what);
    SysFreeString(ex.bstrSource);
    SysFreeString(ex.bstrDescription);
    SysFreeString(ex.bstrHelpFile);
    // The by-reference arguments may have been written back into: rg shares their storage.
    for (std::size_t i = 0; i < rg.size(); ++i) args[args.size() - 1 - i] = rg[i];
    if (pool && res.vt == VT_DISPATCH && res.pdispVal) pool->add(res.pdispVal);
    if (result) *result = res;
    else VariantClear(&res);
    checkMemory(what);
    return hr;
}

std::string narrowName(const std::wstring& w) { return std::string(w.begin(), w.end()); }

HRESULT callNamed(IDispatch* d, const wchar_t* name, WORD flags, std::vector<VARIANT> args, Pool* pool = nullptr,
                  VARIANT* result = nullptr) {
    HRESULT hr = call(d, byName(d, name), flags, args, pool, narrowName(name), result);
    for (auto& a : args) VariantClear(&a);
    return hr;
}

using vm::test::vI4;
using vm::test::vR4;
using vm::test::vStr;

// The object a get of name returns (one reference), or null.
IDispatch* getObject(IDispatch* d, const wchar_t* name, std::vector<VARIANT> args = {}) {
    VARIANT r;
    VariantInit(&r);
    if (FAILED(callNamed(d, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), nullptr, &r))) return nullptr;
    if (r.vt == VT_DISPATCH) return r.pdispVal;
    VariantClear(&r);
    return nullptr;
}

// One random call on d: a member of its type information (or a DISPID it does not have), random
// flags now and then, an argument count around the declared one, random argument values.
void randomCall(Reader& r, IDispatch* d, Pool& pool) {
    const std::vector<Member>& ms = pool.members(d);
    DISPID id;
    WORD flags;
    int n;
    std::string what;
    if (ms.empty() || r.below(12) == 0) {
        const DISPID odd[] = {DISPID_VALUE, DISPID_NEWENUM, DISPID_UNKNOWN, DISPID_PROPERTYPUT, 0x7FFFFFFF, 0x60030000,
                              0x68030000, static_cast<DISPID>(r.u32())};
        id = odd[r.below(std::size(odd))];
        flags = static_cast<WORD>(1 + r.below(15));
        n = static_cast<int>(r.below(4));
        what = "dispid " + std::to_string(id);
    } else {
        const Member& m = ms[r.below(static_cast<unsigned>(ms.size()))];
        id = m.id;
        flags = static_cast<WORD>(m.kind);
        if (r.below(10) == 0) flags = static_cast<WORD>(1 + r.below(15));
        n = m.params + (r.below(5) == 0 ? static_cast<int>(r.below(3)) - 1 : 0);
        if (n < 0) n = 0;
        what = narrowName(m.name) + " flags " + std::to_string(flags);
    }
    ArgSet set;
    set.args.resize(static_cast<std::size_t>(n));
    for (auto& a : set.args) fillValue(r, a, set, &pool, 0);
    if (gTrace) {  // the argument types, for a reduced repro
        what += " (";
        for (auto& a : set.args) {
            char vt[16];
            std::snprintf(vt, sizeof vt, "%s%04x", &a == set.args.data() ? "" : " ", a.vt);
            what += vt;
            const VARTYPE base = a.vt & VT_TYPEMASK;
            if ((base == VT_DISPATCH || base == VT_UNKNOWN) && !(a.vt & VT_ARRAY))
            {
                IDispatch* o = a.vt & VT_BYREF ? (a.ppdispVal ? *a.ppdispVal : nullptr) : a.pdispVal;
                IUnknown* font = nullptr;
                if (o && SUCCEEDED(o->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)))) font->Release();
                what += !o ? ":nothing" : font ? ":font" : ":object";
            }
        }
        what += ")";
    }
    call(d, id, flags, set.args, &pool, what);
}

// An enumerator walked at random against a model of its position.
template <class Enum, class Item, class Free>
void walkEnum(Reader& r, Enum* e, Free free, const std::string& what) {
    // The length, by a walk of a clone.
    ULONG length = 0;
    {
        Enum* c = nullptr;
        if (FAILED(e->Clone(&c)) || !c) return;
        c->Reset();
        Item it{};
        ULONG got = 0;
        while (length < 1000 && c->Next(1, &it, &got) == S_OK && got == 1) {
            free(it);
            ++length;
        }
        c->Release();
    }
    e->Reset();
    ULONG pos = 0;
    for (int i = 0, steps = 1 + r.below(8); i < steps; ++i) {
        const ULONG counts[] = {0, 1, 2, 3, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, r.u32()};
        ULONG n = counts[r.below(std::size(counts))];
        const ULONG left = length - pos;
        switch (r.below(4)) {
            case 0: {
                if (n > 8) n = 8;
                Item items[8]{};
                ULONG got = 99;
                HRESULT hr = e->Next(n, items, &got);
                for (ULONG k = 0; k < got && k < 8; ++k) free(items[k]);
                const ULONG want = std::min(n, left);
                if (got != want || hr != (want == n ? S_OK : S_FALSE)) fault(what + ": Next from a wrong position");
                pos += std::min(got, left);
                break;
            }
            case 1: {
                HRESULT hr = e->Skip(n);
                if (hr != (n <= left ? S_OK : S_FALSE)) fault(what + ": Skip(" + std::to_string(n) + ") wrapped");
                pos = n <= left ? pos + n : length;
                break;
            }
            case 2:
                e->Reset();
                pos = 0;
                break;
            default: {
                Enum* c = nullptr;
                if (SUCCEEDED(e->Clone(&c)) && c) c->Release();
                break;
            }
        }
    }
}

void walkEnumerators(Reader& r, IDispatch* ctl) {
    IConnectionPointContainer* cpc = nullptr;
    if (FAILED(ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))) || !cpc) return;
    IEnumConnectionPoints* ep = nullptr;
    step("EnumConnectionPoints");
    if (SUCCEEDED(cpc->EnumConnectionPoints(&ep)) && ep) {
        walkEnum<IEnumConnectionPoints, IConnectionPoint*>(r, ep, [](IConnectionPoint* p) { if (p) p->Release(); },
                                                            "IEnumConnectionPoints");
        ep->Reset();
        IConnectionPoint* cp = nullptr;
        ULONG got = 0;
        if (ep->Next(1, &cp, &got) == S_OK && cp) {
            IEnumConnections* ec = nullptr;
            if (SUCCEEDED(cp->EnumConnections(&ec)) && ec) {
                walkEnum<IEnumConnections, CONNECTDATA>(r, ec, [](CONNECTDATA& c) { if (c.pUnk) c.pUnk->Release(); },
                                                         "IEnumConnections");
                ec->Release();
            }
            cp->Release();
        }
        ep->Release();
    }
    cpc->Release();
}

IDispatch* createControl() {
    IDispatch* d = nullptr;
    step("CoCreateInstance");
    HRESULT hr = CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d));
    if (FAILED(hr)) fault("CoCreateInstance failed");
    return SUCCEEDED(hr) ? d : nullptr;
}

// A few menus with items, keys M0.. and captions, so that calls have something to act on.
void addMenus(Reader& r, IDispatch* ctl, Pool* pool) {
    IDispatch* menus = getObject(ctl, L"Menus");
    if (!menus) return;
    for (int m = 0, nm = 1 + r.below(3); m < nm; ++m) {
        wchar_t key[8];
        swprintf(key, 8, L"M%d", m);
        IDispatch* menu = getObject(menus, L"Add", {vStr(key)});
        if (!menu) continue;
        if (IDispatch* items = getObject(menu, L"MenuItems")) {
            for (int i = 0, ni = 1 + r.below(6); i < ni; ++i) {
                wchar_t cap[16];
                swprintf(cap, 16, L"Item %d", i);
                VARIANT style = vI4(r.below(4) == 0 ? 1 + r.below(3) : 0);  // caption, now and then a separator or sub-menu
                std::vector<VARIANT> args{style, vStr(cap)};
                if (style.lVal == 2) args.push_back(vStr(L"M0"));
                VARIANT res;
                VariantInit(&res);
                callNamed(items, L"Add", DISPATCH_METHOD, std::move(args), pool, &res);
                VariantClear(&res);
            }
            if (pool) pool->add(items);
            items->Release();
        }
        if (pool) pool->add(menu);
        menu->Release();
    }
    if (pool) pool->add(menus);
    menus->Release();
}

void popUp(IDispatch* ctl, Reader& r) {
    wchar_t key[8];
    swprintf(key, 8, L"M%u", r.below(3));
    callNamed(ctl, L"PopUpMenu", DISPATCH_METHOD,
              {vStr(key), vR4(static_cast<float>(15 * (20 + r.below(200)))), vR4(static_cast<float>(15 * (20 + r.below(200))))});
    pump(r.below(4) * 20);
}

// ---------------------------------------------------------------- persistence

std::string streamBytes(IStream* s) {
    HGLOBAL h = nullptr;
    GetHGlobalFromStream(s, &h);
    STATSTG st{};
    s->Stat(&st, STATFLAG_NONAME);
    std::string out(static_cast<std::size_t>(st.cbSize.QuadPart), '\0');
    if (void* p = GlobalLock(h)) {
        std::memcpy(out.data(), p, out.size());
        GlobalUnlock(h);
    }
    return out;
}

IStream* streamOf(const std::string& bytes) {
    IStream* s = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &s);
    ULONG n = 0;
    if (!bytes.empty()) s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &n);
    LARGE_INTEGER zero{};
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
    return s;
}

// The control's own settable properties, each set to a random value.
void randomPuts(Reader& r, IDispatch* ctl, Pool& pool, int count) {
    const std::vector<Member>& ms = pool.members(ctl);
    std::vector<const Member*> puts;
    for (auto& m : ms) if (m.kind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) puts.push_back(&m);
    if (puts.empty()) return;
    for (int i = 0; i < count; ++i) {
        const Member& m = *puts[r.below(static_cast<unsigned>(puts.size()))];
        ArgSet set;
        set.args.resize(static_cast<std::size_t>(std::max<short>(m.params, 1)));
        for (auto& a : set.args) fillValue(r, a, set, &pool, 0);
        call(ctl, m.id, static_cast<WORD>(m.kind), set.args, &pool, narrowName(m.name) + " put");
    }
}

// Every property get of the control, and its look in use: a menu shown and closed, a save.
void useControl(Reader& r, IDispatch* ctl, Pool& pool) {
    for (const Member& m : pool.members(ctl)) {
        if (!(m.kind & INVOKE_PROPERTYGET) || m.params > 0) continue;
        std::vector<VARIANT> none;
        call(ctl, m.id, DISPATCH_PROPERTYGET, none, nullptr, narrowName(m.name) + " get");
    }
    addMenus(r, ctl, nullptr);
    popUp(ctl, r);
    callNamed(ctl, L"HideMenus", DISPATCH_METHOD, {});
    pump(0);
}

void mutate(Reader& r, std::string& b) {
    for (int i = 0, n = 1 + r.below(6); i < n; ++i) {
        const std::size_t at = b.empty() ? 0 : r.u16() % (b.size() + 1);
        switch (r.below(7)) {
            case 0: if (at < b.size()) b[at] = static_cast<char>(b[at] ^ (1 << r.below(8))); break;
            case 1: if (at < b.size()) b[at] = static_cast<char>(r.u8()); break;
            case 2: {
                const std::uint32_t values[] = {0, 0xFFFFFFFFu, 0x7FFF, 0x8000, 32761, 40000, 0x7FFFFFFF, 0x80000000u,
                                                0xFFFF, 257, r.u32()};
                std::uint32_t v = values[r.below(std::size(values))];
                for (unsigned k = 0, w = 1u << r.below(3); k < w && at + k < b.size(); ++k) b[at + k] = static_cast<char>(v >> (8 * k));
                break;
            }
            case 3: b.resize(at); break;
            case 4: b.insert(at, std::string(1 + r.below(16), static_cast<char>(r.u8()))); break;
            case 5: if (at < b.size()) b.erase(at, 1 + r.below(16)); break;
            default: if (at < b.size()) b.insert(at, b.substr(at, 1 + r.below(32))); break;
        }
    }
}

void runStream(Reader& r) {
    Pool pool;
    IDispatch* a = createControl();
    if (!a) return;
    IPersistStreamInit* ps = nullptr;
    a->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps));
    if (!ps) {
        fault("no IPersistStreamInit");
        a->Release();
        return;
    }
    ps->InitNew();
    randomPuts(r, a, pool, r.below(6));
    IStream* s = streamOf("");
    step("Save");
    HRESULT hr = ps->Save(s, TRUE);
    checkHr(hr, nullptr, "Save");
    std::string bytes = streamBytes(s);
    s->Release();
    ps->Release();
    pool.clear();
    a->Release();

    mutate(r, bytes);
    IDispatch* b = createControl();
    if (!b) return;
    IPersistStreamInit* pb = nullptr;
    b->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&pb));
    IStream* in = streamOf(bytes);
    step("Load");
    checkHr(pb->Load(in), nullptr, "Load");
    in->Release();
    useControl(r, b, pool);
    IStream* again = streamOf("");
    step("Save after Load");
    checkHr(pb->Save(again, TRUE), nullptr, "Save after Load");
    again->Release();
    pb->Release();
    pool.clear();
    b->Release();
}

// A bag that answers each name as the input says: missing, a value of any kind (asked-for type or
// not), or the type asked for converted from a random value.
class FuzzBag : public IPropertyBag {
public:
    explicit FuzzBag(Reader& r, Pool& pool) : r_(r), pool_(pool) {}
    ~FuzzBag() {
        for (auto& [k, v] : written) VariantClear(&v);
    }
    std::map<std::wstring, VARIANT> written;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyBag)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Read(LPCOLESTR, VARIANT* v, IErrorLog*) override {
        if (!v) return E_POINTER;
        const VARTYPE want = v->vt;
        ArgSet set;
        VARIANT value;
        switch (r_.below(5)) {
            case 0: return E_INVALIDARG;
            case 1: {
                fillValue(r_, value, set, &pool_, 3);
                VariantInit(v);
                HRESULT hr = want == VT_EMPTY ? VariantCopyInd(v, &value) : VariantChangeType(v, &value, 0, want);
                VariantClear(&value);
                return hr;
            }
            default:
                fillValue(r_, value, set, &pool_, 3);
                VariantInit(v);
                VariantCopyInd(v, &value);  // whatever it is, never mind the type asked for
                VariantClear(&value);
                return S_OK;
        }
    }
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* v) override {
        VARIANT& slot = written[name];
        VariantClear(&slot);
        return VariantCopy(&slot, v);
    }

private:
    Reader& r_;
    Pool& pool_;
};

void runBag(Reader& r) {
    Pool pool;
    IDispatch* ctl = createControl();
    if (!ctl) return;
    IPersistPropertyBag* pb = nullptr;
    ctl->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&pb));
    if (!pb) {
        fault("no IPersistPropertyBag");
        ctl->Release();
        return;
    }
    {
        FuzzBag bag(r, pool);
        step("bag Load");
        checkHr(pb->Load(&bag, nullptr), nullptr, "bag Load");
    }
    useControl(r, ctl, pool);
    {
        FuzzBag out(r, pool);
        step("bag Save");
        checkHr(pb->Save(&out, TRUE, TRUE), nullptr, "bag Save");
    }
    pb->Release();
    pool.clear();
    ctl->Release();
}

void runInvoke(Reader& r) {
    Pool pool;
    IDispatch* ctl = createControl();
    if (!ctl) return;
    pool.add(ctl);
    addMenus(r, ctl, &pool);
    for (int i = 0, n = 4 + r.below(40); i < n && !r.done(); ++i) {
        switch (r.below(16)) {
            case 0: popUp(ctl, r); break;
            case 1: walkEnumerators(r, ctl); break;
            case 2: pump(r.below(3) * 30); break;
            default:
                if (IDispatch* d = pool.pick(r)) randomCall(r, d, pool);
                break;
        }
        pump(0);
    }
    callNamed(ctl, L"HideMenus", DISPATCH_METHOD, {});
    pump(0);
    pool.clear();
    ctl->Release();
    pump(0);
}

// ---------------------------------------------------------------- lifetime

// A host's image-list control: answers ListImages with itself (its picture), Draw, hImagelist,
// ImageWidth and ImageHeight, and is of type "ImageList". While armed it edits the menus of its
// control from inside those calls.
class HostImageList : public IDispatch {
public:
    std::function<void()> onCall;
    LONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG n = InterlockedDecrement(&refs);
        if (n == 0) delete this;
        return n;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { *n = 1; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
        *out = &type_;  // lives as long as this object
        return S_OK;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
        static const wchar_t* const known[] = {L"ListImages", L"Draw", L"hImagelist", L"ImageWidth", L"ImageHeight"};
        for (UINT i = 0; i < n; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (int k = 0; k < 5; ++k) if (_wcsicmp(names[i], known[k]) == 0) ids[i] = k + 1;
        }
        return n && ids[0] != DISPID_UNKNOWN ? S_OK : DISP_E_UNKNOWNNAME;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* res, EXCEPINFO*, UINT*) override {
        if (onCall) onCall();
        if (res) VariantInit(res);
        switch (id) {
            case 1:  // ListImages(i): the picture, this object again
                if (res) {
                    res->vt = VT_DISPATCH;
                    res->pdispVal = this;
                    AddRef();
                }
                return S_OK;
            case 2: return S_OK;
            case 3: case 4: case 5:
                if (res) {
                    res->vt = VT_I4;
                    res->lVal = id == 3 ? 0x1234 : 16;  // a handle the control keeps beside the object
                }
                return S_OK;
            default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    vm::test::NamedTypeInfo type_{L"ImageList"};
};

// What a worker thread does with a control of its own, then ends (an STA of its own).
DWORD WINAPI ownControlThread(void* p) {
    const unsigned what = *static_cast<unsigned*>(p);
    CoInitialize(nullptr);
    SetTimer(nullptr, 0, 100, closeDialogs);
    if (IDispatch* ctl = createControl()) {
        VARIANT r;
        VariantInit(&r);
        callNamed(ctl, L"Theme", DISPATCH_PROPERTYGET, {}, nullptr, &r);
        VariantClear(&r);
        if (what & 1) {
            Reader none{std::string()};
            addMenus(none, ctl, nullptr);
            popUp(ctl, none);
        }
        if (what & 2) callNamed(ctl, L"HideMenus", DISPATCH_METHOD, {});
        ctl->Release();
    }
    if (what & 4) pump(30);
    CoUninitialize();
    return 0;
}

// Calls on an object of the main thread through a marshalled proxy, from a thread of its own.
struct Marshalled {
    IStream* stream = nullptr;
    unsigned calls = 0;
    bool sta = true;
};
DWORD WINAPI marshalledThread(void* p) {
    auto* m = static_cast<Marshalled*>(p);
    CoInitializeEx(nullptr, m->sta ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED);
    IDispatch* d = nullptr;
    if (SUCCEEDED(CoGetInterfaceAndReleaseStream(m->stream, IID_IDispatch, reinterpret_cast<void**>(&d))) && d) {
        std::string bytes = generate(m->calls, 7);
        Reader r(bytes);
        Pool pool;
        pool.add(d);
        for (unsigned i = 0; i < m->calls; ++i) randomCall(r, pool.pick(r), pool);
        pool.clear();
        d->Release();
    }
    CoUninitialize();
    return 0;
}

// Waits for a thread while serving this apartment (the calls marshalled to it arrive as messages).
void joinPumping(HANDLE t) {
    while (MsgWaitForMultipleObjects(1, &t, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) pump(0);
    CloseHandle(t);
}

bool gSkip(const std::set<std::string>& skip, const char* order) { return skip.count(order) != 0; }

void runLifetime(Reader& r, const std::set<std::string>& skip) {
    std::vector<IDispatch*> controls;
    Pool children;  // objects the controls handed out; they may outlive their control
    std::vector<HostImageList*> imageLists;
    auto release = [](IDispatch* d) { if (d) d->Release(); };
    for (int i = 0, n = 3 + r.below(24); i < n && !r.done(); ++i) {
        IDispatch* ctl = controls.empty() ? nullptr : controls[r.below(static_cast<unsigned>(controls.size()))];
        switch (r.below(14)) {
            case 0:
                if (controls.size() < 6) if (IDispatch* c = createControl()) controls.push_back(c);
                break;
            case 1:
                if (ctl) addMenus(r, ctl, &children);
                break;
            case 2: case 3:
                if (ctl) popUp(ctl, r);
                break;
            case 4: {  // a control released, perhaps while its menus are up
                if (controls.empty()) break;
                const std::size_t k = r.below(static_cast<unsigned>(controls.size()));
                step("release control");
                release(controls[k]);
                controls.erase(controls.begin() + static_cast<std::ptrdiff_t>(k));
                pump(r.below(3) * 20);
                break;
            }
            case 5: case 6:  // calls on whatever was handed out, its control alive or not
                if (IDispatch* d = children.pick(r)) randomCall(r, d, children);
                break;
            case 7:
                pump(r.below(5) * 25);
                break;
            case 8:
                if (ctl) callNamed(ctl, r.below(2) ? L"HideMenus" : L"ClearAll", DISPATCH_METHOD, {});
                break;
            case 9: {
                if (gSkip(skip, "worker-thread")) break;
                unsigned what = r.below(8);
                step("worker thread " + std::to_string(what));
                HANDLE t = CreateThread(nullptr, 0, ownControlThread, &what, 0, nullptr);
                if (t) joinPumping(t);
                break;
            }
            case 10: {
                IDispatch* d = r.below(2) && ctl ? ctl : children.pick(r);
                if (!d) break;
                Marshalled m;
                m.calls = 1 + r.below(6);
                m.sta = r.below(2) != 0;
                step("marshalled calls");
                if (FAILED(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, d, &m.stream))) break;
                HANDLE t = CreateThread(nullptr, 0, marshalledThread, &m, 0, nullptr);
                if (t) joinPumping(t);
                else m.stream->Release();
                break;
            }
            case 11: {  // a host image list, editing the menus from inside the control's calls
                if (!ctl) break;
                auto* il = new HostImageList;
                const bool edits = !gSkip(skip, "host-edits") && r.below(3) != 0;
                // Armed once the list is in place and a menu is about to be drawn: the calls
                // SetImageList itself makes are not the ones under test.
                auto armed = std::make_shared<int>(0);
                const int editCalls = 1 + static_cast<int>(r.below(3));
                if (edits) {
                    const unsigned how = r.below(4);
                    ctl->AddRef();
                    std::shared_ptr<IDispatch> held(ctl, [](IDispatch* d) { d->Release(); });
                    il->onCall = [held, how, armed] {
                        IDispatch* target = held.get();
                        if (*armed <= 0) return;
                        --*armed;
                        switch (how) {
                            case 0: callNamed(target, L"ClearAll", DISPATCH_METHOD, {}); break;
                            case 1: if (IDispatch* ms = getObject(target, L"Menus")) { callNamed(ms, L"Remove", DISPATCH_METHOD, {vStr(L"M0")}); ms->Release(); } break;
                            case 2:
                                if (IDispatch* ms = getObject(target, L"Menus")) {
                                    if (IDispatch* m = getObject(ms, L"Item", {vStr(L"M0")})) {
                                        if (IDispatch* it = getObject(m, L"MenuItems")) {
                                            callNamed(it, L"Remove", DISPATCH_METHOD, {vI4(1)});
                                            it->Release();
                                        }
                                        m->Release();
                                    }
                                    ms->Release();
                                }
                                break;
                            default:
                                if (IDispatch* ms = getObject(target, L"Menus")) {
                                    if (IDispatch* m = getObject(ms, L"Item", {vStr(L"M0")})) {
                                        if (IDispatch* it = getObject(m, L"MenuItems")) {
                                            VARIANT res;
                                            VariantInit(&res);
                                            callNamed(it, L"Add", DISPATCH_METHOD, {vI4(0), vStr(L"Added")}, nullptr, &res);
                                            VariantClear(&res);
                                            it->Release();
                                        }
                                        m->Release();
                                    }
                                    ms->Release();
                                }
                                break;
                        }
                    };
                    // The action holds the control until the end of the input, where it is dropped.
                    imageLists.push_back(il);
                    il->AddRef();
                }
                VARIANT v;
                VariantInit(&v);
                v.vt = VT_DISPATCH;
                v.pdispVal = il;
                il->AddRef();
                step(edits ? "SetImageList (editing)" : "SetImageList");
                callNamed(ctl, L"SetImageList", DISPATCH_METHOD, {v});
                if (edits) {
                    // Items with icons, so that drawing reaches the image list.
                    if (IDispatch* ms = getObject(ctl, L"Menus")) {
                        if (IDispatch* m = getObject(ms, L"Item", {vStr(L"M0")})) {
                            if (IDispatch* it = getObject(m, L"MenuItems")) {
                                for (LONG k = 1; k <= 2; ++k) {
                                    if (IDispatch* item = getObject(it, L"Item", {vI4(k)})) {
                                        callNamed(item, L"IconIndex", DISPATCH_PROPERTYPUT, {vI4(1)});
                                        item->Release();
                                    }
                                }
                                it->Release();
                            }
                            m->Release();
                        }
                        ms->Release();
                    }
                    *armed = editCalls;
                    popUp(ctl, r);
                    pump(60);
                }
                il->Release();
                break;
            }
            case 12: {  // an enumerator kept past its control
                if (!ctl) break;
                IConnectionPointContainer* cpc = nullptr;
                if (SUCCEEDED(ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))) && cpc) {
                    IEnumConnectionPoints* ep = nullptr;
                    cpc->EnumConnectionPoints(&ep);
                    cpc->Release();
                    if (ep) {
                        for (auto*& c : controls) if (c == ctl) { c->Release(); c = nullptr; }
                        controls.erase(std::remove(controls.begin(), controls.end(), nullptr), controls.end());
                        walkEnum<IEnumConnectionPoints, IConnectionPoint*>(r, ep, [](IConnectionPoint* p) { if (p) p->Release(); },
                                                                            "IEnumConnectionPoints past its control");
                        ep->Release();
                    }
                }
                break;
            }
            default: {  // the process ends here with its controls alive
                if (gSkip(skip, "exit-alive") || controls.empty()) break;
                step("exit with controls alive");
                say("P");
                AddVectoredExceptionHandler(1, onExitFault);
                ExitProcess(0);
            }
        }
        pump(0);
    }
    for (HostImageList* il : imageLists) {
        il->onCall = nullptr;  // drops the control its action held
        il->Release();
    }
    for (IDispatch* c : controls) {
        callNamed(c, L"HideMenus", DISPATCH_METHOD, {});
        c->Release();
    }
    children.clear();
    pump(20);
}

void runInput(const std::string& mode, const std::string& bytes, const Options& o) {
    Reader r(bytes);
    gFault.clear();
    if (mode == "stream") runStream(r);
    else if (mode == "bag") runBag(r);
    else if (mode == "invoke") runInvoke(r);
    else runLifetime(r, o.skip);
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && fd.cFileName[0] != '.') out.push_back(dir + "\\" + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

// The worker: inputs one after another, each framed by B and E lines (F: a fault), D at the end.
int workerMain(const Options& o) {
    gMainThread = GetCurrentThreadId();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(onCrash);
    CoInitialize(nullptr);
    SetTimer(nullptr, 0, 100, closeDialogs);
    auto runOne = [&](std::uint64_t n, const std::string& bytes) {
        say("B " + std::to_string(n));
        runInput(o.mode, bytes, o);
        if (!gFault.empty()) say("F " + std::to_string(n) + " " + gFault);
        say("E " + std::to_string(n));
    };
    if (!o.one.empty()) {
        gTrace = true;
        runOne(0, readFile(o.one));
    } else if (!o.list.empty()) {
        std::vector<std::string> files = splitList(readFile(o.list));
        for (std::uint64_t n = o.from; n < files.size(); ++n) runOne(n, readFile(files[n]));
    } else {
        for (std::uint64_t n = o.from; n < o.from + o.count; ++n) runOne(n, generate(o.seed, n));
    }
    CoUninitialize();
    say("D");
    return 0;
}

// ---------------------------------------------------------------- parent

std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::string selfPath() {
    char buf[MAX_PATH * 2];
    GetModuleFileNameA(nullptr, buf, sizeof buf);
    return buf;
}

// What a child run came to.
struct Outcome {
    enum Kind { Ok, Crash, Hang, Fault, ExitHang, NoStart } kind = Ok;
    std::uint64_t input = 0;  // the input it stopped at
    std::uint64_t next = 0;   // where to go on
    std::string detail;       // the crash code, the fault, the last step
    std::uint64_t ran = 0;
    std::vector<std::pair<std::uint64_t, std::string>> faults;
};
const char* kindName(Outcome::Kind k) {
    switch (k) {
        case Outcome::Crash: return "crash";
        case Outcome::Hang: return "hang";
        case Outcome::Fault: return "fault";
        case Outcome::ExitHang: return "exit-hang";
        case Outcome::NoStart: return "no-start";
        default: return "ok";
    }
}

std::wstring childCommand(const Options& o, const std::string& extra) {
    std::string cmd = "\"" + selfPath() + "\" --worker --mode " + o.mode;
    if (!o.skip.empty()) {
        std::string s;
        for (auto& k : o.skip) s += (s.empty() ? "" : ",") + k;
        cmd += " --skip " + s;
    }
    return widen(cmd + " " + extra);
}

// Runs a worker until it ends, dies or stops answering for hangMs; stopBy bounds the whole run
// (the worker is ended there, between inputs, as if done).
Outcome runChild(const Options& o, const std::string& extra, DWORD stopBy) {
    vm::test::Child c(childCommand(o, extra));
    Outcome out;
    if (!c.started()) {  // the machine's doing, not an input's: no input is blamed
        out.kind = Outcome::NoStart;
        out.detail = "worker did not start (error " + std::to_string(c.startError()) + ")";
        return out;
    }
    std::size_t seen = 0;
    std::string partial, lastStep, lastThreadStep;
    bool inInput = false, done = false, exiting = false;
    std::uint64_t current = 0, lastEnd = 0;
    bool anyEnd = false;
    DWORD lastNews = GetTickCount();
    for (;;) {
        const std::string& text = c.output();
        if (text.size() > seen) {
            partial += text.substr(seen);
            seen = text.size();
            lastNews = GetTickCount();
            std::size_t nl;
            while ((nl = partial.find('\n')) != std::string::npos) {
                std::string line = partial.substr(0, nl);
                partial.erase(0, nl + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.rfind("B ", 0) == 0) {
                    current = std::stoull(line.substr(2));
                    inInput = true;
                } else if (line.rfind("E ", 0) == 0) {
                    lastEnd = std::stoull(line.substr(2));
                    anyEnd = true;
                    inInput = false;
                    ++out.ran;
                } else if (line.rfind("F ", 0) == 0) {
                    std::size_t sp = line.find(' ', 2);
                    out.faults.push_back({std::stoull(line.substr(2, sp - 2)), line.substr(sp + 1)});
                } else if (line.rfind("S ", 0) == 0) {
                    lastStep = line.substr(2);
                    lastThreadStep.clear();
                } else if (line.rfind("T ", 0) == 0) {
                    lastThreadStep = line.substr(2);
                } else if (line.rfind("X ", 0) == 0) {
                    out.detail = "exception " + line.substr(2);
                } else if (line == "D") {
                    done = true;
                } else if (line == "P") {
                    exiting = true;
                }
            }
        }
        const bool ended = c.ended();
        if (ended && c.output().size() == seen) {
            const DWORD code = c.exitCode();
            if (exiting && code == 0) {  // an input that ends the process on purpose, and did
                out.input = current;
                out.next = current + 1;
                ++out.ran;
                return out;
            }
            if ((done && code == 0) || (!inInput && !exiting && code == 0)) {
                out.next = anyEnd ? lastEnd + 1 : 0;
                return out;
            }
            out.kind = Outcome::Crash;
            out.input = inInput || exiting ? current : lastEnd;
            out.next = out.input + 1;
            char buf[48];
            std::snprintf(buf, sizeof buf, "exit code %08lx", code);
            if (out.detail.empty()) out.detail = buf;
            if (!lastStep.empty()) out.detail += " at " + lastStep;
            if (!lastThreadStep.empty()) out.detail += " (its thread at " + lastThreadStep + ")";
            return out;
        }
        if (!done && !exiting && static_cast<LONG>(GetTickCount() - stopBy) >= 0 && anyEnd) {
            out.next = lastEnd + 1;  // time is up: the input under way is dropped, uncounted
            return out;
        }
        if (GetTickCount() - lastNews > o.hangMs) {
            out.kind = done ? Outcome::ExitHang : exiting ? Outcome::ExitHang : Outcome::Hang;
            out.input = inInput || exiting ? current : lastEnd;
            out.next = out.input + 1;
            out.detail = lastStep.empty() ? "no answer" : "at " + lastStep;
            if (!lastThreadStep.empty()) out.detail += " (its thread at " + lastThreadStep + ")";
            return out;  // the Child ends the worker
        }
        Sleep(10);
    }
}

struct Tally {
    std::uint64_t inputs = 0, crashes = 0, hangs = 0, faults = 0;
    std::set<std::string> distinct;
    std::vector<std::string> notes;
    std::string stopped;  // why the run ended before its time, when the worker could not be started
};

void mkdirs(const std::string& path) {
    std::string p;
    for (char ch : path) {
        p += ch;
        if (ch == '\\' || ch == '/') CreateDirectoryA(p.c_str(), nullptr);
    }
    CreateDirectoryA(path.c_str(), nullptr);
}

// A finding: rerun alone in a fresh child to confirm and to name its step, then kept.
void record(const Options& o, Tally& t, Outcome::Kind kind, const std::string& bytes, const std::string& detail,
            const std::string& origin) {
    if (kind == Outcome::Crash) ++t.crashes;
    else if (kind == Outcome::Hang || kind == Outcome::ExitHang) ++t.hangs;
    else ++t.faults;
    const std::string dir = o.findings + "\\" + o.mode;
    mkdirs(dir);
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv(bytes)));
    const std::string file = dir + "\\" + kindName(kind) + "-" + hash + ".bin";
    writeFile(file, bytes);
    Outcome alone = runChild(o, "--one \"" + file + "\"", GetTickCount() + 0x7FFFFFFF);
    std::string again = alone.kind == Outcome::Ok && !alone.faults.empty() ? "fault " + alone.faults[0].second
                                                                           : std::string(kindName(alone.kind)) + " " + alone.detail;
    std::string sig = o.mode + " " + kindName(kind) + " " + (alone.kind != Outcome::Ok || !alone.faults.empty() ? again : detail);
    t.distinct.insert(sig);
    std::string note = o.mode + ": " + kindName(kind) + " (" + detail + ") from " + origin + "; alone: " + again + "; kept " + file;
    writeFile(dir + "\\" + kindName(kind) + "-" + hash + ".txt", note + "\n");
    t.notes.push_back(note);
    std::printf("finding: %s\n", note.c_str());
    std::fflush(stdout);
}

// Every input of a plan, from workers restarted past each finding.
void runPlan(const Options& o, Tally& t, const std::function<std::string(std::uint64_t)>& input, std::uint64_t total,
             const std::string& extra, DWORD stopBy, const std::string& origin) {
    std::uint64_t next = 0;
    while (next < total) {
        std::string range = extra + " --from " + std::to_string(next) + " --count " + std::to_string(total - next);
        Outcome out = runChild(o, range, stopBy);
        // A process that cannot be created (a loaded machine, a full disk) is tried again a few
        // times; if it never starts the run stops and says so, without blaming an input.
        for (int attempt = 1; out.kind == Outcome::NoStart && attempt <= 5; ++attempt) {
            Sleep(2000 * attempt);
            out = runChild(o, range, stopBy);
        }
        if (out.kind == Outcome::NoStart) {
            t.stopped = out.detail + " at " + origin + " " + std::to_string(next);
            std::printf("com_fuzz: %s; the run stops here\n", t.stopped.c_str());
            std::fflush(stdout);
            return;
        }
        t.inputs += out.ran;
        for (auto& [n, what] : out.faults) record(o, t, Outcome::Fault, input(n), what, origin + " " + std::to_string(n));
        if (out.kind != Outcome::Ok) {
            ++t.inputs;
            record(o, t, out.kind, input(out.input), out.detail, origin + " " + std::to_string(out.input));
        }
        if (out.next <= next) break;  // no progress: the worker cannot start
        next = out.next;
        if (out.kind == Outcome::Ok && static_cast<LONG>(GetTickCount() - stopBy) >= 0) break;
    }
}

int parentMain(Options o) {
    // The server registered for this prefix and bitness (the suites do the same).
    {
        std::string ocx = VM_OCX_PATH;
        vm::test::Child reg(L"regsvr32.exe /s \"" + vm::test::unixToWine(ocx) + L"\"");
        if (reg.finish(120000) != 0) {
            std::printf("com_fuzz: regsvr32 failed\n");
            return 2;
        }
    }
    std::vector<std::string> modes = o.mode == "all" ? kModes : splitList(o.mode);
    const unsigned perMode = std::max(1u, o.seconds / static_cast<unsigned>(modes.size()));
    std::string xmlCases;
    int status = 0;
    Tally all;
    for (const std::string& mode : modes) {
        Options m = o;
        m.mode = mode;
        Tally t;
        // The kept corpus first, every file once.
        std::vector<std::string> files = o.corpus.empty() ? std::vector<std::string>{} : filesIn(o.corpus + "\\" + mode);
        Tally replay;
        if (!files.empty()) {
            mkdirs(o.findings);
            const std::string list = o.findings + "\\" + mode + "-corpus.list";
            std::string text;
            for (auto& f : files) text += f + ",";
            writeFile(list, text);
            runPlan(m, replay, [&](std::uint64_t n) { return readFile(files[n]); }, files.size(),
                    "--list \"" + list + "\"", GetTickCount() + 0x7FFFFFFF, "corpus file");
        }
        // Then new inputs for the mode's share of the time.
        const DWORD stopBy = GetTickCount() + perMode * 1000;
        runPlan(m, t, [&](std::uint64_t n) { return generate(o.seed, n); }, 1ull << 40,
                "--seed " + std::to_string(o.seed), stopBy, "seed " + std::to_string(o.seed) + " input");
        const std::uint64_t rf = replay.crashes + replay.hangs + replay.faults, nf = t.crashes + t.hangs + t.faults;
        std::printf("com_fuzz %s: corpus %zu files, %llu findings; run %us seed %llu: %llu inputs, %llu crashes, %llu hangs, "
                    "%llu faults, %zu distinct\n",
                    mode.c_str(), files.size(), static_cast<unsigned long long>(rf), perMode,
                    static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(t.inputs),
                    static_cast<unsigned long long>(t.crashes), static_cast<unsigned long long>(t.hangs),
                    static_cast<unsigned long long>(t.faults), t.distinct.size() + replay.distinct.size());
        for (auto& n : replay.notes) std::printf("  %s\n", n.c_str());
        for (auto& n : t.notes) std::printf("  %s\n", n.c_str());
        std::fflush(stdout);
        auto caseXml = [&](const std::string& name, std::uint64_t findings, const std::vector<std::string>& notes) {
            xmlCases += "    <testcase name=\"" + name + "\" status=\"run\" classname=\"com_fuzz\"";
            if (!findings) {
                xmlCases += " />\n";
                return;
            }
            std::string msg;
            for (auto& n : notes) msg += n + "; ";
            for (auto& ch : msg) if (ch == '"' || ch == '<' || ch == '>' || ch == '&') ch = '\'';
            xmlCases += ">\n      <failure message=\"" + msg + "\" />\n    </testcase>\n";
        };
        auto failures = [](const Tally& part) {
            std::vector<std::string> notes = part.notes;
            if (!part.stopped.empty()) notes.push_back("ended early: " + part.stopped);
            return notes;
        };
        caseXml(mode + "_replay_" + std::to_string(files.size()) + "_corpus_files", rf + !replay.stopped.empty(),
                failures(replay));
        caseXml(mode + "_run_" + std::to_string(perMode) + "s_seed" + std::to_string(o.seed) + "_" +
                    std::to_string(t.inputs) + "_inputs", nf + !t.stopped.empty(), failures(t));
        if (rf || nf || !t.stopped.empty() || !replay.stopped.empty()) status = 1;
        for (auto* part : {&replay, &t}) {
            if (!part->stopped.empty()) all.stopped += (all.stopped.empty() ? "" : "; ") + part->stopped;
        }
        all.inputs += t.inputs + replay.inputs;
        all.crashes += t.crashes + replay.crashes;
        all.hangs += t.hangs + replay.hangs;
        all.faults += t.faults + replay.faults;
        all.distinct.insert(t.distinct.begin(), t.distinct.end());
        all.distinct.insert(replay.distinct.begin(), replay.distinct.end());
    }
    std::string skipped;
    for (auto& k : o.skip) skipped += (skipped.empty() ? "" : ",") + k;
    std::printf("com_fuzz summary: mode %s, %u s, seed %llu, skipped orders [%s]: %llu inputs run, %llu crashes, "
                "%llu hangs, %llu faults, %zu distinct findings\n",
                o.mode.c_str(), o.seconds, static_cast<unsigned long long>(o.seed), skipped.c_str(),
                static_cast<unsigned long long>(all.inputs), static_cast<unsigned long long>(all.crashes),
                static_cast<unsigned long long>(all.hangs), static_cast<unsigned long long>(all.faults), all.distinct.size());
    if (!all.stopped.empty()) std::printf("com_fuzz: ended early: %s\n", all.stopped.c_str());
    if (!o.xml.empty()) {
        writeFile(o.xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"com_fuzz\">\n"
                         "  <testsuite name=\"com_fuzz\">\n" + xmlCases + "  </testsuite>\n</testsuites>\n");
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--mode") o.mode = next();
        else if (a == "--seconds") o.seconds = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--seed") o.seed = std::stoull(next());
        else if (a == "--corpus") o.corpus = next();
        else if (a == "--findings") o.findings = next();
        else if (a == "--xml") o.xml = next();
        else if (a == "--skip") for (auto& k : splitList(next())) o.skip.insert(k);
        else if (a == "--skip-known-faults") for (const char* k : kKnownOrders) o.skip.insert(k);
        else if (a == "--hang-ms") o.hangMs = static_cast<DWORD>(std::stoul(next()));
        else if (a == "--worker") o.worker = true;
        else if (a == "--trace") gTrace = true;
        else if (a == "--from") o.from = std::stoull(next());
        else if (a == "--count") o.count = std::stoull(next());
        else if (a == "--list") o.list = next();
        else if (a == "--one") o.one = next();
        else {
            std::printf("com_fuzz: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    for (auto& k : o.skip) {
        if (std::find_if(std::begin(kKnownOrders), std::end(kKnownOrders), [&](const char* n) { return k == n; }) ==
            std::end(kKnownOrders)) {
            std::printf("com_fuzz: --skip takes %s, %s, %s\n", kKnownOrders[0], kKnownOrders[1], kKnownOrders[2]);
            return 2;
        }
    }
    // Paths of the build machine, as Wine names them.
    for (std::string* path : {&o.corpus, &o.findings, &o.xml, &o.list, &o.one}) {
        if (!path->empty() && (*path)[0] == '/') *path = "Z:" + *path;
        for (char& ch : *path) if (ch == '/') ch = '\\';
    }
    if (o.worker) return workerMain(o);
    for (auto& m : splitList(o.mode))
        if (m != "all" && std::find(kModes.begin(), kModes.end(), m) == kModes.end()) {
            std::printf("com_fuzz: --mode takes all, stream, bag, invoke, lifetime (or a list)\n");
            return 2;
        }
    if (o.findings.empty()) o.findings = "com-fuzz-findings";
    return parentMain(o);
}
