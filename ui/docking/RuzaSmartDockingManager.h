// Smart docking of one dock manager: the side markers at the edges of the
// dock area, the central group over the bar under the cursor, the preview
// of where the dragged bar would dock, and the marker under the cursor.
#pragma once

#include "core/geometry.h"
#include "core/object.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSDPlaceMarkerWnd.h"
#include "ui/docking/RuzaSmartDockingMarker.h"

class CWnd;
struct CRuntimeClass;

class CRuzaSmartDockingManager : public CObject {
    DECLARE_DYNAMIC(CRuzaSmartDockingManager)
public:
    CRuzaSmartDockingManager() = default;
    ~CRuzaSmartDockingManager() override;

    // Builds the markers, the group and the preview for the dock site.
    // NULL classes are the layer's marker and group; others must derive
    // from them.
    void Create(CWnd* dockSite, CRuntimeClass* markerClass = NULL, CRuntimeClass* groupClass = NULL);
    void Destroy();
    BOOL IsCreated() const { return m_bCreated; }

    // A drag of the window begins and ends.
    void Start(CWnd* dragged);
    void Stop();
    BOOL IsStarted() const { return m_bStarted; }

    // A drag asks on each move: the markers already as asked cost nothing.
    void ShowMarkers(BOOL show) {
        if (m_bStarted && show != m_bShown) ChangeMarkersShown(show);
    }
    // Highlights the marker under the screen point; the central group's
    // markers win over the side markers, the higher index over the lower.
    void TrackCursor(CPoint screenPoint) {
        // A drag's move inside the clear rectangle, with no marker lit, has
        // nothing to change.
        if (m_bStarted && m_rectHitClear.PtInRect(screenPoint) && m_bHitRectsKnown &&
            m_nHitPlacings == CRuzaMarkerBmpWnd::GetPlacingCount() && CRuzaSmartDockingMarker::GetLitCount() == 0) {
            m_nHiliteSideNo = -1;
            return;
        }
        TrackCursorAnew(screenPoint);
    }
    // The outer dock rectangle in the dock site's client coordinates.
    void SetDockArea(CRect clientRect);
    void ShowDockPreview(CRect screenRect);
    void HideDockPreview() {
        if (m_bStarted && m_wndPlaceMarker.IsShown()) m_wndPlaceMarker.HidePreview();
    }
    void ShowTabPreview(CRect bodyRect, int tabOffset, int tabWidth, int tabHeight);
    // Centres the group on the host (screen); centre 1 on, 0 off, -1 kept;
    // alignment offers the group's sides (CBRS_ALIGN_* bits).
    void PlaceCentralGroup(CRect hostRect, int centre, DWORD alignment) {
        // Each move of a drag asks again: the group placed there already,
        // its sides and centre as asked and its window unmoved, stays.
        if (m_bStarted && m_bGroupPlaceKept && hostRect == m_rectGroupHost && centre == m_nGroupCentre &&
            alignment == m_dwGroupAlignment && CRuzaMarkerBmpWnd::GetPlacingCount() == m_nGroupPlacings &&
            CRuzaSDCentralGroup::GetStateChangeCount() == m_nGroupStateChanges)
            return;
        PlaceCentralGroupAnew(hostRect, centre, alignment);
    }
    void SetCentralGroupVisible(BOOL show, DWORD alignment) {
        if (show != m_bCentralGroupShown) ChangeCentralGroupShown(show, alignment);
    }
    // Escape during a drag: the dragged window is told to cancel.
    void CancelSmartDocking();

    int GetHighlightedMarker() const { return m_nHiliteSideNo; }
    const CRect& GetDockArea() const { return m_rectOuter; }
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    BOOL IsCentralGroupShown() const { return m_bCentralGroupShown; }
    // A drag is tracked and its markers show: the highlighted marker counts.
    BOOL AreMarkersShown() const { return m_bStarted && m_bShown; }
    // Marker 0 to 8 (4 to 8 are the group's), else NULL.
    CRuzaSmartDockingMarker* GetMarker(int index) const;
    CRuzaSDCentralGroup* GetCentralGroup() const { return m_pCentralGroup; }
    CRuzaSDPlaceMarkerWnd& GetPreview() { return m_wndPlaceMarker; }

    // The alignment bit that enables a marker (0 for the centre).
    static DWORD MarkerAlignment(int index);

private:
    friend class CRuzaDockingTestPeer;

    BOOL m_bStarted = FALSE;  // a drag is being tracked
    BOOL m_bCreated = FALSE;  // the marker windows exist
    BOOL m_bShown = FALSE;    // the side markers (and the wished group) are visible
    BOOL m_bCentralGroupShown = FALSE;
    int m_nHiliteSideNo = -1; // the highlighted marker, -1 when none

    void ChangeMarkersShown(BOOL show);
    void TrackCursorAnew(CPoint screenPoint);
    void PlaceCentralGroupAnew(CRect hostRect, int centre, DWORD alignment);
    void ChangeCentralGroupShown(BOOL show, DWORD alignment);
    void SetGroupSides(DWORD alignment, BOOL redraw);
    // The last placing of the group, as asked and under the counts of
    // marker windows placed and group states changed: asked the same while
    // both stay, it would set nothing anew.
    BOOL m_bGroupPlaceKept = FALSE;
    CRect m_rectGroupHost;
    int m_nGroupCentre = 0;
    DWORD m_dwGroupAlignment = 0;
    ULONG m_nGroupPlacings = 0;
    ULONG m_nGroupStateChanges = 0;
    // FALSE when no marker can be under the screen point: it lies outside
    // every marker window (the side markers' and the group's). Always TRUE
    // with marker or group classes of one's own, whose hit tests may reach
    // further.
    BOOL MayHitMarker(CPoint point);

    // The marker windows' screen rectangles as read under the marker
    // windows' placing count: they hold while it stays. The clear
    // rectangle, around a point asked before, meets none of them: a cursor
    // moving inside it is answered by one test.
    enum { kHitWindows = 5 };
    BOOL m_bPlainHitTests = FALSE;
    BOOL m_bHitRectsKnown = FALSE;
    ULONG m_nHitPlacings = 0;
    CRect m_hitRects[kHitWindows];
    CRect m_rectHitClear;
    void MakeHitClear(CPoint point);

    CWnd* m_pDockSite = NULL;
    HWND m_hwndDragged = NULL;  // a handle: the window may go mid-drag
    DWORD m_dwEnabledAlignment = 0;
    CRect m_rectOuter;
    CRuzaSDPlaceMarkerWnd m_wndPlaceMarker;
    CRuzaSmartDockingMarker* m_arMarkers[9] = {};
    CRuzaSDCentralGroup* m_pCentralGroup = NULL;
};
