// System metrics, parameters, monitors and colour schemes of the virtual screen.
#include "platform/user/src/input_internal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace tuser::in {
namespace {

// Taken off the bottom of the primary monitor's work area wherever that area is rebuilt: a
// 1920x1080 screen gets a work area ending at 1040. It is in pixels and is not scaled by the
// resolution.
const int kTaskBar = 40;  // the task bar along the bottom of the primary monitor

// A negative height asks GDI for a character height instead of a cell height, so the -12 passed by
// callers here means 12-pixel characters at 96 dots per inch. The zeroed structure also keeps the
// face name terminated, since at most LF_FACESIZE - 1 characters are copied.
LOGFONTW UiFont(int height, int weight = FW_NORMAL) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    wcsncpy(lf.lfFaceName, L"Segoe UI", LF_FACESIZE - 1);
    return lf;
}

// All sizes are for 96 dots per inch, the form in which Settings keeps them. ScaledNcm and
// ScaledNcmSizes convert on the way out, StoreNcm on the way in.
NONCLIENTMETRICSW DefaultNcm() {
    NONCLIENTMETRICSW n{};
    n.cbSize = sizeof(n);
    n.iBorderWidth = 1;
    n.iScrollWidth = 17;
    n.iScrollHeight = 17;
    n.iCaptionWidth = 36;
    n.iCaptionHeight = 21;
    n.lfCaptionFont = UiFont(-12);
    n.iSmCaptionWidth = 17;
    n.iSmCaptionHeight = 19;
    n.lfSmCaptionFont = UiFont(-12);
    n.iMenuWidth = 19;
    n.iMenuHeight = 19;
    n.lfMenuFont = UiFont(-12);
    n.lfStatusFont = UiFont(-12);
    n.lfMessageFont = UiFont(-12);
    n.iPaddedBorderWidth = 4;
    return n;
}

// Both rectangles are in virtual screen coordinates, with the right and bottom edges outside the
// area.
struct Monitor {
    RECT rc;
    RECT work;
};

// One instance exists, reached through S(). The mutex guards every field except `published`, which
// is atomic. It is not recursive, so code holding it must not call helpers that lock it
// themselves, such as Value, ScaledNcmSizes or StoreNcm.
struct Settings {
    std::mutex m;
    // The monitor list readers see, without the lock: a copy published
    // whenever `monitors` changes. Copies stay (one per layout seen), so a
    // reader never holds a freed one.
    std::atomic<const std::vector<Monitor>*> published{nullptr};
    // Owns each distinct layout published so far. Entries are only added, which is what lets a
    // bare pointer in `published`, or one cached by a thread, stay valid.
    std::vector<std::unique_ptr<const std::vector<Monitor>>> layouts;
    NONCLIENTMETRICSW ncm;  // at 96 dots per inch
    ICONMETRICSW icons;
    // The icon title font at 96 dots per inch, and the one that counts: reads of the icon metrics
    // overwrite their lfFont with this one, scaled.
    LOGFONTW iconFont;
    // The working copy, changed only under the lock and followed by PublishMonitors. It holds at
    // least one entry, and entry 0 is the primary monitor; much code here indexes [0] without a
    // check.
    std::vector<Monitor> monitors;
    bool highContrast = false;
    // True while savedColors holds the colours from before high contrast was switched on. Whenever
    // highContrast is true this is true too, so switching off has something to restore.
    bool colorsSaved = false;
    COLORREF savedColors[31];
    COLORREF defaultColors[31];  // the drawing layer's table when settings were first read
    std::map<UINT, DWORD> values;  // keyed by the SPI_GET action
    UINT dblClickTime = 500;
    int dblClickW = 4, dblClickH = 4;
    int dragW = 4, dragH = 4;
    bool swapped = false;
};

// Order matters: the same rectangles in another order are a different layout, because position
// decides the primary monitor and the handles. The size test comes first since std::equal with
// three iterators reads b for as many entries as a has.
bool SameMonitors(const std::vector<Monitor>& a, const std::vector<Monitor>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Monitor& x, const Monitor& y) {
               return EqualRect(&x.rc, &y.rc) && EqualRect(&x.work, &y.work);
           });
}

// Makes `monitors` what readers see; after every change, under the lock.
void PublishMonitors(Settings& s) {
    // Going from layout A to B and back to A publishes A's old copy again. The store then grows
    // only with the number of distinct layouts, and A gets back the same address, hence the same
    // stamp.
    for (const auto& l : s.layouts)
        if (SameMonitors(*l, s.monitors)) {
            // The release store pairs with the acquire loads of the readers, so a thread that sees
            // the pointer also sees the finished vector behind it.
            s.published.store(l.get(), std::memory_order_release);
            return;
        }
    // The copy is owned before it is published. The outer vector may reallocate as it grows, but
    // that moves only the unique_ptrs, so addresses already handed out hold.
    s.layouts.push_back(std::make_unique<const std::vector<Monitor>>(s.monitors));
    s.published.store(s.layouts.back().get(), std::memory_order_release);
}

// Takes no lock: S() calls it before anyone else can see the object, and TavResetSystemSettings
// calls it with the lock held. It must not call S(), which would re-enter the static's
// initialisation on first use. The stored layouts are left alone because readers may still point
// at them.
void Defaults(Settings& s) {
    s.ncm = DefaultNcm();
    s.icons = ICONMETRICSW{};
    s.icons.cbSize = sizeof(ICONMETRICSW);
    s.icons.iHorzSpacing = 75;
    s.icons.iVertSpacing = 75;
    s.icons.iTitleWrap = 1;
    s.iconFont = UiFont(-12);
    s.icons.lfFont = s.iconFont;
    int w = 0, h = 0;
    TavGetScreenSettings(&w, &h, nullptr, nullptr);
    s.monitors = {Monitor{RECT{0, 0, w, h}, RECT{0, 0, w, h - kTaskBar}}};
    PublishMonitors(s);
    s.highContrast = false;
    // Assigning the whole map also drops keys added later, such as SPI_GETANIMATION. For actions
    // in the 0x1000 and 0x2000 ranges the keys double as the list of what is supported:
    // SystemParametersInfoW fails for one that has no entry here.
    s.values = {
        {SPI_GETBEEP, TRUE},
        {SPI_GETKEYBOARDSPEED, 31},
        {SPI_GETKEYBOARDDELAY, 1},
        {SPI_GETMENUDROPALIGNMENT, FALSE},
        {SPI_GETDRAGFULLWINDOWS, TRUE},
        {SPI_GETKEYBOARDPREF, FALSE},
        {SPI_GETSCREENREADER, FALSE},
        {SPI_GETFONTSMOOTHING, TRUE},
        {SPI_GETSNAPTODEFBUTTON, FALSE},
        {SPI_GETMOUSEHOVERWIDTH, 4},
        {SPI_GETMOUSEHOVERHEIGHT, 4},
        {SPI_GETMOUSEHOVERTIME, 400},
        {SPI_GETWHEELSCROLLLINES, 3},
        {SPI_GETMENUSHOWDELAY, 400},
        {SPI_GETWHEELSCROLLCHARS, 3},
        {SPI_GETSHOWIMEUI, TRUE},
        {SPI_GETMOUSESPEED, 10},
        {SPI_GETACTIVEWINDOWTRACKING, FALSE},
        {SPI_GETMENUANIMATION, TRUE},
        {SPI_GETCOMBOBOXANIMATION, TRUE},
        {SPI_GETLISTBOXSMOOTHSCROLLING, TRUE},
        {SPI_GETGRADIENTCAPTIONS, TRUE},
        {SPI_GETKEYBOARDCUES, FALSE},
        {SPI_GETACTIVEWNDTRKZORDER, FALSE},
        {SPI_GETHOTTRACKING, TRUE},
        {SPI_GETMENUFADE, TRUE},
        {SPI_GETSELECTIONFADE, TRUE},
        {SPI_GETTOOLTIPANIMATION, TRUE},
        {SPI_GETTOOLTIPFADE, TRUE},
        {SPI_GETCURSORSHADOW, TRUE},
        {SPI_GETMOUSESONAR, FALSE},
        {SPI_GETMOUSECLICKLOCK, FALSE},
        {SPI_GETMOUSEVANISH, TRUE},
        {SPI_GETFLATMENU, TRUE},
        {SPI_GETDROPSHADOW, TRUE},
        {SPI_GETBLOCKSENDINPUTRESETS, FALSE},
        {SPI_GETUIEFFECTS, TRUE},
        {SPI_GETDISABLEOVERLAPPEDCONTENT, FALSE},
        {SPI_GETCLIENTAREAANIMATION, TRUE},
        {SPI_GETCLEARTYPE, TRUE},
        {SPI_GETSPEECHRECOGNITION, FALSE},
        {SPI_GETFOREGROUNDLOCKTIMEOUT, 200000},
        {SPI_GETACTIVEWNDTRKTIMEOUT, 0},
        {SPI_GETFOREGROUNDFLASHCOUNT, 3},
        {SPI_GETCARETWIDTH, 1},
        {SPI_GETMOUSECLICKLOCKTIME, 1200},
        {SPI_GETFONTSMOOTHINGTYPE, 2},
        {SPI_GETFONTSMOOTHINGCONTRAST, 1200},
        {SPI_GETFOCUSBORDERWIDTH, 1},
        {SPI_GETFOCUSBORDERHEIGHT, 1},
        {SPI_GETFONTSMOOTHINGORIENTATION, 1},
        {SPI_GETSHOWSOUNDS, FALSE},
        {SPI_GETICONTITLEWRAP, TRUE},
    };
    s.dblClickTime = 500;
    s.dblClickW = s.dblClickH = 4;
    s.dragW = s.dragH = 4;
    s.swapped = false;
}

// The first call builds the settings, and C++ makes other threads wait until that is done. The
// object is not deleted, so it can still be used while other statics are destroyed at exit.
Settings& S() {
    static Settings* s = [] {
        auto* p = new Settings;
        Defaults(*p);
        // The table covers colour indexes 0 to 30. TavResetSystemSettings puts these colours back,
        // so S() has to run before anything changes them.
        for (int i = 0; i < 31; ++i) p->defaultColors[i] = GetSysColor(i);
        return p;
    }();
    return *s;
}

// A resolution of zero or less counts as 96, which also keeps the divisor in StoreNcm and in the
// icon font setters above zero. It does not touch the settings mutex, so it may be called with
// that held.
int Dpi() {
    int dpi = 96;
    TavGetScreenSettings(nullptr, nullptr, nullptr, &dpi);
    return dpi > 0 ? dpi : 96;
}

// MulDiv keeps the sign and rounds to the nearest whole number: -12 at 144 dots per inch becomes
// -18, and at 120 it becomes -15.
void ScaleFont(LOGFONTW& lf) { lf.lfHeight = MulDiv(lf.lfHeight, Dpi(), 96); }

// The metrics with their sizes at the current resolution; the fonts as
// kept.
NONCLIENTMETRICSW ScaledNcmSizes() {
    NONCLIENTMETRICSW n;
    {
        // The lock covers only the copy, and the scaling works on that copy. Callers must not hold
        // the lock on entry.
        std::lock_guard<std::mutex> g(S().m);
        n = S().ncm;
    }
    const int dpi = Dpi();
    // iBorderWidth is left out on purpose of the list and stays in plain pixels; StoreNcm leaves
    // out the same field, so the two remain inverses. As an example, a scroll width of 17 at 144
    // dots per inch is 25.5, rounded to 26.
    for (int* v : {&n.iScrollWidth, &n.iScrollHeight, &n.iCaptionWidth, &n.iCaptionHeight, &n.iSmCaptionWidth,
                   &n.iSmCaptionHeight, &n.iMenuWidth, &n.iMenuHeight, &n.iPaddedBorderWidth})
        *v = MulDiv(*v, dpi, 96);
    return n;
}

// ScaledNcmSizes leaves the fonts at 96 dots per inch, so scaling them here happens exactly once.
// MetricValue needs no fonts and uses the cheaper function.
NONCLIENTMETRICSW ScaledNcm() {
    NONCLIENTMETRICSW n = ScaledNcmSizes();
    for (LOGFONTW* f : {&n.lfCaptionFont, &n.lfSmCaptionFont, &n.lfMenuFont, &n.lfStatusFont, &n.lfMessageFont})
        ScaleFont(*f);
    return n;
}

// Stores metrics given at the current resolution back at 96 dots per inch.
void StoreNcm(const NONCLIENTMETRICSW& given, bool padded) {
    int dpi = Dpi();
    // Undoes the scaling with the same rounding: a scroll width read as 26 at 144 dots per inch
    // goes back to 17, since 26 * 96 / 144 is 17.33.
    auto un = [&](int v) { return MulDiv(v, 96, dpi); };
    NONCLIENTMETRICSW n = given;
    // The caller's structure may carry the shorter, older size; the kept one is recorded at full
    // size.
    n.cbSize = sizeof(n);
    for (int* v : {&n.iScrollWidth, &n.iScrollHeight, &n.iCaptionWidth, &n.iCaptionHeight, &n.iSmCaptionWidth,
                   &n.iSmCaptionHeight, &n.iMenuWidth, &n.iMenuHeight, &n.iPaddedBorderWidth})
        *v = un(*v);
    for (LOGFONTW* f : {&n.lfCaptionFont, &n.lfSmCaptionFont, &n.lfMenuFont, &n.lfStatusFont, &n.lfMessageFont})
        f->lfHeight = un(f->lfHeight);
    std::lock_guard<std::mutex> g(S().m);
    // The older structure ends before iPaddedBorderWidth, so the caller gave no value for it. The
    // kept width, already at 96 dots per inch, is carried over, or a set through the old structure
    // would reset it to zero.
    if (!padded) n.iPaddedBorderWidth = S().ncm.iPaddedBorderWidth;
    S().ncm = n;
}

// Looks up without inserting, and an unknown key reads as 0. It takes the lock itself, so call it
// only when the lock is not held.
DWORD Value(UINT get) {
    std::lock_guard<std::mutex> g(S().m);
    auto it = S().values.find(get);
    return it == S().values.end() ? 0 : it->second;
}

// Needs at least one monitor. The result is the bounding box, including any gaps between monitors:
// {0,0,1920,1080} with {-1280,0,0,1024} to its left gives {-1280,0,1920,1080}.
RECT Union(const std::vector<Monitor>& ms) {
    RECT u = ms[0].rc;
    for (auto& m : ms) {
        u.left = std::min(u.left, m.rc.left);
        u.top = std::min(u.top, m.rc.top);
        u.right = std::max(u.right, m.rc.right);
        u.bottom = std::max(u.bottom, m.rc.bottom);
    }
    return u;
}

// Runs f on the monitor list as last published, without the lock or a
// copy.
template <class F>
auto WithMonitors(F&& f) {
    // The pointer is not null, because S() publishes a first layout before it returns. f sees one
    // unchanging layout for its whole run, even if another thread publishes a new one meanwhile.
    return f(*S().published.load(std::memory_order_acquire));
}

std::vector<Monitor> Monitors() {
    return WithMonitors([](const std::vector<Monitor>& ms) { return ms; });
}

// Indexed by the COLOR_ constants: entry 5, COLOR_WINDOW, is black and entry 8, COLOR_WINDOWTEXT,
// is white. TavSetHighContrast applies all 31 at once.
const COLORREF kHighContrast[31] = {
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(128, 0, 128),   RGB(0, 128, 0),   RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 0),   RGB(0, 128, 0),     RGB(0, 0, 0),       RGB(26, 235, 255), RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(128, 128, 128), RGB(63, 242, 63),   RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(192, 192, 192), RGB(255, 255, 0),   RGB(128, 0, 128),   RGB(0, 128, 0),   RGB(128, 0, 128),
    RGB(0, 0, 0)};

// Only the SPIF_SENDCHANGE bit has an effect. Call this after releasing the settings lock: windows
// of the calling thread handle the message at once and may ask for metrics, which takes the same
// lock.
void SendChange(UINT action, UINT winIni) {
    if (winIni & SPIF_SENDCHANGE) Broadcast(WM_SETTINGCHANGE, action, 0);
}

constexpr int kDialogFrame = 3;
// A minimized window is its caption between two dialog frames.
int MinimizedHeight(const NONCLIENTMETRICSW& n) { return n.iCaptionHeight + 1 + 2 * kDialogFrame; }

}  // namespace

// Serves both GetSystemMetrics and Metric. Sizes come from the scaled metrics, and the rest from
// the settings under the lock. An unknown index gives 0, which a caller cannot tell from a real
// zero.
int MetricValue(int index) {
    // Has to come before the guard below, because it locks the same mutex.
    const NONCLIENTMETRICSW n = ScaledNcmSizes();
    int frameX = 1 + 3;  // border plus dialog frame
    int pad = n.iPaddedBorderWidth;
    std::lock_guard<std::mutex> g(S().m);
    Settings& s = S();
    const RECT primary = s.monitors[0].rc;
    const RECT work = s.monitors[0].work;
    const RECT virt = Union(s.monitors);
    switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_CXVSCROLL: return n.iScrollWidth;
    case SM_CYHSCROLL: return n.iScrollHeight;
    // The kept caption height leaves out one pixel that the metric includes: 21 at 96 dots per
    // inch is reported as 22. The menu and small caption heights follow the same rule.
    case SM_CYCAPTION: return n.iCaptionHeight + 1;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CYVTHUMB: return n.iScrollHeight;
    case SM_CXHTHUMB: return n.iScrollWidth;
    case SM_CXICON: case SM_CYICON: return MulDiv(32, Dpi(), 96);
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return n.iMenuHeight + 1;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // The client height of a maximized window: with a work area 1040 high and the default caption
    // at 96 dots per inch, 1040 - 22 = 1018.
    case SM_CYFULLSCREEN: return work.bottom - work.top - (n.iCaptionHeight + 1);
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return n.iScrollWidth;
    case SM_CXHSCROLL: return n.iScrollHeight;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return s.swapped ? 1 : 0;
    case SM_CXMIN: return 132;
    // At the defaults and 96 dots per inch this is 22 + 2 * (4 + 4) + 8 = 46. SM_CYMINTRACK uses
    // the same sum, so change both together.
    case SM_CYMIN: return n.iCaptionHeight + 1 + 2 * (frameX + pad) + 8;
    case SM_CXSIZE: return n.iCaptionWidth;
    case SM_CYSIZE: return n.iCaptionHeight;
    case SM_CXFRAME: case SM_CYFRAME: return frameX;
    case SM_CXMINTRACK: return 132;
    case SM_CYMINTRACK: return n.iCaptionHeight + 1 + 2 * (frameX + pad) + 8;
    case SM_CXDOUBLECLK: return s.dblClickW;
    case SM_CYDOUBLECLK: return s.dblClickH;
    case SM_CXICONSPACING: return s.icons.iHorzSpacing;
    case SM_CYICONSPACING: return s.icons.iVertSpacing;
    // operator[] may insert a missing key, so even this read needs the lock that is held here.
    case SM_MENUDROPALIGNMENT: return s.values[SPI_GETMENUDROPALIGNMENT] ? 1 : 0;
    case SM_PENWINDOWS: return 0;
    case SM_DBCSENABLED: return 0;
    case SM_CMOUSEBUTTONS: return 5;
    case SM_SECURE: return 0;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXMINSPACING: return 160;
    // With the defaults at 96 dots per inch, 21 + 1 + 2 * 3 = 28.
    case SM_CYMINSPACING: return MinimizedHeight(n);
    case SM_CXSMICON: case SM_CYSMICON: return MulDiv(16, Dpi(), 96);
    case SM_CYSMCAPTION: return n.iSmCaptionHeight + 1;
    case SM_CXSMSIZE: return n.iSmCaptionWidth;
    case SM_CYSMSIZE: return n.iSmCaptionHeight;
    case SM_CXMENUSIZE: return n.iMenuWidth;
    case SM_CYMENUSIZE: return n.iMenuHeight;
    case SM_ARRANGE: return 8;  // ARW_HIDE
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return MinimizedHeight(n);
    // Measured over the whole virtual screen, so a window can be sized across all monitors: 1920
    // wide gives 1920 + 16 + 12 = 1948 with the default frame at 96 dots per inch.
    case SM_CXMAXTRACK: return (virt.right - virt.left) + 2 * (frameX + pad) + 12;
    case SM_CYMAXTRACK: return (virt.bottom - virt.top) + 2 * (frameX + pad) + 12;
    // A maximized window hangs its frame over the edges of the work area: a 1920 wide area gives
    // 1920 + 2 * (4 + 4) = 1936 at the defaults.
    case SM_CXMAXIMIZED: return (work.right - work.left) + 2 * (frameX + pad);
    case SM_CYMAXIMIZED: return (work.bottom - work.top) + 2 * (frameX + pad);
    case SM_NETWORK: return 3;
    case SM_CLEANBOOT: return 0;
    case SM_CXDRAG: return s.dragW;
    case SM_CYDRAG: return s.dragH;
    case SM_SHOWSOUNDS: return s.values[SPI_GETSHOWSOUNDS] ? 1 : 0;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return MulDiv(13, Dpi(), 96);
    case SM_SLOWMACHINE: return 0;
    case SM_MIDEASTENABLED: return 0;
    case SM_MOUSEWHEELPRESENT: return 1;
    // Negative when a monitor lies to the left of the primary one, since the primary contains the
    // origin.
    case SM_XVIRTUALSCREEN: return virt.left;
    case SM_YVIRTUALSCREEN: return virt.top;
    case SM_CXVIRTUALSCREEN: return virt.right - virt.left;
    case SM_CYVIRTUALSCREEN: return virt.bottom - virt.top;
    case SM_CMONITORS: return (int)s.monitors.size();
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_IMMENABLED: return 0;
    case SM_CXFOCUSBORDER: return (int)s.values[SPI_GETFOCUSBORDERWIDTH];
    case SM_CYFOCUSBORDER: return (int)s.values[SPI_GETFOCUSBORDERHEIGHT];
    case SM_TABLETPC: return 0;
    case SM_MEDIACENTER: return 0;
    case SM_STARTER: return 0;
    case SM_SERVERR2: return 0;
    case SM_MOUSEHORIZONTALWHEELPRESENT: return 1;
    case SM_CXPADDEDBORDER: return pad;
    case SM_REMOTESESSION: return 0;
    case SM_SHUTTINGDOWN: return 0;
    case SM_REMOTECONTROL: return 0;
    default: return 0;
    }
}

UINT DoubleClickTime() {
    std::lock_guard<std::mutex> g(S().m);
    return S().dblClickTime;
}
SIZE DoubleClickSize() {
    std::lock_guard<std::mutex> g(S().m);
    return SIZE{S().dblClickW, S().dblClickH};
}
// Value takes the lock for this and for each half of HoverSize, so neither may be called with it
// held.
UINT HoverTime() { return Value(SPI_GETMOUSEHOVERTIME); }
SIZE HoverSize() { return SIZE{(LONG)Value(SPI_GETMOUSEHOVERWIDTH), (LONG)Value(SPI_GETMOUSEHOVERHEIGHT)}; }
bool ButtonsSwapped() {
    std::lock_guard<std::mutex> g(S().m);
    return S().swapped;
}
RECT PrimaryRect() {
    return WithMonitors([](const std::vector<Monitor>& ms) { return ms[0].rc; });
}
// The union is worked out once per published layout (every mouse move asks
// for it); a layout's address names it, as its stamp does.
RECT VirtualScreenRect() {
    thread_local const std::vector<Monitor>* keptFor = nullptr;
    thread_local RECT kept{};
    // Loaded once, so that the rectangle and the address it is kept under belong to the same
    // layout even if another is published in between.
    const std::vector<Monitor>* ms = S().published.load(std::memory_order_acquire);
    // Comparing addresses is enough: a published layout is not modified, and its address is not
    // reused. On a thread's first call keptFor is null, which matches no layout, so the union is
    // computed.
    if (ms != keptFor) {
        kept = Union(*ms);
        keptFor = ms;
    }
    return kept;
}

namespace {
BOOL CALLBACK CollectTop(HWND hwnd, LPARAM lp) {
    ((std::vector<HWND>*)lp)->push_back(hwnd);
    // TRUE keeps EnumWindows going, so the list covers the top-level windows to the end.
    return TRUE;
}
}  // namespace

// The windows are collected first and messaged afterwards, because a handler may create or destroy
// windows. The IsWindow test skips those that have gone by their turn. SendNotifyMessageW calls
// the procedures of this thread's windows directly and does not wait for those of other threads,
// so callers must have released the settings lock.
void Broadcast(UINT msg, WPARAM wParam, LPARAM lParam) {
    std::vector<HWND> tops;
    EnumWindows(CollectTop, (LPARAM)&tops);
    for (HWND h : tops)
        if (IsWindow(h)) SendNotifyMessageW(h, msg, wParam, lParam);
}

}  // namespace tuser::in

namespace tuser {
int Metric(int index) { return in::MetricValue(index); }

// Copies the font under the lock and scales the copy, so the kept one stays at 96 dots per inch.
LOGFONTW CaptionLogFont(bool small) {
    LOGFONTW lf;
    {
        std::lock_guard<std::mutex> g(in::S().m);
        lf = small ? in::S().ncm.lfSmCaptionFont : in::S().ncm.lfCaptionFont;
    }
    in::ScaleFont(lf);
    return lf;
}
}  // namespace tuser

using namespace tuser;
using namespace tuser::in;

int GetSystemMetrics(int index) { return MetricValue(index); }

// An action is tried in three stages: the table of simple get and set pairs, then the two numeric
// ranges, then the switch for those with structures or side effects. Setters change the settings
// in an inner scope, so the lock is gone before SendChange runs window procedures.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
    auto& s = S();
    auto fail = [] {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    };
    // Switches that read into pvParam (BOOL, UINT or DWORD) and are set
    // from uiParam.
    static const std::pair<UINT, UINT> uiSetters[] = {
        {SPI_GETBEEP, SPI_SETBEEP},
        {SPI_GETKEYBOARDSPEED, SPI_SETKEYBOARDSPEED},
        {SPI_GETKEYBOARDDELAY, SPI_SETKEYBOARDDELAY},
        {SPI_GETICONTITLEWRAP, SPI_SETICONTITLEWRAP},
        {SPI_GETMENUDROPALIGNMENT, SPI_SETMENUDROPALIGNMENT},
        {SPI_GETDRAGFULLWINDOWS, SPI_SETDRAGFULLWINDOWS},
        {SPI_GETKEYBOARDPREF, SPI_SETKEYBOARDPREF},
        {SPI_GETSCREENREADER, SPI_SETSCREENREADER},
        {SPI_GETFONTSMOOTHING, SPI_SETFONTSMOOTHING},
        {SPI_GETSHOWSOUNDS, SPI_SETSHOWSOUNDS},
        {SPI_GETSNAPTODEFBUTTON, SPI_SETSNAPTODEFBUTTON},
        {SPI_GETMOUSEHOVERWIDTH, SPI_SETMOUSEHOVERWIDTH},
        {SPI_GETMOUSEHOVERHEIGHT, SPI_SETMOUSEHOVERHEIGHT},
        {SPI_GETMOUSEHOVERTIME, SPI_SETMOUSEHOVERTIME},
        {SPI_GETWHEELSCROLLLINES, SPI_SETWHEELSCROLLLINES},
        {SPI_GETMENUSHOWDELAY, SPI_SETMENUSHOWDELAY},
        {SPI_GETWHEELSCROLLCHARS, SPI_SETWHEELSCROLLCHARS},
        {SPI_GETSHOWIMEUI, SPI_SETSHOWIMEUI},
    };
    for (auto& e : uiSetters) {
        if (action == e.first) {
            // A getter writes a full DWORD, so the caller's variable must have four bytes whatever
            // its type.
            if (!pvParam) return fail();
            *(DWORD*)pvParam = Value(e.first);
            return TRUE;
        }
        if (action == e.second) {
            {
                std::lock_guard<std::mutex> g(s.m);
                // Stored under the getter's code, the key that Value and MetricValue look up. The
                // value is kept as given, without a range check.
                s.values[e.first] = uiParam;
            }
            SendChange(action, winIni);
            return TRUE;
        }
    }
    // The user-interface switches (BOOL) and values (DWORD): even actions
    // read into pvParam, odd ones take the value in pvParam itself.
    if ((action >= 0x1000 && action < 0x1100) || (action >= 0x2000 && action < 0x2100)) {
        // Clearing the lowest bit turns a setter into its getter, the key in the map: 0x1003
        // becomes 0x1002.
        UINT get = action & ~1u;
        {
            std::lock_guard<std::mutex> g(s.m);
            // This check runs for getters and setters alike, so a set in these ranges cannot add a
            // key that the settings do not already hold.
            if (!s.values.count(get)) return fail();
        }
        if (!(action & 1)) {
            if (!pvParam) return fail();
            if (action < 0x2000)
                *(BOOL*)pvParam = Value(get) ? TRUE : FALSE;
            else
                *(DWORD*)pvParam = Value(get);
            return TRUE;
        }
        {
            std::lock_guard<std::mutex> g(s.m);
            // The pointer is the value here and is not followed. Null is therefore valid and means
            // 0 or FALSE. A 2 passed to an action below 0x2000 is stored as TRUE, and one passed
            // in the 0x2000 range is stored as 2.
            DWORD v = (DWORD)(ULONG_PTR)pvParam;
            s.values[get] = action < 0x2000 ? (v ? TRUE : FALSE) : v;
        }
        SendChange(action, winIni);
        return TRUE;
    }
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* n = (NONCLIENTMETRICSW*)pvParam;
        // The caller fills in cbSize before the call, also when reading; it tells which of the two
        // structure lengths there is room for.
        if (!n || (n->cbSize != sizeof(NONCLIENTMETRICSW) && n->cbSize != NONCLIENTMETRICS_V1_SIZE)) return fail();
        // Remembered because the copy below overwrites cbSize with the full size. Only this many
        // bytes are written, so a caller with the older structure is not overrun.
        UINT size = n->cbSize;
        NONCLIENTMETRICSW v = ScaledNcm();
        memcpy(n, &v, size);
        n->cbSize = size;
        return TRUE;
    }
    case SPI_SETNONCLIENTMETRICS: {
        auto* n = (const NONCLIENTMETRICSW*)pvParam;
        if (!n || (n->cbSize != sizeof(NONCLIENTMETRICSW) && n->cbSize != NONCLIENTMETRICS_V1_SIZE)) return fail();
        // Zeroed first, so that the field missing from the older structure has a defined value;
        // the flag passed to StoreNcm then says whether to use it.
        NONCLIENTMETRICSW v{};
        memcpy(&v, n, n->cbSize);
        StoreNcm(v, n->cbSize == sizeof(NONCLIENTMETRICSW));
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_GETBORDER: {
        if (!pvParam) return fail();
        std::lock_guard<std::mutex> g(s.m);
        *(int*)pvParam = s.ncm.iBorderWidth;
        return TRUE;
    }
    case SPI_SETBORDER: {
        {
            std::lock_guard<std::mutex> g(s.m);
            // At least 1: both 0 and a value that turns negative as an int are stored as 1.
            s.ncm.iBorderWidth = std::max(1, (int)uiParam);
        }
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_GETICONMETRICS: {
        auto* im = (ICONMETRICSW*)pvParam;
        if (!im || im->cbSize != sizeof(ICONMETRICSW)) return fail();
        std::lock_guard<std::mutex> g(s.m);
        *im = s.icons;
        // The font comes from iconFont, which SPI_SETICONTITLELOGFONT can change without touching
        // the icon metrics. Only the font is scaled; the spacings go out as kept.
        im->lfFont = s.iconFont;
        ScaleFont(im->lfFont);
        return TRUE;
    }
    case SPI_SETICONMETRICS: {
        auto* im = (const ICONMETRICSW*)pvParam;
        if (!im || im->cbSize != sizeof(ICONMETRICSW)) return fail();
        {
            std::lock_guard<std::mutex> g(s.m);
            s.icons = *im;
            s.iconFont = im->lfFont;
            // The caller's height is for the current resolution, so it is brought back to 96 dots
            // per inch: -18 at 144 is kept as -12.
            s.iconFont.lfHeight = MulDiv(s.iconFont.lfHeight, 96, Dpi());
        }
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_ICONHORIZONTALSPACING:
    // One action serves both ways: with a pointer it reads the spacing, and with null it sets it
    // from uiParam. v refers to the field itself, so the assignment needs the lock held here. No
    // change message is sent.
    case SPI_ICONVERTICALSPACING: {
        std::lock_guard<std::mutex> g(s.m);
        int& v = action == SPI_ICONHORIZONTALSPACING ? s.icons.iHorzSpacing : s.icons.iVertSpacing;
        if (pvParam)
            *(int*)pvParam = v;
        else
            v = (int)uiParam;
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        if (!pvParam) return fail();
        std::lock_guard<std::mutex> g(s.m);
        LOGFONTW lf = s.iconFont;
        ScaleFont(lf);
        *(LOGFONTW*)pvParam = lf;
        return TRUE;
    }
    case SPI_SETICONTITLELOGFONT: {
        {
            std::lock_guard<std::mutex> g(s.m);
            // Null brings back the default font. That one is already at 96 dots per inch, so only
            // a font from the caller is converted on the next line.
            s.iconFont = pvParam ? *(const LOGFONTW*)pvParam : UiFont(-12);
            if (pvParam) s.iconFont.lfHeight = MulDiv(s.iconFont.lfHeight, 96, Dpi());
        }
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_GETWORKAREA: {
        if (!pvParam) return fail();
        *(RECT*)pvParam = WithMonitors([](const std::vector<Monitor>& ms) { return ms[0].work; });
        return TRUE;
    }
    // A null rectangle gives the primary monitor its full area, without room for the task bar.
    // Otherwise the area of one monitor changes, and the others keep theirs.
    case SPI_SETWORKAREA: {
        {
            std::lock_guard<std::mutex> g(s.m);
            if (pvParam) {
                RECT r = *(const RECT*)pvParam;
                // The work area of the monitor that holds it.
                Monitor* target = nullptr;
                for (auto& m : s.monitors) {
                    RECT i;
                    // The first monitor in list order that overlaps the rectangle wins, even if a
                    // later one overlaps it more.
                    if (IntersectRect(&i, &m.rc, &r)) {
                        target = &m;
                        break;
                    }
                }
                // Leaves before anything was changed, so there is nothing to publish.
                if (!target) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return FALSE;
                }
                // Clips the area to its monitor: {0,0,2000,1040} on a 1920x1080 monitor is stored
                // as {0,0,1920,1040}.
                IntersectRect(&target->work, &target->rc, &r);
            } else {
                s.monitors[0].work = s.monitors[0].rc;
            }
            // Still under the lock, so the published layout cannot fall behind a change made by
            // another thread.
            PublishMonitors(s);
        }
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_GETHIGHCONTRAST: {
        auto* hc = (HIGHCONTRASTW*)pvParam;
        if (!hc || hc->cbSize != sizeof(HIGHCONTRASTW)) return fail();
        std::lock_guard<std::mutex> g(s.m);
        hc->dwFlags = HCF_AVAILABLE | HCF_HOTKEYAVAILABLE | (s.highContrast ? HCF_HIGHCONTRASTON : 0);
        // Static because the caller keeps the pointer after the call returns, and a writable array
        // because lpszDefaultScheme is not const.
        static wchar_t scheme[] = L"High Contrast Black";
        hc->lpszDefaultScheme = s.highContrast ? scheme : nullptr;
        return TRUE;
    }
    case SPI_SETHIGHCONTRAST: {
        auto* hc = (const HIGHCONTRASTW*)pvParam;
        if (!hc || hc->cbSize != sizeof(HIGHCONTRASTW)) return fail();
        // Locks and broadcasts by itself, whatever winIni says, so neither is done here.
        TavSetHighContrast((hc->dwFlags & HCF_HIGHCONTRASTON) ? TRUE : FALSE);
        return TRUE;
    }
    case SPI_GETANIMATION: {
        auto* a = (ANIMATIONINFO*)pvParam;
        if (!a || a->cbSize != sizeof(ANIMATIONINFO)) return fail();
        // This key has no default entry, so it reads 0 until SPI_SETANIMATION stores one, and
        // again after a reset.
        a->iMinAnimate = Value(SPI_GETANIMATION) ? 1 : 0;
        return TRUE;
    }
    case SPI_SETANIMATION: {
        auto* a = (const ANIMATIONINFO*)pvParam;
        if (!a || a->cbSize != sizeof(ANIMATIONINFO)) return fail();
        {
            std::lock_guard<std::mutex> g(s.m);
            s.values[SPI_GETANIMATION] = a->iMinAnimate ? 1 : 0;
        }
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_SETDOUBLECLKWIDTH:
    case SPI_SETDOUBLECLKHEIGHT:
    case SPI_SETDRAGWIDTH:
    case SPI_SETDRAGHEIGHT: {
        {
            std::lock_guard<std::mutex> g(s.m);
            // A size of 0, or one too large for an int, ends up as 1.
            int v = std::max(1, (int)uiParam);
            if (action == SPI_SETDOUBLECLKWIDTH) s.dblClickW = v;
            if (action == SPI_SETDOUBLECLKHEIGHT) s.dblClickH = v;
            if (action == SPI_SETDRAGWIDTH) s.dragW = v;
            if (action == SPI_SETDRAGHEIGHT) s.dragH = v;
        }
        SendChange(action, winIni);
        return TRUE;
    }
    case SPI_SETDOUBLECLICKTIME:
        // Called without the lock, because SetDoubleClickTime takes it; the same goes for
        // SwapMouseButton below.
        SetDoubleClickTime(uiParam);
        SendChange(action, winIni);
        return TRUE;
    case SPI_SETMOUSEBUTTONSWAP:
        SwapMouseButton(uiParam ? TRUE : FALSE);
        SendChange(action, winIni);
        return TRUE;
    // These features do not exist on the virtual screen: reading them gives FALSE, and no setter
    // for them is handled here.
    case SPI_GETSCREENSAVEACTIVE:
    case SPI_GETSCREENSAVERRUNNING:
    case SPI_GETLOWPOWERACTIVE:
    case SPI_GETPOWEROFFACTIVE:
    case SPI_GETMOUSETRAILS:
        if (!pvParam) return fail();
        *(BOOL*)pvParam = FALSE;
        return TRUE;
    default:
        return fail();
    }
}

// ---------------------------------------------------------------- double clicks and buttons
UINT GetDoubleClickTime() { return DoubleClickTime(); }

BOOL SetDoubleClickTime(UINT ms) {
    std::lock_guard<std::mutex> g(S().m);
    // Zero restores the default of 500 milliseconds, and longer times are cut to 5000: 6000 is
    // stored as 5000.
    S().dblClickTime = ms ? std::min<UINT>(ms, 5000) : 500;
    return TRUE;
}

// Returns the previous state, not success, so FALSE means that the buttons were not swapped
// before.
BOOL SwapMouseButton(BOOL swap) {
    std::lock_guard<std::mutex> g(S().m);
    BOOL was = S().swapped;
    S().swapped = swap != FALSE;
    return was;
}

// ---------------------------------------------------------------- monitors
namespace {
// A handle is the position in the list plus 0x10001, so that the primary monitor's is not null. It
// names a place and not a monitor: after a layout change the same handle stands for whatever is at
// that index.
HMONITOR MonitorHandle(size_t i) { return (HMONITOR)(ULONG_PTR)(0x10001 + i); }
// The lower bound is tested first so that the unsigned subtraction cannot wrap. With two monitors
// 0x10002 gives 1, while 0x10003 gives -1, as does null.
int MonitorIndex(HMONITOR h, size_t count) {
    ULONG_PTR v = (ULONG_PTR)h;
    if (v < 0x10001 || v - 0x10001 >= count) return -1;
    return (int)(v - 0x10001);
}
long DistanceSq(const RECT& r, POINT p) {
    // The right edge lies outside the rectangle, hence the added 1: with right at 1920, x = 1920
    // is one pixel away, just as x = -1 is from a left edge at 0. Inside the span the distance is
    // 0.
    long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}
// Decides when nothing was hit: the primary monitor, the nearest one, or null for other flags. The
// distance is passed in because points and rectangles measure it differently; it must not be
// negative, as -1 marks that no monitor has been measured yet. On a tie the earlier monitor stays.
template <class Distance>
HMONITOR Fallback(const std::vector<Monitor>& ms, DWORD flags, Distance distance) {
    if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
    if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
    size_t best = 0;
    long bestD = -1;
    for (size_t i = 0; i < ms.size(); ++i) {
        long d = distance(ms[i].rc);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return MonitorHandle(best);
}
}  // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
    return WithMonitors([&](const std::vector<Monitor>& ms) {
        // PtInRect leaves out the right and bottom edges, so a point on the seam between two
        // adjacent monitors belongs to just one of them.
        for (size_t i = 0; i < ms.size(); ++i)
            if (PtInRect(&ms[i].rc, pt)) return MonitorHandle(i);
        return Fallback(ms, flags, [&](const RECT& r) { return DistanceSq(r, pt); });
    });
}

// The monitor with the largest overlap wins, and on a tie the earlier one. An empty rectangle
// overlaps nothing, so even one lying on a monitor is settled by the flags.
HMONITOR MonitorFromRect(LPCRECT rc, DWORD flags) {
    if (!rc) return nullptr;
    return WithMonitors([&](const std::vector<Monitor>& ms) -> HMONITOR {
        long bestArea = 0;
        int best = -1;
        for (size_t i = 0; i < ms.size(); ++i) {
            RECT x;
            if (IntersectRect(&x, &ms[i].rc, rc)) {
                long area = (long)(x.right - x.left) * (x.bottom - x.top);
                if (area > bestArea) {
                    bestArea = area;
                    best = (int)i;
                }
            }
        }
        if (best >= 0) return MonitorHandle(best);
        POINT c{(rc->left + rc->right) / 2, (rc->top + rc->bottom) / 2};
        // On each axis the gap is 0 where the spans overlap and otherwise the distance plus 1, so
        // merely touching edges count as 1. A rectangle ending at x = -10 is 0 + 10 + 1 = 11 from
        // a monitor that starts at 0.
        return Fallback(ms, flags, [&](const RECT& r) {
            // Nearest by the gap between the rectangles.
            long dx = std::max({0L, (long)r.left - rc->right + 1, (long)rc->left - r.right + 1});
            long dy = std::max({0L, (long)r.top - rc->bottom + 1, (long)rc->top - r.bottom + 1});
            (void)c;
            return dx * dx + dy * dy;
        });
    });
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT rc;
    // With no usable window there is no position to measure from, so MONITOR_DEFAULTTONEAREST also
    // gives the primary monitor here.
    if (!hwnd || !GetWindowRect(hwnd, &rc)) {
        if (flags == MONITOR_DEFAULTTONULL) return nullptr;
        return MonitorHandle(0);
    }
    // A minimized window is placed by the rectangle it will be restored to, not by where its
    // minimized form sits.
    if (IsIconic(hwnd)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        if (GetWindowPlacement(hwnd, &wp)) {
            // The placement is in workspace coordinates: back to the screen.
            rc = wp.rcNormalPosition;
            if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) &&
                !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
                RECT work{};
                // Workspace coordinates start at the corner of the primary work area. If that area
                // begins at y = 40, a normal position with top 100 is at 140 on the screen. Child
                // and tool windows are skipped above because theirs are not shifted.
                if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) OffsetRect(&rc, work.left, work.top);
            }
        }
    }
    return MonitorFromRect(&rc, flags);
}

// Compare stamps only for equality; a larger one is not newer. Returning to an earlier layout also
// returns its earlier stamp.
ULONGLONG TavGetMonitorLayoutStamp() {
    // Published layouts are never freed: each one's address names it.
    return (ULONGLONG)(uintptr_t)S().published.load(std::memory_order_acquire);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
    Monitor m{};
    // The range check and the copy use the same layout, so a change on another thread cannot come
    // between them.
    const int i = WithMonitors([&](const std::vector<Monitor>& ms) {
        int at = MonitorIndex(monitor, ms.size());
        if (at >= 0) m = ms[at];
        return at;
    });
    // The caller must set cbSize beforehand; the larger size asks for the device name as well. An
    // index of -1 means that the handle matches no monitor of the current layout.
    if (i < 0 || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = m.rc;
    info->rcWork = m.work;
    // Index 0 is the primary monitor, while the device names below count from 1: handle 0x10001 is
    // DISPLAY1.
    info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXW))
        swprintf(((MONITORINFOEXW*)info)->szDevice, CCHDEVICENAME, L"\\\\.\\DISPLAY%d", i + 1);
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    // A copy of its own, so the enumeration goes through the list as it was at the start even if
    // proc changes the monitors.
    auto ms = Monitors();
    // With a DC: its visible area in screen coordinates, and the offset
    // from screen to its logical coordinates.
    POINT org{0, 0};
    RECT visible{};
    bool haveDc = hdc != nullptr;
    if (haveDc) {
        RECT box;
        if (GetClipBox(hdc, &box) == ERROR) return FALSE;
        POINT dorg{0, 0};
        GetDCOrgEx(hdc, &dorg);
        POINT winOrg{0, 0};
        // For a DC without a window, such as a memory DC, winOrg stays at 0,0.
        if (HWND hw = WindowFromDC(hdc)) {
            // Window DCs draw into their top-level window's surface.
            HWND top = GetAncestor(hw, GA_ROOT);
            RECT tr;
            if (top && GetWindowRect(top, &tr)) winOrg = POINT{tr.left, tr.top};
        }
        POINT vp{0, 0};
        GetViewportOrgEx(hdc, &vp);
        POINT wo{0, 0};
        GetWindowOrgEx(hdc, &wo);
        // Adding org to a logical point gives the screen point. With the window at x = 100, a
        // viewport origin of 10 and the others at 0, logical 0 is at screen 110.
        org.x = winOrg.x + dorg.x + vp.x - wo.x;
        org.y = winOrg.y + dorg.y + vp.y - wo.y;
        // GetClipBox answers in logical coordinates, so the box is moved to the screen to be
        // compared with the monitors.
        visible = box;
        OffsetRect(&visible, org.x, org.y);
    }
    for (size_t i = 0; i < ms.size(); ++i) {
        RECT r = ms[i].rc;
        if (haveDc && !IntersectRect(&r, &r, &visible)) continue;
        // The order counts: the monitor is first cut to the visible area in screen coordinates,
        // then moved to logical ones, because with a DC both clip and the rectangle given to proc
        // are in those.
        if (haveDc) OffsetRect(&r, -org.x, -org.y);
        if (clip && !IntersectRect(&r, &r, clip)) continue;
        if (!proc(MonitorHandle(i), hdc, &r, data)) break;
    }
    return TRUE;
}

// ---------------------------------------------------------------- switches
void TavSetScreen(int width, int height, int bitsPerPixel, int dpi) {
    int ow, oh, obpp, odpi;
    // The settings are read before and after the change, and the messages below depend on the
    // difference between the two readings, not on the arguments.
    TavGetScreenSettings(&ow, &oh, &obpp, &odpi);
    TavSetScreenSettings(width, height, bitsPerPixel, dpi);
    int w, h, bpp, d;
    TavGetScreenSettings(&w, &h, &bpp, &d);
    bool changed = false;
    {
        std::lock_guard<std::mutex> g(S().m);
        const std::vector<Monitor> before = S().monitors;
        auto& m0 = S().monitors[0];
        // Has to be worked out before rc changes. A work area that filled the monitor goes on
        // filling it; any other is rebuilt with room for the task bar, so going to 1280x720 gives
        // one that ends at 680. Only the primary monitor is touched.
        bool fullWork = EqualRect(&m0.work, &m0.rc);
        m0.rc = RECT{0, 0, w, h};
        m0.work = fullWork ? m0.rc : RECT{0, 0, w, std::max(0, h - kTaskBar)};
        PublishMonitors(S());
        changed = !SameMonitors(before, S().monitors);
    }
    // Outside the lock, and ahead of the messages, so that maximized windows already fit the new
    // layout when handlers run.
    if (changed) tuser::RefitMaximized();
    if (w != ow || h != oh || bpp != obpp) Broadcast(WM_DISPLAYCHANGE, (WPARAM)bpp, MAKELPARAM(w, h));
    // The metrics and fonts are scaled on each read, so a new resolution changes what
    // SPI_GETNONCLIENTMETRICS returns although nothing stored has changed.
    if (d != odpi) Broadcast(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
}

// A count of 0 goes back to a single monitor, the size of the screen with room for the task bar.
// Without workAreas each monitor's work area is its full rectangle.
BOOL TavSetMonitors(int count, const RECT* monitors, const RECT* workAreas) {
    if (count < 0 || (count > 0 && !monitors)) return FALSE;
    if (count > 0) {
        POINT origin{0, 0};
        // The first monitor becomes the primary one and must contain the origin; callers have to
        // put it first.
        if (!PtInRect(&monitors[0], origin)) return FALSE;
        // Built aside, so that an empty rectangle anywhere in the input makes the call fail with
        // the current layout untouched.
        std::vector<Monitor> ms;
        for (int i = 0; i < count; ++i) {
            if (IsRectEmpty(&monitors[i])) return FALSE;
            ms.push_back(Monitor{monitors[i], workAreas ? workAreas[i] : monitors[i]});
        }
        bool changed = false;
        {
            std::lock_guard<std::mutex> g(S().m);
            // Compared before the assignment, while the old list is still there; the refit then
            // waits until the lock is released.
            changed = !SameMonitors(S().monitors, ms);
            S().monitors = ms;
            PublishMonitors(S());
        }
        if (changed) tuser::RefitMaximized();
    } else {
        int w = 0, h = 0;
        TavGetScreenSettings(&w, &h, nullptr, nullptr);
        std::lock_guard<std::mutex> g(S().m);
        S().monitors = {Monitor{RECT{0, 0, w, h}, RECT{0, 0, w, h - kTaskBar}}};
        PublishMonitors(S());
    }
    return TRUE;
}

BOOL TavSetSysColors(int count, const INT* indexes, const COLORREF* colors) {
    (void)S();  // the default table is taken before the first change
    // A failed change returns before the broadcast, so windows are not told to repaint for
    // nothing.
    if (!SetSysColors(count, indexes, colors)) return FALSE;
    Broadcast(WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

void TavSetHighContrast(BOOL on) {
    auto& s = S();
    INT idx[31];
    COLORREF cols[31];
    {
        std::lock_guard<std::mutex> g(s.m);
        // Asking for the current state does nothing, not even a broadcast. This also means that
        // switching off happens only after an earlier switch on has filled savedColors.
        if ((on != FALSE) == s.highContrast) return;
        if (on && !s.colorsSaved) {
            for (int i = 0; i < 31; ++i) s.savedColors[i] = GetSysColor(i);
            s.colorsSaved = true;
        }
        for (int i = 0; i < 31; ++i) {
            idx[i] = i;
            cols[i] = on ? kHighContrast[i] : s.savedColors[i];
        }
        // Forgotten once restored, so the next switch on saves the colours in use at that time.
        if (!on) s.colorsSaved = false;
        s.highContrast = on != FALSE;
    }
    // The colours are applied after the lock is released and before the messages go out, so a
    // handler that asks already finds both the new colours and the new state.
    SetSysColors(31, idx, cols);
    Broadcast(WM_SYSCOLORCHANGE, 0, 0);
    Broadcast(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
}

// Restores colours, metrics, parameters and monitors in one step under the lock. If this is the
// first use of the settings, S() records the current colours as the defaults just before. It
// broadcasts nothing itself, so windows keep what they read earlier until they ask again.
void TavResetSystemSettings() {
    auto& s = S();
    std::lock_guard<std::mutex> g(s.m);
    INT idx[31];
    for (int i = 0; i < 31; ++i) idx[i] = i;
    SetSysColors(31, idx, s.defaultColors);
    s.colorsSaved = false;
    // Also clears highContrast, which has to go together with colorsSaved above, and publishes the
    // default monitor layout.
    Defaults(s);
}
