// the layer's frame of a container's document: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaDockSiteCalls.h"

class CRuzaOleCntrFrameWnd : public COleCntrFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleCntrFrameWnd)
public:
    CRuzaOleCntrFrameWnd();
    ~CRuzaOleCntrFrameWnd() override = default;

    RUZA_DOCK_SITE_CALLS()
    DECLARE_MESSAGE_MAP()
};
