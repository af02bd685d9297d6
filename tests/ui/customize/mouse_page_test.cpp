// The Mouse page: double-click commands of the mouse manager's views.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaMousePage.h"
#include "ui/toolbars/RuzaMouseManager.h"
#include "user/display.h"

#include <string>
#include <vector>

namespace {

class MousePage : public cztest::CustomizeFrameTest {
protected:
    void TearDown() override {
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        CustomizeFrameTest::TearDown();
    }
    CRuzaToolbarCustomize* OpenOnMouse() {
        auto* sheet = new CRuzaToolbarCustomize(&frame, TRUE, 0, NULL);
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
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
        ctltest::Click(*control, CPoint(6, rect.CenterPoint().y));
    }
    void ClickCommand(int index) {
        CRect rect;
        commands->GetItemRect(index, rect);
        ctltest::Click(*commands, rect.CenterPoint());
    }
    int CommandIndex(UINT id) const {
        for (int i = 0; i < commands->GetCount(); ++i)
            if ((UINT)commands->GetItemData(i) == id) return i;
        return -1;
    }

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
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), 0u);
    ClickCommand(CommandIndex(ID_CZ_COPY));
    EXPECT_EQ(mouse.GetViewDblClickCommand(1), (UINT)ID_CZ_COPY);
    EXPECT_EQ(page->GetDescription(), _T("Copies the selection"));
    sheet->DestroyWindow();
}

TEST_F(MousePage, WithoutAMouseManagerThereIsNoMousePage) {
    CRuzaToolbarCustomize sheet(&frame, FALSE, 0, NULL);
    EXPECT_LT(sheet.GetPageIndex((CPropertyPage*)sheet.GetMousePage()), 0);
    CRuzaMouseManager mouse;
    CRuzaToolbarCustomize withMouse(&frame, FALSE, 0, NULL);
    EXPECT_EQ(withMouse.GetPageIndex((CPropertyPage*)withMouse.GetMousePage()), 2) << "after Commands and Toolbars";
}

// The list leaves room for a small image before each name, with or without
// icons: the column is wide enough for the whole name, which is drawn to
// its last letter, not cut to an ellipsis.
TEST_F(MousePage, ViewNamesWithoutIconsAreShownWhole) {
    CRuzaMouseManager mouse;
    mouse.AddView(1, _T("Document outline"));
    mouse.AddView(2, _T("Page thumbnails"));
    CRuzaToolbarCustomize* sheet = OpenOnMouse();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(views->GetItemCount(), 2);
    for (int item = 0; item < 2; ++item) {
        const CString name = views->GetItemText(item, 0);
        CRect label;
        ASSERT_TRUE(views->GetItemRect(item, label, LVIR_LABEL));
        EXPECT_GE(label.Width(), views->GetStringWidth(name)) << (LPCTSTR)name;
    }
    // The second (not selected) name in the window's text colour: its last
    // letters show where the whole name ends.
    views->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ctltest::Pump();
    CRect label;
    ASSERT_TRUE(views->GetItemRect(1, label, LVIR_LABEL));
    const int nameWidth = views->GetStringWidth(_T("Page thumbnails"));
    const int cut = views->GetStringWidth(_T("Page thumbnai"));
    views->ClientToScreen(label);
    bool inked = false;
    for (int y = label.top; y < label.bottom && !inked; ++y)
        for (int x = label.left + cut; x < label.left + nameWidth + 8 && x < label.right && !inked; ++x) {
            const COLORREF pixel = TavGetScreenPixel(x, y);
            inked = GetRValue(pixel) < 96 && GetGValue(pixel) < 96 && GetBValue(pixel) < 96;
        }
    EXPECT_TRUE(inked) << "the name's last letters are drawn";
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
        views->SetItemState(0, 0, LVIS_SELECTED);
        views->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ctltest::Pump();
        CRect icon;
        ASSERT_TRUE(views->GetItemRect(0, icon, LVIR_ICON));
        views->ClientToScreen(icon);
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
