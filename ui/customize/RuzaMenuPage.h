// The customize sheet's Menu page: chooses the frame menu the menu bar
// shows while customizing (the default menu or a document template's) and
// opens a named context menu as a floating popup to edit; both can be reset
// to their resource. The menu animation and shadows apply when the page
// goes. While its window exists the frame's menu bar knows it.
#pragma once

#include "afx/ctrls.h"
#include "afx/lbcombo.h"
#include "afx/propsheet.h"

class CRuzaMenuBar;
class CRuzaPopupMenu;
class CFrameWnd;

class CRuzaMenuPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaMenuPage)
public:
    // autoSetFromMenus lists the application's document templates.
    explicit CRuzaMenuPage(CFrameWnd* frame = NULL, BOOL autoSetFromMenus = FALSE);
    ~CRuzaMenuPage() override;

    // Selects the template's entry and shows its menu; FALSE when the page
    // does not list the template. Without keepEdited the menu edited so
    // far is not archived.
    BOOL SelectDocTemplateMenu(CObject* docTemplate, BOOL keepEdited);
    // The context popup is going: it is archived and forgotten.
    void CloseContextMenu(CRuzaPopupMenu* menu);
    // Stores the popup's place and archives its items under its menu.
    void SaveContextMenu();

    CRuzaPopupMenu* GetContextMenu() const { return m_pContextMenu; }
    CRuzaMenuBar* GetMenuBar() const { return m_pMenuBar; }
    // The menu the bar returns to when the page goes, and the one it shows
    // for the current choice.
    HMENU GetCurrentMenu() const { return m_hmenuCurr; }
    HMENU GetEditedMenu() const { return m_hmenuSelected; }
    UINT GetContextMenuResId() const { return m_uiContextResId; }

    // Where the context popup opens; shared by every page.
    static int m_nContextPopupX;
    static int m_nContextPopupY;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelChangeFrameMenus();
    afx_msg void OnResetFrameMenu();
    afx_msg void OnSelChangeContextMenus();
    afx_msg void OnResetContextMenu();
    afx_msg void OnSelChangeAnimation();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* Frame() const;
    // The menu bar still has its window (a frame closed under the sheet
    // takes it): NULL otherwise.
    CRuzaMenuBar* LiveBar() const;
    // The bar closes its dropped item and archives its items under the menu.
    void ArchiveBar(HMENU menu);
    // Opens the named context menu at the shared place.
    void OpenContextMenu(int index);
    BOOL AskReset(const CString& name) const;

    CStatic m_wndAnimationLabel;
    CComboBox m_wndAnimation;
    CButton m_wndShadows;
    CButton m_wndContextFrame;
    CStatic m_wndContextHint;
    CButton m_wndResetContext;
    CStatic m_wndContextLabel;
    CComboBox m_wndContextMenus;
    CStatic m_wndIcon;
    CComboBox m_wndFrameMenus;
    CString m_strMenuDescr;
    CString m_strContextMenuName;
    CString m_strMenuName;
    int m_iMenuAnimationType = 0;
    BOOL m_bMenuShadows = TRUE;
    CRuzaMenuBar* m_pMenuBar = NULL;        // not owned
    HWND m_hWndMenuBar = NULL;              // checked before the bar is touched
    HMENU m_hmenuCurr = NULL;
    HMENU m_hmenuSelected = NULL;
    CRuzaPopupMenu* m_pContextMenu = NULL;  // deletes itself with its window
    UINT m_uiContextResId = 0;
    BOOL m_bIsDefaultMDIMenu = FALSE;
    BOOL m_bAutoSet = FALSE;
    CFrameWnd* m_pParentFrame = NULL;
};
