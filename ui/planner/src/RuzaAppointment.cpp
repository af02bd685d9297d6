/*
 * Implements one planner appointment: its interval and texts, property lists, recurrence link,
 * in-place editor, drawing, hit testing and archive form. A layout pass calls ResetDraw and then
 * SetRectDraw, which keeps a one-day appointment in the single m_RectDraw and a longer one as
 * dated pieces in m_DSDraw. Drawing then fills in the edit and text rectangles that HitTest and
 * CreateEdit read. Most queries look at the pieces first and fall back to the single rectangle. A
 * master owns its CRuzaRecurrence, while a clone carries just an id, a date and an exception flag.
 * The time strings are cached, so code that writes the dates directly must refresh them.
 */
#include "ui/planner/RuzaAppointment.h"

#include "afx/wnd.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointmentEdit.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyImages.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerArchive.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerPrint.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceBaseRule.h"

#include <memory>

IMPLEMENT_SERIAL(CRuzaAppointment, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Data versions from this one on carry the resource id.
constexpr int kRuzaAppointmentResourceIdVersion = 0xA0000;
// Spans beyond this many days carry the invalid status.
constexpr double kRuzaAppointmentMaxSpanDays = 3615897.0;
// Longest description a tooltip shows.
constexpr int kRuzaAppointmentTipTextMax = 256;
// Width of a resize zone at an appointment's ends, in pixels.
constexpr int kRuzaAppointmentResizeZone = 4;
// The in-place editor's control id.
constexpr UINT kRuzaAppointmentEditId = 2;

// Callers test for NULL and then leave the field as it was, so a partial list changes only what it
// names.
const CRuzaAppointmentProperty* RuzaAppointmentValue(const CRuzaAppointmentPropertyList& list, DWORD id) {
    // A property of another class under an id is skipped.
    return DYNAMIC_DOWNCAST(CRuzaAppointmentProperty, list.Get(id));
}

// A default-constructed date means that no day was given; the dated accessors then use the single
// rectangle.
BOOL RuzaAppointmentIsEmptyDate(const COleDateTime& date) { return OleDateTimeEquals(date, COleDateTime()); }
}  // namespace

CRuzaAppointment::CRuzaAppointment()
    : m_bAllDay(FALSE),
      m_bRecurrence(FALSE),
      m_bRecurrenceClone(FALSE),
      m_nResourceID(0),
      m_lstImages(10),
      m_clrBackground(kColorNotSet),
      m_clrDuration(kColorNotSet),
      m_clrText(kColorNotSet),
      m_bSelected(FALSE),
      m_bVisibleDraw(TRUE),
      m_bVisiblePrint(TRUE),
      m_bToolTipNeeded(FALSE),
      m_pWndInPlace(NULL),
      m_dwRecurrenceID(0),
      m_bRecurrenceException(FALSE),
      m_pRecurrence(NULL),
      m_pPrinter(NULL) {
    CommonInit();
}

// The editor goes first, because it was created with a pointer to this appointment. The recurrence
// is freed only by the appointment that owns it, which a clone does not.
CRuzaAppointment::~CRuzaAppointment() {
    DestroyEdit();
    if (m_pRecurrence != NULL && !m_bRecurrenceClone) delete m_pRecurrence;
    m_pRecurrence = NULL;
}

// Shared by the constructor and the loading branch of Serialize. It sets pointers to NULL without
// freeing anything, so an owned recurrence must be removed beforehand. Interval, description and
// colours are left alone; the constructor sets the colours itself.
void CRuzaAppointment::CommonInit() {
    m_bAllDay = FALSE;
    m_pWndInPlace = NULL;
    m_RectDraw.SetRectEmpty();
    m_RectPrint.SetRectEmpty();
    m_RectEdit.SetRectEmpty();
    m_RectText.SetRectEmpty();
    m_bVisibleDraw = TRUE;
    m_bVisiblePrint = TRUE;
    m_bToolTipNeeded = FALSE;
    m_bSelected = FALSE;
    m_lstImages.RemoveAll();
    m_bRecurrence = FALSE;
    m_dwRecurrenceID = 0;
    m_dtRecurrenceDate = COleDateTime();
    m_bRecurrenceException = FALSE;
    m_bRecurrenceClone = FALSE;
    m_pRecurrence = NULL;
    m_pPrinter = NULL;
    m_nResourceID = 0;
}

// ---------------------------------------------------------------- interval and texts

void CRuzaAppointment::SetInterval(const COleDateTime& start, const COleDateTime& finish) {
    // An unchanged interval returns before the strings are formatted again. The order of the two
    // ends is not checked: a finish before the start is stored as given.
    if (OleDateTimeEquals(start, m_dtStart) && OleDateTimeEquals(finish, m_dtFinish)) return;
    if (!OleDateTimeEquals(start, m_dtStart)) m_dtStart = start;
    if (!OleDateTimeEquals(finish, m_dtFinish)) m_dtFinish = finish;
    if (m_bAllDay) {
        m_dtStart = RuzaPlannerDateOnly(m_dtStart);
        m_dtFinish = RuzaPlannerDateOnly(m_dtFinish);
    }
    UpdateTimeStrings();
}

void CRuzaAppointment::SetAllDay(BOOL bAllDay) {
    bAllDay = bAllDay ? TRUE : FALSE;
    if (bAllDay == m_bAllDay) return;
    m_bAllDay = bAllDay;
    // Switching on loses the times for good: 09:00 to 17:00 becomes 00:00 to 00:00 of the same day
    // and stays so after switching off. The flag is already set here, so SetInterval cuts the ends
    // as well.
    if (m_bAllDay) SetInterval(RuzaPlannerDateOnly(m_dtStart), RuzaPlannerDateOnly(m_dtFinish));
}

void CRuzaAppointment::SetDescription(const CString& description) {
    if (description != m_strDescription) m_strDescription = description;
}

// The finish date of an all-day appointment counts as a full day. From 3 May to 3 May the
// difference is 0 and the result 1 day; from 3 May to 5 May it is 2 and the result 3.
COleDateTimeSpan CRuzaAppointment::GetDuration() const {
    COleDateTimeSpan span = m_dtFinish - m_dtStart;
    if (span.GetStatus() != COleDateTimeSpan::valid) return span;
    if (m_bAllDay) span.m_span += 1.0;
    // A span over the limit keeps its number and only changes status, so callers must check
    // GetStatus before using it.
    if (span.m_span < -kRuzaAppointmentMaxSpanDays || span.m_span > kRuzaAppointmentMaxSpanDays)
        span.SetStatus(COleDateTimeSpan::invalid);
    return span;
}

// Works on the plain difference, without the day GetDuration adds for all-day appointments. An
// all-day appointment on a single date therefore gives 0 and is not multi-day, while one over two
// dates gives 1 and is.
BOOL CRuzaAppointment::IsMultiDay() const {
    const COleDateTimeSpan span = m_dtFinish - m_dtStart;
    return span.GetStatus() == COleDateTimeSpan::valid && RuzaPlannerWholeDays(span.m_span) >= 1;
}

const CString& CRuzaAppointment::GetStartTimeText() const { return m_strStart; }

const CString& CRuzaAppointment::GetFinishTimeText() const { return m_strFinish; }

// In the locale of the moment the interval changes.
void CRuzaAppointment::UpdateTimeStrings() {
    m_strStart = FormatTime(m_dtStart, TIME_NOSECONDS, FALSE);
    m_strStart.MakeLower();
    m_strFinish = FormatTime(m_dtFinish, TIME_NOSECONDS, FALSE);
    m_strFinish.MakeLower();
}

CString CRuzaAppointment::GetDescription() const { return m_strDescription; }

// An all-day appointment shows no times, and one whose ends are equal shows a single time.
// Otherwise the text reads like "9:00 am-10:30 am", with the description on the next line; an
// empty description adds no line break.
CString CRuzaAppointment::GetToolTip() const {
    CString text;
    if (!m_bAllDay) {
        text = GetStartTimeText();
        if (!OleDateTimeEquals(m_dtFinish, m_dtStart)) text += _T("-") + GetFinishTimeText();
    }
    if (!m_strDescription.IsEmpty()) {
        if (!text.IsEmpty()) text += _T("\r\n");
        text += m_strDescription.GetLength() > kRuzaAppointmentTipTextMax ? m_strDescription.Left(kRuzaAppointmentTipTextMax)
                                                                          : m_strDescription;
    }
    return text;
}

CString CRuzaAppointment::GetAccName() const { return _T("Appointment"); }

CString CRuzaAppointment::GetAccValue() const {
    CString text = CRuzaPlannerView::FormatDateRange(m_dtStart, m_dtFinish) + _T(".");
    if (!m_strDescription.IsEmpty()) text += _T(" Subject ") + m_strDescription + _T(".");
    if (m_bRecurrenceClone) {
        text += _T(" Recurring appointment.");
        if (m_bRecurrenceException) text += _T(" Exception to recurring event.");
    }
    return text;
}

CString CRuzaAppointment::GetAccDescription() const { return CString(); }

// The argument must not be this appointment's own list, because the list is emptied before the
// copying starts.
void CRuzaAppointment::SetImages(const CList<int, int>& images) {
    m_lstImages.RemoveAll();
    for (POSITION pos = images.GetHeadPosition(); pos != NULL;) m_lstImages.AddTail(images.GetNext(pos));
}

// ---------------------------------------------------------------- properties

void CRuzaAppointment::GetProperties(CRuzaAppointmentPropertyList& list) const {
    // Replaces whatever the list held. The resource id and the recurrence link are not exported,
    // so CreateRecurrenceClone has to copy those itself.
    list.RemoveAll();
    list.Add(PropStart, new CRuzaAppointmentProperty(m_dtStart));
    list.Add(PropFinish, new CRuzaAppointmentProperty(m_dtFinish));
    list.Add(PropDescription, new CRuzaAppointmentProperty(m_strDescription));
    // Colours pass through a 32-bit LONG and are cast back to COLORREF in SetProperties, which
    // keeps all their bits: 0xFFFFFFFF travels as -1 and returns as 0xFFFFFFFF.
    list.Add(PropBackgroundColor, new CRuzaAppointmentProperty((long)(LONG)m_clrBackground));
    list.Add(PropDurationColor, new CRuzaAppointmentProperty((long)(LONG)m_clrDuration));
    list.Add(PropTextColor, new CRuzaAppointmentProperty((long)(LONG)m_clrText));
    list.Add(PropImages, new CRuzaAppointmentPropertyImages(m_lstImages));
    list.Add(PropAllDay, new CRuzaAppointmentProperty(m_bAllDay != FALSE));
}

// Applies the values present and leaves the other fields alone; an empty list changes nothing at
// all, not even the exception flag.
void CRuzaAppointment::SetProperties(const CRuzaAppointmentPropertyList& list) {
    if (list.IsEmpty()) return;
    const CRuzaAppointmentProperty* start = RuzaAppointmentValue(list, PropStart);
    const CRuzaAppointmentProperty* finish = RuzaAppointmentValue(list, PropFinish);
    if (start != NULL) m_dtStart = start->GetDateTime();
    if (finish != NULL) m_dtFinish = finish->GetDateTime();
    // Comes after the dates, so that switching all-day on cuts the new dates and not the previous
    // ones. The strings follow, when both are settled.
    if (const auto* p = RuzaAppointmentValue(list, PropAllDay)) SetAllDay(p->GetBool());
    if (start != NULL || finish != NULL) UpdateTimeStrings();
    if (const auto* p = RuzaAppointmentValue(list, PropDescription)) SetDescription(p->GetString());
    if (const auto* p = RuzaAppointmentValue(list, PropBackgroundColor)) m_clrBackground = (COLORREF)p->GetLong();
    if (const auto* p = RuzaAppointmentValue(list, PropDurationColor)) m_clrDuration = (COLORREF)p->GetLong();
    if (const auto* p = RuzaAppointmentValue(list, PropTextColor)) m_clrText = (COLORREF)p->GetLong();
    // Only an images property is read as images; a value under id 6 is skipped.
    if (const auto* p = DYNAMIC_DOWNCAST(CRuzaAppointmentPropertyImages, list.Get(PropImages))) p->GetImages(m_lstImages);
    // Any non-empty list makes a clone an exception to its series, even when the values equal
    // those it had. CreateRecurrenceClone therefore sets the clone flag only after it has called
    // this method.
    if (m_bRecurrenceClone) m_bRecurrenceException = TRUE;
}

// ---------------------------------------------------------------- recurrence

void CRuzaAppointment::SetRecurrence(CRuzaRecurrence* p) {
    // Takes ownership of p. The recurrence held so far is deleted first, so p must not be the one
    // already attached. Passing NULL just ends the recurrence.
    RemoveRecurrence();
    if (p == NULL) return;
    m_bRecurrence = TRUE;
    m_pRecurrence = p;
    p->SetAppointment(this);
    ApplyRecurrenceRule();
}

void CRuzaAppointment::RemoveRecurrence() {
    // Leaves an ordinary appointment behind, with its interval and texts unchanged. Clearing the
    // clone flag means that a recurrence attached later is owned and will be freed here.
    if (!m_bRecurrenceClone && m_pRecurrence != NULL) {
        delete m_pRecurrence;
        m_pRecurrence = NULL;
    }
    m_bRecurrence = FALSE;
    m_dwRecurrenceID = 0;
    m_dtRecurrenceDate = COleDateTime();
    m_bRecurrenceClone = FALSE;
    m_bRecurrenceException = FALSE;
}

void CRuzaAppointment::ApplyRecurrenceRule() {
    if (!m_bRecurrence || m_bRecurrenceClone || m_pRecurrence == NULL) return;
    // An archived recurrence may hold no rule: nothing to apply then.
    CRuzaRecurrenceBaseRule* rule = m_pRecurrence->GetRule();
    if (rule == NULL) return;
    // The start date is corrected before it is read, since both ends are computed from it.
    rule->CorrectStart();
    // All-day has to be off before the interval is set, or SetInterval would cut the times away. A
    // start date of 4 May with offsets of 9 and 10.5 hours gives 4 May 09:00 to 10:30.
    SetAllDay(FALSE);
    SetInterval(rule->GetDateStart() + rule->GetTimeStart(), rule->GetDateStart() + rule->GetTimeFinish());
}

CRuzaAppointment* CRuzaAppointment::CreateRecurrenceClone(const CRuzaAppointment* pMaster, const COleDateTime& date) {
    // Only a master with a recurrence id can be cloned; otherwise the result is NULL. The caller
    // owns the clone.
    if (pMaster == NULL || pMaster->m_bRecurrenceClone || pMaster->m_dwRecurrenceID == 0) return NULL;
    // Made through the runtime class, so a derived appointment yields a clone of its own class.
    // The unique_ptr frees the object if it turns out not to be an appointment.
    std::unique_ptr<CObject> made(pMaster->GetRuntimeClass()->CreateObject());
    CRuzaAppointment* clone = DYNAMIC_DOWNCAST(CRuzaAppointment, made.get());
    if (clone == NULL) return NULL;
    CRuzaAppointmentPropertyList props;
    pMaster->GetProperties(props);
    clone->SetProperties(props);
    clone->m_nResourceID = pMaster->m_nResourceID;
    const COleDateTime s = clone->m_dtStart;
    // The clone takes its day from date and its time of day and length from the master. A master
    // from 4 May 22:00 to 5 May 01:00, cloned for 11 May, runs from 11 May 22:00 to 12 May 01:00.
    const COleDateTimeSpan d = clone->m_dtFinish - s;
    COleDateTime start;
    // SetDateTime returns nonzero on failure. With an unusable date the clone is still returned,
    // but its start is marked invalid, so callers must check the status.
    if (date.GetStatus() != COleDateTime::valid || s.GetStatus() != COleDateTime::valid ||
        start.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), s.GetHour(), s.GetMinute(), s.GetSecond()) != 0)
        start.SetStatus(COleDateTime::invalid);
    clone->SetInterval(start, start + d);
    clone->m_bRecurrence = TRUE;
    clone->m_dwRecurrenceID = pMaster->m_dwRecurrenceID;
    clone->m_dtRecurrenceDate = date;
    clone->m_bRecurrenceClone = TRUE;
    clone->m_bRecurrenceException = FALSE;
    // A clone holds no pointer to the recurrence, only the id and the occurrence date, so its
    // destructor has nothing to free.
    clone->m_pRecurrence = NULL;
    made.release();
    return clone;
}

// ---------------------------------------------------------------- in-place editing

BOOL CRuzaAppointment::OnEdit(CWnd* pView) {
    // Only a selected appointment without an open editor can be edited; FALSE tells the caller
    // that no editor was opened.
    if (pView == NULL || !m_bSelected || m_pWndInPlace != NULL) return FALSE;
    CWnd* pEdit = CreateEdit(pView);
    if (pEdit == NULL) return FALSE;
    pEdit->SetWindowText(m_strDescription);
    return TRUE;
}

CWnd* CRuzaAppointment::CreateEdit(CWnd* pView) {
    if (m_pWndInPlace != NULL || pView == NULL) return NULL;
    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (CRuzaPlannerManagerCtrl* pCtrl = DYNAMIC_DOWNCAST(CRuzaPlannerManagerCtrl, pView)) {
        CRuzaPlannerView* pCurrent = pCtrl->GetCurrentView();
        // An edit area taller than one row gets a multi-line editor. With rows of 20 pixels, an
        // area 60 high wraps its text and one 20 high scrolls sideways. A parent other than the
        // planner control keeps the single-line style.
        if (pCurrent != NULL && pCurrent->GetRowHeight() < m_RectEdit.Height())
            style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL;
    }
    // Held by the unique_ptr until the window exists, so a failed Create frees the object and
    // leaves m_pWndInPlace NULL.
    std::unique_ptr<CRuzaAppointmentEdit> pEdit(new CRuzaAppointmentEdit(this));
    if (!pEdit->Create(style, m_RectEdit, pView, kRuzaAppointmentEditId)) return NULL;
    m_pWndInPlace = pEdit.release();
    // A new edit control starts with the system font, so it is given the view's font to match the
    // text it covers.
    m_pWndInPlace->SendMessage(WM_SETFONT, (WPARAM)pView->SendMessage(WM_GETFONT), TRUE);
    m_pWndInPlace->SetFocus();
    return m_pWndInPlace;
}

BOOL CRuzaAppointment::OnEndEdit(BOOL bCancel) {
    if (m_pWndInPlace == NULL) return FALSE;
    CString text;
    // The text and the parent's handle are fetched while the editor still exists; DestroyEdit
    // below ends both ways of reaching them.
    m_pWndInPlace->GetWindowText(text);
    CWnd* pParent = m_pWndInPlace->GetParent();
    const HWND hParent = pParent != NULL ? pParent->GetSafeHwnd() : NULL;
    if (!bCancel && text != m_strDescription) {
        // Kept so that a refusal by the control restores both the text and the exception flag.
        // Both are changed before UpdateAppointment is called, so the control already sees the
        // appointment as edited.
        const CString old = m_strDescription;
        const BOOL bOldException = m_bRecurrenceException;
        SetDescription(text);
        if (m_bRecurrenceClone) m_bRecurrenceException = TRUE;
        // With a parent that is not a planner control nobody is asked, and the new text simply
        // stays.
        if (CRuzaPlannerManagerCtrl* pCtrl = DYNAMIC_DOWNCAST(CRuzaPlannerManagerCtrl, pParent)) {
            if (!pCtrl->UpdateAppointment(this, m_dtStart, FALSE, FALSE)) {
                SetDescription(old);
                m_bRecurrenceException = bOldException;
            }
        }
    }
    DestroyEdit();
    // The owner's answer may have destroyed the parent: only a live window is touched.
    if (hParent != NULL && ::IsWindow(hParent)) {
        ::RedrawWindow(hParent, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        ::SetFocus(hParent);
    }
    return TRUE;
}

void CRuzaAppointment::DestroyEdit() {
    if (m_pWndInPlace == NULL) return;
    CWnd* pEdit = m_pWndInPlace;
    m_pWndInPlace = NULL;  // forgotten first: the focus loss that follows finds no editor
    // The object is deleted right after its window, so the editor class must not delete itself
    // when the window is destroyed.
    pEdit->DestroyWindow();
    delete pEdit;
}

// With pieces, the editor has to open over the piece that was hit, so its edit rectangle becomes
// m_RectEdit. A point outside the pieces leaves the previous rectangle, and without pieces OnDraw
// has already stored it.
void CRuzaAppointment::UpdateEditRect(const CPoint& point) {
    if (m_DSDraw.GetCount() == 0) return;
    const auto* piece = static_cast<const CRuzaAppointmentDrawStructEx*>(m_DSDraw.HitTest(point));
    if (piece != NULL) m_RectEdit = piece->GetRectEdit();
}

// ---------------------------------------------------------------- drawing state

void CRuzaAppointment::SetRectPieces(CRuzaAppointmentDSMap& map, CRect& ownRect, const CRect& rect, const COleDateTime& date) {
    // Shared by screen and print. A call without a date, or for a one-day appointment, stores one
    // plain rectangle and makes no piece.
    if (RuzaAppointmentIsEmptyDate(date) || IsOneDay(m_dtStart, m_dtFinish)) {
        ownRect = rect;
        return;
    }
    const BOOL first = map.GetCount() == 0;
    const BOOL onStartDay = IsOneDay(date, m_dtStart);
    BOOL onFinishDay = IsOneDay(date, m_dtFinish);
    BOOL handled = FALSE;
    CRuzaAppointmentDrawStruct* p = NULL;
    const COleDateTime nextDay = RuzaRuleAddDays(date, 1);
    // Take an appointment from 4 May 10:00 to 6 May 00:00. The call for 5 May finds the finish on
    // the next day, adds its piece and gives 6 May the same rectangle. A call for 6 May copies the
    // rectangle of 5 May instead of using the one passed in, so no empty extra day appears.
    if (!m_bAllDay && m_dtFinish.GetHour() == 0 && m_dtFinish.GetMinute() == 0 &&
        (onFinishDay || OleDateTimeEquals(nextDay, m_dtFinish))) {
        // A midnight finish: the day before it takes the finish day too.
        if (!first) {
            if (onFinishDay) {
                p = map.Get(RuzaRuleAddDays(date, -1));
                // Without a piece for the day before (a view that skipped
                // it) there is nothing to extend, and the finish day gets
                // no piece of its own either.
                if (p != NULL) {
                    // Copied out before Add, which changes the map that holds the rectangle.
                    const CRect previous = p->GetRect();
                    map.Add(date, previous);
                }
                handled = TRUE;
            } else {
                map.Add(date, rect);
                p = map.Get(date);
                if (p != NULL) {
                    const CRect current = p->GetRect();
                    map.Add(nextDay, current);
                }
                handled = TRUE;
            }
        }
        onFinishDay = TRUE;
    }
    if (!handled) {
        map.Add(date, rect);
        p = map.Get(date);
    }
    if (p == NULL) return;
    DWORD border = p->GetBorder();
    // The first piece loses its start border when the view begins after the appointment does. If
    // the same appointment is first shown on 5 May, that piece has no start border but does get
    // the finish border, because the midnight finish counts as its own end.
    if (first) {
        if (!onStartDay) border &= ~(DWORD)CRuzaAppointmentDrawStruct::BorderStart;
        if (onFinishDay) border |= CRuzaAppointmentDrawStruct::BorderFinish;
    } else if (onFinishDay) {
        border |= CRuzaAppointmentDrawStruct::BorderFinish;
    } else {
        border &= ~(DWORD)CRuzaAppointmentDrawStruct::BorderFinish;
    }
    p->SetBorder(border);
}

void CRuzaAppointment::SetRectDraw(const CRect& rect, const COleDateTime& date) { SetRectPieces(m_DSDraw, m_RectDraw, rect, date); }

void CRuzaAppointment::SetRectPrint(const CRect& rect, const COleDateTime& date) { SetRectPieces(m_DSPrint, m_RectPrint, rect, date); }

// Starts a new layout with the appointment hidden. Without pieces, a rectangle from SetRectDraw
// does not show it again; SetVisibleDraw must do that too.
void CRuzaAppointment::ResetDraw() {
    m_RectDraw.SetRectEmpty();
    m_RectEdit.SetRectEmpty();
    m_RectText.SetRectEmpty();
    m_bVisibleDraw = FALSE;
    m_bToolTipNeeded = FALSE;
    m_DSDraw.RemoveAll();
    m_DSDraw.SetConcatenate(TRUE);
}

void CRuzaAppointment::ResetPrint() {
    m_RectPrint.SetRectEmpty();
    m_bVisiblePrint = FALSE;
    m_DSPrint.RemoveAll();
}

// A date without a piece falls back to m_RectDraw, which ResetDraw left empty and which dated
// calls for a longer appointment do not fill. The reference points into the pieces, so it must not
// be kept past the next layout.
const CRect& CRuzaAppointment::GetRectDraw(const COleDateTime& date) const {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSDraw.GetCount() > 0)
        if (const CRuzaAppointmentDrawStruct* p = m_DSDraw.Get(date)) return p->GetRect();
    return m_RectDraw;
}

const CRect& CRuzaAppointment::GetEditRectDraw(const COleDateTime& date) const {
    // The cast relies on m_DSDraw holding CRuzaAppointmentDrawStructEx pieces; the plain struct
    // used for printing is not asked for an edit or text rectangle.
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSDraw.GetCount() > 0)
        if (const auto* p = static_cast<const CRuzaAppointmentDrawStructEx*>(m_DSDraw.Get(date))) return p->GetRectEdit();
    return m_RectEdit;
}

const CRect& CRuzaAppointment::GetTextRectDraw(const COleDateTime& date) const {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSDraw.GetCount() > 0)
        if (const auto* p = static_cast<const CRuzaAppointmentDrawStructEx*>(m_DSDraw.Get(date))) return p->GetRectText();
    return m_RectText;
}

const CRect& CRuzaAppointment::GetRectPrint(const COleDateTime& date) const {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSPrint.GetCount() > 0)
        if (const CRuzaAppointmentDrawStruct* p = m_DSPrint.Get(date)) return p->GetRect();
    return m_RectPrint;
}

BOOL CRuzaAppointment::IsVisibleDraw(const COleDateTime& date) const {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSDraw.GetCount() > 0)
        if (const CRuzaAppointmentDrawStruct* p = m_DSDraw.Get(date)) return p->IsVisible();
    return m_bVisibleDraw;
}

BOOL CRuzaAppointment::IsVisiblePrint(const COleDateTime& date) const {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSPrint.GetCount() > 0)
        if (const CRuzaAppointmentDrawStruct* p = m_DSPrint.Get(date)) return p->IsVisible();
    return m_bVisiblePrint;
}

// Unlike the getters this does not fall back: when pieces exist but none is for the date, nothing
// changes, and the flag for the whole appointment stays as it was.
void CRuzaAppointment::SetVisibleDraw(BOOL bVisible, const COleDateTime& date) {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSDraw.GetCount() > 0) {
        if (CRuzaAppointmentDrawStruct* p = m_DSDraw.Get(date)) p->SetVisible(bVisible);
        return;
    }
    m_bVisibleDraw = bVisible;
}

void CRuzaAppointment::SetVisiblePrint(BOOL bVisible, const COleDateTime& date) {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSPrint.GetCount() > 0) {
        if (CRuzaAppointmentDrawStruct* p = m_DSPrint.Get(date)) p->SetVisible(bVisible);
        return;
    }
    m_bVisiblePrint = bVisible;
}

BOOL CRuzaAppointment::IsToolTipNeeded(const COleDateTime& date) const {
    if (!RuzaAppointmentIsEmptyDate(date) && m_DSDraw.GetCount() > 0)
        if (const auto* p = static_cast<const CRuzaAppointmentDrawStructEx*>(m_DSDraw.Get(date))) return p->IsToolTipNeeded();
    return m_bToolTipNeeded;
}

CRect CRuzaAppointment::GetVisibleRectDraw(BOOL bFirst) const {
    CRect rect(0, 0, 0, 0);
    if (m_DSDraw.GetCount() > 0) rect = m_DSDraw.GetVisibleRect(bFirst);
    // Compared with four zeros and not with IsRectEmpty, so a piece without width or height at a
    // real position still counts as found. A hidden appointment without a visible piece gives all
    // zeros.
    if (m_bVisibleDraw && rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) rect = m_RectDraw;
    return rect;
}

BOOL CRuzaAppointment::PointInRect(const CPoint& point) const {
    if (m_DSDraw.GetCount() > 0) return m_DSDraw.PointInRect(point);
    return m_bVisibleDraw && m_RectDraw.PtInRect(point);
}

BOOL CRuzaAppointment::PointInContentRect(const CPoint& point) const {
    if (m_DSDraw.GetCount() > 0) return m_DSDraw.PointInRectText(point);
    return m_bVisibleDraw && m_RectText.PtInRect(point);
}

// Horizontal appointments give up their left and right ends whatever bVertical says; the others
// lose top and bottom only when it is set. A width of 10 to 50 becomes 14 to 46, so more than 8
// pixels are needed to leave anything.
void CRuzaAppointment::ExcludeResizeZones(CRect& rect, BOOL bVertical) const {
    if (IsHorizontal()) {
        rect.left += kRuzaAppointmentResizeZone;
        rect.right -= kRuzaAppointmentResizeZone;
    } else if (bVertical) {
        rect.top += kRuzaAppointmentResizeZone;
        rect.bottom -= kRuzaAppointmentResizeZone;
    }
}

int CRuzaAppointment::HitTest(const CPoint& point) const {
    const BOOL horizontal = IsHorizontal();
    CRect r;
    CRect text;
    int left = 0;
    DWORD border = CRuzaAppointmentDrawStruct::BorderBoth;
    if (m_DSDraw.GetCount() == 0) {
        if (!m_bVisibleDraw || !m_RectDraw.PtInRect(point)) return HitNone;
        r = m_RectDraw;
        text = m_RectText;
        left = m_RectEdit.left;
    } else {
        const auto* piece = static_cast<const CRuzaAppointmentDrawStructEx*>(m_DSDraw.HitTest(point));
        if (piece == NULL) return HitNone;
        r = piece->GetRect();
        text = piece->GetRectText();
        left = piece->GetRectEdit().left;
        // A piece offers a resize zone only at an end that has a border, so a bar cut by the view
        // or running on into the next piece cannot be resized there.
        border = piece->GetBorder();
    }
    const int z = kRuzaAppointmentResizeZone;
    // Where both zones hold the point (a narrow appointment), the start's
    // zone wins without pieces and the finish's with pieces, as asked.
    const BOOL finishWins = m_DSDraw.GetCount() > 0;
    int result = HitBody;
    if (horizontal) {
        // Both limits are inside, so a zone starting at 10 covers 10 to 14. It is measured from
        // the left of the edit rectangle, not from that of the appointment.
        const BOOL atStart = (border & CRuzaAppointmentDrawStruct::BorderStart) && left <= point.x && point.x <= left + z;
        const BOOL atFinish = (border & CRuzaAppointmentDrawStruct::BorderFinish) && r.right - z <= point.x && point.x <= r.right;
        if (atStart) result = HitLeft;
        // For a bar from 10 to 16 whose edit rectangle also starts at 10, the zones are 10 to 14
        // and 12 to 16. A point at 12 lies in both: it gives HitLeft without pieces and HitRight
        // with them.
        if (atFinish && (finishWins || !atStart)) result = HitRight;
    } else {
        const BOOL atStart = (border & CRuzaAppointmentDrawStruct::BorderStart) && r.top <= point.y && point.y <= r.top + z;
        const BOOL atFinish = (border & CRuzaAppointmentDrawStruct::BorderFinish) && r.bottom - z <= point.y && point.y <= r.bottom;
        if (atStart) result = HitTop;
        if (atFinish && (finishWins || !atStart)) result = HitBottom;
    }
    if (result == HitBody) {
        // The strip left of the text is the handle for moving. It is tested only when no resize
        // zone was hit, so the zones win where they overlap it.
        const CRect strip(r.left, r.top, text.left, r.bottom);
        if (strip.PtInRect(point)) result = HitMove;
    }
    return result;
}

void CRuzaAppointment::OnDraw(CDC* pDC, CRuzaPlannerView* pView, const COleDateTime& date) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || pView == NULL) return;
    // With pieces only the one for this date is drawn, and a date without a piece draws nothing.
    // Without pieces the whole appointment is drawn.
    if (m_DSDraw.GetCount() > 0 && !RuzaAppointmentIsEmptyDate(date)) {
        CRuzaAppointmentDrawStruct* p = m_DSDraw.Get(date);
        if (p != NULL && p->IsVisible()) pView->DrawAppointment(pDC, this, p);
        return;
    }
    OnDraw(pDC, pView);
}

void CRuzaAppointment::OnDraw(CDC* pDC, CRuzaPlannerView* pView) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || pView == NULL) return;
    if (m_DSDraw.GetCount() > 0) {
        for (INT_PTR i = 0; i < m_DSDraw.GetCount(); ++i) {
            CRuzaAppointmentDrawStruct* p = m_DSDraw.GetByIndex(i);
            if (p->IsVisible()) pView->DrawAppointment(pDC, this, p);
        }
        return;
    }
    if (m_RectDraw.IsRectEmpty() || !m_bVisibleDraw) return;
    // A temporary piece lets the view use one drawing routine for both forms.
    CRuzaAppointmentDrawStructEx piece;
    piece.SetRect(m_RectDraw);
    piece.SetBorder(CRuzaAppointmentDrawStruct::BorderBoth);
    piece.SetVisible(TRUE);
    piece.SetToolTipNeeded(m_bToolTipNeeded);
    pView->DrawAppointment(pDC, this, &piece);
    // The view works these out while drawing. They are copied back because the temporary piece is
    // about to go, and HitTest, CreateEdit and the tooltip query read them from the members.
    m_bToolTipNeeded = piece.IsToolTipNeeded();
    m_RectEdit = piece.GetRectEdit();
    m_RectText = piece.GetRectText();
}

void CRuzaAppointment::OnPrint(CDC* pDC, COLORREF, COLORREF, const CSize&, int) {
    // Prints nothing until m_pPrinter has been set. The colours, size and number passed in are
    // ignored, and unlike on screen no result is copied back from the temporary piece.
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_pPrinter == NULL) return;
    if (m_DSPrint.GetCount() > 0) {
        for (INT_PTR i = 0; i < m_DSPrint.GetCount(); ++i) {
            CRuzaAppointmentDrawStruct* p = m_DSPrint.GetByIndex(i);
            if (p->IsVisible()) m_pPrinter->DrawAppointment(pDC, this, p);
        }
        return;
    }
    if (m_RectPrint.IsRectEmpty() || !m_bVisiblePrint) return;
    CRuzaAppointmentDrawStruct piece;
    piece.SetRect(m_RectPrint);
    piece.SetBorder(CRuzaAppointmentDrawStruct::BorderBoth);
    piece.SetVisible(TRUE);
    m_pPrinter->DrawAppointment(pDC, this, &piece);
}

// ---------------------------------------------------------------- archive

void CRuzaAppointment::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The order and width of these fields are the archive format, and the loading branch below
        // must match them one by one.
        ar << m_dtStart << m_dtFinish << m_strDescription << (LONG)m_bAllDay << (DWORD)m_clrBackground
           << (DWORD)m_clrDuration << (DWORD)m_clrText << (LONG)m_bRecurrence;
        // The recurrence fields exist only for a recurring appointment. A clone then writes its
        // exception flag where a master writes the whole recurrence object, so the clone flag has
        // to come before either.
        if (m_bRecurrence) {
            ar << (DWORD)m_dwRecurrenceID << m_dtRecurrenceDate << (LONG)m_bRecurrenceClone;
            if (m_bRecurrenceClone)
                ar << (LONG)m_bRecurrenceException;
            else
                ar.WriteObject(m_pRecurrence);
        }
        ar << (DWORD)m_nResourceID;
        m_lstImages.Serialize(ar);
        return;
    }
    // The previous recurrence goes before the fields are read.
    RemoveRecurrence();
    CommonInit();
    RuzaPlannerGuardRead(ar, [&] {
        // Read into locals, so the members change only after both dates have arrived.
        COleDateTime start, finish;
        ar >> start >> finish;
        m_dtStart = start;
        m_dtFinish = finish;
        ar >> m_strDescription;
        LONG allDay = 0;
        ar >> allDay;
        // CommonInit has cleared the flag, so a stored TRUE takes effect here and cuts the dates
        // assigned above.
        SetAllDay(allDay != 0);
        DWORD background = 0, duration = 0, text = 0;
        LONG recurring = 0;
        ar >> background >> duration >> text >> recurring;
        m_clrBackground = background;
        m_clrDuration = duration;
        m_clrText = text;
        if (recurring != 0) SerializeLoadRecurrence(ar);
        // Only data of a known older version lacks the resource id: a
        // workspace that read no version (-1) holds the records this
        // program writes.
        if (RuzaWrittenFieldPresent(kRuzaAppointmentResourceIdVersion)) {
            DWORD resource = 0;
            ar >> resource;
            m_nResourceID = resource;
        }
        // The dates were assigned directly, so the cached strings must be made again; by now a
        // loaded rule may also have moved the interval.
        UpdateTimeStrings();
        // The list's Serialize appends what it loads, so it must start out empty.
        m_lstImages.RemoveAll();
        m_lstImages.Serialize(ar);
    });
}

void CRuzaAppointment::SerializeLoadRecurrence(CArchive& ar) {
    m_bRecurrence = TRUE;
    DWORD id = 0;
    LONG clone = 0;
    ar >> id >> m_dtRecurrenceDate >> clone;
    m_dwRecurrenceID = id;
    m_bRecurrenceClone = clone != 0;
    // A clone's record ends with its exception flag, and m_pRecurrence stays NULL as CommonInit
    // left it.
    if (m_bRecurrenceClone) {
        LONG exception = 0;
        ar >> exception;
        m_bRecurrenceException = exception != 0;
        return;
    }
    // If the archive held a NULL object, SetRecurrence clears the recurrence flag again and the
    // appointment loads as an ordinary one. Otherwise the object read becomes owned by this
    // appointment.
    CObject* read = RuzaPlannerReadObject(ar, RUNTIME_CLASS(CRuzaRecurrence));
    // Attaching drops the id, date and flags just read and applies the rule.
    SetRecurrence(static_cast<CRuzaRecurrence*>(read));
}
