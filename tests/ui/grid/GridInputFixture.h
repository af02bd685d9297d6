// What the grid's input tests share: a grid window in a recording parent,
// laid out on a fixed geometry, clicks and keys through the platform's
// input entry point at the grid's client points, with modifiers held, and
// the notifications the owner received.
#pragma once

#include "GridTestSupport.h"

#include "../controls/ControlsTestSupport.h"

#include "ui/grid/RuzaGridNotification.h"

#include <string>

namespace gridinput {

using ctltest::Notice;
using ctltest::Pump;

// The grid under test, with the row header switched by bWithRowHeader at
// each layout.
class CInputGrid : public CRuzaGridCtrl {
public:
    BOOL bWithRowHeader = FALSE;

    void AdjustLayout() override {
        SetRowHeader(bWithRowHeader);
        CRuzaGridCtrl::AdjustLayout();
    }
};

// A recording parent, a grid of 4 columns and 6 rows of texts "r<row>c<col>"
// in it, the test clock and the cursor away from it.
class GridInputTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        for (int c = 0; c < 4; ++c) grid.InsertColumn(c, _T("col"), 80);
        for (int r = 0; r < 6; ++r) grid.AddRow(MakeRow(r), FALSE);
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &parent, 500));
        grid.AdjustLayout();
        grid.SetFocus();
        Pump();
        parent.notices.clear();
    }
    void TearDown() override {
        parent.onNotice = nullptr;
        if (grid.GetSafeHwnd() != NULL) grid.DestroyWindow();
        ControlsTest::TearDown();
    }

    static CRuzaGridRow* MakeRow(int r) {
        CRuzaGridRow* row = new CRuzaGridRow;
        for (int c = 0; c < 4; ++c) {
            CString text;
            text.Format(_T("r%dc%d"), r, c);
            gridtest::Text value(text);
            row->AddItem(new CRuzaGridItem(value.v));
        }
        return row;
    }

    CRuzaGridItem* Item(int r, int c) { return grid.GetRow(r)->GetItem(c); }
    // The centre of an item, of a header column.
    CPoint At(int r, int c) { return Item(r, c)->GetItemRect().CenterPoint(); }
    CPoint HeaderAt(int c) {
        CRect rect;
        grid.GetColumnsInfo().GetColumnRect(c, rect);
        return rect.CenterPoint();
    }

    void Click(CPoint pt) { ctltest::Click(grid, pt); }
    void Press(CPoint pt) { ctltest::MouseDown(grid, pt); }
    void Release(CPoint pt) { ctltest::MouseUp(grid, pt); }
    void Move(CPoint pt) { ctltest::MouseMove(grid, pt); }
    void DoubleClick(CPoint pt) {
        const CPoint p = ctltest::ToScreen(grid, pt);
        TavAdvanceClock(1000);
        for (int i = 0; i < 2; ++i) {
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
            Pump();
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
            Pump();
        }
    }
    void Key(WORD vk) { ctltest::Key(vk); }
    // A key or a click with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
    void WithModifiers(std::initializer_list<WORD> modifiers, const std::function<void()>& action) {
        for (WORD m : modifiers) TavKeyInput(m, TRUE);
        Pump();
        action();
        for (WORD m : modifiers) TavKeyInput(m, FALSE);
        Pump();
    }
    void KeyWith(std::initializer_list<WORD> modifiers, WORD vk) {
        WithModifiers(modifiers, [&] { Key(vk); });
    }
    void ClickWith(std::initializer_list<WORD> modifiers, CPoint pt) {
        WithModifiers(modifiers, [&] { Click(pt); });
    }
    void Type(LPCWSTR text) {
        TavTypeText(text);
        Pump();
    }

    std::vector<Notice> Of(UINT message) const { return parent.Of(message); }
    // The notification records the owner got, read when each arrived.
    std::vector<RUZA_GRID_NOTIFICATION> EditRecords(UINT message) {
        std::vector<RUZA_GRID_NOTIFICATION> records;
        for (const Notice& n : Of(message)) records.push_back(*(RUZA_GRID_NOTIFICATION*)n.lParam);
        return records;
    }
    CString EditText() {
        CWnd* edit = grid.GetCurSel() != NULL ? grid.GetCurSel()->GetInPlaceEditWnd() : NULL;
        CString text;
        if (edit != NULL) edit->GetWindowText(text);
        return text;
    }
    CString Label(int r, int c) { return Item(r, c)->GetLabel(); }

    CInputGrid grid;
};

}  // namespace gridinput
