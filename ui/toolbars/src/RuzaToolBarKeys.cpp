// The toolbar as a menu from the keyboard: pre-translation, notifications
// of the buttons' own windows, the mnemonic map, the hot item while menus
// are open, focus, status prompts, context help and the mouse hook that
// keeps toolbars hot-tracking in context-help mode.
#include "ui/toolbars/RuzaToolBar.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "res/ruza_bars.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuSound.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaTabWndQuery.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaToolbarMenuButtonsButton.h"
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"

#include <optional>

// The hook of the whole class, NULL while none is installed. SetHotTrackingHook sets and clears it
// together with m_bHotTrackingHook.
HHOOK CRuzaToolBar::m_hookHotTracking = NULL;
// The bar that the last hooked mouse move was over, kept as a window handle and not as a pointer.
HWND CRuzaToolBar::m_hwndLastHooked = NULL;

namespace {
constexpr UINT kKeysSeparatorStyle = 0x0001;  // TBBS_SEPARATOR
constexpr DWORD kKeysEventFocus = 0x8005;     // EVENT_OBJECT_FOCUS
constexpr LONG kKeysObjectClient = -4;        // OBJID_CLIENT
constexpr UINT kKeysSysCommandFirst = 0xF000;
// System command codes lie 16 apart, so the range from 0xF000 to 0xF1F0 holds 31 of them, with
// indices 0 to 30.
constexpr UINT kKeysSysCommandEnd = 0xF1F0;   // one past the last system command
constexpr UINT kKeysSysCommandPrompts = 0xEF00;
constexpr LRESULT kKeysSysCommandHelp = 0x1EF00;

BOOL KeysIsSeparator(const CRuzaToolbarButton* button) { return (button->m_nStyle & kKeysSeparatorStyle) != 0; }

// The popup an open menu button shows, when its window exists.
HWND KeysPopupWindow(const CRuzaToolbarMenuButton* menu) {
    if (menu == NULL || menu->GetPopupMenu() == NULL)
        return NULL;
    const HWND hwnd = menu->GetPopupMenu()->GetSafeHwnd();
    return ::IsWindow(hwnd) ? hwnd : NULL;
}

// The toolbar object of a window of this thread; NULL for any other window.
CRuzaToolBar* KeysToolBarFromHandle(HWND hwnd) {
    if (hwnd == NULL || !::IsWindow(hwnd))
        return NULL;
    return DYNAMIC_DOWNCAST(CRuzaToolBar, CWnd::FromHandlePermanent(hwnd));
}
}  // namespace

// The first letter marked with '&' in a text; 0 for none. "&&" is a
// literal ampersand and never a mark (the plain first-'&' rule would map
// '&' and hide the real mnemonic after it).
WCHAR CRuzaToolBar::MnemonicOf(const CString& text) {
    // In "Save && E&xit" the pair is skipped as a whole and the result is 'x'. The letter keeps
    // its case, which RebuildMnemonicMap raises afterwards, and a lone '&' at the end marks
    // nothing.
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        if (text[i] != _T('&'))
            continue;
        if (i + 1 >= length)
            return 0;
        if (text[i + 1] == _T('&')) {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return 0;
}

// ---------------------------------------------------------------- messages

BOOL CRuzaToolBar::PreTranslateMessage(MSG* msg) {
    // Escape undoes one thing at a time: a running stretch first, then an open menu, which the
    // base class deals with, and last the bar's own active state and focus.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (m_bStretchButton) {
            OnCancelMode();
            return TRUE;
        }
        if (GetDroppedDownMenu() != NULL)
            return CRuzaBaseToolBar::PreTranslateMessage(msg);
        Deactivate();
        RestoreFocus();
        return TRUE;
    }
    if (msg->message == VERUDAVODU_RESETRPROMPT && msg->hwnd == GetSafeHwnd()) {
        OnResetPrompt(msg->wParam, msg->lParam);
        return TRUE;
    }
    // The tool tip sees the message before the base class, which may consume it.
    if (RuzaIsToolTipRelayMessage(msg->message) && m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL)
        m_pToolTip->RelayEvent(msg);
    return CRuzaBaseToolBar::PreTranslateMessage(msg);
}

BOOL CRuzaToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // In an unlocked bar under customizing, the controls in it are objects to edit, so their
    // notifications aren't passed on as commands from here.
    if (m_bCustomizeMode && !m_bLocked)
        return CRuzaBaseToolBar::OnCommand(wParam, lParam);
    HWND from = NULL;
    int notifyCode = 0;
    BOOL accelerator = FALSE;
    if (lParam != 0) {
        // A nonzero lParam marks a notification from a control: it holds the control's window, and
        // the high word of wParam holds the code.
        from = (HWND)lParam;
        notifyCode = HIWORD(wParam);
    } else if (wParam == IDCANCEL) {
        // Dialog-style key handling turns Escape into IDCANCEL and Enter into IDOK. Escape in a
        // control gives the focus back.
        RestoreFocus();
        return TRUE;
    } else if (wParam == IDOK) {
        // Enter names no control, so the focused window stands for the sender.
        from = ::GetFocus();
        if (from == NULL)
            return FALSE;
        accelerator = TRUE;
    } else {
        return FALSE;
    }
    // Finds the button whose own window sent the command. The sender may also be a child of that
    // window, as the edit field of a combo box is.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            continue;
        const HWND own = button->GetHwnd();
        if (own != NULL && (own == from || ::IsChild(own, from)))
            return NotifyControlCommand(button, accelerator, notifyCode, wParam, lParam);
    }
    return FALSE;
}

BOOL CRuzaToolBar::NotifyControlCommand(CRuzaToolbarButton* button, BOOL accelerator, int notifyCode, WPARAM,
                                        LPARAM lParam) {
    // A notification has to be one the button lets through as a command. Enter skips that
    // question.
    if (button == NULL || (!accelerator && !button->NotifyCommand(notifyCode)))
        return FALSE;
    CWnd* owner = GetOwner();
    if (owner == NULL || owner->GetSafeHwnd() == NULL)
        return FALSE;
    // Posted and not sent, so the owner's handler runs after the bar has finished with this
    // message. The owner gets the button's command ID in place of the control's.
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(button->m_nID, notifyCode), lParam);
    return TRUE;
}

// ---------------------------------------------------------------- mnemonics

void CRuzaToolBar::RebuildMnemonicMap() {
    // The map holds plain pointers to buttons it doesn't own, so it has to be rebuilt after
    // buttons or their texts change.
    m_AccelKeys.RemoveAll();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            break;
        // A button that doesn't show its text has no visible mnemonic, so it gets no key.
        if (KeysIsSeparator(button) || !button->m_bText)
            continue;
        // CharUpperW works on a terminated string, hence the second element.
        WCHAR letter[2] = {MnemonicOf(button->m_strText), 0};
        if (letter[0] == 0)
            continue;
        ::CharUpperW(letter);
        m_AccelKeys.SetAt((UINT)letter[0], button);  // a later button wins
    }
}

CRuzaToolbarButton* CRuzaToolBar::GetMnemonicButton(UINT letter) const {
    CRuzaToolbarButton* button = NULL;
    return m_AccelKeys.Lookup(letter, button) ? button : NULL;
}

// A mnemonic opens the button's menu. If there is none to open, the button's command is run
// instead.
BOOL CRuzaToolBar::TranslateChar(UINT ch) {
    if (!CRuzaAcceleratorManager::IsKeyPrintable(ch))
        return FALSE;
    // The map's keys are upper-case letters, so the typed character is raised in the same way
    // before the lookup.
    CRuzaToolbarButton* button = GetMnemonicButton(CRuzaAcceleratorManager::TranslateCharToUpper(ch));
    if (button == NULL)
        return FALSE;
    const CRuzaWindowGuard guard(this);
    BOOL opened = FALSE;
    {
        // The animation is off just for the opening. The block ends before a command could be run.
        const CRuzaDisableMenuAnimation noAnimation;
        opened = DropDownMenu(button);
    }
    if (opened)
        return TRUE;
    // The attempt to open ran the button's click handling, which may have removed the button or
    // the bar. The pointer is used again only if the button is still found on the bar.
    if (!guard.IsAlive() || ButtonToIndex(button) < 0)
        return FALSE;
    return ProcessCommand(button);
}

// ---------------------------------------------------------------- the hot item and open menus

CRuzaToolbarMenuButton* CRuzaToolBar::GetDroppedDownMenu(int* index) const {
    // The index counts each list entry, whether a menu or not, so the caller can hand it to
    // GetButton. It is -1 when no menu is open.
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++i) {
        auto* menu = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, m_Buttons.GetNext(pos));
        if (menu != NULL && menu->IsDroppedDown()) {
            if (index != NULL)
                *index = i;
            return menu;
        }
    }
    if (index != NULL)
        *index = -1;
    return NULL;
}

// The centre of menu tracking: it records the hot item, closes the menu that was open, opens the
// one now hot and lets the selection and the highlight follow. The mouse, the keyboard and the
// drag code all come through here, and the bar may be gone when it returns.
void CRuzaToolBar::OnChangeHot(int index) {
    if (m_iHot >= 0 && index == m_iHot)
        index = -1;  // a second choice of the same item clears it
    m_iHot = index;
    CRuzaToolbarMenuButton* dropped = GetDroppedDownMenu();
    CRuzaSystemData& data = GetGlobalData();
    const BOOL menuBar = IsKindOf(RUNTIME_CLASS(CRuzaMenuBar));
    // Accessible children count from 1, so an index without a child ID raises no event.
    auto reportFocus = [&](int at) {
        const int child = GetAccessibleChildId(at);
        if (child >= 1)
            data.NotifyWinEvent(kKeysEventFocus, GetSafeHwnd(), kKeysObjectClient, child);
    };
    // With no menu open and no customizing, a new hot item opens nothing. It is only recorded, and
    // a focused menu bar reports it to accessibility tools.
    if (dropped == NULL && !m_bCustomizeMode) {
        if (menuBar && ::GetFocus() == GetSafeHwnd() && data.accessibilitySupport)
            reportFocus(index);
        return;
    }
    if (dropped != NULL && dropped->IsExclusive())
        return;
    // Also reached by choosing the same item twice, as the index has then become -1. In customize
    // mode that closes the open menu, except during an Alt-drag.
    if (GetButton(index) == NULL) {
        m_iHot = -1;
        if (m_bCustomizeMode && dropped != NULL && !CRuzaToolbarButton::m_bAltCustomizing)
            dropped->OnCancelMode();
        return;
    }
    // Closing and opening menus can run handlers that destroy this bar, so the guard is asked
    // after each such call before a member is touched.
    const CRuzaWindowGuard guard(this);
    auto* target = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetButton(index));
    if (target != dropped) {
        if (dropped != NULL) {
            // While the old menu closes outside customize mode, the bar shows no highlighted item
            // to the code that runs in between. The index is put back afterwards.
            const int hot = m_iHighlighted;
            if (!m_bCustomizeMode)
                m_iHighlighted = -1;
            dropped->OnCancelMode();
            if (!guard.IsAlive())
                return;
            if (!m_bCustomizeMode)
                m_iHighlighted = hot;
        }
        // In customize mode the system menu of a maximised MDI child is not
        // opened for editing: it is the child's, not the bar's.
        const BOOL systemMenu = target != NULL && target->IsKindOf(RUNTIME_CLASS(CRuzaToolbarSystemMenuButton));
        // Closing the old menu may have changed the buttons, so the target must still be on the
        // bar. For a button without a menu target is NULL: the old menu closes and nothing opens.
        if (target != NULL && ButtonToIndex(target) >= 0 && !(m_bCustomizeMode && systemMenu)) {
            // Moving from an open menu to the next shows it at once; the
            // animation setting is put back as it was, 999 included.
            std::optional<CRuzaDisableMenuAnimation> noAnimation;
            // Without an open menu the optional stays empty, and the first menu opens with its
            // usual animation.
            if (dropped != NULL)
                noAnimation.emplace();
            target->OnClick(this, TRUE);
            if (!guard.IsAlive())
                return;
        }
    } else if (m_bCustomizeMode && target != NULL && target->IsDroppedDown()) {
        target->OnCancelMode();
        if (!guard.IsAlive())
            return;
    }
    // While customizing, the selection follows the hot item unless a button of this bar is being
    // dragged. A separator isn't selected this way.
    if (m_bCustomizeMode && m_pDragButton == NULL) {
        InvalidateButton(m_iSelected);
        InvalidateButton(m_iHighlighted);
        m_iSelected = m_iHot;
        CRuzaToolbarButton* selected = GetButton(m_iSelected);
        if (selected != NULL && KeysIsSeparator(selected))
            m_iSelected = -1;
        else
            InvalidateButton(m_iSelected);
    }
    // The highlight comes last and repaints both the old and the new place. The focus event is
    // raised here just when nothing was highlighted before.
    if (GetButton(m_iHot) != NULL && m_iHot != m_iHighlighted) {
        if (menuBar && data.accessibilitySupport && m_iHighlighted == -1)
            reportFocus(m_iHot);
        const int old = m_iHighlighted;
        m_iHighlighted = m_iHot;
        InvalidateButton(old);
        InvalidateButton(m_iHighlighted);
        if (GetSafeHwnd() != NULL)
            UpdateWindow();
    }
}

// TRUE means the request was dealt with, which includes an exclusive menu that keeps the hot item
// as it is.
BOOL CRuzaToolBar::SetHotButton(CRuzaToolbarButton* button) {
    CRuzaToolbarMenuButton* dropped = GetDroppedDownMenu();
    if (dropped != NULL && dropped->IsExclusive())
        return TRUE;
    if (button == NULL) {
        // Clearing goes past OnChangeHot, so no menu is closed and nothing is repainted.
        m_iHot = -1;
        return TRUE;
    }
    const int index = ButtonToIndex(button);
    if (index < 0)
        return FALSE;
    // Without this test, OnChangeHot would take the same index as a second choice and clear the
    // hot item.
    if (index != m_iHot)
        OnChangeHot(index);
    return TRUE;
}

BOOL CRuzaToolBar::DropDownMenu(CRuzaToolbarButton* button) {
    auto* menu = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button);
    if (menu == NULL)
        return FALSE;
    const CRuzaWindowGuard guard(this);
    // FALSE tells the caller that no menu was opened, on which TranslateChar runs the button as a
    // command.
    if (!menu->OnClick(this, TRUE))
        return FALSE;
    // The click was taken, so the answer stays TRUE even if it destroyed the bar or removed the
    // button.
    if (!guard.IsAlive() || ButtonToIndex(menu) < 0)
        return TRUE;
    // The popup gets a Home key as if typed, so that keyboard use starts from its first item. It
    // may be NULL when the menu has no window.
    if (const HWND popup = KeysPopupWindow(menu)) {
        ::SendMessage(popup, WM_KEYDOWN, VK_HOME, 0);
        if (!guard.IsAlive() || ButtonToIndex(menu) < 0)
            return TRUE;
    }
    SetHotButton(menu);
    return TRUE;
}

BOOL CRuzaToolBar::PrevMenu() { return MoveToMenu(-1); }

BOOL CRuzaToolBar::NextMenu() { return MoveToMenu(1); }

BOOL CRuzaToolBar::MoveToMenu(int step) {
    int start = -1;
    CRuzaToolbarMenuButton* dropped = GetDroppedDownMenu(&start);
    if (dropped == NULL || dropped->IsExclusive())
        return FALSE;
    const int count = GetCount();
    int index = start;
    for (;;) {
        // Adding count keeps the sum from going negative: from item 0 of 5, a step of -1 gives 4.
        // The walk ends at the latest when it is back at the start.
        index = (index + step + count) % count;
        if (index == start)
            return TRUE;  // the only menu of the bar
        auto* menu = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetButton(index));
        // Disabled menus and those with an empty rectangle, which have no place on the bar, are
        // passed over.
        if (menu != NULL && (menu->m_nStyle & CRuzaToolbarButton::kStyleDisabled) == 0 && !menu->m_rect.IsRectEmpty())
            break;
    }
    const CRuzaWindowGuard guard(this);
    const CRuzaDisableMenuAnimation noAnimation;
    OnChangeHot(index);
    if (!guard.IsAlive())
        return TRUE;
    // Read through m_iHot and not through index, because OnChangeHot may have cleared the hot
    // item. No key is sent then.
    auto* now = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetButton(m_iHot));
    if (const HWND popup = KeysPopupWindow(now))
        ::SendMessage(popup, WM_KEYDOWN, VK_HOME, 0);
    return TRUE;
}

BOOL CRuzaToolBar::ProcessCommand(CRuzaToolbarButton* button) {
    // The IDs 0 and -1 stand for no command. FALSE tells the caller that nothing was posted.
    if (button == NULL || button->m_nID == 0 || button->m_nID == (UINT)-1)
        return FALSE;
    CWnd* owner = GetOwner();
    if (owner == NULL || owner->GetSafeHwnd() == NULL)
        return FALSE;
    PlayMenuSound(RUZA_MENUSOUND_COMMAND);
    AddCommandUsage(button->m_nID);
    // Posted, so this returns before the owner acts and the caller can finish its work with the
    // bar.
    owner->PostMessage(WM_COMMAND, button->m_nID);
    return TRUE;
}

// ---------------------------------------------------------------- focus

void CRuzaToolBar::Deactivate() {
    // Without a highlighted button there is nothing to repaint and no prompt to reset, but the
    // focus is still given back below.
    if (GetButton(m_iHighlighted) != NULL) {
        const int old = m_iHighlighted;
        m_iHot = -1;
        m_iHighlighted = -1;
        InvalidateButton(old);
        UpdateWindow();
        SendIdlePrompt();
    }
    RestoreFocus();
}

// Remembers which window had the focus before the bar, for RestoreFocus. A move from another bar
// or from a control inside one keeps the earlier note, so the focus later returns to the window
// outside the bars.
void CRuzaToolBar::OnSetFocus(CWnd* oldWnd) {
    CRuzaBaseToolBar::OnSetFocus(oldWnd);
    if (!m_bLeaveFocus || oldWnd == NULL || !::IsWindow(oldWnd->GetSafeHwnd()))
        return;
    if (oldWnd->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
        return;
    CWnd* oldParent = oldWnd->GetParent();
    if (oldParent != NULL && oldParent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
        return;
    CWnd* parent = GetParent();
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd)))
        return;
    m_hwndLastFocus = oldWnd->GetSafeHwnd();
}

void CRuzaToolBar::RestoreFocus() {
    const HWND previous = m_hwndLastFocus;
    // Cleared before SetFocus, which sends WM_KILLFOCUS at once. OnKillFocus then comes back here
    // through Deactivate and must find no window left to restore.
    m_hwndLastFocus = NULL;
    if (previous != NULL && ::IsWindow(previous))
        ::SetFocus(previous);
    CRuzaSystemData& data = GetGlobalData();
    // Underlines that were shown for keyboard use go away again, unless the system setting shows
    // them permanently.
    if (data.showKeyboardCues && !data.systemKeyboardCues && !m_bCustomizeMode) {
        data.showKeyboardCues = FALSE;
        RedrawUnderlinedButtons();
    }
}

void CRuzaToolBar::OnKillFocus(CWnd* newWnd) {
    CRuzaBaseToolBar::OnKillFocus(newWnd);
    if (m_bCustomizeMode)
        return;
    // A popup opened from one of this bar's buttons keeps the bar active.
    if (auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, newWnd)) {
        // The popup's parent button must be on this bar. A popup of another bar ends this one's
        // active state like any other window.
        CRuzaToolbarMenuButton* parentButton = popup->GetParentButton();
        if (parentButton != NULL && ButtonToIndex(parentButton) >= 0)
            return;
    }
    // The focus stays where it went: giving it back to the window the bar
    // took it from would pull it away from the window the user chose.
    if (newWnd != NULL && newWnd->GetSafeHwnd() != NULL)
        m_hwndLastFocus = NULL;
    Deactivate();
}

LRESULT CRuzaToolBar::OnMouseLeave(WPARAM, LPARAM) {
    // While the hook is installed, HotTrackingMouseProc notices when the mouse leaves a bar and
    // does this work itself.
    if (m_bHotTrackingHook)
        return 0;
    // In menu mode an open menu keeps its item highlighted while the mouse moves down into the
    // popup.
    if (m_bMenuMode && GetDroppedDownMenu() != NULL && !m_bCustomizeMode)
        return 0;
    m_bTracked = FALSE;
    m_ptLastMouse = CPoint(-1, -1);
    if (m_iHighlighted < 0) {
        ShowCommandMessageString((UINT)-1);
        return 0;
    }
    // A bar inside a tab window counts as focused while the tab window or
    // its parent has the focus.
    const HWND focus = ::GetFocus();
    BOOL focused = focus != NULL && focus == GetSafeHwnd();
    if (!focused) {
        if (CWnd* tabs = GetParent(); RuzaIsTabWnd(tabs)) {
            CWnd* tabsParent = tabs->GetParent();
            focused = focus != NULL &&
                      (focus == tabs->GetSafeHwnd() || (tabsParent != NULL && focus == tabsParent->GetSafeHwnd()));
        }
    }
    // With the focus on the bar the highlight serves the keyboard, so it outlives the mouse.
    if (focused || KeepHotOnMouseLeave())
        return 0;
    const int old = m_iHighlighted;
    // Taken back before OnChangeHot, so that the code run from there sees no highlight. The old
    // index is needed afterwards for the repaint.
    m_iHighlighted = -1;
    const CRuzaWindowGuard guard(this);
    OnChangeHot(-1);
    if (!guard.IsAlive())
        return 0;
    InvalidateButton(old);
    UpdateWindow();
    CRuzaToolbarButton* button = GetButton(old);
    // A button whose menu is still open keeps its prompt in the status line.
    if (button == NULL || !button->IsDroppedDown())
        SendIdlePrompt();
    return 0;
}

// Repaints the marked texts of all listed bars, since the underline setting is shared and not a
// matter of one bar.
void CRuzaToolBar::RedrawUnderlinedButtons() {
    for (POSITION pos = m_lstToolbars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(m_lstToolbars.GetNext(pos));
        if (bar == NULL || CWnd::FromHandlePermanent(bar->GetSafeHwnd()) == NULL)
            continue;
        // Each bar is updated once after all its buttons are marked, and not at all when none has
        // a mark.
        BOOL invalidated = FALSE;
        for (POSITION at = bar->m_Buttons.GetHeadPosition(); at != NULL;) {
            auto* button = static_cast<CRuzaToolbarButton*>(bar->m_Buttons.GetNext(at));
            if (button == NULL || KeysIsSeparator(button) || !button->m_bText ||
                button->m_strText.Find(_T('&')) < 0)
                continue;
            bar->InvalidateRect(button->m_rect, TRUE);
            invalidated = TRUE;
        }
        if (invalidated)
            bar->UpdateWindow();
    }
}

// ---------------------------------------------------------------- prompts and context help

void CRuzaToolBar::ShowCommandMessageString(UINT id) {
    // No prompt is sent while the context-help hook runs, though the bars go on tracking the
    // mouse.
    if (m_bHotTrackingHook)
        return;
    CWnd* owner = GetOwner();
    if (owner == NULL)
        return;
    // These IDs name no command, so the idle text is shown.
    if (id == 0 || id == (UINT)-1 || id == (UINT)-20) {
        owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        return;
    }
    // System commands map to consecutive prompt IDs: SC_CLOSE, 0xF060, becomes 0xEF06. Their last
    // result is 0xEF1E, so 0xEF1F, used for other IDs above 0xFEFF, collides with none of them.
    if (id >= kKeysSysCommandFirst && id < kKeysSysCommandEnd)
        id = kKeysSysCommandPrompts + (id - kKeysSysCommandFirst) / 16;
    else if (id > 0xFEFF)
        id = 0xEF1F;
    owner->SendMessage(WM_SETMESSAGESTRING, id);
}

LRESULT CRuzaToolBar::OnHelpHitTest(WPARAM wParam, LPARAM lParam) {
    // Ends open menus and a running stretch first, so that the hit test meets the bar at rest.
    OnCancelMode();
    // The halves are read as signed values, so a point left of or above the client area stays
    // negative.
    const CPoint point((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam));
    CRuzaToolbarButton* button = GetButton(HitTest(point));
    if (button == NULL) {
        ::MessageBeep((UINT)-1);
        return -1;
    }
    // The button has shown its own help, so -1 keeps the caller from opening a topic as well.
    if (button->OnContextHelp(this))
        return -1;
    LRESULT helpId = CRuzaBaseToolBar::OnHelpHitTest(wParam, lParam);
    // A system command, or the minimise, restore and close buttons of a
    // maximised MDI child by theirs, names the system command's topic.
    UINT command = button->m_nID;
    if (auto* caption = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButtonsButton, button))
        command = caption->GetSystemCommand();
    // Same steps of 16 as for the prompts: SC_CLOSE gives topic 0x1EF06 and replaces the base
    // class's answer.
    if (command >= kKeysSysCommandFirst && command < kKeysSysCommandEnd)
        helpId = kKeysSysCommandHelp + (command - kKeysSysCommandFirst) / 16;
    // A topic was found, so the search for one is over and the hook goes. After a miss it stays,
    // and the user can point again.
    if (helpId > 0)
        SetHotTrackingHook(FALSE);
    return helpId;
}

LRESULT CRuzaToolBar::OnResetPrompt(WPARAM, LPARAM) {
    CString name;
    GetWindowText(name);
    // A title of nothing but blanks counts as empty and gets the substitute name.
    name.Trim();
    CString format;
    {
        // Both strings are loaded while this object lives. The block ends before the message box
        // opens.
        CRuzaLocalResource local;
        if (name.IsEmpty())
            name.LoadString(IDS_RUZA_UNTITLED);
        format.LoadString(IDS_RUZA_RESET_TOOLBAR);
    }
    CString question;
    question.Format(format, (LPCTSTR)name);
    const CRuzaWindowGuard guard(this);
    // The question runs a modal loop, in which the bar may go.
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) == IDOK && guard.IsAlive())
        RestoreOriginalState();
    return 0;
}

// ---------------------------------------------------------------- the hot-tracking hook

void CRuzaToolBar::SetHotTrackingHook(BOOL install) {
    if (install) {
        // A second installation while the hook is in place does nothing, so one removal is enough.
        if (m_hookHotTracking == NULL) {
            // The hook covers this thread alone and its procedure lies in this process, so no
            // module handle is given.
            m_hookHotTracking =
                ::SetWindowsHookEx(WH_MOUSE, &CRuzaToolBar::HotTrackingMouseProc, NULL, ::GetCurrentThreadId());
            // Stays FALSE if Windows refuses the hook, and the bars then go on tracking by their
            // own messages.
            m_bHotTrackingHook = m_hookHotTracking != NULL;
        }
        return;
    }
    if (m_hookHotTracking == NULL)
        return;
    ::UnhookWindowsHookEx(m_hookHotTracking);
    // The state is cleared before the bars are cancelled, so that their handlers already work as
    // they do without the hook.
    m_hookHotTracking = NULL;
    m_bHotTrackingHook = FALSE;
    m_hwndLastHooked = NULL;
    // Cancelling may destroy bars: the list is walked again by window after
    // each one.
    std::vector<HWND> bars;
    for (POSITION pos = m_lstToolbars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(m_lstToolbars.GetNext(pos));
        // The list entry must still be the object that owns its window. Otherwise it isn't
        // collected.
        if (bar != NULL && CWnd::FromHandlePermanent(bar->GetSafeHwnd()) == bar)
            bars.push_back(bar->GetSafeHwnd());
    }
    for (HWND hwnd : bars)
        if (CRuzaToolBar* bar = KeysToolBarFromHandle(hwnd))
            bar->OnCancelMode();
}

LRESULT CALLBACK CRuzaToolBar::HotTrackingMouseProc(int code, WPARAM wParam, LPARAM lParam) {
    // The next hook always sees the message too: this one only watches.
    const LRESULT next = ::CallNextHookEx(m_hookHotTracking, code, wParam, lParam);
    // HC_ACTION leaves out messages that are merely peeked at and stay in the queue, so one move
    // isn't handled twice.
    if (code != HC_ACTION || wParam != WM_MOUSEMOVE || lParam == 0)
        return next;
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    CRuzaToolBar* under = KeysToolBarFromHandle(::WindowFromPoint(info->pt));
    // Read before OnMouseMove, which may destroy the bar.
    const HWND underHwnd = under != NULL ? under->GetSafeHwnd() : NULL;
    if (under != NULL) {
        CPoint point = info->pt;
        under->ScreenToClient(&point);
        const CRuzaWindowGuard guard(under);
        // The bar under the cursor gets the move directly, whichever window the message is
        // addressed to.
        under->OnMouseMove(0, point);
        if (!guard.IsAlive())
            under = NULL;
    }
    // The bar of the previous move is found again by its window: it may
    // have been destroyed since.
    CRuzaToolBar* last = KeysToolBarFromHandle(m_hwndLastHooked);
    // The mouse has left the previous bar. This does the part of OnMouseLeave that the hook
    // suppresses there.
    if (last != NULL && last->GetSafeHwnd() != underHwnd) {
        last->m_bTracked = FALSE;
        last->m_ptLastMouse = CPoint(-1, -1);
        if (last->m_iHighlighted >= 0) {
            const int old = last->m_iHighlighted;
            last->m_iHighlighted = -1;
            auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, CWnd::FromHandlePermanent(::WindowFromPoint(info->pt)));
            // Over a popup opened from one of its own buttons, the bar loses the highlight but
            // OnChangeHot isn't called, so its hot item stays as it was.
            const BOOL overOwnPopup = popup != NULL && popup->GetParentButton() != NULL &&
                                      last->ButtonToIndex(popup->GetParentButton()) >= 0;
            if (!overOwnPopup) {
                const CRuzaWindowGuard guard(last);
                last->OnChangeHot(-1);
                if (guard.IsAlive()) {
                    last->InvalidateButton(old);
                    last->UpdateWindow();
                }
            }
        }
    }
    // Kept for the next move, and only if the bar's window outlived this one.
    m_hwndLastHooked = under != NULL && ::IsWindow(underHwnd) ? underHwnd : NULL;
    return next;
}
