/*
 * Manages the strip along one edge of a frame where control bars dock in rows. Two lists hold its
 * state: m_lstDockBarRows with the rows, which it owns and deletes, and m_lstControlBars with the
 * docked bars, which it does not. Rows are stacked by offset, so inserting, hiding or resizing one
 * shifts those after it, and ResizeDockBar changes the window's thickness by the same amount.
 * DockControlBar chooses or opens a row for a bar, MoveControlBar decides during a drag whether it
 * slides, changes rows or floats, and AdjustFrameLayout passes the result on to the frame.
 */
#include "ui/docking/RuzaDockBar.h"

#include "afx/dialog.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CRuzaDockBar, CRuzaBaseControlBar)

BEGIN_MESSAGE_MAP(CRuzaDockBar, CRuzaBaseControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Control ids of the four dock bars, by edge.
constexpr UINT kDockBarTop = 0xE81B;
constexpr UINT kDockBarLeft = 0xE81C;
constexpr UINT kDockBarRight = 0xE81D;
constexpr UINT kDockBarBottom = 0xE81E;
// A docked bar dragged this far (pixels) off its dock bar floats.
constexpr int kDragSensitivity = 15;
CRuzaDockBarRow* RowAt(const CObList& rows, POSITION pos) {
    return static_cast<CRuzaDockBarRow*>(rows.GetAt(pos));
}

}  // namespace

CRuzaDockBar::CRuzaDockBar() : m_nDockBarID(0), m_sizeLastFit(0, 0) {
}

CRuzaDockBar::~CRuzaDockBar() {
    while (!m_lstDockBarRows.IsEmpty())
        delete static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.RemoveHead());
}

BOOL CRuzaDockBar::Create(DWORD style, const RECT& rect, CWnd* parent, DWORD controlBarStyle,
                          CCreateContext* context) {
    return CreateEx(0, style, rect, parent, controlBarStyle, context);
}

// Ignores the extended style and the rectangle passed in. The bar starts along the parent's edge
// with no thickness and grows as rows are inserted. Without a known alignment it covers the
// parent's client area and gets id 0.
BOOL CRuzaDockBar::CreateEx(DWORD, DWORD style, const RECT&, CWnd* parent, DWORD controlBarStyle,
                            CCreateContext* context) {
    EnableDocking(GetEnabledAlignment() | (style & CBRS_ALIGN_ANY));
    SetBarAlignment(style);
    CRect rect;
    parent->GetClientRect(rect);
    switch (style & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top;
        m_nDockBarID = kDockBarTop;
        break;
    case CBRS_ALIGN_LEFT:
        rect.right = 0;
        m_nDockBarID = kDockBarLeft;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right;
        m_nDockBarID = kDockBarRight;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom;
        m_nDockBarID = kDockBarBottom;
        break;
    default:
        m_nDockBarID = 0;
        break;
    }
    // All control bar bits are stripped because they are not window styles; the alignment bits
    // alone are put back in the call below.
    const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const CString& cls = GetGlobalData().RegisterWindowClass(_T("RuzaDockBar"));
    return CRuzaBaseControlBar::CreateEx(0, cls, NULL, windowStyle | (style & CBRS_ALIGN_ANY), rect, parent,
                                         m_nDockBarID, controlBarStyle, context);
}

BOOL CRuzaDockBar::CanAcceptBar(const CRuzaBaseControlBar* bar) const {
    return bar != NULL && !bar->IsResizable();
}

// List entries that are not CRuzaControlBar come back from the downcast as NULL and are passed
// over.
BOOL CRuzaDockBar::IsDragModeActive() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_lstControlBars.GetNext(pos));
        if (bar != NULL && bar->IsInDragMode())
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- rows

CRuzaDockBarRow* CRuzaDockBar::AddRow(CRuzaDockBar*, int offset, int height) {
    // The row is not in the list yet: InsertRow links it. A row whose Create fails is deleted
    // here, so callers just test for NULL.
    auto* row = new CRuzaDockBarRow(this, offset, height);
    if (!row->Create()) {
        delete row;
        return NULL;
    }
    return row;
}

// Opens a row in front of the given position, or at the end when it is NULL. Returns NULL when the
// row cannot be created.
CRuzaDockBarRow* CRuzaDockBar::InsertRow(POSITION before, int height) {
    int offset = 0;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL && pos != before;) {
        CRuzaDockBarRow* row = RowAt(m_lstDockBarRows, pos);
        m_lstDockBarRows.GetNext(pos);
        // Hidden rows take no room. With visible rows of 26 and 24 ahead, the new row starts at
        // 50.
        if (row->IsVisible())
            offset += row->GetRowHeight();
    }
    ResizeDockBar(height, TRUE);
    CRuzaDockBarRow* row = AddRow(this, offset, height);
    if (row == NULL)
        return NULL;
    if (before != NULL) {
        // InsertBefore returns the new row's position, from which OnShowRow pushes the later rows
        // along. A row added at the tail has none after it.
        OnShowRow(m_lstDockBarRows.InsertBefore(before, row));
    } else {
        m_lstDockBarRows.AddTail(row);
    }
    return row;
}

// Deletes the row, so the caller's pointer is dead after TRUE. FALSE means the row is not in this
// dock bar and was left alone.
BOOL CRuzaDockBar::RemoveRow(CRuzaDockBarRow* row) {
    POSITION pos = m_lstDockBarRows.Find(row);
    if (pos == NULL)
        return FALSE;
    // A hidden row already takes no thickness, so removing it must not shrink the window again.
    if (row->IsVisible())
        ResizeDockBar(-row->GetRowHeight(), TRUE);
    // Has to run while the row is still listed, because the rows behind it are found from its
    // position.
    OnHideRow(pos, FALSE);
    m_lstDockBarRows.RemoveAt(pos);
    delete row;
    return TRUE;
}

// Returns the change the row accepted, which callers must use in place of the one they asked for.
// A hidden row is resized too but reports 0, as the dock bar's thickness does not change.
int CRuzaDockBar::ResizeRow(CRuzaDockBarRow* row, int delta) {
    POSITION pos = m_lstDockBarRows.Find(row);
    if (pos == NULL)
        return 0;
    const int applied = row->Resize(delta);
    if (!row->IsVisible())
        return 0;
    // The loop's first part steps past the resized row itself, so only the rows after it move.
    for (m_lstDockBarRows.GetNext(pos); pos != NULL;)
        static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos))->Move(applied);
    return applied;
}

int CRuzaDockBar::SetRowHeight(CRuzaDockBarRow* row, int height, BOOL adjustLayout) {
    const int delta = height - row->GetRowHeight();
    // Shrinking is refused when the row's bars need more: a row of 50 whose bars need 26 cannot go
    // to 20, and the result is 0. An empty row has no such limit.
    if (delta < 0 && !row->IsEmpty()) {
        const CSize needed = row->CalcFixedLayout(TRUE, IsHorizontal());
        if (height < (IsHorizontal() ? needed.cy : needed.cx))
            return 0;
    }
    const int applied = ResizeRow(row, delta);
    // Uses the applied change, so the window and the stacked rows stay in step.
    ResizeDockBar(applied, adjustLayout);
    return applied;
}

void CRuzaDockBar::OnShowRow(POSITION pos) {
    const int height = RowAt(m_lstDockBarRows, pos)->GetRowHeight();
    for (m_lstDockBarRows.GetNext(pos); pos != NULL;)
        static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos))->Move(height);
}

// Closes the gap the row leaves. Without force, a row that is already hidden is skipped, because
// the rows after it have moved up before.
void CRuzaDockBar::OnHideRow(POSITION pos, BOOL force) {
    CRuzaDockBarRow* row = RowAt(m_lstDockBarRows, pos);
    if (!row->IsVisible() && !force)
        return;
    const int height = row->GetRowHeight();
    for (m_lstDockBarRows.GetNext(pos); pos != NULL;)
        static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos))->Move(-height);
}

void CRuzaDockBar::ShowRow(POSITION pos, BOOL show) {
    if (show)
        OnShowRow(pos);
    else
        OnHideRow(pos, TRUE);
}

// Shifts the rows behind the given one, then grows or shrinks the window by the row's height. It
// does not change the row's own visibility.
void CRuzaDockBar::ShowDockRow(CRuzaDockBarRow* row, BOOL show, BOOL adjustLayout) {
    POSITION pos = m_lstDockBarRows.Find(row);
    if (pos == NULL)
        return;
    ShowRow(pos, show);
    ResizeDockBar(show ? row->GetRowHeight() : -row->GetRowHeight(), adjustLayout);
}

// Exchanges two rows that are neighbours among the visible ones; any other pair is left as it is.
void CRuzaDockBar::SwapRows(CRuzaDockBarRow* first, CRuzaDockBarRow* second) {
    POSITION posFirst = m_lstDockBarRows.Find(first);
    POSITION posSecond = m_lstDockBarRows.Find(second);
    if (posFirst == NULL || posSecond == NULL)
        return;
    // GetNextVisibleRow moves the position it is given, so the search works on a copy and posFirst
    // stays usable.
    POSITION walk = posFirst;
    const BOOL secondFollows = GetNextVisibleRow(walk, TRUE) == second;
    walk = posFirst;
    if (!secondFollows && GetNextVisibleRow(walk, FALSE) != second)
        return;
    m_lstDockBarRows.SetAt(posFirst, second);
    m_lstDockBarRows.SetAt(posSecond, first);
    if (secondFollows) {
        // Each row moves by the other's height. With first at 0 and 26 high, second at 26 and 40
        // high, second goes to 0 and first to 40.
        second->Move(-first->GetRowHeight());
        first->Move(second->GetRowHeight());
    } else {
        second->Move(first->GetRowHeight());
        first->Move(-second->GetRowHeight());
    }
    UpdateRowsLayout();
}

// Changes the thickness by delta, negative to shrink. Does nothing before the window exists.
void CRuzaDockBar::ResizeDockBar(int delta, BOOL adjustLayout) {
    if (m_hWnd == NULL)
        return;
    CRect rect;
    GetWindowRect(rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(rect);
    // The side facing the frame's middle moves and the docked edge stays: a top bar extends
    // downward, a bottom bar upward. The default case handles the right edge.
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_TOP: rect.bottom += delta; break;
    case CBRS_ALIGN_BOTTOM: rect.top -= delta; break;
    case CBRS_ALIGN_LEFT: rect.right += delta; break;
    default: rect.left -= delta; break;
    }
    CWnd::MoveWindow(rect, TRUE);
    if (adjustLayout)
        AdjustFrameLayout();
}

// Steps to the next or previous visible row. A NULL position starts at the head or tail; otherwise
// the row at pos itself is skipped. On return pos belongs to the row found, or is NULL when there
// is none.
CRuzaDockBarRow* CRuzaDockBar::GetNextVisibleRow(POSITION& pos, BOOL forward) const {
    if (m_lstDockBarRows.IsEmpty()) {
        pos = NULL;
        return NULL;
    }
    if (pos == NULL) {
        pos = forward ? m_lstDockBarRows.GetHeadPosition() : m_lstDockBarRows.GetTailPosition();
    } else if (forward) {
        m_lstDockBarRows.GetNext(pos);
    } else {
        m_lstDockBarRows.GetPrev(pos);
    }
    while (pos != NULL) {
        CRuzaDockBarRow* row = RowAt(m_lstDockBarRows, pos);
        if (row->IsVisible())
            return row;
        if (forward)
            m_lstDockBarRows.GetNext(pos);
        else
            m_lstDockBarRows.GetPrev(pos);
    }
    return NULL;
}

// Takes a screen point. When no visible row is hit, before tells on which side the point lies:
// TRUE above or left of the window, FALSE otherwise, which callers use to open a row at the front
// or the end.
CRuzaDockBarRow* CRuzaDockBar::FindRowByPoint(CPoint screen, BOOL& before) const {
    before = FALSE;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CRuzaDockBarRow* row = static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        CRect rect;
        row->GetWindowRect(rect);
        if (row->IsVisible() && rect.PtInRect(screen))
            return row;
    }
    CRect window;
    GetWindowRect(window);
    before = IsHorizontal() ? screen.y < window.top : screen.x < window.left;
    return NULL;
}

CRuzaDockBarRow* CRuzaDockBar::FindRowByClientPoint(const CRect& clientRect, BOOL& before) const {
    CPoint point = clientRect.TopLeft();
    ClientToScreen(&point);
    return FindRowByPoint(point, before);
}

CRuzaDockBarRow* CRuzaDockBar::FindRowByBar(const CRuzaControlBar* bar) const {
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CRuzaDockBarRow* row = static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (row->HasControlBar(bar))
            return row;
    }
    return NULL;
}

// The row pointer may be stale, so it is compared but never dereferenced. The serial is needed as
// well, because a new row can be allocated at a deleted row's address.
CRuzaDockBarRow* CRuzaDockBar::FindRowBySerial(const CRuzaDockRow* row, unsigned serial) const {
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        auto* each = static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (each == row && each->GetSerial() == serial)
            return each;
    }
    return NULL;
}

int CRuzaDockBar::CountFrameBars(const CRuzaControlBar* bar) const {
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetParent());
    CObList bars;
    if (manager != NULL)
        manager->GetControlBarList(bars, TRUE, NULL, TRUE);
    else
        bars.AddTail(const_cast<CObList*>(&m_lstControlBars));
    int count = 0;
    BOOL counted = FALSE;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        CObject* each = bars.GetNext(pos);
        if (each->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)))
            ++count;
        counted = counted || each == bar;
    }
    // The result includes the given bar even when it is not listed yet, so it is at least 1 for a
    // bar being docked.
    return counted ? count : count + 1;
}

CRuzaDockBarRow* CRuzaDockBar::RestoredRow(const CRuzaControlBar* bar, int index, int thickness) {
    // The index comes from the registry ("RecentRowIndex"): a negative one
    // counts as 0, and a huge one opens no more rows than there are bars
    // to fill them (the bar being docked among them).
    index = std::max(index, 0);
    const int rows = (int)m_lstDockBarRows.GetCount();
    const int mostNewRows = CountFrameBars(bar);
    // With 2 rows and 3 bars the highest index is 2 - 1 + 3 = 4. A stored index of 1000 therefore
    // opens 3 new rows, not 999.
    index = std::min(index, rows - 1 + mostNewRows);
    while ((int)m_lstDockBarRows.GetCount() <= index)
        if (InsertRow(NULL, thickness) == NULL)
            return NULL;
    return RowAt(m_lstDockBarRows, m_lstDockBarRows.FindIndex(index));
}

// An unlisted row also gives 0, so the result alone does not prove that the row is the first one.
int CRuzaDockBar::FindRowIndex(const CRuzaDockBarRow* row) const {
    int index = 0;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL; ++index)
        if (m_lstDockBarRows.GetNext(pos) == row)
            return index;
    return 0;
}

// ---------------------------------------------------------------- bars

void CRuzaDockBar::DockControlBar(CRuzaControlBar* bar, int method, LPCRECT rectTarget) {
    // Docks in three stages: choose a row by the docking method, open a new one where the choice
    // is missing or cannot be shared, then add the bar and adjust the row's height. target is in
    // screen coordinates and stays empty when there is no wanted place.
    CRect target;
    if (rectTarget != NULL)
        target = *rectTarget;
    // Measured before docking, to size any new row and to see afterwards whether docking changed
    // the bar.
    const CSize before = bar->CalcFixedLayout(FALSE, IsHorizontal());
    const int thickness = IsHorizontal() ? before.cy : before.cx;
    if (m_lstControlBars.Find(bar) != NULL)
        return;
    BOOL insertBefore = FALSE;
    CRuzaDockBarRow* row = NULL;
    const CRuzaRecentDockInfo& recent = bar->GetRecentDockInfo();
    if (method == RUZA_DM_MOUSE) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        row = FindRowByPoint(cursor, insertBefore);
    } else if (method == RUZA_DM_DBLCLICK || method == RUZA_DM_RECT) {
        CRuzaDockBarRow* recentRow = CRuzaDockBarRow::Of(recent.GetRecentRowIn(this));
        const CRect recentRect = recent.GetInfo(TRUE).m_rectDockedRect;
        // The row the bar last occupied still exists, so the bar goes back there. The remembered
        // rectangle is relative to the dock bar and is converted to screen coordinates.
        if (method == RUZA_DM_DBLCLICK && recentRow != NULL) {
            row = recentRow;
            target = recentRect;
            ClientToScreen(target);
        } else {
            // While a saved state is restored, rows are opened until the stored index exists.
            // Otherwise an index is used only if such a row is there now, and the remembered or
            // given rectangle is tried after that.
            if (CRuzaDockManager::m_bRestoringDockState) {
                row = RestoredRow(bar, recent.GetRecentRowIndex(), thickness);
            } else if (method == RUZA_DM_DBLCLICK && recent.GetRecentRowIndex() >= 0 &&
                       recent.GetRecentRowIndex() < m_lstDockBarRows.GetCount()) {
                row = RowAt(m_lstDockBarRows, m_lstDockBarRows.FindIndex(recent.GetRecentRowIndex()));
                insertBefore = TRUE;
            } else if (method == RUZA_DM_DBLCLICK && !recentRect.IsRectEmpty()) {
                row = FindRowByClientPoint(recentRect, insertBefore);
            } else if (method == RUZA_DM_RECT && rectTarget != NULL) {
                // FindRowByClientPoint converts back to screen coordinates, so the screen
                // rectangle is first made relative to the dock bar.
                CRect client = *rectTarget;
                ScreenToClient(client);
                row = FindRowByClientPoint(client, insertBefore);
            }
            // No row there: a new last row.
            if (row == NULL)
                row = InsertRow(NULL, thickness);
            if (method == RUZA_DM_DBLCLICK) {
                target = recentRect;
                ClientToScreen(target);
            }
        }
    }
    // An exclusive row takes no second bar, and a bar that allows no siblings needs an empty row.
    // In both cases a new row opens next to the chosen one.
    if (row != NULL && (row->IsExclusiveRow() || (!bar->AllowsSiblingBars() && !row->IsEmpty()))) {
        POSITION pos = m_lstDockBarRows.Find(row);
        // InsertRow puts the new row in front of a position, so stepping forward places it after
        // the chosen row. Past the last row the position is NULL, which appends.
        if (!insertBefore)
            m_lstDockBarRows.GetNext(pos);
        row = InsertRow(pos, thickness);
    }
    // No row was found, for instance because the cursor is outside the rows: the new one goes
    // first or last depending on the side.
    if (row == NULL)
        row = InsertRow(insertBefore ? m_lstDockBarRows.GetHeadPosition() : NULL, thickness);
    if (row == NULL)
        return;
    row->AddControlBar(bar, method, target.IsRectEmpty() ? NULL : &target, FALSE);
    const CSize after = bar->CalcFixedLayout(FALSE, IsHorizontal());
    // The bar may take another size once it is in the row, and the row's height then follows.
    if (after != before)
        SetRowHeight(row, IsHorizontal() ? after.cy : after.cx, TRUE);
    m_lstControlBars.AddTail(bar);
    AdjustFrameLayout();
    ShowWindow(SW_SHOWNOACTIVATE);
}

// Places the bar just before another one in the same row: left of it, or above it in a vertical
// dock bar. Returns FALSE when the other bar is in no row here.
BOOL CRuzaDockBar::DockControlBarNextTo(CRuzaControlBar* bar, CRuzaControlBar* other) {
    CRuzaDockBarRow* row = FindRowByBar(other);
    if (row == NULL)
        return FALSE;
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    CRect otherRect;
    other->GetWindowRect(otherRect);
    ScreenToClient(otherRect);
    constexpr int kGap = 10;
    CRect rect = otherRect;
    if (IsHorizontal()) {
        // With the other bar's left edge at 200 and a width of 80, the bar spans 110 to 190, which
        // leaves the gap of 10.
        rect.left = otherRect.left - kGap - size.cx;
        rect.right = otherRect.left - kGap;
    } else {
        rect.top = otherRect.top - kGap - size.cy;
        rect.bottom = otherRect.top - kGap;
    }
    bar->AttachToDockBar(this, RUZA_DM_RECT);
    ClientToScreen(rect);
    // The row stays locked through the frame and row layouts below and is released once both bars
    // are in place.
    row->SetLocked(TRUE);
    row->AddControlBar(bar, RUZA_DM_RECT, rect, FALSE);
    // Inserted ahead of the other bar, so the list has the same order as the row.
    m_lstControlBars.InsertBefore(m_lstControlBars.Find(other), bar);
    AdjustFrameLayout();
    UpdateRowsLayout();
    row->SetLocked(FALSE);
    return TRUE;
}

// Lists the bar without giving it a row; assigning one is left to the caller.
void CRuzaDockBar::AddDockedBar(CRuzaControlBar* bar) {
    m_lstControlBars.AddTail(bar);
}

// The bar leaves both the list and its row. A bar not listed here is ignored, even if it belongs
// to a row elsewhere.
void CRuzaDockBar::RemoveControlBar(CRuzaControlBar* bar, BOOL) {
    POSITION pos = m_lstControlBars.Find(bar);
    if (pos == NULL)
        return;
    m_lstControlBars.RemoveAt(pos);
    if (CRuzaDockBarRow* row = CRuzaDockBarRow::Of(bar->GetDockBarRow()))
        row->RemoveControlBar(bar);
}

// Handles one drag step. Returns TRUE only when the bar was floated; after a move within or
// between rows it returns FALSE.
BOOL CRuzaDockBar::MoveControlBar(CRuzaControlBar* bar, UINT, CPoint delta) {
    CRuzaDockBarRow* row = CRuzaDockBarRow::Of(bar->GetDockBarRow());
    if (row == NULL)
        return FALSE;
    // The drag handler has moved the bar's virtual rectangle with the
    // cursor already; offsetting it again would float the bar twice the
    // distance away from the cursor.
    CRuzaBaseControlBar* target = NULL;
    if (bar->CheckDockStateChange(kDragSensitivity, &target) == 1) {
        CRect moved;
        bar->GetVirtualRect(moved);
        bar->FloatControlBar(moved, RUZA_DM_MOUSE, TRUE);
        return TRUE;
    }
    CRect moved;
    bar->GetVirtualRect(moved);
    CRect rowRect;
    row->GetWindowRect(rowRect);
    BOOL before = FALSE;
    CRuzaDockBarRow* under = FindRowByPoint(moved.CenterPoint(), before);
    // Negative when the bar was dragged below or right of its row, positive above or left. With a
    // row at 0..26 and the bar at 20..46, both differences are -20, beyond the threshold of 26 * 2
    // / 3 = 17, so the bar leaves its place.
    const int distance = IsHorizontal() ? std::min(rowRect.bottom - moved.bottom, rowRect.top - moved.top)
                                        : std::min(rowRect.right - moved.right, rowRect.left - moved.left);
    const int threshold = (IsHorizontal() ? moved.Height() : moved.Width()) * 2 / 3;
    if (std::abs(distance) > threshold) {
        // The bar shares its row and has not been dragged a full row height away: it gets a new
        // row right beside the old one. The count above 1 also means the old row is not left
        // empty.
        if (row->GetControlBarList().GetCount() > 1 && std::abs(distance) < row->GetRowHeight()) {
            const int thickness = IsHorizontal() ? moved.Height() : moved.Width();
            POSITION pos = m_lstDockBarRows.Find(row);
            // InsertRow works in front of a position. Dragging down or right therefore needs the
            // next visible row, or NULL to append after the last; dragging up or left uses the
            // current row.
            if (distance < 0) {
                POSITION next = pos;
                GetNextVisibleRow(next, TRUE);
                pos = next;
            }
            row->RemoveControlBar(bar);
            CRuzaDockBarRow* fresh = InsertRow(pos, thickness);
            if (fresh != NULL)
                fresh->AddControlBarFromRow(bar, RUZA_DM_MOUSE);
            return FALSE;
        }
        // Dragged onto another row. An exclusive row cannot be shared, so the two rows change
        // places instead of the bar joining the other one.
        if (under != NULL && under != row) {
            SetRedraw(FALSE);
            if (row->IsExclusiveRow()) {
                SwapRows(under, row);
            } else if (under->IsExclusiveRow()) {
                SwapRows(row, under);
            } else {
                row->RemoveControlBar(bar);
                under->AddControlBarFromRow(bar, RUZA_DM_MOUSE);
            }
            SetRedraw(TRUE);
            // Changes made with redraw switched off do not repaint on their own, so the whole dock
            // bar is redrawn now, children included.
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            return FALSE;
        }
    }
    if (std::abs(distance) < rowRect.Height())
        row->MoveControlBarBy(bar, delta.x, delta.y, TRUE);
    return FALSE;
}

BOOL CRuzaDockBar::ShowControlBar(CRuzaBaseControlBar* bar, BOOL show, BOOL delay, BOOL) {
    CRuzaControlBar* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    if (controlBar == NULL)
        return FALSE;
    CRuzaDockBarRow* row = FindRowByBar(controlBar);
    return row != NULL && row->ShowControlBar(controlBar, show, delay);
}

CRuzaBaseControlBar* CRuzaDockBar::ControlBarFromPoint(CPoint screen) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        CRect rect;
        bar->GetWindowRect(rect);
        if (rect.PtInRect(screen))
            return bar;
    }
    return NULL;
}

// Also searches the direct children of a rebar, whose bars are not in this list themselves.
CRuzaBaseControlBar* CRuzaDockBar::FindBarByID(UINT id) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((UINT)bar->GetDlgCtrlID() == id)
            return bar;
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))
            if (auto* child = DYNAMIC_DOWNCAST(CRuzaControlBar, bar->GetDlgItem((int)id)))
                return child;
    }
    return NULL;
}

void CRuzaDockBar::UpdateRowsLayout() {
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos))->RepositionBars(FALSE, NULL);
}

// Brings each visible row to the thickness its bars need. The result is the window's actual size,
// which SetRowHeight has already changed on the way.
CSize CRuzaDockBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CRuzaDockBarRow* row = static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        if (!row->IsVisible())
            continue;
        const CSize size = row->CalcFixedLayout(stretch, horizontal);
        const int thickness = IsHorizontal() ? size.cy : size.cx;
        // Passes FALSE so that the frame's layout is not started from within this calculation. A
        // thickness of 0 is ignored and the row keeps its height.
        if (thickness > 0 && thickness != row->GetRowHeight())
            SetRowHeight(row, thickness, FALSE);
    }
    CRect window;
    GetWindowRect(window);
    return window.Size();
}

void CRuzaDockBar::AdjustLayout() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos))->AdjustLayout();
}

void CRuzaDockBar::ResizeToRect(const CRect& rect) {
    // The rows fit the dock bar's window as it is now; the size of the last
    // fit says how it changed.
    const CSize last = m_sizeLastFit;
    m_sizeLastFit = rect.Size();
    const BOOL sameSize = rect.Width() == last.cx && rect.Height() == last.cy;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CRuzaDockBarRow* row = static_cast<CRuzaDockBarRow*>(m_lstDockBarRows.GetNext(pos));
        // The size is unchanged since the last fit, but the bars may have changed, so the rows
        // still recalculate.
        if (sameSize) {
            row->RecalcLayout();
            continue;
        }
        // Width and height changes are reported separately, each with its direction and amount.
        // Going from 800 x 30 to 760 x 30 makes one call per row, with FALSE and 40.
        if (rect.Width() != last.cx)
            row->ResizeToRect(rect, 2, rect.Width() > last.cx, std::abs(rect.Width() - last.cx));
        if (rect.Height() != last.cy)
            row->ResizeToRect(rect, 6, rect.Height() > last.cy, std::abs(rect.Height() - last.cy));
    }
}

void CRuzaDockBar::AdjustFrameLayout() {
    CWnd* parent = GetParent();
    if (parent == NULL)
        return;
    // A frame with a site lays out its docking area at once. A dialog that is the application's
    // main window just has a global flag set; other parents are left alone.
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(parent))
        site->SiteAdjustDockingLayout(NULL);
    else if (CWnd* mainWindow = AfxGetMainWnd(); parent->IsKindOf(RUNTIME_CLASS(CDialog)) && mainWindow != NULL &&
                                                 mainWindow->GetSafeHwnd() == parent->GetSafeHwnd())
        GetGlobalUtils().dialogMainWindow = TRUE;
}

BOOL CRuzaDockBar::MoveControlBarTo(const CWnd* insertAfter, const CRect& rect, UINT flags) {
    CRuzaBaseControlBar::SetWindowPos(insertAfter, rect.left, rect.top, rect.Width(), rect.Height(),
                                      flags | SWP_NOACTIVATE, NULL);
    return TRUE;
}

// ---------------------------------------------------------------- messages

void CRuzaDockBar::OnPaint() {
    // Validates (a pending erase fills the background); the rows' bars
    // are windows of their own. Nothing draws on the painting context.
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CRuzaDockBar::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, this, client, client, FALSE);
    // TRUE tells Windows the background is done, so the class brush is not painted over it.
    return TRUE;
}

void CRuzaDockBar::OnContextMenu(CWnd*, CPoint point) {
    // No bar menu while another popup is open, toolbars are being customized or a docked bar is
    // being dragged.
    if (CRuzaPopupMenu::GetActiveMenu() != NULL || CRuzaToolBar::IsCustomizeMode() || IsDragModeActive())
        return;
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL ? CRuzaPopupMenu::m_pGlobalTopLevelFrame
                                                                   : GetTopLevelFrame();
    OnShowControlBarMenu(frame, point);
}

void CRuzaDockBar::OnDestroy() {
    // Taken off the frame before the base class handles the destruction, so the frame's layout no
    // longer refers to this dock bar.
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, NULL);
    CRuzaBaseControlBar::OnDestroy();
}

void CRuzaDockBar::OnNcDestroy() {
    CRuzaBaseControlBar::OnNcDestroy();
    // WM_NCDESTROY is the last message a window gets, so the object can delete itself here. No
    // member may be touched afterwards.
    if (m_bAutoDelete)
        delete this;
}
