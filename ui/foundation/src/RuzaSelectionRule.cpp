#include "ui/foundation/RuzaSelectionRule.h"

CRuzaSelectionRule::Action CRuzaSelectionRule::ForClick(BOOL bShift, BOOL bCtrl, BOOL bSingleSel, BOOL bCtrlToggles) {
    if (bSingleSel) return Action::Replace;
    // Ctrl is read before Shift: Shift+Ctrl adds, as the grid's click asks.
    if (bCtrl) return bCtrlToggles ? Action::Toggle : Action::Add;
    return bShift ? Action::Extend : Action::Replace;
}

CRuzaSelectionRule::Action CRuzaSelectionRule::ForKey(BOOL bShift, BOOL bSingleSel) {
    return bShift && !bSingleSel ? Action::Extend : Action::Replace;
}
