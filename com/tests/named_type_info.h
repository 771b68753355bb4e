// Type information that answers only its name: what the control asks of a host object's type
// (an image-list control is known by the name "ImageList"). Free of the test framework, so the
// COM fuzzer shares it with the suites.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace vm::test {

// Stands in for a host object's type where only the type's name is wanted: GetDocumentation
// answers for the type itself, and the remaining calls that return a result fail with E_NOTIMPL. A
// caller that starts to need more from the type information needs a real answer added here.
class NamedTypeInfo : public ITypeInfo {
public:
    // Keeps the pointer and makes no copy, so the string must outlive this object; a literal does.
    explicit NamedTypeInfo(const wchar_t* name) : name_(name) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITypeInfo)) {
            *ppv = static_cast<ITypeInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed and nothing is ever deleted, so the object can live on the stack or as
    // a member. In return, its owner must outlast every pointer handed out by QueryInterface.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives as long as its owner
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* help, BSTR* file) override {
        // MEMBERID_NIL asks about the type as a whole; there are no members to describe.
        if (id != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
        // Each out pointer may be null when the caller does not want that part. The name is a
        // fresh BSTR on each call, which the caller frees.
        if (name) *name = SysAllocString(name_);
        if (doc) *doc = nullptr;
        if (help) *help = 0;
        if (file) *file = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetTypeAttr(TYPEATTR**) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
    STDMETHODIMP GetFuncDesc(UINT, FUNCDESC**) override { return E_NOTIMPL; }
    STDMETHODIMP GetVarDesc(UINT, VARDESC**) override { return E_NOTIMPL; }
    STDMETHODIMP GetNames(MEMBERID, BSTR*, UINT, UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetRefTypeOfImplType(UINT, HREFTYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP GetImplTypeFlags(UINT, INT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetRefTypeInfo(HREFTYPE, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) override { return E_NOTIMPL; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, PVOID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMops(MEMBERID, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainingTypeLib(ITypeLib**, UINT*) override { return E_NOTIMPL; }
    // Nothing to free in these three: the matching Get calls never hand out a structure.
    STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR*) override {}
    STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC*) override {}
    STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) override {}

private:
    const wchar_t* name_;
};

}  // namespace vm::test
