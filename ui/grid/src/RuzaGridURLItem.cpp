/*
 * Draws a grid cell as an underlined link and opens its address when the value is clicked. The
 * text lives in the base item's value, the address in m_strURL; an empty address is replaced by
 * the prefix and the text at click time. Editing, clicking and the cursor share one rule: in an
 * editable grid Ctrl selects the link, and without Ctrl the base item's behaviour applies.
 */
#include "ui/grid/RuzaGridURLItem.h"

#include "afx/cmdtarget.h"
#include "core/process.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"

IMPLEMENT_DYNCREATE(CRuzaGridURLItem, CRuzaGridItem)

namespace {

// What is opened when the item holds no address: its text behind this.
constexpr LPCTSTR kUrlPrefix = _T("http:\\\\");
constexpr int kUrlTextMarginX = 3;
constexpr int kUrlTextMarginY = 2;
// ShellExecute answers above this on success.
constexpr INT_PTR kShellSuccessMin = 32;

VARIANT TextVariant(const CString& strText) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(strText);
    // SysAllocString gives NULL only when memory runs out here, since a CString never passes a
    // null pointer.
    if (v.bstrVal == NULL) AfxThrowOleException(E_OUTOFMEMORY);
    return v;
}

// The item's text as a string, whatever the value's type.
CString ValueText(const VARIANT& value) {
    if (value.vt == VT_BSTR) return CString(value.bstrVal != NULL ? value.bstrVal : L"");
    VARIANT copy;
    VariantInit(&copy);
    CString strText;
    if (SUCCEEDED(::VariantChangeType(&copy, &value, 0, VT_BSTR)) && copy.bstrVal != NULL) strText = copy.bstrVal;
    VariantClear(&copy);
    return strText;
}

// The high bit means the key is down now; the low bit of GetAsyncKeyState is masked off.
BOOL IsCtrlHeld() { return (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

class CUrlValue {
public:
    explicit CUrlValue(const CString& strText) : m_value(TextVariant(strText)) {}
    ~CUrlValue() { VariantClear(&m_value); }
    CUrlValue(const CUrlValue&) = delete;
    CUrlValue& operator=(const CUrlValue&) = delete;
    const VARIANT& Get() const { return m_value; }

private:
    VARIANT m_value;
};

}  // namespace

// The temporary lives until the base constructor returns and then frees its BSTR, so a pointer
// kept to it would dangle.
CRuzaGridURLItem::CRuzaGridURLItem() : CRuzaGridItem(CUrlValue(CString()).Get(), 0) {}

CRuzaGridURLItem::CRuzaGridURLItem(CString strText, CString strURL, DWORD_PTR dwData)
    : CRuzaGridItem(CUrlValue(strText).Get(), dwData), m_strURL(strURL) {}

CRuzaGridURLItem::~CRuzaGridURLItem() = default;

void CRuzaGridURLItem::OnDrawValue(CDC* pDC, CRect rect) {
    const COLORREF clrFill = OnFillBackground(pDC, rect);
    OnDrawIcon(pDC, rect);
    // A fill result of -1 means no text colour was given, and the link colour is used.
    const COLORREF clrOld = pDC->SetTextColor(clrFill != (COLORREF)-1 ? clrFill : GetGlobalData().colorHotLight);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    CFont* pOldFont =
        pDC->SelectObject(pGrid != NULL ? pGrid->GetUnderlineFont(TRUE) : &GetGlobalData().fontGuiUnderline);
    const CString strText = ValueText(GetValue());
    rect.DeflateRect(kUrlTextMarginX, kUrlTextMarginY);
    // A link is never more than one line.
    UINT nFormat = DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE;
    const int nColumnFlag = GetColumnItemFlag();
    if (nColumnFlag & CRuzaGridColumnsItem::kAlignCenter)
        nFormat |= DT_CENTER;
    else if (nColumnFlag & CRuzaGridColumnsItem::kAlignRight)
        nFormat |= DT_RIGHT;
    // DT_TOP is zero, so top alignment adds no bit.
    if ((GetFlags() & kAlignTop) == 0) nFormat |= (GetFlags() & kAlignBottom) ? DT_BOTTOM : DT_VCENTER;
    pDC->DrawText(strText, rect, nFormat);
    // Measured while the underline font is still selected, against the deflated width: a rectangle
    // 100 wide before deflating leaves 94, so text of 95 counts as clipped.
    SetTextClipped(rect.Width() < pDC->GetTextExtent(strText).cx);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
}

BOOL CRuzaGridURLItem::OnEdit(LPPOINT lptClick) {
    // Ctrl+click is meant for the link.
    if (IsCtrlHeld()) return FALSE;
    return CRuzaGridItem::OnEdit(lptClick);
}

BOOL CRuzaGridURLItem::OnClickValue(UINT uiMsg, CPoint point) {
    // While an in-place editor is open, clicks belong to it, not to the link.
    if (uiMsg != WM_LBUTTONDOWN || GetEditWnd() != NULL) return CRuzaGridItem::OnClickValue(uiMsg, point);
    CWaitCursor wait;
    CString strAddress = m_strURL;
    if (strAddress.IsEmpty()) strAddress = CString(kUrlPrefix) + ValueText(GetValue());
    const INT_PTR nResult = (INT_PTR)::ShellExecuteW(NULL, NULL, strAddress, NULL, NULL, 0);
    return nResult > kShellSuccessMin;
}

BOOL CRuzaGridURLItem::OnSetCursor() const {
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    // A read-only item shows the hand without Ctrl, an editable one only while Ctrl is held.
    const BOOL bEditable = pGrid != NULL && pGrid->IsEditable() && IsAllowEdit();
    if ((bEditable && !IsCtrlHeld()) || IsInPlaceEditing()) return CRuzaGridItem::OnSetCursor();
    ::SetCursor(GetGlobalData().GetHandCursor());
    return TRUE;
}
