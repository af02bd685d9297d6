// Rows and items as accessible table rows and cells: names, values, roles,
// states, locations, hit tests and the children of a row with and without
// the row header; and the row's hit test of the expand box.
#include "GridInputFixture.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridinput;

namespace {

// Packs a child id as the accessible methods take it: 0 means the object itself, 1 and up its
// children. A VT_I4 variant owns nothing, so no caller has to clear it.
VARIANT Child(long n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// Takes over the string and frees it, so the caller's pointer is dead afterwards and has to be
// filled again before its next use. NULL gives an empty string.
CString TextOf(BSTR text) {
    CString s(text != NULL ? text : L"");
    SysFreeString(text);
    return s;
}

}  // namespace

// The two helpers expect S_OK from the query, so a child that is meant to be refused is asked for
// directly in the tests, with its return code compared there.
class GridAccessTest : public GridInputTest {
protected:
    CString Name(CRuzaBaseAccessibleObject* obj, long child) {
        BSTR text = NULL;
        EXPECT_EQ(obj->get_accName(Child(child), &text), S_OK);
        return TextOf(text);
    }
    // The getter comes in as a member pointer, so one helper reads both roles and states. It
    // returns lVal without looking at vt, which suits getters that answer with a VT_I4.
    LONG Number(HRESULT (CRuzaBaseAccessibleObject::*query)(VARIANT, VARIANT*), CRuzaBaseAccessibleObject* obj,
                long child) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ((obj->*query)(Child(child), &v), S_OK);
        return v.lVal;
    }
};

TEST_F(GridAccessTest, AnItemIsACellWithAValuePart) {
    CRuzaGridItem* item = Item(0, 0);
    // Indexes count from 0 and spoken names from 1. The cell (child 0) and its value part (child
    // 1) share one name.
    EXPECT_EQ(Name(item, 0), CString(_T("Row 1, Column 1")));
    EXPECT_EQ(Name(item, 1), CString(_T("Row 1, Column 1")));
    BSTR value = NULL;
    ASSERT_EQ(item->get_accValue(Child(0), &value), S_OK);
    EXPECT_EQ(TextOf(value), CString(_T("r0c0")));
    // The value part is the item's one child, so id 2 is past the end and gives S_FALSE.
    BSTR none = NULL;
    EXPECT_EQ(item->get_accName(Child(2), &none), S_FALSE);

    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accRole, item, 0), ROLE_SYSTEM_CELL);
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accRole, item, 1), ROLE_SYSTEM_TEXT);
    // The list flag is added to the flags already set and turns the value part from a text into a
    // combo box.
    item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasList);
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accRole, item, 1), ROLE_SYSTEM_COMBOBOX);

    grid.SetCurSel(CRuzaGridItemID(0, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    // The whole state is compared, not single bits, so a stray extra state would fail too. The
    // value part below takes the focus states but not the selection ones.
    const LONG state = Number(&CRuzaBaseAccessibleObject::get_accState, item, 0);
    EXPECT_EQ(state, (LONG)(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED |
                            STATE_SYSTEM_FOCUSED));
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accState, item, 1),
              (LONG)(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));
    // Disabling replaces the other states: unavailable stands alone, although the cell was made
    // current above.
    item->Enable(FALSE);
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accState, item, 1), (LONG)STATE_SYSTEM_UNAVAILABLE);
    // A child id has to be an integer variant; one of type VT_BSTR is turned down before any state
    // is worked out.
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = VT_BSTR;
    VARIANT out;
    EXPECT_EQ(item->get_accState(bad, &out), E_INVALIDARG);

    long x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(item->accLocation(&x, &y, &cx, &cy, Child(0)), S_OK);
    // GetItemRect is in client coordinates while accLocation answers in screen ones, as left, top,
    // width and height; hence the conversion and the sums x + cx and y + cy.
    CRect screen = item->GetItemRect();
    grid.ClientToScreen(screen);
    EXPECT_EQ(CRect(x, y, x + cx, y + cy), screen);

    // A hit inside the cell names the value part, child 1, and not the cell itself. A point 20
    // pixels past the right edge is a miss, and a null result pointer is an invalid argument.
    VARIANT hit;
    EXPECT_EQ(item->accHitTest(screen.left + 2, screen.top + 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 1);
    EXPECT_EQ(item->accHitTest(screen.right + 20, screen.top + 2, &hit), S_FALSE);
    EXPECT_EQ(item->accHitTest(0, 0, NULL), E_INVALIDARG);
}

// Without a grid window the default action answers for the row itself
// only; its row-header and item children are refused with S_FALSE.
TEST(GridRowAccessWithoutWindow, TheDefaultActionAnswersOnlyForTheRowItself) {
    // A row header takes child id 1 and moves the first item to 2, so both ids are tried with it.
    // The group flag is what gives the row itself an action.
    struct Case {
        const char* name;
        BOOL rowHeader;
        BOOL group;
        long child;
        HRESULT hr;
    } cases[] = {
        {"row", FALSE, FALSE, 0, DISP_E_MEMBERNOTFOUND}, {"group row", FALSE, TRUE, 0, S_OK},
        {"item", FALSE, FALSE, 1, S_FALSE},              {"row header", TRUE, FALSE, 1, S_FALSE},
        {"item after the row header", TRUE, FALSE, 2, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaGridCtrl windowless;
        windowless.SetRowHeader(c.rowHeader);
        windowless.InsertColumn(0, _T("c0"), 60);
        windowless.InsertColumn(1, _T("c1"), 60);
        CRuzaGridRow* row = windowless.CreateRow(2);
        row->SetGroup(c.group);
        windowless.AddRow(row, FALSE);
        // The row must know its grid here; otherwise a refusal could come from the missing owner
        // instead of the missing window.
        ASSERT_EQ(row->GetOwnerList(), &windowless);
        BSTR action = NULL;
        EXPECT_EQ(row->get_accDefaultAction(Child(c.child), &action), c.hr);
        // On a refusal the string must still be NULL, which also means there is nothing to free.
        if (c.hr == S_OK) EXPECT_EQ(TextOf(action), CString(_T("Double-click")));
        else EXPECT_EQ(action, nullptr);
    }
}

TEST_F(GridAccessTest, ARowsChildrenAreItsRowHeaderCellAndItems) {
    CRuzaGridRow* row = grid.GetRow(4);
    long count = 0;
    ASSERT_EQ(row->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Name(row, 0), CString(_T("Row 5")));
    EXPECT_EQ(Name(row, 1), CString(_T("Row 5, Column 1"))) << "without the row header, child 1 is the first item";
    // The row's value is the texts of its items joined with a comma and a space.
    BSTR value = NULL;
    ASSERT_EQ(row->get_accValue(Child(0), &value), S_OK);
    EXPECT_EQ(TextOf(value), CString(_T("r4c0, r4c1, r4c2, r4c3")));
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accRole, row, 0), ROLE_SYSTEM_ROW);
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accRole, row, 2), ROLE_SYSTEM_CELL);
    BSTR none = NULL;
    EXPECT_EQ(row->get_accName(Child(9), &none), S_FALSE);
    // This row is no group, so it has no action of its own; with a window its item child does
    // answer, unlike in the windowless test.
    BSTR action = NULL;
    EXPECT_EQ(row->get_accDefaultAction(Child(0), &action), DISP_E_MEMBERNOTFOUND);
    ASSERT_EQ(row->get_accDefaultAction(Child(1), &action), S_OK);
    EXPECT_EQ(TextOf(action), CString(_T("Select")));

    grid.bWithRowHeader = TRUE;
    grid.SetLineNumbers(TRUE);
    grid.AdjustLayout();
    // The header cell now comes first: 4 items + 1 = 5 children, items start at id 2, and id 3 is
    // the second item.
    ASSERT_EQ(row->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Name(row, 1), CString(_T("Select Row 5")));
    EXPECT_EQ(Name(row, 2), CString(_T("Row 5, Column 1")));
    ASSERT_EQ(row->get_accValue(Child(1), &value), S_OK);
    EXPECT_EQ(TextOf(value), CString(_T("5")));
    EXPECT_EQ(Number(&CRuzaBaseAccessibleObject::get_accRole, row, 1), ROLE_SYSTEM_ROWHEADER);
    // The header cell has no object of its own and is reached through the row by its id. An item
    // does have one, returned with a reference that must be released.
    IDispatch* disp = NULL;
    EXPECT_EQ(row->get_accChild(Child(1), &disp), S_FALSE);
    ASSERT_EQ(row->get_accChild(Child(3), &disp), S_OK);
    EXPECT_NE(disp, nullptr);
    disp->Release();

    grid.SelectRow(4, FALSE);
    const LONG state = Number(&CRuzaBaseAccessibleObject::get_accState, row, 0);
    EXPECT_TRUE(state & STATE_SYSTEM_SELECTED);
    EXPECT_FALSE(state & STATE_SYSTEM_READONLY);
    EXPECT_TRUE(Number(&CRuzaBaseAccessibleObject::get_accState, row, 1) & STATE_SYSTEM_READONLY);

    long x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(row->accLocation(&x, &y, &cx, &cy, Child(0)), S_OK);
    // GetRect leaves the row header out, so the expected rectangle is widened to the left by the
    // header's width.
    CRect screen = row->GetRect();
    screen.left -= GridPeer::GetRowHeaderRect(grid).Width();
    grid.ClientToScreen(screen);
    EXPECT_EQ(CRect(x, y, x + cx, y + cy), screen) << "the row takes its row-header cell in";

    VARIANT hit;
    CPoint pt = At(4, 2);
    grid.ClientToScreen(&pt);
    ASSERT_EQ(row->accHitTest(pt.x, pt.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_DISPATCH);
    hit.pdispVal->Release();
    // Five pixels from the left lies in the row header. The hit answers with the row itself, not
    // with child 1.
    CPoint header(5, row->GetRect().CenterPoint().y);
    grid.ClientToScreen(&header);
    ASSERT_EQ(row->accHitTest(header.x, header.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(row->accHitTest(pt.x, pt.y + 100, &hit), S_FALSE) << "below the row";
}

TEST_F(GridAccessTest, TheExpandBoxOfAGroupRowIsHitBeforeItsItems) {
    CRuzaGridRow* group = new CRuzaGridRow(_T("g"));
    for (int c = 0; c < 4; ++c) {
        gridtest::Text text(_T("g"));
        group->AddItem(new CRuzaGridItem(text.v));
    }
    grid.AddRow(group, FALSE);
    group->AddSubItem(MakeRow(9), FALSE);
    grid.AdjustLayout();
    const CRect rect = group->GetRect();
    const CPoint box(rect.left + 3, rect.CenterPoint().y);
    // The outputs start with values the box must not return, so the checks show that HitTest
    // overwrites them: area 0, column -1 and no item.
    int nColumn = 7;
    CRuzaGridItem* item = group->GetItem(0);
    int nArea = -1;
    ASSERT_EQ(group->HitTest(box, nColumn, item, &nArea), group);
    EXPECT_EQ(nArea, 0);
    EXPECT_EQ(nColumn, -1);
    EXPECT_EQ(item, nullptr);

    // A click on it toggles the group.
    grid.SetReadOnly(TRUE);
    // The group starts expanded, so the first click closes it and the second opens it again,
    // read-only grid or not.
    Click(box);
    EXPECT_FALSE(group->IsExpanded());
    Click(box);
    EXPECT_TRUE(group->IsExpanded());

    // In a flat sorted view there is no box: the item is hit.
    grid.SetSortColumn(1);
    GridPeer::SetRebuildTerminalItems(grid, TRUE);
    grid.AdjustLayout();
    // One pixel inside the first item. Area 2 stands for an item, where the box gave 0.
    ASSERT_EQ(group->HitTest(CPoint(group->GetItem(0)->GetItemRect().left + 1, group->GetRect().CenterPoint().y),
                             nColumn, item, &nArea),
              group);
    EXPECT_EQ(nArea, 2);
    EXPECT_EQ(item, group->GetItem(0));

    // Without its box the row still reports itself as a group, and as expanded, which is how the
    // second click left it.
    BSTR action = NULL;
    ASSERT_EQ(group->get_accDefaultAction(Child(0), &action), S_OK);
    EXPECT_EQ(TextOf(action), CString(_T("Double-click")));
    EXPECT_TRUE(Number(&CRuzaBaseAccessibleObject::get_accState, group, 0) & STATE_SYSTEM_EXPANDED);
}

namespace {

// An owner that answers the double-click notification itself.
class CAnsweringOwner : public CWnd {
public:
    int nAnswered = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The nonzero answer tells the grid that the double-click is dealt with; other messages
        // take the usual way.
        if (message == RUZA_GRID_ITEM_DBLCLICK) {
            ++nAnswered;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(GridAccessTest, ADoubleClickTheOwnerAnswersNeverReachesTheItem) {
    // The cell's text, r2c1, is the last of its two options, so cycling wraps round to x.
    Item(2, 1)->AddOption(_T("x"));
    Item(2, 1)->AddOption(_T("r2c1"));
    grid.SetCurSel(CRuzaGridItemID(2, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid.SetEditReason(0x400);
    ASSERT_TRUE(grid.EditItem(grid.GetRow(2), NULL));
    // The recording parent answers 0: the item cycles its options.
    EXPECT_TRUE(grid.GetRow(2)->OnDblClk(At(2, 1)));
    EXPECT_EQ(EditText(), CString(_T("x")));
    // The owner is asked once, and lParam carries the item that was double-clicked.
    ASSERT_EQ(Of(RUZA_GRID_ITEM_DBLCLICK).size(), 1u);
    EXPECT_EQ(Of(RUZA_GRID_ITEM_DBLCLICK)[0].lParam, (LPARAM)Item(2, 1));

    CAnsweringOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CInputGrid other;
    for (int c = 0; c < 4; ++c) other.InsertColumn(c, _T("col"), 80);
    other.AddRow(MakeRow(0), FALSE);
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &owner, 3));
    other.AdjustLayout();
    CRuzaGridItem* item = other.GetRow(0)->GetItem(1);
    // Set up like the first grid: had the item cycled, the edit would show y.
    item->AddOption(_T("y"));
    item->AddOption(_T("r0c1"));
    other.SetCurSel(CRuzaGridItemID(0, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    other.SetEditReason(0x400);
    ASSERT_TRUE(other.EditItem(other.GetRow(0), NULL));
    // OnDblClk returns TRUE whether the owner or the item handled the click, so the counter and
    // the edit's text tell the two apart.
    EXPECT_TRUE(other.GetRow(0)->OnDblClk(item->GetItemRect().CenterPoint()));
    EXPECT_EQ(owner.nAnswered, 1);
    CString text;
    item->GetEditWnd()->GetWindowText(text);
    EXPECT_EQ(text, CString(_T("r0c1"))) << "the item did not cycle";
    // The grid's window goes before its parent's, whose destruction would otherwise take the child
    // window with it.
    other.DestroyWindow();
    owner.DestroyWindow();
}
