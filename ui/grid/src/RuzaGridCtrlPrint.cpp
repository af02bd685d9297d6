// The grid's printing operations: each hands its work to the printing part
// (RuzaGridPrinting.cpp), which asks the grid back through these, so that a
// grid overriding one of them is still heard.
#include "ui/grid/RuzaGridCtrl.h"

// Creation and deletion of the printer fonts go to the same printing object, so an override of one
// usually has to be matched by the other.
void CRuzaGridCtrl::CreatePrinterFonts(CDC* pDC, CPrintInfo* pInfo) { m_printing.CreatePrinterFonts(pDC, pInfo); }
void CRuzaGridCtrl::DeletePrinterFonts(CDC* pDC, CPrintInfo* pInfo) { m_printing.DeletePrinterFonts(pDC, pInfo); }
void CRuzaGridCtrl::InitPrintColors() { m_printing.InitPrintColors(); }
CRect CRuzaGridCtrl::GetPrintMargins(CDC* pDC, CPrintInfo* pInfo) { return m_printing.GetPrintMargins(pDC, pInfo); }

// The row range is passed on as given, with no check here that the first row comes before the
// last.
void CRuzaGridCtrl::OnBeginPrinting(CPrintInfo* pInfo, int nFirstRow, int nLastRow) {
    m_printing.OnBeginPrinting(pInfo, nFirstRow, nLastRow);
}

// The result of the printing part is returned unchanged, here and in the page calculations below.
int CRuzaGridCtrl::PreparePrinting(CDC* pDC, CPrintInfo* pInfo) { return m_printing.PreparePrinting(pDC, pInfo); }
int CRuzaGridCtrl::CalcPrintPages(CDC* pDC, CPrintInfo* pInfo) { return m_printing.CalcPrintPages(pDC, pInfo); }

// The page goes through by reference, so whatever the printing part writes to it reaches the
// caller's object.
int CRuzaGridCtrl::CalcPageColumns(CRuzaGridPage& page, int nLeft, int nTop, int nRight, int nBottom) {
    return m_printing.CalcPageColumns(page, nLeft, nTop, nRight, nBottom);
}

// Device context and print info are handed on as plain pointers without a check for NULL, as in
// the other printing calls.
void CRuzaGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) { m_printing.OnPrint(pDC, pInfo); }
void CRuzaGridCtrl::PrintRows(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrintRows(pDC, pInfo); }
void CRuzaGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrintHeader(pDC, pInfo); }
void CRuzaGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrintFooter(pDC, pInfo); }
void CRuzaGridCtrl::PrintHeaderRow(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrintHeaderRow(pDC, pInfo); }
void CRuzaGridCtrl::PrintSelectAllArea(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrintSelectAllArea(pDC, pInfo); }
void CRuzaGridCtrl::PrintPageRows(CDC* pDC, CPrintInfo* pInfo) { m_printing.PrintPageRows(pDC, pInfo); }

// The result must be handed back, since dropping it would hide the printing part's answer from
// whoever called through the grid.
BOOL CRuzaGridCtrl::PrintRow(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow) {
    return m_printing.PrintRow(pDC, pInfo, pRow);
}

void CRuzaGridCtrl::PrintRowHeader(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow) {
    m_printing.PrintRowHeader(pDC, pInfo, pRow);
}

// The rectangle is taken by value, so changes to it cannot reach the caller.
void CRuzaGridCtrl::PrintLineNumber(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow, CRect rect) {
    m_printing.PrintLineNumber(pDC, pInfo, pRow, rect);
}
