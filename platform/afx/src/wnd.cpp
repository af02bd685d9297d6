// Window objects: the handle maps, creation and subclassing, message
// dispatch through the maps, reflection and the window wrappers.
#include "afx_internal.h"

#include "core/overrides.h"

#include <cstdio>
#include <atomic>
#include <mutex>

// Ties CWnd objects to window handles and carries messages between them. Each thread keeps a
// permanent map of attached objects and a temporary map of throwaway wrappers. Creation sets a
// hook that attaches the waiting object and installs AfxWndProc before the window's first message.
// AfxWndProc then finds the object and calls WindowProc, which tries the message map through
// OnWndMsg and falls back to DefWindowProc. The message in progress is kept in the thread's
// lastSentMsg, which Default and the reflection of messages back to child controls read, so both
// work only while a message is being handled. WM_NCDESTROY ends the tie: the object is detached
// first and PostNcDestroy runs last.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects wrap special insert-after values, not real windows. The destructor knows them by
// address and returns before it looks in the maps.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

AFX_THREAD_STATE::~AFX_THREAD_STATE() {
    // Temporary objects left at the thread's end.
    for (auto& [h, p] : temporaryMap) {
        // With a null handle ~CWnd returns before it reaches the maps, so it does not go back to
        // the thread state that is being torn down here.
        p->m_hWnd = nullptr;
        delete p;
    }
    temporaryMap.clear();
}

// Each thread gets its own state on first use. An object attached on one thread is therefore not
// found by a look-up on another, and the pointer must not be handed across threads.
AFX_THREAD_STATE* AfxGetThreadState() {
    static thread_local AFX_THREAD_STATE state;
    return &state;
}

// Gives the object whose window is being created: the one still waiting for the hook, or else the
// one the hook is attaching at this moment. Outside a creation both are null and so is the answer.
CWnd* AfxGetWndInit() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    return state->pWndInit != nullptr ? state->pWndInit : state->pWndAttaching;
}

// The framework's notes go to the trace log, when it is switched on.
void TavAfxTrace(LPCTSTR lpszText) {
    if (!TavTraceEnabled()) return;
    std::wstring text = lpszText != nullptr ? lpszText : L"";
    text += L'\n';
    TavTraceText(text);
}

// ---------------------------------------------------------------- creation hook
static LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    // Claims a new window for the object left in pWndInit. Notices of other kinds, or with no
    // object waiting, go on to the next hook untouched.
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (code != HCBT_CREATEWND || state->pWndInit == nullptr)
        return ::CallNextHookEx(state->hHookOldCbtFilter, code, wParam, lParam);
    HWND hWnd = (HWND)wParam;
    CWnd* pWnd = state->pWndInit;
    // Windows that PreSubclassWindow creates are not this object's.
    state->pWndInit = nullptr;
    // Creations nest. If A's PreSubclassWindow creates B, the hook runs again with pOuter set to
    // A, and A is put back as the attaching object once B is done.
    CWnd* pOuter = state->pWndAttaching;
    state->pWndAttaching = pWnd;
    // Attaching comes first so that PreSubclassWindow already has m_hWnd. The procedure is swapped
    // only afterwards, so messages sent during PreSubclassWindow still go to the window class's
    // own procedure.
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    state->pWndAttaching = pOuter;
    WNDPROC old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    // AfxWndProc must not be stored as its own predecessor: DefWindowProc would call it, it would
    // dispatch to the same object, and the message would go round without end.
    if (old != &AfxWndProc) *pWnd->GetSuperWndProcAddr() = old;
    return ::CallNextHookEx(state->hHookOldCbtFilter, code, wParam, lParam);
}

// Leaves pWnd waiting for the next window created on this thread. A hook that is already set is
// used again, and asking twice for the same object changes nothing.
void AfxHookWindowCreate(CWnd* pWnd) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->pWndInit == pWnd) return;
    if (state->hHookOldCbtFilter == nullptr)
        state->hHookOldCbtFilter = ::TavSetCreationHook(&AfxCbtFilterHook);
    state->pWndInit = pWnd;
}

// Ends the wait begun by AfxHookWindowCreate. FALSE means the object was still waiting, so no
// window was ever attached to it; CreateEx then has to call PostNcDestroy itself.
BOOL AfxUnhookWindowCreate() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->hHookOldCbtFilter != nullptr) {
        ::UnhookWindowsHookEx(state->hHookOldCbtFilter);
        state->hHookOldCbtFilter = nullptr;
    }
    if (state->pWndInit != nullptr) {
        state->pWndInit = nullptr;
        return FALSE;  // the hook never ran
    }
    return TRUE;
}

// ---------------------------------------------------------------- window procedure
namespace {
// What an exception that left a window procedure becomes: traced, and the
// message's failure answer. Out of line, so that the dispatch keeps a small
// frame (windows send to windows, each nested a frame deeper).
__attribute__((noinline, cold)) LRESULT UnhandledInWndProc(CException* e, UINT nMsg) {
    TCHAR text[512] = {0};
    e->GetErrorMessage(text, 512);
    TavAfxTrace(text[0] ? text : _T("Unhandled exception in a window procedure"));
    e->Delete();
    // Answering -1 to WM_CREATE makes the system destroy the window and fail its creation. For
    // other messages 0 is returned.
    return (nMsg == WM_CREATE) ? -1 : 0;
}
}  // namespace

// What the dispatch below asks of a window object past its public face.
struct TavAfxHooks {
    static void CleanupAfterNcDestroy(CWnd* pWnd) { pWnd->OnCleanupAfterNcDestroy(); }
};

namespace {
// Holds either both functions or neither, which AfxSetWndProcScope sees to. That is why the guard
// below tests only one of them.
AfxWndProcScope g_procScope;

// The scope set around every message, left on the way out whatever ends
// the handler.
class ProcScopeGuard {
public:
    // The leave function is copied at the start. If a handler replaces the scope meanwhile, the
    // destructor still calls the leave that belongs to the enter that produced the token.
    explicit ProcScopeGuard(CWnd* pWnd) : m_leave(g_procScope.leave) {
        if (m_leave != nullptr) m_token = g_procScope.enter(pWnd);
    }
    ~ProcScopeGuard() {
        if (m_leave != nullptr) m_leave(m_token);
    }
    // A copy would call leave a second time with the same token.
    ProcScopeGuard(const ProcScopeGuard&) = delete;
    ProcScopeGuard& operator=(const ProcScopeGuard&) = delete;

private:
    void (*m_leave)(intptr_t);
    intptr_t m_token = 0;
};

// AfxCallWndProc's work, in place in AfxWndProc: a dispatched message
// passes one frame less on its way to the handler.
[[gnu::always_inline]] inline LRESULT CallWithLastMsg(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
                                                      LPARAM lParam) {
    // Built first and so destroyed last: the scope spans the handler, the exception's treatment
    // and the clean-up after WM_NCDESTROY.
    ProcScopeGuard scope(pWnd);
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // Messages nest, so the outer one is saved by value. If a WM_CREATE handler sets the window's
    // text, WM_SETTEXT comes through here too, and afterwards Default must see WM_CREATE again.
    // The time and position are not filled in here; GetCurrentMessage does that on demand.
    MSG saved = state->lastSentMsg;
    state->lastSentMsg.hwnd = hWnd;
    state->lastSentMsg.message = nMsg;
    state->lastSentMsg.wParam = wParam;
    state->lastSentMsg.lParam = lParam;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        lResult = UnhandledInWndProc(e, nMsg);
    }
    if (nMsg == WM_NCDESTROY) {
        // A class that handled WM_NCDESTROY without the base still detaches.
        auto it = state->permanentMap.find(hWnd);
        // The object is taken from the map and not from pWnd, which PostNcDestroy may already have
        // deleted. If OnNcDestroy ran, Detach has removed the entry and nothing is done twice.
        if (it != state->permanentMap.end()) TavAfxHooks::CleanupAfterNcDestroy(it->second);
    }
    state->lastSentMsg = saved;
    return lResult;
}
}  // namespace

// The callable form of the dispatch. SendMessageToDescendants uses it to hand a message straight
// to an object without going through the window's current procedure.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return CallWithLastMsg(pWnd, hWnd, nMsg, wParam, lParam);
}

void AfxSetWndProcScope(const AfxWndProcScope& scope) {
    // A pair with one function missing is stored as empty. The guard would otherwise find leave
    // set and call a null enter, or run enter with nothing to undo it.
    g_procScope = (scope.enter != nullptr && scope.leave != nullptr) ? scope : AfxWndProcScope{};
}

// ---------------------------------------------------------------- construction and maps
CWnd::CWnd() = default;
// Only records the handle; neither map learns of it. Destroying such an object leaves the window
// alone, because the destructor destroys just the windows whose permanent entry is the object
// itself.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd() {
    ReleaseWindowServices();
    if (m_hWnd == nullptr || this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost)
        return;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    auto it = state->permanentMap.find(m_hWnd);
    if (it != state->permanentMap.end() && it->second == this) {
        // The window outlives no object: destroy it (this object's virtual
        // handlers are gone, so it is detached first).
        HWND h = m_hWnd;
        // The former procedure goes back before the detach, so that the messages of the
        // destruction reach it. AfxWndProc would find no object by then and answer them with
        // DefWindowProcW.
        if (m_pfnSuper != nullptr) ::SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        Detach();
        ::DestroyWindow(h);
    }
}

// Every message looks its window's object up: the objects last found,
// one slot per handle by its low bits. A slot holds only a pair that is in
// the thread's map; detaching clears it.
namespace {
struct PermanentMemo {
    HWND hWnd = nullptr;
    CWnd* pWnd = nullptr;
};
constexpr size_t kPermanentMemoSlots = 128;
thread_local PermanentMemo t_permanentMemo[kPermanentMemoSlots];
// Drops the two lowest bits and takes the rest modulo 128. Handles 0x200 apart share a slot:
// 0x10204 and 0x10404 both give slot 1. The later one replaces the earlier, which is then found
// through the map again.
PermanentMemo& PermanentSlot(HWND hWnd) { return t_permanentMemo[((ULONG_PTR)hWnd >> 2) % kPermanentMemoSlots]; }

// The look-up past the memo: the thread's map, remembered when found.
CWnd* PermanentLookUp(HWND hWnd, PermanentMemo& memo) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    auto it = state->permanentMap.find(hWnd);
    // A miss is not remembered, so handles without an object do not push out pairs that are in
    // use.
    if (it == state->permanentMap.end()) return nullptr;
    memo = PermanentMemo{hWnd, it->second};
    return it->second;
}
}  // namespace

// Answers only with an object attached on this thread and never creates one; FromHandle is the
// call that makes a wrapper when there is none.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    PermanentMemo& memo = PermanentSlot(hWnd);
    if (memo.hWnd == hWnd) return memo.pWnd;
    return PermanentLookUp(hWnd, memo);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Answered before the look-up, so the reply shows that the window runs this procedure whether
    // or not an object is attached.
    if (nMsg == WM_QUERYAFXWNDPROC) return 1;
    // The memo's answer without a call: every message asks it.
    PermanentMemo& memo = PermanentSlot(hWnd);
    CWnd* pWnd = memo.hWnd == hWnd ? memo.pWnd : CWnd::FromHandlePermanent(hWnd);
    // A window can keep this procedure after its object has been detached; it then behaves as a
    // plain default window.
    if (pWnd == nullptr) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return CallWithLastMsg(pWnd, hWnd, nMsg, wParam, lParam);
}

// ---------------------------------------------------------------- messages passed on
// Whether a message sent to a window would only reach DefWindowProc: for
// the default procedure's WM_SETCURSOR, which each child passes up its
// parents. The window's class has no entry for it, and the functions its
// object runs on the way (WindowProc, OnWndMsg, DefWindowProc, each its
// class's final override) are the library's or pass it on.
namespace {
// Registered as the program starts; read on every pass without a lock.
struct PassingProc {
    const void* proc = nullptr;
    BOOL (*passes)(UINT) = nullptr;
};
constexpr size_t kPassingProcs = 16;
PassingProc g_passingProcs[kPassingProcs];
// Entries below this count are complete and do not change again. Readers load it with acquire,
// which pairs with the release store in AfxRegisterPassingWindowProc.
std::atomic<size_t> g_passingProcCount{0};
std::mutex g_passingProcsLock;

// What the functions a class's objects run make of a message (its type's
// facts, whichever object asks).
bool TypePassesOn(CWnd* pWnd, UINT nMsg) {
    // An override of either function, or a map entry for the message, could act on it, so the
    // answer is no. An overridden WindowProc is accepted only if it was registered and its own
    // function says that it lets this message by.
    if (!TAV_RUNS_OWN(CWnd, OnWndMsg, pWnd) || !TAV_RUNS_OWN(CWnd, DefWindowProc, pWnd)) return false;
    if (AfxFindWindowMessageEntry(pWnd, nMsg) != nullptr) return false;
    const void* proc = TAV_OVERRIDE_OF(CWnd, WindowProc, pWnd);
    if (proc == TAV_FUNCTION_OF(CWnd, WindowProc)) return true;
    const size_t count = g_passingProcCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i)
        if (g_passingProcs[i].proc == proc) return g_passingProcs[i].passes(nMsg) != FALSE;
    return false;
}

// The last answers by type and message: a window's parents are asked at
// every mouse move. The registered procedures only grow, and what a type
// runs never changes; the count read with an answer makes it stale.
struct PassesOnMemo {
    const void* type = nullptr;
    UINT msg = 0;
    size_t procs = 0;
    bool passes = false;
};
constexpr size_t kPassesOnMemoSlots = 16;
thread_local PassesOnMemo t_passesOnMemo[kPassesOnMemoSlots];

// Out of line, so that the memo's answer costs no frame.
__attribute__((noinline)) bool RememberTypePassesOn(PassesOnMemo& memo, CWnd* pWnd, const void* type, UINT nMsg,
                                                    size_t procs) {
    // The caller read procs before this answer is worked out. If a procedure is registered in
    // between, the answer carries the older count and is worked out again next time.
    memo = PassesOnMemo{type, nMsg, procs, TypePassesOn(pWnd, nMsg)};
    return memo.passes;
}

BOOL AfxWindowPassesOn(HWND hWnd, UINT nMsg) {
    // The messages AfxWndProc treats itself are not passed on.
    if (nMsg == WM_QUERYAFXWNDPROC || nMsg == WM_NCDESTROY || !AfxIsMemoMessage(nMsg)) return FALSE;
    PermanentMemo& found = PermanentSlot(hWnd);
    CWnd* pWnd = found.hWnd == hWnd ? found.pWnd : CWnd::FromHandlePermanent(hWnd);
    // A window without an object has DefWindowProc answer.
    if (pWnd == nullptr) return TRUE;
    // A window that was subclassed over some other procedure hands its unhandled messages there,
    // not to DefWindowProc, so it cannot be skipped. A null value counts as the default procedure,
    // just as in CWnd::DefWindowProc.
    const WNDPROC super = *pWnd->GetSuperWndProcAddr();
    if (super != nullptr && super != &::DefWindowProcW) return FALSE;
    const void* type = &typeid(*pWnd);
    const size_t procs = g_passingProcCount.load(std::memory_order_acquire);
    // The message number spreads one type over several slots. For WM_SETCURSOR (0x20) it adds 32,
    // which is 0 modulo 16, so there the type's address alone picks the slot. Type, message and
    // count are all compared because different keys can meet in one slot.
    PassesOnMemo& memo = t_passesOnMemo[(((ULONG_PTR)type >> 4) + nMsg) % kPassesOnMemoSlots];
    if (memo.type == type && memo.msg == nMsg && memo.procs == procs) return memo.passes ? TRUE : FALSE;
    return RememberTypePassesOn(memo, pWnd, type, nMsg, procs) ? TRUE : FALSE;
}

// The variable exists for its initialiser: the comma expression hands the query over during static
// initialisation and then yields true.
const bool g_passesOnTold = (::TavSetPassesOnQuery(&AfxWndProc, &AfxWindowPassesOn), true);
}  // namespace

// Registers a WindowProc override that can tell which messages it lets by. A null argument is
// ignored. The mutex orders writers among themselves; readers take no lock.
void AfxRegisterPassingWindowProc(const void* windowProc, BOOL (*passes)(UINT nMsg)) {
    if (windowProc == nullptr || passes == nullptr) return;
    std::lock_guard<std::mutex> g(g_passingProcsLock);
    const size_t count = g_passingProcCount.load(std::memory_order_relaxed);
    // Past the room a procedure is never passed through.
    if (count == kPassingProcs) return;
    // The entry is written before the count goes up. In the other order a reader on another thread
    // could use a half-written entry.
    g_passingProcs[count] = PassingProc{windowProc, passes};
    g_passingProcCount.store(count + 1, std::memory_order_release);
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    auto it = state->temporaryMap.find(hWnd);
    if (it != state->temporaryMap.end()) return it->second;
    // The wrapper goes into the temporary map only, so it receives no messages. It is freed by
    // DeleteTempMap or at the thread's end, and callers must not keep the pointer beyond that.
    CWnd* p = new CWnd;
    p->m_hWnd = hWnd;
    state->temporaryMap[hWnd] = p;
    return p;
}

void PASCAL CWnd::DeleteTempMap() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // The map is moved out before anything is deleted. If a destructor asks for a wrapper on the
    // way, it is added to the emptied member map and not to the one being walked.
    auto map = std::move(state->temporaryMap);
    // A moved-from map is valid but its contents are not specified, hence the explicit clear.
    state->temporaryMap.clear();
    for (auto& [h, p] : map) {
        // A null handle lets ~CWnd return early; the window itself stays as it is.
        p->m_hWnd = nullptr;
        delete p;
    }
}

// Fails, changing nothing, on a null handle, on an object that already has a window, and on a
// handle that another object on this thread owns. It leaves the window procedure alone;
// SubclassWindow and the creation hook replace that themselves.
BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!state->permanentMap.try_emplace(hWndNew, this).second) return FALSE;
    m_hWnd = hWndNew;
    // The window's first message finds its object in the memo.
    PermanentSlot(hWndNew) = PermanentMemo{hWndNew, this};
    return TRUE;
}

// Gives the handle back and lets the window live on. The object ends with a null handle in any
// case, also when it was only a wrapper and had no map entry.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h != nullptr) {
        AFX_THREAD_STATE* state = AfxGetThreadState();
        auto it = state->permanentMap.find(h);
        // Another object may own this handle while this one merely wraps it. Only the owner may
        // remove the entry.
        if (it != state->permanentMap.end() && it->second == this) {
            state->permanentMap.erase(it);
            // A pair left in the memo would have AfxWndProc dispatch to an object that is detached
            // and perhaps deleted. The test keeps a different handle that shares the slot.
            if (PermanentSlot(h).hWnd == h) PermanentSlot(h) = PermanentMemo{};
        }
    }
    m_hWnd = nullptr;
    return h;
}

// Takes over an existing window in the same order as the creation hook: attach, PreSubclassWindow,
// then the swap of procedures. The old procedure is kept for DefWindowProc unless it is AfxWndProc
// itself.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(AfxHwndOf(pParent), (int)nID);
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr) return nullptr;
    // The procedure is put back while the object still holds the handle, since Detach clears it.
    // The window is not destroyed, and its handle is the return value.
    if (m_pfnSuper != nullptr) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

// ---------------------------------------------------------------- creation
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Overrides may change any field of cs before the window is created, and returning FALSE calls
    // the creation off. Without a class name the library's plain class is registered on demand and
    // used.
    if (cs.lpszClass == nullptr) {
        AfxDeferRegisterClass(AFX_WND_REG);
        cs.lpszClass = _afxWnd;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    // WS_CHILD is always added. For a child window the system reads the menu argument as the
    // control id, which is why nID is cast to HMENU.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    AfxRectExtent(rect.left, rect.right), AfxRectExtent(rect.top, rect.bottom), AfxHwndOf(pParentWnd),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, AfxRectExtent(rect.left, rect.right),
                    AfxRectExtent(rect.top, rect.bottom), AfxHwndOf(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // An object holds one window at a time; it must be detached or its window destroyed before
    // another is created.
    if (m_hWnd != nullptr) return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // PostNcDestroy also runs for a window that never came to be, so a class that deletes
        // itself there is freed on failure too. Callers must not assume such an object still
        // exists after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    // Set just before the call because the object must be attached by the time CreateWindowExW
    // sends its first messages; otherwise they would miss its handlers.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate()) PostNcDestroy();  // the window never came to this object
    // Only the local handle is read from here on, as PostNcDestroy may have deleted the object. If
    // the window was attached and then refused, for instance by -1 from WM_CREATE, WM_NCDESTROY
    // has already run PostNcDestroy, and the unhook returned TRUE so that it is not repeated.
    if (hWnd == nullptr) return FALSE;
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    HWND h = m_hWnd;
    // Read before the window goes: for an attached object the destruction can end in PostNcDestroy
    // deleting it, and no member may be touched after that.
    BOOL bInPermanent = state->permanentMap.count(h) != 0;
    BOOL bResult = ::DestroyWindow(h);
    // A window that was only wrapped (never attached) forgets its handle.
    if (!bInPermanent) {
        auto it = state->temporaryMap.find(h);
        // A wrapper that the temporary map lists keeps its handle, because the map still files it
        // under that value.
        if (it == state->temporaryMap.end() || it->second != this) m_hWnd = nullptr;
    }
    return bResult;
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// Grows a client rectangle in place to the window rectangle that the current styles need, counting
// no menu. With nAdjustType 0 the client edge is left out.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == 0) dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// Undoes the tie once the window is gone. It is reached from OnNcDestroy, or from the dispatch
// when a class handled WM_NCDESTROY without the base.
void CWnd::OnCleanupAfterNcDestroy() {
    // The main window's end ends the thread's message loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            ::PostQuitMessage(0);
            pThread->m_pMainWnd = nullptr;
        }
        if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
    }
    ReleaseWindowServices();
    if (m_pfnSuper != nullptr) {
        // Hand the window back to its own procedure for what remains.
        WNDPROC proc = (WNDPROC)::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC);
        // If someone subclassed the window after this object did, the current procedure is theirs
        // and stays in place.
        if (proc == &AfxWndProc) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = nullptr;
    }
    Detach();
    // Has to be the last step, since an override may delete the object. Detaching beforehand means
    // no map still points at it.
    PostNcDestroy();
}

void CWnd::OnNcDestroy() {
    // Pass the message on first while the object still owns the window.
    Default();
    // Removes the map entry, so the check after WindowProc finds nothing more to do. The object
    // may no longer exist when this returns.
    OnCleanupAfterNcDestroy();
}

// ---------------------------------------------------------------- dispatch
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // The result from OnWndMsg counts only when it returns TRUE; otherwise the default procedure's
    // answer takes its place.
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// The seven colour messages have consecutive numbers, 0x0132 to 0x0138, so a range test covers
// them.
static bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

namespace {
// Runs the entry of a system message other than a command, a notification
// or a colour.
__attribute__((noinline)) BOOL RunWindowEntry(CWnd* pWnd, const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam,
                                              LPARAM lParam, LRESULT* pResult) {
    AFX_MSGCALL call;
    call.nMsg = message;
    call.wParam = wParam;
    call.lParam = lParam;
    BOOL handled = e->pfn(pWnd, call);
    // The result is passed on only when the handler kept the message. A handler that lets it by
    // leaves the caller to ask DefWindowProc.
    if (handled && pResult) *pResult = call.lResult;
    return handled;
}
}  // namespace

// The first test uses unsigned wrap-around: message - 1 turns 0 into the largest value, so just 1
// to WM_USER - 1 pass. The second does the same for the reflected range above WM_REFLECT_BASE.
// Commands, notifications and colours need the longer path, because they are routed by id and code
// or share one entry.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A system message or its reflection (the commands, notifications and
    // colours aside) whose memo holds its entry, or that it has none: most
    // messages.
    if (message - 1 < WM_USER - 1
            ? message != WM_COMMAND && message != WM_NOTIFY && !IsCtlColor(message)
            : message - (WM_REFLECT_BASE + 1) < WM_USER - 1 && !IsCtlColor(message - WM_REFLECT_BASE)) {
        const void* type = &typeid(*this);
        const AfxEntryMemo& memo = AfxEntryMemoSlot(type, message);
        // A slot serves several types and messages, so both must match. A match with a null entry
        // is an answer too: the class has no handler, and no search is needed.
        if (memo.type == type && memo.msg == message)
            return memo.entry != nullptr ? RunWindowEntry(this, memo.entry, message, wParam, lParam, pResult) : FALSE;
    }
    // Out of line, so that the answer above costs no frame.
    const auto dispatch = [this, message, wParam, lParam, pResult]() __attribute__((noinline)) -> BOOL {
        LRESULT lResult = 0;
        if (message == WM_COMMAND) {
            if (!OnCommand(wParam, lParam)) return FALSE;
            if (pResult) *pResult = 1;
            return TRUE;
        }
        if (message == WM_NOTIFY) {
            NMHDR* pNMHDR = (NMHDR*)lParam;
            // Without a header or a sending window there is nobody to reflect to or route from, so
            // the message goes to the default procedure.
            if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
            if (pResult) *pResult = lResult;
            return TRUE;
        }
        // The call is made up once an entry is found.
        UINT lookup = message;
        UINT code = 0;
        bool reflectedColour = false;
        // All colour messages share the one WM_CTLCOLOR entry, and the code tells them apart.
        // WM_CTLCOLORBTN, 0x0135, less WM_CTLCOLORMSGBOX, 0x0132, gives 3, which is CTLCOLOR_BTN.
        // Reflected ones work the same way from WM_REFLECT_BASE.
        if (IsCtlColor(message)) {
            lookup = WM_CTLCOLOR;
            code = message - WM_CTLCOLORMSGBOX;
        } else if (message >= WM_REFLECT_BASE && IsCtlColor(message - WM_REFLECT_BASE)) {
            lookup = WM_REFLECT_BASE + WM_CTLCOLOR;
            code = message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX;
            reflectedColour = true;
        }
        const AFX_MSGMAP_ENTRY* e = AfxFindWindowMessageEntry(this, lookup);
        if (e == nullptr) return FALSE;
        AFX_MSGCALL call;
        call.nMsg = message;
        call.wParam = wParam;
        call.lParam = lParam;
        call.nCode = code;
        BOOL handled = e->pfn(this, call);
        if (reflectedColour && call.lResult == 0) return FALSE;  // no brush: the parent decides
        if (handled && pResult) *pResult = call.lResult;
        return handled;
    };
    return dispatch();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Most classes the library registers have the default procedure itself.
    if (m_pfnSuper != nullptr && m_pfnSuper != &::DefWindowProcW)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Sends the message in progress to the former procedure with its original parameters, so a handler
// that changed its own arguments does not affect what is sent. It has meaning only inside a
// handler.
LRESULT CWnd::Default() {
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Returns a pointer into the thread state, which the next message overwrites. Copy the structure
// to keep it.
const MSG* PASCAL CWnd::GetCurrentMessage() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    state->lastSentMsg.time = (DWORD)::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    // The cast to short keeps the sign for monitors left of or above the primary one: a low word
    // of 0xFFF6 becomes -10, not 65526.
    state->lastSentMsg.pt.x = (short)LOWORD(pos);
    state->lastSentMsg.pt.y = (short)HIWORD(pos);
    return &state->lastSentMsg;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // A null lParam means a menu or an accelerator, and otherwise it names the control that sent
    // the command.
    if (hWndCtrl == nullptr) {
        if (nID == 0) return FALSE;
        // A command that became disabled since its menu was shown is dropped.
        class CTestCmdUI : public CCmdUI {
        public:
            // Starts as TRUE, so a command for which no update handler speaks up stays enabled.
            // The other overrides are empty because there is no menu item to change, only a
            // question to ask.
            BOOL m_bEnabled = TRUE;
            void Enable(BOOL bOn) override {
                m_bEnabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetRadio(BOOL) override {}
            void SetText(LPCTSTR) override {}
        } state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE counts as handled, so a disabled command is not passed on to the default procedure
        // either.
        if (!state.m_bEnabled) return TRUE;
        // The high word tells only a menu from an accelerator (0 or 1); both are routed as
        // CN_COMMAND.
        nCode = CN_COMMAND;
    } else {
        // The control gets the first chance at its own notification. Only when it declines is the
        // command routed through this window by id and code.
        if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled it
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // The id of the control that sent it (0 for a pop-up such as a tooltip,
    // whose idFrom names the tool instead).
    UINT nID = (UINT)pNMHDR->idFrom;
    if (::IsWindow(hWndCtrl))
        nID = (::GetWindowLongW(hWndCtrl, GWL_STYLE) & WS_CHILD) ? (UINT)::GetDlgCtrlID(hWndCtrl) : 0;
    int nCode = (int)pNMHDR->code;
    // As with commands, the control is asked before the parent's map. The reflected handler writes
    // its answer straight to pResult.
    if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // The notification code goes in the low word and WM_NOTIFY in the high word. NM_CLICK, -2,
    // becomes 0x004EFFFE, which cannot be mistaken for a command code, whose high word is 0.
    return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Turns a message the parent received into its reflected form and looks for it in this control's
// own map. The calls are qualified with CWnd, so overrides of OnWndMsg and OnCmdMsg in the control
// are not run for reflections. Messages not listed here are refused.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The control looks in its own map, so no id is needed and 0 is passed. The high word
        // marks the code as a reflected command and keeps it apart from the ordinary ones.
        if (CWnd::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        LRESULT dummy = 0;
        // Handlers write through this pointer, so a caller that wants no result still has to lend
        // them a place for it.
        AFX_NOTIFY notify{pResult ? pResult : &dummy, pNMHDR};
        return CWnd::OnCmdMsg(0, (int)MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        if (IsCtlColor(message)) return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
        return FALSE;
    }
}

// Offers the message in progress to a child. It must be called while the parent is handling that
// message, because the child is given lastSentMsg as it stands. A child without a permanent object
// on this thread has no map to ask, and FALSE sends the caller on to its own handling.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr) return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}


// Offers a queued message to the target window's object and then to each parent's in turn. The
// stop test comes after the call, so hWndStop itself is still asked. Windows without an object are
// stepped over.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

// The reflecting defaults of CWnd's own map.
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    LRESULT lResult = 0;
    // A child handler that gives no brush counts as not having handled the message, and the
    // default colours then apply.
    if (pWnd != nullptr && pWnd->SendChildNotifyLastMsg(&lResult)) return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int nIDCtl, tagDRAWITEMSTRUCT* lpDrawItemStruct) {
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    // hwndItem is the eighth field of the structure (after the handle-sized alignment).
    struct DrawItemHead {
        UINT CtlType, CtlID, itemID, itemAction, itemState;
        HWND hwndItem;
    };
    DrawItemHead* head = (DrawItemHead*)m.lParam;
    // For a menu item the handle field names a menu and not a child window, so there is no control
    // to reflect to.
    if (head != nullptr && head->CtlType != 1 /* ODT_MENU */ && ReflectLastMsg(head->hwndItem)) return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, tagMEASUREITEMSTRUCT* lpMeasureItemStruct) {
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    struct MeasureItemHead {
        UINT CtlType, CtlID;
    };
    MeasureItemHead* head = (MeasureItemHead*)m.lParam;
    if (head != nullptr && head->CtlType != 1) {
        // The measure structure carries no window handle, unlike the draw structure, so the
        // control is found by its id.
        HWND hWndChild = ::GetDlgItem(m_hWnd, (int)head->CtlID);
        if (hWndChild != nullptr && ReflectLastMsg(hWndChild)) return;
    }
    Default();
}

int CWnd::OnCompareItem(int nIDCtl, tagCOMPAREITEMSTRUCT* lpCompareItemStruct) {
    LRESULT lResult = 0;
    if (lpCompareItemStruct != nullptr && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult)) return (int)lResult;
    return (int)Default();
}

void CWnd::OnDeleteItem(int nIDCtl, tagDELETEITEMSTRUCT* lpDeleteItemStruct) {
    if (lpDeleteItemStruct != nullptr && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
    Default();
}

// The list box is the message's lParam; its answer comes back as the result.
int CWnd::OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex) {
    LRESULT lResult = 0;
    if (ReflectLastMsg((HWND)AfxGetThreadState()->lastSentMsg.lParam, &lResult)) return (int)lResult;
    return (int)Default();
}

int CWnd::OnCharToItem(UINT nChar, CListBox* pListBox, UINT nIndex) {
    LRESULT lResult = 0;
    if (ReflectLastMsg((HWND)AfxGetThreadState()->lastSentMsg.lParam, &lResult)) return (int)lResult;
    return (int)Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
    // Only for creation and destruction does lParam hold the child's handle. The mouse notices
    // carry coordinates there, which must not be looked up as a window.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) && ReflectLastMsg((HWND)lParam)) return;
    Default();
}

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    // lParam is 0 when the window's own scroll bar sent the message; only a scroll bar control has
    // a handle to reflect to.
    if (m.lParam != 0 && ReflectLastMsg((HWND)m.lParam)) return;
    Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    if (m.lParam != 0 && ReflectLastMsg((HWND)m.lParam)) return;
    Default();
}

// These entries give a window the reflecting behaviour by default. A class that handles one of the
// messages without calling CWnd's version cuts its child controls off from that reflection.
// WM_COMMAND and WM_NOTIFY are absent because OnWndMsg sends them to OnCommand and OnNotify before
// any entry is looked up.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_MESSAGE(WM_GETOBJECT, &CWnd::OnGetObject)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_CHARTOITEM()
    ON_WM_PARENTNOTIFY()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

// ---------------------------------------------------------------- messages
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendNotifyMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm) {
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // With bOnlyPerm the object's handler is called directly, past any procedure installed
        // over AfxWndProc, and children without an object are left out.
        if (bOnlyPerm) {
            CWnd* pWnd = FromHandlePermanent(hWndChild);
            if (pWnd != nullptr) AfxCallWndProc(pWnd, pWnd->m_hWnd, message, wParam, lParam);
        } else {
            ::SendMessageW(hWndChild, message, wParam, lParam);
        }
        // A child gets the message before its own descendants. The descent also goes through
        // children that were left out above, since objects may sit deeper down.
        if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// ---------------------------------------------------------------- style and text
BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLongW(hWnd, GWL_STYLE);
    // Bits are removed before they are added, so a bit named in both ends up set: style 5 with 1
    // removed and 3 added gives 7. FALSE below means that nothing had to change, not that the call
    // failed.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLongW(hWnd, GWL_STYLE, (LONG)dwNewStyle);
    // Some style changes show only after a SetWindowPos, for example with SWP_FRAMECHANGED. Size,
    // position, stacking and activation are held as they are.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLongW(hWnd, GWL_EXSTYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLongW(hWnd, GWL_EXSTYLE, (LONG)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowText(CString& rString) const {
    // The length leaves out the terminator while GetWindowTextW counts it, hence n + 1. The
    // reported length may be larger than the text, and ReleaseBuffer cuts the string to what was
    // really copied.
    int n = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(n), n + 1);
    rString.ReleaseBuffer();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, (WPARAM)(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return (HICON)SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const { return (HICON)SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL); }
BOOL CWnd::SetWindowContextHelpId(DWORD dwContextHelpId) {
    return SetProp(_T("TavContextHelpId"), (HANDLE)(UINT_PTR)dwContextHelpId);
}
// A window without the property yields null, which reads as help id 0.
DWORD CWnd::GetWindowContextHelpId() const { return (DWORD)(UINT_PTR)GetProp(_T("TavContextHelpId")); }

// ---------------------------------------------------------------- dialog items
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID); }
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return (int)::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    rString.Empty();
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (h == nullptr) return 0;
    int n = ::GetWindowTextLengthW(h);
    ::GetWindowTextW(h, rString.GetBufferSetLength(n), n + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

// Reads the whole trimmed text as a decimal number. Since 0 is both a valid value and the failure
// answer, only lpTrans tells them apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    // Set to FALSE first, so that each early return below reports failure without further work.
    if (lpTrans) *lpTrans = FALSE;
    LPCTSTR p = text;
    bool neg = false;
    if (bSigned && *p == '-') {
        neg = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // Tested after every digit, so v is at most 0xFFFFFFFF before the next multiplication and
        // cannot overflow 64 bits. "4294967296" is refused at its last digit.
        if (v > 0xFFFFFFFFull) return 0;
    }
    // Text left after the digits, as in "12a", makes the whole entry invalid.
    if (*p != 0) return 0;
    // The negative range reaches one further: "-2147483648" is accepted, while "2147483648" is
    // refused when bSigned is set.
    if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (lpTrans) *lpTrans = TRUE;
    return neg ? (UINT)(-(long long)v) : (UINT)v;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString s;
    if (bSigned) s.Format(_T("%d"), (int)nValue);
    else s.Format(_T("%u"), nValue);
    SetDlgItemText(nID, s);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return (UINT)SendDlgItemMessage(nIDButton, BM_GETCHECK); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Ids in the range are visited one by one, so the buttons of a group need consecutive ids.
    // Those that do not match are unchecked explicitly.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// ---------------------------------------------------------------- tree
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, AfxHwndOf(pWndNewParent))); }
// The owner set by SetOwner rides on the window as a property: the window
// system keeps none for a child window, and a property answers every object
// that wraps the handle and goes with the window.
static const wchar_t kTavOwnerProp[] = L"TavWndOwner";

CWnd* CWnd::GetOwner() const {
    HWND hWndOwner = (HWND)::GetPropW(m_hWnd, kTavOwnerProp);
    // The property may outlast the owner window, so the handle is checked before use. Otherwise
    // the window system's own owner is the answer.
    if (hWndOwner != nullptr && ::IsWindow(hWndOwner)) return FromHandle(hWndOwner);
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}
void CWnd::SetOwner(CWnd* pOwnerWnd) {
    HWND hWndOwner = AfxHwndOf(pOwnerWnd);
    if (hWndOwner != nullptr) ::SetPropW(m_hWnd, kTavOwnerProp, (HANDLE)hWndOwner);
    else ::RemovePropW(m_hWnd, kTavOwnerProp);
    // A top-level window's owner is also the window system's (stacking,
    // minimising); a child has none there.
    if (!(GetStyle() & WS_CHILD)) ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)hWndOwner);
}

// Climbs while the window is a child and so stops at the first one that is not, without going on
// to that window's owner.
CWnd* CWnd::GetParentOwner() const {
    HWND hWnd = m_hWnd;
    while (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND parent = ::GetParent(hWnd);
        if (parent == nullptr) break;
        hWnd = parent;
    }
    return FromHandle(hWnd);
}

// Follows the parent of a child and the owner of any other window until neither exists. From a
// control in an owned dialog it goes to the dialog and on to the dialog's owner.
CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    HWND hWndParent;
    while ((hWndParent = (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd)
                                                                       : ::GetWindow(hWnd, GW_OWNER)) != nullptr)
        hWnd = hWndParent;
    return FromHandle(hWnd);
}

// Follows owners only. A child window has none in the window system, so starting from a child
// returns the child itself.
CWnd* CWnd::GetTopLevelOwner() const {
    HWND hWnd = m_hWnd;
    HWND hWndOwner;
    while ((hWndOwner = ::GetWindow(hWnd, GW_OWNER)) != nullptr) hWnd = hWndOwner;
    return FromHandle(hWnd);
}

// Searches the direct children first and goes deeper only if none fits, so a direct child wins
// over a nested one with the same id. With bOnlyPerm a matching window without an object is passed
// over and the search continues.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND h = ::GetTopWindow(m_hWnd); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == nID) {
            CWnd* p = bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h);
            if (p != nullptr) return p;
        }
    }
    for (HWND h = ::GetTopWindow(m_hWnd); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd tmp(h);
        CWnd* p = tmp.GetDescendantWindow(nID, bOnlyPerm);
        // The wrapper is only borrowed for the recursive call. Clearing its handle lets the
        // destructor return without a map look-up.
        tmp.m_hWnd = nullptr;
        if (p != nullptr) return p;
    }
    return nullptr;
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    HWND hWnd = AfxHwndOf(pParent);
    // Without a parent the main window stands in, and if there is none either, the result is null.
    if (hWnd == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = AfxHwndOf(pMain);
    }
    while (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    // The returned owner is the first window that is not a child. GetParent of such a window gives
    // its owner, so this second climb goes on to the end of the owner chain, for callers that need
    // the outermost window.
    HWND hWndTop = hWnd;
    if (hWndTop != nullptr) {
        HWND h;
        while ((h = ::GetParent(hWndTop)) != nullptr) hWndTop = h;
    }
    if (pWndTop != nullptr) *pWndTop = hWndTop;
    return FromHandle(hWnd);
}

// ---------------------------------------------------------------- geometry
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, (LPPOINT)lpRect, 2); }
// A RECT is laid out as two POINTs, which is why two points are mapped.
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)lpRect, 2); }

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = AfxHwndOf(pAlternateOwner);
    if (hWndCenter == nullptr)
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea, rcCenter;
    if (!(dwStyle & WS_CHILD)) {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoW(::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        rcArea = mi.rcWork;
        // A hidden or minimised owner offers no useful place on screen, so the monitor's work area
        // is used as the centre instead.
        if (hWndCenter == nullptr || !::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)) rcCenter = rcArea;
        else ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
        // A child is positioned in its parent's client coordinates, so both rectangles are brought
        // into that system first.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
    }
    int x = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // The right edge is corrected before the left, and the bottom before the top, so a window too
    // large for the area keeps its top left corner in view. With an area of 0 to 200 and a width
    // of 300, x goes from -50 to -100 and then to 0.
    if (x + rcDlg.Width() > rcArea.right) x = rcArea.right - rcDlg.Width();
    if (x < rcArea.left) x = rcArea.left;
    if (y + rcDlg.Height() > rcArea.bottom) y = rcArea.bottom - rcDlg.Height();
    if (y < rcArea.top) y = rcArea.top;
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lets the bars with ids in the range take their space in stacking order, all sharing one layout
// structure, and gives what remains to the nIDLeftOver child. With reposQuery nothing is moved and
// only the resulting rectangle or size is reported.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout{};
    HWND hWndLeftOver = nullptr;
    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != nullptr) layout.rect = *lpRectClient;
    else ::GetClientRect(m_hWnd, &layout.rect);
    // A null hDWP marks a query, so no deferred positioning is started.
    if (nFlag != reposQuery) layout.hDWP = ::BeginDeferWindowPos(8);
    else layout.hDWP = nullptr;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        // The left-over window is tested first, so it is not treated as a bar even when its id
        // lies inside the range.
        if (nIDC == nIDLeftOver) hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild) != nullptr)
            ::SendMessageW(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }
    if (nFlag == reposQuery) {
        if (lpRectParam != nullptr) {
            if (bStretch) *lpRectParam = layout.rect;
            else {
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        return;
    }
    if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
        // For reposExtra the parameter holds margins, not a rectangle: a left and right of 4 turn
        // a span of 0 to 640 into 4 to 636.
        if (nFlag == reposExtra && lpRectParam != nullptr) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        CRect rc = layout.rect;
        if (layout.hDWP != nullptr)
            layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, nullptr, rc.left, rc.top, rc.Width(),
                                           rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The handle can also be null after a failed BeginDeferWindowPos or DeferWindowPos, and there
    // is then nothing to finish.
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

// ---------------------------------------------------------------- window DCs
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // Takes the handle out of the CDC, so that the base destructor does not delete a DC that
    // EndPaint has already given back.
    Detach();
}
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(AfxHwndOf(pWnd)) { Attach(::GetDC(m_hWnd)); }
// Detach both supplies the handle to release and empties the CDC, so the base destructor does not
// delete it. CWindowDC does the same.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(AfxHwndOf(pWnd)) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

// ---------------------------------------------------------------- class registration
const TCHAR _afxWnd[] = _T("AfxWnd");
const TCHAR _afxWndFrameOrView[] = _T("AfxFrameOrView");
const TCHAR _afxWndMDIFrame[] = _T("AfxMDIFrame");
const TCHAR _afxWndControlBar[] = _T("AfxControlBar");

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS wc;
    // A class that is already registered counts as success and keeps its existing settings, even
    // if they differ from the ones given here.
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &wc)) return TRUE;
    return ::RegisterClassW(lpWndClass) != 0;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // The names live as long as the program (one per distinct class).
    static thread_local CStringList names;
    HINSTANCE hInst = AfxGetInstanceHandle();
    CString name;
    // The name is built from the arguments, so equal arguments lead to the same class. A style of
    // 0xB without cursor, brush or icon gives a name ending in ":b".
    if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
        name.Format(_T("Afx:%p:%x"), (void*)hInst, nClassStyle);
    else
        name.Format(_T("Afx:%p:%x:%p:%p:%p"), (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
                    (void*)hIcon);
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) {
        const CString& s = names.GetNext(pos);
        if (s == name) return s;
    }
    WNDCLASS wc{};
    wc.style = nClassStyle;
    // AfxWndProc is not named here; the creation hook or SubclassWindow installs it on each
    // window. DefWindowProcW then becomes the former procedure, which CWnd::DefWindowProc calls
    // directly.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    // The name is stored before registration so that the pointer returned belongs to the list and
    // not to the local string, which ends with this call.
    POSITION pos = names.AddTail(name);
    wc.lpszClassName = names.GetAt(pos);
    if (!AfxRegisterClass(&wc)) {
        // The name is taken out again before the throw; a later call would otherwise find it and
        // return a class that was never registered.
        names.RemoveAt(pos);
        AfxThrowResourceException();
    }
    return names.GetAt(pos);
}

// Registers the classes whose flags are set, using one structure again and again. Each block sets
// the fields that differ, so a field left changed would carry over into the next class.
BOOL AfxEndDeferRegisterClass(LONG fToRegister) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    BOOL ok = TRUE;
    if (fToRegister & AFX_WND_REG) {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpszClassName = _afxWnd;
        // Failures are gathered, not returned at once: the remaining classes are still registered,
        // and the answer is TRUE only if all those asked for succeeded.
        ok &= AfxRegisterClass(&wc);
    }
    if (fToRegister & AFX_WNDFRAMEORVIEW_REG) {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        // A system colour is given as its index plus one, since index 0 would otherwise look like
        // no brush at all.
        wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_WINDOW + 1);
        wc.lpszClassName = _afxWndFrameOrView;
        ok &= AfxRegisterClass(&wc);
        // Reset so that the MDI frame class below does not inherit the window background.
        wc.hbrBackground = nullptr;
    }
    if (fToRegister & AFX_WNDMDIFRAME_REG) {
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = _afxWndMDIFrame;
        ok &= AfxRegisterClass(&wc);
    }
    if (fToRegister & AFX_WNDCONTROLBAR_REG) {
        wc.style = 0;
        wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1);
        wc.lpszClassName = _afxWndControlBar;
        ok &= AfxRegisterClass(&wc);
    }
    return ok;
}
