// The "Static" window class, and the registration of the control classes.
#include "controls/controls.h"
#include "controls_internal.h"

#include <cwchar>
#include <string>
#include <unordered_map>

namespace {

struct StaticState {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    HANDLE loaded = nullptr;  // image loaded from the template, destroyed with the control
};

tavctl::WindowStateTable<StaticState> StaticStates() { return {}; }

UINT StaticType(HWND h) { return (UINT)(GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK); }

std::wstring StaticText(HWND h) {
    int n = GetWindowTextLengthW(h);
    std::wstring s(n + 1, L'\0');
    GetWindowTextW(h, s.data(), n + 1);
    s.resize(n);
    return s;
}

void FillSys(HDC dc, const RECT& rc, int color, bool frame) {
    HBRUSH b = GetSysColorBrush(color);
    if (frame)
        FrameRect(dc, &rc, b);
    else
        FillRect(dc, &rc, b);
}

void PaintStatic(HWND h, HDC dc) {
    auto& st = StaticStates()[h];
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    const UINT type = StaticType(h);
    RECT rc;
    GetClientRect(h, &rc);
    if (style & SS_SUNKEN) {
        DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rc, -1, -1);
    }
    switch (type) {
    case SS_BLACKRECT: FillSys(dc, rc, COLOR_WINDOWFRAME, false); return;
    case SS_GRAYRECT: FillSys(dc, rc, COLOR_BACKGROUND, false); return;
    case SS_WHITERECT: FillSys(dc, rc, COLOR_WINDOW, false); return;
    case SS_BLACKFRAME: FillSys(dc, rc, COLOR_WINDOWFRAME, true); return;
    case SS_GRAYFRAME: FillSys(dc, rc, COLOR_BACKGROUND, true); return;
    case SS_WHITEFRAME: FillSys(dc, rc, COLOR_WINDOW, true); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); return;
    case SS_OWNERDRAW: {
        tavctl::SendDrawItem(h, ODT_STATIC, 0, IsWindowEnabled(h) ? 0 : ODS_DISABLED, dc, rc);
        return;
    }
    default: break;
    }

    HWND parent = GetParent(h);
    HBRUSH brush = parent ? (HBRUSH)SendMessageW(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)h) : nullptr;
    if (!brush) {
        brush = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    if (type != SS_SIMPLE) FillRect(dc, &rc, brush);

    if (type == SS_ICON && st.icon) {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        int x = rc.left, y = rc.top;
        if (style & SS_CENTERIMAGE) {
            x = (rc.left + rc.right - cx) / 2;
            y = (rc.top + rc.bottom - cy) / 2;
        }
        DrawIconEx(dc, x, y, st.icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    if (type == SS_BITMAP && st.bitmap) {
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
        SelectObject(mem, old);
        DeleteDC(mem);
        return;
    }
    if (type == SS_ICON || type == SS_BITMAP) return;

    UINT fmt;
    switch (type) {
    case SS_CENTER: fmt = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_RIGHT: fmt = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS; break;
    case SS_LEFTNOWORDWRAP: fmt = DT_LEFT | DT_EXPANDTABS; break;
    case SS_SIMPLE: fmt = DT_LEFT | DT_SINGLELINE; break;
    default: fmt = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS; break;
    }
    if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS;
    if (style & SS_PATHELLIPSIS) fmt |= DT_PATH_ELLIPSIS;
    if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HFONT oldFont = st.font ? (HFONT)SelectObject(dc, st.font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    std::wstring text = StaticText(h);
    DrawTextW(dc, text.c_str(), (int)text.size(), &rc, fmt);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
}

// Image controls take the size of their image unless told to centre it or keep their size.
void FitToImage(HWND h) {
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) return;
    auto& st = StaticStates()[h];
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
        return;
    }
    SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stores an image of the given kind; the previous one of that kind is returned.
LRESULT SetImage(HWND h, UINT kind, HANDLE image) {
    auto& st = StaticStates()[h];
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

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCREATE:
        StaticStates()[h] = StaticState{};
        break;
    case WM_NCDESTROY: {
        auto& st = StaticStates()[h];
        if (st.loaded && st.loaded == st.icon)
            DestroyIcon(st.icon);
        else if (st.loaded && st.loaded == st.bitmap)
            DeleteObject(st.bitmap);
        StaticStates().erase(h);
        break;
    }
    case WM_CREATE: {
        // SS_ICON and SS_BITMAP controls name their image resource by their text ("#12" for an ordinal).
        auto* cs = (CREATESTRUCTW*)l;
        UINT type = StaticType(h);
        if ((type == SS_ICON || type == SS_BITMAP) && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) &&
            cs->lpszName[0]) {
            LPCWSTR name = cs->lpszName;
            if (name[0] == L'#') name = MAKEINTRESOURCEW((WORD)wcstoul(name + 1, nullptr, 10));
            HANDLE image = LoadImageW(cs->hInstance, name, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, 0, 0,
                                      type == SS_ICON ? LR_DEFAULTSIZE : 0);
            if (image) {
                SetImage(h, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, image);
                StaticStates()[h].loaded = image;
            }
        }
        return 0;
    }
    case WM_NCHITTEST:
        return (GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY)
            if (HWND p = GetParent(h)) SendMessageW(p, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), STN_CLICKED), (LPARAM)h);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY)
            if (HWND p = GetParent(h)) SendMessageW(p, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), STN_DBLCLK), (LPARAM)h);
        return 0;
    case WM_ENABLE:
        if (GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY)
            if (HWND p = GetParent(h))
                SendMessageW(p, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), w ? STN_ENABLE : STN_DISABLE), (LPARAM)h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(h, msg, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        StaticStates()[h].font = (HFONT)w;
        if (LOWORD(l)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)StaticStates()[h].font;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return tavctl::PaintWindow(h, PaintStatic);
    case WM_PRINTCLIENT:
        PaintStatic(h, (HDC)w);
        return 0;
    case STM_SETICON:
        return SetImage(h, IMAGE_ICON, (HANDLE)w);
    case STM_GETICON:
        return (LRESULT)StaticStates()[h].icon;
    case STM_SETIMAGE:
        return SetImage(h, (UINT)w, (HANDLE)l);
    case STM_GETIMAGE:
        if (w == IMAGE_BITMAP) return (LRESULT)StaticStates()[h].bitmap;
        if (w == IMAGE_ICON || w == IMAGE_CURSOR) return (LRESULT)StaticStates()[h].icon;
        return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

namespace tavctl {

BOOL RegisterStatic() {
    return RegisterControlClass(WC_STATICW, StaticProc);
}

}  // namespace tavctl
