// Saving and loading the properties in the container's property bag. An entry equal to its
// default takes no room; a missing entry reads as its default.
#include "control/velmora30.h"

#include "presentation/mem_dc.h"
#include "presentation/theme_detect.h"

namespace vm {

namespace {

// Values pass between the state fields and the bag as Variants, under the same names and defaults
// in both directions. A default must stay equal on both sides: one changed only in ReadProperties
// would alter saved controls whose entry was left out. Reading is also the start-up path of a
// saved control, so it takes the window handles and runs InitRuntime first, and makes the drawing
// resources last. It writes the fields directly, so the property lets' checks and change
// notifications do not run.
constexpr std::int32_t kGrayText = static_cast<std::int32_t>(0x80000011u);
constexpr std::int32_t kInfoBackground = static_cast<std::int32_t>(0x80000018u);

Variant boolean(VBool v) { return Variant::boolean(v != VFalse); }
// The bag holds colours as signed Longs with the same bits: 0x80000018 is stored as -2147483624,
// and toColor turns it back.
Variant color(OleColor c) { return Variant::long_(static_cast<std::int32_t>(c)); }
OleColor toColor(const Variant& v) { return static_cast<OleColor>(v.toLong()); }

// A stored font the platform cannot draw at its size is drawn at the default size.
FontRef toFont(const Variant& v) {
    FontRef f = v.fontObj();
    if (!f) raiseTypeMismatch();
    f->size = drawableFontSize(f->size);
    return f;
}

// A tooltip time outside what the property let accepts reads as its default.
std::int32_t toToolTipTime(const Variant& v, std::int32_t byDefault) {
    const std::int32_t t = v.toLong();
    return t < 0 || t > 30000 ? byDefault : t;
}

// The stored spacing is taken without the rounding of the property let, but never below 0 (a
// level would have no height); above 32760 the field would overflow.
std::int16_t toSpacingField(const Variant& v) {
    const std::int16_t spacing = v.toInteger();
    return addInt16(spacing < 0 ? std::int16_t{0} : spacing, 7);
}

bool fitsInteger(std::int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// One entry of a saved form through convert. A stored value the control cannot take (of a kind
// it cannot convert, or out of range) reads as the entry's default, and the rest of the form is
// still read: one bad entry, from a damaged file or another writer, must not cost the others, nor
// leave the control half started.
template <class Convert>
auto readEntry(PropertyBag& bag, const char16_t* name, const Variant& byDefault, Convert convert)
    -> decltype(convert(byDefault)) {
    Variant stored = bag.ReadProperty(name, byDefault);
    try {
        return convert(stored);
    } catch (const AutomationError&) {
        return convert(byDefault);  // unreadable: the default, as if the entry were missing
    }
}

}  // namespace

FontRef Velmora30::OwnAmbientFont() {
    const FontRef ambient = host_->AmbientFont();
    return ambient ? ambient->clone() : std::make_shared<Font>();
}

void Velmora30::WriteProperties(PropertyBag& bag) {
    // Serves as the default of both fonts. A font equal to the ambient one is not stored, so after
    // loading it follows whatever ambient font the container then has.
    Variant ambient = Variant::font(host_->AmbientFont());
    bag.WriteProperty(u"AutoSelectTheme", boolean(m_AutoSelectTheme), Variant::boolean(true));
    bag.WriteProperty(u"VisualStyle", Variant::long_(m_VisualStyle), Variant::long_(2));
    bag.WriteProperty(u"DefaultMenuItemFont", Variant::font(m_DefaultMenuItemFont), ambient);
    bag.WriteProperty(u"DefaultMenuItemForeColor", color(m_DefaultMenuItemForeColor), Variant::long_(0));
    bag.WriteProperty(u"Enabled", boolean(m_Enabled), Variant::boolean(true));
    bag.WriteProperty(u"DisabledMenuItemForeColor", color(m_DisabledMenuItemForeColor), Variant::long_(kGrayText));
    bag.WriteProperty(u"HighlightInfrequents", boolean(m_HighlightInfrequents), Variant::boolean(true));
    bag.WriteProperty(u"RightToLeft", boolean(m_RightToLeft), Variant::boolean(false));
    bag.WriteProperty(u"ToolTipPreTime", Variant::long_(m_ToolTipPreTime), Variant::long_(1000));
    bag.WriteProperty(u"ToolTipPostTime", Variant::long_(m_ToolTipPostTime), Variant::long_(3000));
    bag.WriteProperty(u"ToolTipBackColor", color(m_ToolTipBackColor), Variant::long_(kInfoBackground));
    bag.WriteProperty(u"ToolTipForeColor", color(m_ToolTipForeColor), Variant::long_(0));
    bag.WriteProperty(u"ToolTipBorderColor", color(m_ToolTipBorderColor), Variant::long_(0));
    bag.WriteProperty(u"ToolTipFont", Variant::font(m_ToolTipFont), ambient);
    // The property value is written, not the field, which is 7 larger: a field of 9 is saved as 2,
    // the default, and takes no room. ReadProperties adds the 7 again.
    bag.WriteProperty(u"MenuItemSpacing", Variant::integer(MenuItemSpacing()), Variant::integer(2));
    bag.WriteProperty(u"Theme", Variant::long_(m_Theme), Variant::long_(0));
    bag.WriteProperty(u"MenuShadows", boolean(m_MenuShadows), Variant::boolean(true));
}

void Velmora30::ReadProperties(PropertyBag& bag) {
    m_hWnd = static_cast<std::int32_t>(host_->hWnd());
    m_hWndParent = GetHostWindow();
    InitRuntime();

    const auto toLong = [](const Variant& v) { return v.toLong(); };
    const auto toBoolean = [](const Variant& v) { return v.toBoolean(); };
    m_MenuItemSpacing = readEntry(bag, u"MenuItemSpacing", Variant::integer(2), toSpacingField);
    m_ToolTipPreTime = readEntry(bag, u"ToolTipPreTime", Variant::integer(1000),
                                 [](const Variant& v) { return toToolTipTime(v, 1000); });
    m_ToolTipPostTime = readEntry(bag, u"ToolTipPostTime", Variant::integer(3000),
                                  [](const Variant& v) { return toToolTipTime(v, 3000); });
    m_ToolTipBackColor = readEntry(bag, u"ToolTipBackColor", Variant::long_(kInfoBackground), toColor);
    m_ToolTipForeColor = readEntry(bag, u"ToolTipForeColor", Variant::long_(0), toColor);
    m_ToolTipBorderColor = readEntry(bag, u"ToolTipBorderColor", Variant::long_(0), toColor);
    // Each font property defaults to its own copy of the ambient font: fonts equal to it are not
    // saved, and one shared object would make a change of one font change the other.
    m_ToolTipFont = readEntry(bag, u"ToolTipFont", Variant::font(OwnAmbientFont()), toFont);
    m_HighlightInfrequents = readEntry(bag, u"HighlightInfrequents", Variant::boolean(true), toBoolean);
    m_AutoSelectTheme = readEntry(bag, u"AutoSelectTheme", Variant::boolean(true), toBoolean);
    m_VisualStyle = readEntry(bag, u"VisualStyle", Variant::integer(2), toLong);
    m_Theme = readEntry(bag, u"Theme", Variant::long_(0), toLong);
    // The theme let stores any Long, also while AutoSelectTheme is True, and saves it. A theme that
    // the detection cannot take as its current one (outside the Integers) still gives way to a
    // detected scheme, and is kept as stored when none is found, so that such a form loads.
    if (m_AutoSelectTheme != VFalse) {
        if (fitsInteger(m_Theme)) {
            ApplyDetectedTheme();
        } else if (const std::int16_t found = detectedTheme(m_hWnd); found >= 0) {
            m_Theme = found;
        }
    }
    m_MenuShadows = readEntry(bag, u"MenuShadows", Variant::boolean(true), toBoolean);
    m_RightToLeft = readEntry(bag, u"RightToLeft", Variant::boolean(false), toBoolean);
    m_DefaultMenuItemFont = readEntry(bag, u"DefaultMenuItemFont", Variant::font(OwnAmbientFont()), toFont);
    m_DefaultMenuItemForeColor = readEntry(bag, u"DefaultMenuItemForeColor", Variant::long_(0), toColor);
    m_Enabled = readEntry(bag, u"Enabled", Variant::boolean(true), toBoolean);
    host_->SetEnabled(m_Enabled != VFalse);
    m_DisabledMenuItemForeColor =
        readEntry(bag, u"DisabledMenuItemForeColor", Variant::long_(kGrayText), toColor);

    // In both modes: the palette is constant data; the memory DCs and bitmaps are made here.
    CreateMemDCs();
    LoadMenuBitmaps(*m_MemDCArrows, *m_MemDCMargins);
    if (userMode_) AttachHostMessages();
}

}  // namespace vm
