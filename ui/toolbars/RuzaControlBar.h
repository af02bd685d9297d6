// The bar that can be dragged between the frame's dock bars and floating
// mini frames: toolbars, menu bars, docking panes, tabbed bars, caption and
// outlook bars and the ribbon bar derive from it.
#pragma once

#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaDockBar;

class CRuzaControlBar : public CRuzaBaseControlBar {
    DECLARE_DYNCREATE(CRuzaControlBar)
public:
    CRuzaControlBar();
    ~CRuzaControlBar() override;

    virtual void GetMinSize(CSize& size) const { size = m_sizeMin; }

    CRuzaDockBar* GetParentDockBar() const { return m_pParentDockBar; }
    // Painted on the composited (glass) frame.
    BOOL IsOnGlass() const { return m_bOnGlass; }
    void SetOnGlass(BOOL onGlass) { m_bOnGlass = onGlass; }

protected:
    CRuzaDockBar* m_pParentDockBar;
    BOOL m_bOnGlass;
    CSize m_sizeMin;
};
