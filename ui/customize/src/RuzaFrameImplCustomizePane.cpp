// The "Add or Remove Buttons" sub-menu of a toolbar's customize menu: when a
// bar's entry opens, the frame fills it with that bar's buttons, the bar's
// default buttons that are no longer on it, and the reset entry.
#include "ui/frames/RuzaFrameImpl.h"

#include "res/ruza_frames.h"
#include "ui/customize/RuzaCustomizeMenuButton.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <cstdlib>

namespace {
BOOL IsSeparator(const CRuzaToolbarButton* button) {
    return (button->m_nStyle & TBBS_SEPARATOR) != 0;
}

// The control id the bar's entry carries in its one placeholder item; 0
// when the menu holds no such item.
UINT PlaceholderBarId(CRuzaPopupMenu* menu) {
    CRuzaToolbarMenuButton* item = menu->GetMenuItem(0);
    if (item == NULL || item->m_nID != 1 || item->m_strText.IsEmpty()) return 0;
    LPTSTR end = NULL;
    const unsigned long id = std::wcstoul(item->m_strText, &end, 10);
    if (end == NULL || *end != 0 || id == 0 || id > 0xFFFF) return 0;
    return (UINT)id;
}

// The toolbar with that control id whose window lives, one of the frame's
// own first.
CRuzaToolBar* FindBar(UINT id, CFrameWnd* frame) {
    CRuzaToolBar* found = NULL;
    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaToolBar, static_cast<CObject*>(bars.GetNext(pos)));
        if (bar == NULL || !::IsWindow(bar->GetSafeHwnd()) || (UINT)bar->GetDlgCtrlID() != id) continue;
        if (bar->GetTopLevelFrame() == frame) return bar;
        if (found == NULL) found = bar;
    }
    return found;
}

// A drop-down button of the bar offers the command in its own group.
BOOL DropDownCarries(const CRuzaToolBar* bar, UINT command) {
    for (int i = 0; i < bar->GetCount(); ++i) {
        auto* dropDown = DYNAMIC_DOWNCAST(CRuzaDropDownToolbarButton, bar->GetButton(i));
        CRuzaToolBar* group = dropDown != NULL ? dropDown->GetDropDownToolBar() : NULL;
        if (group != NULL && group->CommandToIndex(command) >= 0) return TRUE;
    }
    return FALSE;
}
}  // namespace

BOOL CRuzaFrameImpl::ShowAddRemoveButtonsMenu(CRuzaPopupMenu* menu) {
    CFrameWnd* frame = LiveFrame();
    if (menu == NULL || frame == NULL) return FALSE;
    const UINT barId = PlaceholderBarId(menu);
    CRuzaToolBar* bar = barId != 0 ? FindBar(barId, frame) : NULL;
    if (bar == NULL) return FALSE;

    menu->RemoveAllItems();
    CRuzaCustomizeMenuButton::m_pWndToolBar = bar;
    m_setCustomizeCommands.clear();
    {
        // Only the command names of its catalogue are wanted: no window.
        const CRuzaToolbarCustomize names(frame, TRUE);
        for (int index = 0; index < bar->GetCount(); ++index) {
            CRuzaToolbarButton* button = bar->GetButton(index);
            // The customize button itself is no button to add or remove.
            if (button == NULL || IsSeparator(button) || button->m_bIsHidden ||
                button->IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
                continue;
            m_setCustomizeCommands.insert(button->m_nID);
            CString text = button->m_strText;
            if (text.IsEmpty()) {
                LPCTSTR name = names.GetCommandName(button->m_nID);
                if (name != NULL) text = name;
            }
            const UINT command = button->m_nID == 0 || button->m_nID == (UINT)-1 ? CRuzaCustomizeMenuButton::kNoCommand
                                                                                 : button->m_nID;
            CRuzaCustomizeMenuButton entry(command, NULL, button->GetImage(), text, button->m_bUserButton);
            entry.SetItem(index, TRUE, FALSE);
            menu->InsertItem(entry);
        }
    }
    // The frame may have gone with a handler of the frame kind's own.
    CallShowCustomizePane(frame, menu, barId);
    if (LiveFrame() == NULL || !::IsWindow(bar->GetSafeHwnd())) return FALSE;

    if (menu->GetMenuItemCount() > 0) menu->InsertSeparator();
    CRuzaCustomizeMenuButton reset(CRuzaCustomizeMenuButton::kNoCommand, NULL, -1);
    {
        CRuzaLocalResource local;
        reset.m_strText.LoadString(IDS_RUZA_RESET_TOOLBAR_ENTRY);
    }
    reset.SetItem(CRuzaCustomizeMenuButton::kResetIndex, TRUE, FALSE);
    menu->InsertItem(reset);
    return TRUE;
}

void CRuzaFrameImpl::AddDefaultButtonsToCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId) {
    CRuzaToolBar* bar = CRuzaCustomizeMenuButton::GetToolBar();
    if (menu == NULL || bar == NULL || (UINT)bar->GetDlgCtrlID() != toolbarId) return;
    const CObList& defaults = bar->GetOriginalButtons();
    int index = 0;
    for (POSITION pos = defaults.GetHeadPosition(); pos != NULL; ++index) {
        auto* button = static_cast<CRuzaToolbarButton*>(defaults.GetNext(pos));
        // The default list keeps its separators as buttons without a command.
        if (button == NULL || button->m_bIsHidden || IsSeparator(button) || button->m_nID == 0) continue;
        if (m_setCustomizeCommands.count(button->m_nID) != 0) continue;
        if (button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)) && bar->CommandToIndex(button->m_nID) >= 0)
            continue;
        if (DropDownCarries(bar, button->m_nID)) continue;
        CRuzaCustomizeMenuButton entry(button->m_nID, NULL, button->GetImage(), button->m_strText,
                                       button->m_bUserButton);
        entry.SetItem(index, FALSE, FALSE);
        menu->InsertItem(entry, index < menu->GetMenuItemCount() ? index : -1);
    }
}
