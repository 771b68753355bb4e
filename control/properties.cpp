// The public properties: checks, side effects and the property-changed notification.
#include "control/velmora30.h"

#include "keyboard/key_names.h"
#include "model/control_error.h"
#include "presentation/theme_detect.h"

namespace vm {

namespace {

// A let stores its value in the state field and then calls PropertyChanged, so whoever is notified
// already reads the new value. Where a value is checked, the check comes first, and a refused one
// changes nothing and notifies nobody. Some lets do more: they detect a theme, round the spacing
// or pass the enabled state to the window. The hot-key name methods only forward to free functions
// and send no notification.
constexpr std::int32_t kLongestToolTipTime = 30000;

// Both ends are allowed: 0 and 30000 pass, -1 and 30001 raise the error.
void checkToolTipTime(std::int32_t ms) {
    if (ms < 0 || ms > kLongestToolTipTime) RaiseControlError(code::ToolTipTimeOutOfRange, tag::Velmora30);
}

}  // namespace

void Velmora30::PropertyChanged(const char16_t* name) {
    std::u16string n(name);
    host_->PropertyChanged(n);
    // Tested first because calling an empty std::function throws.
    if (OnPropertyChanged) OnPropertyChanged(n);
}

void Velmora30::ApplyDetectedTheme() {
    // The theme in force goes in as an Integer: a Long theme outside its range overflows here.
    m_Theme = DetectTheme(checkedInt16(m_Theme), m_hWnd);
}

// A theme chosen with SetTheme is lost either way: turning this on replaces it with the detected
// theme, turning it off resets it to 0.
void Velmora30::SetAutoSelectTheme(VBool v) {
    m_AutoSelectTheme = v;
    if (v != VFalse)
        ApplyDetectedTheme();
    else
        m_Theme = 0;
    PropertyChanged(u"AutoSelectTheme");
}

void Velmora30::SetDefaultMenuItemFont(FontRef f) {
    m_DefaultMenuItemFont = std::move(f);
    PropertyChanged(u"DefaultMenuItemFont");
}

void Velmora30::SetDefaultMenuItemForeColor(OleColor c) {
    m_DefaultMenuItemForeColor = c;
    PropertyChanged(u"DefaultMenuItemForeColor");
}

void Velmora30::SetDisabledMenuItemForeColor(OleColor c) {
    m_DisabledMenuItemForeColor = c;
    PropertyChanged(u"DisabledMenuItemForeColor");
}

// Three places hold this state: the field, which ProcessHotKey reads, the host object and the
// window itself.
void Velmora30::SetEnabled(VBool v) {
    m_Enabled = v;
    host_->SetEnabled(v != VFalse);
    platform().EnableWindow(static_cast<Handle>(m_hWnd), v != VFalse);
    PropertyChanged(u"Enabled");
}

// Asks the host each time, whereas m_hWnd is a copy taken by InitProperties or ReadProperties.
std::int32_t Velmora30::hWnd() const { return static_cast<std::int32_t>(host_->hWnd()); }

std::u16string Velmora30::HotKeyConstant(std::int16_t iKey) const { return GetHotKeyConstant(iKey); }
void Velmora30::SetHotKeyConstant(std::int16_t iKey, const std::u16string& name) { LetHotKeyConstant(iKey, name); }
Variant Velmora30::HotKeyConstants() const { return GetHotKeyConstants(); }
void Velmora30::SetHotKeyConstants(const Variant& table) { LetHotKeyConstants(table); }

void Velmora30::SetHighlightInfrequents(VBool v) {
    m_HighlightInfrequents = v;
    PropertyChanged(u"HighlightInfrequents");
}

// The field holds the spacing plus 7, so a field of 9 reads as 2.
std::int16_t Velmora30::MenuItemSpacing() const { return subInt16(m_MenuItemSpacing, 7); }

// Negative values become 0 and odd ones go up by one: 5 becomes 6 and is stored as 13, -3 becomes
// 0 and is stored as 7. The largest value accepted is 32760, because adding 7 gives 32767, the top
// of the Integer range; above that the addition overflows and the field keeps its old value.
void Velmora30::SetMenuItemSpacing(std::int16_t v) {
    // Spacing is kept even so that an item's text centres on whole pixels.
    if (v < 0)
        v = 0;
    else if (v % 2 != 0)
        v = addInt16(v, 1);
    m_MenuItemSpacing = addInt16(v, 7);
    PropertyChanged(u"MenuItemSpacing");
}

void Velmora30::SetMenuShadows(VBool v) {
    m_MenuShadows = v;
    PropertyChanged(u"MenuShadows");
}

void Velmora30::SetRightToLeft(VBool v) {
    m_RightToLeft = v;
    PropertyChanged(u"RightToLeft");
}

// AutoSelectTheme is not switched off by this, so a later detection replaces the value set here.
void Velmora30::SetTheme(std::int32_t v) {
    m_Theme = v;
    PropertyChanged(u"Theme");
}

// The tooltip colours and font reach the tooltip host at the next ShowToolTip, through
// syncToolTipHost.
void Velmora30::SetToolTipBackColor(OleColor c) {
    m_ToolTipBackColor = c;
    PropertyChanged(u"ToolTipBackColor");
}

void Velmora30::SetToolTipForeColor(OleColor c) {
    m_ToolTipForeColor = c;
    PropertyChanged(u"ToolTipForeColor");
}

void Velmora30::SetToolTipBorderColor(OleColor c) {
    m_ToolTipBorderColor = c;
    PropertyChanged(u"ToolTipBorderColor");
}

void Velmora30::SetToolTipPreTime(std::int32_t ms) {
    checkToolTipTime(ms);
    m_ToolTipPreTime = ms;
    PropertyChanged(u"ToolTipPreTime");
}

void Velmora30::SetToolTipPostTime(std::int32_t ms) {
    checkToolTipTime(ms);
    m_ToolTipPostTime = ms;
    PropertyChanged(u"ToolTipPostTime");
}

void Velmora30::SetToolTipFont(FontRef f) {
    m_ToolTipFont = std::move(f);
    PropertyChanged(u"ToolTipFont");
}

// Read by fShowSubMenu when it builds a level, so the new style applies from the next level shown.
void Velmora30::SetVisualStyle(std::int32_t v) {
    m_VisualStyle = v;
    PropertyChanged(u"VisualStyle");
}

// The collection is given the window handle, not a pointer to this control.
std::shared_ptr<cPopMenus> Velmora30::Menus() { return std::make_shared<cPopMenus>(m_hWnd); }

std::int16_t Velmora30::AddMenuItem(std::int16_t MenuIndex, const std::u16string& Key, const std::u16string& Caption,
                                    VBool Checked, VBool Enabled, std::int16_t Icon, std::int16_t IconDisabled,
                                    std::int16_t IconHover, std::int16_t Indent, const Variant& ItemData,
                                    std::int16_t Style, const std::u16string& SubMenuName, const std::u16string& Tag,
                                    const std::u16string& ToolTipText, const std::u16string& HotKey,
                                    VBool Infrequent) {
    // The base class has to be named, since this method hides the one it calls. The added last
    // argument is the default text colour in force at this moment.
    return MenuStore::AddMenuItem(MenuIndex, Key, Caption, Checked, Enabled, Icon, IconDisabled, IconHover, Indent,
                                  ItemData, Style, SubMenuName, Tag, ToolTipText, HotKey, Infrequent,
                                  m_DefaultMenuItemForeColor);
}

}  // namespace vm
