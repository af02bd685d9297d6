/*
 * Paints a drop-down combo box through the visual manager, on glass, or with a prompt or error
 * text, and leaves a simple combo to the platform. Painting comes in through OnPaint or
 * OnPrintClient and goes to OnDraw, which lays background, text, drop button and borders into a
 * memory DC in that order. The prompt and the error are kept here and handed to the edit child
 * once SubclassEditCtrl has attached it; with no child attached, DrawComboText draws them. The
 * mouse, focus and drop-down handlers change the button's flags and redraw, relying on the button
 * rectangle left by the last OnDraw.
 */
#include "ui/controls/RuzaComboBox.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaComboBox, CComboBox)

namespace {

constexpr UINT kComboFullRedraw = RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE;
constexpr UINT kComboErrorRedraw = RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
constexpr UINT kComboTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr int kComboTextIndent = 4;  // the text's left edge inside the frame

}  // namespace

BEGIN_MESSAGE_MAP(CRuzaComboBox, CComboBox)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaComboBox::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaComboBox::OnSetControlVMMode)
    ON_WM_NCPAINT()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaComboBox::OnPrintClient)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CANCELMODE()
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &CRuzaComboBox::OnDropDown)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &CRuzaComboBox::OnCloseUp)
    ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, &CRuzaComboBox::OnEditUpdate)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CRuzaComboBox::OnSelChange)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_SETTEXT, &CRuzaComboBox::OnSetText)
END_MESSAGE_MAP()

CRuzaComboBox::CRuzaComboBox()
    : m_bOnGlass(FALSE),
      m_bVisualManagerStyle(FALSE),
      m_bIsDroppedDown(FALSE),
      m_rectBtn(0, 0, 0, 0),
      m_bIsButtonHighlighted(FALSE),
      m_bTracked(FALSE),
      m_clrPrompt(kNoColor),
      m_clrErrorText(kNoColor),
      m_bDefaultPrintClient(FALSE) {
}

CRuzaComboBox::~CRuzaComboBox() = default;

// The two low style bits hold one value, not two flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. Testing the simple bit alone would also match a drop-down list, so both bits
// are compared.
BOOL CRuzaComboBox::IsSimple() const {
    return (GetStyle() & 0x3) == CBS_SIMPLE;
}

BOOL CRuzaComboBox::IsTextEmpty() const {
    return GetWindowTextLength() == 0;
}

// A prompt counts only while the text is empty; an error counts whatever the text is.
BOOL CRuzaComboBox::ShowsPromptOrError() const {
    return (!m_strPrompt.IsEmpty() && IsTextEmpty()) || !m_strErrorMessage.IsEmpty();
}

void CRuzaComboBox::FullRedraw() {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, kComboFullRedraw);
}

// Attaches m_wndEdit to the combo's own edit child, once. Calls made before the window exists, or
// after the child is attached, do nothing, so callers need no test of their own. A combo with no
// such child leaves m_wndEdit without a window, and OnPaint and OnPrintClient read that as "draw
// the prompt here".
void CRuzaComboBox::SubclassEditCtrl() {
    if (GetSafeHwnd() == NULL || m_wndEdit.GetSafeHwnd() != NULL) return;
    const DWORD kind = GetStyle() & 0x3;
    if (kind != CBS_DROPDOWN && kind != CBS_DROPDOWNLIST) return;
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A child that already has a permanent CWnd cannot be attached to a second one.
        if (CWnd::FromHandlePermanent(child) != nullptr) continue;
        TCHAR className[16] = {};
        ::GetClassName(child, className, 16);
        if (_tcscmp(className, _T("Edit")) != 0) continue;
        if (!m_wndEdit.SubclassWindow(child)) return;
        // The edit takes over the glass and look modes as they stand at the moment of attaching.
        m_wndEdit.m_bOnGlass = m_bOnGlass;
        m_wndEdit.m_bVisualManagerStyle = m_bVisualManagerStyle;
        return;
    }
}

// Runs again from PreSubclassWindow and OnCreate, because SetPrompt may be called before there is
// a window and then just stores its values. An empty prompt returns before the edit is attached.
void CRuzaComboBox::GivePromptToEdit() {
    if (m_strPrompt.IsEmpty()) return;
    SubclassEditCtrl();
    // The edit is told not to redraw: SetPrompt's own redraw takes in the children.
    if (m_wndEdit.GetSafeHwnd() != NULL) m_wndEdit.SetPrompt(m_strPrompt, m_clrPrompt, FALSE);
}

void CRuzaComboBox::SetPrompt(LPCTSTR prompt, COLORREF clrPrompt, BOOL redraw) {
    m_strPrompt = prompt != nullptr ? prompt : _T("");
    m_clrPrompt = clrPrompt;
    if (GetSafeHwnd() == NULL) return;
    GivePromptToEdit();
    if (redraw) RedrawWindow(NULL, NULL, kComboErrorRedraw | RDW_ALLCHILDREN);
}

// A null error clears the message. The edit gets the empty string too, so clearing reaches a child
// that was showing the error.
void CRuzaComboBox::SetErrorMessage(LPCTSTR error, COLORREF clrError, BOOL redraw) {
    const CString old = m_strErrorMessage;
    const COLORREF oldColor = m_clrErrorText;
    m_strErrorMessage = error != nullptr ? error : _T("");
    m_clrErrorText = clrError;
    if (!m_strErrorMessage.IsEmpty()) SubclassEditCtrl();
    if (m_wndEdit.GetSafeHwnd() != NULL) m_wndEdit.SetErrorMessage(m_strErrorMessage, clrError, redraw);
    // The old text and colour were saved before the assignment, so setting the same error twice
    // does not repaint the combo.
    if (redraw && GetSafeHwnd() != NULL && (oldColor != clrError || old != m_strErrorMessage))
        RedrawWindow(NULL, NULL, kComboErrorRedraw);
}

void CRuzaComboBox::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    // Subclassing an existing combo: its edit part is there already.
    GivePromptToEdit();
}

int CRuzaComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    GivePromptToEdit();
    return 0;
}

// A selection set by CB_SETCURSEL sends no CBN_SELCHANGE, so OnSelChange does not see it and the
// redraw has to happen here. It follows the base call so that the new selection is painted.
LRESULT CRuzaComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    if (message == CB_SETCURSEL && m_bVisualManagerStyle) FullRedraw();
    return result;
}

LRESULT CRuzaComboBox::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    if (m_bOnGlass) SubclassEditCtrl();
    return 0;
}

LRESULT CRuzaComboBox::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}

void CRuzaComboBox::OnNcPaint() {
    // The frame is drawn by OnDraw; a Windows 9x system paints its own, and a
    // simple combo paints exactly as the platform's, its frame included
    // (left unpainted, the frame would show whatever lay there before).
    if (GetGlobalData().isWindows9x || IsSimple()) Default();
}

// Decides who paints. An attached edit shows the prompt or error itself and drawPrompt stays
// FALSE; otherwise OnDraw has to write it. A drop-down list with an empty text and the prompt
// "Pick one", for example, gets drawPrompt TRUE and goes to OnDraw even without look or glass.
void CRuzaComboBox::OnPaint() {
    if (GetGlobalData().isWindows9x || IsSimple()) {
        Default();
        return;
    }
    BOOL drawPrompt = FALSE;
    if (!m_strPrompt.IsEmpty() || !m_strErrorMessage.IsEmpty()) {
        if (m_wndEdit.GetSafeHwnd() != NULL) {
            // The error wins over the prompt. With text in the box, the edit is given an empty
            // prompt.
            if (!m_strErrorMessage.IsEmpty()) m_wndEdit.SetErrorMessage(m_strErrorMessage, m_clrErrorText, TRUE);
            else m_wndEdit.SetPrompt(IsTextEmpty() ? (LPCTSTR)m_strPrompt : _T(""), m_clrPrompt, TRUE);
        } else {
            drawPrompt = IsTextEmpty() || !m_strErrorMessage.IsEmpty();
        }
    }
    if (m_bVisualManagerStyle || m_bOnGlass || drawPrompt) {
        // The paint DC is made only on this path. Its constructor validates the update region, and
        // the Default call below would then find nothing left to paint.
        CPaintDC dc(this);
        OnDraw(&dc, drawPrompt);
        return;
    }
    Default();
}

// Prints the client area through OnDraw or, while m_bDefaultPrintClient is set, through the
// platform. OnDraw sets that flag when it wants the platform's content, so this method must test
// it first.
LRESULT CRuzaComboBox::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) == 0) return 0;
    if (!m_bDefaultPrintClient && !IsSimple()) {
        const BOOL drawPrompt = (!m_strPrompt.IsEmpty() || !m_strErrorMessage.IsEmpty()) &&
                                m_wndEdit.GetSafeHwnd() == NULL &&
                                (IsTextEmpty() || !m_strErrorMessage.IsEmpty());
        if (m_bVisualManagerStyle || drawPrompt) {
            OnDraw(CDC::FromHandle((HDC)wParam), drawPrompt);
            return 0;
        }
    }
    return Default();
}

namespace {

// One line of the box's text, transparent, in the colour and font (none:
// the DC's), on glass through the look.
void ComboBoxLabelText(CDC& dc, CRuzaVisualManager* vm, const CString& text, CRect rect, COLORREF clrText,
                       CFont* font, BOOL onGlass) {
    // Mode, colour and font are put back at the end, since OnDraw goes on using the same DC for
    // the button and borders.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(clrText);
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    if (onGlass) vm->OnDrawTextOnGlass(&dc, text, rect, kComboTextFormat, 0, clrText);
    else dc.DrawText(text, rect, kComboTextFormat);
    if (oldFont != nullptr) dc.SelectObject(oldFont);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

}  // namespace

// The text step: the prompt or error, else the look's text of a drop-down
// list in visual-manager style. TRUE when the look drew the frame's content
// (the frame is then the look's too).
BOOL CRuzaComboBox::DrawComboText(CDC& dc, const CRect& client, BOOL drawPrompt) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const CRuzaSystemData& sys = GetGlobalData();
    const BOOL bordered = (GetStyle() & WS_BORDER) != 0 || (GetExStyle() & WS_EX_CLIENTEDGE) != 0;
    CFont* font = GetFont();
    if (drawPrompt) {
        COLORREF clrText = !m_strErrorMessage.IsEmpty() ? m_clrErrorText : m_clrPrompt;
        // kNoColor means that the caller chose no colour; the look or the system data then
        // supplies one.
        if (clrText == kNoColor) clrText = m_bVisualManagerStyle ? vm->GetEditPromptColor(this) : sys.colorPromptText;
        CRect rect = client;
        rect.left += kComboTextIndent;
        // A border moves the text one more pixel inwards: with the client's left edge at 0 it
        // starts at 5 instead of 4.
        if (bordered) rect.DeflateRect(1, 1);
        const CString& text = !m_strErrorMessage.IsEmpty() ? m_strErrorMessage : m_strPrompt;
        ComboBoxLabelText(dc, vm, text, rect, clrText, font, m_bOnGlass);
        return FALSE;
    }
    // An owner-drawn combo's items are drawn by its owner. FALSE sends OnDraw to WM_PRINTCLIENT
    // for them.
    if ((GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0) return FALSE;
    if (vm->OnDrawComboBoxText(&dc, this)) return TRUE;
    if (!m_bVisualManagerStyle) return FALSE;

    const BOOL focused = ::GetFocus() == GetSafeHwnd();
    // The look fills the item's background and returns the text colour to go with it; a disabled
    // window then replaces that colour.
    COLORREF clrText = vm->OnFillComboBoxItem(&dc, this, GetCurSel(), client, focused, focused);
    if (!IsWindowEnabled()) clrText = vm->GetDisabledTextColor();
    CRect rect = client;
    rect.left += kComboTextIndent;
    rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    CString text;
    GetWindowText(text);
    ComboBoxLabelText(dc, vm, text, rect, clrText, font, m_bOnGlass);
    return TRUE;
}

// Recomputes m_rectBtn at each paint, and OnMouseMove tests the pointer against it. With a client
// of 200 by 24 and a scroll bar width of 17, the left edge is 200 - 21 = 179; taking 2 off each
// side leaves 181 to 198, again 17 wide.
void CRuzaComboBox::DrawDropButton(CDC& dc, const CRect& client) {
    m_rectBtn = client;
    m_rectBtn.left = m_rectBtn.right - (::GetSystemMetrics(SM_CXVSCROLL) + 4);
    m_rectBtn.DeflateRect(2, 2);
    // Lives until the end of the method so that it spans the look's drawing of the button.
    const CRuzaDrawOnGlass glass(m_bOnGlass);
    CRuzaToolbarComboBoxButton button;
    button.m_bIsStandalone = TRUE;
    CRuzaVisualManager::GetInstance()->OnDrawComboDropButton(&dc, m_rectBtn, !IsWindowEnabled(), m_bIsDroppedDown,
                                                             m_bIsButtonHighlighted, &button);
}

// On glass the draw manager keeps the alpha; elsewhere plain GDI gives the
// same pixels.
void CRuzaComboBox::FillArea(CDC& dc, const CRect& rect, COLORREF clrFill, COLORREF clrBorder) {
    if (m_bOnGlass) {
        CRuzaDrawManager(dc).DrawRect(rect, clrFill, clrBorder);
        return;
    }
    if (clrFill != kNoColor) dc.FillSolidRect(rect, clrFill);
    if (clrBorder != kNoColor) {
        // The border is four one-pixel strips inside the rectangle. Right and bottom are
        // exclusive, hence the - 1: a rectangle from 0 to 200 gets its right strip at 199.
        dc.FillSolidRect(rect.left, rect.top, rect.Width(), 1, clrBorder);
        dc.FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrBorder);
        dc.FillSolidRect(rect.left, rect.top, 1, rect.Height(), clrBorder);
        dc.FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), clrBorder);
    }
}

// Builds the whole picture. The steps overlap, so their order matters: the background goes first,
// and the borders go last to cover what the text step left at the edges.
void CRuzaComboBox::OnDraw(CDC* pDC, BOOL drawPrompt) {
    CRuzaMemDC memDC(*pDC, this, m_bOnGlass ? 255 : 0, 1.0);
    CDC& dc = memDC.GetDC();
    CRect client;
    GetClientRect(client);
    const COLORREF clrBackground =
        m_bVisualManagerStyle ? GetGlobalData().colorBarHighlight : GetGlobalData().colorWindow;
    FillArea(dc, client, clrBackground, kNoColor);

    const BOOL lookFrame = DrawComboText(dc, client, drawPrompt);
    if (!drawPrompt && !lookFrame) {
        // Without this flag OnPrintClient would call OnDraw again in visual-manager style, without
        // end. SendMessage returns only when the printing is done, so the flag covers exactly this
        // one call.
        m_bDefaultPrintClient = TRUE;
        SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
        m_bDefaultPrintClient = FALSE;
    }
    // Removes any clip region the owner-drawn content left in the DC, which would cut off the
    // button and borders.
    if ((GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0) dc.SelectClipRgn(NULL);

    DrawDropButton(dc, client);
    if (lookFrame) CRuzaVisualManager::GetInstance()->OnDrawControlBorder(&dc, client, this, m_bOnGlass);
    else FillArea(dc, client, kNoColor, GetGlobalData().colorBarShadow);
    CRect inner = client;
    // A second ring, one pixel further in, takes the background colour and covers an edge drawn
    // there by the content. The button starts two pixels in, so neither ring touches it.
    inner.DeflateRect(1, 1);
    FillArea(dc, inner, kNoColor, clrBackground);
}

// ---- the drop button's hot and pressed states ---------------------------------

void CRuzaComboBox::StopTracking() {
    if (m_bTracked) {
        m_bTracked = FALSE;
        ReleaseCapture();
    }
}

void CRuzaComboBox::OnMouseMove(UINT flags, CPoint point) {
    // With the left button down the hot state stays as it was.
    if ((flags & MK_LBUTTON) == 0) {
        const BOOL highlighted = m_rectBtn.PtInRect(point);
        if (highlighted != m_bIsButtonHighlighted) {
            m_bIsButtonHighlighted = highlighted;
            if (!highlighted) {
                StopTracking();
            } else if (!m_bTracked) {
                m_bTracked = TRUE;
                // The capture keeps mouse moves coming after the pointer has left the window;
                // without it the button could stay highlighted.
                SetCapture();
            }
            RedrawWindow(m_rectBtn, NULL, RDW_UPDATENOW | RDW_INVALIDATE);
        }
    }
    Default();
}

// The capture is given back before the platform handles the click, because opening the list needs
// the mouse for itself.
void CRuzaComboBox::OnLButtonDown(UINT, CPoint) {
    if (m_bTracked) {
        StopTracking();
        m_bIsButtonHighlighted = FALSE;
        FullRedraw();
    }
    Default();
}

void CRuzaComboBox::OnCancelMode() {
    Default();
    if (m_bTracked) {
        StopTracking();
        m_bIsButtonHighlighted = FALSE;
        FullRedraw();
    }
}

// Ends hot tracking before the list opens. This and the other reflected handlers return FALSE so
// that the parent still gets the notification.
BOOL CRuzaComboBox::OnDropDown() {
    StopTracking();
    m_bIsDroppedDown = TRUE;
    m_bIsButtonHighlighted = FALSE;
    FullRedraw();
    return FALSE;
}

BOOL CRuzaComboBox::OnCloseUp() {
    m_bIsDroppedDown = FALSE;
    m_bIsButtonHighlighted = FALSE;
    FullRedraw();
    return FALSE;
}

// Typing clears the error. The colour is passed unchanged, so it is the changed text that causes
// the redraw.
BOOL CRuzaComboBox::OnEditUpdate() {
    if (!m_strErrorMessage.IsEmpty()) SetErrorMessage(nullptr, m_clrErrorText, TRUE);
    return FALSE;
}

BOOL CRuzaComboBox::OnSelChange() {
    if (!m_strErrorMessage.IsEmpty()) SetErrorMessage(nullptr, m_clrErrorText, TRUE);
    if (m_bVisualManagerStyle) FullRedraw();
    return FALSE;
}

void CRuzaComboBox::OnSetFocus(CWnd*) {
    Default();
    // The window is tested after Default, because focus handling may have destroyed it.
    if (GetSafeHwnd() != NULL && ShowsPromptOrError()) {
        m_bIsButtonHighlighted = TRUE;
        FullRedraw();
    }
}

void CRuzaComboBox::OnKillFocus(CWnd*) {
    Default();
    if (GetSafeHwnd() == NULL) return;
    const BOOL shows = ShowsPromptOrError();
    if (shows) m_bIsButtonHighlighted = FALSE;
    if (shows || m_bVisualManagerStyle) FullRedraw();
}

// Repaints after Default, once GetWindowText can return the new text that DrawComboText draws.
LRESULT CRuzaComboBox::OnSetText(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (m_bVisualManagerStyle) FullRedraw();
    return result;
}
