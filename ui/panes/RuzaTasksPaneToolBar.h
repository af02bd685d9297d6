// The tasks pane's navigation toolbar: back, forward, home, the pages menu
// button and a close button that never shows.
#pragma once

#include "core/collections.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaTasksPane;
class CRuzaTasksPaneHistoryButton;

// Back, forward, home and close of a toolbar without history drop-downs.
class CRuzaTasksPaneNavigateButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaTasksPaneNavigateButton)
public:
    CRuzaTasksPaneNavigateButton() = default;
    CRuzaTasksPaneNavigateButton(UINT id, int image, LPCTSTR text, BOOL userImage = FALSE)
        : CRuzaToolbarButton(id, image, text, userImage, TRUE) {}
};

// The pages menu button; the menu is the pane's pages menu.
class CRuzaTasksPaneMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CRuzaTasksPaneMenuButton)
public:
    CRuzaTasksPaneMenuButton() = default;
    CRuzaTasksPaneMenuButton(UINT id, HMENU menu, int image, LPCTSTR text = NULL)
        : CRuzaToolbarMenuButton(id, menu, image, text) {}

    // The owning pane becomes the parent when it is a tasks pane.
    void OnChangeParentWnd(CWnd* parent) override;
    HMENU CreateMenu() const override;
    // The pages menu drops aligned with the button's left edge.
    CRuzaPopupMenu* CreatePopupMenu() override;
    CRuzaTasksPane* GetOwningPane() const { return m_pParentTaskPane; }

protected:
    CRuzaTasksPane* m_pParentTaskPane = NULL;
};

// Back or forward with a drop-down of the pages before or after the shown one.
class CRuzaTasksPaneHistoryButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CRuzaTasksPaneHistoryButton)
public:
    CRuzaTasksPaneHistoryButton() = default;
    CRuzaTasksPaneHistoryButton(UINT id, int image, LPCTSTR text, BOOL userImage = FALSE);

    void OnChangeParentWnd(CWnd* parent) override;
    // Remembers whether the click opened the drop-down: the popup forgets
    // it when it closes, before the chosen item's command arrives.
    BOOL OnClick(CWnd* wnd, BOOL delay = TRUE) override;
    BOOL IsDropDownOpened() const { return m_bDropDownOpened; }
    // The drop-down lists the pages before (back) or after (forward) the
    // shown one, nearest first; each item carries the button's command.
    void RebuildMenu();
    CRuzaTasksPane* GetOwningPane() const { return m_pParentTaskPane; }
    const CStringList& GetPageNames() const { return m_lstPages; }

protected:
    CRuzaTasksPane* m_pParentTaskPane = NULL;
    CStringList m_lstPages{10};
    BOOL m_bDropDownOpened = FALSE;
};

class CRuzaTasksPaneToolBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaTasksPaneToolBar)
    friend class CRuzaTasksPane;

public:
    CRuzaTasksPaneToolBar() = default;
    ~CRuzaTasksPaneToolBar() override = default;

    void AdjustLayout() override;
    // The base layout, then the pages button stretches to the right end and
    // the close button is hidden.
    void AdjustLocations() override;
    BOOL GetButtonToolTipText(CRuzaToolbarButton* button, CString& text) override;

    // Every pages menu button takes the name as its text.
    void SetPageName(LPCTSTR name);
    void RebuildHistoryMenus();
    CRuzaTasksPaneHistoryButton* GetBackHistoryButton() const { return m_pBtnBack; }
    CRuzaTasksPaneHistoryButton* GetForwardHistoryButton() const { return m_pBtnForward; }
    CRuzaToolbarButton* FindByCommand(UINT command) const;
    CRuzaTasksPaneMenuButton* GetPagesButton() const;
    // The command update of the buttons, answered by the owner (the pane).
    void UpdateButtons(CCmdTarget* target);

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaTasksPaneHistoryButton* m_pBtnBack = NULL;
    CRuzaTasksPaneHistoryButton* m_pBtnForward = NULL;
};
