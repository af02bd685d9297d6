/*
 * Runs the edit window of a toolbar combo button: it reports focus and text changes to the button,
 * paints the button's prompt while empty and unfocused, and shares the keyboard with the button's
 * combo box. PreTranslateMessage sees each key first, lets RouteListKey offer it to the list, and
 * then handles Tab, Escape and the arrows before the base class. The button is held by reference
 * and must outlive the edit; the combo box is asked for at each message, since there may be none.
 */
#include "ui/controls/RuzaComboEdit.h"

#include "afx/app.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaToolbarEditCtrlShared.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaVisualManager.h"

namespace {
constexpr UINT kComboEditPromptFormat = DT_SINGLELINE | DT_VCENTER;  // 0x24

// The high bit of GetKeyState tells whether the key is down; the low bit is only its toggle state.
BOOL ComboEditKeyIsDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
BOOL ComboEditListDropped(HWND hwndList) { return ::SendMessage(hwndList, CB_GETDROPPEDSTATE, 0, 0) != 0; }
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaComboEdit, CRuzaEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaComboEdit::OnMouseLeave)
    ON_WM_CONTEXTMENU()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CRuzaComboEdit::OnChange)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRuzaComboEdit::CRuzaComboEdit(CRuzaToolbarComboBoxButton& button) : m_buttonCombo(button), m_bTracked(FALSE) {}

CRuzaComboEdit::~CRuzaComboEdit() = default;

// ---------------------------------------------------------------- focus, hot mark, menu

void CRuzaComboEdit::OnSetFocus(CWnd* oldWnd) {
    // The base class goes first, so the button's command handlers find the edit with its focus
    // handling done.
    CRuzaEdit::OnSetFocus(oldWnd);
    m_buttonCombo.SetOptionAndRedraw(TRUE);
    m_buttonCombo.NotifyCommand(CBN_SETFOCUS);
}

void CRuzaComboEdit::OnKillFocus(CWnd* newWnd) {
    CRuzaEdit::OnKillFocus(newWnd);
    // Only while the combo lives: the button may be tearing its windows down.
    if (::IsWindow(m_buttonCombo.GetHwnd())) {
        m_buttonCombo.SetOptionAndRedraw(FALSE);
        m_buttonCombo.NotifyCommand(CBN_KILLFOCUS);
    }
}

void CRuzaComboEdit::OnMouseMove(UINT flags, CPoint point) {
    CRuzaEdit::OnMouseMove(flags, point);
    ruzatbedit::MarkHotOnMouseMove(*this, m_buttonCombo, m_bTracked);
}

LRESULT CRuzaComboEdit::OnMouseLeave(WPARAM, LPARAM) {
    ruzatbedit::ClearHotOnMouseLeave(*this, m_buttonCombo, m_bTracked);
    return 0;
}

void CRuzaComboEdit::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (!ruzatbedit::ShowButtonContextMenu(m_buttonCombo.GetContextMenuID(), pWnd, point)) Default();
}

// Replaces the edit's own change handling: a combo edit asks for no
// suggestions and keeps no prompt state of its own while typing.
BOOL CRuzaComboEdit::OnChange() {
    if (m_bOnGlass) {
        // On glass the text is composed with its alpha in OnPaint, so each change repaints the
        // whole edit at once.
        InvalidateRect(NULL, FALSE);
        UpdateWindow();
    }
    m_buttonCombo.NotifyCommand(CBN_EDITCHANGE);
    return FALSE;
}

// ---------------------------------------------------------------- the prompt

BOOL CRuzaComboEdit::ShowsButtonPrompt() const {
    // The prompt gives way as soon as the edit has the focus, even while it is still empty.
    return GetWindowTextLength() == 0 && !m_buttonCombo.GetPrompt().IsEmpty() && ::GetFocus() != GetSafeHwnd();
}

void CRuzaComboEdit::OnPaint() {
    if (ShowsButtonPrompt()) {
        CPaintDC dc(this);
        PaintButtonPrompt(dc);
        return;
    }
    // Default has to run before any CPaintDC is made, as that would validate the region the
    // platform is about to paint.
    if (!m_bOnGlass) {
        Default();
        return;
    }
    CPaintDC dc(this);
    // Plain GDI text leaves no usable alpha on glass, so the edit prints itself into a memory DC
    // that supplies it.
    CRuzaMemDC memDC(dc, this, 255, 1.0);
    SendMessage(WM_PRINTCLIENT, (WPARAM)memDC.GetDC().GetSafeHdc(), PRF_CLIENT);
}

void CRuzaComboEdit::PaintButtonPrompt(CDC& dc) {
    CRuzaSystemData& data = GetGlobalData();
    CRect rect;
    GetClientRect(rect);
    CFont* oldFont = dc.SelectObject(&data.fontRegular);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.GetTextColor();
    COLORREF clrText = data.colorWindowText;
    COLORREF clrBack = data.colorWindow;
    // The look may replace the colours passed to it. Without a brush from it, the window brush
    // fills the box.
    HBRUSH brush = CRuzaVisualManager::GetInstance()->GetComboEditColors(&m_buttonCombo, clrText, clrBack);
    const CString prompt = m_buttonCombo.GetPrompt();
    if (m_buttonCombo.m_bOnGlass) {
        CRuzaDrawManager(dc).DrawRect(rect, clrBack, (COLORREF)-1);
        rect.DeflateRect(1, 1);
        m_buttonCombo.DrawButtonText(&dc, prompt, rect, kComboEditPromptFormat, data.colorGrayText, 0);
    } else {
        ::FillRect(dc.GetSafeHdc(), rect, brush != NULL ? brush : data.hbrWindow);
        rect.DeflateRect(1, 1);
        // The edit's own prompt colour comes first; -1 means none was set, and the look is asked.
        COLORREF clrPrompt = GetPromptColor();
        if (clrPrompt == (COLORREF)-1) clrPrompt = CRuzaVisualManager::GetInstance()->GetEditPromptColor(this);
        dc.SetTextColor(clrPrompt);
        dc.DrawText(prompt, rect, kComboEditPromptFormat);
    }
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

// ---------------------------------------------------------------- keys

BOOL CRuzaComboEdit::RouteListKey(const MSG& msg, HWND hwndList) {
    // TRUE means that the key is used up. An open list takes the arrows, Home, End, the page keys
    // and Enter. A closed list takes only Enter, so Home and End still move the caret in the text
    // and PreTranslateMessage can open the list on an arrow.
    const BOOL dropped = ComboEditListDropped(hwndList);
    switch (msg.wParam) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
        if (!dropped) return FALSE;
        break;
    case VK_RETURN:
        break;
    default:
        return FALSE;
    }
    SetFocus();
    if (dropped) {
        ::SendMessage(hwndList, WM_KEYDOWN, msg.wParam, msg.lParam);
        return TRUE;
    }
    // Enter on a closed list: the typed text is the button's, and the
    // combo's owner gets the button's command after this message.
    const HWND listParent = ::GetParent(hwndList);
    if (listParent != NULL) {
        // The text is stored before the command is posted, because whoever handles the command may
        // read m_strEdit from the button.
        GetWindowText(m_buttonCombo.m_strEdit);
        ::PostMessage(listParent, WM_COMMAND, MAKEWPARAM(m_buttonCombo.m_nID, 0), (LPARAM)hwndList);
    }
    return TRUE;
}

BOOL CRuzaComboEdit::PreTranslateMessage(MSG* pMsg) {
    CRuzaComboBox* list = m_buttonCombo.GetComboBox();
    const HWND hwndList = list != NULL ? list->GetSafeHwnd() : NULL;
    // The wheel goes to an open list although the focus is in the edit.
    if (pMsg->message == WM_MOUSEWHEEL && hwndList != NULL && ComboEditListDropped(hwndList)) {
        ::SendMessage(hwndList, WM_MOUSEWHEEL, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (pMsg->message != WM_KEYDOWN) return CRuzaEdit::PreTranslateMessage(pMsg);

    // With Alt or Ctrl down the list is not offered the key and the arrows do not open it, which
    // leaves such combinations to the base class.
    const BOOL plain = !ComboEditKeyIsDown(VK_MENU) && !ComboEditKeyIsDown(VK_CONTROL);
    if (plain && hwndList != NULL && RouteListKey(*pMsg, hwndList)) return TRUE;
    switch (pMsg->wParam) {
    case VK_TAB:
        if (ruzatbedit::FocusNextTabItem(*this)) return TRUE;
        break;
    case VK_ESCAPE:
        // Escape closes the list first and then moves the focus to the frame.
        if (hwndList != NULL) ::SendMessage(hwndList, CB_SHOWDROPDOWN, FALSE, 0);
        if (ruzatbedit::FocusTopLevelFrame(*this)) return TRUE;
        break;
    case VK_UP:
    case VK_DOWN:
        if (!plain || hwndList == NULL) break;
        if (ComboEditListDropped(hwndList)) return TRUE;
        ::SendMessage(hwndList, CB_SHOWDROPDOWN, TRUE, 0);
        // Down on a closed list comes here and opens it; the next Down is sent to the list by
        // RouteListKey. The button is painted by the list's parent, so its area there is
        // invalidated to show the new state.
        if (HWND listParent = ::GetParent(hwndList)) ::InvalidateRect(listParent, m_buttonCombo.m_rect, TRUE);
        return TRUE;
    default:
        break;
    }
    return CRuzaEdit::PreTranslateMessage(pMsg);
}
