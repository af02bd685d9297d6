// A grid item holding a date and time: shown in the user's short date and
// time formats, edited with the date-time control placed over the cell.
#pragma once

#include "ui/grid/RuzaGridItem.h"

class COleDateTime;
class CRuzaDateTimeCtrl;

class CRuzaGridDateTimeItem : public CRuzaGridItem {
    DECLARE_SERIAL(CRuzaGridDateTimeItem)
public:
    // Which parts the text and the editor show (m_dwDateTimeParts).
    static constexpr DWORD kPartDate = 0x2;
    static constexpr DWORD kPartTime = 0x4;

    // A VT_DATE value 0.0, both parts shown.
    CRuzaGridDateTimeItem();
    ~CRuzaGridDateTimeItem() override;

    // The control's parts and their flags for the item's parts.
    void ApplyDateTimeParts(CRuzaDateTimeCtrl& ctrl);

    DWORD GetDateTimeParts() const { return m_dwDateTimeParts; }
    void SetDateTimeParts(DWORD dwParts) {
        m_dwDateTimeParts = dwParts;
        SetTextStale(TRUE);
    }
    // Sets the value as a VT_DATE.
    void SetDate(DATE date, BOOL bRedraw = TRUE);
    DATE GetDate() const;

    void OnDrawValue(CDC* pDC, CRect rect) override;
    // Empty for a value that is no date a calendar can show (NaN, out of
    // range): it is never formatted from an unset time.
    CString FormatItem() override;
    BOOL OnUpdateValue() override;
    CWnd* CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat) override;
    BOOL PushChar(UINT nChar) override;
    void OnExtraNotify(int) override { Redraw(); }
    void OnExtraNotify2(int) override { Redraw(); }
    void AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) override;
    // The base record, then the parts. A record whose value is neither
    // empty nor a date is refused; a refused or cut record leaves the item
    // as it was.
    BOOL ReadFromArchive(CArchive& ar, BOOL bSkip) override;
    void WriteToArchive(CArchive& ar) override;

    // The month style the editor takes from the user's short date format:
    // 1 names, 0 abbreviations, 2 numbers.
    static int MonthStyleOf(const CString& strShortDate);

private:
    // The edited value with the parts the editor did not show taken from
    // the value before.
    DATE KeepHiddenPart(const COleDateTime& dateOld, DATE dateEdited) const;

    // 2: the date only, 4: the time only, otherwise both.
    DWORD m_dwDateTimeParts;
};
