// The panel of the application menu: a column of commands, an element on
// their right (as a rule the recent files list), a bottom row of buttons
// with an optional search box, and search results in place of the
// commands while the user searches. Element order: the commands, the
// element on the right, the bottom row, the search results.
#pragma once

#include "ui/ribbon/RuzaRibbonPanel.h"

class CRuzaRibbonMainButton;
class CZOROZevuziRearchBox;

class CRuzaRibbonMainPanel : public CRuzaRibbonPanel {
    DECLARE_DYNCREATE(CRuzaRibbonMainPanel)
public:
    CRuzaRibbonMainPanel();
    ~CRuzaRibbonMainPanel() override;

    // Set by the application button before the menu opens: the space above
    // the menu's elements and the button the menu belongs to.
    int GetTopMargin() const { return m_nTopMargin; }
    void SetTopMargin(int margin) { m_nTopMargin = margin; }
    CRuzaRibbonMainButton* GetMainButton() const { return m_pMainButton; }
    void SetMainButton(CRuzaRibbonMainButton* button) { m_pMainButton = button; }

    // ---- filling (each keeps the element order)
    // The element on the right of the commands, width at 96 DPI; FALSE when
    // there is one already or the panel refuses the element.
    BOOL AddToRight(CRuzaBaseRibbonElement* element, int width = 300);
    // Appends to the bottom row (shown right to left from the last).
    BOOL AddToBottom(CRuzaBaseRibbonElement* element);
    // Adds a search box to the bottom row; FALSE when there is one.
    BOOL AddSearchBox(int minCommandsWidth = 0);
    // Width below which the command column never goes; negative is refused.
    BOOL SetCommandsMinWidth(int width);
    void SetSearchEnabledOnly(BOOL enabledOnly = TRUE) { m_bSearchEnabledOnly = enabledOnly; }

    CRuzaBaseRibbonElement* GetElementOnRight() const { return m_pElementOnRight; }
    CZOROZevuziRearchBox* GetSearchBox() const { return m_pSearchBox; }
    int GetBottomCount() const { return m_nBottomElementsCount; }
    int GetSearchResultCount() const { return m_nSearchResults; }
    BOOL IsSearchMode() const { return m_bSearchMode; }
    int GetContentHeight() const { return m_nContentHeight; }
    // The command column; to the right element's right edge when that is shown.
    CRect GetCommandsFrame() const;
    // Draws the application button over the open menu, in the menu
    // window's coordinates.
    void DrawMainButton(CDC* pDC, CWnd* pMenuWnd);
    // Shows the commands whose name holds the text (two characters or more).
    void OnSearch(const CString& text);
    // Up, Down and Enter move through or run the search results.
    BOOL OnSearchKey(UINT key);

    // ---- overrides, in slot order
    void CopyFrom(const CRuzaRibbonPanel& src) override;
    BOOL IsMainPanel() const override { return TRUE; }
    BOOL GetPreferedMenuLocation(CRect& rect) override;
    void RecalcWidths(CDC* pDC, int height) override;
    // Add inserts after the last command.
    BOOL Insert(CRuzaBaseRibbonElement* element, int index) override;
    BOOL IsMenuPanel() const override { return TRUE; }
    void DoPaint(CDC* pDC) override;
    void Reposition(CDC* pDC, const CRect& rect) override;
    void OnDrawMenuBorder(CDC* pDC, CRuzaRibbonPanelMenuBar* pMenuBar) override;
    CRuzaBaseRibbonElement* MouseButtonDown(CPoint point) override;
    virtual int GetMenuElementsCount() const;

protected:
    // The steps of Reposition.
    int LayoutCommands(CDC* pDC, const CRect& rect, int y);
    void LayoutElementOnRight(CDC* pDC);
    int LayoutBottomRow(CDC* pDC, const CRect& rect, int y);
    // Deletes the search results, closing a popup one of them has open.
    void RemoveSearchResults();

    int m_nBottomElementsCount = 0;
    CRect m_rectMenuElements;  // the commands frame
    int m_nTopMargin = 0;
    CRuzaRibbonMainButton* m_pMainButton = NULL;
    CRuzaBaseRibbonElement* m_pElementOnRight = NULL;
    CZOROZevuziRearchBox* m_pSearchBox = NULL;
    int m_nCommandsMinWidth = 0;
    BOOL m_bSearchEnabledOnly = FALSE;
    int m_nRightWidth = 0;
    int m_nSearchResults = 0;
    BOOL m_bSearchMode = FALSE;
    BOOL m_bLayoutOnly = FALSE;
    int m_nContentHeight = 0;
    CRect m_rectCleared;
};
