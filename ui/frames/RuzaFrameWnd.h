// The layer's SDI main frame: it docks the layer's bars through its own
// dock manager and leaves input routing, menus, bars, saved state and the
// owner-drawn caption to its frame implementation.
#pragma once

#include "afx/docview.h"
#include "ui/frames/RuzaMainFrameBase.h"

class CRuzaFrameWnd : public CRuzaMainFrameBase<CFrameWnd> {
    DECLARE_DYNCREATE(CRuzaFrameWnd)
public:
    CRuzaFrameWnd() = default;
    ~CRuzaFrameWnd() override = default;

    // With a menu bar the frame shows no menu of its own: the bar gets the
    // menu (NULL: the default menu).
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The view takes what the docked bars leave, clipped, under the
    // frame's other children.
    virtual void AdjustClientArea();
    // The dock manager hides its bars for a print preview
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    // While the user drags an edge the docked bars follow.
    afx_msg void OnSizing(UINT side, LPRECT rect);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
};
