// The Office 2007 look drawing the ribbon's contents: buttons of every
// kind, collapsed-panel buttons, edits, the main panel's parts, key tips,
// marks, status-bar panes, the zoom slider and the progress bar.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/looks/src/LookPaint.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRlider.h"

#include <cstdint>

namespace {

using Loc = CRuzaBaseRibbonElement::RibbonElementLocation;

}  // namespace

// Scales the position's offset in the range to an image. The +1 in the range counts both ends, so
// the maximum lands in the last image and not one past it: with 10 images over 0 to 100, position
// 50 gives 500 / 101 = 4 and position 100 gives 1000 / 101 = 9. The caller must test for -1 before
// drawing.
int CRuzaVisualManager2007::MarqueeImageIndex(int images, int minimum, int maximum, int position) {
    // 64 bits: wide ranges overflow int, and an inverted or empty range
    // (or a renderer without images) gives no image at all.
    if (images <= 0) return -1;
    // The cast comes before the subtraction, so the difference itself is taken in 64 bits.
    const int64_t range = (int64_t)maximum - minimum + 1;
    if (range <= 1) return -1;
    int64_t index = (int64_t)images * ((int64_t)position - minimum) / range;
    // A position outside the range is not an error: below the minimum it shows the first image,
    // above the maximum the last.
    if (index < 0) index = 0;
    if (index > images - 1) index = images - 1;
    return (int)index;
}

// A button in the quick access toolbar's group is drawn as a free-standing one even though it has
// a location in that group. A button with a location but no parent group still counts as grouped.
// The pointer is used unchecked, so callers test for NULL first.
BOOL looks2007paint::DrawnInGroupLook(const CRuzaRibbonButton* button) {
    const CRuzaRibbonButtonsGroup* group = button->GetParentGroup();
    return button->GetLocation() != Loc::RibbonElementNotInGroup && !(group != NULL && group->IsQuickAccessToolbar());
}

namespace {

// A ribbon button's state as the 2007 fill reads it: a focused button counts
// as enabled and hot, a button dropped down outside a menu as checked.
struct Ribbon2007ButtonFlags {
    BOOL menuMode;
    // The element's own state, kept apart from disabled because text and edit colours follow this
    // one, while the choice of images follows disabled.
    BOOL reallyDisabled;
    // Stays FALSE for a disabled button that has a menu and for one that has the focus, so both
    // can still get hot images.
    BOOL disabled;
    BOOL focused;
    BOOL dropped;
    BOOL pressed;
    BOOL checked;
    BOOL ownChecked;  // before a drop-down counts as checked
    BOOL highlighted;
    BOOL defaultPanel;
};

// Takes one snapshot of the button so that the image pickers below work on plain flags. The order
// matters: focus is folded into highlighted first, the backstage case may then switch menu mode
// off, and the drop-down case comes last because it depends on the menu mode that is left and
// overrides pressed and highlighted.
Ribbon2007ButtonFlags Read2007ButtonFlags(CRuzaRibbonButton* button) {
    Ribbon2007ButtonFlags f;
    f.menuMode = button->IsMenuMode();
    f.reallyDisabled = button->IsDisabled();
    f.disabled = f.reallyDisabled && !button->HasMenu();
    f.focused = button->IsFocused();
    f.dropped = button->IsDroppedDown();
    // A press is ignored in menu mode. This is settled before the backstage case clears menuMode,
    // so such a button stays unpressed.
    f.pressed = button->IsPressed() && !f.menuMode;
    f.checked = button->IsChecked();
    // Saved before the drop-down case sets checked, so the split-button pickers can still tell a
    // button that is really checked from one that is merely open.
    f.ownChecked = f.checked;
    f.highlighted = button->IsHighlighted() || f.focused;
    // An enabled, checked button with an attached backstage item shows its plain checked image,
    // without a hot variant. Clearing menuMode also keeps OnFillRibbonButton from dropping the
    // checked state, which it does for most buttons in menus.
    if (button->IsBackstageViewMode() && !f.reallyDisabled && !button->IsQuickAccessMode() &&
        button->GetBackstageAttachedItem() != NULL && f.checked) {
        f.menuMode = FALSE;
        f.highlighted = FALSE;
    }
    f.defaultPanel = button->IsDefaultPanelButton() && !button->IsQuickAccessMode() && !button->IsSearchResultMode();
    // Only the drawing flag is cleared. reallyDisabled stays set, so a focused disabled button can
    // get a hot image together with the disabled text colour.
    if (f.focused) f.disabled = FALSE;
    // An open button outside a menu shows as checked and nothing else. Clearing pressed and
    // highlighted keeps the hot and pressed branches of the pickers from replacing that image.
    if (f.dropped && !f.menuMode) {
        f.checked = TRUE;
        f.pressed = FALSE;
        f.highlighted = FALSE;
    }
    return f;
}

// The image of a collapsed panel's default button.
int Ribbon2007DefaultImage(const Ribbon2007ButtonFlags& f) {
    if (!f.pressed) return f.highlighted ? 1 : f.checked ? 2 : 0;
    return f.highlighted ? 2 : 0;
}

// The images of a split button's command and menu parts outside a group;
// -1 leaves a part undrawn.
void Ribbon2007SplitImages(const Ribbon2007ButtonFlags& f, int type, BOOL cmdHi, BOOL menuHi, int& ic, int& im) {
    ic = -1;
    im = -1;
    if (type < 20) {
        if (f.checked) ic = im = 2;
        if (f.dropped && !f.menuMode) {
            // The menu part looks checked while the drop-down is open; the command part does so
            // only if the button was checked by itself, otherwise it takes image 4.
            ic = f.ownChecked ? 2 : 4;
            im = 2;
        } else if (f.pressed && f.highlighted) {
            ic = cmdHi ? 1 : f.checked ? 2 : 0;
            im = f.checked ? 2 : 0;
        } else if (!f.pressed && f.highlighted) {
            // Relies on the start values: -1 becomes 0, the plain hot image, and 2 becomes 3, the
            // hot image of a checked button.
            ic++;
            im++;
        }
    } else if (f.dropped && !f.menuMode) {
        ic = 5;
        im = 2;
    } else {
        // The tests run from weakest to strongest, each overwriting the one before: focus, then
        // checked, then a hot part. A focused, checked button with the pointer on its menu part
        // goes from 5 and 4 to 2 and 2, and ends with 3 for the command and 0 for the menu.
        if (f.focused) {
            ic = 5;
            im = 4;
        }
        if (f.checked) ic = im = 2;
        if (cmdHi || menuHi) {
            // Image 4 is the menu part's look while the other part is the active one. Only an
            // unpressed, hot menu part replaces it, with 0.
            im = 4;
            if (!f.pressed) {
                ic = f.checked ? 3 : 0;
                if (menuHi) {
                    // The command part is not the hot one here, so it takes its companion image 5,
                    // or 3 when checked. If both parts report hot, the menu part wins while
                    // unpressed, but the command part wins in the pressed branch below.
                    ic = f.checked ? 3 : 5;
                    im = 0;
                }
            } else if (cmdHi) {
                ic = 1;
            } else if (menuHi) {
                ic = f.checked ? 3 : 5;
            }
        }
    }
}

// The images of a split button's command and menu parts in a group.
void Ribbon2007GroupSplitImages(const Ribbon2007ButtonFlags& f, int type, BOOL cmdHi, BOOL menuHi, int& ic,
                                int& im) {
    ic = 0;
    im = 0;
    if (type < 20) {
        if (f.checked) ic = 3;
        if (!f.disabled) {
            if (f.dropped && !f.menuMode) {
                ic = f.ownChecked ? 3 : 0;
                im = 3;
            } else if (!f.pressed && f.highlighted) {
                // Turns 0 into 1, or the checked image 3 into 4. The menu part turns hot along
                // with it, whichever part the pointer is on.
                ic++;
                im = 1;
            } else if (f.pressed && cmdHi) {
                // Only a press on the command part has images of its own. A press on the menu part
                // keeps the resting or checked command image and menu image 0 until the drop-down
                // opens.
                ic = 2;
                im = 1;
            }
        } else {
            // For these types a disabled button loses its checked image too.
            ic = 0;
        }
        // From here on the code deals only with types of 20 and above.
        return;
    }
    if (f.checked) {
        ic = 3;
        if (f.highlighted) im = 5;
    }
    if (!f.disabled) {
        // Dropped counts only outside menu mode; a dropped button inside a menu goes through the
        // focus and hot steps like a closed one.
        if (!f.dropped || f.menuMode) {
            if (f.focused) {
                ic = 6;
                im = 5;
            }
            if (cmdHi || menuHi) {
                // An unchecked button gives 1 and 5 with the pointer on the command, and 6 and 1
                // with it on the menu. Images 6 for the command and 5 for the menu are thus the
                // companion looks of the part that is not hot. When checked, the command part uses
                // 4 and 3 instead of 1 and 6.
                ic = f.checked ? (cmdHi ? 4 : 3) : (cmdHi ? 1 : 6);
                im = menuHi ? 1 : 5;
                if (f.pressed && cmdHi) ic = 2;
            }
        } else {
            // An open button arrives with checked set, so the 3 chosen above is not reliable here.
            // ownChecked decides between the checked image and the companion image 6.
            ic = f.ownChecked ? 3 : 6;
            im = 3;
        }
    } else if (f.checked) {
        // Disabled but checked has its own pair of images. A disabled, unchecked button keeps 0
        // and 0.
        ic = 5;
        im = 4;
    }
}

// The image of a plain button outside a group; -1 none.
int Ribbon2007PlainImage(const Ribbon2007ButtonFlags& f) {
    int index = -1;
    if (f.checked) index = 2;
    if (f.pressed && f.highlighted)
        index = 1;
    else if (f.highlighted)
        index++;
    return index;
}

// The image of a plain button in a group.
int Ribbon2007GroupImage(const Ribbon2007ButtonFlags& f) {
    if (f.disabled) return 0;
    if (f.pressed && f.highlighted) return 2;
    const int index = f.checked ? 3 : 0;
    return f.highlighted ? index + 1 : index;
}

}  // namespace

// Renderer and cache are chosen as a pair and must be switched together, or images of one colour
// set would be kept in the cache of another. A button without a category, or in one whose context
// colour has no set, gets the common pair.
CRuzaControlRenderer* CRuzaVisualManager2007::RibbonDefaultButtonLook(CRuzaRibbonButton* button,
                                                                      CRuzaBitmapCache*& cache) {
    CRuzaControlRenderer* renderer = &m_ribbon.m_ctrlRibbonBtnDefault;
    cache = &m_ribbonCaches.m_cacheRibbonBtnDefault;
    CRuzaRibbonCategory* category = button->GetParentCategory();
    if (category != NULL) {
        if (CRuzaRibbonContextColorSet* set = ContextColorSet(category->GetContextColor())) {
            renderer = &set->m_ctrlBtnDefault;
            cache = &set->m_cacheBtnDefault;
        }
    }
    return renderer;
}

// Element 0 of each renderer pair is the command part and element 1 the menu part. The V pair
// serves buttons with the menu area below the command, the H pair the others.
void CRuzaVisualManager2007::DrawRibbonSplitButton(CDC* pDC, CRuzaRibbonButton* button, const CRect& menuRect, int ic,
                                                   int im) {
    const BOOL bottom = button->IsMenuOnBottom();
    CRuzaControlRenderer& cmd = bottom ? m_ribbon.m_ctrlRibbonBtnMenuV[0] : m_ribbon.m_ctrlRibbonBtnMenuH[0];
    CRuzaControlRenderer& menu = bottom ? m_ribbon.m_ctrlRibbonBtnMenuV[1] : m_ribbon.m_ctrlRibbonBtnMenuH[1];
    if (ic != -1) cmd.Draw(pDC, button->GetCommandRect(), ic);
    if (im != -1) menu.Draw(pDC, menuRect, im);
}

// Each position in the group has its own renderers, and each renderer goes with the cache of the
// same name and index. Both parts are drawn without testing for -1, which holds because
// Ribbon2007GroupSplitImages never gives it.
void CRuzaVisualManager2007::DrawRibbonGroupSplitButton(CDC* pDC, CRuzaRibbonButton* button, const CRect& menuRect,
                                                        int location, int ic, int im) {
    CRuzaControlRenderer* cmd = NULL;
    CRuzaControlRenderer* menu = NULL;
    CRuzaBitmapCache* cmdCache = NULL;
    CRuzaBitmapCache* menuCache = NULL;
    switch (location) {
        case Loc::RibbonElementSingleInGroup:
            // A lone button is both ends of its group, so it takes its command part from the
            // first-in-group set and its menu part from the last-in-group set.
            cmd = &m_ribbon.m_ctrlRibbonBtnGroupMenu_F[0], cmdCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_F[0];
            menu = &m_ribbon.m_ctrlRibbonBtnGroupMenu_L[1], menuCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_L[1];
            break;
        case Loc::RibbonElementFirstInGroup:
            cmd = &m_ribbon.m_ctrlRibbonBtnGroupMenu_F[0], cmdCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_F[0];
            menu = &m_ribbon.m_ctrlRibbonBtnGroupMenu_F[1], menuCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_F[1];
            break;
        case Loc::RibbonElementLastInGroup:
            cmd = &m_ribbon.m_ctrlRibbonBtnGroupMenu_L[0], cmdCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_L[0];
            menu = &m_ribbon.m_ctrlRibbonBtnGroupMenu_L[1], menuCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_L[1];
            break;
        default:
            cmd = &m_ribbon.m_ctrlRibbonBtnGroupMenu_M[0], cmdCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_M[0];
            menu = &m_ribbon.m_ctrlRibbonBtnGroupMenu_M[1], menuCache = &m_ribbonCaches.m_cacheRibbonBtnGroupMenu_M[1];
            break;
    }
    DrawCachedWhole(pDC, *cmd, *cmdCache, button->GetCommandRect(), ic);
    DrawCachedWhole(pDC, *menu, *menuCache, menuRect, im);
}

// Picks the second renderer once the button is more than one and a half times as high as the first
// one's image. Multiplying both sides avoids integer division: with an image 22 high, a button of
// 33 gives 66 > 66 and keeps the first, while 34 gives 68 and takes the second. Without a valid
// second renderer the first serves every height.
CRuzaControlRenderer* CRuzaVisualManager2007::RibbonPlainButtonRenderer(const CRect& rect) {
    if (rect.Height() * 2 > m_ribbon.m_ctrlRibbonBtn[0].GetParams().m_rectImage.Height() * 3 &&
        m_ribbon.m_ctrlRibbonBtn[1].IsValid())
        return &m_ribbon.m_ctrlRibbonBtn[1];
    return &m_ribbon.m_ctrlRibbonBtn[0];
}

// Always sets the cache and returns a renderer, since an unlisted location counts as the middle of
// the group. OnFillRibbonButton relies on this when it draws through the cache.
CRuzaControlRenderer* CRuzaVisualManager2007::RibbonGroupButtonLook(int location, CRuzaBitmapCache*& cache) {
    switch (location) {
        case Loc::RibbonElementSingleInGroup:
            cache = &m_ribbonCaches.m_cacheRibbonBtnGroup_S;
            return &m_ribbon.m_ctrlRibbonBtnGroup_S;
        case Loc::RibbonElementFirstInGroup:
            cache = &m_ribbonCaches.m_cacheRibbonBtnGroup_F;
            return &m_ribbon.m_ctrlRibbonBtnGroup_F;
        case Loc::RibbonElementLastInGroup:
            cache = &m_ribbonCaches.m_cacheRibbonBtnGroup_L;
            return &m_ribbon.m_ctrlRibbonBtnGroup_L;
        default:
            cache = &m_ribbonCaches.m_cacheRibbonBtnGroup_M;
            return &m_ribbon.m_ctrlRibbonBtnGroup_M;
    }
}

// Paints the button's background and returns the colour for its text, where -1 means that no
// particular colour is given. The state is read once and may then be adjusted; edits, default
// panel buttons and split buttons return early, and the other kinds only choose a renderer and an
// image for the common drawing step at the end.
COLORREF CRuzaVisualManager2007::OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) {
    if (!IsDrawable() || button == NULL) return CRuzaVisualManagerXP::OnFillRibbonButton(pDC, button);

    const CRect rect = button->GetRect();
    Ribbon2007ButtonFlags f = Read2007ButtonFlags(button);
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit))) {
        // An edit gets a flat fill over its command area only. Checked counts as hot here, so an
        // edit that is dropped down outside a menu keeps the highlighted colour while open.
        const COLORREF clr = GetRibbonEditBackgroundColor(static_cast<CRuzaRibbonEdit*>(button),
                                                          f.checked || f.highlighted, FALSE, f.reallyDisabled);
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(button->GetCommandRect(), clr, (COLORREF)-1);
        return (COLORREF)-1;
    }
    // A checked button in a menu gets no checked fill, unless it handles the left arrow key
    // itself. ownChecked may stay set, as the pickers read it only for a drop-down outside menu
    // mode.
    if (f.menuMode && f.checked && !button->HandlesLeftArrowKey()) f.checked = FALSE;

    const int location = button->GetLocation();
    const BOOL inGroup = looks2007paint::DrawnInGroupLook(button);
    CRuzaControlRenderer* renderer = NULL;
    CRuzaBitmapCache* cache = NULL;
    BOOL wholeCache = FALSE;
    int index = -1;

    if (!inGroup) {
        if (f.defaultPanel) {
            index = Ribbon2007DefaultImage(f);
            // Focus has its own image only where the strip holds more than three. Otherwise the
            // index from Ribbon2007DefaultImage stands, which already counts focus as hot.
            if (f.focused && !f.dropped && m_ribbon.m_ctrlRibbonBtnDefault.GetImageCount() > 3) index = 3;
            renderer = RibbonDefaultButtonLook(button, cache);
            if (!rect.IsRectEmpty() && renderer->IsValid()) {
                DrawCachedSides(pDC, *renderer, *cache, rect, index);
                return m_text.m_clrToolBarBtnTextHighlighted;
            }
        } else if (!f.disabled && (f.pressed || f.checked || f.highlighted || f.dropped)) {
            const CRect& menuRect = button->GetMenuRect();
            // A non-empty menu rectangle is what marks a split button, here and in the group
            // branch.
            if (!menuRect.IsRectEmpty()) {
                int ic, im;
                Ribbon2007SplitImages(f, m_nType, button->IsCommandAreaHighlighted(), button->IsMenuAreaHighlighted(),
                                      ic, im);
                DrawRibbonSplitButton(pDC, button, menuRect, ic, im);
                return (COLORREF)-1;
            }
            renderer = RibbonPlainButtonRenderer(rect);
            index = Ribbon2007PlainImage(f);
        }
    } else {
        const CRect& menuRect = button->GetMenuRect();
        if (!menuRect.IsRectEmpty()) {
            int ic, im;
            Ribbon2007GroupSplitImages(f, m_nType, button->IsCommandAreaHighlighted(), button->IsMenuAreaHighlighted(),
                                       ic, im);
            DrawRibbonGroupSplitButton(pDC, button, menuRect, location, ic, im);
            return (COLORREF)-1;
        }
        renderer = RibbonGroupButtonLook(location, cache);
        wholeCache = TRUE;
        index = Ribbon2007GroupImage(f);
    }

    // The text colour is settled in steps: disabled first, then the status bar or ribbon colour,
    // then -1 for a button that has a parent group, and last the highlighted colour if an image
    // was drawn. A grouped button always has an image, so the -1 survives only for enabled buttons
    // with a parent group that are drawn outside the group look and at rest.
    COLORREF clrText = m_ribbon.m_clrRibbonBarBtnTextDisabled;
    if (!f.reallyDisabled) {
        clrText = button->IsOnStatusBar() ? m_text.m_clrStatusBarText : m_ribbon.m_clrRibbonBarBtnText;
        if (button->GetParentGroup() != NULL) clrText = (COLORREF)-1;
    }
    if (renderer != NULL && index != -1) {
        // wholeCache is set only in the group branch, where cache is known to be filled in. For a
        // plain button cache is still NULL, so the renderer must draw directly.
        if (wholeCache)
            DrawCachedWhole(pDC, *renderer, *cache, rect, index);
        else
            renderer->Draw(pDC, rect, index);
        if (!f.reallyDisabled) clrText = m_ribbon.m_clrRibbonBarBtnTextHighlighted;
    }
    return clrText;
}

// Paints a collapsed panel's button in layers: the background through OnFillRibbonButton, then the
// icon frame or the quick access look, then the content on top. Search results use the push-button
// look and skip the other layers.
void CRuzaVisualManager2007::OnDrawRibbonDefaultPaneButton(CDC* pDC, CRuzaRibbonButton* button) {
    if (!IsDrawable() || button == NULL) {
        CRuzaVisualManager::OnDrawRibbonDefaultPaneButton(pDC, button);
        return;
    }
    const CRect rect = button->GetRect();
    if (button->IsSearchResultMode()) {
        const int index = button->IsHighlighted() ? 1 : button->IsPressed() ? 2 : 0;
        m_ribbon.m_ctrlRibbonBtnPush.Draw(pDC, rect, index);
        OnDrawRibbonDefaultPaneButtonContent(pDC, button);
        return;
    }
    OnFillRibbonButton(pDC, button);
    if (!button->IsQuickAccessMode()) {
        if (m_ribbon.m_ctrlRibbonBtnDefaultIcon.IsValid()) {
            const CSize image = button->GetImageSize(1);
            const int centre = (rect.left + rect.right) / 2;
            // Frames the image with 11 pixels to spare on each side, and starts 3 pixels below the
            // button's top. For a button 60 wide at 0, 0 and a 16 by 16 image, centre is 30 and
            // the frame runs from 11 to 49 across and from 3 to 41 down, 22 more than the image
            // both ways.
            const CRect frame(centre - image.cx / 2 - 11, rect.top + 3, centre - image.cx / 2 + 11 + image.cx,
                              rect.top + 25 + image.cy);
            m_ribbon.m_ctrlRibbonBtnDefaultIcon.Draw(pDC, frame, 0);
        }
    } else if (m_ribbon.m_ctrlRibbonBtnDefaultQAT.IsValid()) {
        const BOOL highlighted = button->IsHighlighted() || button->IsFocused();
        int index = 0;
        // An open drop-down wins over everything else. A press counts only while the button is hot
        // or focused; otherwise it falls back to the resting image.
        if (button->IsDroppedDown())
            index = 2;
        else if (button->IsPressed())
            index = highlighted ? 2 : 0;
        else if (highlighted)
            index = 1;
        m_ribbon.m_ctrlRibbonBtnDefaultQAT.Draw(pDC, rect, index);
    } else if (m_ribbon.m_ctrlRibbonBtnDefaultQATIcon.IsValid()) {
        int h = m_ribbon.m_ctrlRibbonBtnDefaultQATIcon.GetParams().m_rectImage.Height();
        // When the button is lower than the icon image, the icon gets the bottom half of the
        // button instead, so a button 20 high with an image 22 high leaves it 10.
        if (rect.Height() < h) h = rect.Height() / 2;
        CRect icon(rect.left + 1, rect.bottom - h, rect.right - 1, rect.bottom);
        m_ribbon.m_ctrlRibbonBtnDefaultQATIcon.Draw(pDC, icon, 0);
    }
    OnDrawRibbonDefaultPaneButtonContent(pDC, button);
}

// Uses the right end of the given rectangle, as wide as the icon image. The selected and
// highlighted states change nothing here; only the base look receives them.
void CRuzaVisualManager2007::OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CRuzaRibbonButton* button, CRect rect,
                                                                    BOOL selected, BOOL highlighted) {
    if (!IsDrawable() || !m_ribbon.m_ctrlRibbonBtnDefaultIcon.IsValid()) {
        CRuzaVisualManager::OnDrawRibbonDefaultPaneButtonIndicator(pDC, button, rect, selected, highlighted);
        return;
    }
    rect.left = rect.right - m_ribbon.m_ctrlRibbonBtnDefaultIcon.GetParams().m_rectImage.Width();
    m_ribbon.m_ctrlRibbonBtnDefaultIcon.Draw(pDC, rect, 0);
    CRect shadow = rect;
    shadow.OffsetRect(0, 1);
    // The glyph is drawn twice, first one pixel lower and then in place. The order matters,
    // because the second copy must cover the first and leave only its lower edge showing.
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, shadow, 3);
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, rect, 0);
}

COLORREF CRuzaVisualManager2007::GetRibbonEditBackgroundColor(CRuzaRibbonEdit* edit, BOOL highlighted, BOOL unused,
                                                              BOOL disabled) {
    if (!IsDrawable())
        return CRuzaVisualManager::GetRibbonEditBackgroundColor(edit, highlighted, unused, disabled);
    // Disabled wins over highlighted, so an edit that is both gets the disabled colour.
    return disabled ? m_ribbon.m_clrRibbonEditDisabled : highlighted ? m_ribbon.m_clrRibbonEditHighlighted : m_ribbon.m_clrRibbonEdit;
}

void CRuzaVisualManager2007::OnDrawRibbonButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    if (!IsDrawable() || button == NULL) {
        CRuzaVisualManagerXP::OnDrawRibbonButtonBorder(pDC, button);
        return;
    }
    // Only edits get a border in this look; for other buttons the background image is all there
    // is.
    if (!button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit))) return;
    COLORREF clr = m_ribbon.m_clrRibbonEditBorder;
    if (button->IsDisabled())
        clr = m_ribbon.m_clrRibbonEditBorderDisabled;
    else if (button->IsHighlighted() || button->IsDroppedDown() || button->IsFocused())
        clr = button->IsDroppedDown() ? m_ribbon.m_clrRibbonEditBorderPressed : m_ribbon.m_clrRibbonEditBorderHighlighted;
    CRect rect = button->GetRect();
    // The frame starts at the command area, so whatever lies to the left of it in the button stays
    // outside the border.
    rect.left = button->GetCommandRect().left;
    looks2007paint::Frame(pDC, rect, clr);
}

COLORREF CRuzaVisualManager2007::OnDrawRibbonHorzLine(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect) {
    if (!IsDrawable()) return CRuzaVisualManager::OnDrawRibbonHorzLine(pDC, element, rect);
    // No line is drawn here; the method only supplies the colour for it.
    return m_ribbon.m_clrRibbonCategoryText;
}

void CRuzaVisualManager2007::OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL disabled, BOOL pressed,
                                                      BOOL highlighted) {
    if (!IsDrawable() || m_ribbon.m_RibbonBtnDefaultImage.GetStripBitmap() == NULL) {
        CRuzaVisualManager::OnDrawDefaultRibbonImage(pDC, rectImage, disabled, pressed, highlighted);
        return;
    }
    // The strip is read at two places only, 1 for disabled and 0 otherwise. Pressed and
    // highlighted make no difference in this look.
    m_ribbon.m_RibbonBtnDefaultImage.DrawAligned(pDC, rectImage, disabled ? 1 : 0, CRuzaToolBarImages::alignCentre,
                                        CRuzaToolBarImages::alignCentre);
}

// Draws the empty bar first, then either one marquee image or the filled chunk with a soft end
// piece, both inside the bar's corners. Horizontal bars fill from the left, vertical ones from the
// bottom up.
void CRuzaVisualManager2007::OnDrawRibbonProgressBar(CDC* pDC, CRuzaRibbonProgressBar* progress, CRect rectBar,
                                                     CRect rectChunk, BOOL infinite) {
    if (!IsDrawable() || progress == NULL) {
        CRuzaVisualManager2003::OnDrawRibbonProgressBar(pDC, progress, rectBar, rectChunk, infinite);
        return;
    }
    const BOOL vertical = progress->IsVertical();
    CRuzaControlRenderer& back = vertical ? m_ribbon.m_ctrlRibbonProgressBackV : m_ribbon.m_ctrlRibbonProgressBack;
    back.Draw(pDC, rectBar, 0);
    CRect inner = rectBar;
    const CRect& corners = back.GetParams().m_rectCorners;
    inner.DeflateRect(corners.left, corners.top, corners.right, corners.bottom);
    const int minimum = progress->GetRangeMin(), maximum = progress->GetRangeMax(), position = progress->GetPos();

    if (infinite) {
        if (maximum == minimum) return;
        CRuzaControlRenderer& marquee = vertical ? m_ribbon.m_ctrlRibbonProgressInfinityV : m_ribbon.m_ctrlRibbonProgressInfinity;
        const int index = MarqueeImageIndex(marquee.GetImageCount(), minimum, maximum, position);
        if (index >= 0) marquee.Draw(pDC, inner, index);
        return;
    }
    CRect chunk;
    chunk.IntersectRect(rectChunk, inner);
    // An empty chunk ends the drawing only at the minimum. A position already past it goes on, so
    // that a bar too short to show one full pixel can still get its end piece.
    if (chunk.IsRectEmpty() && position == minimum) return;

    const int saved = pDC->SaveDC();
    CRect clip;
    pDC->GetClipBox(clip);
    // Limits drawing to the part of the inner area that is also in the current clip box. The fill
    // and the end piece below may reach past the inner area and would otherwise paint over the
    // bar's corners. If the intersection is empty, the inner area itself is used.
    if (!clip.IsRectEmpty()) clip.IntersectRect(clip, inner);
    CRgn region;
    region.CreateRectRgnIndirect(clip.IsRectEmpty() ? inner : clip);
    pDC->SelectClipRgn(&region);
    CRuzaControlRenderer& fill = vertical ? m_ribbon.m_ctrlRibbonProgressNormalV : m_ribbon.m_ctrlRibbonProgressNormal;
    if (!chunk.IsRectEmpty()) {
        // The fill is always drawn at the full inner length and pushed back so that its end meets
        // the chunk's end; the clip cuts off the surplus. With an inner area from 0 to 200 and a
        // chunk ending at 50, it is drawn from -150 to 50. The image therefore keeps its scale as
        // the bar grows instead of being squeezed.
        CRect rect = chunk;
        if (vertical)
            rect.bottom = chunk.top + inner.Height();
        else
            rect.left = chunk.right - inner.Width();
        fill.Draw(pDC, rect, 0);
    } else if (vertical) {
        chunk = CRect(inner.left, inner.top, inner.right, inner.top);
    } else {
        // A chunk of zero width at the left edge gives the end piece below a place to start from.
        chunk = CRect(inner.left, inner.top, inner.left, inner.bottom);
    }
    // The end piece lies just beyond the chunk, and a full bar has none. It may run past the inner
    // area near the end, where the clip cuts it.
    if (!vertical && chunk.right != inner.right) {
        CRuzaControlRenderer& edge = m_ribbon.m_ctrlRibbonProgressNormalExt;
        edge.Draw(pDC, CRect(chunk.right, chunk.top, chunk.right + edge.GetParams().m_rectImage.Width(), chunk.bottom),
                  0);
    } else if (vertical && chunk.top != inner.top) {
        CRuzaControlRenderer& edge = m_ribbon.m_ctrlRibbonProgressNormalExtV;
        edge.Draw(pDC, CRect(chunk.left, chunk.top - edge.GetParams().m_rectImage.Height(), chunk.right, chunk.top),
                  0);
    }
    pDC->SelectClipRgn(NULL);
    // Brings back the clip region the caller had, which the lines above replaced.
    pDC->RestoreDC(saved);
}

void CRuzaVisualManager2007::OnDrawRibbonKeyTip(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, CString text) {
    if (!IsDrawable() || !m_ribbon.m_ctrlRibbonKeyTip.IsValid()) {
        CRuzaVisualManager::OnDrawRibbonKeyTip(pDC, element, rect, text);
        return;
    }
    m_ribbon.m_ctrlRibbonKeyTip.Draw(pDC, rect, 0);
    // The text was passed by value, so changing its case leaves the caller's string alone.
    text.MakeUpper();
    // A key tip without an element is drawn as enabled.
    const BOOL disabled = element != NULL && element->IsDisabled();
    const COLORREF previous = pDC->SetTextColor(disabled ? m_ribbon.m_clrRibbonKeyTipTextDisabled : m_ribbon.m_clrRibbonKeyTipTextNormal);
    pDC->DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(previous);
}

// At scale 1.0 the mark is centred at its own size. At other scales it is stretched into the
// rectangle less 5 pixels on each side, so a 26 by 26 box gives a 16 by 16 mark.
void CRuzaVisualManager2007::DrawRibbonMark(CDC* pDC, CRuzaToolBarImages& strip, CRect rect) {
    KeepMenuMarksInDirection();
    if (GetGlobalData().GetImageScale() == 1.0) {
        strip.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
    } else {
        rect.DeflateRect(5, 5);
        strip.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignStretch, CRuzaToolBarImages::alignStretch);
    }
}

// The disabled and pressed states reach only the base look. Here the mark is the same in every
// state, and an empty strip also falls back to the base. The radio mark follows the same rules
// with its own strip.
void CRuzaVisualManager2007::OnDrawRibbonCheckBoxMark(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect,
                                                      BOOL disabled, BOOL pressed) {
    if (!IsDrawable() || m_menuItem.m_MenuItemMarkerC.GetCount() <= 0) {
        CRuzaVisualManager::OnDrawRibbonCheckBoxMark(pDC, element, rect, disabled, pressed);
        return;
    }
    DrawRibbonMark(pDC, m_menuItem.m_MenuItemMarkerC, rect);
}

void CRuzaVisualManager2007::OnDrawRibbonRadioMark(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect,
                                                   BOOL disabled, BOOL pressed) {
    if (!IsDrawable() || m_menuItem.m_MenuItemMarkerR.GetCount() <= 0) {
        CRuzaVisualManager::OnDrawRibbonRadioMark(pDC, element, rect, disabled, pressed);
        return;
    }
    DrawRibbonMark(pDC, m_menuItem.m_MenuItemMarkerR, rect);
}

COLORREF CRuzaVisualManager2007::OnDrawRibbonContextCategoryTab(CDC* pDC, int context, CRuzaRibbonTab* tab) {
    // In this look the slot paints a pane of a ribbon status bar.
    CRuzaBaseRibbonElement* pane = tab;
    if (!IsDrawable() || pane == NULL) return CRuzaVisualManager2003::OnDrawRibbonContextCategoryTab(pDC, context, tab);
    const BOOL highlighted = pane->IsHighlighted() || pane->IsFocused();
    const BOOL pressed = pane->IsPressed(), checked = pane->IsChecked();
    if (highlighted || checked) {
        CRect rect = pane->GetRect();
        rect.DeflateRect(1, 1);
        // Image 1 is for a press under the pointer and for a checked pane at rest; image 0 covers
        // the other cases drawn. A checked pane thus changes from 1 to 0 when the pointer enters
        // it, and back to 1 when it is pressed there.
        const int index = (pressed && highlighted) || (checked && !pressed && !highlighted) ? 1 : 0;
        m_ribbon.m_ctrlRibbonBtnStatusPane.Draw(pDC, rect, index);
    }
    if (pane->IsDisabled()) {
        // Only the disabled colour depends on the extended area; enabled panes share one colour
        // across the whole bar.
        return IsOnStatusBarExtendedArea(pane) ? m_text.m_clrExtenedStatusBarTextDisabled
                                               : m_text.m_clrStatusBarTextDisabled;
    }
    return highlighted ? m_text.m_clrToolBarBtnTextHighlighted : m_text.m_clrStatusBarText;
}

void CRuzaVisualManager2007::OnDrawRibbonSliderZoomButton(CDC* pDC, CZOROZevuziRlider* slider, CRect rect,
                                                          BOOL zoomOut, BOOL highlighted, BOOL pressed,
                                                          BOOL disabled) {
    if (!IsDrawable()) {
        CRuzaVisualManager::OnDrawRibbonSliderZoomButton(pDC, slider, rect, zoomOut, highlighted, pressed, disabled);
        return;
    }
    // Disabled comes first, and a press shows only while the button is also hot. The slider thumb
    // differs here: it shows as pressed even without being hot.
    const int index = disabled ? 3 : pressed && highlighted ? 2 : highlighted ? 1 : 0;
    CRuzaControlRenderer& renderer = zoomOut ? m_ribbon.m_ctrlRibbonSliderBtnMinus : m_ribbon.m_ctrlRibbonSliderBtnPlus;
    renderer.FillInterior(pDC, rect, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre, index);
}

void CRuzaVisualManager2007::OnDrawRibbonSliderChannel(CDC* pDC, CZOROZevuziRlider* slider, CRect rect) {
    if (!IsDrawable() || slider == NULL) {
        CRuzaVisualManager::OnDrawRibbonSliderChannel(pDC, slider, rect);
        return;
    }
    // The style asks for a vertical slider with bit 2, but in the quick access toolbar the slider
    // is always drawn horizontally. The thumb uses the same test, and the two must agree.
    const BOOL vertical = (slider->GetStyle() & 2) != 0 && !slider->IsQuickAccessMode();
    // When the second separator pen has not been created, both lines use the same pen.
    CPen* second = m_menu.m_penSeparator2.GetSafeHandle() != NULL ? &m_menu.m_penSeparator2 : &m_toolBar.m_penBottomLine;
    DrawDoubleSeparator(pDC, rect, m_toolBar.m_penBottomLine, *second, !vertical);
    CRect mark;
    if (!vertical) {
        // Places a mark two pixels wide across the middle of the channel: for a channel from 10 to
        // 110, x is 10 - 1 + 50 = 59 and the mark covers 59 to 61. It then sticks out 2 pixels
        // beyond the channel on both sides.
        const int x = rect.left - 1 + rect.Width() / 2;
        mark = CRect(x, rect.top, x + 2, rect.bottom);
        mark.InflateRect(0, 2);
    } else {
        const int y = rect.top - 1 + rect.Height() / 2;
        mark = CRect(rect.left, y, rect.right, y + 2);
        mark.InflateRect(2, 0);
    }
    // The direction flag is the reverse of the channel's, because the mark runs across it.
    DrawDoubleSeparator(pDC, mark, m_toolBar.m_penBottomLine, *second, vertical);
}

void CRuzaVisualManager2007::OnDrawRibbonSliderThumb(CDC* pDC, CZOROZevuziRlider* slider, CRect rect,
                                                     BOOL highlighted, BOOL pressed, BOOL disabled) {
    if (!IsDrawable() || slider == NULL) {
        CRuzaVisualManager::OnDrawRibbonSliderThumb(pDC, slider, rect, highlighted, pressed, disabled);
        return;
    }
    const DWORD style = slider->GetStyle();
    const BOOL vertical = (style & 2) != 0 && !slider->IsQuickAccessMode();
    // The six thumb renderers are three shapes for horizontal sliders, then the same three for
    // vertical ones. Style bit 8 picks shape 1 and wins over bit 4, which picks shape 2. A
    // vertical slider with bit 4 gets 2 + 3 = 5.
    int k = (style & 8) != 0 ? 1 : (style & 4) != 0 ? 2 : 0;
    if (vertical) k += 3;
    const int index = disabled ? 3 : pressed ? 2 : highlighted ? 1 : 0;
    m_ribbon.m_ctrlRibbonSliderThumb[k].FillInterior(pDC, rect, CRuzaToolBarImages::alignCentre,
                                            CRuzaToolBarImages::alignCentre, index);
}

void CRuzaVisualManager2007::OnFillRibbonMenuFrame(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) {
    if (!IsDrawable()) {
        CRuzaVisualManager::OnFillRibbonMenuFrame(pDC, menu, rect);
        return;
    }
    if (m_ribbon.m_ctrlRibbonBorder_QAT.IsValid())
        m_ribbon.m_ctrlRibbonBorder_QAT.FillInteriorStretched(pDC, rect, 0);
    else
        looks2007paint::Gradient(pDC, rect, m_clrFrameFrom, m_clrFrameTo, TRUE);
}

void CRuzaVisualManager2007::OnDrawRibbonMainPanelBorder(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect) {
    if (!IsDrawable()) {
        CRuzaVisualManager::OnDrawRibbonMainPanelBorder(pDC, panel, rect);
        return;
    }
    if (m_nType < 20) return;
    // Widens the rectangle by the width of the border's right side, so that strip of the frame
    // falls beyond the given edge. Types below 20 have no such border at all.
    rect.right += m_ribbon.m_ctrlRibbonMainPanelBorder.GetParams().m_rectSides.right;
    m_ribbon.m_ctrlRibbonMainPanelBorder.DrawFrame(pDC, rect, 0);
}

COLORREF CRuzaVisualManager2007::OnFillRibbonMenuButton(CDC* pDC, CRuzaRibbonButton* button) {
    if (!IsDrawable() || button == NULL) return CRuzaVisualManager::OnFillRibbonMenuButton(pDC, button);
    const BOOL highlighted = button->IsHighlighted();
    m_ribbon.m_ctrlRibbonBtnMainPanel.Draw(pDC, button->GetRect(), highlighted ? 1 : 0);
    // Highlighted is tested before disabled, so the text colour matches the hot image, which is
    // chosen without regard to disabled.
    return highlighted ? m_text.m_clrMenuTextHighlighted : button->IsDisabled() ? m_text.m_clrMenuTextDisabled : m_text.m_clrMenuText;
}

void CRuzaVisualManager2007::OnDrawRibbonMenuButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    // Nothing is added in this look, as OnFillRibbonMenuButton paints the whole button with a
    // single image.
    if (!IsDrawable()) CRuzaVisualManager::OnDrawRibbonMenuButtonBorder(pDC, button);
}

void CRuzaVisualManager2007::OnDrawRibbonMenuCheckFrame(CDC* pDC, CRuzaRibbonButton* button, CRect rect) {
    if (!IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawRibbonMenuCheckFrame(pDC, button, rect);
        return;
    }
    m_menuItem.m_ctrlMenuItemBack.Draw(pDC, rect, 0);
}

void CRuzaVisualManager2007::OnDrawRibbonPaletteBorder(CDC* pDC, CRuzaRibbonPaletteButton* palette, CRect rect) {
    if (!IsDrawable()) {
        CRuzaVisualManager::OnDrawRibbonPaletteBorder(pDC, palette, rect);
        return;
    }
    // Keeps the last 5 pixels on the right out of both the fill and the border.
    rect.right -= 5;
    CRuzaDrawManager dm(*pDC);
    dm.DrawRect(rect, m_ribbon.m_clrRibbonEdit, m_ribbon.m_clrRibbonEditBorder);
}

COLORREF CRuzaVisualManager2007::GetRibbonAuxTextColor() {
    if (!IsDrawable()) return CRuzaVisualManager::GetRibbonAuxTextColor();
    return m_text.m_clrStatusBarText;
}

// Hot on the command area or focused lights the whole row; hot on the menu area lights that part
// only. Otherwise nothing is painted. ownBorder may be NULL and is set to TRUE even when nothing
// is drawn.
COLORREF CRuzaVisualManager2007::OnFillRibbonRecentFileButton(CDC* pDC, CRuzaRibbonButton* button, BOOL* ownBorder) {
    if (!IsDrawable() || button == NULL)
        return CRuzaVisualManagerXP::OnFillRibbonRecentFileButton(pDC, button, ownBorder);
    if (ownBorder != NULL) *ownBorder = TRUE;
    if (button->IsCommandAreaHighlighted() || button->IsFocused())
        m_ribbon.m_ctrlRibbonBtn[0].Draw(pDC, button->GetRect(), 0);
    else if (button->IsMenuAreaHighlighted())
        m_ribbon.m_ctrlRibbonBtn[0].Draw(pDC, button->GetMenuRect(), 0);
    return (COLORREF)-1;
}

void CRuzaVisualManager2007::OnDrawRibbonRecentFileButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    if (!IsDrawable()) CRuzaVisualManagerXP::OnDrawRibbonRecentFileButtonBorder(pDC, button);
}

COLORREF CRuzaVisualManager2007::OnDrawRibbonButtonsGroup(CDC* pDC, CRuzaRibbonButtonsGroup* group, CRect rectGroup) {
    if (!IsDrawable() || group == NULL) return CRuzaVisualManager2003::OnDrawRibbonButtonsGroup(pDC, group, rectGroup);
    CRuzaRibbonBar* bar = group->GetParentRibbonBar();
    // Only the quick access toolbar's group gets a panel, and only while it sits below the ribbon
    // and the bar is not hidden for being too small. Other groups are left unpainted here, since
    // their buttons draw their own group background in OnFillRibbonButton.
    if (group->IsQuickAccessToolbar() && m_ribbon.m_ctrlRibbonPanelQAT.IsValid() && bar != NULL &&
        (bar->GetHideFlags() & CRuzaRibbonBar::kHideTooSmall) == 0 && !bar->IsQuickAccessToolbarOnTop())
        m_ribbon.m_ctrlRibbonPanelQAT.Draw(pDC, rectGroup, 0);
    return (COLORREF)-1;
}

void CRuzaVisualManager2007::OnFillRibbonMainPanelMenu(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) {
    if (!IsDrawable()) {
        CRuzaVisualManagerXP::OnFillRibbonMainPanelMenu(pDC, menu, rect);
        return;
    }
    pDC->FillRect(rect, &m_brMenuBackground);
}

void CRuzaVisualManager2007::OnFillRibbonMainPanelButtonsArea(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect) {
    if (!IsDrawable()) {
        CRuzaVisualManagerXP::OnFillRibbonMainPanelButtonsArea(pDC, panel, rect);
        return;
    }
    CRect fill = rect;
    // The fill runs 2 pixels past the right edge. The separator is drawn over the leftmost 2
    // pixels afterwards, as the fill would erase it.
    fill.right += 2;
    pDC->FillRect(fill, &m_ribbon.m_brMainPanelBkgnd);
    DrawStyleSeparator(pDC, CRect(rect.left, rect.top, rect.left + 2, rect.bottom), FALSE);
}

void CRuzaVisualManager2007::OnDrawRibbonPaletteIcon(CDC* pDC, CRuzaRibbonPaletteIcon* icon) {
    if (!IsDrawable() || icon == NULL) {
        CRuzaVisualManager::OnDrawRibbonPaletteIcon(pDC, icon);
        return;
    }
    const BOOL highlighted = icon->IsHighlighted() || icon->IsFocused();
    const BOOL pressed = icon->IsPressed();
    int index = 0;
    if (icon->IsDisabled())
        index = 3;
    else if (pressed)
        index = highlighted ? 2 : 0;
    else if (highlighted)
        index = 1;
    // Renderer 0 is for scrolling up and 2 for opening the menu; an icon that is neither gets 1.
    CRuzaControlRenderer& renderer = icon->IsMenuIcon()       ? m_ribbon.m_ctrlRibbonBtnPalette[2]
                                     : icon->IsScrollUpIcon() ? m_ribbon.m_ctrlRibbonBtnPalette[0]
                                                              : m_ribbon.m_ctrlRibbonBtnPalette[1];
    renderer.Draw(pDC, icon->GetRect(), index);
}

COLORREF CRuzaVisualManager2007::GetRibbonLinkTextColor(CRuzaBaseRibbonElement* link) {
    if (!IsDrawable() || link == NULL || link->IsDisabled()) return CRuzaVisualManager::GetRibbonLinkTextColor(link);
    const BOOL highlighted = link->IsHighlighted();
    COLORREF clr = highlighted ? m_dialog.m_clrRibbonHyperlinkActive : m_dialog.m_clrRibbonHyperlinkInactive;
    // The status bar colours are used only when both are set, so the hot and resting colours
    // always come from the same pair. Links in the extended area keep the ordinary pair.
    if (m_dialog.m_clrRibbonStatusbarHyperlinkActive != (COLORREF)-1 && m_dialog.m_clrRibbonStatusbarHyperlinkInactive != (COLORREF)-1 &&
        link->IsOnStatusBar() && !IsOnStatusBarExtendedArea(link))
        clr = highlighted ? m_dialog.m_clrRibbonStatusbarHyperlinkActive : m_dialog.m_clrRibbonStatusbarHyperlinkInactive;
    // A link colour that is not set, marked by -1, is left to the base look.
    return clr == (COLORREF)-1 ? CRuzaVisualManager::GetRibbonLinkTextColor(link) : clr;
}

// An element is judged by its centre point, so one that straddles the boundary belongs to the side
// holding its middle. An element without a bar, or on a bar that is not a status bar, is never in
// the area. The element must not be NULL.
BOOL CRuzaVisualManager2007::IsOnStatusBarExtendedArea(CRuzaBaseRibbonElement* element) {
    // The extended area is the right end of the status bar whose width it sets.
    auto* bar = DYNAMIC_DOWNCAST(CZOROZevuziRtatusBar, element->GetParentRibbonBar());
    CRect area;
    if (bar == NULL || !bar->GetExtendedArea(area)) return FALSE;
    return area.PtInRect(element->GetRect().CenterPoint());
}
