// The workspace's state loaders for the main frame kinds.
#include "ui/foundation/RuzaAppWorkspace.h"

#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"

void CRuzaAppWorkspace::LoadMDIFrameState(CRuzaMDIFrameWnd* frame, LPCTSTR section) {
    if (frame != nullptr) LoadState(section, &frame->Impl());
}

void CRuzaAppWorkspace::LoadFrameState(CRuzaFrameWnd* frame, LPCTSTR section) {
    if (frame != nullptr) LoadState(section, &frame->Impl());
}
