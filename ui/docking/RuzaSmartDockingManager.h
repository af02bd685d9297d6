// Smart docking of one dock manager: the markers shown while a bar is
// dragged and the marker under the cursor.
#pragma once

#include "core/geometry.h"
#include "core/object.h"

class CWnd;

class CRuzaSmartDockingManager : public CObject {
    DECLARE_DYNAMIC(CRuzaSmartDockingManager)
public:
    CRuzaSmartDockingManager() = default;
    ~CRuzaSmartDockingManager() override = default;

    // Binds the manager to the dock site frame. Until then every operation
    // below does nothing; the markers' windows come with the smart docking
    // markers.
    BOOL Create(CWnd* dockSite);
    BOOL IsCreated() const { return m_pDockSite != NULL; }
    // A drag of the window begins and ends.
    void Start(CWnd* dragged);
    void Stop();
    BOOL IsStarted() const { return m_bStarted; }
    // The outer dock rectangle (screen) the side markers stand around.
    void SetOuterDockRect(const CRect& rect);
    // The cursor moved (screen): the marker under it becomes highlighted.
    void OnMouseMove(CPoint point);
    int GetHighlightedSideNo() const { return m_nHiliteSideNo; }

    // Marker indexes: 0-3 the side markers (left, right, top, bottom), 4-7
    // the central group's sides in the same order, 8 its centre.
    BOOL m_bStarted = FALSE;  // a drag is being tracked
    BOOL m_bShown = FALSE;    // the markers are visible
    int m_nHiliteSideNo = -1; // the highlighted marker, -1 when none

private:
    CWnd* m_pDockSite = NULL;
    CWnd* m_pDragged = NULL;
    CRect m_rectOuter;
};
