/*
 * Adds the run-time class data that lets MFC create separators by class.
 */
#include "ui/ribbon/RuzaRibbonSeparator.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonSeparator, CRuzaBaseRibbonElement)
