// The Office 2007 look drawing the ribbon's frame parts: the application
// button, category backgrounds, tabs and scroll buttons, panels, their
// captions and launch buttons, context captions and the caption buttons.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/LookPaint.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonTab.h"

#include <algorithm>

namespace {
// Half of the spare width and height goes before the box, rounded toward zero: a 16 by 16 size in
// a 21 by 21 rectangle at the origin starts at 2,2. A size larger than the rectangle gives a
// negative offset, so the result sticks out on both sides.
CRect CentredIn(const CRect& rect, const CSize& size) {
    return CRect(CPoint(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2), size);
}
// Whether the renderer's image is wider or taller than rect.
BOOL LargerThan(const CRuzaControlRenderer& renderer, const CRect& rect) {
    // Both comparisons are strict, so an image of exactly the rectangle's size counts as fitting
    // and may be centred by PlaceMainButtonArt2007.
    const CRect& image = renderer.GetParams().m_rectImage;
    return image.Width() > rect.Width() || image.Height() > rect.Height();
}
}  // namespace

// Turns a one-based colour number into a pointer to this manager's own colour set. The caller must
// not free it and has to test for NULL, which is the answer for a category without a context
// colour.
CRuzaRibbonContextColorSet* CRuzaVisualManager2007::ContextColorSet(int color) {
    // A colour outside 1 to 7 is no context colour.
    if (color < 1 || color > kContextColors) return NULL;
    // Colour 1 is entry 0 and colour 7 is entry 6.
    return &m_ribbon.m_ctrlRibbonContextCategory[color - 1];
}

// Draws a stretched part through a cache of pictures that are already scaled to the wanted height.
// The left and right sides keep their width and the middle takes up the rest, so one cached entry
// serves rectangles of different widths. When the cache can't help, the renderer draws directly.
void CRuzaVisualManager2007::DrawCachedSides(CDC* pDC, CRuzaControlRenderer& renderer, CRuzaBitmapCache& cache,
                                             const CRect& rect, int index) {
    if (rect.IsRectEmpty()) return;
    const CRuzaControlRendererParams& params = renderer.GetParams();
    // The key pairs the image's own width with the target height. With an image 10 wide,
    // rectangles of 300 by 90 and 500 by 90 both look up 10 by 90 and share an entry.
    const CSize key(params.m_rectImage.Width(), rect.Height());
    int entry = cache.FindIndex(key);
    // A miss fills the cache at once. The result is tested for -1 again on the next line, because
    // caching can fail as well.
    if (entry == -1) entry = cache.CacheForHeight(rect.Height(), renderer);
    CRuzaBitmapCache::CBitmapCacheItem* item = entry != -1 ? cache.Get(entry) : NULL;
    // An entry may hold fewer pictures than the state asked for; the renderer then draws that
    // state itself and the cache stays as it is.
    if (item == NULL || index >= item->GetCount()) {
        renderer.Draw(pDC, rect, index);
        return;
    }
    // The side widths come from the inner rectangle of the image. An image from 0 to 10 with an
    // inner part from 3 to 7 has a left side of 3 and a right side of 10 - 7 = 3.
    item->DrawSides(pDC, rect, params.m_rectInter.left, params.m_rectImage.right - params.m_rectInter.right,
                    index);
}

// Like DrawCachedSides, but keyed by the full size of the rectangle, so each different width or
// height needs an entry of its own. It suits parts that come in few sizes.
void CRuzaVisualManager2007::DrawCachedWhole(CDC* pDC, CRuzaControlRenderer& renderer, CRuzaBitmapCache& cache,
                                             const CRect& rect, int index) {
    if (rect.IsRectEmpty()) return;
    int entry = cache.FindIndex(rect.Size());
    if (entry == -1) entry = cache.Cache(rect.Size(), renderer);
    CRuzaBitmapCache::CBitmapCacheItem* item = entry != -1 ? cache.Get(entry) : NULL;
    // The right-hand test both draws and reports success, so the renderer steps in when there is
    // no entry and also when the entry could not draw this index.
    if (item == NULL || !item->Draw(pDC, rect, index)) renderer.Draw(pDC, rect, index);
}

// The context set of a category, unless it is shown inside the popup of a
// quick-access copy.
CRuzaRibbonContextColorSet* CRuzaVisualManager2007::CategoryContextSet(CRuzaRibbonCategory* category) {
    if (category == NULL) return NULL;
    CRuzaRibbonContextColorSet* set = ContextColorSet(category->GetContextColor());
    if (set == NULL) return NULL;
    // A category without a parent button keeps its context set. OnDrawRibbonCategory and
    // OnDrawRibbonPanel both ask here, which keeps the background and the panels on it in the same
    // kind of art.
    CRuzaBaseRibbonElement* parent = category->GetParentButton();
    if (parent != NULL && parent->IsQuickAccessMode()) return NULL;
    return set;
}

namespace {
// The application button's state image: normal, highlighted, pressed.
int MainButtonStateImage2007(const CRuzaRibbonMainButton* button) {
    // Keyboard focus counts as highlighting. Pressed alone is not enough for image 2: a button
    // that is pressed but neither highlighted nor focused shows image 0.
    BOOL highlighted = button->IsHighlighted() || button->IsFocused();
    BOOL pressed = button->IsPressed();
    // While its menu is down the button shows the pressed image wherever the mouse is, so both
    // flags are forced on.
    if (button->IsDroppedDown()) highlighted = pressed = TRUE;
    return pressed && highlighted ? 2 : highlighted ? 1 : 0;
}
}  // namespace

// Reads the colour at a point from the same renderer and state image that OnFillRibbonMainButton
// draws in the scenic look. The two must go on using the same art, or this colour would no longer
// match what is on screen.
COLORREF CRuzaVisualManager2007::GetRibbonScenicMainButtonFill(CRuzaRibbonMainButton* button, CPoint point) {
    if (!IsDrawable() || button == NULL) return CRuzaVisualManager::GetRibbonScenicMainButtonFill(button, point);
    return m_ribbon.m_ctrlRibbonBtnGroup_S.ColorAt(button->GetRect(), point, MainButtonStateImage2007(button));
}

namespace {
// Where the round art goes for a button in rect: moved one pixel right and
// up, and centred there at its own size, or stretched to it, or (larger
// than it) shrunk whole into it.
// The art centred when it fits the button (at the image scale it was made
// for), else stretched both ways; one pixel right and up.
struct MainButtonArt2007 {
    // The button's rectangle after the one pixel shift; its size is still the button's, not the
    // art's.
    CRect rect;
    // Used for both directions. Stretching is the default and PlaceMainButtonArt2007 replaces it
    // when the art may be centred.
    int align = CRuzaToolBarImages::alignStretch;
};
// Decides the placement once for both OnFillRibbonMainButton and GetRibbonMainButtonFace, so the
// reported face stays where the art is painted.
MainButtonArt2007 PlaceMainButtonArt2007(const CRuzaControlRenderer& art, const CRect& button) {
    MainButtonArt2007 place;
    place.rect = button;
    // Fitting is not enough to be centred. At an image scale of 1.5, art that has not been scaled
    // would look too small inside the enlarged button, so it is stretched instead.
    if (!LargerThan(art, button) && (GetGlobalData().GetImageScale() == 1.0 || art.IsScaled()))
        place.align = CRuzaToolBarImages::alignCentre;
    place.rect.OffsetRect(1, -1);
    return place;
}
}  // namespace

void CRuzaVisualManager2007::OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button) {
    if (!IsDrawable() || button == NULL) {
        CRuzaVisualManager::OnFillRibbonMainButton(pDC, button);
        return;
    }
    const int index = MainButtonStateImage2007(button);
    const CRect rect = button->GetRect();
    CRuzaRibbonBar* bar = button->GetParentRibbonBar();
    // In the scenic look the button is a plain rectangle with its own art. It fills the button's
    // rectangle exactly, without the shift of the round art.
    if (bar != NULL && bar->IsScenicLook()) {
        m_ribbon.m_ctrlRibbonBtnGroup_S.Draw(pDC, rect, index);
        return;
    }
    const MainButtonArt2007 art = PlaceMainButtonArt2007(m_ribbon.m_RibbonBtnMain, rect);
    m_ribbon.m_RibbonBtnMain.FillInterior(pDC, art.rect, art.align, art.align, index);
}

// The round art where OnFillRibbonMainButton puts it, less its ring.
CRect CRuzaVisualManager2007::GetRibbonMainButtonFace(CRuzaRibbonMainButton* button, CRect rect) {
    if (!IsDrawable() || button == NULL) return CRuzaVisualManager::GetRibbonMainButtonFace(button, rect);
    const MainButtonArt2007 art = PlaceMainButtonArt2007(m_ribbon.m_RibbonBtnMain, rect);
    // For a 40 by 40 button at the origin and an inner image of 36 by 36, the shifted rectangle is
    // 1,-1 to 41,39, the centred art 3,1 to 39,37, and the face after the ring is taken off 5,3 to
    // 37,35. Stretched art skips the centring step and uses the whole shifted rectangle.
    CRect face = art.rect;
    if (art.align == CRuzaToolBarImages::alignCentre)
        face = CentredIn(face, m_ribbon.m_RibbonBtnMain.GetParams().m_rectInter.Size());
    face.DeflateRect(2, 2);
    return face;
}

void CRuzaVisualManager2007::OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rectCategory) {
    if (!IsDrawable() || category == NULL) {
        CRuzaVisualManager::OnDrawRibbonCategory(pDC, category, rectCategory);
        return;
    }
    // The renderer and its cache have to be switched together. The cache key holds just a size, so
    // a cache shared by two renderers would hand out the pictures of the wrong one.
    CRuzaControlRenderer* renderer = &m_ribbon.m_ctrlRibbonCategoryBack;
    CRuzaBitmapCache* cache = &m_ribbonCaches.m_cacheRibbonCategoryBack;
    if (CRuzaRibbonContextColorSet* set = CategoryContextSet(category)) {
        renderer = &set->m_ctrlBack;
        cache = &set->m_cacheBack;
    }
    // Inside a popup there are three cases. A popup with a category of its own gets a plain
    // gradient when the rectangle starts at a negative position, and the normal drawing otherwise.
    // Without a category, types below 20 stretch the interior of the art, and later types enlarge
    // the rectangle and go on to the cached drawing.
    if (CRuzaRibbonPanelMenuBar* popup = category->GetParentMenuBar()) {
        if (popup->GetCategory() != NULL) {
            if (rectCategory.left < 0 || rectCategory.top < 0) {
                looks2007paint::Gradient(pDC, rectCategory, m_clrFrameFrom, m_clrFrameTo, TRUE);
                return;
            }
        } else if (m_nType < 20) {
            renderer->FillInteriorStretched(pDC, rectCategory, 0);
            return;
        } else if (m_ribbon.m_ctrlRibbonBorder_Panel.IsValid()) {
            // The rectangle grows by the side widths of the panel border: 100 by 50 with sides of
            // 2 becomes 104 by 54. The parameter is a copy, so the caller's rectangle is
            // unchanged, but the height used as the cache key is the enlarged one.
            const CRect& sides = m_ribbon.m_ctrlRibbonBorder_Panel.GetParams().m_rectSides;
            rectCategory.InflateRect(sides.left, sides.top, sides.right, sides.bottom);
        }
    }
    DrawCachedSides(pDC, *renderer, *cache, rectCategory, 0);
}

void CRuzaVisualManager2007::OnDrawRibbonCategoryScroll(CDC* pDC, CRuzaRibbonCategoryScroll* scroll) {
    if (!IsDrawable() || scroll == NULL) {
        CRuzaVisualManagerXP::OnDrawRibbonCategoryScroll(pDC, scroll);
        return;
    }
    const BOOL left = scroll->IsLeftScroll();
    const BOOL pressed = scroll->IsPressed(), highlighted = scroll->IsHighlighted();
    // A button that is held down while the mouse is elsewhere shows the highlighted image, not the
    // pressed one.
    const int index = pressed && highlighted ? 2 : (pressed || highlighted) ? 1 : 0;
    const CRect rect = scroll->GetRect();
    // The art follows the button's logical side, 0 for left and 1 for right, in either layout
    // direction. It is just the glyph below that is swapped.
    m_ribbon.m_ctrlRibbonCategoryBtnPage[left ? 0 : 1].Draw(pDC, rect, index);
    // Right to left the two arrows change places.
    const BOOL arrowLeft = GetGlobalData().isRTL != 0 ? !left : left;
    CRuzaMenuGlyphImages::DrawCentered(pDC, arrowLeft ? 17 : 14, rect, 0);
}

// Paints the tab's background and returns the colour for its text; the text itself is not drawn
// here. The ribbon bar is reached through the tab's category, and when either is missing the base
// look takes over.
COLORREF CRuzaVisualManager2007::OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) {
    CRuzaRibbonCategory* category = tab != NULL ? tab->GetParentCategory() : NULL;
    CRuzaRibbonBar* bar = category != NULL ? category->GetParentRibbonBar() : NULL;
    if (!IsDrawable() || bar == NULL) return CRuzaVisualManager2003::OnDrawRibbonCategoryTab(pDC, tab, active);

    const BOOL minimized = (bar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0;
    const BOOL dropped = tab->IsDroppedDown();
    // With the ribbon minimized no category is on show, so the current tab is drawn as inactive
    // until its category is dropped down.
    active = active && !(minimized && !dropped);
    // Focus highlights a tab just while the ribbon is minimized, and a dropped-down tab is not
    // highlighted at all.
    const BOOL highlighted = (tab->IsHighlighted() || (tab->IsFocused() && minimized)) && !dropped;
    const BOOL pressed = tab->IsPressed();

    int separator = 0;
    // The separator's strength is the bar's truncate ratio in percent. It stays 0, which means no
    // separator, for types below 20 or when the style has no separator art.
    if (m_nType >= 20 && m_ribbon.m_ctrlRibbonCategoryTabSep.IsValid()) separator = bar->GetTabTruncateRatio();
    CRect rect = tab->GetRect();
    // Separators are painted in the column just past a tab's right edge, so the tab starts one
    // pixel further in and leaves such a column free on its left.
    if (separator > 0) rect.left++;

    // Images 0 to 2 are the inactive tab as normal, highlighted and pressed; 3 is the active tab,
    // and 4 the active tab while highlighted and not pressed. An inactive tab that is pressed
    // without being highlighted stays at 0.
    int index = !active ? (pressed && highlighted ? 2 : highlighted ? 1 : 0) : (highlighted && !pressed ? 4 : 3);

    CRuzaControlRenderer* renderer = &m_ribbon.m_ctrlRibbonCategoryTab;
    COLORREF clrText = m_ribbon.m_clrRibbonCategoryText;
    COLORREF clrHighlighted = m_ribbon.m_clrRibbonCategoryTextHighlighted;
    COLORREF clrActive = m_ribbon.m_clrRibbonCategoryTextActive;
    CRuzaRibbonContextColorSet* set = ContextColorSet(category->GetContextColor());
    if (set != NULL || tab->IsFocused()) {
        // Focus may bring us here with no context set, and this assignment is what keeps the
        // pointer from being NULL in the lines below. Removing the focus test here would break a
        // focused tab of an ordinary category.
        if (tab->IsFocused() || index == 4) set = &m_ribbon.m_ctrlRibbonContextCategory[1];  // orange
        renderer = &set->m_ctrlTab;
        clrText = set->m_clrTabText;
        clrHighlighted = set->m_clrTabTextHighlighted;
        clrActive = set->m_clrTabTextActive;
    }
    CRect rectDraw = rect;
    // The art reaches one row below the tab, while the separator further down uses the unextended
    // rectangle.
    rectDraw.bottom++;
    renderer->Draw(pDC, rectDraw, index);

    if (separator > 0) {
        // A ratio of 50 gives 50 * 255 / 100 = 127. The cap is needed because a ratio of 130 would
        // give 331, which wraps to 75 in a byte.
        const BYTE alpha = (BYTE)(separator >= 100 ? 255 : separator * 255 / 100);
        m_ribbon.m_ctrlRibbonCategoryTabSep.Draw(pDC, CRect(rect.right, rect.top, rect.right + 1, rect.bottom), 0, alpha);
    }
    // A value of -1 means that the style gave no colour for the active tab, and the highlighted
    // colour stands in for it.
    if (clrActive == (COLORREF)-1) return active ? clrHighlighted : clrText;
    return active ? clrActive : highlighted ? clrHighlighted : clrText;
}

// Paints the panel's background by kind (main panel, backstage, scenic, ordinary) and returns the
// text colour to use on it. Several paths paint little or nothing, but each of them still has to
// return a colour.
COLORREF CRuzaVisualManager2007::OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel,
                                                   CRect rectCaption) {
    if (!IsDrawable() || panel == NULL)
        return CRuzaVisualManagerXP::OnDrawRibbonPanel(pDC, panel, rectPanel, rectCaption);
    COLORREF clrText = m_ribbon.m_clrRibbonPanelText;
    CRuzaRibbonBar* bar = panel->GetParentCategory() != NULL ? panel->GetParentCategory()->GetParentRibbonBar() : NULL;
    const BOOL scenic = bar != NULL && bar->IsScenicLook();
    if (panel->IsMainPanel()) {
        if (!panel->IsBackstageView()) {
            // The main panel's art is larger than the panel, so the rectangle grows on all sides:
            // by the art's own left side in the scenic look, by the menu shadow depth otherwise.
            const int d = scenic ? m_ribbon.m_ctrlRibbonMainPanel.GetParams().m_rectSides.left : GetMenuShadowDepth();
            rectPanel.InflateRect(d, d);
            m_ribbon.m_ctrlRibbonMainPanel.Draw(pDC, rectPanel, 0);
        } else {
            // In backstage view the commands column is filled.
            auto* main = DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, panel);
            const CRect rect = main != NULL ? main->GetCommandsFrame() : rectPanel;
            looks2007paint::Gradient(pDC, rect, m_clrToolBarFrom, m_clrToolBarTo, TRUE);
            CPen pen(PS_SOLID, 1, m_clrToolBarEdge);
            CPen* previous = pDC->SelectObject(&pen);
            // LineTo leaves out its end point, so the edge covers the rows from top to bottom - 1,
            // which is the height of the filled column.
            pDC->MoveTo(rect.right - 1, rect.top);
            pDC->LineTo(rect.right - 1, rect.bottom);
            // The old pen must be back in the device context before the local pen is destroyed at
            // the end of this block.
            pDC->SelectObject(previous);
        }
        return clrText;
    }
    const BOOL highlighted = panel->IsHighlighted();
    if (highlighted) clrText = m_ribbon.m_clrRibbonPanelTextHighlighted;
    if (scenic) {
        // Scenic panels have no box, just a double line two pixels wide beyond the right edge and
        // four pixels short at the top and bottom. Menu mode and collapsed panels go without it.
        if (!panel->IsMenuMode() && !panel->IsCollapsed()) {
            CRect rect(rectPanel.right, rectPanel.top, rectPanel.right + 2, rectPanel.bottom);
            rect.DeflateRect(0, 4);
            CPen white(PS_SOLID, 1, RGB(255, 255, 255));
            DrawDoubleSeparator(pDC, rect, m_toolBar.m_penBottomLine, white, FALSE);
        }
        return clrText;
    }
    CRuzaControlRenderer* top = &m_ribbon.m_ctrlRibbonPanelBack_T;
    CRuzaControlRenderer* bottom = &m_ribbon.m_ctrlRibbonPanelBack_B;
    CRuzaBitmapCache* cacheTop = &m_ribbonCaches.m_cacheRibbonPanelBack_T;
    CRuzaBitmapCache* cacheBottom = &m_ribbonCaches.m_cacheRibbonPanelBack_B;
    // All context colours share one pair of panel parts; the colour set is tested here merely for
    // being present. The caches change along with the renderers, as in OnDrawRibbonCategory.
    if (CategoryContextSet(panel->GetParentCategory()) != NULL) {
        top = &m_ribbon.m_ctrlRibbonContextPanelBack_T;
        bottom = &m_ribbon.m_ctrlRibbonContextPanelBack_B;
        cacheTop = &m_ribbonCaches.m_cacheRibbonContextPanelBack_T;
        cacheBottom = &m_ribbonCaches.m_cacheRibbonContextPanelBack_B;
        clrText = highlighted ? m_ribbon.m_clrRibbonContextPanelTextHighlighted : m_ribbon.m_clrRibbonContextPanelText;
    }
    if (panel->IsCollapsed() || rectCaption.Height() <= 0 || !top->IsValid()) return clrText;
    CRect upper = rectPanel;
    // With separate art for the caption strip the upper part stops where the caption begins. A
    // panel from 0 to 90 with a caption of 17 is split at 73. Without that art the upper part
    // covers the whole panel.
    if (bottom->IsValid()) upper.bottom = rectPanel.bottom - rectCaption.Height();
    DrawCachedSides(pDC, *top, *cacheTop, upper, highlighted ? 1 : 0);
    if (bottom->IsValid())
        DrawCachedSides(pDC, *bottom, *cacheBottom, CRect(upper.left, upper.bottom, upper.right, rectPanel.bottom),
                        highlighted ? 1 : 0);
    return clrText;
}

void CRuzaVisualManager2007::OnDrawRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) {
    if (!IsDrawable() || panel == NULL) {
        CRuzaVisualManager::OnDrawRibbonPanelCaption(pDC, panel, rectCaption);
        return;
    }
    if (panel->IsMainPanel()) return;
    const CString text = panel->GetDisplayName();
    if (text.IsEmpty()) return;
    CRuzaRibbonLaunchButton& launch = panel->GetLaunchButton();
    const UINT id = launch.GetID();
    // An identifier of 0 or -1 means that the panel has no launch button, and the caption may then
    // use the full width.
    if (id != 0 && id != (UINT)-1) {
        // The text ends at the launch button. With a caption from 0 to 100 and the button at 85,
        // the text runs from 1 to 84 after shrinking and from 0 to 83 after the shift.
        rectCaption.right = launch.GetRect().left;
        rectCaption.DeflateRect(1, 1);
        rectCaption.OffsetRect(-1, -1);
    } else {
        rectCaption.DeflateRect(1, 1);
        // The width is made odd before centring: a caption 100 wide is 98 after shrinking and then
        // 97.
        if (rectCaption.Width() % 2 == 0) rectCaption.right--;
        rectCaption.OffsetRect(0, -1);
    }
    CRuzaRibbonBar* bar = panel->GetParentCategory() != NULL ? panel->GetParentCategory()->GetParentRibbonBar() : NULL;
    const BOOL scenicCaption = bar != NULL && bar->IsScenicLook() && m_bScenicPanelCaption;
    COLORREF clr = scenicCaption ? m_ribbon.m_clrRibbonPanelText : m_ribbon.m_clrRibbonPanelCaptionText;
    if (panel->IsHighlighted())
        clr = scenicCaption ? m_ribbon.m_clrRibbonPanelTextHighlighted : m_ribbon.m_clrRibbonPanelCaptionTextHighlighted;
    const COLORREF previous = pDC->SetTextColor(clr);
    CString draw = text;
    pDC->DrawText(draw, rectCaption, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CENTER | DT_VCENTER);
    pDC->SetTextColor(previous);
}

void CRuzaVisualManager2007::OnDrawRibbonLaunchButton(CDC* pDC, CRuzaRibbonLaunchButton* button,
                                                      CRuzaRibbonPanel* panel) {
    if (!IsDrawable() || button == NULL) {
        CRuzaVisualManager::OnDrawRibbonLaunchButton(pDC, button, panel);
        return;
    }
    CRect rect = button->GetRect();
    if (m_nType >= 20) {
        rect.right--;
        rect.bottom--;
    }
    const BOOL highlighted = button->IsHighlighted() || button->IsFocused();
    const BOOL pressed = button->IsPressed();
    int index = highlighted ? (pressed ? 2 : 1) : 0;
    // A disabled button uses the fourth icon if the strip has one, and otherwise falls back to the
    // normal icon, so that the index stays inside a strip of three.
    if (button->IsDisabled()) index = m_ribbon.m_RibbonBtnLaunchIcon.GetCount() >= 4 ? 3 : 0;
    // The back has a single picture; the state shows in the icon alone.
    if (m_ribbon.m_ctrlRibbonBtnLaunch.IsValid()) m_ribbon.m_ctrlRibbonBtnLaunch.Draw(pDC, rect, 0);
    if (m_ribbon.m_RibbonBtnLaunchIcon.GetStripBitmap() != NULL)
        m_ribbon.m_RibbonBtnLaunchIcon.DrawAligned(pDC, rect, index, CRuzaToolBarImages::alignCentre,
                                          CRuzaToolBarImages::alignCentre);
}

// Returns the width of the right-hand side of the toolbar's caption art, not an image index.
// OnDrawRibbonCaption adds it to the right of the commands so that the art's end piece clears
// them.
int CRuzaVisualManager2007::GetRibbonQuickAccessToolbarImage() {
    if (!IsDrawable()) return CRuzaVisualManager::GetRibbonQuickAccessToolbarImage();
    if (!m_ribbon.m_ctrlRibbonCaptionQA.IsValid()) return 0;
    return m_ribbon.m_ctrlRibbonCaptionQA.GetParams().m_rectSides.right;
}

void CRuzaVisualManager2007::OnDrawRibbonCaptionButton(CDC* pDC, CRuzaRibbonCaptionButton* button) {
    if (!IsDrawable() || button == NULL) {
        CRuzaVisualManager::OnDrawRibbonCaptionButton(pDC, button);
        return;
    }
    const BOOL highlighted = button->IsHighlighted() || button->IsFocused();
    const BOOL pressed = button->IsPressed();
    // The order differs from the other buttons here: 1 is pressed and 2 is highlighted, as
    // DrawNcCaptionButton is given them.
    const int state = pressed && highlighted ? 1 : highlighted ? 2 : 0;
    const BOOL mdi = button->GetTarget() != NULL;
    // A button with a target window is drawn as active at all times. The others follow the frame
    // around them and count as inactive when there is no window to ask.
    BOOL active = mdi;
    if (!mdi) {
        CWnd* wnd = button->GetParentWnd();
        if (wnd != NULL && wnd->GetSafeHwnd() != NULL) active = IsWindowActive(wnd->GetParentFrame());
    }
    CRect rect = button->GetRect();
    DrawNcCaptionButton(pDC, rect, button->GetID(), state, FALSE, active, mdi, TRUE);
}

COLORREF CRuzaVisualManager2007::OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) {
    CRuzaRibbonContextColorSet* set = caption != NULL ? ContextColorSet(caption->GetColor()) : NULL;
    if (!IsDrawable() || set == NULL) return CRuzaVisualManager2003::OnDrawRibbonContextCategoryCaption(pDC, caption);
    const CRect rect = caption->GetRect();
    set->m_ctrlCaption.Draw(pDC, rect, 0);
    CRuzaRibbonBar* bar = caption->GetParentRibbonBar();
    const int right = caption->GetRightTabX();
    // The separator frame runs from the caption's left edge to the end of its last tab, over the
    // height of the active category. Without an active category there is no height to take, so it
    // is left out.
    if (right > 0 && bar != NULL && bar->GetActiveCategory() != NULL) {
        const CRect& category = bar->GetActiveCategory()->GetRect();
        m_ribbon.m_ctrlRibbonContextSeparator.DrawFrame(pDC, CRect(rect.left, category.top, right, category.bottom), 0);
    }
    return set->m_clrCaptionText;
}

// Tries the frame itself, then the in-place frame that is current, then the top-level frame, and
// stops at the first size that isn't zero. The bar is used without a test, so the caller must have
// ruled out NULL, as OnDrawRibbonCaption does.
CSize CRuzaVisualManager2007::RibbonCaptionFrameBorder(CRuzaRibbonBar* bar, CWnd* frame) {
    CSize border = GetGlobalUtils().GetWindowFrameSize(frame);
    if (border != CSize(0, 0)) {
        return border;
    }
    // The size the active in-place frame recorded on its activation.
    CWnd* current = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (auto* ip = DYNAMIC_DOWNCAST(CRuzaOleIPFrameWnd, current)) {
        border = ip->GetFrameSize();
    } else if (auto* docIp = DYNAMIC_DOWNCAST(CRuzaOleDocIPFrameWnd, current)) {
        border = docIp->GetFrameSize();
    }
    if (border == CSize(0, 0)) {
        if (CWnd* top = bar->GetTopLevelFrame()) border = GetGlobalUtils().GetWindowFrameSize(top);
    }
    return border;
}

// Paints from back to front: caption background, quick-access backing, icon, title. The text
// rectangle is adjusted along the way, so the title has to come last.
void CRuzaVisualManager2007::OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar* bar, CRect rectCaption, CRect rectText) {
    CWnd* frame = bar != NULL ? bar->GetParent() : NULL;
    if (!IsDrawable() || frame == NULL) {
        CRuzaVisualManager::OnDrawRibbonCaption(pDC, bar, rectCaption, rectText);
        return;
    }
    const BOOL rtl = (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const BOOL active = IsWindowActive(frame);
    const BOOL glass = bar->IsOnGlass();
    const CSize border = RibbonCaptionFrameBorder(bar, frame);
    CRuzaRibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    const CRect q = qat.GetRect();
    // A toolbar rectangle with its left edge beyond its right one still carries a position, and
    // the title starts just after that left edge.
    if (q.left > q.right) rectText.left = q.left + 1;
    // The caption is widened over the window frame on the left, top and right, but not at the
    // bottom. With a border of 8 by 8, a caption of 0,0 to 400,30 becomes -8,-8 to 408,30.
    CRect outer = rectCaption;
    outer.left -= border.cx;
    outer.top -= border.cy;
    outer.right += border.cx;
    const BOOL hidden = (bar->GetHideFlags() & CRuzaRibbonBar::kHideTooSmall) != 0;
    // The toolbar gets a backing when the ribbon is not hidden for lack of room, the toolbar sits
    // on top and its width is positive. It also needs at least two elements, except for type 10.
    const BOOL qatInCaption = !hidden && bar->IsQuickAccessToolbarOnTop() && q.left < q.right &&
                              (qat.GetCount() >= 2 || m_nType == 10);
    const BOOL scenic = bar->IsScenicLook();
    const int image = active ? 0 : 1;

    if (!glass) {
        if (m_nType < 20) {
            CRect fill = outer;
            const CRect& sides = m_borders.m_ctrlMainBorderCaption.GetParams().m_rectSides;
            // The fill stays inside the border's sides because the frame is drawn over it next,
            // without an interior. From type 20 on, the art brings its own interior and Draw does
            // both.
            fill.DeflateRect(sides.left, sides.top, sides.right, sides.bottom);
            const COLORREF start = active ? m_caption.m_clrAppCaptionActiveStart : m_caption.m_clrAppCaptionInactiveStart;
            const COLORREF finish = active ? m_caption.m_clrAppCaptionActiveFinish : m_caption.m_clrAppCaptionInactiveFinish;
            looks2007paint::TwoPart(pDC, fill, start, finish, finish, start, FALSE);
            m_borders.m_ctrlMainBorderCaption.DrawFrame(pDC, outer, image);
        } else {
            m_borders.m_ctrlMainBorderCaption.Draw(pDC, outer, image);
        }
    }
    const BOOL drawIcon = (hidden && !qatInCaption) || scenic;

    if (qatInCaption) {
        CRuzaControlRenderer& renderer = glass ? m_ribbon.m_ctrlRibbonCaptionQA_Glass : m_ribbon.m_ctrlRibbonCaptionQA;
        if (!scenic) {
            if (renderer.IsValid()) {
                const CRuzaControlRendererParams& params = renderer.GetParams();
                // The backing starts left of the toolbar by the corner width less 2: for a toolbar
                // at 50 and a corner of 12 that is 50 - 10 = 40.
                CRect back(q.left - (params.m_rectCorners.left - 2), q.top - 1,
                           qat.GetCommandsRect().right + 1 + GetRibbonQuickAccessToolbarImage(), q.bottom + 1);
                // Art shorter than its image would be squeezed, so the backing grows upward to the
                // image's height while its bottom stays on the toolbar.
                if (back.Height() < params.m_rectImage.Height()) back.top = back.bottom - params.m_rectImage.Height();
                if (glass) {
                    back.left++;
                    back.top += GetGlobalData().GetImageScale() != 1.0 ? -2 : 1;
                    back.right -= ::GetSystemMetrics(SM_CXFRAME) / 2;
                }
                renderer.Draw(pDC, back, image);
            }
        } else {
            CPen white(PS_SOLID, 1, RGB(255, 255, 255));
            DrawDoubleSeparator(pDC, CRect(q.left - 2, q.top + 3, q.left, q.bottom - 5), m_toolBar.m_penBottomLine, white, FALSE);
            DrawDoubleSeparator(pDC, CRect(rectText.left - 6, q.top + 3, rectText.left - 4, q.bottom - 5),
                                m_toolBar.m_penBottomLine, white, FALSE);
        }
    }
    // Must run before the title, since it takes the text rectangle by reference and moves its left
    // edge past the icon.
    if (drawIcon) DrawRibbonCaptionIcon(pDC, frame, rectCaption, 0, glass, rectText);
    DrawRibbonCaptionTitle(pDC, frame, rectText, active, rtl, m_bNcTextCenter && !scenic, glass);
}

void CRuzaVisualManager2007::DrawRibbonCaptionIcon(CDC* pDC, CWnd* frame, const CRect& rectCaption, int dy,
                                                   BOOL glass, CRect& rectText) {
    BOOL destroy = FALSE;
    HICON icon = GetGlobalUtils().GetWindowSmallIcon(frame, &destroy, FALSE);
    if (icon == NULL) return;
    const CSize size(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    const int x = rectCaption.left + 2;
    // The icon is centred but not placed above the caption: an icon of 16 in a caption of 10 would
    // start 3 rows too high and is held at the top. The offset dy is added after that limit.
    const int y = std::max(rectCaption.top, rectCaption.top + (rectCaption.Height() - size.cy) / 2) + dy;
    const CRect rectIcon(CPoint(x, y), size);
    if (!glass)
        ::DrawIconEx(pDC->GetSafeHdc(), x, y, icon, size.cx, size.cy, 0, NULL, DI_NORMAL);
    else
        GetGlobalData().DrawIconOnGlass(m_hThemeWindow, pDC, icon, rectIcon);
    // The title keeps a gap of four pixels. With the caption at 0 and an icon 16 wide, the text
    // starts at 22 or later; a start further right is kept.
    if (rectText.left < x + size.cx + 4) rectText.left = x + size.cx + 4;
    // The lookup sets the flag when the icon is ours to free. It can't be freed before it has been
    // drawn.
    if (destroy) ::DestroyIcon(icon);
}

void CRuzaVisualManager2007::DrawRibbonCaptionTitle(CDC* pDC, CWnd* frame, CRect rectText, BOOL active,
                                                    BOOL rtl, BOOL center, BOOL glass) {
    CString title, document;
    BOOL prefix = FALSE;
    SplitCaptionTitle(frame, title, document, prefix);
    CFont* previous = pDC->SelectObject(GetNcCaptionTextFont());
    // A maximized window on systems before Windows 7 gets a white title and 0 in place of 10 for
    // the argument before the colour. Otherwise -1 is passed instead of a colour.
    const BOOL white = frame->IsZoomed() && !GetGlobalData().isWindows7OrLater;
    const COLORREF clrText = white ? RGB(255, 255, 255) : (COLORREF)-1;
    DrawNcCaptionText(pDC, rectText, title, document, prefix, active, rtl, center, glass, white ? 0 : 10, clrText);
    pDC->SelectObject(previous);
}
