// A ribbon element that draws a separating line: vertical between the
// elements of a panel or toolbar, horizontal between the items of a menu.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CZOROZevuziReparator : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CZOROZevuziReparator)
public:
    explicit CZOROZevuziReparator(BOOL bIsHorz = FALSE);
    ~CZOROZevuziReparator() override;

    BOOL IsHorizontal() const { return m_bIsHorz; }

    CSize GetRegularSize(CDC* pDC) override { return CSize(4, 4); }
    BOOL IsSeparator() const override { return TRUE; }
    BOOL IsTabStop() const override { return FALSE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    int AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) override;
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) override { return NULL; }
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void OnDraw(CDC* pDC) override;
    // A button's sub-item list is a menu: its separators lie across.
    void OnAddAsSubItem(CRuzaRibbonButton* pParent) override { m_bIsHorz = TRUE; }

protected:
    BOOL m_bIsHorz;
};
