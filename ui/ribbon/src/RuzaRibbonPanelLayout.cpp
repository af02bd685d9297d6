// The layout of a ribbon panel: columns or rows of elements shrunk step
// by step until they fit, the collapse into the panel's button, the
// widths (levels) it offers its category, its height and caption, and the
// one-column menu layout.
#include "ui/ribbon/RuzaRibbonPanel.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// A rectangle with this bottom asks the row layout for the height it needs.
constexpr int kRibbonPanelLayoutInfinite = 32767;
// Rows of large elements placed before the row pass carry this row index.
constexpr int kRibbonPanelLayoutLargeRow = 999;
// The width search of the levels moves by this many pixels.
constexpr int kRibbonPanelLayoutStep = 16;

// The passes below hide an element by giving it an empty rectangle, so this test tells the placed
// ones from the hidden ones.
BOOL RibbonPanelLayoutVisible(const CRuzaBaseRibbonElement* element) { return !element->GetLayoutRect().IsRectEmpty(); }

using RibbonPanelElements = CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>;

// Places the large elements, and a separator right after one at their
// height, side by side on the large row; returns where the small rows start.
int PlaceLargeElements(const RibbonPanelElements& elements, CDC* pDC, const CRect& rect, int hm, int vm,
                       BOOL infinite, int availableHeight) {
    // x is measured from rect.left and hm goes before each element. With hm 4 and widths 40 and 50
    // the lefts are 4 and 48, and the small rows start at 98. Without a large element the result
    // is 0.
    int rowStart = 0;
    int x = 0;
    BOOL previousLarge = FALSE;
    CSize lastLarge(0, 0);
    BOOL haveLarge = FALSE;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = elements[i];
        CSize size = element->GetSize(pDC);
        const BOOL large = element->HasLargeMode() && element->IsLargeMode();
        const BOOL separatorAfterLarge = element->IsSeparator() && previousLarge;
        // Updated before the skip below, so a separator counts only when it comes directly after a
        // large element.
        previousLarge = large;
        if (!large && !separatorAfterLarge) continue;
        if (large) {
            lastLarge = size;
            haveLarge = TRUE;
        } else if (haveLarge) {
            // A separator copies the height of the large element before it. This shows only in the
            // infinite case, since otherwise both take availableHeight.
            size.cy = lastLarge.cy;
        }
        const int height = infinite ? size.cy : availableHeight;
        element->SetRect(CRect(CPoint(rect.left + x + hm, rect.top + vm), CSize(size.cx, height)));
        // This row index makes RepositionRow, SpreadRows and BalanceRows leave the element where
        // it is put here.
        element->SetRow(kRibbonPanelLayoutLargeRow);
        x += size.cx + hm;
        rowStart = x;
    }
    return rowStart;
}

// Moves the small rows down so the free height is shared evenly between them.
void SpreadRows(const RibbonPanelElements& elements, int gap) {
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = elements[i];
        // Row -1 means that no pass has put the element in a row, so there is nothing to spread.
        if (!RibbonPanelLayoutVisible(element) || element->GetRow() == kRibbonPanelLayoutLargeRow ||
            element->GetRow() < 0)
            continue;
        // Row r moves by (r + 1) * gap - r. With a gap of 5 the rows 0, 1 and 2 move down by 5, 9
        // and 13 pixels.
        element->OffsetRect(0, (element->GetRow() + 1) * gap - element->GetRow());
    }
}

}  // namespace

void CRuzaRibbonPanel::SetCurrentLevel(int level) {
    // The inner max keeps the upper bound at 0 when there are no levels, because std::clamp needs
    // a lower bound that is not above the upper one.
    m_nCurrWidthIndex = std::clamp(level, 0, std::max(0, GetLevelCount() - 1));
}

// ---------------------------------------------------------------- caption and height

CSize CRuzaRibbonPanel::GetCaptionSize(CDC* pDC) {
    if (m_bFloatyMode || pDC == NULL) return CSize(0, 0);
    HeldCaption& held = m_heldCaption;
    const HGDIOBJ font = ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT);
    // The held size is reused only while RecalcWidths has it active and while the device context,
    // font, margin and launch command are the same, as each of them affects the result.
    if (held.active && held.held && held.dc == pDC && held.font == font && held.yMargin == m_nYMargin &&
        held.launchId == m_btnLaunch.GetID())
        return held.size;
    CString custom;
    const CString& text = DisplayName(custom);
    // A panel without a name measures one space, so its caption still gets the height of a text
    // line.
    CSize size = text.IsEmpty() ? pDC->GetTextExtent(_T(" "), 1) : pDC->GetTextExtent(text);
    size.cy += m_nYMargin + 1;
    // Leaves room for a launch button as wide as the caption is high. A text of 60 by 13 with a
    // vertical margin of 2 gives a height of 16 and, with a launch button, a width of 60 + 16 + 1
    // = 77.
    if (m_btnLaunch.GetID() != 0) size.cx += size.cy + 1;
    if (held.active) {
        held.held = TRUE;
        held.dc = pDC;
        held.font = font;
        held.yMargin = m_nYMargin;
        held.launchId = m_btnLaunch.GetID();
        held.size = size;
    }
    return size;
}

int CRuzaRibbonPanel::GetHeight(CDC* pDC) {
    m_btnDefault.OnCalcTextSize(pDC);
    // Stays 0 without a category or a device context, and then the default button and the elements
    // alone decide the height.
    int textRow = 0;
    if (m_pParent != NULL && pDC != NULL) {
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        // One text row holds the taller of the font and the category's image, plus the extra
        // height and 6 pixels. With 16 for both, no extra height and 3 rows that is 22 * 3 = 66.
        textRow = std::max<int>(tm.tmHeight, m_pParent->GetImageSize(FALSE).cy) + m_nExtraRowHeight + 6;
    }
    int height = std::max<int>(textRow * m_nRows, m_btnDefault.GetRegularSize(pDC).cy);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->OnCalcTextSize(pDC);
        height = std::max<int>(height, m_arElements[i]->GetRegularSize(pDC).cy);
    }
    // With a margin of 2, a content height of 66 becomes 66 + 4 + 3 = 73.
    return height + 2 * m_nYMargin + 3;
}

// ---------------------------------------------------------------- collapse

BOOL CRuzaRibbonPanel::IsNonCollapsible() {
    if (!m_bNonCollapsible) return FALSE;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (!m_arElements[i]->AllowsNonCollapsiblePanel()) {
            // The refusal is stored, so later calls return at the first test without asking the
            // elements again.
            m_bNonCollapsible = FALSE;
            return FALSE;
        }
    }
    return TRUE;
}

int CRuzaRibbonPanel::GetMinWidth(CDC* pDC) {
    // A panel that cannot collapse is never offered its button, so its minimum is the last level
    // RecalcWidths added. Before any level exists the button's width is used.
    if (IsNonCollapsible() && GetLevelCount() > 0) return m_arWidths[GetLevelCount() - 1];
    m_btnDefault.SetParentCategory(m_pParent);
    m_btnDefault.OnCalcTextSize(pDC);
    return m_btnDefault.GetRegularSize(pDC).cx;
}

void CRuzaRibbonPanel::ForceCollapse() {
    // The flag only asks for the collapse. The next Reposition that reaches it carries it out
    // through ShowDefaultButton, which clears it again.
    if (!IsNonCollapsible()) m_bForceCollapse = TRUE;
    // A panel without levels stays at level 0 (never -1).
    m_nCurrWidthIndex = std::max(0, GetLevelCount() - 1);
}

void CRuzaRibbonPanel::ShowDefaultButton(CDC* pDC) {
    const int buttonWidth = m_btnDefault.GetRegularSize(pDC).cx;
    // Empty rectangles hide the elements behind the button.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->SetRect(CRect(0, 0, 0, 0));
    // Only the right edge changes, so m_rect must already hold the panel's place and height when
    // this is called.
    m_rect.right = m_rect.left + buttonWidth;
    m_btnDefault.SetRect(m_rect);
    m_nRowsCount = 0;
    // A cleared m_bShowCaption is also how Reposition and the column search in RecalcWidths learn
    // that the panel collapsed.
    m_bShowCaption = FALSE;
    m_bForceCollapse = FALSE;
}

// ---------------------------------------------------------------- the entry

void CRuzaRibbonPanel::Reposition(CDC* pDC, const CRect& rect) {
    // Cleared before the modes branch, so a mode that sets none of these rectangles leaves no old
    // one behind.
    m_rectCaption.SetRectEmpty();
    m_rectMenuAreaTop.SetRectEmpty();
    m_rectMenuAreaBottom.SetRectEmpty();
    if (m_pPaletteButton != NULL) {
        RepositionPalette(pDC, rect);
        return;
    }
    if (m_bMenuMode) {
        RepositionMenu(pDC, rect);
        return;
    }
    // The category is set before measuring, because the button is measured with the category's
    // images.
    m_btnDefault.SetParentCategory(m_pParent);
    m_btnDefault.SetPanel(this);
    m_btnLaunch.SetParentCategory(m_pParent);
    m_btnLaunch.SetParentPanel(this);
    m_btnDefault.OnCalcTextSize(pDC);
    const int buttonWidth = m_btnDefault.GetRegularSize(pDC).cx;

    m_rect = rect;
    m_btnLaunch.SetRect(CRect(0, 0, 0, 0));
    if (m_bForceCollapse) {
        ShowDefaultButton(pDC);
        return;
    }
    m_btnDefault.SetRect(CRect(0, 0, 0, 0));
    // Both start from zero here, because RepositionRow only raises the width and counts its rows
    // upwards.
    m_nFullWidth = 0;
    m_nRowsCount = 0;
    m_bShowCaption = TRUE;

    const CSize sizeCaption = GetCaptionSize(pDC);
    // The panel grows to its caption, but the elements are still laid out in the width that was
    // passed in.
    if (!m_bIgnoreCaptionWidth) m_rect.right = m_rect.left + std::max<int>(sizeCaption.cx, rect.Width());
    const int availableWidth = rect.Width() - m_nXMargin;
    // With a height of 90, a caption of 16 and a margin of 2, the elements get 72 pixels.
    const int availableHeight = rect.Height() - (sizeCaption.cy + m_nYMargin);

    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        element->OnCalcTextSize(pDC);
        // The mode is set again for each layout, because ReduceColumnStep may have changed it
        // during an earlier one.
        if (m_bFloatyMode)
            element->SetCompactMode(TRUE);
        else
            element->SetInitialMode(FALSE);
        element->SetFloatyMode(m_bFloatyMode);
        element->SetRow(-1);
    }

    // The column layout collapses the panel itself, while the row layout only reports failure and
    // is collapsed in the branch below. A floaty panel uses rows even when it is aligned by
    // column.
    if (m_bAlignByColumn && !m_bFloatyMode) {
        RepositionColumns(pDC, rect, sizeCaption, availableWidth, availableHeight);
    } else if (!RepositionRow(pDC, rect, availableWidth, availableHeight, sizeCaption.cy)) {
        ShowDefaultButton(pDC);
    }
    // Collapsed (even into a button of no height, for a rectangle of no
    // height): nothing to finish.
    if (m_bShowCaption && !m_bFloatyMode) FinishLayout(pDC, sizeCaption, availableWidth, buttonWidth);
}

// ---------------------------------------------------------------- columns

void CRuzaRibbonPanel::RepositionColumns(CDC* pDC, const CRect& rect, const CSize& sizeCaption, int availableWidth,
                                         int availableHeight) {
    const int hm = m_nXMargin;
    const int vm = m_nYMargin;
    // Each pass either fits, collapses, or applies one shrinking step; a
    // step always changes an element's mode, so the passes end.
    for (;;) {
        int x = 0;
        int y = 0;
        int columnWidth = 0;
        // Counts the elements of each column by its left edge in pixels. Step 4 of
        // ReduceColumnStep looks up there how full a column is.
        CMap<int, int, int, int> columnCounts;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            CSize size = element->GetSize(pDC);
            if (size == CSize(0, 0)) {
                element->SetRect(CRect(0, 0, 0, 0));
                continue;
            }
            // A separator closes the current column and stands at full height. With x 0, a column
            // 40 wide, hm 4 and a separator 2 wide, its left offset is 44 and x moves on to 46.
            if (element->IsSeparator()) {
                element->SetRect(
                    CRect(CPoint(rect.left + x + columnWidth + hm, rect.top + vm), CSize(size.cx, availableHeight)));
                x += columnWidth + size.cx + hm;
                y = 0;
                columnWidth = 0;
                continue;
            }
            if (element->IsWholePanelHeight()) size.cy = availableHeight;
            // A column takes elements until the next one would pass the bottom. With 66 pixels,
            // three elements of 22 fill a column and the fourth starts another.
            if (y + size.cy > availableHeight) {
                // Even an empty column is too low for this element. The shrinking steps are not
                // tried and the panel collapses at once.
                if (y == 0) {
                    ShowDefaultButton(pDC);
                    return;
                }
                x += columnWidth;
                y = 0;
                columnWidth = 0;
            }
            element->SetRect(CRect(CPoint(rect.left + x + hm, rect.top + y + vm), size));
            int count = 0;
            columnCounts.Lookup(element->GetLayoutRect().left, count);
            columnCounts[element->GetLayoutRect().left] = count + 1;
            columnWidth = std::max<int>(columnWidth, size.cx);
            y += size.cy;
        }
        const int total = x + columnWidth;
        if (total <= availableWidth) {
            m_nFullWidth = total;
            return;
        }
        // The rectangles of this pass are the input of the step, which finds columns by them. When
        // no step applies, only the button is left.
        if (columnWidth == 0 || !ReduceColumnStep(columnCounts)) {
            ShowDefaultButton(pDC);
            return;
        }
    }
}

BOOL CRuzaRibbonPanel::ReduceColumnStep(const CMap<int, int, int, int>& columnCounts) {
    // The steps are tried in order and the first that changes something returns TRUE, so the
    // caller measures again before shrinking further. FALSE means that nothing can shrink and the
    // panel has to collapse.
    const int count = GetCount();
    // 1. An element that shrinks itself (a gallery).
    for (int i = 0; i < count; ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (RibbonPanelLayoutVisible(element) && element->CanReduceSize()) {
            element->ReduceSize();
            return TRUE;
        }
    }
    // 2. A run of large elements as long as the rows, from the end.
    const int runLength = std::min(m_nRows, count);
    int run = 0;
    for (int i = count - 1; i >= 0 && runLength > 0; --i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        // Hidden elements neither count towards a run nor break it. A visible element that is not
        // large, or cannot be compacted, does break it.
        if (!RibbonPanelLayoutVisible(element)) continue;
        if (!element->IsLargeMode() || !element->CanBeCompacted()) {
            run = 0;
            continue;
        }
        if (++run < runLength) continue;
        // The backward search stops at the first element of the run, so this walk goes forward
        // from there and compacts exactly runLength visible elements.
        for (int j = i, done = 0; j < count && done < runLength; ++j) {
            if (!RibbonPanelLayoutVisible(m_arElements[j])) continue;
            m_arElements[j]->SetCompactMode(TRUE);
            ++done;
        }
        return TRUE;
    }
    // 3. A whole column of intermediate elements, from the end.
    run = 0;
    int columnLeft = INT_MIN;
    // The test of m_nRows matters: with no rows the count below would be reached at once, nothing
    // would be compacted, and the TRUE returned would keep RepositionColumns looping.
    for (int i = count - 1; i >= 0 && m_nRows > 0; --i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!RibbonPanelLayoutVisible(element)) continue;
        if (!element->IsIntermediateMode() || !element->HasCompactMode()) {
            run = 0;
            columnLeft = INT_MIN;
            continue;
        }
        if (run > 0 && element->GetLayoutRect().left != columnLeft) {
            // Another column: counting starts again before this element.
            run = 0;
            columnLeft = INT_MIN;
            continue;
        }
        columnLeft = element->GetLayoutRect().left;
        // A column with fewer than m_nRows intermediate elements never reaches this count, so this
        // step leaves it alone.
        if (++run < m_nRows) continue;
        for (int j = i, done = 0; j < count && done < m_nRows; ++j) {
            if (!RibbonPanelLayoutVisible(m_arElements[j])) continue;
            m_arElements[j]->SetCompactMode(TRUE);
            ++done;
        }
        return TRUE;
    }
    // In a panel of more than two elements the first one is spared by steps 4 and 5. The steps
    // above can still change it.
    const int start = count > 2 ? 1 : 0;
    // 4. The first large element before a short column of intermediates.
    for (int i = start; i + 1 < count; ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!RibbonPanelLayoutVisible(element) || !element->IsLargeMode() || !element->CanBeCompacted()) continue;
        CRuzaBaseRibbonElement* next = m_arElements[i + 1];
        if (!next->IsIntermediateMode()) continue;
        int inColumn = 0;
        columnCounts.Lookup(next->GetLayoutRect().left, inColumn);
        // The large element is changed only if the column after it has a free place, for example 2
        // elements where there are 3 rows.
        if (inColumn < m_nRows) {
            element->SetLayoutMode(FALSE, TRUE);
            return TRUE;
        }
        // Only the first large element followed by an intermediate one is considered. If its
        // column is full, step 5 takes over.
        break;
    }
    // 5. Every intermediate element that has a compact mode.
    BOOL changed = FALSE;
    for (int i = start; i < count; ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!RibbonPanelLayoutVisible(element) || !element->IsIntermediateMode() || !element->HasCompactMode())
            continue;
        // Unlike the steps above, this one changes several elements in a single call.
        element->SetLayoutMode(TRUE, FALSE);
        changed = TRUE;
    }
    return changed;
}

// ---------------------------------------------------------------- rows

BOOL CRuzaRibbonPanel::RepositionRow(CDC* pDC, const CRect& rect, int availableWidth, int availableHeight,
                                     int captionHeight) {
    const int hm = m_nXMargin;
    const int vm = m_nYMargin;
    const BOOL infinite = rect.bottom == kRibbonPanelLayoutInfinite;
    // BalanceRows can make a layout narrower than the limit it was wrapped at, and wrapping at the
    // narrower width could give more rows. For widths recorded by RecalcWidths the limit of its
    // search is therefore restored: found at 164 and balanced to 120 with hm 4, an available width
    // of 124 wraps at 164 again.
    int rowLimit = availableWidth;
    if (!m_bSuspendWidthMap) {
        int mapped = 0;
        if (m_mapNonOptWidths.Lookup(availableWidth, mapped)) rowLimit = mapped;
    }

    // Large elements (and a separator right after one) come first, side by side.
    const int rowStart =
        m_bFloatyMode ? 0 : PlaceLargeElements(m_arElements, pDC, rect, hm, vm, infinite, availableHeight);

    // Holds the end x of each finished row, counted from the left of the panel and including the
    // large elements. BalanceRows compares these.
    CArray<int, int> rowWidths;
    int y = 0;
    int rowHeight = 0;
    int lowest = 0;
    int x = rowStart;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        const CSize size = element->GetSize(pDC);
        // An element of no size shows nothing, even one the large pass
        // placed (the margin it took stays).
        if (size == CSize(0, 0)) {
            element->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        if (element->GetRow() == kRibbonPanelLayoutLargeRow) continue;
        // In rows a separator is hidden, except one that the large pass has placed.
        if (element->IsSeparator()) {
            element->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        // An element advances x by its width + hm - 1. With hm 4, widths of 30 and a limit of 100,
        // x goes 33, 66, 99, and the fourth element wraps.
        if (x + size.cx + hm - 1 > rowLimit) {
            // An element too wide for a fresh row would fit no later row either, so the layout
            // fails and the caller shows the button.
            if (x == rowStart) return FALSE;
            y += rowHeight + (m_bFloatyMode ? vm : 0);
            rowWidths.Add(x);
            ++m_nRowsCount;
            x = rowStart;
            rowHeight = 0;
        }
        // The infinite case has no height limit, as it is there to find the height.
        if (!infinite && y + size.cy > availableHeight) return FALSE;
        element->SetRect(CRect(CPoint(rect.left + x + hm, rect.top + y + vm), size));
        element->SetRow(m_nRowsCount);
        rowHeight = std::max<int>(rowHeight, size.cy);
        x += size.cx + hm - 1;
        m_nFullWidth = std::max(m_nFullWidth, x - 1);
        lowest = std::max<int>(lowest, element->GetLayoutRect().bottom);
    }
    rowWidths.Add(x);
    // The last row is counted here, after the loop, so a panel without elements also ends up with
    // one row.
    ++m_nRowsCount;

    if (infinite) {
        // This is the answer to the infinite request: the panel ends below its lowest small-row
        // element, with room for the caption and a margin.
        m_rect.bottom = lowest + captionHeight + vm;
        availableHeight = m_rect.Height() - (captionHeight + vm);
    }
    if (!m_bQuickAccessOverflow && !m_bNoRowBalancing && m_nRowsCount >= 2) BalanceRows(rowWidths);
    if (!infinite && !m_bFloatyMode && m_nRowsCount >= 2) {
        // The free height is split into one gap more than there are rows. With 66 pixels and two
        // rows of 22 the gap is 22 / 3 = 7.
        const int gap = (availableHeight - m_nRowsCount * rowHeight) / (m_nRowsCount + 1);
        if (gap > 0) SpreadRows(m_arElements, gap);
    }
    if (m_bQuickAccessOverflow && rowHeight > 0 && GetCount() > 0) {
        CRuzaBaseRibbonElement* last = m_arElements[GetCount() - 1];
        const CRect& rectLast = last->GetLayoutRect();
        // The last element is stretched to the height of its row, with its top kept in place.
        last->SetRect(CRect(rectLast.left, rectLast.top, rectLast.right, rectLast.top + rowHeight));
    }
    return TRUE;
}

void CRuzaRibbonPanel::BalanceRows(CArray<int, int>& rowWidths) {
    const int hm = m_nXMargin;
    BOOL moved = FALSE;
    // Each move makes the widest row narrower by a positive width and
    // another row stay below it, so the rows settle.
    for (int guard = 0; guard < 4 * (GetCount() + 1); ++guard) {
        int widest = -1;
        for (int r = 0; r < (int)rowWidths.GetSize(); ++r)
            if (rowWidths[r] > 0 && (widest < 0 || rowWidths[r] > rowWidths[widest])) widest = r;
        if (widest < 0) break;
        CRuzaBaseRibbonElement* narrowest = NULL;
        int narrowestWidth = 9999;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (!RibbonPanelLayoutVisible(element) || element->GetRow() != widest) continue;
            if (element->GetLayoutRect().Width() < narrowestWidth) {
                narrowestWidth = element->GetLayoutRect().Width();
                narrowest = element;
            }
        }
        if (narrowest == NULL) break;
        int target = -1;
        // Only rows below the widest one can receive the element, so elements never move up.
        for (int r = widest + 1; r < (int)rowWidths.GetSize(); ++r) {
            // The receiving row must stay narrower than the widest row was. With rows of 120 and
            // 60 and an element of 25 the rows become 95 and 85; an element of 30 would then give
            // 115 and stays.
            if (rowWidths[r] + narrowestWidth < rowWidths[widest]) {
                target = r;
                break;
            }
        }
        if (target < 0) break;
        int rowEnd = 0;
        int rowTop = 0;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (!RibbonPanelLayoutVisible(element) || element->GetRow() != target) continue;
            // The moved element goes one margin to the right of the last element in the target
            // row.
            rowEnd = std::max<int>(rowEnd, element->GetLayoutRect().right + hm);
            rowTop = element->GetLayoutRect().top;
        }
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (!RibbonPanelLayoutVisible(element) || element->GetRow() != widest) continue;
            // Closes the hole: what stood to the right of the moved element shifts left by its
            // width and margin.
            if (element->GetLayoutRect().left > narrowest->GetLayoutRect().left)
                element->OffsetRect(-(narrowestWidth + hm), 0);
        }
        const CSize size = narrowest->GetLayoutRect().Size();
        narrowest->SetRect(CRect(CPoint(rowEnd, rowTop), size));
        // The new row index keeps the next turn of the loop and SpreadRows working on the right
        // row.
        narrowest->SetRow(target);
        rowWidths[widest] -= narrowestWidth;
        rowWidths[target] += narrowestWidth;
        moved = TRUE;
    }
    if (!moved) return;
    // The width is taken from the rectangles again and includes the large elements, which may
    // reach further than the rows.
    int right = m_rect.left + hm;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (RibbonPanelLayoutVisible(m_arElements[i]))
            right = std::max<int>(right, m_arElements[i]->GetLayoutRect().right);
    const int width = right - (m_rect.left + hm);
    // A saving of 32 pixels or less keeps the width the levels were measured by.
    if (std::abs(width - m_nFullWidth) > 32) m_nFullWidth = width;
}

// ---------------------------------------------------------------- finishing

int CRuzaRibbonPanel::CalcContentWidth() const {
    int right = m_rect.left;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (RibbonPanelLayoutVisible(m_arElements[i]))
            right = std::max<int>(right, m_arElements[i]->GetLayoutRect().right);
    // With the left at 0, the right at 124 and a margin of 4 this gives 124 - 2 - 1 = 121. With
    // nothing visible the value would be negative and becomes 0.
    return std::max(0, right - m_rect.left - m_nXMargin / 2 - 1);
}

void CRuzaRibbonPanel::CenterColumnVert(int first, int last, int captionHeight) {
    if (first < 0 || last < first || last >= GetCount()) return;
    const int freeHeight = m_rect.Height() - captionHeight - 2 * m_nYMargin;
    const int used = m_arElements[last]->GetLayoutRect().bottom - m_rect.top - m_nYMargin;
    // With a height of 90, a caption of 16 and a margin of 2 there are 70 pixels free. A column
    // using 46 moves down by 12. One that fills the height, such as a separator, gets 0 because of
    // the max.
    const int offset = std::max(0, (freeHeight - used) / 2);
    for (int i = first; i <= last; ++i) m_arElements[i]->OffsetRect(0, offset);
}

void CRuzaRibbonPanel::JustifyColumn(int first, int last) {
    if (first < 0 || last < first || last >= GetCount()) return;
    int width = 0;
    for (int i = first; i <= last; ++i) width = std::max<int>(width, m_arElements[i]->GetLayoutRect().Width());
    for (int i = first; i <= last; ++i) {
        const CRect& rect = m_arElements[i]->GetLayoutRect();
        // A hidden element inside the range receives the width too, but its height is still 0, so
        // it stays hidden.
        m_arElements[i]->SetRect(CRect(rect.left, rect.top, rect.left + width, rect.bottom));
    }
}

void CRuzaRibbonPanel::FinishLayout(CDC* pDC, const CSize& sizeCaption, int availableWidth, int buttonWidth) {
    const int hm = m_nXMargin;
    // A single element may take the whole available width, if it has the layout flag and is
    // visible.
    if (m_bFullSizeElements && GetCount() == 1) {
        CRuzaBaseRibbonElement* element = m_arElements[0];
        if (element->GetPanelLayoutFlag() && RibbonPanelLayoutVisible(element)) {
            const CRect& rect = element->GetLayoutRect();
            element->SetRect(CRect(rect.left, rect.top, rect.left + availableWidth, rect.bottom));
        }
    }
    if (m_bAlignByColumn && (m_bCenterColumnVert || m_bJustifyColumns)) {
        int first = -1;
        int left = 0;
        // Handles the column that runs from first to last. Before the first visible element first
        // is -1 and nothing happens.
        auto flush = [&](int last) {
            if (first < 0) return;
            if (m_bCenterColumnVert) CenterColumnVert(first, last, sizeCaption.cy);
            if (m_bJustifyColumns) JustifyColumn(first, last);
        };
        int lastVisible = -1;
        for (int i = 0; i < GetCount(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (!RibbonPanelLayoutVisible(element)) continue;
            // A change of the left edge marks the next column, so the finished one is handled
            // first.
            if (first < 0 || element->GetLayoutRect().left != left) {
                flush(lastVisible);
                first = i;
                left = element->GetLayoutRect().left;
            }
            lastVisible = i;
        }
        // The last column has no successor to trigger it, so it is handled after the loop.
        flush(lastVisible);
    }
    // Columns are measured again from the rectangles, because stretching and justifying may have
    // widened them. Rows use the width found while placing.
    int used = m_bAlignByColumn ? CalcContentWidth() : m_nFullWidth - 1;
    if (used < sizeCaption.cx && !m_bIgnoreCaptionWidth) {
        // Narrow content is centred under its caption: 60 pixels under a caption of 80 move right
        // by 10.
        const int shift = (sizeCaption.cx - used) / 2;
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->OffsetRect(shift, 0);
        used = sizeCaption.cx;
        m_nFullWidth = std::max<int>(m_nFullWidth, sizeCaption.cx);
    }
    if (GetCount() == 0) m_nFullWidth = std::max<int>(sizeCaption.cx, buttonWidth) + hm;
    // The panel is not left narrower than its button. Content of 100 pixels with hm 4 gives a
    // panel of 108 if the button is no wider than 100.
    m_rect.right = used < buttonWidth ? m_rect.left + buttonWidth + hm : m_rect.left + used + 2 * hm;
    const UINT launchID = m_btnLaunch.GetID();
    // Without a permitted command the launch button keeps the empty rectangle Reposition gave it.
    if (launchID != 0 && CRuzaToolBar::IsCommandPermitted(launchID)) {
        CRect inner = m_rect;
        inner.DeflateRect(1, 1);
        m_btnLaunch.SetRect(
            CRect(inner.right - sizeCaption.cy, inner.bottom - sizeCaption.cy + 1, inner.right - 1, inner.bottom - 1));
    }
    m_bShowCaption = TRUE;
    // Taken from m_rect only after its right edge is final, so the caption spans the finished
    // panel.
    m_rectCaption = m_rect;
    m_rectCaption.top = m_rectCaption.bottom - sizeCaption.cy - 1;
}

// ---------------------------------------------------------------- levels

void CRuzaRibbonPanel::RecalcWidths(CDC* pDC, int height) {
    // These values stay in use if the system call fails.
    CRect workArea(0, 0, 1024, 768);
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    // The button measures as it will be shown: with the category's images.
    m_btnDefault.SetParentCategory(m_pParent);
    m_btnDefault.OnCalcTextSize(pDC);
    const int buttonWidth = m_btnDefault.GetRegularSize(pDC).cx;
    // The old levels, the recorded limits and the current index belong to the previous measurement
    // and go together.
    m_arWidths.RemoveAll();
    m_mapNonOptWidths.RemoveAll();
    m_nCurrWidthIndex = 0;
    // Has to run before any layout is tried, since it removes and adds elements.
    RebuildUserToolButtons();
    if (m_bMenuMode) {
        // One menu column: its measured width is the only level.
        RepositionMenu(pDC, CRect(0, 0, 0, 0));
        m_arWidths.Add(m_nFullWidth);
        return;
    }
    // The search needs layouts at the true width it passes in, not at a limit recorded for an
    // earlier level.
    m_bSuspendWidthMap = TRUE;
    // The caption is measured once for the layouts tried here.
    m_heldCaption.active = TRUE;
    // The destructor ends both states on each way out, including the early returns below.
    struct ResumeMap {
        BOOL& flag;
        HeldCaption& caption;
        ~ResumeMap() { flag = caption.active = caption.held = FALSE; }
    } resume{m_bSuspendWidthMap, m_heldCaption};

    if (m_bAlignByColumn && !m_bFloatyMode) {
        // Starts so wide that nothing has to shrink, then narrows. A full width of 300 is recorded
        // as a level and the next try is 284 wide. If that layout shrinks to 252, this is the next
        // level and the search goes on at 236.
        CRect rect(0, 0, kRibbonPanelLayoutInfinite, height);
        int last = -1;
        BOOL collapsedFirst = FALSE;
        do {
            Reposition(pDC, rect);
            if (!m_bShowCaption) {
                collapsedFirst = m_arWidths.GetSize() == 0;
                break;
            }
            // Only a layout narrower than the last level makes a new one, so the widths found here
            // strictly fall.
            if (last == -1 || m_nFullWidth < last) {
                last = m_nFullWidth;
                // A layout no wider than the button gains nothing over collapsing and ends the
                // search. For a single element the bound is one and a half times the button. If
                // this is the very first layout, it becomes the only level.
                if (last <= buttonWidth || (last <= buttonWidth * 3 / 2 && GetCount() == 1)) {
                    if (m_arWidths.GetSize() == 0) {
                        m_arWidths.Add(last);
                        return;
                    }
                    break;
                }
                m_arWidths.Add(last);
                rect.right = last - kRibbonPanelLayoutStep;
            } else {
                rect.right -= kRibbonPanelLayoutStep;
            }
        } while (rect.Width() > 2 * m_nXMargin);
        // A panel that cannot collapse and collapsed on its first pass
        // still offers the one width it took.
        if (collapsedFirst && IsNonCollapsible()) {
            m_arWidths.Add(std::max(m_rect.Width(), buttonWidth));
            return;
        }
    } else if (m_bQuickAccessOverflow) {
        Reposition(pDC, CRect(0, 0, workArea.Width() - 10, height));
        m_arWidths.Add(m_nFullWidth);
    } else {
        int lastLevel = -1;
        // For each row count the width grows from just above the button until the layout has
        // exactly that many rows. A collapsed try counts 0 rows and so leads to a wider one.
        for (int i = 1; i <= m_nRows; ++i) {
            CRect rect(0, 0, buttonWidth + 1, height);
            for (;;) {
                if (rect.Width() >= workArea.Width()) {
                    // No layout fits the work area and no level was found yet, so a width beyond
                    // any screen stands in for the open panel.
                    if (m_arWidths.GetSize() == 0) m_arWidths.Add(kRibbonPanelLayoutInfinite);
                    break;
                }
                Reposition(pDC, rect);
                // More rows that need more width than the last level are no use as a smaller
                // level, so this row count is skipped.
                if (lastLevel >= 0 && m_nFullWidth > lastLevel) break;
                if (m_nRowsCount == i && m_nFullWidth > 0) {
                    // Drops the levels with fewer rows. With 3 rows, the one-row level goes when
                    // the two-row level is found, and the levels for two and three rows remain.
                    if (i == m_nRows - 1 && !m_bFloatyMode) m_arWidths.RemoveAll();
                    m_arWidths.Add(m_nFullWidth);
                    // The key is the width RepositionRow will later see as available for this
                    // level, and the value is the limit it has to wrap at.
                    m_mapNonOptWidths[m_nFullWidth + m_nXMargin] = rect.Width();
                    lastLevel = m_nFullWidth;
                    break;
                }
                rect.right += kRibbonPanelLayoutStep;
            }
        }
    }
    // The collapsed button is the last level, the one ForceCollapse selects.
    if (!IsNonCollapsible()) m_arWidths.Add(buttonWidth);
}

void CRuzaRibbonPanel::ForgetElement(CRuzaBaseRibbonElement* element) {
    // Held pointers are cleared here and in the ribbon bar before the element is deleted, so that
    // neither is left pointing to freed memory.
    if (m_pHighlighted == element) m_pHighlighted = NULL;
    CRuzaRibbonBar* bar = m_pParent != NULL ? m_pParent->GetParentRibbonBar() : NULL;
    if (bar != NULL) bar->ForgetElement(element);
}

void CRuzaRibbonPanel::RebuildUserToolButtons() {
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools == NULL) return;
    // Copies in the open popup of the collapsed panel forward to these
    // buttons: it closes first.
    for (int i = 0; i < GetCount() && m_btnDefault.GetPopupMenu() != NULL; ++i)
        if (tools->IsUserToolCmd(m_arElements[i]->GetID())) m_btnDefault.ClosePopupMenu();
    // Runs backwards, so that removing an element does not shift those still to be visited.
    for (int i = GetCount() - 1; i >= 0; --i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!tools->IsUserToolCmd(element->GetID())) continue;
        // Highlighted, pressed or focused, it is held: forgotten first.
        ForgetElement(element);
        m_arElements.RemoveAt(i);
        element->SetOwnerContainer(NULL);
        delete element;
    }
    for (int i = 0; i < GetCount(); ++i) {
        // The tools are inserted after the first element that carries the entry command. Without
        // such an element none are added.
        if (m_arElements[i]->GetID() != tools->GetToolsEntryCmd()) continue;
        int at = i + 1;
        UINT id = 0;
        CString label;
        HICON icon = NULL;
        for (int t = 0; tools->GetToolAt(t, id, label, icon); ++t) {
            // The panel's list takes the new button, and the next rebuild deletes it in the loop
            // above.
            auto* button = new CRuzaRibbonButton(id, icon, label, FALSE, FALSE);
            InsertElement(button, at++);
            button->UpdateTooltipInfo();
            button->SetToolTipText(label);
        }
        break;
    }
}

// ---------------------------------------------------------------- menu

void CRuzaRibbonPanel::RepositionMenu(CDC* pDC, const CRect& rect) {
    m_bMenuOverflow = FALSE;
    m_nXMargin = 0;
    m_nYMargin = 0;
    const int imageWidth = m_pParent != NULL ? m_pParent->GetImageSize(TRUE).cx : 0;
    const int menuImageWidth = CRuzaToolBar::GetMenuImageSize().cx;
    int y = 0;
    int widest = 0;
    int scrollOffset = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        // m_nScrollOffset is the index of an element and is turned into pixels here. With elements
        // 22 high, index 3 gives 66.
        if ((int)i == m_nScrollOffset) scrollOffset = y;
        element->OnCalcTextSize(pDC);
        element->SetCompactMode(FALSE);
        element->SetTextAlwaysOnRight(TRUE);
        CSize size = element->GetSize(pDC);
        if (size == CSize(0, 0)) {
            element->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        // A real rectangle sets the width of the rows. An empty one means measuring, and the
        // elements keep their own width.
        if (!rect.IsRectEmpty()) {
            size.cx = rect.Width();
            if (m_bMenuImageColumn) element->SetTextOffset(menuImageWidth);
        }
        element->SetRect(CRect(CPoint(rect.left, rect.top + y), size));
        widest = std::max<int>(widest, size.cx);
        y += size.cy;
    }
    // Moves the visible elements up so that the one at the scroll index starts at the top of the
    // rectangle.
    if (scrollOffset > 0) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (RibbonPanelLayoutVisible(m_arElements[i])) m_arElements[i]->OffsetRect(0, -scrollOffset);
    }
    // Checked after scrolling, so the overflow tells whether something still lies below the bottom
    // edge.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (RibbonPanelLayoutVisible(m_arElements[i]) && m_arElements[i]->GetLayoutRect().bottom > rect.bottom &&
            !rect.IsRectEmpty())
            m_bMenuOverflow = TRUE;
    if (m_bMenuImageColumn) widest += menuImageWidth + 2 * CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    m_nFullWidth = widest;
    // While measuring, the visible elements get one common right edge, known only now that the
    // widest has been found.
    if (rect.IsRectEmpty()) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (!RibbonPanelLayoutVisible(element)) continue;
            CRect rectElement = element->GetLayoutRect();
            rectElement.right = rectElement.left + widest;
            if (imageWidth > 0 && element->IsKindOf(RUNTIME_CLASS(CZOROZevuziReparator)))
                rectElement.left += imageWidth + m_nXMargin;
            element->SetRect(rectElement);
        }
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->OnAfterChangeRect(pDC);
    }
    m_rect = rect;
    // The height is the sum of the element heights without scrolling, so it can be larger than the
    // rectangle passed in.
    m_rect.bottom = m_rect.top + y;
    m_rect.right = m_rect.left + m_nFullWidth;
}
