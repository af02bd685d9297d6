// the layer's in-place frame of a document server: the twin of
// CRuzaOleIPFrameWnd; its layout is the dock manager's frame layout alone.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"

class CRuzaOleDocIPFrameWnd : public CRuzaOleFrameBase<COleDocIPFrameWnd, false> {
    DECLARE_DYNCREATE(CRuzaOleDocIPFrameWnd)
public:
    CRuzaOleDocIPFrameWnd() = default;
    ~CRuzaOleDocIPFrameWnd() override = default;

    // The platform's layout, then the dock manager's frame layout.
    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    DECLARE_MESSAGE_MAP()
};
