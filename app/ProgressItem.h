// The repair grid's progress cell: the file's percentage as text followed by
// a bar, or "Done" once the file is finished.
#pragma once

#include "ui/grid/RuzaGridItem.h"

class CProgressItem : public CRuzaGridItem {
    DECLARE_DYNCREATE(CProgressItem)
public:
    // A whole number 0 (VT_I4) with no item data.
    CProgressItem();
    ~CProgressItem() override;

    void OnDrawValue(CDC* pDC, CRect rect) override;
    // The cell never opens an editor (the grid names this step
    // CreateInPlaceEdit).
    CWnd* CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat) override;

    // What the cell shows: "Done", or the percentage ("85%").
    CString GetShownText();
    // A reader hears what the cell shows, not the number under it.
    BOOL GetAccData(CWnd* pGrid, CRuzaAccessibilityData& data) override;

    void SetDone(BOOL bDone) {
        const BYTE bNew = bDone ? TRUE : FALSE;
        if (bNew == m_bDone) return;
        m_bDone = bNew;
        NotifyValueChanged();
    }
    BOOL IsDone() const { return m_bDone; }
    int GetMaximum() const { return m_nMaximum; }

private:
    // The percentage and its bar, or "Done", in the context's text colour.
    void DrawProgress(CDC* pDC, CRect rect);

    int m_nMaximum;  // the value of a full bar
    BYTE m_bDone;    // draws "Done" instead of the bar
};
