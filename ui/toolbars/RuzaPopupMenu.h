// The window of every drop-down and context menu of the layer.
#pragma once

#include "afx/docview.h"
#include "core/archive.h"

class CRuzaBaseRibbonElement;
class CRuzaToolbarMenuButton;

class CRuzaPopupMenu : public CMiniFrameWnd {
    DECLARE_SERIAL(CRuzaPopupMenu)
public:
    CRuzaPopupMenu();
    ~CRuzaPopupMenu() override = default;

    enum class DropDirection { None = 0, Bottom = 1, Top = 2, Right = 3, Left = 4 };

    CRuzaToolbarMenuButton* GetParentButton() const { return m_pParentBtn; }
    // The popup menu that opened this one; NULL for a top-level popup.
    CRuzaPopupMenu* GetParentPopupMenu() const;
    // The item at that position of the menu's bar; NULL when out of range
    // or when the menu has no bar yet.
    CRuzaToolbarMenuButton* GetMenuItem(int index) const;
    // Marks the menu as having switched its opening animation off.
    void DisableAnimation(BOOL disable = TRUE) { m_bAnimationDisabled = disable; }
    BOOL IsAnimationDisabled() const { return m_bAnimationDisabled; }
    BOOL IsShown() const { return m_bShown; }
    BOOL IsRightAlign() const { return m_bRightAlign; }
    DropDirection GetDropDirection() const { return m_DropDirection; }
    // 2 by default; 0: two image columns.
    int GetGutterMode() const { return m_nGutterMode; }

    // Popup menus (and the XP menu-button shadow) get shadows only while
    // this is set.
    static BOOL m_bMenuShadows;
    // The opening animation of every popup: 0 none, 1 unfold, 2 slide,
    // 3 fade, 999 follow the system's menu settings (see
    // CRuzaDisableMenuAnimation::Resolve).
    static inline int m_AnimationType = 0;

    // Links the popup and the ribbon element that opened it both ways; the
    // element clears the link in its destructor.
    void SetParentRibbonElement(CRuzaBaseRibbonElement* element);
    CRuzaBaseRibbonElement* GetParentRibbonElement() const { return m_pParentRibbonElement; }
    // TRUE while the popup sends its command; the element does not close it
    // then.
    BOOL IsSendingCommand() const { return m_bSendingCommand; }
    // Closes the popup window.
    void CloseMenu(BOOL setFocus = FALSE);
    // The one process-wide active popup menu; NULL when none.
    static CRuzaPopupMenu* GetActiveMenu() { return m_pActivePopupMenu; }
    // Makes the popup the active one (NULL: none is).
    static BOOL ActivatePopupMenu(CFrameWnd* frame, CRuzaPopupMenu* menu);
    // Refreshes the shadows of the active menus over a screen rectangle.
    static void UpdateAllShadows(const RECT* rectScreen = NULL);

    static CRuzaPopupMenu* m_pActivePopupMenu;
    // The frame popups register with, and the layer's active frame that
    // buttons and bars prefer to their own top-level frame; only in-place
    // frames set it. NULL: the popup's own top-level frame.
    static CWnd* m_pGlobalTopLevelFrame;

    CRuzaBaseRibbonElement* m_pParentRibbonElement;
    BOOL m_bSendingCommand;
    // Checked by the popup's WM_DESTROY handling before it tells its parent
    // element; the element clears it when it closes the popup itself.
    BOOL m_bNotifyParentOnDestroy;

    CRuzaToolbarMenuButton* m_pParentBtn;
    // A scroll bar replaces the scroll buttons (drop-down lists set it);
    // handed to the menu bar at Create.
    BOOL m_bDropDownListMode;
    DropDirection m_DropDirection;
    BOOL m_bRightAlign;
    BOOL m_bShown;
    int m_nGutterMode;

protected:
    BOOL m_bAnimationDisabled;
};
