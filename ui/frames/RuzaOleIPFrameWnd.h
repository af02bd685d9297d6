// the layer's in-place frame: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "controls/tooltip.h"

class CRuzaToolbarButton;

class CRuzaOleIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleIPFrameWnd)
public:
    CRuzaOleIPFrameWnd();
    ~CRuzaOleIPFrameWnd() override = default;

    // An application frame may give a toolbar button's tooltip; FALSE:
    // the toolbar's own tooltip.
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }

    RUZA_DOCK_SITE_CALLS()
    RUZA_POPUP_MENU_CALLS()
    DECLARE_MESSAGE_MAP()
};
