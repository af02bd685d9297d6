// One line of docked bars inside a dock bar: it keeps its bars in order
// along its length, places the bars docked into it, lets one be dragged
// along it (pushing the others) and reports the thickness its bars need.
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "core/object.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CRuzaControlBar;
class CRuzaDockBar;

class CRuzaDockBarRow : public CObject, public CRuzaDockRow {
    DECLARE_DYNAMIC(CRuzaDockBarRow)
public:
    CRuzaDockBarRow(CRuzaDockBar* dockBar, int offset, int height);
    ~CRuzaDockBarRow() override;

    // The row a bar's dock row is; NULL for NULL.
    static CRuzaDockBarRow* Of(CRuzaDockRow* row) {
        ASSERT(row == NULL || dynamic_cast<CRuzaDockBarRow*>(row) != NULL);
        return static_cast<CRuzaDockBarRow*>(row);
    }
    static const CRuzaDockBarRow* Of(const CRuzaDockRow* row) {
        ASSERT(row == NULL || dynamic_cast<const CRuzaDockBarRow*>(row) != NULL);
        return static_cast<const CRuzaDockBarRow*>(row);
    }
    const CObList& GetRowBars() const override { return GetControlBarList(); }
    void GetRowClientRect(CRect& rect) const override { GetClientRect(rect); }
    void FixRowBarPositions(CRuzaControlBar* bar) override { FixBarPositions(bar); }
    unsigned GetRowSerial() const override { return GetSerial(); }

    // The virtual operations keep the order of their slots.
    virtual BOOL Create() { return TRUE; }
    virtual void GetAvailableSpaceRect(CRect& rect) const;
    // Bars taking part: visible ones, or all while the row is locked.
    virtual int GetVisibleCount() const;
    // Along the row the bars' lengths add up; across it the thickest wins.
    // A hidden row answers 32767 along and 0 across.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Places the bar at rect (screen) or at the row's start (after the
    // last bar with addAfterLast), then takes it.
    virtual BOOL AddControlBar(CRuzaControlBar* bar, int method, LPCRECT rect = NULL, BOOL addAfterLast = FALSE);
    // Takes a bar coming from another row: under the cursor for a mouse
    // drag (method 1), else where it stands along the row.
    virtual BOOL AddControlBarFromRow(CRuzaControlBar* bar, int method);
    // Lets the bar go; an emptied row is removed (and deleted) by its dock
    // bar: the caller must not touch the row afterwards.
    virtual void RemoveControlBar(CRuzaControlBar* bar);
    virtual BOOL IsExtraQuery(CRuzaControlBar*) const { return FALSE; }
    // Grows the row by delta; answers the delta applied.
    virtual int Resize(int delta);
    // Moves the row (and its bars) across the dock bar by delta.
    virtual void Move(int delta);
    // Keeps the bars inside the row without overlaps, the given bar first.
    // (The toolbar's "FitBarsToRow".)
    virtual void FixBarPositions(CRuzaControlBar* bar = NULL);
    virtual void ResizeToRect(const CRect& rect, int kind, BOOL grow, int amount);
    virtual BOOL IsEmpty() const { return m_lstControlBars.IsEmpty(); }
    // Shows the row while any of its bars shows; answers the new flag.
    virtual BOOL UpdateVisibility(BOOL delay);
    virtual void SetVisible(BOOL visible, BOOL delay);
    virtual BOOL ReplaceControlBar(CRuzaControlBar* oldBar, CRuzaControlBar* newBar);
    virtual BOOL ShowControlBar(CRuzaControlBar* bar, BOOL show, BOOL delay);
    // A bar's WM_SIZE; nothing here.
    virtual void OnControlBarSize(CRuzaControlBar* bar) {}
    virtual BOOL IsVisible() const { return m_bVisible; }
    // The row's length minus the bars' lengths (preferred or window
    // rectangles); negative when they overflow.
    virtual int GetAvailableLength(BOOL preferred) const;
    // Some bar of the row wants the row for itself.
    virtual BOOL IsExclusiveRow() const;
    // Puts the bar into the list in order along the row and fits the row.
    virtual BOOL InsertControlBar(CRuzaControlBar* bar);

    // move: bars go back to their preferred places; else their places
    // become the preferred ones.
    void RepositionBars(BOOL move, CRuzaControlBar* except = NULL);
    // Places the bar offset pixels after the row's start, keeping its length.
    void MoveControlBar(CRuzaControlBar* bar, int offset, HDWP* unused = NULL);
    // One drag step along the row (only the component along it counts);
    // FALSE when there was no room.
    BOOL MoveControlBarBy(CRuzaControlBar* bar, int dx, int dy, BOOL allowSwap);
    void ExpandStretchedBars();
    int GetMaxBarThickness(BOOL visibleOnly) const;
    // Lays the bars out on their layout rectangles first (stretching into
    // the free length, fitting inside the row) and moves only the windows
    // whose place changed.
    void RecalcLayout();
    // Auto-hide rows: the bars one after another from start, gap apart
    // (a bar that does not start a group closes up on the one before).
    void ArrangeBars(int start, int gap);
    // The bar's group: from the nearest group start at or before it to the
    // first group end from there (or the row's end), in row order.
    void GetBarGroup(CRuzaControlBar* bar, CObList& list) const;
    // How far the bar (NULL: the first or last of the list) sticks out of
    // the row at its start or end; positive when it does.
    int GetBarOverhang(CRuzaControlBar* bar, BOOL atStart) const;
    void RedrawBarFrames();
    // The first (or last) bar taking part.
    CRuzaControlBar* GetEndBar(BOOL first) const;
    // The room the bar has to move forward (positive) or backward
    // (negative) past the bars ahead of it.
    int GetFreeSpace(CRuzaControlBar* bar, BOOL forward) const;
    int GetExtraSpace() const { return m_nExtraSpace; }
    void SetExtraSpace(int extra, int placement) {
        m_nExtraSpace = extra;
        m_nExtraAlignment = placement;
    }

    // Screen and dock-bar client coordinates of the row.
    void GetWindowRect(CRect& rect) const;
    void GetClientRect(CRect& rect) const;
    BOOL IsHorizontal() const;
    int GetRowHeight() const { return m_nRowHeight; }
    int GetRowOffset() const { return m_nRowOffset; }
    CRuzaDockBar* GetDockBar() const { return m_pParentDockBar; }
    const CObList& GetControlBarList() const { return m_lstControlBars; }
    BOOL HasControlBar(const CRuzaControlBar* bar) const;
    void SetLocked(BOOL locked) { m_bLocked = locked; }
    BOOL IsLocked() const { return m_bLocked; }
    int GetLastBarEnd() const;

    BOOL IsTakingPart(const CRuzaControlBar* bar) const;
    // Unique among every row made in the process: a bar's recent row is
    // named by address and serial.
    unsigned GetSerial() const { return m_nSerial; }

private:
    // The bar at pos when it takes part, else the next one that does, pos
    // stepped past it forward or back; NULL at the end of the list.
    CRuzaControlBar* TakingPartFrom(POSITION& pos, BOOL forward) const;
    // Lengths along the row of a rectangle.
    int Lead(const CRect& r) const { return IsHorizontal() ? r.left : r.top; }
    int Trail(const CRect& r) const { return IsHorizontal() ? r.right : r.bottom; }
    int Length(const CRect& r) const { return Trail(r) - Lead(r); }
    // The bar's window in dock-bar client coordinates; its preferred place.
    CRect BarRect(const CRuzaControlBar* bar) const;
    CRect PreferredRect(const CRuzaControlBar* bar) const;
    void PlaceBar(CRuzaControlBar* bar, const CRect& clientRect);
    void OffsetControlBar(CRuzaControlBar* bar, int amount);
    void SetBarExtent(CRuzaControlBar* bar, const CRect& extent);
    void PushOverlappingBars(CRuzaControlBar* from, BOOL forward);
    void ShiftControlBars(CRuzaControlBar* from, int delta, BOOL forward);
    void FollowDraggedBar(CRuzaControlBar* bar, int move, BOOL forward);
    BOOL ResolveCollision(CRect& proposed, CRuzaControlBar* bar, BOOL forward, int move, BOOL allowSwap);
    // Drags a bar back inside [start, end) along the row.
    void KeepBarInRect(CRuzaControlBar* bar, int start, int end, int trailBefore);
    // The twins of the moves above on the bars' layout rectangles: no
    // window moves until ApplyLayoutRects.
    CRect& LayoutRect(CRuzaControlBar* bar) const;
    void SaveLayoutRects();
    void ApplyLayoutRects();
    int GetAvailableLayoutLength() const;
    int StretchLayoutRect(CRuzaControlBar* bar, int delta);
    void OffsetLayoutRect(CRuzaControlBar* bar, int amount);
    void ShiftLayoutRects(CRuzaControlBar* from, int delta, BOOL forward);
    void PushOverlappingLayoutRects(CRuzaControlBar* from, BOOL forward);
    int GetLayoutOverhang(CRuzaControlBar* bar, BOOL atStart) const;
    // One body for each pair of twins: `layout` picks the rectangles.
    CRect PlaceOf(CRuzaControlBar* bar, BOOL layout) const;
    void MovePlace(CRuzaControlBar* bar, int amount, BOOL layout);
    void PushOverlapping(CRuzaControlBar* from, BOOL forward, BOOL layout);
    void ShiftPlaces(CRuzaControlBar* from, int delta, BOOL forward, BOOL layout);
    void FixLayoutRects();
    // The bar next to pos taking part, walking forward or back; pos moves.
    CRuzaControlBar* NextTakingPart(POSITION& pos, BOOL forward) const;

    BOOL m_bLocked;
    BOOL m_bVisible;
    int m_nRowHeight;
    [[maybe_unused]] int m_nReserved1;
    [[maybe_unused]] int m_nReserved2;
    int m_nRowOffset;
    CObList m_lstControlBars;
    DWORD m_dwRowAlignment;
    CRuzaDockBar* m_pParentDockBar;
    int m_nExtraSpace;
    int m_nExtraAlignment;
    unsigned m_nSerial;
};
