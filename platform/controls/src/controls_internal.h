// Shared by the control classes.
#pragma once

#include "controls/controls.h"

#include <unordered_map>

namespace tavctl {

// Registers a control class with the settings the controls share.
inline BOOL RegisterControlClass(LPCWSTR name, WNDPROC proc, int wndExtra = 0, LPCWSTR cursor = IDC_ARROW,
                                 UINT style = CS_DBLCLKS) {
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = wndExtra;
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

// The state a control class keeps per window.
template <class T>
std::unordered_map<HWND, T>& WindowStates() {
    static std::unordered_map<HWND, T> s;
    return s;
}

// The state kept for `h`, or null.
template <class T>
T* FindWindowState(HWND h) {
    auto& states = WindowStates<T>();
    auto it = states.find(h);
    return it == states.end() ? nullptr : &it->second;
}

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

// Asks the parent of owner-drawn control `h` to draw `item` (WM_DRAWITEM).
inline void SendDrawItem(HWND h, UINT ctlType, UINT item, UINT itemState, HDC dc, const RECT& rc,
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
    if (HWND parent = GetParent(h)) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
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
BOOL RegisterTrackbar();
BOOL RegisterProgress();
BOOL RegisterEdit();
BOOL RegisterListBox();
BOOL RegisterComboBox();
BOOL RegisterHeader();
BOOL RegisterListView();

}  // namespace tavctl
