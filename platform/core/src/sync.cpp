/*
 * Provides Win32 waiting, threading, critical section, tick and TLS calls on top of pthreads and
 * the C++ library. Events, semaphores and threads are TavKernelObject instances reached through
 * handles. Their state is guarded by the one dispatcher lock, and a change that can release a wait
 * is followed by a notify that makes sleepers in WaitImpl test their objects again. StartThread
 * and Trampoline use the same lock and condition for start, suspension and exit. Named objects sit
 * in a weak map under a separate recursive lock, while critical sections simply wrap a
 * std::recursive_mutex.
 */
#include "core/sync.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool IsPseudoHandle(HANDLE h) { return h == (HANDLE)(LONG_PTR)-1 || h == (HANDLE)(LONG_PTR)-2; }
const HANDLE kCurrentThread = (HANDLE)(LONG_PTR)-2;

// ---------------------------------------------------------------- objects
class EventObject : public TavKernelObject {
public:
    EventObject(bool manual, bool initial) : TavKernelObject(TavObjectKind::Event), manual(manual), signaled(initial) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) override { return signaled; }
    bool Acquire(DWORD) override {
        // An auto-reset event is used up by the one wait that takes it; a manual one stays set
        // until ResetEvent or PulseEvent. The false result means not abandoned.
        if (!manual) signaled = false;
        return false;
    }
    bool manual;
    bool signaled;
    // PulseEvent releases the threads waiting at that moment.
    unsigned waiters = 0;
    // A wait remembers pulseGen when it starts and can use a pulse only if the number has changed
    // since; pulseTokens caps how many waits one pulse lets go.
    uint64_t pulseGen = 0;
    unsigned pulseTokens = 0;
};

class SemaphoreObject : public TavKernelObject {
public:
    SemaphoreObject(LONG count, LONG max) : TavKernelObject(TavObjectKind::Semaphore), count(count), max(max) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) override { return count > 0; }
    bool Acquire(DWORD) override {
        --count;
        return false;
    }
    LONG count;
    LONG max;
};

class ThreadObject : public TavKernelObject {
public:
    ThreadObject() : TavKernelObject(TavObjectKind::Thread) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) override { return done; }
    // Zero until the new thread has published its id; StartThread sleeps on that change.
    DWORD tid = 0;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD suspendCount = 0;
    int priority = THREAD_PRIORITY_NORMAL;
};

// Thrown by ExitThread and caught in Trampoline, so the thread's stack unwinds and destructors run
// before the exit code is stored.
struct ThreadExitSignal {
    DWORD code;
};

thread_local bool t_layerThread = false;
thread_local int t_priority = THREAD_PRIORITY_NORMAL;

// ---------------------------------------------------------------- named objects
std::map<std::wstring, std::weak_ptr<TavKernelObject>>& Names() {
    // Never deleted, so the map is still usable while static objects are being destroyed. The
    // pointers are weak: a name does not keep its object alive.
    static auto* names = new std::map<std::wstring, std::weak_ptr<TavKernelObject>>;
    return *names;
}

// Looks up or makes a named object of one kind; null name makes an unnamed one.
template <class Make>
HANDLE CreateNamed(LPCWSTR lpName, TavObjectKind kind, Make make) {
    // Held across lookup, creation and registration, so two threads asking for one new name get
    // the same object. It must be recursive because the Find and Register helpers take it again.
    std::lock_guard<std::recursive_mutex> g(TavNamedObjectLock());
    std::wstring name = lpName && *lpName ? TavObjectName(lpName) : std::wstring();
    if (!name.empty()) {
        if (auto existing = TavFindNamedObject(name)) {
            if (existing->Kind() != kind) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            // make is not called here, so the initial state or counts the caller passed are
            // ignored; ERROR_ALREADY_EXISTS next to a valid handle tells the caller so.
            HANDLE h = TavHandleInsert(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return h;
        }
    }
    std::shared_ptr<TavKernelObject> object = make();
    if (!name.empty()) TavRegisterNamedObject(name, object);
    HANDLE h = TavHandleInsert(object);
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE OpenNamed(LPCWSTR lpName, TavObjectKind kind) {
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> g(TavNamedObjectLock());
    auto existing = TavFindNamedObject(TavObjectName(lpName));
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (existing->Kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return TavHandleInsert(existing);
}

}  // namespace

std::recursive_mutex& TavNamedObjectLock() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

std::wstring TavObjectName(LPCWSTR name) {
    std::wstring s = name ? name : L"";
    // Local\Ready and Ready name the same object; other prefixes stay part of the name. A null
    // name gives an empty string.
    if (s.rfind(L"Local\\", 0) == 0) s.erase(0, 6);
    return s;
}

std::shared_ptr<TavKernelObject> TavFindNamedObject(const std::wstring& name) {
    std::lock_guard<std::recursive_mutex> g(TavNamedObjectLock());
    auto& names = Names();
    auto it = names.find(name);
    if (it == names.end()) return nullptr;
    // The last owner may have gone since registration; the dead entry is then removed and the name
    // is free again.
    auto object = it->second.lock();
    if (!object) names.erase(it);
    return object;
}

void TavRegisterNamedObject(const std::wstring& name, const std::shared_ptr<TavKernelObject>& object) {
    std::lock_guard<std::recursive_mutex> g(TavNamedObjectLock());
    Names()[name] = object;
}

// ---------------------------------------------------------------- waits
namespace {

DWORD WaitImpl(DWORD n, const HANDLE* handles, bool all, DWORD ms) {
    if (n == 0 || n > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // These references keep the objects alive for the whole wait, even if a handle is closed
    // meanwhile. An empty slot marks a pseudo handle.
    std::vector<std::shared_ptr<TavKernelObject>> objects(n);
    std::vector<EventObject*> events(n, nullptr);
    std::vector<uint64_t> gens(n, 0);
    bool polled = false;
    for (DWORD i = 0; i < n; ++i) {
        if (IsPseudoHandle(handles[i])) continue;  // never signalled
        objects[i] = TavHandleLookup(handles[i]);
        if (!objects[i]) return WAIT_FAILED;
        if (!objects[i]->IsWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        polled = polled || objects[i]->IsPolled();
        for (DWORD k = 0; all && k < i; ++k)
            if (objects[k] == objects[i]) {  // one object twice in a wait for all
                SetLastError(ERROR_INVALID_PARAMETER);
                return WAIT_FAILED;
            }
        if (objects[i]->Kind() == TavObjectKind::Event) events[i] = static_cast<EventObject*>(objects[i].get());
    }
    const DWORD tid = GetCurrentThreadId();
    using Clock = std::chrono::steady_clock;
    // Fixed once, so wakeups that find nothing ready do not lengthen the timeout. For INFINITE the
    // value is never used.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
    const auto pollStep = std::chrono::milliseconds(5);

    std::unique_lock<std::mutex> lk(TavDispatcherLock());
    for (DWORD i = 0; i < n; ++i)
        if (events[i]) {
            // Registering under the lock that PulseEvent takes means a pulse either counts this
            // wait or comes before it and is not seen.
            ++events[i]->waiters;
            gens[i] = events[i]->pulseGen;
        }
    // Every return from here on must go through finish with the lock held, or waiters stays too
    // high and a later pulse hands out too many tokens.
    auto finish = [&](DWORD r) {
        for (DWORD i = 0; i < n; ++i)
            if (events[i]) --events[i]->waiters;
        return r;
    };
    auto pulsed = [&](DWORD i) { return events[i] && events[i]->pulseGen != gens[i] && events[i]->pulseTokens > 0; };
    std::vector<char> state(n, 0);  // 1 signalled, 2 released by a pulse
    for (;;) {
        if (!all) {
            for (DWORD i = 0; i < n; ++i) {
                if (!objects[i]) continue;
                // The lowest ready index wins and only that object is changed: with 1 and 2 ready,
                // the result is based on 1.
                if (objects[i]->IsSignaled(tid)) {
                    bool abandoned = objects[i]->Acquire(tid);
                    return finish((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
                }
                if (pulsed(i)) {
                    --events[i]->pulseTokens;
                    return finish(WAIT_OBJECT_0 + i);
                }
            }
        } else {
            bool ready = true;
            // This pass only tests. Nothing is acquired until every object is ready, so a wait for
            // all never holds part of its set.
            for (DWORD i = 0; i < n; ++i) {
                state[i] = 0;
                if (!objects[i]) ready = false;
                else if (objects[i]->IsSignaled(tid)) state[i] = 1;
                else if (pulsed(i)) state[i] = 2;
                else ready = false;
                if (!ready) break;
            }
            if (ready) {
                bool abandoned = false;
                for (DWORD i = 0; i < n; ++i) {
                    // Acquire stays on the left: with the operands swapped, || would skip it for
                    // the rest once one object was abandoned.
                    if (state[i] == 1) abandoned = objects[i]->Acquire(tid) || abandoned;
                    else --events[i]->pulseTokens;
                }
                return finish(abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0);
            }
            // Runs for each object, also those after the first unready one that the pass never
            // tested, so Unprobe has to accept both.
            for (DWORD i = 0; i < n; ++i)
                if (objects[i]) objects[i]->Unprobe();
        }
        if (ms == 0) return finish(WAIT_TIMEOUT);
        auto now = Clock::now();
        if (ms != INFINITE && now >= deadline) return finish(WAIT_TIMEOUT);
        auto& cond = TavDispatcherCondition();
        if (ms == INFINITE && !polled) {
            cond.wait(lk);
        } else {
            auto until = ms == INFINITE ? now + pollStep : deadline;
            // With a polled object the sleep is cut to 5 ms steps: a 12 ms timeout wakes at about
            // 5, 10 and 12 ms. Otherwise it runs to the deadline or the next notify.
            if (polled && until > now + pollStep) until = now + pollStep;
            cond.wait_until(lk, until);
        }
    }
}

}  // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) { return WaitImpl(1, &hHandle, false, dwMilliseconds); }

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable) {
    return WaitImpl(1, &hHandle, false, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
    return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
                               BOOL bAlertable) {
    return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds);
}

// ---------------------------------------------------------------- threads
namespace {

// Carries the start data to the new thread, which owns and frees it. Just one of start and
// plainStart is set.
struct ThreadStart {
    std::shared_ptr<ThreadObject> object;
    LPTHREAD_START_ROUTINE start = nullptr;
    void(CDECL* plainStart)(void*) = nullptr;
    LPVOID param = nullptr;
    HANDLE closeAtEnd = nullptr;
};

void* Trampoline(void* p) {
    std::unique_ptr<ThreadStart> s(static_cast<ThreadStart*>(p));
    auto& object = *s->object;
    {
        std::unique_lock<std::mutex> lk(TavDispatcherLock());
        // Publishing the id wakes StartThread, which is why this comes before the suspension wait;
        // the other order would hang the creator of a suspended thread.
        object.tid = GetCurrentThreadId();
        TavDispatcherNotifyAll();
        TavDispatcherCondition().wait(lk, [&] { return object.suspendCount == 0; });
    }
    t_layerThread = true;
    DWORD code = 0;
    try {
        if (s->start) code = s->start(s->param);
        else s->plainStart(s->param);
    } catch (const ThreadExitSignal& e) {
        code = e.code;
    }
    {
        std::lock_guard<std::mutex> lk(TavDispatcherLock());
        // Stored with done under one lock, so a thread released by waiting on this handle reads
        // the final exit code and not STILL_ACTIVE.
        object.exitCode = code;
        object.done = true;
        TavDispatcherNotifyAll();
    }
    // Set only for _beginthread, whose caller gets a handle it must not close.
    if (s->closeAtEnd) CloseHandle(s->closeAtEnd);
    return nullptr;
}

HANDLE StartThread(std::unique_ptr<ThreadStart> s, SIZE_T stackSize, DWORD flags, DWORD* tidOut, bool autoClose) {
    auto object = std::make_shared<ThreadObject>();
    if (flags & CREATE_SUSPENDED) object->suspendCount = 1;
    s->object = object;
    // The handle must exist before the thread does, since closeAtEnd has to be filled in before
    // Trampoline can read it.
    HANDLE h = TavHandleInsert(object);
    if (autoClose) s->closeAtEnd = h;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nobody joins the pthread; its end is reported through ThreadObject::done.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize) {
        size_t size = stackSize < (SIZE_T)PTHREAD_STACK_MIN ? (size_t)PTHREAD_STACK_MIN : (size_t)stackSize;
        // Rounded up to a multiple of 4096: 200000 becomes 204095, then 200704 once the low 12
        // bits are cleared. A size of 0 keeps the pthread default.
        size = (size + 4095) & ~(size_t)4095;
        pthread_attr_setstacksize(&attr, size);
    }
    pthread_t thread;
    // After a successful create the new thread owns this and may already have freed it, so raw is
    // touched again only on failure.
    ThreadStart* raw = s.release();
    int err = pthread_create(&thread, &attr, Trampoline, raw);
    pthread_attr_destroy(&attr);
    if (err != 0) {
        delete raw;
        CloseHandle(h);
        SetLastError(err == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_GEN_FAILURE);
        return nullptr;
    }
    {
        std::unique_lock<std::mutex> lk(TavDispatcherLock());
        // Waits for Trampoline to publish the id, so the returned handle already has one. A
        // suspended thread gets this far too.
        TavDispatcherCondition().wait(lk, [&] { return object->tid != 0; });
        if (tidOut) *tidOut = object->tid;
    }
    return h;
}

std::shared_ptr<ThreadObject> ThreadFromHandle(HANDLE h) {
    return TavHandleLookupAs<ThreadObject>(h, TavObjectKind::Thread);
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId) {
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto s = std::make_unique<ThreadStart>();
    s->start = lpStartAddress;
    s->param = lpParameter;
    HANDLE h = StartThread(std::move(s), dwStackSize, dwCreationFlags, lpThreadId, false);
    if (h) SetLastError(ERROR_SUCCESS);
    return h;
}

void ExitThread(DWORD dwExitCode) {
    if (t_layerThread) throw ThreadExitSignal{dwExitCode};
    // A thread that Trampoline did not start has no handler for the signal, so it ends through
    // pthread_exit and the code is not kept.
    pthread_exit(nullptr);
}

uintptr_t _beginthread(void(CDECL* start_address)(void*), unsigned stack_size, void* arglist) {
    if (!start_address) return (uintptr_t)-1;
    auto s = std::make_unique<ThreadStart>();
    s->plainStart = start_address;
    s->param = arglist;
    HANDLE h = StartThread(std::move(s), stack_size, 0, nullptr, true);
    return h ? (uintptr_t)h : (uintptr_t)-1;
}

uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(WINAPI* start_address)(void*), void* arglist,
                         unsigned initflag, unsigned* thrdaddr) {
    if (!start_address) return 0;
    auto s = std::make_unique<ThreadStart>();
    // Same calling convention and result width on this host.
    s->start = reinterpret_cast<LPTHREAD_START_ROUTINE>(start_address);
    s->param = arglist;
    DWORD tid = 0;
    // initflag is passed on as creation flags, so CREATE_SUSPENDED works; tid stays 0 on failure.
    HANDLE h = StartThread(std::move(s), stack_size, initflag, &tid, false);
    if (thrdaddr) *thrdaddr = tid;
    return (uintptr_t)h;
}

void _endthread() { ExitThread(0); }
void _endthreadex(unsigned retval) { ExitThread(retval); }

namespace {
// Bumped in a child after fork, where the forking thread has a new id.
std::atomic<unsigned> g_threadIdGeneration{1};
}  // namespace

// The kernel is asked once per thread (and again after a fork): window
// calls check the calling thread on every message.
DWORD GetCurrentThreadId() {
    static const bool forkWatch = [] {
        pthread_atfork(nullptr, nullptr, [] { g_threadIdGeneration.fetch_add(1); });
        return true;
    }();
    (void)forkWatch;
    thread_local DWORD cached = 0;
    // Starts at 0 while the global starts at 1, so a thread's first call always asks the kernel.
    thread_local unsigned generation = 0;
    // Relaxed order is enough: after a fork the child has one thread, the same one that ran the
    // handler.
    const unsigned now = g_threadIdGeneration.load(std::memory_order_relaxed);
    if (generation != now) {
        cached = (DWORD)gettid();
        generation = now;
    }
    return cached;
}
HANDLE GetCurrentThread() { return kCurrentThread; }

DWORD GetThreadId(HANDLE Thread) {
    if (Thread == kCurrentThread) return GetCurrentThreadId();
    auto t = ThreadFromHandle(Thread);
    if (!t) return 0;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    return t->tid;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    if (hThread == kCurrentThread) {
        if (lpExitCode) *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto t = ThreadFromHandle(hThread);
    if (!t) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    if (lpExitCode) *lpExitCode = t->exitCode;
    return TRUE;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
    // Accepts -2 to 2 plus -15 and 15 in Win32 numbering, so 3 is refused.
    bool valid = (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST) ||
                 nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL;
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hThread == kCurrentThread) {
        t_priority = nPriority;
        return TRUE;
    }
    auto t = ThreadFromHandle(hThread);
    if (!t) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    t->priority = nPriority;
    return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
    if (hThread == kCurrentThread) return t_priority;
    auto t = ThreadFromHandle(hThread);
    if (!t) return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    return t->priority;
}

DWORD ResumeThread(HANDLE hThread) {
    auto t = ThreadFromHandle(hThread);
    if (!t) return (DWORD)-1;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    DWORD previous = t->suspendCount;
    // Only the step from 1 to 0 lets the thread go: a count of 2 drops to 1, returns 2 and wakes
    // nobody.
    if (t->suspendCount > 0 && --t->suspendCount == 0) TavDispatcherNotifyAll();
    return previous;
}

DWORD SuspendThread(HANDLE hThread) {
    auto t = ThreadFromHandle(hThread);
    if (!t) return (DWORD)-1;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    // Suspension is a gate in front of the start routine, so the count can be raised only while it
    // is still above zero.
    if (t->suspendCount == 0) {  // already running
        SetLastError(ERROR_NOT_SUPPORTED);
        return (DWORD)-1;
    }
    return t->suspendCount++;
}

// ---------------------------------------------------------------- events and semaphores
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
    return CreateNamed(lpName, TavObjectKind::Event,
                       [&] { return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE); });
}

HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
    return OpenNamed(lpName, TavObjectKind::Event);
}

namespace {
std::shared_ptr<EventObject> EventFromHandle(HANDLE h) {
    return TavHandleLookupAs<EventObject>(h, TavObjectKind::Event);
}
}  // namespace

BOOL SetEvent(HANDLE hEvent) {
    auto e = EventFromHandle(hEvent);
    if (!e) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    // Sleepers are woken to test again, but for an auto-reset event the first to retake the lock
    // clears the flag and the rest go back to sleep.
    e->signaled = true;
    TavDispatcherNotifyAll();
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
    auto e = EventFromHandle(hEvent);
    if (!e) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    e->signaled = false;
    return TRUE;
}

BOOL PulseEvent(HANDLE hEvent) {
    auto e = EventFromHandle(hEvent);
    if (!e) return FALSE;
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    if (e->waiters > 0) {
        ++e->pulseGen;
        // A manual event with three waits gets three tokens, an auto-reset one gets a single
        // token. With no waiter, only the flag is cleared.
        e->pulseTokens = e->manual ? e->waiters : 1;
        TavDispatcherNotifyAll();
    }
    e->signaled = false;
    return TRUE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                        LPCWSTR lpName) {
    // Checked before the name lookup, so bad counts fail even if a semaphore with that name
    // exists.
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateNamed(lpName, TavObjectKind::Semaphore,
                       [&] { return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount); });
}

HANDLE OpenSemaphoreW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
    return OpenNamed(lpName, TavObjectKind::Semaphore);
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
    auto s = TavHandleLookupAs<SemaphoreObject>(hSemaphore, TavObjectKind::Semaphore);
    if (!s) return FALSE;
    if (lReleaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(TavDispatcherLock());
    // Added in 64 bits: a count of 1 plus 2147483647 would overflow a LONG. A release that does
    // not fit changes nothing, not even by the part that would fit.
    if ((int64_t)s->count + lReleaseCount > s->max) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (lpPreviousCount) *lpPreviousCount = s->count;
    s->count += lReleaseCount;
    TavDispatcherNotifyAll();
    return TRUE;
}

// ---------------------------------------------------------------- critical sections
namespace {
// LockSemaphore holds the heap mutex made by InitializeCriticalSectionEx, so a section must be
// initialised before use and deleted afterwards.
std::recursive_mutex* CsLock(LPCRITICAL_SECTION cs) { return static_cast<std::recursive_mutex*>(cs->LockSemaphore); }
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) { InitializeCriticalSectionEx(cs, 0, 0); }

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD dwSpinCount) {
    return InitializeCriticalSectionEx(cs, dwSpinCount, 0);
}

BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD dwSpinCount, DWORD Flags) {
    if (!cs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    cs->DebugInfo = nullptr;
    cs->LockCount = -1;
    cs->RecursionCount = 0;
    cs->OwningThread = nullptr;
    cs->LockSemaphore = new std::recursive_mutex;
    cs->SpinCount = dwSpinCount;
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
    CsLock(cs)->lock();
    // Written only while the mutex is held. A second entry by the same thread makes the count 2
    // and needs two leaves.
    ++cs->RecursionCount;
    cs->OwningThread = (HANDLE)(uintptr_t)GetCurrentThreadId();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    if (!CsLock(cs)->try_lock()) return FALSE;
    ++cs->RecursionCount;
    cs->OwningThread = (HANDLE)(uintptr_t)GetCurrentThreadId();
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    // Unlocking a recursive_mutex from a thread that does not own it is undefined, so such a call
    // is turned away first.
    if (cs->OwningThread != (HANDLE)(uintptr_t)GetCurrentThreadId() || cs->RecursionCount <= 0) {
        ASSERT(!"leaving a critical section that this thread does not own");
        return;
    }
    // Must come before unlock: afterwards another thread may own the section and be writing the
    // same fields.
    if (--cs->RecursionCount == 0) cs->OwningThread = nullptr;
    CsLock(cs)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    // No thread may still hold or wait for the section. Clearing the pointer makes a second delete
    // do nothing.
    delete CsLock(cs);
    cs->LockSemaphore = nullptr;
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD dwSpinCount) {
    DWORD previous = (DWORD)cs->SpinCount;
    cs->SpinCount = dwSpinCount;
    return previous;
}

// ---------------------------------------------------------------- sleeping, ticks, TLS
void Sleep(DWORD dwMilliseconds) {
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        // pause returns after a signal handler has run, so one call would not sleep forever.
        for (;;) pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable) {
    Sleep(dwMilliseconds);
    return 0;
}

BOOL SwitchToThread() { return sched_yield() == 0; }

// A replacement for the tick count (the window system's test clock).
static std::atomic<ULONGLONG (*)()> g_tickSource{nullptr};

// Returns the previous source so a caller can put it back; null restores the monotonic clock. The
// source runs on whichever thread asks for ticks.
ULONGLONG (*TavSetTickSource(ULONGLONG (*source)()))() { return g_tickSource.exchange(source); }

ULONGLONG GetTickCount64() {
    if (auto source = g_tickSource.load()) return source();
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 12 s and 345678901 ns give 12000 + 345 = 12345 ms; the fraction is cut off.
    return (ULONGLONG)ts.tv_sec * 1000u + (ULONGLONG)ts.tv_nsec / 1000000u;
}

// Keeps the low 32 bits, so it wraps to 0 after 4294967296 ms, about 49.7 days; take differences
// in unsigned arithmetic.
DWORD GetTickCount() { return (DWORD)GetTickCount64(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    if (!lpPerformanceCount) return FALSE;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Counts nanoseconds, so QueryPerformanceFrequency has to report 1000000000. TavSetTickSource
    // does not affect it.
    lpPerformanceCount->QuadPart = (LONGLONG)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    if (!lpFrequency) return FALSE;
    lpFrequency->QuadPart = 1000000000LL;
    return TRUE;
}

DWORD TlsAlloc() {
    pthread_key_t key;
    // No destructor is registered, so values still stored when a thread ends are not freed.
    if (pthread_key_create(&key, nullptr) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return TLS_OUT_OF_INDEXES;
    }
    return (DWORD)key;
}

LPVOID TlsGetValue(DWORD dwTlsIndex) {
    // A slot not yet set in this thread reads as null; by Win32 rule, the cleared last error marks
    // that as a plain value.
    SetLastError(ERROR_SUCCESS);
    return pthread_getspecific((pthread_key_t)dwTlsIndex);
}

BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
    if (pthread_setspecific((pthread_key_t)dwTlsIndex, lpTlsValue) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL TlsFree(DWORD dwTlsIndex) {
    // Frees only the key; whatever the stored values point to must be released by its owner.
    if (pthread_key_delete((pthread_key_t)dwTlsIndex) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
