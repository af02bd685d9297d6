/*
 * Implements a file held in memory, and a variant whose memory is a global handle that can be
 * passed on. Writes and length changes get space through GrowFile, which calls Alloc or Realloc;
 * CSharedFile replaces these and Free, and inherits the position and copying logic. Content ends
 * at m_nFileSize and the buffer at m_nBufferSize, while the position may lie beyond both.
 * m_bAutoDelete decides whether Close frees the buffer.
 */
#include "core/file.h"

#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

// ---------------------------------------------------------------- CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    if (m_lpBuffer) Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    ASSERT(m_lpBuffer == nullptr);
    if (m_lpBuffer != nullptr) Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    // Without a grow size the buffer's content counts as the file, so 100 bytes give length 100.
    // With one, the buffer is only room to write into and the length starts at 0.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// The caller takes over the buffer; the file is left empty and its destructor finds nothing to
// free.
BYTE* CMemFile::Detach() {
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    return p;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) {
    if (nBytes == 0) {
        Free(lpMem);
        return nullptr;
    }
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
    if (dwNewLen <= m_nBufferSize) return;
    // A fixed buffer (no grow size) cannot grow.
    if (m_nGrowBytes == 0) AfxThrowMemoryException();
    // The size rises in whole steps from the present one: with steps of 1024, a need of 1500 turns
    // 0 into 2048. The members change only after the allocation succeeds.
    SIZE_T newSize = m_nBufferSize;
    while (newSize < dwNewLen) {
        if (newSize > std::numeric_limits<SIZE_T>::max() - m_nGrowBytes) AfxThrowMemoryException();
        newSize += m_nGrowBytes;
    }
    BYTE* p = m_lpBuffer == nullptr ? Alloc(newSize) : Realloc(m_lpBuffer, newSize);
    if (p == nullptr) AfxThrowMemoryException();
    if (m_lpBuffer == nullptr) m_bAutoDelete = TRUE;  // a buffer of our own
    m_lpBuffer = p;
    m_nBufferSize = newSize;
}

// An nFrom other than begin or current counts from the end: -10 in a 100-byte file gives 90. A
// position past the end is allowed and does not change the length.
ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? (LONGLONG)m_nPosition : (LONGLONG)m_nFileSize;
    LONGLONG pos = base + lOff;
    if (pos < 0 || (lOff > 0 && pos < base)) AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = (SIZE_T)pos;
    return m_nPosition;
}

// Shrinking keeps the buffer, so former content remains behind the new end. That is why a later
// extension must clear those bytes.
void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > std::numeric_limits<SIZE_T>::max() / 2) AfxThrowMemoryException();
    SIZE_T len = (SIZE_T)dwNewLen;
    if (len > m_nBufferSize) GrowFile(len);
    // New bytes read as zeros.
    if (len > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, len - m_nFileSize);
    if (len < m_nPosition) m_nPosition = len;
    m_nFileSize = len;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
    SIZE_T n = m_nFileSize - m_nPosition;
    if (n > nCount) n = nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return (UINT)n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    if (m_nPosition > std::numeric_limits<SIZE_T>::max() / 2) AfxThrowMemoryException();
    SIZE_T end = m_nPosition + nCount;
    // GrowFile may move the buffer or throw, so it runs before any byte is copied. With length 10
    // and position 20, writing 5 bytes then clears bytes 10 to 19 and leaves length 25.
    if (end > m_nBufferSize) GrowFile(end);
    // A write past the end (after a seek) leaves zeros in the gap.
    if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

void CMemFile::Close() {
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

void CMemFile::Abort() { Close(); }

BOOL CMemFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus();
    rStatus.m_size = m_nFileSize;
    return TRUE;
}

// ---------------------------------------------------------------- CSharedFile

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes) : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags) {}

// By the time the base destructor runs, virtual calls no longer reach this class, so Close there
// would use CMemFile::Free. Closing here releases the global handle.
CSharedFile::~CSharedFile() {
    if (m_lpBuffer) Close();
}

HGLOBAL CSharedFile::Detach() {
    HGLOBAL h = m_hGlobalMemory;
    if (h != nullptr) GlobalUnlock(h);
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
    ASSERT(m_hGlobalMemory == nullptr && m_lpBuffer == nullptr);
    if (m_lpBuffer != nullptr) Close();
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = static_cast<BYTE*>(GlobalLock(hGlobalMemory));
    m_nBufferSize = m_nFileSize = m_lpBuffer ? GlobalSize(hGlobalMemory) : 0;
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    // The file takes over the handle: Close frees it unless Detach gives it back first.
    m_bAutoDelete = TRUE;
    if (m_lpBuffer == nullptr) m_hGlobalMemory = nullptr;
}

BYTE* CSharedFile::Alloc(SIZE_T nBytes) {
    m_hGlobalMemory = GlobalAlloc(m_nAllocFlags, nBytes);
    if (m_hGlobalMemory == nullptr) return nullptr;
    return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

BYTE* CSharedFile::Realloc(BYTE*, SIZE_T nBytes) {
    if (!m_bAllowGrow || m_hGlobalMemory == nullptr) return nullptr;
    // GlobalReAlloc refuses to grow a moveable block while it is locked, so the file's own lock
    // comes off first. Both outcomes lock again, because m_lpBuffer is used directly.
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL h = GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags | GMEM_MOVEABLE);
    if (h == nullptr) {
        // The old block is still there: keep it locked for the file.
        GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(GlobalLock(h));
}

void CSharedFile::Free(BYTE*) {
    if (m_hGlobalMemory == nullptr) return;
    GlobalUnlock(m_hGlobalMemory);
    GlobalFree(m_hGlobalMemory);
    m_hGlobalMemory = nullptr;
}
