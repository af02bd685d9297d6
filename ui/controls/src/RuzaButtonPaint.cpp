// How a button paints itself, lays out its image and text, sizes itself to
// its content and takes its images.
#include "ui/controls/RuzaButton.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaPngImage.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// Text drawn on glass glows by this much.
constexpr int kGlassGlowSize = 6;
// Blends of a face colour over a look's push button, in percent.
constexpr int kFaceBlendPercent = 50;
constexpr int kFaceBlendHotPercent = 20;
constexpr COLORREF kGlassFocusColor = RGB(127, 127, 127);
// Bitmaps mapped to 3D colours take this colour as transparent.
constexpr COLORREF kMapped3dTransparent = RGB(192, 192, 192);

// Sets a strip's transparent colour, rebuilding its lighter and disabled
// copies when it changed.
void SetStripTransparent(CRuzaToolBarImages& strip, COLORREF clr) {
    if (strip.GetTransparentColor() == clr) return;
    strip.SetTransparentColor(clr);
    strip.CreateDerivedImages(0);
    strip.CreateDerivedImages(1);
}

}  // namespace

// ---------------------------------------------------------------- the whole button

void CRuzaButton::OnDraw(CDC* pDC, const CRect& rect, UINT itemState) {
    // A face drawn over the whole client needs no cleared picture under it
    // (only the client goes back to the window).
    CRect client;
    GetClientRect(client);
    CRuzaMemDC memDC(*pDC, this, CRuzaMemDC::DrawnWhole{rect == client && DrawsWholeClient()});
    DrawFace(&memDC.GetDC(), rect, itemState);
}

// Paints in layers: frame and background, then image and text, then the focus rectangle. Each
// frame routine shrinks rectContent, which keeps the later layers inside the frame. A check style
// that is not transparent gets a box instead of a frame; otherwise the visual manager may draw the
// push button, and the classic fill and border run when it was not asked or declined.
void CRuzaButton::DrawFace(CDC* dc, const CRect& rect, UINT itemState) {
    CRuzaDCStateScope state(dc);
    // The visual manager may name a text colour for this one drawing. A value left from the
    // previous one would otherwise colour the text of a button that is now drawn another way.
    m_clrText = (COLORREF)-1;

    CRect rectContent = rect;
    BOOL drawFrame = TRUE;
    if ((m_bVisualManagerStyle || IsCheckStyle()) && !m_bTransparent) {
        if (IsCheckStyle()) {
            DrawCheckStyle(dc, rectContent);
            drawFrame = FALSE;
        } else {
            drawFrame = !DrawVisualManagerPushButton(dc, rectContent, itemState);
        }
    }
    if (drawFrame) {
        OnFillBackground(dc, rectContent);
        OnDrawBorder(dc, rectContent, itemState);
    }
    OnDrawImageAndText(dc, rectContent, itemState);
    if ((itemState & ODS_FOCUS) && (itemState & ODS_NOFOCUSRECT) == 0 && m_bDrawFocus)
        OnDrawFocusRect(dc, rectContent);
}

void CRuzaButton::OnDrawParentBackground(CDC* pDC, const CRect& rect) {
    GetGlobalData().DrawParentBackground(this, pDC, &rect);
}

// Draws the parent's background and the box, then leaves in rect just the room for the text.
// m_bLeftText puts the box at the right edge, with the text to its left.
void CRuzaButton::DrawCheckStyle(CDC* pDC, CRect& rect) {
    CRect client;
    GetClientRect(client);
    OnDrawParentBackground(pDC, client);

    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const CSize sizeBox = vm->GetCheckRadioDefaultSize();
    CRect box(CPoint(m_bLeftText ? rect.right - sizeBox.cx : rect.left, 0), sizeBox);
    const DWORD style = GetStyle();
    // BS_VCENTER is the BS_TOP and BS_BOTTOM bits together, so it masks the vertical setting. Only
    // a multiline button follows top or bottom; for a single line the box is centred.
    const DWORD vertical = style & BS_VCENTER;
    if ((style & BS_MULTILINE) && vertical == BS_TOP)
        box.MoveToY(rect.top);
    else if ((style & BS_MULTILINE) && vertical == BS_BOTTOM)
        box.MoveToY(rect.bottom - sizeBox.cy);
    else
        box.MoveToY((rect.top + rect.bottom) / 2 - sizeBox.cy / 2);

    const BOOL enabled = IsWindowEnabled();
    const BOOL highlighted = m_bHighlighted && enabled;
    const BOOL pressed = m_bPushed && m_bHighlighted && enabled;
    if (m_bCheckButton) {
        const int check = m_bChecked ? (m_b3State && m_bIndeterminate ? 2 : 1) : 0;
        // DrawCheckBox is tried first unless the button follows the visual manager's style, and
        // OnDrawCheckBoxEx steps in when it returns FALSE. The two calls take the same facts in a
        // different order: highlighted, check, enabled, pressed against check, highlighted,
        // pressed, enabled. The radio pair below differs likewise.
        if (m_bVisualManagerStyle || !vm->DrawCheckBox(pDC, box, highlighted, check, enabled, pressed))
            vm->OnDrawCheckBoxEx(pDC, box, check, highlighted, pressed, enabled);
    } else {
        // A radio button shows its dot while it is pressed.
        const BOOL on = m_bChecked || pressed;
        if (m_bVisualManagerStyle || !vm->DrawRadioButton(pDC, box, highlighted, on, enabled, pressed))
            vm->OnDrawRadioButton(pDC, box, on, highlighted, pressed, enabled);
    }

    const double ratio = pDC->GetDeviceCaps(LOGPIXELSX) / 96.0;
    // At 96 dpi the ratio is 1.0 and the gap 2 pixels; at 120 dpi it is 1.25, giving 1 + 2 = 3; at
    // 192 dpi it is 2.0, giving 4.
    const int gap = ratio <= 1.1 ? 2 : (int)ratio + 2;
    if (m_bLeftText) {
        rect.right = box.left - gap;
        rect.left += gap;
    } else {
        rect.left = box.right + gap;
    }
}

// FALSE means that the visual manager did not draw the button, and DrawFace then uses the classic
// frame. A face colour of the button's own is blended over the finished look, but not at 8 bits
// per pixel or less, where a palette has no room for the mixed colours.
BOOL CRuzaButton::DrawVisualManagerPushButton(CDC* pDC, CRect& rect, UINT itemState) {
    if (!CRuzaVisualManager::GetInstance()->OnDrawPushButton(pDC, rect, this, m_clrText)) return FALSE;
    if (m_clrFace != (COLORREF)-1 && GetGlobalData().bitsPerPixel > 8) {
        CRuzaDrawManager dm(*pDC);
        CRect rectBlend = rect;
        if (m_bHighlighted || m_bChecked || (itemState & ODS_FOCUS)) {
            // Keeps the blend off the outer 2 pixels, so that the border of a hot, checked or
            // focused look remains visible.
            rectBlend.DeflateRect(2, 2);
            dm.HighlightRect(rectBlend, kFaceBlendHotPercent, (COLORREF)-1, 0, m_clrFace);
        } else {
            if (m_bOnGlass) rectBlend.DeflateRect(1, 1);
            dm.HighlightRect(rectBlend, kFaceBlendPercent, (COLORREF)-1, 0, m_clrFace);
        }
    }
    // Takes off the same 2 pixels as OnDrawBorder, so the content has the same room whichever of
    // them drew the frame.
    rect.DeflateRect(2, 2);
    return TRUE;
}

void CRuzaButton::OnFillBackground(CDC* pDC, const CRect& rect) {
    if (m_bTransparent)
        OnDrawParentBackground(pDC, rect);
    else if (m_clrFace == (COLORREF)-1)
        pDC->FillRect(rect, &GetGlobalData().brushButtonFace);
    else
        pDC->FillSolidRect(rect, m_clrFace);
    // A checked button is highlighted over its face, except while it is held down with the pointer
    // on it.
    if (m_bChecked && m_bHighlightChecked && !(m_bPushed && m_bHighlighted)) CRuzaDrawManager(*pDC).HighlightRect(rect);
}

// Draws the frame and leaves the content area in rect. A frame drawn by the visual manager
// replaces only the lines; the 2 pixel margin is taken off in any case. A pressed or checked
// button without the themed look, or under high contrast, also moves its content: with the default
// offset, (0, 0, 80, 24) becomes (2, 2, 78, 22) and then (4, 4, 78, 22).
void CRuzaButton::OnDrawBorder(CDC* pDC, CRect& rect, UINT itemState) {
    if (m_nFlatStyle == BUTTONSTYLE_NOBORDERS) {
        rect.DeflateRect(2, 2);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    const BOOL drawn = HasThemedLook() && CRuzaVisualManager::GetInstance()->OnDrawPushButtonWinXP(pDC, rect, this,
                                                                                                  itemState);
    const BOOL pressedLook = (m_bPushed && m_bHighlighted) || (itemState & ODS_SELECTED) || m_bChecked;
    if (pressedLook) {
        if (!drawn) {
            pDC->Draw3dRect(rect, sys.colorButtonDarkShadow, sys.colorButtonHighlight);
            if (m_nFlatStyle != BUTTONSTYLE_FLAT) {
                CRect inner = rect;
                inner.DeflateRect(1, 1);
                pDC->Draw3dRect(inner, sys.colorButtonShadow, sys.colorButtonLight);
            }
        }
        rect.DeflateRect(2, 2);
        if (!(HasThemedLook() && !sys.IsHighContrast())) {
            rect.left += m_sizePushOffset.cx;
            rect.top += m_sizePushOffset.cy;
        }
        return;
    }
    // Draw3dRect takes the colour of the top and left edges first: light first raises the button,
    // dark first, as in the pressed branch, sinks it. A flat button gets a frame only while
    // highlighted, and a semi-flat one gets its second, inner frame only then.
    if (!drawn && (m_nFlatStyle != BUTTONSTYLE_FLAT || m_bHighlighted)) {
        pDC->Draw3dRect(rect, sys.colorButtonHighlight, sys.colorButtonDarkShadow);
        if (m_nFlatStyle == BUTTONSTYLE_3D || (m_nFlatStyle == BUTTONSTYLE_SEMIFLAT && m_bHighlighted)) {
            CRect inner = rect;
            inner.DeflateRect(1, 1);
            pDC->Draw3dRect(inner, sys.colorButtonLight, sys.colorButtonShadow);
        }
    }
    rect.DeflateRect(2, 2);
}

// ---------------------------------------------------------------- image and text

void CRuzaButton::PlaceWrappedText(CRect& rectText, int nTextHeight) const {
    // DT_VCENTER works only together with DT_SINGLELINE, so for wrapped text the rectangle itself
    // is moved. Text 26 pixels high in a room of 40 starts (40 - 26) / 2 = 7 pixels lower when
    // centred.
    switch (GetStyle() & BS_VCENTER) {
    case BS_TOP:
        break;
    case BS_BOTTOM:
        rectText.top = rectText.bottom - nTextHeight;
        break;
    default:
        rectText.top += (rectText.Height() - nTextHeight) / 2;
        break;
    }
    rectText.bottom = rectText.top + nTextHeight;
}

// Divides the room between image and text, then settles the text format and after that the
// colours. DrawText needs all of this beforehand, and so does the tooltip check, which compares
// the text with its final rectangle. OnDrawFocusRect repeats part of this layout for check styles,
// so a change here has to be carried over there.
void CRuzaButton::OnDrawImageAndText(CDC* pDC, const CRect& rect, UINT itemState) {
    CString text;
    if (m_bDrawText) GetWindowText(text);
    const int horzMargin = GetImageHorzMargin();
    const int vertMargin = GetVertMargin();
    const BOOL checkStyle = IsCheckStyle();
    const DWORD style = GetStyle();

    CRect rectText = rect;
    CRect rectImage = rect;
    if (m_sizeImage.cx != 0) {
        if (!text.IsEmpty()) {
            if (m_bTopImage) {
                rectImage.bottom = rectImage.top + m_sizeImage.cy + vertMargin;
                rectText.top = rectImage.bottom;
                rectText.bottom -= vertMargin;
            } else if (m_bRightImage) {
                rectText.right -= horzMargin / 2 + m_sizeImage.cx;
                rectImage.left = rectText.right;
                rectImage.right -= horzMargin / 2;
            } else {
                // With a margin of 10 and an image 16 pixels wide, the text starts 5 + 16 = 21
                // pixels in and the image takes 5 to 21, exactly its own width. Without text the
                // image is centred in the whole rectangle.
                rectText.left += horzMargin / 2 + m_sizeImage.cx;
                rectImage.left += horzMargin / 2;
                rectImage.right = rectText.left;
            }
        }
        const int dx = (rectImage.Width() - m_sizeImage.cx) / 2;
        // An image taller than its room starts at the top edge, where a negative offset would
        // place it above the rectangle.
        const int dy = std::max(0, (rectImage.Height() - m_sizeImage.cy) / 2);
        rectImage = CRect(CPoint(rectImage.left + dx, rectImage.top + dy), m_sizeImage);
    } else {
        rectImage.SetRectEmpty();
    }

    CFont* oldFont = SelectFont(pDC);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    UINT format = DT_END_ELLIPSIS;
    // A button with a description does not wrap its label: OnDrawText puts the label on one line
    // and wraps the description below it.
    const BOOL wordWrap = (style & BS_MULTILINE) && m_strDescription.IsEmpty();
    if (checkStyle && !wordWrap) {
        format |= DT_VCENTER | DT_SINGLELINE;
        if (m_nAlignStyle == ALIGN_RIGHT) format |= DT_RIGHT;
        if (m_nAlignStyle == ALIGN_CENTER) format |= DT_CENTER;
    } else {
        if (wordWrap) {
            format |= DT_WORDBREAK;
            if (!checkStyle) rectText.DeflateRect(vertMargin / 2, vertMargin / 2);
            // DT_CALCRECT overwrites the rectangle it is given, so the height is measured on a
            // copy.
            CRect calc = rectText;
            const int height = pDC->DrawText(text, calc, DT_CALCRECT | DT_WORDBREAK);
            PlaceWrappedText(rectText, height);
        } else if (text.Find(L'\n') < 0 || !m_strDescription.IsEmpty()) {
            format |= DT_VCENTER | DT_SINGLELINE;
        } else {
            // Text with line breaks of its own is drawn without DT_SINGLELINE, which would ignore
            // the breaks.
            rectText.DeflateRect(0, vertMargin / 2);
        }
        switch (m_nAlignStyle) {
        case ALIGN_LEFT:
            if (!checkStyle) rectText.left += horzMargin / 2;
            break;
        case ALIGN_RIGHT:
            format |= DT_RIGHT;
            if (!checkStyle) rectText.right -= horzMargin / 2;
            break;
        default:
            format |= DT_CENTER;
            break;
        }
    }
    if (GetExStyle() & WS_EX_LAYOUTRTL) format |= DT_RTLREADING;

    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    // Later choices override earlier ones: the system colour, the regular colour, then the hover
    // colour while highlighted. A greyed disabled button replaces them all; otherwise the colour
    // named by the visual manager beats the regular colour but not the hover colour.
    COLORREF clr = (checkStyle && m_bVisualManagerStyle) ? sys.colorBarText : sys.colorButtonText;
    if (m_clrRegular != (COLORREF)-1) clr = m_clrRegular;
    if (m_bHighlighted && m_clrHover != (COLORREF)-1) clr = m_clrHover;
    if ((itemState & ODS_DISABLED) && m_bGrayDisabled) {
        if (!m_bOnGlass && vm->IsEmbossDisabledButtonText() && m_strDescription.IsEmpty()) {
            // The light copy goes one pixel to the right and down and is drawn first, so the
            // disabled text on top of it looks engraved.
            pDC->SetTextColor(sys.colorButtonHighlight);
            CRect rectEmboss = rectText;
            rectEmboss.OffsetRect(1, 1);
            OnDrawText(pDC, rectEmboss, text, format, itemState);
        }
        // The look that drew the button may name its disabled label.
        clr = vm->GetDisabledTextColor();
    } else if (m_clrText != (COLORREF)-1) {
        clr = (m_bHighlighted && m_clrHover != (COLORREF)-1) ? m_clrHover : m_clrText;
    }
    pDC->SetTextColor(clr);

    // Runs once after a resize. Only a single line counts as cut; when the text fits, the null
    // passed to SetTooltip switches off a tip left from a narrower size.
    if (m_bTooltipCheckPending) {
        const CSize extent = pDC->GetTextExtent(text);
        const BOOL cut = (format & DT_SINGLELINE) && extent.cx > rectText.Width();
        SetTooltip(cut ? (LPCTSTR)text : nullptr);
        m_bTooltipCheckPending = FALSE;
    }

    OnDrawText(pDC, rectText, text, format, itemState);
    if (!rectImage.IsRectEmpty()) DrawImage(pDC, rectImage, itemState);

    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// A standard image takes precedence over the strips. A checked button uses its checked set if that
// yields an image and otherwise falls back to the unchecked one; with neither, nothing is drawn.
void CRuzaButton::DrawImage(CDC* pDC, const CRect& rectImage, UINT itemState) {
    const BOOL disabled = (itemState & ODS_DISABLED) && m_bGrayDisabled;
    if (m_nStdImageId != -1) {
        int glyph = m_nStdImageId;
        int state = m_nStdImageState;
        // A disabled button without a disabled glyph of its own shows the normal one.
        if (disabled && m_nStdImageDisabledId != -1) {
            glyph = m_nStdImageDisabledId;
            state = m_nStdImageDisabledState;
        }
        CRuzaMenuGlyphImages::Draw(pDC, glyph, rectImage.TopLeft(), state);
        return;
    }
    // The strip of a set for the state: disabled, hot, else normal, each
    // only when it holds an image.
    auto choose = [&](const ImageSet& set) -> CRuzaToolBarImages& {
        if (disabled && set.disabled.GetCount() > 0) return set.disabled;
        if (m_bHighlighted && set.hot.GetCount() > 0) return set.hot;
        return set.normal;
    };
    const ImageSet checkedSet = GetImageSet(TRUE);
    const ImageSet uncheckedSet = GetImageSet(FALSE);
    CRuzaToolBarImages* strip = nullptr;
    BOOL setHasDisabled = FALSE;
    if (m_bChecked && choose(checkedSet).GetCount() > 0) {
        strip = &choose(checkedSet);
        setHasDisabled = checkedSet.disabled.GetCount() > 0;
    } else if (choose(uncheckedSet).GetCount() > 0) {
        strip = &choose(uncheckedSet);
        setHasDisabled = uncheckedSet.disabled.GetCount() > 0;
    }
    if (strip == nullptr) return;
    CRuzaImageDrawScope scope;
    if (!strip->BeginDraw(scope)) return;
    // The last argument is TRUE only when the chosen set has no disabled image; one that was made
    // for the disabled state must not be altered again.
    strip->Draw(pDC, rectImage.left, rectImage.top, 0, FALSE, disabled && !setHasDisabled);
    strip->EndDraw(scope);
}

void CRuzaButton::OnDrawText(CDC* pDC, const CRect& rect, const CString& text, UINT format, UINT itemState) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    // Text on glass gets its colour as an argument. Elsewhere the text colour that the caller set
    // in the DC applies.
    const COLORREF clrGlass = IsWindowEnabled() ? sys.colorBarText : sys.colorGrayText;
    const BOOL described = !m_strDescription.IsEmpty();

    CFont* oldFont = nullptr;
    int textHeight = 0;
    if (described) {
        oldFont = pDC->SelectObject(&sys.fontLarge);
        // The label moves to the top, because the description goes below it; its measured height
        // says where the description starts.
        format &= ~DT_VCENTER;
        CRect calc = rect;
        textHeight = pDC->DrawText(text, calc, format | DT_CALCRECT);
    }
    CRect rectText = rect;
    if (m_bOnGlass)
        vm->OnDrawTextOnGlass(pDC, text, rectText, format, kGlassGlowSize, clrGlass);
    else
        pDC->DrawText(text, rectText, format);
    // The large font is for the label alone. The description is drawn in the font that the caller
    // selected, so that one has to be back first.
    if (oldFont != nullptr) pDC->SelectObject(oldFont);
    if (!described) return;

    CRect rectDescription = rect;
    rectDescription.top += GetVertMargin() + textHeight;
    const UINT formatDescription = (format & ~DT_SINGLELINE) | DT_WORDBREAK;
    if (m_bOnGlass)
        vm->OnDrawTextOnGlass(pDC, m_strDescription, rectDescription, formatDescription, kGlassGlowSize, clrGlass);
    else
        pDC->DrawText(m_strDescription, rectDescription, formatDescription);
}

void CRuzaButton::OnDrawFocusRect(CDC* pDC, const CRect& rect) {
    const CRuzaSystemData& sys = GetGlobalData();
    if (!IsCheckStyle()) {
        if (m_bVisualManagerStyle && !CRuzaVisualManager::GetInstance()->IsButtonFocusRectVisible(this)) return;
        CRect rectFocus = rect;
        rectFocus.DeflateRect(1, 1);
        if (m_bOnGlass) {
            CRuzaDrawManager(*pDC).DrawFocusRect(rectFocus, kGlassFocusColor);
            return;
        }
        if (!HasThemedLook()) {
            // CDC::DrawFocusRect inverts the pixels under it, so the classic look first draws an
            // even line in the face colour for it to work on.
            rectFocus.DeflateRect(1, 1);
            const COLORREF clrFace = m_clrFace != (COLORREF)-1 ? m_clrFace : sys.colorButtonFace;
            pDC->Draw3dRect(rectFocus, clrFace, clrFace);
        }
        pDC->DrawFocusRect(rectFocus);
        return;
    }

    // A check box or radio button frames its text.
    CString text;
    if (m_bDrawText) GetWindowText(text);
    // GetTextExtent would count a mnemonic's ampersand as a visible character and make the frame
    // too wide.
    text.Remove(L'&');
    CFont* oldFont = SelectFont(pDC);
    CRect rectFocus = rect;
    const DWORD style = GetStyle();
    if (style & BS_MULTILINE) {
        CRect calc = rect;
        const int height = pDC->DrawText(text, calc, DT_CALCRECT | DT_WORDBREAK);
        PlaceWrappedText(rectFocus, height);
        rectFocus.left = rect.left - 1;
        rectFocus.right = rect.left + calc.Width();
        if ((style & BS_VCENTER) != BS_BOTTOM) rectFocus.bottom++;
    } else {
        const CSize extent = pDC->GetTextExtent(text);
        int width = extent.cx;
        // For a single line the frame covers image and text together: text of 60 with an image of
        // 16 and a margin of 10 gives 60 + 5 + 16 = 81.
        if (m_sizeImage.cx != 0) width += GetImageHorzMargin() / 2 + m_sizeImage.cx;
        switch (m_nAlignStyle) {
        case ALIGN_RIGHT:
            rectFocus.left = rect.right - width;
            break;
        case ALIGN_CENTER: {
            const int centre = rect.CenterPoint().x;
            rectFocus.left = centre - width / 2;
            // For an odd width the spare pixel goes to the right: a width of 51 around 100 runs
            // from 75 to 126.
            rectFocus.right = centre + width - width / 2;
            break;
        }
        default:
            rectFocus.right = rect.left + width;
            break;
        }
        rectFocus.top = rect.top + (rect.Height() - extent.cy) / 2;
        rectFocus.bottom = rectFocus.top + extent.cy;
        rectFocus.InflateRect(2, 1);
    }
    // Wrapped text taller than the button, or the widening above, can carry the frame past the
    // content area, so its top and bottom are held inside.
    rectFocus.top = std::max(rectFocus.top, rect.top);
    rectFocus.bottom = std::min(rectFocus.bottom, rect.bottom);
    CRuzaDrawManager(*pDC).DrawFocusRect(rectFocus, m_bVisualManagerStyle ? sys.colorBarText : sys.colorButtonText);
    pDC->SelectObject(oldFont);
}

CFont* CRuzaButton::SelectFont(CDC* pDC) {
    // The font belongs to whoever set it and may have been deleted since; such a handle is dropped
    // in favour of the stock GUI font. The return value is the font selected before, which the
    // caller has to select back.
    if (m_hFont != NULL && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = NULL;
    const HFONT font = m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    return pDC->SelectObject(CFont::FromHandle(font));
}

// Returns the size that the content needs and, unless bCalcOnly is set, gives it to the window.
// The window must exist, since the text is read from it and measured in its DC.
CSize CRuzaButton::SizeToContent(BOOL bCalcOnly) {
    CClientDC dc(this);
    CFont* oldFont = SelectFont(&dc);
    CString text;
    if (m_bDrawText) GetWindowText(text);
    const int horzMargin = GetImageHorzMargin();
    const int vertMargin = GetVertMargin();

    CSize sizeText(0, 0);
    // Follows the arrangement of OnDrawText: the label in the large font, one margin, then the
    // description. The wider of the two gives the width, and the heights add up.
    if (!m_strDescription.IsEmpty()) {
        CFont* textFont = dc.SelectObject(&GetGlobalData().fontLarge);
        const CSize sizeLarge = dc.GetTextExtent(text);
        dc.SelectObject(textFont);
        CRect calc;
        GetClientRect(calc);
        dc.DrawText(m_strDescription, calc, DT_CALCRECT);
        sizeText.cx = std::max(sizeLarge.cx, (LONG)calc.Width());
        sizeText.cy = sizeLarge.cy + calc.Height() + vertMargin;
    } else if (text.Find(L'\n') < 0) {
        sizeText = dc.GetTextExtent(text);
    } else {
        CRect calc;
        GetClientRect(calc);
        dc.DrawText(text, calc, DT_CALCRECT);
        sizeText = calc.Size();
    }

    CSize size;
    if (m_bTopImage) {
        size.cx = std::max(sizeText.cx, m_sizeImage.cx) + horzMargin + (sizeText.cx > 0 ? horzMargin : 0);
        // Text 13 high under an image 16 high with a margin of 5 needs 13 + 16 + 10 + 5 = 44; the
        // last margin separates the two and falls away without text.
        size.cy = sizeText.cy + m_sizeImage.cy + 2 * vertMargin + (sizeText.cy > 0 ? vertMargin : 0);
    } else {
        // Text 60 wide beside an image 16 wide with a margin of 10 needs 60 + 16 + 10 + 10 = 96;
        // the image alone needs 26.
        size.cx = sizeText.cx + m_sizeImage.cx + horzMargin + (sizeText.cx > 0 ? horzMargin : 0);
        size.cy = std::max(sizeText.cy, m_sizeImage.cy) + 2 * vertMargin;
    }
    if (!bCalcOnly) SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dc.SelectObject(oldFont);
    return size;
}

// ---------------------------------------------------------------- images

CRuzaButton::ImageSet CRuzaButton::GetImageSet(BOOL bChecked) {
    // The set refers to the member strips and holds no copies, so clearing or filling it changes
    // the button's own images.
    if (bChecked) return ImageSet{m_ImageChecked, m_ImageCheckedHot, m_ImageCheckedDisabled};
    return ImageSet{m_Image, m_ImageHot, m_ImageDisabled};
}

void CRuzaButton::ClearImageSet(BOOL bChecked) {
    // The standard image and the image size are shared by both sets, so clearing either set resets
    // them.
    m_nStdImageId = m_nStdImageDisabledId = -1;
    m_sizeImage = CSize(0, 0);
    const ImageSet set = GetImageSet(bChecked);
    set.normal.Clear();
    set.hot.Clear();
    set.disabled.Clear();
    // OnGetImage made this icon from m_Image, so it is out of date once the unchecked set goes.
    // Clearing the checked set leaves it valid.
    if (!bChecked && m_hIconExtracted != NULL) {
        ::DestroyIcon(m_hIconExtracted);
        m_hIconExtracted = NULL;
    }
}

void CRuzaButton::ClearImages() {
    ClearImageSet(FALSE);
    ClearImageSet(TRUE);
}

void CRuzaButton::AddStripImage(CRuzaToolBarImages& strip, CSize size, COLORREF clrTransparent, HBITMAP hBitmap,
                                HICON hIcon, BOOL bAlpha) {
    // Size and transparent colour are set before the image is added, so that it is taken in under
    // them. If scaling is on, m_sizeImage then follows the resized strip, because the layout works
    // with the size that is drawn.
    strip.SetImageSize(size);
    SetStripTransparent(strip, clrTransparent);
    if (hIcon != NULL)
        strip.AddIcon(hIcon, bAlpha);
    else
        strip.AddImage(hBitmap, bAlpha);
    const double scale = GetGlobalData().GetImageScale();
    if (m_bImagesScaled && scale != 1.0) {
        strip.SmoothResize(scale);
        m_sizeImage = strip.GetImageSize();
    }
}

// Replaces one set with up to three icons. Without a main icon the set is just cleared, and the
// hot and disabled icons are not used. The icons remain the caller's unless bAutoDestroy hands
// them over.
void CRuzaButton::SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, BOOL bChecked, HICON hIconDisabled,
                           BOOL bAlphaBlend) {
    ClearImageSet(bChecked);
    const HICON icons[3] = {hIcon, hIconHot, hIconDisabled};
    if (hIcon != NULL) {
        const ImageSet set = GetImageSet(bChecked);
        CRuzaToolBarImages* strips[3] = {&set.normal, &set.hot, &set.disabled};
        for (int i = 0; i < 3; ++i) {
            if (icons[i] == NULL) continue;  // a missing hot icon leaves the disabled one in
            ICONINFO info{};
            if (!::GetIconInfo(icons[i], &info)) continue;
            // A monochrome icon has only its mask: both halves, one above the other.
            BITMAP bm{};
            CSize size(0, 0);
            if (info.hbmColor != NULL && ::GetObject(info.hbmColor, sizeof bm, &bm)) {
                size = CSize(bm.bmWidth, bm.bmHeight);
            } else if (info.hbmMask != NULL && ::GetObject(info.hbmMask, sizeof bm, &bm)) {
                // A mask of 32 by 64 pixels therefore gives an icon of 32 by 32.
                size = CSize(bm.bmWidth, bm.bmHeight / 2);
            }
            // The icon's bitmaps are copies that belong to the caller of GetIconInfo.
            if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
            if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
            m_sizeImage = size;
            AddStripImage(*strips[i], size, bAlphaBlend ? strips[i]->GetTransparentColor()
                                                        : GetGlobalData().colorButtonFace,
                          NULL, icons[i], bAlphaBlend);
        }
    }
    if (bAutoDestroy) {
        // Also when the main icon is missing: the others were handed over.
        for (HICON icon : icons)
            if (icon != NULL) ::DestroyIcon(icon);
    }
}

void CRuzaButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL bMap3dColors,
                           BOOL bChecked, HBITMAP hBitmapDisabled) {
    ClearImageSet(bChecked);
    const HBITMAP bitmaps[3] = {hBitmap, hBitmapHot, hBitmapDisabled};
    if (hBitmap != NULL) {
        const ImageSet set = GetImageSet(bChecked);
        CRuzaToolBarImages* strips[3] = {&set.normal, &set.hot, &set.disabled};
        for (int i = 0; i < 3; ++i) {
            // The first missing bitmap ends the set: without a hot one
            // the disabled one is not taken.
            if (bitmaps[i] == NULL) break;
            BITMAP bm{};
            if (!::GetObject(bitmaps[i], sizeof bm, &bm)) continue;
            // Bitmaps of 16 or 24 bits take RGB(192, 192, 192) as transparent even without
            // bMap3dColors. A 32-bit one that can be alpha blended needs no transparent colour,
            // and the rest use the button face colour.
            const BOOL map3d = bMap3dColors || (bm.bmBitsPixel > 8 && bm.bmBitsPixel < 32);
            const BOOL alpha = !bMap3dColors && bm.bmBitsPixel == 32 && CRuzaToolBarImages::IsAlphaBlendSupported();
            const CSize size(bm.bmWidth, bm.bmHeight);
            if (i == 0) m_sizeImage = size;
            // Alpha blending expects colours already multiplied by their alpha, so this comes
            // before the strip takes the bitmap.
            if (alpha) CRuzaToolBarImages::PremultiplyBitmapAlpha(bitmaps[i], TRUE);
            const COLORREF clrTransparent = map3d ? kMapped3dTransparent
                                               : alpha ? (COLORREF)-1 : GetGlobalData().colorButtonFace;
            AddStripImage(*strips[i], size, clrTransparent, bitmaps[i], NULL, alpha);
        }
    }
    if (bAutoDestroy) {
        for (HBITMAP bitmap : bitmaps)
            if (bitmap != NULL) ::DeleteObject(bitmap);
    }
}

void CRuzaButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId, BOOL bChecked, UINT uiBmpDsblResID) {
    ClearImageSet(bChecked);
    // An ID of 0 removes the images of the set and loads nothing.
    if (uiBmpResId == 0) return;
    // The bitmaps are loaded for this call alone, so the callee is told to destroy them. An ID of
    // 0 for the hot or disabled image arrives as NULL.
    SetImage(LoadBitmapResource(uiBmpResId), TRUE, LoadBitmapResource(uiBmpHotResId), FALSE, bChecked,
             LoadBitmapResource(uiBmpDsblResID));
}

void CRuzaButton::SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot, HICON hIconDisabled, BOOL bAlphaBlend) {
    SetImage(hIcon, bAutoDestroy, hIconHot, FALSE, hIconDisabled, bAlphaBlend);
}

void CRuzaButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL bMap3dColors,
                           HBITMAP hBitmapDisabled) {
    SetImage(hBitmap, bAutoDestroy, hBitmapHot, bMap3dColors, FALSE, hBitmapDisabled);
}

void CRuzaButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId, UINT uiBmpDsblResID) {
    SetImage(uiBmpResId, uiBmpHotResId, FALSE, uiBmpDsblResID);
}

// Tries the ID as a PNG first and then as a bitmap resource, whose greys LR_LOADMAP3DCOLORS
// replaces with the system's 3D colours. The caller owns the result, which is NULL for an ID of 0
// or when nothing could be loaded.
HBITMAP CRuzaButton::LoadBitmapResource(UINT uiBmpResId) {
    if (uiBmpResId == 0) return NULL;
    CRuzaPngImage png;
    if (png.Load(uiBmpResId)) return (HBITMAP)png.Detach();
    const HINSTANCE module = AfxGetResourceHandle();
    if (module == NULL) return NULL;
    return (HBITMAP)::LoadImage(module, MAKEINTRESOURCE(uiBmpResId), IMAGE_BITMAP, 0, 0,
                                LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
}

void CRuzaButton::SetStdImage(int nGlyph, int nState, int nDisabledGlyph, int nDisabledState) {
    // Has to come first, because it also resets the size and the glyph IDs that are set next.
    ClearImages();
    m_sizeImage = CRuzaMenuGlyphImages::GetSize();
    m_nStdImageId = nGlyph;
    m_nStdImageState = nState;
    m_nStdImageDisabledId = nDisabledGlyph;
    m_nStdImageDisabledState = nDisabledState;
}

void CRuzaButton::EnableAutoScaleImages() {
    // Scaling twice would enlarge the images again, so a second call does nothing. Strips already
    // filled are resized below; images set later are scaled by AddStripImage, which looks at the
    // same flag.
    if (m_bImagesScaled) return;
    m_bImagesScaled = TRUE;
    const double scale = GetGlobalData().GetImageScale();
    if (scale == 1.0 || m_Image.GetStripBitmap() == NULL) return;
    for (CRuzaToolBarImages* strip :
         {&m_Image, &m_ImageHot, &m_ImageDisabled, &m_ImageChecked, &m_ImageCheckedHot, &m_ImageCheckedDisabled})
        if (strip->GetCount() > 0) strip->SmoothResize(scale);
    m_sizeImage = m_Image.GetImageSize();
}

// ---------------------------------------------------------------- BM_GETIMAGE and BM_SETIMAGE

LRESULT CRuzaButton::OnGetImage(WPARAM wParam, LPARAM) {
    if (wParam == IMAGE_BITMAP) return (LRESULT)m_Image.GetStripBitmap();
    if (wParam != IMAGE_ICON || m_Image.GetCount() == 0) return 0;
    // One icon, made on the first request and kept until the images change.
    if (m_hIconExtracted == NULL) m_hIconExtracted = m_Image.ExtractIcon(0);
    return (LRESULT)m_hIconExtracted;
}

LRESULT CRuzaButton::OnSetImage(WPARAM wParam, LPARAM lParam) {
    // The button copies the image and never destroys what it was given.
    if (wParam == IMAGE_BITMAP)
        SetImage((HBITMAP)lParam, FALSE, (HBITMAP)NULL, TRUE, FALSE, (HBITMAP)NULL);
    else if (wParam == IMAGE_ICON)
        SetImage((HICON)lParam, FALSE, (HICON)NULL, FALSE, (HICON)NULL, FALSE);
    return 0;
}
