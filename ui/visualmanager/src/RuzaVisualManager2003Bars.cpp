// The gradient look: bar backgrounds with rounded toolbars and their
// customize area, grippers, separators, hot and pressed fills, menus and
// the customize list.
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/panes/RuzaToolBoxPage.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/Look2003Paint.h"

#include <algorithm>

namespace look2003 {

// Glyphs of the customize area.
constexpr int kGlyphCustomizeHorz = 29;
constexpr int kGlyphCustomizeVert = 30;
constexpr int kGlyphHiddenHorz = 31;
constexpr int kGlyphHiddenVert = 32;

constexpr int kToolBarFlatPercent = 25;  // the top band of toolbars in the end colour
// The dot fills half the box: 4 / 2 = 2 pixels, with its highlight one pixel further, so one of
// the four pixels stays free before the next dot.
constexpr int kGripperBox = 4;           // a gripper dot and its gap
// A mask of two bits; DrawToolBarCustomizeArea asks for a nonzero result, so either bit alone is
// enough.
constexpr UINT kStylePressedOrChecked = 0x30000;

// Menu bars are toolbars by class, so they are ruled out by name here; BarGradientOf then gives
// them the band of the frame colours. A TRUE answer is also what makes the later casts to
// CRuzaToolBar valid.
BOOL IsToolBarNotMenuBar(const CWnd* bar) {
    return bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) && !bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar));
}

// Unlike the test above, this one has no NULL check, so the caller must pass a bar.
BOOL IsToolBox(const CWnd* bar) {
    return bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxPage)) || bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBox)) ||
           bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxEx));
}

// A toolbar menu button that is an item of a popup menu.
BOOL IsMenuItem(const CRuzaToolbarButton* button) {
    return button != NULL && button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)) &&
           button->GetParentWnd() != NULL && button->GetParentWnd()->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar));
}

// The toolbar's last button when it is a customize button.
CCustomizeButton* CustomizeButtonOf(const CRuzaToolBar* toolbar) {
    // Just the last position is looked at: a customize button standing anywhere else counts as
    // none, and the toolbar then gets no customize area.
    CRuzaToolbarButton* last = toolbar->GetButton(toolbar->GetCount() - 1);
    return last != NULL && last->IsKindOf(RUNTIME_CLASS(CCustomizeButton)) ? static_cast<CCustomizeButton*>(last)
                                                                            : NULL;
}

// How far a toolbar's images sit inside its buttons across the bar.
int ImageInset(const CRuzaToolBar* toolbar, BOOL horizontal) {
    // On a horizontal bar the heights count, on a vertical one the widths. A button 23 x 22 with
    // an image 16 x 15 gives (22 - 15) / 2 = 3. An image larger than its button gives 0, so the
    // callers' DeflateRect never turns into growth.
    const CSize button = toolbar->GetButtonSize();
    const CSize image = toolbar->GetImageSize();
    return std::max(0, horizontal ? (button.cy - image.cy) / 2 : (button.cx - image.cx) / 2);
}

}  // namespace look2003

// ---------------------------------------------------------------- bar backgrounds

void CRuzaVisualManager2003::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient,
                                                 CRect rectClip, BOOL ncArea) {
    // Without a bar there is no class, style or window to choose a look by, so this goes straight
    // to the root class; everything below dereferences bar.
    if (bar == NULL) {
        CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    // On a glass frame, pixels that GDI paints black have zero alpha, and the desktop compositor
    // shows them as glass.
    if (bar->IsAeroMode()) {
        pDC->FillSolidRect(rectClient, RGB(0, 0, 0));
        return;
    }
    // A bar that has no window yet is not asked for its parent; it is then judged by its own class
    // alone.
    CWnd* parent = bar->GetSafeHwnd() != NULL ? bar->GetParent() : NULL;
    // A bar sitting on a rebar gets the rebar's background, not its own gradient. This comes
    // before the colour depth test, so it holds in low colour modes as well.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaReBar)) || (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))) {
        DrawRebarBackground(pDC, bar, rectClient);
        return;
    }
    // The flat look takes over for low colour, for bars hosted in dialogs and for these control
    // classes. It is told FALSE for the non-client area whatever the caller passed.
    if (!IsRichColor() || baselook::IsDialogHosted(bar) || bar->IsKindOf(RUNTIME_CLASS(CRuzaColorBar)) ||
        bar->IsKindOf(RUNTIME_CLASS(CRuzaCalculator)) || bar->IsKindOf(RUNTIME_CLASS(CRuzaCalendarBar))) {
        CRuzaVisualManagerXP::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        return;
    }
    // The theme is tried for status bars alone, as the class test comes first. When the themed
    // drawing reports failure, the status bar goes on to the gradient band below like other bars.
    if ((bar->IsKindOf(RUNTIME_CLASS(CRuzaStatusBar)) || bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar))) &&
        DrawThemeBackgroundSafe(m_hThemeStatusBar, pDC, 0, 0, &rectClient)) {
        return;
    }
    // An empty clip rectangle stands for no limit. It has to be replaced, not just ignored,
    // because FillPopupMenuBarBackground uses rectClip as the area to fill.
    if (rectClip.IsRectEmpty()) {
        rectClip = rectClient;
    } else {
        // The bands below may reach past the client rectangle (one band
        // across the desktop); they paint only where the caller asked (our
        // choice).
        pDC->IntersectClipRect(rectClip);
    }

    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaCaptionBar))) {
        FillCaptionBarBackground(pDC, static_cast<CRuzaCaptionBar*>(bar), rectClient);
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        FillPopupMenuBarBackground(pDC, static_cast<CRuzaPopupMenuBar*>(bar), rectClient, rectClip);
        return;
    }
    // Toolbars, toolboxes, dock bars and every other bar.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaDropDownToolBar))) {
        // Clearing the flag turns off both the rounded corners and the customize area for this
        // class, since both depend on ncArea.
        ncArea = FALSE;
    }
    const BarGradient gradient = BarGradientOf(bar);
    auto* controlBar = bar->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)) ? static_cast<CRuzaControlBar*>(bar) : NULL;
    // controlBar is NULL for bars outside CRuzaControlBar, so gradient.toolbar must be tested
    // first: it is TRUE only for toolbars, and the condition stops there for the rest.
    const BOOL dockedInBar = gradient.toolbar && controlBar->IsDocked() && controlBar->GetParentDockBar() != NULL;
    const BOOL rounded = ncArea && dockedInBar;
    CRect rectFill = rectClient;
    // The band replaces the bar's own width with the desktop-wide one, so the bar shows just the
    // part of the gradient that falls on it.
    if (gradient.band) {
        rectFill.right = rectFill.left + gradient.bandWidth;
    }
    // FillBarBand may move the edges of rectFill, while FillRoundedToolBar leaves them alone.
    // DrawToolBarEnd reads rectFill only when rounded is set, so it sees the rectangle as computed
    // here.
    if (rounded) {
        FillRoundedToolBar(pDC, controlBar, rectFill, gradient);
    } else {
        FillBarBand(pDC, bar, rectFill, gradient, dockedInBar);
    }
    // The client area fill skips this step; the end belongs to the non-client pass. The cast rests
    // on gradient.toolbar.
    if (ncArea && gradient.toolbar) {
        DrawToolBarEnd(pDC, static_cast<CRuzaToolBar*>(bar), rectClient, rectFill, rounded);
    }
}

void CRuzaVisualManager2003::FillCaptionBarBackground(CDC* pDC, CRuzaCaptionBar* captionBar, const CRect& rectClient) {
    const COLORREF clrOwn = captionBar->GetBackgroundColor();
    // Message bar mode is tested first, so it wins over a background colour set on the bar. With
    // kNoColor the look's own caption colours apply; otherwise the second colour is derived from
    // the bar's colour.
    if (captionBar->IsMessageBarMode()) {
        look2003::Gradient(pDC, rectClient, m_clrFrameFrom, m_clrFrameTo, FALSE);
    } else if (clrOwn == kNoColor) {
        look2003::Gradient(pDC, rectClient, m_clrCaptionBarFrom, m_clrCaptionBarTo, TRUE);
    } else {
        look2003::Gradient(pDC, rectClient, clrOwn, look2003::Scale(clrOwn, 150), TRUE);
    }
}

// The menu colour, and the image column in the toolbar gradient.
void CRuzaVisualManager2003::FillPopupMenuBarBackground(CDC* pDC, CRuzaPopupMenuBar* menuBar, const CRect& rectClient,
                                                        const CRect& rectClip) {
    // The plain menu colour covers the clip rectangle, not the client rectangle; the caller has
    // made sure that it is not empty.
    pDC->FillRect(rectClip, &m_brMenuBackground);
    if (menuBar->IsDisableSideBarInXPMode()) {
        return;
    }
    constexpr int kImageColumnFlatPercent = 35;
    CRect rectColumn = rectClient;
    // The column is as wide as the menu's gutter, and the rest of the menu keeps the plain colour
    // painted above.
    rectColumn.right = rectColumn.left + menuBar->GetGutterWidth();
    // Unless the logo takes the full width, the column stays one pixel short at the top and at the
    // bottom.
    if (!menuBar->IsLogoFullWidth()) {
        rectColumn.DeflateRect(0, 1);
    }
    // The toolbar colours run in reverse here, from the end colour to the start colour.
    look2003::Gradient(pDC, rectColumn, m_clrToolBarTo, m_clrToolBarFrom, FALSE, kImageColumnFlatPercent);
}

// Toolbars run along their orientation; toolboxes and every other bar take
// one band of the frame colours across the desktop.
CRuzaVisualManager2003::BarGradient CRuzaVisualManager2003::BarGradientOf(CRuzaBaseControlBar* bar) {
    BarGradient gradient;
    // CBRS_ORIENT_HORZ combines the top and bottom alignment bits, so either one makes the bar
    // horizontal.
    gradient.horizontal = (bar->GetBarStyle() & CBRS_ORIENT_HORZ) != 0;
    gradient.toolbar = look2003::IsToolBarNotMenuBar(bar);
    const BOOL toolbox = look2003::IsToolBox(bar);
    gradient.clrStart = gradient.horizontal ? m_clrToolBarFrom : m_clrVertToolBarFrom;
    gradient.clrFinish = gradient.horizontal ? m_clrToolBarTo : m_clrVertToolBarTo;
    // Menu bars, dock bars and status bars without a theme all land here, being neither toolbars
    // in the narrow sense nor toolboxes.
    gradient.band = !gradient.toolbar && !toolbox;  // one band across every such bar
    // Toolboxes take the frame colours in the opposite order to the band, and over their own
    // width, because band stays FALSE for them.
    if (toolbox) {
        gradient.clrStart = m_clrFrameTo;
        gradient.clrFinish = m_clrFrameFrom;
        gradient.horizontal = FALSE;
    } else if (gradient.band) {
        gradient.clrStart = m_clrFrameFrom;
        gradient.clrFinish = m_clrFrameTo;
        gradient.horizontal = FALSE;
    }
    gradient.flat = gradient.toolbar ? look2003::kToolBarFlatPercent : 0;
    // The same width is used for every band, so two bars with the same left edge show the same
    // colour at the same x whatever their own widths. A desktop 1920 wide gives 1930.
    gradient.bandWidth = CRect(GetGlobalData().desktopRect).Width() + 10;
    return gradient;
}

// A toolbar docked in a dock bar, with its two top corner pixels open.
void CRuzaVisualManager2003::FillRoundedToolBar(CDC* pDC, CRuzaControlBar* bar, const CRect& rectFill,
                                                const BarGradient& gradient) {
    // The parent paints its own background under the toolbar first, so
    // that it shows in the two corner pixels left open at the top.
    CRuzaDockEdge* edge = bar->GetParentDockBar();
    // With no dock edge parentBar is NULL. GetSafeHwnd accepts a NULL pointer in MFC, so the test
    // below then skips the parent's painting.
    CRuzaBaseControlBar* parentBar = edge != NULL ? edge->GetEdgeBar() : NULL;
    if (parentBar->GetSafeHwnd() != NULL && bar->GetSafeHwnd() != NULL) {
        CRect rectParent;
        parentBar->GetClientRect(rectParent);
        CRect rectBar;
        bar->GetWindowRect(rectBar);
        parentBar->ScreenToClient(rectBar);
        // Shifts the DC into the parent's coordinates. For a toolbar at (40, 26) in its parent,
        // the parent's point (40, 26) lands where the toolbar's (0, 0) was, so the parent's
        // gradient lines up with what is painted around the toolbar.
        const CPoint oldOrigin = pDC->OffsetWindowOrg(rectBar.left, rectBar.top);
        // This re-enters the background fill for the parent. Passing FALSE for ncArea keeps
        // rounded off in that call, so it cannot come back here and recurse further.
        OnFillBarBackground(pDC, parentBar, rectParent, rectParent, FALSE);
        // The origin must be back before the toolbar's own gradients, which use the toolbar's
        // coordinates.
        pDC->SetWindowOrg(oldOrigin);
    }
    const COLORREF clrStart = gradient.clrStart;
    const COLORREF clrFinish = gradient.clrFinish;
    const BOOL horizontal = gradient.horizontal;
    // The body leaves out the first and the last column. For a fill from x = 0 to 100 it covers 1
    // to 98, and the two strips below add columns 0 and 99.
    look2003::Gradient(pDC, CRect(rectFill.left + 1, rectFill.top, rectFill.right - 1, rectFill.bottom), clrStart,
                       clrFinish,
             horizontal, gradient.flat);
    // Starting one row lower leaves the pixel at the top left to the parent's background; the
    // strip after this does the same at the top right. Together they make the rounded look.
    look2003::Gradient(pDC, CRect(rectFill.left, rectFill.top + 1, rectFill.left + 1, rectFill.bottom), clrStart,
                       clrFinish,
             horizontal);
    look2003::Gradient(pDC, CRect(rectFill.right - 1, rectFill.top + 1, rectFill.right, rectFill.bottom), clrStart,
                       clrFinish,
             horizontal);
}

// Every other bar: one gradient, over a docked toolbar's borders too; the
// band of a right-docked dock bar continues the frame's band.
void CRuzaVisualManager2003::FillBarBand(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rectFill,
                                         const BarGradient& gradient, BOOL dockedInBar) {
    // dockedInBar is set only for toolbars, which makes the cast valid. The gradient is measured
    // over the bar with its borders: a client height of 22 with borders of 2 above and below gives
    // 26 rows starting at -2, so the client area continues the shades of the border instead of
    // starting afresh.
    if (dockedInBar) {
        const auto* tb = static_cast<CRuzaToolBar*>(bar);
        const CRect borders = tb->GetBorders();
        rectFill.InflateRect(borders.left, borders.top, borders.right, borders.bottom);
    }
    const BOOL bandBar = bar->IsKindOf(RUNTIME_CLASS(CRuzaDockBar)) || bar->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideToolBar));
    CFrameWnd* frame = bar->GetSafeHwnd() != NULL ? bar->GetTopLevelFrame() : NULL;
    // When both colours are equal the band looks the same wherever it starts, so the mapping is
    // skipped. It also needs a window and a frame to map from.
    if (bandBar && (bar->GetCurrentAlignment() & CBRS_ALIGN_RIGHT) != 0 && gradient.clrStart != gradient.clrFinish &&
        frame != NULL) {
        // The band continues the frame's band from the frame's left edge.
        CRect rectFrame;
        frame->GetClientRect(rectFrame);
        // The frame's rectangle is now in the bar's coordinates, so its left edge is usually
        // negative. For a bar 900 pixels right of the frame's edge and a band of 1930, the fill
        // runs from -900 to 1030 and the bar shows the shades from 900 onwards.
        frame->MapWindowPoints(bar, rectFrame);
        rectFill.left = rectFrame.left;
        rectFill.top = rectFrame.top;
        rectFill.right = rectFill.left + gradient.bandWidth;
    }
    look2003::Gradient(pDC, rectFill, gradient.clrStart, gradient.clrFinish, gradient.horizontal, gradient.flat);
}

// The edge line of a rounded toolbar, short of its customize button, and
// the customize area.
void CRuzaVisualManager2003::DrawToolBarEnd(CDC* pDC, CRuzaToolBar* tb, const CRect& rectClient,
                                            const CRect& rectFill, BOOL rounded) {
    CCustomizeButton* customize = look2003::CustomizeButtonOf(tb);
    // The end is drawn as the bar draws its customize button: a bar laid out
    // right to left on a DC that runs left to right (its non-client area)
    // takes a mirrored DC for it, so the end stands where the button does.
    const BOOL mirror = tb->GetSafeHwnd() != NULL && (tb->GetExStyle() & WS_EX_LAYOUTRTL) != 0 &&
                        (pDC->GetLayout() & LAYOUT_RTL) == 0;
    if (mirror)
        pDC->SetLayout(LAYOUT_RTL);
    DrawToolBarEndInPlace(pDC, tb, customize, rectClient, rectFill, rounded);
    // The DC was mirrored only if it ran left to right before, so clearing the layout puts that
    // direction back.
    if (mirror)
        pDC->SetLayout(0);
}

void CRuzaVisualManager2003::DrawToolBarEndInPlace(CDC* pDC, CRuzaToolBar* tb, CCustomizeButton* customize,
                                                   const CRect& rectClient, const CRect& rectFill, BOOL rounded) {
    // Only a rounded toolbar has the edge line, but the customize area below is drawn for other
    // toolbars in the non-client pass too.
    if (rounded) {
        // Without a customize button the size is zero and the line runs to the end of the bar.
        // With a button 12 wide on a fill from 0 to 200, the line goes from x = 2 to 188.
        const CSize sizeCustomize = customize != NULL ? customize->GetRect().Size() : CSize(0, 0);
        if (tb->IsHorizontal()) {
            look2003::LineWithPen(pDC, &m_penToolBarEdge, rectFill.left + 2, rectFill.bottom - 1,
                      rectFill.right - sizeCustomize.cx, rectFill.bottom - 1);
        } else {
            look2003::LineWithPen(pDC, &m_penToolBarEdge, rectFill.right - 1, rectFill.top + 2, rectFill.right - 1,
                      rectFill.bottom - 2 - sizeCustomize.cy);
        }
    }
    // An empty rectangle means that the button has no place on the bar. The other two tests match
    // IsCustomizeArea; the colour depth needs no test, as OnFillBarBackground has already sent low
    // colour to the flat look.
    if (customize != NULL && !customize->GetRect().IsRectEmpty() && customize->IsEnd() && !customize->IsOnRebar()) {
        DrawToolBarCustomizeArea(pDC, tb, rectClient);
    }
}

// The customize area at the end of a toolbar's non-client fill.
void CRuzaVisualManager2003::DrawToolBarCustomizeArea(CDC* pDC, CRuzaToolBar* toolbar, const CRect& rectClient) {
    // The button is used without a NULL check because DrawToolBarEndInPlace calls this only when
    // the toolbar has one; a new caller must check the same.
    const CCustomizeButton* button = look2003::CustomizeButtonOf(toolbar);
    if (toolbar->GetSafeHwnd() == NULL) {
        return;
    }
    CRect rectWindow;
    toolbar->GetWindowRect(rectWindow);
    CRect rectButton = button->GetRect();
    // The button's rectangle goes to screen coordinates so that its distance from the window's
    // edge can be measured, which is the border the area has to cover as well.
    toolbar->ClientToScreen(rectButton);

    const BOOL horizontal = toolbar->IsHorizontal();
    CRect rect = rectClient;
    if (horizontal) {
        if ((toolbar->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
            // In a right-to-left bar the button stands at the left edge of the screen rectangle.
            // With the window at 100 and a button from 103 to 115, the width is 12 - (100 - 103) =
            // 15: the button and its gap of 3.
            rect.left = rect.right - (rectButton.Width() - (rectWindow.left - rectButton.left));
        } else {
            // The same sum for the right edge: a button 12 wide ending at 297 in a window ending
            // at 300 gives an area 15 wide.
            rect.left = rect.right - rectButton.Width() - (rectWindow.right - rectButton.right);
        }
    } else {
        rect.top = rect.bottom - rectButton.Height() - (rectWindow.bottom - rectButton.bottom);
    }
    // Highlighted or dropped down gives 2 and comes before pressed or checked, which gives 1.
    // OnDrawToolbarCustomizeArea tests the value only for nonzero, so both end in the hot colours.
    int state = 0;
    if (toolbar->IsButtonHighlighted(toolbar->GetCount() - 1) || button->IsDroppedDown()) {
        state = 2;
    } else if ((button->GetStyle() & look2003::kStylePressedOrChecked) != 0) {
        state = 1;
    }
    OnDrawToolbarCustomizeArea(pDC, rect, horizontal, state, button->GetCustomizeCmdId() > 0,
                               !button->GetInvisibleButtons().IsEmpty());
}

void CRuzaVisualManager2003::OnDrawToolbarCustomizeArea(CDC* pDC, CRect rect, BOOL horizontal, BOOL active,
                                                        BOOL customizeGlyph, BOOL hiddenGlyph) {
    CRuzaDCStateScope scope(pDC);
    const COLORREF clrStart = active ? m_clrHotFrom : m_clrCustomizeFrom;
    const COLORREF clrFinish = active ? m_clrHotTo : m_clrCustomizeTo;

    // The notched edge meets the toolbar.
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The side towards the buttons is cut in by up to three pixels: the left side on a horizontal
    // bar, the top on a vertical one. What the clip leaves out keeps the toolbar's own fill.
    if (horizontal) {
        const POINT outline[] = {{l, t}, {l + 2, t + 1}, {l + 3, b - 3}, {l, b}, {r, b}, {r, t}};
        baselook::ClipToPolygon(pDC, outline, 6);
    } else {
        const POINT outline[] = {{l, t}, {l + 3, t + 2}, {r - 3, t + 3}, {r, t}, {r, b}, {l, b}};
        baselook::ClipToPolygon(pDC, outline, 6);
    }
    look2003::Gradient(pDC, rect, clrStart, clrFinish, horizontal);

    // The glyphs stay two pixels away from the long sides and from the notched edge.
    if (horizontal) {
        rect.DeflateRect(0, 2);
        rect.left += 2;
    } else {
        rect.DeflateRect(2, 0);
        rect.top += 2;
    }
    const int margin = GetToolbarCustomizeButtonMargin();
    CSize size = CRuzaMenuGlyphImages::GetSize();
    if (CRuzaToolBar::IsLargeIcons()) {
        size.cx *= 2;
        size.cy *= 2;
    }
    // Each glyph white one pixel right and down, then black in place.
    auto drawGlyph = [pDC, size](int glyph, const CRect& rectGlyph) {
        CRect rectShadow = rectGlyph;
        rectShadow.OffsetRect(1, 1);
        CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rectShadow, CRuzaMenuGlyphImages::stateWhite, size);
        CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rectGlyph, CRuzaMenuGlyphImages::stateBlack, size);
    };
    // The customize glyph goes to the bottom of a horizontal bar's area and to the right of a
    // vertical one's; the hidden-buttons glyph takes the opposite end, so both can be shown
    // together. For a glyph 9 high and a margin of 2, each takes a strip of 9 + 4 = 13 pixels.
    if (customizeGlyph) {
        CRect rectGlyph = rect;
        if (horizontal) {
            rectGlyph.top = rectGlyph.bottom - size.cy - 2 * margin;
        } else {
            rectGlyph.top = rect.top + 1;
            rectGlyph.left = rectGlyph.right - size.cx - 2 * margin;
        }
        drawGlyph(horizontal ? look2003::kGlyphCustomizeHorz : look2003::kGlyphCustomizeVert, rectGlyph);
    }
    if (hiddenGlyph) {
        CRect rectGlyph = rect;
        if (horizontal) {
            rectGlyph.bottom = rectGlyph.top + size.cy + 2 * margin;
        } else {
            rectGlyph.right = rectGlyph.left + size.cx + 2 * margin;
            rectGlyph.top = rect.top + 1;
        }
        drawGlyph(horizontal ? look2003::kGlyphHiddenHorz : look2003::kGlyphHiddenVert, rectGlyph);
    }
}

// The fill, the border and the question about the arrows all go by this one test. They have to
// agree: otherwise the button could get a border across the notched shape, or its arrows twice.
BOOL CRuzaVisualManager2003::IsCustomizeArea(const CRuzaToolbarButton* button) {
    if (button == NULL || !button->IsKindOf(RUNTIME_CLASS(CCustomizeButton))) {
        return FALSE;
    }
    const auto* customize = static_cast<const CCustomizeButton*>(button);
    return customize->IsEnd() && !customize->IsOnRebar() && IsRichColor();
}

void CRuzaVisualManager2003::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    if (!IsCustomizeArea(button)) {
        CRuzaVisualManagerXP::OnFillButtonInterior(pDC, button, rect, state);
        return;
    }
    auto* customize = static_cast<CCustomizeButton*>(button);
    CRuzaToolBar* toolbar = customize->GetParentToolbar();
    // A button that does not name its toolbar may still have one as its parent window, so that is
    // tried next.
    if (toolbar == NULL && customize->GetParentWnd() != NULL &&
        customize->GetParentWnd()->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        toolbar = static_cast<CRuzaToolBar*>(customize->GetParentWnd());
    }
    // Without a toolbar window the area is drawn as on a horizontal bar, and its rectangle is not
    // stretched.
    BOOL horizontal = TRUE;
    if (toolbar != NULL && toolbar->GetSafeHwnd() != NULL) {
        horizontal = toolbar->IsHorizontal();
        CRect rectWindow;
        // The window rectangle is brought into client coordinates, where its bottom and right lie
        // beyond the client area by the border. Stretching the button to that edge makes its fill
        // meet the one from the non-client pass.
        toolbar->GetWindowRect(rectWindow);
        toolbar->ScreenToClient(rectWindow);
        if (horizontal) {
            rect.bottom = rectWindow.bottom;
        } else {
            rect.right = rectWindow.right;
        }
    }
    rect.InflateRect(customize->GetSizeExtra());
    // The button's own flags stay as they are: drawing does not change the
    // button it draws; it leaves out its own arrows on this look's answer
    // (IsToolbarCustomizeGlyphsFilled).
    OnDrawToolbarCustomizeArea(pDC, rect, horizontal, state, customize->GetCustomizeCmdId() > 0,
                               !customize->GetInvisibleButtons().IsEmpty());
}

BOOL CRuzaVisualManager2003::IsToolbarCustomizeGlyphsFilled(const CRuzaToolbarButton* button) {
    return IsCustomizeArea(button);
}

void CRuzaVisualManager2003::OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    // OnFillButtonInterior has already drawn the whole area with its own outline, so no frame is
    // added.
    if (IsCustomizeArea(button)) {
        return;
    }
    CRuzaVisualManagerXP::OnDrawButtonBorder(pDC, button, rect, state);
}

// ---------------------------------------------------------------- borders, grippers, separators

void CRuzaVisualManager2003::OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) {
    // Nothing is drawn on purpose: the gradient of a docked toolbar already runs over its borders,
    // and an edge would cut through it.
    if (IsRichColor() && !baselook::IsDialogHosted(bar)) {
        return;
    }
    CRuzaVisualManagerXP::OnDrawBarBorder(pDC, bar, rect);
}

void CRuzaVisualManager2003::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal,
                                              CRuzaBaseControlBar* bar) {
    if (baselook::IsDialogHosted(bar) || !IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawBarGripper(pDC, rectGripper, horizontal, bar);
        return;
    }
    CRect rect = rectGripper;
    // The dots keep to the last four pixels of the gripper rectangle: a column at its right on a
    // horizontal bar, a row at its bottom on a vertical one.
    if (horizontal) {
        rect.left = rect.right - look2003::kGripperBox;
    } else {
        rect.top = rect.bottom - look2003::kGripperBox;
    }
    // On toolbars the row of dots is shortened to the extent of the images, so it lines up with
    // them and not with the full buttons.
    if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        const int inset = look2003::ImageInset(static_cast<CRuzaToolBar*>(bar), horizontal);
        if (horizontal) {
            rect.DeflateRect(0, inset);
        } else {
            rect.DeflateRect(inset, 0);
        }
    }
    const int length = horizontal ? rect.Height() : rect.Width();
    // One box is held back from the length and the remainder is split between both ends. A length
    // of 22 gives (22 - 4) / 4 = 4 dots and an offset of (22 - 16) / 2 = 3, so they start at 3, 7,
    // 11 and 15. A length below 8 gives no dots.
    const int count = (length - look2003::kGripperBox) / look2003::kGripperBox;
    int offset = (length - count * look2003::kGripperBox) / 2;
    const COLORREF clrLight = GetGlobalData().colorButtonHighlight;
    CRuzaDCStateScope scope(pDC);
    for (int i = 0; i < count; ++i, offset += look2003::kGripperBox) {
        const int x = horizontal ? rect.left : rect.left + offset;
        const int y = horizontal ? rect.top + offset : rect.top;
        // The light square goes first, one pixel right and down; the dark one then covers its
        // corner, which leaves a thin light edge.
        if (m_bGripperHighlight) {
            pDC->FillSolidRect(x + 1, y + 1, look2003::kGripperBox / 2, look2003::kGripperBox / 2, clrLight);
        }
        pDC->FillSolidRect(x, y, look2003::kGripperBox / 2, look2003::kGripperBox / 2, m_clrGripperDots);
    }
}

void CRuzaVisualManager2003::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {
    // Popup menu bars are toolbars by class but are left out here, so that menu separators take
    // the flat look's lines below.
    const BOOL toolbar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) &&
                         !bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar));
    const BOOL statusBar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar));
    if (!baselook::IsDialogHosted(bar) && IsRichColor() && statusBar && m_hThemeStatusBar != NULL) {
        CRect rectPane = rect;
        rectPane.InflateRect(1, 5);
        CRuzaDCStateScope scope(pDC);
        DrawThemeBackgroundSafe(m_hThemeStatusBar, pDC, look2003::kStatusPartPane, 0, &rectPane);
        return;
    }
    if (baselook::IsDialogHosted(bar) || !IsRichColor() || !toolbar) {
        // The flat look's lines are drawn in this look's separator colour.
        const COLORREF clrSeparator = m_clrSeparator;
        // The inherited drawing gets this look's colour by way of the member, which is swapped
        // just for the call.
        m_clrSeparator = m_clrBarSeparator;
        CRuzaVisualManagerXP::OnDrawSeparator(pDC, bar, rect, horizontal);
        // The old value must come back before returning, because the glass branch below draws
        // toolbar separators with m_clrSeparator.
        m_clrSeparator = clrSeparator;
        return;
    }

    // Only toolbars get this far, which makes the cast valid.
    const int inset = look2003::ImageInset(static_cast<CRuzaToolBar*>(bar), horizontal);
    CPoint darkFrom, darkTo, lightFrom, lightTo;
    // A horizontal bar has upright separators. For a rectangle 6 wide from x = 0 the dark line is
    // at 0 + 3 - 1 = 2 and the light one at 3, one pixel lower, which gives the engraved look.
    if (horizontal) {
        rect.DeflateRect(0, inset);
        const int x = rect.left + rect.Width() / 2 - 1;
        darkFrom = CPoint(x, rect.top);
        darkTo = CPoint(x, rect.bottom - 1);
        lightFrom = CPoint(x + 1, rect.top + 1);
        lightTo = CPoint(x + 1, rect.bottom);
    } else {
        rect.DeflateRect(inset, 0);
        const int y = rect.top + rect.Height() / 2 - 1;
        darkFrom = CPoint(rect.left, y);
        darkTo = CPoint(rect.right - 1, y);
        lightFrom = CPoint(rect.left + 1, y + 1);
        lightTo = CPoint(rect.right, y + 1);
    }
    CRuzaDCStateScope scope(pDC);
    // GDI pens do not set the alpha that glass needs, so on glass the lines go through the draw
    // manager instead.
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawLine(darkFrom.x, darkFrom.y, darkTo.x, darkTo.y, m_clrSeparator);
        dm.DrawLine(lightFrom.x, lightFrom.y, lightTo.x, lightTo.y, GetGlobalData().colorBarHighlight);
        return;
    }
    look2003::LineWithPen(pDC, BarSeparatorPen(), darkFrom.x, darkFrom.y, darkTo.x, darkTo.y);
    look2003::LineWithPen(pDC, &m_penBarHighlight, lightFrom.x, lightFrom.y, lightTo.x, lightTo.y);
}

// ---------------------------------------------------------------- hot, pressed and checked fills

void CRuzaVisualManager2003::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* brush,
                                                   CRuzaToolbarButton* element) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnFillHighlightedArea(pDC, rect, brush, element);
        return;
    }
    // With no element the fill counts as horizontal and as outside a menu; OnDrawTearOffCaption
    // relies on this.
    const BOOL horizontal = element == NULL || element->IsHorizontal();
    const BOOL inMenu = look2003::IsMenuItem(element);
    // Brushes are recognised by address, not by colour: callers have to pass this look's own
    // member brush to get its gradient. When the scheme has an accent colour, a hot menu item is
    // filled plainly with it.
    if (inMenu && brush == &m_brHighlight && m_clrAccentLight != kNoColor) {
        CRuzaDCStateScope scope(pDC);
        pDC->FillSolidRect(rect, m_clrAccentLight);
        return;
    }
    // kNoColor marks a colour not chosen yet; if it is still there after the cases below, the flat
    // look does the fill.
    COLORREF clrFirst = kNoColor;
    COLORREF clrSecond = kNoColor;
    // A menu button with its menu open takes shades of the toolbar itself, so that it does not
    // look merely hot.
    if (element != NULL && element->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)) && element->IsDroppedDown() &&
        !inMenu) {
        clrFirst = look2003::Scale(m_clrToolBarFrom, m_bStandardScheme ? 101 : 120);
        clrSecond = look2003::Scale(m_clrToolBarTo, 110);
    }
    // This comes second and so overrides the open menu's shades when the brush is one of the
    // three. In other schemes those shades stay, and the remaining fills go to the flat look.
    if (m_bStandardScheme) {
        if (brush == &m_brHighlight) {
            clrFirst = m_clrHotFrom;
            // In a menu both colours are the same, so the item gets an even fill; the pressed and
            // checked cases do likewise with their end colours.
            clrSecond = inMenu ? m_clrHotFrom : m_clrHotTo;
        } else if (brush == &m_brHighlightPressed) {
            clrFirst = inMenu ? m_clrPressedTo : m_clrPressedFrom;
            clrSecond = m_clrPressedTo;
        } else if (brush == &m_brHighlightChecked) {
            clrFirst = inMenu ? m_clrCheckedTo : m_clrCheckedFrom;
            clrSecond = m_clrCheckedTo;
        }
    }
    if (clrFirst == kNoColor || clrSecond == kNoColor) {
        CRuzaVisualManagerXP::OnFillHighlightedArea(pDC, rect, brush, element);
        return;
    }
    look2003::Gradient(pDC, rect, clrFirst, clrSecond, horizontal);
}

// ---------------------------------------------------------------- menus

void CRuzaVisualManager2003::OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) {
    // A menu of the customize button has a closed border.
    const BOOL connect = m_bConnectMenuToButton;
    // The flag is turned off for this one drawing and put back afterwards; left off, it would also
    // change the borders of menus that belong to ordinary buttons.
    if (menu != NULL && menu->GetParentButton() != NULL &&
        menu->GetParentButton()->IsKindOf(RUNTIME_CLASS(CCustomizeButton))) {
        m_bConnectMenuToButton = FALSE;
    }
    CRuzaVisualManagerXP::OnDrawMenuBorder(pDC, menu, rect);
    m_bConnectMenuToButton = connect;
}

void CRuzaVisualManager2003::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawTearOffCaption(pDC, rect, active);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &m_brMenuBackground);
    // One pixel of menu background stays visible around the caption.
    rect.DeflateRect(1, 1);
    if (active) {
        // A NULL element keeps the caption out of the menu item case, so in the standard scheme it
        // gets the full hot gradient and not the accent colour.
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
    } else {
        pDC->FillRect(rect, &m_brBarFace);
    }
    // FALSE puts the dots in a row along the bottom four pixels, and without a bar there is no
    // image inset to take off.
    OnDrawBarGripper(pDC, rect, FALSE, NULL);
    // The frame comes last so that the fill and the dots do not paint over it.
    if (active) {
        baselook::Frame(pDC, rect, m_clrMenuBorder);
    }
}

void CRuzaVisualManager2003::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) {
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnDrawShowAllMenuItems(pDC, rect, state);
        return;
    }
    const int side = rect.Height();
    // The circle is centred in the row. A row 100 x 20 starting at 0 gives a square from 40 to 60,
    // and after the deflation the circle spans 41 to 59.
    CRect rectCircle(CPoint(rect.left + (rect.Width() - side) / 2, rect.top), CSize(side, side));
    rectCircle.DeflateRect(1, 1);
    {
        // The block ends the scope and the draw manager before the inherited drawing uses the same
        // DC.
        CRuzaDCStateScope scope(pDC);
        CRuzaDrawManager dm(*pDC);
        dm.DrawEllipse(rectCircle, m_clrMenuBackground, m_clrToolBarFrom);
    }
    // The root class is called directly, past the flat look, and draws on top of the circle.
    CRuzaVisualManager::OnDrawShowAllMenuItems(pDC, rect, state);
}

void CRuzaVisualManager2003::OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) {
    // The rectangle is narrowed before the colour test, so the flat look gets the narrow column
    // too. With images 16 wide and a margin of 3 the right edge is 16 + 6 + 1 = 23 from the left;
    // it must be set before left moves out by one, which makes the column 24 wide.
    rect.right = rect.left + CRuzaToolBar::GetMenuImageSize().cx + 2 * GetMenuImageMargin() + 1;
    rect.left--;
    if (!IsRichColor()) {
        CRuzaVisualManagerXP::OnHighlightRarelyUsedMenuItems(pDC, rect);
        return;
    }
    look2003::Gradient(pDC, rect, m_clrRarelyUsedBackground, m_clrToolBarFrom, FALSE);
}

// The value returned is the text colour that goes with the fill just painted, so the caller should
// draw the item's text with it.
COLORREF CRuzaVisualManager2003::OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected) {
    if (!IsRichColor()) {
        return CRuzaVisualManagerXP::OnFillCommandsListItem(pDC, rect, selected);
    }
    CRuzaDCStateScope scope(pDC);
    if (selected) {
        // The selection starts at x = 0 even when the item's rectangle is indented.
        rect.left = 0;
        const COLORREF clr = look2003::OrDefault(m_clrAccentLight, m_clrHighlight);
        pDC->FillSolidRect(rect, clr);
        baselook::Frame(pDC, rect, m_clrHighlightBorder);
        // The text colour is worked out from the colour really filled, so it stays readable with
        // the accent as well as with the highlight.
        return look2003::ContrastTextOn(clr);
    }
    pDC->FillRect(rect, &m_brMenuBackground);
    CRect rectColumn = rect;
    // The image column counts the margin once: 16 + 3 + 2 = 21 pixels for images 16 wide and a
    // margin of 3. Its colours run in the same order as in the menus, so the list looks like one.
    rectColumn.right = rectColumn.left + CRuzaToolBar::GetMenuImageSize().cx + GetMenuImageMargin() + 2;
    look2003::Gradient(pDC, rectColumn, m_clrToolBarTo, m_clrToolBarFrom, FALSE);
    return GetGlobalData().colorBarText;
}
