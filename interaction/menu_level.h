// One open menu level under the pointer and the keyboard: the menu window that fShowSubMenu builds
// (installed through menuWindowFactory()), with hover and press walks, leave tracking, cascading
// and closing, the routed-message handler, keyboard navigation and the tooltip state machine.
//
// Rows. The hover and press walks, ItemBandTop and the child anchor read the row layout sizing made
// for the level (RowLayout, the one painting reads). Bands of neighbouring items overlap and the
// upper item wins. A visible separator owns the rows t - D .. t - 3 that no band above has taken:
// with the default spacing that is the one row between the bands around it (and rows 2..4 when the
// separator is the first visible item). Rows that lie in no band and on no separator (above the
// first band, below the last) count as empty rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "interaction/level_scroll.h"
#include "interaction/menu_owner.h"
#include "model/menu_types.h"
#include "runtime/subclass_server.h"
#include "presentation/mem_dc.h"
#include "presentation/menu_window.h"

namespace vm {

// The tooltip's phase, derived from the level's tip flag and timers (nothing more is stored):
// Cold, no tooltip under way; Waiting, the pre-delay runs; Warm, tip mode, where each item's text
// shows after the short display delay until the post-delay ends it.
enum class TipPhase { Cold, Waiting, Warm };
// The child's phase, derived from the child handle and the replacement timer: no child; a child
// open; or a child pending, the old one closed and its replacement waiting for MenuUnloadedTimer.
enum class ChildPhase { NoChild, ChildOpen, ChildPending };

class MenuLevel : public frmMenu, public ISubclass {
public:
    MenuLevel();
    ~MenuLevel() override;

    // Installs MenuLevel as the window fShowSubMenu builds on this thread.
    static void install();

    void InitMenu(InitArgs a) override;
    // The full record of the level's menu (keys, submenu names, tooltips). Without this call
    // InitMenu takes the record fShowSubMenu hands on, else copies it from the control's store,
    // else builds it from the painting items.
    void SetMenuRecord(const tMenuInfo& record) { m_MenuInfo = std::make_shared<const tMenuInfo>(record); }
    // The level's menu as it was when the level was built (empty before InitMenu): what the
    // pointer, the keys and accessibility read. The store may change meanwhile; this does not.
    const tMenuInfo& menuInfo() const;

    // ---- the control, found again on every use ----
    MenuOwner* cMenuPanel();

    // ---- geometry ----
    std::int16_t ItemFromY(float y);        // the enabled caption item pressed at y, else 0
    std::int16_t ItemBandTop(std::int16_t index);  // t - D at the item; 0 beyond the last
    // The level's row layout (the look's, made when the level was sized).
    const RowLayout& rows();

    // ---- pointer (pixels of this window) ----
    void MouseMove(int button, int shift, float x, float y) override;
    void MouseDown(int button, int shift, float x, float y) override;
    void MouseUp(int button, int shift, float x, float y) override;
    // The window's click notification: the click routine, unless the press was on a scroll area.
    void Click() override;
    // The click routine: every level closes and MenuItemClick names m_ClickItem (0: nothing chosen).
    void clickRoutine();

    // ---- cascading and closing ----
    void CloseLevel(bool bTerminate);
    void CloseChild();
    ChildPhase childPhase() const;
    // Set when the host removed items of the shown menu (the control then closes the level): an
    // event still pending names nothing the user acted on and is not raised.
    bool shownRecordChanged_ = false;

    // ---- keyboard ----
    bool ProcessKey(std::int32_t vk, bool bKeyUp, bool bAlt, bool bShift);
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    // ---- tooltips ----
    TipPhase tipPhase() const;
    void ArmToolTip(const std::u16string& text);
    void HideToolTip();
    void CancelToolTip();
    void RestartTipDisplay();

    // ---- ISubclass ----
    std::int32_t WindowProc(std::int32_t hwnd, std::int32_t msg, std::int32_t wParam, std::int32_t lParam) override;
    void AttachMessages();
    void DetachMessages();

    std::int32_t token() const { return token_; }
    // The scrolling of a level taller than its monitor; null for a level that fits.
    LevelScroll* scroller() { return scroller_.get(); }

    // ---- fields beyond the painting ones ----
    std::shared_ptr<cMemDC> lhdcInFreqArrowMem;
    std::int32_t m_PendingX = 0, m_PendingY = 0;
    std::u16string m_PendingKey;
    std::u16string m_PendingSubMenu;
    bool m_Wrapped = false;
    bool m_TrackTimerOn = false;
    bool m_Subclassed = false;
    bool m_TipMode = false, m_TipVisible = false, m_TipPending = false;
    std::int32_t m_TipItem = 0;
    std::u16string m_TipText;
    float m_LastX = 0, m_LastY = 0;
    bool m_MouseInside = false;

    static constexpr std::uintptr_t kLeaveTimerId = 1;

protected:
    void OnLoad() override;
    void OnUnload() override;
    void Paint() override {}  // the first paint is taken from the routed WM_PAINT

private:
    const tMenuItemInfo& item(std::int16_t i) const { return menuInfo().cMMenuItems[static_cast<std::size_t>(i)]; }
    std::int16_t itemCount() const;
    bool selectable(std::int16_t i) const;
    PaintItem paintItem(std::int16_t i) const;
    void paintItemHighlighted(std::int16_t i, int bandTop, bool byPointer);
    void highlightFromKey();
    void enterItem(std::int16_t i, int bandTop, std::int16_t oldCur, int button, int shift, float xTw, float yTw);
    void onSeparator();
    void openChildFromPointer(std::int16_t i, std::int32_t x, std::int32_t y);
    void closeChildForCaption();
    void closeChildNoBand();
    bool openChildFromKey(std::int32_t x);
    bool closeFromKey();
    void screenTwips(float x, float y, float& xTw, float& yTw);
    bool cursorInside(vm::Point* rel = nullptr);
    void leaveTest();
    void firstPaint();
    void menuUnloadedTick();
    void preTick();
    void postTick();
    void displayTick();
    std::int16_t highlightedCaption();
    void raise(std::int16_t item, ItemEventKind kind, int button, int shift, float xTw, float yTw);
    bool replacementPending() const;
    void leaveOwnerAndParent();
    void closeOrphans();

    std::int32_t token_ = 0;
    bool leftOpenList_ = false;  // RemoveOpenMenu has run for this level
    // The last press fell on a scroll area: its release and click choose nothing.
    bool pressOnScrollArea_ = false;
    std::int16_t litItem_ = 0;  // the item the last highlight was painted for
    // m_MenuInfo: shared with the builder, never written after InitMenu.
    std::shared_ptr<const tMenuInfo> m_MenuInfo;
    std::unique_ptr<LevelScroll> scroller_;
};

}  // namespace vm
