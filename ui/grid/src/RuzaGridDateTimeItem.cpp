#include "ui/grid/RuzaGridDateTimeItem.h"

#include "core/archive.h"
#include "core/nls.h"
#include "core/oledate.h"
#include "ui/controls/RuzaDateTimeCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridRow.h"
#include "RuzaGridItemSnapshot.h"

#include <cmath>

IMPLEMENT_SERIAL(CRuzaGridDateTimeItem, CRuzaGridItem, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kDateTimeEditorId = 1;
// The control's flags for the date part (with its drop button) and for the
// time part (in the locale's time format).
constexpr UINT kEditorDateFlags = CRuzaDateTimeCtrl::kDate | CRuzaDateTimeCtrl::kDropButton;
constexpr UINT kEditorTimeFlags = CRuzaDateTimeCtrl::kTime | CRuzaDateTimeCtrl::kLocaleTime;
// Every flag but the seconds: those the item sets or clears.
constexpr UINT kEditorFlagMask = 0xBF;
constexpr int kDateTimeMaxLocaleText = 260;
constexpr DWORD kDateTimeItemFlags = 0x20;

VARIANT DateVariant(DATE date) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DATE;
    v.date = date;
    return v;
}

// The value read as a double; NaN for a value that cannot be read as one.
double ValueAsDouble(const VARIANT& value) {
    if (value.vt == VT_DATE) return value.date;
    if (value.vt == VT_R8) return value.dblVal;
    VARIANT copy;
    VariantInit(&copy);
    double d = std::nan("");
    if (SUCCEEDED(::VariantChangeType(&copy, &value, 0, VT_R8))) d = copy.dblVal;
    VariantClear(&copy);
    return d;
}

CString LocaleText(int (*format)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int), DWORD dwFlags,
                   const SYSTEMTIME& st) {
    WCHAR buffer[kDateTimeMaxLocaleText] = {};
    if (format(LOCALE_USER_DEFAULT, dwFlags, &st, NULL, buffer, kDateTimeMaxLocaleText) <= 0) return CString();
    return CString(buffer);
}

}  // namespace

CRuzaGridDateTimeItem::CRuzaGridDateTimeItem() : CRuzaGridItem(DateVariant(0.0)), m_dwDateTimeParts(0) {
    SetFlags(kDateTimeItemFlags);
}

CRuzaGridDateTimeItem::~CRuzaGridDateTimeItem() = default;

void CRuzaGridDateTimeItem::SetDate(DATE date, BOOL bRedraw) { SetValue(DateVariant(date), bRedraw); }

DATE CRuzaGridDateTimeItem::GetDate() const { return ValueAsDouble(GetValue()); }

void CRuzaGridDateTimeItem::ApplyDateTimeParts(CRuzaDateTimeCtrl& ctrl) {
    DWORD dwParts = m_dwDateTimeParts;
    if ((dwParts & (kPartDate | kPartTime)) == 0) dwParts |= kPartDate | kPartTime;
    UINT flags = 0;
    if (dwParts & kPartDate) flags |= kEditorDateFlags;
    if (dwParts & kPartTime) flags |= kEditorTimeFlags;
    ctrl.SetState(flags, kEditorFlagMask);
}

void CRuzaGridDateTimeItem::OnDrawValue(CDC* pDC, CRect rect) { CRuzaGridItem::OnDrawValue(pDC, rect); }

CString CRuzaGridDateTimeItem::FormatItem() {
    const double dValue = ValueAsDouble(GetValue());
    SYSTEMTIME st = {};
    // A value no calendar can show (NaN, out of range, from an archive or a
    // paste) converts to no time at all: it shows nothing, not an unset one.
    if (std::isnan(dValue) || !::VariantTimeToSystemTime(dValue, &st)) return CString();
    const CString strDate = LocaleText(&GetDateFormatW, DATE_SHORTDATE, st);
    const CString strTime = LocaleText(&GetTimeFormatW, TIME_NOSECONDS, st);
    if (m_dwDateTimeParts == kPartDate) return strDate;
    if (m_dwDateTimeParts == kPartTime) return strTime;
    CString strText = strDate;
    if (!strTime.IsEmpty()) {
        if (!strDate.IsEmpty()) strText += _T(" ");
        strText += strTime;
    }
    return strText;
}

int CRuzaGridDateTimeItem::MonthStyleOf(const CString& strShortDate) {
    if (strShortDate.Find(_T("MMMM")) >= 0) return 1;
    if (strShortDate.Find(_T("MMM")) >= 0) return 0;
    return 2;
}

CWnd* CRuzaGridDateTimeItem::CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return NULL;
    CRuzaDateTimeCtrl* pCtrl = new CRuzaDateTimeCtrl;
    pCtrl->SetAutoResize(FALSE);
    CRect rectSpin;
    AdjustInPlaceEditRect(rectEdit, rectSpin);
    if (!pCtrl->Create(_T(""), WS_CHILD | WS_VISIBLE, rectEdit, pGrid, kDateTimeEditorId)) {
        delete pCtrl;
        return NULL;
    }
    pCtrl->SetFont(pGrid->GetFont());

    WCHAR szFormat[kDateTimeMaxLocaleText] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, szFormat, kDateTimeMaxLocaleText);
    pCtrl->m_monthFormat = MonthStyleOf(CString(szFormat));

    ApplyDateTimeParts(*pCtrl);
    const double dValue = ValueAsDouble(GetValue());
    if (!std::isnan(dValue)) pCtrl->SetDate(dValue);
    if (pGrid->IsVMMode()) pCtrl->SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);

    const RUZA_GRID_COLOR_DATA& colors = pGrid->GetColorTheme();
    pCtrl->SetTextColor(colors.m_clrText != (COLORREF)-1 ? colors.m_clrText : GetGlobalData().colorWindowText, FALSE);
    pCtrl->SetBackgroundColor(
        colors.m_clrBackground != (COLORREF)-1 ? colors.m_clrBackground : GetGlobalData().colorWindow, FALSE);
    bDefaultFormat = FALSE;
    return pCtrl;
}

void CRuzaGridDateTimeItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) {
    CRuzaGridItem::AdjustInPlaceEditRect(rectEdit, rectSpin);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL && (GetFlags() & kMultiLine) == 0) {
        const DWORD dwAlign = GetFlags() & kVertAlignMask;
        const int nMargin = pGrid->GetEditTopMargin();
        if (dwAlign == kAlignVCenter || dwAlign == 0)
            rectEdit.bottom -= nMargin + 1;
        else if (dwAlign == kAlignTop)
            rectEdit.bottom -= 2 * nMargin + 1;
    }
    rectEdit.bottom += 1;
}

DATE CRuzaGridDateTimeItem::KeepHiddenPart(const COleDateTime& dateOld, DATE dateEdited) const {
    // The control answers midnight for a date it edits without its time,
    // and today for a time without its date: the part it did not show keeps
    // the value it had, which would otherwise be lost.
    const COleDateTime edited(dateEdited);
    if (dateOld.GetStatus() != COleDateTime::valid || edited.GetStatus() != COleDateTime::valid) return dateEdited;
    DWORD dwParts = m_dwDateTimeParts & (kPartDate | kPartTime);
    if (dwParts == 0) dwParts = kPartDate | kPartTime;
    if (dwParts == kPartDate)
        return COleDateTime(edited.GetYear(), edited.GetMonth(), edited.GetDay(), dateOld.GetHour(), dateOld.GetMinute(),
                            dateOld.GetSecond())
            .m_dt;
    if (dwParts == kPartTime)
        return COleDateTime(dateOld.GetYear(), dateOld.GetMonth(), dateOld.GetDay(), edited.GetHour(),
                            edited.GetMinute(), dateOld.GetSecond())
            .m_dt;
    // Both shown: the seconds the control does not show stay.
    return COleDateTime(edited.GetYear(), edited.GetMonth(), edited.GetDay(), edited.GetHour(), edited.GetMinute(),
                        dateOld.GetSecond())
        .m_dt;
}

BOOL CRuzaGridDateTimeItem::OnUpdateValue() {
    CRuzaDateTimeCtrl* pCtrl = DYNAMIC_DOWNCAST(CRuzaDateTimeCtrl, GetEditWnd());
    if (pCtrl == NULL || pCtrl->GetSafeHwnd() == NULL) return TRUE;
    const COleDateTime dateOld(ValueAsDouble(GetValue()));
    const DATE dateNew = KeepHiddenPart(dateOld, pCtrl->GetDate());
    if (IsUpdateDataOnEndEdit()) {
        // Directly: SetValue would end the edit this is part of.
        VariantClear(&m_varItemValue);
        m_varItemValue = DateVariant(dateNew);
        SetTextStale(TRUE);
    }
    if (!(dateOld == COleDateTime(dateNew))) OnItemChanged();
    return TRUE;
}

BOOL CRuzaGridDateTimeItem::PushChar(UINT nChar) {
    CWnd* pEdit = GetEditWnd();
    // The read-only edit flag does not stop the control taking the key.
    if (IsEnabled() && IsAllowEdit()) {
        if (pEdit != NULL && pEdit->GetSafeHwnd() != NULL)
            pEdit->SendMessage(WM_KEYDOWN, (WPARAM)(UINT)::towupper((wint_t)nChar));
        return TRUE;
    }
    OnEndEdit();
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL && pGrid->GetSafeHwnd() != NULL && ::GetCapture() == pGrid->GetSafeHwnd())
        pGrid->ReleaseMouseCapture();
    return FALSE;
}

BOOL CRuzaGridDateTimeItem::ReadFromArchive(CArchive& ar, BOOL bSkip) {
    if (bSkip) {
        if (!CRuzaGridItem::ReadFromArchive(ar, TRUE)) return FALSE;
        DWORD dwParts = 0;
        ar >> dwParts;
        return TRUE;
    }
    return ReadItemRecordAtomically(*this, [&] {
        if (!CRuzaGridItem::ReadFromArchive(ar, FALSE)) return FALSE;
        DWORD dwParts = 0;
        ar >> dwParts;
        // The value keeps the kind's type: a record of another kind's value
        // is refused. NaN and out-of-range dates are kept and show nothing.
        const VARTYPE vt = GetValue().vt;
        if (vt != VT_DATE && vt != VT_EMPTY) return FALSE;
        m_dwDateTimeParts = dwParts;
        SetTextStale(TRUE);
        return TRUE;
    });
}

void CRuzaGridDateTimeItem::WriteToArchive(CArchive& ar) {
    CRuzaGridItem::WriteToArchive(ar);
    ar << (DWORD)m_dwDateTimeParts;
}
