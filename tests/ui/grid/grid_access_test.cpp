// The grid window's accessible answers through WM_GETOBJECT: names, roles,
// children, hit tests on the row header and below the rows, ids beyond the
// rows, virtual mode, and the focus held by id across row removal.
#include "GridWindowSupport.h"

#include "ole/oleacc.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridwnd;

namespace {

// Builds the VARIANT that names a child in an IAccessible call: id 0 is the object itself, and on
// the grid's object id n is the row with index n - 1, so 2 means GetRow(1). The vt parameter lets
// a test send a wrong type while the id stays in lVal. Such a variant must not go to VariantClear,
// which would take the id for a string pointer.
VARIANT GridAccId(long id, VARTYPE vt = VT_I4) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.lVal = id;
    return v;
}

// Each test starts with three rows of three numbers, where AddRows gives row r the values r * 10
// to r * 10 + 2, so row 1 holds 10, 11 and 12.
class GridAccess : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag lives in global data that outlasts the test, so its old value is kept here and
        // put back in TearDown.
        m_bWasOn = GetGlobalData().accessibilitySupport;
        GetGlobalData().accessibilitySupport = TRUE;
        CreateIn(grid, owner, CRect(0, 0, 300, 200));
        grid.SetRowHeader(TRUE);
        AddColumns(grid, 3);
        AddRows(grid, 3, 3);
        grid.AdjustLayout();
        // The reference returned here belongs to the fixture and is released in TearDown.
        ASSERT_EQ(::AccessibleObjectFromWindow(grid.GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                               (void**)&acc),
                  S_OK);
        ASSERT_NE(acc, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion stops SetUp early, so acc may still be null.
        if (acc != nullptr) acc->Release();
        grid.DestroyWindow();
        GetGlobalData().accessibilitySupport = m_bWasOn;
    }
    CString Name(long id) {
        BSTR b = NULL;
        const HRESULT hr = acc->get_accName(GridAccId(id), &b);
        CString s = hr == S_OK && b != NULL ? CString(b) : CString(_T("<none>"));
        ::SysFreeString(b);
        return s;
    }

    COwnerWnd owner;
    CTestGrid grid;
    IAccessible* acc = nullptr;
    BOOL m_bWasOn = FALSE;
};

}  // namespace

TEST_F(GridAccess, TheGridIsATableOfItsRows) {
    // The grid was created without a window text, and this is the name it then answers with; a
    // text set later takes its place.
    EXPECT_EQ(Name(0), CString(_T("GridControl")));
    grid.SetWindowText(_T("Files"));
    EXPECT_EQ(Name(0), CString(_T("Files")));
    VARIANT role;
    ASSERT_EQ(acc->get_accRole(GridAccId(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TABLE);
    VARIANT state;
    ASSERT_EQ(acc->get_accState(GridAccId(0), &state), S_OK);
    EXPECT_EQ(state.lVal, 0);
    long count = -1;
    ASSERT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);

    // Child 2 is the row with id 1, described as the row describes itself.
    CRuzaAccessibilityData expected;
    // The expected values come from the row itself, so the test checks that the window passes them
    // on unchanged and does not fix their wording.
    ASSERT_TRUE(grid.GetRow(1)->GetAccData(&grid, expected));
    EXPECT_EQ(Name(2), expected.m_strAccName);
    ASSERT_EQ(acc->get_accRole(GridAccId(2), &role), S_OK);
    EXPECT_EQ(role.lVal, expected.m_nAccRole);
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, GridAccId(2)), S_OK);
    // accLocation answers with a width and a height, so the right and bottom edges are sums.
    EXPECT_EQ(CRect(x, y, x + w, y + h), expected.m_rectAccLocation);
    IDispatch* child = nullptr;
    ASSERT_EQ(acc->get_accChild(GridAccId(2), &child), S_OK);
    ASSERT_NE(child, nullptr);
    child->Release();
    BSTR action = NULL;
    EXPECT_EQ(acc->get_accDefaultAction(GridAccId(0), &action), DISP_E_MEMBERNOTFOUND);
}

// Neither the grid nor a row has a help text or a keyboard shortcut.
TEST_F(GridAccess, NoHelpAndNoShortcutForTheGridOrItsRows) {
    // Starting from a non-null string proves that the call itself writes null.
    BSTR stale = ::SysAllocString(L"stale");
    for (long id : {0L, 2L}) {
        SCOPED_TRACE(id);
        BSTR b = stale;
        EXPECT_EQ(acc->get_accHelp(GridAccId(id), &b), S_FALSE);
        EXPECT_EQ(b, nullptr);
        // If the call leaves b alone it still equals stale, which is freed once after the loop;
        // freeing it here as well would be a double free.
        if (b != stale) ::SysFreeString(b);
        b = stale;
        EXPECT_EQ(acc->get_accKeyboardShortcut(GridAccId(id), &b), S_FALSE);
        EXPECT_EQ(b, nullptr);
        if (b != stale) ::SysFreeString(b);
    }
    ::SysFreeString(stale);
}

// A client (a screen reader's "grab focus") moves the focus into the grid
// through the window's own answer.
TEST_F(GridAccess, ASelectTakingTheFocusGivesTheGridTheFocus) {
    // The focus must start outside the grid, or the check after accSelect would prove nothing.
    owner.SetFocus();
    ASSERT_NE(::GetFocus(), grid.GetSafeHwnd());
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, GridAccId(0)), S_OK);
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
    // A flag bit outside the SELFLAG values makes the whole call invalid, even though the focus
    // flag is set too.
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS | 0x1000, GridAccId(0)), E_INVALIDARG);
}

TEST_F(GridAccess, IdsBeyondTheRowsAreRefusedWithOutputsCleared) {
    // Three rows use the ids 1 to 3, so 4 is the first one past the end.
    for (long id : {4L, 99L, -1L}) {
        SCOPED_TRACE(id);
        BSTR b = ::SysAllocString(L"stale");
        // The calls set b to null, so this second pointer is what allows the string to be used
        // again and then freed once.
        BSTR keep = b;
        EXPECT_EQ(acc->get_accName(GridAccId(id), &b), S_FALSE);
        EXPECT_EQ(b, nullptr);
        b = keep;
        EXPECT_EQ(acc->get_accDescription(GridAccId(id), &b), E_INVALIDARG);
        EXPECT_EQ(b, nullptr);
        ::SysFreeString(keep);
        VARIANT role = GridAccId(77), state = GridAccId(77);
        EXPECT_EQ(acc->get_accRole(GridAccId(id), &role), E_INVALIDARG);
        EXPECT_EQ(role.vt, VT_EMPTY);
        EXPECT_EQ(acc->get_accState(GridAccId(id), &state), E_INVALIDARG);
        EXPECT_EQ(state.vt, VT_EMPTY);
        long x = 5, y = 5, w = 5, h = 5;
        EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, GridAccId(id)), E_INVALIDARG);
        // All four outputs start at 5, a sum of 20, so zero shows that they were cleared.
        EXPECT_EQ(x + y + w + h, 0);
        // A dummy non-null value that is only compared, never followed.
        IDispatch* child = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(acc->get_accChild(GridAccId(id), &child), S_FALSE);
        EXPECT_EQ(child, nullptr);
    }
    BSTR b = NULL;
    // Id 1 is a valid row; only the variant's type is wrong.
    EXPECT_EQ(acc->get_accName(GridAccId(1, VT_BSTR), &b), E_INVALIDARG);
}

TEST_F(GridAccess, HitTestsOnTheRowHeaderAndBelowTheRows) {
    CRuzaGridRow* pRow = grid.GetRow(1);
    ASSERT_NE(pRow, nullptr);
    const CRect rectHeader = GridPeer::GetRowHeaderRect(grid);
    ASSERT_FALSE(rectHeader.IsRectEmpty());
    // The point lies 2 pixels inside the row header at the middle height of row 1, and is
    // converted because accHitTest takes screen coordinates.
    CPoint pt(rectHeader.left + 2, pRow->GetRect().CenterPoint().y);
    grid.ClientToScreen(&pt);
    VARIANT hit;
    ASSERT_EQ(acc->accHitTest(pt.x, pt.y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    IAccessible* rowAcc = nullptr;
    ASSERT_EQ(hit.pdispVal->QueryInterface(IID_IAccessible, (void**)&rowAcc), S_OK);
    // QueryInterface gave rowAcc its own reference, so the one held by the hit result is dropped
    // here.
    hit.pdispVal->Release();
    BSTR b = NULL;
    ASSERT_EQ(rowAcc->get_accName(GridAccId(0), &b), S_OK);
    CRuzaAccessibilityData expected;
    pRow->GetAccData(&grid, expected);
    EXPECT_EQ(CString(b), expected.m_strAccName);
    ::SysFreeString(b);
    rowAcc->Release();

    // This relies on the three rows leaving the bottom of the list empty. A point over no row
    // answers with the grid itself as a plain id, so there is nothing to release.
    CPoint below(grid.GetListRect().left + 20, grid.GetListRect().bottom - 3);
    grid.ClientToScreen(&below);
    ASSERT_EQ(acc->accHitTest(below.x, below.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(acc->accHitTest(0, 0, nullptr), E_INVALIDARG);
}

TEST_F(GridAccess, VirtualModeHasNoChildren) {
    grid.EnableVirtualMode(TRUE, [](RUZA_GRID_DISPINFO*, LPARAM) -> BOOL { return TRUE; }, 0);
    grid.SetVirtualRows(1000);
    long count = -1;
    ASSERT_EQ(acc->get_accChildCount(&count), S_OK);
    // Neither the 1000 virtual rows nor the three rows added in SetUp are counted.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Name(1), CString(_T("<none>")));
}

TEST_F(GridAccess, TheFocusIsFetchedAgainAfterItsRowIsRemoved) {
    ASSERT_TRUE(grid.SetCurSel(CRuzaGridItemID(2, 1), CRuzaGridCtrl::kSelEnable | CRuzaGridCtrl::kSelNew, FALSE));
    ASSERT_EQ(grid.GetAccFocusRow(), grid.GetRow(2));
    ASSERT_EQ(grid.GetAccFocusItem(), grid.GetRow(2)->GetItem(1));
    IDispatch* held = nullptr;
    // Child 3 is the row with index 2, the one that holds the focus.
    ASSERT_EQ(acc->get_accChild(GridAccId(3), &held), S_OK);
    ASSERT_NE(held, nullptr);
    IAccessible* heldAcc = nullptr;
    ASSERT_EQ(held->QueryInterface(IID_IAccessible, (void**)&heldAcc), S_OK);
    held->Release();

    grid.RemoveAll();
    grid.AdjustLayout();
    EXPECT_EQ(grid.GetAccFocusRow(), nullptr);
    EXPECT_EQ(grid.GetAccFocusItem(), nullptr);
    // The removed row's object answers with a failure, touching nothing.
    BSTR b = NULL;
    EXPECT_TRUE(FAILED(heldAcc->get_accName(GridAccId(0), &b)));
    EXPECT_EQ(b, nullptr);
    heldAcc->Release();
    long count = -1;
    ASSERT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
}

// A reader keeps the objects of a row's cells while the rows are replaced
// (a run fills the grid again): they answer for the cell now at their place,
// or fail once there is none, never touching a removed item.
TEST_F(GridAccess, ACellHeldAcrossTheRowsReplacedAnswersForItsPlace) {
    IDispatch* rowDisp = nullptr;
    ASSERT_EQ(acc->get_accChild(GridAccId(2), &rowDisp), S_OK);
    IAccessible* row = nullptr;
    ASSERT_EQ(rowDisp->QueryInterface(IID_IAccessible, (void**)&row), S_OK);
    rowDisp->Release();
    // With the row header, child 3 of a row is its second cell.
    IDispatch* cellDisp = nullptr;
    ASSERT_EQ(row->get_accChild(GridAccId(3), &cellDisp), S_OK);
    IAccessible* cell = nullptr;
    ASSERT_EQ(cellDisp->QueryInterface(IID_IAccessible, (void**)&cell), S_OK);
    cellDisp->Release();
    // The result code is handed back separately, because an empty text alone could not tell a
    // failure from an empty cell.
    auto value = [&](IAccessible* a, HRESULT* hr) {
        BSTR b = NULL;
        *hr = a->get_accValue(GridAccId(0), &b);
        CString s = b != NULL ? CString(b) : CString();
        ::SysFreeString(b);
        return s;
    };
    HRESULT hr = E_FAIL;
    const CString before = value(cell, &hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(before, grid.GetRow(1)->GetItem(1)->FormatItem());
    IDispatch* parent = nullptr;
    ASSERT_EQ(cell->get_accParent(&parent), S_OK);
    parent->Release();

    grid.RemoveAll();
    value(cell, &hr);
    EXPECT_TRUE(FAILED(hr)) << "a removed cell answered";
    EXPECT_EQ(cell->get_accParent(&parent), RPC_E_DISCONNECTED);

    grid.AddRow(NumberRow(3, 0), FALSE);
    // The held cell's place, row 1 and column 1, now holds 501 instead of 11, so an answer kept
    // from the old item would show.
    grid.AddRow(NumberRow(3, 500), FALSE);
    grid.AdjustLayout();
    const CString after = grid.GetRow(1)->GetItem(1)->FormatItem();
    ASSERT_NE(after, before);
    EXPECT_EQ(value(cell, &hr), after);
    EXPECT_EQ(hr, S_OK);
    cell->Release();
    row->Release();
}
