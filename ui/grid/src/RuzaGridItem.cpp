// The grid item's value model and the text of its values.
#include "ui/grid/RuzaGridItem.h"

#include <cwchar>
#include <string>

namespace {

// Format strings of the item values.
const CString strFormatI2(_T("%d"));
const CString strFormatI4(_T("%ld"));
const CString strFormatUI1UI2(_T("%u"));
const CString strFormatUI4(_T("%u"));
const CString strFormatR4(_T("%.2f"));
const CString strFormatR8(_T("%.2lf"));
const CString strScanR4(_T("%f"));
const CString strScanR8(_T("%lf"));

// wcstol with base 10 in the 32-bit data model.
LONG ReadLong(LPCTSTR text) {
    const wchar_t* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    bool clamped = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!clamped) value = value * 10 + (*p - '0');
        if (value > 0x80000000LL) clamped = true;
    }
    if (negative) return clamped || -value < -0x80000000LL ? (LONG)(-0x7FFFFFFF - 1) : (LONG)-value;
    return clamped || value > 0x7FFFFFFFLL ? (LONG)0x7FFFFFFF : (LONG)value;
}

// Reads the value in the given type: its member when it already has the
// type, otherwise a converted copy; a failed conversion raises the COM error.
VARIANT ReadAs(const VARIANT& value, VARTYPE vt) {
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &value, 0, vt);
    if (FAILED(hr)) _com_issue_error(hr);
    return out;
}

// A VT_CY or VT_DECIMAL value as text; empty when the conversion fails.
CString ToText(const VARIANT& value) {
    VARIANT text;
    VariantInit(&text);
    CString out;
    if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.vt == VT_BSTR && text.bstrVal != NULL)
        out = text.bstrVal;
    VariantClear(&text);
    return out;
}

// Text into a VT_CY or VT_DECIMAL value; an empty text counts as "0".
BOOL FromText(VARIANT& target, const CString& text, VARTYPE vt) {
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(text.IsEmpty() ? _T("0") : text.GetString());
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &source, 0, vt);
    VariantClear(&source);
    if (FAILED(hr)) {
        VariantClear(&converted);
        return FALSE;
    }
    VariantClear(&target);
    target = converted;
    return TRUE;
}

}  // namespace

const CString& CRuzaGridItem::TrueText() {
    static const CString text(_T("True"));
    return text;
}

const CString& CRuzaGridItem::FalseText() {
    static const CString text(_T("False"));
    return text;
}

CRuzaGridItem::CRuzaGridItem() : m_dwUserData(0), m_lstChoices(10), m_dwItemFlags(0) {
    VariantInit(&m_varItemValue);
    Init();
    InitFlags();
}

CRuzaGridItem::CRuzaGridItem(const VARIANT& value, DWORD_PTR data, LPCTSTR mask, LPCTSTR maskTemplate,
                             LPCTSTR allowedChars)
    : m_dwUserData(data),
      m_strMask(mask != NULL ? mask : _T("")),
      m_strMaskTemplate(maskTemplate != NULL ? maskTemplate : _T("")),
      m_strAllowedChars(allowedChars != NULL ? allowedChars : _T("")),
      m_lstChoices(10),
      m_dwItemFlags(0) {
    VariantInit(&m_varItemValue);
    const HRESULT hr = VariantCopy(&m_varItemValue, &value);
    if (FAILED(hr)) _com_issue_error(hr);
    Init();
    InitFlags();
    m_bTextStale = TRUE;
    if (value.vt == VT_BOOL) m_bEditable = FALSE;
}

CRuzaGridItem::~CRuzaGridItem() { VariantClear(&m_varItemValue); }

void CRuzaGridItem::Init() {
    m_pOwnerRow = NULL;
    m_nColumn = -1;
    m_bIsEnabled = TRUE;
    m_bEditable = TRUE;
    m_bReadOnlyEdit = FALSE;
    m_bIsSelected = FALSE;
    m_bEditing = FALSE;
    m_pEditWnd = NULL;
    m_pComboWnd = NULL;
    m_pSpinWnd = NULL;
    m_bDropped = FALSE;
    m_bTextClipped = FALSE;
    m_nComboMinWidth = 50;
    m_nDropDownHeight = 400;
    m_rectItem.SetRectEmpty();
    m_rectDropButton.SetRectEmpty();
    m_nSpinMin = 0;
    m_nSpinMax = 0;
    m_clrBack = (COLORREF)-1;
    m_clrFore = (COLORREF)-1;
    m_nImageIndex = -1;
    m_pMergedCells = NULL;
    m_nDataBarValue = -1;
    m_nColorScaleValue = -1;
    m_nStateIconValue = -1;
    m_bTextStale = FALSE;
}

void CRuzaGridItem::InitFlags() { m_dwItemFlags = m_varItemValue.vt == VT_BOOL ? 0x21 : 0x20; }

const CString& CRuzaGridItem::GetLabel() {
    if (m_bTextStale) {
        m_strDisplayText = FormatItem();
        m_bTextStale = FALSE;
    }
    return m_strDisplayText;
}

void CRuzaGridItem::SetValue(const VARIANT& value, BOOL redraw) {
    if (m_varItemValue.vt != VT_EMPTY && m_varItemValue.vt != value.vt) return;
    const HRESULT hr = VariantCopy(&m_varItemValue, &value);
    if (FAILED(hr)) _com_issue_error(hr);
    m_bTextStale = TRUE;
    if (redraw) Redraw();
}

void CRuzaGridItem::Redraw() {
    // Only a row of a grid with a window can show the item.
    if (m_pOwnerRow == NULL) return;
}

void CRuzaGridItem::SetTextColor(COLORREF color, BOOL redraw) {
    m_clrFore = color;
    if (redraw) Redraw();
}

void CRuzaGridItem::SetImage(int image, BOOL redraw) {
    m_nImageIndex = image;
    if (redraw) Redraw();
}

CString CRuzaGridItem::FormatItem() {
    const VARIANT& v = m_varItemValue;
    CString text;
    switch (v.vt) {
    case VT_I2: {
        VARIANT r = ReadAs(v, VT_I2);
        text.Format(strFormatI2, (int)r.iVal);
        break;
    }
    case VT_I4:
    case VT_INT: {
        VARIANT r = ReadAs(v, VT_I4);
        text.Format(strFormatI4, r.lVal);
        break;
    }
    case VT_R4: {
        VARIANT r = ReadAs(v, VT_R4);
        text.Format(strFormatR4, (double)r.fltVal);
        break;
    }
    case VT_R8: {
        VARIANT r = ReadAs(v, VT_R8);
        text.Format(strFormatR8, r.dblVal);
        break;
    }
    case VT_CY:
    case VT_DECIMAL:
        text = ToText(v);
        break;
    case VT_DATE: {
        BSTR s = NULL;
        if (SUCCEEDED(VarBstrFromDate(v.date, LOCALE_USER_DEFAULT, 0, &s)) && s != NULL) text = s;
        SysFreeString(s);
        break;
    }
    case VT_BSTR:
        if (v.bstrVal != NULL) text = v.bstrVal;
        break;
    case VT_BOOL:
        text = v.boolVal == VARIANT_TRUE ? TrueText() : FalseText();
        break;
    case VT_UI1:
        text.Format(strFormatUI1UI2, (unsigned)v.bVal);
        break;
    case VT_UI2:
        text.Format(strFormatUI1UI2, (unsigned)v.uiVal);
        break;
    case VT_UI4:
    case VT_UINT:
        text.Format(strFormatUI4, (unsigned)v.ulVal);
        break;
    case VT_I8:
        text = std::to_wstring((long long)v.llVal).c_str();
        break;
    case VT_UI8:
        text = std::to_wstring((unsigned long long)v.ullVal).c_str();
        break;
    default:
        break;
    }
    return text;
}

BOOL CRuzaGridItem::TextToValue(const CString& text) {
    VARIANT& v = m_varItemValue;
    switch (v.vt) {
    case VT_I2:
        v.iVal = (SHORT)ReadLong(text);
        return TRUE;
    case VT_I4:
    case VT_INT:
        v.vt = VT_I4;
        v.lVal = ReadLong(text);
        return TRUE;
    case VT_R4: {
        float f = 0.0f;
        if (!text.IsEmpty()) swscanf(text.GetString(), strScanR4.GetString(), &f);
        v.fltVal = f;
        return TRUE;
    }
    case VT_R8: {
        double d = 0.0;
        if (!text.IsEmpty()) swscanf(text.GetString(), strScanR8.GetString(), &d);
        v.dblVal = d;
        return TRUE;
    }
    case VT_CY:
    case VT_DECIMAL:
        return FromText(v, text, v.vt);
    case VT_BSTR: {
        BSTR s = SysAllocString(text.GetString());
        SysFreeString(v.bstrVal);
        v.bstrVal = s;
        return TRUE;
    }
    case VT_BOOL:
        v.boolVal = text == TrueText() ? VARIANT_TRUE : VARIANT_FALSE;
        return TRUE;
    case VT_UI1: {
        const LONG n = ReadLong(text);
        if (n < 0 || n > 255) return FALSE;
        v.bVal = (BYTE)n;
        return TRUE;
    }
    case VT_UI2:
        v.uiVal = (USHORT)(ReadLong(text) & 0xFFFF);
        return TRUE;
    case VT_UI4:
    case VT_UINT:
        v.ulVal = (ULONG)ReadLong(text);
        return TRUE;
    case VT_I8:
        v.llVal = (LONGLONG)wcstoll(text.GetString(), NULL, 10);
        return TRUE;
    case VT_UI8:
        v.ullVal = (ULONGLONG)(LONGLONG)wcstoll(text.GetString(), NULL, 10);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CRuzaGridItem::ChangeType(const VARIANT& model) {
    if (&model == &m_varItemValue && model.vt == m_varItemValue.vt) return TRUE;
    const HRESULT hr = VariantChangeType(&m_varItemValue, &model, 0, model.vt);
    return SUCCEEDED(hr);
}
