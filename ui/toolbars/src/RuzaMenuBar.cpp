/*
 * Shows a Win32 menu as a row of text buttons and runs it as a frame's menu bar. CreateFromMenu is
 * the centre: it saves the buttons of the outgoing menu in g_RuzaMenuHash, takes the new handle,
 * then loads that menu's saved buttons or has ImportMenuItems build them. While an MDI child is
 * maximised the row also holds buttons for that child, so code that counts or indexes buttons
 * looks at m_bMaximizeMode and m_nSystemButtonsNum. The key, focus and timer handlers share
 * m_iHighlighted and the dropped-down menu. Calls that may destroy the bar are bracketed by a
 * CRuzaWindowGuard, which is asked before members are used again.
 */
#include "ui/toolbars/RuzaMenuBar.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "res/ruza_bars.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaToolbarMenuButtonsButton.h"
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include <algorithm>

// VERSIONABLE_SCHEMA lets loading code ask the archive for the stored schema number instead of the
// load failing on a number other than 1.
IMPLEMENT_SERIAL(CRuzaMenuBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaMenuBar::m_bShowAllCommands = FALSE;
BOOL CRuzaMenuBar::m_bRecentlyUsedMenus = TRUE;
BOOL CRuzaMenuBar::m_bShowAllCommandsDelay = TRUE;
BOOL CRuzaMenuBar::m_bHighlightDisabledItems = FALSE;

namespace {
constexpr UINT_PTR kMenuBarShowAllTimer = 1;
constexpr UINT kMenuBarShowAllDelay = 5000;  // ms resting on a dropped-down title
constexpr int kMenuTextMax = 256;            // characters of an item's text
constexpr UINT kSeparatorStyle = 0x0001;     // TBBS_SEPARATOR

// At most 255 characters come back, as kMenuTextMax counts the terminating null too. The zeroed
// buffer turns an item without text, or a failed call, into an empty string.
CString MenuItemText(HMENU menu, int position) {
    TCHAR buffer[kMenuTextMax] = {};
    ::GetMenuString(menu, (UINT)position, buffer, kMenuTextMax, MF_BYPOSITION);
    return CString(buffer);
}

// Searches depth first in menu order, so the first match wins when a command occurs twice. The
// command must be neither 0 nor -1: GetMenuItemID gives 0 for a separator and -1 for an item that
// opens a sub-menu, and either would match here. FindMenuItemText keeps both out. The text is left
// alone when nothing is found.
BOOL FindMenuItemTextAt(HMENU menu, UINT command, CString& text, int depth) {
    if (depth > CRuzaToolbarMenuButton::kMaxMenuDepth)
        return FALSE;  // menus may form cycles
    // The count is -1 for a bad handle, and the loop then does not run.
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (::GetMenuItemID(menu, i) == command) {
            text = MenuItemText(menu, i);
            return TRUE;
        }
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (FindMenuItemTextAt(sub, command, text, depth + 1))
                return TRUE;
        }
    }
    return FALSE;
}
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaMenuBar, CRuzaToolBar)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CRuzaMenuBar::CRuzaMenuBar() : m_pMenuButtonRTC(RUNTIME_CLASS(CRuzaToolbarMenuButton)) { SetExclusiveRowMode(TRUE); }

// The bar once destroyed the menu current at its death. That menu is the
// frame's default menu, which the frame's window destroys with itself, or a
// document template's shared menu, which the template destroys: the bar
// freed menus twice, or a stranger's menu that had reused the handle. It
// owns none of them and destroys none.
CRuzaMenuBar::~CRuzaMenuBar() = default;

// Both fonts belong to the global data and are shared, so a caller must not delete the one it
// gets.
CFont* CRuzaMenuBar::GetMenuFont(BOOL horizontal) {
    return horizontal ? &GetGlobalData().fontRegular : &GetGlobalData().fontVertical;
}

BOOL CRuzaMenuBar::FindMenuItemText(HMENU menu, UINT command, CString& text) {
    if (menu == NULL || !::IsMenu(menu) || command == 0 || command == (UINT)-1)
        return FALSE;
    return FindMenuItemTextAt(menu, command, text, 0);
}

// Gives the MDI child frames of the template's open documents the template's present menu and
// accelerator handles. They are reached through the views, so a frame with several views is
// written several times with the same values. Only handles are stored: the buttons of the bar do
// not change until CreateFromMenu runs.
void CRuzaMenuBar::UpdateMDIChildrenMenus(CMultiDocTemplate* docTemplate) {
    if (docTemplate == NULL)
        return;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos != NULL;) {
        CDocument* document = docTemplate->GetNextDoc(pos);
        if (document == NULL)
            continue;
        for (POSITION viewPos = document->GetFirstViewPosition(); viewPos != NULL;) {
            CView* view = document->GetNextView(viewPos);
            auto* child = view != NULL ? DYNAMIC_DOWNCAST(CMDIChildWnd, view->GetParentFrame()) : NULL;
            if (child != NULL) {
                child->m_hMenuShared = docTemplate->m_hMenuShared;
                child->m_hAccelTable = docTemplate->m_hAccelTable;
            }
        }
    }
}

// NULL or a class not derived from CRuzaToolbarMenuButton falls back to that class, so
// m_pMenuButtonRTC stays usable for MakeSubMenuButton. Buttons already in the bar keep their
// class.
void CRuzaMenuBar::SetMenuButtonClass(CRuntimeClass* buttonClass) {
    m_pMenuButtonRTC = buttonClass != NULL && buttonClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaToolbarMenuButton))
                           ? buttonClass
                           : RUNTIME_CLASS(CRuzaToolbarMenuButton);
}

// ---------------------------------------------------------------- creation

BOOL CRuzaMenuBar::Create(CWnd* parent, DWORD style, UINT id) {
    // Stored before the base call, because WM_CREATE arrives inside that call and OnCreate already
    // looks for the frame site through m_pParentWnd.
    m_pParentWnd = parent;
    return CRuzaToolBar::Create(parent, style, id);
}

BOOL CRuzaMenuBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id) {
    m_pParentWnd = parent;
    return CRuzaToolBar::CreateEx(parent, controlStyle, style, borders, id);
}

int CRuzaMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CString title;
    if (!title.LoadString(IDS_RUZA_MENU_BAR))
        title = _T("Menu Bar");
    SetWindowText(title);
    SetBarStyle(GetBarStyle() | CBRS_HIDE_INPLACE);
    CalcSystemButtonSize();
    // The frame takes its menu away and hands it to the bar.
    // An in-place frame takes its menu bar with its frame implementation.
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(m_pParentWnd))
        site->SiteSetMenuBar(this);
    return 0;
}

// The size of one MDI child button: the caption button of a menu-bar
// button's size, as the system adjusts it. Measured with the menu-bar
// button's own height (not its width twice).
void CRuzaMenuBar::CalcSystemButtonSize() {
    const int cx = ::GetSystemMetrics(SM_CXMENUSIZE);
    const int cy = ::GetSystemMetrics(SM_CYMENUSIZE);
    // Only the rectangle is adjusted: a memory DC of its own is enough (a
    // screen DC costs a copy of the screen).
    CDC dc;
    if (!dc.CreateCompatibleDC(NULL)) {
        // Without a DC the plain system metrics serve, not adjusted for the frame control.
        m_szSystemButton = CSize(cx, cy);
        return;
    }
    CRect rect(0, 0, cx, cy);
    ::DrawFrameControl(dc.GetSafeHdc(), rect, DFC_CAPTION, DFCS_ADJUSTRECT);
    m_szSystemButton = rect.Size();
}

void CRuzaMenuBar::OnSettingChange(UINT flags, LPCTSTR section) {
    CRuzaToolBar::OnSettingChange(flags, section);
    // The button metrics may have changed with the setting, so the kept size is measured again
    // before the repaint.
    CalcSystemButtonSize();
    Invalidate();
    UpdateWindow();
}

// ---------------------------------------------------------------- building from a menu

// An object of the sub-menu button class set up as the menu button's
// constructor (0, sub-menu, -1, text) does, made once: no copy.
CRuzaToolbarMenuButton* CRuzaMenuBar::MakeSubMenuButton(HMENU subMenu, LPCTSTR text) const {
    // The usual class is built directly; a derived class can only be made through its runtime
    // class and is then filled in field by field below. A change to what the constructor is given
    // here needs the same change there.
    if (m_pMenuButtonRTC == RUNTIME_CLASS(CRuzaToolbarMenuButton))
        return new CRuzaToolbarMenuButton(0, subMenu, -1, text, FALSE);
    CObject* made = m_pMenuButtonRTC->CreateObject();
    auto* button = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, made);
    // CreateObject gives NULL for a class without dynamic creation, and deleting NULL does
    // nothing. Callers must therefore expect NULL: ImportMenuItems and BuildOriginalItems both
    // leave such an item out.
    if (button == NULL) {
        delete made;
        return NULL;
    }
    button->m_nID = 0;
    button->m_bUserButton = FALSE;
    button->SetImage(-1);
    button->m_strText = text != NULL ? text : _T("");
    button->CreateFromMenu(subMenu);
    return button;
}

// Appends to the buttons present, so CreateFromMenu empties the bar first. It also runs
// AssignMenuIDs before this, as the tear-off ids are decoded here from the item texts.
void CRuzaMenuBar::ImportMenuItems(HMENU menu) {
    CRuzaSubMenuIDs* ids = GetSubMenuIDs();
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        CString text = MenuItemText(menu, i);
        const UINT command = ::GetMenuItemID(menu, i);
        // An id of 0 marks a separator, and -1 below an item that opens a sub-menu; anything else
        // is a plain command.
        if (command == 0) {
            InsertSeparator(-1);
            continue;
        }
        CRuzaToolbarButton* button = NULL;
        if (command == (UINT)-1) {
            const UINT tearOff = ids != NULL ? ids->DecodeMenuText(text) : 0;
            CRuzaToolbarMenuButton* item = MakeSubMenuButton(::GetSubMenu(menu, i), text);
            if (item == NULL)
                continue;
            item->SetTearOff(tearOff);
            button = item;
        } else {
            button = new CRuzaToolbarButton(command, -1, text, FALSE, FALSE);
        }
        button->m_bText = TRUE;
        button->m_bImage = FALSE;
        // A refused button (a command the bars may not show) is not kept.
        if (InsertButtonObject(button, -1) < 0)
            delete button;
    }
}

// Returns TRUE when the bar shows the menu, whether it was shown already, loaded or built. The
// order of the steps matters: whatever is filed under the old handle is dealt with before m_hMenu
// is replaced, and layout and mnemonics come after the last button is in place.
BOOL CRuzaMenuBar::CreateFromMenu(HMENU menu, BOOL defaultMenu, BOOL force) {
    // The frame takes the focus first, so that it does not rest on a bar whose buttons are about
    // to be replaced.
    if (GetSafeHwnd() != NULL && ::GetFocus() == GetSafeHwnd()) {
        if (CWnd* frame = GetParentFrame())
            frame->SetFocus();
    }
    // Customising or force goes on to the rebuild even for the same handle.
    if (menu == m_hMenu && !IsCustomizeMode() && !force) {
        // The menu shown already: the MDI child buttons stay as they are.
        if (!IsExclusiveRow())
            AdjustSizeImmediate(TRUE);
        return TRUE;
    }
    // A handle that is no menu changes nothing.
    if (menu == NULL || !::IsMenu(menu))
        return FALSE;
    // The ids are released under the old handle, so this must come before m_hMenu is overwritten.
    CRuzaSubMenuIDs* ids = GetSubMenuIDs();
    if (ids != NULL && m_hMenu != NULL)
        ids->ReleaseMenuIDs(m_hMenu);
    // The buttons of a maximised child do not belong to the menu. The mode is switched off before
    // the bar is saved, so that they are not stored with it, and is switched on again once the new
    // buttons are in.
    const BOOL wasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, NULL, FALSE);
    // The old menu may have been destroyed by its owner meanwhile; a handle that is no longer a
    // menu is not used as a key.
    if (m_hMenu != NULL && ::IsMenu(m_hMenu))
        g_RuzaMenuHash.SaveMenuBar(m_hMenu, this);
    m_hMenu = menu;
    if (defaultMenu)
        m_hDefaultMenu = menu;
    // Read before loading and set again after it, so the bar stays on its present side whatever
    // the saved state holds.
    const DWORD alignment = GetCurrentAlignment();

    // With force the saved buttons are passed over and the bar is built from the menu itself.
    if (!force && g_RuzaMenuHash.LoadMenuBar(menu, this)) {
        SetBarAlignment(alignment);
    } else {
        if (ids != NULL)
            ids->AssignMenuIDs(menu);
        RemoveAllButtons();
        ImportMenuItems(menu);
        // The help combo (4.171's button) comes with the combo buttons;
        // nothing in the system sets its command.
    }
    if (wasMaximized) {
        if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd))
            SetMaximizeMode(TRUE, mdi->MDIGetActive(), TRUE);
    }
    if (GetSafeHwnd() != NULL)
        AdjustLayout();
    // The map is made from the final set of buttons, so it has to follow both the loading or
    // building and the return to maximised mode.
    RebuildMnemonicMap();
    if (!IsExclusiveRow())
        AdjustSizeImmediate(TRUE);
    return TRUE;
}

// The list owns its buttons. It is emptied before any check, so after FALSE it is empty and not
// left over from an earlier menu.
BOOL CRuzaMenuBar::BuildOriginalItems(UINT menuResId) {
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    if (workspace == NULL || !workspace->m_bKeepOriginalItems || menuResId == 0)
        return FALSE;
    HMENU menu = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(menuResId));
    if (menu == NULL)
        return FALSE;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT command = ::GetMenuItemID(menu, i);
        const CString text = MenuItemText(menu, i);
        CRuzaToolbarButton* button = NULL;
        // The list is not a bar, so InsertSeparator cannot be used; a plain button with the
        // separator style stands in the place.
        if (command == 0) {
            button = new CRuzaToolbarButton;
            button->m_nStyle = kSeparatorStyle;
        } else if (command == (UINT)-1) {
            button = MakeSubMenuButton(::GetSubMenu(menu, i), text);
        } else {
            button = new CRuzaToolbarButton(command, -1, text, FALSE, FALSE);
        }
        if (button != NULL)
            m_OrigButtons.AddTail(button);
    }
    ::DestroyMenu(menu);
    return TRUE;
}

// The text in the current menu comes before whatever the toolbar would find for the command.
BOOL CRuzaMenuBar::LoadButtonTextFromCommand(CRuzaToolbarButton* button) {
    CString text;
    if (button != NULL && FindMenuItemText(m_hMenu, button->m_nID, text)) {
        button->m_strText = text;
        return TRUE;
    }
    return CRuzaToolBar::LoadButtonTextFromCommand(button);
}

// ---------------------------------------------------------------- queries

INT_PTR CRuzaMenuBar::OnToolHitTest(CPoint point, tagTOOLINFOW* ti) const {
    // HitTest is not const, hence the cast. For menu buttons -1 means no tool was hit, so their
    // titles get no tooltip.
    const int index = const_cast<CRuzaMenuBar*>(this)->HitTest(point);
    if (DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetButton(index)) != NULL)
        return -1;
    return CRuzaToolBar::OnToolHitTest(point, ti);
}

BOOL CRuzaMenuBar::IsPureMenuButton(CRuzaToolbarButton* button) const {
    return IsMenuMode() || DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button) != NULL;
}

// The button is looked for at index 0 only. The result is NULL when no child is maximised, and
// also when the first button is of another class.
CRuzaToolbarSystemMenuButton* CRuzaMenuBar::GetSystemMenuButton() const {
    if (!m_bMaximizeMode)
        return NULL;
    return DYNAMIC_DOWNCAST(CRuzaToolbarSystemMenuButton, GetButton(0));
}

CRuzaToolbarComboBoxButton* CRuzaMenuBar::GetHelpCombobox() const {
    if (m_nHelpComboID == 0)
        return NULL;
    const int index = CommandToIndex(m_nHelpComboID);
    return index > 0 ? DYNAMIC_DOWNCAST(CRuzaToolbarComboBoxButton, GetButton(index)) : NULL;
}

// With 12 buttons, 3 of them system buttons of a maximised child, and a customize button, the
// count is 12 - 3 - 1 = 8. It never falls below 0.
int CRuzaMenuBar::GetOrdinaryCount() const {
    int count = GetCount();
    if (m_bMaximizeMode)
        count -= m_nSystemButtonsNum;
    if (GetCustomizeButton() != NULL)
        --count;
    return std::max(0, count);
}

BOOL CRuzaMenuBar::OnClick(CRuzaToolbarButton* button) {
    auto* system = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButtonsButton, button);
    if (system == NULL)
        return FALSE;
    // The command goes to the active MDI child, not to the frame. Without an active child the
    // click only beeps, yet it still counts as handled.
    const UINT command = system->GetSystemCommand();
    if (command == SC_CLOSE || command == SC_MINIMIZE || command == SC_RESTORE) {
        auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
        CMDIChildWnd* child = mdi != NULL ? mdi->MDIGetActive() : NULL;
        if (child != NULL)
            child->SendMessage(WM_SYSCOMMAND, command);
        else
            ::MessageBeep((UINT)-1);
    }
    return TRUE;
}

void CRuzaMenuBar::OnCustomizeMode(BOOL customize) {
    CRuzaToolBar::OnCustomizeMode(customize);
    // SetAutoHideMode(FALSE) clears m_bAutoHide, so the separate flag remembers that it was on.
    // Leaving customising then turns auto-hide back on only if entering it had turned it off.
    if (customize && m_bAutoHide) {
        m_bAutoHideSuspended = TRUE;
        SetAutoHideMode(FALSE);
    } else if (!customize && m_bAutoHideSuspended) {
        m_bAutoHideSuspended = FALSE;
        SetAutoHideMode(TRUE);
    }
}

// ---------------------------------------------------------------- auto-hide

void CRuzaMenuBar::SetAutoHideMode(BOOL autoHide) {
    m_bAutoHide = autoHide;
    if (GetSafeHwnd() != NULL)
        ShowControlBar(!autoHide, FALSE, TRUE);
}

// Does nothing unless auto-hide is on, the bar is showing temporarily and no tracking is going on,
// so it can be called freely.
void CRuzaMenuBar::HideAfterTemporaryShow() {
    if (!m_bAutoHide || !m_bShownTemporary || m_bTracked)
        return;
    // Cleared before the bar is hidden: a focus or cancel message sent meanwhile finds the flag
    // down and does not hide the bar again.
    m_bShownTemporary = FALSE;
    if (GetSafeHwnd() != NULL)
        ShowControlBar(FALSE, FALSE, FALSE);
}

void CRuzaMenuBar::OnKillFocus(CWnd* newWnd) {
    const CRuzaWindowGuard guard(this);
    CRuzaToolBar::OnKillFocus(newWnd);
    if (guard.IsAlive())
        HideAfterTemporaryShow();
}

void CRuzaMenuBar::OnCancelMode() {
    const CRuzaWindowGuard guard(this);
    CRuzaToolBar::OnCancelMode();
    if (guard.IsAlive())
        HideAfterTemporaryShow();
}

// ---------------------------------------------------------------- keys and focus

int CRuzaMenuBar::GetFloatPopupDirection(CRuzaToolbarButton* button) {
    // A direction is worked out only for a button of a floating bar with at least one wrapped row;
    // otherwise -1 is returned. For rows A B C and D E F, with m_bWrap set on C only, A and D give
    // 4 as the first of their rows, C gives 3, B gives 2, and E and F give 1.
    if (ButtonToIndex(button) < 0 || !IsFloating())
        return -1;
    BOOL anyWrap = FALSE;
    for (POSITION pos = GetAllButtons().GetHeadPosition(); pos != NULL && !anyWrap;) {
        auto* each = static_cast<CRuzaToolbarButton*>(GetAllButtons().GetNext(pos));
        anyWrap = each != NULL && each->m_bWrap;
    }
    if (!anyWrap)
        return -1;
    int wrapped = 0;    // rows ended before the button
    int sinceWrap = 0;  // buttons of the button's row before it
    for (POSITION pos = GetAllButtons().GetHeadPosition(); pos != NULL;) {
        auto* each = static_cast<CRuzaToolbarButton*>(GetAllButtons().GetNext(pos));
        if (each == button)
            break;
        if (each != NULL && each->m_bWrap) {
            ++wrapped;
            sinceWrap = 0;
        } else {
            ++sinceWrap;
        }
    }
    // Tested before the row start, so a button alone in its wrapped row gives 3 and not 4.
    if (button->m_bWrap)
        return 3;
    if (sinceWrap == 0)
        return 4;
    return wrapped == 0 ? 2 : 1;
}

void CRuzaMenuBar::NotifyAccessibleFocus() {
    if (!GetGlobalData().accessibilitySupport)
        return;
    // Child id 0 would name the bar itself, so only a positive id is reported as focused.
    const int child = GetAccessibleChildId(m_iHighlighted);
    if (child > 0)
        GetGlobalData().NotifyWinEvent(0x8005 /* EVENT_OBJECT_FOCUS */, GetSafeHwnd(), -4 /* OBJID_CLIENT */, child);
}

BOOL CRuzaMenuBar::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN)
        return CRuzaToolBar::PreTranslateMessage(msg);
    // While a menu is down, the key passes over both this handling and that of CRuzaToolBar.
    if (GetDroppedDownMenu() != NULL)
        return CRuzaBaseControlBar::PreTranslateMessage(msg);
    // The MDI child buttons at the end never become hot by keys.
    int count = GetCount();
    if (m_bMaximizeMode)
        count -= m_nSystemButtonsNum;
    // Past this check 0 <= m_iHighlighted < count holds, so count is at least 1 and the remainder
    // below cannot divide by zero.
    if (m_iHighlighted < 0 || m_iHighlighted >= count)
        return CRuzaToolBar::PreTranslateMessage(msg);
    UINT key = (UINT)msg->wParam;
    if (key == VK_TAB)
        key = ::GetKeyState(VK_SHIFT) < 0 ? VK_LEFT : VK_RIGHT;
    // On a right-to-left bar the item with the next index stands to the left, so the arrows change
    // places.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        if (key == VK_LEFT)
            key = VK_RIGHT;
        else if (key == VK_RIGHT)
            key = VK_LEFT;
    }
    CRuzaToolbarButton* hot = GetButton(m_iHighlighted);
    switch (key) {
    case VK_RETURN:
        // An item without a menu to drop is carried out as a command.
        if (!DropDownMenu(hot))
            ProcessCommand(hot);
        return TRUE;
    case VK_ESCAPE:
        Deactivate();
        RestoreFocus();
        SetShowAllCommands(FALSE);
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        const int old = m_iHighlighted;
        // Adding count - 1 instead of subtracting 1 keeps the value from going negative. With 5
        // items, left from 0 gives (0 + 4) % 5 = 4, and right from 4 gives 5 % 5 = 0.
        m_iHighlighted = key == VK_LEFT ? (old + count - 1) % count : (old + 1) % count;
        InvalidateButton(old);
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
        NotifyAccessibleFocus();
        break;
    }
    case VK_UP:
    case VK_DOWN:
        DropDownMenu(hot);
        return TRUE;
    default: {
        // TranslateChar may run a command that destroys the bar. It gets the key as it was
        // pressed, before any exchange of arrows.
        const CRuzaWindowGuard guard(this);
        if (TranslateChar((UINT)msg->wParam))
            return TRUE;
        // The base handler must not be called on a destroyed bar, so the message is reported as
        // handled.
        if (!guard.IsAlive())
            return TRUE;
        HideAfterTemporaryShow();
        break;
    }
    }
    return CRuzaToolBar::PreTranslateMessage(msg);
}

void CRuzaMenuBar::OnSetFocus(CWnd* oldWnd) {
    CRuzaToolBar::OnSetFocus(oldWnd);
    if (GetDroppedDownMenu() != NULL)
        return;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // The first item after the system-menu button of a maximised child.
    const int first = GetSystemMenuButton() != NULL ? 1 : 0;
    // An item already highlighted keeps its place, for instance when a click chose it before the
    // focus came.
    if (m_iHighlighted < 0 && GetButton(first) != NULL) {
        m_iHighlighted = first;
        InvalidateButton(first);
    }
}

// ---------------------------------------------------------------- personalised menus

void CRuzaMenuBar::OnChangeHot(int index) {
    const CRuzaWindowGuard guard(this);
    CRuzaToolBar::OnChangeHot(index);
    if (!guard.IsAlive() || GetSafeHwnd() == NULL)
        return;
    // The timer starts again at each change, so the full delay has to pass on one title. When no
    // menu is down, the show-all state ends instead.
    KillTimer(kMenuBarShowAllTimer);
    if (GetDroppedDownMenu() != NULL)
        SetTimer(kMenuBarShowAllTimer, kMenuBarShowAllDelay, NULL);
    else
        SetShowAllCommands(FALSE);
    NotifyAccessibleFocus();
}

void CRuzaMenuBar::OnTimer(UINT_PTR id) {
    if (id != kMenuBarShowAllTimer) {
        CRuzaToolBar::OnTimer(id);
        return;
    }
    // A window timer repeats until it is killed, and this one is to act once.
    KillTimer(kMenuBarShowAllTimer);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRuzaToolbarMenuButton* dropped = GetDroppedDownMenu();
    // The cursor must still be on the title itself; if it has moved into the popup or away, the
    // menu is not expanded.
    if (dropped == NULL || !dropped->m_rect.PtInRect(cursor))
        return;
    CRuzaPopupMenu* popup = dropped->GetPopupMenu();
    CRuzaPopupMenuBar* items = popup != NULL ? popup->GetMenuBar() : NULL;
    if (items != NULL && !items->AreAllCommandsShown())
        popup->ShowAllCommands();
}

void CRuzaMenuBar::OnLButtonDblClk(UINT flags, CPoint point) {
    const int index = HitTest(point);
    CRuzaToolbarButton* hit = GetButton(index);
    // Compared before the base call, which may change or delete the buttons. After that call hit
    // must not be used, and the button is fetched again by index.
    const BOOL onSystemButton = hit != NULL && hit == GetSystemMenuButton();
    const CRuzaWindowGuard guard(this);
    CRuzaToolBar::OnLButtonDblClk(flags, point);
    if (!guard.IsAlive() || onSystemButton)
        return;
    // Expanding makes sense only while personalised menus are in force with enough usage recorded,
    // and not when every command shows already.
    if (IsShowAllCommands() || !IsRecentlyUsedMenus() || !g_RuzaCmdUsageCount.HasEnoughInformation() ||
        IsCustomizeMode())
        return;
    // Expanding the menu of the item: every command shows.
    auto* menuButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetButton(index));
    if (menuButton == NULL)
        return;
    // Set before the menu is closed and opened again, so that the popup opens with the state in
    // force.
    SetShowAllCommands(TRUE);
    menuButton->OnCancelMode();
    // Closing the menu may rebuild the bar. Looking the pointer up first shows whether the button
    // is still in its place before it is used.
    if (!guard.IsAlive() || ButtonToIndex(menuButton) != index)
        return;
    if ((menuButton->m_nStyle & CRuzaToolbarButton::kStyleDisabled) == 0 && menuButton->OnClick(this, FALSE)) {
        if (!guard.IsAlive())
            return;
        // This has to follow the reopening: with no menu down, OnChangeHot would turn the show-all
        // state off again.
        OnChangeHot(index);
        InvalidateButton(index);
        UpdateWindow();
    }
}
