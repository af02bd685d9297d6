/*
 * Draws and describes one entry of a colour bar, which is either a square filled with a colour or
 * a line of text. The constructors fix the kind of entry through flags, and IsCell() then decides
 * between square and text in both the tooltip and the drawing. OnChangeParentWnd looks up the
 * colour bar that holds the button, and OnDraw borrows that bar's palette while it paints. OnDraw
 * also changes the button style for the length of the call and puts it back at the end, so it must
 * run through to its last lines.
 */
#include "ui/controls/RuzaToolBarColorButton.h"

#include "controls/tooltip.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <cstring>

// The schema number 1 is written with stored objects, and MFC refuses to load a stored object
// whose number differs, so raising it cuts off images saved earlier.
IMPLEMENT_SERIAL(CRuzaToolBarColorButton, CRuzaToolbarButton, 1)

namespace {
constexpr int kDoubleBorder = 2;             // the platform's double border metric
constexpr COLORREF kPaletteRelative = 0x02000000;  // a colour as the palette matches it
}  // namespace

CRuzaToolBarColorButton::CRuzaToolBarColorButton()
    : m_Color(RGB(0, 0, 0)),
      m_bIsChecked(FALSE),
      m_bIsAutomatic(FALSE),
      m_bIsOther(FALSE),
      m_bIsLabel(FALSE),
      m_bIsDocument(FALSE),
      m_bIsOtherColor(FALSE),
      m_pParentBar(NULL) {
    m_bLocked = TRUE;
}

// The flags are stored as given and are not checked against each other, so the caller must pass a
// combination that makes sense. A null text becomes an empty one.
CRuzaToolBarColorButton::CRuzaToolBarColorButton(COLORREF color, BOOL automatic, BOOL other, LPCTSTR text,
                                                 BOOL checked, BOOL document, BOOL swatch)
    : m_Color(color),
      m_bIsChecked(checked),
      m_bIsAutomatic(automatic),
      m_bIsOther(other),
      m_bIsLabel(FALSE),
      m_bIsDocument(document),
      m_bIsOtherColor(swatch),
      m_pParentBar(NULL) {
    m_bLocked = TRUE;
    m_strText = text != NULL ? text : _T("");
}

// A label carries no colour: -1 is the value that OnDraw tests before it draws a swatch beside a
// text.
CRuzaToolBarColorButton::CRuzaToolBarColorButton(LPCTSTR text, BOOL document)
    : m_Color((COLORREF)-1),
      m_bIsChecked(FALSE),
      m_bIsAutomatic(FALSE),
      m_bIsOther(FALSE),
      m_bIsLabel(TRUE),
      m_bIsDocument(document),
      m_bIsOtherColor(FALSE),
      m_pParentBar(NULL) {
    m_bLocked = TRUE;
    m_strText = text != NULL ? text : _T("");
}

// The cast gives NULL when the new parent is no colour bar or is itself NULL. OnDraw then paints
// without selecting a palette.
void CRuzaToolBarColorButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    m_pParentBar = DYNAMIC_DOWNCAST(CRuzaColorBar, pWndParent);
}

// A registered name wins; otherwise the three channels are written as two hex digits each, so
// RGB(255, 128, 0) gives "Hex={FF,80,00}".
CString CRuzaToolBarColorButton::ColorTipText(COLORREF color) {
    CString name;
    if (CRuzaColorBar::GetColorNames().Lookup(color, name)) return name;
    name.Format(_T("Hex={%02X,%02X,%02X}"), GetRValue(color), GetGValue(color), GetBValue(color));
    return name;
}

INT_PTR CRuzaToolBarColorButton::OnToolHitTest(const CWnd*, TOOLINFO* pTI) {
    if ((m_nStyle & kStyleDisabled) || !CRuzaToolBar::m_bShowTooltips || pTI == NULL) return FALSE;
    // A cell, document cell or the swatch is named by its colour.
    const CString text = IsCell() ? ColorTipText(m_Color) : m_strText;
    // The tooltip machinery frees the copy.
    auto* copy = static_cast<LPTSTR>(malloc((text.GetLength() + 1) * sizeof(TCHAR)));
    if (copy == NULL) return FALSE;
    // GetLength() leaves out the terminating zero, hence the one extra character in the allocation
    // and in the copy.
    memcpy(copy, (LPCTSTR)text, (text.GetLength() + 1) * sizeof(TCHAR));
    pTI->lpszText = copy;
    return TRUE;
}

// Two frames one pixel apart with their colours swapped look like an etched groove. The rectangle
// comes by value, so the shift does not reach the caller.
void CRuzaToolBarColorButton::DrawEmbossedFrame(CDC* pDC, CRect rect) const {
    const CRuzaSystemData& data = GetGlobalData();
    pDC->Draw3dRect(rect, data.colorBarHighlight, data.colorBarShadow);
    rect.OffsetRect(1, 1);
    pDC->Draw3dRect(rect, data.colorBarShadow, data.colorBarHighlight);
}

void CRuzaToolBarColorButton::DrawSwatchSquare(CDC* pDC, const CRect& rect, BOOL disabled) const {
    if (disabled) {
        DrawEmbossedFrame(pDC, rect);
        return;
    }
    // The high byte asks GDI for the nearest palette entry: pure red, 0x000000FF, becomes
    // 0x020000FF.
    CBrush brush(kPaletteRelative | m_Color);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&GetGlobalData().penBarShadow);
    pDC->Rectangle(rect);
    // The old pen and brush go back before the local brush is destroyed, as GDI must not delete an
    // object still selected in a DC.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CRuzaToolBarColorButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL horz, BOOL customizeMode,
                                     BOOL highlight, BOOL drawBorder, BOOL) {
    CPalette* oldPalette = m_pParentBar != NULL ? m_pParentBar->SelectPalette(pDC) : NULL;
    const BOOL disabled = (m_nStyle & kStyleDisabled) != 0;
    const UINT savedStyle = m_nStyle;
    // The visual manager and the border test below read m_nStyle, so the checked flag is lent to
    // it here and taken back at the end.
    if (m_bIsChecked) m_nStyle |= kStyleChecked;

    CRect r = rect;
    if (m_bIsOther) r.DeflateRect(0, 1);
    FillInterior(pDC, r, highlight && !m_bIsLabel, FALSE);

    // The border.
    if (!disabled && !m_bIsLabel && HaveHotBorder() && drawBorder && !customizeMode) {
        if (m_nStyle & (kStyleChecked | kStylePressed))
            CRuzaVisualManager::GetInstance()->OnDrawButtonBorder(pDC, this, r, kButtonStatePushed);
        else if (highlight && !(m_nStyle & (kStyleChecked | kStyleIndeterminate)))
            CRuzaVisualManager::GetInstance()->OnDrawButtonBorder(pDC, this, r, kButtonStateHot);
    }

    CRect inner = r;
    inner.DeflateRect(kDoubleBorder, kDoubleBorder);
    if (!IsCell()) {
        // Text buttons: the automatic one with its swatch first.
        CRect rectText = r;
        if (m_bIsAutomatic && m_Color != (COLORREF)-1) {
            CRect q = inner;
            // With r 100 wide and 22 high at the origin, inner is (2,2)-(98,20) and q becomes
            // (5,5)-(95,17). Its height of 12 sets the width, so the swatch ends at 17 and the
            // text starts at 19.
            q.DeflateRect(3, 3);
            q.right = q.left + q.Height();
            DrawSwatchSquare(pDC, q, disabled);
            rectText.left = q.right + 2;
        }
        // A label keeps the normal text colour even when disabled, because it is a heading and not
        // a choice.
        const COLORREF clrText = disabled && !m_bIsLabel
                                     ? GetGlobalData().colorGrayText
                                     : CRuzaVisualManager::GetInstance()->GetToolbarButtonTextColor(
                                           this, kButtonStateNormal);
        CFont* oldFont = !horz ? pDC->SelectObject(&GetGlobalData().fontRegular) : NULL;
        const COLORREF oldColor = pDC->SetTextColor(clrText);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if (!m_bIsLabel) format |= DT_CENTER;
        pDC->DrawText(m_strText, &rectText, format);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColor);
        if (oldFont != NULL) pDC->SelectObject(oldFont);
    } else if (!disabled) {
        // The frame below goes over this square, not over the wider inner.
        inner.right -= 1;
        inner.bottom -= 1;
        DrawSwatchSquare(pDC, inner, FALSE);
    }

    if (!m_bIsOther && !m_bIsLabel) {
        if (disabled)
            DrawEmbossedFrame(pDC, inner);
        else
            pDC->Draw3dRect(inner, GetGlobalData().colorBarShadow, GetGlobalData().colorBarShadow);
    }

    m_nStyle = savedStyle;
    if (oldPalette != NULL) pDC->SelectPalette(oldPalette, FALSE);
}
