// The toolbox in both forms: page geometry (list rows and grid cells),
// choosing tools, the scroll buttons and the pan, tooltips in grid mode,
// pages that are not there, and pages destroyed while shown.
#include "OutlookTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxButton.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/panes/RuzaToolBoxPage.h"

#include "afx/afx.h"
#include "afx/commonctrls.h"
#include "controls/commctrl.h"
#include "controls/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace outlooktest;

namespace {

// MakeBox uses this id as it stands, MakeBoxEx adds 1 and a test's own third box adds 2, so the id
// in a recorded command tells which toolbox sent it.
constexpr UINT kToolBoxTestId = 0x7301;

// A frame that records the commands posted to it.
class ToolBoxTestFrame : public COutlookTestFrame {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    // WM_COMMAND stops here: it is stored and answered with 0, so the base frame's handling never
    // runs. Commands reach the frame through the message queue, so a test has to pump before it
    // counts them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.emplace_back(wParam, lParam);
            return 0;
        }
        return COutlookTestFrame::WindowProc(message, wParam, lParam);
    }
};

// Records the menu requests of either toolbox form; shows (TRUE) or leaves
// it to the bar's own menu (FALSE).
template <class Base, BOOL shows>
class ToolBoxMenuProbe : public Base {
public:
    // A request made outside a page arrives with a null page and tool -1. Both values are kept as
    // they came, so a test can tell that case from a click on a tool.
    BOOL OnShowToolboxMenu(CPoint, CRuzaToolBoxPage* page, int tool) override {
        menus.emplace_back(page, tool);
        return shows;
    }
    std::vector<std::pair<CRuzaToolBoxPage*, int>> menus;
};
using ToolBoxTestBox = ToolBoxMenuProbe<CRuzaToolBox, TRUE>;
using ToolBoxTestBoxEx = ToolBoxMenuProbe<CRuzaToolBoxEx, TRUE>;

// The labels are numbered from 0 like the button indexes. The tooltip and accessibility tests rely
// on this: button 1 must be called "Tool 1".
void ToolBoxFill(CRuzaToolBoxPage* page, int count) {
    for (int i = 0; i < count; ++i) {
        CString label;
        label.Format(L"Tool %d", i);
        page->AddButton(label, 0);
    }
}

// The point is in the client coordinates of the page, as mouse messages expect. WM_CONTEXTMENU
// wants screen coordinates, so the menu tests convert the centre themselves. An empty rectangle
// gives a point that is on no tool.
LPARAM ToolBoxAt(const CRect& rect) { return MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y); }

}  // namespace

// The toolbox classes are made by name, and none of them is stored in an
// archive's object stream.
TEST(ToolBoxClassRecords, MadeByNameAndNotSerialisable) {
    struct Case {
        const char* name;
        CRuntimeClass* base;
    };
    const Case cases[] = {
        {"CRuzaToolBoxPage", RUNTIME_CLASS(CRuzaControlBar)},
        {"CRuzaToolBox", RUNTIME_CLASS(CRuzaDockingControlBar)},
        {"CRuzaToolBoxEx", RUNTIME_CLASS(CRuzaTasksPane)},
    };
    for (const Case& c : cases) {
        // The lookup goes by the text name, so it fails if the class is not registered under
        // exactly this string. The assertion after it ends the test before the null result could
        // be used.
        CRuntimeClass* cls = CRuntimeClass::FromName(CString(c.name));
        ASSERT_NE(nullptr, cls) << c.name;
        EXPECT_EQ(c.base, cls->m_pBaseClass) << c.name;
        // 0xFFFF is the schema value MFC gives to classes that can be created dynamically but are
        // not declared serialisable.
        EXPECT_EQ(0xFFFFu, (UINT)cls->m_wSchema) << c.name;
        // The object never gets a window here, so deleting it through CObject is enough.
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_NE(nullptr, made) << c.name;
    }
}

class ToolBoxTest : public ::testing::Test {
protected:
    // The text height is replaced before the windows are made, because sizes are compared with
    // fixed pixel numbers and must not depend on the machine's font. The old value is saved before
    // the first assertion, and gtest runs TearDown even when SetUp fails, so the global is put
    // back either way.
    void SetUp() override {
        InitCommonControls();
        savedTextHeight = GetGlobalData().textHeight;
        GetGlobalData().textHeight = 13;
        ASSERT_TRUE(frame.Make(400, 500));
        bitmap = MakeOutlookTestBitmap(CSize(16, 16), RGB(0, 0, 160));
    }
    // Each toolbox window goes before its C++ object, and both toolboxes go before the frame that
    // is their parent. The pump then clears what is still queued. The bitmap, which the pages were
    // given, is deleted only after the windows are gone.
    void TearDown() override {
        // The handle check covers a test that already destroyed the window or failed while
        // creating it.
        if (box != nullptr && box->GetSafeHwnd() != NULL) box->DestroyWindow();
        box.reset();
        if (boxEx != nullptr && boxEx->GetSafeHwnd() != NULL) boxEx->DestroyWindow();
        boxEx.reset();
        frame.DestroyWindow();
        PumpOutlookTest();
        ::DeleteObject(bitmap);
        GetGlobalData().textHeight = savedTextHeight;
    }
    // A toolbox whose page area is about height pixels high.
    void MakeBox(CSize size = CSize(200, 300)) {
        box = std::make_unique<ToolBoxTestBox>();
        // A failed assertion in this helper returns from the helper only. The calling test goes
        // on, so look at the first failure reported.
        ASSERT_TRUE(box->CreateWithRect(L"Toolbox", &frame, CRect(0, 0, size.cx, size.cy), FALSE, kToolBoxTestId,
                                        WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        box->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void MakeBoxEx(CSize size = CSize(200, 400)) {
        // This is the plain class, not the menu probe. A test that wants to record the menu
        // requests of this form has to make its own ToolBoxTestBoxEx.
        boxEx = std::make_unique<CRuzaToolBoxEx>();
        ASSERT_TRUE(boxEx->CreateWithRect(L"Toolbox", &frame, CRect(0, 0, size.cx, size.cy), FALSE,
                                          kToolBoxTestId + 1, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        boxEx->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Press and release are sent straight to the page, without going through the queue or the real
    // pointer. The pump at the end delivers the command that the press or release posted to the
    // frame.
    void Click(CRuzaToolBoxPage* page, int tool, UINT message = WM_LBUTTONDOWN) {
        // A tool scrolled out of view has an empty rectangle, and a click at its centre would land
        // somewhere else. Scroll the tool into view before calling this.
        ASSERT_FALSE(page->GetButton(tool)->GetRect().IsRectEmpty());
        page->SendMessage(message, MK_LBUTTON, ToolBoxAt(page->GetButton(tool)->GetRect()));
        page->SendMessage(WM_LBUTTONUP, 0, ToolBoxAt(page->GetButton(tool)->GetRect()));
        PumpOutlookTest();
    }
    // A free-standing page of the given client size.
    CRuzaToolBoxPage* MakeLoosePage(int mode, CSize size, int tools) {
        // The page deletes itself when its window is destroyed, so the caller ends it with
        // DestroyWindow and must neither delete it nor use the pointer afterwards.
        auto* page = new CRuzaToolBoxPage;
        // Mode 0 lays the tools out as list rows, mode 1 as grid cells.
        page->SetMode(mode);
        page->SetImages(bitmap, CSize(16, 16));
        EXPECT_TRUE(page->CreatePage(&frame, L"Loose", 1));
        page->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The tools are added after the page has its size, and the geometry test reads their
        // rectangles at once. Adding a button therefore has to bring the layout up to date by
        // itself.
        ToolBoxFill(page, tools);
        return page;
    }

    // Declared before the toolboxes, so it is destroyed after them: members go in reverse order,
    // and the frame is the toolboxes' parent.
    ToolBoxTestFrame frame;
    std::unique_ptr<ToolBoxTestBox> box;
    std::unique_ptr<CRuzaToolBoxEx> boxEx;
    HBITMAP bitmap = NULL;
    int savedTextHeight = 0;
};

TEST_F(ToolBoxTest, ListAndGridGeometry) {
    // A list page 200 high: rows of 20 from y = 4; cells passing 200 are
    // empty and the rows starting at or below 200 are counted.
    CRuzaToolBoxPage* list = MakeLoosePage(0, CSize(120, 200), 10);
    // A list cell takes the whole page width. Only its height is independent of the page size.
    EXPECT_EQ(CSize(120, 20), list->GetCellSize());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(CRect(0, 4 + 20 * i, 120, 24 + 20 * i), list->GetButton(i)->GetRect()) << i;
    // Tool 8 spans 164 to 184 and still fits. Tool 9 would span 184 to 204 and pass the page's end
    // at 200, so it gets no rectangle, and its row is the one counted as below.
    EXPECT_TRUE(list->GetButton(9)->GetRect().IsRectEmpty());
    EXPECT_EQ(1, list->GetRowsBelow());
    // Ten rows of 20 plus 8 make 208. That is 8 more than the page has, which agrees with the one
    // hidden row.
    EXPECT_EQ(10 * 20 + 8, list->GetRequiredHeight());
    list->DestroyWindow();

    // The height is rows times 28 plus 8. Width 100 holds 100 / 28 = 3 columns, so seven tools
    // need 3 rows: 84 + 8 = 92. A page of width 20 has no room for a column and asks for the 8
    // alone, the same as a page without tools.
    struct Case {
        const char* name;
        int width, tools, height;
    } cases[] = {
        {"three columns of 28, seven tools", 100, 7, 92},
        {"narrower than a cell", 20, 7, 8},
        {"one column", 28, 2, 2 * 28 + 8},
        {"no tools", 100, 0, 8},
    };
    for (const Case& c : cases) {
        CRuzaToolBoxPage* grid = MakeLoosePage(1, CSize(c.width, 300), c.tools);
        EXPECT_EQ(c.height, grid->GetRequiredHeight()) << c.name;
        // Seven tools in three columns show the wrap: tool 2 is the third cell of the first row,
        // from x = 56, and tool 3 starts the second row at x = 0, y = 32.
        if (c.tools == 7 && c.width == 100) {
            EXPECT_EQ(CRect(56, 4, 84, 32), grid->GetButton(2)->GetRect()) << c.name;
            EXPECT_EQ(CRect(0, 32, 28, 60), grid->GetButton(3)->GetRect()) << c.name;
        }
        grid->DestroyWindow();
    }
}

TEST_F(ToolBoxTest, ClickPostsTheToolboxCommandRightClickOnlySelects) {
    MakeBox();
    CRuzaToolBoxPage* first = box->AddToolsPage(L"First", 0, bitmap);
    CRuzaToolBoxPage* second = box->AddToolsPage(L"Second", 0, bitmap);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ToolBoxFill(first, 4);
    ToolBoxFill(second, 4);
    EXPECT_EQ(0, box->GetActivePage());
    EXPECT_EQ(first, box->GetPage(0));
    EXPECT_EQ(1, box->GetPageNumber(second));
    PumpOutlookTest();

    Click(first, 2);
    ASSERT_EQ(1u, frame.commands.size());
    // The command names the toolbox by id and window and says nothing about the tool. A receiver
    // has to ask the active page for its selection, which is already set when the command arrives.
    EXPECT_EQ(MAKEWPARAM(kToolBoxTestId, 0), frame.commands[0].first);
    EXPECT_EQ((LPARAM)box->GetSafeHwnd(), frame.commands[0].second);
    EXPECT_EQ(2, first->GetSelected());
    EXPECT_TRUE(first->GetButton(2)->IsSelected());
    // The selected tool again sends again; a double click sends nothing more.
    Click(first, 2);
    EXPECT_EQ(2u, frame.commands.size());
    // Sent as a bare double-click message, without the press that would come first in real use, so
    // the count shows what this message adds alone.
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ToolBoxAt(first->GetButton(2)->GetRect()));
    PumpOutlookTest();
    EXPECT_EQ(2u, frame.commands.size());
    // Empty space changes nothing.
    first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 280));
    PumpOutlookTest();
    EXPECT_EQ(2u, frame.commands.size());
    EXPECT_EQ(2, first->GetSelected());

    // A right click selects without a command and asks the host for a menu.
    CPoint screen = first->GetButton(1)->GetRect().CenterPoint();
    // WM_CONTEXTMENU carries screen coordinates, unlike the button messages above, which carry
    // client ones.
    first->ClientToScreen(&screen);
    first->SendMessage(WM_CONTEXTMENU, (WPARAM)first->GetSafeHwnd(), MAKELPARAM(screen.x, screen.y));
    PumpOutlookTest();
    EXPECT_EQ(2u, frame.commands.size());
    // The selection moved from tool 2 to tool 1 while the command count stayed at 2. The menu
    // handler therefore sees the clicked tool as the selected one.
    EXPECT_EQ(1, first->GetSelected());
    EXPECT_FALSE(first->GetButton(2)->IsSelected());
    ASSERT_EQ(1u, box->menus.size());
    EXPECT_EQ(first, box->menus[0].first);
    EXPECT_EQ(1, box->menus[0].second);

    // Selection stays per page in the outlook form: the other page keeps its.
    second->SelectButton(3);
    // The tab index and the page index are the same here because both tabs hold toolbox pages.
    box->GetToolBoxBar().GetOutlookWnd()->SetActiveTab(1);
    PumpOutlookTest();
    EXPECT_EQ(1, box->GetActivePage());
    EXPECT_EQ(1, first->GetSelected());
    EXPECT_EQ(3, second->GetSelected());

    // Index checks.
    EXPECT_FALSE(first->SetSelected(-1));
    // With four tools the valid indexes are 0 to 3. SetSelected refuses -1 as well, while
    // SelectButton takes -1 to mean "select nothing", as the lines below show.
    EXPECT_FALSE(first->SetSelected(4));
    EXPECT_FALSE(first->SelectButton(4));
    EXPECT_TRUE(first->SelectButton(-1));
    EXPECT_EQ(-1, first->GetSelected());
    EXPECT_EQ(2u, frame.commands.size());
}

TEST_F(ToolBoxTest, HotToolFollowsThePointer) {
    MakeBox();
    CRuzaToolBoxPage* page = box->AddToolsPage(L"Page", 0, bitmap);
    ToolBoxFill(page, 3);
    PumpOutlookTest();
    page->SendMessage(WM_MOUSEMOVE, 0, ToolBoxAt(page->GetButton(1)->GetRect()));
    EXPECT_EQ(1, page->GetHighlighted());
    EXPECT_TRUE(page->GetButton(1)->IsHighlighted());
    // While a tool is hot the page holds the mouse capture. Without it the page would get no more
    // mouse moves once the pointer left its window, and the tool would stay highlighted.
    EXPECT_EQ(page->GetSafeHwnd(), ::GetCapture());
    // Moving straight from one tool to another has to clear the old button's own flag as well as
    // change the page's index.
    page->SendMessage(WM_MOUSEMOVE, 0, ToolBoxAt(page->GetButton(0)->GetRect()));
    EXPECT_EQ(0, page->GetHighlighted());
    EXPECT_FALSE(page->GetButton(1)->IsHighlighted());
    // A point on no tool ends the hot state: the index returns to -1 and the capture is given up,
    // so that other windows receive the mouse again.
    page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 280));
    EXPECT_EQ(-1, page->GetHighlighted());
    EXPECT_NE(page->GetSafeHwnd(), ::GetCapture());
}

TEST_F(ToolBoxTest, ScrollButtonsMoveRowsAndSizingBringsTheFirstRowBack) {
    MakeBox(CSize(200, 300));
    CRuzaToolBoxPage* page = box->AddToolsPage(L"Page", 0, bitmap);
    // Thirty tools are more than a box 300 high can show, so there are rows below and the scroll
    // buttons appear.
    ToolBoxFill(page, 30);
    PumpOutlookTest();
    CRuzaOutlookWnd* tabs = box->GetToolBoxBar().GetOutlookWnd();
    ASSERT_TRUE(tabs->HasScrollButtons());
    EXPECT_EQ(0, page->GetScrollRows());
    EXPECT_GT(page->GetRowsBelow(), 0);
    // This is the top slot of the page. After scrolling by n rows, tool n has to lie exactly here,
    // and the tools before it have empty rectangles.
    const CRect firstRect = page->GetButton(0)->GetRect();
    ASSERT_FALSE(firstRect.IsRectEmpty());

    // The outlook window's down button: one row a press.
    for (int press = 1; press <= 2; ++press) {
        box->GetToolBoxBar().OnScroll(TRUE);
        EXPECT_EQ(press, page->GetScrollRows());
    }
    EXPECT_TRUE(page->GetButton(0)->GetRect().IsRectEmpty());
    EXPECT_TRUE(page->GetButton(1)->GetRect().IsRectEmpty());
    EXPECT_EQ(firstRect, page->GetButton(2)->GetRect());
    // One step back from two rows leaves one, so tool 1 takes the top slot.
    box->GetToolBoxBar().OnScroll(FALSE);
    EXPECT_EQ(1, page->GetScrollRows());
    EXPECT_EQ(firstRect, page->GetButton(1)->GetRect());

    // Resizing resets the rows.
    box->SetWindowPos(NULL, 0, 0, 210, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpOutlookTest();
    // The size really changes, from 200 x 300 to 210 x 320, and the layout that follows starts
    // again at the first row, whatever was scrolled before.
    EXPECT_EQ(0, page->GetScrollRows());
    EXPECT_FALSE(page->GetButton(0)->GetRect().IsRectEmpty());

    // Up never goes above the first row.
    box->GetToolBoxBar().OnScroll(FALSE);
    EXPECT_EQ(0, page->GetScrollRows());
}

// The shared scroll buttons follow the page shown: a page laid out behind
// it (one added later) leaves them as the shown page set them.
TEST_F(ToolBoxTest, APageBehindTheShownOneLeavesTheScrollButtons) {
    MakeBox(CSize(200, 300));
    CRuzaToolBoxPage* shown = box->AddToolsPage(L"Shown", 0, bitmap);
    ToolBoxFill(shown, 30);
    PumpOutlookTest();
    // One row down puts a row above the view, which is what enables the up button checked below.
    box->OnScroll(TRUE);
    CRuzaOutlookWnd* tabs = box->GetToolBoxBar().GetOutlookWnd();
    ASSERT_EQ(1, shown->GetScrollRows());
    ASSERT_TRUE(tabs->GetUpButton().IsWindowEnabled());
    CRuzaToolBoxPage* behind = box->AddToolsPage(L"Behind", 1, bitmap);
    // Three tools fit without scrolling. If laying out this page touched the shared buttons, it
    // would switch off the up button that the shown page still needs.
    ToolBoxFill(behind, 3);
    PumpOutlookTest();
    // Adding a page must not change the active one. Otherwise the checks that follow would speak
    // about the wrong page.
    ASSERT_EQ(shown, box->GetPage(box->GetActivePage()));
    EXPECT_EQ(1, shown->GetScrollRows());
    EXPECT_TRUE(tabs->GetUpButton().IsWindowEnabled()) << "rows hidden above the shown page";
    // The arrow is drawn as an enabled one.
    CRuzaOutlookSrcrollButton& up = tabs->GetUpButton();
    CRect rect;
    up.GetClientRect(rect);
    // WM_PRINT makes the button draw into a memory canvas, so the comparison does not depend on
    // what is visible on the screen.
    auto drawn = [&]() {
        auto canvas = std::make_unique<vmtest::ProbeCanvas>(rect.Width(), rect.Height());
        up.SendMessage(WM_PRINT, (WPARAM)canvas->DC()->GetSafeHdc(), PRF_CLIENT);
        return canvas;
    };
    const auto asShown = drawn();
    // The enabled state is now set explicitly and the button drawn again. Equal pictures mean that
    // the first drawing already showed an enabled arrow, which the window's enabled flag alone
    // would not prove.
    tabs->EnableScrollButtons(TRUE, TRUE, shown->GetRowsBelow() > 0);
    const auto enabled = drawn();
    int differ = 0;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) differ += asShown->At(x, y) != enabled->At(x, y) ? 1 : 0;
    EXPECT_EQ(0, differ);
}

TEST_F(ToolBoxTest, PanScrollsWholeRowsAndReportsOverPan) {
    MakeBox(CSize(200, 300));
    CRuzaToolBoxPage* page = box->AddToolsPage(L"Page", 0, bitmap);
    ToolBoxFill(page, 30);
    PumpOutlookTest();
    // The distances below are multiples of the row height, so the test holds for other row sizes
    // too.
    const int row = page->GetCellSize().cy;
    ASSERT_GT(row, 0);
    CSize over(0, 0);
    // 1.5 rows upward: one row down.
    EXPECT_TRUE(page->OnPanGesture(CPoint(10, 100), CPoint(10, 100 - row * 3 / 2), over));
    // With a row of 20 the pan is 30 pixels: 30 / 20 gives one whole row, and the remaining 10 are
    // dropped and not reported as over-pan.
    EXPECT_EQ(1, page->GetScrollRows());
    EXPECT_EQ(CSize(0, 0), over);
    // Less than a row and a pan without a vertical part are not handled.
    EXPECT_FALSE(page->OnPanGesture(CPoint(10, 100), CPoint(10, 100 - row / 2), over));
    EXPECT_FALSE(page->OnPanGesture(CPoint(10, 100), CPoint(60, 100), over));
    // Back down past the first row: over-pan.
    EXPECT_TRUE(page->OnPanGesture(CPoint(10, 100), CPoint(10, 100 + row * 3), over));
    EXPECT_EQ(0, page->GetScrollRows());
    // Over-pan is the height of the whole pan, not the part left over. One row was scrolled, so a
    // pan of three rows uses one to get back to the top, yet all three are reported.
    EXPECT_EQ(row * 3, over.cy);
    // Past the last row upward: over-pan with the pan's (negative) height.
    while (page->GetRowsBelow() > 0) box->OnScroll(TRUE);
    // Cleared because the previous pan left its value here, which could hide a call that reports
    // nothing.
    over = CSize(0, 0);
    const int rows = page->GetScrollRows();
    EXPECT_TRUE(page->OnPanGesture(CPoint(10, 200), CPoint(10, 200 - row), over));
    EXPECT_EQ(rows, page->GetScrollRows());
    EXPECT_EQ(-row, over.cy);
}

TEST_F(ToolBoxTest, NoPageUnderTheActiveTabIsLeftAlone) {
    // Without pages, and with another window as the active tab, scrolling,
    // activation and a page's pan touch nothing.
    MakeBox();
    // With no page at all, these calls have to return without using a page pointer. The index -1
    // and the null page afterwards show that nothing was made up in its place.
    box->OnScroll(TRUE);
    box->OnActivatePage(0);
    box->AdjustLayout();
    EXPECT_EQ(-1, box->GetActivePage());
    EXPECT_EQ(nullptr, box->GetPage(0));

    CRuzaToolBoxPage* page = box->AddToolsPage(L"Page", 0, bitmap);
    ToolBoxFill(page, 30);
    CRuzaOutlookWnd* tabs = box->GetToolBoxBar().GetOutlookWnd();
    // A plain static is a valid tab but not a toolbox page. This makes an active index of 1 for
    // which GetPage still returns null, so callers must check the page even when the index is in
    // range.
    auto* other = new CStatic;
    ASSERT_TRUE(other->Create(L"other", WS_CHILD, CRect(0, 0, 10, 10), tabs, 77));
    tabs->AddTab(other, L"Other", (UINT)-1, FALSE);
    tabs->SetActiveTab(1);
    PumpOutlookTest();
    ASSERT_EQ(1, box->GetActivePage());
    EXPECT_EQ(nullptr, box->GetPage(1));
    EXPECT_EQ(-1, box->GetPageNumber(nullptr));
    // Each step takes both the box and the hidden page, so one table can hold the host calls and
    // the page's own pan. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Step {
        const char* name;
        void (*run)(CRuzaToolBox*, CRuzaToolBoxPage*);
    } steps[] = {
        {"scroll down", [](CRuzaToolBox* b, CRuzaToolBoxPage*) { b->OnScroll(TRUE); }},
        {"scroll up", [](CRuzaToolBox* b, CRuzaToolBoxPage*) { b->OnScroll(FALSE); }},
        {"activate", [](CRuzaToolBox* b, CRuzaToolBoxPage*) { b->OnActivatePage(1); }},
        {"layout", [](CRuzaToolBox* b, CRuzaToolBoxPage*) { b->AdjustLayout(); }},
        {"pan", [](CRuzaToolBox*, CRuzaToolBoxPage* p) {
             CSize over(0, 0);
             // The pan covers several rows, and the page has thirty tools to scroll. A row count
             // still at 0 therefore means that the hidden page was left alone, not that it had
             // nowhere to go.
             p->OnPanGesture(CPoint(0, 200), CPoint(0, 100), over);
         }},
    };
    for (const Step& s : steps) {
        s.run(box.get(), page);
        EXPECT_EQ(0, page->GetScrollRows()) << s.name;
    }
    // The tab is removed before its window, so that the tab window does not keep a pointer to a
    // dead one. Unlike a page, the static does not delete itself, and the test has to do it.
    tabs->RemoveTab(1);
    other->DestroyWindow();
    delete other;
}

TEST_F(ToolBoxTest, TooltipTextOnlyInGridMode) {
    MakeBox();
    CRuzaToolBoxPage* page = box->AddToolsPage(L"Page", 0, bitmap);
    ToolBoxFill(page, 3);
    PumpOutlookTest();
    CToolTipCtrl* tip = page->GetToolTip();
    ASSERT_NE(nullptr, tip);
    // This plays the part of the tooltip control asking for its text. The structure starts zeroed,
    // so an ignored request leaves a null text pointer and comes back as an empty string.
    auto ask = [&](HWND from, int id) -> CString {
        TOOLTIPTEXTW text = {};
        text.hdr.hwndFrom = from;
        text.hdr.idFrom = (UINT_PTR)id;
        text.hdr.code = TTN_NEEDTEXTW;
        page->SendMessage(WM_NOTIFY, (WPARAM)id, (LPARAM)&text);
        return text.lpszText != nullptr ? CString(text.lpszText) : CString();
    };
    const int id = page->GetButton(1)->GetID();
    EXPECT_EQ(L"", ask(tip->GetSafeHwnd(), id)) << "list mode";
    // Only the mode changes. The same request with the same id now returns the tool's label.
    page->SetMode(1);
    EXPECT_EQ(L"Tool 1", ask(tip->GetSafeHwnd(), id));
    // The sender's window is checked as well as the id: the right id from another window is not
    // answered.
    EXPECT_EQ(L"", ask(page->GetSafeHwnd(), id)) << "not from the page's tooltip";
    EXPECT_EQ(L"", ask(tip->GetSafeHwnd(), 999)) << "no such tool";
    // Ids are unique within the page.
    EXPECT_NE(page->GetButton(0)->GetID(), page->GetButton(1)->GetID());
    EXPECT_EQ(page->GetButton(2), page->FindButtonByID(page->GetButton(2)->GetID()));
    EXPECT_EQ(nullptr, page->FindButtonByID(999));
}

TEST_F(ToolBoxTest, PageDestroyedWhileShownLeavesItsHost) {
    MakeBox();
    CRuzaToolBoxPage* first = box->AddToolsPage(L"First", 0, bitmap);
    CRuzaToolBoxPage* second = box->AddToolsPage(L"Second", 0, bitmap);
    ToolBoxFill(first, 3);
    ToolBoxFill(second, 3);
    PumpOutlookTest();
    first->DestroyWindow();  // deletes itself
    PumpOutlookTest();
    // The host has dropped the page by itself, and the indexes close up: the second page is now
    // number 0. The first pointer is dead from here on.
    EXPECT_EQ(1, box->GetPageCount());
    EXPECT_EQ(second, box->GetPage(0));
    // Scrolling and layout both go through the active page, so they would run into a stale pointer
    // if the host still kept one.
    box->OnScroll(TRUE);
    box->AdjustLayout();

    MakeBoxEx();
    CRuzaToolBoxPage* a = boxEx->AddToolsPage(L"A", 0, bitmap);
    CRuzaToolBoxPage* b = boxEx->AddToolsPage(L"B", 0, bitmap);
    ToolBoxFill(a, 2);
    ToolBoxFill(b, 2);
    boxEx->AdjustLayout();
    a->DestroyWindow();
    // Nothing is pumped between the destruction and this check, so the page has to leave the list
    // during DestroyWindow itself.
    EXPECT_EQ(1, boxEx->GetPageCount());
    EXPECT_EQ(b, boxEx->GetPage(0));
    boxEx->AdjustLayout();
}

TEST_F(ToolBoxTest, TasksPaneFormClearsOtherPagesAndSizesTasks) {
    MakeBoxEx(CSize(200, 500));
    std::vector<CRuzaToolBoxPage*> pages;
    for (int i = 0; i < 3; ++i) {
        CString name;
        name.Format(L"Page %d", i);
        // The third page is a grid and the others are lists, so the height checks cover both
        // layouts.
        pages.push_back(boxEx->AddToolsPage(name, i == 2 ? 1 : 0, bitmap));
        ASSERT_NE(nullptr, pages.back());
        ToolBoxFill(pages.back(), 3);
    }
    boxEx->AdjustLayout();
    PumpOutlookTest();
    EXPECT_EQ(3, boxEx->GetPageCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i], boxEx->GetPage(i));
        EXPECT_EQ(i, boxEx->GetPageNumber(pages[i]));
        // Each page is the only task of its own group, hence group i, task 0. The pane must give
        // the task the height the page asks for; a list of three rows of 20 would ask for 68.
        EXPECT_EQ(pages[i]->GetRequiredHeight(), boxEx->GetTask(i, 0)->GetWindowHeight()) << i;
        CRect rect;
        pages[i]->GetClientRect(rect);
        // The page's real window is checked too, since the task's height is only a stored number
        // until the pane has laid it out.
        EXPECT_EQ(pages[i]->GetRequiredHeight(), rect.Height()) << i;
    }
    EXPECT_EQ(nullptr, boxEx->GetPage(3));

    // These calls leave a selection and a highlight on the pages that are not clicked, so that the
    // click below has something to clear.
    pages[0]->SelectButton(1);
    pages[1]->SelectButton(0);
    pages[1]->HighlightButton(2);
    Click(pages[2], 1);
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(MAKEWPARAM(kToolBoxTestId + 1, 0), frame.commands[0].first);
    EXPECT_EQ((LPARAM)boxEx->GetSafeHwnd(), frame.commands[0].second);
    // All the groups can be seen together in this form, so one tool is chosen across the whole
    // toolbox. The tabbed form keeps a selection for each page instead.
    EXPECT_EQ(-1, pages[0]->GetSelected());
    EXPECT_EQ(-1, pages[1]->GetSelected());
    EXPECT_EQ(-1, pages[1]->GetHighlighted());
    EXPECT_FALSE(pages[1]->GetButton(2)->IsHighlighted());
    EXPECT_EQ(1, pages[2]->GetSelected());

    // A pan is the pane's business here.
    CSize over(0, 0);
    EXPECT_FALSE(pages[0]->OnPanGesture(CPoint(0, 200), CPoint(0, 100), over));
    // The pane's hidden-top offset reaches the page.
    boxEx->OnSetTaskWindowOffset(pages[1]->GetSafeHwnd(), 7);
    EXPECT_EQ(7, pages[1]->GetPixelOffset());
    EXPECT_EQ(0, pages[0]->GetPixelOffset());
}

TEST_F(ToolBoxTest, PageAnswersAccessibilityClients) {
    MakeBox();
    CRuzaToolBoxPage* page = box->AddToolsPage(L"Shapes", 0, bitmap);
    ToolBoxFill(page, 3);
    PumpOutlookTest();
    page->SelectButton(1);
    // Child numbers start at 1, because 0 is CHILDID_SELF, the page itself. Tool n is therefore
    // child n + 1, and child 2 is "Tool 1".
    auto id = [](long value) {
        VARIANT v{};
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    };
    // The call's answer as text: "<false>" unless S_OK.
    auto text = [](auto call) {
        // The caller owns the returned string, so it is copied and then freed, even when the call
        // did not return S_OK.
        BSTR value = nullptr;
        const HRESULT hr = call(&value);
        std::wstring out = value != nullptr ? std::wstring(value) : std::wstring(L"<none>");
        if (value != nullptr) ::SysFreeString(value);
        return hr == S_OK ? out : std::wstring(L"<false>");
    };
    long count = 0;
    EXPECT_EQ(S_OK, page->get_accChildCount(&count));
    EXPECT_EQ(3, count);
    // In the last row -1 stands for "the call did not return S_OK"; the page never returns it. The
    // selected tool's state is the plain tool's value plus 6.
    struct Case {
        const char* name;
        long child;
        const wchar_t *accName, *description;
        long role, state;
    } cases[] = {
        {"the page", CHILDID_SELF, L"Shapes", L"Toolbox Page", ROLE_SYSTEM_LIST, 0},
        {"a tool", 1, L"Tool 0", L"Toolbox Item", ROLE_SYSTEM_LISTITEM, 0x300000},
        {"the selected tool", 2, L"Tool 1", L"Toolbox Item", ROLE_SYSTEM_LISTITEM, 0x300006},
        {"no such tool", 9, L"<false>", L"<false>", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accName, text([&](BSTR* v) { return page->get_accName(id(c.child), v); })) << c.name;
        EXPECT_EQ(c.description, text([&](BSTR* v) { return page->get_accDescription(id(c.child), v); }))
            << c.name;
        VARIANT out{};
        const HRESULT role = page->get_accRole(id(c.child), &out);
        EXPECT_EQ(c.role, role == S_OK ? out.lVal : -1) << c.name;
        const HRESULT state = page->get_accState(id(c.child), &out);
        EXPECT_EQ(c.state, state == S_OK ? out.lVal : -1) << c.name;
    }
    BSTR action = nullptr;
    EXPECT_EQ(L"Double-click", text([&](BSTR* v) { return page->get_accDefaultAction(id(1), v); }));
    EXPECT_EQ(S_FALSE, page->get_accDefaultAction(id(CHILDID_SELF), &action));
    EXPECT_EQ(E_INVALIDARG, page->get_accName(id(1), nullptr));

    // Selecting through accessibility sends nothing; the default action does.
    EXPECT_EQ(S_OK, page->accSelect(SELFLAG_TAKESELECTION, id(3)));
    EXPECT_EQ(2, page->GetSelected());
    // A page has one selected tool at most, so adding to the selection is refused instead of being
    // treated as taking it.
    EXPECT_EQ(S_FALSE, page->accSelect(SELFLAG_ADDSELECTION, id(1)));
    EXPECT_EQ(S_FALSE, page->accSelect(SELFLAG_TAKEFOCUS, id(CHILDID_SELF)));
    // Commands are posted, so the queue has to be emptied before an empty list proves that nothing
    // was sent.
    PumpOutlookTest();
    EXPECT_TRUE(frame.commands.empty());
    // The default action works like a click: it selects child 1, which is tool 0, and sends one
    // command.
    EXPECT_EQ(S_OK, page->accDoDefaultAction(id(1)));
    PumpOutlookTest();
    EXPECT_EQ(0, page->GetSelected());
    EXPECT_EQ(1u, frame.commands.size());
    EXPECT_EQ(S_FALSE, page->accDoDefaultAction(id(4)));

    // Location and hit test agree on a tool's screen rectangle.
    long x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(S_OK, page->accLocation(&x, &y, &w, &h, id(2)));
    CRect expected = page->GetButton(1)->GetRect();
    page->ClientToScreen(expected);
    // accLocation returns a width and a height, not a right and bottom edge, so the rectangle is
    // built up before it is compared.
    EXPECT_EQ(expected, CRect(x, y, x + w, y + h));
    VARIANT hit{};
    // The hit test takes screen coordinates. Two pixels inside the corner returned above must lead
    // back to the same child number.
    EXPECT_EQ(S_OK, page->accHitTest(x + 2, y + 2, &hit));
    EXPECT_EQ(2, hit.lVal);

    IDispatch* parent = nullptr;
    EXPECT_EQ(S_OK, page->get_accParent(&parent));
    if (parent != nullptr) parent->Release();
    CRuzaToolBoxPage* loose = MakeLoosePage(0, CSize(100, 100), 1);
    // This page sits directly in the frame, with no toolbox around it, so it has no accessible
    // parent to name.
    EXPECT_EQ(S_FALSE, loose->get_accParent(&parent));
    loose->DestroyWindow();
}

TEST_F(ToolBoxTest, ToolboxWindowsListTheirPagesToAccessibility) {
    MakeBox();
    MakeBoxEx(CSize(200, 400));
    CRuzaToolBoxPage* tab = box->AddToolsPage(L"Tab", 0, bitmap);
    box->AddToolsPage(L"Tab 2", 0, bitmap);
    CRuzaToolBoxPage* group = boxEx->AddToolsPage(L"Group", 0, bitmap);
    ToolBoxFill(tab, 2);
    ToolBoxFill(group, 2);
    boxEx->AdjustLayout();
    PumpOutlookTest();
    // The same checks run on both forms through CWnd, so a tab and a task group have to answer in
    // the same way.
    struct Case {
        const char* name;
        CWnd* host;
        CRuzaToolBoxPage* first;
        long pages;
    } cases[] = {{"tabs", box.get(), tab, 2}, {"groups", boxEx.get(), group, 1}};
    for (const Case& c : cases) {
        long count = 0;
        EXPECT_EQ(S_OK, c.host->get_accChildCount(&count)) << c.name;
        EXPECT_EQ(c.pages, count) << c.name;
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = 1;
        IDispatch* object = nullptr;
        EXPECT_EQ(S_OK, c.host->get_accChild(child, &object)) << c.name;
        EXPECT_NE(nullptr, object) << c.name;
        if (object != nullptr) object->Release();
        // Children are numbered from 1, so the page count plus 1 is the first number without a
        // page.
        child.lVal = c.pages + 1;
        EXPECT_EQ(S_FALSE, c.host->get_accChild(child, &object)) << c.name;
        // Over a tool of the first page: that page's client object.
        CPoint point = c.first->GetButton(0)->GetRect().CenterPoint();
        c.first->ClientToScreen(&point);
        VARIANT hit{};
        EXPECT_EQ(S_OK, c.host->accHitTest(point.x, point.y, &hit)) << c.name;
        // The host answers with the page's object, not with a child number. The client can then
        // ask that object which tool was hit. The returned reference belongs to the caller and is
        // released below.
        EXPECT_EQ(VT_DISPATCH, hit.vt) << c.name;
        if (hit.vt == VT_DISPATCH && hit.pdispVal != nullptr) hit.pdispVal->Release();
    }
}

TEST_F(ToolBoxTest, RightClickOutsideAPageAsksTheToolboxWithoutPage) {
    MakeBox();
    // The toolbox has no pages yet, so a point inside it cannot be on a tool.
    CPoint inside(20, 20);
    box->GetToolBoxBar().ClientToScreen(&inside);
    box->GetToolBoxBar().SendMessage(WM_CONTEXTMENU, (WPARAM)box->GetToolBoxBar().GetSafeHwnd(),
                                     MAKELPARAM(inside.x, inside.y));
    ASSERT_EQ(1u, box->menus.size());
    EXPECT_EQ(nullptr, box->menus[0].first);
    EXPECT_EQ(-1, box->menus[0].second);

    // The fixture's own box of this form does not record menu requests, so the test makes a probe.
    // TearDown does not know about it, hence the DestroyWindow at the end.
    auto ex = std::make_unique<ToolBoxTestBoxEx>();
    ASSERT_TRUE(ex->CreateWithRect(L"Toolbox", &frame, CRect(0, 0, 200, 300), FALSE, kToolBoxTestId + 2,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    CPoint point(20, 280);
    ex->ClientToScreen(&point);
    ex->SendMessage(WM_CONTEXTMENU, (WPARAM)ex->GetSafeHwnd(), MAKELPARAM(point.x, point.y));
    ASSERT_EQ(1u, ex->menus.size());
    EXPECT_EQ(nullptr, ex->menus[0].first);
    EXPECT_EQ(-1, ex->menus[0].second);
    ex->DestroyWindow();
}

// Toolboxes whose host shows no menu of its own, docked in a frame with a
// dock manager: a right click on a tool still selects it, the host is
// asked, and the dock manager's bars menu comes up instead; a right click
// in the toolbox outside any page falls back the same way.
TEST(ToolBoxInAFrame, WithoutAMenuOfItsOwnTheDockManagersBarsMenuComesUp) {
    InitCommonControls();
    const HBITMAP bitmap = MakeOutlookTestBitmap(CSize(16, 16), RGB(0, 0, 160));
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 760, 600)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(frame);
    ASSERT_NE(nullptr, manager);
    // The bars menu has to be enabled first, as it is what the toolbox falls back to when the host
    // returns FALSE.
    manager->EnableControlBarsMenu(TRUE);

    auto box = std::make_unique<ToolBoxMenuProbe<CRuzaToolBox, FALSE>>();
    ASSERT_TRUE(box->CreateWithRect(L"Toolbox", frame, CRect(0, 0, 200, 400), TRUE, kToolBoxTestId,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI));
    box->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(box.get());
    CRuzaToolBoxPage* page = box->AddToolsPage(L"Tools", 0, bitmap);
    ASSERT_NE(nullptr, page);
    ToolBoxFill(page, 4);
    // The page gets its final place only when the frame lays out its docked bars. The tool's
    // rectangle is read after that.
    frame->RecalcLayout();
    PumpOutlookTest();
    CPoint screen = page->GetButton(1)->GetRect().CenterPoint();
    page->ClientToScreen(&screen);
    // Checked beforehand, so that the menu found open later must come from the right click.
    ASSERT_FALSE(manager->IsControlBarsMenuShown());
    page->SendMessage(WM_CONTEXTMENU, (WPARAM)page->GetSafeHwnd(), MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(1u, box->menus.size());
    EXPECT_EQ(page, box->menus[0].first);
    EXPECT_EQ(1, box->menus[0].second);
    EXPECT_EQ(1, page->GetSelected()) << "the tool is selected";
    EXPECT_TRUE(manager->IsControlBarsMenuShown()) << "the bars menu instead";
    // The menu goes before the next request (an open menu refuses another).
    if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
    PumpOutlookTest();
    // The manager is told directly that its menu has closed, so that the last check in this test
    // speaks for the second request and not for the first.
    manager->OnClosePopupMenu();
    ASSERT_EQ(nullptr, CRuzaPopupMenu::GetActiveMenu());

    auto ex = std::make_unique<ToolBoxMenuProbe<CRuzaToolBoxEx, FALSE>>();
    ASSERT_TRUE(ex->CreateWithRect(L"Toolbox", frame, CRect(0, 0, 200, 400), TRUE, kToolBoxTestId + 1,
                                   WS_CHILD | WS_VISIBLE | CBRS_RIGHT | CBRS_FLOAT_MULTI));
    ex->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(ex.get());
    frame->RecalcLayout();
    PumpOutlookTest();
    CRect client;
    ex->GetClientRect(client);
    // This toolbox has no pages, and a point near the bottom of the client area is within the bar
    // but on no task.
    CPoint inside(client.left + 10, client.bottom - 10);
    ex->ClientToScreen(&inside);
    ex->SendMessage(WM_CONTEXTMENU, (WPARAM)ex->GetSafeHwnd(), MAKELPARAM(inside.x, inside.y));
    ASSERT_EQ(1u, ex->menus.size());
    EXPECT_EQ(nullptr, ex->menus[0].first);
    EXPECT_TRUE(manager->IsControlBarsMenuShown()) << "the docking bar's menu";

    // The frame deletes itself here and takes the docked child windows along. The two toolbox
    // objects live on until the end of the scope, where their owners delete them.
    frame->DestroyWindow();
    PumpOutlookTest();
    ::DeleteObject(bitmap);
}
