// The button at the end of a toolbar that opens the customize menu and
// lists the buttons that do not fit.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "core/collections.h"

class CRuzaToolBar;

class CCustomizeButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CCustomizeButton)
public:
    CCustomizeButton();
    ~CCustomizeButton() override = default;

    int GetCustomizeCmdId() const { return m_iCustomizeCmdId; }
    const CObList& GetInvisibleButtons() const { return m_lstInvisibleButtons; }
    BOOL IsEnd() const { return m_bIsEnd; }
    BOOL IsOnRebar() const { return m_bOnRebar; }
    CSize GetSizeExtra() const { return m_sizeExtra; }
    CRuzaToolBar* GetParentToolbar() const { return m_pWndParentToolbar; }

    int m_iCustomizeCmdId;       // > 0: the customize glyph is shown
    CObList m_lstInvisibleButtons;  // not empty: the hidden-buttons glyph is shown
    BOOL m_bIsEnd;               // at the toolbar's end
    BOOL m_bOnRebar;             // inside a rebar
    CSize m_sizeExtra;           // drop offset (written by the 2003 toolbar fill)
    BOOL m_bDefaultDraw;         // the button draws its own arrows
    CRuzaToolBar* m_pWndParentToolbar;
};
