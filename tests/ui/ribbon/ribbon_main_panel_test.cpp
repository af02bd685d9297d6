// The application menu opened from the application button in a frame: the
// command column, the element on its right, the bottom row with a search
// box, the search through the bar's commands, and presses that close the
// menu under the panel.
#include "RibbonTestSupport.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonRecentFilesList.h"
#include "ui/ribbon/ZOROZevuziRearchBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A button that runs an action when pressed.
class CPressButton : public CRuzaRibbonButton {
public:
    CPressButton(UINT id, LPCTSTR text) : CRuzaRibbonButton(id, text) {}
    // DECLARE_DYNCREATE needs a default constructor to create the object by its class.
    CPressButton() = default;
    void OnLButtonDown(CPoint point) override {
        CRuzaRibbonButton::OnLButtonDown(point);
        // The action runs last, after the base class has handled the press. It may close the menu
        // this button belongs to, so no member is touched after it.
        if (onPress) onPress();
    }
    // Static because the open menu shows copies of the panel's elements: an action stored in the
    // original button would not be there when its copy is pressed.
    static std::function<void()> onPress;
    DECLARE_DYNCREATE(CPressButton)
};
std::function<void()> CPressButton::onPress;
IMPLEMENT_DYNCREATE(CPressButton, CRuzaRibbonButton)

class RibbonMainPanelTest : public ribbontest::RibbonFrameTest<CRuzaRibbonBar> {
protected:
    void SetUp() override {
        // Calls the ControlsTest setup directly and then opens the frame itself, 1200 by 800
        // pixels.
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1240, 840));
        // A failed ASSERT inside OpenFrame only leaves that function, so the setup has to stop
        // here by itself.
        if (HasFatalFailure()) return;
        // The Home button's text also starts with "Save", so the searches below find a match
        // outside the menu as well.
        auto* file = ribbontest::AddHomeAndFile(bar, main, {new CRuzaRibbonButton(5002, L"Save selection", 1)});
        panel = new CRuzaRibbonMainPanel;
        const LPCTSTR commands[] = {L"New", L"Open", L"Save", L"Save As", L"Print"};
        // The ids follow the order of the texts: New is 4001, Save As 4004 and Print 4005.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(panel->Add(new CPressButton(4001 + i, commands[i])));
        file->AddPanel(panel);
        bar.SetMainCategory(file);
        Relayout();
    }
    void TearDown() override {
        // The action may have captured the fixture, and being static it would outlive it, so it is
        // dropped before anything else.
        CPressButton::onPress = nullptr;
        // The menu is closed and its messages are pumped while the frame still exists; the base
        // class takes the frame down afterwards.
        if (main != NULL && main->GetPopupMenu() != NULL) main->ClosePopupMenu();
        ctltest::Pump();
        RibbonFrameTest::TearDown();
    }
    // Opens the menu by a click on the application button; its panel.
    CRuzaRibbonMainPanel* Open() {
        ctltest::MouseMove(bar, main->GetLayoutRect().CenterPoint());
        ctltest::MouseDown(bar, main->GetLayoutRect().CenterPoint());
        ctltest::MouseUp(bar, main->GetLayoutRect().CenterPoint());
        // With no popup, or one of another class, the result is NULL, which the tests check before
        // going on.
        auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, main->GetPopupMenu());
        if (popup == NULL) return NULL;
        popup->UpdateWindow();
        // This is the panel inside the popup, not the fixture's own. Rectangles, search results
        // and highlights are read from it, and it is valid only while the menu is open.
        return DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, popup->GetRibbonMenuBar().GetPanel());
    }
    // Call this only while the menu is open, since the popup is used without a check. It is asked
    // for again after each opening because every opening has its own popup.
    CWnd* MenuBar() { return &static_cast<CRuzaRibbonPanelMenu*>(main->GetPopupMenu())->GetRibbonMenuBar(); }

    CRuzaRibbonMainButton* main = NULL;
    // The panel the tests fill before they call Open.
    CRuzaRibbonMainPanel* panel = NULL;
};

}  // namespace

TEST_F(RibbonMainPanelTest, TheFillingKeepsTheOrderAndRefusesWhatWouldBreakIt) {
    auto* right = new CRuzaRibbonButtonsGroup;
    ASSERT_TRUE(panel->AddToRight(right, 300));
    auto* second = new CRuzaRibbonButtonsGroup;
    EXPECT_FALSE(panel->AddToRight(second, 200)) << "one element on the right";
    // A refused element stays with the caller, who has to delete it.
    delete second;
    auto* options = new CRuzaRibbonButton(4101, L"Options");
    ASSERT_TRUE(panel->AddToBottom(options));
    ASSERT_TRUE(panel->AddSearchBox());
    EXPECT_FALSE(panel->AddSearchBox()) << "one search box";
    EXPECT_FALSE(panel->AddSearchBox(-5));
    EXPECT_FALSE(panel->SetCommandsMinWidth(-1));
    // A later command goes after the last command, before the right element.
    auto* close = new CRuzaRibbonButton(4006, L"Close");
    ASSERT_TRUE(panel->Add(close));
    // The order is now commands 0 to 5, the right element at 6, Options at 7 and the search box at
    // 8, although Close was added after all of those.
    EXPECT_EQ(panel->GetMenuElementsCount(), 6);
    EXPECT_EQ(panel->GetElement(5), close);
    EXPECT_EQ(panel->GetElement(6), right);
    EXPECT_EQ(panel->GetElement(7), options);
    EXPECT_EQ(panel->GetElement(8), panel->GetSearchBox());
    // Past the commands is refused: the counts would no longer hold.
    auto* stray = new CRuzaRibbonButton(4007, L"Stray");
    // Index 8 exists but lies among the bottom elements, past the 6 commands. A refusal leaves the
    // button with the caller, so the same one can be tried again and is finally taken at 0.
    EXPECT_FALSE(panel->Insert(stray, 8));
    EXPECT_FALSE(panel->Insert(stray, 99));
    EXPECT_TRUE(panel->Insert(stray, 0));
    EXPECT_EQ(panel->GetMenuElementsCount(), 7);
    // The insertion at the front moved the right element from 6 to 7.
    EXPECT_EQ(panel->GetElement(7), right);
}

TEST_F(RibbonMainPanelTest, TheMenuLaysOutItsColumnTheRightElementAndABottomRowFromTheRight) {
    auto* right = new CRuzaRibbonButtonsGroup;
    ASSERT_TRUE(panel->AddToRight(right, 300));
    ASSERT_TRUE(panel->AddToBottom(new CRuzaRibbonButton(4101, L"Options")));
    ASSERT_TRUE(panel->AddToBottom(new CRuzaRibbonButton(4102, L"Exit")));
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetMainButton(), main);
    ASSERT_EQ(shown->GetMenuElementsCount(), 5);
    const CRect frameRect = shown->GetCommandsFrame();
    for (int i = 0; i < 5; ++i) {
        const CRect r = shown->GetElement(i)->GetLayoutRect();
        ASSERT_FALSE(r.IsRectEmpty()) << i;
        // All commands share one left edge, and each starts exactly where the one before it ends,
        // so the column has no gaps.
        EXPECT_EQ(r.left, shown->GetElement(0)->GetLayoutRect().left) << i;
        if (i > 0) {
            EXPECT_EQ(r.top, shown->GetElement(i - 1)->GetLayoutRect().bottom) << "one column " << i;
        }
        EXPECT_TRUE(frameRect.PtInRect(r.CenterPoint())) << i;
    }
    CRuzaBaseRibbonElement* onRight = shown->GetElementOnRight();
    ASSERT_NE(onRight, nullptr);
    EXPECT_EQ(onRight, shown->GetElement(5)) << "found again by place in the copy";
    EXPECT_GE(onRight->GetLayoutRect().Width(), 300);
    EXPECT_EQ(onRight->GetLayoutRect().left, shown->GetElement(0)->GetLayoutRect().right + 1)
        << "past the column's frame";
    // The frame takes in both the command column and the right element.
    EXPECT_EQ(frameRect.right, onRight->GetLayoutRect().right);
    CRect preferred;
    ASSERT_TRUE(shown->GetPreferedMenuLocation(preferred));
    // Sub-menus open over the right element, one pixel in from its left edge.
    EXPECT_EQ(preferred.left, onRight->GetLayoutRect().left + 1);
    // The bottom row, right to left from the last, 4 pixels apart.
    const CRect options = shown->GetElement(6)->GetLayoutRect();
    const CRect exit = shown->GetElement(7)->GetLayoutRect();
    ASSERT_FALSE(exit.IsRectEmpty());
    // Exit was added last and so takes the right end; Options ends 4 pixels before it, in the same
    // row.
    EXPECT_EQ(options.right, exit.left - 4);
    EXPECT_EQ(options.top, exit.top);
    EXPECT_GE(exit.top, shown->GetElement(4)->GetLayoutRect().bottom);
    EXPECT_LE(exit.bottom, shown->GetRect().bottom);
    CRect client;
    MenuBar()->GetClientRect(client);
    EXPECT_GE(client.bottom, exit.bottom) << "the popup shows the bottom row whole";
}

TEST_F(RibbonMainPanelTest, ABottomRowWiderThanThePanelWrapsAndNoBottomRowLeavesATextHeight) {
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    const int lastBottom = shown->GetElement(4)->GetLayoutRect().bottom;
    // With no bottom elements the panel still keeps this margin under Print, the fifth command.
    EXPECT_EQ(shown->GetRect().bottom, lastBottom + GetGlobalData().textHeight) << "one text height below the commands";
    // The open popup shows a copy, so the menu is closed, the original panel changed, and the menu
    // opened again to show the additions.
    main->ClosePopupMenu();
    ctltest::Pump();
    ASSERT_TRUE(panel->SetCommandsMinWidth(300));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(panel->AddToBottom(new CRuzaRibbonButton(4200 + i, L"Bottom command")));
    shown = Open();
    ASSERT_NE(shown, nullptr);
    int rows = 1;
    // There is no right element here, so the bottom buttons are 5 to 10. The loop starts at 6
    // because each is compared with the one before it. If 8 to 10 shared the upper row and 5 to 7
    // the next, only button 8 would lie above its predecessor, giving 2 rows.
    for (int i = 6; i < shown->GetCount(); ++i) {
        const CRect r = shown->GetElement(i)->GetLayoutRect();
        const CRect previous = shown->GetElement(i - 1)->GetLayoutRect();
        ASSERT_FALSE(r.IsRectEmpty()) << i;
        EXPECT_GE(r.left, shown->GetRect().left) << i;
        if (r.top < previous.top) ++rows;  // laid out from the last: earlier rows lie lower
    }
    EXPECT_GT(rows, 1) << "wrapped";
    // The last element is placed first, at the right of the first row.
    const CRect last = shown->GetElement(shown->GetCount() - 1)->GetLayoutRect();
    // No bottom button may reach further right than the last one or lie above it.
    for (int i = 5; i < shown->GetCount(); ++i) {
        EXPECT_LE(shown->GetElement(i)->GetLayoutRect().right, last.right) << i;
        EXPECT_GE(shown->GetElement(i)->GetLayoutRect().top, last.top) << i;
    }
}

TEST_F(RibbonMainPanelTest, SearchShowsMatchingCommandsForTwoLettersAndKeysMoveAndRunThem) {
    ASSERT_TRUE(panel->AddSearchBox(200));
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetSearchBox(), nullptr);
    // The box may come out up to 4 pixels narrower than the 200 asked for.
    EXPECT_GE(shown->GetSearchBox()->GetLayoutRect().Width(), 200 - 4);
    shown->OnSearch(L"S");
    EXPECT_FALSE(shown->IsSearchMode()) << "one letter: the commands";
    EXPECT_EQ(shown->GetSearchResultCount(), 0);
    EXPECT_FALSE(shown->GetElement(0)->GetLayoutRect().IsRectEmpty());
    // The lower-case text finds "Save", so case does not matter.
    shown->OnSearch(L"sa");
    ASSERT_TRUE(shown->IsSearchMode());
    // "Save" and "Save As" of the menu, "Save selection" of the Home tab.
    ASSERT_EQ(shown->GetSearchResultCount(), 3);
    // The commands stay in the panel during a search and are hidden by empty rectangles, so their
    // indexes still hold.
    for (int i = 0; i < shown->GetMenuElementsCount(); ++i)
        EXPECT_TRUE(shown->GetElement(i)->GetLayoutRect().IsRectEmpty());
    // Results are appended at the end of the elements, so the first of three is at the count minus
    // 3.
    CRuzaBaseRibbonElement* first = shown->GetElement(shown->GetCount() - 3);
    EXPECT_TRUE(first->IsSearchResultMode());
    EXPECT_TRUE(first->IsHighlighted());
    EXPECT_EQ(shown->GetHighlighted(), first);
    EXPECT_FALSE(first->GetLayoutRect().IsRectEmpty());
    EXPECT_TRUE(shown->OnSearchKey(VK_DOWN));
    // Down moves the highlight from the first result to the second, and Up below brings it back.
    EXPECT_EQ(shown->GetHighlighted(), shown->GetElement(shown->GetCount() - 2));
    EXPECT_FALSE(shown->OnSearchKey(VK_LEFT)) << "only Up, Down and Enter";
    EXPECT_TRUE(shown->OnSearchKey(VK_UP));
    EXPECT_EQ(shown->GetHighlighted(), first);
    // A longer text: one result; nothing matches: none.
    shown->OnSearch(L"Save A");
    // Only "Save As" contains this text. The new search replaces the earlier results, so the
    // pointer to the first one must not be used from here on.
    EXPECT_EQ(shown->GetSearchResultCount(), 1);
    shown->OnSearch(CString(L'x', 1000));
    EXPECT_EQ(shown->GetSearchResultCount(), 0);
    // Search mode depends on the text, not on the hits: a long text without a match keeps the mode
    // on, and the empty text ends it.
    EXPECT_TRUE(shown->IsSearchMode());
    shown->OnSearch(L"");
    EXPECT_FALSE(shown->IsSearchMode());
    EXPECT_FALSE(shown->OnSearchKey(VK_DOWN)) << "outside search mode";
    // Enter runs the highlighted result's command.
    shown->OnSearch(L"Print");
    ASSERT_EQ(shown->GetSearchResultCount(), 1);
    // Forgets commands noted earlier, so that the one counted below comes from Enter.
    frame.commands.clear();
    shown->OnSearchKey(VK_RETURN);
    // The command is looked for only after the messages have been pumped.
    ctltest::Pump();
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 4005u);
}

TEST_F(RibbonMainPanelTest, EnabledOnlySearchSkipsCommandsWithoutAHandler) {
    ASSERT_TRUE(panel->AddSearchBox());
    // Set on the original panel before opening; the copy in the popup takes the setting over.
    panel->SetSearchEnabledOnly(TRUE);
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    // The test frame handles no command through its message map.
    shown->OnSearch(L"Sa");
    EXPECT_TRUE(shown->IsSearchMode());
    EXPECT_EQ(shown->GetSearchResultCount(), 0);
    // Changed on the open copy this time, and the next search already follows it: the three "Save"
    // commands are found again.
    shown->SetSearchEnabledOnly(FALSE);
    shown->OnSearch(L"Sav");
    EXPECT_EQ(shown->GetSearchResultCount(), 3);
}

TEST_F(RibbonMainPanelTest, ANewSearchClosesTheOpenPopupOfAResultBeforeDeletingIt) {
    // A gallery's search result opens the gallery in a popup.
    auto* withMenu = new CRuzaRibbonPaletteButton(5003, L"Save to");
    CRuzaToolBarImages images;
    ribbontest::FillStrip(images, CSize(16, 16), 12);
    withMenu->SetImages(images);
    // Placed on the Home tab before the menu opens, so the search reaches it through the bar's
    // commands.
    bar.GetCategory(0)->GetPanel(0)->Add(withMenu);
    ASSERT_TRUE(panel->AddSearchBox());
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    shown->OnSearch(L"Save to");
    ASSERT_EQ(shown->GetSearchResultCount(), 1);
    // The only result is the last element.
    CRuzaBaseRibbonElement* result = shown->GetElement(shown->GetCount() - 1);
    ASSERT_FALSE(result->GetLayoutRect().IsRectEmpty());
    result->OnShowPopupMenu();
    ctltest::Pump();
    CRuzaPopupMenu* sub = result->GetPopupMenu();
    ASSERT_NE(sub, nullptr);
    // The handle is kept because the popup object may be gone after the next search, while
    // IsWindow can still be asked about the handle.
    const HWND subWnd = sub->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(subWnd));
    // The shorter text matches again, so the old result is replaced while its gallery is still
    // open.
    shown->OnSearch(L"Sav");
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(subWnd)) << "closed before its element went";
    // Save, Save As, Save selection and the gallery "Save to".
    EXPECT_EQ(shown->GetSearchResultCount(), 4);
}

TEST_F(RibbonMainPanelTest, APressOnTheButtonImageClosesTheMenuAndAPressThatClosesItStopsThere) {
    // The button reaches into the bar's caption: the menu drops from its centre.
    bar.SetReplaceFrameCaption(TRUE);
    Relayout();
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    // The application button drawn over the menu: a press there closes it.
    CRect image = main->GetLayoutRect();
    // The button's rectangle is in the bar's coordinates and the press is given in the menu's, so
    // it is converted by way of the screen.
    bar.ClientToScreen(image);
    MenuBar()->ScreenToClient(image);
    // The press lands 3 pixels above the image's lower edge, which must therefore lie more than 3
    // pixels down in the menu.
    ASSERT_GT(image.bottom, 3) << "its lower half lies over the menu";
    // No element takes the press, hence the null result.
    EXPECT_EQ(shown->MouseButtonDown(CPoint(image.CenterPoint().x, image.bottom - 3)), nullptr);
    ctltest::Pump();
    EXPECT_EQ(main->GetPopupMenu(), nullptr);
    // A command whose press closes the menu: nothing of the panel is used after.
    shown = Open();
    ASSERT_NE(shown, nullptr);
    // Closes the menu from inside the press, while the panel is still handling it.
    CPressButton::onPress = [this] { main->ClosePopupMenu(); };
    // The rectangle is copied out first, because the panel it comes from goes away with the menu.
    const CRect open = shown->GetElement(1)->GetLayoutRect();
    ctltest::MouseMove(*MenuBar(), open.CenterPoint());
    // No mouse-up follows: MenuBar() needs an open popup, and this press has closed it.
    ctltest::MouseDown(*MenuBar(), open.CenterPoint());
    ctltest::Pump();
    EXPECT_EQ(main->GetPopupMenu(), nullptr);
    EXPECT_FALSE(main->IsDroppedDown());
}

TEST_F(RibbonMainPanelTest, EachOpeningRefillsTheRecentFilesAndAClickOpensOne) {
    // AfxGetApp() is used below without a check, so a test run without an application gets one
    // here. It is declared before the recent list and so outlives it.
    std::unique_ptr<CWinApp> ownApp;
    if (AfxGetApp() == nullptr) ownApp = std::make_unique<CWinApp>(_T("MainPanelTest"));
    CRecentFileList recent(0, _T("Recent File List"), _T("File%d"), 8);
    CRecentFileList* oldRecent = AfxGetApp()->m_pRecentFileList;
    // The list is a local of this test, so the application's own pointer is kept and put back at
    // the end.
    AfxGetApp()->m_pRecentFileList = &recent;
    recent.Add(_T("C:\\docs\\first.pdf"));
    auto* list = new CRuzaRibbonRecentFilesList(L"Recent");
    ASSERT_TRUE(panel->AddToRight(list, 300));
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonRecentFilesList, shown->GetElementOnRight());
    ASSERT_NE(copy, nullptr);
    // Button 0 is the caption; the files start at 1.
    ASSERT_EQ(copy->GetCount(), 2) << "the caption and one file";
    EXPECT_EQ(copy->GetRect().top, shown->GetCommandsFrame().top) << "the full height of the column";
    main->ClosePopupMenu();
    ctltest::Pump();
    // Add puts the newest file first, so second.pdf becomes button 1 and first.pdf moves to button
    // 2.
    recent.Add(_T("C:\\docs\\second.pdf"));
    shown = Open();
    ASSERT_NE(shown, nullptr);
    copy = DYNAMIC_DOWNCAST(CRuzaRibbonRecentFilesList, shown->GetElementOnRight());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCount(), 3) << "filled again from the current list";
    EXPECT_EQ(copy->GetButton(1)->GetText().Left(3), CString(L"&1 "));
    EXPECT_NE(copy->GetButton(1)->GetText().Find(L"second.pdf"), -1);
    // A click on an entry sends its recent-file command and closes the menu.
    frame.commands.clear();
    // Button 2 is the second file, so its command is the first recent-file id plus 1: 57617.
    const CPoint at = copy->GetButton(2)->GetLayoutRect().CenterPoint();
    ctltest::MouseMove(*MenuBar(), at);
    ctltest::Click(*MenuBar(), at);
    ctltest::Pump();
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 57616u + 1);
    EXPECT_EQ(main->GetPopupMenu(), nullptr);
    // Put back before the local list is destroyed, or the application would point to a dead
    // object.
    AfxGetApp()->m_pRecentFileList = oldRecent;
}

// A sub-menu opened over the element on the right keeps to that place; when
// its items are more than fit it scrolls, and the wheel reaches the last.
TEST_F(RibbonMainPanelTest, ALongSubMenuOverTheRightElementScrollsToItsLastItem) {
    ASSERT_TRUE(panel->AddToRight(new CRuzaRibbonButtonsGroup, 300));
    // Element 3 is Save As, after New, Open and Save. The cast holds because the setup added only
    // buttons as commands.
    auto* saveAs = static_cast<CRuzaRibbonButton*>(panel->GetElement(3));
    // Forty items are meant to be more than the place over the right element can show.
    for (int i = 0; i < 40; ++i) {
        CString text;
        text.Format(L"Format %d", i);
        ASSERT_TRUE(saveAs->AddSubItem(new CRuzaRibbonButton(6000 + i, text)));
    }
    Relayout();
    CRuzaRibbonMainPanel* shown = Open();
    ASSERT_NE(shown, nullptr);
    CRect place;
    // This rectangle is in the menu's coordinates and the window's is in screen coordinates, so
    // only their heights are compared.
    ASSERT_TRUE(shown->GetPreferedMenuLocation(place));
    CRuzaBaseRibbonElement* copy = shown->GetElement(3);
    copy->OnShowPopupMenu();
    ctltest::Pump();
    auto* sub = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, copy->GetPopupMenu());
    ASSERT_NE(sub, nullptr);
    CRect window;
    sub->GetWindowRect(window);
    // The window may exceed the place by its own border at the top and bottom.
    EXPECT_LE(window.Height(), place.Height() + 2 * sub->GetBorderSize()) << "within the place it is given";
    EXPECT_TRUE(sub->IsScrollable());
    CRuzaRibbonPanelMenuBar& subBar = sub->GetRibbonMenuBar();
    CRuzaRibbonPanel* items = subBar.GetPanel();
    // The same element is read before and after scrolling, since its rectangle moves with the
    // scroll position.
    CRuzaBaseRibbonElement* last = items->GetElement(items->GetCount() - 1);
    CRect client;
    subBar.GetClientRect(client);
    EXPECT_GT(last->GetLayoutRect().bottom, client.bottom) << "not shown at first";
    // The negative delta in the high word turns the wheel down one notch each time. Sixty notches
    // for 40 items also check that scrolling stops at the end: the last item must still lie inside
    // the client area.
    for (int i = 0; i < 60; ++i) sub->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), 0);
    EXPECT_FALSE(last->GetLayoutRect().IsRectEmpty());
    EXPECT_LE(last->GetLayoutRect().bottom, client.bottom) << "the wheel brings the last item in";
    EXPECT_GE(last->GetLayoutRect().top, client.top);
}
