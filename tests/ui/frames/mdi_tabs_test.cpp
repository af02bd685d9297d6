// The MDI client area's tabs through real input and messages: tabs that
// follow the children (open, rename, hide, show, close), the tab row on
// its edge of the client, clicks and middle clicks on tabs, Ctrl+Tab, the
// icon strip, a child that is being destroyed, the client's edge style,
// minimised children on the client's bottom edge as the frame resizes and
// a client area in a frame of the platform.
#include "../controls/ControlsTestSupport.h"

#include "afx/mdi.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"
#include "user/menu.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kMDITabsRefresh = WM_USER + 101;

HICON MDITabsSolidIcon(COLORREF color) {
    CClientDC screen(nullptr);
    HBITMAP colorBitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 16, 16);
    HDC dc = ::CreateCompatibleDC(screen.GetSafeHdc());
    HGDIOBJ old = ::SelectObject(dc, colorBitmap);
    RECT r{0, 0, 16, 16};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colorBitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colorBitmap);
    return icon;
}

// A child that asks its client to refresh the tabs while it is destroyed
// (as it is hidden, still visible then, and as it gets WM_DESTROY) and
// notes each time whether the client's tabs held it right after.
std::vector<bool> g_mdiTabsHadTab;
class CMDITabsRefreshingChild : public CRuzaMDIChildWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const bool hiding = message == WM_WINDOWPOSCHANGING && lParam != 0 &&
                            (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0;
        if (hiding || message == WM_DESTROY) {
            ::SendMessage(::GetParent(m_hWnd), kMDITabsRefresh, 0, 0);
            auto* client = DYNAMIC_DOWNCAST(CRuzaMainClientAreaWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
            g_mdiTabsHadTab.push_back(client != nullptr && client->GetMDITabs().GetTabFromHwnd(m_hWnd) >= 0);
        }
        return CRuzaMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

class MDITabs : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame = new CRuzaMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hwnd = frame->GetSafeHwnd();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    void Enable(const CRuzaMDITabOptions& options = CRuzaMDITabOptions()) {
        frame->EnableMDITabs(TRUE, options);
        ctltest::Pump();
    }
    CRuzaMDIChildWnd* Open(LPCTSTR title, CRuzaMDIChildWnd* child = nullptr) {
        if (child == nullptr) child = new CRuzaMDIChildWnd;
        EXPECT_TRUE(child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                  frame));
        ctltest::Pump();
        return child;
    }
    CRuzaMainClientAreaWnd& Client() { return frame->m_wndClientArea; }
    CRuzaTabWnd& Tabs() { return Client().GetMDITabs(); }
    std::vector<std::wstring> Labels() {
        std::vector<std::wstring> labels;
        for (int i = 0; i < Tabs().GetTabsNum(); ++i) {
            CString label;
            Tabs().GetTabLabel(i, label);
            labels.push_back((LPCTSTR)label);
        }
        return labels;
    }
    CString ActiveLabel() {
        CString label;
        Tabs().GetTabLabel(Tabs().GetActiveTab(), label);
        return label;
    }
    CString ActiveChildTitle() {
        CString title;
        if (CMDIChildWnd* active = frame->MDIGetActive()) active->GetWindowText(title);
        return title;
    }
    void Refresh() {
        Client().SendMessage(kMDITabsRefresh);
        ctltest::Pump();
    }
    CRect InFrame(const CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        frame->ScreenToClient(rect);
        return rect;
    }
    CPoint TabCentre(int tab) {
        CRect rect;
        Tabs().GetTabRect(tab, rect);
        return rect.CenterPoint();
    }

    CRuzaMDIFrameWnd* frame = nullptr;
    HWND hwnd = NULL;
};

TEST_F(MDITabs, TabsFollowTheChildrenOpenedRenamedHiddenShownAndClosed) {
    Enable();
    Open(_T("A"));
    CRuzaMDIChildWnd* b = Open(_T("B"));
    CRuzaMDIChildWnd* c = Open(_T("C"));
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(ActiveLabel(), ActiveChildTitle());

    b->SetWindowText(_T("Bee"));
    ctltest::Pump();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"Bee", L"C"}));

    // A hidden child loses its tab; shown again it comes back last, active.
    b->ShowWindow(SW_HIDE);
    Refresh();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"C"}));
    b->ShowWindow(SW_SHOW);
    Refresh();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"C", L"Bee"}));
    EXPECT_EQ(ActiveLabel(), CString(_T("Bee")));

    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"C"}));
    EXPECT_EQ(ActiveLabel(), ActiveChildTitle());

    c->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A"}));
    Client().CloseAllWindows(NULL);
    ctltest::Pump();
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

// The tab row takes the top or the bottom of the area the frame leaves the
// client; without tabs (or with tabs switched off) the client has it all.
TEST_F(MDITabs, TheTabRowTakesItsEdgeOfTheClientAndGivesItBackWhenSwitchedOff) {
    const CRect whole = InFrame(Client());
    ASSERT_FALSE(whole.IsRectEmpty());
    struct Case {
        int location;
        bool top;
    } cases[] = {{CRuzaBaseTabWnd::LOCATION_TOP, true}, {CRuzaBaseTabWnd::LOCATION_BOTTOM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        CRuzaMDITabOptions options;
        options.m_nTabsLocation = c.location;
        Enable(options);
        CRuzaMDIChildWnd* child = Open(_T("Doc"));
        EXPECT_TRUE(Tabs().IsWindowVisible());
        EXPECT_EQ(InFrame(Tabs()), whole);
        // The client covers the tab window's pane area, the row beside it.
        const CRect client = InFrame(Client());
        CRect pane;
        Tabs().GetWndArea(pane);
        Tabs().MapWindowPoints(frame, pane);
        EXPECT_EQ(client, pane);
        const int above = client.top - whole.top;
        const int below = whole.bottom - client.bottom;
        if (c.top) {
            EXPECT_GT(above, below + 10);
        } else {
            EXPECT_GT(below, above + 10);
        }
        // The last child gone, the row goes and the client takes it back.
        child->SendMessage(WM_CLOSE);
        ctltest::Pump();
        EXPECT_EQ(InFrame(Client()), whole);
        Open(_T("Again"));
        EXPECT_NE(InFrame(Client()), whole);
        frame->EnableMDITabs(FALSE, options);
        ctltest::Pump();
        EXPECT_FALSE(Tabs().IsWindowVisible());
        EXPECT_EQ(InFrame(Client()), whole);
        EXPECT_FALSE(frame->AreMDITabs());
        Client().CloseAllWindows(NULL);
        ctltest::Pump();
    }
}

TEST_F(MDITabs, TheCloseButtonOptionReachesTheMainTabWindow) {
    CRuzaMDITabOptions options;
    Enable(options);
    Open(_T("A"));
    Open(_T("B"));
    CRect rect;
    Tabs().GetCloseButton().GetWindowRect(rect);
    ASSERT_FALSE(rect.IsRectEmpty());
    options.m_bTabCloseButton = FALSE;
    Enable(options);
    Tabs().GetCloseButton().GetWindowRect(rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    options.m_bTabCloseButton = TRUE;
    Enable(options);
    Tabs().GetCloseButton().GetWindowRect(rect);
    EXPECT_FALSE(rect.IsRectEmpty());
}

TEST_F(MDITabs, AClickOnATabActivatesItsChildAndAMiddleClickClosesIt) {
    Enable();
    CRuzaMDIChildWnd* a = Open(_T("A"));
    Open(_T("B"));
    Open(_T("C"));
    ASSERT_EQ(ActiveChildTitle(), CString(_T("C")));
    ctltest::Click(Tabs(), TabCentre(0));
    EXPECT_EQ(frame->MDIGetActive(), a);
    EXPECT_EQ(ActiveLabel(), CString(_T("A")));

    const CPoint middle = ctltest::ToScreen(Tabs(), TabCentre(1));
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_MIDDLEDOWN, middle.x, middle.y);
    ctltest::Pump();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_MIDDLEUP, middle.x, middle.y);
    ctltest::Pump();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A", L"C"}));
}

// Ctrl+Tab and the previous-window message walk the tabs in their order
// and wrap at both ends.
TEST_F(MDITabs, NextAndPreviousWindowFollowTheTabOrderAndWrap) {
    Enable();
    Open(_T("A"));
    Open(_T("B"));
    Open(_T("C"));
    ctltest::Click(Tabs(), TabCentre(0));
    ASSERT_EQ(ActiveChildTitle(), CString(_T("A")));
    std::vector<std::wstring> visited;
    for (int i = 0; i < 3; ++i) {
        TavKeyInput(VK_CONTROL, TRUE);
        ctltest::Pump();
        ctltest::Key(VK_TAB);
        TavKeyInput(VK_CONTROL, FALSE);
        ctltest::Pump();
        visited.push_back((LPCTSTR)ActiveChildTitle());
        EXPECT_EQ(ActiveLabel(), ActiveChildTitle());
    }
    EXPECT_EQ(visited, (std::vector<std::wstring>{L"B", L"C", L"A"}));
    Client().SendMessage(WM_MDINEXT, (WPARAM)frame->MDIGetActive()->GetSafeHwnd(), 1);
    ctltest::Pump();
    EXPECT_EQ(ActiveChildTitle(), CString(_T("C")));
    Client().SendMessage(WM_MDINEXT, (WPARAM)frame->MDIGetActive()->GetSafeHwnd(), 1);
    ctltest::Pump();
    EXPECT_EQ(ActiveChildTitle(), CString(_T("B")));
}

TEST_F(MDITabs, ChildrenWithOneIconShareOneImageAndIconsOffEmptyTheStrip) {
    CRuzaMDITabOptions options;
    options.m_bTabIcons = TRUE;
    Enable(options);
    HICON red = MDITabsSolidIcon(RGB(200, 0, 0));
    HICON blue = MDITabsSolidIcon(RGB(0, 0, 200));
    CRuzaMDIChildWnd* children[] = {Open(_T("A")), Open(_T("B")), Open(_T("C"))};
    children[0]->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)red);
    children[1]->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)red);
    children[2]->SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)blue);
    ctltest::Pump();
    EXPECT_EQ(Client().GetTabIcons().GetImageCount(), 2);
    EXPECT_EQ(Tabs().GetTabIcon(0), Tabs().GetTabIcon(1));
    EXPECT_NE(Tabs().GetTabIcon(0), Tabs().GetTabIcon(2));
    EXPECT_NE(Tabs().GetTabIcon(0), (UINT)-1);
    EXPECT_NE(Tabs().GetTabIcon(2), (UINT)-1);
    EXPECT_NE(Tabs().GetImageList(), nullptr);

    options.m_bTabIcons = FALSE;
    Enable(options);
    EXPECT_EQ(Client().GetTabIcons().GetImageCount(), 0);
    for (int i = 0; i < Tabs().GetTabsNum(); ++i) EXPECT_EQ(Tabs().GetTabIcon(i), (UINT)-1) << i;
    Client().CloseAllWindows(NULL);
    ctltest::Pump();
    ::DestroyIcon(red);
    ::DestroyIcon(blue);
}

// A refresh while a child is destroyed must not give it its tab back (the
// tab window would keep a freed window).
TEST_F(MDITabs, AChildBeingDestroyedNeverGetsATabAgain) {
    Enable();
    Open(_T("A"));
    auto* doomed = new CMDITabsRefreshingChild;
    Open(_T("Doomed"), doomed);
    const HWND doomedHwnd = doomed->GetSafeHwnd();
    g_mdiTabsHadTab.clear();
    doomed->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(doomedHwnd));
    EXPECT_EQ(g_mdiTabsHadTab, (std::vector<bool>{false, false}));
    g_mdiTabsHadTab.clear();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A"}));
    for (int i = 0; i < Tabs().GetTabsNum(); ++i) EXPECT_NE(Tabs().GetTabWnd(i)->GetSafeHwnd(), doomedHwnd);
    Refresh();
    EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"A"}));
}

// With MDI tabs the client has no sunken edge, and a style change gives it
// none back while no active child has a system menu.
TEST_F(MDITabs, TheClientGainsItsEdgeOnlyWithAnActiveChildThatHasASystemMenu) {
    Enable();
    EXPECT_EQ(Client().GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    Client().ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    EXPECT_EQ(Client().GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    CRuzaMDIChildWnd* child = Open(_T("A"));
    ASSERT_NE(child->GetStyle() & WS_SYSMENU, 0u);
    Client().ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    EXPECT_NE(Client().GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    child->ModifyStyle(WS_SYSMENU, 0);
    Client().ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    Client().ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    EXPECT_EQ(Client().GetExStyle() & WS_EX_CLIENTEDGE, 0u);
}

// A child whose system menu goes covers the MDI client with its client
// area; given the menu back it returns to its place.
TEST_F(MDITabs, AChildWithoutItsSystemMenuCoversTheClientAndReturnsWithIt) {
    Enable();
    CRuzaMDIChildWnd* child = Open(_T("A"));
    child->SetWindowPos(NULL, 20, 15, 220, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect before;
    child->GetWindowRect(before);
    child->ModifyStyle(WS_SYSMENU, 0);
    ctltest::Pump();
    CRect inner, area;
    child->GetClientRect(inner);
    child->ClientToScreen(inner);
    Client().GetClientRect(area);
    Client().ClientToScreen(area);
    EXPECT_EQ(inner, area);
    EXPECT_EQ(Client().GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    // The frame's layout keeps it so.
    frame->RecalcLayout();
    child->GetClientRect(inner);
    child->ClientToScreen(inner);
    Client().GetClientRect(area);
    Client().ClientToScreen(area);
    EXPECT_EQ(inner, area);

    child->ModifyStyle(0, WS_SYSMENU);
    ctltest::Pump();
    CRect after;
    child->GetWindowRect(after);
    EXPECT_EQ(after.Size(), before.Size());
    EXPECT_NE(Client().GetExStyle() & WS_EX_CLIENTEDGE, 0u);
}

// The client places the pages, never the tab window: children with their
// system menus keep their own places through the tab row's layouts (the
// frame resized) and through activation by a click on a tab.
TEST_F(MDITabs, TheTabWindowNeitherMovesNorSizesThePages) {
    Enable();
    CRuzaMDIChildWnd* a = Open(_T("A"));
    CRuzaMDIChildWnd* b = Open(_T("B"));
    a->SetWindowPos(NULL, 20, 15, 220, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    b->SetWindowPos(NULL, 70, 40, 180, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    ctltest::Pump();
    const CRect placeA = InFrame(*a), placeB = InFrame(*b);
    for (const CSize size : {CSize(560, 420), CSize(640, 480)}) {
        frame->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
        EXPECT_EQ(InFrame(*a), placeA);
        EXPECT_EQ(InFrame(*b), placeB);
    }
    ctltest::Click(Tabs(), TabCentre(0));
    ASSERT_EQ(frame->MDIGetActive(), a);
    EXPECT_EQ(InFrame(*a), placeA);
    EXPECT_EQ(InFrame(*b), placeB);
}

// A frame that notes the client's old and new rectangles.
class CMDITabsSizeFrame : public CRuzaMDIFrameWnd {
public:
    std::vector<std::pair<CRect, CRect>> sizes;
    void OnSizeMDIClient(const CRect& rectOld, const CRect& rectNew) override { sizes.emplace_back(rectOld, rectNew); }
};

// Without tabs, a minimised child keeps its place on the client's bottom
// edge as the frame shrinks and grows, and the frame is told the client's
// old and new rectangles.
TEST(MDITabsPlain, MinimisedChildrenKeepToTheBottomEdgeAsTheFrameResizes) {
    ASSERT_TRUE(TavRegisterControlClasses());
    auto* frame = new CMDITabsSizeFrame;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    const HWND hwnd = frame->GetSafeHwnd();
    auto* child = new CRuzaMDIChildWnd;
    ASSERT_TRUE(
        child->Create(NULL, _T("A"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), frame));
    child->ShowWindow(SW_MINIMIZE);
    ctltest::Pump();
    CRuzaMainClientAreaWnd& client = frame->m_wndClientArea;
    auto gap = [&] {
        CRect area, icon;
        client.GetClientRect(area);
        child->GetWindowRect(icon);
        client.ScreenToClient(icon);
        return area.bottom - icon.bottom;
    };
    const int bottomGap = gap();
    for (const int height : {300, 350, 450}) {
        SCOPED_TRACE(height);
        CRect before;
        client.GetWindowRect(before);
        frame->ScreenToClient(before);
        frame->sizes.clear();
        frame->SetWindowPos(NULL, 0, 0, 600, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
        EXPECT_EQ(gap(), bottomGap);
        CRect after;
        client.GetWindowRect(after);
        frame->ScreenToClient(after);
        ASSERT_FALSE(frame->sizes.empty());
        EXPECT_EQ(frame->sizes.front().first, before);
        EXPECT_EQ(frame->sizes.back().second, after);
    }
    frame->DestroyWindow();
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
}

// An MDI frame of the layer with its menu docked as a menu bar.
CRuzaMDIFrameWnd* MDITabsFrameWithMenuBar(HMENU frameMenu, CRuzaMenuBar& bar) {
    auto* frame = new CRuzaMDIFrameWnd;
    frame->m_hMenuDefault = frameMenu;
    if (!frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450))) return nullptr;
    ::SetMenu(frame->GetSafeHwnd(), frameMenu);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    if (!bar.Create(frame)) return nullptr;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    ctltest::Pump();
    return frame;
}

// A frame with a menu bar: the active child's menu goes to the bar and the
// window shows no menu of its own; the last child gone, the default again.
TEST(MDITabsMenuBar, AChildsMenuGoesToTheMenuBarNotTheWindow) {
    ASSERT_TRUE(TavRegisterControlClasses());
    auto makeMenu = [](std::initializer_list<LPCTSTR> titles) {
        HMENU menu = ::CreateMenu();
        for (LPCTSTR title : titles) {
            HMENU sub = ::CreatePopupMenu();
            ::AppendMenu(sub, MF_STRING, 0xE132, _T("&Cascade"));
            ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, title);
        }
        return menu;
    };
    HMENU frameMenu = makeMenu({_T("&File"), _T("&Window")});
    HMENU childMenu = makeMenu({_T("&File"), _T("&Edit"), _T("&View"), _T("&Window")});
    CRuzaMenuBar bar;
    CRuzaMDIFrameWnd* frame = MDITabsFrameWithMenuBar(frameMenu, bar);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetFrameImpl().GetMenuBar(), &bar);
    ASSERT_EQ(::GetMenu(frame->GetSafeHwnd()), (HMENU)NULL);

    auto* child = new CRuzaMDIChildWnd;
    child->m_hMenuShared = childMenu;
    ASSERT_TRUE(child->Create(NULL, _T("A"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                              frame));
    ctltest::Pump();
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), (HMENU)NULL);
    EXPECT_EQ(bar.GetHMenu(), childMenu);
    // A refresh finds the Window menu in the bar's menu of the moment.
    HMENU otherMenu = makeMenu({_T("&Tools"), _T("&Window")});
    bar.CreateFromMenu(otherMenu, FALSE, FALSE);
    ASSERT_NE(frame->GetWindowMenu(), ::GetSubMenu(otherMenu, 1));
    frame->m_wndClientArea.SendMessage(WM_MDIREFRESHMENU);
    EXPECT_EQ(frame->GetWindowMenu(), ::GetSubMenu(otherMenu, 1));
    bar.CreateFromMenu(childMenu, FALSE, FALSE);
    frame->m_wndClientArea.SendMessage(WM_MDIREFRESHMENU);
    EXPECT_EQ(frame->GetWindowMenu(), ::GetSubMenu(childMenu, 3));
    child->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), (HMENU)NULL);
    EXPECT_EQ(bar.GetHMenu(), frame->GetFrameImpl().GetDefaultMenu());
    frame->DestroyWindow();
    ctltest::Pump();
    ::DestroyMenu(childMenu);
    ::DestroyMenu(otherMenu);
}

// The client area in a frame of the platform: that frame is never closing,
// and children come and go with their tabs.
TEST(MDITabsPlainFrame, AClientAreaUnderAnotherFrameCountsItAsNotClosing) {
    ASSERT_TRUE(TavRegisterControlClasses());
    auto* client = new CRuzaMainClientAreaWnd;
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("plain"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    ASSERT_TRUE(client->SubclassWindow(frame->m_hWndMDIClient));
    client->EnableMDITabs(TRUE, CRuzaMDITabOptions());
    std::vector<CRuzaMDIChildWnd*> children;
    for (LPCTSTR title : {_T("A"), _T("B")}) {
        auto* child = new CRuzaMDIChildWnd;
        ASSERT_TRUE(child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                  frame));
        children.push_back(child);
    }
    ctltest::Pump();
    EXPECT_EQ(client->GetMDITabs().GetTabsNum(), 2);
    children[0]->SendMessage(WM_CLOSE);
    ctltest::Pump();
    ASSERT_EQ(client->GetMDITabs().GetTabsNum(), 1);
    EXPECT_EQ(client->GetMDITabs().GetTabWnd(0), children[1]);
    frame->DestroyWindow();
    ctltest::Pump();
    delete client;
}

}  // namespace

// The menu bar carries the maximized child's system menu and caption
// buttons, however the child came to be maximized or restored.
TEST(MDIMenuBarMaximize, AChildMaximizedOrRestoredByAnyPathBringsOrTakesItsButtons) {
    ASSERT_TRUE(TavRegisterControlClasses());
    HMENU frameMenu = ::CreateMenu();
    ::AppendMenu(frameMenu, MF_POPUP, (UINT_PTR)::CreatePopupMenu(), _T("&File"));
    CRuzaMenuBar bar;
    CRuzaMDIFrameWnd* frame = MDITabsFrameWithMenuBar(frameMenu, bar);
    ASSERT_NE(frame, nullptr);
    auto* child = new CRuzaMDIChildWnd;
    ASSERT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210),
                              frame));
    ctltest::Pump();
    auto carriesChild = [&bar] {
        return bar.IsMaximizeMode() && bar.GetCount() > 0 &&
               bar.GetButton(0)->IsKindOf(RUNTIME_CLASS(CRuzaToolbarSystemMenuButton));
    };
    ASSERT_FALSE(carriesChild());
    struct Path {
        const char* what;
        std::function<void()> maximize, restore;
    } paths[] = {
        {"system commands", [&] { child->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE); },
         [&] { child->SendMessage(WM_SYSCOMMAND, SC_RESTORE); }},
        {"the frame's MDI calls", [&] { frame->MDIMaximize(child); }, [&] { frame->MDIRestore(child); }},
        {"shown maximized and restored", [&] { child->ShowWindow(SW_SHOWMAXIMIZED); },
         [&] { child->ShowWindow(SW_RESTORE); }},
    };
    for (const Path& path : paths) {
        for (int round = 0; round < 2; ++round) {
            path.maximize();
            ctltest::Pump();
            ASSERT_TRUE(child->IsZoomed()) << path.what;
            EXPECT_TRUE(carriesChild()) << path.what << ", round " << round;
            path.restore();
            ctltest::Pump();
            ASSERT_FALSE(child->IsZoomed()) << path.what;
            EXPECT_FALSE(bar.IsMaximizeMode()) << path.what << ", round " << round;
        }
    }
    // Closing the maximized child takes its buttons away.
    frame->MDIMaximize(child);
    ctltest::Pump();
    child->SendMessage(WM_CLOSE);
    ctltest::Pump();
    EXPECT_FALSE(bar.IsMaximizeMode());
    frame->DestroyWindow();
    ctltest::Pump();
}
