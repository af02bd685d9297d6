/*
 * Keeps a process-wide table from numeric handles to shared kernel objects, and builds closing,
 * duplicating and querying of handles on it. An insert stores one shared reference under a new
 * number, a lookup hands out another, and a close drops the table's own, so an object lives until
 * its last holder lets go. One mutex guards the table. Beside it stand a single lock and condition
 * for the dispatcher and a translation from errno values to Windows error codes.
 */
#include "core/handles.h"

#include <cerrno>
#include <sys/stat.h>
#include <unordered_map>

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<TavKernelObject>> objects;
    uintptr_t next = 0x100;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives static destructors
    return *table;
}

}  // namespace

HANDLE TavHandleInsert(std::shared_ptr<TavKernelObject> object) {
    if (!object) return nullptr;
    HandleTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    uintptr_t value;
    // Values run 0x100, 0x104, 0x108 and so on. After the wrap near 0x7FFFFFF0 low numbers may
    // still be in use, hence the check against the table. Null and -1 are never handed out.
    do {
        value = t.next;
        t.next += 4;
        if (t.next >= (uintptr_t)0x7FFFFFF0) t.next = 0x100;
    } while (t.objects.count(value));
    t.objects.emplace(value, std::move(object));
    return (HANDLE)value;
}

// The returned reference keeps the object alive for the caller even if another thread closes the
// handle right afterwards.
std::shared_ptr<TavKernelObject> TavHandleLookup(HANDLE handle) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find((uintptr_t)handle);
    if (it == t.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

std::mutex& TavDispatcherLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::condition_variable& TavDispatcherCondition() {
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}

void TavDispatcherNotifyAll() { TavDispatcherCondition().notify_all(); }

DWORD TavErrorFromErrno(int err, const std::string* hostPath) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT:
        // ENOENT does not tell whether the file or its directory is missing, so the parent is
        // probed. For "/a/b/" the trailing slash is dropped and "/a" is tested; if that is no
        // directory, the path is reported as not found.
        if (hostPath) {
            std::string parent = *hostPath;
            while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
            size_t slash = parent.rfind('/');
            if (slash != std::string::npos) {
                parent = slash == 0 ? std::string("/") : parent.substr(0, slash);
                struct stat st;
                if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ECHILD: return ERROR_WAIT_NO_CHILDREN;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    default: return ERROR_GEN_FAILURE;
    }
}

void TavSetLastErrorFromErrno(int err, const std::string* hostPath) {
    SetLastError(TavErrorFromErrno(err, hostPath));
}

BOOL CloseHandle(HANDLE hObject) {
    std::shared_ptr<TavKernelObject> dropped;  // destroyed outside the table lock
    {
        HandleTable& t = Table();
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.objects.find((uintptr_t)hObject);
        if (it == t.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Moving the reference out puts off the object's destructor until the lock is released.
        // Under the lock, a destructor that closed another handle would block on this
        // non-recursive mutex.
        dropped = std::move(it->second);
        t.objects.erase(it);
    }
    return TRUE;
}

namespace {
// The pseudo handles of the current process and thread.
bool IsCurrentProcessPseudo(HANDLE h) { return h == (HANDLE)(LONG_PTR)-1 || h == nullptr; }
}  // namespace

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions) {
    if (!IsCurrentProcessPseudo(hSourceProcessHandle) || !IsCurrentProcessPseudo(hTargetProcessHandle)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto object = TavHandleLookup(hSourceHandle);
    if (!object) return FALSE;
    // Both handles now refer to the same object, and closing one leaves the other valid.
    HANDLE copy = TavHandleInsert(object);
    if (lpTargetHandle) *lpTargetHandle = copy;
    else CloseHandle(copy);
    // The earlier failure returns come before this step, so they leave the source open.
    if (dwOptions & DUPLICATE_CLOSE_SOURCE) CloseHandle(hSourceHandle);
    return TRUE;
}

BOOL GetHandleInformation(HANDLE hObject, LPDWORD lpdwFlags) {
    if (!TavHandleLookup(hObject)) return FALSE;
    if (lpdwFlags) *lpdwFlags = 0;
    return TRUE;
}

BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags) {
    return TavHandleLookup(hObject) ? TRUE : FALSE;
}
