// The byte image of serialised ranges (both formats), and pasting or
// dropping it into the grid.
#include "ui/grid/RuzaGridSerializeManager.h"

#include "core/exceptions.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGrowingFile.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"
#include "user/clipboard.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The string is a function static, so the reference stays valid after the call;
// GetClipboardFormatName hands out a pointer into it.
const CString& RowsFormatName() {
    static const CString strName(_T("RuzaGridCtrlFmt1"));
    return strName;
}
const CString& RangesFormatName() {
    static const CString strName(_T("RuzaGridCtrlFmt2"));
    return strName;
}
// Both identifiers are shared by every manager object. 0 means not registered yet, so a
// registration that failed is tried again by the next constructor.
CLIPFORMAT g_cfRows = 0;
CLIPFORMAT g_cfRanges = 0;

// The archives over memory files use a buffer of this size.
const int kArchiveBufferSize = 4096;
// A range record without its block: top, left, rows, columns, size.
const ULONGLONG kRangeRecordSize = 20;
// The fields before the ranges: format, base row, base column, count.
const ULONGLONG kImageHeaderSize = 16;
// The object table of an archive is sized for at most this many objects
// up front; a larger block grows it from there.
const ULONGLONG kMaxObjectTableSize = 1 << 22;

// How many bytes a loading archive has left: what its file holds past the
// archive's position. Files that cannot tell give no bound.
ULONGLONG ArchiveBytesLeft(CArchive& ar) {
    CFile* pFile = ar.GetFile();
    // The largest ULONGLONG value stands for "no bound": a block size compared with it is never
    // greater.
    if (pFile == NULL) return (ULONGLONG)-1;
    // On a loading archive, Flush moves the file back over the bytes that were buffered but not
    // yet read. Without it GetPosition would give the end of the buffered part, and the count
    // would be too small by up to one buffer.
    ar.Flush();
    const ULONGLONG nLength = pFile->GetLength();
    const ULONGLONG nPosition = pFile->GetPosition();
    return nLength > nPosition ? nLength - nPosition : 0;
}

// Whether the next object record of a loading archive makes a new object.
// A record may instead refer back to an object read earlier in the block:
// an item the check has deleted already, or one the paste has put into
// another cell. Such a record is refused before it is read (our own rule;
// the grid's writer never makes one).
BOOL NextRecordIsNewObject(CArchive& ar) {
    // Peeks at the tag that starts an MFC object record and puts the file position back for the
    // real read. A set class tag means that a class and a new object follow. For example 0xFFFF
    // (new class) or 0x8001 (class at index 1) gives TRUE, while 0 (null object) or 0x0002
    // (reference back) gives FALSE.
    CFile* pFile = ar.GetFile();
    if (pFile == NULL) return FALSE;
    ar.Flush();  // the unread bytes go back to the file
    WORD wTag = 0;
    if (pFile->Read(&wTag, sizeof(wTag)) != sizeof(wTag)) return FALSE;
    // Archives with many objects write this marker first and a 32-bit tag after it, so in that
    // case the answer lies in the following DWORD.
    if (wTag != CArchive::wBigObjectTag) {
        pFile->Seek(-(LONGLONG)sizeof(wTag), CFile::current);
        return (wTag & CArchive::wClassTag) != 0;
    }
    DWORD dwTag = 0;
    const UINT nRead = pFile->Read(&dwTag, sizeof(dwTag));
    // Goes back over what was really read, 2 + 4 = 6 bytes or fewer at the end of the file. The
    // cast comes before the minus sign because the sum is unsigned.
    pFile->Seek(-(LONGLONG)(sizeof(wTag) + nRead), CFile::current);
    return nRead == sizeof(dwTag) && (dwTag & CArchive::dwBigClassTag) != 0;
}

// Extraction throws at the end of the archive instead of returning an error, so callers run inside
// Guarded, which turns a cut-off image into FALSE.
LONG ReadLong(CArchive& ar) {
    LONG n = 0;
    ar >> n;
    return n;
}

// Runs a step that reads or writes an archive; exceptions of the platform
// (archive, file, memory) and anything a record reader throws give FALSE.
template <class Step>
BOOL Guarded(Step step) {
    // Only the return value is replaced when the step throws. What the step changed through its
    // captured references before that stays changed, for example ranges already added to the list.
    try {
        return step();
    } catch (CException* e) {
        // MFC throws its exceptions as pointers, and the handler that ends one has to release it
        // through Delete.
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (...) {
    }
    return FALSE;
}

}  // namespace

CRuzaGridSerializeManager::CRuzaGridSerializeManager(CRuzaGridCtrl* pGrid)
    : m_lstRanges(10), m_pGrid(pGrid), m_lstPendingRows(10) {
    if (g_cfRows == 0) g_cfRows = (CLIPFORMAT)::RegisterClipboardFormat(RowsFormatName());
    if (g_cfRanges == 0) g_cfRanges = (CLIPFORMAT)::RegisterClipboardFormat(RangesFormatName());
}

CRuzaGridSerializeManager::~CRuzaGridSerializeManager() {
    CleanUp();
    m_lstRanges.RemoveAll();
    m_arrMarkedRanges.RemoveAll();
    m_lstPendingRows.RemoveAll();
}

void CRuzaGridSerializeManager::CleanUp() {
    // Each entry owns its block. The blocks are released with free, so whoever hands one to
    // AddSerializedRange must pass memory that free accepts, such as the malloc buffer in
    // ReadSerializedData.
    while (!m_lstRanges.IsEmpty()) {
        SerializedRange* pEntry = m_lstRanges.RemoveHead();
        std::free(pEntry->m_pData);
        delete pEntry;
    }
    m_nBaseRow = m_nBaseColumn = 0;
    m_bAllColumns = m_bAllRows = FALSE;
    // With no data loaded the bounds are 0, and they mean something only after TakeGridBounds.
    // PrepareDataFromSelection and ReadSerializedData therefore call CleanUp first and
    // TakeGridBounds second. The format type is left as it was.
    m_nLastColumn = m_nLastRow = 0;
    FreePendingRows();
}

BOOL CRuzaGridSerializeManager::SetClipboardFormatType(DWORD dwType) {
    // The lowest bit wins when both are set, so 3 selects format 1 (whole rows) and not format 2
    // (cell ranges). With neither bit set the current type stays and the result is FALSE.
    if (dwType & 0x1) {
        m_nFormatType = 1;
    } else if (dwType & 0x2) {
        m_nFormatType = 2;
    } else {
        return FALSE;
    }
    return TRUE;
}

CLIPFORMAT CRuzaGridSerializeManager::GetClipboardFormat() const { return m_nFormatType == 1 ? g_cfRows : g_cfRanges; }

LPCTSTR CRuzaGridSerializeManager::GetClipboardFormatName() const {
    return m_nFormatType == 1 ? (LPCTSTR)RowsFormatName() : (LPCTSTR)RangesFormatName();
}

BOOL CRuzaGridSerializeManager::GetRangeAt(int nIndex, CRuzaGridRange& range) const {
    if (nIndex < 0 || nIndex >= m_lstRanges.GetCount()) return FALSE;
    // The range handed out is relative to the base corner and counts columns in display positions.
    // It needs the base row and column added before it names cells of the grid.
    range = m_lstRanges.GetAt(m_lstRanges.FindIndex(nIndex))->m_range;
    return TRUE;
}

// The pointer still belongs to the list entry and dies with the next CleanUp; callers must not
// free it. A bad index gives NULL and size 0.
BYTE* CRuzaGridSerializeManager::GetRangeData(int nIndex, UINT& nSize) const {
    nSize = 0;
    if (nIndex < 0 || nIndex >= m_lstRanges.GetCount()) return NULL;
    const SerializedRange* pEntry = m_lstRanges.GetAt(m_lstRanges.FindIndex(nIndex));
    nSize = pEntry->m_nSize;
    return pEntry->m_pData;
}

// Takes over pData, which CleanUp later frees. Entries keep the order in which they were added,
// and that is also the order of writing and pasting.
void CRuzaGridSerializeManager::AddSerializedRange(const CRuzaGridRange& range, UINT nSize, BYTE* pData) {
    SerializedRange* pEntry = new SerializedRange;
    pEntry->m_range = range;
    pEntry->m_nSize = nSize;
    pEntry->m_pData = pData;
    m_lstRanges.AddTail(pEntry);
}

void CRuzaGridSerializeManager::TakeGridBounds() {
    if (m_pGrid == NULL) return;
    // These are last indexes, not counts, so an empty grid gives -1 and MoveRange then refuses a
    // range that ends at 0 or beyond. MoveRange and the all-rows and all-columns tests use these
    // stored values until they are taken again.
    m_nLastColumn = m_pGrid->GetColumnsInfo().GetColumnCount(TRUE) - 1;
    m_nLastRow = m_pGrid->GetTotalRowCount(FALSE) - 1;
}

// ---------------------------------------------------------------- conversions

BOOL CRuzaGridSerializeManager::MapRangeColumns(const CRuzaGridRange& rangeIn, CRuzaGridRange& rangeOut,
                                                int (CRuzaGridColumnsInfo::*map)(int) const) const {
    // Shared by both directions of the conversion: the member pointer picks column to position or
    // position to column. Rows pass through unchanged.
    if (m_pGrid == NULL || m_pGrid->GetSafeHwnd() == NULL) return FALSE;
    const CRuzaGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int nCount = columns.GetColumnCount(FALSE);
    if (rangeIn.m_nLeft < 0 || rangeIn.m_nLeft >= nCount || rangeIn.m_nRight < 0 || rangeIn.m_nRight >= nCount)
        return FALSE;
    CRuzaGridRange range = rangeIn;
    // Just the two edges are mapped, not the columns between them. If columns 0, 1, 2 are shown in
    // reverse order, the edges 0 and 2 become 2 and 0, which is why Normalize has to follow.
    range.m_nLeft = (columns.*map)(rangeIn.m_nLeft);
    range.m_nRight = (columns.*map)(rangeIn.m_nRight);
    if (range.m_nLeft < 0 || range.m_nRight < 0) return FALSE;
    range.Normalize();
    // The result is stored only on success, and from a local copy, so the caller's range keeps its
    // value on failure and may be the same object as the input.
    rangeOut = range;
    return TRUE;
}

BOOL CRuzaGridSerializeManager::RangeToDisplay(const CRuzaGridRange& rangeIn, CRuzaGridRange& rangeOut) const {
    return MapRangeColumns(rangeIn, rangeOut, &CRuzaGridColumnsInfo::GetColumnOrderPos);
}

BOOL CRuzaGridSerializeManager::RangeToColumns(const CRuzaGridRange& rangeIn, CRuzaGridRange& rangeOut) const {
    return MapRangeColumns(rangeIn, rangeOut, &CRuzaGridColumnsInfo::GetColumnAtOrderPos);
}

BOOL CRuzaGridSerializeManager::ItemIdToDisplay(const CRuzaGridItemID& idIn, CRuzaGridItemID& idOut) const {
    if (m_pGrid == NULL || m_pGrid->GetSafeHwnd() == NULL) return FALSE;
    const CRuzaGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    if (idIn.m_nColumn < 0 || idIn.m_nColumn >= columns.GetColumnCount(FALSE)) return FALSE;
    // Only the column changes its meaning here; a column without a display position makes the
    // whole conversion fail.
    const int nPos = columns.GetColumnOrderPos(idIn.m_nColumn);
    if (nPos < 0) return FALSE;
    idOut = CRuzaGridItemID(idIn.m_nRow, nPos);
    return TRUE;
}

BOOL CRuzaGridSerializeManager::MoveRange(const CRuzaGridRange& relative, int nRowOffset, int nColumnOffset,
                                          CRuzaGridRange& moved) const {
    // In 64 bits: an image read from outside may hold any relative range.
    const long long nTop = (long long)relative.m_nTop + nRowOffset;
    const long long nBottom = (long long)relative.m_nBottom + nRowOffset;
    const long long nLeft = (long long)relative.m_nLeft + nColumnOffset;
    const long long nRight = (long long)relative.m_nRight + nColumnOffset;
    // A range that does not fit is refused, not cut down: relative rows 0 to 2 moved by 8 end at
    // row 10, which fails when the last row is 9. Testing the far ends is enough as long as top
    // and left do not exceed them.
    if (nBottom > m_nLastRow || nRight > m_nLastColumn) return FALSE;
    if (nTop < INT_MIN || nLeft < INT_MIN) return FALSE;
    moved.Set((int)nLeft, (int)nTop, (int)nRight, (int)nBottom);
    return TRUE;
}

BOOL CRuzaGridSerializeManager::GetUnionRange(CRuzaGridRange& range, const CRuzaGridItemID* pOffset) {
    if (m_lstRanges.IsEmpty() || m_pGrid == NULL) return FALSE;
    CRuzaGridRange u;
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;)
        m_pGrid->UnionRange(&u, &m_lstRanges.GetNext(pos)->m_range);
    // An offset with -1 in either part means "do not move". CalcPasteOffset never returns such a
    // value, because it raises negative results to 0.
    if (pOffset != NULL && pOffset->m_nRow != -1 && pOffset->m_nColumn != -1) {
        CRuzaGridRange moved;
        if (!MoveRange(u, pOffset->m_nRow, pOffset->m_nColumn, moved)) return FALSE;
        u = moved;
    }
    // The union and the move are done in display positions, and the conversion to column numbers
    // comes last, since adding an offset makes sense only in the order the columns are shown.
    return RangeToColumns(u, range);
}

// ---------------------------------------------------------------- preparing and writing

UINT CRuzaGridSerializeManager::ObjectTableSize(const CRuzaGridRange& range) const {
    // A row object and its items per row (rows) or the items (ranges),
    // plus the classes met.
    const ULONGLONG nRows = (ULONGLONG)((long long)range.m_nBottom - std::max(range.m_nTop, 0) + 1);
    const ULONGLONG nColumns = m_nFormatType == 1 ? (ULONGLONG)std::max(m_pGrid->GetColumnCount(), 0) + 1
                                                  : (ULONGLONG)((long long)range.m_nRight - std::max(range.m_nLeft, 0) + 1);
    // For cell ranges, rows 0 to 9 with positions 0 to 4 give 10 * 5 + 16 = 66 entries, the 16
    // being spare room for classes. The product is formed in 64 bits and limited before the cast
    // to UINT.
    const ULONGLONG nObjects = nRows * nColumns + 16;
    return (UINT)std::min(nObjects, kMaxObjectTableSize);
}

// Must agree with the layout in WriteSerializedData: four LONGs in front and five LONGs before
// each block. One range with a block of 100 bytes gives 16 + 20 + 100 = 136.
ULONGLONG CRuzaGridSerializeManager::GetSerializedSize() const {
    ULONGLONG nSize = kImageHeaderSize;
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;)
        nSize += kRangeRecordSize + m_lstRanges.GetNext(pos)->m_nSize;
    return nSize;
}

BOOL CRuzaGridSerializeManager::PrepareDataFromSelection() {
    CleanUp();
    if (m_pGrid == NULL) return FALSE;
    TakeGridBounds();
    if (m_nFormatType == 1 && !m_pGrid->NormalizeSelectionList()) return FALSE;

    // The selection in display positions; the base corner is the smallest
    // top row and the smallest left position (-1 counting as 0).
    std::vector<CRuzaGridRange> ranges;
    for (int i = 0; i < m_pGrid->GetSelectionCount(); ++i) {
        CRuzaGridRange range, display;
        // A selection that cannot be expressed in display positions is left out without failing
        // the whole call.
        if (m_pGrid->GetSelection(i, range) && RangeToDisplay(range, display)) ranges.push_back(display);
    }
    if (!ranges.empty()) {
        // Both start at INT_MAX so that the first range replaces them. With no usable range they
        // keep the 0 from CleanUp; the call then returns TRUE with an empty list, which
        // WriteSerializedData refuses.
        m_nBaseRow = m_nBaseColumn = INT_MAX;
        for (const CRuzaGridRange& r : ranges) {
            m_nBaseRow = std::min(m_nBaseRow, std::max(r.m_nTop, 0));
            m_nBaseColumn = std::min(m_nBaseColumn, std::max(r.m_nLeft, 0));
        }
    }
    return Guarded([&]() -> BOOL {
        for (const CRuzaGridRange& r : ranges) {
            // Selections at rows 5 to 7, positions 2 to 3, and at row 9, position 1, give the base
            // corner row 5, position 1. They are stored as rows 0 to 2, positions 1 to 2, and as
            // row 4, position 0.
            const CRuzaGridRange relative(std::max(r.m_nLeft, 0) - m_nBaseColumn, std::max(r.m_nTop, 0) - m_nBaseRow,
                                          r.m_nRight - m_nBaseColumn, r.m_nBottom - m_nBaseRow);
            CRuzaGrowingFile<CMemFile> file(1024);
            {
                // The archive lives in its own scope because it holds up to a buffer of unwritten
                // bytes. It has to be closed before the length of the file is taken and its buffer
                // detached, or the block would lack its end.
                CArchive ar(&file, CArchive::store, kArchiveBufferSize);
                // Room in the object table for every row and item of the
                // block at once: growing it step by step rehashes it over
                // and over on a large selection.
                ar.SetStoreParams(ObjectTableSize(r));
                const BOOL bWritten = m_nFormatType == 1 ? WriteRowsBlock(ar, r) : WriteItemsBlock(ar, r);
                ar.Close();
                if (!bWritten) return FALSE;
            }
            const ULONGLONG nLength = file.GetLength();
            // The size is checked in 64 bits before it is narrowed to UINT. Empty blocks are
            // refused here as they are in WriteSerializedData and ReadSerializedData.
            if (nLength == 0 || nLength > kMaxBlockSize) return FALSE;
            // The file's own buffer becomes the block: no second copy.
            BYTE* pData = file.Detach();
            if (pData == NULL) return FALSE;
            AddSerializedRange(relative, (UINT)nLength, pData);
        }
        return TRUE;
    });
}

// Writes, for each row, an item count and then the items in display order. No row or column
// numbers go into the block, so ReadItemsBlock depends on exactly this order.
BOOL CRuzaGridSerializeManager::WriteItemsBlock(CArchive& ar, const CRuzaGridRange& range) {
    if (range.m_nBottom < range.m_nTop || range.m_nRight < range.m_nLeft) return FALSE;
    const int nFirstRow = std::max(range.m_nTop, 0);
    const int nFirstPos = std::max(range.m_nLeft, 0);
    const CRuzaGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    std::vector<CRuzaGridRow*> rows;
    if (!m_pGrid->GetRowsById(nFirstRow, range.m_nBottom, rows)) return FALSE;
    for (CRuzaGridRow* pRow : rows) {
        // A row may hold fewer items than the range is wide: a range of 4 positions over a row
        // with 3 items writes the count 3. The count is stored per row for this reason.
        const int n = (int)std::min<long long>((long long)range.m_nRight - range.m_nLeft + 1, pRow->GetItemCount());
        ar << (LONG)n;
        for (int j = 0; j < n; ++j) {
            const int nPos = nFirstPos + j;
            if (nPos > m_nLastColumn) return FALSE;
            // Items are fetched by column number while the loop runs over display positions, so
            // each position is translated first.
            const int nColumn = columns.GetColumnAtOrderPos(nPos);
            if (nColumn < 0) return FALSE;
            CRuzaGridItem* pItem = pRow->GetItem(nColumn);
            if (pItem == NULL) return FALSE;
            ar.WriteObject(pItem);
        }
    }
    return TRUE;
}

// Whole rows are written whatever the left and right edges of the range are: the row object, an
// item count, then the items by column number. ReadRowsBlock reads back the same sequence.
BOOL CRuzaGridSerializeManager::WriteRowsBlock(CArchive& ar, const CRuzaGridRange& range) {
    const int nColumns = m_pGrid->GetColumnCount();
    if (range.m_nBottom < range.m_nTop || nColumns <= 0) return FALSE;
    std::vector<CRuzaGridRow*> rows;
    if (!m_pGrid->GetRowsById(std::max(range.m_nTop, 0), range.m_nBottom, rows)) return FALSE;
    for (CRuzaGridRow* pRow : rows) {
        ar.WriteObject(pRow);
        const int n = std::min(pRow->GetItemCount(), nColumns);
        ar << (LONG)n;
        for (int nColumn = 0; nColumn < n; ++nColumn) {
            CRuzaGridItem* pItem = pRow->GetItem(nColumn);
            if (pItem == NULL) return FALSE;
            ar.WriteObject(pItem);
        }
    }
    return TRUE;
}

BOOL CRuzaGridSerializeManager::WriteSerializedData(CArchive& ar) {
    if (m_lstRanges.IsEmpty()) return FALSE;
    return Guarded([&]() -> BOOL {
        // The format type comes first so that ReadSerializedData can refuse an image of the other
        // kind before it reads anything else.
        ar << (LONG)m_nFormatType << (LONG)m_nBaseRow << (LONG)m_nBaseColumn << (LONG)m_lstRanges.GetCount();
        for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
            const SerializedRange* pEntry = m_lstRanges.GetNext(pos);
            const CRuzaGridRange& r = pEntry->m_range;
            // The image stores counts instead of end indexes: rows 4 to 6 are written as top 4 and
            // 3 rows.
            const long long nRows = (long long)r.m_nBottom - r.m_nTop + 1;
            const long long nColumns = (long long)r.m_nRight - r.m_nLeft + 1;
            // A refusal at this point comes after the header, and perhaps earlier ranges, have
            // gone into the archive. On FALSE the output is incomplete.
            if (r.m_nTop < 0 || r.m_nLeft < 0 || nRows < 1 || nColumns < 1 || nRows > INT_MAX || nColumns > INT_MAX)
                return FALSE;
            if (pEntry->m_pData == NULL || pEntry->m_nSize == 0) return FALSE;
            ar << (LONG)r.m_nTop << (LONG)r.m_nLeft << (LONG)nRows << (LONG)nColumns << (LONG)pEntry->m_nSize;
            ar.Write(pEntry->m_pData, pEntry->m_nSize);
        }
        return TRUE;
    });
}

BOOL CRuzaGridSerializeManager::WriteToFile(CFile* pFile) {
    if (pFile == NULL) return FALSE;
    return Guarded([&]() -> BOOL {
        CArchive ar(pFile, CArchive::store, kArchiveBufferSize);
        const BOOL bResult = WriteSerializedData(ar);
        // Closing writes out the rest of the buffer and can throw, for example on a full disk. It
        // therefore runs inside the outer Guarded, as WriteSerializedData covers only its own
        // steps.
        ar.Close();
        return bResult;
    });
}

// ---------------------------------------------------------------- reading

BOOL CRuzaGridSerializeManager::ReadFromFile(CFile* pFile) {
    if (pFile == NULL) {
        // Old data is dropped even without a file, so a failed read does not leave the previous
        // ranges ready for pasting.
        CleanUp();
        return FALSE;
    }
    return Guarded([&]() -> BOOL {
        CArchive ar(pFile, CArchive::load, kArchiveBufferSize);
        const BOOL bResult = ReadSerializedData(ar);
        // Closing a loading archive moves the file back to the first byte that was not consumed,
        // so the caller can go on reading after the image.
        ar.Close();
        return bResult;
    });
}

BOOL CRuzaGridSerializeManager::ReadSerializedData(CArchive& ar) {
    CleanUp();
    TakeGridBounds();
    return Guarded([&]() -> BOOL {
        // The image must match the type chosen beforehand through SetClipboardFormatType; the
        // stored type is compared and does not switch the manager over.
        if ((DWORD)ReadLong(ar) != m_nFormatType) return FALSE;
        const LONG nBaseRow = ReadLong(ar);
        const LONG nBaseColumn = ReadLong(ar);
        const LONG nCount = ReadLong(ar);
        // Our own check: the base corner names a cell, never a negative one.
        if (nBaseRow < 0 || nBaseColumn < 0) return FALSE;
        m_nBaseRow = nBaseRow;
        m_nBaseColumn = nBaseColumn;
        // Only a count of 0 refuses the image; records are read while they
        // come, and those read before a failure stay until the next CleanUp.
        if (nCount <= 0) return FALSE;
        for (LONG i = 0; i < nCount; ++i) {
            const LONG nTop = ReadLong(ar);
            const LONG nLeft = ReadLong(ar);
            const LONG nRows = ReadLong(ar);
            const LONG nColumns = ReadLong(ar);
            if (nTop < 0 || nLeft < 0 || nRows <= 0 || nColumns <= 0) return FALSE;
            // The ends, and the cells they name from the base corner, stay
            // within the int range.
            const long long nBottom = (long long)nTop + nRows - 1;
            const long long nRight = (long long)nLeft + nColumns - 1;
            if (nBottom + m_nBaseRow > INT_MAX || nRight + m_nBaseColumn > INT_MAX) return FALSE;
            const CRuzaGridRange relative(nLeft, nTop, (int)nRight, (int)nBottom);
            // With 10 rows in the grid the last row is 9, so a range from relative row 0 with 10
            // rows sets the flag. CalcPasteOffset then leaves the rows unshifted, since a block as
            // tall as the grid fits at no other place.
            if (nTop == 0 && nRows == (long long)m_nLastRow + 1) m_bAllRows = TRUE;
            if (nLeft == 0 && nColumns == (long long)m_nLastColumn + 1) m_bAllColumns = TRUE;
            // A negative stored size turns into a very large DWORD here, which the comparison with
            // the bytes left has to deal with.
            const DWORD nSize = (DWORD)ReadLong(ar);
            // The block is allocated only when that many bytes follow.
            if (nSize == 0 || nSize > ArchiveBytesLeft(ar)) return FALSE;
            // The holder frees the buffer if the read falls short or throws; release passes it on
            // to the list entry.
            std::unique_ptr<BYTE, decltype(&std::free)> pData((BYTE*)std::malloc(nSize), &std::free);
            if (pData == NULL) AfxThrowMemoryException();
            // Unlike the extraction operators, Read reports the end of the data by a smaller count
            // and not by an exception, so the count has to be compared.
            if (ar.Read(pData.get(), nSize) != nSize) return FALSE;
            AddSerializedRange(relative, nSize, pData.release());
        }
        return TRUE;
    });
}

// ---------------------------------------------------------------- paste and drop

BOOL CRuzaGridSerializeManager::CanDrop(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin, BOOL bMove,
                                        BOOL bInsertAfter) {
    // The check and the real drop run through the same code and differ in this member, which the
    // paste methods and block readers consult. The check thus reads every block to its last record
    // before it answers TRUE.
    m_bCheckOnly = TRUE;
    return m_nFormatType == 1 ? PasteRows(idTarget, idOrigin, bMove, bInsertAfter)
                              : PasteRanges(idTarget, idOrigin, bMove);
}

BOOL CRuzaGridSerializeManager::Drop(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin, BOOL bMove,
                                     BOOL bInsertAfter) {
    // Must be set on each call, because the flag keeps the value that an earlier CanDrop left in
    // it.
    m_bCheckOnly = FALSE;
    return m_nFormatType == 1 ? PasteRows(idTarget, idOrigin, bMove, bInsertAfter)
                              : PasteRanges(idTarget, idOrigin, bMove);
}

BOOL CRuzaGridSerializeManager::CanPaste(const CRuzaGridItemID& idTarget, BOOL bMove) {
    // The origin -1, -1 marks data that was not dragged from a cell; CalcPasteOffset and PasteRows
    // test for it. Rows go in before the target row, as bInsertAfter is FALSE.
    return CanDrop(idTarget, CRuzaGridItemID(-1, -1), bMove, FALSE);
}

BOOL CRuzaGridSerializeManager::Paste(const CRuzaGridItemID& idTarget, BOOL bMove) {
    return Drop(idTarget, CRuzaGridItemID(-1, -1), bMove, FALSE);
}

CRuzaGridItemID CRuzaGridSerializeManager::CalcPasteOffset(const CRuzaGridItemID& idOrigin,
                                                           const CRuzaGridItemID& idTarget) {
    CRuzaGridItemID result;
    // Here the target itself becomes the offset, with its column turned into a display position.
    // If that fails, position 0 is used.
    if (!idOrigin.IsAll() && idOrigin.m_nRow < 0 && idOrigin.m_nColumn < 0) {
        // From elsewhere: the data's corner goes to the target.
        if (!ItemIdToDisplay(idTarget, result)) result = CRuzaGridItemID(idTarget.m_nRow, 0);
    } else {
        // For dragged data the distance between the grabbed cell and the target is added to the
        // base corner. With base row 5, grabbed row 6 and target row 9 the shift is 3 and the data
        // starts at row 8, so the grabbed cell lands under the target.
        long long nRowShift = 0, nColumnShift = 0;
        CRuzaGridItemID origin, target;
        // The column distance is measured in display positions. If either column is -1 or has no
        // position, or the data spans all columns, the shift stays 0.
        if (idOrigin.m_nColumn != -1 && idTarget.m_nColumn != -1 && !m_bAllColumns &&
            ItemIdToDisplay(idOrigin, origin) && ItemIdToDisplay(idTarget, target))
            nColumnShift = (long long)target.m_nColumn - origin.m_nColumn;
        if (idOrigin.m_nRow != -1 && idTarget.m_nRow != -1 && !m_bAllRows)
            nRowShift = (long long)idTarget.m_nRow - idOrigin.m_nRow;
        const long long nRow = std::min<long long>(m_nBaseRow + nRowShift, INT_MAX);
        const long long nColumn = std::min<long long>(m_nBaseColumn + nColumnShift, INT_MAX);
        result = CRuzaGridItemID((int)std::max<long long>(nRow, INT_MIN), (int)std::max<long long>(nColumn, INT_MIN));
    }
    // A drag beyond the top or left edge stops at the edge: base row 1 with a shift of -3 gives -2
    // and becomes 0.
    result.m_nRow = std::max(result.m_nRow, 0);
    result.m_nColumn = std::max(result.m_nColumn, 0);
    return result;
}

BOOL CRuzaGridSerializeManager::CanReplaceDestRanges(int nRowOffset, int nColumnOffset, BOOL bQuery) {
    // The same flag is handed to each call, so its state carries over from one range to the next
    // within a single paste.
    BOOL bAsked = FALSE;
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRange moved, range;
        if (!MoveRange(m_lstRanges.GetNext(pos)->m_range, nRowOffset, nColumnOffset, moved)) return FALSE;
        if (!RangeToColumns(moved, range) || !m_pGrid->CanReplaceRange(range, bQuery, &bAsked, TRUE)) return FALSE;
    }
    return TRUE;
}

BOOL CRuzaGridSerializeManager::ClearSourceRanges(BOOL bQuery) {
    if (m_pGrid == NULL) return FALSE;
    BOOL bAsked = FALSE;
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRange moved, range;
        // Adding the base corner turns the relative ranges back into the cells they were taken
        // from.
        if (!MoveRange(m_lstRanges.GetNext(pos)->m_range, m_nBaseRow, m_nBaseColumn, moved)) return FALSE;
        if (!RangeToColumns(moved, range) || !m_pGrid->ClearRange(range, TRUE, bQuery, &bAsked)) return FALSE;
    }
    return TRUE;
}

void CRuzaGridSerializeManager::InvalidateRanges(const CRuzaGridItemID& offset) {
    CRuzaGridRange range;
    if (m_pGrid == NULL || !GetUnionRange(range, &offset)) return;
    CRect rect = m_pGrid->GetRangeRect(range, TRUE);
    // An empty rectangle must stay empty: widening 0, 0, 0, 0 would give a patch 4 wide and 3 high
    // to repaint.
    if (!rect.IsRectEmpty()) {
        rect.left -= 2;
        rect.top -= 1;
        rect.right += 2;
        rect.bottom += 2;
    }
    if (m_pGrid->GetSafeHwnd() != NULL) m_pGrid->InvalidateRect(rect, TRUE);
}

BOOL CRuzaGridSerializeManager::ReadBlock(const SerializedRange& entry, const CRuzaGridRange& range, BOOL bRows) {
    if (entry.m_pData == NULL || entry.m_nSize == 0) return FALSE;
    return Guarded([&]() -> BOOL {
        // The memory file works directly on the entry's block. Attached this way it neither copies
        // nor frees the buffer, so the same block can be read once for the check and again for the
        // drop.
        CMemFile file(entry.m_pData, entry.m_nSize, 0);
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        const BOOL bResult = bRows ? ReadRowsBlock(ar, range) : ReadItemsBlock(ar, range);
        // Abort detaches the archive from the file without the repositioning that Close would do;
        // nothing uses the file afterwards.
        ar.Abort();
        return bResult;
    });
}

BOOL CRuzaGridSerializeManager::PasteRanges(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin,
                                            BOOL bMove) {
    if (m_lstRanges.IsEmpty() || m_pGrid == NULL) return FALSE;
    const CRuzaGridItemID offset = CalcPasteOffset(idOrigin, idTarget);
    if (!m_bCheckOnly) {
        // Every destination is approved before the first cell changes, so a refusal for the last
        // range does not leave the earlier ones pasted.
        if (!CanReplaceDestRanges(offset.m_nRow, offset.m_nColumn, TRUE)) return FALSE;
        // The source is cleared before the paste. The data already sits in the blocks, and
        // clearing afterwards would wipe new cells wherever source and destination overlap.
        if (bMove && !ClearSourceRanges(FALSE)) return FALSE;
    }
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
        const SerializedRange* pEntry = m_lstRanges.GetNext(pos);
        CRuzaGridRange destination;
        if (!MoveRange(pEntry->m_range, offset.m_nRow, offset.m_nColumn, destination)) return FALSE;
        if (!ReadBlock(*pEntry, destination, FALSE)) return FALSE;
    }
    if (m_bCheckOnly) return TRUE;

    // Repaints the area the data came from; the destination follows after the selection has been
    // set.
    InvalidateRanges(CRuzaGridItemID(m_nBaseRow, m_nBaseColumn));
    BOOL bFirst = TRUE;
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRange moved, range;
        if (!MoveRange(m_lstRanges.GetNext(pos)->m_range, offset.m_nRow, offset.m_nColumn, moved) ||
            !RangeToColumns(moved, range))
            continue;
        // Each pasted range is selected by two calls, first its top left cell and then its bottom
        // right cell. The first range passes other flags than the later ones.
        m_pGrid->SetCurSel(CRuzaGridItemID(range.m_nTop, range.m_nLeft), bFirst ? 0xA0 : 0x220, FALSE);
        m_pGrid->SetCurSel(CRuzaGridItemID(range.m_nBottom, range.m_nRight), 0x140, FALSE);
        bFirst = FALSE;
    }
    InvalidateRanges(offset);
    return TRUE;
}

BOOL CRuzaGridSerializeManager::ReadItemsBlock(CArchive& ar, const CRuzaGridRange& range) {
    if (range.m_nBottom < range.m_nTop || range.m_nRight < range.m_nLeft) return FALSE;
    const int nFirstRow = std::max(range.m_nTop, 0);
    const int nFirstPos = std::max(range.m_nLeft, 0);
    const CRuzaGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int nVisible = columns.GetColumnCount(TRUE);
    const int nLastPos = nVisible - 1;
    const int nLastRow = m_pGrid->GetTotalRowCount(FALSE) - 1;
    // The destination lies within the grid's rows (MoveRange saw to it).
    std::vector<CRuzaGridRow*> rows;
    // Cell ranges go into rows that exist already; no rows are added for them. A destination that
    // reaches below the last row is refused.
    if (range.m_nBottom > nLastRow || !m_pGrid->GetRowsById(nFirstRow, range.m_nBottom, rows)) return FALSE;
    return Guarded([&]() -> BOOL {
        for (size_t i = 0; i < rows.size(); ++i) {
            const LONG n = ReadLong(ar);
            // The count comes from the block, so it is limited before the loop. The position is
            // still tested per item: with 4 visible columns, start position 2 and count 3, the
            // third item would need position 4, past the last one, 3.
            if (n < 0 || n > nVisible) return FALSE;
            CRuzaGridRow* pRow = rows[i];
            for (LONG j = 0; j < n; ++j) {
                const long long nPos = (long long)nFirstPos + j;
                if (nPos > nLastPos) return FALSE;
                const int nColumn = columns.GetColumnAtOrderPos((int)nPos);
                if (nColumn < 0 || pRow->GetItem(nColumn) == NULL || !NextRecordIsNewObject(ar)) return FALSE;
                if (!m_pGrid->PasteItemFromArchive(ar, pRow, nColumn, m_bCheckOnly)) return FALSE;
            }
        }
        return TRUE;
    });
}

BOOL CRuzaGridSerializeManager::PasteRows(const CRuzaGridItemID& idTarget, const CRuzaGridItemID& idOrigin,
                                          BOOL bMove, BOOL bInsertAfter) {
    if (m_lstRanges.IsEmpty() || m_pGrid == NULL) return FALSE;
    const BOOL bFromClipboard = !idOrigin.IsAll() && idOrigin.m_nRow < 0 && idOrigin.m_nColumn < 0;
    CRuzaGridItemID target = idTarget;
    // Inserting after a row is treated as inserting before the next: after row 4 means target row
    // 5. INT_MAX is left alone because adding to it would overflow.
    if (bInsertAfter && target.m_nRow < INT_MAX) ++target.m_nRow;
    // Passing -1, -1 as origin makes the target row itself the insertion point, even for dragged
    // rows, with no distance added to the base corner.
    const CRuzaGridItemID offset = CalcPasteOffset(CRuzaGridItemID(-1, -1), target);
    const int nInsertRow = offset.m_nRow;

    // Discards rows and marks from an earlier run. It has to come before MarkSourceRows, since it
    // empties the marks too.
    FreePendingRows();
    if (!bFromClipboard) {
        MarkSourceRows();
        // Rows are never dropped into their own block.
        for (INT_PTR i = 0; i < m_arrMarkedRanges.GetSize(); ++i) {
            const CRuzaGridRange& r = m_arrMarkedRanges[i].m_range;
            // With source rows 3 to 5, the targets 4 and 5 are refused. Target 3 (before the
            // block) and target 6 (after it) pass.
            if (r.m_nTop < target.m_nRow && r.m_nBottom >= target.m_nRow) {
                FreePendingRows();
                return FALSE;
            }
        }
    }
    // All blocks are read into the pending list before any row is inserted, so a block that cannot
    // be read ends the paste with no row added.
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
        const SerializedRange* pEntry = m_lstRanges.GetNext(pos);
        const CRuzaGridRange& r = pEntry->m_range;
        if (r.m_nTop < 0 || r.m_nBottom < r.m_nTop) {
            FreePendingRows();
            return FALSE;
        }
        // These rows follow the rows already read.
        const long long nTop = (long long)nInsertRow + m_lstPendingRows.GetCount();
        const long long nBottom = nTop + ((long long)r.m_nBottom - r.m_nTop);
        if (nBottom > INT_MAX || !ReadBlock(*pEntry, CRuzaGridRange(r.m_nLeft, (int)nTop, r.m_nRight, (int)nBottom),
                                            TRUE)) {
            FreePendingRows();
            return FALSE;
        }
    }
    if (!m_bCheckOnly) {
        m_pGrid->SetCurSel(CRuzaGridItemID(-1, -1), 0, FALSE);
        InsertPendingRows(nInsertRow, m_lstPendingRows);
        // The originals are removed after the insertion. This works because InsertPendingRows
        // reports the insertion to the marks, which then name the shifted source rows.
        if (bMove && !RemoveMarkedRows()) {
            FreePendingRows();
            return FALSE;
        }
        InvalidateRanges(offset);
        m_pGrid->AdjustLayout();
        // Read only now, because RemoveMarkedRows reports each removal to m_InsertedRows and the
        // inserted rows may have moved up.
        const int nTop = m_InsertedRows.GetTop(), nBottom = m_InsertedRows.GetBottom();
        if (m_InsertedRows.m_range.m_nLeft >= 0 && nTop >= 0 && m_InsertedRows.m_range.m_nRight >= 0 &&
            nBottom >= nTop) {
            m_pGrid->SetCurSel(CRuzaGridItemID(nTop, -1), 0xA0, FALSE);
            m_pGrid->SetCurSel(CRuzaGridItemID(nBottom, -1), 0x140, TRUE);
        }
    }
    // After a check this deletes all rows that were read. After a real paste it deletes those the
    // grid did not take; entries it did take are NULL by now.
    FreePendingRows();
    return TRUE;
}

void CRuzaGridSerializeManager::MarkSourceRows() {
    m_arrMarkedRanges.RemoveAll();
    for (POSITION pos = m_lstRanges.GetHeadPosition(); pos != NULL;) {
        // A copy, so the stored range stays relative while the mark gets the row numbers of the
        // grid.
        CRuzaGridRange r = m_lstRanges.GetNext(pos)->m_range;
        r.m_nTop = (int)std::min<long long>((long long)r.m_nTop + m_nBaseRow, INT_MAX);
        r.m_nBottom = (int)std::min<long long>((long long)r.m_nBottom + m_nBaseRow, INT_MAX);
        m_arrMarkedRanges.Add(CMarkedGridRange(r));
    }
}

BOOL CRuzaGridSerializeManager::ReadRowsBlock(CArchive& ar, const CRuzaGridRange& range) {
    const int nColumns = m_pGrid->GetColumnCount();
    if (range.m_nBottom < range.m_nTop || nColumns <= 0) return FALSE;
    const long long nFirst = std::max(range.m_nTop, 0);
    const long long nLastRow = (long long)m_pGrid->GetTotalRowCount(FALSE) - 1;
    return Guarded([&]() -> BOOL {
        for (long long i = 0; i <= (long long)range.m_nBottom - range.m_nTop; ++i) {
            // Rows may be appended but may not leave a gap. With 10 rows and nothing pending, row
            // 10 is accepted and row 11 is not; each pending row moves the limit down by one, in
            // step with i.
            if (nFirst + i > nLastRow + m_lstPendingRows.GetCount() + 1) return FALSE;
            if (!NextRecordIsNewObject(ar)) return FALSE;
            // The row belongs to this pointer until all its items are read, so a failure halfway
            // deletes it. Then the pending list takes it over.
            std::unique_ptr<CRuzaGridRow> pRow(m_pGrid->ReadRowFromArchive(ar, (int)(nFirst + i)));
            if (pRow == NULL) return FALSE;
            const LONG n = ReadLong(ar);
            if (n < 0 || n > nColumns) return FALSE;
            // Items arrive by column number, in the order WriteRowsBlock stored them. One record
            // that is refused ends the whole block.
            for (LONG nColumn = 0; nColumn < n; ++nColumn)
                if (!NextRecordIsNewObject(ar) || !m_pGrid->AddItemFromArchive(ar, pRow.get(), nColumn, m_bCheckOnly))
                    return FALSE;
            m_lstPendingRows.AddTail(pRow.release());
        }
        return TRUE;
    });
}

int CRuzaGridSerializeManager::InsertPendingRows(int nRow, CList<CRuzaGridRow*, CRuzaGridRow*>& lstRows) {
    int i = 0;
    for (POSITION pos = lstRows.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on, so the current position is kept for clearing the entry further
        // down.
        const POSITION posEntry = pos;
        CRuzaGridRow* pRow = lstRows.GetNext(pos);
        if (pRow == NULL) continue;
        const int nPos = nRow + i;
        // There is no row to insert before once the position reaches the row count, so the row is
        // then added with InsertRowAfter.
        const int nResult = nPos < m_pGrid->GetRowCount(FALSE) ? m_pGrid->InsertRowBefore(nPos, pRow, FALSE)
                                                                : m_pGrid->InsertRowAfter(nPos, pRow, FALSE);
        if (nResult >= 0) {
            // The grid has the row now. Setting the entry to NULL keeps FreePendingRows from
            // deleting it; a row that was not accepted stays in the list, and the next one tries
            // the same position.
            lstRows.SetAt(posEntry, NULL);
            ++i;
        }
    }
    if (i > 0) {
        m_InsertedRows.Set(nRow, i, TRUE);
        // Source rows at or below the insertion point move down: 2 rows inserted at row 1 turn row
        // 4 into row 6. Without this the removal would hit the wrong rows.
        for (INT_PTR j = 0; j < m_arrMarkedRanges.GetSize(); ++j) m_arrMarkedRanges[j].OnRowsInserted(nRow, i);
    }
    return i;
}

BOOL CRuzaGridSerializeManager::RemoveMarkedRows() {
    if (m_arrMarkedRanges.IsEmpty()) MarkSourceRows();
    int nTotal = 0;
    for (INT_PTR i = 0; i < m_arrMarkedRanges.GetSize(); ++i) {
        const int nFirst = m_arrMarkedRanges[i].GetTop();
        const int nLast = m_arrMarkedRanges[i].GetBottom();
        CList<POSITION, POSITION> lstPos;
        CRuzaGridRowList lstRows;
        // The rows of one mark are collected first and removed in a single call, so the numbers do
        // not shift during the loop.
        for (int nRow = nFirst; nRow <= nLast && nRow >= 0; ++nRow) m_pGrid->CollectRowForRemoval(nRow, lstPos, lstRows);
        const int nRemoved = m_pGrid->RemoveRows(lstPos, lstRows);
        nTotal += nRemoved;
        m_InsertedRows.OnRowsRemoved(nFirst, nRemoved);
        // Later marks must follow each removal: with marks 2 to 3 and 7 to 8, taking out the first
        // two rows puts the second group at 5 to 6. The outer loop reads each mark's bounds afresh
        // for this reason.
        for (INT_PTR j = 0; j < m_arrMarkedRanges.GetSize(); ++j) m_arrMarkedRanges[j].OnRowsRemoved(nFirst, nRemoved);
    }
    // Removing at least one row counts as success, even if some marked rows were not removed.
    return nTotal > 0;
}

void CRuzaGridSerializeManager::FreePendingRows() {
    // The marks go together with the rows, so this must not run between MarkSourceRows and the
    // removal. NULL entries in the list are harmless, as deleting a null pointer does nothing.
    m_arrMarkedRanges.RemoveAll();
    while (!m_lstPendingRows.IsEmpty()) delete m_lstPendingRows.RemoveHead();
}
