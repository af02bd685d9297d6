/*
 * Sizes and paints a toolbar button that shows its image and label stacked in a vertical bar, or
 * side by side in a horizontal one. OnCalculateSize measures the wrapped label and records in
 * m_bIsWholeText whether it fits, and DrawLabel later picks centring or an ellipsis from that
 * flag. OnDraw builds the button and text rectangles, DrawImageAndFace moves the text rectangle
 * past the image and returns the image face, the border goes round that face, and the label comes
 * last. Highlighting, text colour and custom image drawing depend on m_pWndParentBar, which is
 * NULL outside an Outlook bar pane.
 */
#include "ui/panes/RuzaOutlookButton.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaOutlookButton, CRuzaToolbarButton, 1)

namespace {
// Space between the image and the button's top or left edge.
constexpr int kOutlookButtonImageGap = 5;
// Extra height of a vertical button; space from the image to the label.
constexpr int kOutlookButtonExtraHeight = 10;
constexpr int kOutlookButtonLabelGap = 7;
// The highlight of an alpha-highlight pane, in per cent.
constexpr int kOutlookButtonLighten = 85;
}  // namespace

CRuzaOutlookButton::CRuzaOutlookButton() = default;

BOOL CRuzaOutlookButton::CanBeDropped(CRuzaToolBar* pToolbar) {
    return pToolbar != NULL && pToolbar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarPane));
}

// Refreshes the cached pane pointer on a change of parent. The dynamic cast yields NULL for a
// parent of another class, so the drawing methods test the pointer before they use it.
void CRuzaOutlookButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarButton::OnChangeParentWnd(pWndParent);
    m_pWndParentBar = DYNAMIC_DOWNCAST(CRuzaOutlookBarPane, pWndParent);
}

CSize CRuzaOutlookButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    if (!horz) {
        // The calculation width is the default width less three spaces, which leaves a side
        // margin. DT_CALCRECT with DT_WORDBREAK narrows this rectangle to short text, or widens it
        // when a single word is longer than a line.
        CRect text(0, 0, defaultSize.cx - pDC->GetTextExtent(_T("   ")).cx, 1);
        int labelHeight = 0;
        if (m_bText && !m_strText.IsEmpty()) {
            CString label = m_strText;
            labelHeight = pDC->DrawText(label, text, DT_CALCRECT | DT_WORDBREAK);
        }
        // The label never makes the button wider than the default width, while the image plus 4
        // pixels is the lower limit. With a default of 100, a measured text of 80 and a 32 pixel
        // image the result is 80; a word of 130 pixels gives 100 and clears m_bIsWholeText.
        const int width = std::max<int>(std::min<int>(defaultSize.cx, text.Width()), m_sizeImage.cx + 4);
        m_bIsWholeText = text.Width() <= defaultSize.cx;
        return CSize(width, defaultSize.cy + kOutlookButtonExtraHeight + labelHeight);
    }
    // Kept as it stands: one round of the label search, so the width is
    // that of a one-pixel-wide calculation rectangle.
    CRect text(0, 0, 1, defaultSize.cy);
    if (!m_strText.IsEmpty()) {
        CString label = m_strText;
        pDC->DrawText(label, text, DT_CALCRECT | DT_WORDBREAK);
    }
    m_bIsWholeText = TRUE;
    // The width adds the measured label to the default width. The height follows the text up to
    // the default height but is at least the image height, so a default of 24, a text of 40 and an
    // image of 32 give 32.
    return CSize(defaultSize.cx + kOutlookButtonExtraHeight + text.Width(),
                 std::max<int>(std::min<int>(defaultSize.cy, text.Height()), m_sizeImage.cy));
}

void CRuzaOutlookButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz, BOOL customize,
                                BOOL highlighted, BOOL, BOOL) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    // 1. Button and text rectangles.
    CRect button = rect;
    CRect text = rect;
    const CSize extra = vm->GetButtonExtraBorder();
    if (m_bExtraSize && (extra.cx != 0 || extra.cy != 0)) {
        // The button shrinks on all sides to make room for the extra border, by 3 pixels for an
        // extra of 4. The text is moved by the full extra along the layout direction instead.
        button.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
        if (horz)
            text.OffsetRect(extra.cx, 0);
        else
            text.OffsetRect(0, extra.cy);
    }
    // 2. and 3.
    const CRect face = DrawImageAndFace(pDC, rect, button, text, images, horz, customize, highlighted);
    // 4. The border.
    if (!customize && (highlighted || (m_nStyle & (TBBS_PRESSED | TBBS_CHECKED)) != 0)) {
        // State 1 stands for a checked button, or one pressed while highlighted. A button that is
        // only highlighted, or is pressed but no longer highlighted, gets state 2.
        const int state = ((m_nStyle & TBBS_PRESSED) != 0 && highlighted) || (m_nStyle & TBBS_CHECKED) != 0 ? 1 : 2;
        vm->OnDrawButtonBorder(pDC, this, face.IsRectEmpty() ? button : face, state);
    }
    // 5.
    DrawLabel(pDC, text, highlighted);
}

// Draws the image with its background and moves text, passed by reference, to where DrawLabel must
// start. The result is the image rectangle grown by 2 pixels, or an empty one without an image, in
// which case OnDraw puts the border round the whole button.
CRect CRuzaOutlookButton::DrawImageAndFace(CDC* pDC, const CRect& rect, const CRect& button, CRect& text,
                                           CRuzaToolBarImages* images, BOOL horz, BOOL customize, BOOL highlighted) {
    CRuzaOutlookBarPane* pane = m_pWndParentBar;
    const BOOL alpha = pane != NULL && pane->IsAlphaHighlight();
    const int image = GetImage();
    if (images == NULL || image < 0) {
        // No image: the label starts near the top.
        text.top = rect.top + kOutlookButtonImageGap;
        if (alpha && highlighted && !customize) CRuzaDrawManager(*pDC).HighlightRect(button, kOutlookButtonLighten);
        return CRect();
    }
    const CSize size = images->GetImageSize();
    CRect imageRect;
    if (!horz) {
        const int x = button.left + (button.Width() - size.cx) / 2;
        imageRect = CRect(CPoint(x, button.top + kOutlookButtonImageGap), size);
        // Without extra borders a 32 pixel image covers top + 5 to top + 37, and the label starts
        // at top + 39.
        text.top += kOutlookButtonLabelGap + size.cy;
    } else {
        const int y = button.top + (button.Height() - size.cy) / 2;
        imageRect = CRect(CPoint(button.left + kOutlookButtonImageGap, y), size);
        text.left += 10 + size.cx;
        text.top = rect.top + kOutlookButtonImageGap;
        // The height is measured on a copy, because DT_CALCRECT rewrites the rectangle it gets. A
        // label 15 high in a 50 high button starts at 5 + (50 - 5 - 15) / 2 = 20; a label too tall
        // for the button starts at 5.
        CRect calc = text;
        CString label = m_strText;
        pDC->DrawText(label, calc, DT_CALCRECT | DT_WORDBREAK);
        text.top = rect.top + kOutlookButtonImageGap +
                   std::max(0, (rect.bottom - rect.top - kOutlookButtonImageGap - calc.Height()) / 2);
    }
    CRect face = imageRect;
    face.InflateRect(2, 2);
    const CSize extra = CRuzaVisualManager::GetInstance()->GetButtonExtraBorder();
    if (!alpha) {
        // The fill may differ from the face by the extra border, so it works on a copy and the
        // returned face stays 2 pixels outside the image.
        CRect fill = face;
        if (m_bExtraSize && (extra.cx != 0 || extra.cy != 0)) fill.InflateRect(extra.cx / 2 - 1, extra.cy / 2 - 1);
        FillInterior(pDC, fill, highlighted);
    } else if (highlighted && !customize) {
        CRuzaDrawManager(*pDC).HighlightRect(face, kOutlookButtonLighten);
    }
    CRect drawAt = imageRect;
    // The pressed image shifts by one pixel on a copy, so the face and the border drawn round it
    // stay in place.
    if (!customize && highlighted && (m_nStyle & TBBS_PRESSED) != 0) drawAt.OffsetRect(1, 1);
    // The pane gets the first chance to draw the image. The standard drawing follows only when
    // there is no pane or it returns FALSE.
    if (pane == NULL || !pane->OnDrawButtonImage(pDC, this, images, image, drawAt))
        images->Draw(pDC, drawAt.left, drawAt.top, image, FALSE, (m_nStyle & TBBS_DISABLED) != 0);
    return face;
}

void CRuzaOutlookButton::DrawLabel(CDC* pDC, const CRect& text, BOOL highlighted) {
    if (!m_bText || m_strText.IsEmpty()) return;
    CRuzaOutlookBarPane* pane = m_pWndParentBar;
    // Highlighting takes priority over pressed and checked, so a checked button under the mouse
    // has state 2, not 1.
    const int state = highlighted ? 2 : (m_nStyle & (TBBS_PRESSED | TBBS_CHECKED)) != 0 ? 1 : 0;
    const BOOL background = pane != NULL && pane->m_imagesBack.GetCount() > 0;
    // The value -1 means that no colour is decided yet. An enabled button asks the pane, and a
    // disabled one is grey only over a background image; what is still undecided becomes the
    // window text colour over such an image, or else the visual manager's choice for the state.
    COLORREF clr = (COLORREF)-1;
    if ((m_nStyle & TBBS_DISABLED) == 0)
        clr = pane != NULL ? pane->GetTextColor() : (COLORREF)-1;
    else if (background)
        clr = GetGlobalData().colorGrayText;
    CString label = m_strText;
    CRect where = text;
    if (clr == (COLORREF)-1)
        clr = background ? GetGlobalData().colorWindowText
                         : CRuzaVisualManager::GetInstance()->GetOutlookButtonTextColor(pDC, this, state, where);
    const COLORREF old = pDC->SetTextColor(clr);
    // A label that fitted in OnCalculateSize is centred. One with a word wider than the button is
    // left-aligned and may end in an ellipsis.
    pDC->DrawText(label, where, m_bIsWholeText ? DT_CENTER | DT_WORDBREAK : DT_WORDBREAK | DT_END_ELLIPSIS);
    pDC->SetTextColor(old);
}
