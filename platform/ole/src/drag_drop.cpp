// Drag and drop: the registry of drop targets, the drag cursors, the modal
// drag loop, and the seams through which the display carries drags to and
// from other programs.
#include "ole/dragdrop.h"
#include "ole/foreigndrag.h"

#include "ole/cursorart.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- targets
struct TargetRegistry {
    // Held only for map access; targets are called and released after it is unlocked, because they
    // may register or revoke in turn.
    std::mutex mu;
    std::map<HWND, IDropTarget*> targets;  // each with a reference
};

TargetRegistry& Targets() {
    // Never freed, so the map stays usable while other static objects are destroyed at exit.
    static TargetRegistry* r = new TargetRegistry;
    return *r;
}

// The registered target of hwnd or of its nearest ancestor, with a
// reference; *phwnd is the window it was registered for.
IDropTarget* FindTarget(HWND hwnd, HWND* phwnd) {
    TargetRegistry& r = Targets();
    std::lock_guard<std::mutex> g(r.mu);
    // The walk climbs only out of child windows. For an owned popup GetParent would return the
    // owner, which must not receive drags over its popup.
    for (; hwnd != nullptr; hwnd = (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr) {
        auto it = r.targets.find(hwnd);
        if (it == r.targets.end()) continue;
        // Taken under the lock, so that a revoke on another thread cannot free the target before
        // the caller uses it.
        it->second->AddRef();
        *phwnd = hwnd;
        return it->second;
    }
    *phwnd = nullptr;
    return nullptr;
}

// The display's hooks for drags beyond our windows.
std::atomic<const TAVOUTERDRAG*> g_outer{nullptr};

// A drag of another program over our windows: the target it is over, with
// a reference, and that target's last answer.
struct ForeignDrag {
    IDropTarget* target = nullptr;
    HWND hwnd = nullptr;
    DWORD effect = DROPEFFECT_NONE;
};
// Each thread follows its own foreign drag, so no lock is needed.
thread_local ForeignDrag t_foreign;

// The window under a point, or its nearest ancestor, that takes dropped
// files (WS_EX_ACCEPTFILES) when the data holds a file list.
HWND FileTaker(HWND hwnd, IDataObject* pDataObj) {
    FORMATETC fe{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Compared with S_OK, since S_FALSE is a success code yet no promise of a file list.
    if (pDataObj->QueryGetData(&fe) != S_OK) return nullptr;
    for (; hwnd != nullptr; hwnd = (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr)
        if (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return hwnd;
    return nullptr;
}

// Lets go of the target without calling DragLeave. The state is cleared before Release, so code
// run by the release finds no drag under way.
void ForgetForeign() {
    IDropTarget* p = t_foreign.target;
    t_foreign = ForeignDrag{};
    if (p != nullptr) p->Release();
}

// ---------------------------------------------------------------- cursors
const char* const kArrow[] = {
    "X",          "XX",       "X.X",      "X..X",      "X...X",    "X....X",   "X.....X",
    "X......X",   "X.......X", "X....XXXXX", "X..X..X", "X.X X..X", "XX   X..X", "      XX",
};
// The dots paint the inside white, giving the badges a solid ground over the arrow and the screen.
const char* const kBadgeBox[] = {
    "XXXXXXXXXXX", "X.........X", "X.........X", "X.........X", "X.........X", "X.........X",
    "X.........X", "X.........X", "X.........X", "X.........X", "XXXXXXXXXXX",
};
// Seven by seven, painted two pixels inside the eleven-wide box; the spaces leave its white
// showing.
const char* const kBadgePlus[] = {"   X   ", "   X   ", "   X   ", "XXXXXXX", "   X   ", "   X   ", "   X   "};
const char* const kBadgeLink[] = {"  XXXXX", "     XX", "    X X", "   X  X", "  X    ", " X     ", "X      "};

// A ring with a bar across it, on the cursor's own square.
void PaintNoEntry(TavCursorArt& art, int x0, int y0) {
    const int kSide = 15;
    std::vector<std::string> rows((size_t)kSide, std::string((size_t)kSide, ' '));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            double d = std::hypot(x - 7.0, y - 7.0);
            // The centre is (7, 7). (7, 0) lies 7.0 away and is on the ring; (4, 4) lies 4.2 away
            // on the diagonal and is on the bar; (4, 7) lies 3.0 away, off the diagonal, and stays
            // blank.
            if ((d >= 5.0 && d <= 7.4) || (d < 5.0 && std::abs(x - y) <= 1)) rows[(size_t)y][(size_t)x] = 'X';
        }
    }
    // These point into the strings of rows, which must not change until Paint returns.
    std::vector<const char*> lines;
    for (const std::string& r : rows) lines.push_back(r.c_str());
    art.Paint(lines.data(), kSide, x0, y0);
}

// Takes the count from the array's type, so it stays right when a picture gains or loses rows.
template <size_t N>
constexpr int Rows(const char* const (&)[N]) {
    return (int)N;
}

// The arrow comes first and the badge over it. No effect gets the ring, copy the plus and link its
// own sign, while a move shows the empty box.
HCURSOR MakeDragCursor(DWORD effect) {
    TavCursorArt art;
    art.Paint(kArrow, Rows(kArrow), 0, 0);
    if (effect == DROPEFFECT_NONE) {
        PaintNoEntry(art, 12, 14);
    } else {
        art.Paint(kBadgeBox, Rows(kBadgeBox), 12, 16);
        if (effect == DROPEFFECT_COPY) art.Paint(kBadgePlus, Rows(kBadgePlus), 14, 18);
        if (effect == DROPEFFECT_LINK) art.Paint(kBadgeLink, Rows(kBadgeLink), 14, 18);
    }
    return art.CreateCursor();
}

// ---------------------------------------------------------------- the loop
constexpr UINT_PTR kOverTimer = 1;
// Repeated calls let a target act while the mouse is still, such as scrolling near its edge.
constexpr UINT kOverPeriod = 50;  // ms between DragOver calls while the pointer rests

POINTL ToPointL(POINT pt) { return POINTL{pt.x, pt.y}; }

// The message-only window that holds the mouse during a drag.
HWND DragWindow() {
    // The class is registered once for the process, while the window below is one per thread,
    // since capture and timer messages go to the owning thread.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.lpszClassName = L"TavDragSource";
        return ::RegisterClassW(&wc);
    }();
    thread_local HWND hwnd = nullptr;
    if (atom != 0 && !::IsWindow(hwnd))
        hwnd = ::CreateWindowExW(0, L"TavDragSource", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return hwnd;
}

class DragLoop;
// The drag running on this thread. RevokeDragDrop reaches the loop through it, and DoDragDrop
// refuses a second drag while it is set.
thread_local DragLoop* t_pLoop = nullptr;

// One drag from start to end. The data and source are borrowed from the caller of DoDragDrop.
// After each Track at most one of m_pTarget and m_pOuter is set, so leaving or dropping concerns a
// single receiver.
class DragLoop {
public:
    DragLoop(IDataObject* pData, IDropSource* pSource, DWORD dwOKEffects)
        : m_pData(pData), m_pSource(pSource), m_ok(dwOKEffects) {}

    // Returns DRAGDROP_S_DROP, DRAGDROP_S_CANCEL or whatever other code the source ended the drag
    // with; *pdwEffect is not DROPEFFECT_NONE only after a drop that was accepted.
    HRESULT Run(DWORD* pdwEffect) {
        m_hwnd = DragWindow();
        if (m_hwnd == nullptr) return E_OUTOFMEMORY;
        t_pLoop = this;
        HCURSOR cursorBefore = ::GetCursor();
        // Where the message that started the drag happened.
        DWORD pos = ::GetMessagePos();
        // The SHORT casts keep the sign of positions left of or above the primary monitor: a low
        // word of 65436 is -100.
        m_pt = POINT{(SHORT)LOWORD(pos), (SHORT)HIWORD(pos)};
        ::SetCapture(m_hwnd);
        ::SetTimer(m_hwnd, kOverTimer, kOverPeriod, nullptr);
        // Runs before any message is awaited, so the window under the pointer is entered at once
        // and the source may already end the drag.
        HRESULT hr = Step(FALSE);
        while (hr == S_OK) {
            MSG msg;
            if (!TavGetModalMessage(&msg)) {
                // TavGetModalMessage has posted the quit message again, so the caller's own loop
                // still ends.
                hr = DRAGDROP_S_CANCEL;
            } else if (TavIsMouseMessage(msg.message)) {
                // Mouse messages are used up here and not dispatched, so windows under the pointer
                // do not react to the drag as to ordinary clicks.
                m_pt = msg.pt;
                hr = Step(FALSE);
            } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                // Keys are kept from the windows too. Any key message repeats the step, since
                // Ctrl, Shift or Alt may change the effect; only pressing Escape is reported as
                // such.
                hr = Step(msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE);
            } else if (msg.message == WM_TIMER && msg.hwnd == m_hwnd && msg.wParam == kOverTimer) {
                // The tick refreshes the receiver's answer without asking the source or looking
                // for a new target.
                if (m_pTarget != nullptr) {
                    Over(TavDragKeyState());
                    Feedback();
                } else if (m_pOuter != nullptr) {
                    // The other program's answer may have come meanwhile.
                    OverOuter(TavDragKeyState());
                    Feedback();
                }
            } else {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
                // Without the capture the release of the button might never arrive here and the
                // loop would not end.
                if (::GetCapture() != m_hwnd) hr = DRAGDROP_S_CANCEL;  // someone took the mouse
            }
        }
        ::KillTimer(m_hwnd, kOverTimer);
        DWORD effect = DROPEFFECT_NONE;
        if (hr == DRAGDROP_S_DROP) {
            // Done while t_pLoop is still set, so a target that revokes itself inside its Drop is
            // still noticed.
            effect = Drop();
        } else {
            // Covers cancelling and failure codes of the source alike; each call does nothing when
            // its kind of receiver is not current.
            Leave();
            LeaveOuter();
        }
        // If another window took the capture, it keeps it.
        if (::GetCapture() == m_hwnd) ::ReleaseCapture();
        ::SetCursor(cursorBefore);
        t_pLoop = nullptr;
        *pdwEffect = effect;
        return hr;
    }

    // RevokeDragDrop of a window the pointer is over: that target is not
    // called again.
    void TargetRevoked(HWND hwnd) {
        if (m_pTarget != nullptr && m_hwndTarget == hwnd) Forget();
    }

private:
    // Asks the source whether to go on and, if so, follows the pointer.
    HRESULT Step(BOOL fEscape) {
        DWORD keys = TavDragKeyState();
        // S_OK means go on; any other code stops the loop in Run. For a drop, the last tracking is
        // left to Drop.
        HRESULT hr = m_pSource->QueryContinueDrag(fEscape, keys);
        if (hr == S_OK) {
            Track(keys);
            Feedback();
        }
        return hr;
    }

    // Compares the window found under m_pt with the current one: the same window gets DragOver, a
    // different one gets DragEnter after the old target's DragLeave.
    void Track(DWORD keys) {
        HWND hwndUnder = ::WindowFromPoint(m_pt);
        if (hwndUnder == nullptr && g_outer.load() != nullptr) {
            // Over no window of ours: another program's window may take it.
            Leave();
            OverOuter(keys);
            return;
        }
        LeaveOuter();
        HWND hwndFound = nullptr;
        IDropTarget* pFound = FindTarget(hwndUnder, &hwndFound);
        // Windows are compared, not target objects, so one object registered for two windows still
        // sees a leave and an enter between them.
        if (pFound != nullptr && hwndFound == m_hwndTarget && m_pTarget != nullptr) {
            // The loop already holds a reference from when this window was entered.
            pFound->Release();
            Over(keys);
            return;
        }
        Leave();
        if (pFound == nullptr) return;
        // Takes over the reference that FindTarget added.
        m_pTarget = pFound;
        m_hwndTarget = hwndFound;
        // Goes in as the effects the source allows and comes back as the target's choice.
        DWORD effect = m_ok;
        HRESULT hr = m_pTarget->DragEnter(m_pData, keys, ToPointL(m_pt), &effect);
        // If the target was revoked during the call, Forget has already reset m_effect, and the
        // late answer must not replace that.
        if (m_pTarget != nullptr) m_effect = SUCCEEDED(hr) ? TavAllowedDropEffect(effect, m_ok) : DROPEFFECT_NONE;
    }

    // Needs a current target; both callers check for one first.
    void Over(DWORD keys) {
        DWORD effect = m_ok;
        HRESULT hr = m_pTarget->DragOver(keys, ToPointL(m_pt), &effect);
        if (m_pTarget != nullptr) m_effect = SUCCEEDED(hr) ? TavAllowedDropEffect(effect, m_ok) : DROPEFFECT_NONE;
    }

    // The target stays current during each call, so that revoking it
    // meanwhile (RevokeDragDrop, perhaps from its own destruction) takes it
    // off before the loop would touch it again.
    void Leave() {
        if (m_pTarget == nullptr) return;
        m_pTarget->DragLeave();
        Forget();
    }

    void OverOuter(DWORD keys) {
        // The hooks are picked once and kept until the drag leaves, so over, leave and drop go to
        // the same set even if TavSetOuterDrag changes it meanwhile.
        if (m_pOuter == nullptr) m_pOuter = g_outer.load();
        if (m_pOuter == nullptr) return;
        m_effect = TavAllowedDropEffect(m_pOuter->over(m_pData, m_pt, keys, m_ok), m_ok);
    }

    void LeaveOuter() {
        if (m_pOuter == nullptr) return;
        const TAVOUTERDRAG* p = m_pOuter;
        // Cleared before the hook runs, so a nested call finds nothing left to leave.
        m_pOuter = nullptr;
        m_effect = DROPEFFECT_NONE;
        p->leave();
    }

    // The drop at the final position: only over a target that would take it.
    DWORD Drop() {
        DWORD keys = TavDragKeyState();
        // Tracks once more, so the receiver has been entered and has answered for the final
        // position and keys before it is decided whether to drop.
        Track(keys);
        if (m_pOuter != nullptr) {
            // The scroll bit alone is not an acceptance.
            if ((m_effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE) {
                LeaveOuter();
                return DROPEFFECT_NONE;
            }
            const TAVOUTERDRAG* p = m_pOuter;
            // The drop itself ends the outer drag, so leave is not called as well.
            m_pOuter = nullptr;
            m_effect = DROPEFFECT_NONE;
            return TavAllowedDropEffect(p->drop(m_pData, m_pt, keys, m_ok), m_ok) & ~DROPEFFECT_SCROLL;
        }
        if (m_pTarget == nullptr || (m_effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE) {
            // A target that refuses gets DragLeave instead of Drop.
            Leave();
            return DROPEFFECT_NONE;
        }
        DWORD effect = m_ok;
        HRESULT hr = m_pTarget->Drop(m_pData, keys, ToPointL(m_pt), &effect);
        Forget();
        // Scrolling has no meaning in a final result: copy with the scroll bit is reported as
        // plain copy.
        return SUCCEEDED(hr) ? TavAllowedDropEffect(effect, m_ok) & ~DROPEFFECT_SCROLL : DROPEFFECT_NONE;
    }

    // Gives up the target without DragLeave. The fields are cleared before Release, because the
    // target's destruction may call RevokeDragDrop and so come back to this loop.
    void Forget() {
        if (m_pTarget == nullptr) return;
        IDropTarget* p = m_pTarget;
        m_pTarget = nullptr;
        m_hwndTarget = nullptr;
        m_effect = DROPEFFECT_NONE;
        p->Release();
    }

    // The source sees the current effect first and may set a cursor of its own; the standard one
    // is used only when it asks for it.
    void Feedback() {
        if (m_pSource->GiveFeedback(m_effect) == DRAGDROP_S_USEDEFAULTCURSORS)
            ::SetCursor(TavGetDragCursor(m_effect));
    }

    IDataObject* m_pData;
    IDropSource* m_pSource;
    // The effects the source allows; every answer is cut down to these.
    DWORD m_ok;
    HWND m_hwnd = nullptr;
    // Screen position from the latest mouse message; timer ticks and key steps reuse it.
    POINT m_pt{0, 0};
    IDropTarget* m_pTarget = nullptr;  // with a reference
    HWND m_hwndTarget = nullptr;
    const TAVOUTERDRAG* m_pOuter = nullptr;  // over another program's window
    DWORD m_effect = DROPEFFECT_NONE;  // the target's last answer
};

}  // namespace

// Waits for the next message of this thread. Returns FALSE for WM_QUIT, after posting it again
// with the same exit code so that outer loops see it too.
BOOL TavGetModalMessage(MSG* pMsg) {
    while (!::PeekMessageW(pMsg, nullptr, 0, 0, PM_REMOVE)) ::WaitMessage();
    if (pMsg->message != WM_QUIT) return TRUE;
    ::PostQuitMessage((int)pMsg->wParam);
    return FALSE;
}

// Two ranges are needed, as mouse messages over captions and borders have numbers apart from those
// over client areas.
BOOL TavIsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// Reduces an answer to one allowed effect, preferring move, then copy, then link. Copy and move
// answered with copy and link allowed gives copy; move answered with only copy allowed gives none.
// The scroll bit passes through even when it is not in dwAllowed.
DWORD TavAllowedDropEffect(DWORD dwAnswer, DWORD dwAllowed) {
    DWORD scroll = dwAnswer & DROPEFFECT_SCROLL;
    for (DWORD e : {(DWORD)DROPEFFECT_MOVE, (DWORD)DROPEFFECT_COPY, (DWORD)DROPEFFECT_LINK})
        if (dwAnswer & dwAllowed & e) return e | scroll;
    return DROPEFFECT_NONE | scroll;
}

// Builds the MK_ flags from GetKeyState, whose value is negative while a key is down. It reflects
// the messages this thread has taken so far, so it agrees with the message being handled.
DWORD TavDragKeyState() {
    static const struct {
        int vk;
        DWORD bit;
    } kKeys[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                 {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT}};
    DWORD keys = 0;
    for (const auto& k : kKeys)
        if (::GetKeyState(k.vk) < 0) keys |= k.bit;
    return keys;
}

// The handle is shared by all callers, who must not destroy it.
HCURSOR TavGetDragCursor(DWORD dwEffect) {
    static std::mutex mu;
    static std::map<DWORD, HCURSOR> cursors;  // kept for the process
    DWORD effect = dwEffect & ~DROPEFFECT_SCROLL;
    // Anything but one single known effect counts as none, so the map holds at most four cursors.
    if (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE && effect != DROPEFFECT_LINK) effect = DROPEFFECT_NONE;
    std::lock_guard<std::mutex> g(mu);
    HCURSOR& h = cursors[effect];
    // A failed creation leaves null in the map and is tried again at the next call.
    if (h == nullptr) h = MakeDragCursor(effect);
    return h;
}

// Keeps a reference to the target until the window is revoked or found destroyed. OLE must be
// initialized first.
HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget) {
    if (pDropTarget == nullptr) return E_INVALIDARG;
    if (!::IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
    if (!::TavIsOleInitialized()) return CO_E_NOTINITIALIZED;
    std::vector<IDropTarget*> stale;
    HRESULT hr = S_OK;
    {
        TargetRegistry& r = Targets();
        std::lock_guard<std::mutex> g(r.mu);
        // Windows destroyed without revoking lose their registration here.
        for (auto it = r.targets.begin(); it != r.targets.end();) {
            if (!::IsWindow(it->first)) {
                stale.push_back(it->second);
                it = r.targets.erase(it);
            } else {
                ++it;
            }
        }
        if (r.targets.count(hwnd) != 0) {
            // The earlier registration stays; it must be revoked before another target can take
            // the window.
            hr = DRAGDROP_E_ALREADYREGISTERED;
        } else {
            pDropTarget->AddRef();
            r.targets[hwnd] = pDropTarget;
        }
    }
    // Released only now, as a target's destruction may call back into the registry, whose lock is
    // not recursive.
    for (IDropTarget* p : stale) p->Release();
    return hr;
}

// Also takes the target out of a drag under way on this thread, so it gets no further calls, not
// even DragLeave.
HRESULT RevokeDragDrop(HWND hwnd) {
    if (hwnd == nullptr) return DRAGDROP_E_INVALIDHWND;
    IDropTarget* p = nullptr;
    {
        TargetRegistry& r = Targets();
        std::lock_guard<std::mutex> g(r.mu);
        auto it = r.targets.find(hwnd);
        if (it == r.targets.end()) return DRAGDROP_E_NOTREGISTERED;
        p = it->second;
        r.targets.erase(it);
    }
    // The loop and the foreign drag hold references of their own, which go before the registry's
    // reference is released below.
    if (t_pLoop != nullptr) t_pLoop->TargetRevoked(hwnd);
    if (t_foreign.target != nullptr && t_foreign.hwnd == hwnd) ForgetForeign();
    p->Release();
    return S_OK;
}

HRESULT DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects, LPDWORD pdwEffect) {
    // Set before the checks, so a caller that ignores the error still reads no effect.
    if (pdwEffect != nullptr) *pdwEffect = DROPEFFECT_NONE;
    if (pDataObj == nullptr || pDropSource == nullptr || pdwEffect == nullptr) return E_INVALIDARG;
    if ((dwOKEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)) == 0) return E_INVALIDARG;
    if (!::TavIsOleInitialized()) return CO_E_NOTINITIALIZED;
    // A drag started from inside another on this thread, say by a target's code, is refused: both
    // would share the capture window and t_pLoop.
    if (t_pLoop != nullptr) return E_UNEXPECTED;
    DragLoop loop(pDataObj, pDropSource, dwOKEffects);
    return loop.Run(pdwEffect);
}

// Only the pointer is stored, so the hooks must stay valid as long as a drag may use them; null
// switches outer drags off.
void TavSetOuterDrag(const TAVOUTERDRAG* pHooks) { g_outer.store(pHooks); }

// Plays the part of DragLoop::Track for a drag whose loop runs elsewhere. With valid arguments it
// returns S_OK even if the target fails; the outcome is in *pdwEffect.
HRESULT TavForeignDragOver(IDataObject* pDataObj, POINT pt, DWORD grfKeyState, DWORD dwOKEffects, DWORD* pdwEffect) {
    if (pdwEffect != nullptr) *pdwEffect = DROPEFFECT_NONE;
    if (pDataObj == nullptr || pdwEffect == nullptr) return E_INVALIDARG;
    HWND hwndFound = nullptr;
    HWND hwndUnder = ::WindowFromPoint(pt);
    IDropTarget* pFound = FindTarget(hwndUnder, &hwndFound);
    DWORD effect = dwOKEffects;
    HRESULT hr = S_OK;
    if (pFound != nullptr && t_foreign.target != nullptr && hwndFound == t_foreign.hwnd) {
        // The reference held in t_foreign is enough.
        pFound->Release();
        hr = t_foreign.target->DragOver(grfKeyState, ToPointL(pt), &effect);
    } else {
        TavForeignDragLeave();
        if (pFound == nullptr) {
            // Without a drop target, a window that takes files gets them.
            if ((dwOKEffects & DROPEFFECT_COPY) && FileTaker(hwndUnder, pDataObj) != nullptr)
                *pdwEffect = DROPEFFECT_COPY;
            return S_OK;
        }
        // Made current before DragEnter, so a revoke during that call clears it and is noticed
        // below.
        t_foreign.target = pFound;
        t_foreign.hwnd = hwndFound;
        hr = pFound->DragEnter(pDataObj, grfKeyState, ToPointL(pt), &effect);
    }
    // Revoked during the call: no answer.
    if (t_foreign.target == nullptr) return S_OK;
    t_foreign.effect = SUCCEEDED(hr) ? TavAllowedDropEffect(effect, dwOKEffects) : DROPEFFECT_NONE;
    *pdwEffect = t_foreign.effect;
    return S_OK;
}

void TavForeignDragLeave() {
    if (t_foreign.target == nullptr) return;
    t_foreign.target->DragLeave();
    ForgetForeign();
}

// Finishes a foreign drag: a last TavForeignDragOver at the final point, then either a file
// message, a leave or the target's Drop. Refusals also return S_OK, with no effect.
HRESULT TavForeignDrop(IDataObject* pDataObj, POINT pt, DWORD grfKeyState, DWORD dwOKEffects, DWORD* pdwEffect) {
    if (pdwEffect != nullptr) *pdwEffect = DROPEFFECT_NONE;
    if (pDataObj == nullptr || pdwEffect == nullptr) return E_INVALIDARG;
    DWORD effect = DROPEFFECT_NONE;
    TavForeignDragOver(pDataObj, pt, grfKeyState, dwOKEffects, &effect);
    // Copy without a current target can only come from the file-taking case; a target revoked
    // during the call leaves the effect at none.
    if (t_foreign.target == nullptr && effect == DROPEFFECT_COPY) {
        // WM_DROPFILES with the file list, which the window frees.
        HWND hwnd = FileTaker(::WindowFromPoint(pt), pDataObj);
        FORMATETC fe{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        if (hwnd == nullptr || FAILED(pDataObj->GetData(&fe, &m))) return S_OK;
        // The medium is released right after this, and the receiving window frees what it gets, so
        // it needs a copy of its own.
        HGLOBAL block = m.tymed == TYMED_HGLOBAL ? (HGLOBAL)OleDuplicateData(m.hGlobal, CF_HDROP, GMEM_MOVEABLE) : nullptr;
        ReleaseStgMedium(&m);
        // The block must hold at least the 20-byte DROPFILES header, whose fields are written
        // below.
        BYTE* p = block != nullptr && ::GlobalSize(block) >= 20 ? (BYTE*)::GlobalLock(block) : nullptr;
        if (p == nullptr) {
            if (block != nullptr) ::GlobalFree(block);
            return S_OK;
        }
        POINT client = pt;
        ::ScreenToClient(hwnd, &client);
        RECT rc{};
        ::GetClientRect(hwnd, &rc);
        const BOOL nonClient = ::PtInRect(&rc, client) ? FALSE : TRUE;
        // The drop point is at offsets 4 and 8 of the header and the non-client flag at 12; memcpy
        // avoids any assumption about alignment.
        memcpy(p + 4, &client.x, 4);
        memcpy(p + 8, &client.y, 4);
        memcpy(p + 12, &nonClient, 4);
        ::GlobalUnlock(block);
        // Once posted, the block belongs to the window; if posting fails it is still ours to free.
        if (!::PostMessageW(hwnd, WM_DROPFILES, (WPARAM)block, 0)) {
            ::GlobalFree(block);
            return S_OK;
        }
        *pdwEffect = DROPEFFECT_COPY;
        return S_OK;
    }
    if (t_foreign.target == nullptr || (effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE) {
        // The target was entered but would not take the data, so it must hear that the drag is
        // over.
        TavForeignDragLeave();
        return S_OK;
    }
    IDropTarget* p = t_foreign.target;
    // ForgetForeign drops the drag's reference, so this one carries the target through its Drop.
    // With the state already empty, a revoke or a new foreign drag during that call does not meet
    // the finished one.
    p->AddRef();
    ForgetForeign();
    effect = dwOKEffects;
    HRESULT hr = p->Drop(pDataObj, grfKeyState, ToPointL(pt), &effect);
    p->Release();
    *pdwEffect = SUCCEEDED(hr) ? TavAllowedDropEffect(effect, dwOKEffects) & ~DROPEFFECT_SCROLL : DROPEFFECT_NONE;
    return S_OK;
}
