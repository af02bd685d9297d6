// Customization in the wizard: Customize... from the bars menu of a right
// click on a bar, the sheet over the wizard's menus, a toolbar of the
// user's own.
#include "ShellTestSupport.h"

#include "res/quillon.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <functional>
#include <utility>

using shelltest::StartWizard;

namespace {

void WizardCustomizePump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        if (theApp.PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Names the toolbar in the next name dialog: run when a message is read
// while that dialog is the active window.
std::function<void(HWND)> g_wizardCustomizeStep;
LRESULT CALLBACK WizardCustomizeOnMessage(int code, WPARAM wParam, LPARAM lParam) {
    HWND active = ::GetActiveWindow();
    if (code >= 0 && g_wizardCustomizeStep && active != NULL && ::GetDlgItem(active, IDC_RUZA_TOOLBAR_NAME) != NULL)
        std::exchange(g_wizardCustomizeStep, nullptr)(active);
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

TEST(WizardCustomize, CustomizeFromTheBarsMenuOpensTheSheetAndMakesAToolbar) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    // The menu bar takes the id 0xE806.
    auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(menuBar, nullptr);

    // A right click on the menu bar: the bars menu ends with Customize...
    CRect barRect;
    menuBar->GetWindowRect(barRect);
    const CPoint at(barRect.right - 20, barRect.CenterPoint().y);
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, at.x, at.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTUP, at.x, at.y);
    WizardCustomizePump();
    CRuzaPopupMenu* barsMenu = CRuzaPopupMenu::GetActiveMenu();
    ASSERT_NE(barsMenu, nullptr);
    CRuzaPopupMenuBar* items = barsMenu->GetMenuBar();
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->GetCount(), 0);
    CRuzaToolbarButton* last = items->GetButton(items->GetCount() - 1);
    EXPECT_EQ(last->m_nID, (UINT)ID_VIEW_CUSTOMIZE);
    EXPECT_EQ(last->m_strText, _T("Customize..."));
    // Chosen by a click on it.
    CRect itemRect = last->m_rect;
    items->ClientToScreen(itemRect);
    TavAdvanceClock(1000);
    TavMouseInput(MOUSEEVENTF_MOVE, itemRect.CenterPoint().x, itemRect.CenterPoint().y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, itemRect.CenterPoint().x, itemRect.CenterPoint().y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, itemRect.CenterPoint().x, itemRect.CenterPoint().y);
    WizardCustomizePump();

    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    ASSERT_NE(sheet, nullptr) << "Customize... opened the sheet";
    EXPECT_TRUE(CRuzaToolBar::IsCustomizeMode());
    EXPECT_NE(sheet->GetCommandName(ID_VIEW_STATUS_BAR), nullptr) << "the wizard's menus are catalogued";
    // A second request brings the same sheet forward.
    frame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), sheet);

    // Toolbars page, New..., "Mine".
    ASSERT_TRUE(sheet->SetActivePage((CPropertyPage*)sheet->GetToolbarsPage()));
    WizardCustomizePump();
    CRuzaToolbarsPage* page = sheet->GetToolbarsPage();
    ASSERT_TRUE(page->IsUserDefinedToolbars());
    ASSERT_TRUE(page->GetDlgItem(IDC_RUZA_TOOLBARS_NEW)->IsWindowVisible());
    g_wizardCustomizeStep = [](HWND dialog) {
        ::SetWindowText(::GetDlgItem(dialog, IDC_RUZA_TOOLBAR_NAME), _T("Mine"));
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    };
    HHOOK hook = ::SetWindowsHookEx(WH_GETMESSAGE, &WizardCustomizeOnMessage, NULL, ::GetCurrentThreadId());
    frame->PostMessage(WM_NULL);  // a message for the dialog's loop
    page->SendMessage(WM_COMMAND, IDC_RUZA_TOOLBARS_NEW);
    ::UnhookWindowsHookEx(hook);
    EXPECT_FALSE(g_wizardCustomizeStep) << "the name dialog came up";
    auto* mine = DYNAMIC_DOWNCAST(CRuzaToolBar, frame->GetControlBar(CMainFrame::kFirstUserToolbar));
    ASSERT_NE(mine, nullptr);
    CString name;
    mine->GetWindowText(name);
    EXPECT_EQ(name, _T("Mine"));
    EXPECT_TRUE(mine->IsUserDefined());
    // It ends with a Customize button, the way to its Add or Remove Buttons.
    ASSERT_NE(mine->GetCustomizeButton(), nullptr);
    EXPECT_EQ(mine->GetCustomizeButton()->GetCustomizeCmdId(), (int)ID_VIEW_CUSTOMIZE);

    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    WizardCustomizePump();
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
}

}  // namespace
