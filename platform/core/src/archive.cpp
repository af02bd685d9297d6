/*
 * Moves binary data between memory and a CFile through one buffer, and builds counts, text,
 * strings and object graphs on top of it. An archive either stores or loads, and m_lpBufCur and
 * m_lpBufMax mark the room left when storing or the unread bytes when loading. Objects and classes
 * are numbered in one shared sequence as they first appear, and later occurrences are written as
 * that number, so the loading side must register them in exactly the same order. Close has to be
 * called to see write errors, because the destructor swallows them; Abort drops the buffer and the
 * maps.
 */
#include "core/archive.h"
#include "core/codepage.h"
#include "core/file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// WriteRaw and ReadRaw need their whole value to fit in the buffer; this floor guarantees that for
// values of up to 128 bytes.
constexpr UINT kMinBufSize = 128;
// Strings are read in pieces of this many characters, so that a corrupt
// length ends in an end-of-file exception rather than a huge allocation.
constexpr UINT_PTR kStringChunk = 32768;
}  // namespace

// Classes and objects draw their indices from the same counter, m_nMapCount, starting at 1; index
// 0 is the null object.
struct CArchive::Maps {
    // Storing: object or class -> index.
    std::unordered_map<const void*, DWORD> store;
    // Loading: index -> object or class.
    struct Entry {
        // A CRuntimeClass or a CObject, depending on isClass, which must be checked before
        // casting: the index comes from the file and may name the wrong kind.
        void* p;
        bool isClass;
    };
    // The position in the vector is the index, so an entry is never removed, and the size equals
    // m_nMapCount while loading.
    std::vector<Entry> load;
    // Classes whose stored schema differs from the current one.
    std::unordered_map<const CRuntimeClass*, UINT> schemas;
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf) : m_nMode(nMode), m_pFile(pFile) {
    ASSERT(pFile != nullptr);
    if (pFile != nullptr) m_strFileName = pFile->GetFilePath();
    m_nBufSize = nBufSize < (int)kMinBufSize ? kMinBufSize : (UINT)nBufSize;
    // Tests the size passed in, not the raised one: a caller's buffer of 64 bytes must not be used
    // as if it held 128, so it is ignored and a buffer is allocated.
    if (lpBuf != nullptr && nBufSize >= (int)kMinBufSize) {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
        m_bUserBuf = TRUE;
    } else {
        m_lpBufStart = new BYTE[m_nBufSize];
    }
    m_lpBufCur = m_lpBufStart;
    // Storing: the buffer is empty up to its end; loading: nothing unread.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// An exception leaving a destructor would end the program, so failures of the last flush are
// dropped here. With bNoFlushOnDelete set, data still in the buffer is discarded.
CArchive::~CArchive() {
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    Abort();
}

// Ends the archive without writing what is buffered and without touching the CFile beyond
// forgetting it. The pointers are cleared, so a second call does nothing and later reads or writes
// fail in CheckLoading or CheckStoring. A caller's own buffer is not freed.
void CArchive::Abort() {
    delete m_pMaps;
    m_pMaps = nullptr;
    if (!m_bUserBuf) delete[] m_lpBufStart;
    m_lpBufStart = m_lpBufCur = m_lpBufMax = nullptr;
    m_bUserBuf = FALSE;
    m_pFile = nullptr;
}

void CArchive::Close() {
    if (m_pFile == nullptr) return;
    // If this throws, m_pFile stays set and the destructor tries Close again.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Flush() {
    if (m_pFile == nullptr || m_lpBufStart == nullptr) return;
    if (IsLoading()) {
        // The file was read ahead, so it is moved back to where the archive's reader stands: with
        // 4096 bytes buffered and 100 used, the seek is -3996. Other code can then go on reading
        // from the CFile directly.
        if (m_lpBufMax != m_lpBufCur) m_pFile->Seek(-(LONGLONG)(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    } else {
        if (m_lpBufCur != m_lpBufStart) {
            UINT n = (UINT)(m_lpBufCur - m_lpBufStart);
            // Reset before writing, so that after a failed Write a later Flush does not send the
            // same bytes again.
            m_lpBufCur = m_lpBufStart;
            m_pFile->Write(m_lpBufStart, n);
        }
    }
}

// Valid for one call per object: it resets the schema to (UINT)-1, so Serialize has to keep the
// result in a variable if it needs it twice.
UINT CArchive::GetObjectSchema() {
    UINT n = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return n;
}

void CArchive::CheckStoring() {
    if (m_pFile == nullptr || m_lpBufStart == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    // The cause names the state of the archive: one opened for loading is read-only to a caller
    // that wants to store.
    if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

void CArchive::CheckLoading() {
    if (m_pFile == nullptr || m_lpBufStart == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

// ---------------------------------------------------------------- buffer

void CArchive::FillBuffer(UINT nBytesNeeded) {
    CheckLoading();
    UINT unread = (UINT)(m_lpBufMax - m_lpBufCur);
    // nBytesNeeded counts on top of what is unread: with 2 bytes left of a 4-byte value the caller
    // passes 2, and wanted is 4.
    UINT wanted = unread + nBytesNeeded;
    // Moving the unread bytes to the front makes a value that straddled the buffer end contiguous.
    // The ranges may overlap, hence memmove.
    if (unread != 0 && m_lpBufCur != m_lpBufStart) std::memmove(m_lpBufStart, m_lpBufCur, unread);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + unread;
    // A read may return less than asked, so it repeats until wanted is reached, the file ends or
    // the buffer is full. Each request is for all the free space, to save later reads.
    while ((UINT)(m_lpBufMax - m_lpBufStart) < m_nBufSize) {
        UINT n = m_pFile->Read(m_lpBufMax, m_nBufSize - (UINT)(m_lpBufMax - m_lpBufStart));
        if (n == 0) break;
        m_lpBufMax += n;
        if ((UINT)(m_lpBufMax - m_lpBufStart) >= wanted) break;
    }
    if ((UINT)(m_lpBufMax - m_lpBufCur) < wanted)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

CArchive& CArchive::WriteRaw(const void* p, UINT n) {
    CheckStoring();
    // After the flush the whole buffer is free, which is enough only if n is at most m_nBufSize;
    // larger blocks must go through Write.
    if ((UINT)(m_lpBufMax - m_lpBufCur) < n) Flush();
    std::memcpy(m_lpBufCur, p, n);
    m_lpBufCur += n;
    return *this;
}

CArchive& CArchive::ReadRaw(void* p, UINT n) {
    CheckLoading();
    // Passes just the shortfall, since FillBuffer adds the unread bytes itself. As in WriteRaw, n
    // must not exceed the buffer size.
    if ((UINT)(m_lpBufMax - m_lpBufCur) < n) FillBuffer(n - (UINT)(m_lpBufMax - m_lpBufCur));
    std::memcpy(p, m_lpBufCur, n);
    m_lpBufCur += n;
    return *this;
}

// Returns fewer bytes than asked at the end of the file instead of throwing; EnsureRead is the
// form that throws.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (nMax == 0) return 0;
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        UINT avail = (UINT)(m_lpBufMax - m_lpBufCur);
        if (avail == 0) {
            UINT rest = nMax - done;
            // Reached only with an empty buffer, so reading past it cannot skip or reorder bytes.
            if (rest >= m_nBufSize) {
                // Large reads go straight to the file.
                UINT n = m_pFile->Read(out + done, rest);
                done += n;
                break;
            }
            // Marks the buffer empty before the read, so an exception from the file leaves the
            // cursor and the end consistent.
            m_lpBufCur = m_lpBufMax = m_lpBufStart;
            UINT n = m_pFile->Read(m_lpBufStart, m_nBufSize);
            if (n == 0) break;
            m_lpBufMax = m_lpBufStart + n;
            continue;
        }
        UINT n = std::min(avail, nMax - done);
        std::memcpy(out + done, m_lpBufCur, n);
        m_lpBufCur += n;
        done += n;
    }
    return done;
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount) {
    if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (nMax == 0) return;
    CheckStoring();
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    UINT room = (UINT)(m_lpBufMax - m_lpBufCur);
    if (nMax <= room) {
        std::memcpy(m_lpBufCur, in, nMax);
        m_lpBufCur += nMax;
        return;
    }
    // Earlier bytes must reach the file before a direct write, or the order would be wrong. After
    // this, a block smaller than the buffer is sure to fit.
    Flush();
    if (nMax >= m_nBufSize) {
        m_pFile->Write(in, nMax);
        return;
    }
    std::memcpy(m_lpBufCur, in, nMax);
    m_lpBufCur += nMax;
}

// ---------------------------------------------------------------- counts and text lines

void CArchive::WriteCount(DWORD_PTR dwCount) {
    // 0xFFFF is the escape for the long form, so 65534 takes two bytes, while 65535 takes six: the
    // escape and then a DWORD. The count must fit in a DWORD.
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF;
        *this << (DWORD)dwCount;
    }
}

DWORD_PTR CArchive::ReadCount() {
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF) return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

// Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose low ten bits give 0xDE00.
static void appendUtf16(std::vector<WORD>& units, wchar_t ch) {
    DWORD c = (DWORD)ch;
    if (c > 0xFFFF && c <= 0x10FFFF) {
        c -= 0x10000;
        units.push_back((WORD)(0xD800 + (c >> 10)));
        units.push_back((WORD)(0xDC00 + (c & 0x3FF)));
    } else {
        units.push_back((WORD)c);
    }
}

static std::vector<WORD> toUtf16(const wchar_t* p, size_t n) {
    std::vector<WORD> units;
    // A lower bound only: each character above U+FFFF adds a second unit.
    units.reserve(n);
    for (size_t i = 0; i < n; ++i) appendUtf16(units, p[i]);
    return units;
}

// Joins surrogate pairs into whole characters. Each unit gives at most one
// character and a pending high half one more, so the text grows once.
static void appendFromUtf16(std::wstring& out, const WORD* units, size_t n, WORD& pendingHigh) {
    // pendingHigh belongs to the caller and survives between calls, so a pair split over two
    // pieces still joins. The caller must append it after the last piece if it is not zero.
    size_t at = out.size();
    out.resize(at + n + 1);
    wchar_t* text = out.data();
    for (size_t i = 0; i < n; ++i) {
        WORD u = units[i];
        if (pendingHigh != 0) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // The reverse of appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                text[at++] = (wchar_t)(0x10000 + (((DWORD)pendingHigh - 0xD800) << 10) + (u - 0xDC00));
                pendingHigh = 0;
                continue;
            }
            // The high half had no partner, so it is kept alone; u is then handled afresh, as it
            // may itself be a high half.
            text[at++] = (wchar_t)pendingHigh;
            pendingHigh = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            pendingHigh = u;
        else
            text[at++] = (wchar_t)u;
    }
    out.resize(at);
}

// Writes neither a length nor a terminator. For ReadString to find the end of the line, the caller
// has to put a line end in the text.
void CArchive::WriteString(LPCTSTR lpsz) {
    if (lpsz == nullptr) return;
    std::vector<WORD> units = toUtf16(lpsz, std::wcslen(lpsz));
    Write(units.data(), (UINT)(units.size() * sizeof(WORD)));
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
    if (lpsz == nullptr) return nullptr;
    // A "negative" nMax keeps the line end.
    bool keepNewline = (int)nMax < 0;
    // (UINT)-128 thus means up to 128 characters, line end included. In both forms lpsz needs room
    // for one more, the closing NUL.
    UINT nStop = keepNewline ? (UINT)(-(int)nMax) : nMax;
    UINT nRead = 0;
    WORD pendingHigh = 0;
    try {
        while (nRead < nStop) {
            WORD ch;
            *this >> ch;
            if (pendingHigh != 0) {
                if (ch >= 0xDC00 && ch <= 0xDFFF) {
                    lpsz[nRead++] = (wchar_t)(0x10000 + (((DWORD)pendingHigh - 0xD800) << 10) + (ch - 0xDC00));
                    pendingHigh = 0;
                    continue;
                }
                lpsz[nRead++] = (wchar_t)pendingHigh;
                pendingHigh = 0;
                if (nRead >= nStop) {
                    // ch belongs to the next call. Stepping back is possible because the WORD just
                    // read lies whole in the buffer right before the cursor.
                    m_lpBufCur -= sizeof(WORD);  // not consumed
                    break;
                }
            }
            if (ch == '\n' || ch == '\r') {
                if (ch == '\r') {
                    // "\r\n" ends the line; a lone "\r" does too, and the
                    // character after it stays unread.
                    try {
                        WORD next;
                        *this >> next;
                        if (next == '\n')
                            ch = '\n';
                        else
                            m_lpBufCur -= sizeof(WORD);
                    } catch (CArchiveException* e) {
                        // The end of the file after a lone "\r" is caught here and not by the
                        // outer handler, which would report an empty last line as nothing read.
                        if (e->m_cause != CArchiveException::endOfFile) throw;
                        e->Delete();
                    }
                }
                // "\n", "\r" and "\r\n" are all stored as a single '\n'.
                if (keepNewline) lpsz[nRead++] = '\n';
                break;
            }
            if (ch >= 0xD800 && ch <= 0xDBFF) {
                pendingHigh = ch;
                continue;
            }
            lpsz[nRead++] = (wchar_t)ch;
        }
    } catch (CArchiveException* e) {
        if (e->m_cause != CArchiveException::endOfFile) throw;
        e->Delete();
        if (pendingHigh != 0 && nRead < nStop) lpsz[nRead++] = (wchar_t)pendingHigh;
        // Null means that the file ended before any character; a blank line gives an empty string
        // instead, so callers can tell the two apart.
        if (nRead == 0) return nullptr;
    }
    lpsz[nRead] = 0;
    return lpsz;
}

BOOL CArchive::ReadString(CString& rString) {
    rString.Empty();
    std::wstring line;
    bool any = false;
    for (;;) {
        TCHAR chunk[129];
        // Keeps the line end, because that is what separates a finished line from a full piece.
        LPTSTR r = ReadString(chunk, (UINT)-128);
        if (r == nullptr) break;
        any = true;
        size_t n = std::wcslen(chunk);
        line.append(chunk, n);
        // A line of 300 characters arrives as 128, 128 and 45, the last with its line end. A piece
        // of 128 without one means that the line goes on.
        if (n < 128 || chunk[n - 1] == '\n') break;
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    rString = CString(std::move(line));
    return any;
}

// ---------------------------------------------------------------- objects

void CArchive::SetStoreParams(UINT nHashSize, UINT nBlockSize) {
    m_nHashSize = nHashSize;
    m_nGrowSize = nBlockSize;
}

void CArchive::SetLoadParams(UINT nGrowBy) { m_nGrowSize = nGrowBy; }

// Called before an index is handed out, in storing and loading alike, so that both sides hit the
// limit at the same object.
void CArchive::CheckCount() {
    if (m_nMapCount >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

// With null it just creates the maps, which the read and write methods do before using them. With
// an object it assigns the next index without writing anything, so the storing and the loading
// code must make the call at the same point.
void CArchive::MapObject(const CObject* pOb) {
    if (m_pMaps == nullptr) {
        m_pMaps = new Maps;
        if (IsLoading()) m_pMaps->load.push_back({nullptr, false});
        // A hash size above the default, set before the first object,
        // sizes the table for that many objects at once.
        if (IsStoring() && m_nHashSize > kDefaultHashSize) m_pMaps->store.reserve(m_nHashSize);
        m_nMapCount = 1;
    }
    if (pOb == nullptr) return;
    CheckCount();
    if (IsStoring())
        m_pMaps->store[pOb] = m_nMapCount++;
    else {
        m_pMaps->load.push_back({const_cast<CObject*>(pOb), false});
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    ASSERT(pClassRef != nullptr);
    CheckStoring();
    // A schema of 0xFFFF marks a class that cannot be serialized; ReadClass refuses it in the same
    // way.
    if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    MapObject(nullptr);
    auto it = m_pMaps->store.find(pClassRef);
    if (it != m_pMaps->store.end()) {
        DWORD nClassIndex = it->second;
        // Small indices share one WORD with the class bit. Larger ones follow wBigObjectTag as a
        // DWORD, with the class bit moved to its top.
        if (nClassIndex < wBigObjectTag) {
            *this << (WORD)(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag;
            *this << (DWORD)(dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    // The first occurrence carries the full description. The class gets its index after that, and
    // ReadClass does the same after loading it.
    pClassRef->Store(*this);
    CheckCount();
    m_pMaps->store[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
    CheckStoring();
    MapObject(nullptr);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    // Identity is the address, which preserves shared references. An object already stored must
    // stay alive until the archive is done: a new one at the same address would be written as a
    // reference to the old.
    auto it = m_pMaps->store.find(pOb);
    if (it != m_pMaps->store.end()) {
        DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag) {
            *this << (WORD)nObIndex;
        } else {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    // The class is numbered before the object: in a fresh archive the first class gets 1 and its
    // first object 2.
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    // Registered before Serialize, so an object that leads back to itself is written as an index
    // instead of recursing for ever.
    m_pMaps->store[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    CheckLoading();
    if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    MapObject(nullptr);

    WORD wTag;
    DWORD obTag;
    *this >> wTag;
    // Brings both tag forms to one layout, with the class bit on top: a WORD of wClassTag | 5
    // becomes dwBigClassTag | 5.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object reference is an answer only for a caller that passed pObTag, such as
        // ReadObject; SerializeClass expects a class.
        if (pObTag == nullptr) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        // A stored schema that differs is accepted only for a versionable class. It is remembered,
        // since later objects of that class carry just the class index.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
            m_pMaps->schemas[pClassRef] = nSchema;
        }
        CheckCount();
        m_pMaps->load.push_back({pClassRef, true});
        ++m_nMapCount;
    } else {
        // A class index must name a class loaded earlier, not an object.
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The index comes from the file, so it is checked for range and kind before the cast
        // below.
        if (nClassIndex == 0 || nClassIndex >= m_pMaps->load.size() || !m_pMaps->load[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(m_pMaps->load[nClassIndex].p);
        auto it = m_pMaps->schemas.find(pClassRef);
        nSchema = it != m_pMaps->schemas.end() ? it->second : pClassRef->m_wSchema;
        nSchema &= ~VERSIONABLE_SCHEMA;
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);

    // Without pSchema the schema is left for the caller to fetch with GetObjectSchema.
    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != nullptr) *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// A first occurrence creates the object and passes it to the caller; a repeated one returns the
// same pointer again. Whoever deletes loaded objects must therefore expect duplicates.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    UINT nSchema;
    DWORD obTag;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        // A reference to an object loaded earlier (0 is the null object).
        if (obTag >= m_pMaps->load.size() || m_pMaps->load[obTag].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = static_cast<CObject*>(m_pMaps->load[obTag].p);
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr) AfxThrowMemoryException();
    // Entered before loading, so that the object's own data may refer to it.
    CheckCount();
    // Kept as an index and not a pointer or iterator, because nested objects grow the vector
    // during Serialize and may move it.
    size_t slot = m_pMaps->load.size();
    m_pMaps->load.push_back({pOb, false});
    ++m_nMapCount;
    // Nested ReadObject calls set the schema for their own objects, so the outer value is saved
    // and put back on both ways out.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-loaded object is not handed out: free it.
        m_nObjectSchema = nSchemaSave;
        // Clears the entry so that no later reference returns the freed object. The test of
        // m_pMaps covers an Abort during Serialize, which deletes the maps.
        if (m_pMaps && slot < m_pMaps->load.size()) m_pMaps->load[slot].p = nullptr;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// ---------------------------------------------------------------- strings

void AfxWriteStringLength(CArchive& ar, UINT_PTR nLength, BOOL bUnicode) {
    // Announces 16-bit units; nLength then counts those units, not characters. The length itself
    // follows in the same form as for 8-bit text.
    if (bUnicode) {
        ar << (BYTE)0xFF;
        ar << (WORD)0xFFFE;
    }
    // Length 10 is one byte; 300 is 0xFF and a WORD; 70000 is 0xFF, 0xFFFF and a DWORD. 0xFFFE
    // also takes the DWORD form, because as a WORD it would read as the Unicode marker.
    if (nLength < 255) {
        ar << (BYTE)nLength;
    } else if (nLength < 0xFFFE) {
        ar << (BYTE)0xFF;
        ar << (WORD)nLength;
    } else {
        ar << (BYTE)0xFF;
        ar << (WORD)0xFFFF;
        ar << (DWORD)nLength;
    }
}

UINT_PTR AfxReadStringLength(CArchive& ar, int& nCharSize) {
    nCharSize = 1;
    BYTE bLength;
    WORD wLength;
    ar >> bLength;
    if (bLength < 0xFF) return bLength;
    ar >> wLength;
    // After the marker the length starts again from its one-byte form.
    if (wLength == 0xFFFE) {
        nCharSize = 2;
        ar >> bLength;
        if (bLength < 0xFF) return bLength;
        ar >> wLength;
    }
    if (wLength < 0xFFFF) return wLength;
    DWORD dwLength;
    ar >> dwLength;
    // 0xFFFFFFFF is one more escape, to a 64-bit length.
    if (dwLength < 0xFFFFFFFF) return dwLength;
    ULONGLONG qwLength;
    ar >> qwLength;
    return (UINT_PTR)qwLength;
}

static void writeWide(CArchive& ar, const wchar_t* p, size_t n) {
    std::vector<WORD> units = toUtf16(p, n);
    // The length is taken after conversion: "a" followed by U+1F600 counts as 3 units.
    AfxWriteStringLength(ar, units.size(), TRUE);
    ar.Write(units.data(), (UINT)(units.size() * sizeof(WORD)));
}

static void writeNarrow(CArchive& ar, const char* p, size_t n) {
    AfxWriteStringLength(ar, n, FALSE);
    ar.Write(p, (UINT)n);
}

// Reads the stored string as wide text (8-bit text through the ANSI page).
static std::wstring readWide(CArchive& ar) {
    int nCharSize;
    UINT_PTR nLength = AfxReadStringLength(ar, nCharSize);
    std::wstring out;
    // Declared outside the loop, since a piece may end between the two halves of a pair.
    WORD pendingHigh = 0;
    std::vector<BYTE> chunk;
    std::vector<WORD> units;
    while (nLength > 0) {
        // Memory grows only as data really arrives, whatever length the file claims.
        UINT_PTR n = std::min(nLength, kStringChunk);
        if (nCharSize == 2) {
            units.resize(n);
            ar.EnsureRead(units.data(), (UINT)(n * sizeof(WORD)));
            appendFromUtf16(out, units.data(), n, pendingHigh);
        } else {
            chunk.resize(n);
            ar.EnsureRead(chunk.data(), (UINT)n);
            for (UINT_PTR i = 0; i < n; ++i) out += TavAnsiToWide(chunk[i]);
        }
        nLength -= n;
    }
    // A high half at the very end has no partner left to wait for, so it is kept as it is.
    if (pendingHigh != 0) out += (wchar_t)pendingHigh;
    return out;
}

CArchive& CArchive::operator<<(LPCWSTR lpsz) {
    // Null is stored as an empty string, so the difference is lost on loading.
    writeWide(*this, lpsz ? lpsz : L"", lpsz ? std::wcslen(lpsz) : 0);
    return *this;
}

CArchive& CArchive::operator<<(LPCSTR lpsz) {
    writeNarrow(*this, lpsz ? lpsz : "", lpsz ? std::strlen(lpsz) : 0);
    return *this;
}

CArchive& operator<<(CArchive& ar, const CStringW& str) {
    // Uses the stored length, so NUL characters inside the text are kept.
    writeWide(ar, str.GetString(), (size_t)str.GetLength());
    return ar;
}

CArchive& operator>>(CArchive& ar, CStringW& str) {
    // Accepts 8-bit text too, since the length prefix tells which kind follows.
    str = CStringW(readWide(ar));
    return ar;
}

CArchive& operator<<(CArchive& ar, const CStringA& str) {
    writeNarrow(ar, str.GetString(), (size_t)str.GetLength());
    return ar;
}

CArchive& operator>>(CArchive& ar, CStringA& str) {
    // Both stored kinds pass through wide text, so a string written as Unicode can be loaded into
    // a CStringA.
    std::wstring wide = readWide(ar);
    std::string narrow;
    narrow.reserve(wide.size());
    for (wchar_t c : wide) {
        int b = TavWideToAnsi(c);
        // A negative result means that the ANSI page lacks the character, which then becomes '?'.
        narrow += (char)(b < 0 ? '?' : b);
    }
    str = CStringA(std::move(narrow));
    return ar;
}

// ---------------------------------------------------------------- geometry

CArchive& operator<<(CArchive& ar, SIZE size) { return ar << (LONG)size.cx << (LONG)size.cy; }
// The casts fix the stored width at a LONG per coordinate, whatever type the struct uses.
CArchive& operator<<(CArchive& ar, POINT point) { return ar << (LONG)point.x << (LONG)point.y; }
CArchive& operator<<(CArchive& ar, const RECT& rect) {
    // The order left, top, right, bottom is part of the stored format and has to match the reading
    // operator.
    return ar << (LONG)rect.left << (LONG)rect.top << (LONG)rect.right << (LONG)rect.bottom;
}
CArchive& operator>>(CArchive& ar, SIZE& size) {
    // Reading into locals first leaves the target unchanged if the file ends between the fields;
    // the other geometry readers do the same.
    LONG cx, cy;
    ar >> cx >> cy;
    size.cx = cx;
    size.cy = cy;
    return ar;
}
CArchive& operator>>(CArchive& ar, POINT& point) {
    LONG x, y;
    ar >> x >> y;
    point.x = x;
    point.y = y;
    return ar;
}
CArchive& operator>>(CArchive& ar, RECT& rect) {
    LONG l, t, r, b;
    ar >> l >> t >> r >> b;
    rect.left = l;
    rect.top = t;
    rect.right = r;
    rect.bottom = b;
    return ar;
}
