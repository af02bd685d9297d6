// The vertical bar of items inside a popup menu.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaPopupMenuBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaPopupMenuBar)
public:
    CRuzaPopupMenuBar();
    ~CRuzaPopupMenuBar() override = default;

    // Menu items take no extra button border.
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }

    // 0 in palette mode; else the menu image width plus margins, for one
    // or (two image columns) two columns.
    int GetGutterWidth() const;
    BOOL IsPaletteMode() const { return m_bPaletteMode; }
    BOOL IsDisableSideBarInXPMode() const { return m_bDisableSideBarInXPMode; }
    BOOL IsLogoFullWidth() const { return m_bIsLogoFullWidth; }

    // The related toolbar's locked image size when that bar is locked,
    // else the menus' image size.
    CSize GetCurrentMenuImageSize() const;

    // Its items use the locked images of this toolbar; NULL: the shared ones.
    CRuzaToolBar* m_pRelatedToolbar;
    UINT m_uiDefaultMenuCmdId;       // the menu's default item (bold); 0 none
    BOOL m_bDropDownListMode;        // the bar lists a drop-down list's items
    BOOL m_bDisableSideBarInXPMode;  // no-image mode
    BOOL m_bIsLogoFullWidth;         // the logo strip spans the menu
    BOOL m_bPaletteMode;             // the parent button asked for a palette

    // The bar background is the window brush.
    static BOOL m_bWindowBackground;

protected:
    // The items fill the whole window: no non-client area.
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {}
    DECLARE_MESSAGE_MAP()
};
