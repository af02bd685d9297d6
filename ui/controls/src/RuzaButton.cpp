// The button's kind, input, check state, tooltip and messages; its painting
// and images are in RuzaButtonPaint.cpp.
#include "ui/controls/RuzaButton.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaPopupMenu.h"

IMPLEMENT_DYNCREATE(CRuzaButton, CButton)

BEGIN_MESSAGE_MAP(CRuzaButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SETFONT, &CRuzaButton::OnSetFont)
    ON_WM_GETFONT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaButton::OnPrintClient)
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
    ON_MESSAGE(BM_GETCHECK, &CRuzaButton::OnGetCheck)
    ON_MESSAGE(BM_SETCHECK, &CRuzaButton::OnSetCheck)
    ON_MESSAGE(BM_SETSTYLE, &CRuzaButton::OnSetStyle)
    ON_MESSAGE(BM_GETIMAGE, &CRuzaButton::OnGetImage)
    ON_MESSAGE(BM_SETIMAGE, &CRuzaButton::OnSetImage)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaButton::OnUpdateToolTips)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaButton::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaButton::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROBACKSTAGEMMODE, &CRuzaButton::OnSetControlBackstageMode)
END_MESSAGE_MAP()

BOOL CRuzaButton::m_bThemedLook = FALSE;
// Shared by all buttons, like the flag above: FALSE until EnableThemedLook has chosen a look or
// the first InitStyle call has settled the default.
BOOL CRuzaButton::m_bThemedLookInitialized = FALSE;

namespace {

constexpr UINT_PTR kAutoRepeatTimerId = 1;

}  // namespace

// A colour of (COLORREF)-1 means that none is set, and a standard image ID of -1 means that there
// is no such image; the paint code tests for both. An auto-repeat delay of 0 leaves the button
// without a repeat timer.
CRuzaButton::CRuzaButton()
    : m_nFlatStyle(BUTTONSTYLE_3D),
      m_nAlignStyle(ALIGN_CENTER),
      m_bRightImage(FALSE),
      m_bTopImage(FALSE),
      m_bTransparent(FALSE),
      m_bDrawFocus(TRUE),
      m_bHighlightChecked(TRUE),
      m_bGrayDisabled(TRUE),
      m_bResponseOnButtonDown(FALSE),
      m_bDontUseWinXPTheme(FALSE),
      m_sizePushOffset(2, 2),
      m_bVisualManagerStyle(FALSE),
      m_bBackstageMode(FALSE),
      m_bClickPending(FALSE),
      m_bClicked(FALSE),
      m_bCaptured(FALSE),
      m_bMouseInside(FALSE),
      m_bIndeterminate(FALSE),
      m_bCheckButton(FALSE),
      m_b3State(FALSE),
      m_bRadioButton(FALSE),
      m_bAutoCheck(FALSE),
      m_bLeftText(FALSE),
      m_bDrawText(TRUE),
      m_bImagesScaled(FALSE),
      m_sizeImage(0, 0),
      m_bFullTextTooltip(FALSE),
      m_bTooltipCheckPending(FALSE),
      m_nStdImageId(-1),
      m_nStdImageDisabledId(-1),
      m_nStdImageState(0),
      m_nStdImageDisabledState(0),
      m_pToolTip(nullptr),
      m_hCursor(NULL),
      m_clrRegular((COLORREF)-1),
      m_clrHover((COLORREF)-1),
      m_clrFace((COLORREF)-1),
      m_clrText((COLORREF)-1),
      m_hFont(NULL),
      m_nAutoRepeatDelay(0),
      m_hIconExtracted(NULL),
      m_bOnGlass(FALSE),
      m_bPushed(FALSE),
      m_bHighlighted(FALSE),
      m_bChecked(FALSE),
      m_bDefaultButton(FALSE) {
    EnableActiveAccessibility();
}

// OnGetImage hands out m_hIconExtracted without giving up ownership, so a handle obtained with
// BM_GETIMAGE is valid no longer than the button object.
CRuzaButton::~CRuzaButton() {
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    if (m_hIconExtracted != NULL) ::DestroyIcon(m_hIconExtracted);
}

// ---------------------------------------------------------------- kind and style

void CRuzaButton::EnableThemedLook(BOOL bOn) {
    m_bThemedLook = bOn;
    // Marks the choice as made. Without this the first InitStyle call would take an explicit FALSE
    // for "not decided yet" and put the default in its place.
    m_bThemedLookInitialized = TRUE;
}

BOOL CRuzaButton::HasThemedLook() const { return m_bThemedLook && !m_bDontUseWinXPTheme; }

// A push-like check box or radio button counts as a push button here and is drawn as one, although
// its kind flags stay set. Before the window exists there is no style to read, so the kind flags
// alone decide.
BOOL CRuzaButton::IsCheckStyle() const {
    return (m_bCheckButton || m_bRadioButton) && (GetSafeHwnd() == NULL || (GetStyle() & BS_PUSHLIKE) == 0);
}

// Turns the button type into the kind flags. This has to run before the type bits are replaced by
// BS_OWNERDRAW, because afterwards the window style no longer tells a check box from a push
// button. BS_AUTO3STATE, for example, sets m_bCheckButton, m_b3State and m_bAutoCheck.
void CRuzaButton::InitStyle(DWORD dwStyle) {
    if (!m_bThemedLookInitialized) {
        // A running program has a resource module; only then is the
        // themed look on by default.
        if (!m_bThemedLook) m_bThemedLook = AfxGetResourceHandle() != NULL;
        m_bThemedLookInitialized = TRUE;
    }
    m_bCheckButton = m_b3State = m_bRadioButton = m_bAutoCheck = m_bDefaultButton = FALSE;
    switch (dwStyle & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
        m_bDefaultButton = TRUE;
        break;
    case BS_CHECKBOX:
        m_bCheckButton = TRUE;
        break;
    case BS_AUTOCHECKBOX:
        m_bCheckButton = m_bAutoCheck = TRUE;
        break;
    case BS_RADIOBUTTON:
        m_bRadioButton = TRUE;
        break;
    case BS_3STATE:
        m_bCheckButton = m_b3State = TRUE;
        break;
    case BS_AUTO3STATE:
        m_bCheckButton = m_b3State = m_bAutoCheck = TRUE;
        break;
    case BS_AUTORADIOBUTTON:
        m_bRadioButton = m_bAutoCheck = TRUE;
        break;
    default:
        break;
    }
    if ((m_bCheckButton || m_bRadioButton) && (dwStyle & BS_PUSHLIKE) == 0) {
        m_bLeftText = (dwStyle & BS_LEFTTEXT) != 0;
        // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it serves as the mask for the
        // horizontal alignment. With neither bit set the text goes to the left.
        switch (dwStyle & BS_CENTER) {
        case BS_RIGHT:
            m_nAlignStyle = ALIGN_RIGHT;
            break;
        case BS_CENTER:
            m_nAlignStyle = ALIGN_CENTER;
            break;
        default:
            m_nAlignStyle = ALIGN_LEFT;
            break;
        }
    }
}

// Takes over an existing standard button. The order is fixed: the kind is read from the style, the
// check state is asked of the control, and only then is the style changed, which destroys both
// sources.
void CRuzaButton::PreSubclassWindow() {
    // At creation PreCreateWindow has set the kind and the window is not
    // ready to answer yet.
    if (AfxGetWndInit() == this) {
        CButton::PreSubclassWindow();
        return;
    }
    InitStyle(GetStyle());
    // The standard control still answers here; once owner-drawn it keeps
    // no check state.
    const LRESULT check = ::SendMessage(m_hWnd, BM_GETCHECK, 0, 0);
    // A 3-state or plain radio type ends as 0xF: those paint themselves.
    ModifyStyle(BS_DEFPUSHBUTTON, BS_OWNERDRAW);
    // A push button stays unchecked whatever it answered. An indeterminate button counts as
    // checked too; ToggleCheckByClick and OnSetCheck keep the same pairing, so m_bIndeterminate is
    // not set without m_bChecked.
    m_bChecked = check != BST_UNCHECKED && (m_bCheckButton || m_bRadioButton);
    m_bIndeterminate = m_b3State && check == BST_INDETERMINATE;
    CButton::PreSubclassWindow();
}

BOOL CRuzaButton::PreCreateWindow(CREATESTRUCT& cs) {
    InitStyle(cs.style);
    // Clears just the lowest type bit before adding BS_OWNERDRAW (0xB). BS_AUTOCHECKBOX (3)
    // becomes 2 | 0xB = 0xB, which is owner-drawn, while BS_3STATE (5) becomes 4 | 0xB = 0xF,
    // which is not; PaintsItself names the check and radio kinds that end this way.
    cs.style = (cs.style & ~(DWORD)BS_DEFPUSHBUTTON) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CRuzaButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    OnDraw(pDC, CRect(lpDrawItemStruct->rcItem), lpDrawItemStruct->itemState);
}

// ---------------------------------------------------------------- setters

void CRuzaButton::SetMouseCursorHand() { SetMouseCursor(GetGlobalData().GetHandCursor()); }

void CRuzaButton::SetDrawText(BOOL bDrawText, BOOL bRedraw) {
    m_bDrawText = bDrawText;
    if (bRedraw && GetSafeHwnd() != NULL) RedrawNow();
}

void CRuzaButton::SetFaceColor(COLORREF clr, BOOL bRedraw) {
    m_clrFace = clr;
    if (bRedraw && GetSafeHwnd() != NULL) RedrawNow();
}

void CRuzaButton::RedrawNow() {
    Invalidate();
    UpdateWindow();
}

// The tooltip control is created with the first text and reused after that. A null text merely
// deactivates it, so a later call has only to update the text and activate it again.
void CRuzaButton::SetTooltip(LPCTSTR lpszToolTipText) {
    const BOOL tipExists = m_pToolTip != nullptr && ::IsWindow(m_pToolTip->GetSafeHwnd());
    if (lpszToolTipText == nullptr) {
        if (tipExists) m_pToolTip->Activate(FALSE);
        return;
    }
    if (tipExists) {
        m_pToolTip->UpdateTipText(lpszToolTipText, this);
    } else if (CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_BUTTON)) {
        m_pToolTip->AddTool(this, lpszToolTipText);
    }
    if (m_pToolTip != nullptr) m_pToolTip->Activate(TRUE);
}

// ---------------------------------------------------------------- clicks and checks

BOOL CRuzaButton::NotifyClick() {
    // TRUE means that the button's window survived and its members may still be used, which
    // includes the case without a parent to tell. After FALSE the caller has to return at once,
    // since the parent's handler may have destroyed this object.
    CWnd* parent = GetParent();
    if (parent == NULL) return TRUE;
    return CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                                  (LPARAM)m_hWnd);
}

// Changes the state without redrawing this button or telling the parent; both are left to the
// caller. A click does not clear a radio button that is already checked.
void CRuzaButton::ToggleCheckByClick() {
    if (m_b3State) {
        // unchecked -> checked -> indeterminate (still checked) -> unchecked
        if (m_bIndeterminate) {
            m_bIndeterminate = FALSE;
            m_bChecked = FALSE;
        } else if (m_bChecked) {
            m_bIndeterminate = TRUE;
        } else {
            m_bChecked = TRUE;
        }
    } else if (m_bCheckButton) {
        m_bChecked = !m_bChecked;
    } else if (m_bRadioButton && !m_bChecked) {
        m_bChecked = TRUE;
        UncheckRadioGroup();
    }
}

// Walks round the dialog group until it meets this button again, clearing the other radio buttons.
// WS_TABSTOP moves here from the button that had it, so that Tab enters the group at the checked
// button. A hidden or disabled button leaves its group untouched.
void CRuzaButton::UncheckRadioGroup() {
    CWnd* parent = GetParent();
    if (parent == NULL || !IsWindowEnabled() || !IsWindowVisible()) return;
    BOOL tabStopTaken = FALSE;
    HWND next = ::GetNextDlgGroupItem(parent->GetSafeHwnd(), m_hWnd, FALSE);
    while (next != NULL && next != m_hWnd) {
        // FromHandlePermanent finds only windows that have a lasting MFC object, so controls of
        // other kinds in the group are passed over and no temporary wrappers are made.
        CRuzaButton* button = DYNAMIC_DOWNCAST(CRuzaButton, CWnd::FromHandlePermanent(next));
        if (button != nullptr && button->m_bRadioButton) {
            if (button->GetStyle() & WS_TABSTOP) {
                button->ModifyStyle(WS_TABSTOP, 0);
                tabStopTaken = TRUE;
            }
            if (button->m_bChecked) {
                button->m_bChecked = FALSE;
                button->RedrawNow();
            }
        }
        next = ::GetNextDlgGroupItem(parent->GetSafeHwnd(), next, FALSE);
    }
    if (tabStopTaken) ModifyStyle(0, WS_TABSTOP);
}

// While a popup menu is open, the keyboard belongs to it. The exception is a button whose
// grandparent window is that menu, in other words one that sits in a bar within the popup.
BOOL CRuzaButton::IsBlockedByPopupMenu() const {
    CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu();
    if (menu == nullptr || !::IsWindow(menu->GetSafeHwnd())) return FALSE;
    CWnd* parent = GetParent();
    return parent == NULL || ::GetParent(parent->GetSafeHwnd()) != menu->GetSafeHwnd();
}

// Finds the next visible and enabled radio button of the group, checks it through BM_SETCHECK so
// that its own handler unchecks the rest, this one included, then moves the focus and reports the
// click to its parent. FALSE means that nothing changed and the key is still unhandled.
BOOL CRuzaButton::CheckNextRadio(BOOL bNext) {
    CWnd* parent = GetParent();
    if (!m_bRadioButton || parent == NULL || IsBlockedByPopupMenu()) return FALSE;
    CRuzaButton* found = nullptr;
    // The last argument of GetNextDlgGroupItem asks for the previous item, hence the inverted
    // flag.
    HWND item = ::GetNextDlgGroupItem(parent->GetSafeHwnd(), m_hWnd, !bNext);
    while (item != NULL && item != m_hWnd) {
        CRuzaButton* button = DYNAMIC_DOWNCAST(CRuzaButton, CWnd::FromHandlePermanent(item));
        if (button != nullptr && button->m_bRadioButton && button->IsWindowVisible() && button->IsWindowEnabled()) {
            found = button;
            break;
        }
        item = ::GetNextDlgGroupItem(parent->GetSafeHwnd(), item, !bNext);
    }
    if (found == nullptr || found == this || found->m_bChecked) return FALSE;
    found->SendMessage(BM_SETCHECK, BST_CHECKED);
    found->SetFocus();
    CWnd* foundParent = found->GetParent();
    if (foundParent != NULL)
        foundParent->SendMessage(WM_COMMAND, MAKEWPARAM(::GetWindowLong(found->GetSafeHwnd(), GWL_ID), BN_CLICKED),
                                 (LPARAM)found->GetSafeHwnd());
    return TRUE;
}

// An owner-drawn control keeps no check state of its own, so the answer comes from the flags.
LRESULT CRuzaButton::OnGetCheck(WPARAM, LPARAM) {
    if (m_b3State && m_bIndeterminate) return BST_INDETERMINATE;
    if (m_bCheckButton || m_bRadioButton) return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    return 0;
}

// A 3-state button accepts the three known values and ignores others. The other kinds take any
// non-zero value as checked, so BST_INDETERMINATE (2) checks them, and they skip the repaint when
// nothing changes. The parent gets no notification, unlike after a click.
LRESULT CRuzaButton::OnSetCheck(WPARAM wParam, LPARAM) {
    if (m_b3State) {
        switch (wParam) {
        case BST_UNCHECKED:
            m_bChecked = m_bIndeterminate = FALSE;
            break;
        case BST_CHECKED:
            m_bChecked = TRUE;
            m_bIndeterminate = FALSE;
            break;
        case BST_INDETERMINATE:
            m_bChecked = m_bIndeterminate = TRUE;
            break;
        default:
            return 0;
        }
    } else {
        const BOOL checked = wParam != 0;
        if ((!m_bCheckButton && !m_bRadioButton) || checked == m_bChecked) return 0;
        m_bChecked = checked;
        if (m_bRadioButton && m_bChecked) UncheckRadioGroup();
    }
    RedrawNow();
    return 0;
}

// ---------------------------------------------------------------- mouse

void CRuzaButton::OnMouseMove(UINT nFlags, CPoint point) {
    m_bMouseInside = FALSE;
    const BOOL leftDown = (nFlags & MK_LBUTTON) != 0;
    // A classic 3D button without the themed look does not follow the hovering mouse; it needs
    // tracking only while the left button is down.
    if (!leftDown && m_nFlatStyle == BUTTONSTYLE_3D && !HasThemedLook()) {
        Default();
        return;
    }
    BOOL changed = FALSE;
    CRect client;
    GetClientRect(client);
    CPoint screen = point;
    ClientToScreen(&screen);
    // The client rectangle alone is not enough: WindowFromPoint also rules out a spot where
    // another window covers the button.
    if (client.PtInRect(point) && ::WindowFromPoint(screen) == m_hWnd) {
        m_bMouseInside = TRUE;
        if (!m_bHighlighted) {
            m_bHighlighted = TRUE;
            changed = TRUE;
        }
        if (leftDown && m_bClicked && !m_bPushed) {
            m_bPushed = TRUE;
            changed = TRUE;
        }
        // The capture is taken on mere hovering, because it is what makes leaving noticeable: the
        // first move outside still arrives here, where it removes the highlight and releases the
        // capture.
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
            changed = TRUE;
        }
    } else if (leftDown) {
        // Dragging off with the button held lifts the pushed look but keeps m_bClicked, the
        // highlight and the capture, so dragging back in presses the button again.
        if (m_bPushed) {
            m_bPushed = FALSE;
            changed = TRUE;
        }
    } else {
        if (m_bHighlighted) {
            m_bHighlighted = FALSE;
            changed = TRUE;
        }
        if (m_bCaptured) {
            ::ReleaseCapture();
            m_bCaptured = FALSE;
            changed = TRUE;
        }
    }
    if (changed) RedrawNow();
    Default();
}

// With m_bResponseOnButtonDown the click is reported at once and the pushed flags are not set, so
// the release does not toggle the check state. Otherwise the press is shown, the capture is taken
// unless hovering already holds it, and the repeat timer starts if a delay is set.
void CRuzaButton::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bResponseOnButtonDown) {
        if (!NotifyClick()) return;
    } else {
        m_bPushed = m_bClicked = m_bHighlighted = TRUE;
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        RedrawNow();
        if (m_nAutoRepeatDelay > 0) SetTimer(kAutoRepeatTimerId, m_nAutoRepeatDelay, NULL);
    }
    Default();
}

// The order matters. The click is judged before the flags are cleared, and the check state changes
// before the parent is told, so that its handler reads the new state. After Default the members
// may be touched only if the guard still finds the window.
void CRuzaButton::OnLButtonUp(UINT nFlags, CPoint point) {
    const BOOL clicked = m_bPushed && m_bClicked && m_bHighlighted;
    m_bPushed = m_bClicked = m_bHighlighted = FALSE;
    if (clicked && m_bAutoCheck) ToggleCheckByClick();

    CRuzaWindowGuard guard(this);
    if (m_bClickPending) {
        m_bClickPending = FALSE;
        if (!NotifyClick()) return;
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The standard control sends its own BN_CLICKED here.
    Default();
    if (!guard.IsAlive()) return;
    if (m_bCaptured) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        m_bCaptured = FALSE;
    }
    if (m_nAutoRepeatDelay > 0) KillTimer(kAutoRepeatTimerId);
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->GetSafeHwnd())) {
        m_pToolTip->Pop();
        CString text;
        m_pToolTip->GetText(text, this);
        m_pToolTip->UpdateTipText(text, this);
    }
}

// A double click arrives in place of the second button-down, so it shows the same pushed state.
// The pending flag makes OnLButtonUp send the second BN_CLICKED itself; it is set last because
// handling the message may already have destroyed the button.
void CRuzaButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    m_bPushed = m_bClicked = m_bHighlighted = TRUE;
    RedrawNow();
    CRuzaWindowGuard guard(this);
    Default();
    if (guard.IsAlive()) m_bClickPending = TRUE;
}

// Ends a press or a hover in one go, so that no flag outlives the capture it depends on. The
// capture is released only if this window holds it; otherwise it would be taken from another
// window.
void CRuzaButton::StopTracking() {
    if (m_bCaptured) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        m_bCaptured = FALSE;
    }
    m_bPushed = m_bClicked = m_bHighlighted = m_bMouseInside = FALSE;
    // Killing a timer that was not started merely fails, so a delay of 0 needs no case of its own.
    if (m_nAutoRepeatDelay >= 0) KillTimer(kAutoRepeatTimerId);
}

void CRuzaButton::OnCancelMode() {
    Default();
    if (m_bCaptured) {
        StopTracking();
        RedrawNow();
    } else if (m_nAutoRepeatDelay >= 0) {
        KillTimer(kAutoRepeatTimerId);
    }
}

void CRuzaButton::OnKillFocus(CWnd* pNewWnd) {
    Default();
    // The captured flag and the repeat timer go with the capture.
    StopTracking();
    RedrawNow();
}

void CRuzaButton::OnEnable(BOOL bEnable) {
    if (!bEnable) StopTracking();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Default();
}

void CRuzaButton::OnTimer(UINT_PTR nIDEvent) {
    // Repeats the click while the pointer stays on the pressed button. Dragging off clears
    // m_bPushed but leaves the timer running, so the clicks resume when the pointer returns.
    if (nIDEvent == kAutoRepeatTimerId && m_bPushed && m_bHighlighted) {
        if (!NotifyClick()) return;
    }
    Default();
}

BOOL CRuzaButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The button's own cursor applies to the client area; elsewhere, and when none is set, the
    // default handling chooses.
    if (m_hCursor != NULL) {
        CRect client;
        GetClientRect(client);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (client.PtInRect(cursor)) {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
    }
    return (BOOL)Default();
}

// ---------------------------------------------------------------- keyboard

BOOL CRuzaButton::PreTranslateMessage(MSG* pMsg) {
    const UINT message = pMsg->message;
    // The tooltip control sees the mouse only through these relayed messages. The relay stands
    // before the window test, so it also covers messages for other windows that pass through here.
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->GetSafeHwnd()) &&
        (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE))
        m_pToolTip->RelayEvent(pMsg);
    if (pMsg->hwnd != m_hWnd) return CButton::PreTranslateMessage(pMsg);

    if (message == WM_LBUTTONDOWN) SetFocus();
    if (message == WM_KEYDOWN && GetParent() != NULL) {
        const UINT key = (UINT)pMsg->wParam;
        // Enter clicks a push button directly. On a check box or radio button it passes on to the
        // dialog, which matches the codes that OnGetDlgCode reports.
        if (key == VK_RETURN && !m_bCheckButton && !m_bRadioButton && !IsBlockedByPopupMenu()) {
            NotifyClick();
            return TRUE;
        }
        if (m_bAutoCheck) {
            // Space toggles on the key press. Returning TRUE keeps the key from the standard
            // control, and the parent is told after the flags have changed.
            if (key == VK_SPACE && m_bCheckButton) {
                ToggleCheckByClick();
                RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                CWnd* parent = GetParent();
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(::GetWindowLong(m_hWnd, GWL_ID), BN_CLICKED), (LPARAM)m_hWnd);
                return TRUE;
            }
            // Left and Up go back in the group, Right and Down go forward. If no other radio
            // button takes the check, the key goes on to the usual dialog handling.
            if ((key == VK_LEFT || key == VK_UP) && CheckNextRadio(FALSE)) return TRUE;
            if ((key == VK_RIGHT || key == VK_DOWN) && CheckNextRadio(TRUE)) return TRUE;
        }
    }
    return CButton::PreTranslateMessage(pMsg);
}

// The dialog manager moves the default look from button to button with
// BM_SETSTYLE: the push button keeps its owner-drawn type and only the
// default flag that the looks draw follows.
LRESULT CRuzaButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    if (!m_bCheckButton && !m_bRadioButton) m_bDefaultButton = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // Both BS_PUSHBUTTON (0) and BS_DEFPUSHBUTTON (1) reach the standard control as BS_OWNERDRAW
    // (0xB). Passed on unchanged, either would end the owner drawing.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~(WPARAM)BS_DEFPUSHBUTTON) | BS_OWNERDRAW, lParam);
}

UINT CRuzaButton::OnGetDlgCode() {
    UINT code = (UINT)Default();
    // The default push button says so, so that the dialog can take the
    // default look from it again.
    if (m_bDefaultButton && (code & DLGC_UNDEFPUSHBUTTON)) code = (code & ~DLGC_UNDEFPUSHBUTTON) | DLGC_DEFPUSHBUTTON;
    // Owner-drawn, every kind answers as a push button; a check box or radio
    // button is none, so that Enter on it presses the dialog's default button.
    if (m_bCheckButton || m_bRadioButton) code = (code & ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) | DLGC_BUTTON;
    if (m_bRadioButton) code |= DLGC_RADIOBUTTON;
    return code;
}

// ---------------------------------------------------------------- font, size, tooltip, styling

LRESULT CRuzaButton::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // The handle is kept without taking ownership, so the sender has to keep the font alive.
    // SelectFont falls back to the default font once the handle no longer names one.
    m_hFont = (HFONT)wParam;
    if (LOWORD(lParam)) RedrawNow();
    return 0;
}

HFONT CRuzaButton::OnGetFont() { return m_hFont; }

void CRuzaButton::OnSize(UINT nType, int cx, int cy) {
    // Whether the text fits can be told only with the font selected and the text area known, so
    // the check waits for the next drawing in OnDrawImageAndText.
    m_bTooltipCheckPending = m_bFullTextTooltip;
    Default();
}

// Reports the background as erased, because the face is painted through a memory DC; erasing the
// window first would show as flicker.
BOOL CRuzaButton::OnEraseBkgnd(CDC*) { return TRUE; }

// The types that are not owner-drawn: 3-state check boxes and plain radio
// buttons.
BOOL CRuzaButton::PaintsItself() const { return m_b3State || (m_bRadioButton && !m_bAutoCheck); }

UINT CRuzaButton::SelfPaintState() const {
    UINT state = ::GetFocus() == m_hWnd ? ODS_FOCUS : 0;
    // Greyed like the owner-drawn kinds when disabled.
    if (!IsWindowEnabled()) state |= ODS_DISABLED;
    return state;
}

// For owner-drawn kinds Default leads to WM_DRAWITEM and so to DrawItem. The others get no such
// message and are drawn here, with an item state built by SelfPaintState.
void CRuzaButton::OnPaint() {
    if (!PaintsItself()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    OnDraw(&dc, client, SelfPaintState());
}

LRESULT CRuzaButton::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if (!m_b3State || (lParam & PRF_CLIENT) == 0) return Default();
    CRect client;
    GetClientRect(client);
    OnDraw(CDC::FromHandle((HDC)wParam), client, SelfPaintState());
    return 0;
}

void CRuzaButton::OnDestroy() {
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CButton::OnDestroy();
}

LRESULT CRuzaButton::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->GetSafeHwnd()) && (wParam & RUZA_TOOLTIP_TYPE_BUTTON)) {
        // The text lives in the tooltip control, so it is read before CreateToolTip is given
        // m_pToolTip, and is then added to the control that comes back. wParam is a mask of
        // tooltip types; without the button bit the message is ignored.
        CString text;
        m_pToolTip->GetText(text, this);
        if (CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_BUTTON))
            m_pToolTip->AddTool(this, text);
    }
    return 0;
}

LRESULT CRuzaButton::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaButton::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaButton::OnSetControlBackstageMode(WPARAM, LPARAM) {
    m_bBackstageMode = TRUE;
    return 0;
}

// ---------------------------------------------------------------- accessibility

HRESULT CRuzaButton::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    const HRESULT hr = CButton::get_accRole(varChild, pvarRole);
    // The window style says owner-drawn, so the kind flags have to supply the role. Radio is
    // tested first, and a push button keeps the role given by the base class.
    if (SUCCEEDED(hr) && pvarRole != nullptr && varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF) {
        if (m_bRadioButton) {
            pvarRole->vt = VT_I4;
            pvarRole->lVal = ROLE_SYSTEM_RADIOBUTTON;
        } else if (m_bCheckButton) {
            pvarRole->vt = VT_I4;
            pvarRole->lVal = ROLE_SYSTEM_CHECKBUTTON;
        }
    }
    return hr;
}

HRESULT CRuzaButton::get_accState(VARIANT varChild, VARIANT* pvarState) {
    const HRESULT hr = CButton::get_accState(varChild, pvarState);
    // An indeterminate button is reported as checked as well, since m_bChecked stays TRUE in that
    // state.
    if (SUCCEEDED(hr) && pvarState != nullptr && pvarState->vt == VT_I4 && m_bChecked)
        pvarState->lVal |= STATE_SYSTEM_CHECKED;
    return hr;
}
