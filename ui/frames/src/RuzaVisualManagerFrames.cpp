// The ribbon bar a layer frame holds, as the look's interface answers it:
// read here, where the frame kinds are.
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/afx.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"

CRuzaRibbonBar* CRuzaVisualManager::GetFrameRibbonBar(CWnd* frame) {
    if (frame == NULL) {
        frame = AfxGetMainWnd();
    }
    if (frame == NULL || frame->GetSafeHwnd() == NULL) {
        return NULL;
    }
    if (frame->IsKindOf(RUNTIME_CLASS(CRuzaFrameWnd))) {
        return static_cast<const CRuzaFrameWnd*>(frame)->GetRibbonBar();
    }
    if (frame->IsKindOf(RUNTIME_CLASS(CRuzaMDIFrameWnd))) {
        return static_cast<const CRuzaMDIFrameWnd*>(frame)->GetRibbonBar();
    }
    return NULL;
}
