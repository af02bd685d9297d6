// CToolTipCtrl, CTabCtrl and CTreeCtrl over the control classes: the wrappers,
// reflected tooltip notifications, text asked of a window's message map and
// owner-drawn tabs.
#include "afx/afx.h"
#include "afx/commonctrls.h"
#include "controls/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Dispatches without pre-translation, so nothing is relayed to a tooltip from here; MoveTo is the
// variant that includes that step.
void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// A tooltip that hears its own TTN_SHOW/TTN_POP back from the owner, as the component layer's does.
class ReflectingTip : public CToolTipCtrl {
public:
    // Notification codes in order of arrival, so a test can check the sequence as well as the
    // count.
    std::vector<UINT> heard;

protected:
    afx_msg void OnShow(NMHDR*, LRESULT* result) {
        heard.push_back(TTN_SHOW);
        *result = 0;
    }
    afx_msg void OnPop(NMHDR*, LRESULT* result) {
        heard.push_back(TTN_POP);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A tooltip sends its notifications to the owner window. The reflect entries let the control
// handle them itself when the owner passes them back.
BEGIN_MESSAGE_MAP(ReflectingTip, CToolTipCtrl)
    ON_NOTIFY_REFLECT(TTN_SHOW, &ReflectingTip::OnShow)
    ON_NOTIFY_REFLECT(TTN_POP, &ReflectingTip::OnPop)
END_MESSAGE_MAP()

// A window that answers tooltip text for every id and relays its mouse messages.
class Owner : public CWnd {
public:
    // Borrowed, not owned. A test that sets it must clear it before its tip goes out of scope,
    // because PreTranslateMessage uses it for each message it sees.
    ReflectingTip* tip = nullptr;
    std::vector<UINT_PTR> asked;

    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Relaying happens before the base class looks at the message, and only once the tip has a
        // window. The tip watches the mouse through these relayed messages.
        if (tip && tip->GetSafeHwnd()) tip->RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }

protected:
    afx_msg BOOL OnNeedText(UINT, NMHDR* nm, LRESULT* result) {
        auto* di = (NMTTDISPINFOW*)nm;
        asked.push_back(nm->idFrom);
        // szText is a fixed array of 80 characters inside the notification; a short text such as
        // "Tool 7" fits and needs no storage that outlives the call.
        wcscpy(di->szText, (L"Tool " + std::to_wstring(nm->idFrom)).c_str());
        *result = 0;
        // TRUE ends the routing of this notification; FALSE would let the search for a handler go
        // on.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &Owner::OnNeedText)
END_MESSAGE_MAP()

class OwnerTabs : public CTabCtrl {
public:
    std::vector<UINT> drawn;
    // Records the index and paints nothing, so a test can see which tabs were asked to draw.
    void DrawItem(tagDRAWITEMSTRUCT* dis) override { drawn.push_back(dis->itemID); }
};

class CommonCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        // With the manual clock, tooltip delays pass only when a test advances the time, so the
        // results do not depend on the speed of the machine.
        TavSetManualClock(TRUE, 5000000);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), _T("owner"),
                                   WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 420, 320, nullptr, nullptr));
        owner.SetActiveWindow();
        Pump();
    }
    void TearDown() override {
        // A test may already have destroyed the window, so the handle is checked first; the pump
        // then clears messages that would otherwise reach the next test.
        if (owner.GetSafeHwnd()) owner.DestroyWindow();
        Pump();
    }
    // Mouse input at a client point of the owner, dispatched through the thread's pre-translation.
    void MoveTo(CWnd& w, int x, int y) {
        CPoint p(x, y);
        // Injected mouse input takes screen coordinates, while the tests give points relative to
        // the window.
        w.ClientToScreen(&p);
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A message consumed by pre-translation must not be dispatched as well. The walk ends
            // at the owner, which is where the relay to the tip takes place.
            if (CWnd::WalkPreTranslateTree(owner.GetSafeHwnd(), &m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    Owner owner;
};

TEST_F(CommonCtrlsTest, ToolTipWrapperAddsToolsByWindowOrRectangle) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP));
    EXPECT_TRUE(tip.GetStyle() & WS_POPUP);
    EXPECT_EQ(::GetWindow(tip.GetSafeHwnd(), GW_OWNER), owner.GetSafeHwnd());
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), _T("c"), WS_CHILD | WS_VISIBLE, CRect(200, 10, 300, 60), &owner,
                             9));
    CRect area(10, 10, 110, 60);
    ASSERT_TRUE(tip.AddTool(&child, _T("Whole child")));
    // A rectangle tool is identified by its window together with its id, here 5; the child added
    // above is identified by its own handle.
    ASSERT_TRUE(tip.AddTool(&owner, _T("Area"), &area, 5));
    EXPECT_EQ(tip.GetToolCount(), 2);

    // Id 0 names the window itself, owned by its parent.
    TOOLINFO ti;
    tip.FillInToolInfo(ti, &child, 0);
    EXPECT_EQ(ti.hwnd, owner.GetSafeHwnd());
    EXPECT_EQ(ti.uId, (UINT_PTR)child.GetSafeHwnd());
    EXPECT_EQ(ti.uFlags, (UINT)TTF_IDISHWND);
    tip.FillInToolInfo(ti, &owner, 5);
    EXPECT_EQ(ti.hwnd, owner.GetSafeHwnd());
    EXPECT_EQ(ti.uId, 5u);

    CString text;
    tip.GetText(text, &child);
    EXPECT_EQ(text, CString(_T("Whole child")));
    tip.UpdateTipText(_T("Renamed"), &owner, 5);
    tip.GetText(text, &owner, 5);
    EXPECT_EQ(text, CString(_T("Renamed")));
    CToolInfo info;
    ASSERT_TRUE(tip.GetToolInfo(info, &owner, 5));
    EXPECT_STREQ(info.szText, _T("Renamed"));
    EXPECT_EQ(CRect(info.rect), area);

    CRect moved(20, 100, 60, 140);
    tip.SetToolRect(&owner, 5, &moved);
    TOOLINFO hit{};
    hit.cbSize = sizeof hit;
    // The point (30, 110) lies inside the moved rectangle, which spans 20 to 60 across and 100 to
    // 140 down. The point (30, 30) lies only in the old area, so its miss shows that the rectangle
    // was replaced.
    EXPECT_TRUE(tip.HitTest(&owner, CPoint(30, 110), &hit));
    EXPECT_EQ(hit.uId, 5u);
    EXPECT_FALSE(tip.HitTest(&owner, CPoint(30, 30), &hit));

    tip.SetDelayTime(400);
    // The form with one argument sets all delays from a single base; the time a tip stays up is
    // ten times that, so 400 gives 4000.
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 4000);
    tip.SetDelayTime(TTDT_INITIAL, 120);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 120);
    // The call returns the previous width, and -1 means that no limit was set.
    EXPECT_EQ(tip.SetMaxTipWidth(200), -1);
    EXPECT_EQ(tip.GetMaxTipWidth(), 200);
    CRect margin(1, 2, 3, 4), back;
    tip.SetMargin(&margin);
    tip.GetMargin(&back);
    EXPECT_EQ(back, margin);
    tip.SetTipBkColor(RGB(1, 2, 3));
    EXPECT_EQ(tip.GetTipBkColor(), RGB(1, 2, 3));

    tip.DelTool(&owner, 5);
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.DelTool(&child);
    EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST_F(CommonCtrlsTest, RelayedTipAsksTheOwnersMapAndHearsItsNotificationsReflected) {
    ReflectingTip tip;
    owner.tip = &tip;
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    tip.Activate(TRUE);
    CRect area(10, 10, 110, 60);
    // The callback value stores no text, so the tip has to ask the owner when it is about to show.
    ASSERT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACK, &area, 7));
    // The pointer first rests outside the area, which makes the next move an entry into the tool.
    // The tip shows only after the clock has passed the initial delay and the last move has pumped
    // the messages.
    MoveTo(owner, 300, 200);
    MoveTo(owner, 40, 30);
    TavAdvanceClock(tip.GetDelayTime(TTDT_INITIAL));
    MoveTo(owner, 40, 30);
    EXPECT_TRUE(tip.IsWindowVisible());
    // The text was requested once, for tool 7, through the message map of the owner.
    EXPECT_EQ(owner.asked, std::vector<UINT_PTR>{7});
    CString text;
    EXPECT_EQ(tip.heard, std::vector<UINT>{TTN_SHOW});
    tip.Pop();
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(tip.heard, (std::vector<UINT>{TTN_SHOW, TTN_POP}));
    // Cleared before the local tip is destroyed, because the fixture goes on handling messages for
    // the owner afterwards.
    owner.tip = nullptr;
    tip.DestroyWindow();
}

TEST_F(CommonCtrlsTest, TabWrapperItemsAndOwnerDrawing) {
    OwnerTabs tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(10, 10, 400, 200), &owner, 30));
    EXPECT_EQ(tabs.InsertItem(0, _T("First")), 0);
    EXPECT_EQ(tabs.InsertItem(1, _T("Second"), 2), 1);
    // The general form names the valid fields in its mask; the image argument 0 is not covered by
    // it, while 33 is stored as the item's data.
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, _T("Third"), 0, 33), 2);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    TCITEM it{};
    it.mask = TCIF_IMAGE | TCIF_PARAM;
    ASSERT_TRUE(tabs.GetItem(1, &it));
    EXPECT_EQ(it.iImage, 2);
    ASSERT_TRUE(tabs.GetItem(2, &it));
    EXPECT_EQ(it.lParam, 33);
    // SetCurSel returns the previous selection: the first tab inserted had become the current one.
    EXPECT_EQ(tabs.SetCurSel(2), 0);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_TRUE(tabs.SetItemState(1, TCIS_HIGHLIGHTED, TCIS_HIGHLIGHTED));
    EXPECT_EQ(tabs.GetItemState(1, TCIS_HIGHLIGHTED), (DWORD)TCIS_HIGHLIGHTED);
    tabs.SetItemSize(CSize(70, 24));
    CRect r;
    ASSERT_TRUE(tabs.GetItemRect(1, &r));
    EXPECT_EQ(r.Width(), 70);
    // The middle of the rectangle just read must hit the same tab, which ties GetItemRect and
    // HitTest together.
    TCHITTESTINFO hi{r.CenterPoint(), 0};
    EXPECT_EQ(tabs.HitTest(&hi), 1);
    CRect display(0, 0, 390, 190);
    // FALSE converts a window rectangle into the area left for content, so its top moves below the
    // row of tabs.
    tabs.AdjustRect(FALSE, &display);
    EXPECT_GT(display.top, r.bottom);
    EXPECT_EQ(tabs.GetRowCount(), 1);

    tabs.Invalidate();
    tabs.UpdateWindow();
    std::vector<UINT> sorted = tabs.drawn;
    // Sorted so that the test does not depend on the order in which the tabs are painted.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<UINT>{0, 1, 2}));
    EXPECT_TRUE(tabs.DeleteItem(0));
    // The third tab stays selected; its index falls from 2 to 1 because a tab before it was
    // removed.
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(CommonCtrlsTest, TreeWrapperBuildsWalksAndEditsItems) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(10, 10, 300, 250), &owner, 101));
    HTREEITEM root = tree.InsertItem(_T("Root"));
    HTREEITEM b = tree.InsertItem(_T("b child"), root);
    HTREEITEM a = tree.InsertItem(_T("a child"), 1, 2, root);
    // TVI_FIRST puts this item ahead of its siblings, while the two inserted before it were
    // appended in turn. The children therefore stand as First, b, a until they are sorted.
    HTREEITEM first = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, _T("First"), 0, 0, 0, 0, 99, root, TVI_FIRST);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), b);
    EXPECT_EQ(tree.GetPrevSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(a), root);
    EXPECT_EQ(tree.GetItemData(first), 99u);
    EXPECT_TRUE(tree.SetItemData(a, 7));
    EXPECT_EQ(tree.GetItemData(a), 7u);
    int img = -1, sel = -1;
    EXPECT_TRUE(tree.GetItemImage(a, img, sel));
    EXPECT_EQ(img, 1);
    EXPECT_EQ(sel, 2);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(a));

    // Texts longer than the first buffer come back whole.
    CString longText;
    // Sixty times five characters gives 300, enough to make GetItemText retry with a larger
    // buffer.
    for (int i = 0; i < 60; ++i) longText += _T("word ");
    EXPECT_TRUE(tree.SetItemText(b, longText));
    EXPECT_EQ(tree.GetItemText(b), longText);
    EXPECT_EQ(tree.GetItemText(first), CString(_T("First")));

    tree.SortChildren(root);
    // After the sort "a child" comes first. Item b now begins with "word", so its old label no
    // longer decides its place.
    EXPECT_EQ(tree.GetChildItem(root), a);

    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    // The next visible item is the first child only because root has been expanded above.
    EXPECT_EQ(tree.GetNextVisibleItem(root), a);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(a, &r, TRUE));
    UINT flags = 0;
    // The rectangle was requested with TRUE, which limits it to the label, so its centre hits the
    // label and not the button or the indent.
    EXPECT_EQ(tree.HitTest(r.CenterPoint(), &flags), a);
    EXPECT_EQ(flags, (UINT)TVHT_ONITEMLABEL);

    EXPECT_TRUE(tree.SetCheck(first, TRUE));
    EXPECT_TRUE(tree.GetCheck(first));
    EXPECT_TRUE(tree.SetCheck(first, FALSE));
    EXPECT_FALSE(tree.GetCheck(first));

    // The setter returns the previous colour; -1 means that the tree was using the system colour.
    EXPECT_EQ(tree.SetBkColor(RGB(1, 2, 3)), (COLORREF)-1);
    EXPECT_EQ(tree.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(tree.SetLineColor(RGB(9, 9, 9)), (COLORREF)CLR_DEFAULT);

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    // The tree does not take ownership of a normal image list; it remains with the local object,
    // which outlives the tree's window here.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL)->GetSafeHandle(), images.GetSafeHandle());

    EXPECT_TRUE(tree.DeleteItem(a));
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    tree.DestroyWindow();
}

}  // namespace
