// The row and item factories: derived grids and per-column item classes
// decide what the grid makes.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridCaptionRow.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaReportCtrl.h"

#include <algorithm>

CRuzaGridRow* CRuzaGridCtrl::CreateRowObject() { return new CRuzaGridRow(0, 0, m_nRowsBlockSize); }

CRuzaGridRow* CRuzaGridCtrl::CreateRow(int nColumns) {
    CRuzaGridRow* pRow = CreateRowObject();
    InitRowItems(pRow, nColumns);
    return pRow;
}

CRuzaGridRow* CRuzaGridCtrl::CreateGroupRow(CString strName) {
    CRuzaGridRow* pRow = CreateRowObject();
    pRow->SetGroup(TRUE);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(strName.GetString());
    CRuzaGridItem* pItem = new CRuzaGridItem(value, 0, NULL, NULL, NULL);
    VariantClear(&value);
    pItem->m_bIsEnabled = FALSE;
    pRow->AddItem(pItem);
    return pRow;
}

CRuzaGridRow* CRuzaGridCtrl::CreateMultiLineRow(int nLines) {
    // A report grid keeps one line per row.
    if (IsKindOf(RUNTIME_CLASS(CRuzaReportCtrl))) return CreateRow(GetColumnCount());
    CRuzaGridRow* pRow = CreateRowObject();
    pRow->m_nLines = nLines < 2 ? 1 : std::min(nLines, (int)CRuzaGridRow::kMaxLines);
    InitRowItems(pRow, GetColumnCount());
    return pRow;
}

CRuzaGridCaptionRow* CRuzaGridCtrl::CreateCaptionRow(CString strCaption) { return new CRuzaGridCaptionRow(strCaption, 0); }

CRuzaGridItem* CRuzaGridCtrl::CreateItem(int nRow, int nColumn) {
    CRuntimeClass* pClass = NULL;
    if (!m_mapItemClasses.Lookup(nColumn, pClass)) pClass = m_pDefaultItemClass;
    CRuzaGridItem* pItem = NULL;
    if (pClass != NULL) {
        // Only a grid item is kept; any other object counts as no item.
        CObject* pObject = pClass->CreateObject();
        pItem = DYNAMIC_DOWNCAST(CRuzaGridItem, pObject);
        if (pItem == NULL) delete pObject;
    } else {
        pItem = new CRuzaGridItem();
    }
    if (pItem != NULL && !pItem->OnCreateItem(nRow, nColumn)) {
        delete pItem;
        pItem = NULL;
    }
    return pItem;
}

void CRuzaGridCtrl::InitRowItems(CRuzaGridRow* pRow, int nColumns) {
    pRow->SetOwnerList(this);
    if (nColumns > 0) pRow->m_arrItems.SetSize(0, nColumns);
    for (int i = 0; i < nColumns; ++i) {
        CRuzaGridItem* pItem = pRow->CreateItem(GetRowCount(FALSE), i);
        // The item array stays indexed by column: a refused item leaves a
        // plain one in its place.
        if (pItem == NULL) pItem = new CRuzaGridItem();
        pRow->AddItem(pItem);
    }
}
