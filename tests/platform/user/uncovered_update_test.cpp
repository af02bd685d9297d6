// What a child hidden, moved or destroyed leaves to repaint in its parent
// and its siblings: the parent's pending update grows by the uncovered
// area, rectangle for rectangle as the region arithmetic makes it.

#include "tests/platform/user/window_fixture.h"

using namespace wtest;

namespace {

// The first call, without a buffer, only asks for the size in bytes, and the second fills the
// buffer. An empty region and a failed call both give an empty list, so callers cannot tell them
// apart.
std::vector<RECT> RectsOf(HRGN rgn) {
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    std::vector<char> buf(size);
    if (!size || !GetRegionData(rgn, size, reinterpret_cast<LPRGNDATA>(buf.data()))) return {};
    auto* data = reinterpret_cast<RGNDATA*>(buf.data());
    const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(r, r + data->rdh.nCount);
}

// Text for failure messages: a rectangle reads as (10,10,120,50), and an empty list gives an empty
// string.
std::string Show(const std::vector<RECT>& rs) {
    std::string s;
    for (const RECT& r : rs)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    return s;
}

// GetUpdateRgn writes into a region that must already exist, hence the empty one. FALSE asks for
// no background erase, so a look leaves the update pending and can be repeated.
std::vector<RECT> UpdateOf(HWND h) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(h, rgn, FALSE);
    std::vector<RECT> out = RectsOf(rgn);
    DeleteObject(rgn);
    return out;
}

// `pending` or'ed with `add` moved by (dx, dy) and cut to `clip`.
std::vector<RECT> Expected(HRGN pending, HRGN add, int dx, int dy, const RECT& clip) {
    // Works on a copy, because OffsetRgn moves a region in place and the caller uses `add` again
    // for the next window. The shift comes before the cut, as `clip` is in the coordinates of the
    // target window.
    HRGN a = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(a, add, nullptr, RGN_COPY);
    OffsetRgn(a, dx, dy);
    HRGN c = CreateRectRgnIndirect(&clip);
    CombineRgn(a, a, c, RGN_AND);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(out, pending, a, RGN_OR);
    std::vector<RECT> rs = RectsOf(out);
    DeleteObject(a);
    DeleteObject(c);
    DeleteObject(out);
    return rs;
}

// Order and splitting count: the same area cut into other rectangles is not the same here.
bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!EqualRect(&a[i], &b[i])) return false;
    return true;
}

using UncoveredUpdateTest = WindowTest;

// Each case builds its own parent, puts the pending rectangles into it, takes the child away and
// compares the update regions with ones computed by plain region calls. The siblings start with
// nothing pending, so theirs must come from the uncovered area alone.
TEST_F(UncoveredUpdateTest, ParentAndSiblingsGainWhatTheChildUncovers) {
    enum Op { Hide, Move, Destroy };
    struct Case {
        const char* name;
        Op op;
        std::vector<RECT> pending;  // invalidated in the parent beforehand (client coordinates)
    };
    // The child lies at (40,40)-(100,90); it moves to (70,60).
    const std::vector<Case> cases = {
        {"hide, nothing pending", Hide, {}},
        {"hide, pending covers it", Hide, {{0, 0, 200, 150}}},
        {"hide, bands cover it", Hide, {{10, 10, 120, 50}, {30, 50, 110, 95}, {0, 120, 20, 130}}},
        {"hide, bands with a gap", Hide, {{10, 10, 120, 50}, {30, 52, 110, 95}}},
        {"hide, spans split it", Hide, {{0, 30, 70, 100}, {70, 30, 150, 60}}},
        {"hide, pending beside it", Hide, {{150, 10, 190, 30}, {0, 120, 200, 140}}},
        {"move, nothing pending", Move, {}},
        {"move, bands cover it", Move, {{10, 10, 120, 50}, {30, 50, 110, 95}}},
        {"move, pending partly", Move, {{45, 45, 60, 140}, {0, 0, 20, 20}}},
        {"destroy, nothing pending", Destroy, {}},
        {"destroy, bands cover it", Destroy, {{10, 10, 120, 50}, {30, 50, 110, 95}}},
        {"destroy, pending partly", Destroy, {{50, 0, 60, 140}, {90, 60, 180, 70}}},
    };
    // Both are 60x50, so the move changes only the place. They overlap in (70,60)-(100,90), which
    // stays covered.
    const RECT old{40, 40, 100, 90}, moved{70, 60, 130, 110};
    for (const Case& c : cases) {
        HWND parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 150, nullptr, WS_EX_NOACTIVATE);
        HWND below = Make(WS_CHILD | WS_VISIBLE, 20, 60, 50, 70, parent);
        HWND child = Make(WS_CHILD | WS_VISIBLE, old.left, old.top, old.right - old.left, old.bottom - old.top, parent);
        HWND inBelow = Make(WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, below);
        HWND above = Make(WS_CHILD | WS_VISIBLE, 90, 20, 60, 40, parent);
        // Sets the stacking outright: above on top, the child between, below at the bottom. The
        // child thus has one sibling over it and one under it.
        SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Pump();
        ASSERT_TRUE(UpdateOf(parent).empty()) << c.name;
        HRGN pending = CreateRectRgn(0, 0, 0, 0);
        // Every rectangle goes both to the window and into a region kept alongside, which serves
        // as the expected starting point.
        for (const RECT& r : c.pending) {
            InvalidateRect(parent, &r, FALSE);
            HRGN one = CreateRectRgnIndirect(&r);
            CombineRgn(pending, pending, one, RGN_OR);
            DeleteObject(one);
        }
        ASSERT_TRUE(Same(UpdateOf(parent), RectsOf(pending))) << c.name;
        // Invalidating the parent must not have reached its children, or the sibling comparison
        // further down would start from the wrong state.
        ASSERT_TRUE(UpdateOf(below).empty() && UpdateOf(above).empty() && UpdateOf(inBelow).empty()) << c.name;

        HRGN uncovered = CreateRectRgnIndirect(&old);
        if (c.op == Move) {
            HRGN now = CreateRectRgnIndirect(&moved);
            // The part still under the moved child is not uncovered. What remains is
            // (40,40)-(100,60) and (40,60)-(70,90).
            CombineRgn(uncovered, uncovered, now, RGN_DIFF);
            DeleteObject(now);
            SetWindowPos(child, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (c.op == Hide) {
            ShowWindow(child, SW_HIDE);
        } else {
            DestroyWindow(child);
        }

        const std::vector<RECT> gotParent = UpdateOf(parent);
        // The uncovered area is already in the parent's client coordinates, so there is no shift.
        // The parent has no frame, and its client area is the full 200x150.
        const std::vector<RECT> wantParent = Expected(pending, uncovered, 0, 0, RECT{0, 0, 200, 150});
        EXPECT_TRUE(Same(gotParent, wantParent)) << c.name << ": " << Show(gotParent) << " want " << Show(wantParent);
        HRGN none = CreateRectRgn(0, 0, 0, 0);
        // A sibling's children under the area draw again too.
        for (HWND s : {below, above, inBelow}) {
            RECT sr;
            GetWindowRect(s, &sr);
            // Brings the sibling's screen rectangle into the parent's coordinates, where the
            // uncovered area lies; the RECT is passed as two points.
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&sr), 2);
            const std::vector<RECT> got = UpdateOf(s);
            // Shifting by minus the sibling's corner gives its own coordinates. When the child is
            // hidden, below at (20,60) turns (40,40)-(100,90) into (20,-20)-(80,30), cut to
            // (20,0)-(50,30).
            const std::vector<RECT> want =
                Expected(none, uncovered, -sr.left, -sr.top, RECT{0, 0, sr.right - sr.left, sr.bottom - sr.top});
            EXPECT_TRUE(Same(got, want)) << c.name << ": sibling " << Show(got) << " want " << Show(want);
        }
        DeleteObject(none);
        DeleteObject(uncovered);
        DeleteObject(pending);
        // Takes the remaining children with it, so the next case starts from a new tree.
        DestroyWindow(parent);
        Pump();
    }
}

}  // namespace
