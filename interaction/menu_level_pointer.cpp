// MenuLevel under the pointer: hover, press, release and the click routine.
#include "interaction/menu_level.h"

#include <utility>

#include "model/control_error.h"
#include "runtime/automation.h"
#include "presentation/item_paint.h"
#include "interaction/level_accessible.h"

namespace vm {

// ---------------------------------------------------------------- pointer

void MenuLevel::MouseMove(int button, int shift, float x, float y) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (m_Closing) return;
        float xTw = 0, yTw = 0;
        m_MouseInside = cursorInside();
        screenTwips(x, y, xTw, yTw);
        if (!m_MouseInside) CancelToolTip();
        if (!m_TrackTimerOn) {
            m_TrackTimerOn = true;
            platform().SetTimer(m_hWndMB, kLeaveTimerId, 10);
        }
        if (x == m_LastX && y == m_LastY) return;
        m_LastX = x;
        m_LastY = y;
        // A scroll area holds no row: the walk below finds none there.
        if (scroller_) scroller_->pointerAt(m_MouseInside, y);

        const std::int16_t oldCur = m_CurItem;
        if (m_MouseInside) {
            // The hover walk takes every row, separators too: the upper band wins.
            if (const LevelRow* row = rows().rowAt(y, [&](const LevelRow& r) { return r.item <= itemCount(); })) {
                if (row->separator)
                    onSeparator();
                else
                    enterItem(row->item, row->top, oldCur, button, shift, xTw, yTw);
                return;
            }
        } else if (const LevelRow* row = m_HoverItem <= itemCount() ? rows().find(m_HoverItem) : nullptr) {
            // The pointer went over to the open child: its parent item keeps its highlight.
            if (item(row->item).cMIStyle == tsSubMenu && m_hWndChild > 0) paintItemHighlighted(row->item, row->top, true);
            return;
        }
        // An empty row, or the pointer outside without having been on an item.
        EraseHighlight();
        closeChildNoBand();
    });
}

void MenuLevel::enterItem(std::int16_t i, int bandTop, std::int16_t oldCur, int button, int shift, float xTw,
                          float yTw) {
    m_HoverItem = i;
    m_CurItem = i;
    if (i != m_TipItem) HideToolTip();
    if (i == oldCur) return;
    EraseHighlight();
    m_MouseHighlight = true;
    paintItemHighlighted(i, bandTop, true);

    const tMenuItemInfo& it = item(i);
    if (it.cMIEnabled == VFalse) return;
    if (it.cMIStyle == tsSubMenu) {
        m_TipItem = i;
        // While a replacement is pending, the child about to open is the one to compare with: back
        // on the item whose child was already closed, the request becomes this item's again.
        if (it.cMIKey != (replacementPending() ? m_PendingKey : m_ChildKey)) {
            const std::int32_t x = look().rightToLeft ? 0 : static_cast<std::int32_t>(roundHalfEven(ScaleWidth() - 4.0));
            openChildFromPointer(i, x, bandTop);
        }
    } else {
        m_TipText = it.cMIToolTipText;
        if (m_TipText.empty()) {
            // A caption cut short by the monitor's width shows whole in the tooltip.
            LevelCanvas canvas(*this);
            if (CaptionIsCut(canvas, look(), paintItem(i))) m_TipText = CaptionWithoutMnemonic(it.cMICaption);
        }
        if (i != m_TipItem) ArmToolTip(m_TipText);
        closeChildForCaption();
    }
    raise(i, ItemEventKind::MouseMove, button, shift, xTw, yTw);
}

void MenuLevel::onSeparator() {
    HideToolTip();
    closeChildNoBand();
}

void MenuLevel::MouseDown(int button, int shift, float x, float y) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        m_ClickItem = 0;  // a press whose release went elsewhere is over
        // A scroll arrow scrolls: the menu stays as it is and the host hears nothing of it.
        pressOnScrollArea_ = scroller_ && scroller_->Press(y);
        if (pressOnScrollArea_) return;
        float xTw = 0, yTw = 0;
        screenTwips(x, y, xTw, yTw);
        EraseHighlight();
        CancelToolTip();
        // The press walk: a disabled caption, or no caption band, chooses nothing.
        const std::int16_t pressed = ItemFromY(y);
        if (pressed <= 0) return;
        m_ClickItem = pressed;
        raise(pressed, ItemEventKind::MouseDown, button, shift, xTw, yTw);
    });
}

void MenuLevel::MouseUp(int button, int shift, float x, float y) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (pressOnScrollArea_) return;
        float xTw = 0, yTw = 0;
        screenTwips(x, y, xTw, yTw);
        // What the user sees chosen is what runs: the item shown highlighted at the release, when
        // it can be chosen; else the pressed one (whose highlight stays when the pointer leaves).
        if (const std::int16_t lit = highlightedCaption()) m_ClickItem = lit;
        EraseHighlight();
        MenuOwner* owner = cMenuPanel();
        if (m_ClickItem <= 0) return;
        if (!owner) {
            closeOrphans();
            return;
        }
        const std::int16_t menuIndex = m_MenuIndex, clicked = m_ClickItem;
        const Handle control = m_hWndControl;
        raise(clicked, ItemEventKind::MouseUp, button, shift, xTw, yTw);
        if (shownRecordChanged_) return;
        deliverItemEvent(control, ItemEvent{ItemEventKind::Click, menuIndex, clicked}, true);
    });
}

std::int16_t MenuLevel::highlightedCaption() {
    // The lit item, not m_CurItem: leave tracking forgets the current item but keeps its highlight.
    if (!highlightShown() || litItem_ < 1 || litItem_ > itemCount() || !rows().find(litItem_)) return 0;
    const tMenuItemInfo& it = item(litItem_);
    const bool choosable = it.cMIStyle == tsMenuCaption && it.cMIEnabled != VFalse && it.cMIVisible != VFalse;
    return choosable ? litItem_ : 0;
}

void MenuLevel::Click() {
    if (std::exchange(pressOnScrollArea_, false)) return;
    clickRoutine();
}

void MenuLevel::clickRoutine() {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (cMenuPanel())
            deliverItemEvent(m_hWndControl, ItemEvent{ItemEventKind::Click, m_MenuIndex, m_ClickItem}, true);
        else
            closeOrphans();
    });
}

}  // namespace vm
