/*
 * Runs the docking markers shown while a window is dragged: four edge markers owned here and five
 * central ones borrowed from the central group. Create builds them, Start shows the edge markers
 * for the sides the dragged bar allows, TrackCursorAnew turns cursor points into a highlighted
 * marker, and Stop hides them again. The index in m_nHiliteSideNo decides whether a docking
 * preview may be drawn. Window rectangles and an area clear of markers are cached between cursor
 * moves and stamped with the placing count, so a move inside that area needs no hit test.
 */
#include "ui/docking/RuzaSmartDockingManager.h"

#include "afx/wnd.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMarkerBmpWnd.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSDCentralGroup.h"
#include "ui/docking/RuzaSmartDockingMarker.h"
#include "ui/docking/RuzaSmartDockingParams.h"

IMPLEMENT_DYNAMIC(CRuzaSmartDockingManager, CObject)

CRuzaSmartDockingManager::~CRuzaSmartDockingManager() {
    Destroy();
}

// An edge marker and the central marker for the same side share one alignment flag. The middle
// marker yields 0, so a test of it against an alignment mask comes out false.
DWORD CRuzaSmartDockingManager::MarkerAlignment(int index) {
    switch (index) {
    case CRuzaSmartDockingMarker::sdLeft: case CRuzaSmartDockingMarker::sdCLeft: return CBRS_ALIGN_LEFT;
    case CRuzaSmartDockingMarker::sdRight: case CRuzaSmartDockingMarker::sdCRight: return CBRS_ALIGN_RIGHT;
    case CRuzaSmartDockingMarker::sdTop: case CRuzaSmartDockingMarker::sdCTop: return CBRS_ALIGN_TOP;
    case CRuzaSmartDockingMarker::sdBottom: case CRuzaSmartDockingMarker::sdCBottom: return CBRS_ALIGN_BOTTOM;
    default: return 0;
    }
}

CRuzaSmartDockingMarker* CRuzaSmartDockingManager::GetMarker(int index) const {
    return index >= 0 && index < 9 ? m_arMarkers[index] : NULL;
}

// A missing or unrelated class falls back to the layer's own, which is what makes the static_casts
// below valid. Calling this again first tears down the earlier set.
void CRuzaSmartDockingManager::Create(CWnd* dockSite, CRuntimeClass* markerClass, CRuntimeClass* groupClass) {
    Destroy();
    if (markerClass == NULL || !markerClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaSmartDockingMarker)))
        markerClass = RUNTIME_CLASS(CRuzaSmartDockingMarker);
    if (groupClass == NULL || !groupClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaSDCentralGroup)))
        groupClass = RUNTIME_CLASS(CRuzaSDCentralGroup);
    // The comparison is for the exact class, not a derived one: a derived marker or group may
    // override hit testing or placing, so the cached rectangles could not speak for it.
    m_bPlainHitTests = markerClass == RUNTIME_CLASS(CRuzaSmartDockingMarker) &&
                       groupClass == RUNTIME_CLASS(CRuzaSDCentralGroup);
    // Rectangles cached from an earlier set belong to windows that are gone, so the caches start
    // unknown.
    m_bHitRectsKnown = FALSE;
    m_rectHitClear.SetRectEmpty();
    m_bGroupPlaceKept = FALSE;
    m_pCentralGroup = static_cast<CRuzaSDCentralGroup*>(groupClass->CreateObject());
    for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
        m_arMarkers[i] = static_cast<CRuzaSmartDockingMarker*>(markerClass->CreateObject());
        if (m_arMarkers[i] != NULL) m_arMarkers[i]->Create(i, dockSite);
    }
    // The group has to be created before its markers are fetched. The pointers stored here stay
    // the group's property, so Destroy deletes the four edge markers itself but merely forgets
    // these.
    if (m_pCentralGroup != NULL) {
        m_pCentralGroup->Create(dockSite);
        for (int i = CRuzaSmartDockingMarker::sdCLeft; i <= CRuzaSmartDockingMarker::sdCMiddle; ++i)
            m_arMarkers[i] = m_pCentralGroup->GetMarker(i);
    }
    m_pDockSite = dockSite;
    m_wndPlaceMarker.Create(dockSite);
    m_bCreated = TRUE;
}

void CRuzaSmartDockingManager::Destroy() {
    if (!m_bCreated) return;
    // Stop comes first because it still calls the markers and the group, which are deleted below.
    Stop();
    for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
        delete m_arMarkers[i];
        m_arMarkers[i] = NULL;
    }
    // The central pointers are cleared before the group goes, so none is left dangling in the
    // array.
    for (int i = CRuzaSmartDockingMarker::sdCLeft; i <= CRuzaSmartDockingMarker::sdCMiddle; ++i) m_arMarkers[i] = NULL;
    if (m_pCentralGroup != NULL) {
        m_pCentralGroup->Destroy();
        delete m_pCentralGroup;
        m_pCentralGroup = NULL;
    }
    m_bGroupPlaceKept = FALSE;
    if (m_wndPlaceMarker.GetSafeHwnd() != NULL) m_wndPlaceMarker.DestroyWindow();
    m_bCreated = FALSE;
}

// Does nothing before Create or when a drag is already running. The edge markers are placed in
// m_rectOuter, so SetDockArea should have supplied the area by now.
void CRuzaSmartDockingManager::Start(CWnd* dragged) {
    if (!m_bCreated || m_bStarted) return;
    m_hwndDragged = dragged != NULL ? dragged->GetSafeHwnd() : NULL;
    m_wndPlaceMarker.SetDraggedWnd(dragged);
    m_nHiliteSideNo = -1;
    // All sides are allowed unless the dragged window is a mini frame whose first visible bar is a
    // docking bar; then that bar's own alignment mask narrows them.
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    if (auto* frame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, dragged)) {
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, frame->GetFirstVisibleBar()))
            m_dwEnabledAlignment = bar->GetEnabledAlignment();
    }
    CRect area = m_rectOuter;
    for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
        if (m_arMarkers[i] == NULL) continue;
        const BOOL show = (m_dwEnabledAlignment & MarkerAlignment(i)) != 0;
        // The layer's markers go to their place and show the picture they
        // kept in one step.
        if (show && m_bPlainHitTests && m_arMarkers[i]->ShowKeptAt(area)) continue;
        // Reached when the marker kept no usable picture, when its class is not the layer's, or
        // when its side is not allowed; in the last case it is moved all the same but hidden.
        m_arMarkers[i]->Reposition(area);
        m_arMarkers[i]->Show(show);
    }
    // The edge markers count as shown, while the central group waits for ChangeCentralGroupShown.
    m_bShown = TRUE;
    m_bCentralGroupShown = FALSE;
    m_bStarted = TRUE;
}

void CRuzaSmartDockingManager::Stop() {
    if (!m_bStarted) return;
    m_nHiliteSideNo = -1;
    m_wndPlaceMarker.HidePreview();
    for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
        if (m_arMarkers[i] != NULL) {
            // The highlight is taken off before hiding; otherwise the marker would come up lit at
            // the next Start and stay in the lit count.
            m_arMarkers[i]->SetHighlight(FALSE);
            m_arMarkers[i]->Show(FALSE);
        }
    }
    if (m_pCentralGroup != NULL) m_pCentralGroup->Show(FALSE);
    m_hwndDragged = NULL;
    m_bStarted = FALSE;
}

// Switches the markers off and on within a running drag. The group follows if m_bCentralGroupShown
// says it was wanted, and edge markers of sides that are not allowed are left as they are.
void CRuzaSmartDockingManager::ChangeMarkersShown(BOOL show) {
    m_bShown = show;
    if (m_bCentralGroupShown && m_pCentralGroup != NULL) m_pCentralGroup->Show(show);
    for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
        if (m_arMarkers[i] != NULL && (m_dwEnabledAlignment & MarkerAlignment(i)) != 0) m_arMarkers[i]->Show(show);
    }
    // A tabbed preview is left standing when the markers are hidden.
    if (!show && !m_wndPlaceMarker.IsTabbed()) m_wndPlaceMarker.HidePreview();
}

// A quick filter for TrackCursorAnew: FALSE means the point is outside all the marker windows,
// TRUE means that the real hit tests must decide. Custom classes get TRUE each time.
BOOL CRuzaSmartDockingManager::MayHitMarker(CPoint point) {
    if (!m_bPlainHitTests) return TRUE;
    // The placing count is the stamp of the cache: while it has not changed, the rectangles read
    // earlier still hold.
    const ULONG placings = CRuzaMarkerBmpWnd::GetPlacingCount();
    if (!m_bHitRectsKnown || placings != m_nHitPlacings) {
        for (int i = 0; i < kHitWindows; ++i) {
            CWnd* wnd = NULL;
            if (i < 4)
                wnd = m_arMarkers[i] != NULL ? &m_arMarkers[i]->GetMarkerWnd() : NULL;
            else
                wnd = m_pCentralGroup != NULL ? &m_pCentralGroup->GetWnd() : NULL;
            // A window that is missing gets an empty rectangle, which contains no point and is
            // skipped by MakeHitClear.
            if (wnd == NULL || wnd->GetSafeHwnd() == NULL || !::GetWindowRect(wnd->GetSafeHwnd(), m_hitRects[i]))
                m_hitRects[i].SetRectEmpty();
        }
        m_nHitPlacings = placings;
        m_bHitRectsKnown = TRUE;
        m_rectHitClear.SetRectEmpty();
    }
    // The cheapest answer comes first: the point is still in the area found clear around an
    // earlier one.
    if (m_rectHitClear.PtInRect(point)) return FALSE;
    for (const CRect& rect : m_hitRects) {
        if (rect.PtInRect(point)) return TRUE;
    }
    MakeHitClear(point);
    return FALSE;
}

// Finds a large rectangle around the point that meets no marker window. The point must lie outside
// every hit rectangle, as MayHitMarker has just checked, so at least one cut below applies to each
// window in the way.
void CRuzaSmartDockingManager::MakeHitClear(CPoint point) {
    // From the whole plane, each window in the way cuts off the side beyond
    // it that leaves the most.
    constexpr int kFar = 1 << 28;
    // Each side starts at most 2^29 long, so an area is at most 2^58 and fits in a LONGLONG.
    CRect clear(point.x - kFar, point.y - kFar, point.x + kFar, point.y + kFar);
    for (const CRect& rect : m_hitRects) {
        // Empty windows and those already outside the remaining area are passed over; as the area
        // can but shrink, they stay outside it.
        if (rect.IsRectEmpty() || rect.left >= clear.right || rect.right <= clear.left || rect.top >= clear.bottom ||
            rect.bottom <= clear.top)
            continue;
        CRect best;
        // Starting at -1 lets the first cut win, and on equal areas the earlier one stays.
        LONGLONG bestArea = -1;
        auto consider = [&](const CRect& cut) {
            const LONGLONG area = (LONGLONG)cut.Width() * cut.Height();
            if (area > bestArea) {
                best = cut;
                bestArea = area;
            }
        };
        // For a point at (100,100) and a window from (200,150) to (300,250), both the cut at x =
        // 200 and the one at y = 150 apply. The first leaves a width of 2^28 + 100, the second a
        // height of 2^28 + 50, so the first is kept.
        if (point.x < rect.left) consider(CRect(clear.left, clear.top, rect.left, clear.bottom));
        // The right and bottom edges are not part of a rectangle for PtInRect, hence >= here and <
        // above.
        if (point.x >= rect.right) consider(CRect(rect.right, clear.top, clear.right, clear.bottom));
        if (point.y < rect.top) consider(CRect(clear.left, clear.top, clear.right, rect.top));
        if (point.y >= rect.bottom) consider(CRect(clear.left, rect.bottom, clear.right, clear.bottom));
        clear = best;
    }
    m_rectHitClear = clear;
}

void CRuzaSmartDockingManager::TrackCursorAnew(CPoint point) {
    if (!m_bStarted) return;
    m_nHiliteSideNo = -1;
    if (!MayHitMarker(point)) {
        // Far from every marker: only a highlight left on goes off. The
        // markers are of the layer's classes here, counted when lit.
        if (CRuzaSmartDockingMarker::GetLitCount() == 0) return;
        for (CRuzaSmartDockingMarker* marker : m_arMarkers) {
            if (marker != NULL && marker->IsHighlighted()) marker->SetHighlight(FALSE);
        }
        return;
    }
    const BOOL centre = m_pCentralGroup != NULL && m_pCentralGroup->IsCentreEnabled();
    // With the centre disabled the middle marker cannot be hit, yet the loop still starts at it so
    // that its highlight is turned off.
    const int first = centre ? CRuzaSmartDockingMarker::sdCMiddle : CRuzaSmartDockingMarker::sdCBottom;
    // Counting down tries the central markers before the edge ones, so where they overlap the
    // central one wins. After the first hit the rest are merely unlit.
    for (int i = CRuzaSmartDockingMarker::sdCMiddle; i >= 0; --i) {
        CRuzaSmartDockingMarker* marker = m_arMarkers[i];
        if (marker == NULL) continue;
        if (m_nHiliteSideNo == -1 && i <= first && marker->HitTest(point)) {
            m_nHiliteSideNo = i;
            marker->SetHighlight(TRUE);
        } else {
            marker->SetHighlight(FALSE);
        }
    }
}

void CRuzaSmartDockingManager::SetDockArea(CRect rect) {
    m_rectOuter = rect;
    // The area comes in the dock site's client coordinates and is kept in screen coordinates, in
    // which the markers are placed.
    if (m_pDockSite != NULL && m_pDockSite->GetSafeHwnd() != NULL) m_pDockSite->ClientToScreen(&m_rectOuter);
    if (!m_bStarted) return;
    for (int i = CRuzaSmartDockingMarker::sdLeft; i <= CRuzaSmartDockingMarker::sdBottom; ++i) {
        if (m_arMarkers[i] == NULL) continue;
        m_arMarkers[i]->Reposition(m_rectOuter);
        m_arMarkers[i]->Show(TRUE);
    }
    if (m_pCentralGroup != NULL) m_pCentralGroup->Reposition(m_rectOuter, -1);
}

void CRuzaSmartDockingManager::ShowDockPreview(CRect rect) {
    if (m_bStarted && m_bShown && m_nHiliteSideNo != -1) m_wndPlaceMarker.ShowPreview(rect);
}

void CRuzaSmartDockingManager::ShowTabPreview(CRect body, int offset, int width, int height) {
    if (!m_bStarted) return;
    CRect tab;
    if (CRuzaSmartDockingParams::AreTabsOnTop())
        tab = CRect(offset, body.top - height, offset + width, body.top);
    else
        tab = CRect(offset, body.Height(), offset + width, body.Height() + height);
    m_wndPlaceMarker.ShowTabbedPreview(body, tab);
}

// Callers make sure that the group exists, since it is used here unchecked.
void CRuzaSmartDockingManager::SetGroupSides(DWORD alignment, BOOL redraw) {
    // The order has to match sdCLeft to sdCBottom, because the marker index minus sdCLeft picks
    // the entry.
    static constexpr DWORD kSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = CRuzaSmartDockingMarker::sdCLeft; i <= CRuzaSmartDockingMarker::sdCBottom; ++i) {
        // The group's markers as Create took them: a side already as asked
        // is passed over.
        const auto* marker = static_cast<const CRuzaSDCentralGroupMarker*>(m_arMarkers[i]);
        const BOOL visible = (alignment & kSides[i - CRuzaSmartDockingMarker::sdCLeft]) != 0;
        if (marker == NULL || marker->IsVisible() != visible) m_pCentralGroup->SetMarkerVisible(i, visible, redraw);
    }
}

void CRuzaSmartDockingManager::PlaceCentralGroupAnew(CRect host, int centre, DWORD alignment) {
    if (!m_bStarted || m_pCentralGroup == NULL) return;
    SetGroupSides(alignment, TRUE);
    // A nonzero result drops the highlighted index, so ShowDockPreview draws nothing until the
    // cursor is tracked again.
    if (m_pCentralGroup->Reposition(host, centre)) m_nHiliteSideNo = -1;
    // Groups and markers of other classes may place themselves otherwise.
    m_bGroupPlaceKept = m_bPlainHitTests;
    m_rectGroupHost = host;
    m_nGroupCentre = centre;
    m_dwGroupAlignment = alignment;
    // Both counts are read after the changes above, so they stand for the state this call left
    // behind.
    m_nGroupPlacings = CRuzaMarkerBmpWnd::GetPlacingCount();
    m_nGroupStateChanges = CRuzaSDCentralGroup::GetStateChangeCount();
}

void CRuzaSmartDockingManager::ChangeCentralGroupShown(BOOL show, DWORD alignment) {
    if (m_bStarted && m_pCentralGroup != NULL && m_bShown) {
        SetGroupSides(alignment, TRUE);
        m_pCentralGroup->Show(show);
    }
    // Stored even if the markers are hidden at the moment, so a later ChangeMarkersShown(TRUE)
    // brings the group up.
    m_bCentralGroupShown = show;
}

void CRuzaSmartDockingManager::CancelSmartDocking() {
    // The dragged window is kept as a handle, which can be tested here if the window has gone
    // during the drag. SendMessage returns after the window has handled the cancel.
    if (m_bStarted && m_hwndDragged != NULL && ::IsWindow(m_hwndDragged)) ::SendMessage(m_hwndDragged, WM_CANCELMODE, 0, 0);
}
