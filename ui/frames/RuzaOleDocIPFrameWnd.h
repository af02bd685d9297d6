// the layer's in-place frame of a document server: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"

class CRuzaOleDocIPFrameWnd : public COleDocIPFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleDocIPFrameWnd)
public:
    CRuzaOleDocIPFrameWnd();
    ~CRuzaOleDocIPFrameWnd() override = default;

    RUZA_DOCK_SITE_CALLS()
    RUZA_POPUP_MENU_CALLS()
    DECLARE_MESSAGE_MAP()
};
