// The bar bases: state keys, registry and archive state, moving and
// stretching, the docking decision of a dragged bar, and the non-client
// area of borders and gripper.
#include "ui/toolbars/RuzaControlBar.h"

#include "controls/controls.h"
#include "core/file.h"
#include "registry/registry.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaControlBarImpl.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <gtest/gtest.h>

namespace {

// The trailing backslash is part of the path: BuildStateKey puts the bar's key name straight after
// it, with no separator of its own.
const TCHAR kBarsPath[] = _T("Software\\RuzaBarsTest\\");

// A bar whose size, dock bar and non-client area the test sets.
class CProbeBar : public CRuzaControlBar {
public:
    // The helper gets the bar before a window exists; it is first used when the non-client
    // messages arrive or a test calls it.
    CProbeBar() : m_impl(this) {}
    // Ignores the stretch and direction it is asked for, so the full size is 120 x 30 in every
    // layout. MovesReportTheSizeChange takes its 120 limit from here.
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_sizeWanted; }
    // The lower limit that moving and stretching clamp to, kept well under m_sizeWanted so that
    // there is room to grow.
    void GetMinSize(CSize& size) const override { size = CSize(20, 10); }
    // Sets the bare pointer, and the dock bar is not told. A test that passes a local dock bar
    // declared after the bar must set NULL again before it returns, as the dock bar is destroyed
    // first.
    void SetDockBar(CRuzaDockBar* dockBar) { m_pParentDockBar = dockBar; }
    CSize m_sizeWanted{120, 30};
    CRuzaControlBarImpl m_impl;

protected:
    // Hands the two non-client messages to m_impl and keeps them from the base class, so what the
    // tests measure is the helper's work alone.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCCALCSIZE) {
            // With wParam FALSE the message carries a single RECT, which lies at the same address
            // as rgrc[0]. The cast therefore holds for both forms as long as only the first
            // rectangle is used.
            m_impl.CalcNcSize(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
            return 0;
        }
        if (message == WM_NCPAINT) {
            m_impl.DrawNcArea();
            return 0;
        }
        return CRuzaControlBar::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a visible 400 x 300 popup as parent and an empty registry path. The bars are
// locals of the test bodies, so they are gone before TearDown destroys the parent.
class BarBases : public ::testing::Test {
protected:
    void SetUp() override {
        // Deleting first as well as in TearDown clears values left by a run that was broken off,
        // which a load could otherwise mistake for its own.
        DeleteTestKeys();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
    }
    void TearDown() override {
        DeleteTestKeys();
        parent.DestroyWindow();
    }
    static void DeleteTestKeys() {
        CRuzaRegistryHolder holder;
        // The result is not checked, so a run that finds no key to delete carries on.
        holder.Create(FALSE, FALSE).DeleteKey(kBarsPath, FALSE);
    }
    // Adds the child and visible bits, so callers pass the bar style alone. The default rectangle
    // is 120 x 30, equal to m_sizeWanted, and is in the parent's client coordinates.
    BOOL MakeBar(CProbeBar& bar, DWORD style, CRect rect = CRect(10, 10, 130, 40), UINT id = 0x1234) {
        return bar.Create(NULL, WS_CHILD | WS_VISIBLE | style, rect, &parent, id);
    }
    CWnd parent;
};

}  // namespace

// The index is written in decimal and the id in lower-case hex, each after a dash. An id of -1 is
// left out, and an index of -1 is replaced by the last argument, so (-1, 0xE800) with 59392 ends
// in "-59392-e800".
TEST(BarStateKeys, EveryIndexAndIdPairHasItsOwnKey) {
    const struct {
        int index;
        UINT id;
        const TCHAR* key;
    } cases[] = {
        {1, 0x23, _T("P\\RuzaControlBar-1-23")},
        {12, 0x3, _T("P\\RuzaControlBar-12-3")},
        {5, (UINT)-1, _T("P\\RuzaControlBar-5")},
        {-1, (UINT)-1, _T("P\\RuzaControlBar-59392")},
        {-1, 0xE800, _T("P\\RuzaControlBar-59392-e800")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRuzaBaseControlBar::BuildStateKey(_T("P\\"), _T("RuzaControlBar"), c.index, c.id, 59392),
                  CString(c.key));
    // Without the dash between index and id both pairs would end in the same digits, "123", and
    // two bars would share one state.
    EXPECT_NE(CRuzaBaseControlBar::BuildStateKey(_T(""), _T("K"), 1, 0x23, 0),
              CRuzaBaseControlBar::BuildStateKey(_T(""), _T("K"), 12, 0x3, 0));
}

TEST_F(BarBases, StateRoundTripsThroughTheRegistry) {
    CProbeBar bar;
    ASSERT_TRUE(MakeBar(bar, CBRS_TOP));
    bar.RecentDockInfo().SetRecentFloatingRect(CRect(5, 6, 205, 106));
    bar.RecentDockInfo().SetRecentRowIndex(3);
    ASSERT_TRUE(bar.SaveState(kBarsPath, 2, 0x40));

    CProbeBar loaded;
    // Another rectangle and id than the saved bar's, so that the values checked after the load
    // can't be this bar's own.
    ASSERT_TRUE(MakeBar(loaded, CBRS_TOP, CRect(0, 0, 50, 20), 0x77));
    // Hidden before the load: the visible state expected below must then come from the registry,
    // where the first bar was saved while shown.
    loaded.ShowWindow(SW_HIDE);
    EXPECT_FALSE(loaded.LoadState(kBarsPath, 12, 0x0)) << "another bar's key";
    EXPECT_FALSE(loaded.IsRestoredFromRegistry());
    ASSERT_TRUE(loaded.LoadState(kBarsPath, 2, 0x40));
    EXPECT_TRUE(loaded.IsRestoredFromRegistry());
    EXPECT_TRUE(loaded.GetRecentVisibleState());
    // The id stored is the saving bar's 0x1234, not the 0x77 of the bar that loads it.
    EXPECT_EQ(0x1234u, loaded.GetStoredControlId());
    EXPECT_EQ(CRect(5, 6, 205, 106), loaded.GetRecentDockInfo().GetRecentFloatingRect());
    EXPECT_EQ(3, loaded.GetRecentDockInfo().GetRecentRowIndex());
    EXPECT_FALSE(loaded.IsRecentFloating());
}

// A value of the wrong size must leave the bar's own value in place without making the whole load
// fail, and a save without any path must return FALSE.
TEST_F(BarBases, BadRegistryValuesAreSkippedAndFailedSavesReported) {
    CProbeBar bar;
    ASSERT_TRUE(MakeBar(bar, CBRS_TOP));
    // No application key and no explicit path: nowhere to save.
    EXPECT_FALSE(bar.SaveState(NULL, 1, 1));
    // Saving is checked on this class too, because a control bar's state is split between its own
    // key and a base key, and each part has to report failure.
    CRuzaDockBar plain;  // a bar of the base class alone
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD, CRect(0, 0, 10, 10), &parent, 7));
    EXPECT_FALSE(plain.SaveState(NULL, 1, 1));
    EXPECT_TRUE(plain.SaveState(kBarsPath, 1, 1));

    // The keys are written by hand, since SaveState would not produce malformed values. Index 4
    // and id 9 keep them apart from the 1 and 1 saved above.
    const CString key = CRuzaBaseControlBar::BuildStateKey(kBarsPath, _T("RuzaControlBar"), 4, 9, 0);
    const CString baseKey = CRuzaBaseControlBar::BuildStateKey(kBarsPath, _T("RuzaBaseControlBar"), 4, 9, 0);
    HKEY hkey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL));
    // A RECT takes 16 bytes, so these 8 would fill only half of one.
    const BYTE shortRect[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ::RegSetValueEx(hkey, _T("RectRecentFloat"), 0, REG_BINARY, shortRect, sizeof shortRect);
    // Twice the 4 bytes of the number; reading it without a size check would run past the target.
    const BYTE longNumber[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ::RegSetValueEx(hkey, _T("RecentRowIndex"), 0, REG_BINARY, longNumber, sizeof longNumber);
    // Two alignment sides plus two bits that are no alignment. The load keeps both sides and drops
    // the sizing and floating bits, as the last check shows.
    const DWORD bothSides = CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC | CBRS_FLOATING;
    ::RegSetValueEx(hkey, _T("RecentFrameAlignment"), 0, REG_DWORD, (const BYTE*)&bothSides, 4);
    ::RegCloseKey(hkey);
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyEx(HKEY_CURRENT_USER, baseKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL));
    ::RegCloseKey(hkey);  // a base key without "IsVisible"

    CProbeBar loaded;
    ASSERT_TRUE(MakeBar(loaded, CBRS_TOP));
    // Taken before the load as the value that must survive the short rectangle.
    const CRect floating = loaded.GetRecentDockInfo().GetRecentFloatingRect();
    EXPECT_TRUE(loaded.LoadState(kBarsPath, 4, 9));
    EXPECT_TRUE(loaded.IsRestoredFromRegistry());
    EXPECT_EQ(floating, loaded.GetRecentDockInfo().GetRecentFloatingRect()) << "8 bytes are no rectangle";
    EXPECT_EQ(0, loaded.GetRecentDockInfo().GetRecentRowIndex()) << "8 bytes are no number";
    EXPECT_EQ((DWORD)(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP), loaded.GetRecentDockInfo().GetRecentAlignment());
}

TEST_F(BarBases, ArchivesReplaceTheAlignment) {
    CProbeBar bar;
    ASSERT_TRUE(MakeBar(bar, CBRS_LEFT));
    CMemFile file;
    {
        // The inner block ends the archive's life before the file is rewound: CArchive holds
        // written data in a buffer and flushes it to the file when it closes.
        CArchive ar(&file, CArchive::store);
        // Changed after creation, so the archive holds the bottom side while the window was
        // created on the left.
        bar.SetBarAlignment(CBRS_ALIGN_BOTTOM);
        bar.Serialize(ar);
    }
    CProbeBar loaded;
    // Starts on the left side with tooltips on. Merging the loaded side into the style would give
    // left and bottom together; replacing the whole style would lose the tooltips.
    ASSERT_TRUE(MakeBar(loaded, CBRS_LEFT | CBRS_TOOLTIPS));
    loaded.ShowWindow(SW_HIDE);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ((DWORD)CBRS_ALIGN_BOTTOM, loaded.GetCurrentAlignment()) << "not on two sides at once";
    EXPECT_TRUE(loaded.GetBarStyle() & CBRS_TOOLTIPS);
    EXPECT_TRUE(loaded.GetRecentVisibleState());

    // A short archive throws and leaves the alignment.
    BYTE two[2] = {0, 0x20};
    // CMemFile works on the caller's array here and does not free it, so a local array will do as
    // long as it outlives the file.
    CMemFile shortFile(two, sizeof two);
    CArchive ar(&shortFile, CArchive::load);
    // MFC throws its exceptions as pointers that the catcher must delete. The inner handler does
    // that and throws an int instead, which gives EXPECT_THROW a plain type to match and leaks
    // nothing.
    EXPECT_THROW(
        {
            try {
                loaded.Serialize(ar);
            } catch (CException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
    EXPECT_EQ((DWORD)CBRS_ALIGN_BOTTOM, loaded.GetCurrentAlignment());
}

// The allowance is the sensitivity times the share of the bar lying from the cursor towards the
// dock bar. For the cursor at 95 and a bar from 90 to 190 that is 95 of 100, so 15 * 0.95 = 14.25,
// and the distance of 5 docks. A bar without width or height has no such share, which would mean
// dividing by zero, so it docks only with the cursor inside.
TEST(BarDocking, ADraggedBarDocksNearItsDockBarOnly) {
    // The dock bar's window; sensitivity 15 scaled by the part of the bar
    // beyond the cursor.
    const CRect dock(100, 100, 300, 130);
    const struct {
        CPoint point;
        CRect window;
        BOOL docks;
    } cases[] = {
        {{150, 110}, {0, 0, 0, 0}, TRUE},           // inside docks whatever the bar
        {{95, 110}, {90, 100, 190, 130}, TRUE},     // 5 to the left, 14.25 allowed
        {{80, 110}, {70, 100, 170, 130}, FALSE},    // 20 to the left, 13.5 allowed
        {{310, 110}, {210, 100, 320, 130}, TRUE},   // 10 to the right, 100 of 110 beyond: 13.6
        {{150, 133}, {140, 120, 240, 140}, TRUE},   // 3 below, 9.75 allowed
        {{150, 90}, {140, 85, 240, 105}, TRUE},     // 10 above, 11.25 allowed
        {{150, 80}, {140, 75, 240, 95}, FALSE},     // 20 above, 11.25 allowed
        {{99, 110}, {98, 100, 98, 130}, FALSE},     // no width: only inside
        {{310, 110}, {305, 100, 305, 130}, FALSE},  // no width, right of the dock bar
        {{150, 135}, {140, 134, 240, 134}, FALSE},  // no height: only inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.docks, CRuzaControlBar::IsNearDockBar(c.point, dock, c.window, 15))
            << c.point.x << "," << c.point.y;
}

TEST_F(BarBases, MovesReportTheSizeChange) {
    CProbeBar bar;
    ASSERT_TRUE(MakeBar(bar, CBRS_TOP, CRect(10, 10, 130, 40)));
    // The bar goes from 120 x 30 to 150 x 20; the result is new size minus old.
    EXPECT_EQ(CSize(30, -10), bar.MoveByAlignment(CRect(10, 10, 160, 30)));
    // Clamped to the minimum (20 x 10), keeping the edge that stayed.
    EXPECT_EQ(CSize(-130, -10), bar.MoveByAlignment(CRect(155, 10, 160, 20)));
    CRect window;
    bar.GetWindowRect(window);
    parent.ScreenToClient(window);
    EXPECT_EQ(CRect(140, 10, 160, 20), window);

    // The full size is 120 wide: the bar may grow by 100 and shrink by 0.
    bar.UpdateVirtualRect();
    // The window is 20 wide now, the minimum: 120 - 20 = 100 are left to grow and 20 - 20 = 0 to
    // shrink.
    EXPECT_EQ(100, bar.GetAvailableExpandSize());
    EXPECT_EQ(0, bar.GetAvailableShrinkSize());
    EXPECT_EQ(0, bar.StretchControlBar(-5, FALSE));
    // The request is cut to the 100 available, and the return value is the stretch really made,
    // not the one asked for.
    EXPECT_EQ(100, bar.StretchControlBar(500, FALSE));
    bar.GetWindowRect(window);
    EXPECT_EQ(120, window.Width());

    HDWP none = NULL;
    // The rectangle the bar already has after the stretch: left edge at 140, 120 wide, 10 high.
    CRect same(140, 10, 260, 20);
    EXPECT_EQ(none, bar.MoveWindow(same, TRUE, none));
    HDWP batch = ::BeginDeferWindowPos(1);
    // DeferWindowPos may hand back a new handle, so callers go on with the returned one. A move
    // that has nothing to do must return the batch it was given, or the caller would lose it.
    EXPECT_EQ(batch, bar.MoveWindow(same, TRUE, batch)) << "already there: the caller's batch back";
    ::EndDeferWindowPos(batch);
    // The qualified call goes past CProbeBar's override. Stretching a vertical bar gives the
    // largest height, 32767, and no width; without stretching the base size is empty.
    EXPECT_EQ(CSize(0, 32767), bar.CRuzaBaseControlBar::CalcFixedLayout(TRUE, FALSE));
    EXPECT_EQ(CSize(0, 0), bar.CRuzaBaseControlBar::CalcFixedLayout(FALSE, TRUE));
}

// A horizontal bar keeps 6 pixels at its ends and 2 along its sides, and a vertical one swaps
// them. The gripper adds 7 at the leading end: 6 + 7 = 13 on the left, or at the top for a
// left-aligned bar. Each border drawn adds 1, giving 14 and 3. A floating bar gets no room for a
// gripper.
TEST_F(BarBases, BordersAndGripperMakeTheNonClientArea) {
    const struct {
        DWORD style;
        CRect client;  // in window coordinates of a 120 x 30 bar
    } cases[] = {
        {CBRS_ALIGN_TOP, CRect(6, 2, 114, 28)},
        {CBRS_ALIGN_TOP | CBRS_GRIPPER, CRect(13, 2, 114, 28)},
        {CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_BORDER_LEFT | CBRS_BORDER_TOP, CRect(14, 3, 114, 28)},
        {CBRS_ALIGN_LEFT | CBRS_GRIPPER, CRect(2, 13, 118, 24)},
        {CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_FLOATING, CRect(6, 2, 114, 28)},
    };
    for (const auto& c : cases) {
        CProbeBar bar;
        // Set ahead of creation, with no style bits passed to MakeBar, so the style under test
        // comes from here.
        bar.SetBarStyle(c.style);
        ASSERT_TRUE(MakeBar(bar, 0, CRect(10, 10, 130, 40)));
        // Neither size nor position changes; SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE all
        // the same, so the client area is computed with the current style.
        bar.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        CRect client;
        bar.GetClientRect(client);
        // GetClientRect starts at (0, 0) whatever the frame, so the client area is taken to the
        // screen and then set against the window's corner to show the margins.
        bar.ClientToScreen(&client);
        CRect window;
        bar.GetWindowRect(window);
        client.OffsetRect(-window.left, -window.top);
        EXPECT_EQ(c.client, client) << std::hex << c.style;
    }
}

// The region passed with WM_NCPAINT belongs to the sender. A painter that shifted it to window
// coordinates or combined it in place would change the caller's object.
TEST_F(BarBases, NonClientPaintingLeavesTheSendersRegionAlone) {
    CProbeBar bar;
    bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_GRIPPER);
    ASSERT_TRUE(MakeBar(bar, 0, CRect(10, 10, 130, 40)));
    CRect gripper;
    bar.m_impl.GetGripperRect(gripper);
    EXPECT_TRUE(gripper.IsRectEmpty()) << "no dock bar: no gripper";
    CRuzaDockBar dockBar;
    bar.SetDockBar(&dockBar);
    bar.m_impl.GetGripperRect(gripper);
    EXPECT_EQ(CRect(0, 0, 12, 30), gripper);

    CRect screen;
    bar.GetWindowRect(screen);
    CRgn update;
    update.CreateRectRgn(screen.left, screen.top, screen.left + 40, screen.top + 20);
    // The region is in screen coordinates and covers part of the bar, so that clipping to it has
    // something to cut off.
    bar.SendMessage(WM_NCPAINT, (WPARAM)update.GetSafeHandle(), 0);
    CRect box;
    ::GetRgnBox((HRGN)update.GetSafeHandle(), &box);
    EXPECT_EQ(CRect(screen.left, screen.top, screen.left + 40, screen.top + 20), box);
    // Here wParam is the value 1 and no region handle, so the painting must not treat it as one.
    bar.SendMessage(WM_NCPAINT, 1, 0);  // the whole window
    // The dock bar was declared after the bar and is destroyed before it, so the pointer must not
    // stay set.
    bar.SetDockBar(NULL);
}

// In a right-to-left window the gripper stands at the bar's right end and
// is painted there, in the bar's colour, not left out.
// A bar that keeps the extended style its window had at WM_CREATE.
class CCreatedStyleBar : public CRuzaControlBar {
public:
    DWORD createdExStyle = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Read while the message is being handled, before the base class sees it. A style added
        // once creation has finished would show in GetExStyle later but not in this copy.
        if (message == WM_CREATE)
            createdExStyle = GetExStyle();
        return CRuzaControlBar::WindowProc(message, wParam, lParam);
    }
};

// An extended style given to the bar's creation is the window's from the
// start, and the rest of the creation is Create's.
TEST_F(BarBases, CreateExGivesTheExtendedStyleAtCreation) {
    CCreatedStyleBar bar;
    ASSERT_TRUE(bar.CreateEx(WS_EX_LAYOUTRTL, NULL, WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 40), &parent, 0x1236,
                             RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE));
    EXPECT_NE(bar.createdExStyle & WS_EX_LAYOUTRTL, 0u);
    EXPECT_NE(bar.GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    EXPECT_EQ(bar.GetDlgCtrlID(), 0x1236);
    EXPECT_TRUE(bar.CanBeClosed());
    // SetOwner was not called, so the owner is the parent given to the creation.
    EXPECT_EQ(bar.GetOwner(), &parent);
    // The counter-check: Create takes no extended style, so the bar must not come out mirrored by
    // itself.
    CCreatedStyleBar plain;
    ASSERT_TRUE(plain.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(10, 50, 130, 80), &parent, 0x1237));
    EXPECT_EQ(plain.createdExStyle & WS_EX_LAYOUTRTL, 0u);
}

// A toolbar's control style (flat, transparent) and its fixed common-control
// bits reach its window; the gripper bit never does, as it would give the
// window a dialog frame.
TEST_F(BarBases, AToolbarsControlStyleReachesItsWindowButNotTheGripper) {
    // The last constant joins three common-control bits, 0x04 + 0x08 + 0x40, which the test does
    // not pass in: the toolbar has to add them.
    const DWORD kFlat = 0x0800, kTransparent = 0x8000, kNoResizeNoAlignNoDivider = 0x4C;
    CRuzaToolBar toolbar;
    ASSERT_TRUE(toolbar.CreateEx(&parent, kFlat | kTransparent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(1, 1, 1, 1),
                                 0x1240));
    EXPECT_EQ(toolbar.GetStyle() & (kFlat | kTransparent | kNoResizeNoAlignNoDivider),
              kFlat | kTransparent | kNoResizeNoAlignNoDivider);
    // The gripper was not asked for either; the toolbar sets it in its bar style. CBRS_GRIPPER and
    // WS_DLGFRAME are the same bit, 0x00400000, so it has to be masked out of the style given to
    // the window.
    EXPECT_NE(toolbar.GetBarStyle() & CBRS_GRIPPER, 0u);
    EXPECT_EQ(toolbar.GetStyle() & WS_DLGFRAME, 0u);
    CProbeBar bar;
    ASSERT_TRUE(MakeBar(bar, CBRS_GRIPPER | CBRS_ALIGN_LEFT));
    EXPECT_NE(bar.GetBarStyle() & CBRS_GRIPPER, 0u);
    EXPECT_EQ(bar.GetStyle() & WS_DLGFRAME, 0u);
}

TEST_F(BarBases, MirroredBarPaintsItsGripperAtItsRightEnd) {
    CWnd host;
    // The bar is created without an extended style of its own: child windows inherit the
    // right-to-left layout of their parent.
    ASSERT_TRUE(host.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0), L"rtl", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60,
                              NULL, NULL));
    CProbeBar bar;
    bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_GRIPPER);
    ASSERT_TRUE(bar.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 40), &host, 0x1235));
    CRuzaDockBar dockBar;
    bar.SetDockBar(&dockBar);
    // Makes Windows ask for the non-client area again, now that the dock bar is set.
    bar.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CRect window, client;
    bar.GetWindowRect(window);
    bar.GetClientRect(client);
    bar.ClientToScreen(&client);
    ASSERT_LT(client.right, window.right) << "the gripper on the right";
    CRect gripper;
    bar.m_impl.GetGripperRect(gripper);
    // In window coordinates counted from the left, the gripper runs to the bar's right end over
    // its full height.
    EXPECT_EQ(CRect(client.right - 1 - window.left, 0, window.Width(), window.Height()), gripper);
    bar.SendMessage(WM_NCPAINT, 1, 0);
    CWindowDC dc(&host);
    // A mirrored window's DC counts x from the right. Layout 0 makes it count from the left, so
    // that screen positions less the host's left edge hit the right pixels.
    dc.SetLayout(0);
    CRect hostRect;
    host.GetWindowRect(hostRect);
    const int y = (window.top + window.bottom) / 2 - hostRect.top;
    // One column just beyond the client area and one near the window's edge, so both ends of the
    // gripper strip are looked at. Black here would mean that nothing was painted.
    for (int x : {client.right + 1, window.right - 2}) {
        const COLORREF pixel = dc.GetPixel(x - hostRect.left, y);
        EXPECT_NE(pixel, RGB(0, 0, 0)) << "column " << x - window.left;
    }
    bar.SetDockBar(NULL);
    bar.DestroyWindow();
    host.DestroyWindow();
}

namespace {
// An owner that destroys and deletes its bar when the bar passes it a
// command or a tooltip request.
class CDestroyingOwner : public CWnd {
public:
    // The owner takes over the bar's deletion, so the bar must come from new. The pointer is
    // cleared afterwards, and later messages get the default handling.
    CRuzaControlBar* m_pBar = NULL;
    int m_nCalls = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if ((message == WM_COMMAND || message == WM_NOTIFY) && m_pBar != NULL) {
            ++m_nCalls;
            // This runs inside the bar's own message handling, as the bar passes the message on
            // with a direct call. When it returns, the bar object is gone, and the bar's code must
            // not touch its members again.
            m_pBar->DestroyWindow();
            delete m_pBar;
            m_pBar = NULL;
            // A value no default handling would be expected to give, so the sender can tell that
            // the owner's answer came back through the destroyed bar.
            return 7;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(BarBases, AnOwnerMayDestroyTheBarItIsPassedMessagesBy) {
    CDestroyingOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"o", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    for (UINT message : {(UINT)WM_COMMAND, (UINT)WM_NOTIFY}) {
        auto* bar = new CProbeBar;
        ASSERT_TRUE(MakeBar(*bar, CBRS_ALIGN_TOP));
        bar->SetOwner(&owner);
        owner.m_pBar = bar;
        // Kept apart because the bar object can't be asked for its handle after the send.
        const HWND hwnd = bar->GetSafeHwnd();
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = hwnd;
        info.hdr.code = TTN_GETDISPINFOW;  // answered with no text
        const LPARAM lParam = message == WM_NOTIFY ? (LPARAM)&info : 0;
        EXPECT_EQ(7, ::SendMessage(hwnd, message, message == WM_COMMAND ? 100 : 0, lParam));
        EXPECT_FALSE(::IsWindow(hwnd));
    }
    // One call for each message: the bar was passed on once and not handed over again after it was
    // destroyed.
    EXPECT_EQ(2, owner.m_nCalls);
    owner.DestroyWindow();
}

namespace {
// A bar that counts command updates and paints its client area one colour.
class CUpdateBar : public CProbeBar {
public:
    // Only records the call, without the base class's work, so the count shows what the message
    // handling lets through.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disable) override {
        ++m_nUpdates;
        m_pTarget = target;
    }
    void DoPaint(CDC* pDC) override {
        CRect client;
        GetClientRect(client);
        pDC->FillSolidRect(client, RGB(10, 200, 30));
    }
    int m_nUpdates = 0;
    CFrameWnd* m_pTarget = NULL;
};
}  // namespace

TEST_F(BarBases, UpdatesHelpAndPrintingGoThroughTheBar) {
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CUpdateBar bar;
    ASSERT_TRUE(bar.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 120, 30), frame, 0x321));
    // Sent to the bar itself; the bar has to find the frame it stands in and pass it as the target
    // of the update.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(1, bar.m_nUpdates);
    EXPECT_EQ(frame, bar.m_pTarget);
    bar.ShowWindow(SW_HIDE);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(1, bar.m_nUpdates) << "a hidden bar is not updated";

    // MFC's help ids for controls start at 0x50000, so the bar's id 0x321 gives 0x50321.
    EXPECT_EQ(0x50000 + 0x321, bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(5, 5)));

    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(CDC::FromHandle(::GetDC(NULL)), 120, 30);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Black as the starting colour shows whether a print request painted: the erase flag alone
    // must leave it, and the client flag must bring DoPaint's green.
    dc.FillSolidRect(CRect(0, 0, 120, 30), RGB(0, 0, 0));
    bar.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_ERASEBKGND);
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(60, 15)) << "the bar erases nothing";
    bar.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    EXPECT_EQ(RGB(10, 200, 30), dc.GetPixel(60, 15));
    // A bitmap can't be deleted while it is selected into a DC, and this one is destroyed before
    // the DC.
    dc.SelectObject(old);
    // The bar is a local object and goes first; destroying the frame would otherwise destroy the
    // bar's window with it.
    bar.DestroyWindow();
    frame->DestroyWindow();
}

namespace {
// An owner that takes every key it is offered to pre-translate, and keeps
// the commands the bar passes it.
class CKeyTakingOwner : public CWnd {
public:
    // The count goes up whether or not the key is taken, so a test can tell that the owner was
    // asked even when the bar handled the key in the end.
    BOOL PreTranslateMessage(MSG* msg) override {
        ++m_nOffered;
        return m_bTake;
    }
    int m_nOffered = 0;
    BOOL m_bTake = TRUE;
    std::vector<WPARAM> m_commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            m_commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

// Keys pass the owner chain first; what nobody takes gets the bar's
// dialog-like input: Tab is the dialog manager's, Escape cancels.
TEST_F(BarBases, KeysPassTheOwnerThenTheBarsDialogInput) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CProbeBar bar;
    ASSERT_TRUE(MakeBar(bar, CBRS_ALIGN_TOP, CRect(0, 0, 300, 40)));
    CKeyTakingOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"o", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    bar.SetOwner(&owner);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 20), &bar, 1));
    edit.SetFocus();
    // Setting the focus makes the edit notify its parent with a WM_COMMAND, which the bar passes
    // to its owner. Clearing the list leaves the commands that come from the keys.
    owner.m_commands.clear();
    for (WPARAM key : {(WPARAM)VK_TAB, (WPARAM)VK_ESCAPE}) {
        MSG msg = {};
        // Keys are addressed to the control with the focus, a child of the bar, as a message loop
        // would deliver them.
        msg.hwnd = edit.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        owner.m_bTake = TRUE;
        owner.m_nOffered = 0;
        EXPECT_TRUE(bar.PreTranslateMessage(&msg)) << key << " taken by the owner";
        EXPECT_EQ(1, owner.m_nOffered);
        owner.m_bTake = FALSE;
        // The same key again, now refused by the owner. The result is still TRUE because the bar's
        // dialog input uses it up, and the count of 2 shows that the owner was asked first.
        EXPECT_TRUE(bar.PreTranslateMessage(&msg)) << key;
        EXPECT_EQ(2, owner.m_nOffered);
    }
    // Four passes leave one command: Tab sends none, and Escape sends none while the owner takes
    // it, so IDCANCEL comes from the refused Escape alone.
    EXPECT_EQ(owner.m_commands, (std::vector<WPARAM>{MAKEWPARAM(IDCANCEL, BN_CLICKED)})) << "Escape cancels";
    MSG paint = {};
    paint.hwnd = bar.GetSafeHwnd();
    paint.message = WM_PAINT;
    EXPECT_FALSE(bar.PreTranslateMessage(&paint)) << "no input";
    bar.DestroyWindow();
    owner.DestroyWindow();
}
