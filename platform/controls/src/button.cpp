// The "Button" window class.
#include "controls/controls.h"
#include "controls_internal.h"

#include <string>
#include <unordered_map>

namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed
    bool focused = false;
    bool tracking = false;  // left button went down on it, capture held
    bool spaceDown = false;
    HFONT font = nullptr;
    HICON icon = nullptr;     // BS_ICON
    HBITMAP bitmap = nullptr; // BS_BITMAP
};

tavctl::WindowStateTable<ButtonState> ButtonStates() { return {}; }

// Whether the mouse position of a message lies in the client area.
bool InClient(HWND h, LPARAM l) {
    RECT rc;
    GetClientRect(h, &rc);
    return PtInRect(&rc, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
}

UINT ButtonType(HWND h) { return (UINT)(GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK); }

bool IsCheckType(UINT t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE ||
           t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}
bool IsPushType(UINT t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW; }

// Unchecks the other auto radio buttons of h's WS_GROUP group.
void UncheckGroup(HWND h) {
    HWND first = h;
    while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
        if (s != first && (GetWindowLongW(s, GWL_STYLE) & WS_GROUP)) break;
        if (s == h) continue;
        wchar_t cls[16] = {};
        GetClassNameW(s, cls, 16);
        if (_wcsicmp(cls, WC_BUTTONW) == 0 && ButtonType(s) == BS_AUTORADIOBUTTON)
            SendMessageW(s, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does: auto types change their check, then the parent hears BN_CLICKED.
void Clicked(HWND h) {
    auto& st = ButtonStates()[h];
    switch (ButtonType(h)) {
    case BS_AUTOCHECKBOX:
        SendMessageW(h, BM_SETCHECK, st.check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageW(h, BM_SETCHECK, (st.check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(h);
        break;
    }
    (void)tavctl::NotifyCommand(h, BN_CLICKED);
}

std::wstring ButtonText(HWND h) {
    int n = GetWindowTextLengthW(h);
    std::wstring s(n + 1, L'\0');
    GetWindowTextW(h, s.data(), n + 1);
    s.resize(n);
    return s;
}

void PaintButton(HWND h, HDC dc) {
    auto& st = ButtonStates()[h];
    const UINT type = ButtonType(h);
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    const bool enabled = IsWindowEnabled(h);
    RECT rc;
    GetClientRect(h, &rc);
    HWND parent = GetParent(h);

    if (type == BS_OWNERDRAW) {
        tavctl::SendDrawItem(h, ODT_BUTTON, 0,
                             (st.pushed ? ODS_SELECTED : 0) | (st.focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED),
                             dc, rc);
        return;
    }

    HFONT oldFont = st.font ? (HFONT)SelectObject(dc, st.font) : nullptr;
    // Push buttons ask WM_CTLCOLORBTN; check boxes, radio buttons and group boxes WM_CTLCOLORSTATIC.
    UINT ask = IsPushType(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    HBRUSH brush = nullptr;
    if (parent) brush = (HBRUSH)SendMessageW(parent, ask, (WPARAM)dc, (LPARAM)h);
    if (!brush) {
        brush = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &rc, brush);

    std::wstring text = ButtonText(h);

    if (type == BS_GROUPBOX) {
        RECT t{8, 0, rc.right - 8, rc.bottom};
        DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
        RECT frame = rc;
        frame.top = (t.bottom - t.top) / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (!text.empty()) {
            RECT gap{t.left - 2, t.top, t.right + 2, t.bottom};
            FillRect(dc, &gap, brush);
            DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_SINGLELINE | DT_LEFT);
        }
    } else if (IsCheckType(type)) {
        const int box = 13;
        const bool left = (style & BS_LEFTTEXT) != 0;
        RECT b{left ? rc.right - box : 0, (rc.bottom - box) / 2, 0, 0};
        b.right = b.left + box;
        b.bottom = b.top + box;
        UINT state;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            state = DFCS_BUTTONRADIO | (st.check ? DFCS_CHECKED : 0);
        else if (st.check == BST_INDETERMINATE)
            state = DFCS_BUTTON3STATE | DFCS_CHECKED;
        else
            state = DFCS_BUTTONCHECK | (st.check ? DFCS_CHECKED : 0);
        if (st.pushed) state |= DFCS_PUSHED;
        if (!enabled) state |= DFCS_INACTIVE;
        DrawFrameControl(dc, &b, DFC_BUTTON, state);
        RECT t = rc;
        if (left)
            t.right = b.left - 4;
        else
            t.left = b.right + 4;
        RECT calc = t;
        DrawTextW(dc, text.c_str(), (int)text.size(), &calc, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
        int hgt = calc.bottom - calc.top;
        RECT out{t.left, (rc.bottom - hgt) / 2, std::min(t.right, calc.right), (rc.bottom - hgt) / 2 + hgt};
        DrawTextW(dc, text.c_str(), (int)text.size(), &out, DT_SINGLELINE | DT_LEFT);
        if (st.focused && !text.empty()) {
            RECT f{out.left - 1, out.top - 1, out.right + 1, out.bottom + 1};
            DrawFocusRect(dc, &f);
        }
    } else {
        RECT face = rc;
        if (type == BS_DEFPUSHBUTTON) {
            HBRUSH black = GetSysColorBrush(COLOR_WINDOWFRAME);
            FrameRect(dc, &face, black);
            InflateRect(&face, -1, -1);
        }
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (st.pushed ? DFCS_PUSHED : 0));
        RECT t = face;
        if (st.pushed) OffsetRect(&t, 1, 1);
        if ((style & BS_BITMAP) && st.bitmap) {
            BITMAP bm{};
            GetObjectW(st.bitmap, sizeof bm, &bm);
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, st.bitmap);
            BitBlt(dc, (t.left + t.right - bm.bmWidth) / 2, (t.top + t.bottom - bm.bmHeight) / 2, bm.bmWidth,
                   bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        } else if ((style & BS_ICON) && st.icon) {
            int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
            DrawIconEx(dc, (t.left + t.right - cx) / 2, (t.top + t.bottom - cy) / 2, st.icon, 0, 0, 0, nullptr,
                       DI_NORMAL);
        } else {
            DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        if (st.focused) {
            RECT f = face;
            InflateRect(&f, -3, -3);
            DrawFocusRect(dc, &f);
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
}

using tavctl::Redraw;

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCREATE:
        ButtonStates()[h] = ButtonState{};
        break;
    case WM_NCDESTROY:
        ButtonStates().erase(h);
        break;
    case WM_GETDLGCODE:
        switch (ButtonType(h)) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_NCHITTEST:
        if (ButtonType(h) == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_SETFONT:
        ButtonStates()[h].font = (HFONT)w;
        if (LOWORD(l)) Redraw(h);
        return 0;
    case WM_GETFONT:
        return (LRESULT)ButtonStates()[h].font;
    case WM_SETTEXT:
    case WM_ENABLE: {
        LRESULT r = DefWindowProcW(h, msg, w, l);
        Redraw(h);
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return tavctl::PaintWindow(h, PaintButton);
    case WM_PRINTCLIENT:
        PaintButton(h, (HDC)w);
        return 0;
    case WM_SETFOCUS:
        ButtonStates()[h].focused = true;
        Redraw(h);
        return 0;
    case WM_KILLFOCUS: {
        auto& st = ButtonStates()[h];
        st.focused = false;
        if (st.spaceDown) {
            st.spaceDown = false;
            st.pushed = false;
        }
        Redraw(h);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (ButtonType(h) == BS_GROUPBOX) return 0;
        auto& st = ButtonStates()[h];
        SetCapture(h);
        if (GetFocus() != h) SetFocus(h);
        ButtonStates()[h].tracking = true;
        if (!st.pushed) {
            ButtonStates()[h].pushed = true;
            Redraw(h);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        auto& st = ButtonStates()[h];
        if (!st.tracking) return 0;
        bool in = InClient(h, l);
        if (in != st.pushed) {
            st.pushed = in;
            Redraw(h);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        auto& st = ButtonStates()[h];
        if (!st.tracking) return 0;
        bool in = InClient(h, l);
        st.tracking = false;
        st.pushed = false;
        if (GetCapture() == h) ReleaseCapture();
        Redraw(h);
        if (in && IsWindow(h)) Clicked(h);
        return 0;
    }
    case WM_CAPTURECHANGED: {
        ButtonState* st = ButtonStates().find(h);
        if (st && st->tracking) {
            st->tracking = false;
            st->pushed = false;
            Redraw(h);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (w == VK_SPACE && ButtonType(h) != BS_GROUPBOX) {
            auto& st = ButtonStates()[h];
            if (!(l & 0x40000000)) {
                st.spaceDown = true;
                st.pushed = true;
                Redraw(h);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        if (w == VK_SPACE) {
            auto& st = ButtonStates()[h];
            if (st.spaceDown) {
                st.spaceDown = false;
                st.pushed = false;
                Redraw(h);
                Clicked(h);
            }
            return 0;
        }
        break;
    case BM_CLICK:
        if (ButtonType(h) != BS_GROUPBOX && IsWindowEnabled(h)) Clicked(h);
        return 0;
    case BM_GETCHECK:
        return IsCheckType(ButtonType(h)) ? ButtonStates()[h].check : 0;
    case BM_SETCHECK: {
        UINT t = ButtonType(h);
        if (!IsCheckType(t)) return 0;
        UINT v = (t == BS_3STATE || t == BS_AUTO3STATE) ? (UINT)(w & 3) : (w & 3) ? BST_CHECKED : BST_UNCHECKED;
        if (v > BST_INDETERMINATE) v = BST_INDETERMINATE;
        auto& st = ButtonStates()[h];
        if (st.check != v) {
            st.check = v;
            Redraw(h);
        }
        return 0;
    }
    case BM_GETSTATE: {
        auto& st = ButtonStates()[h];
        return (IsCheckType(ButtonType(h)) ? st.check : 0) | (st.pushed ? BST_PUSHED : 0) | (st.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: {
        auto& st = ButtonStates()[h];
        if (st.pushed != (w != 0)) {
            st.pushed = w != 0;
            Redraw(h);
        }
        return 0;
    }
    case BM_SETIMAGE: {
        auto& st = ButtonStates()[h];
        HANDLE old;
        if (w == IMAGE_BITMAP) {
            old = st.bitmap;
            st.bitmap = (HBITMAP)l;
        } else if (w == IMAGE_ICON) {
            old = st.icon;
            st.icon = (HICON)l;
        } else {
            return 0;
        }
        Redraw(h);
        return (LRESULT)old;
    }
    case BM_GETIMAGE:
        if (w == IMAGE_BITMAP) return (LRESULT)ButtonStates()[h].bitmap;
        if (w == IMAGE_ICON) return (LRESULT)ButtonStates()[h].icon;
        return 0;
    case BM_SETSTYLE: {
        LONG s = GetWindowLongW(h, GWL_STYLE);
        SetWindowLongW(h, GWL_STYLE, (LONG)((s & ~0xFFFFL) | (LONG)(w & 0xFFFF)));
        if (l) Redraw(h);
        return 0;
    }
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

namespace tavctl {

BOOL RegisterButton() {
    return RegisterControlClass(WC_BUTTONW, ButtonProc);
}

}  // namespace tavctl
