// The Office 2007 look's bars: backgrounds, grippers, separators, toolbar
// buttons and their text, combo and edit borders, status bar panes, docking
// and mini frame captions and borders. Each draws from the style and hands
// its arguments to the look it derives from when it cannot.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaOutlookBarToolBar.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/panes/RuzaToolBoxPage.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>

namespace {

// Pane styles of status bars.
constexpr UINT kBars2007PaneStretch = 0x08000000;
// Tested against a pane's dwStyle in GetStatusBarPaneTextColor, where it takes precedence over a
// colour the pane sets for itself.
constexpr UINT kBars2007PaneDisabled = 0x04000000;
// The separators of the ribbon status bar reach this far beyond the pane,
// or this far with the bar's own bottom frame.
constexpr int kBars2007StatusSeparatorReach = 5;
// Replaces the larger reach at the bottom end only. For a pane from y 3 to y 20 the separator runs
// from -2 to 25, or from -2 to 22 when the bar has its own bottom frame.
constexpr int kBars2007StatusSeparatorReachFramed = 2;
// A popup menu's separator runs to the bar's edge when that lies closer.
constexpr int kBars2007SeparatorToEdge = 50;

// A control bar created in a dialog that does not draw through the look.
BOOL Bars2007IsDialogHosted(const CRuzaBaseControlBar* bar) {
    // A null bar counts as not hosted. OnDrawBarGripper relies on this, since it accepts a null
    // bar and calls this before testing for one.
    return bar != NULL && bar->IsDialogControl() && !bar->IsVisualManagerMode();
}

// A one-pixel frame in one colour; on glass through the draw manager.
void Bars2007Frame(CDC* pDC, const CRect& rect, COLORREF clr) {
    // Plain GDI drawing does not maintain the alpha channel that glass composition reads, so a GDI
    // frame would not show properly there.
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, (COLORREF)-1, clr);
        return;
    }
    // CDC::Draw3dRect fills its edges through FillSolidRect, which changes the background colour
    // of the device context. It is saved and put back so that text drawn later by the caller is
    // not affected.
    const COLORREF back = pDC->GetBkColor();
    pDC->Draw3dRect(rect, clr, clr);
    pDC->SetBkColor(back);
}

// The frame border size that a status bar continues into.
CSize Bars2007StatusBorder(CWnd* bar) {
    // The direct parent is asked first. Its size is used as soon as either dimension is not zero.
    CSize border = GetGlobalUtils().GetWindowFrameSize(bar->GetParent());
    if (border == CSize(0, 0)) {
        // The layer's current top frame (an active in-place frame) first.
        CWnd* top = CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL ? CRuzaPopupMenu::m_pGlobalTopLevelFrame
                                                                   : bar->GetTopLevelFrame();
        // This result is returned even when it is zero too. FillStatusBarBackground then simply
        // does not widen the bar's background.
        border = GetGlobalUtils().GetWindowFrameSize(top);
    }
    // cx is the extra width at the left and right sides, cy the extra height at the bottom.
    return border;
}

}  // namespace

// ==================================================================== backgrounds

void CRuzaVisualManager2007::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient,
                                                 CRect rectClip, BOOL ncArea) {
    // Both early cases call methods on the bar, so they sit inside this test. Null arguments drop
    // through to the base look's call below.
    if (pDC != NULL && bar != NULL) {
        // On glass and in a rebar before the style is asked.
        if (bar->IsAeroMode()) {
            // Black filled by GDI leaves the alpha at zero, which desktop composition shows as
            // glass. Any other colour would not blend in this way.
            pDC->FillSolidRect(rectClient, RGB(0, 0, 0));
            return;
        }
        CWnd* parent = bar->GetParent();
        // This catches the rebar itself and a bar placed directly in one, so both get the same
        // background. It comes before the IsDrawable test and therefore applies even when no style
        // can be drawn.
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaReBar)) || (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))) {
            DrawRebarBackground(pDC, bar, rectClient);
            return;
        }
    }
    // The null tests must stay first, because the later conditions call methods on the bar.
    // Calendar bars go to the base look whatever the style.
    if (pDC == NULL || bar == NULL || !IsDrawable() || Bars2007IsDialogHosted(bar) ||
        bar->IsKindOf(RUNTIME_CLASS(CRuzaCalendarBar))) {
        CRuzaVisualManager2003::OnFillBarBackground(pDC, bar, rectClient, rectClip, ncArea);
        return;
    }
    // This matters for colour bars only. A calculator takes the dialog brush with any parent,
    // while a colour bar outside a dialog goes on to the tests below.
    const BOOL dialogParent = bar->GetParent() != NULL && bar->GetParent()->IsKindOf(RUNTIME_CLASS(CDialog));
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaCalculator)) ||
        (bar->IsKindOf(RUNTIME_CLASS(CRuzaColorBar)) && dialogParent)) {
        // A brush without a GDI handle cannot fill anything, so the base look paints the bar in
        // that case.
        if (m_dialog.m_brDlgBackground.GetSafeHandle() != NULL) {
            pDC->FillRect(rectClient, &m_dialog.m_brDlgBackground);
        } else {
            CRuzaVisualManager2003::OnFillBarBackground(pDC, bar, rectClient, rectClip, ncArea);
        }
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) {
        // The orientation picks both the colour pair and the gradient direction. The colours are
        // passed as c1, c2, c2, c1 with a split at 50, so the two halves mirror each other and
        // opposite edges of the bar match.
        const BOOL horizontal = (bar->GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
        const COLORREF c1 = horizontal ? m_text.m_clrMenuBarGradientDark : m_text.m_clrMenuBarGradientVertLight;
        const COLORREF c2 = horizontal ? m_text.m_clrMenuBarGradientLight : m_text.m_clrMenuBarGradientVertDark;
        CRuzaDrawManager dm(*pDC);
        dm.FillTwoPartGradient(rectClient, c1, c2, c2, c1, !horizontal, 50);
        return;
    }
    // A colour bar without a dialog parent is not caught above and can arrive here, which is why
    // the helper tests for that class again.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        FillPopupMenuBarBackground(pDC, static_cast<CRuzaPopupMenuBar*>(bar), rectClient);
        return;
    }
    // FillStatusBarBackground casts the bar to one of these two classes, so nothing else may be
    // passed to it.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaStatusBar)) || bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar))) {
        FillStatusBarBackground(pDC, bar, rectClient);
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarToolBar))) {
        // The style's image is used when it was loaded. Otherwise a gradient in the toolbar
        // colours stands in for it.
        if (m_outlook.m_ctrlOutlookWndBar.IsValid()) {
            m_outlook.m_ctrlOutlookWndBar.Draw(pDC, rectClient);
        } else {
            CRuzaDrawManager dm(*pDC);
            dm.FillGradient(rectClient, m_clrToolBarFrom, m_clrToolBarTo, TRUE, 0, 0);
        }
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxPage)) || bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBox)) ||
        bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxEx))) {
        // The same two colours as in the outlook bar's fallback, but in reverse order and with the
        // direction flag turned off.
        CRuzaDrawManager dm(*pDC);
        dm.FillGradient(rectClient, m_clrToolBarTo, m_clrToolBarFrom, FALSE, 0, 0);
        return;
    }
    // Bars that match none of the classes above, ordinary toolbars among them, keep the 2003
    // look's background.
    CRuzaVisualManager2003::OnFillBarBackground(pDC, bar, rectClient, rectClip, ncArea);
}

// Paints in layers: the menu background over the whole client area, then the gutter on top of it,
// then the separator at the gutter's right edge. The order matters because the layers overlap.
// Neither the device context nor the bar may be null; OnFillBarBackground has tested both.
void CRuzaVisualManager2007::FillPopupMenuBarBackground(CDC* pDC, CRuzaPopupMenuBar* bar, const CRect& rectClient) {
    pDC->FillRect(rectClient, &m_brMenuBackground);
    // Without an image column there is no gutter to paint. A colour bar gets none either, even if
    // it reports such a column.
    if (!bar->HasImageColumn() || bar->IsKindOf(RUNTIME_CLASS(CRuzaColorBar))) {
        return;
    }
    CRect gutter = rectClient;
    // The gutter lies along the left side, with the width the bar itself reports.
    gutter.right = gutter.left + bar->GetGutterWidth();
    const BOOL fullWidthLogo = bar->IsLogoFullWidth();
    // Unless the logo takes the full width, the gutter leaves one row free at the top and one at
    // the bottom, where the menu background stays visible.
    if (!fullWidthLogo) {
        gutter.DeflateRect(0, 1);
    }
    pDC->FillRect(gutter, &m_brBarBackground);
    CRect separator = gutter;
    // The separator is two pixels wide. For a gutter from 0 to 24 it covers 22 to 24, inside the
    // gutter, with a full-width logo, and 24 to 26, just beyond it, otherwise.
    separator.left = fullWidthLogo ? gutter.right - 2 : gutter.right;
    separator.right = separator.left + 2;
    DrawStyleSeparator(pDC, separator, FALSE);
}

// Draws the bar in one or two pieces: the main background and, when the bar has an extended area,
// a second image over its right part. Both are enlarged by the window frame's border so that the
// bar appears to run on into the frame. The bar must be one of the two status bar classes, as the
// casts below are chosen by a single class test.
void CRuzaVisualManager2007::FillStatusBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, const CRect& rectClient) {
    const BOOL ribbonBar = bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar));
    const CSize border = Bars2007StatusBorder(bar);
    CRect extended;
    // The rectangle is filled in by the call and is read below only when the call returned TRUE.
    const BOOL hasExtended = ribbonBar ? static_cast<CZOROZevuziRtatusBar*>(bar)->GetExtendedArea(extended)
                                       : static_cast<CRuzaStatusBar*>(bar)->GetExtendedArea(extended);
    const BOOL bottomFrame = ribbonBar && static_cast<CZOROZevuziRtatusBar*>(bar)->IsBottomFrame();
    // Image 0 is for an active parent window and image 1 for an inactive one. Both pieces use the
    // same index, so they change together.
    const UINT image = IsWindowActive(bar->GetParent()) ? 0 : 1;

    CRect back = rectClient;
    if (hasExtended) {
        // The main piece ends where the extended area begins, before the border is added.
        back.right = extended.left;
    }
    // With a client width of 400, an extended area starting at 300 and a border of 4, this piece
    // covers -4 to 304. The bottom is not enlarged when the bar has its own bottom frame.
    back.InflateRect(border.cx, 0, border.cx, bottomFrame ? 0 : border.cy);
    m_bars.m_ctrlStatusBarBack.Draw(pDC, back, image);
    if (hasExtended) {
        CRect ext = extended;
        ext.InflateRect(0, 0, border.cx, bottomFrame ? 0 : border.cy);
        // The left corner of the extended image is laid over the main piece: starting at 300 with
        // a corner 6 wide, it is drawn from 294. It must be drawn second, or the main piece would
        // cover that corner.
        ext.left -= m_bars.m_ctrlStatusBarBack_Ext.GetParams().m_rectCorners.left;
        m_bars.m_ctrlStatusBarBack_Ext.Draw(pDC, ext, image);
    }
}

// ==================================================================== grippers and separators

void CRuzaVisualManager2007::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal,
                                              CRuzaBaseControlBar* bar) {
    // The bar may be null here; the gripper is then drawn along the full rectangle. A style that
    // holds no gripper image leaves the work to the base look.
    if (pDC == NULL || !IsDrawable() || Bars2007IsDialogHosted(bar) || m_bars.m_ToolBarGripper.GetCount() == 0) {
        CRuzaVisualManager2003::OnDrawBarGripper(pDC, rectGripper, horizontal, bar);
        return;
    }
    const CSize image = m_bars.m_ToolBarGripper.GetImageSize();
    // This returns only if both dimensions are missing. A size with one dimension at zero passes,
    // and the test on the step below catches it where it would matter.
    if (image.cx <= 0 && image.cy <= 0) {
        return;
    }
    CRect rect = rectGripper;
    if (horizontal) {
        // The strip is narrowed to the width of one image at the right end of the gripper area, or
        // to the height of one image at its bottom end for a vertical bar.
        rect.left = rect.right - image.cx;
    } else {
        rect.top = rect.bottom - image.cy;
    }
    // On a toolbar the strip is shortened to the size of the button images, so that the gripper
    // lines up with the icons rather than with the whole button.
    if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        auto* toolbar = static_cast<CRuzaToolBar*>(bar);
        const CSize button = toolbar->GetButtonSize();
        const CSize buttonImage = toolbar->GetImageSize();
        if (horizontal) {
            const int row = CRuzaToolBar::IsLargeIcons() ? toolbar->GetRowHeight() : button.cy;
            // With buttons 22 high and images 16 high, 3 pixels are taken off at each end. An
            // image larger than the button would give a negative offset and lengthen the strip;
            // the lower bound of 0 prevents that.
            const int offset = std::max(0, (row - buttonImage.cy) / 2);
            rect.DeflateRect(0, offset);
        } else {
            const int column = CRuzaToolBar::IsLargeIcons() ? toolbar->GetColumnWidth() : button.cx;
            const int offset = std::max(0, (column - buttonImage.cx) / 2);
            rect.DeflateRect(offset, 0);
        }
    }
    const int extent = horizontal ? rect.Height() : rect.Width();
    const int step = horizontal ? image.cy : image.cx;
    // The step is the divisor below, so a value of zero has to stop here.
    if (step <= 0) {
        return;
    }
    // One step less than would fit is drawn, and the rest is shared between the ends. With an
    // extent of 22 and a step of 4, count is 4 and start is 3, so the cells begin at 3, 7, 11 and
    // 15. An extent shorter than two steps gives a count of zero or less, and the loop draws
    // nothing.
    const int count = (extent - step) / step;
    const int start = (extent - count * step) / 2;
    for (int i = 0; i < count; ++i) {
        const CRect cell = horizontal ? CRect(CPoint(rect.left, rect.top + start + i * step), image)
                                      : CRect(CPoint(rect.left + start + i * step, rect.top), image);
        m_bars.m_ToolBarGripper.DrawAligned(pDC, cell, 0, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear);
    }
}

// The flag gives the direction of the bar, not of the line: a horizontal toolbar gets an upright
// separator, and a popup menu, which passes FALSE, gets one running across it. Each kind of bar
// returns from its own branch, and what is left gets the toolbar separator at the end.
void CRuzaVisualManager2007::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {
    if (pDC == NULL || bar == NULL || !IsDrawable() || Bars2007IsDialogHosted(bar)) {
        CRuzaVisualManager2003::OnDrawSeparator(pDC, bar, rect, horizontal);
        return;
    }
    // The image is aligned to the far side horizontally and stretched to the height of the
    // enlarged pane.
    if (bar->IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar))) {
        const BOOL framed = static_cast<CZOROZevuziRtatusBar*>(bar)->IsBottomFrame();
        CRect pane = rect;
        pane.InflateRect(1, kBars2007StatusSeparatorReach, 1,
                         framed ? kBars2007StatusSeparatorReachFramed : kBars2007StatusSeparatorReach);
        m_bars.m_StatusBarPaneBorder.DrawAligned(pDC, pane, 0, CRuzaToolBarImages::alignFar,
                                          CRuzaToolBarImages::alignStretch);
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaRibbonBar)) ||
        (bar->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPanelMenuBar)) && horizontal)) {
        const CSize image = m_ribbon.m_RibbonPanelSeparator.GetImageSize();
        // A rectangle narrower than the image is widened to the left with its right edge kept. The
        // image is centred, so it would otherwise stick out on both sides.
        if (rect.Width() < image.cx) {
            rect.left = rect.right - image.cx;
        }
        m_ribbon.m_RibbonPanelSeparator.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignCentre,
                                           CRuzaToolBarImages::alignCentre);
        return;
    }
    // A popup menu bar that passes TRUE and is not a ribbon panel menu skips this block and is
    // drawn like a toolbar.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)) && !horizontal) {
        // A ribbon panel menu without a gutter has no image column to step over, so its separator
        // keeps the rectangle it was given.
        const BOOL plainRibbonMenu = bar->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPanelMenuBar)) &&
                                     !static_cast<CRuzaRibbonPanelMenuBar*>(bar)->HasMenuGutter();
        const BOOL adjusted = !plainRibbonMenu && !bar->IsKindOf(RUNTIME_CLASS(CRuzaColorBar)) &&
                              !bar->IsKindOf(RUNTIME_CLASS(CRuzaCalculator)) &&
                              !bar->IsKindOf(RUNTIME_CLASS(CRuzaCalendarBar));
        if (adjusted) {
            auto* menuBar = static_cast<CRuzaPopupMenuBar*>(bar);
            // Kept because the next line moves the left edge, while the case of two image columns
            // has to count from the original position.
            const int separatorLeft = rect.left;
            // Starts the line past the image column. With images 16 wide and a margin of 4, the
            // left edge moves by 21.
            rect.left += CRuzaToolBar::GetMenuImageSize().cx + GetMenuImageMargin() + 1;
            CRect client;
            bar->GetClientRect(client);
            // In a client area 200 wide, a line ending at 180 is extended to 200, while one ending
            // at 150 is exactly 50 away and stays. A line that reaches past the client area gives
            // a negative distance and is cut back to the edge.
            if (client.right - rect.right < kBars2007SeparatorToEdge) {
                rect.right = client.right;
            }
            // No image column, so the line starts at the very left of the bar and the shift above
            // is dropped.
            if (!menuBar->HasImageColumn()) {
                rect.left = 0;
            }
            // A popup of two image columns starts its separators after both.
            CRuzaPopupMenu* popup = menuBar->GetParentPopup();
            // Tested last, so it overrides both earlier left edges. With images 16 wide and a
            // margin of 4, the line starts 2 * 16 + 3 * 4 + 2 = 46 pixels from the original left
            // edge.
            if (popup != NULL && popup->GetGutterMode() == 0) {
                rect.left = separatorLeft + 2 * CRuzaToolBar::GetMenuImageSize().cx + 3 * GetMenuImageMargin() + 2;
            }
        }
        DrawStyleSeparator(pDC, rect, TRUE);
        return;
    }
    // Toolbar separators: the middle three fifths.
    if (horizontal) {
        // A height of 20 loses 4 at the top and 4 at the bottom, which leaves 12. Below 5 the
        // integer division gives 0 and the full height is kept.
        const int d = rect.Height() / 5;
        rect.DeflateRect(0, d);
    } else {
        const int d = rect.Width() / 5;
        rect.DeflateRect(d, 0);
    }
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    DrawDoubleSeparator(pDC, rect, m_toolBar.m_penBottomLine, white, !horizontal);
}

// ==================================================================== toolbar buttons

void CRuzaVisualManager2007::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    // The rest of this method picks an image by the button's parent bar. Menu bars, popup menus,
    // colour bars and outlook bars have branches that return; other buttons reach the toolbar
    // images at the end.
    if (pDC == NULL || button == NULL || !IsDrawable() || button->IsKindOf(RUNTIME_CLASS(CCustomizeButton))) {
        CRuzaVisualManager2003::OnFillButtonInterior(pDC, button, rect, state);
        return;
    }
    // While the user is customizing the toolbars, buttons get no hot or pressed background. Locked
    // buttons, and customizing with the Alt key, are drawn as usual.
    if (CRuzaToolBar::IsCustomizeMode() && !CRuzaToolBar::IsAltCustomization() && !button->IsLockedButton()) {
        return;
    }
    const UINT style = button->GetStyle();
    const BOOL disabled = (style & CRuzaToolbarButton::kStyleDisabled) != 0;
    const BOOL pressed = (style & CRuzaToolbarButton::kStylePressed) != 0;
    const BOOL checked = (style & CRuzaToolbarButton::kStyleChecked) != 0;
    CWnd* parent = button->GetParentWnd();
    // The downcast gives null for a button of another class, so this pointer also serves as the
    // class test below.
    auto* menuButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button);
    const BOOL hotOrPressed = state == kButtonStatePushed || state == kButtonStateHot;

    if (menuButton != NULL && parent != NULL) {
        if (parent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) {
            // An idle item on the menu bar paints nothing, which leaves the bar's gradient visible
            // behind its text.
            if (!hotOrPressed) {
                return;
            }
            UINT image = 0;
            if (button->IsDroppedDown()) {
                // A dropped-down item is drawn with its extended rectangle and its own image.
                // OnDrawButtonBorder extends the rectangle with the same helper, so the shadow
                // follows the shape painted here.
                ExtendMenuButtonRect(menuButton, rect);
                image = 1;
            }
            m_popup.m_ctrlMenuBarBtn.Draw(pDC, rect, image);
            return;
        }
        if (parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
            // In a popup menu the checked background takes precedence over the highlight, so a
            // checked item under the mouse is not drawn as highlighted.
            if (checked) {
                CRect item = rect;
                // The checked background reaches one pixel below the item's rectangle; the
                // highlight does not.
                item.bottom += 1;
                m_menuItem.m_ctrlMenuItemBack.Draw(pDC, item, disabled ? 1 : 0);
            } else if (hotOrPressed) {
                // The renderers are held in pairs, with the second one for disabled items. A
                // disabled item therefore still shows where the selection is.
                m_menuItem.m_ctrlMenuHighlighted[disabled ? 1 : 0].Draw(pDC, rect, 0);
            }
            return;
        }
        // There is no return in this case: the enlarged rectangle is carried on to the toolbar
        // image drawn at the end.
        if (parent->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) && button->IsDroppedDown()) {
            ExtendMenuButtonRect(menuButton, rect);
        }
    } else if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaColorBar))) {
        // Here the highlight is tested before the checked state, the reverse of the order in popup
        // menus, so the colour under the mouse shows as hot even when it is the selected one.
        if (!disabled && state == kButtonStateHot) {
            m_menuItem.m_ctrlMenuHighlighted[0].Draw(pDC, rect, 0);
        } else if (checked) {
            m_menuItem.m_ctrlMenuItemBack.Draw(pDC, rect, disabled ? 1 : 0);
        } else {
            CRuzaVisualManager2003::OnFillButtonInterior(pDC, button, rect, state);
        }
        return;
    } else if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarToolBar))) {
        // Menu buttons do not get here, since the first branch takes them whenever they have a
        // parent.
        CRuzaVisualManager2003::OnFillButtonInterior(pDC, button, rect, state);
        return;
    }

    const int image = ToolbarButtonImage(checked, disabled, pressed, state);
    // A negative index means that this state has no background, and the bar shows through.
    if (image >= 0) {
        m_toolBar.m_ctrlToolBarBtn.Draw(pDC, rect, (UINT)image);
    }
}

// Works out the toolbar button image from the button's flags and its drawing state, or returns -1
// for none. The checked state sets a starting value, which the second block then overrides or
// raises.
int CRuzaVisualManager2007::ToolbarButtonImage(BOOL checked, BOOL disabled, BOOL pressed, int state) {
    int image = -1;
    if (checked) {
        if (disabled) {
            image = 0;
        } else if (state == kButtonStatePushed || state == kButtonStateHot) {
            image = 3;
        }
    }
    // A disabled button keeps what the first block chose: 0 when checked, otherwise -1.
    if (!disabled) {
        if (pressed) {
            // The pressed style replaces whatever the checked state chose, so a checked and
            // pressed button also gets image 2.
            image = 2;
        } else if (state == kButtonStateHot) {
            // A plain hot button goes from -1 to 1. A checked hot one was given 3 above and is
            // raised to 4.
            image = image < 0 ? 1 : image + 1;
        }
    }
    return image;
}

// Leaves early for any button that should not have a shadow, and draws one only for a dropped-down
// menu button outside popup menus whose popup is on screen.
void CRuzaVisualManager2007::OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    if (pDC == NULL || button == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawButtonBorder(pDC, button, rect, state);
        return;
    }
    // No border; only the shadow beside a dropped-down menu button.
    if (!(state == kButtonStatePushed || state == kButtonStateHot) || !m_bMenuButtonShadow ||
        !CRuzaPopupMenu::m_bMenuShadows ||
        CRuzaToolBar::IsCustomizeMode()) {
        return;
    }
    auto* menuButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button);
    // The downcast result is tested before the call, as buttons of other classes give null.
    if (menuButton == NULL || !menuButton->IsDroppedDown()) {
        return;
    }
    CWnd* parent = button->GetParentWnd();
    // An item inside a popup menu opens a submenu and gets no shadow of its own.
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        return;
    }
    CRuzaPopupMenu* popup = menuButton->GetPopupMenu();
    // A popup object can exist before its window does, hence the test on the handle. A window that
    // is not yet visible is accepted when the popup already counts as shown.
    if (popup == NULL || popup->GetSafeHwnd() == NULL || (!popup->IsWindowVisible() && !popup->IsShown())) {
        return;
    }
    // A right-aligned popup or one with a right-to-left layout gets no button shadow.
    if (popup->IsRightAlign() || (popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        return;
    }
    // Must match the rectangle used when the interior was filled, or the shadow would start away
    // from the button's painted edge.
    ExtendMenuButtonRect(menuButton, rect);
    CRuzaDrawManager dm(*pDC);
    // The brightness bounds come in this order (minimum above maximum).
    dm.DrawShadow(rect, m_nMenuShadowDepth, 100, 75, NULL, NULL, m_clrPopupShadow, TRUE);
}

// Decides in two steps: first whether the button counts as disabled or hot, then which set of
// colours applies, with buttons on a menu bar having their own. In both sets disabled wins over
// hot.
COLORREF CRuzaVisualManager2007::GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) {
    if (button == NULL || !IsDrawable()) {
        return CRuzaVisualManager2003::GetToolbarButtonTextColor(button, state);
    }
    const BOOL customize = CRuzaToolBar::IsCustomizeMode();
    // In customize mode the ordinary disabled style is ignored, and a button looks disabled when
    // it cannot be edited.
    const BOOL disabled =
        customize ? !button->IsEditable() : (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0;
    // An open menu keeps its button highlighted even when the mouse has moved away and the state
    // is no longer hot.
    const BOOL hot = state == kButtonStatePushed || state == kButtonStateHot || button->IsDroppedDown();
    CWnd* parent = button->GetParentWnd();
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) {
        // While customizing, the menu bar keeps its normal text colour, whether or not the item is
        // editable or hot.
        if (!customize && (disabled || hot)) {
            return disabled ? m_text.m_clrMenuBarBtnTextDisabled : m_text.m_clrMenuBarBtnTextHighlighted;
        }
        return m_text.m_clrMenuBarBtnText;
    }
    if (disabled) {
        return m_text.m_clrToolBarBtnTextDisabled;
    }
    return hot ? m_text.m_clrToolBarBtnTextHighlighted : m_text.m_clrToolBarBtnText;
}

// ==================================================================== status bars

void CRuzaVisualManager2007::OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId,
                                                      UINT paneStyle) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawStatusBarPaneBorder(pDC, bar, rect, paneId, paneStyle);
        return;
    }
    // The stretch style alone does not hide the border; the bar has to ask for it as well. The bar
    // may be null, and the border is then drawn.
    if (bar != NULL && bar->IsStretchPaneBorderHidden() && (paneStyle & kBars2007PaneStretch) != 0) {
        return;
    }
    // The image is aligned to the far side, so this shift puts the mark one pixel further right
    // than the pane's own edge.
    rect.OffsetRect(1, 0);
    m_bars.m_StatusBarPaneBorder.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignStretch);
}

COLORREF CRuzaVisualManager2007::GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) {
    if (pane == NULL || !IsDrawable()) {
        return CRuzaVisualManager::GetStatusBarPaneTextColor(bar, pane);
    }
    // Tested first, so a disabled pane loses its own text colour as well.
    if ((pane->dwStyle & kBars2007PaneDisabled) != 0) {
        return m_text.m_clrStatusBarTextDisabled;
    }
    // The value (COLORREF)-1 marks a pane without a colour of its own, which then takes the
    // style's.
    return pane->clrText == (COLORREF)-1 ? m_text.m_clrStatusBarText : pane->clrText;
}

void CRuzaVisualManager2007::OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) {
    if (pDC == NULL || !IsDrawable() || m_bars.m_StatusBarSizeBox.GetCount() == 0) {
        CRuzaVisualManager2003::OnDrawStatusBarSizeBox(pDC, bar, rect);
        return;
    }
    // Far alignment in both directions places the grip in the bottom right corner of the
    // rectangle.
    m_bars.m_StatusBarSizeBox.DrawAligned(pDC, rect, 0, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignFar);
}

// ==================================================================== combo and edit

void CRuzaVisualManager2007::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted,
                                              BOOL droppedDown, CRuzaToolbarComboBoxButton* button) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawComboBorder(pDC, rect, disabled, highlighted, droppedDown, button);
        return;
    }
    // The frame is drawn one pixel inside the rectangle passed in, whereas OnDrawEditBorder draws
    // on the rectangle itself.
    rect.DeflateRect(1, 1);
    // The order of the tests sets the precedence: disabled, then dropped down, then highlighted. A
    // combo box that is open under the mouse gets the pressed colour.
    const COLORREF clr = disabled      ? m_edit.m_clrComboBorderDisabled
                         : droppedDown ? m_edit.m_clrComboBorderPressed
                         : highlighted ? m_edit.m_clrComboBorderHighlighted
                                       : m_edit.m_clrComboBorder;
    Bars2007Frame(pDC, rect, clr);
}

void CRuzaVisualManager2007::OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton* button,
                                             BOOL drawBorder, BOOL hot) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawEditBorder(pDC, rect, button, drawBorder, hot);
        return;
    }
    // The rectangle is the ring around the edit window, which covers all
    // inside it: the frame goes on the ring itself. The toolbar always asks
    // for a frame; the last flag tells a hot edit.
    const BOOL disabled = button != NULL && (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0;
    const BOOL highlighted = hot;
    // A null button counts as enabled. Disabled is tested first, so a disabled edit does not react
    // to the mouse.
    const COLORREF clr = disabled ? m_edit.m_clrEditBorderDisabled : highlighted ? m_edit.m_clrEditBorderHighlighted : m_edit.m_clrEditBorder;
    Bars2007Frame(pDC, rect, clr);
}

void CRuzaVisualManager2007::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                  BOOL highlighted, CRuzaToolbarComboBoxButton* button) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawComboDropButton(pDC, rect, disabled, pressed, highlighted, button);
        return;
    }
    // Without a button both flags are FALSE, and the toolbar's own images or colours are used.
    const BOOL pushLook = button != NULL && button->IsRibbonPushLook();
    const BOOL ribbonColors = button != NULL && button->IsRibbonEditColors();
    if (pushLook) {
        // The background is filled first, and the push button image is then drawn over it.
        pDC->FillRect(rect, disabled ? &GetGlobalData().brushButtonFace : &GetGlobalData().brushWindow);
        const UINT image = disabled ? 6 : pressed ? 2 : highlighted ? 1 : 0;
        m_ribbon.m_ctrlRibbonBtnPush.Draw(pDC, rect, image);
    } else {
        // Ribbon and toolbar combo boxes share the code below and differ in the renderer and, when
        // that is not loaded, in the colours passed to the fallback.
        CRuzaControlRenderer& renderer = ribbonColors ? m_ribbon.m_ctrlRibbonComboBoxBtn : m_edit.m_ctrlComboBoxBtn;
        if (renderer.IsValid()) {
            const CRect saved = rect;
            // The image covers one more pixel at the top, right and bottom, but not at the left,
            // where the button meets the edit part. The original rectangle is restored afterwards,
            // so the arrow is centred without this enlargement.
            rect.InflateRect(0, 1, 1, 1);
            // The button is used without a null test because ribbonColors can be TRUE only when it
            // is not null.
            const BOOL alternate = ribbonColors && button->IsAlternateNormalImage();
            // Image 5 replaces image 0 alone. A disabled, pressed or highlighted button looks the
            // same with or without the alternate flag.
            const UINT image = disabled ? 3 : pressed ? 2 : highlighted ? 1 : alternate ? 5 : 0;
            renderer.Draw(pDC, rect, image);
            rect = saved;
        } else {
            FillComboDropButtonColors(pDC, rect, disabled, pressed, highlighted, ribbonColors);
        }
        // Shortening the rectangle by 2 moves its centre, and with it the arrow, up by one pixel.
        // The push look does not do this.
        rect.bottom -= 2;
    }
    // The last argument selects the set of glyphs, here 1 for a disabled button and 0 otherwise.
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, rect, disabled ? 1 : 0);
}

// Used by OnDrawComboDropButton when the style has no button image. It picks start, finish and
// border colours for one state, draws the frame, then lays the gradient over it.
void CRuzaVisualManager2007::FillComboDropButtonColors(CDC* pDC, const CRect& rect, BOOL disabled, BOOL pressed,
                                                      BOOL highlighted, BOOL ribbonColors) {
    COLORREF start, finish, border;
    if (disabled) {
        start = ribbonColors ? m_ribbon.m_clrRibbonComboBtnStartDisabled : m_edit.m_clrComboBtnStartDisabled;
        finish = ribbonColors ? m_ribbon.m_clrRibbonComboBtnFinishDisabled : m_edit.m_clrComboBtnFinishDisabled;
        border = ribbonColors ? m_ribbon.m_clrRibbonComboBtnBorderDisabled : m_edit.m_clrComboBtnBorderDisabled;
    } else if (pressed) {
        start = ribbonColors ? m_ribbon.m_clrRibbonComboBtnStartPressed : m_edit.m_clrComboBtnStartPressed;
        finish = ribbonColors ? m_ribbon.m_clrRibbonComboBtnFinishPressed : m_edit.m_clrComboBtnFinishPressed;
        border = ribbonColors ? m_ribbon.m_clrRibbonComboBtnBorderPressed : m_edit.m_clrComboBtnBorderPressed;
    } else if (highlighted) {
        start = ribbonColors ? m_ribbon.m_clrRibbonComboBtnStartHighlighted : m_edit.m_clrComboBtnStartHighlighted;
        finish = ribbonColors ? m_ribbon.m_clrRibbonComboBtnFinishHighlighted : m_edit.m_clrComboBtnFinishHighlighted;
        border = ribbonColors ? m_ribbon.m_clrRibbonComboBtnBorderHighlighted : m_edit.m_clrComboBtnBorderHighlighted;
    } else {
        start = ribbonColors ? m_ribbon.m_clrRibbonComboBtnStart : m_edit.m_clrComboBtnStart;
        finish = ribbonColors ? m_ribbon.m_clrRibbonComboBtnFinish : m_edit.m_clrComboBtnFinish;
        border = ribbonColors ? m_ribbon.m_clrRibbonComboBtnBorder : m_edit.m_clrComboBtnBorder;
    }
    // Only a disabled toolbar button whose border colour is (COLORREF)-1 goes without a frame.
    if (ribbonColors || !disabled || border != (COLORREF)-1) {
        CRect frame = rect;
        if (!disabled) {
            // For an enabled button the frame lies one pixel outside at the top, right and bottom,
            // so the gradient below does not cover those sides.
            frame.InflateRect(0, 1, 1, 1);
        }
        Bars2007Frame(pDC, frame, border);
    }
    CRect fill = rect;
    if (disabled) {
        // A disabled button's frame was not enlarged, so the fill is reduced at the top, right and
        // bottom to keep those lines.
        fill.DeflateRect(0, 1, 1, 1);
    } else if (pressed || highlighted) {
        // The left line of the frame lies on the rectangle's own edge and would be painted over.
        // Moving the fill in by one keeps it for pressed and highlighted buttons; in the normal
        // state the gradient covers it.
        fill.left += 1;
    }
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(fill, start, finish, TRUE, 0, 0);
}

// ==================================================================== captions and borders

COLORREF CRuzaVisualManager2007::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active,
                                                        CRect rectCaption, CRect rectButtons) {
    if (pDC == NULL || bar == NULL || !IsDrawable() || Bars2007IsDialogHosted(bar)) {
        return CRuzaVisualManager2003::OnFillDockingBarCaption(pDC, bar, active, rectCaption, rectButtons);
    }
    // Extends the caption two rows downwards. The rectangle is passed by value, so the caller's
    // copy does not change.
    rectCaption.bottom += 2;
    CPen pen(PS_SOLID, 1, GetGlobalData().colorBarFace);
    CPen* previous = pDC->SelectObject(&pen);
    // LineTo leaves out its end point, and the top line starts one pixel in. The top left and top
    // right corner pixels thus stay unpainted, which makes the caption look slightly rounded.
    pDC->MoveTo(rectCaption.left, rectCaption.bottom);
    pDC->LineTo(rectCaption.left, rectCaption.top);
    pDC->MoveTo(rectCaption.left + 1, rectCaption.top);
    pDC->LineTo(rectCaption.right - 1, rectCaption.top);
    pDC->MoveTo(rectCaption.right - 1, rectCaption.top + 1);
    pDC->LineTo(rectCaption.right - 1, rectCaption.bottom);
    // The local pen must be out of the device context before it is destroyed at the end of the
    // method.
    pDC->SelectObject(previous);
    // Leaves out the lines at the left, top and right. There is no line at the bottom, so the
    // gradient runs down to the edge.
    const CRect inner(rectCaption.left + 1, rectCaption.top + 1, rectCaption.right - 1, rectCaption.bottom);
    return FillCaptionGradient(pDC, inner, active);
}

// Fills a caption and returns the text colour that goes with it. Docked bars and mini frames both
// use it, so their captions look alike.
COLORREF CRuzaVisualManager2007::FillCaptionGradient(CDC* pDC, const CRect& rect, BOOL active) {
    const CRuzaSystemData& sys = GetGlobalData();
    const COLORREF c = active ? sys.colorActiveCaption : sys.colorInactiveCaption;
    // The second colour is the caption colour scaled to 95 when active, which is a little darker,
    // or to 115 when inactive, which is a little lighter.
    const COLORREF c2 = CRuzaDrawManager::ScaleColor(c, active ? 95 : 115);
    CRuzaDrawManager dm(*pDC);
    // The order differs by state: an active caption starts with the system colour and ends darker,
    // an inactive one starts lighter and ends with the system colour.
    if (active) {
        dm.FillGradient(rect, c, c2, TRUE, 0, 0);
    } else {
        dm.FillGradient(rect, c2, c, TRUE, 0, 0);
    }
    return active ? sys.colorCaptionText : sys.colorInactiveCaptionText;
}

COLORREF CRuzaVisualManager2007::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame,
                                                       BOOL active) {
    if (pDC == NULL || frame == NULL || !IsDrawable()) {
        return CRuzaVisualManagerXP::OnFillMiniFrameCaption(pDC, rect, frame, active);
    }
    CRuzaBaseControlBar* bar = frame->GetControlBar();
    // A floating toolbar gets a flat caption in the inactive colours, whether its frame is active
    // or not.
    if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaBaseToolBar))) {
        pDC->FillRect(rect, &GetGlobalData().brushInactiveCaption);
        return GetGlobalData().colorInactiveCaptionText;
    }
    return FillCaptionGradient(pDC, rect, active);
}

// Paints the border strips twice: first from the outer edge with the floating frame brush, then
// two pixels further in with the bar face brush. What remains of the first pass is the outer ring.
// The four members of sizes are border widths, not coordinates.
void CRuzaVisualManager2007::DrawTwoRingBorder(CDC* pDC, CRect rectBorder, CRect sizes) {
    CBrush* previous = pDC->SelectObject(&m_brFloatingFrame);
    pDC->PatBlt(rectBorder.left, rectBorder.top, sizes.left, rectBorder.Height(), PATCOPY);
    pDC->PatBlt(rectBorder.left, rectBorder.top, rectBorder.Width(), sizes.top, PATCOPY);
    pDC->PatBlt(rectBorder.right - sizes.right, rectBorder.top, sizes.right, rectBorder.Height(), PATCOPY);
    pDC->PatBlt(rectBorder.left, rectBorder.bottom - sizes.bottom, rectBorder.Width(), sizes.bottom, PATCOPY);
    // Moving in by two before the second pass is what keeps the outer ring two pixels wide.
    rectBorder.DeflateRect(2, 2);
    sizes.DeflateRect(2, 2);
    pDC->SelectObject(&GetGlobalData().brushBarFace);
    // The side strips start one row down, and the top strip stops one column short at both ends.
    // The two upper corner pixels of the inner ring therefore keep the colour of the first pass.
    pDC->PatBlt(rectBorder.left, rectBorder.top + 1, sizes.left, rectBorder.Height() - 1, PATCOPY);
    pDC->PatBlt(rectBorder.left + 1, rectBorder.top, rectBorder.Width() - 2, sizes.top, PATCOPY);
    pDC->PatBlt(rectBorder.right - sizes.right, rectBorder.top + 1, sizes.right, rectBorder.Height() - 1, PATCOPY);
    pDC->PatBlt(rectBorder.left + 1, rectBorder.bottom - sizes.bottom, rectBorder.Width() - 2, sizes.bottom, PATCOPY);
    // The brushes used here outlive this call, but the device context must get back the one it
    // came with.
    pDC->SelectObject(previous);
}

void CRuzaVisualManager2007::OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder,
                                                  CRect rectBorderSize) {
    // Mini frames other than those of task panes keep the border of the XP look.
    if (pDC == NULL || frame == NULL || !IsDrawable() || !frame->IsKindOf(RUNTIME_CLASS(CRuzaTaskPaneMiniFrameWnd))) {
        CRuzaVisualManagerXP::OnDrawMiniFrameBorder(pDC, frame, rectBorder, rectBorderSize);
        return;
    }
    DrawTwoRingBorder(pDC, rectBorder, rectBorderSize);
}

void CRuzaVisualManager2007::OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar* bar, CRect rectBorder,
                                                        CRect rectBorderSize) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawFloatingToolbarBorder(pDC, bar, rectBorder, rectBorderSize);
        return;
    }
    // The bar is not needed for this, so a null bar is accepted once the style is drawable.
    DrawTwoRingBorder(pDC, rectBorder, rectBorderSize);
}

COLORREF CRuzaVisualManager2007::GetCaptionBarTextColor(CRuzaCaptionBar* bar) {
    if (bar == NULL || !IsDrawable()) {
        return CRuzaVisualManager::GetCaptionBarTextColor(bar);
    }
    // The style has a separate text colour for a caption bar that shows a message.
    return bar->IsMessageBarMode() ? m_captionBar.m_clrCaptionBarTextMessage : m_captionBar.m_clrCaptionBarText;
}

CBrush* CRuzaVisualManager2007::GetAuxAreaBrush(CWnd* wnd, COLORREF* clrLine) {
    if (!IsDrawable()) {
        return CRuzaVisualManagerXP::GetAuxAreaBrush(wnd, clrLine);
    }
    // The base look's answer: the bar's dark shadow colour and its brush.
    return CRuzaVisualManager::GetAuxAreaBrush(wnd, clrLine);
}

// ==================================================================== highlighted areas and spin buttons

void CRuzaVisualManager2007::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* brush, CRuzaToolbarButton* element) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnFillHighlightedArea(pDC, rect, brush, element);
        return;
    }
    // Without an element the direction cannot be asked for, and the gradient is laid out as for a
    // horizontal bar.
    const BOOL horizontal = element != NULL ? element->IsHorizontal() : TRUE;
    COLORREF first = (COLORREF)-1;
    COLORREF second = (COLORREF)-1;
    auto* customize = DYNAMIC_DOWNCAST(CCustomizeButton, element);
    // A starting value only: if the brush is one of the three recognised below, its colours
    // replace these.
    if (customize != NULL && customize->IsDroppedDown()) {
        first = m_clrPressedFrom;
        second = m_clrPressedTo;
    }
    // The brushes are compared by address, not by colour. Only this manager's own brush objects
    // select a gradient; an equal brush created elsewhere does not.
    if (brush == &m_brHighlight) {
        first = m_clrHotFrom;
        second = m_clrHotTo;
    } else if (brush == &m_brHighlightPressed) {
        first = m_clrPressedFrom;
        second = m_clrPressedTo;
    } else if (brush == &m_brHighlightChecked) {
        first = m_clrCheckedFrom;
        second = m_clrCheckedTo;
    }
    // Reached with an unrecognised brush, or when the style left one of the colours unset. The
    // base look then fills with the brush itself.
    if (first == (COLORREF)-1 || second == (COLORREF)-1) {
        CRuzaVisualManager2003::OnFillHighlightedArea(pDC, rect, brush, element);
        return;
    }
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(rect, first, second, horizontal, 0, 0);
}

void CRuzaVisualManager2007::OnFillSpinButton(CDC* pDC, CRuzaSpinButtonCtrl* spin, CRect rect, BOOL disabled) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnFillSpinButton(pDC, spin, rect, disabled);
        return;
    }
    // Spin buttons borrow the colours of the toolbar combo box's drop button, for the normal and
    // the disabled state.
    const COLORREF start = disabled ? m_edit.m_clrComboBtnStartDisabled : m_edit.m_clrComboBtnStart;
    const COLORREF finish = disabled ? m_edit.m_clrComboBtnFinishDisabled : m_edit.m_clrComboBtnFinish;
    const COLORREF border = disabled ? m_edit.m_clrComboBtnBorderDisabled : m_edit.m_clrComboBtnBorder;
    // Without a border colour the gradient takes the whole rectangle. With one it is moved in by a
    // pixel so that it does not cover the frame.
    if (border != (COLORREF)-1) {
        Bars2007Frame(pDC, rect, border);
        rect.DeflateRect(1, 1);
    }
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(rect, start, finish, TRUE, 0, 0);
}

// ==================================================================== caption bar and outlook bar

void CRuzaVisualManager2007::OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawCaptionBarInfoArea(pDC, bar, rect);
        return;
    }
    // The bar's own colour when it has one, else the bar face to white.
    const CRuzaSystemData& sys = GetGlobalData();
    // A null bar is treated like a bar without its own colour.
    const COLORREF own = bar != NULL ? bar->GetBackgroundColor() : (COLORREF)-1;
    CRuzaDrawManager dm(*pDC);
    if (own != (COLORREF)-1) {
        dm.FillGradient(rect, own, CRuzaDrawManager::ScaleColor(own, 150), TRUE, 0, 0);
        // Drawn after the gradient, since the frame lies on the outermost pixels of the same
        // rectangle. The fill runs from the bar's colour to a lighter one, and the frame is a
        // darker shade of it.
        Bars2007Frame(pDC, rect, CRuzaDrawManager::ScaleColor(own, 80));
        return;
    }
    dm.FillGradient(rect, sys.colorBarFace, RGB(255, 255, 255), TRUE, 0, 0);
    Bars2007Frame(pDC, rect, sys.colorBarDarkShadow);
}

void CRuzaVisualManager2007::OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down,
                                                      COLORREF& clrText) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnFillOutlookScrollButton(pDC, rect, highlighted, down, clrText);
        return;
    }
    if (m_outlook.m_ctrlOutlookWndPageBtn.IsValid()) {
        // The combined state has to be tested first, as either of the single tests would also
        // match it.
        const UINT image = down && highlighted ? 3 : down ? 2 : highlighted ? 1 : 0;
        m_outlook.m_ctrlOutlookWndPageBtn.Draw(pDC, rect, image);
    } else {
        // The fallback gradient uses the same precedence as the images. The frame colours remain
        // when the button is neither down nor highlighted.
        COLORREF first = m_clrFrameFrom;
        COLORREF second = m_clrFrameTo;
        if (down && highlighted) {
            first = m_clrPressedFrom;
            second = m_clrPressedTo;
        } else if (down) {
            // The checked colours are swapped here, so a button that is down without the mouse
            // over it shades the opposite way.
            first = m_clrCheckedTo;
            second = m_clrCheckedFrom;
        } else if (highlighted) {
            first = m_clrHotFrom;
            second = m_clrHotTo;
        }
        CRuzaDrawManager dm(*pDC);
        dm.FillGradient(rect, first, second, TRUE, 0, 0);
    }
    // Set after either way of drawing. There is no separate text colour for down and highlighted
    // together; down wins.
    clrText = down ? m_outlook.m_clrOutlookPageTextPressed : highlighted ? m_outlook.m_clrOutlookPageTextHighlighted : m_outlook.m_clrOutlookPageTextNormal;
}

void CRuzaVisualManager2007::OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawOutlookScrollButtonBorder(pDC, rect, highlighted, pressed);
        return;
    }
    // Saved for the same reason as in Bars2007Frame: Draw3dRect changes the background colour.
    const COLORREF back = pDC->GetBkColor();
    pDC->Draw3dRect(rect, GetGlobalData().colorButtonHighlight, m_clrToolBarEdge);
    pDC->SetBkColor(back);
}

void CRuzaVisualManager2007::OnDrawOutlookSplitter(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawOutlookSplitter(pDC, rect);
        return;
    }
    if (m_outlook.m_ctrlOutlookSplitter.IsValid()) {
        m_outlook.m_ctrlOutlookSplitter.Draw(pDC, rect);
        return;
    }
    CRuzaDrawManager dm(*pDC);
    dm.FillGradient(rect, m_clrCaptionBarFrom, m_clrCaptionBarTo, TRUE, 0, 0);
    CRect tear = rect;
    // The mark is centred one pixel lower than the splitter itself.
    tear.OffsetRect(0, 1);
    m_bars.m_ToolBarTear.DrawAligned(pDC, tear, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
    // The toolbar's bottom-line pen itself, not its lightened separator pen.
    if (m_penToolBarEdge.GetSafeHandle() != NULL) {
        CPen* previous = pDC->SelectObject(&m_penToolBarEdge);
        // These lines cover the first and last row of the splitter. The rectangle's bottom lies
        // just outside it, hence the subtraction of one for the second line.
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        pDC->MoveTo(rect.left, rect.bottom - 1);
        pDC->LineTo(rect.right, rect.bottom - 1);
        pDC->SelectObject(previous);
    }
}

void CRuzaVisualManager2007::OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText) {
    // The base look paints the caption and sets a text colour first. The style's colour must come
    // after this call, or it would be overwritten.
    CRuzaVisualManager2003::OnFillOutlookCaption(pDC, rect, clrText);
    if (IsDrawable()) {
        clrText = m_outlook.m_clrOutlookCaptionTextNormal;
    }
}

// ==================================================================== pins

void CRuzaVisualManager2007::ScalePinStrip() {
    const CRuzaSystemData& sys = GetGlobalData();
    const double scale = sys.GetImageScale();
    // The second test looks at the strip's own scale, so a strip that has already been enlarged is
    // not resized again each time a pin is measured or drawn.
    if (scale != 1.0 && m_menuItem.m_MenuItemMarkerPin.GetScale() == 1.0) {
        m_menuItem.m_MenuItemMarkerPin.SmoothResize(scale);
    }
}

CSize CRuzaVisualManager2007::GetPinButtonSize(BOOL pinned) {
    if (!IsDrawable() || m_menuItem.m_MenuItemMarkerPin.GetCount() == 0) {
        return CRuzaVisualManager::GetPinButtonSize(pinned);
    }
    // Scaling comes before measuring, so that the size returned is the size OnDrawPinButton later
    // draws. Both pin states report the same size.
    ScalePinStrip();
    return m_menuItem.m_MenuItemMarkerPin.GetImageSize();
}

void CRuzaVisualManager2007::OnDrawPinButton(CDC* pDC, const CRect& rect, BOOL pinned, BOOL highlighted, BOOL a,
                                            BOOL b, BOOL disabled) {
    if (pDC == NULL || !IsDrawable() || m_menuItem.m_MenuItemMarkerPin.GetCount() == 0) {
        CRuzaVisualManager::OnDrawPinButton(pDC, rect, pinned, highlighted, a, b, disabled);
        return;
    }
    // Needed here as well, because drawing may happen before the size was ever asked for. Image 1
    // shows the pinned state and image 0 the other; a disabled pin is drawn at an opacity of 100
    // out of 255.
    ScalePinStrip();
    // An image the strip does not hold draws nothing.
    m_menuItem.m_MenuItemMarkerPin.DrawAligned(pDC, rect, pinned ? 1 : 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre,
                                    CRect(), disabled ? 100 : 255);
}

// ==================================================================== tab frame colours

void CRuzaVisualManager2007::GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack,
                                               COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                               COLORREF& clrLight, CBrush*& brushFace, CBrush*& brushBlack) {
    // Fills in every output first, so anything the style does not replace, including the two
    // brushes, already has a usable value.
    CRuzaVisualManager2003::GetTabFrameColors(tabs, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow, clrLight,
                                              brushFace, brushBlack);
    // A tab window that paints its own area (dialog colours) keeps them.
    if (!IsDrawable() || (tabs != NULL && tabs->IsDialogControl())) {
        return;
    }
    // Without a tab window the colours for 3D tabs are used.
    const BOOL flat = tabs != NULL && tabs->IsFlatTab();
    auto take = [](COLORREF& out, COLORREF style) {
        // The value 0xFF000000 marks a colour the style does not define. The base look's colour
        // then stays in place.
        if (style != (COLORREF)0xFF000000) {
            out = style;
        }
    };
    // From here the six colours are replaced one by one, so a style that defines just some of them
    // mixes with the base look's values.
    take(clrDark, flat ? m_tab.m_clrTabFlatDark : m_tab.m_clrTab3DDark);
    take(clrBlack, flat ? m_tab.m_clrTabFlatBlack : m_tab.m_clrTab3DBlack);
    take(clrHighlight, flat ? m_tab.m_clrTabFlatHighlight : m_tab.m_clrTab3DHighlight);
    take(clrFace, flat ? m_tab.m_clrTabFlatFace : m_tab.m_clrTab3DFace);
    take(clrDarkShadow, flat ? m_tab.m_clrTabFlatDarkShadow : m_tab.m_clrTab3DDarkShadow);
    take(clrLight, flat ? m_tab.m_clrTabFlatLight : m_tab.m_clrTab3DLight);
}
