// The layer's MDI frame window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/mdi.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "controls/tooltip.h"

class CRuzaDockingControlBar;
class CRuzaMiniFrameWnd;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;

class CRuzaMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CRuzaMDIFrameWnd)
public:
    CRuzaMDIFrameWnd();
    ~CRuzaMDIFrameWnd() override = default;

    // An application frame may give a toolbar button's tooltip; FALSE:
    // the toolbar's own tooltip.
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }
    // Asked for the image of a menu item that has none of its own; FALSE:
    // nothing drawn. The frame's ribbon bar answers once it draws its
    // commands' images.
    virtual BOOL OnDrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* pMenuButton, const CRect& rectImage) {
        return FALSE;
    }

    // Docking bars may become tabbed documents.
    BOOL CanConvertControlBarToMDIChild() const { return m_bCanConvertControlBarToMDIChild; }

    // Keys go to an active popup menu first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CRuzaFrameImpl m_Impl;

    RUZA_DOCK_SITE_CALLS()
    RUZA_POPUP_MENU_CALLS()
    BOOL m_bCanConvertControlBarToMDIChild = FALSE;

    // ---- ribbon50: the windows-dialog command of window lists
    // The command a window list ends with (id 0: none), its menu text, and
    // whether it shows however few children there are.
    void SetWindowsDialogCommand(UINT nID, LPCTSTR lpszText, BOOL bAlwaysShow = FALSE) {
        m_nWindowsDialogCmd = nID;
        m_strWindowsDialogText = lpszText != NULL ? lpszText : _T("");
        m_bShowWindowsDialogAlways = bAlwaysShow;
    }
    // FALSE without a command.
    BOOL GetWindowsDialogCommand(UINT& nID, CString& strText, BOOL& bAlwaysShow) const {
        nID = m_nWindowsDialogCmd;
        strText = m_strWindowsDialogText;
        bAlwaysShow = m_bShowWindowsDialogAlways;
        return m_nWindowsDialogCmd != 0;
    }
    UINT m_nWindowsDialogCmd = 0;
    CString m_strWindowsDialogText;
    BOOL m_bShowWindowsDialogAlways = FALSE;
    // ---- end ribbon50
    // ---- dock53: closing, close permissions and MDI tabs for the docking framework
    // Set from the frame's WM_CLOSE: docking panes then leave the frame's
    // layout alone.
    BOOL IsClosing() const { return m_bClosing; }
    // Whether the frame lets a floating frame or a docking pane close.
    virtual BOOL AllowCloseMiniFrame(CRuzaMiniFrameWnd*) { return TRUE; }
    virtual BOOL AllowCloseDockingBar(CRuzaDockingControlBar*) { return TRUE; }
    // The MDI tabs or tabbed groups are on; type gets 1 for tabs (they win
    // when both are on), 2 for tabbed groups, 0 for neither.
    BOOL AreMDITabs(int* type = NULL) const {
        const int kind = m_bMDITabs ? 1 : m_bMDITabbedGroups ? 2 : 0;
        if (type != NULL) *type = kind;
        return kind != 0;
    }
    // Docking panes may become tabbed documents.
    BOOL CanBarsBeTabbedDocuments() const { return m_bCanConvertControlBarToMDIChild; }
    BOOL m_bMDITabs = FALSE;
    BOOL m_bMDITabbedGroups = FALSE;
    afx_msg void OnClose();
    // ---- end dock53
    // A mnemonic typed with Alt goes to the menu bar and the frame's
    // toolbars (MNC_EXECUTE with 0xFFFF when one takes it).
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    // After the default handling, a resume re-reads the system data.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bClosing = FALSE;  // dock53
};
