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
