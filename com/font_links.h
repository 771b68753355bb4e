// The control holds its fonts as vm::Font objects shared by reference; hosts hand over and read
// back OLE font objects. A link pairs the two for as long as the control uses the font: the host
// gets the same OLE object back that it set (or one made once for a font of the control's own),
// and a change the host makes to that object (Bold, Size ...) reaches the control's font through
// the object's property-changed notification.
#pragma once

#include "runtime/font.h"

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <vector>

namespace vm::com {

class FontLinks {
public:
    FontLinks() = default;
    ~FontLinks();
    FontLinks(const FontLinks&) = delete;
    FontLinks& operator=(const FontLinks&) = delete;

    // The OLE font for the control's font f, one reference for the caller; null for a null f.
    IFontDisp* oleFor(const FontRef& f);
    // The control's font for an OLE font object: the linked one when the object is already
    // linked, else a new font with its attributes. Null when ole is no font object.
    FontRef fontFor(IUnknown* ole);
    // Drops the links whose font is not one of those still held by the control.
    void keepOnly(const std::vector<FontRef>& inUse);

    std::size_t size() const { return links_.size(); }

private:
    struct Link {
        FontRef font;
        IUnknown* identity = nullptr;  // the OLE object's IUnknown
        IFontDisp* disp = nullptr;
        IConnectionPoint* cp = nullptr;
        DWORD cookie = 0;
    };
    Link* add(const FontRef& font, IUnknown* ole);
    static void drop(Link& l);
    std::vector<Link> links_;
};

}  // namespace vm::com
