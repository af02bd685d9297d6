// The resizable pane of the docking framework: a window with a caption
// that can be docked, floated, tabbed with other panes or hidden
// automatically.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"
#include "core/geometry.h"

class CRuzaDockingControlBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaDockingControlBar)
public:
    CRuzaDockingControlBar();
    ~CRuzaDockingControlBar() override = default;

    BOOL CanBeAttached() const override { return TRUE; }
    // The caption height plus the look's extra when docked and not shown
    // as an MDI tab; 0 otherwise.
    virtual int GetCaptionHeight() const;
    // The upper and lower tab areas (both empty here).
    virtual void GetTabArea(CRect& rectTop, CRect& rectBottom) const;
    // A docking bar may attach when this bar is docked or lies in a multi
    // mini frame.
    virtual BOOL CanAcceptBar(const CRuzaBaseControlBar* bar) const;
    // Hit code at a screen point: HTNOWHERE outside the window, HTCLIENT in
    // the client area, HTCAPTION on a docked bar's caption strip when
    // detectCaption is set (HTCLIENT otherwise); -2 elsewhere.
    virtual int HitTest(CPoint point, BOOL detectCaption = FALSE);
    BOOL IsActive() const { return m_bActive; }

protected:
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    DECLARE_MESSAGE_MAP()

public:

    // Read while the bar computes its caption area; cleared by a new
    // visual manager.
    static BOOL m_bCaptionAreaOption;

    int m_nCaptionHeight;  // without the look's extra
    BOOL m_bIsMDITabbed;   // shown as a tab of the MDI client area
    BOOL m_bActive;        // the focus is inside the bar (its caption is active)
};
