// CListCtrl and CHeaderCtrl over the control classes: the wrappers, the
// selection walk, reflected notifications and a subclassed header.
#include "afx/afx.h"
#include "afx/listctrl.h"
#include "controls/controls.h"
#include "tests/platform/afx/parent_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sorts by column click through a reflected notification, as a derived list does.
class SortingList : public CListCtrl {
public:
    // No column has index -1, so the first click on any heading counts as a new column and sorts
    // ascending.
    int sortColumn = -1;
    bool ascending = true;
    // Goes up for every custom draw notification, the whole-control stage as well as the item
    // stages, so only "more than zero" is a meaningful check.
    int customDrawn = 0;

protected:
    // SortItems hands over the lParam values of two items, not their row numbers, and passes its
    // own second argument through as the third. Ascending, 3 against 1 gives 2 and places 3 later;
    // descending gives -2 and places it first.
    static int CALLBACK Compare(LPARAM a, LPARAM b, LPARAM self) {
        auto* list = (SortingList*)self;
        int r = (int)(a - b);
        return list->ascending ? r : -r;
    }
    afx_msg void OnColumnClick(NMHDR* nm, LRESULT* result) {
        auto* lv = (NMLISTVIEW*)nm;
        // This must read the old sortColumn before the next line replaces it. Clicking column 0
        // repeatedly gives true (old column -1), then false (same column, was ascending), then
        // true again.
        ascending = !(sortColumn == lv->iSubItem && ascending);
        sortColumn = lv->iSubItem;
        // Compare reads ascending through this pointer while the sort runs, so both fields have to
        // be settled before the call.
        SortItems(Compare, (DWORD_PTR)this);
        *result = 0;
    }
    afx_msg void OnCustomDraw(NMHDR* nm, LRESULT* result) {
        auto* cd = (NMLVCUSTOMDRAW*)nm;
        ++customDrawn;
        *result = cd->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        // The item stage arrives because the answer to CDDS_PREPAINT asked for it. Matching on
        // lParam rather than on the row makes the green background follow the item wherever a sort
        // puts it.
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.lItemlParam == 2) cd->clrTextBk = RGB(0, 128, 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SortingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &SortingList::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &SortingList::OnCustomDraw)
END_MESSAGE_MAP()

class OwnerHeader : public CHeaderCtrl {
public:
    std::vector<UINT> drawn;
    // Leaves two traces: the index of the item asked for and a black rectangle, so the test can
    // check both the call and the pixels that reach the screen.
    void DrawItem(tagDRAWITEMSTRUCT* dis) override {
        drawn.push_back(dis->itemID);
        ::FillRect(dis->hDC, &dis->rcItem, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
};

// Empties the queue without waiting: PeekMessageW returns zero once nothing is left, which ends
// the loop.
void PumpList() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// A click on the heading of a column, through the input entry point.
void ClickHeading(CListCtrl& list, int col) {
    CRect rc;
    list.GetHeaderCtrl()->GetItemRect(col, &rc);
    CPoint p = rc.CenterPoint();
    // The item rectangle is in the header's client coordinates, while the mouse input takes screen
    // coordinates.
    list.GetHeaderCtrl()->ClientToScreen(&p);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    // Dispatches what the input queued, so that the sort has already happened when the callers
    // look at the rows.
    PumpList();
}

class ListCtrlTest : public atest::ParentWndTest {
protected:
    ListCtrlTest() : ParentWndTest(420, 320) {}
};

TEST_F(ListCtrlTest, WrappersReachTheControl) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 385, 265), &parent, 100));
    // Width and sub-item -1 are left out: the column starts without a width.
    EXPECT_EQ(list.InsertColumn(0, _T("Name")), 0);
    // The sub-item number 1000 differs from the column index 1, so reading it back below shows
    // that the two are kept apart.
    EXPECT_EQ(list.InsertColumn(1, _T("Size"), LVCFMT_RIGHT, 90, 1000), 1);
    EXPECT_EQ(list.GetColumnWidth(0), 0);
    EXPECT_TRUE(list.SetColumnWidth(0, 120));
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    LVCOLUMN col{};
    col.mask = LVCF_SUBITEM | LVCF_FMT;
    ASSERT_TRUE(list.GetColumn(1, &col));
    EXPECT_EQ(col.iSubItem, 1000);
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);

    EXPECT_EQ(list.InsertItem(0, _T("b")), 0);
    // Inserting at 0 again pushes "b" down to row 1. With "c" added next, the rows are a, b, c;
    // the 3 is the image index read back further on.
    EXPECT_EQ(list.InsertItem(0, _T("a"), 3), 0);
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 2, _T("c"), LVIS_SELECTED, LVIS_SELECTED, 0, 9), 2);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemData(2), 9u);
    EXPECT_TRUE(list.SetItemData(0, 77));
    EXPECT_EQ(list.GetItemData(0), 77u);
    // A text longer than any first buffer comes back whole.
    CString longText;
    for (int i = 0; i < 700; ++i) longText += (TCHAR)(_T('a') + i % 26);
    EXPECT_TRUE(list.SetItemText(1, 1, longText));
    EXPECT_EQ(list.GetItemText(1, 1), longText);
    TCHAR buf[3];
    // The result is the length of the text without its terminator, 1 for "a", not the size of the
    // buffer.
    EXPECT_EQ(list.GetItemText(0, 0, buf, 3), 1);
    EXPECT_EQ(CString(buf), CString(_T("a")));
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 3);

    // The selection walk visits the selected items in order.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> seen;
    // GetNextSelectedItem returns the item at pos and moves pos on, leaving it null after the last
    // one. Item 2 has been selected since its insertion, so the walk gives 0, then 2.
    POSITION pos = list.GetFirstSelectedItemPosition();
    while (pos) seen.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    // Index -1 addresses all items at once, which clears the whole selection.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);

    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
    // Column 0 was set to 120 wide, so column 1 starts at 120 and keeps the 90 it was inserted
    // with.
    EXPECT_EQ(cell.left, 120);
    EXPECT_EQ(cell.Width(), 90);
    UINT flags = 0;
    // The x of 30 falls in column 0, which spans 0 to 120, and the y comes from a cell of row 1,
    // so the hit is the label of item 1.
    EXPECT_EQ(list.HitTest(CPoint(30, cell.CenterPoint().y), &flags), 1);
    EXPECT_EQ(flags, (UINT)LVHT_ONITEMLABEL);
    LVFINDINFO fi{};
    fi.flags = LVFI_STRING;
    // The upper-case "C" must find the item "c": the string search ignores case.
    fi.psz = _T("C");
    EXPECT_EQ(list.FindItem(&fi), 2);
    // The return value is the previous extended style, still 0 here.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), (DWORD)(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    EXPECT_TRUE(list.SetTextBkColor(RGB(1, 2, 3)));
    EXPECT_EQ(list.GetTextBkColor(), RGB(1, 2, 3));

    // The label editor is reached as an edit control.
    CEdit* edit = list.EditLabel(2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetSafeHwnd(), ListView_GetEditControl(list.m_hWnd));
    EXPECT_EQ(list.GetEditControl(), edit);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString(_T("c")));
    list.CancelEditLabel();
    EXPECT_EQ(list.GetEditControl(), nullptr);
    list.DestroyWindow();
}

TEST_F(ListCtrlTest, ReflectedColumnClickSortsInsideTheList) {
    SortingList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 385, 265), &parent, 100));
    list.InsertColumn(0, _T("Name"), LVCFMT_LEFT, 150);
    // Each number serves as both the lParam and the digit in the text, so the order of the texts
    // shows how Compare ordered the values.
    const LPARAM data[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        CString t;
        t.Format(_T("n%d"), (int)data[i]);
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, t, 0, 0, 0, data[i]);
    }
    ClickHeading(list, 0);
    EXPECT_EQ(list.sortColumn, 0);
    EXPECT_EQ(list.GetItemText(0, 0), CString(_T("n1")));
    EXPECT_EQ(list.GetItemText(2, 0), CString(_T("n3")));
    // The second click on the same column flips the direction: n1, n2, n3 becomes n3, n2, n1.
    ClickHeading(list, 0);
    EXPECT_FALSE(list.ascending);
    EXPECT_EQ(list.GetItemText(0, 0), CString(_T("n3")));

    // Custom drawing comes back to the list too and its colours are used.
    list.SetBkColor(RGB(255, 255, 255));
    list.SetTextBkColor(RGB(255, 255, 255));
    // With its default flags RedrawWindow paints before it returns, so the counter and the pixel
    // can be read straight away.
    list.RedrawWindow();
    EXPECT_GT(list.customDrawn, 0);
    CRect row;
    list.GetItemRect(1, &row, LVIR_BOUNDS);  // "n2" (lParam 2) is in the middle after the second sort
    // A point 140 into the 150 wide column and 2 below the top of the row is well to the right of
    // the short text, so it shows the background.
    CPoint p(row.left + 140, row.top + 2);
    list.ClientToScreen(&p);
    EXPECT_EQ(TavGetScreenPixel(p.x, p.y), RGB(0, 128, 0));
    list.DestroyWindow();
}

TEST_F(ListCtrlTest, SubclassedHeaderDrawsOwnerDrawnItems) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 385, 265), &parent, 100));
    list.InsertColumn(0, _T("A"), LVCFMT_LEFT, 100);
    list.InsertColumn(1, _T("B"), LVCFMT_LEFT, 100);
    OwnerHeader header;
    // The header inside a list view has the control ID 0.
    ASSERT_TRUE(header.SubclassWindow(::GetDlgItem(list.m_hWnd, 0)));
    EXPECT_EQ(list.GetHeaderCtrl(), &header);
    HDITEM hdi{};
    hdi.mask = HDI_FORMAT;
    // Only item 1 gets the owner-draw format, so the recorded list must be exactly {1}, without
    // item 0.
    hdi.fmt = HDF_OWNERDRAW;
    ASSERT_TRUE(header.SetItem(1, &hdi));
    header.RedrawWindow();
    EXPECT_EQ(header.drawn, std::vector<UINT>{1});
    CRect rc;
    ASSERT_TRUE(header.GetItemRect(1, &rc));
    CPoint p = rc.CenterPoint();
    header.ClientToScreen(&p);
    EXPECT_EQ(TavGetScreenPixel(p.x, p.y), RGB(0, 0, 0));
    // The order array needs one entry per header item, two here. Nothing was dragged, so position
    // 1 still holds item 1.
    int order[2] = {};
    ASSERT_TRUE(header.GetOrderArray(order));
    EXPECT_EQ(order[1], 1);
    // Detaches the local object while the header window still exists; destroying the list takes
    // that window down with it.
    header.UnsubclassWindow();
    list.DestroyWindow();
}

}  // namespace
