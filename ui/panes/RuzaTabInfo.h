// One tab of a tab window: its label, icon, window and colours.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"

class CWnd;

class CRuzaTabInfo : public CObject {
public:
    CRuzaTabInfo(const CString& label, UINT icon, CWnd* wnd, int id, BOOL detachable);
    ~CRuzaTabInfo() override = default;

    CString m_strText;
    UINT m_uiIcon;       // (UINT)-1: none
    HICON m_hIcon;
    CWnd* m_pWnd;
    int m_iTabID;
    BOOL m_bVisible;
    BOOL m_bIsDetachable;
    CRect m_rect;
    COLORREF m_clrBack;  // -1: none
    COLORREF m_clrText;  // -1: none
    BOOL m_bIconOnly;          // the label is not shown
    CRect m_rectClose;         // the tab's own close button, set by the layout
    BOOL m_bCloseHighlighted;  // the mouse is over the close button
    BOOL m_bClosePressed;      // the left button went down on it
};
