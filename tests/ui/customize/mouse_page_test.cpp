// The Mouse page: double-click commands of the mouse manager's views.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaMousePage.h"
#include "ui/toolbars/RuzaMouseManager.h"
#include "user/display.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Opens the customize sheet on its mouse page, works the radios and lists with real clicks, and
// compares what the page shows with what a mouse manager holds. Each test makes its own manager as
// a local and adds its views before the sheet is built, because the page is in the sheet only if a
// manager exists by then. The fixture's open helper fills the shared page, view list and command
// list pointers that the click helpers use, so it has to run before them. Each sheet opened is
// destroyed again before the test ends.
class MousePage : public cztest::CustomizeFrameTest {
protected:
    void TearDown() override {
        // A failed ASSERT leaves the test body before its own DestroyWindow, so a sheet may still
        // be open here. It goes before the base teardown because it was built on the base
        // fixture's frame.
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        CustomizeFrameTest::TearDown();
    }
    CRuzaToolbarCustomize* OpenOnMouse() {
        auto* sheet = new CRuzaToolbarCustomize(&frame, TRUE, 0, NULL);
        // Only a sheet whose window could not be created is deleted here. After a successful
        // Create the tests end it with DestroyWindow and never delete the pointer.
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        // A property page gets its window when it is first activated, so this has to come before
        // the GetDlgItem calls below.
        sheet->SetActivePage((CPropertyPage*)sheet->GetMousePage());
        ctltest::Pump();
        page = sheet->GetMousePage();
        views = static_cast<CListCtrl*>(page->GetDlgItem(IDC_RUZA_MOUSE_VIEWS));
        commands = static_cast<CListBox*>(page->GetDlgItem(IDC_RUZA_MOUSE_COMMANDS));
        return sheet;
    }
    void ClickControl(int id) {
        CWnd* control = page->GetDlgItem(id);
        CRect rect;
        control->GetClientRect(rect);
        // Six pixels in from the left edge, at mid height, aims at the radio's mark however wide
        // its label is.
        ctltest::Click(*control, CPoint(6, rect.CenterPoint().y));
    }
    void ClickCommand(int index) {
        CRect rect;
        // The rectangle is in the list's client coordinates and follows its scrolling, so the row
        // must be listed and in view for the click to reach it.
        commands->GetItemRect(index, rect);
        ctltest::Click(*commands, rect.CenterPoint());
    }
    // Finds the row by the command id in its item data, so the tests need not know how the
    // commands are ordered.
    int CommandIndex(UINT id) const {
        for (int i = 0; i < commands->GetCount(); ++i)
            if ((UINT)commands->GetItemData(i) == id) return i;
        return -1;
    }

    // These three are set anew by each OpenOnMouse and must not be used once that sheet is
    // destroyed.
    CRuzaMousePage* page = nullptr;
    CListCtrl* views = nullptr;
    CListBox* commands = nullptr;
};

TEST_F(MousePage, ViewsSortedAndTheirDoubleClickCommandsKeptOrChanged) {
    CRuzaMouseManager mouse;
    mouse.AddView(2, _T("Zeta"));
    mouse.AddView(1, _T("Alpha"));
    mouse.AddView(3, _T("beta"));
    mouse.SetCommandForDblClick(1, ID_CZ_OPEN);
    CRuzaToolbarCustomize* sheet = OpenOnMouse();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(views, nullptr);
    std::vector<std::wstring> names;
    for (int i = 0; i < views->GetItemCount(); ++i) names.push_back((LPCTSTR)views->GetItemText(i, 0));
    // Ordinal order compares character codes: 'Z' is 90 and 'b' is 98, so Zeta precedes beta. An
    // order that ignored case would put beta second.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Alpha", L"Zeta", L"beta"})) << "ordinal order";

    // Alpha, chosen first, shows its command.
    EXPECT_EQ(page->GetSelectedViewId(), 1);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_RUZA_MOUSE_USE_DBLCLICK), (UINT)BST_CHECKED);
    EXPECT_EQ(commands->GetCurSel(), CommandIndex(ID_CZ_OPEN));
    EXPECT_EQ(page->GetDescription(), _T("Opens a document"));

    // The associate radio clicked while on keeps the command shown.
    ClickControl(IDC_RUZA_MOUSE_USE_DBLCLICK);
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), (UINT)ID_CZ_OPEN);
    EXPECT_EQ(commands->GetCurSel(), CommandIndex(ID_CZ_OPEN));

    // No double click: the binding goes and the list is off.
    ClickControl(IDC_RUZA_MOUSE_NO_DBLCLICK);
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), 0u);
    EXPECT_FALSE(commands->IsWindowEnabled());
    EXPECT_EQ(commands->GetCurSel(), -1);
    // Associate again: nothing bound until a command is picked.
    ClickControl(IDC_RUZA_MOUSE_USE_DBLCLICK);
    EXPECT_TRUE(commands->IsWindowEnabled());
    // The Open command removed by the other radio is not remembered, so the manager still answers
    // 0 here.
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), 0u);
    ClickCommand(CommandIndex(ID_CZ_COPY));
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), (UINT)ID_CZ_COPY);
    EXPECT_EQ(page->GetDescription(), _T("Copies the selection"));
    sheet->DestroyWindow();
}

TEST_F(MousePage, WithoutAMouseManagerThereIsNoMousePage) {
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, NULL);
    // The manager is declared only after this check, so the first sheet was built without one.
    // Neither sheet needs a window, as only the list of pages is asked.
    EXPECT_LT(sheet.GetPageIndex((CPropertyPage*)sheet.GetMousePage()), 0);
    CRuzaMouseManager mouse;
    CRuzaToolbarCustomize withMouse(&frame, FALSE, 0, NULL);
    EXPECT_EQ(withMouse.GetPageIndex((CPropertyPage*)withMouse.GetMousePage()), 2) << "after Commands and Toolbars";
}

// The column is as wide as the widest name, the first image and 10
// pixels; without any icon the image counts 0.
TEST_F(MousePage, TheColumnTakesTheWidestNameAndTheFirstImage) {
    const struct {
        UINT icon;
        int image;
    } cases[] = {{0, 0}, {IDI_RUZA_USER_TOOL, ::GetSystemMetrics(SM_CXSMICON)}};
    for (const auto& c : cases) {
        CRuzaMouseManager mouse;
        mouse.AddView(1, _T("Document outline"));
        // Only the second view has an icon, yet its width counts for the whole column. With a
        // widest name of 90 pixels and small icons of 16, the two cases expect 100 and 116.
        mouse.AddView(2, _T("Page thumbnails"), c.icon);
        CRuzaToolbarCustomize* sheet = OpenOnMouse();
        ASSERT_NE(sheet, nullptr);
        const int widest = std::max(views->GetStringWidth(_T("Document outline")), views->GetStringWidth(_T("Page thumbnails")));
        EXPECT_EQ(views->GetColumnWidth(0), widest + c.image + 10) << c.icon;
        // The sheet goes before the manager does at the end of the loop body, and the next case
        // starts with a new one.
        sheet->DestroyWindow();
        ctltest::Pump();
    }
}

// A click beside the names leaves no view chosen: the radios then bind
// nothing, and no view's command changes unseen.
TEST_F(MousePage, WithNoViewChosenNothingIsBound) {
    CRuzaMouseManager mouse;
    mouse.AddView(1, _T("Alpha"));
    mouse.AddView(2, _T("Beta"));
    // One view is bound and the other is not, so the final checks would show both a lost command
    // and one wrongly added.
    mouse.SetCommandForDblClick(1, ID_CZ_COPY);
    CRuzaToolbarCustomize* sheet = OpenOnMouse();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(page->GetSelectedViewId(), 1);
    CRect client;
    views->GetClientRect(client);
    // Two rows do not reach the bottom of the list, so this point lies below the last name.
    ctltest::Click(*views, CPoint(client.left + 10, client.bottom - 5));
    ASSERT_EQ(views->GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(page->GetSelectedViewId(), -1);
    EXPECT_EQ(page->IsDlgButtonChecked(IDC_RUZA_MOUSE_NO_DBLCLICK), (UINT)BST_CHECKED);
    EXPECT_FALSE(commands->IsWindowEnabled());
    EXPECT_TRUE(page->GetDescription().IsEmpty());

    ClickControl(IDC_RUZA_MOUSE_USE_DBLCLICK);
    // The list is enabled even with no view chosen, so the pick below does reach the page and has
    // to be ignored there.
    ASSERT_TRUE(commands->IsWindowEnabled());
    ClickCommand(CommandIndex(ID_CZ_OPEN));
    ClickControl(IDC_RUZA_MOUSE_NO_DBLCLICK);
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), (UINT)ID_CZ_COPY);
    EXPECT_EQ(mouse.GetViewDblClickCommand(2), 0u);
    sheet->DestroyWindow();
}

// A view's icon is drawn before its name each time the page opens, not
// only the first time its icon resource is loaded.
TEST_F(MousePage, ViewIconsShownEachTimeThePageOpens) {
    CRuzaMouseManager mouse;
    mouse.AddView(1, _T("Document"), IDI_RUZA_USER_TOOL);
    for (int round = 0; round < 2; ++round) {
        CRuzaToolbarCustomize* sheet = OpenOnMouse();
        ASSERT_NE(sheet, nullptr);
        // The page opens with the first view selected; clearing that keeps the highlight from
        // changing the colours counted below.
        views->SetItemState(0, 0, LVIS_SELECTED);
        // The pixels are read from the screen, so the list must be painted at once and not at some
        // later message.
        views->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ctltest::Pump();
        CRect icon;
        ASSERT_TRUE(views->GetItemRect(0, icon, LVIR_ICON));
        views->ClientToScreen(icon);
        // The bottom left pixel of the icon's rectangle stands for the background. The rectangle's
        // bottom is exclusive, hence the minus one.
        const COLORREF back = TavGetScreenPixel(icon.left, icon.bottom - 1);
        int inked = 0;
        for (int y = icon.top; y < icon.bottom; ++y)
            for (int x = icon.left; x < icon.right; ++x) inked += TavGetScreenPixel(x, y) != back;
        EXPECT_GT(inked, 20) << "round " << round;
        sheet->DestroyWindow();
        ctltest::Pump();
    }
}

}  // namespace
