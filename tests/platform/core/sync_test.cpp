/*
 * Checks Win32-style events, threads, locks, interlocked operations, clocks and thread-local slots
 * against the results that callers of that API depend on. The tests create the objects they need
 * and, where blocking or ownership matters, drive them from helper threads that are joined before
 * their results are read. Short time-outs show that a wait does not succeed, while the five-second
 * ones only bound how long a failure can hang. The thread entry points at namespace scope report
 * back through exit codes, an event and one shared counter.
 */
#include "core/fs.h"
#include "core/process.h"
#include "core/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The subtraction is done in 64 bits and only the result is narrowed, so it holds for spans below
// 2^32 ms, about 49 days.
DWORD ElapsedSince(ULONGLONG start) { return (DWORD)(GetTickCount64() - start); }

TEST(Events, ManualAndAutoResetWithTimeouts) {
    // The second argument asks for manual reset and the third for the initial state: this event
    // starts unset, the auto-reset one below starts set.
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE autoReset = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(manual, nullptr);
    ASSERT_NE(autoReset, nullptr);

    ULONGLONG start = GetTickCount64();
    EXPECT_EQ(WaitForSingleObject(manual, 60), WAIT_TIMEOUT);
    // The bound sits 5 ms under the 60 ms time-out, so a coarse tick count does not fail the
    // check.
    EXPECT_GE(ElapsedSince(start), 55u);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);  // consumed

    ASSERT_TRUE(SetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays set
    ASSERT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // A set from another thread wakes the waiter before its time-out.
    std::thread setter([&] {
        // The delay lets the main thread block first. If it is late, the test still passes,
        // because an auto-reset event stays set until one wait takes it.
        Sleep(30);
        SetEvent(autoReset);
    });
    start = GetTickCount64();
    EXPECT_EQ(WaitForSingleObject(autoReset, 5000), WAIT_OBJECT_0);
    // Staying well under the 5000 ms time-out shows that the wait ended through the set.
    EXPECT_LT(ElapsedSince(start), 4000u);
    setter.join();

    // The order fixes the results below: a wait for any object returns WAIT_OBJECT_0 plus the
    // array index, so 1 means autoReset.
    HANDLE both[2] = {manual, autoReset};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(autoReset);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    // With only autoReset set, the wait for all must time out and leave the event set, since
    // nothing may be consumed until every object is ready.
    SetEvent(autoReset);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_OBJECT_0);  // not taken by the failed wait-all
    SetEvent(autoReset);
    SetEvent(manual);
    // A successful wait for all takes both in one step: it consumes autoReset, while manual stays
    // set for the duplicate checks below.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);
    // The same handle twice is refused when waiting for all, but accepted when waiting for any,
    // where the lowest signalled index, 0, is returned.
    HANDLE twice[2] = {manual, manual};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);

    CloseHandle(manual);
    CloseHandle(autoReset);
    // No handle is created between the close and this wait, so the old value cannot have been
    // given to a new object.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject((HANDLE)(uintptr_t)0x7777, 0), WAIT_FAILED);
}

TEST(Events, PulseReleasesOnlyCurrentWaiters) {
    // Manual reset matters here: a pulse then releases all threads waiting at that moment, where
    // an auto-reset event would release just one.
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> woke{0}, started{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            // Counted before the wait begins, so a count of 3 does not yet prove that the threads
            // are blocked. A thread that reaches its wait after the pulse misses it, times out
            // after 5 seconds and leaves woke below 3.
            ++started;
            if (WaitForSingleObject(ev, 5000) == WAIT_OBJECT_0) ++woke;
        });
    while (started.load() < 3) Sleep(1);
    Sleep(100);  // into their waits
    PulseEvent(ev);
    for (auto& t : waiters) t.join();
    EXPECT_EQ(woke.load(), 3);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);  // left reset
    CloseHandle(ev);
}

TEST(Events, NamedEventsAreSharedInTheProcess) {
    // The Local prefix names the session namespace, where a name without a prefix also goes, so
    // this handle and the two below refer to one event.
    HANDLE a = CreateEventW(nullptr, TRUE, FALSE, L"Local\\tav-test-event");
    // A creation that makes a new object sets the last error to success, so the code must be read
    // before another call can change it.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    HANDLE b = CreateEventW(nullptr, TRUE, FALSE, L"tav-test-event");
    // Here the error code is information and not a failure: b is a usable handle to the existing
    // event.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    HANDLE c = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"tav-test-event");
    ASSERT_NE(c, nullptr);
    // Set through one handle and seen through the other two. Manual reset keeps the wait on a from
    // consuming the signal before c is tested.
    SetEvent(b);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_OBJECT_0);
    // Events and mutexes share one set of names, so a name held by an event cannot become a mutex.
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"tav-test-event"), nullptr);  // same name, other kind
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(c);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"tav-test-event"), nullptr);  // gone with the last handle
}

// The 40 ms sleep keeps the thread alive while WaitAndExitCodes checks for STILL_ACTIVE and a
// timed-out wait. The parameter carries a number, not an address, and comes back as the exit code.
DWORD WINAPI ReturnParam(LPVOID p) {
    Sleep(40);
    return (DWORD)(uintptr_t)p;
}

// Ends the thread from inside its function. ExitThread does not return, so no return statement
// follows.
DWORD WINAPI ExitEarly(LPVOID) {
    ExitThread(77);
}

TEST(Threads, WaitAndExitCodes) {
    DWORD tid = 0;
    HANDLE t = CreateThread(nullptr, 0, ReturnParam, (LPVOID)(uintptr_t)1234, 0, &tid);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(tid, 0u);
    EXPECT_NE(tid, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(t), tid);
    DWORD code = 0;
    // The call succeeds while the thread runs but gives STILL_ACTIVE; the real code can be read
    // only after the wait has succeeded.
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 1234u);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // stays signalled
    CloseHandle(t);

    t = CreateThread(nullptr, 0, ExitEarly, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 50), WAIT_TIMEOUT);  // suspended
    // ResumeThread returns the suspend count from before the call: 1 means that this call let the
    // thread start.
    EXPECT_EQ(ResumeThread(t), 1u);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 77u);
    CloseHandle(t);

    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    // Put back because later tests run on this same thread.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

// Global because the single parameter of PlainThread is taken by the event. The test expects
// exactly 1, so nothing else in the process may start PlainThread first.
std::atomic<int> g_plainRuns{0};
void CDECL PlainThread(void* p) {
    // Counted before the event is set, so a waiter woken by the event sees the new count.
    ++g_plainRuns;
    SetEvent((HANDLE)p);
}

TEST(Threads, BeginThreadVariants) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A thread begun this way closes its own handle when it ends, so h is neither waited on nor
    // closed; the event reports completion instead. Failure is -1 here, but 0 for _beginthreadex.
    uintptr_t h = _beginthread(PlainThread, 0, done);
    ASSERT_NE(h, (uintptr_t)-1);
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(g_plainRuns.load(), 1);
    CloseHandle(done);

    unsigned tid = 0;
    // This variant leaves the handle to the caller, which is why it can be waited on, asked for
    // the exit code 9 and must be closed.
    uintptr_t hx = _beginthreadex(
        nullptr, 0, [](void*) -> unsigned { _endthreadex(9); }, nullptr, 0, &tid);
    ASSERT_NE(hx, 0u);
    EXPECT_NE(tid, 0u);
    EXPECT_EQ(WaitForSingleObject((HANDLE)hx, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread((HANDLE)hx, &code);
    EXPECT_EQ(code, 9u);
    CloseHandle((HANDLE)hx);
}

TEST(Mutexes, RecursiveOwnershipAndAbandonment) {
    // TRUE makes the creating thread the owner at once, so the wait below raises its hold count
    // from 1 to 2.
    HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // owner enters again
    DWORD other = 0;
    // Ownership belongs to a thread, so the refusal has to be tried from another one. Joining in
    // the same statement makes other ready to read.
    std::thread([&] { other = WaitForSingleObject(m, 20); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));
    std::thread([&] { other = WaitForSingleObject(m, 20); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);  // still held once
    EXPECT_TRUE(ReleaseMutex(m));
    // Two releases matched the two holds, so the third comes from a thread that no longer owns the
    // mutex.
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_OWNER);

    // A thread that ends while owning it abandons it.
    std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    // WAIT_ABANDONED still grants ownership, so with the next wait the hold count is 2 and two
    // releases follow.
    EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // now owned normally
    ReleaseMutex(m);
    ReleaseMutex(m);
    CloseHandle(m);
}

TEST(Semaphores, CountDownAndRelease) {
    // Starts with a count of 2 and a maximum of 3, so two waits pass and the third times out.
    HANDLE s = CreateSemaphoreW(nullptr, 2, 3, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 10), WAIT_TIMEOUT);
    LONG previous = -1;
    // Raises the count from 0 straight to its maximum of 3. The -1 in previous shows that the 0
    // was really written.
    EXPECT_TRUE(ReleaseSemaphore(s, 3, &previous));
    EXPECT_EQ(previous, 0);
    // One more would make 4, above the maximum, so the release is refused.
    EXPECT_FALSE(ReleaseSemaphore(s, 1, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_TOO_MANY_POSTS);
    CloseHandle(s);
    EXPECT_EQ(CreateSemaphoreW(nullptr, 4, 3, nullptr), nullptr);
}

TEST(CriticalSections, AreRecursiveAndExclusive) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);  // re-entered by its owner
    // For the owner a try also counts as an entry, making three, so three leaves are needed before
    // another thread can get in.
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    EXPECT_EQ(cs.RecursionCount, 3);
    BOOL otherGot = TRUE;
    std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
    EXPECT_FALSE(otherGot);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    std::thread([&] {
        otherGot = TryEnterCriticalSection(&cs);
        // Only the thread that entered may leave, so this happens inside the lambda; otherwise the
        // workers below would block for good.
        if (otherGot) LeaveCriticalSection(&cs);
    }).join();
    EXPECT_TRUE(otherGot);

    // A plain long, so 4 threads times 10000 rounds add up to 40000 only if the section excludes
    // the others until the second leave.
    long counter = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int k = 0; k < 10000; ++k) {
                EnterCriticalSection(&cs);
                EnterCriticalSection(&cs);
                ++counter;
                LeaveCriticalSection(&cs);
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&cs);
}

TEST(Handles, WrongOrStaleHandlesFailCleanly) {
    // Live, but of the wrong kind for the calls in the loop, whereas stale has been closed.
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE stale = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(stale);
    char byte;
    DWORD n;
    WIN32_FIND_DATAW fd;
    for (HANDLE h : {ev, stale, (HANDLE)nullptr, INVALID_HANDLE_VALUE, (HANDLE)(uintptr_t)0xDEAD0}) {
        SCOPED_TRACE(testing::Message() << h);
        SetLastError(0);
        EXPECT_FALSE(ReadFile(h, &byte, 1, &n, nullptr));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_FALSE(FindNextFileW(h, &fd));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ReleaseMutex(h));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ReleaseSemaphore(h, 1, nullptr));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        // INVALID_HANDLE_VALUE has the same value as the pseudo handle of the current process, so
        // passing it on would end the test run itself.
        EXPECT_FALSE(TerminateProcess(h == INVALID_HANDLE_VALUE ? nullptr : h, 1));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    }
    HANDLE file = CreateFileW(L"/proc/self/stat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SetEvent(file));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
    HANDLE copy = nullptr;
    // Closing the source turns the duplication into a move: afterwards file is dead and copy is
    // the one owner. The access argument 0 is ignored because the same access is asked for.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(ReadFile(copy, &byte, 1, &n, nullptr), TRUE);
    EXPECT_TRUE(CloseHandle(copy));
    CloseHandle(ev);
}

TEST(Interlocked, ReturnValues) {
    LONG v = 5;
    // Increment and decrement return the new value, while the exchange calls below return the old
    // one: 9 is returned as 3 is added, leaving 12.
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 100, 0), 12);  // no match, unchanged
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 100, 12), 12);
    EXPECT_EQ(v, 100);
    // The value is 2^32, so an operation that worked on 32 bits would lose its upper half.
    LONGLONG w = 0x100000000LL;
    EXPECT_EQ(InterlockedIncrement64(&w), 0x100000001LL);
    EXPECT_EQ(InterlockedCompareExchange64(&w, 1, 0x100000001LL), 0x100000001LL);
    EXPECT_EQ(w, 1);
}

TEST(Clocks, TicksAndCounterAdvance) {
    ULONGLONG t0 = GetTickCount64();
    LARGE_INTEGER c0, c1, f;
    QueryPerformanceCounter(&c0);
    Sleep(30);
    QueryPerformanceCounter(&c1);
    QueryPerformanceFrequency(&f);
    EXPECT_GE(GetTickCount64() - t0, 29u);
    // Counter ticks divided by ticks per second give seconds. The wide upper bound catches a
    // frequency in the wrong unit without failing on a busy machine.
    double seconds = double(c1.QuadPart - c0.QuadPart) / double(f.QuadPart);
    EXPECT_GE(seconds, 0.029);
    EXPECT_LT(seconds, 5.0);
}

TEST(ThreadLocalStorage, ValuesArePerThread) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    int a = 0, b = 0;
    EXPECT_TRUE(TlsSetValue(slot, &a));
    // Starts as a non-null pointer, so the null seen later must come from the new thread's own
    // empty slot.
    void* seen = &b;
    std::thread([&] {
        seen = TlsGetValue(slot);
        // Written in the other thread only; the main thread must still read the address of a.
        TlsSetValue(slot, &b);
    }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(TlsGetValue(slot), &a);
    EXPECT_TRUE(TlsFree(slot));
}

}  // namespace
