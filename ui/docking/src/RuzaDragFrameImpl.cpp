/*
 * Shows where a dragged bar or mini frame would land: an inverted outline on the screen, a preview
 * from the smart docking manager, or a dummy tab in a tabbed bar. StartDrawDragFrame records the
 * starting point, MoveDragFrame chooses and updates the feedback, and EndDrawDragFrame removes it
 * and, on reset, keeps the target that was hit. These steps share m_nInsertedTabID: -1 means no
 * tab is shown, another value that a dummy tab or tab outline stands on m_hwndTabTarget. Outlines
 * are drawn by inversion, so m_drawnFrames records which are on the screen.
 */
#include "ui/toolbars/RuzaDragFrameImpl.h"

#include "afx/wnd.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaDummyDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <cstdlib>

namespace {
// The drag threshold, read once for the whole run.
const SIZE& RuzaDragFrameThreshold() {
    static const SIZE threshold = {::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)};
    return threshold;
}
// The tab outline: its left edge this far in, this wide.
constexpr int kRuzaDragFrameTabInset = 10;
constexpr int kRuzaDragFrameTabWidth = 40;
// A floating outline keeps the cursor this far from its left (or top).
constexpr int kRuzaDragFrameCursorGap = 5;
// Tabbed bar with a dummy tab: more than one visible tab with close
// buttons, at least one without.
BOOL RuzaDragFrameTakesDummyTab(CRuzaBaseTabbedBar* tabbed) {
    CRuzaBaseTabWnd* tabs = tabbed != NULL ? tabbed->GetUnderlinedWindow() : NULL;
    if (tabs == NULL || tabs->GetSafeHwnd() == NULL) return FALSE;
    const int visible = tabbed->GetVisibleTabsNum();
    return tabbed->GetTabCloseMode() ? visible > 1 : visible >= 1;
}
}  // namespace

CRuzaDragFrameImpl::~CRuzaDragFrameImpl() {
    // The dummy window has to outlive this call, because RemoveDummyTab compares the tab's window
    // with m_pWndDummy before it removes the tab. Outlines are then erased while the update lock
    // is still held.
    RemoveDummyTab(NULL);
    EraseAllDrawn();
    ReleaseLock();
    if (m_pWndDummy != nullptr) {
        if (m_pWndDummy->GetSafeHwnd() != NULL) m_pWndDummy->DestroyWindow();
        delete m_pWndDummy;
        m_pWndDummy = nullptr;
    }
}

CRuzaControlBar* CRuzaDragFrameImpl::BarOf(HWND hwnd) {
    // Targets are remembered as handles because their windows can be destroyed during a drag. A
    // handle that is no longer a window, or belongs to something other than a docking bar, gives
    // null here.
    if (hwnd == NULL || !::IsWindow(hwnd)) return nullptr;
    return DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(hwnd));
}

// The stored manager pointer counts only while its dock site window exists. Once that window is
// gone this returns null, and MoveDragFrame binds to the dragged window again.
CRuzaDockLayout* CRuzaDragFrameImpl::Manager() const {
    if (m_pDockManager == nullptr || m_hwndDockSite == NULL || !::IsWindow(m_hwndDockSite)) return nullptr;
    return m_pDockManager;
}

// TRUE implies that Manager() is not null, which is why callers use manager->m_pSDManager after
// this test without checking the manager again.
BOOL CRuzaDragFrameImpl::IsSmart() const {
    CRuzaDockManager* manager = CRuzaDockManager::Of(Manager());
    CRuzaSmartDockingManager* smart = manager != nullptr ? manager->m_pSDManager : nullptr;
    return smart != nullptr && smart->IsCreated() && smart->IsStarted();
}

void CRuzaDragFrameImpl::BindToWindow(CWnd* dragged) {
    m_pDraggedWnd = dragged;
    m_hwndDragged = dragged != nullptr ? dragged->GetSafeHwnd() : NULL;
    // Cleared first, so that each early return below leaves the object unbound instead of tied to
    // the manager of an earlier window.
    m_pDockManager = nullptr;
    m_hwndDockSite = NULL;
    if (dragged == nullptr) return;
    CWnd* site = nullptr;
    if (auto* frame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, dragged)) {
        site = frame->m_hWndOwner != NULL ? CWnd::FromHandlePermanent(frame->m_hWndOwner) : nullptr;
    } else if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, dragged)) {
        CRuzaMiniFrameWnd* floating = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE));
        if (floating != nullptr)
            site = floating->m_hWndOwner != NULL ? CWnd::FromHandlePermanent(floating->m_hWndOwner) : nullptr;
        else
            site = bar->GetDockSiteFrameWnd();
    }
    if (site == nullptr) return;
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(site);
    m_pDockManager = manager;
    // Without a dock site frame m_hwndDockSite stays NULL, and Manager() then returns null even
    // though m_pDockManager is set.
    if (manager != nullptr && manager->GetDockSiteFrameWnd() != nullptr)
        m_hwndDockSite = manager->GetDockSiteFrameWnd()->GetSafeHwnd();
}

void CRuzaDragFrameImpl::StartDrawDragFrame() {
    // Reset sets m_ptHot to (-1, -1), so the cursor has to be read after it.
    Reset();
    ::GetCursorPos(&m_ptHot);
}

// Only forgets the tab state and does not take a tab or an outline away. m_hwndTarget,
// m_drawnFrames and the update lock are left as they are, so feedback still showing must be
// removed first.
void CRuzaDragFrameImpl::Reset() {
    m_ptHot = CPoint(-1, -1);
    m_rectDrag.SetRectEmpty();
    m_rectExpectedDocked.SetRectEmpty();
    m_hwndFinalTarget = NULL;
    m_hwndTabTarget = NULL;
    m_bDockToTab = FALSE;
    m_bDragStarted = FALSE;
    m_nInsertedTabID = -1;
}

BOOL CRuzaDragFrameImpl::CreateDummyBar() {
    if (m_pWndDummy != nullptr && m_pWndDummy->GetSafeHwnd() != NULL) return TRUE;
    // A dummy whose window went with a destroyed target is made again.
    delete m_pWndDummy;
    m_pWndDummy = nullptr;
    CWnd* parent = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (parent == nullptr || parent->GetSafeHwnd() == NULL)
        parent = m_pDraggedWnd != nullptr && m_pDraggedWnd->GetSafeHwnd() != NULL ? m_pDraggedWnd->GetTopLevelFrame()
                                                                                   : nullptr;
    if (parent == nullptr) return FALSE;
    auto* dummy = new CRuzaDummyDockingControlBar;
    // Created with an empty rectangle and without WS_VISIBLE, so the bar itself does not appear;
    // it only serves as the window behind the dummy tab.
    if (!dummy->CreateEx(0, L"", parent, CRect(0, 0, 0, 0), FALSE, (UINT)-2, WS_CHILD, 0x20, 0xF, NULL)) {
        delete dummy;
        return FALSE;  // no dummy bar: no dummy tab
    }
    m_pWndDummy = dummy;
    return TRUE;
}

void CRuzaDragFrameImpl::MoveDragFrame(BOOL force) {
    m_hwndFinalTarget = NULL;
    if (m_pDraggedWnd == nullptr || m_pDraggedWnd->GetSafeHwnd() == NULL) return;
    if (Manager() == nullptr) BindToWindow(m_pDraggedWnd);
    CRuzaDockManager* manager = CRuzaDockManager::Of(Manager());
    if (manager == nullptr) return;
    CreateDummyBar();

    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CPoint offset = cursor - m_ptHot;
    const SIZE& threshold = RuzaDragFrameThreshold();
    // The threshold applies only until m_rectDrag is filled. With a threshold of 4 by 4, an offset
    // of (3, 3) is ignored and (4, 0) starts the drag; after that even a one-pixel move is
    // followed.
    if (std::abs(offset.x) < threshold.cx && std::abs(offset.y) < threshold.cy && m_rectDrag.IsRectEmpty() && !force)
        return;

    m_bDragStarted = TRUE;
    manager->LockUpdate(TRUE);
    if (manager->IsWindowUpdateLocked()) m_bLockTaken = TRUE;

    // Taken before CalcExpectedDockedRect overwrites m_rectExpectedDocked, because DrawOutline
    // needs the previous rectangle to erase it.
    CRect oldRect = !m_rectExpectedDocked.IsRectEmpty() ? m_rectExpectedDocked : m_rectDrag;
    BOOL firstTime = FALSE;
    if (m_rectDrag.IsRectEmpty()) {
        firstTime = TRUE;
        m_pDraggedWnd->GetWindowRect(m_rectDrag);
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pDraggedWnd);
        // A docked bar can be much larger or smaller than its floating frame, so the outline takes
        // the size of its most recent floating rectangle, if there is one.
        if (bar != nullptr && !m_pDraggedWnd->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd)) &&
            bar->GetParentMiniFrame(TRUE) == nullptr) {
            const CRect floating = bar->GetRecentDockInfo().GetRecentFloatingRect();
            if (!floating.IsRectEmpty()) {
                m_rectDrag.right = m_rectDrag.left + floating.Width();
                m_rectDrag.bottom = m_rectDrag.top + floating.Height();
            }
            // The smaller outline may no longer reach the grab point. A bar at x 100 with floating
            // width 200 covers 100 to 300; if it was grabbed at x 500, the outline moves to 495 to
            // 695.
            if (!m_rectDrag.PtInRect(m_ptHot)) {
                const int width = m_rectDrag.Width();
                m_rectDrag.left = m_ptHot.x - kRuzaDragFrameCursorGap;
                m_rectDrag.right = m_rectDrag.left + width;
            }
        }
        oldRect = m_rectDrag;
    }

    const BOOL smart = IsSmart();
    const HWND previous = m_hwndTarget;
    BOOL onCaption = FALSE;
    CRuzaDockingControlBar* target = nullptr;
    const CRuzaWindowGuard guard(m_pDraggedWnd);
    manager->CalcExpectedDockedRect(m_pDraggedWnd, cursor, m_rectExpectedDocked, onCaption, target);
    // The dragged window can be destroyed during the calculation, so nothing after this point may
    // use m_pDraggedWnd unless the guard still holds.
    if (!guard.IsAlive()) return;
    m_hwndTarget = target != nullptr ? target->GetSafeHwnd() : NULL;

    if (previous != NULL && m_nInsertedTabID != -1 && (previous != m_hwndTarget || !onCaption)) {
        RemoveDummyTab(BarOf(previous));
        // The free outline was erased when the tab appeared. Treating this as a first drawing
        // keeps DrawOutline from inverting oldRect again, which would bring it back.
        firstTime = TRUE;
    }

    BOOL attachable = TRUE;
    if (!m_pDraggedWnd->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd))) {
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pDraggedWnd)) attachable = bar->CanBeAttached();
    }
    if (target != nullptr && attachable) {
        auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, target);
        if (tabbed != nullptr && onCaption && RuzaDragFrameTakesDummyTab(tabbed)) {
            ShowDummyTab(tabbed, firstTime);
            // Returning here leaves m_ptHot unchanged. When the cursor later leaves the tab,
            // offset covers the whole distance travelled and m_rectDrag catches up in one step. If
            // no tab could be added, the move goes on to the outline below.
            if (m_nInsertedTabID != -1) return;
        } else if (onCaption) {
            if (m_nInsertedTabID != -1) return;
            if (!firstTime) EndDrawDragFrame(FALSE);
            DrawTabOutline(target, FALSE);
            // Here 1 only marks that an outline is shown; it is not the index of a real tab.
            m_nInsertedTabID = 1;
            m_hwndTabTarget = target->GetSafeHwnd();
            return;
        }
    }

    m_rectDrag.OffsetRect(offset);
    m_ptHot = cursor;
    const int thickness = m_rectExpectedDocked.IsRectEmpty() ? kFloatingThickness : kDockedThickness;
    CRect newRect;
    if (m_rectExpectedDocked.IsRectEmpty()) {
        // Puts the outline back under the cursor, centred across its width. With a width of 200
        // and the cursor at x 500, it runs from 400 to 600, and its top lies 5 above the cursor.
        if (!m_rectDrag.PtInRect(cursor)) {
            const int width = m_rectDrag.Width(), height = m_rectDrag.Height();
            m_rectDrag.left = cursor.x - width / 2;
            m_rectDrag.top = cursor.y - kRuzaDragFrameCursorGap;
            m_rectDrag.right = m_rectDrag.left + width;
            m_rectDrag.bottom = m_rectDrag.top + height;
        }
        newRect = m_rectDrag;
    } else {
        newRect = m_rectExpectedDocked;
    }
    // In smart mode there is no floating outline, so only an expected docked position gets a
    // preview.
    if (smart && m_rectExpectedDocked.IsRectEmpty()) return;
    DrawOutline(oldRect, newRect, firstTime, thickness, m_nOldThickness);
    m_nOldThickness = thickness;
}

// Mirrors what inversion does on the screen: drawing a frame adds it to the list, and drawing the
// same rectangle with the same thickness again removes it. Both values must match, since a
// different thickness inverts different pixels.
void CRuzaDragFrameImpl::ToggleDrawn(const CRect& rect, int thickness) {
    if (rect.IsRectEmpty()) return;
    for (size_t i = 0; i < m_drawnFrames.size(); ++i) {
        if (m_drawnFrames[i].rect == rect && m_drawnFrames[i].thickness == thickness) {
            m_drawnFrames.erase(m_drawnFrames.begin() + (long)i);
            return;
        }
    }
    m_drawnFrames.push_back({rect, thickness});
}

void CRuzaDragFrameImpl::XorFrames(LPCRECT newRect, int thickness, LPCRECT lastRect, int lastThickness) {
    CWnd* desktop = CWnd::GetDesktopWindow();
    // DCX_LOCKWINDOWUPDATE allows drawing while LockWindowUpdate is in effect; otherwise the
    // outline would be clipped away.
    CDC* dc = desktop != nullptr ? desktop->GetDCEx(NULL, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE) : nullptr;
    if (dc == nullptr) return;
    dc->DrawDragRect(newRect, CSize(thickness, thickness), lastRect, CSize(lastThickness, lastThickness));
    desktop->ReleaseDC(dc);
    ToggleDrawn(CRect(newRect), thickness);
    if (lastRect != nullptr) ToggleDrawn(CRect(lastRect), lastThickness);
}

void CRuzaDragFrameImpl::EraseAllDrawn() {
    // Works on a copy, because XorFrames calls ToggleDrawn, which removes entries from
    // m_drawnFrames during the loop. The final clear also drops entries left behind when no device
    // context was available.
    const std::vector<DrawnFrame> frames = m_drawnFrames;
    for (const DrawnFrame& frame : frames) XorFrames(&frame.rect, frame.thickness, nullptr, 0);
    m_drawnFrames.clear();
    m_bTabOutlineDrawn = FALSE;
}

void CRuzaDragFrameImpl::ReleaseLock() {
    if (!m_bLockTaken) return;
    // Cleared before the unlock, so a repeated call cannot release the lock twice.
    m_bLockTaken = FALSE;
    if (CRuzaDockManager* manager = CRuzaDockManager::Of(Manager())) manager->LockUpdate(FALSE);
}

void CRuzaDragFrameImpl::DrawOutline(LPCRECT oldRect, LPCRECT newRect, BOOL firstTime, int thickness,
                                     int oldThickness) {
    CRuzaDockManager* manager = CRuzaDockManager::Of(Manager());
    if (IsSmart()) {
        if (newRect != nullptr) manager->m_pSDManager->ShowDockPreview(CRect(newRect));
        return;
    }
    if (newRect == nullptr) return;
    XorFrames(newRect, thickness, firstTime ? nullptr : oldRect, oldThickness);
}

// With reset FALSE this only clears the current feedback in mid-drag, keeping the rectangles and
// the target. With reset TRUE it ends the drag and moves the target to m_hwndFinalTarget.
void CRuzaDragFrameImpl::EndDrawDragFrame(BOOL reset) {
    CRuzaDockManager* manager = CRuzaDockManager::Of(Manager());
    if (manager == nullptr) {
        // Nothing without a dock manager; only what is still drawn on the
        // screen is taken off it.
        EraseAllDrawn();
        m_bLockTaken = FALSE;
        return;
    }
    const BOOL smart = IsSmart();
    if (smart) manager->m_pSDManager->HideDockPreview();
    const CRect erase = m_rectExpectedDocked.IsRectEmpty() ? m_rectDrag : m_rectExpectedDocked;
    if (m_nInsertedTabID != -1) {
        // Has to be set before RemoveDummyTab below puts m_nInsertedTabID back to -1, or the drop
        // on a tab would be forgotten.
        m_bDockToTab = TRUE;
    } else if (!smart) {
        const CRect empty;
        const BOOL onScreen = !erase.IsRectEmpty() && !m_drawnFrames.empty();
        // The rectangle to erase is passed as the new one: inverting it a second time removes it,
        // while the empty old rectangle adds nothing.
        if (onScreen) DrawOutline(&empty, &erase, FALSE, m_nOldThickness, kFloatingThickness);
    }
    if (reset) {
        RemoveDummyTab(NULL);
        m_rectDrag.SetRectEmpty();
        m_rectExpectedDocked.SetRectEmpty();
        m_hwndFinalTarget = m_hwndTarget;
        m_hwndTarget = NULL;
        // Whatever is still inverted on the screen goes with the drag.
        EraseAllDrawn();
    }
    m_bDragStarted = FALSE;
    // In smart mode a mid-drag call keeps the lock; in the other mode it is released here, so that
    // a tab added next can be painted.
    if (reset || !smart) ReleaseLock();
}

// Splits the target's window into a tab and a body. For a window from (100, 200) to (400, 500), a
// text height of 20 and tabs on top, the tab is (110, 200) to (150, 220) and the body starts at y
// 220. With tabs at the bottom, the tab takes y 480 to 500 instead.
void CRuzaDragFrameImpl::TabOutlineRects(CRuzaControlBar* target, CRect& tab, CRect& body,
                                         CRect& joint) const {
    target->GetWindowRect(body);
    const int height = GetGlobalData().textHeight;
    const int t = kDockedThickness;
    tab = CRect(body.left + kRuzaDragFrameTabInset, 0, body.left + kRuzaDragFrameTabInset + kRuzaDragFrameTabWidth, 0);
    const BOOL onTop = CRuzaSmartDockingParams::AreTabsOnTop();
    if (onTop) {
        tab.top = body.top;
        tab.bottom = body.top + height;
        body.top += height;
    } else {
        tab.top = body.bottom - height;
        tab.bottom = body.bottom;
        body.bottom -= height;
    }
    if (tab.right >= body.right) tab.right = body.right - t - 4;
    const int edge = onTop ? tab.bottom : tab.top;
    // This strip is 2t high, so a frame of thickness t fills it completely. Inverting it clears
    // the border between tab and body, and the two look like one shape.
    joint = CRect(tab.left + t, edge - t, tab.right - t, edge + t);
}

void CRuzaDragFrameImpl::DrawTabOutline(CRuzaControlBar* target, BOOL erase) {
    if (target == nullptr || target->GetSafeHwnd() == NULL) {
        // Without a live target the rectangles cannot be computed, so erasing falls back to the
        // recorded frames.
        if (erase && m_bTabOutlineDrawn) EraseAllDrawn();
        return;
    }
    CRect tab, body, joint;
    TabOutlineRects(target, tab, body, joint);
    if (IsSmart()) {
        CRuzaSmartDockingManager* smart = CRuzaDockManager::Of(Manager())->m_pSDManager;
        if (erase)
            smart->HideDockPreview();
        else
            smart->ShowTabPreview(body, kRuzaDragFrameTabInset, tab.Width(), tab.Height());
        return;
    }
    const CRect empty;
    const int t = kDockedThickness;
    // Drawing and erasing make the same three calls, as the second inversion undoes the first;
    // erase changes only the flag below.
    DrawOutline(&empty, &tab, !erase, t, t);
    DrawOutline(&empty, &body, !erase, t, t);
    DrawOutline(&empty, &joint, !erase, t, t);
    m_bTabOutlineDrawn = !erase;
}

void CRuzaDragFrameImpl::ShowDummyTab(CRuzaControlBar* tabbed, BOOL firstTime) {
    CRuzaBaseTabbedBar* target = CRuzaBaseTabbedBar::Of(tabbed);
    if (m_nInsertedTabID != -1 || target == nullptr) return;
    if (!firstTime) EndDrawDragFrame(FALSE);
    CString label;
    if (auto* multi = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, m_pDraggedWnd)) {
        if (CWnd* first = multi->GetFirstVisibleBar()) first->GetWindowText(label);
    } else {
        m_pDraggedWnd->GetWindowText(label);
    }
    // Tried again here because the dummy's window may have been destroyed with an earlier target,
    // or its creation may have failed.
    if (!CreateDummyBar()) return;
    CRuzaBaseTabWnd* tabs = target->GetUnderlinedWindow();
    if (tabs == nullptr || tabs->GetSafeHwnd() == NULL) return;
    tabs->AddTab(m_pWndDummy, label, (UINT)-1, TRUE);
    // The index is looked up by window handle after the insertion. If it is not found,
    // m_nInsertedTabID stays -1 and the caller sees that no tab was shown.
    const int index = tabs->GetTabFromHwnd(m_pWndDummy->GetSafeHwnd());
    if (index < 0) return;
    if (IsSmart()) {
        const HWND dragged = m_pDraggedWnd->GetSafeHwnd();
        const BOOL held = ::GetCapture() == dragged;
        m_pDraggedWnd->ShowWindow(SW_HIDE);
        // The hidden frame keeps the drag: the capture stays with it.
        if (held && ::IsWindow(dragged) && ::GetCapture() != dragged) ::SetCapture(dragged);
    }
    m_nInsertedTabID = index;
    m_hwndTabTarget = target->GetSafeHwnd();
}

// Shows the tab feedback for a given target without a cursor test. It sets m_hwndTarget as
// MoveDragFrame would, so a following EndDrawDragFrame with reset reports this bar as the final
// target.
void CRuzaDragFrameImpl::ShowDummyTabFor(CRuzaControlBar* target) {
    if (target == nullptr) return;
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, target);
    if (tabbed != nullptr && RuzaDragFrameTakesDummyTab(tabbed)) {
        m_hwndTarget = target->GetSafeHwnd();
        ShowDummyTab(tabbed, TRUE);
        return;
    }
    if (m_nInsertedTabID == -1) {
        DrawTabOutline(target, FALSE);
        m_hwndTarget = target->GetSafeHwnd();
        m_hwndTabTarget = m_hwndTarget;
        m_nInsertedTabID = 1;
    }
}

// Undoes whichever tab feedback is shown. With a null target it uses the remembered one, and a
// call with no tab inserted only resets the two fields at the end.
void CRuzaDragFrameImpl::RemoveDummyTab(CRuzaControlBar* target) {
    const BOOL byHandle = target == nullptr;
    if (byHandle) target = GetTabTarget();
    if (m_nInsertedTabID != -1) {
        auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, target);
        CRuzaDockManager* manager = CRuzaDockManager::Of(Manager());
        const BOOL smart = IsSmart();
        if (tabbed != nullptr && !m_bTabOutlineDrawn && m_pWndDummy != nullptr && m_pWndDummy->GetSafeHwnd() != NULL) {
            m_pWndDummy->ShowWindow(SW_HIDE);
            // The lock is lifted around RemoveTab so that the tab window can repaint, then taken
            // again to leave the manager's lock as it was found.
            const BOOL relock = !smart && manager != nullptr && manager->IsWindowUpdateLocked();
            if (relock) manager->LockUpdate(FALSE);
            CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
            // Tabs may have been added or removed since the insertion, so the index is used only
            // if it still leads to the dummy; otherwise a real tab could be removed.
            if (tabs != nullptr && tabs->GetSafeHwnd() != NULL && tabs->GetTabWnd(m_nInsertedTabID) == m_pWndDummy)
                tabs->RemoveTab(m_nInsertedTabID, TRUE);
            if (relock) manager->LockUpdate(TRUE);
        } else if (m_bTabOutlineDrawn || target != nullptr) {
            if (target != nullptr)
                DrawTabOutline(target, TRUE);
            else
                EraseAllDrawn();  // the target went: its outline goes all the same
        } else if (m_nInsertedTabID == 1) {
            if (smart) manager->m_pSDManager->HideDockPreview();
        }
        // Brings back the dragged window that ShowDummyTab hid in smart mode.
        if (smart && m_pDraggedWnd != nullptr && m_pDraggedWnd->GetSafeHwnd() != NULL)
            m_pDraggedWnd->ShowWindow(SW_SHOW);
    }
    m_nInsertedTabID = -1;
    m_hwndTabTarget = NULL;
}
