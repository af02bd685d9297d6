// The floating frame that holds a group of docking bars side by side.
#pragma once

#include "ui/docking/RuzaMiniFrameWnd.h"

class CRuzaMultiMiniFrameWnd : public CRuzaMiniFrameWnd {
    DECLARE_SERIAL(CRuzaMultiMiniFrameWnd)
public:
    CRuzaMultiMiniFrameWnd() = default;
    ~CRuzaMultiMiniFrameWnd() override = default;
};
