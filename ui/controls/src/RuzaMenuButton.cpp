/*
 * A button that opens a popup menu on a click, Return, Space or Down and tells its parent of a
 * choice with an ordinary BN_CLICKED. The input handlers lead to OnShowMenu, which returns only
 * after the menu has closed and leaves the chosen command in m_nMenuResult. Meanwhile
 * m_bMenuIsActive blocks a second opening and changes how mouse and focus messages are handled.
 * m_bClickOnMenu records whether the last press was meant for the menu, so that its release is not
 * passed on as a click.
 */
#include "ui/controls/RuzaMenuButton.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/user.h"

IMPLEMENT_DYNAMIC(CRuzaMenuButton, CRuzaButton)

namespace {

// The arrow part is the menu glyph and this much space.
constexpr int kArrowPadding = 10;
// Menu glyphs of the arrow.
constexpr int kGlyphArrowDown = 13;
constexpr int kGlyphArrowRight = 14;
// Glyph state: greyed.
constexpr int kGlyphStateGrey = 1;
// How far the face moves while pressed (the classic look).

}  // namespace

CRuzaMenuButton::CRuzaMenuButton()
    : m_bRightArrow(FALSE),
      m_hMenu(NULL),
      m_nMenuResult(0),
      m_bStayPressed(FALSE),
      m_bOSMenu(TRUE),
      m_bDefaultClick(FALSE),
      m_bMenuIsActive(FALSE),
      m_bClickOnMenu(FALSE) {
}

BEGIN_MESSAGE_MAP(CRuzaMenuButton, CRuzaButton)
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CRect CRuzaMenuButton::GetArrowRect() const {
    // OnDrawImageAndText works out the painted arrow with the same width; change both together, or
    // clicks and picture no longer match.
    CRect client;
    GetClientRect(client);
    client.left = client.right - CRuzaMenuGlyphImages::GetSize().cx - kArrowPadding;
    return client;
}

void CRuzaMenuButton::ReleaseHeldCapture() {
    // ReleaseCapture would also take the capture from another window of the thread, hence the
    // check.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

CSize CRuzaMenuButton::SizeToContent(BOOL bCalcOnly) {
    // The base only calculates here, whatever bCalcOnly says, so that the window is resized once
    // and with the glyph's width included.
    CSize size = CRuzaButton::SizeToContent(TRUE);
    size.cx += CRuzaMenuGlyphImages::GetSize().cx;
    if (!bCalcOnly) SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

// ------------------------------------------------------------ the menu

void CRuzaMenuButton::OnShowMenu() {
    if (m_hMenu == NULL || m_bMenuIsActive) return;
    CRect window;
    GetWindowRect(window);
    // With a right arrow the menu opens at the button's top right corner, otherwise below its left
    // edge.
    const int x = m_bRightArrow ? window.right : window.left;
    const int y = m_bRightArrow ? window.top : window.bottom;
    if (m_bStayPressed) {
        SetPushed(TRUE);
        SetHighlighted(TRUE);
    }
    m_bMenuIsActive = TRUE;
    Invalidate();

    // The platform's menu, or the layer's context-menu manager when the
    // button asks for it and the application made one.
    const CRuzaWindowGuard guard(this);
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    if (m_bOSMenu || manager == nullptr) {
        // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed.
        // Messages are dispatched while it is open, so the button may be destroyed before it
        // returns.
        m_nMenuResult = (int)::TrackPopupMenu(m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, GetSafeHwnd(), NULL);
    } else {
        m_nMenuResult = (int)manager->TrackPopupMenu(m_hMenu, x, y, this, FALSE);
        if (guard.IsAlive()) SetFocus();
    }
    if (!guard.IsAlive()) return;
    // A dismissed menu sends nothing. The message carries the button's own control ID, so the
    // chosen command is found in m_nMenuResult alone. m_bMenuIsActive is still set while the
    // parent handles it, and the menu cannot open again from there.
    if (m_nMenuResult != 0) {
        CWnd* parent = GetParent();
        if (parent != nullptr &&
            !CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                                    (LPARAM)GetSafeHwnd()))
            return;  // the parent destroyed the button: touch nothing
    }
    SetPushed(FALSE);
    SetHighlighted(FALSE);
    m_bMenuIsActive = FALSE;
    Invalidate();
    UpdateWindow();
    ReleaseHeldCapture();
}

BOOL CRuzaMenuButton::PreTranslateMessage(MSG* pMsg) {
    // Taken before the dialog handling, which would use Return for the default button. With one of
    // the layer's popup menus open, the key is left to the base.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == GetSafeHwnd() &&
        CRuzaPopupMenu::GetActiveMenu() == nullptr) {
        m_bClickOnMenu = TRUE;
        OnShowMenu();
        return TRUE;
    }
    return CRuzaButton::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------ messages

UINT CRuzaMenuButton::OnGetDlgCode() {
    // Without this a dialog would use the Down key to move the focus, and OnKeyDown would not see
    // it.
    return DLGC_WANTARROWS;
}

void CRuzaMenuButton::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bMenuIsActive) {
        Default();
        return;
    }
    m_bClickOnMenu = TRUE;
    // In split mode a press beside the arrow is a plain button click. The result is set to 0 so
    // that the parent can tell it from a menu choice.
    if (m_bDefaultClick && !GetArrowRect().PtInRect(point)) {
        m_bClickOnMenu = FALSE;
        m_nMenuResult = 0;
        CRuzaButton::OnLButtonDown(nFlags, point);
        return;
    }
    SetFocus();
    OnShowMenu();
}

void CRuzaMenuButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // The base is passed over here, so the pressed look lasts until OnShowMenu resets it.
    if (m_bStayPressed && m_bMenuIsActive && IsPushed()) {
        m_bClicked = FALSE;
        Default();
        ReleaseHeldCapture();
        return;
    }
    // After a press that went to the menu the base is not told of the release, since it never saw
    // the press.
    if (!m_bClickOnMenu) CRuzaButton::OnLButtonUp(nFlags, point);
}

void CRuzaMenuButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_bMenuIsActive) {
        ReleaseHeldCapture();
        return;
    }
    CRuzaButton::OnLButtonDblClk(nFlags, point);
}

void CRuzaMenuButton::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_SPACE || nChar == VK_DOWN) {
        m_bClickOnMenu = TRUE;
        OnShowMenu();
        return;
    }
    Default();
}

void CRuzaMenuButton::OnKillFocus(CWnd* pNewWnd) {
    if (m_bStayPressed && m_bMenuIsActive && IsPushed()) {
        // The pressed look stays while the menu is open.
        Default();
        ReleaseHeldCapture();
        m_bClicked = FALSE;
        m_bMouseInside = FALSE;
        return;
    }
    CRuzaButton::OnKillFocus(pNewWnd);
}

// ------------------------------------------------------------ painting

void CRuzaMenuButton::OnDrawImageAndText(CDC* pDC, const CRect& rect, UINT itemState) {
    const CRuzaDrawOnGlass onGlass(IsOnGlass());
    const CRect arrow(rect.right - CRuzaMenuGlyphImages::GetSize().cx - kArrowPadding, rect.top, rect.right,
                      rect.bottom);
    CRect content = rect;
    content.right = arrow.left;
    CRuzaButton::OnDrawImageAndText(pDC, content, itemState);

    int state = kGlyphStateGrey;
    if (!(itemState & ODS_DISABLED)) {
        // A text colour of -1 means that none was set, and the system's button text colour decides
        // the glyph's look.
        const COLORREF clrText = IsVisualManagerStyle() && m_clrText != (COLORREF)-1
                                     ? m_clrText
                                     : GetGlobalData().colorButtonText;
        state = CRuzaMenuGlyphImages::StateFromColor(clrText, FALSE);
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, m_bRightArrow ? kGlyphArrowRight : kGlyphArrowDown, arrow, state);
    // The line shows only where the two parts react differently to a click.
    if (m_bDefaultClick) DrawSplitSeparator(pDC, arrow, itemState);
}

void CRuzaMenuButton::DrawSplitSeparator(CDC* pDC, const CRect& arrow, UINT itemState) {
    CRect separator(arrow.left, arrow.top + 2, arrow.left + 2, arrow.bottom - 2);
    // In the classic look the separator moves along with the pressed face.
    if (!HasThemedLook()) separator.OffsetRect(m_sizePushOffset);
    const CRuzaSystemData& data = GetGlobalData();
    if (IsOnGlass()) {
        pDC->FillSolidRect(separator.left, separator.top, 1, separator.Height(), data.colorBarDarkShadow);
    } else if (IsVisualManagerStyle()) {
        pDC->Draw3dRect(separator, data.colorBarDarkShadow, data.colorBarHighlight);
    } else {
        // On a rectangle two pixels wide the dark left and the light right edge lie side by side
        // and look like an engraved line.
        pDC->Draw3dRect(separator, data.colorButtonDarkShadow, data.colorButtonHighlight);
    }
}
