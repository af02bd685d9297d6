// Bars that the class library has as classes to test by kind (IsKindOf)
// and to lay out, without a window of their own kind: the rebar, the dock
// bars along a frame's edges and their floating frame, and the dialog bar
// with the size that the layout keeps for it.
#pragma once

#include "afx/controlbar.h"

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar() = default;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    CDockBar() = default;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;
    // The bar from a dialog template (with its controls) at the frame's
    // edge that nStyle's CBRS_ bits name; the template's size becomes
    // m_sizeDefault. FALSE when the template is missing or the window
    // cannot be made.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    // m_sizeDefault, stretched along the frame's edge when asked.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The bar's child controls follow pTarget's update handlers.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {
        UpdateDialogControls(pTarget, bDisableIfNoHndler);
    }

    CSize m_sizeDefault;  // the size the frame's layout keeps for the bar
};

class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd() = default;
};
