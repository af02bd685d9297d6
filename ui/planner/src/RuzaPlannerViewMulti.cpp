/*
 * Lays out and paints a day view whose day columns are divided among the resources of a
 * multi-resource storage. UpdateResources mirrors the storage into m_Resources, AdjustRects cuts
 * the days into one column per resource, and AdjustAppointments places appointments in the columns
 * of their own resource. Painting, hit testing and tooltips read those same rectangles, so the
 * layout has to run first; placing and painting skip a record whose rectangle count does not match
 * the days. The current resource ID decides which column shows the selection and answers date
 * lookups.
 */
#include "ui/planner/RuzaPlannerViewMulti.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseMultiStorage.h"
#include "ui/planner/RuzaAppointmentDSMap.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaPlannerViewMulti, CRuzaPlannerViewDay)

namespace {
using RuzaMultiList = CArray<CRuzaAppointment*, CRuzaAppointment*>;

COleDateTime RuzaMultiDay(const COleDateTime& start, int days) {
    return RuzaPlannerDateOnly(start) + COleDateTimeSpan(days, 0, 0, 0);
}

void RuzaMultiLine(CDC* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

// Compares the status as well as the value, so a time that turns from valid to invalid counts as
// changed even when m_dt stays the same.
BOOL RuzaMultiSameTime(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == b.GetStatus() && a.m_dt == b.m_dt;
}

}  // namespace

// The range is one second short of a full day, so a start at midnight keeps the end on the same
// day.
CRuzaPlannerViewMulti::CRuzaPlannerViewMulti() { m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59); }

CRuzaPlannerViewMulti::~CRuzaPlannerViewMulti() {
    StopCurrentTimeTimer(FALSE);
    RemoveResources();
}

// The view owns its records through plain pointers, which the array would drop without freeing.
// Pointers handed out by GetColumns are dead after this.
void CRuzaPlannerViewMulti::RemoveResources() {
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i) delete m_Resources[i];
    m_Resources.RemoveAll();
}

int CRuzaPlannerViewMulti::FindResourceIndex(UINT nResourceID) const {
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i)
        if (m_Resources[i]->m_ResourceID == nResourceID) return (int)i;
    return -1;
}

// The result points into the resource's own record, so it lasts until UpdateResources or
// RemoveResources deletes that record. NULL stands for no appointment or for one whose resource is
// not in the view.
const CArray<CRect, const CRect&>* CRuzaPlannerViewMulti::GetColumns(const CRuzaAppointment* pApp) const {
    const int index = pApp != NULL ? FindResourceIndex(pApp->GetResourceID()) : -1;
    return index >= 0 ? &m_Resources[index]->m_Rects : NULL;
}

// Setting the ID already in use does nothing and still returns TRUE. A new ID is stored before the
// message goes out, because SendMessage waits for the parent's handler, which may ask for it.
BOOL CRuzaPlannerViewMulti::SetCurrentResourceID(UINT nResourceID, BOOL bRedraw, BOOL bNotify) {
    if (nResourceID == m_nCurrentResourceID) return TRUE;
    m_nCurrentResourceID = nResourceID;
    if (bRedraw) RedrawPlanner();
    // As the control's own drops do, the parent hears of it (not the
    // notify window).
    if (bNotify && m_pPlanner != NULL && m_pPlanner->IsNotifyParent() && m_pPlanner->GetSafeHwnd() != NULL) {
        if (CWnd* pParent = m_pPlanner->GetParent())
            pParent->SendMessage(RUZA_PLANNER_RESOURCEID_CHANGED, 0, 0);
    }
    return TRUE;
}

// Returns TRUE when the count, an ID, a description or a working time differs from the storage.
// Records are reused by position, so their column rectangles stay as they are until the next
// AdjustRects.
BOOL CRuzaPlannerViewMulti::UpdateResources() {
    if (m_pPlanner == NULL) return FALSE;
    CArray<UINT, UINT> ids;
    CRuzaAppointmentBaseMultiStorage* pStorage = NULL;
    // Our own: another storage has no resources.
    if (m_pPlanner->IsStorageMultiResource())
        pStorage = static_cast<CRuzaAppointmentBaseMultiStorage*>(m_pPlanner->GetStorage());
    if (pStorage != NULL) pStorage->GetResourceIDs(ids);
    BOOL changed = FALSE;
    if (m_Resources.GetSize() != ids.GetSize()) {
        // Surplus records are freed before SetSize drops their pointers, and new slots are filled
        // right after it. Going from 5 to 3 deletes indexes 3 and 4; going from 2 to 4 creates 2
        // and 3.
        for (INT_PTR i = ids.GetSize(); i < m_Resources.GetSize(); ++i) delete m_Resources[i];
        const INT_PTR before = m_Resources.GetSize();
        m_Resources.SetSize(ids.GetSize());
        for (INT_PTR i = before; i < m_Resources.GetSize(); ++i) m_Resources[i] = new XResource;
        changed = TRUE;
    }
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        XResource& res = *m_Resources[i];
        if (res.m_ResourceID != ids[i]) {
            res.m_ResourceID = ids[i];
            changed = TRUE;
        }
        // pStorage is not NULL here: without a storage ids is empty and the loop does not run.
        const CRuzaPlannerResourceInfo* pInfo = pStorage->GetResourceInfo(ids[i]);
        if (pInfo == NULL) continue;
        const CString description = pInfo->GetDescription();
        if (description != res.m_Description) {
            res.m_Description = description;
            changed = TRUE;
        }
        const COleDateTime start = pInfo->GetWorkStart();
        if (!RuzaMultiSameTime(start, res.m_WorkStart)) {
            res.m_WorkStart = start;
            changed = TRUE;
        }
        const COleDateTime end = pInfo->GetWorkEnd();
        if (!RuzaMultiSameTime(end, res.m_WorkEnd)) {
            res.m_WorkEnd = end;
            changed = TRUE;
        }
    }
    return changed;
}

// Goes by x alone once the point is below the day captions. In the upper header half, where a
// caption spans the whole day, and outside the columns, the current resource is the answer.
// Columns are half-open, so a shared edge belongs to the right-hand one.
UINT CRuzaPlannerViewMulti::GetResourceIDFromPoint(const CPoint& point) const {
    UINT id = GetCurrentResourceID();
    if (point.y < m_nHeaderHeight / 2) return id;
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i) {
        const XResource& res = *m_Resources[i];
        for (INT_PTR k = 0; k < res.m_Rects.GetSize(); ++k) {
            const CRect& r = res.m_Rects[k];
            if (r.left <= point.x && point.x < r.right) {
                id = res.m_ResourceID;
                break;
            }
        }
    }
    return id;
}

// A date has a column under each resource, and the current one is chosen. An unknown resource or a
// layout that does not match the view's duration gives an empty rectangle.
CRect CRuzaPlannerViewMulti::GetRectFromDate(const COleDateTime& date) const {
    const int index = FindResourceIndex(GetCurrentResourceID());
    if (index < 0 || m_ViewRects.GetSize() != GetViewDuration()) return CRect(0, 0, 0, 0);
    return GetRowRect(m_Resources[index]->m_Rects, date);
}

// ---- layout ----

void CRuzaPlannerViewMulti::AdjustScrollSizes(CDC*, const CRect& rectClient) {
    // The resources share one all-day band, so the one with the most rows sets its height; when
    // none has a row, one is still kept.
    int most = 0;
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i)
        most = std::max(most, CountAllDayRows(TRUE, m_Resources[i]->m_ResourceID));
    LayoutGrid(rectClient, 2, most > 0 ? most : 1);
}

void CRuzaPlannerViewMulti::AdjustRects() {
    CRuzaPlannerViewDay::AdjustRects();
    if (m_Resources.GetSize() == 0) UpdateResources();
    const int n = (int)m_Resources.GetSize();
    const int days = (int)m_ViewRects.GetSize();
    for (int j = 0; j < n; ++j) {
        // Cleared because the widths are about to change; AdjustCaptionFormat measures again.
        m_Resources[j]->m_bCaptionClipped = FALSE;
        m_Resources[j]->m_Rects.SetSize(days);
    }
    // Our own: without resources there is nothing to divide.
    if (n == 0) return;
    for (int i = 0; i < days; ++i) {
        const CRect& day = m_ViewRects[i];
        // The last column absorbs the rounding. A day from 0 to 100 with three resources gives w =
        // 33 and columns 0-33, 33-66 and 66-100; the right edge is corrected once the
        // second-to-last column is stored.
        const int w = RoundToInt((double)day.Width() / n);
        CRect r(day.left, day.top, day.left + w, day.bottom);
        for (int j = 0; j < n; ++j) {
            m_Resources[j]->m_Rects[i] = r;
            r.OffsetRect(w, 0);
            if (j + 2 == n) r.right = day.right;
        }
    }
}

void CRuzaPlannerViewMulti::AdjustCaptionFormat(CDC* pDC) {
    CRuzaPlannerViewDay::AdjustCaptionFormat(pDC);
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i) {
        XResource& res = *m_Resources[i];
        if (res.m_Rects.GetSize() == 0) continue;
        const int cell = res.m_Rects[0].Width();
        SIZE size = {};
        if (pDC != NULL)
            ::GetTextExtentPoint32W(pDC->GetSafeHdc(), res.m_Description, res.m_Description.GetLength(), &size);
        // In a cell 100 wide, a text of 98 counts as clipped and one of 97 does not. The tooltips
        // are marked for renewal when the flag flips, since UpdateToolTips adds areas just for
        // clipped captions.
        const BOOL clipped = size.cx + 2 >= cell;
        if (clipped != res.m_bCaptionClipped) {
            res.m_bCaptionClipped = clipped;
            m_bUpdateToolTipInfo = TRUE;
        }
    }
}

void CRuzaPlannerViewMulti::CollectResource(const RuzaMultiList& list, UINT nResourceID, RuzaMultiList& run) {
    run.RemoveAll();
    for (INT_PTR k = 0; k < list.GetSize(); ++k)
        if (list[k] != NULL && list[k]->GetResourceID() == nResourceID) run.Add(list[k]);
}

// The band of one resource on one day: one row each, stacked below the
// pieces they overlap.
void CRuzaPlannerViewMulti::PlaceResourceBand(const RuzaMultiList& band, const CRect& column,
                                              const COleDateTime& date, int bandScrollPx) {
    // Row height 20 and a scroll offset of 1 give 22 scrolled pixels, so under a header 40 high
    // the row starts at 40 - 22 + 1 = 19. The day's appointments begin on this same row, and
    // StackBand then separates them, so it has to run after the loop.
    const int top = m_nHeaderHeight - bandScrollPx + 1;
    const CRect row(column.left, top, column.right, top + m_nRowHeight);
    for (INT_PTR k = 0; k < band.GetSize(); ++k)
        if (IsAppointmentInDate(band[k], date)) band[k]->SetRectDraw(row, date);
    StackBand(band, date);
}

void CRuzaPlannerViewMulti::AdjustAppointments() {
    // Each day's piece stays a piece of its own.
    if (!ResetPieces(TRUE)) return;
    const auto* queried = GetQueryedAppointments();
    const BOOL dragged = IsDraggedInUse();
    const int days = GetViewDuration();
    const int bandScrollPx = (m_nRowHeight + 2) * m_nHeaderScrollOffset;
    RuzaMultiList run, band;
    for (INT_PTR j = 0; j < m_Resources.GetSize(); ++j) {
        const XResource& res = *m_Resources[j];
        if (res.m_Rects.GetSize() != days) continue;
        for (int i = 0; i < days; ++i) {
            const COleDateTime date = RuzaMultiDay(m_DateStart, i);
            // Emptied for each day and resource, so appointments of different columns do not push
            // each other down. Queried and dragged ones share it and are stacked together.
            band.RemoveAll();
            if (queried != NULL) {
                CollectResource(*queried, res.m_ResourceID, run);
                PlaceDay(i, res.m_Rects[i], date, run, band);
            }
            if (dragged) {
                CollectResource(m_DragAppointments, res.m_ResourceID, run);
                PlaceDay(i, res.m_Rects[i], date, run, band);
            }
            if (band.GetSize() > 0) PlaceResourceBand(band, res.m_Rects[i], date, bandScrollPx);
        }
    }
    FinishPieces();
}

int CRuzaPlannerViewMulti::HitTestArea(const CPoint& point) const {
    const int area = CRuzaPlannerViewDay::HitTestArea(point);
    // Splits the base class's header hit: with a height of 40, y from 20 to 39 is a resource
    // caption and smaller values stay a header hit.
    if (area == HitHeader && m_nHeaderHeight / 2 <= point.y && point.y < m_nHeaderHeight) return HitResourceCaption;
    return area;
}

// ---- painting ----

// The header's two lines: the day captions over the resource captions.
void CRuzaPlannerViewMulti::OnDrawHeaderCaptions(CDC* pDC, const CRect& rectClient) {
    const int half = m_nHeaderHeight / 2;
    OnDrawDayCaptions(pDC, CRect(m_rectApps.left, rectClient.top, rectClient.right, rectClient.top + half));
    OnDrawResourceCaptions(pDC,
                           CRect(m_rectApps.left, rectClient.top + half, rectClient.right, rectClient.top + 2 * half));
}

void CRuzaPlannerViewMulti::OnDrawClient(CDC* pDC, const CRect& area) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_pPlanner == NULL) return;
    const int m = GetMinutesPerRow();
    const int rowsPerHour = 60 / m;
    // Turns a time into a row index, rounding down: with 30-minute rows, 8:45 is 8 * 2 + 1 = 17.
    auto row = [&](int hour, int minute) { return hour * rowsPerHour + minute / m; };
    // The control's own working hours, not its current resource's.
    const int wsDefault = row(GetFirstWorkingHour(TRUE), GetFirstWorkingMinute(TRUE));
    const int weDefault = row(GetLastWorkingHour(TRUE), GetLastWorkingMinute(TRUE));
    XCellTools tools(this, pDC, area);
    // The columns lose 7 on the left when the DrawDayGap bit is clear and keep their full width
    // when it is set.
    const int indent = (m_pPlanner->GetDrawFlags() & DrawDayGap) == 0 ? 7 : 0;
    const int days = (int)m_ViewRects.GetSize();
    for (int i = 0; i < days; ++i) {
        const COleDateTime d = RuzaMultiDay(m_DateStart, i);
        for (INT_PTR j = 0; j < m_Resources.GetSize(); ++j) {
            const XResource& res = *m_Resources[j];
            if (res.m_Rects.GetSize() != days) continue;
            int wsRow = wsDefault, weRow = weDefault;
            // A resource's own hours count when the start lies before the end; equal or reversed
            // times leave the control's in place.
            if (res.m_WorkStart < res.m_WorkEnd) {
                wsRow = row(res.m_WorkStart.GetHour(), res.m_WorkStart.GetMinute());
                weRow = row(res.m_WorkEnd.GetHour(), res.m_WorkEnd.GetMinute());
            }
            CRect column = res.m_Rects[i];
            column.left += indent;
            OnDrawCells(pDC, tools, column, d, res.m_ResourceID, wsRow, weRow,
                        res.m_ResourceID == GetCurrentResourceID());
        }
    }
    // The edges come after the cells so that the fills do not cover them. The leftmost column of
    // the view is the one passed FALSE.
    pDC->SelectObject(&tools.penGrid);
    for (int i = 0; i < days; ++i)
        for (INT_PTR j = 0; j < m_Resources.GetSize(); ++j)
            if (m_Resources[j]->m_Rects.GetSize() == days)
                OnDrawColumnEdge(pDC, m_Resources[j]->m_Rects[i], i > 0 || j > 0);
}

void CRuzaPlannerViewMulti::OnDrawAllDayArea(CDC* pDC, const CRect& band) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL) return;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->OnFillPlannerShadowArea(pDC, this, band);
    const int days = (int)m_ViewRects.GetSize();
    const int n = (int)m_Resources.GetSize();
    auto usable = [&](int j) { return m_Resources[j]->m_Rects.GetSize() == days; };
    // A single column needs no dividers. Resource 0 gets none of its own below, because its left
    // edge is the day's.
    if (days * n > 1) {
        CPen pen(PS_SOLID, 0, vm->GetPlannerGridLineColor(this));
        CPen* pOld = pDC->SelectObject(&pen);
        for (int i = 1; i < days; ++i)
            RuzaMultiLine(pDC, m_ViewRects[i].left, band.top, m_ViewRects[i].left, band.bottom - 1);
        for (int i = 0; i < days; ++i)
            for (int j = 1; j < n; ++j)
                if (usable(j)) {
                    const int x = m_Resources[j]->m_Rects[i].left;
                    RuzaMultiLine(pDC, x, band.top, x, band.bottom - 1);
                }
        pDC->SelectObject(pOld);
    }
    const COleDateTime today = RuzaPlannerDateOnly(COleDateTime::GetCurrentTime());
    for (int i = 0; i < days; ++i) {
        // The selection array may be shorter than the days, and a missing entry counts as not
        // selected. The mark is limited to the current resource's column.
        const BOOL whole = i < m_SelectedWholeDays.GetSize() && m_SelectedWholeDays[i] != 0;
        for (int j = 0; j < n; ++j) {
            if (!usable(j)) continue;
            const CRect& r = m_Resources[j]->m_Rects[i];
            vm->OnFillPlannerWindowArea(pDC, this, CRect(r.left, band.top, r.right, band.bottom - 1), FALSE,
                                        whole && m_Resources[j]->m_ResourceID == GetCurrentResourceID());
        }
        if (RuzaMultiSameTime(RuzaMultiDay(m_DateStart, i), today))
            vm->OnFillPlannerWindowArea(pDC, this,
                                        CRect(m_ViewRects[i].left, band.top, m_ViewRects[i].right, band.bottom - 1),
                                        TRUE, FALSE);
    }
}

void CRuzaPlannerViewMulti::OnDrawResourceCaptions(CDC* pDC, const CRect& line) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_pPlanner == NULL) return;
    const int days = (int)m_ViewRects.GetSize();
    const int n = (int)m_Resources.GetSize();
    HFONT hOld = (m_pPlanner->GetDrawFlags() & DrawCaptionBold) != 0 ? SelectFont(pDC, TRUE) : NULL;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    for (int i = 0; i < days; ++i) {
        const CRect r(m_ViewRects[i].left, line.top, m_ViewRects[i].right, line.bottom);
        // The first resource's width stands for the day's other columns; without resources or with
        // a mismatched layout it is 0.
        const int item = n > 0 && m_Resources[0]->m_Rects.GetSize() == days ? m_Resources[0]->m_Rects[i].Width() : 0;
        OnDrawHeader(pDC, r, item);
        for (int j = 0; j < n; ++j) {
            const XResource& res = *m_Resources[j];
            if (res.m_Rects.GetSize() != days) continue;
            const CRect cell(res.m_Rects[i].left, r.top, res.m_Rects[i].right, r.bottom);
            vm->SetPlannerDrawOption(1);
            const COLORREF colour = OnFillCaption(pDC, cell, FALSE, FALSE, FALSE);
            // 0 is DT_LEFT and 1 is DT_CENTER: a caption that does not fit starts at the left, so
            // its beginning stays readable.
            OnDrawCaptionText(pDC, cell, res.m_Description, colour, res.m_bCaptionClipped ? 0 : 1, FALSE);
        }
    }
    if (hOld != NULL) ::SelectObject(pDC->GetSafeHdc(), hOld);
}

// ---- tooltips and name ----

void CRuzaPlannerViewMulti::UpdateToolTips() {
    // The areas added below cover the lower header half, the same strip that HitTestArea reports
    // as HitResourceCaption, so GetToolTipText can answer there with the full description.
    CRuzaPlannerViewDay::UpdateToolTips();
    if (m_pPlanner == NULL) return;
    for (INT_PTR i = 0; i < m_Resources.GetSize(); ++i) {
        const XResource& res = *m_Resources[i];
        if (!res.m_bCaptionClipped) continue;
        for (INT_PTR k = 0; k < res.m_Rects.GetSize(); ++k) {
            CRect r = res.m_Rects[k];
            r.top = m_nHeaderHeight / 2;
            r.bottom = m_nHeaderHeight;
            m_pPlanner->AddToolTipRect(r);
        }
    }
}

// ID 0 counts as no resource and, like an unknown one, leads to the base class's text.
CString CRuzaPlannerViewMulti::GetToolTipText(const CPoint& point) {
    if (HitTestArea(point) == HitResourceCaption) {
        const UINT id = GetResourceIDFromPoint(point);
        // Our own: an id without a record has the base text.
        const int index = id != 0 ? FindResourceIndex(id) : -1;
        if (index >= 0) return m_Resources[index]->m_Description;
    }
    return CRuzaPlannerViewDay::GetToolTipText(point);
}

// A description such as "Room A" goes in front as "Room A. " followed by the base text. The cast
// relies on the IsStorageMultiResource check before it.
CString CRuzaPlannerViewMulti::GetAccName() const {
    CString text = CRuzaPlannerViewDay::GetAccName();
    if (m_pPlanner == NULL || !m_pPlanner->IsStorageMultiResource()) return text;
    const auto* pStorage = static_cast<const CRuzaAppointmentBaseMultiStorage*>(m_pPlanner->GetStorage());
    const CRuzaPlannerResourceInfo* pInfo = pStorage != NULL ? pStorage->GetResourceInfo(GetCurrentResourceID()) : NULL;
    if (pInfo != NULL && !pInfo->GetDescription().IsEmpty()) text = pInfo->GetDescription() + _T(". ") + text;
    return text;
}
