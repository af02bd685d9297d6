// The grid item in its grid: its archive record, merged cells, the grid's
// texts of booleans, redrawing through the grid window, ending an open
// edit when the value changes, hit testing and the row's line count.
#include "GridTestSupport.h"

#include "ui/grid/RuzaGridMergedCells.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridtest;

namespace {

// The record of an item, field by field in its documented widths.
std::vector<BYTE> ExpectedRecord(const CRuzaGridItem& item) {
    // Built from the getters and not from WriteToArchive, so that comparing the two catches a
    // field whose width or place has changed. The casts fix the stored sizes: each DWORD and LONG
    // takes four bytes, whatever type the getter returns.
    return Store([&](CArchive& ar) {
        ar << COleVariant(item.GetValue());
        ar << (DWORD)item.GetData() << item.GetEditMask() << item.GetEditTemplate() << item.GetValidChars();
        // The count goes ahead of the strings, so a reader knows how many to expect. The
        // corrupt-record test overwrites exactly these four bytes.
        ar << (DWORD)item.GetOptions().GetCount();
        for (POSITION pos = item.GetOptions().GetHeadPosition(); pos != NULL;) ar << item.GetOptions().GetNext(pos);
        ar << (LONG)item.GetComboMinWidth() << (LONG)item.GetDropDownHeight() << (LONG)item.IsEnabled()
           << (LONG)item.IsAllowEdit() << (DWORD)item.GetFlags() << (LONG)item.GetSpinMin() << (LONG)item.GetSpinMax()
           << (DWORD)item.GetBackgroundColor() << (DWORD)item.GetTextColor() << (LONG)item.GetImage();
    });
}

// Sets each archived field besides the value, mostly to numbers and texts that differ from one
// another, so that two swapped fields show up in the bytes: the spin limits are -3 and 9, the two
// colours share no component.
void Fill(CRuzaGridItem& item) {
    item.SetData(0x01020304);
    item.SetEditMask(_T("LLL"));
    item.SetEditTemplate(_T("___"));
    // The last character lies outside ASCII, so the string's way through the archive is tried with
    // more than plain letters.
    item.SetValidChars(_T("abc\x00e9"));
    item.AddOption(CString(_T("one")));
    item.AddOption(CString(_T("two")));
    item.SetComboMinWidth(77);
    item.SetDropDownHeight(333);
    item.Enable(FALSE);
    item.AllowEdit(FALSE);
    item.SetFlags(CRuzaGridItem::kWordWrap | CRuzaGridItem::kMultiLine | CRuzaGridItem::kHasSpin |
                  CRuzaGridItem::kHasList);
    item.SetSpinRange(-3, 9);
    item.SetBackgroundColor(RGB(1, 2, 3), FALSE);
    item.SetTextColor(RGB(4, 5, 6), FALSE);
    item.SetImage(12, FALSE);
    // The one setting made here that is not archived. It has to be TRUE in the source item, or the
    // FALSE found after reading would prove nothing.
    item.SetReadOnlyEdit(TRUE);
}

// Counts deletions of merged-cell objects.
class CCountedMerged : public CRuzaGridMergedCells {
public:
    explicit CCountedMerged(int* deleted) : CRuzaGridMergedCells(CRuzaGridRange(0, 0, 1, 0)), m_deleted(deleted) {}
    ~CCountedMerged() override { ++*m_deleted; }

private:
    // Belongs to the test and must outlive the object, as the destructor writes through it.
    int* m_deleted;
};

// Records the grid's part of editing.
class CEditGrid : public CRuzaGridCtrl {
public:
    CRuzaGridRow* editedRow = NULL;
    // Stays at (-1, -1) when EditItem is not called or gets no point.
    POINT editPoint = {-1, -1};
    DWORD reasonAtEdit = 0;
    int endNotices = 0;
    // Replaces the grid's own editing without calling the base class, so no edit control opens. It
    // only notes what it was asked for and reports success.
    BOOL EditItem(CRuzaGridRow* pRow, LPPOINT lpt) override {
        editedRow = pRow;
        if (lpt != NULL) editPoint = *lpt;
        reasonAtEdit = GridPeer::GetEditReason(*this);
        return TRUE;
    }
    void OnEndInplaceEdit(CRuzaGridItem* pItem) override {
        ++endNotices;
        // The base class still runs, so the notice is counted on top of the grid's own handling.
        CRuzaGridCtrl::OnEndInplaceEdit(pItem);
    }
};

}  // namespace

TEST(GridItemRecord, WrittenInTheDocumentedLayoutAndReadBackWhole) {
    Text value(_T("Step 3 of 5 "));
    CRuzaGridItem item(value.v);
    Fill(item);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { item.WriteToArchive(ar); });
    EXPECT_EQ(bytes, ExpectedRecord(item));

    CRuzaGridItem read;
    Load(bytes, [&](CArchive& ar) { EXPECT_TRUE(read.ReadFromArchive(ar, FALSE)); });
    // Writing the read item out again compares all archived fields in one step; a field lost or
    // altered on reading would change the bytes.
    EXPECT_EQ(Store([&](CArchive& ar) { read.WriteToArchive(ar); }), bytes);
    EXPECT_EQ(read.GetLabel(), CString(_T("Step 3 of 5 ")));
    EXPECT_EQ(read.GetOptions().GetCount(), 2);
    // Not part of the record.
    EXPECT_FALSE(read.IsReadOnlyEdit());

    // Skipping reads the whole record and stores nothing.
    CRuzaGridItem skipped;
    Load(bytes, [&](CArchive& ar) {
        EXPECT_TRUE(skipped.ReadFromArchive(ar, TRUE));
        // An empty buffer shows that the skip consumed the record to its last byte. Stopping short
        // would leave whatever follows in an archive to be read from the wrong position.
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
    // Still as constructed: no value, and the default flag instead of the four that Fill sets.
    EXPECT_EQ(skipped.GetValue().vt, VT_EMPTY);
    EXPECT_EQ(skipped.GetFlags(), CRuzaGridItem::kAlignVCenter);
}

TEST(GridItemRecord, ObjectRecordsKeepTheClassAndCorruptOnesAreRefused) {
    CRuzaGridItem item(I4(41));
    Fill(item);
    // The cast selects the archive's operator for objects, which writes the class ahead of the
    // item's own data. This makes the stream different from the bare record that WriteToArchive
    // gives.
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { ar << static_cast<const CObject*>(&item); });
    CRuzaGridItem* read = NULL;
    Load(bytes, [&](CArchive& ar) { ReadGridItemFromArchive(ar, read); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), CString(_T("41")));
    EXPECT_EQ(read->GetImage(), 12);
    // The reader hands out a new item that belongs to the caller.
    delete read;

    // Every cut of the record is an archive error, and nothing leaks.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // Lengths run from zero to one byte short of the whole; the complete record is left out
        // because it reads without an error.
        std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + cut);
        BOOL thrown = FALSE;
        try {
            Load(truncated, [&](CArchive& ar) { ReadGridItemFromArchive(ar, read); });
        } catch (CException* e) {
            thrown = TRUE;
            // The exception is caught by pointer, so it must be released through its own Delete.
            e->Delete();
        }
        EXPECT_TRUE(thrown) << cut;
    }

    // An option count the record cannot hold is refused before anything is
    // read or stored: a huge one and one beyond the bytes that follow.
    const std::vector<BYTE> record = Store([&](CArchive& ar) { item.WriteToArchive(ar); });
    // Holds just the fields ahead of the option count, so its size is the count's offset in the
    // record. It has to follow the same order as ExpectedRecord, or the patch below lands on
    // another field.
    const std::vector<BYTE> head = Store([&](CArchive& ar) {
        ar << COleVariant(item.GetValue()) << (DWORD)item.GetData() << item.GetEditMask() << item.GetEditTemplate()
           << item.GetValidChars();
    });
    // Even 500 cannot fit: after the count come two short strings and ten four-byte fields, while
    // 500 strings need at least a length byte each.
    for (DWORD count : {0xFFFFFFFFu, 0x10001u, 500u}) {
        std::vector<BYTE> corrupt = record;
        std::memcpy(&corrupt[head.size()], &count, 4);
        CRuzaGridItem target(I4(5));
        // A bad count is reported by the return value, whereas a truncated record throws.
        Load(corrupt, [&](CArchive& ar) { EXPECT_FALSE(target.ReadFromArchive(ar, FALSE)) << count; });
        // The record's value, 41, stands ahead of the bad count, yet the target keeps its 5: a
        // refused record leaves no half-read item behind.
        EXPECT_EQ(target.GetValue().lVal, 5);
        EXPECT_EQ(target.GetOptions().GetCount(), 0);
    }
}

TEST(GridMergedCells, SharedObjectsFollowTheirReferences) {
    int deleted = 0;
    CRuzaGridMergedCells* merged = new CCountedMerged(&deleted);
    {
        CRuzaGridItem a, b;
        a.SetMergedCells(merged);
        b.SetMergedCells(merged);
        // Two items, two references: the code that created the object holds none and never deletes
        // it.
        EXPECT_EQ(merged->GetRefCount(), 2);
        // Setting the object an item holds keeps it alive, also when the
        // item holds its only reference.
        b.SetMergedCells(NULL);
        // Cleared first, so that the stale text seen below can only come from setting the merged
        // cells again.
        a.SetTextStale(FALSE);
        // The count is 1 here. Releasing the old object before adding the new reference would take
        // it to 0 and delete the very object being set.
        a.SetMergedCells(merged);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(merged->GetRefCount(), 1);
        EXPECT_TRUE(a.IsTextStale());
        EXPECT_TRUE(a.NeedsMultiLineEdit());
        CRuzaGridRange range;
        EXPECT_TRUE(a.GetMergedRange(range));
        EXPECT_EQ(range, CRuzaGridRange(0, 0, 1, 0));
        EXPECT_FALSE(b.GetMergedRange(range));
        EXPECT_EQ(b.GetMergedRect(), CRect(0, 0, 0, 0));
    }
    // The item a held the last reference, so the object went with it at the end of the block, and
    // only once.
    EXPECT_EQ(deleted, 1);

    CRuzaGridMergedCells kept;
    // This object lives on the stack and must not be deleted through its reference count.
    kept.SetAutoDelete(FALSE);
    // Neither an empty rectangle nor the identifier (-1, -1) is recorded, so after both calls the
    // visible item is still unset.
    kept.SetVisibleItem(CRect(), CRuzaGridItemID(1, 1));
    kept.SetVisibleItem(CRect(0, 0, 5, 5), CRuzaGridItemID(-1, -1));
    EXPECT_FALSE(kept.IsVisibleItemSet());
    kept.SetVisibleItem(CRect(0, 0, 5, 5), CRuzaGridItemID::All());
    // Ignored, because the first item recorded in a pass stays until the reset.
    kept.SetVisibleItem(CRect(0, 0, 5, 5), CRuzaGridItemID(3, 4));
    EXPECT_TRUE(kept.GetVisibleItemID().IsAll());
    // A new pass records its own first item.
    kept.ResetVisibleItem();
    kept.SetVisibleItem(CRect(0, 0, 5, 5), CRuzaGridItemID(3, -1));
    EXPECT_EQ(kept.GetVisibleItemID(), CRuzaGridItemID(3, -1));
}

TEST(GridMergedCells, MergedItemsShowTheMainItem) {
    CRuzaGridCtrl grid;
    grid.AddRow(RowOf({I4(1), I4(2)}), FALSE);
    grid.AddRow(RowOf({I4(3), I4(4)}), FALSE);
    CRuzaGridMergedCells* merged = new CRuzaGridMergedCells(CRuzaGridRange(0, 0, 1, 1));
    CRuzaGridItem* main = grid.GetRow(0)->GetItem(0);
    CRuzaGridItem* other = grid.GetRow(1)->GetItem(1);
    main->SetMergedCells(merged);
    other->SetMergedCells(merged);
    EXPECT_EQ(main->GetMergedMainItem(), main);
    EXPECT_EQ(other->GetMergedMainItem(), main);
    // The item's own value is 4; the label comes from the main item at the range's top-left
    // corner, whose value is 1.
    EXPECT_EQ(other->GetLabel(), CString(_T("1")));
}

TEST(GridItemInGrid, BooleansUseTheGridsTexts) {
    CRuzaGridCtrl grid;
    VARIANT flag = Of(VT_BOOL);
    flag.boolVal = VARIANT_TRUE;
    CRuzaGridRow* row = RowOf({flag});
    grid.AddRow(row, FALSE);
    CRuzaGridItem* item = row->GetItem(0);
    EXPECT_EQ(item->GetLabel(), CString(_T("True")));
    grid.SetTrueFalseTexts(_T("Yes"), _T("No"));
    // Marks the kept text as outdated, so the next GetLabel builds it from the grid's new pair.
    item->SetTextStale(TRUE);
    EXPECT_EQ(item->GetLabel(), CString(_T("Yes")));
    // The true text is now "Yes", so "True" no longer matches. Such a text is accepted and stored
    // as false, not refused.
    EXPECT_TRUE(item->TextToValue(_T("True")));
    EXPECT_EQ(item->GetValue().boolVal, VARIANT_FALSE);
    EXPECT_TRUE(item->TextToValue(_T("Yes")));
    EXPECT_EQ(item->GetValue().boolVal, VARIANT_TRUE);
}

TEST(GridItemInGrid, RedrawInvalidatesTheItemAndPaintsAtOnceUnlessHeld) {
    CRuzaGridCtrl grid;
    GridWindow window(grid);
    CRuzaGridRow* row = RowOf({I4(0)});
    grid.AddRow(row, FALSE);
    CRuzaGridItem* item = row->GetItem(0);
    item->SetItemRect(CRect(10, 20, 60, 40));

    grid.SetNoUpdateWindow(TRUE);
    item->SetValue(I4(55), TRUE);
    CRect update;
    // While updates are held, the redraw only marks the item's rectangle, which stays pending.
    ASSERT_TRUE(grid.GetUpdateRect(&update));
    EXPECT_EQ(update, item->GetItemRect());

    grid.SetNoUpdateWindow(FALSE);
    item->SetTextColor(RGB(0, 128, 0), TRUE);
    // Nothing is pending after an immediate repaint, including the rectangle left over from the
    // held redraw.
    EXPECT_FALSE(grid.GetUpdateRect(&update));

    // No redraw asked: nothing is invalidated, the text is only stale.
    item->SetValue(I4(56), FALSE);
    EXPECT_FALSE(grid.GetUpdateRect(&update));
    EXPECT_EQ(item->GetLabel(), CString(_T("56")));
}

TEST(GridItemInGrid, SetValueEndsAnOpenEditAndOpensItAgain) {
    CEditGrid grid;
    CRuzaGridRow* row = RowOf({I4(1)});
    grid.AddRow(row, FALSE);
    CRuzaGridItem* item = row->GetItem(0);
    item->SetItemRect(CRect(30, 40, 90, 60));
    item->SetInPlaceEditing(TRUE);
    // An open edit is imitated by the flag and a CWnd without a real window.
    item->SetEditWnd(new CWnd);

    item->SetValue(I4(9), FALSE);
    EXPECT_FALSE(item->IsInPlaceEditing());
    EXPECT_EQ(item->GetEditWnd(), nullptr);
    EXPECT_EQ(grid.endNotices, 1);
    EXPECT_EQ(grid.editedRow, row);
    // The edit is reopened at the top-left corner of the item's rectangle, (30, 40).
    EXPECT_EQ(grid.editPoint.x, 30);
    EXPECT_EQ(grid.editPoint.y, 40);
    EXPECT_EQ(grid.reasonAtEdit, 0x4000u);
    EXPECT_EQ(item->GetLabel(), CString(_T("9")));

    // A value of another type changes nothing, also not the edit.
    grid.editedRow = NULL;
    item->SetInPlaceEditing(TRUE);
    Text text(_T("x"));
    item->SetValue(text.v, TRUE);
    EXPECT_TRUE(item->IsInPlaceEditing());
    EXPECT_EQ(grid.editedRow, nullptr);
    item->SetInPlaceEditing(FALSE);
}

TEST(GridItemInGrid, ResetHitTestAndRowLines) {
    CRuzaGridItem item(I4(3), 9, _T("m"));
    item.AddOption(CString(_T("a")));
    item.SetImage(4, FALSE);
    EXPECT_TRUE(item.Reset(FALSE));
    EXPECT_EQ(item.GetValue().vt, VT_EMPTY);
    // Reset clears the flags completely, also the vertical centring that a new item starts with.
    EXPECT_EQ(item.GetFlags(), 0u);
    EXPECT_EQ(item.GetData(), 0u);
    EXPECT_EQ(item.GetImage(), -1);
    EXPECT_TRUE(item.GetOptions().IsEmpty());

    item.SetItemRect(CRect(10, 10, 20, 20));
    int area = 0;
    // The right edge counts as inside: x = 20 hits and 21 misses, unlike CRect::PtInRect, which
    // leaves the right edge out.
    EXPECT_EQ(item.HitTest(CPoint(20, 15), &area), &item);
    EXPECT_EQ(area, 2);
    EXPECT_EQ(item.HitTest(CPoint(21, 15)), nullptr);

    CRuzaGridRow row;
    row.SetLinesNumber(3);
    CRuzaGridItem wrapped;
    wrapped.SetOwnerRow(&row);
    // A row of three lines adds wrapping and multiple lines to the item's flags and replaces
    // vertical centring with top alignment.
    EXPECT_EQ(wrapped.GetFlags(), CRuzaGridItem::kWordWrap | CRuzaGridItem::kMultiLine | CRuzaGridItem::kAlignTop);
    // The item was never added to the row, only linked to it, so the test undoes the link itself.
    wrapped.SetOwnerRow(NULL);
}
