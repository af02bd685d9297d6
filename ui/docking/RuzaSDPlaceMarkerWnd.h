// The smart-docking preview: a translucent rectangle (or a rectangle with a
// tab) where the dragged bar would dock.
#pragma once

#include "afx/wnd.h"

class CRuzaSDPlaceMarkerWnd : public CWnd {
public:
    CRuzaSDPlaceMarkerWnd() = default;
    ~CRuzaSDPlaceMarkerWnd() override = default;

    BOOL Create(CWnd* dockSite);
    void SetDraggedWnd(CWnd* dragged) { m_hwndDragged = dragged != NULL ? dragged->GetSafeHwnd() : NULL; }
    // The body rectangle (screen); the same rectangle again does nothing.
    void ShowPreview(CRect rect);
    void HidePreview();
    // The body with a tab: with tabs on top the tab's top is in screen
    // coordinates, else the tab is relative to the window.
    void ShowTabbedPreview(CRect body, CRect tab);

    BOOL IsShown() const { return m_bShown; }
    BOOL IsTabbed() const { return m_bTabbed; }
    const CRect& GetRect() const { return m_rectLast; }
    const CRect& GetTabRect() const { return m_rectTab; }
    // The colour the preview fills with.
    COLORREF GetFillColor() const;
    // The picture (what WM_PAINT shows).
    void DrawPreview(CDC* dc);

protected:
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsTranslucent() const;

    // Handles, not objects: the dragged window may go during the drag.
    HWND m_hwndDockSite = NULL;
    HWND m_hwndDragged = NULL;
    CRect m_rectLast;
    CRect m_rectTab;
    BOOL m_bTabbed = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bUseThemeColor = FALSE;
};
