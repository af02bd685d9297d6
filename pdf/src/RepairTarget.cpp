#include "RepairTarget.h"

#include "core/fs.h"
#include "core/path.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

CRepairTarget::CRepairTarget(const CString& targetPath) : m_target(targetPath) {}

CRepairTarget::~CRepairTarget() { Discard(); }

BOOL CRepairTarget::Create(CFile& file, const struct stat& source) {
    const std::string target = TavPathToPosix(m_target);
    if (target.empty()) return FALSE;
    struct stat st;
    if (lstat(target.c_str(), &st) == 0) {
        // A link is replaced, never followed; a file must be writable and
        // must not be the source itself.
        if (S_ISREG(st.st_mode)) {
            if (st.st_dev == source.st_dev && st.st_ino == source.st_ino) return FALSE;
            if ((st.st_mode & 0222) == 0) return FALSE;
        } else if (!S_ISLNK(st.st_mode)) {
            return FALSE;
        }
    } else {
        if (errno != ENOENT) return FALSE;
        // Take the name now, so that a name that cannot be created fails
        // before the run starts.
        HANDLE h = ::CreateFileW(m_target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return FALSE;
        ::CloseHandle(h);
        m_createdTarget = true;
    }

    // The work file: a fresh name in the target's folder.
    int cut = m_target.ReverseFind(_T('\\'));
    const int slash = m_target.ReverseFind(_T('/'));
    if (slash > cut) cut = slash;
    const CString folder = m_target.Left(cut + 1);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && !m_createdWork; ++attempt) {
        CString name;
        name.Format(_T("~tav%x-%x.tmp"), (unsigned)getpid(), counter.fetch_add(1) * 2654435761u);
        const CString work = folder + name;
        const std::string posix = TavPathToPosix(work);
        if (posix.empty()) break;
        if (lstat(posix.c_str(), &st) == 0) continue;
        if (!file.Open(work, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary | CFile::shareExclusive))
            break;
        m_work = work;
        m_createdWork = true;
    }
    if (!m_createdWork) {
        Discard();
        return FALSE;
    }
    return TRUE;
}

BOOL CRepairTarget::Commit() {
    if (!m_createdWork) return FALSE;
    // The empty file that held the name goes first: a file system may write
    // out a whole file that is renamed over another before the rename
    // returns. Should another file have taken the name meanwhile, it is
    // replaced as before.
    if (m_createdTarget && ::DeleteFileW(m_target)) {
        m_createdTarget = false;
        if (::MoveFileExW(m_work, m_target, 0)) {
            m_createdWork = false;
            return TRUE;
        }
    }
    if (!::MoveFileExW(m_work, m_target, MOVEFILE_REPLACE_EXISTING)) {
        Discard();
        return FALSE;
    }
    m_createdWork = false;
    m_createdTarget = false;
    return TRUE;
}

void CRepairTarget::Discard() {
    if (m_createdWork) ::DeleteFileW(m_work);
    if (m_createdTarget) ::DeleteFileW(m_target);
    m_createdWork = false;
    m_createdTarget = false;
}
