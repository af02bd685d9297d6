// Finding text: matching rules, the order cells are searched in, the find
// dialog's requests through its registered message, results told to the
// owner, virtual mode, and owners that close the grid or the dialog on a
// result.
#include "GridWindowSupport.h"

#include "controls/commdlg.h"
#include "ui/grid/RuzaGridFindDlg.h"

#include <functional>

using namespace gridwnd;

namespace {

// The search state is shared by every grid: each test puts it back.
class GridFind : public ::testing::Test {
protected:
    // The last search lives in static members of the grid class, and a request from the find
    // dialog overwrites it. It is saved before each test and put back in TearDown, which runs even
    // when an ASSERT ends the test early, so the order of the tests does not matter.
    void SetUp() override {
        m_strText = CRuzaGridCtrl::GetLastFindText();
        m_dwDialog = CRuzaGridCtrl::GetLastFindDialogFlags();
        m_dwSearch = CRuzaGridCtrl::GetLastFindSearchFlags();
    }
    void TearDown() override { CRuzaGridCtrl::SetLastFind(m_strText, m_dwDialog, m_dwSearch); }

    // A grid of 3 x 4 text cells "r<row>c<column>", with some words.
    void Fill(CRuzaGridCtrl& grid, int nRows = 4) {
        AddColumns(grid, 3);
        for (int r = 0; r < nRows; ++r) {
            CRuzaGridRow* pRow = new CRuzaGridRow;
            for (int c = 0; c < 3; ++c) {
                CString s;
                s.Format(_T("r%dc%d"), r, c);
                pRow->AddItem(TextItem(s));
            }
            // FALSE puts off the layout: the rows are added first, and the one AdjustLayout after
            // the loop gives them their places. The grid takes over each row it is given, so
            // nothing here deletes them.
            grid.AddRow(pRow, FALSE);
        }
        grid.AdjustLayout();
    }

    // The text is held as a CString of its own, because the notification and the string it points
    // to are only read while the owner's handler runs.
    struct Result {
        int nRow, nColumn;
        CString strText;
    };
    // Records the find results the owner hears.
    void Listen(COwnerWnd& owner, std::vector<Result>& results) {
        // The handler keeps a reference to the vector, so the vector has to live for as long as a
        // search may report to this owner.
        owner.handler = [&results](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
            if (message == RUZA_GRID_FIND_RESULT) {
                const RUZA_GRID_NOTIFICATION* p = (const RUZA_GRID_NOTIFICATION*)lParam;
                // The item pointer is null for a match as well as for a miss. An owner finds the
                // cell by row and column, and the notification's own lParam carries the text
                // searched for.
                EXPECT_EQ(p->pItem, nullptr);
                results.push_back({p->nRow, p->nColumn, CString((LPCTSTR)p->lParam)});
            }
            return 0;
        };
    }

    // Types into the open find dialog and presses Find Next.
    static void FindNext(CRuzaGridCtrl& grid, LPCTSTR text, bool down = true, bool wholeWord = false,
                         bool matchCase = false) {
        // The dialog must be open already. A failed ASSERT leaves only this helper, not the test
        // that called it, so a missing dialog also shows up later as a wrong count of results.
        CRuzaGridFindDlg* pDlg = grid.GetFindDlg();
        ASSERT_NE(pDlg, nullptr);
        // The controls have the ids of the common find dialog: chx1 is whole word, chx2 match
        // case, rad1 up and rad2 down. Both radio buttons are set, since BM_SETCHECK on one does
        // not clear the other. Everything is sent, not posted, so callers can check the results as
        // soon as this returns.
        HWND hDlg = pDlg->GetSafeHwnd();
        ::SetDlgItemTextW(hDlg, edt1, text);
        ::SendDlgItemMessageW(hDlg, chx1, BM_SETCHECK, wholeWord ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageW(hDlg, chx2, BM_SETCHECK, matchCase ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageW(hDlg, rad1, BM_SETCHECK, down ? BST_UNCHECKED : BST_CHECKED, 0);
        ::SendDlgItemMessageW(hDlg, rad2, BM_SETCHECK, down ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    CString m_strText;
    DWORD m_dwDialog = 0, m_dwSearch = 0;
};

}  // namespace

TEST_F(GridFind, CellTextMatchingRules) {
    struct Case {
        LPCTSTR label, text;
        bool matchCase, wholeWord, wholeText, expected;
    };
    // A whole word hit that fails must not end the look through the label. In "xab ab" the hit at
    // index 1 follows an x and is refused, but the one at index 4 stands between a blank and the
    // end. In "abab" the hits at 0 and 2 both touch a letter. Whole text is stricter still: one
    // extra "!" is enough to miss.
    const Case cases[] = {
        {_T("xab ab"), _T("ab"), false, true, false, true},    // glued first, alone after a blank
        {_T("abab"), _T("ab"), false, true, false, false},     // twice glued together
        {_T("(ab)"), _T("ab"), false, true, false, true},      // delimiters around
        {_T("ab-x"), _T("AB"), false, true, false, true},      // at the start, case ignored
        {_T("HELLO WORLD"), _T("lo w"), false, false, false, true},
        {_T("HELLO WORLD"), _T("lo w"), true, false, false, false},
        {_T("Hello"), _T("Hello"), true, false, true, true},
        {_T("Hello!"), _T("Hello"), true, false, true, false},
        {_T("hello"), _T("HELLO"), false, false, true, true},
        {_T(""), _T("a"), false, false, false, false},
    };
    COwnerWnd owner;
    CTestGrid grid;
    CreateIn(grid, owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.label).GetString() << " / " << CStringA(c.text).GetString());
        gridtest::Text value(c.label);
        // The item is put in no row, so the matching rule is tried alone, without any search order
        // or current cell playing a part.
        CRuzaGridItem item(value.v);
        RUZA_GRID_FIND_PARAMS params = {};
        params.lpszText = c.text;
        // The rules travel in two separate flag words: case and whole word are dialog flags
        // (FR_...), while whole text is one of the grid's own search flags.
        grid.InitFindParams(params, FR_DOWN | (c.matchCase ? FR_MATCHCASE : 0) | (c.wholeWord ? FR_WHOLEWORD : 0),
                            kGridFindInCells | (c.wholeText ? kGridFindWholeText : 0));
        EXPECT_EQ(grid.IsItemTextMatch(&item, params) != FALSE, c.expected);
    }
}

TEST_F(GridFind, SearchOrderFromTheCurrentCell) {
    struct Case {
        const char* name;
        int startRow, startColumn;
        LPCTSTR text;
        DWORD dialog, search;
        int foundRow, foundColumn;  // -1: not found
    };
    const DWORD kCells = kGridFindInCells;
    // Starting over happens only from the very last cell: from (3,2) a forward search for "r0c0"
    // begins again at (0,0), yet from (2,0) the same text is not found, as the search stops at the
    // end. Backwards mirrors this with (0,0) and (3,2). By columns the row moves first: from (1,1)
    // to (2,1), and from (3,0), the end of its column, to (0,1).
    const Case cases[] = {
        {"the current cell is not found again", 1, 1, _T("r"), FR_DOWN, kCells, 1, 2},
        {"forwards from the last cell starts at the first", 3, 2, _T("r0c0"), FR_DOWN, kCells, 0, 0},
        {"backwards from the first cell starts at the last", 0, 0, _T("r3c2"), 0, kCells, 3, 2},
        {"backwards within a row", 2, 2, _T("c"), 0, kCells, 2, 1},
        {"by columns goes down the column", 1, 1, _T("c"), FR_DOWN, kCells | kGridFindByColumns, 2, 1},
        {"by columns from the column's end to the next column", 3, 0, _T("c1"), FR_DOWN,
         kCells | kGridFindByColumns, 0, 1},
        {"no wrap past the end", 2, 0, _T("r0c0"), FR_DOWN, kCells, -1, -1},
        {"no wrap before the start backwards", 1, 0, _T("r3c2"), 0, kCells, -1, -1},
        {"whole text", 0, 0, _T("R2C1"), FR_DOWN, kCells | kGridFindWholeText, 2, 1},
        {"match case misses", 0, 0, _T("R2C1"), FR_DOWN | FR_MATCHCASE, kCells, -1, -1},
        {"replace requests search nothing", 0, 0, _T("r2"), FR_DOWN | FR_REPLACE, kCells, -1, -1},
        {"nothing current starts at the first cell", -1, -1, _T("r0c0"), FR_DOWN, kCells, 0, 0},
        {"a whole column current steps to the next column of row 0", -1, 1, _T("r0c"), FR_DOWN, kCells, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new owner and grid, so neither the current cell nor the recorded
        // results of one case reach the next.
        COwnerWnd owner;
        CTestGrid grid;
        CreateIn(grid, owner);
        Fill(grid);
        std::vector<Result> results;
        Listen(owner, results);
        // The search goes on from the current cell, which is set here. A row and column of -1
        // leave nothing current, while (-1, 1) makes the whole of column 1 current.
        grid.SetCurSel(CRuzaGridItemID(c.startRow, c.startColumn), CRuzaGridCtrl::kSelEnable | CRuzaGridCtrl::kSelNew, FALSE);
        const BOOL bFound = grid.FindText(c.text, c.dialog, c.search);
        EXPECT_EQ(bFound != FALSE, c.foundRow >= 0);
        if (!bFound) continue;
        // The found cell becomes the current one. That is what lets a repeated search move on to
        // the next match and not find the same cell again.
        EXPECT_EQ(grid.GetCurSelItemID().m_nRow, c.foundRow);
        EXPECT_EQ(grid.GetCurSelItemID().m_nColumn, c.foundColumn);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].nRow, c.foundRow);
        EXPECT_EQ(results[0].nColumn, c.foundColumn);
        EXPECT_EQ(results[0].strText, CString(c.text));
    }
}

TEST_F(GridFind, TheDialogsRequestsSearchAndReportEachResult) {
    COwnerWnd owner;
    CTestGrid grid;
    CreateIn(grid, owner);
    Fill(grid);
    std::vector<Result> results;
    Listen(owner, results);
    ASSERT_TRUE(grid.ShowFindDialog());
    ASSERT_NE(grid.GetFindDlg(), nullptr);
    // Asking again while the dialog is open still succeeds, and the tests below go on with the
    // dialog that the grid returns.
    EXPECT_TRUE(grid.ShowFindDialog());  // the same dialog again

    // With nothing current, "c2" is found at (0,2) and then at (1,2). The third request goes up
    // from there and comes back to (0,2), ignoring case. "C2" with match case fails because the
    // labels are in lower case, and "r1" as a whole word fails because in "r1c0" a letter follows
    // it.
    FindNext(grid, _T("c2"));
    FindNext(grid, _T("c2"));
    FindNext(grid, _T("C2"), false);
    FindNext(grid, _T("C2"), true, false, true);  // match case: none
    FindNext(grid, _T("r1"), true, true);           // whole word: none
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].nRow, 0);
    EXPECT_EQ(results[0].nColumn, 2);
    EXPECT_EQ(results[1].nRow, 1);
    EXPECT_EQ(results[2].nRow, 0);
    EXPECT_EQ(results[2].nColumn, 2);
    // A request from the dialog that finds nothing is reported too, with -1 for both row and
    // column, which is why five requests give five results.
    for (int i : {3, 4}) {
        EXPECT_EQ(results[(size_t)i].nRow, -1);
        EXPECT_EQ(results[(size_t)i].nColumn, -1);
    }
    EXPECT_EQ(results[4].strText, CString(_T("r1")));
    EXPECT_EQ(CRuzaGridCtrl::GetLastFindText(), CString(_T("r1")));
    EXPECT_NE(CRuzaGridCtrl::GetLastFindDialogFlags() & FR_WHOLEWORD, 0u);

    // Closing the dialog forgets it; a repeat request uses the last search.
    ::SendMessageW(grid.GetFindDlg()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The queue is run before the pointer is checked, so that whatever the closing dialog has left
    // pending is done with by then.
    PumpQueue();
    EXPECT_EQ(grid.GetFindDlg(), nullptr);
    CRuzaGridCtrl::SetLastFind(_T("r3c1"), FR_DOWN, kGridFindInCells);
    // The registered message comes with no find data (lParam is 0), so the grid has to take the
    // text and flags from the last search, which was just replaced by "r3c1" downwards.
    grid.SendMessage(::RegisterWindowMessage(FINDMSGSTRING), 0, 0);
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[5].nRow, 3);
    EXPECT_EQ(results[5].nColumn, 1);
}

TEST_F(GridFind, VirtualModeSearchesNothingAndReportsNotFound) {
    COwnerWnd owner;
    CTestGrid grid;
    CreateIn(grid, owner);
    AddColumns(grid, 2);
    int nAsked = 0;
    // The callback counts its calls through the lParam it was registered with. Any cell value that
    // a search asks for would show in that count.
    grid.EnableVirtualMode(TRUE, [](RUZA_GRID_DISPINFO* p, LPARAM lParam) -> BOOL {
        ++*(int*)lParam;
        p->varValue.vt = VT_I4;
        return TRUE;
    }, (LPARAM)&nAsked);
    grid.SetVirtualRows(50);
    PumpQueue();
    // Layout and painting may ask for values of their own. They are let through by PumpQueue and
    // then forgotten, so the zero expected at the end speaks of the searches alone.
    nAsked = 0;
    std::vector<Result> results;
    Listen(owner, results);
    // This direct search fails without telling the owner. The single result counted below comes
    // from the dialog's request, which does report its miss.
    EXPECT_FALSE(grid.FindText(_T("0"), FR_DOWN, kGridFindInCells));
    ASSERT_TRUE(grid.ShowFindDialog());
    FindNext(grid, _T("0"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].nRow, -1);
    EXPECT_EQ(nAsked, 0);
    grid.CloseFindDialog();
    PumpQueue();
}

TEST_F(GridFind, AnOwnerClosingTheGridOrTheDialogOnAResultIsSurvived) {
    for (bool bCloseGrid : {true, false}) {
        SCOPED_TRACE(bCloseGrid ? "grid" : "dialog");
        COwnerWnd owner;
        // The grid is made on the heap and deleted by hand at the end of the loop, because its
        // window may be destroyed in the middle of its own notification while the C++ object is
        // still in use.
        auto* pGrid = new CTestGrid;
        CreateIn(*pGrid, owner);
        Fill(*pGrid);
        ASSERT_TRUE(pGrid->ShowFindDialog());
        // Plain window handles are kept, since the dialog's object may be gone after the result,
        // while IsWindow can still be asked about a handle.
        HWND hDlg = pGrid->GetFindDlg()->GetSafeHwnd();
        HWND hGrid = pGrid->GetSafeHwnd();
        int nResults = 0;
        owner.handler = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
            if (message != RUZA_GRID_FIND_RESULT) return 0;
            ++nResults;
            if (bCloseGrid)
                ::DestroyWindow(hGrid);
            else
                ::DestroyWindow(hDlg);
            return 0;
        };
        for (LPCTSTR text : {_T("r2c2"), _T("absent")}) {
            // The first text is found and its result destroys one of the two windows. The loop
            // then stops here, so nothing is sent to a dead window and the count of results stays
            // at one.
            if (!::IsWindow(hDlg) || !::IsWindow(hGrid)) break;
            ::SetDlgItemTextW(hDlg, edt1, text);
            ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        EXPECT_EQ(nResults, 1);
        PumpQueue();
        if (bCloseGrid) {
            EXPECT_FALSE(::IsWindow(hGrid));
            // When the owner closed the grid, the dialog may still be there. It is destroyed here
            // so that it does not stay open into the next round.
            if (::IsWindow(hDlg)) ::DestroyWindow(hDlg);
        } else {
            EXPECT_FALSE(::IsWindow(hDlg));
            // Destroying the dialog from outside has to clear the grid's pointer to it, or the
            // next use of the dialog would go through a dead object.
            EXPECT_EQ(pGrid->GetFindDlg(), nullptr);
        }
        delete pGrid;
    }
}

TEST_F(GridFind, AGridDestroyedWithItsFindDialogOpenLeavesTheDialogUnattached) {
    COwnerWnd owner;
    HWND hDlg = NULL;
    {
        CTestGrid grid;
        CreateIn(grid, owner);
        Fill(grid);
        ASSERT_TRUE(grid.ShowFindDialog());
        hDlg = grid.GetFindDlg()->GetSafeHwnd();
        // The window goes first and the C++ object at the end of the block, both before the queue
        // is run. Messages that the dialog still has pending are therefore handled when there is
        // no grid left to turn to.
        grid.DestroyWindow();
    }
    PumpQueue();
    EXPECT_FALSE(::IsWindow(hDlg));
}

// Gives an item a label of its own, formatted no more.
void GridFindShowLabel(CRuzaGridItem* pItem, LPCTSTR text) {
    pItem->SetDisplayText(text);
    // While the text counts as stale it would be made again from the item's value, and the label
    // given here would be lost. The flag is therefore cleared after the text is set.
    pItem->SetTextStale(FALSE);
}

// Searches coming again over the same labels keep a copy of them: each change
// between two searches (a label, a row's items, the rows and their order,
// the shown rows and columns) is seen by the second search as by a first.
TEST_F(GridFind, ASecondSearchSeesEveryChangeSinceTheFirst) {
    struct Case {
        const char* name;
        std::function<void(CTestGrid&, CRuzaGridRow*)> change;  // gets a row made before the first search
        LPCTSTR found;                                           // the label of the cell found next
    };
    // Before each change "needle" stands at (2,1) and "needle 2" at (3,0). A change either puts a
    // match ahead of (2,1), such as "a needle" at (1,2), or takes (2,1) out of the search so that
    // (3,0) comes next. An answer from an outdated copy would still be "needle" and fail the case.
    const Case cases[] = {
        {"nothing changed", [](CTestGrid&, CRuzaGridRow*) {}, _T("needle")},
        {"a label given as display text",
         [](CTestGrid& g, CRuzaGridRow*) { GridFindShowLabel(g.GetRow(1)->GetItem(2), _T("a needle")); }, _T("a needle")},
        {"a value set",
         [](CTestGrid& g, CRuzaGridRow*) {
             g.GetRow(0)->GetItem(1)->SetValue(gridtest::Text(_T("needle set")).v, FALSE);
         },
         _T("needle set")},
        {"an item replaced",
         [](CTestGrid& g, CRuzaGridRow*) { g.GetRow(1)->ReplaceItem(0, TextItem(_T("needle put"))); }, _T("needle put")},
        {"the matching row removed", [](CTestGrid& g, CRuzaGridRow*) { g.RemoveRow(g.GetRow(2)); }, _T("needle 2")},
        {"a row made before added",
         [](CTestGrid& g, CRuzaGridRow* pRow) {
             // Placed after row 0, the new row comes ahead of the row with "needle". From here on
             // the grid owns it.
             g.InsertRowAfter(0, pRow, FALSE);
             g.AdjustLayout();
         },
         _T("needle made")},
        {"the rows sorted the other way",
         [](CTestGrid& g, CRuzaGridRow*) {
             g.SetSortColumn(0, FALSE);
             g.AdjustLayout();
         },
         _T("needle 2")},
        {"the matching row filtered out",
         [](CTestGrid& g, CRuzaGridRow*) {
             // Returning TRUE takes a row out of the shown rows, so this drops just the row whose
             // second cell says "needle". The row itself arrives in the first argument.
             g.SetFilterCallback([](WPARAM w, LPARAM) -> BOOL {
                 return ((CRuzaGridRow*)w)->GetItem(1)->GetLabel() == _T("needle");
             }, 0);
             g.SetFilter(TRUE);
             g.AdjustLayout();
         },
         _T("needle 2")},
        {"the matching column hidden",
         [](CTestGrid& g, CRuzaGridRow*) {
             // The hidden column's items stay in their rows. The search has to pass over them
             // because of the column alone.
             g.GetColumnsInfo().SetColumnVisible(1, FALSE);
             g.AdjustLayout();
         },
         _T("needle 2")},
        {"every needle gone",
         [](CTestGrid& g, CRuzaGridRow*) {
             GridFindShowLabel(g.GetRow(2)->GetItem(1), _T("hay"));
             GridFindShowLabel(g.GetRow(3)->GetItem(0), _T("hay"));
         },
         NULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COwnerWnd owner;
        CTestGrid grid;
        CreateIn(grid, owner);
        Fill(grid);
        GridFindShowLabel(grid.GetRow(2)->GetItem(1), _T("needle"));
        GridFindShowLabel(grid.GetRow(3)->GetItem(0), _T("needle 2"));
        CRuzaGridRow* pMade = new CRuzaGridRow;
        for (int col = 0; col < 3; ++col) pMade->AddItem(TextItem(col == 0 ? _T("needle made") : _T("x")));
        // The label is made now, before any search, so that adding the row later changes no label.
        // Only the change in the set of rows can then tell the grid that its copy is out of date.
        pMade->GetItem(0)->GetLabel();
        // NULL and -1 name no place to start from, so every call looks from the beginning of the
        // grid, whatever was found before.
        auto find = [&](CRuzaGridItemID& id) {
            RUZA_GRID_FIND_PARAMS params = {};
            params.lpszText = _T("needle");
            grid.InitFindParams(params, FR_DOWN | FR_MATCHCASE, kGridFindInCells);
            return grid.FindItem(id, NULL, -1, params);
        };
        // Searched twice: the second search makes the copy.
        for (int n = 0; n < 2; ++n) {
            CRuzaGridItemID id;
            ASSERT_TRUE(find(id));
            EXPECT_EQ(grid.GetRow(id.m_nRow)->GetItem(id.m_nColumn)->GetLabel(), CString(_T("needle")));
        }
        c.change(grid, pMade);
        // Only the case that inserts the row hands it to a grid. In the others it has no owner
        // list and must be deleted here, and deleting it when it has one would free it twice.
        if (pMade->GetOwnerList() == NULL) delete pMade;
        CRuzaGridItemID idAgain;
        const BOOL bFound = find(idAgain);
        EXPECT_EQ(bFound != FALSE, c.found != NULL);
        if (bFound && c.found != NULL) {
            // The row number found counts the rows as they stand after the change, so the label is
            // read back through the grid and compared by text, not by position.
            CRuzaGridRow* pRow = grid.GetRow(idAgain.m_nRow);
            ASSERT_NE(pRow, nullptr);
            ASSERT_NE(pRow->GetItem(idAgain.m_nColumn), nullptr);
            EXPECT_EQ(pRow->GetItem(idAgain.m_nColumn)->GetLabel(), CString(c.found));
        }
        grid.DestroyWindow();
    }
}

// A grid that matches cells its own way is asked row by row on every
// search, the repeated one too (which a grid matching as the layer's grids
// do answers from its copy of the labels).
TEST_F(GridFind, AGridMatchingItsOwnWayIsAskedOnEverySearch) {
    class CAliasGrid : public CRuzaGridCtrl {
    public:
        BOOL IsItemTextMatch(CRuzaGridItem* pItem, RUZA_GRID_FIND_PARAMS& params) override {
            // A cell labelled "hay" matches whatever text is searched for, which the labels alone
            // cannot tell. The other cells keep the usual rule.
            return (pItem != NULL && pItem->GetLabel() == _T("hay")) || CRuzaGridCtrl::IsItemTextMatch(pItem, params);
        }
    };
    COwnerWnd owner;
    CAliasGrid grid;
    CreateIn(grid, owner);
    Fill(grid);
    GridFindShowLabel(grid.GetRow(2)->GetItem(1), _T("hay"));
    // Three rounds are needed: the second is the one where a plain grid would make its copy of the
    // labels, and the third could be answered from it. "hay" does not contain "needle", so such an
    // answer would miss the cell at (2,1).
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        RUZA_GRID_FIND_PARAMS params = {};
        params.lpszText = _T("needle");
        grid.InitFindParams(params, FR_DOWN | FR_MATCHCASE, kGridFindInCells);
        CRuzaGridItemID id;
        ASSERT_TRUE(grid.FindItem(id, NULL, -1, params));
        EXPECT_EQ(id.m_nRow, 2);
        EXPECT_EQ(id.m_nColumn, 1);
    }
    grid.DestroyWindow();
}

namespace {

// A row that carries a text of its own besides its cells.
class CNoteRow : public CRuzaGridRow {
public:
    CString strNote;
    // The search gets the row's own text through this override, and a change to strNote shows the
    // next time it is asked.
    void GetExtraText(CString& strText) const override { strText = strNote; }
};

// A grid whose dialog searches search the rows' own texts too.
class CNoteGrid : public CTestGrid {
public:
    BOOL IsSearchRowText() const override { return TRUE; }
};

}  // namespace

// Rows' own texts are searched when asked: each row after its cells, a
// match reported as the row itself (column -1).
TEST_F(GridFind, RowTextsAreSearchedWhenAsked) {
    // One text for each row. "note" ignoring case stops at row 1, while "NOTE" with match case
    // passes "alpha Note" and stops at row 3. No cell label contains an x, so "x" can only be
    // found in row 2's own text.
    const LPCTSTR notes[] = {_T(""), _T("alpha Note"), _T("x"), _T("beta NOTE")};
    auto make = [&](CTestGrid& grid) {
        AddColumns(grid, 3);
        for (int r = 0; r < 4; ++r) {
            CNoteRow* pRow = new CNoteRow;
            pRow->strNote = notes[r];
            for (int c = 0; c < 3; ++c) {
                CString s;
                s.Format(_T("r%dc%d"), r, c);
                pRow->AddItem(TextItem(s));
            }
            grid.AddRow(pRow, FALSE);
        }
        grid.AdjustLayout();
    };
    struct Case {
        const char* name;
        LPCTSTR text;
        DWORD dialog, search;
        int foundRow, foundColumn;
    };
    const Case cases[] = {
        {"in the rows' texts, any case", _T("note"), FR_DOWN, kGridFindInRowText, 1, -1},
        {"match case", _T("NOTE"), FR_DOWN | FR_MATCHCASE, kGridFindInRowText, 3, -1},
        {"not in the cells unless asked", _T("r2c1"), FR_DOWN, kGridFindInRowText, -1, -1},
        {"a row's cells before its text", _T("x"), FR_DOWN, kGridFindInCells | kGridFindInRowText, 2, -1},
        {"cells only", _T("note"), FR_DOWN, kGridFindInCells, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COwnerWnd owner;
        CTestGrid grid;
        CreateIn(grid, owner);
        make(grid);
        std::vector<Result> results;
        Listen(owner, results);
        const BOOL bFound = grid.FindText(c.text, c.dialog, c.search);
        EXPECT_EQ(bFound != FALSE, c.foundRow >= 0);
        if (!bFound) continue;
        // A match in a row's text is reported once, just like a cell, but with column -1, so the
        // row number is what tells it from a miss.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].nRow, c.foundRow);
        EXPECT_EQ(results[0].nColumn, c.foundColumn);
    }

    // A grid that asks for them has the dialog's searches look there too.
    COwnerWnd owner;
    CNoteGrid grid;
    CreateIn(grid, owner);
    make(grid);
    std::vector<Result> results;
    Listen(owner, results);
    ASSERT_TRUE(grid.ShowFindDialog());
    FindNext(grid, _T("beta"));
    // The dialog has no control for row texts, so the second flag can only come from the grid's
    // IsSearchRowText. "beta" stands in no cell, and finding it at row 3 shows that the flag was
    // used.
    EXPECT_EQ(CRuzaGridCtrl::GetLastFindSearchFlags(), kGridFindInCells | kGridFindInRowText);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].nRow, 3);
    EXPECT_EQ(results[0].nColumn, -1);
    grid.DestroyWindow();
}
