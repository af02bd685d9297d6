// Whether a mini toolbar exists, as the mini toolbar's code tells.
#include "ui/toolbars/RuzaPopupMenuOpener.h"

const CRuzaPopupMenuFloaty::Tracker* CRuzaPopupMenuFloaty::s_pTracker = NULL;

void CRuzaPopupMenuFloaty::SetTracker(const Tracker* tracker) {
    s_pTracker = tracker;
}

BOOL CRuzaPopupMenuFloaty::Exists() {
    return s_pTracker != NULL && s_pTracker->AnyExists();
}
