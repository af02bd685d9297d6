// the layer's in-place frame: it docks the layer's bars through its own dock manager.
#pragma once

#include "afx/oleframes.h"
#include "ui/frames/RuzaDockSiteCalls.h"
#include "ui/frames/RuzaPopupMenuCalls.h"
#include "controls/tooltip.h"

class CRuzaToolbarButton;

// The one active top-level frame of the layer (CRuzaPopupMenu's global)
// follows the in-place frames: an activated frame takes it over and
// remembers the frame it replaced (never itself); deactivated or
// destroyed while it holds it, it hands it back.
void RuzaOleFrameOnActivate(CFrameWnd* frame, HWND& previous, BOOL active);
void RuzaOleFrameOnDestroy(CFrameWnd* frame, HWND& previous);
// Every child window that still has the frame as parent (each checked
// before it goes).
void RuzaOleFrameDestroyChildren(CFrameWnd* frame);

class CRuzaOleIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(CRuzaOleIPFrameWnd)
public:
    CRuzaOleIPFrameWnd();
    ~CRuzaOleIPFrameWnd() override = default;

    // An application frame may give a toolbar button's tooltip; FALSE:
    // the toolbar's own tooltip.
    virtual BOOL OnMenuButtonToolHitTest(CRuzaToolbarButton* pButton, TOOLINFO* pTI) { return FALSE; }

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
