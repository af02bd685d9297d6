#include "ui/controls/RuzaHeaderCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaHeaderCtrl, CHeaderCtrl)

CRuzaHeaderCtrl::CRuzaHeaderCtrl() : m_bIsDlgControl(FALSE), m_bVisualManagerStyle(FALSE) {
}
