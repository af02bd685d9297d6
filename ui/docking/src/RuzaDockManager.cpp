/*
 * Holds a frame's bars, auto-hide bars and floating mini frames in three lists and works out the
 * docking layout from the order of the first. AdjustDockingLayout walks that list from the head,
 * and LayoutOneBar lets a bar cut its strip off the remaining area, whose rest becomes the inner
 * dock bounds. Point look-ups use bar rectangles kept under a window-tree stamp and
 * m_nBarListChanges, so code that changes the bar list must raise that counter. OnMoveMiniFrame
 * drives a drag: it finds a target, waits out a delay in state shared by its helpers, then docks
 * the frame or lets it float on. Create must supply the parent frame before edge bars can be
 * enabled, as they are made its children.
 */
#include "ui/docking/RuzaDockManager.h"

#include "afx/docview.h"
#include "afx/menu.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/docking/src/RuzaDockRowPass.h"
#include "RuzaKeptKind.h"
#include "user/treestamp.h"

#include <algorithm>
#include <climits>
#include <optional>

// Read by GetSmartDockingManager: while set, the marker manager is deleted and built anew, but not
// in the middle of a started drag.
BOOL CRuzaDockManager::m_bSDParamsModified = FALSE;
int CRuzaDockManager::m_nDockSensitivity = 15;
// Negative means the keyboard is asked. Zero or more is itself the answer of IsControlKeyDown, so
// 0 reads as not held and 1 as held.
int CRuzaDockManager::m_nMoveControlKey = -1;
// Milliseconds, compared with differences of GetTickCount. This one counts for a dock bar as
// target, the next for a docking pane, a frame edge with no target bar, and the joining of
// floating groups.
UINT CRuzaDockManager::m_nToolbarDockDelay = 200;
UINT CRuzaDockManager::m_nDockingBarDockDelay = 220;
BOOL CRuzaDockManager::m_bIgnoreEnabledAlignment = FALSE;
BOOL CRuzaDockManager::m_bForceAdjustLayout = FALSE;
// A reference, not a copy: the manager and CRuzaDockSettings share one variable, so a write
// through either name shows in the other.
BOOL& CRuzaDockManager::m_bRestoringDockState = CRuzaDockSettings::m_bRestoringDockState;
BOOL& CRuzaDockManager::m_bMinSizeHandling = CRuzaDockSettings::m_bMinSizeHandling;
BOOL CRuzaDockManager::m_bLayoutSuspended = FALSE;
int CRuzaDockManager::m_nDefaultSlideMode = 1;
const CString& CRuzaDockManager::m_strBaseControlBarsSection = CRuzaDockSettings::m_strBaseControlBarsSection;
const CString& CRuzaDockManager::m_strControlBarsSection = CRuzaDockSettings::m_strControlBarsSection;
int& CRuzaDockManager::m_dockModeGlobal = CRuzaDockSettings::m_nDockingMode;
int CRuzaDockManager::m_nSmartDockingValue = 0;

namespace {

// The four edges in the order their dock bars are made.
constexpr DWORD kDockEdges[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
// The dock bar ids of the edges and the alignment a docking bar takes
// when docked to that edge by id.
constexpr struct {
    UINT id;
    // The border flag names the side opposite the edge, the one that faces the client area: a bar
    // at the top edge carries its border at the bottom.
    DWORD alignment;
} kDockIdAlignments[] = {{0xE81B, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
                         {0xE81E, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP},
                         {0xE81C, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT},
                         {0xE81D, CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT}};
// Bars of the smart-docking side markers (0 to 3) docked to the frame.
constexpr int kLastSideMarker = 3;

// A bar laid along the frame's edge that neither floats nor docks.
BOOL IsFixedOuterBar(CRuzaBaseControlBar* bar) {
    // Null answers FALSE. Dock bars are ruled out by class, so an edge bar does not count as fixed
    // even if it cannot float and enables no alignment; CreateEdgeBar relies on that to tell the
    // two kinds apart.
    return bar != NULL && !bar->CanFloat() && !bar->IsKindOf(RUNTIME_CLASS(CRuzaDockBar)) &&
           (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0;
}

// The object must not be null; callers pass entries taken from the bar list.
BOOL IsEdgeBar(const CObject* object) {
    return object->IsKindOf(RUNTIME_CLASS(CRuzaDockBar));  // auto-hide dock bars derive from it
}

}  // namespace

// Starts with no parent frame. Until Create gives one, enabling edge bars answers FALSE and
// AdjustDockingLayout returns at once, even though m_bEnableAdjustLayout is already TRUE.
CRuzaDockManager::CRuzaDockManager()
    : m_pSDManager(NULL),
      m_pParentWnd(NULL),
      m_bEnableAdjustLayout(TRUE),
      m_bLockUpdate(FALSE),
      m_bSizeFrame(FALSE),
      m_rectClientAreaBounds(0, 0, 0, 0),
      m_rectDockBarBounds(0, 0, 0, 0),
      m_rectOuterEdgeBounds(0, 0, 0, 0),
      m_dwEnabledDockAlignment(0),
      m_dwEnabledSlideAlignment(0),
      m_bHideAutoHideBarsOnClick(FALSE),
      m_bMaximizeFloatingBars(FALSE),
      m_bMaximizeFloatingBarsByDblClick(FALSE),
      m_pLastTargetBar(NULL),
      m_pLastMultiMiniFrame(NULL),
      m_clkLastTime(0),
      m_statusLast(0),
      m_bIsPrintPreviewMode(FALSE),
      m_bAdjustingBarLayout(FALSE),
      m_bInRecalcLayout(FALSE),
      m_bDisableRestoreDockState(FALSE),
      m_bControlBarsMenuIsShown(FALSE),
      m_bControlBarsContextMenu(FALSE),
      m_bControlBarsContextMenuToolbarsOnly(FALSE),
      m_bControlBarsMenuRebarPanes(FALSE),
      m_uiCustomizeCmd(0),
      m_bHiddenForDelay(FALSE) {
}

// The marker manager is the one object deleted here. RemoveAll on the lists frees their nodes, not
// the bars and mini frames they point to.
CRuzaDockManager::~CRuzaDockManager() {
    delete m_pSDManager;
    m_pSDManager = NULL;
    m_lstControlBars.RemoveAll();
    m_lstAutoHideBars.RemoveAll();
    m_lstMiniFrames.RemoveAll();
    m_mapControlBarsInMenu.RemoveAll();
    m_strCustomizeText.Empty();
}

// Mode 128 is stored as 129, with the low bit added, and takes the value along. Another mode is
// stored as it is and leaves m_nSmartDockingValue alone. Both variables are static, so the choice
// holds for all managers.
void CRuzaDockManager::SetDockingMode(int mode, int value) {
    constexpr int kSmartMode = 128;
    if (mode == kSmartMode) {
        m_dockModeGlobal = kSmartMode | 1;
        m_nSmartDockingValue = value;
        return;
    }
    m_dockModeGlobal = mode;
}

// Stores the pointer without asking for a window; EnableEdgeBars and the layout check for the
// handle when they need it.
BOOL CRuzaDockManager::Create(CFrameWnd* frame) {
    m_pParentWnd = frame;
    return TRUE;
}

// Makes one dock bar of the class at the edge and puts it at its place in the bar list. When the
// object or its window cannot be made the answer is FALSE and the list is unchanged.
BOOL CRuzaDockManager::CreateEdgeBar(CRuntimeClass* barClass, DWORD edge) {
    auto* dockBar = static_cast<CRuzaDockBar*>(barClass->CreateObject());
    if (dockBar == NULL)
        return FALSE;
    dockBar->m_bAutoDelete = TRUE;
    if (!dockBar->Create(WS_CHILD | edge, CRect(0, 0, 0, 0), m_pParentWnd, 0)) {
        delete dockBar;
        return FALSE;
    }
    // Edge bars come before every other bar, in the order they are made:
    // the outer docking area is what the last of them leaves. Fixed bars
    // the frame made before it let bars dock (its status bar) stay outside.
    POSITION after = NULL;
    // There is no break: the loop runs to the end so that the last edge bar wins. With top,
    // bottom, toolbar in the list, a new left bar goes in right behind bottom.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL; m_lstControlBars.GetNext(pos))
        if (IsEdgeBar(m_lstControlBars.GetAt(pos)))
            after = pos;
    // Runs when there is no edge bar yet. It follows the run of fixed bars at the head and stops
    // at its last one: with status bar, toolbar in the list the new bar goes between them. If the
    // first bar is not fixed, the position stays null and the new bar becomes the head.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); after == NULL && pos != NULL;) {
        const POSITION here = pos;
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (!IsFixedOuterBar(bar))
            break;
        if (pos == NULL || !IsFixedOuterBar(static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetAt(pos))))
            after = here;
    }
    if (after != NULL)
        m_lstControlBars.InsertAfter(after, dockBar);
    else
        m_lstControlBars.AddHead(dockBar);
    // The list can change without a window moving, which the tree stamp would not show. The
    // counter is what makes BarPlaces drop its kept rectangles then.
    ++m_nBarListChanges;
    return TRUE;
}

// The member mask is passed by reference and gathers the edges that have a dock bar.
// IsPointNearDockSite later offers just those edges to a dragged bar.
BOOL CRuzaDockManager::EnableDocking(DWORD alignment) {
    return EnableEdgeBars(alignment, FALSE, m_dwEnabledDockAlignment);
}

// Works like EnableDocking with a mask of its own, so an edge can have a plain dock bar and an
// auto-hide bar side by side.
BOOL CRuzaDockManager::EnableAutoHideBars(DWORD alignment) {
    return EnableEdgeBars(alignment, TRUE, m_dwEnabledSlideAlignment);
}

// Can be called again: an edge whose bar of this kind exists is just marked in the mask. A failure
// stops the loop but keeps what came before it; if top succeeds and bottom fails, top has its bar
// and its bit although the answer is FALSE.
BOOL CRuzaDockManager::EnableEdgeBars(DWORD alignment, BOOL autoHide, DWORD& enabled) {
    if (m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return FALSE;
    for (DWORD edge : kDockEdges) {
        if ((alignment & edge) == 0)
            continue;
        BOOL exists = FALSE;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && !exists;) {
            CObject* object = m_lstControlBars.GetNext(pos);
            // The auto-hide class derives from the dock bar class. Without ruling it out, an
            // auto-hide bar at the edge would pass for the plain dock bar, and that one would not
            // be made.
            const BOOL ofKind = autoHide ? object->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideDockBar))
                                         : IsEdgeBar(object) && !object->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideDockBar));
            exists = ofKind && static_cast<CRuzaDockBar*>(object)->GetCurrentAlignment() == edge;
        }
        if (!exists &&
            !CreateEdgeBar(autoHide ? RUNTIME_CLASS(CRuzaAutoHideDockBar) : RUNTIME_CLASS(CRuzaDockBar), edge))
            return FALSE;
        enabled |= edge;
    }
    return TRUE;
}

// ---------------------------------------------------------------- the bar list

BOOL CRuzaDockManager::AddControlBar(CRuzaBaseControlBar* bar, BOOL tail, BOOL autoHide, BOOL insertBeforeFloating) {
    // A null bar or one already in the chosen list is refused, so a bar stands at most once in it.
    // The tail flag goes before insertBeforeFloating; with neither set the bar becomes the head
    // and is laid out first, outermost.
    CObList& list = autoHide ? m_lstAutoHideBars : m_lstControlBars;
    if (bar == NULL || list.Find(bar) != NULL)
        return FALSE;
    ++m_nBarListChanges;
    if (tail) {
        list.AddTail(bar);
    } else if (insertBeforeFloating) {
        // The new bar goes before the first listed bar that allows an insertion before it, and to
        // the tail when none does.
        POSITION before = NULL;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL && before == NULL; list.GetNext(pos))
            if (static_cast<CRuzaBaseControlBar*>(list.GetAt(pos))->AllowsDynamicInsertBefore())
                before = pos;
        if (before != NULL)
            list.InsertBefore(before, bar);
        else
            list.AddTail(bar);
    } else {
        list.AddHead(bar);
    }
    // The bar learns here which frame it docks in; InsertControlBar does not do this step.
    bar->SetDockSiteFrameWnd(m_pParentWnd);
    return TRUE;
}

// The target must stand in the main bar list, since its position is where the new bar goes. An
// unlisted target, a null bar or a bar already listed leaves the list as it is.
BOOL CRuzaDockManager::InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) {
    POSITION pos = m_lstControlBars.Find(target);
    if (bar == NULL || m_lstControlBars.Find(bar) != NULL || pos == NULL)
        return FALSE;
    if (after)
        m_lstControlBars.InsertAfter(pos, bar);
    else
        m_lstControlBars.InsertBefore(pos, bar);
    ++m_nBarListChanges;
    return TRUE;
}

void CRuzaDockManager::RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                       BOOL autoHide, CRuzaBaseControlBar* replacement) {
    CObList& list = autoHide ? m_lstAutoHideBars : m_lstControlBars;
    POSITION pos = list.Find(bar);
    ++m_nBarListChanges;
    // The replacement goes in right behind the old bar before that one is taken out, so it
    // inherits the place in the layout order: A, B, C becomes A, B, R, C and then A, R, C. It is
    // added at the tail even when the old bar was not listed.
    if (replacement != NULL) {
        if (pos != NULL)
            list.InsertAfter(pos, replacement);
        else
            list.AddTail(replacement);
    }
    if (pos == NULL)
        return;
    list.RemoveAt(pos);
    // A dock delay may be running on this bar. Forgetting it keeps a pointer to a removed bar out
    // of the later comparisons.
    if (m_pLastTargetBar == bar)
        ResetPendingDock();
    // The bar is already off the list when its window goes, so a nested call for the same bar
    // during the destruction finds no position and returns early.
    if (destroy && bar->GetSafeHwnd() != NULL)
        bar->DestroyWindow();
    if (adjustLayout)
        AdjustDockingLayout(NULL);
}

BOOL CRuzaDockManager::AddMiniFrame(CRuzaMiniFrameWnd* frame) {
    if (frame == NULL || m_lstMiniFrames.Find(frame) != NULL)
        return FALSE;
    m_lstMiniFrames.AddTail(frame);
    return TRUE;
}

BOOL CRuzaDockManager::RemoveMiniFrame(CRuzaMiniFrameWnd* frame) {
    // The record holds a bare pointer, so it is cleared even for a frame that is not listed. A
    // later frame could otherwise lie at the same address and be taken for this one.
    if (m_quietMove.frame == frame)
        m_quietMove = QuietMove();
    POSITION pos = m_lstMiniFrames.Find(frame);
    if (pos == NULL)
        return FALSE;
    m_lstMiniFrames.RemoveAt(pos);
    // The same goes for the group whose join delay is running: JoinGroupUnderCursor must not
    // compare with a frame that has left the list.
    if ((CObject*)m_pLastMultiMiniFrame == (CObject*)frame)
        m_pLastMultiMiniFrame = NULL;
    return TRUE;
}

// Walks from tail to head and raises as it goes, so the bar nearest the head is raised last and
// ends on top. Alignment 0 takes bars at any edge. With skipTrailingBars, the run of control bars
// and sliders at the tail is left out up to the first bar of another kind; later ones are raised
// normally.
void CRuzaDockManager::BringBarsToTop(DWORD alignment, BOOL skipTrailingBars) {
    alignment &= CBRS_ALIGN_ANY;
    BOOL skipping = skipTrailingBars;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetPrev(pos));
        if (skipping) {
            if (bar->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)) || bar->IsKindOf(RUNTIME_CLASS(CRuzaSlider)))
                continue;
            skipping = FALSE;
        }
        if (bar->GetSafeHwnd() != NULL && (alignment == 0 || bar->GetCurrentAlignment() == alignment))
            bar->BringWindowToTop();
    }
}

void CRuzaDockManager::AddHiddenMDITabbedBar(CRuzaBaseControlBar* bar) {
    m_lstHiddenMDITabbedBars.AddTail(bar != NULL ? bar->GetSafeHwnd() : NULL);
}

// The list holds window handles, not bars. The bar must therefore still have the window it was
// added with; without one, the search is for a NULL entry.
void CRuzaDockManager::RemoveHiddenMDITabbedBar(CRuzaBaseControlBar* bar) {
    if (POSITION pos = m_lstHiddenMDITabbedBars.Find(bar != NULL ? bar->GetSafeHwnd() : NULL))
        m_lstHiddenMDITabbedBars.RemoveAt(pos);
}

// ---------------------------------------------------------------- look-ups

BOOL CRuzaDockManager::PlacesStampHolds() const {
    // Speaks for the window tree alone. A bar added to or taken from the list without a change in
    // the tree leaves the answer TRUE, which is why BarPlaces compares m_nBarListChanges as well.
    const HWND site = m_pParentWnd != NULL ? m_pParentWnd->m_hWnd : NULL;
    if (site == NULL)
        return FALSE;
    // The watched tree still at the stamp: the site's tree is unchanged. Any
    // other answer is asked again by the look-up, and the watch set anew.
    if (m_siteTreeWatch.hwnd == site) {
        // A watched value of 0 settles nothing, even if the kept stamp is 0 too; the site itself
        // is then asked below.
        const ULONGLONG watched = ::TavWatchedTreeStamp(&m_siteTreeWatch);
        if (watched != 0 && watched == m_barPlacesStamp)
            return TRUE;
    }
    ::TavWatchWindowTree(site, &m_siteTreeWatch);
    return ::TavGetWindowTreeStamp(site) == m_barPlacesStamp;
}

// The hole is made from the listed bars alone and knows nothing of floating frames. A look-up for
// another class must not end in it, since a frame floating over the hole could still answer.
CRuzaBaseControlBar* CRuzaDockManager::ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                           CRuntimeClass* barClass, BOOL checkVisible,
                                                           const CRuzaBaseControlBar* exclude) const {
    // No frame holds a dock bar: a toolbar's look-up on each move of its
    // drag mostly ends in the hole, before anything else is looked at.
    if (barClass == RUNTIME_CLASS(CRuzaDockBar) && InFreshPlacesHole(point, exactBar, sensitivity))
        return NULL;
    return LookUpControlBar(point, sensitivity, exactBar, barClass, checkVisible, exclude);
}

// Looks in a fixed order: a highlighted side marker ends the search, then the floating frame under
// the point answers, then the docked bars. Floating frames lie over the docked bars, so they must
// come first.
CRuzaBaseControlBar* CRuzaDockManager::LookUpControlBar(CPoint point, int sensitivity, BOOL exactBar,
                                                        CRuntimeClass* barClass, BOOL checkVisible,
                                                        const CRuzaBaseControlBar* exclude) const {
    if (m_pSDManager != NULL && m_pSDManager->GetHighlightedMarker() >= 0 && m_pSDManager->GetHighlightedMarker() <= kLastSideMarker)
        return NULL;
    // A floating frame under the point answers for its bar; with no bar to
    // exclude there is no frame to exclude either.
    CRuzaMiniFrameWnd* excludeFrame = exclude != NULL ? CRuzaMiniFrameWnd::Of(exclude->GetParentMiniFrame(TRUE)) : NULL;
    // When no floating frame holds a bar of the class asked for, the frame
    // under the point cannot answer. Dock bars never float: a toolbar's
    // look-up for them (on every move of its drag) skips the frames.
    // A group frame may hold bars of any class.
    BOOL frameMayAnswer = barClass == NULL;
    for (POSITION pos = barClass != RUNTIME_CLASS(CRuzaDockBar) ? m_lstMiniFrames.GetHeadPosition() : NULL;
         pos != NULL && !frameMayAnswer;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        CRuzaBaseControlBar* bar = frame->GetControlBar();
        frameMayAnswer = frame->IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd)) || (bar != NULL && bar->IsKindOf(barClass));
    }
    // The frame under the point answers for the bar there (a group frame
    // for the one of its bars under the point).
    if (CRuzaMiniFrameWnd* frame = frameMayAnswer ? MiniFrameFromPoint(point, excludeFrame, FALSE) : NULL) {
        CRuzaBaseControlBar* bar = frame->ControlBarFromPoint(point, sensitivity, checkVisible);
        // A floating bar that is excluded, of another class or without a window does not end the
        // search: the docked bars below are still asked.
        if (bar != NULL && bar->GetSafeHwnd() != NULL && bar != exclude && (barClass == NULL || bar->IsKindOf(barClass)))
            return bar;
    }
    return LookUpDockedBar(point, sensitivity, exactBar, barClass, checkVisible, exclude);
}

// Differs from ControlBarFromPoint in leaving the floating frames out altogether, and that is what
// lets it use the hole whatever class is asked for.
CRuzaBaseControlBar* CRuzaDockManager::DockedControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                                 CRuntimeClass* barClass, BOOL checkVisible,
                                                                 const CRuzaBaseControlBar* exclude) const {
    if (m_pSDManager != NULL && m_pSDManager->GetHighlightedMarker() >= 0 && m_pSDManager->GetHighlightedMarker() <= kLastSideMarker)
        return NULL;
    // The hole holds no bar of any class: a pane's smart drag mostly ends
    // here.
    if (InFreshPlacesHole(point, exactBar, sensitivity))
        return NULL;
    return LookUpDockedBar(point, sensitivity, exactBar, barClass, checkVisible, exclude);
}

// Tries the kept rectangles at most twice, the second time after a forced read. When they cannot
// be kept, or are stale even then, it falls back to asking each bar's window.
CRuzaBaseControlBar* CRuzaDockManager::LookUpDockedBar(CPoint point, int sensitivity, BOOL exactBar,
                                                       CRuntimeClass* barClass, BOOL checkVisible,
                                                       const CRuzaBaseControlBar* exclude) const {
    auto skipped = [&](CRuzaBaseControlBar* bar, HWND hwnd) {
        return (barClass != NULL && !bar->IsKindOf(barClass)) || bar == exclude || hwnd == NULL;
    };
    // With exactBar off the rectangle grows on each side: a bar from 100 to 200 with sensitivity
    // 15 takes 85 up to 214, as PtInRect leaves out the right and bottom edge. Visibility is the
    // bar's own WS_VISIBLE bit, so a bar inside a hidden parent still counts as visible.
    auto hit = [&](CRuzaBaseControlBar* bar, const CRect& place) {
        CRect rect = place;
        if (!exactBar)
            rect.InflateRect(sensitivity, sensitivity);
        return rect.PtInRect(point) && (!checkVisible || (bar->GetStyle() & WS_VISIBLE) != 0);
    };
    // The kept places, while the bars met keep their windows: a bar that
    // got or lost a window since makes them read again.
    for (BOOL forget = FALSE;; forget = TRUE) {
        const std::vector<BarPlace>* places = BarPlaces(forget);
        if (places == NULL)
            break;
        BOOL stale = FALSE;
        const int margin = exactBar ? 0 : sensitivity;
        // The cursor mostly moves where no bar lies: the hole found there
        // answers without a look at each place.
        PlacesHole& hole = m_barPlacesHoles[exactBar ? 0 : 1];
        // Slot 0 serves exact look-ups and slot 1 the grown ones. A hole holds just for the margin
        // it was made with, so look-ups with other sensitivities replace each other in slot 1. A
        // margin of -1 marks an empty slot.
        if (hole.margin == margin && hole.rect.PtInRect(point))
            return NULL;
        for (const BarPlace& place : *places) {
            auto* bar = static_cast<CRuzaBaseControlBar*>(const_cast<CObject*>(place.bar));
            if (place.hwnd == NULL) {
                stale = bar->GetSafeHwnd() != NULL;
            } else if (point.x >= place.rect.left - margin && point.x < place.rect.right + margin &&
                       point.y >= place.rect.top - margin && point.y < place.rect.bottom + margin &&
                       !skipped(bar, place.hwnd) && hit(bar, place.rect)) {
                // The place first: most bars are not under the point.
                if (bar->GetSafeHwnd() == place.hwnd)
                    return bar;
                stale = TRUE;
            }
            if (stale)
                break;
        }
        // The pass went through all places without a stale one, so NULL is a sure answer, and a
        // hole is tried for the points that follow.
        if (!stale) {
            MakePlacesHole(hole, point, margin);
            return NULL;
        }
        if (forget)
            break;
    }
    // No usable rectangles are kept here, for instance because a listed bar lies in another
    // top-level window. Each bar that passes the filter is asked where it is now.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (skipped(bar, bar->GetSafeHwnd()))
            continue;
        // The place first: most bars are not under the point.
        CRect rect;
        bar->GetWindowRect(rect);
        if (hit(bar, rect))
            return bar;
    }
    return NULL;
}

// Answers the outer dock bounds in screen coordinates. The conversion is done again when the tree
// stamp or the client rectangle differs from the last time, and on every call while the stamp is 0
// or the frame has no window.
CRect CRuzaDockManager::GetOuterDockRectOnScreen() const {
    CRect outer = m_rectOuterEdgeBounds;
    const HWND site = m_pParentWnd != NULL ? m_pParentWnd->GetSafeHwnd() : NULL;
    if (site == NULL) {
        if (m_pParentWnd != NULL)
            m_pParentWnd->ClientToScreen(&outer);
        return outer;
    }
    const ULONGLONG stamp = ::TavGetWindowTreeStamp(site);
    if (stamp == 0 || stamp != m_outerOnScreenStamp || outer != m_rectOuterKept) {
        // Kept before the conversion, since ClientToScreen overwrites the rectangle and the next
        // comparison needs it in client coordinates.
        m_rectOuterKept = outer;
        m_pParentWnd->ClientToScreen(&outer);
        m_rectOuterOnScreen = outer;
        m_outerOnScreenStamp = stamp;
    }
    return m_rectOuterOnScreen;
}

// Asked on every look-up: the check of the kept places is small enough to
// go inline, the reading is apart.
const std::vector<CRuzaDockManager::BarPlace>* CRuzaDockManager::BarPlaces(BOOL forget) const {
    const HWND site = m_pParentWnd != NULL ? m_pParentWnd->GetSafeHwnd() : NULL;
    // Taken before any rectangle is read: if something moves during the read, the places stay
    // under the older stamp and are read again next time. A stamp of 0 matches nothing, so the
    // caller gets NULL and asks the bars one by one.
    const ULONGLONG stamp = site != NULL ? ::TavGetWindowTreeStamp(site) : 0;
    // A stamp the places were read at was never missed: a miss clears it.
    if (!forget && stamp != 0 && stamp == m_barPlacesStamp && m_barPlacesListChanges == m_nBarListChanges)
        return &m_barPlaces;
    return ReadBarPlaces(site, stamp);
}

const std::vector<CRuzaDockManager::BarPlace>* CRuzaDockManager::ReadBarPlaces(HWND site, ULONGLONG stamp) const {
    // The missed stamp marks a tree state in which a bar lay outside the site's window. While that
    // state lasts, a new attempt is not made.
    if (stamp == 0 || stamp == m_barPlacesMissed)
        return NULL;
    // Read again; kept only while every bar lies in the dock site's tree,
    // whose stamp covers them. Else the bars are read on each look-up
    // until that tree changes.
    m_barPlaces.clear();
    // Cleared before the loop, so a read that gives up halfway cannot leave a partial list under a
    // stamp that looks valid.
    m_barPlacesStamp = 0;
    // The holes were cut from the old rectangles and end with them. No look-up asks with margin
    // -1, so none can match until a new hole is made.
    for (PlacesHole& hole : m_barPlacesHoles)
        hole.margin = -1;
    const HWND root = ::GetAncestor(site, GA_ROOT);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        const auto* bar = static_cast<const CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        BarPlace place{bar, bar->GetSafeHwnd(), CRect()};
        if (place.hwnd != NULL) {
            // GA_ROOT follows parents, so a bar in a floating frame has that frame as its root.
            // Its moves would not change the site's stamp, and one such bar is enough to give up
            // keeping the whole list.
            if (::GetAncestor(place.hwnd, GA_ROOT) != root) {
                m_barPlaces.clear();
                m_barPlacesMissed = stamp;
                return NULL;
            }
            bar->GetWindowRect(place.rect);
        }
        m_barPlaces.push_back(place);
    }
    // Set after the last bar was read. Stamp and list counter belong together: BarPlaces accepts
    // the places when both still match.
    m_barPlacesStamp = stamp;
    m_barPlacesListChanges = m_nBarListChanges;
    return &m_barPlaces;
}

// Finds a rectangle round the point that no listed bar, grown by the margin, reaches into.
// Example: point (50, 50), margin 15 and a bar at (0, 0)-(200, 20) that grows to (-15, -15)-(215,
// 35). Of the four cuts just the one with top 35 still holds the point, so the hole is the plane
// from 35 down. The next bar then cuts that smaller rectangle.
void CRuzaDockManager::MakePlacesHole(PlacesHole& hole, CPoint point, int margin) const {
    // Emptied first, so the early returns below leave no hole behind instead of the one for an
    // older point.
    hole.margin = -1;
    // From the whole plane, each place in the way cuts off the side beyond
    // it that leaves the most.
    const int far = INT_MAX / 4;
    // A quarter of INT_MAX on each side keeps the width, twice that, within an int. The area still
    // needs long long.
    CRect rect(-far, -far, far, far);
    for (const BarPlace& place : m_barPlaces) {
        // A place with no window is asked about on every look-up.
        if (place.hwnd == NULL)
            return;
        const CRect grown(place.rect.left - margin, place.rect.top - margin, place.rect.right + margin,
                          place.rect.bottom + margin);
        // A bar wholly beyond what is left of the rectangle has nothing to cut. A rectangle
        // without area is passed over too, but with a margin of 15 an empty bar has grown to 30 by
        // 30 and counts.
        if (grown.left >= rect.right || grown.right <= rect.left || grown.top >= rect.bottom ||
            grown.bottom <= rect.top || grown.IsRectEmpty())
            continue;
        if (grown.PtInRect(point))
            return;  // a bar that was not taken lies under the point
        CRect best, cut;
        long long bestArea = -1;
        // A cut must keep the point and have a strictly larger area to win, so equal cuts go to
        // the one tried first: right of the bar, left of it, below, above.
        const auto consider = [&](const CRect& candidate) {
            const long long area = (long long)candidate.Width() * candidate.Height();
            if (candidate.PtInRect(point) && area > bestArea) {
                bestArea = area;
                best = candidate;
            }
        };
        cut = rect, cut.left = std::max(rect.left, grown.right), consider(cut);
        cut = rect, cut.right = std::min(rect.right, grown.left), consider(cut);
        cut = rect, cut.top = std::max(rect.top, grown.bottom), consider(cut);
        cut = rect, cut.bottom = std::min(rect.bottom, grown.top), consider(cut);
        if (bestArea < 0)
            return;
        rect = best;
    }
    hole.rect = rect;
    hole.margin = margin;
}

// The bar under the point is looked up without a class, and the class is compared afterwards: a
// bar of another class on top gives NULL instead of uncovering one behind it. The sensitivity does
// not grow the bar; it is passed on to judge whether the point is near enough to one of its edges
// to dock there.
CRuzaBaseControlBar* CRuzaDockManager::ControlBarFromPointWithAlignment(CPoint point, int sensitivity,
                                                                        DWORD& alignment, CRuntimeClass* barClass,
                                                                        const CRuzaBaseControlBar* exclude) const {
    alignment = 0;
    CRuzaBaseControlBar* bar = ControlBarFromPoint(point, sensitivity, TRUE, NULL, FALSE, exclude);
    if (bar == NULL || (barClass != NULL && !bar->IsKindOf(barClass)))
        return NULL;
    auto* self = const_cast<CRuzaDockManager*>(this);
    if (!GetGlobalUtils().GetDockAlignmentAtPoint(point, bar, sensitivity, self, FALSE, alignment, CBRS_ALIGN_ANY,
                                                  NULL))
        return NULL;
    return bar;
}

// Returns the first match in list order, which is not the order of the windows on the screen. The
// frame must be really visible, parents included, unlike the style test for docked bars.
CRuzaMiniFrameWnd* CRuzaDockManager::MiniFrameFromPoint(CPoint point, CRuzaMiniFrameWnd* exclude,
                                                        BOOL multiOnly) const {
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (frame == exclude || frame->GetSafeHwnd() == NULL)
            continue;
        if (multiOnly && !frame->IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd)))
            continue;
        CRect rect;
        frame->GetWindowRect(rect);
        if (rect.PtInRect(point) && frame->IsWindowVisible())
            return frame;
    }
    return NULL;
}

// Answers with the status numbers OnMoveMiniFrame acts on: 3 to become a tab, 2 to dock beside the
// target or, with a null target, at the frame's edge, 0 for nothing. The target may be set along
// with 0, so the status has to be checked as well.
int CRuzaDockManager::FindDockSiteAtPoint(CPoint point, int sensitivity, DWORD allowedAlignment,
                                          CRuzaBaseControlBar*& target, const CRuzaBaseControlBar* exclude,
                                          CRuzaControlBar* dragged) const {
    target = ControlBarFromPoint(point, sensitivity, TRUE, RUNTIME_CLASS(CRuzaDockingControlBar), TRUE, exclude);
    if (target == NULL) {
        // The dragged bar's own frame is left out, as its caption may lie under the cursor and the
        // bar would become its own target.
        CRuzaMiniFrameWnd* own = dragged != NULL ? CRuzaMiniFrameWnd::Of(dragged->GetParentMiniFrame(TRUE)) : NULL;
        CRuzaMiniFrameWnd* frame = MiniFrameFromPoint(point, own, FALSE);
        if (frame != NULL) {
            CRect caption;
            frame->GetCaptionRect(caption);
            CRect window;
            frame->GetWindowRect(window);
            // GetCaptionRect is taken as relative to the window and moved to the screen: a caption
            // of (0, 0)-(200, 20) in a window at (300, 100) becomes (300, 100)-(500, 120).
            caption.OffsetRect(window.TopLeft());
            if (caption.PtInRect(point) && frame->GetVisibleBarCount() == 1) {
                target = frame->GetFirstVisibleBar();
                return 3;
            }
        }
    }
    if (target != NULL) {
        const BOOL targetFloats = target->GetParentMiniFrame(TRUE) != NULL;
        const BOOL bothMulti = dragged != NULL && (dragged->GetBarStyle() & CBRS_FLOAT_MULTI) != 0 &&
                               (target->GetBarStyle() & CBRS_FLOAT_MULTI) != 0;
        // A docked bar can be a target in any case, a floating one just when both bars carry
        // CBRS_FLOAT_MULTI. If not, the search goes on at the frame's edges.
        if (!targetFloats || bothMulti) {
            // A bar docked at an edge the dragged one may not use ends the search with 0; the
            // frame's edges are not tried behind it.
            if (!targetFloats && (target->GetCurrentAlignment() & allowedAlignment) == 0)
                return 0;
            // The docking bar says itself whether the point tabs (its caption
            // or tabs) or docks beside it (near its border).
            if (auto* pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, target))
                return pane->GetDockingStatus(point, sensitivity);
            return 2;
        }
    }
    target = NULL;
    DWORD alignment = 0;
    BOOL outer = FALSE;
    if (IsPointNearDockSite(point, alignment, outer) && (alignment & allowedAlignment) != 0)
        return 2;
    return 0;
}

// The outer edge is tried first, so where outer and inner bounds coincide the answer is the outer
// one. Both rectangles are kept in client coordinates and converted for the test. outerEdge is not
// written when the frame has no window, so callers set it beforehand.
BOOL CRuzaDockManager::IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outerEdge) const {
    alignment = 0;
    if (m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return FALSE;
    auto* self = const_cast<CRuzaDockManager*>(this);
    CRect outer = m_rectOuterEdgeBounds;
    m_pParentWnd->ClientToScreen(outer);
    if (GetGlobalUtils().GetDockAlignmentAtPoint(point, NULL, m_nDockSensitivity, self, TRUE, alignment,
                                                 m_dwEnabledDockAlignment, outer)) {
        outerEdge = TRUE;
        return TRUE;
    }
    CRect inner = m_rectDockBarBounds;
    m_pParentWnd->ClientToScreen(inner);
    outerEdge = FALSE;
    return GetGlobalUtils().GetDockAlignmentAtPoint(point, NULL, m_nDockSensitivity, self, TRUE, alignment,
                                                    m_dwEnabledDockAlignment, inner);
}

// A bar's contents are searched right after the bar itself, so with a repeated id the match inside
// an earlier bar wins over a later bar of its own. A child that is no CRuzaBaseControlBar is
// dropped by the cast, and the walk goes on.
CRuzaBaseControlBar* CRuzaDockManager::FindListedBarByID(UINT id) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id)
            return bar;
        CWnd* found = NULL;
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, bar))
            found = dockBar->FindBarByID(id);
        else if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar); tabbed != NULL && tabbed->GetSafeHwnd() != NULL)
            found = tabbed->FindBarByID(id);  // The tabs of a docked tabbed pane
        else if (bar->IsKindOf(RUNTIME_CLASS(CRuzaReBar)) && bar->GetSafeHwnd() != NULL)
            found = bar->GetDlgItem((int)id);
        if (auto* result = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, found))
            return result;
    }
    return NULL;
}

// Searches the auto-hide sliders, the listed bars with their contents, this manager's mini frames
// and last the static search of CRuzaMiniFrameWnd, which is not told the manager. The first match
// wins. For a slider just its first bar is compared.
CRuzaBaseControlBar* CRuzaDockManager::FindBarByID(UINT id, BOOL searchMiniFrames) const {
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstAutoHideBars.GetNext(pos));
        CRuzaBaseControlBar* bar = slider != NULL ? slider->GetFirstBar() : NULL;
        if (bar != NULL && bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id)
            return bar;
    }
    if (CRuzaBaseControlBar* bar = FindListedBarByID(id))
        return bar;
    if (!searchMiniFrames)
        return NULL;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        CRuzaBaseControlBar* bar = frame->GetControlBar();
        if (bar != NULL && bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id)
            return bar;
    }
    return CRuzaMiniFrameWnd::FindFloatingBarByID(id);
}

// Compares the edge, not an id. Auto-hide dock bars derive from CRuzaDockBar and can be returned
// too; where an edge has both kinds, fromHead decides which is met first.
CRuzaDockBar* CRuzaDockManager::FindControlBarByID(DWORD alignment, BOOL fromHead) const {
    POSITION pos = fromHead ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    while (pos != NULL) {
        CObject* object = fromHead ? m_lstControlBars.GetNext(pos) : m_lstControlBars.GetPrev(pos);
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object);
        if (dockBar != NULL && dockBar->GetCurrentAlignment() == (alignment & CBRS_ALIGN_ANY))
            return dockBar;
    }
    return NULL;
}

// The id just narrows the search; the pointer comparison decides. A dock bar that finds another
// window under the same id is passed over.
CRuzaDockBar* CRuzaDockManager::FindDockBarForWindow(CWnd* wnd) const {
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
        return NULL;
    const UINT id = (UINT)wnd->GetDlgCtrlID();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, m_lstControlBars.GetNext(pos));
        if (dockBar != NULL && (CWnd*)dockBar->FindBarByID(id) == wnd)
            return dockBar;
    }
    return NULL;
}

// Appends to the list without clearing it. The class must match exactly: a bar of a derived class
// is left out. The contents of a dock bar or tabbed pane come before the container itself.
void CRuzaDockManager::GetControlBarList(CObList& list, BOOL includeAutoHide, CRuntimeClass* barClass,
                                         BOOL includeTabs) const {
    auto append = [&](CObject* object) {
        if (object != NULL && (barClass == NULL || object->GetRuntimeClass() == barClass))
            list.AddTail(object);
    };
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object)) {
            const CObList& docked = dockBar->GetDockedBars();
            for (POSITION each = docked.GetHeadPosition(); each != NULL;)
                append(docked.GetNext(each));
        } else if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaTabbedControlBar, object)) {
            if (includeTabs)
                tabbed->GetTabBars(list, barClass);
        } else if (auto* rebar = DYNAMIC_DOWNCAST(CRuzaReBar, object)) {
            if (m_bControlBarsMenuRebarPanes)
                rebar->GetControlBarList(list, barClass);
        }
        append(object);
    }
    if (includeAutoHide) {
        for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;)
            if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstAutoHideBars.GetNext(pos)))
                append(slider->GetFirstBar());
    }
    // The floating bars of this frame: every pane of a floating group, a
    // floating tabbed pane's tabs when asked for.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        CObList floating;
        // This AddTail overload takes a list and appends its entries, not the list as one item, so
        // the loop below meets the group's panes one by one. The cast is there because the
        // parameter is not const; the source is just read.
        if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, frame))
            floating.AddTail(const_cast<CObList*>(&group->GetContainerManager().GetBars()));
        else if (CRuzaBaseControlBar* bar = frame->GetControlBar())
            floating.AddTail(bar);
        for (POSITION each = floating.GetHeadPosition(); each != NULL;) {
            CObject* object = floating.GetNext(each);
            auto* tabbed = DYNAMIC_DOWNCAST(CRuzaTabbedControlBar, object);
            if (includeTabs && tabbed != NULL && tabbed->GetSafeHwnd() != NULL)
                tabbed->GetTabBars(list, barClass);
            append(object);
        }
    }
}

// ---------------------------------------------------------------- docking

void CRuzaDockManager::DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId, LPCRECT rect) {
    // Three ways lead on after the undocking. A bar that neither resizes nor floats is simply
    // listed at the tail, a resizable one docks to the frame's edge, and a CRuzaControlBar goes to
    // the first dock bar that takes it. An empty list means there is nothing to dock to.
    if (bar == NULL || m_lstControlBars.IsEmpty())
        return;
    bar->UndockControlBar(TRUE);
    if (!bar->CanBeResized() && !bar->CanFloat()) {
        AddControlBar(bar, TRUE, FALSE, FALSE);
        return;
    }
    if (bar->IsResizable()) {
        DWORD alignment = bar->GetCurrentAlignment();
        // Id 0 keeps the bar's current edge. Otherwise the table gives it: 0xE81C means the left
        // edge with a border on the right, provided the bar's enabled alignment shares a bit with
        // that entry. An id that finds no entry ends the call after the bar was undocked.
        if (dockBarId != 0) {
            alignment = 0;
            for (const auto& each : kDockIdAlignments)
                if (each.id == dockBarId && (each.alignment & bar->GetEnabledAlignment()) != 0) {
                    alignment = each.alignment;
                    break;
                }
            if (alignment == 0)
                return;
        }
        bar->DockToFrameWindow(alignment, rect, 1, NULL, -1, FALSE);
        return;
    }
    auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    if (controlBar == NULL)
        return;
    // Id 0 lets any dock bar try, in list order. A refusal by CanBeDocked, CanAcceptBar or the
    // docking itself passes the bar on to the next.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, m_lstControlBars.GetNext(pos));
        if (dockBar == NULL || (dockBarId != 0 && dockBar->GetDockBarID() != dockBarId))
            continue;
        if (!controlBar->CanBeDocked(dockBar) || !dockBar->CanAcceptBar(controlBar))
            continue;
        if (controlBar->DockControlBar(dockBar, rect, RUZA_DM_RECT)) {
            controlBar->InvalidateRect(NULL, TRUE);
            return;
        }
    }
}

// Clears what WaitsForDockDelay remembers and starts the clock anew. The pending group,
// m_pLastMultiMiniFrame, is not touched and is cleared on its own.
void CRuzaDockManager::ResetPendingDock() {
    m_pLastTargetBar = NULL;
    m_statusLast = 0;
    m_clkLastTime = ::GetTickCount();
}

BOOL CRuzaDockManager::IsControlKeyDown() {
    // GetKeyState sets the high bit while the key is down, which makes its signed result negative.
    return m_nMoveControlKey >= 0 ? m_nMoveControlKey : ::GetKeyState(VK_CONTROL) < 0;
}

namespace {

// The frame's rectangle kept on the work area, a caption-high strip of it
// there; TRUE when that moves it.
[[gnu::always_inline]] inline BOOL KeepFrameOnWorkArea(CRuzaMiniFrameWnd* frame, CRect& window) {
    // Calculates without moving anything: OnMoveMiniFrame applies the result, IsQuietMove just
    // asks whether there is one. The rectangle is filled in both cases.
    frame->GetPlacedRect(window);
    const int caption = frame->GetCaptionHeight();
    const CRect margins(caption, caption, caption, caption);
    const CRect before = window;
    GetGlobalUtils().AdjustRectToWorkArea(window, &margins);
    return window != before;
}

}  // namespace

// TRUE lets the frame float on, FALSE says it was docked. With the control key held nothing is
// done at all, not even the correction to the work area. Otherwise the order is: the quiet short
// way, the work area, joining a group, then the bar's own target with its delay.
BOOL CRuzaDockManager::OnMoveMiniFrame(CWnd* wnd) {
    if (IsControlKeyDown())
        return TRUE;
    const BOOL smart = m_pSDManager != NULL && m_pSDManager->AreMarkersShown();
    if (!smart && IsQuietMove(wnd))
        return TRUE;
    // Dropped before anything else, so that each return on the way leaves no record. Just the end
    // of a move that found nothing writes a new one.
    m_quietMove = QuietMove();
    auto* frame = RUZA_KEPT_DOWNCAST(CRuzaMiniFrameWnd, wnd);
    if (frame == NULL || frame->GetSafeHwnd() == NULL)
        return TRUE;
    CRect window;
    if (KeepFrameOnWorkArea(frame, window))
        frame->SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto* bar = RUZA_KEPT_DOWNCAST(CRuzaControlBar, frame->GetControlBar());
    // Whether the bar is a pane counts only for a bar that floats with others
    // or under the markers: a plain toolbar's move never asks.
    const auto isPane = [bar] { return RUZA_KEPT_DOWNCAST(CRuzaDockingControlBar, bar) != NULL; };
    // A frame without a single bar may join a group, as may a pane that floats with others while
    // no markers show. The result is passed on as it is when the group answered the move.
    BOOL joined = TRUE;
    if ((bar == NULL || (!smart && (bar->GetBarStyle() & CBRS_FLOAT_MULTI) != 0 && isPane())) &&
        JoinGroupUnderCursor(frame, joined))
        return joined;
    // No group answered this move, so coming back to the same one starts its delay from the
    // beginning.
    m_pLastMultiMiniFrame = NULL;
    if (bar == NULL || (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0)
        return TRUE;
    CRuzaBaseControlBar* target = NULL;
    // With the markers up only a toolbar's dock bar under the cursor acts
    // here; a pane finds no dock bar, so its look-up is skipped.
    int status = smart && isPane()
                     ? 0
                     : bar->CheckDockStateChange(m_nDockSensitivity, &target);
    // A bar can find itself under the cursor and must not dock into itself.
    if (target == bar)
        status = 0;
    // Status 2 with no target is the frame's edge, which has to wait as well. With the markers up
    // there is no delay: a toolbar docks as soon as a dock bar takes it.
    if ((target != NULL || status == 2) && !smart && WaitsForDockDelay(frame, target, status))
        return TRUE;
    // Nothing waits once reset: the time is read again before it counts.
    if (m_pLastTargetBar != NULL || m_statusLast != 0)
        ResetPendingDock();
    frame->SetDockCheckTimer(0);
    if (status == 1 && target != NULL) {
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, target);
        // When the dock bar does not take it, the frame floats on. No quiet record is written
        // then, as the status is not 0, so the next move tries again in full.
        if (dockBar != NULL && bar->DockByMouse(dockBar))
            return FALSE;
    }
    // Beside a pane or at a frame edge, or as a tab: the floating frame
    // docks itself (toolbars never get these states).
    if (status == 2 && !smart)
        return frame->DockFrame(1, target, RUZA_DM_MOUSE);
    if (status == 3 && !smart) {
        const BOOL keepFloating = frame->DockFrame(2, target, RUZA_DM_MOUSE);
        AdjustDockingLayout(NULL);
        return keepFloating;
    }
    // Nothing waits and nothing changed: the next move asks less while
    // that holds.
    if (status == 0 && target == NULL && !smart && !isPane())
        m_quietMove = QuietMove{frame, frame->GetSafeHwnd(), bar};
    return TRUE;
}

// A toolbar's frame dragged far from the dock bars: its moves change
// nothing but for keeping it on the work area.
BOOL CRuzaDockManager::IsQuietMove(CWnd* wnd) {
    // A running delay for a bar or a group rules the short way out, since its end has to be
    // noticed by the full path.
    if (wnd == NULL || wnd != m_quietMove.frame || m_pLastTargetBar != NULL || m_statusLast != 0 ||
        m_pLastMultiMiniFrame != NULL)
        return FALSE;
    // Needs no check of the type: the pointer equals the one recorded after OnMoveMiniFrame had
    // cast it successfully.
    auto* frame = static_cast<CRuzaMiniFrameWnd*>(wnd);
    auto* bar = RUZA_KEPT_DOWNCAST(CRuzaControlBar, frame->GetControlBar());
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    // Window and bar must be the recorded ones, as a frame can change either and keep its address.
    // The work area is tested last; a frame that has to be moved back is left to the full path,
    // which does the moving.
    return frame->GetSafeHwnd() == m_quietMove.hwnd && !frame->IsDockCheckTimerRunning() && bar != NULL &&
           bar == m_quietMove.bar && bar->AnswersNoDockChangeAt(cursor, m_nDockSensitivity, *this) &&
           !KeepFrameOnWorkArea(frame, window);
}

// A floating group of the same frame under the cursor takes the dragged
// group in once the cursor rested there for the dock delay. TRUE when the
// move is answered here (with result).
BOOL CRuzaDockManager::JoinGroupUnderCursor(CRuzaMiniFrameWnd* frame, BOOL& result) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, MiniFrameFromPoint(cursor, frame, TRUE));
    // Just groups with the same owner window join; another owner leaves the move to the normal
    // docking search.
    if (group == NULL || group->GetOwnerHwnd() != frame->GetOwnerHwnd())
        return FALSE;
    result = TRUE;
    // The first move over a group, or over another one than before, just starts the clock and the
    // frame's timer.
    if (group != m_pLastMultiMiniFrame) {
        m_pLastMultiMiniFrame = group;
        m_clkLastTime = ::GetTickCount();
        frame->SetDockCheckTimer(m_nDockingBarDockDelay);
        return TRUE;
    }
    // Must be exceeded, not just reached: for a group met at tick 1000 with a delay of 220, tick
    // 1220 still waits and tick 1221 joins.
    if (::GetTickCount() - m_clkLastTime <= m_nDockingBarDockDelay)
        return TRUE;
    // The pending state is cleared before the docking, so none of it is left once the frame has
    // gone into the group.
    m_clkLastTime = ::GetTickCount();
    m_pLastMultiMiniFrame = NULL;
    frame->SetDockCheckTimer(0);
    result = group->DockMultiMiniFrame(DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, frame), RUZA_DM_MOUSE);
    return TRUE;
}

// A target docks the bar only after the cursor rested near it for the
// delay; the frame's timer asks again meanwhile. TRUE while it waits.
BOOL CRuzaDockManager::WaitsForDockDelay(CRuzaMiniFrameWnd* frame, CRuzaBaseControlBar* target, int status) {
    UINT delay = 0;
    // The class of the target chooses the delay, and no target at all counts as a docking pane. A
    // target of any other kind leaves it at 0 and docks without waiting.
    if (target != NULL && target->IsKindOf(RUNTIME_CLASS(CRuzaDockBar)))
        delay = m_nToolbarDockDelay;
    else if (target == NULL || target->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar)))
        delay = m_nDockingBarDockDelay;
    if (delay == 0)
        return FALSE;
    // Another target, or another status over the same one, starts the wait again. With the toolbar
    // delay of 200 a dock bar met at tick 1000 waits up to tick 1199 and is taken from 1200 on.
    if (target != m_pLastTargetBar || status != m_statusLast) {
        m_pLastTargetBar = target;
        m_statusLast = status;
        m_clkLastTime = ::GetTickCount();
        frame->SetDockCheckTimer(delay);
    }
    return ::GetTickCount() - m_clkLastTime < delay;
}

// ---------------------------------------------------------------- layout

void CRuzaDockManager::FitBarRect(CRect& rect, DWORD alignment, const CRect& area, BOOL clamp) {
    // Keeps the thickness and stretches the rectangle along its edge. In an area of (0, 0)-(800,
    // 600) a top bar 30 high becomes (0, 0)-(800, 30) wherever it lay before. With clamp a
    // thickness beyond the area is cut at its far side. The sizes are read first because SetRect
    // overwrites the rectangle.
    const int width = rect.Width();
    const int height = rect.Height();
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        rect.SetRect(area.left, area.top, area.left + width, area.bottom);
        if (clamp && rect.Width() > area.Width()) rect.right = area.right;
        break;
    case CBRS_ALIGN_TOP:
        rect.SetRect(area.left, area.top, area.right, area.top + height);
        if (clamp && rect.Height() > area.Height()) rect.bottom = area.bottom;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.SetRect(area.right - width, area.top, area.right, area.bottom);
        if (clamp && rect.Width() > area.Width()) rect.left = area.left;
        break;
    default:
        rect.SetRect(area.left, area.bottom - height, area.right, area.bottom);
        if (clamp && rect.Height() > area.Height()) rect.top = area.top;
        break;
    }
}

// Bounds set for the client area replace the real client rectangle unless they are empty. The
// answer is in client coordinates, and the parent frame must be set.
CRect CRuzaDockManager::GetDockArea() const {
    if (!m_rectClientAreaBounds.IsRectEmpty())
        return m_rectClientAreaBounds;
    CRect client;
    m_pParentWnd->GetClientRect(client);
    return client;
}

// Places one bar at the edge of the remaining area and takes its strip off. The area is in screen
// coordinates and in-out, so bars met earlier in the list lie further out. The returned batch
// handle replaces the one passed in.
HDWP CRuzaDockManager::LayoutOneBar(CRuzaBaseControlBar* bar, CRect& area, HDWP hdwp) {
    const BOOL horizontal = bar->IsHorizontal();
    const DWORD alignment = bar->GetCurrentAlignment();
    CRect rect;
    bar->GetWindowRect(rect);
    // Just the thickness is taken from here, the height of a horizontal bar or the width of a
    // vertical one. FitBarRect supplies the length and the position.
    const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
    if (horizontal) {
        if (alignment & CBRS_ALIGN_TOP)
            rect.bottom = rect.top + size.cy;
        else
            rect.top = rect.bottom - size.cy;
    } else {
        if (alignment & CBRS_ALIGN_LEFT)
            rect.right = rect.left + size.cx;
        else
            rect.left = rect.right - size.cx;
    }
    FitBarRect(rect, alignment, area, bar->IsResizable());
    // The window is placed in its parent's client coordinates, while the untouched screen
    // rectangle is still needed for the cut at the end.
    CRect inParent = rect;
    if (CWnd* parent = bar->GetParent())
        parent->ScreenToClient(inParent);
    if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, bar)) {
        // A dock bar moves at once: its rows fit the new extent.
        dockBar->SetWindowPos(NULL, inParent.left, inParent.top, inParent.Width(), inParent.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE, NULL);
        // A dock bar with no length in the remaining area is moved, but its rows are not fitted to
        // it.
        if ((horizontal ? rect.Width() : rect.Height()) > 0)
            dockBar->ResizeToRect(CRect(0, 0, rect.Width(), rect.Height()));
    } else if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, bar)) {
        // A default slider and its group are laid out as one
        // item; the slider takes the group's inner edge.
        CRect group = rect;
        // It works on a copy, so the rectangle used for the cut below still has the extent of the
        // whole item.
        slider->RepositionBars(group, hdwp);
    } else {
        hdwp = bar->SetWindowPos(NULL, inParent.left, inParent.top, inParent.Width(), inParent.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    }
    // With 0 to 600 left, a top bar 30 high moves the area's top to 30, and the next top bar
    // starts there.
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP: area.top += rect.Height(); break;
    case CBRS_ALIGN_BOTTOM: area.bottom -= rect.Height(); break;
    case CBRS_ALIGN_LEFT: area.left += rect.Width(); break;
    default: area.right -= rect.Width(); break;
    }
    return hdwp;
}

void CRuzaDockManager::AdjustDockingLayout(HDWP hdwp) {
    // Placing the bars can ask for a layout again. The flag turns such nested calls into nothing,
    // as the running pass already places the bars.
    if (m_bLayoutSuspended || m_bAdjustingBarLayout || m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return;
    // Set before the next test, so the inner bounds are the whole dock area when the layout is
    // switched off or no bar is listed.
    m_rectDockBarBounds = GetDockArea();
    if (!m_bEnableAdjustLayout || m_lstControlBars.IsEmpty())
        return;
    // The active in-place frame, when one is, else the frame's own.
    CWnd* topLevel = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (topLevel == NULL || topLevel->GetSafeHwnd() == NULL)
        topLevel = m_pParentWnd->GetTopLevelFrame();
    if (topLevel != NULL && topLevel->IsIconic())
        return;
    m_bAdjustingBarLayout = TRUE;
    // ---- auto-hidden panes: compared after the layout
    const CRect outerBefore = m_rectOuterEdgeBounds;
    // ---- end auto-hidden panes
    m_rectOuterEdgeBounds.SetRectEmpty();
    // A batch handed in stays the caller's to end. In print preview none is opened, and the bars
    // start with a null handle.
    const BOOL ownBatch = hdwp == NULL && !m_bIsPrintPreviewMode;
    if (ownBatch)
        hdwp = ::BeginDeferWindowPos((int)m_lstControlBars.GetCount());
    CRect area = GetDockArea();
    m_pParentWnd->ClientToScreen(area);
    // The outer area is what the last edge bar leaves (an edge bar at the
    // head of the list does not count).
    POSITION afterLast = NULL;
    // Needed beside the position: when the last edge bar ends the list, the position behind it is
    // null, just as with no edge bar at all.
    BOOL hasLast = FALSE;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != NULL; m_lstControlBars.GetPrev(pos)) {
        if (IsEdgeBar(m_lstControlBars.GetAt(pos))) {
            // Takes the position behind the last edge bar. With top, bottom, toolbar that is the
            // toolbar, so the outer bounds are noted after bottom took its strip and before the
            // toolbar takes any.
            if (pos != m_lstControlBars.GetHeadPosition()) {
                hasLast = TRUE;
                afterLast = pos;
                m_lstControlBars.GetNext(afterLast);
            }
            break;
        }
    }
    // The rows of every dock bar are fitted in one pass.
    std::optional<CRuzaDockRowPass> pass(std::in_place);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        BOOL skip = bar->GetSafeHwnd() == NULL;
        // A hidden edge bar is still laid out, except in print preview or while bars are hidden
        // for a delay. Other hidden bars are skipped and take no space.
        if (!skip && (bar->GetStyle() & WS_VISIBLE) == 0) {
            if (IsEdgeBar(bar))
                skip = m_bIsPrintPreviewMode || m_bHiddenForDelay;
            else
                skip = TRUE;
        }
        // A pane in a docked group is placed by its slider
        if (auto* pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar); pane != NULL && pane->GetDefaultSlider() != NULL)
            skip = TRUE;
        if (!skip)
            hdwp = LayoutOneBar(bar, area, hdwp);
        // Stands outside the skip test, so the outer bounds are noted even when the last edge bar
        // itself was not laid out.
        if (hasLast && pos == afterLast)
            m_rectOuterEdgeBounds = area;
    }
    pass.reset();
    m_rectDockBarBounds = area;
    // Without an edge bar behind the head, or with nothing left after the last one, the outer
    // bounds fall back to the inner ones.
    if (m_rectOuterEdgeBounds.IsRectEmpty())
        m_rectOuterEdgeBounds = area;
    m_pParentWnd->ScreenToClient(m_rectDockBarBounds);
    m_pParentWnd->ScreenToClient(m_rectOuterEdgeBounds);
    // ---- auto-hidden panes: a docking area that changed takes them in
    if (m_rectOuterEdgeBounds != outerBefore)
        HideAutoHideBars(NULL, TRUE);
    // ---- end auto-hidden panes
    CalcAutoHideCorners();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, m_lstControlBars.GetNext(pos));
        if (dockBar != NULL && dockBar->GetSafeHwnd() != NULL && dockBar->GetCurrentAlignment() == CBRS_ALIGN_RIGHT)
            dockBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
    // Windows placed through the batch move here. The corners could be worked out before this
    // because LayoutOneBar moves dock bars at once, outside the batch. A null handle means there
    // is no batch to end.
    if (ownBatch && hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
    m_bAdjustingBarLayout = FALSE;
}

// Where two auto-hide bars meet at a corner, the one that runs through it gets the other's
// thickness as an offset. Example: a top bar at (0, 0)-(800, 25) and a left one at (0, 25)-(20,
// 600). The left bar's top equals the top bar's bottom, so the top bar gets a left offset of 20.
// The offsets are set to 0 first, as a corner may have gone since the last layout.
void CRuzaDockManager::CalcAutoHideCorners() {
    CObList bars;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, m_lstControlBars.GetNext(pos));
        if (bar != NULL && bar->GetSafeHwnd() != NULL) {
            bar->SetOffsetLeft(0);
            bar->SetOffsetRight(0);
            bars.AddTail(bar);
        }
    }
    // Each row: A's edge, B's edge, then what A meeting B at a corner sets.
    enum Side { Left, Top, Right, Bottom };
    for (POSITION posA = bars.GetHeadPosition(); posA != NULL;) {
        auto* a = static_cast<CRuzaAutoHideDockBar*>(bars.GetNext(posA));
        CRect ra;
        a->GetWindowRect(ra);
        for (POSITION posB = bars.GetHeadPosition(); posB != NULL;) {
            auto* b = static_cast<CRuzaAutoHideDockBar*>(bars.GetNext(posB));
            CRect rb;
            b->GetWindowRect(rb);
            // Parallel bars share no corner, and an empty bar has no thickness to give. Pairs come
            // up in both orders, but the branches below name one order of edges for each corner,
            // so a meeting is handled once.
            if (b == a || rb.IsRectEmpty() || a->IsHorizontal() == b->IsHorizontal())
                continue;
            const DWORD ea = a->GetCurrentAlignment();
            const DWORD eb = b->GetCurrentAlignment();
            if (ea == CBRS_ALIGN_LEFT && eb == CBRS_ALIGN_TOP) {
                if (ra.top == rb.bottom) b->SetOffsetLeft(ra.Width());
                if (ra.right == rb.left) a->SetOffsetLeft(rb.Height());
            } else if (ea == CBRS_ALIGN_TOP && eb == CBRS_ALIGN_RIGHT) {
                if (ra.right == rb.left) b->SetOffsetLeft(ra.Height());
                if (ra.bottom == rb.top) a->SetOffsetRight(rb.Width());
            } else if (ea == CBRS_ALIGN_RIGHT && eb == CBRS_ALIGN_BOTTOM) {
                if (ra.bottom == rb.top) b->SetOffsetRight(ra.Width());
                if (ra.left == rb.right) a->SetOffsetRight(rb.Height());
            } else if (ea == CBRS_ALIGN_LEFT && eb == CBRS_ALIGN_BOTTOM) {
                if (ra.bottom == rb.top) b->SetOffsetLeft(ra.Width());
                if (ra.right == rb.left) a->SetOffsetRight(rb.Height());
            }
        }
    }
}

// The bars and the mini frames adjust themselves first, then the docked bars are placed with the
// result. The flag keeps a request that comes back from one of them from starting the round again.
void CRuzaDockManager::RecalcFrameLayout(BOOL) {
    if (m_bLayoutSuspended || m_bInRecalcLayout || m_bSizeFrame || !m_bEnableAdjustLayout)
        return;
    m_bInRecalcLayout = TRUE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos))->AdjustLayout();
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->RecalcLayout();
    AdjustDockingLayout(NULL);
    m_bInRecalcLayout = FALSE;
}

// The rows come first, because the layout after them asks each dock bar for its thickness.
void CRuzaDockManager::UpdateAllDockBarsLayout() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, m_lstControlBars.GetNext(pos)))
            dockBar->UpdateRowsLayout();
    AdjustDockingLayout(NULL);
}

void CRuzaDockManager::UpdateFramesAfterStyleChange() {
    // SWP_FRAMECHANGED makes the window work out its non-client area again. The size and move
    // flags make the -1 values below count for nothing.
    constexpr UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() != NULL)
            bar->SetWindowPos(NULL, -1, -1, -1, -1, kFrameChanged, NULL);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (frame->GetSafeHwnd() == NULL)
            continue;
        frame->SetWindowPos(NULL, -1, -1, -1, -1, kFrameChanged);
        frame->OnBarRecalcLayout();
    }
}

// Caps the thickness of a docked bar at a percentage of the inner bounds and answers TRUE when the
// cap was applied, also when it was just met. With a setting of 50 and bounds 600 high, a top bar
// of 400 gets 300. The side that lies at the dock edge stays and the other one moves.
BOOL CRuzaDockManager::AdjustRectToClientArea(CRect& rect, DWORD alignment) {
    const int percent = GetGlobalData().dockedBarMaxPercent;
    const int dy = m_rectDockBarBounds.Height() * percent / 100;
    const int dx = m_rectDockBarBounds.Width() * percent / 100;
    const BOOL rtl = m_pParentWnd != NULL && m_pParentWnd->GetSafeHwnd() != NULL &&
                     (m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if ((alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 && rect.Height() >= dy) {
        if (alignment & CBRS_ALIGN_TOP)
            rect.bottom = rect.top + dy;
        else
            rect.top = rect.bottom - dy;
        return TRUE;
    }
    if ((alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0) {
        if (rect.Width() < dx)
            return FALSE;
        // In a right-to-left frame client coordinates are mirrored, so a left-aligned bar keeps
        // its right side there and a right-aligned one its left.
        const BOOL keepLeft = ((alignment & CBRS_ALIGN_LEFT) != 0) != rtl;
        if (keepLeft)
            rect.right = rect.left + dx;
        else
            rect.left = rect.right - dx;
        return TRUE;
    }
    return FALSE;
}

// Hidden states, broadcasts and the bars menu: RuzaDockManagerState.cpp.

// ---------------------------------------------------------------- state

void CRuzaDockManager::CollectStateBars(CObList& bars) const {
    // Appends the bars docked in each dock bar, then the single bars of the mini frames. Bars that
    // stand directly in the main list and frames without a single bar are not taken. The list form
    // of AddTail adds the entries one by one.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object))
            bars.AddTail(const_cast<CObList*>(&dockBar->GetDockedBars()));
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;)
        if (CRuzaBaseControlBar* bar = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->GetControlBar())
            bars.AddTail(bar);
}

// Saving, loading and applying the layout: RuzaDockManagerState.cpp.

// Floating frames and docking panes
BOOL CRuzaDockManager::m_bAutoHideVisibleOption = FALSE;

void CRuzaDockManager::HideLayoutSmartMarkers() {
    if (m_pSDManager != NULL)
        m_pSDManager->ShowMarkers(FALSE);
}

// Makes the marker manager on first use and owns it. After a look change the object is replaced,
// so a pointer from an earlier call must not be kept from one drag to the next.
CRuzaSmartDockingManager* CRuzaDockManager::GetSmartDockingManager() {
    // A look change mid-drag waits until the drag is over.
    if (m_bSDParamsModified && (m_pSDManager == NULL || !m_pSDManager->IsStarted())) {
        delete m_pSDManager;
        m_pSDManager = NULL;
        m_bSDParamsModified = FALSE;
    }
    if (m_pSDManager == NULL) {
        m_pSDManager = new CRuzaSmartDockingManager;
        m_pSDManager->Create(m_pParentWnd);
    }
    return m_pSDManager;
}

// Unlike GetSmartDockingManager it makes nothing, so it can be asked without side effects.
BOOL CRuzaDockManager::IsSmartDockingActive() const {
    return m_pSDManager != NULL && m_pSDManager->IsCreated() && m_pSDManager->IsStarted();
}

// What the drag frame asks while a bar is dragged
void CRuzaDockManager::LockUpdate(BOOL lock) {
    if (lock) {
        // Nothing is locked while a smart drag runs. Locks are not counted either: a second one is
        // ignored, and a single unlock ends the lock.
        const BOOL smart = m_pSDManager != NULL && m_pSDManager->IsCreated() && m_pSDManager->IsStarted();
        if (smart || m_bLockUpdate || m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL) return;
        // The platform refuses while another window holds the lock. The flag then stays FALSE, the
        // windows below are left alone, and the later unlock does nothing.
        m_bLockUpdate = m_pParentWnd->LockWindowUpdate();
        if (!m_bLockUpdate) return;
    } else {
        if (!m_bLockUpdate) return;
        ::LockWindowUpdate(NULL);
        m_bLockUpdate = FALSE;
    }
    auto touch = [lock](CWnd* window) {
        if (window == NULL || window->GetSafeHwnd() == NULL) return;
        window->ValidateRect(NULL);
        window->UpdateWindow();
        // The platform locks one window at a time: the dock site holds it.
        if (!lock) window->UnlockWindowUpdate();
    };
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;)
        touch(DYNAMIC_DOWNCAST(CWnd, m_lstMiniFrames.GetNext(pos)));
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        touch(DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetNext(pos)));
}

// Foretells where the dragged window would dock, in screen coordinates; an empty rectangle with
// onCaptionOrTab FALSE means nowhere. A floating group under the point is asked first, then the
// slider of the pane there, then the frame's edges. The outputs are cleared at the start, so each
// early return reads as nowhere.
void CRuzaDockManager::CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& onCaptionOrTab,
                                              CRuzaDockingControlBar*& target) {
    rect.SetRectEmpty();
    onCaptionOrTab = FALSE;
    target = NULL;
    if (IsControlKeyDown() || dragged == NULL || m_pParentWnd == NULL) return;
    auto* frame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, dragged);
    // A floating group under the point places the dragged window itself.
    if (auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, MiniFrameFromPoint(point, frame, FALSE));
        group != NULL && group != dragged) {
        CRuzaBaseControlBar* draggedBar =
            frame != NULL ? frame->GetFirstVisibleBar() : DYNAMIC_DOWNCAST(CRuzaBaseControlBar, dragged);
        group->GetCaptionButtonsRect(draggedBar, point, rect, onCaptionOrTab, NULL);
        // Either a rectangle or the caption flag counts as the group's answer. With neither, the
        // docked bars and the edges are still tried.
        if (!rect.IsRectEmpty() || onCaptionOrTab) {
            target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, group->ControlBarFromPoint(point, m_nDockSensitivity, TRUE));
            return;
        }
        onCaptionOrTab = FALSE;
    }
    const BOOL smart = m_pSDManager != NULL && m_pSDManager->IsCreated() && m_pSDManager->IsStarted();
    const CRuzaBaseControlBar* exclude = NULL;
    // Just a smart drag leaves the dragged frame's own bar out of the look-up; otherwise that bar
    // can be found and is dropped by the tests below.
    if (smart && frame != NULL) exclude = frame->GetControlBar();
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar,
                                 ControlBarFromPoint(point, m_nDockSensitivity, TRUE, NULL, TRUE, exclude));
    if (bar != NULL && bar != dragged && bar->GetDefaultSlider() != NULL) {
        // A pane the frame cannot be attached to ends the search with an empty rectangle; the
        // frame's edges are not offered behind it.
        if (frame != NULL && !frame->CanBeAttachedTo(bar)) return;
        if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(bar->GetDefaultSlider()))) {
            slider->CalcExpectedDockedRect(dragged, point, rect, onCaptionOrTab, target);
            return;
        }
    }
    DWORD alignment = 0;
    BOOL outer = FALSE;
    if (!IsPointNearDockSite(point, alignment, outer)) return;
    CRuzaBaseControlBar* draggedBar = frame != NULL ? DYNAMIC_DOWNCAST(CRuzaControlBar, frame->GetControlBar())
                                                    : DYNAMIC_DOWNCAST(CRuzaBaseControlBar, dragged);
    if (draggedBar == NULL || (draggedBar->GetEnabledAlignment() & alignment) == 0) return;
    // The bounds are in client coordinates and stay so until the last line. The dragged window
    // gives the thickness: one 300 wide at the left edge of bounds from 0 to 800 yields 0 to 300,
    // before the cap.
    rect = outer ? m_rectOuterEdgeBounds : m_rectDockBarBounds;
    CRect window;
    dragged->GetWindowRect(window);
    DWORD side = alignment;
    // Left and right change places because the client coordinates of such a frame are mirrored.
    if ((m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        if (side == CBRS_ALIGN_LEFT) side = CBRS_ALIGN_RIGHT;
        else if (side == CBRS_ALIGN_RIGHT) side = CBRS_ALIGN_LEFT;
    }
    switch (side) {
    case CBRS_ALIGN_LEFT: rect.right = rect.left + window.Width(); break;
    case CBRS_ALIGN_RIGHT: rect.left = rect.right - window.Width(); break;
    case CBRS_ALIGN_TOP: rect.bottom = rect.top + window.Height(); break;
    default: rect.top = rect.bottom - window.Height(); break;
    }
    // Gets the alignment and not the swapped side, as AdjustRectToClientArea allows for the
    // mirroring itself; swapping twice would cut the wrong side.
    AdjustRectToClientArea(rect, alignment);
    m_pParentWnd->ClientToScreen(&rect);
}
