// The dock bar that holds auto-hide toolbars.
#pragma once

#include "ui/docking/RuzaDockBar.h"

class CRuzaAutoHideDockBar : public CRuzaDockBar {
    DECLARE_DYNCREATE(CRuzaAutoHideDockBar)
public:
    CRuzaAutoHideDockBar() = default;
    ~CRuzaAutoHideDockBar() override = default;

    // Where the bar meets another auto-hide dock bar at a corner, the
    // other bar's thickness: at the bar's start and at its end. Set by the
    // dock manager's layout.
    void SetOffsetLeft(int offset) { m_nOffsetLeft = offset; }
    void SetOffsetRight(int offset) { m_nOffsetRight = offset; }
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    int GetOffsetRight() const { return m_nOffsetRight; }

private:
    int m_nOffsetLeft = 0;
    int m_nOffsetRight = 0;
};
