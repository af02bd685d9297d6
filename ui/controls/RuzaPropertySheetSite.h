// The property sheet as its pages and the dialog layouts see it: the layer's
// property sheet (ui/frames) is one and answers through its own members, so
// a page asks its sheet without naming the sheet's class. Of finds it from
// the sheet's window (and tells whether a window is a sheet).
#pragma once

#include "afx/afx.h"

class CDC;
class CPropertyPage;
class CRuzaDlgImpl;

class CRuzaPropertySheetSite {
public:
    // Looks (the sheet's SetLook). 1, 2 and 4 put a navigation pane at the side.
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

    // The sheet the window is; NULL for any other window.
    static CRuzaPropertySheetSite* Of(CWnd* wnd) { return dynamic_cast<CRuzaPropertySheetSite*>(wnd); }

    // The sheet's own window.
    virtual CWnd* GetSheetWnd() = 0;
    // The sheet's dialog implementation (its layout, dragging by the client area).
    virtual CRuzaDlgImpl& GetImpl() = 0;
    virtual int GetLook() const = 0;
    // The header band at the top of the sheet (the aero wizard's).
    virtual int GetHeaderHeight() const = 0;
    // The header area above each page's controls.
    virtual int GetPageHeaderHeight() const = 0;
    virtual BOOL IsPageHeaderInHeader() const = 0;
    // The width of the side navigation (looks 1, 2 and 4), else 0.
    virtual int GetNavigationWidth() const = 0;
    virtual BOOL IsInitialized() const = 0;
    // The page's index in the sheet; -1 when it is none of its pages.
    virtual int GetSheetPageIndex(CPropertyPage* page) = 0;
    // A page becomes active: the navigation follows and the page is placed.
    virtual void OnActivatePage(CPropertyPage* page) = 0;
    // Paints a page's header area.
    virtual void OnDrawPageHeader(CDC* dc, int page, CRect rect) = 0;
    // Repaints the wizard buttons and the active page after the current
    // message (pages call it after changing the buttons).
    virtual void RefreshWizardButtons() = 0;
    // Paints the active page's background image into child's DC, at the
    // place the image has on the page (under the page list).
    virtual void DrawActivePageBackground(CDC* dc, CWnd* child) = 0;
    // Applies a restored placement the sheet's own way.
    virtual BOOL SetWindowPlacementEx(WINDOWPLACEMENT& placement) = 0;

protected:
    CRuzaPropertySheetSite() = default;
    ~CRuzaPropertySheetSite() = default;
};
