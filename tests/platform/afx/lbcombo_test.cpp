// CListBox, CCheckListBox and CComboBox over the control classes.
#include "afx/afx.h"
#include "afx/editctrl.h"
#include "afx/lbcombo.h"
#include "controls/controls.h"
#include "tests/platform/user/input_fixture.h"

#include <vector>

namespace {

// A parent that remembers the WM_COMMAND codes of its children.
class Parent : public CWnd {
public:
    std::vector<std::pair<int, int>> commands;  // (id, code)
    std::vector<HWND> senders;

protected:
    // A child's notification is noted before the base class handles it, so the log keeps the order
    // in which the controls sent them. The low word is the control id, the high word the code.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        senders.push_back((HWND)lParam);
        return CWnd::OnCommand(wParam, lParam);
    }
};

class DrawList : public CListBox {
public:
    // Copies of the structures outlive the paint; the device context in them does not, so tests
    // look only at the other fields.
    std::vector<DRAWITEMSTRUCT> drawn;
    int measured = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        ++measured;
        mis->itemHeight = 19;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back(*dis); }
};

class DrawCombo : public CComboBox {
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<UINT> measured;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        measured.push_back(mis->itemID);
        // An item id of -1 asks for the height of the selection field, other ids for a row of the
        // list. Two different answers, 22 and 17, show that each reaches its own place.
        mis->itemHeight = mis->itemID == (UINT)-1 ? 22 : 17;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back(*dis); }
};

class LbComboTest : public itest::InputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        itest::InputTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), _T("p"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                    50, 400, 300, nullptr, nullptr));
        ::SetActiveWindow(parent.m_hWnd);
        Pump();
    }
    void TearDown() override {
        parent.DestroyWindow();
        itest::InputTest::TearDown();
    }
    // Picks one control's codes in the order they came. They pile up from the start of the test,
    // so a test that wants only later ones clears parent.commands first.
    std::vector<int> Codes(int id) const {
        std::vector<int> out;
        for (auto& c : parent.commands)
            if (c.first == id) out.push_back(c.second);
        return out;
    }
    // Screen point in item i of a list, dx pixels from its left edge.
    static POINT ItemAt(const CListBox& lb, int i, int dx) {
        CRect r;
        lb.GetItemRect(i, &r);
        return At(lb.m_hWnd, r.left + dx, (r.top + r.bottom) / 2);
    }
    static void Key(WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        Pump();
    }
    static std::vector<int> Checks(const CCheckListBox& lb) {
        std::vector<int> out;
        for (int i = 0; i < lb.GetCount(); ++i) out.push_back(lb.GetCheck(i));
        return out;
    }
    static std::vector<int> Selected(const CListBox& lb) {
        std::vector<int> out;
        for (int i = 0; i < lb.GetCount(); ++i)
            if (lb.GetSel(i) > 0) out.push_back(i);
        return out;
    }
    Parent parent;
};

TEST_F(LbComboTest, ListBoxOwnerDrawingComesBackToTheControl) {
    DrawList lb;
    const DWORD style = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 160, 150), &parent, 21));
    EXPECT_TRUE(lb.IsKindOf(RUNTIME_CLASS(CListBox)));
    // A fixed-height list asks for its row height once, while the window is being created, so the
    // question must already reach the object inside Create.
    EXPECT_EQ(lb.measured, 1);
    EXPECT_EQ(lb.GetItemHeight(0), 19);
    lb.AddString(_T("alpha"));
    lb.AddString(_T("beta"));
    lb.SetItemData(1, 42);
    lb.SetCurSel(1);
    lb.drawn.clear();
    lb.Invalidate();
    lb.UpdateWindow();
    ASSERT_EQ(lb.drawn.size(), 2u);
    EXPECT_EQ(lb.drawn[1].itemState & ODS_SELECTED, (UINT)ODS_SELECTED);
    EXPECT_EQ(lb.drawn[1].itemData, 42u);
    // Row 1 starts one row height down, at 19; the point at y = 25 below falls in 19 to 37 and so
    // hits it.
    EXPECT_EQ(lb.drawn[1].rcItem.top, 19);

    CString text;
    lb.GetText(0, text);
    EXPECT_EQ(text, _T("alpha"));
    // No item 7 exists; the old text must be cleared, not left at "alpha".
    lb.GetText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    BOOL outside = TRUE;
    EXPECT_EQ(lb.ItemFromPoint(CPoint(5, 25), outside), 1u);
    EXPECT_FALSE(outside);
    EXPECT_EQ(lb.FindStringExact(-1, _T("BETA")), 1);

    // A click on an item: LBN_SELCHANGE reaches the parent.
    Click(ItemAt(lb, 0, 30));
    Pump();
    EXPECT_EQ(lb.GetCurSel(), 0);
    EXPECT_EQ(Codes(21), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
}

TEST_F(LbComboTest, ComboBoxOwnerDrawingComesBackToTheControl) {
    DrawCombo cb;
    ASSERT_TRUE(cb.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          CRect(10, 10, 160, 200), &parent, 22));
    EXPECT_EQ(cb.measured.size(), 2u);
    EXPECT_EQ(cb.GetItemHeight(-1), 22);
    EXPECT_EQ(cb.GetItemHeight(0), 17);
    cb.AddString(_T("one"));
    cb.AddString(_T("two"));
    cb.SetCurSel(1);
    CString s;
    cb.GetLBText(1, s);
    EXPECT_EQ(s, _T("two"));
    cb.drawn.clear();
    cb.Invalidate();
    cb.UpdateWindow();
    // A closed drop-down list draws just the selection field, and its item id is the selected row.
    ASSERT_EQ(cb.drawn.size(), 1u);
    EXPECT_TRUE(cb.drawn[0].itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(cb.drawn[0].itemID, 1u);

    cb.ShowDropDown();
    EXPECT_TRUE(cb.GetDroppedState());
    // The dropped list is a window of its own, and GetComboBoxInfo gives its handle. cbSize has to
    // be set or the call fails.
    COMBOBOXINFO ci{};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(cb.GetComboBoxInfo(&ci));
    cb.drawn.clear();
    ::UpdateWindow(ci.hwndList);
    EXPECT_EQ(cb.drawn.size(), 2u);
    // Choosing an item with the mouse: the parent hears the end of the selection.
    CRect r;
    ::SendMessageW(ci.hwndList, LB_GETITEMRECT, 0, (LPARAM)&r);
    Click(At(ci.hwndList, 10, (r.top + r.bottom) / 2));
    Pump();
    EXPECT_FALSE(cb.GetDroppedState());
    EXPECT_EQ(cb.GetCurSel(), 0);
    // The end of the selection and the closing come before CBN_SELCHANGE, so a parent that reacts
    // to the change has already been told that the list closed.
    EXPECT_EQ(Codes(22), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(LbComboTest, ComboEditSubclassedByTheProgramStillServesTheCombo) {
    CComboBox cb;
    ASSERT_TRUE(
        cb.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(10, 10, 160, 200), &parent, 23));
    cb.AddString(_T("red"));
    cb.AddString(_T("green"));
    // The first child of class "Edit" is the edit part, as callers look for it.
    CEdit edit;
    HWND found = nullptr;
    for (HWND ch = ::GetWindow(cb.m_hWnd, GW_CHILD); ch && !found; ch = ::GetWindow(ch, GW_HWNDNEXT)) {
        TCHAR cls[16] = {};
        ::GetClassNameW(ch, cls, 16);
        if (CString(cls) == _T("Edit")) found = ch;
    }
    ASSERT_NE(found, nullptr);
    // The program's object now gets the edit's messages first and passes on what it does not
    // handle, so the combo box still sees typing and keys.
    ASSERT_TRUE(edit.SubclassWindow(found));
    edit.SetFocus();
    Pump();
    parent.commands.clear();
    TavTypeText(L"gr");
    Pump();
    // Each typed letter gives one pair: CBN_EDITUPDATE before the new text is shown,
    // CBN_EDITCHANGE after it.
    EXPECT_EQ(Codes(23), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    Key(VK_F4);
    EXPECT_TRUE(cb.GetDroppedState());
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(cb.GetDroppedState());
    CString text;
    cb.GetWindowText(text);
    // Down lands on the first row although "gr" begins "green", and Enter puts that row's text
    // over what was typed.
    EXPECT_EQ(text, _T("red"));
    // WM_CANCELMODE closes a dropped list without a choice.
    cb.ShowDropDown();
    parent.commands.clear();
    cb.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(cb.GetDroppedState());
    EXPECT_EQ(Codes(23), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(::GetCapture(), nullptr);
    cb.DestroyWindow();
    // Destroying the combo box destroys its edit child too, and the attached object must let go of
    // the dead handle.
    EXPECT_EQ(edit.m_hWnd, nullptr);
}

TEST_F(LbComboTest, CheckListTogglesByClickSpaceAndDoubleClick) {
    CCheckListBox lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                          CRect(10, 10, 200, 200), &parent, 30));
    // The style was not passed in; the check list adds owner drawing itself because it paints the
    // boxes.
    EXPECT_TRUE(lb.GetStyle() & LBS_OWNERDRAWFIXED);
    EXPECT_GE(lb.GetItemHeight(0), 15);  // room for the box
    for (auto* s : {_T("a"), _T("b"), _T("c"), _T("d"), _T("e")}) lb.AddString(s);
    lb.SetCheck(1, 2);
    lb.Enable(3, FALSE);
    EXPECT_TRUE(parent.commands.empty());  // SetCheck does not notify
    struct Step {
        const char* name;
        int item;
        int dx;  // 5: on the box, 60: on the text
        std::vector<int> checks;
        int cursel;
        size_t notes;  // CLBN_CHKCHANGE so far
    };
    // The steps run on one list and build on each other, so checks and notes carry over from row
    // to row. After step two both notes are in, and the later clicks, on text or on a disabled
    // item, add none; item 2 stays selected through the last two.
    const Step steps[] = {
        {"box of an unchecked item checks and selects it", 0, 5, {1, 2, 0, 0, 0}, 0, 1},
        {"box of an indeterminate item unchecks it", 1, 5, {1, 0, 0, 0, 0}, 1, 2},
        {"text selects without toggling", 2, 60, {1, 0, 0, 0, 0}, 2, 2},
        {"a disabled item takes no click", 3, 5, {1, 0, 0, 0, 0}, 2, 2},
        {"nor on its text", 3, 60, {1, 0, 0, 0, 0}, 2, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        TavAdvanceClock(1000);  // no double clicks
        Click(ItemAt(lb, s.item, s.dx));
        Pump();
        EXPECT_EQ(Checks(lb), s.checks);
        EXPECT_EQ(lb.GetCurSel(), s.cursel);
        auto codes = Codes(30);
        EXPECT_EQ((size_t)std::count(codes.begin(), codes.end(), CLBN_CHKCHANGE), s.notes);
    }
    for (HWND from : parent.senders) EXPECT_EQ(from, lb.m_hWnd);

    // Space toggles the selected item; on a disabled caret item it does nothing.
    Key(VK_SPACE);
    EXPECT_EQ(lb.GetCheck(2), 1);
    Key(VK_DOWN);
    Key(VK_SPACE);
    EXPECT_EQ(lb.GetCheck(3), 0);
    // A double click on a box is two toggles.
    parent.commands.clear();
    TavAdvanceClock(1000);
    POINT box = ItemAt(lb, 4, 5);
    // No clock step between the clicks makes the second a double click. The box goes 0, 1, 0 and
    // gives two CLBN_CHKCHANGE.
    Click(box);
    Click(box);
    Pump();
    EXPECT_EQ(lb.GetCheck(4), 0);
    EXPECT_EQ(Codes(30), (std::vector<int>{LBN_SELCHANGE, CLBN_CHKCHANGE, CLBN_CHKCHANGE}));  // no LBN_DBLCLK
}

TEST_F(LbComboTest, CheckListBoxOnASelectedItemChecksTheSelection) {
    CCheckListBox lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL |
                              LBS_NOINTEGRALHEIGHT,
                          CRect(10, 10, 200, 200), &parent, 31));
    for (auto* s : {_T("a"), _T("b"), _T("c"), _T("d"), _T("e")}) lb.AddString(s);
    lb.Enable(2, FALSE);
    // Clicks on the text only select. The first sets the anchor at 0, and with Shift held the
    // second extends the range to 3.
    Click(ItemAt(lb, 0, 60));
    TavKeyInput(VK_SHIFT, TRUE);
    Click(ItemAt(lb, 3, 60));
    TavKeyInput(VK_SHIFT, FALSE);
    Pump();
    EXPECT_EQ(Selected(lb), (std::vector<int>{0, 1, 2, 3}));
    TavAdvanceClock(1000);
    Click(ItemAt(lb, 1, 5));
    Pump();
    // Item 1 was already selected, so its new state goes to the whole selection 0 to 3, which also
    // stays selected.
    EXPECT_EQ(Checks(lb), (std::vector<int>{1, 1, 0, 1, 0}));  // the disabled one keeps its state
    EXPECT_EQ(Selected(lb), (std::vector<int>{0, 1, 2, 3}));
    // The box of an unselected item toggles it alone and selects it.
    TavAdvanceClock(1000);
    Click(ItemAt(lb, 4, 5));
    Pump();
    EXPECT_EQ(Checks(lb), (std::vector<int>{1, 1, 0, 1, 1}));
    EXPECT_EQ(Selected(lb), (std::vector<int>{4}));
}

TEST_F(LbComboTest, CheckStatesFollowTheirItems) {
    CCheckListBox lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT,
                          CRect(10, 10, 200, 200), &parent, 32));
    lb.AddString(_T("m"));
    lb.AddString(_T("c"));
    // The list sorts, so "c" sits at 0 and "m" at 1 whatever the order of adding; the text finds
    // the right row.
    lb.SetCheck(lb.FindStringExact(-1, _T("m")), 1);
    lb.Enable(0, FALSE);  // "c"
    lb.AddString(_T("a"));  // sorts first
    // InsertString ignores LBS_SORT and puts "x" at 2. The check of "m" has moved from 1 to 2 to
    // 3, and the disabled "c" from 0 to 1.
    lb.InsertString(2, _T("x"));
    // a, c, x, m
    EXPECT_EQ(Checks(lb), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_FALSE(lb.IsEnabled(1));
    EXPECT_TRUE(lb.IsEnabled(2));
    // Deleting "c" takes its disabled state along; "x" must not inherit it by moving to row 1.
    lb.DeleteString(1);
    EXPECT_EQ(Checks(lb), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(lb.IsEnabled(0) && lb.IsEnabled(1) && lb.IsEnabled(2));
    lb.SetItemData(2, 99);  // the item data stays the caller's
    EXPECT_EQ(lb.GetItemData(2), 99u);
    EXPECT_EQ(lb.GetCheck(17), 0);
    EXPECT_FALSE(lb.IsEnabled(-1));
    lb.SetCheckStyle(BS_AUTO3STATE);
    EXPECT_EQ(lb.GetCheckStyle(), (UINT)BS_AUTO3STATE);
    lb.ResetContent();
    lb.AddString(_T("z"));
    EXPECT_EQ(lb.GetCheck(0), 0);
    // Three states now: a click steps 0, 1, 2, 0.
    std::vector<int> seen;
    for (int k = 0; k < 3; ++k) {
        TavAdvanceClock(1000);
        Click(ItemAt(lb, 0, 5));
        Pump();
        seen.push_back(lb.GetCheck(0));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

TEST_F(LbComboTest, CheckListDrawsItsBoxes) {
    CCheckListBox lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(10, 10, 200, 200),
                          &parent, 33));
    lb.AddString(_T("on"));
    lb.AddString(_T("off"));
    lb.SetCheck(0, 1);
    lb.UpdateWindow();
    BOOL inCheck = FALSE;
    CRect r0, r1;
    lb.GetItemRect(0, &r0);
    lb.GetItemRect(1, &r1);
    EXPECT_EQ(lb.CheckFromPoint(CPoint(5, r1.top + 3), inCheck), 1);
    EXPECT_TRUE(inCheck);
    // The same row is found at x = 80; only inCheck tells the box from the text.
    EXPECT_EQ(lb.CheckFromPoint(CPoint(80, r1.top + 3), inCheck), 1);
    EXPECT_FALSE(inCheck);
    // Pixels inside the two boxes differ only by the check mark.
    int differ = 0;
    // Samples 9 columns by 9 rows around the middle of each box. The two boxes lie at the same
    // offset in their rows, so the 81 pairs compare like with like.
    for (int dx = 3; dx < 12; ++dx)
        for (int dy = -4; dy <= 4; ++dy) {
            POINT a = At(lb.m_hWnd, dx, (r0.top + r0.bottom) / 2 + dy);
            POINT b = At(lb.m_hWnd, dx, (r1.top + r1.bottom) / 2 + dy);
            if (TavGetScreenPixel(a.x, a.y) != TavGetScreenPixel(b.x, b.y)) ++differ;
        }
    EXPECT_GT(differ, 5);
    // The text starts after the box.
    POINT textEdge = At(lb.m_hWnd, 2, (r1.top + r1.bottom) / 2);
    EXPECT_NE(TavGetScreenPixel(textEdge.x, textEdge.y), GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace

namespace {

// Items without strings: the list asks its object to order, delete and find them.
class DataList : public CListBox {
public:
    std::vector<DWORD_PTR> deleted;
    std::vector<UINT> keys;
    int CompareItem(LPCOMPAREITEMSTRUCT cis) override {
        // Two comparisons instead of a subtraction, since the difference of two DWORD_PTR values
        // is unsigned and may not fit an int.
        return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT dis) override { deleted.push_back(dis->itemData); }
    void DrawItem(LPDRAWITEMSTRUCT) override {}
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 16; }
    int VKeyToItem(UINT nKey, UINT nIndex) override {
        keys.push_back(nKey);
        // -1 asks the list for its default action, while 0 or more names the row to go to.
        return nKey == VK_END ? 0 : -1;  // End goes to the first item
    }
};

}  // namespace

TEST_F(LbComboTest, ParentPassesCompareDeleteAndKeysToTheListObject) {
    DataList lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY,
                          CRect(10, 10, 150, 150), &parent, 21));
    // Without LBS_HASSTRINGS the pointer argument is stored as the item's data, and LBS_SORT makes
    // the list call CompareItem. 30, 10, 20 end up as 10, 20, 30.
    for (DWORD_PTR v : {30, 10, 20}) lb.AddString((LPCTSTR)v);
    ASSERT_EQ(lb.GetCount(), 3);
    EXPECT_EQ(lb.GetItemData(0), 10u);
    EXPECT_EQ(lb.GetItemData(1), 20u);
    EXPECT_EQ(lb.GetItemData(2), 30u);
    lb.DeleteString(1);
    // Checked while the list lives; destroying it would report the rows still in it as well.
    EXPECT_EQ(lb.deleted, std::vector<DWORD_PTR>{20});
    // WM_VKEYTOITEM reaches the list's object; its answer picks the item.
    lb.SetFocus();
    // Row 1 is now the last one, where End would stay by default. Landing on 0 proves that the
    // object's answer was used.
    lb.SetCurSel(1);
    Key(VK_END);
    ASSERT_FALSE(lb.keys.empty());
    EXPECT_EQ(lb.keys.back(), (UINT)VK_END);
    EXPECT_EQ(lb.GetCurSel(), 0);
}
