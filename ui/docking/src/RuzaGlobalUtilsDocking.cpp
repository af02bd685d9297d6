// The layer's operations on bars and their docking: a window's dock manager
// (a frame's through its frame site), a frame's forced re-layout, where a
// dragged bar would dock.
#include "ui/foundation/RuzaGlobalUtils.h"

#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"

namespace {

// Control-bar style bit: the bar may share a floating frame with others.
constexpr DWORD kFloatMulti = 0x40;

// The side each smart-docking marker stands for: the four side markers for
// docking outside, the central group's four sides for docking inside.
constexpr DWORD kOutsideMarkerSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
constexpr int kFirstInsideMarker = 4;

// Maps a marker number to a docking side, 0 meaning none. Outside docking takes markers 0 to 3,
// inside docking 4 to 7: inside, marker 5 gives index 1, the right side, while the same marker
// asked about outside docking keeps index 5 and gives 0.
DWORD MarkerSide(int marker, BOOL outside) {
    const int index = outside ? marker : marker - kFirstInsideMarker;
    return index >= 0 && index < 4 ? kOutsideMarkerSides[index] : 0;
}

}  // namespace

// Climbs from the window to the manager in charge of it. A frame site answers at once, a dialog
// ends the search with NULL, and a mini frame gives its own manager or hands the search on to its
// owner. Any other kind of window ends it too, so callers start from a frame or a bar's parent.
CRuzaDockManager* CRuzaGlobalUtils::GetDockManager(CWnd* window) {
    while (window != nullptr) {
        // The frame kinds of the layer are its frame sites.
        if (CRuzaFrameSite* site = CRuzaFrameSite::Of(window))
            return CRuzaDockManager::Of(site->SiteDockManager());
        if (IsDialogWindow(window)) {
            // A side effect of the search: meeting a dialog that is the main window sets a flag,
            // which is not cleared here.
            if (IsMainWindow(window->GetSafeHwnd()))
                dialogMainWindow = TRUE;
            return nullptr;
        }
        CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window);
        if (miniFrame == nullptr)
            return nullptr;
        if (miniFrame->m_pDockManager != nullptr)
            return miniFrame->m_pDockManager;
        // The flag picks how to climb: by the owner handle stored at creation, or by what
        // GetParent reports.
        window = useMiniFrameOwnerHandle ? CWnd::FromHandlePermanent(miniFrame->m_hWndOwner) : miniFrame->GetParent();
    }
    return nullptr;
}

void CRuzaGlobalUtils::ForceAdjustLayout(CRuzaDockManager* manager, BOOL force, BOOL evenIfHidden,
                                         BOOL frameChanged) {
    if (manager == nullptr || (!force && !CRuzaDockManager::m_bForceAdjustLayout))
        return;
    CFrameWnd* frame = manager->GetDockSiteFrameWnd();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    if (!frame->IsWindowVisible() && !evenIfHidden)
        return;
    // The main frames, SDI and MDI.
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(frame); site != nullptr && site->IsMainFrameSite())
        frameWasMaximized = (frame->GetStyle() & WS_MAXIMIZE) != 0;

    CRect rect;
    frame->GetWindowRect(rect);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // Windows sends WM_SIZE only when the size really changes, so an 800 x 600 frame is made 801 x
    // 601 and then put back, which gives two rounds of size messages. Redraw is off in between so
    // that the extra pixel does not show.
    frame->SendMessage(WM_SETREDRAW, FALSE);
    frame->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
    frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
    frame->SendMessage(WM_SETREDRAW, TRUE);
    if (frameChanged)
        frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The maximized state was noted only for the resizes above and must not outlast them.
    frameWasMaximized = FALSE;
    // What changed while redraw was off has not been painted, so the frame and its children are
    // repainted here at once.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CRuzaGlobalUtils::GetDockAlignmentAtPoint(CPoint point, CWnd* window, int sensitivity,
                                               CRuzaDockManager* manager, BOOL outside, DWORD& alignment,
                                               DWORD allowed, LPCRECT rect) {
    if (manager == nullptr && window != nullptr)
        manager = GetDockManager(window->GetParent());
    const CRuzaSmartDockingManager* smart = manager != nullptr ? manager->m_pSDManager : nullptr;
    if (smart != nullptr && smart->AreMarkersShown()) {
        // Once markers are on show they alone decide: a cursor off the markers means no docking,
        // however near an edge it is. The allowed sides are not consulted on this path.
        const DWORD side = MarkerSide(smart->GetHighlightedMarker(), outside);
        if (side == 0)
            return FALSE;
        alignment = side;
        return TRUE;
    }

    CRect r;
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->GetWindowRect(r);
    else if (rect != nullptr)
        r = *rect;
    else
        return FALSE;

    int captionHeight = 0;
    int bottomTabHeight = 0;
    if (CRuzaDockingControlBar* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, window)) {
        captionHeight = bar->GetCaptionHeight();
        CRect tabTop, tabBottom;
        bar->GetTabArea(tabTop, tabBottom);
        bottomTabHeight = tabBottom.Height();
    }

    const int s = sensitivity;
    struct Band {
        CRect rect;
        DWORD side;
    };
    // Outside docking takes the strips just outside the edges; inside
    // docking the strips across them, the top one down past the caption
    // and the bottom one up past the lower tab area.
    const Band bands[] = {
        {outside ? CRect(r.left - s, r.top - s, r.right + s, r.top)
                 : CRect(r.left - s, r.top - s, r.right + s, r.top + s + captionHeight),
         CBRS_ALIGN_TOP},
        {outside ? CRect(r.left - s, r.top - s, r.left, r.bottom + s)
                 : CRect(r.left - s, r.top - s, r.left + s, r.bottom + s),
         CBRS_ALIGN_LEFT},
        {outside ? CRect(r.left - s, r.bottom, r.right + s, r.bottom + s)
                 : CRect(r.left - s, r.bottom - s - bottomTabHeight, r.right + s, r.bottom + s),
         CBRS_ALIGN_BOTTOM},
        {outside ? CRect(r.right, r.top - s, r.right + s, r.bottom + s)
                 : CRect(r.right - s, r.top - s, r.right + s, r.bottom + s),
         CBRS_ALIGN_RIGHT},
    };
    // The strips overlap at the corners and the first match wins, in the order top, left, bottom,
    // right. For outside docking with the top left corner at 100, 100 and a sensitivity of 10, the
    // point 95, 95 lies in both the top and the left strip and docks to the top, or to the left if
    // the top is not allowed. With no match, alignment keeps the caller's value.
    for (const Band& band : bands) {
        if ((allowed & band.side) != 0 && band.rect.PtInRect(point)) {
            alignment = band.side;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CRuzaGlobalUtils::FindDockTarget(CRuzaBarContainerManager* container, CPoint point, CWnd*& bar,
                                      DWORD& alignment, BOOL& tabArea, BOOL& caption) {
    // The search always succeeds; bar stays NULL when nothing qualifies.
    bar = nullptr;
    if (container == nullptr)
        return TRUE;
    CRuzaDockingControlBar* found = nullptr;
    // A caption hit names no side, so alignment stays as the caller set it.
    if (container->GetBarInCaption(point, found)) {
        bar = found;
        caption = TRUE;
        return TRUE;
    }
    const int sensitivity = CRuzaDockManager::m_nDockSensitivity;
    found = container->ControlBarFromPoint(point, sensitivity, TRUE, tabArea, caption);
    if (found == nullptr) {
        BOOL looseTabArea = FALSE, looseCaption = FALSE;
        container->ControlBarFromPoint(point, sensitivity, FALSE, looseTabArea, looseCaption);
        return TRUE;
    }
    if (tabArea || caption) {
        bar = found;
        return TRUE;
    }
    // With no manager given, the one of the found bar's parent is looked up, so markers on show
    // decide here as well.
    if (GetDockAlignmentAtPoint(point, found, sensitivity, nullptr, FALSE, alignment, CBRS_ALIGN_ANY, nullptr))
        bar = found;
    return TRUE;
}

// Predicts where the dragged window would dock. An empty rect means that it would not: each
// refusal below returns with the rect still empty, though target may already be set by then, so
// the rect is what tells the outcome.
void CRuzaGlobalUtils::CalcExpectedDockedRect(CRuzaBarContainerManager* container, CWnd* dragged, CPoint point,
                                              CRect& rect, BOOL& onCaptionOrTab,
                                              CRuzaDockingControlBar*& target) {
    rect.SetRectEmpty();
    onCaptionOrTab = FALSE;
    target = nullptr;
    // Starts as all sides because a caption or tab hit sets none; the side test further down then
    // passes for a bar with at least one side enabled.
    DWORD alignment = CBRS_ALIGN_ANY;
    // Ctrl held keeps the dragged window floating.
    if (::GetKeyState(VK_CONTROL) < 0 || dragged == nullptr)
        return;

    CWnd* found = nullptr;
    BOOL tabArea = FALSE;
    BOOL caption = FALSE;
    if (!FindDockTarget(container, point, found, alignment, tabArea, caption))
        return;
    target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, found);
    if (target == nullptr)
        return;

    CRuzaMiniFrameWnd* draggedFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, dragged);
    CRuzaBaseControlBar* draggedBar = draggedFrame != nullptr ? draggedFrame->GetFirstVisibleBar()
                                                              : DYNAMIC_DOWNCAST(CRuzaBaseControlBar, dragged);
    if (draggedBar == nullptr)
        return;

    const DWORD targetEnabled = target->GetEnabledAlignment();
    const DWORD draggedEnabled = draggedBar->GetEnabledAlignment();
    const BOOL targetFloats = target->GetParentMiniFrame() != nullptr;
    // A floating target takes only a bar with exactly the same allowed sides; a docked one takes a
    // bar that may dock on the side where the target stands now.
    if (targetFloats && draggedEnabled != targetEnabled)
        return;
    if (!targetFloats && (draggedEnabled & target->GetCurrentAlignment()) == 0)
        return;

    if (tabArea || caption) {
        // Joining by caption or tab needs the target's consent, a window that can be attached and
        // equal allowed sides.
        onCaptionOrTab =
            target->CanAcceptBar(draggedBar) && CanBeAttached(dragged) && draggedEnabled == targetEnabled;
        if (!onCaptionOrTab)
            return;
    }
    CRuzaBaseControlBar* draggedAsBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, dragged);
    if ((targetFloats && !CanFloatMulti(dragged)) ||
        (draggedAsBar != nullptr && !target->CanAcceptBar(draggedAsBar))) {
        onCaptionOrTab = FALSE;
        return;
    }
    // A window cannot dock into itself, nor a mini frame into a bar that it carries.
    if (target == dragged || (draggedFrame != nullptr && target->GetParentMiniFrame() == draggedFrame)) {
        onCaptionOrTab = FALSE;
        return;
    }
    if ((draggedEnabled & alignment) == 0 && !CRuzaDockManager::m_bIgnoreEnabledAlignment)
        return;

    CRect targetRect, draggedRect, sliderRect;
    target->GetWindowRect(targetRect);
    dragged->GetWindowRect(draggedRect);
    CSize targetMin(0, 0), draggedMin(0, 0);
    target->GetMinSize(targetMin);
    if (CRuzaControlBar* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, draggedBar))
        controlBar->GetMinSize(draggedMin);
    int sliderStyle = 0;
    // The container turns draggedRect from where the window is now into where it would dock.
    container->CalcExpectedDockedRect(targetRect, draggedRect, sliderRect, sliderStyle, alignment, targetMin,
                                      draggedMin);
    rect = draggedRect;
}

// Each bar is hidden while its parent changes, put just off the new parent's top left corner and
// shown again, so it stays out of sight until a layout places it: a 200 x 30 bar goes to -200,
// -30. Sliders only change parent. The list itself is not altered.
void CRuzaGlobalUtils::ReparentBars(CObList& bars, CWnd* newParent, BOOL visibleOnly) {
    for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
        CWnd* bar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos));
        if (bar == nullptr || (visibleOnly && (bar->GetStyle() & WS_VISIBLE) == 0))
            continue;
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaSlider))) {
            bar->SetParent(newParent);
            continue;
        }
        CRect rect;
        bar->GetWindowRect(rect);
        bar->ShowWindow(SW_HIDE);
        bar->SetParent(newParent);
        const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (CRuzaBaseControlBar* controlBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, bar))
            controlBar->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, flags);
        else
            bar->SetWindowPos(nullptr, -rect.Width(), -rect.Height(), 0, 0, flags);
        bar->ShowWindow(SW_SHOW);
    }
}

BOOL CRuzaGlobalUtils::CanBeAttached(CWnd* window) const {
    if (CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window))
        return miniFrame->CanBeTabbed();
    if (CRuzaBaseControlBar* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, window))
        return bar->CanBeAttached();
    return FALSE;
}

// A mini frame is judged by the bar it holds. A tabbed bar already inside a multi mini frame
// passes whatever its style says; otherwise the style bit decides.
BOOL CRuzaGlobalUtils::CanFloatMulti(CWnd* window) const {
    if (CRuzaMiniFrameWnd* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, window))
        window = miniFrame->GetControlBar();
    CRuzaBaseControlBar* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, window);
    if (bar == nullptr)
        return FALSE;
    if (bar->IsTabbed()) {
        CRuzaMiniFrameWnd* parent = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE));
        if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd)))
            return TRUE;
    }
    return (bar->GetControlBarStyle() & kFloatMulti) != 0;
}
