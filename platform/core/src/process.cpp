/*
 * Gives Windows-style mutexes, process handles, command-line splitting and program starting on top
 * of POSIX calls. A named mutex is found by other threads in the named object table and by other
 * processes through a locked file in a per-user folder. Starting a program goes from resolving the
 * name to spawning it in a new session and wrapping its pid in a process object, whose end a
 * detached thread collects. Mutex ownership and process results change under the dispatcher lock,
 * and waiters are notified there; where the named object lock is needed too, it is taken first.
 */
#include "core/process.h"

#include "core/codepage.h"
#include "core/memory.h"
#include "core/path.h"
#include "tav_guard_program.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cwctype>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// ---------------------------------------------------------------- mutexes
namespace {

// A recursive mutex owned by a thread id, 0 meaning free. With a lock file it spans processes
// through two separate locks on that file: a shared flock says that the object is in use, and a
// record lock on byte 0 says that a process owns it. On a local Linux file system the two kinds do
// not conflict with each other.
class MutexObject : public TavKernelObject, public std::enable_shared_from_this<MutexObject> {
public:
    MutexObject() : TavKernelObject(TavObjectKind::Mutex) {}
    ~MutexObject() override;
    bool IsWaitable() const override { return true; }
    // Another process that releases the byte lock cannot notify this dispatcher, so a mutex with a
    // lock file has to be looked at repeatedly.
    bool IsPolled() const override { return fd >= 0; }
    // Asking can have a side effect: for a free mutex with a lock file it takes the process lock.
    // A caller that does not go on to Acquire has to call Unprobe, or other processes stay locked
    // out.
    bool IsSignaled(DWORD tid) override {
        if (owner == tid) return true;
        if (owner != 0) return false;
        return fd < 0 || processLock || TakeProcessLock();
    }
    bool Acquire(DWORD tid) override;
    void Unprobe() override {
        if (owner == 0) DropProcessLock();
    }
    // Ownership across processes: an exclusive OFD lock on byte 0.
    bool TakeProcessLock() {
        processLock = LockByteZero(F_WRLCK);
        return processLock;
    }
    void DropProcessLock() {
        if (!processLock) return;
        LockByteZero(F_UNLCK);
        processLock = false;
    }
    // Returns at once instead of waiting. The lock belongs to the open file description, so
    // opening and closing the same file elsewhere in this process does not drop it, as it would
    // with ordinary POSIX record locks. The kernel wants l_pid to be 0 for this command, which the
    // memset provides.
    bool LockByteZero(short type) {
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        return fcntl(fd, F_OFD_SETLK, &fl) == 0;
    }
    void Released() {  // with the dispatcher lock held
        owner = 0;
        count = 0;
        DropProcessLock();
        TavDispatcherNotifyAll();
    }

    DWORD owner = 0;
    unsigned count = 0;
    bool abandoned = false;
    int fd = -1;
    std::string path;  // the lock file
    bool processLock = false;
};

// The folder's guard file, opened and locked: the answer, or -1.
int LockObjectGuard(std::string& dir);
void UnlockObjectGuard(int guard);
// With the guard held: files of objects nobody holds go, and the folder
// with them once no object is left in it.
void RemoveObjectDirectoryIfUnused(const std::string& dir);

// Mutexes owned by the current thread; those still owned when it ends are
// abandoned.
struct OwnedMutexes {
    std::vector<std::weak_ptr<MutexObject>> list;
    ~OwnedMutexes() {
        DWORD tid = GetCurrentThreadId();
        std::lock_guard<std::mutex> lk(TavDispatcherLock());
        for (auto& w : list)
            if (auto m = w.lock(); m && m->owner == tid) {
                // The owner check passes over mutexes released since or taken by another thread.
                // Release and mark happen under one lock, so the next owner in this process sees
                // the mutex as abandoned.
                m->Released();
                m->abandoned = true;
            }
    }
};
thread_local OwnedMutexes t_owned;

MutexObject::~MutexObject() {
    if (fd < 0) return;
    close(fd);  // drops the presence and ownership locks
    // The last holder on the machine removes the lock file, and the folder
    // when no other object is left in it.
    std::string dir;
    int guard = LockObjectGuard(dir);
    if (guard < 0) return;
    // The second open tests for other holders: the exclusive lock is granted only if no shared one
    // is left. The object's own descriptor had to be closed before, because its shared lock would
    // count as another holder's.
    int again = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (again >= 0) {
        if (flock(again, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
        close(again);
    }
    RemoveObjectDirectoryIfUnused(dir);
    UnlockObjectGuard(guard);
}

// Call only after IsSignaled said yes for this thread, under the same dispatcher lock. Each
// further Acquire by the owner raises count, and as many calls of ReleaseMutex are needed. The
// result is true when the previous owner left the mutex abandoned.
bool MutexObject::Acquire(DWORD tid) {
    if (owner != tid) {
        owner = tid;
        count = 0;
        auto& list = t_owned.list;
        std::erase_if(list, [](const std::weak_ptr<MutexObject>& w) { return w.expired(); });
        list.push_back(weak_from_this());
    }
    ++count;
    bool wasAbandoned = abandoned;
    abandoned = false;
    return wasAbandoned;
}

// Processes meet only if they arrive at the same base folder and run as the same user. The result
// of mkdir is not needed: the folder may exist already, and if it could not be made, opening the
// guard in it fails.
std::string ObjectDirectory() {
    std::string base = "/tmp";
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && r[0] == '/') base = r;
    std::string dir = base + "/taviro-objects-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    return dir;
}

int LockObjectGuard(std::string& dir) {
    // The last holder removes the guard with its folder while others may
    // wait for it: a guard that is no longer the folder's is opened anew.
    for (int attempt = 0; attempt < 100; ++attempt) {
        dir = ObjectDirectory();
        const std::string path = dir + "/.guard";
        int guard = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (guard < 0) {
            if (errno == ENOENT) continue;  // the folder went between the two steps
            return -1;
        }
        flock(guard, LOCK_EX);
        // flock may have waited on a file that was unlinked meanwhile. Example: A holds the guard,
        // B waits, A removes guard and folder, C creates new ones; B then locks the old inode
        // while C locks the new. Comparing device and inode of descriptor and name makes B try
        // again.
        struct stat held {}, named {};
        if (fstat(guard, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return guard;
        flock(guard, LOCK_UN);
        close(guard);
    }
    return -1;
}

void UnlockObjectGuard(int guard) {
    flock(guard, LOCK_UN);
    close(guard);
}

void RemoveObjectDirectoryIfUnused(const std::string& dir) {
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr) return;
    bool unused = true;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == ".guard") continue;
        // Holders keep a shared lock: a file nobody holds was left by a
        // process that ended without closing its object.
        const std::string path = dir + "/" + name;
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
        else unused = false;
        if (fd >= 0) close(fd);
    }
    closedir(folder);
    if (!unused) return;
    // rmdir needs an empty folder, so the guard's name goes first. Its descriptor stays locked
    // until the caller releases it, and a process waiting on it notices the missing name in
    // LockObjectGuard.
    unlink((dir + "/.guard").c_str());
    rmdir(dir.c_str());
}

// Turns an object name into a single file name, with the prefix keeping the two namespaces apart:
// Global\My App becomes G-My%20App and My App becomes L-My%20App. Slashes and backslashes are
// escaped too, so the result has no folder part.
std::string LockFileName(const std::wstring& name) {
    bool global = name.rfind(L"Global\\", 0) == 0;
    std::string bytes = TavNarrowUtf8(global ? name.substr(7) : name);
    std::string out = global ? "G-" : "L-";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '{' || c == '}' || c == '-' || c == '_' || c == '.') out += (char)c;
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Common file systems allow 255 bytes for a name, and escaping can triple the length. Long
    // names keep 180 characters and add # and 16 hex digits computed over all the bytes, 197 in
    // total, so that names differing only at the end are still told apart.
    if (out.size() > 200) {
        uint64_t h = 1469598103934665603ULL;
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
        out = out.substr(0, 180) + "#" + buf;
    }
    return out;
}

// Joins the machine-wide object of that name: answers the lock file (or -1
// when the host offers none) and whether another process already held it.
// With create false a name nobody holds is not joined (returns -2).
int JoinMachineObject(const std::wstring& name, bool create, bool& existed, std::string& lockPath) {
    existed = false;
    std::string dir;
    int guard = LockObjectGuard(dir);
    if (guard < 0) return -1;
    std::string path = dir + "/" + LockFileName(name);
    lockPath = path;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    // A refused exclusive lock means that someone holds the shared one. A granted one means that
    // the file is new or was left over.
    if (fd >= 0) {
        // Holders keep a shared lock; exclusive locks are only tried under the guard.
        existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!existed && !create) {
            unlink(path.c_str());  // left by a process that ended
            flock(fd, LOCK_UN);
            close(fd);
            fd = -2;
        } else {
            // On the same descriptor this replaces the exclusive lock by a shared one, or adds a
            // shared one next to the other holders'. The guard keeps newcomers from trying their
            // exclusive lock in between.
            flock(fd, LOCK_SH | LOCK_NB);
        }
    } else {
        fd = create ? -1 : -2;
    }
    if (fd < 0) RemoveObjectDirectoryIfUnused(dir);  // nothing joined: no folder left for it
    UnlockObjectGuard(guard);
    return fd;
}

std::shared_ptr<MutexObject> MutexFromHandle(HANDLE h) {
    return TavHandleLookupAs<MutexObject>(h, TavObjectKind::Mutex);
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName) {
    DWORD tid = GetCurrentThreadId();
    // Held from the lookup to the registration, so that two threads creating the same name end up
    // with one object.
    std::lock_guard<std::recursive_mutex> ns(TavNamedObjectLock());
    std::wstring name = lpName && *lpName ? TavObjectName(lpName) : std::wstring();
    bool existed = false;
    auto mutex = std::make_shared<MutexObject>();
    if (!name.empty()) {
        if (auto object = TavFindNamedObject(name)) {
            if (object->Kind() != TavObjectKind::Mutex) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            HANDLE h = TavHandleInsert(object);
            SetLastError(ERROR_ALREADY_EXISTS);
            return h;
        }
        mutex->fd = JoinMachineObject(name, true, existed, mutex->path);
        TavRegisterNamedObject(name, mutex);
    }
    // Ownership is granted only to the creator; a caller that found the name in use has to wait
    // for the mutex like others. IsSignaled is called for its effect as well, since it takes the
    // byte lock.
    if (bInitialOwner && !existed) {
        std::lock_guard<std::mutex> lk(TavDispatcherLock());
        if (mutex->IsSignaled(tid)) mutex->Acquire(tid);
    }
    HANDLE h = TavHandleInsert(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE CreateMutexExW(LPSECURITY_ATTRIBUTES lpMutexAttributes, LPCWSTR lpName, DWORD dwFlags, DWORD dwDesiredAccess) {
    return CreateMutexW(lpMutexAttributes, (dwFlags & CREATE_MUTEX_INITIAL_OWNER) != 0, lpName);
}

HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> ns(TavNamedObjectLock());
    std::wstring name = TavObjectName(lpName);
    if (auto object = TavFindNamedObject(name)) {
        if (object->Kind() != TavObjectKind::Mutex) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        return TavHandleInsert(object);
    }
    bool existed = false;
    std::string lockPath;
    int fd = JoinMachineObject(name, false, existed, lockPath);
    if (fd < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto mutex = std::make_shared<MutexObject>();
    mutex->fd = fd;
    mutex->path = lockPath;
    TavRegisterNamedObject(name, mutex);
    return TavHandleInsert(mutex);
}

BOOL ReleaseMutex(HANDLE hMutex) {
    auto m = MutexFromHandle(hMutex);
    if (!m) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    if (m->owner != GetCurrentThreadId() || m->count == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--m->count == 0) m->Released();
    return TRUE;
}

// ---------------------------------------------------------------- process objects
namespace {

// Stands for a child started here, this process itself, a foreign process known by id, or the main
// thread of a child. A child's end is recorded by its watcher thread; a foreign process is probed
// with kill; a thread object passes the question on to main.
class ProcessObject : public TavKernelObject {
public:
    ProcessObject() : TavKernelObject(TavObjectKind::Process) {}
    bool IsWaitable() const override { return true; }
    bool IsPolled() const override { return !child && !self; }
    bool IsSignaled(DWORD tid) override {
        if (main) return main->IsSignaled(tid);
        // Signal 0 sends nothing and only checks that the pid exists. A refusal for lack of
        // permission still proves that it does, so ESRCH alone counts as the end.
        if (!done && !child && !self && kill(pid, 0) != 0 && errno == ESRCH) {
            done = true;
            exitCode = 0;  // the code of a process that is not our child is unknown
        }
        return done;
    }
    pid_t pid = 0;
    bool child = false;
    // A child of ours leads its own process group (its own session).
    bool group = false;
    bool self = false;
    bool done = false;
    // Tells the watcher that TerminateProcess has already stored the exit code, which the status
    // from SIGKILL must not overwrite.
    bool terminated = false;
    DWORD exitCode = STILL_ACTIVE;
    // The handle of a child's main thread: a second object that follows the process.
    std::shared_ptr<ProcessObject> main;
};

std::shared_ptr<ProcessObject> ProcessFromHandle(HANDLE h) {
    auto p = TavHandleLookupAs<ProcessObject>(h, TavObjectKind::Process);
    // A thread handle leads to the process it follows, so the functions below accept either and
    // act on the process.
    return p && p->main ? p->main : p;
}

const HANDLE kCurrentProcess = (HANDLE)(LONG_PTR)-1;

// Collects the child's end and signals waiters.
void WatchChild(const std::shared_ptr<ProcessObject>& p) {
    // The lambda's own copy of the pointer keeps the object alive until the child has ended, even
    // with all handles closed, and the wait also keeps the child from staying a zombie. It runs
    // outside the dispatcher lock, since it lasts as long as the child.
    std::thread([p] {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(p->pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        std::lock_guard<std::mutex> lk(TavDispatcherLock());
        // An end by signal is given as 128 plus its number, as shells do, so SIGKILL from
        // elsewhere reads as 137. If waitpid fails, the status is unknown and 0 is stored.
        if (!p->terminated) {
            if (r < 0) p->exitCode = 0;
            else if (WIFEXITED(status)) p->exitCode = (DWORD)WEXITSTATUS(status);
            else if (WIFSIGNALED(status)) p->exitCode = 128u + (DWORD)WTERMSIG(status);
            else p->exitCode = 0;
        }
        p->done = true;
        TavDispatcherNotifyAll();
    }).detach();
}

}  // namespace

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    if (hProcess == kCurrentProcess) {
        if (lpExitCode) *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto p = ProcessFromHandle(hProcess);
    if (!p) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    p->IsSignaled(0);
    if (lpExitCode) *lpExitCode = p->exitCode;
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    if (hProcess == kCurrentProcess) ExitProcess(uExitCode);
    auto p = ProcessFromHandle(hProcess);
    if (!p) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    // After the end was collected the host may give the pid to another process, so no signal may
    // go out any more.
    if (p->done) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (p->self) ExitProcess(uExitCode);
    // A child of ours takes what it started with it; the group outlives
    // its leader only while a member is left.
    if (kill(p->group ? -p->pid : p->pid, SIGKILL) != 0 && (!p->group || kill(p->pid, SIGKILL) != 0)) {
        TavSetLastErrorFromErrno(errno);
        return FALSE;
    }
    // done stays false here: the watcher sets it once the child is really gone, and only then are
    // waiters notified. The exit code asked for is readable at once.
    if (p->child) {
        p->terminated = true;
        p->exitCode = uExitCode;
    }
    return TRUE;
}

DWORD GetProcessId(HANDLE Process) {
    if (Process == kCurrentProcess) return GetCurrentProcessId();
    auto p = ProcessFromHandle(Process);
    return p ? (DWORD)p->pid : 0;
}

DWORD GetCurrentProcessId() { return (DWORD)getpid(); }
HANDLE GetCurrentProcess() { return kCurrentProcess; }

HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) {
    // Id 0 has to be refused first, because kill with pid 0 addresses the caller's own process
    // group. A process that exists but may not be signaled passes, since only ESRCH turns it down.
    if (dwProcessId == 0 || (kill((pid_t)dwProcessId, 0) != 0 && errno == ESRCH)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<ProcessObject>();
    p->pid = (pid_t)dwProcessId;
    p->self = p->pid == getpid();
    return TavHandleInsert(p);
}

void ExitProcess(UINT uExitCode) {
    // Flushes the C streams, then runs exit handlers and static destructors. A parent on the host
    // sees the low 8 bits of the code: 259 arrives as 3.
    std::fflush(nullptr);
    std::exit((int)uExitCode);
}

// ---------------------------------------------------------------- command line
namespace {

// Splits by the Windows quoting rules, which TavQuoteArgument writes. With firstIsProgram the
// first word is read by simpler rules and is pushed even when empty, so the result then has at
// least one entry.
std::vector<std::wstring> SplitCommandLine(const std::wstring& s, bool firstIsProgram) {
    std::vector<std::wstring> args;
    size_t i = 0, n = s.size();
    auto blank = [&](size_t k) { return k < n && (s[k] == L' ' || s[k] == L'\t'); };
    if (firstIsProgram) {
        // The program name has no escapes: up to the closing quote or a blank.
        std::wstring program;
        if (i < n && s[i] == L'"') {
            ++i;
            while (i < n && s[i] != L'"') program += s[i++];
            if (i < n) ++i;
        } else {
            while (i < n && !blank(i)) program += s[i++];
        }
        args.push_back(program);
    }
    for (;;) {
        while (blank(i)) ++i;
        if (i >= n) break;
        std::wstring arg;
        bool quoted = false;
        while (i < n) {
            wchar_t c = s[i];
            if (!quoted && (c == L' ' || c == L'\t')) break;
            if (c == L'\\') {
                size_t k = 0;
                while (i < n && s[i] == L'\\') {
                    ++k;
                    ++i;
                }
                // Backslashes count as escapes only before a quote, where two give one. Three and
                // a quote give one backslash and a literal quote; two and a quote give one
                // backslash, and the quote then opens or closes. In C:\dir\x they stay as they
                // are.
                if (i < n && s[i] == L'"') {
                    arg.append(k / 2, L'\\');
                    if (k % 2) {
                        arg += L'"';
                        ++i;
                    }
                } else {
                    arg.append(k, L'\\');
                }
                continue;
            }
            if (c == L'"') {
                // A doubled quote inside quotes is a literal one and leaves them open: "a""b" is
                // read as a"b.
                if (quoted && i + 1 < n && s[i + 1] == L'"') {
                    arg += L'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        args.push_back(arg);
    }
    return args;
}

std::vector<std::string> OwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::wstring ExecutableWindowsPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::wstring();
    return TavPathFromPosix(std::string(buf, (size_t)n));
}

}  // namespace

std::wstring TavQuoteArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs) {
    if (!pNumArgs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::wstring> args;
    if (!lpCmdLine || !*lpCmdLine) args.push_back(ExecutableWindowsPath());
    else args = SplitCommandLine(lpCmdLine, true);
    // Pointers and text share one block, so the caller frees everything with a single LocalFree.
    // The pointers come first for their alignment. For ab and c, with 8-byte pointers and 4-byte
    // characters, that is 24 + 20 = 44 bytes.
    size_t pointers = (args.size() + 1) * sizeof(LPWSTR);
    size_t chars = 0;
    for (auto& a : args) chars += a.size() + 1;
    auto* block = (BYTE*)LocalAlloc(LMEM_FIXED, pointers + chars * sizeof(wchar_t));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto** argv = (LPWSTR*)block;
    auto* text = (wchar_t*)(block + pointers);
    for (size_t i = 0; i < args.size(); ++i) {
        argv[i] = text;
        std::wmemcpy(text, args[i].c_str(), args[i].size() + 1);
        text += args[i].size() + 1;
    }
    argv[args.size()] = nullptr;
    *pNumArgs = (int)args.size();
    return argv;
}

LPWSTR GetCommandLineW() {
    // Built once and never freed, so the returned pointer stays valid until the process ends, even
    // during static destruction. Callers share this one buffer.
    static const std::wstring* line = [] {
        auto* s = new std::wstring;
        auto args = OwnArguments();
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) *s += L' ';
            // The program name is quoted without escapes, because splitting reads the first word
            // up to the next quote and takes backslashes literally.
            if (i == 0) {
                std::wstring program = TavPathFromPosix(args[0]);
                *s += program.find_first_of(L" \t") != std::wstring::npos ? L"\"" + program + L"\"" : program;
            } else {
                *s += TavQuoteArgument(TavWidenUtf8(args[i]));
            }
        }
        return s;
    }();
    return const_cast<LPWSTR>(line->c_str());
}

// ---------------------------------------------------------------- starting programs
namespace {

struct Launch {
    DWORD error = ERROR_SUCCESS;  // platform error code
    int seError = 0;              // SE_ERR_* value
    std::shared_ptr<ProcessObject> process;
};

bool IsExecutableFile(const std::string& path, bool& exists) {
    struct stat st;
    exists = stat(path.c_str(), &st) == 0;
    return exists && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool LooksLikeUrl(const std::wstring& s) {
    size_t colon = s.find(L':');
    if (colon == std::wstring::npos || colon < 2) return false;  // "C:" is a drive
    for (size_t i = 0; i < colon; ++i)
        if (!std::iswalnum(s[i]) && s[i] != L'+' && s[i] != L'-' && s[i] != L'.') return false;
    return true;
}

// Finds the program; on failure fills the error fields.
bool ResolveProgram(const std::wstring& file, std::string& program, Launch& out) {
    auto fail = [&](DWORD err, int se) {
        out.error = err;
        out.seError = se;
        return false;
    };
    if (file.empty()) return fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    if (LooksLikeUrl(file)) return fail(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    std::vector<std::string> candidates;
    bool hasPath = file.find_first_of(L"\\/") != std::wstring::npos || (file.size() >= 2 && file[1] == L':');
    std::string host;
    if (hasPath) {
        host = TavPathToPosix(file.c_str());
        if (host.empty()) return fail(ERROR_PATH_NOT_FOUND, SE_ERR_PNF);
        candidates = {host, host + ".exe"};
    } else {
        std::string name = TavNarrowUtf8(file);
        std::vector<std::string> dirs;
        std::string exe = TavPathToPosix(ExecutableWindowsPath().c_str());
        if (size_t slash = exe.rfind('/'); slash != std::string::npos) dirs.push_back(exe.substr(0, slash));
        // The order sets which program wins: this executable's folder, the current directory, then
        // PATH, and in each place the exact name before the one with .exe.
        dirs.push_back(".");
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            size_t start = 0;
            while (start <= p.size()) {
                size_t end = p.find(':', start);
                if (end == std::string::npos) end = p.size();
                if (end > start) dirs.push_back(p.substr(start, end - start));
                start = end + 1;
            }
        }
        for (auto& d : dirs) {
            candidates.push_back(d + "/" + name);
            candidates.push_back(d + "/" + name + ".exe");
        }
    }
    bool anyExists = false;
    for (auto& c : candidates) {
        bool exists = false;
        if (IsExecutableFile(c, exists)) {
            program = c;
            return true;
        }
        anyExists = anyExists || exists;
    }
    // Documents and folders have no program to open them yet.
    if (anyExists) return fail(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    if (hasPath) {
        DWORD err = TavErrorFromErrno(ENOENT, &host);
        return fail(err, err == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
    }
    return fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
}

// The write end stays in this process for its whole life (close-on-exec);
// guards wait on the read end and see it close when the process is gone.
struct LifeLine {
    int read = -1, write = -1;
};
const LifeLine& TheLifeLine() {
    static const LifeLine line = [] {
        int fds[2];
        LifeLine l;
        if (pipe2(fds, O_CLOEXEC) == 0) l = LifeLine{fds[0], fds[1]};
        return l;
    }();
    return line;
}

// The spawn settings of a started program: empty input, the folder given,
// no blocked signals and every signal at its default.
void PrepareSpawn(posix_spawn_file_actions_t& actions, posix_spawnattr_t& attr, const std::string& cwd,
                  short extraFlags) {
    // The caller destroys both objects after the spawn. The folder change is carried out in the
    // child, so the current directory of this process, shared by its threads, is left alone.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, extraFlags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// The guard program (platform/core/guard): beside this executable, as beside
// the wizard, or where the build put it.
std::string GuardProgram() {
    std::string exe = TavPathToPosix(ExecutableWindowsPath().c_str());
    if (size_t slash = exe.rfind('/'); slash != std::string::npos) {
        const std::string beside = exe.substr(0, slash + 1) + kGuardProgramName;
        if (access(beside.c_str(), X_OK) == 0) return beside;
    }
    return kGuardProgramBuilt;
}

// Starts the program under a guard that leads a new session, runs the
// program as its own child and mirrors its end; when this process ends first
// the guard ends the whole session group. The guard is a small program of
// its own, started without copying this process: a forked guard would share
// a large caller's memory for the program's whole run, and every page the
// caller wrote meanwhile would be copied. Answers the guard's pid (0 and
// errno set on failure, also the program's own start failure).
pid_t SpawnGuarded(const char* program, char* const argv[], const std::string& cwd) {
    const int life = TheLifeLine().read;
    if (life < 0) {
        errno = EMFILE;
        return 0;
    }
    int report[2];  // the program's start failure, as its errno
    if (pipe2(report, O_CLOEXEC) != 0) return 0;
    const std::string guardProgram = GuardProgram(), lifeText = std::to_string(life),
                      reportText = std::to_string(report[1]);
    // The guard gets its own name, the two descriptor numbers, then the program with its
    // arguments, for example guard 5 8 /usr/bin/app file. The vector points into the strings
    // above, which have to live until the spawn returns.
    std::vector<char*> guardArgv{const_cast<char*>(guardProgram.c_str()), const_cast<char*>(lifeText.c_str()),
                                 const_cast<char*>(reportText.c_str())};
    for (char* const* a = argv; *a != nullptr; ++a) guardArgv.push_back(*a);
    guardArgv.push_back(nullptr);
    // The guard alone keeps the two descriptors across its start (a
    // descriptor given as its own number loses close-on-exec).
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    PrepareSpawn(actions, attr, cwd, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_adddup2(&actions, life, life);
    posix_spawn_file_actions_adddup2(&actions, report[1], report[1]);
    pid_t guard = 0;
    const int spawned = posix_spawn(&guard, guardProgram.c_str(), &actions, &attr, guardArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // Has to be closed before reading: while this process holds a write end, the read below would
    // never see the end of file.
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        errno = spawned;
        return 0;
    }
    int e = 0;
    ssize_t n;
    do {
        n = read(report[0], &e, sizeof e);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    // A full int is the errno of a failed start; end of file without data is taken to mean that
    // the program is running.
    if (n == (ssize_t)sizeof e) {
        int status;
        // No watcher is started for a failed launch, so the guard is collected here; errno is set
        // after that, because waitpid could change it.
        while (waitpid(guard, &status, 0) < 0 && errno == EINTR) {
        }
        errno = e;
        return 0;
    }
    return guard;
}

Launch Spawn(const std::string& program, const std::vector<std::wstring>& args, LPCWSTR directory,
             bool endWithCaller = false) {
    Launch out;
    std::string cwd;
    if (directory && *directory) {
        cwd = TavPathToPosix(directory);
        struct stat st;
        if (cwd.empty() || stat(cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            out.error = ERROR_DIRECTORY;
            out.seError = SE_ERR_PNF;
            return out;
        }
    }
    std::vector<std::string> storage;
    storage.push_back(program);
    for (auto& a : args) storage.push_back(TavNarrowUtf8(a));
    std::vector<char*> argv;
    // Pointers are taken only after storage is complete, since growing it would move the strings.
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    if (endWithCaller) {
        const pid_t guard = SpawnGuarded(program.c_str(), argv.data(), cwd);
        if (guard == 0) {
            const int err = errno;
            out.error = err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : TavErrorFromErrno(err);
            out.seError = err == EACCES ? SE_ERR_ACCESSDENIED : err == ENOMEM ? SE_ERR_OOM : SE_ERR_FNF;
            return out;
        }
        auto p = std::make_shared<ProcessObject>();
        // The pid is the guard's, which mirrors the program's end, so its exit status serves as
        // the program's. As the session leader it also names the group that TerminateProcess
        // kills.
        p->pid = guard;
        p->child = true;
        p->group = true;
        WatchChild(p);
        out.process = p;
        return out;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // A new session makes the child leader of a process group numbered like its pid, which lets
    // TerminateProcess reach the group's members with the negative pid.
    PrepareSpawn(actions, attr, cwd, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int err = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    if (err == ENOEXEC) {
        // A script without an interpreter line runs under the shell, as exec does.
        std::vector<char*> shell;
        static char sh[] = "/bin/sh";
        shell.push_back(sh);
        for (char* a : argv) shell.push_back(a);
        err = posix_spawn(&pid, sh, &actions, &attr, shell.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        out.error = err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : TavErrorFromErrno(err);
        out.seError = err == ENOEXEC ? (int)ERROR_BAD_FORMAT
                      : err == EACCES ? SE_ERR_ACCESSDENIED
                      : err == ENOMEM ? SE_ERR_OOM
                                      : SE_ERR_FNF;
        return out;
    }
    auto p = std::make_shared<ProcessObject>();
    p->pid = pid;
    p->child = true;
    p->group = true;
    WatchChild(p);
    out.process = p;
    return out;
}

// The desktop's opener of documents, folders and addresses (xdg-open),
// looked for along PATH at each call.
bool FindOpener(std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        if (end > start) {
            std::string candidate = p.substr(start, end - start) + "/xdg-open";
            bool exists = false;
            if (IsExecutableFile(candidate, exists)) {
                program = candidate;
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// Hands a document, a folder or an address to the desktop's opener; `out`
// stands when there is none or the path has no host form.
Launch OpenWithDesktop(const std::wstring& target, LPCWSTR directory, Launch out) {
    std::string opener;
    if (!FindOpener(opener)) return out;
    std::wstring argument = target;
    // A URL goes on unchanged; a path needs its host form. It is widened again only because Spawn
    // takes wide arguments, and bytes that are not UTF-8 survive the round trip.
    if (!LooksLikeUrl(target)) {
        std::string host = TavPathToPosix(target.c_str());
        if (host.empty()) return out;
        argument = TavWidenUtf8(host);
    }
    return Spawn(opener, {argument}, directory);
}

Launch ShellLaunch(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, bool endWithCaller = false) {
    Launch out;
    // No verb means open. runas starts a program in the same way, but does not go on to the
    // desktop's opener below.
    const bool open = !verb || !*verb || wcscmp(verb, L"open") == 0;
    if (!open && wcscmp(verb, L"runas") != 0) {
        out.error = ERROR_NO_ASSOCIATION;
        out.seError = SE_ERR_NOASSOC;
        return out;
    }
    std::wstring target = file ? file : L"";
    const bool relative =
        target.find_first_of(L"\\/") == std::wstring::npos && !(target.size() >= 2 && target[1] == L':');
    if (relative && !target.empty() && !LooksLikeUrl(target) && directory && *directory) {
        // A bare name found in the given folder is that file.
        std::wstring joined = std::wstring(directory) + L"\\" + target;
        std::string host = TavPathToPosix(joined.c_str());
        struct stat st;
        if (!host.empty() && stat(host.c_str(), &st) == 0) target = joined;
    }
    std::string program;
    if (ResolveProgram(target, program, out)) {
        std::vector<std::wstring> args;
        if (parameters && *parameters) args = SplitCommandLine(parameters, false);
        return Spawn(program, args, directory, endWithCaller);
    }
    // A document, a folder or an address opens with the desktop's opener;
    // without one the failure stands.
    if (out.error != ERROR_NO_ASSOCIATION || !open) return out;
    return OpenWithDesktop(target, directory, out);
}

std::wstring FromAnsi(LPCSTR s) {
    if (!s) return std::wstring();
    // With length -1 the count includes the terminating zero: abc gives 4, and the last resize
    // cuts it to 3.
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w((size_t)n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
    w.resize((size_t)n - 1);
    return w;
}

}  // namespace

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    Launch r = ShellLaunch(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                           (info->fMask & TAV_SEE_MASK_END_WITH_CALLER) != 0);
    if (!r.process) {
        info->hInstApp = (HINSTANCE)(INT_PTR)r.seError;
        SetLastError(r.error);
        return FALSE;
    }
    // ShellExecute tells success by a value above 32; the SE_ERR codes lie below that.
    info->hInstApp = (HINSTANCE)(INT_PTR)42;
    // Without the flag no handle is made; the watcher thread then holds the object until the child
    // ends.
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = TavHandleInsert(r.process);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL TavOpenWithDesktop(LPCWSTR target) {
    if (!target || !*target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Launch none;
    none.error = ERROR_NO_ASSOCIATION;
    none.seError = SE_ERR_NOASSOC;
    Launch r = OpenWithDesktop(target, nullptr, none);
    if (!r.process) {
        SetLastError(r.error);
        return FALSE;
    }
    return TRUE;
}

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        INT nShowCmd) {
    Launch r = ShellLaunch(lpOperation, lpFile, lpParameters, lpDirectory);
    if (!r.process) {
        SetLastError(r.error);
        return (HINSTANCE)(INT_PTR)r.seError;
    }
    return (HINSTANCE)(INT_PTR)42;
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring verb = FromAnsi(info->lpVerb), file = FromAnsi(info->lpFile);
    std::wstring params = FromAnsi(info->lpParameters), dir = FromAnsi(info->lpDirectory);
    SHELLEXECUTEINFOW w{};
    w.cbSize = sizeof w;
    w.fMask = info->fMask;
    w.hwnd = info->hwnd;
    // The wide structure borrows the converted strings, which live until this function returns. A
    // null stays null and does not turn into an empty string.
    w.lpVerb = info->lpVerb ? verb.c_str() : nullptr;
    w.lpFile = info->lpFile ? file.c_str() : nullptr;
    w.lpParameters = info->lpParameters ? params.c_str() : nullptr;
    w.lpDirectory = info->lpDirectory ? dir.c_str() : nullptr;
    w.nShow = info->nShow;
    BOOL ok = ShellExecuteExW(&w);
    DWORD err = GetLastError();
    info->hInstApp = w.hInstApp;
    info->hProcess = w.hProcess;
    SetLastError(err);
    return ok;
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        INT nShowCmd) {
    std::wstring verb = FromAnsi(lpOperation), file = FromAnsi(lpFile);
    std::wstring params = FromAnsi(lpParameters), dir = FromAnsi(lpDirectory);
    return ShellExecuteW(hwnd, lpOperation ? verb.c_str() : nullptr, file.c_str(),
                         lpParameters ? params.c_str() : nullptr, lpDirectory ? dir.c_str() : nullptr, nShowCmd);
}

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
    std::vector<std::wstring> args;
    if (lpCommandLine && *lpCommandLine) args = SplitCommandLine(lpCommandLine, true);
    // The application name wins over the first word of the command line, which is dropped from the
    // arguments in either case. With no application name, "C:\a b\x.exe" /q starts C:\a b\x.exe
    // with the single argument /q.
    std::wstring file = lpApplicationName ? std::wstring(lpApplicationName) : (args.empty() ? L"" : args[0]);
    if (!args.empty()) args.erase(args.begin());
    Launch r;
    std::string program;
    if (ResolveProgram(file, program, r)) r = Spawn(program, args, lpCurrentDirectory);
    if (!r.process) {
        // A file that exists but is not executable comes back as having no association, a shell
        // notion; here it is reported as a bad program format.
        SetLastError(r.error == ERROR_NO_ASSOCIATION ? ERROR_BAD_EXE_FORMAT : r.error);
        return FALSE;
    }
    if (lpProcessInformation) {
        lpProcessInformation->hProcess = TavHandleInsert(r.process);
        auto thread = std::make_shared<ProcessObject>();
        // The second object has no watcher of its own and answers through main, so both handles
        // follow the same end. On Linux the main thread's id equals the process id, hence the same
        // number for both.
        thread->main = r.process;
        thread->pid = r.process->pid;
        lpProcessInformation->hThread = TavHandleInsert(thread);
        lpProcessInformation->dwProcessId = (DWORD)r.process->pid;
        lpProcessInformation->dwThreadId = (DWORD)r.process->pid;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
