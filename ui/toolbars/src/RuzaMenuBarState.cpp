// The menu bar's state: one button list per menu in the registry (the
// default menu under id 0, each document template's shared menu under the
// template's id), through the menu hash.
#include "ui/toolbars/RuzaMenuBar.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuHash.h"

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
    BuildOriginalItems(resId);
    // While the list loads the bar shows this menu: an unreadable list
    // makes the bar restore it from the menu (RestoreOriginalState).
    const HMENU current = m_hMenu;
    m_hMenu = menu;
    const BOOL loaded = CRuzaToolBar::LoadState(path, index, resId) && !IsResourceChanged() && GetCount() > 0;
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
    const BOOL loaded = m_hMenu != NULL && g_RuzaMenuHash.LoadMenuBar(m_hMenu, this);
    if (wasMaximized)
        RestoreMaximizeMode(!loaded);
    if (loaded && GetSafeHwnd() != NULL) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->RecalcLayout(TRUE);
        Invalidate();
        UpdateWindow();
    }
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

// The items of the menu shown, from the menu itself. (Loading fresh menus
// from the resources for the templates and the frame is not built here.)
BOOL CRuzaMenuBar::RestoreOriginalState() {
    if (m_hMenu == NULL || !::IsMenu(m_hMenu))
        return FALSE;
    g_RuzaMenuHash.RemoveMenu(m_hMenu);
    const HMENU menu = m_hMenu;
    m_hMenu = NULL;  // nothing of the old list is kept for it
    return CreateFromMenu(menu, menu == m_hDefaultMenu, TRUE);
}
