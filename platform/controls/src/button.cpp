// The "Button" window class.
#include "controls/controls.h"
#include "controls_internal.h"

#include <string>
#include <unordered_map>

namespace tavbutton {
namespace {

// Draws and runs push buttons, check boxes, radio buttons and group boxes with one window
// procedure. ButtonProc fetches this per-window state and passes it to the handlers, which change
// it and ask for a redraw; PaintButton later draws from it. The kind of button is not stored here
// but read from the window style when needed, because BM_SETSTYLE can change it. A completed click
// by mouse, Space or BM_CLICK ends in Clicked, which updates the check of auto types and notifies
// the parent. The parent may destroy the button then, so the state must not be used afterwards.
struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed
    bool focused = false;
    bool tracking = false;  // left button went down on it, capture held
    // Space went down here and is still held; without it, a key released after the focus moved
    // here would click the button.
    bool spaceDown = false;
    // The font and image handles are kept as given and not deleted here, so they remain the
    // program's to free.
    HFONT font = nullptr;
    HICON icon = nullptr;     // BS_ICON
    HBITMAP bitmap = nullptr; // BS_BITMAP
};

ButtonState* FindButton(HWND h) { return tavctl::FindWindowState<ButtonState>(h); }

// Whether the mouse position of a message lies in the client area.
bool InClient(HWND h, LPARAM l) {
    RECT rc;
    GetClientRect(h, &rc);
    // The coordinates are read as signed because a captured mouse left of or above the window
    // gives negative ones. The right and bottom edges count as outside.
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
    // Goes back to the nearest sibling with WS_GROUP, h itself included, or to the first sibling
    // if none has it.
    HWND first = h;
    while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
        // The next WS_GROUP starts another group; the first window is exempt because it may carry
        // the flag that opens this one.
        if (s != first && (GetWindowLongW(s, GWL_STYLE) & WS_GROUP)) break;
        if (s == h) continue;
        wchar_t cls[16] = {};
        GetClassNameW(s, cls, 16);
        // A group may hold labels and other controls, so both class and type are tested before the
        // message is sent.
        if (_wcsicmp(cls, WC_BUTTONW) == 0 && ButtonType(s) == BS_AUTORADIOBUTTON)
            SendMessageW(s, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does: auto types change their check, then the parent hears BN_CLICKED.
void Clicked(HWND h, const ButtonState& st) {
    // Types without a case here keep their check; their parent gets BN_CLICKED and can set it
    // itself.
    switch (ButtonType(h)) {
    case BS_AUTOCHECKBOX:
        SendMessageW(h, BM_SETCHECK, st.check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Steps from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
        SendMessageW(h, BM_SETCHECK, (st.check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(h);
        break;
    }
    (void)tavctl::NotifyCommand(h, BN_CLICKED);
}

// A group box: an etched frame with the text in its top edge.
void PaintGroupBox(HDC dc, const RECT& rc, HBRUSH brush, const std::wstring& text) {
    RECT t{8, 0, rc.right - 8, rc.bottom};
    DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
    RECT frame = rc;
    // Puts the top line through the middle of the caption: a text 16 pixels high gives 8.
    frame.top = (t.bottom - t.top) / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    // Clears the frame line behind the caption with two pixels to spare on both sides, since the
    // text itself is drawn without a background.
    RECT gap{t.left - 2, t.top, t.right + 2, t.bottom};
    FillRect(dc, &gap, brush);
    DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_SINGLELINE | DT_LEFT);
}

// A check box or radio button: the box, then the text (before it with BS_LEFTTEXT).
void PaintCheck(HWND h, const ButtonState& st, HDC dc, const RECT& rc, const std::wstring& text) {
    const UINT type = ButtonType(h);
    const int box = 13;
    const bool left = (GetWindowLongW(h, GWL_STYLE) & BS_LEFTTEXT) != 0;
    // Centred vertically: a client height of 23 puts the 13-pixel box at 5. The right and bottom
    // edges follow below.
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
    if (!IsWindowEnabled(h)) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &b, DFC_BUTTON, state);
    RECT t = rc;
    if (left)
        t.right = b.left - 4;
    else
        t.left = b.right + 4;
    RECT calc = t;
    DrawTextW(dc, text.c_str(), (int)text.size(), &calc, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
    int hgt = calc.bottom - calc.top;
    // The measured text is centred by its own height and cut at the space beside the box: 16
    // pixels of text in a height of 23 run from 3 to 19.
    RECT out{t.left, (rc.bottom - hgt) / 2, std::min(t.right, calc.right), (rc.bottom - hgt) / 2 + hgt};
    DrawTextW(dc, text.c_str(), (int)text.size(), &out, DT_SINGLELINE | DT_LEFT);
    // The focus frame surrounds the text, not the box, so a button without text shows none.
    if (st.focused && !text.empty()) {
        RECT f{out.left - 1, out.top - 1, out.right + 1, out.bottom + 1};
        DrawFocusRect(dc, &f);
    }
}

// A push button's face with its bitmap, icon or text.
void PaintPush(HWND h, const ButtonState& st, HDC dc, const RECT& rc, const std::wstring& text) {
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    RECT face = rc;
    if (ButtonType(h) == BS_DEFPUSHBUTTON) {
        HBRUSH black = GetSysColorBrush(COLOR_WINDOWFRAME);
        // The default button gets a one-pixel dark frame, and the face shrinks by a pixel so as
        // not to cover it.
        FrameRect(dc, &face, black);
        InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (st.pushed ? DFCS_PUSHED : 0));
    RECT t = face;
    // Only the content shifts when pressed; the face and the focus frame stay in place.
    if (st.pushed) OffsetRect(&t, 1, 1);
    // An image needs both its style bit and a handle; if either is missing, the button falls back
    // to its text.
    if ((style & BS_BITMAP) && st.bitmap) {
        BITMAP bm{};
        GetObjectW(st.bitmap, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, st.bitmap);
        BitBlt(dc, (t.left + t.right - bm.bmWidth) / 2, (t.top + t.bottom - bm.bmHeight) / 2, bm.bmWidth,
               bm.bmHeight, mem, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory DC before that is deleted, and a bitmap can be
        // selected into one DC at a time.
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

// Push buttons ask WM_CTLCOLORBTN; check boxes, radio buttons and group
// boxes WM_CTLCOLORSTATIC. False when the parent destroyed the button.
[[nodiscard]] bool PaintParts(HWND h, const ButtonState& st, HDC dc, const RECT& rc) {
    const UINT type = ButtonType(h);
    tavctl::Asked<HBRUSH> asked = tavctl::ParentBrush(h, IsPushType(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
    // Asking the parent runs its code, which may destroy the button and st with it, so nothing may
    // be read from st before this test.
    if (!asked.alive) return false;
    HBRUSH brush = asked.value;
    if (!brush) {
        brush = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    // Set after the parent's answer, so the grey of a disabled button wins over a text colour the
    // parent chose.
    if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    // A group box draws its frame and caption only: the controls and
    // drawings inside it stay as they are.
    if (type != BS_GROUPBOX) FillRect(dc, &rc, brush);
    const std::wstring text = tavctl::WindowText(h);
    if (type == BS_GROUPBOX)
        PaintGroupBox(dc, rc, brush, text);
    else if (IsCheckType(type))
        PaintCheck(h, st, dc, rc, text);
    else
        PaintPush(h, st, dc, rc, text);
    return true;
}

void PaintButton(HWND h, HDC dc) {
    const ButtonState* st = FindButton(h);
    if (!st) return;
    RECT rc;
    GetClientRect(h, &rc);
    // The parent draws the whole button, so neither the font nor the background brush is set up
    // for it.
    if (ButtonType(h) == BS_OWNERDRAW) {
        const UINT state = (st->pushed ? ODS_SELECTED : 0) | (st->focused ? ODS_FOCUS : 0) |
                           (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        (void)tavctl::SendDrawItem(h, ODT_BUTTON, 0, state, dc, rc);
        return;
    }
    // The old font is kept in a local because st may be gone once PaintParts returns.
    HFONT oldFont = st->font ? (HFONT)SelectObject(dc, st->font) : nullptr;
    (void)PaintParts(h, *st, dc, rc);
    if (oldFont) SelectObject(dc, oldFont);
}

using tavctl::Redraw;

// ---------------------------------------------------------------- window messages
LRESULT OnGetDlgCode(HWND h) {
    // The dialog manager uses these codes to move the default button and to step through radio
    // buttons with the arrow keys; as a static, a group box is passed over.
    switch (ButtonType(h)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

void OnSetFont(HWND h, ButtonState& st, HFONT font, bool redraw) {
    st.font = font;
    if (redraw) Redraw(h);
}

void OnKillFocus(HWND h, ButtonState& st) {
    st.focused = false;
    // Losing the focus cancels a Space press without a click. A mouse press is left alone, as it
    // ends with the capture.
    if (st.spaceDown) {
        st.spaceDown = false;
        st.pushed = false;
    }
    Redraw(h);
}

// A press takes the capture and the focus (which others may hear of) and
// draws the button pushed.
void OnLButtonDown(HWND h, ButtonState& st) {
    if (ButtonType(h) == BS_GROUPBOX) return;
    SetCapture(h);
    if (GetFocus() != h) SetFocus(h);
    // SetFocus sends messages to other windows, whose code may destroy this one; st must not be
    // touched then.
    if (!IsWindow(h)) return;
    st.tracking = true;
    if (!st.pushed) {
        st.pushed = true;
        Redraw(h);
    }
}

// The button looks pushed while the held mouse is over it.
void OnMouseMove(HWND h, ButtonState& st, LPARAM at) {
    if (!st.tracking) return;
    bool in = InClient(h, at);
    if (in != st.pushed) {
        st.pushed = in;
        Redraw(h);
    }
}

// BN_CLICKED only when released inside.
void OnLButtonUp(HWND h, ButtonState& st, LPARAM at) {
    if (!st.tracking) return;
    bool in = InClient(h, at);
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
    // finds nothing to cancel.
    st.tracking = false;
    st.pushed = false;
    if (GetCapture() == h) ReleaseCapture();
    Redraw(h);
    if (in && IsWindow(h)) Clicked(h, st);
}

// The capture was taken away during a press, so the press is dropped without a click.
void OnCaptureChanged(HWND h, ButtonState& st) {
    if (!st.tracking) return;
    st.tracking = false;
    st.pushed = false;
    Redraw(h);
}

// Space pushes the button (the first press, not its repeats) and clicks it when released.
bool OnKeyDown(HWND h, ButtonState& st, WPARAM vk, LPARAM flags) {
    if (vk != VK_SPACE || ButtonType(h) == BS_GROUPBOX) return false;
    // Bit 30 is set when the key was already down, which marks a repeat. Repeats are still
    // reported as handled.
    if (!(flags & 0x40000000)) {
        st.spaceDown = true;
        st.pushed = true;
        Redraw(h);
    }
    return true;
}

bool OnKeyUp(HWND h, ButtonState& st, WPARAM vk) {
    if (vk != VK_SPACE) return false;
    // A release without a press on this button is swallowed but clicks nothing.
    if (st.spaceDown) {
        st.spaceDown = false;
        st.pushed = false;
        Redraw(h);
        Clicked(h, st);
    }
    return true;
}

// ---------------------------------------------------------------- button messages (BM_)
void OnClick(HWND h, const ButtonState& st) {
    // Goes straight to the click without showing the button pressed.
    if (ButtonType(h) != BS_GROUPBOX && IsWindowEnabled(h)) Clicked(h, st);
}

LRESULT OnGetCheck(HWND h, const ButtonState& st) { return IsCheckType(ButtonType(h)) ? st.check : 0; }

// Check types only; two-state types take anything set as checked.
void OnSetCheck(HWND h, ButtonState& st, WPARAM check) {
    UINT t = ButtonType(h);
    if (!IsCheckType(t)) return;
    // On a two-state type the value 2 becomes checked. On a three-state type 2 stays
    // indeterminate, and 3 is cut to 2 by the next line.
    UINT v = (t == BS_3STATE || t == BS_AUTO3STATE) ? (UINT)(check & 3) : (check & 3) ? BST_CHECKED : BST_UNCHECKED;
    if (v > BST_INDETERMINATE) v = BST_INDETERMINATE;
    if (st.check == v) return;
    st.check = v;
    Redraw(h);
}

LRESULT OnGetState(HWND h, const ButtonState& st) {
    // The check fills the low two bits and the flags lie above them: checked (1) with focus (8)
    // answers 9.
    return (IsCheckType(ButtonType(h)) ? st.check : 0) | (st.pushed ? BST_PUSHED : 0) | (st.focused ? BST_FOCUS : 0);
}

// Changes the look only; no click follows and no mouse press begins.
void OnSetState(HWND h, ButtonState& st, bool pushed) {
    if (st.pushed == pushed) return;
    st.pushed = pushed;
    Redraw(h);
}

// The bitmap or icon a BS_BITMAP or BS_ICON button shows; answers the old one.
LRESULT OnSetImage(HWND h, ButtonState& st, WPARAM kind, LPARAM image) {
    HANDLE old;
    if (kind == IMAGE_BITMAP) {
        old = st.bitmap;
        st.bitmap = (HBITMAP)image;
    } else if (kind == IMAGE_ICON) {
        old = st.icon;
        st.icon = (HICON)image;
    } else {
        // Other image kinds change nothing and answer 0, the same as when no image was set before.
        return 0;
    }
    Redraw(h);
    return (LRESULT)old;
}

LRESULT OnGetImage(const ButtonState& st, WPARAM kind) {
    if (kind == IMAGE_BITMAP) return (LRESULT)st.bitmap;
    if (kind == IMAGE_ICON) return (LRESULT)st.icon;
    return 0;
}

// The low word of the style, the button's type among it.
void OnSetStyle(HWND h, WPARAM style, bool redraw) {
    LONG s = GetWindowLongW(h, GWL_STYLE);
    // The high word holds the WS_ bits and must survive: 0x50010000 with BS_DEFPUSHBUTTON (1)
    // becomes 0x50010001.
    SetWindowLongW(h, GWL_STYLE, (LONG)((s & ~0xFFFFL) | (LONG)(style & 0xFFFF)));
    if (redraw) Redraw(h);
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    ButtonState* p = tavctl::ProcState<ButtonState>(h, msg);
    // There may be no state for the window, and the handlers below cannot work without it.
    if (!p) return DefWindowProcW(h, msg, w, l);
    ButtonState& st = *p;
    switch (msg) {
    case WM_GETDLGCODE: return OnGetDlgCode(h);
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that lie inside the frame.
        if (ButtonType(h) == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_SETFONT: OnSetFont(h, st, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)st.font;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default procedure stores the new text or enabled state first, so that the redraw
        // shows it.
        LRESULT r = DefWindowProcW(h, msg, w, l);
        Redraw(h);
        return r;
    }
    // Claims the background is erased, because PaintParts fills it; erasing here would flicker and
    // would wipe the inside of a group box.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintButton);
    case WM_PRINTCLIENT: PaintButton(h, (HDC)w); return 0;
    case WM_SETFOCUS:
        st.focused = true;
        Redraw(h);
        return 0;
    case WM_KILLFOCUS: OnKillFocus(h, st); return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as its own message and counts as a normal press,
    // so fast clicking loses none.
    case WM_LBUTTONDBLCLK: OnLButtonDown(h, st); return 0;
    case WM_MOUSEMOVE: OnMouseMove(h, st, l); return 0;
    case WM_LBUTTONUP: OnLButtonUp(h, st, l); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(h, st); return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(h, st, w, l)) return 0;
        break;
    case WM_KEYUP:
        if (OnKeyUp(h, st, w)) return 0;
        break;
    case BM_CLICK: OnClick(h, st); return 0;
    case BM_GETCHECK: return OnGetCheck(h, st);
    case BM_SETCHECK: OnSetCheck(h, st, w); return 0;
    case BM_GETSTATE: return OnGetState(h, st);
    case BM_SETSTATE: OnSetState(h, st, w != 0); return 0;
    case BM_SETIMAGE: return OnSetImage(h, st, w, l);
    case BM_GETIMAGE: return OnGetImage(st, w);
    case BM_SETSTYLE: OnSetStyle(h, w, l != 0); return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavbutton

namespace tavctl {

BOOL RegisterButton() {
    // Has to run before the first window of this class is created.
    return RegisterControlClass(WC_BUTTONW, tavbutton::ButtonProc);
}

}  // namespace tavctl
