// The Office 2007 look's menus: popup borders by the menu's kind, highlighted
// and rarely-used items, checks, item separators, scroll and resize bars,
// tear-off captions, the show-all item and the MDI system buttons of the
// menu bar.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

namespace {

// The style type whose ribbon category and panel popups take the
// category's back as their border.
constexpr int kMenus2007CategoryBorderType = 10;
// Glyphs of the menu glyph strip for the scroll buttons.
constexpr int kMenus2007GlyphScrollDown = 0;
constexpr int kMenus2007GlyphScrollUp = 7;
// Resize kinds of resizable popups.
constexpr int kMenus2007ResizeHV = 1;
constexpr int kMenus2007ResizeHVT = 3;
// Rows of the caption button strips.
constexpr int kMenus2007RowDisabled = 3;

}  // namespace

// ==================================================================== borders

void CRuzaVisualManager2007::OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) {
    // Without a device context, a menu or a drawable style the 2003 look takes over; the pointers
    // are tested here because the code below uses them directly.
    if (pDC == NULL || menu == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawMenuBorder(pDC, menu, rect);
        return;
    }
    CRuzaPopupMenuBar* menuBar = menu->GetMenuBar();
    // The runtime class test makes the static_cast below valid. When DrawRibbonPopupBorder returns
    // FALSE, the ribbon popup goes on to the same choice of border as an ordinary menu.
    if (menuBar != NULL && menuBar->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPanelMenuBar))) {
        auto* ribbonBar = static_cast<CRuzaRibbonPanelMenuBar*>(menuBar);
        if (DrawRibbonPopupBorder(pDC, ribbonBar, rect)) {
            return;
        }
    }
    // The bar the chain of menus was opened from.
    CRuzaBaseControlBar* origin = NULL;
    // Each pass overwrites origin, so the outermost button's parent wins. A submenu of a toolbar's
    // menu first yields the popup's own bar and then the toolbar, and so counts as opened from the
    // toolbar. A parent that is not a control bar resets origin to NULL.
    for (CRuzaPopupMenu* current = menu; current != NULL && current->GetParentButton() != NULL;
         current = current->GetParentPopupMenu()) {
        CWnd* parent = current->GetParentButton()->GetParentWnd();
        origin = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, parent);
    }
    // No origin means the menu has no parent button, or its outermost button sits in a window that
    // is not a control bar. Those menus, and chains that end in a popup's own bar, get the 2007
    // frame.
    if (origin == NULL || origin->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        m_popup.m_ctrlPopupBorder.DrawFrame(pDC, rect);
        return;
    }
    // Menus dropped from a menu bar or a toolbar keep the 2003 border.
    CRuzaVisualManager2003::OnDrawMenuBorder(pDC, menu, rect);
}

// TRUE means the border is settled, even when nothing was drawn, and keeps OnDrawMenuBorder from
// adding a menu border. The order of the tests matters, since a bar may meet several of them and
// the first match decides.
BOOL CRuzaVisualManager2007::DrawRibbonPopupBorder(CDC* pDC, CRuzaRibbonPanelMenuBar* bar, const CRect& rect) {
    if (bar->IsMainPanel()) {
        (m_ribbon.m_ctrlRibbonMainPanel.IsValid() ? m_ribbon.m_ctrlRibbonMainPanel : m_popup.m_ctrlPopupBorder).DrawFrame(pDC, rect);
        return TRUE;
    }
    // Menu mode is tested before the category, floaty and panel cases, so such a popup gets a
    // menu's border whatever else it shows.
    if (bar->IsMenuMode()) {
        return FALSE;
    }
    // The quick access toolbar's customize popup.
    if (bar->IsQuickAccessOverflow() && m_ribbon.m_ctrlRibbonBorder_QAT.IsValid()) {
        m_ribbon.m_ctrlRibbonBorder_QAT.DrawFrame(pDC, rect);
        return TRUE;
    }
    if (bar->GetCategory() != NULL) {
        // A minimized ribbon's category: no border outside style type 10.
        if (m_nType == kMenus2007CategoryBorderType) {
            m_ribbon.m_ctrlRibbonCategoryBack.DrawFrame(pDC, rect);
        }
        return TRUE;
    }
    // If the floaty frame is not loaded, the popup can still be matched by the panel test below.
    if (bar->IsFloatyMode() && m_ribbon.m_ctrlRibbonBorder_Floaty.IsValid()) {
        m_ribbon.m_ctrlRibbonBorder_Floaty.DrawFrame(pDC, rect);
        return TRUE;
    }
    // Outside style type 10, a panel popup with no loaded panel frame stays borderless, because
    // TRUE is still returned.
    if (bar->GetPanel() != NULL) {
        if (m_nType == kMenus2007CategoryBorderType) {
            m_ribbon.m_ctrlRibbonCategoryBack.DrawFrame(pDC, rect);
        } else if (m_ribbon.m_ctrlRibbonBorder_Panel.IsValid()) {
            m_ribbon.m_ctrlRibbonBorder_Panel.DrawFrame(pDC, rect);
        }
        return TRUE;
    }
    return FALSE;
}

// The border of a ribbon popup by what it shows, as its frame is chosen.
int CRuzaVisualManager2007::GetRibbonPanelMenuShadowDepth(CRuzaPopupMenu* popup) {
    // The depth is mostly the left side width of the frame that DrawRibbonPopupBorder draws, so
    // the tests run in the same order there and here. A change to one chain needs a look at the
    // other.
    if (!IsDrawable() || popup == NULL) {
        return GetMenuShadowDepth();
    }
    auto* bar = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenuBar, popup->GetMenuBar());
    if (bar == NULL) {
        return GetMenuShadowDepth();
    }
    if (bar->IsMainPanel()) {
        CRuzaRibbonBar* ribbon = bar->GetTopLevelRibbonBar();
        // Only a scenic ribbon takes the depth from the main panel's frame. Another look, or no
        // top-level ribbon bar, gives the ordinary menu depth.
        return ribbon != NULL && ribbon->IsScenicLook() ? m_ribbon.m_ctrlRibbonMainPanel.GetParams().m_rectSides.left
                                                        : GetMenuShadowDepth();
    }
    // A popup in menu mode has a menu's own look.
    if (bar->IsMenuMode()) {
        return GetMenuShadowDepth();
    }
    if (bar->IsQuickAccessOverflow()) {
        if (m_ribbon.m_ctrlRibbonBorder_QAT.IsValid()) {
            return m_ribbon.m_ctrlRibbonBorder_QAT.GetParams().m_rectSides.left;
        }
        // Unlike the border code, this branch always ends here: with no frame loaded, the overflow
        // popup gets the menu depth in style type 10 and 0 otherwise.
        return m_nType == kMenus2007CategoryBorderType ? GetMenuShadowDepth() : 0;
    }
    // Category popups get 0 in each style type, including type 10, where a frame is drawn.
    if (bar->GetCategory() != NULL) {
        return 0;
    }
    if (bar->IsFloatyMode() && m_ribbon.m_ctrlRibbonBorder_Floaty.IsValid()) {
        return m_ribbon.m_ctrlRibbonBorder_Floaty.GetParams().m_rectSides.left;
    }
    // A panel popup in style type 10 skips this branch and ends with the menu depth below.
    if (bar->GetPanel() != NULL && m_nType != kMenus2007CategoryBorderType) {
        return m_ribbon.m_ctrlRibbonBorder_Panel.IsValid() ? m_ribbon.m_ctrlRibbonBorder_Panel.GetParams().m_rectSides.left
                                                           : 0;
    }
    return GetMenuShadowDepth();
}

// ==================================================================== items

void CRuzaVisualManager2007::OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect,
                                                      CBrush*& brush) {
    if (pDC == NULL || button == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnFillHighlightedMenuItem(pDC, button, rect, brush);
        return;
    }
    // Image 1 of the highlight pair is for disabled items, image 0 for the rest. The item is
    // painted directly, so the caller's brush reference is left as it came.
    const BOOL disabled = (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0;
    m_menuItem.m_ctrlMenuHighlighted[disabled ? 1 : 0].Draw(pDC, rect, 0);
}

COLORREF CRuzaVisualManager2007::GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::GetHighlightedMenuItemTextColor(button);
    }
    return m_text.m_clrMenuTextHighlighted;
}

BOOL CRuzaVisualManager2007::IsHighlightWholeMenuItem() {
    return TRUE;
}

COLORREF CRuzaVisualManager2007::GetMenuItemTextColor(CRuzaToolbarMenuButton* button, BOOL highlighted,
                                                     BOOL disabled) {
    // The fallback names CRuzaVisualManager itself, not the 2003 class that most methods here fall
    // back to.
    if (!IsDrawable()) {
        return CRuzaVisualManager::GetMenuItemTextColor(button, highlighted, disabled);
    }
    // The highlight does not change the colour.
    return disabled ? m_text.m_clrMenuTextDisabled : m_text.m_clrMenuText;
}

void CRuzaVisualManager2007::OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnHighlightRarelyUsedMenuItems(pDC, rect);
        return;
    }
    // Only the image column is tinted, not the whole item. With rect.left 10, images 16 wide and a
    // margin of 3, the column runs from 9 to 9 + 16 + 6 + 2 = 33.
    CRect column = rect;
    column.left = rect.left - 1;
    column.right = column.left + CRuzaToolBar::GetMenuImageSize().cx + 2 * GetMenuImageMargin() + 2;
    pDC->FillRect(column, &m_brRarelyUsedBackground);
}

void CRuzaVisualManager2007::OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect,
                                            BOOL highlighted, BOOL radio) {
    CRuzaToolBarImages& strip = radio ? m_menuItem.m_MenuItemMarkerR : m_menuItem.m_MenuItemMarkerC;
    if (pDC == NULL || !IsDrawable() || strip.GetCount() == 0) {
        CRuzaVisualManager::OnDrawMenuCheck(pDC, button, rect, highlighted, radio);
        return;
    }
    const CSize size = strip.GetImageSize();
    CRect source(0, 0, size.cx, size.cy);
    // Row 0 is the default source; a disabled item moves one image height down, so 16 by 16 marks
    // are read from y 16 to 32. A strip with a single row leaves a disabled item without a mark.
    if (button != NULL && (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0) {
        // The disabled row, when the strip holds one.
        if (GetStripRows(strip) < 2) {
            return;
        }
        source.OffsetRect(0, size.cy);
    }
    // This must come before the temporary flip below, which relies on the strip being in its
    // recorded direction.
    KeepMenuMarksInDirection();
    const BOOL rtl = GetGlobalData().isRTL != 0;
    // In a right-to-left layout the shared strip is flipped for this one draw and flipped back
    // afterwards. The second flip keeps the strip in step with m_bMenuMarkMirrored, which is not
    // updated here.
    if (rtl) {
        strip.Mirror();
    }
    strip.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre, source);
    if (rtl) {
        strip.Mirror();
    }
}

void CRuzaVisualManager2007::KeepMenuMarksInDirection() {
    // Normalised to 0 or 1 so that it can be compared with the stored flags.
    const BOOL rtl = GetGlobalData().isRTL != 0;
    for (int i = 0; i < 2; ++i) {
        CRuzaToolBarImages& strip = i == 0 ? m_menuItem.m_MenuItemMarkerC : m_menuItem.m_MenuItemMarkerR;
        // Mirror() flips the bitmap in place, so the flag guards against flipping it again on the
        // next draw. The flag changes only after a successful flip; a strip that is not loaded or
        // fails to flip is tried again on the next call.
        if (m_menuItem.m_bMenuMarkMirrored[i] != rtl && strip.GetStripBitmap() != NULL && strip.Mirror()) {
            m_menuItem.m_bMenuMarkMirrored[i] = rtl;
        }
    }
}

void CRuzaVisualManager2007::OnDrawMenuItemVertSeparator(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect,
                                                        BOOL highlighted, BOOL unused) {
    if (pDC == NULL || !IsDrawable() || !m_menuItem.m_ctrlMenuButtonBorder.IsValid()) {
        CRuzaVisualManager::OnDrawMenuItemVertSeparator(pDC, button, rect, highlighted, unused);
        return;
    }
    // The line straddles the left edge, two pixels wide. For a rect with left 100, top 0 and
    // bottom 22 it is x 99 to 101, y 1 to 21.
    CRect line(rect.left - 1, rect.top + 1, rect.left + 1, rect.bottom - 1);
    if (highlighted) {
        m_menuItem.m_ctrlMenuButtonBorder.Draw(pDC, line, 0);
        return;
    }
    // The plain separator is shorter and one pixel wide: in the same example x 99 to 100, y 4 to
    // 18.
    line.DeflateRect(0, 3);
    line.right -= 1;
    CBrush brush(GetGlobalData().colorButtonShadow);
    pDC->FillRect(line, &brush);
}

BOOL CRuzaVisualManager2007::IsCheckedMenuImageUnframed() {
    return FALSE;
}

void CRuzaVisualManager2007::OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state,
                                                   BOOL horizontal) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawMenuButtonBorder(pDC, button, rect, state, horizontal);
        return;
    }
    // The old pen is kept and selected again at the end, so that the context does not hold this
    // pen after the call.
    CPen* previous = pDC->SelectObject(HighlightBorderPen());
    // A horizontal layout gets a vertical line on the left edge, otherwise a line runs along the
    // top. Both stop short of the corners, and LineTo leaves out its end point: for top 0 and
    // bottom 22, y 2 to 19 is drawn.
    if (horizontal) {
        pDC->MoveTo(rect.left, rect.top + 2);
        pDC->LineTo(rect.left, rect.bottom - 2);
    } else {
        pDC->MoveTo(rect.left + 2, rect.top);
        pDC->LineTo(rect.right - 2, rect.top);
    }
    pDC->SelectObject(previous);
}

// ==================================================================== scroll, resize, tear-off, show all

void CRuzaVisualManager2007::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted,
                                                   BOOL pressed, BOOL disabled) {
    // The second renderer serves the down button only when it is loaded; otherwise both directions
    // share the first.
    CRuzaControlRenderer& renderer =
        scrollDown && m_menuItem.m_ctrlMenuScrollBtn[1].IsValid() ? m_menuItem.m_ctrlMenuScrollBtn[1] : m_menuItem.m_ctrlMenuScrollBtn[0];
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawMenuScrollButton(pDC, rect, scrollDown, highlighted, pressed, disabled);
        return;
    }
    // Pressed and disabled draw as the others.
    rect.top -= 1;
    // The rect was raised by one pixel at the top, and the glyph is centred in that same enlarged
    // rect, so back and glyph stay aligned.
    renderer.Draw(pDC, rect, highlighted ? 1 : 0);
    CRuzaMenuGlyphImages::DrawCentered(pDC, scrollDown ? kMenus2007GlyphScrollDown : kMenus2007GlyphScrollUp, rect, 0);
}

void CRuzaVisualManager2007::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode) {
    // Any mode other than the two named ones takes the vertical grip. The strip is chosen before
    // the checks because the fallback also depends on whether this particular strip has images.
    CRuzaToolBarImages& grip = gripperMode == kMenus2007ResizeHV    ? m_popup.m_PopupResizeBar_HV
                               : gripperMode == kMenus2007ResizeHVT ? m_popup.m_PopupResizeBar_HVT
                                                                     : m_popup.m_PopupResizeBar_V;
    if (pDC == NULL || !IsDrawable() || !m_popup.m_ctrlPopupResizeBar.IsValid() || grip.GetCount() == 0) {
        CRuzaVisualManagerXP::OnDrawMenuResizeBar(pDC, rect, gripperMode);
        return;
    }
    m_popup.m_ctrlPopupResizeBar.Draw(pDC, rect, 0);
    // The HV grip sits at the far end on both axes, the HVT grip at the far end on one and the
    // near end on the other, and the vertical grip in the middle.
    if (gripperMode == kMenus2007ResizeHV) {
        grip.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignFar);
    } else if (gripperMode == kMenus2007ResizeHVT) {
        grip.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignNear);
    } else {
        grip.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
    }
}

void CRuzaVisualManager2007::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) {
    if (pDC == NULL || !IsDrawable() || m_bars.m_ToolBarTear.GetCount() == 0) {
        CRuzaVisualManager2003::OnDrawTearOffCaption(pDC, rect, active);
        return;
    }
    // Painted from back to front: bar background, highlight if active, then the grip image, which
    // would be covered in another order.
    pDC->FillRect(rect, &m_brBarBackground);
    if (active) {
        m_menuItem.m_ctrlMenuHighlighted[0].Draw(pDC, rect, 0);
    }
    m_bars.m_ToolBarTear.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
}

int CRuzaVisualManager2007::GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) {
    if (!IsDrawable() || !m_menuItem.m_ctrlMenuItemShowAll.IsValid()) {
        return CRuzaVisualManager2003::GetShowAllMenuItemsHeight(pDC, sizeDefault);
    }
    // The image height plus 6 pixels, so a 10 pixel image gives a 16 pixel item; the default size
    // is not used. OnDrawShowAllMenuItems tests the same renderer, so height and drawing come from
    // the same look.
    return m_menuItem.m_ctrlMenuItemShowAll.GetParams().m_rectImage.Height() + 6;
}

void CRuzaVisualManager2007::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) {
    if (pDC == NULL || !IsDrawable() || !m_menuItem.m_ctrlMenuItemShowAll.IsValid()) {
        CRuzaVisualManager2003::OnDrawShowAllMenuItems(pDC, rect, state);
        return;
    }
    // Only the hot state has its own image; the others, pressed included, use image 0.
    m_menuItem.m_ctrlMenuItemShowAll.FillInterior(pDC, rect, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre,
                                       state == kButtonStateHot ? 1 : 0);
}

// ==================================================================== MDI system buttons

void CRuzaVisualManager2007::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle,
                                                   BOOL highlighted) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawMenuSystemButton(pDC, rect, sysCommand, buttonStyle, highlighted);
        return;
    }
    // The small set is used only when small buttons are asked for and its close strip has images;
    // otherwise the regular set at index 0 is used.
    const int size = IsSmallMenuSystemButtons() && m_captionButtons.m_SysBtnClose[1].GetCount() > 0 ? 1 : 0;
    // A menu bar carries no maximize or help button.
    if (sysCommand != SC_CLOSE && sysCommand != SC_MINIMIZE && sysCommand != SC_RESTORE) {
        return;
    }
    CRuzaToolBarImages* strip = m_captionButtons.Strip(sysCommand, size);
    int row = 0;
    // Disabled wins over highlighted, so a disabled button never gets a back. An enabled glyph
    // always comes from row 0; hot and pressed show only in the back drawn behind it, and pressed
    // without highlight draws none.
    if ((buttonStyle & CRuzaToolbarButton::kStyleDisabled) != 0) {
        row = kMenus2007RowDisabled;
    } else if (highlighted && m_ribbon.m_ctrlRibbonBtn[0].IsValid()) {
        m_ribbon.m_ctrlRibbonBtn[0].Draw(pDC, rect, (buttonStyle & CRuzaToolbarButton::kStylePressed) != 0 ? 1 : 0);
    }
    // A row the strip does not hold is not drawn.
    if (row >= GetStripRows(*strip)) {
        // A strip of three rows holds rows 0 to 2, so a disabled button, which asks for row 3,
        // shows no glyph.
        return;
    }
    const CSize glyph = strip->GetImageSize();
    // Rows are stacked downwards: with glyphs 12 pixels high, row 3 spans y 36 to 48.
    const CRect source(0, row * glyph.cy, glyph.cx, (row + 1) * glyph.cy);
    strip->DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre, source);
}
