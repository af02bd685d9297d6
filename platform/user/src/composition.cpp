// Window composition: whether the display's desktop composes windows, and
// the glass of the frames that extend into their client area.
#include "platform/user/src/user_internal.h"

#include "user/dwmapi.h"

#include <atomic>

namespace tuser {
namespace {
// Desktop-wide switch, atomic so that DwmIsCompositionEnabled can read it without the window lock.
// Only TavSetDisplayComposition changes it.
std::atomic<bool> g_composed{false};
}  // namespace
}  // namespace tuser

using namespace tuser;

HRESULT WINAPI DwmIsCompositionEnabled(BOOL* enabled) {
    if (!enabled) return E_INVALIDARG;
    *enabled = g_composed.load() ? TRUE : FALSE;
    return S_OK;
}

HRESULT WINAPI DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins) {
    if (!margins) return E_INVALIDARG;
    Window* w;
    RECT whole;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        w = FromHandle(hwnd);
        if (!w || w == Desktop()) return E_HANDLE;
        if (!IsTopLevel(w)) return E_INVALIDARG;
        if (!g_composed.load()) return DWM_E_COMPOSITIONDISABLED;
        const RECT m{margins->cxLeftWidth, margins->cyTopHeight, margins->cxRightWidth, margins->cyBottomHeight};
        // A single non-zero margin, negative ones included, turns glass on; four zeros turn it
        // off.
        const bool glass = m.left != 0 || m.top != 0 || m.right != 0 || m.bottom != 0;
        // An unchanged request causes no repaint. With glass off the margins need no comparing, as
        // they are stored as zeros.
        if (glass == w->glass && (!glass || EqualRect(&m, &w->glassMargins))) return S_OK;
        w->glass = glass;
        w->glassMargins = glass ? m : RECT{0, 0, 0, 0};
        // In window coordinates: a window at (100, 50)-(500, 350) gives (0, 0, 400, 300).
        whole = RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
    }
    NotifyDisplay(w, TAV_DISPLAY_DAMAGED, &whole);
    return S_OK;
}

void TavSetDisplayComposition(BOOL on) {
    // The switch flips before the lock is taken. A DwmExtendFrameIntoClientArea that gets the lock
    // later sees composition off, and glass set earlier is cleared by the walk below.
    if (g_composed.exchange(on != FALSE) == (on != FALSE)) return;
    std::vector<HWND> tops, ended;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        for (Window* c : Desktop()->children) {
            tops.push_back(c->handle);
            // Switching on restores nothing: a window has to extend its frame again after glass
            // was cleared here.
            if (!on && c->glass) {
                c->glass = false;
                c->glassMargins = RECT{0, 0, 0, 0};
                ended.push_back(c->handle);
            }
        }
    }
    for (HWND h : ended) {
        Window* w = FromHandle(h);
        // The lock was released after the handles were gathered, so a window may be gone by now.
        if (!w) continue;
        const RECT whole{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
        NotifyDisplay(w, TAV_DISPLAY_DAMAGED, &whole);
    }
    // Posted rather than sent, so this call does not wait for the windows' procedures.
    for (HWND h : tops) PostMessageW(h, WM_DWMCOMPOSITIONCHANGED, 0, 0);
}

BOOL TavGetWindowGlass(HWND hwnd, RECT* client, RECT* opaque) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    if (!w || !IsTopLevel(w) || !w->glass || !g_composed.load()) return FALSE;
    // The client rectangle in window coordinates.
    RECT c = w->rcClient;
    OffsetRect(&c, -w->rcWindow.left, -w->rcWindow.top);
    const RECT& m = w->glassMargins;
    RECT inner{0, 0, 0, 0};
    // A negative margin makes the whole client area glass, which leaves `inner` empty.
    if (m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0) {
        // A client area of (8, 30)-(392, 292) with margins 10, 20, 10, 0 keeps (18, 50)-(382, 292)
        // opaque.
        inner = RECT{c.left + m.left, c.top + m.top, c.right - m.right, c.bottom - m.bottom};
        if (inner.left >= inner.right || inner.top >= inner.bottom) inner = RECT{0, 0, 0, 0};
    }
    if (client) *client = c;
    if (opaque) *opaque = inner;
    return TRUE;
}

UINT tuser::LayeredLook(const Window* w) {
    if (!(w->exStyle & WS_EX_LAYERED)) return 0;
    UINT look = 0;
    // Per-pixel alpha wins over constant alpha, so the two are not reported together. A constant
    // alpha of 255 counts as none.
    if (w->layeredUpdate && (w->layeredFlags & ULW_ALPHA)) look |= TAV_LAYERED_PERPIXEL;
    else if ((w->layeredAttrs && (w->layeredFlags & LWA_ALPHA) && w->layeredAlpha != 255) ||
             (w->layeredUpdate && w->layeredAlpha != 255))
        look |= TAV_LAYERED_ALPHA;
    if ((w->layeredAttrs && (w->layeredFlags & LWA_COLORKEY)) || (w->layeredUpdate && (w->layeredFlags & ULW_COLORKEY)))
        look |= TAV_LAYERED_KEY;
    return look;
}

UINT TavGetLayeredLook(HWND hwnd, COLORREF* key, BYTE* alpha) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Window* w = FromHandle(hwnd);
    // Here `key` and `alpha` stay unwritten. A layered window may also return 0, but with both
    // filled in.
    if (!w || !IsTopLevel(w) || !(w->exStyle & WS_EX_LAYERED)) return 0;
    if (key) *key = w->layeredKey;
    if (alpha) *alpha = w->layeredAlpha;
    return LayeredLook(w);
}
