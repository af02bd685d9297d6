/*
 * Makes this ribbon element class creatable through its MFC runtime class.
 */
#include "ui/ribbon/ZOROZevuziRlider.h"

IMPLEMENT_DYNCREATE(CZOROZevuziRlider, CRuzaBaseRibbonElement)
