// the layer's in-place frame of a document server: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"

class CRuzaOleDocIPFrameWnd : public COleDocIPFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleDocIPFrameWnd)
public:
    CRuzaOleDocIPFrameWnd();
    ~CRuzaOleDocIPFrameWnd() override = default;

    // The layer's active top-level frame this frame replaced when it was
    // activated (never itself).
    HWND GetPreviousActiveFrame() const { return m_hwndPrevActiveFrame; }

    RUZA_DOCK_SITE_CALLS()
    RUZA_POPUP_MENU_CALLS()
protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    HWND m_hwndPrevActiveFrame = NULL;
};
