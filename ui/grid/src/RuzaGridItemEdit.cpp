// The grid item's in-place editors and input. The grid's in-place editing
// fills these in; until then an item opens no editor and takes no input.
#include "ui/grid/RuzaGridItem.h"

#include "afx/lbcombo.h"

BOOL CRuzaGridItem::OnEdit(LPPOINT) { return FALSE; }

CWnd* CRuzaGridItem::CreateInPlaceEdit(CRect, BOOL&) { return NULL; }

CSpinButtonCtrl* CRuzaGridItem::CreateSpinControl(CRect) { return NULL; }

CComboBox* CRuzaGridItem::CreateCombo(CWnd*, CRect) { return NULL; }

CWnd* CRuzaGridItem::CreateEditObject() { return NULL; }

void CRuzaGridItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) {
    rectEdit = m_rectItem;
    rectSpin.SetRectEmpty();
}

void CRuzaGridItem::DoClickButton(CPoint) {}

void CRuzaGridItem::OnClickButton(CPoint) {}

BOOL CRuzaGridItem::OnClickValue(UINT, CPoint) { return FALSE; }

BOOL CRuzaGridItem::OnDblClk(CPoint) { return FALSE; }

void CRuzaGridItem::OnSelectCombo() {}

void CRuzaGridItem::OnCloseCombo() {}

BOOL CRuzaGridItem::OnSetCursor() const { return FALSE; }

BOOL CRuzaGridItem::PushChar(UINT) { return FALSE; }

CString CRuzaGridItem::GetValueTooltip() { return CString(); }

HBRUSH CRuzaGridItem::OnCtlColor(CDC*, UINT) { return NULL; }
