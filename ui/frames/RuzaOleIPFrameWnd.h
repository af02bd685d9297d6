// the layer's in-place frame: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/docking/RuzaDockManager.h"

class CRuzaOleIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleIPFrameWnd)
public:
    CRuzaOleIPFrameWnd();
    ~CRuzaOleIPFrameWnd() override = default;

    CRuzaDockManager m_dockManager;
};
