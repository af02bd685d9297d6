// The clock and the timers of every thread.
#include "platform/user/src/input_internal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unordered_map>

namespace tuser::in {
namespace {

ULONGLONG Monotonic() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (ULONGLONG)ts.tv_sec * 1000u + (ULONGLONG)ts.tv_nsec / 1000000u;
}

// Read without the lock by every message and timer look; changed under it.
// A switch to the test clock sets the time before the flag, a switch back
// the offset before the flag, so a reader sees one clock or the other.
struct Clock {
    std::mutex m;
    std::atomic<bool> manual{false};
    std::atomic<ULONGLONG> manualNow{0};
    std::atomic<long long> offset{0};  // added to the machine's clock after a manual spell
};
Clock& TheClock() {
    static Clock* c = new Clock;
    return *c;
}

struct Timer {
    TimerKind kind = TimerKind::Normal;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    ULONGLONG due = 0;
    TIMERPROC proc = nullptr;
    DWORD thread = 0;
    bool signalled = false;  // its thread was told it is due
};

struct Timers {
    std::mutex m;
    std::vector<Timer> list;
    UINT_PTR nextThreadId = 1;
    // The watcher: tells each thread when one of its timers comes due, so
    // that an idle PeekMessage never reads the clock.
    std::condition_variable changed;
    bool watching = false;
    // When the watcher's wait ends (~0: no timer left to wait for; 0: it
    // looks again before it waits), and whether it waits out the manual
    // clock instead.
    ULONGLONG watchUntil = 0;
    bool watchManual = false;
    // For each thread with timers: none of them is due before this.
    std::unordered_map<DWORD, ULONGLONG> earliest;
    // No timer of any thread is due before this (at most the least of
    // `earliest`): a look for due timers takes the lock only once it is
    // reached. Changed under the lock.
    std::atomic<ULONGLONG> earliestAny{~0ull};
};
Timers& T() {
    static Timers* t = new Timers;
    return *t;
}

UINT Clamp(UINT elapse) {
    if (elapse < USER_TIMER_MINIMUM) return USER_TIMER_MINIMUM;
    if (elapse > USER_TIMER_MAXIMUM) return USER_TIMER_MAXIMUM;
    return elapse;
}

void WakeThread(DWORD thread) {
    if (Queue* q = FindQueue(thread)) Wake(*q);
}

// Sleeps until the earliest timer nobody was told about comes due and
// marks its thread. Under the manual clock it waits: TavAdvanceClock
// wakes the threads itself.
void Watch() {
    std::unique_lock<std::mutex> g(T().m);
    for (;;) {
        if (TavIsManualClock()) {
            T().watchManual = true;
            T().changed.wait(g);
            T().watchManual = false;
            continue;
        }
        const ULONGLONG now = TavClockNow();
        ULONGLONG next = ~0ull;
        std::vector<DWORD> due;
        for (auto& t : T().list) {
            if (t.signalled) continue;
            if (t.due <= now) {
                t.signalled = true;
                due.push_back(t.thread);
            } else {
                next = std::min(next, t.due);
            }
        }
        if (!due.empty()) {
            T().watchUntil = 0;
            g.unlock();
            for (DWORD th : due) WakeThread(th);
            g.lock();
            continue;
        }
        T().watchUntil = next;
        if (next == ~0ull) T().changed.wait(g);
        else T().changed.wait_for(g, std::chrono::milliseconds(next - now));
    }
}

// A timer of a thread was set or moved to `due` (the timer lock is held).
// The watcher, started on first use (and again in a child after fork),
// looks again only if it would otherwise wake too late: not while it waits
// out the manual clock.
void TimerChanged(DWORD thread, ULONGLONG due) {
    auto& e = T().earliest.try_emplace(thread, due).first->second;
    e = std::min(e, due);
    if (due < T().earliestAny.load(std::memory_order_relaxed)) T().earliestAny.store(due, std::memory_order_release);
    if (!T().watching) {
        static std::once_flag once;
        std::call_once(once, [] { pthread_atfork(nullptr, nullptr, [] { T().watching = false; }); });
        T().watching = true;
        T().watchUntil = 0;
        T().watchManual = false;
        std::thread(Watch).detach();
        return;
    }
    if (!T().watchManual && due < T().watchUntil) T().changed.notify_one();
}

bool InFilter(UINT msg, UINT lo, UINT hi) {
    if (lo == 0 && hi == 0) return true;
    return msg >= lo && msg <= hi;
}

// Window filter of Get/PeekMessage: null takes all, (HWND)-1 thread
// messages only, else the window and its children.
bool WindowFilter(HWND filter, HWND hwnd) {
    if (!filter) return true;
    if (filter == (HWND)-1) return hwnd == nullptr;
    return hwnd == filter || (hwnd && IsChild(filter, hwnd));
}

}  // namespace

void SetInternalTimer(TimerKind kind, HWND hwnd, UINT elapse) {
    DWORD thread = GetCurrentThreadId();
    {
        std::lock_guard<std::mutex> g(T().m);
        auto& l = T().list;
        l.erase(std::remove_if(l.begin(), l.end(), [&](const Timer& t) { return t.kind == kind && t.thread == thread; }),
                l.end());
        Timer t;
        t.kind = kind;
        t.hwnd = hwnd;
        t.elapse = elapse ? elapse : 1;
        t.due = TavClockNow() + t.elapse;
        t.thread = thread;
        l.push_back(t);
        TimerChanged(thread, t.due);
    }
    WakeThread(thread);
}

void KillInternalTimer(TimerKind kind, DWORD threadId) {
    std::lock_guard<std::mutex> g(T().m);
    auto& l = T().list;
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Timer& t) { return t.kind == kind && t.thread == threadId; }),
            l.end());
}

void KillWindowTimers(HWND hwnd) {
    if (!hwnd) return;
    std::lock_guard<std::mutex> g(T().m);
    auto& l = T().list;
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), l.end());
}

bool TakeTimer(Queue& q, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, MSG* out) {
    for (;;) {
        ULONGLONG now = TavClockNow();
        if (T().earliestAny.load(std::memory_order_acquire) > now) return false;
        std::vector<Timer> due;
        {
            std::lock_guard<std::mutex> g(T().m);
            auto e = T().earliest.find(q.threadId);
            if (e == T().earliest.end() || e->second > now) return false;
            ULONGLONG first = ~0ull;
            for (auto& t : T().list) {
                if (t.thread != q.threadId) continue;
                if (t.due <= now) due.push_back(t);
                first = std::min(first, t.due);
            }
            if (first == ~0ull) T().earliest.erase(e);
            else e->second = first;
            ULONGLONG least = ~0ull;
            for (const auto& other : T().earliest) least = std::min(least, other.second);
            T().earliestAny.store(least, std::memory_order_release);
        }
        if (due.empty()) return false;
        std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
        // Filters are checked without the timer lock (they look at windows).
        const Timer* pick = nullptr;
        for (auto& t : due) {
            if (t.hwnd && !IsWindow(t.hwnd)) {
                KillWindowTimers(t.hwnd);
                continue;
            }
            if (t.kind == TimerKind::Normal) {
                if (!InFilter(WM_TIMER, filterMin, filterMax) || !WindowFilter(hwnd, t.hwnd)) continue;
            } else if (t.kind == TimerKind::Hover) {
                if (!InFilter(WM_MOUSEHOVER, filterMin, filterMax) && !InFilter(WM_NCMOUSEHOVER, filterMin, filterMax))
                    continue;
                if (!WindowFilter(hwnd, t.hwnd)) continue;
            }
            pick = &t;
            break;
        }
        if (!pick) return false;
        Timer found = *pick;
        bool still = false;
        {
            std::lock_guard<std::mutex> g(T().m);
            auto& l = T().list;
            for (auto it = l.begin(); it != l.end(); ++it) {
                if (it->kind != found.kind || it->thread != found.thread || it->hwnd != found.hwnd || it->id != found.id)
                    continue;
                still = true;
                if (found.kind == TimerKind::Hover) {
                    if (remove) l.erase(it);  // one-shot: tracking ends with the hover message
                }
                else if (found.kind == TimerKind::Caret || remove) {
                    it->due = now + it->elapse;
                    it->signalled = false;
                    TimerChanged(it->thread, it->due);
                }
                break;
            }
        }
        if (!still) continue;
        if (found.kind == TimerKind::Caret) {
            CaretBlink();
            continue;
        }
        if (found.kind == TimerKind::Hover) {
            MSG m{};
            if (HoverDue(found.hwnd, remove, &m) && InFilter(m.message, filterMin, filterMax)) {
                *out = m;
                return true;
            }
            continue;
        }
        MSG m{};
        m.hwnd = found.hwnd;
        m.message = WM_TIMER;
        m.wParam = found.id;
        m.lParam = (LPARAM)found.proc;
        m.time = (DWORD)now;
        GetCursorPos(&m.pt);
        *out = m;
        return true;
    }
}

bool TimerMayBeDue() {
    const ULONGLONG first = T().earliestAny.load(std::memory_order_acquire);
    return first != ~0ull && first <= TavClockNow();
}

DWORD TimerWait(Queue& q) {
    ULONGLONG now = TavClockNow();
    ULONGLONG next = ~0ull, nextWaiting = ~0ull;
    {
        std::lock_guard<std::mutex> g(T().m);
        for (auto& t : T().list) {
            if (t.thread != q.threadId) continue;
            next = std::min(next, t.due);
            // The caret blinks for ever: a manual clock does not skip to it.
            if (t.kind != TimerKind::Caret) nextWaiting = std::min(nextWaiting, t.due);
        }
    }
    if (next == ~0ull) return INFINITE;
    if (TavIsManualClock()) {
        if (nextWaiting == ~0ull) return INFINITE;
        if (nextWaiting > now) TavAdvanceClock((DWORD)(nextWaiting - now));
        return 0;
    }
    if (next <= now) return 0;
    return (DWORD)std::min<ULONGLONG>(next - now, 0x7FFFFFFF);
}

}  // namespace tuser::in

using namespace tuser;
using namespace tuser::in;

// ---------------------------------------------------------------- the clock
ULONGLONG TavClockNow() {
    auto& c = TheClock();
    if (c.manual.load(std::memory_order_acquire)) return c.manualNow.load(std::memory_order_acquire);
    return (ULONGLONG)((long long)Monotonic() + c.offset.load(std::memory_order_acquire));
}

void TavSetManualClock(BOOL manual, ULONGLONG start) {
    static std::once_flag once;
    std::call_once(once, [] { TavSetTickSource(&TavClockNow); });
    auto& c = TheClock();
    {
        std::lock_guard<std::mutex> g(c.m);
        if (manual) {
            c.manualNow.store(start, std::memory_order_release);
            c.manual.store(true, std::memory_order_release);
        } else if (c.manual.load(std::memory_order_relaxed)) {
            c.offset.store((long long)c.manualNow.load(std::memory_order_relaxed) - (long long)Monotonic(),
                           std::memory_order_release);
            c.manual.store(false, std::memory_order_release);
        }
    }
    std::vector<DWORD> threads;
    {
        std::lock_guard<std::mutex> g(T().m);
        T().earliest.clear();
        T().earliestAny.store(~0ull, std::memory_order_release);
        for (auto& t : T().list) {
            // Timers keep their remaining time across the switch.
            if (manual) t.due = start + t.elapse;
            t.signalled = false;
            threads.push_back(t.thread);
            TimerChanged(t.thread, t.due);
        }
        // The clock changed: the watcher looks again, timers or not.
        T().changed.notify_one();
    }
    for (DWORD th : threads) WakeThread(th);
}

BOOL TavIsManualClock() { return TheClock().manual.load(std::memory_order_acquire); }

void TavAdvanceClock(DWORD ms) {
    auto& c = TheClock();
    {
        std::lock_guard<std::mutex> g(c.m);
        if (!c.manual.load(std::memory_order_relaxed)) return;
        c.manualNow.fetch_add(ms, std::memory_order_acq_rel);
    }
    std::vector<DWORD> threads;
    {
        std::lock_guard<std::mutex> g(T().m);
        for (auto& t : T().list) threads.push_back(t.thread);
    }
    std::sort(threads.begin(), threads.end());
    threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
    for (DWORD th : threads) WakeThread(th);
}

int TavPendingTimers(DWORD threadId) {
    if (!threadId) threadId = GetCurrentThreadId();
    ULONGLONG now = TavClockNow();
    std::lock_guard<std::mutex> g(T().m);
    int n = 0;
    for (auto& t : T().list)
        if (t.thread == threadId && t.kind == TimerKind::Normal && t.due <= now) ++n;
    return n;
}

// ---------------------------------------------------------------- timers
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    DWORD thread = GetCurrentThreadId();
    if (hwnd) {
        Window* w = FromHandle(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (w->threadId != thread) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    elapse = Clamp(elapse);
    UINT_PTR result;
    {
        std::lock_guard<std::mutex> g(T().m);
        auto& l = T().list;
        Timer* existing = nullptr;
        for (auto& t : l)
            if (t.kind == TimerKind::Normal && t.hwnd == hwnd && t.id == id && (hwnd || t.thread == thread) &&
                (hwnd || id != 0))
                existing = &t;
        if (!existing) {
            l.push_back(Timer{});
            existing = &l.back();
            existing->hwnd = hwnd;
            existing->thread = thread;
            if (hwnd) {
                existing->id = id;
            } else {
                // A new id, unused by the thread's other thread timers.
                for (;;) {
                    UINT_PTR candidate = T().nextThreadId++;
                    if (!candidate) continue;
                    bool used = false;
                    for (auto& t : l)
                        if (&t != existing && !t.hwnd && t.thread == thread && t.id == candidate) used = true;
                    if (!used) {
                        existing->id = candidate;
                        break;
                    }
                }
            }
        }
        existing->kind = TimerKind::Normal;
        existing->elapse = elapse;
        existing->proc = proc;
        existing->due = TavClockNow() + elapse;
        existing->signalled = false;
        TimerChanged(thread, existing->due);
        result = hwnd ? (id ? id : 1) : existing->id;
    }
    WakeThread(thread);
    return result;
}

UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, ULONG) {
    return SetTimer(hwnd, id, elapse, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    DWORD thread = GetCurrentThreadId();
    std::lock_guard<std::mutex> g(T().m);
    auto& l = T().list;
    auto it = std::find_if(l.begin(), l.end(), [&](const Timer& t) {
        return t.kind == TimerKind::Normal && t.hwnd == hwnd && t.id == id && (hwnd || t.thread == thread);
    });
    if (it == l.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    l.erase(it);
    return TRUE;
}
