// The menu bar's state: one button list per menu in the registry (the
// default menu under id 0, each document template's shared menu under the
// template's id), through the menu hash.
#include "ui/toolbars/RuzaMenuBar.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "afx/mdi.h"
#include "ui/toolbars/RuzaCustomizeLinks.h"
#include "ui/toolbars/RuzaSubMenuIDs.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include <vector>

namespace {

constexpr UINT kHelpHitTest = 0x0366;       // WM_HELPHITTEST: the frame's help id
constexpr LRESULT kResourceHelpBase = 0x20000;  // help ids of resources start here

// The document templates that have a shared menu.
std::vector<CMultiDocTemplate*> MenuTemplates() {
    std::vector<CMultiDocTemplate*> templates;
    CWinApp* app = AfxGetApp();
    if (app == NULL)
        return templates;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
        auto* docTemplate = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
        if (docTemplate != NULL && docTemplate->m_hMenuShared != NULL)
            templates.push_back(docTemplate);
    }
    return templates;
}

}  // namespace

BOOL CRuzaMenuBar::LoadMenuState(LPCTSTR path, int index, UINT resId, HMENU menu, BOOL defaultMenu) {
    // The default menu's list lies under id 0, but its resource is the
    // default menu resource: the original items come from that (from id 0
    // there were none, and every stored list read as made for another
    // resource).
    BuildOriginalItems(defaultMenu ? m_uiDefMenuResId : resId);
    // While the list loads the bar shows this menu: an unreadable list
    // makes the bar restore it from the menu (RestoreOriginalState).
    const HMENU current = m_hMenu;
    m_hMenu = menu;
    m_bLoadingMenuState = TRUE;
    const BOOL loaded = CRuzaToolBar::LoadState(path, index, resId) && !IsResourceChanged() && GetCount() > 0;
    m_bLoadingMenuState = FALSE;
    m_hMenu = current;
    if (loaded) {
        g_RuzaMenuHash.SaveMenuBar(menu, this);
        return TRUE;
    }
    // Missing, unreadable or stale: the bar is built from the menu and the
    // owner told.
    CWnd* owner = GetOwner();
    if (owner == NULL || owner->GetSafeHwnd() == NULL)
        return FALSE;
    // Built from the menu itself: the list the menu hash may still hold
    // for it is the one that could not be read back.
    m_hMenu = NULL;
    CreateFromMenu(menu, defaultMenu, TRUE);
    UINT notifyId = defaultMenu ? m_uiDefMenuResId : resId;
    if (defaultMenu && notifyId == 0) {
        const LRESULT help = owner->SendMessage(kHelpHitTest);
        if (help >= kResourceHelpBase)
            notifyId = (UINT)(help - kResourceHelpBase);
    }
    owner->SendMessage(VERUDAVODU_RESETMENU, notifyId);
    g_RuzaMenuHash.SaveMenuBar(menu, this);
    m_hMenu = menu;
    return FALSE;
}

BOOL CRuzaMenuBar::LoadState(LPCTSTR profile, int index, UINT) {
    const CString path = GetRegistryPath(g_strRuzaMenuBarProfile, profile);
    const BOOL wasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, NULL, FALSE);
    for (CMultiDocTemplate* docTemplate : MenuTemplates())
        LoadMenuState(path, index, docTemplate->m_nIDResource, docTemplate->m_hMenuShared, FALSE);
    if (m_hDefaultMenu != NULL)
        LoadMenuState(path, index, 0, m_hDefaultMenu, TRUE);
    ReloadShownButtons(wasMaximized);
    if (GetSafeHwnd() != NULL)
        AdjustLayout();
    RebuildMnemonicMap();
    return TRUE;
}

BOOL CRuzaMenuBar::SaveState(LPCTSTR profile, int index, UINT) {
    const CString path = GetRegistryPath(g_strRuzaMenuBarProfile, profile);
    const BOOL wasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, NULL, FALSE);
    if (m_hMenu != NULL)
        g_RuzaMenuHash.SaveMenuBar(m_hMenu, this);
    BOOL saved = TRUE;
    for (CMultiDocTemplate* docTemplate : MenuTemplates()) {
        if (g_RuzaMenuHash.LoadMenuBar(docTemplate->m_hMenuShared, this)) {
            BuildOriginalItems(docTemplate->m_nIDResource);
            saved = CRuzaToolBar::SaveState(path, index, docTemplate->m_nIDResource) && saved;
        }
    }
    if (m_hDefaultMenu != NULL && g_RuzaMenuHash.LoadMenuBar(m_hDefaultMenu, this)) {
        BuildOriginalItems(m_uiDefMenuResId);
        saved = CRuzaToolBar::SaveState(path, index, 0) && saved;
    }
    const BOOL loaded = m_hMenu != NULL && g_RuzaMenuHash.LoadMenuBar(m_hMenu, this);
    if (wasMaximized)
        RestoreMaximizeMode(!loaded);
    if (GetSafeHwnd() != NULL) {
        if (!IsExclusiveRow())
            AdjustSizeImmediate(TRUE);
        if (loaded) {
            if (CFrameWnd* frame = GetParentFrame())
                frame->RecalcLayout(TRUE);
            Invalidate();
            UpdateWindow();
        }
        AdjustLayout();
    }
    return saved;
}

void CRuzaMenuBar::ResetAllImages() {
    // A maximised child's buttons stay out of the stored lists.
    const BOOL wasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, NULL, FALSE);
    if (m_hMenu != NULL)
        g_RuzaMenuHash.SaveMenuBar(m_hMenu, this);
    std::vector<HMENU> menus;
    for (CMultiDocTemplate* docTemplate : MenuTemplates())
        menus.push_back(docTemplate->m_hMenuShared);
    if (m_hDefaultMenu != NULL)
        menus.push_back(m_hDefaultMenu);
    for (HMENU menu : menus) {
        if (!g_RuzaMenuHash.LoadMenuBar(menu, this))
            continue;
        CRuzaToolBar::ResetAllImages();
        g_RuzaMenuHash.SaveMenuBar(menu, this);
    }
    ReloadShownButtons(wasMaximized);
}

BOOL CRuzaMenuBar::ReloadShownButtons(BOOL wasMaximized) {
    const BOOL loaded = m_hMenu != NULL && g_RuzaMenuHash.LoadMenuBar(m_hMenu, this);
    if (wasMaximized)
        RestoreMaximizeMode(!loaded);
    if (loaded && GetSafeHwnd() != NULL) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->RecalcLayout(TRUE);
        Invalidate();
        UpdateWindow();
    }
    return loaded;
}

CMultiDocTemplate* CRuzaMenuBar::GetActiveTemplate() const {
    auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
    CMDIChildWnd* child = mdi != NULL && mdi->GetSafeHwnd() != NULL ? mdi->MDIGetActive() : NULL;
    CDocument* document = child != NULL ? child->GetActiveDocument() : NULL;
    return document != NULL ? DYNAMIC_DOWNCAST(CMultiDocTemplate, document->GetDocTemplate()) : NULL;
}

// A frame that still shows a menu about to be destroyed (a frame of the
// class library, or an MDI frame showing a template's menu itself) shows
// its successor instead: its window never keeps a destroyed handle.
void CRuzaMenuBar::ReplaceFrameMenu(HMENU old, HMENU fresh) const {
    const HWND frame = m_pParentWnd != NULL ? m_pParentWnd->GetSafeHwnd() : NULL;
    if (frame != NULL && old != NULL && ::GetMenu(frame) == old) {
        ::SetMenu(frame, fresh);
        ::DrawMenuBar(frame);
    }
}

HMENU CRuzaMenuBar::ReloadTemplateMenus(CMultiDocTemplate*& activeTemplate) {
    activeTemplate = GetActiveTemplate();
    HMENU shown = NULL;
    for (CMultiDocTemplate* docTemplate : MenuTemplates()) {
        // A template whose resource cannot be loaded keeps its menu: it
        // would otherwise be left with none.
        HMENU fresh = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(docTemplate->m_nIDResource));
        if (fresh == NULL)
            continue;
        const HMENU old = docTemplate->m_hMenuShared;
        docTemplate->m_hMenuShared = fresh;
        CreateFromMenu(fresh, FALSE, FALSE);
        g_RuzaMenuHash.SaveMenuBar(fresh, this);
        if (docTemplate == activeTemplate)
            shown = fresh;
        UpdateMDIChildrenMenus(docTemplate);
        ReplaceFrameMenu(old, fresh);
        if (old != fresh)
            g_RuzaMenuHash.DestroyMenu(old);
    }
    return shown;
}

HMENU CRuzaMenuBar::ReloadDefaultMenu() {
    if (m_uiDefMenuResId == 0)
        return NULL;
    HMENU fresh = ::LoadMenu(::AfxGetResourceHandle(), MAKEINTRESOURCE(m_uiDefMenuResId));
    if (fresh == NULL)
        return NULL;
    const HMENU old = m_hDefaultMenu;
    OnDefaultMenuLoaded(fresh);
    CreateFromMenu(fresh, TRUE, FALSE);
    g_RuzaMenuHash.SaveMenuBar(fresh, this);
    // The frame keeps the default menu: it shows it again and destroys it.
    if (CRuzaFrameSite* site = CRuzaFrameSite::Of(m_pParentWnd))
        site->SiteSetDefaultMenu(fresh);
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentWnd))
        frame->m_hMenuDefault = fresh;
    ReplaceFrameMenu(old, fresh);
    if (old != NULL && old != fresh)
        g_RuzaMenuHash.DestroyMenu(old);
    return fresh;
}

// The items of the shown menu again, from the menu itself: its stored list
// is forgotten first.
BOOL CRuzaMenuBar::RebuildShownMenu() {
    if (m_hMenu == NULL || !::IsMenu(m_hMenu))
        return FALSE;
    g_RuzaMenuHash.RemoveMenu(m_hMenu);
    const HMENU menu = m_hMenu;
    m_hMenu = NULL;  // nothing of the old list is kept for it
    return CreateFromMenu(menu, menu == m_hDefaultMenu, TRUE);
}

BOOL CRuzaMenuBar::RestoreOriginalState() {
    if (m_bLoadingMenuState)
        return RebuildShownMenu();
    const CRuzaWindowGuard guard(this);
    if (m_hMenu != NULL && ::IsMenu(m_hMenu))
        g_RuzaMenuHash.SaveMenuBar(m_hMenu, this);
    // The customize button goes with every rebuilt list: a copy comes back
    // at the end.
    CCustomizeButton* customizeCopy = NULL;
    if (m_pCustomizeBtn != NULL) {
        customizeCopy = DYNAMIC_DOWNCAST(CCustomizeButton, m_pCustomizeBtn->GetRuntimeClass()->CreateObject());
        if (customizeCopy != NULL)
            customizeCopy->CopyFrom(*m_pCustomizeBtn);
    }
    if (CRuzaSubMenuIDs* ids = GetSubMenuIDs())
        ids->ReleaseMenuIDs(NULL);
    const BOOL wasMaximized = m_bMaximizeMode;
    SetMaximizeMode(FALSE, NULL, TRUE);

    CMultiDocTemplate* activeTemplate = NULL;
    HMENU shown = ReloadTemplateMenus(activeTemplate);
    const HMENU defaultMenu = ReloadDefaultMenu();
    if (shown == NULL)
        shown = defaultMenu;
    const BOOL result = TRUE;
    // Neither templates nor a default menu resource: nothing to load.
    if (shown != NULL && g_RuzaMenuHash.LoadMenuBar(shown, this)) {
        m_hMenu = shown;
        if (!wasMaximized && GetSafeHwnd() != NULL) {
            if (CFrameWnd* frame = GetParentFrame())
                frame->RecalcLayout(TRUE);
            Invalidate();
            UpdateWindow();
        }
    }
    if (!guard.IsAlive()) {
        delete customizeCopy;
        return result;
    }
    // The MDI frame's OnUpdateFrameMenu would put the native menu back on
    // the frame while it does not hand its menus to the bar: not called.
    if (wasMaximized)
        RestoreMaximizeMode(TRUE);
    if (m_pMenuPage != NULL && activeTemplate != NULL)
        RuzaMenuPageSelectDocTemplate(m_pMenuPage, activeTemplate);
    if (customizeCopy != NULL) {
        if (m_pCustomizeBtn == NULL && InsertButtonObject(customizeCopy, -1) >= 0)
            m_pCustomizeBtn = customizeCopy;
        else
            delete customizeCopy;
    }
    if (GetSafeHwnd() != NULL) {
        AdjustLayout();
        AdjustSizeImmediate(TRUE);
    }
    return result;
}
