// The automatic and other-colours buttons of a colour gallery's popup.
#include "ui/ribbon/RuzaRibbonColorMenuButton.h"

#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaRibbonColorMenuButton, CRuzaRibbonButton)

namespace {

constexpr UINT kColorMenuOtherIconId = 17105;

// The other-colours icon, loaded once for the process.
HICON ColorMenuOtherIcon() {
    // LR_SHARED leaves the icon with the system, so no caller may destroy this handle. A failed
    // load is kept too: the static then holds NULL and later calls don't try again.
    static HICON icon = (HICON)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kColorMenuOtherIconId), IMAGE_ICON,
                                           16, 16, LR_SHARED);
    return icon;
}

}  // namespace

CRuzaRibbonColorMenuButton::CRuzaRibbonColorMenuButton(UINT nID, LPCTSTR lpszText, BOOL bIsChecked,
                                                       CRuzaRibbonColorButton* pColorButton, int nButtonKind)
    : CRuzaRibbonButton(nID, lpszText), m_pColorButton(pColorButton), m_nButtonKind(nButtonKind) {
    m_bIsChecked = bIsChecked;
}

// The gallery button pointer is copied as it stands, so source and copy refer to the same button.
// A source of another class gets only the base copy.
void CRuzaRibbonColorMenuButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const auto* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonColorMenuButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    m_bIsChecked = pSrc->m_bIsChecked;
    m_pColorButton = pSrc->m_pColorButton;
    m_nButtonKind = pSrc->m_nButtonKind;
}

void CRuzaRibbonColorMenuButton::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    // This column is kept free of text for either kind of button. With 16-pixel images and a
    // margin of 3 it is 16 + 6 + 2 = 24 pixels wide.
    const int nImageWidth = CRuzaToolBar::GetMenuImageSize().cx + 2 * pLook->GetMenuImageMargin() + 2;
    COLORREF clrText = OnFillBackground(pDC);
    // A value of -1 means the fill chose no text colour. A disabled button then takes the look's
    // disabled colour, while an enabled one draws in the colour already set in the DC.
    if (IsDisabled() && clrText == (COLORREF)-1) clrText = pLook->GetDisabledTextColor();
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : pDC->GetTextColor();
    CRect rectText = m_rect;
    rectText.left += nImageWidth + 3;
    rectText.DeflateRect(GetMargin().cx, GetMargin().cx);
    pDC->DrawText(m_strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetTextColor(clrOld);

    CRect rectImage = m_rect;
    rectImage.right = rectImage.left + nImageWidth;
    if (m_nButtonKind == kOtherColors) {
        if (HICON hIcon = ColorMenuOtherIcon()) {
            const CPoint at(rectImage.left + (rectImage.Width() - 16) / 2, rectImage.top + (rectImage.Height() - 16) / 2);
            ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, hIcon, 16, 16, 0, NULL, DI_NORMAL);
        }
    } else if (m_nButtonKind == kAutomatic && m_pColorButton != NULL) {
        rectImage.DeflateRect(2, 2);
        const int side = std::min(rectImage.Width(), rectImage.Height());
        if (side <= 0) return;
        // The largest centred square in the column: a 24 by 22 column shrinks to 20 by 18, so the
        // side is 18 and the box moves 1 pixel right and 0 down.
        const CRect rectBox(CPoint(rectImage.left + (rectImage.Width() - side) / 2,
                                   rectImage.top + (rectImage.Height() - side) / 2),
                            CSize(side, side));
        m_pColorButton->OnDrawPaletteIcon(pDC, rectBox, -1, NULL, (COLORREF)-1);
    }
    OnDrawBorder(pDC);
}
