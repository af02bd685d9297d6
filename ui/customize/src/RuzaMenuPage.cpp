/*
 * Lets the user edit the frame's menus and the context menus by showing them live: the chosen
 * frame menu is loaded into the real menu bar, and the chosen context menu opens as a popup. Edits
 * are kept in g_RuzaMenuHash under the menu's handle, so the bar or popup has to be saved before
 * it gets another menu or closes. m_hmenuSelected is the menu being edited, while m_hmenuCurr is
 * the one the bar returns to when the page is destroyed. Reset reloads a menu from resources and
 * moves these handles to the new menu before the old one is destroyed. Menu animation and shadows
 * are read from CRuzaPopupMenu at construction and written back in OnDestroy.
 */
#include "ui/customize/RuzaMenuPage.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaMenuPage, CPropertyPage)

int CRuzaMenuPage::m_nContextPopupX = 100;
// Screen position for the next context popup. Being static, it outlasts the page: SaveContextMenu
// stores where the last popup stood, and the next one opens there.
int CRuzaMenuPage::m_nContextPopupY = 100;

BEGIN_MESSAGE_MAP(CRuzaMenuPage, CPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_RUZA_MENU_FRAME_MENUS, &CRuzaMenuPage::OnSelChangeFrameMenus)
    ON_CONTROL(CBN_SELCHANGE, IDC_RUZA_MENU_CONTEXT_MENUS, &CRuzaMenuPage::OnSelChangeContextMenus)
    ON_CONTROL(CBN_SELCHANGE, IDC_RUZA_MENU_ANIMATION, &CRuzaMenuPage::OnSelChangeAnimation)
    ON_COMMAND(IDC_RUZA_MENU_RESET_FRAME_MENU, &CRuzaMenuPage::OnResetFrameMenu)
    ON_COMMAND(IDC_RUZA_MENU_RESET_CONTEXT_MENU, &CRuzaMenuPage::OnResetContextMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// "None", "Unfold", "Slide", "Fade", "[Default]".
constexpr int kRuzaMenuPageAnimationItems = 5;

CString RuzaMenuPageLoad(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// Takes the current popup settings as starting values. With a NULL frame, Frame() asks the parent
// sheet instead.
CRuzaMenuPage::CRuzaMenuPage(CFrameWnd* frame, BOOL autoSetFromMenus)
    : CPropertyPage(IDD_RUZA_CUSTOMIZE_MENU),
      m_iMenuAnimationType((int)CRuzaPopupMenu::m_AnimationType),
      m_bMenuShadows(CRuzaPopupMenu::m_bMenuShadows),
      m_bAutoSet(autoSetFromMenus),
      m_pParentFrame(frame) {}

// Covers a page that goes away while the bar still points to it. The bar is changed only if its
// page is this one, so another page's registration stays.
CRuzaMenuPage::~CRuzaMenuPage() {
    if (CRuzaMenuBar* bar = LiveBar(); bar != NULL && bar->GetMenuPage() == this)
        bar->SetMenuPage(NULL);
}

// The bar is a window the page does not own and may vanish while the page is open. The pointer is
// checked together with the handle recorded in OnInitDialog, and code that uses m_pMenuBar asks
// here first.
CRuzaMenuBar* CRuzaMenuPage::LiveBar() const {
    return CRuzaWindowGuard::HasLiveWindow(m_pMenuBar, m_hWndMenuBar) ? m_pMenuBar : NULL;
}

void CRuzaMenuPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_MENU_ANIMATION_LABEL, m_wndAnimationLabel);
    DDX_Control(pDX, IDC_RUZA_MENU_ANIMATION, m_wndAnimation);
    DDX_Control(pDX, IDC_RUZA_MENU_SHADOWS, m_wndShadows);
    DDX_Control(pDX, IDC_RUZA_MENU_CONTEXT_FRAME, m_wndContextFrame);
    DDX_Control(pDX, IDC_RUZA_MENU_CONTEXT_HINT, m_wndContextHint);
    DDX_Control(pDX, IDC_RUZA_MENU_RESET_CONTEXT_MENU, m_wndResetContext);
    DDX_Control(pDX, IDC_RUZA_MENU_CONTEXT_LABEL, m_wndContextLabel);
    DDX_Control(pDX, IDC_RUZA_MENU_CONTEXT_MENUS, m_wndContextMenus);
    DDX_Control(pDX, IDC_RUZA_MENU_TEMPLATE_ICON, m_wndIcon);
    DDX_Control(pDX, IDC_RUZA_MENU_FRAME_MENUS, m_wndFrameMenus);
    DDX_Text(pDX, IDC_RUZA_MENU_DESCRIPTION, m_strMenuDescr);
    DDX_CBString(pDX, IDC_RUZA_MENU_CONTEXT_MENUS, m_strContextMenuName);
    DDX_CBString(pDX, IDC_RUZA_MENU_FRAME_MENUS, m_strMenuName);
    DDX_CBIndex(pDX, IDC_RUZA_MENU_ANIMATION, m_iMenuAnimationType);
    DDX_Check(pDX, IDC_RUZA_MENU_SHADOWS, m_bMenuShadows);
}

// Unlike LiveBar(), this does not check that the window still exists. Callers that send messages
// or use the frame after one have to check it themselves.
CFrameWnd* CRuzaMenuPage::Frame() const {
    if (m_pParentFrame != NULL)
        return m_pParentFrame;
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    return sheet != NULL ? sheet->GetParentFrame() : NULL;
}

BOOL CRuzaMenuPage::OnInitDialog() {
    // The index of the default item depends on the number of items, which is not known before the
    // base class has bound the combo box.
    if (m_iMenuAnimationType == (int)CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION)
        m_iMenuAnimationType = -1;  // the last item, once the combo box is filled
    CPropertyPage::OnInitDialog();
    // Turns -1, or an index beyond the list, into the last item: with five items that is index 4.
    // SetCurSel is needed because the data exchange has already run with the old value.
    if (m_iMenuAnimationType < 0 || m_iMenuAnimationType >= m_wndAnimation.GetCount()) {
        m_iMenuAnimationType = m_wndAnimation.GetCount() - 1;
        m_wndAnimation.SetCurSel(m_iMenuAnimationType);
    }
    if (m_pParentFrame == NULL)
        m_pParentFrame = Frame();

    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    // Takes the first menu bar with a live window; the loop ends as soon as one is found.
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL && m_pMenuBar == NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaMenuBar, bars.GetNext(pos));
        if (CRuzaWindowGuard::HasLiveWindow(bar, bar->GetSafeHwnd()))
            m_pMenuBar = bar;
    }

    if (m_pMenuBar != NULL) {
        m_hWndMenuBar = m_pMenuBar->GetSafeHwnd();
        // From here on the bar points to this page, so OnDestroy or the destructor has to take the
        // pointer back.
        m_pMenuBar->SetMenuPage(this);
        m_hmenuCurr = m_pMenuBar->GetHMenu();
        // Saves the bar as it stands before OnSelChangeFrameMenus below rebuilds it from a menu.
        ArchiveBar(m_hmenuCurr);
        int current = -1;
        if (m_bAutoSet) {
            CWinApp* app = AfxGetApp();
            CList<UINT, UINT> listed;
            for (POSITION pos = app != NULL ? app->GetFirstDocTemplatePosition() : NULL; pos != NULL;) {
                auto* docTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
                // Templates without a shared menu have nothing to edit, and those with the same
                // resource ID share one row.
                if (docTemplate == NULL || docTemplate->m_hMenuShared == NULL ||
                    listed.Find(docTemplate->m_nIDResource) != NULL)
                    continue;
                listed.AddTail(docTemplate->m_nIDResource);
                CString name;
                docTemplate->GetDocString(name, CDocTemplate::fileNewName);
                const int index = m_wndFrameMenus.AddString(name);
                m_wndFrameMenus.SetItemDataPtr(index, docTemplate);
                // Preselects the row whose menu the bar shows now, so opening the page does not
                // switch menus.
                if (docTemplate->m_hMenuShared == m_hmenuCurr)
                    current = index;
            }
        }
        const int defaultItem = m_wndFrameMenus.AddString(RuzaMenuPageLoad(IDS_RUZA_DEFAULT_MENU));
        // NULL item data marks the default menu; the selection, reset and SelectDocTemplateMenu
        // code all depend on it.
        m_wndFrameMenus.SetItemDataPtr(defaultItem, NULL);
        if (current < 0) {
            // No template owns the menu in the bar, so it is treated as the default one.
            // OnResetFrameMenu uses this flag to let m_hmenuCurr follow a reloaded default menu.
            m_bIsDefaultMDIMenu = TRUE;
            current = defaultItem;
        }
        // Has to be set before the call to OnSelChangeFrameMenus, which first saves the bar under
        // this handle.
        m_hmenuSelected = m_hmenuCurr;
        m_wndFrameMenus.SetCurSel(current);
        UpdateData(TRUE);
        OnSelChangeFrameMenus();
    } else {
        m_wndFrameMenus.EnableWindow(FALSE);
        GetDlgItem(IDC_RUZA_MENU_RESET_FRAME_MENU)->EnableWindow(FALSE);
        m_strMenuDescr = RuzaMenuPageLoad(IDS_RUZA_CANT_CUSTOMIZE_MENUS);
        UpdateData(FALSE);
    }

    // Row 0 means no context menu, so real menus start at index 1. The checks for index > 0 and
    // for more than one row rest on this.
    m_wndContextMenus.AddString(RuzaMenuPageLoad(IDS_RUZA_CONTEXT_MENU_NONE));
    m_wndContextMenus.SetCurSel(0);
    if (CRuzaContextMenuManager* manager = GetContextMenuManager()) {
        CStringList names;
        manager->GetMenuNames(names);
        for (POSITION pos = names.GetHeadPosition(); pos != NULL;)
            m_wndContextMenus.AddString(names.GetNext(pos));
        const BOOL any = m_wndContextMenus.GetCount() > 1;
        m_wndContextLabel.EnableWindow(any);
        m_wndContextMenus.EnableWindow(any);
    } else {
        m_wndContextLabel.ShowWindow(SW_HIDE);
        m_wndContextMenus.ShowWindow(SW_HIDE);
        m_wndContextHint.ShowWindow(SW_HIDE);
        m_wndContextFrame.ShowWindow(SW_HIDE);
        m_wndResetContext.ShowWindow(SW_HIDE);
    }

    const auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    const UINT flags = sheet != NULL ? sheet->GetFlags() : 0;
    if ((flags & RUZA_CUSTOMIZE_MENU_SHADOWS) == 0)
        m_wndShadows.ShowWindow(SW_HIDE);
    if ((flags & RUZA_CUSTOMIZE_MENU_ANIMATIONS) == 0) {
        m_wndAnimationLabel.ShowWindow(SW_HIDE);
        m_wndAnimation.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Saves the bar's present content under the given menu. The handle has to be that of the menu the
// bar is showing, or one menu's edits would be stored for another. A NULL menu skips the save,
// which callers use to drop edits.
void CRuzaMenuPage::ArchiveBar(HMENU menu) {
    if (LiveBar() == NULL || menu == NULL)
        return;
    // Leaves no item hot while the bar is being saved.
    m_pMenuBar->OnChangeHot(-1);
    g_RuzaMenuHash.SaveMenuBar(menu, m_pMenuBar);
}

// Switches the bar to the chosen menu in a fixed order: save the edits under the old handle, load
// the new menu, then record its handle. Recording it earlier would file the old edits under the
// new menu.
void CRuzaMenuPage::OnSelChangeFrameMenus() {
    if (LiveBar() == NULL)
        return;
    UpdateData(TRUE);
    ArchiveBar(m_hmenuSelected);
    const int index = m_wndFrameMenus.GetCurSel();
    if (index == CB_ERR) {
        m_strMenuDescr.Empty();
        m_wndIcon.SetIcon(NULL);
        UpdateData(FALSE);
        // With no menu selected, the next ArchiveBar call has no handle and saves nothing.
        m_hmenuSelected = NULL;
        return;
    }
    HMENU menu = NULL;
    HICON icon = NULL;
    // A template row brings its own description, icon and shared menu. The default row has NULL
    // data and takes the icon from the main window's class and the menu from the bar.
    if (auto* docTemplate = static_cast<CMultiDocTemplate*>(m_wndFrameMenus.GetItemDataPtr(index))) {
        docTemplate->GetDocString(m_strMenuDescr, CDocTemplate::regFileTypeName);
        icon = ::LoadIcon(::AfxGetResourceHandle(), MAKEINTRESOURCE(docTemplate->m_nIDResource));
        if (icon == NULL)
            icon = ::LoadIcon(NULL, IDI_APPLICATION);
        menu = docTemplate->m_hMenuShared;
    } else {
        m_strMenuDescr = RuzaMenuPageLoad(IDS_RUZA_DEFAULT_MENU_DESCRIPTION);
        CWnd* main = AfxGetMainWnd();
        if (CRuzaWindowGuard::HasLiveWindow(main))
            icon = (HICON)::GetClassLongPtr(main->GetSafeHwnd(), GCLP_HICON);
        menu = m_pMenuBar->GetDefaultMenu();
    }
    m_pMenuBar->CreateFromMenu(menu, FALSE, FALSE);
    m_wndIcon.SetIcon(icon);
    m_hmenuSelected = menu;
    UpdateData(FALSE);
}

BOOL CRuzaMenuPage::AskReset(const CString& name) const {
    CString question;
    question.Format(RuzaMenuPageLoad(IDS_RUZA_RESET_MENU), (LPCTSTR)name);
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Reloads the chosen menu from its resource and replaces it wherever the page, bar, template or
// frame refers to it. The old handle is destroyed only near the end, once those references have
// moved on.
void CRuzaMenuPage::OnResetFrameMenu() {
    if (LiveBar() == NULL)
        return;
    UpdateData(TRUE);
    const int index = m_wndFrameMenus.GetCurSel();
    if (index == CB_ERR || !AskReset(m_strMenuName))
        return;
    CFrameWnd* frame = Frame();
    // Kept from before any message is sent, so that later checks can tell whether the same window
    // is still there.
    const HWND frameWnd = frame != NULL ? frame->GetSafeHwnd() : NULL;
    HMENU old = NULL;
    HMENU fresh = NULL;
    if (auto* docTemplate = static_cast<CMultiDocTemplate*>(m_wndFrameMenus.GetItemDataPtr(index))) {
        fresh = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(docTemplate->m_nIDResource));
        // A failed load leaves old and fresh both NULL, so the template keeps its menu and nothing
        // is destroyed.
        if (fresh != NULL) {
            old = docTemplate->m_hMenuShared;
            docTemplate->m_hMenuShared = fresh;
            m_pMenuBar->CreateFromMenu(fresh, FALSE, FALSE);
            CRuzaMenuBar::UpdateMDIChildrenMenus(docTemplate);
            if (::IsWindow(frameWnd)) {
                LRESULT reset = 0;
                // The frame may react to the reset in its own way. If Send returns FALSE the
                // method ends without using the page again; otherwise a nonzero reply leads to a
                // new layout of the bar.
                if (!CRuzaWindowGuard::Send(this, frameWnd, VERUDAVODU_RESETMENU, docTemplate->m_nIDResource, 0, &reset))
                    return;
                if (reset)
                    m_pMenuBar->AdjustLayout();
            }
            // Saved only after the frame has answered, so changes its handler made to the bar are
            // stored too.
            g_RuzaMenuHash.SaveMenuBar(fresh, m_pMenuBar);
            // OnDestroy loads m_hmenuCurr back into the bar, so it must not go on naming the menu
            // that is about to be destroyed.
            if (old == m_hmenuCurr)
                m_hmenuCurr = fresh;
        }
    } else if (const UINT resId = m_pMenuBar->GetDefaultMenuResId(); resId != 0) {
        fresh = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(resId));
        if (fresh != NULL) {
            // Has to be read before OnDefaultMenuLoaded gives the bar its new default, or the old
            // handle would be lost.
            old = m_pMenuBar->GetDefaultMenu();
            m_pMenuBar->OnDefaultMenuLoaded(fresh);
            m_pMenuBar->CreateFromMenu(fresh, TRUE, FALSE);
            if (::IsWindow(frameWnd)) {
                LRESULT reset = 0;
                if (!CRuzaWindowGuard::Send(this, frameWnd, VERUDAVODU_RESETMENU, resId, 0, &reset))
                    return;
                if (reset)
                    m_pMenuBar->AdjustLayout();
            }
            // The frame is checked again because the message above may have destroyed it. It keeps
            // default menu handles of its own, which need the new value before the old menu goes.
            if (CRuzaWindowGuard::HasLiveWindow(frame, frameWnd)) {
                if (auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame))
                    mdi->SiteSetDefaultMenu(fresh);
                else if (auto* layerFrame = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame))
                    layerFrame->SiteSetDefaultMenu(fresh);
                frame->m_hMenuDefault = fresh;
            }
            g_RuzaMenuHash.SaveMenuBar(fresh, m_pMenuBar);
            if (m_bIsDefaultMDIMenu || old == m_hmenuCurr)
                m_hmenuCurr = fresh;
        }
    }
    // The page goes on editing the menu the bar now shows: the old one is
    // destroyed below.
    if (fresh != NULL && m_hmenuSelected == old)
        m_hmenuSelected = fresh;
    // Gives the frame the menu in use, which need not be the one just reset: the user may have
    // reset another template's menu.
    if (CRuzaWindowGuard::HasLiveWindow(frame, frameWnd))
        frame->OnUpdateFrameMenu(m_hmenuCurr);
    // The frame gave the bar the menu in use; the page still edits the
    // chosen one, so the bar shows that again (else the next edits would be
    // kept under the chosen menu's handle though made on another menu).
    if (CRuzaMenuBar* bar = LiveBar(); bar != NULL && m_hmenuSelected != NULL && bar->GetHMenu() != m_hmenuSelected)
        bar->CreateFromMenu(m_hmenuSelected, FALSE, FALSE);
    // Nothing reloaded (no resource to reload from): the old menu is still
    // the one in use.
    if (old != NULL && old != fresh)
        g_RuzaMenuHash.DestroyMenu(old);
    if (CRuzaMenuBar* bar = LiveBar()) {
        bar->Invalidate();
        bar->UpdateWindow();
    }
}

// Closes the open context popup, keeping its edits, and opens the one now chosen.
// OnResetContextMenu calls it too, with the same row selected, to close and reopen a popup.
void CRuzaMenuPage::OnSelChangeContextMenus() {
    m_wndResetContext.EnableWindow(FALSE);
    if (GetContextMenuManager() == NULL)
        return;
    // The choice is read before the open popup closes: closing it puts the
    // combo box back on its first row.
    const int index = m_wndContextMenus.GetCurSel();
    CString name;
    if (index > 0)
        m_wndContextMenus.GetLBText(index, name);
    m_uiContextResId = 0;
    if (CRuzaPopupMenu* open = m_pContextMenu) {
        // The popup is saved while its window still exists. The pointer is cleared before
        // WM_CLOSE, so if closing leads back to CloseContextMenu, that finds no match and does not
        // save a second time.
        SaveContextMenu();
        m_pContextMenu = NULL;
        open->SendMessage(WM_CLOSE);
    }
    if (index < 1)
        return;
    m_wndContextMenus.SetCurSel(index);
    m_strContextMenuName = name;
    OpenContextMenu(index);
}

void CRuzaMenuPage::OpenContextMenu(int) {
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    UINT resId = 0;
    // Finds the menu by name and also fetches its resource ID, which OnResetContextMenu later
    // sends to the frame.
    HMENU menu = manager != NULL ? manager->GetMenuByName(m_strContextMenuName, &resId) : NULL;
    if (menu == NULL) {
        ::MessageBeep((UINT)-1);
        return;
    }
    m_uiContextResId = resId;
    // A menu resource is a bar whose entries are popups, so the context menu itself is the first
    // submenu of the loaded menu.
    HMENU popupMenu = ::GetSubMenu(menu, 0);
    if (popupMenu == NULL)
        return;
    auto* popup = new CRuzaPopupMenu(this, m_strContextMenuName);
    popup->m_bAutoDestroy = FALSE;  // the manager owns the menu
    CWnd* top = GetTopLevelFrame();
    if (top == NULL)
        top = GetTopLevelParent();
    // Opens at the position where the last popup was saved. If creation fails the object is
    // deleted here and m_pContextMenu stays NULL, which leaves the Reset button disabled.
    if (!popup->Create(top, m_nContextPopupX, m_nContextPopupY, popupMenu)) {
        delete popup;
        AfxMessageBox(_T("Can't create context menu!"));
        return;
    }
    // Set only after Create has succeeded, so a non-NULL pointer stands for a popup that was
    // really opened.
    m_pContextMenu = popup;
    m_wndResetContext.EnableWindow(TRUE);
}

void CRuzaMenuPage::OnResetContextMenu() {
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    if (manager == NULL || m_pContextMenu == NULL)
        return;
    UpdateData(TRUE);
    if (!AskReset(m_strContextMenuName))
        return;
    HMENU menu = manager->GetMenuByName(m_strContextMenuName);
    if (menu == NULL) {
        ::MessageBeep((UINT)-1);
        return;
    }
    // Refills the open popup from the manager's menu in place of the user's edits.
    m_pContextMenu->GetMenuBar()->ImportFromMenu(::GetSubMenu(menu, 0), FALSE);
    CFrameWnd* frame = Frame();
    // The frame gets the resource ID and the popup, and can adjust the refilled content before it
    // is saved.
    if (CRuzaWindowGuard::HasLiveWindow(frame) &&
        !CRuzaWindowGuard::Send(this, frame->GetSafeHwnd(), VERUDAVODU_RESETCONTEXTMENU, m_uiContextResId,
                                (LPARAM)m_pContextMenu))
        return;
    // Reopens the popup through the normal path: this saves the reset content under the menu's
    // handle, closes the window and opens a new one. The old popup pointer must not be used after
    // this call.
    OnSelChangeContextMenus();
    // Checked again, because reopening may have failed and left no popup.
    if (m_pContextMenu != NULL) {
        m_pContextMenu->RecalcLayout(TRUE);
        m_pContextMenu->GetMenuBar()->Invalidate();
    }
}

// Stores the popup's position for the next one and its content under its menu handle. Both are
// read from the window, so it has to run before the popup closes.
void CRuzaMenuPage::SaveContextMenu() {
    if (!CRuzaWindowGuard::HasLiveWindow(m_pContextMenu))
        return;
    CRect rect;
    m_pContextMenu->GetWindowRect(rect);
    m_nContextPopupX = rect.left;
    m_nContextPopupY = rect.top;
    g_RuzaMenuHash.SaveMenuBar(m_pContextMenu->GetHMenu(), m_pContextMenu->GetMenuBar());
}

// Takes the page's side of a popup closing. A popup that is not the current one is ignored, such
// as one whose pointer was cleared before WM_CLOSE was sent.
void CRuzaMenuPage::CloseContextMenu(CRuzaPopupMenu* menu) {
    if (menu == NULL || menu != m_pContextMenu)
        return;
    SaveContextMenu();
    m_pContextMenu = NULL;
    // The controls may already be gone when a popup closes late, hence the window checks.
    if (::IsWindow(m_wndContextMenus.GetSafeHwnd()))
        m_wndContextMenus.SetCurSel(0);
    if (::IsWindow(m_wndResetContext.GetSafeHwnd()))
        m_wndResetContext.EnableWindow(FALSE);
    m_uiContextResId = 0;
}

// Selects a template's row from code and returns FALSE if the page has no combo box window or no
// such row. Passing NULL selects the default menu, as that row's data is NULL.
BOOL CRuzaMenuPage::SelectDocTemplateMenu(CObject* docTemplate, BOOL keepEdited) {
    if (!::IsWindow(m_wndFrameMenus.GetSafeHwnd()))
        return FALSE;
    for (int i = 0; i < m_wndFrameMenus.GetCount(); ++i) {
        if (m_wndFrameMenus.GetItemDataPtr(i) != docTemplate)
            continue;
        // Without a selected handle, OnSelChangeFrameMenus skips its save, so the edits now in the
        // bar are dropped.
        if (!keepEdited)
            m_hmenuSelected = NULL;
        // Takes over the bar's present menu as the one to return to; it must be read before the
        // call below loads another into the bar.
        if (LiveBar() != NULL)
            m_hmenuCurr = m_pMenuBar->GetHMenu();
        m_wndFrameMenus.SetCurSel(i);
        OnSelChangeFrameMenus();
        return TRUE;
    }
    return FALSE;
}

// Remembers the index at once, because OnDestroy may find the list empty and then uses this value.
void CRuzaMenuPage::OnSelChangeAnimation() {
    m_iMenuAnimationType = m_wndAnimation.GetCurSel();
}

void CRuzaMenuPage::OnDestroy() {
    // The choices as last seen: a closing sheet may already have emptied
    // the combo box's list.
    if (m_wndAnimation.GetCount() > 0)
        m_iMenuAnimationType = m_wndAnimation.GetCurSel();
    m_bMenuShadows = m_wndShadows.GetCheck() == BST_CHECKED;
    // The last of the five items stands for the system default and the others map directly to
    // their index. So 4 gives SYSTEM_DEFAULT_ANIMATION, 2 gives the value 2, and -1 (no selection)
    // is raised to 0.
    CRuzaPopupMenu::SetAnimationType(m_iMenuAnimationType == kRuzaMenuPageAnimationItems - 1
                                         ? CRuzaPopupMenu::SYSTEM_DEFAULT_ANIMATION
                                         : (CRuzaPopupMenu::ANIMATION_TYPE)std::max(0, m_iMenuAnimationType));
    if (CRuzaMenuBar* bar = LiveBar()) {
        if (bar->GetMenuPage() == this)
            bar->SetMenuPage(NULL);
        // Saves the edited menu before the bar goes back to the one in use; the other way round,
        // the edits would be overwritten first.
        ArchiveBar(m_hmenuSelected);
        // The handle is tested with IsMenu because the menu may have been destroyed while the page
        // was open.
        if (m_hmenuCurr != NULL && ::IsMenu(m_hmenuCurr))
            bar->CreateFromMenu(m_hmenuCurr, FALSE, FALSE);
    }
    // LiveBar() returns NULL from now on, so the destructor leaves the bar alone.
    m_pMenuBar = NULL;
    if (CRuzaPopupMenu* open = m_pContextMenu) {
        // Ends any mouse capture or tracking in the popup's bar before its content is saved.
        open->GetMenuBar()->SendMessage(WM_CANCELMODE);
        SaveContextMenu();
        m_pContextMenu = NULL;
        open->SendMessage(WM_CLOSE);
    }
    CRuzaPopupMenu::m_bMenuShadows = m_bMenuShadows;
    CPropertyPage::OnDestroy();
}
