/*
 * Supplies the runtime class data of four controls; CMFCListCtrl alone cannot be created
 * dynamically.
 */
#include "afxext/controlsex.h"

IMPLEMENT_DYNCREATE(CMFCButton, CRuzaButton)
IMPLEMENT_DYNAMIC(CMFCListCtrl, CRuzaListCtrl)
IMPLEMENT_DYNCREATE(CMFCToolTipCtrl, CRuzaToolTipCtrl)
IMPLEMENT_DYNCREATE(CMFCStatusBar, CRuzaStatusBar)
