// A popup menu whose content is a modeless child dialog instead of menu
// items: an edit's browse button drops it under the edit, framed, shadowed
// and placed like any drop-down menu, optionally resizable. A link to the
// edit anchors the popup to the edit's rectangle and tells the edit when the
// popup goes.
#pragma once

#include "ui/toolbars/RuzaDlgPopupMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"

class CRuzaDialog;
class CRuzaParentEditPtr;

class CRuzaDlgPopupMenu : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CRuzaDlgPopupMenu)

public:
    // dialogClass must make a CRuzaDialog; any other object is deleted at
    // once and the popup then fails to open (Create answers FALSE and the
    // caller deletes the popup).
    CRuzaDlgPopupMenu(CWnd* parentEdit, CRuntimeClass* dialogClass, UINT templateId);
    ~CRuzaDlgPopupMenu() override;

    CRuzaPopupMenuBar* GetMenuBar() override { return &m_wndDlgMenuBar; }
    // The parent edit's rectangle through the link, else the base's.
    CWnd* GetParentArea(CRect& rect) override;
    // The base layout, then the dialog fills the popup inside its border,
    // shadow and gripper.
    void RecalcLayout(BOOL notify = TRUE) override;

    // The hosted dialog object (NULL when the class made none); its window
    // exists while the popup is open.
    CRuzaDialog* GetDialog() const { return m_pDlg; }
    UINT GetDialogTemplateId() const { return m_nDlgTemplateId; }
    // Set before Create: the user may size the popup, never below its
    // first size.
    void SetResizable(BOOL resizable) { m_bIsResizable = resizable; }
    BOOL IsResizable() const { return m_bIsResizable; }
    const CRuzaDlgPopupMenuBar& GetDialogBar() const { return m_wndDlgMenuBar; }
    int GetLogoSize() const { return m_nLogoWidth; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaParentEditPtr* m_pParentEditPtr;
    CRuzaDlgPopupMenuBar m_wndDlgMenuBar;
    CRuzaDialog* m_pDlg;
    UINT m_nDlgTemplateId;
};
