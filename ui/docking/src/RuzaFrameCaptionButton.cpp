#include "ui/docking/RuzaFrameCaptionButton.h"

IMPLEMENT_DYNAMIC(CRuzaFrameCaptionButton, CRuzaCaptionButton)

CRuzaFrameCaptionButton::CRuzaFrameCaptionButton(UINT hit) : CRuzaCaptionButton(hit) {
    m_rect.SetRectEmpty();
}
