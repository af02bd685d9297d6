// The base of every ribbon element: its rectangle, command, text, state
// flags and where it is shown (category, popup menu bar, quick access
// toolbar).
#pragma once

#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"

class CRuzaRibbonBar;
class CRuzaRibbonCategory;
class CRuzaRibbonPanelMenuBar;

class CRuzaBaseRibbonElement : public CRuzaBaseAccessibleObject {
    DECLARE_DYNAMIC(CRuzaBaseRibbonElement)
public:
    ~CRuzaBaseRibbonElement() override;

    virtual BOOL IsHighlighted() const { return m_bIsHighlighted; }
    virtual BOOL IsFocused() const { return m_bIsFocused; }
    virtual BOOL IsPressed() const { return m_bIsPressed; }
    virtual BOOL IsDisabled() const { return m_bIsDisabled; }
    virtual BOOL IsChecked() const { return m_bIsChecked; }
    virtual BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    // The element itself while its popup is open, else NULL.
    virtual CRuzaBaseRibbonElement* GetDroppedDown() { return m_bIsDroppedDown ? this : NULL; }
    // Gallery icons move with the left arrow key themselves.
    virtual BOOL HandlesLeftArrowKey() const { return FALSE; }
    // The image of a type (0 large, 1 small): none here.
    virtual CSize GetImageSize(int type) const { return CSize(0, 0); }
    virtual void DrawImage(CDC* pDC, int type, CRect rectImage) {}
    // The image a tooltip shows, and its drawing: none here.
    virtual void GetToolTipImageSize(CSize& size, BOOL& large) const;
    virtual void DrawToolTipImage(CDC* pDC, BOOL large, const CRect& rect) {}

    // Shown by a popup menu bar whose panel is in menu mode.
    BOOL IsMenuMode() const;
    // The element's own bar, else its category's, else that of the popup
    // menu bar that shows it; NULL when none.
    CRuzaRibbonBar* GetTopLevelRibbonBar() const;

    const CRect& GetRect() const { return m_rect; }
    UINT GetID() const { return m_nID; }
    const CString& GetText() const { return m_strText; }
    BOOL IsQuickAccessMode() const { return m_bQuickAccessMode; }
    BOOL IsTextAlwaysOnRight() const { return m_bTextAlwaysOnRight; }
    CRuzaRibbonCategory* GetParentCategory() const { return m_pParent; }

    // Fields that the ribbon sets and the looks read.
    CRect m_rect;
    UINT m_nID;  // 0 and -1: none
    CString m_strText;
    BOOL m_bQuickAccessMode;    // a copy held by the quick access toolbar
    BOOL m_bTextAlwaysOnRight;  // small image and text side by side
    BOOL m_bIsHighlighted;
    BOOL m_bIsFocused;
    BOOL m_bIsPressed;
    BOOL m_bIsDisabled;
    BOOL m_bIsChecked;
    BOOL m_bIsDroppedDown;
    BOOL m_bIsVisible;  // set by a buttons group during its layout
    CRuzaRibbonCategory* m_pParent;
    CRuzaRibbonPanelMenuBar* m_pParentMenu;
    CRuzaRibbonBar* m_pRibbonBar;

protected:
    CRuzaBaseRibbonElement();
};
