/*
 * Draws a grid cell that shows progress as a percentage followed by a bar, or the word Done once
 * the item is marked finished. GetShownText turns the cell's value and m_nMaximum into the text
 * that drawing and accessibility share, so the two agree. Painting goes from OnDrawValue, which
 * sets the colours, to DrawProgress, which lays out text and bar.
 */
#include "app/ProgressItem.h"

#include "gdi/afxgdi.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CProgressItem, CRuzaGridItem)

namespace {

constexpr UINT kProgressTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr int kProgressTextMargin = 2;
constexpr int kProgressBarMarginX = 2;
constexpr int kProgressBarMarginY = 4;
// A bar this wide or narrower is not drawn.
constexpr int kProgressMinBarWidth = 10;

VARIANT ProgressZero() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = 0;
    return v;
}

// The value as a whole number: VT_I4 as it is, anything else converted.
int ProgressValueOf(const VARIANT& value) {
    if (value.vt == VT_I4) return value.lVal;
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = ::VariantChangeType(&converted, &value, 0, VT_I4);
    // A value that cannot become a whole number throws, rather than passing for 0.
    if (FAILED(hr)) AfxThrowOleException(hr);
    return converted.lVal;
}

}  // namespace

CProgressItem::CProgressItem() : CRuzaGridItem(ProgressZero(), 0), m_nMaximum(100), m_bDone(FALSE) {}

CProgressItem::~CProgressItem() = default;

CString CProgressItem::GetShownText() {
    if (m_bDone) return L"Done";
    const int nValue = ProgressValueOf(GetValue());
    CString strText;
    // The division drops the fraction: 1 of 3 reads 33%. A zero maximum reads 0%.
    strText.Format(L"%d%%", m_nMaximum != 0 ? nValue * 100 / m_nMaximum : 0);
    return strText;
}

BOOL CProgressItem::GetAccData(CWnd* pGrid, CRuzaAccessibilityData& data) {
    if (!CRuzaGridItem::GetAccData(pGrid, data)) return FALSE;
    data.m_strAccValue = GetShownText();
    return TRUE;
}

void CProgressItem::OnDrawValue(CDC* pDC, CRect rect) {
    // The cell's fill and text colour as the grid draws every cell: the
    // row's colour (being worked on, done, failed) reaches this one too.
    const COLORREF clrText = OnFillBackground(pDC, rect);
    // -1 means the fill names no text colour, so the current one stays; either way clrOld is what
    // gets put back.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    DrawProgress(pDC, rect);
    pDC->SetTextColor(clrOld);
}

void CProgressItem::DrawProgress(CDC* pDC, CRect rect) {
    const CString strText = GetShownText();
    if (m_bDone) {
        pDC->DrawText(strText, rect, kProgressTextFormat);
        return;
    }
    const int nValue = ProgressValueOf(GetValue());
    rect.DeflateRect(kProgressTextMargin, 0);
    pDC->DrawText(strText, rect, kProgressTextFormat);

    CSize sizeText(0, 0);
    ::GetTextExtentPoint32W(pDC->m_hAttribDC, strText, strText.GetLength(), &sizeText);
    CRect rectBar = rect;
    // The bar starts where the text ends, so it gets shorter as 9% becomes 10%.
    rectBar.left += sizeText.cx;
    rectBar.DeflateRect(kProgressBarMarginX, kProgressBarMarginY);
    if (rectBar.Width() <= kProgressMinBarWidth) return;

    const int nClamped = nValue < 0 ? 0 : (nValue > m_nMaximum ? m_nMaximum : nValue);
    CRect rectChunk = rectBar;
    // A bar 200 wide at 30 of 100 is filled for 200 * 30 / 100 = 60.
    rectChunk.right = rectBar.left + (m_nMaximum != 0 ? rectBar.Width() * nClamped / m_nMaximum : 0);
    CRuzaRibbonProgressBar bar;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonProgressBar(pDC, &bar, rectBar, rectChunk, FALSE);
}

// No editor is made, so the value cannot be typed over in the grid.
CWnd* CProgressItem::CreateInPlaceEdit(CRect, BOOL&) { return NULL; }
