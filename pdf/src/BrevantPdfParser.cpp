// The parser object, the repair run, the header and the text output.
#include "ParserInternal.h"

#include "RepairTarget.h"
#include "core/fs.h"
#include "core/path.h"
#include "ui/grid/RuzaGridItem.h"

#include <cerrno>
#include <climits>
#include <new>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>

namespace BrevantPdf {

CString AnsiText(const BYTE* bytes, int n) {
    int len = 0;
    while (len < n && bytes[len] != 0) ++len;
    if (len == 0) return CString();
    return CString(reinterpret_cast<const char*>(bytes), len);
}

template <typename C>
static LONG ParseDigits(const C* p, const C* end) {
    auto isSpace = [](unsigned c) { return c == ' ' || (c >= 9 && c <= 13); };
    while (p != end && isSpace((unsigned)*p)) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    bool clamped = false;
    while (p != end && *p >= '0' && *p <= '9') {
        if (!clamped) {
            value = value * 10 + (*p - '0');
            if (value > 0x80000000LL) clamped = true;
        }
        ++p;
    }
    if (negative) {
        value = -value;
        if (clamped || value < -0x80000000LL) return (LONG)-0x7FFFFFFF - 1;
        return (LONG)value;
    }
    if (clamped || value > 0x7FFFFFFFLL) return 0x7FFFFFFF;
    return (LONG)value;
}

LONG ParseLong(const wchar_t* text) {
    const wchar_t* end = text;
    while (*end) ++end;
    return ParseDigits(text, end);
}

LONG ParseLong(const BYTE* bytes, int n) { return ParseDigits(bytes, bytes + n); }

int FindBytes(const BYTE* bytes, int n, const char* pattern, int patternLength, int from) {
    if (from < 0) from = 0;
    const BYTE first = (BYTE)pattern[0];
    for (int i = from; i + patternLength <= n; ++i) {
        const void* hit = memchr(bytes + i, first, (size_t)(n - patternLength + 1 - i));
        if (hit == NULL) return -1;
        i = (int)((const BYTE*)hit - bytes);
        if (memcmp(bytes + i, pattern, (size_t)patternLength) == 0) return i;
    }
    return -1;
}

std::vector<DWORD> ToVector(const CDWordList& list) {
    std::vector<DWORD> out;
    out.reserve((size_t)list.GetCount());
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) out.push_back(list.GetNext(pos));
    return out;
}

}  // namespace BrevantPdf

using namespace BrevantPdf;

// ------------------------------------------------------------------ lists

CPageNodeLists::CPageNodeLists() : m_listNumber(10), m_listStart(10), m_listEnd(10), m_listParent(10) {}

CPageNodeLists::~CPageNodeLists() {
    m_listNumber.RemoveAll();
    m_listStart.RemoveAll();
    m_listEnd.RemoveAll();
    m_listParent.RemoveAll();
}

void CPageNodeLists::Add(DWORD number, DWORD start, DWORD end, DWORD parent) {
    m_listNumber.AddTail(number);
    m_listStart.AddTail(start);
    m_listEnd.AddTail(end);
    m_listParent.AddTail(parent);
}

// ------------------------------------------------------------------ object

CBrevantPdfParser::CBrevantPdfParser()
    : m_nSourceLength(0),
      m_nEncryptPos(0),
      m_nIdPos(0),
      m_nCatalogKeyPos(0),
      m_nCatalogNumber(0),
      m_nCatalogStart(0),
      m_nCatalogLength(0),
      m_nXrefPos(0),
      m_nTrailerSize(0),
      m_listObjPos(10),
      m_listEndobjEnd(10),
      m_listPagePos(10),
      m_listPagesPos(10),
      m_listEndstreamPos(10),
      m_listCatalogPos(10),
      m_listXrefOffset(10),
      m_listXrefNumber(10),
      m_listKidsParent(10),
      m_listKidsChild(10),
      m_pStatusItem(NULL),
      m_pProgressItem(NULL),
      m_pfnCallback(NULL),
      m_pCallbackUser(NULL),
      m_nNewRootNumber(0),
      m_bStopped(FALSE),
      m_nMaxTargetLength(0x7FFFFFFFull),
      m_bTargetTooLong(FALSE),
      m_bBuffered(FALSE),
      m_pTree(NULL),
      m_nCopiedGeneration(0),
      m_nOwnLength(0),
      m_nTargetPos(0),
      m_nOrphanNode(0),
      m_nPairLimit(kMaxObjectNumber) {
    // The scan's positions: filled in one pass and emptied together after
    // step 2, the most memory a run takes fresh.
    for (CDWordList* list :
         {&m_listObjPos, &m_listEndobjEnd, &m_listPagePos, &m_listPagesPos, &m_listEndstreamPos, &m_listCatalogPos})
        list->UseBlockPool(true);
}

CBrevantPdfParser::~CBrevantPdfParser() {
    // Bytes still held for the target are written before it is closed.
    if (m_fileTarget.m_hFile != CFile::hFileNull) {
        try {
            FlushTarget();
            m_fileTarget.Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (m_fileSource.m_hFile != CFile::hFileNull) m_fileSource.Abort();
    if (m_fileTarget.m_hFile != CFile::hFileNull) m_fileTarget.Abort();
    delete m_pTree;
}

BOOL CBrevantPdfParser::StopRequested() {
    if (m_bStopped) return TRUE;
    if (m_pfnCallback != NULL && (BYTE)m_pfnCallback(m_pCallbackUser, 0) != 0) m_bStopped = TRUE;
    return m_bStopped;
}

BYTE* CBrevantPdfParser::Buffer() {
    if (m_buffer.empty()) m_buffer.resize(kBlockSize);
    return m_buffer.data();
}

UINT CBrevantPdfParser::ReadSourceAt(DWORD pos, BYTE* buffer, UINT count) {
    // The run reads only a regular file: each read names its position (no
    // seek before it) and nothing asks after every read what kind of file
    // it is. A failure is the file class's exception, as its own reads give.
    const int fd = TavFileDescriptor(m_fileSource.m_hFile);
    if (fd < 0) {
        m_fileSource.Seek((LONGLONG)pos, CFile::begin);
        return m_fileSource.Read(buffer, count);
    }
    UINT total = 0;
    while (total < count) {
        const ssize_t n = pread(fd, buffer + total, count - total, (off_t)pos + total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) CFileException::ThrowOsError((LONG)TavErrorFromErrno(errno), m_fileSource.GetFilePath());
        if (n == 0) break;
        total += (UINT)n;
    }
    return total;
}

UINT CBrevantPdfParser::ReadSource(DWORD pos, BYTE* buffer, UINT count) {
    // Whole blocks go straight to the caller; smaller reads through the
    // block kept in memory.
    if (count >= kBlockSize) return ReadSourceAt(pos, buffer, count);
    UINT n = 0;
    const BYTE* bytes = CachedSource(pos, count, n);
    if (n > 0) memcpy(buffer, bytes, n);
    return n;
}

const BYTE* CBrevantPdfParser::CachedSource(DWORD pos, UINT count, UINT& n) {
    // The bytes in a block kept in memory. When neither block holds them,
    // the one used less recently is filled from a little before pos (step 2
    // looks ahead and comes back), taking what the other block holds of
    // that range from it and only the rest from the file. count is less
    // than a block.
    const ULONGLONG end = (ULONGLONG)pos + count;
    SourceBlock* block = nullptr;
    for (SourceBlock& b : m_sourceBlocks)
        if (!b.bytes.empty() && pos >= b.start && end <= (ULONGLONG)b.start + b.length) block = &b;
    if (block == nullptr) {
        block = &m_sourceBlocks[0];
        for (SourceBlock& b : m_sourceBlocks)
            if (b.lastUse < block->lastUse) block = &b;
        // The target may still refer to the bytes about to be replaced.
        if (PendingRefersTo(block->bytes)) FlushTarget();
        if (block->bytes.empty()) block->bytes.resize(kSourceBlockSize);
        const DWORD start = pos > kSourceBackStep ? pos - kSourceBackStep : 0;
        UINT kept = 0;
        for (const SourceBlock& other : m_sourceBlocks) {
            if (&other == block || other.length == 0) continue;
            const ULONGLONG otherEnd = (ULONGLONG)other.start + other.length;
            if (start >= other.start && start < otherEnd) {
                const ULONGLONG overlap = otherEnd - start;
                kept = overlap < kSourceBlockSize ? (UINT)overlap : kSourceBlockSize;
                memmove(block->bytes.data(), other.bytes.data() + (start - other.start), kept);
                break;
            }
        }
        block->length = 0;
        block->start = start;
        UINT got = 0;
        if (kept < kSourceBlockSize) got = ReadSourceAt(start + kept, block->bytes.data() + kept, kSourceBlockSize - kept);
        block->length = kept + got;
    }
    block->lastUse = ++m_nSourceUses;
    const ULONGLONG blockEnd = (ULONGLONG)block->start + block->length;
    const UINT available = pos >= blockEnd ? 0 : (UINT)(blockEnd - pos);
    n = count < available ? count : available;
    return n > 0 ? block->bytes.data() + (pos - block->start) : nullptr;
}

void CBrevantPdfParser::ForgetSourceBlocks() {
    for (SourceBlock& b : m_sourceBlocks) {
        b.start = 0;
        b.length = 0;
        b.lastUse = 0;
    }
    m_nSourceUses = 0;
}

void CBrevantPdfParser::WriteBytes(const void* data, UINT count) {
    QueueTargetBytes(static_cast<const BYTE*>(data), count, true);
}

void CBrevantPdfParser::WriteSourceBytes(const BYTE* bytes, UINT count) {
    // Small pieces are copied: a write of many tiny pieces costs more than
    // the copies.
    QueueTargetBytes(bytes, count, count < kSmallPiece);
}

void CBrevantPdfParser::QueueTargetBytes(const BYTE* bytes, UINT count, bool copy) {
    if (count == 0 || m_bTargetTooLong) return;
    if (m_nTargetPos + count > m_nMaxTargetLength) {
        m_bTargetTooLong = TRUE;
        return;
    }
    if (m_nPendingBytes + count > kBlockSize || !m_bBuffered) FlushTarget();
    if (count >= kBlockSize || !m_bBuffered) {
        m_fileTarget.CFile::Write(bytes, count);
    } else {
        if (copy) {
            if (m_pending.capacity() < kBlockSize) m_pending.reserve(kBlockSize);
            const size_t at = m_pending.size();
            m_pending.insert(m_pending.end(), bytes, bytes + count);
            bytes = m_pending.data() + at;
        } else {
            m_bPendingInSource = true;
        }
        // A piece that goes on where the last one ends joins it.
        if (!m_pendingPieces.empty() &&
            static_cast<const BYTE*>(m_pendingPieces.back().iov_base) + m_pendingPieces.back().iov_len == bytes)
            m_pendingPieces.back().iov_len += count;
        else
            m_pendingPieces.push_back({const_cast<BYTE*>(bytes), (size_t)count});
        m_nPendingBytes += count;
    }
    m_nTargetPos += count;
}

bool CBrevantPdfParser::PendingRefersTo(const std::vector<BYTE>& bytes) const {
    if (!m_bPendingInSource || bytes.empty()) return false;
    const BYTE* begin = bytes.data();
    const BYTE* end = begin + bytes.size();
    for (const struct iovec& piece : m_pendingPieces) {
        const BYTE* at = static_cast<const BYTE*>(piece.iov_base);
        if (at < end && at + piece.iov_len > begin) return true;
    }
    return false;
}

void CBrevantPdfParser::DropPendingTarget() {
    m_pending.clear();
    m_pendingPieces.clear();
    m_nPendingBytes = 0;
    m_bPendingInSource = false;
}

void CBrevantPdfParser::FlushTarget() {
    if (m_pendingPieces.empty()) return;
    // Blocks go to the file unbuffered: the engine gathers them itself,
    // in one call for all the pieces.
    const int fd = TavFileDescriptor(m_fileTarget.m_hFile);
    if (fd < 0) {
        for (const struct iovec& piece : m_pendingPieces)
            m_fileTarget.CFile::Write(piece.iov_base, (UINT)piece.iov_len);
        DropPendingTarget();
        return;
    }
    // The queued pieces go out as they are; a write in part moves the
    // piece it stopped in past what went out.
    std::vector<struct iovec>& pieces = m_pendingPieces;
    size_t first = 0;
    while (first < pieces.size()) {
        const int n = (int)std::min<size_t>(pieces.size() - first, IOV_MAX);
        const ssize_t written = writev(fd, pieces.data() + first, n);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            const LONG error = errno == EBADF ? (LONG)ERROR_ACCESS_DENIED : (LONG)TavErrorFromErrno(errno);
            DropPendingTarget();
            CFileException::ThrowOsError(error, m_fileTarget.GetFilePath());
        }
        // Past the pieces written whole; a piece written in part goes on
        // from where the write stopped.
        size_t left = (size_t)written;
        while (first < pieces.size() && left >= pieces[first].iov_len) left -= pieces[first++].iov_len;
        if (left > 0) {
            pieces[first].iov_base = static_cast<BYTE*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    DropPendingTarget();
}
DWORD CBrevantPdfParser::TargetPosition() { return (DWORD)m_nTargetPos; }

void CBrevantPdfParser::ShowStatus(LPCTSTR text) {
    if (m_pStatusItem == NULL) return;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    try {
        m_pStatusItem->SetValue(value, TRUE);
    } catch (...) {
        VariantClear(&value);
        throw;
    }
    VariantClear(&value);
}

void CBrevantPdfParser::ReportProgress(int percent, int& lastWritten) {
    if (percent == lastWritten) return;
    lastWritten = percent;
    if (m_pProgressItem == NULL) return;
    VARIANT& v = m_pProgressItem->m_varItemValue;
    switch (v.vt) {
    case VT_I4:
        v.lVal = percent;
        break;
    case VT_BOOL:
        v.boolVal = percent != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_ERROR:
        v.scode = percent;
        break;
    default:
        VariantClear(&v);
        v.vt = VT_I4;
        v.lVal = percent;
        break;
    }
    m_pProgressItem->Redraw();
}

// ------------------------------------------------------------------ output

void CBrevantPdfParser::WriteText(CString text) {
    const int n = text.GetLength();
    if (n == 0) return;
    std::string bytes((size_t)n, '\0');
    LPCTSTR p = text.GetString();
    for (int i = 0; i < n; ++i) bytes[(size_t)i] = (char)(BYTE)(p[i] & 0xFF);
    WriteBytes(bytes.data(), (UINT)n);
}

void CBrevantPdfParser::WriteHeader() {
    BYTE buffer[10] = {};
    ReadSource(0, buffer, 8);
    const CString text = AnsiText(buffer, 8);
    static const LPCTSTR versions[] = {_T("%PDF-1.1"), _T("%PDF-1.2"), _T("%PDF-1.3"),
                                       _T("%PDF-1.4"), _T("%PDF-1.5"), _T("%PDF-1.6"),
                                       _T("%PDF-1.7"), _T("%PDF-1.8"), _T("%PDF-1.9")};
    bool known = false;
    for (LPCTSTR v : versions)
        if (text == v) known = true;
    if (!known) memcpy(buffer, "%PDF-1.4", 8);
    buffer[8] = 0x0A;
    FlushTarget();
    m_fileTarget.SeekToBegin();
    m_nTargetPos = 0;
    WriteBytes(buffer, 9);
}

// ------------------------------------------------------------------ the run

namespace {

// The text of a failure that ends a run: the cause, named.
CString ErrorTextOf(CException* e, const CString& targetPath) {
    if (CFileException* file = dynamic_cast<CFileException*>(e)) {
        if (file->m_lOsError == ERROR_FILE_TOO_LARGE) {
            CString text;
            text.Format(_T("The file size limit was reached while accessing %s."), (LPCTSTR)targetPath);
            return text;
        }
        if (file->m_cause == CFileException::diskFull) {
            CString text;
            text.Format(_T("The disk is full while accessing %s."), (LPCTSTR)targetPath);
            return text;
        }
    }
    TCHAR message[512] = {};
    if (e->GetErrorMessage(message, 512) && message[0] != 0) return message;
    return _T("Unable to rebuild the page tree");
}

bool IsWriteLimit(CFileException* e) {
    return e->m_lOsError == ERROR_FILE_TOO_LARGE || e->m_cause == CFileException::diskFull;
}

}  // namespace

BOOL RepairFile(CRuzaGridItem* statusItem, CBrevantPdfParser* parser, CString sourcePath,
                CString targetPath, CRuzaGridItem* progressItem, CString& errorText) {
    if (parser == NULL) return FALSE;
    CBrevantPdfParser& p = *parser;

    if (p.StopRequested()) return FALSE;
    p.m_pStatusItem = statusItem;
    if (statusItem != NULL) statusItem->SetTextColor(RGB(0, 0, 255), TRUE);
    p.m_pProgressItem = progressItem;
    p.ShowStatus(_T("Opening File.."));

    // Only a regular file is read: a pipe would block the open and a device
    // would never end. Its size is checked before anything is taken.
    struct stat source;
    const std::string sourcePosix = TavPathToPosix(sourcePath);
    if (sourcePosix.empty() || stat(sourcePosix.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) {
        errorText = _T("Unable to open source file");
        return FALSE;
    }
    if ((ULONGLONG)source.st_size >= CBrevantPdfParser::kMaxSourceLength) {
        errorText = _T("Unable to repair source file : File of 2 GB or more");
        return FALSE;
    }
    // Nothing read from another file serves this one.
    p.ForgetSourceBlocks();
    if (!p.m_fileSource.Open(sourcePath, CFile::modeRead | CFile::typeBinary | CFile::shareExclusive)) {
        errorText = _T("Unable to open source file");
        return FALSE;
    }
    // Every way out of the run closes both files.
    auto closeFiles = [&]() {
        p.DropPendingTarget();
        p.m_bBuffered = FALSE;
        if (p.m_fileSource.m_hFile != CFile::hFileNull) p.m_fileSource.Abort();
        if (p.m_fileTarget.m_hFile != CFile::hFileNull) p.m_fileTarget.Abort();
    };
    struct stat opened;
    const int fd = TavFileDescriptor(p.m_fileSource.m_hFile);
    if (fd < 0 || fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        closeFiles();
        errorText = _T("Unable to open source file");
        return FALSE;
    }
    const ULONGLONG sourceLength = p.m_fileSource.GetLength();
    if (sourceLength >= CBrevantPdfParser::kMaxSourceLength) {
        closeFiles();
        errorText = _T("Unable to repair source file : File of 2 GB or more");
        return FALSE;
    }
    CRepairTarget target(targetPath, p.m_strWorkFolder);
    if (!target.Create(p.m_fileTarget, opened)) {
        closeFiles();
        errorText = targetPath.GetLength() >= 256 ? _T("Unable to create target file : Long file name")
                                                   : _T("Unable to create target file");
        return FALSE;
    }

    // A run that does not succeed leaves no target behind.
    auto fail = [&](LPCTSTR text) {
        closeFiles();
        target.Discard();
        if (text != NULL) errorText = text;
        return FALSE;
    };
    auto targetTooLong = [&]() { return p.m_bTargetTooLong != FALSE; };
    const LPCTSTR kTooLong = _T("Unable to create target file : File of 2 GB or more");

    try {
        p.m_bBuffered = TRUE;
        p.ShowStatus(_T("Opening File done.."));
        p.m_nSourceLength = (DWORD)sourceLength;
        p.WriteHeader();
        if (p.StopRequested()) return fail(NULL);

        p.ShowStatus(_T("Step 1 of 5 "));
        p.ScanKeywords();
        if (p.StopRequested()) return fail(NULL);

        p.ShowStatus(_T("Step 2 of 5 "));
        // An encrypted source's handler is read while the positions are there.
        if (p.m_nEncryptPos != 0) p.PrepareDecryption();
        p.CollectObjects();
        // The keyword positions have served: their memory goes before the
        // page tree and the table need theirs.
        for (CDWordList* list :
             {&p.m_listObjPos, &p.m_listEndobjEnd, &p.m_listPagePos, &p.m_listPagesPos, &p.m_listEndstreamPos,
              &p.m_listCatalogPos})
            list->RemoveAll();
        if (targetTooLong()) return fail(kTooLong);
        if (p.StopRequested()) return fail(NULL);

        p.ShowStatus(_T("Step 3 of 5 "));
        // A failure here ends the run: the table and the trailer would name
        // a root and a catalog that were never written.
        try {
            p.RebuildPageTree();
        } catch (CException* e) {
            const CString text = ErrorTextOf(e, targetPath);
            e->Delete();
            return fail(text);
        } catch (const std::bad_alloc&) {
            return fail(_T("Out of memory"));
        }

        if (targetTooLong()) return fail(kTooLong);
        if (p.m_leafPages.GetCount() == 0) return fail(_T("No data found"));
        // A stop seen in step 3 ends the run here: the target lacks its
        // root and catalog.
        if (p.m_bStopped) return fail(NULL);

        p.ShowStatus(_T("Step 4 of 5 "));
        p.WriteXref();
        p.WriteTrailer();
        if (targetTooLong()) return fail(kTooLong);
        p.FlushTarget();
        p.m_bBuffered = FALSE;
        p.m_fileSource.Close();
        p.m_fileTarget.Close();
    } catch (CFileException* e) {
        if (!IsWriteLimit(e)) {
            closeFiles();
            target.Discard();
            throw;
        }
        const CString text = ErrorTextOf(e, targetPath);
        e->Delete();
        return fail(text);
    } catch (...) {
        closeFiles();
        target.Discard();
        throw;
    }

    if (p.StopRequested()) return fail(NULL);
    if (!target.Commit()) return fail(_T("Unable to create target file"));
    return TRUE;
}
