// The toolbar's remaining messages: the common-control toolbar queries, a
// settings change, the right and double click, control colours, the
// tooltip kind and the glass flag.
#include "ui/toolbars/RuzaToolBar.h"

#include "controls/toolbarmsg.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {
constexpr UINT kSettingsNonClientMetrics = 0x2A;  // SPI_SETNONCLIENTMETRICS
constexpr UINT kSettingsWorkArea = 0x2F;          // SPI_SETWORKAREA
constexpr UINT kSettingsIconTitleFont = 0x22;     // SPI_SETICONTITLELOGFONT
constexpr WPARAM kTooltipKindToolbar = 2;         // the toolbar tooltip kind's bit and type
}  // namespace

// ---------------------------------------------------------------- the toolbar control's queries

LRESULT CRuzaToolBar::OnButtonCount(WPARAM, LPARAM) { return GetCount(); }

LRESULT CRuzaToolBar::OnGetItemRect(WPARAM wParam, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    // The index is compared as a signed int, so a negative one is refused too. On FALSE the
    // caller's rectangle is left untouched.
    if (rect == NULL || (int)wParam < 0 || (int)wParam >= GetCount())
        return FALSE;
    GetItemRect((int)wParam, rect);
    return TRUE;
}

LRESULT CRuzaToolBar::OnGetButton(WPARAM wParam, LPARAM lParam) {
    auto* out = reinterpret_cast<TBBUTTON*>(lParam);
    if (out == NULL || GetButton((int)wParam) == NULL)
        return FALSE;
    const UINT style = GetButtonStyle((int)wParam);
    *out = TBBUTTON{};
    out->iBitmap = 0;
    out->idCommand = (int)GetItemID((int)wParam);
    // The button style packs two fields: the low byte is the control's style and bits 16 to 23 are
    // its state. A value of 0x00040002 gives fsStyle 0x02 and fsState 0x04.
    out->fsStyle = (BYTE)(style & 0xFF);
    out->fsState = (BYTE)((style >> 16) & 0xFF);
    return TRUE;
}

LRESULT CRuzaToolBar::OnGetButtonText(WPARAM wParam, LPARAM lParam) {
    // The message names a command, not a position. An unknown command yields an empty text and
    // length 0.
    const int index = CommandToIndex((UINT)wParam, 0);
    const CString text = index >= 0 ? GetButtonText(index) : CString();
    if (lParam != 0)
        wcscpy(reinterpret_cast<WCHAR*>(lParam), text);
    return text.GetLength();
}

// ---------------------------------------------------------------- settings, clicks and colours

void CRuzaToolBar::OnSettingChange(UINT flags, LPCTSTR section) {
    CRuzaBaseToolBar::OnSettingChange(flags, section);
    if (flags == kSettingsNonClientMetrics || flags == kSettingsWorkArea || flags == kSettingsIconTitleFont) {
        // The fonts are renewed before the layout, so that button sizes are worked out with the
        // new ones.
        GetGlobalData().UpdateFonts();
        AdjustLayout();
    }
}

void CRuzaToolBar::OnRButtonDown(UINT flags, CPoint point) {
    CRuzaBaseToolBar::OnRButtonDown(flags, point);
    if (m_bCustomizeMode)
        return;
    CWnd* parent = GetParent();
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)))
        parent->SetFocus();
}

void CRuzaToolBar::OnLButtonDblClk(UINT flags, CPoint point) {
    const int hit = HitTest(point);
    if (CRuzaToolbarButton* button = GetButton(hit)) {
        // The button's double-click handler may destroy this bar or replace its buttons, so the
        // guard is set up before the call.
        const CRuzaWindowGuard guard(this);
        button->OnDblClk(this);
        // The guard is asked first, because GetButton may not be called on a destroyed bar. The
        // second test catches a button that was removed or moved; the old pointer is then only
        // compared, not used.
        if (!guard.IsAlive() || GetButton(hit) != button)
            return;
        // The system-menu button of a maximised child takes no second press.
        auto* menuButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button);
        // Windows sends a double click in place of the second button-down message. Passing it on
        // as a press keeps two quick clicks on a button working as two clicks.
        if (menuButton == NULL || menuButton->IsRegularMenuButton())
            OnLButtonDown(flags, point);
        return;
    }
    // A double click beside the buttons goes to the control bar's handler while docked; a floating
    // bar's frame returns to its recent dock position.
    if (!IsFloating()) {
        CRuzaControlBar::OnLButtonDblClk(flags, point);
        return;
    }
    if (CRuzaFloatFrame* mini = GetParentMiniFrame(TRUE))
        mini->DockFrameToRecentPos();
}

HBRUSH CRuzaToolBar::OnCtlColor(CDC* pDC, CWnd* wnd, UINT kind) {
    HBRUSH brush = CRuzaBaseToolBar::OnCtlColor(pDC, wnd, kind);
    // Buttons get a say only when the look themes control colours or an unlocked bar is being
    // customized. Otherwise the base brush stands.
    if (!CRuzaVisualManager::GetInstance()->IsToolbarCtlColorThemed() && !(m_bCustomizeMode && !m_bLocked))
        return brush;
    const HWND hwnd = wnd != NULL ? wnd->GetSafeHwnd() : NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        // The first button that owns the control decides and the search ends there. If it returns
        // no brush, the base one is used.
        if (button != NULL && button->IsOwnerOf(hwnd)) {
            HBRUSH own = button->OnCtlColor(pDC, kind);
            return own != NULL ? own : brush;
        }
    }
    return brush;
}

// ---------------------------------------------------------------- tooltips and glass

LRESULT CRuzaToolBar::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if ((wParam & kTooltipKindToolbar) == 0)
        return 0;
    CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, kTooltipKindToolbar);
    // The new tooltip control knows none of the tools registered with the old one. Both records
    // are cleared before UpdateTooltips, so that it does not take them as still registered.
    m_registeredTools.clear();
    m_hwndRegisteredToolTip = NULL;
    UpdateTooltips();
    return 0;
}

LRESULT CRuzaToolBar::OnSetControlAeroFlag(WPARAM wParam, LPARAM lParam) {
    CRuzaWnd::OnSetControlAero(wParam, lParam);
    // Buttons keep their own glass setting, so the flag is handed to each of them after the base
    // handler has run.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button != NULL)
            button->SetOnGlass(aeroMode);
    }
    return 0;
}
