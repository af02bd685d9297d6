/*
 * Header control whose items, sort arrow and empty rest are drawn through the visual manager.
 * DoPaint serves WM_PAINT and WM_PRINTCLIENT alike: it fills a buffered DC with the background,
 * draws each item with OnDrawItem and finishes with the strip after the last column. The mouse
 * handlers maintain the highlighted item and the pressed flag, and SetSortColumn the sort state,
 * all of which are read while painting. With a filter bar the control's own drawing is fetched
 * first through a nested WM_PRINTCLIENT, marked by m_bPaintingDefault.
 */
#include "ui/controls/RuzaHeaderCtrl.h"

#include "afx/dialog.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CRuzaHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CANCELMODE()
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETFONT, &CRuzaHeaderCtrl::OnSetFont)
    ON_WM_PRINTCLIENT()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaHeaderCtrl::OnSetControlVMMode)
END_MESSAGE_MAP()

namespace {

// Room around an item's text and sort arrow (not scaled).
constexpr int kItemMargin = 5;
// The arrow is this much less tall than wide, on each side.
constexpr double kArrowInset = 0.134;
constexpr int kTextBufferLength = 256;

}  // namespace

CRuzaHeaderCtrl::CRuzaHeaderCtrl()
    : m_bIsDlgControl(FALSE),
      m_bVisualManagerStyle(FALSE),
      m_mapColumnsStatus(10),
      m_bIsMousePressed(FALSE),
      m_bPaintingDefault(FALSE),
      m_bAscending(TRUE),
      m_nHighlightedItem(-1),
      m_bTracked(FALSE),
      m_hFont(NULL) {}

// Looks through the whole parent chain, so a header inside a list control on a dialog counts as a
// dialog control too. The result decides the fallback font in SelectFont.
void CRuzaHeaderCtrl::CommonInit() {
    for (CWnd* wnd = GetParent(); wnd != NULL; wnd = wnd->GetParent()) {
        if (wnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
            m_bIsDlgControl = TRUE;
            return;
        }
    }
}

void CRuzaHeaderCtrl::PreSubclassWindow() {
    CommonInit();
    CHeaderCtrl::PreSubclassWindow();
}

int CRuzaHeaderCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CHeaderCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    CommonInit();
    return 0;
}

void CRuzaHeaderCtrl::RedrawAll() {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- sorting

void CRuzaHeaderCtrl::SetSortColumn(int iColumn, BOOL bIsAscending, BOOL) {
    // At most one column is sorted at a time. The map holds 1 for ascending or -1 for descending,
    // a missing column reads as 0, and a negative iColumn just clears the sort mark.
    m_mapColumnsStatus.RemoveAll();
    if (iColumn >= 0) m_mapColumnsStatus.SetAt(iColumn, bIsAscending ? 1 : -1);
    // Also after clearing: the old arrow must go.
    RedrawAll();
}

int CRuzaHeaderCtrl::GetColumnState(int iColumn) const {
    int state = 0;
    return m_mapColumnsStatus.Lookup(iColumn, state) ? state : 0;
}

// ---------------------------------------------------------------- painting

CFont* CRuzaHeaderCtrl::SelectFont(CDC* pDC) {
    // A font from WM_SETFONT wins, then the stock GUI font inside a dialog, then the global
    // regular font.
    if (m_hFont != NULL) return pDC->SelectObject(CFont::FromHandle(m_hFont));
    if (m_bIsDlgControl) return pDC->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    return pDC->SelectObject(&GetGlobalData().fontRegular);
}

void CRuzaHeaderCtrl::OnFillBackground(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager::GetInstance()->OnFillHeaderCtrlBackground(this, pDC, client);
}

void CRuzaHeaderCtrl::OnDrawSortArrow(CDC* pDC, CRect rectArrow) {
    CRuzaVisualManager::GetInstance()->OnDrawHeaderCtrlSortArrow(this, pDC, rectArrow, m_bAscending);
}

void CRuzaHeaderCtrl::DoPaint(CDC* pDC) {
    CRuzaMemDC memDC(*pDC, this);
    CDC* dc = &memDC.GetDC();
    CRuzaDCStateScope state(dc);
    CRect client;
    GetClientRect(client);
    OnFillBackground(dc);

    const BOOL filterBar = (GetStyle() & HDS_FILTERBAR) != 0;
    if (filterBar) {
        // The flag makes OnPrintClient answer this message with the default drawing; without it
        // the message would lead back into DoPaint and recurse without end.
        m_bPaintingDefault = TRUE;
        SendMessage(WM_PRINTCLIENT, (WPARAM)dc->GetSafeHdc(), PRF_CLIENT);
        m_bPaintingDefault = FALSE;
    }
    SelectFont(dc);
    dc->SetTextColor(GetGlobalData().colorButtonText);
    dc->SetBkMode(TRANSPARENT);

    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    HDHITTESTINFO hit{};
    hit.pt = cursor;
    // The cursor is tested at paint time, so a pressed item loses its pressed look when the cursor
    // has left it by the next paint.
    SendMessage(HDM_HITTEST, 0, (LPARAM)&hit);

    const int count = GetItemCount();
    int right = 0;
    CRect rectLast;
    for (int i = 0; i < count; ++i) {
        CRect rect;
        GetItemRect(i, rect);
        // With a filter bar the title takes the upper half only: an item 40 pixels high is drawn
        // 20 high, and the control's own filter row stays visible below.
        if (filterBar) rect.bottom = rect.top + rect.Height() / 2;
        // A hit on a divider lacks HHT_ONHEADER, so starting to resize a column does not make it
        // look pressed.
        const BOOL pressed = m_bIsMousePressed && hit.iItem == i && (hit.flags & HHT_ONHEADER);
        const BOOL highlighted = i == m_nHighlightedItem;
        {
            // Limits the clipping to one item. IntersectClipRect only ever narrows the region, so
            // without the scope the next item would be clipped by this one.
            CRuzaDCStateScope clip(dc);
            dc->IntersectClipRect(rect);
            OnDrawItem(dc, i, rect, pressed, highlighted);
        }
        // The item with the highest index need not be the rightmost, since columns can be
        // reordered; the largest right edge is what counts.
        right = std::max(right, (int)rect.right);
        rectLast = rect;
    }
    CRect rectRest = client;
    // Top and bottom come from an item, so that with a filter bar the rest is as high as the
    // titles. The right edge goes one pixel past the client area.
    if (count > 0) rectRest = CRect(right, rectLast.top, client.right + 1, rectLast.bottom);
    else rectRest.right++;
    // Index -1 draws only the border, with no arrow or text.
    OnDrawItem(dc, -1, rectRest, FALSE, FALSE);
}

void CRuzaHeaderCtrl::OnDrawItem(CDC* pDC, int iItem, CRect rect, BOOL bIsPressed, BOOL bIsHighlighted) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->OnDrawHeaderCtrlBorder(this, pDC, rect, bIsPressed, bIsHighlighted);
    if (iItem < 0) return;

    const int sortState = GetColumnState(iItem);
    if (sortState != 0) {
        CRect rectArrow = rect;
        rectArrow.DeflateRect(kItemMargin, kItemMargin);
        // The arrow area is as wide as it is high. An unpressed item of 100 by 24 deflates to
        // 5..95 by 5..19, so the area is 14 wide from 81, the content ends at 80, and an inset of
        // (int)(14 * 0.134) = 1 leaves the arrow 12 high.
        rectArrow.left = rectArrow.right - rectArrow.Height();
        if (bIsPressed) {
            rectArrow.right++;
            rectArrow.bottom++;
        }
        // Takes the arrow's room away from the content, so that images and text drawn below do not
        // run under it.
        rect.right = rectArrow.left - 1;
        const int inset = (int)(rectArrow.Width() * kArrowInset);
        rectArrow.DeflateRect(0, inset);
        // OnDrawSortArrow has no direction parameter and reads this member, so it must be set
        // before the call.
        m_bAscending = sortState > 0;
        OnDrawSortArrow(pDC, rectArrow);
    }

    TCHAR text[kTextBufferLength] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE | HDI_BITMAP;
    item.pszText = text;
    item.cchTextMax = kTextBufferLength - 1;
    // The border and arrow are already drawn by now; an item that cannot be read just has no
    // content.
    if (!GetItem(iItem, &item)) return;

    if ((item.fmt & HDF_IMAGE) && item.iImage >= 0) {
        const HIMAGELIST images = (HIMAGELIST)SendMessage(HDM_GETIMAGELIST);
        int cx = 0, cy = 0;
        if (images != NULL && ImageList_GetIconSize(images, &cx, &cy)) {
            ImageList_Draw(images, item.iImage, pDC->GetSafeHdc(), rect.left + 1, (rect.top + rect.bottom - cy) / 2,
                           ILD_NORMAL);
            // Each picture narrows the rectangle, so the bitmap follows the image and the text
            // gets what is left.
            rect.left += cx;
        }
    }
    BITMAP bm{};
    // GetObject supplies the bitmap's size; if it fails, the bitmap is skipped and takes no room.
    if ((item.fmt & (HDF_BITMAP | HDF_BITMAP_ON_RIGHT)) && item.hbm != NULL && ::GetObject(item.hbm, sizeof bm, &bm)) {
        int left;
        if (item.fmt & HDF_BITMAP_ON_RIGHT) {
            // On the right the bitmap is placed against the arrow's room or the item's edge: with
            // rect.right at 80 and a width of 16 it starts at 63, where the text area then ends.
            left = rect.right - 1 - bm.bmWidth;
            rect.right = left;
        } else {
            left = rect.left + 1;
            rect.left = left + bm.bmWidth;
        }
        // A bitmap higher than the item starts at the top edge rather than above it.
        const int top = rect.top + std::max(0, (rect.Height() - bm.bmHeight) / 2);
        pDC->DrawState(CPoint(left, top), CSize(bm.bmWidth, bm.bmHeight), item.hbm, DST_BITMAP);
    }
    if (item.fmt & HDF_STRING) {
        const COLORREF clr = vm->GetHeaderTextColor(this, bIsPressed, bIsHighlighted);
        // A colour of -1 means that the visual manager has no preference, and the colour already
        // in the DC stays.
        const COLORREF clrOld = clr != (COLORREF)-1 ? pDC->SetTextColor(clr) : pDC->GetTextColor();
        CRect rectText = rect;
        rectText.DeflateRect(kItemMargin, 0);
        // DT_NOPREFIX shows an ampersand in a column title as it is instead of underlining the
        // next letter.
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (item.fmt & HDF_CENTER)
            format |= DT_CENTER;
        else if (item.fmt & HDF_RIGHT)
            format |= DT_RIGHT;
        pDC->DrawText(text, rectText, format);
        pDC->SetTextColor(clrOld);
    }
}

void CRuzaHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CRuzaHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CRuzaHeaderCtrl::OnPrintClient(CDC* pDC, UINT nFlags) {
    if (m_bPaintingDefault) return Default();
    if (nFlags & PRF_CLIENT) DoPaint(pDC);
    return 0;
}

// ---------------------------------------------------------------- mouse

void CRuzaHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Set before the default handling, so that painting done during it already sees the button as
    // pressed.
    m_bIsMousePressed = TRUE;
    Default();
}

void CRuzaHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    m_bIsMousePressed = FALSE;
    Default();
}

void CRuzaHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    // While the left button is held, as in a column drag, the highlight stays where it was.
    if (nFlags & MK_LBUTTON) {
        Default();
        return;
    }
    HDHITTESTINFO hit{};
    hit.pt = point;
    SendMessage(HDM_HITTEST, 0, (LPARAM)&hit);
    // Dividers and the empty rest count as no item.
    const int hot = (hit.flags & HHT_ONHEADER) ? hit.iItem : -1;
    TrackMouseLeaveOnce(m_hWnd, m_bTracked);
    if (hot != m_nHighlightedItem) {
        m_nHighlightedItem = hot;
        RedrawAll();
    }
    Default();
}

void CRuzaHeaderCtrl::OnMouseLeave() {
    // Cleared so that the next mouse move asks for a leave message again.
    m_bTracked = FALSE;
    if (m_nHighlightedItem < 0) return;
    m_nHighlightedItem = -1;
    RedrawAll();
}

void CRuzaHeaderCtrl::OnCancelMode() {
    Default();
    if (m_nHighlightedItem < 0) return;
    m_nHighlightedItem = -1;
    RedrawAll();
}

LRESULT CRuzaHeaderCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Only the handle is stored, so the font must stay alive as long as the header uses it.
    // Painting takes the font from this member, which is why the repaint can come before the
    // default handling.
    m_hFont = (HFONT)wParam;
    if (LOWORD(lParam)) {
        Invalidate();
        UpdateWindow();
    }
    return Default();
}

LRESULT CRuzaHeaderCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}
