// Shared by the control classes.
#pragma once

#include "controls/controls.h"

namespace tavctl {

// Registers a control class with the settings both controls share.
inline BOOL RegisterControlClass(LPCWSTR name, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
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
