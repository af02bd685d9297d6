// The panel as the body of a gallery's popup: the bands of sub-items above
// and below, the icons in rows with a caption before each named group, the
// scroll bar beside them, painting, scrolling and the popup's smallest size.
#include "ui/ribbon/RuzaRibbonPanel.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonUndoButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace {

// A layout rectangle with this bottom or less asks for the natural height.
constexpr int kPaletteInfiniteHeight = 32676;
// The gap between the icons and the sub-items below them.
constexpr int kPaletteBottomGap = 4;

// Lays out, paints, scrolls and measures a gallery popup whose elements fall into three kinds:
// icons, captions, and sub-items shown as menu rows. RepositionPalette does the layout and sets
// the state the other methods share: the panel rectangle, the top and bottom band rectangles, each
// element's rectangle and the scroll offset. Scrolling then shifts just the icons and captions
// inside the area between the bands, and DrawPaletteMenu clips them to that area. A band with no
// items has an empty rectangle, which is how the later methods know to leave it out. A new layout
// puts the scroll offset back to zero.
BOOL PanelGalleryIsIcon(const CRuzaBaseRibbonElement* element) {
    return element != NULL && element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPaletteIcon));
}

BOOL PanelGalleryIsLabel(const CRuzaBaseRibbonElement* element) {
    return element != NULL && element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonLabel));
}

// A sub-item measured as a menu item of the popup.
CSize PanelGalleryPrepareMenuItem(CRuzaBaseRibbonElement* element, CDC* pDC) {
    // The text is measured before GetSize is asked for a size. Compact mode stays on only when the
    // image size read under it is positive in both directions, so an element without an image is
    // measured in full.
    element->OnCalcTextSize(pDC);
    element->SetCompactMode(TRUE);
    const CSize sizeLarge = element->GetImageSize(0);
    if (sizeLarge.cx <= 0 || sizeLarge.cy <= 0) element->SetCompactMode(FALSE);
    element->SetTextAlwaysOnRight(TRUE);
    return element->GetSize(pDC);
}

// The icons' rectangles by row, to find the icon at a point.
class PanelGalleryIconRows {
public:
    // Rows are keyed by their exact top, so icons whose tops differ by a pixel land in separate
    // rows. The tallest height is kept to bound the search in Contains.
    void Add(const CRect& rect) {
        m_rows[rect.top].push_back(rect);
        m_tallest = std::max<int>(m_tallest, rect.Height());
    }
    // Contains does a binary search by left edge, so this must run after the last Add and before
    // the first look-up.
    void Sort() {
        for (auto& row : m_rows)
            std::sort(row.second.begin(), row.second.end(),
                      [](const CRect& a, const CRect& b) { return a.left < b.left; });
    }
    // Walks upwards from the last row starting at or above the point. With rows at 0, 20 and 40, a
    // tallest icon of 20 and y = 30, it tests the row at 20 and stops at the row at 0, since 0 +
    // 20 does not reach past 30.
    BOOL Contains(CPoint point) const {
        // Rows that start at or above the point and may reach down to it.
        for (auto it = m_rows.upper_bound(point.y); it != m_rows.begin();) {
            --it;
            if (it->first + m_tallest <= point.y) break;
            const std::vector<CRect>& row = it->second;
            // Within a row just the last rectangle starting at or left of x is tested, which is
            // enough as long as the icons of a row don't overlap.
            auto next = std::upper_bound(row.begin(), row.end(), point.x,
                                         [](int x, const CRect& rect) { return x < rect.left; });
            if (next != row.begin() && std::prev(next)->PtInRect(point)) return TRUE;
        }
        return FALSE;
    }

private:
    std::map<int, std::vector<CRect>> m_rows;
    int m_tallest = 0;
};

using PanelGalleryElements = CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>;

// A sub-item in its row, its text past the image column; one of no size is
// hidden. Returns the height it took.
int PanelGalleryPlaceSubItem(CRuzaBaseRibbonElement* element, CDC* pDC, const CRect& row, int textOffset) {
    // The empty rectangle makes DrawPaletteMenu skip the element, and the returned zero lets the
    // next sub-item close the gap.
    if (element->GetSize(pDC) == CSize(0, 0)) {
        element->SetRect(CRect(0, 0, 0, 0));
        return 0;
    }
    element->SetTextOffset(textOffset);
    element->SetRect(row);
    return row.Height();
}

// The sub-items of the top (or bottom) one under the other from `y`, each
// `height` tall; returns the y below the last.
template <class Place>
int PanelGalleryStackSubItems(const PanelGalleryElements& elements, BOOL top, int y, int height, Place place) {
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = elements[i];
        // Both sides are negated so that two BOOLs compare by truth and not by value; any nonzero
        // result counts as top.
        if (PanelGalleryIsIcon(element) || PanelGalleryIsLabel(element) || !element->IsOnPaletteTop() != !top) continue;
        y += place(element, y, height);
    }
    return y;
}

// What the sub-items (neither icons nor labels) need, measured as menu items.
struct PanelGallerySubItems {
    // The tallest sub-item. A popup that is not of fixed size gives every sub-item row this
    // height; a fixed-size one uses each item's own.
    int itemHeight = 0;
    int imageWidth = 0;
    BOOL hasTop = FALSE;
    BOOL hasBottom = FALSE;
};

// Besides measuring, this leaves the sub-items in their menu form (compact mode, text on the
// right), so the later GetSize calls during layout depend on it having run first.
PanelGallerySubItems PanelGalleryMeasureSubItems(const PanelGalleryElements& elements, CDC* pDC) {
    PanelGallerySubItems items;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = elements[i];
        if (PanelGalleryIsIcon(element) || PanelGalleryIsLabel(element)) continue;
        const CSize size = PanelGalleryPrepareMenuItem(element, pDC);
        items.itemHeight = std::max<int>(items.itemHeight, size.cy);
        items.imageWidth = std::max<int>(items.imageWidth, element->GetImageSize(1).cx);
        if (element->IsOnPaletteTop())
            items.hasTop = TRUE;
        else
            items.hasBottom = TRUE;
    }
    return items;
}

// Where the icons and group captions ended: the bottom of the last one
// placed, and that bottom as it stood after the last one while positive.
struct PanelGalleryIconLayout {
    int contentBottom = 0;
    // Unlike contentBottom this is not overwritten by a zero or negative bottom, so it can serve
    // as the panel's lower edge. Both stay zero when nothing was placed.
    int lastPositiveBottom = 0;
};

// The icons in rows from `y` within `area`'s width, a caption before each
// named group; with `fillRow` every icon is `rowWidth` wide.
PanelGalleryIconLayout PanelGalleryPlaceIcons(const PanelGalleryElements& elements, CDC* pDC, const CRect& area,
                                              int y, BOOL fillRow, int rowWidth, int groupOffset) {
    PanelGalleryIconLayout layout;
    // x, y and rowHeight describe the row being filled. A row is closed by moving y down by its
    // tallest icon, either when the next icon doesn't fit or when a caption begins.
    int x = area.left;
    int rowHeight = 0;
    BOOL firstGroup = TRUE;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = elements[i];
        if (PanelGalleryIsIcon(element)) {
            firstGroup = FALSE;
            element->SetCompactMode(FALSE);
            CSize size = element->GetSize(pDC);
            if (fillRow) size.cx = rowWidth;
            // With a width of 100 and icons 40 wide, the third would end at 120 and so starts a
            // new row. The test against the left edge lets an icon wider than the whole area stand
            // alone in its row instead of wrapping again and leaving an empty row.
            if (x + size.cx > area.right && x != area.left) {
                x = area.left;
                y += rowHeight;
                rowHeight = 0;
            }
            element->SetRect(CRect(x, y, x + size.cx, y + size.cy));
            x += size.cx;
            rowHeight = std::max<int>(rowHeight, size.cy);
            layout.contentBottom = element->GetLayoutRect().bottom;
        } else if (PanelGalleryIsLabel(element)) {
            // A caption starts on its own line, so a partly filled row is closed first.
            if (x != area.left) {
                y += rowHeight;
                rowHeight = 0;
            }
            if (i > 0) ++y;
            // A label without text still separates groups: it takes no rectangle, but adds the
            // group offset once an icon or a caption has come before it.
            if (element->GetText().IsEmpty()) {
                element->SetRect(CRect(0, 0, 0, 0));
                if (!firstGroup) y += groupOffset;
            } else {
                element->OnCalcTextSize(pDC);
                const int height = element->GetSize(pDC).cy;
                element->SetRect(CRect(area.left, y, area.right, y + height));
                // A caption 16 tall at y = 10 with a group offset of 4 covers 10 to 26, and its
                // icons start at 30.
                y += height + groupOffset;
                firstGroup = FALSE;
                layout.contentBottom = element->GetLayoutRect().bottom;
            }
            x = area.left;
        } else {
            continue;
        }
        if (layout.contentBottom > 0) layout.lastPositiveBottom = layout.contentBottom;
    }
    return layout;
}

// Which sides of each icon have no icon beside them: a look-up by row
// instead of a hit test over every element for each side.
void PanelGalleryMarkIconEdges(const PanelGalleryElements& elements) {
    // All rectangles are collected and sorted before the first probe, because an icon's neighbour
    // may come later in the list.
    PanelGalleryIconRows rows;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        if (PanelGalleryIsIcon(elements[i]) && !elements[i]->GetLayoutRect().IsRectEmpty())
            rows.Add(elements[i]->GetLayoutRect());
    rows.Sort();
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        auto* icon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, elements[i]);
        if (icon == NULL) continue;
        if (icon->GetLayoutRect().IsRectEmpty()) {
            icon->SetEdges(FALSE, FALSE, FALSE, FALSE);
            continue;
        }
        const CRect& rc = icon->GetLayoutRect();
        const CPoint mid = rc.CenterPoint();
        // Each side is probed two pixels beyond its middle. For an icon at 0 to 20 both ways the
        // right probe is (22, 10); a neighbour covering 20 to 40 contains it, so the right side is
        // no edge. Captions are not collected, so a probe that lands on one reports an edge.
        auto noIconAt = [&](CPoint pt) { return !rows.Contains(pt); };
        icon->SetEdges(noIconAt(CPoint(rc.left - 2, mid.y)), noIconAt(CPoint(rc.right + 2, mid.y)),
                       noIconAt(CPoint(mid.x, rc.top - 2)), noIconAt(CPoint(mid.x, rc.bottom + 2)));
    }
}

// The palette's scroll range: enabled when the content is taller than the
// page; otherwise, unless the height is open, disabled without a thumb.
void PanelGallerySetScrollRange(CScrollBar* bar, int contentHeight, int pageHeight, BOOL infinite) {
    // The position starts at zero to agree with the scroll offset that RepositionPalette has just
    // reset.
    SCROLLINFO info = {};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Windows lets the thumb travel to nMax - nPage + 1, so a content height of 300 on a page of
    // 200 gives a last position of 101.
    info.nMax = contentHeight;
    info.nPos = 0;
    // nPage is unsigned, and a negative height would turn into a huge page; the comparison below
    // keeps using the signed value.
    info.nPage = (UINT)std::max(0, pageHeight);
    if (info.nMax > pageHeight) {
        bar->SetScrollInfo(&info, TRUE);
        bar->EnableScrollBar(ESB_ENABLE_BOTH);
        bar->EnableWindow(TRUE);
    } else if (!infinite) {
        // Everything fits: the bar stays, disabled and without a thumb.
        info.nMax = 0;
        info.nPage = 0;
        bar->SetScrollInfo(&info, TRUE);
        bar->EnableScrollBar(ESB_DISABLE_BOTH);
    }
}

}  // namespace

// The button is what makes the panel a gallery body: layout, painting and measuring return early
// while it is NULL.
CRuzaRibbonPanel::CRuzaRibbonPanel(CRuzaRibbonPaletteButton* pPaletteButton) : CRuzaRibbonPanel(L"") {
    m_pPaletteButton = pPaletteButton;
}

// Returns FALSE, inserting nothing, for NULL or for an element that already has an owner
// container. New elements go to the end, and layout follows list order, so a caption has to be
// added before the icons of its group.
BOOL CRuzaRibbonPanel::AddNewElement(CRuzaBaseRibbonElement* element) {
    if (element == NULL || element->GetOwnerContainer() != NULL) return FALSE;
    InsertElement(element, GetCount());
    return TRUE;
}

// Separates what scrolls from what stays: elements that fail this test are treated as sub-items
// and keep their place in the bands.
BOOL CRuzaRibbonPanel::IsPaletteIconOrLabel(const CRuzaBaseRibbonElement* element) const {
    return PanelGalleryIsIcon(element) || PanelGalleryIsLabel(element);
}

// Works in one of two ways. A fixed-size panel keeps the given rectangle and fits the icons
// between the bands; otherwise the panel takes its height from the contents and the bottom band
// follows the icons. An all-zero rectangle leaves the previous layout as it was.
void CRuzaRibbonPanel::RepositionPalette(CDC* pDC, const CRect& rect) {
    if (rect == CRect(0, 0, 0, 0) || m_pPaletteButton == NULL) return;
    const BOOL undo = m_pPaletteButton->IsKindOf(RUNTIME_CLASS(CRuzaRibbonUndoButton));
    // A resizable popup always shows its scroll bar.
    const BOOL alwaysScrollBar = m_pPaletteButton->IsMenuResizable();
    const BOOL fillRow = m_pPaletteButton->IsMenuListMode();
    // The icons are about to be placed at their unscrolled positions, so an old offset would no
    // longer match them.
    m_nPaletteScroll = 0;
    CRect r = rect;
    const BOOL infinite = r.bottom <= 0;
    if (infinite) r.bottom = r.top + kPaletteInfiniteHeight;
    m_nXMargin = m_nYMargin = 0;
    const int scrollWidth = infinite && !alwaysScrollBar ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    m_rect = r;
    // The panel's rectangle includes the scroll bar in both cases, while r is the room without it.
    // For a rectangle 200 wide and a bar of 17, a free-size panel becomes 217 wide with 200 for
    // icons; a fixed one stays at 200 and leaves 183.
    if (!m_bIsFixedSize)
        m_rect.right += scrollWidth;
    else
        r.right -= scrollWidth;
    const int panelWidth = r.Width();

    // The sub-items: measured as menu items.
    const PanelGallerySubItems items = PanelGalleryMeasureSubItems(m_arElements, pDC);
    const int itemHeight = items.itemHeight;
    int imageWidth = items.imageWidth;
    const BOOL hasTop = items.hasTop;
    const BOOL hasBottom = items.hasBottom;
    // When no sub-item has an image, the text still starts past an image column: the parent's
    // image width if there is a parent, otherwise a menu image with a margin on each side. The
    // undo gallery keeps zero.
    if (imageWidth == 0 && !undo) {
        imageWidth = CRuzaToolBar::GetMenuImageSize().cx + 2 * CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
        if (m_pParent != NULL) imageWidth = m_pParent->GetImageSize(FALSE).cx;
    }
    auto placeItem = [&](CRuzaBaseRibbonElement* element, int y, int height) {
        return PanelGalleryPlaceSubItem(element, pDC, CRect(r.left, y, r.left + panelWidth, y + height), imageWidth);
    };

    int topHeight = 0;
    // Only the top band can be placed now; where the bottom one goes depends on where the icons
    // end, so it follows after them.
    if (!m_bIsFixedSize) {
        m_rectMenuAreaTop = m_rect;
        const int y = PanelGalleryStackSubItems(m_arElements, TRUE, r.top, itemHeight, placeItem);
        m_rectMenuAreaTop.bottom = y;
        topHeight = y - r.top;
    } else {
        // The bottom band is anchored to the lower edge, so its total height must be known before
        // its first item is placed.
        int bottomHeight = 0;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (!IsPaletteIconOrLabel(element) && !element->IsOnPaletteTop()) bottomHeight += element->GetSize(pDC).cy;
        }
        // With r.bottom at 300 and two bottom items of 22, the band runs from 256 to 300 and the
        // icons must end at 252.
        const int bottomY = r.bottom - bottomHeight;
        r.bottom = bottomY - kPaletteBottomGap;
        m_rectMenuAreaTop = m_rect;
        m_rectMenuAreaBottom = m_rect;
        m_rectMenuAreaBottom.top = bottomY;
        int yBottom = bottomY;
        int yTop = r.top;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (IsPaletteIconOrLabel(element)) continue;
            const int height = element->GetSize(pDC).cy;
            if (element->IsOnPaletteTop()) {
                // The icons follow the top items at once, as when measured:
                // a gap here would leave the icons a few pixels short of the
                // room they were measured for, and scroll them.
                yTop += placeItem(element, yTop, height);
                m_rectMenuAreaTop.bottom = yTop;
                r.top = yTop;
            } else {
                yBottom += placeItem(element, yBottom, height);
            }
        }
        topHeight = yTop - rect.top;
    }

    // The icons in rows, a caption before each named group.
    const PanelGalleryIconLayout icons =
        PanelGalleryPlaceIcons(m_arElements, pDC, r, rect.top + topHeight, fillRow, panelWidth,
                               m_pPaletteButton->GetGroupOffset());
    const int contentBottom = icons.contentBottom;
    // The panel shrinks to the last icon or caption, then is capped at the room given. Icons
    // ending at 500 in a room ending at 300 give 300, and the rest is reached by scrolling. With
    // nothing placed the full height stays.
    if (!m_bIsFixedSize && icons.lastPositiveBottom > 0) m_rect.bottom = icons.lastPositiveBottom;
    if (!m_bIsFixedSize) m_rect.bottom = std::min<int>(m_rect.bottom, r.bottom);
    m_nFullWidth = m_rect.Width();

    // The band is added below the capped height, so the panel may end lower than the rectangle
    // passed in. From a bottom of 300, two rows of 22 occupy 304 to 348.
    if (!m_bIsFixedSize && hasBottom) {
        m_rectMenuAreaBottom = m_rect;
        m_rectMenuAreaBottom.top = m_rect.bottom + kPaletteBottomGap;
        const int yBelow =
            PanelGalleryStackSubItems(m_arElements, FALSE, m_rectMenuAreaBottom.top, itemHeight, placeItem);
        m_rect.bottom = yBelow;
        m_rectMenuAreaBottom.bottom = yBelow;
    }
    // These rectangles may hold the full panel or an earlier layout's band. Emptying them is what
    // tells GetGalleryRect and DrawPaletteMenu that there is no band.
    if (!hasTop) m_rectMenuAreaTop.SetRectEmpty();
    if (!hasBottom) m_rectMenuAreaBottom.SetRectEmpty();

    // Needs the final icon rectangles. Scrolling shifts all icons by the same amount, so the edges
    // need not be worked out again afterwards.
    PanelGalleryMarkIconEdges(m_arElements);

    if (m_pScrollBar == NULL || m_pScrollBar->GetSafeHwnd() == NULL || (infinite && !alwaysScrollBar)) return;
    // The bar leaves one pixel free beside each band, where DrawPaletteMenu draws its separator.
    const int top = hasTop ? m_rectMenuAreaTop.bottom + 1 : r.top;
    const int bottom = hasBottom ? m_rectMenuAreaBottom.top - 1 : m_rect.bottom;
    m_pScrollBar->SetWindowPos(NULL, m_rect.right - scrollWidth, top, scrollWidth, std::max(0, bottom - top - 1),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    PanelGallerySetScrollRange(m_pScrollBar, contentBottom - m_rectMenuAreaTop.Height(), r.Height(), infinite);
}

// A positive relative value moves the icons down and lowers the offset; an absolute one names the
// new offset. From an offset of 40, absolute 100 moves the icons up by 60, and relative -20 moves
// them up by 20 to an offset of 60. Nothing is clamped, repainted or passed to the scroll bar
// here; callers see to that.
void CRuzaRibbonPanel::ScrollPalette(int pos, BOOL relative) {
    const int delta = relative ? pos : m_nPaletteScroll - pos;
    if (delta == 0) return;
    m_nPaletteScroll = relative ? m_nPaletteScroll - delta : pos;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!IsPaletteIconOrLabel(element) || element->GetLayoutRect().IsRectEmpty()) continue;
        element->OffsetRect(0, delta);
        if (auto* icon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, element)) icon->UpdateCheckBoxRect();
    }
}

// The area between the bands, in the same coordinates as the icons' rectangles. It does not move
// with scrolling, and its width takes in the scroll bar as the panel's rectangle does.
CRect CRuzaRibbonPanel::GetGalleryRect() const {
    CRect rect = m_rect;
    if (!m_rectMenuAreaTop.IsRectEmpty()) rect.top = m_rectMenuAreaTop.bottom;
    if (!m_rectMenuAreaBottom.IsRectEmpty()) rect.bottom = m_rectMenuAreaBottom.top;
    return rect;
}

// Does nothing for an element that is not an icon, or before the popup has a window.
void CRuzaRibbonPanel::MakePaletteItemVisible(CRuzaBaseRibbonElement* pIcon, BOOL updateScrollBar) {
    if (!PanelGalleryIsIcon(pIcon) || m_pParentMenuBar == NULL || m_pParentMenuBar->GetSafeHwnd() == NULL) return;
    const CRect rectGallery = GetGalleryRect();
    // For the first tab stop the gallery goes right back to the start instead of just far enough,
    // which also brings back a caption above that icon.
    if (pIcon == GetFirstTabStop()) {
        ScrollPalette(0, FALSE);
    } else {
        // The shift is the smallest that brings the icon inside. In a gallery from 30 to 230 an
        // icon at 250 to 270 gives -40 and ends at 190 to 230. An icon already inside causes no
        // repaint.
        int delta = 0;
        if (pIcon->GetLayoutRect().top < rectGallery.top)
            delta = rectGallery.top - pIcon->GetLayoutRect().top;
        else if (pIcon->GetLayoutRect().bottom > rectGallery.bottom)
            delta = rectGallery.bottom - pIcon->GetLayoutRect().bottom;
        if (delta == 0) return;
        ScrollPalette(delta, TRUE);
    }
    m_pParentMenuBar->RedrawWindow(rectGallery, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (updateScrollBar && m_pScrollBar != NULL && m_pScrollBar->GetSafeHwnd() != NULL)
        m_pScrollBar->SetScrollPos(m_nPaletteScroll, TRUE);
}

// Returns FALSE on every path, even after scrolling, so the key is not reported as used up.
BOOL CRuzaRibbonPanel::OnPaletteKey(UINT key) {
    if (key != VK_DOWN && key != VK_UP) return FALSE;
    CRuzaBaseRibbonElement* icon = m_pHighlighted;
    if (!PanelGalleryIsIcon(icon) || m_pParentMenuBar == NULL || m_pParentMenuBar->GetSafeHwnd() == NULL ||
        m_pScrollBar == NULL || m_pScrollBar->GetSafeHwnd() == NULL)
        return FALSE;
    // The gallery moves one icon row before the next row would leave it.
    const CRect rectGallery = GetGalleryRect();
    const int height = icon->GetLayoutRect().Height();
    int delta = 0;
    // With an icon of height 20 ending at 90 in a gallery ending at 100, the next row would end at
    // 110, so the content moves up by 20. The offset tests keep a whole-row step within the bar's
    // range: past its limit going down, or below zero going up, no step is taken.
    if (key == VK_DOWN && icon->GetLayoutRect().bottom + height > rectGallery.bottom &&
        m_nPaletteScroll + height <= m_pScrollBar->GetScrollLimit())
        delta = -height;
    else if (key == VK_UP && icon->GetLayoutRect().top - height < rectGallery.top && m_nPaletteScroll >= height)
        delta = height;
    if (delta == 0) return FALSE;
    ScrollPalette(delta, TRUE);
    m_pParentMenuBar->RedrawWindow(rectGallery, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_pScrollBar->SetScrollPos(m_nPaletteScroll, TRUE);
    // The highlight then moves on as for any key.
    return FALSE;
}

// Searches in visual order: top sub-items, then icons, then, as a last resort, every element in
// list order, which also covers bottom items.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetPaletteFirstTabStop() const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!IsPaletteIconOrLabel(element) && element->IsOnPaletteTop() && element->GetFirstTabStop() != NULL)
            return element->GetFirstTabStop();
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (PanelGalleryIsIcon(m_arElements[i]) && m_arElements[i]->GetFirstTabStop() != NULL)
            return m_arElements[i]->GetFirstTabStop();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetFirstTabStop()) return element;
    return NULL;
}

// The same search from the other end: bottom sub-items, then icons, then any element, each pass
// running backwards through the list.
CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetPaletteLastTabStop() const {
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!IsPaletteIconOrLabel(element) && !element->IsOnPaletteTop() && element->GetFirstTabStop() != NULL)
            return element->GetFirstTabStop();
    }
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i)
        if (PanelGalleryIsIcon(m_arElements[i]) && m_arElements[i]->GetFirstTabStop() != NULL)
            return m_arElements[i]->GetFirstTabStop();
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetLastTabStop()) return element;
    return NULL;
}

// Paints in layers: backgrounds first, then the clipped icons and captions, then the sub-items,
// and the separators last so that nothing drawn earlier covers them.
void CRuzaRibbonPanel::DrawPaletteMenu(CDC* pDC) {
    if (m_pPaletteButton == NULL) return;
    const BOOL undo = m_pPaletteButton->IsKindOf(RUNTIME_CLASS(CRuzaRibbonUndoButton));
    const BOOL menuBackground = !undo && m_pPaletteButton->FillsMenuBackground();
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRuzaRibbonPanelMenuBar* bar = m_pParentMenuBar;
    // The bar's flag is switched off just for this fill and then put back, so the bar's own
    // setting survives. Without a parent bar no background is filled.
    auto fillMenu = [&](const CRect& area) {
        if (bar == NULL) return;
        const BOOL noImage = bar->m_bDisableSideBarInXPMode;
        bar->m_bDisableSideBarInXPMode = FALSE;
        look->OnFillBarBackground(pDC, bar, area, area, FALSE);
        bar->m_bDisableSideBarInXPMode = noImage;
    };
    CRect rectClip = m_rect;
    CRect stripBottom;
    CRect stripTop;
    if (menuBackground) fillMenu(m_rect);
    if (!m_rectMenuAreaBottom.IsRectEmpty()) {
        if (!menuBackground && !undo) fillMenu(m_rectMenuAreaBottom);
        // The separator takes the pixel row just above the band, and the clip ends there too. For
        // a band starting at 256 the strip is 255 to 256 and icons are cut off at 255.
        stripBottom = CRect(m_rectMenuAreaBottom.left, m_rectMenuAreaBottom.top - 1, m_rectMenuAreaBottom.right,
                            m_rectMenuAreaBottom.top);
        rectClip.bottom = m_rectMenuAreaBottom.top - 1;
    }
    if (!m_rectMenuAreaTop.IsRectEmpty()) {
        if (!menuBackground) fillMenu(m_rectMenuAreaTop);
        stripTop = CRect(m_rectMenuAreaTop.left, m_rectMenuAreaTop.bottom, m_rectMenuAreaTop.right,
                         m_rectMenuAreaTop.bottom + 1);
        rectClip.top = m_rectMenuAreaTop.bottom + 1;
    }

    // Captions and icons, clipped to the gallery area, in one session of
    // the strip.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(rectClip);
    CRuzaImageDrawScope scope;
    // The icons are drawn whether or not the session starts; the result is kept so that only a
    // session that did start is ended.
    const BOOL session = m_pPaletteButton->BeginImageSession(scope, m_pPaletteButton->GetIconSize());
    CRect rectInter;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!IsPaletteIconOrLabel(element) || element->GetLayoutRect().IsRectEmpty()) continue;
        if (!rectInter.IntersectRect(element->GetLayoutRect(), rectClip)) continue;
        element->OnDraw(pDC);
    }
    if (session) m_pPaletteButton->EndImageSession(scope);
    pDC->RestoreDC(saved);

    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (IsPaletteIconOrLabel(element) || element->GetLayoutRect().IsRectEmpty()) continue;
        // The look is forced for this one draw and restored, leaving the element's own setting
        // unchanged.
        const BOOL plain = element->IsDefaultMenuLook();
        element->SetDefaultMenuLook(TRUE);
        element->OnDraw(pDC);
        element->SetDefaultMenuLook(plain);
    }
    if (!stripTop.IsRectEmpty()) look->OnDrawSeparator(pDC, bar, stripTop, FALSE);
    if (!stripBottom.IsRectEmpty()) look->OnDrawSeparator(pDC, bar, stripBottom, FALSE);
}

// Allows for one icon, the tallest caption and all sub-items, as further icons can be scrolled to.
// Returns (-1, -1) when there is no button.
CSize CRuzaRibbonPanel::GetPaletteMenuSize() {
    if (m_pPaletteButton == NULL) return CSize(-1, -1);
    CRuzaRibbonBar* ribbon = m_pPaletteButton->GetTopLevelRibbonBar();
    // Falls back to the desktop window and the regular font, so the size can be worked out before
    // the ribbon has a window.
    CWnd* measureWnd = ribbon != NULL && ribbon->GetSafeHwnd() != NULL ? static_cast<CWnd*>(ribbon)
                                                                      : CWnd::GetDesktopWindow();
    CClientDC dc(measureWnd);
    CFont* font = ribbon != NULL && ribbon->GetSafeHwnd() != NULL ? ribbon->GetFont() : NULL;
    CFont* oldFont = dc.SelectObject(font != NULL ? font : &GetGlobalData().fontRegular);
    const BOOL undo = m_pPaletteButton->IsKindOf(RUNTIME_CLASS(CRuzaRibbonUndoButton));
    const CSize sizeItem = m_pPaletteButton->GetItemSize();
    int labelWidth = 0;
    int labelHeight = 0;
    int itemsWidth = 0;
    int itemsHeight = 0;
    const int extra =
        CRuzaToolBar::GetMenuImageSize().cx + 2 * CRuzaVisualManager::GetInstance()->GetMenuImageMargin() + 12;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (PanelGalleryIsIcon(element)) continue;
        element->SetInitialMode(FALSE);
        element->OnCalcTextSize(&dc);
        CSize size = element->GetSize(&dc);
        if (PanelGalleryIsLabel(element)) {
            labelWidth = std::max<int>(labelWidth, size.cx);
            // Just one caption needs to fit at a time, so the tallest is taken, with its group
            // offset, while sub-item heights below are added up because the bands don't scroll.
            labelHeight = std::max<int>(labelHeight, m_pPaletteButton->GetGroupOffset() + size.cy);
            continue;
        }
        if (!undo) size.cx += extra;
        itemsWidth = std::max<int>(itemsWidth, size.cx);
        itemsHeight += size.cy;
    }
    dc.SelectObject(oldFont);
    // The scroll bar's width is added to the icon and caption width but not to the sub-items'.
    // With an icon of 48, a caption of 60, a bar of 17 and sub-items of 120, the width is the
    // larger of 77 and 120.
    const int width = std::max<int>(std::max(labelWidth, (int)sizeItem.cx) + ::GetSystemMetrics(SM_CXVSCROLL), itemsWidth);
    return CSize(width, sizeItem.cy + itemsHeight + labelHeight);
}
