/*
 * Lays out the control bars that share one row of a dock bar: it lists them in their order along
 * the row, pushes, swaps, shrinks and stretches them, and reports the row's size and free length.
 * Two fits run side by side: FixBarPositions moves windows directly, while RecalcLayout plans on
 * the bars' layout rectangles and touches windows at the end. Thread-local stores keep bar places,
 * visibility answers and rows already at rest. PlaceBar and DockRowStretch drop a bar's kept
 * place, so moves made while a places scope is open have to go through them.
 */
#include "ui/docking/RuzaDockBarRow.h"

#include "ui/docking/src/RuzaDockRowPass.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

IMPLEMENT_DYNAMIC(CRuzaDockBarRow, CObject)

namespace {

// The length a hidden row reports along itself.
constexpr int kHiddenRowLength = 32767;
// A bar leaving its row first stretches back as far as it can.
constexpr int kStretchAll = 65535;
// The gap after the last bar when a bar is added behind it.
constexpr int kAutoHideBarGap = 14;

// The serial of the last row made.
unsigned g_nLastDockRowSerial = 0;

// The cast is unchecked, so the list must hold nothing but control bars.
CRuzaControlBar* BarAt(const CObList& list, POSITION pos) {
    return static_cast<CRuzaControlBar*>(list.GetAt(pos));
}

}  // namespace

// The alignment is copied from the dock bar here; a null dock bar gives 0, which IsHorizontal
// reads as vertical. The serial tells this row from an earlier one that lived at the same address,
// which the settled rows further down depend on.
CRuzaDockBarRow::CRuzaDockBarRow(CRuzaDockBar* dockBar, int offset, int height)
    : m_bLocked(FALSE),
      m_bVisible(TRUE),
      m_nRowHeight(height),
      m_nReserved1(0),
      m_nReserved2(0),
      m_nRowOffset(offset),
      m_dwRowAlignment(dockBar != NULL ? dockBar->GetCurrentAlignment() : 0),
      m_pParentDockBar(dockBar),
      m_nExtraSpace(0),
      m_nExtraAlignment(0),
      m_nSerial(++g_nLastDockRowSerial) {
}

CRuzaDockBarRow::~CRuzaDockBarRow() {
    // Bars still listed forget the row that goes away.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        // A bar may already belong to another row, so the pointer is cleared only while it still
        // names this one.
        if (bar->GetDockBarRow() == this)
            bar->SetDockBarRow(NULL);
    }
}

// ---------------------------------------------------------------- geometry

BOOL CRuzaDockBarRow::IsHorizontal() const {
    // CBRS_ORIENT_HORZ holds the top and the bottom alignment bits, so either one is enough. Left,
    // right and 0 count as vertical.
    return (m_dwRowAlignment & CBRS_ORIENT_HORZ) != 0;
}

namespace {
// Declared ahead because GetWindowRect comes before the kept places that the definition reads.
void DockBarWindowRect(const CRuzaDockBarRow* row, const CWnd* dockBar, CRect& rect);
}  // namespace

// The row has no window of its own: it takes the dock bar's window rectangle and replaces the two
// edges across the row. With the dock bar at 100,50 to 900,150 on screen, an offset of 26 and a
// height of 24, a horizontal row covers 100,76 to 900,100.
void CRuzaDockBarRow::GetWindowRect(CRect& rect) const {
    DockBarWindowRect(this, m_pParentDockBar, rect);
    if (IsHorizontal()) {
        rect.top += m_nRowOffset;
        rect.bottom = rect.top + m_nRowHeight;
    } else {
        rect.left += m_nRowOffset;
        rect.right = rect.left + m_nRowHeight;
    }
}

namespace {

// While a row fits itself it asks for its bars' places many times over;
// each is read from the window once and kept until the bar moves or
// changes its size. A bar's move may take the windows elsewhere: the dock
// bar's window is read again after it, and its screen offset holds while
// that window stays where it was.
// Plain arrays: the memory is the thread's, nothing to make or free.
struct DockRowPlaces {
    static constexpr int kKept = 32;  // a longer row asks again for the rest
    // The row whose places are kept; null means that nothing is being kept. Readers compare it
    // with their own row before they use anything else here.
    const CRuzaDockBarRow* row = nullptr;
    int count = 0;
    // bars[i] and places[i] belong together, and just the first `count` entries mean anything.
    const CRuzaControlBar* bars[kKept] = {};
    RECT places[kKept] = {};
    // Screen to dock-bar client coordinates, while the dock bar is not
    // mirrored: one shift, worked out with `window` read.
    bool shiftKept = false;
    // What is added to a screen point to get client coordinates.
    POINT shift = {};
    // The dock bar's window rectangle, kept until a bar moves.
    bool windowKept = false;
    // Still needed after windowKept turns false: ReadWindow compares the new rectangle with this
    // one to decide whether the shift holds.
    RECT window = {};

    // The dock bar's window read again if a move came since; a window
    // elsewhere takes the shift with it.
    void ReadWindow(const CWnd* dockBar) {
        if (windowKept)
            return;
        RECT now;
        dockBar->GetWindowRect(&now);
        // A mere change of size drops the shift as well, which costs one more mapping but cannot
        // leave a wrong one in use.
        if (shiftKept && !::EqualRect(&now, &window))
            shiftKept = false;
        window = now;
        windowKept = true;
    }

    // The pointer aims into the array, where a later Forget or Keep may put another bar's
    // rectangle, so the caller has to copy it before a move. BarRect does so by returning a value.
    const RECT* Find(const CRuzaControlBar* bar) const {
        for (int i = 0; i < count; ++i)
            if (bars[i] == bar)
                return &places[i];
        return nullptr;
    }
    // Does not look for an earlier entry, so the bar must not be kept already; ReadBarPlace is
    // called after Find has missed. When the arrays are full the place is dropped and the bar is
    // read from its window the next time.
    void Keep(const CRuzaControlBar* bar, const RECT& place) {
        if (count == kKept)
            return;
        bars[count] = bar;
        places[count++] = place;
    }
    // The last entry fills the hole, so the order is not kept: forgetting the first of A, B, C
    // leaves C, B. The window is marked for reading again even if the bar was not found, since its
    // move may still have shifted the dock bar.
    void Forget(const CRuzaControlBar* bar) {
        if (row == nullptr)
            return;
        for (int i = 0; i < count; ++i) {
            if (bars[i] != bar)
                continue;
            --count;
            bars[i] = bars[count];
            places[i] = places[count];
            break;
        }
        windowKept = false;
    }
    // The old entries stay in the arrays; a count of 0 hides them.
    void Clear() {
        row = nullptr;
        count = 0;
        shiftKept = false;
        windowKept = false;
    }
};
thread_local DockRowPlaces t_dockRowPlaces;

// A screen rectangle in the dock bar's client coordinates.
void ScreenToDockBar(const CRuzaDockBarRow* row, const CWnd* dockBar, CRect& rect) {
    DockRowPlaces& kept = t_dockRowPlaces;
    if (kept.row == row) {
        kept.ReadWindow(dockBar);
        if (!kept.shiftKept) {
            const HWND hwnd = dockBar->GetSafeHwnd();
            // In a mirrored window the client x axis runs from right to left, so adding a shift
            // would give wrong places. That case, and a dock bar without a window, goes on to
            // ScreenToClient below.
            if (hwnd != NULL && (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) == 0) {
                // Mapping the screen origin yields the shift itself: with the client area at
                // 100,50 on screen it becomes -100,-50, and a bar at 130,60 lands at 30,10.
                POINT origin{0, 0};
                ::MapWindowPoints(NULL, hwnd, &origin, 1);
                kept.shift = origin;
                kept.shiftKept = true;
            }
        }
        if (kept.shiftKept) {
            rect.OffsetRect(kept.shift.x, kept.shift.y);
            return;
        }
    }
    dockBar->ScreenToClient(rect);
}

void DockBarWindowRect(const CRuzaDockBarRow* row, const CWnd* dockBar, CRect& rect) {
    DockRowPlaces& kept = t_dockRowPlaces;
    // A row other than the kept one asks the window each time and leaves the store alone.
    if (kept.row != row) {
        dockBar->GetWindowRect(rect);
        return;
    }
    kept.ReadWindow(dockBar);
    rect = kept.window;
}

}  // namespace

// The result is in the dock bar's client coordinates, the same system BarRect returns and PlaceBar
// expects, so the two can be compared directly.
void CRuzaDockBarRow::GetClientRect(CRect& rect) const {
    GetWindowRect(rect);
    ScreenToDockBar(this, m_pParentDockBar, rect);
}

namespace {

// Keeps the places of one row's bars while it lives; a fit inside another
// keeps the outer one's.
class DockRowPlacesScope {
public:
    // The store holds one row at a time, so the scope owns it only if it was free. A scope for
    // another row opened inside changes nothing, and that row reads its bars from their windows.
    explicit DockRowPlacesScope(const CRuzaDockBarRow* row) : m_bOwner(t_dockRowPlaces.row == nullptr) {
        if (m_bOwner)
            t_dockRowPlaces.row = row;
    }
    ~DockRowPlacesScope() {
        if (!m_bOwner)
            return;
        t_dockRowPlaces.Clear();
    }
    // A copy would empty the store while the first scope still counts on it.
    DockRowPlacesScope(const DockRowPlacesScope&) = delete;
    DockRowPlacesScope& operator=(const DockRowPlacesScope&) = delete;

private:
    BOOL m_bOwner;
};

// The bar stretches itself; its kept place no longer holds.
int DockRowStretch(CRuzaControlBar* bar, int delta, BOOL vertical) {
    // Callers take the result as the length really gained, or given up when negative, which may be
    // less than delta.
    const int applied = bar->StretchControlBar(delta, vertical);
    t_dockRowPlaces.Forget(bar);
    return applied;
}

// Pulls the last bar back by overhang, or with no free length by what the
// free length allows; returns what then still overflows (0 or the negative
// free length). shift(bar, by) moves the bar and those before it.
template <class Shift>
int DockRowPullBackLast(CRuzaControlBar* last, int overhang, int free, Shift shift) {
    if (free > 0) {
        shift(last, -overhang);
        return 0;
    }
    // With an overhang of 30 and a free length of -20 the last bar goes back by 10 and still
    // sticks out by 20, just what the bars lack in total. The -20 returned is then taken out of
    // the bars' lengths. A free length of 0 moves it by the whole overhang and leaves nothing
    // over.
    shift(last, std::abs(free) - overhang);
    return free;
}

// Hands the bars from the last one back to give(bar, overflow) while some
// length overflows; give returns the length the bar gave up.
template <class Give>
void DockRowShedOverflow(const CObList& bars, int overflow, Give give) {
    for (POSITION pos = bars.GetTailPosition(); pos != NULL && overflow < 0;) {
        CRuzaControlBar* each = BarAt(bars, pos);
        bars.GetPrev(pos);
        // Both values are negative, so the subtraction climbs towards 0: with -20 open and -15
        // given up, -5 is left for the bar before. The walk ends at 0 or at the head of the list.
        overflow -= give(each, overflow);
    }
}

}  // namespace

namespace {

// A bar's place read from its window (and kept while its row fits):
// apart from the look-up of the kept ones, which goes inline.
__attribute__((noinline)) CRect ReadBarPlace(const CRuzaDockBarRow* row, const CWnd* dockBar,
                                             const CRuzaControlBar* bar) {
    CRect rect;
    bar->GetWindowRect(rect);
    ScreenToDockBar(row, dockBar, rect);
    // Find is asked only on behalf of the row being kept, so places of other rows stay out.
    if (t_dockRowPlaces.row == row)
        t_dockRowPlaces.Keep(bar, rect);
    return rect;
}

}  // namespace

// Gives the bar's place in the dock bar's client coordinates. While this row's places are kept, a
// bar moved by other means than PlaceBar or DockRowStretch would still be reported at its old
// place unless Forget is called for it.
CRect CRuzaDockBarRow::BarRect(const CRuzaControlBar* bar) const {
    if (t_dockRowPlaces.row == this)
        if (const RECT* kept = t_dockRowPlaces.Find(bar))
            return *kept;
    return ReadBarPlace(this, m_pParentDockBar, bar);
}

// The place the bar returns to when there is room: RepositionBars and ResizeToRect compare the
// window with it and move the window towards it.
CRect CRuzaDockBarRow::PreferredRect(const CRuzaControlBar* bar) const {
    return bar->GetVirtualRectClient();
}

namespace {
// The answers of one pass, found by the bar's address in a small open
// table (a layout asks about each bar dozens of times); once it is full,
// further bars are asked every time.
struct DockRowPassAnswers {
    // A power of two, so that probing can wrap round with a mask.
    static constexpr size_t kSlots = 64;
    // Kept below kSlots so that free slots remain; without one, the search in SlotOf for an
    // unknown bar would not end.
    static constexpr size_t kMaxUsed = 48;
    struct Slot {
        // Null marks a free slot.
        const CRuzaControlBar* bar;
        BOOL visible;
    };
    BOOL open = FALSE;
    size_t used = 0;
    Slot slots[kSlots] = {};

    // Bars lie a few hundred bytes apart on the heap: a multiplicative hash
    // spreads them over the table where the low address bits would not.
    static size_t Home(const CRuzaControlBar* bar) {
        const auto key = (std::uint64_t)reinterpret_cast<std::uintptr_t>(bar);
        // The shift leaves the top 6 bits of the 64-bit product, a number from 0 to 63, so the
        // mask changes nothing as long as there are 64 slots. Changing kSlots means changing the
        // shift too.
        return (size_t)((key * 0x9E3779B97F4A7C15ull) >> 58) & (kSlots - 1);
    }
    // The bar's slot, or the empty one where it goes.
    Slot& SlotOf(const CRuzaControlBar* bar) {
        size_t i = Home(bar);
        // Bars that collide sit in the following slots. Entries are not removed one by one, the
        // table is emptied as a whole, so a free slot proves that the bar is not further on.
        while (slots[i].bar != bar && slots[i].bar != nullptr)
            i = (i + 1) & (kSlots - 1);
        return slots[i];
    }
    // Leaves `open` as it is, so the table can be emptied in the middle of a pass. The fill is
    // skipped when nothing was stored.
    void Clear() {
        if (used != 0)
            std::fill(std::begin(slots), std::end(slots), Slot{});
        used = 0;
    }
};
thread_local DockRowPassAnswers t_dockRowPass;
}  // namespace

// Passes may nest. Only the outermost one finds the flag unset and becomes the owner; inner ones
// share its answers, and their end changes nothing.
CRuzaDockRowPass::CRuzaDockRowPass() : m_bOwner(!t_dockRowPass.open) {
    t_dockRowPass.open = TRUE;
}

CRuzaDockRowPass::~CRuzaDockRowPass() {
    if (!m_bOwner)
        return;
    t_dockRowPass.open = FALSE;
    t_dockRowPass.Clear();
}

namespace {
// Asks the bar and keeps the answer in the open pass.
__attribute__((noinline)) BOOL AskAndKeep(const CRuzaControlBar* bar) {
    const BOOL visible = bar->IsVisible();
    // The slot is looked up again: the bar may have asked about others.
    auto& slot = t_dockRowPass.SlotOf(bar);
    // If the bar was entered while it was being asked, the stored answer stays and this call still
    // returns its own. With 48 bars stored no more are added, and the others are asked each time.
    if (slot.bar == nullptr && t_dockRowPass.used < DockRowPassAnswers::kMaxUsed) {
        slot = {bar, visible};
        ++t_dockRowPass.used;
    }
    return visible;
}
}  // namespace

// Outside a pass the bar is asked directly, so nothing can be out of date there.
BOOL CRuzaDockRowPass::IsVisible(const CRuzaControlBar* bar) {
    if (!t_dockRowPass.open)
        return bar->IsVisible();
    if (const auto& kept = t_dockRowPass.SlotOf(bar); kept.bar == bar)
        return kept.visible;
    return AskAndKeep(bar);
}

// Drops the answers but keeps the pass open, so bars are asked anew. It has to follow a change of
// a bar's visibility, as in ShowControlBar.
void CRuzaDockRowPass::Forget() {
    t_dockRowPass.Clear();
}

BOOL CRuzaDockBarRow::IsTakingPart(const CRuzaControlBar* bar) const {
    // A locked row counts hidden bars too, so they keep their room in the walks that ask here.
    if (m_bLocked)
        return TRUE;
    if (!t_dockRowPass.open)
        return bar->IsVisible();
    // The answer kept in the pass, without a call.
    if (const auto& kept = t_dockRowPass.SlotOf(bar); kept.bar == bar)
        return kept.visible;
    return AskAndKeep(bar);
}

// Find compares addresses, so casting const away does no harm.
BOOL CRuzaDockBarRow::HasControlBar(const CRuzaControlBar* bar) const {
    return m_lstControlBars.Find(const_cast<CRuzaControlBar*>(bar)) != NULL;
}

// In a locked row this is the number of listed bars, hidden ones included.
int CRuzaDockBarRow::GetVisibleCount() const {
    int count = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        count += IsTakingPart(static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos))) ? 1 : 0;
    return count;
}

// One bar that allows no siblings is enough, whether it takes part or not. ResizeToRect then sizes
// just the head of the list.
BOOL CRuzaDockBarRow::IsExclusiveRow() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        if (!static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos))->AllowsSiblingBars())
            return TRUE;
    return FALSE;
}

// Adds the bars' lengths along the row and takes the largest size across it. In a horizontal row
// with an extra space of 2, bars of 100 by 24 and 80 by 30 give 180 by 32. The direction of the
// sum comes from the row's own alignment, while `horizontal` is merely handed on to the bars.
CSize CRuzaDockBarRow::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    // A hidden row takes no thickness but reports a very large length.
    if (!m_bVisible)
        return IsHorizontal() ? CSize(kHiddenRowLength, 0) : CSize(0, kHiddenRowLength);
    CSize size(0, 0);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        if (!IsTakingPart(bar))
            continue;
        const CSize barSize = bar->CalcFixedLayout(stretch, horizontal);
        if (IsHorizontal()) {
            size.cx += barSize.cx;
            size.cy = std::max(size.cy, barSize.cy);
        } else {
            size.cy += barSize.cy;
            size.cx = std::max(size.cx, barSize.cx);
        }
    }
    // The reference picks the side across the row. A thickness of 0 stays 0, so a row without bars
    // taking part does not claim the extra space.
    int& thickness = IsHorizontal() ? size.cy : size.cx;
    if (thickness > 0)
        thickness += m_nExtraSpace;
    return size;
}

// The row's length less the bars' lengths, whatever gaps lie between them. A row of 500 with bars
// of 200 and 250 has 50 free; with 200 and 350 it has -50, and the fits read the negative value as
// the length to take out of the bars.
int CRuzaDockBarRow::GetAvailableLength(BOOL preferred) const {
    CRect row;
    GetClientRect(row);
    int length = Length(row);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        if (IsTakingPart(bar))
            length -= Length(preferred ? PreferredRect(bar) : BarRect(bar));
    }
    return length;
}

void CRuzaDockBarRow::GetAvailableSpaceRect(CRect& rect) const {
    GetWindowRect(rect);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        if (!IsTakingPart(bar))
            continue;
        const int length = Length(BarRect(bar));
        if (IsHorizontal())
            rect.DeflateRect(length, 0);
        else
            rect.DeflateRect(0, length);
    }
}

int CRuzaDockBarRow::GetMaxBarThickness(BOOL visibleOnly) const {
    int thickness = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        // Visibility is asked of the bar itself here, not taken from an open pass. A locked row
        // counts its hidden bars as well.
        if (visibleOnly && !m_bLocked && !bar->IsVisible())
            continue;
        const CRect rect = BarRect(bar);
        thickness = std::max(thickness, IsHorizontal() ? rect.Height() : rect.Width());
    }
    return thickness != 0 ? thickness + m_nExtraSpace : 0;
}

// Looks at the last listed bar even if it is hidden. An empty row gives 0, which AddControlBar
// reads as having no bar to go behind.
int CRuzaDockBarRow::GetLastBarEnd() const {
    if (m_lstControlBars.IsEmpty())
        return 0;
    return Trail(BarRect(static_cast<CRuzaControlBar*>(m_lstControlBars.GetTail())));
}

// Looks at the bar at pos first and steps past it before returning, so repeated calls with the
// same pos walk the row. NextTakingPart differs: it steps before it looks.
CRuzaControlBar* CRuzaDockBarRow::TakingPartFrom(POSITION& pos, BOOL forward) const {
    while (pos != NULL) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        if (forward)
            m_lstControlBars.GetNext(pos);
        else
            m_lstControlBars.GetPrev(pos);
        if (IsTakingPart(bar))
            return bar;
    }
    return NULL;
}

// Null when no bar takes part, even if the list is not empty.
CRuzaControlBar* CRuzaDockBarRow::GetEndBar(BOOL first) const {
    POSITION pos = first ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    return TakingPartFrom(pos, first);
}

// ---------------------------------------------------------------- primitive moves

void CRuzaDockBarRow::PlaceBar(CRuzaControlBar* bar, const CRect& rect) {
    bar->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    t_dockRowPlaces.Forget(bar);
}

void CRuzaDockBarRow::OffsetControlBar(CRuzaControlBar* bar, int amount) {
    if (amount == 0)
        return;
    CRect rect = BarRect(bar);
    rect.OffsetRect(IsHorizontal() ? amount : 0, IsHorizontal() ? 0 : amount);
    PlaceBar(bar, rect);
}

// Takes from `extent` just the two edges along the row; the bar keeps its own position and
// thickness across it.
void CRuzaDockBarRow::SetBarExtent(CRuzaControlBar* bar, const CRect& extent) {
    CRect rect = BarRect(bar);
    if (IsHorizontal()) {
        rect.left = extent.left;
        rect.right = extent.right;
    } else {
        rect.top = extent.top;
        rect.bottom = extent.bottom;
    }
    PlaceBar(bar, rect);
}

void CRuzaDockBarRow::PushOverlappingBars(CRuzaControlBar* from, BOOL forward) {
    PushOverlapping(from, forward, FALSE);
}

// The bars' windows, or with `layout` their layout rectangles.
CRect CRuzaDockBarRow::PlaceOf(CRuzaControlBar* bar, BOOL layout) const {
    return layout ? LayoutRect(bar) : BarRect(bar);
}

void CRuzaDockBarRow::MovePlace(CRuzaControlBar* bar, int amount, BOOL layout) {
    if (layout)
        OffsetLayoutRect(bar, amount);
    else
        OffsetControlBar(bar, amount);
}

// Walks from `from` towards one end and moves each bar that overlaps the one before just far
// enough to touch it; `from` itself stays. Forward, with bars at 0-100, 80-180 and 200-300, the
// second moves by 20 to 100-200 and the third stays where it is. Nothing stops a bar from leaving
// the row here; the callers bring it back afterwards.
void CRuzaDockBarRow::PushOverlapping(CRuzaControlBar* from, BOOL forward, BOOL layout) {
    // A null or unlisted bar gives a null position and the walk does nothing. FixBarPositions
    // counts on this when no bar takes part.
    POSITION pos = m_lstControlBars.Find(from);
    CRuzaControlBar* previous = NULL;
    // The previous bar's place, read again only after it moved (a move may
    // take the windows elsewhere).
    CRect before;
    BOOL beforeRead = FALSE;
    while (CRuzaControlBar* bar = TakingPartFrom(pos, forward)) {
        if (previous != NULL) {
            if (!beforeRead)
                before = PlaceOf(previous, layout);
            CRect rect = PlaceOf(bar, layout);
            BOOL moved = TRUE;
            if (forward && Lead(rect) < Trail(before))
                MovePlace(bar, Trail(before) - Lead(rect), layout);
            else if (!forward && Trail(rect) > Lead(before))
                MovePlace(bar, Lead(before) - Trail(rect), layout);
            else
                moved = FALSE;
            // `rect` was read before the move, so it may serve as the previous place only if the
            // bar stayed put.
            before = rect;
            beforeRead = !moved;
        }
        previous = bar;
    }
}

void CRuzaDockBarRow::ShiftControlBars(CRuzaControlBar* from, int delta, BOOL forward) {
    ShiftPlaces(from, delta, forward, FALSE);
}

// Moves `from` by delta and the bars beyond it by what the gaps between them do not absorb.
// Forward by 30 with bars at 0-100, 110-200 and 200-250, the first moves 30, the gap of 10 leaves
// 20 for the second, and the third moves 20 too. A null `from` starts at the end of the list that
// the direction comes from.
void CRuzaDockBarRow::ShiftPlaces(CRuzaControlBar* from, int delta, BOOL forward, BOOL layout) {
    if (delta == 0)
        return;
    POSITION pos = from != NULL ? m_lstControlBars.Find(from)
                                : (forward ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition());
    CRect previous;
    BOOL first = TRUE;
    while (CRuzaControlBar* bar = TakingPartFrom(pos, forward)) {
        const CRect rect = PlaceOf(bar, layout);
        // Measures the gap between the places both bars had before the shift, which is why
        // `previous` keeps the old rectangle. Going backward the gap is negative, just like delta.
        if (!first)
            delta -= forward ? Lead(rect) - Trail(previous) : Trail(rect) - Lead(previous);
        // Stops once the gaps have used up the shift. A delta pointing against the direction of
        // the walk moves nothing at all.
        if ((forward && delta <= 0) || (!forward && delta >= 0))
            return;
        previous = rect;
        first = FALSE;
        MovePlace(bar, delta, layout);
    }
}

// ---------------------------------------------------------------- adding and removing

BOOL CRuzaDockBarRow::AddControlBar(CRuzaControlBar* bar, int /*method*/, LPCRECT rect, BOOL addAfterLast) {
    // Gives the bar a provisional place and size, lets InsertControlBar find its order from that
    // place and fit the row, then records where it ended up.
    CRect row;
    GetClientRect(row);
    CPoint position;
    if (rect == NULL || ::IsRectEmpty(rect)) {
        int along = Lead(row);
        // With the last bar ending at 120 the new one starts at 134.
        if (addAfterLast && GetLastBarEnd() > 0)
            along = GetLastBarEnd() + kAutoHideBarGap;
        // An extra alignment of 1 puts the extra space in front of the bar; otherwise the bar sits
        // at the row's edge.
        const int across = m_nRowOffset + (m_nExtraAlignment == 1 ? m_nExtraSpace : 0);
        position = IsHorizontal() ? CPoint(along, across) : CPoint(across, along);
    } else {
        // The passed rectangle is in screen coordinates, so the row's own window rectangle is
        // taken off. Only its position along the row is used; the size comes from the bar.
        CRect rowWindow;
        GetWindowRect(rowWindow);
        const int along = IsHorizontal() ? rect->left - rowWindow.left : rect->top - rowWindow.top;
        position = IsHorizontal() ? CPoint(along, m_nRowOffset) : CPoint(m_nRowOffset, along);
    }
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    bar->SetWindowPos(NULL, position.x, position.y, size.cx, size.cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Must come after SetWindowPos, as the bar's window rectangle decides its order in the list.
    InsertControlBar(bar);
    // Comes after the fit, so the preferred place is the one the bar really got in the row.
    bar->UpdateVirtualRect();
    return TRUE;
}

// Takes over a bar at its present size and sets nothing but its position: under the cursor when
// dragged by mouse, otherwise at the place along the row it has now.
BOOL CRuzaDockBarRow::AddControlBarFromRow(CRuzaControlBar* bar, int method) {
    int along = 0;
    if (method == RUZA_DM_MOUSE) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        m_pParentDockBar->ScreenToClient(&cursor);
        CRect window;
        CRect client;
        bar->GetWindowRect(window);
        bar->GetClientRect(client);
        bar->ClientToScreen(client);
        const CPoint hot = bar->GetHotSpot();
        along = IsHorizontal() ? cursor.x - hot.x : cursor.y - hot.y;
        // The hot spot is offset by the border between the window's edge and its client area. With
        // the cursor at 200, a hot spot of 15 and a border of 3, the window starts at 182.
        along -= client.left - window.left;
    } else {
        along = Lead(BarRect(bar));
    }
    const CPoint position = IsHorizontal() ? CPoint(along, m_nRowOffset) : CPoint(m_nRowOffset, along);
    bar->SetWindowPos(NULL, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InsertControlBar(bar);
    bar->UpdateVirtualRect();
    return TRUE;
}

BOOL CRuzaDockBarRow::InsertControlBar(CRuzaControlBar* bar) {
    CRect barWindow;
    bar->GetWindowRect(barWindow);
    POSITION before = NULL;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL; m_lstControlBars.GetNext(pos)) {
        // The bar goes before the first one that reports it as lying before itself, or to the end
        // if none does. The list order set here is what the push and shift walks follow.
        if (BarAt(m_lstControlBars, pos)->IsPointBeforeBar(barWindow, TRUE)) {
            before = pos;
            break;
        }
    }
    if (before != NULL)
        m_lstControlBars.InsertBefore(before, bar);
    else
        m_lstControlBars.AddTail(bar);
    UpdateVisibility(TRUE);
    const int thickness = IsHorizontal() ? barWindow.Height() : barWindow.Width();
    // The row can grow for a thicker bar here but does not shrink for a thinner one. The dock bar
    // sets the height, not the row itself.
    if (thickness > m_nRowHeight)
        m_pParentDockBar->SetRowHeight(this, thickness + m_nExtraSpace, TRUE);
    bar->SetDockBarRow(this);
    // The new bar is passed in, so it keeps its place and its neighbours move aside.
    FixBarPositions(bar);
    return TRUE;
}

// Takes the bar out and lets the others use the room it leaves. When it was the last one the dock
// bar deletes this row, so nothing of the row may be touched after that call.
void CRuzaDockBarRow::RemoveControlBar(CRuzaControlBar* bar) {
    POSITION pos = m_lstControlBars.Find(bar);
    if (pos == NULL)
        return;
    // Done while the bar is still listed, so it leaves with the length it had given up to its
    // neighbours as far as it can regain it.
    bar->StretchControlBar(kStretchAll, !IsHorizontal());
    m_lstControlBars.RemoveAt(pos);
    if (bar->GetDockBarRow() == this)
        bar->SetDockBarRow(NULL);
    if (m_lstControlBars.IsEmpty()) {
        m_pParentDockBar->RemoveRow(this);  // deletes this row
        return;
    }
    // First the others return to their preferred places, then they grow into the free length;
    // growing first would be undone by the return.
    RepositionBars(TRUE, bar);
    ExpandStretchedBars();
    UpdateVisibility(FALSE);
    // Without a visible bar in an unlocked row this is 0, and the row's height drops to 0.
    const int thickness = GetMaxBarThickness(TRUE);
    if (thickness < m_nRowHeight) {
        m_pParentDockBar->SetRowHeight(this, thickness, TRUE);
        m_nRowHeight = thickness;
    }
}

// Exchanges just the list entry. The windows and the row pointers of both bars stay as they are,
// so the caller has to see to them.
BOOL CRuzaDockBarRow::ReplaceControlBar(CRuzaControlBar* oldBar, CRuzaControlBar* newBar) {
    POSITION pos = m_lstControlBars.Find(oldBar);
    if (pos == NULL)
        return FALSE;
    m_lstControlBars.SetAt(pos, newBar);
    return TRUE;
}

// ---------------------------------------------------------------- showing

BOOL CRuzaDockBarRow::ShowControlBar(CRuzaControlBar* bar, BOOL show, BOOL delay) {
    if (!HasControlBar(bar))
        return FALSE;
    bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Needed before the next step asks who takes part: an answer kept from before ShowWindow would
    // leave the bar counted the old way.
    CRuzaDockRowPass::Forget();
    UpdateVisibility(delay);
    // A hidden bar's length goes to the others; a shown one is adjusted and the neighbours give
    // way to it.
    if (!show) {
        ExpandStretchedBars();
    } else if (!delay) {
        bar->AdjustLayout();
        FixBarPositions(bar);
    }
    // With a delay the row and the dock bar keep their sizes for now.
    if (delay)
        return TRUE;
    CRect row;
    GetClientRect(row);
    m_pParentDockBar->ResizeToRect(row);
    // A kind of -1 without growth leads to the plain fit, as no change along the row has to be
    // shared out.
    ResizeToRect(row, -1, FALSE, 0);
    return TRUE;
}

// The row is visible as soon as one bar is, so the walk stops at the first. The dock bar is told
// only when the state changes.
BOOL CRuzaDockBarRow::UpdateVisibility(BOOL delay) {
    CWnd* frame = m_pParentDockBar->GetDockSiteFrameWnd();
    const BOOL frameVisible = frame != NULL && frame->GetSafeHwnd() != NULL && frame->IsWindowVisible();
    BOOL visible = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && !visible;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        // Until the frame is on screen, a restored bar answers with its saved state. Otherwise the
        // bar's own WS_VISIBLE bit decides; unlike IsWindowVisible it does not depend on the
        // parents, so a hidden row can still find out that one of its bars should be shown.
        if (!frameVisible && bar->IsRestoredFromRegistry())
            visible = bar->GetRecentVisibleState();
        else
            visible = (bar->GetStyle() & WS_VISIBLE) != 0;
    }
    if (visible != m_bVisible)
        SetVisible(visible, delay);
    return m_bVisible;
}

void CRuzaDockBarRow::SetVisible(BOOL visible, BOOL delay) {
    // Set before the dock bar is called, so that a layout run from there already sees the new
    // state.
    m_bVisible = visible;
    m_pParentDockBar->ShowDockRow(this, visible, !delay);
}

// ---------------------------------------------------------------- the row as a whole

int CRuzaDockBarRow::Resize(int delta) {
    m_nRowHeight += delta;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos))->RecalcLayout();
    return delta;
}

// Hidden bars move along too, so they are in the right place across the row when shown later.
void CRuzaDockBarRow::Move(int delta) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos))->OffsetByAlignment(m_dwRowAlignment, delta);
    m_nRowOffset += delta;
}

// Brings window and preferred place together, in one of two directions: with `move` the window
// goes to the preferred place, without it the preferred place takes over the window's. Bars where
// both agree along the row are left alone.
void CRuzaDockBarRow::RepositionBars(BOOL move, CRuzaControlBar* except) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        if (bar == except || !IsTakingPart(bar))
            continue;
        const CRect preferred = PreferredRect(bar);
        const CRect window = BarRect(bar);
        if (Lead(window) == Lead(preferred) && Trail(window) == Trail(preferred))
            continue;
        if (move)
            SetBarExtent(bar, preferred);
        else
            bar->UpdateVirtualRect();
    }
}

// Sets the bar's start at `offset` from the start of the row and keeps its length. Neighbours are
// not pushed and the row's end is not checked.
void CRuzaDockBarRow::MoveControlBar(CRuzaControlBar* bar, int offset, HDWP*) {
    CRect row;
    GetClientRect(row);
    CRect rect = BarRect(bar);
    const int length = Length(rect);
    if (IsHorizontal()) {
        rect.left = row.left + offset;
        rect.right = rect.left + length;
    } else {
        rect.top = row.top + offset;
        rect.bottom = rect.top + length;
    }
    PlaceBar(bar, rect);
}

// Offers the free length to the bars from the first one on, each taking what it can: of 50 free, a
// bar that takes 30 leaves 20 for the next. The fit at the end is needed because a bar that grew
// may now cover the one after it.
void CRuzaDockBarRow::ExpandStretchedBars() {
    if (m_lstControlBars.IsEmpty())
        return;
    int free = GetAvailableLength(FALSE);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && free >= 1;) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        if (IsTakingPart(bar))
            free -= DockRowStretch(bar, free, !IsHorizontal());
    }
    FixBarPositions(NULL);
}

// Removes overlaps and brings the bars back inside the row, in a fixed order: push apart, correct
// the start, correct the end, then shrink. With `bar` given, that bar keeps its place while the
// others are pushed away to both sides; with null the push runs from the first bar.
void CRuzaDockBarRow::FixBarPositions(CRuzaControlBar* bar) {
    CRect row;
    GetClientRect(row);
    if (m_lstControlBars.IsEmpty() || Length(row) <= 0)
        return;
    int free = GetAvailableLength(FALSE);
    // A single bar too long for the row has nothing to push: it shrinks by what is missing and
    // goes to the row's start.
    if (m_lstControlBars.GetCount() == 1 && free < 0) {
        CRuzaControlBar* only = bar != NULL ? bar : static_cast<CRuzaControlBar*>(m_lstControlBars.GetHead());
        DockRowStretch(only, free, !IsHorizontal());
        CRect rect = BarRect(only);
        rect.OffsetRect(IsHorizontal() ? row.left - rect.left : 0, IsHorizontal() ? 0 : row.top - rect.top);
        PlaceBar(only, rect);
        return;
    }
    if (bar != NULL)
        PushOverlappingBars(bar, FALSE);
    CRuzaControlBar* first = GetEndBar(TRUE);
    PushOverlappingBars(bar != NULL ? bar : first, TRUE);
    // The push towards the start may have driven the first bar out of the row. The shift back uses
    // up gaps first, so bars further on move only as far as needed.
    if (first != NULL && Lead(BarRect(first)) < Lead(row))
        ShiftControlBars(first, Lead(row) - Lead(BarRect(first)), TRUE);
    CRuzaControlBar* last = GetEndBar(FALSE);
    int overflow = 0;
    // Comes after the start is corrected, since that shift may itself push the last bar over the
    // end.
    if (last != NULL && Trail(BarRect(last)) > Trail(row)) {
        overflow = DockRowPullBackLast(last, Trail(BarRect(last)) - Trail(row), free,
                                       [&](CRuzaControlBar* bar, int by) { ShiftControlBars(bar, by, FALSE); });
    }
    // Bars that still do not fit give up length from the last one back.
    DockRowShedOverflow(m_lstControlBars, overflow, [&](CRuzaControlBar* each, int left) {
        if (!IsTakingPart(each))
            return 0;
        const int applied = DockRowStretch(each, left, !IsHorizontal());
        // With -50 open and 30 given up, the bar moves back by 20 so that its end meets the row's
        // end, and the bar before it is asked for the remaining 20. In this way the bars close up
        // from the end as they shrink.
        OffsetControlBar(each, -(std::abs(left) - std::abs(applied)));
        return applied;
    });
}

// Fits the bars after the dock bar changed size. Bars at rest are left alone, a shrinking row goes
// to FixBarPositions, and a growing one first gives bars back their length, then their preferred
// places.
void CRuzaDockBarRow::ResizeToRect(const CRect& rect, int kind, BOOL grow, int amount) {
    const DockRowPlacesScope places(this);
    CRect row;
    GetClientRect(row);
    if (m_lstControlBars.IsEmpty() || row.IsRectEmpty() || GetEndBar(TRUE) == NULL)
        return;
    // The bar gets the whole length of the passed rectangle and the row's thickness; there are no
    // neighbours to consider.
    if (IsExclusiveRow()) {
        CRuzaControlBar* bar = static_cast<CRuzaControlBar*>(m_lstControlBars.GetHead());
        const int length = Length(rect);
        bar->SetWindowPos(NULL, 0, 0, IsHorizontal() ? length : m_nRowHeight, IsHorizontal() ? m_nRowHeight : length,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    // Bars at their preferred places, one after another inside the row:
    // nothing closes up, gives way or stretches back, whichever way the
    // row changed.
    BOOL atRest = TRUE;
    int reached = Lead(row);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && atRest;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (!IsTakingPart(bar))
            continue;
        const CRect place = BarRect(bar);
        const CRect preferred = PreferredRect(bar);
        // Starting at or after `reached` rules out an overlap with the bar before. A bar away from
        // its preferred place ends the check, since it may have to move back.
        atRest = Lead(place) >= reached && Lead(place) == Lead(preferred) && Trail(place) == Trail(preferred);
        reached = Trail(place);
    }
    if (atRest && reached <= Trail(row))
        return;
    // The dock bar has its new size already: the row's extent is the new
    // one, and the change along the row is what the dock bar passes.
    const BOOL alongChanged = (kind == 2 && IsHorizontal()) || (kind == 6 && !IsHorizontal());
    const int change = alongChanged ? (grow ? amount : -amount) : 0;
    if (!grow || kind == -1) {
        // Giving way: gaps close from the end first, then the bars shrink
        // from the last one back.
        FixBarPositions(NULL);
        return;
    }
    // Measured by the preferred lengths, so a negative value means the bars could not all have the
    // length they want even now.
    const int free = GetAvailableLength(TRUE);
    if (free < 0) {
        // Still overflowing: the bars stretch back from the first one, by
        // the whole change.
        int remaining = change;
        POSITION pos = m_lstControlBars.GetHeadPosition();
        // NextTakingPart steps before it looks, so the head has to be tested separately or it
        // would be passed over.
        for (CRuzaControlBar* bar = IsTakingPart(BarAt(m_lstControlBars, pos)) ? BarAt(m_lstControlBars, pos)
                                                                               : NextTakingPart(pos, TRUE);
             bar != NULL && remaining >= 1; bar = NextTakingPart(pos, TRUE)) {
            const int took = DockRowStretch(bar, remaining, !IsHorizontal());
            if (took > 0) {
                // The bars after this one move by what it gained, so none is covered. A growth of
                // 40 of which the first takes 25 moves the later ones by 25 and leaves 15 to
                // offer.
                POSITION follow = pos;
                for (CRuzaControlBar* each = NextTakingPart(follow, TRUE); each != NULL;
                     each = NextTakingPart(follow, TRUE))
                    OffsetControlBar(each, took);
            }
            remaining -= std::max(took, 0);
            if (took <= 0)
                continue;
        }
    }
    // The bars pushed away move back towards their preferred places, by at
    // most the growth, where there is room.
    if (free + change > 0 && alongChanged) {
        // Starts at the end, so a bar going forward leaves its room before the one behind it is
        // looked at.
        POSITION pos = m_lstControlBars.GetTailPosition();
        while (CRuzaControlBar* bar = TakingPartFrom(pos, FALSE)) {
            const int distance = Lead(PreferredRect(bar)) - Lead(BarRect(bar));
            if (distance == 0)
                continue;
            const BOOL forward = distance > 0;
            const int room = GetFreeSpace(bar, forward);
            if ((forward && room <= 0) || (!forward && room >= 0))
                continue;
            // With a change of 40, a distance of 25 and room for 10 the bar moves by 10. Signs are
            // dropped for the comparison, and the direction is put back in the next step.
            const int by = std::min({std::abs(change), std::abs(distance), std::abs(room)});
            OffsetControlBar(bar, forward ? by : -by);
        }
    }
    FixBarPositions(NULL);
}

// ---------------------------------------------------------------- dragging along the row

BOOL CRuzaDockBarRow::MoveControlBarBy(CRuzaControlBar* bar, int dx, int dy, BOOL allowSwap) {
    int move = IsHorizontal() ? dx : dy;
    const BOOL forward = move >= 0;
    CRect row;
    GetClientRect(row);
    const CRect rect = BarRect(bar);
    int othersAhead = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* other = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        if (other == bar || !IsTakingPart(other))
            continue;
        const BOOL ahead = forward ? Lead(BarRect(other)) >= Lead(rect) : Lead(BarRect(other)) < Lead(rect);
        if (ahead)
            othersAhead += Length(BarRect(other));
    }
    // The bars ahead can be pushed together but not off the row, so their lengths are taken from
    // the distance to the end. In a row of 0-500 with the bar at 100-200 and 120 of other bars
    // ahead, the room is 180, and a move of 250 becomes 180. Backward the value is negative.
    const int room = forward ? (Trail(row) - Trail(rect)) - othersAhead : (Lead(row) - Lead(rect)) + othersAhead;
    if ((forward && room <= 0) || (!forward && room >= 0))
        return FALSE;
    if (std::abs(move) > std::abs(room))
        move = room;
    CRect proposed = rect;
    proposed.OffsetRect(IsHorizontal() ? move : 0, IsHorizontal() ? 0 : move);
    if (ResolveCollision(proposed, bar, forward, move, allowSwap))
        PlaceBar(bar, proposed);
    FixBarPositions(bar);
    return TRUE;
}

// Clears the way for the dragged bar. The neighbour it runs into either changes places with it or
// is pushed ahead; the dragged window itself is placed by the caller.
BOOL CRuzaDockBarRow::ResolveCollision(CRect& proposed, CRuzaControlBar* bar, BOOL forward, int move,
                                       BOOL allowSwap) {
    if (m_lstControlBars.GetCount() <= 1 || GetVisibleCount() <= 1)
        return TRUE;
    CRuzaControlBar* other = NULL;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && other == NULL;) {
        CRuzaControlBar* each = static_cast<CRuzaControlBar*>(m_lstControlBars.GetNext(pos));
        CRect overlap;
        if (each != bar && IsTakingPart(each) && overlap.IntersectRect(BarRect(each), proposed))
            other = each;
    }
    if (other != NULL) {
        const CRect preferred = PreferredRect(other);
        CRect overlap;
        const BOOL passedPreferred =
            forward ? Lead(preferred) < Lead(BarRect(bar)) : Lead(preferred) >= Lead(BarRect(bar));
        // A swap needs more than touching the neighbour: the dragged bar must also cover the place
        // the neighbour prefers and lie on its far side already. KeepBarInRect passes FALSE, as
        // bringing a bar back should not change the order.
        if (allowSwap && overlap.IntersectRect(preferred, proposed) && passedPreferred) {
            // The neighbour jumps to the far side of the dragged bar.
            CRect extent = BarRect(other);
            const int length = Length(extent);
            // With the dragged bar going to 150-250 and a neighbour 80 long, a forward drag puts
            // the neighbour at 70-150 and a backward drag at 250-330.
            if (IsHorizontal()) {
                extent.right = forward ? proposed.left : proposed.right + length;
                extent.left = extent.right - length;
            } else {
                extent.bottom = forward ? proposed.top : proposed.bottom + length;
                extent.top = extent.bottom - length;
            }
            SetBarExtent(other, extent);
            // The list must follow the windows, because the push walks compare each bar with its
            // neighbour in the list.
            m_lstControlBars.RemoveAt(m_lstControlBars.Find(other));
            POSITION at = m_lstControlBars.Find(bar);
            if (forward)
                m_lstControlBars.InsertBefore(at, other);
            else
                m_lstControlBars.InsertAfter(at, other);
            PushOverlappingBars(other, !forward);
            // Bars ahead that gave way to the neighbour take back what it
            // no longer needs there.
            const int back = length - std::abs(move);
            POSITION walk = m_lstControlBars.Find(bar);
            for (CRuzaControlBar* each = NextTakingPart(walk, forward); each != NULL;
                 each = NextTakingPart(walk, forward)) {
                // Bars still at their preferred place gave way to nobody and stay. For a neighbour
                // 80 long and a move of 10, the others go back by 70.
                const CRect preferredEach = PreferredRect(each);
                const CRect windowEach = BarRect(each);
                if (Lead(preferredEach) != Lead(windowEach) || Trail(preferredEach) != Trail(windowEach))
                    OffsetControlBar(each, forward ? -back : back);
            }
            return TRUE;
        }
        // Without a swap the neighbour moves by the overlap, and pushes on whatever it then
        // covers. A bar going to 100-200 against one at 190-270 moves that one by 10 to 200-280.
        CRect hit;
        hit.IntersectRect(BarRect(other), proposed);
        OffsetControlBar(other, forward ? Length(hit) : -Length(hit));
        PushOverlappingBars(other, forward);
    }
    FollowDraggedBar(bar, move, forward);
    return TRUE;
}

// Lets the bars behind the dragged one come after it into the room it leaves. Bars at their
// preferred place stay.
void CRuzaDockBarRow::FollowDraggedBar(CRuzaControlBar* bar, int move, BOOL forward) {
    const int step = std::abs(move);
    POSITION pos = m_lstControlBars.Find(bar);
    for (CRuzaControlBar* each = NextTakingPart(pos, !forward); each != NULL; each = NextTakingPart(pos, !forward)) {
        const CRect preferred = PreferredRect(each);
        const CRect window = BarRect(each);
        if (Lead(preferred) == Lead(window) && Trail(preferred) == Trail(window))
            continue;
        const BOOL beyondPreferred = forward ? Lead(preferred) < Lead(window) : Lead(preferred) >= Lead(window);
        // A bar still short of its preferred place stops there: 30 away with a step of 50, it
        // moves by 30.
        const int by = beyondPreferred ? step : std::min(step, std::abs(Lead(window) - Lead(preferred)));
        OffsetControlBar(each, forward ? by : -by);
        PushOverlappingBars(each, !forward);
    }
}

// Steps first and leaves pos on the bar it returns, so a caller can start a second walk from the
// same spot, as ResizeToRect does. A start on a given bar therefore leaves that bar out.
CRuzaControlBar* CRuzaDockBarRow::NextTakingPart(POSITION& pos, BOOL forward) const {
    while (pos != NULL) {
        if (forward)
            m_lstControlBars.GetNext(pos);
        else
            m_lstControlBars.GetPrev(pos);
        if (pos != NULL && IsTakingPart(BarAt(m_lstControlBars, pos)))
            return BarAt(m_lstControlBars, pos);
    }
    return NULL;
}

// How far the bar could go if the bars on that side closed up, measured as in MoveControlBarBy.
// The sign gives the direction: going back from 200 to a row start at 0 with 150 of bars between
// gives -50, and a value of 0 or above then means no room.
int CRuzaDockBarRow::GetFreeSpace(CRuzaControlBar* bar, BOOL forward) const {
    CRect row;
    GetClientRect(row);
    const CRect rect = BarRect(bar);
    int othersAhead = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* other = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (other == bar || !IsTakingPart(other))
            continue;
        const CRect place = BarRect(other);
        const BOOL ahead = forward ? Lead(place) >= Lead(rect) : Lead(place) < Lead(rect);
        if (ahead)
            othersAhead += Length(place);
    }
    return forward ? (Trail(row) - Trail(rect)) - othersAhead : (Lead(row) - Lead(rect)) + othersAhead;
}

// Positive when the bar sticks out of the row at that end, negative when there is space. A null
// bar stands for the first or last listed one, hidden or not; an empty row gives 0.
int CRuzaDockBarRow::GetBarOverhang(CRuzaControlBar* bar, BOOL atStart) const {
    if (bar == NULL) {
        if (m_lstControlBars.IsEmpty())
            return 0;
        bar = static_cast<CRuzaControlBar*>(atStart ? m_lstControlBars.GetHead() : m_lstControlBars.GetTail());
    }
    CRect row;
    GetClientRect(row);
    const CRect rect = BarRect(bar);
    return atStart ? Lead(row) - Lead(rect) : Trail(rect) - Trail(row);
}

// RDW_FRAME has an effect only together with RDW_INVALIDATE, so both are passed. Bars without a
// window are passed over.
void CRuzaDockBarRow::RedrawBarFrames() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (bar->GetSafeHwnd() != NULL)
            bar->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE);
    }
}

// Drags a bar back between two limits with the usual giving way of its neighbours, but without
// swaps. The far end is judged by the value the caller passed, not by the bar's present place: a
// trail of 430 against an end of 400 asks for a move of -30.
void CRuzaDockBarRow::KeepBarInRect(CRuzaControlBar* bar, int start, int end, int trailBefore) {
    if (bar == NULL)
        return;
    const CRect rect = BarRect(bar);
    if (Lead(rect) < start)
        MoveControlBarBy(bar, IsHorizontal() ? start - Lead(rect) : 0, IsHorizontal() ? 0 : start - Lead(rect), FALSE);
    if (trailBefore > end)
        MoveControlBarBy(bar, IsHorizontal() ? end - trailBefore : 0, IsHorizontal() ? 0 : end - trailBefore, FALSE);
}

// ---------------------------------------------------------------- layout rectangles

CRect& CRuzaDockBarRow::LayoutRect(CRuzaControlBar* bar) const {
    return bar->GetLayoutRect();
}

// Starts a plan from the windows as they are and has to run before the other layout steps. Bars
// not taking part keep an old rectangle, which the walks over the plan leave out.
void CRuzaDockBarRow::SaveLayoutRects() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (IsTakingPart(bar))
            LayoutRect(bar) = BarRect(bar);
    }
}

// Ends a plan: only bars whose planned rectangle differs from their window are moved, so a fit
// without changes causes no window traffic.
void CRuzaDockBarRow::ApplyLayoutRects() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (IsTakingPart(bar) && LayoutRect(bar) != BarRect(bar))
            PlaceBar(bar, LayoutRect(bar));
    }
}

// The counterpart of GetAvailableLength for the planned rectangles; negative when they do not fit
// into the row.
int CRuzaDockBarRow::GetAvailableLayoutLength() const {
    CRect row;
    GetClientRect(row);
    int length = Length(row);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (IsTakingPart(bar))
            length -= Length(LayoutRect(bar));
    }
    return length;
}

// Does on the plan what DockRowStretch does to a window: the far edge moves and the start stays.
// The bar's own limits cap the change, so a delta of -50 with 30 to spare gives -30, and a
// negative limit counts as 0.
int CRuzaDockBarRow::StretchLayoutRect(CRuzaControlBar* bar, int delta) {
    int applied = 0;
    if (delta < 0)
        applied = -std::min(-delta, std::max(bar->GetAvailableShrinkSize(), 0));
    else if (delta > 0)
        applied = std::min(delta, std::max(bar->GetAvailableExpandSize(), 0));
    CRect& rect = LayoutRect(bar);
    if (IsHorizontal())
        rect.right += applied;
    else
        rect.bottom += applied;
    return applied;
}

void CRuzaDockBarRow::OffsetLayoutRect(CRuzaControlBar* bar, int amount) {
    LayoutRect(bar).OffsetRect(IsHorizontal() ? amount : 0, IsHorizontal() ? 0 : amount);
}

void CRuzaDockBarRow::ShiftLayoutRects(CRuzaControlBar* from, int delta, BOOL forward) {
    ShiftPlaces(from, delta, forward, TRUE);
}

void CRuzaDockBarRow::PushOverlappingLayoutRects(CRuzaControlBar* from, BOOL forward) {
    PushOverlapping(from, forward, TRUE);
}

// Unlike GetBarOverhang it needs a real bar, since the rectangle is read straight from it.
int CRuzaDockBarRow::GetLayoutOverhang(CRuzaControlBar* bar, BOOL atStart) const {
    CRect row;
    GetClientRect(row);
    const CRect rect = LayoutRect(bar);
    return atStart ? Lead(row) - Lead(rect) : Trail(rect) - Trail(row);
}

// Takes the steps of FixBarPositions without a given bar, on the planned rectangles, so no window
// moves. Expects SaveLayoutRects to have been called.
void CRuzaDockBarRow::FixLayoutRects() {
    CRect row;
    GetClientRect(row);
    if (m_lstControlBars.IsEmpty() || Length(row) <= 0)
        return;
    const int free = GetAvailableLayoutLength();
    if (m_lstControlBars.GetCount() == 1 && free < 0) {
        CRuzaControlBar* only = static_cast<CRuzaControlBar*>(m_lstControlBars.GetHead());
        StretchLayoutRect(only, free);
        CRect& rect = LayoutRect(only);
        rect.OffsetRect(IsHorizontal() ? row.left - rect.left : 0, IsHorizontal() ? 0 : row.top - rect.top);
        return;
    }
    CRuzaControlBar* first = GetEndBar(TRUE);
    // Past this point at least one bar takes part, so the last bar looked up below is not null
    // either.
    if (first == NULL)
        return;
    PushOverlappingLayoutRects(first, TRUE);
    if (GetLayoutOverhang(first, TRUE) > 0)
        ShiftLayoutRects(first, GetLayoutOverhang(first, TRUE), TRUE);
    CRuzaControlBar* last = GetEndBar(FALSE);
    int overflow = 0;
    const int overhang = GetLayoutOverhang(last, FALSE);
    if (overhang > 0) {
        overflow = DockRowPullBackLast(last, overhang, free,
                                       [&](CRuzaControlBar* bar, int by) { ShiftLayoutRects(bar, by, FALSE); });
    }
    DockRowShedOverflow(m_lstControlBars, overflow, [&](CRuzaControlBar* each, int left) {
        if (!IsTakingPart(each))
            return 0;
        const int applied = StretchLayoutRect(each, left);
        // The bar goes back by the part it could not give up, so that its end meets the row's end
        // again.
        OffsetLayoutRect(each, -(std::abs(left) - std::abs(applied)));
        return applied;
    });
}

namespace {

// What a row's fit at an unchanged size reads: the row, and for each bar
// whether it takes part, its place and how far it may grow and shrink.
// A fit that moved nothing would move nothing again from the same reads.
struct DockRowFitReads {
    static constexpr int kBars = 8;  // longer rows are fitted every time
    CRect row;
    BOOL locked = FALSE;
    int count = 0;
    struct Bar {
        const CRuzaControlBar* bar;
        BOOL takesPart;
        CRect place;
        int expand;
        int shrink;
        // For a bar not taking part the place and limits are not read and say nothing, so they are
        // left out of the comparison.
        bool operator==(const Bar& other) const {
            return bar == other.bar && takesPart == other.takesPart &&
                   (!takesPart || (place == other.place && expand == other.expand && shrink == other.shrink));
        }
    } bars[kBars] = {};

    // Compares the bars in list order, so a changed order counts as a change as well.
    bool operator==(const DockRowFitReads& other) const {
        if (row != other.row || locked != other.locked || count != other.count)
            return false;
        for (int i = 0; i < count; ++i)
            if (!(bars[i] == other.bars[i]))
                return false;
        return true;
    }
};

// The rows whose last fit moved nothing, with what it read; a few rows
// are kept, the oldest giving way.
struct DockSettledRows {
    static constexpr int kRows = 8;
    struct Row {
        // Null marks an entry that is free or was dropped.
        const CRuzaDockBarRow* row = nullptr;
        unsigned serial = 0;
        DockRowFitReads reads;
    } rows[kRows];
    int next = 0;

    Row* Find(const CRuzaDockBarRow* row, unsigned serial) {
        for (Row& each : rows)
            if (each.row == row && each.serial == serial)
                return &each;
        return nullptr;
    }
    void Keep(const CRuzaDockBarRow* row, unsigned serial, const DockRowFitReads& reads) {
        // A row already listed is updated in place, so it does not take up a second entry.
        Row* kept = Find(row, serial);
        if (kept == nullptr) {
            kept = &rows[next];
            // Goes round the entries in turn: after the eighth the first is overwritten, whether
            // its row was used lately or not.
            next = (next + 1) % kRows;
        }
        *kept = {row, serial, reads};
    }
    void Drop(const CRuzaDockBarRow* row, unsigned serial) {
        if (Row* kept = Find(row, serial))
            kept->row = nullptr;
    }
};
thread_local DockSettledRows t_dockSettledRows;

}  // namespace

// Plans the row's fit on the layout rectangles, first growing bars into free length and then
// fixing overlaps and overflow, and moves windows once at the end. When nothing had to move, the
// reads are remembered, and the same reads next time end the call early.
void CRuzaDockBarRow::RecalcLayout() {
    if (m_lstControlBars.IsEmpty())
        return;
    const DockRowPlacesScope places(this);
    // The reads first (the places stay kept for the fit); a single bar is
    // fitted apart from them and always.
    DockRowFitReads reads;
    const BOOL readable =
        m_lstControlBars.GetCount() > 1 && m_lstControlBars.GetCount() <= DockRowFitReads::kBars;
    if (readable) {
        GetClientRect(reads.row);
        reads.locked = m_bLocked;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
            m_lstControlBars.GetNext(pos);
            // The array cannot overflow, as `readable` limits the list to kBars.
            DockRowFitReads::Bar& read = reads.bars[reads.count++];
            read.bar = bar;
            read.takesPart = IsTakingPart(bar);
            if (read.takesPart) {
                read.place = BarRect(bar);
                read.expand = bar->GetAvailableExpandSize();
                read.shrink = bar->GetAvailableShrinkSize();
            }
        }
        if (const auto* settled = t_dockSettledRows.Find(this, m_nSerial); settled != NULL && settled->reads == reads)
            return;
    }
    SaveLayoutRects();
    int free = GetAvailableLayoutLength();
    // Free length goes to the bars from the first one on: with 100 free and a first bar that can
    // grow by 60, the next is offered 40.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && free > 0;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (IsTakingPart(bar))
            free -= StretchLayoutRect(bar, free);
    }
    FixLayoutRects();
    BOOL moves = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && !moves;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        moves = IsTakingPart(bar) && LayoutRect(bar) != BarRect(bar);
    }
    if (moves) {
        // The reads describe the row before this move, so they prove nothing about its new state.
        // The entry is dropped, and the next call fits the row again; if that moves nothing, it is
        // kept then.
        ApplyLayoutRects();
        if (readable)
            t_dockSettledRows.Drop(this, m_nSerial);
    } else if (readable) {
        t_dockSettledRows.Keep(this, m_nSerial, reads);
    }
}

// ---------------------------------------------------------------- auto-hide rows

void CRuzaDockBarRow::ArrangeBars(int start, int gap) {
    constexpr int kAutoHideButtonBorder = 1;
    CRect row;
    GetClientRect(row);
    int next = Lead(row) + start;
    BOOL first = TRUE;
    const BOOL iconReserved = CRuzaVisualManager::GetInstance()->IsAutoHideButtonIconReserved();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaControlBar* bar = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        if (!IsTakingPart(bar))
            continue;
        CRect rect = BarRect(bar);
        const int thickness = IsHorizontal() ? rect.Height() : rect.Width();
        // `next` already holds the gap after the last bar, so inside a group it is taken back
        // together with one border width. After a bar ending at 180 with a gap of 14, next is 194
        // and the follower starts at 179, or at 167 with an icon reserved and a thickness of 24.
        if (!first && !bar->IsFirstInGroup()) {
            next -= gap + kAutoHideButtonBorder;
            if (iconReserved)
                next -= thickness / 2;
        }
        if (IsHorizontal())
            rect.OffsetRect(next - rect.left, 0);
        else
            rect.OffsetRect(0, next - rect.top);
        PlaceBar(bar, rect);
        // An auto-hide toolbar fits its window to its buttons here.
        bar->CalcSize(0, IsHorizontal());
        // The length is read after CalcSize, which may have changed the window; the one in `rect`
        // could be out of date.
        next += Length(BarRect(bar)) + gap;
        first = FALSE;
    }
}

// Finds the group's first bar by walking back from `bar`, then collects forward to the group's
// last bar or the end of the list. The result is added to `list`, which is not emptied first.
void CRuzaDockBarRow::GetBarGroup(CRuzaControlBar* bar, CObList& list) const {
    POSITION at = m_lstControlBars.Find(bar);
    if (at == NULL)
        return;
    // Stays null if no bar up to the head opens a group, and then nothing is collected.
    POSITION start = NULL;
    for (POSITION pos = at; pos != NULL; m_lstControlBars.GetPrev(pos))
        if (BarAt(m_lstControlBars, pos)->IsFirstInGroup()) {
            start = pos;
            break;
        }
    for (POSITION pos = start; pos != NULL;) {
        CRuzaControlBar* each = BarAt(m_lstControlBars, pos);
        m_lstControlBars.GetNext(pos);
        list.AddTail(each);
        // Tested after adding, so the last bar of the group is part of the result.
        if (each->IsLastInGroup())
            break;
    }
}
