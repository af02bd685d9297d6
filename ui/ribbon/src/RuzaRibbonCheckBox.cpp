// Check boxes and radio buttons of the ribbon: the box or the dot, the
// text after it, the focus rectangle, list entries and accessibility.
#include "ui/ribbon/RuzaRibbonCheckBox.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaRibbonCheckBox, CRuzaRibbonButton)
IMPLEMENT_DYNCREATE(CRuzaRibbonRadioButton, CRuzaRibbonCheckBox)

namespace {
// m_bIsChecked of a check box in the indeterminate state.
constexpr BOOL kRibbonCheckIndeterminate = 2;
}  // namespace

CRuzaRibbonCheckBox::CRuzaRibbonCheckBox() = default;

CRuzaRibbonCheckBox::CRuzaRibbonCheckBox(UINT nID, LPCTSTR lpszText) : CRuzaRibbonButton(nID, lpszText) {}

CRuzaRibbonCheckBox::~CRuzaRibbonCheckBox() = default;

// Sets the margin as a side effect, and OnDraw later insets the box by that same margin. With a 13
// by 13 box, a 50 by 16 text and a margin of 4 by 2, the size is 13 + 50 + 4 + 10 = 77 wide and 16
// + 4 = 20 high, before m_sizePadding is added.
CSize CRuzaRibbonCheckBox::GetIntermediateSize(CDC*) {
    SetMargin(CSize(kCheckMarginX, kCheckMarginY));
    const CSize box = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    return CSize(box.cx + GetTextRightSize().cx + GetMargin().cx + 10,
                 std::max<int>(GetTextRightSize().cy, box.cy) + 2 * GetMargin().cy) +
           m_sizePadding;
}

void CRuzaRibbonCheckBox::DrawCheckMark(CDC* pDC, CRect rect) {
    const BOOL highlighted = (IsHighlighted() || IsFocused()) && !IsDisabled();
    // A press counts only while the element is highlighted too. An unchecked box under such a
    // press is drawn with state 1, as a preview of the check.
    const BOOL pressed = IsPressed() && IsHighlighted();
    int state = 0;
    // Tested ahead of IsChecked and the press, so an indeterminate box keeps state 2 even while it
    // is held down.
    if (m_bIsChecked == kRibbonCheckIndeterminate)
        state = 2;
    else if (IsChecked() || pressed)
        state = 1;
    CRuzaVisualManager::GetInstance()->OnDrawCheckBoxEx(pDC, rect, state, highlighted, pressed, !IsDisabled());
}

// OnDrawOnList draws its mark through this method; the radio button overrides it to get its own
// mark with the same layout.
void CRuzaRibbonCheckBox::DrawMenuCheckMark(CDC* pDC, CRect rect, BOOL bSelected, BOOL bHighlighted) {
    CRuzaVisualManager::GetInstance()->OnDrawRibbonCheckBoxMark(pDC, this, rect, bSelected, bHighlighted);
}

void CRuzaRibbonCheckBox::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    const CSize box = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    CRect rectInner = m_rect;
    rectInner.DeflateRect(GetMargin().cx, GetMargin().cy);
    CRect rectBox = rectInner;
    rectBox.left += 1;
    rectBox.right = rectBox.left + box.cx;
    rectBox.top = rectInner.CenterPoint().y - box.cx / 2;
    rectBox.bottom = rectBox.top + box.cy;
    DrawCheckMark(pDC, rectBox);

    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    // (COLORREF)-1 means that no colour was chosen: enabled text keeps the colour already in the
    // device context, and nothing has to be restored afterwards.
    COLORREF clrSelect = (COLORREF)-1;
    if (IsDisabled())
        clrSelect = m_bQuickAccessMode ? manager->GetRibbonHighlightedTextColor(TRUE) : manager->GetRibbonNormalTextColor(TRUE);
    const COLORREF clrOld = clrSelect != (COLORREF)-1 ? pDC->SetTextColor(clrSelect) : (COLORREF)-1;
    // Starts from the full m_rect, not the deflated one, so the text is centred over the whole
    // height. With m_rect.left 10, a margin of 4 and a box 13 wide, the box spans 15 to 28 and the
    // text starts at 32.
    CRect rectText = m_rect;
    rectText.left = rectBox.right + 4;
    COLORREF clrText = (COLORREF)-1;
    if (IsDisabled() && CRuzaToolBarImages::IsDrawOnGlass())
        clrText = m_bQuickAccessMode ? manager->GetRibbonHighlightedTextColor(TRUE) : manager->GetDisabledTextColor();
    DoDrawText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER, clrText);
    if (clrSelect != (COLORREF)-1) pDC->SetTextColor(clrOld);

    if (IsFocused()) {
        CRect rectFocus = rectText;
        rectFocus.OffsetRect(-2, 0);
        rectFocus.DeflateRect(0, 2);
        // The GDI focus rectangle is an XOR pattern that knows nothing of alpha, so on glass the
        // draw manager paints a grey one instead.
        if (CRuzaToolBarImages::IsDrawOnGlass()) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawFocusRect(rectFocus, RGB(127, 127, 127));
        } else {
            pDC->DrawFocusRect(rectFocus);
        }
    }
}

void CRuzaRibbonCheckBox::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                                       BOOL bHighlighted) {
    // The flag is cleared while the entry is drawn, so the mark and text come out enabled even for
    // a disabled element. It is put back on the last line, so a return added in between would have
    // to restore it too.
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    CRect rectMark;
    // The mark is a square of nTextOffset, centred vertically: in a row 22 high with an offset of
    // 16 it starts 3 below the top. A row only 12 high shrinks it to 12 by 12, moved 2 to the
    // right to stay centred in the column.
    if (rect.Height() >= nTextOffset) {
        rectMark = CRect(rect.left, rect.top + (rect.Height() - nTextOffset) / 2, rect.left + nTextOffset,
                         rect.top + (rect.Height() - nTextOffset) / 2 + nTextOffset);
    } else {
        const int side = rect.Height();
        rectMark = CRect(rect.left + (nTextOffset - side) / 2, rect.top, rect.left + (nTextOffset - side) / 2 + side,
                         rect.bottom);
    }
    DrawMenuCheckMark(pDC, rectMark, bIsSelected, bHighlighted);
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 0);
    // DT_NOPREFIX shows an ampersand in the entry as it is, whereas OnDraw leaves it to mark the
    // access key.
    DoDrawText(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_bIsDisabled = disabled;
}

BOOL CRuzaRibbonCheckBox::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaRibbonButton::GetAccData(pParent, data)) return FALSE;
    // Replaces the role after the base class has filled in the data, so it must follow that call.
    data.m_nAccRole = ROLE_SYSTEM_CHECKBUTTON;
    data.m_strAccDefAction = IsChecked() ? _T("Uncheck") : _T("Check");
    return TRUE;
}

CRuzaRibbonRadioButton::CRuzaRibbonRadioButton() = default;

CRuzaRibbonRadioButton::CRuzaRibbonRadioButton(UINT nID, LPCTSTR lpszText) : CRuzaRibbonCheckBox(nID, lpszText) {}

CRuzaRibbonRadioButton::~CRuzaRibbonRadioButton() = default;

void CRuzaRibbonRadioButton::DrawCheckMark(CDC* pDC, CRect rect) {
    const BOOL highlighted = (IsHighlighted() || IsFocused()) && !IsDisabled();
    const BOOL pressed = IsPressed() && IsHighlighted();
    // A radio button has no indeterminate look: it is drawn as either set or clear, and a press on
    // a clear one already shows it set.
    CRuzaVisualManager::GetInstance()->OnDrawRadioButton(pDC, rect, IsChecked() || pressed, highlighted, pressed,
                                                         !IsDisabled());
}

void CRuzaRibbonRadioButton::DrawMenuCheckMark(CDC* pDC, CRect rect, BOOL bSelected, BOOL bHighlighted) {
    CRuzaVisualManager::GetInstance()->OnDrawRibbonRadioMark(pDC, this, rect, bSelected, bHighlighted);
}

BOOL CRuzaRibbonRadioButton::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    // Goes straight to the button class, past the check box, as the role and the action are both
    // set here.
    if (!CRuzaRibbonButton::GetAccData(pParent, data)) return FALSE;
    data.m_nAccRole = ROLE_SYSTEM_RADIOBUTTON;
    data.m_strAccDefAction = IsChecked() ? _T("Uncheck") : _T("Check");
    return TRUE;
}
