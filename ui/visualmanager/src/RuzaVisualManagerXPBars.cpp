// The flat look: bars, menus, toolbar buttons, the customize list and
// floating frames.
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include "afx/barkinds.h"
#include "afx/dialog.h"
#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaScopedPen.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

#include <algorithm>

using namespace baselook;

namespace {

// A toolbar menu button that is an item of a popup menu.
BOOL IsMenuItem(const CRuzaToolbarButton* button) {
    // The parent window decides, not the class alone: the same kind of button on a toolbar fails
    // this test. The parent may be NULL, so that check has to stay ahead of the call through it.
    // The button itself is not checked and must not be NULL.
    return button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)) && button->GetParentWnd() != NULL &&
           button->GetParentWnd()->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar));
}

// One border bit on one side is enough; the result says nothing about which side has it.
BOOL HasBorderBits(DWORD style) {
    return (style & CBRS_BORDER_ANY) != 0;
}

}  // namespace

// ---------------------------------------------------------------- bars

void CRuzaVisualManagerXP::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient,
                                               CRect rectClip, BOOL) {
    CRuzaDCStateScope scope(pDC);
    // GDI writes black with zero alpha, which shows as clear glass in the composited frame area.
    // This test comes first so that no bar colour lands on the glass.
    if (bar->IsAeroMode()) {
        pDC->FillSolidRect(rectClient, RGB(0, 0, 0));
        return;
    }
    CWnd* parent = bar->GetParent();
    // Matches a rebar itself or a bar whose direct parent is a rebar; a rebar further up the
    // window chain does not count.
    if (bar->IsKindOf(RUNTIME_CLASS(CReBar)) || (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CReBar)))) {
        DrawRebarBackground(pDC, bar, rectClient);
        return;
    }
    // An empty clip stands for the whole client area. Without this the fills of rectClip below
    // would paint nothing.
    if (rectClip.IsRectEmpty()) {
        rectClip = rectClient;
    }

    // The first matching line wins; derived classes take their base's line.
    if (bar->GetRuntimeClass() == NULL || bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar))) {
        CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        return;
    }
    // The cast relies on the kind test to its left having passed. A pane without a background
    // image does not stop here and goes on to the tests below.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarPane)) &&
        static_cast<const CRuzaOutlookBarPane*>(bar)->HasBackgroundImage()) {
        CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        return;
    }
    // Keep this test, and those for the calculator and the calendar, above the one for
    // CRuzaPopupMenuBar. A bar that is of both kinds would otherwise be painted as a menu with a
    // gutter.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaColorBar))) {
        if (IsDialogHosted(bar)) {
            CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        } else if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CDialog))) {
            pDC->FillRect(rectClient, GetDialogBackgroundBrush(parent));
        } else {
            // A standalone color bar is painted like a toolbar, while one that is not standalone
            // takes the menu colour.
            const BOOL standalone = static_cast<CRuzaColorBar*>(bar)->IsStandalone();
            pDC->FillRect(rectClip, standalone ? &m_brBarBackground : &m_brMenuBackground);
        }
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaCalculator))) {
        CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaCalendarBar))) {
        pDC->FillRect(rectClip, &m_brMenuBackground);
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) {
        auto* menuBar = static_cast<CRuzaPopupMenuBar*>(bar);
        // The menu colour goes down first and the gutter strip is painted over it, so the two
        // fills cannot be swapped. The gutter is measured from the client rectangle, because the
        // clip may start somewhere inside the menu.
        pDC->FillRect(rectClip, &m_brMenuBackground);
        if (!menuBar->IsPaletteMode()) {
            CRect rectGutter = rectClient;
            rectGutter.right = rectGutter.left + menuBar->GetGutterWidth();
            if (!menuBar->IsLogoFullWidth()) {
                // Leaves one row of menu colour above and below the gutter: in a client area 100
                // pixels high the gutter covers rows 1 to 98.
                rectGutter.DeflateRect(0, 1);
            }
            pDC->FillRect(rectGutter, &m_brBarBackground);
        }
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        if (IsDialogHosted(bar)) {
            CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
        } else {
            pDC->FillRect(rectClip, &m_brBarBackground);
        }
        return;
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideDockBar))) {
        pDC->FillRect(rectClip, &m_brFaceLight);
        return;
    }
    // Bars that matched none of the tests above get the base look.
    CRuzaVisualManager::OnFillBarBackground(pDC, bar, rectClient, rectClip, FALSE);
}

// The rectangle is both input and output: the border is drawn along it, then it is shrunk for the
// caller by the sides that have a border. With no border bits it comes back unchanged and nothing
// is drawn.
void CRuzaVisualManagerXP::OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) {
    if (IsDialogHosted(bar)) {
        CRuzaVisualManager::OnDrawBarBorder(pDC, bar, rect);
        return;
    }
    const DWORD style = bar->GetBarStyle();
    if (!HasBorderBits(style)) {
        return;
    }
    // Black is used in Aero mode for the same reason as in OnFillBarBackground, so border and
    // background stay alike on glass.
    const COLORREF clr = bar->IsAeroMode() ? RGB(0, 0, 0) : GetGlobalData().colorBarFace;
    {
        CRuzaDCStateScope scope(pDC);
        baselook::DrawBorderStrips(pDC, rect, style, clr, clr);
    }
    baselook::ShrinkByBorderBits(rect, style);
}

// Draws either a narrow patterned strip for a toolbar or a patterned caption with the window title
// for a docking bar. The horizontal flag is that of the bar on entry, and a horizontal toolbar
// therefore gets an upright strip.
void CRuzaVisualManagerXP::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal,
                                            CRuzaBaseControlBar* bar) {
    if (IsDialogHosted(bar)) {
        CRuzaVisualManager::OnDrawBarGripper(pDC, rectGripper, horizontal, bar);
        return;
    }
    // The brushes are made on first use, here or in OnDrawTearOffCaption. The handle of the
    // horizontal one stands for both, since the vertical one is used below without a test of its
    // own.
    if (m_brGripperHorz.GetSafeHandle() == NULL) {
        CreateGripperBrushes();
    }
    // The bar may be NULL here; it then counts as neither kind and gets the plain strip in the bar
    // background colour.
    const BOOL dockingBar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar));
    const BOOL menuBar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar));
    CRect rectStrip = rectGripper;
    if (dockingBar) {
        rectStrip.DeflateRect(4, 0);
        // The caption of a docking bar runs across the bar's own direction. From here on the flag
        // tells how the title runs, and it picks the brush, the font and the text layout.
        horizontal = !horizontal;
    } else {
        // A 3-pixel column (row) through the centre, 5 pixels short of
        // either end.
        constexpr int kInset = 5;
        // A gripper 10 wide and 30 high has its centre at (5, 15), so the horizontal case fills
        // columns 4 to 6 and rows 5 to 24.
        const CPoint center = rectGripper.CenterPoint();
        if (horizontal) {
            rectStrip.left = center.x - 1;
            rectStrip.right = center.x + 2;
            rectStrip.DeflateRect(0, kInset);
        } else {
            rectStrip.top = center.y - 1;
            rectStrip.bottom = center.y + 2;
            rectStrip.DeflateRect(kInset, 0);
        }
    }

    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // GDI paints a monochrome pattern brush in the text and background colours of the device
    // context, so both colours are set before the fill.
    pDC->SetTextColor(m_clrGripper);
    pDC->SetBkColor(dockingBar || menuBar ? sys.colorBarFace : m_clrBarBackground);
    pDC->FillRect(rectStrip, horizontal ? &m_brGripperHorz : &m_brGripperVert);

    if (!dockingBar) {
        return;
    }
    // Opaque text blanks the pattern behind the title with the background colour set above; for a
    // docking bar that is the bar face.
    pDC->SetBkMode(OPAQUE);
    pDC->SetTextColor(sys.colorBarText);
    // The font has to be selected before GetTextMetrics, which measures the font currently in the
    // device context.
    pDC->SelectObject(CRuzaMenuBar::GetMenuFont(horizontal));
    CString title;
    bar->GetWindowText(title);
    // The added spaces are drawn opaque as well, so the pattern stops a little short of the title
    // at both ends.
    title = L" " + title + L" ";
    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    if (horizontal) {
        CRect rectText = rectStrip;
        // Centres the line by the font height: in a strip 20 high a font of 13 moves the top down
        // by (20 - 13 - 1) / 2 = 3.
        rectText.top += (rectStrip.Height() - metrics.tmHeight - 1) / 2;
        pDC->DrawText(title, rectText, 0);
    } else {
        // For upright text the origin is measured back from the right edge: with a strip 20 wide
        // and a font height of 13 it lies (20 - 13 + 1) / 2 = 4 pixels inside. The rectangle made
        // from it is empty, so DT_NOCLIP is needed or the title would be clipped away.
        const CPoint origin(rectStrip.right - (rectStrip.Width() - metrics.tmHeight + 1) / 2, rectStrip.top);
        CRect rectText(origin, origin);
        pDC->DrawText(title, rectText, DT_NOCLIP);
    }
}

// The flag describes the bar, so a horizontal bar gets an upright line. The end points are worked
// out first, with special rules for popup menus, and the drawing at the end is shared by both
// directions.
void CRuzaVisualManagerXP::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {
    if (IsDialogHosted(bar)) {
        CRuzaVisualManager::OnDrawSeparator(pDC, bar, rect, horizontal);
        return;
    }
    CPoint from;
    CPoint to;
    BOOL menuSeparator = FALSE;
    if (horizontal) {
        // LineTo leaves out its end point. For a rectangle from row 0 to 20 the GDI line therefore
        // runs from row 0 to row 18.
        const int x = (rect.left + rect.right) / 2;
        from = CPoint(x, rect.top);
        to = CPoint(x, rect.bottom - 1);
    } else {
        const int y = (rect.top + rect.bottom) / 2;
        from = CPoint(rect.left, y);
        to = CPoint(rect.right, y);
        // Color bars, calculators and calendars are left out even when they are popup menu bars.
        // Their separators keep the full width of the rectangle.
        menuSeparator = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)) &&
                        !bar->IsKindOf(RUNTIME_CLASS(CRuzaColorBar)) && !bar->IsKindOf(RUNTIME_CLASS(CRuzaCalculator)) &&
                        !bar->IsKindOf(RUNTIME_CLASS(CRuzaCalendarBar));
        // A ribbon menu's separator starts past an image column only when
        // the menu has one (the application menu's recent list has none).
        if (menuSeparator && bar->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPanelMenuBar))) {
            menuSeparator = static_cast<CRuzaRibbonPanelMenuBar*>(bar)->HasMenuGutter();
        }
        if (menuSeparator) {
            auto* menuBar = static_cast<CRuzaPopupMenuBar*>(bar);
            const int imageWidth = CRuzaToolBar::GetMenuImageSize().cx;
            const int margin = GetMenuImageMargin();
            // Skips the image column so the line starts under the item text: with images 16 wide
            // and a margin of 3 it begins 20 pixels from the left.
            from.x = rect.left + imageWidth + margin + 1;
            // A line that would end near the bar's right edge ends a little
            // before it.
            constexpr int kNearEdge = 50;
            constexpr int kEndGap = 5;
            CRect rectClient;
            bar->GetClientRect(rectClient);
            // With a client area 200 wide, a line ending at 160 is stretched to 195. A line that
            // runs past the right edge gives a negative difference, so it passes the test too and
            // is cut back to 195.
            if (rectClient.right - to.x < kNearEdge) {
                to.x = rectClient.right - kEndGap;
            }
            if (menuBar->IsPaletteMode()) {
                // Palette menus are filled without a gutter in OnFillBarBackground, so their line
                // starts at the client edge.
                from.x = 0;
            }
            CWnd* parent = bar->GetParent();
            if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)) &&
                static_cast<CRuzaPopupMenu*>(parent)->GetGutterMode() == 0) {
                // In this gutter mode the line starts past two image columns: images 16 wide and a
                // margin of 3 give 32 + 9 + 2 = 43. The test comes last, so it also overrides the
                // start set for palette mode.
                from.x = rect.left + 2 * imageWidth + 3 * margin + 2;
            }
        }
    }

    CRuzaDCStateScope scope(pDC);
    // kNoColor means that no separate menu colour is set. The menu line then falls through to the
    // common separator colour but keeps the end points adjusted above.
    if (menuSeparator && m_clrMenuSeparator != kNoColor) {
        CRuzaScopedPen pen(*pDC, m_clrMenuSeparator);
        pDC->MoveTo(from);
        pDC->LineTo(to);
    } else if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawLine(from.x, from.y, to.x, to.y, m_clrSeparator);
    } else {
        pDC->SelectObject(SeparatorPen());
        pDC->MoveTo(from);
        pDC->LineTo(to);
    }
}

// Returns the colour in which the caller should draw the label text.
COLORREF CRuzaVisualManagerXP::OnDrawMenuLabel(CDC* pDC, CRect rect) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &m_brBarBackground);
    CRect rectLine = rect;
    // A rectangle two pixels high has no interior, so Draw3dRect leaves a dark row above a light
    // one, which looks like an engraved line.
    rectLine.top = rectLine.bottom - 2;
    pDC->Draw3dRect(rectLine, sys.colorBarShadow, sys.colorBarHighlight);
    return sys.colorBarText;
}

void CRuzaVisualManagerXP::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle,
                                                  BOOL highlighted) {
    const CRuzaSystemData& sys = GetGlobalData();
    if (sys.IsHighContrast()) {
        CRuzaVisualManager::OnDrawMenuSystemButton(pDC, rect, sysCommand, buttonStyle, highlighted);
        return;
    }
    int glyph = -1;
    switch (sysCommand) {
    case SC_MINIMIZE:
        glyph = 3;
        break;
    case SC_CLOSE:
        glyph = 5;
        break;
    case SC_RESTORE:
        glyph = 4;
        break;
    default:
        // Commands without a glyph leave before the first drawing call, so the area of the button
        // stays untouched.
        return;
    }
    const BOOL disabled = (buttonStyle & CRuzaToolbarButton::kStyleDisabled) != 0;
    int state = disabled ? CRuzaMenuGlyphImages::stateGrey : CRuzaMenuGlyphImages::StateFromColor(sys.colorBarFace, TRUE);
    CRuzaDCStateScope scope(pDC);
    // A disabled button ignores the highlight and keeps its grey glyph, whatever its pressed bit
    // says.
    if (highlighted && !disabled) {
        const BOOL pressed = (buttonStyle & CRuzaToolbarButton::kStylePressed) != 0;
        OnFillHighlightedArea(pDC, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
        pDC->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        // The glyph colour was chosen for the bar face. The background has just changed, so it is
        // chosen again to stay visible on the highlight.
        state = CRuzaMenuGlyphImages::StateFromColor(pressed ? m_clrHighlightPressed : m_clrHighlight, TRUE);
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
}

// ---------------------------------------------------------------- popup menus

void CRuzaVisualManagerXP::OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) {
    CRuzaDCStateScope scope(pDC);
    pDC->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
    // From here on the rectangle is that of the inner frame. The outer frame lies one pixel
    // outside it, at rect.left - 1 and rect.top - 1, and at rect.right and rect.bottom, because
    // those edges are exclusive. The junction and gap code below depends on this.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(rect, m_clrMenuBackground, m_clrMenuBackground);

    // The image margin reaches the outer frame.
    pDC->FillRect(CRect(1, 1, 2, rect.bottom - 1), &m_brBarBackground);

    // Without a menu object there is nothing to join, and the plain double frame is the whole
    // result.
    if (menu == NULL) {
        return;
    }
    CRuzaPopupMenu* parentMenu = menu->GetParentPopupMenu();
    CRuzaToolbarMenuButton* parentButton = menu->GetParentButton();
    // The extended style is read only when the menu has a window; a menu without one counts as not
    // mirrored.
    const BOOL mirrored = menu->GetSafeHwnd() != NULL && (menu->GetExStyle() & WS_EX_LAYOUTRTL) != 0;

    // Where a sub-menu that opens downward meets its parent menu, the
    // margins of both join.
    if (parentMenu != NULL && parentMenu->IsAnimationDisabled() && !mirrored && parentButton != NULL &&
        parentButton->IsMenuOpensDown() && parentMenu->GetSafeHwnd() != NULL && menu->GetSafeHwnd() != NULL) {
        CRuzaToolbarMenuButton* firstItem = menu->GetMenuItem(0);
        if (firstItem != NULL) {
            CRect rectParent;
            CRect rectMenu;
            parentMenu->GetWindowRect(rectParent);
            menu->GetWindowRect(rectMenu);
            const CRect& item = firstItem->GetRect();
            CRect junction;
            // A parent whose left edge lies further right means that the sub-menu opened to its
            // left, so the two meet at the right edge of this menu. Otherwise, equal edges
            // included, they meet at the left edge.
            if (rectParent.left > rectMenu.left) {
                // The patch is two pixels wide, to cover the inner and the outer frame, and as
                // high as the first item. It sits at the top when the parent starts at or above
                // this menu, and at the bottom when the parent starts lower.
                junction = rectParent.top <= rectMenu.top
                               ? CRect(rect.right - 1, rect.top, rect.right + 1, item.bottom)
                               : CRect(rect.right - 1, rect.bottom - item.Height(), rect.right + 1, rect.bottom);
            } else {
                junction = rectParent.top <= rectMenu.top
                               ? CRect(rect.left - 1, rect.top, rect.left + 1, item.bottom)
                               : CRect(rect.left - 1, rect.bottom - item.Height(), rect.left + 1, rect.bottom);
            }
            if (!junction.IsRectEmpty()) {
                pDC->FillRect(junction, &m_brBarBackground);
            }
        }
    }

    // The outer frame opens where the menu touches the toolbar button that
    // dropped it, one pixel short of the button's corners.
    if (CRuzaToolBar::IsCustomizeMode() || !m_bConnectMenuToButton || parentButton == NULL || parentMenu != NULL ||
        !parentButton->IsRegularMenuButton()) {
        // A menu with a parent menu leaves here, so one call never draws both the junction above
        // and the gap below.
        return;
    }
    CWnd* buttonBar = parentButton->GetParentWnd();
    if (buttonBar == NULL || buttonBar->GetSafeHwnd() == NULL || menu->GetSafeHwnd() == NULL) {
        return;
    }
    CRect button = parentButton->GetRect();
    // The button rectangle is relative to its bar, while the frame is drawn in the menu's client
    // coordinates. The conversion goes through the screen and works on a copy.
    buttonBar->ClientToScreen(button);
    menu->ScreenToClient(button);

    CRect gap;
    switch (menu->GetDropDirection()) {
    case CRuzaPopupMenu::DropDirection::Bottom:
        // The menu hangs below the button, so the gap is cut into the top row of the outer frame.
        // A button from 10 to 60 opens columns 11 to 58.
        gap = CRect(button.left + 1, rect.top - 1, button.right - 1, rect.top);
        // The inner width plus 2 is the width of the outer frame. A button that would need a wider
        // gap leaves the frame closed.
        if (gap.Width() > rect.Width() + 2) {
            return;
        }
        break;
    case CRuzaPopupMenu::DropDirection::Top:
        gap = CRect(button.left + 1, rect.bottom, button.right - 1, rect.bottom + 1);
        if (gap.Width() > rect.Width() + 2) {
            return;
        }
        break;
    case CRuzaPopupMenu::DropDirection::Right:
        // A menu that drops to the right meets the button with its left edge, so the gap is a
        // column with the height of the button less one pixel at either end.
        gap = CRect(rect.left - 1, button.top + 1, rect.left, button.bottom - 1);
        if (gap.Height() > rect.Height() + 2) {
            return;
        }
        break;
    case CRuzaPopupMenu::DropDirection::Left:
        gap = CRect(rect.right, button.top + 1, rect.right + 1, button.bottom - 1);
        if (gap.Height() > rect.Height() + 2) {
            return;
        }
        break;
    default:
        return;
    }
    CRect outer = rect;
    outer.InflateRect(1, 1);
    // Limits the gap to where the button really touches the menu. With the outer frame at row 0, a
    // button whose bottom edge is 0 reaches row 0 once inflated and opens the frame. One that ends
    // a pixel higher does not: the intersection is empty and the fill draws nothing.
    CRect buttonOuter = button;
    buttonOuter.InflateRect(1, 1);
    gap.IntersectRect(gap, outer);
    gap.IntersectRect(gap, buttonOuter);
    pDC->FillRect(gap, &m_brMenuConnect);
}

void CRuzaVisualManagerXP::OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int depth,
                                            int minBrightness, int maxBrightness, CBitmap* savedBottom,
                                            CBitmap* savedRight, BOOL rtl) {
    const COLORREF clrBase = GetPopupShadowColor();
    // A rectangle of four zeros means that nothing is excluded. The shadow can then go straight to
    // the target without the detour through a bitmap.
    if (rectExclude == CRect(0, 0, 0, 0)) {
        CRuzaDCStateScope scope(pDC);
        CRuzaDrawManager dm(*pDC);
        dm.DrawShadow(rectClient, depth, minBrightness, maxBrightness, savedBottom, savedRight, clrBase, !rtl);
        return;
    }
    // The shadow is drawn on a copy of the screen, the pixels of the
    // excluded part (the button that touches the menu) are put back, and
    // the copy goes back to the screen.
    const int width = rectClient.Width();
    const int height = rectClient.Height();
    CDC dcMem;
    // If the memory context or the bitmap cannot be made, the menu simply has no shadow; nothing
    // has been drawn on the target yet.
    if (!dcMem.CreateCompatibleDC(pDC)) {
        return;
    }
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(pDC, width + depth, height + depth)) {
        return;
    }
    // The copy holds the menu and its shadow: a right-to-left menu's
    // shadow lies left of it.
    const int left = rtl ? rectClient.left - depth : rectClient.left;
    // Position of the menu inside the copy. With rectClient.left at 100 and a depth of 5, a
    // right-to-left menu gives left 95 and menuLeft 5, and other menus give 100 and 0.
    const int menuLeft = rectClient.left - left;
    CBitmap* oldBitmap = dcMem.SelectObject(&bitmap);
    dcMem.BitBlt(0, 0, width + depth, height + depth, pDC, left, rectClient.top, SRCCOPY);
    {
        CRuzaDrawManager dm(dcMem);
        dm.DrawShadow(CRect(menuLeft, 0, menuLeft + width, height), depth, minBrightness, maxBrightness, savedBottom,
                      savedRight, clrBase, !rtl);
    }
    // The target has not been changed so far, so it still holds the original pixels of the
    // excluded part. This copy must therefore come before the final one to the screen.
    dcMem.BitBlt(rectExclude.left - left, rectExclude.top - rectClient.top, rectExclude.Width(),
                 rectExclude.Height(), pDC, rectExclude.left, rectExclude.top, SRCCOPY);
    pDC->BitBlt(left, rectClient.top, width + depth, height + depth, &dcMem, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the destructors run.
    dcMem.SelectObject(oldBitmap);
}

void CRuzaVisualManagerXP::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &m_brMenuBackground);
    // Leaves a one-pixel edge of menu background around the caption.
    rect.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, rect, active ? &m_brHighlight : &m_brBarBackground, NULL);

    constexpr int kMinStrip = 20;
    // The strip is two images wide but at least 20: images of 16 give 32, images of 8 give 20. In
    // a caption 100 wide, a strip of 32 starts 34 pixels in.
    const int stripWidth = std::max(kMinStrip, 2 * CRuzaToolBar::GetMenuImageSize().cx);
    CRect rectStrip = rect;
    rectStrip.left += (rect.Width() - stripWidth) / 2;
    rectStrip.right = rectStrip.left + stripWidth;
    // An active caption gets a frame at the end of this method; the extra pixel keeps the strip
    // clear of it.
    rectStrip.DeflateRect(0, active ? 2 : 1);

    if (m_brGripperHorz.GetSafeHandle() == NULL) {
        CreateGripperBrushes();
    }
    pDC->SetTextColor(active ? sys.colorBarDarkShadow : sys.colorBarShadow);
    pDC->SetBkColor(active ? m_clrHighlight : m_clrBarBackground);
    pDC->FillRect(rectStrip, &m_brGripperHorz);
    if (active) {
        pDC->Draw3dRect(rect, sys.colorBarDarkShadow, sys.colorBarDarkShadow);
    }
}

void CRuzaVisualManagerXP::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode) {
    CRuzaDCStateScope scope(pDC);
    OnFillHighlightedArea(pDC, rect, &m_brBarBackground, NULL);
    OnDrawMenuResizeGripper(pDC, rect, gripperMode, m_clrSeparator);
    // The frame is drawn last so that it stays on top of the fill and the gripper.
    pDC->Draw3dRect(rect, m_clrMenuBackground, m_clrMenuBackground);
}

void CRuzaVisualManagerXP::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted, BOOL,
                                                  BOOL) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    // The rectangle grows upward by one row, and the highlight outline below is placed relative to
    // the grown rectangle.
    rect.top--;
    pDC->FillRect(rect, &GetGlobalData().brushBarFace);
    constexpr int kGlyphDown = 0;
    constexpr int kGlyphUp = 7;
    CRuzaMenuGlyphImages::DrawCentered(pDC, scrollDown ? kGlyphDown : kGlyphUp, rect,
                                       CRuzaMenuGlyphImages::StateFromColor(sys.colorBarFace, TRUE));
    if (highlighted) {
        CRuzaScopedPen pen(*pDC, sys.colorBarShadow);
        // RoundRect fills its interior with the current brush, which would cover the arrow just
        // drawn. The null brush leaves only the outline.
        pDC->SelectStockObject(NULL_BRUSH);
        rect.DeflateRect(1, 1);
        pDC->RoundRect(rect, CPoint(2, 2));
    }
}

void CRuzaVisualManagerXP::OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect, CBrush*&) {
    const BOOL disabled = (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0;
    CRuzaDCStateScope scope(pDC);
    rect.DeflateRect(1, 0);
    // A disabled item is filled with the menu's own background but still gets the border below, so
    // it shows as an outline without a highlight.
    OnFillHighlightedArea(pDC, rect, disabled ? &m_brMenuBackground : &m_brHighlight, button);
    pDC->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

void CRuzaVisualManagerXP::OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) {
    rect.left--;
    // Covers the image column only and is measured from the shifted left edge: with left at 0,
    // images of 16 and a margin of 3, the band runs from -1 to 23.
    rect.right = rect.left + CRuzaToolBar::GetMenuImageSize().cx + 2 * GetMenuImageMargin() + 2;
    pDC->FillRect(rect, &m_brRarelyUsedBackground);
}

// ---------------------------------------------------------------- combo and edit boxes

void CRuzaVisualManagerXP::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL dropped,
                                                 BOOL highlighted, CRuzaToolbarComboBoxButton*) {
    const CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    if (dropped || highlighted) {
        // A dropped button uses the pressed brush whether or not it is highlighted as well.
        OnFillHighlightedArea(pDC, rect, dropped ? &m_brHighlightPressed : &m_brHighlight, NULL);
        if (CRuzaToolBarImages::IsDrawOnGlass()) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawLine(rect.left, rect.top, rect.left, rect.bottom, m_clrHighlightBorder);
        } else {
            pDC->SelectObject(HighlightBorderPen());
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.left, rect.bottom);
        }
    } else {
        pDC->FillRect(rect, &GetGlobalData().brushBarFace);
        baselook::FrameGlassAware(pDC, rect, sys.colorBarWindow);
    }
    int state = CRuzaMenuGlyphImages::stateBlack;
    // Disabled wins over the other states. White needs both dropped and highlighted; a button that
    // is only dropped keeps the black arrow.
    if (disabled) {
        state = CRuzaMenuGlyphImages::stateGrey;
    } else if (dropped && highlighted) {
        state = CRuzaMenuGlyphImages::stateWhite;
    }
    // Glyph 0 is the same down arrow that OnDrawMenuScrollButton names kGlyphDown.
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, rect, state);
}

void CRuzaVisualManagerXP::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL highlighted, BOOL droppedDown,
                                             CRuzaToolbarComboBoxButton*) {
    // An idle combo box has no border of its own, except in high contrast, where it is drawn in
    // every state.
    if (!droppedDown && !highlighted && !GetGlobalData().IsHighContrast()) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    rect.DeflateRect(1, 1);
    baselook::FrameGlassAware(pDC, rect, m_clrHighlightBorder);
}

void CRuzaVisualManagerXP::OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton*, BOOL drawBorder,
                                            BOOL) {
    if (drawBorder) {
        CRuzaDCStateScope scope(pDC);
        pDC->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
}

// ---------------------------------------------------------------- toolbar buttons

void CRuzaVisualManagerXP::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    // The normal state paints nothing, so the bar background shows through.
    if (state != kButtonStatePushed && state != kButtonStateHot) {
        return;
    }
    // While toolbars are being customized, only locked buttons still show a highlight.
    if (CRuzaToolBar::IsCustomizeMode() && !button->IsLockedButton()) {
        return;
    }
    const BOOL menuItem = IsMenuItem(button);
    // The switch governs toolbar buttons alone; menu items are filled even when it is off.
    if (!menuItem && !m_bEnableToolbarButtonFill) {
        return;
    }
    const BOOL menuButton = button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton));
    const BOOL checked = (button->GetStyle() & CRuzaToolbarButton::kStyleChecked) != 0;

    // Each later rule overrides the earlier ones.
    CBrush* brush = (button->GetStyle() & CRuzaToolbarButton::kStylePressed) != 0 && !menuItem ? &m_brHighlightPressed
                                                                                               : &m_brHighlight;
    // A dropped button takes the bar colour and the extended rectangle, as OnDrawButtonBorder does
    // for the outline, so button and open menu look like one piece.
    if (menuButton && !menuItem && button->IsDroppedDown()) {
        ExtendMenuButtonRect(static_cast<CRuzaToolbarMenuButton*>(button), rect);
        brush = &m_brBarBackground;
    }
    if (checked) {
        brush = state == kButtonStateHot ? &m_brHighlightPressed : &m_brHighlightChecked;
    }
    // This rule comes last and so wins: a checked, disabled menu button that is hot goes from the
    // highlight brush to the pressed one and ends with the menu background.
    if (menuButton && (button->GetStyle() & CRuzaToolbarButton::kStyleDisabled) != 0) {
        brush = &m_brMenuBackground;
    }
    // Unchecked buttons leave a pixel on each side for the border; a checked one is filled right
    // to the edge.
    if (!checked) {
        rect.DeflateRect(1, 1);
    }
    CRuzaDCStateScope scope(pDC);
    OnFillHighlightedArea(pDC, rect, brush, button);
}

void CRuzaVisualManagerXP::OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    if (state != kButtonStatePushed && state != kButtonStateHot) {
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    const BOOL menuItem = IsMenuItem(button);
    const BOOL checked = (button->GetStyle() & CRuzaToolbarButton::kStyleChecked) != 0;
    COLORREF clr = m_clrHighlightBorder;
    CRuzaDCStateScope scope(pDC);

    BOOL droppedMenuButton = FALSE;
    if (button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton)) && !menuItem && button->IsDroppedDown()) {
        auto* menuButton = static_cast<CRuzaToolbarMenuButton*>(button);
        CRuzaPopupMenu* popup = menuButton->GetPopupMenu();
        // A popup that exists but is not yet showing does not count, and the button then keeps its
        // ordinary highlight border.
        if (popup != NULL && popup->GetSafeHwnd() != NULL && (popup->IsWindowVisible() || popup->IsShown())) {
            droppedMenuButton = TRUE;
            // The button is outlined in the menu's border colour, so its outline continues that of
            // the menu, whose frame OnDrawMenuBorder opens at the button.
            clr = m_clrMenuBorder;
            ExtendMenuButtonRect(menuButton, rect);
            const BOOL mirrored = (popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
            if (m_bMenuButtonShadow && !mirrored && CRuzaPopupMenu::m_bMenuShadows && !CRuzaToolBar::IsCustomizeMode() &&
                sys.bitsPerPixel > 8 && !sys.IsHighContrast() && !popup->IsRightAlign()) {
                CRuzaDrawManager dm(*pDC);
                dm.DrawShadow(rect, m_nMenuShadowDepth, 100, 75, NULL, NULL, m_clrPopupShadow, TRUE);
            }
        }
    }
    if (state == kButtonStatePushed && !menuItem && !droppedMenuButton) {
        constexpr int kMinSide = 5;
        // The pressed colour applies only if one is set and both sides exceed 5 pixels: a button
        // of 5 by 20 keeps the highlight border.
        if (m_clrPressedBorder != kNoColor && !checked && rect.Width() > kMinSide && rect.Height() > kMinSide) {
            clr = m_clrPressedBorder;
        }
    }
    if (menuItem && checked) {
        if ((button->GetStyle() & CRuzaToolbarButton::kStyleMarked) != 0 && m_clrPressedBorder != kNoColor) {
            clr = m_clrPressedBorder;
        }
        // The frame reaches one row lower, so where checked items lie directly below one another
        // the neighbouring frames overlap instead of doubling.
        rect.bottom++;
    }
    baselook::FrameGlassAware(pDC, rect, clr);
}

void CRuzaVisualManagerXP::OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton*, CRect rect, int,
                                                  BOOL horizontal) {
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(HighlightBorderPen());
    pDC->MoveTo(rect.left, rect.top);
    // Draws just the one line that divides the button from its drop-down part: the left edge on a
    // horizontal bar, the top edge otherwise.
    if (horizontal) {
        pDC->LineTo(rect.left, rect.bottom);
    } else {
        pDC->LineTo(rect.right, rect.top);
    }
}

// ---------------------------------------------------------------- customize list

COLORREF CRuzaVisualManagerXP::OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected) {
    CRuzaDCStateScope scope(pDC);
    if (selected) {
        if (m_bEnableToolbarButtonFill) {
            // With button fill on, the selection starts at the left edge of the list, whatever
            // left edge the caller passed.
            rect.left = 0;
        }
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, NULL);
        pDC->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        // The returned text colour has to suit the fill: a contrast colour on the highlight, and
        // the normal bar text on the plain background below.
        return GetContrastTextColor();
    }
    pDC->FillRect(rect, &m_brMenuBackground);
    CRect rectImages = rect;
    // The margin counts once here, not twice as in OnHighlightRarelyUsedMenuItems: images of 16
    // and a margin of 3 give a column 21 wide.
    rectImages.right = rectImages.left + CRuzaToolBar::GetMenuImageSize().cx + GetMenuImageMargin() + 2;
    pDC->FillRect(rectImages, &m_brBarBackground);
    return GetGlobalData().colorBarText;
}

void CRuzaVisualManagerXP::OnDrawMenuArrowOnCustomizeList(CDC* pDC, CRect rect, BOOL) {
    constexpr int kArrowGlyph = 14;
    CRect rectArrow = rect;
    rectArrow.left = rectArrow.right - CRuzaMenuGlyphImages::GetSize().cx;
    CRuzaDCStateScope scope(pDC);
    CRuzaMenuGlyphImages::DrawCentered(pDC, kArrowGlyph, rectArrow,
                                       CRuzaMenuGlyphImages::StateFromColor(m_clrHighlight, TRUE));
    constexpr int kDarkChannel = 128;
    // One channel under 128 is enough to count as dark: RGB(255, 200, 100) gets a white line
    // because of its blue value, while RGB(180, 190, 210) gets a black one.
    const BOOL dark = GetRValue(m_clrHighlight) < kDarkChannel || GetGValue(m_clrHighlight) < kDarkChannel ||
                      GetBValue(m_clrHighlight) < kDarkChannel;
    CRuzaScopedPen pen(*pDC, dark ? RGB(255, 255, 255) : RGB(0, 0, 0));
    pDC->MoveTo(rectArrow.left - 1, rect.top + 2);
    pDC->LineTo(rectArrow.left - 1, rect.bottom - 2);
}

// ---------------------------------------------------------------- floating frames

COLORREF CRuzaVisualManagerXP::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame,
                                                      BOOL active) {
    // The reference is not const because FillRect takes a pointer to a modifiable brush.
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaDCStateScope scope(pDC);
    CRuzaBaseControlBar* bar = frame != NULL ? frame->GetControlBar() : NULL;
    if (bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaBaseToolBar))) {
        pDC->FillRect(rect, &m_brFloatingFrame);
        // The frame colour may come from the desktop's theme: the text
        // moves only as far as it must to read on it.
        LOGBRUSH fill{};
        m_brFloatingFrame.GetLogBrush(&fill);
        return ReadableOn(sys.colorBarHighlight, fill.lbColor, 3.0);
    }
    if (frame != NULL && frame->IsKindOf(RUNTIME_CLASS(CRuzaTaskPaneMiniFrameWnd))) {
        pDC->FillRect(rect, &sys.brushBarFace);
        return sys.colorBarText;
    }
    // Reached for the remaining frames and also when there is no frame; these follow the system
    // caption colours.
    pDC->FillRect(rect, active ? &sys.brushActiveCaption : &sys.brushInactiveCaption);
    return active ? sys.colorCaptionText : sys.colorInactiveCaptionText;
}

// The two rings of a floating frame: the outer one in the floating-frame
// brush, the inner one (without its corner pixels) in the second brush.
static void DrawFrameRings(CDC* pDC, CRect border, CRect sizes, CBrush* outer, CBrush* inner) {
    CRuzaDCStateScope scope(pDC);
    pDC->SelectObject(outer);
    {
        const int l = border.left, t = border.top, r = border.right, b = border.bottom;
        // The four strips overlap at the corners, which does no harm because they use the same
        // brush. The sizes rectangle holds four thicknesses, not a position.
        pDC->PatBlt(l, t, sizes.left, b - t, PATCOPY);
        pDC->PatBlt(l, t, r - l, sizes.top, PATCOPY);
        pDC->PatBlt(r - sizes.right, t, sizes.right, b - t, PATCOPY);
        pDC->PatBlt(l, b - sizes.bottom, r - l, sizes.bottom, PATCOPY);
    }
    // Both deflate as rectangles, as the frames have always done: the left
    // and top thicknesses grow while the right and bottom ones shrink.
    border.DeflateRect(2, 2);
    // With a thickness of 4 on all sides, left and top become 6 while right and bottom become 2.
    sizes.DeflateRect(2, 2);
    pDC->SelectObject(inner);
    const int l = border.left, t = border.top, r = border.right, b = border.bottom;
    // Upright strips skip the first and last row, level ones the first and last column. With the
    // inner ring starting at (2, 2), the left strip begins at row 3 and the top strip at column 3,
    // so that corner pixel keeps what was there before.
    pDC->PatBlt(l, t + 1, sizes.left, b - t - 2, PATCOPY);
    pDC->PatBlt(l + 1, t, r - l - 2, sizes.top, PATCOPY);
    pDC->PatBlt(r - sizes.right, t + 1, sizes.right, b - t - 2, PATCOPY);
    pDC->PatBlt(l + 1, b - sizes.bottom, r - l - 2, sizes.bottom, PATCOPY);
}

void CRuzaVisualManagerXP::OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder,
                                                 CRect rectBorderSize) {
    // Only task pane frames get the two rings here; other frames, and a missing one, go to the
    // base class.
    if (frame == NULL || !frame->IsKindOf(RUNTIME_CLASS(CRuzaTaskPaneMiniFrameWnd))) {
        CRuzaVisualManager::OnDrawMiniFrameBorder(pDC, frame, rectBorder, rectBorderSize);
        return;
    }
    DrawFrameRings(pDC, rectBorder, rectBorderSize, &m_brFloatingFrame, &GetGlobalData().brushLight);
}

void CRuzaVisualManagerXP::OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar*, CRect rectBorder,
                                                       CRect rectBorderSize) {
    // The inner ring takes the bar face colour, unlike the light brush used for task pane frames
    // and app bars, so it blends with a toolbar's face.
    DrawFrameRings(pDC, rectBorder, rectBorderSize, &m_brFloatingFrame, &GetGlobalData().brushBarFace);
}

void CRuzaVisualManagerXP::OnDrawAppBarBorder(CDC* pDC, CRuzaAppBarWnd*, CRect rectBorder, CRect rectBorderSize) {
    DrawFrameRings(pDC, rectBorder, rectBorderSize, &m_brFloatingFrame, &GetGlobalData().brushLight);
}
