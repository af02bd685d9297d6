/*
 * Adds buffering and text-mode newline translation on top of CFile. Reads fill m_readBuf a block
 * at a time and writes gather in m_writeBuf. At most one of the two holds bytes, because each side
 * calls Sync first when the other has data. Sync brings the real file position level with the one
 * the caller sees, so work that goes straight to CFile, such as a far seek or a length query,
 * calls it first.
 */
#include "core/codepage.h"
#include "core/file.h"

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr size_t kBufSize = 4096;
}

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        // A CException from the final flush is deleted here rather than leave the destructor;
        // callers who need to see write errors must call Close first.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_readBuf.clear();
    m_readPos = 0;
    m_writeBuf.clear();
    m_bText = (nOpenFlags & typeBinary) ? FALSE : TRUE;
    return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary | typeUnicode), pError);
}

void CStdioFile::Sync() const {
    CStdioFile* self = const_cast<CStdioFile*>(this);
    if (!m_writeBuf.empty()) {
        std::vector<BYTE> pending;
        // Swapped out before the write, so if CFile::Write throws, a later Sync does not write the
        // same bytes again.
        pending.swap(m_writeBuf);
        self->CFile::Write(pending.data(), (UINT)pending.size());
    }
    if (m_readPos < m_readBuf.size()) {
        LONGLONG unread = (LONGLONG)(m_readBuf.size() - m_readPos);
        m_readBuf.clear();
        m_readPos = 0;
        // With 4096 bytes buffered and 100 consumed, this steps back 3996 bytes, to where the
        // caller believes the file stands.
        self->CFile::Seek(-unread, current);
    }
    m_readBuf.clear();
    m_readPos = 0;
}

int CStdioFile::PeekByte() {
    if (m_readPos >= m_readBuf.size()) {
        if (!m_writeBuf.empty()) Sync();
        // Taken before the read, so m_readBase is the file offset of m_readBuf[0]; GetPosition and
        // Seek rely on that.
        m_readBase = CFile::GetPosition();
        m_readBuf.resize(kBufSize);
        m_readPos = 0;
        UINT n = CFile::Read(m_readBuf.data(), (UINT)kBufSize);
        m_readBuf.resize(n);
        if (n == 0) return -1;
    }
    return m_readBuf[m_readPos];
}

int CStdioFile::GetByte() {
    int c = PeekByte();
    if (c >= 0) ++m_readPos;
    return c;
}

void CStdioFile::PutBytes(const BYTE* p, size_t n) {
    if (m_readPos < m_readBuf.size() || !m_readBuf.empty()) Sync();
    m_writeBuf.insert(m_writeBuf.end(), p, p + n);
    if (m_writeBuf.size() >= kBufSize) Sync();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    if (!m_bText) {
        // Buffered bytes first, then large reads straight from the file.
        while (done < nCount) {
            if (m_readPos < m_readBuf.size()) {
                size_t n = m_readBuf.size() - m_readPos;
                if (n > nCount - done) n = nCount - done;
                std::memcpy(out + done, m_readBuf.data() + m_readPos, n);
                m_readPos += n;
                done += (UINT)n;
                continue;
            }
            // A request of at least one buffer skips the copy through m_readBuf and ends after a
            // single read, even a short one.
            if (nCount - done >= kBufSize) {
                if (!m_writeBuf.empty()) Sync();
                m_readBuf.clear();
                m_readPos = 0;
                UINT n = CFile::Read(out + done, nCount - done);
                done += n;
                break;
            }
            if (PeekByte() < 0) break;
        }
        return done;
    }
    while (done < nCount) {
        int c = GetByte();
        if (c < 0) break;
        // CR LF becomes one LF, and PeekByte finds the LF even when it starts the next block. A
        // lone CR is kept, so CR CR LF reads as CR LF.
        if (c == '\r' && PeekByte() == '\n') c = GetByte();
        out[done++] = (BYTE)c;
    }
    return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    if (!m_bText) {
        PutBytes(in, nCount);
        return;
    }
    std::vector<BYTE> bytes;
    bytes.reserve(nCount + nCount / 16);
    for (UINT i = 0; i < nCount; ++i) {
        if (in[i] == '\n') bytes.push_back('\r');
        bytes.push_back(in[i]);
    }
    PutBytes(bytes.data(), bytes.size());
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (lpsz == nullptr) AfxThrowInvalidArgException();
    std::string bytes;
    for (LPCTSTR p = lpsz; *p; ++p) {
        int b = TavWideToAnsi(*p);
        bytes += (char)(b < 0 ? '?' : b);
    }
    Write(bytes.data(), (UINT)bytes.size());
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (lpsz == nullptr || nMax == 0) AfxThrowInvalidArgException();
    UINT n = 0;
    // One slot is kept for the terminator: nMax of 5 gives at most 4 characters, the newline
    // included.
    while (n + 1 < nMax) {
        BYTE b;
        if (Read(&b, 1) != 1) break;
        lpsz[n++] = TavAnsiToWide(b);
        if (b == '\n') break;
    }
    lpsz[n] = 0;
    // Null means end of file before any character; with nMax of 1 there was no room to read, so
    // the empty string is returned instead.
    return n == 0 && nMax > 1 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::wstring line;
    bool any = false;
    for (;;) {
        BYTE b;
        if (Read(&b, 1) != 1) break;
        any = true;
        if (b == '\n') break;
        line += TavAnsiToWide(b);
    }
    rString = CString(std::move(line));
    // The newline is dropped, so an empty line gives an empty string with TRUE; FALSE means
    // nothing was left to read.
    return any;
}

ULONGLONG CStdioFile::GetPosition() const {
    if (m_writeBuf.empty() && !m_readBuf.empty()) return m_readBase + m_readPos;
    Sync();
    return CFile::GetPosition();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    // A target inside the read buffer needs no system call.
    if (m_writeBuf.empty() && !m_readBuf.empty() && nFrom != end) {
        LONGLONG base = nFrom == begin ? 0 : (LONGLONG)(m_readBase + m_readPos);
        LONGLONG target = base + lOff;
        // The buffer's end counts as inside: the next PeekByte then refills from there.
        if (target >= (LONGLONG)m_readBase && target <= (LONGLONG)(m_readBase + m_readBuf.size())) {
            m_readPos = (size_t)(target - (LONGLONG)m_readBase);
            return (ULONGLONG)target;
        }
    }
    Sync();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetLength() const {
    Sync();
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    Sync();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
    if (m_hFile == hFileNull) return;
    Sync();
}

void CStdioFile::Close() {
    if (m_hFile != hFileNull) {
        try {
            Sync();
        } catch (...) {
            m_writeBuf.clear();
            // The handle is still released when the last write fails; only then is the error
            // passed on.
            CFile::Abort();
            throw;
        }
    }
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_writeBuf.clear();
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Abort();
}
