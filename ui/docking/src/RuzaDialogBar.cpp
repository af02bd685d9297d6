#include "ui/docking/RuzaDialogBar.h"

IMPLEMENT_DYNCREATE(CRuzaDialogBar, CRuzaDockingControlBar)

CRuzaDialogBar::CRuzaDialogBar() : m_bOwnBackground(FALSE), m_bVisualManagerStyle(FALSE) {
}
