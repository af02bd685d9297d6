// A per-pixel alpha marker renders its layered picture when its highlight
// changes, not again on every move the highlight stays as it was.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "SmartDockingTestSite.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <gtest/gtest.h>

namespace {

TEST(SmartDockingMarkerRender, TheLayeredPictureIsRenderedOnAHighlightChangeOnly) {
    const dockingtest::SmartSettingsKept kept;
    CRuzaSmartDockingParams::m_bLayeredAllowed = TRUE;
    SmartDockingParams.m_bIsAlphaMarkers = TRUE;
    CRuzaDockManager::SetDockingMode(128, 0);
    auto* frame = dockingtest::MakeMarkersFrame();  // deletes itself with its window
    ASSERT_NE(frame, nullptr);
    {
        CRuzaSmartDockingManager manager;
        dockingtest::CreateOver(manager, frame);
        manager.Start(frame);
        CWnd& window = manager.GetMarker(0)->GetMarkerWnd();
        ASSERT_TRUE(window.IsWindowVisible());
        ASSERT_NE(window.GetExStyle() & WS_EX_LAYERED, 0u);
        CRect rect;
        window.GetWindowRect(rect);
        const CPoint middle(rect.Width() / 2, rect.Height() / 2);
        const COLORREF mark = RGB(1, 2, 3);
        // A pixel of the rendered picture marked; it stays as long as
        // nothing renders the picture again.
        auto markPicture = [&] {
            CClientDC dc(&window);
            dc.SetPixel(middle, mark);
        };
        auto marked = [&] {
            CClientDC dc(&window);
            return (dc.GetPixel(middle) & 0xFFFFFF) == mark;
        };
        markPicture();
        ASSERT_TRUE(marked());
        const struct {
            CPoint cursor;
            int highlighted;
            bool rendered;
        } moves[] = {
            {CPoint(400, 300), -1, false},              // away: still not highlighted
            {rect.CenterPoint(), 0, true},              // onto the marker
            {rect.CenterPoint() + CPoint(1, 0), 0, false},  // still on it
            {CPoint(400, 300), -1, true},               // off it again
        };
        for (const auto& move : moves) {
            markPicture();
            manager.TrackCursor(move.cursor);
            EXPECT_EQ(manager.GetHighlightedMarker(), move.highlighted) << move.cursor.x;
            EXPECT_EQ(!marked(), move.rendered) << move.cursor.x;
        }
    }
    frame->DestroyWindow();
    dockingtest::Pump();
}

}  // namespace
