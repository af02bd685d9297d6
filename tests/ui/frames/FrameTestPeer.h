// The frames' implementation for their tests: the handlers and state the
// tests drive directly, reached here in one place; the frames themselves
// hand their implementation out to read only.
#pragma once

#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"

class CRuzaFrameTestPeer {
public:
    static CRuzaFrameImpl& Impl(CRuzaMainFrameBase<CFrameWnd>& frame) { return frame.Impl(); }
    static CRuzaFrameImpl& Impl(CRuzaMainFrameBase<CMDIFrameWnd>& frame) { return frame.Impl(); }
    static CRuzaFrameImpl& Impl(CRuzaMDIChildWnd& frame) { return frame.Impl(); }
};
