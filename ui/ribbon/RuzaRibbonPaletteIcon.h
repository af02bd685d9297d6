// One icon of a gallery: an item (index 0, 1, ...) or a control icon (-1
// scroll up, -2 scroll down, -3 menu). The gallery draws the items; a copy
// in a popup keeps the pointer to the gallery of its original.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPaletteButton;

class CRuzaRibbonPaletteIcon : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonPaletteIcon)
public:
    explicit CRuzaRibbonPaletteIcon(CRuzaRibbonPaletteButton* owner = NULL, int index = 0);
    ~CRuzaRibbonPaletteIcon() override = default;

    CWnd* GetParentWnd() override;
    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    CString GetToolTipText() const override;
    CString GetDescription() const override;
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    CSize GetIntermediateSize(CDC* pDC) override { return GetRegularSize(pDC); }
    void OnAfterChangeRect(CDC* pDC) override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return TRUE; }
    BOOL IsAutoRepeatMode(int& nDelay) const override { return m_nIndex == -1 || m_nIndex == -2; }
    BOOL OnAutoRepeat() override;
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnAddToQAToolbar(CRuzaRibbonQuickAccessToolbar& qat) override;
    UINT GetQuickAccessToolbarID() const override;
    BOOL HandlesLeftArrowKey() const override;
    void OnLButtonDown(CPoint point) override;
    void OnHighlight(BOOL bHighlight) override;
    BOOL OnProcessKey(UINT nChar) override;
    void OnClick(CPoint point) override;

    BOOL IsScrollUpIcon() const { return m_nIndex == -1; }
    BOOL IsScrollDownIcon() const { return m_nIndex == -2; }
    BOOL IsMenuIcon() const { return m_nIndex == -3; }
    BOOL IsItem() const { return m_nIndex >= 0; }
    // An item drawn from its gallery's images. Such an image may fill the
    // whole cell, so the looks draw its mark deep enough to show over it.
    static BOOL IsImageItem(const CRuzaBaseRibbonElement* element);
    // Places the check box in its corner; empty when the gallery shows
    // none or the icon is too small for one.
    void UpdateCheckBoxRect();
    // Stores the state here and on the original, and in every gallery with
    // the owner's command on the ribbon bar.
    void SetCheckBoxState(BOOL bChecked, BOOL bRedraw);

    // ---- what the galleries and their panels ask of an icon and set on it
    // The item's index; -1, -2, -3: the scroll up, scroll down and menu icons.
    int GetItemIndex() const { return m_nIndex; }
    BOOL IsCheckBoxChecked() const { return m_bIsCheckBoxChecked; }
    const CRect& GetCheckBoxRect() const { return m_rectCheckBox; }
    // The sides with no icon beside them.
    BOOL IsFirstInColumn() const { return m_bIsFirstInColumn; }
    BOOL IsLastInColumn() const { return m_bIsLastInColumn; }
    void SetEdges(BOOL firstInRow, BOOL lastInRow, BOOL firstInColumn, BOOL lastInColumn) {
        m_bIsFirstInRow = firstInRow;
        m_bIsLastInRow = lastInRow;
        m_bIsFirstInColumn = firstInColumn;
        m_bIsLastInColumn = lastInColumn;
    }

private:
    // The gallery makes its icons and lays them out.
    friend class CRuzaRibbonPaletteButton;
    friend class CRuzaRibbonPaletteIconTestPeer;

    // ---- fields, in their declaration order
    int m_nIndex;
    int m_nImageIndex;
    CRuzaRibbonPaletteButton* m_pOwner;
    BOOL m_bIsFirstInRow;
    BOOL m_bIsLastInRow;
    BOOL m_bIsFirstInColumn;
    BOOL m_bIsLastInColumn;
    BOOL m_bIsCheckBoxChecked;
    CRect m_rectCheckBox;
};
