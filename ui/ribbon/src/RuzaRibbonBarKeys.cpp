// The ribbon bar's key tips and its keys: F10 and Alt from the frame, the
// key-tip timer, typing one- and two-letter key tips, Escape back a level.
#include "ui/ribbon/RuzaRibbonBar.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <utility>
#include <vector>

// The tips stay in m_arKeyTips, so ProcessKey can still match them and ShowKeyTipWindows can show
// them again.
void CRuzaRibbonBar::HideKeyTips() {
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) m_arKeyTips[i]->Hide();
}

void CRuzaRibbonBar::RemoveAllKeyTips() {
    // Detached first: destroying a window may come back here.
    CArray<CRuzaRibbonKeyTip*, CRuzaRibbonKeyTip*> tips;
    tips.Copy(m_arKeyTips);
    // The bar owns its key tips. With the member array empty before the first DestroyWindow, a
    // nested call finds nothing to do and no tip is deleted twice.
    m_arKeyTips.RemoveAll();
    for (INT_PTR i = 0; i < tips.GetSize(); ++i) {
        if (tips[i]->GetSafeHwnd() != NULL) tips[i]->DestroyWindow();
        delete tips[i];
    }
}

// Runs in two parts: the timer, tips, typed letter and focused element are cleared in every case,
// but the level and the frame's focus are touched only while a key-tip level is active.
void CRuzaRibbonBar::DeactivateKeyboardFocus(BOOL setFocus) {
    if (GetSafeHwnd() != NULL) KillTimer(kKeyTipTimer);
    RemoveAllKeyTips();
    m_chFirstKey = 0;
    if (CRuzaBaseRibbonElement* focused = GetFocused()) {
        focused->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
        focused->OnSetFocus(FALSE);
        RedrawElement(focused, 0);
    }
    // With no level active, setFocus has no effect. A caller that needs the frame focused
    // regardless must do it itself, as OnSysKeyDown and OnSysKeyUp do.
    if (m_nKeyTipLevel < 0) return;
    // Must come before the frame takes the focus: that runs OnKillFocus, which returns at once on
    // a negative level instead of calling back into this method.
    m_nKeyTipLevel = -1;
    m_pKeyTipReturn = m_pKeyTipTarget = NULL;
    if (GetSafeHwnd() == NULL) return;
    if (setFocus)
        if (CWnd* frame = GetParentFrame()) frame->SetFocus();
    // The focused element was redrawn above: nothing else on the bar changed.
    UpdateWindow();
}

void CRuzaRibbonBar::ForgetKeyTipsOf(const CRuzaBaseRibbonElement* element) {
    // Goes backwards so that RemoveAt does not shift entries still to be visited, and runs to the
    // end because one element may have several tips.
    for (INT_PTR i = m_arKeyTips.GetSize() - 1; i >= 0; --i) {
        CRuzaRibbonKeyTip* tip = m_arKeyTips[i];
        if (tip->GetElement() != element) continue;
        m_arKeyTips.RemoveAt(i);
        if (tip->GetSafeHwnd() != NULL) tip->DestroyWindow();
        delete tip;
    }
}

// Works in three steps: collect the elements behind the bar's own tips, mark those
// CollectHeldElements still reports, then delete each tip whose element stayed unmarked or whose
// popup window is gone. Element pointers are only compared here, never followed, since an element
// may already have been deleted.
void CRuzaRibbonBar::ForgetLostKeyTips() {
    if (m_arKeyTips.GetSize() == 0) return;
    // The elements of the key tips on the bar itself, sorted (a few dozen);
    // each one the bar still holds is marked. A key tip of a popup's
    // element goes with the popup's window instead.
    std::vector<std::pair<const CRuzaBaseRibbonElement*, bool>> own;
    own.reserve((size_t)m_arKeyTips.GetSize());
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        const HWND owner = m_arKeyTips[i]->GetOwnerWnd();
        if (owner == NULL || owner == GetSafeHwnd()) own.emplace_back(m_arKeyTips[i]->GetElement(), false);
    }
    auto byElement = [](const std::pair<const CRuzaBaseRibbonElement*, bool>& a,
                        const std::pair<const CRuzaBaseRibbonElement*, bool>& b) { return a.first < b.first; };
    if (!own.empty()) {
        std::sort(own.begin(), own.end(), byElement);
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> held;
        // The size stays 0; the 256 is the growth step, which keeps reallocations few while the
        // elements are collected.
        held.SetSize(0, 256);
        CollectHeldElements(held);
        for (INT_PTR i = 0; i < held.GetSize(); ++i) {
            // The bool in the search pair is ignored by byElement. The whole range is marked
            // because an element with two tips appears twice in own.
            auto range = std::equal_range(own.begin(), own.end(), std::make_pair(held[i], false), byElement);
            for (auto it = range.first; it != range.second; ++it) it->second = true;
        }
    }
    for (INT_PTR i = m_arKeyTips.GetSize() - 1; i >= 0; --i) {
        CRuzaRibbonKeyTip* tip = m_arKeyTips[i];
        const HWND owner = tip->GetOwnerWnd();
        BOOL lost = FALSE;
        if (owner != NULL && owner != GetSafeHwnd()) {
            // A tip owned by a popup is judged by that window alone, so its element is not looked
            // up among the bar's.
            lost = !::IsWindow(owner);
        } else {
            // Finding the first of several equal entries is enough, as the loop above marked them
            // all alike.
            auto it = std::lower_bound(own.begin(), own.end(), std::make_pair(tip->GetElement(), false), byElement);
            lost = it == own.end() || it->first != tip->GetElement() || !it->second;
        }
        if (!lost) continue;
        m_arKeyTips.RemoveAt(i);
        if (tip->GetSafeHwnd() != NULL) tip->DestroyWindow();
        delete tip;
    }
    // A deeper level with no tips left has probably lost its category or panel, so the pointer is
    // dropped rather than kept dangling. The active category is exempt.
    if (m_pKeyTipTarget != NULL && m_nKeyTipLevel > 0 && m_arKeyTips.GetSize() == 0 &&
        m_pKeyTipTarget != m_pActiveCategory)
        m_pKeyTipTarget = NULL;
}

// The flag is set only when tips really appeared. It tells OnSysKeyUp that releasing Alt must
// leave them up. Once a level is active, further ticks do nothing.
void CRuzaRibbonBar::OnKeyTipTimer() {
    if (m_nKeyTipLevel < 0 && ShowKeyTips(NULL, TRUE)) m_bKeyTipsByHeldAlt = TRUE;
}

namespace {

// Where a panel's keys return to: the panel of the popup it was opened
// from, else the category, when that is shown.
CCmdTarget* RibbonBarReturnLevel(CRuzaRibbonPanel* panel) {
    CRuzaRibbonCategory* candidate = panel->GetParentCategory();
    CRuzaBaseRibbonElement* opener = panel->GetParentButton();
    // A panel opened from a quick access button does not lead back to its category; unless a
    // parent popup below supplies another level, the result is NULL, which ShowKeyTips takes as
    // the top level.
    if (opener != NULL && opener->IsQuickAccessMode()) candidate = NULL;
    CRuzaRibbonPanelMenuBar* menuBar = panel->GetParentMenuBar();
    if (menuBar != NULL && menuBar->GetSafeHwnd() != NULL) {
        auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, menuBar->GetParent());
        auto* parentMenu = popup != NULL ? DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, popup->GetParentPopupMenu()) : NULL;
        if (parentMenu != NULL) {
            // A parent popup's panel wins outright and skips the rectangle test at the end, which
            // applies to categories only.
            if (CRuzaRibbonPanel* parentPanel = parentMenu->GetRibbonMenuBar().GetPanel()) return parentPanel;
            candidate = parentMenu->GetRibbonMenuBar().GetCategory();
        } else if (popup != NULL && popup->GetParentRibbonElement() != NULL) {
            candidate = popup->GetParentRibbonElement()->GetParentCategory();
        }
    }
    // An empty rectangle counts as not shown, so Escape then goes to the top level instead of to
    // tips on an invisible category.
    return candidate != NULL && !candidate->GetRect().IsRectEmpty() ? candidate : NULL;
}

}  // namespace

namespace {

// Shows the key tips (of the typed first letter only, once one was typed).
void ShowKeyTipWindows(CRuzaRibbonBar& bar, BOOL reposition) {
    // One measuring DC for the whole run.
    CDC measure;
    measure.CreateCompatibleDC(NULL);
    CFont* oldFont = measure.SelectObject(&GetGlobalData().fontRegular);
    for (INT_PTR i = 0; i < bar.GetKeyTips().GetSize(); ++i) {
        CRuzaRibbonKeyTip* tip = bar.GetKeyTips()[i];
        if (bar.GetFirstKeyTipLetter() == 0) {
            tip->Show(reposition, &measure);
            continue;
        }
        // After a typed F, tips "FA" and "FB" stay, while "H" and a plain "F" are hidden.
        const CString keys = tip->GetKeys();
        if (keys.GetLength() >= 2 && keys[0] == bar.GetFirstKeyTipLetter())
            tip->Show(reposition, &measure);
        else
            tip->Hide();
    }
    // The shared font must be out of the DC before the DC is destroyed at the end of this
    // function.
    measure.SelectObject(oldFont);
    // A visible tooltip is raised again after the tips were shown, so they do not cover it; it is
    // neither moved, resized nor activated.
    if (bar.GetToolTip() != NULL && bar.GetToolTip()->GetSafeHwnd() != NULL && bar.GetToolTip()->IsWindowVisible())
        bar.GetToolTip()->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

// Rebuilds the tips for one level. NULL means the top level (level 0: main button, shown tabs,
// quick access and tab elements); a category or panel gives level 1, however deep it is nested.
// The old tips are already gone when the focus test returns FALSE.
BOOL CRuzaRibbonBar::ShowKeyTips(CCmdTarget* level, BOOL setFocus) {
    if (!m_bKeyTipsEnabled || (m_dwHideFlags & kHideTooSmall) != 0 || GetSafeHwnd() == NULL) return FALSE;
    if (setFocus) SetFocus();
    RemoveAllKeyTips();
    m_chFirstKey = 0;
    m_pKeyTipReturn = NULL;
    m_pKeyTipTarget = level;
    CWnd* frame = GetParentFrame();
    HWND focus = ::GetFocus();
    if (frame == NULL || (focus != frame->GetSafeHwnd() && !::IsChild(frame->GetSafeHwnd(), focus))) return FALSE;
    const INT_PTR first = m_arKeyTips.GetSize();
    if (level != NULL) {
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> elements;
        if (auto* category = DYNAMIC_DOWNCAST(CRuzaRibbonCategory, level)) {
            // With the ribbon hidden in any way, a category has tips only when it sits in a
            // popup's menu bar.
            if (m_dwHideFlags == 0 || category->GetParentMenuBar() != NULL) category->GetElements(elements);
        } else if (auto* panel = DYNAMIC_DOWNCAST(CRuzaRibbonPanel, level)) {
            panel->GetElements(elements);
            // For a category or a main panel the return level stays NULL, so Escape leads from
            // there to the top level.
            if (!panel->IsMainPanel()) m_pKeyTipReturn = RibbonBarReturnLevel(panel);
        }
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) elements[i]->AddToKeyList(m_arKeyTips);
        m_nKeyTipLevel = 1;
    } else {
        // An open main button menu counts as success, but no tips are made and m_nKeyTipLevel
        // keeps its value.
        if (m_pMainButton != NULL && m_pMainButton->IsDroppedDown()) return TRUE;
        if (m_pMainButton != NULL) m_arKeyTips.Add(new CRuzaRibbonKeyTip(m_pMainButton, FALSE));
        m_nKeyTipLevel = 0;
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
            if (IsCategoryShown(m_arCategories[i]))
                m_arKeyTips.Add(new CRuzaRibbonKeyTip(&m_arCategories[i]->GetTab(), FALSE));
        m_QAToolbar.AddToKeyList(m_arKeyTips);
        m_TabElements.AddToKeyList(m_arKeyTips);
        // A minimized ribbon shows no active category, so the main button takes the focused state
        // instead of the tab.
        if (m_pActiveCategory != NULL && (m_dwHideFlags & kHideMinimized) == 0)
            m_pActiveCategory->GetTab().SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
        else if (m_pMainButton != NULL)
            m_pMainButton->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    }
    // The owner recorded here is what ForgetLostKeyTips later goes by: a popup's handle ties the
    // tip to that window, the bar's own handle ties it to the element.
    for (INT_PTR i = first; i < m_arKeyTips.GetSize(); ++i) {
        CWnd* owner = m_arKeyTips[i]->GetElement() != NULL ? m_arKeyTips[i]->GetElement()->GetParentWnd() : NULL;
        m_arKeyTips[i]->SetOwnerWnd(owner != NULL ? owner->GetSafeHwnd() : GetSafeHwnd());
    }
    // Made just now from the bar's live elements: none to forget.
    ShowKeyTipWindows(*this, FALSE);
    // Only the focused element changed on the bar itself.
    if (CRuzaBaseRibbonElement* focused = GetFocused()) RedrawElement(focused, 0);
    UpdateWindow();
    return TRUE;
}

void CRuzaRibbonBar::RefreshKeyTips(BOOL reposition) {
    // Lost tips go first, so that none is shown for an element the bar no longer holds.
    ForgetLostKeyTips();
    ShowKeyTipWindows(*this, reposition);
}

// Returns TRUE when the key was used up, either as the first letter of a longer tip or by running
// an element. FALSE leaves it to the caller's default handling, as for Down and Home.
BOOL CRuzaRibbonBar::ProcessKey(int key) {
    if (key == VK_DOWN || key == VK_HOME) return FALSE;
    ForgetLostKeyTips();
    const UINT ch = TranslateChar((UINT)key);
    CRuzaRibbonKeyTip* match = NULL;
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize() && match == NULL; ++i) {
        const CString keys = m_arKeyTips[i]->GetKeys();
        if (keys.IsEmpty()) continue;
        // With tips "H", "ZC" and "ZN", H matches at once. Z is stored in m_chFirstKey and narrows
        // the display to the last two, then N picks "ZN".
        if (m_chFirstKey != 0) {
            if (keys.GetLength() > 1 && keys[0] == m_chFirstKey && (UINT)keys[1] == ch) match = m_arKeyTips[i];
            continue;
        }
        // The first tip in array order with this letter decides: a one-letter "Z" placed before
        // "ZC" runs immediately.
        if ((UINT)keys[0] != ch) continue;
        if (keys.GetLength() == 1) {
            match = m_arKeyTips[i];
        } else {
            m_chFirstKey = (WCHAR)ch;
            RefreshKeyTips(FALSE);
            return TRUE;
        }
    }
    // A wrong second letter leaves m_chFirstKey set, so another one can be tried.
    if (match == NULL) return FALSE;
    // Both values are read out before SetFocus, since the focus change may rebuild the tips and
    // delete match.
    CRuzaBaseRibbonElement* element = match->GetElement();
    const BOOL menuKey = match->IsMenuKey();
    if (::GetFocus() != GetSafeHwnd()) SetFocus();
    // The action may close popups, rebuild the key tips or delete the
    // element or its category: nothing held is used unless it survived.
    CRuzaWindowGuard guard(this);
    BOOL ended = FALSE;
    {
        CRuzaDisableMenuAnimation noAnimation;
        ended = element->OnKey(menuKey);
    }
    // The action may have destroyed the bar itself, in which case no member may be touched any
    // more.
    if (!guard.IsAlive()) return TRUE;
    ForgetLostElements();
    if (ended) DeactivateKeyboardFocus(TRUE);
    return TRUE;
}

void CRuzaRibbonBar::OnKeyTipEscape() {
    if (m_nKeyTipLevel > 0) {
        // Copied first, because closing the popup may change the member and ShowKeyTips resets it.
        // From a popup panel opened in a shown category, Escape leads to the category, then to the
        // top level, and a third one leaves key-tip mode.
        CCmdTarget* back = m_pKeyTipReturn;
        if (CRuzaBaseRibbonElement* dropped = GetDroppedDown()) dropped->ClosePopupMenu();
        ShowKeyTips(back, FALSE);
        return;
    }
    DeactivateKeyboardFocus(TRUE);
}

void CRuzaRibbonBar::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_nKeyTipLevel >= 0) {
        if (key == VK_ESCAPE) {
            OnKeyTipEscape();
            return;
        }
        if (ProcessKey((int)key)) return;
    } else if (key == VK_ESCAPE && ::GetFocus() == GetSafeHwnd()) {
        DeactivateKeyboardFocus(TRUE);
        return;
    }
    CRuzaControlBar::OnKeyDown(key, repeat, flags);
}

LRESULT CRuzaRibbonBar::OnSysKeyDownRaw(WPARAM key, LPARAM flags) {
    // Letters typed with Alt still held while key tips are shown.
    if (m_nKeyTipLevel >= 0 && key != VK_MENU && key != VK_F10 && ProcessKey((int)key)) return 0;
    return Default();
}

void CRuzaRibbonBar::OnKillFocus(CWnd* newWnd) {
    CRuzaControlBar::OnKillFocus(newWnd);
    // Key tips stay while the focus moves to a popup they opened or that
    // shows their level; elsewhere they go.
    if (m_nKeyTipLevel < 0 || newWnd == NULL) return;
    // The new focus window may be the popup itself or a child of it, such as its menu bar.
    if (DYNAMIC_DOWNCAST(CRuzaPopupMenu, newWnd) != NULL || DYNAMIC_DOWNCAST(CRuzaPopupMenu, newWnd->GetParent()) != NULL)
        return;
    CWnd* frame = GetParentFrame();
    // Only focus on the frame window itself ends the mode. FALSE is passed because the frame
    // already has the focus.
    if (frame != NULL && newWnd->GetSafeHwnd() == frame->GetSafeHwnd()) DeactivateKeyboardFocus(FALSE);
}

// ---------------------------------------------------------------- F10 and Alt from the frame

BOOL CRuzaRibbonBar::OnSysKeyDown(CFrameWnd* frame, UINT key, UINT flags) {
    if (GetSafeHwnd() == NULL || !IsWindowVisible()) return FALSE;
    const BOOL f10OrAlt = key == VK_F10 || key == VK_MENU;
    // Both keys are swallowed while the backstage view is active, and likewise below when key tips
    // are disabled.
    if (m_bBackstageViewActive && f10OrAlt) return TRUE;
    if (!m_bKeyTipsEnabled) return f10OrAlt;
    // Another key pressed with Alt, as in Alt+F4, means a shortcut, so the pending timer is
    // stopped before tips can appear.
    if (!f10OrAlt) {
        KillTimer(kKeyTipTimer);
        return FALSE;
    }
    if (CRuzaPopupMenu::GetActiveMenu() != NULL || (m_dwHideFlags & kHideTooSmall) != 0) return FALSE;
    if (key == VK_F10) {
        if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_SHIFT) < 0) return FALSE;
        // Bit 30 is set when the key was already down. Without this test, a held F10 would toggle
        // the focus off again through auto-repeat.
        if (::GetFocus() == GetSafeHwnd() && (flags & (1u << 30)) == 0) {
            DeactivateKeyboardFocus(FALSE);
            if (frame != NULL) frame->SetFocus();
        } else {
            SetFocus();
        }
        return TRUE;
    }
    // Only the first press starts the 200 ms wait; auto-repeats would otherwise keep restarting
    // it, and the tips would be delayed.
    if (m_nKeyTipLevel < 0 && (flags & (1u << 30)) == 0) {
        m_bKeyTipsByHeldAlt = FALSE;
        SetTimer(kKeyTipTimer, 200, NULL);
    }
    return TRUE;
}

BOOL CRuzaRibbonBar::OnSysKeyUp(CFrameWnd* frame, UINT key, UINT) {
    if (GetSafeHwnd() == NULL || !IsWindowVisible()) return FALSE;
    const BOOL f10OrAlt = key == VK_F10 || key == VK_MENU;
    if (m_bBackstageViewActive && f10OrAlt) return TRUE;
    if (!m_bKeyTipsEnabled) return f10OrAlt;
    // Releasing Alt within 200 ms stops the timer, and the key then acts as a tap that toggles the
    // focus below.
    KillTimer(kKeyTipTimer);
    if (key != VK_MENU) return FALSE;
    if (m_bKeyTipsByHeldAlt) {
        // The key tips that a held Alt showed stay for typing: taking the
        // focus back here would remove them the moment they can be used.
        m_bKeyTipsByHeldAlt = FALSE;
        if (m_nKeyTipLevel >= 0) return TRUE;
    }
    // The first tap of Alt moves the focus to the bar and the next returns it to the frame. While
    // a popup menu is active, a bar that has the focus keeps it.
    if (::GetFocus() != GetSafeHwnd()) {
        SetFocus();
    } else if (CRuzaPopupMenu::GetActiveMenu() == NULL) {
        DeactivateKeyboardFocus(FALSE);
        if (frame != NULL) frame->SetFocus();
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

// TRUE means the message was consumed and must not be dispatched further.
BOOL CRuzaRibbonBar::PreTranslateFrameKey(CFrameWnd* frame, const MSG* msg) {
    if (msg == NULL || GetSafeHwnd() == NULL) return FALSE;
    const UINT key = (UINT)msg->wParam;
    const UINT flags = (UINT)msg->lParam;
    if (msg->message == WM_SYSKEYDOWN) return OnSysKeyDown(frame, key, flags);
    if (msg->message == WM_SYSKEYUP) return OnSysKeyUp(frame, key, flags);
    // F1 while a command's tip shows asks the frame for that command's help.
    if (msg->message == WM_KEYDOWN && key == VK_F1 && m_nToolTipHelpID != 0 && frame != NULL &&
        ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
        // Saved before PopTooltip, which may clear the member. A command ID of 0x8001 is posted as
        // 0x18001.
        const UINT id = m_nToolTipHelpID;
        PopTooltip();
        frame->PostMessage(WM_COMMANDHELP, 0, (LPARAM)(0x10000 + id));
        return TRUE;
    }
    return FALSE;
}
