// The ribbon panel beyond its layout: the buttons of the user tools made
// anew while the bar and the panel hold the old ones, the lists of its
// elements, the strips between buttons groups, and a gallery popup that the
// keyboard scrolls one row ahead.
#include "RibbonPaletteIconTestPeer.h"
#include "RibbonTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/toolbars/RuzaUserTool.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <vector>

using ribbontest::FillCategory;
using ribbontest::FillStrip;

namespace {

class RibbonPanelOnBar : public ribbontest::RibbonPopupTest {
protected:
    // Lays the category out across the bar as the bar does after a change.
    void LayOutCategory() {
        CClientDC dc(&bar);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        category->SetRect(CRect(0, 0, 2000, category->GetMaxHeight(&dc) + 30));
        category->CleanUpSizes();
        category->RecalcLayout(&dc);
        dc.SelectObject(old);
    }
    static std::vector<UINT> Ids(const CRuzaRibbonPanel* panel) {
        std::vector<UINT> ids;
        for (int i = 0; i < panel->GetCount(); ++i) ids.push_back(panel->GetElement(i)->GetID());
        return ids;
    }
    static LPARAM At(CPoint point) { return MAKELPARAM(point.x, point.y); }
    // Draws `element`'s icon of two halves, red and blue, into `imageRect`
    // on a left-to-right bar, then on a right-to-left bar into a mirrored
    // DC: the icon's middle row on the device, wherever the DC put it, keeps
    // its left side red and its right side blue.
    void ExpectIconKeepsItsSides(CRuzaBaseRibbonElement& element, const CRect& imageRect) {
        vmtest::ProbeCanvas canvas(64, 64);
        const int row = imageRect.CenterPoint().y;
        for (BOOL rtl : {FALSE, TRUE}) {
            SCOPED_TRACE(rtl);
            bar.ModifyStyleEx(rtl ? 0 : WS_EX_LAYOUTRTL, rtl ? WS_EX_LAYOUTRTL : 0);
            canvas.Clear();
            if (rtl) ::SetLayout(canvas.DC()->GetSafeHdc(), LAYOUT_RTL);
            element.DrawImage(canvas.DC(), 1, imageRect);
            ::SetLayout(canvas.DC()->GetSafeHdc(), 0);
            std::vector<COLORREF> drawn;
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.At(x, row) != vmtest::kSentinel) drawn.push_back(canvas.At(x, row));
            ASSERT_EQ(drawn.size(), 16u);
            EXPECT_EQ(drawn.front(), RGB(255, 0, 0));
            EXPECT_EQ(drawn.back(), RGB(0, 0, 255));
        }
        bar.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    }
    // Opens the gallery (`count` icons in `columns`, resizable) and gives
    // its popup the height the user dragged it to; NULL when it did not
    // open.
    CRuzaRibbonPanelMenuBar* OpenGallery(CRuzaRibbonPaletteButton& gallery, int count, int columns, int height) {
        CRuzaToolBarImages images;
        FillStrip(images, CSize(32, 32), count);
        gallery.SetImages(images);
        gallery.SetButtonMode(TRUE);
        gallery.SetMenuColumns(columns);
        gallery.EnableMenuResize(TRUE);
        Place(gallery, CRect(10, 10, 60, 40));
        gallery.OnShowPopupMenu();
        ctltest::Pump();
        auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, gallery.GetPopupMenu());
        if (popup == NULL) return NULL;
        CRuzaRibbonPanelMenuBar& menuBar = popup->GetRibbonMenuBar();
        CRect client;
        menuBar.GetClientRect(&client);
        menuBar.SetWindowPos(NULL, 0, 0, client.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        menuBar.InvalidateLayout();
        menuBar.AdjustLocations();
        return &menuBar;
    }
};

// An element that shows a backstage page beside itself.
class CPanelTestAttaching : public CRuzaRibbonButton {
public:
    CPanelTestAttaching() : CRuzaRibbonButton(700, L"Open") { page.SetID(701); }
    CRuzaBaseRibbonElement* GetBackstageAttachedItem() override { return &page; }
    CRuzaRibbonButton page;
};

// Records the strips the panel asks the look to draw between groups.
class CPanelTestSeparatorLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CPanelTestSeparatorLook)
public:
    static int layoutOption;
    static std::vector<CRect> strips;
    static std::vector<CRuzaRibbonPanel*> backgrounds;
    static std::vector<CRuzaRibbonPanel*> captions;
    int GetRibbonPanelLayoutOption() override { return layoutOption; }
    int GetRibbonElementExtraMargin() override { return 3; }
    void OnDrawRibbonPanelSeparatorEx(CDC*, CRect rect) override { strips.push_back(rect); }
    COLORREF OnDrawRibbonPanel(CDC*, CRuzaRibbonPanel* panel, CRect, CRect) override {
        backgrounds.push_back(panel);
        return RGB(0, 0, 0);
    }
    void OnDrawRibbonPanelCaption(CDC*, CRuzaRibbonPanel* panel, CRect) override { captions.push_back(panel); }
};
IMPLEMENT_DYNCREATE(CPanelTestSeparatorLook, CRuzaVisualManager)
int CPanelTestSeparatorLook::layoutOption = 0;
std::vector<CRect> CPanelTestSeparatorLook::strips;
std::vector<CRuzaRibbonPanel*> CPanelTestSeparatorLook::backgrounds;
std::vector<CRuzaRibbonPanel*> CPanelTestSeparatorLook::captions;

}  // namespace

// The tools change while a tool button is highlighted, pressed on the bar
// and focused: the panel makes the buttons anew after the tools entry, and
// neither the bar nor the panel touches the old ones after.
TEST_F(RibbonPanelOnBar, ToolButtonsFollowTheToolsAndHeldOnesAreLetGoBeforeTheRebuild) {
    CRuzaUserToolsManager tools(32900, 32901, 32910);
    for (LPCTSTR label : {L"Notes", L"Calc && &sum", L"Web"}) {
        CRuzaUserTool* tool = tools.CreateNewTool();
        ASSERT_NE(tool, nullptr);
        tool->m_strLabel = label;
    }
    auto* panel = new CRuzaRibbonPanel(L"Tools");
    ASSERT_TRUE(panel->Add(new CRuzaRibbonButton(3000, L"Before", 0, 0)));
    ASSERT_TRUE(panel->Add(new CRuzaRibbonButton(32900, L"Tools entry", 1, -1)));
    ASSERT_TRUE(panel->Add(new CRuzaRibbonButton(3001, L"After", 1, -1)));
    ASSERT_TRUE(category->AddPanel(panel));
    bar.SetActiveCategory(category);
    ASSERT_EQ(bar.GetActiveCategory(), category);
    LayOutCategory();
    EXPECT_EQ(Ids(panel), (std::vector<UINT>{3000, 32900, 32901, 32902, 32903, 3001}));
    EXPECT_EQ(panel->GetElement(3)->GetText(), CString(L"Calc && &sum"));
    EXPECT_EQ(panel->GetElement(3)->GetToolTipText(), CString(L"Calc && &sum"));
    EXPECT_TRUE(panel->GetElement(1)->GetLayoutRect().IsRectEmpty()) << "the entry itself is not shown";

    CRuzaBaseRibbonElement* held = panel->GetElement(3);
    ASSERT_FALSE(held->GetLayoutRect().IsRectEmpty());
    const CPoint point = held->GetLayoutRect().CenterPoint();
    bar.SendMessage(WM_MOUSEMOVE, 0, At(point));
    ASSERT_EQ(panel->GetHighlighted(), held);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(point));
    ASSERT_EQ(bar.GetPressed(), held);
    panel->SetFocused(held);
    ASSERT_TRUE(held->IsFocused());

    // The first tool goes, a new one takes the lowest free command.
    POSITION first = tools.GetUserTools().GetHeadPosition();
    ASSERT_TRUE(tools.RemoveTool(DYNAMIC_DOWNCAST(CRuzaUserTool, tools.GetUserTools().GetAt(first))));
    tools.CreateNewTool()->m_strLabel = L"Added";
    LayOutCategory();
    EXPECT_EQ(Ids(panel), (std::vector<UINT>{3000, 32900, 32902, 32903, 32901, 3001}));
    EXPECT_EQ(bar.GetPressed(), nullptr) << "the bar let the old button go";
    EXPECT_EQ(panel->GetFocused(), nullptr);

    // Input that would reach what was held before: the keyboard starts
    // from the first element again, the mouse finds what lies under it.
    EXPECT_TRUE(panel->OnKey(VK_TAB));
    EXPECT_EQ(panel->GetFocused(), panel->GetElement(0));
    const CPoint elsewhere = panel->GetElement(5)->GetLayoutRect().CenterPoint();
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(elsewhere));
    bar.SendMessage(WM_LBUTTONUP, 0, At(elsewhere));
    EXPECT_FALSE(panel->GetElement(3)->IsPressed());

    // Shown collapsed with its popup open, the popup's copies of the tool
    // buttons forward to the ones about to go: it closes first.
    panel->ForceCollapse();
    {
        CClientDC dc(&bar);
        panel->Reposition(&dc, CRect(0, 0, 100, category->GetMaxHeight(&dc)));
    }
    ASSERT_TRUE(panel->IsCollapsed());
    ASSERT_NE(panel->ShowPopup(), nullptr);
    ctltest::Pump();
    ASSERT_TRUE(panel->GetDefaultButton().IsDroppedDown());
    LayOutCategory();
    EXPECT_EQ(panel->GetDefaultButton().GetPopupMenu(), nullptr);
    EXPECT_FALSE(panel->GetDefaultButton().IsDroppedDown());
    ctltest::Pump();
}

TEST(RibbonPanelLists, TheLauncherAndTheCollapsedButtonJoinTheListsAsThePanelKindSays) {
    struct Case {
        const char* name;
        UINT launch;
        BOOL mainPanel;
        BOOL launchListed, buttonListed;
    };
    const Case cases[] = {
        {"no launcher", 0, FALSE, FALSE, TRUE},
        {"launcher", 77, FALSE, TRUE, TRUE},
        {"application menu", 77, TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaRibbonMainPanel mainPanel;
        CRuzaRibbonPanel plain(L"Plain");
        CRuzaRibbonPanel& panel = c.mainPanel ? static_cast<CRuzaRibbonPanel&>(mainPanel) : plain;
        panel.GetLaunchButton().SetID(c.launch);
        auto* button = new CRuzaRibbonButton(5, L"Five");
        ASSERT_TRUE(panel.Add(button));
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> all;
        panel.GetElements(all);
        std::vector<CRuzaBaseRibbonElement*> got(all.GetData(), all.GetData() + all.GetSize());
        std::vector<CRuzaBaseRibbonElement*> expected = {button};
        if (c.launchListed) expected.push_back(&panel.GetLaunchButton());
        if (c.buttonListed) expected.push_back(&panel.GetDefaultButton());
        EXPECT_EQ(got, expected);
    }

    // A backstage page shown beside its button follows the panel's visible
    // elements; a page without a rectangle does not.
    for (BOOL shown : {FALSE, TRUE}) {
        SCOPED_TRACE(shown);
        CRuzaRibbonPanel panel(L"Backstage");
        auto* attaching = new CPanelTestAttaching;
        ASSERT_TRUE(panel.Add(attaching));
        attaching->SetRect(CRect(0, 0, 40, 20));
        if (shown) attaching->page.SetRect(CRect(50, 0, 300, 200));
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
        panel.GetVisibleElements(visible);
        std::vector<CRuzaBaseRibbonElement*> got(visible.GetData(), visible.GetData() + visible.GetSize());
        std::vector<CRuzaBaseRibbonElement*> expected = {attaching};
        if (shown) expected.push_back(&attaching->page);
        EXPECT_EQ(got, expected);
    }
}

// Buttons groups in rows: with a look that asks for them, the strip right
// of a group is drawn before the next element of the same row only.
TEST(RibbonPanelPaint, AStripFollowsAButtonsGroupOnlyBeforeTheNextElementOfItsRow) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CPanelTestSeparatorLook));
    vmtest::ProbeCanvas canvas(400, 120);
    CRuzaRibbonCategory category;
    FillCategory(category);
    auto* panel = new CRuzaRibbonPanel(L"Groups");
    ASSERT_TRUE(category.AddPanel(panel));
    std::vector<CRuzaRibbonButtonsGroup*> groups;
    for (UINT g = 0; g < 3; ++g) {
        auto* group = new CRuzaRibbonButtonsGroup;
        ASSERT_TRUE(group->AddButton(new CRuzaRibbonButton(10 + g, L"", 1, -1)));
        ASSERT_TRUE(panel->Add(group));
        groups.push_back(group);
    }
    auto* last = new CRuzaRibbonButton(20, L"Tail", 1, -1);
    ASSERT_TRUE(panel->Add(last));
    panel->SetRect(CRect(0, 0, 400, 100));
    // Row 0: group, group; row 1: group, button.
    const CRect rects[] = {{4, 4, 40, 26}, {44, 4, 80, 26}, {4, 30, 40, 52}, {44, 30, 90, 52}};
    const int rows[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        panel->GetElement(i)->SetRect(rects[i]);
        panel->GetElement(i)->SetRow(rows[i]);
    }
    struct Case {
        int option;
        std::vector<CRect> strips;
    };
    const Case cases[] = {
        {0, {}},
        {1, {CRect(40, 4, 43, 26), CRect(40, 30, 43, 52)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        CPanelTestSeparatorLook::layoutOption = c.option;
        CPanelTestSeparatorLook::strips.clear();
        panel->DoPaint(canvas.DC());
        EXPECT_EQ(CPanelTestSeparatorLook::strips, c.strips);
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// Walking down a gallery popup taller than its window with the keyboard:
// the icons scroll a whole row before the next row would leave the gallery,
// and the highlighted icon always stays inside it.
TEST_F(RibbonPanelOnBar, TheKeyboardScrollsAGalleryPopupOneRowAhead) {
    CRuzaRibbonPaletteButton gallery(61, L"Shapes");
    // A height that is no whole number of rows.
    CRuzaRibbonPanelMenuBar* opened = OpenGallery(gallery, 120, 4, 211);
    ASSERT_NE(opened, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = *opened;
    CRuzaRibbonPanel* panel = menuBar.GetPanel();
    CScrollBar* scroll = menuBar.GetPaletteScrollBar();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->IsWindowEnabled());

    int rowHeight = 0;
    BOOL scrolled = FALSE;
    for (int key = 0; key < 20; ++key) {
        panel->OnKey(VK_DOWN);
        auto* icon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, panel->GetHighlighted());
        ASSERT_NE(icon, nullptr) << key;
        rowHeight = icon->GetLayoutRect().Height();
        const CRect rectGallery = panel->GetGalleryRect();
        EXPECT_GE(icon->GetLayoutRect().top, rectGallery.top) << key;
        EXPECT_LE(icon->GetLayoutRect().bottom, rectGallery.bottom) << key;
        EXPECT_EQ(panel->GetPaletteScrollPos() % rowHeight, 0) << key;
        EXPECT_EQ(scroll->GetScrollPos(), panel->GetPaletteScrollPos()) << key;
        scrolled = scrolled || panel->GetPaletteScrollPos() > 0;
    }
    EXPECT_TRUE(scrolled);
    // And back up to the first icon: whole rows again, down to the top.
    for (int key = 0; key < 19; ++key) {
        panel->OnKey(VK_UP);
        EXPECT_EQ(panel->GetPaletteScrollPos() % rowHeight, 0) << key;
    }
    EXPECT_EQ(panel->GetHighlighted(), panel->GetFirstTabStop());
    EXPECT_EQ(panel->GetPaletteScrollPos(), 0);
    gallery.ClosePopupMenu();
    ctltest::Pump();
}

namespace {

// A gallery that leaves room after each group.
class CPanelTestGroupedGallery : public CRuzaRibbonPaletteButton {
public:
    CPanelTestGroupedGallery() : CRuzaRibbonPaletteButton(63, L"Grouped") {}
    int GetGroupOffset() const override { return 6; }
};

}  // namespace

// A gallery popup laid out at its natural height: icons wrap only when the
// row already holds one, a group without a caption adds its space only after
// the first group, and each icon knows which of its sides has no icon beside
// it.
TEST_F(RibbonPanelOnBar, AGalleryLaysOutRowsGroupsAndTheIconsOpenSides) {
    CPanelTestGroupedGallery gallery;
    CRuzaToolBarImages images;
    FillStrip(images, CSize(32, 32), 8);
    gallery.SetImages(images);
    CRuzaRibbonPanel panel(&gallery);
    std::vector<CRuzaRibbonPaletteIcon*> icons;
    auto icon = [&]() {
        icons.push_back(new CRuzaRibbonPaletteIcon(&gallery, (int)icons.size()));
        return icons.back();
    };
    auto* caption = new CRuzaRibbonLabel(L"More");
    auto* openGroup = new CRuzaRibbonLabel(L"");
    auto* laterGroup = new CRuzaRibbonLabel(L"");
    // No caption, five icons, a caption, two icons, no caption, one icon.
    std::vector<CRuzaBaseRibbonElement*> order = {openGroup};
    for (int i = 0; i < 5; ++i) order.push_back(icon());
    order.push_back(caption);
    for (int i = 0; i < 2; ++i) order.push_back(icon());
    order.push_back(laterGroup);
    order.push_back(icon());
    for (CRuzaBaseRibbonElement* element : order) ASSERT_TRUE(panel.AddNewElement(element));

    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    const CSize cell = icons[0]->GetSize(&dc);
    ASSERT_GT(cell.cx, 0);
    // Three icons to a row; the open height (bottom 0) shows no scroll bar.
    panel.RepositionPalette(&dc, CRect(0, 0, 3 * cell.cx + cell.cx / 2, 0));
    EXPECT_TRUE(openGroup->GetLayoutRect().IsRectEmpty());
    const int captionTop = 2 * cell.cy + 1;
    const int captionHeight = caption->GetLayoutRect().Height();
    ASSERT_GT(captionHeight, 0);
    EXPECT_EQ(caption->GetLayoutRect(), CRect(0, captionTop, 3 * cell.cx + cell.cx / 2, captionTop + captionHeight));
    const int thirdRow = captionTop + captionHeight + 6;
    const int lastRow = thirdRow + cell.cy + 1 + 6;
    struct Place {
        int column;
        int top;
        BOOL firstInRow, lastInRow, firstInColumn, lastInColumn;
    };
    const Place places[] = {
        {0, 0, TRUE, FALSE, TRUE, FALSE},       {1, 0, FALSE, FALSE, TRUE, FALSE},
        {2, 0, FALSE, TRUE, TRUE, TRUE},        {0, cell.cy, TRUE, FALSE, FALSE, TRUE},
        {1, cell.cy, FALSE, TRUE, FALSE, TRUE}, {0, thirdRow, TRUE, FALSE, TRUE, TRUE},
        {1, thirdRow, FALSE, TRUE, TRUE, TRUE}, {0, lastRow, TRUE, TRUE, TRUE, TRUE},
    };
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        const Place& p = places[i];
        EXPECT_EQ(icons[i]->GetLayoutRect(), CRect(CPoint(p.column * cell.cx, p.top), cell));
        EXPECT_EQ(CRuzaRibbonPaletteIconTestPeer::IsFirstInRow(*icons[i]), p.firstInRow);
        EXPECT_EQ(CRuzaRibbonPaletteIconTestPeer::IsLastInRow(*icons[i]), p.lastInRow);
        EXPECT_EQ(icons[i]->IsFirstInColumn(), p.firstInColumn);
        EXPECT_EQ(icons[i]->IsLastInColumn(), p.lastInColumn);
    }
    EXPECT_EQ(panel.GetRect().bottom, lastRow + cell.cy) << "the natural height";
    EXPECT_EQ(panel.GetRect().Width(), 3 * cell.cx + cell.cx / 2) << "no room for a scroll bar";

    // Narrower than one icon: each icon keeps the row it starts.
    panel.RepositionPalette(&dc, CRect(0, 0, cell.cx / 2, 0));
    EXPECT_EQ(icons[0]->GetLayoutRect().TopLeft(), CPoint(0, 0));
    EXPECT_EQ(icons[1]->GetLayoutRect().TopLeft(), CPoint(0, cell.cy));
    dc.SelectObject(old);
}

// The arrows in a gallery popup go to the icon that lies their way: Down to
// the one below, Right to the next in the row; past the last row Down wraps
// to the first icon, past the first Up to the last.
TEST_F(RibbonPanelOnBar, TheArrowsInAGalleryPopupMoveByRowAndColumn) {
    CRuzaRibbonPaletteButton gallery(62, L"Styles");
    CRuzaRibbonPanelMenuBar* opened = OpenGallery(gallery, 12, 4, 400);
    ASSERT_NE(opened, nullptr);
    CRuzaRibbonPanel* panel = opened->GetPanel();
    ASSERT_TRUE(panel->OnKey(VK_DOWN));
    ASSERT_NE(panel->GetHighlighted(), nullptr);
    const CRect first = panel->GetHighlighted()->GetLayoutRect();
    auto cell = [&](int column, int row) {
        return first + CPoint(column * first.Width(), row * first.Height());
    };
    struct Step {
        UINT key;
        int column;
        int row;
    };
    const Step steps[] = {
        {VK_DOWN, 0, 1}, {VK_RIGHT, 1, 1}, {VK_DOWN, 1, 2}, {VK_RIGHT, 2, 2}, {VK_UP, 2, 1},
        {VK_LEFT, 1, 1}, {VK_UP, 1, 0},    {VK_DOWN, 1, 1}, {VK_DOWN, 1, 2},
        {VK_DOWN, 0, 0},  // past the last row: the first icon
        {VK_UP, 3, 2},    // past the first row: the last icon
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.key << " to " << step.column << "," << step.row);
        EXPECT_TRUE(panel->OnKey(step.key));
        ASSERT_NE(panel->GetHighlighted(), nullptr);
        EXPECT_EQ(panel->GetHighlighted()->GetLayoutRect(), cell(step.column, step.row));
    }
    gallery.ClosePopupMenu();
    ctltest::Pump();
}

// The popup of a collapsed panel shows the panel as on the bar, with its
// background and caption; a menu of a button's sub-items shows neither.
TEST_F(RibbonPanelOnBar, ACollapsedPanelsPopupKeepsTheBackgroundAndCaptionAMenuHasNeither) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CPanelTestSeparatorLook));
    auto* panel = new CRuzaRibbonPanel(L"Clipboard");
    ASSERT_TRUE(panel->Add(new CRuzaRibbonButton(2000, L"Paste special", 0, 0)));
    ASSERT_TRUE(panel->Add(new CRuzaRibbonButton(2001, L"Cut", 1, -1)));
    auto* split = new CRuzaRibbonButton(2002, L"Copy", 2, -1);
    split->AddSubItem(new CRuzaRibbonButton(2003, L"Copy as picture", -1, -1));
    ASSERT_TRUE(panel->Add(split));
    ASSERT_TRUE(category->AddPanel(panel));
    bar.SetActiveCategory(category);
    {
        CClientDC dc(&bar);
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        const int height = category->GetMaxHeight(&dc);
        panel->RecalcWidths(&dc, height);
        panel->ForceCollapse();
        panel->Reposition(&dc, CRect(0, 0, 100, height));
        dc.SelectObject(old);
    }
    ASSERT_TRUE(panel->IsCollapsed());
    CRuzaRibbonPanelMenu* popup = panel->ShowPopup();
    ASSERT_NE(popup, nullptr);
    ctltest::Pump();
    CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
    ASSERT_NE(shown, panel) << "a copy";
    ASSERT_FALSE(shown->GetCaptionRect().IsRectEmpty());

    vmtest::ProbeCanvas canvas(600, 300);
    CPanelTestSeparatorLook::backgrounds.clear();
    CPanelTestSeparatorLook::captions.clear();
    shown->DoPaint(canvas.DC());
    EXPECT_EQ(CPanelTestSeparatorLook::backgrounds, std::vector<CRuzaRibbonPanel*>{shown});
    EXPECT_EQ(CPanelTestSeparatorLook::captions, std::vector<CRuzaRibbonPanel*>{shown});

    // The copy's split button opens its sub-items as a menu.
    CRuzaBaseRibbonElement* copy = shown->FindByID(2002);
    ASSERT_NE(copy, nullptr);
    copy->OnShowPopupMenu();
    ctltest::Pump();
    auto* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, copy->GetPopupMenu());
    ASSERT_NE(menu, nullptr);
    CPanelTestSeparatorLook::backgrounds.clear();
    CPanelTestSeparatorLook::captions.clear();
    menu->GetRibbonMenuBar().GetPanel()->DoPaint(canvas.DC());
    EXPECT_TRUE(CPanelTestSeparatorLook::backgrounds.empty());
    EXPECT_TRUE(CPanelTestSeparatorLook::captions.empty());
    popup->SendMessage(WM_CLOSE);
    ctltest::Pump();
    CRuzaVisualManager::SetDefaultManager(NULL);
}

namespace {

// A 16 x 16 icon, red on its left half and blue on its right.
HICON PanelTestTwoToneIcon() {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    HDC screen = ::GetDC(NULL);
    HBITMAP color = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), color);
    dc.FillSolidRect(CRect(0, 0, 8, 16), RGB(255, 0, 0));
    dc.FillSolidRect(CRect(8, 0, 16, 16), RGB(0, 0, 255));
    ::SelectObject(dc.GetSafeHdc(), old);
    const std::vector<BYTE> opaque(2 * 16, 0);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, opaque.data());
    ICONINFO icon = {TRUE, 0, 0, mask, color};
    HICON result = ::CreateIconIndirect(&icon);
    ::DeleteObject(color);
    ::DeleteObject(mask);
    return result;
}

}  // namespace

// The collapsed button's own icon is drawn centred; on a right-to-left bar
// into a mirrored DC it keeps its sides.
TEST_F(RibbonPanelOnBar, TheCollapsedButtonsIconKeepsItsSidesOnARightToLeftBar) {
    auto* panel = new CRuzaRibbonPanel(L"Clipboard", PanelTestTwoToneIcon(), TRUE);
    ASSERT_TRUE(category->AddPanel(panel));
    CRuzaRibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.SetParentCategory(category);
    ASSERT_EQ(button.GetTopLevelRibbonBar(), &bar);
    ExpectIconKeepsItsSides(button, CRect(10, 10, 42, 42));
}

// A button's icon on a right-to-left bar, into a mirrored DC, keeps its
// sides too.
TEST_F(RibbonPanelOnBar, AButtonsIconKeepsItsSidesOnARightToLeftBar) {
    CRuzaRibbonButton button(4001, PanelTestTwoToneIcon(), L"Icon", TRUE);
    button.SetParentCategory(category);
    button.SetParentRibbonBar(&bar);
    ExpectIconKeepsItsSides(button, CRect(10, 10, 26, 26));
}

// A gallery popup made taller than its icons keeps its scroll bar, shown
// with both arrows disabled.
TEST_F(RibbonPanelOnBar, AGalleryPopupWhoseIconsFitShowsItsScrollBarDisabled) {
    CRuzaRibbonPaletteButton gallery(62, L"Few");
    CRuzaRibbonPanelMenuBar* opened = OpenGallery(gallery, 6, 3, 400);
    ASSERT_NE(opened, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = *opened;
    CScrollBar* scroll = menuBar.GetPaletteScrollBar();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->IsWindowVisible());
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetScrollBarInfo(scroll->GetSafeHwnd(), OBJID_CLIENT, &info));
    EXPECT_NE(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE, 0u) << "up arrow";
    EXPECT_NE(info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE, 0u) << "down arrow";
    gallery.ClosePopupMenu();
    ctltest::Pump();
}

// The mouse entering and leaving a panel (not over any element) redraws
// the panel at once; moving inside it does not.
TEST_F(RibbonPanelOnBar, APanelIsRedrawnWhenTheMouseEntersOrLeavesIt) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CPanelTestSeparatorLook));
    auto* panel = new CRuzaRibbonPanel(L"A caption wider than its button");
    ASSERT_TRUE(panel->Add(new CRuzaRibbonButton(2100, L"Go", 1, -1)));
    ASSERT_TRUE(category->AddPanel(panel));
    bar.SetActiveCategory(category);
    LayOutCategory();
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ctltest::Pump();
    const CRect caption = panel->GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    ASSERT_EQ(panel->HitTest(caption.CenterPoint()), nullptr);
    struct Step {
        const char* name;
        CPoint point;
        BOOL highlighted;
        size_t redraws;
    };
    const Step steps[] = {
        {"enters", caption.CenterPoint(), TRUE, 1},
        {"moves inside", caption.CenterPoint() + CSize(1, 0), TRUE, 0},
        {"leaves", CPoint(panel->GetRect().right + 200, caption.CenterPoint().y), FALSE, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CPanelTestSeparatorLook::backgrounds.clear();
        bar.SendMessage(WM_MOUSEMOVE, 0, At(step.point));
        EXPECT_EQ(panel->IsHighlighted(), step.highlighted);
        size_t redraws = 0;
        for (CRuzaRibbonPanel* drawn : CPanelTestSeparatorLook::backgrounds) redraws += drawn == panel;
        EXPECT_EQ(redraws, step.redraws);
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

namespace {

// Counts the default actions a screen reader asks of it.
class CPanelTestAccButton : public CRuzaRibbonButton {
public:
    CPanelTestAccButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text, 0, -1) {}
    void OnAccDefaultAction() override { ++actions; }
    int actions = 0;
};

}  // namespace

// The panel as an accessible group on the bar: its parent, the locations of
// itself and its elements, the walk between its elements and to the panels
// beside it, hit tests and default actions by element number.
TEST_F(RibbonPanelOnBar, APanelAnswersScreenReadersForItselfAndItsElements) {
    auto* first = new CRuzaRibbonPanel(L"First");
    auto* copy = new CPanelTestAccButton(3100, L"Copy");
    auto* cut = new CPanelTestAccButton(3101, L"Cut");
    ASSERT_TRUE(first->Add(copy));
    ASSERT_TRUE(first->Add(cut));
    auto* second = new CRuzaRibbonPanel(L"Second");
    ASSERT_TRUE(second->Add(new CRuzaRibbonButton(3102, L"Go", 0, -1)));
    ASSERT_TRUE(category->AddPanel(first));
    ASSERT_TRUE(category->AddPanel(second));
    bar.SetActiveCategory(category);
    LayOutCategory();
    CPoint origin(0, 0);
    bar.ClientToScreen(&origin);

    IDispatch* parent = NULL;
    ASSERT_EQ(first->get_accParent(&parent), S_OK);
    IAccessible* categoryAcc = category->GetAccessible();
    EXPECT_EQ(parent, categoryAcc);
    categoryAcc->Release();
    if (parent != NULL) parent->Release();

    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT child = self;
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(first->accLocation(&x, &y, &w, &h, self), S_OK);
    EXPECT_EQ(CRect(x, y, x + w, y + h), first->GetRect() + origin);
    child.lVal = 2;
    ASSERT_EQ(first->accLocation(&x, &y, &w, &h, child), S_OK);
    EXPECT_EQ(CRect(x, y, x + w, y + h), cut->GetLayoutRect() + origin);
    child.lVal = 3;
    EXPECT_EQ(first->accLocation(&x, &y, &w, &h, child), E_INVALIDARG);

    struct Nav {
        long dir;
        long start;
        HRESULT result;
        VARTYPE vt;
        long id;                     // for VT_I4
        CRuzaRibbonPanel* panel;     // for VT_DISPATCH
    };
    const Nav navs[] = {
        {NAVDIR_FIRSTCHILD, 0, S_OK, VT_I4, 1, NULL},
        {NAVDIR_LASTCHILD, 0, S_OK, VT_I4, 2, NULL},
        {NAVDIR_NEXT, 1, S_OK, VT_I4, 2, NULL},
        {NAVDIR_RIGHT, 2, S_FALSE, VT_EMPTY, 0, NULL},
        {NAVDIR_PREVIOUS, 2, S_OK, VT_I4, 1, NULL},
        {NAVDIR_PREVIOUS, 1, S_FALSE, VT_EMPTY, 0, NULL},
        {NAVDIR_RIGHT, 0, S_OK, VT_DISPATCH, 0, second},
        {NAVDIR_LEFT, 0, S_FALSE, VT_EMPTY, 0, NULL},
        {NAVDIR_DOWN, 1, S_FALSE, VT_EMPTY, 0, NULL},
    };
    for (const Nav& n : navs) {
        SCOPED_TRACE(testing::Message() << n.dir << " from " << n.start);
        VARIANT start = self;
        start.lVal = n.start;
        VARIANT out;
        out.vt = VT_I4;
        out.lVal = -1;
        EXPECT_EQ(first->accNavigate(n.dir, start, &out), n.result);
        ASSERT_EQ(out.vt, n.vt);
        if (n.vt == VT_I4) EXPECT_EQ(out.lVal, n.id);
        if (n.vt == VT_DISPATCH) {
            IAccessible* expected = n.panel->GetAccessible();
            EXPECT_EQ(out.pdispVal, expected);
            expected->Release();
            out.pdispVal->Release();
        }
    }
    VARIANT named;
    named.vt = VT_BSTR;
    named.bstrVal = NULL;
    VARIANT out;
    EXPECT_EQ(first->accNavigate(NAVDIR_NEXT, named, &out), E_INVALIDARG);
    // From the last panel there is none to the right.
    EXPECT_EQ(second->accNavigate(NAVDIR_RIGHT, self, &out), S_FALSE);

    const CPoint onCut = cut->GetLayoutRect().CenterPoint() + origin;
    VARIANT hit;
    ASSERT_EQ(first->accHitTest(onCut.x, onCut.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);

    EXPECT_EQ(first->accDoDefaultAction(self), S_FALSE);
    child.lVal = 3;
    EXPECT_EQ(first->accDoDefaultAction(child), E_INVALIDARG);
    child.lVal = 2;
    EXPECT_EQ(first->accDoDefaultAction(child), S_OK);
    EXPECT_EQ(copy->actions, 0);
    EXPECT_EQ(cut->actions, 1);

    // A panel no window shows.
    CRuzaRibbonPanel loose(L"Loose");
    ASSERT_TRUE(loose.Add(new CRuzaRibbonButton(3103, L"Go", 0, -1)));
    EXPECT_EQ(loose.accLocation(&x, &y, &w, &h, self), S_FALSE);
    EXPECT_EQ(loose.accHitTest(onCut.x, onCut.y, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 0);
    EXPECT_EQ(loose.get_accParent(&parent), E_INVALIDARG);
}
