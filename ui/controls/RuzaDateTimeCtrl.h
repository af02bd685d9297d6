// The date-time control: one date-and-time value edited in place as a row
// of parts (check box, day, month, year, hour, minute, second, AM/PM) in the
// order and with the separators of the user's locale, with a spin button and
// a drop-down calendar.
#pragma once

#include "afx/ctrls.h"
#include "core/oledate.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"

// Keeps the whole value in one COleDateTime, m_Date, and lets the user edit it a part at a time.
// The parts' types and rectangles sit in two parallel arrays under the same index, with m_iPartNum
// as the current one, so a change of the parts shown needs both arrays brought up to date. Keys,
// the wheel, the spin button and the calendar are the ways in for a change. FieldsOf and Store go
// between m_Date and separate numbers. Drawing goes through the owner-draw button's DrawItem.
class CRuzaCalendar;

class CRuzaDateTimeCtrl : public CButton {
    DECLARE_DYNAMIC(CRuzaDateTimeCtrl)
public:
    // Part types.
    enum PartType { PartNone = 0, PartCheck = 1, PartDay = 2, PartMonth = 3, PartYear = 4, PartHour = 5,
                    PartMinute = 6, PartAmPm = 7, PartSecond = 8 };
    // SetState flags.
    static constexpr UINT kSpin = 0x01, kDate = 0x02, kTime = 0x04, kCheckBox = 0x08, kDropButton = 0x10,
                          k24Hours = 0x20, kChecked = 0x40, kLocaleTime = 0x80, kSeconds = 0x100;

    CRuzaDateTimeCtrl();
    ~CRuzaDateTimeCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    virtual CString GetDisplayText();
    virtual void ReleaseDropButton();
    virtual void ToggleDropDown();
    virtual void OnDateChanged();

    DATE GetDate();
    // A DATE counts days from 30 December 1899 with the time as the fraction: 2.25 is 1 January
    // 1900, 06:00.
    void SetDate(DATE date);
    void SetState(UINT flags, UINT mask);
    void SetAutoResize(BOOL autoResize);
    void AdjustControl();
    void SetTextColor(COLORREF color, BOOL redraw = TRUE);
    void SetBackgroundColor(COLORREF color, BOOL redraw = TRUE);
    // The date comes by value, so it stays valid even if the calendar's own copy goes away during
    // the closing.
    void CloseCalendar(COleDateTime date);
    void SetFirstDayOfWeek(int day) { m_nFirstDayOfWeek = day; }
    // Only stores the limit: a value already in m_Date is neither checked nor moved here, and
    // nothing is redrawn. The same holds for SetMaxDate.
    void SetMinDate(const COleDateTime& date) { m_MinDate = date; }
    void SetMaxDate(const COleDateTime& date) { m_MaxDate = date; }
    void SetKeepProcessLocale(BOOL keep) { m_bKeepProcessLocale = keep; }
    // The year matters for February: 29 days in 2024, 28 in 2023.
    static int GetDaysInMonth(int month, int year);

    // Queries for the owner, the looks and tests.
    COleDateTime GetValue() const { return m_Date; }
    BOOL IsChecked() const { return m_bChecked; }
    int GetPartCount() const { return m_nPartsCount; }
    int GetPartType(int index) const { return index >= 0 && index < m_nPartsCount ? m_arPartsOrder[index] : PartNone; }
    // Bounded by the array's size, not by m_nPartsCount: with five parts, index 6 returns the
    // rectangle stored in that slot, while GetPartType(6) gives PartNone.
    CRect GetPartRect(int index) const { return index >= 0 && index < 8 ? m_arPartRects[index] : CRect(); }
    int GetCurrentPartIndex() const { return m_iPartNum; }
    int GetCurrentPartType() const { return m_CurrPartType; }
    CString GetPartText(const COleDateTime& date, int index);
    CString GetSeparatorAfter(int index) const;
    CRect GetDropButtonRect() const { return m_rectDropButton; }
    CRect GetCheckBoxRect() const { return m_rectCheck; }
    CRuzaCalendar* GetDropCalendar() const { return m_pPopup; }
    BOOL Is24Hours() const { return m_b24HoursFormat; }
    CString GetAmDesignator() const { return m_strAM; }
    CString GetPmDesignator() const { return m_strPM; }

    // In English, March reads Mar, March or 03. There is no initialiser here, so the constructor
    // has to set it.
    int m_monthFormat;  // 0 "%b", 1 "%B", 2 "%m"
    BOOL m_bVisualManagerStyle;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A control from a dialog template is attached to a window that already exists, so it passes
    // through here but gets no OnCreate.
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // A dialog keeps the arrow keys for moving between its controls unless the control asks for
    // them in this answer; OnKeyDown depends on it.
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnCancelMode();
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Plain numbers without initialisers, so fill every member before use. They can hold a date
    // that does not exist, such as 31 February, which a COleDateTime cannot represent.
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    Fields FieldsOf(const COleDateTime& d) const;
    BOOL Store(const Fields& f, BOOL notifyAlways);
    BOOL IsDateInRange(const COleDateTime& date) const;
    void BuildParts();
    void RecalcLayout(CRect rect);
    // Texts differ in width, May against September, so measuring a widest date lets the parts keep
    // their places while the value changes.
    void CalcWidestDate(CDC* pDC);
    void CalcPartRects(CDC* pDC);
    CString GetPartFormat(int type) const;
    int HitTestPart(CPoint point) const;
    void SelectPart(int index);
    void NextPart(BOOL forward);
    void ChangePartValue(int delta);
    void SetPartLimit(BOOL minimum);
    void OnDigitKey(int digit);
    void OnMonthLetter(UINT key);
    void OnAmPmLetter(UINT key);
    void ToggleCheck();
    void RedrawPart(int index);
    void RedrawParts();
    COleDateTime MakeZero() const { return COleDateTime(); }

    BOOL m_b2DigitsInYear = TRUE;
    int m_iYearPos = 2090;
    BOOL m_showCheck = TRUE;
    BOOL m_showDropButton = TRUE;
    BOOL m_showDate = TRUE;
    BOOL m_showTime = TRUE;
    BOOL m_spinButton = TRUE;
    BOOL m_bAutoResize = TRUE;
    // By the WM_SETFONT convention the font still belongs to the sender, so a handle received that
    // way must not be deleted here.
    HFONT m_hFont = NULL;
    CRect m_rectCheck;
    CRect m_rectDropButton;
    CRect m_rectParts;
    COleDateTime m_Date;
    COleDateTime m_MinDate;
    COleDateTime m_MaxDate;
    // Repeats the type found at m_iPartNum, so the two must change together. At the start they
    // agree: with no parts, GetPartType(0) is PartNone too.
    int m_CurrPartType = PartNone;
    int m_iPartNum = 0;
    BOOL m_bCheckBoxIsAvailable = FALSE;
    BOOL m_bChecked = TRUE;
    // Eight slots hold one of each part type except PartNone.
    int m_arPartsOrder[8] = {};
    CRect m_arPartRects[8];
    int m_nPartsCount = 0;
    BOOL m_b24HoursFormat = FALSE;  // taken from the locale's ITIME at construction
    BOOL m_bLocaleTimeFormat = TRUE;
    BOOL m_bShowSeconds = FALSE;
    BOOL m_bIsFocused = FALSE;
    CString m_strDateSeparator;
    CString m_strTimeSeparator;
    // 0 is itself a digit, so -1 stands for none.
    int m_iPrevDigit = -1;
    CRuzaSpinButtonCtrl m_wndSpin;
    CRuzaCalendar* m_pPopup = NULL;
    BOOL m_bDropButtonIsPressed = FALSE;
    BOOL m_bMouseOnDropButton = FALSE;
    BOOL m_bMouseOnCheckBox = FALSE;
    int m_iControlWidth = 0;
    int m_iControlHeight = 0;
    CString m_strAM;
    CString m_strPM;
    COleDateTime m_WidestDate;
    int m_iYearDigits = 0;
    int m_nFirstDayOfWeek = 1;
    BOOL m_bCreatedByClass = FALSE;
    // RGB leaves the top byte zero, so -1 cannot be mistaken for a real colour, white included.
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBackground = (COLORREF)-1;
    // Windows sends WM_MOUSELEAVE once per TrackMouseEvent request, so the request has to be made
    // again after each leave.
    BOOL m_bTracked = FALSE;
    BOOL m_bKeepProcessLocale = FALSE;
};
