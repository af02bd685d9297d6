// How a ribbon button paints itself in a panel, a popup, the quick access
// toolbar, a mini toolbar or a customization list. Colours, fills, borders
// and glyphs come from the visual manager; the button decides rectangles,
// states, the image and the text placement.
#include "ui/ribbon/RuzaRibbonButton.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// These two values are passed as the image type to HasImage, GetImageSize and DrawImage, so they
// have to match the numbering those methods use.
constexpr int kRibbonDrawLargeType = 0;
constexpr int kRibbonDrawSmallType = 1;
// Glyphs of the visual manager's ribbon button glyph strip.
constexpr int kRibbonGlyphArrowDown = 0;
// The sideways menu arrows share strip positions with the large list arrows below: 14 points right
// and 17 points left in both sets.
constexpr int kRibbonGlyphMenuRight = 14;
constexpr int kRibbonGlyphMenuLeft = 17;
constexpr int kRibbonGlyphArrowDownLarge = 13;
constexpr int kRibbonGlyphListArrow = 1;
constexpr int kRibbonGlyphListArrowLarge = 14;
constexpr int kRibbonGlyphListArrowRtl = 9;
constexpr int kRibbonGlyphListArrowRtlLarge = 17;

int RibbonDrawScaled(int value) { return (int)(value * GetGlobalData().GetImageScale() + 0.5); }

// Both 0 and -1 stand for "no command". Painting uses this to tell a button that can run something
// from one that just opens a menu.
BOOL RibbonDrawHasCommand(UINT nID) { return nID != 0 && nID != (UINT)-1; }

// A menu item drawn for a ribbon button in the classic menu look.
class CRibbonButtonMenuLookItem : public CRuzaToolbarMenuButton {
public:
    CRibbonButtonMenuLookItem(UINT nID, int nImage, LPCTSTR lpszText, BOOL bSubMenu)
        : CRuzaToolbarMenuButton(nID, NULL, nImage, lpszText) {
        // The arrow follows the caller's submenu flag, since the item gets a NULL menu handle and
        // cannot derive it from a menu.
        m_bDrawArrow = bSubMenu;
        m_bMenuMode = TRUE;
    }
};

BOOL RibbonBarIsRightToLeft(const CRuzaBaseRibbonElement* pElement) {
    // The extended style can be read just from a live window, so a missing bar or one without a
    // window counts as left to right.
    CRuzaRibbonBar* pBar = pElement->GetTopLevelRibbonBar();
    return pBar != NULL && pBar->GetSafeHwnd() != NULL && (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

}  // namespace

COLORREF CRuzaRibbonButton::OnFillBackground(CDC* pDC) {
    // The returned colour becomes the text colour of the current paint; (COLORREF)-1 means that
    // the visual manager chose none.
    return CRuzaVisualManager::GetInstance()->OnFillRibbonButton(pDC, this);
}

void CRuzaRibbonButton::OnDrawBorder(CDC* pDC) {
    // A disabled button with a menu is framed as an enabled one.
    const BOOL bDisabled = m_bIsDisabled;
    // The visual manager reads its state from the button it is given, so the flag is changed for
    // the duration of the call and put back right after it.
    if (HasMenu()) m_bIsDisabled = FALSE;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonBorder(pDC, this);
    m_bIsDisabled = bDisabled;
}

void CRuzaRibbonButton::OnDrawMenuArrow(CDC* pDC, const CRect& rectMenuArrow) {
    int nGlyph = kRibbonGlyphArrowDown;
    // A button inside a menu panel opens its submenu sideways, so the arrow points right, or left
    // when the ribbon window is mirrored. Elsewhere it points down.
    if (IsInMenuModePanel()) nGlyph = RibbonBarIsRightToLeft(this) ? kRibbonGlyphMenuLeft : kRibbonGlyphMenuRight;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonGlyph(pDC, this, nGlyph, rectMenuArrow);
}

// Copies the button's state into a temporary toolbar item, lets that item paint the row, then
// paints the button's own small image on top. The item lives for this one call and nothing is
// written back to the button.
void CRuzaRibbonButton::DrawAsMenuItem(CDC* pDC) {
    // The index just says whether there is an image: 0 for yes, -1 for no. It does not identify
    // the button's picture, which DrawImage supplies further down.
    CRibbonButtonMenuLookItem item(m_nID, HasImage(kRibbonDrawSmallType) ? 0 : -1, m_strText, HasMenu());
    if (m_bIsRadio) item.SetRadio();
    UINT nStyle = 0;
    if (m_bIsChecked) nStyle |= CRuzaToolbarButton::kStyleChecked;
    if (m_bIsDisabled) nStyle |= CRuzaToolbarButton::kStyleDisabled;
    item.SetStyle(nStyle);
    item.m_bImage = HasImage(kRibbonDrawSmallType);
    item.m_pWndParent = GetParentWnd();
    item.m_rect = m_rect;
    // A disabled item ignores the highlight flag and is marked just when it has the focus, so
    // keyboard users can still see where they are.
    const BOOL bHighlight = m_bIsDisabled ? m_bIsFocused : (m_bIsHighlighted || m_bIsFocused);
    item.DrawMenuItem(pDC, m_rect, NULL, FALSE, bHighlight, TRUE);
    // The image the item leaves room for comes from the button.
    if (HasImage(kRibbonDrawSmallType)) {
        CRect rectImage;
        item.GetImageRect(rectImage);
        // If the item reports no image area, a column 2 pixels from the left edge and 4 pixels
        // wider than the image is used. A 16 pixel image then gets left + 2 to left + 22 and is
        // drawn at left + 4.
        if (rectImage.IsRectEmpty()) {
            const CSize size = GetImageSize(kRibbonDrawSmallType);
            rectImage.SetRect(m_rect.left + 2, m_rect.top, m_rect.left + 2 + size.cx + 4, m_rect.bottom);
        }
        const CSize size = GetImageSize(kRibbonDrawSmallType);
        // Centres the image in the slot. The lower limit of 0 pins an image larger than the slot
        // to its top left corner instead of letting it start outside.
        CRect rectDraw(CPoint(rectImage.left + std::max(0, (rectImage.Width() - size.cx) / 2),
                              rectImage.top + std::max(0, (rectImage.Height() - size.cy) / 2)),
                       size);
        DrawImage(pDC, kRibbonDrawSmallType, rectDraw);
    }
}

// The arrow area is a strip along the right edge, as wide as the drop-down glyph plus the arrow
// margin.
CRect CRuzaRibbonButton::CalcMenuArrowRect() const {
    CRect rect = m_rect;
    const BOOL bInQAT = m_pParentGroup != NULL && m_pParentGroup->IsQuickAccessToolbar();
    rect.left = rect.right - (GetDropDownImageWidth() + m_nMenuArrowMargin);
    // Without text on the right the strip grows 2 pixels to the left, except on the quick access
    // toolbar, where the width stays minimal.
    if (m_sizeTextRight.cx == 0 && !bInQAT) rect.left -= 2;
    rect.bottom -= m_nMenuArrowMargin;
    return rect;
}

// Paints in a fixed order: rectangles first, then background, image, text, arrow and border. The
// state flags are altered for the paint and restored at the end, so an exit added after the flags
// change must restore them too. The menu and command rectangles, by contrast, keep their new
// values after the call.
void CRuzaRibbonButton::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;

    // 1. Classic menu item.
    if (m_bIsDefaultMenuLook && !m_bQuickAccessMode && !m_bIsLargeImage && !m_bSearchResultMode) {
        // This path leaves before a state flag is changed, so it has nothing to restore.
        DrawAsMenuItem(pDC);
        return;
    }

    // 2. The states of this paint.
    const BOOL bDisabled = m_bIsDisabled;
    const BOOL bDroppedDown = m_bIsDroppedDown;
    const BOOL bHighlighted = m_bIsHighlighted;
    const BOOL bMenuHighlighted = m_bIsMenuHighlighted;
    const BOOL bCommandHighlighted = m_bIsCommandHighlighted;
    const BOOL bHasArrow = HasMenu() || ReservesMenuArrowSpace();
    if (m_bIsDisabled && bHasArrow) {
        // A button that has a command of its own stays disabled and loses its highlight, even
        // though its menu part exists.
        if (m_bIsDefaultCommand || RibbonDrawHasCommand(m_nID)) {
            m_bIsHighlighted = FALSE;
        } else {
            m_bIsDisabled = FALSE;  // a menu-only button stays usable
        }
    }
    // While the menu is still waiting to open, the button is not painted as dropped down.
    if (m_bDelayedMenuPending) m_bIsDroppedDown = FALSE;
    // This must come after the disabled handling above, which may clear the highlight: a focused
    // button is shown highlighted even when disabled.
    if (m_bIsFocused) m_bIsHighlighted = m_bIsMenuHighlighted = m_bIsCommandHighlighted = TRUE;

    // 3. The arrow and the split.
    const BOOL bDrawText = !IsApplicationButton() && !m_bQuickAccessMode && !m_bFloatyMode && !m_bCompactMode;
    // The first split is side by side. Step 5 may replace it once the image position is known.
    CRect rectMenuArrow = LayOutMenuArrow(bHasArrow, bDrawText);

    // 4. The image size and place.
    const int nType = m_bIsLargeImage ? kRibbonDrawLargeType : kRibbonDrawSmallType;
    CSize sizeImage = GetImageSize(nType);
    const BOOL bCopy = m_bQuickAccessMode || m_bFloatyMode || m_bSearchResultMode;
    BOOL bDefaultImage = FALSE;
    // Copies without an image still reserve a scaled 16 by 16 place. In search results that place
    // keeps the text aligned and can hold a check mark, so no default picture is requested there.
    if (bCopy && sizeImage == CSize(0, 0)) {
        sizeImage = CSize(RibbonDrawScaled(16), RibbonDrawScaled(16));
        bDefaultImage = !m_bSearchResultMode;
    }
    // Large buttons have their text below the image unless they are set to keep it on the right.
    const BOOL bTextBeside = !m_bIsLargeImage || m_bTextAlwaysOnRight;
    const CRect rectImage = PlaceDrawnImage(sizeImage, bHasArrow, bDrawText, bTextBeside);

    // 5. A large split button splits under the image.
    if (m_bIsLargeImage && !m_bTextAlwaysOnRight && bHasArrow && m_bIsDefaultCommand && bDrawText) {
        // Replaces the left and right split from LayOutMenuArrow. The menu part starts 3 pixels
        // below the image and the command part ends on that same line, so the two meet without a
        // gap or overlap. It is done before the fill and border calls, which receive the button.
        m_rectMenu = m_rect;
        m_rectMenu.top = rectImage.bottom + 3;
        m_rectCommand = m_rect;
        m_rectCommand.bottom = m_rectMenu.top;
        m_bMenuOnBottom = TRUE;
    }

    // 6. Background.
    COLORREF clrText = (COLORREF)-1;
    if (!IsApplicationButton()) clrText = OnFillBackground(pDC);

    // 7. Image.
    DrawStateImage(pDC, nType, rectImage, bDefaultImage);

    // 8. Text colour.
    clrText = DisabledCommandTextColor(clrText);

    // 9. Text.
    if (bDrawText && !m_strText.IsEmpty()) DrawLabelText(pDC, rectImage, clrText, bTextBeside, rectMenuArrow);

    // 10. Arrow and border.
    if (!IsApplicationButton()) {
        // The rectangle is empty for a button without an arrow and also after text was drawn below
        // the image, because DrawBottomText has then painted the arrow itself.
        if (!rectMenuArrow.IsRectEmpty()) OnDrawMenuArrow(pDC, rectMenuArrow);
        OnDrawBorder(pDC);
    }

    // Puts back the five flags saved in step 2, so the temporary values do not leak into mouse
    // handling or the next paint.
    m_bIsDisabled = bDisabled;
    m_bIsDroppedDown = bDroppedDown;
    m_bIsHighlighted = bHighlighted;
    m_bIsMenuHighlighted = bMenuHighlighted;
    m_bIsCommandHighlighted = bCommandHighlighted;
}

// Returns the arrow rectangle, empty if there is no arrow, and for a button with a default command
// also stores the side by side split in m_rectMenu and m_rectCommand.
CRect CRuzaRibbonButton::LayOutMenuArrow(BOOL bHasArrow, BOOL bDrawText) {
    CRect rectMenuArrow;
    if (bHasArrow) {
        rectMenuArrow = CalcMenuArrowRect();
        if (m_bIsDefaultCommand) {
            m_rectMenu = m_rect;
            // The extra pixel puts the dividing line just left of the arrow area. With a right
            // edge of 100, a glyph width of 5 and a margin of 4, the menu part starts at 90, while
            // the arrow area of a button with text on the right starts at 91.
            m_rectMenu.left = m_rectMenu.right - GetDropDownImageWidth() - m_nMenuArrowMargin - 1;
            m_rectCommand = m_rect;
            m_rectCommand.right = m_rectMenu.left;
            m_bMenuOnBottom = FALSE;
        }
    }
    // A large image without text gets a wider menu part. Both edges of the split move by the same
    // glyph width so that they still meet; in the example above, 90 becomes 85.
    if (!bDrawText && m_bIsLargeImage && HasImage(kRibbonDrawLargeType) && bHasArrow) {
        const int nArrow = GetDropDownImageWidth();
        if (m_bIsDefaultCommand) {
            m_rectMenu.left -= nArrow;
            m_rectCommand.right -= nArrow;
        }
        // The arrow moves by half of what the menu part gained, which keeps it roughly centred in
        // the widened part.
        rectMenuArrow.OffsetRect(-nArrow / 2, 0);
    }
    return rectMenuArrow;
}

// Computes where the image goes inside the margins: centred for the application button, at the
// left and vertically centred with text beside it, or centred near the top with text below.
CRect CRuzaRibbonButton::PlaceDrawnImage(const CSize& sizeImage, BOOL bHasArrow, BOOL bDrawText, BOOL bTextBeside) {
    CRect rectInner = m_rect;
    rectInner.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    CRect rectImage(rectInner.TopLeft(), sizeImage);
    if (IsApplicationButton()) {
        rectImage = CRect(CPoint(rectInner.CenterPoint().x - sizeImage.cx / 2, rectInner.CenterPoint().y - sizeImage.cy / 2),
                          sizeImage);
    } else if (bTextBeside) {
        rectImage.OffsetRect(m_sizePadding.cx / 2, (rectInner.Height() - sizeImage.cy) / 2);
    } else {
        rectImage.OffsetRect((rectInner.Width() - sizeImage.cx) / 2, m_szMargin.cy + 1);
        // With no text the image is centred vertically instead. The subtraction cancels the offset
        // of the line above: with a margin of 3, an inner height of 60 and an image height of 32,
        // the shifts are 4 and 10, together the 14 that centring needs.
        if (!bDrawText) rectImage.OffsetRect(0, (rectInner.Height() - sizeImage.cy) / 2 - m_szMargin.cy - 1);
    }
    return rectImage;
}

void CRuzaRibbonButton::DrawStateImage(CDC* pDC, int nType, const CRect& rectImage, BOOL bDefaultImage) {
    // The frame is one pixel larger than the image on each side and is painted first, so the image
    // lies on top of it.
    if (IsInMenuModePanel() && m_bIsChecked && !bDefaultImage && HasImage(nType)) {
        CRect rectFrame = rectImage;
        rectFrame.InflateRect(1, 1);
        CRuzaVisualManager::GetInstance()->OnDrawRibbonMenuCheckFrame(pDC, this, rectFrame);
    }
    if (m_bSearchResultMode && !HasImage(kRibbonDrawSmallType)) {
        // A found command without an image shows its check as a menu does.
        if (!m_bIsChecked) return;
        // The temporary item just carries the command, text, state and parent window to the visual
        // manager's check drawing; it is not painted as a menu row itself.
        CRibbonButtonMenuLookItem item(m_nID, -1, m_strText, FALSE);
        if (m_bIsRadio) item.SetRadio();
        item.SetStyle(CRuzaToolbarButton::kStyleChecked | (m_bIsDisabled ? CRuzaToolbarButton::kStyleDisabled : 0));
        item.m_pWndParent = GetParentWnd();
        item.m_rect = m_rect;
        CRuzaVisualManager::GetInstance()->OnDrawMenuCheck(pDC, &item, rectImage, m_bIsHighlighted, m_bIsRadio);
        return;
    }
    if (bDefaultImage) {
        CRuzaVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, rectImage, m_bIsDisabled, m_bIsPressed,
                                                                    m_bIsHighlighted);
    } else if (nType == kRibbonDrawSmallType && m_pParentMenu != NULL && !m_pParentMenu->IsMainPanel()) {
        // Small images in a popup menu keep their own size at any DPI.
        const CRuzaImageScalingOff unscaled;
        // The scaling object lasts until the end of this block, so the drawing call has to stay
        // inside it.
        DrawImage(pDC, nType, rectImage);
    } else {
        DrawImage(pDC, nType, rectImage);
    }
}

COLORREF CRuzaRibbonButton::DisabledCommandTextColor(COLORREF clrText) const {
    const BOOL bInQAT = m_pParentGroup != NULL && m_pParentGroup->IsQuickAccessToolbar();
    // A disabled button with neither a default command nor a command ID keeps the colour it came
    // with.
    if (m_bIsDisabled && (m_bIsDefaultCommand || RibbonDrawHasCommand(m_nID))) {
        // On the quick access toolbar the disabled colour replaces whatever the fill returned.
        // Elsewhere it just fills in when the fill returned no colour.
        if (bInQAT)
            clrText = CRuzaVisualManager::GetInstance()->GetRibbonHighlightedTextColor(TRUE);
        else if (clrText == (COLORREF)-1)
            clrText = CRuzaVisualManager::GetInstance()->GetRibbonNormalTextColor(TRUE);
    }
    return clrText;
}

void CRuzaRibbonButton::DrawLabelText(CDC* pDC, const CRect& rectImage, COLORREF clrText, BOOL bTextBeside,
                                      CRect& rectMenuArrow) {
    if (bTextBeside) {
        DrawTextBeside(pDC, rectImage, clrText, rectMenuArrow);
    } else {
        // DrawBottomText takes no colour, so the colour is set on the device context and the old
        // one restored afterwards. With -1 the context is left as it is.
        const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : (COLORREF)-1;
        DrawBottomText(pDC, FALSE);
        if (clrText != (COLORREF)-1) pDC->SetTextColor(clrOld);
        // DrawBottomText has placed its own arrow, so the caller's rectangle is emptied to keep
        // OnDraw from painting a second one.
        rectMenuArrow.SetRectEmpty();
    }
}

// Draws the label on one line to the right of the image, with an optional description under it,
// and may move the caller's arrow rectangle to the bottom of a large button.
void CRuzaRibbonButton::DrawTextBeside(CDC* pDC, const CRect& rectImage, COLORREF clrText, CRect& rectMenuArrow) {
    CRect rectText = m_rect;
    rectText.left = rectImage.right;
    // A set offset replaces the image's right edge as the start of the text, so the text column
    // does not depend on image width. An offset of 20 with a margin of 3 starts at left + 29,
    // before the image gap is added.
    if (m_nTextOffset > 0) rectText.left = m_rect.left + m_nTextOffset + 3 * m_szMargin.cx;
    if (rectImage.Width() > 0) rectText.left += GetImageTextGap();
    UINT uiFormat = DT_SINGLELINE | DT_END_ELLIPSIS;
    const BOOL bDescription = m_bAlwaysShowDescription && !m_strDescription.IsEmpty() && !m_bIsCustom;
    CFont* pOldFont = NULL;
    if (bDescription) {
        pOldFont = pDC->SelectObject(&GetGlobalData().fontBold);
        // The label is drawn from the top here, so label and description are centred as one block
        // by hand: a block of 40 in a height of 60 starts 10 pixels down. A block taller than the
        // button starts at its top.
        rectText.top += std::max(0, (m_rect.Height() - m_sizeTextRight.cy) / 2);
    } else {
        // DT_VCENTER takes effect just together with DT_SINGLELINE, which is already set.
        uiFormat |= DT_VCENTER;
        if (GetBackstageAttachedItem() != NULL) {
            CFont* pFont = CRuzaVisualManager::GetInstance()->GetRibbonButtonTextFont();
            if (pFont != NULL) pOldFont = pDC->SelectObject(pFont);
        }
    }
    if (m_bIsTopLevelItem) rectText.OffsetRect(0, 2);
    // On glass the colour chosen earlier by DisabledCommandTextColor is overridden.
    if (m_bIsDisabled && CRuzaToolBarImages::IsDrawOnGlass()) {
        const BOOL bInQAT = m_pParentGroup != NULL && m_pParentGroup->IsQuickAccessToolbar();
        clrText = bInQAT ? CRuzaVisualManager::GetInstance()->GetRibbonHighlightedTextColor(TRUE)
                         : CRuzaVisualManager::GetInstance()->GetDisabledTextColor();
    }
    const int nTextHeight = DoDrawText(pDC, m_strText, rectText, uiFormat, clrText);
    // The font goes back before the description is drawn, so the label alone is bold. A NULL old
    // font means that nothing was selected.
    if (pOldFont != NULL) pDC->SelectObject(pOldFont);
    if (bDescription) {
        CRect rectDescription = rectText;
        // The description starts below the height that drawing the label returned, plus one
        // vertical margin, so it cannot be placed before the label is drawn.
        rectDescription.top = rectText.top + nTextHeight + m_szMargin.cy;
        rectDescription.right = m_rect.right - m_szMargin.cx;
        DoDrawText(pDC, m_strDescription, rectDescription, DT_WORDBREAK | DT_END_ELLIPSIS, clrText);
    }
    // When the label alone fills the measured text height, the arrow of a large button goes to the
    // bottom edge. With a bottom of 100, a margin of 4 and a glyph height of 5 it spans 87 to 92.
    if (nTextHeight == m_sizeTextRight.cy && m_bIsLargeImage && (HasMenu() || ReservesMenuArrowSpace())) {
        rectMenuArrow = m_rect;
        rectMenuArrow.DeflateRect(m_nMenuArrowMargin, 2 * m_nMenuArrowMargin);
        rectMenuArrow.right -= 2;
        rectMenuArrow.top = rectMenuArrow.bottom - CRuzaMenuGlyphImages::GetSize().cy;
    }
}

// Works in two passes that share m_nWrapIndex. The calculating pass picks the blank to break at,
// stores it and returns the text size; the drawing pass uses the stored index and returns an empty
// size. Measure again after the text, its word indexes or the font change, or the old break is
// used.
CSize CRuzaRibbonButton::DrawBottomText(CDC* pDC, BOOL bCalcOnly) {
    if (pDC == NULL || m_pParent == NULL || m_strText.IsEmpty()) return CSize(0, 0);
    CSize sizeImage;
    const BOOL bCommand = RibbonDrawHasCommand(m_nID);
    // The image height found here decides where the text starts in the drawing pass. An empty size
    // ends the call in both passes, so no text is shown.
    if (bCommand || !m_pParent->IsFixedLargeImageHeight()) {
        if (!m_bIsCustom && !m_pParent->IsFixedLargeImageHeight())
            sizeImage = m_pParent->GetImageSize(TRUE);
        else if (IsDefaultPanelButton())
            sizeImage = CSize(RibbonDrawScaled(32), RibbonDrawScaled(32));
        else
            sizeImage = GetImageSize(kRibbonDrawLargeType);
    } else {
        sizeImage = CSize(RibbonDrawScaled(32), RibbonDrawScaled(32));
    }
    if (sizeImage == CSize(0, 0)) return CSize(0, 0);

    const double dScale = GetGlobalData().GetImageScale();
    const int h = pDC->GetTextExtent(m_strText).cy;
    int nArrow = 0;
    if (HasMenu() || IsDefaultPanelButton()) {
        nArrow = GetDropDownImageWidth();
        if (dScale > 1.0) nArrow = RibbonDrawScaled(nArrow);
    }
    const BOOL bStrip = !IsDefaultPanelButton();
    if (bCalcOnly) {
        int nBest = 0x7FFF;
        // Clearing the index first means that a text without blanks ends up with -1 and is drawn
        // on one line.
        m_nWrapIndex = -1;
        for (INT_PTR i = 0; i < m_arWordIndexes.GetSize(); ++i) {
            const int nBlank = m_arWordIndexes[i];
            CString strLeft = m_strText.Left(nBlank);
            CString strRight = m_strText.Mid(nBlank + 1);
            if (bStrip) {
                // Mnemonic markers are not visible and must not count towards the width. Default
                // panel buttons are drawn with DT_NOPREFIX, so their text is measured unchanged.
                strLeft = StripMnemonics(strLeft);
                strRight = StripMnemonics(strRight);
            }
            // The arrow follows the second line and counts towards its width. With an arrow of 10,
            // breaks giving lines of 30 and 70 or 60 and 40 need 80 and 60, so the second break
            // wins. On a tie the earlier blank stays.
            const int nWidth = std::max<int>(pDC->GetTextExtent(strLeft).cx, pDC->GetTextExtent(strRight).cx + nArrow);
            if (nWidth < nBest) {
                nBest = nWidth;
                m_nWrapIndex = nBlank;
            }
        }
        if (m_nWrapIndex < 0) nBest = pDC->GetTextExtent(m_strText).cx;
        // An odd width is rounded down to an even one, 61 to 60.
        if (nBest % 2 != 0) nBest--;
        // Two lines are reserved even for a text that does not wrap, because its arrow is drawn
        // below the single line.
        return CSize(nBest, 2 * h);
    }

    CRect rectText = m_rect;
    rectText.top = m_rect.top + sizeImage.cy + 6 + (IsDefaultPanelButton() ? 2 : 0);
    UINT uiFormat = DT_SINGLELINE | DT_CENTER;
    if (IsDefaultPanelButton()) uiFormat |= DT_NOPREFIX;
    const int nGlyphHeight = CRuzaMenuGlyphImages::GetSize().cy;
    CRect rectArrow;
    // An index outside the current text is treated as no break, which guards against a value
    // stored for a longer text.
    const int nWrap = m_nWrapIndex >= 0 && m_nWrapIndex < m_strText.GetLength() ? m_nWrapIndex : -1;
    if (nWrap < 0) {
        DoDrawText(pDC, m_strText, rectText, uiFormat);
        const int xCenter = rectText.CenterPoint().x;
        // With a single line the arrow sits below it, centred on the button: for a centre at 50
        // and an arrow width of 10 it spans 44 to 54.
        rectArrow.SetRect(xCenter - nArrow / 2 - 1, rectText.top + h + 2, xCenter - nArrow / 2 - 1 + nArrow,
                          rectText.top + h + 2 + nGlyphHeight);
    } else {
        const CString strFirst = m_strText.Left(nWrap);
        // The blank at the break belongs to neither line.
        const CString strSecond = m_strText.Mid(nWrap + 1);
        DoDrawText(pDC, strFirst, rectText, uiFormat);
        CRect rectSecond = rectText;
        // Above a scale of 1.0 the second line is pulled up 4 pixels, which tightens the line
        // spacing.
        rectSecond.OffsetRect(0, dScale > 1.0 ? h - 4 : h);
        // Giving up the arrow's width on the right centres text and arrow as a group. In a width
        // of 100 with an arrow of 10, a text of 40 spans 25 to 65 and the arrow 66 to 76.
        rectSecond.right -= nArrow;
        DoDrawText(pDC, strSecond, rectSecond, uiFormat);
        CString strShown = bStrip ? StripMnemonics(strSecond) : strSecond;
        const int cxSecond = pDC->GetTextExtent(strShown).cx;
        const int xRight = rectSecond.CenterPoint().x + cxSecond / 2;
        rectArrow.SetRect(xRight + 1, rectSecond.top + 2, xRight + 1 + nArrow, rectSecond.top + 2 + h);
        // Centres the glyph on the second line and trims the rectangle to the glyph's height.
        rectArrow.top = rectArrow.CenterPoint().y - nGlyphHeight / 2;
        rectArrow.bottom = rectArrow.top + nGlyphHeight;
    }
    if (nArrow > 0 && (HasMenu() || IsDefaultPanelButton())) {
        CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonGlyph(
            pDC, this, dScale > 1.0 ? kRibbonGlyphArrowDownLarge : kRibbonGlyphArrowDown, rectArrow);
    }
    return CSize(0, 0);
}

// Draws the button as a row of a list: a mark or image in a column nTextOffset wide, the given
// text, and a pin or submenu arrow in a square at the right end.
void CRuzaRibbonButton::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                                     BOOL bHighlighted) {
    const BOOL bDisabled = m_bIsDisabled;
    // The row shows the list's own disabled setting, not the state of the button on the ribbon,
    // which is restored at the end.
    m_bIsDisabled = m_bDrawDisabledOnList;
    CRect rectImage = rect;
    rectImage.right = rectImage.left + nTextOffset;
    if (m_QATType == 1) {
        CRuzaVisualManager::GetInstance()->OnDrawRibbonCheckBoxMark(pDC, this, rectImage, bIsSelected, bHighlighted);
    } else if (m_QATType == 2) {
        CRuzaVisualManager::GetInstance()->OnDrawRibbonRadioMark(pDC, this, rectImage, bIsSelected, bHighlighted);
    } else if (HasImage(kRibbonDrawSmallType)) {
        const CSize size = GetImageSize(kRibbonDrawSmallType);
        CRect rectDraw(CPoint(rectImage.left + 1, rectImage.top + (rectImage.Height() - size.cy) / 2), size);
        DrawImage(pDC, kRibbonDrawSmallType, rectDraw);
    } else if (m_bDrawDefaultIcon) {
        CRuzaVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, rectImage);
    }
    CRect rectText = rect;
    if (HasMenu() || ReservesMenuArrowSpace()) {
        CRect rectSquare = rect;
        // The square is as wide as the row is high, and the text ends where it begins. In a row
        // 200 wide and 20 high with a text offset of 24, the text runs from 27 to 177 after the 3
        // pixel inset.
        rectSquare.left = rectSquare.right - rect.Height();
        // The pin takes precedence: a button that both has a menu and reserves arrow space shows
        // no arrow.
        if (ReservesMenuArrowSpace()) {
            // The pin is dark on the list's back, light on a highlight whose
            // text is light.
            const BOOL bLight =
                bHighlighted && CRuzaDrawManager::AllChannelsAbove(GetGlobalData().colorHighlightText, 100);
            CRuzaVisualManager::GetInstance()->OnDrawPinButton(pDC, rectSquare, FALSE, !bLight, FALSE, FALSE,
                                                               FALSE);
        } else {
            const BOOL bLarge = GetGlobalData().GetImageScale() > 1.0;
            int nGlyph = bLarge ? kRibbonGlyphListArrowLarge : kRibbonGlyphListArrow;
            if (CRuzaToolBarImages::IsRightToLeft()) nGlyph = bLarge ? kRibbonGlyphListArrowRtlLarge : kRibbonGlyphListArrowRtl;
            CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonGlyph(pDC, this, nGlyph, rectSquare);
        }
        rectText.right = rectSquare.left;
    }
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 0);
    // DT_NOPREFIX shows an ampersand in the given text literally instead of underlining the next
    // letter.
    DoDrawText(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_bIsDisabled = bDisabled;
}

// Returns the image size for the tooltip and reports through bIsSmall which image was chosen. That
// flag is what DrawToolTipImage expects, so the two calls belong together.
CSize CRuzaRibbonButton::GetToolTipImageSize(BOOL& bIsSmall) const {
    bIsSmall = TRUE;
    if (!HasToolTipImage()) return CSize(0, 0);
    if (m_hIcon != NULL) {
        // A button with its own icon follows the size at which it is currently shown.
        bIsSmall = !m_bIsLargeImage;
        return GetImageSize(bIsSmall ? kRibbonDrawSmallType : kRibbonDrawLargeType);
    }
    // With a small icon alone, or on a custom button, the small image is used even if the button
    // is shown large.
    if (m_hIconSmall != NULL || m_bIsCustom) return GetImageSize(kRibbonDrawSmallType);
    if (m_bIsLargeImage && m_nLargeImageIndex >= 0) {
        bIsSmall = FALSE;
        return GetImageSize(kRibbonDrawLargeType);
    }
    return GetImageSize(kRibbonDrawSmallType);
}

void CRuzaRibbonButton::DrawToolTipImage(CDC* pDC, BOOL bIsSmall, const CRect& rect) {
    const BOOL bDisabled = m_bIsDisabled;
    // The tooltip shows the image in its enabled look even for a disabled button; the flag is
    // restored right after drawing.
    m_bIsDisabled = FALSE;
    DrawImage(pDC, bIsSmall ? kRibbonDrawSmallType : kRibbonDrawLargeType, rect);
    m_bIsDisabled = bDisabled;
}
