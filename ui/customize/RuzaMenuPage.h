// The customize sheet's menu page: the application's menus (one per
// document template, and the context menus) for the user to edit. While it
// exists the frame's menu bar knows it.
#pragma once

#include "core/collections.h"
#include "ui/controls/RuzaPropertyPage.h"

class CRuzaMenuBar;
class CRuzaPopupMenu;

class CRuzaMenuPage : public CRuzaPropertyPage {
    DECLARE_DYNCREATE(CRuzaMenuPage)
public:
    CRuzaMenuPage() = default;
    // Registers with the menu bar (NULL: none) until the window goes.
    explicit CRuzaMenuPage(CRuzaMenuBar* menuBar);
    ~CRuzaMenuPage() override;

    // Selects the template's entry; FALSE when the page does not list the
    // template. keepCurrent leaves the bar's current menu shown.
    BOOL SelectDocTemplateMenu(CObject* docTemplate, BOOL keepCurrent);
    // The context menu being edited closed: the page forgets it.
    void CloseContextMenu(CRuzaPopupMenu* menu);

    // The document templates the page lists, in list order, and the
    // selected entry (-1: none).
    const CArray<CObject*, CObject*>& GetTemplates() const { return m_templates; }
    int GetSelectedTemplate() const { return m_iSelectedTemplate; }
    CRuzaPopupMenu* GetContextMenu() const { return m_pContextMenu; }

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CArray<CObject*, CObject*> m_templates;
    int m_iSelectedTemplate = -1;
    BOOL m_bKeepCurrentMenu = FALSE;
    CRuzaPopupMenu* m_pContextMenu = NULL;  // the context menu being edited; not owned
    CRuzaMenuBar* m_pMenuBar = NULL;        // not owned

private:
    void Unregister();
};
