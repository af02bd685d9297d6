// The Office 2007 look's tabs, task panes, header controls, grid headers,
// check boxes and radio buttons. Each draws from the style and hands its
// arguments to the look it derives from when it cannot.
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/src/LookPaint.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/foundation/RuzaDCStateScope.h"

#include <algorithm>

namespace {

// All 32 bits set. RGB() leaves the top byte at zero, so no colour built with it can equal this
// value, and it can stand for "no colour given" in the tests below.
constexpr COLORREF kPanes2007Unset = (COLORREF)-1;

// A line from (x1, y1) to (x2, y2), the end point left out.
void Panes2007Line(CDC* pDC, int x1, int y1, int x2, int y2, CPen* pen) {
    // The old pen goes back before returning because a pen must not be destroyed while it is
    // selected; the colour overload below destroys its pen right after this call.
    CPen* old = pDC->SelectObject(pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
}

void Panes2007Line(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
    // The pen lives only for this call. The other overload has already taken it out of the device
    // context when the destructor runs.
    CPen pen(PS_SOLID, 1, clr);
    Panes2007Line(pDC, x1, y1, x2, y2, &pen);
}

// A hue-keeping shade: saturation and value multiplied, each capped at 1.
COLORREF Panes2007Shade(COLORREF clr, double saturation, double value) {
    double h = 0, s = 0, v = 0;
    CRuzaDrawManager::RGBToHSV(clr, &h, &s, &v);
    // Hue passes through untouched. A saturation of 0.7 times 1.6 gives 1.12 and is held at 1.0,
    // so a strong base colour loses contrast to its shades instead of leaving the valid range.
    return CRuzaDrawManager::HSVToRGB(h, std::min(1.0, s * saturation), std::min(1.0, v * value));
}

// Blue or green made light: lightness at least 0.85, then 0.3 less.
COLORREF Panes2007Lightened(COLORREF clr) {
    double h = 0, l = 0, s = 0;
    CRuzaDrawManager::RGBToHLS(clr, &h, &s, &l);
    // The result lies between 0.55 and 0.70 for any input. Pure blue has lightness 0.5, is raised
    // to 0.85 and comes out at 0.55. The two converters take lightness and saturation in different
    // orders, so keep the argument lists as they are.
    l = std::max(l, 0.85) - 0.3;
    return CRuzaDrawManager::HLSToRGB(h, l, s);
}

}  // namespace

// ==================================================================== tab windows

BOOL CRuzaVisualManager2007::IsOwnTabStyle(const CRuzaBaseTabWnd* tabs, BOOL pointerAllowed) const {
    // Decides whether this look paints the tab window itself. NULL is refused first, so a caller
    // that gets TRUE may use the pointer without a test of its own. The painting methods pass
    // FALSE for pointerAllowed and leave pointer tabs to the base look; GetTabHorzOffset and
    // OnEraseTabsFrame pass TRUE.
    if (tabs == NULL || tabs->IsDialogControl() || tabs->IsNotebookStyle() || tabs->HasTabColors() ||
        tabs->IsSlantedStyle() || tabs->IsTrapezoidStyle()) {
        return FALSE;
    }
    return pointerAllowed || !tabs->IsPointerStyle();
}

// Paints the strip behind the tabs. Flat tabs take image 0 of their renderer, while 3D tabs take
// the frame gradient. OnFillTabButton calls this again to repeat the strip behind a button.
void CRuzaVisualManager2007::OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    if (pDC == NULL || !IsDrawable() || !IsOwnTabStyle(tabs, FALSE)) {
        CRuzaVisualManager2003::OnEraseTabsArea(pDC, rect, tabs);
        return;
    }
    const BOOL bottom = tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM;
    if (tabs->IsFlatTab()) {
        // Index 0 holds the images for tabs at the top and index 1 those for tabs at the bottom;
        // the 3D renderers are indexed the same way.
        CRuzaControlRenderer& renderer = m_tab.m_ctrlTabFlat[bottom ? 1 : 0];
        if (!renderer.IsValid()) {
            CRuzaVisualManager2003::OnEraseTabsArea(pDC, rect, tabs);
            return;
        }
        renderer.Draw(pDC, rect, 0);
        return;
    }
    // The two frame colours swap places with the tab location, so a strip at the bottom is the
    // mirror image of one at the top.
    if (bottom) {
        looks2007paint::Gradient(pDC, rect, m_clrFrameFrom, m_clrFrameTo, TRUE);
    } else {
        looks2007paint::Gradient(pDC, rect, m_clrFrameTo, m_clrFrameFrom, TRUE);
    }
}

void CRuzaVisualManager2007::OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) {
    if (pDC == NULL || !IsDrawable() || !IsOwnTabStyle(tabs, FALSE)) {
        CRuzaVisualManager2003::OnDrawTab(pDC, rectTab, tab, active, tabs);
        return;
    }
    const BOOL bottom = tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM;
    const BOOL highlighted = tab == tabs->GetHighlightedTab();
    // A colour set on the tab itself wins. The style's colours are used further down only while
    // this is still unset.
    COLORREF clrText = tabs->GetTabTextColor(tab);
    if (!tabs->IsFlatTab()) {
        CRuzaControlRenderer& renderer = m_tab.m_ctrlTab3D[bottom ? 1 : 0];
        if (!renderer.IsValid()) {
            CRuzaVisualManager2003::OnDrawTab(pDC, rectTab, tab, active, tabs);
            return;
        }
        if (clrText == kPanes2007Unset) {
            clrText = active ? m_tab.m_clrTab3DTextActive : highlighted ? m_tab.m_clrTab3DTextHighlighted : m_tab.m_clrTab3DTextInactive;
        }
        // Image 0 is a plain tab, 1 a highlighted one, 3 the active one and 4 the active one while
        // highlighted. OnFillTab uses a different numbering for the older types.
        renderer.Draw(pDC, rectTab, (active ? 3 : 0) + (highlighted ? 1 : 0));
        if (tabs->IsDialogControl()) {
            clrText = GetGlobalData().colorButtonText;
        }
        OnDrawTabContent(pDC, rectTab, tab, active, tabs, clrText);
        return;
    }
    CRuzaControlRenderer& renderer = m_tab.m_ctrlTabFlat[bottom ? 1 : 0];
    // Tested before anything is drawn, because DrawFlatTabShape2007 uses the same renderer without
    // checking it.
    if (!renderer.IsValid()) {
        CRuzaVisualManager2003::OnDrawTab(pDC, rectTab, tab, active, tabs);
        return;
    }
    DrawFlatTabShape2007(pDC, rectTab, active, highlighted, bottom);
    if (clrText == kPanes2007Unset) {
        clrText = active ? m_tab.m_clrTabFlatTextActive : highlighted ? m_tab.m_clrTabFlatTextHighlighted : m_tab.m_clrTabFlatTextInactive;
    }
    // The style's own flat tab colour may be unset as well, so a second test falls back to the bar
    // text colour.
    if (clrText == kPanes2007Unset) {
        clrText = GetGlobalData().colorBarText;
    }
    CRect rectContent = rectTab;
    if (!bottom) {
        // The right edge of a top tab slants, so the content gives up half the tab's height there:
        // a tab 20 high loses 10 pixels of width, which keeps the text off the slope.
        rectContent.right -= rectTab.Height() / 2;
    }
    // The text colour is both selected into the device context and passed as an argument, and the
    // caller's colour is put back afterwards.
    const COLORREF previous = pDC->SetTextColor(clrText);
    OnDrawTabContent(pDC, rectContent, tab, active, tabs, clrText);
    pDC->SetTextColor(previous);
}

// Draws one flat tab as a four-sided shape with a slanted right edge: clip to the polygon, fill
// with the renderer's image, then draw the slope with the outer and inner pens. The caller must
// have checked that the renderer for this location is valid.
void CRuzaVisualManager2007::DrawFlatTabShape2007(CDC* pDC, CRect rectTab, BOOL active, BOOL highlighted,
                                                  BOOL bottom) {
    const int height = rectTab.bottom - rectTab.top;
    CRuzaDCStateScope scope(pDC);
    CRgn shape;
    if (!bottom) {
        // The slope moves right by about the tab's height. For a tab at (0, 0) with right 100 and
        // bottom 20 the corners are (0, 21), (0, 0), (81, 0) and (101, 21). A polygon region
        // leaves out its right and bottom edges, hence the extra pixels.
        const POINT points[] = {{rectTab.left, rectTab.bottom + 1},
                                {rectTab.left, rectTab.top},
                                {rectTab.right - height + 1, rectTab.top},
                                {rectTab.right + 1, rectTab.bottom + 1}};
        shape.CreatePolygonRgn(points, 4, WINDING);
    } else {
        // The same shape turned over, wide at the top and narrow at the bottom. With right 100 and
        // bottom 20 the slope runs from (101, 0) to (80, 22).
        const POINT points[] = {{rectTab.left, rectTab.bottom + 2},
                                {rectTab.left, rectTab.top},
                                {rectTab.right + 1, rectTab.top},
                                {rectTab.right - (rectTab.bottom + 1 - rectTab.top) + 1, rectTab.bottom + 2}};
        shape.CreatePolygonRgn(points, 4, WINDING);
        // The rectangle moves down only after the region has been built from its old position, so
        // the image and the edge lines sit one pixel lower within the shape. The height does not
        // change.
        rectTab.OffsetRect(0, 1);
    }
    // Within the caller's clip; the scope gives the caller's clip back.
    pDC->SelectClipRgn(&shape, RGN_AND);
    // The choice covers both flags: image 2 for a tab that is active or highlighted, 1 for the
    // rest. Image 0 is the strip that OnEraseTabsArea draws.
    m_tab.m_ctrlTabFlat[bottom ? 1 : 0].Draw(pDC, rectTab, active || highlighted ? 2 : 1);
    CPen& outer = m_tab.m_penTabFlatOuter[active ? 1 : 0];
    CPen& inner = m_tab.m_penTabFlatInner[active ? 1 : 0];
    if (!bottom) {
        const int h = rectTab.Height();
        // A pen without a handle has not been created by the style, and its line is simply left
        // out. The outer pen follows the edge of the shape and the inner one runs just beside it.
        if (outer.GetSafeHandle() != NULL) {
            Panes2007Line(pDC, rectTab.right - h, rectTab.top, rectTab.right, rectTab.bottom, &outer);
        }
        if (inner.GetSafeHandle() != NULL) {
            Panes2007Line(pDC, rectTab.right - h, rectTab.top + 1, rectTab.right - 1, rectTab.bottom, &inner);
        }
    } else {
        const int h = rectTab.bottom - rectTab.top;
        if (outer.GetSafeHandle() != NULL) {
            Panes2007Line(pDC, rectTab.right + 1, rectTab.top, rectTab.right - h, rectTab.bottom + 1, &outer);
        }
        if (inner.GetSafeHandle() != NULL) {
            Panes2007Line(pDC, rectTab.right - 1, rectTab.top + 1, rectTab.right - h, rectTab.bottom, &inner);
        }
    }
}

// Fills a 3D tab's background without its text. The brush is used only when the base look takes
// over, since the style's image replaces it.
void CRuzaVisualManager2007::OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active,
                                      const CRuzaBaseTabWnd* tabs) {
    // Worked out before the tests below, so it must cope with a NULL tab window itself.
    const BOOL bottom = tabs != NULL && tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM;
    if (pDC == NULL || !IsDrawable() || !IsOwnTabStyle(tabs, FALSE) || tabs->IsFlatTab() ||
        !m_tab.m_ctrlTab3D[bottom ? 1 : 0].IsValid()) {
        CRuzaVisualManager2003::OnFillTab(pDC, rect, brush, tab, active, tabs);
        return;
    }
    const BOOL highlighted = tab == tabs->GetHighlightedTab();
    const BOOL older = m_nType < 20;
    // On types below 20 a plain tab gets no image, so what is already behind it stays visible.
    if (older && !active && !highlighted) {
        return;
    }
    // For types below 20 a highlighted tab gives -1 + 1 = 0, an active one 2 and both together 3.
    // From 20 on the same cases give 1, 3 and 4, and a plain tab 0. The -1 never reaches the cast
    // on its own, because the early return above has taken out the plain tab.
    const int index = (active ? (older ? 2 : 3) : (older ? -1 : 0)) + (highlighted ? 1 : 0);
    m_tab.m_ctrlTab3D[bottom ? 1 : 0].Draw(pDC, rect, (UINT)index);
}

COLORREF CRuzaVisualManager2007::GetTabBackColor(const CRuzaBaseTabWnd* tabs, int tab, BOOL active) {
    // The look answers the text colour of the tab asked about.
    if (!IsDrawable() || tabs == NULL || tabs->IsDialogControl() || tabs->IsPointerStyle()) {
        return CRuzaVisualManager2003::GetTabBackColor(tabs, tab, active);
    }
    // A negative index asks about no tab in particular, so the tab window is not queried for it.
    const COLORREF own = tab >= 0 ? tabs->GetTabTextColor(tab) : kPanes2007Unset;
    if (own != kPanes2007Unset) {
        return own;
    }
    // The style's text colour applies only where the tab has no background of its own, because it
    // is chosen to go with the style's background.
    if (!tabs->IsNotebookStyle() && (tab < 0 || tabs->GetTabBkColor(tab) == kPanes2007Unset)) {
        return active ? m_tab.m_clrTabTextActive : m_tab.m_clrTabTextInactive;
    }
    // Notebook tabs and tabs with their own background get no colour from the style. The caller
    // has to be ready for the unset value, as OnDrawTabButton is.
    return kPanes2007Unset;
}

int CRuzaVisualManager2007::GetTabHorzOffset(const CRuzaBaseTabWnd* tabs) {
    if (!IsDrawable() || !IsOwnTabStyle(tabs, TRUE)) {
        return CRuzaVisualManager2003::GetTabHorzOffset(tabs);
    }
    if (tabs->IsFlatTab()) {
        // Room for the slanted edge: half the strip's height less 2, so a strip 22 high gives 9.
        return m_tab.m_ctrlTabFlat[0].IsValid() ? tabs->GetTabsHeight() / 2 - 2 : 0;
    }
    // Half of the 3D image's right side margin. The renderer for top tabs is asked wherever the
    // tabs are, so the offset does not depend on the location.
    return m_tab.m_ctrlTab3D[0].IsValid() ? m_tab.m_ctrlTab3D[0].GetParams().m_rectSides.right / 2 : 0;
}

BOOL CRuzaVisualManager2007::OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    if (pDC == NULL || !IsDrawable() || !IsOwnTabStyle(tabs, TRUE)) {
        return CRuzaVisualManager2003::OnEraseTabsFrame(pDC, rect, tabs);
    }
    if (!tabs->IsFlatTab()) {
        // Nothing has been painted for 3D tabs at this point; FALSE tells the caller so. The flat
        // case below paints the frame and returns TRUE.
        return FALSE;
    }
    pDC->FillRect(rect, &GetGlobalData().brushWindow);
    if (tabs->GetLocation() != CRuzaBaseTabWnd::LOCATION_BOTTOM) {
        // The line sits one pixel below the strip: with rect.top at 0 and tabs 22 high it is drawn
        // at y = 23. Tabs at the bottom get no such line.
        const int y = rect.top + 1 + tabs->GetTabsHeight();
        Panes2007Line(pDC, rect.left, y, rect.right, y, m_tab.m_clrTabFlatBlack);
    }
    return TRUE;
}

void CRuzaVisualManager2007::OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) {
    // The downcast gives NULL when the button's parent is not a CRuzaTabWnd, and such a button is
    // then left to the base look.
    CRuzaTabWnd* tabs = button != NULL ? DYNAMIC_DOWNCAST(CRuzaTabWnd, button->GetParent()) : NULL;
    if (pDC == NULL || !IsDrawable() || tabs == NULL || !IsOwnTabStyle(tabs, FALSE) || tabs->IsFlatTab()) {
        CRuzaVisualManager2003::OnFillTabButton(pDC, rect, button);
        return;
    }
    // A button that is not highlighted draws nothing, so the strip behind it shows through.
    if (!button->IsHighlighted()) {
        return;
    }
    {
        // The tab area's background behind the button, inside the caller's
        // clip; the caller's clip comes back with the scope.
        CRuzaDCStateScope scope(pDC);
        CRgn clip;
        clip.CreateRectRgnIndirect(rect);
        pDC->SelectClipRgn(&clip, RGN_AND);
        // The strip is what remains of the client area outside the window area: below it for tabs
        // at the bottom, above it otherwise.
        CRect client, wndArea;
        tabs->GetClientRect(client);
        tabs->GetWndArea(wndArea);
        if (tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM) {
            client.top = wndArea.bottom;
        } else {
            client.bottom = wndArea.top;
        }
        CRect rectButton;
        button->GetWindowRect(rectButton);
        tabs->ScreenToClient(rectButton);
        // Shifts the strip from the tab window's coordinates to those of rect. If the button
        // stands at (200, 2) in the tab window and rect starts at (0, 0), the strip moves by
        // (-200, -2). The gradient behind the button then continues the one around it.
        client.OffsetRect(rect.left - rectButton.left, rect.top - rectButton.top);
        OnEraseTabsArea(pDC, client, tabs);
    }
    // Drawn after the scope has ended, so the clip set for the strip no longer applies. Image 2 is
    // the pressed button and 1 the highlighted one.
    m_toolBar.m_ctrlToolBarBtn.Draw(pDC, rect, button->IsPushed() && button->IsHighlighted() ? 2 : 1);
}

void CRuzaVisualManager2007::OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState,
                                                  CRuzaTabWnd* tabs) {
    if (pDC == NULL || !IsDrawable() || button == NULL) {
        CRuzaVisualManager2003::OnDrawTabButtonBorder(pDC, rect, button, drawState, tabs);
        return;
    }
    // A button at rest has no border. The rectangle comes in by reference but is not changed here,
    // so the caller's glyph area stays the same.
    if (button->IsPushed() || button->IsHighlighted()) {
        looks2007paint::Frame(pDC, rect, GetGlobalData().colorBarDarkShadow);
    }
}

int CRuzaVisualManager2007::GetTabButtonGlyphState(const CRuzaTabWnd* tabs, int state) {
    // Only a request for dark grey is reconsidered; the other states go to the base look
    // unchanged.
    if (!IsDrawable() || tabs == NULL || tabs->IsFlatTab() || state != CRuzaMenuGlyphImages::stateDarkGrey) {
        return CRuzaVisualManager2003::GetTabButtonGlyphState(tabs, state);
    }
    // The styles' dark grey is a muted grey, paler on the tab area than the
    // black the disabled arrows are outlined in: an enabled glyph takes
    // whichever of the two stands out more on the area behind it.
    COLORREF backs[2] = {m_clrFrameFrom, m_clrFrameTo};
    // Outside this look's own tab styles the strip is not painted with the frame gradient, so the
    // comparison uses the plain button face for both ends.
    if (!IsOwnTabStyle(tabs, FALSE)) {
        backs[0] = backs[1] = GetGlobalData().colorButtonFace;
    }
    auto weakest = [&](int glyphState) {
        return ContrastOnGradient(CRuzaMenuGlyphImages::GetStateColor(glyphState), backs[0], backs[1]);
    };
    // The comparison is strict: when both are equally visible, the requested grey stays.
    return weakest(CRuzaMenuGlyphImages::stateBlack) > weakest(state) ? CRuzaMenuGlyphImages::stateBlack : state;
}

void CRuzaVisualManager2007::OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, int glyph,
                                            BOOL highlighted, BOOL pressed, BOOL disabled) {
    if (pDC == NULL || !IsDrawable() || tabs == NULL) {
        // The fallback goes straight to the XP look and skips the 2003 one, as does the
        // highlighted fill further down.
        CRuzaVisualManagerXP::OnDrawTabButton(pDC, rect, tabs, glyph, highlighted, pressed, disabled);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    int state = CRuzaMenuGlyphImages::stateBlack;
    // On pointer tabs a button at rest shows glyph 5 whatever glyph was asked for, coloured to
    // suit the bar face. Once highlighted it takes the common path with the requested glyph.
    if (!highlighted && tabs->IsPointerStyle()) {
        CRuzaMenuGlyphImages::DrawCentered(pDC, 5, rect, CRuzaMenuGlyphImages::StateFromColor(sys.colorBarFace));
        return;
    }
    if (!highlighted) {
        // The tab is not an argument. It comes from m_nCurrDrawedTab, which must already hold the
        // tab being drawn, or the glyph is coloured for another tab.
        const int tab = m_nCurrDrawedTab;
        COLORREF clr;
        if (tabs->IsFlatTab()) {
            clr = tab == tabs->GetActiveTab() ? m_tab.m_clrTabFlatTextActive : m_tab.m_clrTabFlatTextInactive;
        } else {
            // Despite its name this returns the text colour, which is what the glyph has to match.
            // It can come back unset, so the bar text colour stands in below.
            clr = GetTabBackColor(tabs, tab, tab == tabs->GetActiveTab());
        }
        if (clr == kPanes2007Unset) {
            clr = sys.colorBarText;
        }
        // Light only when all three channels exceed 100, as the look always had it.
        if (GetRValue(clr) > 100 && GetGValue(clr) > 100 && GetBValue(clr) > 100) {
            // White text turns the glyph silver. A colour such as (90, 200, 200) leaves it black,
            // because one channel is not above 100.
            state = CRuzaMenuGlyphImages::stateSilver;
        }
    } else {
        // The highlight is filled before the glyph and framed after it, so the glyph lies on the
        // fill and the border stays on top.
        CRuzaVisualManagerXP::OnFillHighlightedArea(pDC, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, NULL);
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
    if (highlighted) {
        looks2007paint::Frame(pDC, rect, m_clrHighlightBorder);
    }
}

// ==================================================================== header controls

COLORREF CRuzaVisualManager2007::GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted) {
    if (!IsDrawable() || (header != NULL && !header->IsVisualManagerStyle())) {
        // A header control that does not follow the visual manager goes to the base look. A NULL
        // header is accepted and gets this style's colours.
        return CRuzaVisualManager2003::GetHeaderTextColor(header, pressed, highlighted);
    }
    if (pressed) return m_header.m_clrHeaderPressedText;
    return highlighted ? m_header.m_clrHeaderHighlightedText : m_header.m_clrHeaderNormalText;
}


// Fills the header item's background as well as drawing its border, so it has to run before the
// item's text is drawn. Pressed wins over highlighted when both are set, as it does in
// GetHeaderTextColor.
void CRuzaVisualManager2007::OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                                   BOOL highlighted) {
    if (pDC == NULL || !IsDrawable() || (header != NULL && !header->IsVisualManagerStyle())) {
        CRuzaVisualManager2003::OnDrawHeaderCtrlBorder(header, pDC, rect, pressed, highlighted);
        return;
    }
    COLORREF start = m_header.m_clrHeaderNormalStart, finish = m_header.m_clrHeaderNormalFinish, border = m_header.m_clrHeaderNormalBorder;
    if (pressed) {
        start = m_header.m_clrHeaderPressedStart;
        finish = m_header.m_clrHeaderPressedFinish;
        border = m_header.m_clrHeaderPressedBorder;
    } else if (highlighted) {
        start = m_header.m_clrHeaderHighlightedStart;
        finish = m_header.m_clrHeaderHighlightedFinish;
        border = m_header.m_clrHeaderHighlightedBorder;
    }
    looks2007paint::Gradient(pDC, rect, finish, start, TRUE);
    CPen pen(PS_SOLID, 1, border);
    CPen* old = pDC->SelectObject(&pen);
    // At rest only the right and bottom edges are drawn, which leaves one line between
    // neighbouring items. LineTo leaves out its end point, so the bottom line aims at rect.left -
    // 1 in order to reach rect.left.
    if (!pressed && !highlighted) {
        pDC->MoveTo(rect.right - 1, rect.top);
        pDC->LineTo(rect.right - 1, rect.bottom - 1);
        pDC->LineTo(rect.left - 1, rect.bottom - 1);
    } else {
        // A pressed or highlighted item also gets its left edge, so it stands out from its
        // neighbour. The top stays open, and the last line aims at rect.top - 1 for the same
        // reason as above.
        pDC->MoveTo(rect.right - 1, rect.top);
        pDC->LineTo(rect.right - 1, rect.bottom - 1);
        pDC->LineTo(rect.left, rect.bottom - 1);
        pDC->LineTo(rect.left, rect.top - 1);
    }
    pDC->SelectObject(old);
}

// ==================================================================== task pane

namespace {

// A toolbox group's caption: a light gradient of the toolbar colour with a
// darker bottom line.
void FillToolBoxCaption(CDC* pDC, const CRect& rectCaption, COLORREF toolBarFrom) {
    CRect fill = rectCaption;
    // The inset keeps the outermost pixels out of the gradient; OnDrawTasksPaneGroupCaption draws
    // its frame there afterwards.
    fill.DeflateRect(1, 1);
    fill.bottom--;
    looks2007paint::Gradient(pDC, fill, CRuzaDrawManager::ScaleColor(toolBarFrom, 105),
                             CRuzaDrawManager::ScaleColor(toolBarFrom, 120), TRUE);
    pDC->FillSolidRect(CRect(rectCaption.left + 1, rectCaption.bottom - 1, rectCaption.right - 1, rectCaption.bottom),
                       CRuzaDrawManager::ScaleColor(toolBarFrom, 120));
}

// The collapse glyph in the caption's right square, framed while hot; left
// out when the caption is too small for it.
void DrawGroupCollapseGlyph(CDC* pDC, const CRect& rectCaption, BOOL collapsed, BOOL highlighted) {
    const CRuzaSystemData& sys = GetGlobalData();
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    const int side = rectCaption.Height();
    // The button area is a square as wide as the caption is high, with the glyph centred in it.
    // With the right edge at 200, a height of 24 and a glyph 10 wide, the glyph starts at 200 - 24
    // + 7 = 183.
    CRect rectButton(CPoint(rectCaption.right - side + (side - glyph.cx) / 2, rectCaption.top + (side - glyph.cy) / 2),
                     glyph);
    // A glyph larger than the square would start left of or above the caption, so it is first
    // pushed back to the left and top edges. If it then sticks out on the right or at the bottom,
    // the test below leaves it out.
    rectButton.OffsetRect(std::max(0L, (long)(rectCaption.left - rectButton.left)),
                          std::max(0L, (long)(rectCaption.top - rectButton.top)));
    if (rectButton.right > rectCaption.right || rectButton.bottom > rectCaption.bottom) {
        return;
    }
    if (highlighted) {
        looks2007paint::Frame3d(pDC, rectButton, sys.colorWindow, sys.colorBarShadow);
    }
    // Glyph 0 stands for a collapsed group and 7 for an open one.
    CRuzaMenuGlyphImages::Draw(pDC, collapsed ? 0 : 7, rectButton.TopLeft(), CRuzaMenuGlyphImages::stateBlack);
}

}  // namespace

// Paints a group caption in layers whose order matters: background, frame, icon, text, glyph.
// Toolbox groups differ throughout. They have an expanding box on the left instead of the glyph on
// the right, and their text keeps the bar text colour.
void CRuzaVisualManager2007::OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted,
                                                        BOOL selected, BOOL canCollapse) {
    if (pDC == NULL || group == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawTasksPaneGroupCaption(pDC, group, highlighted, selected, canCollapse);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    const CRuzaTasksPane* pane = group->GetPane();
    const BOOL toolBox = pane != NULL && pane->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxEx));
    const CRect rectCaption = group->GetRect();
    // The font, background mode and text colour selected for the caption text are not put back by
    // hand; that is left to this scope.
    CRuzaDCStateScope scope(pDC);

    // 1. The background, and the expanding box of a toolbox.
    int boxRight = -1;
    if (!toolBox) {
        const BOOL special = group->IsSpecial();
        COLORREF dark, light;
        if (highlighted) {
            dark = special ? m_toolBar.m_clrTaskPaneGroupCaptionHighSpecDark : m_toolBar.m_clrTaskPaneGroupCaptionHighDark;
            light = special ? m_toolBar.m_clrTaskPaneGroupCaptionHighSpecLight : m_toolBar.m_clrTaskPaneGroupCaptionHighLight;
        } else {
            dark = special ? m_clrSpecialCaptionFrom : m_clrGroupCaptionFrom;
            light = special ? m_clrSpecialCaptionTo : m_clrGroupCaptionTo;
        }
        // Types below 20 get one gradient across the caption. Later types get a two-part fill that
        // goes from dark to light and back to dark.
        if (m_nType < 20) {
            looks2007paint::Gradient(pDC, rectCaption, light, dark, TRUE);
        } else {
            looks2007paint::TwoPart(pDC, rectCaption, dark, light, light, dark, FALSE);
        }
    } else {
        FillToolBoxCaption(pDC, rectCaption, m_clrToolBarFrom);
        if (canCollapse) {
            const double scale = sys.GetImageScale();
            // Nine pixels at normal scale. The product is cut to a whole number, so a scale of 1.5
            // gives 13.
            const int side = scale != 1.0 ? (int)(9 * scale) : 9;
            const CRect box(CPoint(rectCaption.left + 6, rectCaption.top + (rectCaption.Height() - side) / 2),
                            CSize(side, side));
            OnDrawExpandingBox(pDC, box, !group->IsCollapsed(), sys.colorBarText);
            // Six pixels of air after the box. With the caption at 0 and a box of 9, the box
            // covers 6 to 15 and the text starts at 21.
            boxRight = box.right + 6;
        }
    }

    // 2. The frame.
    CRect rectFrame = rectCaption;
    if (!toolBox) {
        // The frame of an ordinary group reaches one pixel below the caption; a toolbox caption is
        // framed exactly.
        rectFrame.bottom++;
    }
    looks2007paint::Frame(pDC, rectFrame, m_clrGroupFrame);

    // 3. The icon.
    const BOOL iconDrawn =
        group->GetIcon() != NULL && rectCaption.Width() - rectCaption.Height() > group->GetIconSize().cx;
    if (iconDrawn) {
        OnDrawTasksPaneGroupIcon(pDC, group, 5, highlighted, selected, canCollapse);
    }

    // 4. The text.
    COLORREF clrText = sys.colorBarText;
    if (!toolBox) {
        const BOOL special = group->IsSpecial();
        // The hot text colour needs a group that can collapse. The background above follows the
        // highlight alone, so a fixed group changes its background but keeps its normal text
        // colour.
        if (canCollapse && highlighted) {
            clrText = group->GetTextHotColor();
            if (clrText == kPanes2007Unset) {
                clrText = special ? m_toolBar.m_clrTaskPaneGroupCaptionTextSpecHighlighted : m_toolBar.m_clrTaskPaneGroupCaptionTextHighlighted;
            }
        } else {
            clrText = group->GetTextColor();
            // A colour set on the group wins, and the style's colour fills in for an unset one.
            // The hot colour above works the same way.
            if (clrText == kPanes2007Unset) {
                clrText = special ? m_toolBar.m_clrTaskPaneGroupCaptionTextSpecNormal : m_toolBar.m_clrTaskPaneGroupCaptionTextNormal;
            }
        }
    }
    // The pane's own indent counts unless it is -1, which means not set; then the look's default
    // applies. The top margin follows the same rule.
    const int horzMargin = pane != NULL && pane->GetCaptionTextIndent() != -1 ? pane->GetCaptionTextIndent()
                                                                                  : m_nGroupCaptionHorzOffset;
    const int vertMargin = pane != NULL && pane->GetCaptionTextTop() != -1 ? pane->GetCaptionTextTop()
                                                                                  : m_nGroupCaptionVertOffset;
    CRect rectText = rectCaption;
    // The text starts after the box if there is one, otherwise after the icon or the margin. With
    // an icon 16 wide that is 5 + 16 + 5 = 26 pixels from the caption's left edge.
    rectText.left = boxRight >= 0 ? boxRight
                                  : rectCaption.left + 5 + (iconDrawn ? group->GetIconSize().cx + 5 : horzMargin);
    rectText.top = rectCaption.top + vertMargin;
    // Keeps the glyph's square free when the group can collapse. The maximum stops a narrow
    // caption from giving a rectangle whose right edge lies left of its left edge.
    rectText.right = std::max(rectText.left, rectCaption.right - (canCollapse ? rectCaption.Height() : horzMargin));
    // SelectObject wants a non-const font, while the system data is held by const reference here.
    // The font is only selected, not changed, and still belongs to the system data.
    pDC->SelectObject(const_cast<CFont*>(&sys.fontBold));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    pDC->DrawText(group->GetName(), rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);

    // 5. The collapse glyph.
    if (canCollapse && !toolBox && !group->GetName().IsEmpty()) {
        DrawGroupCollapseGlyph(pDC, rectCaption, group->IsCollapsed(), highlighted);
    }
}

void CRuzaVisualManager2007::OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons,
                                                BOOL highlighted, BOOL selected) {
    // Only separators are drawn here; ordinary tasks go to the base look even when the style is
    // loaded.
    if (pDC == NULL || task == NULL || !IsDrawable() || !task->IsSeparator()) {
        CRuzaVisualManager2003::OnDrawTasksPaneTask(pDC, task, icons, highlighted, selected);
        return;
    }
    const CRect& rect = task->GetRect();
    // A line one pixel high through the middle: a top of 10 and a height of 8 put it at y = 14. It
    // runs from the group area's colour to the frame colour and back, so it fades out at both
    // ends.
    const int y = rect.top + rect.Height() / 2;
    looks2007paint::TwoPart(pDC, CRect(rect.left, y, rect.right, y + 1), m_toolBar.m_clrTaskPaneGroupAreaLight,
                     m_clrGroupFrame, m_clrGroupFrame, m_toolBar.m_clrTaskPaneGroupAreaLight, FALSE);
}

void CRuzaVisualManager2007::OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph,
                                                        BOOL highlighted) {
    if (pDC == NULL || !IsDrawable() || !m_toolBar.m_ctrlTaskScrollBtn.IsValid()) {
        CRuzaVisualManager2003::OnDrawTasksPaneScrollButton(pDC, rect, borderSize, glyph, highlighted);
        return;
    }
    CRect back = rect;
    // Only the background grows upwards by a pixel. The glyph is still centred in the rectangle
    // the caller gave.
    back.top--;
    m_toolBar.m_ctrlTaskScrollBtn.Draw(pDC, back, highlighted ? 1 : 0);
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, CRuzaMenuGlyphImages::stateBlack);
}

CSize CRuzaVisualManager2007::GetCheckRadioDefaultSize() {
    if (!IsDrawable() || !m_ribbon.m_ctrlRibbonBtnCheck.IsValid()) {
        return CRuzaVisualManager::GetCheckRadioDefaultSize();
    }
    const CSize size = m_ribbon.m_ctrlRibbonBtnCheck.GetParams().m_rectImage.Size();
    // One pixel of margin on each side of the style's check image: an image of 13 by 13 would give
    // 15 by 15. The same size serves radio buttons.
    return CSize(size.cx + 2, size.cy + 2);
}

// ==================================================================== grid

void CRuzaVisualManager2007::OnFillGridRowHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnFillGridRowHeaderBackground(grid, pDC, rect);
        return;
    }
    pDC->FillRect(rect, &GetGlobalData().brushBarFace);
}

void CRuzaVisualManager2007::OnFillGridHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnFillGridHeaderBackground(grid, pDC, rect);
        return;
    }
    // The top row of pixels is left as it was.
    rect.top++;
    pDC->FillRect(rect, &GetGlobalData().brushBarFace);
}

// Paints the whole header item, not just its border: first the gradient, then the separator, then
// the top and bottom lines, which would be covered if they came earlier.
BOOL CRuzaVisualManager2007::OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager2003::OnDrawGridHeaderItemBorder(grid, pDC, rect, pressed);
    }
    const COLORREF start = pressed ? m_planner.m_clrGridHeaderPressedStart : m_planner.m_clrGridHeaderNormalStart;
    const COLORREF finish = pressed ? m_planner.m_clrGridHeaderPressedFinish : m_planner.m_clrGridHeaderNormalFinish;
    const COLORREF border = pressed ? m_planner.m_clrGridHeaderPressedBorder : m_planner.m_clrGridHeaderNormalBorder;
    looks2007paint::Gradient(pDC, rect, finish, start, TRUE);
    const BOOL full = grid != NULL && (grid->GetHeaderFlags() & CRuzaGridCtrl::kHeaderUnused) != 0;
    // The separator normally stops a fifth of the height short at both ends, so in an item 20 high
    // it runs from 4 to 16. With the header flag set it takes the full height.
    const int inset = full ? 0 : rect.Height() / 5;
    if (m_planner.m_penGridSeparator.GetSafeHandle() != NULL) {
        Panes2007Line(pDC, rect.right - 1, rect.top + inset, rect.right - 1, rect.bottom - inset, &m_planner.m_penGridSeparator);
    }
    Panes2007Line(pDC, rect.left, rect.top, rect.right, rect.top, border);
    Panes2007Line(pDC, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, border);
    return FALSE;
}

// The row header counterpart of OnDrawGridHeaderItemBorder, turned by a quarter: the gradient
// direction changes, the border lines run down the left and right sides and the separator lies
// across.
BOOL CRuzaVisualManager2007::OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager2003::OnDrawGridRowHeaderItemBorder(grid, pDC, rect, pressed);
    }
    const COLORREF start = pressed ? m_planner.m_clrGridHeaderPressedStart : m_planner.m_clrGridHeaderNormalStart;
    const COLORREF finish = pressed ? m_planner.m_clrGridHeaderPressedFinish : m_planner.m_clrGridHeaderNormalFinish;
    const COLORREF border = pressed ? m_planner.m_clrGridHeaderPressedBorder : m_planner.m_clrGridHeaderNormalBorder;
    CRect fill = rect;
    // The separator below is drawn at rect.bottom, one row past this item. When items are stacked
    // edge to edge that is the next item's first row, and starting the fill one row down keeps it
    // from being painted over.
    fill.top++;
    looks2007paint::Gradient(pDC, fill, start, finish, FALSE);
    if (m_planner.m_penGridSeparator.GetSafeHandle() != NULL) {
        Panes2007Line(pDC, rect.left, rect.bottom, rect.right, rect.bottom, &m_planner.m_penGridSeparator);
    }
    // The side lines end at rect.bottom + 1, with the end point left out, so they also cover the
    // separator's row and join up with the next item.
    Panes2007Line(pDC, rect.left, rect.top, rect.left, rect.bottom + 1, border);
    Panes2007Line(pDC, rect.right - 1, rect.top, rect.right - 1, rect.bottom + 1, border);
    return FALSE;
}

void CRuzaVisualManager2007::OnFillGridSelectAllAreaBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect,
                                                              BOOL pressed) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnFillGridSelectAllAreaBackground(grid, pDC, rect, pressed);
        return;
    }
    if (pressed) {
        looks2007paint::Gradient(pDC, rect, m_planner.m_clrGridHeaderAllPressedBackFinish, m_planner.m_clrGridHeaderAllPressedBackStart, TRUE);
    } else {
        looks2007paint::Gradient(pDC, rect, m_planner.m_clrGridHeaderAllNormalBackFinish, m_planner.m_clrGridHeaderAllNormalBackStart, TRUE);
    }
}

void CRuzaVisualManager2007::OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL a,
                                                          BOOL pressed) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawGridSelectAllAreaMarker(grid, pDC, rect, a, pressed);
        return;
    }
    // The triangle within the caller's clip, which comes back afterwards.
    CRuzaDCStateScope scope(pDC);
    // The half of the rectangle below the diagonal from bottom left to top right, so the right
    // angle sits in the bottom right corner.
    const POINT points[] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    CRgn triangle;
    triangle.CreatePolygonRgn(points, 3, WINDING);
    pDC->SelectClipRgn(&triangle, RGN_AND);
    // The gradient is laid over the full rectangle and the clip cuts it to the triangle, so the
    // colours run over the full height whatever the shape.
    if (pressed) {
        looks2007paint::Gradient(pDC, rect, m_planner.m_clrGridHeaderAllPressedSignFinish, m_planner.m_clrGridHeaderAllPressedSignStart, TRUE);
    } else {
        looks2007paint::Gradient(pDC, rect, m_planner.m_clrGridHeaderAllNormalSignFinish, m_planner.m_clrGridHeaderAllNormalSignStart, TRUE);
    }
}

BOOL CRuzaVisualManager2007::OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager2003::OnDrawGridSelectAllAreaBorder(grid, pDC, rect, pressed);
    }
    looks2007paint::Frame(pDC, rect, pressed ? m_planner.m_clrGridHeaderPressedBorder : m_planner.m_clrGridHeaderNormalBorder);
    // The 3D edge goes one pixel inside the outer frame, so the two do not overlap. The rectangle
    // is a copy, so the caller's stays as it was.
    rect.DeflateRect(1, 1);
    if (pressed) {
        looks2007paint::Frame3d(pDC, rect, m_planner.m_clrGridHeaderAllPressedBorderHighlighted, m_planner.m_clrGridHeaderAllPressedBorderShadow);
    } else {
        looks2007paint::Frame3d(pDC, rect, m_planner.m_clrGridHeaderAllNormalBorderHighlighted, m_planner.m_clrGridHeaderAllNormalBorderShadow);
    }
    return FALSE;
}

COLORREF CRuzaVisualManager2007::OnFillGridGroupByBoxBackground(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager::OnFillGridGroupByBoxBackground(pDC, rect);
    }
    pDC->FillRect(rect, &GetGlobalData().brushBarFace);
    // The return value is the text colour for the caller to use on this background.
    return GetGlobalData().colorBarText;
}

COLORREF CRuzaVisualManager2007::OnFillGridGroupByBoxTitleBackground(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager::OnFillGridGroupByBoxTitleBackground(pDC, rect);
    }
    // Paints nothing: the title stands on whatever is already there, and only its text colour is
    // given.
    return GetGlobalData().colorBarText;
}

void CRuzaVisualManager2007::OnFillGridHeaderItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnFillGridHeaderItem(grid, pDC, rect);
        return;
    }
    // Always in the normal colours, since no pressed state is passed in, and framed on all four
    // sides, unlike OnDrawGridHeaderItemBorder.
    looks2007paint::Gradient(pDC, rect, m_planner.m_clrGridHeaderNormalFinish, m_planner.m_clrGridHeaderNormalStart, TRUE);
    looks2007paint::Frame(pDC, rect, m_planner.m_clrGridHeaderNormalBorder);
}

COLORREF CRuzaVisualManager2007::GetGridLeftOffsetColor(CRuzaGridCtrl* grid) {
    return IsDrawable() ? m_planner.m_clrGridLeftOffset : CRuzaVisualManager::GetGridLeftOffsetColor(grid);
}

COLORREF CRuzaVisualManager2007::OnFillGridGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected) {
    // The base look runs first in every case and is handed the device context, because this method
    // paints nothing itself. With a drawable style only the colour it returns is replaced.
    const COLORREF base = CRuzaVisualManager::OnFillGridGroupRow(grid, pDC, rect, selected);
    if (!IsDrawable()) {
        return base;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    if (grid != NULL && grid->IsGroupStyle()) {
        return grid->IsControlBarColors() ? sys.colorBarText : sys.colorButtonShadow;
    }
    return sys.colorWindowText;
}

void CRuzaVisualManager2007::OnDrawGridDataBar(CRuzaGridItem* item, CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnDrawGridDataBar(item, pDC, rect);
        return;
    }
    // Fixed greens, from a strong one to a pale one, with the strong one again as the frame. They
    // do not come from the style, so the bar looks the same in all of them.
    looks2007paint::Gradient(pDC, rect, RGB(0x63, 0xC3, 0x84), RGB(0xDF, 0xF3, 0xE5), FALSE);
    looks2007paint::Frame(pDC, rect, RGB(0x63, 0xC3, 0x84));
}

BOOL CRuzaVisualManager2007::OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::OnSetGridColorTheme(grid, data);
    }
    // Replaces the caller's whole colour set, so anything it had put there before the call is
    // lost.
    data = m_grid.m_GridColors;
    return TRUE;
}

// ==================================================================== auxiliary colours

COLORREF CRuzaVisualManager2007::GetAuxItemColors(CWnd* owner, RUZA_PLANNER_COLORS& colors, COLORREF clrBase) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::GetAuxItemColors(owner, colors, clrBase);
    }
    const CRuzaSystemData& sys = GetGlobalData();
    // This marker for "no base colour" is not the unset value used for tabs. With it, the style's
    // planner colour becomes the base.
    const BOOL none = clrBase == 0xFF000000;
    const COLORREF base = none ? m_planner.m_clrPlannerWork : clrBase;
    // Fills the table first, and the lines below then overwrite entries. Of the first twelve, only
    // entry 4 keeps the value set here.
    PlannerColorsFromBase(base, colors);
    COLORREF* entry = colors.clr;
    entry[0] = sys.colorWindow;
    entry[1] = RGB(255, 255, 255);
    // Nearly white but still in the base hue: a saturation of 0.5 drops to 0.1, while a value of
    // 0.9 would rise to 1.026 and is held at 1.0.
    entry[2] = Panes2007Shade(base, 0.2, 1.14);
    entry[6] = Panes2007Shade(base, 1.6, 0.85);
    entry[7] = none ? sys.colorBarFace : Panes2007Shade(base, 0.77, 1.03);
    entry[8] = Panes2007Shade(base, 1.88, 0.56);
    entry[9] = m_clrPopupShadow;
    // Entries 10 and 11 repeat 6 and 8, so these two lines must stay below the ones that set them.
    entry[10] = entry[6];
    entry[11] = entry[8];
    entry[3] = Panes2007Lightened(RGB(0, 0, 255));
    entry[5] = Panes2007Lightened(RGB(0, 255, 0));
    // Returns the colour actually used, so a caller that passed the marker learns which base was
    // chosen.
    return base;
}

void CRuzaVisualManager2007::OnDrawAuxRaisedBox(CWnd* owner, CDC* pDC, CRect* rect) {
    if (pDC == NULL || rect == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawAuxRaisedBox(owner, pDC, rect);
        return;
    }
    // Works on a copy; the caller's rectangle is only read.
    const CRect r = *rect;
    looks2007paint::Gradient(pDC, r, m_planner.m_clrGridHeaderNormalFinish, m_planner.m_clrGridHeaderNormalStart, TRUE);
    // The same fifth as in the grid's header items, so the box matches them: a height of 20 leaves
    // 4 pixels free at each end of the separator.
    const int inset = r.Height() / 5;
    if (m_planner.m_penGridSeparator.GetSafeHandle() != NULL) {
        Panes2007Line(pDC, r.right - 1, r.top + inset, r.right - 1, r.bottom - inset, &m_planner.m_penGridSeparator);
    }
    // The owner's flag is not settled: the top edge.
    Panes2007Line(pDC, r.left, r.top, r.right, r.top, m_planner.m_clrGridHeaderNormalBorder);
}

COLORREF CRuzaVisualManager2007::GetAuxItemTextColor(BOOL hot) {
    if (!IsDrawable()) {
        return CRuzaVisualManager::GetAuxItemTextColor(hot);
    }
    return hot ? GetGlobalData().colorHotLight : GetGlobalData().colorButtonText;
}

// ==================================================================== check boxes and radio buttons

BOOL CRuzaVisualManager2007::DrawCheckRadioImage(CDC* pDC, CRect rect, CRuzaControlRenderer& renderer, int index) {
    const BOOL rtl = GetGlobalData().isRTL != 0;
    // Held as a load in the layout's direction leaves it: a style loaded
    // before the direction changed is mirrored once here.
    if (renderer.IsMirror() != rtl) {
        renderer.Mirror();
    }
    // From the first test on, the renderer's state matches the layout. Right-to-left then takes
    // two flips, one to draw unmirrored and one to go back. Dropping either would leave the wrong
    // state for the next caller.
    if (rtl) {
        renderer.Mirror();
    }
    FillCheckRadioImage(pDC, rect, renderer, (UINT)index);
    if (rtl) {
        renderer.Mirror();
    }
    return TRUE;
}

namespace {

// One axis of a check or radio image in its box: the whole image centred
// when the box has room for it; else its edge lines at the box's edges and
// the middle of the image centred between them, so that the margin around
// the mark gives way and the frame stays whole.
struct CheckImageSpan {
    LONG from, to;
    int align;
};
int CheckImageSpans(LONG from, LONG to, LONG image, CheckImageSpan spans[3]) {
    // A box under 3 pixels has no middle between its two edge lines, so it is treated like one
    // with enough room and gets a single centred span.
    if (to - from >= image || to - from < 3) {
        spans[0] = {from, to, CRuzaToolBarImages::alignCentre};
        return 1;
    }
    // A 15 pixel image in a box from 0 to 13 gives the spans 0 to 1, 1 to 12 and 12 to 13. The
    // edges keep their full line and the middle loses 2 pixels of the margin.
    spans[0] = {from, from + 1, CRuzaToolBarImages::alignNear};
    spans[1] = {from + 1, to - 1, CRuzaToolBarImages::alignCentre};
    spans[2] = {to - 1, to, CRuzaToolBarImages::alignFar};
    return 3;
}

}  // namespace

// Splits each axis on its own and draws every combination, from one part when the image fits both
// ways to nine when it fits neither. A box that is only too narrow gets three parts side by side.
void CRuzaVisualManager2007::FillCheckRadioImage(CDC* pDC, CRect rect, CRuzaControlRenderer& renderer, UINT index) {
    const CSize image = renderer.GetParams().m_rectImage.Size();
    CheckImageSpan across[3], down[3];
    const int columns = CheckImageSpans(rect.left, rect.right, image.cx, across);
    const int rows = CheckImageSpans(rect.top, rect.bottom, image.cy, down);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const CRect part(across[c].from, down[r].from, across[c].to, down[r].to);
            renderer.FillInterior(pDC, part, across[c].align, down[r].align, index);
        }
    }
}

int CRuzaVisualManager2007::CheckRadioStateOffset(BOOL highlighted, BOOL enabled, BOOL pressed) {
    // Disabled comes before the pointer states, so a disabled box never looks hot or pressed.
    if (!enabled) {
        return 3;
    }
    if (pressed && highlighted) {
        return 2;
    }
    // Pressed without highlighted gives 0, the normal image: the button is held but the pointer
    // has moved off it.
    return highlighted && !pressed ? 1 : 0;
}

BOOL CRuzaVisualManager2007::DrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, int check, BOOL enabled,
                                         BOOL pressed) {
    if (pDC == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtnCheck.IsValid()) {
        return CRuzaVisualManager2003::DrawCheckBox(pDC, rect, highlighted, check, enabled, pressed);
    }
    // The images come in groups of four per check value, ordered normal, highlighted, pressed,
    // disabled. Checked and highlighted is 1 * 4 + 1 = 5, and value 2 disabled is 11. The clamp
    // keeps a value outside 0 to 2 from selecting an image beyond these twelve.
    const int index = std::clamp(check, 0, 2) * 4 + CheckRadioStateOffset(highlighted, enabled, pressed);
    return DrawCheckRadioImage(pDC, rect, m_ribbon.m_ctrlRibbonBtnCheck, index);
}

BOOL CRuzaVisualManager2007::DrawRadioButton(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled,
                                            BOOL pressed) {
    if (pDC == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtnRadio.IsValid()) {
        return CRuzaVisualManager2003::DrawRadioButton(pDC, rect, highlighted, checked, enabled, pressed);
    }
    // Two groups of four, unchecked and then checked. A checked button that is pressed under the
    // pointer gives 4 + 2 = 6.
    const int index = (checked ? 4 : 0) + CheckRadioStateOffset(highlighted, enabled, pressed);
    return DrawCheckRadioImage(pDC, rect, m_ribbon.m_ctrlRibbonBtnRadio, index);
}
