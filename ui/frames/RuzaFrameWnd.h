// The layer's frame window: it docks the layer's bars through its own dock
// manager.
#pragma once

#include "afx/docview.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "controls/tooltip.h"

class CRuzaDockingControlBar;
class CRuzaMiniFrameWnd;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;

class CRuzaFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CRuzaFrameWnd)
public:
    CRuzaFrameWnd();
    ~CRuzaFrameWnd() override = default;

    // An application frame may give a toolbar button's tooltip; FALSE:
    // the toolbar's own tooltip.
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }
    // Asked for the image of a menu item that has none of its own; FALSE:
    // nothing drawn. The frame's ribbon bar answers once it draws its
    // commands' images.
    virtual BOOL OnDrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* pMenuButton, const CRect& rectImage) {
        return FALSE;
    }

    // With a menu bar the frame shows no menu of its own: the bar gets the
    // menu (NULL: the default menu).
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;

    // Menu-bar keys first (Alt, F10), then an active popup menu's keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Shows or hides the bars that hide in place (CBRS_HIDE_INPLACE) as one
    // group, then lays the frame out.
    void ShowControlBars(BOOL show);
    // Set from the frame's WM_CLOSE: docking bars then leave the frame's
    // layout alone.
    BOOL IsClosing() const { return m_bClosing; }
    // Whether the frame lets a floating frame or a docking bar close.
    virtual BOOL AllowCloseMiniFrame(CRuzaMiniFrameWnd*) { return TRUE; }
    virtual BOOL AllowCloseDockingBar(CRuzaDockingControlBar*) { return TRUE; }

    CRuzaFrameImpl m_Impl;

    RUZA_DOCK_SITE_CALLS()
    RUZA_POPUP_MENU_CALLS()
    // A mnemonic typed with Alt goes to the menu bar and the frame's
    // toolbars (MNC_EXECUTE with 0xFFFF when one takes it).
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    // After the default handling, a resume re-reads the system data.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    // The dock manager binds to the frame once its window exists.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    // The dock manager knows the frame is sizing: no frame layout of its
    // own runs meanwhile. A minimized frame hides its floating frames and
    // a restored one shows them again.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Floating toolbar frames hide while another program is active.
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bClosing = FALSE;
};
