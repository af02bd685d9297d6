// The "Static" window class, and the registration of the control classes.
#include "controls/controls.h"
#include "controls_internal.h"

#include <cwchar>
#include <string>
#include <unordered_map>

namespace tavstatic {
namespace {

// Paints and runs the "Static" control: filled rectangles, frames, etched lines, icons, bitmaps
// and text, with the kind taken from the type bits of the window style. StaticProc fetches the
// per-window state and hands messages to small handlers that change it and invalidate the window;
// PaintStatic later reads state, style and text afresh. A template image is loaded at creation,
// passes through SetImage like one sent by message, and is remembered so that it can be destroyed
// with the control. Images and fonts handed in by messages stay the property of the sender.
struct StaticState {
    // Also holds cursors: SetImage and OnGetImage treat IMAGE_CURSOR and IMAGE_ICON as one slot.
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    // Borrowed from the WM_SETFONT sender and never deleted here; null leaves the font already in
    // the DC.
    HFONT font = nullptr;
    HANDLE loaded = nullptr;  // image loaded from the template, destroyed with the control
};

StaticState* FindStatic(HWND h) { return tavctl::FindWindowState<StaticState>(h); }

// The type is a number within the masked bits, not a set of flags, so it must be compared with ==
// after masking; SS_NOTIFY, SS_CENTERIMAGE and the like lie outside the mask.
UINT StaticType(HWND h) { return (UINT)(GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK); }

void FillSys(HDC dc, const RECT& rc, int color, bool frame) {
    // System colour brushes belong to the system, so there is nothing to delete afterwards.
    HBRUSH b = GetSysColorBrush(color);
    if (frame)
        FrameRect(dc, &rc, b);
    else
        FillRect(dc, &rc, b);
}

// The rectangles, frames and etched lines; false for the other types.
bool PaintShape(HDC dc, UINT type, RECT rc) {
    switch (type) {
    case SS_BLACKRECT: FillSys(dc, rc, COLOR_WINDOWFRAME, false); return true;
    case SS_GRAYRECT: FillSys(dc, rc, COLOR_BACKGROUND, false); return true;
    case SS_WHITERECT: FillSys(dc, rc, COLOR_WINDOW, false); return true;
    case SS_BLACKFRAME: FillSys(dc, rc, COLOR_WINDOWFRAME, true); return true;
    case SS_GRAYFRAME: FillSys(dc, rc, COLOR_BACKGROUND, true); return true;
    case SS_WHITEFRAME: FillSys(dc, rc, COLOR_WINDOW, true); return true;
    // Only the top edge of the rectangle is drawn, which gives a single horizontal line;
    // SS_ETCHEDVERT does the same with the left edge.
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); return true;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); return true;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); return true;
    // False tells PaintStatic to go on to owner drawing, images and text.
    default: return false;
    }
}

// An icon or bitmap, at the top left or centred.
void PaintImage(HDC dc, const StaticState& st, UINT type, LONG style, const RECT& rc) {
    if (type == SS_ICON && st.icon) {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        int x = rc.left, y = rc.top;
        if (style & SS_CENTERIMAGE) {
            // In a client area 100 wide, a 32 wide icon starts at (0 + 100 - 32) / 2 = 34. An
            // image larger than the area gets a negative offset, so its middle stays visible.
            x = (rc.left + rc.right - cx) / 2;
            y = (rc.top + rc.bottom - cy) / 2;
        }
        DrawIconEx(dc, x, y, st.icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    if (type != SS_BITMAP || !st.bitmap) return;
    // Zeroed first, so if GetObjectW fails the size stays 0 by 0 and BitBlt copies nothing.
    BITMAP bm{};
    GetObjectW(st.bitmap, sizeof bm, &bm);
    int x = rc.left, y = rc.top;
    if (style & SS_CENTERIMAGE) {
        x = (rc.left + rc.right - bm.bmWidth) / 2;
        y = (rc.top + rc.bottom - bm.bmHeight) / 2;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, st.bitmap);
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap must be out of the memory DC before that is deleted, since a bitmap can be
    // selected into only one DC at a time and cannot be deleted while selected.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Turns the style into DrawTextW flags and draws the window text over the background PaintStatic
// has prepared. The DC's font and background mode are put back afterwards.
void PaintText(HWND h, HDC dc, const StaticState& st, UINT type, LONG style, RECT rc) {
    UINT fmt;
    switch (type) {
    case SS_CENTER: fmt = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_RIGHT: fmt = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_LEFTNOWORDWRAP: fmt = DT_LEFT | DT_EXPANDTABS; break;
    case SS_SIMPLE: fmt = DT_LEFT | DT_SINGLELINE; break;
    default: fmt = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS; break;
    }
    if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so centring gives up word wrapping.
    if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS;
    if (style & SS_PATHELLIPSIS) fmt |= DT_PATH_ELLIPSIS;
    // Set after the parent has had its chance to choose colours, so grey wins on a disabled
    // control.
    if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HFONT oldFont = st.font ? (HFONT)SelectObject(dc, st.font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    std::wstring text = tavctl::WindowText(h);
    DrawTextW(dc, text.c_str(), (int)text.size(), &rc, fmt);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
}

// Draws in a fixed order: sunken edge, then shapes, which finish the job alone, then owner
// drawing, and only then the parent's brush with an image or text on top. WM_PAINT and
// WM_PRINTCLIENT both end here.
void PaintStatic(HWND h, HDC dc) {
    const StaticState* st = FindStatic(h);
    if (!st) return;
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    const UINT type = StaticType(h);
    RECT rc;
    GetClientRect(h, &rc);
    if (style & SS_SUNKEN) {
        DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
        // The edge is one pixel thick, so later drawing keeps inside it: 0,0,100,20 becomes
        // 1,1,99,19.
        InflateRect(&rc, -1, -1);
    }
    if (PaintShape(dc, type, rc)) return;
    if (type == SS_OWNERDRAW) {
        (void)tavctl::SendDrawItem(h, ODT_STATIC, 0, IsWindowEnabled(h) ? 0 : ODS_DISABLED, dc, rc);
        return;
    }
    // This runs the parent's code, so neither h nor st may be used again until alive has been
    // checked.
    tavctl::Asked<HBRUSH> asked = tavctl::ParentBrush(h, WM_CTLCOLORSTATIC, dc);
    if (!asked.alive) return;  // the parent destroyed the control
    HBRUSH brush = asked.value;
    // Without a brush from the parent, background and text colour are set as a pair so that they
    // match.
    if (!brush) {
        brush = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    if (type != SS_SIMPLE) FillRect(dc, &rc, brush);
    if (type == SS_ICON || type == SS_BITMAP)
        PaintImage(dc, *st, type, style, rc);
    else
        PaintText(h, dc, *st, type, style, rc);
}

// Image controls take the size of their image unless told to centre it or keep their size.
void FitToImage(HWND h) {
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    const StaticState* found = FindStatic(h);
    if (!found || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
    const StaticState& st = *found;
    int cx = 0, cy = 0;
    if ((style & SS_TYPEMASK) == SS_ICON && st.icon) {
        cx = GetSystemMetrics(SM_CXICON);
        cy = GetSystemMetrics(SM_CYICON);
    } else if ((style & SS_TYPEMASK) == SS_BITMAP && st.bitmap) {
        BITMAP bm{};
        GetObjectW(st.bitmap, sizeof bm, &bm);
        cx = bm.bmWidth;
        cy = bm.bmHeight;
    } else {
        // Text, shapes, and image types without an image keep their size.
        return;
    }
    SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stores an image of the given kind; the previous one of that kind is returned.
LRESULT SetImage(HWND h, UINT kind, HANDLE image) {
    // The new image is stored before FitToImage runs, because that looks the state up again to
    // measure it. An unknown kind changes nothing and returns 0. The old image is not destroyed;
    // its handle goes back to the caller.
    StaticState* found = FindStatic(h);
    if (!found) return 0;
    StaticState& st = *found;
    HANDLE old;
    if (kind == IMAGE_BITMAP) {
        old = st.bitmap;
        st.bitmap = (HBITMAP)image;
    } else if (kind == IMAGE_ICON || kind == IMAGE_CURSOR) {
        old = st.icon;
        st.icon = (HICON)image;
    } else {
        return 0;
    }
    FitToImage(h);
    InvalidateRect(h, nullptr, TRUE);
    return (LRESULT)old;
}

// ---------------------------------------------------------------- window messages
// An image loaded from the template goes with the control.
void OnStaticNcDestroy(const StaticState& st) {
    // Compares with the current image, so a loaded image that a message has since replaced is left
    // alone: its handle was returned to the sender.
    if (st.loaded && st.loaded == st.icon)
        DestroyIcon(st.icon);
    else if (st.loaded && st.loaded == st.bitmap)
        DeleteObject(st.bitmap);
}

// SS_ICON and SS_BITMAP controls name their image resource by their text ("#12" for an ordinal).
void OnStaticCreate(HWND h, StaticState& st, const CREATESTRUCTW* cs) {
    UINT type = StaticType(h);
    // A resource ordinal in place of a text pointer must be ruled out before the first character
    // is read.
    if ((type != SS_ICON && type != SS_BITMAP) || !cs->lpszName || IS_INTRESOURCE(cs->lpszName) || !cs->lpszName[0])
        return;
    LPCWSTR name = cs->lpszName;
    // "#12" is parsed from its second character to 12 and passed on as ordinal 12.
    if (name[0] == L'#') name = MAKEINTRESOURCEW((WORD)wcstoul(name + 1, nullptr, 10));
    // With zero sizes, LR_DEFAULTSIZE gives icons the system icon size, while a bitmap keeps its
    // own dimensions.
    HANDLE image = LoadImageW(cs->hInstance, name, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, 0, 0,
                              type == SS_ICON ? LR_DEFAULTSIZE : 0);
    if (!image) return;
    SetImage(h, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, image);
    st.loaded = image;
}

bool Notifies(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY) != 0; }

// SS_NOTIFY: the parent hears of clicks and of being enabled or disabled.
void OnStaticEnable(HWND h, bool enabled) {
    // The parent may destroy the control while handling the notification; then h must not be
    // touched.
    if (Notifies(h) && !tavctl::NotifyCommand(h, enabled ? STN_ENABLE : STN_DISABLE).alive) return;
    InvalidateRect(h, nullptr, TRUE);
}

LRESULT OnStaticSetText(HWND h, WPARAM w, LPARAM l) {
    // The default procedure stores the text, which PaintText reads back when the repaint comes.
    LRESULT r = DefWindowProcW(h, WM_SETTEXT, w, l);
    InvalidateRect(h, nullptr, TRUE);
    return r;
}

void OnStaticSetFont(HWND h, StaticState& st, HFONT font, bool redraw) {
    st.font = font;
    if (redraw) InvalidateRect(h, nullptr, TRUE);
}

LRESULT OnGetImage(const StaticState& st, WPARAM kind) {
    if (kind == IMAGE_BITMAP) return (LRESULT)st.bitmap;
    if (kind == IMAGE_ICON || kind == IMAGE_CURSOR) return (LRESULT)st.icon;
    return 0;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // The template image is released before ProcState sees WM_NCDESTROY, while the state can still
    // be looked up.
    if (msg == WM_NCDESTROY)
        if (const StaticState* st = FindStatic(h)) OnStaticNcDestroy(*st);
    StaticState* p = tavctl::ProcState<StaticState>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    StaticState& st = *p;
    switch (msg) {
    case WM_CREATE: OnStaticCreate(h, st, (const CREATESTRUCTW*)l); return 0;
    // Without SS_NOTIFY the control is transparent to the mouse, so clicks go to the window
    // beneath it, such as the parent dialog.
    case WM_NCHITTEST: return Notifies(h) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        // Nothing after this uses the window, so whether it survived the notification can be
        // ignored.
        if (Notifies(h)) (void)tavctl::NotifyCommand(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Notifies(h)) (void)tavctl::NotifyCommand(h, STN_DBLCLK);
        return 0;
    case WM_ENABLE: OnStaticEnable(h, w != 0); return 0;
    case WM_SETTEXT: return OnStaticSetText(h, w, l);
    case WM_SETFONT: OnStaticSetFont(h, st, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)st.font;
    // Reports the background as handled, which avoids a separate erase before PaintStatic draws.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintStatic);
    case WM_PRINTCLIENT: PaintStatic(h, (HDC)w); return 0;
    case STM_SETICON: return SetImage(h, IMAGE_ICON, (HANDLE)w);
    case STM_GETICON: return (LRESULT)st.icon;
    case STM_SETIMAGE: return SetImage(h, (UINT)w, (HANDLE)l);
    case STM_GETIMAGE: return OnGetImage(st, w);
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavstatic

namespace tavctl {

// Must succeed before a window or dialog template can create a control of this class.
BOOL RegisterStatic() {
    return RegisterControlClass(WC_STATICW, tavstatic::StaticProc);
}

}  // namespace tavctl
