// Strips of the screen kept free by windows (app bars docked to an edge),
// told to the desktop by the display.
#include "platform/user/src/user_internal.h"

#include "user/display.h"

#include <map>
#include <set>
#include <mutex>

namespace tstrip {
namespace {
// Keeps two independent records per window under one mutex: the strip it reserves, and whether it
// counts as a bar. Setters change a record, release the lock, then mark the display pending, even
// if nothing changed. Readers copy data out under the lock.
struct Strip {
    UINT edge;
    RECT rc;
};
std::mutex g_lock;
std::map<HWND, Strip> g_strips;
std::set<HWND> g_bars;
}  // namespace
}  // namespace tstrip

void TavSetDesktopStrip(HWND hwnd, UINT edge, const RECT* strip) {
    if (hwnd == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(tstrip::g_lock);
        // A null strip or an edge above 3 withdraws the window's entry: edge 4 erases a strip set
        // earlier with edge 3.
        if (strip != nullptr && edge <= 3) tstrip::g_strips[hwnd] = tstrip::Strip{edge, *strip};
        else tstrip::g_strips.erase(hwnd);
    }
    TavMarkDisplayPending();
}

// On FALSE, the outputs are left untouched.
BOOL TavGetDesktopStrip(HWND hwnd, UINT* edge, RECT* strip) {
    std::lock_guard<std::mutex> lock(tstrip::g_lock);
    auto it = tstrip::g_strips.find(hwnd);
    if (it == tstrip::g_strips.end()) return FALSE;
    if (edge != nullptr) *edge = it->second.edge;
    if (strip != nullptr) *strip = it->second.rc;
    return TRUE;
}

void TavEnumDesktopStrips(TAVSTRIPPROC proc, void* data) {
    if (proc == nullptr) return;
    std::map<HWND, tstrip::Strip> strips;
    {
        std::lock_guard<std::mutex> lock(tstrip::g_lock);
        if (tstrip::g_strips.empty()) return;
        // Copied so that proc runs unlocked: it may call back into these functions, which would
        // deadlock on the non-recursive mutex. Its changes don't affect this pass, and the RECT
        // pointer it gets dies with the copy.
        strips = tstrip::g_strips;
    }
    for (const auto& [hwnd, strip] : strips) proc(hwnd, strip.edge, &strip.rc, data);
}

void TavSetDesktopBar(HWND hwnd, BOOL bar) {
    if (hwnd == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(tstrip::g_lock);
        if (bar) tstrip::g_bars.insert(hwnd);
        else tstrip::g_bars.erase(hwnd);
    }
    TavMarkDisplayPending();
}

BOOL TavIsDesktopBar(HWND hwnd) {
    std::lock_guard<std::mutex> lock(tstrip::g_lock);
    return tstrip::g_bars.count(hwnd) != 0;
}
