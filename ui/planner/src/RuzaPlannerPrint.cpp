/*
 * Prints the planner's current range on paper. OnBeginPrinting copies dates, hours and flags from
 * the control, collects the appointments and scales the control's font to the printer. The first
 * OnPrint lays out the page from the drawing rectangle, and later pages reuse that layout. Screen
 * distances are multiplied by m_sizePixel, the printer units that stand for one screen pixel. The
 * appointment list mixes recurrence clones, which are deleted here, with stored appointments,
 * which are only referred to, so code that empties it must treat the two differently.
 */
#include "ui/planner/RuzaPlannerPrint.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerView.h"

#include "core/datetime.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CRuzaPlannerPrint, CObject)

CRuzaPlannerPrint::CRuzaPlannerPrint() : m_Date(0.0), m_DateStart(0.0), m_DateEnd(0.0), m_sizePixel(1, 1), m_PrintTime(0.0) {
    m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
    m_brGray.CreateSolidBrush(RGB(228, 228, 228));
    m_brDarkGray.CreateSolidBrush(RGB(192, 192, 192));
    // Width 0 gives a line one device pixel wide under whatever mapping the device context uses.
    m_penBlack.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
}

// Recurrence clones belong to this object and are deleted. Stored appointments belong elsewhere
// and only lose their print state, so one that is destroyed earlier must first be taken out
// through RemoveAppointment.
CRuzaPlannerPrint::~CRuzaPlannerPrint() {
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_Apps[i];
        if (pApp == NULL) continue;
        if (pApp->IsRecurrenceClone())
            delete pApp;
        else
            pApp->ResetPrint();
    }
    m_Apps.RemoveAll();
}

void CRuzaPlannerPrint::RemoveAppointment(CRuzaAppointment* pApp) {
    if (pApp == NULL) return;
    // Goes backwards so that RemoveAt does not shift entries still to be looked at, and does not
    // stop at the first match, so an appointment listed twice is gone completely.
    for (INT_PTR i = m_Apps.GetSize() - 1; i >= 0; --i) {
        if (m_Apps[i] != pApp) continue;
        pApp->ResetPrint();
        pApp->SetPrinter(NULL);
        m_Apps.RemoveAt(i);
    }
}

// Takes out the appointments not owned here, along with empty entries. What remains are the
// clones, which OnBeginPrinting relies on when it deletes the rest of the list.
void CRuzaPlannerPrint::RemoveStoredAppointments() {
    for (INT_PTR i = m_Apps.GetSize() - 1; i >= 0; --i) {
        CRuzaAppointment* pApp = m_Apps[i];
        if (pApp != NULL && pApp->IsRecurrenceClone()) continue;
        if (pApp != NULL) {
            pApp->ResetPrint();
            pApp->SetPrinter(NULL);
        }
        m_Apps.RemoveAt(i);
    }
}

int CRuzaPlannerPrint::GetViewDuration() const {
    // Both end days count, hence the plus one: from the 1st to the 5th are four steps and five
    // days.
    return (int)RuzaPlannerWholeDays((m_DateEnd - m_DateStart).m_span) + 1;
}

CString CRuzaPlannerPrint::FormatDate(const COleDateTime& date, LPCTSTR picture) {
    CString text;
    CRuzaPlannerView::FormatDate(date, text, CString(picture));
    return text;
}

// The time of day is dropped before the days are added, so the result is midnight of the wanted
// day, and 0 gives the date's own day.
COleDateTime CRuzaPlannerPrint::DayAfter(const COleDateTime& date, int nDay) {
    return RuzaPlannerDateOnly(date) + COleDateTimeSpan(nDay, 0, 0, 0);
}

// Long appointments are drawn as bars with a frame and a centred text, the others as rows with
// time columns.
BOOL CRuzaPlannerPrint::IsLong(const CRuzaAppointment* pApp) { return pApp->IsAllDay() || pApp->IsMultiDay(); }

// Draws with the pen the caller has selected. Pieces that are not bars get a full box whatever
// their border value.
void CRuzaPlannerPrint::DrawPieceFrame(CDC* pDC, const CRect& r, DWORD border, BOOL bBar) const {
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    if (!bBar || border == CRuzaAppointmentDrawStruct::BorderBoth) {
        // The empty brush keeps Rectangle from painting over the fill already in place.
        CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(r);
        pDC->SelectObject(pOldBrush);
        return;
    }
    // A bar going on has no edge on that side.
    pDC->MoveTo(r.left, r.top);
    pDC->LineTo(r.right, r.top);
    // The bottom and right edges of a rectangle lie just outside it, so the line is moved in by
    // one scaled pixel to stay within the piece.
    pDC->MoveTo(r.left, r.bottom - sy);
    pDC->LineTo(r.right, r.bottom - sy);
    if (border & CRuzaAppointmentDrawStruct::BorderStart) {
        pDC->MoveTo(r.left, r.top);
        pDC->LineTo(r.left, r.bottom);
    }
    if (border & CRuzaAppointmentDrawStruct::BorderFinish) {
        pDC->MoveTo(r.right - sx, r.top);
        pDC->LineTo(r.right - sx, r.bottom);
    }
}

// The old pen and brush are selected again afterwards, because a GDI object must not be deleted
// while a device context still has it selected.
void CRuzaPlannerPrint::DrawHeaderBox(CDC* pDC) {
    CBrush* pOldBrush = pDC->SelectObject(&m_brGray);
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    pDC->Rectangle(m_rectHeader);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

// The frame is passed by value, so enlarging it leaves the caller's rectangle as it was. The
// growth matches the amount AdjustLayout takes off the page area, which leaves room for this line.
void CRuzaPlannerPrint::DrawPageFrame(CDC* pDC, CRect frame) {
    frame.InflateRect(m_sizePixel.cx, m_sizePixel.cy);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CPen* pOldPen = pDC->SelectObject(&m_penBlack);
    pDC->Rectangle(frame);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

// ---------------------------------------------------------------- the job

void CRuzaPlannerPrint::OnPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo == NULL || pInfo->m_pPD == NULL) return;
    // First and last page are both 1, so the job has a single page, and the flags switch off the
    // choices of a selection or page range in the dialog.
    pInfo->m_pPD->m_pd.nMinPage = 1;
    pInfo->m_pPD->m_pd.nMaxPage = 1;
    pInfo->m_pPD->m_pd.Flags |= PD_NOSELECTION | PD_NOPAGENUMS;
}

void CRuzaPlannerPrint::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuzaPlannerManagerCtrl* pCtrl) {
    if (pCtrl == NULL || pCtrl->GetSafeHwnd() == NULL || pInfo == NULL || pDC == NULL || pDC->GetSafeHdc() == NULL)
        return;
    m_dwDrawFlags = pCtrl->GetDrawFlags();
    // The drawing rectangle is not used yet; the layout waits for the first OnPrint.
    m_bLayoutNeeded = TRUE;
    m_Date = pCtrl->GetDate();
    m_DateStart = pCtrl->GetDateStart();
    m_DateEnd = pCtrl->GetDateEnd();
    // Cut to whole hours: a print interval of 8.30 to 17.30 is taken as 8 to 17.
    m_dFirstHour = (double)(int)pCtrl->GetFirstPrintHour();
    m_dLastHour = (double)(int)pCtrl->GetLastPrintHour();
    SetDate(m_Date);
    SetCompressWeekend(pCtrl->GetCurrentView() != NULL && pCtrl->GetCurrentView()->IsCompressWeekend());

    // A job begun twice keeps nothing of the first.
    RemoveStoredAppointments();
    // Only clones are left after the call above, so deleting the entries is right here. In the
    // other order stored appointments would be destroyed.
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) delete m_Apps[i];
    m_Apps.RemoveAll();
    pCtrl->QueryAppointments(m_Apps, m_DateStart, m_DateEnd);

    // The control's font at the printer's resolution; a control answering
    // with no font prints in the layer's regular font (our choice).
    HFONT hFont = (HFONT)pCtrl->SendMessage(WM_GETFONT);
    if (hFont == NULL) hFont = (HFONT)GetGlobalData().fontRegular.GetSafeHandle();
    LOGFONT lf = {};
    // Without a font the structure stays zero, and Windows then picks a default font and height.
    if (hFont != NULL) ::GetObject(hFont, sizeof lf, &lf);
    HDC hdcScreen = ::GetDC(NULL);
    // At least 1, because both values divide below.
    const int nScreenX = std::max(1, ::GetDeviceCaps(hdcScreen, LOGPIXELSX));
    const int nScreenY = std::max(1, ::GetDeviceCaps(hdcScreen, LOGPIXELSY));
    ::ReleaseDC(NULL, hdcScreen);
    const int nPrinterX = pDC->GetDeviceCaps(LOGPIXELSX);
    const int nPrinterY = pDC->GetDeviceCaps(LOGPIXELSY);
    // Keeps the font's physical size: a height of -12 at 96 dots per inch becomes -12 * 600 / 96 =
    // -75 on a 600-dot printer. The sign is kept, as it tells character height from cell height.
    lf.lfHeight = ::MulDiv(lf.lfHeight, nPrinterY, nScreenY);
    lf.lfWidth = ::MulDiv(lf.lfWidth, nPrinterX, nScreenX);
    // The same ratio for distances: 600 / 96 = 6.25 is rounded to 6 printer units for one screen
    // pixel.
    m_sizePixel.cx = RoundToInt((double)nPrinterX / nScreenX);
    m_sizePixel.cy = RoundToInt((double)nPrinterY / nScreenY);

    // A second job finds the fonts of the first still attached; they are released before new ones
    // are created in the same objects.
    for (CFont* pFont : {&m_Font, &m_FontBold, &m_FontVert})
        if (pFont->GetSafeHandle() != NULL) pFont->DeleteObject();
    m_Font.CreateFontIndirect(&lf);
    const LONG nWeight = lf.lfWeight;
    lf.lfWeight = FW_BOLD;
    m_FontBold.CreateFontIndirect(&lf);
    // The weight is put back so that the vertical font is not bold. The 900 below is in tenths of
    // a degree, so its text runs upwards at 90 degrees.
    lf.lfWeight = nWeight;
    lf.lfEscapement = lf.lfOrientation = 900;
    m_FontVert.CreateFontIndirect(&lf);

    m_rectPage.SetRectEmpty();
    m_rectHeader.SetRectEmpty();
    m_rectFooter.SetRectEmpty();
    // Taken once for the job, so the footers do not differ in time.
    m_PrintTime = COleDateTime(TavNowTime());
    m_nCurrentPage = 0;
}

void CRuzaPlannerPrint::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == NULL || pInfo == NULL) return;
    // Laid out once in a job. The font and pixel sizes from OnBeginPrinting must be ready by then.
    if (m_bLayoutNeeded) {
        AdjustLayout(pDC, pInfo);
        m_bLayoutNeeded = FALSE;
    }
    m_nCurrentPage = (int)pInfo->m_nCurPage;
    OnDrawPageHeader(pDC);
    OnDrawPageFooter(pDC);
}

// ---------------------------------------------------------------- layout

void CRuzaPlannerPrint::AdjustLayout(CDC* pDC, CPrintInfo* pInfo) {
    // Works from the outside in: header and footer take their strips, the rest becomes the page
    // area, then the day rectangles, captions and appointments follow. Each step uses the result
    // of the one before, so the order matters.
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    m_rectPage = pInfo->m_rectDraw;
    if (m_bDrawPageHeader) {
        AdjustPageHeader(pDC);
        // Leaves a gap of six screen pixels, 36 units where sy is 6. The footer gets the same gap
        // on its side.
        if (!m_rectHeader.IsRectEmpty()) m_rectPage.top = m_rectHeader.bottom + 6 * sy;
    }
    if (m_bDrawPageFooter) {
        AdjustPageFooter(pDC);
        if (!m_rectFooter.IsRectEmpty()) m_rectPage.bottom = m_rectFooter.top - 6 * sy;
    }
    // The bold font stays selected until the end, since AdjustCaptionFormat measures its texts
    // with whatever font the device context holds.
    CFont* pOldFont = pDC->SelectObject(&m_FontBold);
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    m_nCaptionHeight = tm.tmHeight + 4 * sy;
    m_rectPage.DeflateRect(sx, sy);
    AdjustPageRect(pDC, m_rectPage);
    // Emptied first so that AdjustRects does not add to an older layout. The widths it leaves are
    // what the caption format is chosen by.
    m_Rects.RemoveAll();
    AdjustRects();
    AdjustCaptionFormat(pDC);
    AdjustAppointments();
    pDC->SelectObject(pOldFont);
}

void CRuzaPlannerPrint::AdjustPageHeader(CDC* pDC) {
    LOGFONT lf = {};
    if (m_Font.GetSafeHandle() != NULL) m_Font.GetLogFont(&lf);
    // Three times the body size, in bold, starting from the font already scaled to the printer.
    lf.lfHeight *= 3;
    lf.lfWeight = FW_BOLD;
    if (m_FontHeader.GetSafeHandle() != NULL) m_FontHeader.DeleteObject();
    m_FontHeader.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&m_FontHeader);
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOldFont);
    m_rectHeader = m_rectPage;
    // Room for two lines: with a text height of 280 and a pixel of 6 the box is 2 * 280 + 24 = 584
    // units high.
    m_rectHeader.bottom = m_rectHeader.top + 2 * tm.tmHeight + 4 * m_sizePixel.cy;
}

void CRuzaPlannerPrint::AdjustPageFooter(CDC* pDC) {
    LOGFONT lf = {};
    if (m_Font.GetSafeHandle() != NULL) m_Font.GetLogFont(&lf);
    if (m_FontFooter.GetSafeHandle() != NULL) m_FontFooter.DeleteObject();
    m_FontFooter.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&m_FontFooter);
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOldFont);
    m_rectFooter = m_rectPage;
    // One line measured up from the bottom of the page, with two scaled pixels to spare above and
    // below.
    m_rectFooter.top = m_rectFooter.bottom - (tm.tmHeight + 4 * m_sizePixel.cy);
}

// Takes the first format whose text fits the width of each day, so the list should run from the
// longest to the shortest. If none fits, the last one stays. One day that is too narrow rules a
// format out for the whole range, which keeps the captions alike.
void CRuzaPlannerPrint::AdjustCaptionFormat(CDC* pDC) {
    const int nDays = GetViewDuration();
    CStringArray formats;
    GetCaptionFormatStrings(formats);
    for (INT_PTR f = 0; f < formats.GetSize(); ++f) {
        m_strCaptionFormat = formats[f];
        BOOL bFits = TRUE;
        for (int j = 0; j < nDays && j < (int)m_Rects.GetSize() && bFits; ++j) {
            const CString text = FormatDate(DayAfter(m_DateStart, j), m_strCaptionFormat);
            bFits = pDC->GetTextExtent(text).cx <= m_Rects[j].Width();
        }
        if (bFits) break;
    }
}

// Records for each piece whether it shows inside rect, which OnDrawAppointments later asks. The
// zero date turns the filter by day off.
void CRuzaPlannerPrint::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) {
    if (m_Apps.GetSize() == 0) return;
    const BOOL bFilter = !OleDateTimeEquals(date, COleDateTime(0.0));
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_Apps[i];
        if (pApp == NULL || (bFilter && !CRuzaPlannerView::IsAppointmentInDate(pApp, date))) continue;
        pApp->SetVisiblePrint(CRuzaPlannerView::PieceVisible(pApp->GetRectPrint(date), rect, bFullVisible), date);
    }
}

// ---------------------------------------------------------------- drawing

void CRuzaPlannerPrint::OnDrawPageHeader(CDC* pDC) {
    // An empty rectangle means that the layout left no header, so nothing is drawn.
    if (m_rectHeader.IsRectEmpty()) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    DrawHeaderBox(pDC);
    const CString text = GetPageHeaderText();
    if (!text.IsEmpty()) {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        CFont* pOldFont = pDC->SelectObject(&m_FontHeader);
        CRect r = m_rectHeader;
        r.DeflateRect(4 * sx, sy);
        // Format 0 writes from the top left and keeps line breaks, so the text can use both lines
        // the box was sized for.
        pDC->DrawText(text, r, 0);
        pDC->SelectObject(pOldFont);
        pDC->SetBkMode(nOldMode);
    }
    pDC->Draw3dRect(m_rectHeader, m_clrLine, m_clrLine);
}

void CRuzaPlannerPrint::OnDrawPageFooter(CDC* pDC) {
    if (m_rectFooter.IsRectEmpty()) return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&m_FontFooter);
    CRect r = m_rectFooter;
    r.DeflateRect(0, m_sizePixel.cy);
    CString text;
    SYSTEMTIME st = {};
    // If the time cannot be converted the text stays empty, and the page number is still printed.
    if (m_PrintTime.GetAsSystemTime(st)) {
        WCHAR date[100] = {}, time[100] = {};
        ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, NULL, date, 100);
        ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, NULL, time, 100);
        text = CString(date) + _T(" ") + time;
    }
    pDC->DrawText(text, r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    CString page;
    page.Format(_T("%d"), m_nCurrentPage);
    // The same rectangle serves both texts: the time stands at the right edge, the number in the
    // middle.
    pDC->DrawText(page, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
}

// Prints the appointments of a day, or the whole list for the zero date, where visibility is not
// asked. The result gathers flags about the pieces left out, and 0 means that none was.
BYTE CRuzaPlannerPrint::OnDrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date) {
    BYTE flags = 0;
    const BOOL bFilter = !OleDateTimeEquals(date, COleDateTime(0.0));
    for (INT_PTR i = 0; i < m_Apps.GetSize(); ++i) {
        CRuzaAppointment* pApp = m_Apps[i];
        if (pApp == NULL || (bFilter && !CRuzaPlannerView::IsAppointmentInDate(pApp, date))) continue;
        if (!bFilter || pApp->IsVisiblePrint(date)) {
            // The printer is set just for the duration of OnPrint, so an appointment keeps no
            // pointer to an object that may be gone after the job.
            pApp->SetPrinter(this);
            pApp->OnPrint(pDC, m_clrLine, m_clrText, m_sizePixel, 0);
            pApp->SetPrinter(NULL);
        } else if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) {
            // With a rectangle of zeros there is no position to compare with, so a hidden piece is
            // reported by flag 1 alone.
            flags |= 1;
        } else {
            // Tells hidden pieces that end above the area from the others: with rect.top at 400, a
            // piece ending at 300 gives 1 and one ending at 450 gives 2. Both flags can be set
            // together.
            flags |= pApp->GetRectPrint(date).bottom > rect.top ? 2 : 1;
        }
    }
    return flags;
}

void CRuzaPlannerPrint::OnDrawHeader(CDC* pDC, const CRect& rect, int /*nItemWidth*/) {
    pDC->FillRect(rect, &m_brGray);
}

void CRuzaPlannerPrint::OnDrawCaptionDate(CDC* pDC, const CRect& rect, const COleDateTime& date, BOOL bCenter,
                                          BOOL bUnderline, CBrush* pBrush) {
    OnDrawCaptionText(pDC, rect, FormatDate(date, m_strCaptionFormat), bCenter, bUnderline, pBrush);
}

void CRuzaPlannerPrint::OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, BOOL bCenter,
                                          BOOL bUnderline, CBrush* pBrush) {
    if (pBrush != NULL) pDC->FillRect(rect, pBrush);
    CRect r = rect;
    r.DeflateRect(2 * m_sizePixel.cx, 0);
    const COLORREF clrOld = pDC->SetTextColor(m_clrText);
    // Compact captions put the part before the first line break at the left and the part after it
    // in the centre, on the same line. Text after a second break is dropped. bCenter has no effect
    // in this mode.
    if (m_dwDrawFlags & FlagCompactCaptions) {
        const UINT nFormat = DT_SINGLELINE | DT_VCENTER;
        const int nBreak = text.Find(_T('\n'));
        if (nBreak >= 0) {
            CString second = text.Mid(nBreak + 1);
            const int nNext = second.Find(_T('\n'));
            if (nNext >= 0) second = second.Left(nNext);
            pDC->DrawText(text.Left(nBreak), r, nFormat);
            pDC->DrawText(second, r, nFormat | DT_CENTER);
        } else {
            pDC->DrawText(text, r, nFormat);
        }
    } else {
        // Without bCenter the text goes to the right edge, not the left.
        pDC->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | (bCenter ? DT_CENTER : DT_RIGHT));
    }
    pDC->SetTextColor(clrOld);
    if (bUnderline) {
        CPen* pOldPen = pDC->SelectObject(&m_penBlack);
        // The line runs at rect.bottom, just outside the filled area, so it is not covered by the
        // brush.
        pDC->MoveTo(rect.left, rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->SelectObject(pOldPen);
    }
}

void CRuzaPlannerPrint::DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS) {
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || pApp == NULL || pDS == NULL) return;
    const int sx = m_sizePixel.cx, sy = m_sizePixel.cy;
    CRect r = pDS->GetRect();
    COleDateTime s = pApp->GetStart(), f = pApp->GetFinish();
    CString ts = pApp->GetStartTimeText(), tf = pApp->GetFinishTimeText();
    const BOOL bLong = IsLong(pApp);
    // Decided before the times are changed for pieces at midnight, so only an appointment without
    // duration counts.
    const BOOL bSameTime = OleDateTimeEquals(s, f) && !bLong;
    const DWORD border = pDS->GetBorder();

    // A short piece of an appointment crossing midnight shows the day's end
    // or start, written as the appointment's own times (lower case).
    if (!bLong && !IsOneDay(s, f)) {
        // For an appointment from 22:00 to 2:00 the piece with the start is printed as 22:00 to
        // midnight and the piece with the finish as midnight to 2:00. A piece with both edges or
        // neither keeps the original times.
        CString midnight = FormatTime(RuzaPlannerDateOnly(f), 2, FALSE);
        midnight.MakeLower();
        if (border == CRuzaAppointmentDrawStruct::BorderStart) {
            f = RuzaPlannerDateOnly(f);
            tf = midnight;
        } else if (border == CRuzaAppointmentDrawStruct::BorderFinish) {
            s = RuzaPlannerDateOnly(f);
            ts = midnight;
        }
    }
    r.DeflateRect((bLong ? 3 : 5) * sx, 0);

    // Fill.
    const COLORREF clrBack = pApp->GetBackgroundColor();
    // A bar is always filled, with white if it has no colour of its own. A row without a colour
    // leaves what is already on the page.
    if (clrBack != CRuzaAppointment::kColorNotSet || bLong) {
        CBrush br(clrBack != CRuzaAppointment::kColorNotSet ? clrBack : RGB(255, 255, 255));
        pDC->FillRect(r, &br);
    }
    const COLORREF clrText = pApp->GetTextColor();
    const COLORREF clrOldText = pDC->SetTextColor(clrText != CRuzaAppointment::kColorNotSet ? clrText : m_clrText);

    // Frame of a bar.
    if (bLong) {
        CPen pen(PS_SOLID, 0, m_clrLine);
        CPen* pOldPen = pDC->SelectObject(&pen);
        DrawPieceFrame(pDC, r, border, TRUE);
        pDC->SelectObject(pOldPen);
    } else {
        // Time columns, as wide as the widest time of day.
        const int nSpace = pDC->GetTextExtent(_T(" ")).cx;
        // Without a start text neither column is drawn, and the description takes the full width.
        if (!ts.IsEmpty()) {
            const COleDateTime sample(2005, 1, 1, 23, 59, 0);
            // Both columns get the width of this sample, so times in rows below each other line
            // up.
            const int w = pDC->GetTextExtent(sample.Format(IsLocale24Hour() ? _T("%H:%M") : _T("%H:%M%p"))).cx;
            // The columns appear only as far as room is left. With w at 100 and a space of 20, a
            // width of 450 leaves 330 after the start, enough for the finish as well; a width of
            // 400 leaves 280, below 300, so only the start is shown.
            if (r.Width() >= 2 * w) {
                CRect tr(r.left, r.top + sy, r.left + w, r.bottom);
                pDC->DrawText(ts, tr, DT_RIGHT | DT_NOPREFIX);
                r.left = tr.right + nSpace;
                if (r.Width() >= 3 * w) {
                    tr = CRect(r.left, r.top + sy, r.left + w, r.bottom);
                    // For equal times the finish is not written, but its column is still used up,
                    // so the description begins where it does in other rows.
                    if (!bSameTime) pDC->DrawText(tf, tr, DT_RIGHT | DT_NOPREFIX);
                    r.left = tr.right + nSpace;
                }
            }
        }
    }

    // The description, centred on a bar that is wider than it.
    const CString& description = pApp->GetDescriptionRef();
    if (!description.IsEmpty()) {
        CRect dr(r.left + 4 * sx, r.top + sy, r.right - sx, r.bottom);
        if (bLong) {
            const int w = pDC->GetTextExtent(description).cx;
            // Half of the spare width goes in front: a text of 200 in a bar of 500 moves right by
            // 150. A text that is too long starts at the left edge.
            if (w < dr.Width()) dr.left += (dr.Width() - w) / 2;
        }
        // DT_NOPREFIX prints an ampersand in the description as it is, instead of underlining the
        // next letter.
        pDC->DrawText(description, dr, DT_NOPREFIX);
    }
    pDC->SetTextColor(clrOldText);
}
