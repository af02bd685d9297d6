// A docked toolbar's customize button, clicked: its "Add or Remove Buttons"
// item, then the bar's entry, opened with the mouse; the frame fills the
// entry's menu with the bar's buttons, its default buttons and the reset
// entry.
#include "CustomizeTestSupport.h"

#include "ui/customize/RuzaCustomizeMenuButton.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr UINT kPaneBarId = 0x7102;
constexpr UINT kPaneCustomizeCmd = 0x7F00;

struct PaneItem {
    UINT id;
    std::wstring text;
    int index;
    BOOL exists;
    BOOL shown;
    bool operator==(const PaneItem&) const = default;
};
void PrintTo(const PaneItem& item, std::ostream* os) {
    *os << "{" << (int)item.id << ", \"" << std::string(item.text.begin(), item.text.end()) << "\", " << item.index
        << ", " << item.exists << ", " << item.shown << "}";
}

class AddRemoveMenu : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 600)));
        menu = cztest::MakeMenu();
        frame->m_hMenuDefault = menu;  // the catalogue names the commands
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kPaneBarId));
        bar.SetWindowText(_T("Standard"));
        // Open, separator, Copy, Save As; Save As then leaves the bar.
        const UINT ids[] = {ID_CZ_OPEN, 0, ID_CZ_COPY, ID_CZ_SAVE_AS};
        ASSERT_TRUE(bar.SetButtons(ids, 4));
        bar.GetButton(0)->m_strText = _T("Open it");
        ASSERT_TRUE(bar.RemoveButton(3));
        bar.EnableCustomizeButton(TRUE, kPaneCustomizeCmd, _T("Customize..."), TRUE);
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar);
        frame->RecalcLayout();
        ctltest::Pump();
    }
    void TearDown() override {
        if (CRuzaPopupMenu* open = CRuzaPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
        ctltest::Pump();
        CRuzaCustomizeMenuButton::m_pWndToolBar = NULL;
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd())) {
            frame->m_hMenuDefault = NULL;
            frame->DestroyWindow();
        }
        ::DestroyMenu(menu);
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
        ControlsTest::TearDown();
    }
    // Clicks the item of the active menu that shows the text; the menu it
    // opens becomes the active one.
    CRuzaPopupMenu* Open(LPCTSTR text) {
        CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu();
        if (active == nullptr) return nullptr;
        CRuzaPopupMenuBar* items = active->GetMenuBar();
        for (int i = 0; i < items->GetCount(); ++i) {
            CRuzaToolbarButton* item = items->GetButton(i);
            if (item->m_strText != text) continue;
            const CPoint centre = item->GetRect().CenterPoint();
            ctltest::MouseMove(*items, centre + CPoint(1, 0));
            ctltest::MouseMove(*items, centre);
            ctltest::Click(*items, centre);
            ctltest::Pump();
            CRuzaPopupMenu* opened = CRuzaPopupMenu::GetActiveMenu();
            return opened != active ? opened : nullptr;
        }
        return nullptr;
    }
    CRuzaPopupMenu* OpenCustomizeMenu() {
        CCustomizeButton* chevron = bar.GetCustomizeButton();
        if (chevron == nullptr) return nullptr;
        ctltest::Click(bar, chevron->GetRect().CenterPoint());
        ctltest::Pump();
        return CRuzaPopupMenu::GetActiveMenu();
    }
    static std::vector<PaneItem> Items(CRuzaPopupMenu* popup) {
        std::vector<PaneItem> items;
        CRuzaPopupMenuBar* bar = popup->GetMenuBar();
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRuzaToolbarButton* button = bar->GetButton(i);
            if ((button->m_nStyle & TBBS_SEPARATOR) != 0) {
                items.push_back({0, L"-", -1, FALSE, FALSE});
                continue;
            }
            auto* entry = DYNAMIC_DOWNCAST(CRuzaCustomizeMenuButton, button);
            if (entry == nullptr) {
                items.push_back({button->m_nID, (LPCTSTR)button->m_strText, -2, FALSE, FALSE});
                continue;
            }
            std::wstring text = (LPCTSTR)entry->m_strText;
            text = text.substr(0, text.find(L'\t'));
            items.push_back({entry->m_nID, text, entry->GetIndex(), entry->IsExists(), entry->IsShown()});
        }
        return items;
    }

    CRuzaFrameWnd* frame = nullptr;
    CRuzaToolBar bar;
    HMENU menu = NULL;
};

}  // namespace

TEST_F(AddRemoveMenu, TheBarsEntryListsItsButtonsTheMissingDefaultAndTheReset) {
    bar.GetButton(2)->m_bVisible = FALSE;  // Copy hidden by an earlier entry
    ASSERT_NE(OpenCustomizeMenu(), nullptr);
    CRuzaPopupMenu* addRemove = Open(_T("&Add or Remove Buttons"));
    ASSERT_NE(addRemove, nullptr);
    // Its own items stay as the customize button made them.
    EXPECT_EQ(Items(addRemove), (std::vector<PaneItem>{{(UINT)-1, L"Standard", -2, FALSE, FALSE},
                                                   {kPaneCustomizeCmd, L"Customize...", -2, FALSE, FALSE}}));

    CRuzaPopupMenu* pane = Open(_T("Standard"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(CRuzaCustomizeMenuButton::GetToolBar(), &bar);
    // Open's own text; Copy's name from the menus; Save As from the default
    // list at its place there (past the end here, so last), unchecked.
    EXPECT_EQ(Items(pane), (std::vector<PaneItem>{{ID_CZ_OPEN, L"Open it", 0, TRUE, TRUE},
                                              {ID_CZ_COPY, L"Copy", 2, TRUE, FALSE},
                                              {ID_CZ_SAVE_AS, L"", 3, FALSE, FALSE},
                                              {0, L"-", -1, FALSE, FALSE},
                                              {(UINT)-20, L"&Reset Toolbar", 17016, TRUE, FALSE}}));

    // Its entries act on the bar: Save As goes back where it was.
    CRuzaCustomizeMenuButton* saveAs = DYNAMIC_DOWNCAST(CRuzaCustomizeMenuButton, pane->GetMenuBar()->GetButton(2));
    ASSERT_NE(saveAs, nullptr);
    const CPoint centre = saveAs->GetRect().CenterPoint();
    ctltest::MouseMove(*pane->GetMenuBar(), centre + CPoint(1, 0));
    ctltest::MouseMove(*pane->GetMenuBar(), centre);
    ctltest::Click(*pane->GetMenuBar(), centre);
    ctltest::Pump();
    EXPECT_EQ(bar.CommandToIndex(ID_CZ_SAVE_AS), 3);
    EXPECT_TRUE(saveAs->IsExists());
    EXPECT_TRUE(saveAs->IsShown());
}

TEST_F(AddRemoveMenu, AnEntryNamingNoLiveBarIsLeftAlone) {
    ASSERT_NE(OpenCustomizeMenu(), nullptr);
    CRuzaPopupMenu* addRemove = Open(_T("&Add or Remove Buttons"));
    ASSERT_NE(addRemove, nullptr);
    // The bar's entry names an id no toolbar has any more.
    auto* entry = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, addRemove->GetMenuBar()->GetButton(0));
    ASSERT_NE(entry, nullptr);
    auto* idItem = static_cast<CRuzaToolbarMenuButton*>(entry->GetCommands().GetHead());
    idItem->m_strText = _T("12345");
    CRuzaPopupMenu* pane = Open(_T("Standard"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(Items(pane), (std::vector<PaneItem>{{1, L"12345", -2, FALSE, FALSE}}));
}

// Floating, the bar's frame shows a menu button beside its close button;
// clicked, it opens the same "Add or Remove Buttons" menu with the bar's
// entry and the customize command, and the entry lists the bar's buttons.
TEST_F(AddRemoveMenu, TheFloatingFramesMenuButtonOpensTheBarsMenu) {
    ASSERT_TRUE(bar.FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
    ctltest::Pump();
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar.GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    CRuzaCaptionButton* menuButton = mini->FindButton(CRuzaMiniFrameWnd::kHitMenu);
    ASSERT_NE(menuButton, nullptr);
    ASSERT_NE(mini->FindButton(HTCLOSE), nullptr);
    CRect window;
    mini->GetWindowRect(window);
    const CPoint screen = window.TopLeft() + menuButton->GetRect().CenterPoint();
    CPoint client = screen;
    mini->ScreenToClient(&client);
    ctltest::MouseMove(*mini, client + CPoint(1, 0));
    ctltest::MouseMove(*mini, client);
    ctltest::Click(*mini, client);
    ctltest::Pump();
    CRuzaPopupMenu* options = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(options, nullptr) << "the menu button opens a menu";
    EXPECT_EQ(Items(options), (std::vector<PaneItem>{{(UINT)-1, L"&Add or Remove Buttons", -2, FALSE, FALSE}}));
    CRuzaPopupMenu* addRemove = Open(_T("&Add or Remove Buttons"));
    ASSERT_NE(addRemove, nullptr);
    EXPECT_EQ(Items(addRemove), (std::vector<PaneItem>{{(UINT)-1, L"Standard", -2, FALSE, FALSE},
                                                   {kPaneCustomizeCmd, L"Customize...", -2, FALSE, FALSE}}));
    CRuzaPopupMenu* pane = Open(_T("Standard"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(CRuzaCustomizeMenuButton::GetToolBar(), &bar);
}

// Without the quick-customize option the floating frame has the close
// button alone: there is no options menu to open.
TEST_F(AddRemoveMenu, AFloatingBarWithoutQuickCustomizeHasNoMenuButton) {
    for (BOOL quick : {TRUE, FALSE}) {
        SCOPED_TRACE(quick ? "quick" : "plain");
        bar.EnableCustomizeButton(TRUE, kPaneCustomizeCmd, _T("Customize..."), quick);
        ASSERT_TRUE(bar.FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
        ctltest::Pump();
        CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar.GetParentMiniFrame());
        ASSERT_NE(mini, nullptr);
        EXPECT_NE(mini->FindButton(HTCLOSE), nullptr);
        EXPECT_EQ(mini->FindButton(CRuzaMiniFrameWnd::kHitMenu) != nullptr, quick);
        frame->DockControlBar(&bar);
        ctltest::Pump();
    }
}
