// The base look's colours of a tree's items and lines.
#include "ui/foundation/RuzaVisualManager.h"

COLORREF CRuzaVisualManager::GetTreeItemBackColor(CWnd*, HANDLE, BOOL, BOOL, BOOL) {
    return kNoColor;  // keep the control's colour
}

COLORREF CRuzaVisualManager::GetTreeItemTextColor(CWnd*, HANDLE, BOOL, BOOL, BOOL) {
    return kNoColor;
}

COLORREF CRuzaVisualManager::GetTreeLineColor(CWnd*) {
    return 0xFF000000;  // the control's own line colour
}
