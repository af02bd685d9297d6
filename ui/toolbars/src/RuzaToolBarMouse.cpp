// The toolbar as a window: hit testing, press, hot tracking and release,
// tooltips, the command-update pass and colour changes. The hot-item, focus
// and prompt steps the mouse path calls are in RuzaToolBarKeys.cpp.
#include "ui/toolbars/RuzaToolBar.h"

#include "afx/docview.h"
#include "controls/toolbarmsg.h"
#include "res/ruza_customize_art.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaDropDownFrame.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

// Turns mouse input into button presses and commands, and keeps button state, prompts and tooltips
// in step with it. A press stores the button's index in m_iButtonCapture and takes the mouse
// capture; moves compare that index with m_iHighlighted to show the button pressed or raised; the
// release refreshes the button, runs its command and clears both fields, -1 meaning none. The
// command-update object writes enabled, checked and text state into the same buttons, and press
// and release both run it for their one button before deciding. Window guards around clicks and
// commands tell whether the bar survived them.
BEGIN_MESSAGE_MAP(CRuzaToolBar, CRuzaBaseToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaToolBar::OnMouseLeave)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_HELPHITTEST, &CRuzaToolBar::OnHelpHitTest)
    ON_REGISTERED_MESSAGE(VERUDAVODU_RESETRPROMPT, &CRuzaToolBar::OnResetPrompt)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_RUZA_CUSTOMIZE_RESET, &CRuzaToolBar::OnResetButton)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_COPY_IMAGE, &CRuzaToolBar::OnCopyButtonImage)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_DELETE, &CRuzaToolBar::OnDeleteButton)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_APPEARANCE, &CRuzaToolBar::OnButtonAppearance)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_IMAGE, &CRuzaToolBar::OnShowImage)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_TEXT, &CRuzaToolBar::OnShowText)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_IMAGE_AND_TEXT, &CRuzaToolBar::OnShowImageAndText)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_START_GROUP, &CRuzaToolBar::OnStartGroup)
    ON_COMMAND(ID_RUZA_CUSTOMIZE_NEW_MENU, &CRuzaToolBar::OnNewMenuButton)
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_WM_SETTINGCHANGE()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CTLCOLOR()
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaToolBar::OnUpdateToolTips)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaToolBar::OnSetControlAeroFlag)
    ON_MESSAGE(TB_GETBUTTON, &CRuzaToolBar::OnGetButton)
    ON_MESSAGE(TB_BUTTONCOUNT, &CRuzaToolBar::OnButtonCount)
    ON_MESSAGE(TB_GETITEMRECT, &CRuzaToolBar::OnGetItemRect)
    ON_MESSAGE(TB_GETBUTTONTEXTW, &CRuzaToolBar::OnGetButtonText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaToolBar::OnToolTipText)
END_MESSAGE_MAP()

namespace {
// OnMouseMove starts this timer when the item to announce changes. Starting it again under the
// same id replaces the delay still pending, so a fast sweep over several items leaves one timer.
constexpr UINT_PTR kAccessibilityTimer = 20;
constexpr UINT kAccessibleDelayItem = 500;      // ms before a plain item's focus event
constexpr UINT kAccessibleDelaySubMenu = 1300;  // ms before a sub-menu item's
constexpr UINT kSeparatorStyle = 0x0001;        // TBBS_SEPARATOR
constexpr UINT kCheckBoxStyle = 0x0002;         // TBBS_CHECKBOX
constexpr DWORD kEventStateChange = 0x800A;     // EVENT_OBJECT_STATECHANGE
constexpr DWORD kEventFocus = 0x8005;           // EVENT_OBJECT_FOCUS
constexpr LONG kObjectClient = -4;              // OBJID_CLIENT

// The second range has no upper end, so it also takes in (UINT)-1, the id other code here treats
// as "no command". Ids from 0xF1F0 to 0xFEFF count as ordinary commands.
BOOL MouseIsSystemCommand(UINT id) { return (id >= 0xF000 && id < 0xF1F0) || id >= 0xFF00; }

// The second '\n' part of the command's string; empty when it has none.
CString MouseCommandShortName(UINT id) {
    TCHAR buffer[256] = {};
    // LoadString returns 0 when the command has no string, and cuts a longer one to the 255
    // characters that fit.
    if (::LoadString(::AfxGetResourceHandle(), id, buffer, 256) <= 0)
        return CString();
    CString part;
    // The part index counts from 0, so "Open a document\nOpen" gives "Open".
    if (!AfxExtractSubString(part, buffer, 1, _T('\n')))
        return CString();
    return part;
}
}  // namespace

// ---------------------------------------------------------------- hit testing

int CRuzaToolBar::HitTest(CPoint point) {
    // Advances over hidden buttons and separators too, so the result is a place in m_Buttons that
    // fits GetButton, m_iButtonCapture and m_iHighlighted.
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            break;
        // A separator under the point ends the search with -1, while a hidden button is passed
        // over and the search goes on. PtInRect leaves out the right and bottom edges, so a point
        // on the border of two adjoining buttons belongs to one of them only.
        if (button->m_rect.PtInRect(point) && !button->m_bIsHidden)
            return (button->m_nStyle & kSeparatorStyle) != 0 ? -1 : index;
    }
    return -1;
}

// ---------------------------------------------------------------- prompts

void CRuzaToolBar::SendIdlePrompt() {
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

// ---------------------------------------------------------------- accessibility

int CRuzaToolBar::GetAccessibleChildId(int index) const {
    // Child ids count from 1 and number only buttons that report accessible children; 0 means the
    // button has none. With reported counts of 1, 0 and 1, indexes 0, 1 and 2 give the ids 1, 0
    // and 2.
    if (index < 0 || index >= GetCount())
        return 0;
    int count = 0;
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++i) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        const BOOL accessible = button != NULL && button->GetAccessibleChildCount() > 0;
        if (accessible)
            ++count;
        // Tested after the count is raised, so the button itself is included. One that is not
        // accessible must give 0 here, not the id of the button before it.
        if (i == index)
            return accessible ? count : 0;
    }
    return 0;
}

// Uses the same test as GetAccessibleChildId, so the ids handed out there run from 1 to this
// count. Change both together.
int CRuzaToolBar::GetAccessibleButtonCount() const {
    int count = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button != NULL && button->GetAccessibleChildCount() > 0)
            ++count;
    }
    return count;
}

void CRuzaToolBar::NotifyAccFocus(int index) {
    CRuzaSystemData& data = GetGlobalData();
    CRuzaToolbarButton* button = GetButton(index);
    if (!data.accessibilitySupport || button == NULL)
        return;
    CRuzaAccessibilityData record;
    button->SetAccessibleData(this, record);
    const int child = GetAccessibleChildId(index);
    // Id 0 stands for the bar itself in accessibility events, so a button without an id of its own
    // raises none.
    if (child >= 1)
        data.NotifyWinEvent(kEventFocus, GetSafeHwnd(), kObjectClient, child);
}

// ---------------------------------------------------------------- the mouse

void CRuzaToolBar::ReleaseCaptureToPrevious() {
    // Gives the capture up only when this bar holds it, then returns it to the window PressButton
    // found holding it. The pointer is cleared at the end, so a second call has nothing to hand
    // back.
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    if (m_pWndLastCapture != NULL && ::IsWindow(m_pWndLastCapture->GetSafeHwnd()))
        m_pWndLastCapture->SetCapture();
    m_pWndLastCapture = NULL;
}

void CRuzaToolBar::OnLButtonDown(UINT flags, CPoint point) {
    const int hit = HitTest(point);
    // Customize-mode selection, stretch and drag, and the Alt-drag.
    BOOL altDrag = FALSE;
    // TRUE means the press was used up there. Otherwise altDrag reports whether the normal press
    // below needs closing with EndAltDragPress.
    if (CustomizePress(flags, point, hit, altDrag))
        return;
    // Read before the press, because a button's click can destroy the window, and m_hWnd would
    // then no longer hold this handle.
    const HWND hwnd = m_hWnd;
    PressButton(flags, point, hit);
    if (altDrag)
        EndAltDragPress(hwnd);
}

// Ends in one of three ways: no button takes the press and m_iButtonCapture is -1; the button
// handles the click itself and nothing stays captured; or the button stays pressed with the mouse
// captured until OnLButtonUp.
void CRuzaToolBar::PressButton(UINT flags, CPoint point, int hit) {
    if (!m_bCustomizeMode) {
        CWnd* parent = GetParent();
        if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)))
            parent->SetFocus();
    }
    if (hit < 0) {
        m_iButtonCapture = -1;
        if (CanFloat())
            ::SetCursor(GetGlobalData().cursorSizeAll);
        // A press beside the buttons goes to the base class, and so does its release: OnLButtonUp
        // passes it on when no button is captured and none is under the point.
        CRuzaBaseToolBar::OnLButtonDown(flags, point);
        return;
    }
    m_iButtonCapture = hit;
    // Asks the command handlers now, so that the disabled test below sees the present state and
    // not that of the last update pass.
    UpdateButtonCmdUI(hit);
    CRuzaToolbarButton* button = GetButton(hit);
    if (button == NULL) {
        m_iButtonCapture = -1;
        return;
    }
    // A disabled button is not pressed, except a drop-down button: held,
    // it still opens its group when its default command is disabled.
    if ((button->m_nStyle & CRuzaToolbarButton::kStyleDisabled) != 0 &&
        !button->IsKindOf(RUNTIME_CLASS(CRuzaDropDownToolbarButton))) {
        m_iButtonCapture = -1;
        return;
    }
    // Painted at once through UpdateWindow, so that the button already looks pressed while OnClick
    // runs.
    button->m_nStyle |= CRuzaToolbarButton::kStylePressed;
    InvalidateButton(hit);
    UpdateWindow();
    ShowCommandMessageString(button->m_nID);

    // Noted before the click, so that the code after it can tell whether the click opened or
    // closed the drop-down.
    const BOOL wasDropped = button->IsDroppedDown();
    const CRuzaWindowGuard guard(this);
    // TRUE means the button dealt with the press. The pressed state is then undone here, and the
    // later release finds m_iButtonCapture at -1 and runs no command.
    if (button->OnClick(this, FALSE)) {
        if (!guard.IsAlive())
            return;
        // The click may have removed the button from the bar. It is looked up by pointer, and its
        // style and drop state are touched only if it is still in the list.
        const BOOL stillThere = ButtonToIndex(button) >= 0;
        if (stillThere)
            button->m_nStyle &= ~CRuzaToolbarButton::kStylePressed;
        m_iButtonCapture = -1;
        m_iHighlighted = -1;
        OnChangeHot(-1);
        InvalidateButton(hit);
        UpdateWindow();
        // Only a real change of the drop state is announced; a click that leaves it as it was
        // raises no event.
        if (stillThere && button->IsDroppedDown() != wasDropped) {
            const int child = GetAccessibleChildId(ButtonToIndex(button));
            if (child > 0) {
                GetGlobalData().NotifyWinEvent(kEventStateChange, GetSafeHwnd(), kObjectClient, child);
                GetGlobalData().NotifyWinEvent(kEventFocus, GetSafeHwnd(), kObjectClient, child);
            }
        }
        return;
    }
    if (!guard.IsAlive())
        return;
    // Also the bar itself: a bar that held the mouse before keeps it after.
    m_pWndLastCapture = CWnd::GetCapture();
    // With the capture the release reaches this window even when the pointer has left it. Without
    // it the button could stay pressed.
    SetCapture();
}

void CRuzaToolBar::OnMouseMove(UINT flags, CPoint point) {
    if (IsInDragMode()) {
        CRuzaBaseToolBar::OnMouseMove(flags, point);
        return;
    }
    // While customizing an unlocked bar nothing becomes hot; a move only matters when a button is
    // being stretched.
    if (m_bCustomizeMode && !m_bLocked) {
        if (m_bStretchButton)
            TrackStretch(point);
        return;
    }
    // Windows can send a move although the pointer has not moved. A difference below 1 in both
    // directions means the same point, so the work is skipped. The value (-1, -1) switches the
    // test off for the next move.
    if (m_ptLastMouse != CPoint(-1, -1) && abs(point.x - m_ptLastMouse.x) < 1 && abs(point.y - m_ptLastMouse.y) < 1) {
        m_ptLastMouse = point;
        return;
    }
    m_ptLastMouse = point;
    const int oldHot = m_iHighlighted;
    // Kept apart from m_iHighlighted, which may be cleared below for a disabled button. The prompt
    // and accessibility steps still need to know what lies under the pointer.
    const int hit = HitTest(point);
    m_iHighlighted = hit;
    // While the bar holds the keyboard focus in this mode, moving the pointer off the buttons
    // keeps the hot item.
    if (m_bLeaveFocus && ::GetFocus() == GetSafeHwnd() && m_iHighlighted == -1) {
        m_iHighlighted = oldHot;
        return;
    }
    // An exclusive dropped menu keeps the hot button.
    CRuzaToolbarMenuButton* dropped = GetDroppedDownMenu();
    if (dropped != NULL && dropped->IsExclusive()) {
        m_iHighlighted = oldHot;
        return;
    }
    CRuzaToolbarButton* hotButton = GetButton(m_iHighlighted);
    if (hotButton != NULL && ((hotButton->m_nStyle & kSeparatorStyle) != 0 ||
                              ((hotButton->m_nStyle & CRuzaToolbarButton::kStyleDisabled) != 0 &&
                               !AllowHighlightDisabled())))
        m_iHighlighted = -1;

    const BOOL accessible = m_bMenuMode && GetGlobalData().accessibilitySupport;
    // Covers an item that is under the pointer but may not be highlighted, such as a disabled one.
    // m_iAccHotItem remembers it, so further moves over the same item do not restart the delay.
    if (accessible && m_iHighlighted == -1 && hit >= 0 && hit != m_iAccHotItem) {
        m_iAccHotItem = hit;
        SetTimer(kAccessibilityTimer, kAccessibleDelayItem, NULL);
    }
    // A leave request in Windows is used up by the message it produces. m_bTracked records that
    // one is pending, which spares a new request on every move.
    if (!m_bTracked) {
        TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracked = TrackMouseLeave(&track);
    }

    // The idle prompt returns when the pointer leaves the buttons with nothing pressed. With
    // button 3 pressed and the pointer on 4 outside menu mode, this test holds but the inner one
    // fails, so the prompt of button 3 stays.
    if ((hit != oldHot && hit == -1) || (!m_bMenuMode && hit != m_iButtonCapture && m_iButtonCapture >= 0)) {
        if ((m_iButtonCapture == -1 || (m_bMenuMode && hit == -1)) && !m_bHotTrackingHook)
            SendIdlePrompt();
    } else if (hit >= 0) {
        // Again on every move over it: another window may have replaced the
        // prompt meanwhile (a sub-menu's item, for one).
        ShowCommandMessageString(GetItemID(hit));
    }

    if (m_iHighlighted != oldHot) {
        BOOL invalidated = FALSE;
        // The captured button looks pressed only while the pointer is over it. Press 2 and slide
        // to 3, and 2 loses the pressed style; slide back, and it returns.
        if (m_iButtonCapture >= 0) {
            const UINT style = GetButtonStyle(m_iButtonCapture);
            const UINT wanted = m_iHighlighted == m_iButtonCapture ? (style | CRuzaToolbarButton::kStylePressed)
                                                                   : (style & ~CRuzaToolbarButton::kStylePressed);
            if (wanted != style) {
                SetButtonStyle(m_iButtonCapture, wanted);
                invalidated = TRUE;
            }
        }
        // Outside menu mode a captured button is the only one whose look may change, so the others
        // are not repainted as the pointer crosses them.
        if (oldHot >= 0 && (m_bMenuMode || m_iButtonCapture == -1 || oldHot == m_iButtonCapture)) {
            InvalidateButton(oldHot);
            invalidated = TRUE;
        }
        if (m_iHighlighted >= 0 && (m_bMenuMode || m_iButtonCapture == -1 || m_iHighlighted == m_iButtonCapture)) {
            InvalidateButton(m_iHighlighted);
            invalidated = TRUE;
            // Stops the delay of the item left behind and starts one for the new item, longer when
            // it has a sub-menu.
            if (accessible && hit != m_iAccHotItem) {
                m_iAccHotItem = hit;
                KillTimer(kAccessibilityTimer);
                auto* menu = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetButton(m_iHighlighted));
                const BOOL subMenu = menu != NULL && !menu->GetCommands().IsEmpty();
                SetTimer(kAccessibilityTimer, subMenu ? kAccessibleDelaySubMenu : kAccessibleDelayItem, NULL);
            }
        }
        OnChangeHot(m_iHighlighted);
        if (invalidated && GetSafeHwnd() != NULL)
            UpdateWindow();
    }
    CRuzaBaseToolBar::OnMouseMove(flags, point);
}

// Three cases: the end of a customize or drag action, a release with no button captured, and a
// release that completes a press.
void CRuzaToolBar::OnLButtonUp(UINT flags, CPoint point) {
    // A bar that takes no drops pressed its button as outside customize
    // mode: it is released the same way.
    if ((m_bCustomizeMode && !m_bLocked && m_iButtonCapture < 0) || IsInDragMode()) {
        if (m_bCustomizeMode && !m_bLocked && m_bStretchButton) {
            // EndStretch may destroy the bar, and the base class call below needs it alive.
            const CRuzaWindowGuard guard(this);
            EndStretch(point);
            if (!guard.IsAlive())
                return;
        }
        CRuzaBaseToolBar::OnLButtonUp(flags, point);
        return;
    }
    if (m_iButtonCapture < 0) {
        if (HitTest(point) < 0)
            CRuzaBaseToolBar::OnLButtonUp(flags, point);
        return;
    }
    const CRuzaWindowGuard guard(this);
    ReleasePressedButton(point);
    if (!guard.IsAlive())
        return;
    // ReleasePressedButton left nothing hot. Resetting the last point makes OnMouseMove accept the
    // same position again and highlight whatever is under the pointer now.
    m_ptLastMouse = CPoint(-1, -1);
    OnMouseMove(0, point);
}

void CRuzaToolBar::ReleasePressedButton(CPoint point) {
    // Comes before the command, so that a window the command opens does not find the mouse still
    // captured by this bar.
    ReleaseCaptureToPrevious();
    m_iHighlighted = HitTest(point);
    CRuzaToolbarButton* pressed = GetButton(m_iButtonCapture);
    if (pressed == NULL) {
        m_iButtonCapture = -1;
        return;
    }
    UINT newStyle = pressed->m_nStyle & ~CRuzaToolbarButton::kStylePressed;
    UINT command = 0;
    const int index = m_iButtonCapture;
    // The command is chosen only when the pointer is still on the pressed button. Sliding off
    // before letting go leaves command at 0, and the button is merely raised.
    if (m_iHighlighted == index && HitTest(point) == index) {
        UpdateButtonCmdUI(index);
        // Read again because the update just made may have disabled the button or changed its
        // check mark.
        newStyle = pressed->m_nStyle & ~CRuzaToolbarButton::kStylePressed;
        if ((newStyle & CRuzaToolbarButton::kStyleDisabled) == 0) {
            command = pressed->m_nID;
            if ((newStyle & kCheckBoxStyle) != 0) {
                // A check box in the indeterminate state becomes checked: that flag is removed,
                // then the checked bit is flipped from 0 to 1. A checked one becomes unchecked.
                if ((newStyle & CRuzaToolbarButton::kStyleIndeterminate) != 0)
                    newStyle &= ~CRuzaToolbarButton::kStyleIndeterminate;
                newStyle ^= CRuzaToolbarButton::kStyleChecked;
            }
        }
    }
    if (!m_bHotTrackingHook)
        SendIdlePrompt();
    // Cleared before the command, which may run its own message loop; mouse messages arriving then
    // must not find this press still open.
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    RestoreFocus();

    const CRuzaWindowGuard guard(this);
    // Marks the button for the time the click and command run, so that the code after them can
    // tell whether it was removed.
    m_pReleasedButton = pressed;
    if (HitTest(point) == index && !OnClick(pressed) && command != 0 && command != (UINT)-1) {
        InvalidateButton(index);
        UpdateWindow();
        AddCommandUsage(command);
        // The checkbox state goes on before the command runs.
        if ((newStyle & kCheckBoxStyle) != 0)
            pressed->SetStyle(newStyle | (pressed->m_nStyle & CRuzaToolbarButton::kStylePressed));
        // The command is offered in turn to the button, then the user tools, then the owner
        // window; the first to take it ends the chain.
        if (!pressed->OnClickUp()) {
            CRuzaUserToolsManager* tools = GetUserToolsManager();
            if (tools == NULL || !tools->InvokeTool(command)) {
                if (CWnd* owner = GetOwner())
                    owner->SendMessage(WM_COMMAND, command);
            }
        }
    } else if (guard.IsAlive() && m_pReleasedButton == pressed && ButtonToIndex(pressed) == index) {
        // Reached when the pointer was let go elsewhere, and also when OnClick took the click or
        // there was no command to run.
        pressed->OnCancelClick();
    }
    if (!guard.IsAlive())
        return;
    // The command may have removed buttons or replaced them: the pressed
    // button is found again by identity (our own rule; the removal
    // bookkeeping forgets it when it goes) and left alone when it has gone.
    const int now = m_pReleasedButton == pressed ? ButtonToIndex(pressed) : -1;
    m_pReleasedButton = NULL;
    if (now < 0)
        return;
    // newStyle was worked out before the command ran. The update after it lets the command's
    // handler overrule it, for instance when the command did not change the state the check mark
    // shows.
    SetButtonStyle(now, newStyle);
    UpdateButtonCmdUI(now);
    InvalidateButton(now);
    UpdateWindow();
}

void CRuzaToolBar::OnCancelMode() {
    CRuzaBaseToolBar::OnCancelMode();
    // Drops a stretch in progress without applying it: the button and the tracking rectangle are
    // cleared and EndStretch is not called.
    if (m_bStretchButton) {
        m_pDragButton = NULL;
        m_bStretchButton = FALSE;
        m_rectTrack.SetRectEmpty();
        ReleaseCaptureToPrevious();
    }
    if (m_iButtonCapture >= 0 || m_iHighlighted >= 0) {
        if (m_iButtonCapture >= 0) {
            if (::GetCapture() == GetSafeHwnd())
                ReleaseCaptureToPrevious();
            // Raises the button without a click, so a cancelled press runs no command.
            SetButtonStyle(m_iButtonCapture, GetButtonStyle(m_iButtonCapture) & ~CRuzaToolbarButton::kStylePressed);
        }
        m_iButtonCapture = -1;
        m_iHighlighted = -1;
        OnChangeHot(-1);
    }
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button != NULL)
            button->OnCancelMode();
    }
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void CRuzaToolBar::OnTimer(UINT_PTR id) {
    if (id == kAccessibilityTimer) {
        // Our own rule: a bar without a handler for the accessibility
        // timer (the menu bar, plain toolbars) stops it on its first tick.
        KillTimer(kAccessibilityTimer);
        return;
    }
    CRuzaBaseToolBar::OnTimer(id);
}

void CRuzaToolBar::OnSysColorChange() {
    // The shared colours are refreshed first, so that the visual manager and the repaint that
    // follow can work from the new values.
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager::GetInstance()->OnUpdateSystemColors();
    ResetAllImageScales();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// ---------------------------------------------------------------- tooltips

BOOL CRuzaToolBar::LoadButtonTextFromCommand(CRuzaToolbarButton* button) {
    // Returns FALSE and leaves the button's text alone when there is no command or no usable
    // string.
    if (button == NULL || button->m_nID == 0 || button->m_nID == (UINT)-1)
        return FALSE;
    // A second part that is empty ("Prompt\n") is a text all the same.
    TCHAR buffer[256] = {};
    if (::LoadString(::AfxGetResourceHandle(), button->m_nID, buffer, 256) <= 0)
        return FALSE;
    CString name;
    // A string without '\n' fails here, where MouseCommandShortName would give an empty text. The
    // caller can thus tell a missing name from an empty one.
    if (!AfxExtractSubString(name, buffer, 1, _T('\n')))
        return FALSE;
    button->m_strText = name;
    return TRUE;
}

BOOL CRuzaToolBar::GetButtonToolTipText(CRuzaToolbarButton* button, CString& text) {
    CWnd* frame = GetOwnerFrameWnd(this);
    // A bar dropped down from a button asks the frame that holds the button.
    if (frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CRuzaDropDownFrame)))
        frame = GetOwnerFrameWnd(frame);
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    // FALSE means that no frame supplied a text, and OnToolHitTest then works one out itself.
    return site != NULL && site->SiteToolbarButtonToolTipText(button, text);
}

void CRuzaToolBar::UpdateTooltips() {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL)
        return;
    // Our own shortcut: a layout that left every button where it was (the
    // same buttons, commands and places, the same control) keeps the tools
    // as they are; their texts are asked for when shown.
    std::vector<RegisteredTool> tools;
    tools.reserve((size_t)GetCount());
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            break;
        tools.push_back({button, button->m_nID, button->m_rect});
    }
    // The handle is compared as well as the list, because a newly created tooltip control holds
    // none of these tools even when the buttons are unchanged.
    if (m_hwndRegisteredToolTip == m_pToolTip->GetSafeHwnd() && tools == m_registeredTools)
        return;
    m_registeredTools = std::move(tools);
    m_hwndRegisteredToolTip = m_pToolTip->GetSafeHwnd();
    // Every tool the bar added goes, by its own id: a tool's id is its
    // button's place + 1, so separators leave gaps that counting the tools
    // from 1 would step over, leaving tools of places since taken.
    for (int i = m_pToolTip->GetToolCount() - 1; i >= 0; --i) {
        TOOLINFO info = {};
        info.cbSize = sizeof(info);
        // Counting down keeps the indexes still to be visited valid while tools are deleted. Tools
        // of other windows, and those identified by a window handle, stay.
        if (m_pToolTip->SendMessage(TTM_ENUMTOOLSW, (WPARAM)i, (LPARAM)&info) && info.hwnd == GetSafeHwnd() &&
            (info.uFlags & TTF_IDISHWND) == 0)
            m_pToolTip->DelTool(this, info.uId);
    }
    m_nTooltipsCount = 0;
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        // The index advances here too: a button, a separator and a button register the ids 1 and
        // 3.
        if (button == NULL || button->m_nStyle == kSeparatorStyle)
            continue;
        CString text = MouseCommandShortName(button->m_nID);
        // TRUE means the button registered a tool itself. Otherwise the text is left as a
        // callback, so the control asks for it through OnToolTipText when the tip is shown.
        if (!button->OnUpdateToolTip(this, index, *m_pToolTip, text))
            m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &button->m_rect, index + 1);
        ++m_nTooltipsCount;
    }
}

INT_PTR CRuzaToolBar::OnToolHitTest(CPoint point, TOOLINFO* ti) const {
    // Returns -1 for no tip, 0 for a button without a command, and otherwise the command id. When
    // ti is given it is filled in, and a button with no text then counts as no tip.
    if (!m_bShowTooltips)
        return -1;
    auto* self = const_cast<CRuzaToolBar*>(this);
    // Child windows in the bar are asked first and win over the button beneath them.
    const INT_PTR child = CRuzaBaseToolBar::OnToolHitTest(point, ti);
    if (child != -1)
        return child;
    const int index = self->HitTest(point);
    CRuzaToolbarButton* button = GetButton(index);
    // A button whose menu is open gets no tip, which would otherwise appear beside the menu.
    if (index < 0 || button == NULL || button->IsDroppedDown())
        return -1;
    const UINT id = button->m_nID;
    if (ti != NULL) {
        CString text;
        if (!self->GetButtonToolTipText(button, text)) {
            // With no text from the frame, a button without a command, or one marked as the user's
            // own, shows its label. User tools show theirs as well, and other commands use the
            // short name from their string.
            if ((id == 0 || id == (UINT)-1 || button->m_bUserButton) && !button->m_strText.IsEmpty()) {
                text = button->m_strText;
                text.Remove(_T('&'));
            } else {
                const CRuzaUserToolsManager* tools = GetUserToolsManager();
                if (tools != NULL && tools->IsUserToolCmd(id)) {
                    text = button->m_strText;
                } else {
                    text = MouseCommandShortName(id);
                    text.Remove(_T('&'));
                }
            }
        }
        if (text.IsEmpty())
            return -1;
        CString keys;
        // For a label "Save" with the accelerator text "Ctrl+S" the tip reads "Save (Ctrl+S)".
        if (id != 0 && id != (UINT)-1 && m_bShowShortcutKeys && button->GetAcceleratorText(keys))
            text += _T(" (") + keys + _T(")");
        CString description;
        CFrameWnd* frame = GetParentFrame();
        if (frame != NULL && id != 0)
            frame->GetMessageString(id, description);
        CRuzaTooltipFactory::SetTooltipText(ti, m_pToolTip, 2, text, description.IsEmpty() ? NULL : (LPCTSTR)description);
        ti->rect = button->m_rect;
        ti->uId = id == (UINT)-1 ? 0 : id;
        ti->hwnd = GetSafeHwnd();
    }
    return id == (UINT)-1 ? 0 : (INT_PTR)id;
}

BOOL CRuzaToolBar::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    // FALSE lets requests from other tooltip controls go on to their own handlers.
    if (m_pToolTip == NULL || header->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    static CString* text = new CString;  // lives for the process: the tooltip keeps the pointer
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    TOOLINFO ti = {};
    ti.cbSize = sizeof(TOOLINFO);
    // The button is found from the pointer's position, not from the id in the request. NULL and
    // the callback value are not strings, so they must be neither copied nor freed.
    if (OnToolHitTest(cursor, &ti) < 0 || ti.lpszText == NULL || ti.lpszText == LPSTR_TEXTCALLBACK)
        return FALSE;
    *text = ti.lpszText;
    // OnToolHitTest hands its text over to the caller. It is freed only after the copy into the
    // static string, which the tooltip reads from.
    free(ti.lpszText);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    info->lpszText = const_cast<LPTSTR>((LPCTSTR)*text);
    m_pToolTip->SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), FALSE);
    *result = 0;
    return TRUE;
}

// ---------------------------------------------------------------- command update

void CRuzaToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    COldToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        CRuzaToolbarButton* button = GetButton((int)index);
        if (button == NULL)
            return;
        // From a user tool on, nothing is disabled for want of a handler.
        if (tools != NULL && tools->IsUserToolCmd(button->m_nID))
            disableIfNoHandler = FALSE;
        // The methods of COldToolCmdUI write to the button at m_nIndex, so it must be set before
        // DoUpdate calls any handler.
        state.m_nIndex = index;
        state.m_nID = button->m_nID;
        if ((button->m_nStyle & kSeparatorStyle) != 0 || button->m_nID == 0 || MouseIsSystemCommand(button->m_nID))
            continue;
        state.DoUpdate(target, disableIfNoHandler);
    }
    // Controls placed in the bar are disabled for want of a handler only when both flags agree.
    UpdateDialogControls(target, disableIfNoHandler && m_bDisableControlsIfNoHandler);
}

// The one-button form of OnUpdateCmdUI, used by press and release so that they act on the present
// state.
void CRuzaToolBar::UpdateButtonCmdUI(int index) {
    CWnd* target = GetCommandTarget();
    CRuzaToolbarButton* button = GetButton(index);
    if (target == NULL || button == NULL)
        return;
    const UINT id = button->m_nID;
    if (id == 0 || (id >= 0xF000 && id < 0xF1F0) || id > 0xFEFF)
        return;
    // Only a frame window can ask, through m_bAutoMenuEnable, for commands without a handler to be
    // disabled. With another kind of target, or for a user tool, the button keeps its state.
    BOOL disable = FALSE;
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, target))
        disable = frame->m_bAutoMenuEnable;
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools != NULL && tools->IsUserToolCmd(id))
        disable = FALSE;
    COldToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndex = (UINT)index;
    state.m_nIndexMax = (UINT)GetCount();
    state.m_nID = id;
    state.DoUpdate(target, disable);
}

void COldToolCmdUI::Enable(BOOL on) {
    // Tells CCmdUI::DoUpdate that the state has been decided, so it does not go on to set it by
    // whether a command handler exists.
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CRuzaToolBar*>(m_pOther);
    const UINT style = bar->GetButtonStyle((int)m_nIndex);
    bar->SetButtonStyle((int)m_nIndex, on ? (style & ~CRuzaToolbarButton::kStyleDisabled)
                                          : (style | CRuzaToolbarButton::kStyleDisabled));
}

void COldToolCmdUI::SetCheck(int check) {
    // 0 is unchecked, 1 checked and 2 indeterminate; a larger value counts as checked, and a
    // negative one leaves both flags off.
    if (check > 2)
        check = 1;
    auto* bar = static_cast<CRuzaToolBar*>(m_pOther);
    UINT style = bar->GetButtonStyle((int)m_nIndex) &
                 ~(CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStyleIndeterminate);
    if (check == 1)
        style |= CRuzaToolbarButton::kStyleChecked;
    else if (check == 2)
        style |= CRuzaToolbarButton::kStyleIndeterminate;
    // The check box style goes on even for 0. From then on ReleasePressedButton flips the check
    // mark of this button when it is clicked.
    bar->SetButtonStyle((int)m_nIndex, style | kCheckBoxStyle);
}

void COldToolCmdUI::SetRadio(BOOL on) {
    // The check state is written first through SetCheck; the button is then told that it is a
    // radio item, even when it is off.
    SetCheck(on ? 1 : 0);
    auto* bar = static_cast<CRuzaToolBar*>(m_pOther);
    if (CRuzaToolbarButton* button = bar->GetButton((int)m_nIndex))
        button->SetRadio();
}

void COldToolCmdUI::SetText(LPCTSTR text) {
    auto* bar = static_cast<CRuzaToolBar*>(m_pOther);
    CRuzaToolbarButton* button = bar->GetButton((int)m_nIndex);
    if (bar->m_bIgnoreSetText || button == NULL)
        return;
    CString wanted = text != NULL ? text : _T("");
    // Only the part before the tab is compared and stored, so "Copy\tCtrl+C" equals a label "Copy"
    // and causes no change.
    const int tab = wanted.Find(_T('\t'));
    if (tab >= 0)
        wanted = wanted.Left(tab);
    CString current = button->m_strText;
    const int currentTab = current.Find(_T('\t'));
    if (currentTab >= 0)
        current = current.Left(currentTab);
    // Update passes come often, so the layout is redone only when the label really differs. A NULL
    // text counts as an empty label.
    if (wanted != current) {
        button->m_strText = wanted;
        bar->AdjustLayout();
    }
}
