// The Office 2010 look drawing the ribbon: the application button, tabs
// with their glow, one-image panels, grouped and split buttons, backstage
// commands and views, context captions, the bar background, the caption.
#include "ui/looks/RuzaVisualManager2010.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/LookPaint.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonTab.h"

#include <algorithm>
#include <cmath>

namespace {

using Loc = CRuzaBaseRibbonElement::RibbonElementLocation;

}  // namespace

// ==================================================================== state rules

int CRuzaVisualManager2010::CategoryTabImage(BOOL active, BOOL pressed, BOOL highlighted, BOOL keyTips) {
    // Picks the tab's image: 1 for an active tab, 2 for an active tab while key tips show, 0 for
    // an inactive tab that is pressed or highlighted. Activity is tested first, so pressing or
    // highlighting an active tab does not change its image.
    if (active) return keyTips ? 2 : 1;
    // -1 stands for no image at all; OnDrawRibbonCategoryTab then draws neither the tab nor its
    // glow.
    return pressed || highlighted ? 0 : -1;
}

// Chooses the images for the two halves of a split button in a group. The tests run from weakest
// to strongest, later assignments overwriting earlier ones: plain, checked, focused, hot, pressed.
// Both outputs are set on every path, so the caller can draw without testing for a missing image.
void CRuzaVisualManager2010::GroupSplitImages(BOOL enabled, BOOL focused, BOOL droppedOutsideMenu, BOOL checked,
                                              BOOL pressed, BOOL commandHot, BOOL menuHot, int& command,
                                              int& menu) {
    command = menu = 0;
    if (checked) command = menu = 3;
    if (enabled && !droppedOutsideMenu) {
        // Focus replaces the checked image 3 with 6 on both halves, but the hot test below
        // overwrites it again.
        if (focused) command = menu = 6;
        if (commandHot || menuHot) {
            // When one half is hot the other half changes too, so the pair reads as one button.
            // Unchecked with the command hot gives command 1 and menu 6; checked with the menu hot
            // gives command 3 and menu 4.
            command = checked ? (commandHot ? 4 : 3) : (commandHot ? 1 : 6);
            menu = checked ? (menuHot ? 4 : 3) : (menuHot ? 1 : 6);
            // The pressed image applies to the command half alone and wins over the checked one:
            // checked, pressed and command hot ends as command 2, menu 3. A press over the menu
            // half changes nothing here.
            if (pressed && commandHot) command = 2;
        }
    } else if (enabled) {
        // Reached when the button is enabled and its menu is open outside a menu. Checked, focused
        // and hot states have no influence on this pair.
        command = 2;
        menu = 3;
    } else if (checked) {
        // A disabled button that is checked gets 5 on both halves; a disabled one that is not
        // checked keeps the 0 set at the top.
        command = menu = 5;
    }
}

// Computes the image of a grouped button without a menu part. Images 0 to 2 are normal,
// highlighted and highlighted while pressed; 3 to 5 repeat these for a checked button. A disabled
// button gets 0 even when it is checked.
int CRuzaVisualManager2010::GroupButtonImage(BOOL enabled, BOOL droppedOutsideMenu, BOOL checked, BOOL pressed,
                                             BOOL highlighted) {
    if (!enabled) return 0;
    if (droppedOutsideMenu) {
        // An open menu makes the button look checked and at rest, so the result is 3 whatever the
        // pointer does.
        checked = TRUE;
        pressed = highlighted = FALSE;
    }
    int index = checked ? 3 : 0;
    // A press counts only together with the highlight. Checked, highlighted and pressed gives 3 +
    // 2 = 5; checked and pressed without the highlight stays 3.
    if (highlighted) index += pressed ? 2 : 1;
    return index;
}

// Chooses the images of a split button outside a group. The numbering differs from
// GroupSplitImages, so the results must not be exchanged between the two sets of art. An output of
// -1 means that half is not drawn.
void CRuzaVisualManager2010::SplitImages(BOOL focused, BOOL droppedOutsideMenu, BOOL checked, BOOL pressed,
                                         BOOL commandHot, BOOL menuHot, int& command, int& menu) {
    command = menu = -1;
    if (droppedOutsideMenu) {
        command = 1;
        menu = 2;
        return;
    }
    if (focused) command = menu = 5;
    // Placed after the focus test so that checked wins: a button both focused and checked shows 2
    // on both halves, not 5.
    if (checked) command = menu = 2;
    if (!commandHot && !menuHot) return;
    // Starts the menu half in its companion state for a hot button; the branches below change it
    // only when the menu is hot and nothing is pressed.
    menu = checked ? 2 : 5;
    if (!pressed) {
        // The command half is tested first, so it takes the hot image if both halves are reported
        // hot. Unchecked with only the menu hot gives command 5, menu 0; checked gives command 2,
        // menu 3.
        if (commandHot) {
            command = checked ? 3 : 0;
        } else {
            command = checked ? 2 : 5;
            menu = checked ? 3 : 0;
        }
    } else if (commandHot) {
        command = 1;
    } else {
        // A press over the menu half shows no hot image: both halves end as 2 when checked and 5
        // when not.
        command = checked ? 2 : 5;
    }
}

// ==================================================================== frame parts

namespace {
// The application button's state image: normal, highlighted, pressed.
int MainButtonStateImage2010(const CRuzaRibbonMainButton* button) {
    BOOL highlighted = button->IsHighlighted() || button->IsFocused();
    const BOOL pressed = button->IsPressed() || button->IsDroppedDown();
    if (button->IsDroppedDown()) highlighted = TRUE;
    // A press without highlight or focus shows the normal image 0. An open menu counts as both
    // highlighted and pressed, hence the forced highlight above, and gives 2 even after the
    // pointer has left the button.
    return highlighted ? (pressed ? 2 : 1) : 0;
}

}  // namespace

// Samples the colour the button's art has at a point. It uses the same renderer, rectangle and
// state image as OnFillRibbonMainButton, and the three must stay in step for the sampled colour to
// match what is painted there.
COLORREF CRuzaVisualManager2010::GetRibbonScenicMainButtonFill(CRuzaRibbonMainButton* button, CPoint point) {
    if (!IsDrawable() || button == NULL) return CRuzaVisualManager2007::GetRibbonScenicMainButtonFill(button, point);
    const CRect rect = button->GetRect();
    // CLR_INVALID tells the caller that the point lies outside the button. PtInRect counts the
    // right and bottom edges as outside.
    if (!rect.PtInRect(point)) return CLR_INVALID;
    CRuzaControlRenderer& renderer = Tinted(m_ribbon.m_RibbonBtnMain, m_ctrlRibbonBtnMainTinted);
    return renderer.ColorAt(rect, point, MainButtonStateImage2010(button));
}

// The round art stretched to the whole button, less its ring (2 pixels of
// the art, wider as it is stretched).
CRect CRuzaVisualManager2010::GetRibbonMainButtonFace(CRuzaRibbonMainButton* button, CRect rect) {
    if (!IsDrawable() || button == NULL) return CRuzaVisualManager2007::GetRibbonMainButtonFace(button, rect);
    // The lower limit of 1 keeps the division below from dividing by zero when the image rectangle
    // is empty.
    const int art = std::max(1, m_ribbon.m_RibbonBtnMain.GetParams().m_rectImage.Width());
    // Scales the two-pixel ring by the longer side and rounds up, never below 2. With art 40 wide,
    // a 60-pixel button gives (120 + 39) / 40 = 3, and a 40-pixel button gives 2.
    const int ring = std::max(2, (2 * std::max(rect.Width(), rect.Height()) + art - 1) / art);
    rect.DeflateRect(ring, ring);
    return rect;
}

void CRuzaVisualManager2010::OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button) {
    if (!IsDrawable() || button == NULL) {
        CRuzaVisualManager2007::OnFillRibbonMainButton(pDC, button);
        return;
    }
    const int index = MainButtonStateImage2010(button);
    CRuzaControlRenderer& renderer = Tinted(m_ribbon.m_RibbonBtnMain, m_ctrlRibbonBtnMainTinted);
    renderer.Draw(pDC, button->GetRect(), index);
}

void CRuzaVisualManager2010::OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rectCategory) {
    // A category shown by the backstage view is not drawn.
    CRuzaRibbonPanelMenuBar* popup = category != NULL ? category->GetParentMenuBar() : NULL;
    // A category without a parent menu bar leaves popup NULL and goes on to the 2007 drawing, as
    // does a category in any other popup.
    if (IsDrawable() && popup != NULL && popup->IsKindOf(RUNTIME_CLASS(CRuzaRibbonBackstageView))) return;
    CRuzaVisualManager2007::OnDrawRibbonCategory(pDC, category, rectCategory);
}

// Paints the tab's glow, image and separator and returns the colour for its label, which is not
// drawn here. A context category replaces the tab art and all three text colours.
COLORREF CRuzaVisualManager2010::OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) {
    CRuzaRibbonCategory* category = tab != NULL ? tab->GetParentCategory() : NULL;
    CRuzaRibbonBar* bar = category != NULL ? category->GetParentRibbonBar() : NULL;
    // A NULL bar also covers a NULL tab and a tab without a category, because each pointer above
    // is derived from the one before it. The code below relies on this when it uses tab and
    // category.
    if (!IsDrawable() || bar == NULL || pDC == NULL)
        return CRuzaVisualManager2007::OnDrawRibbonCategoryTab(pDC, tab, active);

    const BOOL minimized = (bar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0;
    const BOOL dropped = tab->IsDroppedDown();
    // While the ribbon is minimized, the active category's tab looks active only as long as it is
    // dropped down.
    active = active && !(minimized && !dropped);
    const BOOL pressed = tab->IsPressed();
    // Focus counts as a highlight only in a minimized ribbon, and a dropped tab is never
    // highlighted.
    const BOOL highlighted = (tab->IsHighlighted() || (tab->IsFocused() && minimized)) && !dropped;

    CRect rect = tab->GetRect();
    // Lets the tab image reach one pixel below the tab's own rectangle. The separator further down
    // takes that pixel off again.
    rect.bottom++;
    // The ratio is both the switch and the strength of the separator; without separator art it is
    // taken as 0 and nothing is drawn.
    const int separator = m_ribbon.m_ctrlRibbonCategoryTabSep.IsValid() ? bar->GetTabTruncateRatio() : 0;
    // Leaves the first pixel column free, which is where the separator of a directly adjoining tab
    // on the left begins.
    if (separator > 0) rect.left++;

    CRuzaControlRenderer* renderer = &m_ribbon.m_ctrlRibbonCategoryTab;
    CRuzaControlRenderer* glow = NULL;
    COLORREF clrText = m_ribbon.m_clrRibbonCategoryText;
    COLORREF clrHighlighted = m_ribbon.m_clrRibbonCategoryTextHighlighted;
    COLORREF clrActive = m_ribbon.m_clrRibbonCategoryTextActive;
    if (CRuzaRibbonContextColorSet* set = ContextColorSet(category->GetContextColor())) {
        renderer = &set->m_ctrlTab;
        clrText = set->m_clrTabText;
        clrHighlighted = set->m_clrTabTextHighlighted;
        clrActive = set->m_clrTabTextActive;
        CRuzaRibbonContextColorSet2010* set2010 = ContextColorSet2010(category->GetContextColor());
        // The glow needs an active tab, a ribbon that is not minimized and glow art in the style;
        // otherwise the pointer stays NULL.
        if (active && !minimized && set2010->m_ctrlTabGlow.IsValid()) glow = &set2010->m_ctrlTabGlow;
    }

    const int index = CategoryTabImage(active, pressed, highlighted, bar->GetKeyTipLevel() != -1);
    if (index != -1) {
        if (glow != NULL) {
            const CSize image = glow->GetParams().m_rectImage.Size();
            // Centres the glow vertically on the tab's top edge: art 20 high over a tab whose top
            // is 50 covers 40 to 60.
            CRect rectGlow(rect.left, rect.top - image.cy / 2, rect.right, rect.top - image.cy / 2 + image.cy);
            // Art narrower than the tab keeps its width and is centred: 60 wide on a tab from 100
            // to 180 runs from 110 to 170. Wider art is fitted to the tab's width.
            if (image.cx < rect.Width()) {
                rectGlow.left = rect.left + (rect.Width() - image.cx) / 2;
                rectGlow.right = rectGlow.left + image.cx;
            }
            glow->Draw(pDC, rectGlow, 0);
        }
        // Drawn after the glow so that the tab image lies over the glow's lower half.
        renderer->Draw(pDC, rect, index);
    }
    if (separator > 0) {
        const int width = m_ribbon.m_ctrlRibbonCategoryTabSep.GetParams().m_rectImage.Width();
        // Turns the percentage into an alpha value: 40 gives 102. The limit holds ratios above 100
        // at 255, where the cast to BYTE would otherwise wrap.
        const BYTE alpha = (BYTE)std::min(255, separator * 255 / 100);
        m_ribbon.m_ctrlRibbonCategoryTabSep.Draw(pDC, CRect(rect.right, rect.top, rect.right + width, rect.bottom - 1), 0,
                                        alpha);
    }
    // When the style sets no active colour, an active tab borrows the highlighted one, and a
    // merely highlighted tab keeps the normal text colour.
    if (clrActive == (COLORREF)-1) return active ? clrHighlighted : clrText;
    return active ? clrActive : highlighted ? clrHighlighted : clrText;
}

// Draws the panel's background and returns its text colour. The main panel is handled first, then
// panels that get no background, then the quick access overflow, and last the ordinary panel
// through a bitmap cache.
COLORREF CRuzaVisualManager2010::OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel,
                                                   CRect rectCaption) {
    if (!IsDrawable() || panel == NULL || pDC == NULL)
        return CRuzaVisualManager2007::OnDrawRibbonPanel(pDC, panel, rectPanel, rectCaption);
    COLORREF clrText = m_ribbon.m_clrRibbonPanelText;
    if (panel->IsMainPanel()) {
        if (!panel->IsBackstageView()) {
            const int depth = GetMenuShadowDepth();
            // The main panel's image includes its shadow, so the rectangle grows by the shadow
            // depth on all sides. The rectangle is passed by value, so the caller's copy does not
            // change.
            rectPanel.InflateRect(depth, depth);
            m_ribbon.m_ctrlRibbonMainPanel.Draw(pDC, rectPanel, 0);
        } else {
            auto* main = DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, panel);
            // The backstage view paints its background behind the commands only; a panel that is
            // not a CRuzaRibbonMainPanel gives NULL from the cast and uses the whole rectangle.
            m_ctrlRibbonBsPanelBack.Draw(pDC, main != NULL ? main->GetCommandsFrame() : rectPanel, 0);
        }
        return clrText;
    }
    const BOOL highlighted = panel->IsHighlighted();
    if (highlighted) clrText = m_ribbon.m_clrRibbonPanelTextHighlighted;
    CRuzaRibbonPanelMenuBar* popup = panel->GetParentMenuBar();
    // Panels in a menu, collapsed panels and panels in a popup without a category get no
    // background here, just the text colour.
    if (panel->IsMenuMode() || panel->IsCollapsed() || (popup != NULL && popup->GetCategory() == NULL))
        return clrText;

    CRuzaControlRenderer* renderer = &m_ctrlRibbonPanelBack;
    // The cache holds bitmaps made from one renderer, so the two pointers must be switched
    // together, as the context branch does.
    CRuzaBitmapCache* cache = &m_cacheRibbonPanelBack;
    CRuzaRibbonCategory* category = panel->GetParentCategory();
    if (CategoryContextSet(category) != NULL) {
        // The context text colours apply even if the colour set has no panel art of its own; in
        // that case the ordinary panel image stays.
        clrText = highlighted ? m_ribbon.m_clrRibbonContextPanelTextHighlighted : m_ribbon.m_clrRibbonContextPanelText;
        CRuzaRibbonContextColorSet2010* set = ContextColorSet2010(category->GetContextColor());
        if (set->m_ctrlPanel.IsValid()) {
            renderer = &set->m_ctrlPanel;
            cache = &set->m_cachePanel;
        }
    }
    const int index = highlighted ? 1 : 0;
    if (panel->IsQuickAccessOverflow()) {
        // Fills without the image's frame and bypasses the cache, then puts a double line on the
        // last two pixel rows of the panel.
        renderer->FillInteriorStretched(pDC, rectPanel, index);
        DrawDoubleSeparator(pDC, CRect(rectPanel.left, rectPanel.bottom - 2, rectPanel.right, rectPanel.bottom),
                            m_toolBar.m_penBottomLine, m_menu.m_penSeparator2, TRUE);
        return clrText;
    }
    if (renderer->IsValid()) DrawCachedSides(pDC, *renderer, *cache, rectPanel, index);
    return clrText;
}

// Paints nothing: the caption strip keeps the panel background already there, and the method just
// supplies the text colour.
COLORREF CRuzaVisualManager2010::OnFillRibbonPanelCaption(CDC*, CRuzaRibbonPanel*, CRect) {
    return IsDrawable() ? m_ribbon.m_clrRibbonPanelCaptionText : GetGlobalData().colorCaptionText;
}

// ==================================================================== buttons

COLORREF CRuzaVisualManager2010::FillBackstageButton(CDC* pDC, CRuzaRibbonButton* button, BOOL disabled,
                                                     BOOL focused, BOOL pressed, BOOL checked, BOOL highlighted) {
    CRuzaControlRenderer* renderer = &Tinted(m_ctrlRibbonBsBtnNormal, m_ctrlRibbonBsBtnNormalTinted);
    // No image by default, so a backstage command at rest shows the background behind it. Images
    // are 0 for focused or highlighted, 1 for pressed and 2 for disabled with focus.
    int index = -1;
    COLORREF clrText = m_clrRibbonBsTextNormal;
    if (!disabled) {
        if (pressed) {
            index = 1;
            clrText = m_clrRibbonBsTextActive;
        } else if (focused || highlighted) {
            index = 0;
            clrText = m_clrRibbonBsTextHighlighted;
        }
    } else {
        if (focused) index = 2;
        clrText = m_clrRibbonBsTextDisabled;
    }
    BOOL mark = FALSE;
    // A command with an attached view switches to other art but keeps the index chosen above,
    // unless it is checked: then it shows 1 as if pressed, with the mark. A disabled one gets
    // neither.
    if (button->GetBackstageAttachedItem() != NULL) {
        renderer = &Tinted(m_ctrlRibbonBsBtnView, m_ctrlRibbonBsBtnViewTinted);
        if (!disabled && checked) {
            index = 1;
            clrText = m_clrRibbonBsTextActive;
            mark = TRUE;
        }
    }
    const CRect rect = button->GetRect();
    if (index != -1) renderer->Draw(pDC, rect, index);
    // Drawn after the button image, which would otherwise cover it.
    if (mark && m_RibbonBsBtnViewIcon.GetStripBitmap() != NULL)
        m_RibbonBsBtnViewIcon.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignFar,
                                          CRuzaToolBarImages::alignCentre);
    return clrText;
}

COLORREF CRuzaVisualManager2010::FillGroupedButton(CDC* pDC, CRuzaRibbonButton* button, BOOL disabled,
                                                   BOOL focused, BOOL dropped, BOOL pressed, BOOL checked,
                                                   BOOL highlighted, BOOL menuMode) {
    // A focused button counts as enabled for its images even when it is disabled.
    const BOOL enabled = !disabled || focused;
    const BOOL droppedOutsideMenu = dropped && !menuMode;
    // A non-empty menu rectangle means the button has separate command and menu parts, each drawn
    // from its own renderer and matching cache.
    if (!button->GetMenuRect().IsRectEmpty()) {
        int command = 0, menu = 0;
        GroupSplitImages(enabled, focused, droppedOutsideMenu, checked, pressed, button->IsCommandAreaHighlighted(),
                         button->IsMenuAreaHighlighted(), command, menu);
        DrawCachedWhole(pDC, m_ribbon.m_ctrlRibbonBtnGroupMenu_F[0], m_ribbonCaches.m_cacheRibbonBtnGroupMenu_F[0], button->GetCommandRect(),
                        command);
        DrawCachedWhole(pDC, m_ribbon.m_ctrlRibbonBtnGroupMenu_L[1], m_ribbonCaches.m_cacheRibbonBtnGroupMenu_L[1], button->GetMenuRect(),
                        menu);
        // -1 means no text colour was chosen here, so the caller has to handle that value.
        return (COLORREF)-1;
    }
    const int index = GroupButtonImage(enabled, droppedOutsideMenu, checked, pressed, highlighted);
    DrawCachedWhole(pDC, m_ribbon.m_ctrlRibbonBtnGroup_S, m_ribbonCaches.m_cacheRibbonBtnGroup_S, button->GetRect(), index);
    // The text reads disabled for a disabled button, one with a menu too.
    return button->IsDisabled() && !focused ? m_ribbon.m_clrRibbonBarBtnTextDisabled
                                            : m_ribbon.m_clrRibbonBarBtnTextHighlighted;
}

// Sorts buttons by where they are shown, first match wins: edits go to the 2007 look, then
// backstage commands, grouped buttons and split buttons with a state to show are drawn here. What
// remains falls through to the 2007 drawing.
COLORREF CRuzaVisualManager2010::OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) {
    if (!IsDrawable() || button == NULL || pDC == NULL || button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit)))
        return CRuzaVisualManager2007::OnFillRibbonButton(pDC, button);

    // A disabled button with a menu is drawn as enabled.
    const BOOL disabled = button->IsDisabled() && !button->HasMenu();
    const BOOL focused = button->IsFocused();
    const BOOL dropped = button->IsDroppedDown();
    const BOOL menuMode = button->IsMenuMode();
    // In menu mode a press is not shown as such; the helpers below receive FALSE for it.
    const BOOL pressed = button->IsPressed() && !menuMode;
    const BOOL checked = button->IsChecked();
    const BOOL highlighted = button->IsHighlighted() || focused;

    // A backstage command that is shown on the quick access toolbar is drawn like an ordinary
    // button.
    if (button->IsBackstageViewMode() && !button->IsQuickAccessMode())
        return FillBackstageButton(pDC, button, disabled, focused, pressed, checked, highlighted);

    if (looks2007paint::DrawnInGroupLook(button))
        return FillGroupedButton(pDC, button, disabled, focused, dropped, pressed, checked, highlighted, menuMode);

    const BOOL enabled = !disabled || focused;
    // A split button at rest or disabled without focus does not enter here, nor does a panel's
    // default button.
    if (!button->GetMenuRect().IsRectEmpty() && enabled && (pressed || checked || highlighted || dropped) &&
        !button->IsDefaultPanelButton()) {
        // Both may remain -1, for instance when the button is dropped down in menu mode with no
        // focus, check or hot area. Then neither half is drawn, which is why each is tested below.
        int command = -1, menu = -1;
        SplitImages(focused, dropped && !menuMode, checked, pressed, button->IsCommandAreaHighlighted(),
                    button->IsMenuAreaHighlighted(), command, menu);
        // The menu part lies below the command part if its top is at or past the command's bottom:
        // a command ending at 40 with a menu starting at 40 is vertical. Otherwise the
        // side-by-side art is used.
        const BOOL vertical = button->GetMenuRect().top >= button->GetCommandRect().bottom;
        CRuzaControlRenderer* parts = vertical ? m_ribbon.m_ctrlRibbonBtnMenuV : m_ribbon.m_ctrlRibbonBtnMenuH;
        if (command != -1) parts[0].Draw(pDC, button->GetCommandRect(), command);
        if (menu != -1) parts[1].Draw(pDC, button->GetMenuRect(), menu);
        return (COLORREF)-1;
    }
    return CRuzaVisualManager2007::OnFillRibbonButton(pDC, button);
}

// ==================================================================== context categories

COLORREF CRuzaVisualManager2010::OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) {
    // The 2007 drawing always comes first, and its text colour is returned on every path; this
    // method adds the separator image on top.
    const COLORREF clr = CRuzaVisualManager2007::OnDrawRibbonContextCategoryCaption(pDC, caption);
    if (!IsDrawable() || caption == NULL || pDC == NULL) return clr;
    CRuzaRibbonContextColorSet2010* set = ContextColorSet2010(caption->GetColor());
    CRuzaRibbonBar* bar = caption->GetParentRibbonBar();
    // A right tab position of 0 or less is taken as no place for the separator, and without an
    // active category there is no height to span.
    if (set == NULL || caption->GetRightTabX() <= 0 || bar == NULL || bar->GetActiveCategory() == NULL) return clr;
    const CRect& category = bar->GetActiveCategory()->GetRect();
    // Spans from the caption's left edge to the right tab position, over the full height of the
    // active category below the caption.
    set->m_ctrlSeparator.Draw(pDC, CRect(caption->GetRect().left, category.top, caption->GetRightTabX(), category.bottom),
                              0);
    return clr;
}

void CRuzaVisualManager2010::OnDrawRibbonContextCategoryText(CDC* pDC, CRuzaRibbonContextCaption* caption,
                                                             CString& text, CRect rect, BOOL onGlass,
                                                             BOOL lightText) {
    if (!IsDrawable() || pDC == NULL) {
        CRuzaVisualManager::OnDrawRibbonContextCategoryText(pDC, caption, text, rect, onGlass, lightText);
        return;
    }
    constexpr UINT kFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
    const COLORREF colours[2] = {RGB(100, 100, 100), RGB(255, 255, 255)};
    // Two passes give the text a shadow: grey first, one pixel right and down, then white at the
    // true position. In the reverse order the shadow would cover the text.
    for (int pass = 0; pass < 2; ++pass) {
        CRect rectText = rect;
        if (pass == 0) rectText.OffsetRect(1, 1);
        if (onGlass) {
            OnDrawTextOnGlass(pDC, text, rectText, kFormat, 0, colours[pass]);
        } else {
            const COLORREF previous = pDC->SetTextColor(colours[pass]);
            pDC->DrawText(text, rectText, kFormat);
            // Restored in each pass so that the device context leaves with the text colour it came
            // with.
            pDC->SetTextColor(previous);
        }
    }
}

// ==================================================================== small ribbon parts

void CRuzaVisualManager2010::OnDrawRibbonPaletteIconGlyph(CDC* pDC, CRuzaRibbonPaletteIcon* icon, int glyph,
                                                          CRect rect) {
    if (!IsDrawable() || icon == NULL || pDC == NULL) {
        CRuzaVisualManager::OnDrawRibbonPaletteIconGlyph(pDC, icon, glyph, rect);
        return;
    }
    // Disabled: grey in the black style, silver in the others.
    const int disabled = GetStyle() == 2 ? CRuzaMenuGlyphImages::stateGrey : CRuzaMenuGlyphImages::stateSilver;
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect,
                                       icon->IsDisabled() ? disabled : CRuzaMenuGlyphImages::stateBlack);
}

void CRuzaVisualManager2010::OnDrawRibbonMinimizeButtonImage(CDC* pDC, CRuzaBaseRibbonElement* button,
                                                            BOOL alternate) {
    if (!IsDrawable() || m_RibbonBtnMinimizeIcon.GetStripBitmap() == NULL || button == NULL || pDC == NULL) {
        CRuzaVisualManager::OnDrawRibbonMinimizeButtonImage(pDC, button, alternate);
        return;
    }
    // The alternate state takes the second image of the strip. A disabled button uses the same
    // image at about half opacity, 128 of 255.
    m_RibbonBtnMinimizeIcon.DrawAligned(pDC, button->GetRect(), alternate ? 1 : 0, CRuzaToolBarImages::alignCentre,
                                        CRuzaToolBarImages::alignCentre, CRect(), button->IsDisabled() ? 128 : 255);
}

CSize CRuzaVisualManager2010::GetRibbonMinimizeButtonImageSize() {
    if (!IsDrawable() || m_RibbonBtnMinimizeIcon.GetStripBitmap() == NULL)
        return CRuzaVisualManager::GetRibbonMinimizeButtonImageSize();
    const CSize size = m_RibbonBtnMinimizeIcon.GetImageSize();
    // Adds four pixels to the width alone, so an image 16 wide reports 20. As the image is drawn
    // centred, a button of that width has two free pixels on either side.
    return CSize(size.cx + 4, size.cy);
}

void CRuzaVisualManager2010::OnDrawRibbonPanelSeparatorEx(CDC* pDC, CRect rect) {
    // Without drawable art there is no fallback to a base look: nothing is painted.
    if (!IsDrawable() || pDC == NULL) return;
    m_ctrlRibbonBtnGroupSeparator.Draw(pDC, rect, 0);
}

void CRuzaVisualManager2010::OnFillRibbonAuxArea(CDC* pDC, CRect rect) {
    if (!IsDrawable() || pDC == NULL) {
        CRuzaVisualManager::OnFillRibbonAuxArea(pDC, rect);
        return;
    }
    // The style's own colour starts the gradient if it is set; otherwise a fixed dark blue does.
    const COLORREF first = m_clrRibbonStyleOption != (COLORREF)-1 ? m_clrRibbonStyleOption : RGB(0, 0, 0xC0);
    looks2007paint::Gradient(pDC, rect, first, m_clrMenuBackground, FALSE);
    CRuzaDrawManager dm(*pDC);
    // Drawn after the gradient, whose first row it replaces.
    dm.DrawLine(rect.left, rect.top, rect.right, rect.top, GetGlobalData().colorBarDarkShadow);
}

void CRuzaVisualManager2010::OnDrawRibbonBarBackground(CDC* pDC, CRuzaRibbonBar* bar, CRect rect) {
    if (!IsDrawable() || bar == NULL || pDC == NULL) return;
    // On glass with the bar standing in for the frame's caption, just a strip at the bottom is
    // painted, as high as its art: a height of 30 and a bottom of 150 give 120 to 150. The rest is
    // left untouched so the glass stays visible.
    if (bar->IsOnGlass() && bar->IsReplaceFrameCaption()) {
        const int height = m_ctrlRibbonCategoryTabFrame.GetParams().m_rectImage.Height();
        m_ctrlRibbonCategoryTabFrame.Draw(pDC, CRect(rect.left, rect.bottom - height, rect.right, rect.bottom), 0);
        return;
    }
    // Off the glass, an active parent window gets no painting here; an inactive one gets the
    // interior of the inactive caption image.
    CWnd* parent = bar->GetParent();
    if (parent != NULL && parent->GetSafeHwnd() != NULL && !IsWindowActive(parent))
        m_borders.m_ctrlMainBorderCaption.FillInteriorStretched(pDC, rect, 1);
}

// ==================================================================== the caption

void CRuzaVisualManager2010::OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar* bar, CRect rectCaption, CRect rectText) {
    CWnd* frame = bar != NULL ? bar->GetParent() : NULL;
    if (!IsDrawable() || frame == NULL || pDC == NULL) {
        CRuzaVisualManager2007::OnDrawRibbonCaption(pDC, bar, rectCaption, rectText);
        return;
    }
    const BOOL rtl = (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const BOOL active = IsWindowActive(frame);
    const BOOL glass = bar->IsOnGlass();
    const CSize border = RibbonCaptionFrameBorder(bar, frame);
    const int image = active ? 0 : 1;
    if (!glass) {
        // The image is widened over the frame border on the left, top and right, but not at the
        // bottom, where the bar continues. On glass the step is skipped.
        CRect outer = rectCaption;
        outer.left -= border.cx;
        outer.top -= border.cy;
        outer.right += border.cx;
        m_borders.m_ctrlMainBorderCaption.Draw(pDC, outer, image);
    }
    CRuzaRibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    const CRect q = qat.GetRect();
    // An inverted toolbar rectangle moves the title's start: left 120 and right 80 give 121. Such
    // a rectangle is also empty to IsRectEmpty, so the toolbar backing below is not drawn for it.
    if (q.left > q.right) rectText.left = q.left + 1;
    const BOOL hidden = (bar->GetHideFlags() & CRuzaRibbonBar::kHideTooSmall) != 0;
    // The toolbar gets a backing in the caption when the bar is not hidden for lack of room,
    // replaces the frame caption, has the toolbar on top, and the toolbar has an area and at least
    // two elements.
    const BOOL qatInCaption = !hidden && bar->IsReplaceFrameCaption() && bar->IsQuickAccessToolbarOnTop() &&
                              !q.IsRectEmpty() && qat.GetCount() >= 2;
    const BOOL drawIcon = (hidden && !qatInCaption) || bar->IsScenicLook();

    if (qatInCaption) {
        CRect back = q;
        back.InflateRect(1, 1);
        const int height = m_ribbon.m_ctrlRibbonCaptionQA.GetParams().m_rectImage.Height();
        // Grows upwards to the art's height and keeps the bottom edge: a backing from 24 to 48
        // with art 31 high starts at 17.
        if (back.Height() < height) back.top = back.bottom - height;
        // For a maximized frame on glass this goes first, under the normal backing and over the
        // toolbar's full width; the right edge is pulled in to the end of the commands only
        // afterwards.
        if (glass && frame->IsZoomed()) m_ribbon.m_ctrlRibbonCaptionQA_Glass.Draw(pDC, back, image);
        back.right = qat.GetCommandsRect().right + 1;
        m_ribbon.m_ctrlRibbonCaptionQA.Draw(pDC, back, image);
    }
    if (drawIcon) {
        // Moves the icon by two pixels when both the global data and the look report desktop
        // composition as on.
        const int dy = GetGlobalData().DwmIsCompositionEnabled() && IsDwmCompositionEnabled() ? 2 : 0;
        DrawRibbonCaptionIcon(pDC, frame, rectCaption, dy, glass, rectText);
    }
    DrawRibbonCaptionTitle(pDC, frame, rectText, active, rtl, m_bNcTextCenter, glass);
}
