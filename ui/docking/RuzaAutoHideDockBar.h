// The dock bar along a frame edge that holds the auto-hide toolbars in its
// one row, after the corner the neighbouring edge's auto-hide dock bar
// takes.
#pragma once

#include "ui/docking/RuzaDockBar.h"

class CRuzaAutoHideToolBar;

class CRuzaAutoHideDockBar : public CRuzaDockBar {
    DECLARE_DYNCREATE(CRuzaAutoHideDockBar)
public:
    CRuzaAutoHideDockBar() = default;
    ~CRuzaAutoHideDockBar() override = default;

    // Only auto-hide toolbars.
    BOOL CanAcceptBar(const CRuzaBaseControlBar* bar) const override;
    // The toolbar joins the one row (made on first use, its buttons against
    // the frame edge) and the row is arranged again.
    void DockControlBar(CRuzaControlBar* bar, int method, LPCRECT rect = NULL) override;
    // The row's toolbars one after another from the start offset; the
    // rectangle is not used.
    void ResizeToRect(const CRect& rect) override;
    // Answers FALSE; nothing asks it.
    virtual BOOL IsOverlapped() const { return FALSE; }

    // Gives the bars of the toolbar's group back, the first one docked and
    // the others as its tabs; with NULL every group of the dock bar.
    void UnSetAutoHideMode(CRuzaAutoHideToolBar* toolbar);

    // Where the bar meets another auto-hide dock bar at a corner, the
    // other bar's thickness: at the bar's start and at its end. Set by the
    // dock manager's layout.
    void SetOffsetLeft(int offset) { m_nOffsetLeft = offset; }
    void SetOffsetRight(int offset) { m_nOffsetRight = offset; }
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    int GetOffsetRight() const { return m_nOffsetRight; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_nOffsetLeft = 0;
    int m_nOffsetRight = 0;
};
