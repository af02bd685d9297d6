// The MDI client area's tabbed groups through real input and messages: the
// mode switched on and off, groups made by dropping a tab in a group's
// new-group zone (the marker while dragging), a group emptied by a drop
// onto another, the edge between two groups, the group layout (also with
// groups of no size), a group that cannot be made, next window across
// groups, the last child of the active group closed, and a round trip of
// the saved layout.
#include "../controls/ControlsTestSupport.h"

#include "afx/mdi.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/panes/RuzaTabWnd.h"

#include <string>
#include <vector>

namespace {

class CMDIGroupsChild : public CRuzaMDIChildWnd {
public:
    LPCTSTR GetDocumentName(CObject**) override {
        GetWindowText(m_strDocument);
        return m_strDocument;
    }

private:
    CString m_strDocument;
};

// A frame that opens documents by name and can refuse to make group windows.
class CMDIGroupsFrame : public CRuzaMDIFrameWnd {
public:
    int groupsAllowed = 1000;
    std::vector<std::pair<HWND, HWND>> moves;

    CRuzaTabWnd* CreateMDITabGroupWnd() override {
        if (groupsAllowed <= 0) return nullptr;
        --groupsAllowed;
        return CRuzaMDIFrameWnd::CreateMDITabGroupWnd();
    }
    CRuzaMDIChildWnd* CreateDocumentWindow(LPCTSTR name, CObject*) override {
        auto* child = new CMDIGroupsChild;
        if (!child->Create(NULL, name, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), this))
            return nullptr;
        return child;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ON_MOVETOTABGROUP) moves.emplace_back((HWND)wParam, (HWND)lParam);
        return CRuzaMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class MDIGroups : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame = new CMDIGroupsFrame;
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hwnd = frame->GetSafeHwnd();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        TavResetInput();
        ControlsTest::TearDown();
    }
    CRuzaMDIChildWnd* Open(LPCTSTR title) {
        auto* child = new CMDIGroupsChild;
        EXPECT_TRUE(child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                  frame));
        ctltest::Pump();
        return child;
    }
    void EnableGroups() {
        frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        ctltest::Pump();
    }
    CRuzaMainClientAreaWnd& Client() { return frame->m_wndClientArea; }
    std::vector<CRuzaTabWnd*> Groups() {
        std::vector<CRuzaTabWnd*> groups;
        const CObList& list = Client().GetTabGroups();
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
            groups.push_back(static_cast<CRuzaTabWnd*>(list.GetNext(pos)));
        return groups;
    }
    static std::vector<std::wstring> Labels(CRuzaTabWnd* group) {
        std::vector<std::wstring> labels;
        for (int i = 0; i < group->GetTabsNum(); ++i) {
            CString label;
            group->GetTabLabel(i, label);
            labels.push_back((LPCTSTR)label);
        }
        return labels;
    }
    CRect InClient(CWnd* wnd) {
        CRect rect;
        wnd->GetWindowRect(rect);
        Client().ScreenToClient(rect);
        return rect;
    }
    static CPoint TabCentre(CRuzaTabWnd* group, int tab) {
        CRect rect;
        group->GetTabRect(tab, rect);
        return rect.CenterPoint();
    }
    // Presses on a tab, drags to a screen point (noting the marker there)
    // and releases.
    CRect DragTab(CRuzaTabWnd* group, int tab, CPoint screenTarget) {
        ctltest::MouseDown(*group, TabCentre(group, tab));
        const CPoint start = ctltest::ToScreen(*group, TabCentre(group, tab));
        for (int step = 1; step <= 4; ++step) {
            const CPoint p(start.x + (screenTarget.x - start.x) * step / 4, start.y + (screenTarget.y - start.y) * step / 4);
            TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
            ctltest::Pump();
        }
        const CRect marker = Client().GetDragMarker();
        cursorAtTarget = ::GetCursor();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screenTarget.x, screenTarget.y);
        ctltest::Pump();
        return marker;
    }

    CMDIGroupsFrame* frame = nullptr;
    HWND hwnd = NULL;
    HCURSOR cursorAtTarget = NULL;  // the cursor just before DragTab's release
};

TEST_F(MDIGroups, ChildrenJoinOneGroupWithoutTheirFramesAndGetThemBackWhenSwitchedOff) {
    EnableGroups();
    CRuzaMDIChildWnd* children[] = {Open(_T("A")), Open(_T("B")), Open(_T("C"))};
    int type = 0;
    EXPECT_TRUE(frame->AreMDITabs(&type));
    EXPECT_EQ(type, 2);
    ASSERT_EQ(Groups().size(), 1u);
    CRuzaTabWnd* group = Groups()[0];
    EXPECT_EQ(Labels(group), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    // One group takes the client's whole place.
    CRect client;
    Client().GetWindowRect(client);
    EXPECT_EQ(InClient(group), CRect(0, 0, client.Width(), client.Height()));
    for (CRuzaMDIChildWnd* child : children) {
        EXPECT_EQ(child->GetRelatedTabGroup(), group);
        EXPECT_EQ(child->GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0u);
    }
    frame->m_wndClientArea.EnableMDITabbedGroups(FALSE, CRuzaMDITabOptions());
    ctltest::Pump();
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_FALSE(group->IsWindowVisible());
    for (CRuzaMDIChildWnd* child : children)
        EXPECT_EQ(child->GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU),
                  (DWORD)(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
}

// Activating a child whose group has no room lays the frame out first, so
// the group the tab is selected in has its place.
TEST_F(MDIGroups, ActivatingAChildInAGroupWithoutRoomLaysTheFrameOutFirst) {
    EnableGroups();
    Open(_T("A"));
    CRuzaMDIChildWnd* b = Open(_T("B"));
    ASSERT_EQ(Groups().size(), 1u);
    CRuzaTabWnd* group = Groups()[0];
    group->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rect;
    group->GetClientRect(rect);
    ASSERT_TRUE(rect.IsRectEmpty());
    Client().SetActiveTab(b->GetSafeHwnd());
    group->GetClientRect(rect);
    EXPECT_FALSE(rect.IsRectEmpty());
    EXPECT_EQ(group->GetActiveTab(), 1);
}

// A tab dragged into the right 40 pixels of its group makes a new group of
// the right half; dragged back onto the first group's tab row, the emptied
// group goes and its neighbour takes its place.
TEST_F(MDIGroups, ATabDroppedInTheZoneMakesAGroupAndOneEmptiedByADropGoes) {
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    CRuzaTabWnd* first = Groups()[0];
    const CRect whole = InClient(first);
    CRect screen;
    first->GetWindowRect(screen);
    const CRect marker = DragTab(first, first->GetActiveTab(), CPoint(screen.right - 10, screen.CenterPoint().y));
    // The marker showed the right half of the group while dragging, under
    // the layer's own move cursor.
    EXPECT_EQ(marker, CRect(screen.right - screen.Width() / 2, screen.top, screen.right, screen.bottom));
    EXPECT_EQ(cursorAtTarget, CRuzaMainClientAreaWnd::GetTabDragCursor(TRUE));
    EXPECT_NE(cursorAtTarget, ::LoadCursor(NULL, IDC_SIZEALL));
    EXPECT_TRUE(Client().GetDragMarker().IsRectEmpty());
    ASSERT_EQ(Groups().size(), 2u);
    EXPECT_EQ(Client().GetGroupOrientation(), 1);
    CRuzaTabWnd* second = Groups()[1];
    EXPECT_EQ(Labels(first), (std::vector<std::wstring>{L"A"}));
    EXPECT_EQ(Labels(second), (std::vector<std::wstring>{L"B"}));
    EXPECT_EQ(InClient(first).right, InClient(second).left);
    EXPECT_EQ(InClient(second).right, whole.right);
    ASSERT_EQ(frame->moves.size(), 1u);
    EXPECT_EQ(frame->moves[0], std::make_pair(first->GetSafeHwnd(), second->GetSafeHwnd()));

    // B back onto A's tab row: the second group empties and goes.
    const CPoint row = ctltest::ToScreen(*first, TabCentre(first, 0));
    DragTab(second, 0, row);
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Groups()[0], first);
    EXPECT_EQ(Labels(first), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(Client().GetGroupOrientation(), 0);
    EXPECT_EQ(InClient(first), whole);
    EXPECT_FALSE(second->IsWindowVisible());
}

// A tab dragged outside the client area shows the no-drop cursor, and its
// release there changes nothing.
TEST_F(MDIGroups, ATabDraggedOutsideTheClientShowsNoDropAndStays) {
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    CRuzaTabWnd* first = Groups()[0];
    CRect frameRect;
    frame->GetWindowRect(frameRect);
    const CRect marker = DragTab(first, first->GetActiveTab(), CPoint(frameRect.right + 40, frameRect.top + 60));
    EXPECT_TRUE(marker.IsRectEmpty());
    EXPECT_EQ(cursorAtTarget, CRuzaMainClientAreaWnd::GetTabDragCursor(FALSE));
    EXPECT_NE(cursorAtTarget, ::LoadCursor(NULL, IDC_NO));
    EXPECT_NE(cursorAtTarget, CRuzaMainClientAreaWnd::GetTabDragCursor(TRUE));
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Labels(first), (std::vector<std::wstring>{L"A", L"B"}));
}

// Escape during a drag ends it: the marker goes and the release makes no
// group. A child closed during a drag empties nothing twice.
TEST_F(MDIGroups, EscapeEndsATabDragAndAChildClosedMidDragIsForgotten) {
    EnableGroups();
    Open(_T("A"));
    CRuzaMDIChildWnd* b = Open(_T("B"));
    CRuzaTabWnd* first = Groups()[0];
    CRect screen;
    first->GetWindowRect(screen);
    const CPoint zone(screen.right - 10, screen.CenterPoint().y);
    auto startDrag = [&] {
        ctltest::MouseDown(*first, TabCentre(first, first->GetActiveTab()));
        const CPoint start = ctltest::ToScreen(*first, TabCentre(first, first->GetActiveTab()));
        for (int step = 1; step <= 4; ++step) {
            TavMouseInput(MOUSEEVENTF_MOVE, start.x + (zone.x - start.x) * step / 4, start.y + (zone.y - start.y) * step / 4);
            ctltest::Pump();
        }
    };
    startDrag();
    ASSERT_FALSE(Client().GetDragMarker().IsRectEmpty());
    b->SetFocus();
    ctltest::Key(VK_ESCAPE);
    EXPECT_TRUE(Client().GetDragMarker().IsRectEmpty());
    EXPECT_NE(::GetCapture(), first->GetSafeHwnd());
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, zone.x, zone.y);
    ctltest::Pump();
    EXPECT_EQ(Groups().size(), 1u);

    // The dragged child closes while the drag goes on.
    startDrag();
    ASSERT_EQ(::GetCapture(), first->GetSafeHwnd());
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    ctltest::Pump();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, zone.x, zone.y);
    ctltest::Pump();
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Groups()[0]->GetTabsNum(), 1);
    EXPECT_TRUE(Client().GetDragMarker().IsRectEmpty());
}

TEST_F(MDIGroups, DraggingTheOnlyTabOfTheOnlyGroupDoesNothing) {
    EnableGroups();
    Open(_T("A"));
    CRuzaTabWnd* group = Groups()[0];
    CRect screen;
    group->GetWindowRect(screen);
    const CRect marker = DragTab(group, 0, CPoint(screen.right - 10, screen.CenterPoint().y));
    EXPECT_TRUE(marker.IsRectEmpty());
    EXPECT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Labels(group), (std::vector<std::wstring>{L"A"}));
}

// The edge between two groups: bounds 40 pixels inside both outer edges,
// the new rectangle applied to both, none for the last group.
TEST_F(MDIGroups, TheEdgeBetweenTwoGroupsMovesWithinItsBounds) {
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    CRuzaTabWnd* first = Groups()[0];
    CRect screen;
    first->GetWindowRect(screen);
    CRect half(screen.right - screen.Width() / 2, screen.top, screen.right, screen.bottom);
    CRuzaTabWnd* second = Client().CreateNewTabGroup(first, half, TRUE);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Client().MoveWindowToTabGroup(first, second, -1));
    CRect a, b;
    first->GetWindowRect(a);
    second->GetWindowRect(b);
    RECT bounds{};
    ASSERT_TRUE(Client().SendMessage(RUZA_GETDRAGBOUNDS, (WPARAM)first, (LPARAM)&bounds));
    EXPECT_EQ(CRect(bounds), CRect(a.left + 40, a.top, b.right - 40, b.bottom));
    EXPECT_FALSE(Client().SendMessage(RUZA_GETDRAGBOUNDS, (WPARAM)second, (LPARAM)&bounds));

    CRect moved = a;
    moved.right += 50;
    ASSERT_TRUE(Client().SendMessage(RUZA_ON_DRAGCOMPLETE, (WPARAM)first, (LPARAM)(LPRECT)moved));
    CRect a2, b2;
    first->GetWindowRect(a2);
    second->GetWindowRect(b2);
    EXPECT_EQ(a2, moved);
    EXPECT_EQ(b2, CRect(moved.right, b.top, b.right, b.bottom));
    EXPECT_FALSE(Client().SendMessage(RUZA_ON_DRAGCOMPLETE, (WPARAM)second, (LPARAM)(LPRECT)moved));
}

// The groups share the client in proportion to their sizes (ceil of the
// percentage, the last one the rest); groups without a size share equally.
TEST_F(MDIGroups, GroupsShareTheClientByTheirSizesOrEquallyWithoutAny) {
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    CRuzaTabWnd* first = Groups()[0];
    CRect screen;
    first->GetWindowRect(screen);
    CRuzaTabWnd* second =
        Client().CreateNewTabGroup(first, CRect(screen.right - 100, screen.top, screen.right, screen.bottom), TRUE);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Client().MoveWindowToTabGroup(first, second, -1));
    struct Case {
        int first, second, available;
        int expectFirst, expectSecond;
    } cases[] = {
        {300, 100, 500, 375, 125},
        {0, 0, 500, 250, 250},
        {0, 0, 0, 40, 40},  // raised to the minimum group size
        {200, 0, 400, 400, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.available);
        first->SetWindowPos(NULL, 0, 0, c.first, 100, SWP_NOZORDER | SWP_NOACTIVATE);
        second->SetWindowPos(NULL, c.first, 0, c.second, 100, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect area(0, 0, c.available, 300);
        CRect place = area;
        Client().GetWindowRect(place);
        frame->ScreenToClient(place);
        place.right = place.left + c.available;
        Client().AdjustTabGroups(place);
        EXPECT_EQ(InClient(first).Width(), c.expectFirst);
        EXPECT_EQ(InClient(second).Width(), c.expectSecond);
        EXPECT_EQ(InClient(second).left, InClient(first).right);
    }
}

// A frame that cannot make group windows: children stay without a group,
// a drop makes no group, and nothing uses a missing one.
TEST_F(MDIGroups, AGroupThatCannotBeMadeIsGoneWithout) {
    frame->groupsAllowed = 1;
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    ASSERT_EQ(Groups().size(), 1u);
    CRuzaTabWnd* first = Groups()[0];
    CRect screen;
    first->GetWindowRect(screen);
    DragTab(first, first->GetActiveTab(), CPoint(screen.right - 10, screen.CenterPoint().y));
    EXPECT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Labels(first).size(), 2u);
    EXPECT_EQ(Client().CreateNewTabGroup(first, screen, TRUE), nullptr);
    EXPECT_EQ(Groups().size(), 1u);

    // Without any group window at all, children stay untabbed.
    Client().CloseAllWindows(NULL);
    ctltest::Pump();
    ASSERT_TRUE(Groups().empty());
    frame->groupsAllowed = 0;
    CRuzaMDIChildWnd* loose = Open(_T("C"));
    EXPECT_TRUE(Groups().empty());
    EXPECT_EQ(loose->GetRelatedTabGroup(), nullptr);
}

// Next window runs through every group's tabs and wraps; closing the last
// child of the active group removes the group and activates the next
// group's active tab.
TEST_F(MDIGroups, NextWindowCrossesGroupsAndClosingAGroupsLastChildMovesOn) {
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    CRuzaMDIChildWnd* c = Open(_T("C"));
    CRuzaTabWnd* first = Groups()[0];
    CRect screen;
    first->GetWindowRect(screen);
    CRuzaTabWnd* second =
        Client().CreateNewTabGroup(first, CRect(screen.right - 200, screen.top, screen.right, screen.bottom), TRUE);
    ASSERT_NE(second, nullptr);
    c->MDIActivate();
    ctltest::Pump();
    ASSERT_TRUE(Client().MoveWindowToTabGroup(first, second, first->GetTabFromHwnd(c->GetSafeHwnd())));
    ctltest::Pump();
    ASSERT_EQ(Labels(first), (std::vector<std::wstring>{L"A", L"B"}));
    ASSERT_EQ(Labels(second), (std::vector<std::wstring>{L"C"}));
    auto activeTitle = [&] {
        CString title;
        if (CWnd* active = frame->MDIGetActive()) active->GetWindowText(title);
        return std::wstring((LPCTSTR)title);
    };
    ASSERT_EQ(activeTitle(), L"C");
    std::vector<std::wstring> visited;
    for (int i = 0; i < 3; ++i) {
        Client().SendMessage(WM_MDINEXT, (WPARAM)frame->MDIGetActive()->GetSafeHwnd(), 0);
        ctltest::Pump();
        visited.push_back(activeTitle());
    }
    EXPECT_EQ(visited, (std::vector<std::wstring>{L"A", L"B", L"C"}));

    c->SendMessage(WM_CLOSE);
    ctltest::Pump();
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Groups()[0], first);
    const std::wstring now = activeTitle();
    EXPECT_TRUE(now == L"A" || now == L"B") << now;
    EXPECT_TRUE(first->IsActiveTabGroup());
}

TEST_F(MDIGroups, TwoGroupsComeBackFromTheSavedLayout) {
    EnableGroups();
    Open(_T("A"));
    Open(_T("B"));
    Open(_T("C"));
    CRuzaTabWnd* first = Groups()[0];
    CRect screen;
    first->GetWindowRect(screen);
    CRuzaTabWnd* second =
        Client().CreateNewTabGroup(first, CRect(screen.right - 200, screen.top, screen.right, screen.bottom), TRUE);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Client().MoveWindowToTabGroup(first, second, 0));
    ctltest::Pump();
    ASSERT_EQ(Labels(first), (std::vector<std::wstring>{L"B", L"C"}));
    // A group's own auto colours come back with it.
    CArray<COLORREF, COLORREF> colours;
    colours.Add(RGB(10, 20, 30));
    colours.Add(RGB(40, 50, 60));
    second->EnableAutoColor(TRUE);
    second->SetAutoColors(colours);
    ASSERT_TRUE(Client().SaveState(_T("MDIGroupsTest"), 1));
    Client().CloseAllWindows(NULL);
    ctltest::Pump();
    ASSERT_TRUE(Groups().empty());
    ASSERT_TRUE(Client().LoadState(_T("MDIGroupsTest"), 1));
    ctltest::Pump();
    ASSERT_EQ(Groups().size(), 2u);
    EXPECT_EQ(Labels(Groups()[0]), (std::vector<std::wstring>{L"B", L"C"}));
    EXPECT_EQ(Labels(Groups()[1]), (std::vector<std::wstring>{L"A"}));
    EXPECT_EQ(Client().GetGroupOrientation(), 1);
    EXPECT_EQ(InClient(Groups()[0]).right, InClient(Groups()[1]).left);
    EXPECT_TRUE(Groups()[1]->IsAutoColor());
    ASSERT_EQ(Groups()[1]->GetAutoColors().GetSize(), 2);
    EXPECT_EQ(Groups()[1]->GetAutoColors()[1], RGB(40, 50, 60));
    for (CRuzaTabWnd* group : Groups())
        for (int i = 0; i < group->GetTabsNum(); ++i)
            EXPECT_EQ(static_cast<CRuzaMDIChildWnd*>(group->GetTabWnd(i))->GetRelatedTabGroup(), group);
}

}  // namespace
