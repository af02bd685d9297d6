// The grid item: construction, the value and its text, the merged range,
// selection, hit testing and the archive record.
#include "ui/grid/RuzaGridItem.h"

#include "afx/lbcombo.h"
#include "core/archive.h"
#include "core/file.h"
#include "core/oledate.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaGridRow.h"

#include <cwchar>
#include <string>

// A grid cell holds its value as a VARIANT, and the type tag steers both directions: FormatItem
// turns the value into text, and TextToValue parses typed text according to that tag. The text is
// cached; changes of the value or of the merged range mark it stale, and GetLabel formats it again
// on demand. The grid is reached through the owner row, so an item without a row falls back to
// defaults or does nothing. When an edit closes, OnUpdateValue must read the edit window before
// OnEndEdit destroys it. The archive record is a fixed sequence of fields that WriteToArchive and
// ReadFromArchive must keep in step.
IMPLEMENT_SERIAL(CRuzaGridItem, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Format strings of the item values.
const CString strFormatI2(_T("%d"));
const CString strFormatI4(_T("%ld"));
const CString strFormatUI1UI2(_T("%u"));
const CString strFormatUI4(_T("%u"));
const CString strFormatR4(_T("%.2f"));
const CString strFormatR8(_T("%.2lf"));
// Unlike printf, scanf tells the two apart: "%f" writes through a float pointer and "%lf" through
// a double pointer, so each must stay with its own variable type.
const CString strScanR4(_T("%f"));
const CString strScanR8(_T("%lf"));

// wcstol with base 10 in the 32-bit data model: the text's leading number,
// clamped to the LONG range; 0 when there is none.
LONG ReadLong(LPCTSTR text) {
    const wchar_t* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    bool clamped = false;
    // After clamping, the digits are still walked but no longer added, so a text of any length
    // cannot overflow the 64-bit sum. "2147483648" is not clamped yet: with a minus it is exactly
    // the smallest LONG, without one the last line cuts it to 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!clamped) value = value * 10 + (*p - '0');
        if (value > 0x80000000LL) clamped = true;
    }
    if (negative) return clamped || -value < -0x80000000LL ? (LONG)(-0x7FFFFFFF - 1) : (LONG)-value;
    return clamped || value > 0x7FFFFFFFLL ? (LONG)0x7FFFFFFF : (LONG)value;
}

// An unsigned cell's number: a leading minus reads as the signed number
// would (stored as its unsigned bits); a larger number than the type holds
// stops at the type's largest value, so every value the cell shows can be
// typed back.
ULONGLONG ReadUnsigned(LPCTSTR text, ULONGLONG largest) {
    const wchar_t* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    // In the 32-bit case the cast to ULONG keeps the upper half zero: "-1" gives 4294967295, not a
    // 64-bit number full of ones.
    if (*p == '-') return largest == 0xFFFFFFFFULL ? (ULONG)ReadLong(text) : (ULONGLONG)wcstoll(text, NULL, 10);
    if (*p == '+') ++p;
    ULONGLONG value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const ULONGLONG digit = (ULONGLONG)(*p - '0');
        // The test comes before the multiplication, so the sum never wraps. With the largest value
        // 4294967295 and 429496729 read so far, a digit 5 passes (4294967290 / 10 = 429496729),
        // while a digit 6 gives the limit 429496728 and stops at the largest value.
        if (value > (largest - digit) / 10) return largest;
        value = value * 10 + digit;
    }
    return value;
}

// Reads the value in the given type; a failed conversion raises the COM
// error.
VARIANT ReadAs(const VARIANT& value, VARTYPE vt) {
    VARIANT out;
    // VariantChangeType clears its target before writing, so the target must be a valid VARIANT
    // already. The callers here ask for numeric types only, which own no memory, so they need not
    // clear the result.
    VariantInit(&out);
    const HRESULT hr = VariantChangeType(&out, &value, 0, vt);
    if (FAILED(hr)) _com_issue_error(hr);
    return out;
}

// VariantCopy frees what the target held and duplicates a string, so the target must have been
// initialised and afterwards owns its own copy.
void CopyValue(VARIANT& target, const VARIANT& source) {
    const HRESULT hr = VariantCopy(&target, &source);
    if (FAILED(hr)) _com_issue_error(hr);
}

// How many bytes a loading archive has left to give: what the file holds
// past the archive's own position. Files that cannot tell give no bound.
ULONGLONG BytesLeft(CArchive& ar) {
    CFile* pFile = ar.GetFile();
    // The largest ULONGLONG serves as "no bound": no count compared with it is ever greater.
    if (pFile == NULL) return (ULONGLONG)-1;
    try {
        // On a loading archive, Flush moves the file back over bytes that were buffered but not
        // yet read. Without it GetPosition would be ahead of the archive and the answer too small.
        ar.Flush();
        const ULONGLONG nLength = pFile->GetLength();
        const ULONGLONG nPosition = pFile->GetPosition();
        return nLength > nPosition ? nLength - nPosition : 0;
    } catch (CException* e) {
        e->Delete();
        return (ULONGLONG)-1;
    }
}

LONG ReadLongFrom(CArchive& ar) {
    LONG n = 0;
    ar >> n;
    return n;
}

}  // namespace

CArchive& ReadGridItemFromArchive(CArchive& ar, CRuzaGridItem*& pItem) {
    // ReadObject checks the stored class against CRuzaGridItem and throws when it does not fit. A
    // stored null pointer comes back as NULL, so callers must expect one.
    pItem = (CRuzaGridItem*)ar.ReadObject(RUNTIME_CLASS(CRuzaGridItem));
    return ar;
}

// ---------------------------------------------------------------- construction

CRuzaGridItem::CRuzaGridItem() : m_dwUserData(0), m_lstChoices(10), m_dwItemFlags(0) {
    // The type tag must be valid before InitFlags reads it.
    VariantInit(&m_varItemValue);
    Init();
    InitFlags();
}

CRuzaGridItem::CRuzaGridItem(const VARIANT& value, DWORD_PTR dwData, LPCTSTR lpszEditMask, LPCTSTR lpszEditTemplate,
                             LPCTSTR lpszValidChars)
    : m_dwUserData(dwData), m_lstChoices(10), m_dwItemFlags(0) {
    // A NULL text is taken as empty: the strings start so.
    if (lpszEditMask != NULL) m_strMask = lpszEditMask;
    if (lpszEditTemplate != NULL) m_strMaskTemplate = lpszEditTemplate;
    if (lpszValidChars != NULL) m_strAllowedChars = lpszValidChars;
    // CopyValue frees the target's old contents, so the member has to be a valid empty VARIANT
    // first.
    VariantInit(&m_varItemValue);
    CopyValue(m_varItemValue, value);
    Init();
    // This follows CopyValue because the flags depend on the type of the value just copied.
    InitFlags();
    // Init has just cleared the stale mark, so it is set after it; otherwise GetLabel would answer
    // an empty text for the new value.
    m_bTextStale = TRUE;
    NoteLabelsChanged();
    if (value.vt == VT_BOOL) m_bEditable = FALSE;
}

CRuzaGridItem::~CRuzaGridItem() {
    if (m_pMergedCells != NULL) {
        CRuzaGridMergedCells* pMerged = m_pMergedCells;
        // The member is cleared before the reference is given back, so the item never points to a
        // range that Release may have destroyed.
        m_pMergedCells = NULL;
        pMerged->Release();
    }
    // This still reads the value's type, so the VARIANT is cleared after it. Unlike OnEndEdit, it
    // does not tell the grid that the edit ended.
    DestroyInPlaceEdit();
    VariantClear(&m_varItemValue);
}

// For construction only: the window pointers and the merged range are overwritten without being
// destroyed or released, so running it on an item in use would leak them. The value, the strings
// and the choice list are left as they are.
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
    NoteLabelsChanged();
}

void CRuzaGridItem::InitFlags() { m_dwItemFlags = m_varItemValue.vt == VT_BOOL ? 0x21 : 0x20; }

CRuzaGridCtrl* CRuzaGridItem::GetOwnerList() const {
    return m_pOwnerRow != NULL ? m_pOwnerRow->GetOwnerList() : NULL;
}

// FormatItem and TextToValue both take the boolean's text from here, so what a cell shows can be
// read back as long as the grid's text stays the same.
CString CRuzaGridItem::GetTrueText() const {
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    return pGrid != NULL ? pGrid->m_strTrue : CString(DefaultTrueText());
}

CString CRuzaGridItem::GetFalseText() const {
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    return pGrid != NULL ? pGrid->m_strFalse : CString(DefaultFalseText());
}

// ---------------------------------------------------------------- direct operations

const CString& CRuzaGridItem::GetLabel() {
    // Formatting is put off until the text is asked for, so several changes in a row cost one call
    // of FormatItem. The returned reference is to the cached string and changes with the next
    // refresh.
    if (m_bTextStale) {
        m_strDisplayText = FormatItem();
        m_bTextStale = FALSE;
        NoteLabelsChanged();
    }
    return m_strDisplayText;
}

void CRuzaGridItem::SetValue(const VARIANT& value, BOOL bRedraw) {
    // Once an item has a type, it accepts values of that type only: a VT_BSTR given to a VT_I4
    // item is ignored without notice. EmptyValue has to come first to change the type.
    if (m_varItemValue.vt != VT_EMPTY && m_varItemValue.vt != value.vt) return;
    const BOOL bWasEditing = m_bEditing;
    // The edit is closed without OnUpdateValue, so text typed so far is dropped in favour of the
    // new value. OnEndEdit also resets m_bEditing, which is why its state was saved above.
    if (bWasEditing) OnEndEdit();

    CopyValue(m_varItemValue, value);
    m_bTextStale = TRUE;
    NoteLabelsChanged();
    if (bRedraw) Redraw();
    NotifyValueChanged();

    if (!bWasEditing) return;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return;
    // Editing goes on where it was.
    POINT pt = {m_rectItem.left, m_rectItem.top};
    // The reason is set before the edit opens, and the same code then selects the flags for the
    // text selection.
    pGrid->SetEditReason(0x4000, FALSE, FALSE);
    pGrid->EditItem(m_pOwnerRow, &pt);
    pGrid->SetInplaceEditSel(pGrid->GetInplaceEditSelFlags(this, 0x4000));
}

void CRuzaGridItem::EmptyValue(BOOL bRedraw) {
    // The edit must end while the value still has its type: DestroyInPlaceEdit empties the choice
    // list of a boolean only when it still sees VT_BOOL.
    if (m_bEditing) OnEndEdit();
    // The item is VT_EMPTY from here on: SetValue then takes a value of any type, while
    // TextToValue refuses every text.
    const HRESULT hr = VariantClear(&m_varItemValue);
    if (FAILED(hr)) _com_issue_error(hr);
    m_bTextStale = TRUE;
    NoteLabelsChanged();
    if (bRedraw) Redraw();
    NotifyValueChanged();
}

void CRuzaGridItem::NotifyValueChanged() {
    if (CRuzaGridCtrl* pGrid = GetOwnerList()) pGrid->NotifyAccValueChange(this);
}

void CRuzaGridItem::Redraw() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return;
    // Only the rectangle of the last layout is invalidated. UpdateWindow then paints at once,
    // unless the grid has that switched off.
    pGrid->InvalidateRect(m_rectItem, TRUE);
    if (!pGrid->m_bNoUpdateWindow) pGrid->UpdateWindow();
}

void CRuzaGridItem::SetTextColor(COLORREF clr, BOOL bRedraw) {
    m_clrFore = clr;
    if (bRedraw) Redraw();
}

void CRuzaGridItem::SetBackgroundColor(COLORREF clr, BOOL bRedraw) {
    m_clrBack = clr;
    if (bRedraw) Redraw();
}

void CRuzaGridItem::SetImage(int iImage, BOOL bRedraw) {
    m_nImageIndex = iImage;
    if (bRedraw) Redraw();
}

void CRuzaGridItem::SetOwnerRow(CRuzaGridRow* pRow) {
    m_pOwnerRow = pRow;
    // A row of several lines forces its items to multi-line, wrapped and top-aligned text. The
    // flags stay set if the item later moves to a row of one line.
    if (pRow != NULL && pRow->m_nLines > 1)
        m_dwItemFlags = (m_dwItemFlags & ~(DWORD)0x620) | (kMultiLine | kWordWrap | kAlignTop);
}

void CRuzaGridItem::Select(BOOL bSelect) {
    m_bIsSelected = bSelect;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    // The button rectangle is set only for the grid's current item. A grid that is not NULL was
    // reached through m_pOwnerRow, so using the row here needs no test of its own.
    if (bSelect && HasButton() && pGrid != NULL &&
        pGrid->GetCurSelItemID() == CRuzaGridItemID(m_pOwnerRow->m_nRowId, m_nColumn)) {
        AdjustButtonRect();
        return;
    }
    m_rectDropButton.SetRectEmpty();
}

CRuzaGridItem* CRuzaGridItem::HitTest(CPoint pt, int* pnArea) {
    // A copy is widened, so the item's own rectangle stays as laid out. PtInRect leaves out the
    // right edge: an item from 10 to 50 is hit at x = 50 only because of the extra pixel.
    CRect rect = m_rectItem;
    ++rect.right;  // the right edge belongs to the item
    if (!rect.PtInRect(pt)) return NULL;
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL) {
        const CRuzaGridColumnsInfo& columns = pGrid->m_Columns;
        // A scrolled item hidden under the frozen columns is not hit.
        if (pGrid->m_layout.GetHorzOffset() > 0 && columns.GetFrozenColumns() > 0 &&
            pt.x < pGrid->m_layout.GetListRect().left + columns.GetFrozenWidth() && !columns.IsColumnFrozen(m_nColumn))
            return NULL;
    }
    // The area is written on a hit only; after a miss the caller's variable keeps its old content.
    if (pnArea != NULL) *pnArea = 2;
    return this;
}

BOOL CRuzaGridItem::NeedsMultiLineEdit() const {
    return ((m_dwItemFlags & kMultiLine) && (m_dwItemFlags & kWordWrap)) || m_pMergedCells != NULL;
}

// ---------------------------------------------------------------- virtual operations

void CRuzaGridItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // A record that ReadFromArchive refuses becomes an exception, because Serialize has no
        // result with which to report it.
        WriteToArchive(ar);
    } else if (!ReadFromArchive(ar, FALSE)) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

int CRuzaGridItem::GetColumnItemFlag() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || m_nColumn < 0 || m_nColumn >= pGrid->GetColumnCount()) return 0;
    return pGrid->GetColumnItemFlag(m_nColumn);
}

BOOL CRuzaGridItem::OnCreateItem(int, int) { return TRUE; }

CString CRuzaGridItem::FormatItem() {
    // A merged item shows the value of its range's main item.
    const CRuzaGridItem* pSource = this;
    // When the main item cannot be found, the item falls back to its own value.
    if (m_pMergedCells != NULL) {
        const CRuzaGridItem* pMain = GetMergedMainItem();
        if (pMain != NULL) pSource = pMain;
    }
    const VARIANT& v = pSource->m_varItemValue;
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
        // Two decimals are shown, so 3.14159 becomes "3.14" and the text holds less than the
        // value. OnUpdateValue therefore leaves the value alone when the text has not changed.
        VARIANT r = ReadAs(v, VT_R4);
        text.Format(strFormatR4, (double)r.fltVal);
        break;
    }
    case VT_R8: {
        VARIANT r = ReadAs(v, VT_R8);
        text.Format(strFormatR8, r.dblVal);
        break;
    }
    case VT_CY: {
        VARIANT r = ReadAs(v, VT_CY);
        GetGlobalUtils().CurrencyToString(text, r.cyVal);
        break;
    }
    case VT_DECIMAL: {
        VARIANT r = ReadAs(v, VT_DECIMAL);
        GetGlobalUtils().DecimalToString(text, r.decVal);
        break;
    }
    case VT_DATE: {
        BSTR s = NULL;
        // A date that cannot be converted leaves the text empty. SysFreeString accepts NULL, so it
        // needs no test.
        if (SUCCEEDED(VarBstrFromDate(v.date, LOCALE_USER_DEFAULT, 0, &s)) && s != NULL) text = s;
        SysFreeString(s);
        break;
    }
    case VT_BSTR:
        if (v.bstrVal != NULL) text = v.bstrVal;
        break;
    case VT_BOOL:
        // Only VARIANT_TRUE, which is -1, counts as true; a boolean holding 1 shows the false
        // text.
        text = v.boolVal == VARIANT_TRUE ? GetTrueText() : GetFalseText();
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

// Parses the text into the type the item already has. Where it answers FALSE the old value is
// untouched. It does not mark the cached text stale, so the caller must follow a success with
// OnItemChanged.
BOOL CRuzaGridItem::TextToValue(const CString& strText) {
    VARIANT& v = m_varItemValue;
    switch (v.vt) {
    case VT_I2:
        v.iVal = (SHORT)ReadLong(strText);
        return TRUE;
    case VT_I4:
    case VT_INT:
        // A VT_INT item becomes VT_I4 here, and that is the type later SetValue calls have to
        // match.
        v.vt = VT_I4;
        v.lVal = ReadLong(strText);
        return TRUE;
    case VT_R4: {
        // swscanf leaves its target alone when it finds no number, so this start value makes such
        // a text read as 0.
        float f = 0.0f;
        if (!strText.IsEmpty()) swscanf(strText.GetString(), strScanR4.GetString(), &f);
        v.fltVal = f;
        return TRUE;
    }
    case VT_R8: {
        double d = 0.0;
        if (!strText.IsEmpty()) swscanf(strText.GetString(), strScanR8.GetString(), &d);
        v.dblVal = d;
        return TRUE;
    }
    case VT_CY: {
        // Parsing goes into a local, so a refused text cannot leave a half-written amount in the
        // item.
        CY cy;
        if (!GetGlobalUtils().StringToCurrency(cy, strText)) return FALSE;
        v.cyVal = cy;
        return TRUE;
    }
    case VT_DECIMAL: {
        DECIMAL dec;
        if (!GetGlobalUtils().StringToDecimal(dec, strText)) return FALSE;
        // The DECIMAL overlays the whole variant: its type word goes back.
        v.decVal = dec;
        v.vt = VT_DECIMAL;
        return TRUE;
    }
    case VT_BSTR: {
        // The VARIANT owns its string: the new one is allocated here, and the old one is freed
        // before its pointer is replaced.
        BSTR s = SysAllocString(strText.GetString());
        SysFreeString(v.bstrVal);
        v.bstrVal = s;
        return TRUE;
    }
    case VT_BOOL:
        // The comparison is exact, including case; every text other than the true text gives
        // false.
        v.boolVal = strText == GetTrueText() ? VARIANT_TRUE : VARIANT_FALSE;
        return TRUE;
    case VT_UI1: {
        const LONG n = ReadLong(strText);
        // A number outside the byte range is refused rather than cut: "300" leaves the old value
        // in place.
        if (n < 0 || n > 255) return FALSE;
        v.bVal = (BYTE)n;
        return TRUE;
    }
    case VT_UI2:
        v.uiVal = (USHORT)(ReadLong(strText) & 0xFFFF);
        return TRUE;
    case VT_UI4:
    case VT_UINT:
        v.ulVal = (ULONG)ReadUnsigned(strText, 0xFFFFFFFFULL);
        return TRUE;
    case VT_I8:
        v.llVal = (LONGLONG)wcstoll(strText.GetString(), NULL, 10);
        return TRUE;
    case VT_UI8:
        v.ullVal = ReadUnsigned(strText, ~0ULL);
        return TRUE;
    default:
        return FALSE;
    }
}

// The argument supplies both the value and the type: what the item held is replaced, not
// converted.
BOOL CRuzaGridItem::ChangeType(const VARIANT& varTypeOf) {
    if (&varTypeOf == &m_varItemValue && varTypeOf.vt == m_varItemValue.vt) return TRUE;
    return SUCCEEDED(VariantChangeType(&m_varItemValue, &varTypeOf, 0, varTypeOf.vt));
}

void CRuzaGridItem::OnItemChanged() {
    // The text goes stale first: the owner, told of the change, may delete
    // the item.
    m_bTextStale = TRUE;
    NoteLabelsChanged();
    // Since the owner may delete the item in this call, nothing after it may touch a member, here
    // or in the callers.
    if (m_pOwnerRow != NULL) m_pOwnerRow->OnItemChanged(this, m_pOwnerRow->m_nRowId, m_nColumn);
}

BOOL CRuzaGridItem::Reset(BOOL bRedraw) {
    // This comes first because it also ends a running edit, which may still use the settings
    // cleared below. The owner row, the column and the merged range are kept.
    EmptyValue(bRedraw);
    m_dwUserData = 0;
    m_strMask.Empty();
    m_strMaskTemplate.Empty();
    m_strAllowedChars.Empty();
    m_lstChoices.RemoveAll();
    m_nComboMinWidth = 50;
    m_nDropDownHeight = 400;
    m_bIsEnabled = TRUE;
    m_bEditable = TRUE;
    m_dwItemFlags = 0;  // not the construction default: the text is centred only because 0x10 is clear
    m_nSpinMin = 0;
    m_nSpinMax = 0;
    m_clrBack = (COLORREF)-1;
    m_clrFore = (COLORREF)-1;
    m_nImageIndex = -1;
    // This stays last, as the item may no longer exist when it returns.
    OnItemChanged();
    return TRUE;
}

// ---------------------------------------------------------------- archive record

void CRuzaGridItem::WriteToArchive(CArchive& ar) {
    // The order and width of these fields are the file format; a change here needs the same change
    // in ReadFromArchive. Selection, position and merged range are not stored.
    ar << COleVariant(m_varItemValue);
    // The record has room for 32 bits, so only the lower half of a 64-bit user value is kept.
    ar << (DWORD)m_dwUserData;
    ar << m_strMask;
    ar << m_strMaskTemplate;
    ar << m_strAllowedChars;
    ar << (DWORD)m_lstChoices.GetCount();
    for (POSITION pos = m_lstChoices.GetHeadPosition(); pos != NULL;) ar << m_lstChoices.GetNext(pos);
    // The two sizes go out as eight raw bytes, which the reader takes back as two separate LONG
    // values.
    const LONG sizes[2] = {(LONG)m_nComboMinWidth, (LONG)m_nDropDownHeight};
    ar.Write(sizes, sizeof sizes);
    ar << (LONG)m_bIsEnabled;
    ar << (LONG)m_bEditable;
    ar << (DWORD)m_dwItemFlags;
    ar << (LONG)m_nSpinMin;
    ar << (LONG)m_nSpinMax;
    ar << (DWORD)m_clrBack;
    ar << (DWORD)m_clrFore;
    ar << (LONG)m_nImageIndex;
}

// The whole record is read into locals before a member changes, so a refused count or an exception
// while reading leaves the item as it was.
BOOL CRuzaGridItem::ReadFromArchive(CArchive& ar, BOOL bSkip) {
    COleVariant value;
    ar >> value;
    DWORD dwData = 0;
    ar >> dwData;
    CString strMask, strTemplate, strValid;
    ar >> strMask;
    ar >> strTemplate;
    ar >> strValid;
    DWORD nChoices = 0;
    ar >> nChoices;
    // Every option takes at least one byte of the record.
    if (nChoices > kMaxArchivedChoices || nChoices > BytesLeft(ar)) return FALSE;
    CStringList choices(10);
    for (DWORD i = 0; i < nChoices; ++i) {
        CString strChoice;
        ar >> strChoice;
        choices.AddTail(strChoice);
    }
    const LONG nComboMinWidth = ReadLongFrom(ar);
    const LONG nDropDownHeight = ReadLongFrom(ar);
    const LONG bEnabled = ReadLongFrom(ar);
    const LONG bEditable = ReadLongFrom(ar);
    DWORD dwFlags = 0;
    ar >> dwFlags;
    const LONG nSpinMin = ReadLongFrom(ar);
    const LONG nSpinMax = ReadLongFrom(ar);
    DWORD clrBack = 0, clrFore = 0;
    ar >> clrBack;
    ar >> clrFore;
    const LONG nImage = ReadLongFrom(ar);
    // Skipping still has to consume every field, so that the archive stands at the start of
    // whatever follows the record.
    if (bSkip) return TRUE;

    CopyValue(m_varItemValue, value);
    m_dwUserData = dwData;
    m_strMask = strMask;
    m_strMaskTemplate = strTemplate;
    m_strAllowedChars = strValid;
    m_lstChoices.RemoveAll();
    // This overload appends a copy of each string in the other list, so the local list can go
    // away.
    m_lstChoices.AddTail(&choices);
    m_nComboMinWidth = nComboMinWidth;
    m_nDropDownHeight = nDropDownHeight;
    m_bIsEnabled = bEnabled;
    m_bEditable = bEditable;
    m_dwItemFlags = dwFlags;
    m_nSpinMin = nSpinMin;
    m_nSpinMax = nSpinMax;
    m_clrBack = clrBack;
    m_clrFore = clrFore;
    m_nImageIndex = nImage;
    m_bTextStale = TRUE;
    NoteLabelsChanged();
    return TRUE;
}

// ---------------------------------------------------------------- merged ranges

void CRuzaGridItem::SetMergedCells(CRuzaGridMergedCells* pMergedCells) {
    // The new reference is taken first, so that setting the object the
    // item already holds never frees it in between.
    if (pMergedCells != NULL) pMergedCells->AddRef();
    CRuzaGridMergedCells* pOld = m_pMergedCells;
    m_pMergedCells = pMergedCells;
    if (pOld != NULL) pOld->Release();
    // The shown text comes from the range's main item, so joining or leaving a range changes it
    // even though the item's own value stays the same.
    m_bTextStale = TRUE;
    NoteLabelsChanged();
}

CRect CRuzaGridItem::GetMergedRect() {
    return m_pMergedCells != NULL ? m_pMergedCells->GetRect() : CRect(0, 0, 0, 0);
}

BOOL CRuzaGridItem::GetMergedRange(CRuzaGridRange& range) {
    if (m_pMergedCells == NULL) return FALSE;
    range = m_pMergedCells->GetRange();
    return TRUE;
}

// NULL means either that the item is not merged or that the main item cannot be reached, so
// callers fall back to the item itself.
CRuzaGridItem* CRuzaGridItem::GetMergedMainItem() const {
    if (m_pMergedCells == NULL) return NULL;
    const CRuzaGridItemID id = m_pMergedCells->GetMainItemID();
    // The main item recognises itself by its ID, which works even when its row belongs to no grid.
    if (m_pOwnerRow != NULL && m_pOwnerRow->m_nRowId == id.m_nRow && m_nColumn == id.m_nColumn)
        return const_cast<CRuzaGridItem*>(this);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return NULL;
    CRuzaGridRow* pRow = pGrid->GetRow(id.m_nRow);
    return pRow != NULL ? pRow->GetItem(id.m_nColumn) : NULL;
}

void CRuzaGridItem::PrepareMergedDraw() {
    if (m_pMergedCells == NULL) return;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (!m_rectItem.IsRectEmpty() && pGrid != NULL) pGrid->MarkMergedItemVisible(m_rectItem, this);
    // Only the item that the range names as its visible one resets the range's rectangle, and only
    // while IsVisibleItemSet answers FALSE.
    if (m_pOwnerRow != NULL && m_pMergedCells->GetVisibleItemID() == CRuzaGridItemID(m_pOwnerRow->m_nRowId, m_nColumn) &&
        !m_pMergedCells->IsVisibleItemSet())
        m_pMergedCells->ResetRect();
}

// ---------------------------------------------------------------- borders

RUZA_GRID_ITEM_BORDERS CRuzaGridItem::GetBorders() const { return RUZA_GRID_ITEM_BORDERS{FALSE, TRUE, FALSE, TRUE}; }

// The result is a width of 0 or 1 for each side, not a position: borders at top and bottom alone
// give left 0, top 1, right 0, bottom 1.
void CRuzaGridItem::GetBordersRect(CRect& rect) {
    rect.SetRectEmpty();
    const RUZA_GRID_ITEM_BORDERS borders = GetBorders();
    if (borders.bTop) rect.top = 1;
    if (borders.bBottom) rect.bottom = 1;
    if (borders.bLeft) rect.left = 1;
    if (borders.bRight) rect.right = 1;
}

// ---------------------------------------------------------------- ending an edit

BOOL CRuzaGridItem::IsUpdateDataOnEndEdit() {
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    return pGrid != NULL ? pGrid->m_bEndEditUpdate : TRUE;
}

BOOL CRuzaGridItem::OnUpdateValue() {
    if (m_pEditWnd == NULL) return TRUE;
    CString strText;
    m_pEditWnd->GetWindowText(strText);
    // Text typed into a merged cell belongs to the main item, whose value FormatItem also shows,
    // so the comparison below matches the text the edit began with.
    CRuzaGridItem* pTarget = m_pMergedCells != NULL ? GetMergedMainItem() : this;
    if (pTarget == NULL) pTarget = this;
    // Unchanged text is not parsed: a cell holding 3.14159 and showing "3.14" would otherwise
    // become 3.14 merely by being opened and closed.
    if (FormatItem() == strText || !pTarget->IsUpdateDataOnEndEdit()) return TRUE;
    const BOOL bResult = pTarget->TextToValue(strText);
    if (bResult) pTarget->OnItemChanged();
    return bResult;
}

BOOL CRuzaGridItem::OnEndEdit() {
    // The flag drops before the windows go, so code reached while they are being destroyed sees
    // the edit as over. The grid is told last, when no control is left.
    m_bEditing = FALSE;
    DestroyInPlaceEdit();
    OnEndInplaceEdit();
    return TRUE;
}

void CRuzaGridItem::DestroyInPlaceEdit() {
    // Each control's window is destroyed before its object is deleted, so the control classes must
    // not delete themselves when their window goes. Setting the pointers to NULL makes a second
    // call harmless, as when the destructor follows OnEndEdit.
    if (m_pComboWnd != NULL) {
        if (m_pComboWnd->GetSafeHwnd() != NULL) m_pComboWnd->DestroyWindow();
        delete m_pComboWnd;
        m_pComboWnd = NULL;
    }
    if (m_pEditWnd != NULL) {
        if (m_pEditWnd->GetSafeHwnd() != NULL) m_pEditWnd->DestroyWindow();
        delete m_pEditWnd;
        m_pEditWnd = NULL;
    }
    if (m_pSpinWnd != NULL) {
        if (m_pSpinWnd->GetSafeHwnd() != NULL) m_pSpinWnd->DestroyWindow();
        delete m_pSpinWnd;
        m_pSpinWnd = NULL;
    }
    // The options of a boolean were the grid's texts, added for the edit.
    if (m_varItemValue.vt == VT_BOOL) m_lstChoices.RemoveAll();
}

void CRuzaGridItem::OnBeginInplaceEdit() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL) pGrid->OnBeginInplaceEdit(this);
}

void CRuzaGridItem::OnEndInplaceEdit() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL) pGrid->OnEndInplaceEdit(this);
}

void CRuzaGridItem::SetEditFont() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || m_pEditWnd == NULL || m_pEditWnd->GetSafeHwnd() == NULL) return;
    // WM_SETFONT hands over no ownership: the font remains the grid's and must outlive the
    // control.
    m_pEditWnd->SendMessage(WM_SETFONT, (WPARAM)pGrid->SendMessage(WM_GETFONT), TRUE);
}

void CRuzaGridItem::SetComboFont() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || m_pComboWnd == NULL || m_pComboWnd->GetSafeHwnd() == NULL) return;
    m_pComboWnd->SendMessage(WM_SETFONT, (WPARAM)pGrid->SendMessage(WM_GETFONT), TRUE);
}

void CRuzaGridItem::AdjustButtonRect() {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    // In a grid that cannot be edited the rectangle is emptied, so no point can fall on the
    // button.
    if (pGrid == NULL || !pGrid->IsEditable()) {
        m_rectDropButton.SetRectEmpty();
        return;
    }
    m_rectDropButton = m_rectItem;
    // The button sits at the item's right edge and is three pixels narrower than the grid's button
    // width: with a right edge of 200 and a width of 20, it runs from 183 to 200.
    m_rectDropButton.left = m_rectDropButton.right - pGrid->m_nButtonWidth + 3;
    m_rectDropButton.top += 1;
}
