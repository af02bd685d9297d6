/*
 * An owner-drawn list with one entry for a hidden column, whose index is kept as the entry's item
 * data. On creation it measures its texts, fills itself and resizes the parent chooser, whose
 * OnSize then resizes the list. Painting runs from OnEraseBkgnd, which records the text colour of
 * the current look in m_clrText, to DrawItem, which uses it. Pressing the mouse on an entry starts
 * a header drag in the grid, and Escape stops a drag that is under way.
 */
#include "ui/grid/RuzaGridColumnListBox.h"

#include "afx/cmdtarget.h"
#include "gdi/afxgdi.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridColumnsInfo.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaGridColumnListBox, CListBox)

BEGIN_MESSAGE_MAP(CRuzaGridColumnListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_CREATE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kEntryExtraHeight = 6;   // above the font's height
constexpr int kMaxVisibleEntries = 10; // the list is sized for at most this many
constexpr int kListExtraWidth = 20;    // beside the widest text
constexpr int kEntryTextMargin = 5;

}  // namespace

// The colour value -1 means that no look has supplied one, and DrawItem then takes the system's
// window text colour.
CRuzaGridColumnListBox::CRuzaGridColumnListBox(CRuzaGridColumnsInfo& columns)
    : m_Columns(columns), m_bVisualManagerStyle(FALSE), m_clrText((COLORREF)-1) {}

CRuzaGridColumnListBox::~CRuzaGridColumnListBox() = default;

// Height of the grid's font plus kEntryExtraHeight, so a 16 pixel font gives 22. With no grid
// window or no font set on it, the default GUI font is measured.
int CRuzaGridColumnListBox::GetEntryHeight() {
    CRuzaGridCtrl* pGrid = m_Columns.GetOwnerList();
    CClientDC dc(this);
    HFONT hFont = pGrid != NULL && pGrid->GetSafeHwnd() != NULL ? (HFONT)pGrid->SendMessage(WM_GETFONT) : NULL;
    if (hFont == NULL) hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    // Selected by handle into a borrowed DC, so the old font has to go back before the DC is
    // released.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    TEXTMETRIC tm = {};
    ::GetTextMetrics(dc.GetSafeHdc(), &tm);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    return tm.tmHeight + kEntryExtraHeight;
}

// The larger of the caption's width plus kListExtraWidth and the widest column name. A caption of
// 100 counts as 120, so a name of 110 changes nothing while one of 150 makes the result 150.
int CRuzaGridColumnListBox::CalcWidth(const CString& strCaption) {
    CRuzaGridCtrl* pGrid = m_Columns.GetOwnerList();
    CClientDC dc(this);
    HFONT hFont = pGrid != NULL && pGrid->GetSafeHwnd() != NULL ? (HFONT)pGrid->SendMessage(WM_GETFONT) : NULL;
    if (hFont == NULL) hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    int nWidth = dc.GetTextExtent(strCaption).cx + kListExtraWidth;
    // Visible columns are measured too, so the width still fits when other columns are hidden
    // later.
    for (int i = 0; i < m_Columns.GetColumnCount(FALSE); ++i) {
        LPCTSTR lpszName = m_Columns.GetColumnName(i);
        if (lpszName != NULL) nWidth = std::max<int>(nWidth, dc.GetTextExtent(lpszName).cx);
    }
    ::SelectObject(dc.GetSafeHdc(), hOld);
    return nWidth;
}

void CRuzaGridColumnListBox::FillHiddenColumns() {
    // Rebuilding from nothing also drops the selection and the scroll position.
    ResetContent();
    for (int i = 0; i < m_Columns.GetColumnCount(FALSE); ++i) {
        if (m_Columns.IsColumnVisible(i)) continue;
        LPCTSTR lpszName = m_Columns.GetColumnName(i);
        // The chooser creates this list without LBS_HASSTRINGS, so it keeps no copy of the text.
        // The item data set next is what leads DrawItem and OnLButtonDown back to the column, and
        // a failed add gets none.
        const int nIndex = AddString(lpszName != NULL ? lpszName : _T(""));
        if (nIndex >= 0) SetItemData(nIndex, (DWORD_PTR)i);
    }
}

int CRuzaGridColumnListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CListBox::OnCreate(lpCreateStruct) == -1) return -1;
    const int nEntryHeight = GetEntryHeight();
    // In a list with fixed item height, setting it for index 0 sets it for all entries.
    SetItemHeight(0, (UINT)nEntryHeight);
    // Counts all columns, not just the hidden ones, so there is room when more are hidden. With 14
    // columns and a height of 22 this gives 10 rows and 220 pixels.
    const int nRows = std::min(m_Columns.GetColumnCount(FALSE), kMaxVisibleEntries);
    const int nListHeight = nRows * nEntryHeight;
    CString strCaption;
    CWnd* pChooser = GetParent();
    if (pChooser != NULL) pChooser->GetWindowText(strCaption);
    const int nWidth = CalcWidth(strCaption);
    FillHiddenColumns();
    // This is the chooser's outer size: a width of 150 with a 17 pixel scroll bar gives 187, and a
    // list height of 220 gives 240.
    if (pChooser != NULL)
        pChooser->SetWindowPos(NULL, 0, 0, nWidth + ::GetSystemMetrics(SM_CXHSCROLL) + kListExtraWidth,
                               nListHeight + kListExtraWidth, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Null when the parent is some other kind of window, and the chooser's update below is then
    // skipped.
    CRuzaGridColumnChooser* pOwner = DYNAMIC_DOWNCAST(CRuzaGridColumnChooser, pChooser);
    if (GetCount() == 0) {
        ShowWindow(SW_HIDE);
    } else if (!IsWindowVisible()) {
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The chooser paints its empty text until the list first shows.
    if (pOwner != NULL && GetCount() > 0) pOwner->UpdateList();
    return 0;
}

void CRuzaGridColumnListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = (UINT)GetEntryHeight(); }

void CRuzaGridColumnListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // An empty list with the focus asks for item -1 to be drawn.
    if ((int)lpDIS->itemID < 0) return;
    CRuzaGridCtrl* pGrid = m_Columns.GetOwnerList();
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    HFONT hFont = pGrid != NULL && pGrid->GetSafeHwnd() != NULL ? (HFONT)pGrid->SendMessage(WM_GETFONT) : NULL;
    if (hFont == NULL) hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ hOld = ::SelectObject(lpDIS->hDC, hFont);
    const int nColumn = (int)lpDIS->itemData;
    LPCTSTR lpszName = m_Columns.GetColumnName(nColumn);
    pDC->SetBkMode(TRANSPARENT);
    // The colour comes from the first source that has one: the look's answer for this entry, then
    // m_clrText from the background fill, then the system.
    COLORREF clrText = m_clrText != (COLORREF)-1 ? m_clrText : ::GetSysColor(COLOR_WINDOWTEXT);
    CRect rect = lpDIS->rcItem;
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    if (m_bVisualManagerStyle) {
        const COLORREF clr = CRuzaVisualManager::GetInstance()->OnDrawGridColumnChooserItem(pGrid, pDC, rect, bSelected);
        if (clr != (COLORREF)-1) clrText = clr;
    } else {
        pDC->FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
        pDC->Draw3dRect(rect, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        CRect rectInner = rect;
        rectInner.DeflateRect(1, 1);
        pDC->Draw3dRect(rectInner, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    pDC->SetTextColor(clrText);
    rect.DeflateRect(1, 1);
    CRect rectText = rect;
    rectText.DeflateRect(kEntryTextMargin, 0);
    // DT_NOPREFIX shows an ampersand in a column name as it is, and a name too long for the entry
    // ends in an ellipsis.
    pDC->DrawText(lpszName != NULL ? lpszName : _T(""), rectText,
                  DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Done after the text so that face and text are inverted together. The rectangle was shrunk by
    // one pixel above, so the outer edge keeps its colours.
    if (!m_bVisualManagerStyle && bSelected) pDC->InvertRect(rect);
    ::SelectObject(lpDIS->hDC, hOld);
}

// Must run before the entries are drawn, as it sets m_clrText for them. Without the visual style
// the colour goes back to -1, so none is left over from an earlier look.
BOOL CRuzaGridColumnListBox::OnEraseBkgnd(CDC* pDC) {
    if (!m_bVisualManagerStyle) {
        m_clrText = (COLORREF)-1;
        return CListBox::OnEraseBkgnd(pDC);
    }
    CRect rect;
    GetClientRect(rect);
    m_clrText = CRuzaVisualManager::GetInstance()->OnFillGridGroupByBoxBackground(pDC, rect);
    return TRUE;
}

void CRuzaGridColumnListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    int nColumn = -1;
    CRect rectHit;
    // The entry is looked up before the base handler runs, so whatever that does to the list
    // cannot change which column was pressed.
    for (int i = 0; i < GetCount(); ++i) {
        CRect rect;
        GetItemRect(i, rect);
        if (rect.PtInRect(point)) {
            nColumn = (int)GetItemData(i);
            rectHit = rect;
            break;
        }
    }
    CListBox::OnLButtonDown(nFlags, point);
    CRuzaGridCtrl* pGrid = m_Columns.GetOwnerList();
    // A press below the last entry leaves nColumn at -1 and starts no drag.
    if (nColumn < 0 || pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return;
    // The drag belongs to the grid, so the entry's rectangle is converted to the grid's client
    // coordinates.
    MapWindowPoints(pGrid, rectHit);
    // From the grid's origin: the first move passes the drag distance.
    pGrid->SetDragHeaderStart(CPoint(0, 0));
    pGrid->BeginDragHeaderItem(nColumn, rectHit, FALSE, TRUE);
}

// Catches Escape when it reaches the list during a header drag and stops the drag. The key is then
// used up; without a drag it goes to the base handler.
void CRuzaGridColumnListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CRuzaGridCtrl* pGrid = m_Columns.GetOwnerList();
    if (nChar == VK_ESCAPE && pGrid != NULL && pGrid->GetDraggedHeaderColumn() >= 0) {
        pGrid->StopDragHeaderItem(CPoint(-1, -1), FALSE);
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}
