// The tab window's paint leaves its off-screen picture uncleared where it
// draws every pixel of its client outside the pane: a picture kept from an
// earlier paint in a sentinel colour must never show, in the layer's plain
// looks, in every style, location and frame setting, with and without tabs.
// The same for the tab window's buttons in the layer's first look.
#include "TabTestParent.h"

#include "VisualManagerHarness.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tabtest;

namespace {

// Fixture for paints made over a planted picture. Each test creates a 300 by 120 tab window in a
// 400 by 200 parent, lets it paint once, fills the kept off-screen picture with the sentinel
// through a short-lived CRuzaMemDC, paints again and reads the screen back pixel by pixel. Any
// sentinel pixel read back is one the second paint did not draw.
class TabPaintCoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        vmtest::SysColorTags::Apply();
        ASSERT_TRUE(parent.Make(400, 200));
    }
    // The tab window goes before its parent, because destroying the parent would take the child
    // window with it. The display, the manager and the colour tags are process-wide, so they are
    // put back here for the tests that follow.
    void TearDown() override {
        Replace();
        parent.DestroyWindow();
        TavSetScreenSettings(1920, 1080, 32, 96);
        GetGlobalData().UpdateSysColors();
        CRuzaVisualManager::SetDefaultManager(NULL);
        vmtest::SysColorTags::Restore();
    }
    // Call this after SetDefaultManager: OnUpdateSystemColors reaches whichever manager is current
    // at that moment. The contrast flags are written after UpdateSysColors and before the manager
    // is told, so the forced values are the ones it finds.
    static void SetDisplay(int bits, BOOL contrast) {
        TavSetScreenSettings(1920, 1080, bits, 96);
        CRuzaSystemData& sys = GetGlobalData();
        sys.UpdateSysColors();
        sys.isBlackHighContrast = contrast;
        sys.isWhiteHighContrast = FALSE;
        CRuzaVisualManager::GetInstance()->OnUpdateSystemColors();
    }
    // A fresh window object each time (settings stay in the object), the
    // one before destroyed first so that nothing of it is left behind.
    void Replace(CRuzaTabWnd* next = NULL) {
        // In a call such as Replace(new CRuzaTabWnd) the new object already exists here, but its
        // window does not: Create runs only after the old window is gone. With no argument this
        // just empties the holder.
        if (tabs != NULL && tabs->GetSafeHwnd() != NULL) tabs->DestroyWindow();
        tabs.reset(next);
    }
    // Pixels of the window outside the pane in the sentinel colour.
    int Shown(CDC& dc) {
        CRect client, pane;
        tabs->GetClientRect(client);
        tabs->GetWndArea(pane);
        int shown = 0;
        // PtInRect leaves out the right and bottom edges, so a pixel at x equal to pane.right
        // counts as outside the pane and has to be drawn.
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                shown += !pane.PtInRect(CPoint(x, y)) && dc.GetPixel(x, y) == vmtest::kSentinel ? 1 : 0;
        return shown;
    }
    CTabTestParent parent;
    std::unique_ptr<CRuzaTabWnd> tabs;
};

// The settings that change what is drawn outside the pane.
struct Setting {
    const char* name;
    BOOL drawFrame;
    BOOL flatFrame;
    // Any negative value skips the SetTabBorderSize call, while 0 is a real size and is set.
    int border;  // -1: the style's own
    // 0 skips the SetResizeMode call; the rows pair 1 with the right edge and 2 with the bottom.
    int resize;
};
// Border and resize variations are crossed with the plain and the flat frame; the two frameless
// rows keep the default border and no resizing. Each row adds 24 windows per style: 3 looks, 2
// contrasts, 2 locations and 2 tab counts.
const Setting kSettings[] = {
    {"plain", TRUE, FALSE, -1, 0},  {"no frame", FALSE, FALSE, -1, 0}, {"flat frame", TRUE, TRUE, -1, 0},
    {"no flat frame", FALSE, TRUE, -1, 0}, {"border 0", TRUE, FALSE, 0, 0}, {"border 3", TRUE, FALSE, 3, 0},
    {"resize right", TRUE, FALSE, -1, 1}, {"resize bottom", TRUE, FALSE, -1, 2},
    {"flat frame, border 0", TRUE, TRUE, 0, 0}, {"flat frame, border 3", TRUE, TRUE, 3, 0},
    {"flat frame, resize right", TRUE, TRUE, -1, 1}, {"flat frame, resize bottom", TRUE, TRUE, -1, 2},
};

TEST_F(TabPaintCoverTest, NothingOfAnEarlierPaintShowsThroughTheWindow) {
    CRuntimeClass* looks[] = {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                              RUNTIME_CLASS(CRuzaVisualManager2003)};
    for (CRuntimeClass* look : looks) {
        CRuzaVisualManager::SetDefaultManager(look);
        for (BOOL contrast : {FALSE, TRUE}) {
            SetDisplay(32, contrast);
            // Counts through the styles as integers, so a style is covered only if its value lies
            // between these two.
            for (int style = CRuzaTabWnd::STYLE_3D; style <= CRuzaTabWnd::STYLE_POINTER; ++style)
                for (int location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP})
                    for (int count : {0, 12})
                        for (const Setting& setting : kSettings) {
                            Replace(new CRuzaTabWnd);
                            ASSERT_TRUE(tabs->Create(style, CRect(0, 0, 300, 120), &parent, 1, location));
                            AddTestPages(*tabs, count);
                            if (count > 1) tabs->SetActiveTab(1);
                            tabs->SetDrawFrame(setting.drawFrame);
                            tabs->SetFlatFrame(setting.flatFrame);
                            if (setting.border >= 0) tabs->SetTabBorderSize(setting.border);
                            if (setting.resize != 0) tabs->SetResizeMode(setting.resize);
                            // Finishes the first paint, with the settings in force, before the
                            // sentinel is planted; a paint still pending could otherwise draw over
                            // it too early.
                            tabs->UpdateWindow();
                            CClientDC dc(tabs.get());
                            {
                                // The inner block ends the memory DC's life before the redraw, so
                                // that the window's own paint can take up the picture. 400 by 200
                                // is larger than the window, so no client pixel misses the
                                // sentinel.
                                CRuzaMemDC earlier(dc, CRect(0, 0, 400, 200));
                                // Without a memory picture nothing would be planted and the check
                                // below would pass without testing anything.
                                ASSERT_TRUE(earlier.IsMemDC());
                                earlier.GetDC().FillSolidRect(CRect(0, 0, 400, 200), vmtest::kSentinel);
                            }
                            // RDW_UPDATENOW has the paint done before the call returns, so the
                            // pixels can be read straight away.
                            tabs->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
                            EXPECT_EQ(0, Shown(dc))
                                << look->m_lpszClassName << (contrast ? ", high contrast" : "") << ", style " << style
                                << ", location " << location << ", " << count << " tabs, " << setting.name;
                        }
        }
    }
}

// A paint of one tab's rectangle draws all of it as the whole paint did,
// over a picture kept in the sentinel colour (which the kept picture's copy
// puts on the screen around it).
TEST_F(TabPaintCoverTest, APaintOfOneTabDrawsItsWholeRectangle) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    SetDisplay(32, FALSE);
    for (int style : {CRuzaTabWnd::STYLE_3D, CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaTabWnd::STYLE_FLAT})
        for (int location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP}) {
            Replace(new CRuzaTabWnd);
            ASSERT_TRUE(tabs->Create(style, CRect(0, 0, 300, 120), &parent, 1, location));
            AddTestPages(*tabs, 4);
            tabs->SetActiveTab(1);
            tabs->UpdateWindow();
            CClientDC dc(tabs.get());
            CRect client, tab;
            tabs->GetClientRect(client);
            ASSERT_TRUE(tabs->GetTabRect(2, tab));
            // An empty rectangle would contain no pixel to compare, and the count of differences
            // would stay 0 whatever was drawn.
            ASSERT_FALSE(tab.IsRectEmpty());
            // The reference picture, stored row by row: in a client 300 wide, pixel (5, 2) is at
            // index 2 * 300 + 5 = 605.
            std::vector<COLORREF> whole;
            for (int y = client.top; y < client.bottom; ++y)
                for (int x = client.left; x < client.right; ++x) whole.push_back(dc.GetPixel(x, y));
            {
                CRuzaMemDC earlier(dc, CRect(0, 0, 400, 200));
                ASSERT_TRUE(earlier.IsMemDC());
                earlier.GetDC().FillSolidRect(CRect(0, 0, 400, 200), vmtest::kSentinel);
            }
            tabs->InvalidateTab(2);
            int differ = 0;
            size_t i = 0;
            // The index advances for pixels outside the tab as well, which keeps it in step with
            // the order of the reference picture.
            for (int y = client.top; y < client.bottom; ++y)
                for (int x = client.left; x < client.right; ++x, ++i)
                    differ += tab.PtInRect(CPoint(x, y)) && dc.GetPixel(x, y) != whole[i] ? 1 : 0;
            EXPECT_EQ(0, differ) << "style " << style << ", location " << location;
        }
}

// Each button's face, idle, disabled at either end of the tabs and
// pressed, in normal and high contrast.
TEST_F(TabPaintCoverTest, NothingOfAnEarlierPaintShowsThroughTheButtons) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    // Counts the faces checked, since the loop below passes over windows without usable buttons in
    // silence.
    int painted = 0;
    for (BOOL contrast : {FALSE, TRUE}) {
        SetDisplay(32, contrast);
        for (int style = CRuzaTabWnd::STYLE_3D; style <= CRuzaTabWnd::STYLE_POINTER; ++style)
            for (int location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP})
                for (int active : {-1, 0, 11}) {
                    Replace(new CRuzaTabWnd);
                    ASSERT_TRUE(tabs->Create(style, CRect(0, 0, 300, 120), &parent, 1, location));
                    if (active >= 0) {
                        AddTestPages(*tabs, 12);
                        tabs->SetActiveTab(active);
                    }
                    tabs->UpdateWindow();
                    for (HWND h = ::GetWindow(tabs->GetSafeHwnd(), GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
                        // Yields NULL for a child that has no permanent CWnd object or is of
                        // another class, and such children are skipped.
                        auto* button = DYNAMIC_DOWNCAST(CRuzaTabButton, CWnd::FromHandlePermanent(h));
                        CRect face;
                        if (button == NULL || !button->IsWindowVisible()) continue;
                        button->GetClientRect(face);
                        if (face.IsRectEmpty()) continue;
                        for (BOOL pressed : {FALSE, TRUE}) {
                            // Sent straight to the button's window procedure, so it arrives even
                            // when the button is disabled, which would stop real mouse input.
                            if (pressed) button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                            CClientDC dc(button);
                            {
                                CRuzaMemDC earlier(dc, CRect(0, 0, 400, 200));
                                ASSERT_TRUE(earlier.IsMemDC());
                                earlier.GetDC().FillSolidRect(CRect(0, 0, 400, 200), vmtest::kSentinel);
                            }
                            button->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
                            int shown = 0;
                            for (int y = face.top; y < face.bottom; ++y)
                                for (int x = face.left; x < face.right; ++x)
                                    shown += dc.GetPixel(x, y) == vmtest::kSentinel ? 1 : 0;
                            EXPECT_EQ(0, shown) << (contrast ? "high contrast, " : "") << "style " << style
                                                << ", location " << location << ", active " << active
                                                << (pressed ? ", pressed" : "") << (button->IsWindowEnabled() ? "" : ", disabled");
                            // Ends the press before the next button is visited, so that one does
                            // not start with this one still held down.
                            if (pressed) button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                            ++painted;
                        }
                    }
                }
    }
    // Every button adds two, idle and pressed, so at least 51 visible buttons must have been met
    // over all the combinations.
    EXPECT_GT(painted, 100);
}

}  // namespace
