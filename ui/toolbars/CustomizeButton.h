// The button at the end of a toolbar that opens the customize menu and
// lists the buttons that do not fit.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "core/collections.h"

#include <utility>
#include <vector>

class CRuzaToolBar;

class CCustomizeButton : public CRuzaToolbarMenuButton {
    DECLARE_SERIAL(CCustomizeButton)
public:
    CCustomizeButton();
    CCustomizeButton(int customizeCmd, const CString& customizeText);
    ~CCustomizeButton() override = default;

    int GetCustomizeCmdId() const { return m_iCustomizeCmdId; }
    const CString& GetCustomizeText() const { return m_strCustomizeText; }
    // The "Add or Remove Buttons" item (with the bar's entries and the
    // customize command) into a popup; a floating frame's menu button
    // opens it too.
    void AddQuickCustomizeItems(CRuzaPopupMenu* popup);
    const CObList& GetInvisibleButtons() const { return m_lstInvisibleButtons; }
    BOOL IsEnd() const { return m_bIsEnd; }
    BOOL IsOnRebar() const { return m_bOnRebar; }
    CSize GetSizeExtra() const { return m_bExtraSizeUsed ? m_sizeExtra : CSize(0, 0); }
    CRuzaToolBar* GetParentToolbar() const { return m_pWndParentToolbar; }
    // At the end of its bar and outside a rebar: takes how far the bar's
    // window reaches past the button (below it on a horizontal bar, to its
    // right on a vertical one), the room the looks' customize area fills.
    void UpdateSizeExtra();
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
    // The menu button's cancel; a chevron with an extra painted area is
    // redrawn by its bar.
    void OnCancelMode() override;
    BOOL CanBeStored() const override { return FALSE; }
    BOOL IsEditable() const override { return FALSE; }
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    // The hidden buttons, then the customize entry or the add-or-remove
    // menus; NULL in customize mode.
    CRuzaPopupMenu* CreatePopupMenu() override;
    // An item of the popup was chosen: the hidden button it stands for runs
    // as if clicked on the bar. FALSE when the item stands for none.
    BOOL InvokeCommand(CRuzaPopupMenuBar* menuBar, const CRuzaToolbarButton* item);

    int m_iCustomizeCmdId;          // > 0: the customize glyph and entry
    CString m_strCustomizeText;     // the customize entry's label
    CRuzaToolBar* m_pWndParentToolbar;
    BOOL m_bZeroSize;               // the layout wants no room for it
    BOOL m_bDefaultDraw;            // cleared by a look that draws the glyphs itself
    CSize m_sizeExtra;              // painted beyond the button (the 2003 look's fill)
    BOOL m_bExtraSizeUsed;          // the extra size applies
    BOOL m_bOnRebar;                // the bar lies in a rebar
    BOOL m_bMenuRightAlign;         // the popup opens with its right edge at the anchor
    CObList m_lstInvisibleButtons;  // clipped by the layout; not empty: the chevron glyph
    BOOL m_bIsEnd;                  // at the toolbar's end

private:
    // Each item of the open popup that stands for a hidden button, with
    // that button: kept when the popup is built, so that a choice never
    // runs a neighbour (the items belong to the popup, the buttons to the
    // bar).
    std::vector<std::pair<const CRuzaToolbarButton*, CRuzaToolbarButton*>> m_itemButtons;
};
