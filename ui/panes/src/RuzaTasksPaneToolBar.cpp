/*
 * Provides the tasks pane's navigation bar and its buttons. A button learns its pane when its
 * parent window changes, and the menus are then filled from that pane, so the parent must be set
 * before a history menu is rebuilt. The bar stretches the pages button over the free width at each
 * layout and keeps the close button hidden. On idle it asks its owner, through a command update
 * object, which buttons are enabled.
 */
#include "ui/panes/RuzaTasksPaneToolBar.h"

#include "ui/toolbars/RuzaPopupMenu.h"

#include "afx/cmdtarget.h"
#include "afx/controlbar.h"
#include "afx/menu.h"
#include "res/ruza_tasks.h"
#include "ui/panes/RuzaTasksPane.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaTasksPaneNavigateButton, CRuzaToolbarButton, 1)
IMPLEMENT_SERIAL(CRuzaTasksPaneMenuButton, CRuzaToolbarMenuButton, 1)
IMPLEMENT_SERIAL(CRuzaTasksPaneHistoryButton, CRuzaToolbarMenuButton, 1)
IMPLEMENT_SERIAL(CRuzaTasksPaneToolBar, CRuzaToolBar, 1)

BEGIN_MESSAGE_MAP(CRuzaTasksPaneToolBar, CRuzaToolBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaTasksPaneToolBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {
// The command update of one toolbar button: enabling sets the button's
// disabled style.
class TasksPaneToolBarCmdUI : public CCmdUI {
public:
    // UpdateButtons must set this before DoUpdate, since the overrides use it without a test.
    CRuzaTasksPaneToolBar* bar = NULL;
    void Enable(BOOL on = TRUE) override {
        m_bEnableChanged = TRUE;
        const UINT style = bar->GetButtonStyle((int)m_nIndex);
        const UINT next = on ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
        // Idle updates come often, so the style is written only when it really changes.
        if (next != style) bar->SetButtonStyle((int)m_nIndex, next);
    }
    void SetCheck(int check) override {
        const UINT style = bar->GetButtonStyle((int)m_nIndex);
        const UINT next = check != 0 ? (style | TBBS_CHECKED) : (style & ~TBBS_CHECKED);
        if (next != style) bar->SetButtonStyle((int)m_nIndex, next);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // An update handler cannot replace a button's text; the texts come from the pane.
    void SetText(LPCTSTR) override {}
};

// Gives NULL for a missing parent or one that is not a tasks pane, and the buttons test for that
// before they use it.
CRuzaTasksPane* TasksPaneOfParent(CWnd* parent) { return DYNAMIC_DOWNCAST(CRuzaTasksPane, parent); }
}  // namespace

// ---------------------------------------------------------------- menu buttons

void CRuzaTasksPaneMenuButton::OnChangeParentWnd(CWnd* parent) {
    CRuzaToolbarMenuButton::OnChangeParentWnd(parent);
    m_pParentTaskPane = TasksPaneOfParent(parent);
}

CRuzaPopupMenu* CRuzaTasksPaneMenuButton::CreatePopupMenu() {
    auto* popup = new CRuzaPopupMenu;
    popup->SetRightAlign(FALSE);
    return popup;
}

HMENU CRuzaTasksPaneMenuButton::CreateMenu() const {
    // A button that has not been placed in a pane has no menu to offer.
    return m_pParentTaskPane != NULL ? m_pParentTaskPane->CreatePagesMenu() : NULL;
}

CRuzaTasksPaneHistoryButton::CRuzaTasksPaneHistoryButton(UINT id, int image, LPCTSTR text, BOOL userImage) {
    m_nID = id;
    m_bUserButton = userImage;
    SetImage(image);
    m_strText = text != NULL ? text : L"";
    CMenu menu;
    // An empty popup makes this a menu button from the start; RebuildMenu supplies the pages once
    // the pane is known.
    menu.CreatePopupMenu();
    CreateFromMenu(menu.GetSafeHmenu());
    menu.DestroyMenu();
}

void CRuzaTasksPaneHistoryButton::OnChangeParentWnd(CWnd* parent) {
    CRuzaToolbarMenuButton::OnChangeParentWnd(parent);
    m_pParentTaskPane = TasksPaneOfParent(parent);
    // The drop-down arrow stays on even while the menu is empty.
    m_bDrawArrow = TRUE;
}

BOOL CRuzaTasksPaneHistoryButton::OnClick(CWnd* wnd, BOOL delay) {
    const BOOL taken = CRuzaToolbarMenuButton::OnClick(wnd, delay);
    // Read after the base call, which handles the click. Only a click on the arrow counts as an
    // open list, and OnBack and OnForward rely on this to choose between a listed page and a
    // single step.
    m_bDropDownOpened = taken && m_bClickedOnArrow;
    return taken;
}

void CRuzaTasksPaneHistoryButton::RebuildMenu() {
    if (m_pParentTaskPane == NULL) return;
    m_lstPages.RemoveAll();
    // The button's command decides the direction; any other command leaves the list and the menu
    // empty.
    if (m_nID == IDS_RUZA_TASKS_BACK)
        m_pParentTaskPane->GetPreviousPages(m_lstPages);
    else if (m_nID == IDS_RUZA_TASKS_FORWARD)
        m_pParentTaskPane->GetNextPages(m_lstPages);
    CMenu menu;
    menu.CreatePopupMenu();
    // All items carry the button's own command, so OnBack or OnForward receives the choice and
    // tells the pages apart by the item's position.
    for (POSITION pos = m_lstPages.GetHeadPosition(); pos != NULL;)
        menu.AppendMenu(MF_STRING, m_nID, m_lstPages.GetNext(pos));
    CreateFromMenu(menu.GetSafeHmenu());
    menu.DestroyMenu();
    // Set again after the menu is replaced, so that the arrow also stays for an empty history.
    m_bDrawArrow = TRUE;
}

// ---------------------------------------------------------------- toolbar

void CRuzaTasksPaneToolBar::AdjustLayout() {
    CRuzaToolBar::AdjustLayout();
    // The bar's height may have changed, and the pane's content starts below it.
    if (CRuzaTasksPane* pane = TasksPaneOfParent(GetParent())) pane->RecalcAndRedraw(TRUE);
}

// Corrects the base class's placement, so the base call must come first. The close button is known
// by its picture number, the pages button by its class.
void CRuzaTasksPaneToolBar::AdjustLocations() {
    if (GetSafeHwnd() == NULL) return;
    CRuzaToolBar::AdjustLocations();
    CRuzaToolbarButton* close = NULL;
    CRuzaTasksPaneMenuButton* pages = NULL;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaToolbarButton* button = GetButton(i);
        if (button == NULL || (button->m_nStyle & TBBS_SEPARATOR) != 0) continue;
        if (button->IsKindOf(RUNTIME_CLASS(CRuzaTasksPaneNavigateButton)) && button->GetImage() == 3) close = button;
        if (auto* menu = DYNAMIC_DOWNCAST(CRuzaTasksPaneMenuButton, button)) pages = menu;
    }
    if (pages != NULL) {
        CRect client;
        GetClientRect(client);
        CRect rect = pages->m_rect;
        // The button reaches to one pixel before the client's right edge but is never narrower
        // than three times its height. With left 70 and height 20, a client 200 wide gives a right
        // edge of 199, and one 100 wide gives 130.
        rect.right = std::max<LONG>(rect.left + 3 * rect.Height(), client.right - 1);
        if (rect != pages->m_rect) {
            pages->m_rect = rect;
            pages->OnMove();
        }
    }
    // Once hidden, the button is passed over by later layouts.
    if (close != NULL && !close->m_bIsHidden) {
        close->m_bIsHidden = TRUE;
        close->OnShow(FALSE);
    }
    // The tooltip areas follow the button rectangles, so they are renewed after the changes above.
    UpdateTooltips();
}

BOOL CRuzaTasksPaneToolBar::GetButtonToolTipText(CRuzaToolbarButton* button, CString& text) {
    if (button == NULL) return FALSE;
    // This button's text is the page name, so its tooltip says what the button is for instead.
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaTasksPaneMenuButton))) {
        text.LoadString(IDS_RUZA_TASKS_OTHER_PAGES);
        return TRUE;
    }
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaTasksPaneNavigateButton)) ||
        button->IsKindOf(RUNTIME_CLASS(CRuzaTasksPaneHistoryButton))) {
        text = button->m_strText;
        return TRUE;
    }
    return CRuzaToolBar::GetButtonToolTipText(button, text);
}

void CRuzaTasksPaneToolBar::SetPageName(LPCTSTR name) {
    for (int i = 0; i < GetCount(); ++i) {
        if (auto* menu = DYNAMIC_DOWNCAST(CRuzaTasksPaneMenuButton, GetButton(i))) menu->m_strText = name;
    }
    // The layout is run again for the new text; before the window exists the text is only stored.
    if (GetSafeHwnd() != NULL) AdjustLocations();
}

// The menus hold copies of the page names, so this has to run after the history has changed.
void CRuzaTasksPaneToolBar::RebuildHistoryMenus() {
    for (int i = 0; i < GetCount(); ++i) {
        if (auto* history = DYNAMIC_DOWNCAST(CRuzaTasksPaneHistoryButton, GetButton(i))) history->RebuildMenu();
    }
}

CRuzaToolbarButton* CRuzaTasksPaneToolBar::FindByCommand(UINT command) const {
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaToolbarButton* button = GetButton(i);
        if (button != NULL && button->m_nID == command) return button;
    }
    return NULL;
}

// Gives the first pages button, or NULL before the bar has been filled.
CRuzaTasksPaneMenuButton* CRuzaTasksPaneToolBar::GetPagesButton() const {
    for (int i = 0; i < GetCount(); ++i) {
        if (auto* menu = DYNAMIC_DOWNCAST(CRuzaTasksPaneMenuButton, GetButton(i))) return menu;
    }
    return NULL;
}

void CRuzaTasksPaneToolBar::UpdateButtons(CCmdTarget* target) {
    if (target == NULL) return;
    TasksPaneToolBarCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        CRuzaToolbarButton* button = GetButton((int)index);
        // Separators and buttons without a command have nothing to update; the pages button is
        // left out by its number -1.
        if (button == NULL || (button->m_nStyle & TBBS_SEPARATOR) != 0 || button->m_nID == 0 ||
            button->m_nID == (UINT)-1)
            continue;
        state.m_nIndex = index;
        state.m_nID = button->m_nID;
        // The pane handles every command of the bar; one without an update
        // handler stays enabled.
        state.DoUpdate(target, FALSE);
    }
}

LRESULT CRuzaTasksPaneToolBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // A hidden bar is not updated. The owner is the pane, set when the bar was created.
    if ((GetStyle() & WS_VISIBLE) != 0) UpdateButtons(GetOwner());
    return 0;
}
