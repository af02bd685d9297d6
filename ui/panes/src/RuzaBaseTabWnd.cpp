// The tab list, activation after insertion and removal, showing and hiding,
// labels, icons, colours, fonts, notifications, tooltips and accessibility.
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "afx/app.h"
#include "res/ruza_tabs.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Windows gives the same number for the same string, so a parent or frame handles these by
// registering the identical names. Changing a string here silently cuts off its handlers.
const UINT RUZA_ON_RENAME_TAB = ::RegisterWindowMessageW(L"RUZA_ON_RENAME_TAB");
const UINT RUZA_ONCHANGE_ACTIVE_TAB = ::RegisterWindowMessageW(L"RUZA_ONCHANGE_ACTIVE_TAB");
const UINT RUZA_ON_MOVE_TAB = ::RegisterWindowMessageW(L"RUZA_ON_MOVE_TAB");
const UINT RUZA_ON_CHANGING_ACTIVE_TAB = ::RegisterWindowMessageW(L"RUZA_ON_CHANGING_ACTIVE_TAB");
const UINT RUZA_ON_GET_TAB_TOOLTIP = ::RegisterWindowMessageW(L"RUZA_ON_GET_TAB_TOOLTIP");
const UINT RUZA_NEW_TAB = ::RegisterWindowMessageW(L"RUZA_NEW_TAB");

// One record shared by all tab windows. OnNeedTipText fills it anew for each tip and sends its
// address, so a handler must not keep the pointer.
RUZA_TAB_TOOLTIP_INFO CRuzaBaseTabWnd::m_TabToolTipInfo;

IMPLEMENT_DYNAMIC(CRuzaBaseTabWnd, CRuzaWnd)

// A tab's tool after its label or the tip kind changed: a custom tip asks
// for its text when shown (in the tool's place so far), else the label is
// the tip's text.
static void ResetBaseTabTip(CToolTipCtrl& tip, CWnd* owner, const CRuzaTabInfo& info, BOOL custom) {
    if (custom) {
        CToolInfo ti;
        CRect rect(0, 0, 0, 0);
        // The rectangle has to be read before DelTool, since it goes with the tool. A tool that is
        // not found comes back with the empty rectangle.
        if (tip.GetToolInfo(ti, owner, info.m_iTabID))
            rect = ti.rect;
        tip.DelTool(owner, info.m_iTabID);
        // The callback text makes the tip control ask its owner when the tip is about to show, and
        // OnNeedTipText answers.
        tip.AddTool(owner, LPSTR_TEXTCALLBACK, rect, info.m_iTabID);
    } else {
        tip.UpdateTipText(info.m_strText, owner, info.m_iTabID);
    }
}

// Takes the last record off the tab list; count follows the list.
static CRuzaTabInfo* PopLastBaseTab(CPtrArray& tabs, int& count) {
    // The list must not be empty, or last would be -1. Both callers test the size in their loop
    // condition.
    const INT_PTR last = tabs.GetSize() - 1;
    auto* info = static_cast<CRuzaTabInfo*>(tabs[last]);
    tabs.RemoveAt(last);
    count = (int)tabs.GetSize();
    return info;
}

// Applies a change to a tab that exists; FALSE for an index out of range.
template <class Change>
static BOOL ChangeBaseTab(CRuzaTabInfo* info, Change change) {
    // The setters pass TabAt's result straight in, so a bad index ends here and the change never
    // runs.
    if (info == NULL)
        return FALSE;
    change(*info);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CRuzaBaseTabWnd, CRuzaWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_SETFONT, &CRuzaBaseTabWnd::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaBaseTabWnd::OnGetFont)
    ON_WM_WINDOWPOSCHANGED()
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CRuzaBaseTabWnd::OnNeedTipText)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_MBUTTONUP()
END_MESSAGE_MAP()

namespace {
// The built-in automatic colours: 16 for screens deeper than 8 bits, 5 else.
constexpr COLORREF kBaseTabAutoColorsRich[] = {0xF2D4C5, 0x78DCFF, 0xA1CEBE, 0xA1A0F0, 0xE1A8BC, 0xB6C19C,
                                               0x86B8F7, 0xC2ADD9, 0xD7C2A5, 0xBEA6B3, 0xA3D6EA, 0x7DFAF6,
                                               0x9DE9B5, 0xCFC35F, 0x8383C1, 0xD5CACA};
constexpr COLORREF kBaseTabAutoColorsPoor[] = {0x00FF00, 0xFFFF00, 0xFF00FF, 0xC0C0C0, 0x00FFFF};
// Added to an icon's or a label's height for the tab row.
constexpr int kBaseTabRowPadding = 7;

}  // namespace

// An index of -1 stands for no tab and a colour of (COLORREF)-1 for none set, and the methods
// below test for these values. Tab IDs start at 1.
CRuzaBaseTabWnd::CRuzaBaseTabWnd()
    : m_bLabelNoPrefix(FALSE),
      m_bLabelsUpperCase(FALSE),
      m_bScaleIcons(FALSE),
      m_bIsDlgControl(FALSE),
      m_bFrameLine(FALSE),
      m_bIsPropSheet(FALSE),
      m_bEnableWrapping(FALSE),
      m_bActivateLastVisibleTab(FALSE),
      m_bHighLightTabs(FALSE),
      m_bActivateTabOnRightClick(FALSE),
      m_location(LOCATION_BOTTOM),
      m_iTabsNum(0),
      m_iActiveTab(-1),
      m_nTabMovingStart(-1),
      m_hImageList(NULL),
      m_sizeImage(0, 0),
      m_mapAddedIcons(10),
      m_pToolTip(NULL),
      m_pToolTipClose(NULL),
      m_bCustomToolTips(FALSE),
      m_iCurTab(-1),
      m_nNextTabID(1),
      m_nTabBorderSize(2),
      m_nTabsHeight(0),
      m_bAutoDestoyWindow(FALSE),
      m_bHideInactiveWnd(TRUE),
      m_iHighlighted(-1),
      m_iPressed(-1),
      m_bActivateOnBtnUp(FALSE),
      m_bEnableTabSwap(TRUE),
      m_bHideSingleTab(FALSE),
      m_clrActiveTabBk((COLORREF)-1),
      m_clrActiveTabFg((COLORREF)-1),
      m_hFontCustom(NULL),
      m_bIsDefaultFont(FALSE),
      m_bIsMDITab(FALSE),
      m_iEditedTab(-1),
      m_pInPlaceEdit(NULL),
      m_bIsInPlaceEdit(FALSE),
      m_bReadyToDetach(FALSE),
      m_ptHot(0, 0),
      m_nOffsetFromTabLeft(0),
      m_lstRestoredTabInfo(10),
      m_nRestoredActiveTabID(0),
      m_nRestoredLocation(-1),
      m_pDockingBarWrapperRTC(NULL),
      m_bIsAutoColor(FALSE),
      m_bIsDefaultAutoColor(TRUE),
      m_iPrevActiveTab(-1),
      m_bActivateLastActiveTab(FALSE),
      m_bSetActiveTabFired(FALSE),
      m_bUserSelectedTab(FALSE),
      m_bWindowPosChanged(FALSE),
      m_bSetActiveTabByMouse(FALSE) {
    // InitAutoColors returns at once unless m_bIsDefaultAutoColor is TRUE, so it has to run after
    // the initializers.
    InitAutoColors();
}

// Deletes the records but leaves the windows they point to alone. Destroying those is the work of
// CleanUpTabInfos, while this window still has its handle.
CRuzaBaseTabWnd::~CRuzaBaseTabWnd() {
    // Records of a window never created, or left after an early exit.
    for (INT_PTR i = 0; i < m_arTabs.GetSize(); ++i)
        delete static_cast<CRuzaTabInfo*>(m_arTabs[i]);
    m_arTabs.RemoveAll();
    delete m_pInPlaceEdit;
    m_pInPlaceEdit = NULL;
}

// The one gate from an index to its record. It gives NULL for -1 and for an index past the end,
// which lets callers pass m_iActiveTab unchecked. Loops that stay below m_iTabsNum use the result
// without a test, so the count must follow the list at each change.
CRuzaTabInfo* CRuzaBaseTabWnd::TabAt(int iTab) const {
    if (iTab < 0 || iTab >= m_iTabsNum || iTab >= m_arTabs.GetSize())
        return NULL;
    return static_cast<CRuzaTabInfo*>(m_arTabs[iTab]);
}

// ---- notifications

CWnd* CRuzaBaseTabWnd::GetNotifyFrame() {
    // The layer's active top-level frame (an in-place frame while one is
    // active) takes the place of this window's own top-level frame.
    if (CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL)
        return CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    return GetSafeHwnd() != NULL ? GetTopLevelFrame() : NULL;
}

// Sends the message to the parent first and then to the notification frame. Handlers may destroy
// this window, so FALSE means it is gone and the caller must return without touching a member.
// With no window yet nothing is sent, and the result is TRUE with an answer of 0.
BOOL CRuzaBaseTabWnd::NotifyParentAndFrame(UINT message, WPARAM wParam, LPARAM lParam, BOOL stopOnNonZero,
                                           LRESULT* result) {
    LRESULT answer = 0;
    if (GetSafeHwnd() == NULL) {
        if (result != NULL)
            *result = 0;
        return TRUE;
    }
    const CRuzaWindowGuard guard(this);
    CWnd* parent = GetParent();
    const HWND hwndParent = parent != NULL ? parent->GetSafeHwnd() : NULL;
    if (hwndParent != NULL && !CRuzaWindowGuard::Send(this, hwndParent, message, wParam, lParam, &answer)) {
        if (result != NULL)
            *result = answer;
        return FALSE;
    }
    // With stopOnNonZero the parent's nonzero answer is final and the frame is not asked. Without
    // it the frame hears the message whatever the parent said.
    if (!stopOnNonZero || answer == 0) {
        CWnd* frame = GetNotifyFrame();
        // A frame that is itself the parent has already had the message and must not get it twice.
        if (frame != NULL && frame->GetSafeHwnd() != NULL && frame->GetSafeHwnd() != hwndParent) {
            LRESULT frameAnswer = 0;
            if (!CRuzaWindowGuard::Send(this, frame->GetSafeHwnd(), message, wParam, lParam, &frameAnswer)) {
                if (result != NULL)
                    *result = frameAnswer;
                return FALSE;
            }
            // The frame's answer counts only in the stopping mode. If the parent says 0 and the
            // frame 1, the result is 1 with stopOnNonZero and 0 without it.
            if (stopOnNonZero)
                answer = frameAnswer;
        }
    }
    if (result != NULL)
        *result = answer;
    return guard.IsAlive();
}

// TRUE tells the caller to give up the change: either the parent or frame answered nonzero, or
// this window did not survive the question.
BOOL CRuzaBaseTabWnd::FireChangingActiveTab(int nNewTab) {
    LRESULT answer = 0;
    if (!NotifyParentAndFrame(RUZA_ON_CHANGING_ACTIVE_TAB, (WPARAM)nNewTab, (LPARAM)this, TRUE, &answer))
        return TRUE;  // gone: nothing more may happen
    return answer != 0;
}

// Reports a change that has already happened, so the answers are dropped. For -1, sent when the
// last tab is gone, the accessibility part is skipped but the message still goes out. The window
// may be gone on return, so callers that go on need a guard of their own.
void CRuzaBaseTabWnd::FireChangeActiveTab(int nNewTab) {
    // Set before the message is sent, so a handler that looks at the flag finds it already TRUE.
    m_bSetActiveTabFired = TRUE;
    if (GetGlobalData().accessibilitySupport && TabAt(nNewTab) != NULL && GetSafeHwnd() != NULL) {
        SetTabAccData(TabAt(nNewTab), m_AccData, nNewTab == m_iActiveTab);
        GetGlobalData().NotifyWinEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), OBJID_CLIENT, nNewTab + 1);
    }
    NotifyParentAndFrame(RUZA_ONCHANGE_ACTIVE_TAB, (WPARAM)nNewTab, (LPARAM)this, FALSE, NULL);
}

// A nonzero answer means that the parent or the frame dealt with the request. A window lost on the
// way counts as not handled.
BOOL CRuzaBaseTabWnd::FireNewTab() {
    LRESULT answer = 0;
    if (!NotifyParentAndFrame(RUZA_NEW_TAB, 0, (LPARAM)this, TRUE, &answer))
        return FALSE;
    return answer != 0;
}

void CRuzaBaseTabWnd::CloseTabWnd(CWnd* pWnd) {
    // The close request is sent rather than posted, so the window has handled it, or refused it,
    // by the time this returns.
    if (CRuzaWindowGuard::HasLiveWindow(pWnd))
        pWnd->SendMessage(WM_CLOSE);
}

// ---- inserting and removing

void CRuzaBaseTabWnd::AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId, BOOL bDetachable) {
    // A window whose control ID is -1 is turned away without a tab. One that has no handle yet
    // cannot be asked and passes.
    if (pTabWnd != NULL && pTabWnd->GetSafeHwnd() != NULL && pTabWnd->GetDlgCtrlID() == -1)
        return;
    // InsertTab calls CreateWrapper once more, which hands docking control bars back unchanged.
    // The index -1 asks for the end of the list.
    InsertTab(CreateWrapper(pTabWnd, lpszTabLabel, bDetachable), lpszTabLabel, -1, uiImageId, bDetachable);
}

void CRuzaBaseTabWnd::AddTabByLabelId(CWnd* pTabWnd, UINT uiResTabLabel, UINT uiImageId, BOOL bDetachable) {
    if (pTabWnd == NULL || (pTabWnd->GetSafeHwnd() != NULL && pTabWnd->GetDlgCtrlID() == -1))
        return;
    CString label;
    // A missing string resource gives an empty label; the tab is still added.
    if (!label.LoadString(uiResTabLabel))
        label.Empty();
    AddTab(pTabWnd, label, uiImageId, bDetachable);
}

void CRuzaBaseTabWnd::InsertTabByLabelId(CWnd* pNewWnd, UINT uiResTabLabel, int nInsertAt, UINT uiImageId,
                                         BOOL bDetachable) {
    if (pNewWnd == NULL)
        return;
    CString label;
    if (!label.LoadString(uiResTabLabel))
        label.Empty();
    InsertTab(pNewWnd, label, nInsertAt, uiImageId, bDetachable);
}

// Wraps the window if needed, puts a new record into the list, gives it a tool in both tip
// controls, lays the tabs out and then settles which window shows. The record belongs to the list
// from then on.
void CRuzaBaseTabWnd::InsertTab(CWnd* pNewWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId,
                                BOOL bDetachable) {
    pNewWnd = CreateWrapper(pNewWnd, lpszTabLabel, bDetachable);
    if (GetSafeHwnd() != NULL && !IsWindowVisible())
        ShowWindow(SW_SHOW);
    // An index outside the list means the end. The value equal to m_iTabsNum is allowed, as it
    // names the place after the last tab.
    if (nInsertAt < 0 || nInsertAt > m_iTabsNum)
        nInsertAt = m_iTabsNum;
    // The new-tab placeholder stays last. With tabs 0 to 2 and the placeholder at 2, an append at
    // 3 becomes an insert at 2 and pushes the placeholder to 3.
    if (IsNewTabEnabled() && m_iTabsNum > 0 && nInsertAt == m_iTabsNum && IsNewTabPlaceholder(m_iTabsNum - 1))
        --nInsertAt;
    // Read before the list changes: after the insertion m_iActiveTab may already name the new tab.
    CWnd* activeBefore = GetActiveWnd();
    // Detaching needs a docking control bar, so for other windows the request is dropped.
    if (pNewWnd == NULL || !pNewWnd->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar)))
        bDetachable = FALSE;

    auto* info = new CRuzaTabInfo(lpszTabLabel != NULL ? lpszTabLabel : L"", uiImageId, pNewWnd, m_nNextTabID,
                                  bDetachable);
    // The handle is kept beside the pointer so that TabWindowLives can later tell whether the
    // window is still the one that was inserted, even if its object has been deleted.
    info->m_hWndAtInsert = pNewWnd != NULL ? pNewWnd->GetSafeHwnd() : NULL;
    m_arTabs.InsertAt(nInsertAt, info);
    ++m_iTabsNum;
    // The cached count is stale whenever the list or a tab's visibility changes; -1 makes
    // GetVisibleTabsNum count again.
    m_nVisibleTabsCache = -1;
    // Indexes at or after the new tab moved one to the right.
    ResetTabStateIndexes();

    if (AfxHwndOf(m_pToolTip) != NULL) {
        // The tool's ID is the tab's ID, not its index, so DestroyTabRecord can still find the
        // tool after other tabs have moved.
        m_pToolTip->AddTool(this, m_bCustomToolTips ? LPSTR_TEXTCALLBACK : (LPCTSTR)info->m_strText, CRect(0, 0, 0, 0),
                            m_nNextTabID);
    }
    if (AfxHwndOf(m_pToolTipClose) != NULL)
        m_pToolTipClose->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), m_nNextTabID);
    ++m_nNextTabID;

    // The order list no longer matches the tab count. While it is empty, IsFirstTab falls back to
    // index 0.
    m_arTabIndexes.RemoveAll();
    OnChangeTabs();
    RecalcLayout();

    // The first tab becomes active by itself, except in an MDI tab window, where activation is
    // left to others.
    if (m_iTabsNum == 1) {
        if (!m_bIsMDITab)
            SetActiveTab(0);
    } else {
        m_iPrevActiveTab = m_iActiveTab;
        // The new tab has taken over the active index and the old one moved right. With tab 2
        // active and an insert at 2, m_iActiveTab stays 2 and now means the new tab, while the old
        // one is remembered as 3. The windows are swapped to match.
        if (nInsertAt == m_iActiveTab) {
            ++m_iPrevActiveTab;
            if (m_bHideInactiveWnd && CRuzaWindowGuard::HasLiveWindow(activeBefore))
                activeBefore->ShowWindow(SW_HIDE);
            if (CRuzaWindowGuard::HasLiveWindow(pNewWnd))
                pNewWnd->ShowWindow(SW_SHOWNORMAL);
        } else if (m_bHideInactiveWnd && CRuzaWindowGuard::HasLiveWindow(pNewWnd)) {
            // The new tab is not the active one, so its window must not cover the active window.
            pNewWnd->ShowWindow(SW_HIDE);
        }
    }
    // When inactive windows stay visible they overlap, so the one that was active is raised above
    // the newcomer.
    if (!m_bHideInactiveWnd && CRuzaWindowGuard::HasLiveWindow(activeBefore) && !m_bIsMDITab)
        activeBefore->BringWindowToTop();
}

namespace {

// A tab's window is known by the handle the tab kept: one that went
// elsewhere and deleted its object as it went is neither followed nor
// destroyed again. Only a tab given an object without a window yet has
// its object asked.
BOOL TabWindowLives(const CWnd* wnd, HWND hwndAtInsert) {
    return hwndAtInsert != NULL ? CRuzaWindowGuard::HasLiveWindow(wnd, hwndAtInsert)
                                : CRuzaWindowGuard::HasLiveWindow(wnd);
}

}  // namespace

// Takes its two tools from the tip controls, deletes the record and, on request, destroys the
// window. FALSE means that this window was destroyed along with it, and the caller must stop at
// once.
BOOL CRuzaBaseTabWnd::DestroyTabRecord(CRuzaTabInfo* info, BOOL destroyWindow) {
    ++m_dwTabsVersion;
    m_nVisibleTabsCache = -1;
    if (AfxHwndOf(m_pToolTip) != NULL)
        m_pToolTip->DelTool(this, info->m_iTabID);
    if (AfxHwndOf(m_pToolTipClose) != NULL)
        m_pToolTipClose->DelTool(this, info->m_iTabID);
    // Copied out because the record is deleted before its window is destroyed.
    CWnd* wnd = info->m_pWnd;
    const HWND hwnd = info->m_hWndAtInsert;
    // The record is unlisted already and goes before its window: a bar that
    // removes its own tab while it is destroyed finds nothing to remove.
    delete info;
    if (destroyWindow && TabWindowLives(wnd, hwnd)) {
        // Destroying a child can run code that closes this window too, so its survival is checked
        // before returning.
        const CRuzaWindowGuard guard(this);
        wnd->DestroyWindow();
        return guard.IsAlive();
    }
    return TRUE;
}

// Walks from the right end to the left, replacing the candidate with each visible tab, and stops
// left of the removed index once the candidate is a valid index. The result is thus the nearest
// visible tab at or after that index, else start if that is valid, else the nearest visible one
// before it. With three tabs left after removing tab 3, start 3 is out of range, so tab 2 is
// taken.
int CRuzaBaseTabWnd::ScanNextActiveTab(int removed, int start) const {
    int candidate = start;
    for (int i = m_iTabsNum - 1; i >= 0; --i) {
        if (i < removed && candidate >= 0 && candidate < m_iTabsNum)
            break;
        if (IsTabVisible(i))
            candidate = i;
    }
    return candidate;
}

// TRUE means that the tab existed, not that this window is still alive, so a caller that goes on
// using it needs its own guard. The record leaves the list first, then its window goes, then a
// successor is chosen and reported.
BOOL CRuzaBaseTabWnd::RemoveTab(int iTab, BOOL bRecalcLayout) {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return FALSE;
    // The last tab takes the path that also resets the IDs and reports -1 as the active tab.
    if (m_iTabsNum == 1) {
        RemoveAllTabs();
        return TRUE;
    }
    // Noted now, because after the removal the same index names the next tab.
    const BOOL wasActive = iTab == m_iActiveTab;
    // The rename editor and the hover and press states refer to tabs by index, so they are cleared
    // before the indexes shift.
    CloseRenameEditor();
    ResetTabStateIndexes();
    m_arTabs.RemoveAt(iTab);
    --m_iTabsNum;
    m_nVisibleTabsCache = -1;
    m_arTabIndexes.RemoveAll();
    const CRuzaWindowGuard guard(this);
    // From here on members may be used only if this window outlived the tab's window.
    if (!DestroyTabRecord(info, m_bAutoDestoyWindow) || !guard.IsAlive())
        return TRUE;

    int candidate = m_iActiveTab;
    if (m_iActiveTab >= iTab) {
        if (m_bActivateLastVisibleTab)
            GetLastVisibleTab(candidate);
        else
            candidate = ScanNextActiveTab(iTab, m_iActiveTab);
        // The active tab itself stays and has only moved one to the left: with tab 4 active and
        // tab 2 removed, its index becomes 3. Otherwise there is no active tab until one is chosen
        // below.
        if (!wasActive && m_bActivateLastActiveTab)
            --m_iActiveTab;
        else
            m_iActiveTab = -1;
    }
    if (m_iActiveTab >= m_iTabsNum)
        m_iActiveTab = -1;

    OnChangeTabs();
    // A caller that turns the layout off also gets no activation and no notification, and has to
    // see to both once its series of removals is done.
    if (!bRecalcLayout)
        return TRUE;
    RecalcLayout();
    // No visible tab was found to take over, so nothing is activated.
    if (candidate == -1)
        return TRUE;

    if (m_bActivateLastActiveTab && m_iPrevActiveTab != -1) {
        if (wasActive) {
            // The previously active tab may have shifted too: 5 becomes 4 when tab 2 is removed.
            // From there the search takes the first visible tab, wrapping to the start if needed.
            int start = m_iPrevActiveTab > iTab ? m_iPrevActiveTab - 1 : m_iPrevActiveTab;
            int found = -1;
            GetFirstVisibleTabFrom(std::max(0, start), found);
            // A refused activation alone is no reason to stop; only the loss of this window is.
            if (found >= 0 && !SetActiveTab(found) && !guard.IsAlive())
                return TRUE;
        } else if (m_iPrevActiveTab == iTab) {
            // The remembered previous tab is the one just removed, so there is nothing left to
            // return to.
            m_iPrevActiveTab = -1;
        } else if (m_iPrevActiveTab > iTab) {
            --m_iPrevActiveTab;
        }
    } else {
        int found = -1;
        // The candidate can lie one past the end now that the list is shorter: index 3 with three
        // tabs left becomes 2. The lower bound matters as well, since the search finds nothing
        // from a negative start.
        GetFirstVisibleTabFrom(std::min(std::max(0, candidate), std::max(0, m_iTabsNum - 1)), found);
        if (found >= 0 && !SetActiveTab(found) && !guard.IsAlive())
            return TRUE;
    }
    if (guard.IsAlive())
        FireChangeActiveTab(m_iActiveTab);
    return TRUE;
}

// Empties the list from the end, then lays out and reports -1 as the active tab. The active index
// is cleared before the first window goes, so code that runs during the destruction does not find
// an active tab.
void CRuzaBaseTabWnd::RemoveAllTabs() {
    CloseRenameEditor();
    ResetTabStateIndexes();
    m_iActiveTab = -1;
    m_iPrevActiveTab = -1;
    // IDs may start over because the records that used them go below, together with their tools.
    m_nNextTabID = 1;
    const CRuzaWindowGuard guard(this);
    // Each record leaves the list before its window goes; a window whose
    // destruction takes this window along ends the loop.
    while (m_arTabs.GetSize() > 0) {
        CRuzaTabInfo* info = PopLastBaseTab(m_arTabs, m_iTabsNum);
        // FALSE means that this window has been destroyed, so not even the count may be touched.
        if (!DestroyTabRecord(info, m_bAutoDestoyWindow))
            return;
    }
    m_iTabsNum = 0;
    m_arTabIndexes.RemoveAll();
    OnChangeTabs();
    // OnChangeTabs may have consequences outside this class, hence the second test before laying
    // out.
    if (!guard.IsAlive())
        return;
    RecalcLayout();
    FireChangeActiveTab(-1);
}

// The counterpart of RemoveAllTabs for a window that is being destroyed: it neither lays out nor
// notifies. Tools are not removed one by one, because both tip controls are deleted as a whole
// after the loop.
void CRuzaBaseTabWnd::CleanUpTabInfos() {
    CloseRenameEditor();
    ResetTabStateIndexes();
    m_iActiveTab = -1;
    const CRuzaWindowGuard guard(this);
    while (m_arTabs.GetSize() > 0) {
        CRuzaTabInfo* info = PopLastBaseTab(m_arTabs, m_iTabsNum);
        ++m_dwTabsVersion;
        m_nVisibleTabsCache = -1;
        CWnd* wnd = info->m_pWnd;
        const HWND hwnd = info->m_hWndAtInsert;
        // As in DestroyTabRecord, the record goes before the window, so a bar that looks for its
        // own tab while being destroyed does not find it.
        delete info;
        if (m_bAutoDestoyWindow && TabWindowLives(wnd, hwnd)) {
            wnd->DestroyWindow();
            if (!guard.IsAlive())
                return;
        }
    }
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTipClose);
    m_arTabIndexes.RemoveAll();
    m_iTabsNum = 0;
    m_iActiveTab = -1;
    m_nVisibleTabsCache = -1;
}

// ---- showing and hiding

BOOL CRuzaBaseTabWnd::ShowTab(int iTab, BOOL bShow, BOOL bRecalcLayout, BOOL bActivate) {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return FALSE;
    if (info->m_bVisible == bShow)
        return TRUE;
    // Counted before the flag changes, to recognise the first tab to appear in a row that had none
    // visible.
    const int visibleBefore = GetVisibleTabsNum();
    info->m_bVisible = bShow;
    m_nVisibleTabsCache = -1;
    int target = bShow ? m_iActiveTab : -1;
    if (!bShow) {
        // Hiding a tab takes its window away at once if inactive windows are kept hidden.
        if (m_bHideInactiveWnd && CRuzaWindowGuard::HasLiveWindow(info->m_pWnd))
            info->m_pWnd->ShowWindow(SW_HIDE);
        if (iTab == m_iActiveTab) {
            // The hidden tab itself is no candidate: the scan starts with none.
            target = ScanNextActiveTab(iTab, -1);
            // Cleared before the layout runs, so the layout does not see a hidden tab as active.
            m_iActiveTab = -1;
        }
    } else if (visibleBefore == 0) {
        target = iTab;
    }
    if (bRecalcLayout)
        RecalcLayout();
    // Activation follows in three cases: the active tab was hidden and has a successor, the caller
    // asked for it, or this is the first visible tab. Hiding active tab 2 of five visible ones
    // moves on to 3. Hiding the only visible tab finds no successor, and the active index stays
    // -1.
    if ((target >= 0 && !bShow && m_iActiveTab == -1) || bActivate || visibleBefore == 0) {
        const CRuzaWindowGuard guard(this);
        SetActiveTab(target);
        if (guard.IsAlive())
            FireChangeActiveTab(m_iActiveTab);
    }
    return TRUE;
}

// Returns the cached count if there is one. Code that changes the list or a tab's m_bVisible must
// set the cache to -1, or this number and the accessibility child count go stale.
int CRuzaBaseTabWnd::GetVisibleTabsNum() const {
    if (m_nVisibleTabsCache >= 0 && m_nVisibleTabsCache <= m_iTabsNum)
        return m_nVisibleTabsCache;
    int count = 0;
    for (int i = 0; i < m_iTabsNum; ++i)
        count += TabAt(i)->m_bVisible ? 1 : 0;
    m_nVisibleTabsCache = count;
    return count;
}

BOOL CRuzaBaseTabWnd::IsTabVisible(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL && info->m_bVisible;
}

// Looks from start to the end and then once more from 0. With five tabs, start 3 and tabs 3 and 4
// hidden, the second pass finds tab 0 if it is visible. A start of 0 has covered the list in one
// pass, and a negative start finds nothing. iTab is -1 when there is no match.
CWnd* CRuzaBaseTabWnd::GetFirstVisibleTabFrom(int start, int& iTab) const {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = pass == 0 ? start : 0; i >= 0 && i < m_iTabsNum; ++i) {
            if (TabAt(i)->m_bVisible) {
                iTab = i;
                return TabAt(i)->m_pWnd;
            }
        }
        if (start <= 0)
            break;
    }
    iTab = -1;
    return NULL;
}

CWnd* CRuzaBaseTabWnd::GetLastVisibleTab(int& iTab) const {
    for (int i = m_iTabsNum - 1; i >= 0; --i) {
        if (TabAt(i)->m_bVisible) {
            iTab = i;
            return TabAt(i)->m_pWnd;
        }
    }
    iTab = -1;
    return NULL;
}

// Turns a one-based position among the visible tabs into an index. With tab 1 hidden, position 2
// is tab 2. Position 0 and positions past the last visible tab give -1. The accessibility methods
// use these positions as child IDs.
int CRuzaBaseTabWnd::GetVisibleTabIndex(int n) const {
    int seen = 0;
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (TabAt(i)->m_bVisible && ++seen == n)
            return i;
    }
    return -1;
}

// ---- queries by index

CWnd* CRuzaBaseTabWnd::GetTabWnd(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL ? info->m_pWnd : NULL;
}

// Gives the caller the window that was handed in for the tab, even where CreateWrapper put a
// docking bar around it.
CWnd* CRuzaBaseTabWnd::GetTabWndNoWrapper(int iTab) const {
    CWnd* wnd = GetTabWnd(iTab);
    if (auto* wrapper = DYNAMIC_DOWNCAST(CRuzaDockingCBWrapper, wnd))
        return wrapper->GetWrappedWnd();
    return wnd;
}

CWnd* CRuzaBaseTabWnd::GetActiveWnd() const {
    return GetTabWnd(m_iActiveTab);
}

// A hidden tab counts as having no rectangle, because its m_rect may date from an earlier layout.
BOOL CRuzaBaseTabWnd::GetTabRect(int iTab, CRect& rect) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL || !info->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = info->m_rect;
    return TRUE;
}

// On FALSE the rectangle is emptied but the two flags are left as they were, so callers should set
// them beforehand.
BOOL CRuzaBaseTabWnd::GetTabCloseButton(int iTab, CRect& rect, BOOL* pbHighlighted, BOOL* pbPressed) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL || !info->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = info->m_rectClose;
    if (pbHighlighted != NULL)
        *pbHighlighted = info->m_bCloseHighlighted;
    if (pbPressed != NULL)
        *pbPressed = info->m_bClosePressed;
    return TRUE;
}

BOOL CRuzaBaseTabWnd::GetTabLabel(int iTab, CString& strLabel) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return FALSE;
    // An icon-only tab answers with an empty label and TRUE. Its real text stays in the record,
    // where tips and accessibility data read it.
    strLabel = info->m_bIconOnly ? CString() : info->m_strText;
    return TRUE;
}

// Refuses an empty label. Otherwise the text goes to the record, the tip and the tab's own window,
// the tabs are laid out for the new width, and a tabbed bar around them is redrawn.
BOOL CRuzaBaseTabWnd::SetTabLabel(int iTab, const CString& strLabel) {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL || strLabel.IsEmpty())
        return FALSE;
    info->m_strText = strLabel;
    if (AfxHwndOf(m_pToolTip) != NULL) {
        ResetBaseTabTip(*m_pToolTip, this, *info, m_bCustomToolTips);
    }
    if (CRuzaWindowGuard::HasLiveWindow(info->m_pWnd))
        info->m_pWnd->SetWindowText(strLabel);
    RecalcLayout();
    if (iTab == m_iActiveTab && GetSafeHwnd() != NULL) {
        if (auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, GetParent())) {
            // A bar whose caption follows its active tab shows the new label.
            if (tabbed->GetCaptionFromActiveTab())
                tabbed->SetWindowText(strLabel);
            // A docked bar redraws its own frame. When it is not docked, its parent is redrawn
            // instead.
            CWnd* redraw = tabbed->IsDocked() ? (CWnd*)tabbed : tabbed->GetParent();
            if (redraw != NULL)
                redraw->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE);
        }
    }
    return TRUE;
}

UINT CRuzaBaseTabWnd::GetTabIcon(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL ? info->m_uiIcon : (UINT)-1;
}

BOOL CRuzaBaseTabWnd::SetTabIcon(int iTab, UINT uiIcon) {
    return ChangeBaseTab(TabAt(iTab), [&](CRuzaTabInfo& info) {
        // An icon handle takes precedence over the image list, so a handle set earlier has to go.
        // Neither this nor the new index causes a layout.
        info.DestroyIcons();
        info.m_uiIcon = uiIcon;
    });
}

BOOL CRuzaBaseTabWnd::IsTabIconOnly(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL && info->m_bIconOnly;
}

BOOL CRuzaBaseTabWnd::SetTabIconOnly(int iTab, BOOL bIconOnly, BOOL bAlwaysShowToolTip) {
    return ChangeBaseTab(TabAt(iTab), [&](CRuzaTabInfo& info) {
        info.m_bIconOnly = bIconOnly;
        info.m_bAlwaysShowToolTip = bAlwaysShowToolTip;
        // The width of the tab depends on whether the label is drawn, hence the new layout. It
        // runs only for a tab that exists.
        RecalcLayout();
    });
}

BOOL CRuzaBaseTabWnd::SetTabHicon(int iTab, HICON hIcon) {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return FALSE;
    info->DestroyIcons();
    // The tab keeps a copy of its own, so the caller still owns the icon passed in. NULL just
    // removes the old one.
    info->m_hIcon = hIcon != NULL ? ::CopyIcon(hIcon) : NULL;
    // A tab has either an icon handle or an image list index, so the index is switched off.
    info->m_uiIcon = (UINT)-1;
    const CSize small = GetGlobalData().smallIconSize;
    // The image size can only grow here, so images already in use still fit into the row.
    m_sizeImage.cx = std::max(m_sizeImage.cx, (LONG)small.cx);
    m_sizeImage.cy = std::max(m_sizeImage.cy, (LONG)small.cy);
    SetTabsHeight();
    return TRUE;
}

// The tab owns the icon returned, so callers must not destroy it. The gray copy is made when first
// needed and then kept; if it cannot be made, the coloured icon is returned.
HICON CRuzaBaseTabWnd::GetTabHicon(int iTab) const {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return NULL;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (info->m_hIcon != NULL && look != NULL && look->IsGrayscaleImages()) {
        if (info->m_hIconGray == NULL)
            info->m_hIconGray = GetGlobalUtils().CreateGrayIcon(info->m_hIcon);
        if (info->m_hIconGray != NULL)
            return info->m_hIconGray;
    }
    return info->m_hIcon;
}

// An automatic colour is picked by index and then stored in the record, so it stays with the tab
// when its index changes. With 16 colours, tab 17 gets entry 1. Stored this way, it looks the same
// as a colour set by SetTabBkColor.
COLORREF CRuzaBaseTabWnd::GetTabBkColor(int iTab) const {
    CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return (COLORREF)-1;
    if (info->m_clrBack == (COLORREF)-1 && m_bIsAutoColor && m_arAutoColors.GetSize() > 0)
        info->m_clrBack = m_arAutoColors[iTab % m_arAutoColors.GetSize()];  // cached from now on
    return info->m_clrBack;
}

BOOL CRuzaBaseTabWnd::SetTabBkColor(int iTab, COLORREF color) {
    return ChangeBaseTab(TabAt(iTab), [&](CRuzaTabInfo& info) {
        info.m_clrBack = color;
    });
}

COLORREF CRuzaBaseTabWnd::GetTabTextColor(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL ? info->m_clrText : (COLORREF)-1;
}

BOOL CRuzaBaseTabWnd::SetTabTextColor(int iTab, COLORREF color) {
    return ChangeBaseTab(TabAt(iTab), [&](CRuzaTabInfo& info) {
        info.m_clrText = color;
    });
}

int CRuzaBaseTabWnd::GetTabFullWidth(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL ? info->m_nFullWidth : 0;
}

BOOL CRuzaBaseTabWnd::IsTabDetachable(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL && info->m_bIsDetachable;
}

BOOL CRuzaBaseTabWnd::EnableTabDetach(int iTab, BOOL bEnable) {
    return ChangeBaseTab(TabAt(iTab), [&](CRuzaTabInfo& info) {
        info.m_bIsDetachable = bEnable;
    });
}

// The ID stays with a tab while its index shifts, so it is the value to keep across insertions and
// removals. GetTabByID leads back to the index.
int CRuzaBaseTabWnd::GetTabID(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL ? info->m_iTabID : -1;
}

BOOL CRuzaBaseTabWnd::IsNewTabPlaceholder(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    return info != NULL && info->m_bIsNewTab;
}

BOOL CRuzaBaseTabWnd::IsFirstTab(int iTab) const {
    // The order list is used only while it covers exactly the present tabs. It is emptied when
    // tabs come or go, and then index 0 counts as first.
    if (m_arTabIndexes.GetSize() == m_iTabsNum && m_iTabsNum > 0)
        return iTab == m_arTabIndexes[0];
    return iTab == 0;
}

// Expects client coordinates, like those of m_rect. Hidden tabs are skipped, since their old
// rectangles could still contain the point.
int CRuzaBaseTabWnd::GetTabFromPoint(CPoint& pt) const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRuzaTabInfo* info = TabAt(i);
        if (info->m_bVisible && info->m_rect.PtInRect(pt))
            return i;
    }
    return -1;
}

// Finds a tab by its own window or by the window inside its wrapper. A NULL handle never matches,
// although tabs without a window also have one.
int CRuzaBaseTabWnd::GetTabFromHwnd(HWND hwnd) const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = TabAt(i)->m_pWnd;
        if (wnd == NULL)
            continue;
        if (wnd->GetSafeHwnd() == hwnd && hwnd != NULL)
            return i;
        if (auto* wrapper = DYNAMIC_DOWNCAST(CRuzaDockingCBWrapper, wnd)) {
            if (wrapper->GetWrappedWnd() != NULL && wrapper->GetWrappedWnd()->GetSafeHwnd() == hwnd && hwnd != NULL)
                return i;
        }
    }
    return -1;
}

int CRuzaBaseTabWnd::GetTabByID(int id) const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (TabAt(i)->m_iTabID == id)
            return i;
    }
    return -1;
}

// Wrapped windows are found as well, because CreateWrapper gives the wrapper the control ID of the
// window it wraps.
int CRuzaBaseTabWnd::GetTabByCtrlID(int id, CRuzaTabInfo*& info) const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = TabAt(i)->m_pWnd;
        if (wnd != NULL && wnd->GetSafeHwnd() != NULL && wnd->GetDlgCtrlID() == id) {
            info = TabAt(i);
            return i;
        }
    }
    // -1, not 0: tab 0 must not pass for the match.
    info = NULL;
    return -1;
}

// Width and height are taken separately, so the result may fit no single window: 100 by 50 and 60
// by 80 give 100 by 80. A control bar is asked for its layout size, other windows for their
// present size.
CSize CRuzaBaseTabWnd::GetMaxWindowSize() const {
    CSize largest(0, 0);
    for (int tab = 0; tab < m_iTabsNum; ++tab) {
        CWnd* wnd = GetTabWnd(tab);
        if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
            continue;
        CSize size;
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, wnd)) {
            size = bar->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            wnd->GetWindowRect(&rect);
            size = rect.Size();
        }
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
}

BOOL CRuzaBaseTabWnd::HasImage(int iTab) const {
    const CRuzaTabInfo* info = TabAt(iTab);
    if (info == NULL)
        return FALSE;
    // An image list index alone is not enough; there must also be a list to draw it from.
    return info->m_hIcon != NULL || (GetImageList() != NULL && info->m_uiIcon != (UINT)-1);
}

// GetTabBkColor also hands out automatic colours, so with these switched on the first tab already
// gives TRUE.
BOOL CRuzaBaseTabWnd::HasTabColors() const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (GetTabBkColor(i) != (COLORREF)-1)
            return TRUE;
    }
    return FALSE;
}

void CRuzaBaseTabWnd::InvalidateTab(int iTab) {
    CRect rect;
    if (iTab < 0 || !GetTabRect(iTab, rect) || GetSafeHwnd() == NULL)
        return;
    InvalidateRect(rect, TRUE);
    // Paints at once instead of waiting for the next paint message.
    UpdateWindow();
}

// ---- appearance

void CRuzaBaseTabWnd::SetActiveTabColor(COLORREF clr) {
    m_clrActiveTabBk = clr;
    m_brActiveTab.DeleteObject();
    // The brush is made from the effective colour, so -1 gives a brush in the window colour. The
    // old brush must be deleted first, because a brush object can hold one handle only.
    m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
}

void CRuzaBaseTabWnd::SetActiveTabTextColor(COLORREF clr) {
    m_clrActiveTabFg = clr;
}

// The value -1 means that the present window colour from the global data is used.
COLORREF CRuzaBaseTabWnd::GetActiveTabColor() const {
    return m_clrActiveTabBk == (COLORREF)-1 ? GetGlobalData().colorWindow : m_clrActiveTabBk;
}

COLORREF CRuzaBaseTabWnd::GetActiveTabTextColor() const {
    return m_clrActiveTabFg == (COLORREF)-1 ? GetGlobalData().colorWindowText : m_clrActiveTabFg;
}

void CRuzaBaseTabWnd::SetTabBorderSize(int nTabBorderSize, BOOL bRepaint) {
    // The default is filled in before the comparison, so -1 causes no layout when the border is
    // already 2.
    if (nTabBorderSize == -1)
        nTabBorderSize = 2;
    if (nTabBorderSize == m_nTabBorderSize)
        return;
    m_nTabBorderSize = nTabBorderSize;
    RecalcLayout();
    if (bRepaint && GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

int CRuzaBaseTabWnd::GetTabBorderSize() const {
    // Without a tab row there is nothing to put a border around.
    return GetTabsHeight() <= 0 ? 0 : m_nTabBorderSize;
}

void CRuzaBaseTabWnd::SetLocation(Location location) {
    m_location = location;
    RecalcLayout();
    if (GetSafeHwnd() != NULL && GetParent() != NULL)
        GetParent()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CRuzaBaseTabWnd::HideSingleTab(BOOL bHide) {
    if (m_bHideSingleTab == bHide)
        return;
    m_bHideSingleTab = bHide;
    if (GetSafeHwnd() != NULL)
        RecalcLayout();
}

void CRuzaBaseTabWnd::SetDrawNoPrefix(BOOL bNoPrefix, BOOL bRedraw) {
    m_bLabelNoPrefix = bNoPrefix;
    if (bRedraw && GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Has no visible effect while a custom font is set, since CalcTabFontHeight looks at that one
// first.
void CRuzaBaseTabWnd::SetLargeFont(BOOL bLargeFont) {
    m_bIsDefaultFont = bLargeFont;
    if (GetSafeHwnd() != NULL) {
        SetTabsHeight();
        RecalcLayout();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CRuzaBaseTabWnd::InitAutoColors() {
    // Colours supplied through SetAutoColors must survive a change of the system colours, which
    // also leads here.
    if (!m_bIsDefaultAutoColor)
        return;
    m_arAutoColors.RemoveAll();
    if (GetGlobalData().bitsPerPixel > 8) {
        for (COLORREF clr : kBaseTabAutoColorsRich)
            m_arAutoColors.Add(clr);
    } else {
        for (COLORREF clr : kBaseTabAutoColorsPoor)
            m_arAutoColors.Add(clr);
    }
}

// Switching off clears the background of each tab. Automatic colours are stored like explicit ones
// and cannot be told apart, so colours set by SetTabBkColor go too.
void CRuzaBaseTabWnd::EnableAutoColor(BOOL bEnable) {
    if (m_bIsAutoColor && !bEnable) {
        for (int i = 0; i < m_iTabsNum; ++i)
            TabAt(i)->m_clrBack = (COLORREF)-1;
    }
    m_bIsAutoColor = bEnable;
    InitAutoColors();
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Stored backgrounds are cleared first, otherwise the tabs would keep the colours of the old
// palette. An empty array brings back the built-in colours.
void CRuzaBaseTabWnd::SetAutoColors(const CArray<COLORREF, COLORREF>& arColors) {
    for (int i = 0; i < m_iTabsNum; ++i)
        TabAt(i)->m_clrBack = (COLORREF)-1;
    m_arAutoColors.RemoveAll();
    if (arColors.GetSize() > 0) {
        m_arAutoColors.Copy(arColors);
        m_bIsDefaultAutoColor = FALSE;
    } else {
        // The flag has to be set before the call, or InitAutoColors would return early and leave
        // the palette empty.
        m_bIsDefaultAutoColor = TRUE;
        InitAutoColors();
    }
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CRuzaBaseTabWnd::EnableCustomToolTips(BOOL bEnable) {
    if (m_bCustomToolTips == bEnable)
        return TRUE;
    m_bCustomToolTips = bEnable;
    if (AfxHwndOf(m_pToolTip) != NULL) {
        for (int i = 0; i < m_iTabsNum; ++i) {
            ResetBaseTabTip(*m_pToolTip, this, *TabAt(i), m_bCustomToolTips);
        }
        // Tools were replaced or changed above, and the layout brings them in line with the tabs
        // again.
        RecalcLayout();
    }
    return TRUE;
}

// ---- images and fonts

BOOL CRuzaBaseTabWnd::SetImageList(UINT uiID, int cx, COLORREF clrTransp) {
    // Loads a strip of images side by side, each cx wide and as high as the bitmap. The old lists
    // are dropped only after the bitmap has loaded, so a failure leaves the images as they were.
    CBitmap bmp;
    if (!bmp.LoadBitmap(uiID))
        return FALSE;
    BITMAP info{};
    bmp.GetBitmap(&info);
    m_Images.DeleteImageList();
    m_ImagesGray.DeleteImageList();
    // Without a transparent colour the list needs no mask.
    UINT flags = clrTransp == (COLORREF)-1 ? 0 : ILC_MASK;
    // The list gets the colour depth of the bitmap, so no colours are lost. Depths not named here
    // fall back to 4 bits.
    switch (info.bmBitsPixel) {
        case 8: flags |= ILC_COLOR8; break;
        case 16: flags |= ILC_COLOR16; break;
        case 24: flags |= ILC_COLOR24; break;
        case 32: flags |= ILC_COLOR32; break;
        default: flags |= ILC_COLOR4; break;
    }
    m_Images.Create(cx, info.bmHeight, flags, 0, 0);
    // Add copies the pixels and cuts the strip by width: a bitmap 64 wide with cx 16 becomes four
    // images.
    m_Images.Add(&bmp, clrTransp);
    m_sizeImage = CSize(cx, info.bmHeight);
    SetTabsHeight();
    return TRUE;
}

// The handle is used but not owned: the caller must keep the list alive while it is set and
// destroy it afterwards. The own lists go first, because GetImageList prefers them to the handle.
BOOL CRuzaBaseTabWnd::SetImageList(HIMAGELIST hImageList) {
    m_Images.DeleteImageList();
    m_ImagesGray.DeleteImageList();
    if (hImageList == NULL)
        return FALSE;
    IMAGEINFO info{};
    // Taken from the first image. An empty list has none, and the former size stays.
    if (ImageList_GetImageInfo(hImageList, 0, &info))
        m_sizeImage = CRect(info.rcImage).Size();
    m_hImageList = hImageList;
    SetTabsHeight();
    return TRUE;
}

// Drops only the own images. A list set by handle remains and is used again by GetImageList,
// whereas ResetImageList forgets that one too.
void CRuzaBaseTabWnd::ClearImageList() {
    m_Images.DeleteImageList();
    m_ImagesGray.DeleteImageList();
    m_sizeImage = CSize(0, 0);
    SetTabsHeight();
}

void CRuzaBaseTabWnd::ResetImageList() {
    ClearImageList();
    m_hImageList = NULL;
    m_mapAddedIcons.RemoveAll();
}

// Prefers the own list to the one set by handle. If the visual manager wants gray images, a gray
// copy of the own list is made once and kept until the images are replaced. A list set by handle
// is returned in its colours.
CImageList* CRuzaBaseTabWnd::GetImageList() const {
    // FromHandle may give a temporary object, so callers should not store the pointer.
    if (m_Images.GetSafeHandle() == NULL)
        return m_hImageList != NULL ? CImageList::FromHandle(m_hImageList) : NULL;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    auto* own = const_cast<CImageList*>(&m_Images);
    if (look == NULL || !look->IsGrayscaleImages())
        return own;
    if (m_ImagesGray.GetSafeHandle() == NULL) {
        CRuzaToolBarImages strip;
        IMAGEINFO info{};
        if (m_Images.GetImageInfo(0, &info)) {
            strip.SetImageSize(CRect(info.rcImage).Size());
            for (int i = 0; i < m_Images.GetImageCount(); ++i) {
                HICON icon = own->ExtractIcon(i);
                // ExtractIcon creates a new icon for each image, so it has to be destroyed after
                // it was added to the strip, or icon handles would leak.
                strip.AddIcon(icon);
                ::DestroyIcon(icon);
            }
            if (strip.ConvertToGrayscale())
                strip.ExportToImageList(m_ImagesGray);
        }
    }
    // A failed conversion falls back to the coloured images.
    return m_ImagesGray.GetSafeHandle() != NULL ? &m_ImagesGray : own;
}

CFont* CRuzaBaseTabWnd::GetTabFont() const {
    auto* self = const_cast<CRuzaBaseTabWnd*>(this);
    // The font belongs to whoever sent WM_SETFONT and may have been deleted since, so the handle
    // is tested before use. After that the built-in font is chosen by tab style.
    if (m_hFontCustom != NULL) {
        if (::GetObjectType(m_hFontCustom) == OBJ_FONT)
            return CFont::FromHandle(m_hFontCustom);
        self->m_hFontCustom = NULL;  // no font any more: forgotten
    }
    return IsPointerStyle() ? &GetGlobalData().fontVertical : &GetGlobalData().fontRegular;
}

// Returns the text height and, in extra, the part that SetTabsHeight takes off again. A custom
// font comes first, then the large font, then the regular one.
int CRuzaBaseTabWnd::CalcTabFontHeight(int& extra) const {
    if (m_hFontCustom != NULL && ::GetObjectType(m_hFontCustom) == OBJ_FONT) {
        // A screen device context is enough for measuring and works before this window exists. The
        // old font must be selected back before the context is released.
        CWindowDC dc(NULL);
        CFont* old = dc.SelectObject(GetTabFont());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        // A font 13 high gives an extra of 2 and a result of 15.
        extra = tm.tmHeight < 15 ? 2 : 5;
        return tm.tmHeight + extra;
    }
    if (m_bIsDefaultFont) {
        const int height = GetGlobalData().textHeightLarge;
        extra = height / 5;
        return height;
    }
    extra = GetGlobalData().textMargin;
    return GetGlobalData().textHeight;
}

// Takes the higher of the image row and the text row. Images 16 high need 16 + 7 = 23; a custom
// font 13 high needs 15 + 7 - 2 = 20, so the row is 23. Without images the text alone decides.
// Only the number changes here; callers that want it shown lay out afterwards.
void CRuzaBaseTabWnd::SetTabsHeight() {
    const int imagePart = m_sizeImage.cy > 0 ? m_sizeImage.cy + kBaseTabRowPadding : 0;
    int extra = 0;
    const int textPart = CalcTabFontHeight(extra) + kBaseTabRowPadding - extra;
    m_nTabsHeight = std::max(imagePart, textPart);
}

// ---- wrapping

CWnd* CRuzaBaseTabWnd::CreateWrapper(CWnd* pWndToWrap, LPCTSTR lpszTabLabel, BOOL bDetachable) {
    // Returns the window itself when there is nothing to wrap: it is NULL, already a docking
    // control bar, not detachable, or wrapping is off. This makes a second call on the same window
    // harmless.
    if (pWndToWrap == NULL || pWndToWrap->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar)) || !bDetachable ||
        !m_bEnableWrapping)
        return pWndToWrap;
    CRuzaDockingCBWrapper* wrapper = NULL;
    if (m_pDockingBarWrapperRTC != NULL) {
        // A class set by name that makes no wrapper is not taken for one.
        CObject* made = m_pDockingBarWrapperRTC->CreateObject();
        wrapper = DYNAMIC_DOWNCAST(CRuzaDockingCBWrapper, made);
        if (wrapper == NULL)
            delete made;
    }
    if (wrapper == NULL)
        wrapper = new CRuzaDockingCBWrapper;
    // Creation picks the tabbed-bar class from the tabbed style; a class the
    // wrapper chose before (an outlook page's) is kept.
    CRuntimeClass* const tabbedClass = wrapper->GetTabbedControlBarRTC();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD barStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_RESIZE | RUZA_BAR_CAN_CLOSE;
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, pWndToWrap)) {
        // A control bar passes its own styles on to the wrapper; other windows get the default
        // set.
        style |= bar->GetBarStyle();
        barStyle = bar->GetControlBarStyle();
    }
    const CRect rect = wrapper->GetRecentFloatingRect();
    // The wrapper takes the control ID of its content, so lookups by ID find the tab. A window
    // that does not exist yet has no ID to give.
    const UINT id = pWndToWrap->GetSafeHwnd() != NULL ? (UINT)pWndToWrap->GetDlgCtrlID() : 0;
    // Deleted here, not by itself, when its window fails to come.
    wrapper->SetDeleteWithWindow(FALSE);
    if (!wrapper->CreateEx(0, lpszTabLabel, this, rect, TRUE, id, style, 0x20, barStyle)) {
        delete wrapper;
        // The tab then holds the bare window, which InsertTab will treat as not detachable.
        return pWndToWrap;
    }
    wrapper->SetDeleteWithWindow(TRUE);
    wrapper->EnableGripper(FALSE);
    // The content is attached only once the wrapper has a window.
    wrapper->SetWrappedWnd(pWndToWrap);
    wrapper->RecentDockInfo().SetRecentFloatingRect(rect);
    if (tabbedClass != NULL)
        wrapper->SetTabbedControlBarRTC(tabbedClass);
    return wrapper;
}

// ---- accessibility

BOOL CRuzaBaseTabWnd::SetTabAccData(const CRuzaTabInfo* tab, CRuzaAccessibilityData& data, BOOL active) {
    // Cleared before the NULL test, so a failure leaves no data of the tab asked for before.
    data.Clear();
    if (tab == NULL)
        return FALSE;
    data.m_strAccName = tab->m_strText;
    data.m_strAccDefAction = L"Switch";
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
    data.m_dwAccState = active ? STATE_SYSTEM_SELECTED : 0;
    CRect rect = tab->m_rect;
    if (GetSafeHwnd() != NULL)
        ClientToScreen(&rect);
    data.m_rectAccLocation = rect;
    return TRUE;
}

// Loads m_AccData for a one-based child ID. If there is no such tab, or it has no rectangle at
// present, the data stays cleared, and the callers that ignore the result report these empty
// values.
BOOL CRuzaBaseTabWnd::UpdateAccChildData(long childId) {
    m_AccData.Clear();
    const int tab = GetVisibleTabIndex((int)childId);
    if (tab < 0 || TabAt(tab)->m_rect.IsRectEmpty())
        return FALSE;
    return SetTabAccData(TabAt(tab), m_AccData, tab == m_iActiveTab);
}

HRESULT CRuzaBaseTabWnd::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL)
        return E_INVALIDARG;
    *pcountChildren = GetVisibleTabsNum();
    return S_OK;
}

HRESULT CRuzaBaseTabWnd::get_accChild(VARIANT, IDispatch** ppdispChild) {
    if (ppdispChild == NULL)
        return E_INVALIDARG;
    // Tabs are simple elements without an interface of their own; a client addresses them by
    // number through this object.
    return S_FALSE;
}

HRESULT CRuzaBaseTabWnd::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL || varChild.vt != VT_I4)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    if (varChild.lVal == CHILDID_SELF) {
        pvarRole->lVal = ROLE_SYSTEM_PAGETABLIST;
        return S_OK;
    }
    // The record is shared by the accessibility methods, so it is loaded afresh for each question.
    UpdateAccChildData(varChild.lVal);
    pvarRole->lVal = m_AccData.m_nAccRole;
    return S_OK;
}

HRESULT CRuzaBaseTabWnd::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL || varChild.vt != VT_I4 || varChild.lVal < 0)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    if (varChild.lVal == CHILDID_SELF) {
        pvarState->lVal = 0;
        return S_OK;
    }
    UpdateAccChildData(varChild.lVal);
    pvarState->lVal = (LONG)m_AccData.m_dwAccState;
    return S_OK;
}

HRESULT CRuzaBaseTabWnd::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == NULL || varChild.vt != VT_I4)
        return E_INVALIDARG;
    CString text;
    // A child answers with its label, the control itself with the label of its active tab. An
    // icon-only active tab has an empty label here and so no value.
    if (varChild.lVal > 0) {
        UpdateAccChildData(varChild.lVal);
        text = m_AccData.m_strAccName;
    } else if (m_iActiveTab < 0 || !GetTabLabel(m_iActiveTab, text)) {
        return S_FALSE;
    }
    if (text.IsEmpty())
        return S_FALSE;
    *pszValue = text.AllocSysString();
    return S_OK;
}

HRESULT CRuzaBaseTabWnd::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL)
        return E_INVALIDARG;
    pvarChild->vt = VT_I4;
    // The control itself is the answer unless a tab is found under the point.
    pvarChild->lVal = CHILDID_SELF;
    CPoint pt(xLeft, yTop);
    if (GetSafeHwnd() != NULL)
        ScreenToClient(&pt);
    int position = 0;
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRuzaTabInfo* info = TabAt(i);
        if (!info->m_bVisible)
            continue;
        // Counts visible tabs from 1, as GetVisibleTabIndex does. With tab 1 hidden, a hit on tab
        // 2 reports child 2.
        ++position;
        if (info->m_rect.PtInRect(pt)) {
            pvarChild->lVal = position;
            SetTabAccData(info, m_AccData, i == m_iActiveTab);
            break;
        }
    }
    return S_OK;
}

// Moves among child numbers without wrapping around. With four tabs, next from 4 and previous from
// 1 both give 0, which ends as S_FALSE with an empty result.
HRESULT CRuzaBaseTabWnd::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt == NULL || varStart.vt != VT_I4)
        return E_INVALIDARG;
    pvarEndUpAt->vt = VT_EMPTY;
    int count = 0;
    // Tabs without a rectangle are left out, as there is nothing on screen to move to.
    for (int i = 0; i < m_iTabsNum; ++i)
        count += TabAt(i)->m_bVisible && !TabAt(i)->m_rect.IsRectEmpty() ? 1 : 0;
    const long start = varStart.lVal;
    long result = 0;
    switch (navDir) {
        case NAVDIR_LEFT:
        case NAVDIR_PREVIOUS: result = start > 1 ? start - 1 : 0; break;
        case NAVDIR_RIGHT:
        case NAVDIR_NEXT: result = start > 0 && start + 1 <= count ? start + 1 : 0; break;
        case NAVDIR_FIRSTCHILD: result = start == CHILDID_SELF && count > 0 ? 1 : 0; break;
        case NAVDIR_LASTCHILD: result = start == CHILDID_SELF && count > 0 ? count : 0; break;
        default: break;
    }
    // Also catches a start beyond the last tab: previous from 9 gives 8, which is more than four.
    if (result <= 0 || result > count)
        return S_FALSE;
    pvarEndUpAt->vt = VT_I4;
    pvarEndUpAt->lVal = result;
    return S_OK;
}

HRESULT CRuzaBaseTabWnd::accDoDefaultAction(VARIANT varChild) {
    if (varChild.vt != VT_I4)
        return E_INVALIDARG;
    if (varChild.lVal == CHILDID_SELF)
        return S_OK;
    int seen = 0;
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRuzaTabInfo* info = TabAt(i);
        // The order of the tests matters: seen grows only for a visible tab that has a rectangle.
        if (!info->m_bVisible || info->m_rect.IsRectEmpty() || ++seen != varChild.lVal)
            continue;
        // Activation runs handlers that may destroy this window, so the notification is sent only
        // if it is still there. The loop must end here too, because the list may have changed.
        const CRuzaWindowGuard guard(this);
        SetActiveTab(i);
        if (guard.IsAlive())
            FireChangeActiveTab(m_iActiveTab);
        break;
    }
    return S_OK;
}

// ---- messages

int CRuzaBaseTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without an owner frame CreateWrapper hands windows back as they are, whatever was set
    // before.
    if (GetOwnerFrameWnd(this) == NULL)
        m_bEnableWrapping = FALSE;
    // Registering a drop target needs OLE initialised on this thread.
    if (TavIsOleInitialized())
        m_DropTarget.Register(this);
    return 0;
}

void CRuzaBaseTabWnd::OnDestroy() {
    CloseRenameEditor();
    // The tabs go before the base class handles the message, while this window can still serve as
    // the owner of its tips and children.
    CleanUpTabInfos();
    CRuzaWnd::OnDestroy();
}

void CRuzaBaseTabWnd::OnSysColorChange() {
    CRuzaWnd::OnSysColorChange();
    // The screen depth may have changed as well, so the built-in palette is chosen again.
    InitAutoColors();
}

LRESULT CRuzaBaseTabWnd::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Only the handle is stored; the sender keeps the font and has to delete it.
    m_hFontCustom = (HFONT)wParam;
    // The low word of lParam asks for a redraw. Without it the row height stays at its old value
    // until SetTabsHeight runs again, but OnFontChanged is still called.
    if (LOWORD(lParam) != 0) {
        SetTabsHeight();
        RecalcLayout();
        if (GetSafeHwnd() != NULL)
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    OnFontChanged();
    return 0;
}

LRESULT CRuzaBaseTabWnd::OnGetFont(WPARAM, LPARAM) {
    // NULL tells the sender that no custom font is set and a built-in one is in use.
    return (LRESULT)m_hFontCustom;
}

void CRuzaBaseTabWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CRuzaWnd::OnWindowPosChanged(lpwndpos);
    m_bWindowPosChanged = TRUE;
}

// Serves both tip controls and tells them apart by handle. FALSE means that no text is supplied,
// either because the request came from elsewhere or because no tab tip should appear.
BOOL CRuzaBaseTabWnd::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT*) {
    // The tip control reads the text through a pointer after this method has returned, so the
    // string must outlive the call.
    static CString tipText;
    auto* tip = reinterpret_cast<TOOLTIPTEXTW*>(pNMH);
    if (AfxHwndOf(m_pToolTipClose) != NULL && pNMH->hwndFrom == AfxHwndOf(m_pToolTipClose)) {
        tipText.LoadString(IDS_RUZA_CLOSE);
        tip->lpszText = const_cast<LPWSTR>((LPCWSTR)tipText);
        return TRUE;
    }
    if (AfxHwndOf(m_pToolTip) == NULL || pNMH->hwndFrom != AfxHwndOf(m_pToolTip))
        return FALSE;
    // The tab is found from the present cursor position, so the answer fits what is under the
    // mouse now.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect close;
    // Over the close button the other tip control is responsible, and a second tip would overlap
    // it.
    if (GetTabCloseButton(m_iHighlighted, close) && close.PtInRect(pt))
        return FALSE;
    m_TabToolTipInfo.m_pTabWnd = this;
    m_TabToolTipInfo.m_nTabIndex = GetTabFromPoint(pt);
    if (m_TabToolTipInfo.m_nTabIndex < 0)
        return FALSE;
    // The record is shared, so text left from an earlier tip must be cleared, or it would pass for
    // an answer.
    m_TabToolTipInfo.m_strText.Empty();
    // Parent and frame both get the same record, even if the parent has already filled it, so the
    // frame can replace the text. FALSE means this window is gone.
    if (!NotifyParentAndFrame(RUZA_ON_GET_TAB_TOOLTIP, 0, (LPARAM)&m_TabToolTipInfo, FALSE, NULL))
        return FALSE;
    if (m_TabToolTipInfo.m_strText.IsEmpty())
        return FALSE;
    tipText = m_TabToolTipInfo.m_strText;
    tip->lpszText = const_cast<LPWSTR>((LPCWSTR)tipText);
    return TRUE;
}

