// The interactive half of the ribbon button: its drop-down (a menu handle
// in a popup menu, or its sub-items in a ribbon panel menu), the MDI window
// list, mouse and keys, key tips, accessibility, tooltips and the
// customization lists.
#include "ui/ribbon/RuzaRibbonButton.h"

#include "afx/mdi.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>

namespace {

// Zero and (UINT)-1 both count as no command, so a default-command button with either ID tracks no
// hot areas in OnMouseMove unless it reserves space for a menu arrow.
BOOL RibbonMenuHasCommand(UINT nID) { return nID != 0 && nID != (UINT)-1; }

// The window list examines at most this many MDI children.
constexpr int kRibbonWindowListMax = 9;

}  // namespace

// ---------------------------------------------------------------- the drop-down

CRuzaRibbonBar* CRuzaRibbonButton::NotifyPopupMenuShown(CWnd* pWndParent, CRuzaWindowGuard& guard) {
    // The guard is an out parameter: the caller keeps it and asks it again after later calls that
    // can destroy the parent window. A NULL result means the drop-down must not open, either
    // because a window or the bar is missing or because the parent window died during the
    // notification.
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pWndParent == NULL || pWndParent->GetSafeHwnd() == NULL || pBar == NULL || pBar->GetSafeHwnd() == NULL)
        return NULL;
    // The notification may close popups, this button's among them.
    guard = CRuzaWindowGuard(pWndParent);
    // The qualified call runs the base notification. An unqualified one would reach this class's
    // OnShowPopupMenu, which calls this method again.
    CRuzaBaseRibbonElement::OnShowPopupMenu();
    if (!guard.IsAlive()) return NULL;
    return pBar;
}

// Opens one of two popups. Without sub-items the menu handle goes into a CRuzaPopupMenu; otherwise
// the sub-items go into a CRuzaRibbonPanelMenu and the handle is ignored. Both paths end alike:
// SetDroppedDown records the popup on success, while a failed Create deletes it and records NULL.
// After each Create the button's members are touched only while the guard reports the parent
// window alive.
void CRuzaRibbonButton::OnShowPopupMenu() {
    CWnd* pWndParent = GetParentWnd();
    CRuzaWindowGuard guard;
    CRuzaRibbonBar* pBar = NotifyPopupMenuShown(pWndParent, guard);
    if (pBar == NULL) return;

    const BOOL bRTL = (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CRect rectScreen = m_rect;
    pWndParent->ClientToScreen(&rectScreen);

    if (m_arSubItems.GetSize() == 0) {
        if (m_hMenu == NULL) return;
        auto* pPopup = new CRuzaPopupMenu;
        pPopup->m_bAutoDestroy = FALSE;
        pPopup->SetRightAlign(m_bRightAlignMenu && !bRTL);
        pPopup->SetParentRibbonElement(this);
        // Another open popup menu closes unless it holds this button.
        CRuzaPopupMenu* pActive = CRuzaPopupMenu::GetActiveMenu();
        CWnd* pHolder = pWndParent->GetParent();
        if (pActive != NULL && (pHolder == NULL || pActive->GetSafeHwnd() != pHolder->GetSafeHwnd())) {
            // SendMessage returns only after WM_CLOSE has been handled, so the guard check that
            // follows sees whether closing that menu also took this button's parent window with
            // it.
            pActive->SendMessage(WM_CLOSE);
            if (!guard.IsAlive()) {
                delete pPopup;
                return;
            }
        }
        const int x = m_bRightAlignMenu || bRTL ? rectScreen.right : rectScreen.left;
        if (!pPopup->Create(pWndParent, x, rectScreen.bottom, m_hMenu, FALSE, TRUE)) {
            // A popup whose Create failed belongs to its caller.
            pPopup->m_pParentRibbonElement = NULL;
            // The link to the button was cleared first, so the popup is torn down without an
            // element to refer back to.
            delete pPopup;
            if (guard.IsAlive()) SetDroppedDown(NULL);
            return;
        }
        if (guard.IsAlive()) SetDroppedDown(pPopup);
        return;
    }

    // The window list is rebuilt at each opening, before the sub-items are handed to the panel
    // menu, so the menu shows the windows that exist now.
    if (m_bIsWindowsMenu) FillWindowList();
    auto* pMenu = new CRuzaRibbonPanelMenu(pBar, m_arSubItems, FALSE);
    CRuzaRibbonPanelMenuBar& menuBar = pMenu->GetRibbonMenuBar();
    menuBar.SetButtonMenu(TRUE);
    // The gutter needs full agreement: the button must allow the default menu look and each
    // sub-item must have it, and the first one without it ends the loop. A copy also loses the
    // gutter when its original sits on a main panel.
    BOOL bGutter = AllowsDefaultMenuLook();
    for (INT_PTR i = 0; bGutter && i < m_arSubItems.GetSize(); ++i)
        if (!m_arSubItems[i]->IsDefaultMenuLook()) bGutter = FALSE;
    if (m_pOriginal != NULL && m_pOriginal != this) {
        CRuzaRibbonPanel* pOriginalPanel = m_pOriginal->GetParentPanel();
        if (pOriginalPanel != NULL && pOriginalPanel->IsMainPanel()) bGutter = FALSE;
    }
    menuBar.SetMenuGutter(bGutter);
    pMenu->SetParentRibbonElement(this);

    // Three placements follow, each overriding the one before: under the button, beside it in a
    // menu-mode panel, and at the panel's preferred rectangle. For a left-to-right button with
    // screen edges left 100, top 50, right 160 and bottom 72, the menu opens at (100, 72), or
    // (160, 72) when right-aligned, or (160, 50) in a menu-mode panel.
    int x = m_bRightAlignMenu || bRTL ? rectScreen.right : rectScreen.left;
    int y = rectScreen.bottom;
    if (m_bHideSubItemsInLists && m_bRightAlignMenu && !bRTL) pMenu->SetRightAlign(TRUE);
    if (IsInMenuModePanel()) {
        x = bRTL ? rectScreen.left : rectScreen.right;
        y = rectScreen.top;
    }
    CRuzaRibbonPanel* pPanel = GetParentPanel();
    CRect rectPreferred;
    if (pPanel != NULL && pPanel->GetPreferedMenuLocation(rectPreferred)) {
        pWndParent->ClientToScreen(&rectPreferred);
        x = bRTL ? rectPreferred.right : rectPreferred.left;
        y = rectPreferred.top;
        // A preferred rectangle fixes the size as well as the position, and turns the gutter off
        // whatever the checks above decided.
        menuBar.SetPreferredSize(rectPreferred.Width(), rectPreferred.Height());
        menuBar.SetMenuGutter(FALSE);
    }
    // The menu handle is NULL because this popup takes its items from the sub-items given to its
    // constructor.
    if (!pMenu->Create(pWndParent, x, y, (HMENU)NULL, FALSE, TRUE)) {
        // The caller deletes a popup whose creation failed, and the button
        // is not dropped down.
        pMenu->m_pParentRibbonElement = NULL;
        delete pMenu;
        if (guard.IsAlive()) SetDroppedDown(NULL);
        return;
    }
    if (guard.IsAlive()) SetDroppedDown(pMenu);
}

// Window entries sit at the end of m_arSubItems, and m_nWindowsMenuItems is all that tells them
// from the fixed sub-items. Each rebuild strips that many from the end and then adds fresh ones,
// so other sub-items must not be appended behind them. With five sub-items and a count of 3,
// indexes 4, 3 and 2 go and the first two stay.
void CRuzaRibbonButton::FillWindowList() {
    // Never more than the array holds: the count may be stale.
    const int nRemove = std::min<int>(m_nWindowsMenuItems, (int)m_arSubItems.GetSize());
    // A popup still open over the sub-items has to close before they are deleted.
    if (nRemove > 0) CloseSubItemsPopup();
    for (int i = 0; i < nRemove; ++i) {
        const INT_PTR nLast = m_arSubItems.GetSize() - 1;
        CRuzaBaseRibbonElement* pItem = m_arSubItems[nLast];
        m_arSubItems.RemoveAt(nLast);
        // By now the item has left the array, and clearing its owner cuts the last tie to this
        // button before the delete.
        pItem->SetOwnerContainer(NULL);
        delete pItem;
    }
    // Resetting the count ahead of the early returns keeps it true when there is no bar or MDI
    // frame and the list stays empty.
    m_nWindowsMenuItems = 0;

    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return;
    CRuzaMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, pBar->GetTopLevelFrame());
    if (pFrame == NULL || pFrame->m_hWndMDIClient == NULL) return;

    HWND hwndActive = NULL;
    if (CMDIChildWnd* pActive = pFrame->MDIGetActive()) hwndActive = pActive->GetSafeHwnd();
    int nExamined = 0;
    // GetWindow walks the children in Z order, topmost first, so the active window normally gets
    // number 1. The limit counts windows examined, not windows listed.
    for (HWND hwndChild = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD);
         hwndChild != NULL && nExamined < kRibbonWindowListMax; hwndChild = ::GetWindow(hwndChild, GW_HWNDNEXT)) {
        ++nExamined;
        // FromHandlePermanent finds only existing window objects and creates no temporary ones. A
        // skipped child still uses up its number: if the second of three may not be shown, the
        // entries read 1 and 3.
        CRuzaMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(hwndChild));
        if (pChild == NULL || !pChild->CanShowOnWindowsList()) continue;
        if (nExamined == 1) {
            auto* pSeparator = new CZOROZevuziReparator(TRUE);
            pSeparator->SetDefaultMenuLook(TRUE);
            if (AddSubItem(pSeparator))
                ++m_nWindowsMenuItems;
            else
                delete pSeparator;
        }
        // A title longer than 255 characters is cut to fit the buffer with its terminator.
        TCHAR szTitle[256] = {0};
        ::GetWindowText(hwndChild, szTitle, 256);
        CString strText;
        // The ampersand makes the digit the mnemonic, as in "&1 Report".
        strText.Format(_T("&%d %s"), nExamined, szTitle);
        auto* pItem = new CRuzaRibbonButton(kWindowListCommand, strText);
        // The window entries share one command ID, so the handle kept here is what tells them
        // apart.
        pItem->m_dwData = (DWORD_PTR)hwndChild;
        pItem->m_bIsChecked = hwndChild == hwndActive;
        // A refused item is deleted and not counted, which keeps m_nWindowsMenuItems equal to the
        // number of entries really added.
        if (!AddSubItem(pItem)) {
            delete pItem;
            continue;
        }
        // Measured and drawn as menu items, with the button's ribbon bar.
        pItem->m_bIsDefaultMenuLook = TRUE;
        pItem->SetParentRibbonBar(pBar);
        ++m_nWindowsMenuItems;
    }

    UINT nDialogID = 0;
    CString strDialogText;
    BOOL bAlwaysShow = FALSE;
    // The dialog entry appears once nine children have been examined, even if there is no tenth.
    // With four children it appears only when the frame sets bAlwaysShow.
    if (pFrame->GetWindowsDialogCommand(nDialogID, strDialogText, bAlwaysShow) && nDialogID != 0 &&
        (nExamined == kRibbonWindowListMax || bAlwaysShow)) {
        auto* pItem = new CRuzaRibbonButton(nDialogID, strDialogText);
        if (AddSubItem(pItem)) {
            pItem->m_bIsDefaultMenuLook = TRUE;
            pItem->SetParentRibbonBar(pBar);
            ++m_nWindowsMenuItems;
        } else {
            delete pItem;
        }
    }
}

// ---------------------------------------------------------------- mouse

void CRuzaRibbonButton::OnMouseMove(CPoint point) {
    if (!((m_bIsDefaultCommand && RibbonMenuHasCommand(m_nID)) || ReservesMenuArrowSpace())) return;
    const BOOL bMenu = m_rectMenu.PtInRect(point);
    const BOOL bCommand = m_rectCommand.PtInRect(point);
    // Moving within the same area changes neither flag and so causes no repaint.
    if (bMenu == m_bIsMenuHighlighted && bCommand == m_bIsCommandHighlighted) return;
    m_bIsMenuHighlighted = bMenu;
    m_bIsCommandHighlighted = bCommand;
    Redraw();
    if (m_pParentMenu != NULL) m_pParentMenu->OnChangeHighlighted(this);
}

// A press opens the menu, while the command waits for OnLButtonUp. Inside a menu-mode panel a
// press opens nothing here.
void CRuzaRibbonButton::OnLButtonDown(CPoint point) {
    CRuzaBaseRibbonElement::OnLButtonDown(point);
    if (!HasMenu() || IsInMenuModePanel()) return;
    // An empty menu rectangle means the whole button opens the menu; otherwise the press must land
    // inside it.
    if (!m_rectMenu.IsRectEmpty() && !m_rectMenu.PtInRect(point)) return;
    // A disabled button still opens its menu if it has a separate command area and is not a
    // default command, so its sub-items stay within reach.
    if (m_bIsDisabled && (m_bIsDefaultCommand || m_rectCommand.IsRectEmpty())) return;
    OnShowPopupMenu();
}

// Runs the command on release. Normally the press must have marked this button first, but in a
// menu-mode panel outside the backstage view being highlighted is enough, so the mouse can be
// pressed elsewhere and released here.
void CRuzaRibbonButton::OnLButtonUp(CPoint point) {
    const BOOL bInMenuPanel = IsInMenuModePanel() && !m_bIsBackstageViewMode;
    if (!m_bIsPressed && !bInMenuPanel) return;
    if (m_bIsDisabled || !m_bIsHighlighted) return;
    if (!m_bIsDroppedDown) {
        if (!m_rectCommand.IsRectEmpty() && !m_rectCommand.PtInRect(point)) return;
        OnClick(point);
        return;
    }
    // While the menu is down, only a release on the command area in a menu panel counts. Otherwise
    // the release that ends the opening press would run the command as well.
    if (bInMenuPanel && !m_rectCommand.IsRectEmpty() && m_rectCommand.PtInRect(point)) OnClick(point);
}

void CRuzaRibbonButton::OnClick(CPoint point) {
    // In a menu-mode panel an item with a menu and no command area is there only to open that
    // menu, so a click does nothing.
    if (IsInMenuModePanel() && HasMenu() && m_rectCommand.IsRectEmpty()) return;
    if (m_pParentMenu != NULL) {
        // The bar may close the popup this button sits in: nothing of the
        // button is touched after it.
        m_pParentMenu->OnClickMenuItem(this, point);
        return;
    }
    NotifyCommand(FALSE);
}

// ---------------------------------------------------------------- keys

BOOL CRuzaRibbonButton::OnKey(BOOL bIsMenuKey) {
    if (m_bIsDisabled) return FALSE;
    // An empty rectangle means the button has no place on screen to open a menu from, so the base
    // class takes the key.
    if (m_rect.IsRectEmpty()) return CRuzaBaseRibbonElement::OnKey(bIsMenuKey);
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (m_bIsBackstageViewMode && m_arSubItems.GetSize() > 0) {
        CRuzaRibbonPanel* pPanel = GetParentPanel();
        if (pPanel != NULL) pPanel->ShowBackstageSubItems(this);
        return TRUE;
    }
    // A button with both a command and a menu can have a key for each. With separate menu keys
    // set, the ordinary key runs the command and the menu key opens the menu; without them, either
    // one opens the menu.
    if (!HasMenu() || (!bIsMenuKey && !m_strMenuKeys.IsEmpty())) {
        if (pBar != NULL && pBar->GetSafeHwnd() != NULL) {
            CFrameWnd* pFrame = pBar->GetTopLevelFrame();
            // Focus goes to the frame before the click, so the command starts with the focus
            // already out of the ribbon.
            if (pFrame != NULL) pFrame->SetFocus();
        }
        OnClick(m_rect.TopLeft());
        return TRUE;
    }
    // The element holding the popup: a gallery shown in the ribbon opens
    // it from its menu icon.
    if (GetDroppedDown() != NULL) return TRUE;
    if (pBar != NULL) pBar->HideKeyTips();
    CRuzaRibbonPanel* pPanel = GetParentPanel();
    if (pPanel != NULL) pPanel->SetFocused(this);
    // TRUE is returned only for a menu handle; a sub-item menu gives FALSE even when it opened.
    const BOOL bMenuHandle = m_hMenu != NULL && m_arSubItems.GetSize() == 0;
    OnShowPopupMenu();
    CRuzaBaseRibbonElement* pOpener = GetDroppedDown();
    CRuzaPopupMenu* pPopup = pOpener != NULL ? pOpener->GetPopupMenu() : NULL;
    // The Home key is sent as if typed, to start keyboard selection at the first item.
    if (pPopup != NULL && pPopup->GetSafeHwnd() != NULL) pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    return bMenuHandle;
}

// Begins with a default position and lets later cases override it, so their order matters. For a
// 16 by 14 tip on a button with left 100, right 160 and bottom 72, the default is left 110, top
// 65, and the menu tip starts at left 152. No tip size or no button rectangle gives an empty
// result.
CRect CRuzaRibbonButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu) {
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty()) return CRect(0, 0, 0, 0);
    int left = bIsMenu ? m_rect.right - size.cx / 2 : m_rect.left + 10;
    int top = m_rect.bottom - size.cy / 2;
    CRuzaRibbonPanel* pPanel = GetParentPanel();
    const BOOL bInMenuPanel = IsInMenuModePanel();
    if (pPanel != NULL && !bInMenuPanel && !IsDefaultPanelButton() && !(m_bFloatyMode && m_bQuickAccessMode)) {
        // In an ordinary panel the tip is centred on the caption's upper edge: panel bottom 140
        // and caption height 18 give top 140 - 18 - 7 = 115 for a tip 14 high.
        const CRect rectPanel = pPanel->GetRect();
        top = rectPanel.bottom - pPanel->GetCaptionRect().Height() - size.cy / 2;
    }
    const CPoint center = m_rect.CenterPoint();
    if (m_bIsBackstageViewMode && m_arSubItems.GetSize() > 0) {
        top = m_rect.top - 1;
        left = m_rect.left + m_szMargin.cx - size.cx;
    } else if (m_bIsBackstageViewMode) {
        top = center.y - size.cy;
        left = m_rect.left + m_szMargin.cx + size.cx / 2;
    } else if (IsDefaultPanelButton()) {
        top = m_rect.bottom;
        left = center.x - size.cx / 2;
    } else if (IsApplicationButton()) {
        top = center.y - size.cy / 2;
        left = center.x - size.cx / 2;
    } else if (m_bIsLargeImage || m_bFloatyMode) {
        if (m_bTextAlwaysOnRight) {
            if (!bIsMenu) left = m_rect.left + GetImageSize(0).cx - size.cx + 4;
            top = m_rect.bottom - size.cy - 4;
        } else if (!bIsMenu) {
            left = center.x - size.cx / 2;
        }
    } else if (bInMenuPanel) {
        top = center.y;
    } else if (m_bQuickAccessMode) {
        left = center.x - size.cx / 2;
        top = center.y;
    } else if (pPanel != NULL) {
        // Small buttons are sorted by the panel's middle line. With a panel from 40 to 140 the
        // middle is 90: a button from 45 to 67 gets its tip at 38, one from 80 to 102 at 84, and
        // one from 115 to 137 keeps the caption position.
        const int yMiddle = pPanel->GetRect().CenterPoint().y;
        if (m_rect.top < yMiddle && m_rect.bottom > yMiddle)
            top = center.y - size.cy / 2;
        else if (m_rect.bottom <= yMiddle)
            top = m_rect.top - size.cy / 2;
    }
    if (m_bIsTopLevelItem) top += 2;
    return CRect(CPoint(left, top), size);
}

// ---------------------------------------------------------------- accessibility and tooltips

BOOL CRuzaRibbonButton::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaBaseRibbonElement::GetAccData(pParent, data)) return FALSE;
    if (!HasMenu()) return TRUE;
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWN;
    // While the command area is highlighted the popup state and the Open or Close action are left
    // out, though the role stays that of a drop-down button.
    if (!IsCommandAreaHighlighted()) SetAccDropDownState(data);
    return TRUE;
}

void CRuzaRibbonButton::SetAccDropDownState(CRuzaAccessibilityData& data) const {
    data.m_dwAccState |= STATE_SYSTEM_HASPOPUP;
    data.m_strAccDefAction = _T("Open");
    if (m_bIsDroppedDown) {
        data.m_dwAccState |= STATE_SYSTEM_PRESSED;
        data.m_strAccDefAction = _T("Close");
    }
}

void CRuzaRibbonButton::OnAccDefaultAction() {
    // The command comes first; the menu opens only if NotifyCommand reports FALSE.
    if (NotifyCommand(TRUE)) return;
    if (HasMenu()) OnShowPopupMenu();
}

CString CRuzaRibbonButton::GetToolTipText() const {
    // The menu shows the description already.
    if (m_bAlwaysShowDescription && !m_strDescription.IsEmpty() && !m_bIsCustom && !m_bQuickAccessMode)
        return CString();
    return CRuzaBaseRibbonElement::GetToolTipText();
}

// ---------------------------------------------------------------- customization lists

int CRuzaRibbonButton::AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) {
    int nIndex = CRuzaBaseRibbonElement::AddToListBox(pWndListBox, bDeep);
    if (!bDeep || m_bHideSubItemsInLists) return nIndex;
    // Nested sub-items are listed by recursion, and those with ID 0 are left out along with
    // anything beneath them. The result is the index from the last sub-item listed, or the
    // button's own if none was.
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        if (m_arSubItems[i]->GetID() == 0) continue;
        nIndex = m_arSubItems[i]->AddToListBox(pWndListBox, TRUE);
    }
    return nIndex;
}

CRuzaGridRow* CRuzaRibbonButton::AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) {
    CRuzaGridRow* pRow = CRuzaBaseRibbonElement::AddToGrid(pGrid, pParent);
    if (m_bHideSubItemsInLists || m_arSubItems.GetSize() == 0) return pRow;
    // Under a parent row the button becomes a group and its sub-items nest below it. Without a
    // parent they are added at the top level beside it.
    if (pRow != NULL && pParent != NULL) pRow->SetGroup(TRUE);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i) {
        if (m_arSubItems[i]->GetID() == 0) continue;
        m_arSubItems[i]->AddToGrid(pGrid, pParent != NULL ? pRow : NULL);
    }
    if (pRow != NULL && pRow->GetSubItemsCount(FALSE) > 0) pRow->Expand(FALSE);
    return pRow;
}
