/*
 * Common base of the planner's views: it keeps the date range, selection, fonts, scroll offsets
 * and cell rectangles, and turns mouse input into selection, resizing, dragging and in-place
 * editing. OnActivate ties the view to a control and OnDeactivate unties it; in between,
 * appointments are read from the control and not stored here, apart from dragged ones.
 * AdjustLayout rebuilds the rectangles on which hit testing and drawing depend. Many calls reach
 * the control's owner, who may re-query or destroy the control, so the code checks afterwards
 * whether m_pPlanner and its appointments are still there. A zero date means no date.
 */
#include "ui/planner/RuzaPlannerView.h"

#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CRuzaPlannerView, CObject)

namespace {
// The date i whole days after start, keeping start's time of day.
COleDateTime RuzaPlannerViewDayAfter(const COleDateTime& start, int i) {
    return start + COleDateTimeSpan(i, 0, 0, 0);
}
}  // namespace

CRuzaPlannerView::CRuzaPlannerView() : m_pPlanner(NULL) {
    m_hHorzResizeCursor = ::LoadCursor(NULL, IDC_SIZEWE);
    m_hVertResizeCursor = ::LoadCursor(NULL, IDC_SIZENS);
}

CRuzaPlannerView::~CRuzaPlannerView() {
    if (m_pDragAppointments != NULL) {
        delete m_pDragAppointments;
        m_pDragAppointments = NULL;
    }
    m_DragAppointments.RemoveAll();
    if (m_hVertResizeCursor != NULL) ::DestroyCursor(m_hVertResizeCursor);
    m_hVertResizeCursor = NULL;
    if (m_hHorzResizeCursor != NULL) ::DestroyCursor(m_hHorzResizeCursor);
    m_hHorzResizeCursor = NULL;
}

int CRuzaPlannerView::GetCellColors(UINT nResourceID, const COleDateTime& start, const COleDateTime& finish,
                                    XRuzaPlannerCellColors& colors) {
    // Both colours are preset before the control is asked, so an answer that leaves them alone can
    // be recognised.
    colors.clrWorking = 0xFF000000;
    colors.clrNonWorking = 0xFF000000;
    return m_pPlanner != NULL ? m_pPlanner->OnGetCellColors((int)nResourceID, start, finish, colors) : 0;
}

// Two dates that are not valid count as the same if their status agrees, whatever their values.
// Valid ones are compared exactly, with no tolerance.
BOOL CRuzaPlannerView::OleDateTimeSame(const COleDateTime& a, const COleDateTime& b) {
    if (a.GetStatus() != b.GetStatus()) return FALSE;
    return a.GetStatus() != COleDateTime::valid || a.m_dt == b.m_dt;
}

// Gives NULL if the view is inactive, untied or its control has no window; AdjustLayout then does
// nothing.
CWnd* CRuzaPlannerView::GetPlannerWindow() const {
    if (!m_bActive || m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL) return NULL;
    return m_pPlanner;
}

void CRuzaPlannerView::RedrawPlanner() const {
    if (m_pPlanner != NULL && m_pPlanner->GetSafeHwnd() != NULL)
        m_pPlanner->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CRuzaPlannerView::IsCaptured() const { return m_pPlanner != NULL && m_pPlanner->IsCaptured(); }

BOOL CRuzaPlannerView::IsReadOnly() const { return m_pPlanner != NULL && m_pPlanner->IsReadOnly(); }

const CArray<CRuzaAppointment*, CRuzaAppointment*>* CRuzaPlannerView::GetQueryedAppointments() const {
    return m_pPlanner != NULL ? &m_pPlanner->GetQueryedAppointments() : NULL;
}

const CList<CRuzaAppointment*, CRuzaAppointment*>* CRuzaPlannerView::GetSelectedAppointments() const {
    return m_pPlanner != NULL ? &m_pPlanner->GetSelectedAppointments() : NULL;
}

void CRuzaPlannerView::ClearAppointmentSelection(BOOL bRedraw) {
    if (m_pPlanner != NULL) m_pPlanner->ClearAppointmentSelection(bRedraw);
}

void CRuzaPlannerView::SelectAppointment(CRuzaAppointment* pApp, BOOL bSelect, BOOL bRedraw) {
    if (m_pPlanner != NULL) m_pPlanner->SelectAppointment(pApp, bSelect, bRedraw);
}

BOOL CRuzaPlannerView::IsDragDrop() const { return m_pPlanner != NULL && m_pPlanner->IsDragDrop(); }

DROPEFFECT CRuzaPlannerView::GetDragDropEffect() const {
    return m_pPlanner != NULL ? m_pPlanner->GetDragDropEffect() : DROPEFFECT_NONE;
}

void CRuzaPlannerView::AddToolTipRect(const CRect& rect) {
    if (m_pPlanner != NULL) m_pPlanner->AddToolTipRect(rect);
}

// TRUE while the pointer is over the same date, area and resource as when the capture began. The
// drag code uses this to tell an unmoved drag from a real one.
BOOL CRuzaPlannerView::IsCaptureMatched() const {
    return IsCaptureDateMatched() && m_nCaptureArea == m_nCaptureStartArea &&
           m_nCaptureResource == m_nCaptureStartResource;
}

// ---- date range and selection ----

int CRuzaPlannerView::GetViewDuration() const {
    const COleDateTimeSpan span = m_DateEnd - m_DateStart;
    if (span.GetStatus() != COleDateTimeSpan::valid) return 1;
    // Counts both end days and never gives less than 1. From 13 May 00:00:00 to 19 May 23:59:59
    // there are 6 whole days, so the result is 7.
    return (int)std::max<long long>(0, RuzaPlannerWholeDays(span.m_span)) + 1;
}

// Changes the current date alone: no query, selection or layout follows. An invalid date is
// ignored.
void CRuzaPlannerView::SetCurrentDate(const COleDateTime& date) {
    const COleDateTime day = RuzaPlannerDateOnly(date);
    if (day.GetStatus() == COleDateTime::valid) m_Date = day;
}

// Takes the range from m_DateStart and m_DateEnd as they stand and does not derive it from date,
// so both must be set before the call. The order matters: the range is cut first because
// SetSelection clamps to it, and the layout comes last because it places the freshly queried
// appointments.
void CRuzaPlannerView::SetDate(const COleDateTime& date) {
    // Near either end of the calendar a view's range is cut to the dates
    // that exist (a week or a month reaching past them is not representable).
    const COleDateTime lo(100, 1, 1, 0, 0, 0);
    const COleDateTime hi(9999, 12, 31, 23, 59, 59);
    if (m_DateStart.GetStatus() != COleDateTime::valid || m_DateStart < lo) m_DateStart = lo;
    if (m_DateEnd.GetStatus() != COleDateTime::valid || m_DateEnd > hi) m_DateEnd = hi;
    if (m_DateEnd < m_DateStart) m_DateEnd = m_DateStart;
    m_Date = RuzaPlannerDateOnly(date);
    if (m_Date.GetStatus() != COleDateTime::valid || m_Date < lo) m_Date = lo;
    if (m_Date > hi) m_Date = RuzaPlannerDateOnly(hi);
    QueryAppointments();
    SetSelection(m_Date, m_Date, FALSE);
    AdjustLayout(TRUE);
}

void CRuzaPlannerView::QueryAppointments() {
    // An open edit is ended while the array still holds its appointment; StopEditing finds it by
    // walking that array.
    StopEditing();
    if (m_pPlanner != NULL) m_pPlanner->QueryAppointments();
}

// Both ends are clamped into the view's range, but their order is kept: after a Shift click before
// the anchor, the start lies later than the end. Readers such as IsDateInSelection therefore sort
// the two first.
void CRuzaPlannerView::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw) {
    auto clamp = [this](COleDateTime d) {
        if (d < m_DateStart) d = m_DateStart;
        if (d > m_DateEnd) d = m_DateEnd;
        return d;
    };
    const COleDateTime s = clamp(start);
    const COleDateTime e = clamp(end);
    if (!OleDateTimeSame(m_SelectionStart, s) || !OleDateTimeSame(m_SelectionEnd, e)) {
        m_SelectionStart = s;
        m_SelectionEnd = e;
    }
    if (bRedraw && m_pPlanner != NULL && m_pPlanner->GetSafeHwnd() != NULL && m_pPlanner->IsWindowVisible())
        RedrawPlanner();
}

BOOL CRuzaPlannerView::IsDateInSelection(const COleDateTime& date) const {
    const COleDateTime& lo = m_SelectionStart < m_SelectionEnd ? m_SelectionStart : m_SelectionEnd;
    const COleDateTime& hi = m_SelectionStart < m_SelectionEnd ? m_SelectionEnd : m_SelectionStart;
    return lo <= date && date <= hi;
}

COleDateTime CRuzaPlannerView::GetDateFromPoint(const CPoint& point) const {
    const int n = std::min<int>(GetViewDuration(), (int)m_ViewRects.GetSize());
    for (int i = 0; i < n; ++i) {
        CRect rect = m_ViewRects[i];
        // PtInRect leaves out the right and bottom edges. One more pixel on each makes the line
        // between two cells belong to the earlier cell.
        rect.right++;
        rect.bottom++;
        if (rect.PtInRect(point)) return RuzaPlannerViewDayAfter(m_DateStart, i);
    }
    // The zero date tells callers that no cell was hit; they must compare with it before using the
    // result.
    return COleDateTime(0.0);
}

// This version has one resource for the whole view, so the point does not matter.
UINT CRuzaPlannerView::GetResourceIDFromPoint(const CPoint&) const {
    return m_pPlanner != NULL ? m_pPlanner->GetCurrentResourceID() : 0;
}

// Where appointments overlap, the first in the queried order wins. Dragged copies are not
// searched.
CRuzaAppointment* CRuzaPlannerView::GetAppointmentFromPoint(const CPoint& point) const {
    if (m_pPlanner == NULL) return NULL;
    const auto& apps = m_pPlanner->GetQueryedAppointments();
    for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = apps[i];
        if (pApp != NULL && pApp->PointInRect(point)) return pApp;
    }
    return NULL;
}

CRect CRuzaPlannerView::GetRectFromDate(const COleDateTime& date) const {
    const int n = GetViewDuration();
    // The index is only meaningful when there is one rectangle per day, so a layout of another
    // size gives an empty rectangle, as does a date outside the range.
    if (date < m_DateStart || date > m_DateEnd || m_ViewRects.GetSize() != n) return CRect(0, 0, 0, 0);
    const COleDateTimeSpan span = RuzaPlannerDateOnly(date) - m_DateStart;
    if (span.GetStatus() != COleDateTimeSpan::valid) return CRect(0, 0, 0, 0);
    const long long index = RuzaPlannerWholeDays(span.m_span);
    if (index < 0 || index >= n) return CRect(0, 0, 0, 0);
    return m_ViewRects[(INT_PTR)index];
}

CString CRuzaPlannerView::GetAccValue() const {
    COleDateTime lo = m_SelectionStart < m_SelectionEnd ? m_SelectionStart : m_SelectionEnd;
    COleDateTime hi = m_SelectionStart < m_SelectionEnd ? m_SelectionEnd : m_SelectionStart;
    // Selections end one second before the next slot; the added second makes 10:29:59 read as
    // 10:30.
    hi += COleDateTimeSpan(0, 0, 0, 1);
    return FormatDateRange(lo, hi);
}

// ---- clicks ----

BOOL CRuzaPlannerView::PlannerSurvived(const CRuzaWindowGuard& guard) const {
    // A control taken without a window has none to survive with.
    return guard.GetHwnd() != NULL && guard.IsAlive() && guard.Holds(m_pPlanner);
}

// Selects what was pressed. A press without Ctrl or Shift first clears the selected appointments;
// a hit appointment is then toggled and the date selection follows the point. The date is handled
// even when an appointment was hit. After each call that can reach the owner the guard is asked,
// and the handler leaves if the control is gone.
BOOL CRuzaPlannerView::OnLButtonDown(UINT nFlags, CPoint point) {
    const int hit = HitTest(point);
    if (!(hit == HitTimeBar || hit == HitClient || hit == HitDayCaption || hit >= HitAppointment)) return TRUE;
    if (m_pPlanner == NULL) return TRUE;
    const BOOL keep = (nFlags & (MK_CONTROL | MK_SHIFT)) != 0;
    BOOL redraw = FALSE;
    // The owner may answer the selection questions by destroying or
    // re-querying: what the view held is looked up again after each.
    CRuzaPlannerManagerCtrl* pPlanner = m_pPlanner;
    const CRuzaWindowGuard guard(pPlanner);
    if (!keep) {
        redraw = pPlanner->GetSelectedAppointmentsCount() > 0;
        pPlanner->ClearAppointmentSelection(FALSE);
        if (!PlannerSurvived(guard)) return TRUE;
    }
    if (hit >= HitAppointment) {
        CRuzaAppointment* pApp = GetAppointmentFromPoint(point);
        if (pApp != NULL) {
            pPlanner->SelectAppointment(pApp, !pApp->IsSelected(), FALSE);
            if (!PlannerSurvived(guard)) return TRUE;
        }
        redraw = TRUE;
    }
    const COleDateTime date = GetDateFromPoint(point);
    const COleDateTime day = RuzaPlannerDateOnly(date);
    const UINT resource = GetResourceIDFromPoint(point);
    // Goes on only if the point lies in a cell and the day, selection or resource would change.
    // SetSelection then redraws, so the separate redraw below is for the case where just the
    // appointments changed.
    if (!OleDateTimeSame(day, COleDateTime(0.0)) &&
        (!OleDateTimeSame(day, m_Date) || !OleDateTimeSame(date, m_SelectionStart) ||
         !OleDateTimeSame(date, m_SelectionEnd) || resource != GetCurrentResourceID())) {
        m_Date = day;
        SetCurrentResourceID(resource, FALSE, TRUE);
        // Shift stretches the selection from its present start to the pressed date, but not when
        // the press is on an appointment.
        if ((nFlags & MK_SHIFT) != 0 && hit < HitAppointment)
            SetSelection(m_SelectionStart, date, TRUE);
        else
            SetSelection(date, date, TRUE);
        return TRUE;
    }
    if (redraw) RedrawPlanner();
    return TRUE;
}

BOOL CRuzaPlannerView::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
    int hit = HitTest(point);
    BOOL changed = FALSE;
    if (m_pPlanner == NULL) return TRUE;
    CRuzaPlannerManagerCtrl* pPlanner = m_pPlanner;
    const CRuzaWindowGuard guard(pPlanner);
    if (hit > HitDownIcon) {
        CRuzaAppointment* pApp = GetAppointmentFromPoint(point);
        // An appointment that is already selected keeps the whole selection, so a right click on
        // one of several does not reduce them to one.
        if (pApp != NULL && !pApp->IsSelected()) {
            pPlanner->ClearAppointmentSelection(FALSE);
            if (!PlannerSurvived(guard)) return TRUE;
            // The answers may have re-queried: the appointment is taken again.
            pApp = GetAppointmentFromPoint(point);
            if (pApp != NULL) pPlanner->SelectAppointment(pApp, TRUE, FALSE);
            if (!PlannerSurvived(guard)) return TRUE;
            changed = TRUE;
        }
        // From here on the click counts as one in the cell behind the appointment, which moves the
        // date selection too.
        hit = HitClient;
    }
    if (hit == HitClient || hit == HitTimeBar) {
        const COleDateTime date = GetDateFromPoint(point);
        const COleDateTime day = RuzaPlannerDateOnly(date);
        UINT resource = GetResourceIDFromPoint(point);
        // 0 stands for an unchanged resource in the tests below.
        if (resource == pPlanner->GetCurrentResourceID()) resource = 0;
        if (!OleDateTimeSame(day, COleDateTime(0.0)) &&
            (!OleDateTimeSame(day, m_Date) || !OleDateTimeSame(date, m_SelectionStart) ||
             !OleDateTimeSame(date, m_SelectionEnd) || resource != 0)) {
            m_Date = day;
            if (resource != 0) SetCurrentResourceID(resource, FALSE, TRUE);
            SetSelection(date, date, FALSE);
            changed = TRUE;
        }
    }
    if (changed) RedrawPlanner();
    return TRUE;
}

// ---- fonts and activation ----

HFONT CRuzaPlannerView::SetFont(HFONT hFont) {
    // Detaching hands the old font back to the caller, who from then on has to delete it. The new
    // handle is attached to m_Font, which takes over its ownership.
    HFONT hOld = (HFONT)m_Font.Detach();
    if (hFont != NULL) {
        m_Font.Attach(hFont);
        if (m_FontBold.GetSafeHandle() != NULL) m_FontBold.DeleteObject();
        if (m_FontVert.GetSafeHandle() != NULL) m_FontVert.DeleteObject();
        LOGFONT lf = {};
        if (::GetObject(hFont, sizeof(lf), &lf) != 0) {
            LOGFONT bold = lf;
            bold.lfWeight = FW_BOLD;
            m_FontBold.CreateFontIndirect(&bold);
            LOGFONT vert = lf;
            // The angle is in tenths of a degree: 900 turns the text by 90 degrees.
            vert.lfEscapement = vert.lfOrientation = 900;
            m_FontVert.CreateFontIndirect(&vert);
        }
    }
    if (hFont != hOld) AdjustLayout(TRUE);
    return hOld;
}

// A font set on the view comes first, the shared global font second. Bold is used only for
// captions, and only when the control's draw flags ask for it.
HFONT CRuzaPlannerView::GetFont(BOOL bCaption) const {
    const BOOL bold = bCaption && m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawCaptionBold) != 0;
    if (bold) {
        if (m_FontBold.GetSafeHandle() != NULL) return (HFONT)m_FontBold.GetSafeHandle();
        return (HFONT)GetGlobalData().fontBold.GetSafeHandle();
    }
    if (m_Font.GetSafeHandle() != NULL) return (HFONT)m_Font.GetSafeHandle();
    return (HFONT)GetGlobalData().fontRegular.GetSafeHandle();
}

// Returns the handle that was selected before, for the caller to select back. NULL means that
// nothing was changed and nothing needs restoring.
HFONT CRuzaPlannerView::SelectFont(CDC* pDC, BOOL bCaption) {
    HFONT hFont = GetFont(bCaption);
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || hFont == NULL) return NULL;
    return (HFONT)::SelectObject(pDC->GetSafeHdc(), hFont);
}

HFONT CRuzaPlannerView::GetVerticalFont() const {
    if (m_FontVert.GetSafeHandle() != NULL) return (HFONT)m_FontVert.GetSafeHandle();
    return (HFONT)GetGlobalData().fontVertical.GetSafeHandle();
}

// The text is emptied first, so an invalid date or a failed conversion leaves it empty.
void CRuzaPlannerView::FormatDate(const COleDateTime& date, CString& text, const CString& picture) {
    text.Empty();
    SYSTEMTIME st = {};
    if (date.GetStatus() != COleDateTime::valid || !VariantTimeToSystemTime(date.m_dt, &st)) return;
    WCHAR buffer[260] = {};
    if (::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, picture, buffer, 260) != 0) text = buffer;
}

void CRuzaPlannerView::ScreenToClient(POINT& point) const {
    if (m_pPlanner != NULL && m_pPlanner->GetSafeHwnd() != NULL) ::ScreenToClient(m_pPlanner->GetSafeHwnd(), &point);
}

CSize CRuzaPlannerView::GetClockIconSize() const {
    if (m_pPlanner == NULL || m_pPlanner->GetClockIcons() == NULL) return CSize(0, 0);
    return m_pPlanner->GetClockIcons()->GetIconSize();
}

void CRuzaPlannerView::OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView*) {
    if (m_bActive) return;
    // Control and active flag must be set before the query and the layout, as both do nothing
    // useful without them. A second activation is ignored and keeps the first control.
    m_pPlanner = pPlanner;
    m_bActive = TRUE;
    m_nHeaderScrollOffset = m_nHeaderScrollTotal = m_nHeaderScrollPage = 0;
    m_nScrollOffset = m_nScrollTotal = m_nScrollPage = 0;
    QueryAppointments();
    if (m_pPlanner != NULL && m_pPlanner->GetSafeHwnd() != NULL) {
        UpdateResources();
        AdjustLayout(TRUE);
    }
}

void CRuzaPlannerView::OnDeactivate(CRuzaPlannerManagerCtrl*) {
    if (!m_bActive) return;
    // Must come before m_pPlanner is cleared, because StopEditing returns at once without a
    // control.
    StopEditing();
    m_bActive = FALSE;
    m_pPlanner = NULL;
}

// ---- layout and scrolling ----

void CRuzaPlannerView::AdjustLayout(BOOL bRedraw) {
    // Rebuilds everything that depends on the window size: row height, scroll bars, cells, caption
    // format and appointment places. It needs an active view with a window. An open edit is ended
    // first, since its place would no longer match.
    CWnd* pWnd = GetPlannerWindow();
    if (pWnd == NULL) return;
    StopEditing();
    CClientDC dc(pWnd);
    HFONT hOldFont = SelectFont(&dc, TRUE);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    const int t = tm.tmHeight + CRuzaVisualManager::GetInstance()->GetPlannerCaptionExtraHeight() + 4;
    const int c = GetClockIconSize().cy + 2;
    CRuzaPlannerManagerCtrl::EnsureViewImages();
    const int i = CRuzaPlannerManagerCtrl::GetViewImageSize().cy + 2;
    // A row is as high as its tallest content: caption text, clock icon or view image, each with
    // its margin. A text height of 16 without extra gives 20, and icons 16 high give 18, so the
    // row is 20.
    m_nRowHeight = std::max({t, c, i});

    CRect rectClient;
    pWnd->GetClientRect(rectClient);
    m_rectApps = rectClient;
    AdjustScrollSizes(&dc, rectClient);

    const int w = ::GetSystemMetrics(SM_CXHSCROLL);
    CScrollBar* pHeaderBar = m_pPlanner->GetHeaderScrollBarCtrl(SB_VERT);
    CScrollBar* pMainBar = m_pPlanner->GetScrollBarCtrl(SB_VERT);
    if (m_pPlanner->IsScrollBarVisible()) {
        // The bars stand inside the client area, so their width comes off the appointment area
        // before the cells are made.
        m_rectApps.right -= w;
        int mainTop = rectClient.top;
        int mainHeight = rectClient.Height();
        if (m_pPlanner->IsHeaderScrollingEnabled() && IsHeaderScrollingEnabled()) {
            if (pHeaderBar != NULL) {
                pHeaderBar->ShowWindow(SW_SHOWNA);
                pHeaderBar->SetWindowPos(NULL, m_rectApps.right, rectClient.top, w,
                                         rectClient.Height() - m_rectApps.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            }
            mainTop = m_rectApps.top;
            mainHeight = m_rectApps.Height();
        } else if (pHeaderBar != NULL) {
            pHeaderBar->ShowWindow(SW_HIDE);
        }
        if (pMainBar != NULL) {
            pMainBar->ShowWindow(SW_SHOWNA);
            pMainBar->SetWindowPos(NULL, m_rectApps.right, mainTop, w, mainHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else {
        if (pHeaderBar != NULL) pHeaderBar->ShowWindow(SW_HIDE);
        if (pMainBar != NULL) pMainBar->ShowWindow(SW_HIDE);
    }

    // The following order is fixed: the cells come first, the caption format is measured against
    // them, and the appointments are placed in them last. The icon marks of the old layout go at
    // the same time.
    m_ViewRects.RemoveAll();
    ClearVisibleUpDownIcons();
    AdjustRects();
    AdjustCaptionFormat(&dc);
    AdjustAppointments();
    // Clamps the old selection again in case the date range has changed.
    SetSelection(m_SelectionStart, m_SelectionEnd, FALSE);
    // The appointments' tools follow their new places.
    m_pPlanner->UpdateToolTips();
    if (bRedraw) pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    if (hOldFont != NULL) ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// Tries the pictures in the order given and keeps the first that fits each day's cell. The last
// one is taken without measuring, so a picture is chosen even in very narrow cells.
void CRuzaPlannerView::AdjustCaptionFormat(CDC* pDC) {
    const int n = GetViewDuration();
    CStringArray formats;
    GetCaptionFormatStrings(formats);
    const BOOL scale = m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawShortCaptions) != 0;
    for (INT_PTR k = 0; k < formats.GetSize(); ++k) {
        m_strCaptionFormat = formats[k];
        if (k == formats.GetSize() - 1) break;
        BOOL fits = TRUE;
        for (int d = 0; d < n && fits; ++d) {
            if (d >= m_ViewRects.GetSize()) break;
            CString text;
            FormatDate(RuzaPlannerViewDayAfter(m_DateStart, d), text, m_strCaptionFormat);
            SIZE size = {};
            if (pDC != NULL) ::GetTextExtentPoint32W(pDC->GetSafeHdc(), text, text.GetLength(), &size);
            int w = size.cx;
            // Asks for more room in this mode: a text 60 wide counts as 100, so with the margin of
            // 6 its cell must be at least 106 wide.
            if (scale) w = w * 10 / 6;
            if (m_ViewRects[d].Width() < w + 6) fits = FALSE;
        }
        if (fits) break;
    }
}

void CRuzaPlannerView::UpdateScrollBars() {
    if (m_pPlanner == NULL) return;
    auto apply = [](CScrollBar* pBar, int total, int page, int pos) {
        // Either bar may be missing or have no window yet.
        if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return;
        SCROLLINFO si = {};
        si.cbSize = sizeof(SCROLLINFO);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = total;
        si.nPage = (UINT)page;
        si.nPos = pos;
        pBar->SetScrollInfo(&si, TRUE);
        pBar->EnableScrollBar(ESB_ENABLE_BOTH);
        pBar->EnableWindow(TRUE);
    };
    if (m_pPlanner->IsHeaderScrollingEnabled())
        apply(m_pPlanner->GetHeaderScrollBarCtrl(SB_VERT), m_nHeaderScrollTotal, m_nHeaderScrollPage,
              m_nHeaderScrollOffset);
    apply(m_pPlanner->GetScrollBarCtrl(SB_VERT), m_nScrollTotal, m_nScrollPage, m_nScrollOffset);
}

// The code and position are not used here: the current offsets are shown on the bar and the view
// is laid out again. A change of offset therefore has to be made before this call.
BOOL CRuzaPlannerView::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    StopEditing();
    if (m_pPlanner == NULL) return TRUE;
    CScrollBar* pHeaderBar = m_pPlanner->GetHeaderScrollBarCtrl(SB_VERT);
    if (pScrollBar != NULL && pScrollBar == pHeaderBar) {
        pHeaderBar->SetScrollPos(m_nHeaderScrollOffset, TRUE);
    } else if (m_pPlanner->GetSafeHwnd() != NULL) {
        m_pPlanner->SetScrollPos(SB_VERT, m_nScrollOffset, TRUE);
    }
    if (m_DragAppointments.GetSize() > 0) {
        // The dragged copies stay under the pointer: they move as far as the
        // date under it moved with the scroll.
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(pt);
        const COleDateTime date = GetDateFromPoint(pt);
        if (!OleDateTimeSame(date, COleDateTime(0.0)) && !OleDateTimeSame(date, m_dtCaptureCurrent) &&
            date.GetStatus() == COleDateTime::valid && m_dtCaptureCurrent.GetStatus() == COleDateTime::valid) {
            // MoveAppointments gets a positive span and the direction separately, so the earlier
            // date is always subtracted from the later.
            const BOOL forward = m_dtCaptureCurrent < date;
            CRuzaPlannerManagerCtrl::MoveAppointments(
                m_DragAppointments, forward ? date - m_dtCaptureCurrent : m_dtCaptureCurrent - date, forward);
            // Remembered so that the next scroll step moves the copies only by the further
            // difference.
            m_dtCaptureCurrent = date;
        }
    }
    AdjustLayout(TRUE);
    return TRUE;
}

BOOL CRuzaPlannerView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // No wheel scrolling while an appointment is being resized or a popup menu is open; FALSE
    // reports the message as not handled.
    if (m_pCapturedAppointment != NULL || CRuzaPopupMenu::GetActiveMenu() != NULL) return FALSE;
    if (m_nScrollTotal <= 0) return TRUE;
    // One wheel step is 120. A delta of -240 scrolls two lines down, and a delta smaller than one
    // step scrolls nothing.
    const int steps = std::abs((int)zDelta) / 120;
    for (int i = 0; i < steps; ++i) {
        OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, NULL);
        // Scrolling can end an edit, and the owner's answer to that may untie the view from its
        // control.
        if (m_pPlanner == NULL) break;
    }
    return TRUE;
}

BOOL CRuzaPlannerView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // The vertical scroll code is in the high byte, and 0xFF there means no vertical scrolling.
    // Without bDoScroll the call only asks whether scrolling is possible.
    const UINT code = (nScrollCode >> 8) & 0xFF;
    if (code == 0xFF) return FALSE;
    if (!bDoScroll) return m_nScrollTotal != 0;
    OnVScroll(code, nPos, NULL);
    return TRUE;
}

// ---- hit testing ----

int CRuzaPlannerView::HitTestArea(const CPoint& point) const {
    if (!m_rectApps.PtInRect(point)) return HitNowhere;
    // With the icons switched off their rectangles must not catch clicks, so the whole area counts
    // as client.
    if (m_pPlanner != NULL && (m_pPlanner->GetDrawFlags() & DrawNoUpDownIcons) != 0) return HitClient;
    for (INT_PTR i = 0; i < m_UpRects.GetSize(); ++i)
        if (m_UpRects[i].PtInRect(point)) return HitUpIcon;
    for (INT_PTR i = 0; i < m_DownRects.GetSize(); ++i)
        if (m_DownRects[i].PtInRect(point)) return HitDownIcon;
    return HitClient;
}

int CRuzaPlannerView::HitTestAppointment(const CPoint& point) const {
    const CRuzaAppointment* pApp = GetAppointmentFromPoint(point);
    if (pApp == NULL) return HitNowhere;
    const int hit = pApp->HitTest(point);
    // The appointment's own codes are shifted into the view's range. Both sets of codes must keep
    // the same order for this to work.
    if (hit >= CRuzaAppointment::HitBody && hit <= CRuzaAppointment::HitRight) return HitAppointment + hit - 1;
    return HitNowhere;
}

int CRuzaPlannerView::HitTestAreaOrAppointment(const CPoint& point, int appointmentArea) const {
    const int area = HitTestArea(point);
    // Up and down icons win over an appointment beneath them, because appointments are looked for
    // only in the client area and in the one extra area the caller names.
    if (area == appointmentArea || area == HitClient) {
        const int app = HitTestAppointment(point);
        if (app != HitNowhere) return app;
    }
    return area;
}

// Naming HitNowhere as the extra area also finds appointments that lie outside m_rectApps.
int CRuzaPlannerView::HitTest(const CPoint& point) const { return HitTestAreaOrAppointment(point, HitNowhere); }

// ---- visibility and painting ----

BOOL CRuzaPlannerView::IsDraggedPass() const {
    if (m_DragAppointments.GetSize() == 0) return FALSE;
    // The dragged copies are left out while a move is still over its starting place, where the
    // original is drawn instead. For a copy, or once the pointer has moved on, they count.
    return !(m_pPlanner != NULL && m_pPlanner->IsDragDrop() && IsCaptureMatched() &&
             (m_pPlanner->GetDragDropEffect() & DROPEFFECT_COPY) == 0);
}

BOOL CRuzaPlannerView::PieceVisible(const CRect& piece, const CRect& area, BOOL full) {
    CRect i;
    i.IntersectRect(piece, area);
    // Full visibility needs the whole height inside and the bottom above the area's last edge. In
    // an area from 0 to 100, a piece from 79 to 99 passes and one from 80 to 100 does not.
    // Otherwise two visible pixels are enough.
    return full ? (i.Height() == piece.Height() && i.bottom < area.bottom) : i.Height() >= 2;
}

void CRuzaPlannerView::MarkVisibleIn(CRuzaAppointment* pApp, const COleDateTime& date, const CRect& rect, BOOL full) {
    pApp->SetVisibleDraw(PieceVisible(pApp->GetRectDraw(date), rect, full), date);
}

// Shared walk over queried and dragged appointments, calling mark for each one that covers the
// date. A zero date switches the date test off.
void CRuzaPlannerView::VisitForVisibility(const COleDateTime& date, BOOL withDragged, BOOL draggedFirst,
                                          const std::function<void(CRuzaAppointment* pApp)>& mark) {
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    if (nQueried == 0 && m_DragAppointments.GetSize() == 0) return;
    const BOOL byDate = !OleDateTimeSame(date, COleDateTime(0.0));
    auto visit = [&](CRuzaAppointment* pApp) {
        if (pApp == NULL || (byDate && !IsAppointmentInDate(pApp, date))) return;
        mark(pApp);
    };
    auto visitDragged = [&] {
        if (withDragged)
            for (INT_PTR k = 0; k < m_DragAppointments.GetSize(); ++k) visit(m_DragAppointments[k]);
    };
    if (draggedFirst) visitDragged();
    for (INT_PTR k = 0; k < nQueried; ++k) visit((*queried)[k]);
    if (!draggedFirst) visitDragged();
}

void CRuzaPlannerView::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) {
    VisitForVisibility(date, IsDraggedPass(), TRUE,
                       [&](CRuzaAppointment* pApp) { MarkVisibleIn(pApp, date, rect, bFullVisible); });
}

void CRuzaPlannerView::ClearVisibleUpDownIcons() {
    m_UpRects.RemoveAll();
    m_DownRects.RemoveAll();
}

BOOL CRuzaPlannerView::StartUpDownIconCheck() {
    // Cleared before any test, so a FALSE answer also leaves no icons from an earlier layout.
    ClearVisibleUpDownIcons();
    if (m_pPlanner == NULL) return FALSE;
    const CSize icon = m_pPlanner->GetUpDownIconSize();
    if (icon.cx == 0 && icon.cy == 0) return FALSE;
    const auto& queried = m_pPlanner->GetQueryedAppointments();
    if (queried.GetSize() == 0 && m_DragAppointments.GetSize() == 0) return FALSE;
    return TRUE;
}

// Marks the days that have hidden appointments. It relies on the visibility stored by
// CheckVisibleAppointments, so it must run after that. Bit 1 asks for the up icon and bit 2 for
// the down icon; the search for a day stops as soon as both are set.
void CRuzaPlannerView::CheckVisibleUpDownIcons(BOOL bFullVisible) {
    if (!StartUpDownIconCheck()) return;
    const auto& queried = m_pPlanner->GetQueryedAppointments();
    const BOOL check = IsDraggedPass();
    const DROPEFFECT effect = m_pPlanner->GetDragDropEffect();
    const int n = std::min<int>(GetViewDuration(), (int)m_ViewRects.GetSize());
    for (int d = 0; d < n; ++d) {
        const COleDateTime date = RuzaPlannerViewDayAfter(m_DateStart, d);
        const CRect day = m_ViewRects[d];
        UINT flags = 0;
        auto visit = [&](CRuzaAppointment* pApp, BOOL queriedPass) {
            if (pApp == NULL || !IsAppointmentInDate(pApp, date) || pApp->IsVisibleDraw(date)) return;
            // Originals being moved to another place are not drawn, so they must not raise an icon
            // either. When copying, or over the starting place, they do count.
            if (check && effect != DROPEFFECT_NONE && pApp->IsSelected() && queriedPass &&
                !((effect & DROPEFFECT_COPY) != 0 || IsCaptureMatched()))
                return;
            if (bFullVisible) {
                // In this mode a hidden appointment is reported as lying below, without looking at
                // its rectangle.
                flags |= 2;
            } else if (!day.IsRectEmpty()) {
                const CRect& r = pApp->GetRectDraw(date);
                if (r.bottom <= day.top) flags |= 1;
                // An appointment with at most one pixel left above the cell's bottom counts as
                // below it.
                if (r.top + 1 >= day.bottom) flags |= 2;
            }
        };
        for (INT_PTR k = 0; k < queried.GetSize() && flags != 3; ++k) visit(queried[k], TRUE);
        for (INT_PTR k = 0; k < m_DragAppointments.GetSize() && flags != 3; ++k) visit(m_DragAppointments[k], FALSE);
        if (flags != 0) AddUpDownRect(flags, day);
    }
}

// Draws the queried appointments and then the dragged ones on top of them. For a given date, those
// not visible are left out and reported in the result: bit 1 for above the rectangle, bit 2 for
// below. A zero date draws all of them without the visibility test and reports nothing.
BYTE CRuzaPlannerView::OnDrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date) {
    const auto* queried = GetQueryedAppointments();
    const INT_PTR nQueried = queried != NULL ? queried->GetSize() : 0;
    if (nQueried == 0 && m_DragAppointments.GetSize() == 0) return 0;
    const BOOL byDate = !OleDateTimeSame(date, COleDateTime(0.0));
    const BOOL dragging = m_pPlanner != NULL && m_pPlanner->IsDragDrop();
    const DROPEFFECT effect = m_pPlanner != NULL ? m_pPlanner->GetDragDropEffect() : DROPEFFECT_NONE;
    const BOOL unmoved = IsCaptureMatched();
    BYTE result = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const INT_PTR count = pass == 0 ? nQueried : m_DragAppointments.GetSize();
        const BOOL passDragging = pass == 0 ? dragging : (dragging && m_DragAppointments.GetSize() > 0);
        for (INT_PTR k = 0; k < count; ++k) {
            CRuzaAppointment* pApp = pass == 0 ? (*queried)[k] : m_DragAppointments[k];
            if (pApp == NULL) continue;
            if (byDate && !IsAppointmentInDate(pApp, date)) continue;
            if (!byDate || pApp->IsVisibleDraw(date)) {
                // Selected originals during a drag: when copying, or still over the starting
                // place, they are drawn as unselected; in a real move they are not drawn, as the
                // dragged copy stands for them.
                if (pass == 0 && passDragging && effect != DROPEFFECT_NONE && pApp->IsSelected()) {
                    if ((effect & DROPEFFECT_COPY) != 0 || unmoved) {
                        pApp->SetSelected(FALSE);
                        pApp->OnDraw(pDC, this, date);
                        // The selection was only taken off for drawing and must be set again
                        // before going on.
                        pApp->SetSelected(TRUE);
                    }
                    continue;
                }
                pApp->OnDraw(pDC, this, date);
            } else {
                // An empty rectangle gives no position to compare with, so hidden appointments are
                // then all reported as above.
                const BOOL emptyRect = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
                if (emptyRect || pApp->GetRectDraw(date).bottom <= rect.top)
                    result |= 1;
                else
                    result |= 2;
            }
        }
    }
    return result;
}

void CRuzaPlannerView::OnDrawUpDownIcons(CDC* pDC) {
    if (m_pPlanner == NULL || (m_pPlanner->GetDrawFlags() & DrawNoUpDownIcons) != 0) return;
    if (pDC == NULL || pDC->GetSafeHdc() == NULL) return;
    const CSize size = m_pPlanner->GetUpDownIconSize();
    // An area lower than one icon shows none.
    if (m_rectApps.Height() < size.cy) return;
    for (int index = 0; index < 2; ++index) {
        HICON hIcon = m_pPlanner->GetUpDownIcon(index);
        if (hIcon == NULL) continue;
        const auto& rects = index == 0 ? m_UpRects : m_DownRects;
        for (INT_PTR i = 0; i < rects.GetSize(); ++i)
            ::DrawIconEx(pDC->GetSafeHdc(), rects[i].left, rects[i].top, hIcon, size.cx, size.cy, 0, NULL, DI_NORMAL);
        ::DestroyIcon(hIcon);
    }
}

void CRuzaPlannerView::OnDrawHeader(CDC* pDC, const CRect& rect, int nItemWidth) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    vm->OnFillPlannerHeaderItem(pDC, this, rect);
    // A width of 0 would keep the loop below from ever moving on.
    if (nItemWidth < 1) return;
    CRect r = rect;
    r.right = rect.left + nItemWidth;
    r.DeflateRect(1, 0);
    // Stops short of the right edge, so the last column gets no separator. With a width of 300 and
    // items of 100, the borders start at 99 and 199, and 299 ends the loop.
    while (r.right < rect.right - 4) {
        vm->OnDrawPlannerHeaderItemBorder(pDC, this, CRect(r.right, r.top + 2, r.right + 2, r.bottom - 2));
        r.OffsetRect(nItemWidth, 0);
    }
}

void CRuzaPlannerView::OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, COLORREF clrText,
                                         int nAlign, BOOL bHighlight) {
    CRuzaVisualManager::GetInstance()->OnDrawPlannerCaptionText(pDC, this, rect, text, clrText, nAlign, bHighlight);
}

// Uses the picture last chosen by AdjustCaptionFormat, so a layout must have run for the captions
// to fit.
void CRuzaPlannerView::OnDrawCaptionDate(CDC* pDC, const CRect& rect, const COleDateTime& date, COLORREF clrText,
                                         int nAlign, BOOL bHighlight) {
    CString text;
    FormatDate(date, text, m_strCaptionFormat);
    OnDrawCaptionText(pDC, rect, text, clrText, nAlign, bHighlight);
}

COLORREF CRuzaPlannerView::GetHourLineColor(BOOL bWorkingHours, BOOL bHour) {
    return CRuzaVisualManager::GetInstance()->GetPlannerHourLineColor(this, bWorkingHours, bHour);
}

void CRuzaPlannerView::OnFillPlanner(CDC* pDC, const CRect& rect, BOOL bWorkingArea) {
    CRuzaVisualManager::GetInstance()->OnDrawAppointment(pDC, this, rect, bWorkingArea);
}

COLORREF CRuzaPlannerView::OnFillCaption(CDC* pDC, const CRect& rect, BOOL bToday, BOOL bSelected, BOOL bNoBorder) {
    return CRuzaVisualManager::GetInstance()->OnFillPlannerCaption(pDC, this, rect, bToday, bSelected, bNoBorder, TRUE);
}

CString CRuzaPlannerView::GetToolTipText(const CPoint& point) {
    const CRuzaAppointment* pApp = GetAppointmentFromPoint(point);
    return pApp != NULL ? pApp->GetToolTip() : CString();
}

// ---- capture ----

BOOL CRuzaPlannerView::CanCaptureAppointment(int nHit) const {
    // Only the four resize edges can be captured, and only if the planner may be changed. A hit on
    // the body or the move zone goes to drag and drop instead.
    return nHit >= HitAppointmentTop && nHit <= HitAppointmentRight && !IsReadOnly();
}

void CRuzaPlannerView::StartCapture() {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(pt);
    StartCaptureAt(pt);
}

// Records where the press took place, so that later moves can be compared with it. On a resize
// edge it also keeps the appointment and its interval: item 0 of m_SavedInterval is the start and
// item 1 the finish. Elsewhere m_nCaptureHit stays as it was, which is 0 after CancelCapture, and
// moving the mouse then extends the date selection.
void CRuzaPlannerView::StartCaptureAt(const CPoint& pt) {
    m_dtCaptureStart = GetDateFromPoint(pt);
    m_dtCaptureCurrent = m_dtCaptureStart;
    m_nDragChanged = 0;
    m_pCapturedAppointment = NULL;
    const int hit = HitTest(pt);
    // Kept for every press, not just for edges, because CanStartDragDrop judges it later.
    m_nCapturePressHit = hit;
    m_bCaptureChanged = FALSE;
    if (CanCaptureAppointment(hit)) {
        m_nCaptureHit = hit;
        m_pCapturedAppointment = GetAppointmentFromPoint(pt);
        if (m_pCapturedAppointment != NULL) {
            m_SavedInterval.RemoveAll();
            m_SavedInterval.Add(0, new CRuzaAppointmentProperty(m_pCapturedAppointment->GetStart()));
            m_SavedInterval.Add(1, new CRuzaAppointmentProperty(m_pCapturedAppointment->GetFinish()));
            m_dtCapturedStartBefore = m_pCapturedAppointment->GetStart();
        }
    }
    m_nCaptureStartArea = m_nCaptureArea = HitTestArea(pt);
    m_nCaptureStartResource = m_nCaptureResource = GetResourceIDFromPoint(pt);
}

namespace {
COleDateTime RuzaPlannerViewNoSeconds(const COleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid) return date;
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), 0);
}
}  // namespace

// Follows the pointer during a capture. Without a resize edge it extends the date selection; with
// one it changes the start or finish of the captured appointment directly, so that the result is
// seen at once. The change is only confirmed or taken back in StopCapture.
BOOL CRuzaPlannerView::OnMouseMove(UINT, CPoint point) {
    if (!IsCaptured()) return TRUE;
    const int area = HitTestArea(point);
    if (area == HitNowhere || area == HitHeader) return TRUE;
    COleDateTime date = GetDateFromPoint(point);
    m_nCaptureArea = area;
    // Nothing to do outside the cells or while the pointer stays on the same date.
    if (OleDateTimeSame(date, COleDateTime(0.0)) || OleDateTimeSame(date, m_dtCaptureCurrent)) return TRUE;
    m_dtCaptureCurrent = date;
    const BOOL dragging = m_pPlanner != NULL && m_pPlanner->IsDragDrop();
    if (!dragging && m_nCaptureHit == 0) {
        SetSelection(m_SelectionStart, m_dtCaptureCurrent, TRUE);
        return TRUE;
    }
    CRuzaAppointment* pApp = m_pCapturedAppointment;
    if (pApp == NULL || m_pPlanner == NULL) return TRUE;
    // The side edges work in whole days, so the time of the cell is dropped.
    if (m_nCaptureHit == HitAppointmentLeft || m_nCaptureHit == HitAppointmentRight) date = RuzaPlannerDateOnly(date);
    COleDateTime start = pApp->GetStart();
    COleDateTime finish = pApp->GetFinish();
    if (m_nCaptureHit == HitAppointmentTop || m_nCaptureHit == HitAppointmentLeft) {
        if (!OleDateTimeSame(date, start)) {
            start = RuzaPlannerViewNoSeconds(date);
            // The moving end stops at the fixed one: the appointment can shrink to zero length but
            // cannot turn round.
            if (finish < start) start = finish;
        }
    } else if (m_nCaptureHit == HitAppointmentBottom || m_nCaptureHit == HitAppointmentRight) {
        COleDateTime end = date;
        // The finish of a timed appointment is exclusive, so a right edge dragged to 15 May means
        // a finish of 16 May 00:00. An all-day finish includes its day and needs no addition.
        if (m_nCaptureHit == HitAppointmentRight && !pApp->IsAllDay()) end += COleDateTimeSpan(1, 0, 0, 0);
        // Includes the slot under the pointer: with steps of 30 minutes, the slot at 10:00 gives a
        // finish of 10:30.
        if (m_nCaptureHit == HitAppointmentBottom) end += GetMinimumSpan();
        if (!OleDateTimeSame(end, finish)) {
            finish = RuzaPlannerViewNoSeconds(end);
            if (finish < start) finish = start;
        }
    }
    if (OleDateTimeSame(start, pApp->GetStart()) && OleDateTimeSame(finish, pApp->GetFinish())) return TRUE;
    m_bCaptureChanged = TRUE;
    const BOOL multiBefore = pApp->IsMultiDay();
    pApp->SetInterval(start, finish);
    // The new times can change the order, and placing and hit testing go by that order, so sorting
    // comes before the layout.
    m_pPlanner->SortQueryedAppointments();
    // An appointment that is or was multi-day can change the layout as a whole, so everything is
    // rebuilt and the date under the pointer is read again from the new cells. In other cases
    // placing the appointments is enough.
    if (multiBefore || pApp->IsMultiDay()) {
        AdjustLayout(FALSE);
        const COleDateTime now = GetDateFromPoint(point);
        if (!OleDateTimeSame(now, COleDateTime(0.0))) m_dtCaptureCurrent = now;
    } else {
        AdjustAppointments();
    }
    RedrawPlanner();
    return TRUE;
}

// Forgets the capture without undoing changes. To put the old interval back,
// RestoreCapturedAppointment must be called first, as it needs the data cleared here.
void CRuzaPlannerView::CancelCapture() {
    m_pCapturedAppointment = NULL;
    m_nCaptureHit = 0;
    m_dtCapturedStartBefore = COleDateTime(0.0);
    m_bCaptureChanged = FALSE;
    m_SavedInterval.RemoveAll();
}

// Ends a capture and hands a changed interval to the control. If the update is refused, the saved
// interval comes back. Afterwards the selection is set to the appointment's time, and the capture
// data is cleared in any case.
void CRuzaPlannerView::StopCapture() {
    m_dtCaptureStart = m_dtCaptureCurrent = COleDateTime(0.0);
    m_nDragChanged = 0;
    m_nCapturePressHit = 0;
    m_nCaptureStartArea = m_nCaptureArea = 0;
    m_nCaptureStartResource = m_nCaptureResource = 0;
    if (m_pCapturedAppointment != NULL && m_bCaptureChanged && m_pPlanner != NULL) {
        CRuzaAppointment* pApp = m_pCapturedAppointment;
        CRuzaPlannerManagerCtrl* pPlanner = m_pPlanner;
        const CRuzaAppointmentBaseProperty* pStart = m_SavedInterval.Get(0);
        const CRuzaAppointmentBaseProperty* pFinish = m_SavedInterval.Get(1);
        const COleDateTime savedStart =
            pStart != NULL ? static_cast<const CRuzaAppointmentProperty*>(pStart)->GetDateTime() : COleDateTime(0.0);
        const COleDateTime savedFinish =
            pFinish != NULL ? static_cast<const CRuzaAppointmentProperty*>(pFinish)->GetDateTime() : COleDateTime(0.0);
        BOOL alive = TRUE;
        if (!OleDateTimeSame(pApp->GetStart(), savedStart) || !OleDateTimeSame(pApp->GetFinish(), savedFinish)) {
            const BOOL bException = pApp->IsRecurrenceException();
            // Changing one occurrence of a series makes it an exception, and this has to be set
            // before the update. The earlier state is kept to undo it after a refusal.
            if (pApp->IsRecurrenceClone()) pApp->SetRecurrenceException(TRUE);
            const DWORD removals = pPlanner->GetRemovalCount();
            const BOOL updated = pPlanner->UpdateAppointment(pApp, m_dtCapturedStartBefore, FALSE, FALSE);
            // The owner's answers may have destroyed the control (which
            // deactivates the view) or freed what was captured.
            alive = m_pPlanner == pPlanner && m_pCapturedAppointment == pApp &&
                    pPlanner->GetRemovalCount() == removals;
            if (alive && !updated) {
                if (pApp->IsRecurrenceClone()) pApp->SetRecurrenceException(bException);
                RestoreCapturedAppointment();
            }
        }
        // If the control or the appointment may be gone, neither is touched any more.
        if (alive) {
            m_SavedInterval.RemoveAll();
            COleDateTime s = pApp->GetStart();
            COleDateTime f = pApp->GetFinish();
            // An appointment of zero length still selects one step.
            if (OleDateTimeSame(s, f)) f += GetMinimumSpan();
            // Ends the selection inside the last slot: 10:00 to 10:30 selects up to 10:29:59.
            // GetAccValue adds this second back.
            f -= COleDateTimeSpan(0, 0, 0, 1);
            SetSelection(s, f, FALSE);
            AdjustAppointments();
            RedrawPlanner();
            pPlanner->UpdateCalendarsState(NULL);
        }
    }
    CancelCapture();
}

void CRuzaPlannerView::RestoreCapturedAppointment() {
    // Without a change there is nothing to put back.
    if (m_pCapturedAppointment == NULL || !m_bCaptureChanged) return;
    const CRuzaAppointmentBaseProperty* pStart = m_SavedInterval.Get(0);
    const CRuzaAppointmentBaseProperty* pFinish = m_SavedInterval.Get(1);
    m_pCapturedAppointment->SetInterval(
        pStart != NULL ? static_cast<const CRuzaAppointmentProperty*>(pStart)->GetDateTime() : COleDateTime(0.0),
        pFinish != NULL ? static_cast<const CRuzaAppointmentProperty*>(pFinish)->GetDateTime() : COleDateTime(0.0));
}

BOOL CRuzaPlannerView::CanStartDragDrop() {
    int code = m_nCaptureHit;
    // Fault of the text mended: the cursor is read when the move past the
    // drag box is handled, by when a quick drag has left the appointment
    // and would start nothing; a capture judges the press instead.
    if (m_pCapturedAppointment == NULL && IsCaptured()) {
        code = m_nCapturePressHit;
    } else if (m_pCapturedAppointment == NULL) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(pt);
        code = HitTestAppointment(pt);
    }
    // TRUE for a hit on an appointment that is not a usable resize edge. In a read-only planner
    // the edges cannot be captured, so they count as places to drag from.
    return code >= HitAppointment && !CanCaptureAppointment(code);
}

// TRUE means that the cursor has been dealt with, FALSE leaves it to the caller. On a resize edge
// the answer is TRUE even if the cursor could not be changed.
BOOL CRuzaPlannerView::OnSetCursor(CWnd*, UINT, UINT) {
    if (IsReadOnly()) return FALSE;
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(pt);
    const int code = HitTest(pt);
    if (code <= HitDownIcon) return FALSE;
    if (code == HitAppointmentMove) {
        static const HCURSOR hMove = ::LoadCursor(NULL, IDC_SIZEALL);
        ::SetCursor(hMove);
        return TRUE;
    }
    if (code == HitAppointmentTop || code == HitAppointmentBottom) {
        if (m_hVertResizeCursor != NULL && CanCaptureAppointment(code)) ::SetCursor(m_hVertResizeCursor);
        return TRUE;
    }
    if (code == HitAppointmentLeft || code == HitAppointmentRight) {
        if (m_hHorzResizeCursor != NULL && CanCaptureAppointment(code)) ::SetCursor(m_hHorzResizeCursor);
        return TRUE;
    }
    return FALSE;
}

// ---- in-place editing ----

BOOL CRuzaPlannerView::OnLButtonUp(UINT nFlags, CPoint point) {
    // Editing starts on a plain release only: a key or button still held down shows up in nFlags
    // and prevents it.
    if (HitTest(point) < HitAppointment || nFlags != 0 || IsReadOnly()) return TRUE;
    CRuzaAppointment* pApp = GetAppointmentFromPoint(point);
    if (pApp != NULL && pApp->IsSelected() && pApp->PointInContentRect(point)) {
        pApp->UpdateEditRect(point);
        // The edit is delayed so that the second click of a double click can still cancel it in
        // OnLButtonDblClk.
        StartEditTimer();
    }
    return TRUE;
}

BOOL CRuzaPlannerView::OnLButtonDblClk(UINT, CPoint) {
    StopEditTimer();
    return FALSE;
}

void CRuzaPlannerView::StartEditTimer() {
    if (m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL || m_nEditTimer != 0) return;
    // A third of the double-click time: 500 ms gives 166 ms. A timer already running is not
    // started again.
    m_nEditTimer = ::SetTimer(m_pPlanner->GetSafeHwnd(), EditTimerID, ::GetDoubleClickTime() / 3, NULL);
}

void CRuzaPlannerView::StopEditTimer() {
    if (m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL || m_nEditTimer == 0) return;
    ::KillTimer(m_pPlanner->GetSafeHwnd(), EditTimerID);
    m_nEditTimer = 0;
}

BOOL CRuzaPlannerView::OnTimer(UINT_PTR nIDEvent) {
    if (m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL || nIDEvent != EditTimerID || m_nEditTimer == 0)
        return FALSE;
    // The timer is meant to fire once, so it is stopped before the edit begins.
    StopEditTimer();
    // The selection may have changed while the timer ran; with none or several selected, no edit
    // starts.
    if (m_pPlanner->GetSelectedAppointmentsCount() == 1) {
        CRuzaAppointment* pApp = m_pPlanner->GetFirstSelected();
        if (pApp != NULL && pApp->IsSelected()) EditAppointment(pApp);
    }
    return TRUE;
}

void CRuzaPlannerView::EditAppointment(CRuzaAppointment* pApp) {
    if (pApp == NULL || m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL) return;
    // An edit field starting above the appointment area would cover the header, so such an
    // appointment is not edited.
    if (pApp->GetEditRectDraw(COleDateTime(0.0)).top < m_rectApps.top) return;
    pApp->OnEdit(m_pPlanner);
}

void CRuzaPlannerView::StopEditing() {
    if (m_pPlanner == NULL || m_pPlanner->GetSafeHwnd() == NULL) return;
    // Without this child window there is no edit to end, and the walk over the appointments is
    // saved.
    if (::GetDlgItem(m_pPlanner->GetSafeHwnd(), 2) == NULL) return;
    // Ending an edit tells the owner, who may re-query: the array is read
    // afresh at each step and a removal stops the walk.
    const DWORD removals = m_pPlanner->GetRemovalCount();
    CRuzaPlannerManagerCtrl* pPlanner = m_pPlanner;
    for (INT_PTR i = 0; i < pPlanner->GetQueryedAppointments().GetSize(); ++i) {
        CRuzaAppointment* pApp = pPlanner->GetQueryedAppointments()[i];
        if (pApp == NULL || pApp->GetEdit() == NULL) continue;
        pApp->OnEndEdit(FALSE);
        // After a removal or a change of control, pointers and indexes no longer hold, so the walk
        // ends here.
        if (m_pPlanner != pPlanner || pPlanner->GetRemovalCount() != removals) break;
    }
}

// ---- drag over ----

DROPEFFECT CRuzaPlannerView::GetDropEffect(DWORD dwKeyState, CPoint point) {
    // A drop outside the appointment area is refused; inside it, Ctrl chooses a copy and otherwise
    // it is a move.
    if (HitTestArea(point) == HitNowhere) return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CRuzaPlannerView::GetDragEffect(DWORD dwKeyState, CPoint) {
    return (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Stores the place under the pointer during a drag and answers TRUE only if the date, area or
// resource is new. Outside the area or its cells it answers FALSE and keeps the last valid place.
BOOL CRuzaPlannerView::TrackDrag(const CPoint& point) {
    const int area = HitTestArea(point);
    if (area == HitNowhere) return FALSE;
    const COleDateTime date = GetDateFromPoint(point);
    if (OleDateTimeSame(date, COleDateTime(0.0))) return FALSE;
    const UINT resource = GetResourceIDFromPoint(point);
    const BOOL changed =
        !OleDateTimeSame(date, m_dtCaptureCurrent) || area != m_nCaptureArea || resource != m_nCaptureResource;
    m_dtCaptureCurrent = date;
    m_nCaptureArea = area;
    m_nCaptureResource = resource;
    return changed;
}

void CRuzaPlannerView::ClearDraggedAppointments() {
    // Deletes the object behind m_pDragAppointments; the array just drops its pointers, so it must
    // be emptied here and not used with the old ones.
    delete m_pDragAppointments;
    m_pDragAppointments = NULL;
    m_DragAppointments.RemoveAll();
}

// ---- date helpers ----

BOOL CRuzaPlannerView::IsAppointmentInDate(const CRuzaAppointment* pApp, const COleDateTime& date) {
    if (pApp == NULL) return FALSE;
    const COleDateTime day = RuzaPlannerDateOnly(date);
    const COleDateTime s = RuzaPlannerDateOnly(pApp->GetStart());
    if (pApp->IsAllDay()) {
        const COleDateTime f = RuzaPlannerDateOnly(pApp->GetFinish());
        // An all-day finish includes its own day: 14 to 16 May covers three days.
        return s <= day && day <= f;
    }
    const COleDateTime& f = pApp->GetFinish();
    // A timed finish is exclusive: 14 May 22:00 to 16 May 00:00 covers the 14th and 15th but not
    // the 16th. The second part keeps an appointment of zero length at midnight on its day, which
    // the first part would lose.
    return (s <= day && day < f) || (s == day && day == f);
}

// Writes the start with its date and the finish with its time, in the locale's order of day and
// month.
CString CRuzaPlannerView::FormatDateRange(const COleDateTime& start, const COleDateTime& finish) {
    CString picture = IsLocaleDayFirst() ? (IsLocaleDayLeadingZero() ? _T("dd MMM") : _T("d MMM"))
                                         : (IsLocaleDayLeadingZero() ? _T("MMM dd") : _T("MMM d"));
    picture += _T("   ");
    auto formatDate = [&picture](const COleDateTime& date) {
        CString text;
        FormatDate(date, text, picture);
        return text;
    };
    CString text = formatDate(start) + FormatTime(start, TIME_NOSECONDS, FALSE);
    CString end = FormatTime(finish, TIME_NOSECONDS, FALSE);
    const COleDateTimeSpan span = finish - start;
    // The second date appears only from a full day on. From 13 May 22:00 to 14 May 02:00 is four
    // hours, so only 13 May is named; from 13 May 22:00 to 14 May 22:00 both are.
    if (span.GetStatus() == COleDateTimeSpan::valid && RuzaPlannerWholeDays(span.m_span) >= 1)
        end = formatDate(finish) + end;
    return text + _T(" - ") + end;
}
