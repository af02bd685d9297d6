// A caption button that drops a menu down from its bottom-right corner
// (the tasks pane's pages menu, a floating toolbar's options).
#pragma once

#include "ui/docking/RuzaCaptionButton.h"

class CWnd;

class CRuzaCaptionMenuButton : public CRuzaCaptionButton {
    DECLARE_DYNAMIC(CRuzaCaptionMenuButton)
public:
    CRuzaCaptionMenuButton();
    explicit CRuzaCaptionMenuButton(UINT hit, BOOL leftAlign = FALSE);
    ~CRuzaCaptionMenuButton() override = default;

    // Drawn whatever its enabled flag says.
    void OnDraw(CDC* pDC, BOOL active, BOOL horizontal = TRUE, BOOL maximized = TRUE, BOOL disabled = FALSE) override;
    // Shows the menu at the button's bottom-right corner (screen) for the
    // owner, shown pushed meanwhile, and keeps the chosen command (0 when
    // dismissed). The owner may be destroyed by the menu: the button is
    // then no longer touched (it went with its owner).
    void ShowMenu(HMENU menu, CWnd* owner);

    UINT GetChosenCommand() const { return m_nMenuResult; }
    BOOL IsMenuShown() const { return m_bMenuIsShown; }
    BOOL IsOSMenu() const { return m_bOSMenu; }
    void SetOSMenu(BOOL bOSMenu) { m_bOSMenu = bOSMenu; }

private:
    friend class CRuzaDockingTestPeer;

    UINT m_nMenuResult;     // the command chosen last
    BOOL m_bOSMenu;         // TrackPopupMenu instead of the layer's menus
    BOOL m_bMenuIsShown;
};
