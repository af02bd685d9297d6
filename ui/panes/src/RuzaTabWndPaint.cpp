// Painting of the tab window: frame, row background, pointer strip, tabs
// (inactive first, the active one last), splitter box and resize edge. The
// shapes of the tabs are the visual manager's.
#include "ui/panes/RuzaTabWnd.h"

#include "ui/foundation/RuzaKeptPen.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <climits>

namespace {

// The values pick slots among the kept pens and kFramePens is the slot count, so a new role goes
// before it.
enum FramePenRole { kPenShadow, kPenText, kPenHighlight, kPenActive, kFramePens };

// The row's pens, kept between paints while their colours stay: a paint
// makes a pen only for a colour that changed.
struct FramePens;
// FramePens is declared but has no body, so it acts purely as a template tag for this row's set of
// pens. DrawTabs holds pens of three roles while DrawAllTabs asks for a fourth, so pens in use
// together need different roles.
CPen& FramePen(FramePenRole role, COLORREF color) { return RuzaKeptPen<FramePens, kFramePens>(role, color); }

}  // namespace

// For the length of the paint m_rectCurrClip holds the update's box, which DrawAllTabs and
// DrawTabCore read to skip tabs. An empty rectangle means no limit, so each way out of here has to
// leave it empty.
void CRuzaTabWnd::OnPaint() {
    // Built before the early return on purpose: CPaintDC validates the update region, and without
    // that Windows would keep sending WM_PAINT even though nothing shows.
    CPaintDC dcPaint(this);
    // Nothing of the window can show (its update lies under its
    // neighbours): the picture would not reach the screen.
    if (dcPaint.GetClipBox(&m_rectCurrClip) == NULLREGION) {
        m_rectCurrClip.SetRectEmpty();
        return;
    }
    // The pane's area is never drawn here: left out before the off-screen
    // picture is cleared and copied back.
    dcPaint.ExcludeClipRect(m_rectWndArea);
    // Only the update's box is copied back: the picture is drawn there alone.
    {
        // The inner block ends memDC's life while dcPaint and m_rectCurrClip still hold the values
        // of this paint.
        CRuzaMemDC memDC(dcPaint, this, CRuzaMemDC::DrawnWhole{DrawsWholeClient()});
        memDC.GetDC().IntersectClipRect(m_rectCurrClip);
        DrawTabs(&memDC.GetDC());
    }
    m_rectCurrClip.SetRectEmpty();
}

// FALSE is the answer to give in doubt, since pixels that DrawTabs leaves out then come from the
// cleared picture. The runtime class is compared for equality instead of with IsKindOf, so a
// derived window with painting of its own gets FALSE.
BOOL CRuzaTabWnd::DrawsWholeClient() const {
    // The layer's own plain looks fill every pixel outside the pane, except
    // the row between a flat frame and a resize edge below it; a look or a
    // window class of its own (an application's, or one drawing from images)
    // may leave some to the cleared picture.
    if (GetRuntimeClass() != RUNTIME_CLASS(CRuzaTabWnd) || (m_bFlatFrame && m_nResizeMode == 2))
        return FALSE;
    return CRuzaVisualManager::GetInstance()->IsFirstThreeLooksClass();
}

// Draws the same picture into a DC the sender supplies. m_rectCurrClip is empty outside OnPaint,
// so here the tabs are not limited to an update box.
LRESULT CRuzaTabWnd::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) == 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return 0;
    CDC* dc = CDC::FromHandle((HDC)wParam);
    {
        CRuzaMemDC memDC(*dc, client);
        DrawTabs(&memDC.GetDC());
    }
    // The exclusion stays on the sender's DC after the return, so what is drawn through it next
    // leaves the pane's area alone.
    dc->ExcludeClipRect(m_rectWndArea);
    return 0;
}

// Each path returns TRUE, which keeps Windows from erasing by itself. With visible tabs the
// background is left to OnPaint, which avoids filling the same pixels twice; the fill here serves
// a window without visible tabs.
BOOL CRuzaTabWnd::OnEraseBkgnd(CDC* pDC) {
    if (m_bNoErase || GetVisibleTabsNum() > 0)
        return TRUE;
    CRect client;
    GetClientRect(&client);
    pDC->FillRect(client, &GetGlobalData().brushButtonFace);
    return TRUE;
}

void CRuzaTabWnd::OnSysColorChange() {
    CRuzaBaseTabWnd::OnSysColorChange();
    // The cached brush is remade only for a flat window whose m_clrActiveTabFg is still -1.
    // DeleteObject has to come first, because a CBrush that still holds a handle must not be given
    // a new one.
    if (m_bFlat && m_clrActiveTabFg == (COLORREF)-1) {
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
    }
    Invalidate();
    UpdateWindow();
}

// Draws one of three frames: a one-pixel outline when the border is 0, a raised 3D frame, or a
// flat frame finished by the visual manager. The bands are filled with PatBlt, which uses the
// brush selected in pDC, so the caller must have brFace selected. When filled is TRUE the visual
// manager has already painted the background, and the bands are left out.
void CRuzaTabWnd::DrawFrame(CDC* pDC, CRect client, BOOL filled, CBrush* brFace, CBrush* brBlack, CPen* penText,
                            CPen* penHighlight, COLORREF clrHighlight, COLORREF clrDarkShadow, COLORREF clrLight,
                            COLORREF clrShadow, COLORREF clrFace) {
    const int border = GetTabBorderSize();
    const BOOL bottom = m_location == LOCATION_BOTTOM;
    CRect frame = client;
    // The outline overlaps the tab row by one pixel. With a bottom row starting at y = 100,
    // frame.bottom becomes 101, and FrameRect, whose bottom edge is exclusive, puts its lowest
    // line at y = 100.
    if (border == 0) {
        if (bottom)
            frame.bottom = m_rectTabsArea.top + 1;
        else
            frame.top = m_rectTabsArea.bottom - 1;
        pDC->FrameRect(frame, m_bFlat ? brBlack : brFace);
        return;
    }
    const int edgeY = bottom ? m_rectTabsArea.top : m_rectTabsArea.bottom;
    // A 3D frame stops at the edge of the tab row and leaves the tabs outside it; a flat one runs
    // round the whole client, row included.
    if (!m_bFlat) {
        if (bottom)
            frame.bottom = m_rectTabsArea.top;
        else
            frame.top = m_rectTabsArea.bottom;
    }
    auto fillBands = [&](CRect inner, int widen) {
        // The border bands inside the frame and the band between pane and row.
        pDC->PatBlt(inner.left, inner.top, border, inner.Height(), PATCOPY);
        // A widen of 1 thickens the right band inwards. With inner.right = 200, border = 3 and
        // widen = 1 the fill starts at x = 196 and is 4 wide, covering 196 to 199.
        pDC->PatBlt(inner.right - border - widen, inner.top, border + widen, inner.Height(), PATCOPY);
        pDC->PatBlt(inner.left, inner.top, inner.Width(), border, PATCOPY);
        pDC->PatBlt(inner.left, inner.bottom - border, inner.Width(), border, PATCOPY);
        CRect band = m_rectWndArea;
        if (bottom) {
            band.top = m_rectWndArea.bottom;
            band.bottom = m_rectTabsArea.top;
        } else {
            band.bottom = m_rectWndArea.top;
            band.top = m_rectTabsArea.bottom;
        }
        // The height is zero or negative when pane and row touch or overlap; there is no gap to
        // fill then.
        if (band.Height() > 0)
            pDC->PatBlt(band.left, band.top, band.Width(), band.Height(), PATCOPY);
    };
    if (!m_bFlatFrame) {
        if (!m_bDrawFrame)
            return;
        pDC->Draw3dRect(frame, clrHighlight, clrDarkShadow);
        frame.DeflateRect(1, 1);
        pDC->Draw3dRect(frame, clrLight, clrShadow);
        frame.DeflateRect(1, 1);
        if (!filled && !frame.IsRectEmpty()) {
            fillBands(frame, 0);
            if (m_bFlat) {
                CPen* old = pDC->SelectObject(penText);
                pDC->MoveTo(frame.left + border, edgeY);
                pDC->LineTo(frame.right - border, edgeY);
                pDC->SelectObject(old);
            }
            // Two pixels of the border went to the rings above, so the inner ring moves in by the
            // rest. With border = 5 the total inset is 1 + 1 + 3 = 5. The colours are swapped
            // against the outer ring, which makes this edge look sunken.
            if (border > 2) {
                frame.DeflateRect(border - 2, border - 2);
                if (!frame.IsRectEmpty())
                    pDC->Draw3dRect(frame, clrDarkShadow, clrHighlight);
            }
        }
        return;
    }
    // Taken before frame is deflated, so the visual manager gets the outer outline. For flat tabs
    // frame still includes the row, and frame2 is cut back to one pixel past the row's edge.
    CRect frame2(client.left, frame.top, client.right, frame.bottom);
    if (m_bFlat) {
        if (bottom)
            frame2.bottom = m_rectTabsArea.top + 1;
        else
            frame2.top = m_rectTabsArea.bottom - 1;
    }
    frame.DeflateRect(1, 1);
    if (m_bDrawFrame && !filled && !frame.IsRectEmpty()) {
        fillBands(frame, 1);
        if (m_bFlat) {
            CPen* old = pDC->SelectObject(penText);
            pDC->MoveTo(frame.left + border, edgeY);
            pDC->LineTo(frame.right - border, edgeY);
            pDC->SelectObject(old);
        }
    }
    // With no row there is nothing for the frame to meet, so the outline is drawn in the face
    // colour and blends into the background.
    if (GetTabsHeight() == 0) {
        pDC->Draw3dRect(frame2, clrFace, clrFace);
    } else {
        CRuzaVisualManager::GetInstance()->OnDrawTabWndBorder(pDC, this, frame2, m_bDrawFrame ? clrShadow : clrFace,
                                                              bottom ? penText : penHighlight);
    }
}

// Draws from the last display position to the first and the active tab after that, so where tabs
// overlap the earlier one lies on top and the active one above them all. The visual manager is
// told the tab's index through m_iCurTab, which is therefore set before each draw and put back to
// -1 at the end.
void CRuzaTabWnd::DrawAllTabs(CDC* pDC, CPen* penText) {
    if (m_rectTabsArea.Width() <= 5 || m_rectTabsArea.Height() <= 5)
        return;
    CRect clipRect = m_rectTabsArea;
    // The row's clip is widened by a pixel at the sides and by the border above and below, so that
    // a tab may reach over the edge line next to the pane.
    clipRect.InflateRect(1, GetTabBorderSize());
    // In a paint, no further than the update's box.
    if (!m_rectCurrClip.IsRectEmpty() && !clipRect.IntersectRect(clipRect, m_rectCurrClip))
        clipRect.SetRectEmpty();
    // clipRect may be empty by now. The inactive tabs are then skipped one by one, and the active
    // tab is drawn against an empty region, which shows nothing.
    CRgn clip;
    clip.CreateRectRgnIndirect(&clipRect);
    for (int position = m_iTabsNum - 1; position >= 0; --position) {
        const int index = DisplayIndex(position);
        CRuzaTabInfo* info = TabAt(index);
        if (info == NULL || !info->m_bVisible || index == m_iActiveTab)
            continue;
        // A tab wholly outside the clip shows nothing; one cut by it is
        // drawn clipped.
        CRect shown;
        if (!shown.IntersectRect(info->m_rect, clipRect))
            continue;
        m_iCurTab = index;
        // SelectClipRgn replaces the whole clip, including the pane's exclusion made in DrawTabs,
        // which is why the clip is rebuilt after the loop. Selecting it again for each tab drops
        // any clip left by the drawing of the one before.
        pDC->SelectClipRgn(&clip);
        if (!m_bFlat) {
            DrawTabCore(pDC, info, FALSE);
        } else {
            CPen* old = pDC->SelectObject(penText);
            DrawTab(pDC, info, FALSE);
            pDC->SelectObject(old);
        }
    }
    if (CRuzaTabInfo* active = TabAt(m_iActiveTab)) {
        pDC->SetTextColor(GetGlobalData().colorWindowText);
        m_iCurTab = m_iActiveTab;
        pDC->SelectClipRgn(&clip);
        if (!m_bFlat) {
            CFont* oldFont = NULL;
            // Bold is used only while neither a custom font nor the default font is set; in an MDI
            // tab row the group must also be the active one.
            if (m_bIsActiveTabBold && m_hFontCustom == NULL && !m_bIsDefaultFont && (!IsMDITab() || m_bActiveTabGroup))
                oldFont = pDC->SelectObject(&GetGlobalData().fontBold);
            DrawTabCore(pDC, active, TRUE);
            if (oldFont != NULL)
                pDC->SelectObject(oldFont);
        } else {
            // Made on first use and kept. OnSysColorChange replaces it when the system colours
            // change.
            if (m_brActiveTab.GetSafeHandle() == NULL)
                m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
            CBrush* oldBrush = pDC->SelectObject(&m_brActiveTab);
            CFont* oldFont = m_hFontCustom == NULL && m_fntTabsBold.GetSafeHandle() != NULL
                                 ? pDC->SelectObject(&m_fntTabsBold)
                                 : NULL;
            pDC->SetTextColor(GetActiveTabTextColor());
            CPen* oldPen = pDC->SelectObject(penText);
            DrawTab(pDC, active, TRUE);
            const CRect& r = active->m_rect;
            // A tab scrolled out so far that its right end is at the row's left edge has no part
            // left to join.
            if (r.right > m_rectTabsArea.left + 1) {
                // Joins the active tab to the pane.
                pDC->SelectObject(&FramePen(kPenActive, GetActiveTabColor()));
                const int y = m_location == LOCATION_BOTTOM ? r.top : r.bottom;
                // LineTo leaves out its end point. A tab from 10 to 60 in a row starting at 0 gets
                // a line from x = 11 to 59; scrolled so that r.left is -20, the line starts at x =
                // 1. It paints over the edge line that DrawFrame put there.
                pDC->MoveTo(std::max(r.left, m_rectTabsArea.left) + 1, y);
                pDC->LineTo(r.right, y);
                pDC->SelectObject(penText);
            }
            pDC->SelectObject(oldPen);
            if (oldFont != NULL)
                pDC->SelectObject(oldFont);
            pDC->SelectObject(oldBrush);
        }
    }
    m_iCurTab = -1;
    // Back to the whole client less the pane, for the steps after the tabs.
    pDC->SelectClipRgn(NULL);
    pDC->ExcludeClipRect(m_rectWndArea);
    if (!m_rectCurrClip.IsRectEmpty())
        pDC->IntersectClipRect(m_rectCurrClip);
}

// Paints the whole window picture for both OnPaint and OnPrintClient. The order matters: the
// background goes first, the frame next, then the tabs over the frame's edge line, and last the
// splitter box and resize edge, which cover any tab beneath them.
void CRuzaTabWnd::DrawTabs(CDC* pDC) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    COLORREF clrShadow, clrText, clrHighlight, clrFace, clrDarkShadow, clrLight;
    CBrush* brFace = NULL;
    CBrush* brBlack = NULL;
    look->GetTabFrameColors(this, clrShadow, clrText, clrHighlight, clrFace, clrDarkShadow, clrLight, brFace, brBlack);
    CPen& penShadow = FramePen(kPenShadow, clrShadow);
    CPen& penText = FramePen(kPenText, clrText);
    CPen& penHighlight = FramePen(kPenHighlight, clrHighlight);
    const int savedDC = pDC->SaveDC();
    // DrawFrame's PatBlt calls take their colour from the selected brush, so brFace has to stay
    // selected until the frame is done.
    CBrush* oldBrush = pDC->SelectObject(brFace);
    CPen* oldPen = pDC->SelectObject(&penShadow);

    CRect client;
    GetClientRect(&client);
    // Mode 1 has the resize edge along the right side and mode 2 along the bottom. Taking it out
    // of client keeps the frame and background off it.
    if (m_nResizeMode == 1)
        client.right -= m_rectResize.Width();
    else if (m_nResizeMode == 2)
        client.bottom -= m_rectResize.Height();
    const int pointer = GetPointerAreaHeight();
    // The strip is the tab row plus the pointer area next to it, up to the client's outer edge.
    // For a bottom row at y = 180 with a pointer height of 6, it starts at y = 174.
    CRect strip = client;
    if (m_location == LOCATION_BOTTOM)
        strip.top = m_rectTabsArea.top - pointer;
    else
        strip.bottom = m_rectTabsArea.bottom + pointer;
    pDC->ExcludeClipRect(m_rectWndArea);

    const BOOL filled = look->OnEraseTabsFrame(pDC, client, this);
    // DrawFrame fills the bands round the pane only when it draws a frame, and it does not run at
    // all in pointer mode. In those cases the background is filled here, unless the visual manager
    // has done it.
    if ((!m_bDrawFrame || m_bPointer) && !filled)
        pDC->FillRect(client, brFace);
    look->OnEraseTabsArea(pDC, strip, this);

    if (m_bPointer) {
        CRect pointerRect;
        if (TabAt(m_iActiveTab) != NULL)
            pointerRect = TabAt(m_iActiveTab)->m_rect;
        if (m_nPointerOffset != 0)
            pointerRect.OffsetRect(m_nPointerOffset, 0);
        look->OnDrawTabsPointer(pDC, this, strip, pointer, &pointerRect);
    } else {
        DrawFrame(pDC, client, filled, brFace, brBlack, &penText, &penHighlight, clrHighlight, clrDarkShadow, clrLight,
                  clrShadow, clrFace);
        // The line goes up the left side, across the top and down the right side, leaving the side
        // towards the pane open. It uses client.right - 1 because the right edge of a rectangle
        // lies one pixel outside it.
        if (m_bTopEdge && m_location == LOCATION_TOP && (!m_bIsMDITab || look->IsTabsAreaLineDrawn())) {
            pDC->SelectObject(&penShadow);
            pDC->MoveTo(client.left, m_rectTabsArea.bottom);
            pDC->LineTo(client.left, client.top);
            pDC->LineTo(client.right - 1, client.top);
            pDC->LineTo(client.right - 1, m_rectTabsArea.bottom);
        }
    }

    CFont* oldFont = pDC->SelectObject(GetTabFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetGlobalData().colorButtonText);
    DrawAllTabs(pDC, &penText);

    if (!m_rectTabSplitter.IsRectEmpty()) {
        CRect box = m_rectTabSplitter;
        pDC->FillRect(box, brFace);
        pDC->Draw3dRect(box, clrDarkShadow, clrShadow);
        box.DeflateRect(1, 1);
        pDC->Draw3dRect(box, clrHighlight, clrShadow);
    }
    // Only while flat tabs are scrolled: a line one pixel left of the row closes its cut edge.
    // With a bottom row from y = 100 to 120 it covers 101 to 117, as LineTo stops short of 118.
    if (m_bFlat && m_nTabsHorzOffset > 0) {
        pDC->SelectObject(&penShadow);
        const int x = m_rectTabsArea.left - 1;
        if (m_location == LOCATION_BOTTOM) {
            pDC->MoveTo(x, m_rectTabsArea.top + 1);
            pDC->LineTo(x, m_rectTabsArea.bottom - 2);
        } else {
            pDC->MoveTo(x, m_rectTabsArea.bottom);
            pDC->LineTo(x, m_rectTabsArea.top + 2);
        }
    }
    if (!m_rectResize.IsRectEmpty())
        look->OnDrawTabsAreaEdge(pDC, this, m_nResizeMode == 1, m_rectResize, brFace, &penShadow);

    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    // Also undoes the clip, text colour and background mode, which the SelectObject calls above do
    // not touch.
    pDC->RestoreDC(savedDC);
}

// The path for tabs that are not flat. It adds two tests that DrawTab lacks: a tab outside the
// update's box is skipped, and so is one cut off at the left. The caller must have set m_iCurTab
// to this tab's index.
void CRuzaTabWnd::DrawTabCore(CDC* pDC, CRuzaTabInfo* tab, BOOL active) {
    if (!tab->m_bVisible)
        return;
    if (!m_rectCurrClip.IsRectEmpty()) {
        CRect overlap;
        if (!overlap.IntersectRect(m_rectCurrClip, tab->m_rect))
            return;
    }
    // A slanted tab scrolled partly out to the left is not drawn.
    if (IsScrolledByTabs() && tab->m_rect.left < m_rectTabsArea.left)
        return;
    CRuzaVisualManager::GetInstance()->OnDrawTab(pDC, tab->m_rect, m_iCurTab, active, this);
}

// The path for flat tabs. A tab cut off at the left is still drawn, and the clip region set by
// DrawAllTabs trims it.
void CRuzaTabWnd::DrawTab(CDC* pDC, CRuzaTabInfo* tab, BOOL active) {
    if (tab->m_bVisible)
        CRuzaVisualManager::GetInstance()->OnDrawTab(pDC, tab->m_rect, m_iCurTab, active, this);
}
