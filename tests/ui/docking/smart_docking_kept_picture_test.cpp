// The markers' windows keep the picture they painted while they are hidden
// between two drags: shown again they show what a paint would draw now,
// whether that is the kept picture or one changed while they were hidden.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "SmartDockingTestSite.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/display.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Pixels = std::vector<COLORREF>;

// The window's pixels where it shows (its region's), the picture's
// elsewhere.
Pixels WindowPixels(CWnd& window, const Pixels& picture) {
    int shown = 0;
    CRect client;
    window.GetClientRect(client);
    CClientDC dc(&window);
    Pixels pixels;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF pixel = dc.GetPixel(x, y);
            shown += pixel != CLR_INVALID;
            pixels.push_back(pixel == CLR_INVALID ? picture[pixels.size()] : pixel & 0xFFFFFF);
        }
    EXPECT_GT(shown, (int)pixels.size() / 4);
    return pixels;
}

// What `draw` puts in a bitmap of the window's client size.
Pixels DrawnPixels(CWnd& window, const std::function<void(CDC&, const CRect&)>& draw) {
    CRect client;
    window.GetClientRect(client);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(client.Size(), NULL));
    CBitmap* old = dc.SelectObject(&bitmap);
    draw(dc, client);
    Pixels pixels;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(x, y) & 0xFFFFFF);
    dc.SelectObject(old);
    return pixels;
}

Pixels MarkerPicture(CRuzaMarkerBmpWnd& window) {
    return DrawnPixels(window, [&](CDC& dc, const CRect&) { window.DrawMarker(&dc); });
}

Pixels GroupPicture(CRuzaSDCentralGroup& group) {
    CRuzaCentralGroupWnd& window = group.GetWnd();
    return DrawnPixels(window, [&](CDC& dc, const CRect& client) {
        if (CRuzaSmartDockingParams::IsLayeredSupported()) dc.FillSolidRect(client, SmartDockingParams.m_clrTransparent);
        group.Draw(&dc, &window.GetBaseBrush(), &window.GetBorderBrush(), client);
    });
}

// Fills the bitmap with one colour where it stands, handle and all.
void PaintOver(HBITMAP bitmap, COLORREF colour) {
    BITMAP info = {};
    ASSERT_NE(::GetObject(bitmap, sizeof(info), &info), 0);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    dc.FillSolidRect(0, 0, info.bmWidth, info.bmHeight, colour);
    ::SelectObject(dc.GetSafeHdc(), old);
}

// The screen shows the window's picture, but where the key or the region
// lets the desktop through.
void ExpectScreenShows(CWnd& window, const Pixels& picture) {
    CClientDC own(&window);
    CRect rect;
    window.GetWindowRect(rect);
    ::TavComposeScreen(rect);
    const dockingtest::ScreenShot screen = dockingtest::PeekScreen(rect);
    int differ = 0, opaque = 0;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) {
            const COLORREF pixel = picture[(size_t)y * rect.Width() + x];
            if (pixel == (SmartDockingParams.m_clrTransparent & 0xFFFFFF) || own.GetPixel(x, y) == CLR_INVALID)
                continue;
            ++opaque;
            differ += (screen.At(rect.left + x, rect.top + y) & 0xFFFFFF) != pixel;
        }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(differ, 0);
}

}  // namespace

// Each change made while the markers are hidden shows once they are shown
// again; with no change they show the picture they had.
TEST(SmartDockingKeptPicture, AMarkerShownAgainShowsWhatAPaintDrawsNow) {
    const dockingtest::SmartSettingsKept kept;
    CRuzaDockManager::SetDockingMode(128, 0);
    const struct {
        const char* name;
        bool group;    // the central group's window, else the left marker's
        bool changes;  // the change shows in the picture
        std::function<void(CRuzaSmartDockingManager&)> change;
    } cases[] = {
        {"side marker, nothing", false, false, [](CRuzaSmartDockingManager&) {}},
        {"side marker, draw style", false, true,
         [](CRuzaSmartDockingManager& m) { m.GetMarker(0)->GetMarkerWnd().SetDrawStyle(0); }},
        {"side marker, its bitmap painted over", false, true,
         [](CRuzaSmartDockingManager& m) {
             CRuzaMarkerBmpWnd& window = m.GetMarker(0)->GetMarkerWnd();
             PaintOver(window.GetBitmap(), RGB(200, 30, 40));
             window.SetBitmap(NULL, FALSE);
         }},
        {"group, nothing", true, false, [](CRuzaSmartDockingManager&) {}},
        {"group, a side hidden without a redraw", true, true,
         [](CRuzaSmartDockingManager& m) {
             m.GetCentralGroup()->SetMarkerVisible(CRuzaSmartDockingMarker::sdCTop, FALSE, FALSE);
         }},
        {"group, its centre turned off", true, true,
         [](CRuzaSmartDockingManager& m) {
             const CRect host(300, 200, 500, 400);
             m.GetCentralGroup()->Reposition(host, 0);
         }},
    };
    const struct {
        BOOL layered, alpha;
        const char* name;
    } modes[] = {{TRUE, FALSE, "layered"}, {FALSE, FALSE, "with a region"}, {TRUE, TRUE, "layered, alpha"}};
    for (const auto& mode : modes) {
        CRuzaSmartDockingParams::m_bLayeredAllowed = mode.layered;
        SmartDockingParams.m_bIsAlphaMarkers = mode.alpha;
        for (const auto& test : cases) {
            SCOPED_TRACE(::testing::Message() << test.name << ", " << mode.name);
            auto* frame = dockingtest::MakeMarkersFrame();  // deletes itself with its window
            ASSERT_NE(frame, nullptr);
            {
                CRuzaSmartDockingManager manager;
                dockingtest::CreateOver(manager, frame);
                CRuzaSDCentralGroup& group = *manager.GetCentralGroup();
                CRuzaMarkerBmpWnd& marker = manager.GetMarker(0)->GetMarkerWnd();
                CWnd& window = test.group ? static_cast<CWnd&>(group.GetWnd()) : static_cast<CWnd&>(marker);
                auto picture = [&] { return test.group ? GroupPicture(group) : MarkerPicture(marker); };
                manager.Start(frame);
                manager.SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
                manager.PlaceCentralGroup(CRect(300, 200, 500, 400), 1, CBRS_ALIGN_ANY);
                dockingtest::Pump();
                ASSERT_TRUE(window.IsWindowVisible());
                const Pixels first = picture();
                ASSERT_EQ(WindowPixels(window, first), first);

                manager.Stop();
                dockingtest::Pump();
                ASSERT_FALSE(window.IsWindowVisible());
                test.change(manager);
                manager.Start(frame);
                group.Show(TRUE);  // as it was left, without setting its sides again
                dockingtest::Pump();
                ASSERT_TRUE(window.IsWindowVisible());
                const Pixels now = picture();
                EXPECT_EQ(WindowPixels(window, now), now);
                if (test.changes)
                    EXPECT_NE(now, first);
                else
                    EXPECT_EQ(now, first);
                // The screen shows it too (alpha would blend it there).
                if (!mode.alpha)
                    ExpectScreenShows(window, now);
            }
            frame->DestroyWindow();
            dockingtest::Pump();
        }
    }
}

// A drag started over a dock area that moved since the last drag shows the
// side markers where a first drag over that area shows them, over the
// picture they kept, on the screen too.
TEST(SmartDockingKeptPicture, SideMarkersShownAgainOverAMovedAreaStandWhereAFirstDragPutsThem) {
    const dockingtest::SmartSettingsKept kept;
    CRuzaDockManager::SetDockingMode(128, 0);
    const struct {
        BOOL layered, alpha;
        const char* name;
    } modes[] = {{TRUE, FALSE, "layered"}, {FALSE, FALSE, "with a region"}, {TRUE, TRUE, "layered, alpha"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        CRuzaSmartDockingParams::m_bLayeredAllowed = mode.layered;
        SmartDockingParams.m_bIsAlphaMarkers = mode.alpha;
        auto* frame = dockingtest::MakeMarkersFrame();  // deletes itself with its window
        ASSERT_NE(frame, nullptr);
        {
            CRect client;
            frame->GetClientRect(client);
            const CRect moved(client.left + 40, client.top + 30, client.right - 60, client.bottom - 20);
            CRuzaSmartDockingManager again, first;
            dockingtest::CreateOver(again, frame);
            again.Start(frame);
            dockingtest::Pump();
            again.Stop();
            dockingtest::Pump();
            again.SetDockArea(moved);
            again.Start(frame);
            dockingtest::Pump();
            first.Create(frame);
            first.SetDockArea(moved);
            first.Start(frame);
            dockingtest::Pump();
            for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
                CRuzaMarkerBmpWnd& window = again.GetMarker(i)->GetMarkerWnd();
                CRect shown, expected;
                window.GetWindowRect(shown);
                first.GetMarker(i)->GetMarkerWnd().GetWindowRect(expected);
                EXPECT_EQ(shown, expected) << i;
                EXPECT_TRUE(window.IsWindowVisible()) << i;
                const Pixels picture = MarkerPicture(window);
                EXPECT_EQ(WindowPixels(window, picture), picture) << i;
            }
            first.Destroy();
            dockingtest::Pump();
            if (!mode.alpha) {
                CRuzaMarkerBmpWnd& window = again.GetMarker(CRuzaSmartDockingMarker::sdLeft)->GetMarkerWnd();
                ExpectScreenShows(window, MarkerPicture(window));
            }
        }
        frame->DestroyWindow();
        dockingtest::Pump();
    }
}
