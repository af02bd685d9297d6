// The ribbon edit's window: focus, text changes, keys, clipboard,
// auto-completion, painting and hovering.
#include "ui/ribbon/RuzaRibbonEditCtrl.h"

#include "controls/richedit.h"
#include "ole/oleacc.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaClearButton.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/clipboard.h"

#include <string>

IMPLEMENT_DYNAMIC(CRuzaRibbonEditCtrl, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CRuzaRibbonEditCtrl, CRichEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CRuzaRibbonEditCtrl::OnTextChange)
    ON_WM_ENABLE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaRibbonEditCtrl::OnMouseLeave)
    ON_MESSAGE(WM_PASTE, &CRuzaRibbonEditCtrl::OnPaste)
END_MESSAGE_MAP()

namespace {

constexpr UINT kRibbonEditRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// The popup that shows the element, when it is the active one.
CRuzaPopupMenu* ActivePopupOfEdit(const CRuzaRibbonEdit& owner) {
    CRuzaRibbonPanelMenuBar* pMenuBar = owner.GetParentMenu();
    CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
    if (pMenuBar == NULL || pMenuBar->GetSafeHwnd() == NULL || pActive == NULL) return NULL;
    return pMenuBar->GetParent() == pActive ? pActive : NULL;
}

// The high bit of GetKeyState is set while the key is down.
BOOL RibbonEditKeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// The window keeps a pointer to the element, which must outlive it. The element's DestroyCtrl sees
// to that.
CRuzaRibbonEditCtrl::CRuzaRibbonEditCtrl(CRuzaRibbonEdit& owner)
    : m_pOwner(&owner), m_bTracked(FALSE), m_bHighlighted(FALSE), m_bIsContextMenu(FALSE),
      m_clrBackLast((COLORREF)-1) {
    EnableActiveAccessibility();
}

void CRuzaRibbonEditCtrl::RedrawNow() {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, kRibbonEditRedrawNow);
}

// ---------------------------------------------------------------- focus

void CRuzaRibbonEditCtrl::OnSetFocus(CWnd* pOldWnd) {
    CRichEditCtrl::OnSetFocus(pOldWnd);
    m_pOwner->m_bHasEditFocus = TRUE;
    // Arms the command for the next loss of focus, since OnEnter may have switched it off before
    // the focus last went away.
    m_pOwner->m_bNotifyOnKillFocus = TRUE;
    m_pOwner->Redraw();
    // The text on entry is what Escape brings back.
    GetWindowText(m_strOldText);
}

void CRuzaRibbonEditCtrl::OnKillFocus(CWnd* pNewWnd) {
    // The control handles the message first, before the owner's code runs.
    Default();
    OnFocusLeaving(pNewWnd);
}

// Takes the text over into the element and then sends the command for a finished edit. The copies
// get the text before the command goes out, so a handler that looks at them finds the new value.
void CRuzaRibbonEditCtrl::OnFocusLeaving(CWnd* pNewWnd) {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    pOwner->m_bHasEditFocus = FALSE;
    pOwner->Redraw();
    SetSel(0, 0);
    RedrawNow();
    CString strText;
    GetWindowText(strText);
    m_strOldText = strText;
    pOwner->m_strEdit = strText;
    if (pOwner->m_bAutoComplete) {
        // m_strEdit already equals the text, so this call just passes it on to the other elements
        // with the same id and to the original.
        pOwner->SetEditText(strText);
    } else if (pNewWnd != NULL && ActivePopupOfEdit(*pOwner) != NULL && pNewWnd->GetParent() == GetParent()) {
        pOwner->SetEditText(strText);
    }
    // Going to the clear button still counts as working in the box, so that move sends no command.
    const BOOL bToClearButton =
        pNewWnd != NULL && pOwner->m_pBtnClear != NULL && pNewWnd->GetSafeHwnd() == pOwner->m_pBtnClear->GetSafeHwnd();
    if (pOwner->m_bNotifyOnKillFocus && !bToClearButton) {
        pOwner->m_nNotifySource = 2;
        pOwner->NotifyCommand(TRUE);
        pOwner->m_bNotifyOnKillFocus = TRUE;
    }
}

// ---------------------------------------------------------------- text

BOOL CRuzaRibbonEditCtrl::OnTextChange() {
    CString strText;
    GetWindowText(strText);
    CRuzaRibbonEdit* pOwner = m_pOwner;
    // Assigned directly, not through SetEditText, so typing does not write the text back into the
    // window or pass it to the copies.
    pOwner->m_strEdit = strText;
    if (pOwner->m_bSearchMode && pOwner->m_pBtnClear != NULL && pOwner->m_pBtnClear->GetSafeHwnd() != NULL &&
        IsWindowVisible())
        pOwner->m_pBtnClear->ShowWindow(strText.IsEmpty() ? SW_HIDE : SW_SHOWNOACTIVATE);
    // For a reflected notification, TRUE ends the handling here and FALSE lets the parent window
    // receive it as well.
    return pOwner->OnEditChange();
}

// Our own: the box holds one line, so pasted text is cleaned as the
// element's texts are (first line, tabs as blanks, no control characters).
LRESULT CRuzaRibbonEditCtrl::OnPaste(WPARAM, LPARAM) {
    if ((GetStyle() & ES_READONLY) != 0 || !::OpenClipboard(GetSafeHwnd())) return 0;
    std::wstring strRaw;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    // Read before CloseClipboard, because the handle belongs to the clipboard and may not be used
    // after it is closed.
    const bool bRead = hData != NULL && TavReadClipboardText((HGLOBAL)hData, &strRaw);
    ::CloseClipboard();
    if (!bRead) return 0;
    const CString strText = CRuzaRibbonEdit::CleanText(CString(strRaw.c_str()));
    // Replaces the selection and can be undone. If nothing is left after cleaning, the selected
    // text stays as it is.
    if (!strText.IsEmpty()) ReplaceSel(strText, TRUE);
    return 0;
}

// Handles the Ctrl keys and the older Insert and Delete combinations, and returns TRUE when the
// key is used up. Copy is tested first, so Ctrl+Insert copies even if Shift is down too.
BOOL CRuzaRibbonEditCtrl::ProcessClipboardAccelerators(UINT nChar) {
    const BOOL bCtrl = RibbonEditKeyDown(VK_CONTROL);
    const BOOL bShift = RibbonEditKeyDown(VK_SHIFT);
    if (bCtrl && (nChar == 'C' || nChar == VK_INSERT)) {
        SendMessage(WM_COPY);
        return TRUE;
    }
    const BOOL bPaste = (bCtrl && nChar == 'V') || (bShift && nChar == VK_INSERT);
    const BOOL bCut = (bCtrl && nChar == 'X') || (bShift && nChar == VK_DELETE);
    if (!bPaste && !bCut) return FALSE;
    // Paste and cut change the text, which can run code that destroys this window. The guard is
    // asked before m_pOwner is touched again.
    const CRuzaWindowGuard guard(this);
    SendMessage(bPaste ? WM_PASTE : WM_CUT);
    if (guard.IsAlive() && m_pOwner->m_bSearchMode) OnTextChange();
    return TRUE;
}

BOOL CRuzaRibbonEditCtrl::AutoComplete(UINT nChar) {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    if (!pOwner->m_bAutoComplete || !CRuzaAcceleratorManager::IsKeyPrintable(nChar)) return FALSE;
    long nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart < 0) return FALSE;
    // Takes the text up to the start of the selection, so a tail proposed by the previous
    // completion does not count as typed.
    CString strPrefix = pOwner->m_strEdit.Left((int)nStart);
    strPrefix += (TCHAR)CRuzaAcceleratorManager::TranslateCharToUpper(nChar);
    CString strMatch;
    if (pOwner->FindAutoComplete(strPrefix, strMatch) < 0) return FALSE;
    // Both calls below change the text, so notifications stay off until the selection is set as
    // well.
    pOwner->SuppressNotify(TRUE);
    SetWindowText(strMatch);
    pOwner->SetEditText(strMatch);
    SetSel(nStart + 1, -1);
    pOwner->SuppressNotify(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- keys and mouse

BOOL CRuzaRibbonEditCtrl::OnEnter() {
    // The text reaches the copies before the command is sent, and the source is set to 1 so a
    // handler can tell Enter from lost focus.
    CRuzaRibbonEdit* pOwner = m_pOwner;
    CString strText;
    GetWindowText(strText);
    pOwner->SetEditText(strText);
    pOwner->m_nNotifySource = 1;
    pOwner->NotifyCommand(TRUE);
    if (CRuzaPopupMenu* pPopup = ActivePopupOfEdit(*pOwner)) {
        // The popup goes, and with it this window and its element: the
        // focus it takes on the way must not send the command again.
        pOwner->m_bNotifyOnKillFocus = FALSE;
        pPopup->DestroyWindow();
        return TRUE;
    }
    CWnd* pFrame = GetTopLevelFrame();
    if (pFrame == NULL) return FALSE;
    // Moving the focus to the frame runs OnFocusLeaving, which would send the command a second
    // time.
    pOwner->m_bNotifyOnKillFocus = FALSE;
    pFrame->SetFocus();
    return TRUE;
}

// With the list open, Escape closes only the list and leaves the text alone. Otherwise it restores
// the text saved when the box last gained or lost the focus, then gives the focus to the frame.
BOOL CRuzaRibbonEditCtrl::OnEscape() {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
    if (pOwner->IsDroppedDown()) {
        if (pActive == NULL) return FALSE;
        pActive->SendMessage(WM_CLOSE);
        return TRUE;
    }
    const CString strOld = m_strOldText;
    SetWindowText(strOld);
    pOwner->SetEditText(strOld);
    CWnd* pFrame = GetTopLevelFrame();
    if (pFrame == NULL) return FALSE;
    pFrame->SetFocus();
    return TRUE;
}

// The first click into an unfocused box focuses it; on the ribbon the
// click goes no further, in a popup and in the mini toolbar it places the
// caret too.
BOOL CRuzaRibbonEditCtrl::OnLButtonDownFirst(const MSG* pMsg) {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    if (!pOwner->m_bHasEditFocus) {
        // Setting the focus runs handlers that may destroy this window. If that happens, the click
        // is reported as used up and nothing more is touched.
        const CRuzaWindowGuard guard(this);
        pOwner->OnSetFocus(TRUE);
        if (!guard.IsAlive()) return TRUE;
        CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
        // A popup is active but does not hold this element, so the click is passed on.
        if (pActive != NULL && ActivePopupOfEdit(*pOwner) == NULL) return FALSE;
        return !pOwner->IsFloatyMode();
    }
    if (!pOwner->IsFocused() && pMsg->hwnd != GetSafeHwnd()) pOwner->OnSetFocus(FALSE);
    return FALSE;
}

BOOL CRuzaRibbonEditCtrl::OnMouseMoveFirst(const MSG* pMsg) {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    // A drag that began elsewhere must not select text on its way across the box, so the move is
    // swallowed until the box has the focus.
    if ((pMsg->wParam & MK_LBUTTON) != 0 && ::GetFocus() != GetSafeHwnd()) return TRUE;
    if (!m_bTracked) {
        // Asks for one WM_MOUSELEAVE. m_bTracked stays set until it arrives, so the request is not
        // repeated on each move.
        TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
        RedrawNow();
    }
    CWnd* pParent = pOwner->GetParentWnd();
    if (!m_bHighlighted && pParent != NULL && pParent->GetSafeHwnd() != NULL) {
        m_bHighlighted = TRUE;
        RedrawNow();
        // Passes the first move on so the parent can highlight the element, in the parent's own
        // coordinates. The casts to short keep negative positions negative.
        CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
        MapWindowPoints(pParent, &point, 1);
        pParent->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    }
    return FALSE;
}

BOOL CRuzaRibbonEditCtrl::OnKeyDownFirst(const MSG* pMsg) {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    const UINT nChar = (UINT)pMsg->wParam;
    // The owner sees the key first, then the clipboard combinations, and only then the keys below.
    // TRUE at any stage keeps the key from the control.
    if (pOwner->OnProcessKey(nChar)) return TRUE;
    if (ProcessClipboardAccelerators(nChar)) return TRUE;
    CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
    switch (nChar) {
    case VK_TAB:
        return !pOwner->IsFocused();
    case VK_DOWN:
        // Down opens a closed list. If the list is already open, it falls through and is sent
        // there like the other movement keys.
        if (pOwner->m_bHasDropDownList && !pOwner->IsDroppedDown()) {
            pOwner->DropDownList();
            return TRUE;
        }
        [[fallthrough]];
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
        if (pOwner->IsDroppedDown() && pActive != NULL) {
            pActive->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        return FALSE;
    case VK_RETURN:
        // With the list open, Enter is not taken as the end of editing.
        return pOwner->IsDroppedDown() ? FALSE : OnEnter();
    case VK_F4:
        // F4 works as a switch: it opens a closed list and closes an open one.
        if (pOwner->m_bHasDropDownList && !pOwner->IsDroppedDown()) {
            pOwner->DropDownList();
            return TRUE;
        }
        if (pOwner->IsDroppedDown() && pActive != NULL) {
            pActive->SendMessage(WM_CLOSE);
            return TRUE;
        }
        return FALSE;
    case VK_ESCAPE:
        return OnEscape();
    default:
        return AutoComplete(nChar);
    }
}

BOOL CRuzaRibbonEditCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_ERASEBKGND) return TRUE;
    // While the context menu is up, the mouse and key handling below stays out of the way.
    if (m_bIsContextMenu) return CRichEditCtrl::PreTranslateMessage(pMsg);
    if (pMsg->hwnd == GetSafeHwnd()) {
        switch (pMsg->message) {
        case WM_LBUTTONDOWN:
            if (OnLButtonDownFirst(pMsg)) return TRUE;
            break;
        case WM_MOUSEMOVE:
            if (!m_pOwner->IsDisabled() && OnMouseMoveFirst(pMsg)) return TRUE;
            break;
        case WM_KEYDOWN:
            if (!m_pOwner->IsDisabled() && OnKeyDownFirst(pMsg)) return TRUE;
            break;
        default:
            break;
        }
    }
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}

LRESULT CRuzaRibbonEditCtrl::OnMouseLeave(WPARAM, LPARAM) {
    CWnd* pParent = m_pOwner->GetParentWnd();
    if (pParent != NULL && pParent->GetSafeHwnd() != NULL) {
        // The parent is told first, and its handler may destroy this window, so the members are
        // touched only if it is still alive.
        const CRuzaWindowGuard guard(this);
        pParent->SendMessage(WM_MOUSELEAVE);
        if (!guard.IsAlive()) return 0;
    }
    if (m_bHighlighted) {
        m_bHighlighted = FALSE;
        RedrawNow();
    }
    // Lets the next mouse move ask for a leave message again.
    m_bTracked = FALSE;
    return 0;
}

// ---------------------------------------------------------------- painting

BOOL CRuzaRibbonEditCtrl::IsPromptShown() const {
    // The prompt is drawn, not stored as text, so it cannot be mistaken for input. It disappears
    // as soon as the box has focus or text, and a disabled box does not show it.
    const CRuzaRibbonEdit* pOwner = m_pOwner;
    return pOwner->m_bSearchMode && !pOwner->m_strSearchPrompt.IsEmpty() && pOwner->m_strEdit.IsEmpty() &&
           !pOwner->m_bHasEditFocus && IsWindowEnabled();
}

void CRuzaRibbonEditCtrl::OnPaint() {
    CRuzaRibbonEdit* pOwner = m_pOwner;
    const BOOL bHighlighted =
        pOwner->IsHighlighted() || pOwner->IsDroppedDown() || pOwner->IsFocused() || m_bHighlighted;
    const BOOL bDisabled = !IsWindowEnabled();
    CRuzaRibbonPanel* pPanel = pOwner->GetParentPanel();
    const BOOL bPanelHighlighted = pPanel != NULL && pPanel->IsHighlighted();
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    const COLORREF clrBack = pLook->GetRibbonEditBackgroundColor(pOwner, bHighlighted, bPanelHighlighted, bDisabled);
    const COLORREF clrText = pLook->GetRibbonEditTextColor(pOwner, bHighlighted, bDisabled);
    // Sent only when the colour differs from the last one, so ordinary paints leave the control's
    // format alone. A colour of -1 stands for the system's window text colour. The value is kept
    // in the owner, which resets it when the window is destroyed.
    if (clrText != pOwner->m_clrTextLast) {
        CHARFORMAT2 cf = {};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = clrText == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOWTEXT) : clrText;
        SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
        pOwner->m_clrTextLast = clrText;
    }
    if (IsPromptShown()) {
        // CPaintDC marks the area as painted, so the control's own painting is left out in this
        // branch.
        CPaintDC dc(this);
        CRect rectClient;
        GetClientRect(rectClient);
        dc.FillSolidRect(rectClient, clrBack);
        CFont* pOldFont = dc.SelectObject(&GetGlobalData().fontRegular);
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF clrOld = dc.SetTextColor(pLook->GetEditPromptColor(this));
        CRect rectText = rectClient;
        rectText.DeflateRect(pOwner->GetMargin().cx + 1, 0);
        dc.DrawText(pOwner->m_strSearchPrompt, rectText, DT_SINGLELINE | DT_VCENTER);
        dc.SetTextColor(clrOld);
        dc.SetBkMode(nOldMode);
        dc.SelectObject(pOldFont);
    } else {
        // The control keeps its background colour, so it is sent again only after a change.
        if (clrBack != m_clrBackLast) {
            SendMessage(EM_SETBKGNDCOLOR, 0, clrBack);
            m_clrBackLast = clrBack;
        }
        Default();
    }
    // A quick-access copy on a bar drawn on glass is opaque.
    CRuzaRibbonBar* pBar = pOwner->GetParentRibbonBar();
    if (pBar != NULL && pBar->IsOnGlass() && pOwner->IsQuickAccessMode()) {
        // A plain client DC, because the painting above has already ended. The alpha is set last,
        // over the finished picture.
        CClientDC dc(this);
        CRect rectClient;
        GetClientRect(rectClient);
        CRuzaDrawManager dm(dc);
        dm.FillAlphaChannel(rectClient, 255);
    }
}

void CRuzaRibbonEditCtrl::OnEnable(BOOL bEnable) {
    // Sets the disabled background at once and records it, so OnPaint does not send it again. For
    // enabling, the next paint picks the colour.
    if (!bEnable) {
        const COLORREF clrBack =
            CRuzaVisualManager::GetInstance()->GetRibbonEditBackgroundColor(m_pOwner, FALSE, FALSE, TRUE);
        SendMessage(EM_SETBKGNDCOLOR, 0, clrBack);
        m_clrBackLast = clrBack;
    }
    Default();
}

// ---------------------------------------------------------------- accessibility

HRESULT CRuzaRibbonEditCtrl::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL) return E_INVALIDARG;
    // The box has no accessible children, so this and the methods below answer for the window
    // itself and return S_FALSE for any other child id.
    if (varChild.vt != VT_I4 || varChild.lVal != CHILDID_SELF) return S_FALSE;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
}

HRESULT CRuzaRibbonEditCtrl::get_accName(VARIANT varChild, BSTR* pszName) {
    if (varChild.vt != VT_I4 || varChild.lVal != CHILDID_SELF) return S_FALSE;
    // The text comes from the element, so a screen reader hears the same from the window as from
    // the ribbon item.
    return m_pOwner->get_accName(varChild, pszName);
}

HRESULT CRuzaRibbonEditCtrl::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (varChild.vt != VT_I4 || varChild.lVal != CHILDID_SELF) return S_FALSE;
    return m_pOwner->get_accValue(varChild, pszValue);
}

HRESULT CRuzaRibbonEditCtrl::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (varChild.vt != VT_I4 || varChild.lVal != CHILDID_SELF) return S_FALSE;
    return m_pOwner->get_accDescription(varChild, pszDescription);
}

HRESULT CRuzaRibbonEditCtrl::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
    if (varChild.vt != VT_I4 || varChild.lVal != CHILDID_SELF) return S_FALSE;
    return m_pOwner->get_accKeyboardShortcut(varChild, pszKeyboardShortcut);
}

void CRuzaRibbonEditCtrl::OnContextMenu(CWnd*, CPoint point) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL || m_pOwner == NULL) return;
    CRuzaRibbonBar* bar = m_pOwner->GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return;
    // Taken while the window surely exists. After the menu, the handle is looked up and compared
    // with this, so the flag is not written into a destroyed object even if the handle now belongs
    // to another window.
    const HWND self = GetSafeHwnd();
    m_bIsContextMenu = TRUE;
    bar->OnEditContextMenu(this, point.x, point.y);
    // The menu's command may have destroyed this window.
    if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this) m_bIsContextMenu = FALSE;
}
