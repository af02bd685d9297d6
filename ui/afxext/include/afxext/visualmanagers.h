// The looks of the extension classes: the component layer's visual managers
// under the class library's names.
#pragma once

#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

class CMFCVisualManager : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager() = default;

    // The framework's default look: installed over the layer's own, which
    // the layer's grids keep.
    static void SetDefaultManager(CRuntimeClass* managerClass) { SetClassLibraryManager(managerClass); }
};

class CMFCVisualManagerOfficeXP : public CRuzaVisualManagerXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
public:
    CMFCVisualManagerOfficeXP() = default;
};

// The themed look of the system: bars, menus, toolbar buttons, the status
// bar, headers, 3D tabs (with the tab option on), scroll bars, push and
// combo buttons, progress and pane captions drawn by the desktop's theme,
// each text in the colour the theme gives the face it sits on. Where the
// theme has no class for an element (no display, no theme module), the
// element draws as in the base look.
class CMFCVisualManagerWindows : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    CMFCVisualManagerWindows() = default;
    static BOOL m_b3DTabsXPTheme;

    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                             BOOL ncArea = FALSE) override;
    void OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) override;
    void OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) override;
    void OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal, CRuzaBaseControlBar* bar) override;
    COLORREF OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption,
                                     CRect rectButtons) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle) override;
    COLORREF GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) override;
    void OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* bar, CRect rect, int range, int position,
                                 COLORREF clrBar, COLORREF clrBarEnd, COLORREF clrText, BOOL showPercent) override;
    void OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                               CRuzaToolbarComboBoxButton* button) override;
    // Check boxes and radio buttons: the button class's parts and states.
    void OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL pressed, BOOL enabled) override;
    void OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL pressed, BOOL enabled) override;

    void OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    void OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect, CBrush*& brush) override;
    COLORREF GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) override;
    COLORREF GetMenuItemTextColor(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled) override;
    int GetMenuArrowImageState(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled) override;
    void OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL highlighted,
                         BOOL radio) override;
    COLORREF GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) override;
    BOOL IsEmbossDisabledButtonText() const override;

    void OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) override;

    COLORREF GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted) override;
    void OnFillHeaderCtrlBackground(CRuzaHeaderCtrl* header, CDC* pDC, CRect rect) override;
    void OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                BOOL highlighted) override;
    void OnFillGridHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    BOOL OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;

    BOOL IsOwnerDrawScrollBar() const override;
    void OnDrawScrollBarThumb(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                              BOOL pressed, BOOL disabled) override;
    void OnDrawScrollBarButton(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                               BOOL pressed, BOOL first, BOOL disabled) override;
    void OnFillScrollBarBackground(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                                   BOOL pressed, BOOL first, BOOL disabled) override;
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) override;

protected:
    BOOL Draw3dTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) override;
    void DrawTabLabel(CDC* pDC, RUZA_TAB_DRAW_DATA& draw) override;

private:
    // The theme's text colour for a part in a state, readable on the
    // part's face (or, where the part shows none, the face of facePart in
    // faceState); a disabled text as the theme dims it. The fallback
    // without the theme.
    COLORREF ThemeText(HTHEME theme, int part, int state, COLORREF fallback, int facePart = -1, int faceState = 0,
                       BOOL disabled = FALSE) const;
    // The theme, part and state of a toolbar or menu bar button.
    int ToolbarButtonPart(CRuzaToolbarButton* button, int state, HTHEME& theme, int& part, int& themeState) const;
    // Whether a tab is drawn by the theme: 3D tabs above their pages with
    // the tab option on.
    BOOL IsThemedTab(const RUZA_TAB_DRAW_DATA& draw) const;
};

class CMFCVisualManagerOffice2003 : public CRuzaVisualManager2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
public:
    CMFCVisualManagerOffice2003() = default;
};

// The development environment's look: the 2003 look's gradient bars with
// the environment's tool window captions: the active one in the caption
// colours' gradient, an inactive one on the bar face in a thin frame.
class CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
public:
    CMFCVisualManagerVS2005() = default;

    COLORREF OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption,
                                     CRect rectButtons) override;
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame, BOOL active) override;

private:
    // The tool window caption in a state; its text colour.
    COLORREF FillToolCaption(CDC* pDC, CRect rect, BOOL active);
};

// The Office 2007 look; its style is the class-wide index set before the
// look is installed (0 blue, 1 black, 2 aqua, 3 silver).
class CMFCVisualManagerOffice2007 : public CRuzaVisualManager2007 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style {
        Office2007_LunaBlue = VS2007_LunaBlue,
        Office2007_ObsidianBlack = VS2007_ObsidianBlack,
        Office2007_Aqua = VS2007_Aqua,
        Office2007_Silver = VS2007_Silver
    };
    CMFCVisualManagerOffice2007() = default;
};
