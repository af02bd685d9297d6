// Kernel object handles: one table for files, find handles, mutexes, events,
// semaphores, threads and processes. CloseHandle closes any of them; a handle
// that is not in the table fails with ERROR_INVALID_HANDLE.
#pragma once

#include "core/types.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_BUSY
#define ERROR_BUSY 170L
#endif
#ifndef ERROR_FILE_TOO_LARGE
#define ERROR_FILE_TOO_LARGE 223L
#endif
#ifndef ERROR_WAIT_NO_CHILDREN
#define ERROR_WAIT_NO_CHILDREN 128L
#endif
#ifndef ERROR_INVALID_ACCESS
#define ERROR_INVALID_ACCESS 12L
#endif
#ifndef ERROR_TOO_MANY_POSTS
#define ERROR_TOO_MANY_POSTS 298L
#endif
#ifndef ERROR_SEM_IS_SET
#define ERROR_SEM_IS_SET 102L
#endif
#ifndef ERROR_INVALID_HANDLE_STATE
#define ERROR_INVALID_HANDLE_STATE 1609L
#endif
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif
#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif
#ifndef ERROR_CANT_RESOLVE_FILENAME
#define ERROR_CANT_RESOLVE_FILENAME 1921L
#endif
#ifndef ERROR_PRIVILEGE_NOT_HELD
#define ERROR_PRIVILEGE_NOT_HELD 1314L
#endif

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
#define HANDLE_FLAG_INHERIT 0x00000001
#define HANDLE_FLAG_PROTECT_FROM_CLOSE 0x00000002

enum class TavObjectKind { File, Find, Mutex, Event, Semaphore, Thread, Process };

// Base of every object a handle can name. Waitable objects override the
// signal methods; those are called with the dispatcher lock held.
class TavKernelObject {
public:
    explicit TavKernelObject(TavObjectKind kind) : m_kind(kind) {}
    virtual ~TavKernelObject() = default;
    TavKernelObject(const TavKernelObject&) = delete;
    TavKernelObject& operator=(const TavKernelObject&) = delete;

    TavObjectKind Kind() const { return m_kind; }
    virtual bool IsWaitable() const { return false; }
    // True when a wait by the given thread would be satisfied now.
    virtual bool IsSignaled(DWORD /*threadId*/) { return false; }
    // Consumes the signal for the waiting thread (auto-reset events reset,
    // mutexes become owned, semaphores count down). Returns true when the
    // object was an abandoned mutex.
    virtual bool Acquire(DWORD /*threadId*/) { return false; }
    // True when the state can change without a notification from this
    // process (a child process, a lock held by another process): waiters
    // then look again at short intervals.
    virtual bool IsPolled() const { return false; }
    // Gives back whatever IsSignaled took to answer when the wait does not
    // go on to Acquire (a wait for all objects that are not all signalled).
    virtual void Unprobe() {}

private:
    TavObjectKind m_kind;
};

HANDLE TavHandleInsert(std::shared_ptr<TavKernelObject> object);
// The object behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<TavKernelObject> TavHandleLookup(HANDLE handle);
template <class T>
std::shared_ptr<T> TavHandleLookupAs(HANDLE handle, TavObjectKind kind) {
    auto object = TavHandleLookup(handle);
    if (!object) return nullptr;
    if (object->Kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

// The lock under which the state of every waitable object changes, and the
// condition that is signalled after each such change.
std::mutex& TavDispatcherLock();
void TavDispatcherNotifyAll();  // call with the lock held
std::condition_variable& TavDispatcherCondition();

// Platform error code for an errno value; ENOENT becomes
// ERROR_PATH_NOT_FOUND when hostPath is given and its parent folder is missing.
DWORD TavErrorFromErrno(int err, const std::string* hostPath = nullptr);
void TavSetLastErrorFromErrno(int err, const std::string* hostPath = nullptr);

BOOL CloseHandle(HANDLE hObject);
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);
BOOL GetHandleInformation(HANDLE hObject, LPDWORD lpdwFlags);
BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags);
