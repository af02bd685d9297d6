// In-place editing through the platform's input: started by a click, a key,
// F2 and a typed character; ended by Enter, Escape, a click elsewhere and
// the focus leaving; the begin, end and change notifications; the item's
// own editing rules; and owners that remove every row in the middle.
#include "GridInputFixture.h"

#include "afx/lbcombo.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridinput;

namespace {

CRuzaGridItemID Id(int r, int c) { return CRuzaGridItemID(r, c); }

// A notification record as the owner read it when the message arrived.
struct SeenRecord {
    UINT message;
    // Copied by value while the handler runs, so later checks do not depend on the sender's
    // storage. The pItem inside is still a plain pointer: once rows are removed it may be
    // compared, not followed.
    RUZA_GRID_NOTIFICATION record;
};

}  // namespace

// Every notice from the parent window passes through one hook, which first stores begin, end and
// change records and then hands the notice to the test's own handler. Tests drive the grid by
// mouse and keys, then compare the stored records with the state of the items.
class GridEditTest : public GridInputTest {
protected:
    void SetUp() override {
        GridInputTest::SetUp();
        // The record is stored before onGridNotice runs, because that handler may empty or destroy
        // the grid. What a test reads later is thus the record as it stood on arrival.
        parent.onNotice = [this](const Notice& n) {
            if (n.message == RUZA_GRID_ITEM_BEGININPLACEEDIT || n.message == RUZA_GRID_ITEM_ENDINPLACEEDIT ||
                n.message == RUZA_GRID_ITEM_CHANGED)
                seen.push_back({n.message, *(RUZA_GRID_NOTIFICATION*)n.lParam});
            // Calling an empty std::function throws, so the test here is what lets a test leave
            // the handler unset or switch it off with nullptr.
            if (onGridNotice) onGridNotice(n);
        };
    }
    // Gives copies in order of arrival, so index 1 is the second such message of the test and
    // back() the latest. Only the three kinds stored in SetUp can be found; asking for another
    // message gives an empty vector. Check the size before indexing.
    std::vector<SeenRecord> Seen(UINT message) const {
        std::vector<SeenRecord> found;
        for (const SeenRecord& s : seen)
            if (s.message == message) found.push_back(s);
        return found;
    }
    // Clicks a cell twice (the second click is on the anchor) and lets the
    // pending click go through.
    void ClickToEdit(int r, int c) {
        // The point is worked out once, before the first click, because that click may leave no
        // row or window to measure.
        const CPoint pt = At(r, c);
        Click(pt);
        // The checks run from the outside in: the first click may have destroyed the window,
        // removed the row, or already opened the editor. Only when the cell still exists and is
        // not being edited is the second click sent, so a grid that edits on the first click gets
        // just one.
        if (grid.GetSafeHwnd() != NULL && grid.GetRow(r) != NULL && !Item(r, c)->IsInPlaceEditing()) Click(pt);
    }
    // Types a text over cell (3, 3) and moves the focus to a window: the
    // edit ends, taking the text, with one end record for the lost focus.
    void EditThenMoveTheFocus(CWnd& target, LPCWSTR text) {
        ClickToEdit(3, 3);
        // A fatal assertion leaves only this helper, not the test that called it. A caller with
        // further checks has to wrap the call, as TheFocusLeavingTheGridTakesTheText does.
        ASSERT_TRUE(Item(3, 3)->IsInPlaceEditing());
        // Ctrl+A selects the old text, so the typed text replaces r3c3 instead of being inserted
        // into it.
        KeyWith({VK_CONTROL}, 'A');
        Type(text);
        target.SetFocus();
        // The end record is posted, so the messages have to be run before it can be counted.
        Pump();
        EXPECT_FALSE(Item(3, 3)->IsInPlaceEditing());
        EXPECT_EQ(Label(3, 3), CString(text));
        ASSERT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).size(), 1u);
        EXPECT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT)[0].record.lParam, 0x10004);
    }

    // Nothing empties this during a test, so counts add up over its steps. Compare with an earlier
    // size, or use back(), when a test edits more than once.
    std::vector<SeenRecord> seen;
    // Runs inside the grid's own notification, so whatever it does to the grid happens in the
    // middle of the click or key being handled. Set it to nullptr to return to plain recording.
    std::function<void(const Notice&)> onGridNotice;
};

TEST_F(GridEditTest, AClickOnTheCurrentItemStartsEditing) {
    // Needed for the first half: with the default setting the first click would open the editor at
    // once and the selecting step could not be seen.
    GridPeer::SetEditFirstClick(grid, FALSE);
    Click(At(1, 2));
    EXPECT_FALSE(Item(1, 2)->IsInPlaceEditing()) << "a first click only selects";
    Click(At(1, 2));
    ASSERT_TRUE(Item(1, 2)->IsInPlaceEditing());
    EXPECT_TRUE(grid.GetRow(1)->IsInPlaceEditing());
    EXPECT_EQ(EditText(), CString(_T("r1c2")));
    EXPECT_EQ(::GetFocus(), grid.GetRow(1)->GetInPlaceEditWnd()->GetSafeHwnd());
    ASSERT_EQ(Seen(RUZA_GRID_ITEM_BEGININPLACEEDIT).size(), 1u);
    // Seen returns a temporary vector, so the record is copied out of it; a pointer or reference
    // to the element would dangle after this statement.
    const RUZA_GRID_NOTIFICATION begin = Seen(RUZA_GRID_ITEM_BEGININPLACEEDIT)[0].record;
    EXPECT_EQ(begin.pItem, Item(1, 2));
    EXPECT_EQ(begin.nRow, 1);
    EXPECT_EQ(begin.nColumn, 2);
    EXPECT_EQ(begin.lParam, 0x8000);
    EXPECT_EQ(Of(RUZA_GRID_ITEM_BEGININPLACEEDIT)[0].wParam, 500u);

    // By default the first click on another item edits as well.
    GridPeer::SetEditFirstClick(grid, TRUE);
    // One click does two things here: it ends the edit in (1, 2) and opens one in (3, 0).
    Click(At(3, 0));
    EXPECT_FALSE(Item(1, 2)->IsInPlaceEditing());
    EXPECT_TRUE(Item(3, 0)->IsInPlaceEditing());
}

TEST_F(GridEditTest, ClicksThatNeverEdit) {
    grid.SetReadOnly(TRUE);
    ClickToEdit(2, 2);
    EXPECT_FALSE(Item(2, 2)->IsInPlaceEditing()) << "a read-only grid";
    // Made editable again so that the next refusal can come from the item alone.
    grid.SetReadOnly(FALSE);
    Item(2, 3)->AllowEdit(FALSE);
    ClickToEdit(2, 3);
    EXPECT_FALSE(Item(2, 3)->IsInPlaceEditing()) << "an item that is not editable";
    // A press held past the pending-click time only selects.
    Press(At(4, 1));
    ctltest::Advance(300);
    Release(At(4, 1));
    EXPECT_FALSE(Item(4, 1)->IsInPlaceEditing());
    // The long press still moves the selection; only the editing is left out.
    EXPECT_EQ(grid.GetCurSelItemID(), Id(4, 1));
    // Covers the three attempts together: none of them even announced an edit.
    EXPECT_TRUE(Seen(RUZA_GRID_ITEM_BEGININPLACEEDIT).empty());
}

TEST_F(GridEditTest, EnterTakesTheTextAndEscapeDropsIt) {
    ClickToEdit(2, 1);
    ASSERT_TRUE(Item(2, 1)->IsInPlaceEditing());
    KeyWith({VK_CONTROL}, 'A');
    Type(L"new");
    EXPECT_EQ(EditText(), CString(_T("new")));
    Key(VK_RETURN);
    EXPECT_FALSE(Item(2, 1)->IsInPlaceEditing());
    EXPECT_EQ(Label(2, 1), CString(_T("new")));
    // The focus must be back on the grid, since the F2 sent below relies on it to reach the grid
    // and not a closed editor.
    EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    ASSERT_EQ(Seen(RUZA_GRID_ITEM_CHANGED).size(), 1u);
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_CHANGED)[0].record.pItem, Item(2, 1));
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_CHANGED)[0].record.nRow, 2);
    ASSERT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).size(), 1u);
    const RUZA_GRID_NOTIFICATION end = Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT)[0].record;
    EXPECT_EQ(end.pItem, Item(2, 1));
    EXPECT_EQ(end.nColumn, 1);
    EXPECT_EQ(end.lParam, 0x11);

    Key(VK_F2);
    ASSERT_TRUE(Item(2, 1)->IsInPlaceEditing());
    Type(L"xyz");
    Key(VK_ESCAPE);
    EXPECT_FALSE(Item(2, 1)->IsInPlaceEditing());
    EXPECT_EQ(Label(2, 1), CString(_T("new")));
    // Still the one change from Enter: dropping the text with Escape sends an end record but no
    // change record.
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_CHANGED).size(), 1u);
    ASSERT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).size(), 2u);
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT)[1].record.lParam, 0x402);
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_BEGININPLACEEDIT)[1].record.lParam, 0x400) << "F2";
}

TEST_F(GridEditTest, F2PutsTheCaretAtTheStartAndATypedCharacterReplacesTheText) {
    // Read-only during the click selects the cell without opening the editor, which the default
    // first click would do. It is lifted before F2, which would otherwise have nothing to start.
    grid.SetReadOnly(TRUE);
    Click(At(0, 0));
    grid.SetReadOnly(FALSE);
    Key(VK_F2);
    ASSERT_TRUE(Item(0, 0)->IsInPlaceEditing());
    // Both start at 1, so the zeros checked below can only have been written by the editor's
    // answer to EM_GETSEL.
    DWORD start = 1, end = 1;
    grid.GetRow(0)->GetInPlaceEditWnd()->SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    Key(VK_RETURN);

    // Enter has given the focus back, so Down moves the current cell from (0, 0) to (1, 0). The
    // typed q then opens that cell's editor and stands in place of r1c0.
    Key(VK_DOWN);
    Type(L"q");
    ASSERT_TRUE(Item(1, 0)->IsInPlaceEditing());
    EXPECT_EQ(EditText(), CString(_T("q")));
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_BEGININPLACEEDIT).back().record.lParam, 0x20000);
    // Arrows stay in the editor; Enter takes the text.
    Key(VK_LEFT);
    EXPECT_TRUE(Item(1, 0)->IsInPlaceEditing());
    Key(VK_RETURN);
    EXPECT_EQ(Label(1, 0), CString(_T("q")));

    // Escape and Tab never start editing.
    Key(VK_ESCAPE);
    Key(VK_TAB);
    // Asked of whichever item is current after Tab, since the key may have moved the selection.
    EXPECT_FALSE(grid.GetCurSel()->IsInPlaceEditing());
}

// Ctrl with a letter types a control character after its key: it must not
// open the current cell's editor, emptied, and so lose the value on the
// next click. Backspace and Enter still start editing.
TEST_F(GridEditTest, ACtrlLetterOnTheGridStartsNoEdit) {
    // Keeps the clicks in this test to selecting, so an open editor could only come from the keys.
    GridPeer::SetEditFirstClick(grid, FALSE);
    Click(At(2, 1));
    KeyWith({VK_CONTROL}, 'A');
    EXPECT_TRUE(grid.IsAllSelected());
    KeyWith({VK_CONTROL}, 'C');
    EXPECT_FALSE(grid.GetCurSel()->IsInPlaceEditing());
    Click(At(4, 3));
    // A click elsewhere takes the text of an open editor. Had Ctrl+A or Ctrl+C opened an emptied
    // one, the click on (4, 3) would have stored that in place of r2c1.
    EXPECT_EQ(Label(2, 1), CString(_T("r2c1")));

    Key(VK_BACK);
    EXPECT_TRUE(Item(4, 3)->IsInPlaceEditing());
    // Escape drops whatever Backspace left in the editor, so the label is expected to be
    // unchanged.
    Key(VK_ESCAPE);
    EXPECT_EQ(Label(4, 3), CString(_T("r4c3")));
}

TEST_F(GridEditTest, TheFocusLeavingTheGridTakesTheText) {
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &parent, 9));
    // The helper's fatal assertions would not stop this test by themselves; the macro does, so the
    // focus is not examined after a failed edit.
    ASSERT_NO_FATAL_FAILURE(EditThenMoveTheFocus(other, L"away"));
    EXPECT_FALSE(grid.IsFocused());
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
}

// The grid is no child of itself: the focus moving from the editor to the
// grid ends the edit, taking its text.
TEST_F(GridEditTest, TheFocusMovingToTheGridItselfTakesTheText) {
    EditThenMoveTheFocus(grid, L"home");
}

TEST_F(GridEditTest, AClickElsewhereTakesTheTextAndSelectsTheClickedCell) {
    // With first-click editing on, the click on (4, 2) would open a second editor there; here it
    // should only end the first edit and select.
    GridPeer::SetEditFirstClick(grid, FALSE);
    ClickToEdit(1, 1);
    KeyWith({VK_CONTROL}, 'A');
    Type(L"kept");
    Click(At(4, 2));
    EXPECT_FALSE(Item(1, 1)->IsInPlaceEditing());
    EXPECT_EQ(Label(1, 1), CString(_T("kept")));
    EXPECT_EQ(grid.GetCurSelItemID(), Id(4, 2));
    ASSERT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).size(), 1u);
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT)[0].record.lParam, 0x20004);

    // A selection change from elsewhere drops the text.
    ClickToEdit(0, 0);
    Type(L"lost");
    // Unlike the click above, a selection set by code ends the edit without storing its text, so
    // (0, 0) keeps r0c0 although "lost" was typed.
    grid.SetCurSel(Id(5, 3), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, TRUE);
    Pump();
    EXPECT_FALSE(Item(0, 0)->IsInPlaceEditing());
    EXPECT_EQ(Label(0, 0), CString(_T("r0c0")));
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).back().record.lParam, 0x20002);
}

TEST_F(GridEditTest, EachEndOfEditReachesTheOwnerWithItsOwnRecord) {
    // Two edits end before the owner reads the first posted record.
    ClickToEdit(0, 1);
    // The reason is set just before the edit ends and comes back as lParam of that edit's record:
    // 0x11 here, 0x402 for the third edit. Setting it after EndEditItem would be too late for the
    // record.
    grid.SetEndEditReason(0x11);
    grid.EndEditItem(TRUE);
    grid.SetEditReason(0x400);
    grid.EditItem(grid.GetRow(0), NULL);
    // Ends the second edit without a call to EndEditItem. This accounts for the middle one of the
    // three records, whose contents are not examined.
    grid.SetCurSel(Id(2, 2), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid.SetEditReason(0x400);
    ASSERT_TRUE(grid.EditItem(grid.GetRow(2), NULL));
    grid.SetEndEditReason(0x402);
    grid.EndEditItem(FALSE);
    // Taken before the messages run, so the difference after Pump counts just the records that
    // were still waiting. With three ends waiting, the first is at nBefore and the last at nBefore
    // + 2.
    const size_t nBefore = Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).size();
    Pump();
    const std::vector<SeenRecord> ends = Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT);
    ASSERT_EQ(ends.size(), nBefore + 3);
    EXPECT_EQ(ends[nBefore].record.nRow, 0);
    EXPECT_EQ(ends[nBefore].record.lParam, 0x11);
    EXPECT_EQ(ends[nBefore + 2].record.nRow, 2);
    EXPECT_EQ(ends[nBefore + 2].record.nColumn, 2);
    EXPECT_EQ(ends[nBefore + 2].record.lParam, 0x402);

    // The rows go before the owner reads: the record no longer names the
    // deleted item.
    grid.SetEditReason(0x400);
    ASSERT_TRUE(grid.EditItem(grid.GetRow(2), NULL));
    grid.EndEditItem(TRUE);
    // The end record has been posted but not read at this point. Removing the item must clear the
    // pointer in the waiting record, while the row number 2 stays as it was.
    grid.RemoveAll();
    Pump();
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).back().record.pItem, nullptr);
    EXPECT_EQ(Seen(RUZA_GRID_ITEM_ENDINPLACEEDIT).back().record.nRow, 2);
}

// ---------------------------------------------------------------- owners that remove every row

TEST_F(GridEditTest, AnOwnerRemovingEveryRowWhenEditingBegins) {
    onGridNotice = [this](const Notice& n) {
        // Empties the grid while it is still opening the editor, so the code that sent the notice
        // returns to a row and an item that no longer exist.
        if (n.message == RUZA_GRID_ITEM_BEGININPLACEEDIT) grid.RemoveAll();
    };
    // The helper finds no row 2 after the first click and sends no second one.
    ClickToEdit(2, 2);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetCurSel(), nullptr);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    onGridNotice = nullptr;
    // With no rows and no current item, these keys have nothing to act on; the test is that the
    // grid handles them without touching the removed rows.
    Key(VK_F2);
    Key(VK_DOWN);
}

TEST_F(GridEditTest, AnOwnerRemovingEveryRowWhenTheValueChanges) {
    ClickToEdit(1, 1);
    KeyWith({VK_CONTROL}, 'A');
    Type(L"gone");
    // Installed after the typing, so the rows go exactly when Enter stores the text and the grid
    // reports the change.
    onGridNotice = [this](const Notice& n) {
        if (n.message == RUZA_GRID_ITEM_CHANGED) grid.RemoveAll();
    };
    Key(VK_RETURN);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    onGridNotice = nullptr;
    // Delivers what the ended edit left in the queue, with the handler already off, before new
    // rows are added.
    Pump();

    // The same through a click on another cell and through the focus.
    for (int r = 0; r < 3; ++r) grid.AddRow(MakeRow(r), FALSE);
    grid.AdjustLayout();
    ClickToEdit(0, 0);
    KeyWith({VK_CONTROL}, 'A');
    Type(L"x");
    onGridNotice = [this](const Notice& n) {
        if (n.message == RUZA_GRID_ITEM_CHANGED) grid.RemoveAll();
    };
    // The click first has to store the text of (0, 0), and that change empties the grid. The
    // clicked cell (2, 2) is therefore gone before the click has finished selecting it.
    Click(CPoint(At(2, 2)));
    EXPECT_EQ(grid.GetRowCount(), 0);
}

TEST_F(GridEditTest, AnOwnerRemovingEveryRowWhileTheSelectionChanges) {
    // Selecting is the subject here; read-only keeps the clicks from opening editors.
    grid.SetReadOnly(TRUE);
    // Sets the anchor from which the Shift click below stretches the selection to (3, 2).
    Click(At(1, 1));
    // WM_NOTIFY -100: cells about to change; -101: cells changed.
    for (UINT code : {(UINT)-100, (UINT)-101}) {
        onGridNotice = [this, code](const Notice& n) {
            if (n.message == WM_NOTIFY && ((NMHDR*)n.lParam)->code == code) grid.RemoveAll();
        };
        ClickWith({VK_SHIFT}, At(3, 2));
        EXPECT_EQ(grid.GetRowCount(), 0);
        EXPECT_EQ(grid.GetSelectionCount(), 0);
        // Switched off before refilling, so that neither the new rows nor the click that restores
        // the anchor can empty the grid again.
        onGridNotice = nullptr;
        for (int r = 0; r < 6; ++r) grid.AddRow(MakeRow(r), FALSE);
        grid.AdjustLayout();
        Click(At(1, 1));
    }
    // Emptying the grid changes the selection too: the owner empties it
    // once each time it is armed.
    bool bArmed = false;
    onGridNotice = [this, &bArmed](const Notice& n) {
        if (n.message != RUZA_GRID_SEL_CHANGED || !bArmed) return;
        // Cleared before RemoveAll, which sends the same message again; the other order would let
        // the handler call itself.
        bArmed = false;
        grid.RemoveAll();
    };
    auto refill = [this]() {
        for (int r = 0; r < 6; ++r) grid.AddRow(MakeRow(r), FALSE);
        grid.AdjustLayout();
    };
    // The points are taken while the rows exist and stay usable, because refill puts the same six
    // rows back.
    const CPoint ptCtrl = At(4, 3), ptPlain = At(1, 1);
    bArmed = true;
    ClickWith({VK_CONTROL}, ptCtrl);
    EXPECT_EQ(grid.GetRowCount(), 0);
    refill();
    bArmed = true;
    Click(ptPlain);
    EXPECT_EQ(grid.GetRowCount(), 0) << "a plain click's selection change";
    refill();
    // Moves to a known cell while still unarmed, so this selection change does not use up the one
    // removal meant for the key.
    grid.SetCurSel(Id(0, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    bArmed = true;
    Key(VK_DOWN);
    EXPECT_EQ(grid.GetRowCount(), 0) << "a key's";
    refill();
    grid.SetCurSel(Id(0, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    bArmed = true;
    Key(VK_TAB);
    EXPECT_EQ(grid.GetRowCount(), 0) << "Tab's";
    // The handler holds a reference to the local bArmed and must be gone before that variable is.
    onGridNotice = nullptr;
}

TEST_F(GridEditTest, AnOwnerRemovingEveryRowOnADoubleClick) {
    onGridNotice = [this](const Notice& n) {
        if (n.message == RUZA_GRID_ITEM_DBLCLICK) grid.RemoveAll();
    };
    // Keeps the clicks from opening an editor, so the double click meets a cell that is merely
    // selected.
    grid.SetReadOnly(TRUE);
    Click(At(2, 1));
    DoubleClick(At(2, 1));
    EXPECT_EQ(grid.GetRowCount(), 0);
    // Confirms that the double-click message did arrive, the event that sets off the removal.
    ASSERT_FALSE(Of(RUZA_GRID_ITEM_DBLCLICK).empty());
}

TEST_F(GridEditTest, AnOwnerDestroyingTheGridWhenEditingBegins) {
    onGridNotice = [this](const Notice& n) {
        // Goes further than removing rows: the window itself disappears inside its own
        // notification, so no later step of the click may use the handle.
        if (n.message == RUZA_GRID_ITEM_BEGININPLACEEDIT) grid.DestroyWindow();
    };
    ClickToEdit(2, 2);
    EXPECT_EQ(grid.GetSafeHwnd(), (HWND)NULL);
    onGridNotice = nullptr;
    // Runs any messages still queued after the window has gone.
    Pump();
}

// ---------------------------------------------------------------- the item's editing rules

TEST_F(GridEditTest, ABooleanListsTheGridsTextsWhileEditing) {
    VARIANT truth;
    VariantInit(&truth);
    truth.vt = VT_BOOL;
    truth.boolVal = VARIANT_TRUE;
    CRuzaGridItem* item = new CRuzaGridItem(truth);
    // An item made from a boolean starts out not editable, which is what leads to the first answer
    // below.
    ASSERT_FALSE(item->IsAllowEdit());
    grid.GetRow(1)->ReplaceItem(1, item, FALSE, TRUE);
    grid.AdjustLayout();
    grid.SetCurSel(Id(1, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    // TRUE does not prove that an editor is open: here EditItem succeeds while the item is not
    // being edited. Callers that need an editor have to ask the item.
    EXPECT_TRUE(grid.EditItem(grid.GetRow(1), NULL)) << "a boolean answers without an editor";
    EXPECT_FALSE(item->IsInPlaceEditing());
    EXPECT_EQ(::GetCapture(), (HWND)NULL);

    item->AllowEdit(TRUE);
    grid.SetEditReason(0x8000);
    CPoint pt = item->GetItemRect().CenterPoint();
    ASSERT_TRUE(grid.EditItem(grid.GetRow(1), &pt));
    ASSERT_NE(item->GetComboWnd(), nullptr);
    // No option was added by the test; the two entries are supplied for the edit, with False at
    // index 1, and are gone from the item's options once the edit ends.
    EXPECT_EQ(item->GetComboWnd()->GetCount(), 2);
    CString text;
    item->GetComboWnd()->GetLBText(1, text);
    EXPECT_EQ(text, CString(_T("False")));
    grid.EndEditItem(FALSE);
    EXPECT_TRUE(item->GetOptions().IsEmpty());
    EXPECT_EQ(item->GetComboWnd(), nullptr);
}

TEST_F(GridEditTest, ADoubleClickCyclesTheOptionsOfAList) {
    CRuzaGridItem* item = Item(2, 2);
    item->AddOption(_T("A"));
    item->AddOption(_T("B"));
    item->AddOption(_T("C"));
    item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasList);
    gridtest::Text b(_T("B"));
    // The old value r2c2 is not among the options, so it is cleared and B stored, giving the cycle
    // a known place to start.
    item->EmptyValue(FALSE);
    item->SetValue(b.v, FALSE);
    ClickToEdit(2, 2);
    ASSERT_TRUE(item->IsInPlaceEditing());
    // From B the first call steps to C and the second wraps round to A. Each step reaches the
    // item's label at once, without the edit having to end.
    EXPECT_TRUE(item->OnDblClk(CPoint(-1, -1)));
    EXPECT_EQ(EditText(), CString(_T("C")));
    EXPECT_EQ(Label(2, 2), CString(_T("C")));
    EXPECT_TRUE(item->OnDblClk(CPoint(-1, -1)));
    EXPECT_EQ(Label(2, 2), CString(_T("A")));
}

TEST_F(GridEditTest, ADoubleClickOnAListOfAtMostOneOptionDropsItDown) {
    // A list item with one option, a plain item with one option, and a
    // plain item without options, each being edited.
    struct Case {
        int r, c;
        bool bList, bOption, bAnswer;
    };
    // Only the first case, with the list flag and one option, answers TRUE and drops its list
    // down. The second shows that an option without the flag is not enough.
    for (const Case& k : {Case{2, 2, true, true, true}, Case{3, 1, false, true, false}, Case{4, 2, false, false, false}}) {
        CRuzaGridItem* item = Item(k.r, k.c);
        if (k.bOption) item->AddOption(_T("A"));
        if (k.bList) item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasList);
        ClickToEdit(k.r, k.c);
        ASSERT_TRUE(item->IsInPlaceEditing());
        EXPECT_EQ(item->OnDblClk(CPoint(-1, -1)), k.bAnswer ? TRUE : FALSE) << "row " << k.r;
        EXPECT_EQ(item->IsDropped(), k.bAnswer ? TRUE : FALSE) << "row " << k.r;
        if (k.bList) {
            ASSERT_NE(item->GetComboWnd(), nullptr);
            EXPECT_TRUE(item->GetComboWnd()->GetDroppedState());
        }
        // Closes the editor, and any open list with it, before the next case clicks another cell.
        grid.EndEditItem(FALSE);
    }
}

namespace {

// A grid that records each editor made for an item, and refuses to give
// an empty item a value to edit when told to.
class CEditorWatchingGrid : public CRuzaGridCtrl {
public:
    void OnInplaceEditCreated(CRuzaGridItem* pItem, CWnd* pEdit) override {
        // Whether the window exists is noted during the call, since the editor may be gone when
        // the test looks. A NULL pEdit is tested first and recorded as having no window.
        made.push_back({pItem, pEdit, pEdit != NULL && pEdit->GetSafeHwnd() != NULL});
    }
    BOOL PrepareEmptyItemForEdit(int nRow, int nColumn, CRuzaGridItem* pItem) override {
        // With bRefuseEmpty set, the base class is not asked at all, so the item gets no value and
        // EditItem has to give up.
        return bRefuseEmpty ? FALSE : CRuzaGridCtrl::PrepareEmptyItemForEdit(nRow, nColumn, pItem);
    }
    struct Made {
        CRuzaGridItem* item;
        CWnd* edit;
        bool bWindow;
    };
    std::vector<Made> made;
    BOOL bRefuseEmpty = FALSE;
};

}  // namespace

TEST(GridEditHook, TheGridHearsOfEachEditorMadeAndOfOneThatCouldNotBe) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CEditorWatchingGrid grid;
    grid.InsertColumn(0, _T("c"), 80);
    gridtest::Text text(_T("x"));
    VARIANT empty;
    VariantInit(&empty);
    grid.AddRow(gridtest::RowOf({text.v}), FALSE);
    grid.AddRow(gridtest::RowOf({empty}), FALSE);
    // Declared after the grid, so it is destroyed before it.
    gridtest::GridWindow window(grid);
    grid.AdjustLayout();

    // An editor made: the grid hears of it with its window already there.
    CRuzaGridItem* item = grid.GetRow(0)->GetItem(0);
    // The order matters: the cell is made current, the reason is set, and then EditItem is given
    // the row; the column comes from the current cell, not from an argument.
    grid.SetCurSel(CRuzaGridItemID(0, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid.SetEditReason(0x8000);
    CPoint pt = item->GetItemRect().CenterPoint();
    ASSERT_TRUE(grid.EditItem(grid.GetRow(0), &pt));
    ASSERT_EQ(grid.made.size(), 1u);
    EXPECT_EQ(grid.made[0].item, item);
    EXPECT_EQ(grid.made[0].edit, item->GetEditWnd());
    EXPECT_TRUE(grid.made[0].bWindow);
    grid.EndEditItem(FALSE);

    // An empty item the grid will not prepare: no editor, and the grid
    // hears of that too.
    grid.bRefuseEmpty = TRUE;
    CRuzaGridItem* blank = grid.GetRow(1)->GetItem(0);
    grid.SetCurSel(CRuzaGridItemID(1, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid.SetEditReason(0x8000);
    pt = blank->GetItemRect().CenterPoint();
    EXPECT_FALSE(grid.EditItem(grid.GetRow(1), &pt));
    // The refused edit still reaches the hook, with the item but a null editor. An override must
    // therefore check pEdit before using it.
    ASSERT_EQ(grid.made.size(), 2u);
    EXPECT_EQ(grid.made[1].item, blank);
    EXPECT_EQ(grid.made[1].edit, nullptr);
    EXPECT_FALSE(blank->IsInPlaceEditing());
}

TEST_F(GridEditTest, TypeAheadOverTheOptionsOfAReadOnlyItem) {
    CRuzaGridItem* item = Item(3, 1);
    for (LPCTSTR option : {_T("Apple"), _T("Banana"), _T("Avocado")}) item->AddOption(option);
    item->SetReadOnlyEdit(TRUE);
    gridtest::Text apple(_T("Apple"));
    item->EmptyValue(FALSE);
    item->SetValue(apple.v, FALSE);
    grid.SetReadOnly(TRUE);
    Click(At(3, 1));
    grid.SetReadOnly(FALSE);
    // The search starts after the current option and wraps. From Apple at index 0, a skips Banana
    // and finds Avocado at index 2; a second a wraps back to Apple, and b finds Banana.
    Type(L"a");
    EXPECT_EQ(Label(3, 1), CString(_T("Avocado")));
    EXPECT_FALSE(item->IsInPlaceEditing()) << "a key that is not typed into the editor ends it";
    Type(L"a");
    EXPECT_EQ(Label(3, 1), CString(_T("Apple")));
    Type(L"b");
    EXPECT_EQ(Label(3, 1), CString(_T("Banana")));
}

TEST_F(GridEditTest, TypingIntoADateEndsTheEdit) {
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 45000.0;
    CRuzaGridItem* item = new CRuzaGridItem(date);
    grid.GetRow(4)->ReplaceItem(0, item, FALSE, TRUE);
    grid.AdjustLayout();
    grid.SetCurSel(Id(4, 0), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid.SetEditReason(0x400);
    ASSERT_TRUE(grid.EditItem(grid.GetRow(4), NULL));
    // FALSE says that the character was not taken. The call also ends the edit, so the editor
    // pointer must be fetched again afterwards; here it is null.
    EXPECT_FALSE(item->PushChar('7'));
    EXPECT_FALSE(item->IsInPlaceEditing());
    EXPECT_EQ(item->GetEditWnd(), nullptr);
}

TEST_F(GridEditTest, AnItemWithAMaskOrValidCharactersEditsInAMaskedEdit) {
    // The editor of a masked item answers with its whole text, literals
    // included; an item with valid characters alone gets a masked edit
    // without a mask, which refuses other characters.
    struct Case {
        LPCTSTR mask, templ, valid, value;
        bool masked;
        LPCTSTR typed;     // typed at the end of the text
        LPCTSTR expected;  // the editor's text afterwards
    };
    // In the second case x is refused and 3 accepted, so 12 becomes 123; the third has no rules,
    // and the same typing gives 12x3. The first types nothing and shows that the dash is part of
    // the editor's text.
    const Case cases[] = {
        {_T("DD-DD"), _T("__-__"), _T(""), _T("12-34"), true, _T(""), _T("12-34")},
        {_T(""), _T(""), _T("0123456789"), _T("12"), true, _T("x3"), _T("123")},
        {_T(""), _T(""), _T(""), _T("12"), false, _T("x3"), _T("12x3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CRuzaGridItem* item = Item(2, 1);
        // The rounds share one item, so mask, template and valid characters are all set each time,
        // empty ones included; otherwise the first round's mask would carry over.
        item->SetEditMask(c.mask);
        item->SetEditTemplate(c.templ);
        item->SetValidChars(c.valid);
        gridtest::Text value(c.value);
        item->SetValue(value.v, FALSE);
        ClickToEdit(2, 1);
        ASSERT_TRUE(item->IsInPlaceEditing());
        CWnd* edit = item->GetEditWnd();
        ASSERT_NE(edit, nullptr);
        // The downcast gives null for an editor of another class, so the comparison checks both
        // directions: masked where expected and plain where not.
        EXPECT_EQ(DYNAMIC_DOWNCAST(CRuzaMaskEdit, edit) != nullptr, c.masked);
        Key(VK_END);
        Type(c.typed);
        EXPECT_STREQ(EditText().GetString(), c.expected);
        grid.EndEditItem(FALSE);
        Pump();
    }
}

TEST_F(GridEditTest, ASpinItemsEditorHasItsSpinBesideItAndItsRangeOnlyWhenGiven) {
    // The spin control sits at the editor's right end, the edit is its
    // buddy, and a range of 0, 0 leaves the control's own range.
    struct Case {
        int nMin, nMax;
        int expectMin, expectMax;
    };
    // The second case follows -3 to 9 on the same item, so it also shows that the earlier range is
    // not kept: the control reports its own 100 and 0. In the third a zero minimum still counts as
    // a range, because the maximum is not zero.
    const Case cases[] = {{-3, 9, -3, 9}, {0, 0, 100, 0}, {0, 5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMax);
        CRuzaGridItem* item = Item(3, 2);
        item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasSpin);
        item->SetSpinRange(c.nMin, c.nMax);
        ClickToEdit(3, 2);
        ASSERT_TRUE(item->IsInPlaceEditing());
        CSpinButtonCtrl* spin = item->GetSpinWnd();
        ASSERT_NE(spin, nullptr);
        ASSERT_NE(spin->GetSafeHwnd(), (HWND)NULL);
        EXPECT_EQ(spin->GetBuddy(), item->GetEditWnd());
        int lower = 0, upper = 0;
        spin->GetRange(lower, upper);
        EXPECT_EQ(lower, c.expectMin);
        EXPECT_EQ(upper, c.expectMax);
        CRect rectSpin, rectEdit;
        spin->GetWindowRect(rectSpin);
        item->GetEditWnd()->GetWindowRect(rectEdit);
        // Both rectangles are in screen coordinates, so the edges can be compared directly.
        EXPECT_EQ(rectEdit.right, rectSpin.left) << "the edit ends where the spin begins";
        EXPECT_GT(rectSpin.Width(), 0);
        grid.EndEditItem(FALSE);
        Pump();
    }
}

TEST_F(GridEditTest, WhatTheEditorKeysDo) {
    struct Case {
        WORD vk;
        BOOL bShift;
        BOOL bEnds;
    } cases[] = {{VK_RETURN, FALSE, TRUE}, {VK_RETURN, TRUE, FALSE}, {VK_TAB, FALSE, FALSE},
                 {VK_UP, FALSE, FALSE},    {VK_HOME, FALSE, FALSE},  {VK_ESCAPE, FALSE, TRUE}};
    for (const Case& c : cases) {
        ClickToEdit(1, 0);
        ASSERT_TRUE(Item(1, 0)->IsInPlaceEditing());
        if (c.bShift)
            KeyWith({VK_SHIFT}, c.vk);
        else
            Key(c.vk);
        EXPECT_EQ(!Item(1, 0)->IsInPlaceEditing(), c.bEnds) << c.vk << " shift " << c.bShift;
        // Closes the editor for keys that leave it open, such as Tab or Shift with Enter, so that
        // the next round opens a fresh one.
        grid.SetEndEditReason(0x402);
        grid.EndEditItem(FALSE);
        Pump();
    }
}

TEST_F(GridEditTest, AnOpenListTakesTheArrowsAndEnterPicksItsEntry) {
    CRuzaGridItem* item = Item(2, 2);
    for (LPCTSTR option : {_T("A"), _T("B"), _T("C")}) item->AddOption(option);
    item->SetFlags(item->GetFlags() | CRuzaGridItem::kHasList);
    gridtest::Text a(_T("A"));
    item->EmptyValue(FALSE);
    item->SetValue(a.v, FALSE);
    ClickToEdit(2, 2);
    ASSERT_TRUE(item->IsInPlaceEditing());
    CComboBox* pCombo = (CComboBox*)grid.GetRow(2)->GetInPlaceComboWnd();
    ASSERT_NE(pCombo, nullptr);

    Key(VK_F4);
    EXPECT_TRUE(pCombo->GetDroppedState()) << "F4 opens the list";
    // The value A sits at index 0, so one Down brings the open list to B at index 1.
    Key(VK_DOWN);
    EXPECT_TRUE(item->IsInPlaceEditing()) << "Down goes to the open list";
    EXPECT_EQ(pCombo->GetCurSel(), 1);
    // The first Enter only closes the list and copies B into the editor; it takes the second one,
    // with the list closed, to store the text and end the edit.
    Key(VK_RETURN);
    EXPECT_TRUE(item->IsInPlaceEditing()) << "Enter takes the entry and keeps editing";
    EXPECT_FALSE(pCombo->GetDroppedState());
    EXPECT_EQ(EditText(), CString(_T("B")));
    CWnd* pEdit = grid.GetRow(2)->GetInPlaceEditWnd();
    ASSERT_NE(pEdit, nullptr);
    // EM_GETSEL packs the start into the low word and the end into the high word. For the
    // one-letter text B, fully selected, these are 0 and 1.
    const DWORD dwSel = (DWORD)pEdit->SendMessage(EM_GETSEL);
    EXPECT_EQ(LOWORD(dwSel), 0);
    EXPECT_EQ(HIWORD(dwSel), 1) << "the whole text selected";
    Key(VK_RETURN);
    EXPECT_FALSE(item->IsInPlaceEditing()) << "with the list closed Enter ends the edit";
    EXPECT_EQ(Label(2, 2), CString(_T("B")));
}

namespace {

// An editor that is not an edit control: it keeps every selection message it
// is sent.
class CSelectionWatchingEditor : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // EM_SETSEL carries the start in wParam and the end in lParam. The message is noted and
        // then passed on as usual, so the window behaves no differently for being watched.
        if (message == EM_SETSEL) selections.push_back({(int)wParam, (int)lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<int, int>> selections;
};

class CForeignEditorItem : public CRuzaGridItem {
public:
    explicit CForeignEditorItem(const VARIANT& value) : CRuzaGridItem(value) {}
    // Stands in for the item's usual editor with a static control owned by the grid. On failure
    // the object is deleted and NULL returned; on success the same pointer is returned and kept in
    // editor for the test.
    CWnd* CreateInPlaceEdit(CRect rectEdit, BOOL&) override {
        CSelectionWatchingEditor* pEditor = new CSelectionWatchingEditor;
        if (!pEditor->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, rectEdit, GetOwnerList(), 0x7E01)) {
            delete pEditor;
            return NULL;
        }
        editor = pEditor;
        return pEditor;
    }
    // Kept for looking at only and not cleared when an edit ends, so it must not be followed after
    // that.
    CSelectionWatchingEditor* editor = nullptr;
};

}  // namespace

TEST_F(GridEditTest, TheCaretIsPlacedOnlyInAnEditControl) {
    // F2 and a click place the caret in an edit control; an editor of
    // another kind is left alone.
    gridtest::Text text(_T("abc"));
    CForeignEditorItem* item = new CForeignEditorItem(text.v);
    grid.GetRow(2)->ReplaceItem(0, item, FALSE, TRUE);
    grid.AdjustLayout();

    Click(At(2, 0));
    Key(VK_F2);
    ASSERT_TRUE(item->IsInPlaceEditing());
    ASSERT_NE(item->editor, nullptr);
    EXPECT_EQ(item->GetEditWnd(), item->editor);
    // A caret placed by F2 would show up here as a selection message.
    EXPECT_TRUE(item->editor->selections.empty());
    grid.EndEditItem(FALSE);

    // Cleared so that a non-null pointer below proves the second edit made its own editor, and the
    // empty list belongs to that one.
    item->editor = nullptr;
    ClickToEdit(2, 0);
    ASSERT_TRUE(item->IsInPlaceEditing());
    ASSERT_NE(item->editor, nullptr);
    EXPECT_TRUE(item->editor->selections.empty());
    grid.EndEditItem(FALSE);
}
