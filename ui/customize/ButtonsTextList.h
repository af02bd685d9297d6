// The command list of the customize sheet's Commands page: each item a
// catalogued button drawn as on a toolbar's customize list, and dragged
// from there onto a toolbar or menu.
#pragma once

#include "afx/lbcombo.h"

class CRuzaToolbarButton;

class CButtonsTextList : public CListBox {
public:
    CButtonsTextList() = default;

    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

    int GetButtonItemHeight() const { return m_iButtonHeight; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // Drags the selected item's button; the data source carries a copy.
    void DragSelectedButton(int index, const CRect& itemRect);

    int m_iButtonHeight = 0;
};
