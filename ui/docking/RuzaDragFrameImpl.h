// The outline a bar shows while it is dragged in outline mode: where the
// bar would go, following the cursor from the point the drag started.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

class CWnd;

class CRuzaDragFrameImpl {
public:
    CRuzaDragFrameImpl() = default;
    virtual ~CRuzaDragFrameImpl() = default;

    // Binds the tracker to the dragged window. ("Init" to the bars.)
    void BindToWindow(CWnd* dragged) { m_pDraggedWnd = dragged; }
    void Init(CWnd* dragged) { BindToWindow(dragged); }
    // Starts a drag at the cursor.
    void StartDrawDragFrame();
    // The outline follows the cursor (at once with forceMove).
    void MoveDragFrame(BOOL forceMove = FALSE);
    // Forgets the outline (and the drag start with reset).
    void EndDrawDragFrame(BOOL reset = TRUE);

    CPoint m_ptHot{0, 0};    // the cursor when the outline last moved
    CRect m_rectDrag;        // the outline, screen coordinates
    BOOL m_bDragStarted = FALSE;
    int m_nInsertedTabID = -1;  // the pending tab target; -1 for none

private:
    CWnd* m_pDraggedWnd = nullptr;
};
