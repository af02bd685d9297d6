// Prints the planner's appointments on one page: the base keeps what every
// page layout shares (the appointments of the printed range, the printer
// fonts and the screen-to-printer scale, the page header and footer, the
// day cells, the caption format that fits, captions and the drawing of one
// appointment piece). The layouts (day, week, month, day beside week)
// derive from it. One object serves one print job.
#pragma once

#include "core/collections.h"
#include "core/oledate.h"
#include "gdi/afxgdi.h"

class CDC;
class CPrintInfo;
class CRuzaAppointment;
class CRuzaAppointmentDrawStruct;
class CRuzaPlannerManagerCtrl;

class CRuzaPlannerPrint : public CObject {
    DECLARE_DYNCREATE(CRuzaPlannerPrint)
public:
    typedef CArray<CRuzaAppointment*, CRuzaAppointment*> XAppointmentArray;

    // Drawing flags the printing reads.
    enum { FlagWeekBar = 0x0200, FlagBoldCaptions = 0x0400, FlagCompactCaptions = 0x0800 };

    CRuzaPlannerPrint();
    // Deletes the job's own occurrence copies and empties the print pieces
    // of the other appointments.
    ~CRuzaPlannerPrint() override;

    virtual void SetCompressWeekend(BOOL /*bCompress*/) {}
    virtual BOOL IsCompressWeekend() const { return FALSE; }
    virtual void SetDrawTimeFinish(BOOL /*bDraw*/) {}
    virtual BOOL IsDrawTimeFinish() const { return TRUE; }

    // The dialog offers page 1 only: no page range, no selection.
    virtual void OnPreparePrinting(CPrintInfo* pInfo);
    // Takes the control's dates, hours, flags, appointments and font.
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuzaPlannerManagerCtrl* pCtrl);
    // Lays the page out on the first call, then the page header and footer.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void SetDrawPageHeader(BOOL bDraw) { m_bDrawPageHeader = bDraw; }
    virtual void SetDrawPageFooter(BOOL bDraw) { m_bDrawPageFooter = bDraw; }
    // The printed range from the date; the base keeps the control's range.
    virtual void SetDate(const COleDateTime& /*date*/) {}
    // Caption date formats, longest first.
    virtual void GetCaptionFormatStrings(CStringArray& /*formats*/) {}
    virtual CString GetPageHeaderText() const { return CString(); }

    // The layout steps.
    virtual void AdjustLayout(CDC* pDC, CPrintInfo* pInfo);
    virtual void AdjustPageRect(CDC* /*pDC*/, CRect& /*rectPage*/) {}
    virtual void AdjustRects() {}
    virtual void AdjustAppointments() {}
    virtual void AdjustPageHeader(CDC* pDC);
    virtual void AdjustPageFooter(CDC* pDC);
    virtual void AdjustCaptionFormat(CDC* pDC);
    // Marks the appointments of date (every one for the zero date) whose
    // printed rectangle shows in rect: wholly, above its bottom edge, with
    // bFullVisible, else more than one pixel high.
    virtual void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible);

    // The drawing steps.
    virtual void OnDrawPageHeader(CDC* pDC);
    virtual void OnDrawPageFooter(CDC* pDC);
    virtual void OnDrawClient(CDC* /*pDC*/) {}
    // Draws the visible pieces; answers 1 (more above) and 2 (more below)
    // for hidden ones of a date.
    virtual BYTE OnDrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date);
    virtual void OnDrawHeader(CDC* pDC, const CRect& rect, int nItemWidth);
    virtual void OnDrawCaptionDate(CDC* pDC, const CRect& rect, const COleDateTime& date, BOOL bCenter,
                                   BOOL bUnderline, CBrush* pBrush);
    virtual void OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, BOOL bCenter, BOOL bUnderline,
                                   CBrush* pBrush);
    // One printed piece of an appointment (the appointment calls it back).
    virtual void DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS);

    // Our own, for a storage about to free appointments the job holds: the
    // one appointment, or every stored one (the job's own occurrence
    // copies stay), leaves the job before it is freed.
    virtual void RemoveAppointment(CRuzaAppointment* pApp);
    virtual void RemoveStoredAppointments();

    // The number of printed days.
    int GetViewDuration() const;

    // What the layout settled, for the hosts and their tests.
    const XAppointmentArray& GetAppointments() const { return m_Apps; }
    const CRect& GetPageRect() const { return m_rectPage; }
    const CRect& GetHeaderRect() const { return m_rectHeader; }
    const CRect& GetFooterRect() const { return m_rectFooter; }
    const CArray<CRect, CRect&>& GetCells() const { return m_Rects; }
    const CSize& GetPixelScale() const { return m_sizePixel; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    const CString& GetCaptionFormat() const { return m_strCaptionFormat; }
    const COleDateTime& GetDate() const { return m_Date; }
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }
    const COleDateTime& GetPrintTime() const { return m_PrintTime; }
    BOOL IsDrawPageHeader() const { return m_bDrawPageHeader; }
    BOOL IsDrawPageFooter() const { return m_bDrawPageFooter; }
    double GetFirstHour() const { return m_dFirstHour; }
    double GetLastHour() const { return m_dLastHour; }

    // Date texts of the user's locale (empty for a date that is not valid).
    static CString FormatDate(const COleDateTime& date, LPCTSTR picture);

protected:
    // The date of day nDay after date's day (00:00:00).
    static COleDateTime DayAfter(const COleDateTime& date, int nDay);
    static BOOL IsLong(const CRuzaAppointment* pApp);
    // A piece's frame in the selected pen: a rectangle, or for a bar that
    // goes on, its top and bottom and the edges of the ends it shows.
    void DrawPieceFrame(CDC* pDC, const CRect& r, DWORD border, BOOL bBar) const;
    // The header rectangle filled light grey inside a black frame.
    void DrawHeaderBox(CDC* pDC);
    // The frame around a layout: frame widened by one scaled pixel, black.
    void DrawPageFrame(CDC* pDC, CRect frame);

    XAppointmentArray m_Apps;
    CRect m_rectPage;
    int m_nCaptionHeight = 0;
    COleDateTime m_Date;
    COleDateTime m_DateStart;
    COleDateTime m_DateEnd;
    CArray<CRect, CRect&> m_Rects;
    CBrush m_brWhite;
    CBrush m_brGray;
    CBrush m_brDarkGray;
    CPen m_penBlack;
    COLORREF m_clrLine = RGB(0, 0, 0);
    COLORREF m_clrText = RGB(0, 0, 0);
    CSize m_sizePixel;
    CRect m_rectHeader;
    CRect m_rectFooter;
    BOOL m_bDrawPageHeader = TRUE;
    BOOL m_bDrawPageFooter = TRUE;
    CFont m_Font;
    CFont m_FontBold;
    CFont m_FontVert;
    CFont m_FontHeader;
    CFont m_FontFooter;
    COleDateTime m_PrintTime;
    int m_nCurrentPage = 0;
    CString m_strCaptionFormat;
    BOOL m_bLayoutNeeded = TRUE;
    DWORD m_dwDrawFlags = 0;
    double m_dFirstHour = 0.0;
    double m_dLastHour = 23.0;
};
