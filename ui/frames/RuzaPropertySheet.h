// The property sheet of the layer: a platform property sheet drawn by the
// visual manager whose pages cooperate with it (header band, navigation,
// white content, resizing together, dragging by a page's empty area).
// The navigation controls, page transitions and the wizard header come with
// the frames' own work; this holds what the pages and the dialog
// implementation read of it.
#pragma once

#include "afx/propsheet.h"
#include "ui/controls/RuzaDlgImpl.h"
#include "ui/foundation/RuzaPageTransitionManager.h"

class CRuzaPopupMenu;

class CRuzaPropertySheet : public CPropertySheet, public CRuzaPageTransitionManager {
    DECLARE_DYNAMIC(CRuzaPropertySheet)
public:
    // Looks (SetLook). 1, 2 and 4 put a navigation pane at the side.
    enum : int {
        PropSheetLook_Tabs = 0,
        PropSheetLook_OutlookBar = 1,
        PropSheetLook_Tree = 2,
        PropSheetLook_OneNoteTabs = 3,
        PropSheetLook_List = 4,
        PropSheetLook_Wizard = 5,
        PropSheetLook_AeroWizard = 6,
        PropSheetLook_PointerTabs = 7,
    };

    explicit CRuzaPropertySheet(LPCTSTR caption = _T(""), CWnd* parent = NULL, UINT firstPage = 0);
    ~CRuzaPropertySheet() override = default;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // A page becomes active: the navigation follows and the page is placed.
    virtual void OnActivatePage(CPropertyPage* page);
    // Paints a page's header area; nothing in the base sheet.
    virtual void OnDrawPageHeader(CDC* dc, int page, CRect rect) {}
    // Applies a restored placement through the dialog implementation.
    virtual BOOL SetWindowPlacementEx(WINDOWPLACEMENT& placement);

    // Call before the window exists.
    void SetLook(int look, int navigationWidth = 100, BOOL glassAllowed = TRUE);
    void AddPage(CPropertyPage* page);
    void EnableVisualManagerStyle(BOOL enable = TRUE, BOOL ncArea = FALSE);
    // The popup menu shown from the sheet (NULL: none any more).
    void SetActiveMenu(CRuzaPopupMenu* menu);
    // Paints the active page's background image into child's DC, at the
    // place the image has on the page.
    void DrawActivePageBackground(CDC* dc, CWnd* child);
    // Repaints the wizard buttons and the active page after the current
    // message (pages call it after changing the buttons).
    void RefreshWizardButtons();
    // The width of the side navigation (looks 1, 2 and 4), else 0.
    int GetNavigationWidth() const;

    int GetLook() const { return m_look; }
    int GetPageHeaderHeight() const { return m_nPageHeaderHeight; }
    void SetPageHeaderHeight(int height) { m_nPageHeaderHeight = height; }
    // The header band at the top of the sheet (the aero wizard's).
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    void SetHeaderHeight(int height) { m_nHeaderHeight = height; }
    BOOL IsPageHeaderInHeader() const { return m_bDrawPageHeaderInHeader; }
    void SetPageHeaderInHeader(BOOL inHeader) { m_bDrawPageHeaderInHeader = inHeader; }
    BOOL IsInitialized() const { return m_bIsInitialized; }
    BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }
    CRuzaDlgImpl& GetImpl() { return m_Impl; }
    const CRuzaDlgImpl& GetImpl() const { return m_Impl; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnRefreshWizardButtons(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    int m_look;
    int m_nNavigationWidth;
    int m_nPageHeaderHeight;
    int m_nHeaderHeight;
    BOOL m_bDrawPageHeaderInHeader;
    BOOL m_bWasMaximized;
    BOOL m_bGlassAllowed;
    BOOL m_bIsInitialized;
    CSize m_sizeLastClient;
    CSize m_sizeInitialClient;
    CRuzaDlgImpl m_Impl;
};
