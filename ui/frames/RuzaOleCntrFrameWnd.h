// the layer's frame of a container's document: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/docking/RuzaDockManager.h"

class CRuzaOleCntrFrameWnd : public COleCntrFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleCntrFrameWnd)
public:
    CRuzaOleCntrFrameWnd();
    ~CRuzaOleCntrFrameWnd() override = default;

    CRuzaDockManager m_dockManager;
};
