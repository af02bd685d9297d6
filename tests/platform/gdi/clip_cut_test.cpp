// Clip regions cut by rectangles one after another, with the DC drawn on
// between the cuts or only after the last: each drawing lets through
// exactly the pixels the surface, the visible region and all cuts so far
// allow, and each step answers the kind of region that leaves.
#include "gdi_fixture.h"

#include <functional>

namespace {

bool In(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

struct Step {
    char op;  // 'I' intersect, 'X' exclude (logical rectangles), 'S' select two device rectangles,
              // 'V' save the DC, 'R' restore it
    RECT r;
};

// Where a clip selected by 'S' reaches besides its rectangle: the region
// is never one rectangle.
constexpr RECT kSelectedToo{1, 16, 9, 22};

struct Dc {
    const char* name;
    POINT dcOrg;       // where the DC's origin lies on the surface
    POINT viewport;    // the viewport origin set on the DC
    bool visible;      // a visible region of three rectangles
};

const RECT kVisible[] = {{2, 2, 22, 8}, {2, 8, 8, 18}, {14, 12, 28, 20}};

}  // namespace

TEST(Clipping, RectangleCutsInTurnMatchThePixelModel) {
    const Dc dcs[] = {
        {"memory DC with a viewport origin", {0, 0}, {3, 2}, false},
        {"window DC with an origin and a visible region", {4, 3}, {0, 0}, true},
        {"window DC with both origins", {2, 1}, {-1, 2}, true},
    };
    const std::vector<std::vector<Step>> runs = {
        // One rectangle cut through its middle, then a side, a corner, all.
        {{'X', {5, 4, 9, 9}}, {'X', {-5, 0, 3, 30}}, {'I', {0, 0, 18, 12}}, {'X', {0, 0, 40, 40}}},
        // Kept to a part, holes side by side and one under another, a
        // cut missing everything, an empty cut, a cut over every band.
        {{'I', {1, 1, 24, 19}}, {'X', {4, 3, 6, 5}}, {'X', {8, 3, 10, 5}}, {'X', {4, 7, 6, 9}},
         {'X', {30, 30, 35, 35}}, {'X', {6, 6, 6, 9}}, {'X', {-5, 9, 40, 11}}, {'I', {5, -5, 40, 40}}},
        // A selected region of two rectangles, then cut and kept.
        {{'S', {0, 0, 16, 10}}, {'X', {3, 3, 5, 12}}, {'I', {2, 2, 30, 30}}, {'X', {0, 8, 40, 17}}},
        // Cuts leaving one rectangle, then the whole area back to a hole.
        {{'X', {0, 0, 40, 4}}, {'X', {0, 6, 40, 40}}, {'I', {-10, -10, 50, 50}}, {'X', {10, 4, 12, 6}}},
        // A selected region kept to one rectangle inside it.
        {{'S', {0, 0, 16, 10}}, {'I', {2, 2, 12, 8}}},
        // A cut undone by restoring the DC: the clip saved is worked out anew.
        {{'I', {3, 0, 12, 4}}, {'V', {}}, {'X', {5, 1, 7, 3}}, {'R', {}}, {'X', {0, 2, 4, 3}}},
    };
    for (const Dc& d : dcs) {
        for (size_t run = 0; run < runs.size() * 2; ++run) {
            const bool between = run % 2 == 0;
            const std::vector<Step>& steps = runs[run / 2];
            Canvas cv(32, 26);
            HDC dc = d.visible ? TavCreateSurfaceDC(cv.bmp, d.dcOrg.x, d.dcOrg.y, kVisible, 3) : cv.dc;
            ASSERT_NE(dc, nullptr);
            SetViewportOrgEx(dc, d.viewport.x, d.viewport.y, nullptr);
            std::vector<Step> done;
            std::vector<size_t> saves;
            for (const Step& step : steps) {
                int kind = ERROR;
                if (step.op == 'V') {
                    SaveDC(dc);
                    saves.push_back(done.size());
                } else if (step.op == 'R') {
                    ASSERT_TRUE(RestoreDC(dc, -1));
                    done.resize(saves.back());
                    saves.pop_back();
                } else if (step.op == 'I') {
                    kind = IntersectClipRect(dc, step.r.left, step.r.top, step.r.right, step.r.bottom);
                } else if (step.op == 'X') {
                    kind = ExcludeClipRect(dc, step.r.left, step.r.top, step.r.right, step.r.bottom);
                } else {
                    HRGN rgn = CreateRectRgnIndirect(&step.r);
                    HRGN too = CreateRectRgnIndirect(&kSelectedToo);
                    CombineRgn(rgn, rgn, too, RGN_OR);
                    kind = SelectClipRgn(dc, rgn);
                    DeleteObject(too);
                    DeleteObject(rgn);
                }
                if (step.op != 'V' && step.op != 'R') done.push_back(step);
                if (!between && &step != &steps.back()) continue;
                cv.Fill(W);
                HBRUSH red = CreateSolidBrush(R);
                RECT all{-50, -50, 80, 80};
                FillRect(dc, &all, red);
                DeleteObject(red);
                // The pixels the model lets through, and their shape.
                RECT box{cv.w, cv.h, 0, 0};
                int count = 0;
                for (int y = 0; y < cv.h; ++y)
                    for (int x = 0; x < cv.w; ++x) {
                        bool open = true;
                        if (d.visible) {
                            open = false;
                            for (const RECT& v : kVisible) open = open || In(v, x, y);
                        }
                        const int dx = x - d.dcOrg.x, dy = y - d.dcOrg.y;
                        const int lx = dx - d.viewport.x, ly = dy - d.viewport.y;
                        for (const Step& s : done) {
                            if (s.op == 'I') open = open && In(s.r, lx, ly);
                            else if (s.op == 'X') open = open && !In(s.r, lx, ly);
                            else open = open && (In(s.r, dx, dy) || In(kSelectedToo, dx, dy));
                        }
                        if (open) {
                            ++count;
                            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                       std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
                        }
                        ASSERT_EQ(cv.At(x, y) == R, open) << d.name << ", run " << run << ", step " << done.size()
                                                           << " at " << x << "," << y;
                    }
                const int expected = count == 0 ? NULLREGION
                                     : count == (box.right - box.left) * (box.bottom - box.top) ? SIMPLEREGION
                                                                                                : COMPLEXREGION;
                if (step.op != 'V' && step.op != 'R') {
                    EXPECT_EQ(kind, expected) << d.name << ", run " << run << ", step " << done.size();
                }
            }
            if (dc != cv.dc) DeleteDC(dc);
        }
    }
}

namespace {

// Bitmaps of other sizes selected in turn into one memory DC, with a clip
// region on and off between them: each drawing reaches exactly the bitmap
// selected now, cut to the clip region in force.
TEST(Clipping, BitmapsSelectedInTurnClipToTheBitmapSelectedNow) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP small = CreateBitmap(4, 3, 1, 32, nullptr);
    HBITMAP large = CreateBitmap(10, 8, 1, 32, nullptr);
    HRGN region = CreateRectRgn(1, 1, 3, 2);
    ASSERT_TRUE(dc && small && large && region);
    HGDIOBJ own = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        RECT reach;
    };
    const Step steps[] = {
        {"the small bitmap", [&] { own = SelectObject(dc, small); }, {0, 0, 4, 3}},
        {"the large one", [&] { SelectObject(dc, large); }, {0, 0, 10, 8}},
        {"the small one again", [&] { SelectObject(dc, small); }, {0, 0, 4, 3}},
        {"a clip region", [&] { SelectClipRgn(dc, region); }, {1, 1, 3, 2}},
        {"the large one under the clip", [&] { SelectObject(dc, large); }, {1, 1, 3, 2}},
        {"the clip taken off", [&] { SelectClipRgn(dc, nullptr); }, {0, 0, 10, 8}},
        {"the DC's own bitmap", [&] { SelectObject(dc, own); }, {0, 0, 1, 1}},
        {"the large one after it", [&] { SelectObject(dc, large); }, {0, 0, 10, 8}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        RECT box{};
        EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
        EXPECT_TRUE(EqualRect(&box, &st.reach));
        for (int y = -1; y <= 10; ++y)
            for (int x = -1; x <= 11; ++x)
                EXPECT_EQ(SetPixel(dc, x, y, RGB(1, 2, 3)) != CLR_INVALID, In(st.reach, x, y)) << x << "," << y;
    }
    SelectObject(dc, own);
    DeleteObject(region);
    DeleteObject(small);
    DeleteObject(large);
    DeleteDC(dc);
}

}  // namespace
