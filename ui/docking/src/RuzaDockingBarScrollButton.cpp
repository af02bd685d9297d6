#include "ui/docking/RuzaDockingBarScrollButton.h"

IMPLEMENT_DYNAMIC(CRuzaDockingBarScrollButton, CRuzaCaptionButton)

CRuzaDockingBarScrollButton::CRuzaDockingBarScrollButton(UINT hit) : CRuzaCaptionButton(hit) {
    m_rect.SetRectEmpty();
}

int CRuzaDockingBarScrollButton::GetIconID(BOOL, BOOL) const {
    switch (m_nHit) {
    case kHitUp:
        return 24;
    case kHitDown:
        return 13;
    case kHitLeft:
        return 17;
    case kHitRight:
        return 14;
    default:
        return -1;
    }
}
