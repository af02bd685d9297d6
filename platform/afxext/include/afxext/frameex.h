// The extended frame, its menu bar and its status bar. Until the component
// layer's frame, menu bar and status bar are built, these stand on the class
// library's frame, the window's own menu and the class library's status bar
// (see docs/platform.md).
#pragma once

#include "afx/afx.h"
#include "afx/statusbar.h"
#include "ui/toolbars/RuzaToolBar.h"

class CFrameWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;

    // The base's loading; then the extended application reads its state.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The frame's menu bar. It shows the frame's menu (the one LoadFrame gave
// the frame) as the window's own menu bar.
class CMFCMenuBar : public CObject {
public:
    CMFCMenuBar() = default;

    // FALSE when the frame has no window or no menu.
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = 0, UINT nID = 0xE806);
    // The menu shown; NULL before Create and once the frame's window is gone.
    HMENU GetHMenu() const;

private:
    HWND m_hWndFrame = nullptr;  // the frame object may go with its window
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
};

class CMFCStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CMFCStatusBar)
public:
    CMFCStatusBar() = default;
};
