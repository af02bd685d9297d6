// What a drag keeps from one paint or move to the next instead of working it
// out again: each kept thing is checked against the work it replaces, and
// against a change that must make it be worked out anew.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "SmartDockingTestSite.h"
#include "res/ruza_smart_docking.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The central group's pixels in its own client coordinates.
std::vector<COLORREF> GroupPixels(const CSize& size, const std::function<void(CDC&)>& draw) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(size, NULL));
    CBitmap* old = dc.SelectObject(&bitmap);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
    dc.SelectObject(old);
    return pixels;
}

}  // namespace

// The diamond under the group's markers is framed one pixel wide, as
// FrameRgn frames it, for every diamond the group is made with: made again
// with another margin, the frame follows the new diamond.
TEST(DockDragCost, TheGroupsDiamondFrameFollowsEachDiamondItIsMadeWith) {
    CRuzaSmartDockingParams& params = SmartDockingParams;
    const int oldMargin = params.m_nCentralGroupOffset;
    const CSize oldSize = params.m_sizeTotal;
    std::vector<UINT> oldIds(std::begin(params.m_uiMarkerBmpResID), std::end(params.m_uiMarkerBmpResID));
    const dockingtest::SmartSettingsKept kept;
    CRuzaSmartDockingParams::m_bLayeredAllowed = TRUE;
    // Marker bitmaps of our own keep the margin the group is made with.
    const UINT ids[] = {IDB_RUZA_SD_LEFT, IDB_RUZA_SD_RIGHT, IDB_RUZA_SD_TOP, IDB_RUZA_SD_BOTTOM, IDB_RUZA_SD_CENTRE};
    std::copy(std::begin(ids), std::end(ids), params.m_uiMarkerBmpResID);
    auto* frame = dockingtest::MakeMarkersFrame(L"group");  // deletes itself with its window
    ASSERT_NE(frame, nullptr);
    CRuzaSDCentralGroup group;
    for (int margin : {9, 2, 5}) {
        params.m_nCentralGroupOffset = margin;
        group.Destroy();
        ASSERT_TRUE(group.Create(frame)) << margin;
        CRect client;
        group.GetWnd().GetClientRect(client);
        CRuzaCentralGroupWnd& wnd = group.GetWnd();
        const std::vector<COLORREF> drawn = GroupPixels(client.Size(), [&](CDC& dc) {
            group.Draw(&dc, &wnd.GetBaseBrush(), &wnd.GetBorderBrush(), client);
        });
        CRgn& diamond = const_cast<CRgn&>(group.GetDiamond());
        const std::vector<COLORREF> framed = GroupPixels(client.Size(), [&](CDC& dc) {
            dc.FillSolidRect(client, params.m_clrTransparent);
            dc.FillRgn(&diamond, &wnd.GetBaseBrush());
            dc.FrameRgn(&diamond, &wnd.GetBorderBrush(), 1, 1);
        });
        // Compared away from the markers, which draw over the diamond.
        std::vector<CRect> markers;
        for (int index = 4; index <= 8; ++index) {
            CRect box;
            group.GetMarker(index)->GetShape().GetRgnBox(box);
            box.InflateRect(1, 1);
            markers.push_back(box);
        }
        COLORREF border = 0;
        {
            LOGBRUSH brush = {};
            wnd.GetBorderBrush().GetLogBrush(&brush);
            border = brush.lbColor & 0xFFFFFF;
        }
        int framePixels = 0, wrong = 0;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                if (std::any_of(markers.begin(), markers.end(), [&](const CRect& box) { return box.PtInRect(CPoint(x, y)); }))
                    continue;
                const size_t at = (size_t)y * client.Width() + x;
                framePixels += framed[at] == border;
                wrong += drawn[at] != framed[at];
            }
        EXPECT_GT(framePixels, 20) << margin;
        EXPECT_EQ(wrong, 0) << margin;
    }
    group.Destroy();
    frame->DestroyWindow();
    dockingtest::Pump();
    std::copy(oldIds.begin(), oldIds.end(), params.m_uiMarkerBmpResID);
    params.m_nCentralGroupOffset = oldMargin;
    params.m_sizeTotal = oldSize;
}

// Where the markers' windows lie is kept between two moves of the cursor,
// so that a cursor far from all of them tests none: a marker window placed
// under the cursor afterwards by anyone is hit there, and the group placed
// again on its host goes back there from wherever it was put meanwhile.
TEST(DockDragCost, AMarkerWindowPlacedUnderTheCursorIsHitThere) {
    const dockingtest::SmartSettingsKept kept;
    CRuzaSmartDockingParams::m_bLayeredAllowed = TRUE;
    CRuzaDockManager::SetDockingMode(128, 0);
    const int indexes[] = {CRuzaSmartDockingMarker::sdLeft, CRuzaSmartDockingMarker::sdBottom,
                           CRuzaSmartDockingMarker::sdCMiddle};
    for (const int index : indexes) {
        auto* frame = dockingtest::MakeMarkersFrame();  // deletes itself with its window
        ASSERT_NE(frame, nullptr);
        CRuzaSmartDockingManager manager;
        dockingtest::CreateOver(manager, frame);
        manager.Start(frame);
        manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
        const CRect host(300, 200, 500, 400);
        manager.PlaceCentralGroup(host, 1, CBRS_ALIGN_ANY);
        CRect group;
        manager.GetCentralGroup()->GetGroupRect(group);
        const CPoint far(560, 420), elsewhere(230, 380);
        manager.TrackCursor(far);
        ASSERT_EQ(manager.GetHighlightedMarker(), -1) << index;

        CRuzaSmartDockingMarker* marker = manager.GetMarker(index);
        const BOOL inGroup = index >= CRuzaSmartDockingMarker::sdCLeft;
        CWnd& window = inGroup ? static_cast<CWnd&>(manager.GetCentralGroup()->GetWnd())
                               : static_cast<CWnd&>(marker->GetMarkerWnd());
        // The marker's centre in its window: the middle of its shape.
        CRect shape;
        marker->GetShape().GetRgnBox(shape);
        window.SetWindowPos(NULL, far.x - shape.CenterPoint().x, far.y - shape.CenterPoint().y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        manager.TrackCursor(far);
        EXPECT_EQ(manager.GetHighlightedMarker(), index) << index;
        EXPECT_TRUE(marker->IsHighlighted()) << index;
        // Away from every marker the highlight goes off.
        manager.TrackCursor(elsewhere);
        EXPECT_EQ(manager.GetHighlightedMarker(), -1) << index;
        EXPECT_FALSE(marker->IsHighlighted()) << index;
        if (inGroup) {
            manager.PlaceCentralGroup(host, -1, CBRS_ALIGN_ANY);
            CRect back;
            manager.GetCentralGroup()->GetGroupRect(back);
            EXPECT_EQ(back, group);
            manager.TrackCursor(far);
            EXPECT_EQ(manager.GetHighlightedMarker(), -1);
        }
        manager.Destroy();
        frame->DestroyWindow();
        dockingtest::Pump();
    }
}
