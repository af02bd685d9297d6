// Shared by the control classes.
#pragma once

#include "controls/controls.h"

#include <string>

namespace tavctl {

// ---------------------------------------------------------------- per-window state
// A control keeps its state behind a pointer in the first of its window's
// extra bytes, which RegisterControlClass reserves. The window system
// guards those bytes, so controls made on several threads at once do not
// share a table.
constexpr int kStateSlot = 0;
constexpr int kStateBytes = sizeof(void*);

// The state kept for `h`, or null (none yet, gone, or not a control).
template <class T>
T* FindWindowState(HWND h) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(h, kStateSlot));
}

// The state of `h`, made on first use.
template <class T>
T& WindowState(HWND h) {
    T* s = FindWindowState<T>(h);
    if (!s) {
        s = new T();
        SetWindowLongPtrW(h, kStateSlot, (LONG_PTR)s);
    }
    return *s;
}

// Frees the state of `h` (at WM_NCDESTROY).
template <class T>
void FreeWindowState(HWND h) {
    T* s = FindWindowState<T>(h);
    SetWindowLongPtrW(h, kStateSlot, 0);
    delete s;
}

// The state a control's window procedure works on: made at WM_NCCREATE,
// freed at WM_NCDESTROY (null then, and before and after: the message goes
// to DefWindowProc).
template <class T>
T* ProcState(HWND h, UINT msg) {
    if (msg == WM_NCCREATE) WindowState<T>(h) = T{};
    if (msg != WM_NCDESTROY) return FindWindowState<T>(h);
    FreeWindowState<T>(h);
    return nullptr;
}

// The states of one control class, indexed by window.
template <class T>
struct WindowStateTable {
    T& operator[](HWND h) const { return WindowState<T>(h); }
    T* find(HWND h) const { return FindWindowState<T>(h); }
    void erase(HWND h) const { FreeWindowState<T>(h); }
};
template <class T>
WindowStateTable<T> WindowStates() {
    return {};
}

// Registers a control class with the settings the controls share; its
// windows have room for their state (see WindowState).
inline BOOL RegisterControlClass(LPCWSTR name, WNDPROC proc, LPCWSTR cursor = IDC_ARROW, UINT style = CS_DBLCLKS) {
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kStateBytes;
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

// What a control's window procedure leaves to DefWindowProc ends here. A
// control message (WM_USER up to WM_APP) that arrives is one the control
// does not implement: with tracing on (TAVIRO_TRACE) it is named, so a
// caller that relies on it shows up.
LRESULT DefControlProc(HWND h, UINT msg, WPARAM w, LPARAM l);

// ---------------------------------------------------------------- notifications
// What sending to another window left: its answer, and whether the sender
// still exists. A parent may destroy the control, or the rows and items it
// was holding, while it handles a notification: after a send, touch
// nothing held before the call unless `alive`, and fetch states, rows and
// items again by id.
struct [[nodiscard]] Sent {
    LRESULT result = 0;
    bool alive = true;
};

// Sends `msg` to `to` for control `from`; a null `to` gets nothing.
inline Sent SendFor(HWND from, HWND to, UINT msg, WPARAM w, LPARAM l) {
    LRESULT r = to ? SendMessageW(to, msg, w, l) : 0;
    return Sent{r, IsWindow(from) != FALSE};
}

// `msg` to the parent of `h`; a window without a parent gets nothing.
inline Sent SendToParent(HWND h, UINT msg, WPARAM w, LPARAM l) { return SendFor(h, GetParent(h), msg, w, l); }

// A value a control read, perhaps by asking its parent, and whether the
// control still exists afterwards; without `alive` the value means nothing.
template <class T>
struct [[nodiscard]] Asked {
    T value{};
    bool alive = true;
};

// What a step that may notify the parent left: whether it did what was
// asked, and whether the control still exists.
struct [[nodiscard]] Done {
    bool ok = false;
    bool alive = true;
};

// WM_NOTIFY to the parent; `nm` (null: a bare header) gets its header
// filled in from `h` and `code`.
inline Sent Notify(HWND h, UINT code, NMHDR* nm = nullptr) {
    NMHDR bare{};
    if (!nm) nm = &bare;
    nm->hwndFrom = h;
    nm->idFrom = (UINT_PTR)GetDlgCtrlID(h);
    nm->code = code;
    return SendFor(h, GetParent(h), WM_NOTIFY, nm->idFrom, (LPARAM)nm);
}

// WM_COMMAND with a notification code to `to` (by default the parent).
inline Sent NotifyCommand(HWND h, WORD code, HWND to = nullptr) {
    return SendFor(h, to ? to : GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), (LPARAM)h);
}

// WM_HSCROLL or WM_VSCROLL with a scroll code and position to the parent.
inline Sent NotifyScroll(HWND h, bool vertical, WORD code, WORD pos = 0) {
    return SendFor(h, GetParent(h), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)h);
}

// The client point a mouse message carries.
inline POINT PointOf(LPARAM l) { return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// The position a WM_HSCROLL or WM_VSCROLL code asks for on the window's
// own bar `bar`, from `pos` with the given line and page and the last
// position; false for codes that move nothing (SB_ENDSCROLL). The message
// carries 16 bits of the thumb's position; the bar knows all of it.
inline bool ScrollRequest(HWND h, int bar, WPARAM w, int pos, int line, int page, int last, int* out) {
    switch (LOWORD(w)) {
    case SB_LINEUP: *out = pos - line; return true;  // SB_LINELEFT
    case SB_LINEDOWN: *out = pos + line; return true;
    case SB_PAGEUP: *out = pos - page; return true;
    case SB_PAGEDOWN: *out = pos + page; return true;
    case SB_TOP: *out = 0; return true;
    case SB_BOTTOM: *out = last; return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        const bool known = GetScrollInfo(h, bar, &si) && (si.nTrackPos & 0xFFFF) == (int)HIWORD(w);
        *out = known ? si.nTrackPos : (int)HIWORD(w);
        return true;
    }
    default: return false;
    }
}

// The window's text.
inline std::wstring WindowText(HWND h) {
    int n = GetWindowTextLengthW(h);
    std::wstring s((size_t)n + 1, L'\0');
    GetWindowTextW(h, s.data(), n + 1);
    s.resize((size_t)n);
    return s;
}

// The window's style bits.
inline DWORD Style(HWND h) { return (DWORD)GetWindowLongW(h, GWL_STYLE); }

// Repaints the whole control without erasing.
inline void Redraw(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// Metrics of `font` (null: the DC's own) as drawn in window `h`.
inline TEXTMETRICW WindowFontMetrics(HWND h, HFONT font) {
    HDC dc = GetDC(h);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(h, dc);
    return tm;
}

// Metrics of `font` measured off screen.
inline TEXTMETRICW FontMetrics(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm;
}

// The bold face of `base`, made once and kept in `bold` until the base
// font changes (`from` remembers which font it was made from).
inline HFONT CachedBoldFont(HFONT base, HFONT& bold, HFONT& from) {
    if (bold && from == base) return bold;
    if (bold) DeleteObject(bold);
    LOGFONTW lf{};
    GetObjectW(base, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    bold = CreateFontIndirectW(&lf);
    from = base;
    return bold;
}

// The brush the parent of `h` gives for the WM_CTLCOLOR... message `msg`
// (null: none, or no parent).
inline Asked<HBRUSH> ParentBrush(HWND h, UINT msg, HDC dc) {
    Sent asked = SendToParent(h, msg, (WPARAM)dc, (LPARAM)h);
    return {(HBRUSH)asked.result, asked.alive};
}

// Asks the parent of owner-drawn control `h` to draw `item` (WM_DRAWITEM).
inline Sent SendDrawItem(HWND h, UINT ctlType, UINT item, UINT itemState, HDC dc, const RECT& rc,
                         ULONG_PTR data = 0) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = (UINT)GetDlgCtrlID(h);
    dis.itemID = item;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = rc;
    dis.itemData = data;
    return SendToParent(h, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
}

// Answers WM_PAINT: `paint` draws into the window's paint DC.
inline LRESULT PaintWindow(HWND h, void (*paint)(HWND, HDC)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    paint(h, dc);
    EndPaint(h, &ps);
    return 0;
}

BOOL RegisterButton();
BOOL RegisterStatic();
BOOL RegisterRichEdit();
BOOL RegisterToolTip();
BOOL RegisterTab();
BOOL RegisterTreeView();
BOOL RegisterScrollBar();
BOOL RegisterUpDown();
BOOL RegisterReBar();
BOOL RegisterTrackbar();
BOOL RegisterProgress();
BOOL RegisterEdit();
BOOL RegisterListBox();
BOOL RegisterComboBox();
BOOL RegisterHeader();
BOOL RegisterListView();

}  // namespace tavctl
