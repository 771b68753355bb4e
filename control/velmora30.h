// The popup-menu control. A container (the COM layer, or a C++ host directly) creates it with
// its site, then calls InitProperties for a new instance or ReadProperties for a saved one,
// WriteProperties to save it, Resize when it asks for another size, and Terminate at the end.
//
// Design mode (the site answers UserMode False) gives a control without its window property,
// keyboard-hook entry or host attachments: every collection object then fails with error 1.
//
// Errors reach the caller as vm::AutomationError (number, source, description). Events reach the
// listener set with SetEventListener (control/events.h).
//
// Menu windows, the keyboard hook and the host monitor find the control through its token as a
// MenuOwner; none of them holds it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control/events.h"
#include "control/velmora30_state.h"
#include "interaction/host_monitor.h"
#include "interaction/menu_lifetime.h"
#include "interaction/menu_owner.h"
#include "interaction/tooltip.h"
#include "keyboard/hot_keys.h"
#include "control/collections/collections.h"
#include "model/menu_store.h"
#include "runtime/ambient.h"
#include "runtime/form.h"
#include "runtime/property_bag.h"
#include "runtime/user_control.h"

namespace vm {

class Velmora30 : public Velmora30State, public MenuStore, public MenuLifetime, public MenuOwner {
public:
    // The window property that carries the control's token on its own window.
    static constexpr const char16_t* kObjectPtrProperty = u"Velmora30:ObjectPtr";
    static constexpr double kWidthTwips = 510, kHeightTwips = 495;

    // Creates the control's own window on the site and runs Initialize. A null site answers like
    // a container without opinions (user mode, default ambient font).
    explicit Velmora30(std::shared_ptr<ContainerSite> site = nullptr);
    // Terminates first when the container did not; errors are dropped there.
    ~Velmora30() override;
    Velmora30(const Velmora30&) = delete;
    Velmora30& operator=(const Velmora30&) = delete;

    // ---- container life-cycle calls ----
    void Initialize();
    void InitProperties();
    void ReadProperties(PropertyBag& bag);
    void WriteProperties(PropertyBag& bag);
    void Resize();
    void Terminate();

    // True when the user-mode steps ran (window property and hook entry).
    bool InitRuntime();
    void CreateMemDCs();

    // The live control whose window carries a live token, or nullptr: a dead window, no property
    // or a token whose control has gone.
    static Velmora30* FromWindow(std::int32_t hWnd);
    std::int32_t Token() const { return token_; }
    bool Terminated() const { return terminated_; }
    UserControlHost& Host() { return *host_; }

    // Told the name of each property a let or set changed, after the container's own
    // notification (the COM layer forwards it to its connection points).
    std::function<void(const std::u16string&)> OnPropertyChanged;

    // ---- properties ----
    VBool AutoSelectTheme() const { return m_AutoSelectTheme; }
    void SetAutoSelectTheme(VBool v);
    FontRef DefaultMenuItemFont() const { return m_DefaultMenuItemFont; }
    void SetDefaultMenuItemFont(FontRef f);  // by reference, no copy
    OleColor DefaultMenuItemForeColor() const { return m_DefaultMenuItemForeColor; }
    void SetDefaultMenuItemForeColor(OleColor c);
    OleColor DisabledMenuItemForeColor() const { return m_DisabledMenuItemForeColor; }
    void SetDisabledMenuItemForeColor(OleColor c);
    VBool Enabled() const { return m_Enabled; }
    void SetEnabled(VBool v);
    std::int32_t hWnd() const;
    std::u16string HotKeyConstant(std::int16_t iKey) const;
    void SetHotKeyConstant(std::int16_t iKey, const std::u16string& name);
    Variant HotKeyConstants() const;
    void SetHotKeyConstants(const Variant& table);
    VBool HighlightInfrequents() const { return m_HighlightInfrequents; }
    void SetHighlightInfrequents(VBool v);
    std::int16_t MenuItemSpacing() const;
    void SetMenuItemSpacing(std::int16_t v);
    VBool MenuShadows() const { return m_MenuShadows; }
    void SetMenuShadows(VBool v);
    VBool RightToLeft() const { return m_RightToLeft; }
    void SetRightToLeft(VBool v);
    std::int32_t Theme() const { return m_Theme; }
    void SetTheme(std::int32_t v);
    OleColor ToolTipBackColor() const { return m_ToolTipBackColor; }
    void SetToolTipBackColor(OleColor c);
    OleColor ToolTipForeColor() const { return m_ToolTipForeColor; }
    void SetToolTipForeColor(OleColor c);
    OleColor ToolTipBorderColor() const { return m_ToolTipBorderColor; }
    void SetToolTipBorderColor(OleColor c);
    std::int32_t ToolTipPreTime() const { return m_ToolTipPreTime; }
    void SetToolTipPreTime(std::int32_t ms);
    std::int32_t ToolTipPostTime() const { return m_ToolTipPostTime; }
    void SetToolTipPostTime(std::int32_t ms);
    FontRef ToolTipFont() const { return m_ToolTipFont; }
    void SetToolTipFont(FontRef f);
    std::int32_t VisualStyle() const { return m_VisualStyle; }
    void SetVisualStyle(std::int32_t v);
    // A new collection object on every call.
    std::shared_ptr<cPopMenus> Menus();

    // ---- store ----
    // Adds an item that starts with the current DefaultMenuItemForeColor.
    std::int16_t AddMenuItem(std::int16_t MenuIndex, const std::u16string& Key, const std::u16string& Caption,
                             VBool Checked, VBool Enabled, std::int16_t Icon, std::int16_t IconDisabled,
                             std::int16_t IconHover, std::int16_t Indent, const Variant& ItemData,
                             std::int16_t Style, const std::u16string& SubMenuName, const std::u16string& Tag,
                             const std::u16string& ToolTipText, const std::u16string& HotKey, VBool Infrequent);

    // ---- public methods ----
    // A modal box with the product's name, version and links; returns when it is closed.
    void About();
    // X, Y: screen twips of the menu's top-left corner (top-right under RightToLeft). A key that no
    // menu has (keys compare exactly) shows nothing. Menus already showing stay.
    void PopUpMenu(const std::u16string& lMenuKey, float X, float Y);
    // Closes every menu window on the thread, of every control, and the tooltips they put up.
    void HideMenus();
    // An image-list control object, or a Long image-list handle (0: none). Anything else raises
    // &H80040419 and leaves the control without an image list.
    void SetImageList(const Variant& ImageListControl);
    // The same with an image-list handle of full pointer width (a 64-bit host's LongPtr).
    void SetImageListHandle(Handle hImageList);
    // Closes the levels showing this control's menus (with their tooltip), then empties the store.
    void ClearAll();

    // ---- events ----
    // Not owned; nullptr for none. The listener may terminate or destroy the control from a handler.
    void SetEventListener(Velmora30Events* listener) { events_ = listener; }
    Velmora30Events* EventListener() const { return events_; }

    // ---- menu lifetime (MenuOwner) ----
    void CloseMenus() override;
    Handle ShowSubMenuByKey(const std::u16string& key, Handle parent, float x, float y) override;
    void UnloadMenuWindow(Handle h) override;
    void CloseChildOf(Handle h) override;
    void AddOpenMenu(Handle h) override;
    void RemoveOpenMenu(Handle h) override;
    // The design's entry for an item event by name; it goes the one way every item event goes
    // (deliverItemEvent), and a name other than the four events raises nothing.
    void RaiseMenuItemEvent(std::int16_t MenuIndex, std::int16_t MenuItemIndex, const std::u16string& name,
                            std::int16_t Button, std::int16_t Shift, float X, float Y, bool closeFirst);
    void raiseItemEvent(const ItemEvent& e) override;
    using MenuLifetime::KillAllMenus;  // every menu window of every control on this thread
    // Closes, with their children, the open levels that show a menu at a position first..last: a
    // removal from a shown menu must not leave a level whose next event names whatever moved
    // into the removed place.
    void CloseLevelsShowing(std::int16_t first, std::int16_t last);
    // Builds one level of menu lMenuIndex (X, Y screen twips in and out); its window handle, or 0.
    Handle fShowSubMenu(std::int16_t lMenuIndex, float& X, float& Y, std::int32_t width, std::int16_t levelFlag,
                        Handle hWndParentMenu, const std::u16string& key);

    const std::vector<Handle>& OpenMenus() const override { return MenuLifetime::OpenMenus(); }
    Handle LastMenu() const override { return MenuLifetime::LastMenu(); }
    // Positions convert with the screen's exact ratio; m_TwipsPerPixelX/Y keep their Integers.
    float TwipsPerPixelX() const override { return static_cast<float>(Form::twipsPerPixelX()); }
    float TwipsPerPixelY() const override { return static_cast<float>(Form::twipsPerPixelY()); }
    bool copyMenuRecord(std::int16_t menuIndex, tMenuInfo& out) const override;

    // ---- hot keys ----
    bool ProcessHotKey(std::int32_t VirtualKey, bool KeyUp, bool AltDown, bool ShiftDown) override;

    // ---- host window ----
    // The host form's window (the MDI frame for an MDI child form, also kept in m_MDIhWndParent);
    // 0 when the container's parent object gives none. Never raises.
    std::int32_t GetHostWindow();
    bool IsMDIChildHost();
    // GetActiveWindow() is m_hWndParent; False on any error.
    bool IsHostActive();
    void AttachHostMessages();
    void DetachHostMessages();
    const HostMonitor& Monitor() const { return monitor_; }

    // ---- tooltips ----
    // Screen pixels; -1 for either means the cursor. False when one is up or the text is empty.
    bool ShowToolTip(const std::u16string& text, std::int32_t x, std::int32_t y);
    bool ShowToolTipAtCursor(const std::u16string& text) { return ShowToolTip(text, -1, -1); }
    bool showToolTipFor(Handle forLevel, const std::u16string& text) override;
    // Closes a tooltip window that is still up; m_ToolTipForm becomes none.
    void ClearToolTip() override;
    void clearToolTipOf(Handle forLevel) override { tip_.clearOf(forLevel); }

private:
    void PropertyChanged(const char16_t* name);
    void ApplyDetectedTheme();
    // A copy of the container's ambient font, for one font property alone.
    FontRef OwnAmbientFont();

    const MenuStore& store() const { return *this; }  // reads that leave the revision alone
    void raiseClick(std::int16_t MenuIndex, std::int16_t MenuItemIndex);
    // SetImageList's last steps: the handle taken, and the image size read from it.
    void takeImageList(Handle handle);
    // The control's own window is being destroyed while the object lives on.
    void WindowDestroyed();
    void syncMonitor();
    void syncToolTipHost();

    std::unique_ptr<UserControlHost> host_;
    Velmora30Events* events_ = nullptr;
    ToolTipHost tip_;

public:
    // The one tooltip window, or none: the tooltip host's own field under the control's name.
    std::shared_ptr<frmToolTip>& m_ToolTipForm = tip_.m_ToolTipForm;

private:
    HostMonitor monitor_{*this};
    HotKeyIndex hotKeys_;
    std::int32_t token_ = 0;     // 0 until published on the window
    bool userMode_ = false;      // the user-mode start-up steps ran
    bool terminated_ = false;
};

}  // namespace vm
