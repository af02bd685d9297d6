// the layer's in-place frame of a document server: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/docking/RuzaDockManager.h"

class CRuzaOleDocIPFrameWnd : public COleDocIPFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleDocIPFrameWnd)
public:
    CRuzaOleDocIPFrameWnd();
    ~CRuzaOleDocIPFrameWnd() override = default;

    CRuzaDockManager m_dockManager;
};
