// The extended frame and its menu bar: the component layer's.
#pragma once

#include "afx/afx.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"

// The docking modes of the frames' docking manager.
enum AFX_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };

// The frames' docking manager: the layer's.
class CDockingManager : public CRuzaDockManager {
public:
    CDockingManager() = default;
};

// The layer's frame: it docks the layer's bars, carries the menu bar and
// the status bar, routes Alt, F10 and mnemonics to the menu bar, and has
// the application's workspace read its state when it is loaded and save it
// when it closes (the frame implementation does both).
class CFrameWndEx : public CRuzaFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;

    // The bar with that id: one of the class library's bars, else one of
    // the layer's (the menu bar, the status bar); NULL when none.
    CWnd* GetControlBar(UINT nID);
    // The bars menu of a right click on a bar; a customize command (0:
    // none) ends it with that text.
    void EnablePaneMenu(BOOL enable, UINT customizeCmd, const CString& customizeText, BOOL toolbarsOnly = FALSE) {
        GetDockManager()->EnableControlBarsMenu(enable, customizeCmd, customizeText, toolbarsOnly);
    }
    // Toolbars of the user's own take the ids first to last (the registry
    // entry is not used: the workspace keeps the bars with the frame).
    BOOL InitUserToolbars(LPCTSTR registryEntry, UINT first, UINT last) {
        (void)registryEntry;
        if (first > last)
            return FALSE;
        SetUserToolbarIds(first, last);
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};

// The frame's menu bar: the layer's. Created in a frame of the layer it
// takes the frame's menu (which the frame no longer shows itself).
class CMFCMenuBar : public CRuzaMenuBar {
    DECLARE_SERIAL(CMFCMenuBar)
public:
    CMFCMenuBar() = default;
};

// The extension toolbar: the layer's toolbar.
class CMFCToolBar : public CRuzaToolBar {
    DECLARE_SERIAL(CMFCToolBar)
public:
    CMFCToolBar() = default;

    // Appends the images of a toolbar resource to the strips all toolbars
    // share and gives its commands their images (in the default-images map
    // and the command manager), through a toolbar that never gets a window:
    // no reset notification goes out. bitmapId, when not 0, is the bitmap
    // of the normal images instead of the one with the toolbar's id.
    static BOOL AddToolBarForImageCollection(UINT toolbarId, UINT bitmapId = 0, UINT coldId = 0, UINT menuId = 0,
                                             UINT disabledId = 0, UINT menuDisabledId = 0);
    // The commands personalised menus always show.
    static void SetBasicCommands(const CList<UINT, UINT>& commands);
    // Buttons, menu titles included, move between bars when dragged with
    // Alt held, outside customize mode.
    static void EnableQuickCustomization(BOOL enable = TRUE) { CRuzaToolBar::SetAltCustomization(enable); }
};
