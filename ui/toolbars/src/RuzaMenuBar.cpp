#include "ui/toolbars/RuzaMenuBar.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

IMPLEMENT_SERIAL(CRuzaMenuBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaMenuBar::m_bShowAllCommands = FALSE;
BOOL CRuzaMenuBar::m_bRecentlyUsedMenus = TRUE;
BOOL CRuzaMenuBar::m_bShowAllCommandsDelay = TRUE;
BOOL CRuzaMenuBar::m_bHighlightDisabledItems = FALSE;

CFont* CRuzaMenuBar::GetMenuFont(BOOL horizontal) {
    return horizontal ? &GetGlobalData().fontRegular : &GetGlobalData().fontVertical;
}

BEGIN_MESSAGE_MAP(CRuzaMenuBar, CRuzaToolBar)
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kMenuBarShowAllTimer = 1;
constexpr UINT kMenuBarShowAllDelay = 5000;  // ms resting on a dropped-down title
}  // namespace

int CRuzaMenuBar::GetFloatPopupDirection(CRuzaToolbarButton* button) {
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
    if (button->m_bWrap)
        return 3;
    if (sinceWrap == 0)
        return 4;
    return wrapped == 0 ? 2 : 1;
}

void CRuzaMenuBar::NotifyAccessibleFocus() {
    if (!GetGlobalData().accessibilitySupport)
        return;
    const int child = GetAccessibleChildId(m_iHighlighted);
    if (child > 0)
        GetGlobalData().NotifyWinEvent(0x8005 /* EVENT_OBJECT_FOCUS */, GetSafeHwnd(), -4 /* OBJID_CLIENT */, child);
}

BOOL CRuzaMenuBar::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN)
        return CRuzaToolBar::PreTranslateMessage(msg);
    if (GetDroppedDownMenu() != NULL)
        return CRuzaBaseControlBar::PreTranslateMessage(msg);
    // The MDI child buttons at the end come with maximize mode; until then
    // every button of the bar takes part.
    const int count = GetCount();
    if (m_iHighlighted < 0 || m_iHighlighted >= count)
        return CRuzaToolBar::PreTranslateMessage(msg);
    UINT key = (UINT)msg->wParam;
    if (key == VK_TAB)
        key = ::GetKeyState(VK_SHIFT) < 0 ? VK_LEFT : VK_RIGHT;
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        if (key == VK_LEFT)
            key = VK_RIGHT;
        else if (key == VK_RIGHT)
            key = VK_LEFT;
    }
    CRuzaToolbarButton* hot = GetButton(m_iHighlighted);
    switch (key) {
    case VK_RETURN:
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
    default:
        if (TranslateChar((UINT)msg->wParam))
            return TRUE;
        // Hiding a temporarily shown bar comes with auto-hide mode.
        break;
    }
    return CRuzaToolBar::PreTranslateMessage(msg);
}

void CRuzaMenuBar::OnSetFocus(CWnd* oldWnd) {
    CRuzaToolBar::OnSetFocus(oldWnd);
    if (GetDroppedDownMenu() != NULL)
        return;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // The system-menu button of a maximised child comes first once maximize
    // mode exists; until then the first button becomes hot.
    if (m_iHighlighted < 0 && GetButton(0) != NULL) {
        m_iHighlighted = 0;
        InvalidateButton(0);
    }
}

void CRuzaMenuBar::OnChangeHot(int index) {
    const CRuzaWindowGuard guard(this);
    CRuzaToolBar::OnChangeHot(index);
    if (!guard.IsAlive() || GetSafeHwnd() == NULL)
        return;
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
    KillTimer(kMenuBarShowAllTimer);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRuzaToolbarMenuButton* dropped = GetDroppedDownMenu();
    if (dropped == NULL || !dropped->m_rect.PtInRect(cursor))
        return;
    CRuzaPopupMenu* popup = dropped->GetPopupMenu();
    CRuzaPopupMenuBar* items = popup != NULL ? popup->GetMenuBar() : NULL;
    if (items != NULL && !items->AreAllCommandsShown())
        popup->ShowAllCommands();
}
