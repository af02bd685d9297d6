// The tabbed toolbar: its creation styles, its toolbars as tabs, its size
// following the largest toolbar, the hosted toolbars outliving it, and the
// tab window's note of a new active tab; the font combo's font-type strip.
#include "ToolbarTestSupport.h"

#include "res/ruza_fonts.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTabbedToolbar.h"

#include <memory>

namespace tabbedtest {

using ctltest::Pump;

constexpr DWORD kGripperStyle = CBRS_GRIPPER;

// A toolbar of plain text buttons, laid out.
std::unique_ptr<tbtest::CProbeToolBar> MakeHostedBar(CWnd& parent, UINT id, LPCTSTR title, int buttons) {
    // The caller owns the bar. If its window cannot be created the object is freed here and the
    // caller gets null, which MakeBars asserts against.
    auto bar = std::make_unique<tbtest::CProbeToolBar>();
    if (!bar->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, id))
        return nullptr;
    // AddTab takes the tab's label from this window text.
    bar->SetWindowText(title);
    // Command ids follow the bar's own id: 0x7E00 with two buttons uses 0x7E01 and 0x7E02, and
    // 0x7E20 with six uses 0x7E21 to 0x7E26, so the two bars never share one.
    for (int i = 0; i < buttons; ++i)
        bar->AddButton(new CRuzaToolbarButton(id + 1 + (UINT)i, -1, _T("Button"), FALSE, TRUE));
    bar->AdjustLocations();
    return bar;
}

class TabbedToolbarTest : public tbtest::ToolbarWindowTest {
protected:
    void TearDown() override {
        // The tabbed bar goes first, while the toolbars it hosts still exist, and all three go
        // before the base class takes down the parent window. Left to the members' own
        // destructors, they would outlive it.
        tabbed.reset();
        narrow.reset();
        wide.reset();
        ToolbarWindowTest::TearDown();
    }
    // Called by the tests that host toolbars. Six buttons against two make one bar clearly wider,
    // which the size test needs.
    void MakeBars() {
        narrow = MakeHostedBar(parent, 0x7E00, _T("Narrow"), 2);
        wide = MakeHostedBar(parent, 0x7E20, _T("Wide"), 6);
        ASSERT_NE(narrow, nullptr);
        ASSERT_NE(wide, nullptr);
    }
    // Only the object is made here. It has no window and no tab window until a test calls Create.
    std::unique_ptr<CRuzaTabbedToolbar> tabbed = std::make_unique<CRuzaTabbedToolbar>();
    std::unique_ptr<tbtest::CProbeToolBar> narrow, wide;
};

TEST_F(TabbedToolbarTest, CreationStylesFollowTheControlStyle) {
    // The gripper expected depends on ctrlStyle alone, as the first two cases differ in nothing
    // else. The last asks for a left alignment and a right border, which must both be dropped.
    struct Case {
        DWORD style, ctrlStyle;
        BOOL gripper;
    } cases[] = {
        {WS_CHILD | WS_VISIBLE | CBRS_TOP, RUZA_BAR_CAN_FLOAT, TRUE},
        {WS_CHILD | WS_VISIBLE | CBRS_TOP, 0, FALSE},
        {WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, RUZA_BAR_CAN_FLOAT, TRUE},
    };
    for (const Case& c : cases) {
        CRuzaTabbedToolbar bar;
        ASSERT_TRUE(bar.Create(&parent, c.style, 0x7E40, c.ctrlStyle));
        EXPECT_EQ((bar.GetBarStyle() & kGripperStyle) != 0, c.gripper);
        EXPECT_EQ(bar.GetBarStyle() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_BORDER_RIGHT), 0u);
        ASSERT_NE(bar.GetTabWnd(), nullptr);
        EXPECT_EQ(bar.GetTabWnd()->GetParent(), &bar);
        EXPECT_EQ(bar.GetTabWnd()->GetDlgCtrlID(), 101);
        // The tab window must not destroy the toolbars it hosts, since others own them.
        EXPECT_FALSE(bar.GetTabWnd()->IsAutoDestroyWindow());
        EXPECT_FALSE(bar.GetTabWnd()->IsWrappingEnabled());
        EXPECT_FALSE(bar.GetTabWnd()->IsTabSwapEnabled());
        EXPECT_EQ(bar.GetTabWnd()->GetTabCloseButtonMode(), 0);
        EXPECT_EQ(bar.GetBorders(), CRect(0, 0, 0, 0));
        // Listed among the toolbars while it has a window.
        EXPECT_NE(CRuzaToolBar::GetAllToolbars().Find(&bar), nullptr);
        bar.DestroyWindow();
        EXPECT_EQ(CRuzaToolBar::GetAllToolbars().Find(&bar), nullptr);
        // The tab window goes with the bar, so a pointer taken from GetTabWnd earlier is stale
        // after DestroyWindow.
        EXPECT_EQ(bar.GetTabWnd(), nullptr);
    }
}

TEST_F(TabbedToolbarTest, AddTabNeedsTheTabWindow) {
    MakeBars();
    // The object exists but was never created. The call has to refuse before it touches the
    // toolbar, which therefore keeps its parent.
    EXPECT_FALSE(tabbed->AddTab(narrow.get(), TRUE, TRUE, FALSE));
    EXPECT_EQ(narrow->GetParent(), &parent);
}

TEST_F(TabbedToolbarTest, ToolbarsBecomeTabsLabelledWithTheirTitles) {
    MakeBars();
    ASSERT_TRUE(tabbed->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7E40));
    // Set explicitly, so that the check after AddTab proves the gripper was taken away and not
    // merely absent from the start.
    narrow->SetBarStyle(narrow->GetBarStyle() | kGripperStyle);
    ASSERT_TRUE(tabbed->AddTab(narrow.get(), TRUE, TRUE, FALSE));
    CRuzaTabWnd* tabs = tabbed->GetTabWnd();
    // The toolbar becomes a child of the inner tab window, not of the tabbed bar itself.
    EXPECT_EQ(narrow->GetParent(), tabs);
    EXPECT_EQ(narrow->GetBarStyle() & kGripperStyle, 0u);
    CString label;
    ASSERT_TRUE(tabs->GetTabLabel(0, label));
    EXPECT_STREQ((LPCTSTR)label, _T("Narrow"));
    EXPECT_FALSE(tabs->IsTabDetachable(0));
    EXPECT_EQ(tabs->GetActiveTab(), 0);

    // Neither active nor visible: the active tab stays, the new one hides.
    ASSERT_TRUE(tabbed->AddTab(wide.get(), FALSE, FALSE, TRUE));
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_FALSE(tabs->IsTabVisible(1));
    EXPECT_FALSE(wide->IsWindowVisible());
    EXPECT_TRUE(narrow->IsWindowVisible());

    // Visible and active: it shows, the other hides.
    ASSERT_TRUE(tabs->ShowTab(1, TRUE));
    // The tab was added hidden, so it is shown before it is made active.
    ASSERT_TRUE(tabs->SetActiveTab(1));
    EXPECT_TRUE(wide->IsWindowVisible());
    EXPECT_FALSE(narrow->IsWindowVisible());
}

TEST_F(TabbedToolbarTest, BarGrowsByTheWidthOfAWiderToolbar) {
    MakeBars();
    // Hosted bars lose their grippers: measure them without.
    for (tbtest::CProbeToolBar* bar : {narrow.get(), wide.get()})
        bar->SetBarStyle(bar->GetBarStyle() & ~kGripperStyle);
    const CSize narrowSize = narrow->CalcFixedLayout(FALSE, TRUE);
    const CSize wideSize = wide->CalcFixedLayout(FALSE, TRUE);
    // If both bars were equally wide, the growth measured below would be zero and prove nothing.
    ASSERT_GT(wideSize.cx, narrowSize.cx);

    ASSERT_TRUE(tabbed->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7E40));
    ASSERT_TRUE(tabbed->AddTab(narrow.get(), TRUE, TRUE, FALSE));
    CRuzaTabWnd* tabs = tabbed->GetTabWnd();
    const int border = tabs->GetTabBorderSize();
    CRect tabsRect;
    tabs->GetWindowRect(&tabsRect);
    EXPECT_EQ(tabsRect.Width(), narrowSize.cx + 2 * border);
    // For a toolbar of 100 by 22, tabs 20 high and a border of 1, the tab window would be 102 wide
    // and 20 + 22 + 2 + 2 = 46 high.
    EXPECT_EQ(tabsRect.Height(), tabs->GetTabsHeight() + narrowSize.cy + 2 * border + 2);
    const CSize first = tabbed->CalcFixedLayout(FALSE, TRUE);

    ASSERT_TRUE(tabbed->AddTab(wide.get(), TRUE, TRUE, FALSE));
    const CSize second = tabbed->CalcFixedLayout(FALSE, TRUE);
    // Borders and tab height are the same in both measurements and cancel out, so only the
    // toolbars' difference remains: from 100 to 280 wide, the bar grows by 180.
    EXPECT_EQ(second.cx - first.cx, wideSize.cx - narrowSize.cx);
    EXPECT_EQ(second.cy - first.cy, wideSize.cy - narrowSize.cy);
    // The hosted bar fills the page area.
    CRect page;
    tabs->GetWndArea(page);
    CRect placed;
    wide->GetWindowRect(&placed);
    // GetWndArea answers in the tab window's client coordinates and GetWindowRect in screen ones,
    // so one is converted before they are compared.
    tabs->ScreenToClient(&placed);
    EXPECT_EQ(placed, page);
}

TEST_F(TabbedToolbarTest, DestroyingTheBarLeavesTheHostedToolbarsAlive) {
    MakeBars();
    ASSERT_TRUE(tabbed->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7E40));
    ASSERT_TRUE(tabbed->AddTab(narrow.get(), TRUE, TRUE, FALSE));
    ASSERT_TRUE(tabbed->AddTab(wide.get(), TRUE, FALSE, FALSE));
    // The handles are kept so that the checks below can tell the same windows living on from new
    // ones made in their place.
    const HWND narrowWnd = narrow->GetSafeHwnd();
    const HWND wideWnd = wide->GetSafeHwnd();
    tabbed->DestroyWindow();
    Pump();
    EXPECT_EQ(tabbed->GetTabWnd(), nullptr);
    EXPECT_TRUE(::IsWindow(narrowWnd));
    EXPECT_TRUE(::IsWindow(wideWnd));
    EXPECT_EQ(narrow->GetSafeHwnd(), narrowWnd);
    // Destroying a window destroys its children too, so the toolbars survive only by moving back
    // to the parent first.
    EXPECT_EQ(narrow->GetParent(), &parent);
    EXPECT_FALSE(wide->IsWindowVisible());
    // They still go as windows do: off the list of toolbars.
    const void* gone = narrow.get();
    narrow.reset();
    EXPECT_FALSE(::IsWindow(narrowWnd));
    EXPECT_EQ(CRuzaToolBar::GetAllToolbars().Find((CObject*)gone), nullptr);
}

TEST_F(TabbedToolbarTest, TabWindowTellsItsParentOfANewActiveTab) {
    MakeBars();
    CRuzaTabWnd tabs;
    ASSERT_TRUE(tabs.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 200, 100), &parent, 101,
                            CRuzaBaseTabWnd::LOCATION_TOP));
    tabs.AddTab(narrow.get(), _T("Narrow"));
    tabs.AddTab(wide.get(), _T("Wide"));
    // Adding the tabs may have sent notes of its own, and only those of the calls below are to be
    // counted.
    parent.notices.clear();
    ASSERT_TRUE(tabs.SetActiveTab(1));
    ASSERT_TRUE(tabs.SetActiveTab(1));  // no change: no note
    const std::vector<ctltest::Notice> notes = parent.Of(RUZA_ONCHANGE_ACTIVE_TAB);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, 1u);
    // The note carries the index of the new tab and a pointer to the tab window object, not its
    // handle.
    EXPECT_EQ(notes[0].lParam, (LPARAM)&tabs);
    // Both bars belong to the fixture, so they leave the tab window before it is destroyed and
    // takes its children along.
    narrow->SetParent(&parent);
    wide->SetParent(&parent);
    tabs.DestroyWindow();
}

TEST(FontTypeStrip, HoldsThePrinterAndTheTrueTypeMarkOnWhite) {
    CRuzaToolBarImages strip;
    // Set before loading, so that the strip is divided into images 16 wide; the count of two
    // depends on it.
    ASSERT_TRUE(strip.SetImageSize(CSize(16, 15)));
    ASSERT_TRUE(strip.Load(IDB_RUZA_FONT_TYPES));
    EXPECT_EQ(strip.GetCount(), 2);
    // Each image has ink on the white ground, and the two differ.
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, strip.GetStripBitmap());
    int ink[2] = {0, 0};
    int differ = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            // The second image starts at x 16, so a and b are the same spot in each image.
            const COLORREF a = ::GetPixel(dc, x, y), b = ::GetPixel(dc, 16 + x, y);
            ink[0] += a != RGB(255, 255, 255);
            ink[1] += b != RGB(255, 255, 255);
            differ += a != b;
        }
    EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 255, 255));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    // The limits are out of 16 x 15 = 240 pixels for each image.
    EXPECT_GT(ink[0], 40);
    EXPECT_GT(ink[1], 20);
    EXPECT_GT(differ, 40);
}

}  // namespace tabbedtest

namespace tabbedtest {

// The strip is painted: each tab's label shows in the text colour inside
// its rectangle, and the active toolbar lies under the strip.
TEST_F(TabbedToolbarTest, TheTabStripPaintsItsLabels) {
    MakeBars();
    ASSERT_TRUE(tabbed->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7E40));
    ASSERT_TRUE(tabbed->AddTab(narrow.get(), TRUE, TRUE, FALSE));
    ASSERT_TRUE(tabbed->AddTab(wide.get(), TRUE, FALSE, FALSE));
    CRuzaTabWnd* tabs = tabbed->GetTabWnd();
    CRect client;
    tabs->GetClientRect(&client);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made to match the screen and not dc: a new memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours tested below.
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF sentinel = RGB(1, 254, 3);
    dc.FillSolidRect(client, sentinel);
    // Has the window paint into the bitmap, so the result does not depend on what covers it on the
    // screen.
    tabs->SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    for (int tab = 0; tab < 2; ++tab) {
        CRect rect;
        ASSERT_TRUE(tabs->GetTabRect(tab, rect));
        ASSERT_FALSE(rect.IsRectEmpty());
        int inked = 0, untouched = 0;
        CRect inner = rect;
        inner.DeflateRect(4, 3);  // away from the tab's edges
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF at = dc.GetPixel(x, y);
                // Label ink: dark against the light tab face (antialiased).
                const BOOL dark = GetRValue(at) < 0x70 && GetGValue(at) < 0x70 && GetBValue(at) < 0x70;
                // Ink counts only away from the edges, where a dark tab outline could pass for
                // text, while untouched pixels are sought over the whole tab.
                inked += dark && inner.PtInRect(CPoint(x, y)) ? 1 : 0;
                untouched += at == sentinel ? 1 : 0;
            }
        EXPECT_GT(inked, 10) << "the label of tab " << tab;
        EXPECT_EQ(0, untouched) << "tab " << tab << " is filled";
    }
    CRect area, strip;
    tabs->GetWndArea(area);
    tabs->GetTabRect(0, strip);
    // The bottom is exclusive, so equal values mean that the two touch without overlapping.
    EXPECT_LE(strip.bottom, area.top) << "the strip sits above the toolbar";
    // bitmap is destroyed before dc, being declared after it, and GDI does not delete a bitmap
    // that is still selected.
    dc.SelectObject(old);
}

}  // namespace tabbedtest
