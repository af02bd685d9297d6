// Customization in the wizard: Customize... from the bars menu of a right
// click on a bar, the sheet over the wizard's menus, a toolbar of the
// user's own; a toolbar, a menu-bar button and a key made through the sheet
// kept over restarts until each page's reset.
#include "ShellTestSupport.h"

#include "res/quillon.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaCustomizePage.h"
#include "ui/customize/RuzaKeyboardPage.h"
#include "ui/customize/RuzaMenuPage.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using shelltest::MessageBoxes;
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

// Runs `open` (what brings up the name dialog) with "Mine" typed into the
// dialog and OK chosen; whether the dialog came up.
bool WizardCustomizeNameMine(CWnd* frame, const std::function<void()>& open) {
    g_wizardCustomizeStep = [](HWND dialog) {
        ::SetWindowText(::GetDlgItem(dialog, IDC_RUZA_TOOLBAR_NAME), _T("Mine"));
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    };
    HHOOK hook = ::SetWindowsHookEx(WH_GETMESSAGE, &WizardCustomizeOnMessage, NULL, ::GetCurrentThreadId());
    frame->PostMessage(WM_NULL);  // a message for the dialog's loop
    open();
    ::UnhookWindowsHookEx(hook);
    return !std::exchange(g_wizardCustomizeStep, nullptr);
}

// The first toolbar of the user's, checked to be named "Mine"; null when
// there is none.
CRuzaToolBar* WizardCustomizeMine(CMainFrame* frame) {
    auto* mine = DYNAMIC_DOWNCAST(CRuzaToolBar, frame->GetControlBar(CMainFrame::kFirstUserToolbar));
    if (mine != nullptr) {
        CString name;
        mine->GetWindowText(name);
        EXPECT_EQ(name, _T("Mine"));
    }
    return mine;
}

// The bars menu of a right click on the menu bar's free end: its items, null
// when no menu opened.
CRuzaPopupMenuBar* WizardCustomizeBarsMenu(CWnd* menuBar) {
    CRect barRect;
    menuBar->GetWindowRect(barRect);
    const CPoint at(barRect.right - 20, barRect.CenterPoint().y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, at.x, at.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTUP, at.x, at.y);
    WizardCustomizePump();
    CRuzaPopupMenu* barsMenu = CRuzaPopupMenu::GetActiveMenu();
    return barsMenu != nullptr ? barsMenu->GetMenuBar() : nullptr;
}

TEST(WizardCustomize, CustomizeFromTheBarsMenuOpensTheSheetAndMakesAToolbar) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    // The menu bar takes the id 0xE806.
    auto* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
    ASSERT_NE(menuBar, nullptr);

    // A right click on the menu bar: the bars menu ends with Customize...
    CRuzaPopupMenuBar* items = WizardCustomizeBarsMenu(menuBar);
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
    EXPECT_TRUE(WizardCustomizeNameMine(frame, [page] { page->SendMessage(WM_COMMAND, IDC_RUZA_TOOLBARS_NEW); }))
        << "the name dialog came up";
    CRuzaToolBar* mine = WizardCustomizeMine(frame);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->IsUserDefined());
    // It ends with a Customize button, the way to its Add or Remove Buttons.
    ASSERT_NE(mine->GetCustomizeButton(), nullptr);
    EXPECT_EQ(mine->GetCustomizeButton()->GetCustomizeCmdId(), (int)ID_VIEW_CUSTOMIZE);

    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    WizardCustomizePump();
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
}

// One run of the wizard over the customization; each run is a process of
// its own on the store file TAVIRO_REGISTRY names, started by the next test
// with WIZARD_CUSTOMIZE_RUN set to its step.
void WizardCustomizeClickAt(CPoint at) {
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
    WizardCustomizePump();
}

void WizardCustomizeClick(CWnd* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsWindowEnabled());
    CRect rect;
    control->GetWindowRect(rect);
    WizardCustomizeClickAt(rect.CenterPoint());
}

// The drag loop reads the moves and the release queued behind the press.
// The clock is the real one: a press where the last drag started, sooner
// than the double-click time, would be a double click.
void WizardCustomizeDrag(CPoint from, CPoint to) {
    ::Sleep(::GetDoubleClickTime() + 50);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, from.x, from.y);
    TavMouseInput(MOUSEEVENTF_MOVE, from.x, from.y + 40);
    TavMouseInput(MOUSEEVENTF_MOVE, to.x, to.y);
    TavMouseInput(MOUSEEVENTF_MOVE, to.x + 1, to.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, to.x + 1, to.y);
    WizardCustomizePump();
}

// "All Commands" chosen in a page's categories (a list or a combo box), then
// the command's row in its list scrolled to: its centre on the screen.
CPoint WizardCustomizeRowOf(CPropertyPage* page, int listId, UINT command) {
    CWnd* categories = page->GetDlgItem(IDC_RUZA_CUSTOMIZE_CATEGORIES);
    const CString all = CRuzaToolbarCustomize::GetActiveSheet()->GetAllCommandsText();
    if (auto* combo = DYNAMIC_DOWNCAST(CComboBox, categories)) {
        combo->SetCurSel(combo->FindStringExact(-1, all));
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_CUSTOMIZE_CATEGORIES, CBN_SELCHANGE), (LPARAM)combo->m_hWnd);
    } else {
        auto* list = static_cast<CListBox*>(categories);
        list->SetCurSel(list->FindStringExact(-1, all));
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_CUSTOMIZE_CATEGORIES, LBN_SELCHANGE), (LPARAM)list->m_hWnd);
    }
    auto* list = static_cast<CListBox*>(page->GetDlgItem(listId));
    for (int i = 0; i < list->GetCount(); ++i) {
        if (static_cast<CRuzaToolbarButton*>(list->GetItemDataPtr(i))->m_nID != command)
            continue;
        list->SetTopIndex(i);
        WizardCustomizePump();
        CRect rect;
        list->GetItemRect(i, rect);
        list->ClientToScreen(rect);
        return rect.CenterPoint();
    }
    ADD_FAILURE() << "no row for command " << command;
    return CPoint();
}

CRuzaMenuBar* WizardCustomizeMenuBar(CMainFrame* frame) {
    return DYNAMIC_DOWNCAST(CRuzaMenuBar, frame->GetControlBar(0xE806));
}

bool WizardCustomizeHasButton(CRuzaToolBar* bar, UINT command) {
    for (int i = 0; bar != nullptr && i < bar->GetCount(); ++i)
        if (bar->GetButton(i)->m_nID == command) return true;
    return false;
}

// The menu bar's top-level texts.
std::vector<std::wstring> WizardCustomizeTitles(CRuzaToolBar* bar) {
    std::vector<std::wstring> titles;
    for (int i = 0; bar != nullptr && i < bar->GetCount(); ++i)
        titles.push_back((LPCTSTR)bar->GetButton(i)->m_strText);
    return titles;
}

std::vector<ACCEL> WizardCustomizeKeys(HACCEL table) {
    const int count = table != NULL ? ::CopyAcceleratorTable(table, NULL, 0) : 0;
    std::vector<ACCEL> keys((size_t)std::max(0, count));
    if (count > 0) keys.resize((size_t)::CopyAcceleratorTable(table, keys.data(), count));
    return keys;
}

bool WizardCustomizeHasCtrlK(HACCEL table) {
    for (const ACCEL& a : WizardCustomizeKeys(table))
        if (a.fVirt == (FVIRTKEY | FCONTROL) && a.key == 'K') return a.cmd == ID_APP_ABOUT;
    return false;
}

// The resource's state: no toolbar of the user's, the resource menu's titles
// on the menu bar, the resource's key table.
void WizardCustomizeExpectResourceState(CMainFrame* frame) {
    EXPECT_EQ(frame->GetControlBar(CMainFrame::kFirstUserToolbar), nullptr);
    std::vector<std::wstring> resourceTitles;
    HMENU menu = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        TCHAR text[128] = {};
        ::GetMenuString(menu, (UINT)i, text, 128, MF_BYPOSITION);
        resourceTitles.push_back(text);
    }
    ::DestroyMenu(menu);
    EXPECT_EQ(WizardCustomizeTitles(WizardCustomizeMenuBar(frame)), resourceTitles);
    HACCEL resource = ::LoadAccelerators(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    const std::vector<ACCEL> resourceKeys = WizardCustomizeKeys(resource);
    const std::vector<ACCEL> keys = WizardCustomizeKeys(frame->m_hAccelTable);
    ASSERT_EQ(keys.size(), resourceKeys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(keys[i].fVirt == resourceKeys[i].fVirt && keys[i].key == resourceKeys[i].key &&
                    keys[i].cmd == resourceKeys[i].cmd)
            << "key " << i;
}

CRuzaToolbarCustomize* WizardCustomizeOpen(CMainFrame* frame) {
    frame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    WizardCustomizePump();
    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    if (sheet != nullptr) {
        // Below the frame's bars, clear of where new toolbars float.
        CRect frameRect;
        frame->GetWindowRect(frameRect);
        sheet->SetWindowPos(NULL, frameRect.left + 40, frameRect.top + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        WizardCustomizePump();
    }
    return sheet;
}

void WizardCustomizeClose(CMainFrame* frame, CRuzaToolbarCustomize* sheet) {
    WizardCustomizeClick(sheet->GetDlgItem(IDCANCEL));
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

// Customize... opens the sheet over the frame, wherever the frame stands.
TEST(WizardCustomize, TheSheetOpensOverTheFrame) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(300, 200, 900, 700);
    WizardCustomizePump();
    CRuzaMenuBar* menuBar = WizardCustomizeMenuBar(frame);
    ASSERT_NE(menuBar, nullptr);
    CRuzaPopupMenuBar* items = WizardCustomizeBarsMenu(menuBar);
    ASSERT_NE(items, nullptr);
    CRect item = items->GetButton(items->GetCount() - 1)->m_rect;
    items->ClientToScreen(item);
    WizardCustomizeClickAt(item.CenterPoint());
    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    CRect frameRect, sheetRect;
    frame->GetWindowRect(frameRect);
    sheet->GetWindowRect(sheetRect);
    EXPECT_LE(std::abs(sheetRect.CenterPoint().x - frameRect.CenterPoint().x), 1);
    EXPECT_LE(std::abs(sheetRect.CenterPoint().y - frameRect.CenterPoint().y), 1);
    WizardCustomizeClose(frame, sheet);
}

// The sheet open with a new toolbar "Mine" of the user's and the Commands
// page shown; null when any step failed.
CRuzaToolBar* WizardCustomizeNewMineAndCommands(CMainFrame* frame, CRuzaToolbarCustomize*& sheet) {
    sheet = WizardCustomizeOpen(frame);
    if (sheet == nullptr || !sheet->SetActivePage((CPropertyPage*)sheet->GetToolbarsPage()))
        return nullptr;
    WizardCustomizePump();
    CRuzaToolbarCustomize* open = sheet;
    if (!WizardCustomizeNameMine(
            frame, [open] { WizardCustomizeClick(open->GetToolbarsPage()->GetDlgItem(IDC_RUZA_TOOLBARS_NEW)); }))
        return nullptr;
    CRuzaToolBar* mine = WizardCustomizeMine(frame);
    if (mine == nullptr || !sheet->SetActivePage((CPropertyPage*)sheet->GetCommandsPage()))
        return nullptr;
    WizardCustomizePump();
    return mine;
}

// Commands dropped one after another on a new floating toolbar: its frame
// grows with each, every button shows inside it, and the caption keeps room
// to take hold of beside its buttons.
TEST(WizardCustomize, ANewFloatingToolbarGrowsWithEachDroppedCommand) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaToolbarCustomize* sheet = nullptr;
    CRuzaToolBar* mine = WizardCustomizeNewMineAndCommands(frame, sheet);
    ASSERT_NE(mine, nullptr);
    CWnd* floating = CRuzaMiniFrameWnd::Of(mine->GetParentMiniFrame());
    ASSERT_NE(floating, nullptr) << "a new toolbar floats";

    CRect before;
    floating->GetWindowRect(before);
    const UINT commands[] = {ID_APP_ABOUT, ID_FILE_SAVE, ID_FILE_NEW};
    for (size_t i = 0; i < std::size(commands); ++i) {
        SCOPED_TRACE(i);
        CRect mineRect;
        mine->GetWindowRect(mineRect);
        // Onto the bar's free end, after the buttons it has.
        WizardCustomizeDrag(WizardCustomizeRowOf(sheet->GetCommandsPage(), IDC_RUZA_CUSTOMIZE_COMMANDS, commands[i]),
                            CPoint(mineRect.right - 4, mineRect.CenterPoint().y));
        ASSERT_TRUE(WizardCustomizeHasButton(mine, commands[i]));
        CRect now, client, caption;
        floating->GetWindowRect(now);
        EXPECT_GT(now.Width(), before.Width()) << "the frame grew along its row";
        before = now;
        // Every button lies whole inside the bar, and the bar inside the
        // frame's client area.
        mine->GetClientRect(client);
        for (int b = 0; b < mine->GetCount(); ++b) {
            const CRect button = mine->GetButton(b)->m_rect;
            if (mine->GetButton(b)->m_nID == 0 || button.IsRectEmpty())
                continue;  // the customize button shows in the caption instead
            CRect inside;
            inside.IntersectRect(button, client);
            EXPECT_EQ(inside, button) << "button " << b;
        }
        CRect barInFrame;
        mine->GetWindowRect(barInFrame);
        floating->ScreenToClient(barInFrame);
        floating->GetClientRect(client);
        EXPECT_TRUE(barInFrame.Width() <= client.Width() && barInFrame.Height() <= client.Height());
        EXPECT_EQ(client.Width(), barInFrame.Width()) << "the frame fits the bar";
    }
    WizardCustomizeClose(frame, sheet);
}

// New... on the Toolbars page of the sheet where it opens (over the
// frame): the new toolbar floats where the frame put it, and, empty as it
// is, its frame fits it: the frame's client area is the toolbar's size.
TEST(WizardCustomize, ANewToolbarFloatsWhereTheFramePutItInAFrameThatFitsIt) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    WizardCustomizePump();
    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage((CPropertyPage*)sheet->GetToolbarsPage()));
    WizardCustomizePump();
    ASSERT_TRUE(WizardCustomizeNameMine(
        frame, [sheet] { WizardCustomizeClick(sheet->GetToolbarsPage()->GetDlgItem(IDC_RUZA_TOOLBARS_NEW)); }));
    CRuzaToolBar* mine = WizardCustomizeMine(frame);
    ASSERT_NE(mine, nullptr);
    CRuzaMiniFrameWnd* floating = CRuzaMiniFrameWnd::Of(mine->GetParentMiniFrame());
    ASSERT_NE(floating, nullptr) << "a new toolbar floats";
    CRect client;
    floating->GetClientRect(client);
    EXPECT_EQ(client.Size(), mine->CalcFixedLayout(FALSE, TRUE)) << "the frame fits the toolbar";
    WizardCustomizeClose(frame, sheet);
}

// The tooltip that shows while the mouse rests on a button: its label
// (empty when none showed) and its description.
struct WizardCustomizeTip {
    std::wstring label, description;
};
WizardCustomizeTip WizardCustomizeTooltipAt(CRuzaToolBar* bar, int index) {
    // From outside the bar, so the tooltip starts afresh.
    CRect barRect;
    bar->GetWindowRect(barRect);
    TavMouseInput(MOUSEEVENTF_MOVE, barRect.left - 60, barRect.bottom + 60);
    auto* control = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, bar->GetToolTip());
    for (int waited = 0; control != nullptr && waited < 3000 && control->IsWindowVisible(); waited += 20) {
        WizardCustomizePump();
        ::Sleep(20);
    }
    CRect rect = bar->GetButton(index)->m_rect;
    bar->ClientToScreen(rect);
    TavMouseInput(MOUSEEVENTF_MOVE, rect.CenterPoint().x, rect.CenterPoint().y);
    WizardCustomizeTip tip;
    for (int waited = 0; control != nullptr && waited < 3000; waited += 20) {
        WizardCustomizePump();
        if (control->IsWindowVisible()) {
            tip.label = (LPCTSTR)control->GetLabel();
            tip.description = (LPCTSTR)control->GetDescription();
            break;
        }
        ::Sleep(20);
    }
    return tip;
}

// With shortcut keys in ScreenTips on, a button's tooltip names the key the
// keyboard page lists for its command, on a floating and on a docked bar.
TEST(WizardCustomize, ToolbarTooltipsNameTheCommandsKey) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaToolbarCustomize* sheet = nullptr;
    CRuzaToolBar* mine = WizardCustomizeNewMineAndCommands(frame, sheet);
    ASSERT_NE(mine, nullptr);
    for (UINT command : {ID_FILE_SAVE, ID_APP_ABOUT}) {
        CRect mineRect;
        mine->GetWindowRect(mineRect);
        WizardCustomizeDrag(WizardCustomizeRowOf(sheet->GetCommandsPage(), IDC_RUZA_CUSTOMIZE_COMMANDS, command),
                            CPoint(mineRect.right - 4, mineRect.CenterPoint().y));
    }
    WizardCustomizeClick(sheet->GetDlgItem(IDCANCEL));
    ASSERT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    const int repair = mine->CommandToIndex(ID_FILE_SAVE);
    const int about = mine->CommandToIndex(ID_APP_ABOUT);
    ASSERT_GE(repair, 0);
    ASSERT_GE(about, 0);

    const BOOL keys = CRuzaToolBar::m_bShowShortcutKeys;
    CRuzaToolBar::m_bShowShortcutKeys = TRUE;
    const WizardCustomizeTip floating = WizardCustomizeTooltipAt(mine, repair);
    EXPECT_EQ(floating.label, L"Repair (Ctrl+R)");
    EXPECT_EQ(floating.description, L"Repair the listed file(s)");
    EXPECT_EQ(WizardCustomizeTooltipAt(mine, about).label, L"About") << "a command without a key";
    frame->DockControlBar(mine);
    WizardCustomizePump();
    ASSERT_EQ(mine->GetParentMiniFrame(), nullptr);
    EXPECT_EQ(WizardCustomizeTooltipAt(mine, mine->CommandToIndex(ID_FILE_SAVE)).label, L"Repair (Ctrl+R)")
        << "docked";
    CRuzaToolBar::m_bShowShortcutKeys = FALSE;
    EXPECT_EQ(WizardCustomizeTooltipAt(mine, mine->CommandToIndex(ID_FILE_SAVE)).label, L"Repair")
        << "switched off";
    CRuzaToolBar::m_bShowShortcutKeys = keys;
    MessageBoxes boxes;
    frame->SendMessage(WM_CLOSE);
}

TEST(WizardCustomize, OneRunOfTheWizard) {
    const char* step = std::getenv("WIZARD_CUSTOMIZE_RUN");
    if (step == nullptr)
        GTEST_SKIP() << "run by the next test";
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    CRuzaMenuBar* menuBar = WizardCustomizeMenuBar(frame);
    ASSERT_NE(menuBar, nullptr);

    if (std::string(step) == "customize") {
        WizardCustomizeExpectResourceState(frame);
        CRuzaToolbarCustomize* sheet = WizardCustomizeOpen(frame);
        ASSERT_NE(sheet, nullptr);
        // New toolbar "Mine".
        ASSERT_TRUE(sheet->SetActivePage((CPropertyPage*)sheet->GetToolbarsPage()));
        WizardCustomizePump();
        ASSERT_TRUE(WizardCustomizeNameMine(
            frame, [sheet] { WizardCustomizeClick(sheet->GetToolbarsPage()->GetDlgItem(IDC_RUZA_TOOLBARS_NEW)); }))
            << "the name dialog came up";
        CRuzaToolBar* mine = WizardCustomizeMine(frame);
        ASSERT_NE(mine, nullptr);
        WizardCustomizePump();

        // About from the Commands page onto "Mine", Repair onto the menu bar.
        ASSERT_TRUE(sheet->SetActivePage((CPropertyPage*)sheet->GetCommandsPage()));
        WizardCustomizePump();
        CRect mineRect, barRect, sheetRect;
        mine->GetWindowRect(mineRect);
        menuBar->GetWindowRect(barRect);
        sheet->GetWindowRect(sheetRect);
        CRect overlap;
        ASSERT_FALSE(overlap.IntersectRect(mineRect, sheetRect)) << "the sheet leaves Mine uncovered";
        ASSERT_FALSE(overlap.IntersectRect(barRect, sheetRect)) << "the sheet leaves the menu bar uncovered";
        WizardCustomizeDrag(WizardCustomizeRowOf(sheet->GetCommandsPage(), IDC_RUZA_CUSTOMIZE_COMMANDS, ID_APP_ABOUT),
                            CPoint(mineRect.left + 8, mineRect.CenterPoint().y));
        EXPECT_TRUE(WizardCustomizeHasButton(mine, ID_APP_ABOUT));
        WizardCustomizeDrag(WizardCustomizeRowOf(sheet->GetCommandsPage(), IDC_RUZA_CUSTOMIZE_COMMANDS, ID_FILE_SAVE),
                            CPoint(barRect.left + menuBar->GetButton(menuBar->GetCount() - 1)->m_rect.right + 12, barRect.CenterPoint().y));
        EXPECT_TRUE(WizardCustomizeHasButton(menuBar, ID_FILE_SAVE));

        // Ctrl+K to About on the Keyboard page.
        CRuzaKeyboardPage* keys = sheet->GetKeyboardPage();
        ASSERT_TRUE(sheet->SetActivePage(keys));
        WizardCustomizePump();
        WizardCustomizeClickAt(WizardCustomizeRowOf(keys, IDC_RUZA_KEYBOARD_COMMANDS, ID_APP_ABOUT));
        WizardCustomizeClick(keys->GetDlgItem(IDC_RUZA_KEYBOARD_NEW_KEY));
        for (auto [vk, down] : {std::pair<WORD, BOOL>{VK_CONTROL, TRUE}, {'K', TRUE}, {'K', FALSE}, {VK_CONTROL, FALSE}}) {
            TavKeyInput(vk, down);
            WizardCustomizePump();
        }
        WizardCustomizeClick(keys->GetDlgItem(IDC_RUZA_KEYBOARD_ASSIGN));
        EXPECT_TRUE(WizardCustomizeHasCtrlK(frame->m_hAccelTable));
        WizardCustomizeClose(frame, sheet);
    } else if (std::string(step) == "kept, then reset") {
        CRuzaToolBar* mine = WizardCustomizeMine(frame);
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->IsWindowVisible());
        EXPECT_TRUE(WizardCustomizeHasButton(mine, ID_APP_ABOUT));
        EXPECT_TRUE(WizardCustomizeHasButton(menuBar, ID_FILE_SAVE));
        EXPECT_TRUE(WizardCustomizeHasCtrlK(frame->m_hAccelTable));
        CString shown;
        EXPECT_TRUE(CRuzaAcceleratorManager::FindDefaultAccelerator(ID_APP_ABOUT, shown, frame, TRUE));
        EXPECT_EQ(shown, _T("Ctrl+K")) << "the menu shows it";
        // The bars menu of a right click on the menu bar lists "Mine", checked.
        CRuzaPopupMenuBar* items = WizardCustomizeBarsMenu(menuBar);
        ASSERT_NE(items, nullptr);
        const int mineItem = items->CommandToIndex(CMainFrame::kFirstUserToolbar);
        ASSERT_GE(mineItem, 0);
        EXPECT_TRUE(items->GetButtonStyle(mineItem) & TBBS_CHECKED) << "a shown toolbar is checked";
        CRuzaPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
        WizardCustomizePump();

        CRuzaToolbarCustomize* sheet = WizardCustomizeOpen(frame);
        ASSERT_NE(sheet, nullptr);
        MessageBoxes boxes;  // every question answered yes
        // Menu: the frame's menu reset.
        CRuzaMenuPage* menus = sheet->GetMenuPage();
        ASSERT_TRUE(sheet->SetActivePage(menus));
        WizardCustomizePump();
        WizardCustomizeClick(menus->GetDlgItem(IDC_RUZA_MENU_RESET_FRAME_MENU));
        EXPECT_FALSE(WizardCustomizeHasButton(menuBar, ID_FILE_SAVE));
        // Keyboard: Reset All.
        CRuzaKeyboardPage* keys = sheet->GetKeyboardPage();
        ASSERT_TRUE(sheet->SetActivePage(keys));
        WizardCustomizePump();
        WizardCustomizeClick(keys->GetDlgItem(IDC_RUZA_KEYBOARD_RESET_ALL));
        EXPECT_FALSE(WizardCustomizeHasCtrlK(frame->m_hAccelTable));
        // Toolbars: "Mine" deleted, then Reset All.
        CRuzaToolbarsPage* bars = sheet->GetToolbarsPage();
        ASSERT_TRUE(sheet->SetActivePage((CPropertyPage*)bars));
        WizardCustomizePump();
        auto* list = static_cast<CListBox*>(bars->GetDlgItem(IDC_RUZA_TOOLBARS_LIST));
        const int row = list->FindStringExact(-1, _T("Mine"));
        ASSERT_GE(row, 0);
        CRect rowRect;
        list->GetItemRect(row, rowRect);
        list->ClientToScreen(rowRect);
        WizardCustomizeClickAt(CPoint(rowRect.right - 10, rowRect.CenterPoint().y));  // the text, not the box
        EXPECT_FALSE(bars->GetDlgItem(IDC_RUZA_TOOLBARS_RESET)->IsWindowEnabled()) << "no resource to go back to";
        WizardCustomizeClick(bars->GetDlgItem(IDC_RUZA_TOOLBARS_DELETE));
        EXPECT_EQ(frame->GetControlBar(CMainFrame::kFirstUserToolbar), nullptr);
        WizardCustomizeClick(bars->GetDlgItem(IDC_RUZA_TOOLBARS_RESET_ALL));
        EXPECT_EQ(boxes.Shown().size(), 4u) << "each reset and the delete asked";
        WizardCustomizeClose(frame, sheet);
    } else {
        WizardCustomizeExpectResourceState(frame);
        MessageBoxes boxes;
        frame->SendMessage(WM_CLOSE);
    }
}

TEST(WizardCustomize, TheCustomizationIsKeptOverRestartsUntilEachPageResetsIt) {
    apptest::ScratchDir dir("customize");
    ASSERT_FALSE(dir.Host().empty());
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    for (const char* step : {"customize", "kept, then reset", "resource"}) {
        SCOPED_TRACE(step);
        const std::string log = dir.Host("run.log");
        const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX WIZARD_CUSTOMIZE_RUN='" +
                                    std::string(step) + "' TAVIRO_REGISTRY='" + dir.Host("registry.db") +
                                    "' XDG_RUNTIME_DIR='" + dir.Host() + "' '" + self +
                                    "' --gtest_filter=WizardCustomize.OneRunOfTheWizard > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string output = apptest::ReadHostFile(log);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        if (HasFailure())
            break;
    }
}

}  // namespace
