// Printing the grid through the print framework. Still to come: until then
// nothing is printed.
#include "ui/grid/RuzaGridCtrl.h"

void CRuzaGridCtrl::CreatePrinterFonts(CDC*, CPrintInfo*) {}
void CRuzaGridCtrl::DeletePrinterFonts(CDC*, CPrintInfo*) {}
void CRuzaGridCtrl::OnPrint(CDC*, CPrintInfo*) {}
void CRuzaGridCtrl::PrintHeader(CDC*, CPrintInfo*) {}
void CRuzaGridCtrl::PrintFooter(CDC*, CPrintInfo*) {}
CRect CRuzaGridCtrl::GetPrintMargins(CDC*, CPrintInfo*) { return CRect(); }
void CRuzaGridCtrl::OnBeginPrinting(CPrintInfo*, int, int) {}
int CRuzaGridCtrl::PreparePrinting(CDC*, CPrintInfo*) { return 0; }
void CRuzaGridCtrl::PrintRows(CDC*, CPrintInfo*) {}
int CRuzaGridCtrl::CalcPrintPages(CDC*, CPrintInfo*) { return 0; }
int CRuzaGridCtrl::CalcPageColumns(CRuzaGridPage&, int, int, int, int) { return 0; }
BOOL CRuzaGridCtrl::PrintRow(CDC*, CPrintInfo*, CRuzaGridRow*) { return FALSE; }
void CRuzaGridCtrl::InitPrintColors() {}
void CRuzaGridCtrl::PrintHeaderRow(CDC*, CPrintInfo*) {}
void CRuzaGridCtrl::PrintRowHeader(CDC*, CPrintInfo*, CRuzaGridRow*) {}
void CRuzaGridCtrl::PrintSelectAllArea(CDC*, CPrintInfo*) {}
void CRuzaGridCtrl::PrintLineNumber(CDC*, CPrintInfo*, CRuzaGridRow*, CRect) {}
void CRuzaGridCtrl::PrintPageRows(CDC*, CPrintInfo*) {}
