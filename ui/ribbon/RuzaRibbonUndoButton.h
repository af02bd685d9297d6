// The undo list: a gallery in button mode whose drop-down is a column of
// action texts, most recent first, above a label. Moving down the list
// highlights every action from the top to the one under the mouse and the
// label counts them; choosing one sends the button's command with
// GetActionNumber() holding the count.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteButton.h"

// The text line under the undo list; a click on it closes the list.
class CRuzaRibbonUndoLabel : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonUndoLabel)
public:
    CRuzaRibbonUndoLabel() : CRuzaRibbonUndoLabel(_T("")) {}
    explicit CRuzaRibbonUndoLabel(LPCTSTR lpszText);
    ~CRuzaRibbonUndoLabel() override = default;

    BOOL IsTabStop() const override { return FALSE; }
    void OnDraw(CDC* pDC) override;
};

class CRuzaRibbonUndoButton : public CRuzaRibbonPaletteButton {
    DECLARE_DYNCREATE(CRuzaRibbonUndoButton)
public:
    CRuzaRibbonUndoButton();
    CRuzaRibbonUndoButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1);
    ~CRuzaRibbonUndoButton() override = default;

    BOOL HasMenu() const override { return TRUE; }
    void OnShowPopupMenu() override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    LRESULT NotifyHighlightListItem(int nIndex) override;
    void OnClick(CPoint point) override;
    CSize GetItemSize() const override { return m_sizeItem; }
    BOOL OnClickPaletteSubItem(CRuzaRibbonButton* pItem, CRuzaRibbonPanelMenuBar* pMenuBar) override;
    void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CRuzaRibbonPaletteIcon* pIcon,
                           COLORREF clrText) override;

    // Appends an action to the list; the texts and the item count stay in
    // step. An open list closes first.
    void AddUndoAction(LPCTSTR lpszLabel);
    // Empties the list.
    void CleanUpUndoList();
    int GetActionCount() const { return (int)m_arLabels.GetSize(); }
    // The actions highlighted when the command was chosen; -1 after a
    // click on the button itself.
    int GetActionNumber() const { return m_nActionNumber; }
    // The label's text for a number of highlighted actions.
    CString GetLabelText(int nActions) const;
    // The text of an action, most recent first.
    CString GetActionText(int nIndex) const { return m_arLabels[nIndex]; }

private:
    void CommonUndoInit();

    CString m_strCancel;
    CString m_strUndoOne;
    CString m_strUndoMany;  // with %d
    int m_nActionNumber;
    CStringArray m_arLabels;  // one per item
    CSize m_sizeItem;         // (0, 0): measured when the list opens
};
