/*
 * Dynamically creatable control window whose two flags start off.
 */
#include "ui/controls/RuzaItemListCtrl.h"

IMPLEMENT_DYNCREATE(CRuzaItemListCtrl, CRuzaWnd)

CRuzaItemListCtrl::CRuzaItemListCtrl() : m_bVisualManagerStyle(FALSE), m_bFlat(FALSE) {
}
