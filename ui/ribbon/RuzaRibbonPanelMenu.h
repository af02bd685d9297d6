// The popup frame of every ribbon popup: a popup menu whose item bar is a
// ribbon panel menu bar. It keeps the popup machinery (placement, shadow,
// scroll buttons, the closing chain) and changes what depends on the
// ribbon content: its border, its keys, the wheel and when it closes.
#pragma once

#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaRibbonPaletteButton;
class CRuzaRibbonPanel;
class CRuzaRibbonCategory;

class CRuzaRibbonPanelMenu : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CRuzaRibbonPanelMenu)
public:
    // An empty bar (the mini toolbar fills it).
    CRuzaRibbonPanelMenu();
    // The bar shows a copy of the panel.
    explicit CRuzaRibbonPanelMenu(CRuzaRibbonPanel* pPanel);
    // The bar shows copies of the elements: a button's sub-items, or the
    // quick access toolbar's hidden buttons in one row (floaty).
    CRuzaRibbonPanelMenu(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements, BOOL bFloaty);
    // A copy of the category in a popup of the size.
    CRuzaRibbonPanelMenu(CRuzaRibbonCategory* pCategory, CSize size);
    // A gallery's popup; resizable when the gallery asks for it.
    explicit CRuzaRibbonPanelMenu(CRuzaRibbonPaletteButton* pGallery);
    ~CRuzaRibbonPanelMenu() override;

    CRuzaPopupMenuBar* GetMenuBar() override { return &m_wndRibbonBar; }
    BOOL IsAlwaysClose() const override;
    BOOL DefaultMouseClickOnClose() const override;
    BOOL IsScrollUpAvailable() override;
    BOOL IsScrollDownAvailable() override;
    void DoPaint(CDC* pDC) override;
    int GetBorderSize() const override;

    // The mouse entered or left a one-row panel; nothing here.
    virtual void OnHighlightChanged(BOOL bHighlighted) {}

    // The item bar of the parent popup when that is a ribbon one.
    CRuzaRibbonPanelMenuBar* GetParentRibbonMenuBar() const;
    CRuzaRibbonPanelMenuBar& GetRibbonMenuBar() { return m_wndRibbonBar; }
    CRuzaRibbonPanelMenuBar* GetPanelMenuBar() { return &m_wndRibbonBar; }

    // A sub-popup sent its command: this one closes after it.
    void SetForceClose(BOOL bForceClose) { m_bForceClose = bForceClose; }

protected:
    CRuzaRibbonPanelMenuBar m_wndRibbonBar;

private:
    BOOL m_bForceClose;  // a sub-popup sent its command: this one follows it

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    BOOL m_bInMouseWheel;
};
