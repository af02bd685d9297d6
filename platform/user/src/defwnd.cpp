// DefWindowProc: the platform's default handling of messages, with the
// standard non-client area (frames, caption and its buttons, scroll bar
// areas): its size, hit testing and painting.

#include "platform/user/src/user_internal.h"
#include "platform/user/src/input_internal.h"
#include "platform/user/src/menu_internal.h"
#include "platform/user/src/nonclient.h"

#include <algorithm>
#include <cstring>

namespace tuser {

namespace {
// ---------------------------------------------------------------- non-client layout
struct NcLayout {
    RECT caption{0, 0, 0, 0};  // window coordinates; empty without a caption
    RECT sysMenu{0, 0, 0, 0};
    RECT close{0, 0, 0, 0};
    RECT max{0, 0, 0, 0};
    RECT min{0, 0, 0, 0};
    RECT vscroll{0, 0, 0, 0};
    RECT hscroll{0, 0, 0, 0};
    RECT sizeBox{0, 0, 0, 0};
    int border = 0;            // frame thickness
};

NcLayout Layout(const Window* w) {
    NcLayout l;
    int cx = w->rcWindow.right - w->rcWindow.left;
    l.border = FrameThickness(w);
    int b = l.border;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
        int h = CaptionHeight(w);
        l.caption = RECT{b, b, cx - b, b + h - 1};
        int bh = h - 5;
        int bw = tool ? Metric(SM_CXSMSIZE) - 2 : Metric(SM_CXSIZE) - 2;
        int x = l.caption.right - 2;
        int top = l.caption.top + 2;
        if (w->style & WS_SYSMENU) {
            l.close = RECT{x - bw, top, x, top + bh};
            x -= bw + 2;
            if (!tool && (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
                l.max = RECT{x - bw, top, x, top + bh};
                x -= bw;
                l.min = RECT{x - bw, top, x, top + bh};
            }
            if (!tool) l.sysMenu = RECT{l.caption.left + 2, top, l.caption.left + 2 + Metric(SM_CXSMICON), top + bh};
        }
    }
    // A right-to-left window has its caption buttons on the left and the
    // system menu on the right.
    if (IsMirrored(w)) {
        for (RECT* r : {&l.sysMenu, &l.close, &l.max, &l.min})
            if (!IsRectEmpty(r)) *r = RECT{cx - r->right, r->top, cx - r->left, r->bottom};
    }
    RECT client = RECT{w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top,
                       w->rcClient.right - w->rcWindow.left, w->rcClient.bottom - w->rcWindow.top};
    if (w->style & WS_VSCROLL) {
        int sw = Metric(SM_CXVSCROLL);
        if (VScrollOnLeft(w)) l.vscroll = RECT{client.left - sw, client.top, client.left, client.bottom};
        else l.vscroll = RECT{client.right, client.top, client.right + sw, client.bottom};
    }
    if (w->style & WS_HSCROLL) {
        int sh = Metric(SM_CYHSCROLL);
        l.hscroll = RECT{client.left, client.bottom, client.right, client.bottom + sh};
    }
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL))
        l.sizeBox = RECT{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
    return l;
}

int HitTest(Window* w, POINT screen) {
    RECT wr = ScreenWindowRect(w);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    // The client rectangle moves with the window's: no second walk up
    // the parents.
    RECT cr = w->rcClient;
    OffsetRect(&cr, wr.left - w->rcWindow.left, wr.top - w->rcWindow.top);
    if (PtInRect(&cr, screen)) return HTCLIENT;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    int cx = wr.right - wr.left, cy = wr.bottom - wr.top;
    NcLayout l = Layout(w);
    if (l.border > 0) {
        bool left = p.x < l.border, right = p.x >= cx - l.border;
        bool top = p.y < l.border, bottom = p.y >= cy - l.border;
        if (left || right || top || bottom) {
            if (!(w->style & WS_THICKFRAME) || (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) return HTBORDER;
            // Corners reach along the edges as far as a caption button.
            int corner = Metric(SM_CYCAPTION) + l.border;
            bool nearLeft = p.x < corner, nearRight = p.x >= cx - corner;
            bool nearTop = p.y < corner, nearBottom = p.y >= cy - corner;
            if (top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
            if (bottom) return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
            if (left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
            return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
        }
    }
    if (!IsRectEmpty(&l.caption) && p.y >= l.caption.top && p.y <= l.caption.bottom) {
        if (PtInRect(&l.close, p)) return HTCLOSE;
        if (PtInRect(&l.max, p)) return (w->style & WS_MAXIMIZEBOX) ? HTMAXBUTTON : HTCAPTION;
        if (PtInRect(&l.min, p)) return (w->style & WS_MINIMIZEBOX) ? HTMINBUTTON : HTCAPTION;
        if (PtInRect(&l.sysMenu, p)) return HTSYSMENU;
        return HTCAPTION;
    }
    if (PtInRect(&l.sizeBox, p)) {
        // The size box sizes the top-level window when it sits in its corner.
        return (w->style & WS_THICKFRAME) ? (IsMirrored(w) ? HTBOTTOMLEFT : HTBOTTOMRIGHT) : HTSIZE;
    }
    if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
    if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
    if (menus::BarHit(w, p)) return HTMENU;
    // Client edges.
    return HTBORDER;
}

// ---------------------------------------------------------------- non-client painting
void Solid(HDC hdc, const RECT& r, COLORREF c) {
    if (IsRectEmpty(&r)) return;
    COLORREF old = SetBkColor(hdc, c);
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    SetBkColor(hdc, old);
}

void FrameBorder(HDC hdc, RECT r, int thickness, COLORREF c) {
    for (int i = 0; i < thickness; ++i) {
        Solid(hdc, RECT{r.left, r.top, r.right, r.top + 1}, c);
        Solid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
        Solid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
        Solid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
        InflateRect(&r, -1, -1);
    }
}

// DrawEdge (BF_RECT) as a right-to-left window shows it: each ring's top
// and right side in its top-left shade, its left and bottom side in its
// bottom-right shade, the pixels of the left-to-right edge mirrored.
void Edge(HDC hdc, RECT* rc, UINT edge, UINT flags, bool mirrored) {
    if (!mirrored) {
        DrawEdge(hdc, rc, edge, flags);
        return;
    }
    RECT r = *rc;
    struct Ring {
        UINT bits, raised;
        int tl, br, sunkenTL, sunkenBR;
    } rings[] = {{BDR_OUTER, BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
                 {BDR_INNER, BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
    for (const Ring& ring : rings) {
        const UINT kind = edge & ring.bits;
        if (kind == 0) continue;
        const COLORREF tl = GetSysColor(kind == ring.raised ? ring.tl : ring.sunkenTL);
        const COLORREF br = GetSysColor(kind == ring.raised ? ring.br : ring.sunkenBR);
        Solid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom - 1}, tl);
        Solid(hdc, RECT{r.left + 1, r.top, r.right, r.top + 1}, tl);
        Solid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, br);
        Solid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
        InflateRect(&r, -1, -1);
    }
    if (flags & BF_ADJUST) *rc = r;
}

void PaintNonClient(Window* w, HDC hdc) {
    int cx = w->rcWindow.right - w->rcWindow.left, cy = w->rcWindow.bottom - w->rcWindow.top;
    RECT r{0, 0, cx, cy};
    // Keep the client area untouched.
    RECT client{w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top,
                w->rcClient.right - w->rcWindow.left, w->rcClient.bottom - w->rcWindow.top};
    int saved = SaveDC(hdc);
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    RECT shows;
    if (GetClipBox(hdc, &shows) == NULLREGION) {
        // Nothing of the frame shows (a window under its siblings): only
        // the menu bar, whose owner-drawn items hear of the paint.
        menus::PaintBar(w, hdc);
        RestoreDC(hdc, saved);
        return;
    }
    const bool active = w->ncActive;
    NcLayout l = Layout(w);
    bool thick = (w->style & WS_THICKFRAME) != 0;
    bool dlg = (w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME);
    const bool mirrored = IsMirrored(w);
    if (thick || dlg) {
        RECT e = r;
        Edge(hdc, &e, EDGE_RAISED, BF_RECT | BF_ADJUST, mirrored);
        COLORREF fill = GetSysColor(thick ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_3DFACE);
        if (l.border > 2) FrameBorder(hdc, e, l.border - 2, fill);
        InflateRect(&r, -l.border, -l.border);
    } else if (w->style & WS_BORDER) {
        FrameBorder(hdc, r, l.border, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&r, -l.border, -l.border);
    }
    if (!IsRectEmpty(&l.caption)) {
        RECT cap = l.caption;
        COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        COLORREF c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        const bool rtl = mirrored;
        if (rtl) std::swap(c1, c2);  // the caption's colour runs from its right
        TRIVERTEX v[2] = {{cap.left, cap.top, (COLOR16)(GetRValue(c1) << 8), (COLOR16)(GetGValue(c1) << 8),
                           (COLOR16)(GetBValue(c1) << 8), 0},
                          {cap.right, cap.bottom, (COLOR16)(GetRValue(c2) << 8), (COLOR16)(GetGValue(c2) << 8),
                           (COLOR16)(GetBValue(c2) << 8), 0}};
        GRADIENT_RECT gr{0, 1};
        GradientFill(hdc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
        // The line under the caption.
        Solid(hdc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, GetSysColor(COLOR_3DFACE));
        // Title text.
        RECT text = cap;
        if (rtl) {
            text.right = IsRectEmpty(&l.sysMenu) ? text.right - 4 : l.sysMenu.left - 4;
            if (!IsRectEmpty(&l.min)) text.left = l.min.right + 2;
            else if (!IsRectEmpty(&l.close)) text.left = l.close.right + 2;
        } else {
            text.left += IsRectEmpty(&l.sysMenu) ? 4 : l.sysMenu.right + 4;
            if (!IsRectEmpty(&l.min)) text.right = l.min.left - 2;
            else if (!IsRectEmpty(&l.close)) text.right = l.close.left - 2;
        }
        HGDIOBJ oldFont = SelectObject(hdc, CaptionFont((w->exStyle & WS_EX_TOOLWINDOW) != 0));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawTextW(hdc, w->text.c_str(), (int)w->text.size(), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (rtl ? DT_RIGHT | DT_RTLREADING : DT_LEFT));
        SelectObject(hdc, oldFont);
        UINT pushed = DFCS_PUSHED;
        if (!IsRectEmpty(&l.close)) {
            RECT b = l.close;
            DrawFrameControl(hdc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE | (w->ncButtonDown == HTCLOSE ? pushed : 0));
        }
        if (!IsRectEmpty(&l.max)) {
            RECT b = l.max;
            UINT kind = (w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
            if (!(w->style & WS_MAXIMIZEBOX)) kind |= DFCS_INACTIVE;
            DrawFrameControl(hdc, &b, DFC_CAPTION, kind | (w->ncButtonDown == HTMAXBUTTON ? pushed : 0));
        }
        if (!IsRectEmpty(&l.min)) {
            RECT b = l.min;
            UINT kind = (w->style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN;
            if (!(w->style & WS_MINIMIZEBOX)) kind |= DFCS_INACTIVE;
            DrawFrameControl(hdc, &b, DFC_CAPTION, kind | (w->ncButtonDown == HTMINBUTTON ? pushed : 0));
        }
        HICON icon = w->iconSmall ? w->iconSmall : w->cls->iconSm ? w->cls->iconSm : w->cls->icon;
        if (!IsRectEmpty(&l.sysMenu) && icon)
            DrawIconEx(hdc, l.sysMenu.left, l.sysMenu.top + (l.sysMenu.bottom - l.sysMenu.top - 16) / 2, icon, 16, 16, 0,
                       nullptr, DI_NORMAL);
    }
    // Edges around the client area (and its scroll bars).
    RECT inner = client;
    if (!IsRectEmpty(&l.vscroll)) UnionRect(&inner, &inner, &l.vscroll);
    if (!IsRectEmpty(&l.hscroll)) UnionRect(&inner, &inner, &l.hscroll);
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        RECT e = inner;
        InflateRect(&e, Metric(SM_CXEDGE), Metric(SM_CYEDGE));
        if (w->exStyle & WS_EX_STATICEDGE) InflateRect(&e, Metric(SM_CXBORDER), Metric(SM_CYBORDER));
        if (!(w->exStyle & WS_EX_STATICEDGE)) Edge(hdc, &e, EDGE_SUNKEN, BF_RECT, mirrored);
    }
    if (w->exStyle & WS_EX_STATICEDGE) {
        RECT e = inner;
        if (w->exStyle & WS_EX_CLIENTEDGE) InflateRect(&e, Metric(SM_CXEDGE), Metric(SM_CYEDGE));
        InflateRect(&e, Metric(SM_CXBORDER), Metric(SM_CYBORDER));
        Edge(hdc, &e, BDR_SUNKENOUTER, BF_RECT, mirrored);
    }
    // Scroll bar areas: arrows and the track.
    auto scrollBar = [&](RECT sb, bool vert) {
        if (!IsRectEmpty(&sb)) TavDrawScrollBar(w->handle, vert ? SB_VERT : SB_HORZ, hdc, &sb);
    };
    scrollBar(l.vscroll, true);
    scrollBar(l.hscroll, false);
    if (!IsRectEmpty(&l.sizeBox)) Solid(hdc, l.sizeBox, GetSysColor(COLOR_3DFACE));
    menus::PaintBar(w, hdc);
    RestoreDC(hdc, saved);
}

HBRUSH BackgroundBrush(const Window* w) {
    HBRUSH b = w->cls->background;
    if (!b) return nullptr;
    ULONG_PTR v = (ULONG_PTR)b;
    if (v > 0 && v <= 31) return GetSysColorBrush((int)v - 1);
    return b;
}

void Print(Window* w, HDC hdc, LPARAM flags) {
    HWND h = w->handle;
    if ((flags & PRF_CHECKVISIBLE) && !ReallyVisible(w)) return;
    int cx = w->rcWindow.right - w->rcWindow.left, cy = w->rcWindow.bottom - w->rcWindow.top;
    POINT co{w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top};
    if (flags & PRF_NONCLIENT) {
        int s = SaveDC(hdc);
        IntersectClipRect(hdc, 0, 0, cx, cy);
        PaintNonClient(w, hdc);
        RestoreDC(hdc, s);
    }
    if (!(w = FromHandle(h))) return;
    int s = SaveDC(hdc);
    POINT old;
    if (flags & PRF_NONCLIENT) OffsetViewportOrgEx(hdc, co.x, co.y, &old);
    IntersectClipRect(hdc, 0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top);
    if (flags & PRF_ERASEBKGND) Send(w, WM_ERASEBKGND, (WPARAM)hdc, 0);
    if ((w = FromHandle(h)) && (flags & PRF_CLIENT)) Send(w, WM_PRINTCLIENT, (WPARAM)hdc, flags);
    if ((w = FromHandle(h)) && (flags & PRF_CHILDREN)) {
        std::vector<HWND> kids;
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            if ((*it)->style & WS_VISIBLE) kids.push_back((*it)->handle);
        for (HWND k : kids) {
            Window* c = FromHandle(k);
            if (!c) continue;
            int cs = SaveDC(hdc);
            OffsetViewportOrgEx(hdc, c->rcWindow.left, c->rcWindow.top, nullptr);
            Send(c, WM_PRINT, (WPARAM)hdc, (flags & ~PRF_CHECKVISIBLE) | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
            RestoreDC(hdc, cs);
        }
    }
    RestoreDC(hdc, s);
    (void)old;
    if ((w = FromHandle(h)) && (flags & PRF_OWNED)) {
        std::vector<HWND> owned;
        for (Window* c : Desktop()->children)
            if (c->owner == w && (c->style & WS_VISIBLE)) owned.push_back(c->handle);
        RECT mine = ScreenWindowRect(w);
        for (HWND o : owned) {
            Window* c = FromHandle(o);
            if (!c) continue;
            RECT cr = ScreenWindowRect(c);
            int os = SaveDC(hdc);
            OffsetViewportOrgEx(hdc, cr.left - mine.left, cr.top - mine.top, nullptr);
            Send(c, WM_PRINT, (WPARAM)hdc, flags & ~PRF_OWNED);
            RestoreDC(hdc, os);
        }
    }
}

void RedrawFrame(Window* w) {
    if (!ReallyVisible(w)) return;
    HDC hdc = GetWindowDC(w->handle);
    if (!hdc) return;
    SetLayout(hdc, 0);  // the standard non-client parts are not mirrored
    PaintNonClient(w, hdc);
    ReleaseDC(w->handle, hdc);
}

// The modal loop of SC_MOVE and SC_SIZE: the window follows the mouse
// until the left button goes up (Esc puts it back). It ends as well when
// nothing is queued and the button is already up.
void MoveSizeLoop(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    const bool move = (cmd & 0xFFF0) == SC_MOVE;
    const UINT edge = (UINT)(cmd & 0x000F);
    if (!move && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) return;  // keyboard sizing is not offered
    POINT start{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!lParam) GetCursorPos(&start);
    RECT orig = ScreenWindowRect(w);
    POINT parentOrg = w->parent && !IsTopLevel(w) ? ClientOrigin(w->parent) : POINT{0, 0};
    auto place = [&](RECT r) {
        OffsetRect(&r, -parentOrg.x, -parentOrg.y);
        PlaceWindow(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    SetCapture(hwnd);
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    bool cancel = false;
    for (bool done = false; !done && IsWindow(hwnd);) {
        MSG m;
        if (!NextDragMessage(hwnd, &m)) break;
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCXBUTTONDBLCLK);
        if (mouse) {
            bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
            if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || up) {
                int dx = m.pt.x - start.x, dy = m.pt.y - start.y;
                RECT r = orig;
                if (move) {
                    OffsetRect(&r, dx, dy);
                    SendMessageW(hwnd, WM_MOVING, 0, (LPARAM)&r);
                } else {
                    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) r.left += dx;
                    if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT) r.right += dx;
                    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) r.top += dy;
                    if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT) r.bottom += dy;
                    SendMessageW(hwnd, WM_SIZING, edge, (LPARAM)&r);
                }
                if (IsWindow(hwnd)) place(r);
                done = up;
            }
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            if (m.wParam == VK_ESCAPE) cancel = done = true;
            else if (m.wParam == VK_RETURN) done = true;
            continue;
        }
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        DispatchMessageW(&m);
        if (GetCapture() != hwnd) break;
    }
    if (!IsWindow(hwnd)) return;
    if (cancel) place(orig);
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// The parent a child window passes its messages up to, or null: none
// for a top-level window, a window without a parent or one of pop-up style.
inline Window* ForwardParent(const Window* w) {
    if ((w->style & (WS_CHILD | WS_POPUP)) != WS_CHILD) return nullptr;
    Window* parent = w->parent;
    if (!parent) return nullptr;
    // Only the roots lack a parent: a parent that has one is no root, and
    // w no top-level window.
    if (!parent->parent && IsTopLevel(w)) return nullptr;
    return parent;
}

// Forwards to the parent of a child window; 0 when there is none.
bool ForwardToParent(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* r) {
    Window* parent = ForwardParent(w);
    if (!parent) return false;
    *r = Send(parent, msg, wParam, lParam);
    return true;
}
}  // namespace

bool NextDragMessage(HWND hwnd, MSG* m) {
    for (;;) {
        if (PeekMessageW(m, nullptr, 0, 0, PM_REMOVE)) break;
        if (!IsWindow(hwnd) || GetAsyncKeyState(VK_LBUTTON) >= 0 || GetCapture() != hwnd) return false;
        WaitMessage();
    }
    if (m->message == WM_QUIT) {
        PostQuitMessage((int)m->wParam);
        return false;
    }
    return true;
}

}  // namespace tuser

// ---------------------------------------------------------------- DefWindowProc's handlers
// One per message, each with its arguments decoded. A handler that sends
// something looks the window up again by its handle before touching it.
namespace tuser::defproc {
namespace {

LRESULT OnNcCalcSize(Window* w, bool withParams, LPARAM l) {
    RECT* r = withParams ? &((NCCALCSIZE_PARAMS*)l)->rgrc[0] : (RECT*)l;
    if (!r) return 0;
    if (w->style & WS_MINIMIZE) {
        // A minimized window is all caption: its client area is empty, at
        // the window's top-left corner (top-right on screen when mirrored),
        // so that client and window coordinates agree.
        if (IsMirrored(w)) {
            r->left = r->right;
        } else {
            r->right = r->left;
        }
        r->bottom = r->top;
        return 0;
    }
    RECT win = *r;
    *r = StandardClient(w, win);
    // Right to left: the frame mirrored, the vertical scroll bar on the left.
    if (IsMirrored(w)) *r = RECT{win.left + win.right - r->right, r->top, win.left + win.right - r->left, r->bottom};
    menus::FitBar(w, win, r);
    return 0;
}

void OnNcPaint(HWND hwnd, Window* w) {
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    SetLayout(hdc, 0);  // the standard non-client parts are not mirrored
    PaintNonClient(w, hdc);
    ReleaseDC(hwnd, hdc);
}

LRESULT OnNcActivate(Window* w, bool active, LPARAM l) {
    w->ncActive = active;
    if (l != -1) RedrawFrame(w);
    return TRUE;
}

// A child asks its parent first; the parent may destroy it meanwhile.
LRESULT OnMouseActivate(HWND hwnd, Window* w, WPARAM wParam, LPARAM lParam) {
    LRESULT r;
    if (ForwardToParent(w, WM_MOUSEACTIVATE, wParam, lParam, &r) && r) return r;
    if (!(w = FromHandle(hwnd))) return MA_NOACTIVATE;
    return (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
}

void OnSysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    switch (cmd & 0xFFF0) {
    case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE:
    case SC_SIZE: MoveSizeLoop(hwnd, cmd, lParam); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU: menus::DefSysCommand(hwnd, cmd, lParam); break;
    default: break;
    }
}

// F1 alone asks the window for help; parents hear of it through WM_HELP's
// default handling.
void AskForHelp(HWND hwnd) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = GetDlgCtrlID(hwnd);
    info.hItemHandle = hwnd;
    info.dwContextId = 0;  // no window carries a help context id here
    GetCursorPos(&info.MousePos);
    SendMessageW(hwnd, WM_HELP, 0, (LPARAM)&info);
}

// Shift+F10 asks for the context menu from the keyboard.
void OnKeyDown(HWND hwnd, WPARAM vk) {
    if (vk == VK_F10 && GetKeyState(VK_SHIFT) < 0) SendMessageW(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, (LPARAM)-1);
    if (vk == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) AskForHelp(hwnd);
}

// The menu keys; Alt+F4 closes the top-level window.
void OnSysKeyDown(HWND hwnd, WPARAM vk, LPARAM flags) {
    menus::DefSysKey(hwnd, WM_SYSKEYDOWN, vk, flags);
    Window* w = FromHandle(hwnd);
    if (!w) return;
    if (vk == VK_F4 && (flags & (1 << 29))) {
        if (Window* top = TopLevelOf(w)) SendMessageW(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    OnKeyDown(hwnd, vk);
}

// Alt released alone (or F10) selects the menu bar; the menu key asks for the context menu.
void OnKeyUp(HWND hwnd, UINT msg, WPARAM vk, LPARAM flags) {
    if (msg == WM_SYSKEYUP && menus::DefSysKey(hwnd, msg, vk, flags)) return;
    if (vk == VK_APPS) SendMessageW(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, (LPARAM)-1);
}

void OnRButtonUp(HWND hwnd, LPARAM at) {
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ClientToScreen(hwnd, &p);
    SendMessageW(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(p.x, p.y));
}

LRESULT OnSetText(Window* w, LPCWSTR text) {
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        w->text = text ? text : L"";
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION) RedrawFrame(w);
    return TRUE;
}

LRESULT OnGetText(Window* w, int count, LPWSTR buf) {
    if (!buf || count <= 0) return 0;
    std::lock_guard<std::recursive_mutex> g(Lock());
    int n = std::min<int>((int)w->text.size(), count - 1);
    wmemcpy(buf, w->text.c_str(), (size_t)n);
    buf[n] = 0;
    return n;
}

// Redrawing off: the window is drawn as if hidden, without leaving the screen.
void OnSetRedraw(Window* w, bool on) {
    if (on) {
        w->style |= WS_VISIBLE;
        MarkShown(w);  // a pending update region may show now
        if (IsTopLevel(w)) SyncSurface(w);
    } else {
        w->style &= ~WS_VISIBLE;
    }
    TouchVisibility(w);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
}

LRESULT OnEraseBackground(Window* w, HDC dc) {
    HBRUSH b = BackgroundBrush(w);
    if (!b) return 0;
    RECT rc{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    FillRect(dc, &rc, b);
    return 1;
}

// The control that had the focus when the window left it to a window it
// owns or was disabled (a modal dialog) takes it back while it is still
// there, shown and enabled.
bool CanTakeFocusBack(HWND top, HWND control) {
    if (control == nullptr || !IsWindow(control) || !IsChild(top, control) || !IsWindowVisible(control)) return false;
    for (HWND h = control; h != nullptr && h != top; h = GetParent(h))
        if (!IsWindowEnabled(h)) return false;
    return IsWindowEnabled(top) != FALSE;
}

// A window that can be sized keeps within the sizes WM_GETMINMAXINFO gives.
void OnWindowPosChanging(Window* w, WINDOWPOS* wp) {
    if (!wp || (wp->flags & SWP_NOSIZE) || (w->style & WS_MINIMIZE)) return;
    if (!(w->style & WS_THICKFRAME) && (w->style & (WS_POPUP | WS_CHILD))) return;
    MINMAXINFO mmi{};
    int scx = Metric(SM_CXSCREEN), scy = Metric(SM_CYSCREEN);
    mmi.ptMaxSize = POINT{scx, scy};
    mmi.ptMinTrackSize = POINT{Metric(SM_CXMINTRACK), Metric(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{Metric(SM_CXMAXTRACK), Metric(SM_CYMAXTRACK)};
    const HWND hwnd = w->handle;
    Send(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    if (!(w = FromHandle(hwnd)) || (w->style & WS_MAXIMIZE)) return;
    wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
}

// WM_MOVE and WM_SIZE follow a change.
void OnWindowPosChanged(HWND hwnd, Window* w, const WINDOWPOS* wp) {
    if (!wp) return;
    RECT c = w->rcClient;
    const POINT at = LogicalClientPos(w);
    if (!(wp->flags & SWP_NOCLIENTMOVE)) Send(w, WM_MOVE, 0, MAKELPARAM((short)at.x, (short)at.y));
    if (!(w = FromHandle(hwnd)) || (wp->flags & SWP_NOCLIENTSIZE)) return;
    WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Send(w, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
}

// The menus, the scroll bars, the caption buttons, moving and sizing start here.
void OnNcLButtonDown(HWND hwnd, Window* w, WPARAM hit, LPARAM at) {
    if (hit == HTMENU || hit == HTSYSMENU) {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | hit, at);
    } else if (hit == HTHSCROLL || hit == HTVSCROLL) {
        TavTrackScrollBar(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)});
    } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
        w->ncButtonDown = (int)hit;
        RedrawFrame(w);
    } else if (hit == HTCAPTION) {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, at);
    } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        // The sizing borders map in order onto WMSZ_LEFT .. WMSZ_BOTTOMRIGHT.
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE | (hit - HTLEFT + WMSZ_LEFT), at);
    }
}

// A caption button released where it was pressed does its command.
void OnNcLButtonUp(HWND hwnd, Window* w, WPARAM hit, LPARAM at) {
    int down = w->ncButtonDown;
    if (!down) return;
    w->ncButtonDown = 0;
    RedrawFrame(w);
    if ((int)hit != down) return;
    WPARAM cmd = down == HTCLOSE ? SC_CLOSE : down == HTMINBUTTON ? SC_MINIMIZE
                                              : (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    SendMessageW(hwnd, WM_SYSCOMMAND, cmd, at);
}

// A double click on the caption maximizes or restores.
void OnNcLButtonDblClk(HWND hwnd, Window* w, WPARAM hit, LPARAM at) {
    if (hit == HTHSCROLL || hit == HTVSCROLL) {
        TavTrackScrollBar(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)});
        return;
    }
    if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessageW(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, at);
}

void OnCancelMode(Window* w) {
    if (w->ncButtonDown) {
        w->ncButtonDown = 0;
        RedrawFrame(w);
    }
    if (input::CancelMode) input::CancelMode(w);
}

LRESULT OnSetIcon(Window* w, WPARAM kind, HICON icon) {
    HICON& slot = kind == ICON_BIG ? w->iconBig : w->iconSmall;
    HICON old = slot;
    slot = icon;
    if ((w->style & WS_CAPTION) == WS_CAPTION) RedrawFrame(w);
    return (LRESULT)old;
}

LRESULT OnGetIcon(const Window* w, WPARAM kind) {
    if (kind == ICON_BIG) return (LRESULT)w->iconBig;
    if (kind == ICON_SMALL) return (LRESULT)w->iconSmall;
    return (LRESULT)(w->iconSmall ? w->iconSmall : w->iconBig);
}

// The system colours of each kind of control.
LRESULT OnCtlColor(UINT msg, HDC hdc) {
    if (msg == WM_CTLCOLORSCROLLBAR) {
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        return (LRESULT)GetSysColorBrush(COLOR_SCROLLBAR);
    }
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        return (LRESULT)GetSysColorBrush(COLOR_WINDOW);
    }
    SetBkColor(hdc, GetSysColor(COLOR_3DFACE));
    return (LRESULT)GetSysColorBrush(COLOR_3DFACE);
}

// A child passes the change up; the top-level window sends it down as WM_UPDATEUISTATE.
void OnChangeUIState(HWND hwnd, Window* w, WPARAM wParam, LPARAM lParam) {
    LRESULT r;
    if (!ForwardToParent(w, WM_CHANGEUISTATE, wParam, lParam, &r)) SendMessageW(hwnd, WM_UPDATEUISTATE, wParam, lParam);
}

// The state changes, then every child hears of it.
void OnUpdateUIState(Window* w, WPARAM wParam, LPARAM lParam) {
    UINT bits = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE);
    switch (LOWORD(wParam)) {
    case UIS_SET: w->uiState |= bits; break;
    case UIS_CLEAR: w->uiState &= ~bits; break;
    case UIS_INITIALIZE: w->uiState = bits; break;
    default: break;
    }
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (FromHandle(k)) SendMessageW(k, WM_UPDATEUISTATE, wParam, lParam);
}

}  // namespace
}  // namespace tuser::defproc

using namespace tuser;
using namespace tuser::defproc;

namespace {
// WM_SETCURSOR: the parent is asked first; the class cursor or the system
// one of the hit-test code when no parent set one. Apart from the other
// messages: every mouse move passes it up a child's parents, and this
// frame is a small one.
// The procedure whose windows may answer WM_SETCURSOR as DefWindowProc
// does, and its test of a window (TavSetPassesOnQuery).
constinit std::atomic<WNDPROC> g_passesProc{nullptr};
constinit std::atomic<BOOL (*)(HWND, UINT)> g_passes{nullptr};

// Whether sending WM_SETCURSOR to parent would only run DefWindowProc on it:
// its procedure is the default one or says so, no hook sees the send, and
// the parent is the calling thread's own (a send to another waits).
bool PassesSetCursorOn(const Window* parent) {
    const WNDPROC proc = parent->proc;
    const bool own = proc == nullptr || proc == &DefWindowProcW;
    if (!own && proc != g_passesProc.load(std::memory_order_relaxed)) return false;
    if (parent->queue != &CurrentQueue() || in::AnyHookOfType(WH_CALLWNDPROC)) return false;
    if (own) return true;
    BOOL (*passes)(HWND, UINT) = g_passes.load(std::memory_order_acquire);
    return passes != nullptr && passes(parent->handle, WM_SETCURSOR);
}

LRESULT AskParentForCursor(Window* parent, WPARAM wParam, LPARAM lParam);

// The answer for w, the window DefWindowProc runs for, once its parents
// declined.
[[gnu::always_inline]] inline LRESULT SetCursorOf(Window* w, WPARAM wParam, LPARAM lParam) {
    if (Window* parent = ForwardParent(w)) {
        const HWND hwnd = w->handle;
        if (LRESULT r = AskParentForCursor(parent, wParam, lParam)) return r;
        // The parent may have destroyed the window meanwhile.
        if (!(w = FromHandle(hwnd))) return FALSE;
    }
    if (!input::DefaultCursor) return FALSE;
    return input::DefaultCursor(w, w->cls->cursor, (int)(short)LOWORD(lParam)) ? TRUE : FALSE;
}

// A parent that would answer as DefWindowProc does is answered here,
// without the send.
__attribute__((noinline)) LRESULT AskParentForCursor(Window* parent, WPARAM wParam, LPARAM lParam) {
    if (!PassesSetCursorOn(parent)) return Send(parent, WM_SETCURSOR, wParam, lParam);
    return SetCursorOf(parent, wParam, lParam);
}

__attribute__((noinline)) LRESULT DefSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    return SetCursorOf(w, wParam, lParam);
}

// A message sent on to each first-level child (handles taken first: a
// child may destroy itself or others on it).
static void PassToChildren(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (HWND c : children)
        if (IsWindow(c)) SendMessageW(c, msg, wParam, lParam);
}

// Every other message.
__attribute__((noinline)) LRESULT DefWindowProcRest(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = (CREATESTRUCTW*)lParam;
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: return OnNcCalcSize(w, wParam != 0, lParam);
    case WM_NCHITTEST: return HitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: OnNcPaint(hwnd, w); return 0;
    case WM_NCACTIVATE: return OnNcActivate(w, wParam != FALSE, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE) && input::SetFocusTo) {
            const HWND back = w->focusToGiveBack;
            w->focusToGiveBack = nullptr;
            input::SetFocusTo(CanTakeFocusBack(hwnd, back) ? back : hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE: return OnMouseActivate(hwnd, w, wParam, lParam);
    case WM_NCDESTROY: return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: OnSysCommand(hwnd, wParam, lParam); return 0;
    case WM_SYSKEYDOWN: OnSysKeyDown(hwnd, wParam, lParam); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: OnKeyUp(hwnd, msg, wParam, lParam); return 0;
    case WM_RBUTTONUP: OnRButtonUp(hwnd, lParam); return 0;
    case WM_NCRBUTTONUP: SendMessageW(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, lParam); return 0;
    case WM_SETTEXT: return OnSetText(w, (LPCWSTR)lParam);
    case WM_GETTEXT: return OnGetText(w, (int)wParam, (LPWSTR)lParam);
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_SETREDRAW: OnSetRedraw(w, wParam != 0); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return OnEraseBackground(w, (HDC)wParam);
    case WM_PRINT: Print(w, (HDC)wParam, lParam); return 0;
    case WM_PRINTCLIENT: return 0;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(w, (WINDOWPOS*)lParam); return 0;
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(hwnd, w, (const WINDOWPOS*)lParam); return 0;
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_PARENTNOTIFY:
    case WM_GETFONT:
    case WM_SETFONT:
    case WM_GETDLGCODE: return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_APPCOMMAND:
    case WM_HELP: {
        LRESULT r = 0;
        ForwardToParent(w, msg, wParam, lParam, &r);
        return r;
    }
    case WM_SYSCHAR: menus::DefSysKey(hwnd, msg, wParam, lParam); return 0;
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(hwnd, w, wParam, lParam); return 0;
    case WM_NCLBUTTONUP: OnNcLButtonUp(hwnd, w, wParam, lParam); return 0;
    case WM_NCLBUTTONDBLCLK: OnNcLButtonDblClk(hwnd, w, wParam, lParam); return 0;
    case WM_CANCELMODE: OnCancelMode(w); return 0;
    case WM_SETICON: return OnSetIcon(w, wParam, (HICON)lParam);
    case WM_GETICON: return OnGetIcon(w, wParam);
    case WM_INPUTLANGCHANGE: PassToChildren(hwnd, msg, wParam, lParam); return TRUE;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION: return TRUE;
    case WM_NOTIFYFORMAT: return 2;  // NFR_UNICODE
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return OnCtlColor(msg, (HDC)wParam);
    case WM_CHANGEUISTATE: OnChangeUIState(hwnd, w, wParam, lParam); return 0;
    case WM_UPDATEUISTATE: OnUpdateUIState(w, wParam, lParam); return 0;
    case WM_QUERYUISTATE: return (LRESULT)w->uiState;
    default: return 0;
    }
}
}  // namespace

void TavSetPassesOnQuery(WNDPROC proc, BOOL (*passes)(HWND hwnd, UINT msg)) {
    g_passes.store(nullptr, std::memory_order_release);
    g_passesProc.store(proc, std::memory_order_relaxed);
    g_passes.store(proc != nullptr ? passes : nullptr, std::memory_order_release);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETCURSOR) return DefSetCursor(hwnd, wParam, lParam);
    return DefWindowProcRest(hwnd, msg, wParam, lParam);
}
