/*
 * Keeps child windows of a host in proportion when the host is resized. Adding an anchor stores
 * the child's place and size minus its percentage share of the present layout area, and that
 * remainder is the base. AdjustLayout later adds the share of the new area to the base and moves
 * all changed windows in one batch. Anchors therefore have to be added while the children stand
 * where they belong for the current host size.
 */
#include "ui/controls/RuzaStaticLayout.h"

#include "user/user.h"

IMPLEMENT_DYNCREATE(CRuzaStaticLayout, CRuzaControlsLayout)

namespace {

BOOL MovesHorz(int type) { return type == CRuzaStaticLayout::e_Horz || type == CRuzaStaticLayout::e_Both; }
BOOL MovesVert(int type) { return type == CRuzaStaticLayout::e_Vert || type == CRuzaStaticLayout::e_Both; }

// A horizontal-only type drops the vertical share and the other way round;
// then a zero share drops its direction from the type.
void NormalizeAnchor(int& type, CSize& percent) {
    // Type and share are made to agree. e_Both with (50, 0) becomes e_Horz. e_Both with (0, 0)
    // first becomes e_Vert and then, as that has no horizontal part, e_None.
    if (type == CRuzaStaticLayout::e_Horz) percent.cy = 0;
    if (type == CRuzaStaticLayout::e_Vert) percent.cx = 0;
    if (percent.cx == 0) type = MovesVert(type) ? CRuzaStaticLayout::e_Vert : CRuzaStaticLayout::e_None;
    if (percent.cy == 0) type = MovesHorz(type) ? CRuzaStaticLayout::e_Horz : CRuzaStaticLayout::e_None;
}

// Narrower than an empty rectangle: (0, 0, 200, 0) has no height but still counts as a layout
// area.
BOOL IsAllZero(const CRect& rect) { return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0; }

}  // namespace

BOOL CRuzaStaticLayout::Create(CWnd* host) { return CRuzaControlsLayout::Create(host); }

BOOL CRuzaStaticLayout::AddAnchorById(UINT id, int moveType, int sizeType, const CSize& movePercent,
                                      const CSize& sizePercent) {
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == NULL) return FALSE;
    // GetDlgItem returns NULL for an id the host does not have, and AddAnchor turns that down.
    return AddAnchor(::GetDlgItem(m_pHostWnd->GetSafeHwnd(), (int)id), moveType, sizeType, movePercent, sizePercent);
}

BOOL CRuzaStaticLayout::AddAnchor(HWND hwnd, int moveType, int sizeType, const CSize& movePercent,
                                  const CSize& sizePercent) {
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == NULL) return FALSE;
    // Windows outside the host are refused, because the base is kept in the host's client
    // coordinates.
    if (hwnd == NULL || !::IsWindow(hwnd) || !::IsChild(m_pHostWnd->GetSafeHwnd(), hwnd)) return FALSE;
    return AddAnchorItem(hwnd, moveType, sizeType, movePercent, sizePercent);
}

BOOL CRuzaStaticLayout::AddAnchorItem(HWND hwnd, int moveType, int sizeType, const CSize& movePercent,
                                      const CSize& sizePercent) {
    XWndItem item;
    if (FindItem(hwnd, item)) return FALSE;  // the first anchor of a window wins
    item.m_hWnd = hwnd;
    item.m_nMoveType = moveType;
    item.m_nSizeType = sizeType;
    item.m_szMovePercent = movePercent;
    item.m_szSizePercent = sizePercent;
    // Runs before NormalizeAnchor, so that when a drop-down combo box loses its vertical sizing,
    // the vertical share is cleared with it. Sizing e_Both with (100, 50) ends as e_Horz with
    // (100, 0).
    CorrectItem(item);
    NormalizeAnchor(item.m_nMoveType, item.m_szMovePercent);
    NormalizeAnchor(item.m_nSizeType, item.m_szSizePercent);
    // An item that cannot be prepared (no layout area yet) is dropped and
    // reported as not added.
    if (!PrepareItem(item)) return FALSE;
    // The list holds a copy of the item, so the base has to be worked out by PrepareItem before
    // this point.
    m_lstItems.AddTail(item);
    return TRUE;
}

BOOL CRuzaStaticLayout::FindItem(HWND hwnd, XWndItem& item) const {
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != NULL;) {
        const XWndItem& stored = m_lstItems.GetNext(pos);
        if (stored.m_hWnd == hwnd) {
            // Gives the caller a copy. When nothing is found the argument stays untouched, which
            // lets AddAnchorItem go on to fill the same item.
            item = stored;
            return TRUE;
        }
    }
    return FALSE;
}

void CRuzaStaticLayout::CorrectItem(XWndItem& item) {
    TCHAR name[256] = {};
    ::GetClassName(item.m_hWnd, name, 255);
    const CString strClass(name);
    const BOOL combo = strClass.CompareNoCase(_T("COMBOBOX")) == 0 || strClass.CompareNoCase(_T("ComboBoxEx32")) == 0;
    // Only vertical sizing of a combo box needs correcting; the move type is left alone.
    if (!combo || !MovesVert(item.m_nSizeType)) return;
    // CBS_SIMPLE and CBS_DROPDOWNLIST have bit 0; a drop-down combo box
    // keeps its height.
    if ((::GetWindowLong(item.m_hWnd, GWL_STYLE) & 1) != 0) return;
    item.m_nSizeType = item.m_nSizeType == e_Both ? e_Horz : e_None;
}

CRect CRuzaStaticLayout::GetItemRect(XWndItem& item) {
    CRect rect;
    ::GetWindowRect(item.m_hWnd, rect);
    ::MapWindowPoints(NULL, m_pHostWnd->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    // The two mapped points are the rectangle's corners, taken from screen to host client
    // coordinates.
    return rect;
}

BOOL CRuzaStaticLayout::PrepareItem(XWndItem& item) {
    CRect area;
    GetHostWndRect(area);
    if (IsAllZero(area)) return FALSE;
    // One percent of the area, kept as a double so that small shares are not lost to integer
    // division.
    const double kx = area.Width() / 100.0;
    const double ky = area.Height() / 100.0;
    const CRect rect = GetItemRect(item);
    item.m_dblBaseX = rect.left;
    item.m_dblBaseY = rect.top;
    item.m_dblBaseWidth = rect.Width();
    item.m_dblBaseHeight = rect.Height();
    // With an area 400 wide, a child at left 300 and a share of 50, the base is 300 - 50 * 4 =
    // 100. If the area grows to 600, CalcItemRect gives 100 + 50 * 6 = 400, so the child moves by
    // half of the growth.
    if (MovesHorz(item.m_nMoveType)) item.m_dblBaseX -= item.m_szMovePercent.cx * kx;
    if (MovesVert(item.m_nMoveType)) item.m_dblBaseY -= item.m_szMovePercent.cy * ky;
    if (MovesHorz(item.m_nSizeType)) item.m_dblBaseWidth -= item.m_szSizePercent.cx * kx;
    if (MovesVert(item.m_nSizeType)) item.m_dblBaseHeight -= item.m_szSizePercent.cy * ky;
    return TRUE;
}

UINT CRuzaStaticLayout::CalcItemRect(XWndItem& item, CRect& rect) {
    rect.SetRectEmpty();
    CRect area;
    GetHostWndRect(area);
    if (IsAllZero(area)) return 0;
    const double kx = area.Width() / 100.0;
    const double ky = area.Height() / 100.0;
    // Works on copies: the stored base never changes here, so rounding does not build up over many
    // resizes.
    double x = item.m_dblBaseX, y = item.m_dblBaseY;
    double w = item.m_dblBaseWidth, h = item.m_dblBaseHeight;
    if (MovesHorz(item.m_nMoveType)) x += item.m_szMovePercent.cx * kx;
    if (MovesVert(item.m_nMoveType)) y += item.m_szMovePercent.cy * ky;
    if (MovesHorz(item.m_nSizeType)) w += item.m_szSizePercent.cx * kx;
    if (MovesVert(item.m_nSizeType)) h += item.m_szSizePercent.cy * ky;
    // Every conversion truncates toward zero.
    rect.left = (int)x + area.left;
    rect.top = (int)y + area.top;
    // The size is truncated on its own and added to the truncated corner, so a window that only
    // moves does not change its width by a pixel on the way.
    rect.right = rect.left + (int)w;
    rect.bottom = rect.top + (int)h;

    UINT flags = 0;
    // Compares with the base, not with the window's present place. An item without a share keeps
    // its whole-number base exactly and so gets the flag; a share that adds anything makes the
    // values differ.
    if (area.left + item.m_dblBaseX == (double)rect.left && area.top + item.m_dblBaseY == (double)rect.top)
        flags |= SWP_NOMOVE;
    if ((double)rect.Width() == item.m_dblBaseWidth && (double)rect.Height() == item.m_dblBaseHeight)
        flags |= SWP_NOSIZE;
    return flags;
}

void CRuzaStaticLayout::AdjustLayout() {
    if (m_lstItems.IsEmpty()) return;
    // The count is only a starting size for the batch. Moving all windows together avoids a
    // repaint after each one.
    HDWP hdwp = ::BeginDeferWindowPos((int)m_lstItems.GetCount());
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != NULL;) {
        XWndItem& item = m_lstItems.GetNext(pos);
        if (!::IsWindow(item.m_hWnd)) continue;  // destroyed since it was anchored
        CRect rect;
        const UINT flags = CalcItemRect(item, rect);
        // Nothing about this window depends on the area, so it stays out of the batch.
        if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) continue;
        // DeferWindowPos may return a different handle, which has to replace the old one. After a
        // NULL the batch is lost, so no more windows are added and EndDeferWindowPos is not
        // called.
        if (hdwp != NULL)
            hdwp = ::DeferWindowPos(hdwp, item.m_hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                    flags | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
    }
    if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
}
