// A panel of a ribbon category: its elements, its caption with the
// launcher, and the button it is shown as when collapsed.
#pragma once

#include "ui/foundation/RuzaBaseAccessibleObject.h"
#include "core/cstring.h"
#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"

class CRuzaRibbonCategory;

class CRuzaRibbonPanel : public CRuzaBaseAccessibleObject {
    DECLARE_DYNCREATE(CRuzaRibbonPanel)
public:
    CRuzaRibbonPanel();
    explicit CRuzaRibbonPanel(LPCTSTR name);
    ~CRuzaRibbonPanel() override = default;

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

    CString m_strName;
    CString m_strDisplayName;  // changed by the user; empty: none
    BOOL m_bIsHighlighted;
    CRuzaRibbonDefaultPanelButton m_btnDefault;
    CRuzaRibbonLaunchButton m_btnLaunch;  // command 0: no launcher
    CRuzaRibbonCategory* m_pParent;
};
