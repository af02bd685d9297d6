// The grid's painting: the order of the parts, the off-screen buffer, the
// clip that limits row drawing to the area being repainted, the background
// and selection fills, one row at a time, the selection frame, the drag and
// drop feedback, the merged ranges and the clipped text of every cell.
#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaIntMath.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaReportCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// Line breaks DrawClippedText handles for multi-line texts.
constexpr UINT kMultiLineMeasureFlags = DT_WORDBREAK | DT_EXTERNALLEADING | DT_EDITCONTROL;
// DrawClippedText appends "..." itself after a manual cut only if the caller's format carries at
// least one of these flags.
constexpr UINT kEllipsisFlags = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
// The drop frame's bands and the drag marker's stroke.
constexpr int kDropFrameWidth = 3;
// Also the number of passes in OnDrawDragMarker; each pass shifts the strokes by one pixel.
constexpr int kDragMarkerStroke = 2;

CRuzaVisualManager& GridLook() { return *CRuzaVisualManager::GetInstance(); }

// Selects a rectangle as the DC's clip region for the life of the object.
class CGridRectClip {
public:
    // SelectClipRgn replaces the clip already in the DC instead of narrowing it, so the caller
    // must pass a rectangle it has already limited to the list or the update area.
    CGridRectClip(CDC* pDC, const CRect& rect) {
        m_rgn.CreateRectRgnIndirect(rect);
        pDC->SelectClipRgn(&m_rgn);
    }
    // GDI works with its own copy of a selected region, so deleting this one leaves the clip in
    // force. That is why the users of this class select m_rgnClip again right after the object's
    // scope ends.
    ~CGridRectClip() { m_rgn.DeleteObject(); }
    CGridRectClip(const CGridRectClip&) = delete;
    CGridRectClip& operator=(const CGridRectClip&) = delete;

private:
    CRgn m_rgn;
};

}  // namespace

// ---------------------------------------------------------------- WM_PAINT

void CRuzaGridCtrl::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

BOOL CRuzaGridCtrl::OnEraseBkgnd(CDC*) {
    // OnDraw paints every pixel that no child covers.
    return TRUE;
}

// Paints the scroll bar corner straight to the target, then the rest through a buffer in
// DrawBuffered. Item painting may run code that destroys the grid, so after the buffered part no
// member is touched until the window is known to be alive.
void CRuzaGridCtrl::OnDraw(CDC* pDCPaint) {
    CRect rectClient;
    GetClientRect(rectClient);

    CRect rectClipBox;
    pDCPaint->GetClipBox(rectClipBox);
    // An empty clip box gives no usable limit, so the whole list counts as the update area. The
    // top is then kept from rising above the list, since this rectangle only steers row drawing.
    m_rectUpdate = rectClipBox.IsRectEmpty() ? m_layout.GetListRect() : rectClipBox;
    m_rectUpdate.top = std::max(m_rectUpdate.top, m_layout.GetListRect().top);

    // The corner right of and below the rows, directly.
    CRect rectCorner = rectClient;
    // With a client area of 300 by 200 and a list ending at 283, 183, the corner runs from 283,
    // 183 to 300, 200. It is empty, and skipped, when the list reaches the client's right or
    // bottom edge.
    rectCorner.left = m_layout.GetListRect().right;
    rectCorner.top = m_layout.GetListRect().bottom;
    if (!rectCorner.IsRectEmpty()) {
        CRuzaSystemData& sys = GetGlobalData();
        if (m_wndScrollVert.GetVisualStyle() == CRuzaScrollBar::kStyleColors &&
            m_wndScrollVert.m_ColorData.m_clrFace != kNoColor)
            pDCPaint->FillSolidRect(rectCorner, m_wndScrollVert.m_ColorData.m_clrFace);
        else
            pDCPaint->FillRect(rectCorner, m_bControlBarColors ? &sys.brushBarFace : &sys.brushButtonFace);
    }

    // The buffer covers the client area only as far as the list's right edge and down through the
    // bottom area, so the corner filled above lies outside it. The sum is made in 64 bits and
    // clamped to keep a large height from wrapping.
    CRect rectPaint = rectClient;
    rectPaint.right = m_layout.GetListRect().right;
    rectPaint.bottom = ClampToInt((long long)m_layout.GetListRect().bottom + m_nBottomAreaHeight);
    if (rectPaint.IsRectEmpty()) return;

    // Rows and items removed meanwhile are deleted when the paint ends.
    const CRuzaWindowGuard guard(this);
    // The counter allows for nested paints: only the outermost one, which brings it back to zero,
    // flushes the deferred deletes. Flushing earlier could free rows that an outer paint is still
    // walking.
    ++m_nPaintDepth;
    {
        // The inner scope ends the buffer's life before the guard is asked again and before the
        // deferred deletes run. A FALSE from DrawBuffered means the grid is gone, so the counter,
        // a member, is left alone.
        CRuzaMemDC memDC(*pDCPaint, rectPaint);
        if (!DrawBuffered(&memDC.GetDC(), rectClient)) return;
    }
    if (!guard.IsAlive()) return;
    if (--m_nPaintDepth == 0) FlushDeferredDeletes();
    if (m_bColumnChooserVisible && m_pColumnChooser == NULL) ShowColumnsChooser(TRUE, m_bColumnChooserVMStyle);
}

// Draws everything into the buffer in layers: backgrounds, then the rows under a clip, then the
// selection and drag feedback, then the areas around the rows. Returns FALSE only if the grid was
// destroyed while the rows were painted.
BOOL CRuzaGridCtrl::DrawBuffered(CDC* pDC, const CRect& rectClient) {
    // Fetched once per paint; OnDrawLeftOffset falls back on it for each row whose band has no
    // colours of its own.
    m_clrLeftOffset = GridLook().GetGridLeftOffsetColor(this);

    CRect rectBack = rectClient;
    rectBack.left += m_layout.GetRowHeaderRect().Width();
    rectBack.top += m_grouping.m_nGroupByBoxHeight + m_layout.GetHeaderRect().Height();
    OnFillBackground(pDC, rectBack);
    OnFillRowHeaderBackground(pDC, m_layout.GetRowHeaderRect());
    if (m_filtering.m_bFilterBar) OnDrawFilterBar(pDC);

    HFONT hOldFont = SelectGridFont(pDC);
    const COLORREF clrOldText =
        pDC->SetTextColor(m_ColorData.m_clrText != kNoColor ? m_ColorData.m_clrText : GetGlobalData().colorWindowText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);

    // The row area starts at the row header when there is one, because OnDrawRowsArea paints the
    // header cells in the same loop as the rows and under the same clip.
    CRect rectRows = m_layout.GetListRect();
    rectRows.left =
        m_layout.GetRowHeaderRect().IsRectEmpty() ? m_layout.GetListRect().left : m_layout.GetRowHeaderRect().left;
    m_rectUpdate.NormalizeRect();
    m_rectUpdate.IntersectRect(m_rectUpdate, rectRows);
    // The region is a member so that the row steps can select it again after their own narrower
    // clips. The old handle must be deleted first, since a CRgn that still holds one cannot take
    // another.
    m_rgnClip.DeleteObject();
    m_rgnClip.CreateRectRgnIndirect(m_rectUpdate);
    pDC->SelectClipRgn(&m_rgnClip);
    if (!m_rectUpdate.IsRectEmpty()) {
        const CRuzaWindowGuard guard(this);
        OnDrawRowsArea(pDC);
        // A painted item may have let its owner take the grid away.
        if (!guard.IsAlive()) return FALSE;
        // Frame, drag marker and drop frame follow the rows, otherwise the cells would paint over
        // them.
        OnDrawSelectionBorder(pDC);
        if (!m_rectDragMarker.IsRectEmpty()) OnDrawDragMarker(pDC);
        if (!m_rectDropFrame.IsRectEmpty()) OnDrawDropFrame(pDC);
    }
    // The clip is lifted before the header, the group-by box and the other surrounding areas are
    // drawn, since they lie outside the row rectangle. Emptying m_rectUpdate tells DrawMergedItems
    // that no update limit applies outside this pass.
    pDC->SelectClipRgn(NULL);
    m_rectUpdate.SetRectEmpty();
    m_rgnClip.DeleteObject();

    OnFillTopArea(pDC);
    OnFillBottomArea(pDC);
    CRect rectGroupBy = rectClient;
    rectGroupBy.bottom = std::min<long>(rectClient.bottom, (long)rectClient.top + m_grouping.m_nGroupByBoxHeight);
    OnDrawGroupByBox(pDC, rectGroupBy);
    OnDrawSelectAllArea(pDC);
    OnDrawHeader(pDC);

    ::SelectObject(pDC->GetSafeHdc(), hOldFont);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
    return TRUE;
}

// ---------------------------------------------------------------- fills

COLORREF CRuzaGridCtrl::OnFillBackground(CDC* pDC, CRect rect) {
    // A brush set on the grid wins over the visual manager's background.
    if (m_brBackground.GetSafeHandle() != NULL)
        pDC->FillRect(rect, &m_brBackground);
    else
        GridLook().OnFillGridBackground(pDC, rect);
    // kNoColor tells the caller that this background asks for no particular text colour.
    return kNoColor;
}

void CRuzaGridCtrl::OnFillRowHeaderBackground(CDC* pDC, CRect rect) { OnFillBackground(pDC, rect); }

// Fills the selection from the first source that applies and returns the text colour that goes
// with it. The order is the inactive colours while unfocused, the normal selection colours, the
// grid's selection brush, then the visual manager. A colour set whose Draw returns FALSE passes
// the work on to the next source.
COLORREF CRuzaGridCtrl::OnFillSelectionBackground(CDC* pDC, CRect rect) {
    if (!m_bFocused && m_ColorData.m_SelColorsInactive.Draw(pDC, rect, !m_bGridLines))
        return m_ColorData.m_SelColorsInactive.m_clrText;
    if (m_ColorData.m_SelColors.Draw(pDC, rect, !m_bGridLines)) return m_ColorData.m_SelColors.m_clrText;
    if (m_brSelBackground.GetSafeHandle() != NULL) {
        pDC->FillRect(rect, &m_brSelBackground);
        return m_bFocused ? GetGlobalData().colorHighlightText : GetGlobalData().colorButtonText;
    }
    return GridLook().OnFillGridItemSelection(this, pDC, rect, TRUE, FALSE, FALSE);
}

void CRuzaGridCtrl::OnFillTopArea(CDC* pDC) {
    const CRect rect = GetTopAreaRect();
    if (!rect.IsRectEmpty()) pDC->FillRect(rect, &GetGlobalData().brushButtonFace);
}

void CRuzaGridCtrl::OnFillBottomArea(CDC* pDC) {
    const CRect rect = GetBottomAreaRect();
    if (!rect.IsRectEmpty()) pDC->FillRect(rect, &GetGlobalData().brushButtonFace);
}

// An explicit group text colour comes first. Without it, groups use the window text colour, or a
// shadow colour when m_bHighlightActiveItem is set.
COLORREF CRuzaGridCtrl::GetGroupTextColor() const {
    if (m_ColorData.m_GroupColors.m_clrText != kNoColor) return m_ColorData.m_GroupColors.m_clrText;
    CRuzaSystemData& sys = GetGlobalData();
    if (!m_bHighlightActiveItem) return sys.colorWindowText;
    return m_bControlBarColors ? sys.colorBarShadow : sys.colorButtonShadow;
}

// ---------------------------------------------------------------- the rows

void CRuzaGridCtrl::OnDrawRowsArea(CDC* pDC) {
    // Draws the vertical lines first, then the rows over them, and last the merged ranges queued
    // meanwhile. Rows may disappear while an item paints, so the guard is checked after each row
    // before that row or the list is used again.
    CPen* pOldPen = pDC->SelectObject(&m_penVLine);
    if (m_bGridLines) {
        // x runs along the right edges of the visible columns. With the list at 0, a scroll of 20,
        // widths of 100 and 50 and an indent of 15, x becomes 95 and then 145, and the lines stand
        // at 94 and 144.
        long long x = (long long)m_layout.GetListRect().left - m_layout.GetHorzOffset();
        int nPos = 0;
        for (int j = 0;; ++j) {
            const int nColumn = m_Columns.GetNextVisibleColumn(nPos);
            if (nColumn < 0) break;
            x += m_Columns.GetColumnWidth(nColumn);
            // The tree column, or the first visible column when no tree column is set, is widened
            // by the indent, which pushes the later lines right by the same amount.
            if ((m_nTreeColumn == -1 && j == 0) || nColumn == m_nTreeColumn)
                x += GetExtraHierarchyOffset() + GetGroupingOffset();
            if (!m_bItemBorders) {
                pDC->MoveTo(ClampToInt(x - 1), m_layout.GetListRect().top - 1);
                pDC->LineTo(ClampToInt(x - 1), m_layout.GetListRect().bottom);
            }
            if (nPos >= m_Columns.GetEndPos()) break;
        }
    }
    // The pen returned here is not kept: pOldPen already holds the DC's original pen, the one to
    // put back at the end.
    pDC->SelectObject(&m_penHLine);

    const CRuzaWindowGuard guard = GuardRowSet();
    // No row has been drawn yet, so the first one must not take its band for narrower than a
    // predecessor's.
    m_nPrevRowOffsetRight = 0;
    if (!m_bVirtualMode) {
        const CRuzaGridRowList& lst = GetWalkedRows();
        // GetNext moves the position on before the row is painted. A FALSE from OnDrawRow means
        // the row starts below the update area, so the walk can stop there.
        for (POSITION pos = m_layout.GetFirstVisibleRowPosition(lst, m_dwRowSetVersion); pos != NULL;) {
            CRuzaGridRow* pRow = lst.GetNext(pos);
            if (pRow == NULL || !OnDrawRow(pDC, pRow)) break;
            if (!guard.IsAlive()) return;
            if (!guard.Survived()) break;  // rows went while one was painted
            OnDrawRowHeaderItem(pDC, pRow);
        }
    } else if (m_nRowHeight > 0) {
        // Rows share one height in virtual mode, so the first row follows by division: an offset
        // of 250 with rows of 20 starts at row 12, which is partly scrolled out. The check for a
        // positive height keeps the division valid.
        for (int i = m_layout.GetVertOffset() / m_nRowHeight; i < m_nVirtualRows; ++i) {
            CRuzaGridRow* pRow = GetCachedRow(i);
            if (pRow == NULL || !OnDrawRow(pDC, pRow)) break;
            if (!guard.IsAlive()) return;
            if (!guard.Survived()) break;
            OnDrawRowHeaderItem(pDC, pRow);
        }
    }
    // Queued merged items may belong to rows that are gone, so the queue is emptied before
    // DrawMergedItems would walk it, and the list is invalidated for another paint.
    if (!guard.Survived()) {
        // Painted again once the rows are laid out anew.
        m_lstMergedToDraw.RemoveAll();
        InvalidateRect(m_layout.GetListRect(), FALSE);
    }
    pDC->SelectObject(pOldPen);
    DrawMergedItems(pDC);
}

// What the steps of OnDrawRow share: the row's indent and shifts, its kind,
// and the band and name rectangles.
struct CRuzaGridCtrl::RowPaint {
    CRuzaGridRow* pRow;
    CRect rectRow;
    int nIndent;   // the hierarchy indent
    int nExtra;    // the extra hierarchy offset (expand box, marker)
    BOOL bGroup;
    BOOL bAutoGroup;
    BOOL bValues;
    BOOL bUnderline;  // a group is underlined rather than filled
    BOOL bShiftName;  // the name scrolls with the values
    int nShift;       // horizontal scroll the band and box follow
    CRect rectBand;   // the indentation band
    // The band ends left of the previous row's band. The row then also draws the line above
    // itself, since the previous line began further right.
    BOOL bNarrowerBand;
    // Starts as the row's rectangle, shifted if the name scrolls; DrawRowExpandBox moves its left
    // edge, so the name must be drawn after the box.
    CRect rectName;
};

// The row in steps: indentation band, group fill, expand box, row marker,
// name, items and grid lines, focus frame.
BOOL CRuzaGridCtrl::OnDrawRow(CDC* pDC, CRuzaGridRow* pRow) {
    // Returns FALSE only for a row that starts at or below the end of the update area, which ends
    // the caller's loop. Empty rows and rows above the area return TRUE, so the walk goes on.
    const CRect rectRow = pRow->m_rectRow;
    if (rectRow.IsRectEmpty()) return TRUE;
    if (rectRow.top >= m_rectUpdate.bottom) return FALSE;
    if (rectRow.bottom < m_rectUpdate.top) return TRUE;

    RowPaint row = RowPaintOf(pRow);
    DrawRowIndentBand(pDC, row);
    // The text colour is switched for the whole row only if it is disabled; otherwise it is just
    // read, so that the final restore works in both cases.
    const COLORREF clrOldText =
        pRow->m_bIsEnabled ? pDC->GetTextColor() : pDC->SetTextColor(GetGlobalData().colorGrayText);
    // The fill has to come before the expand box: it would cover the box, and it relies on
    // rectName before DrawRowExpandBox shifts it.
    if (!row.bValues || row.bAutoGroup) FillGroupRow(pDC, row);
    if (row.bGroup && !pRow->m_lstSubRows.IsEmpty() && (!IsSorting() || IsGrouping())) DrawRowExpandBox(pDC, row);
    if (m_bRowMarker && (!m_bRowHeader || m_bLineNumbers) && pRow == GetCurSel() && !row.bGroup && row.nExtra > 0)
        DrawRowMarker(pDC, row);
    if (!row.rectName.IsRectEmpty()) DrawRowName(pDC, row);
    DrawRowItemsAndLines(pDC, row);
    if (m_bFocusRect && m_bFocused && m_bWholeRowSel && pRow == GetCurSel()) {
        CRect rectFocus = rectRow;
        if (row.bShiftName) rectFocus.OffsetRect(m_layout.GetHorzOffset(), 0);
        rectFocus.left += row.nIndent;
        rectFocus.top++;
        pDC->DrawFocusRect(rectFocus);
    }
    pDC->SetTextColor(clrOldText);
    return TRUE;
}

CRuzaGridCtrl::RowPaint CRuzaGridCtrl::RowPaintOf(CRuzaGridRow* pRow) {
    RowPaint row{};
    row.pRow = pRow;
    row.rectRow = pRow->m_rectRow;
    // A sorted list without grouping is shown flat, so the indent is 0. Otherwise a row on level 2
    // with an offset of 16 per level is indented by 32.
    row.nIndent = IsSorting() && !IsGrouping() ? 0 : pRow->GetHierarchyLevel() * GetHierarchyLevelOffset();
    row.nExtra = GetExtraHierarchyOffset();
    row.bGroup = pRow->IsGroup();
    row.bAutoGroup = pRow->IsAutoGroup();
    row.bValues = pRow->HasValueField();
    row.bUnderline = !m_bHighlightActiveItem && !row.bValues && GridLook().IsGridGroupUnderlined();
    const BOOL bFrozen = m_Columns.GetFrozenColumns() > 0;
    // The band and box follow the scroll for groups with m_bNoHorzScrollLimit, and for all rows
    // once frozen columns are scrolled. The name follows only in the group case, hence the
    // separate flag below.
    const BOOL bShift = (row.bGroup && m_bNoHorzScrollLimit) || (m_layout.GetHorzOffset() > 0 && bFrozen);
    row.bShiftName = row.bGroup && m_bNoHorzScrollLimit && m_layout.GetHorzOffset() > 0;
    row.nShift = bShift ? m_layout.GetHorzOffset() : 0;
    row.rectBand = row.rectRow;
    // The band skips the line above the row and takes in the one below. A row from 20 to 40 gets a
    // band from 21 to 41, which includes the grid line drawn at 40.
    row.rectBand.top++;
    row.rectBand.bottom++;
    row.rectBand.OffsetRect(row.nShift, 0);
    // For a highlighted group the band keeps the full row width; other rows get only the indent
    // plus the extra offset.
    if (!(row.bGroup && m_bHighlightActiveItem)) row.rectBand.right = row.rectBand.left + row.nIndent + row.nExtra;
    // Depends on rows being drawn from top to bottom, because m_nPrevRowOffsetRight is left by
    // DrawRowItemsAndLines of the row before. With 48 left there, a band ending at 32 counts as
    // narrower.
    row.bNarrowerBand = row.rectBand.right < m_nPrevRowOffsetRight;
    row.rectName = row.rectRow;
    if (row.bShiftName) row.rectName.OffsetRect(m_layout.GetHorzOffset(), 0);
    return row;
}

// The indentation band left of the row, clipped to the list and, but for a
// highlighted group, to the first column.
void CRuzaGridCtrl::DrawRowIndentBand(CDC* pDC, const RowPaint& row) {
    const CRect& rectBand = row.rectBand;
    CRect rectBandClip = rectBand;
    rectBandClip.left = std::max(rectBand.left, m_layout.GetListRect().left);
    rectBandClip.bottom = std::min<long>((long)rectBand.bottom + 1, m_layout.GetListRect().bottom);
    const int nFirstColumn = m_Columns.GetFirstVisibleColumn();
    // Keeps a deep indent from running past the first column. The limit takes in the grouping and
    // extra offsets, by which that column is widened, and the shift of the band.
    if (nFirstColumn >= 0) {
        const int nFirstWidth = m_Columns.GetColumnWidth(nFirstColumn);
        if ((nFirstWidth > 0 && !m_bHighlightActiveItem) || !row.bGroup)
            rectBandClip.right =
                std::min<long>(rectBandClip.right, ClampToInt((long long)row.rectRow.left + nFirstWidth +
                                                              GetGroupingOffset() + row.nExtra + row.nShift));
    }
    if (rectBandClip.IsRectEmpty()) return;
    // One pixel more at the top lets the band's vertical line reach up to the line that
    // DrawRowItemsAndLines draws over such a row.
    if (row.bNarrowerBand) rectBandClip.top = std::max<long>(m_layout.GetListRect().top, rectBandClip.top - 1);
    {
        CGridRectClip clip(pDC, rectBandClip);
        OnDrawLeftOffset(pDC, rectBand, row.pRow, m_bGridLines && row.bValues && !row.bAutoGroup);
    }
    // The clip of the block above is still selected, so the update clip has to be put back for the
    // steps that follow.
    pDC->SelectClipRgn(&m_rgnClip);
}

// A row without values (or an auto group): its background, and the line
// under an underlined group.
void CRuzaGridCtrl::FillGroupRow(CDC* pDC, const RowPaint& row) {
    CRuzaVisualManager& look = GridLook();
    CRect rectGroup = row.rectName;
    rectGroup.left += row.nIndent;
    rectGroup.top++;
    // An underlined group is filled from the indent on; otherwise the fill also leaves out the
    // extra offset.
    if (!row.bUnderline) rectGroup.left += row.nExtra;
    if (!m_bHighlightActiveItem) {
        // A report control skips the group colours, and highlighted groups skip this whole fill.
        // When the colours draw nothing, the group brush, the grid's background brush and the
        // visual manager are tried in that order.
        const BOOL bBlock = !IsKindOf(RUNTIME_CLASS(CRuzaReportCtrl)) && m_ColorData.m_GroupColors.Draw(pDC, rectGroup);
        if (!bBlock) {
            if (m_brGroupBackground.GetSafeHandle() != NULL)
                pDC->FillRect(rectGroup, &m_brGroupBackground);
            else if (m_brBackground.GetSafeHandle() != NULL)
                pDC->FillRect(rectGroup, &m_brBackground);
            else
                look.OnFillGridEmptyArea(this, pDC, rectGroup);
        }
    }
    if (row.bUnderline && row.bGroup) {
        // Turns the rectangle into a strip two pixels high around the row's bottom edge: a bottom
        // of 40 gives 39 to 41.
        rectGroup.top = rectGroup.bottom;
        rectGroup.InflateRect(0, 1);
        look.OnFillGridLine(this, pDC, rectGroup);
    }
}

// The expand box of a group with sub-rows; the name starts right of it.
void CRuzaGridCtrl::DrawRowExpandBox(CDC* pDC, RowPaint& row) {
    // The box is at least as wide as the expand button, even where the extra offset is smaller.
    const int nBoxWidth = std::max(row.nExtra, m_nButtonWidth);
    CRect rectBox = row.rectRow;
    rectBox.OffsetRect(row.nShift, 0);
    rectBox.left = row.rectRow.left + row.nShift + row.nIndent;
    rectBox.right = rectBox.left + nBoxWidth;
    rectBox.bottom = std::min(rectBox.bottom, m_layout.GetListRect().bottom);
    // This shift is why the row is passed as non-const. An indent of 16 and a box of 20 start the
    // name 36 pixels further right.
    row.rectName.left += nBoxWidth + row.nIndent;
    row.pRow->OnDrawExpandBox(pDC, rectBox);
}

// The marker of the selected row, at the right of the indentation band.
void CRuzaGridCtrl::DrawRowMarker(CDC* pDC, const RowPaint& row) {
    CRect rectMarker = row.rectBand;
    // The marker takes the last nExtra pixels of the band but never starts left of it.
    rectMarker.left = std::max(row.rectBand.left, row.rectBand.right - row.nExtra);
    rectMarker.IntersectRect(rectMarker, m_layout.GetListRect());
    if (!rectMarker.IsRectEmpty()) row.pRow->OnDrawRowMarker(pDC, rectMarker);
}

// The name, in bold for a group, clipped to the list.
void CRuzaGridCtrl::DrawRowName(CDC* pDC, const RowPaint& row) {
    CRect rectNameClip = row.rectName;
    rectNameClip.bottom = std::min(rectNameClip.bottom, m_layout.GetListRect().bottom);
    // NULL doubles as the sign that no font was changed, so only a group restores one.
    CFont* pOldFont = row.bGroup ? pDC->SelectObject(GetBoldFont(TRUE)) : NULL;
    {
        CGridRectClip clip(pDC, rectNameClip);
        // The name gets its uncut rectangle and only the clip is shortened, so a row cut by the
        // list's bottom keeps its text in place.
        row.pRow->OnDrawName(pDC, row.rectName);
    }
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
    pDC->SelectClipRgn(&m_rgnClip);
}

// The items of a row with values, clipped to the row, and the grid lines
// under the row (and over it, below a wider band).
void CRuzaGridCtrl::DrawRowItemsAndLines(CDC* pDC, const RowPaint& row) {
    const CRect& rectRow = row.rectRow;
    // The horizontal lines start where the row's band ends in scrolled coordinates; computed in 64
    // bits, since offset and indent could together exceed an int.
    const int nLineLeft =
        ClampToInt((long long)m_layout.GetListRect().left + row.nIndent + row.nExtra - m_layout.GetHorzOffset());
    if (row.bValues && !row.bAutoGroup) {
        CRect rectItemsClip = rectRow;
        // The grid line lies at rectRow.bottom, which is already outside the row's rectangle, so
        // the clip is made one pixel taller to let it show.
        rectItemsClip.bottom = std::min(rectRow.bottom, m_layout.GetListRect().bottom) + 1;
        if (row.bNarrowerBand) rectItemsClip.top = std::max<long>(m_layout.GetListRect().top, rectItemsClip.top - 1);
        m_rgnClipRow.DeleteObject();
        m_rgnClipRow.CreateRectRgnIndirect(rectItemsClip);
        pDC->SelectClipRgn(&m_rgnClipRow);
        // The items are free to leave another clip or pen position behind; the lines below set
        // their own start with MoveTo, and m_rgnClip is selected at the end.
        row.pRow->OnDrawItems(pDC, rectRow);
        if (m_bGridLines && !m_bItemBorders) {
            pDC->MoveTo(nLineLeft, rectRow.bottom);
            pDC->LineTo(m_layout.GetListRect().right, rectRow.bottom);
            if (row.bNarrowerBand) {
                pDC->MoveTo(nLineLeft, rectRow.top);
                pDC->LineTo(m_layout.GetListRect().right, rectRow.top);
            }
        }
        m_rgnClipRow.DeleteObject();
    } else if (m_bGridLines && !m_bHighlightActiveItem && !row.bUnderline) {
        // Rows without values get their line only up to the name's right edge, and none at all
        // when groups are highlighted or already underlined.
        pDC->MoveTo(nLineLeft, rectRow.bottom);
        pDC->LineTo(row.rectName.right, rectRow.bottom);
        if (row.bNarrowerBand) {
            pDC->MoveTo(nLineLeft, rectRow.top);
            pDC->LineTo(row.rectName.right, rectRow.top);
        }
    }
    // Hands this row's band edge to the next one. Group rows leave 0, so a row below a group does
    // not draw a second line at its top.
    m_nPrevRowOffsetRight = row.bValues && !row.bAutoGroup ? row.rectBand.right : 0;
    pDC->SelectClipRgn(&m_rgnClip);
}

void CRuzaGridCtrl::OnDrawLeftOffset(CDC* pDC, CRect rect, CRuzaGridRow*, BOOL bDrawLine) {
    // In high contrast mode the band is left to the background already painted.
    if (GetGlobalData().IsHighContrast()) return;
    const RUZA_GRID_COLOR_DATA::ColorData& block = m_ColorData.m_OffsetColors;
    const int x = rect.left + GetGroupingOffset() + GetExtraHierarchyOffset();
    // With a gradient at angle 0 the blend covers only the first offset step, and the remaining
    // width takes the end colour. Deep rows thus show the same blend as shallow ones instead of a
    // stretched one.
    if (block.m_clrFill != kNoColor && block.m_clrFillGradient != kNoColor && block.m_nGradientAngle == 0) {
        block.Draw(pDC, CRect(rect.left, rect.top, x, rect.bottom));
        if (x < rect.right) pDC->FillSolidRect(CRect(x, rect.top, rect.right, rect.bottom), block.m_clrFillGradient);
    } else if (!block.Draw(pDC, rect, TRUE)) {
        pDC->FillSolidRect(rect, m_clrLeftOffset);
    }
    if (bDrawLine && block.m_clrBorder != kNoColor) {
        CPen pen(PS_SOLID, 1, block.m_clrBorder);
        CPen* pOld = pDC->SelectObject(&pen);
        // Below a wider band the line starts one pixel higher, to join the horizontal line over
        // the row; the clip was widened for this in DrawRowIndentBand.
        pDC->MoveTo(rect.right - 1, rect.right < m_nPrevRowOffsetRight ? rect.top - 1 : rect.top);
        pDC->LineTo(rect.right - 1, rect.bottom);
        // The local pen must leave the DC before its destructor deletes the GDI object.
        pDC->SelectObject(pOld);
    }
}

// ---------------------------------------------------------------- the selection frame

CRect CRuzaGridCtrl::CalcSelectionFrame() {
    // Returns the full frame around a single selected range and stores the part that may be shown
    // in m_rectSelectionFrameVisible. With the border disabled, or with no range or several, both
    // are empty.
    m_rectSelectionFrameVisible.SetRectEmpty();
    if (!IsSelectionBorderEnabled() || m_selection.GetCount() != 1) return CRect(0, 0, 0, 0);
    const CRuzaGridRange range = m_selection.GetFirst();
    const int nOffset = GetGroupingOffset() + GetExtraHierarchyOffset();
    const BOOL bFrozenScrolled = m_Columns.GetFrozenColumns() > 0 && m_layout.GetHorzOffset() > 0;
    const BOOL bWholeColumn = m_idActive.m_nRow == -1 && m_idActive.m_nColumn >= 0;

    // The frame is built from two cells only, the range's top left and bottom right; index 0 is
    // the first, 1 the second.
    CRuzaGridItem* items[2] = {NULL, NULL};
    CRect rects[2];
    const CRuzaGridItemID ids[2] = {CRuzaGridItemID(range.m_nTop, range.m_nLeft),
                                    CRuzaGridItemID(range.m_nBottom, range.m_nRight)};
    for (int i = 0; i < 2; ++i) {
        CRuzaGridRow* pRow = GetRow(ids[i].m_nRow);
        items[i] = pRow != NULL ? pRow->GetItem(ids[i].m_nColumn) : NULL;
        // A selected column has an active item with row -1, so its corners span the list's height
        // instead of relying on cell rectangles.
        if (bWholeColumn && ids[i].m_nColumn == m_idActive.m_nColumn) {
            m_Columns.GetColumnRect(ids[i].m_nColumn, rects[i]);
            rects[i].top = m_layout.GetListRect().top;
            rects[i].bottom = m_layout.GetListRect().bottom;
        } else if (items[i] != NULL) {
            // For a merged cell the corner grows to the whole merged area, so the frame never cuts
            // through it.
            rects[i] = items[i]->m_rectItem;
            if (items[i]->GetMergedCells() != NULL) rects[i].UnionRect(rects[i], items[i]->GetMergedRect());
        } else if (pRow != NULL) {
            rects[i] = pRow->GetRect();
            // A row without an item here is framed from its indent on, but keeps at least one
            // pixel of width.
            rects[i].left = std::min<long>(rects[i].left + nOffset, rects[i].right - 1);
            if (bFrozenScrolled)
                rects[i].left = std::max<long>(rects[i].left, (long)m_layout.GetListRect().left + nOffset);
        } else {
            rects[i].SetRectEmpty();
        }
    }
    CRect rectFrame;
    // UnionRect ignores an empty rectangle, so a corner that has neither row nor item leaves the
    // frame to the other one.
    rectFrame.UnionRect(rects[0], rects[1]);
    m_rectSelectionFrameVisible = rectFrame;
    // Scrolled cells pass under the frozen columns. If both corners scroll, the visible part
    // starts after the frozen width; if one is frozen, it starts at that one's left edge.
    if (bFrozenScrolled && items[0] != NULL && items[1] != NULL) {
        const BOOL bFrozen0 = m_Columns.IsColumnFrozen(items[0]->m_nColumn);
        const BOOL bFrozen1 = m_Columns.IsColumnFrozen(items[1]->m_nColumn);
        if (!bFrozen0 && !bFrozen1)
            m_rectSelectionFrameVisible.left = std::max<long>(
                m_rectSelectionFrameVisible.left, (long)m_layout.GetListRect().left + m_Columns.GetFrozenWidth());
        else if (bFrozen0 != bFrozen1)
            m_rectSelectionFrameVisible.left = (bFrozen0 ? rects[0] : rects[1]).left;
    } else if (m_bRowHeader) {
        m_rectSelectionFrameVisible.left = std::max(m_rectSelectionFrameVisible.left, m_layout.GetListRect().left);
    }
    if (m_filtering.m_bFilterBar && !m_layout.GetFilterBarRect().IsRectEmpty())
        m_rectSelectionFrameVisible.top = std::max(m_rectSelectionFrameVisible.top, m_layout.GetFilterBarRect().bottom);
    return rectFrame;
}

void CRuzaGridCtrl::OnDrawSelectionBorder(CDC* pDC) {
    if (m_bIsPrinting || IsGrouping()) return;
    if (m_rectSelectionFrame.IsRectEmpty() || m_rectSelectionFrameVisible.IsRectEmpty()) return;
    CRect rectClip;
    if (!rectClip.IntersectRect(m_rectSelectionFrameVisible, m_layout.GetListRect())) return;
    {
        // The frame is drawn at its full size and only clipped, so edges that are scrolled away
        // stay hidden instead of appearing at the list's border.
        CGridRectClip clip(pDC, rectClip);
        GridLook().OnDrawGridSelectionBorder(this, pDC, m_rectSelectionFrame);
    }
    pDC->SelectClipRgn(m_rgnClip.GetSafeHandle() != NULL ? &m_rgnClip : NULL);
}

// ---------------------------------------------------------------- drag and drop feedback

void CRuzaGridCtrl::OnDrawDragMarker(CDC* pDC) {
    if (m_rectDragMarker.IsRectEmpty()) return;
    // The end marks stand at the rectangle's ends, also where the list
    // cuts the row the marker runs along.
    const CRect& r = m_rectDragMarker;
    CPen* pOld = pDC->SelectObject(&m_penDrag);
    for (int i = 0; i < kDragMarkerStroke; ++i) {
        // The two passes give neighbouring lines about the middle: a top of 100 and a height of 10
        // give 104 and 105. The end marks move inward by one pixel per pass and get shorter at
        // both ends.
        const int y = r.top + r.Height() / 2 + i - 1;
        pDC->MoveTo(r.left, y);
        pDC->LineTo(r.right, y);
        pDC->MoveTo(r.left + i, r.top + i);
        pDC->LineTo(r.left + i, r.bottom - i);
        pDC->MoveTo(r.right - i - 1, r.top + i);
        pDC->LineTo(r.right - i - 1, r.bottom - i);
    }
    pDC->SelectObject(pOld);
}

void CRuzaGridCtrl::OnDrawDropFrame(CDC* pDC) {
    if (m_rectDropFrame.IsRectEmpty()) return;
    const CRect& r = m_rectDropFrame;
    // MFC owns and shares this brush, so it must not be deleted here.
    CBrush* pBrush = CDC::GetHalftoneBrush();
    // The pattern's two colours are the DC's text and background colours:
    // set them, not whatever the last cell drawn left there.
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF clrOldText = pDC->SetTextColor(sys.colorWindow);
    const COLORREF clrOldBk = pDC->SetBkColor(sys.colorWindowText);
    const CRect bands[4] = {CRect(r.left, r.top, r.left + kDropFrameWidth, r.bottom),
                            CRect(r.right - kDropFrameWidth, r.top, r.right, r.bottom),
                            CRect(r.left, r.top, r.right, r.top + kDropFrameWidth),
                            CRect(r.left, r.bottom - kDropFrameWidth, r.right, r.bottom)};
    for (const CRect& band : bands) {
        CRect rect;
        if (rect.IntersectRect(band, m_layout.GetListRect())) pDC->FillRect(rect, pBrush);
    }
    pDC->SetTextColor(clrOldText);
    pDC->SetBkColor(clrOldBk);
}

// ---------------------------------------------------------------- merged ranges

void CRuzaGridCtrl::AddMergedItemToDraw(CRuzaGridItem* pItem) {
    if (pItem == NULL || pItem->GetMergedCells() == NULL) return;
    // Neighbouring cells of one range follow each other in a row, so comparing with the tail drops
    // most repeats. Those queued again from a later row are dropped in DrawMergedItems by the
    // visible flag.
    if (!m_lstMergedToDraw.IsEmpty() && m_lstMergedToDraw.GetTail()->GetMergedCells() == pItem->GetMergedCells()) return;
    pItem->GetMergedCells()->SetVisible(TRUE);
    m_lstMergedToDraw.AddTail(pItem);
}

void CRuzaGridCtrl::DrawMergedItems(CDC* pDC) {
    const long x0 =
        (long)std::min<long long>((long long)m_layout.GetListRect().left + m_Columns.GetFrozenWidth(), INT_MAX);
    const BOOL bFrozen = m_Columns.GetFrozenColumns() > 0;
    while (!m_lstMergedToDraw.IsEmpty()) {
        CRuzaGridItem* pQueued = m_lstMergedToDraw.RemoveHead();
        CRuzaGridMergedCells* pMerged = pQueued->GetMergedCells();
        if (pMerged == NULL || !pMerged->IsVisible()) continue;
        // Clearing the flag on the first hit makes further queue entries of the same range fall
        // through the check above, so each range is drawn once per pass.
        pMerged->SetVisible(FALSE);
        CRuzaGridItem* pMain = pQueued->GetMergedMainItem();
        if (pMain == NULL) continue;
        CRect rectArea = pMerged->GetRect();
        rectArea.NormalizeRect();
        if (m_bIsPrinting) {
            // The temporary rectangle only serves the test whether the range touches the page's
            // clip at all.
            if (CRect().IntersectRect(rectArea, &m_PrintState.m_info.rectClip)) {
                {
                    // As for a single item: the value clipped to the page.
                    CRuzaDCStateScope scope(pDC);
                    pDC->IntersectClipRect(&m_PrintState.m_info.rectClip);
                    pMain->OnPrintValue(pDC, rectArea);
                }
                // The borders are printed after the scope has undone the page clip, so they are
                // not limited by it.
                pMain->OnPrintBorders(pDC, rectArea);
            }
            continue;
        }
        CRect rectClip = rectArea;
        // Borders may lie just outside the merged area, so the clip is widened by their sizes to
        // keep them visible.
        if (m_bGridLines) {
            CRect rectBorders;
            pMain->GetBordersRect(rectBorders);
            rectClip.left -= rectBorders.left;
            rectClip.top -= rectBorders.top;
            rectClip.right += rectBorders.right;
            rectClip.bottom += rectBorders.bottom;
        }
        if (!m_rectUpdate.IsRectEmpty()) rectClip.IntersectRect(rectClip, m_rectUpdate);
        rectClip.IntersectRect(rectClip, m_layout.GetListRect());
        if (bFrozen) {
            if (rectClip.right > x0) rectClip.left = std::max<long>(rectClip.left, x0);
            const CRuzaGridRange& range = pMerged->GetRange();
            // A range made only of scrolling columns that ends at or before x0 is wholly covered
            // by the frozen ones, so its clip is emptied and it is skipped.
            if (!m_Columns.IsColumnFrozen(std::min(range.m_nLeft, range.m_nRight)) && rectClip.right <= x0)
                rectClip.SetRectEmpty();
        }
        if (rectClip.IsRectEmpty()) continue;
        {
            CGridRectClip clip(pDC, rectClip);
            // The value gets the full merged area, not the clip, so its layout does not depend on
            // which part is repainted. The button comes last, on top of value and borders.
            pMain->OnDrawValue(pDC, rectArea);
            if (m_bGridLines) pMain->OnDrawBorders(pDC, rectArea);
            if (!pMain->m_rectDropButton.IsRectEmpty()) pMain->OnDrawButton(pDC, pMain->m_rectDropButton);
        }
        pDC->SelectClipRgn(m_rgnClip.GetSafeHandle() != NULL ? &m_rgnClip : NULL);
    }
}

// ---------------------------------------------------------------- clipped text

BOOL CRuzaGridCtrl::DrawClippedText(CDC* pDC, CString strText, CRect rect, UINT nFormat, LPCRECT lpClipRect,
                                    BOOL bNoMeasure) {
    // Returns TRUE if the text did not fit, whether too wide for one line or too tall for its
    // lines. With bNoMeasure nothing is measured and the result is FALSE.
    int nSaved = 0;
    if (lpClipRect != NULL) {
        nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(lpClipRect);
    }
    BOOL bCut = FALSE;
    BOOL bTooWide = FALSE;
    UINT nFlags = nFormat;
    CRect rectText = rect;
    int nLinesFit = 0;
    if ((nFormat & DT_SINGLELINE) == 0 && !bNoMeasure) {
        nFlags = nFormat | kMultiLineMeasureFlags;
        TEXTMETRIC tm = {};
        pDC->GetTextMetrics(&tm);
        // At least 1, because the height is used as a divisor below.
        const int nLineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
        CRect rectCalc = rect;
        pDC->DrawText(strText, rectCalc, nFlags | DT_CALCRECT);
        const int nNeeded = rectCalc.Height();
        if (nNeeded > rectText.Height()) {
            // Drops the part of a line at the bottom: a height of 50 with lines of 16 becomes 48,
            // which holds three whole lines.
            rectText.bottom -= rectText.Height() % nLineHeight;
            bCut = TRUE;
        } else if (nNeeded < rectText.Height()) {
            // DrawText honours DT_VCENTER and DT_BOTTOM only for single lines, so the block is
            // moved by hand. A spare height of 18 shifts centred text down by 9.
            const int nSpare = rectText.Height() - nNeeded;
            if (nFormat & DT_VCENTER)
                rectText.top += nSpare / 2;
            else if (nFormat & DT_BOTTOM)
                rectText.top += nSpare;
        }
        nLinesFit = rectText.Height() / nLineHeight;
        // With room for one line at most, the text is drawn as a single line in the original
        // rectangle, where DrawText does the vertical alignment itself.
        if (nLinesFit <= 1) {
            rectText = rect;
            nFlags = nFormat | DT_SINGLELINE;
        }
    }
    if (nFlags & DT_SINGLELINE) {
        if (m_bTrimTextLeft) strText.TrimLeft();
        strText.Replace(_T('\r'), _T(' '));
        strText.Replace(_T('\n'), _T(' '));
        if (!bNoMeasure) bTooWide = pDC->GetTextExtent(strText).cx > rectText.Width();
    }
    // Text that is too wide is aligned left, so its beginning stays visible instead of both ends
    // or the start being cut.
    if (bTooWide) nFlags &= ~(UINT)(DT_CENTER | DT_RIGHT);
    if (bCut && (nFlags & DT_SINGLELINE) == 0 && nLinesFit > 0) {
        // Cut at the line feed that ends the last line that fits.
        int nFound = -1;
        // Only line feeds in the text count here, not wrapped lines. If three lines fit in
        // "a\nb\nc\nd", the third feed is at index 5 and "a\nb\nc" remains; with fewer feeds the
        // text is left whole.
        for (int nLine = 0, nStart = 0; nLine < nLinesFit; ++nLine) {
            nFound = strText.Find(_T('\n'), nStart);
            if (nFound < 0) break;
            nStart = nFound + 1;
        }
        if (nFound >= 0) {
            strText = strText.Left(nFound);
            if (nFormat & kEllipsisFlags) strText += _T("...");
        }
    }
    pDC->DrawText(strText, rectText, nFlags);
    // Also removes the extra clip rectangle, which IntersectClipRect had added to the saved state.
    if (lpClipRect != NULL) pDC->RestoreDC(nSaved);
    return bTooWide || bCut;
}
