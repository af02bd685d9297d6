// The clock icons: composed from the hour-face and minute-hand strips of
// the resources, one per five minutes, white transparent.
#include "PlannerTestSupport.h"

#include "afx/app.h"
#include "gdi/afxgdi.h"
#include "res/ruza_planner.h"
#include "ui/planner/RuzaPlannerClockIcons.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Differs from white, the transparent colour, so a pixel left alone can be told from one painted
// white.
constexpr COLORREF kPlannerClockGround = RGB(1, 2, 3);

// A canvas on a memory DC filled with the sentinel colour.
struct PlannerClockCanvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = NULL;
    int cx, cy;
    PlannerClockCanvas(int w, int h) : cx(w), cy(h) {
        dc.CreateCompatibleDC(NULL);
        // A new memory DC holds a monochrome bitmap, and a bitmap compatible with it would lose
        // the colours. The screen DC gives a colour one.
        CClientDC screen(NULL);
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, kPlannerClockGround);
    }
    // Members are destroyed in reverse order, bitmap before dc, and GDI does not delete a bitmap
    // that is still selected into a DC.
    ~PlannerClockCanvas() { dc.SelectObject(pOld); }
    bool Untouched() {
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (dc.GetPixel(x, y) != kPlannerClockGround) return false;
        return true;
    }
};

// One strip of the resources, read pixel by pixel.
struct PlannerClockStrip {
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = NULL;
    BITMAP bm = {};
    explicit PlannerClockStrip(UINT id) {
        bitmap.Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)));
        bitmap.GetBitmap(&bm);
        dc.CreateCompatibleDC(NULL);
        pOld = dc.SelectObject(&bitmap);
    }
    ~PlannerClockStrip() { dc.SelectObject(pOld); }
    // The images lie side by side, so image 27 begins at column 27 * cx.
    COLORREF At(int image, int cx, int x, int y) { return dc.GetPixel(image * cx + x, y); }
};

// Puts the resource handle back even when a failed ASSERT leaves the test early.
struct PlannerClockResourceScope {
    HINSTANCE saved = AfxGetResourceHandle();
    ~PlannerClockResourceScope() { AfxSetResourceHandle(saved); }
};
}  // namespace

TEST(PlannerClockIcons, EachIconIsItsHourFaceUnderItsMinuteHand) {
    PlannerClockStrip faces(IDB_RUZA_PLANNER_CLOCK_FACES), hands(IDB_RUZA_PLANNER_CLOCK_HANDS);
    ASSERT_GT(faces.bm.bmWidth, 0);
    const int cx = faces.bm.bmWidth / CRuzaPlannerClockIcons::kFaceCount, cy = faces.bm.bmHeight;
    ASSERT_EQ(hands.bm.bmWidth, cx * CRuzaPlannerClockIcons::kHandCount);

    CRuzaPlannerClockIcons icons;
    EXPECT_EQ(CSize(cx, cy), icons.GetIconSize());
    // The face is hour * 2, plus 1 from minute 25 on: 0:24 gives 0, 0:25 gives 1, 6:30 gives 13.
    // The hand is minute / 5, plus 12 from noon on: 11:59 gives 11, 23:59 gives 23.
    struct Case {
        int hour, minute, face, hand;
    };
    // 13:27: icon 161, face 27 (minute 25 or later), hand 12 + 5 = 17.
    const Case cases[] = {{13, 27, 27, 17}, {0, 0, 0, 0}, {0, 24, 0, 4}, {0, 25, 1, 5},
                          {11, 59, 23, 11}, {12, 0, 24, 12}, {23, 59, 47, 23}, {6, 30, 13, 6}};
    for (const Case& c : cases) {
        // The index runs from 0 at 0:00 to 23 * 12 + 11 = 287 at 23:59.
        EXPECT_EQ(c.hour * 12 + c.minute / 5, CRuzaPlannerClockIcons::GetIconIndex(c.hour, c.minute));
        // Four pixels larger than the icon, which is drawn at 2,2, so a margin of two remains on
        // each side.
        PlannerClockCanvas canvas(cx + 4, cy + 4);
        icons.DrawIcon(&canvas.dc, CPoint(2, 2), c.hour, c.minute);
        int transparent = 0, drawn = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                const COLORREF face = faces.At(c.face, cx, x, y), hand = hands.At(c.hand, cx, x, y);
                // Before noon the strips combine with AND, where white leaves the other strip's
                // pixel unchanged; from noon on with OR, where black does.
                const COLORREF composed = c.hour < 12 ? (face & hand) : (face | hand);
                const COLORREF got = canvas.dc.GetPixel(x + 2, y + 2);
                if (composed == RGB(255, 255, 255)) {
                    ++transparent;
                    ASSERT_EQ(kPlannerClockGround, got) << c.hour << ":" << c.minute << " at " << x << "," << y;
                } else {
                    ++drawn;
                    ASSERT_EQ(composed, got) << c.hour << ":" << c.minute << " at " << x << "," << y;
                }
            }
        // Both counts must be above 0, or one branch of the loop would have passed without
        // checking a pixel.
        EXPECT_GT(transparent, 0);
        EXPECT_GT(drawn, 0);
        // Nothing outside the icon.
        for (int x = 0; x < cx + 4; ++x) EXPECT_EQ(kPlannerClockGround, canvas.dc.GetPixel(x, 0));
    }
    // The date form draws the same icon.
    PlannerClockCanvas byHour(cx, cy), byDate(cx, cy);
    icons.DrawIcon(&byHour.dc, CPoint(0, 0), 13, 27);
    // The 40 seconds must make no difference.
    icons.DrawIcon(&byDate.dc, CPoint(0, 0), PlannerDate(2024, 5, 7, 13, 27, 40));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) ASSERT_EQ(byHour.dc.GetPixel(x, y), byDate.dc.GetPixel(x, y));
}

TEST(PlannerClockIcons, TimesOutsideTheDayAndNoDeviceContextDrawNothing) {
    CRuzaPlannerClockIcons icons;
    const CSize size = icons.GetIconSize();
    ASSERT_GT(size.cx, 0);
    // As plain indexes these give 288, one past the last icon, then -1 twice (0 * 12 - 1 and -12 +
    // 11), then 1200.
    const std::pair<int, int> outside[] = {{24, 0}, {0, -5}, {-1, 59}, {100, 0}};
    for (const auto& t : outside) {
        PlannerClockCanvas canvas(size.cx, size.cy);
        icons.DrawIcon(&canvas.dc, CPoint(0, 0), t.first, t.second);
        EXPECT_TRUE(canvas.Untouched()) << t.first << ":" << t.second;
    }
    PlannerClockCanvas canvas(size.cx, size.cy);
    icons.DrawIcon(&canvas.dc, CPoint(0, 0), 23, 59);
    EXPECT_FALSE(canvas.Untouched()) << "the last icon of the day";
    // There is no canvas to inspect here; the calls only have to return.
    icons.DrawIcon(NULL, CPoint(0, 0), 10, 0);
    icons.DrawIcon(NULL, CPoint(0, 0), PlannerDate(2024, 5, 7, 10));
}

TEST(PlannerClockIcons, WithoutTheBitmapsNothingIsDrawnAndTheSizeIsZero) {
    PlannerClockResourceScope scope;
    CRuzaPlannerClockIcons icons;
    // No module has this handle, so loading the strips fails. It is set after icons is
    // constructed, which shows that Initialize does the loading.
    AfxSetResourceHandle((HINSTANCE)(UINT_PTR)0x6464);
    EXPECT_FALSE(icons.Initialize());
    EXPECT_EQ(CSize(0, 0), icons.GetIconSize());
    PlannerClockCanvas canvas(40, 40);
    icons.DrawIcon(&canvas.dc, CPoint(0, 0), 10, 0);
    icons.DrawIcon(&canvas.dc, CPoint(0, 0), PlannerDate(2024, 5, 7, 10));
    EXPECT_TRUE(canvas.Untouched());
    // Kept: a failed composition is tried again on the next call.
    AfxSetResourceHandle(scope.saved);
    EXPECT_TRUE(icons.Initialize());
    EXPECT_NE(CSize(0, 0), icons.GetIconSize());
}
