// The item at the bottom of a personalised menu that shows the rarely used
// commands too: the look's expand glyph; a click, or resting on it for twice
// the menu delay, opens the menu again with all its items.
#pragma once

#include "ui/toolbars/RuzaToolbarMenuButton.h"

class CRuzaShowAllButton : public CRuzaToolbarMenuButton {
    DECLARE_DYNCREATE(CRuzaShowAllButton)
public:
    CRuzaShowAllButton() = default;
    ~CRuzaShowAllButton() override = default;

    // 50 wide, as high as the look's show-all item.
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;
    // The look's expand glyph inside the item's background and border.
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE,
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabled = FALSE) override;
    // Inside a popup menu's item bar: expands the menu at once, or, with
    // delay (the pointer rests on the item) and the delay setting on, after
    // twice the menu delay. FALSE outside a popup menu bar, and without
    // delay when the bar is in no popup menu. The item may be gone when
    // this returns: expanding rebuilds the menu's items.
    BOOL OnClick(CWnd* parent, BOOL delay = TRUE) override;
    // The item's "popup" is the whole menu: opening it expands the menu.
    BOOL OpenPopupMenu(CWnd* parent = NULL) override { return OnClick(parent, FALSE); }
    // "Expand (Ctrl+Down)"; FALSE without tool information.
    INT_PTR OnToolHitTest(const CWnd* pWnd, tagTOOLINFOW* pTI) override;
    // A reader hears the item by the text of its tooltip, with Ctrl+Down as
    // its key. An obvious fault mended: the buttons' rule names an item by
    // its text or command, and this one has neither, so a reader heard an
    // item without a name.
    BOOL SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) override;
};
