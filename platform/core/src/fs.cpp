/*
 * Provides Win32-style file, directory, search, path and environment calls on top of Linux system
 * calls. Names pass through TavPathToPosix before they reach the system, and failures come back as
 * Win32 error codes in the last error. CreateFileW wraps a descriptor in a FileObject behind a
 * handle; the read, write, seek, size and time calls look that object up again and work on its
 * descriptor. Share modes live as locks on the file itself, so opens in different processes see
 * each other, and deletes and moves consult the same locks. State shared in the process is the
 * list of pending deletes, the cached standard handles and the environment, each behind its own
 * mutex.
 */
#include "core/fs.h"
#include "core/netshare.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// ---------------------------------------------------------------- times
constexpr int64_t kFileEpochDiff = 11644473600LL;  // seconds 1601-01-01 .. 1970-01-01

// Counts 100 ns ticks from 1601, split into two 32-bit halves. Unix second 0 becomes
// 116444736000000000, high 0x019DB1DE and low 0xD53E8000. Anything finer than a tick is dropped,
// so 150 ns counts as 1 tick, and a time before 1601 is clamped to 0 because the result is
// unsigned.
FILETIME FileTimeFromUnix(int64_t sec, long nsec) {
    int64_t t = (sec + kFileEpochDiff) * 10000000LL + nsec / 100;
    if (t < 0) t = 0;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)(uint64_t)t;
    ft.dwHighDateTime = (DWORD)((uint64_t)t >> 32);
    return ft;
}

// The inverse of FileTimeFromUnix. The remainder of the division gives the ticks within the
// second: 116444736005000000 yields second 0 and 500000000 ns. For dates between 1601 and 1970 the
// seconds are negative while the nanoseconds stay positive, which is the form futimens expects.
timespec UnixFromFileTime(const FILETIME& ft) {
    int64_t t = (int64_t)(((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime);
    timespec ts;
    ts.tv_sec = (time_t)(t / 10000000LL - kFileEpochDiff);
    ts.tv_nsec = (long)(t % 10000000LL) * 100;
    return ts;
}

// The common form of a statx result, with times already converted to FILETIME, so that lookups by
// path and by descriptor share the code that builds attributes and find data.
struct StatInfo {
    bool dir = false;
    bool readOnly = false;
    uint64_t size = 0;
    FILETIME created{}, accessed{}, written{};
    mode_t mode = 0;
    uint64_t dev = 0, ino = 0, links = 0;
};

void FillStat(const struct statx& sx, StatInfo& info) {
    info.mode = sx.stx_mode;
    info.dir = S_ISDIR(sx.stx_mode);
    // Read-only means that nobody has a write bit: mode 0444 counts, mode 0644 does not. Whether
    // this process may write plays no part.
    info.readOnly = (sx.stx_mode & 0222) == 0;
    // Folders report size 0 here whatever length the file system keeps for them; GetFileSizeEx
    // follows the same rule.
    info.size = info.dir ? 0 : sx.stx_size;
    info.accessed = FileTimeFromUnix(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    info.written = FileTimeFromUnix(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // The file system sets this bit when it really supplied a birth time; without the test
    // stx_btime could be taken for a date it does not hold.
    if (sx.stx_mask & STATX_BTIME) {
        info.created = FileTimeFromUnix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    } else {
        // Without a birth time the earlier of status change and last write stands in for creation,
        // so the reported creation is not later than the last write.
        const auto& a = sx.stx_ctime;
        const auto& b = sx.stx_mtime;
        bool ctimeFirst = a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
        info.created = ctimeFirst ? FileTimeFromUnix(a.tv_sec, a.tv_nsec) : info.written;
    }
    // Major and minor numbers keep a half each, so two devices cannot collapse into one value
    // here. GetFileInformationByHandle folds the halves together later.
    info.dev = ((uint64_t)sx.stx_dev_major << 32) | sx.stx_dev_minor;
    info.ino = sx.stx_ino;
    info.links = sx.stx_nlink;
}

// stat of a path (following links; a dangling link is described itself).
int StatPath(const std::string& path, StatInfo& info) {
    struct statx sx;
    unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    // The second call runs when following the link failed, and then describes the link itself. If
    // both fail, errno is that of the second call, which callers translate into the last error.
    if (statx(AT_FDCWD, path.c_str(), 0, mask, &sx) != 0 &&
        statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &sx) != 0)
        return -1;
    FillStat(sx, info);
    return 0;
}

int StatFd(int fd, StatInfo& info) {
    struct statx sx;
    // AT_EMPTY_PATH with an empty name asks about the descriptor itself, so the answer stays right
    // after the file has been renamed or unlinked.
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return -1;
    FillStat(sx, info);
    return 0;
}

std::string BaseName(const std::string& path) {
    // Trailing slashes go first, so "/a/b/" gives "b" and not an empty name. The root "/" keeps
    // its one slash in the loop and then yields an empty string; an empty path yields an empty
    // string too.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// A symbolic link is a reparse point: callers that walk a tree see it and
// need not follow it.
bool IsSymbolicLink(const std::string& path) {
    // lstat looks at the last component itself, where stat would report the link's target. A
    // failed lookup counts as no link.
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

DWORD AttributesOf(const StatInfo& info, const std::string& name) {
    DWORD a = 0;
    if (info.dir) a |= FILE_ATTRIBUTE_DIRECTORY;
    if (info.readOnly) a |= FILE_ATTRIBUTE_READONLY;
    // A leading dot is what marks a hidden file on the host. The length test keeps "." out and the
    // comparison keeps ".." out, since both are directory entries and not hidden files.
    if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    // NORMAL is valid on its own and not beside other attributes, so it is set when nothing else
    // was. Callers that add REPARSE_POINT afterwards have to take NORMAL away again.
    if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
    return a;
}

// ---------------------------------------------------------------- share modes
// Every open with data access holds shared OFD locks on reserved bytes far
// beyond any data: one byte per access it has and one per access it denies.
// An open conflicts when another holder denies an access it asks for, or has
// an access it denies. The check and the taking of the locks run under an
// exclusive flock of the same file, so concurrent opens see each other.
constexpr off_t kShareBase = (off_t)0x7FFFFFFFFFFF0000LL;
// The order is part of the locking scheme: each value is an offset from kShareBase, and the two
// groups of three follow the read, write, delete order of ShareRequest, so kAccRead + i and
// kDenyRead + i name the same kind of access. Programs sharing a file must agree on these offsets.
enum { kAccRead, kAccWrite, kAccDelete, kDenyRead, kDenyWrite, kDenyDelete };

// Asks whether another open file description has a lock on one reserved byte, without placing a
// lock. A descriptor does not see locks of its own description, but it does see those of other
// opens in the same process.
bool ByteHeldByOther(int fd, int which, bool& supported) {
    struct flock fl;
    // The OFD lock commands require l_pid to be 0, so the structure must be cleared before use.
    std::memset(&fl, 0, sizeof fl);
    // The query is for a write lock because that conflicts with the shared locks HoldByte takes. A
    // query for a read lock would be compatible with them and report the byte as free.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kShareBase + which;
    fl.l_len = 1;
    // Where the query fails, for example on a file system without such locks, the byte counts as
    // free, so opens go on without share checks instead of being refused.
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        supported = false;
        return false;
    }
    return fl.l_type != F_UNLCK;
}

// Takes a shared lock, so that several opens can hold the same byte together. The lock belongs to
// the open file description and goes when its last descriptor is closed, which is how a share ends
// without an explicit release. A read lock needs a descriptor open for reading.
bool HoldByte(int fd, int which) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kShareBase + which;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// What one open asks for and what it forbids others. Index 0 is read, 1 is write and 2 is delete
// in both arrays, matching the byte order of the enum.
struct ShareRequest {
    bool access[3] = {false, false, false};  // read, write, delete
    bool deny[3] = {false, false, false};
    bool Any() const { return access[0] || access[1] || access[2]; }
};

// With the guard held: true when the request conflicts with another open.
bool ShareConflicts(int lockFd, const ShareRequest& r) {
    bool supported = true;
    for (int i = 0; i < 3; ++i) {
        // Example: a first open reads and shares reading, so it holds kAccRead, kDenyWrite and
        // kDenyDelete. A second open that wants to write finds kDenyWrite held and conflicts.
        if (r.access[i] && ByteHeldByOther(lockFd, kDenyRead + i, supported)) return true;
        // The other direction: a second reader that shares nothing denies reading, finds kAccRead
        // held by the first and conflicts, though its own access would have been allowed.
        if (r.deny[i] && ByteHeldByOther(lockFd, kAccRead + i, supported)) return true;
    }
    return false;
}

// Must run under the same flock as the ShareConflicts call that let the request through. If the
// guard were dropped in between, two opens that exclude each other could both pass the check.
void TakeShare(int lockFd, const ShareRequest& r) {
    for (int i = 0; i < 3; ++i) {
        if (r.access[i]) HoldByte(lockFd, kAccRead + i);
        if (r.deny[i]) HoldByte(lockFd, kDenyRead + i);
    }
}

// True when some open of the file denies delete access (the file cannot be
// deleted or renamed now).
bool DeleteDenied(const std::string& path) {
    // A fresh open has its own file description, so denials held by this process's other handles
    // are seen too. O_NONBLOCK keeps the open of a named pipe from waiting for a peer.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // A file that cannot be opened for reading is reported as not denied; the unlink or rename
    // that follows then gives its own error.
    if (fd < 0) return false;
    // Waits for an open that is between its check and its locks in CreateFileW, so a half-finished
    // one is not missed.
    flock(fd, LOCK_EX);
    bool supported = true;
    bool denied = ByteHeldByOther(fd, kDenyDelete, supported);
    flock(fd, LOCK_UN);
    close(fd);
    return denied;
}

// ---------------------------------------------------------------- file objects
// Files to delete on close that are still open: the process's end closes
// its handles, so they go then too.
struct PendingDeletes {
    std::mutex lock;
    // A multiset because several handles may mark the same path: each closing handle removes one
    // entry, and the others stay listed.
    std::multiset<std::string> paths;
};

// Builds the list on first use and registers the exit handler at the same moment. The object is
// deliberately not destroyed, so a FileObject whose destructor runs late in the process's end
// still finds a valid list and mutex.
PendingDeletes& Pending() {
    static auto* p = [] {
        auto* created = new PendingDeletes;
        std::atexit([] {
            auto& q = Pending();
            std::lock_guard<std::mutex> g(q.lock);
            for (const auto& path : q.paths) unlink(path.c_str());
            q.paths.clear();
        });
        return created;
    }();
    return *p;
}

// The object behind a file handle. It owns the descriptors, and through them the share locks, and
// its destructor does the closing and the delete on close. CreateFileW puts a fresh descriptor
// into it at once, so its later error returns release everything.
class FileObject : public TavKernelObject {
public:
    FileObject() : TavKernelObject(TavObjectKind::File) {}
    // Keeps the flag and the entry in the pending list in step; a repeated call with the same
    // value does nothing. An object without a path, such as a standard handle, cannot be marked.
    void MarkDeleteOnClose(bool on) {
        if (on == deleteOnClose || path.empty()) return;
        auto& q = Pending();
        std::lock_guard<std::mutex> g(q.lock);
        if (on) q.paths.insert(path);
        else if (auto it = q.paths.find(path); it != q.paths.end()) q.paths.erase(it);
        deleteOnClose = on;
    }
    ~FileObject() override {
        if (deleteOnClose) {
            // The entry leaves the list before the unlink; otherwise the exit handler would delete
            // a new file that had meanwhile been created under the same name.
            MarkDeleteOnClose(false);
            unlink(path.c_str());
        }
        // lockFd is often the same descriptor as fd, and closing it twice could hit an unrelated
        // descriptor that had been given the number in between.
        if (lockFd >= 0 && lockFd != fd) close(lockFd);
        if (fd >= 0 && ownsFd) close(fd);
    }
    int fd = -1;
    // The descriptor that carries the share locks: fd itself, a second read-only one for
    // write-only opens, or -1 when no share was taken.
    int lockFd = -1;
    // False for the standard streams, whose descriptors must outlive the handle.
    bool ownsFd = true;
    std::string path;

private:
    bool deleteOnClose = false;
};

std::shared_ptr<FileObject> FileFromHandle(HANDLE h) {
    return TavHandleLookupAs<FileObject>(h, TavObjectKind::File);
}

void SetErrorForPath(int err, const std::string& path) { TavSetLastErrorFromErrno(err, &path); }

}  // namespace

// ---------------------------------------------------------------- CreateFileW
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    std::string path = TavPathToPosix(lpFileName);
    if (path.empty()) return INVALID_HANDLE_VALUE;

    // Generic and specific rights are reduced to the three kinds of access that share modes know.
    // An open that asks for none of them, such as one that queries attributes, leaves all three
    // false and takes no part in sharing.
    ShareRequest share;
    share.access[0] = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA | GENERIC_EXECUTE)) != 0;
    share.access[1] = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
    // Delete on close needs delete access, so such an open conflicts with holders that do not
    // share deleting.
    share.access[2] = (dwDesiredAccess & (DELETE | GENERIC_ALL)) != 0 ||
                      (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    // The share mode lists what others may do; the request stores the opposite, what they may not.
    // A share mode of 0 therefore denies all three.
    share.deny[0] = !(dwShareMode & FILE_SHARE_READ);
    share.deny[1] = !(dwShareMode & FILE_SHARE_WRITE);
    share.deny[2] = !(dwShareMode & FILE_SHARE_DELETE);
    bool wantRead = share.access[0], wantWrite = share.access[1];

    int flags = O_CLOEXEC | O_NOCTTY;
    if (wantRead && wantWrite) flags |= O_RDWR;
    else if (wantWrite) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    // Truncation is put off instead of using O_TRUNC, because the open comes before the share
    // check: a call refused for sharing must not have emptied the file.
    bool truncate = false;
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT; truncate = true; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        if (!wantWrite) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        truncate = true;
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    if (!path.empty() && path.back() == '/' && path != "/") {
        // A name ending in a separator names no file.
        SetLastError((flags & O_CREAT) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        struct stat st;
        // Replaces the code chosen above when the name is an existing folder, so that case reads
        // as access denied rather than not found.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }

    // The state before the open is needed later: it tells a file made by this call from one that
    // was there, which decides about cleanup, truncation and ERROR_ALREADY_EXISTS.
    struct stat before;
    bool existed = stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode)) {
        // A folder can be opened for information with FILE_FLAG_BACKUP_SEMANTICS, but not for
        // writing.
        if (!(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || wantWrite) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // Replaces the flags built so far, dropping any O_CREAT, since open refuses a folder that
        // is asked to be created or written.
        flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    }
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // The open itself never waits: a named pipe without a peer would hold it
    // for ever (a pipe opened for writing without a reader is refused). Reads
    // and writes wait as usual afterwards.
    int fd = open(path.c_str(), flags | O_NONBLOCK, mode);
    if (fd < 0) {
        // errno is saved at once because the calls that follow may change it.
        int err = errno;
        if (err == EEXIST) SetLastError(ERROR_FILE_EXISTS);
        else SetErrorForPath(err, path);
        return INVALID_HANDLE_VALUE;
    }
    // Takes off the O_NONBLOCK that was there for the open, so later reads and writes block until
    // they can proceed.
    if (int fl = fcntl(fd, F_GETFL); fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    bool created = (flags & O_CREAT) && !existed;

    auto file = std::make_shared<FileObject>();
    file->fd = fd;
    file->path = path;
    // Marked before the share check, so the refusal below can set the mark to what that case
    // needs.
    file->MarkDeleteOnClose((dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0);

    if (share.Any()) {
        int lockFd = fd;
        // Shared locks need a readable descriptor, so a write-only open gets a second one just for
        // the locks. It is a separate file description and lives as long as the FileObject.
        if ((flags & O_ACCMODE) == O_WRONLY) lockFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (lockFd >= 0) {
            file->lockFd = lockFd;
            // From here to the unlock, checking and taking the share is one step for other opens
            // of the file. The flock is a guard for this short stretch; the lasting share is in
            // the byte locks.
            flock(lockFd, LOCK_EX);
            if (ShareConflicts(lockFd, share)) {
                flock(lockFd, LOCK_UN);
                // For a file that existed, this also clears a requested delete on close, so a
                // refused open does not remove someone else's file when the object goes.
                file->MarkDeleteOnClose(created);  // take back a file made by this call only
                SetLastError(ERROR_SHARING_VIOLATION);
                return INVALID_HANDLE_VALUE;
            }
            TakeShare(lockFd, share);
            flock(lockFd, LOCK_UN);
        }
    }
    // Runs after the share was granted. A file just created is empty already.
    if (truncate && !created && ftruncate(fd, 0) != 0) {
        SetErrorForPath(errno, path);
        // A failed call leaves the existing file in place, even when delete on close was asked
        // for.
        file->MarkDeleteOnClose(false);
        return INVALID_HANDLE_VALUE;
    }
    // The handle is valid here as well; the code tells the caller that the file was found rather
    // than made. Callers read it after success, so the other case has to set ERROR_SUCCESS
    // explicitly.
    if (existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS))
        SetLastError(ERROR_ALREADY_EXISTS);
    else
        SetLastError(ERROR_SUCCESS);
    return TavHandleInsert(file);
}

// Lends the descriptor without giving up ownership: it is closed with the file object, so callers
// must keep the handle open while they use it and must not close the descriptor. Returns -1 when
// the handle is no file.
int TavFileDescriptor(HANDLE hFile) {
    auto f = FileFromHandle(hFile);
    return f ? f->fd : -1;
}

namespace {
// Moves to the offset an OVERLAPPED names, if any.
bool SeekToOverlapped(int fd, const OVERLAPPED* ov) {
    if (!ov) return true;
    // The two halves form one 64-bit offset: OffsetHigh 1 with Offset 0 is byte 4294967296. The
    // seek moves the position the handle shares with its other calls, so a later call without an
    // OVERLAPPED goes on from where this transfer ended.
    off_t at = (off_t)(((uint64_t)ov->OffsetHigh << 32) | ov->Offset);
    if (lseek(fd, at, SEEK_SET) < 0) {
        TavSetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

// The transfer has finished by the time the call returns, so the structure is filled as for a
// completed request: status 0 and the number of bytes moved.
void CompleteOverlapped(LPOVERLAPPED ov, DWORD total) {
    if (!ov) return;
    ov->Internal = 0;
    ov->InternalHigh = total;
}
}  // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    if (!lpBuffer && nNumberOfBytesToRead) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    if (!SeekToOverlapped(f->fd, lpOverlapped)) return FALSE;
    DWORD total = 0;
    // read may deliver less than asked, so a regular file is read until the buffer is full or the
    // end comes. Reaching the end is success with a smaller count, 0 at the end itself.
    while (total < nNumberOfBytesToRead) {
        ssize_t n = read(f->fd, (char*)lpBuffer + total, nNumberOfBytesToRead - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            // EBADF here means the descriptor was not opened for reading, since the handle itself
            // was found; that is an access error for the caller. Bytes read before the failure are
            // still reported.
            SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : TavErrorFromErrno(errno));
            if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
            return FALSE;
        }
        if (n == 0) break;
        total += (DWORD)n;
        struct stat st;
        // Waiting to fill the buffer from a pipe or terminal could block although data has already
        // arrived, so anything but a regular file returns after its first successful read.
        if (fstat(f->fd, &st) == 0 && !S_ISREG(st.st_mode)) break;  // pipes: what is there now
    }
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
    CompleteOverlapped(lpOverlapped, total);
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    if (!lpBuffer && nNumberOfBytesToWrite) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    if (!SeekToOverlapped(f->fd, lpOverlapped)) return FALSE;
    DWORD total = 0;
    // A short write is continued from where it stopped. On an error the count written so far is
    // still handed back, so the caller knows how much arrived.
    while (total < nNumberOfBytesToWrite) {
        ssize_t n = write(f->fd, (const char*)lpBuffer + total, nNumberOfBytesToWrite - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : TavErrorFromErrno(errno));
            if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
            return FALSE;
        }
        total += (DWORD)n;
    }
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
    CompleteOverlapped(lpOverlapped, total);
    return TRUE;
}

namespace {
// Works out the target position without moving the file, so callers can refuse a result before
// anything changes. With base 100 and distance -150 the target would be -50, which gives
// ERROR_NEGATIVE_SEEK; an addition that overflows 64 bits gives the same error. A target beyond
// the end is allowed.
bool SeekTo(FileObject& f, int64_t distance, DWORD method, int64_t& result) {
    int64_t base = 0;
    if (method == FILE_BEGIN) {
        base = 0;
    } else if (method == FILE_CURRENT) {
        base = lseek(f.fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st;
        if (fstat(f.fd, &st) != 0) {
            TavSetLastErrorFromErrno(errno);
            return false;
        }
        base = st.st_size;
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Catches a failed lseek, for example on a pipe, which has no position.
    if (base < 0) {
        TavSetLastErrorFromErrno(errno);
        return false;
    }
    int64_t target;
    if (__builtin_add_overflow(base, distance, &target) || target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return false;
    }
    result = target;
    return true;
}
}  // namespace

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
    auto f = FileFromHandle(hFile);
    if (!f) return INVALID_SET_FILE_POINTER;
    // With a high part the two halves form one signed 64-bit number: high -1 and low -10 give -10.
    // The casts to unsigned keep the low half's sign from spilling into the high half. Without a
    // high part the low value itself is signed.
    int64_t distance = lpDistanceToMoveHigh
                           ? (int64_t)(((uint64_t)(uint32_t)*lpDistanceToMoveHigh << 32) | (uint32_t)lDistanceToMove)
                           : (int64_t)lDistanceToMove;
    int64_t target;
    if (!SeekTo(*f, distance, dwMoveMethod, target)) return INVALID_SET_FILE_POINTER;
    // Without a place for the high half the caller could not be told such a position, so the call
    // fails before the file is moved.
    if (!lpDistanceToMoveHigh && target > 0xFFFFFFFFLL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(f->fd, (off_t)target, SEEK_SET) < 0) {
        TavSetLastErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = (LONG)(uint32_t)((uint64_t)target >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so callers need the last error to
    // tell that position from a failure.
    SetLastError(ERROR_SUCCESS);
    return (DWORD)(uint64_t)target;
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    int64_t target;
    if (!SeekTo(*f, liDistanceToMove.QuadPart, dwMoveMethod, target)) return FALSE;
    if (lseek(f->fd, (off_t)target, SEEK_SET) < 0) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (lpNewFilePointer) lpNewFilePointer->QuadPart = target;
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    LARGE_INTEGER size;
    // As in SetFilePointer, a low half of 0xFFFFFFFF is a possible size as well as the failure
    // value; the ERROR_SUCCESS set below separates the two.
    if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
    if (lpFileSizeHigh) *lpFileSizeHigh = (DWORD)((uint64_t)size.QuadPart >> 32);
    SetLastError(ERROR_SUCCESS);
    return (DWORD)(uint64_t)size.QuadPart;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    struct stat st;
    if (fstat(f->fd, &st) != 0) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (lpFileSize) lpFileSize->QuadPart = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    // The file is cut or extended at the current position, so callers seek first. Extending leaves
    // a gap that reads as zeros.
    off_t at = lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(f->fd, at) != 0) {
        // ftruncate reports a descriptor without write access as EBADF or EINVAL, so both become
        // access denied.
        SetLastError(errno == EBADF || errno == EINVAL ? ERROR_ACCESS_DENIED : TavErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    // EINVAL comes from objects that cannot be synchronised, such as pipes, and EROFS from a
    // read-only file system; neither has anything to flush, so both count as success.
    if (fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    StatInfo info;
    if (StatFd(f->fd, info) != 0) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (lpCreationTime) *lpCreationTime = info.created;
    if (lpLastAccessTime) *lpLastAccessTime = info.accessed;
    if (lpLastWriteTime) *lpLastWriteTime = info.written;
    return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    // The host keeps no settable creation time; that one is accepted and ignored.
    auto pick = [](const FILETIME* ft) {
        timespec ts;
        // A missing, all-zero or all-ones time means "leave it alone", and UTIME_OMIT makes
        // futimens skip that entry. Converting zero instead would set the file's date to the year
        // 1601.
        if (!ft || (ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0) ||
            (ft->dwLowDateTime == 0xFFFFFFFF && ft->dwHighDateTime == 0xFFFFFFFF)) {
            ts.tv_sec = 0;
            ts.tv_nsec = UTIME_OMIT;
            return ts;
        }
        return UnixFromFileTime(*ft);
    };
    // futimens takes the access time first and the modification time second.
    timespec times[2] = {pick(lpLastAccessTime), pick(lpLastWriteTime)};
    if (futimens(f->fd, times) != 0) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileType(HANDLE hFile) {
    auto f = FileFromHandle(hFile);
    if (!f) return FILE_TYPE_UNKNOWN;
    struct stat st;
    if (fstat(f->fd, &st) != 0) {
        TavSetLastErrorFromErrno(errno);
        return FILE_TYPE_UNKNOWN;
    }
    // FILE_TYPE_UNKNOWN is both a possible answer and the failure value, so success is recorded
    // for callers that check the last error.
    SetLastError(ERROR_SUCCESS);
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode)) return FILE_TYPE_DISK;
    if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION info) {
    auto f = FileFromHandle(hFile);
    if (!f) return FALSE;
    StatInfo st;
    if (StatFd(f->fd, st) != 0) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The name comes from the path given at open, because the hidden attribute depends on it.
    // Standard handles have an empty path and so are not hidden.
    info->dwFileAttributes = AttributesOf(st, BaseName(f->path));
    info->ftCreationTime = st.created;
    info->ftLastAccessTime = st.accessed;
    info->ftLastWriteTime = st.written;
    // Folds major and minor numbers into 32 bits: device 8:1 gives 8 xor 1 = 9.
    info->dwVolumeSerialNumber = (DWORD)(st.dev ^ (st.dev >> 32));
    info->nFileSizeHigh = (DWORD)(st.size >> 32);
    info->nFileSizeLow = (DWORD)st.size;
    info->nNumberOfLinks = (DWORD)st.links;
    // The inode number serves as the file index. Together with the volume number it lets callers
    // recognise two handles to the same file.
    info->nFileIndexHigh = (DWORD)(st.ino >> 32);
    info->nFileIndexLow = (DWORD)st.ino;
    return TRUE;
}

// Creates the handle for a stream on first request and hands out the same one afterwards. The
// mutex keeps two threads from making two handles for one stream.
HANDLE GetStdHandle(DWORD nStdHandle) {
    static std::mutex lock;
    static HANDLE handles[3] = {nullptr, nullptr, nullptr};
    int which = nStdHandle == STD_INPUT_HANDLE ? 0 : nStdHandle == STD_OUTPUT_HANDLE ? 1
              : nStdHandle == STD_ERROR_HANDLE ? 2 : -1;
    if (which < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> g(lock);
    // The lookup notices that a caller has closed the cached handle, and a new one is made then.
    // Descriptors 0 to 2 survive such a close because ownsFd is false.
    if (!handles[which] || !TavHandleLookup(handles[which])) {
        auto f = std::make_shared<FileObject>();
        f->fd = which;
        f->ownsFd = false;
        handles[which] = TavHandleInsert(f);
    }
    return handles[which];
}

// ---------------------------------------------------------------- names
BOOL DeleteFileW(LPCWSTR lpFileName) {
    std::string path = TavPathToPosix(lpFileName);
    if (path.empty()) return FALSE;
    struct stat st;
    // lstat, because unlink removes a link and not its target. The read-only and sharing tests
    // below pass over links for the same reason.
    if (lstat(path.c_str(), &st) != 0) {
        SetErrorForPath(errno, path);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The host would allow this: unlink depends on the folder's permissions, not on the file's
    // write bits. The test gives the read-only attribute its Win32 effect.
    if (!S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0) {  // read-only attribute
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!S_ISLNK(st.st_mode) && DeleteDenied(path)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0) {
        SetErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

namespace {

// Copies the bytes [from, end) through a buffer; false (with errno) on a
// failure.
bool FsCopyRangeBuffered(int in, int out, off_t from, off_t end) {
    // At most 1 MiB is held at a time, and less for a short range. pread and pwrite take explicit
    // offsets, so neither file's position moves.
    std::vector<char> buf((size_t)std::min<off_t>(end - from, 1 << 20));
    while (from < end) {
        const ssize_t n = pread(in, buf.data(), (size_t)std::min<off_t>(end - from, (off_t)buf.size()), from);
        if (n < 0 && errno == EINTR) continue;
        // End of file inside the range counts as success, and the rest of the range stays
        // unwritten.
        if (n <= 0) return n == 0;  // the file became shorter meanwhile
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = pwrite(out, buf.data() + done, (size_t)(n - done), from + done);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
        from += n;
    }
    return true;
}

// Copies a file with holes stretch by stretch of data, leaving the holes
// unwritten, and gives the copy the source's length. False when the
// system cannot tell data from holes (nothing is written then); otherwise
// true, with `ok` and `err` telling how the copy went.
bool FsCopyDataStretches(int in, int out, off_t size, bool& ok, DWORD& err) {
    off_t pos = 0;
    bool seen = false;
    while (pos < size) {
        // Example with size 100000 and data in bytes 0 to 4096 and 65536 to 69632: the first round
        // copies up to 4096, the second starts at 65536, the third finds ENXIO and ends the loop.
        // ftruncate then sets the length to 100000, which makes the tail a hole.
        off_t data = lseek(in, pos, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // a hole to the end
            // Nothing has been written and no position moved yet, so the caller can still fall
            // back to its plain copy. After the first stretch a failure has to be reported as one.
            if (!seen) return false;
            ok = false;
            err = TavErrorFromErrno(errno);
            return true;
        }
        seen = true;
        off_t hole = lseek(in, data, SEEK_HOLE);
        // A file that grows during the copy is followed up to the size seen at the start and no
        // further.
        if (hole < 0 || hole > size) hole = size;
        off_t from = data, to = data;
        while (from < hole) {
            // The call advances both offsets itself, so after a partial copy the loop simply goes
            // on from the new ones. Input and output offsets stay equal, which puts the data at
            // the same place in the copy.
            const ssize_t n = copy_file_range(in, &from, out, &to, (size_t)(hole - from), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) continue;
            // Reached when the system copied nothing or refused. The buffer takes the rest of this
            // stretch from the offset reached, not from its beginning.
            if (!FsCopyRangeBuffered(in, out, from, hole)) {
                ok = false;
                err = TavErrorFromErrno(errno);
                return true;
            }
            break;
        }
        pos = hole;
    }
    // Needed for a hole at the end, which no write has covered, and for a file that is one single
    // hole.
    if (ftruncate(out, size) != 0) {
        ok = false;
        err = TavErrorFromErrno(errno);
    }
    return true;
}

}  // namespace

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    std::string from = TavPathToPosix(lpExistingFileName);
    if (from.empty()) return FALSE;
    std::string to = TavPathToPosix(lpNewFileName);
    if (to.empty()) return FALSE;
    struct stat a, b;
    if (stat(from.c_str(), &a) != 0) {
        SetErrorForPath(errno, from);
        return FALSE;
    }
    // Only a regular file is copied: a pipe or a device may never end.
    if (!S_ISREG(a.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (stat(to.c_str(), &b) == 0) {
        if (bFailIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Must come before the target is opened: CREATE_ALWAYS truncates it, and with both names
        // on one file that would destroy the source. Device and inode also catch hard links and
        // other spellings of the name.
        if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {  // copying a file onto itself
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        if (S_ISDIR(b.st_mode) || (b.st_mode & 0222) == 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // The source may be read or deleted by others during the copy but not written. The target,
    // opened with share mode 0, shares nothing.
    HANDLE src = CreateFileW(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (src == INVALID_HANDLE_VALUE) return FALSE;
    HANDLE dst = CreateFileW(lpNewFileName, GENERIC_WRITE, 0, nullptr, bFailIfExists ? CREATE_NEW : CREATE_ALWAYS,
                             0, nullptr);
    if (dst == INVALID_HANDLE_VALUE) {
        // The code is kept aside because closing the source may change the last error.
        DWORD e = GetLastError();
        CloseHandle(src);
        SetLastError(e);
        return FALSE;
    }
    int in = TavFileDescriptor(src), out = TavFileDescriptor(dst);
    bool ok = true;
    DWORD err = ERROR_SUCCESS;
    // The system copies the bytes itself where it can: no buffer of ours is
    // filled (a fresh megabyte's pages cost long on a loaded machine). Where
    // it copies nothing (another file system, a file whose bytes only
    // reading shows), they go through a buffer.
    off_t total = 0;
    bool viaBuffer = false;
    // A file with holes keeps them: a sparse file of gigabytes and its copy
    // take no disk.
    const bool bStretches = (off_t)a.st_blocks * 512 < a.st_size && FsCopyDataStretches(in, out, a.st_size, ok, err);
    while (!bStretches) {
        // Null offsets make the call use and advance the files' own positions, so each round
        // continues where the last one ended, up to 1 GiB at a time.
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, (size_t)1 << 30, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            total += n;
            continue;
        }
        // The buffer is chosen only while nothing has been copied, because both positions are then
        // still at the start. An empty file also comes this way and ends at its first read. A zero
        // after some bytes is the normal end.
        if (total == 0 && (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            viaBuffer = true;
        } else if (n < 0) {
            ok = false;
            err = TavErrorFromErrno(errno);
        }
        break;
    }
    // The memory is claimed just when the buffered way is taken.
    std::vector<char> buf(viaBuffer ? 1 << 20 : 0);
    while (viaBuffer) {
        ssize_t n = read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            err = TavErrorFromErrno(errno);
            break;
        }
        if (n == 0) break;
        ssize_t done = 0;
        while (done < n) {
            ssize_t w = write(out, buf.data() + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                ok = false;
                err = TavErrorFromErrno(errno);
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    // Mode and times come after the data, since writing would update the modification time again.
    // The descriptor is already open for writing, so a read-only mode taken from the source does
    // not get in the way.
    if (ok) {
        fchmod(out, a.st_mode & 07777);
        timespec times[2] = {a.st_atim, a.st_mtim};
        futimens(out, times);
    }
    CloseHandle(src);
    CloseHandle(dst);
    if (!ok) {
        unlink(to.c_str());  // no partial copy is left behind
        SetLastError(err);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused; a move to another file
    // system may fall back to copying.
    return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
    std::string from = TavPathToPosix(lpExistingFileName);
    if (from.empty()) return FALSE;
    if (!lpNewFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);  // delete at reboot is not offered
        return FALSE;
    }
    std::string to = TavPathToPosix(lpNewFileName);
    if (to.empty()) return FALSE;
    struct stat a, b;
    // lstat, so that a symbolic link is moved as itself.
    if (lstat(from.c_str(), &a) != 0) {
        SetErrorForPath(errno, from);
        return FALSE;
    }
    if (!S_ISDIR(a.st_mode) && !S_ISLNK(a.st_mode) && DeleteDenied(from)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    bool targetExists = lstat(to.c_str(), &b) == 0;
    // Two names for one file are not a conflict, for example a move of a file onto its own name,
    // so the checks on an existing target do not apply.
    bool same = targetExists && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (targetExists && !same) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // Replacing works between files; a folder on either side or a read-only target is refused,
        // which rename alone would not do in each of these cases.
        if (S_ISDIR(b.st_mode) || S_ISDIR(a.st_mode) || (b.st_mode & 0222) == 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (DeleteDenied(to)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    // RENAME_NOREPLACE lets the kernel refuse an existing target in the same step, so a file that
    // appears after the lstat above is not overwritten.
    int r = (dwFlags & MOVEFILE_REPLACE_EXISTING) || same
                ? rename(from.c_str(), to.c_str())
                : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // EINVAL can mean that the file system does not know the flag. The target is then looked up
    // once more and a plain rename used.
    if (r != 0 && errno == EINVAL && !(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
        if (lstat(to.c_str(), &b) == 0) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        r = rename(from.c_str(), to.c_str());
    }
    if (r != 0 && errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // rename cannot cross file systems. A file is then copied and the original removed afterwards,
    // so a failed copy leaves the source where it was. Folders are not copied.
    if (r != 0 && errno == EXDEV) {
        if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(a.st_mode)) {
            SetLastError(ERROR_NOT_SAME_DEVICE);
            return FALSE;
        }
        // The replace flag is passed on inverted, as the copy's "fail if exists".
        if (!CopyFileW(lpExistingFileName, lpNewFileName, !(dwFlags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
        if (unlink(from.c_str()) != 0) {
            SetErrorForPath(errno, from);
            return FALSE;
        }
        return TRUE;
    }
    if (r != 0) {
        SetErrorForPath(errno, from);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    std::string path = TavPathToPosix(lpPathName);
    if (path.empty()) return FALSE;
    if (mkdir(path.c_str(), 0777) != 0) {
        int err = errno;
        // For mkdir ENOENT means that a parent folder is missing, hence path not found rather than
        // file not found.
        SetLastError(err == EEXIST ? ERROR_ALREADY_EXISTS : err == ENOENT ? ERROR_PATH_NOT_FOUND
                                                                           : TavErrorFromErrno(err));
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    std::string path = TavPathToPosix(lpPathName);
    if (path.empty()) return FALSE;
    if (rmdir(path.c_str()) != 0) {
        int err = errno;
        // Hosts may report a folder that still has entries with either of the two codes.
        if (err == ENOTEMPTY || err == EEXIST) SetLastError(ERROR_DIR_NOT_EMPTY);
        else if (err == ENOTDIR) {
            struct stat st;
            // ENOTDIR has two causes. If the name itself can be found, it is something other than
            // a folder; if not, a component in the middle of the path is no folder.
            // SetCurrentDirectoryW separates the two in the same way.
            SetLastError(stat(path.c_str(), &st) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        } else SetErrorForPath(err, path);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- find handles
namespace {

// A finished listing with a read position. FindFirstFileW collects all entries at once, so files
// made or removed later do not disturb a search under way.
class FindObject : public TavKernelObject {
public:
    FindObject() : TavKernelObject(TavObjectKind::Find) {}
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

bool HasWildcards(std::wstring_view s) { return s.find_first_of(L"*?") != std::wstring_view::npos; }

bool PatternMatches(const std::wstring& pattern, const std::wstring& name) {
    if (TavWildcardMatch(pattern, name)) return true;
    // "x.*" also matches "x", and "x." matches a name without extension.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L".*") == 0 &&
        TavWildcardMatch(std::wstring_view(pattern).substr(0, pattern.size() - 2), name))
        return true;
    // With pattern "*." the remaining "*" matches "Makefile", while "a.txt" is kept out by its
    // dot.
    if (pattern.size() >= 2 && pattern.back() == L'.' && name.find(L'.') == std::wstring::npos &&
        TavWildcardMatch(std::wstring_view(pattern).substr(0, pattern.size() - 1), name))
        return true;
    return false;
}

bool FillFindData(const std::string& hostPath, const std::wstring& name, WIN32_FIND_DATAW& fd) {
    StatInfo info;
    // Fails when the entry vanished after it was listed; the wildcard search then leaves it out.
    if (StatPath(hostPath, info) != 0) return false;
    std::memset(&fd, 0, sizeof fd);
    fd.dwFileAttributes = AttributesOf(info, TavNarrowUtf8(name));
    // The other fields describe the link's target where it can be reached, so a link to a folder
    // has both the directory and the reparse point attribute.
    if (IsSymbolicLink(hostPath)) fd.dwFileAttributes = (fd.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT;
    fd.ftCreationTime = info.created;
    fd.ftLastAccessTime = info.accessed;
    fd.ftLastWriteTime = info.written;
    fd.nFileSizeHigh = (DWORD)(info.size >> 32);
    fd.nFileSizeLow = (DWORD)info.size;
    // A longer name is cut to leave room for the terminator in the fixed-size field.
    size_t n = std::min(name.size(), (size_t)MAX_PATH - 1);
    std::wmemcpy(fd.cFileName, name.data(), n);
    fd.cFileName[n] = 0;
    return true;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (!lpFileName || !*lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring request(lpFileName);
    // Splits folder and pattern at the last separator: "a\b\*.c" gives "a\b\" and "*.c", "C:*.txt"
    // gives "C:" and "*.txt", and a bare "*.c" searches ".".
    size_t sep = request.find_last_of(L"\\/");
    std::wstring dirPart, pattern;
    if (sep == std::wstring::npos) {
        if (request.size() >= 2 && request[1] == L':') {
            dirPart = request.substr(0, 2);
            pattern = request.substr(2);
        } else {
            dirPart = L".";
            pattern = request;
        }
    } else {
        dirPart = request.substr(0, sep + 1);
        pattern = request.substr(sep + 1);
    }
    // A name that ends in a separator leaves nothing to search for.
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (dirPart.empty()) dirPart = L".";
    std::string dir = TavPathToPosix(dirPart.c_str());
    if (dir.empty()) return INVALID_HANDLE_VALUE;
    std::string prefix = dir.back() == '/' ? dir : dir + "/";

    auto find = std::make_shared<FindObject>();
    // Without wildcards one lookup is enough and no folder is read. The entry carries the name as
    // the caller spelled it.
    if (!HasWildcards(pattern)) {
        WIN32_FIND_DATAW data;
        std::string host = prefix + TavNarrowUtf8(pattern);
        struct stat dst;
        // Checked apart from the file, so that a missing folder gives path not found and a missing
        // file in an existing folder gives file not found.
        if (stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (!FillFindData(host, pattern, data)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        find->entries.push_back(data);
    } else {
        DIR* d = opendir(dir.c_str());
        if (!d) {
            int err = errno;
            SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : TavErrorFromErrno(err));
            return INVALID_HANDLE_VALUE;
        }
        bool isRoot = prefix == "/";
        // The widened name serves matching and sorting, the original bytes serve the later lookup
        // on the host.
        std::vector<std::pair<std::wstring, std::string>> names;
        while (dirent* e = readdir(d)) {
            std::string host = e->d_name;
            if (isRoot && (host == "." || host == "..")) continue;  // a drive root lists neither
            std::wstring name = TavWidenUtf8(host);
            if (PatternMatches(pattern, name)) names.emplace_back(name, host);
        }
        closedir(d);
        // readdir returns entries in no useful order. The listing puts "." and ".." first and
        // sorts the rest without regard to case; names that differ in case alone are then ordered
        // by exact comparison, which keeps the order definite.
        auto rank = [](const std::wstring& n) { return n == L"." ? 0 : n == L".." ? 1 : 2; };
        std::sort(names.begin(), names.end(), [&](const auto& x, const auto& y) {
            int rx = rank(x.first), ry = rank(y.first);
            if (rx != ry) return rx < ry;
            int c = TavCompareNamesNoCase(x.first, y.first);
            if (c != 0) return c < 0;
            return x.first < y.first;
        });
        for (const auto& [name, host] : names) {
            WIN32_FIND_DATAW data;
            if (FillFindData(prefix + host, name, data)) find->entries.push_back(data);
        }
    }
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = find->entries[0];
    // The first entry has just been handed out, so FindNextFileW goes on with index 1.
    find->next = 1;
    SetLastError(ERROR_SUCCESS);
    return TavHandleInsert(find);
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    auto find = TavHandleLookupAs<FindObject>(hFindFile, TavObjectKind::Find);
    if (!find) return FALSE;
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    if (lpFindFileData) *lpFindFileData = find->entries[find->next];
    ++find->next;
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    // The kind is checked first, so a file handle passed here by mistake is not closed.
    if (!TavHandleLookupAs<FindObject>(hFindFile, TavObjectKind::Find)) return FALSE;
    return CloseHandle(hFindFile);
}

// ---------------------------------------------------------------- attributes
DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    std::string path = TavPathToPosix(lpFileName);
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    StatInfo info;
    if (StatPath(path, info) != 0) {
        SetErrorForPath(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    // A trailing separator names a folder, so a file found under such a name is refused.
    if (!info.dir && path.size() > 1 && path.back() == '/') {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = AttributesOf(info, BaseName(path));
    if (IsSymbolicLink(path)) attributes = (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = TavPathToPosix(lpFileName);
    if (path.empty()) return FALSE;
    StatInfo info;
    if (StatPath(path, info) != 0) {
        SetErrorForPath(errno, path);
        return FALSE;
    }
    auto* out = (WIN32_FILE_ATTRIBUTE_DATA*)lpFileInformation;
    out->dwFileAttributes = AttributesOf(info, BaseName(path));
    out->ftCreationTime = info.created;
    out->ftLastAccessTime = info.accessed;
    out->ftLastWriteTime = info.written;
    out->nFileSizeHigh = (DWORD)(info.size >> 32);
    out->nFileSizeLow = (DWORD)info.size;
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    std::string path = TavPathToPosix(lpFileName);
    if (path.empty()) return FALSE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        SetErrorForPath(errno, path);
        return FALSE;
    }
    // Only READONLY has a host meaning (the write bits); the other attributes
    // are accepted and not stored. Folders keep their write bits.
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = st.st_mode & 07777;
    // Read-only takes all write bits away: 0664 becomes 0444. Clearing it gives write access back
    // to the owner alone, 0444 to 0644, and leaves a mode alone that has some write bit already.
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY) mode &= ~(mode_t)0222;
    else if ((mode & 0222) == 0) mode |= S_IWUSR;
    // chmod is skipped when nothing would change, so the call also succeeds on files whose mode
    // this process may not change.
    if (mode != (st.st_mode & 07777) && chmod(path.c_str(), mode) != 0) {
        SetErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- folders and names
namespace {

// Copies text the way the "length or required size" functions do: the
// length without the terminator when it fits, else the size it needs.
DWORD CopyOut(const std::wstring& text, LPWSTR buffer, DWORD size) {
    // Example: "abc" needs 4 characters. With size 3 nothing is written and 4 is returned; with
    // size 4 the text is copied and 3 is returned. Callers thus see success as a result smaller
    // than the size they passed, given a buffer.
    if (!buffer || size < text.size() + 1) return (DWORD)text.size() + 1;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return (DWORD)text.size();
}

std::wstring ExecutablePath() {
    std::vector<char> buf(PATH_MAX + 1);
    // readlink adds no terminator, so the string is built from the returned length. Failure gives
    // an empty string, which callers test for.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return std::wstring();
    return TavPathFromPosix(std::string(buf.data(), (size_t)n));
}

std::wstring CurrentDirectory() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        // ERANGE means the buffer was too small and is tried again at twice the size. Other
        // failures, such as a current folder that was removed, fall back to the root of Z:.
        if (errno != ERANGE) return L"Z:\\";
        buf.resize(buf.size() * 2);
    }
    return TavPathFromPosix(buf.data());
}

// Guards the process environment between LookupEnv and SetEnvironmentVariableW. The mutex is not
// recursive, so LookupEnv must not be called while it is held.
std::mutex& EnvLock() {
    static std::mutex m;
    return m;
}

bool LookupEnv(const std::wstring& name, std::wstring& value) {
    std::lock_guard<std::mutex> g(EnvLock());
    std::string key = TavNarrowUtf8(name);
    // The exact spelling wins, so with both "Path" and "PATH" set each can still be reached. The
    // value is copied while the lock is held, because a later setenv may replace the string behind
    // the pointer.
    if (const char* v = std::getenv(key.c_str())) {
        value = TavWidenUtf8(v);
        return true;
    }
    // Names are case-insensitive on the original platform.
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // Entries without '=' or with an empty name are no variables that can be looked up.
        if (!eq || eq == *e) continue;
        std::wstring n = TavWidenUtf8(std::string_view(*e, (size_t)(eq - *e)));
        if (TavCompareNamesNoCase(n, name) == 0) {
            value = TavWidenUtf8(eq + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    // Every module of this layer lives in the executable.
    std::wstring exe = ExecutablePath();
    if (exe.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The path and its terminator do not fit. A path of 20 characters with nSize 20 is cut to 19
    // plus terminator and returns 20; a return value equal to nSize therefore means truncation.
    if (nSize <= exe.size()) {
        std::wmemcpy(lpFilename, exe.c_str(), nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::wmemcpy(lpFilename, exe.c_str(), exe.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return (DWORD)exe.size();
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return CopyOut(CurrentDirectory(), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
    std::string path = TavPathToPosix(lpPathName);
    if (path.empty()) return FALSE;
    if (chdir(path.c_str()) != 0) {
        int err = errno;
        if (err == ENOTDIR) {
            struct stat st;
            SetLastError(stat(path.c_str(), &st) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        } else {
            SetErrorForPath(err, path);
        }
        return FALSE;
    }
    return TRUE;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    std::string dir = "/tmp";
    if (const char* t = std::getenv("TMPDIR")) {
        struct stat st;
        // TMPDIR counts when it is an absolute path to an existing folder; otherwise /tmp stays.
        if (t[0] == '/' && stat(t, &st) == 0 && S_ISDIR(st.st_mode)) dir = t;
    }
    std::wstring w = TavPathFromPosix(dir);
    // Callers append a file name directly, so the result has to end in a separator.
    if (w.back() != L'\\') w += L'\\';
    return CopyOut(w, lpBuffer, nBufferLength);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring base(lpPathName);
    if (base.empty()) base = L".";
    if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
    std::wstring prefix = lpPrefixString ? std::wstring(lpPrefixString).substr(0, 3) : std::wstring();
    // Base "C:\t\", prefix "abcd" cut to "abc" and number 0x1A2B give "C:\t\abc1A2B.TMP". The mask
    // keeps the number within four hex digits, which fit the small buffer.
    auto nameFor = [&](UINT n) {
        wchar_t hex[8];
        std::swprintf(hex, 8, L"%X", n & 0xFFFF);
        return base + prefix + hex + L".TMP";
    };
    auto store = [&](const std::wstring& name) {
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return false;
        }
        std::wmemcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return true;
    };
    // With a number given by the caller the name is merely built: no file is created and none is
    // looked for. A number whose low 16 bits are 0 becomes 1, since 0 is the failure result.
    if (uUnique != 0) {
        uUnique &= 0xFFFF;
        if (uUnique == 0) uUnique = 1;
        return store(nameFor(uUnique)) ? uUnique : 0;
    }
    std::string dir = TavPathToPosix(base.c_str());
    if (dir.empty()) return 0;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The start depends on clock and process id, so programs asking at the same time tend to begin
    // at different numbers and collide less.
    UINT start = (UINT)((ts.tv_nsec / 1000 + getpid() * 7919) & 0xFFFF);
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT n = (start + i) & 0xFFFF;
        if (n == 0) continue;
        std::wstring name = nameFor(n);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        std::string host = TavPathToPosix(name.c_str());
        // O_EXCL makes test and creation one step, so two callers cannot get the same name. The
        // empty file stays behind and keeps the name reserved.
        int fd = open(host.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            store(name);
            SetLastError(ERROR_SUCCESS);
            return n;
        }
        // An existing file just means trying the next number. Other errors would repeat for each
        // number, so they end the search.
        if (errno != EEXIST) {
            int err = errno;
            SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_DIRECTORY : TavErrorFromErrno(err));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

UINT GetDriveTypeW(LPCWSTR lpRootPathName) {
    std::wstring path = lpRootPathName ? std::wstring(lpRootPathName) : CurrentDirectory();
    if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/')) {
        // A network name answers for a mounted share only.
        std::string host;
        if (!TavNetworkShareOf(path, host)) return DRIVE_NO_ROOT_DIR;
        return DRIVE_REMOTE;
    }
    if (!path.empty() && (path[0] == L'\\' || path[0] == L'/')) {
        // A path that starts with a single separator has no drive letter and is taken as lying on
        // Z:.
        path = L"Z:" + path;
    } else if (path.size() < 2 || path[1] != L':') {
        return DRIVE_NO_ROOT_DIR;
    } else if (path.size() == 2) {
        // "C:" alone would mean the current folder of the drive; with the separator it means its
        // root.
        path += L"\\";
    }
    std::string root;
    if (!TavDriveRoot(path[0], root)) return DRIVE_NO_ROOT_DIR;
    // The file system holding the folder: a drive or a folder on a mounted
    // network share is remote.
    std::string host = TavPathToPosix(path.c_str());
    if (host.empty()) host = root.empty() ? "/" : root;
    return TavIsRemoteHostPath(host) ? DRIVE_REMOTE : DRIVE_FIXED;
}

DWORD GetLogicalDrives() {
    DWORD mask = 0;
    std::string root;
    for (int i = 0; i < 26; ++i)
        if (TavDriveRoot((wchar_t)(L'A' + i), root)) mask |= 1u << i;
    return mask;
}

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
    std::wstring full;
    if (!TavFullWindowsPath(lpFileName, full)) return 0;
    DWORD r = CopyOut(full, lpBuffer, nBufferLength);
    // A result smaller than the length says the text was copied, but without a buffer a large
    // length would pass that test too, hence the check of lpBuffer. A path that ends in a
    // separator has no file part.
    if (lpFilePart && r < nBufferLength && lpBuffer) {
        size_t slash = full.rfind(L'\\');
        *lpFilePart = (slash == full.size() - 1) ? nullptr : lpBuffer + slash + 1;
    } else if (lpFilePart) {
        *lpFilePart = nullptr;
    }
    return r;
}

DWORD SearchPathW(LPCWSTR lpPath, LPCWSTR lpFileName, LPCWSTR lpExtension, DWORD nBufferLength, LPWSTR lpBuffer,
                  LPWSTR* lpFilePart) {
    if (lpFilePart) *lpFilePart = nullptr;
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring name(lpFileName);
    size_t lastSep = name.find_last_of(L"\\/");
    size_t dot = name.rfind(L'.');
    // The extension is added when the last component has no dot of its own. In "a.b\tool" the dot
    // lies before the separator, so ".exe" is still appended.
    if (lpExtension && *lpExtension && (dot == std::wstring::npos || (lastSep != std::wstring::npos && dot < lastSep)))
        name += lpExtension;
    std::vector<std::wstring> dirs;
    bool hasPath = lastSep != std::wstring::npos || (name.size() >= 2 && name[1] == L':');
    if (hasPath) {
        // A name with a folder or drive in it is tried as it stands, with no search; the empty
        // entry stands for that.
        dirs.push_back(std::wstring());
    } else if (lpPath) {
        std::wstring list(lpPath);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(L';', start);
            if (end == std::wstring::npos) end = list.size();
            // Empty pieces between two semicolons are skipped, since an empty entry would mean
            // "use the name as it is".
            if (end > start) dirs.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    } else {
        std::wstring exe = ExecutablePath();
        // Without a list from the caller the order is the program's folder, the current folder,
        // then the host's PATH.
        if (size_t slash = exe.rfind(L'\\'); slash != std::wstring::npos) dirs.push_back(exe.substr(0, slash));
        dirs.push_back(CurrentDirectory());
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            size_t start = 0;
            while (start <= p.size()) {
                size_t end = p.find(':', start);
                if (end == std::string::npos) end = p.size();
                // PATH is in host form, so it is split at colons and its pieces are converted.
                // Relative and empty pieces are ignored.
                if (end > start && p[start] == '/') dirs.push_back(TavPathFromPosix(p.substr(start, end - start)));
                start = end + 1;
            }
        }
    }
    for (const auto& dir : dirs) {
        std::wstring candidate = dir.empty() ? name : dir + (dir.back() == L'\\' ? L"" : L"\\") + name;
        std::wstring full;
        if (!TavFullWindowsPath(candidate.c_str(), full)) continue;
        std::string host = TavPathToPosix(full.c_str());
        struct stat st;
        // Folders do not count as a match, so a folder of the same name does not hide a file
        // further down the list.
        if (host.empty() || stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        DWORD r = CopyOut(full, lpBuffer, nBufferLength);
        if (lpFilePart && lpBuffer && r < nBufferLength) *lpFilePart = lpBuffer + full.rfind(L'\\') + 1;
        return r;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

namespace {
// Serves both the long and the short form: the name is returned as given once it is known to
// exist.
DWORD SamePathName(LPCWSTR in, LPWSTR out, DWORD size) {
    if (!in) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string host = TavPathToPosix(in);
    if (host.empty()) return 0;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        SetErrorForPath(errno, host);
        return 0;
    }
    std::wstring text(in);  // may overlap the output
    return CopyOut(text, out, size);
}
}  // namespace

DWORD GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer) {
    return SamePathName(lpszShortPath, lpszLongPath, cchBuffer);
}

DWORD GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer) {
    return SamePathName(lpszLongPath, lpszShortPath, cchBuffer);
}

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    std::string path = lpDirectoryName ? TavPathToPosix(lpDirectoryName) : std::string(".");
    if (path.empty()) return FALSE;
    struct statvfs vs;
    if (statvfs(path.c_str(), &vs) != 0) {
        SetErrorForPath(errno, path);
        return FALSE;
    }
    // f_bavail leaves out blocks reserved for privileged users, while f_bfree below counts them.
    // Both are in units of f_frsize: 1000 blocks of 4096 bytes are 4096000 bytes. The cast makes
    // the product 64 bits wide.
    if (lpFreeBytesAvailableToCaller) lpFreeBytesAvailableToCaller->QuadPart = (uint64_t)vs.f_bavail * vs.f_frsize;
    if (lpTotalNumberOfBytes) lpTotalNumberOfBytes->QuadPart = (uint64_t)vs.f_blocks * vs.f_frsize;
    if (lpTotalNumberOfFreeBytes) lpTotalNumberOfFreeBytes->QuadPart = (uint64_t)vs.f_bfree * vs.f_frsize;
    return TRUE;
}

namespace {
// Takes an absolute path from the environment if one is set, else a folder below the user's data
// folder, and /tmp as the last resort. The path is computed and not created. Trailing slashes go,
// so callers can append a separator and a name.
std::wstring WindowsDirectory() {
    if (const char* w = std::getenv("TAVIRO_WINDIR"); w && w[0] == '/') {
        std::string s = w;
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return TavPathFromPosix(s);
    }
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && h[0] == '/') base = std::string(h) + "/.local/share";
    else base = "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return TavPathFromPosix(base + "/taviro/windows");
}
}  // namespace

UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) { return CopyOut(WindowsDirectory(), lpBuffer, uSize); }

UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    return CopyOut(WindowsDirectory() + L"\\system32", lpBuffer, uSize);
}

// ---------------------------------------------------------------- split and make
namespace {

struct SplitParts {
    std::wstring drive, dir, fname, ext;
};

// "C:\dir\a.tar.gz" splits into "C:", "\dir\", "a.tar" and ".gz". The separator stays with the
// folder and the dot with the extension, so joining the four parts gives the input back.
SplitParts Split(const wchar_t* path) {
    SplitParts p;
    std::wstring s(path);
    size_t i = 0;
    if (s.size() >= 2 && s[1] == L':') {
        p.drive = s.substr(0, 2);
        i = 2;
    }
    size_t lastSep = s.find_last_of(L"\\/");
    if (lastSep != std::wstring::npos && lastSep >= i) {
        p.dir = s.substr(i, lastSep + 1 - i);
        i = lastSep + 1;
    }
    // The dot is looked for after the last separator, so one in a folder name starts no extension.
    // For ".profile" the file name is empty and the whole is the extension.
    std::wstring rest = s.substr(i);
    size_t dot = rest.rfind(L'.');
    if (dot == std::wstring::npos) {
        p.fname = rest;
    } else {
        p.fname = rest.substr(0, dot);
        p.ext = rest.substr(dot);
    }
    return p;
}

// cap counts the terminator and must be at least 1. Text that is too long is cut without notice,
// which suits the calls that have no way to report an error.
void PutTruncated(wchar_t* out, const std::wstring& s, size_t cap) {
    if (!out) return;
    size_t n = std::min(s.size(), cap - 1);
    std::wmemcpy(out, s.data(), n);
    out[n] = 0;
}

// The inverse of Split, but forgiving about punctuation: "c", "\a", "b" and "txt" give
// "c:\a\b.txt". Just the first character of the drive is used, so "c" and "c:" mean the same. Null
// and empty parts are left out.
std::wstring Make(const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext) {
    std::wstring s;
    if (drive && *drive) {
        s += drive[0];
        s += L':';
    }
    if (dir && *dir) {
        s += dir;
        if (s.back() != L'\\' && s.back() != L'/') s += L'\\';
    }
    if (fname) s += fname;
    if (ext && *ext) {
        if (ext[0] != L'.') s += L'.';
        s += ext;
    }
    return s;
}

}  // namespace

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
    if (!path) return;
    SplitParts p = Split(path);
    PutTruncated(drive, p.drive, _MAX_DRIVE);
    PutTruncated(dir, p.dir, _MAX_DIR);
    PutTruncated(fname, p.fname, _MAX_FNAME);
    PutTruncated(ext, p.ext, _MAX_EXT);
}

int _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir, size_t dirSize,
                  wchar_t* fname, size_t fnameSize, wchar_t* ext, size_t extSize) {
    const int kEinval = EINVAL, kErange = ERANGE;
    // A part is declined by passing null together with size 0. One without the other is an error,
    // reported before any output is touched.
    if (!path || (!drive && driveSize) || (!dir && dirSize) || (!fname && fnameSize) || (!ext && extSize) ||
        (drive && !driveSize) || (dir && !dirSize) || (fname && !fnameSize) || (ext && !extSize))
        return kEinval;
    SplitParts p = Split(path);
    auto fits = [](wchar_t* out, size_t size, const std::wstring& s) { return !out || s.size() < size; };
    // All parts are measured before any is written, because the result is all or nothing: one that
    // does not fit empties every buffer given and returns ERANGE.
    bool ok = fits(drive, driveSize, p.drive) && fits(dir, dirSize, p.dir) && fits(fname, fnameSize, p.fname) &&
              fits(ext, extSize, p.ext);
    auto put = [&](wchar_t* out, size_t size, const std::wstring& s) {
        if (!out) return;
        if (!ok) out[0] = 0;
        else std::wmemcpy(out, s.c_str(), s.size() + 1);
    };
    put(drive, driveSize, p.drive);
    put(dir, dirSize, p.dir);
    put(fname, fnameSize, p.fname);
    put(ext, extSize, p.ext);
    return ok ? 0 : kErange;
}

void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext) {
    if (!path) return;
    PutTruncated(path, Make(drive, dir, fname, ext), _MAX_PATH);
}

int _wmakepath_s(wchar_t* path, size_t size, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                 const wchar_t* ext) {
    if (!path || size == 0) return EINVAL;
    std::wstring s = Make(drive, dir, fname, ext);
    // Equal sizes do not fit either, since the terminator needs one more place. The output is then
    // emptied rather than cut, unlike in _wmakepath.
    if (s.size() >= size) {
        path[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(path, s.c_str(), s.size() + 1);
    return 0;
}

// ---------------------------------------------------------------- environment
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
    if (!lpName || !*lpName) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    std::wstring value;
    if (!LookupEnv(lpName, value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // A variable set to an empty value returns length 0, the same as a missing one, so the last
    // error has to tell them apart.
    SetLastError(ERROR_SUCCESS);
    return CopyOut(value, lpBuffer, nSize);
}

BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue) {
    // An '=' would end the name early within the environment's "name=value" strings.
    if (!lpName || !*lpName || std::wcschr(lpName, L'=')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(EnvLock());
    std::string name = TavNarrowUtf8(lpName);
    // A null value removes the variable, while an empty one sets it to empty. The name is stored
    // as spelled here.
    int r = lpValue ? setenv(name.c_str(), TavNarrowUtf8(lpValue).c_str(), 1) : unsetenv(name.c_str());
    if (r != 0) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
    if (!lpSrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring src(lpSrc), out;
    size_t i = 0;
    while (i < src.size()) {
        if (src[i] == L'%') {
            size_t close = src.find(L'%', i + 1);
            // Needs at least one character between the signs, so "%%" is no variable; its first
            // '%' is copied and the second may open a name.
            if (close != std::wstring::npos && close > i + 1) {
                std::wstring value;
                if (LookupEnv(src.substr(i + 1, close - i - 1), value)) {
                    out += value;
                    i = close + 1;
                    continue;
                }
                // An unknown name stays as written; its closing '%' may open the next one.
                out.append(src, i, close - i);
                i = close;
                continue;
            }
        }
        out += src[i++];
    }
    // Unlike CopyOut, this returns the size with the terminator whether or not the text was
    // copied, so callers compare the result with nSize to see if it fitted.
    DWORD need = (DWORD)out.size() + 1;
    if (lpDst && nSize >= need) std::wmemcpy(lpDst, out.c_str(), need);
    return need;
}
