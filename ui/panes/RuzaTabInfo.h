// One tab of a tab window: its label, icon, window, colours and flags.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "gdi/wingdi.h"

class CWnd;

class CRuzaTabInfo : public CObject {
public:
    // Reads the window's class name to know a list view.
    CRuzaTabInfo(const CString& label, UINT icon, CWnd* wnd, int id, BOOL detachable);
    // Destroys both icon copies.
    ~CRuzaTabInfo() override;
    CRuzaTabInfo(const CRuzaTabInfo&) = delete;
    CRuzaTabInfo& operator=(const CRuzaTabInfo&) = delete;

    void DestroyIcons();

    CString m_strText;
    UINT m_uiIcon;       // (UINT)-1: none
    HICON m_hIcon;       // own copy
    HICON m_hIconGray;   // grey copy, made on demand
    CRect m_rect;
    BOOL m_bVisible;
    CWnd* m_pWnd;        // NULL only for the new-tab placeholder
    BOOL m_bIsListView;  // the window is a "SysListView32"
    int m_nFullWidth;    // natural width, set by the layout
    int m_iTabID;
    COLORREF m_clrText;  // -1: none
    COLORREF m_clrBack;  // -1: none; the automatic colour is cached here
    BOOL m_bIconOnly;           // the label is not shown
    BOOL m_bAlwaysShowToolTip;  // the label shows as a tooltip even when it fits
    BOOL m_bIsDetachable;
    BOOL m_bIsNewTab;           // the new-tab placeholder
    CRect m_rectClose;          // the tab's own close button, set by the layout
    BOOL m_bCloseHighlighted;   // the mouse is over the close button
    BOOL m_bClosePressed;       // the left button went down on it
    // Our own: the tool rectangles last given to the two tooltips, so a
    // layout tells them only of changes.
    CRect m_rectToolSet;
    CRect m_rectCloseToolSet;
    BOOL m_bShowToolPending = FALSE;  // set by the layout's measuring pass
    // The window's handle when the tab was made: a tab whose window went
    // (its object maybe deleted) is known by it without touching the object.
    HWND m_hWndAtInsert = NULL;
    // Our own: the label's width as last measured, kept with the text and the
    // font description it was measured with; -1 until measured.
    int m_nLabelWidth = -1;
    CString m_strLabelMeasured;
    LOGFONTW m_lfLabelMeasured{};
};
