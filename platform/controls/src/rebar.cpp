// The "ReBarWindow32" window class: bands stacked one under the other, each
// holding a child window sized to the control's width and the band's child
// height. Fields a band does not keep read back as 0.
#include "controls/controls.h"
#include "controls/rebar.h"
#include "controls_internal.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavrebar {
namespace {

// Keeps an ordered list of bands for each window and turns it into child window positions. The
// insert and set messages check the caller's record, copy the fields its mask names into a Band
// and then run Layout; deleting and resizing run Layout too, so the children follow the list after
// each of these changes. Reading a band goes the other way, through Give, and moves nothing. The
// vector's order is the order on screen, and its index is the band number callers pass.
struct Band {
    HWND child = nullptr;
    UINT cxMinChild = 0, cyMinChild = 0;
    UINT cyChild = 0, cyMaxChild = 0, cyIntegral = 0;
    UINT cxIdeal = 0;
    UINT wID = 0;
    UINT fStyle = 0;
    LPARAM lParam = 0;
};

struct ReBar {
    std::vector<Band> bands;
};

// A band record the caller sized: at least up to the fields read, at most
// the whole record.
bool SizeOk(const REBARBANDINFOW* info) {
    // The record must reach through cxIdeal, so a shorter one that ends before lParam still
    // passes; Take and Give test for lParam on their own.
    return info != nullptr && info->cbSize >= offsetof(REBARBANDINFOW, cxIdeal) + sizeof(UINT) &&
           info->cbSize <= sizeof(REBARBANDINFOW);
}

// Fields the mask does not name stay as they were: defaults for a new band, earlier values for one
// being changed.
void Take(Band& band, const REBARBANDINFOW& info) {
    if (info.fMask & RBBIM_STYLE) band.fStyle = info.fStyle;
    if (info.fMask & RBBIM_CHILD) band.child = info.hwndChild;
    if (info.fMask & RBBIM_CHILDSIZE) {
        band.cxMinChild = info.cxMinChild;
        band.cyMinChild = info.cyMinChild;
        band.cyChild = info.cyChild;
        band.cyMaxChild = info.cyMaxChild;
        band.cyIntegral = info.cyIntegral;
    }
    if (info.fMask & RBBIM_IDEALSIZE) band.cxIdeal = info.cxIdeal;
    if (info.fMask & RBBIM_ID) band.wID = info.wID;
    if ((info.fMask & RBBIM_LPARAM) && info.cbSize >= offsetof(REBARBANDINFOW, lParam) + sizeof(LPARAM))
        band.lParam = info.lParam;
}

void Give(const Band& band, REBARBANDINFOW& info) {
    if (info.fMask & RBBIM_STYLE) info.fStyle = band.fStyle;
    if (info.fMask & RBBIM_CHILD) info.hwndChild = band.child;
    if (info.fMask & RBBIM_CHILDSIZE) {
        info.cxMinChild = band.cxMinChild;
        info.cyMinChild = band.cyMinChild;
        info.cyChild = band.cyChild;
        info.cyMaxChild = band.cyMaxChild;
        info.cyIntegral = band.cyIntegral;
    }
    if (info.fMask & RBBIM_IDEALSIZE) info.cxIdeal = band.cxIdeal;
    if (info.fMask & RBBIM_ID) info.wID = band.wID;
    // Writing lParam into a record that ends before it would overrun the caller's memory.
    if ((info.fMask & RBBIM_LPARAM) && info.cbSize >= offsetof(REBARBANDINFOW, lParam) + sizeof(LPARAM))
        info.lParam = band.lParam;
}

// Every band's child across the whole width, one band under the other.
void Layout(HWND h, const ReBar& s) {
    RECT rc;
    GetClientRect(h, &rc);
    int y = 0;
    for (const Band& band : s.bands) {
        // The larger height wins: cyChild 20 with cyMinChild 24 gives 24, so the next band starts
        // 24 lower. A band without a live child still takes up its height.
        const int height = (int)std::max(band.cyChild, band.cyMinChild);
        if (band.child != nullptr && IsWindow(band.child))
            SetWindowPos(band.child, nullptr, 0, y, rc.right - rc.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
        y += height;
    }
}

LRESULT CALLBACK ReBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    ReBar* p = tavctl::ProcState<ReBar>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    ReBar& s = *p;
    switch (msg) {
    case RB_INSERTBANDW: {
        auto* info = reinterpret_cast<const REBARBANDINFOW*>(l);
        if (!SizeOk(info)) return FALSE;
        Band band;
        Take(band, *info);
        const int at = (int)w;
        // An index of -1, or one at or past the end, appends.
        if (at < 0 || at >= (int)s.bands.size())
            s.bands.push_back(band);
        else
            s.bands.insert(s.bands.begin() + at, band);
        // The child must belong to this window before Layout runs, because SetWindowPos takes a
        // child's coordinates relative to its parent.
        if (band.child != nullptr && IsWindow(band.child) && GetParent(band.child) != h) SetParent(band.child, h);
        Layout(h, s);
        return TRUE;
    }
    case RB_SETBANDINFOW: {
        auto* info = reinterpret_cast<const REBARBANDINFOW*>(l);
        // w is unsigned, so an index of -1 is huge here and is refused, unlike on insertion.
        if (!SizeOk(info) || w >= s.bands.size()) return FALSE;
        Take(s.bands[w], *info);
        Layout(h, s);
        return TRUE;
    }
    case RB_DELETEBAND:
        if (w >= s.bands.size()) return FALSE;
        s.bands.erase(s.bands.begin() + (std::ptrdiff_t)w);
        Layout(h, s);
        return TRUE;
    case RB_GETBANDCOUNT: return (LRESULT)s.bands.size();
    case RB_GETROWCOUNT: return (LRESULT)s.bands.size();
    case RB_GETBANDINFOW: {
        auto* info = reinterpret_cast<REBARBANDINFOW*>(l);
        if (!SizeOk(info) || w >= s.bands.size()) return FALSE;
        Give(s.bands[w], *info);
        return TRUE;
    }
    case WM_SIZE: Layout(h, s); return 0;
    default: break;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavrebar

namespace tavctl {

BOOL RegisterReBar() { return RegisterControlClass(REBARCLASSNAMEW, tavrebar::ReBarProc); }

}  // namespace tavctl
