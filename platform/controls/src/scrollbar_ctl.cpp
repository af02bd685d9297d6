// The "ScrollBar" window class: a bar of its own (SBS_HORZ/SBS_VERT) or a
// size box. State, drawing and mouse tracking are those of window bars.
#include "controls/controls.h"
#include "controls_internal.h"

namespace {

using tavctl::Style;
// Either style bit is enough. Painting, cursor, mouse and key handling each test this first, so a
// size box never reaches the bar code there.
bool IsSizeBox(HWND h) { return (Style(h) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

tavctl::Sent NotifyBar(HWND h, WORD code) { return tavctl::NotifyScroll(h, (Style(h) & SBS_VERT) != 0, code); }

void PaintScrollBar(HWND h, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    if (IsSizeBox(h)) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
        // Only SBS_SIZEGRIP gets the grip picture; a plain SBS_SIZEBOX stays a flat face-coloured
        // square.
        if (Style(h) & SBS_SIZEGRIP) DrawFrameControl(dc, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    TavDrawScrollBar(h, SB_CTL, dc, &rc);
    if (GetFocus() == h) {
        // The focused bar shows a dotted frame inside its track.
        RECT f = rc;
        // Two pixels go on every side, so a bar 4 pixels wide or less leaves an empty rectangle
        // and gets no frame.
        InflateRect(&f, -2, -2);
        if (!IsRectEmpty(&f)) DrawFocusRect(dc, &f);
    }
}

// The scroll code of a key, or -1.
int KeyCode(WPARAM vk) {
    // The orientation plays no part: left and up both step back, right and down both step forward,
    // in either kind of bar.
    switch (vk) {
    case VK_LEFT:
    case VK_UP: return SB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
    }
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case SBM_SETPOS:
    case SBM_GETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_GETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO:
    case SBM_GETSCROLLBARINFO:
        return TavScrollBarMessage(h, msg, w, l);
    case WM_NCDESTROY:
        TavScrollBarDestroyed(h);
        break;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus between controls.
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return tavctl::PaintWindow(h, PaintScrollBar);
    case WM_PRINTCLIENT:
        if (l & PRF_CLIENT) PaintScrollBar(h, (HDC)w);
        return 0;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_SETCURSOR:
        if (IsSizeBox(h) && LOWORD(l) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // Mouse messages carry client coordinates, while the size command takes screen
        // coordinates.
        ClientToScreen(h, &p);
        if (IsSizeBox(h)) {
            // The size box sizes the top-level window that holds it.
            HWND top = GetAncestor(h, GA_ROOT);
            if (top) SendMessageW(top, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(p.x, p.y));
            return 0;
        }
        // The focus moves before tracking starts, and only to a bar that is a tab stop.
        if ((Style(h) & WS_TABSTOP) && GetFocus() != h) SetFocus(h);
        TavTrackScrollBar(h, SB_CTL, p);
        return 0;
    }
    case WM_KEYDOWN: {
        int code = KeyCode(w);
        // Keys that scroll nothing go on to the default handling.
        if (code < 0 || IsSizeBox(h)) break;
        (void)NotifyBar(h, (WORD)code);
        return 0;
    }
    case WM_KEYUP:
        if (KeyCode(w) < 0 || IsSizeBox(h)) break;
        (void)NotifyBar(h, SB_ENDSCROLL);
        return 0;
    default:
        break;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

namespace tavctl {

BOOL RegisterScrollBar() { return RegisterControlClass(WC_SCROLLBARW, ScrollBarProc); }

}  // namespace tavctl
