// The menu bar in a frame of the layer, built from the wizard's menu 128:
// taking the frame's menu, its own dock row, the keys the frame routes to
// it (Alt, F10, mnemonics), the keys of a focused bar, double-click
// expansion of a personalised menu, the buttons of a maximised MDI child,
// the menus it must leave alone, and its state per menu. Its own program: the always-shown list
// and the usage counts live for the process.
#include "ToolbarTestSupport.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "afx/mdi.h"
#include "core/archive.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaToolbarMenuButtonsButton.h"
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"
#include "user/menu.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A menu bar whose list, while the menu hash stores it, may be replaced by
// what a test writes.
class CScriptedMenuBar : public CRuzaMenuBar {
public:
    std::function<void(CArchive&)> hashWriter;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring() && hashWriter && g_RuzaMenuHash.IsInProgress()) {
            hashWriter(ar);
            return;
        }
        CRuzaMenuBar::Serialize(ar);
    }
};

// The texts of the bar's items, "-" for a separator, "[sys]" and the
// system command for the MDI child buttons.
std::vector<std::wstring> Items(const CRuzaMenuBar& bar) {
    std::vector<std::wstring> items;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CRuzaToolbarButton* button = bar.GetButton(i);
        if (auto* system = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButtonsButton, button))
            items.push_back(std::to_wstring(system->GetSystemCommand()));
        else if (button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarSystemMenuButton)))
            items.push_back(L"[sys]");
        else if ((button->m_nStyle & TBBS_SEPARATOR) != 0)
            items.push_back(L"-");
        else
            items.push_back((LPCTSTR)button->m_strText);
    }
    return items;
}

void AltKey(WORD vk) {
    TavKeyInput(VK_MENU, TRUE);
    ctltest::Pump();
    ctltest::Key(vk);
    TavKeyInput(VK_MENU, FALSE);
    ctltest::Pump();
}

void ShiftKey(WORD modifier, WORD vk) {
    TavKeyInput(modifier, TRUE);
    ctltest::Pump();
    ctltest::Key(vk);
    TavKeyInput(modifier, FALSE);
    ctltest::Pump();
}

// A frame of the layer showing menu 128, with an edit that holds the focus
// and the menu bar docked at its top.
class MenuBarFrame : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
        ASSERT_NE(menu, nullptr);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        frame->m_hMenuDefault = menu;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220), frame, 7));
        ASSERT_TRUE(bar.Create(frame));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar);
        frame->RecalcLayout();
        frame->SetActiveWindow();
        edit.SetFocus();
        ctltest::Pump();
    }
    void TearDown() override {
        CRuzaMenuBar::SetShowAllCommands(FALSE);
        if (::IsWindow(frameHwnd()))
            frame->DestroyWindow();
        ctltest::Pump();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    HWND frameHwnd() const { return frame != nullptr ? frame->GetSafeHwnd() : NULL; }
    int Open() const {
        int index = -1;
        bar.GetDroppedDownMenu(&index);
        return index;
    }
    CPoint Centre(int index) const { return bar.GetButton(index)->m_rect.CenterPoint(); }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    tbtest::CToolbarStateGuard state;
    HMENU menu = NULL;
    CRuzaFrameWnd* frame = nullptr;
    CEdit edit;
    CScriptedMenuBar bar;
};

}  // namespace

TEST_F(MenuBarFrame, TakesTheFramesMenuAndShowsItsItemsInARowOfItsOwn) {
    EXPECT_EQ(::GetMenu(frameHwnd()), nullptr) << "the frame shows no menu of its own";
    EXPECT_EQ(bar.GetHMenu(), menu);
    EXPECT_EQ(bar.GetDefaultMenu(), menu);
    EXPECT_EQ(frame->GetFrameImpl().GetMenuBar(), &bar);
    EXPECT_EQ(frame->GetFrameImpl().GetDefaultMenu(), menu);
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help"}));
    for (int i = 0; i < 3; ++i) {
        auto* item = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, bar.GetButton(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_TRUE(item->m_bText);
        EXPECT_FALSE(item->m_bImage);
    }
    auto* file = static_cast<CRuzaToolbarMenuButton*>(bar.GetButton(0));
    ASSERT_GE(file->GetCommands().GetCount(), 3);
    auto* first = static_cast<CRuzaToolbarButton*>(file->GetCommands().GetHead());
    EXPECT_EQ(first->m_nID, (UINT)ID_FILE_NEW);
    EXPECT_EQ(first->m_strText, CString(_T("&Select File(s)\tCtrl+O")));
    CString text;
    EXPECT_TRUE(CRuzaMenuBar::FindMenuItemText(menu, ID_VIEW_APPLOOK_OFF_2003, text));
    EXPECT_EQ(text, CString(_T("Office 200&3")));
    EXPECT_FALSE(CRuzaMenuBar::FindMenuItemText(menu, 0, text));
    EXPECT_FALSE(CRuzaMenuBar::FindMenuItemText(NULL, ID_FILE_NEW, text));

    // The bar lies along the top over the frame's whole width, and the
    // area under it is left to the frame's other windows.
    CRect client, place;
    frame->GetClientRect(client);
    bar.GetWindowRect(place);
    frame->ScreenToClient(place);
    EXPECT_EQ(place.top, 0);
    EXPECT_GE(place.Width(), client.Width() - 2);
    EXPECT_GT(place.Height(), 0);
    EXPECT_EQ(frame->GetDockManager()->GetInnerDockRect().top, place.bottom);
    EXPECT_EQ(bar.GetAvailableExpandSize(), 0xFFFF);
    EXPECT_FALSE(bar.IsListedInBarsMenu());
    EXPECT_FALSE(bar.CanBeClosed());
}

TEST_F(MenuBarFrame, AltAndF10GiveTheBarTheFocusAndTakeItBack) {
    struct Step {
        const char* what;
        std::function<void()> press;
        bool barFocused;
    } steps[] = {
        {"Alt alone", [] { ctltest::Key(VK_MENU); }, true},
        {"Alt again", [] { ctltest::Key(VK_MENU); }, false},
        {"F10", [] { ctltest::Key(VK_F10); }, true},
        {"F10 again", [] { ctltest::Key(VK_F10); }, false},
        {"Shift+F10", [] { ShiftKey(VK_SHIFT, VK_F10); }, false},
        {"Ctrl+F10", [] { ShiftKey(VK_CONTROL, VK_F10); }, false},
        {"Alt with another key", [] { AltKey(VK_F2); }, false},
    };
    for (const Step& step : steps) {
        step.press();
        EXPECT_EQ(::GetFocus() == bar.GetSafeHwnd(), step.barFocused) << step.what;
    }
    ctltest::Key(VK_MENU);
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetHotIndex(), 0) << "the first item is hot";
}

TEST_F(MenuBarFrame, AltShowsTheMnemonicsTheSystemHides) {
    CRuzaSystemData& data = GetGlobalData();
    const BOOL savedShow = data.showKeyboardCues, savedSystem = data.systemKeyboardCues;
    data.systemKeyboardCues = FALSE;
    data.showKeyboardCues = FALSE;
    ctltest::Key(VK_MENU);
    EXPECT_TRUE(data.showKeyboardCues);
    data.showKeyboardCues = savedShow;
    data.systemKeyboardCues = savedSystem;
}

TEST_F(MenuBarFrame, AFocusedBarMovesAlongItsItemsAndEscapeGivesTheFocusBack) {
    ctltest::Key(VK_MENU);
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    struct Step {
        WORD key;
        int hot;
    } steps[] = {{VK_LEFT, 2}, {VK_LEFT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 0}, {VK_TAB, 1}};
    for (const Step& step : steps) {
        ctltest::Key(step.key);
        EXPECT_EQ(bar.GetHotIndex(), step.hot) << step.key;
    }
    ShiftKey(VK_SHIFT, VK_TAB);
    EXPECT_EQ(bar.GetHotIndex(), 0) << "Shift+Tab moves left";
    ctltest::Key(VK_DOWN);
    EXPECT_EQ(Open(), 0);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(Open(), -1);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd()) << "Escape gives the focus back";
}

TEST_F(MenuBarFrame, AltWithALetterOpensItsMenuAndRightGoesOnToTheNext) {
    AltKey('V');
    ASSERT_EQ(Open(), 1) << "Alt+V opens View";
    ctltest::Key(VK_ESCAPE);
    AltKey('H');
    ASSERT_EQ(Open(), 2);
    ctltest::Key(VK_ESCAPE);
    AltKey('Q');
    EXPECT_EQ(Open(), -1) << "no item has Q";
    // Right from an open menu opens the next along the bar, wrapping.
    AltKey('H');
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(Open(), 0);
    ctltest::Key(VK_ESCAPE);
}

TEST_F(MenuBarFrame, DoubleClickingATitleExpandsItsPersonalisedMenu) {
    CRuzaToolBar::AddAlwaysShownCommand(ID_APP_ABOUT);
    CRuzaMenuBar::SetShowAllCommands(FALSE);
    ctltest::Click(bar, Centre(2));
    ASSERT_EQ(Open(), 2);
    CRuzaPopupMenuBar* items = static_cast<CRuzaToolbarMenuButton*>(bar.GetButton(2))->GetPopupMenu()->GetMenuBar();
    EXPECT_FALSE(items->AreAllCommandsShown()) << "the help commands are never used";
    ctltest::Key(VK_ESCAPE);
    ctltest::Key(VK_ESCAPE);
    // A press, then a press at once: the second is the double click.
    ctltest::Click(bar, Centre(2));
    const CPoint p = ctltest::ToScreen(bar, Centre(2));
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    ctltest::Pump();
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    ctltest::Pump();
    EXPECT_TRUE(CRuzaMenuBar::IsShowAllCommands());
    ASSERT_EQ(Open(), 2);
    items = static_cast<CRuzaToolbarMenuButton*>(bar.GetButton(2))->GetPopupMenu()->GetMenuBar();
    EXPECT_TRUE(items->AreAllCommandsShown());
    ctltest::Key(VK_ESCAPE);
}

TEST_F(MenuBarFrame, TheBarDestroysNoMenuItShowedAndABadMenuChangesNothing) {
    HMENU other = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_TRUE(bar.CreateFromMenu(other, FALSE, FALSE));
    EXPECT_EQ(bar.GetHMenu(), other);
    EXPECT_EQ(bar.GetDefaultMenu(), menu);
    // No menu: refused, the bar keeps what it shows.
    EXPECT_FALSE(bar.CreateFromMenu((HMENU)(UINT_PTR)0x7FFF1234, FALSE, TRUE));
    EXPECT_FALSE(bar.CreateFromMenu(NULL, FALSE, TRUE));
    EXPECT_EQ(bar.GetHMenu(), other);
    EXPECT_EQ(bar.GetCount(), 3);
    // Back to the default menu: its buttons come from the menu hash.
    ASSERT_TRUE(bar.CreateFromMenu(menu, FALSE, FALSE));
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help"}));
    bar.DestroyWindow();
    {
        CRuzaMenuBar alone;
        ASSERT_TRUE(alone.CreateFromMenu(other, TRUE, FALSE));
    }
    EXPECT_TRUE(::IsMenu(other)) << "the menu belongs to whoever made it";
    EXPECT_TRUE(::IsMenu(menu));
    g_RuzaMenuHash.DestroyMenu(other);
}

// ---------------------------------------------------------------- a maximised MDI child

namespace {

// A child window with the styles and system menu of an MDI child.
struct ChildWindow {
    CWnd wnd;
    explicit ChildWindow(DWORD style) {
        wnd.CreateEx(0, AfxRegisterWndClass(0), _T("child"), style, 0, 0, 100, 100, nullptr, nullptr);
    }
    ~ChildWindow() {
        if (wnd.GetSafeHwnd() != NULL)
            wnd.DestroyWindow();
    }
};

}  // namespace

TEST_F(MenuBarFrame, AMaximisedChildAddsItsButtonsByItsStyles) {
    struct Case {
        const char* what;
        DWORD style;
        BOOL grayClose;
        std::vector<std::wstring> tail;  // after "[sys]" and the three titles
        BOOL closeDisabled;
    } cases[] = {
        {"every box", WS_OVERLAPPEDWINDOW, FALSE, {L"61472", L"61728", L"61536"}, FALSE},
        {"no maximize box", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, FALSE, {L"61472", L"61536"}, FALSE},
        {"no minimize box", WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX, FALSE, {L"61728", L"61536"}, FALSE},
        {"close grayed", WS_OVERLAPPEDWINDOW, TRUE, {L"61472", L"61728", L"61536"}, TRUE},
    };
    for (const Case& c : cases) {
        ChildWindow child(c.style);
        ASSERT_NE(child.wnd.GetSafeHwnd(), nullptr) << c.what;
        if (c.grayClose)
            ::EnableMenuItem(::GetSystemMenu(child.wnd.GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        bar.SetMaximizeMode(TRUE, &child.wnd, TRUE);
        ASSERT_TRUE(bar.IsMaximizeMode()) << c.what;
        std::vector<std::wstring> expected{L"[sys]", L"&File", L"&View", L"&Help"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Items(bar), expected) << c.what;
        EXPECT_EQ(bar.GetSystemMenuButton(), bar.GetButton(0)) << c.what;
        CRuzaToolbarButton* close = bar.GetButton(bar.GetCount() - 1);
        EXPECT_EQ((close->m_nStyle & CRuzaToolbarButton::kStyleDisabled) != 0, c.closeDisabled != FALSE) << c.what;
        // The child's buttons lie at the bar's right end, the last at the
        // edge.
        CRect client;
        bar.GetClientRect(client);
        EXPECT_EQ(close->m_rect.right, client.right) << c.what;
        bar.SetMaximizeMode(FALSE, NULL, TRUE);
        EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help"})) << c.what;
        EXPECT_EQ(bar.GetSystemMenuButton(), nullptr) << c.what;
    }
    // Without a child nothing is added and the mode stays off.
    bar.SetMaximizeMode(TRUE, NULL, TRUE);
    EXPECT_FALSE(bar.IsMaximizeMode());
}

TEST_F(MenuBarFrame, LeavingMaximizeModeKeepsTheUsersTrailingSeparators) {
    bar.InsertSeparator(-1);
    bar.InsertSeparator(-1);
    ChildWindow child(WS_OVERLAPPEDWINDOW);
    bar.SetMaximizeMode(TRUE, &child.wnd, TRUE);
    ASSERT_EQ(bar.GetCount(), 1 + 5 + 3);
    bar.SetMaximizeMode(FALSE, NULL, TRUE);
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help", L"-", L"-"}));
}

TEST_F(MenuBarFrame, KeysNeverMakeTheChildButtonsHot) {
    ChildWindow child(WS_OVERLAPPEDWINDOW);
    bar.SetMaximizeMode(TRUE, &child.wnd, TRUE);
    ctltest::Key(VK_MENU);
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetHotIndex(), 1) << "the first title after the system-menu button";
    ctltest::Key(VK_LEFT);
    EXPECT_EQ(bar.GetHotIndex(), 0);
    ctltest::Key(VK_LEFT);
    EXPECT_EQ(bar.GetHotIndex(), 3) << "Left wraps to the last title, not onto the child's buttons";
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(bar.GetHotIndex(), 0);
    ctltest::Key(VK_ESCAPE);
    bar.SetMaximizeMode(FALSE, NULL, TRUE);
}

TEST_F(MenuBarFrame, TheChildButtonsTakeTheMenuButtonHeight) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    NONCLIENTMETRICSW wide = metrics;
    wide.iMenuWidth = 30;
    wide.iMenuHeight = 18;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(wide), &wide, SPIF_SENDCHANGE));
    bar.SendMessage(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    const CSize size = bar.GetSystemButtonSize();
    ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(metrics), &metrics, SPIF_SENDCHANGE);
    EXPECT_LE(size.cy, 18);
    EXPECT_GT(size.cx, size.cy) << "a wide button keeps the menu-bar button's height";
    EXPECT_GT(size.cy, 0);
}

// ---------------------------------------------------------------- state

namespace {

constexpr LPCTSTR kMenuStatePath = _T("Software\\MenuBarTest\\");

void DeleteMenuState() {
    CRuzaRegistryHolder holder;
    holder.Create(FALSE, FALSE).DeleteKey(kMenuStatePath, FALSE);
}

void SetMenuStateValue(const std::vector<BYTE>& bytes) {
    HKEY hkey = NULL;
    const CString key = CRuzaBaseControlBar::BuildStateKey(kMenuStatePath, L"VERUdavOdu", 0, 0, 0);
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL));
    ::RegSetValueEx(hkey, L"Buttons", 0, REG_BINARY, bytes.empty() ? NULL : bytes.data(), (DWORD)bytes.size());
    ::RegCloseKey(hkey);
}

}  // namespace

TEST_F(MenuBarFrame, TheDefaultMenusListRoundTripsAndAMissingOrBadOneFallsBackToTheMenu) {
    DeleteMenuState();
    bar.SetOwner(&parent);
    bar.SetDefaultMenuResId(IDR_MAINFRAME);
    const std::vector<std::wstring> whole{L"&File", L"&View", L"&Help"};

    // Nothing stored: the menu's items, and the owner is told.
    ASSERT_TRUE(bar.LoadState(kMenuStatePath, 0));
    EXPECT_EQ(Items(bar), whole);
    std::vector<ctltest::Notice> resets = parent.Of(VERUDAVODU_RESETMENU);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].wParam, (WPARAM)IDR_MAINFRAME);

    // A customised list comes back, with no notice.
    ASSERT_TRUE(bar.RemoveButton(1));
    ASSERT_TRUE(bar.SaveState(kMenuStatePath, 0));
    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
    ASSERT_EQ(Items(bar), whole);
    ASSERT_TRUE(bar.LoadState(kMenuStatePath, 0));
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&Help"}));
    EXPECT_EQ(parent.Of(VERUDAVODU_RESETMENU).size(), 1u);

    // Stored lists that cannot be read leave the menu's own items.
    std::vector<BYTE> huge(1 << 16, 0xFF);
    huge[0] = 0x7F;
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } bad[] = {
        {"empty", {}},
        {"truncated", {0x00, 0x20, 0x00, 0x00, 0x01, 0x00}},
        {"a count beyond the bytes", {0x00, 0x20, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"huge noise", huge},
    };
    for (const auto& b : bad) {
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
        SetMenuStateValue(b.bytes);
        ASSERT_TRUE(bar.LoadState(kMenuStatePath, 0)) << b.what;
        EXPECT_EQ(Items(bar), whole) << b.what;
    }
    DeleteMenuState();
}

TEST_F(MenuBarFrame, ATitleDraggedWithAltMovesAlongTheBar) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    // The bar's drop target registers with OLE on the thread.
    bar.DestroyWindow();
    ASSERT_TRUE(bar.Create(frame));
    frame->DockControlBar(&bar);
    frame->RecalcLayout();
    ctltest::Pump();
    ASSERT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help"}));
    auto altDrag = [&](int from, int to) {
        const CPoint start = ctltest::ToScreen(bar, Centre(from));
        const CRect& target = bar.GetButton(to)->m_rect;
        const CPoint end = ctltest::ToScreen(bar, CPoint(target.left + 2, target.CenterPoint().y));
        TavKeyInput(VK_MENU, TRUE);
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, start.x, start.y);
        TavMouseInput(MOUSEEVENTF_MOVE, start.x, start.y + 30);
        TavMouseInput(MOUSEEVENTF_MOVE, end.x, end.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, end.x, end.y);
        ctltest::Pump();
        TavKeyInput(VK_MENU, FALSE);
        ctltest::Pump();
    };
    CRuzaToolBar::SetAltCustomization(FALSE);
    altDrag(2, 0);
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help"})) << "off: nothing moves";
    CRuzaToolBar::SetAltCustomization(TRUE);
    altDrag(2, 0);
    CRuzaToolBar::SetAltCustomization(FALSE);
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&Help", L"&File", L"&View"}));
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
    // The moved title still opens its menu.
    AltKey('H');
    EXPECT_EQ(Open(), 0);
    ctltest::Key(VK_ESCAPE);
    bar.DestroyWindow();
    OleUninitialize();
}

// ---------------------------------------------------------------- the menu hash's lists

TEST_F(MenuBarFrame, AStoredListThatCannotBeReadFallsBackToTheMenusItems) {
    HMENU other = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    const std::vector<std::wstring> whole{L"&File", L"&View", L"&Help"};
    const std::vector<std::wstring> customised{L"&File", L"&Help"};
    CRuzaToolbarButton plain(ID_FILE_NEW, -1, L"New");
    CObList foreign;  // serialisable, but no button
    const struct {
        const char* what;
        std::function<void(CArchive&)> writer;
        std::vector<std::wstring> back;
    } cases[] = {
        {"intact", nullptr, customised},
        {"empty", [](CArchive&) {}, whole},
        {"truncated", [&](CArchive& ar) { ar.WriteCount(3); ar.WriteObject(&plain); }, whole},
        {"huge count", [](CArchive& ar) { ar.WriteCount(0x7FFFFFFF); }, whole},
        {"foreign class", [&](CArchive& ar) { ar.WriteCount(1); ar.WriteObject(&foreign); }, whole},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE)) << c.what;
        ASSERT_TRUE(bar.RemoveButton(1)) << c.what;
        bar.hashWriter = c.writer;
        ASSERT_TRUE(bar.CreateFromMenu(other, FALSE, FALSE)) << c.what;  // stores the list of menu
        bar.hashWriter = nullptr;
        ASSERT_EQ(Items(bar), whole) << c.what;
        ASSERT_TRUE(bar.CreateFromMenu(menu, FALSE, FALSE)) << c.what;
        EXPECT_EQ(Items(bar), c.back) << c.what;
        EXPECT_FALSE(g_RuzaMenuHash.IsInProgress()) << c.what;
    }
    bar.CreateFromMenu(menu, TRUE, TRUE);
    g_RuzaMenuHash.DestroyMenu(other);
}

// Resetting the images reaches the lists the bar keeps for its menus, not
// only the one it shows.
TEST_F(MenuBarFrame, ResettingTheImagesResetsTheListOfTheMenuNotShown) {
    constexpr int kDefaultImage = 3;
    int before = -1;
    const BOOL hadDefault = CRuzaToolBar::GetDefaultImage(ID_FILE_NEW, before);
    CRuzaToolBar::SetDefaultImage(ID_FILE_NEW, kDefaultImage);
    auto firstOfFile = [this]() -> CRuzaToolbarButton* {
        auto* file = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, bar.GetButton(0));
        return file != NULL && !file->GetCommands().IsEmpty()
                   ? static_cast<CRuzaToolbarButton*>(file->GetCommands().GetHead())
                   : NULL;
    };
    HMENU other = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_EQ(bar.GetDefaultMenu(), menu);
    ASSERT_NE(firstOfFile(), nullptr);
    ASSERT_EQ(firstOfFile()->m_nID, (UINT)ID_FILE_NEW);
    firstOfFile()->SetImage(9);  // the user's choice
    ASSERT_TRUE(bar.CreateFromMenu(other, FALSE, FALSE));  // the default menu's list goes to the hash
    bar.ResetAllImages();
    ASSERT_TRUE(bar.CreateFromMenu(menu, FALSE, FALSE));
    ASSERT_NE(firstOfFile(), nullptr);
    EXPECT_EQ(firstOfFile()->GetImage(), kDefaultImage);
    EXPECT_EQ(bar.GetHMenu(), menu);
    g_RuzaMenuHash.DestroyMenu(other);
    if (hadDefault)
        CRuzaToolBar::SetDefaultImage(ID_FILE_NEW, before);
    else
        const_cast<CMap<UINT, UINT, int, int>&>(CRuzaToolBar::GetDefaultImages()).RemoveKey(ID_FILE_NEW);
}

// ---------------------------------------------------------------- restoring the original menus

namespace {

std::vector<std::wstring> ItemsBeforeCustomize(const CRuzaMenuBar& bar) {
    std::vector<std::wstring> items = Items(bar);
    if (bar.GetCustomizeButton() != NULL && !items.empty())
        items.pop_back();
    return items;
}

}  // namespace

TEST_F(MenuBarFrame, RestoringLoadsEveryMenuAfreshFromItsResourceAndTheFrameTakesTheNewOnes) {
    CWinApp app;
    if (AfxGetApp() != &app)
        GTEST_SKIP() << "the program has an application object of its own";
    auto* docTemplate = new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(CView));
    app.AddDocTemplate(docTemplate);
    const HMENU oldShared = docTemplate->m_hMenuShared;
    ASSERT_NE(oldShared, nullptr);
    const std::vector<std::wstring> whole{L"&File", L"&View", L"&Help"};
    bar.SetDefaultMenuResId(IDR_MAINFRAME);

    // Both menus customised, the template's shown last before the default.
    ASSERT_TRUE(bar.CreateFromMenu(oldShared, FALSE, FALSE));
    ASSERT_TRUE(bar.RemoveButton(0));
    ASSERT_TRUE(bar.CreateFromMenu(menu, FALSE, FALSE));
    ASSERT_TRUE(bar.RemoveButton(2));
    bar.EnableCustomizeButton(TRUE, 0x7F50, L"Options");
    ASSERT_NE(bar.GetCustomizeButton(), nullptr);

    ASSERT_TRUE(bar.RestoreOriginalState());
    const HMENU freshDefault = bar.GetDefaultMenu();
    const HMENU freshShared = docTemplate->m_hMenuShared;
    EXPECT_NE(freshDefault, menu);
    EXPECT_NE(freshShared, oldShared);
    EXPECT_TRUE(::IsMenu(freshDefault) && ::IsMenu(freshShared));
    EXPECT_FALSE(::IsMenu(menu)) << "the old default menu is destroyed";
    EXPECT_FALSE(::IsMenu(oldShared)) << "the old shared menu is destroyed";
    EXPECT_FALSE(g_RuzaMenuHash.HasMenu(menu));
    EXPECT_FALSE(g_RuzaMenuHash.HasMenu(oldShared));
    EXPECT_EQ(frame->GetFrameImpl().GetDefaultMenu(), freshDefault);
    EXPECT_EQ(frame->m_hMenuDefault, freshDefault);

    // No document is active: the default menu shows, whole, with the
    // customize button still at the end (and only one).
    EXPECT_EQ(bar.GetHMenu(), freshDefault);
    EXPECT_EQ(ItemsBeforeCustomize(bar), whole);
    ASSERT_NE(bar.GetCustomizeButton(), nullptr);
    EXPECT_EQ(bar.GetButton(bar.GetCount() - 1), bar.GetCustomizeButton());
    int customizeButtons = 0;
    for (int i = 0; i < bar.GetCount(); ++i)
        customizeButtons += bar.GetButton(i)->IsKindOf(RUNTIME_CLASS(CCustomizeButton)) ? 1 : 0;
    EXPECT_EQ(customizeButtons, 1);

    // The template's menu is whole too, and the frame shows the new default
    // menu again.
    ASSERT_TRUE(bar.CreateFromMenu(freshShared, FALSE, FALSE));
    EXPECT_EQ(ItemsBeforeCustomize(bar), whole);
    frame->OnUpdateFrameMenu(NULL);
    EXPECT_EQ(bar.GetHMenu(), freshDefault);

    // The menus go before the template and the application do.
    g_RuzaMenuHash.RemoveMenu(freshShared);
    menu = freshDefault;
}

TEST_F(MenuBarFrame, RestoringWithoutResourcesLoadsNothing) {
    bar.SetDefaultMenuResId(0);
    ASSERT_TRUE(bar.RemoveButton(1));
    ASSERT_TRUE(bar.RestoreOriginalState());
    EXPECT_EQ(bar.GetHMenu(), menu);
    EXPECT_TRUE(::IsMenu(menu));
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&Help"})) << "the items stay as they were";
}

// ---------------------------------------------------------------- right to left, auto-hide

TEST_F(MenuBarFrame, RightToLeftAFocusedBarMovesTheOtherWay) {
    frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    ctltest::Key(VK_MENU);
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    ASSERT_EQ(bar.GetHotIndex(), 0);
    const struct {
        WORD key;
        int hot;
    } steps[] = {{VK_LEFT, 1}, {VK_LEFT, 2}, {VK_LEFT, 0}, {VK_RIGHT, 2}, {VK_TAB, 1}};
    for (const auto& step : steps) {
        ctltest::Key(step.key);
        EXPECT_EQ(bar.GetHotIndex(), step.hot) << step.key;
    }
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    bar.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST_F(MenuBarFrame, AnAutoHideBarShownByAltHidesWhenItLosesTheFocusUnlessThePointerIsOnIt) {
    bar.SetAutoHideMode(TRUE);
    ctltest::Pump();
    ASSERT_FALSE(bar.IsWindowVisible());
    for (const bool pointerOnBar : {false, true}) {
        ctltest::Key(VK_MENU);
        ASSERT_TRUE(bar.IsWindowVisible()) << pointerOnBar;
        EXPECT_TRUE(bar.IsShownTemporarily());
        EXPECT_EQ(::GetFocus(), bar.GetSafeHwnd());
        if (pointerOnBar)
            ctltest::MouseMove(bar, Centre(1));
        edit.SetFocus();
        ctltest::Pump();
        EXPECT_EQ(bar.IsWindowVisible() != FALSE, pointerOnBar) << pointerOnBar;
    }
    bar.SetAutoHideMode(FALSE);
    EXPECT_TRUE(bar.IsWindowVisible());
}

// ---------------------------------------------------------------- a changed resource

TEST_F(MenuBarFrame, AListSavedForAnotherResourceIsRebuiltAndTheOwnerTold) {
    DeleteMenuState();
    CRuzaAppWorkspace workspace;
    ASSERT_EQ(GetAppWorkspace(), &workspace);
    workspace.m_bKeepOriginalItems = TRUE;
    bar.SetOwner(&parent);
    const std::vector<std::wstring> whole{L"&File", L"&View", L"&Help"};
    const struct {
        const char* what;
        UINT savedWith;  // the resource whose items the saved state records
        size_t resets;
        std::vector<std::wstring> items;
    } cases[] = {
        {"the same resource", IDR_MAINFRAME, 0, {L"&File", L"&Help"}},
        {"another resource", IDR_POPUP_EDIT, 1, whole},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE)) << c.what;
        ASSERT_TRUE(bar.RemoveButton(1)) << c.what;
        bar.SetDefaultMenuResId(c.savedWith);
        ASSERT_TRUE(bar.SaveState(kMenuStatePath, 0)) << c.what;
        bar.SetDefaultMenuResId(IDR_MAINFRAME);
        const size_t before = parent.Of(VERUDAVODU_RESETMENU).size();
        ASSERT_TRUE(bar.LoadState(kMenuStatePath, 0)) << c.what;
        const std::vector<ctltest::Notice> resets = parent.Of(VERUDAVODU_RESETMENU);
        ASSERT_EQ(resets.size() - before, c.resets) << c.what;
        if (c.resets > 0) {
            EXPECT_EQ(resets.back().wParam, (WPARAM)IDR_MAINFRAME) << c.what;
        }
        EXPECT_EQ(Items(bar), c.items) << c.what;
    }
    DeleteMenuState();
}

TEST_F(MenuBarFrame, AFrameShowingTheOldDefaultMenuItselfShowsTheNewOneAfterAReset) {
    HMENU own = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    auto* plain = new CFrameWnd;  // of the class library: it keeps showing its menu
    plain->m_hMenuDefault = own;
    ASSERT_TRUE(plain->Create(NULL, _T("plain"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_EQ(::GetMenu(plain->GetSafeHwnd()), own);
    {
        CRuzaMenuBar other;
        ASSERT_TRUE(other.Create(plain));
        ASSERT_TRUE(other.CreateFromMenu(own, TRUE, FALSE));
        other.SetDefaultMenuResId(IDR_MAINFRAME);
        ASSERT_TRUE(other.RestoreOriginalState());
        const HMENU fresh = other.GetDefaultMenu();
        EXPECT_NE(fresh, own);
        EXPECT_FALSE(::IsMenu(own));
        EXPECT_EQ(::GetMenu(plain->GetSafeHwnd()), fresh) << "the window keeps no destroyed menu";
        EXPECT_EQ(plain->m_hMenuDefault, fresh);
        other.DestroyWindow();
        g_RuzaMenuHash.RemoveMenu(fresh);  // the frame's window destroys it
    }
    plain->DestroyWindow();
}

// ---------------------------------------------------------------- the hot title

namespace {

// The accessible "click" of the bar's item at index: the button's own
// click, without the press handling of the mouse around it.
void AccessibleClick(CRuzaMenuBar& bar, int index) {
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = bar.GetAccessibleChildId(index);
    ASSERT_GT(child.lVal, 0);
    bar.accDoDefaultAction(child);
    ctltest::Pump();
}

}  // namespace

TEST_F(MenuBarFrame, ATitleThatOpensBecomesTheHotButtonAndTheKeysGoOnFromIt) {
    ctltest::Key(VK_MENU);
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    ASSERT_EQ(bar.GetHotIndex(), 0);
    AccessibleClick(bar, 2);
    ASSERT_EQ(Open(), 2);
    EXPECT_EQ(bar.GetHotIndex(), 2) << "one title is hot: the one whose menu is open";
    EXPECT_EQ(bar.GetHotMenuIndex(), 2);
    // Clicked again, the menu closes and no title leads the menus.
    AccessibleClick(bar, 2);
    EXPECT_EQ(Open(), -1);
    EXPECT_EQ(bar.GetHotMenuIndex(), -1);
    // Opened again and closed with Escape: the bar's keys go on from Help.
    AccessibleClick(bar, 2);
    ASSERT_EQ(Open(), 2);
    ctltest::Key(VK_ESCAPE);
    ASSERT_EQ(Open(), -1);
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    ctltest::Key(VK_RIGHT);
    EXPECT_EQ(bar.GetHotIndex(), 0) << "Right from Help wraps to File";
    ctltest::Key(VK_ESCAPE);
}

// A press on a title is the toolbar's press alone: the menu opens and no
// title is kept hot, neither while it is open nor after Escape closed it.
TEST_F(MenuBarFrame, AClickedTitleOpensItsMenuAndIsNotKeptHot) {
    struct Case {
        const char* what;
        BOOL focusFirst;  // Alt gave the bar the focus before the click
        int title;
    } cases[] = {{"focused bar", TRUE, 2}, {"bar without the focus", FALSE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.focusFirst) {
            ctltest::Key(VK_MENU);
            ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
        }
        ctltest::Click(bar, Centre(c.title));
        ASSERT_EQ(Open(), c.title);
        EXPECT_EQ(bar.GetHotIndex(), -1);
        ctltest::Key(VK_ESCAPE);
        ASSERT_EQ(Open(), -1);
        EXPECT_EQ(bar.GetHotIndex(), -1);
        ctltest::Key(VK_ESCAPE);
        EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    }
}

// ---------------------------------------------------------------- the maximised child's buttons

TEST_F(MenuBarFrame, ContextHelpOnTheChildsButtonsNamesTheirSystemCommands) {
    ChildWindow child(WS_OVERLAPPEDWINDOW);
    bar.SetMaximizeMode(TRUE, &child.wnd, TRUE);
    ASSERT_TRUE(bar.IsMaximizeMode());
    struct Case {
        UINT command;
        LRESULT helpId;
    } cases[] = {{SC_MINIMIZE, 0x1EF02}, {SC_RESTORE, 0x1EF12}, {SC_CLOSE, 0x1EF06}};
    for (const Case& c : cases) {
        int index = -1;
        for (int i = 0; i < bar.GetCount(); ++i) {
            auto* button = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButtonsButton, bar.GetButton(i));
            if (button != nullptr && button->GetSystemCommand() == c.command)
                index = i;
        }
        ASSERT_GE(index, 0) << c.command;
        const CPoint at = Centre(index);
        EXPECT_EQ(bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(at.x, at.y)), c.helpId) << c.command;
    }
    bar.SetMaximizeMode(FALSE, NULL, TRUE);
}

// ---------------------------------------------------------------- dragging titles in customize mode

namespace {

// The frame's menu bar registered as a drop target (OLE on the thread
// before the bar is made), in customize mode.
class MenuBarCustomize : public MenuBarFrame {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        MenuBarFrame::SetUp();
        bar.DestroyWindow();
        ASSERT_TRUE(bar.Create(frame));
        frame->DockControlBar(&bar);
        frame->RecalcLayout();
        ctltest::Pump();
    }
    void TearDown() override {
        CRuzaToolBar::SetCustomizeMode(FALSE);
        if (bar.GetSafeHwnd() != NULL)
            bar.DestroyWindow();
        MenuBarFrame::TearDown();
        OleUninitialize();
    }
    CRuzaToolbarMenuButton* Title(int index) const {
        return DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, bar.GetButton(index));
    }
    static CPoint ScreenCentre(const CRuzaToolBar& on, int index) {
        return ctltest::ToScreen(on, on.GetButton(index)->m_rect.CenterPoint());
    }
    // A point of a drag's path, with Ctrl pressed (+1) or released (-1)
    // before the pointer gets there.
    struct Step {
        CPoint at;
        int ctrl = 0;
    };
    // Presses on the title at index, leaves it downwards, follows the path
    // and releases at its end (Escape first when asked).
    void DragTitle(int index, const std::vector<Step>& path, BOOL escape = FALSE) {
        const CPoint start = ScreenCentre(bar, index);
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, start.x, start.y);
        TavMouseInput(MOUSEEVENTF_MOVE, start.x, start.y + 30);
        BOOL ctrl = FALSE;
        for (const Step& step : path) {
            if (step.ctrl != 0) {
                ctrl = step.ctrl > 0;
                TavKeyInput(VK_CONTROL, ctrl);
            }
            TavMouseInput(MOUSEEVENTF_MOVE, step.at.x, step.at.y);
        }
        if (escape) {
            TavKeyInput(VK_ESCAPE, TRUE);
            TavKeyInput(VK_ESCAPE, FALSE);
        }
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, path.back().at.x, path.back().at.y);
        ctltest::Pump();
        if (ctrl) {
            TavKeyInput(VK_CONTROL, FALSE);
            ctltest::Pump();
        }
    }
};

}  // namespace

// Passing over the system-menu button of a maximised child while a title
// is dragged opens no menu: the child's system menu is not the bar's to edit.
TEST_F(MenuBarCustomize, HoveringOverTheChildsSystemMenuButtonOpensNothing) {
    ChildWindow child(WS_OVERLAPPEDWINDOW);
    bar.SetMaximizeMode(TRUE, &child.wnd, TRUE);
    ASSERT_EQ(bar.GetSystemMenuButton(), bar.GetButton(0));
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // Over View first (its menu opens), then over the system-menu button,
    // where the drag is given up.
    DragTitle(3, {{ScreenCentre(bar, 2)}, {ScreenCentre(bar, 0)}, {ScreenCentre(bar, 0) + CSize(1, 0)}}, TRUE);
    EXPECT_EQ(Open(), -1) << "View's menu closed, nothing opened in its place";
    EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"[sys]", L"&File", L"&View", L"&Help", L"61472", L"61728",
                                                      L"61536"}));
    CRuzaToolBar::SetCustomizeMode(FALSE);
    bar.SetMaximizeMode(FALSE, NULL, TRUE);
}

// A title moved into its own menu, or a menu below it, would end inside
// what the move takes off the bar: the menus refuse it, as a bar refuses a
// button dropped onto itself. A copy (Ctrl) is a snapshot and may go there.
TEST_F(MenuBarCustomize, ATitleIsNotMovedIntoItsOwnMenuButMayBeCopiedThere) {
    // Where View's menu and its Application Look sub-menu show their items.
    AccessibleClick(bar, 1);
    CRuzaPopupMenu* view = Title(1)->GetPopupMenu();
    ASSERT_NE(view, nullptr);
    CRuzaPopupMenuBar* viewItems = view->GetMenuBar();
    ASSERT_EQ(viewItems->GetCount(), 2);
    const CPoint statusBar = ScreenCentre(*viewItems, 0);
    const CPoint looks = ScreenCentre(*viewItems, 1);
    auto* looksItem = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, viewItems->GetButton(1));
    ASSERT_NE(looksItem, nullptr);
    looksItem->OnClick(viewItems, FALSE);
    ctltest::Pump();
    ASSERT_NE(looksItem->GetPopupMenu(), nullptr);
    const CPoint office2000 = ScreenCentre(*looksItem->GetPopupMenu()->GetMenuBar(), 0);
    Title(1)->OnCancelMode();
    ctltest::Pump();
    ASSERT_EQ(Open(), -1);
    CRuzaToolBar::SetCustomizeMode(TRUE);

    // Each drag passes over File first, so that View's menu opens afresh
    // when the pointer comes to View.
    const CPoint file = ScreenCentre(bar, 0), title = ScreenCentre(bar, 1);
    struct Case {
        const char* what;
        std::vector<Step> path;  // after leaving the title
        size_t viewItemsAfter;
    } cases[] = {
        {"moved into its own menu", {{file}, {title}, {statusBar}, {statusBar + CSize(0, 1)}}, 2},
        // Ctrl held over View's menu opens the sub-menu under the pointer;
        // let go there, the drag is a move again.
        {"moved into a menu below it",
         {{file}, {title}, {statusBar, +1}, {looks}, {office2000, -1}, {office2000 + CSize(0, 1)}},
         2},
        {"copied into its own menu", {{file}, {title}, {statusBar, +1}, {statusBar + CSize(0, 1)}}, 3},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Title(1)->GetCommands().GetCount(), 2) << c.what;
        DragTitle(1, c.path);
        EXPECT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&View", L"&Help"})) << c.what;
        ASSERT_NE(Title(1), nullptr) << c.what;
        if (Open() >= 0)
            Title(Open())->OnCancelMode();
        ctltest::Pump();
        EXPECT_EQ((size_t)Title(1)->GetCommands().GetCount(), c.viewItemsAfter) << c.what;
    }
}
