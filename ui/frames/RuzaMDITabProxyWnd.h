// The hidden window that stands for an MDI child on the taskbar: it answers
// the window manager's requests for a thumbnail and a live preview with
// bitmaps drawn from the child's view, and turns taskbar clicks into
// activating or closing the child.
#pragma once

#include "afx/afx.h"

class CRuzaMDIChildWnd;
class CView;

// Sent to the preview window before it is drawn into a taskbar bitmap
// (wParam: a memory DC of the window's size; lParam: the request below).
extern const UINT RUZA_ON_PREPARE_TASKBAR_PREVIEW;
// Posted to the top-level MDI frame after a taskbar tab activated a child
// (wParam: the frame was minimized).
extern const UINT RUZA_ON_AFTER_TASKBAR_ACTIVATE;

struct RUZA_TASKBAR_PREVIEW_REQUEST {
    BOOL bThumbnail;    // TRUE: an iconic thumbnail; FALSE: a live preview
    RECT rectWindow;    // the preview window at origin 0, 0 (at least 5 by 5)
    BOOL bScaled;       // set by a handler that drew at the target size already
    SIZE sizeTarget;    // the bitmap handed to the window manager
};

class CRuzaMDITabProxyWnd : public CWnd {
    DECLARE_DYNCREATE(CRuzaMDITabProxyWnd)
public:
    CRuzaMDITabProxyWnd() = default;

    void SetRelatedMDIChildFrame(CRuzaMDIChildWnd* child) { m_pRelatedMDIChildFrame = child; }
    CRuzaMDIChildWnd* GetRelatedMDIChildFrame() const { return m_pRelatedMDIChildFrame; }

    // The child's view drawn into a bitmap of at most width by height with
    // the view's proportions; NULL without a child or a preview window.
    // The caller deletes it.
    HBITMAP CreateTaskbarBitmap(int width, int height, BOOL thumbnail);
    // The view drawn into the DC: FALSE for a form view (not drawn).
    static BOOL DrawViewToDC(CDC* dc, CView* view);
    // The size of source scaled to fit target, proportions kept; each side
    // at least one pixel.
    static CSize ScaleToFit(CSize source, CSize target);

protected:
    afx_msg LRESULT OnSendIconicThumbnail(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnSendIconicLivePreviewBitmap(WPARAM, LPARAM);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg int OnMouseActivate(CWnd* top, UINT hitTest, UINT message);
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // The child's window, when the child still has one.
    CRuzaMDIChildWnd* LiveChild() const;
    CRuzaMDIChildWnd* m_pRelatedMDIChildFrame = NULL;
};
