// The marker that shows where a dragged column would be inserted: two red
// arrows, above and below the header.
#pragma once

#include "afx/afx.h"

class CRuzaGridCtrl;

class CRuzaHeaderItemDropWnd : public CWnd {
    DECLARE_DYNAMIC(CRuzaHeaderItemDropWnd)
public:
    CRuzaHeaderItemDropWnd();
    ~CRuzaHeaderItemDropWnd() override;

    // The hidden marker for a header of the height, shaped to its arrows.
    virtual BOOL Create(int nHeaderHeight);
    // Centred on a screen point, shown on top without activation.
    void Show(int x, int y);
    void Hide();
    // The grid told when the window goes, so that it drops its pointer.
    void SetOwnerGrid(CRuzaGridCtrl* pGrid) { m_pOwnerGrid = pGrid; }

    // The two arrows of a header of the height, in window coordinates.
    static void GetArrowPoints(int nHeaderHeight, POINT (&upper)[8], POINT (&lower)[8]);

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaGridCtrl* m_pOwnerGrid = NULL;  // our own addition: not a field of the marker's record
};
