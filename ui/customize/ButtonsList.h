// The user-defined images of the button appearance dialog: image buttons in
// rows inside a push-button window, with a vertical scroll bar, a selection
// that the arrow keys move, and dragging a button out when enabled.
#pragma once

#include "afx/ctrls.h"
#include "afx/barctrls.h"
#include "core/collections.h"

class CRuzaToolbarButton;
class CRuzaToolBarImages;

class CButtonsList : public CButton {
public:
    CButtonsList();
    ~CButtonsList() override;

    // The strip the buttons draw from; the cell size follows its images.
    // Removes every button.
    void SetImages(CRuzaToolBarImages* images);
    // Appends a button (not owned); the list becomes its parent.
    void AddButton(CRuzaToolbarButton* button);
    void RemoveButtons();
    // Selects the button (NULL: none) and tells the parent.
    void SelectButton(CRuzaToolbarButton* button);
    // Selects the first button showing the image (-1 or less: none); FALSE
    // when no button has it.
    BOOL SelectButton(int image);
    CRuzaToolbarButton* GetSelectedButton() const { return m_pSelButton; }
    CRuzaToolbarButton* HitTest(CPoint point) const;
    void RecalcLayout();
    void RedrawSelection();
    void EnableDragFromList(BOOL enable = TRUE) { m_bEnableDragFromList = enable; }

    int GetScrollOffset() const { return m_iScrollOffset; }
    int GetMaxScrollOffset() const { return m_iScrollTotal; }
    int GetRowsPerPage() const { return m_iScrollPage; }
    int GetCount() const { return (int)m_Buttons.GetCount(); }
    CSize GetCellSize() const { return m_sizeButton; }

    CScrollBar* GetScrollBarCtrl(int bar) const override;

protected:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnSysColorChange();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    // Places every button, or (lastOnly) the last one after the others,
    // and sets the scroll bar.
    void LayOut(BOOL lastOnly);
    // The scroll offset such that the button lies in the client area.
    void ScrollToShow(CRuzaToolbarButton* button);
    void SetScrollOffset(int offset);
    // The offset, kept within the scrolled range, and the scroll bar's
    // thumb; FALSE when the offset stays as it was.
    BOOL MoveScrollOffset(int offset);
    static int ImageOf(const CRuzaToolbarButton* button);

    CObList m_Buttons;  // CRuzaToolbarButton*, not owned
    CRuzaToolBarImages* m_pImages;
    CSize m_sizeButton;
    BOOL m_bInited;
    CRuzaToolbarButton* m_pSelButton;
    int m_iScrollOffset;
    int m_iScrollTotal;
    int m_iScrollPage;
    CScrollBar m_wndScrollBar;
    BOOL m_bEnableDragFromList;
};
