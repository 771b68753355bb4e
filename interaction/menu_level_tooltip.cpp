// MenuLevel's tooltip: arming, showing and hiding it on the level's timers.
#include "interaction/menu_level.h"


namespace vm {

// ---------------------------------------------------------------- tooltips

void MenuLevel::RestartTipDisplay() {
    TipDisplayTimer.SetEnabled(false);
    TipDisplayTimer.SetEnabled(true);
}

TipPhase MenuLevel::tipPhase() const {
    if (m_TipMode) return TipPhase::Warm;
    return ToolTipPreTimer.Enabled() ? TipPhase::Waiting : TipPhase::Cold;
}

void MenuLevel::ArmToolTip(const std::u16string& text) {
    if (!cMenuPanel()) return;
    switch (tipPhase()) {
        case TipPhase::Warm:  // the new text shows after the display delay
            m_TipText = text;
            RestartTipDisplay();
            m_TipPending = true;
            break;
        case TipPhase::Cold:  // the pre-delay starts
            ToolTipPreTimer.SetEnabled(true);
            ToolTipPostTimer.SetEnabled(false);
            break;
        case TipPhase::Waiting:  // the pre-delay already runs
            break;
    }
}

void MenuLevel::preTick() {
    m_TipMode = true;
    if (!m_TipText.empty()) {
        RestartTipDisplay();
        m_TipPending = true;
    }
    ToolTipPreTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(true);
}

void MenuLevel::displayTick() {
    if (!m_TipPending) return;
    m_TipPending = false;
    if (MenuOwner* owner = cMenuPanel()) m_TipVisible = owner->showToolTipFor(m_hWndMB, m_TipText);
    m_TipItem = m_CurItem;
    ToolTipPostTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(true);
}

void MenuLevel::postTick() {
    ToolTipPreTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(false);
    HideToolTip();
    m_TipMode = false;
    m_TipItem = -1;
}

void MenuLevel::HideToolTip() {
    if (MenuOwner* owner = cMenuPanel()) {
        owner->ClearToolTip();
        if (tipPhase() == TipPhase::Waiting) {  // the pre-delay starts over
            ToolTipPreTimer.SetEnabled(false);
            ToolTipPreTimer.SetEnabled(true);
        }
    }
    m_TipVisible = false;
    m_TipPending = false;
    TipDisplayTimer.SetEnabled(false);
}

void MenuLevel::CancelToolTip() {
    m_TipMode = false;
    m_TipPending = false;
    m_TipText.clear();
    ToolTipPreTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(false);
    TipDisplayTimer.SetEnabled(false);
    if (MenuOwner* owner = cMenuPanel()) owner->ClearToolTip();
    m_TipVisible = false;
    m_TipItem = -1;
}

}  // namespace vm
