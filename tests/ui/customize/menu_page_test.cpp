// The Menu page: frame menus shown, edited and reset on the menu bar; named
// context menus opened as floating popups; animation and shadows written
// back when the page goes.
#include "CustomizeTestSupport.h"
#include "data/menupage.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaMenuPage.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<std::wstring, UINT>> g_menuPageBoxes;
int g_menuPageAnswer = IDYES;
int MenuPageRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT type) {
    g_menuPageBoxes.emplace_back(text, type);
    return g_menuPageAnswer;
}

std::vector<UINT> MenuPageCommandsOf(CRuzaToolBar& bar) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetButton(i)->m_nID);
    return ids;
}

class MenuPage : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        savedAnimation = CRuzaPopupMenu::m_AnimationType;
        savedShadows = CRuzaPopupMenu::m_bMenuShadows;
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 700)));
        ASSERT_TRUE(menuBar.Create(frame));
        defaultMenu = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CZ_MENUPAGE_FRAME));
        ASSERT_NE(defaultMenu, nullptr);
        menuBar.SetDefaultMenuResId(IDR_CZ_MENUPAGE_FRAME);
        ASSERT_TRUE(menuBar.CreateFromMenu(defaultMenu, TRUE, TRUE));
        frame->m_hMenuDefault = defaultMenu;
        previousBox = TavSetMessageBoxProc(&MenuPageRecordBox);
        g_menuPageBoxes.clear();
        g_menuPageAnswer = IDYES;
        ctltest::Pump();
    }
    void TearDown() override {
        TavSetMessageBoxProc(previousBox);
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        ctltest::Pump();
        delete contextMenus;
        CRuzaPopupMenu::SetAnimationType(savedAnimation);
        CRuzaPopupMenu::m_bMenuShadows = savedShadows;
        CRuzaMenuPage::m_nContextPopupX = 100;
        CRuzaMenuPage::m_nContextPopupY = 100;
        // The default menu the frame was given last goes with the test.
        const HMENU shown = frame != nullptr ? frame->m_hMenuDefault : NULL;
        if (frame != nullptr) frame->m_hMenuDefault = NULL;
        if (menuBar.GetSafeHwnd() != NULL) menuBar.DestroyWindow();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // deletes itself
        if (shown != NULL && ::IsMenu(shown)) g_RuzaMenuHash.DestroyMenu(shown);
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }
    void AddContextMenus() {
        contextMenus = new CRuzaContextMenuManager;
        ASSERT_TRUE(contextMenus->AddMenu(_T("Alpha"), IDR_CZ_MENUPAGE_ALPHA));
        ASSERT_TRUE(contextMenus->AddMenu(_T("Beta"), IDR_CZ_MENUPAGE_BETA));
    }
    CRuzaToolbarCustomize* OpenOnMenuPage(UINT flags = RUZA_CUSTOMIZE_MENU_SHADOWS | RUZA_CUSTOMIZE_MENU_ANIMATIONS,
                                          BOOL autoSetFromMenus = FALSE) {
        auto* sheet = new CRuzaToolbarCustomize(frame, autoSetFromMenus, flags, NULL);
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        page = sheet->GetMenuPage();
        sheet->SetActivePage((CPropertyPage*)page);
        ctltest::Pump();
        return sheet;
    }
    CWnd* Item(int id) const { return page->GetDlgItem(id); }
    void ClickItem(int id) {
        CRect rect;
        Item(id)->GetClientRect(rect);
        ctltest::Click(*Item(id), rect.CenterPoint());
    }
    // The user's edit (the last item leaves the bar), then the frame menu's
    // reset, asked about the named menu and answered as set.
    void EditAndReset(const std::wstring& name) {
        menuBar.RemoveButton(menuBar.GetCount() - 1);
        g_menuPageBoxes.clear();
        ClickItem(IDC_RUZA_MENU_RESET_FRAME_MENU);
        ASSERT_EQ(g_menuPageBoxes.size(), 1u);
        EXPECT_EQ(g_menuPageBoxes[0].first,
                  L"All your changes will be lost! Do you really want to reset the menu '" + name + L"'?");
        EXPECT_EQ(g_menuPageBoxes[0].second, (UINT)(MB_YESNO | MB_ICONQUESTION));
    }
    // Moves the combo box's choice down by keyboard.
    void ComboDown(int id) {
        Item(id)->SetFocus();
        ctltest::Key(VK_DOWN);
    }

    CRuzaFrameWnd* frame = nullptr;
    CRuzaMenuBar menuBar;
    HMENU defaultMenu = NULL;
    CRuzaMenuPage* page = nullptr;
    CRuzaContextMenuManager* contextMenus = nullptr;
    TAVMESSAGEBOXPROC previousBox = nullptr;
    CRuzaPopupMenu::ANIMATION_TYPE savedAnimation = CRuzaPopupMenu::NO_ANIMATION;
    BOOL savedShadows = TRUE;
};

TEST_F(MenuPage, OpensOnTheShownMenuAndHandsItBackWhenItGoes) {
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(menuBar.GetMenuPage(), page);
    EXPECT_EQ(page->GetMenuBar(), &menuBar);
    EXPECT_EQ(page->GetCurrentMenu(), defaultMenu);
    EXPECT_EQ(page->GetEditedMenu(), defaultMenu);
    auto* frameMenus = static_cast<CComboBox*>(Item(IDC_RUZA_MENU_FRAME_MENUS));
    ASSERT_EQ(frameMenus->GetCount(), 1);
    CString text;
    frameMenus->GetLBText(frameMenus->GetCurSel(), text);
    EXPECT_STREQ(text, _T("Default Menu"));
    Item(IDC_RUZA_MENU_DESCRIPTION)->GetWindowText(text);
    EXPECT_STREQ(text, _T("Default application menu. Appears when no documents are open."));
    // No context-menu manager: that half is hidden.
    EXPECT_FALSE(Item(IDC_RUZA_MENU_CONTEXT_MENUS)->IsWindowVisible());
    EXPECT_FALSE(Item(IDC_RUZA_MENU_CONTEXT_HINT)->IsWindowVisible());
    sheet->DestroyWindow();
    ctltest::Pump();
    EXPECT_EQ(menuBar.GetMenuPage(), nullptr);
    EXPECT_EQ(menuBar.GetHMenu(), defaultMenu);
}

// A reset replaces the default menu with a fresh copy of its resource and
// destroys the old one; the page then edits the fresh menu, never the
// destroyed handle. Without a resource id there is nothing to reload and
// nothing is destroyed.
TEST_F(MenuPage, FrameMenuResetEditsTheFreshMenuAndDestroysOnlyWhatItReplaced) {
    struct Case {
        UINT resId;
        bool reloaded;
    };
    const std::vector<UINT> resourceItems = MenuPageCommandsOf(menuBar);
    ASSERT_EQ(resourceItems.back(), (UINT)ID_CZ_ABOUT);
    for (const Case& c : {Case{IDR_CZ_MENUPAGE_FRAME, true}, Case{0, false}}) {
        SCOPED_TRACE(c.resId);
        const HMENU before = frame->m_hMenuDefault;
        // Each case starts from the resource's items.
        g_RuzaMenuHash.RemoveMenu(before);
        ASSERT_TRUE(menuBar.CreateFromMenu(before, TRUE, TRUE));
        ASSERT_EQ(MenuPageCommandsOf(menuBar), resourceItems);
        menuBar.SetDefaultMenuResId(c.resId);
        CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(page->GetEditedMenu(), before);
        EditAndReset(L"Default Menu");

        const HMENU edited = page->GetEditedMenu();
        EXPECT_TRUE(::IsMenu(edited));
        EXPECT_EQ(edited, menuBar.GetDefaultMenu());
        EXPECT_EQ(edited, menuBar.GetHMenu());
        EXPECT_EQ(page->GetCurrentMenu(), edited);
        EXPECT_EQ(frame->m_hMenuDefault, edited);
        EXPECT_EQ(edited != before, c.reloaded);
        EXPECT_EQ(::IsMenu(before) != FALSE, !c.reloaded);
        if (c.reloaded) {
            EXPECT_EQ(MenuPageCommandsOf(menuBar), resourceItems);
        }

        // A later edit is archived under the menu in use when the page goes.
        const int count = menuBar.GetCount();
        menuBar.InsertButton(CRuzaToolbarButton(ID_CZ_COPY, -1, _T("Copy")));
        sheet->DestroyWindow();
        ctltest::Pump();
        EXPECT_EQ(menuBar.GetHMenu(), edited);
        EXPECT_EQ(menuBar.GetCount(), count + 1);
        EXPECT_EQ(MenuPageCommandsOf(menuBar).back(), (UINT)ID_CZ_COPY);
        EXPECT_TRUE(g_RuzaMenuHash.HasMenu(edited));
        if (c.reloaded) {
            EXPECT_FALSE(g_RuzaMenuHash.HasMenu(before));
        }
    }
}

TEST_F(MenuPage, FrameMenuResetAnsweredNoChangesNothing) {
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    g_menuPageAnswer = IDNO;
    ClickItem(IDC_RUZA_MENU_RESET_FRAME_MENU);
    EXPECT_EQ(g_menuPageBoxes.size(), 1u);
    EXPECT_EQ(page->GetEditedMenu(), defaultMenu);
    EXPECT_TRUE(::IsMenu(defaultMenu));
    EXPECT_EQ(menuBar.GetDefaultMenu(), defaultMenu);
    sheet->DestroyWindow();
}

// Choosing another context menu while one is open closes the first and
// opens the one chosen, where the user left the first; the dashes row only
// closes.
TEST_F(MenuPage, ContextMenuChoiceOpensTheChosenMenuWhereTheLastWasLeft) {
    AddContextMenus();
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    auto* combo = static_cast<CComboBox*>(Item(IDC_RUZA_MENU_CONTEXT_MENUS));
    ASSERT_TRUE(combo->IsWindowVisible());
    ASSERT_TRUE(combo->IsWindowEnabled());
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_FALSE(Item(IDC_RUZA_MENU_RESET_CONTEXT_MENU)->IsWindowEnabled());

    ComboDown(IDC_RUZA_MENU_CONTEXT_MENUS);  // Alpha
    CRuzaPopupMenu* alpha = page->GetContextMenu();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(page->GetContextMenuResId(), (UINT)IDR_CZ_MENUPAGE_ALPHA);
    EXPECT_EQ(MenuPageCommandsOf(*alpha->GetMenuBar()), (std::vector<UINT>{ID_CZ_COPY, ID_CZ_ABOUT}));
    CRect rect;
    alpha->GetWindowRect(rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(100, 100));
    EXPECT_TRUE(Item(IDC_RUZA_MENU_RESET_CONTEXT_MENU)->IsWindowEnabled());
    alpha->SetWindowPos(NULL, 300, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND alphaWnd = alpha->GetSafeHwnd();

    ComboDown(IDC_RUZA_MENU_CONTEXT_MENUS);  // Beta
    EXPECT_FALSE(::IsWindow(alphaWnd));
    CRuzaPopupMenu* beta = page->GetContextMenu();
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(page->GetContextMenuResId(), (UINT)IDR_CZ_MENUPAGE_BETA);
    EXPECT_EQ(MenuPageCommandsOf(*beta->GetMenuBar()), (std::vector<UINT>{ID_CZ_OPEN}));
    beta->GetWindowRect(rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(300, 220));
    EXPECT_TRUE(Item(IDC_RUZA_MENU_RESET_CONTEXT_MENU)->IsWindowEnabled());
    const HWND betaWnd = beta->GetSafeHwnd();

    // Back up to the dashes row: Beta closes, nothing opens.
    Item(IDC_RUZA_MENU_CONTEXT_MENUS)->SetFocus();
    ctltest::Key(VK_UP);
    ctltest::Key(VK_UP);
    EXPECT_FALSE(::IsWindow(betaWnd));
    EXPECT_EQ(page->GetContextMenu(), nullptr);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_FALSE(Item(IDC_RUZA_MENU_RESET_CONTEXT_MENU)->IsWindowEnabled());
    sheet->DestroyWindow();
}

// The popup closed by itself or by the sheet going: the page forgets it
// and keeps its place and its edited items.
TEST_F(MenuPage, ClosedContextPopupIsArchivedAndForgotten) {
    AddContextMenus();
    for (bool closeSheet : {false, true}) {
        SCOPED_TRACE(closeSheet);
        CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
        ASSERT_NE(sheet, nullptr);
        ComboDown(IDC_RUZA_MENU_CONTEXT_MENUS);  // Alpha
        CRuzaPopupMenu* popup = page->GetContextMenu();
        ASSERT_NE(popup, nullptr);
        const HMENU menu = popup->GetHMenu();
        popup->GetMenuBar()->RemoveButton(0);  // the user's edit: Copy leaves
        popup->SetWindowPos(NULL, 240, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const HWND popupWnd = popup->GetSafeHwnd();
        if (closeSheet) {
            sheet->DestroyWindow();
            ctltest::Pump();
        } else {
            popup->SendMessage(WM_CLOSE);
            ctltest::Pump();
            EXPECT_EQ(page->GetContextMenu(), nullptr);
            EXPECT_EQ(static_cast<CComboBox*>(Item(IDC_RUZA_MENU_CONTEXT_MENUS))->GetCurSel(), 0);
            EXPECT_FALSE(Item(IDC_RUZA_MENU_RESET_CONTEXT_MENU)->IsWindowEnabled());
            EXPECT_EQ(page->GetContextMenuResId(), 0u);
        }
        EXPECT_FALSE(::IsWindow(popupWnd));
        EXPECT_TRUE(::IsMenu(menu));  // the manager's menu outlives the popup
        EXPECT_EQ(CPoint(CRuzaMenuPage::m_nContextPopupX, CRuzaMenuPage::m_nContextPopupY), CPoint(240, 160));
        CRuzaPopupMenuBar stored;
        ASSERT_TRUE(g_RuzaMenuHash.LoadMenuBar(menu, &stored));
        EXPECT_EQ(MenuPageCommandsOf(stored), (std::vector<UINT>{ID_CZ_ABOUT}));
        if (!closeSheet) sheet->DestroyWindow();
        ctltest::Pump();
        g_RuzaMenuHash.RemoveMenu(menu);
    }
}

TEST_F(MenuPage, ContextMenuResetBringsBackTheResourceItems) {
    AddContextMenus();
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    ComboDown(IDC_RUZA_MENU_CONTEXT_MENUS);  // Alpha
    CRuzaPopupMenu* popup = page->GetContextMenu();
    ASSERT_NE(popup, nullptr);
    popup->GetMenuBar()->RemoveButton(0);
    ClickItem(IDC_RUZA_MENU_RESET_CONTEXT_MENU);
    ASSERT_EQ(g_menuPageBoxes.size(), 1u);
    EXPECT_EQ(g_menuPageBoxes[0].first, L"All your changes will be lost! Do you really want to reset the menu 'Alpha'?");
    CRuzaPopupMenu* fresh = page->GetContextMenu();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(MenuPageCommandsOf(*fresh->GetMenuBar()), (std::vector<UINT>{ID_CZ_COPY, ID_CZ_ABOUT}));
    const HMENU menu = fresh->GetHMenu();
    sheet->DestroyWindow();
    ctltest::Pump();
    g_RuzaMenuHash.RemoveMenu(menu);
}

// The frame closed under the sheet, a context popup open: the sheet, the
// page and the popup go with it and nothing touches the bar afterwards.
TEST_F(MenuPage, FrameClosedUnderTheSheetWithAContextPopupOpen) {
    AddContextMenus();
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    ComboDown(IDC_RUZA_MENU_CONTEXT_MENUS);  // Alpha
    CRuzaPopupMenu* popup = page->GetContextMenu();
    ASSERT_NE(popup, nullptr);
    const HWND popupWnd = popup->GetSafeHwnd();
    const HMENU menu = popup->GetHMenu();
    const HWND sheetWnd = sheet->GetSafeHwnd();
    frame->m_hMenuDefault = NULL;  // the fixture's menu: destroyed by the test
    frame->DestroyWindow();        // deletes itself
    frame = nullptr;
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(sheetWnd));
    EXPECT_FALSE(::IsWindow(popupWnd));
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    EXPECT_EQ(menuBar.GetMenuPage(), nullptr);
    g_RuzaMenuHash.RemoveMenu(menu);
    if (::IsMenu(defaultMenu)) g_RuzaMenuHash.DestroyMenu(defaultMenu);
}

// The animation and shadow choices are written back when the page goes,
// also when the sheet's flags hide their controls; "[Default]" is the
// system's setting.
TEST_F(MenuPage, AnimationAndShadowsAreWrittenBackWhenThePageGoes) {
    struct Case {
        UINT flags;
        int steps;  // arrow keys in the combo box: up when negative
        BOOL shadows;
        CRuzaPopupMenu::ANIMATION_TYPE expected;
    };
    const Case cases[] = {
        {RUZA_CUSTOMIZE_MENU_SHADOWS | RUZA_CUSTOMIZE_MENU_ANIMATIONS, 1, FALSE,
         CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION},
        {RUZA_CUSTOMIZE_MENU_SHADOWS | RUZA_CUSTOMIZE_MENU_ANIMATIONS, -1, TRUE, CRuzaPopupMenu::SLIDE},
        {0, 0, FALSE, CRuzaPopupMenu::FADE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::FADE);
        CRuzaPopupMenu::m_bMenuShadows = !c.shadows;
        CRuzaToolbarCustomize* sheet = OpenOnMenuPage(c.flags);
        ASSERT_NE(sheet, nullptr);
        auto* animation = static_cast<CComboBox*>(Item(IDC_RUZA_MENU_ANIMATION));
        ASSERT_EQ(animation->GetCount(), 5);
        EXPECT_EQ(animation->GetCurSel(), 3);
        EXPECT_EQ(animation->IsWindowVisible() != FALSE, (c.flags & RUZA_CUSTOMIZE_MENU_ANIMATIONS) != 0);
        EXPECT_EQ(Item(IDC_RUZA_MENU_SHADOWS)->IsWindowVisible() != FALSE, (c.flags & RUZA_CUSTOMIZE_MENU_SHADOWS) != 0);
        for (int i = 0; i < std::abs(c.steps); ++i) {
            animation->SetFocus();
            ctltest::Key(c.steps > 0 ? VK_DOWN : VK_UP);
        }
        if (c.flags & RUZA_CUSTOMIZE_MENU_SHADOWS)
            ClickItem(IDC_RUZA_MENU_SHADOWS);
        else
            static_cast<CButton*>(Item(IDC_RUZA_MENU_SHADOWS))->SetCheck(c.shadows ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(CRuzaPopupMenu::m_bMenuShadows, !c.shadows);  // not before the page goes
        sheet->DestroyWindow();
        ctltest::Pump();
        EXPECT_EQ(CRuzaPopupMenu::m_AnimationType, c.expected);
        EXPECT_EQ(CRuzaPopupMenu::m_bMenuShadows, c.shadows);
    }
}

TEST_F(MenuPage, SystemAnimationShowsAsTheLastItem) {
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(static_cast<CComboBox*>(Item(IDC_RUZA_MENU_ANIMATION))->GetCurSel(), 4);
    sheet->DestroyWindow();
    ctltest::Pump();
    EXPECT_EQ(CRuzaPopupMenu::m_AnimationType, CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION);
}

// With the document templates listed: a template's shared menu is shown,
// edited and reset on the menu bar; its description comes from the
// template's strings; the bar shows the frame's menu again when the page
// goes, and the menu bar's switch to a document selects its template.
TEST_F(MenuPage, ATemplatesMenuIsShownEditedAndReset) {
    CWinApp app;
    if (AfxGetApp() != &app) GTEST_SKIP() << "the program has an application object of its own";
    auto* report = new CMultiDocTemplate(IDR_CZ_MENUPAGE_REPORT, RUNTIME_CLASS(CDocument),
                                         RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CView));
    app.AddDocTemplate(report);
    const HMENU shared = report->m_hMenuShared;
    ASSERT_TRUE(::IsMenu(shared));

    CRuzaToolbarCustomize* sheet = OpenOnMenuPage(RUZA_CUSTOMIZE_MENU_SHADOWS, TRUE);
    ASSERT_NE(sheet, nullptr);
    auto* frameMenus = static_cast<CComboBox*>(Item(IDC_RUZA_MENU_FRAME_MENUS));
    ASSERT_EQ(frameMenus->GetCount(), 2);
    const int reportItem = frameMenus->FindStringExact(-1, _T("Report sheet"));
    ASSERT_GE(reportItem, 0);
    EXPECT_EQ(frameMenus->GetItemDataPtr(reportItem), report);
    CString text;
    frameMenus->GetLBText(frameMenus->GetCurSel(), text);
    EXPECT_STREQ(text, _T("Default Menu")) << "the bar shows the default menu";

    // The template chosen: its menu on the bar, its file type described.
    frameMenus->SetFocus();
    frameMenus->SetCurSel(reportItem);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_MENU_FRAME_MENUS, CBN_SELCHANGE),
                      (LPARAM)frameMenus->GetSafeHwnd());
    EXPECT_EQ(page->GetEditedMenu(), shared);
    EXPECT_EQ(menuBar.GetHMenu(), shared);
    const std::vector<UINT> resourceItems = MenuPageCommandsOf(menuBar);
    EXPECT_EQ(resourceItems.back(), (UINT)ID_CZ_ABOUT);
    Item(IDC_RUZA_MENU_DESCRIPTION)->GetWindowText(text);
    EXPECT_STREQ(text, _T("Repair report"));
    EXPECT_EQ(page->GetCurrentMenu(), defaultMenu);

    // Edited, then reset: a fresh copy of the resource becomes the
    // template's menu and the old one is destroyed.
    EditAndReset(L"Report sheet");
    const HMENU fresh = report->m_hMenuShared;
    EXPECT_NE(fresh, shared);
    EXPECT_TRUE(::IsMenu(fresh));
    EXPECT_FALSE(::IsMenu(shared));
    EXPECT_EQ(menuBar.GetHMenu(), fresh);
    EXPECT_EQ(page->GetEditedMenu(), fresh);
    EXPECT_EQ(MenuPageCommandsOf(menuBar), resourceItems);
    EXPECT_EQ(page->GetCurrentMenu(), defaultMenu) << "the frame's menu was not the one reset";

    // A later edit is kept under the template's menu when the page goes,
    // and the bar shows the frame's menu again.
    menuBar.InsertButton(CRuzaToolbarButton(ID_CZ_OPEN, -1, _T("Open")));
    const int edited = menuBar.GetCount();
    sheet->DestroyWindow();
    ctltest::Pump();
    EXPECT_EQ(menuBar.GetHMenu(), defaultMenu);
    ASSERT_TRUE(g_RuzaMenuHash.HasMenu(fresh));
    ASSERT_TRUE(menuBar.CreateFromMenu(fresh, FALSE, FALSE));
    EXPECT_EQ(menuBar.GetCount(), edited);
    EXPECT_EQ(MenuPageCommandsOf(menuBar).back(), (UINT)ID_CZ_OPEN);
    ASSERT_TRUE(menuBar.CreateFromMenu(defaultMenu, TRUE, FALSE));

    // A document's template chosen from outside while the page is open.
    sheet = OpenOnMenuPage(RUZA_CUSTOMIZE_MENU_SHADOWS, TRUE);
    ASSERT_NE(sheet, nullptr);
    frameMenus = static_cast<CComboBox*>(Item(IDC_RUZA_MENU_FRAME_MENUS));
    EXPECT_FALSE(page->SelectDocTemplateMenu(&app, FALSE)) << "no such template listed";
    EXPECT_TRUE(page->SelectDocTemplateMenu(report, FALSE));
    EXPECT_EQ(frameMenus->GetItemDataPtr(frameMenus->GetCurSel()), report);
    EXPECT_EQ(menuBar.GetHMenu(), fresh);
    sheet->DestroyWindow();
    ctltest::Pump();
    g_RuzaMenuHash.RemoveMenu(fresh);
}

// Without a menu bar the frame-menu half says why it is off; with a manager
// that names no menu only the dashes row is listed and the context half is
// off.
TEST_F(MenuPage, AHalfWithNothingToEditIsOff) {
    contextMenus = new CRuzaContextMenuManager;
    menuBar.DestroyWindow();
    ctltest::Pump();
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(page->GetSafeHwnd(), nullptr);
    EXPECT_EQ(page->GetMenuBar(), nullptr);
    EXPECT_FALSE(Item(IDC_RUZA_MENU_FRAME_MENUS)->IsWindowEnabled());
    EXPECT_FALSE(Item(IDC_RUZA_MENU_RESET_FRAME_MENU)->IsWindowEnabled());
    CString text;
    Item(IDC_RUZA_MENU_DESCRIPTION)->GetWindowText(text);
    EXPECT_STREQ(text, _T("Can't customize menues!"));

    auto* combo = static_cast<CComboBox*>(Item(IDC_RUZA_MENU_CONTEXT_MENUS));
    ASSERT_EQ(combo->GetCount(), 1);
    EXPECT_EQ(combo->GetCurSel(), 0);
    combo->GetLBText(0, text);
    EXPECT_EQ(text, CString(_T('-'), 91));
    EXPECT_TRUE(combo->IsWindowVisible());
    EXPECT_FALSE(combo->IsWindowEnabled());
    EXPECT_FALSE(Item(IDC_RUZA_MENU_CONTEXT_LABEL)->IsWindowEnabled());
    EXPECT_FALSE(Item(IDC_RUZA_MENU_RESET_CONTEXT_MENU)->IsWindowEnabled());
    sheet->DestroyWindow();
}

// The resets tell the frame: the frame menu's with its resource id, the
// context menu's with its resource id and the popup reset.
std::vector<std::array<LPARAM, 3>> g_menuPageNotices;
HWND g_menuPageFrame = NULL;
LRESULT CALLBACK MenuPageNoticeHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && sent->hwnd == g_menuPageFrame &&
        (sent->message == VERUDAVODU_RESETMENU || sent->message == VERUDAVODU_RESETCONTEXTMENU))
        g_menuPageNotices.push_back({(LPARAM)sent->message, (LPARAM)sent->wParam, sent->lParam});
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

TEST_F(MenuPage, TheFrameHearsEachResetWithItsMenu) {
    AddContextMenus();
    g_menuPageFrame = frame->GetSafeHwnd();
    g_menuPageNotices.clear();
    const HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, &MenuPageNoticeHook, NULL, ::GetCurrentThreadId());
    CRuzaToolbarCustomize* sheet = OpenOnMenuPage();
    ASSERT_NE(sheet, nullptr);
    ClickItem(IDC_RUZA_MENU_RESET_FRAME_MENU);
    ComboDown(IDC_RUZA_MENU_CONTEXT_MENUS);  // Alpha
    CRuzaPopupMenu* popup = page->GetContextMenu();
    ASSERT_NE(popup, nullptr);
    ClickItem(IDC_RUZA_MENU_RESET_CONTEXT_MENU);
    ::UnhookWindowsHookEx(hook);
    const std::vector<std::array<LPARAM, 3>> expected = {
        {(LPARAM)VERUDAVODU_RESETMENU, IDR_CZ_MENUPAGE_FRAME, 0},
        {(LPARAM)VERUDAVODU_RESETCONTEXTMENU, IDR_CZ_MENUPAGE_ALPHA, (LPARAM)popup},
    };
    EXPECT_EQ(g_menuPageNotices, expected);
    ASSERT_NE(page->GetContextMenu(), nullptr);
    const HMENU menu = page->GetContextMenu()->GetHMenu();
    sheet->DestroyWindow();
    ctltest::Pump();
    g_RuzaMenuHash.RemoveMenu(menu);
}

}  // namespace
