// Thread hooks: chains per hook type, newest first.
#include "platform/user/src/input_internal.h"

#include <algorithm>
#include <atomic>

#ifndef ERROR_INVALID_HOOK_FILTER
#define ERROR_INVALID_HOOK_FILTER 1426L
#endif

namespace tuser::in {
namespace {

struct Hook {
    HHOOK handle = nullptr;
    int id = 0;
    HOOKPROC proc = nullptr;
    DWORD thread = 0;  // 0: every thread
    bool removed = false;
};

struct Hooks {
    std::mutex m;
    std::vector<std::shared_ptr<Hook>> list;  // newest first
    ULONG_PTR next = 0x4000;
    // The list's length, read without the lock: every message sent asks
    // for its hooks, and most programs install none.
    std::atomic<size_t> count{0};
    // The same for each hook type: a message asks for one type only.
    std::atomic<size_t> ofType[WH_MAX - WH_MIN + 1] = {};
};
Hooks& H() {
    static Hooks* h = new Hooks;
    return *h;
}

// The chain that applies to the calling thread now.
std::vector<std::shared_ptr<Hook>> Chain(int id) {
    std::vector<std::shared_ptr<Hook>> out;
    if (H().count.load(std::memory_order_acquire) == 0) return out;
    if (id < WH_MIN || id > WH_MAX || H().ofType[id - WH_MIN].load(std::memory_order_acquire) == 0) return out;
    DWORD thread = 0;  // asked of the system only for a thread's own hook
    std::lock_guard<std::mutex> g(H().m);
    for (auto& h : H().list) {
        if (h->id != id || h->removed) continue;
        if (h->thread != 0) {
            if (thread == 0) thread = GetCurrentThreadId();
            if (h->thread != thread) continue;
        }
        out.push_back(h);
    }
    return out;
}

// Hooks in the middle of a call, for CallNextHookEx (innermost last).
struct Running {
    int id;
    std::vector<std::shared_ptr<Hook>> chain;
    size_t at;
};
thread_local std::vector<Running> t_running;

LRESULT CallFrom(std::vector<std::shared_ptr<Hook>> chain, size_t at, int id, int code, WPARAM wParam, LPARAM lParam) {
    while (at < chain.size() && chain[at]->removed) ++at;
    if (at >= chain.size()) return 0;
    auto hook = chain[at];
    t_running.push_back(Running{id, std::move(chain), at});
    LRESULT r = hook->proc(code, wParam, lParam);
    t_running.pop_back();
    return r;
}

}  // namespace

namespace {
// Out of line: most asks end at the count of the type's hooks.
__attribute__((noinline)) bool ChainHolds(int idHook) { return !Chain(idHook).empty(); }
}  // namespace

bool HasHooks(int idHook) {
    if (idHook < WH_MIN || idHook > WH_MAX || H().ofType[idHook - WH_MIN].load(std::memory_order_acquire) == 0)
        return false;
    return ChainHolds(idHook);
}

LRESULT RunHooks(int idHook, int code, WPARAM wParam, LPARAM lParam, bool* any) {
    auto chain = Chain(idHook);
    if (any) *any = !chain.empty();
    if (chain.empty()) return 0;
    return CallFrom(std::move(chain), 0, idHook, code, wParam, lParam);
}

}  // namespace tuser::in

using namespace tuser;
using namespace tuser::in;

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (!proc || idHook < WH_MIN || idHook > WH_MAX) {
        SetLastError(idHook < WH_MIN || idHook > WH_MAX ? ERROR_INVALID_HOOK_FILTER : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (threadId && threadId != GetCurrentThreadId() && !FindQueue(threadId)) {
        // Hooks for a thread without a message queue are refused as the
        // platform refuses unknown thread ids.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto h = std::make_shared<Hook>();
    h->id = idHook;
    h->proc = proc;
    h->thread = threadId;
    std::lock_guard<std::mutex> g(H().m);
    h->handle = (HHOOK)(H().next += 4);
    H().list.insert(H().list.begin(), h);
    H().ofType[idHook - WH_MIN].fetch_add(1, std::memory_order_acq_rel);
    H().count.store(H().list.size(), std::memory_order_release);
    return h->handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    std::lock_guard<std::mutex> g(H().m);
    auto& l = H().list;
    auto it = std::find_if(l.begin(), l.end(), [&](const std::shared_ptr<Hook>& h) { return h->handle == hook; });
    if (it == l.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    (*it)->removed = true;  // a chain being walked skips it
    H().ofType[(*it)->id - WH_MIN].fetch_sub(1, std::memory_order_acq_rel);
    l.erase(it);
    H().count.store(l.size(), std::memory_order_release);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    // Continue the innermost running chain after `hook` (or after the hook
    // that is running when the handle is not found).
    if (t_running.empty()) return 0;
    Running r = t_running.back();
    size_t at = r.at;
    for (size_t i = 0; i < r.chain.size(); ++i)
        if (r.chain[i]->handle == hook) at = i;
    return CallFrom(r.chain, at + 1, r.id, code, wParam, lParam);
}

BOOL CallMsgFilterW(LPMSG msg, int code) {
    if (!msg) return FALSE;
    if (RunHooks(WH_SYSMSGFILTER, code, 0, (LPARAM)msg)) return TRUE;
    return RunHooks(WH_MSGFILTER, code, 0, (LPARAM)msg) ? TRUE : FALSE;
}
