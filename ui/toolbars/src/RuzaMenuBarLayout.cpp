// The menu bar's layout: its own dock row, the item sizes, and the buttons
// of a maximised MDI child.
#include "ui/toolbars/RuzaMenuBar.h"

#include "afx/mdi.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaToolbarMenuButtonsButton.h"
#include "ui/toolbars/RuzaToolbarSystemMenuButton.h"

#include <algorithm>

namespace {
constexpr DWORD kHorizontalAlignment = 0xA000;  // CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM
constexpr int kUnboundedHeight = 0x7FFF;
constexpr int kExclusiveExpandSize = 0xFFFF;
}  // namespace

// ---------------------------------------------------------------- item sizes

BOOL CRuzaMenuBar::ComputeImagesShown() const {
    // The maximised child's system menu and window buttons are skipped, so maximising a child does
    // not by itself switch the bar between image sizes and text sizes.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL || button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarSystemMenuButton)) ||
            button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButtonsButton)))
            continue;
        if (button->m_bImage && button->GetImage() >= 0)
            return TRUE;
    }
    return FALSE;
}

int CRuzaMenuBar::GetRowHeight() const {
    int height;
    if (m_bHaveButtons) {
        height = GetButtonSize().cy;
    } else {
        const int menu = GetMenuButtonSize().cy;
        // Without images the row is two pixels lower than the menu button size, or than the base
        // size while no menu size is set: a menu height of 24 gives 22, while 0 with a base height
        // of 22 gives 20. The text height below is the lower bound.
        height = (menu > 0 ? menu : GetBaseButtonSize().cy) - 2;
    }
    const CRuzaSystemData& data = GetGlobalData();
    const BOOL horizontal = (GetCurrentAlignment() & kHorizontalAlignment) != 0;
    return std::max(height, horizontal ? data.textHeight : data.textHeightVertical);
}

int CRuzaMenuBar::GetColumnWidth() const {
    if (m_bHaveButtons)
        return GetButtonSize().cx;
    const int menu = GetMenuButtonSize().cx;
    return (menu > 0 ? menu : GetBaseButtonSize().cx) - 2;
}

int CRuzaMenuBar::CalcMaxTextLabelHeight() {
    // GetRowHeight reads m_bHaveButtons, so the flag is refreshed first; otherwise the height
    // would follow the button list of an earlier layout.
    m_bHaveButtons = ComputeImagesShown();
    return GetRowHeight();
}

// ---------------------------------------------------------------- layout

CSize CRuzaMenuBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    if (GetCount() == 0)
        return GetButtonSize();
    // Without horz the mode has no LM_HORZ, which CalcLayout reads as a vertical bar.
    return CalcLayout((stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ : 0), -1);
}

int CRuzaMenuBar::GetAvailableExpandSize() const {
    return IsExclusiveRow() ? kExclusiveExpandSize : CRuzaToolBar::GetAvailableExpandSize();
}

CSize CRuzaMenuBar::CalcLayout(DWORD mode, int length) {
    OnChangeHot(-1);
    // Set before either path is taken, because GetRowHeight and GetColumnWidth choose their sizes
    // by this flag.
    m_bHaveButtons = ComputeImagesShown();
    const BOOL vertical = (mode & LM_VERTDOCK) != 0 || (mode & LM_HORZ) == 0;
    if (IsFloating() || !IsExclusiveRow())
        return CRuzaToolBar::CalcLayout(mode, length);

    // Docked in its own row: as long as the row.
    CRect row(0, 0, 0, 0);
    if (CRuzaDockRow* dockRow = GetDockBarRow())
        dockRow->GetRowClientRect(row);
    // Without a dock row, or with one that has no area yet, the owner's client area stands in for
    // the row, so the bar still gets a usable length.
    if (row.IsRectEmpty()) {
        if (CWnd* owner = GetOwner(); owner != NULL && owner->GetSafeHwnd() != NULL)
            owner->GetClientRect(row);
    }
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, (mode & LM_HORZ) != 0);
    // The rectangle starts empty, so insets leave it inverted and the difference is their sum:
    // left 2 and right -2 give bx = 4.
    const int bx = inside.left - inside.right;  // left and right insets
    const int by = inside.top - inside.bottom;  // top and bottom insets
    m_nMaxBtnHeight = CalcMaxTextLabelHeight();
    CSize result;
    if (!vertical) {
        // The items wrap within the row less its insets, so a row 800 wide with bx = 4 wraps at
        // 795. The height is unbounded, and the wrapped lines decide how high the bar becomes.
        WrapButtons(row.Width() - bx - 1, kUnboundedHeight, NULL, -1, -1);
        const CSize size = CalcButtonsExtent(FALSE);
        result = CSize(row.Width() + bx / 2, size.cy + by);
    } else {
        const CSize size = CalcButtonsExtent(TRUE);
        result = CSize(size.cx + bx, row.Height() + by / 2);
    }
    RebuildMnemonicMap();
    return result;
}

void CRuzaMenuBar::AdjustLocations() {
    // The help combo box is hidden while the base class places the items, so that it takes no
    // place among them. It is shown again at the end, beside the child's buttons.
    CRuzaToolbarComboBoxButton* helpCombo = GetHelpCombobox();
    if (helpCombo != NULL) {
        helpCombo->m_bIsHidden = TRUE;
        helpCombo->OnShow(FALSE);
    }
    CRuzaToolBar::AdjustLocations();
    if (GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(client);
    // The left edge of what already stands at the right end. It moves left with the child's
    // buttons and finally becomes the combo box's right edge.
    int x = client.right;
    const BOOL horizontal = (GetCurrentAlignment() & kHorizontalAlignment) != 0;

    if (m_bMaximizeMode && m_nSystemButtonsNum > 0) {
        // The first place is the bottom right corner. With a client area of 800 by 24 and buttons
        // of 18 by 16 it starts at (782, 8); the next two start at x = 763 and 744, one pixel
        // apart.
        CRect place(client.right - m_szSystemButton.cx, client.bottom - m_szSystemButton.cy, client.right,
                     client.bottom);
        if (!horizontal) {
            CRect inside(0, 0, 0, 0);
            CalcInsideRect(inside, FALSE);
            place.OffsetRect(0, -(inside.top - inside.bottom));
        }
        // The walk goes backwards from the end of the list, passing over the customize button.
        // AppendChildButtons adds the close button last, so that one gets the corner.
        int last = GetCount() - 1;
        if (GetCustomizeButton() != NULL)
            --last;
        for (int i = 0; i < m_nSystemButtonsNum && last - i >= 0; ++i) {
            CRuzaToolbarButton* button = GetButton(last - i);
            // OnMove is called just for a button whose rectangle changed, so repeated layouts do
            // not disturb buttons that stay put.
            if (button->m_rect != place) {
                button->m_rect = place;
                button->OnMove();
            }
            x = place.left;
            if (horizontal)
                place.OffsetRect(-(place.Width() + 1), 0);
            else
                place.OffsetRect(0, -(place.Height() + 1));
        }
    }

    if (helpCombo != NULL) {
        helpCombo->m_bIsHidden = FALSE;
        helpCombo->OnShow(TRUE);
        // On a vertical bar the combo box keeps this empty rectangle and takes no room.
        CRect place(0, 0, 0, 0);
        if (horizontal)
            place = CRect(x - m_nHelpComboWidth, helpCombo->m_rect.top, x, helpCombo->m_rect.bottom);
        if (helpCombo->m_rect != place) {
            helpCombo->m_rect = place;
            helpCombo->OnMove();
        }
    }
}

int CRuzaMenuBar::FindDropIndex(CPoint point, CRect& marker) const {
    int index = CRuzaToolBar::FindDropIndex(point, marker);
    // With a child maximised, dropped items must land between the system menu button at index 0
    // and the child's buttons at the end. SetMaximizeMode looks for them at those two ends when it
    // takes them away.
    if (m_bMaximizeMode && index >= 0) {
        if (index == 0 && GetSystemMenuButton() != NULL)
            return -1;
        // With 10 buttons of which the last 3 are the child's, the limit is 7: a drop at 9 becomes
        // 7, just before the first of them.
        const int limit = GetCount() - m_nSystemButtonsNum;
        if (index > limit) {
            index = limit;
            if (m_nSystemButtonsNum > 0) {
                if (CRuzaToolbarButton* before = GetButton(limit - 1)) {
                    // The marker still belongs to the refused position. A second search from the
                    // right edge of the last item before the limit moves it; the index that search
                    // returns is not used.
                    const CPoint edge(before->m_rect.right, before->m_rect.CenterPoint().y);
                    CRuzaToolBar::FindDropIndex(edge, marker);
                }
            }
        }
    }
    if (CRuzaToolbarComboBoxButton* helpCombo = GetHelpCombobox()) {
        // Nothing is dropped behind the help combo box either: a later index is pulled back to its
        // own.
        const int comboIndex = ButtonToIndex(helpCombo);
        if (comboIndex >= 0 && comboIndex < index)
            index = comboIndex;
    }
    return index;
}

// ---------------------------------------------------------------- the MDI child's buttons

void CRuzaMenuBar::RemoveButtonOnly(int index) {
    POSITION pos = m_Buttons.FindIndex(index);
    if (pos == NULL)
        return;
    auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(pos));
    if (button == GetCustomizeButton())
        return;
    m_Buttons.RemoveAt(pos);
    // The button has left the list but must live on through OnCancelMode and ForgetButtonAt, which
    // still use the pointer; hence the delete comes last.
    button->OnCancelMode();
    ForgetButtonAt(index, button);
    delete button;
}

// Appends minimise, restore and close in that order, as the child's style allows; close is added
// regardless of style. m_nSystemButtonsNum counts up from whatever it holds, so callers set it to
// 0 first.
void CRuzaMenuBar::AppendChildButtons(CWnd* child) {
    const DWORD style = child->GetStyle();
    auto append = [this](UINT command, BOOL disabled) {
        auto* button = new CRuzaToolbarMenuButtonsButton(command);
        if (disabled)
            button->m_nStyle |= CRuzaToolbarButton::kStyleDisabled;
        // A refused button was not taken over by the list, so it is deleted here and not counted.
        if (InsertButtonObject(button, -1) < 0) {
            delete button;
            return;
        }
        ++m_nSystemButtonsNum;
    };
    if ((style & WS_MINIMIZEBOX) != 0)
        append(SC_MINIMIZE, FALSE);
    if ((style & WS_MAXIMIZEBOX) != 0)
        append(SC_RESTORE, FALSE);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    // The close button follows the child's system menu: it is disabled when there is no menu, when
    // the menu has no close item, or when that item is grayed.
    const BOOL found = m_hSysMenu != NULL && ::GetMenuItemInfoW(m_hSysMenu, SC_CLOSE, FALSE, &info);
    append(SC_CLOSE, !found || (info.fState & (MFS_GRAYED | MFS_DISABLED)) != 0);
}

void CRuzaMenuBar::SetMaximizeMode(BOOL maximized, CWnd* activeChild, BOOL recalc) {
    // An unchanged mode does nothing, even for a different activeChild; to show another child's
    // buttons the mode has to go off first.
    if (maximized == m_bMaximizeMode)
        return;
    if (!maximized) {
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        // Just the child's buttons go: the user's separators at the end of
        // the items stay (the bar's RemoveButton would tidy them away).
        if (m_hSysMenu != NULL && DYNAMIC_DOWNCAST(CRuzaToolbarSystemMenuButton, GetButton(0)) != NULL)
            RemoveButtonOnly(0);
        // The list shrinks with each removal, so the last index is worked out afresh. The loop
        // stops at the first button of another class, which keeps the user's items even if the
        // count is too high.
        for (int i = 0; i < m_nSystemButtonsNum; ++i) {
            int last = GetCount() - 1;
            if (GetCustomizeButton() != NULL)
                --last;
            if (DYNAMIC_DOWNCAST(CRuzaToolbarMenuButtonsButton, GetButton(last)) == NULL)
                break;
            RemoveButtonOnly(last);
        }
        m_nSystemButtonsNum = 0;
    } else {
        if (activeChild == NULL || activeChild->GetSafeHwnd() == NULL)
            return;  // nothing to show: the mode stays off
        m_hSysMenu = NULL;
        HMENU systemMenu = ::GetSystemMenu(activeChild->GetSafeHwnd(), FALSE);
        if (systemMenu != NULL && ::IsMenu(systemMenu) && (activeChild->GetStyle() & WS_SYSMENU) != 0)
            m_hSysMenu = systemMenu;
        // A child without a system menu gets no buttons, yet the mode still goes on.
        if (m_hSysMenu != NULL) {
            auto icon = (HICON)activeChild->SendMessage(WM_GETICON, ICON_SMALL);
            if (icon == NULL)
                icon = (HICON)::GetClassLongPtr(activeChild->GetSafeHwnd(), GCLP_HICONSM);
            m_hSysIcon = icon;
            InsertButton(CRuzaToolbarSystemMenuButton(m_hSysMenu, m_hSysIcon), 0);
            m_nSystemButtonsNum = 0;
            AppendChildButtons(activeChild);
        }
    }
    m_bMaximizeMode = maximized;
    if (recalc) {
        AdjustLayout();
        if (!IsExclusiveRow())
            AdjustSizeImmediate(recalc);
    }
}

// Puts back what SetMaximizeMode(FALSE) removed, for callers that reload the list in between. It
// relies on m_hSysMenu and m_hSysIcon, which switching the mode off leaves in place, and builds
// the buttons from the child active now.
void CRuzaMenuBar::RestoreMaximizeMode(BOOL recalcFrame) {
    if (m_bMaximizeMode)
        return;
    auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
    CMDIChildWnd* child = mdi != NULL ? mdi->MDIGetActive() : NULL;
    // The count is what was put back: a bar without the child's buttons
    // counts none, so that no item of its own is taken for one.
    m_nSystemButtonsNum = 0;
    if (m_hSysMenu != NULL && child != NULL) {
        InsertButton(CRuzaToolbarSystemMenuButton(m_hSysMenu, m_hSysIcon), 0);
        AppendChildButtons(child);
    }
    m_bMaximizeMode = TRUE;
    if (recalcFrame) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->RecalcLayout(TRUE);
        if (GetSafeHwnd() != NULL) {
            InvalidateRect(NULL);
            UpdateWindow();
        }
    }
}
