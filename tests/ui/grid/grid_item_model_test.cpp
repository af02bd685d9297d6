// The grid item in its grid: its archive record, merged cells, the grid's
// texts of booleans, redrawing through the grid window, ending an open
// edit when the value changes, hit testing and the row's line count.
#include "GridTestSupport.h"

#include "ui/grid/RuzaGridMergedCells.h"

using namespace gridtest;

namespace {

// The record of an item, field by field in its documented widths.
std::vector<BYTE> ExpectedRecord(const CRuzaGridItem& item) {
    return Store([&](CArchive& ar) {
        ar << COleVariant(item.m_varItemValue);
        ar << (DWORD)item.m_dwUserData << item.m_strMask << item.m_strMaskTemplate << item.m_strAllowedChars;
        ar << (DWORD)item.m_lstChoices.GetCount();
        for (POSITION pos = item.m_lstChoices.GetHeadPosition(); pos != NULL;) ar << item.m_lstChoices.GetNext(pos);
        ar << (LONG)item.m_nComboMinWidth << (LONG)item.m_nDropDownHeight << (LONG)item.m_bIsEnabled
           << (LONG)item.m_bEditable << (DWORD)item.m_dwItemFlags << (LONG)item.m_nSpinMin << (LONG)item.m_nSpinMax
           << (DWORD)item.m_clrBack << (DWORD)item.m_clrFore << (LONG)item.m_nImageIndex;
    });
}

void Fill(CRuzaGridItem& item) {
    item.m_dwUserData = 0x01020304;
    item.m_strMask = _T("LLL");
    item.m_strMaskTemplate = _T("___");
    item.m_strAllowedChars = _T("abc\x00e9");
    item.m_lstChoices.AddTail(CString(_T("one")));
    item.m_lstChoices.AddTail(CString(_T("two")));
    item.m_nComboMinWidth = 77;
    item.m_nDropDownHeight = 333;
    item.m_bIsEnabled = FALSE;
    item.m_bEditable = FALSE;
    item.m_dwItemFlags = 0x605;
    item.m_nSpinMin = -3;
    item.m_nSpinMax = 9;
    item.m_clrBack = RGB(1, 2, 3);
    item.m_clrFore = RGB(4, 5, 6);
    item.m_nImageIndex = 12;
    item.m_bReadOnlyEdit = TRUE;
}

// Counts deletions of merged-cell objects.
class CCountedMerged : public CRuzaGridMergedCells {
public:
    explicit CCountedMerged(int* deleted) : CRuzaGridMergedCells(CRuzaGridRange(0, 0, 1, 0)), m_deleted(deleted) {}
    ~CCountedMerged() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// Records the grid's part of editing.
class CEditGrid : public CRuzaGridCtrl {
public:
    CRuzaGridRow* editedRow = NULL;
    POINT editPoint = {-1, -1};
    DWORD reasonAtEdit = 0;
    int endNotices = 0;
    BOOL EditItem(CRuzaGridRow* pRow, LPPOINT lpt) override {
        editedRow = pRow;
        if (lpt != NULL) editPoint = *lpt;
        reasonAtEdit = m_dwBeginEditReason;
        return TRUE;
    }
    void OnEndInplaceEdit(CRuzaGridItem* pItem) override {
        ++endNotices;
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
    EXPECT_EQ(Store([&](CArchive& ar) { read.WriteToArchive(ar); }), bytes);
    EXPECT_EQ(read.GetLabel(), CString(_T("Step 3 of 5 ")));
    EXPECT_EQ(read.m_lstChoices.GetCount(), 2);
    // Not part of the record.
    EXPECT_FALSE(read.m_bReadOnlyEdit);

    // Skipping reads the whole record and stores nothing.
    CRuzaGridItem skipped;
    Load(bytes, [&](CArchive& ar) {
        EXPECT_TRUE(skipped.ReadFromArchive(ar, TRUE));
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
    EXPECT_EQ(skipped.GetValue().vt, VT_EMPTY);
    EXPECT_EQ(skipped.m_dwItemFlags, 0x20u);
}

TEST(GridItemRecord, ObjectRecordsKeepTheClassAndCorruptOnesAreRefused) {
    CRuzaGridItem item(I4(41));
    Fill(item);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { ar << static_cast<const CObject*>(&item); });
    CRuzaGridItem* read = NULL;
    Load(bytes, [&](CArchive& ar) { ReadGridItemFromArchive(ar, read); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), CString(_T("41")));
    EXPECT_EQ(read->m_nImageIndex, 12);
    delete read;

    // Every cut of the record is an archive error, and nothing leaks.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + cut);
        BOOL thrown = FALSE;
        try {
            Load(truncated, [&](CArchive& ar) { ReadGridItemFromArchive(ar, read); });
        } catch (CException* e) {
            thrown = TRUE;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << cut;
    }

    // An option count the record cannot hold is refused before anything is
    // read or stored: a huge one and one beyond the bytes that follow.
    const std::vector<BYTE> record = Store([&](CArchive& ar) { item.WriteToArchive(ar); });
    const std::vector<BYTE> head = Store([&](CArchive& ar) {
        ar << COleVariant(item.m_varItemValue) << (DWORD)item.m_dwUserData << item.m_strMask << item.m_strMaskTemplate
           << item.m_strAllowedChars;
    });
    for (DWORD count : {0xFFFFFFFFu, 0x10001u, 500u}) {
        std::vector<BYTE> corrupt = record;
        std::memcpy(&corrupt[head.size()], &count, 4);
        CRuzaGridItem target(I4(5));
        Load(corrupt, [&](CArchive& ar) { EXPECT_FALSE(target.ReadFromArchive(ar, FALSE)) << count; });
        EXPECT_EQ(target.GetValue().lVal, 5);
        EXPECT_EQ(target.m_lstChoices.GetCount(), 0);
    }
}

TEST(GridMergedCells, SharedObjectsFollowTheirReferences) {
    int deleted = 0;
    CRuzaGridMergedCells* merged = new CCountedMerged(&deleted);
    {
        CRuzaGridItem a, b;
        a.SetMergedCells(merged);
        b.SetMergedCells(merged);
        EXPECT_EQ(merged->GetRefCount(), 2);
        // Setting the object an item holds keeps it alive, also when the
        // item holds its only reference.
        b.SetMergedCells(NULL);
        a.m_bTextStale = FALSE;
        a.SetMergedCells(merged);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(merged->GetRefCount(), 1);
        EXPECT_TRUE(a.m_bTextStale);
        EXPECT_TRUE(a.NeedsMultiLineEdit());
        CRuzaGridRange range;
        EXPECT_TRUE(a.GetMergedRange(range));
        EXPECT_EQ(range, CRuzaGridRange(0, 0, 1, 0));
        EXPECT_FALSE(b.GetMergedRange(range));
        EXPECT_EQ(b.GetMergedRect(), CRect(0, 0, 0, 0));
    }
    EXPECT_EQ(deleted, 1);

    CRuzaGridMergedCells kept;
    kept.SetAutoDelete(FALSE);
    kept.SetVisibleItem(CRect(), CRuzaGridItemID(1, 1));
    kept.SetVisibleItem(CRect(0, 0, 5, 5), CRuzaGridItemID(-1, -1));
    EXPECT_FALSE(kept.IsVisibleItemSet());
    kept.SetVisibleItem(CRect(0, 0, 5, 5), CRuzaGridItemID::All());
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
    item->m_bTextStale = TRUE;
    EXPECT_EQ(item->GetLabel(), CString(_T("Yes")));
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
    item->m_rectItem.SetRect(10, 20, 60, 40);

    grid.m_bNoUpdateWindow = TRUE;
    item->SetValue(I4(55), TRUE);
    CRect update;
    ASSERT_TRUE(grid.GetUpdateRect(&update));
    EXPECT_EQ(update, item->m_rectItem);

    grid.m_bNoUpdateWindow = FALSE;
    item->SetTextColor(RGB(0, 128, 0), TRUE);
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
    item->m_rectItem.SetRect(30, 40, 90, 60);
    item->m_bEditing = TRUE;
    item->m_pEditWnd = new CWnd;

    item->SetValue(I4(9), FALSE);
    EXPECT_FALSE(item->m_bEditing);
    EXPECT_EQ(item->m_pEditWnd, nullptr);
    EXPECT_EQ(grid.endNotices, 1);
    EXPECT_EQ(grid.editedRow, row);
    EXPECT_EQ(grid.editPoint.x, 30);
    EXPECT_EQ(grid.editPoint.y, 40);
    EXPECT_EQ(grid.reasonAtEdit, 0x4000u);
    EXPECT_EQ(item->GetLabel(), CString(_T("9")));

    // A value of another type changes nothing, also not the edit.
    grid.editedRow = NULL;
    item->m_bEditing = TRUE;
    Text text(_T("x"));
    item->SetValue(text.v, TRUE);
    EXPECT_TRUE(item->m_bEditing);
    EXPECT_EQ(grid.editedRow, nullptr);
    item->m_bEditing = FALSE;
}

TEST(GridItemInGrid, ResetHitTestAndRowLines) {
    CRuzaGridItem item(I4(3), 9, _T("m"));
    item.m_lstChoices.AddTail(CString(_T("a")));
    item.SetImage(4, FALSE);
    EXPECT_TRUE(item.Reset(FALSE));
    EXPECT_EQ(item.GetValue().vt, VT_EMPTY);
    EXPECT_EQ(item.m_dwItemFlags, 0u);
    EXPECT_EQ(item.m_dwUserData, 0u);
    EXPECT_EQ(item.m_nImageIndex, -1);
    EXPECT_TRUE(item.m_lstChoices.IsEmpty());

    item.m_rectItem.SetRect(10, 10, 20, 20);
    int area = 0;
    EXPECT_EQ(item.HitTest(CPoint(20, 15), &area), &item);
    EXPECT_EQ(area, 2);
    EXPECT_EQ(item.HitTest(CPoint(21, 15)), nullptr);

    CRuzaGridRow row;
    row.m_nLines = 3;
    CRuzaGridItem wrapped;
    wrapped.SetOwnerRow(&row);
    EXPECT_EQ(wrapped.m_dwItemFlags, 0x610u);
    wrapped.SetOwnerRow(NULL);
}
