// Saving and loading the properties in the container's property bag. An entry equal to its
// default takes no room; a missing entry reads as its default.
#include "control/velmora30.h"

#include "presentation/mem_dc.h"

namespace vm {

namespace {

constexpr std::int32_t kGrayText = static_cast<std::int32_t>(0x80000011u);
constexpr std::int32_t kInfoBackground = static_cast<std::int32_t>(0x80000018u);

Variant boolean(VBool v) { return Variant::boolean(v != VFalse); }
Variant color(OleColor c) { return Variant::long_(static_cast<std::int32_t>(c)); }
OleColor toColor(const Variant& v) { return static_cast<OleColor>(v.toLong()); }

FontRef toFont(const Variant& v) {
    if (v.isEmpty() || v.isMissing()) return nullptr;
    FontRef f = v.fontObj();
    if (f) f->size = drawableFontSize(f->size);  // a stored size the platform cannot draw reads as the default
    return f;
}

// A tooltip time outside what the property let accepts reads as its default.
std::int32_t toToolTipTime(const Variant& v, std::int32_t byDefault) {
    const std::int32_t t = v.toLong();
    return t < 0 || t > 30000 ? byDefault : t;
}

}  // namespace

FontRef Velmora30::OwnAmbientFont() {
    const FontRef ambient = host_->AmbientFont();
    return ambient ? ambient->clone() : std::make_shared<Font>();
}

void Velmora30::WriteProperties(PropertyBag& bag) {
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
    bag.WriteProperty(u"MenuItemSpacing", Variant::integer(MenuItemSpacing()), Variant::integer(2));
    bag.WriteProperty(u"Theme", Variant::long_(m_Theme), Variant::long_(0));
    bag.WriteProperty(u"MenuShadows", boolean(m_MenuShadows), Variant::boolean(true));
}

void Velmora30::ReadProperties(PropertyBag& bag) {
    m_hWnd = static_cast<std::int32_t>(host_->hWnd());
    m_hWndParent = GetHostWindow();
    InitRuntime();

    // The stored spacing is taken without the rounding of the property let, but never below 0 (a
    // level would have no height); a value above 32760 overflows here and nothing further is read.
    const std::int16_t spacing = bag.ReadProperty(u"MenuItemSpacing", Variant::integer(2)).toInteger();
    m_MenuItemSpacing = addInt16(spacing < 0 ? std::int16_t{0} : spacing, 7);
    m_ToolTipPreTime = toToolTipTime(bag.ReadProperty(u"ToolTipPreTime", Variant::integer(1000)), 1000);
    m_ToolTipPostTime = toToolTipTime(bag.ReadProperty(u"ToolTipPostTime", Variant::integer(3000)), 3000);
    m_ToolTipBackColor = toColor(bag.ReadProperty(u"ToolTipBackColor", Variant::long_(kInfoBackground)));
    m_ToolTipForeColor = toColor(bag.ReadProperty(u"ToolTipForeColor", Variant::long_(0)));
    m_ToolTipBorderColor = toColor(bag.ReadProperty(u"ToolTipBorderColor", Variant::long_(0)));
    // Each font property defaults to its own copy of the ambient font: fonts equal to it are not
    // saved, and one shared object would make a change of one font change the other.
    m_ToolTipFont = toFont(bag.ReadProperty(u"ToolTipFont", Variant::font(OwnAmbientFont())));
    m_HighlightInfrequents = bag.ReadProperty(u"HighlightInfrequents", Variant::boolean(true)).toBoolean();
    m_AutoSelectTheme = bag.ReadProperty(u"AutoSelectTheme", Variant::boolean(true)).toBoolean();
    m_VisualStyle = bag.ReadProperty(u"VisualStyle", Variant::integer(2)).toLong();
    m_Theme = bag.ReadProperty(u"Theme", Variant::long_(0)).toLong();
    if (m_AutoSelectTheme != VFalse) ApplyDetectedTheme();
    m_MenuShadows = bag.ReadProperty(u"MenuShadows", Variant::boolean(true)).toBoolean();
    m_RightToLeft = bag.ReadProperty(u"RightToLeft", Variant::boolean(false)).toBoolean();
    m_DefaultMenuItemFont = toFont(bag.ReadProperty(u"DefaultMenuItemFont", Variant::font(OwnAmbientFont())));
    m_DefaultMenuItemForeColor = toColor(bag.ReadProperty(u"DefaultMenuItemForeColor", Variant::long_(0)));
    m_Enabled = bag.ReadProperty(u"Enabled", Variant::boolean(true)).toBoolean();
    host_->SetEnabled(m_Enabled != VFalse);
    m_DisabledMenuItemForeColor = toColor(bag.ReadProperty(u"DisabledMenuItemForeColor", Variant::long_(kGrayText)));

    // In both modes: the palette is constant data; the memory DCs and bitmaps are made here.
    CreateMemDCs();
    LoadMenuBitmaps(*m_MemDCArrows, *m_MemDCMargins);
    if (userMode_) AttachHostMessages();
}

}  // namespace vm
