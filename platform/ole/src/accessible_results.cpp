// WM_GETOBJECT answers: the tokens of LresultFromObject, the objects of
// windows, disconnection, and the recorded accessibility events.
#include "ole/winevents.h"

#include "core/module.h"

#include <deque>
#include <mutex>

namespace {

// One object handed out and not claimed yet.
struct PendingResult {
    // Positive number handed back as the LRESULT; a claim must match it exactly.
    LRESULT token;
    // Must be repeated by whoever claims the token.
    WPARAM wParam;
    IUnknown* pInterface;  // the interface asked for, with a reference
    // Holds no reference of its own; the one in pInterface keeps the object alive.
    IUnknown* pIdentity;   // its IUnknown, compared only
};

// Unclaimed results hold references, so the queue is bounded: the 257th pushes out the oldest,
// whose token then fails with E_INVALIDARG.
constexpr size_t kMaxPendingResults = 256;
constexpr size_t kMaxEvents = 1024;

// mu guards every other field. Code of other objects (Release, QueryInterface, the listener) runs
// only after it is unlocked, since std::mutex is not recursive.
struct AccState {
    std::mutex mu;
    std::deque<PendingResult> pending;
    // Starts at 1 because zero and negative answers have other meanings in
    // AccessibleObjectFromWindow.
    LRESULT nextToken = 1;
    std::deque<TAVWINEVENT> events;
    TAVWINEVENTPROC listener = nullptr;
    void* listenerData = nullptr;
};

AccState& State() {
    static AccState* s = new AccState;  // never destroyed: windows may still answer at exit
    return *s;
}

// The object's IUnknown, the identity that CoDisconnectObject compares.
IUnknown* IdentityOf(IUnknown* p) {
    IUnknown* pId = nullptr;
    if (FAILED(p->QueryInterface(IID_IUnknown, (void**)&pId)) || pId == nullptr) return p;
    // The reference goes at once, so the result is good for comparison only while someone else
    // keeps the object alive.
    pId->Release();
    return pId;
}

void ReleaseOutside(std::deque<PendingResult>& released) {
    for (PendingResult& r : released) r.pInterface->Release();
}

void STDMETHODCALLTYPE ExportedNotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    NotifyWinEvent(event, hwnd, idObject, idChild);
}

// Callers bind it from "user32.dll" at run time.
struct RegisterExports {
    RegisterExports() { TavRegisterExport(L"user32.dll", "NotifyWinEvent", (void*)&ExportedNotifyWinEvent); }
} g_registerExports;

}  // namespace

// Referenced by the library's link options, so that the export above is
// registered in every program that links the library.
extern "C" const int TavOleAccessibilityLinked = 1;

// Returns a positive token or a negative HRESULT. The reference from QueryInterface moves into the
// queue and stays until the token is claimed, the object is disconnected or newer results push it
// out.
LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk) {
    if (punk == nullptr) return (LRESULT)E_INVALIDARG;
    IUnknown* pInterface = nullptr;
    HRESULT hr = punk->QueryInterface(riid, (void**)&pInterface);
    if (FAILED(hr) || pInterface == nullptr) return (LRESULT)(FAILED(hr) ? hr : E_NOINTERFACE);
    IUnknown* pIdentity = IdentityOf(pInterface);
    std::deque<PendingResult> dropped;
    LRESULT token;
    {
        AccState& s = State();
        std::lock_guard<std::mutex> g(s.mu);
        token = s.nextToken++;
        if (s.nextToken <= 0) s.nextToken = 1;
        s.pending.push_back({token, wParam, pInterface, pIdentity});
        while (s.pending.size() > kMaxPendingResults) {
            dropped.push_back(s.pending.front());
            s.pending.pop_front();
        }
    }
    ReleaseOutside(dropped);  // outside the lock: a release may run anything
    return token;
}

// Redeems a token once: the entry leaves the queue, and a second call with the same token gets
// E_INVALIDARG.
HRESULT ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppvObject) {
    if (ppvObject == nullptr) return E_INVALIDARG;
    *ppvObject = nullptr;
    if (lResult <= 0) return E_INVALIDARG;
    PendingResult found{};
    {
        AccState& s = State();
        std::lock_guard<std::mutex> g(s.mu);
        auto it = s.pending.begin();
        while (it != s.pending.end() && it->token != lResult) ++it;
        // With a wrong wParam the entry stays queued, so the right caller can still claim it.
        if (it == s.pending.end() || it->wParam != wParam) return E_INVALIDARG;
        found = *it;
        // Erased under the same lock as the search, so two threads cannot both take this
        // reference.
        s.pending.erase(it);
    }
    HRESULT hr = found.pInterface->QueryInterface(riid, ppvObject);
    // The queue's reference goes even if the requested interface was refused; the token is spent
    // either way.
    found.pInterface->Release();
    return hr;
}

// Drops the results still waiting for this object, whatever interface each was asked for.
// Interfaces already claimed through ObjectFromLresult are unaffected.
HRESULT CoDisconnectObject(LPUNKNOWN pUnk, DWORD) {
    if (pUnk == nullptr) return E_INVALIDARG;
    IUnknown* pIdentity = IdentityOf(pUnk);
    std::deque<PendingResult> released;
    {
        AccState& s = State();
        std::lock_guard<std::mutex> g(s.mu);
        for (auto it = s.pending.begin(); it != s.pending.end();) {
            if (it->pIdentity == pIdentity) {
                released.push_back(*it);
                it = s.pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    ReleaseOutside(released);
    return S_OK;
}

int TavPendingAccessibleResults() {
    AccState& s = State();
    std::lock_guard<std::mutex> g(s.mu);
    return (int)s.pending.size();
}

HRESULT AccessibleObjectFromWindow(HWND hwnd, DWORD dwObjectID, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_INVALIDARG;
    *ppvObject = nullptr;
    if (!::IsWindow(hwnd)) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return E_INVALIDARG;
    }
    // The id travels sign-extended, as the window reads it back as a LONG.
    LRESULT lResult = ::SendMessageW(hwnd, WM_GETOBJECT, 0, (LPARAM)(LONG)dwObjectID);
    // The 0 here repeats the wParam sent with the message, which the window is expected to have
    // passed to LresultFromObject.
    if (lResult > 0) return ObjectFromLresult(lResult, riid, 0, ppvObject);
    if (lResult < 0) return (HRESULT)lResult;
    // Zero means the window offered no object of its own, so the standard one is built.
    return CreateStdAccessibleObject(hwnd, (LONG)dwObjectID, riid, ppvObject);
}

// Records the event, dropping the oldest beyond 1024, then calls the listener.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    AccState& s = State();
    TAVWINEVENTPROC listener;
    void* data;
    {
        std::lock_guard<std::mutex> g(s.mu);
        s.events.push_back({event, hwnd, idObject, idChild});
        if (s.events.size() > kMaxEvents) s.events.pop_front();
        // Both are copied under the lock, so they belong together and the listener can be called
        // unlocked; it may itself call functions of this module.
        listener = s.listener;
        data = s.listenerData;
    }
    if (listener != nullptr) listener(event, hwnd, idObject, idChild, data);
}

// Replaces both values together. A NotifyWinEvent that has already copied the old pair still calls
// the old listener.
void TavSetWinEventListener(TAVWINEVENTPROC proc, void* data) {
    AccState& s = State();
    std::lock_guard<std::mutex> g(s.mu);
    s.listener = proc;
    s.listenerData = data;
}

// A snapshot, oldest first; the record itself is kept until TavClearWinEvents.
std::vector<TAVWINEVENT> TavGetWinEvents() {
    AccState& s = State();
    std::lock_guard<std::mutex> g(s.mu);
    return std::vector<TAVWINEVENT>(s.events.begin(), s.events.end());
}

void TavClearWinEvents() {
    AccState& s = State();
    std::lock_guard<std::mutex> g(s.mu);
    s.events.clear();
}
