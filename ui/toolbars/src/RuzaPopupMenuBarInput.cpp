// The popup menu bar while its menu is open: the hot item and the delayed
// opening and closing of sub-menus, clicks, the chosen command, the menu
// keyboard and mouse input that falls outside the bar.
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include <algorithm>

#include "afx/docview.h"
#include "ui/foundation/RuzaMenuSound.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

namespace {

// Ids of this bar's own timers; OnTimer hands every other id to the base class, so a new one must
// not collide with an id used there.
constexpr UINT_PTR kTimerOpen = 1;
constexpr UINT_PTR kTimerClose = 2;
constexpr UINT_PTR kTimerAccessibility = 20;
// Marks an item that only opens a sub-menu. OnClick refuses it, while OnChangeHot opens it as soon
// as it becomes hot.
constexpr UINT kCmdSubMenu = (UINT)-1;
// Marks a caption inside the menu: the keyboard skips it, and a click on it is swallowed without
// closing anything.
constexpr UINT kCmdLabel = (UINT)-2;
// System commands are posted as WM_SYSCOMMAND.
constexpr UINT kFirstSysCommand = 0xF000;
// The end is exclusive: 0xF1EF still goes out as WM_SYSCOMMAND, 0xF1F0 already as WM_COMMAND.
constexpr UINT kEndSysCommand = 0xF1F0;

// Gives NULL for a plain button and for a NULL argument, so callers test the result instead of the
// item's type.
CRuzaToolbarMenuButton* AsMenuItem(CRuzaToolbarButton* item) {
    return DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, item);
}

// Decides where the arrow keys may stop. An empty rectangle means the item takes up no room in the
// bar. Disabled items pass, so the highlight can rest on them even though OnClick refuses them.
BOOL IsSelectable(const CRuzaToolbarButton* item) {
    return (item->m_nStyle & TBBS_SEPARATOR) == 0 && !item->m_rect.IsRectEmpty() && item->m_nID != kCmdLabel;
}

UINT CommandMessage(UINT id) { return id >= kFirstSysCommand && id < kEndSysCommand ? WM_SYSCOMMAND : WM_COMMAND; }

// The frame the popups of the bar register with.
CFrameWnd* ActiveFrameOf(const CWnd* wnd) {
    // The global frame wins over the window's own top-level frame. The result is NULL when the one
    // chosen is not a CFrameWnd.
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL && wnd->GetSafeHwnd() != NULL)
        frame = wnd->GetTopLevelFrame();
    return frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(frame) : NULL;
}

}  // namespace

// ---------------------------------------------------------------- the hot item and sub-menus

void CRuzaPopupMenuBar::OnChangeHot(int index) {
    // -1 means that no item is hot any more. If the pointer is in fact still over the hot item,
    // the highlight is put back and any open sub-menu is left alone.
    if (index == -1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (HitTest(cursor) == m_iHot) {
            m_iHighlighted = m_iHot;
            return;
        }
    }
    // At most two items matter from here on: the one whose sub-menu is open and the one becoming
    // hot. newItem stays NULL for a plain button as well as for -1, so moving to either of them
    // closes the open sub-menu.
    CRuzaToolbarMenuButton* open = GetDroppedDownMenu();
    CRuzaToolbarMenuButton* newItem = NULL;
    if (index >= 0) {
        CRuzaToolbarButton* item = GetButton(index);
        if (item == NULL)
            return;
        newItem = AsMenuItem(item);
    }

    if (newItem != open) {
        if (open != NULL) {
            const MSG* current = CWnd::GetCurrentMessage();
            const BOOL byKey = current != NULL && current->message == WM_KEYDOWN;
            // With the keyboard or in customize mode the old sub-menu closes at once. With the
            // mouse it is only marked for closing, which leaves the pointer time to cross
            // neighbouring items on its way into the sub-menu.
            if (IsCustomizeMode() || byKey) {
                KillTimer(kTimerClose);
                m_pDelayedClosePopupMenuButton = NULL;
                // Cancelling a menu can destroy this bar too, so no member may be read until the
                // guard has confirmed that the window still exists.
                const CRuzaWindowGuard guard(this);
                open->OnCancelMode();
                if (!guard.IsAlive())
                    return;
                if (CRuzaPopupMenu* popup = GetParentPopup())
                    CRuzaPopupMenu::ActivatePopupMenu(ActiveFrameOf(this), popup);
            } else {
                m_pDelayedClosePopupMenuButton = open;
                open->m_bClosePending = TRUE;
                // One millisecond less than the opening delay at factor 1: with a show delay of
                // 400 the close is due after 399 and the open after 400. A delay of 0 would give
                // -1, which the maximum lifts to 0 before the unsigned cast.
                SetTimer(kTimerClose, (UINT)std::max(0, m_nMenuShowDelay - 1), NULL);
                InvalidateButton(ButtonToIndex(open));
                UpdateWindow();
            }
        }
        // An item that draws an arrow opens here even when it has a command id of its own. This
        // calls the button's OnClick, not the bar's, and may also end the bar.
        if (newItem != NULL && (newItem->m_nID == kCmdSubMenu || newItem->m_bDrawArrow)) {
            const CRuzaWindowGuard guard(this);
            newItem->OnClick(this, TRUE);
            if (!guard.IsAlive())
                return;
        }
        // The pointer reached the sub-menu that was about to close.
        CRuzaPopupMenu* popup = GetParentPopup();
        // This bar may itself sit in a sub-menu whose item in the parent bar is waiting to close.
        // Activity here proves that the sub-menu is in use, so the parent bar drops its pending
        // close.
        CRuzaPopupMenuBar* parentBar = BarOfPopup(GetGrandParentPopup());
        if (popup != NULL && parentBar != NULL && popup->GetParentButton() != NULL &&
            parentBar->m_pDelayedClosePopupMenuButton == popup->GetParentButton())
            parentBar->RestoreDelayedSubMenu();
    } else if (newItem != NULL && newItem == m_pDelayedClosePopupMenuButton) {
        // The open sub-menu's own item is hot again before the close timer fired: the close is
        // called off and the sub-menu stays as it is.
        newItem->m_bClosePending = FALSE;
        m_pDelayedClosePopupMenuButton = NULL;
        KillTimer(kTimerClose);
    }

    // Stored last, so everything above still sees the previous hot item. The early returns leave
    // it unchanged.
    m_iHot = index;
    if (m_bDropDownListMode) {
        if (CRuzaPopupMenu* popup = GetParentPopup())
            popup->OnChangeHot(index);
    }
}

// Keeps at most one delayed opening: a new item replaces the waiting one, and NULL just cancels
// it.
void CRuzaPopupMenuBar::StartPopupMenuTimer(CRuzaToolbarMenuButton* item, int delayFactor) {
    if (m_pDelayedPopupMenuButton != NULL)
        KillTimer(kTimerOpen);
    m_pDelayedPopupMenuButton = item;
    if (item == NULL)
        return;
    // The sub-menu of this item is still open and only waiting to close, so it is kept instead of
    // being opened a second time.
    if (item == m_pDelayedClosePopupMenuButton) {
        RestoreDelayedSubMenu();
        m_pDelayedPopupMenuButton = NULL;
        return;
    }
    // The factor stretches the system delay: factor 2 with a delay of 400 waits 800 ms. Negative
    // products become 0.
    SetTimer(kTimerOpen, (UINT)std::max(0, delayFactor * m_nMenuShowDelay), NULL);
}

void CRuzaPopupMenuBar::CloseDelayedSubMenu() {
    if (m_pDelayedClosePopupMenuButton == NULL)
        return;
    KillTimer(kTimerClose);
    CRuzaToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
    // Cleared before the cancel call, which may re-enter the bar or destroy it. Nothing of the bar
    // is touched afterwards; a caller that goes on needs its own guard, as OnTimer has.
    m_pDelayedClosePopupMenuButton = NULL;
    item->OnCancelMode();
}

void CRuzaPopupMenuBar::RestoreDelayedSubMenu() {
    // Kept in a local because MakeHot can reach the branch of OnChangeHot that clears the member.
    CRuzaToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
    if (item == NULL)
        return;
    item->m_bClosePending = FALSE;
    const int previous = m_iHighlighted;
    MakeHot(ButtonToIndex(item));
    m_iHighlighted = m_iHot;
    // MakeHot does nothing when the item is already hot, so the pending close has to be cleared
    // here, and its timer stopped below, for that case too.
    m_pDelayedClosePopupMenuButton = NULL;
    // Both the old and the new place need repainting. If item 3 was highlighted and item 1 is
    // restored, 3 loses its highlight and 1 gains it.
    if (m_iHighlighted != previous) {
        if (previous >= 0)
            InvalidateButton(previous);
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
    KillTimer(kTimerClose);
}

void CRuzaPopupMenuBar::MakeHot(int index) {
    // The item's position becomes the menu-navigation index through the
    // hot-item handling, unless it already is.
    if (index >= 0 && index != m_iHot)
        OnChangeHot(index);
}

void CRuzaPopupMenuBar::OnTimer(UINT_PTR id) {
    // The position is read when the timer is handled, not when it was started, so each case below
    // judges where the pointer is now.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    switch (id) {
    case kTimerOpen: {
        // Window timers repeat until killed; each case stops its own first and so acts as a
        // one-shot.
        KillTimer(kTimerOpen);
        if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL && m_pToolTip->IsWindowVisible())
            m_pToolTip->ShowWindow(SW_HIDE);
        // The pointer has gone back to the item whose sub-menu is still open, so that sub-menu
        // must not give way to another.
        if (m_pDelayedClosePopupMenuButton != NULL && m_pDelayedClosePopupMenuButton->m_rect.PtInRect(cursor))
            return;
        const CRuzaWindowGuard guard(this);
        // The old sub-menu goes before the new one opens, so two never stand open side by side.
        // The waiting item is read only after this call, as closing may have changed it.
        CloseDelayedSubMenu();
        if (!guard.IsAlive())
            return;
        CRuzaToolbarMenuButton* item = m_pDelayedPopupMenuButton;
        m_pDelayedPopupMenuButton = NULL;
        // The wait may have outlived the reason for it: the item opens only if it is still the
        // highlighted one. The range check covers a bar whose items changed in the meantime.
        if (item != NULL && m_iHighlighted >= 0 && m_iHighlighted < GetCount() && GetButton(m_iHighlighted) == item)
            item->OpenPopupMenu(this);
        return;
    }
    case kTimerClose: {
        KillTimer(kTimerClose);
        CRuzaToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
        if (item == NULL || item->m_rect.PtInRect(cursor))
            return;
        // Forgotten before the cancel call, so that nothing reached from there finds a close still
        // pending.
        m_pDelayedClosePopupMenuButton = NULL;
        const CRuzaWindowGuard guard(this);
        item->OnCancelMode();
        if (!guard.IsAlive())
            return;
        // With the sub-menu gone, the popup holding this bar becomes the active one again.
        if (CRuzaPopupMenu* popup = GetParentPopup())
            CRuzaPopupMenu::ActivatePopupMenu(ActiveFrameOf(this), popup);
        return;
    }
    case kTimerAccessibility: {
        KillTimer(kTimerAccessibility);
        CRect client;
        GetClientRect(&client);
        // Focus is reported only if the pointer still rests on the item noted when the wait began,
        // so items merely passed over stay silent.
        if (client.PtInRect(cursor) && HitTest(cursor) == m_iAccHotItem && m_iAccHotItem != -1)
            NotifyAccFocus(m_iAccHotItem);
        return;
    }
    default:
        CRuzaToolBar::OnTimer(id);
    }
}

// ---------------------------------------------------------------- clicks and commands

BOOL CRuzaPopupMenuBar::OnClick(CRuzaToolbarButton* button) {
    // TRUE tells the caller that the click is dealt with, and the bar may then be gone. FALSE
    // means no command was sent: a disabled item, a pure sub-menu item or one whose menu is
    // already open.
    if (button == NULL)
        return FALSE;
    if (button->m_nID == kCmdLabel)
        return TRUE;
    if ((button->m_nStyle & TBBS_DISABLED) || button->m_nID == kCmdSubMenu)
        return FALSE;
    CRuzaToolbarMenuButton* item = AsMenuItem(button);
    if (item != NULL && item->IsSplitButton()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // On the split part the click counts as handled but sends no command. Elsewhere on the
        // item an open menu is closed first, and the command needs a further click.
        if (item->m_rectSplit.PtInRect(cursor))
            return TRUE;
        if (item->IsDroppedDown()) {
            // Posted rather than sent, so the sub-menu is not torn down in the middle of this
            // click.
            item->GetPopupMenu()->PostMessage(WM_CLOSE);
            return FALSE;
        }
    }
    if (item != NULL && item->IsDroppedDown())
        return FALSE;
    // The item gets the first chance to act on the click itself; only if it declines does its id
    // go out as a command.
    if (item != NULL && item->OnClickMenuItem())
        return TRUE;
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton))) {
        button->OnClick(this, FALSE);
        return TRUE;
    }
    // This normally ends by destroying the popup, so only a constant is returned and no member is
    // used after it.
    SendMenuCommand(button->m_nID, button);
    return TRUE;
}

void CRuzaPopupMenuBar::SetSendingCommand(BOOL sending) {
    // The flag covers the whole chain: this bar directly, then the bars of all popups above it.
    // SendMenuCommand sets it before dispatching and clears it before closing.
    m_bInCommand = sending;
    for (CRuzaPopupMenu* popup = GetGrandParentPopup(); popup != NULL; popup = popup->GetParentPopupMenu()) {
        if (CRuzaPopupMenuBar* bar = BarOfPopup(popup))
            bar->m_bInCommand = sending;
    }
}

void CRuzaPopupMenuBar::DestroyOwnerPopup() {
    // Destruction is immediate and can take this bar along, so both callers make it their last
    // action.
    CWnd* frame = GetOwnerFrameWnd(this);
    if (frame != NULL && frame->GetSafeHwnd() != NULL)
        frame->DestroyWindow();
}

namespace {
// The chevron whose popup holds the bar; NULL for any other popup.
CCustomizeButton* ChevronOf(CRuzaPopupMenu* popup) {
    CRuzaToolbarMenuButton* parent = popup != NULL ? popup->GetParentButton() : NULL;
    return parent != NULL ? DYNAMIC_DOWNCAST(CCustomizeButton, parent) : NULL;
}
}  // namespace

// Carries out a choice and then closes the menu. An id of 0 closes without running anything. The
// item may be NULL, as it is for a hidden command reached by its key.
void CRuzaPopupMenuBar::SendMenuCommand(UINT id, const CRuzaToolbarButton* item) {
    CRuzaPopupMenu* popup = GetParentPopup();
    CWnd* messageWnd = popup != NULL ? popup->m_pMessageWnd : NULL;
    CWnd* target = messageWnd != NULL ? messageWnd : GetOwner();
    const CRuzaWindowGuard guard(this);
    // Puts the idle text back in the status bar in place of the item's prompt. The message is
    // sent, so its handler runs now and could close the menu; hence the check that follows.
    if (target != NULL && target->GetSafeHwnd() != NULL)
        target->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    if (!guard.IsAlive())
        return;

    // The bar holding the root item of the chain leaves its hot state.
    if (popup != NULL) {
        CRuzaToolbarMenuButton* rootItem = NULL;
        // Climbs to the item that opened the outermost popup. For a sub-menu under an item of a
        // menu bar, the last button found is the one on that menu bar. A popup without a parent
        // button leaves rootItem NULL and nothing is deactivated.
        for (CRuzaPopupMenu* menu = popup; menu != NULL && menu->GetParentButton() != NULL;
             menu = menu->GetParentPopupMenu())
            rootItem = menu->GetParentButton();
        CWnd* rootBar = rootItem != NULL ? rootItem->m_pWndParent : NULL;
        if (rootBar != NULL && rootBar->GetSafeHwnd() != NULL && rootBar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
            static_cast<CRuzaToolBar*>(rootBar)->Deactivate();
    }
    // Window handle, parent item and index are taken before the command runs, because afterwards
    // the popup and its items may no longer exist to be asked.
    const HWND popupHwnd = popup != NULL ? popup->GetSafeHwnd() : NULL;
    CRuzaToolbarMenuButton* parentItem = popup != NULL ? popup->GetParentButton() : NULL;
    const int itemIndex = item != NULL ? ButtonToIndex(item) : -1;

    if (id != 0) {
        SetSendingCommand(TRUE);
        PlayMenuSound(RUZA_MENUSOUND_COMMAND);
        // Exactly one of these routes takes the command. Only the last one counts its usage and
        // posts it to a window.
        if (m_bDropDownListMode) {
            // The list takes its choice at once, before the menu goes.
            if (popup != NULL)
                popup->OnItemCommand(id);
        } else if (m_bTrackMode) {
            // While a context menu is tracked, the choice is only recorded with the manager; no
            // command message goes out from here.
            if (CRuzaContextMenuManager* manager = GetContextMenuManager())
                manager->SetLastMenuCommand(id);
        } else if (CCustomizeButton* chevron = ChevronOf(popup); chevron != NULL && chevron->InvokeCommand(this, item)) {
            // the chevron ran the hidden button the item stands for
        } else {
            // Reached also when a chevron exists but could not run the item.
            AddCommandUsage(id);
            CRuzaUserToolsManager* tools = GetUserToolsManager();
            // A message window set on the popup takes precedence and bypasses the user tools; the
            // owner comes last.
            if (messageWnd != NULL && messageWnd->GetSafeHwnd() != NULL) {
                // Posting lets the command run after this function has closed the menu, so a
                // dialog it opens does not appear under a live popup. An id such as 0xF060 goes as
                // WM_SYSCOMMAND.
                messageWnd->PostMessage(CommandMessage(id), id, 0);
            } else if (tools != NULL && tools->InvokeTool(id)) {
                // the tool ran
            } else if (CWnd* owner = GetOwner()) {
                owner->PostMessage(CommandMessage(id), id, 0);
                CRuzaPopupMenuOpener* element = popup != NULL ? popup->m_pParentRibbonElement : NULL;
                if (element != NULL) {
                    // The opener and the popup let go of each other before the opener closes its
                    // own parent popup, so neither keeps a link to the other while the windows go
                    // away.
                    element->OpenerSetDroppedDown(NULL);
                    popup->SetParentRibbonElement(NULL);
                    element->OpenerCloseParentPopup();
                }
            }
        }
        // A list's choice or a tool may have closed the menus already:
        // nothing held before is touched then.
        if (!guard.IsAlive())
            return;
    }
    // Becomes -1 when the command had no visible item.
    m_nLastCommandIndex = itemIndex;

    // A palette button shows the last chosen command.
    if (m_bPaletteMode && parentItem != NULL && popupHwnd != NULL && ::IsWindow(popupHwnd) &&
        popup->GetParentButton() == parentItem && parentItem->m_pWndParent != NULL &&
        parentItem->m_pWndParent->GetSafeHwnd() != NULL) {
        // The conditions above first prove that the popup's window still exists and that its
        // parent item is unchanged; only then is the item given the command's id and image. Just
        // the image area is repainted.
        parentItem->m_nID = id;
        parentItem->SetImage(CRuzaCommandManager::GetInstance()->GetCmdImage(id, FALSE));
        CRect image;
        parentItem->GetImageRect(image);
        parentItem->m_pWndParent->InvalidateRect(image);
        parentItem->m_pWndParent->UpdateWindow();
    }
    SetSendingCommand(FALSE);
    DestroyOwnerPopup();
}

// ---------------------------------------------------------------- keyboard

BOOL CRuzaPopupMenuBar::FindNextSelectable(int from, BOOL forward, BOOL stopAtEnd, int& found) const {
    // Walks at most once round the items from `from` (inclusive); FALSE
    // when a list reaches its end first.
    const int count = GetCount();
    // The start may lie one step outside the range. With 5 items, going forward from 5 wraps to 0
    // and going back from -1 wraps to 4; starting at 3 visits 3, 4, 0, 1, 2. If nothing is
    // selectable the answer is TRUE with found at -1.
    int index = from;
    for (int step = 0; step < count; ++step) {
        if (index < 0 || index >= count) {
            if (stopAtEnd)
                return FALSE;
            index = forward ? 0 : count - 1;
        }
        const CRuzaToolbarButton* item = GetButton(index);
        if (item != NULL && IsSelectable(item)) {
            found = index;
            return TRUE;
        }
        index += forward ? 1 : -1;
    }
    found = -1;
    return TRUE;
}

BOOL CRuzaPopupMenuBar::OnKeyReturn(CRuzaToolbarButton* current) {
    CRuzaToolbarMenuButton* item = AsMenuItem(current);
    if (item == NULL)
        return TRUE;
    // An ordinary menu item opens its sub-menu if it has one. A split item skips this and is
    // clicked, so Return runs its command instead of opening its menu.
    if (!item->IsSplitButton() && item->OpenPopupMenu(NULL))
        return TRUE;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    OnClick(item);
    return TRUE;
}

// When the answer is FALSE and newItem was changed, OnKey goes on to move the highlight to it.
// Nothing is looked up while Ctrl is down or in customize mode.
BOOL CRuzaPopupMenuBar::OnKeyMnemonic(UINT vk, CRuzaToolbarButton*& newItem, BOOL& handled) {
    // Answers TRUE when the bar must stop here (it may be gone).
    if (IsCustomizeMode() || ::GetAsyncKeyState(VK_CONTROL) < 0)
        return FALSE;
    // The key is turned into an upper-case character before both lookups, so Shift makes no
    // difference to which item a letter finds.
    const BOOL printable = CRuzaAcceleratorManager::IsKeyPrintable(vk);
    const UINT ch = printable ? CRuzaAcceleratorManager::TranslateCharToUpper(vk) : 0;
    CRuzaToolbarButton* found = NULL;
    if (printable && m_AccelKeys.Lookup(ch, found) && found != NULL) {
        newItem = found;
        if (CRuzaToolbarMenuButton* item = AsMenuItem(found)) {
            const CRuzaWindowGuard guard(this);
            if (item->OpenPopupMenu(NULL)) {
                // Home makes the new sub-menu highlight its first selectable item, as expected of
                // a menu opened from the keyboard.
                if (guard.IsAlive() && item->GetPopupMenu() != NULL)
                    item->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
                return !guard.IsAlive();
            }
            if (!guard.IsAlive())
                return TRUE;
        }
        if (found->m_nStyle & TBBS_DISABLED) {
            // The menus close without a command.
            SendMenuCommand(0, found);
            handled = TRUE;
            return TRUE;
        }
        const CRuzaWindowGuard guard(this);
        // A refused click leaves the bar standing, for instance on an item whose menu is already
        // open; then only the highlight moves.
        if (OnClick(found)) {
            handled = TRUE;
            return TRUE;
        }
        return !guard.IsAlive();
    }
    // Menus that show only recently used commands still answer to the keys of the hidden ones
    // until all are shown. Visible items were tried first and win when both share a letter. No
    // button exists for such a command, hence the NULL.
    if (printable && CRuzaMenuBar::IsRecentlyUsedMenus() && !m_bAreAllCommandsShown) {
        UINT id = 0;
        if (m_HiddenItemsAccel.Lookup(ch, id)) {
            SendMenuCommand(id, NULL);
            handled = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CRuzaPopupMenuBar::OnKey(UINT vk) {
    CRuzaToolbarButton* current = m_iHighlighted >= 0 ? GetButton(m_iHighlighted) : NULL;
    CRuzaToolbarButton* newItem = current;
    int newIndex = m_iHighlighted;
    BOOL moved = FALSE;
    BOOL result = FALSE;
    // Tab acts as Down and Shift+Tab as Up.
    if (vk == VK_TAB)
        vk = ::GetKeyState(VK_SHIFT) < 0 ? VK_UP : VK_DOWN;

    switch (vk) {
    case VK_RETURN:
        return OnKeyReturn(current);
    case VK_PRIOR:
    case VK_NEXT:
        if (m_bDropDownListMode && m_nDropDownPageSize >= 1) {
            const int before = m_iHighlighted;
            // A page is a run of single arrow steps. From item 3 with a page of 10 the highlight
            // reaches 13 if all items are selectable, or stops at the last one. The flag silences
            // the focus notice of each step, and one notice follows for the final item.
            m_bInScrollMode = TRUE;
            for (int i = 0; i < m_nDropDownPageSize; ++i)
                OnKey(vk == VK_PRIOR ? VK_UP : VK_DOWN);
            m_bInScrollMode = FALSE;
            if (m_iHighlighted != before)
                NotifyAccFocus(m_iHighlighted);
            return TRUE;
        }
        // Outside a list the page keys change nothing and are reported as not handled.
        break;
    case VK_END:
    case VK_UP:
    case VK_HOME:
    case VK_DOWN: {
        // Home searches forward from the first item and End backward from the last, so separators
        // at either edge are skipped.
        const BOOL forward = vk == VK_HOME || vk == VK_DOWN;
        const BOOL fromEnd = vk == VK_END || vk == VK_HOME;
        const int last = GetCount() - 1;
        if (m_bDropDownListMode && !fromEnd && current != NULL &&
            m_iHighlighted == (forward ? last : 0))
            return TRUE;  // a list stays at its ends
        result = TRUE;
        if (GetCount() == 0)
            break;
        int from;
        // The search includes its starting point, so the arrows begin at the neighbour. In a menu
        // of 8 items, Down on item 7 starts at 8 and wraps to 0; a list has already returned
        // above.
        if (fromEnd || current == NULL)
            from = forward ? 0 : last;
        else
            from = m_iHighlighted + (forward ? 1 : -1);
        int found = -1;
        // Only unselectable items lay between the highlight and the end of the list, so the
        // highlight stays and the key counts as used.
        if (!FindNextSelectable(from, forward, m_bDropDownListMode && !fromEnd, found))
            return TRUE;
        if (found >= 0 && found != m_iHighlighted) {
            newIndex = found;
            newItem = GetButton(found);
            moved = TRUE;
        }
        break;
    }
    default: {
        const int hotBefore = m_iHighlighted;
        if (OnKeyMnemonic(vk, newItem, result))
            return TRUE;
        newIndex = newItem != current ? ButtonToIndex(newItem) : hotBefore;
        break;
    }
    }

    if (newItem == current)
        return result;
    // Only arrow-style moves give a focus notice here; a highlight moved by a letter key does not.
    if (moved && !m_bInScrollMode)
        NotifyAccFocus(newIndex);
    if (IsCustomizeMode())
        m_iSelected = newIndex;
    const int old = m_iHighlighted;
    // Set before OnChangeHot, which during a key press closes another item's open sub-menu at once
    // instead of waiting for the timer.
    m_iHighlighted = newIndex;
    OnChangeHot(newIndex);
    CRect client;
    GetClientRect(&client);
    // Items are repainted here only if the new one lies fully within the visible height.
    if (newItem != NULL && newItem->m_rect.top >= client.top && newItem->m_rect.bottom <= client.bottom) {
        InvalidateButton(old);
        InvalidateButton(newIndex);
        UpdateWindow();
    }
    // A pure sub-menu item has no command id, so there is no prompt to show for it.
    if (newItem != NULL && newItem->m_nID != kCmdSubMenu)
        ShowCommandMessageString(newItem->m_nID);
    return result;
}

// ---------------------------------------------------------------- mouse

CRuzaToolBar* CRuzaPopupMenuBar::FindBarUnderPoint(CPoint screen) {
    if (GetSafeHwnd() == NULL)
        return NULL;
    CPoint point = screen;
    ScreenToClient(&point);
    CRuzaPopupMenu* popup = GetParentPopup();
    if (popup == NULL)
        return NULL;
    CRuzaPopupMenu* root = popup;
    // Starts at the parent popup, so this bar is not a candidate, and the nearest bar wins where
    // popups overlap. The root is noted before the bar is checked, which keeps the climb going
    // past popups that hold another kind of bar.
    for (CRuzaPopupMenu* menu = popup->GetParentPopupMenu(); menu != NULL; menu = menu->GetParentPopupMenu()) {
        root = menu;
        CRuzaPopupMenuBar* bar = BarOfPopup(menu);
        if (bar == NULL)
            continue;
        CRect rect;
        bar->GetClientRect(&rect);
        // Each rectangle is brought into this bar's coordinates, so a single converted point
        // serves every comparison.
        bar->MapWindowPoints(this, &rect);
        if (rect.PtInRect(point))
            return bar;
    }
    CRuzaToolbarMenuButton* rootItem = root->GetParentButton();
    CWnd* holder = rootItem != NULL ? rootItem->m_pWndParent : NULL;
    // The type check is what makes the cast of the result valid; any other window holding the root
    // item counts as no bar.
    if (holder != NULL && holder->GetSafeHwnd() != NULL && holder->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        CRect rect;
        holder->GetClientRect(&rect);
        holder->MapWindowPoints(this, &rect);
        if (rect.PtInRect(point))
            return static_cast<CRuzaToolBar*>(holder);
    }
    return NULL;
}

BOOL CRuzaPopupMenuBar::SendToBarUnderPoint(UINT message, UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    CRuzaToolBar* bar = FindBarUnderPoint(screen);
    if (bar == NULL)
        return FALSE;
    CPoint mapped = point;
    MapWindowPoints(bar, &mapped, 1);
    // Sent, so the other bar reacts before this returns and may close this menu. TRUE says only
    // that a bar was found; callers that go on must check that they still exist.
    bar->SendMessage(message, flags, MAKELPARAM(mapped.x, mapped.y));
    return TRUE;
}

void CRuzaPopupMenuBar::OnMouseMove(UINT flags, CPoint point) {
    // The first move is the one the window system sends when the menu
    // appears, with the pointer where it was; a move elsewhere is the
    // user's own (this window system sends none of its own).
    CPoint screen;
    ::GetCursorPos(&screen);
    if (m_bFirstMove) {
        m_bFirstMove = FALSE;
        // (-1, -1) stands for no remembered position. With (200, 150) remembered, moves reported
        // at that spot are ignored; the first one at (201, 150) clears the memory, and later moves
        // are handled normally.
        if (m_ptCursor == CPoint(-1, -1) || screen == m_ptCursor)
            return;
    }
    if (m_ptCursor != CPoint(-1, -1)) {
        if (screen == m_ptCursor)
            return;
        m_ptCursor = CPoint(-1, -1);
    }
    CRect client;
    GetClientRect(&client);
    // Outside the bar the move belongs to a bar further up the chain, which lets the user slide
    // back to a parent menu while this one is open.
    if (!IsCustomizeMode() && !client.PtInRect(point)) {
        SendToBarUnderPoint(WM_MOUSEMOVE, flags, point);
        return;
    }
    CRuzaToolBar::OnMouseMove(flags, point);
}

void CRuzaPopupMenuBar::OnLButtonDown(UINT flags, CPoint point) {
    // From now on a release belongs to a press seen by this bar. Without that press, OnLButtonUp
    // does not treat a release outside as a reason to close the menu.
    m_bFirstClick = FALSE;
    m_bIsClickOutsideItem = TRUE;
    CRect client;
    GetClientRect(&client);
    if (!IsCustomizeMode() && !client.PtInRect(point)) {
        const CRuzaWindowGuard guard(this);
        // The base class still gets the press if the bar survives, even when another bar has
        // already received it.
        if (SendToBarUnderPoint(WM_LBUTTONDOWN, flags, point) && !guard.IsAlive())
            return;
    }
    CRuzaToolBar::OnLButtonDown(flags, point);
}

void CRuzaPopupMenuBar::OnLButtonUp(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    if (!m_bFirstClick && !IsCustomizeMode() && !client.PtInRect(point)) {
        // The other bar may close this menu while it handles the release.
        const CRuzaWindowGuard guard(this);
        SendToBarUnderPoint(WM_LBUTTONUP, flags, point);
        // A release outside ends the menu whether or not a bar was found under the pointer, unless
        // that bar has already closed it.
        if (guard.IsAlive())
            DestroyOwnerPopup();
        return;
    }
    // Makes the highlighted item the captured one, so a press begun elsewhere and released here
    // counts for the item under the highlight.
    if (!IsCustomizeMode() && m_iHighlighted >= 0)
        m_iButtonCapture = m_iHighlighted;
    m_bFirstClick = FALSE;
    if (m_bIsClickOutsideItem)
        CRuzaToolBar::OnLButtonUp(flags, point);
}

void CRuzaPopupMenuBar::OnLButtonDblClk(UINT flags, CPoint point) {
    CRuzaToolbarMenuButton* item = AsMenuItem(GetButton(HitTest(point)));
    // The second press on an item with a sub-menu gets only default handling, so a quick double
    // click does not act on the sub-menu again.
    if (item != NULL && (item->m_nID == kCmdSubMenu || item->IsDroppedDown())) {
        Default();
        return;
    }
    CRuzaToolBar::OnLButtonDblClk(flags, point);
}

// ---------------------------------------------------------------- destruction

void CRuzaPopupMenuBar::OnDestroy() {
    KillTimer(kTimerOpen);
    KillTimer(kTimerClose);
    // The pending items are forgotten along with their timers, so nothing delayed can reach them
    // once the window is going.
    m_pDelayedPopupMenuButton = NULL;
    m_pDelayedClosePopupMenuButton = NULL;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaToolbarMenuButton* item = AsMenuItem(GetButton(i));
        CRuzaPopupMenu* open = item != NULL ? item->GetPopupMenu() : NULL;
        if (open != NULL && open->GetSafeHwnd() != NULL) {
            // Sub-menus still open are saved to their parent item, then asked to close by a posted
            // message, so they go after this handler and not inside it.
            open->SaveToParentButton();
            open->PostMessage(WM_CLOSE);
        }
    }
    CRuzaToolBar::OnDestroy();
}
