// Packs ranges of the grid's cells for the clipboard and drag and drop, and
// puts them back: the byte image of both formats, and the checks and
// actions of pasting or dropping it at a cell.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/file.h"
#include "core/object.h"
#include "ole/oledata.h"
#include "ui/grid/RuzaGridItemID.h"
#include "ui/grid/RuzaGridRange.h"
#include "ui/grid/RuzaMarkedGridRange.h"

class CRuzaGridColumnsInfo;

class CRuzaGridCtrl;
class CRuzaGridRow;

class CRuzaGridSerializeManager : public CObject {
public:
    // One serialised range: where it lies relative to the base corner
    // (columns as display positions) and its block of bytes, owned
    // (allocated with malloc).
    struct SerializedRange {
        CRuzaGridRange m_range;
        UINT m_nSize = 0;
        BYTE* m_pData = NULL;
    };

    // The largest block a preparation makes (our own choice); a block read
    // from outside is bounded by the bytes that follow.
    static constexpr UINT kMaxBlockSize = 0x20000000;  // 512 MiB

    explicit CRuzaGridSerializeManager(CRuzaGridCtrl* pGrid);
    ~CRuzaGridSerializeManager() override;

    void Serialize(CArchive&) override {}
    // Bit 1 chooses rows, else bit 2 item ranges; FALSE changes nothing.
    virtual BOOL SetClipboardFormatType(DWORD dwType);
    virtual CLIPFORMAT GetClipboardFormat() const;
    virtual LPCTSTR GetClipboardFormatName() const;
    // The union of the relative ranges, moved by the offset unless a member
    // of it is -1 (then FALSE when it leaves the grid), as column indexes.
    virtual BOOL GetUnionRange(CRuzaGridRange& range, const CRuzaGridItemID* pOffset);
    virtual BOOL GetRangeAt(int nIndex, CRuzaGridRange& range) const;

    CRuzaGridCtrl* GetOwnerGrid() const { return m_pGrid; }

    // ---- the source side, then the target side
    BOOL PrepareDataFromSelection();
    BOOL WriteToFile(CFile* pFile);
    // The bytes WriteToFile writes for the prepared ranges.
    ULONGLONG GetSerializedSize() const;
    BOOL ReadFromFile(CFile* pFile);
    void CleanUp();

    int GetRangeCount() const { return (int)m_lstRanges.GetCount(); }
    BYTE* GetRangeData(int nIndex, UINT& nSize) const;
    int GetBaseRow() const { return m_nBaseRow; }
    int GetBaseColumn() const { return m_nBaseColumn; }
    BOOL IsAllColumns() const { return m_bAllColumns; }
    BOOL IsAllRows() const { return m_bAllRows; }

    // ---- paste and drop: the checks change nothing
    BOOL CanDrop(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin, BOOL bMove, BOOL bInsertAfter);
    BOOL Drop(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin, BOOL bMove, BOOL bInsertAfter);
    BOOL CanPaste(const CRuzaGridItemID& idTarget, BOOL bMove);
    BOOL Paste(const CRuzaGridItemID& idTarget, BOOL bMove);

    // Where the data's base corner lands (row, display position) for a
    // drop from the origin onto the target. (Other code of the layer calls
    // it GetDestTopLeft.)
    CRuzaGridItemID CalcPasteOffset(const CRuzaGridItemID& idOrigin, const CRuzaGridItemID& idTarget);
    CRuzaGridItemID GetDestTopLeft(const CRuzaGridItemID& idOrigin, const CRuzaGridItemID& idTarget) {
        return CalcPasteOffset(idOrigin, idTarget);
    }
    BOOL CanReplaceDestRanges(int nRowOffset, int nColumnOffset, BOOL bQuery);
    // Empties the cells the data was taken from. (Other code of the layer
    // calls it ClearDestRanges.)
    BOOL ClearSourceRanges(BOOL bQuery);
    BOOL ClearDestRanges(BOOL bQuery) { return ClearSourceRanges(bQuery); }
    void InvalidateRanges(const CRuzaGridItemID& offset);

    // ---- range conversions between column indexes and display positions
    BOOL RangeToDisplay(const CRuzaGridRange& rangeIn, CRuzaGridRange& rangeOut) const;
    BOOL RangeToColumns(const CRuzaGridRange& rangeIn, CRuzaGridRange& rangeOut) const;
    BOOL ItemIdToDisplay(const CRuzaGridItemID& idIn, CRuzaGridItemID& idOut) const;

    // 1: whole rows ("RuzaGridCtrlFmt1"); 2: ranges of items.
    DWORD m_nFormatType = 2;

protected:
    void AddSerializedRange(const CRuzaGridRange& range, UINT nSize, BYTE* pData);
    // The objects an archive of the range's block will hold, bounded.
    UINT ObjectTableSize(const CRuzaGridRange& range) const;
    BOOL WriteItemsBlock(CArchive& ar, const CRuzaGridRange& range);
    BOOL WriteRowsBlock(CArchive& ar, const CRuzaGridRange& range);
    BOOL WriteSerializedData(CArchive& ar);
    BOOL ReadSerializedData(CArchive& ar);
    BOOL ReadItemsBlock(CArchive& ar, const CRuzaGridRange& range);
    BOOL ReadRowsBlock(CArchive& ar, const CRuzaGridRange& range);
    BOOL PasteRanges(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin, BOOL bMove);
    BOOL PasteRows(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin, BOOL bMove, BOOL bInsertAfter);
    int InsertPendingRows(int nRow, CList<CRuzaGridRow*, CRuzaGridRow*>& lstRows);
    BOOL RemoveMarkedRows();
    void FreePendingRows();
    // The last row and display position of the grid now.
    void TakeGridBounds();
    // The relative range moved by an offset, refused when it passes the
    // grid's last row or position (or the int range).
    BOOL MoveRange(const CRuzaGridRange& relative, int nRowOffset, int nColumnOffset, CRuzaGridRange& moved) const;
    // The range with its two columns mapped between column indexes and
    // display positions; FALSE for columns out of range.
    BOOL MapRangeColumns(const CRuzaGridRange& rangeIn, CRuzaGridRange& rangeOut,
                         int (CRuzaGridColumnsInfo::*map)(int) const) const;
    // A block opened as a loading archive and handed to the reader.
    BOOL ReadBlock(const SerializedRange& entry, const CRuzaGridRange& range, BOOL bRows);
    void MarkSourceRows();

    int m_nBaseRow = 0;
    int m_nBaseColumn = 0;
    CList<SerializedRange*, SerializedRange*> m_lstRanges;
    BOOL m_bCheckOnly = FALSE;
    CRuzaGridCtrl* m_pGrid;
    BOOL m_bAllColumns = FALSE;
    BOOL m_bAllRows = FALSE;
    int m_nLastColumn = 0;
    int m_nLastRow = 0;
    CMarkedGridRange m_InsertedRows;
    CArray<CMarkedGridRange, const CMarkedGridRange&> m_arrMarkedRanges;
    CList<CRuzaGridRow*, CRuzaGridRow*> m_lstPendingRows;
};
