// The button a collapsed panel is shown as: the panel's name and image;
// a click opens the panel as a popup.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonPanel;
class CRuzaToolBarImages;

class CRuzaRibbonDefaultPanelButton : public CRuzaRibbonButton {
    DECLARE_DYNCREATE(CRuzaRibbonDefaultPanelButton)
public:
    explicit CRuzaRibbonDefaultPanelButton(CRuzaRibbonPanel* panel = NULL);

    BOOL GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) override;
    // Empty while the panel is shown expanded; else the panel name.
    CString GetToolTipText() const override;
    // 16 x 16 for either type, scaled.
    CSize GetImageSize(int nType) const override;
    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    CRuzaRibbonPanel* GetParentPanel() const override { return m_pPanel; }
    void OnShowPopupMenu() override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return TRUE; }
    void CopyFrom(const CRuzaBaseRibbonElement& src) override;
    int AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) override;
    CRuzaGridRow* AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) override { return NULL; }
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnLButtonDown(CPoint point) override;
    BOOL IsDefaultPanelButton() const override { return TRUE; }
    void OnClick(CPoint point) override;

    // The panel links its button to itself (and to a copy when copied) and
    // says which images the button draws from.
    void SetPanel(CRuzaRibbonPanel* panel) { m_pPanel = panel; }
    void SetImages(CRuzaToolBarImages* images) { m_pImages = images; }

private:
    CRuzaRibbonPanel* m_pPanel;
    CRuzaToolBarImages* m_pImages;  // not owned; NULL: none
};
