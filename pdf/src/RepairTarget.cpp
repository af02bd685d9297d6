#include "RepairTarget.h"

#include "pdf/BrevantPdfParser.h"

#include "core/fs.h"
#include "core/path.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A note's name in the work folder: this and a number; its content, one
// kind letter and the path of the file it names (UTF-8).
constexpr const char kNotePrefix[] = "~tavnote-";
// A work file made beside the target (removed whatever it holds).
constexpr char kNoteWorkFile = 'W';
// A target name taken for a moment to see that it can be made (removed
// only while it is still an empty file).
constexpr char kNoteEmptyTarget = 'E';
// A folder made for a file (removed only while it is empty).
constexpr char kNoteFolder = 'F';
// The longest note read back.
constexpr size_t kNoteLimit = 64 * 1024;

std::atomic<unsigned> g_counter{0};

CString FolderOf(const CString& path) {
    int cut = path.ReverseFind(_T('\\'));
    const int slash = path.ReverseFind(_T('/'));
    if (slash > cut) cut = slash;
    return path.Left(cut + 1);
}

// Whether the two folders lie on one file system (a rename between them
// needs no copy).
bool SameFileSystem(const CString& a, const CString& b) {
    const std::string pa = TavPathToPosix(a), pb = TavPathToPosix(b);
    struct stat sa, sb;
    return !pa.empty() && !pb.empty() && stat(pa.c_str(), &sa) == 0 && stat(pb.c_str(), &sb) == 0 &&
           S_ISDIR(sa.st_mode) && S_ISDIR(sb.st_mode) && sa.st_dev == sb.st_dev;
}

bool IsWorkFileName(const std::string& name) {
    return name.size() > 8 && name.compare(0, 4, "~tav") == 0 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

}  // namespace

static CString RepairWriteNote(const CString& workFolder, char kind, const CString& path) {
    if (workFolder.IsEmpty()) return CString();
    CString prefix = workFolder;
    if (prefix[prefix.GetLength() - 1] != _T('\\')) prefix += _T('\\');
    const std::string text = std::string(1, kind) + TavNarrowUtf8((LPCWSTR)path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%x-%x", kNotePrefix, (unsigned)getpid(), g_counter.fetch_add(1));
        const CString note = prefix + CString(TavWidenUtf8(name).c_str());
        const std::string posix = TavPathToPosix(note);
        if (posix.empty()) return CString();
        const int fd = open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return CString();
        }
        const bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
        // The note must be on disk before the file it names.
        const bool synced = fsync(fd) == 0;
        close(fd);
        if (written && synced) return note;
        unlink(posix.c_str());
        return CString();
    }
    return CString();
}

CString NoteRepairFolder(const CString& workFolder, const CString& folder) {
    return RepairWriteNote(workFolder, kNoteFolder, folder);
}

void DropRepairNote(const CString& note) {
    if (note.IsEmpty()) return;
    const std::string posix = TavPathToPosix(note);
    if (!posix.empty()) unlink(posix.c_str());
}

CRepairTarget::CRepairTarget(const CString& targetPath, const CString& workFolder)
    : m_target(targetPath), m_workFolder(workFolder) {
    if (!m_workFolder.IsEmpty() && m_workFolder[m_workFolder.GetLength() - 1] != _T('\\')) m_workFolder += _T('\\');
}

CRepairTarget::~CRepairTarget() { Discard(); }

CString CRepairTarget::WriteNote(char kind, const CString& path) { return RepairWriteNote(m_workFolder, kind, path); }

void CRepairTarget::DropNote(CString& note) {
    DropRepairNote(note);
    note.Empty();
}

BOOL CRepairTarget::ProbeNewName() {
    // A name that cannot be created fails before the run starts; the name
    // is given back at once, so a run killed later leaves no empty target.
    CString note = WriteNote(kNoteEmptyTarget, m_target);
    HANDLE h = ::CreateFileW(m_target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DropNote(note);
        return FALSE;
    }
    ::CloseHandle(h);
    ::DeleteFileW(m_target);
    DropNote(note);
    return TRUE;
}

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
        if (!ProbeNewName()) return FALSE;
    }

    // The work file: in the work folder when a rename from there reaches the
    // target, else a fresh name beside the target, noted in the work folder.
    const CString targetFolder = FolderOf(m_target);
    const bool inWorkFolder = !m_workFolder.IsEmpty() && SameFileSystem(m_workFolder, targetFolder);
    const CString folder = inWorkFolder ? m_workFolder : targetFolder;
    for (int attempt = 0; attempt < 100 && !m_createdWork; ++attempt) {
        CString name;
        name.Format(_T("~tav%x-%x.tmp"), (unsigned)getpid(), g_counter.fetch_add(1) * 2654435761u);
        const CString work = folder + name;
        const std::string posix = TavPathToPosix(work);
        if (posix.empty()) break;
        if (lstat(posix.c_str(), &st) == 0) continue;
        CString note = inWorkFolder ? CString() : WriteNote(kNoteWorkFile, work);
        if (!file.Open(work, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary | CFile::shareExclusive)) {
            DropNote(note);
            break;
        }
        m_work = work;
        m_workNote = note;
        m_createdWork = true;
    }
    return m_createdWork ? TRUE : FALSE;
}

BOOL CRepairTarget::Commit() {
    if (!m_createdWork) return FALSE;
    // One rename on one file system: the target's name holds the old file
    // or the whole new one, never a part. Should another file have taken
    // the name meanwhile, it is replaced.
    if (!::MoveFileExW(m_work, m_target, MOVEFILE_REPLACE_EXISTING)) {
        Discard();
        return FALSE;
    }
    m_createdWork = false;
    DropNote(m_workNote);
    return TRUE;
}

void CRepairTarget::Discard() {
    if (m_createdWork) ::DeleteFileW(m_work);
    m_createdWork = false;
    DropNote(m_workNote);
}

int RemoveRepairLeftovers(const CString& workFolder) {
    std::string folder = TavPathToPosix(workFolder);
    if (folder.empty()) return 0;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> notes;
    while (dirent* e = readdir(dir))
        if (std::strncmp(e->d_name, kNotePrefix, sizeof(kNotePrefix) - 1) == 0) notes.push_back(e->d_name);
    closedir(dir);
    int removed = 0;
    for (const std::string& name : notes) {
        const std::string notePath = folder + "/" + name;
        std::string text;
        const int fd = open(notePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            char buffer[4096];
            ssize_t n;
            while (text.size() < kNoteLimit && (n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, (size_t)n);
            close(fd);
        }
        if (text.size() > 1 && text.size() < kNoteLimit) {
            std::string path = TavPathToPosix(TavWidenUtf8(text.substr(1)).c_str());
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            const size_t slash = path.rfind('/');
            struct stat st;
            if (text[0] == kNoteFolder && !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                rmdir(path.c_str()) == 0)
                ++removed;  // only an empty folder goes
            // Only what the note's kind allows, and never through a link.
            if (!path.empty() && slash != std::string::npos && lstat(path.c_str(), &st) == 0 &&
                S_ISREG(st.st_mode)) {
                const bool remove = (text[0] == kNoteWorkFile && IsWorkFileName(path.substr(slash + 1))) ||
                                    (text[0] == kNoteEmptyTarget && st.st_size == 0);
                if (remove && unlink(path.c_str()) == 0) ++removed;
            }
        }
        unlink(notePath.c_str());
    }
    return removed;
}
