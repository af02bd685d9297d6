// The smart-docking markers, the central group and the preview on their
// own: shapes and hit tests with and without layered windows, highlight
// order where markers overlap, the group's placing and centre, the
// preview's two shapes, and the style-1 pictures a marker falls back to
// when its style's bitmaps are not in the resources.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "SmartDockingTestSite.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSDPlaceMarkerWnd.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A frame at (100, 100), 600 x 400, and a created, started manager whose
// dock area is the frame's client area. Puts back the process-wide
// settings it changes.
class SDMarkersSite {
public:
    // The old settings are read before any is changed, and the layered flag and style are set
    // before CreateOver, so the markers are made under them. If the frame's window can't be
    // created, created stays FALSE and no manager is started, which is why each test asserts it
    // first.
    explicit SDMarkersSite(BOOL layered = TRUE, int style = 0) : frame(new CRuzaFrameWnd) {
        m_oldLayered = CRuzaSmartDockingParams::m_bLayeredAllowed;
        m_oldMode = CRuzaDockManager::GetDockingMode();
        m_oldSize = SmartDockingParams.m_sizeTotal;
        m_oldMargin = SmartDockingParams.m_nCentralGroupOffset;
        CRuzaSmartDockingParams::m_bLayeredAllowed = layered;
        CRuzaDockManager::SetDockingMode(128, style);
        created = frame->Create(NULL, L"markers", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500));
        if (!created) return;
        dockingtest::CreateOver(manager, frame);
        manager.Start(frame);
    }
    // The manager goes before the frame it was created over, and the pump lets pending messages
    // run before the settings are put back. The frame is not deleted here; destroying its window
    // is all this does to it.
    ~SDMarkersSite() {
        manager.Destroy();
        if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        dockingtest::Pump();
        CRuzaSmartDockingParams::m_bLayeredAllowed = m_oldLayered;
        // Style 0 is put back in a call of its own, because the next call names only the old mode
        // and passes no style.
        CRuzaDockManager::SetDockingMode(128, 0);
        CRuzaDockManager::SetDockingMode(m_oldMode);
        SmartDockingParams.m_sizeTotal = m_oldSize;
        SmartDockingParams.m_nCentralGroupOffset = m_oldMargin;
    }
    // The rectangle is in screen coordinates and comes from the marker's own window, so it suits
    // the side markers, 0 to 3. Group markers stand in the group's one window and need
    // GroupMarkerCentre.
    CRect MarkerRect(int index) {
        CRect rect;
        manager.GetMarker(index)->GetMarkerWnd().GetWindowRect(rect);
        return rect;
    }
    // The index must be 4 to 8, since the cast is unchecked. The marker's position counts from the
    // group's top left corner, so the three parts add up to a screen point; a 29 x 29 picture
    // contributes (14, 14).
    CPoint GroupMarkerCentre(int index) {
        auto* marker = static_cast<CRuzaSDCentralGroupMarker*>(manager.GetMarker(index));
        CRect group;
        manager.GetCentralGroup()->GetGroupRect(group);
        const CSize size = marker->GetImages().GetImageSize();
        return group.TopLeft() + marker->GetPosition() + CPoint(size.cx / 2, size.cy / 2);
    }

    CRuzaFrameWnd* frame;
    CRuzaSmartDockingManager manager;
    // Set by the frame's Create alone; the manager's own creation is not reflected in it.
    BOOL created = FALSE;

private:
    BOOL m_oldLayered;
    int m_oldMode;
    CSize m_oldSize;
    int m_oldMargin;
};

TEST(SmartDockingMarkers, ASideMarkerAnswersHitsOnlyInsideItsPicturesShape) {
    for (const BOOL layered : {TRUE, FALSE}) {
        // A new site for each pass, because the layered flag has to be set before the markers are
        // created.
        SDMarkersSite site(layered);
        ASSERT_TRUE(site.created);
        CRuzaSmartDockingMarker* marker = site.manager.GetMarker(CRuzaSmartDockingMarker::sdLeft);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->IsLayered(), layered);
        const CRect rect = site.MarkerRect(CRuzaSmartDockingMarker::sdLeft);
        ASSERT_EQ(rect.Size(), CSize(29, 29));
        EXPECT_TRUE(marker->HitTest(rect.CenterPoint())) << layered;
        // The picture's corners are cut out in the transparent colour.
        EXPECT_FALSE(marker->HitTest(rect.TopLeft())) << layered;
        // The right and bottom of a rectangle lie one past its last pixel, so the corner pixel is
        // at right - 1, bottom - 1.
        EXPECT_FALSE(marker->HitTest(CPoint(rect.right - 1, rect.bottom - 1))) << layered;
        // One pixel left of the window at half its height: the row crosses the shape, so only the
        // column makes this a miss.
        EXPECT_FALSE(marker->HitTest(CPoint(rect.left - 1, rect.top + 14))) << layered;
        // A hidden marker is hit nowhere.
        marker->Show(FALSE);
        EXPECT_FALSE(marker->HitTest(rect.CenterPoint())) << layered;
    }
}

// Every point in and around a marker, after the marker and the group have
// moved, is on it exactly where its shape (in its window's client
// coordinates) holds the point.
TEST(SmartDockingMarkers, AMarkerIsHitWhereItsShapeLiesOnTheScreenAfterEveryMove) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    site.manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    // The two hosts have different centres, (400, 300) and (205, 240), so the second pass really
    // moves the group. A host with the same centre would leave it where it was.
    const CRect hosts[] = {CRect(300, 200, 500, 400), CRect(150, 150, 260, 330)};
    // Dock areas are given in the frame's client coordinates, while the hosts above are on the
    // screen.
    const CRect areas[] = {CRect(0, 0, 600, 400), CRect(40, 30, 520, 330)};
    for (int move = 0; move < 2; ++move) {
        site.manager.SetDockArea(areas[move]);
        site.manager.PlaceCentralGroup(hosts[move], 1, CBRS_ALIGN_ANY);
        for (int index : {CRuzaSmartDockingMarker::sdLeft, CRuzaSmartDockingMarker::sdBottom,
                          CRuzaSmartDockingMarker::sdCTop, CRuzaSmartDockingMarker::sdCMiddle}) {
            CRuzaSmartDockingMarker* marker = site.manager.GetMarker(index);
            // The markers from sdCLeft on share the group's window, so their shapes are in that
            // window's client coordinates. A side marker's shape is in those of its own window.
            const BOOL inGroup = index >= CRuzaSmartDockingMarker::sdCLeft;
            CWnd& window = inGroup ? static_cast<CWnd&>(site.manager.GetCentralGroup()->GetWnd())
                                   : static_cast<CWnd&>(marker->GetMarkerWnd());
            CRect screen;
            window.GetWindowRect(screen);
            const CRect shape = [&] {
                CRect box;
                marker->GetShape().GetRgnBox(box);
                window.ClientToScreen(box);
                return box;
            }();
            ASSERT_FALSE(shape.IsRectEmpty()) << index;
            CRect scan = shape;
            // Three pixels more on each side, so that points just outside the shape are tried as
            // well as those in it.
            scan.InflateRect(3, 3);
            int hits = 0;
            for (int y = scan.top; y < scan.bottom; ++y) {
                for (int x = scan.left; x < scan.right; ++x) {
                    CPoint client(x, y);
                    window.ScreenToClient(&client);
                    // A point counts only if it is in the window's rectangle and in the shape; the
                    // shape is asked in client coordinates, the marker in screen coordinates.
                    const BOOL expected =
                        screen.PtInRect(CPoint(x, y)) && const_cast<CRgn&>(marker->GetShape()).PtInRegion(client);
                    // An assertion, so the first wrong point ends the test instead of reporting
                    // one failure for each point of the scan.
                    ASSERT_EQ(expected, marker->HitTest(CPoint(x, y))) << move << " " << index << " " << x << "," << y;
                    hits += expected;
                }
            }
            // Without this, a marker that is hit nowhere would pass if its shape and window never
            // overlapped.
            EXPECT_GT(hits, 0) << move << " " << index;
        }
    }
}

// Does nothing when called; the test needs only that a listener is set.
void SDMarkersListener(HWND, UINT, const RECT*, void*) {}

TEST(SmartDockingMarkers, OnAnAttachedDisplayTheMarkersAreCutByTheirRegions) {
    // Set before the site is built, since the markers take their window kind at creation. The
    // inner block destroys the site before the old listener returns.
    const TAVDISPLAYPROC old = TavSetDisplayListener(&SDMarkersListener, nullptr);
    {
        SDMarkersSite site;
        ASSERT_TRUE(site.created);
        CRuzaSmartDockingMarker* marker = site.manager.GetMarker(CRuzaSmartDockingMarker::sdRight);
        // The site asked for layered windows by default, yet with a listener set neither the
        // markers nor the group use them.
        EXPECT_FALSE(marker->IsLayered());
        EXPECT_FALSE(site.manager.GetCentralGroup()->IsLayered());
        EXPECT_EQ(marker->GetMarkerWnd().GetExStyle() & WS_EX_LAYERED, 0u);
        CRgn region;
        // GetWindowRgn copies into a region that already exists, so an empty one is made first.
        // ERROR would mean that the window has no region.
        region.CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(marker->GetMarkerWnd().GetWindowRgn((HRGN)region.GetSafeHandle()), ERROR);
    }
    TavSetDisplayListener(old, nullptr);
}

TEST(SmartDockingMarkers, WhereAGroupMarkerCoversASideMarkerTheGroupMarkerIsHighlighted) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    const CRect left = site.MarkerRect(CRuzaSmartDockingMarker::sdLeft);
    // The group centred on the left marker: its centre covers it.
    site.manager.ShowMarkers(TRUE);
    site.manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    // The marker's own rectangle serves as the host, which puts the group's centre on the
    // marker's. The 1 switches the centre marker on, so the point tracked next lies on both
    // markers 0 and 8.
    site.manager.PlaceCentralGroup(left, 1, CBRS_ALIGN_ANY);
    site.manager.TrackCursor(left.CenterPoint());
    EXPECT_EQ(site.manager.GetHighlightedMarker(), CRuzaSmartDockingMarker::sdCMiddle);
    EXPECT_FALSE(site.manager.GetMarker(CRuzaSmartDockingMarker::sdLeft)->IsHighlighted());
    // With the centre off, marker 8 is never tested: the side marker wins.
    site.manager.PlaceCentralGroup(left, 0, CBRS_ALIGN_ANY);
    // The cursor has not moved; the same point is tracked again so that the highlight is worked
    // out with the centre off.
    site.manager.TrackCursor(left.CenterPoint());
    EXPECT_EQ(site.manager.GetHighlightedMarker(), CRuzaSmartDockingMarker::sdLeft);
    EXPECT_TRUE(site.manager.GetMarker(CRuzaSmartDockingMarker::sdLeft)->IsHighlighted());
    EXPECT_FALSE(site.manager.GetMarker(CRuzaSmartDockingMarker::sdCMiddle)->IsHighlighted());
}

TEST(SmartDockingMarkers, TheGroupsSidesFollowTheAlignmentItIsPlacedWith) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    site.manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    const CRect host(300, 200, 500, 400);
    // Markers 4 to 7 are left, right, top and bottom, so this alignment leaves 4 and 6 to be hit.
    // The 0 keeps the centre marker out of the test.
    site.manager.PlaceCentralGroup(host, 0, CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    const struct {
        int index;
        BOOL visible;
    } cases[] = {{4, TRUE}, {5, FALSE}, {6, TRUE}, {7, FALSE}};
    for (const auto& c : cases) {
        // A marker that is switched off still has its position in the group, so the cursor goes
        // exactly where it would stand and must find nothing.
        const CPoint at = site.GroupMarkerCentre(c.index);
        site.manager.TrackCursor(at);
        EXPECT_EQ(site.manager.GetHighlightedMarker(), c.visible ? c.index : -1) << c.index;
    }
}

TEST(SmartDockingMarkers, PlacingTheGroupOnAHostOfTheSameCentreKeepsTheHighlight) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    site.manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    site.manager.PlaceCentralGroup(CRect(300, 200, 500, 400), 0, CBRS_ALIGN_ANY);
    site.manager.TrackCursor(site.GroupMarkerCentre(6));
    ASSERT_EQ(site.manager.GetHighlightedMarker(), 6);
    CRuzaSDCentralGroup* group = site.manager.GetCentralGroup();
    // Both hosts have their centre at (400, 300), though the second is half as wide and high. The
    // centre decides, not the size, so Reposition answers FALSE.
    EXPECT_FALSE(group->Reposition(CRect(350, 250, 450, 350), -1));
    site.manager.PlaceCentralGroup(CRect(350, 250, 450, 350), -1, CBRS_ALIGN_ANY);
    EXPECT_EQ(site.manager.GetHighlightedMarker(), 6);
    // A different centre moves the group and drops the highlight.
    site.manager.PlaceCentralGroup(CRect(200, 200, 300, 300), -1, CBRS_ALIGN_ANY);
    // This host's centre is (250, 250), so the group moved away from under the highlighted marker.
    EXPECT_EQ(site.manager.GetHighlightedMarker(), -1);
}

TEST(SmartDockingMarkers, SettingTheDockAreaWhileStartedShowsAllFourSideMarkers) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    site.manager.ShowMarkers(FALSE);
    // Hidden windows keep their rectangles, so a marker that isn't visible is still one that
    // exists and has a size.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(site.MarkerRect(i).IsRectEmpty());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(site.manager.GetMarker(i)->GetMarkerWnd().IsWindowVisible()) << i;
    site.manager.SetDockArea(CRect(10, 10, 300, 200));
    // The area just set, moved by the frame's origin at (100, 100): left 10 becomes 110 and right
    // 300 becomes 400. With a gap of 16 the left marker starts at 126 and the right one ends at
    // 384.
    const CRect area(110, 110, 400, 300);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(site.manager.GetMarker(i)->GetMarkerWnd().IsWindowVisible()) << i;
    EXPECT_EQ(site.MarkerRect(0).left, area.left + 16);
    EXPECT_EQ(site.MarkerRect(1).right, area.right - 16);
    EXPECT_EQ(site.MarkerRect(2).top, area.top + 16);
    EXPECT_EQ(site.MarkerRect(3).bottom, area.bottom - 16);
}

TEST(SmartDockingMarkers, AStyle1MarkerShowsItsHighlightOnlyInItsOutline) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    CRuzaSmartDockingMarker* marker = site.manager.GetMarker(CRuzaSmartDockingMarker::sdTop);
    CRuzaMarkerBmpWnd& window = marker->GetMarkerWnd();
    // Draws the marker into a 29 x 29 memory bitmap and reads two pixels: one halfway down the
    // left edge, for the outline, and one well inside the picture.
    auto paint = [&window](COLORREF* outline, COLORREF* inside) {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap bitmap;
        // Attach hands the bitmap to the CBitmap, which deletes it at the end of the lambda. The
        // old bitmap is selected back before that, as GDI does not delete a bitmap still selected
        // into a DC.
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(29, 29), NULL));
        CBitmap* old = dc.SelectObject(&bitmap);
        window.DrawMarker(&dc);
        *outline = dc.GetPixel(0, 14) & 0xFFFFFF;
        *inside = dc.GetPixel(14, 20) & 0xFFFFFF;
        dc.SelectObject(old);
    };
    COLORREF outlineOff = 0, insideOff = 0, outlineOn = 0, insideOn = 0;
    const HBITMAP before = window.GetBitmap();
    paint(&outlineOff, &insideOff);
    marker->SetHighlight(TRUE);
    paint(&outlineOn, &insideOn);
    EXPECT_EQ(outlineOn, RGB(65, 112, 202));
    EXPECT_NE(outlineOff, outlineOn);
    EXPECT_EQ(insideOn, insideOff);
    // The same handle before and after: the highlight is added while drawing, not by changing to
    // another picture.
    EXPECT_EQ(window.GetBitmap(), before);
}

TEST(SmartDockingMarkers, StylesWithoutBitmapsDrawAsStyle1) {
    const struct {
        int style;
    } cases[] = {{1}, {2}, {3}, {4}};
    for (const auto& c : cases) {
        SDMarkersSite site(TRUE, c.style);
        ASSERT_TRUE(site.created);
        // The chosen style stays as it was set; only the style each marker draws with becomes 1.
        EXPECT_EQ(CRuzaSmartDockingParams::GetStyle(), c.style);
        for (int i = 0; i <= 8; ++i) {
            CRuzaSmartDockingMarker* marker = site.manager.GetMarker(i);
            ASSERT_NE(marker, nullptr) << i;
            EXPECT_EQ(marker->GetDrawStyle(), 1) << c.style << " " << i;
            EXPECT_EQ(marker->GetImages().GetImageSize(), CSize(29, 29)) << c.style << " " << i;
        }
        // The group takes style 1's size and margin and its drawn diamond.
        EXPECT_EQ(SmartDockingParams.m_sizeTotal, CSize(88, 88)) << c.style;
        EXPECT_EQ(SmartDockingParams.m_nCentralGroupOffset, 9) << c.style;
        EXPECT_FALSE(site.manager.GetCentralGroup()->IsAlpha()) << c.style;
        CRect group;
        site.manager.GetCentralGroup()->GetGroupRect(group);
        EXPECT_EQ(group.Size(), CSize(88, 88)) << c.style;
    }
}

// The pixels of a bitmap, top row first, as 0x00RRGGBB.
std::vector<DWORD> PixelsOf(HBITMAP bitmap, CSize size) {
    std::vector<DWORD> pixels((size_t)size.cx * size.cy);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = size.cx;
    // A negative height asks for the rows from the top down. At 32 bits a pixel the rows have no
    // padding, so row y starts at y * size.cx.
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = ::GetDC(NULL);
    const int rows = ::GetDIBits(screen, bitmap, 0, (UINT)size.cy, pixels.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, screen);
    // A failed or partial read answers an empty vector, which the caller's check of the size
    // catches.
    if (rows != size.cy) pixels.clear();
    // The top byte is dropped, so pixels that differ only there compare equal.
    for (DWORD& p : pixels) p &= 0x00FFFFFF;
    return pixels;
}

TEST(SmartDockingMarkers, EveryMarkersLighterPictureKeepsTheTransparentColour) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    const COLORREF key = SmartDockingParams.m_clrTransparent;
    // A COLORREF keeps red in its lowest byte, a DIB pixel blue, so the two ends change places.
    // RGB(1, 2, 3) is 0x030201 as a COLORREF and 0x010203 as a pixel.
    const DWORD keyPixel = (DWORD)GetRValue(key) << 16 | (DWORD)GetGValue(key) << 8 | GetBValue(key);
    for (int i = 0; i <= 8; ++i) {
        const CRuzaToolBarImages& images = site.manager.GetMarker(i)->GetImages();
        EXPECT_EQ(key, images.GetTransparentColor()) << i;
        const CSize size = images.GetImageSize();
        const std::vector<DWORD> strip = PixelsOf(images.GetStripBitmap(), size);
        const std::vector<DWORD> lighter = PixelsOf(images.GetDerivedBitmap(CRuzaToolBarImages::derivedLighter), size);
        // These sizes must hold before the loop, which indexes both vectors with one counter.
        ASSERT_EQ(strip.size(), (size_t)size.cx * size.cy) << i;
        ASSERT_EQ(lighter.size(), strip.size()) << i;
        // Both counts must end above zero: a picture without transparent pixels, or a lighter one
        // equal to its original, would otherwise pass unnoticed.
        int keyed = 0, lightened = 0;
        for (size_t k = 0; k < strip.size(); ++k) {
            if (strip[k] == keyPixel) {
                ++keyed;
                EXPECT_EQ(keyPixel, lighter[k]) << i << " at " << k;
            } else if (lighter[k] != strip[k]) {
                ++lightened;
            }
        }
        EXPECT_GT(keyed, 0) << i;
        EXPECT_GT(lightened, 0) << i;
    }
}

TEST(SmartDockingMarkers, AFrameIsTheRegionLessWhatLiesInsideItOnAllFourSides) {
    auto polygon = [](std::initializer_list<POINT> points) {
        return ::CreatePolygonRgn(points.begin(), (int)points.size(), ALTERNATE);
    };
    // A hole has edges too, so the pixels around it belong to the frame as much as the outer ones.
    auto holed = [] {
        HRGN outer = ::CreateRectRgn(0, 0, 20, 12), hole = ::CreateRectRgn(6, 4, 9, 7);
        ::CombineRgn(outer, outer, hole, RGN_DIFF);
        ::DeleteObject(hole);
        return outer;
    };
    // The squares leave column 5 empty between them, so each must get a closed frame of its own.
    auto apart = [] {
        HRGN a = ::CreateRectRgn(0, 0, 5, 5), b = ::CreateRectRgn(6, 2, 9, 9);
        ::CombineRgn(a, a, b, RGN_OR);
        ::DeleteObject(b);
        return a;
    };
    const struct {
        const char* name;
        // Each case owns its region, which the loop below deletes after use.
        HRGN shape;
    } cases[] = {
        {"square diamond", polygon({{9, 44}, {44, 79}, {79, 44}, {44, 9}})},
        {"wide diamond", polygon({{0, 20}, {60, 40}, {120, 20}, {60, 0}})},
        {"tall diamond", polygon({{0, 50}, {15, 100}, {30, 50}, {15, 0}})},
        {"ellipse", ::CreateEllipticRgn(3, 5, 40, 23)},
        {"rectangle", ::CreateRectRgn(2, 3, 12, 9)},
        {"one pixel", ::CreateRectRgn(4, 4, 5, 5)},
        {"a hole", holed()},
        {"two apart", apart()},
        {"nothing", ::CreateRectRgn(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HRGN inner = ::CreateRectRgn(0, 0, 0, 0), moved = ::CreateRectRgn(0, 0, 0, 0);
        HRGN expected = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(inner, c.shape, NULL, RGN_COPY);
        // A pixel stays in inner only if its neighbours on all four sides are in the shape. The
        // rectangle (2, 3, 12, 9) shrinks to (3, 4, 11, 8), so its frame is 60 - 32 = 28 pixels.
        // The single pixel leaves inner empty and is all frame.
        for (const CPoint step : {CPoint(1, 0), CPoint(-1, 0), CPoint(0, 1), CPoint(0, -1)}) {
            ::CombineRgn(moved, c.shape, NULL, RGN_COPY);
            ::OffsetRgn(moved, step.x, step.y);
            ::CombineRgn(inner, inner, moved, RGN_AND);
        }
        ::CombineRgn(expected, c.shape, inner, RGN_DIFF);
        // The answer is a new region that the caller deletes, and the shape passed in stays the
        // caller's. Even the empty shape must give a region rather than null.
        HRGN frame = CRuzaSDCentralGroup::FrameOf(c.shape);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(::EqualRgn(expected, frame));
        for (HRGN r : {inner, moved, expected, frame, c.shape}) ::DeleteObject(r);
    }
}

TEST(SmartDockingMarkers, TheGroupFramesItsDiamondBlueOnlyWhileTheCentreIsHighlighted) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    CRuzaSDCentralGroup* group = site.manager.GetCentralGroup();
    site.manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    site.manager.PlaceCentralGroup(CRect(300, 200, 500, 400), 1, CBRS_ALIGN_ANY);
    CRect box;
    group->GetDiamond().GetRgnBox(box);
    // Draws the whole group anew into a memory bitmap at each call, so the answer reflects the
    // highlight of that moment.
    auto frameColour = [&]() {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap bitmap;
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(88, 88), NULL));
        CBitmap* old = dc.SelectObject(&bitmap);
        group->Draw(&dc, &group->GetWnd().GetBaseBrush(), &group->GetWnd().GetBorderBrush(), CRect(0, 0, 88, 88));
        // Halfway along the diamond's upper left edge, between the left
        // and the top markers: is any pixel near it the highlight colour?
        const CPoint centre = box.CenterPoint();
        // For a diamond whose box runs from 9 to 79 the centre is 44 and this point is (26, 26), a
        // pixel off the edge where x + y is 53. The search three pixels each way takes up such
        // rounding.
        const CPoint edge((box.left + centre.x) / 2, (box.top + centre.y) / 2);
        BOOL blue = FALSE;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                blue = blue || (dc.GetPixel(edge.x + dx, edge.y + dy) & 0xFFFFFF) == RGB(65, 112, 202);
        dc.SelectObject(old);
        return blue;
    };
    EXPECT_FALSE(frameColour());
    site.manager.TrackCursor(site.GroupMarkerCentre(8));
    ASSERT_EQ(site.manager.GetHighlightedMarker(), 8);
    EXPECT_TRUE(frameColour());
    // Another marker of the group is highlighted now, yet the diamond loses its blue frame: only
    // marker 8 gives it.
    site.manager.TrackCursor(site.GroupMarkerCentre(4));
    EXPECT_FALSE(frameColour());
}

TEST(SmartDockingMarkers, ThePreviewShowsARectangleOnceAndSwitchesShapesByHiding) {
    SDMarkersSite site;
    ASSERT_TRUE(site.created);
    CRuzaSDPlaceMarkerWnd& preview = site.manager.GetPreview();
    const CRect rect(150, 150, 350, 300);
    // A marker has to be highlighted first, because ShowDockPreview shows nothing otherwise.
    site.manager.TrackCursor(site.MarkerRect(0).CenterPoint());
    ASSERT_NE(site.manager.GetHighlightedMarker(), -1);
    site.manager.ShowDockPreview(rect);
    ASSERT_TRUE(preview.IsShown());
    CRect window;
    preview.GetWindowRect(window);
    EXPECT_EQ(window, rect);
    // The same rectangle again does nothing: a window hidden behind its
    // back stays hidden.
    preview.ShowWindow(SW_HIDE);
    site.manager.ShowDockPreview(rect);
    EXPECT_FALSE(preview.IsWindowVisible());
    // The tabbed shape always shows the window again.
    site.manager.ShowTabPreview(rect, 10, 40, 16);
    EXPECT_TRUE(preview.IsWindowVisible());
    EXPECT_TRUE(preview.IsTabbed());
    // The rectangle is one it has shown before, but the shape changes from tabbed to plain, so
    // this call must not be passed over as a repeat.
    site.manager.ShowDockPreview(rect);
    EXPECT_FALSE(preview.IsTabbed());
    EXPECT_TRUE(preview.IsWindowVisible());
    // Without a highlighted marker there is no preview to show.
    site.manager.HideDockPreview();
    // The point (5, 5) lies outside the frame, which starts at (100, 100), so no marker is under
    // it.
    site.manager.TrackCursor(CPoint(5, 5));
    site.manager.ShowDockPreview(rect);
    EXPECT_FALSE(preview.IsShown());
}

TEST(SmartDockingMarkers, TheTabbedPreviewCutsItsTabAtTheOffsetInBothTabPositions) {
    const struct {
        BOOL onTop;
    } cases[] = {{FALSE}, {TRUE}};
    const BOOL oldOnTop = CRuzaTabbedControlBar::TabbedBarTabsOnTop;
    for (const auto& c : cases) {
        // Set before the site is built, so the whole pass runs with one tab position; the old
        // value is put back after the loop.
        CRuzaTabbedControlBar::TabbedBarTabsOnTop = c.onTop;
        SDMarkersSite site;
        ASSERT_TRUE(site.created);
        CRuzaSDPlaceMarkerWnd& preview = site.manager.GetPreview();
        const CRect body(150, 150, 350, 300);
        // The tab starts 10 from the body's left edge and is 16 high. No marker is highlighted
        // here, which the tabbed preview, unlike the plain one, does not ask for.
        site.manager.ShowTabPreview(body, 10, 40, 16);
        CRect window;
        preview.GetWindowRect(window);
        EXPECT_EQ(window.Width(), body.Width()) << c.onTop;
        EXPECT_EQ(window.Height(), body.Height() + 16) << c.onTop;
        // With tabs on top the window grows upwards, from 150 to 134, so that the body stays where
        // it was asked for. With tabs below only the bottom moves.
        EXPECT_EQ(window.top, c.onTop ? body.top - 16 : body.top) << c.onTop;
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(preview.GetWindowRgn((HRGN)region.GetSafeHandle()), ERROR);
        // Region points count from the window's corner. The middle of the tab strip is at 8 when
        // it is on top, and at 150 + 8 = 158 when it follows the body.
        const int tabY = c.onTop ? 8 : body.Height() + 8;
        EXPECT_TRUE(region.PtInRegion(CPoint(30, tabY))) << c.onTop;   // in the tab
        EXPECT_FALSE(region.PtInRegion(CPoint(5, tabY))) << c.onTop;   // before it
        EXPECT_FALSE(region.PtInRegion(CPoint(60, tabY))) << c.onTop;  // after it
        EXPECT_TRUE(region.PtInRegion(CPoint(100, c.onTop ? 16 + 50 : 50))) << c.onTop;
    }
    CRuzaTabbedControlBar::TabbedBarTabsOnTop = oldOnTop;
}

TEST(SmartDockingMarkers, NothingHappensBeforeCreateOrStart) {
    CRuzaSmartDockingManager idle;
    // The manager was never created, so this call and those after it must return without windows
    // to work on, and Destroy must accept that there is nothing to destroy.
    idle.Start(NULL);
    idle.TrackCursor(CPoint(10, 10));
    idle.ShowMarkers(TRUE);
    idle.ShowDockPreview(CRect(0, 0, 10, 10));
    idle.PlaceCentralGroup(CRect(0, 0, 10, 10), 1, CBRS_ALIGN_ANY);
    idle.CancelSmartDocking();
    EXPECT_FALSE(idle.IsStarted());
    EXPECT_FALSE(idle.IsCreated());
    EXPECT_EQ(idle.GetHighlightedMarker(), -1);
    idle.Destroy();
}

}  // namespace
