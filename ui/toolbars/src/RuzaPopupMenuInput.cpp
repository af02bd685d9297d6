// Filling the menu, keys, mouse over the frame parts, scrolling, resizing,
// tear-off, commands and accessibility.
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"

#include "afx/app.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaMenuSound.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaShadowWnd.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Wheel delta of one notch.
constexpr int kWheelNotch = 120;
// The placeholder of the recent-file list in a menu.
constexpr LPCTSTR kRecentFilePlaceholder = _T("Recent File");
}  // namespace

// ---------------------------------------------------------------- filling
BOOL CRuzaPopupMenu::InitMenuBar() {
    // Filling, the update handlers and ActivatePopupMenu can all run code that destroys this
    // window, so the guard is asked after each of them before a member is touched again. FALSE
    // therefore means either "could not be filled" or "closed on the way", and the caller must ask
    // a guard of its own before it goes on, as ShowAllCommands does.
    const CRuzaWindowGuard guard(this);
    if (m_hMenu != NULL && !FillFromMenu()) return FALSE;
    if (!guard.IsAlive()) return FALSE;
    // In customize mode both placeholders stay in the bar as they are. Otherwise they are expanded
    // before the update pass below, so the recent files and tools take part in that pass too.
    if (!CRuzaToolBar::IsCustomizeMode()) {
        InsertRecentFiles();
        InsertUserTools();
    }

    // Update handlers may close the menu: go on only while it lives.
    CFrameWnd* target = DYNAMIC_DOWNCAST(CFrameWnd, Bar().GetCommandTarget());
    // The cast gives NULL both for no target and for a target that is not a frame; the owner frame
    // then stands in. If that is NULL as well, the update pass is skipped and the menu still
    // opens.
    if (target == NULL) target = DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(this));
    if (target != NULL) {
        Bar().OnUpdateCmdUI(target, FALSE);
        if (!guard.IsAlive()) return FALSE;
    }
    CFrameWnd* frame = GetPopupFrame();
    if (!ActivatePopupMenu(frame, this)) return FALSE;
    if (!guard.IsAlive()) return FALSE;
    // The layout is computed last, when the set of items is final.
    RecalcLayout(TRUE);
    return TRUE;
}

// Puts the items of m_hMenu into the bar. Only a menu without a parent button may come from the
// hash, and a hit there skips the import and the choice of hidden commands altogether.
BOOL CRuzaPopupMenu::FillFromMenu() {
    if (m_pParentBtn == NULL && g_RuzaMenuHash.LoadMenuBar(m_hMenu, &Bar())) return TRUE;
    const BOOL personalised = !CRuzaMenuBar::IsShowAllCommands() && CRuzaMenuBar::IsRecentlyUsedMenus() &&
                              g_RuzaCmdUsageCount.HasEnoughInformation();
    // Commands are held back only in a personalised menu that has a parent button. Show-all mode
    // switched on makes personalised FALSE and so showAll TRUE, which is why ShowAllCommands sets
    // that mode before it runs InitMenuBar again.
    const BOOL showAll = personalised ? m_pParentBtn == NULL : TRUE;
    return Bar().ImportFromMenu(m_hMenu, showAll);
}

// Replaces the first recent-file placeholder by one item for each list entry that has a display
// name. Without an application or a list the placeholder stays in the menu.
void CRuzaPopupMenu::InsertRecentFiles() {
    CWinApp* app = AfxGetApp();
    CRecentFileList* list = app != NULL ? app->m_pRecentFileList : NULL;
    if (list == NULL) return;
    BOOL previousSeparator = FALSE;
    for (int index = 0; index < Bar().GetCount(); ++index) {
        CRuzaToolbarButton* item = Bar().GetButton(index);
        if (item == NULL) continue;
        // The id alone would not do, as the entry for list index 0 is inserted under the same id;
        // the text tells the placeholder from a real file.
        if (item->m_nID != kFirstRecentFile || item->m_strText != kRecentFilePlaceholder) {
            previousSeparator = (item->m_nStyle & TBBS_SEPARATOR) != 0;
            continue;
        }
        TCHAR dir[MAX_PATH + 1] = {0};
        ::GetCurrentDirectory(MAX_PATH, dir);
        // GetDisplayName leaves the directory off for files in the current directory. It compares
        // against this path and its length, so the closing backslash belongs to it.
        CString base = dir;
        base += _T("\\");
        int inserted = 0;
        for (int i = 0; i < list->GetSize(); ++i) {
            CString name;
            if (!list->GetDisplayName(name, i, base, base.GetLength(), TRUE)) continue;
            CString text;
            text.Format(_T("&%d %s"), inserted + 1, (LPCTSTR)name);
            // The label counts the items shown, while the id keeps the list index. If entry 1 of
            // three has no name, the labels read 1 and 2 but the ids are kFirstRecentFile + 0 and
            // + 2, so a command still names its own list entry.
            Bar().InsertButton(CRuzaToolbarMenuButton(kFirstRecentFile + i, NULL, -1, text), index + inserted);
            ++inserted;
        }
        // Removed after the files went in: the bar drops a separator that
        // a removal leaves doubled.
        Bar().RemoveButton(index + inserted);
        // With no file inserted, the separators on both sides of the placeholder may now touch. If
        // the placeholder stood at 4 between separators at 3 and 5, the second one has moved to 4
        // and goes. If the bar has dropped it already, position 4 holds another item and nothing
        // is removed.
        if (inserted == 0 && previousSeparator) {
            CRuzaToolbarButton* next = Bar().GetButton(index);
            if (next != NULL && (next->m_nStyle & TBBS_SEPARATOR)) Bar().RemoveButton(index);
        }
        return;  // only the first placeholder
    }
}

// Puts the user tools in place of the first placeholder and removes later ones, merging doubled
// separators on the way. The loop header has no increment: a removal moves the next item into the
// same index, so index advances only past an item that stays or was inserted.
void CRuzaPopupMenu::InsertUserTools() {
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools == NULL) return;
    const UINT placeholder = tools->GetToolsEntryCmd();
    const CObList& list = tools->GetUserTools();
    BOOL previousSeparator = FALSE;
    BOOL inserted = FALSE;
    for (int index = 0; index < Bar().GetCount();) {
        CRuzaToolbarButton* item = Bar().GetButton(index);
        const BOOL separator = item != NULL && (item->m_nStyle & TBBS_SEPARATOR) != 0;
        if (separator && previousSeparator) {
            Bar().RemoveButton(index);
            continue;
        }
        if (item == NULL || item->m_nID != placeholder) {
            previousSeparator = separator;
            ++index;
            continue;
        }
        // A placeholder kept for an empty tool list counts as an ordinary item, so separators on
        // both sides of it are left alone.
        if (m_bKeepToolsPlaceholder && list.IsEmpty()) {
            previousSeparator = FALSE;
            ++index;
            continue;
        }
        Bar().RemoveButton(index);
        // previousSeparator is left as it was: if the removed placeholder stood between two
        // separators, the next turn finds the second one at this index and drops it.
        if (inserted) continue;
        inserted = TRUE;
        // A last placeholder takes a trailing separator with it: the tools
        // go in at the end, after the separator they lost.
        if (index > Bar().GetCount()) {
            index = Bar().GetCount();
            CRuzaToolbarButton* before = index > 0 ? Bar().GetButton(index - 1) : NULL;
            previousSeparator = before != NULL && (before->m_nStyle & TBBS_SEPARATOR) != 0;
        }
        // Sets the tools off from what comes before, unless a separator is there already or the
        // bar is empty. From Cut, placeholder, Exit with two tools the bar becomes Cut, separator,
        // tool, tool, separator, Exit: the separator goes in at 1, the tools at 2 and 3, the
        // closing separator at 4.
        if (!previousSeparator && !list.IsEmpty() && Bar().GetCount() > 0) {
            Bar().InsertSeparator(index++);
            previousSeparator = TRUE;
        }
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            auto* tool = DYNAMIC_DOWNCAST(CRuzaUserTool, list.GetNext(pos));
            if (tool == NULL) continue;
            const int image = CRuzaCommandManager::LookupCmdImage(tool->GetCommandId(), TRUE);
            Bar().InsertButton(
                CRuzaToolbarMenuButton(tool->GetCommandId(), NULL, image < 0 ? 0 : image, tool->m_strLabel, image >= 0),
                index++);
            previousSeparator = FALSE;
        }
        // A separator is added only if items follow. If the next item is itself a separator,
        // previousSeparator makes the next turn remove that one, so a single separator remains.
        if (index < Bar().GetCount() && !list.IsEmpty()) {
            Bar().InsertSeparator(index++);
            previousSeparator = TRUE;
        }
    }
}

// Fills the open menu again with the rarely used commands included. The popup is hidden while its
// items, size, shadow and background picture are renewed, and is then shown without taking the
// activation.
void CRuzaPopupMenu::ShowAllCommands() {
    if (m_pParentBtn == NULL) return;
    const CRuzaWindowGuard guard(this);
    CRuzaMenuBar::SetShowAllCommands(TRUE);
    PlayMenuSound(RUZA_MENUSOUND_POPUP);
    ShowWindow(SW_HIDE);
    m_bShown = FALSE;
    ForgetShadowImages();
    // The longer menu is placed afresh from its first position, not from one a later step has set;
    // a resize from the top edge, for one, changes m_ptLocation.
    m_ptLocation = m_ptLocationInitial;
    // The re-import frees the items the bar's delayed open and close held;
    // InitMenuBar may close the menu.
    if (!InitMenuBar() || !guard.IsAlive()) return;
    if (m_bScrollable) {
        AdjustScroll(FALSE);
        UpdateScrollBar();
    }
    UpdateShadow(FALSE);
    if (!guard.IsAlive()) return;
    // Has to come before ShowWindow: while the popup is hidden, its own pixels cannot get into the
    // picture of what lies under it.
    CaptureScreenUnder();
    ShowWindow(SW_SHOWNOACTIVATE);
    // The button is tested again, since the fill and the calls after it run other code between the
    // first test and here.
    if (m_pParentBtn != NULL) {
        CWnd* bar = m_pParentBtn->GetParentWnd();
        if (bar != NULL && bar->GetSafeHwnd() != NULL) {
            bar->InvalidateRect(m_pParentBtn->m_rect);
            bar->UpdateWindow();
        }
    }
}

// ---------------------------------------------------------------- keys
void CRuzaPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // In a mirrored menu the arrows are swapped once, here. Below this point VK_RIGHT means "into
    // the sub-menu" and VK_LEFT "back", whatever the reading direction.
    if (GetExStyle() & WS_EX_LAYOUTRTL) {
        if (nChar == VK_LEFT)
            nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT)
            nChar = VK_LEFT;
    }
    const CRuzaWindowGuard guard(this);
    switch (nChar) {
    case VK_ESCAPE:
        // Set before the call, because CloseMenu may destroy the popup and no member may be
        // written after it.
        m_bEscClose = TRUE;
        CloseMenu(TRUE);
        return;
    case VK_PRIOR:
    case VK_NEXT:
        // Only a drop-down list scrolls along with the page keys. In other menus they leave the
        // switch and go to the bar like an ordinary key.
        if (m_bDropDownListMode) {
            Bar().OnKey(nChar);
            if (guard.IsAlive()) ScrollToHotItem(nChar);
            return;
        }
        break;
    case VK_LEFT: {
        // With a parent toolbar the key moves on to the previous menu, without animation. Without
        // one it closes just this popup, provided its button is dropped down; otherwise the key is
        // swallowed.
        if (CRuzaToolBar* parentBar = GetParentToolBar()) {
            CRuzaDisableMenuAnimation noAnimation;
            parentBar->PrevMenu();
        } else if (m_pParentBtn != NULL && m_pParentBtn->IsDroppedDown()) {
            CloseMenu(FALSE);
        }
        return;
    }
    case VK_RIGHT: OnRightKey(); return;
    case VK_DOWN:
        // The mask keeps the "down now" bit; the low bit of GetAsyncKeyState can be set by an
        // earlier press. Ctrl+Down expands the menu only while commands are hidden, and otherwise
        // acts as a plain Down.
        if ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) && !Bar().AreAllCommandsShown()) {
            ShowAllCommands();
            return;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_HOME:
    case VK_END:
        if (!CRuzaToolBar::IsCustomizeMode()) Bar().OnKey(nChar);
        // The bar's key handling can close the menu, so the guard comes before the scroll.
        if (guard.IsAlive()) ScrollToHotItem(nChar);
        return;
    case VK_RETURN:
        if (!CRuzaToolBar::IsCustomizeMode()) Bar().OnKey(nChar);
        return;
    default: break;
    }
    // The base class gets a key only if the bar refused it and the window still exists.
    if (!Bar().OnKey(nChar) && guard.IsAlive()) CMiniFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Opens the highlighted item's sub-menu and moves into it. If there is nothing to open, the key is
// handed up: a popup passes it to its parent popup, while a popup under an ordinary toolbar asks
// that toolbar for its next menu.
void CRuzaPopupMenu::OnRightKey() {
    // The raw animation setting comes back afterwards, "follow the system"
    // included.
    CRuzaDisableMenuAnimation noAnimation;
    const CRuzaWindowGuard guard(this);
    CRuzaToolbarMenuButton* item = GetHighlightedMenuItem();
    const BOOL hasCommand = item != NULL && item->m_nID != 0 && item->m_nID != (UINT)-1;
    // An id of 0 or -1 marks an item with no command of its own, and its sub-menu is always tried.
    // An item that does have a command is opened only if it allows an empty menu, so an ordinary
    // command falls through to the parent.
    const BOOL opened = item != NULL && !(hasCommand && !item->IsEmptyMenuAllowed()) && item->OpenPopupMenu(NULL);
    if (!guard.IsAlive()) return;
    if (!opened) {
        CRuzaToolBar* parentBar = GetParentToolBar();
        if (parentBar == NULL || parentBar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
            // The key is sent in the form the parent expects. A right-to-left parent swaps arrows
            // at the top of its OnKeyDown, so it gets VK_LEFT and turns it back into VK_RIGHT.
            CRuzaPopupMenu* parentPopup = GetParentPopupMenu();
            if (parentPopup != NULL)
                parentPopup->SendMessage(WM_KEYDOWN, (parentPopup->GetExStyle() & WS_EX_LAYOUTRTL) ? VK_LEFT : VK_RIGHT);
        } else {
            parentBar->NextMenu();
        }
        return;
    }
    // Opening can run handlers that change the items, so the pointer is first compared with the
    // current highlight and only then used. VK_HOME asks the new popup to select its first item.
    if (item == GetHighlightedMenuItem() && item->GetPopupMenu() != NULL &&
        item->GetPopupMenu()->GetSafeHwnd() != NULL)
        item->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
}

// Brings the highlighted item into view after a key has moved the highlight. The offset counts
// rows, not pixels.
void CRuzaPopupMenu::ScrollToHotItem(UINT) {
    const int rowHeight = Bar().GetRowHeight();
    const int hot = Bar().GetHotIndex();
    CRuzaToolbarButton* item = Bar().GetButton(hot);
    if (m_bScrollable && item != NULL && rowHeight > 0) {
        CRect client;
        Bar().GetClientRect(&client);
        // The distance is turned into rows and one more is added in the same direction. With rows
        // of 22, an item whose top lies 44 above the client area gives -2 - 1 = -3, and one whose
        // bottom lies 10 below it gives 0 + 1 = 1. A fully visible item gives 0 and nothing moves.
        int shift = 0;
        if (item->m_rect.top < client.top)
            shift = (item->m_rect.top - client.top) / rowHeight - 1;
        else if (item->m_rect.bottom > client.bottom)
            shift = (item->m_rect.bottom - client.bottom) / rowHeight + 1;
        if (shift != 0) {
            // Two rows are taken off the visible count. A menu 220 high with rows of 22 gives 10 -
            // 2 = 8, so with 30 items the offset stops at 30 - 8 - 1 = 21.
            const int visible = m_FinalSize.cy / rowHeight - 2;
            const int offset = Bar().GetScrollOffset();
            // The high bound first and 0 last: the offset never goes
            // negative, even when the items fit in fewer rows than shown.
            int wanted = std::min(offset + shift, Bar().GetCount() - visible - 1);
            wanted = std::max(0, wanted);
            if (wanted != offset) {
                Bar().SetScrollOffset(wanted);
                Bar().AdjustLocations();
            }
        }
        // When the scroll buttons change, AdjustScroll is run a second time. IsScrollDownAvailable
        // reads the bar height that the first pass stores only at its end, so only the second pass
        // judges the down button by the new height. A drop-down list with a scroll bar moves the
        // thumb instead.
        const BOOL changed = AdjustScroll(FALSE);
        if (m_bDropDownListMode && m_wndScrollBarVert.GetSafeHwnd() != NULL)
            m_wndScrollBarVert.SetScrollPos(Bar().GetScrollOffset(), TRUE);
        else if (changed)
            AdjustScroll(FALSE);
    }
    // A drop-down list reports the highlighted row after each key, even if nothing had to scroll.
    if (m_bDropDownListMode) OnChangeHot(hot);
}

void CRuzaPopupMenu::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    CMiniFrameWnd::OnActivateApp(bActive, dwThreadID);
    // Losing the activation closes the menu, except while the user customizes toolbars or while
    // the popup or its bar is still sending a command; closing then would pull the window away
    // from under that call.
    if (bActive || CRuzaToolBar::IsCustomizeMode() || IsSendingCommand() || Bar().IsSendingCommand()) return;
    if (m_bTrackMode) m_bClosing = TRUE;
    // Posted, not sent, so that the window is not destroyed while it is still handling the
    // activation message.
    PostMessage(WM_CLOSE);
}

// ---------------------------------------------------------------- mouse
BOOL CRuzaPopupMenu::PreTranslateMessage(MSG* pMsg) {
    // A tooltip gets no mouse messages of the windows it serves by itself; it has to be fed from
    // here.
    if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.RelayEvent(pMsg);
    // The message may be addressed to the bar, which is a child window with coordinates of its
    // own. The cursor is therefore read from the screen and converted to the popup's coordinates.
    // Over a scroll button the move is handled here and goes no further.
    if (pMsg->message == WM_MOUSEMOVE && (!m_rectScrollUp.IsRectEmpty() || !m_rectScrollDn.IsRectEmpty())) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (m_rectScrollUp.PtInRect(point) || m_rectScrollDn.PtInRect(point)) {
            OnMouseMove((UINT)pMsg->wParam, point);
            return TRUE;
        }
    }
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

void CRuzaPopupMenu::OnMouseMove(UINT nFlags, CPoint point) {
    // After a press on the tear-off caption nothing happens until the mouse leaves the caption.
    // Tracking is ended first, and TearOff comes last because the popup may be gone when it
    // returns.
    if (m_bTearOffTracking) {
        if (m_rectTearOffCaption.PtInRect(point)) return;
        ReleaseCapture();
        m_bTearOffTracking = FALSE;
        TearOff(point);
        return;
    }
    CMiniFrameWnd::OnMouseMove(nFlags, point);
    // A mode other than 0 means the scroll timer is already running. Starting it again on each
    // move would put off its next tick; ScrollStep sets the mode back to 0 when it stops.
    if (!m_bScrollable || m_iScrollMode != 0) return;
    if (m_rectScrollUp.PtInRect(point) && IsScrollUpAvailable()) {
        m_iScrollMode = -1;
        InvalidateRect(m_rectScrollUp);
    } else if (m_rectScrollDn.PtInRect(point) && IsScrollDownAvailable()) {
        m_iScrollMode = 1;
        InvalidateRect(m_rectScrollDn);
    } else {
        m_iScrollMode = 0;
    }
    if (m_iScrollMode != 0) SetTimer(kScrollTimer, kScrollPeriod, NULL);
}

void CRuzaPopupMenu::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kAnimationTimer) {
        OnAnimationTick();
        return;
    }
    if (nIDEvent == kScrollTimer) {
        ScrollStep();
        return;
    }
    CMiniFrameWnd::OnTimer(nIDEvent);
}

// Moves the rows by one on each timer tick for as long as the cursor stays on the button that
// started the scrolling.
void CRuzaPopupMenu::ScrollStep() {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const CRuzaWindowGuard guard(this);
    CRuzaToolbarMenuButton* item = GetHighlightedMenuItem();
    // The highlighted item is cancelled before the rows move under it. That can take this popup
    // down as well, hence the guard.
    if (item != NULL) item->OnCancelMode();
    if (!guard.IsAlive()) return;
    const int offset = Bar().GetScrollOffset();
    if (m_rectScrollUp.PtInRect(point) && m_iScrollMode < 0) {
        Bar().SetScrollOffset(std::max(0, offset - 1));
        Bar().AdjustLocations();
    } else if (m_rectScrollDn.PtInRect(point) && m_iScrollMode > 0) {
        // No upper limit is needed here: once IsScrollDownAvailable says no, AdjustScroll leaves
        // the down rectangle empty. An empty rectangle contains no point, so the next tick ends in
        // the branch below and stops the timer.
        Bar().SetScrollOffset(offset + 1);
        Bar().AdjustLocations();
    } else {
        KillTimer(kScrollTimer);
        m_iScrollMode = 0;
        InvalidateRect(m_rectScrollDn);
        InvalidateRect(m_rectScrollUp);
        return;
    }
    AdjustScroll(FALSE);
}

void CRuzaPopupMenu::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!CRuzaToolBar::IsCustomizeMode() && m_rectTearOffCaption.PtInRect(point)) {
        m_bIsTearOffCaptionActive = TRUE;
        InvalidateRect(m_rectTearOffCaption);
        // With the capture set, moves outside the window still arrive in OnMouseMove, which starts
        // the tear-off as soon as the mouse has left the caption.
        m_bTearOffTracking = TRUE;
        SetCapture();
        return;
    }
    CMiniFrameWnd::OnLButtonDown(nFlags, point);
}

void CRuzaPopupMenu::StopTearOffTracking() {
    m_bTearOffTracking = FALSE;
    ReleaseCapture();
    m_bIsTearOffCaptionActive = FALSE;
    InvalidateRect(m_rectTearOffCaption);
}

void CRuzaPopupMenu::OnLButtonUp(UINT nFlags, CPoint point) {
    // Releasing the button inside the caption only ends the tracking; a plain click tears nothing
    // off.
    if (m_bTearOffTracking) StopTearOffTracking();
    CMiniFrameWnd::OnLButtonUp(nFlags, point);
}

BOOL CRuzaPopupMenu::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (m_rectTearOffCaption.PtInRect(point)) {
        // A system cursor is shared, so it is loaded once, kept, and must not be destroyed.
        if (m_hCursorSizeAll == NULL) m_hCursorSizeAll = ::LoadCursor(NULL, IDC_SIZEALL);
        ::SetCursor(m_hCursorSizeAll);
        return TRUE;
    }
    return CMiniFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CRuzaPopupMenu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = (const NMHDR*)lParam;
    // The caption is drawn active for as long as the popup's tooltip is up. The flag is the one a
    // mouse press on the caption sets. UpdateWindow paints the change at once, and the base class
    // still gets the notification.
    if (header != NULL && m_wndToolTip.GetSafeHwnd() != NULL && header->hwndFrom == m_wndToolTip.GetSafeHwnd() &&
        (header->code == TTN_SHOW || header->code == TTN_POP)) {
        m_bIsTearOffCaptionActive = header->code == TTN_SHOW;
        InvalidateRect(m_rectTearOffCaption);
        UpdateWindow();
    }
    return CMiniFrameWnd::OnNotify(wParam, lParam, pResult);
}

// Names the part of the popup under a screen point. The order of the tests is the rule: the logo
// wins over the shadow strips, the strips over the tear-off caption, and whatever is left inside
// the client area counts as menu.
int CRuzaPopupMenu::HitTestArea(CPoint ptScreen) const {
    CPoint point = ptScreen;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return OUTSIDE;
    const CRect menu = GetMenuRect();
    if (m_nLogoWidth > 0) {
        CRect logo = menu;
        const int b = GetBorderSize();
        logo.DeflateRect(b, b);
        switch (m_nLogoLocation) {
        case 0: logo.right = logo.left + m_nLogoWidth; break;
        case 1: logo.left = logo.right - m_nLogoWidth; break;
        case 2: logo.bottom = logo.top + m_nLogoWidth; break;
        default: logo.top = logo.bottom - m_nLogoWidth; break;
        }
        if (logo.PtInRect(point)) return LOGO;
    }
    // The side strip is on the left in a right-to-left menu.
    if (point.x < menu.left || point.x > client.right - m_iShadowSize) return SHADOW_RIGHT;
    if (point.y > client.bottom - m_iShadowSize) return SHADOW_BOTTOM;
    if (!m_rectTearOffCaption.IsRectEmpty() && m_rectTearOffCaption.PtInRect(point)) return TEAROFF_CAPTION;
    return MENU;
}

// ---------------------------------------------------------------- scrolling
BOOL CRuzaPopupMenu::IsScrollUpAvailable() { return Bar().GetScrollOffset() > 0; }

BOOL CRuzaPopupMenu::IsScrollDownAvailable() {
    const int count = Bar().GetCount();
    // An empty bar has no last item to measure; the index below would be -1.
    if (count == 0) return FALSE;
    CRect last;
    Bar().GetItemRect(count - 1, &last);
    // The last item must end more than one row below the bar's height. With a height of 220 and
    // rows of 22 its bottom has to lie past 242. The height is the one AdjustScroll stored, so it
    // is already short of the buttons shown at that time.
    return last.bottom > m_nMenuBarHeight + Bar().GetRowHeight();
}

// Gives the bar what remains of the menu rectangle after the border, logo, tear-off caption,
// resize bar and scroll buttons have each taken their strip. Returns TRUE if a scroll button
// appeared, vanished or moved, which tells the caller that a second pass may be needed.
BOOL CRuzaPopupMenu::AdjustScroll(BOOL force) {
    if (GetSafeHwnd() == NULL || Bar().GetSafeHwnd() == NULL) return FALSE;
    CRect rect = GetMenuRect();
    const int b = GetBorderSize();
    rect.DeflateRect(b, b);
    // A menu without a logo has a width of 0 here, which makes each of the four cases harmless.
    switch (m_nLogoLocation) {
    case 0: rect.left += m_nLogoWidth; break;
    case 1: rect.right -= m_nLogoWidth; break;
    case 2: rect.top += m_nLogoWidth; break;
    default: rect.bottom -= m_nLogoWidth; break;
    }
    if (!m_rectTearOffCaption.IsRectEmpty()) rect.top += m_rectTearOffCaption.Height();
    if (!m_rectResize.IsRectEmpty()) {
        if (m_bIsResizeBarOnTop)
            rect.top += m_rectResize.Height();
        else
            rect.bottom -= m_rectResize.Height();
    }

    const CRect oldUp = m_rectScrollUp, oldDown = m_rectScrollDn;
    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDn.SetRectEmpty();
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (m_bScrollable) {
        // A drop-down list gives up a strip for its scroll bar and gets no buttons. Both button
        // rectangles stay empty.
        if (m_bDropDownListMode) {
            rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        } else {
            if (IsScrollUpAvailable()) {
                m_rectScrollUp.SetRect(rect.left, rect.top + b, rect.right, rect.top + b + m_iScrollBtnHeight);
                rect.top += m_iScrollBtnHeight + b;
            }
            if (IsScrollDownAvailable()) {
                m_rectScrollDn.SetRect(rect.left, rect.bottom - m_iScrollBtnHeight, rect.right, rect.bottom);
                rect.bottom -= m_iScrollBtnHeight + b;
            }
        }
    } else if (!m_bAnimationIsDone) {
        // While the opening animation has yet to finish, the bar is moved without being redrawn.
        flags |= SWP_NOREDRAW;
        KillTimer(kScrollTimer);
        m_iScrollMode = 0;
    }
    // Only the scroll buttons count as a change. After a change to another strip, such as the
    // resize bar, force must be TRUE, or the bar keeps its old place and only lays out its items
    // again.
    const BOOL changed = oldUp != m_rectScrollUp || oldDown != m_rectScrollDn;
    if (!force && !changed) {
        Bar().AdjustLayout();
    } else {
        Bar().SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), flags);
        m_nMenuBarHeight = rect.Height();
    }
    // The old place has to be repainted as well as the new one, or a button that vanished would
    // stay on the screen.
    if (oldUp != m_rectScrollUp) {
        InvalidateRect(oldUp);
        InvalidateRect(m_rectScrollUp);
    }
    if (oldDown != m_rectScrollDn) {
        InvalidateRect(oldDown);
        InvalidateRect(m_rectScrollDn);
    }
    if (changed) UpdateWindow();
    return changed;
}

// Creates the scroll bar of a drop-down list on first use, moves it on later calls, and sets its
// range from the rows that do not fit. Other kinds of menu have no scroll bar window and return at
// once.
void CRuzaPopupMenu::UpdateScrollBar() {
    if (!m_bScrollable || !m_bDropDownListMode || GetSafeHwnd() == NULL) return;
    CRect rect = GetMenuRect();
    const int b = GetBorderSize();
    rect.DeflateRect(b, b);
    if (!m_rectResize.IsRectEmpty()) {
        if (m_bIsResizeBarOnTop)
            rect.top += m_rectResize.Height();
        else
            rect.bottom -= m_rectResize.Height();
    }
    rect.left = rect.right - ::GetSystemMetrics(SM_CXVSCROLL);
    SCROLLINFO info = {};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    if (m_wndScrollBarVert.GetSafeHwnd() != NULL) {
        m_wndScrollBarVert.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                        SWP_NOACTIVATE | SWP_NOZORDER);
        m_wndScrollBarVert.GetScrollInfo(&info);
    } else if (!m_wndScrollBarVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, rect, this, 1)) {
        return;
    }
    const int h = Bar().GetRowHeight();
    const int n = Bar().GetCount();
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    if (h > 0 && n > 0) {
        // The range counts rows: 30 items of 22 in a bar 220 high give (660 - 220) / 22 + 1 = 21.
        // With a page of 1 the thumb can reach nMax itself. If the items take far less room than
        // the bar, the result is 0 or less and the scroll bar is disabled below.
        info.nMax = (n * h - m_nMenuBarHeight) / h + 1;
        info.nPage = 1;
        Bar().SetPageSize(m_nMenuBarHeight / h);
    } else {
        info.nMax = 0;
        info.nPage = 0;
        Bar().SetPageSize(0);
    }
    info.nPos = Bar().GetScrollOffset();
    m_wndScrollBarVert.SetScrollInfo(&info, TRUE);
    m_wndScrollBarVert.EnableScrollBar(info.nMax <= 0 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    m_wndScrollBarVert.EnableWindow(TRUE);
}

// The one place where scroll bar moves become row offsets. The wheel handler and the resize loop
// call it too, so the limits are the same for all of them.
void CRuzaPopupMenu::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar != &m_wndScrollBarVert) {
        CMiniFrameWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (nSBCode > SB_BOTTOM) return;  // SB_ENDSCROLL
    SCROLLINFO info = {};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    m_wndScrollBarVert.GetScrollInfo(&info);
    const int h = Bar().GetRowHeight();
    const int n = Bar().GetCount();
    int max = info.nMax;
    // A row height of 0 gives no rows to scroll.
    if (max == 0 && h > 0) max = std::max(0, (n * h - m_nMenuBarHeight) / h + 1);
    const int page = (int)info.nPage;
    const int offset = Bar().GetScrollOffset();
    int wanted = offset;
    switch (nSBCode) {
    case SB_LINEUP: wanted = offset - 1; break;
    case SB_LINEDOWN: wanted = offset + 1; break;
    case SB_PAGEUP: wanted = offset - page; break;
    case SB_PAGEDOWN: wanted = offset + page; break;
    case SB_TOP: wanted = 0; break;
    case SB_BOTTOM: wanted = max; break;
    // The thumb position is a row number, since the range was set in rows.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: wanted = (int)nPos; break;
    default: break;
    }
    // The limit of 0 is applied last, so a max below 0 still gives the first row.
    wanted = std::max(0, std::min(wanted, max));
    if (wanted == offset) return;
    Bar().SetScrollOffset(wanted);
    Bar().AdjustLocations();
    m_wndScrollBarVert.SetScrollPos(wanted, TRUE);
    AdjustScroll(FALSE);
}

BOOL CRuzaPopupMenu::OnMouseWheel(UINT, short zDelta, CPoint) {
    // The frames' active menu, or the one a dialog shows (dialogs keep their own).
    if ((GetActiveMenu() != this && CRuzaDlgImpl::GetActiveMenu() != this) || !m_bScrollable) return TRUE;
    // Only whole notches count: a delta of -240 gives two steps down, and one of 60 gives none.
    // The value is widened to int before abs, since a short cannot hold the positive of -32768.
    const int steps = std::abs((int)zDelta) / kWheelNotch;
    for (int i = 0; i < steps; ++i) {
        // Without a scroll bar window the offset moves by the same rule.
        if (m_wndScrollBarVert.GetSafeHwnd() != NULL) {
            OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, &m_wndScrollBarVert);
        } else {
            const int offset = Bar().GetScrollOffset();
            // Stops at either end, so the rest of a fast turn is not applied.
            if (zDelta < 0 ? !IsScrollDownAvailable() : offset == 0) break;
            Bar().SetScrollOffset(zDelta < 0 ? offset + 1 : offset - 1);
            Bar().AdjustLocations();
            AdjustScroll(FALSE);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- resizing
LRESULT CRuzaPopupMenu::OnNcHitTest(CPoint point) {
    if (!m_rectResize.IsRectEmpty()) {
        CRect gripper = m_rectResize;
        ClientToScreen(&gripper);
        const BOOL rtl = IsRightToLeft();
        // A minimum width above 0 means the menu can change in both directions. Then only the
        // square at the end of the resize bar is the grip: a bar of 200 by 10 leaves its last 10
        // pixels, or its first 10 in a right-to-left menu. Otherwise the whole bar resizes the
        // height alone.
        if (m_sizeMinResize.cx > 0) {
            CRect corner = gripper;
            if (rtl)
                corner.right = corner.left + gripper.Height();
            else
                corner.left = corner.right - gripper.Height();
            if (corner.PtInRect(point)) {
                if (m_bIsResizeBarOnTop) return rtl ? HTTOPLEFT : HTTOPRIGHT;
                return rtl ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
            }
        } else if (gripper.PtInRect(point)) {
            return m_bIsResizeBarOnTop ? HTTOP : HTBOTTOM;
        }
    }
    return CMiniFrameWnd::OnNcHitTest(point);
}

void CRuzaPopupMenu::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    const BOOL top = nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT;
    const BOOL bottom = nHitTest == HTBOTTOM || nHitTest == HTBOTTOMLEFT || nHitTest == HTBOTTOMRIGHT;
    // Only the edge that carries the resize bar starts the popup's own loop; presses elsewhere on
    // the frame take the standard way.
    if ((m_bIsResizeBarOnTop && top) || (!m_bIsResizeBarOnTop && bottom)) {
        TrackResize(nHitTest);
        return;
    }
    CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

// Runs the resize as a message loop of its own until the button is released, the capture is lost,
// the application quits or the popup is destroyed. Returns TRUE only if it saw the button released
// and the popup still exists.
BOOL CRuzaPopupMenu::TrackResize(UINT) {
    MSG msg;
    while (::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
    // Pending paints are done by now. If a window already holds the capture, the loop must not
    // take it away.
    if (::GetCapture() != NULL) return FALSE;
    const HWND hwnd = GetSafeHwnd();
    const CRuzaWindowGuard guard(this);
    SetCapture();
    CRect rect;
    GetWindowRect(&rect);
    m_bResizeTracking = TRUE;
    Bar().SetLayoutInProgress(TRUE);
    const int savedDepth = m_iShadowSize;
    // The shadow is hidden and its depth counts as 0 while the layouts of the drag run; savedDepth
    // keeps the real value.
    m_iShadowSize = 0;
    if (m_pWndShadow != NULL && m_pWndShadow->GetSafeHwnd() != NULL) m_pWndShadow->ShowWindow(SW_HIDE);

    const BOOL rtl = IsRightToLeft();
    const int b = GetBorderSize();
    const int gripper = m_rectResize.Height();
    BOOL moved = FALSE;
    BOOL result = FALSE;
    // The handlers this loop dispatches may destroy the popup: every turn
    // asks the window handle, never the object.
    while (guard.IsAlive() && ::GetCapture() == hwnd) {
        // A button already released with nothing left to read ends the
        // loop, as a lost capture does.
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE) && !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000)) break;
        // GetMessage returns 0 for WM_QUIT, which this loop has now taken from the queue. It is
        // posted again so that the application's main loop sees it too.
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            moved = TRUE;
            CPoint cursor;
            ::GetCursorPos(&cursor);
            const int w = (rtl ? rect.right - cursor.x : cursor.x - rect.left) + savedDepth + 2 * b;
            int height = m_bIsResizeBarOnTop ? rect.bottom - cursor.y : cursor.y - rect.top;
            // The height never falls below the minimum. The width follows the mouse only if a
            // minimum width is set; otherwise it stays that of the window less the shadow.
            height = std::max<int>(height, m_sizeMinResize.cy);
            const int width = m_sizeMinResize.cx > 0 ? std::max<int>(w, m_sizeMinResize.cx) : rect.Width() - savedDepth;
            if (CSize(width, height) != m_sizeCurrent) {
                m_sizeCurrent = CSize(width, height);
                // With the resize bar on top the lower edge has to stand still, so the popup's top
                // moves with the cursor. At the minimum height the top stays where it is.
                if (m_bIsResizeBarOnTop && height > m_sizeMinResize.cy) m_ptLocation.y = cursor.y - gripper - b - 1;
                RecalcLayout(TRUE);
                Bar().AdjustLocations();
                // Sends the scroll bar's present position through OnVScroll, so that the row
                // offset is brought back within the limits and in step with the thumb after the
                // change of size.
                if (m_bDropDownListMode && m_wndScrollBarVert.GetSafeHwnd() != NULL)
                    OnVScroll(SB_THUMBTRACK, m_wndScrollBarVert.GetScrollPos(), &m_wndScrollBarVert);
                if (!guard.IsAlive()) break;
                RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                UpdateShadow(FALSE);
                m_bWasResized = TRUE;
            }
        } else if (msg.message == WM_LBUTTONUP) {
            result = TRUE;
            // The depth is put back before the final layout, so that the finished size includes
            // the shadow again.
            m_iShadowSize = savedDepth;
            if (moved) {
                ForgetShadowImages();
                RecalcLayout(TRUE);
                UpdateShadow(FALSE);
                if (!guard.IsAlive()) break;
                if (m_pWndShadow != NULL) m_pWndShadow->Repos();
                ShowWindow(SW_SHOWNOACTIVATE);
                RecaptureScreenUnder();
            }
            break;
        } else {
            ::DispatchMessage(&msg);
        }
    }
    // A destroyed popup has no members left to restore. For each other way out of the loop, the
    // lines below give back the capture, the shadow depth and the two layout flags.
    if (!guard.IsAlive()) return FALSE;
    if (::GetCapture() == hwnd) ::ReleaseCapture();
    m_iShadowSize = savedDepth;
    m_bResizeTracking = FALSE;
    Bar().SetLayoutInProgress(FALSE);
    return result;
}

// Redraws the menu after a layout change with the same two flags set as during a resize. Both have
// to be cleared again at the end, or the popup would go on as if a drag were running.
void CRuzaPopupMenu::RecalcMenuBarLayout() {
    m_bResizeTracking = TRUE;
    Bar().SetLayoutInProgress(TRUE);
    Bar().AdjustLocations();
    RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    UpdateShadow(FALSE);
    m_bResizeTracking = FALSE;
    Bar().SetLayoutInProgress(FALSE);
}

// ---------------------------------------------------------------- tear-off
BOOL CRuzaPopupMenu::TearOff(CPoint point) {
    if (m_pParentBtn == NULL || m_pParentBtn->GetTearOffId() == 0) return FALSE;
    const UINT id = m_pParentBtn->GetTearOffId();
    ClientToScreen(&point);
    CFrameWnd* frame = GetPopupFrame();
    if (frame == NULL) return FALSE;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    if (site == NULL || !site->ShowsPopupMenus()) return FALSE;
    CRuzaBaseControlBar* existing = site->SiteGetControlBar(id);
    const CRuzaWindowGuard guard(this);
    if (existing != NULL) {
        existing->ShowControlBar(TRUE, FALSE, TRUE);
        CRect rect;
        existing->GetWindowRect(&rect);
        // Shifts the bar by the distance from its top left corner to the mouse, which keeps its
        // size: from (10, 10) to (300, 200) it moves by (290, 190).
        rect.OffsetRect(point - rect.TopLeft());
        if (existing->IsFloating())
            existing->MoveWindow(rect, TRUE);
        else
            existing->FloatControlBar(rect, 3, TRUE);
        if (guard.IsAlive()) CloseMenu(FALSE);
        return TRUE;
    }
    CString name = m_pParentBtn->GetText();
    // The ampersand marks the access key in a menu text and would show up in a window title.
    name.Remove(_T('&'));
    // The frame implementation keeps torn-off bars; the in-place frames
    // have none to keep them, so nothing is torn off there.
    if (!site->IsMainFrameSite()) return FALSE;
    CRuzaToolBar* bar = CreateTearOffBar(frame, id, name);
    if (bar == NULL) return FALSE;
    const BOOL allowed = site->SiteTearOffMenu(this, bar);
    if (!allowed) {
        // Until the site has accepted the bar it belongs to this method, which destroys the window
        // first and then the object.
        bar->DestroyWindow();
        delete bar;
        return FALSE;
    }
    // From here on the bar is registered with the site and is no longer deleted here, even if a
    // later step fails.
    site->SiteAddTearOffBar(bar);
    bar->OnUpdateCmdUI(frame, TRUE);
    const CSize size = bar->CalcLayout(LM_HORZ | LM_COMMIT);
    bar->FloatControlBar(CRect(point, size), 3, TRUE);
    bar->RecalcLayout();
    frame->RecalcLayout();
    if (!guard.IsAlive()) return TRUE;
    CRuzaFloatFrame* miniFrame = bar->GetParentMiniFrame(TRUE);
    if (miniFrame == NULL || miniFrame->GetFloatWnd()->GetSafeHwnd() == NULL) return FALSE;
    // The bar's frame is dragged on from here as any floating bar is, and
    // may dock; a drop closes the menu, the bar standing for it, and a
    // cancelled drag brings it back without the bar (the menu may be gone
    // on return).
    return miniFrame->StartFrameTearOff(this);
}

// Builds a toolbar with the entries of m_hMenu. The caller owns the result and must destroy it if
// it is not used; NULL means no menu, no frame or a failed creation.
CRuzaToolBar* CRuzaPopupMenu::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name) {
    if (m_hMenu == NULL || frame == NULL) return NULL;
    auto* bar = new CRuzaToolBar;
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | 0x402808, id)) {
        delete bar;
        return NULL;
    }
    bar->SetWindowText(name);
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        TCHAR buffer[1025] = {0};
        ::GetMenuString(m_hMenu, i, buffer, 1024, MF_BYPOSITION);
        CString text = buffer;
        const UINT cmd = ::GetMenuItemID(m_hMenu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an entry that opens a sub-menu. A
        // separator at the very end of the menu is left out.
        if (cmd == 0) {
            if (i != count - 1) bar->InsertSeparator(-1);
        } else if (cmd == (UINT)-1) {
            // The sub-menu's tear-off id is written in front of its text.
            const CRuzaSubMenuIDs* ids = GetSubMenuIDs();
            // The id is decoded before the text is cut at the tab, where the shortcut part of a
            // menu text starts.
            const UINT tearOffId = ids != NULL ? ids->DecodeMenuText(text) : 0;
            const int tab = text.Find(_T('\t'));
            if (tab >= 0) text = text.Left(tab);
            CRuzaToolbarMenuButton button((UINT)-1, ::GetSubMenu(m_hMenu, i), -1, text);
            button.SetTearOff(tearOffId);
            button.m_bText = TRUE;
            bar->InsertButton(button, -1);
        } else if (!CRuzaToolBar::IsStandardCommand(cmd)) {
            CRuzaToolbarButton button(cmd, -1, text);
            // A command without an image shows its text, as its button would otherwise be blank.
            if (CRuzaCommandManager::LookupCmdImage(cmd, FALSE) < 0) button.m_bText = TRUE;
            bar->InsertButton(button, -1);
        }
    }
    bar->SetBarStyle(bar->GetBarStyle() | 0x34);
    bar->EnableDocking(0xF000);
    // A palette keeps its columns as the floating bar's width.
    if (m_pParentBtn != NULL && m_pParentBtn->IsPaletteMode()) {
        const int rows = std::max(1, m_pParentBtn->GetPaletteRows());
        // One column is added to the whole division, so a last, partly filled column has room: 22
        // entries in 4 rows give 5 + 1 = 6 columns.
        bar->SetMRUWidth((count / rows + 1) * bar->GetColumnWidth());
    }
    return bar;
}

// ---------------------------------------------------------------- commands
BOOL CRuzaPopupMenu::PostCommand(UINT id) {
    // The command is posted, so this returns before it is carried out, and TRUE only says that it
    // was queued. Without a live target window the result is FALSE.
    if (m_pMessageWnd == NULL || m_pMessageWnd->GetSafeHwnd() == NULL) return FALSE;
    // System commands (SC_SIZE .. SC_CONTEXTHELP range) go as WM_SYSCOMMAND.
    const UINT message = id >= 0xF000 && id <= 0xF1EF ? WM_SYSCOMMAND : WM_COMMAND;
    return m_pMessageWnd->PostMessage(message, id, 0);
}

BOOL CRuzaPopupMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The popup's own route comes first; the message window is asked only for what nobody there
    // has handled.
    if (CMiniFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pMessageWnd != NULL && m_pMessageWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------- accessibility
HRESULT CRuzaPopupMenu::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    // The owner counts as parent. With no window or no owner the answer is S_FALSE with a NULL
    // pointer; otherwise the caller gets a reference that it must release.
    CWnd* parent = GetSafeHwnd() != NULL ? GetParentOwner() : NULL;
    if (parent == NULL) return S_FALSE;
    return AccessibleObjectFromWindow(parent->GetSafeHwnd(), (DWORD)OBJID_WINDOW, IID_IAccessible,
                                      (void**)ppdispParent);
}

HRESULT CRuzaPopupMenu::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = Bar().GetSafeHwnd() != NULL ? 1 : 0;
    // The bar is the popup's only child, and the menu items are reached through it.
    return *pcountChildren == 1 ? S_OK : S_FALSE;
}

HRESULT CRuzaPopupMenu::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == NULL) return E_INVALIDARG;
    *ppdispChild = NULL;
    // Any child id other than CHILDID_SELF leads to the bar, as there is just the one child.
    if (varChild.vt == VT_I4 && varChild.lVal != CHILDID_SELF && Bar().GetSafeHwnd() != NULL)
        return AccessibleObjectFromWindow(Bar().GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                          (void**)ppdispChild);
    return S_FALSE;
}

// Names the popup after whatever opened it: the parent button's text, or else the ribbon element's
// text with its description as a fallback, or else a fixed name. Questions about a child go to the
// bar.
HRESULT CRuzaPopupMenu::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL) return E_INVALIDARG;
    *pszName = NULL;
    if (varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF) {
        CString name;
        if (m_pParentBtn != NULL) {
            name = m_pParentBtn->GetText();
        } else if (m_pParentRibbonElement != NULL) {
            name = m_pParentRibbonElement->OpenerText();
            if (name.IsEmpty()) name = m_pParentRibbonElement->OpenerDescription();
        } else {
            name = _T("PopupMenu");
        }
        name.Remove(_T('&'));
        // A button without text gives no name at all, not an empty one. The string allocated below
        // belongs to the caller, who frees it.
        if (name.IsEmpty()) return S_FALSE;
        *pszName = name.AllocSysString();
        return S_OK;
    }
    return Bar().GetSafeHwnd() != NULL ? Bar().get_accName(varChild, pszName) : S_FALSE;
}

// The popup answers only for itself, as a popup menu; the bar answers for the items, and S_FALSE
// is returned when it has no window.
HRESULT CRuzaPopupMenu::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL) return E_INVALIDARG;
    if (varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF) {
        pvarRole->vt = VT_I4;
        pvarRole->lVal = ROLE_SYSTEM_MENUPOPUP;
        return S_OK;
    }
    return Bar().GetSafeHwnd() != NULL ? Bar().get_accRole(varChild, pvarRole) : S_FALSE;
}

HRESULT CRuzaPopupMenu::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL) return E_INVALIDARG;
    if (varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF) {
        pvarState->vt = VT_I4;
        // A fixed answer: the popup reports itself as focused without asking where the keyboard
        // focus is.
        pvarState->lVal = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
        return S_OK;
    }
    return Bar().GetSafeHwnd() != NULL ? Bar().get_accState(varChild, pvarState) : S_FALSE;
}
