/*
 * Gives the report control its run-time class, based on the grid's.
 */
#include "ui/grid/RuzaReportCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaReportCtrl, CRuzaGridCtrl)
