// A panel of a ribbon category: its elements, its caption with the
// launcher, and the button it is shown as when collapsed.
#pragma once

#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"

class CRuzaBaseRibbonElement;
class CRuzaRibbonCategory;
class CRuzaRibbonPanelMenu;

class CRuzaRibbonPanel : public CRuzaBaseAccessibleObject {
    DECLARE_DYNCREATE(CRuzaRibbonPanel)
public:
    CRuzaRibbonPanel();
    explicit CRuzaRibbonPanel(LPCTSTR name);
    ~CRuzaRibbonPanel() override;

    // Shown collapsed as its default button (that button's rectangle is
    // not empty).
    BOOL IsCollapsed() const { return !m_btnDefault.m_rect.IsRectEmpty(); }
    // The name the user gave it, else its own.
    CString GetDisplayName() const { return m_strDisplayName.IsEmpty() ? m_strName : m_strDisplayName; }
    // The parent category's scenic look; FALSE without a category.
    BOOL IsScenicLook() const;
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    CRuzaRibbonButton& GetDefaultButton() { return m_btnDefault; }
    CRuzaRibbonLaunchButton& GetLaunchButton() { return m_btnLaunch; }

    // The panel's elements; the panel owns them.
    void Add(CRuzaBaseRibbonElement* element);
    int GetCount() const { return (int)m_arElements.GetSize(); }
    CRuzaBaseRibbonElement* GetElement(int index) const;
    void GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const;
    // The panel holds the element, directly or inside one of its elements.
    BOOL HasElement(const CRuzaBaseRibbonElement* element) const;
    // The element whose popup is open; NULL when none.
    CRuzaBaseRibbonElement* GetDroppedDown() const;
    // The copy of an element among the panel's elements; NULL when none.
    CRuzaBaseRibbonElement* FindByOriginal(CRuzaBaseRibbonElement* original) const;
    // Opens the collapsed panel as a popup; NULL while the panel cannot.
    virtual CRuzaRibbonPanelMenu* ShowPopup(CRuzaBaseRibbonElement* element = NULL);
    BOOL IsMenuMode() const { return m_bMenuMode; }

    CString m_strName;
    CString m_strDisplayName;  // changed by the user; empty: none
    BOOL m_bIsHighlighted;
    CRuzaRibbonDefaultPanelButton m_btnDefault;
    CRuzaRibbonLaunchButton m_btnLaunch;  // command 0: no launcher
    CRuzaRibbonCategory* m_pParent;
    BOOL m_bMenuMode;  // the panel lays its elements out as a menu

protected:
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> m_arElements;
};
