// Top-level windows as X windows: made when first shown, moved, stacked in
// the window system's order, their damaged parts put on screen through a
// shared-memory image (a plain image where the server is remote), and the
// focus, pointer grab, cursor, title and icon the window system has.
#include "platform/display/src/x11_internal.h"
#include "platform/display/src/x11_transfer.h"
#include "platform/gdi/src/gdi_internal.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace tx11 {

namespace {

// The part of a window the X window shows: all of it, but of a maximized
// window only what lies on its work area. Its frame is off the screen, and
// a manager fits a maximized window to the work area exactly.
RECT ShownPart(HWND hwnd, const RECT& rc) {
    if (!IsZoomed(hwnd) || IsIconic(hwnd)) return rc;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    RECT part;
    if (!GetMonitorInfoW(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi) ||
        !IntersectRect(&part, &rc, &mi.rcWork))
        return rc;
    return part;
}

// A window placed by the program: what lies beyond the part shown.
void SetShown(XSurface& s, const RECT& rc) {
    s.rect = rc;
    s.shown = ShownPart(s.hwnd, rc);
    if (IsZoomed(s.hwnd))
        s.hidden = RECT{s.shown.left - rc.left, s.shown.top - rc.top, rc.right - s.shown.right, rc.bottom - s.shown.bottom};
}

// Window coordinates less this are the X window's.
POINT ShownOffset(const XSurface& s) { return POINT{s.shown.left - s.rect.left, s.shown.top - s.rect.top}; }

// Whether a window manager runs: only one client may redirect what the
// root's children ask, and a manager is that client. The question takes the
// redirection for a moment and gives it back at once.
bool g_redirectRefused = false;
int NoteRedirectRefused(::Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) g_redirectRefused = true;
    return 0;
}
bool ManagerRuns(Conn& c) {
    XWindowAttributes root{};
    if (!XGetWindowAttributes(c.dpy, c.root, &root)) return true;
    XSync(c.dpy, False);
    g_redirectRefused = false;
    const XErrorHandler old = XSetErrorHandler(NoteRedirectRefused);
    XSelectInput(c.dpy, c.root, root.your_event_mask | SubstructureRedirectMask);
    XSync(c.dpy, False);
    const bool refused = g_redirectRefused;
    if (!refused) XSelectInput(c.dpy, c.root, root.your_event_mask);
    XSync(c.dpy, False);
    XSetErrorHandler(old);
    return refused;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {0};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Menus, tooltips and drop-down lists are placed by the program and never
// take the focus: the window manager leaves them alone.
bool IsOverrideRedirect(HWND hwnd, Atom* type, const Atoms& a) {
    // A desktop bar is the manager's to keep on its edge, with its strut.
    if (TavIsDesktopBar(hwnd)) {
        *type = a.typeDock;
        return false;
    }
    const std::wstring cls = ClassOf(hwnd);
    const DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    const DWORD ex = (DWORD)GetWindowLongW(hwnd, GWL_EXSTYLE);
    if (cls == L"#32768") *type = a.typePopupMenu;
    else if (cls == L"tooltips_class32") *type = a.typeTooltip;
    else if (cls == L"ComboLBox") *type = a.typeDropdownMenu;
    else if ((ex & WS_EX_NOACTIVATE) || ((style & WS_POPUP) && (ex & WS_EX_TOPMOST) && (style & WS_CAPTION) != WS_CAPTION))
        *type = a.typePopupMenu;
    else
        return false;
    return true;
}

void SetCardinals(Conn& c, ::Window w, Atom property, Atom type, const long* values, int count) {
    XChangeProperty(c.dpy, w, property, type, 32, PropModeReplace, (const unsigned char*)values, count);
}

void SetTitle(Conn& c, XSurface& s) {
    wchar_t buffer[512] = {0};
    GetWindowTextW(s.hwnd, buffer, 512);
    std::wstring title = buffer;
    if (s.titleSet && title == s.title) return;
    s.title = title;
    s.titleSet = true;
    const std::string utf8 = ToUtf8(title);
    XChangeProperty(c.dpy, s.xwin, c.atoms.netWmName, c.atoms.utf8String, 8, PropModeReplace,
                    (const unsigned char*)utf8.data(), (int)utf8.size());
    std::string latin;
    for (wchar_t ch : title) latin += ch < 256 ? (char)ch : '?';
    XChangeProperty(c.dpy, s.xwin, XA_WM_NAME, XA_STRING, 8, PropModeReplace, (const unsigned char*)latin.data(),
                    (int)latin.size());
}

// An icon or cursor as the rows of 32-bit ARGB values _NET_WM_ICON wants:
// width, height, then the pixels; `hot` gets a cursor's hot spot.
bool IconPixels(HICON icon, std::vector<long>* out, POINT* hot = nullptr) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    if (hot) *hot = POINT{(LONG)info.xHotspot, (LONG)info.yHotspot};
    BITMAP bm{};
    bool ok = info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0 &&
              bm.bmWidth <= 256 && bm.bmHeight <= 256;
    if (ok) {
        const int w = bm.bmWidth, h = bm.bmHeight;
        BITMAPINFO bi = tgdi::TopDownDib32(w, h);
        std::vector<uint32_t> color((size_t)w * h), mask((size_t)w * h, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        ok = GetDIBits(dc, info.hbmColor, 0, h, color.data(), &bi, DIB_RGB_COLORS) > 0;
        if (ok && info.hbmMask) GetDIBits(dc, info.hbmMask, 0, h, mask.data(), &bi, DIB_RGB_COLORS);
        DeleteDC(dc);
        bool hasAlpha = false;
        for (uint32_t p : color) hasAlpha |= (p >> 24) != 0;
        out->assign({w, h});
        for (size_t i = 0; ok && i < color.size(); ++i) {
            uint32_t p = color[i];
            if (!hasAlpha) p = (p & 0xFFFFFF) | ((mask[i] & 0xFFFFFF) ? 0u : 0xFF000000u);
            out->push_back((long)p);
        }
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return ok;
}

void SetIcon(Conn& c, XSurface& s) {
    HICON icon = (HICON)SendMessageW(s.hwnd, WM_GETICON, ICON_BIG, 0);
    if (!icon) icon = (HICON)GetClassLongPtrW(s.hwnd, GCLP_HICON);
    if (s.iconSet && icon == s.icon) return;
    s.icon = icon;
    s.iconSet = true;
    std::vector<long> pixels;
    if (icon && IconPixels(icon, &pixels))
        SetCardinals(c, s.xwin, c.atoms.netWmIcon, XA_CARDINAL, pixels.data(), (int)pixels.size());
    else
        XDeleteProperty(c.dpy, s.xwin, c.atoms.netWmIcon);
}

// A window region cuts the X window to the same shape (balloon tips and
// other shaped windows); none gives it back its rectangle.
void SetShape(Conn& c, XSurface& s) {
    std::vector<RECT> rects;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(s.hwnd, region) != ERROR) {
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<BYTE> bytes(size);
        if (size && GetRegionData(region, size, (LPRGNDATA)bytes.data())) {
            const auto* data = (const RGNDATA*)bytes.data();
            const auto* r = (const RECT*)data->Buffer;
            rects.assign(r, r + data->rdh.nCount);
        }
        if (rects.empty()) rects.push_back(RECT{0, 0, 0, 0});  // an empty region hides everything
    }
    DeleteObject(region);
    const POINT off = ShownOffset(s);
    for (RECT& r : rects) OffsetRect(&r, -off.x, -off.y);
    const bool same = rects.size() == s.shape.size() &&
                      std::equal(rects.begin(), rects.end(), s.shape.begin(), [](const RECT& a, const RECT& b) {
                          return EqualRect(&a, &b);
                      });
    if (same) return;
    s.shape = rects;
    if (rects.empty()) {
        XShapeCombineMask(c.dpy, s.xwin, ShapeBounding, 0, 0, None, ShapeSet);
        return;
    }
    std::vector<XRectangle> xr;
    for (const RECT& r : rects)
        xr.push_back(XRectangle{(short)r.left, (short)r.top, (unsigned short)std::max(0L, (long)(r.right - r.left)),
                                (unsigned short)std::max(0L, (long)(r.bottom - r.top))});
    XShapeCombineRectangles(c.dpy, s.xwin, ShapeBounding, 0, 0, xr.data(), (int)xr.size(), ShapeSet, Unsorted);
}

// The smallest size a window that can be sized takes, as it answers
// WM_GETMINMAXINFO; none for a window of fixed size.
POINT MinimumSize(HWND hwnd) {
    const DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    if (!(style & WS_THICKFRAME)) return POINT{0, 0};
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    return POINT{std::max<LONG>(0, mmi.ptMinTrackSize.x), std::max<LONG>(0, mmi.ptMinTrackSize.y)};
}

// Placed where the program says, without the manager's frame (the
// platform draws its own caption and border), and no smaller than the
// window takes.
void SetSizeHints(Conn& c, XSurface& s, POINT minSize) {
    XSizeHints size{};
    size.flags = USPosition | PPosition | USSize | PSize;
    size.x = s.shown.left;
    size.y = s.shown.top;
    size.width = std::max(1, (int)(s.shown.right - s.shown.left));
    size.height = std::max(1, (int)(s.shown.bottom - s.shown.top));
    if (minSize.x > 0 || minSize.y > 0) {
        size.flags |= PMinSize;
        size.min_width = std::max(1, (int)minSize.x);
        size.min_height = std::max(1, (int)minSize.y);
    }
    XSetWMNormalHints(c.dpy, s.xwin, &size);
    s.minSize = minSize;
}

// The manager is told again when the window's smallest size changed (its
// bars or its look changed the frame around the view).
void SyncSizeHints(Conn& c) {
    std::vector<HWND> sized;
    for (auto& [hwnd, s] : c.windows)
        if (s.mapped && !s.overrideRedirect) sized.push_back(hwnd);
    for (HWND hwnd : sized) {
        // A minimized window's parts do not measure the frame it restores to.
        if (!IsWindow(hwnd) || IsIconic(hwnd)) continue;
        const POINT minSize = MinimumSize(hwnd);
        auto it = c.windows.find(hwnd);
        if (it == c.windows.end()) continue;
        if (minSize.x != it->second.minSize.x || minSize.y != it->second.minSize.y)
            SetSizeHints(c, it->second, minSize);
    }
}

// The window's maximized state as the manager reads it before it maps
// the window.
void WriteZoom(Conn& c, XSurface& s, bool zoomed) {
    if (zoomed) {
        const long states[2] = {(long)c.atoms.stateMaxVert, (long)c.atoms.stateMaxHorz};
        SetCardinals(c, s.xwin, c.atoms.netWmState, XA_ATOM, states, 2);
    } else {
        XDeleteProperty(c.dpy, s.xwin, c.atoms.netWmState);
    }
    s.zoomed = zoomed;
}

// 1 when the manager has the window maximized both ways, 0 when neither,
// -1 for one way only (not a maximized window as the program knows it).
int ReadZoom(Conn& c, ::Window xwin) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int found = 0;
    if (XGetWindowProperty(c.dpy, xwin, c.atoms.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_ATOM && format == 32) {
        const long* atoms = (const long*)data;
        for (unsigned long i = 0; i < count; ++i)
            if ((Atom)atoms[i] == c.atoms.stateMaxVert || (Atom)atoms[i] == c.atoms.stateMaxHorz) ++found;
    }
    if (data) XFree(data);
    return found >= 2 ? 1 : found == 0 ? 0 : -1;
}

// The manager is told when the program maximized or restored a window it
// shows: set before mapping (WriteZoom), asked of the manager after.
void SyncZoom(Conn& c, XSurface& s) {
    const HWND hwnd = s.hwnd;
    if (!s.mapped || s.overrideRedirect || s.dock || !IsWindow(hwnd) || IsIconic(hwnd)) return;
    const bool zoomed = IsZoomed(hwnd) != FALSE;
    if (zoomed == s.zoomed) return;
    // Once mapped, the window is the manager's: it hears of the map first.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = s.xwin;
    ev.xclient.message_type = c.atoms.netWmState;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = zoomed ? 1 : 0;  // add, remove
    ev.xclient.data.l[1] = (long)c.atoms.stateMaxVert;
    ev.xclient.data.l[2] = (long)c.atoms.stateMaxHorz;
    ev.xclient.data.l[3] = 1;  // from an application
    XSendEvent(c.dpy, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    s.zoomed = zoomed;
}

XSurface& Make(Conn& c, HWND hwnd, const RECT& rc) {
    XSurface& s = c.windows[hwnd];
    s.hwnd = hwnd;
    SetShown(s, rc);
    Atom type = c.atoms.typeNormal;
    s.overrideRedirect = IsOverrideRedirect(hwnd, &type, c.atoms);
    s.dock = type == c.atoms.typeDock;
    // Glass and translucent windows get the visual with alpha while a
    // compositing manager runs; the others the plain one.
    s.argb = WantsAlpha(c, hwnd);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = s.overrideRedirect ? True : False;
    attrs.background_pixmap = None;
    attrs.border_pixel = 0;
    attrs.colormap = s.argb ? c.argbColormap : c.colormap;
    attrs.bit_gravity = NorthWestGravity;
    attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                       ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                       PropertyChangeMask;
    const RECT& x = s.shown;
    const int w = std::max(1, (int)(x.right - x.left)), h = std::max(1, (int)(x.bottom - x.top));
    s.xwin = XCreateWindow(c.dpy, c.root, x.left, x.top, w, h, 0, s.argb ? 32 : c.depth, InputOutput,
                           s.argb ? c.argbVisual : c.visual,
                           CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask,
                           &attrs);
    c.byX[s.xwin] = hwnd;
    MakeDropAware(c, s.xwin);
    // The process id means something only with the machine it runs on.
    const long pid = getpid();
    SetCardinals(c, s.xwin, c.atoms.netWmPid, XA_CARDINAL, &pid, 1);
    char host[256] = {0};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        XTextProperty machine{};
        machine.value = (unsigned char*)host;
        machine.encoding = XA_STRING;
        machine.format = 8;
        machine.nitems = strlen(host);
        XSetWMClientMachine(c.dpy, s.xwin, &machine);
    }
    XClassHint cls{(char*)"taviro", (char*)"Taviro"};
    XSetClassHint(c.dpy, s.xwin, &cls);
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (!s.overrideRedirect) {
        SetSizeHints(c, s, MinimumSize(hwnd));
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(c.dpy, s.xwin, &hints);
        XSetWMProtocols(c.dpy, s.xwin, &c.atoms.wmDeleteWindow, 1);
        const long motif[5] = {2 /* decorations */, 0, 0, 0, 0};
        SetCardinals(c, s.xwin, c.atoms.motifWmHints, c.atoms.motifWmHints, motif, 5);
        if (owner && !s.dock) type = c.atoms.typeDialog;
    }
    SetCardinals(c, s.xwin, c.atoms.netWmWindowType, XA_ATOM, (const long*)&type, 1);
    if (owner) {
        auto it = c.windows.find(GetAncestor(owner, GA_ROOT));
        if (it != c.windows.end()) XSetTransientForHint(c.dpy, s.xwin, it->second.xwin);
    }
    if (c.cursor) {
        auto cur = c.cursors.find(c.cursor);
        if (cur != c.cursors.end()) XDefineCursor(c.dpy, s.xwin, cur->second);
    }
    return s;
}

void DropImage(Conn& c, XSurface& s) {
    if (!s.image) return;
    if (s.shm.shmaddr) {
        XShmDetach(c.dpy, &s.shm);
        XSync(c.dpy, False);
        shmdt(s.shm.shmaddr);
        s.shm = XShmSegmentInfo{};
    }
    XDestroyImage(s.image);
    s.image = nullptr;
}

// A shared-memory image of the window's size.
bool EnsureImage(Conn& c, XSurface& s, int w, int h) {
    if (s.image && s.image->width == w && s.image->height == h) return true;
    DropImage(c, s);
    XImage* image = XShmCreateImage(c.dpy, c.visual, c.depth, ZPixmap, nullptr, &s.shm, w, h);
    if (!image) return false;
    s.shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * h, IPC_CREAT | 0600);
    if (s.shm.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    s.shm.shmaddr = image->data = (char*)shmat(s.shm.shmid, nullptr, 0);
    s.shm.readOnly = True;
    const bool attached = s.shm.shmaddr != (char*)-1 && XShmAttach(c.dpy, &s.shm);
    if (attached) XSync(c.dpy, False);
    // The segment goes when both sides let go of it.
    shmctl(s.shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (s.shm.shmaddr != (char*)-1) shmdt(s.shm.shmaddr);
        s.shm = XShmSegmentInfo{};
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    s.image = image;
    return true;
}

// Damage rectangles clipped to what is shown of the surface; many small
// ones become their bounding box.
std::vector<RECT> Clip(std::vector<RECT> damage, const RECT& all) {
    std::vector<RECT> out;
    RECT box{0, 0, 0, 0};
    for (RECT r : damage) {
        if (!IntersectRect(&r, &r, &all)) continue;
        out.push_back(r);
        UnionRect(&box, &box, &r);
    }
    if (out.size() > 16) out.assign(1, box);
    return out;
}

// A layered window with a constant alpha, a colour key or pixels with
// alpha, where no compositing manager blends it: the server shows its
// pixels as they are, so it gets the screen as the window system composes
// it there (blended with the program's windows beneath, the desktop colour
// elsewhere).
bool IsBlended(HWND hwnd) { return TavGetLayeredLook(hwnd, nullptr, nullptr) != 0; }

void PutBlended(Conn& c, XSurface& s, const std::vector<RECT>& rects, const tgdi::Surface& view) {
    const int w = view.width, h = view.height;
    s.blended.resize((size_t)w * h);
    for (int y = 0; y < h; ++y) memcpy(&s.blended[(size_t)y * w], view.Row(y), (size_t)w * 4);
    RECT screenArea{s.rect.left, s.rect.top, s.rect.left + w, s.rect.top + h};
    for (const RECT& r : rects) {
        RECT sr = r;
        OffsetRect(&sr, screenArea.left, screenArea.top);
        auto* screen = tgdi::As<tgdi::Bitmap>(TavComposeScreen(&sr), OBJ_BITMAP);
        if (!screen) continue;
        const tgdi::Surface all = screen->View();
        RECT inside{0, 0, all.width, all.height};
        if (!IntersectRect(&sr, &sr, &inside)) continue;
        for (int y = sr.top; y < sr.bottom; ++y)
            memcpy(&s.blended[(size_t)(y - screenArea.top) * w + (sr.left - screenArea.left)], all.Row(y) + sr.left,
                   (size_t)(sr.right - sr.left) * 4);
    }
    XImage* image = XCreateImage(c.dpy, c.visual, c.depth, ZPixmap, 0, (char*)s.blended.data(), w, h, 32, w * 4);
    if (!image) return;
    const POINT off = ShownOffset(s);
    for (const RECT& r : rects)
        XPutImage(c.dpy, s.xwin, c.gc, image, r.left, r.top, r.left - off.x, r.top - off.y, r.right - r.left,
                  r.bottom - r.top);
    image->data = nullptr;
    XDestroyImage(image);
}

// Pixels with alpha, premultiplied, as the compositing manager blends them.
inline uint32_t Scaled(uint32_t p, unsigned k) {
    auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * k + 127) / 255) << shift; };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// A pixel of the glass: drawn with alpha it lies over the glass layer;
// black without alpha (what a black fill leaves) is the glass alone, and
// any other colour drawn without alpha (plain text and lines) is opaque.
inline uint32_t OverGlass(uint32_t p, uint32_t glass) {
    const unsigned a = p >> 24;
    if (a == 0) return (p & 0xFFFFFFu) ? (p | 0xFF000000u) : glass;
    uint32_t out = (uint32_t)a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(((p >> shift) & 0xFF), a) << shift;
    const uint32_t under = Scaled(glass, 255 - a);
    uint32_t sum = 0;
    for (int shift = 0; shift < 32; shift += 8)
        sum |= std::min(255u, ((out >> shift) & 0xFF) + ((under >> shift) & 0xFF)) << shift;
    return sum;
}

// How far the glass layer covers what lies beneath it.
constexpr unsigned kGlassAlpha = 0x80;

// A window with the alpha visual: its glass strips over the glass layer
// (the caption colour, half transparent), a layered window's pixels at its
// alpha with its key colour clear, and everything else opaque.
void PutWithAlpha(Conn& c, XSurface& s, const std::vector<RECT>& rects, const tgdi::Surface& view) {
    const int w = view.width, h = view.height;
    s.blended.resize((size_t)w * h);
    RECT client{0, 0, 0, 0}, opaque{0, 0, 0, 0};
    const bool glass = TavGetWindowGlass(s.hwnd, &client, &opaque) != FALSE;
    COLORREF key = 0;
    BYTE constant = 255;
    const UINT look = TavGetLayeredLook(s.hwnd, &key, &constant);
    const uint32_t keyPixel = tgdi::ToPixel(key) & 0xFFFFFFu;
    const uint32_t glassPixel = Scaled(0xFF000000u | tgdi::ToPixel(GetSysColor(COLOR_ACTIVECAPTION)), kGlassAlpha);
    for (const RECT& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* row = view.Row(y);
            uint32_t* out = &s.blended[(size_t)y * w];
            const bool glassRow = glass && y >= client.top && y < client.bottom;
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t p = row[x];
                if (look) {
                    if ((look & TAV_LAYERED_KEY) && (p & 0xFFFFFFu) == keyPixel) out[x] = 0;
                    else if (look & TAV_LAYERED_PERPIXEL) out[x] = Scaled(p, constant);
                    else if (look & TAV_LAYERED_ALPHA) out[x] = Scaled(p | 0xFF000000u, constant);
                    else out[x] = p | 0xFF000000u;
                } else if (glassRow && x >= client.left && x < client.right &&
                           !(x >= opaque.left && x < opaque.right && y >= opaque.top && y < opaque.bottom)) {
                    out[x] = OverGlass(p, glassPixel);
                } else {
                    out[x] = p | 0xFF000000u;
                }
            }
        }
    }
    if (!c.argbGc) c.argbGc = XCreateGC(c.dpy, s.xwin, 0, nullptr);
    XImage* image = XCreateImage(c.dpy, c.argbVisual, 32, ZPixmap, 0, (char*)s.blended.data(), w, h, 32, w * 4);
    if (!image) return;
    const POINT off = ShownOffset(s);
    for (const RECT& r : rects)
        XPutImage(c.dpy, s.xwin, c.argbGc, image, r.left, r.top, r.left - off.x, r.top - off.y, r.right - r.left,
                  r.bottom - r.top);
    image->data = nullptr;
    XDestroyImage(image);
}

// Puts the damaged parts of a window on screen; true when it used shared
// memory (the server must be done with it before it is written again).
bool Put(Conn& c, XSurface& s) {
    std::vector<RECT> damage;
    damage.swap(s.damage);
    HBITMAP bitmap = TavGetWindowSurface(s.hwnd);
    auto* b = bitmap ? tgdi::As<tgdi::Bitmap>(bitmap, OBJ_BITMAP) : nullptr;
    if (!b) return false;
    tgdi::Surface view = b->View();
    if (!view.Valid() || view.stride <= 0) return false;
    const POINT off = ShownOffset(s);
    RECT all{0, 0, view.width, view.height};
    const RECT part{off.x, off.y, off.x + (s.shown.right - s.shown.left), off.y + (s.shown.bottom - s.shown.top)};
    if (!IntersectRect(&all, &all, &part)) return false;
    const std::vector<RECT> rects = Clip(std::move(damage), all);
    if (rects.empty()) return false;
    if (s.argb) {
        PutWithAlpha(c, s, rects, view);
        return false;
    }
    if (IsBlended(s.hwnd)) {
        PutBlended(c, s, rects, view);
        return false;
    }
    if (PutShared(c, bitmap, s.xwin, rects, off)) return true;
    // Surfaces made before the display started: copied into an image.
    if (c.shm && EnsureImage(c, s, view.width, view.height)) {
        for (const RECT& r : rects) {
            const size_t bytes = (size_t)(r.right - r.left) * 4;
            for (int y = r.top; y < r.bottom; ++y)
                memcpy(s.image->data + (size_t)y * s.image->bytes_per_line + (size_t)r.left * 4, view.Row(y) + r.left,
                       bytes);
            XShmPutImage(c.dpy, s.xwin, c.gc, s.image, r.left, r.top, r.left - off.x, r.top - off.y,
                         r.right - r.left, r.bottom - r.top, False);
        }
        return true;
    }
    // A plain image over the surface's own rows: Xlib copies them into the
    // request.
    XImage* image = XCreateImage(c.dpy, c.visual, c.depth, ZPixmap, 0, (char*)view.base, view.width, view.height, 32,
                                 (int)(view.stride * 4));
    if (!image) return false;
    for (const RECT& r : rects)
        XPutImage(c.dpy, s.xwin, c.gc, image, r.left, r.top, r.left - off.x, r.top - off.y, r.right - r.left,
                  r.bottom - r.top);
    image->data = nullptr;
    XDestroyImage(image);
    return false;
}

RECT WholeOf(const XSurface& s) { return RECT{0, 0, s.rect.right - s.rect.left, s.rect.bottom - s.rect.top}; }

void Restack(Conn& c) {
    std::vector<::Window> order;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        auto it = c.windows.find(h);
        if (it != c.windows.end() && it->second.mapped) order.push_back(it->second.xwin);
    }
    if (order.size() > 1) XRestackWindows(c.dpy, order.data(), (int)order.size());
}

void Move(Conn& c, XSurface& s, const RECT& rc) {
    const RECT shown = ShownPart(s.hwnd, rc);
    if (EqualRect(&s.rect, &rc) && EqualRect(&s.shown, &shown)) return;
    const POINT before = ShownOffset(s);
    const bool moved = !EqualRect(&s.shown, &shown);
    SetShown(s, rc);
    const POINT off = ShownOffset(s);
    if (s.mapped && (off.x != before.x || off.y != before.y)) s.damage.assign(1, WholeOf(s));
    if (!moved) return;
    s.requested.push_back(XSurface::Request{shown, NextRequest(c.dpy)});
    if (s.requested.size() > 8) s.requested.pop_front();
    XMoveResizeWindow(c.dpy, s.xwin, shown.left, shown.top, std::max(1, (int)(shown.right - shown.left)),
                      std::max(1, (int)(shown.bottom - shown.top)));
}

void Destroy(Conn& c, HWND hwnd) {
    auto it = c.windows.find(hwnd);
    if (it == c.windows.end()) return;
    XSurface& s = it->second;
    DropImage(c, s);
    c.byX.erase(s.xwin);
    XDestroyWindow(c.dpy, s.xwin);
    if (c.focused == hwnd) c.focused = nullptr;
    if (c.grabbed && GetAncestor(c.grabbed, GA_ROOT) == hwnd) {
        XUngrabPointer(c.dpy, CurrentTime);
        c.grabbed = nullptr;
    }
    c.windows.erase(it);
}

void Apply(Conn& c, HWND hwnd, UINT event, const RECT* rc);

// An X window keeps its visual and whether the manager manages it: a
// window that now wants the other visual, or became a desktop bar or
// stopped being one, is made again in its place.
void MakeAgainWhereNeeded(Conn& c) {
    std::vector<HWND> again;
    for (auto& [hwnd, s] : c.windows)
        if (s.argb != WantsAlpha(c, hwnd) || s.dock != (TavIsDesktopBar(hwnd) != FALSE)) again.push_back(hwnd);
    for (HWND hwnd : again) {
        auto it = c.windows.find(hwnd);
        const bool mapped = it->second.mapped;
        const RECT rc = it->second.rect;
        Destroy(c, hwnd);
        if (mapped) Apply(c, hwnd, TAV_DISPLAY_SHOWN, &rc);
    }
}

void Apply(Conn& c, HWND hwnd, UINT event, const RECT* rc) {
    auto it = c.windows.find(hwnd);
    XSurface* s = it == c.windows.end() ? nullptr : &it->second;
    switch (event) {
    case TAV_DISPLAY_SHOWN: {
        RECT r = rc ? *rc : RECT{0, 0, 0, 0};
        if (!rc) GetWindowRect(hwnd, &r);
        if (!s) s = &Make(c, hwnd, r);
        Move(c, *s, r);
        SetTitle(c, *s);
        if (!s->overrideRedirect) SetIcon(c, *s);
        if (!s->mapped && !s->overrideRedirect && !s->dock) WriteZoom(c, *s, IsZoomed(hwnd) && !IsIconic(hwnd));
        s->mapped = true;
        s->damage.assign(1, WholeOf(*s));
        Restack(c);
        XMapWindow(c.dpy, s->xwin);
        break;
    }
    case TAV_DISPLAY_HIDDEN:
        if (s && s->mapped) {
            // The server lets go of the focus of a window it unmaps.
            if (c.focused == hwnd) c.focused = nullptr;
            s->mapped = s->viewable = false;
            s->damage.clear();
            if (s->overrideRedirect) XUnmapWindow(c.dpy, s->xwin);
            else XWithdrawWindow(c.dpy, s->xwin, c.screen);
        }
        break;
    case TAV_DISPLAY_MOVED:
        // A manager places a maximized window itself: it hears of the new
        // state before the new place.
        if (s) SyncZoom(c, *s);
        if (s && rc) Move(c, *s, *rc);
        break;
    case TAV_DISPLAY_DAMAGED:
        if (s && s->mapped && rc) s->damage.push_back(*rc);
        break;
    case TAV_DISPLAY_ZORDER:
        if (s && s->mapped) Restack(c);
        break;
    case TAV_DISPLAY_DESTROYED:
        Destroy(c, hwnd);
        break;
    case TAV_DISPLAY_CURSOR:
        if (rc) XWarpPointer(c.dpy, None, c.root, 0, 0, 0, 0, rc->left, rc->top);
        break;
    default:
        break;
    }
}

// A cursor of the program's own (from its resources or made in code) as
// an image cursor with its hot spot; None when it cannot be read.
Cursor ImageCursor(Conn& c, HCURSOR cursor) {
    std::vector<long> pixels;
    POINT hot{0, 0};
    if (!IconPixels((HICON)cursor, &pixels, &hot)) return None;
    const int w = (int)pixels[0], h = (int)pixels[1];
    std::vector<uint32_t> argb(pixels.begin() + 2, pixels.end());
    // Premultiplied, as the render extension takes it.
    for (uint32_t& p : argb) {
        const uint32_t a = p >> 24;
        p = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) | ((p & 0xFF) * a / 255);
    }
    XImage* image = XCreateImage(c.dpy, nullptr, 32, ZPixmap, 0, (char*)argb.data(), w, h, 32, w * 4);
    if (!image) return None;
    Pixmap pixmap = XCreatePixmap(c.dpy, c.root, w, h, 32);
    GC gc = XCreateGC(c.dpy, pixmap, 0, nullptr);
    XPutImage(c.dpy, pixmap, gc, image, 0, 0, 0, 0, w, h);
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(c.dpy, gc);
    Picture picture = XRenderCreatePicture(c.dpy, pixmap, XRenderFindStandardFormat(c.dpy, PictStandardARGB32), 0,
                                           nullptr);
    Cursor x = XRenderCreateCursor(c.dpy, picture, (unsigned)std::min<LONG>(hot.x, w - 1),
                                   (unsigned)std::min<LONG>(hot.y, h - 1));
    XRenderFreePicture(c.dpy, picture);
    XFreePixmap(c.dpy, pixmap);
    return x;
}

Cursor XCursorFor(Conn& c, HCURSOR cursor) {
    auto it = c.cursors.find(cursor);
    if (it != c.cursors.end()) return it->second;
    struct System {
        LPCWSTR id;
        unsigned shape;
    };
    static const System systems[] = {
        {IDC_ARROW, XC_left_ptr},          {IDC_IBEAM, XC_xterm},
        {IDC_WAIT, XC_watch},              {IDC_CROSS, XC_crosshair},
        {IDC_UPARROW, XC_sb_up_arrow},     {IDC_SIZE, XC_fleur},
        {IDC_SIZEALL, XC_fleur},           {IDC_SIZENWSE, XC_bottom_right_corner},
        {IDC_SIZENESW, XC_bottom_left_corner}, {IDC_SIZEWE, XC_sb_h_double_arrow},
        {IDC_SIZENS, XC_sb_v_double_arrow}, {IDC_NO, XC_X_cursor},
        {IDC_HAND, XC_hand2},              {IDC_APPSTARTING, XC_watch},
        {IDC_HELP, XC_question_arrow},
    };
    unsigned shape = 0;
    for (const System& sys : systems)
        if (LoadCursorW(nullptr, sys.id) == cursor) shape = sys.shape;
    Cursor x = None;
    if (!shape && c.render) x = ImageCursor(c, cursor);
    if (x == None) x = XCreateFontCursor(c.dpy, shape ? shape : XC_left_ptr);
    c.cursors[cursor] = x;
    return x;
}

// A cursor of no pixels, while the program hides the cursor.
Cursor BlankCursor(Conn& c) {
    static Cursor blank = None;
    if (blank == None) {
        char zero = 0;
        Pixmap p = XCreateBitmapFromData(c.dpy, c.root, &zero, 1, 1);
        XColor black{};
        blank = XCreatePixmapCursor(c.dpy, p, p, &black, &black, 0, 0);
        XFreePixmap(c.dpy, p);
    }
    return blank;
}

void SyncCursor(Conn& c) {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    const bool hidden = !(info.flags & CURSOR_SHOWING) || !info.hCursor;
    if (info.hCursor == c.cursor && hidden == c.cursorHidden) return;
    c.cursor = info.hCursor;
    c.cursorHidden = hidden;
    const Cursor x = hidden ? BlankCursor(c) : XCursorFor(c, info.hCursor);
    for (auto& [hwnd, s] : c.windows) XDefineCursor(c.dpy, s.xwin, x);
}

// The server's focus follows the window system's active window; the
// pointer is grabbed while a window of the program holds the capture (a
// menu or a drag), so clicks elsewhere reach it.
void SyncFocusAndGrab(Conn& c) {
    if (c.focusLeft) {
        // The focus went to a window of another program (not to the root,
        // where it falls when a window of ours goes): the program's windows
        // become inactive, as when a person switches programs.
        c.focusLeft = false;
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(c.dpy, &focus, &revert);
        if (focus != None && focus != PointerRoot && focus != c.root && !c.byX.count(focus) && focus != c.bridgeX &&
            GetActiveWindow()) {
            c.focused = c.focusAsked = nullptr;
            SetActiveWindow(nullptr);
        } else if (c.focused) {
            // Still ours, or fallen to the root: where the focused window
            // lost it (unmapped, or a request that came too early), it is
            // asked again.
            auto it = c.windows.find(c.focused);
            if (it == c.windows.end() || it->second.xwin != focus) c.focused = nullptr;
        }
    }
    HWND active = GetActiveWindow();
    if (active && active != c.focused) {
        auto it = c.windows.find(active);
        if (it != c.windows.end() && it->second.mapped && it->second.viewable && !it->second.overrideRedirect) {
            c.focusAsked = active;
            c.focusSerial = NextRequest(c.dpy);
            XSetInputFocus(c.dpy, it->second.xwin, RevertToParent, CurrentTime);
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = it->second.xwin;
            ev.xclient.message_type = c.atoms.netActiveWindow;
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = 1;  // from an application
            ev.xclient.data.l[1] = (long)c.lastTime;
            XSendEvent(c.dpy, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
            c.focused = active;
            if (c.ic) XSetICValues(c.ic, XNFocusWindow, it->second.xwin, XNClientWindow, it->second.xwin, nullptr);
        }
    }
    HWND capture = GetCapture();
    if (capture != c.grabbed) {
        auto it = capture ? c.windows.find(GetAncestor(capture, GA_ROOT)) : c.windows.end();
        if (it != c.windows.end() && it->second.viewable) {
            const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                  LeaveWindowMask;
            if (XGrabPointer(c.dpy, it->second.xwin, True, mask, GrabModeAsync, GrabModeAsync, None, None,
                             CurrentTime) == GrabSuccess)
                c.grabbed = capture;
        } else if (!capture || it == c.windows.end()) {
            if (c.grabbed) XUngrabPointer(c.dpy, CurrentTime);
            c.grabbed = nullptr;
        }
    }
}

}  // namespace

void OnWindowEvent(HWND hwnd, UINT event, const RECT* rc, void*) {
    Conn* c = Current();
    if (!c || c->dead) return;
    if (GetCurrentThreadId() == c->thread) {
        Apply(*c, hwnd, event, rc);
    } else {
        std::lock_guard<std::mutex> g(c->m);
        c->foreign.push_back(ForeignChange{hwnd, event, rc ? *rc : RECT{0, 0, 0, 0}, rc != nullptr});
    }
    if (!c->dirty.exchange(true)) TavMarkDisplayPending();
}

void Flush(Conn& c) {
    c.dirty = false;
    std::vector<ForeignChange> foreign;
    {
        std::lock_guard<std::mutex> g(c.m);
        foreign.swap(c.foreign);
    }
    for (const ForeignChange& f : foreign) Apply(c, f.hwnd, f.event, f.hasRect ? &f.rc : nullptr);
    MakeAgainWhereNeeded(c);
    if (!c.gc) c.gc = XCreateGC(c.dpy, c.root, 0, nullptr);
    DetachGoneSurfaces(c);
    bool shared = false;
    // Blended windows last: what changed beneath them changes them too.
    std::vector<RECT> changed;
    std::vector<XSurface*> blended;
    for (auto& [hwnd, s] : c.windows) {
        if (!s.mapped) continue;
        if (!s.overrideRedirect) {
            SetTitle(c, s);
            SetIcon(c, s);
        }
        if (c.shape) SetShape(c, s);
        if (!s.argb && IsBlended(hwnd)) {
            blended.push_back(&s);
            continue;
        }
        for (RECT r : s.damage) {
            OffsetRect(&r, s.rect.left, s.rect.top);
            changed.push_back(r);
        }
        if (!s.damage.empty()) shared |= Put(c, s);
    }
    for (XSurface* s : blended) {
        for (const RECT& r : changed) {
            RECT over;
            if (!IntersectRect(&over, &r, &s->rect)) continue;
            OffsetRect(&over, -s->rect.left, -s->rect.top);
            s->damage.push_back(over);
        }
        if (!s->damage.empty()) Put(c, *s);
    }
    SyncSizeHints(c);
    for (auto& [hwnd, s] : c.windows) SyncZoom(c, s);
    SyncFocusAndGrab(c);
    SyncCursor(c);
    // Shared images are written again only after the server has read them.
    if (shared) XSync(c.dpy, False);
    else XFlush(c.dpy);
}

void ShowExisting(Conn& c) {
    std::vector<HWND> tops;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h)) tops.push_back(h);
    // Bottom first, so owners exist before the windows they own.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) Apply(c, *it, TAV_DISPLAY_SHOWN, nullptr);
}

void DestroyWindows(Conn& c) {
    if (c.grabbed) XUngrabPointer(c.dpy, CurrentTime);
    c.grabbed = nullptr;
    std::vector<HWND> all;
    for (auto& [hwnd, s] : c.windows) all.push_back(hwnd);
    for (HWND h : all) Destroy(c, h);
    for (auto& [cursor, x] : c.cursors) XFreeCursor(c.dpy, x);
    c.cursors.clear();
    if (c.gc) XFreeGC(c.dpy, c.gc);
    c.gc = nullptr;
    XSync(c.dpy, False);
}

XSurface* FindSurface(Conn& c, ::Window xwin) {
    auto it = c.byX.find(xwin);
    if (it == c.byX.end()) return nullptr;
    auto s = c.windows.find(it->second);
    return s == c.windows.end() ? nullptr : &s->second;
}

void HandleWindowEvent(Conn& c, XEvent& ev) {
    switch (ev.type) {
    case Expose:
    case GraphicsExpose: {
        XSurface* s = FindSurface(c, ev.xexpose.window);
        if (!s || !s->mapped) return;
        RECT exposed{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height};
        const POINT off = ShownOffset(*s);
        OffsetRect(&exposed, off.x, off.y);
        s->damage.push_back(exposed);
        if (!c.dirty.exchange(true)) TavMarkDisplayPending();
        return;
    }
    case MapNotify:
        if (XSurface* s = FindSurface(c, ev.xmap.window)) {
            s->viewable = true;
            if (!c.dirty.exchange(true)) TavMarkDisplayPending();
        }
        return;
    case UnmapNotify:
        if (XSurface* s = FindSurface(c, ev.xunmap.window)) {
            s->viewable = false;
            if (c.focused == s->hwnd) c.focused = nullptr;
        }
        return;
    case ConfigureNotify: {
        XSurface* s = FindSurface(c, ev.xconfigure.window);
        if (!s || s->overrideRedirect) return;
        const XConfigureEvent& e = ev.xconfigure;
        RECT now{e.x, e.y, e.x + e.width, e.y + e.height};
        // A manager that reparents reports the frame-relative place in real
        // events and the root place in synthetic ones.
        if (s->reparented && !e.send_event)
            now = RECT{s->shown.left, s->shown.top, s->shown.left + e.width, s->shown.top + e.height};
        // Events come in order: a request the server had read by the time of
        // this event has had its notice (this one or an earlier one) or will
        // have none. Only requests still in flight may explain a later event,
        // so a place asked once and given back later by the manager or a
        // user is followed.
        bool ours = false;
        while (!s->requested.empty() && s->requested.front().serial <= e.serial) {
            ours = ours || EqualRect(&s->requested.front().rect, &now);
            s->requested.pop_front();
        }
        // A request still in flight reaches the server after this change and
        // undoes it: the window stays where it was asked, and that request's
        // own notice follows. Following the change would leave the window
        // system at a place the server no longer has.
        if (!s->requested.empty()) return;
        if (ours || EqualRect(&s->shown, &now)) return;
        // The manager moved or sized the window: the window system follows
        // and the window is laid out at the size it was given, even one
        // below its smallest (the manager has the last word, as with any
        // program): it is not asked to change it.
        // A maximized window keeps its frame beyond the part the manager
        // placed, where that part is all it shows (its work area).
        RECT whole = now;
        if (IsZoomed(s->hwnd)) {
            const RECT& h = s->hidden;
            const RECT beyond{now.left - h.left, now.top - h.top, now.right + h.right, now.bottom + h.bottom};
            const RECT part = ShownPart(s->hwnd, beyond);
            if (EqualRect(&part, &now)) whole = beyond;
        }
        s->rect = whole;
        s->shown = now;
        SetWindowPos(s->hwnd, nullptr, whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
        // Without a manager another program sized it: the window keeps its
        // own smallest size, as a manager would have kept it.
        if (IsWindow(s->hwnd) && !IsIconic(s->hwnd)) {
            const POINT least = MinimumSize(s->hwnd);
            const int w = now.right - now.left, h = now.bottom - now.top;
            const int minW = (int)least.x, minH = (int)least.y;
            if ((w < minW || h < minH) && !ManagerRuns(c))
                SetWindowPos(s->hwnd, nullptr, 0, 0, std::max(w, minW), std::max(h, minH),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    case PropertyNotify: {
        // The manager maximized or restored the window (its menu, a pager, a
        // double click on its title): the program does the same.
        XSurface* s = FindSurface(c, ev.xproperty.window);
        if (!s || s->overrideRedirect || s->dock || !s->mapped || !s->viewable) return;
        const int state = ReadZoom(c, s->xwin);
        if (state < 0) return;
        const bool zoomed = state == 1;
        // The state is read as it is now, not as it was when the event was
        // sent: news older than a request of the program's own may undo it
        // for a moment, and the manager's answer to it follows.
        if (zoomed == s->zoomed) return;
        s->zoomed = zoomed;
        const HWND hwnd = s->hwnd;
        if (IsIconic(hwnd) || (IsZoomed(hwnd) != FALSE) == zoomed) return;
        // A program that refuses has the manager told its own state again.
        SendMessageW(hwnd, WM_SYSCOMMAND, zoomed ? SC_MAXIMIZE : SC_RESTORE, 0);
        if (!c.dirty.exchange(true)) TavMarkDisplayPending();
        return;
    }
    case ReparentNotify:
        if (XSurface* s = FindSurface(c, ev.xreparent.window)) s->reparented = ev.xreparent.parent != c.root;
        return;
    case ClientMessage:
        if (ev.xclient.message_type == c.atoms.wmProtocols && (Atom)ev.xclient.data.l[0] == c.atoms.wmDeleteWindow) {
            if (XSurface* s = FindSurface(c, ev.xclient.window)) PostMessageW(s->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return;
    default:
        return;
    }
}

}  // namespace tx11
