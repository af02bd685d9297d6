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
    BOOL IsZeroSize() const { return m_bZeroSize; }

    // The menu button's copy with the customize command and flags; the
    // hidden buttons are not copied.
    void CopyFrom(const CRuzaToolbarButton& src) override;
    // Takes the toolbar it enters; the layout clears the zero size.
    void OnChangeParentWnd(CWnd* pWndParent) override;
    // The chevron's width (horizontal bar) or height (vertical bar) around
    // the glyph; 0 by 0 while the zero-size flag is set or the bar floats.
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // The look's fill, the customize arrow and the hidden-buttons chevron
    // as glyphs, and the border of a pushed or hot button; no text.
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;

    int m_iCustomizeCmdId;       // > 0: the customize glyph is shown
    CObList m_lstInvisibleButtons;  // not empty: the hidden-buttons glyph is shown
    BOOL m_bIsEnd;               // at the toolbar's end
    BOOL m_bOnRebar;             // inside a rebar
    CSize m_sizeExtra;           // drop offset (written by the 2003 toolbar fill)
    BOOL m_bDefaultDraw;         // the button draws its own arrows
    CRuzaToolBar* m_pWndParentToolbar;
    BOOL m_bZeroSize;            // the layout wants no room for it
};
