// Message queues: sending (re-entrant, across threads), posting, the
// retrieval order of Get/PeekMessage, dispatching, waiting and registered
// messages.

#include "platform/user/src/input_internal.h"
#include "platform/user/src/user_internal.h"

#include "core/nowchanged.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cwctype>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tuser {

// ---------------------------------------------------------------- defaults of the input side
DWORD MessageClock() { return input::Now ? input::Now() : GetTickCount(); }
POINT MessageCursorPos() { return input::CursorPos ? input::CursorPos() : POINT{0, 0}; }

// ---------------------------------------------------------------- queues
void SpinLock::Wait() {
    do
        while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    while (held_.exchange(true, std::memory_order_acquire));
}

namespace {
thread_local Queue* tCurrent = nullptr;

// Something arrived for the queue; its lock is held. Other threads mark the
// pending word only under that lock, and the queue's own thread changes it
// outside the lock itself: marking its own queue, it reads and writes the
// word without an atomic read-modify-write.
void Signal(Queue& q) {
    q.wake = true;
    if (&q == tCurrent) {
        const unsigned was = q.pending.load(std::memory_order_relaxed);
        if (!(was & kPendingQueue)) q.pending.store(was | kPendingQueue, std::memory_order_release);
    } else {
        q.pending.fetch_or(kPendingQueue, std::memory_order_release);
    }
}

std::mutex& QueuesLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::unordered_map<DWORD, Queue*>& Queues() {
    static auto* q = new std::unordered_map<DWORD, Queue*>;
    return *q;
}

// Wakes the thread that waits on a queue after something arrived. Only a
// queue's own thread waits on it: one that posts to its own queue is not
// waiting.
void WakeWaiter(Queue& q) {
    if (&q != tCurrent) q.cv.notify_all();
}

// How many threads have had a queue (queues are never taken away).
std::atomic<size_t> g_queueCount{0};
// A word that is always set: PeekMessage reads it until the thread has a
// queue, so its first call makes one.
const unsigned kNoQueueYet = kPendingQueue;
static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned));

// When a thread ends, messages sent to it that nobody will handle are
// answered with 0, and later sends fail at once instead of waiting forever.
struct QueueEnd {
    Queue* q = nullptr;
    ~QueueEnd() {
        if (!q) return;
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard<SpinLock> g(q->m);
            q->dead = true;
            pending.swap(q->sent);
        }
        for (auto& sm : pending) {
            Queue* sender = sm->sender;
            if (!sender) continue;
            {
                std::lock_guard<SpinLock> g(sender->m);
                sm->result = 0;
                sm->done = true;
                Signal(*sender);
            }
            sender->cv.notify_all();
        }
    }
};
thread_local QueueEnd tEnd;
}  // namespace

namespace {
// The thread's first call: its queue is found or made.
__attribute__((noinline)) Queue& MakeCurrentQueue() {
    DWORD tid = GetCurrentThreadId();
    std::lock_guard<std::mutex> g(QueuesLock());
    auto& m = Queues();
    auto it = m.find(tid);
    if (it == m.end()) {
        // Queues live as long as the process: thread ids are not reused
        // while a window may still point at the queue.
        auto* q = new Queue;
        q->threadId = tid;
        it = m.emplace(tid, q).first;
        g_queueCount.store(m.size(), std::memory_order_release);
    }
    tCurrent = it->second;
    tavPendingWord = reinterpret_cast<const unsigned*>(&tCurrent->pending);
    tEnd.q = tCurrent;
    return *tCurrent;
}
}  // namespace

Queue& CurrentQueue() {
    if (tCurrent) return *tCurrent;
    return MakeCurrentQueue();
}

Queue* FindQueue(DWORD threadId) {
    if (threadId == GetCurrentThreadId()) return &CurrentQueue();
    std::lock_guard<std::mutex> g(QueuesLock());
    auto it = Queues().find(threadId);
    return it == Queues().end() ? nullptr : it->second;
}

bool OnlyQueue(const Queue& q) {
    return g_queueCount.load(std::memory_order_acquire) == 1 && tCurrent == &q;
}

void Wake(Queue& q) { MarkPending(q, kPendingQueue); }

void MarkPending(Queue& q, unsigned bits) {
    // The thread marking its own queue, marked already: the look it makes
    // before it ever waits sees what it marks now.
    if (&q == tCurrent && (q.pending.load(std::memory_order_relaxed) & bits) == bits) return;
    {
        std::lock_guard<SpinLock> g(q.m);  // see Signal
        q.pending.fetch_or(bits, std::memory_order_release);
        q.wake = true;
    }
    WakeWaiter(q);
}

namespace {
// The windows of one thread given something to paint since they were last
// seen with nothing to paint. Those found hidden (themselves or an
// ancestor) wait aside until some window is shown, so that a look for
// painting costs nothing while only hidden windows keep update regions.
// Held under Lock(); `count` (the windows not aside) is read without it.
// Entries leaving `open` keep their memory in `spare` for the next window
// given something to paint, so that the steady round of invalidating and
// painting allocates nothing.
struct PaintList {
    using Set = std::unordered_set<HWND>;
    Set open;
    Set hidden;
    std::vector<Set::node_type> spare;
    std::atomic<size_t> count{0};
    // Windows known to be in `open`, one slot per handle by its low bits
    // (handles step by 4): invalidating marks the same few windows again
    // and again, and the slot answers without hashing.
    static constexpr size_t kKnownSlots = 32;
    HWND known[kKnownSlots] = {};
    static size_t SlotOf(HWND h) { return ((ULONG_PTR)h >> 2) % kKnownSlots; }
};
constexpr size_t kSparePaintEntries = 256;
// Entries are never taken away, so a thread keeps a pointer to its own.
std::unordered_map<DWORD, PaintList>& PaintLists() {
    static auto* s = new std::unordered_map<DWORD, PaintList>;
    return *s;
}
thread_local PaintList* tPaint = nullptr;

__attribute__((noinline)) PaintList& FindPaintList(DWORD tid) {
    PaintList& list = PaintLists()[tid];
    if (tCurrent && tCurrent->threadId == tid) tPaint = &list;
    return list;
}

// The calling thread's own list without the map: every look for painting
// asks for it.
inline PaintList& PaintListOf(DWORD tid) {
    if (tPaint && tCurrent->threadId == tid) return *tPaint;
    return FindPaintList(tid);
}

void AddOpen(PaintList& list, HWND h) {
    HWND& known = list.known[PaintList::SlotOf(h)];
    if (known == h) return;
    known = h;
    if (list.spare.empty()) {
        if (!list.open.insert(h).second) return;
    } else {
        PaintList::Set::node_type entry = std::move(list.spare.back());
        list.spare.pop_back();
        entry.value() = h;
        auto added = list.open.insert(std::move(entry));
        if (!added.inserted) {
            list.spare.push_back(std::move(added.node));  // already open
            return;
        }
    }
    list.count.store(list.open.size(), std::memory_order_release);
}

// Takes the entry at `it` out of the open windows, aside to `hidden` or
// back to the spares; returns the entry after it.
PaintList::Set::iterator TakeOpen(PaintList& list, PaintList::Set::iterator it, bool hidden) {
    const auto next = std::next(it);
    if (HWND& known = list.known[PaintList::SlotOf(*it)]; known == *it) known = nullptr;
    PaintList::Set::node_type entry = list.open.extract(it);
    if (hidden)
        list.hidden.insert(std::move(entry));
    else if (list.spare.size() < kSparePaintEntries)
        list.spare.push_back(std::move(entry));
    return next;
}
}  // namespace

void MarkPaint(Window* w) {
    if (!w) return;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        AddOpen(PaintListOf(w->threadId), w->handle);
    }
    if (w->queue) MarkPending(*w->queue, kPendingQueue);
}

void ForgetPaint(Window* w) {
    PaintList& list = PaintListOf(w->threadId);
    if (list.open.empty() && list.hidden.empty()) return;
    if (auto it = list.open.find(w->handle); it != list.open.end()) {
        TakeOpen(list, it, false);
        list.count.store(list.open.size(), std::memory_order_release);
    } else {
        list.hidden.erase(w->handle);
    }
}

size_t PaintCandidates(DWORD threadId) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    const PaintList& list = PaintListOf(threadId);
    return list.open.size() + list.hidden.size();
}

void MarkShown(Window* w) {
    std::vector<Queue*> wake;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        for (auto& [tid, list] : PaintLists()) {
            if (list.hidden.empty()) continue;
            list.open.merge(list.hidden);
            list.hidden.clear();
            list.count.store(list.open.size(), std::memory_order_release);
            if (Queue* q = FindQueue(tid)) wake.push_back(q);
        }
    }
    for (Queue* q : wake) MarkPending(*q, kPendingQueue);
    MarkPaint(w);
}

void PostInput(Queue& q, const MSG& msg) {
    {
        std::lock_guard<SpinLock> g(q.m);
        // Input not yet routed (no window) waits for the thread to reach
        // it; what is routed meanwhile goes before it.
        auto at = q.input.end();
        if (msg.hwnd && !q.input.empty())
            at = std::find_if(q.input.begin(), q.input.end(), [](const MSG& m) { return !m.hwnd; });
        // At the end, added at the back: an insert there into an empty list
        // goes in at the front, and the list's memory creeps a place at each
        // message and calls for a new block every few.
        if (at == q.input.end())
            q.input.push_back(msg);
        else
            q.input.insert(at, msg);
        Signal(q);
    }
    WakeWaiter(q);
}

void PurgeMessages(Window* w) {
    Queue* q = w->queue;
    if (!q) return;
    std::lock_guard<SpinLock> g(q->m);
    auto drop = [&](std::deque<MSG>& d) {
        d.erase(std::remove_if(d.begin(), d.end(), [&](const MSG& m) { return m.hwnd == w->handle; }), d.end());
    };
    drop(q->posted);
    drop(q->input);
}

// ---------------------------------------------------------------- calling window procedures
// Whether any thread has a hook of the type: most programs install none,
// and a message then asks the input side nothing about it.
using in::AnyHookOfType;

LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (AnyHookOfType(WH_CALLWNDPROC) && input::CallWndProcHook)
        input::CallWndProcHook(w->handle, msg, wParam, lParam);
    WNDPROC proc = w->proc ? w->proc : DefWindowProcW;
    return proc(w->handle, msg, wParam, lParam);
}

namespace {
// Handles one message sent from another thread.
void HandleSent(Queue& q, const std::shared_ptr<SentMessage>& sm) {
    {
        std::lock_guard<SpinLock> g(q.m);
        q.receiving.push_back(sm);
    }
    LRESULT r = 0;
    if (Window* w = FromHandle(sm->hwnd)) r = CallProc(w, sm->msg, sm->wParam, sm->lParam);
    Queue* sender = nullptr;
    {
        std::lock_guard<SpinLock> g(q.m);
        q.receiving.pop_back();
    }
    bool wasDone;
    {
        std::lock_guard<SpinLock> g(sm->sender ? sm->sender->m : q.m);
        wasDone = sm->done;
        if (!wasDone) sm->result = r;
        sm->done = true;
        sender = sm->sender;
        if (sender) {
            Signal(*sender);
            if (sm->callback) sender->replies.push_back(sm);
        }
    }
    if (sender) sender->cv.notify_all();
}

// Handles every message other threads have sent to this one.
void DrainSent(Queue& q) {
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard<SpinLock> g(q.m);
            if (q.sent.empty()) break;
            sm = q.sent.front();
            q.sent.pop_front();
        }
        HandleSent(q, sm);
    }
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard<SpinLock> g(q.m);
            if (q.replies.empty()) break;
            sm = q.replies.front();
            q.replies.pop_front();
        }
        sm->callback(sm->hwnd, sm->msg, sm->callbackData, sm->result);
    }
}

// Sends to a window of another thread and waits (handling messages sent
// to this thread meanwhile). False on timeout.
bool SendAcross(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT* result) {
    Queue& me = CurrentQueue();
    Queue* target = w->queue;
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = w->handle;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->sender = &me;
    {
        std::lock_guard<SpinLock> g(target->m);
        if (target->dead) {
            SetLastError(1400L);  // the window went with its thread
            return false;
        }
        target->sent.push_back(sm);
        Signal(*target);
    }
    target->cv.notify_all();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout == INFINITE ? 0 : timeout);
    for (;;) {
        DrainSent(me);
        std::unique_lock<SpinLock> g(me.m);
        if (sm->done) {
            if (result) *result = sm->result;
            return true;
        }
        if (!me.sent.empty()) continue;
        if (timeout == INFINITE) {
            me.cv.wait(g, [&] { return sm->done || !me.sent.empty(); });
        } else if (!me.cv.wait_until(g, deadline, [&] { return sm->done || !me.sent.empty(); })) {
            // Too late: the receiver's answer is dropped.
            sm->done = true;
            return false;
        }
    }
}
}  // namespace

namespace {
__attribute__((noinline)) LRESULT SendToThread(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    SendAcross(w, msg, wParam, lParam, INFINITE, &r);
    return r;
}

// A queue is one thread's: a window on the calling thread's queue is its
// own without asking for the thread's id.
inline bool OwnWindow(const Window* w) {
    return (w->queue == tCurrent && tCurrent) || w->threadId == GetCurrentThreadId();
}
}  // namespace

LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w) return 0;
    if (!w->queue || OwnWindow(w)) return CallProc(w, msg, wParam, lParam);
    return SendToThread(w, msg, wParam, lParam);
}

// ---------------------------------------------------------------- retrieval
namespace {
bool InRange(UINT msg, UINT lo, UINT hi) {
    if (lo == 0 && hi == 0) return true;
    if (lo <= hi) return msg >= lo && msg <= hi;
    // A reversed range excludes the messages between.
    return msg >= lo || msg <= hi;
}

bool MatchesWindow(HWND filter, HWND hwnd) {
    if (!filter) return true;
    if (filter == (HWND)(LONG_PTR)-1) return hwnd == nullptr;
    if (filter == hwnd) return true;
    return hwnd && IsChild(filter, hwnd);
}

bool NeedsPaint(const Window* w) { return !w->update.empty() || w->internalPaint; }

// The first window of the thread that needs painting: parents before
// their children, windows in z-order.
Window* FindPaintIn(Window* w, DWORD tid, HWND filter) {
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        if (c->threadId == tid && NeedsPaint(c) && MatchesWindow(filter, c->handle)) return c;
        if (Window* d = FindPaintIn(c, tid, filter)) return d;
    }
    return nullptr;
}

// w and its ancestors are visible up to the desktop.
bool OnScreen(const Window* w) {
    for (; w; w = w->parent) {
        if (IsDesktop(w)) return true;
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return false;
}

// The same for the whole screen; the caller holds Lock(). Only the
// thread's candidates are looked at: those gone or with nothing left to
// paint are dropped, those hidden put aside; the tree is searched only
// when more than one is left, for their order.
Window* FindPaint(DWORD tid, HWND filter) {
    PaintList& list = PaintListOf(tid);
    if (list.open.empty()) return nullptr;
    Window* found = nullptr;
    int matching = 0;
    for (auto it = list.open.begin(); it != list.open.end();) {
        Window* w = FromHandle(*it);
        const bool keep = w && w->threadId == tid && NeedsPaint(w);
        if (keep && OnScreen(w)) {
            if (MatchesWindow(filter, w->handle) && ++matching == 1) found = w;
            ++it;
            continue;
        }
        it = TakeOpen(list, it, keep);
    }
    list.count.store(list.open.size(), std::memory_order_release);
    return matching > 1 ? FindPaintIn(Desktop(), tid, filter) : found;
}

// Whether the calling thread's queue may have painting, without the lock.
bool MayPaint(const Queue& q) {
    if (!tPaint || tCurrent != &q) return true;
    return tPaint->count.load(std::memory_order_acquire) != 0;
}

UINT TypeOf(UINT msg) {
    if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) return QS_KEY;
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK))
        return QS_MOUSEBUTTON;
    return QS_POSTMESSAGE;
}

// The queue's lock is held: whether anything it holds may give a message.
bool QueueHolds(const Queue& q) {
    return !q.posted.empty() || !q.input.empty() || q.quit || !q.sent.empty() || !q.replies.empty();
}

// Takes a message out of a queue's list, mostly its only one: taken from
// the back then, so that the list keeps its memory for the next.
inline void TakeAt(std::deque<MSG>& d, std::deque<MSG>::iterator it) {
    if (it != d.begin()) d.erase(it);
    else if (std::next(it) == d.end()) d.pop_back();
    else d.pop_front();
}

// A hook ate an input message that a look without PM_REMOVE left in the
// queue: it goes from the queue all the same.
__attribute__((noinline, cold)) void DropEaten(Queue& q, const MSG& m) {
    std::lock_guard<SpinLock> g(q.m);
    auto again = std::find_if(q.input.begin(), q.input.end(), [&](const MSG& x) {
        return x.hwnd == m.hwnd && x.message == m.message && x.time == m.time && x.wParam == m.wParam &&
               x.lParam == m.lParam;
    });
    if (again != q.input.end()) q.input.erase(again);
}

// Whether an input message taken from the queue goes through the input
// side's filter: its hooks and the key state. A move changes no key, so
// without a mouse hook it has nothing to do there.
inline bool FiltersInput(const MSG& m) {
    if (!input::FilterInput) return false;
    if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) && !AnyHookOfType(WH_MOUSE)) return false;
    return true;
}

// Whether a message Get/PeekMessage gives goes to the input side first:
// input fed on another thread (no window) is routed there, and the
// WH_GETMESSAGE hooks see every message.
inline bool GoesToGetMessageHook(const MSG& m) {
    return input::GetMessageHook && (!m.hwnd || AnyHookOfType(WH_GETMESSAGE));
}

// `more` tells, when a message is found, whether the queue may still hold
// another one (posted, input, quit or sent; painting and timers are the
// caller's to ask).
//
// The usual look, with no filter and nothing sent: the first posted message
// or, with none, the first input message if it is routed and the input side
// has nothing to do with it. False, having taken nothing, when the queue
// holds none of these: the long way below looks then.
[[gnu::always_inline]] inline bool QuickLook(Queue& q, MSG* out, UINT flags, bool& more, bool clear) {
    const bool remove = (flags & PM_REMOVE) != 0;
    {
        std::lock_guard<SpinLock> g(q.m);
        // `clear`: the pending word is cleared here, with what it tells
        // looked at below; other threads mark it only under this lock.
        if (clear) q.pending.store(0, std::memory_order_relaxed);
        if (!q.sent.empty() || !q.replies.empty()) return false;
        std::deque<MSG>* from;
        if (!q.posted.empty())
            from = &q.posted;
        else if (!q.input.empty() && q.input.front().hwnd && !FiltersInput(q.input.front()))
            from = &q.input;
        else
            return false;
        q.wake = false;
        *out = from->front();
        if (remove) TakeAt(*from, from->begin());
        // Nothing is sent, and with input taken nothing was posted either.
        more = !remove || !q.input.empty() || q.quit || (from == &q.posted && !q.posted.empty());
    }
    if (remove) {
        q.lastTime = out->time;
        q.lastPos = out->pt;
    }
    if (GoesToGetMessageHook(*out)) input::GetMessageHook(*out, flags);
    return true;
}

__attribute__((noinline)) bool PeekQueue(Queue& q, MSG* out, HWND hwnd, UINT lo, UINT hi, UINT flags,
                                             bool& more) {
    const bool remove = (flags & PM_REMOVE) != 0;
    more = true;
    UINT types = flags >> 16;
    if (!types) types = QS_ALLINPUT | QS_ALLPOSTMESSAGE;
    auto finish = [&](MSG& m) {
        if (remove) {
            q.lastTime = m.time;
            q.lastPos = m.pt;
        }
        if (GoesToGetMessageHook(m)) input::GetMessageHook(m, flags);
        *out = m;
        return true;
    };

    // Posted messages, input and the quit request are read under one hold
    // of the queue's lock, let go before anything is called; messages sent
    // from other threads are handled first, without it.
    std::unique_lock<SpinLock> g(q.m);
    q.wake = false;
    // The usual look, with no filter and nothing sent: the first posted
    // message or, with none, the first input message if it is routed.
    // Otherwise the search below, from the start.
    bool inputOnly = false;  // a hook ate the input taken here: on with the input
    if (!hwnd && !lo && !hi && !(flags >> 16) && q.sent.empty() && q.replies.empty()) {
        const bool posted = !q.posted.empty();
        if (posted || (!q.input.empty() && q.input.front().hwnd)) {
            std::deque<MSG>& from = posted ? q.posted : q.input;
            MSG m = from.front();
            if (remove) TakeAt(from, from.begin());
            more = !remove || QueueHolds(q);
            g.unlock();
            if (posted || !FiltersInput(m) || input::FilterInput(q, m, remove)) return finish(m);
            if (!remove) DropEaten(q, m);
            inputOnly = true;
        }
    }
    if (!inputOnly && (!q.sent.empty() || !q.replies.empty())) {
        g.unlock();
        DrainSent(q);
        g.lock();
    }
    // Posted messages.
    if (!inputOnly && (types & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE))) {
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (!InRange(it->message, lo, hi) || !MatchesWindow(hwnd, it->hwnd)) continue;
            MSG m = *it;
            if (remove) TakeAt(q.posted, it);
            more = !remove || QueueHolds(q);
            g.unlock();
            return finish(m);
        }
    }
    // Input.
    if (types & QS_INPUT) {
        for (;;) {
            if (!g.owns_lock()) g.lock();
            if (q.input.empty()) break;
            auto takes = [&](const MSG& m) {
                if (!m.hwnd) return true;  // to be routed, whatever the filter
                return InRange(m.message, lo, hi) && MatchesWindow(hwnd, m.hwnd) && (TypeOf(m.message) & types);
            };
            // Mostly the first one is taken: the search past it only when not.
            auto it = q.input.begin();
            if (!takes(*it)) {
                it = std::find_if(std::next(it), q.input.end(), takes);
                if (it == q.input.end()) break;
            }
            MSG m = *it;
            if (!m.hwnd) {
                // Route it now: the messages it makes come before the rest.
                TakeAt(q.input, it);
                g.unlock();
                if (input::GetMessageHook) input::GetMessageHook(m, PM_REMOVE);
                continue;
            }
            if (remove) TakeAt(q.input, it);
            more = !remove || QueueHolds(q);
            g.unlock();
            if (FiltersInput(m) && !input::FilterInput(q, m, remove)) {
                if (!remove) DropEaten(q, m);
                continue;
            }
            return finish(m);
        }
    }
    // The quit request, whatever the filters.
    if (!g.owns_lock()) g.lock();
    if (q.quit && (types & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE))) {
        const int code = q.quitCode;
        if (remove) q.quit = false;
        more = !remove || QueueHolds(q);
        g.unlock();
        MSG m{nullptr, WM_QUIT, (WPARAM)code, 0, MessageClock(), MessageCursorPos()};
        return finish(m);
    }
    g.unlock();
    // Painting.
    if ((types & QS_PAINT) && InRange(WM_PAINT, lo, hi) && MayPaint(q)) {
        std::unique_lock<std::recursive_mutex> g(Lock());
        Window* w = FindPaint(q.threadId, hwnd);
        if (w) {
            MSG m{w->handle, WM_PAINT, 0, 0, MessageClock(), MessageCursorPos()};
            if (remove && w->update.empty()) w->internalPaint = false;
            g.unlock();
            return finish(m);
        }
    }
    // Timers.
    if ((types & QS_TIMER) && input::TakeTimer) {
        MSG m{};
        if (input::TakeTimer(q, hwnd, lo, hi, remove, &m)) return finish(m);
    }
    return false;
}

// The display's part in the loop of the thread that shows it.
struct DisplayLoop {
    std::atomic<DWORD> thread{0};
    TAVDISPLAYLOOPPROC proc = nullptr;
    void* data = nullptr;
};
// Made before any code runs and never destroyed: no guard on each look.
constinit DisplayLoop gDisplayLoop;
inline DisplayLoop& TheDisplayLoop() { return gDisplayLoop; }
DisplayLoop* DisplayLoopOf(const Queue& q) {
    DisplayLoop& d = TheDisplayLoop();
    return d.thread.load(std::memory_order_acquire) == q.threadId && d.proc ? &d : nullptr;
}

// Get/PeekMessage past the pending word: the display takes its events in,
// the queue is read, and when it gave nothing the display shows its
// changes. The word is cleared first (without a display or a filter, by the
// short look under the queue's lock), so whatever arrives meanwhile marks
// it again; a message taken, or a filter that may have left others behind,
// keeps it marked.
[[gnu::always_inline]] inline bool Peek(Queue& q, MSG* out, HWND hwnd, UINT lo, UINT hi, UINT flags) {
    DisplayLoop* display = DisplayLoopOf(q);
    const bool filtered = hwnd || lo || hi || (flags >> 16);
    const bool clearInLook = !display && !filtered;
    const unsigned was = clearInLook ? 0 : q.pending.exchange(0, std::memory_order_acq_rel);
    if (display && (was & kPendingDisplay)) display->proc(FALSE, display->data);
    bool more = true;
    const bool found =
        (!filtered && QuickLook(q, out, flags, more, clearInLook)) || PeekQueue(q, out, hwnd, lo, hi, flags, more);
    // A message taken keeps the queue marked while anything may be left
    // (what arrives from now on marks it again by itself).
    if (found && !more) more = MayPaint(q) || !input::TimerMayBeDue || input::TimerMayBeDue();
    if ((found && more) || filtered) q.pending.fetch_or(kPendingQueue, std::memory_order_release);
    if (display) {
        // The display shows its changes once the queue is empty: owed until
        // a look finds nothing.
        const unsigned owed = kPendingDisplay | kPendingDisplayIdle;
        const unsigned again = q.pending.fetch_and(~kPendingDisplayIdle, std::memory_order_acq_rel);
        if ((was | again) & owed) {
            if (found) q.pending.fetch_or(kPendingDisplayIdle, std::memory_order_release);
            else display->proc(TRUE, display->data);
        }
    }
    return found;
}

// Waits until something arrives or a timer is due.
void WaitQueue(Queue& q) {
    DWORD ms = input::TimerWait ? input::TimerWait(q) : INFINITE;
    std::unique_lock<SpinLock> g(q.m);
    // A display mark that came while the last look read the queue (which
    // took its wake along) is still owed a look.
    if (q.wake || !q.sent.empty() || (q.pending.load(std::memory_order_acquire) & kPendingDisplay)) return;
    if (ms == INFINITE) q.cv.wait(g, [&] { return q.wake; });
    else q.cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return q.wake; });
}

bool AnythingPending(Queue& q) {
    if (q.pending.load(std::memory_order_acquire) & (kPendingDisplay | kPendingDisplayIdle)) return true;
    {
        std::lock_guard<SpinLock> g(q.m);
        if (!q.posted.empty() || !q.input.empty() || !q.sent.empty() || q.quit || !q.replies.empty()) return true;
    }
    if (MayPaint(q)) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (FindPaint(q.threadId, nullptr)) return true;
    }
    return input::TimerWait && input::TimerWait(q) == 0;
}
}  // namespace

}  // namespace tuser

using namespace tuser;

// The pending word of the calling thread's queue (see PeekMessageW).
__thread const unsigned* tavPendingWord = &tuser::kNoQueueYet;

BOOL TavPeekPendingMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) return FALSE;
    return Peek(CurrentQueue(), msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hwnd && hwnd != (HWND)(LONG_PTR)-1 && !FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    Queue& q = CurrentQueue();
    for (;;) {
        if (Peek(q, msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitQueue(q);
    }
}

BOOL WaitMessage() {
    Queue& q = CurrentQueue();
    DrainSent(q);
    while (!AnythingPending(q)) {
        WaitQueue(q);
        DrainSent(q);
    }
    return TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD wakeMask, DWORD flags) {
    Queue& q = CurrentQueue();
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (count) {
            DWORD r = WaitForMultipleObjects(count, handles, (flags & MWMO_WAITALL) ? TRUE : FALSE, 0);
            if (r != WAIT_TIMEOUT) return r;
        }
        DrainSent(q);
        if (GetQueueStatus(wakeMask) >> 16) {
            // The next PeekMessage looks, even at a timer that came due
            // before the timer thread marked the queue.
            MarkPending(q, kPendingQueue);
            return WAIT_OBJECT_0 + count;
        }
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (ms != INFINITE && elapsed.count() >= (long long)ms) return WAIT_TIMEOUT;
        std::unique_lock<SpinLock> g(q.m);
        q.cv.wait_for(g, std::chrono::milliseconds(count ? 5 : 50), [&] { return q.wake; });
        q.wake = false;
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD wakeMask) {
    return MsgWaitForMultipleObjectsEx(count, handles, ms, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

DWORD GetQueueStatus(UINT flags) {
    Queue& q = CurrentQueue();
    UINT have = 0;
    {
        std::lock_guard<SpinLock> g(q.m);
        if (!q.posted.empty() || q.quit) have |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
        if (!q.sent.empty()) have |= QS_SENDMESSAGE;
        for (const MSG& m : q.input) have |= m.hwnd ? TypeOf(m.message) : QS_RAWINPUT;  // raw: not yet routed
    }
    if (MayPaint(q)) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (FindPaint(q.threadId, nullptr)) have |= QS_PAINT;
    }
    if (input::TimerWait && input::TimerWait(q) == 0) have |= QS_TIMER;
    // Display events become input once read.
    if (q.pending.load(std::memory_order_acquire) & kPendingDisplay) have |= QS_INPUT;
    have &= flags;
    return (have << 16) | have;
}

BOOL GetInputState() {
    Queue& q = CurrentQueue();
    std::lock_guard<SpinLock> g(q.m);
    for (const MSG& m : q.input)
        if (TypeOf(m.message) & (QS_KEY | QS_MOUSEBUTTON)) return TRUE;
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    typedef void(CALLBACK * TimerProc)(HWND, UINT, UINT_PTR, DWORD);
    if ((msg->message == WM_TIMER || msg->message == 0x0118 /* WM_SYSTIMER */) && msg->lParam) {
        if (msg->hwnd && !FromHandle(msg->hwnd)) return 0;
        ((TimerProc)msg->lParam)(msg->hwnd, msg->message, (UINT_PTR)msg->wParam, MessageClock());
        return 0;
    }
    if (!msg->hwnd) return 0;
    Window* w = FromHandle(msg->hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!OwnWindow(w)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    WNDPROC proc = w->proc ? w->proc : DefWindowProcW;
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---------------------------------------------------------------- sending
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            for (Window* c : Desktop()->children) tops.push_back(c->handle);
        }
        for (HWND h : tops)
            if (Window* w = FromHandle(h)) Send(w, msg, wParam, lParam);
        return 1;
    }
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Send(w, msg, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result) {
    if (hwnd == HWND_BROADCAST) {
        LRESULT r = SendMessageW(hwnd, msg, wParam, lParam);
        if (result) *result = (DWORD_PTR)r;
        return 1;
    }
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT r = 0;
    if (w->threadId == GetCurrentThreadId() || !w->queue) {
        r = CallProc(w, msg, wParam, lParam);
    } else if (!SendAcross(w, msg, wParam, lParam, timeout, &r)) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (result) *result = (DWORD_PTR)r;
    return 1;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->threadId == GetCurrentThreadId() || !w->queue) {
        CallProc(w, msg, wParam, lParam);
        return TRUE;
    }
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->notify = true;
    {
        std::lock_guard<SpinLock> g(w->queue->m);
        w->queue->sent.push_back(sm);
        Signal(*w->queue);
    }
    w->queue->cv.notify_all();
    return TRUE;
}

BOOL SendMessageCallbackW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, SENDASYNCPROC callback, ULONG_PTR data) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->threadId == GetCurrentThreadId() || !w->queue) {
        LRESULT r = CallProc(w, msg, wParam, lParam);
        if (callback) callback(hwnd, msg, data, r);
        return TRUE;
    }
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->callback = callback;
    sm->callbackData = data;
    sm->sender = callback ? &CurrentQueue() : nullptr;
    sm->notify = true;
    {
        std::lock_guard<SpinLock> g(w->queue->m);
        w->queue->sent.push_back(sm);
        Signal(*w->queue);
    }
    w->queue->cv.notify_all();
    return TRUE;
}

BOOL InSendMessage() {
    Queue& q = CurrentQueue();
    std::lock_guard<SpinLock> g(q.m);
    return !q.receiving.empty() && !q.receiving.back()->notify;
}

DWORD InSendMessageEx(LPVOID) {
    Queue& q = CurrentQueue();
    std::lock_guard<SpinLock> g(q.m);
    if (q.receiving.empty()) return ISMEX_NOSEND;
    auto& sm = q.receiving.back();
    DWORD r = sm->callback ? ISMEX_CALLBACK : sm->notify ? ISMEX_NOTIFY : ISMEX_SEND;
    if (sm->done) r |= ISMEX_REPLIED;
    return r;
}

BOOL ReplyMessage(LRESULT result) {
    Queue& q = CurrentQueue();
    std::shared_ptr<SentMessage> sm;
    {
        std::lock_guard<SpinLock> g(q.m);
        if (q.receiving.empty()) return FALSE;
        sm = q.receiving.back();
    }
    Queue* sender = sm->sender;
    if (!sender || sm->notify) return FALSE;
    {
        std::lock_guard<SpinLock> g(sender->m);
        if (sm->done) return FALSE;
        sm->result = result;
        sm->done = true;
        Signal(*sender);
    }
    sender->cv.notify_all();
    return TRUE;
}

// ---------------------------------------------------------------- posting
static BOOL PostTo(Queue& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{hwnd, msg, wParam, lParam, MessageClock(), MessageCursorPos()};
    {
        std::lock_guard<SpinLock> g(q.m);
        q.posted.push_back(m);
        Signal(q);
    }
    WakeWaiter(q);
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return PostTo(CurrentQueue(), nullptr, msg, wParam, lParam);
    if (hwnd == HWND_BROADCAST) {
        std::vector<std::pair<HWND, Queue*>> tops;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            for (Window* c : Desktop()->children) tops.emplace_back(c->handle, c->queue);
        }
        for (auto& t : tops)
            if (t.second) PostTo(*t.second, t.first, msg, wParam, lParam);
        return TRUE;
    }
    Queue* q = nullptr;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Window* w = FromHandle(hwnd);
        if (w) q = w->queue;
    }
    if (!q) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return PostTo(*q, hwnd, msg, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    Queue* q = FindQueue(threadId);
    if (!q) {
        SetLastError(1444L);  // ERROR_INVALID_THREAD_ID
        return FALSE;
    }
    return PostTo(*q, nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    Queue& q = CurrentQueue();
    {
        std::lock_guard<SpinLock> g(q.m);
        q.quit = true;
        q.quitCode = exitCode;
        Signal(q);
    }
    q.cv.notify_all();
}

DWORD GetMessagePos() {
    Queue& q = CurrentQueue();
    return (DWORD)MAKELONG((short)q.lastPos.x, (short)q.lastPos.y);
}

LONG GetMessageTime() { return (LONG)CurrentQueue().lastTime; }

LPARAM GetMessageExtraInfo() { return CurrentQueue().extraInfo; }

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- registered messages
UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex m;
    static std::map<std::wstring, UINT> names;
    std::wstring key = name;
    for (auto& c : key) c = (wchar_t)towupper(c);
    std::lock_guard<std::mutex> g(m);
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    UINT id = 0xC000 + (UINT)names.size();
    if (id > 0xFFFF) return 0;
    names.emplace(key, id);
    return id;
}

// ---------------------------------------------------------------- the display's loop
void TavSetDisplayLoop(DWORD threadId, TAVDISPLAYLOOPPROC proc, void* data) {
    DisplayLoop& d = TheDisplayLoop();
    d.thread.store(0, std::memory_order_release);
    d.proc = proc;
    d.data = data;
    if (!proc) return;
    d.thread.store(threadId, std::memory_order_release);
    // The thread's queue exists from now on: marks from other threads find
    // it.
    if (threadId == GetCurrentThreadId()) CurrentQueue();
}

void TavMarkDisplayPending() {
    const DWORD thread = TheDisplayLoop().thread.load(std::memory_order_acquire);
    if (!thread) return;
    if (Queue* q = FindQueue(thread)) MarkPending(*q, kPendingDisplay);
}

// ---------------------------------------------------------------- termination signals
namespace {

std::atomic<int> g_terminationSignal{0};
int g_terminationPipe[2] = {-1, -1};
DWORD g_terminationThread = 0;

void OnTerminationSignal(int sig) {
    int none = 0;
    if (!g_terminationSignal.compare_exchange_strong(none, sig)) {
        // Asked again: end at once.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    const unsigned char b = (unsigned char)sig;
    const int saved = errno;
    (void)!write(g_terminationPipe[1], &b, 1);
    errno = saved;
}

}  // namespace

BOOL TavQuitOnTerminationSignals() {
    static const bool installed = [] {
        if (pipe2(g_terminationPipe, O_CLOEXEC) != 0) return false;
        // The handler only writes a byte; a thread turns it into the message.
        std::thread([] {
            unsigned char b = 0;
            for (;;) {
                const ssize_t n = read(g_terminationPipe[0], &b, 1);
                if (n == 1) {
                    PostThreadMessageW(g_terminationThread, WM_QUIT, 128 + b, 0);
                } else if (n < 0 && errno == EINTR) {
                    continue;
                } else {
                    return;
                }
            }
        }).detach();
        return true;
    }();
    if (!installed) return FALSE;
    tuser::CurrentQueue();  // the quit needs a queue to go to
    g_terminationThread = GetCurrentThreadId();
    struct sigaction sa = {};
    sa.sa_handler = &OnTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        if (sigaction(sig, &sa, nullptr) != 0) return FALSE;
    return TRUE;
}

int TavTerminationSignal() { return g_terminationSignal.load(); }

// ---------------------------------------------------------------- a test setting "now"
// The system sends WM_TIMECHANGE to the top-level windows when its clock is
// set; a test setting the platform's "now" does the same through this.
namespace {
void TavBroadcastTimeChange() { SendMessageW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0); }
const bool g_timeChangeInstalled = (TavSetNowChangedHandler(&TavBroadcastTimeChange), true);
}  // namespace
