// The base look's colours of a tree's items and lines; the list control
// asks the base look's inactive selection by name.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"

namespace {

CRuzaSystemData& Sys() {
    return GetGlobalData();
}

}  // namespace

COLORREF CRuzaVisualManager::GetTreeItemBackColor(CWnd*, HANDLE, BOOL selected, BOOL focused, BOOL) {
    // The control's own inactive selection is the face colour, next to
    // invisible on the window colour: a selection without focus is drawn
    // halfway to the shadow so the current item stays in sight.
    if (selected && !focused) return CRuzaDrawManager::MixColors(Sys().colorButtonFace, Sys().colorButtonShadow, 50);
    return kNoColor;  // keep the control's colour
}

COLORREF CRuzaVisualManager::GetTreeItemTextColor(CWnd*, HANDLE, BOOL, BOOL, BOOL) {
    return kNoColor;
}

COLORREF CRuzaVisualManager::GetTreeLineColor(CWnd*) {
    return 0xFF000000;  // the control's own line colour
}
