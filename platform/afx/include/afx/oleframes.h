// The frames of in-place activation and of a container's document, as the
// class library names them. There is no in-place activation here: the
// classes exist so that windows can be told apart by kind (IsKindOf), and
// behave as plain frames.
#pragma once

#include "afx/docview.h"

class COleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd() = default;
};

class COleDocIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(COleDocIPFrameWnd)
public:
    COleDocIPFrameWnd() = default;
};

class COleCntrFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(COleCntrFrameWnd)
public:
    COleCntrFrameWnd() = default;
};
