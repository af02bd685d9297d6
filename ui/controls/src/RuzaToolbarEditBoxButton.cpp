/*
 * Runs a toolbar button that hosts a live edit control inside its own rectangle. The text lives in
 * two places, the window and m_strContents: the string outlasts the window, which is destroyed and
 * built again when the button moves to another parent. Typing reaches NotifyCommand, which
 * refreshes the string and pushes it to the other buttons with the same command, while
 * m_bChangingText marks writes the button makes itself. Layout decides whether the window is
 * shown, OnMove places it, and OnDraw then paints just the frame and label around it. Without a
 * shown window the button draws as a plain one.
 */
#include "ui/controls/RuzaToolbarEditBoxButton.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "ole/oleacc.h"
#include "ui/controls/RuzaToolbarEditCtrl.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaArchiveGate.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/controls/src/ToolbarButtonWindows.h"

#include <algorithm>

// The schema number does not describe the optional fields; Serialize decides on those through its
// own gates.
IMPLEMENT_SERIAL(CRuzaToolbarEditBoxButton, CRuzaToolbarButton, 1)

namespace {
// Data versions from which the optional fields are stored (above 0x6040F
// and 0x6071F); version 7.0 carries neither.
constexpr int kDataVersionEditMenuId = 0x60410;
constexpr int kDataVersionEditCalculator = 0x60720;
constexpr int kDataVersionEditExcluded = 0x70000;
// Saved major versions above this one carry the prompt and its colour.
constexpr int kMajorVersionEditPrompt = 20;
// EN_UPDATE: the only notice of the edit that keeps copies in step.
constexpr int kEditUpdate = 0x400;
}  // namespace

CRuzaToolbarEditBoxButton::CRuzaToolbarEditBoxButton() { Initialize(); }

void CRuzaToolbarEditBoxButton::Initialize() {
    m_dwStyle = kDefaultEditStyle;
    m_pWndEdit = NULL;
    m_bChangingText = FALSE;
    m_iWidth = kDefaultWidth;
    m_bHorizontal = TRUE;
    m_bIsHotEdit = FALSE;
    m_uiMenuResID = 0;
    m_bCalculator = FALSE;
    m_clrPrompt = (COLORREF)-1;
}

CRuzaToolbarEditBoxButton::~CRuzaToolbarEditBoxButton() {
    toolbarwindows::DestroyButtonWindow(m_pWndEdit);
}

// Tests the window's own WS_VISIBLE bit, so the answer stays TRUE while merely a parent is hidden.
// Layout and drawing can therefore rely on it before the toolbar itself appears.
BOOL CRuzaToolbarEditBoxButton::IsEditShown() const {
    return m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL && (m_pWndEdit->GetStyle() & WS_VISIBLE) != 0;
}

// ---------------------------------------------------------------- the edit window

CRuzaToolbarEditCtrl* CRuzaToolbarEditBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rect) {
    // The edit keeps the button's command ID as its control ID, so its notices arrive under that
    // command. Prompt and calculator are applied after Create succeeds; on failure the object is
    // deleted here and the caller gets NULL.
    auto* edit = new CRuzaToolbarEditCtrl(*this);
    if (!edit->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete edit;
        return NULL;
    }
    edit->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE, 0);
    if (m_bCalculator)
        edit->EnableCalculatorButton(NULL, NULL, NULL);
    if (!m_strPrompt.IsEmpty())
        edit->SetPrompt(m_strPrompt, m_clrPrompt, FALSE);
    return edit;
}

HWND CRuzaToolbarEditBoxButton::GetHwnd() { return m_pWndEdit != NULL ? m_pWndEdit->GetSafeHwnd() : NULL; }

// Moves the edit to a new parent by destroying and recreating it. If the parent window is
// unchanged the existing edit is kept, along with its caret and selection.
void CRuzaToolbarEditBoxButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL) {
        CWnd* current = m_pWndEdit->GetParent();
        if (current != NULL && pWndParent != NULL && current->GetSafeHwnd() == pWndParent->GetSafeHwnd())
            return;
        // Must run before the window is destroyed, or text typed since the last notice would be
        // lost.
        m_pWndEdit->GetWindowText(m_strContents);
    }
    toolbarwindows::DestroyButtonWindow(m_pWndEdit);
    if (pWndParent == NULL || pWndParent->GetSafeHwnd() == NULL)
        return;

    CRuzaSystemData& data = GetGlobalData();
    CRect rect = m_rect;
    rect.DeflateRect(3, 1);
    rect.bottom = rect.top + data.textHeight;
    if ((m_pWndEdit = CreateEdit(pWndParent, rect)) == NULL)
        return;
    OnMove();
    m_pWndEdit->SendMessage(WM_SETFONT, (WPARAM)data.fontRegular.GetSafeHandle(), TRUE);
    // Text that the new edit already holds wins over the stored string. Otherwise the stored
    // string is written back, with the flag set so that the resulting notice does not count as a
    // command.
    CString text;
    m_pWndEdit->GetWindowText(text);
    if (!text.IsEmpty()) {
        m_strContents = text;
    } else {
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    }
}

void CRuzaToolbarEditBoxButton::OnMove() {
    if (!IsEditShown())
        return;
    const int height = GetGlobalData().textHeight;
    // Centres the edit in the space above the label. With top 10, height 30, no label and a text
    // height of 16, y is 10 + (30 - 16) / 2 = 17. With a label 14 high the spare space is 0 and y
    // is 10; a negative remainder is clamped so the edit never starts above the button.
    const int y = m_rect.top + std::max(0, (int)(m_rect.Height() - m_sizeText.cy - height) / 2);
    m_pWndEdit->SetWindowPos(NULL, m_rect.left + 3, y, m_rect.Width() - 6, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // A start of -1 clears the selection, and the next message scrolls the caret back into view
    // after the resize.
    m_pWndEdit->SendMessage(EM_SETSEL, (WPARAM)-1, 0);
    m_pWndEdit->SendMessage(EM_SCROLLCARET);
}

void CRuzaToolbarEditBoxButton::OnSize(int iSize) {
    // Width is the stored value and the right edge follows from it: left 40 and size 150 give
    // right 190. The edit is moved last because OnMove reads m_rect.
    m_iWidth = iSize;
    m_rect.right = m_rect.left + m_iWidth;
    OnMove();
}

void CRuzaToolbarEditBoxButton::OnShow(BOOL bShow) {
    if (m_pWndEdit == NULL || m_pWndEdit->GetSafeHwnd() == NULL)
        return;
    if (bShow) {
        // Showing comes before OnMove, which returns early for a hidden window and would leave the
        // edit at its old place. SW_SHOWNOACTIVATE keeps the focus where it is.
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnMove();
    } else {
        m_pWndEdit->ShowWindow(SW_HIDE);
    }
    OnEditVisibilityChanged(bShow);
}

void CRuzaToolbarEditBoxButton::SetStyle(UINT nStyle) {
    m_nStyle = nStyle;
    if (m_pWndEdit == NULL || m_pWndEdit->GetSafeHwnd() == NULL)
        return;
    // While the toolbar is being customized, IsEditable decides instead of the disabled style bit.
    const BOOL disabled = CRuzaToolBar::IsCustomizeMode() ? !IsEditable() : (m_nStyle & kStyleDisabled) != 0;
    m_pWndEdit->EnableWindow(!disabled);
}

// A shown edit gets its hot look from the frame in OnDraw, so the button's own hot border applies
// just when there is no such edit.
BOOL CRuzaToolbarEditBoxButton::HaveHotBorder() const { return !IsEditShown(); }

void CRuzaToolbarEditBoxButton::OnGlobalFontsChanged() {
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), TRUE);
}

BOOL CRuzaToolbarEditBoxButton::OnClick(CWnd*, BOOL) { return IsEditShown(); }

// Records the hot state that OnDraw hands to the visual manager. An unchanged state returns early
// to avoid needless repaints, and UpdateWindow paints at once instead of waiting for the next
// WM_PAINT.
void CRuzaToolbarEditBoxButton::SetOptionAndRedraw(BOOL bHot) {
    if (m_bIsHotEdit == bHot)
        return;
    m_bIsHotEdit = bHot;
    CWnd* parent = m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL ? m_pWndEdit->GetParent() : NULL;
    if (parent == NULL)
        return;
    parent->InvalidateRect(m_rect, TRUE);
    parent->UpdateWindow();
}

// ---------------------------------------------------------------- contents and copies

void CRuzaToolbarEditBoxButton::SetContents(const CString& strContents) {
    // The equality test also ends the ping-pong between copies: a button told to take text it
    // already has writes nothing and so raises no further notice.
    if (m_strContents == strContents)
        return;
    // Stored before the window is written, so that code reached from the edit's notice already
    // sees the new text.
    m_strContents = strContents;
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL) {
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    }
}

int CRuzaToolbarEditBoxButton::GetCommandButtons(UINT uiCmd, CObList& listButtons) {
    return CRuzaToolBar::GetCommandButtonsOfKind(uiCmd, listButtons, RUNTIME_CLASS(CRuzaToolbarEditBoxButton));
}

// Suppose A is typed to "ab". A stores it and calls SetContents on B, which writes its window with
// the flag set. If that raises B's own notice, B calls back into A, which already holds "ab" and
// stops, and B returns FALSE. A returns TRUE, so one edit gives one command.
BOOL CRuzaToolbarEditBoxButton::NotifyCommand(int iNotifyCode) {
    if (m_pWndEdit == NULL || m_pWndEdit->GetSafeHwnd() == NULL || iNotifyCode != kEditUpdate)
        return FALSE;
    m_pWndEdit->GetWindowText(m_strContents);
    CObList buttons;
    GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        // The unchecked cast depends on GetCommandButtons asking for this class alone.
        auto* other = static_cast<CRuzaToolbarEditBoxButton*>(buttons.GetNext(pos));
        if (other != this)
            other->SetContents(m_strContents);
    }
    // What the buttons write themselves is no command.
    return !m_bChangingText;
}

void CRuzaToolbarEditBoxButton::OnAddToCustomizePage() {
    CObList buttons;
    GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        auto* other = static_cast<CRuzaToolbarEditBoxButton*>(buttons.GetNext(pos));
        // The first other button with the same command supplies the settings and text; if there is
        // none, this button stays as it is.
        if (other != this) {
            CopyFrom(*other);
            return;
        }
    }
}

HBRUSH CRuzaToolbarEditBoxButton::OnCtlColor(CDC* pDC, UINT) { return toolbarwindows::ButtonEditColors(pDC, NULL); }

void CRuzaToolbarEditBoxButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarButton::CopyFrom(src);
    // Yields NULL for a source of another class, in which case the base fields alone are copied.
    // The cast drops const because the macro's helper takes a non-const object; the source is only
    // read.
    const auto* other = DYNAMIC_DOWNCAST(CRuzaToolbarEditBoxButton, const_cast<CRuzaToolbarButton*>(&src));
    if (other == NULL || other == this)
        return;
    // The window pointer is left out on purpose of ownership: each button destroys its own edit,
    // so two must not share one.
    m_dwStyle = other->m_dwStyle;
    m_iWidth = other->m_iWidth;
    m_strContents = other->m_strContents;
    m_uiMenuResID = other->m_uiMenuResID;
    m_bCalculator = other->m_bCalculator;
    m_strPrompt = other->m_strPrompt;
    m_clrPrompt = other->m_clrPrompt;
}

void CRuzaToolbarEditBoxButton::SetPrompt(LPCTSTR lpszPrompt, COLORREF clrPrompt) {
    // A null prompt is stored as an empty string. The values are kept even without a window, and
    // CreateEdit applies them later.
    m_strPrompt = lpszPrompt != NULL ? lpszPrompt : _T("");
    m_clrPrompt = clrPrompt;
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->SetPrompt(m_strPrompt, m_clrPrompt, TRUE);
}

void CRuzaToolbarEditBoxButton::Serialize(CArchive& ar) {
    CRuzaToolbarButton::Serialize(ar);
    // One gate per optional field, asked by the writer and the reader
    // alike, so a stored image always reads back.
    const BOOL menuId = RuzaArchiveFieldPresent(kDataVersionEditMenuId, kDataVersionEditExcluded);
    const BOOL calculator = RuzaArchiveFieldPresent(kDataVersionEditCalculator, kDataVersionEditExcluded);
    const BOOL prompt = RuzaArchiveSavedMajorAbove(kMajorVersionEditPrompt);
    if (ar.IsStoring()) {
        // The window holds the latest contents; a button without one keeps
        // its own (they are stored, not emptied).
        if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
            m_pWndEdit->GetWindowText(m_strContents);
        // The order and integer widths here must match the reading half below exactly, as the
        // archive holds no field names.
        ar << (LONG)m_iWidth << (DWORD)m_dwStyle << m_strContents;
        if (menuId)
            ar << (DWORD)m_uiMenuResID;
        if (calculator)
            ar << (DWORD)m_bCalculator;
        if (prompt)
            ar << m_strPrompt << (DWORD)m_clrPrompt;
        return;
    }
    LONG width = 0;
    // The optional values start from the current members, so a field whose gate is closed keeps
    // its present value when loaded.
    DWORD style = 0, menuResId = m_uiMenuResID, calc = (DWORD)m_bCalculator, clrPrompt = (DWORD)m_clrPrompt;
    CString contents, promptText = m_strPrompt;
    ar >> width >> style >> contents;
    if (menuId)
        ar >> menuResId;
    if (calculator)
        ar >> calc;
    if (prompt)
        ar >> promptText >> clrPrompt;
    m_iWidth = (int)width;
    // The right edge depends on the width, so it is recomputed after loading.
    m_rect.right = m_rect.left + m_iWidth;
    m_dwStyle = style;
    m_strContents = contents;
    m_uiMenuResID = (UINT)menuResId;
    m_bCalculator = calc != 0;
    m_strPrompt = promptText;
    m_clrPrompt = (COLORREF)clrPrompt;
}

// ---------------------------------------------------------------- size and drawing

CSize CRuzaToolbarEditBoxButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    const BOOL edit = m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL;
    if (!m_bVisible) {
        // A button that takes no space must hide its edit as well, since the child window would
        // otherwise stay on screen over its neighbours.
        if (edit) {
            m_pWndEdit->ShowWindow(SW_HIDE);
            OnEditVisibilityChanged(FALSE);
        }
        return CSize(0, 0);
    }
    m_bHorizontal = horz;
    // A vertical bar has no room for the edit, so it is hidden and the base class sizes the
    // button. The label size is cleared because OnMove subtracts it.
    if (!horz) {
        if (edit) {
            m_pWndEdit->ShowWindow(SW_HIDE);
            OnEditVisibilityChanged(FALSE);
        }
        m_sizeText = CSize(0, 0);
        return CRuzaToolbarButton::OnCalculateSize(pDC, defaultSize, horz);
    }
    if (edit && !m_bIsHidden) {
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnEditVisibilityChanged(TRUE);
    }
    // Reset first so that an old label height cannot linger. The result adds the label to the
    // height: width 150, default height 22 and a label 14 high give 150 by 36.
    m_sizeText = CSize(0, 0);
    MeasureLabelBelow(pDC, m_iWidth, defaultSize.cy);
    return CSize(m_iWidth, defaultSize.cy + m_sizeText.cy);
}

// Gives the frame in the parent's client coordinates, one pixel outside the edit. An edit at
// (43,17)-(187,33) yields (42,16)-(188,34); without a window the rectangle is empty.
void CRuzaToolbarEditBoxButton::GetEditBorder(CRect& rectBorder) {
    rectBorder.SetRectEmpty();
    if (m_pWndEdit == NULL || m_pWndEdit->GetSafeHwnd() == NULL)
        return;
    m_pWndEdit->GetWindowRect(&rectBorder);
    if (CWnd* parent = m_pWndEdit->GetParent())
        parent->ScreenToClient(&rectBorder);
    rectBorder.InflateRect(1, 1);
}

void CRuzaToolbarEditBoxButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                       BOOL customizeMode, BOOL highlight, BOOL drawBorder,
                                       BOOL grayDisabledButtons) {
    // With no visible edit, such as on a vertical bar, the base class draws the button.
    if (!IsEditShown()) {
        CRuzaToolbarButton::OnDraw(pDC, rect, images, horz, customizeMode, highlight, drawBorder,
                                   grayDisabledButtons);
        return;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL disabled = customizeMode ? !IsEditable() : (m_nStyle & kStyleDisabled) != 0;
    CRect border;
    GetEditBorder(border);
    // The edit has no border of its own: the look always draws one (the
    // look's last flag is the hot state, which the base look ignores).
    (void)disabled;
    look->OnDrawEditBorder(pDC, border, this, TRUE, m_bIsHotEdit);
    if (m_bTextBelow && horz) DrawLabelBelow(pDC, border.bottom, highlight);
}

int CRuzaToolbarEditBoxButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected) {
    const int used = CRuzaToolbarButton::OnDrawOnCustomizeList(pDC, rect, bSelected);
    CRuzaSystemData& data = GetGlobalData();
    // The sample field takes what the base drawing left, less a gap of 10: a row 200 wide with 60
    // used leaves 130. The minimum of 8 keeps the field from turning inside out after the
    // deflation.
    const int width = std::max(8, (int)rect.Width() - (used + 10));
    CRect field(rect.right - width, rect.top, rect.right, rect.bottom);
    field.DeflateRect(2, 2);
    pDC->FillRect(field, &data.brushWindow);
    pDC->Draw3dRect(field, data.colorBarShadow, data.colorBarShadow);
    return rect.Width();
}

const CRect CRuzaToolbarEditBoxButton::GetInvalidateRect() const {
    if (!LabelShows())
        return m_rect;
    // The button and its label under it.
    CRect rect = m_rect;
    rect.bottom = std::max((int)rect.bottom, (int)(m_rect.bottom + m_rect.top + m_sizeText.cy));
    return rect;
}

BOOL CRuzaToolbarEditBoxButton::OnUpdateToolTip(CWnd*, int, CToolTipCtrl& wndToolTip, CString& str) {
    if (m_pWndEdit == NULL || !::IsWindow(m_pWndEdit->GetSafeHwnd()))
        return FALSE;
    CString custom;
    // The tool is attached to the edit window, which covers the button there and receives the
    // mouse itself. Custom text takes precedence over the text passed in.
    wndToolTip.AddTool(m_pWndEdit, GetCustomToolTipText(custom) ? custom : str);
    return TRUE;
}

BOOL CRuzaToolbarEditBoxButton::SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) {
    CRuzaToolbarButton::SetAccessibleData(pParent, data);
    data.m_nAccRole = ROLE_SYSTEM_TEXT;
    // Assigned, not combined, so state bits set by the base call are dropped before the focus bit
    // is added.
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE;
    if (HasFocus())
        data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    data.m_strAccDefAction = _T("Edit");
    data.m_strAccValue = m_strText;
    return TRUE;
}
