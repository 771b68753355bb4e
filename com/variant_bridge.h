// Automation values across the COM boundary: VARIANT <-> vm::Variant, OLE fonts <-> vm::Font.
#pragma once

// The project's headers come first: their constants share names with Windows macros.
#include "runtime/automation.h"
#include "runtime/font.h"

#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>

namespace vm::com {

// By-reference values are read through. Objects become late-bound AutomationObjects over their
// IDispatch; a Variant array of strings or variants keeps its lower bound. Throws 13 for a value
// of a kind the control has no use for (records, multi-dimensional arrays).
Variant fromVariant(const VARIANT& v);
// Into a fresh VARIANT (the caller clears it).
void toVariant(const Variant& v, VARIANT& out);

// A vm::Font with the name, size and styles of an OLE font (IFont or IFontDisp).
FontRef fontFromOle(IUnknown* font);
// A new OLE font object with the values of f (its IFontDisp, one reference).
IFontDisp* fontToOle(const Font& f);

// An IDispatch reached by name, as the control reaches host objects (image lists, forms).
class DispatchObject : public AutomationObject {
public:
    explicit DispatchObject(IDispatch* d);
    ~DispatchObject() override;
    IDispatch* dispatch() const { return d_; }
    std::u16string typeName() const override;
    Variant invoke(const std::u16string& member, InvokeKind kind, std::vector<Variant>& args) override;

private:
    IDispatch* d_;
};

}  // namespace vm::com
