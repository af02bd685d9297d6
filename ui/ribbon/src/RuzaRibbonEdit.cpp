// The ribbon edit element: its size, its drawing without the window, the
// placement of the window and the text kept with its copies.
#include "ui/ribbon/RuzaRibbonEdit.h"

#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaClearButton.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/ZOROZevuziRpinButtonCtrl.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "controls/richedit.h"
#include "controls/updown.h"

#include <algorithm>
#include <climits>

namespace {

// Passed to both GetImageSize and DrawImage, so the space that CalcSize reserves fits the picture
// that DrawLabel paints.
constexpr int kRibbonEditSmallImage = 1;

}  // namespace

IMPLEMENT_DYNCREATE(CRuzaRibbonEdit, CRuzaRibbonButton)

CRuzaRibbonEdit::CRuzaRibbonEdit() {
    CommonEditInit();
    m_nWidth = m_nWidthFloaty = 0;
}

CRuzaRibbonEdit::CRuzaRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel, int nImage) {
    // Must come before the assignments below, because it sets both widths back to 0.
    CommonEditInit();
    m_nID = nID;
    m_nWidth = m_nWidthFloaty = nWidth;
    SetImageIndex(nImage, FALSE);
    SetText(lpszLabel != NULL ? lpszLabel : _T(""));
}

void CRuzaRibbonEdit::CommonEditInit() {
    m_bHasEditFocus = FALSE;
    m_pWndEdit = NULL;
    m_pWndSpin = NULL;
    m_pBtnClear = NULL;
    m_nWidth = m_nWidthFloaty = 0;
    m_bHasDropDownList = FALSE;
    m_bHasSpinButtons = FALSE;
    // Placeholder limits until EnableSpinButtons stores a real range.
    m_nMin = m_nMax = INT_MAX;
    m_nAlign = ES_LEFT;
    m_nLabelWidth = 0;
    m_bNotifyOnKillFocus = TRUE;
    m_bSearchMode = FALSE;
    m_bDontScaleWidth = FALSE;
    m_bAutoComplete = FALSE;
    // Stands for "no colour sent yet". The first paint of the edit window compares its text colour
    // with this and sends any other value to the control.
    m_clrTextLast = (COLORREF)-1;
    // The edit window sets this to 1 before it sends a command for Enter and to 2 before one for
    // lost focus.
    m_nNotifySource = 0;
    SetMargin(CSize(2, 3));
    SetEditHost(TRUE);
}

CRuzaRibbonEdit::~CRuzaRibbonEdit() {
    // The edit window keeps a pointer to this element and uses it in its message handlers, so the
    // windows must go before the element does.
    DestroyCtrl();
    m_SearchImage.Clear();
}

namespace {

// Destroys the window and deletes its object. The member is cleared first, so handlers that run
// during DestroyWindow find no window instead of a half-destroyed one. The window class must not
// delete itself, since the object is deleted here. A null pointer is accepted.
template <class T>
void DestroyRibbonEditWindow(T*& pWnd) {
    T* p = pWnd;
    pWnd = NULL;
    if (p == NULL) return;
    if (p->GetSafeHwnd() != NULL) p->DestroyWindow();
    delete p;
}

BOOL IsRibbonEditWindow(const CWnd* pWnd) { return pWnd != NULL && pWnd->GetSafeHwnd() != NULL; }

}  // namespace

void CRuzaRibbonEdit::DestroyCtrl() {
    // The spin is tied to the edit as its buddy, so it is destroyed before the edit.
    DestroyRibbonEditWindow(m_pWndSpin);
    DestroyRibbonEditWindow(m_pBtnClear);
    DestroyRibbonEditWindow(m_pWndEdit);
    // A new window starts with the default colours.
    m_clrTextLast = (COLORREF)-1;
}

// Used after a setting that takes effect only when the windows are created, such as the alignment
// style. If there was no window, nothing is built here and the next layout creates it with the new
// settings. The text survives because it is kept in m_strEdit and written into the new window.
void CRuzaRibbonEdit::RecreateCtrl() {
    const BOOL bHadWindow = m_pWndEdit != NULL;
    DestroyCtrl();
    if (bHadWindow) RepositionControls();
}

// ---------------------------------------------------------------- settings

void CRuzaRibbonEdit::EnableSpinButtons(BOOL bEnable, int nMin, int nMax) {
    m_bHasSpinButtons = bEnable;
    // The limits may come in either order: 10 and 0 are stored as minimum 0 and maximum 10. They
    // are stored even when the buttons are being switched off.
    m_nMin = std::min(nMin, nMax);
    m_nMax = std::max(nMin, nMax);
    RecreateCtrl();
}

BOOL CRuzaRibbonEdit::SetTextAlign(int nAlign) {
    if (nAlign != ES_LEFT && nAlign != ES_CENTER && nAlign != ES_RIGHT) return FALSE;
    // The same alignment counts as success but leaves the window alone, so its caret and selection
    // are not lost.
    if (nAlign == m_nAlign) return TRUE;
    m_nAlign = nAlign;
    RecreateCtrl();
    return TRUE;
}

void CRuzaRibbonEdit::EnableSearchMode(BOOL bEnable, LPCTSTR lpszPrompt) {
    m_bSearchMode = bEnable;
    // Turning the mode off also drops the prompt, and a null prompt becomes an empty one, which
    // the edit window does not draw.
    m_strSearchPrompt = bEnable && lpszPrompt != NULL ? lpszPrompt : _T("");
    RecreateCtrl();
}

BOOL CRuzaRibbonEdit::SetSearchImage(UINT uiBmpResId) {
    // The old image goes first, so a zero id or a failed load leaves the element with no search
    // image.
    m_SearchImage.Clear();
    if (uiBmpResId == 0 || !m_SearchImage.Load(uiBmpResId)) return FALSE;
    m_SearchImage.SetSingleImage(TRUE);
    return m_SearchImage.GetCount() > 0;
}

void CRuzaRibbonEdit::EnableAutoComplete(BOOL bEnable, const CStringList* pList) {
    m_bAutoComplete = bEnable;
    // A null list changes just the switch and keeps the stored entries, while an empty list clears
    // them.
    if (pList == NULL) return;
    m_lstAutoComplete.RemoveAll();
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) m_lstAutoComplete.AddTail(pList->GetNext(pos));
}

// Returns the index of the first entry, in list order, that starts with the prefix, ignoring case.
// With "Arial" and "Arial Black" stored, "ari" gives index 0 and "Arial". An empty prefix or no
// match returns -1 and leaves strResult untouched.
int CRuzaRibbonEdit::FindAutoComplete(LPCTSTR lpszPrefix, CString& strResult) {
    const CString strPrefix = lpszPrefix != NULL ? lpszPrefix : _T("");
    if (strPrefix.IsEmpty()) return -1;
    int nIndex = 0;
    for (POSITION pos = m_lstAutoComplete.GetHeadPosition(); pos != NULL; ++nIndex) {
        const CString& strEntry = m_lstAutoComplete.GetNext(pos);
        if (strEntry.GetLength() >= strPrefix.GetLength() &&
            strEntry.Left(strPrefix.GetLength()).CompareNoCase(strPrefix) == 0) {
            strResult = strEntry;
            return nIndex;
        }
    }
    return -1;
}

// Reduces a text to what a one-line box can hold. It stops at the first line break or at
// kMaxEditText characters, turns tabs into blanks and drops other control characters, so "a", tab,
// "b", line break, "c" becomes "a b".
CString CRuzaRibbonEdit::CleanText(const CString& strText) {
    CString strClean;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength && strClean.GetLength() < kMaxEditText; ++i) {
        const TCHAR ch = strText[i];
        if (ch == _T('\r') || ch == _T('\n')) break;
        if (ch == _T('\t'))
            strClean += _T(' ');
        else if (ch >= 0x20 && ch != 0x7F)
            strClean += ch;
    }
    return strClean;
}

// Just stores the number. The box takes the new width when the element is next measured and laid
// out.
void CRuzaRibbonEdit::SetWidth(int nWidth, BOOL bIsFloatyMode) {
    if (bIsFloatyMode)
        m_nWidthFloaty = nWidth;
    else
        m_nWidth = nWidth;
}

int CRuzaRibbonEdit::GetBoxWidth() const {
    int w = m_bFloatyMode ? m_nWidthFloaty : m_nWidth;
    const double scale = GetGlobalData().GetImageScale();
    // Widths are given for scale 1.0 and grow with larger scales: 75 at 1.5 is 112.5, rounded to
    // 113. CalcSize, RepositionControls and the drawing code take the width from here, so the
    // window and the painted frame agree.
    if (!m_bDontScaleWidth && !m_bSearchResultMode && scale > 1.0) w = (int)(w * scale + 0.5);
    return w;
}

// Measures the box plus the picture and label before it, and stores two results for later: the
// vertical margin, which placement and drawing use, and m_nLabelWidth. With a text height of 15, a
// parent image height of 16 and no padding, h becomes 16, the margin (16 + 6 - 16) / 2 = 3, and
// the height 16 + 6 - 1 = 21 unless the picture or label is taller.
CSize CRuzaRibbonEdit::CalcSize(CDC* pDC, BOOL bWithLabel) {
    int w = GetBoxWidth();
    int h = 0;
    if (pDC != NULL) {
        TEXTMETRIC tm = {};
        pDC->GetTextMetrics(&tm);
        h = tm.tmHeight;
    }
    // An even height splits evenly above and below the text when the margin is halved.
    if (h % 2 != 0) ++h;
    if (m_pParent != NULL)
        SetMargin(CSize(GetMargin().cx, std::max(2, (m_pParent->GetImageSize(FALSE).cy + 6 - h) / 2)));
    int height = h + 2 * GetMargin().cy;
    m_nLabelWidth = 0;
    // In quick access and floaty mode the element is the box alone, which is also why DrawLabel
    // draws nothing there.
    if (!m_bQuickAccessMode && !m_bFloatyMode) {
        const CSize sizeImage = GetImageSize(kRibbonEditSmallImage);
        if (sizeImage != CSize(0, 0)) {
            // A margin is kept on both sides of the picture: 16 pixels with a margin of 2 take 20.
            m_nLabelWidth += sizeImage.cx + 2 * GetMargin().cx;
            height = std::max<int>(height, sizeImage.cy);
        }
        if (bWithLabel && GetTextRightSize().cx > 0) {
            m_nLabelWidth += GetTextRightSize().cx + 2 * GetMargin().cx;
            height = std::max<int>(height, GetTextRightSize().cy);
        }
        w += m_nLabelWidth;
    }
    return CSize(w, height + m_sizePadding.cy - 1);
}

CSize CRuzaRibbonEdit::GetIntermediateSize(CDC* pDC) { return CalcSize(pDC, TRUE); }

// The compact form drops the label text but keeps the picture.
CSize CRuzaRibbonEdit::GetCompactSize(CDC* pDC) { return CalcSize(pDC, FALSE); }

// ---------------------------------------------------------------- the window

void CRuzaRibbonEdit::OnAfterChangeRect(CDC* pDC) {
    CRuzaRibbonButton::OnAfterChangeRect(pDC);
    // Layout is what creates the windows: the first non-empty rectangle with a live parent window
    // builds them, and later ones move them.
    RepositionControls();
}

// Creates the edit and, depending on the settings, its spin and clear button as siblings under the
// same parent. On failure it returns NULL with m_pWndEdit still null, so a later layout tries
// again. A spin or clear button that cannot be created does not make the edit fail.
CRuzaRibbonEditCtrl* CRuzaRibbonEdit::CreateEdit(CWnd* pWndParent, DWORD dwEditStyle) {
    if (!IsRibbonEditWindow(pWndParent)) return NULL;
    auto* pWnd = new CRuzaRibbonEditCtrl(*this);
    if (!pWnd->Create(dwEditStyle, CRect(0, 0, 0, 0), pWndParent, m_nID)) {
        delete pWnd;
        return NULL;
    }
    m_pWndEdit = pWnd;
    if (m_bHasSpinButtons) CreateSpinButton(pWnd, pWndParent);
    if (m_bSearchMode && m_pBtnClear == NULL) {
        auto* pClear = new CRuzaClearButton(this);
        // Created without WS_VISIBLE, because whether it shows depends on the text, which
        // ShowClearButton checks later.
        if (pClear->Create(_T(""), WS_CHILD, CRect(0, 0, 0, 0), pWndParent, (UINT)-1)) {
            m_pBtnClear = pClear;
            CRuzaRibbonBar* pBar = DYNAMIC_DOWNCAST(CRuzaRibbonBar, pWndParent);
            if (m_bQuickAccessMode && pBar != NULL && pBar->IsOnGlass()) pClear->SetOnGlass(TRUE);
        } else {
            delete pClear;
        }
    }
    return pWnd;
}

BOOL CRuzaRibbonEdit::CreateSpinButton(CRuzaRibbonEditCtrl* pWndEdit, CWnd* pWndParent) {
    if (!m_bHasSpinButtons || pWndEdit == NULL || !IsRibbonEditWindow(pWndParent)) return FALSE;
    auto* pSpin = new CZOROZevuziRpinButtonCtrl(this);
    // UDS_SETBUDDYINT makes the spin write its number into the edit, UDS_ALIGNRIGHT puts it at the
    // edit's right edge, and UDS_ARROWKEYS lets the Up and Down keys step the value.
    if (!pSpin->Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, CRect(0, 0, 0, 0),
                       pWndParent, m_nID)) {
        delete pSpin;
        m_pWndSpin = NULL;
        return FALSE;
    }
    m_pWndSpin = pSpin;
    pSpin->SetBuddy(pWndEdit);
    // The 32-bit message is needed because the older UDM_SETRANGE carries only 16-bit limits.
    pSpin->SendMessage(UDM_SETRANGE32, (WPARAM)m_nMin, (LPARAM)m_nMax);
    return TRUE;
}

// Brings the windows in line with m_rect: hides them if it is empty, creates them if they are
// missing, and then moves and shows them. It can be called repeatedly, as an unchanged rectangle
// with a visible edit returns early.
void CRuzaRibbonEdit::RepositionControls() {
    if (m_rect.IsRectEmpty()) {
        if (IsRibbonEditWindow(m_pWndEdit)) m_pWndEdit->ShowWindow(SW_HIDE);
        if (IsRibbonEditWindow(m_pWndSpin)) m_pWndSpin->ShowWindow(SW_HIDE);
        if (IsRibbonEditWindow(m_pBtnClear)) m_pBtnClear->ShowWindow(SW_HIDE);
        return;
    }
    // Kept so the early return below can tell whether the element has moved.
    const CRect rectPrev = GetCommandRect();
    m_Location = RibbonElementSingleInGroup;
    SetCommandRect(m_rect);
    if (m_pWndEdit == NULL) {
        // WS_VISIBLE is left out so the box does not appear before it has its text, font and
        // place.
        const DWORD dwStyle = WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL | (DWORD)m_nAlign;
        if (CreateEdit(GetParentWnd(), dwStyle) == NULL) return;
        // Rich edit refuses a change of text mode once it holds text, so this comes before
        // SetWindowText.
        m_pWndEdit->SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT);
        // Rich edit sends EN_CHANGE only when its event mask asks for it, and OnTextChange depends
        // on that. The existing mask is read and extended, not replaced.
        m_pWndEdit->SendMessage(EM_SETEVENTMASK, 0, m_pWndEdit->SendMessage(EM_GETEVENTMASK) | ENM_CHANGE);
        m_pWndEdit->LimitText(kMaxEditText);
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        if (IsRibbonEditWindow(pBar)) m_pWndEdit->SendMessage(WM_SETFONT, pBar->SendMessage(WM_GETFONT), TRUE);
        m_pWndEdit->SetWindowText(m_strEdit);
        // Our own: an element disabled before its windows existed gets
        // disabled windows, not boxes that take typing.
        if (IsDisabled()) OnEnable(FALSE);
    }
    // A window created just above is still hidden, so it passes this test and gets its place even
    // if the rectangle is the same.
    if (rectPrev == GetCommandRect() && m_pWndEdit->IsWindowVisible()) return;
    CRect rectBox = GetCommandRect();
    rectBox.DeflateRect(0, m_sizePadding.cy / 2);
    // The box sits at the right end and the label keeps the rest: in a 120 pixel element starting
    // at 0 with an 80 pixel box, it starts at 40.
    rectBox.left = rectBox.right - GetBoxWidth();
    if (m_pWndSpin != NULL) {
        rectBox.left += GetMargin().cx;
        rectBox.top += GetMargin().cy;
        // With a spin, the right side gives up 2 pixels instead of a full margin, so the arrows
        // stand close to the frame.
        rectBox.right -= 2;
        rectBox.bottom -= GetMargin().cy;
    } else {
        rectBox.DeflateRect(GetMargin().cx, GetMargin().cy);
    }
    // Keeps a square as wide as the element is high free at the right, for the clear button or the
    // search image.
    if (m_bSearchMode) rectBox.right -= m_rect.Height();
    // Shown and moved without activation, so a layout does not take the focus from where the user
    // is working.
    m_pWndEdit->SetWindowPos(NULL, rectBox.left, rectBox.top, rectBox.Width(), rectBox.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    if (IsRibbonEditWindow(m_pWndSpin)) {
        m_pWndSpin->m_bQuickAccessMode = m_bQuickAccessMode;
        // The spin takes its place against the box and narrows it.
        m_pWndSpin->SetBuddy(m_pWndEdit);
        m_pWndSpin->ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (m_bSearchMode && IsRibbonEditWindow(m_pBtnClear)) {
        const int nHeight = m_rect.Height();
        // Leaves one pixel around the button: at height 22 it is 20 by 20, starts at right - 21
        // and ends at right - 1.
        m_pBtnClear->SetWindowPos(NULL, m_rect.right - nHeight + 1, m_rect.top + 1, nHeight - 2, nHeight - 2,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        ShowClearButton();
    }
}

void CRuzaRibbonEdit::ShowClearButton() {
    if (IsRibbonEditWindow(m_pBtnClear)) m_pBtnClear->ShowWindow(m_strEdit.IsEmpty() ? SW_HIDE : SW_SHOWNOACTIVATE);
}

void CRuzaRibbonEdit::OnShow(BOOL bShow) {
    if (IsRibbonEditWindow(m_pWndEdit)) m_pWndEdit->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (IsRibbonEditWindow(m_pWndSpin)) m_pWndSpin->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // Showing the element brings the clear button back only if there is text to clear.
    if (IsRibbonEditWindow(m_pBtnClear))
        m_pBtnClear->ShowWindow(bShow && !m_strEdit.IsEmpty() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Also called by RepositionControls for new windows, so it has to cope with windows that are
// missing.
void CRuzaRibbonEdit::OnEnable(BOOL bEnable) {
    if (IsRibbonEditWindow(m_pWndEdit)) m_pWndEdit->EnableWindow(bEnable);
    if (IsRibbonEditWindow(m_pWndSpin)) m_pWndSpin->EnableWindow(bEnable);
    if (IsRibbonEditWindow(m_pBtnClear)) m_pBtnClear->EnableWindow(bEnable);
}

void CRuzaRibbonEdit::OnHighlight(BOOL bHighlight) {
    if (!IsRibbonEditWindow(m_pWndEdit) || !m_pWndEdit->IsWindowVisible()) return;
    m_pWndEdit->SetHovered(bHighlight);
    m_pWndEdit->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaRibbonEdit::Redraw() {
    CRuzaRibbonButton::Redraw();
    // RDW_UPDATENOW paints before the call returns, so the child windows change together with the
    // element's own frame.
    const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    if (IsRibbonEditWindow(m_pWndEdit) && m_pWndEdit->IsWindowVisible()) m_pWndEdit->RedrawWindow(NULL, NULL, flags);
    if (IsRibbonEditWindow(m_pWndSpin) && m_pWndSpin->IsWindowVisible()) m_pWndSpin->RedrawWindow(NULL, NULL, flags);
    if (IsRibbonEditWindow(m_pBtnClear) && m_pBtnClear->IsWindowVisible())
        m_pBtnClear->RedrawWindow(NULL, NULL, flags);
}

void CRuzaRibbonEdit::OnRTLChanged(BOOL) {
    // Both rectangles belong to the old reading direction. They are emptied so the layout below
    // works them out afresh.
    SetCommandRect(CRect(0, 0, 0, 0));
    SetMenuRect(CRect(0, 0, 0, 0));
    if (m_rect.IsRectEmpty() || !IsRibbonEditWindow(m_pWndEdit) || !m_pWndEdit->IsWindowVisible()) return;
    CWnd* pParent = GetParentWnd();
    if (!IsRibbonEditWindow(pParent)) return;
    CClientDC dc(pParent);
    OnAfterChangeRect(&dc);
}

// A plain key puts the focus in the box and selects its text, ready to be overtyped. The menu key,
// or an element without a window, opens the drop-down list. An element that is not laid out leaves
// the key to the base class.
BOOL CRuzaRibbonEdit::OnKey(BOOL bIsMenuKey) {
    if (IsDisabled()) return FALSE;
    if (m_rect.IsRectEmpty()) return CRuzaBaseRibbonElement::OnKey(bIsMenuKey);
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar != NULL) pBar->HideKeyTips();
    if (!bIsMenuKey && IsRibbonEditWindow(m_pWndEdit)) {
        m_pWndEdit->SetFocus();
        if (!m_strEdit.IsEmpty()) m_pWndEdit->SetSel(0, -1);
    } else {
        DropDownList();
    }
    return TRUE;
}

BOOL CRuzaRibbonEdit::OnClickOutside(CPoint point) {
    // Acts only for a click outside an element whose edit still counts as focused while the
    // element itself does not. TRUE tells the caller that the focus was given up.
    if (m_rect.PtInRect(point) || !m_bHasEditFocus || IsFocused()) return FALSE;
    OnSetFocus(FALSE);
    return TRUE;
}

BOOL CRuzaRibbonEdit::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    CRuzaRibbonButton::GetAccData(pParent, data);
    data.m_strAccValue = m_strEdit;
    // While the drop-down part is highlighted the element presents itself as a push button,
    // otherwise as a text field. The value is the edit text in both cases.
    if (IsMenuAreaHighlighted()) {
        data.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
        data.m_dwAccState = 0;
    } else {
        data.m_nAccRole = ROLE_SYSTEM_TEXT;
    }
    if (IsFocused()) data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    return TRUE;
}

// Moves the keyboard into the box with its text selected, or out of it again. On leaving, a ribbon
// bar takes the focus itself, while in a popup the focus goes to the window that holds the menu
// bar. With another kind of parent the focus stays where it is.
void CRuzaRibbonEdit::OnSetFocus(BOOL bSet) {
    if (!IsRibbonEditWindow(m_pWndEdit) || !m_pWndEdit->IsWindowVisible()) return;
    if (bSet) {
        m_pWndEdit->SetFocus();
        m_pWndEdit->SetSel(0, -1);
    } else {
        CWnd* pParent = m_pWndEdit->GetParent();
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaRibbonBar, pParent)) {
            bar->SetFocusReturn(TRUE);
            pParent->SetFocus();
        } else if (DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenuBar, pParent) != NULL && pParent->GetParent() != NULL) {
            pParent->GetParent()->SetFocus();
            m_bHasEditFocus = FALSE;
            m_pWndEdit->SetSel(0, 0);
            Redraw();
        }
    }
    // Tested again because the focus handlers above can run code that destroys the window.
    if (IsRibbonEditWindow(m_pWndEdit))
        m_pWndEdit->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- the text

void CRuzaRibbonEdit::SetEditText(CString strText) {
    if (strText != m_strEdit) {
        // Stored before the window is written to, because SetWindowText raises EN_CHANGE and
        // OnTextChange then reads back the same text.
        m_strEdit = strText;
        if (IsRibbonEditWindow(m_pWndEdit)) m_pWndEdit->SetWindowText(strText);
        if (m_bSearchMode && IsRibbonEditWindow(m_pWndEdit) && m_pWndEdit->IsWindowVisible()) ShowClearButton();
        Redraw();
    }
    // Set on an element that is receiving the text from another one. Stopping here keeps two
    // elements with the same id from sending it back and forth without end.
    if (m_bDontNotify) return;
    // Every element with the id on the bar and in the open mini toolbar,
    // and the original of a copy in a popup, takes the text without passing
    // it on.
    CRuzaRibbonElementArray arElements;
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar != NULL) pBar->GetElementsByID(m_nID, arElements, TRUE);
    if (m_pOriginal != NULL && m_pOriginal != this) {
        BOOL bListed = FALSE;
        // The original may already be among the elements found by id, and it should be updated
        // once, not twice.
        for (INT_PTR i = 0; i < arElements.GetSize(); ++i)
            if (arElements[i] == m_pOriginal) bListed = TRUE;
        if (!bListed) arElements.Add(m_pOriginal);
    }
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        CRuzaRibbonEdit* pOther = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, arElements[i]);
        if (pOther == NULL || pOther == this) continue;
        pOther->m_bDontNotify = TRUE;
        pOther->SetEditText(strText);
        pOther->m_bDontNotify = FALSE;
        pOther->m_nNotifySource = m_nNotifySource;
    }
}

void CRuzaRibbonEdit::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const CRuzaRibbonEdit* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    m_strEdit = pSrc->m_strEdit;
    // The windows were built with the old style, spin and search settings, so they go, and the
    // next layout creates matching ones.
    DestroyCtrl();
    m_nWidth = pSrc->m_nWidth;
    m_nWidthFloaty = pSrc->m_nWidthFloaty;
    m_bHasSpinButtons = pSrc->m_bHasSpinButtons;
    m_bHasDropDownList = pSrc->m_bHasDropDownList;
    m_nMin = pSrc->m_nMin;
    m_nMax = pSrc->m_nMax;
    m_nAlign = pSrc->m_nAlign;
    m_nLabelWidth = pSrc->m_nLabelWidth;
    m_bSearchMode = pSrc->m_bSearchMode;
    m_strSearchPrompt = pSrc->m_strSearchPrompt;
    m_SearchImage.Clear();
    // The cast is needed to call CopyTo on a const source. The image is copied into this element's
    // own list, which was cleared first.
    const_cast<CRuzaToolBarImages&>(pSrc->m_SearchImage).CopyTo(m_SearchImage);
    m_bDontScaleWidth = pSrc->m_bDontScaleWidth;
    m_bAutoComplete = pSrc->m_bAutoComplete;
    m_lstAutoComplete.RemoveAll();
    for (POSITION pos = pSrc->m_lstAutoComplete.GetHeadPosition(); pos != NULL;)
        m_lstAutoComplete.AddTail(pSrc->m_lstAutoComplete.GetNext(pos));
}

// ---------------------------------------------------------------- drawing

void CRuzaRibbonEdit::DrawLabel(CDC* pDC) {
    if (pDC == NULL || m_bQuickAccessMode || m_bFloatyMode) return;
    int xLabel = m_rect.left;
    const CSize sizeImage = GetImageSize(kRibbonEditSmallImage);
    if (sizeImage != CSize(0, 0)) {
        CRect rectImage = m_rect;
        rectImage.left += GetMargin().cx;
        rectImage.right = rectImage.left + sizeImage.cx;
        // Centres the picture vertically: height 22 and a 16 pixel picture give an offset of 3. A
        // picture taller than the element starts at the top instead of above it.
        rectImage.top += std::max<int>(0, (m_rect.Height() - sizeImage.cy) / 2);
        rectImage.bottom = rectImage.top + sizeImage.cy;
        DrawImage(pDC, kRibbonEditSmallImage, rectImage);
        xLabel = rectImage.right;
    }
    if (GetTextRightSize().cx <= 0 || m_bCompactMode) return;
    // The marker -1 records that the text colour was not changed, so it is put back at the end
    // only for a disabled element.
    const COLORREF clrOld =
        m_bIsDisabled ? pDC->SetTextColor(CRuzaVisualManager::GetInstance()->GetDisabledTextColor()) : (COLORREF)-1;
    CRect rectLabel = m_rect;
    rectLabel.left = xLabel + GetMargin().cx;
    UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!m_bSearchResultMode && (m_nAlign == ES_CENTER || m_nAlign == ES_RIGHT)) {
        uiFormat |= m_nAlign == ES_CENTER ? DT_CENTER : DT_RIGHT;
        // A centred or right-aligned label must end before the box and the drop-down area, so
        // their widths and the margins are taken off the right.
        rectLabel.right -= GetBoxWidth() + 2 * GetMargin().cx + GetMenuRect().Width();
    }
    DoDrawText(pDC, m_strText, rectLabel, uiFormat);
    if (clrOld != (COLORREF)-1) pDC->SetTextColor(clrOld);
}

void CRuzaRibbonEdit::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    DrawLabel(pDC);
    // The visual manager reads the highlight and rectangles from the element itself. They are set
    // for the box alone while it draws and put back at the end, so there must be no early return
    // in between.
    const BOOL bWasHighlighted = m_bIsHighlighted;
    if (IsFocused()) m_bIsHighlighted = TRUE;
    if (IsDisabled()) m_bIsHighlighted = FALSE;
    const CRect rectSaved = m_rect;
    const CRect rectCommandSaved = GetCommandRect();
    m_rect.left = m_rect.right - GetBoxWidth();
    CRect rectCommand = rectCommandSaved.IsRectEmpty() ? m_rect : rectCommandSaved;
    rectCommand.left = m_rect.left;
    SetCommandRect(rectCommand);
    CRuzaVisualManager::GetInstance()->OnFillRibbonButton(pDC, this);
    // The edit window paints its own text, so the text is drawn here only while there is no
    // window.
    if (m_pWndEdit == NULL) {
        CRect rectText = GetCommandRect();
        rectText.DeflateRect(GetMargin().cx, GetMargin().cy);
        UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (!m_bSearchResultMode && m_nAlign == ES_CENTER) uiFormat |= DT_CENTER;
        if (!m_bSearchResultMode && m_nAlign == ES_RIGHT) uiFormat |= DT_RIGHT;
        DoDrawText(pDC, m_strEdit, rectText, uiFormat);
    }
    // The search image uses the same square as the clear button. They do not compete, since the
    // image needs an empty text and the button a non-empty one. A disabled element draws it at
    // about half opacity, 127 of 255.
    if (m_bSearchMode && m_strEdit.IsEmpty() && m_SearchImage.GetCount() > 0) {
        const CRect rectImage(rectSaved.right - rectSaved.Height(), rectSaved.top, rectSaved.right, rectSaved.bottom);
        m_SearchImage.DrawAligned(pDC, rectImage, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre,
                                  CRect(), IsDisabled() ? 127 : 255);
    }
    CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonBorder(pDC, this);
    m_bIsHighlighted = bWasHighlighted;
    m_rect = rectSaved;
    SetCommandRect(rectCommandSaved);
}

// Draws the element as a row in a list of commands: picture, text and a small sample of the box.
// The row looks enabled whatever the element's state, so the disabled flag is cleared for the
// drawing and restored at the end.
void CRuzaRibbonEdit::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL) {
    if (pDC == NULL) return;
    const BOOL bWasDisabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    const CSize sizeImage = GetImageSize(kRibbonEditSmallImage);
    if (sizeImage != CSize(0, 0)) {
        CRect rectImage = rect;
        // The picture gets the column in front of the text, nTextOffset wide, and is then cut to
        // its real size below.
        rectImage.right = rectImage.left + nTextOffset;
        rectImage.DeflateRect(1, 0);
        rectImage.top += std::max<int>(0, (rectImage.Height() - sizeImage.cy) / 2);
        rectImage.bottom = rectImage.top + sizeImage.cy;
        rectImage.right = rectImage.left + sizeImage.cx;
        DrawImage(pDC, kRibbonEditSmallImage, rectImage);
    }
    CRect rectBox = rect;
    // The sample is twice as wide as the row is high: a 20 pixel row gives 40, less one pixel on
    // each side.
    rectBox.left = rectBox.right - 2 * rect.Height();
    rectBox.DeflateRect(1, 1);
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.right = rectBox.left;
    rectText.DeflateRect(3, 0);
    DoDrawText(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    const CRect rectSaved = m_rect;
    const CRect rectCommandSaved = GetCommandRect();
    m_rect = rectBox;
    // The last 15 pixels are left out of the command part. With a drop-down list, the arrow button
    // is drawn there.
    SetCommandRect(CRect(rectBox.left, rectBox.top, rectBox.right - 15, rectBox.bottom));
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    pLook->OnFillRibbonButton(pDC, this);
    if (m_bHasDropDownList) {
        CRect rectDrop = rectBox;
        rectDrop.left = GetCommandRect().right;
        CRuzaToolbarComboBoxButton combo;
        pLook->OnDrawComboDropButton(pDC, rectDrop, FALSE, FALSE, FALSE, &combo);
    } else {
        // An I-beam, 7 pixels wide: a top bar, the stroke, a bottom bar.
        CRect rectBeam = rectBox;
        rectBeam.DeflateRect(3, 3);
        rectBeam.bottom -= 1;
        const int x = rectBeam.CenterPoint().x;
        CPen* pOldPen = (CPen*)pDC->SelectStockObject(BLACK_PEN);
        pDC->MoveTo(x - 3, rectBeam.top);
        // LineTo leaves out its end point, so going from x - 3 to x + 4 paints the 7 pixels x - 3
        // to x + 3.
        pDC->LineTo(x + 4, rectBeam.top);
        pDC->MoveTo(x, rectBeam.top);
        pDC->LineTo(x, rectBeam.bottom);
        pDC->MoveTo(x - 3, rectBeam.bottom);
        pDC->LineTo(x + 4, rectBeam.bottom);
        pDC->SelectObject(pOldPen);
    }
    pLook->OnDrawRibbonButtonBorder(pDC, this);
    m_rect = rectSaved;
    SetCommandRect(rectCommandSaved);
    m_bIsDisabled = bWasDisabled;
}
