// A push button that opens a popup menu and reports the command chosen in
// it; in split mode only the arrow part at its right edge opens the menu.
#pragma once

#include "ui/controls/RuzaButton.h"

class CRuzaMenuButton : public CRuzaButton {
    DECLARE_DYNAMIC(CRuzaMenuButton)
public:
    CRuzaMenuButton();
    ~CRuzaMenuButton() override = default;

    CSize SizeToContent(BOOL bCalcOnly = FALSE) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual void OnShowMenu();

    BOOL IsMenuOpen() const { return m_bMenuIsActive; }
    // The arrow part, client coordinates.
    CRect GetArrowRect() const;

    // The menu shown; never destroyed by the button.
    HMENU GetButtonMenu() const { return m_hMenu; }
    void SetButtonMenu(HMENU hMenu) { m_hMenu = hMenu; }
    // The command chosen in the last menu; 0: none.
    int GetMenuResult() const { return m_nMenuResult; }
    void SetRightArrow(BOOL bRightArrow) { m_bRightArrow = bRightArrow; }
    void SetStayPressed(BOOL bStayPressed) { m_bStayPressed = bStayPressed; }
    void SetOSMenu(BOOL bOSMenu) { m_bOSMenu = bOSMenu; }
    void SetDefaultClick(BOOL bDefaultClick) { m_bDefaultClick = bDefaultClick; }

protected:
    void OnDrawImageAndText(CDC* pDC, const CRect& rect, UINT itemState) override;

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    friend class CRuzaMenuButtonTestPeer;

    void DrawSplitSeparator(CDC* pDC, const CRect& arrow, UINT itemState);
    void ReleaseHeldCapture();

    BOOL m_bRightArrow;   // the menu opens at the top-right corner, the arrow points right
    HMENU m_hMenu;        // shown, never destroyed by the button
    int m_nMenuResult;    // the command chosen in the last menu; 0: none
    BOOL m_bStayPressed;  // drawn pressed while the menu is open
    BOOL m_bOSMenu;       // the platform's menu; else the layer's context-menu manager when there is one
    BOOL m_bDefaultClick; // split: only the arrow part opens the menu
    BOOL m_bMenuIsActive;
    BOOL m_bClickOnMenu;
};
