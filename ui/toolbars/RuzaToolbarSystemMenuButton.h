// The icon of a maximised MDI child at the left end of the menu bar: it
// opens the child's system menu, and a double click closes the child.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaToolbarSystemMenuButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CRuzaToolbarSystemMenuButton)
public:
    CRuzaToolbarSystemMenuButton() = default;
    // A NULL icon takes the application's default icon.
    CRuzaToolbarSystemMenuButton(HMENU systemMenu, HICON icon);

    void SetMenu(HMENU systemMenu) { m_hSystemMenu = systemMenu; }
    HMENU GetSysMenu() const { return m_hSystemMenu; }
    HICON GetIcon() const { return m_hSysMenuIcon; }

    void CopyFrom(const CRuzaToolbarButton& src) override;
    // Width of a menu-bar button, the height given.
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // The icon at the left, vertically centred; without an icon the place
    // is filled pure red (kept as the system always drew it).
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    // Closes the child unless its system menu grays the close item.
    void OnDblClk(CWnd* pWnd) override;
    // The menu of the sub-items with the checked, disabled and grayed
    // states of the child's own system menu.
    HMENU CreateMenu() const override;
    // Closes the popup as the menu button does, leaving the items alone.
    void OnCancelMode() override;
    // The chosen system command goes to the active MDI child.
    void OnAfterCreatePopupMenu() override;
    BOOL IsRegularMenuButton() const override { return FALSE; }
    // Never stored with the bar's buttons: maximize mode adds it again.
    BOOL CanBeStored() const override { return FALSE; }

private:
    HICON m_hSysMenuIcon = NULL;
    HMENU m_hSystemMenu = NULL;
};
