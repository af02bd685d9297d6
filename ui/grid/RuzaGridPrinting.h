// The grid's printing, a part the grid holds: printer fonts and colours,
// margins, the pages of row bands and column bands, and the printing of one
// page. The grid's printing operations hand their work to it; it asks the
// grid back through the grid's own operations, so that a grid overriding one
// of them is still heard.
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "ui/grid/RuzaGridPage.h"

#include <array>
#include <utility>
#include <vector>

class CDC;
class CPrintInfo;
class CRuzaGridCtrl;
class CRuzaGridRow;

class CRuzaGridPrinting {
public:
    explicit CRuzaGridPrinting(CRuzaGridCtrl& grid) : m_grid(grid) {}
    CRuzaGridPrinting(const CRuzaGridPrinting&) = delete;
    CRuzaGridPrinting& operator=(const CRuzaGridPrinting&) = delete;

    // The work of the grid's operations of the same names.
    void CreatePrinterFonts(CDC* pDC, CPrintInfo* pInfo);
    void DeletePrinterFonts(CDC* pDC, CPrintInfo* pInfo);
    void InitPrintColors();
    CRect GetPrintMargins(CDC* pDC, CPrintInfo* pInfo);
    void OnBeginPrinting(CPrintInfo* pInfo, int nFirstRow, int nLastRow);
    int PreparePrinting(CDC* pDC, CPrintInfo* pInfo);
    int CalcPrintPages(CDC* pDC, CPrintInfo* pInfo);
    int CalcPageColumns(CRuzaGridPage& page, int nLeft, int nTop, int nRight, int nBottom);
    void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    void PrintRows(CDC* pDC, CPrintInfo* pInfo);
    void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
    void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    void PrintHeaderRow(CDC* pDC, CPrintInfo* pInfo);
    void PrintSelectAllArea(CDC* pDC, CPrintInfo* pInfo);
    void PrintPageRows(CDC* pDC, CPrintInfo* pInfo);
    BOOL PrintRow(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow);
    void PrintRowHeader(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow);
    void PrintLineNumber(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow, CRect rect);

private:
    // Each print colour with its standard value.
    std::array<std::pair<COLORREF*, COLORREF>, 9> PrintColorSlots();
    // The parts of one page, in the order OnPrint draws them.
    void PrintPageParts(CDC* pDC, CPrintInfo* pInfo);
    // A visible column's printed width (the tree column with its offsets).
    int GetPrintedColumnWidth(int nColumn, int nPos) const;
    // The steps of CalcPrintPages: the pages of a virtual grid, of a grid's rows.
    void CalcVirtualPrintPages(CRuzaGridPage& page, const CRect& rectList, int nWindowTop);
    void CalcRowPrintPages(CRuzaGridPage& page, const CRect& rectList, int nWindowTop);
    // Lays out the rows of a page from the list top, with the rows of merged
    // areas that reach past the page placed around it.
    void LayoutPrintedPageRows(const CRuzaGridPage& page);
    // The display-list position of a page's first row.
    POSITION GetPrintedPageFirstPos(int nPage, int nFirstRow) const;
    // The page's item clip: its band of columns over its rows, inside the list.
    void SetPrintClip(long long nColumnsRight, long long nRowsBottom);

    CRuzaGridCtrl& m_grid;
    CArray<CRuzaGridPage, const CRuzaGridPage&> m_arrPages;
    // Where each page's first row lies in the display list (parallel to
    // m_arrPages, valid while the job runs), so a page is found without
    // walking the rows before it.
    std::vector<POSITION> m_vecPrintPageFirstPos;
    DWORD m_dwPrintPagesVersion = 0;  // the row set they were taken from

    friend class CRuzaGridCtrlTestPeer;
};
