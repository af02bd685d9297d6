// Customize mode: the global switch, the customize menu of the selected
// button and its commands, the customize button at a bar's end, buttons
// made from drag data and regrouped on a self-drop, and the stretch cursor.
#include "ui/toolbars/RuzaToolBar.h"

#include "afx/afxole.h"
#include "res/ruza_bars.h"
#include "res/ruza_customize_art.h"
#include "ui/toolbars/RuzaCustomizeLinks.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <vector>

BOOL CRuzaToolBar::m_bAltCustomization = FALSE;
// TRUE only while SetCustomizeMode lays out the bars; that function repaints the visible ones
// itself afterwards.
BOOL CRuzaToolBar::m_bLayoutPaintDeferred = FALSE;

namespace {
constexpr UINT kCustRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME;  // 0x505
constexpr UINT kCustRedrawChildren = kCustRedraw | RDW_ALLCHILDREN;                      // 0x585
// OnSetCursor also uses this as the reach of the stretch zone at a button's right edge, so a
// change here moves both.
constexpr int kCustGroupDistance = 6;   // a self-drop this far starts or ends a group
constexpr int kCustKeyboardMenuInset = 5;
constexpr UINT kCustSeparatorStyle = 0x0001;  // TBBS_SEPARATOR

// The toolbars that have a window now, by handle: handlers called for one
// bar may create or destroy others.
std::vector<HWND> CustToolbarHandles() {
    // Handles are kept instead of pointers because a handle can still be checked after its bar is
    // deleted. CustLiveToolbar turns each one back into a bar just before use.
    std::vector<HWND> handles;
    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(bars.GetNext(pos));
        if (bar != NULL && bar->GetSafeHwnd() != NULL && CWnd::FromHandlePermanent(bar->GetSafeHwnd()) == bar)
            handles.push_back(bar->GetSafeHwnd());
    }
    return handles;
}

// The toolbar that still owns the handle; NULL when it went.
CRuzaToolBar* CustLiveToolbar(HWND hwnd) {
    if (!::IsWindow(hwnd))
        return NULL;
    // Windows can give an old handle to a new window, so a live handle is not enough: the object
    // behind it must be a toolbar and still be in the global list.
    auto* bar = DYNAMIC_DOWNCAST(CRuzaToolBar, CWnd::FromHandlePermanent(hwnd));
    if (bar == NULL || CRuzaToolBar::GetAllToolbars().Find(bar) == NULL)
        return NULL;
    return bar;
}

// Accepts NULL, so callers can pass the result of GetButton for a neighbour that may not exist.
BOOL CustIsSeparator(const CRuzaToolbarButton* button) {
    return button != NULL && (button->m_nStyle & kCustSeparatorStyle) != 0;
}

// A button to show with text takes the text of its command when it has none;
// with no text at all it beeps and shows its image alone.
void RuzaToolBarTakeButtonText(CRuzaToolBar& bar, CRuzaToolbarButton* button) {
    if (button->m_strText.IsEmpty())
        bar.LoadButtonTextFromCommand(button);
    // Tested again because the command may have no text either; a button showing text alone would
    // then be blank.
    if (button->m_strText.IsEmpty()) {
        ::MessageBeep((UINT)-1);
        button->m_bText = FALSE;
        button->m_bImage = TRUE;
    }
}
}  // namespace

// ---------------------------------------------------------------- the global switch

BOOL CRuzaToolBar::SetCustomizeMode(BOOL customize) {
    // Works in three passes: tell every bar, lay out the unlocked ones, then recalculate a frame
    // and redraw the visible ones. Returns FALSE if the mode was already as asked.
    if (customize == m_bCustomizeMode)
        return FALSE;
    // Each bar is told once, over a snapshot: a handler that makes bars
    // can no longer keep the walk going (the fault we mend).
    for (HWND hwnd : CustToolbarHandles())
        if (CRuzaToolBar* bar = CustLiveToolbar(hwnd))
            bar->OnCustomizeMode(customize);
    // Set only after the handlers have run: during OnCustomizeMode the member still holds the old
    // mode and the argument carries the new one. The layout below already sees the new mode.
    m_bCustomizeMode = customize;

    // A fresh snapshot, since the handlers above may have added or removed bars.
    const std::vector<HWND> handles = CustToolbarHandles();
    m_bLayoutPaintDeferred = TRUE;
    for (HWND hwnd : handles)
        if (CRuzaToolBar* bar = CustLiveToolbar(hwnd); bar != NULL && !bar->m_bLocked)
            bar->AdjustLayout();
    m_bLayoutPaintDeferred = FALSE;
    BOOL frameDone = FALSE;
    for (HWND hwnd : handles) {
        CRuzaToolBar* bar = CustLiveToolbar(hwnd);
        if (bar == NULL || (bar->GetStyle() & WS_VISIBLE) == 0)
            continue;
        // The frame is recalculated once, through the first visible bar that has a dock site
        // frame, not again for each bar.
        if (!frameDone) {
            if (CFrameWnd* frame = bar->GetDockSiteFrameWnd(); frame != NULL && frame->GetSafeHwnd() != NULL) {
                frameDone = TRUE;
                frame->RecalcLayout(TRUE);
            }
        }
        // Looked up again because the frame's layout may have destroyed the bar since the check at
        // the top of the loop.
        if ((bar = CustLiveToolbar(hwnd)) != NULL)
            bar->RedrawWindow(NULL, NULL, kCustRedrawChildren);
    }
    if (!customize)
        m_pSelToolbar = NULL;
    return TRUE;
}

// Drops capture, highlight and selection, so no index from one mode is carried into the other.
// Locked bars get this call too, although SetCustomizeMode does not lay them out.
void CRuzaToolBar::OnCustomizeMode(BOOL customize) {
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    m_iSelected = -1;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL)
            continue;
        button->OnCancelMode();
        // Buttons with the disabled style are left out, otherwise leaving customize mode would
        // enable their windows.
        if ((button->m_nStyle & CRuzaToolbarButton::kStyleDisabled) == 0)
            button->EnableWindow(!customize);
    }
}

// Collects the buttons with this command from every toolbar that has a window. The list holds
// borrowed pointers that stay owned by their bars, so it must not outlive a change to them. It is
// emptied first, even for id 0.
int CRuzaToolBar::GetCommandButtons(UINT id, CObList& buttons) {
    buttons.RemoveAll();
    if (id == 0)
        return 0;
    for (POSITION barPos = m_lstToolbars.GetHeadPosition(); barPos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(m_lstToolbars.GetNext(barPos));
        if (bar == NULL || bar->GetSafeHwnd() == NULL || CWnd::FromHandlePermanent(bar->GetSafeHwnd()) != bar)
            continue;
        for (POSITION pos = bar->m_Buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaToolbarButton*>(bar->m_Buttons.GetNext(pos));
            if (button != NULL && button->m_nID == id)
                buttons.AddTail(button);
        }
    }
    return (int)buttons.GetCount();
}

int CRuzaToolBar::GetCommandButtonsOfKind(UINT id, CObList& buttons, CRuntimeClass* kind) {
    // Returns before GetCommandButtons, so the list has to be emptied here to keep old entries
    // from the caller out.
    if (id == (UINT)-1) {
        buttons.RemoveAll();
        return 0;
    }
    GetCommandButtons(id, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on to the following entry, so the current position is saved for
        // RemoveAt and the walk continues unharmed after a removal.
        const POSITION at = pos;
        if (!buttons.GetNext(pos)->IsKindOf(kind))
            buttons.RemoveAt(at);
    }
    return (int)buttons.GetCount();
}

// ---------------------------------------------------------------- the customize menu

void CRuzaToolBar::OnContextMenu(CWnd* wnd, CPoint point) {
    // A locked bar refuses the menu with a beep, but only in customize mode; outside it the
    // request goes on to the base class below.
    if (m_bLocked && m_bCustomizeMode) {
        ::MessageBeep((UINT)-1);
        return;
    }
    if (IsInDragMode() || m_bStretchButton)
        return;
    // Saved because OnChangeHot(-1) drops the highlight, and the keyboard case below must know
    // whether a button was hot.
    const int hotBefore = m_iHighlighted;
    OnChangeHot(-1);
    if (!m_bCustomizeMode) {
        // Windows passes (-1, -1) when the menu was asked for from the keyboard. The bar then
        // gives up its active state and the focus before the base class handles the request.
        if (hotBefore >= 0 && point == CPoint(-1, -1)) {
            Deactivate();
            RestoreFocus();
        }
        CRuzaBaseToolBar::OnContextMenu(wnd, point);
        return;
    }

    SetFocus();
    CPoint client = point;
    ScreenToClient(&client);
    // A keyboard request has no mouse position, so it applies to the button already selected; a
    // mouse request selects the button under the pointer.
    const int hit = point == CPoint(-1, -1) ? m_iSelected : HitTest(client);
    const int old = m_iSelected;
    m_iSelected = hit;
    InvalidateButton(old);
    InvalidateButton(hit);
    TakeCustomizeSelection();
    UpdateWindow();

    CRuzaToolbarButton* button = GetButton(hit);
    if (button == NULL)
        return;
    // A button that cannot be edited loses the selection again, whereas one that cannot be stored
    // stays selected and merely gets no menu.
    if (!button->IsEditable()) {
        m_iSelected = -1;
        InvalidateButton(hit);
        UpdateWindow();
        return;
    }
    if (!button->CanBeStored())
        return;
    if (point == CPoint(-1, -1)) {
        CRect client;
        GetClientRect(&client);
        // The (-1, -1) point is replaced by a spot inside the bar: a client corner at (0, 0) gives
        // (5, 5), then turned into screen coordinates.
        point = client.TopLeft() + CSize(kCustKeyboardMenuInset, kCustKeyboardMenuInset);
        ClientToScreen(&point);
    }

    CMenu menu;
    {
        // The inner block limits this object's life to the loading of the menu; it is gone before
        // the menu is shown.
        CRuzaLocalResource local;
        if (!menu.LoadMenu(IDR_RUZA_CUSTOMIZE_MENU))
            return;
    }
    // The submenu belongs to menu, which must therefore live until TrackPopupMenu returns.
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == NULL)
        return;
    if (button->IsLockedButton())
        popup->EnableMenuItem(ID_RUZA_CUSTOMIZE_RESET, MF_BYCOMMAND | MF_GRAYED);
    if (!EnableCustomizeMenuItems(button, popup))
        return;
    const int index = ButtonToIndex(button);
    // Start group works on the button just before this one, so it is greyed when that neighbour is
    // hidden.
    CRuzaToolbarButton* previous = GetButton(index - 1);
    if (previous != NULL && previous->m_bIsHidden)
        popup->EnableMenuItem(ID_RUZA_CUSTOMIZE_START_GROUP, MF_BYCOMMAND | MF_GRAYED);
    // The choice arrives at this window as a command. The command handlers below find their button
    // through m_iSelected, which is why the selection was moved first.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Sets greyed and checked items from the button's state. A button whose OnCustomizeMenu returns
// TRUE skips the image and text part, but the group item is set for every button.
BOOL CRuzaToolBar::EnableCustomizeMenuItems(CRuzaToolbarButton* button, CMenu* popup) {
    if (button == NULL || popup == NULL)
        return FALSE;
    const BOOL horz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
    if (!button->OnCustomizeMenu(popup)) {
        const int image = button->m_bUserButton ? button->m_iUserImage : button->m_iImage;
        if (!button->m_bImage || image < 0)
            popup->EnableMenuItem(ID_RUZA_CUSTOMIZE_COPY_IMAGE, MF_BYCOMMAND | MF_GRAYED);
        if (button->m_nID == 0 || button->m_nID == (UINT)-1)
            popup->EnableMenuItem(ID_RUZA_CUSTOMIZE_RESET, MF_BYCOMMAND | MF_GRAYED);
        // Text below the image counts only on a horizontal bar. There, a button with an image,
        // m_bTextBelow set and m_bText off is checked as image and text, and the image-only item
        // is greyed.
        const BOOL textBelow = button->m_bTextBelow && horz;
        UINT checked = ID_RUZA_CUSTOMIZE_IMAGE;
        if (button->m_bText || textBelow)
            checked = button->m_bImage ? ID_RUZA_CUSTOMIZE_IMAGE_AND_TEXT : ID_RUZA_CUSTOMIZE_TEXT;
        popup->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
        if (textBelow)
            popup->EnableMenuItem(ID_RUZA_CUSTOMIZE_IMAGE, MF_BYCOMMAND | MF_GRAYED);
        // A pure menu button cannot change its display, so all three choices are greyed. Its text
        // is also switched on here, which alters the button and not just the menu.
        if (IsPureMenuButton(button)) {
            for (UINT id : {ID_RUZA_CUSTOMIZE_IMAGE, ID_RUZA_CUSTOMIZE_TEXT, ID_RUZA_CUSTOMIZE_IMAGE_AND_TEXT})
                popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
            button->m_bText = TRUE;
        }
    }
    const int index = ButtonToIndex(button);
    if (index == 0)
        popup->EnableMenuItem(ID_RUZA_CUSTOMIZE_START_GROUP, MF_BYCOMMAND | MF_GRAYED);
    // The check mark shows that a separator stands before the button, the same test OnStartGroup
    // uses to decide between adding and removing.
    if (CustIsSeparator(GetButton(index - 1)))
        popup->CheckMenuItem(ID_RUZA_CUSTOMIZE_START_GROUP, MF_BYCOMMAND | MF_CHECKED);
    return TRUE;
}

// ---------------------------------------------------------------- the commands

void CRuzaToolBar::OnResetButton() {
    CRuzaToolbarButton* button = GetButton(m_iSelected);
    if (button == NULL)
        return;
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    // A button that belongs to a user tool skips the image part and keeps its image; other buttons
    // go back to the command's default image, or to none.
    if (tools == NULL || tools->FindTool(button->m_nID) == NULL) {
        int image = -1;
        if (GetDefaultImage(button->m_nID, image)) {
            button->m_bUserButton = FALSE;
            button->SetImage(image);
            button->m_bImage = TRUE;
        } else {
            button->m_bImage = FALSE;
        }
    }
    // Must follow the image step, as it depends on its result: without an image the text is turned
    // on so the button still shows something. In menu mode the text is on in either case.
    button->m_bText = m_bMenuMode || !button->m_bImage;
    LoadButtonTextFromCommand(button);
    AdjustLayout();
    // The command manager's name for forgetting a user image.
    CRuzaCommandManager::GetInstance()->ClearCmdImage(button->m_nID);
    RedrawBar();
}

void CRuzaToolBar::OnCopyButtonImage() {
    CRuzaToolbarButton* button = GetButton(m_iSelected);
    if (button == NULL)
        return;
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    CRuzaUserTool* tool = tools != NULL ? tools->FindTool(button->m_nID) : NULL;
    // A user tool without a user image is copied from the tool's own icon. In the other cases the
    // index refers to the user images or the shared images, depending on m_bUserButton.
    if (tool != NULL && !button->m_bUserButton) {
        tool->CopyIconToClipboard();
        return;
    }
    CWaitCursor wait;
    if (button->m_bUserButton)
        GetUserImages().CopyImageToClipboard(button->m_iUserImage);
    else
        GetImages().CopyImageToClipboard(button->m_iImage);
}

void CRuzaToolBar::OnDeleteButton() {
    if (GetButton(m_iSelected) == NULL)
        return;
    RemoveButton(m_iSelected);
    // The next button moves into the freed index; a selection left there would make the next
    // command act on the wrong button.
    m_iSelected = -1;
    RecalcLayoutNow();
}

void CRuzaToolBar::OnButtonAppearance() {
    CRuzaToolbarButton* button = GetButton(m_iSelected);
    if (button == NULL)
        return;
    if (button->m_strText.IsEmpty())
        LoadButtonTextFromCommand(button);
    // Kept on the stack because the members of a destroyed bar cannot be read after the dialog.
    // The later comparison needs only this copy and the pointer value.
    const HWND hwnd = m_hWnd;
    const INT_PTR result = RunAppearanceDialog(button);
    // The dialog's loop may destroy the bar or take the button away.
    if (CWnd::FromHandlePermanent(hwnd) != this || result != IDOK)
        return;
    AdjustLayout();
    AdjustSizeImmediate(TRUE);
    RedrawBar();
}

// Switches the image on, and asks for one in the appearance dialog only if the button has none.
// TRUE means the caller may go on with the layout; after FALSE the bar or the button may be gone.
BOOL CRuzaToolBar::ShowButtonWithImage(CRuzaToolbarButton* button, BOOL bText) {
    const BOOL text = button->m_bText;
    const BOOL image = button->m_bImage;
    button->m_bText = bText;
    button->m_bImage = TRUE;
    if (button->GetImage() >= 0)
        return TRUE;
    const HWND hwnd = m_hWnd;
    const INT_PTR result = RunAppearanceDialog(button);
    // The button is looked up in the bar before it is touched, since it may have been removed
    // while the dialog ran. In that case the old flags are not put back.
    if (CWnd::FromHandlePermanent(hwnd) != this || ButtonToIndex(button) < 0)
        return FALSE;
    if (result != IDOK) {
        button->m_bText = text;
        button->m_bImage = image;
        return FALSE;
    }
    return TRUE;
}

void CRuzaToolBar::OnShowImage() {
    CRuzaToolbarButton* button = GetButton(m_iSelected);
    if (button == NULL || !ShowButtonWithImage(button, FALSE))
        return;
    AdjustLayout();
    AdjustSizeImmediate(TRUE);
}

void CRuzaToolBar::OnShowText() {
    CRuzaToolbarButton* button = GetButton(m_iSelected);
    if (button == NULL)
        return;
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    // Comes after the flags are set, because it may reverse them to image only when no text can be
    // found.
    RuzaToolBarTakeButtonText(*this, button);
    AdjustLayout();
    AdjustSizeImmediate(TRUE);
}

void CRuzaToolBar::OnShowImageAndText() {
    CRuzaToolbarButton* button = GetButton(m_iSelected);
    if (button == NULL || !ShowButtonWithImage(button, TRUE))
        return;
    RuzaToolBarTakeButtonText(*this, button);
    AdjustLayout();
}

// Works as a switch: adds a separator before the selected button, or removes the one there. The
// first button has nothing before it and is left alone.
void CRuzaToolBar::OnStartGroup() {
    if (GetButton(m_iSelected) == NULL)
        return;
    CRuzaToolbarButton* previous = GetButton(m_iSelected - 1);
    if (previous == NULL)
        return;
    if (!CustIsSeparator(previous)) {
        InsertSeparator(m_iSelected);
        // The separator takes the selected index and pushes the button on: with 3 selected it goes
        // in at 3 and the button becomes 4, so the selection follows.
        ++m_iSelected;
    } else if (previous->m_bVisible) {
        RemoveButton(m_iSelected - 1);
    }
    AdjustLayout();
}

void CRuzaToolBar::OnNewMenuButton() {
    if (m_iSelected < 0)
        return;
    // This function owns the button until InsertButtonObject accepts it. Each earlier exit deletes
    // it, including the one where the bar was destroyed during the dialog.
    auto* button = new CRuzaToolbarMenuButton;
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    const HWND hwnd = m_hWnd;
    const INT_PTR result = RunAppearanceDialog(button);
    if (CWnd::FromHandlePermanent(hwnd) != this || result != IDOK) {
        delete button;
        return;
    }
    const int index = InsertButtonObject(button, m_iSelected);
    if (index < 0) {
        // Refused: the button is ours to delete, and nothing is clicked.
        delete button;
        return;
    }
    m_iSelected = index;
    AdjustLayout();
    RedrawBar();
    // Clicked last, when the button has its place in the layout and has been drawn.
    button->OnClick(this, FALSE);
}

// ---------------------------------------------------------------- the customize button

void CRuzaToolBar::EnableCustomizeButton(BOOL enable, int customizeCmd, LPCTSTR text, BOOL quickCustomize) {
    // Set only when the button is added or removed. A new command or text on an existing button
    // skips the layout and gets just the redraw at the end.
    BOOL changed = FALSE;
    if (enable) {
        if (m_pCustomizeBtn != NULL) {
            m_pCustomizeBtn->m_iCustomizeCmdId = customizeCmd;
            m_pCustomizeBtn->m_strText = text != NULL ? text : _T("");
        } else {
            CCustomizeButton model(customizeCmd, text != NULL ? text : _T(""));
            const int index = InsertButton(model, -1);
            // The model is a local object, so the pointer to keep is read back from the bar and
            // checked for its type.
            auto* button = DYNAMIC_DOWNCAST(CCustomizeButton, GetButton(index));
            if (index < 0 || button == NULL)
                return;
            m_pCustomizeBtn = button;
            m_pCustomizeBtn->m_pWndParentToolbar = this;
            m_pCustomizeBtn->m_bIsEnd = TRUE;
            changed = TRUE;
        }
        m_bQuickCustomize = quickCustomize;
    } else if (m_pCustomizeBtn != NULL) {
        CRuzaToolbarButton* button = m_pCustomizeBtn;
        // The member is cleared before the removal, so nothing called from here on can reach the
        // button through it while it is being deleted.
        m_pCustomizeBtn = NULL;
        if (POSITION pos = m_Buttons.Find(button)) {
            // The index has to be read while the button is still in the list, as ForgetButtonAt
            // needs it after the removal.
            const int index = ButtonToIndex(button);
            m_Buttons.RemoveAt(pos);
            ForgetButtonAt(index, button);
        }
        delete button;
        changed = TRUE;
    }
    if (changed && GetSafeHwnd() != NULL) {
        AdjustLayout();
        // A floating bar passes the change to its mini frame. A docked one updates its rectangle
        // first, then has its row rearranged and the frame laid out around it.
        if (CRuzaFloatFrame* miniFrame = GetParentMiniFrame(TRUE)) {
            miniFrame->ShowCustomizeButton(m_pCustomizeBtn != NULL);
            RecalcLayout();
        } else if (IsDocked()) {
            UpdateVirtualRect();
            if (CRuzaDockRow* row = GetDockBarRow())
                row->FixRowBarPositions(this);  // the row's re-arrangement of its bars
            if (CFrameWnd* frame = GetDockSiteFrameWnd(); frame != NULL && frame->GetSafeHwnd() != NULL)
                frame->RecalcLayout(TRUE);
        }
    }
    RedrawBar();
}

// ---------------------------------------------------------------- dropped buttons

CRuzaToolbarButton* CRuzaToolBar::CreateDroppedButton(COleDataObject* data) {
    // The caller owns the returned button. NULL means the data held no button, the dialog was not
    // confirmed, or the bar was destroyed meanwhile.
    CRuzaToolbarButton* button = CRuzaToolbarButton::CreateFromOleData(data);
    if (button == NULL)
        return NULL;
    const int tab = button->m_strText.Find(_T('\t'));
    // Menu texts carry the shortcut after a tab: "Open\tCtrl+O" becomes "Open".
    if (tab >= 0)
        button->m_strText = button->m_strText.Left(tab);
    if (button->m_bDragFromCollection) {
        button->m_bText = FALSE;
        button->m_bImage = TRUE;
        // The dialog is needed only when there is neither image nor text, as such a button would
        // have nothing to show.
        if (button->GetImage() < 0 && button->m_strText.IsEmpty()) {
            const HWND hwnd = m_hWnd;
            const INT_PTR result = RunAppearanceDialog(button);
            if (CWnd::FromHandlePermanent(hwnd) != this || result != IDOK) {
                delete button;
                return NULL;
            }
        }
    }
    // Checked last so that it also covers the dialog's outcome: a button still without an image is
    // shown by its text.
    if (button->GetImage() < 0) {
        button->m_bText = TRUE;
        button->m_bImage = FALSE;
    }
    return button;
}

// Moving a button a short way along its own bar starts or ends a group. The early exits return
// numbers: 0 for the first button, a negative index for one not on the bar, and the distance for a
// short move. A 4 pixel move returns 4, which counts as true.
BOOL CRuzaToolBar::AdjustGroupOnSelfDrop(CRuzaToolbarButton* button, CPoint from, CPoint to) {
    const int index = ButtonToIndex(button);
    if (index <= 0)
        return index;
    const BOOL horz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
    const int delta = horz ? to.x - from.x : to.y - from.y;
    if (abs(delta) < kCustGroupDistance)
        return abs(delta);
    CRuzaToolbarButton* previous = GetButton(index - 1);
    // On a horizontal bar, a drag from x 100 to 92 gives -8 and removes the separator before the
    // button; a drag to 108 gives 8 and inserts one. FALSE means there was nothing to remove or a
    // separator was already there.
    if (delta <= 0) {
        if (!CustIsSeparator(previous))
            return FALSE;
        // A separator the layout hides stays; the bar is laid out all the same.
        if (previous->m_bVisible)
            RemoveButton(index - 1);
    } else {
        if (CustIsSeparator(previous))
            return FALSE;
        InsertSeparator(index);
    }
    AdjustLayout();
    // Adding or removing the separator shifts the indexes, so the old selection could point at
    // another button.
    m_iSelected = -1;
    RedrawBar();
    return TRUE;
}

void CRuzaToolBar::SetButtonTextDisplay(int index, LPCTSTR text, BOOL showText, BOOL showImage) {
    CRuzaToolbarButton* button = GetButton(index);
    if (button == NULL)
        return;
    // A NULL text asks for the command's own text. With showText off the stored string stays as it
    // was. Neither layout nor redraw happens here; both are left to the caller.
    if (showText) {
        if (text != NULL)
            SetButtonText(index, text);
        else
            LoadButtonTextFromCommand(button);
    }
    button->m_bText = showText;
    button->m_bImage = showImage;
}

// ---------------------------------------------------------------- cursor and visibility

BOOL CRuzaToolBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // During a stretch the cursor stays the same wherever the pointer goes, so the position is not
    // tested.
    BOOL stretchCursor = m_bStretchButton;
    if (!stretchCursor && m_bCustomizeMode && !m_bLocked) {
        CRuzaToolbarButton* selected = GetButton(m_iSelected);
        // The zone lies inside the selected button at its right edge. With the edge at 100 it
        // covers x 94 to 99, since PtInRect excludes the edge itself.
        stretchCursor = selected != NULL && selected->m_rect.PtInRect(cursor) && selected->CanBeStretched() &&
                        abs(cursor.x - selected->m_rect.right) <= kCustGroupDistance;
    }
    if (stretchCursor) {
        ::SetCursor(GetGlobalData().cursorSplitHorz);
        return TRUE;
    }
    CRect gripper;
    m_Impl.GetGripperRect(gripper, TRUE);
    // While a popup menu is active the gripper does not show its move cursor, and the base class
    // decides.
    if (gripper.PtInRect(cursor) && CRuzaPopupMenu::GetActiveMenu() == NULL) {
        ::SetCursor(GetGlobalData().cursorSizeAll);
        return TRUE;
    }
    return CRuzaBaseToolBar::OnSetCursor(wnd, hitTest, message);
}

void CRuzaToolBar::OnShowWindow(BOOL show, UINT status) {
    CRuzaBaseToolBar::OnShowWindow(show, status);
    if (!m_bCustomizeMode)
        return;
    // The customize sheet is told only about unlocked bars, and only in customize mode.
    if (!m_bLocked)
        RuzaCustomizeSheetShowToolBar(this, show);
    // A bar that gets hidden gives up the selection, so a customize command cannot act on a button
    // nobody can see.
    if (!show && m_pSelToolbar == this) {
        m_pSelToolbar = NULL;
        m_iSelected = -1;
    }
}
