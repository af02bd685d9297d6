// The floating frame of a tasks pane.
#pragma once

#include "ui/docking/RuzaMiniFrameWnd.h"

class CRuzaTaskPaneMiniFrameWnd : public CRuzaMiniFrameWnd {
    DECLARE_SERIAL(CRuzaTaskPaneMiniFrameWnd)
public:
    CRuzaTaskPaneMiniFrameWnd() = default;
    ~CRuzaTaskPaneMiniFrameWnd() override = default;
};
