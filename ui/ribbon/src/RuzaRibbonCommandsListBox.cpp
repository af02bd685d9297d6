/*
 * Defines the run-time class record behind MFC's IsKindOf checks here.
 */
#include "ui/ribbon/RuzaRibbonCommandsListBox.h"

IMPLEMENT_DYNAMIC(CRuzaRibbonCommandsListBox, CListBox)
