#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>

#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CRuzaToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

BOOL CRuzaToolbarButton::m_bAltCustomizing = FALSE;
CList<UINT, UINT> CRuzaToolbarButton::m_lstProtectedCommands;

namespace {

// Button states handed to the look.
constexpr int kButtonStateNormal = 0;
constexpr int kButtonStatePushed = 1;
constexpr int kButtonStateHot = 2;
// Margins of the image and the text inside the button.
constexpr int kButtonTextMargin = 3;
constexpr int kButtonTextOnlyExtra = 3;
constexpr int kButtonTextUnderImageGap = 6;
constexpr int kButtonLargeIconTextGap = 6;
constexpr int kButtonTextLeftNoImage = 4;
// Sizing: a separator without a stored width, the room the text adds.
constexpr int kButtonSeparatorWidth = 8;
constexpr int kButtonTextGapWithImage = 6;
constexpr int kButtonTextGapWithoutImage = 9;
constexpr int kButtonTextUnderImageWidening = 12;
// Stands for "&&" while single mnemonic marks are removed.
const CString kButtonMnemonicPlaceholder(_T("\x01\x01"));

BOOL ButtonPushed(UINT style) {
    return (style & (CRuzaToolbarButton::kStyleChecked | CRuzaToolbarButton::kStylePressed)) != 0;
}

// The text without single '&' marks; "&&" pairs become `pair`.
CString ButtonStripMnemonics(CString text, LPCTSTR pair) {
    text.Replace(_T("&&"), kButtonMnemonicPlaceholder);
    text.Remove(_T('&'));
    text.Replace(kButtonMnemonicPlaceholder, pair);
    return text;
}

}  // namespace

CRuzaToolbarButton::CRuzaToolbarButton() : CRuzaToolbarButton(0) {
}

CRuzaToolbarButton::CRuzaToolbarButton(UINT id, int image, LPCTSTR text, BOOL userImage, BOOL locked)
    : m_bUserButton(userImage),
      m_nID(id),
      m_nStyle(0),
      m_strText(text ? text : L""),
      m_bText(FALSE),
      m_bImage(TRUE),
      m_bWrap(FALSE),
      m_bTextFits(TRUE),
      m_bTextBelow(FALSE),
      m_bDragFromCollection(FALSE),
      m_dwdItemData(0),
      m_iImage(userImage ? -1 : image),
      m_iUserImage(userImage ? image : -1),
      m_bLocked(locked),
      m_bIsHidden(FALSE),
      m_sizeText(0, 0),
      m_bDisableFill(FALSE),
      m_bExtraSize(FALSE),
      m_bHorz(TRUE),
      m_bVisible(TRUE),
      m_pWndParent(NULL),
      m_bOnGlass(FALSE) {
}

BOOL CRuzaToolbarButton::IsEditable() const {
    return !CRuzaToolBar::IsStandardCommand(m_nID) && m_lstProtectedCommands.Find(m_nID) == NULL;
}

BOOL CRuzaToolbarButton::HasImage() const {
    return m_bImage && (m_bUserButton ? m_iUserImage : m_iImage) >= 0;
}

CString CRuzaToolbarButton::GetDisplayText() const {
    CString text = m_strText;
    if (m_pWndParent != NULL && m_pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar)) &&
        CRuzaVisualManager::GetInstance()->IsTopLevelCaptionUpperCase())
        text.MakeUpper();
    return text;
}

// ---------------------------------------------------------------- sizing and drawing

CSize CRuzaToolbarButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    if (!m_bVisible)
        return CSize(0, 0);
    CSize size = defaultSize;
    if ((m_nStyle & TBBS_SEPARATOR) != 0) {
        if (horz)
            size.cx = m_iImage > 0 ? m_iImage : kButtonSeparatorWidth;
        else
            size.cy = kButtonSeparatorWidth;
        return size;
    }
    const BOOL hasImage = HasImage();
    if (!hasImage) {
        const CSize extra = m_bExtraSize ? CRuzaVisualManager::GetInstance()->GetButtonExtraBorder() : CSize(0, 0);
        (horz ? size.cx : size.cy) = horz ? extra.cx : extra.cy;
    }
    m_sizeText = CSize(0, 0);
    if (m_strText.IsEmpty())
        return size;
    if (m_bTextBelow && horz) {
        CRect measured(0, 0, 3 * defaultSize.cx, defaultSize.cy);
        pDC->DrawText(GetDisplayText(), measured, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_sizeText = CSize(measured.Width() + kButtonTextUnderImageGap, measured.Height());
        size.cx = std::max((int)size.cx, (int)measured.Width() + kButtonTextUnderImageGap) + kButtonTextUnderImageWidening;
        size.cy += measured.Height() + 1;
        return size;
    }
    if (m_bText) {
        const CSize extent = pDC->GetTextExtent(ButtonStripMnemonics(GetDisplayText(), _T("&")));
        const int add = extent.cx + (hasImage ? kButtonTextGapWithImage : kButtonTextGapWithoutImage);
        (horz ? size.cx : size.cy) += add;
    }
    return size;
}

void CRuzaToolbarButton::FillInterior(CDC* pDC, const CRect& rect, BOOL highlight, BOOL menuMode) {
    if (m_bDisableFill)
        return;
    int state = kButtonStateNormal;
    // In customize mode an unlocked button keeps its normal background.
    if (!CRuzaToolBar::IsCustomizeMode() || m_bAltCustomizing || m_bLocked) {
        if (highlight)
            state = kButtonStateHot;
        else if (ButtonPushed(m_nStyle))
            state = kButtonStatePushed;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (menuMode)
        look->OnFillMenuImageRect(pDC, this, rect, state);
    else
        look->OnFillButtonInterior(pDC, this, rect, state);
}

void CRuzaToolbarButton::DrawImage(CDC* pDC, CRuzaToolBarImages* images, CPoint at, CSize imageSize, BOOL shadow,
                                   BOOL disabled, BOOL inactive) {
    const int index = m_bUserButton ? m_iUserImage : m_iImage;
    if (shadow) {
        images->Draw(pDC, at.x + 1, at.y + 1, index, FALSE, FALSE, FALSE, TRUE);
        images->Draw(pDC, at.x - 1, at.y - 1, index);
        return;
    }
    images->Draw(pDC, at.x, at.y, index, FALSE, disabled, FALSE, FALSE, inactive);
}

void CRuzaToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    m_bHorz = horz;
    FillInterior(pDC, rect, highlight);

    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRuzaSystemData& data = GetGlobalData();
    CSize imageSize(0, 0);
    if (images != NULL) {
        imageSize = images->GetDestinationSize();
        if (imageSize == CSize(0, 0))
            imageSize = images->GetImageSize();
    }

    CRect inner = rect;
    if (m_bExtraSize) {
        const CSize extra = look->GetButtonExtraBorder();
        inner.DeflateRect(extra.cx / 2, extra.cy / 2);
    }
    const CPoint origin = inner.TopLeft();

    const CString plainText = ButtonStripMnemonics(GetDisplayText(), _T("&"));
    CSize textExtent(0, 0);
    ::GetTextExtentPoint32(pDC->GetSafeHdc(), plainText, plainText.GetLength(), &textExtent);

    const BOOL hasImage = HasImage();
    const BOOL textUnder = m_bTextBelow && horz;
    const BOOL textBeside = m_bText && !m_strText.IsEmpty() && !textUnder;
    const int textOffset = textBeside ? textExtent.cx + (hasImage ? 0 : kButtonTextOnlyExtra) : 0;

    CSize area;
    if (textUnder) {
        area = CSize(inner.Width(), imageSize.cy + kButtonTextUnderImageGap);
    } else {
        area = CSize(horz ? inner.Width() - textOffset : inner.Width(),
                     horz ? inner.Height() : inner.Height() - textOffset);
    }
    int dx = (area.cx - imageSize.cx) / 2;
    int dy = (area.cy - imageSize.cy) / 2;
    int textX = kButtonTextMargin;
    int textY = kButtonTextMargin;
    if (textBeside) {
        TEXTMETRIC metrics = {};
        pDC->GetTextMetrics(&metrics);
        if (horz) {
            dx -= kButtonTextMargin;
            textY = (area.cy - metrics.tmHeight - 1) / 2;
        } else {
            dy -= kButtonTextMargin;
            textX = (area.cx - metrics.tmHeight + 1) / 2;
        }
    }

    const UINT blocking = kStylePressed | kStyleChecked | kStyleDisabled;
    const BOOL shadow = highlight && !customizeMode && !IsDroppedDown() && look->m_bShadowHighlightedImage &&
                        !data.IsHighContrast() && (m_nStyle & blocking) == 0;
    if (ButtonPushed(m_nStyle) && !customizeMode && !look->m_bShadowHighlightedImage &&
        look->IsOffsetPressedButton()) {
        ++dx;
        ++dy;
        ++textY;
        textX += horz ? 1 : -1;
    }
    const BOOL inactive = !highlight && look->m_bFadeInactiveImage;
    const CPoint imageAt(origin.x + dx, origin.y + dy);

    // Only a disabled button outside customization, not pressed, is grayed.
    const BOOL grayed = grayDisabled && (m_nStyle & (kStylePressed | kStyleDisabled)) == kStyleDisabled &&
                        !customizeMode;
    if (hasImage && images != NULL)
        DrawImage(pDC, images, imageAt, imageSize, shadow, grayed, inactive);

    if (textUnder || textBeside) {
        const int state = highlight ? kButtonStateHot : ButtonPushed(m_nStyle) ? kButtonStatePushed : kButtonStateNormal;
        const COLORREF clrText = look->GetToolbarButtonTextColor(this, state);
        const COLORREF clrPrevious = pDC->SetTextColor(clrText);
        if (textUnder) {
            textY += imageSize.cy + kButtonTextMargin;
            CRect textRect((inner.left + inner.right - m_sizeText.cx) / 2 + textX, inner.top + textY,
                           (inner.left + inner.right + m_sizeText.cx) / 2, inner.bottom);
            if (m_bExtraSize)
                textRect.OffsetRect(0, look->GetButtonExtraBorder().cy / 2);
            DrawButtonText(pDC, GetDisplayText(), textRect, DT_CENTER | DT_WORDBREAK, clrText, state);
        } else {
            if (hasImage) {
                const int gap = CRuzaToolBar::IsLargeIcons() ? kButtonLargeIconTextGap : 0;
                if (horz)
                    textX += imageSize.cx + gap;
                else
                    textY += imageSize.cy + gap;
            }
            if (horz) {
                CRect textRect = inner;
                textRect.left = hasImage ? origin.x + textX + kButtonTextMargin : origin.x + kButtonTextLeftNoImage;
                textRect.top += textY;
                CString text = GetDisplayText();
                if (!data.showKeyboardCues && !CRuzaToolBar::IsCustomizeMode())
                    text = ButtonStripMnemonics(text, _T("&&"));
                DrawButtonText(pDC, text, textRect, DT_SINGLELINE, clrText, state);
            } else {
                DrawVerticalText(pDC, inner, textY, DT_SINGLELINE | DT_NOCLIP, clrText, state);
            }
        }
        pDC->SetTextColor(clrPrevious);
    }

    if (customizeMode || !HaveHotBorder() || !drawBorder)
        return;
    if (ButtonPushed(m_nStyle)) {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStatePushed);
    } else if (highlight && (m_nStyle & (kStyleDisabled | kStyleChecked | kStyleIndeterminate)) == 0) {
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStateHot);
    }
}

void CRuzaToolbarButton::DrawVerticalText(CDC* pDC, const CRect& inner, int textY, UINT format,
                                          COLORREF clrText, int state) {
    const CString display = GetDisplayText();
    // The first single mark, before the marks go.
    CString protectedText = display;
    protectedText.Replace(_T("&&"), kButtonMnemonicPlaceholder);
    const int mark = protectedText.Find(_T('&'));
    const CString text = ButtonStripMnemonics(display, _T("&&"));

    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    CSize extent(0, 0);
    const CString plain = ButtonStripMnemonics(display, _T("&"));
    ::GetTextExtentPoint32(pDC->GetSafeHdc(), plain, plain.GetLength(), &extent);

    CRect textRect = inner;
    textRect.top += textY;
    const int centre = textRect.CenterPoint().x;
    textRect.left = centre - metrics.tmHeight / 2;
    textRect.right = textRect.left + metrics.tmHeight;
    textRect.top += std::max(0, (textRect.Height() - extent.cx) / 2);
    // The vertical font draws from the right edge.
    std::swap(textRect.left, textRect.right);

    CRuzaSystemData& data = GetGlobalData();
    pDC->DrawText(text, textRect, format);
    if (mark < 0 || !data.showKeyboardCues || CRuzaToolBar::IsCustomizeMode())
        return;
    // The underline is drawn by hand: the vertical font has none.
    const CString before = ButtonStripMnemonics(protectedText.Left(mark), _T("&"));
    const CString through = ButtonStripMnemonics(protectedText.Left(mark + 2), _T("&"));
    CRect measure(0, 0, 0, 0);
    pDC->DrawText(before, measure, DT_SINGLELINE | DT_CALCRECT);
    const int start = measure.Width();
    measure.SetRectEmpty();
    pDC->DrawText(through, measure, DT_SINGLELINE | DT_CALCRECT);
    const int end = measure.Width();
    const int x = inner.CenterPoint().x - metrics.tmHeight / 2;
    CPen pen(PS_SOLID, 1, pDC->GetTextColor());
    CPen* previous = pDC->GetTextColor() != 0 ? pDC->SelectObject(&pen) : NULL;
    pDC->MoveTo(x, textRect.top + end);
    pDC->LineTo(x, textRect.top + start);
    if (previous != NULL)
        pDC->SelectObject(previous);
}

void CRuzaToolbarButton::DrawButtonText(CDC* pDC, const CString& text, CRect rect, UINT format,
                                        COLORREF clrText, int state) {
    if (!CRuzaToolBarImages::IsDrawOnGlass()) {
        pDC->DrawText(text, rect, format);
        return;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (!HasOwnTextColor()) {
        const BOOL disabled = (m_nStyle & kStyleDisabled) != 0;
        CWnd* frame = m_pWndParent != NULL ? m_pWndParent->GetParentFrame() : NULL;
        const BOOL zoomed = frame != NULL && frame->GetSafeHwnd() != NULL && frame->IsZoomed();
        if (zoomed && !GetGlobalData().isWindows7OrLater && look->IsToolbarButtonTextWhite(this, state))
            clrText = disabled ? RGB(0xC0, 0xC0, 0xC0) : RGB(0xFF, 0xFF, 0xFF);
        else
            clrText = disabled ? RGB(0x80, 0x80, 0x80) : RGB(0, 0, 0);
    }
    look->OnDrawTextOnGlass(pDC, text, rect, format, 10, clrText);
}
