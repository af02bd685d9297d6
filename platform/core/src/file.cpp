/*
 * Wraps an OS file handle in an object that opens, reads, writes, positions, resizes and closes a
 * file, and reports file status by handle or by name. Open turns mode flags into CreateFileW
 * arguments and, on success, leaves the handle, the full name and the ownership flag set for the
 * other calls to use. Open reports failure through its return value and an optional exception
 * argument, whereas calls such as Read and Seek throw with the file's name. Close and Abort return
 * the object to its unopened state, ready for another Open.
 */
#include "core/file.h"
#include "core/fs.h"
#include "core/handles.h"
#include "core/path.h"

#include <string>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CString fullPath(LPCTSTR name) {
    std::wstring full;
    if (name != nullptr && TavFullWindowsPath(name, full)) return CString(full.c_str());
    return CString(name ? name : _T(""));
}

// The last component of a Windows-form path.
CString namePart(const CString& path) {
    // Starting at -1 makes Mid begin at 0 when there is no separator. A colon counts as one, so
    // C:notes.txt gives notes.txt.
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        TCHAR c = path.GetAt(i);
        if (c == '\\' || c == '/' || c == ':') cut = i;
    }
    return path.Mid(cut + 1);
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without owning it: the destructor leaves it open, while an explicit Close or
// Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        // A destructor is noexcept by default, so an exception escaping from Close would end the
        // program; it is swallowed and released here.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (pError) pError->Clear();
    // The object must be closed on entry, because the following lines overwrite the handle and the
    // name.
    ASSERT(m_hFile == hFileNull);
    m_bCloseOnDelete = FALSE;
    m_hFile = hFileNull;
    m_strFileName.Empty();
    if (lpszFileName == nullptr || *lpszFileName == 0) {
        if (pError) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ERROR_PATH_NOT_FOUND;
            pError->m_strFileName = lpszFileName ? lpszFileName : _T("");
        }
        return FALSE;
    }
    m_strFileName = fullPath(lpszFileName);

    DWORD access = 0;
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
    }
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // compatibility mode is exclusive
    }
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    DWORD disposition = OPEN_EXISTING;
    // modeNoTruncate matters only together with modeCreate: it opens an existing file with its
    // contents kept, where modeCreate alone empties it. Without modeCreate a missing file is an
    // error.
    if (nOpenFlags & modeCreate) disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE h = CreateFileW(lpszFileName, access, share, &sa, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Taken before other calls can replace the thread's last error.
        DWORD err = GetLastError();
        if (pError) {
            pError->m_lOsError = (LONG)err;
            pError->m_cause = CFileException::OsErrorToException((LONG)err);
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    // Moving by zero from the current position reports the position without changing it.
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LARGE_INTEGER dist, pos;
    dist.QuadPart = lOff;
    // Any origin other than begin or current is treated as the end of the file.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    if (!SetFilePointerEx(m_hFile, dist, &pos, method))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    // SetEndOfFile cuts or extends at the file pointer, so the seek must come first, and the
    // position is left at the new end.
    Seek((LONGLONG)dwNewLen, begin);
    if (!SetEndOfFile(m_hFile)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    DWORD nRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    DWORD nWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    // A short write without an OS error is reported as a full disk, with -1 in place of an OS
    // code.
    if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    if (!FlushFileBuffers(m_hFile)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Close() {
    BOOL ok = TRUE;
    if (m_hFile != hFileNull) ok = CloseHandle(m_hFile);
    // The object is reset before a failure is thrown, so the destructor won't close the same
    // handle again. The name is copied first because the exception still needs it after
    // m_strFileName is emptied.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (!ok) {
        LONG err = (LONG)GetLastError();
        CString name = m_strFileName;
        m_strFileName.Empty();
        CFileException::ThrowOsError(err, name);
    }
    m_strFileName.Empty();
}

void CFile::Abort() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const { return namePart(m_strFileName); }

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place doesn't start an extension: .profile stays whole, while a.tar.gz
    // becomes a.tar.
    return dot > 0 ? name.Left(dot) : name;
}

namespace {

BYTE attributeByte(DWORD attrs) {
    return (BYTE)(attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE));
}

void copyName(CFileStatus& rStatus, const CString& name) {
    int n = name.GetLength();
    if (n > _MAX_PATH - 1) n = _MAX_PATH - 1;
    for (int i = 0; i < n; ++i) rStatus.m_szFullName[i] = name.GetAt(i);
    rStatus.m_szFullName[n] = 0;
}

CTime timeOf(const FILETIME& ft) {
    // A FILETIME of zero is treated as no recorded time and becomes a default CTime instead of a
    // date in 1601.
    if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return CTime();
    return CTime(ft);
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    // Fields are filled step by step, so a FALSE return can leave the name, and after a failed
    // size query the times, already set. A failed attribute lookup doesn't make the call fail.
    rStatus = CFileStatus();
    copyName(rStatus, m_strFileName);
    if (m_hFile == hFileNull) return FALSE;
    FILETIME ct{}, at{}, mt{};
    if (!GetFileTime(m_hFile, &ct, &at, &mt)) return FALSE;
    rStatus.m_ctime = timeOf(ct);
    rStatus.m_atime = timeOf(at);
    rStatus.m_mtime = timeOf(mt);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) return FALSE;
    rStatus.m_size = (ULONGLONG)size.QuadPart;
    if (!m_strFileName.IsEmpty()) {
        DWORD attrs = GetFileAttributesW(m_strFileName);
        if (attrs != INVALID_FILE_ATTRIBUTES) rStatus.m_attribute = attributeByte(attrs);
    }
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    rStatus = CFileStatus();
    if (lpszFileName == nullptr || *lpszFileName == 0) return FALSE;
    CString full = fullPath(lpszFileName);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(full, GetFileExInfoStandard, &data)) return FALSE;
    copyName(rStatus, full);
    rStatus.m_attribute = attributeByte(data.dwFileAttributes);
    // Joins two 32-bit halves: high 1 and low 5 give 4294967301 bytes.
    rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    rStatus.m_ctime = timeOf(data.ftCreationTime);
    rStatus.m_atime = timeOf(data.ftLastAccessTime);
    rStatus.m_mtime = timeOf(data.ftLastWriteTime);
    return TRUE;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!MoveFileW(lpszOldName, lpszNewName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!DeleteFileW(lpszFileName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}
