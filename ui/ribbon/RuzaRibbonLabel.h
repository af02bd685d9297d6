// A text that cannot be clicked. In a panel a one-line or word-wrapped
// caption; in a menu-mode panel, and as a gallery's group caption, a bold
// menu label on the looks' menu-label background.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonLabel : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonLabel)
public:
    CRuzaRibbonLabel();
    // The text is kept as it is (no key-tip parsing); bIsMultiLine wraps it
    // in a panel.
    explicit CRuzaRibbonLabel(LPCTSTR lpszText, BOOL bIsMultiLine = FALSE);
    ~CRuzaRibbonLabel() override = default;

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    CSize GetRegularSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetCompactSize(CDC* pDC) override { return GetIntermediateSize(pDC); }
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    int AddToListBox(CRuzaRibbonCommandsListBox*, BOOL) override { return -1; }
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl*, CRuzaGridRow*) override { return NULL; }
    void OnDraw(CDC* pDC) override;
    void OnCalcTextSize(CDC* pDC) override;
    // Labels are never found by name.
    void GetElementsByName(LPCTSTR, CRuzaRibbonElementArray&, DWORD = 0) override {}
    void OnLButtonUp(CPoint) override {}

    BOOL IsMultiLine() const { return m_bIsAlwaysLarge; }
    // Bold on the menu-label background: in a menu or as a group caption.
    BOOL IsCaptionStyle() const { return IsMenuMode() || m_bIsPaletteGroup; }
    // The caption of a gallery's group: the gallery marks its group names.
    BOOL IsPaletteGroup() const { return m_bIsPaletteGroup; }
    void SetPaletteGroup(BOOL bIsPaletteGroup) { m_bIsPaletteGroup = bIsPaletteGroup; }

private:
    BOOL m_bIsPaletteGroup;  // the caption of a gallery's group
};
