// A bordered control's border drawn by the look into a WM_PRINT's device
// context when the non-client part is asked for.
#pragma once

#include "ui/foundation/RuzaVisualManager.h"

inline void RuzaPrintControlBorder(CWnd& control, WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_NONCLIENT) && (control.GetStyle() & WS_BORDER)) {
        CRect rect;
        control.GetWindowRect(rect);
        rect.OffsetRect(-rect.left, -rect.top);
        CRuzaVisualManager::GetInstance()->OnDrawControlBorder(CDC::FromHandle((HDC)wParam), rect, &control, FALSE);
    }
}
