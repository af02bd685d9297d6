/*
 * Supplies the run-time class data for creating the gallery control dynamically.
 */
#include "ui/ribbon/RuzaRibbonGalleryCtrl.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonGalleryCtrl, CWnd)
