/*
 * Turns error codes into typed exceptions and exceptions back into readable text. A Windows or
 * errno code is mapped to a cause, stored in an exception object and thrown as a pointer; at the
 * catch site GetErrorMessage rebuilds the text, which ReportError prints to stderr. The message
 * builders share one bounded copy routine, and file and archive messages get the file name filled
 * in. A handler ends an exception's life with Delete, which frees only objects flagged for it.
 */
#include "core/exceptions.h"

#include <cerrno>
#include <cstdio>

// The second argument names the base that IsKindOf climbs to, so it has to match the real
// inheritance; COleException::Process relies on it to recognise the kinds it maps.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

// Copies what fits and terminates it, so truncation still counts as success: with nMax 5, a
// ten-character message gives four characters, a terminator and TRUE.
BOOL copyMessage(const CString& text, LPTSTR buffer, UINT nMax) {
    // Zero has to be turned away first, because nMax - 1 is unsigned and would wrap to a huge
    // limit.
    if (buffer == nullptr || nMax == 0) return FALSE;
    UINT n = (UINT)text.GetLength();
    if (n > nMax - 1) n = nMax - 1;
    for (UINT i = 0; i < n; ++i) buffer[i] = text.GetString()[i];
    buffer[n] = 0;
    return TRUE;
}

// Replaces each %1 in the pattern with the name. The inserted name is not scanned again, so a file
// called a%1b comes out unchanged, and an empty name becomes a neutral phrase.
CString withName(LPCTSTR format, const CString& name) {
    CString shown = name.IsEmpty() ? CString(_T("an unnamed file")) : name;
    CString out;
    for (LPCTSTR p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == '1') {
            out += shown;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- CException

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

// Frees the object only when it was built with auto-delete on, which lets a handler call this on
// static and heap exceptions alike. The pointer must not be used afterwards.
void CException::Delete() {
    if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (lpszError && nMaxError) *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const {
    TCHAR text[512];
    CString message;
    // Text is tried in order: the exception's own message, then the string resource if an ID was
    // given, then a fixed sentence when the result is still empty.
    if (GetErrorMessage(text, _countof(text)))
        message = text;
    else if (nMessageID != 0)
        message.LoadString(nMessageID);
    if (message.IsEmpty()) message = _T("An unsupported operation was attempted.");
    std::fprintf(stderr, "%ls\n", message.GetString());
    return 1;
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    return copyMessage(DefaultMessage(), lpszError, nMaxError);
}

// ---------------------------------------------------------------- CFileException

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName ? lpszArchiveName : _T("")) {}

void CFileException::Clear() {
    m_cause = none;
    m_lOsError = -1;
    m_strFileName.Empty();
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    // Indexed directly by m_cause, so the order of these entries has to follow the numeric order
    // of the cause constants; a new cause needs its message at the matching position.
    static const LPCTSTR messages[] = {
        _T("No error occurred."),
        _T("An unknown error occurred while accessing %1."),
        _T("%1 was not found."),
        _T("%1 contains an invalid path."),
        _T("%1 could not be opened because too many files are open."),
        _T("Access to %1 was denied."),
        _T("An invalid file handle was used with %1."),
        _T("%1 could not be removed because it is the current folder."),
        _T("%1 could not be created because the folder is full."),
        _T("Seeking failed on %1."),
        _T("A hardware input/output error occurred while accessing %1."),
        _T("A sharing violation occurred while accessing %1."),
        _T("A locking violation occurred while accessing %1."),
        _T("The disk is full while accessing %1."),
        _T("An attempt was made to access %1 past its end."),
    };
    if (pnHelpContext) *pnHelpContext = 0;
    // A cause outside the table, such as -1 or 15, falls back to the generic message instead of
    // reading beyond the array.
    int cause = (m_cause >= 0 && m_cause < (int)_countof(messages)) ? m_cause : genericException;
    return copyMessage(withName(messages[cause], m_strFileName), lpszError, nMaxError);
}

// Folds many Windows codes into a few causes. The mapping loses detail, so ThrowOsError also
// stores the original code in the exception; an unlisted code becomes genericException.
int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_NOACCESS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_NOT_READY:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

int PASCAL CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    // lseek reports ESPIPE on a pipe and EINVAL for an invalid offset; EINVAL from any other call
    // also ends up as badSeek.
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// The errno value lands in m_lOsError, the field that ThrowOsError fills with a Windows code, so
// the number alone doesn't tell which of the two it is.
void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

// ---------------------------------------------------------------- CArchiveException

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : _T("")) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    static const LPCTSTR messages[] = {
        _T("No error occurred."),
        _T("An unexpected error occurred while reading %1."),
        _T("An attempt was made to write to %1 while it was being read."),
        _T("An attempt was made to read %1 past its end."),
        _T("An attempt was made to read from %1 while it was being written."),
        _T("%1 has an unexpected format."),
        _T("%1 contains an unexpected object."),
        _T("%1 contains an object of an unsupported version."),
        _T("The archive buffer of %1 is full."),
    };
    if (pnHelpContext) *pnHelpContext = 0;
    int cause = (m_cause >= 0 && m_cause < (int)_countof(messages)) ? m_cause : genericException;
    return copyMessage(withName(messages[cause], m_strFileName), lpszError, nMaxError);
}

// ---------------------------------------------------------------- OLE exceptions

SCODE PASCAL COleException::Process(const CException* pAnyException) {
    if (pAnyException == nullptr) return E_UNEXPECTED;
    // An OLE exception already carries its result code, which is returned as is. The tests below
    // map other kinds by runtime class, and whatever matches none, file and archive exceptions
    // included, becomes E_UNEXPECTED.
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return static_cast<const COleException*>(pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return E_NOTIMPL;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) return E_INVALIDARG;
    return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    CString text;
    // The cast shows the signed code as its bit pattern: E_UNEXPECTED prints as 0x8000FFFF.
    text.Format(_T("An operation failed with code 0x%08X."), (unsigned)m_sc);
    return copyMessage(text, lpszError, nMaxError);
}

// The error sits in exactly one of two places: a nonzero wCode leaves m_scError at S_OK, and a
// wCode of 0 sets it to E_UNEXPECTED.
COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_dwHelpContext(nHelpID), m_strDescription(lpszDescription ? lpszDescription : _T("")),
      m_scError(wCode != 0 ? S_OK : E_UNEXPECTED) {}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
    if (m_strDescription.IsEmpty()) {
        if (lpszError && nMaxError) *lpszError = 0;
        return FALSE;
    }
    return copyMessage(m_strDescription, lpszError, nMaxError);
}

// ---------------------------------------------------------------- throwing

void AfxThrowMemoryException() {
    // A static object: no allocation is needed to report that memory ran out.
    static CMemoryException s_memoryException(FALSE);
    // Thrown by pointer like the heap exceptions, so one catch of CException* handles both, and
    // the FALSE above keeps Delete from freeing static storage.
    throw &s_memoryException;
}

// These helpers throw heap objects; the handler that catches one takes ownership and has to call
// Delete, as CFile's destructor does.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID) {
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID) {
    CString description;
    description.LoadString(nDescriptionID);
    // A help ID of -1 means the description's string ID doubles as the help context: with
    // nDescriptionID 300 and nHelpID -1, the exception carries 300.
    if (nHelpID == (UINT)-1) nHelpID = nDescriptionID;
    throw new COleDispatchException(description, nHelpID, wCode);
}
