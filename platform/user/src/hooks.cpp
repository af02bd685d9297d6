// Thread hooks: chains per hook type, newest first.
#include "platform/user/src/input_internal.h"

#include <algorithm>
#include <atomic>

#ifndef ERROR_INVALID_HOOK_FILTER
#define ERROR_INVALID_HOOK_FILTER 1426L
#endif

namespace tuser::in {
// How many hooks of each type are installed, read without the lock and
// without the list: every message sent or taken asks, and most programs
// install none. Set before any code runs.
constinit std::atomic<size_t> g_hooksOfType[WH_MAX - WH_MIN + 1] = {};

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
};
Hooks& H() {
    static Hooks* h = new Hooks;
    return *h;
}
using HookChain = std::vector<std::shared_ptr<Hook>>;

// Chains emptied after their call, kept for the next one: every window
// created walks the CBT chain.
thread_local std::vector<HookChain> t_spareChains;

HookChain SpareChain() {
    if (t_spareChains.empty()) return {};
    HookChain out = std::move(t_spareChains.back());
    t_spareChains.pop_back();
    return out;
}

void GiveBack(HookChain&& chain) {
    chain.clear();
    t_spareChains.push_back(std::move(chain));
}

bool Applies(const Hook& h, int id, DWORD& thread) {
    if (h.id != id || h.removed) return false;
    if (h.thread != 0) {
        // Asked of the system only for a thread's own hook.
        if (thread == 0) thread = GetCurrentThreadId();
        if (h.thread != thread) return false;
    }
    return true;
}

bool AnyOfType(int id) { return id >= WH_MIN && id <= WH_MAX && AnyHookOfType(id); }

// The chain that applies to the calling thread now, into `out`.
void Chain(int id, HookChain& out) {
    if (!AnyOfType(id)) return;
    DWORD thread = 0;
    std::lock_guard<std::mutex> g(H().m);
    for (auto& h : H().list)
        if (Applies(*h, id, thread)) out.push_back(h);
}

// The calling thread's creation hook (TavSetCreationHook) while it is held
// aside from the list: no other hook of its type was installed when it came,
// so it is the oldest of the thread's chain. The object is kept for the next
// one unless a chain still holds it.
thread_local std::shared_ptr<Hook> t_aside;
thread_local ULONG_PTR t_asideSerial = 0;

Hook* AsideHook(int id) {
    Hook* h = t_aside.get();
    return h && h->id == id && !h->removed ? h : nullptr;
}

// Hooks in the middle of a call, for CallNextHookEx (innermost last).
struct Running {
    int id;
    HookChain chain;
    size_t at;
};
thread_local std::vector<Running> t_running;

LRESULT CallFrom(HookChain chain, size_t at, int id, int code, WPARAM wParam, LPARAM lParam) {
    while (at < chain.size() && chain[at]->removed) ++at;
    if (at >= chain.size()) {
        GiveBack(std::move(chain));
        return 0;
    }
    // The running entry holds the chain, and so the hook, during the call.
    HOOKPROC proc = chain[at]->proc;
    t_running.push_back(Running{id, std::move(chain), at});
    LRESULT r = proc(code, wParam, lParam);
    HookChain done = std::move(t_running.back().chain);
    t_running.pop_back();
    GiveBack(std::move(done));
    return r;
}

}  // namespace

bool CreationHookHeld() { return AsideHook(WH_CBT) != nullptr; }

bool ChainHolds(int idHook) {
    DWORD thread = 0;
    std::lock_guard<std::mutex> g(H().m);
    for (auto& h : H().list)
        if (Applies(*h, idHook, thread)) return true;
    return false;
}

LRESULT RunHooks(int idHook, int code, WPARAM wParam, LPARAM lParam, bool* any) {
    Hook* aside = idHook == WH_CBT ? AsideHook(WH_CBT) : nullptr;
    if (!AnyOfType(idHook)) {
        if (!aside) {
            if (any) *any = false;
            return 0;
        }
        // The creation hook alone: the hook it would pass on to is none.
        if (any) *any = true;
        HOOKPROC proc = aside->proc;
        t_running.push_back(Running{idHook, HookChain(), 0});
        LRESULT r = proc(code, wParam, lParam);
        t_running.pop_back();
        return r;
    }
    HookChain chain = SpareChain();
    Chain(idHook, chain);
    if (aside) chain.push_back(t_aside);
    if (any) *any = !chain.empty();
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
    g_hooksOfType[idHook - WH_MIN].fetch_add(1, std::memory_order_acq_rel);
    return h->handle;
}

HHOOK TavSetCreationHook(HOOKPROC proc) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Held aside only when it is older than every hook that runs with it,
    // and one at a time; otherwise it is installed as any thread hook.
    if (AnyOfType(WH_CBT) || AsideHook(WH_CBT)) return SetWindowsHookExW(WH_CBT, proc, nullptr, GetCurrentThreadId());
    if (!t_aside || t_aside.use_count() > 1) t_aside = std::make_shared<Hook>();
    Hook& h = *t_aside;
    // Odd handles: the list's are even.
    h.handle = (HHOOK)((++t_asideSerial << 1) | 1);
    h.id = WH_CBT;
    h.proc = proc;
    h.thread = 0;
    h.removed = false;
    return h.handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    if (Hook* aside = AsideHook(WH_CBT); aside && aside->handle == hook) {
        aside->removed = true;  // a chain being walked skips it
        return TRUE;
    }
    std::lock_guard<std::mutex> g(H().m);
    auto& l = H().list;
    auto it = std::find_if(l.begin(), l.end(), [&](const std::shared_ptr<Hook>& h) { return h->handle == hook; });
    if (it == l.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    (*it)->removed = true;  // a chain being walked skips it
    g_hooksOfType[(*it)->id - WH_MIN].fetch_sub(1, std::memory_order_acq_rel);
    l.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    // Continue the innermost running chain after `hook` (or after the hook
    // that is running when the handle is not found).
    if (t_running.empty()) return 0;
    const Running& r = t_running.back();
    size_t at = r.at;
    for (size_t i = 0; i < r.chain.size(); ++i)
        if (r.chain[i]->handle == hook) at = i;
    // The last hook of the chain passes on to nothing.
    size_t next = at + 1;
    while (next < r.chain.size() && r.chain[next]->removed) ++next;
    if (next >= r.chain.size()) return 0;
    // A copy: the running entry may move while the rest of the chain runs.
    HookChain rest = SpareChain();
    rest.assign(r.chain.begin(), r.chain.end());
    return CallFrom(std::move(rest), at + 1, r.id, code, wParam, lParam);
}

BOOL CallMsgFilterW(LPMSG msg, int code) {
    if (!msg) return FALSE;
    if (RunHooks(WH_SYSMSGFILTER, code, 0, (LPARAM)msg)) return TRUE;
    return RunHooks(WH_MSGFILTER, code, 0, (LPARAM)msg) ? TRUE : FALSE;
}
