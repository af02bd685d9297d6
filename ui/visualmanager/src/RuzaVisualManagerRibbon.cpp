// Base look: the ribbon.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRlider.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

#include <algorithm>

using namespace baselook;

namespace {

// Neither DT_CENTER nor DT_RIGHT is set, so OnDrawRibbonCaption places the title by moving the
// rectangle. DT_NOPREFIX keeps an ampersand in a window title as text, and DT_END_ELLIPSIS
// shortens a title that does not fit.
constexpr UINT kCaptionFlags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kCentredFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// A bit of the bar's GetHideFlags. With it set, a tab counts as active only while its category is
// dropped down.
constexpr DWORD kRibbonHideCategories = 0x1;
// Asks OnDrawRibbonCaption for the window's small icon; a scenic bar gets the icon without this
// bit.
constexpr DWORD kRibbonCaptionIcon = 0x2;
constexpr int kGlowSize = 10;
// How far the main button's ellipse sits inside the button on each side.
constexpr int kMainButtonInset = 2;

// More than 8 bits per pixel, no high contrast and not Windows 9x.
BOOL IsRichColor() {
    return Sys().bitsPerPixel > 8 && !IsHighContrast() && !Sys().isWindows9x;
}

// The glyph in white one pixel lower (or lower and to the right), then
// itself.
void DrawEmbossedGlyph(CDC* pDC, int glyph, const CRect& rect, int state, BOOL shiftRight) {
    CRect rectShadow = rect;
    rectShadow.OffsetRect(shiftRight ? 1 : 0, 1);
    // The white copy goes first, so that the real glyph covers it where they overlap and just the
    // offset edge shows as a highlight.
    DrawGlyph(pDC, glyph, rectShadow, kGlyphWhite);
    DrawGlyph(pDC, glyph, rect, state);
}

// A one-pixel line in the bar-shadow colour: through the draw manager on
// glass, with the bar-shadow pen otherwise.
void DrawShadowLine(CDC* pDC, int x1, int y1, int x2, int y2) {
    // GDI pens leave the alpha channel at zero, which a glass surface shows as transparent, hence
    // the other route there. In the pen path LineTo leaves out the end point, so a line from 0 to
    // 10 covers pixels 0 to 9.
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawLine(x1, y1, x2, y2, Sys().colorBarShadow);
        return;
    }
    CPen* oldPen = pDC->SelectObject(&Sys().penBarShadow);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(oldPen);
}

void FrameRect(CDC* pDC, const CRect& rect, COLORREF clr) {
    pDC->Draw3dRect(rect, clr, clr);
}

}  // namespace

COLORREF CRuzaVisualManager::OnDrawRibbonHorzLine(CDC* pDC, CRuzaBaseRibbonElement*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    DrawShadowLine(pDC, rect.left, rect.top, rect.right, rect.top);
    return Sys().isBlackHighContrast ? Sys().colorButtonText : kNoColor;
}

// Shared by OnFillRibbonMainButton and the two scenic colour queries, so what the queries report
// matches what is painted. Keyboard focus counts as highlighting, and an open menu counts as being
// pressed.
void CRuzaVisualManager::MainButtonColors(CRuzaRibbonMainButton* button, COLORREF& clrFill, COLORREF& clrBorder) const {
    const BOOL highlighted = button->IsHighlighted() || button->IsFocused();
    const BOOL pressed = button->IsPressed() || button->IsDroppedDown();
    clrFill = pressed && !IsHighContrast() ? Sys().colorBarLight : Sys().colorBarFace;
    clrBorder = highlighted ? Sys().colorBarDarkShadow : Sys().colorBarShadow;
    // A style colour replaces the fill but not the border. Highlighted is tested first, so a
    // button that is both hot and pressed turns lighter, not darker.
    if (IsRichColor() && m_clrRibbonStyleOption != kNoColor) {
        clrFill = m_clrRibbonStyleOption;
        if (highlighted) {
            clrFill = CRuzaDrawManager::MakeLighter(clrFill, 0.1);
        } else if (pressed) {
            clrFill = CRuzaDrawManager::MakeDarker(clrFill, 0.1);
        }
    }
}

// The scenic button is a framed rectangle.
COLORREF CRuzaVisualManager::GetRibbonScenicMainButtonFill(CRuzaRibbonMainButton* button, CPoint point) {
    const CRect rect = button->GetRect();
    // CLR_INVALID marks a point off the button. PtInRect leaves out the right and bottom edges, so
    // in a button from 0 to 50 x 49 is on the border and x 50 is outside.
    if (!rect.PtInRect(point)) return CLR_INVALID;
    COLORREF clrFill, clrBorder;
    MainButtonColors(button, clrFill, clrBorder);
    CRect inside = rect;
    inside.DeflateRect(1, 1);
    return inside.PtInRect(point) ? clrFill : clrBorder;
}

COLORREF CRuzaVisualManager::GetRibbonScenicMainButtonTextColor(CRuzaRibbonMainButton* button) {
    constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
    const CRect rect = button->GetRect();
    const int y = rect.CenterPoint().y;
    // Two samples at mid-height, each three pixels in from its end: a button from 0 to 50 is read
    // at x 3 and x 46. White is chosen if it does at least as well as the bar text at either
    // point, so the bar text has to win at both. A point that falls outside a very narrow button
    // also gives white.
    for (const CPoint& beside : {CPoint(rect.left + 3, y), CPoint(rect.right - 4, y)}) {
        const COLORREF fill = GetRibbonScenicMainButtonFill(button, beside);
        if (fill == CLR_INVALID || ContrastRatio(kWhite, fill) >= ContrastRatio(Sys().colorBarText, fill)) return kWhite;
    }
    return Sys().colorBarText;
}

// The ellipse in the button, less its one-pixel border.
CRect CRuzaVisualManager::GetRibbonMainButtonFace(CRuzaRibbonMainButton*, CRect rect) {
    // Must follow the inset in OnFillRibbonMainButton: 2 pixels around the ellipse plus 1 for its
    // border, so a button 40 pixels wide leaves a face of 34.
    rect.DeflateRect(kMainButtonInset + 1, kMainButtonInset + 1);
    return rect;
}

void CRuzaVisualManager::OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button) {
    CRuzaDCStateScope scope(pDC);
    COLORREF clrFill, clrBorder;
    MainButtonColors(button, clrFill, clrBorder);

    CRuzaRibbonBar* bar = button->GetTopLevelRibbonBar();
    const BOOL scenic = bar != NULL && bar->IsScenicLook();
    CRect rect = button->GetRect();
    if (!scenic) {
        rect.DeflateRect(kMainButtonInset, kMainButtonInset);
    }
    if (IsRichColor()) {
        CRuzaDrawManager dm(*pDC);
        if (scenic) {
            dm.DrawRect(rect, clrFill, clrBorder);
        } else {
            dm.DrawEllipse(rect, clrFill, clrBorder);
        }
        return;
    }
    CBrush brush(clrFill);
    CPen pen(PS_SOLID, 1, clrBorder);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (scenic) {
        pDC->Rectangle(rect);
    } else {
        pDC->Ellipse(rect);
    }
    // The old objects go back before brush and pen are destroyed at the end of the method, because
    // GDI does not delete a pen or brush that is still selected into a device context.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CRuzaVisualManager::OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rectCategory) {
    CRuzaDCStateScope scope(pDC);
    CRect rect = rectCategory;
    // Two pixels are kept free at the right and bottom for the shadow, which is drawn at the end
    // with the same depth.
    rect.right -= 2;
    rect.bottom -= 2;
    pDC->FillRect(rect, &Sys().brushBarFace);

    // A frame with a gap under the category's tab.
    const CRect rectTab = category->GetTabRect();
    CPen* oldPen = pDC->SelectObject(&Sys().penBarShadow);
    // The top edge is drawn in two parts, leaving it open where the tab joins. For a tab from 10
    // to 60 the first part ends at x 10 and the second starts at 58, which is where
    // OnDrawRibbonCategoryTab, after its own two-pixel cut, puts the feet of such a tab.
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rectTab.left + 1, rect.top);
    pDC->MoveTo(rectTab.right - 2, rect.top);
    pDC->LineTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.top);
    pDC->SelectObject(oldPen);

    CRuzaDrawManager dm(*pDC);
    dm.DrawShadow(rect, 2, 100, 75, NULL, NULL, m_clrPopupShadow, TRUE);
}

void CRuzaVisualManager::OnDrawRibbonCategoryScroll(CDC* pDC, CRuzaRibbonCategoryScroll* scroll) {
    CRuzaDCStateScope scope(pDC);
    CRect rect = scroll->GetRect();
    rect.bottom--;
    pDC->FillRect(rect, &Sys().brushBarFace);
    if (scroll->IsHighlighted()) {
        CRuzaDrawManager dm(*pDC);
        dm.HighlightRect(rect);
    }
    BOOL left = scroll->IsLeftScroll();
    if (Sys().isRTL) {
        left = !left;
    }
    DrawGlyph(pDC, left ? kGlyphArrowLeft : kGlyphArrowRight, rect, kGlyphBlack);
    FrameRect(pDC, rect, Sys().colorBarShadow);
}

// Draws in a fixed order: separator, fill clipped to the outline, then the outline itself. A tab
// that is neither active nor highlighted gets just the separator, if there is one. The bar text
// colour is returned in every case, even over a context colour.
COLORREF CRuzaVisualManager::OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) {
    CRuzaDCStateScope scope(pDC);
    CRuzaRibbonCategory* category = tab->GetParentCategory();
    CRuzaRibbonBar* bar = tab->GetTopLevelRibbonBar();
    const BOOL categoriesHidden = bar != NULL && (bar->GetHideFlags() & kRibbonHideCategories) != 0;
    if (categoriesHidden) {
        active = tab->GetDroppedDown() != NULL;
    }
    // Focus counts as highlighting only while the categories are hidden, and a tab that is dropped
    // down is not highlighted at all.
    const BOOL highlighted = (tab->IsHighlighted() || (tab->IsFocused() && categoriesHidden)) && !tab->IsDroppedDown();

    CPen* oldPen = pDC->SelectObject(&Sys().penBarShadow);
    CRect rectTab = tab->GetRect();
    rectTab.top += 3;

    const int truncation = bar != NULL ? bar->GetTabTruncateRatio() : 0;
    if (truncation > 0) {
        constexpr int kMinPercent = 10;
        // The more the tabs are cut short, the lower the percentage of the bar face colour used
        // for the separator, with a floor of 10. A ratio of 50 gives 75 percent, 180 gives 10, and
        // from 182 up the value is held at 10.
        const int half = truncation / 2;
        const int percent = half > 90 ? kMinPercent : 100 - half;
        const COLORREF clrSeparator = CRuzaDrawManager::ScaleColor(Sys().colorBarFace, percent);
        CPen pen(PS_SOLID, 1, clrSeparator);
        CPen* previous = pDC->SelectObject(&pen);
        pDC->MoveTo(rectTab.right - 1, rectTab.top);
        pDC->LineTo(rectTab.right - 1, rectTab.bottom);
        pDC->SelectObject(previous);
    }

    if (active || highlighted) {
        // The outline ends two pixels short of the tab's right edge, clear of the separator drawn
        // in the last column.
        rectTab.right -= 2;
        const int right = rectTab.right;
        // The outline is open at the bottom: it runs from the left foot up the side, across two
        // bevelled corners and down to the right foot. Each foot stands one pixel outside its
        // side, so the tab flares where it meets the category.
        const POINT outline[] = {{rectTab.left, rectTab.bottom},    {rectTab.left + 1, rectTab.bottom - 1},
                                 {rectTab.left + 1, rectTab.top + 2}, {rectTab.left + 3, rectTab.top},
                                 {right - 3, rectTab.top},            {right - 1, rectTab.top + 2},
                                 {right - 1, rectTab.bottom - 1},     {right, rectTab.bottom}};
        CRgn region;
        if (!m_bRibbonTabOption) {
            region.CreatePolygonRgn(outline, 8, WINDING);
        }
        if (active) {
            COLORREF clrFill = kNoColor;
            if (tab->IsFocused()) {
                // Focus takes precedence over a context colour. A category outside the seven
                // contexts gives kNoColor, and the fill then falls to a system brush.
                clrFill = Sys().colorBarHighlight;
            } else if (category != NULL) {
                clrFill = GetRibbonContextCategoryColor(category->GetContextColor());
            }
            // Clipped to the outline within the caller's clip, which comes
            // back when the fill is done.
            CRuzaDCStateScope fillScope(pDC);
            if (!m_bRibbonTabOption) {
                pDC->SelectClipRgn(&region, RGN_AND);
            }
            if (clrFill != kNoColor) {
                CBrush brush(clrFill);
                pDC->FillRect(rectTab, &brush);
            } else {
                pDC->FillRect(rectTab, highlighted ? &Sys().brushWindow : &Sys().brushBarFace);
            }
        }
        // The clip has ended with fillScope, which matters because a polygon region leaves out its
        // right and bottom edges and would cut the outline there. With the tab option the shape is
        // a plain three-sided frame whose top lies one pixel above the fill.
        if (m_bRibbonTabOption) {
            pDC->MoveTo(rectTab.left, rectTab.bottom);
            pDC->LineTo(rectTab.left, rectTab.top - 1);
            pDC->LineTo(right - 1, rectTab.top - 1);
            pDC->LineTo(right - 1, rectTab.bottom);
        } else {
            pDC->Polyline(outline, 8);
        }
    }
    pDC->SelectObject(oldPen);
    return Sys().colorBarText;
}

COLORREF CRuzaVisualManager::OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel, CRect) {
    CRuzaDCStateScope scope(pDC);
    COLORREF clrText = Sys().colorBarText;
    CRuzaRibbonButton& defaultButton = panel->GetDefaultButton();
    if (panel->IsCollapsed() && defaultButton.IsFocused()) {
        pDC->FillRect(rectPanel, &Sys().brushHighlight);
        clrText = Sys().colorHighlightText;
    } else if (panel->IsHighlighted() && !IsHighContrast()) {
        CRuzaDrawManager dm(*pDC);
        dm.HighlightRect(rectPanel);
    }
    // Etched: a highlight frame, and the same moved up-left in shadow.
    CRect rect = rectPanel;
    FrameRect(pDC, rect, Sys().colorBarHighlight);
    // The shift puts the shadow frame one pixel outside rectPanel at the left and top: a panel
    // from 0 to 50 gets its light frame on pixels 0 to 49 and its shadow on -1 to 48.
    rect.OffsetRect(-1, -1);
    FrameRect(pDC, rect, Sys().colorBarShadow);
    return clrText;
}

void CRuzaVisualManager::OnDrawRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) {
    CRuzaDCStateScope scope(pDC);
    CRect rect = rectCaption;
    rect.DeflateRect(1, 1);
    rect.right -= 2;
    // High contrast leaves the caption unfilled and uses the bar text colour; otherwise the method
    // that fills also chooses the text colour, since the two have to go together.
    const COLORREF clrText = IsHighContrast() ? Sys().colorBarText : OnFillRibbonPanelCaption(pDC, panel, rect);

    CRect rectText = rect;
    CRuzaRibbonLaunchButton& launch = panel->GetLaunchButton();
    if (launch.GetID() != 0) {
        rectText.right = launch.GetRect().left;
    }
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(panel->GetDisplayName(), rectText, kCentredFlags);
}

COLORREF CRuzaVisualManager::OnFillRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) {
    const BOOL highlighted = panel->IsHighlighted();
    CRuzaDCStateScope scope(pDC);
    const COLORREF clrFill = highlighted ? Sys().colorActiveCaption : Sys().colorInactiveCaption;
    pDC->FillSolidRect(rectCaption, clrFill);
    // The caption text moves only where it reads below the least contrast.
    return ReadableOn(highlighted ? Sys().colorCaptionText : Sys().colorInactiveCaptionText, clrFill,
                      kLeastTextContrast);
}

void CRuzaVisualManager::OnDrawRibbonLaunchButton(CDC* pDC, CRuzaRibbonLaunchButton* button, CRuzaRibbonPanel* panel) {
    CRuzaDCStateScope scope(pDC);
    // The fill comes first so that the glyph lands on top of it. Its return value matters just in
    // high contrast, where a highlighted glyph has to stand out from the highlight brush.
    const COLORREF clrFillText = OnFillRibbonButton(pDC, button);
    int state = kGlyphBlack;
    if (button->IsDisabled()) {
        state = kGlyphGrey;
    } else if (button->IsHighlighted()) {
        state = IsHighContrast() && clrFillText != kNoColor ? CRuzaMenuGlyphImages::StateFromColor(clrFillText, FALSE)
                                                             : kGlyphBlack;
    } else {
        // An idle glyph stands on the panel caption, so it takes the caption's text colour: the
        // active one for a highlighted panel, as in OnFillRibbonPanelCaption, and the bar text in
        // high contrast, where the caption is not filled.
        COLORREF clrCaption = Sys().colorBarText;
        if (!IsHighContrast()) {
            clrCaption = panel != NULL && panel->IsHighlighted() ? Sys().colorCaptionText : Sys().colorInactiveCaptionText;
        }
        state = CRuzaMenuGlyphImages::StateFromColor(clrCaption, FALSE);
    }
    DrawGlyph(pDC, kGlyphLauncher, button->GetRect(), state);
    OnDrawRibbonButtonBorder(pDC, button);
}

void CRuzaVisualManager::OnDrawRibbonDefaultPaneButton(CDC* pDC, CRuzaRibbonButton* button) {
    CRuzaDCStateScope scope(pDC);
    // In its plain form the default button gets no fill or border here; the look of the panel
    // around it comes from OnDrawRibbonPanel.
    if (button->IsQuickAccessMode() || button->IsTextAlwaysOnRight()) {
        OnFillRibbonButton(pDC, button);
        OnDrawRibbonDefaultPaneButtonContent(pDC, button);
        OnDrawRibbonButtonBorder(pDC, button);
    } else {
        OnDrawRibbonDefaultPaneButtonContent(pDC, button);
    }
}

void CRuzaVisualManager::OnDrawRibbonDefaultPaneButtonContent(CDC* pDC, CRuzaRibbonButton* button) {
    CRuzaDCStateScope scope(pDC);
    constexpr int kSmallImage = 1;
    const CRect rect = button->GetRect();
    const CSize sizeImage = button->GetImageSize(kSmallImage);
    if (button->IsTextAlwaysOnRight()) {
        constexpr int kMargin = 3;
        // The image gets a margin of 3 pixels on either side. Counted from the button's left edge,
        // a 16 pixel image spans 3 to 19 and the text starts at 22. A button without an image
        // keeps the same gap.
        CRect rectImage(rect.left + kMargin, rect.top, rect.left + kMargin + sizeImage.cx, rect.bottom);
        if (button->HasImage(kSmallImage)) {
            button->DrawImage(pDC, kSmallImage, rectImage);
        }
        CRect rectText = rect;
        rectText.left = rectImage.right + kMargin;
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(button->GetText(), rectText, DT_VCENTER | DT_SINGLELINE);
        return;
    }
    if (button->IsQuickAccessMode()) {
        button->DrawImage(pDC, kSmallImage, rect);
        return;
    }
    constexpr int kImageTop = 10;
    CRect rectImage = rect;
    rectImage.top += kImageTop;
    rectImage.bottom = rectImage.top + sizeImage.cy;
    button->DrawImage(pDC, kSmallImage, rectImage);
    button->DrawBottomText(pDC, FALSE);
}

void CRuzaVisualManager::OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CRuzaRibbonButton*, CRect rect, BOOL,
                                                                BOOL) {
    CRuzaDCStateScope scope(pDC);
    CRect square = rect;
    // The indicator is a square at the right end of the rectangle, as wide as the rectangle is
    // high: 60 by 16 gives x 44 to 60, and 14 by 14 after the one-pixel margin.
    square.left = square.right - rect.Height();
    square.DeflateRect(1, 1);
    pDC->FillRect(square, &Sys().brushBarFace);
    FrameRect(pDC, square, Sys().colorBarShadow);
    DrawEmbossedGlyph(pDC, kGlyphArrowDown, square, kGlyphBlack, FALSE);
}

// Fills the background for the launch, caption, palette icon, default pane and menu button
// painters. A returned colour is the text colour that suits the fill, and it comes only from a
// highlighted menu item; kNoColor means that the fill asks for none. Borders are left to
// OnDrawRibbonButtonBorder, except for an edit, which is framed here.
COLORREF CRuzaVisualManager::OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) {
    CRuzaDCStateScope scope(pDC);
    const CRect rect = button->GetRect();
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit))) {
        auto* edit = static_cast<CRuzaRibbonEdit*>(button);
        CRect rectArea = edit->GetEditBoxRect();
        // The frame runs on from the edit box to the button's right end, so that what stands
        // beside the box is enclosed too. Off glass just the box itself is filled.
        rectArea.right = rect.right;
        rectArea.top = rect.top;
        rectArea.bottom = rect.bottom;
        if (IsDrawOnGlass()) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rectArea, Sys().colorWindow, Sys().colorBarShadow);
        } else {
            const CRect rectBox = edit->GetEditBoxRect();
            if (button->IsDroppedDown() || button->IsHighlighted()) {
                pDC->FillRect(rectBox, &Sys().brushWindow);
            } else {
                CRuzaDrawManager dm(*pDC);
                dm.HighlightRect(rectBox);
            }
            FrameRect(pDC, rectArea, Sys().colorBarShadow);
        }
        return kNoColor;
    }
    // Outside a menu, highlighting is not painted here but shown by the border; a fill is given
    // only to a checked button that is not highlighted. A menu button that handles the left arrow
    // key is treated the same way.
    if (!button->IsMenuMode() || button->HandlesLeftArrowKey()) {
        if (button->IsChecked() && !button->IsHighlighted()) {
            if (IsDrawOnGlass()) {
                CRuzaDrawManager dm(*pDC);
                dm.DrawRect(rect, Sys().colorWindow, kNoColor);
            } else {
                CRuzaToolBarImages::FillDitheredRect(pDC, rect);
            }
        }
        return kNoColor;
    }
    if (button->IsHighlighted()) {
        pDC->FillRect(rect, &Sys().brushHighlight);
        return Sys().colorHighlightText;
    }
    return kNoColor;
}

COLORREF CRuzaVisualManager::OnFillRibbonRecentFileButton(CDC* pDC, CRuzaRibbonButton* button, BOOL* darkText) {
    CRuzaDCStateScope scope(pDC);
    // darkText may be null. It starts as TRUE and turns FALSE only when something was filled and
    // the highlight text is light; white, at 255 in each channel, passes the limit of 192.
    if (darkText != NULL) {
        *darkText = TRUE;
    }
    COLORREF clrText = kNoColor;
    BOOL filled = FALSE;
    // Command area and focus come before the menu area. Only they return the highlight text
    // colour, because the menu fill does not lie under the rest of the button.
    if (button->IsCommandAreaHighlighted() || button->IsFocused()) {
        pDC->FillRect(button->GetRect(), &Sys().brushHighlight);
        clrText = Sys().colorHighlightText;
        filled = TRUE;
    } else if (button->IsMenuAreaHighlighted()) {
        pDC->FillRect(button->GetMenuRect(), &Sys().brushHighlight);
        filled = TRUE;
    }
    const COLORREF clrLight = Sys().colorHighlightText;
    if (filled && darkText != NULL && CRuzaDrawManager::AllChannelsAbove(clrLight, 192)) {
        *darkText = FALSE;
    }
    return clrText;
}

COLORREF CRuzaVisualManager::GetRibbonEditBackgroundColor(CRuzaRibbonEdit*, BOOL highlighted, BOOL, BOOL disabled) {
    return !highlighted || disabled ? Sys().colorBarFace : Sys().colorWindow;
}

COLORREF CRuzaVisualManager::GetRibbonEditTextColor(CRuzaRibbonEdit*, BOOL, BOOL disabled) {
    return disabled ? Sys().colorGrayText : kNoColor;
}

void CRuzaVisualManager::OnDrawRibbonButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    // OnFillRibbonButton has already framed an edit, so a second border round the whole button is
    // left out.
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaRibbonEdit))) {
        return;
    }
    if (button->IsMenuMode() && button->IsChecked() && !button->IsHighlighted()) {
        return;
    }
    if (!button->IsHighlighted() && !button->IsChecked() && !button->IsDroppedDown() && !button->IsFocused()) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    const CRect rect = button->GetRect();
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, kNoColor, Sys().colorBarShadow);
    } else {
        // Sunken and raised use the same two colours in swapped places; with light taken to fall
        // from the top left, a pressed, checked or open button looks pushed in.
        const BOOL sunken = button->IsPressed() || button->IsChecked() || button->IsDroppedDown();
        const COLORREF clrLight = Sys().colorBarHighlight;
        const COLORREF clrShadow = Sys().colorBarShadow;
        pDC->Draw3dRect(rect, sunken ? clrShadow : clrLight, sunken ? clrLight : clrShadow);
    }
    const CRect rectMenu = button->GetMenuRect();
    // An empty menu rectangle means that there is no separate drop-down part to mark off.
    // Otherwise a line divides the two parts: along the top of the menu part when it lies below,
    // and along its left side when it lies beside.
    if (!rectMenu.IsRectEmpty()) {
        if (button->IsMenuOnBottom()) {
            DrawShadowLine(pDC, rectMenu.left, rectMenu.top, rectMenu.right, rectMenu.top);
        } else {
            DrawShadowLine(pDC, rectMenu.left, rectMenu.top, rectMenu.left, rectMenu.bottom);
        }
    }
}

void CRuzaVisualManager::OnDrawRibbonRecentFileButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    CRuzaDCStateScope scope(pDC);
    // The tests stand in the same order as in OnFillRibbonRecentFileButton, so the border goes
    // round the part that was filled. Change both together.
    if (button->IsCommandAreaHighlighted() || button->IsFocused()) {
        pDC->Draw3dRect(button->GetRect(), Sys().colorBarHighlight, Sys().colorBarShadow);
    } else if (button->IsMenuAreaHighlighted()) {
        pDC->Draw3dRect(button->GetMenuRect(), Sys().colorBarHighlight, Sys().colorBarShadow);
    }
}

void CRuzaVisualManager::OnDrawRibbonMenuCheckFrame(CDC* pDC, CRuzaRibbonButton*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &Sys().brushButtonFace);
    pDC->Draw3dRect(rect, Sys().colorButtonShadow, Sys().colorButtonHighlight);
}

COLORREF CRuzaVisualManager::OnFillRibbonMenuButton(CDC* pDC, CRuzaRibbonButton* button) {
    return OnFillRibbonButton(pDC, button);
}

void CRuzaVisualManager::OnDrawRibbonMenuButtonBorder(CDC* pDC, CRuzaRibbonButton* button) {
    OnDrawRibbonButtonBorder(pDC, button);
}

void CRuzaVisualManager::OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar* bar, CRect rectCaption, CRect rectText) {
    CRuzaDCStateScope scope(pDC);
    CWnd* parent = bar->GetParent();
    if (parent == NULL) {
        return;
    }
    const BOOL active = IsWindowActive(parent);
    const BOOL rtl = (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const BOOL onGlass = bar->IsOnGlass();

    if ((bar->GetHideFlags() & kRibbonCaptionIcon) != 0 || bar->IsScenicLook()) {
        BOOL destroyIcon = FALSE;
        HICON icon = GetGlobalUtils().GetWindowSmallIcon(parent, &destroyIcon);
        if (icon != NULL) {
            const CSize sizeIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
            // The icon starts 2 pixels past half the width of the application button. In height it
            // is centred: a caption 30 high and a 16 pixel icon give an offset of 7, and an icon
            // taller than the caption starts at the caption's top.
            const int x = rectCaption.left + bar->GetApplicationButtonSize().cx / 2 + 2;
            const int y = rectCaption.top + std::max(0, (rectCaption.Height() - sizeIcon.cy) / 2);
            if (onGlass) {
                Sys().DrawIconOnGlass(m_hThemeWindow, pDC, icon, CRect(CPoint(x, y), sizeIcon));
            } else {
                ::DrawIconEx(pDC->GetSafeHdc(), x, y, icon, sizeIcon.cx, sizeIcon.cy, 0, NULL, DI_NORMAL);
            }
            // The title must not run under the icon, so its left edge moves to at least 4 pixels
            // past it; a title area that already starts further right stays where it is.
            rectText.left = std::max(rectText.left, (LONG)(x + sizeIcon.cx + 4));
            if (destroyIcon) {
                ::DestroyIcon(icon);
            }
        }
    }

    CString title;
    parent->GetWindowText(title);
    // The caption font has to be selected before the title is measured, or the centring would use
    // another font's width.
    CFont* oldFont = pDC->SelectObject(GetNcCaptionTextFont());
    const int textWidth = pDC->GetTextExtent(title).cx;
    // A title that fits is centred: 100 pixels of text in a space from 0 to 300 run from 100 to
    // 200. A longer one starts at the left edge and is capped at the old right edge, where the
    // ellipsis shortens it.
    if (textWidth < rectText.Width()) {
        rectText.left += (rectText.Width() - textWidth) / 2;
    }
    rectText.right = std::min(rectText.left + textWidth, rectText.right);
    // The icon may have pushed the left edge past the right one, and the title may have no text;
    // nothing is drawn then.
    if (!rectText.IsRectEmpty()) {
        UINT flags = kCaptionFlags;
        if (rtl) {
            flags |= DT_RIGHT | DT_RTLREADING;
        }
        pDC->SetBkMode(TRANSPARENT);
        if (onGlass) {
            OnDrawTextOnGlass(pDC, title, rectText, flags, kGlowSize);
        } else {
            pDC->SetTextColor(GetNcCaptionTextColor(active, TRUE));
            pDC->DrawText(title, rectText, flags);
        }
    }
    pDC->SelectObject(oldFont);
}

void CRuzaVisualManager::OnDrawRibbonCaptionButton(CDC* pDC, CRuzaRibbonCaptionButton* button) {
    CRuzaDCStateScope scope(pDC);
    const COLORREF clrText = OnFillRibbonButton(pDC, button);
    int glyph = -1;
    switch (button->GetID()) {
    case SC_MINIMIZE:
        glyph = kGlyphMinimize;
        break;
    case SC_RESTORE:
        glyph = kGlyphRestore;
        break;
    case SC_CLOSE:
        glyph = kGlyphClose;
        break;
    case SC_MAXIMIZE:
        glyph = kGlyphMaximize;
        break;
    default:
        break;
    }
    // An ID outside the four system commands leaves glyph at -1, so the button gets its fill and
    // border but no picture.
    if (glyph >= 0) {
        int state = kGlyphBlack;
        // Disabled comes before the contrast test. A fill that asks for light text, with all three
        // channels above 128, turns the glyph white.
        if (button->IsDisabled()) {
            state = kGlyphGrey;
        } else if (clrText != kNoColor && GetRValue(clrText) > 128 && GetGValue(clrText) > 128 &&
                   GetBValue(clrText) > 128) {
            state = kGlyphWhite;
        }
        DrawGlyph(pDC, glyph, button->GetRect(), state);
    }
    OnDrawRibbonButtonBorder(pDC, button);
}

COLORREF CRuzaVisualManager::OnDrawRibbonButtonsGroup(CDC*, CRuzaRibbonButtonsGroup*, CRect) {
    return kNoColor;
}

void CRuzaVisualManager::OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL disabled, BOOL, BOOL) {
    CRuzaDCStateScope scope(pDC);
    constexpr int kRadius = 5;
    const CPoint centre = rectImage.CenterPoint();
    // A single pixel at the centre, grown by 5 on each side, makes a circle 11 pixels across,
    // whatever the size of rectImage.
    CRect rect(centre, CSize(1, 1));
    rect.InflateRect(kRadius, kRadius);
    if (IsRichColor()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawEllipse(rect, disabled ? Sys().colorGrayText : RGB(160, 208, 128),
                       disabled ? Sys().colorButtonShadow : RGB(71, 117, 44));
        return;
    }
    CBrush brush(disabled ? Sys().colorGrayText : RGB(0, 127, 0));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Ellipse(rect);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CRuzaVisualManager::OnDrawRibbonMainPanelBorder(CDC* pDC, CRuzaRibbonMainPanel*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    FrameRect(pDC, rect, Sys().colorBarShadow);
    rect.InflateRect(1, 1);
    FrameRect(pDC, rect, Sys().colorBarHighlight);
}

void CRuzaVisualManager::OnFillRibbonMainPanelMenu(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) {
    OnFillRibbonMenuArea(pDC, menu, rect);
}

void CRuzaVisualManager::OnFillRibbonMainPanelButtonsArea(CDC* pDC, CRuzaRibbonMainPanel*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &Sys().brushButtonFace);
    CRect rectLine = rect;
    // A rectangle just 2 pixels wide reduces the 3D frame to two columns, shadow then highlight,
    // which reads as an etched line down the left side.
    rectLine.right = rectLine.left + 2;
    pDC->Draw3dRect(rectLine, Sys().colorButtonShadow, Sys().colorButtonHighlight);
}

void CRuzaVisualManager::OnDrawRibbonPaletteIcon(CDC* pDC, CRuzaRibbonPaletteIcon* icon) {
    OnFillRibbonButton(pDC, icon);
    OnDrawRibbonButtonBorder(pDC, icon);
}

void CRuzaVisualManager::OnDrawRibbonPaletteIconGlyph(CDC* pDC, CRuzaRibbonPaletteIcon* icon, int glyph, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    DrawEmbossedGlyph(pDC, glyph, rect, icon->IsDisabled() ? kGlyphGrey : kGlyphBlack, FALSE);
}

void CRuzaVisualManager::OnDrawRibbonPaletteBorder(CDC* pDC, CRuzaRibbonPaletteButton*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    FrameRect(pDC, rect, Sys().colorBarShadow);
}

// Maps the context numbers 1 to 7 to a colour: 1 gives RGB(255, 160, 160), or pure red when
// colours are few or the contrast is high. Any other number gives kNoColor, which the tab and
// caption drawing take as a sign not to tint.
COLORREF CRuzaVisualManager::GetRibbonContextCategoryColor(int context) {
    static const COLORREF kRich[] = {RGB(255, 160, 160), RGB(239, 189, 55),  RGB(253, 229, 27), RGB(113, 190, 89),
                                     RGB(128, 181, 196), RGB(114, 163, 224), RGB(214, 178, 209)};
    static const COLORREF kPure[] = {RGB(255, 0, 0),   RGB(255, 128, 0), RGB(255, 255, 0), RGB(0, 255, 0),
                                     RGB(0, 0, 255),   RGB(0, 0, 128),   RGB(255, 0, 255)};
    if (context < 1 || context > 7) {
        return kNoColor;
    }
    const BOOL rich = Sys().bitsPerPixel > 8 && !IsHighContrast();
    return rich ? kRich[context - 1] : kPure[context - 1];
}

COLORREF CRuzaVisualManager::OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) {
    CRuzaDCStateScope scope(pDC);
    const COLORREF clr = GetRibbonContextCategoryColor(caption->GetColor());
    if (clr != kNoColor) {
        CRect rect = caption->GetRect();
        if (IsDrawOnGlass()) {
            rect.DeflateRect(0, 1);
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rect, clr, kNoColor);
        } else {
            CBrush brush(clr);
            pDC->FillRect(rect, &brush);
        }
    }
    return Sys().colorBarText;
}

void CRuzaVisualManager::OnDrawRibbonContextCategoryText(CDC* pDC, CRuzaRibbonContextCaption*, CString& text,
                                                         CRect rect, BOOL onGlass, BOOL lightText) {
    CRuzaDCStateScope scope(pDC);
    if (IsTopLevelCaptionUpperCase()) {
        // text is a reference, so the capitals also reach the caller's string.
        text.MakeUpper();
    }
    if (onGlass) {
        if (lightText && !Sys().isWindows7OrLater) {
            OnDrawTextOnGlass(pDC, text, rect, kCentredFlags, 0, RGB(255, 255, 255));
        } else {
            OnDrawTextOnGlass(pDC, text, rect, kCentredFlags, kGlowSize);
        }
        return;
    }
    // The text colour and background mode are not set here, so they are the caller's to prepare.
    pDC->DrawText(text, rect, kCentredFlags);
}

COLORREF CRuzaVisualManager::OnDrawRibbonContextCategoryTab(CDC* pDC, int, CRuzaRibbonTab* tab) {
    if (tab->IsHighlighted()) {
        CRuzaDCStateScope scope(pDC);
        CRect rect = tab->GetRect();
        rect.DeflateRect(1, 1);
        if (tab->IsPressed()) {
            pDC->Draw3dRect(rect, Sys().colorBarShadow, Sys().colorBarHighlight);
        } else {
            pDC->Draw3dRect(rect, Sys().colorBarHighlight, Sys().colorBarShadow);
        }
    }
    return kNoColor;
}

void CRuzaVisualManager::GetRibbonSliderColors(CZOROZevuziRlider*, BOOL highlighted, BOOL pressed, BOOL disabled,
                                               COLORREF& clrLine, COLORREF& clrFill) {
    clrLine = disabled ? Sys().colorBarShadow : Sys().colorBarDarkShadow;
    if (highlighted && pressed) {
        clrFill = Sys().colorBarShadow;
    } else if (highlighted) {
        clrFill = Sys().colorBarHighlight;
    } else {
        clrFill = Sys().colorBarFace;
    }
}

void CRuzaVisualManager::OnDrawRibbonSliderZoomButton(CDC* pDC, CZOROZevuziRlider* slider, CRect rect, BOOL zoomOut,
                                                      BOOL highlighted, BOOL pressed, BOOL disabled) {
    CRuzaDCStateScope scope(pDC);
    COLORREF clrLine = 0;
    COLORREF clrFill = 0;
    GetRibbonSliderColors(slider, highlighted, pressed, disabled, clrLine, clrFill);

    int radius = 7;
    if (Sys().imageScaling && Sys().dpiScale != 1.0) {
        // The cast cuts off the fraction: at a scale of 1.5 the radius works out as 10.5 and
        // becomes 10.
        radius = (int)(radius * Sys().dpiScale);
    }
    const CPoint centre = rect.CenterPoint();
    // The extra 1 makes up for the right and bottom edges that a GDI rectangle leaves out, so a
    // radius of 7 gives a circle 15 pixels across with the centre pixel in the middle.
    CRect circle(centre.x - radius, centre.y - radius, centre.x + radius + 1, centre.y + radius + 1);
    CRuzaDrawManager dm(*pDC);
    dm.DrawEllipse(circle, clrFill, clrLine);

    // With a radius of 7 half is 3, and in the pen path each stroke covers 7 pixels, from 3 before
    // the centre to 3 after it. LineTo leaves out the end point, and the arithmetic counts on
    // that.
    const int half = radius / 2;
    if (IsDrawOnGlass()) {
        dm.DrawLine(centre.x - half, centre.y, centre.x - half + radius, centre.y, clrLine);
        if (!zoomOut) {
            dm.DrawLine(centre.x, centre.y - half, centre.x, centre.y - half + radius, clrLine);
        }
        return;
    }
    CPen pen(PS_SOLID, 1, clrLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(centre.x - half, centre.y);
    pDC->LineTo(centre.x - half + radius, centre.y);
    if (!zoomOut) {
        pDC->MoveTo(centre.x, centre.y - half);
        pDC->LineTo(centre.x, centre.y - half + radius);
    }
    pDC->SelectObject(oldPen);
}

void CRuzaVisualManager::OnDrawRibbonSliderChannel(CDC* pDC, CZOROZevuziRlider* slider, CRect rect) {
    // In quick access mode a slider is laid flat even if its style says vertical.
    // OnDrawRibbonSliderThumb applies the same rule, and the two must agree or the thumb would not
    // match its channel.
    const BOOL vertical = (slider->GetStyle() & CZOROZevuziRlider::kVertical) != 0 && !slider->IsQuickAccessMode();
    OnDrawSliderChannel(pDC, NULL, vertical, rect, IsDrawOnGlass());
}

void CRuzaVisualManager::OnDrawRibbonSliderThumb(CDC* pDC, CZOROZevuziRlider* slider, CRect rect, BOOL highlighted,
                                                 BOOL pressed, BOOL disabled) {
    const DWORD style = slider->GetStyle();
    const BOOL vertical = (style & CZOROZevuziRlider::kVertical) != 0 && !slider->IsQuickAccessMode();
    // With no tick flag at all just rightBottom is set; the left-top flag alone sets leftTop
    // instead, and the flag for both sides sets the two together.
    const BOOL both = (style & CZOROZevuziRlider::kTicksBoth) != 0;
    const BOOL leftTop = both || (style & CZOROZevuziRlider::kTicksLeftTop) != 0;
    const BOOL rightBottom = both || (style & CZOROZevuziRlider::kTicksLeftTop) == 0;
    OnDrawSliderThumb(pDC, NULL, rect, highlighted, pressed, disabled, vertical, leftTop, rightBottom,
                      IsDrawOnGlass());
}

void CRuzaVisualManager::OnDrawRibbonProgressBar(CDC* pDC, CRuzaRibbonProgressBar*, CRect rectBar, CRect rectChunk,
                                                 BOOL) {
    CRuzaDCStateScope scope(pDC);
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        if (!rectChunk.IsRectEmpty()) {
            // The chunk shrinks by a pixel on each side to stay off the bar's frame. An empty
            // chunk has been ruled out first, because shrinking it would turn the rectangle inside
            // out.
            rectChunk.DeflateRect(1, 1);
            dm.DrawRect(rectChunk, Sys().colorHighlight, kNoColor);
        }
        dm.DrawRect(rectBar, kNoColor, Sys().colorBarShadow);
        return;
    }
    if (!rectChunk.IsRectEmpty()) {
        rectChunk.DeflateRect(1, 1);
        pDC->FillRect(rectChunk, &Sys().brushHighlight);
    }
    pDC->Draw3dRect(rectBar, Sys().colorBarShadow, Sys().colorBarHighlight);
}

void CRuzaVisualManager::OnFillRibbonMenuFrame(CDC* pDC, CRuzaRibbonPanelMenu*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushBarFace);
}

void CRuzaVisualManager::OnFillRibbonMenuArea(CDC* pDC, CRuzaRibbonPanelMenu*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushWindow);
}

void CRuzaVisualManager::OnDrawRibbonSeparator(CDC* pDC, CZOROZevuziReparator*, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, kNoColor, Sys().colorButtonShadow);
        return;
    }
    pDC->Draw3dRect(rect, Sys().colorBarShadow, Sys().colorBarHighlight);
}

void CRuzaVisualManager::OnDrawRibbonKeyTip(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, CString text) {
    CRuzaDCStateScope scope(pDC);
    constexpr int kPropText = 3803;
    constexpr int kPropDisabledText = 3818;
    constexpr int kPropBorder = 3804;
    // The system colours are the starting values, and without a tooltip theme they are final; the
    // theme calls below may replace them.
    COLORREF clrText = ::GetSysColor(COLOR_INFOTEXT);
    COLORREF clrDisabled = Sys().colorButtonShadow;
    COLORREF clrBorder = ::GetSysColor(COLOR_INFOTEXT);
    if (m_pfDrawThemeBackground != NULL && m_hThemeToolTip != NULL) {
        CRect rectTheme = rect;
        // The themed background is drawn two pixels larger than rect on each side, while the text
        // and border below still use rect itself.
        rectTheme.InflateRect(2, 2);
        DrawThemeBackgroundSafe(m_hThemeToolTip, pDC, 1, 0, &rectTheme);
        GetThemeColorSafe(m_hThemeToolTip, 1, 0, kPropText, clrText);
        GetThemeColorSafe(m_hThemeToolTip, 1, 0, kPropDisabledText, clrDisabled);
        GetThemeColorSafe(m_hThemeToolTip, 1, 0, kPropBorder, clrBorder);
    } else {
        ::FillRect(pDC->GetSafeHdc(), rect, ::GetSysColorBrush(COLOR_INFOBK));
    }
    // text is passed by value, so the capitals stay within this method, unlike in
    // OnDrawRibbonContextCategoryText.
    text.MakeUpper();
    pDC->SetBkMode(TRANSPARENT);
    // A missing element counts as enabled.
    pDC->SetTextColor(element != NULL && element->IsDisabled() ? clrDisabled : clrText);
    pDC->DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    FrameRect(pDC, rect, clrBorder);
}

void CRuzaVisualManager::OnDrawRibbonCheckBoxMark(CDC* pDC, CRuzaBaseRibbonElement*, CRect rect, BOOL, BOOL) {
    CRuzaDCStateScope scope(pDC);
    DrawEmbossedGlyph(pDC, kGlyphCheck, rect, kGlyphBlack, TRUE);
}

void CRuzaVisualManager::OnDrawRibbonRadioMark(CDC* pDC, CRuzaBaseRibbonElement*, CRect rect, BOOL, BOOL) {
    CRuzaDCStateScope scope(pDC);
    DrawEmbossedGlyph(pDC, kGlyphRadio, rect, kGlyphBlack, TRUE);
}

COLORREF CRuzaVisualManager::GetRibbonLinkTextColor(CRuzaBaseRibbonElement* link) {
    if (link->IsDisabled()) {
        return GetDisabledTextColor();
    }
    return link->IsHighlighted() ? Sys().colorHotLightHover : Sys().colorHotLight;
}

void CRuzaVisualManager::OnDrawRibbonColorPaletteBox(CDC* pDC, CRuzaRibbonColorButton*, CRuzaRibbonPaletteIcon*,
                                                     COLORREF clr, CRect rect, BOOL drawTopEdge,
                                                     BOOL drawBottomEdge, BOOL highlighted, BOOL checked,
                                                     BOOL /*disabled*/) {
    CRuzaDCStateScope scope(pDC);
    CRect rectBox = rect;
    rectBox.DeflateRect(1, 0);
    if (highlighted || checked) {
        CRuzaToolBarImages::FillDitheredRect(pDC, rect);
        // The frame and the dither need room around the colour: a 20 by 20 box keeps 16 by 16 for
        // it when highlighted or checked, and 18 by 20 otherwise.
        rectBox.DeflateRect(1, 2);
    }
    if (clr != kNoColor) {
        CBrush brush(clr);
        pDC->FillRect(rectBox, &brush);
    }
    baselook::DrawPaletteBoxEdges(pDC, rect, drawTopEdge, drawBottomEdge, Sys().colorButtonShadow);
    if (highlighted) {
        pDC->Draw3dRect(rect, Sys().colorBarHighlight, Sys().colorBarShadow);
    } else if (checked) {
        pDC->Draw3dRect(rect, Sys().colorBarShadow, Sys().colorBarHighlight);
    }
}

int CRuzaVisualManager::GetRibbonPanelMargin(CRuzaRibbonCategory* category) {
    CRuzaRibbonPanel* mainPanel = category != NULL ? category->GetMainPanel() : NULL;
    if (mainPanel == NULL) {
        return 2;
    }
    return mainPanel->IsScenicLook() ? 2 : 4;
}

void CRuzaVisualManager::OnDrawRibbonMinimizeButtonImage(CDC* pDC, CRuzaBaseRibbonElement* button, BOOL minimized) {
    CRuzaDCStateScope scope(pDC);
    int state = kGlyphBlack;
    // Disabled comes first. Otherwise the alternative style asks for a white glyph, but only while
    // the button is not highlighted.
    if (button->IsDisabled()) {
        state = kGlyphSilver;
    } else if (!button->IsHighlighted() && IsRibbonMinimizeButtonAlt()) {
        state = kGlyphWhite;
    }
    DrawGlyph(pDC, minimized ? kGlyphRibbonRestore : kGlyphRibbonMinimize, button->GetRect(), state);
}

CSize CRuzaVisualManager::GetRibbonMinimizeButtonImageSize() {
    return CRuzaMenuGlyphImages::GetSize();
}

void CRuzaVisualManager::OnFillRibbonAuxArea(CDC* pDC, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    CRuzaDrawManager dm(*pDC);
    dm.DrawRect(rect, Sys().colorBarShadow, kNoColor);
}

COLORREF CRuzaVisualManager::GetStaticTextColor() {
    // High contrast needs the scheme's own text colour, as fixed black could vanish on a dark
    // background.
    return IsHighContrast() ? Sys().colorBarText : RGB(0, 0, 0);
}

void CRuzaVisualManager::SetRibbonStyleOption(COLORREF clrOption) {
    // Kept for MainButtonColors, which uses it only when IsRichColor holds; kNoColor brings back
    // the system colours. Nothing is redrawn here.
    m_clrRibbonStyleOption = clrOption;
}

void CRuzaVisualManager::OnDrawRibbonButtonGlyph(CDC* pDC, CRuzaBaseRibbonElement* element, int glyph,
                                                 const CRect& rect) {
    CRuzaDCStateScope scope(pDC);
    DrawEmbossedGlyph(pDC, glyph, rect, element->IsDisabled() ? kGlyphGrey : kGlyphBlack, FALSE);
}
