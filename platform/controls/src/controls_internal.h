// Shared by the control classes.
#pragma once

#include "controls/controls.h"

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
