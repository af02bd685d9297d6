// Base look: lists, combos, dialogs, the frame region, tooltips,
// group boxes, sliders and the auxiliary fills and frames.
#include "ui/foundation/RuzaVisualManager.h"

#include "controls/trackbar.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaDialogBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/foundation/RuzaToolTipParams.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

#include <algorithm>

using namespace baselook;

namespace {

// Theme parts and properties used here.
constexpr int kToolTipPartStandard = 1;
constexpr int kPropTextColor = 3803;
constexpr int kPropBorderColor = 3807;
constexpr int kButtonPartGroupBox = 4;
constexpr int kGroupBoxNormal = 1;
constexpr int kGroupBoxDisabled = 2;
constexpr int kTrackPartChannel = 1;
constexpr int kTrackPartChannelVert = 2;

// Property sheet navigation images (resource ids).
constexpr UINT kNavImage = 17110;
constexpr UINT kNavImageLarge = 17114;
constexpr UINT kNavImageAlt = 17111;
constexpr UINT kNavImageAltLarge = 17115;

// Auxiliary bar kinds that are drawn.
constexpr int kAuxKindPlain = 1;
constexpr int kAuxKindMarked = 64;
constexpr int kAuxKindWide = 2048;

// The rounded frame corners of a caption-replacing ribbon.
constexpr int kFrameCornerCut = 5;
// Wider than the square that is cut out, so the ellipse overlaps the remaining window region and
// leaves only the outer tip of the corner missing.
constexpr int kFrameCornerEllipse = 11;

// Glow around text on glass.
constexpr int kGlassGlow = 10;

constexpr double kSortColumnFactor = 0.97;

// NULL, or an object without a window handle, counts as enabled. Callers can therefore pass their
// control on without testing it first.
BOOL IsDisabledWindow(CWnd* wnd) {
    return wnd != NULL && wnd->GetSafeHwnd() != NULL && !wnd->IsWindowEnabled();
}

// The trackbar theme is used only in rich colour.
BOOL CanUseTrackTheme(HTHEME theme, const void* drawEntry) {
    // With 8 bits per pixel or less, or in high contrast, the slider hooks draw with system
    // colours even when a theme is open.
    return theme != NULL && drawEntry != NULL && Sys().bitsPerPixel > 8 && !IsHighContrast();
}

// The kinds are compared as whole values, not as bits: 64 is accepted, but a combination such as
// 65 is not.
BOOL IsAuxBarKind(int kind) {
    return kind == kAuxKindMarked || kind == kAuxKindPlain || kind == kAuxKindWide;
}

BOOL ItemListUsesBarColors(const CRuzaItemListCtrl* list) {
    return list != NULL && list->IsFlat();
}

}  // namespace

// ---------------------------------------------------------------- parent bar, status bar, menus

BOOL CRuzaVisualManager::OnFillParentBarBackground(CWnd* child, CDC* pDC, LPRECT clip) {
    // The handle has to exist before GetParent is called. Here and in the tests below FALSE is
    // returned before anything was painted, so the caller still has to fill the background itself.
    if (child == NULL || pDC == NULL || child->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    CWnd* parent = child->GetParent();
    if (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseControlBar))) {
        return FALSE;
    }
    // A dialog bar with a background of its own is left out, since the general bar fill would not
    // match it. The cast relies on the class test just before it.
    if (parent->IsKindOf(RUNTIME_CLASS(CRuzaDialogBar)) && static_cast<CRuzaDialogBar*>(parent)->HasOwnBackground()) {
        return FALSE;
    }
    // The caller's clip and origin come back afterwards.
    CRuzaDCStateScope scope(pDC);
    if (clip != NULL) {
        // The clip is given in the child's coordinates, so it must be applied before the origin is
        // moved. Afterwards the same numbers would select another area.
        pDC->IntersectClipRect(clip);
    }
    // Finds where the child's corner lies in the parent. For a child at (30,12) the window origin
    // moves to (30,12), so the parent's point (30,12) lands on the child's (0,0). The bar can then
    // be painted in its own full client rectangle, and its pattern runs on through the child
    // without a seam.
    CPoint origin(0, 0);
    child->MapWindowPoints(parent, &origin, 1);
    pDC->OffsetWindowOrg(origin.x, origin.y);
    CRect rectClient;
    parent->GetClientRect(rectClient);
    OnFillBarBackground(pDC, static_cast<CRuzaBaseControlBar*>(parent), rectClient, rectClient, FALSE);
    return TRUE;
}

COLORREF CRuzaVisualManager::GetStatusBarPaneTextColor(CRuzaStatusBar*, const RUZA_STATUSBAR_PANE* pane) {
    if (pane == NULL) {
        return Sys().colorButtonText;
    }
    // The disabled style is tested before the pane's own colour, so a disabled pane is grey even
    // if a colour was set for it.
    if (pane->dwStyle & CRuzaStatusBar::kPaneDisabled) {
        return Sys().colorGrayText;
    }
    return pane->clrText == kNoColor ? Sys().colorButtonText : pane->clrText;
}

COLORREF CRuzaVisualManager::GetMenuItemTextColor(CRuzaToolbarMenuButton*, BOOL highlighted, BOOL disabled) {
    CRuzaSystemData& sys = Sys();
    // A highlighted item that is disabled uses the button face and not the grey text, which keeps
    // it distinct from an enabled highlighted item.
    if (highlighted) {
        return disabled ? sys.colorButtonFace : sys.colorHighlightText;
    }
    return disabled ? sys.colorGrayText : sys.colorWindowText;
}

int CRuzaVisualManager::GetMenuArrowImageState(CRuzaToolbarMenuButton*, BOOL, BOOL disabled) {
    return disabled ? kGlyphGrey : kGlyphBlack;
}

// ---------------------------------------------------------------- lists and combos

COLORREF CRuzaVisualManager::OnFillListBox(CDC* pDC, CWnd*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushWindow);
    return Sys().colorWindowText;
}

// An unselected item is not filled and gives back kNoColor, so its background must already be
// there, for instance from OnFillListBox.
COLORREF CRuzaVisualManager::OnFillListBoxItem(CDC* pDC, CWnd*, int, CRect rect, BOOL focused, BOOL selected) {
    COLORREF clrText = kNoColor;
    if (selected) {
        pDC->FillRect(rect, &Sys().brushHighlight);
        clrText = Sys().colorHighlightText;
    }
    if (focused) {
        // DrawFocusRect inverts the pixels under it, so it has to follow the fill. Drawing the
        // same rectangle a second time would remove it again.
        pDC->DrawFocusRect(rect);
    }
    return clrText;
}

COLORREF CRuzaVisualManager::OnFillComboBoxItem(CDC* pDC, CWnd*, int, CRect rect, BOOL focused, BOOL selected) {
    CRuzaSystemData& sys = Sys();
    // Unlike the list box item, a combo item is filled in both states, and a real text colour is
    // returned for each of them.
    pDC->FillRect(rect, selected ? &sys.brushHighlight : &sys.brushWindow);
    if (focused) {
        pDC->DrawFocusRect(rect);
    }
    return selected ? sys.colorHighlightText : sys.colorWindowText;
}

HBRUSH CRuzaVisualManager::GetListCtrlBackgroundBrush(CWnd*) {
    // The handle still belongs to the shared system data and must not be deleted by whoever
    // receives it.
    return (HBRUSH)Sys().brushWindow.GetSafeHandle();
}

COLORREF CRuzaVisualManager::GetListCtrlTextColor(CWnd*) {
    return Sys().colorWindowText;
}

COLORREF CRuzaVisualManager::GetEditTextColor(CWnd*) {
    return Sys().colorWindowText;
}

COLORREF CRuzaVisualManager::GetAuxTextColor(CWnd*) {
    return Sys().colorWindowText;
}

COLORREF CRuzaVisualManager::GetListCtrlSortColumnColor(CWnd* list) {
    // The colour is read back from the list's background brush, so the sorted column follows a
    // change in GetListCtrlBackgroundBrush. This needs a solid brush, as lbColor has no colour for
    // a pattern. The structure starts zeroed, so a failed query gives black; a channel of 200 is
    // scaled to 194.
    LOGBRUSH logBrush = {};
    ::GetObject(GetListCtrlBackgroundBrush(list), sizeof(logBrush), &logBrush);
    return CRuzaDrawManager::ScaleColorChannels(logBrush.lbColor, kSortColumnFactor, kSortColumnFactor,
                                                kSortColumnFactor);
}

// ---------------------------------------------------------------- item list colours, pins, smart docking

COLORREF CRuzaVisualManager::GetItemListGroupColor(CRuzaItemListCtrl* list) {
    // Only a flat list takes the bar colours; any other list, or none, takes the button colours.
    // The line colour below makes the same choice, so group fill and lines stay in one family.
    return ItemListUsesBarColors(list) ? Sys().colorBarFace : Sys().colorButtonFace;
}

COLORREF CRuzaVisualManager::GetItemListLineColor(CRuzaItemListCtrl* list) {
    return ItemListUsesBarColors(list) ? Sys().colorBarDarkShadow : Sys().colorButtonDarkShadow;
}

COLORREF CRuzaVisualManager::GetItemListDisabledTextColor(CRuzaItemListCtrl*) {
    return Sys().colorGrayText;
}

COLORREF CRuzaVisualManager::GetItemListLinkColor(CRuzaItemListCtrl*) {
    return Sys().colorHotLight;
}

CSize CRuzaVisualManager::GetPinButtonSize(BOOL) {
    CSize size = CRuzaMenuGlyphImages::GetSize();
    const double scale = Sys().dpiScale;
    if (Sys().imageScaling && scale != 1.0) {
        // The cast drops the fraction: a width of 9 at a scale of 1.25 is 11.25 and becomes 11.
        size.cx = (int)(size.cx * scale);
        size.cy = (int)(size.cy * scale);
    }
    return size;
}

void CRuzaVisualManager::OnDrawPinButton(CDC* pDC, const CRect& rect, BOOL pinned, BOOL highlighted, BOOL, BOOL,
                                         BOOL onDarkBackground) {
    // White when not hot, black when hot (the look's rule for pins on
    // captions).
    int state = highlighted ? kGlyphBlack : kGlyphWhite;
    // On a dark background this replaces the choice above, so the pin there has the same colour
    // whether or not it is hot.
    if (onDarkBackground) {
        state = IsDarkTheme() ? kGlyphDarkGrey : kGlyphSilver;
    }
    // The same condition as in GetPinButtonSize. The two must stay alike, or the size reported for
    // layout would differ from the size drawn.
    const BOOL scaled = Sys().imageScaling && Sys().dpiScale != 1.0;
    CRuzaMenuGlyphImages::DrawCentered(pDC, pinned ? kGlyphPinPinned : kGlyphPinUnpinned, rect, state,
                                       scaled ? GetPinButtonSize(pinned) : CSize(0, 0));
}

COLORREF CRuzaVisualManager::GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow) {
    clrFace = Sys().colorBarFace;
    clrShadow = Sys().colorBarShadow;
    // The shadow colour is handed back twice, through the reference and as the result.
    return clrShadow;
}

COLORREF CRuzaVisualManager::GetSmartDockingHighlightColor() {
    return Sys().colorActiveCaption;
}

// ---------------------------------------------------------------- frames and dialogs

BOOL CRuzaVisualManager::OnSetWindowRegion(CWnd* frame, CSize sizeWindow) {
    // While the desktop composes windows no region is set, and the frame keeps the shape it has.
    if (Sys().DwmIsCompositionEnabled() && IsDwmCompositionEnabled()) {
        return FALSE;
    }
    if (frame == NULL || frame->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    BOOL fullScreen = FALSE;
    // Full-screen state is read from two unrelated frame classes, so the type is tested before the
    // matching cast. Other windows leave here with their region untouched.
    if (frame->IsKindOf(RUNTIME_CLASS(CRuzaFrameWnd))) {
        fullScreen = static_cast<const CRuzaFrameWnd*>(frame)->IsFullScreen();
    } else if (frame->IsKindOf(RUNTIME_CLASS(CRuzaMDIFrameWnd))) {
        fullScreen = static_cast<const CRuzaMDIFrameWnd*>(frame)->IsFullScreen();
    } else {
        return FALSE;
    }
    if (fullScreen) {
        // A NULL region makes the window a plain rectangle again, which removes rounded corners
        // left from an earlier call. The answer is still FALSE, unlike for a maximized frame.
        frame->SetWindowRgn(NULL, TRUE);
        return FALSE;
    }
    CRuzaRibbonBar* ribbon = GetFrameRibbonBar(frame);
    // Corners are cut only for a visible ribbon that stands in for the frame's caption; with an
    // ordinary caption the region is not touched.
    if (ribbon == NULL || ribbon->GetSafeHwnd() == NULL || !ribbon->IsWindowVisible() ||
        !ribbon->IsReplaceFrameCaption()) {
        return FALSE;
    }
    // A maximized frame also drops its region, but reports TRUE because the shape has been dealt
    // with here.
    if (frame->IsZoomed()) {
        frame->SetWindowRgn(NULL, TRUE);
        return TRUE;
    }
    // The window with rounded top corners.
    const int cx = sizeWindow.cx;
    const int cy = sizeWindow.cy;
    CRgn region;
    // Starts from the full rectangle, takes a 5 by 5 square out of both top corners and adds an 11
    // by 11 ellipse back into each. For a width of 800 the right square spans x 795 to 800 and the
    // right ellipse has its box from 790 to 801. The bottom corners stay square.
    region.CreateRectRgn(0, 0, cx, cy);
    CRgn part;
    part.CreateRectRgn(0, 0, kFrameCornerCut, kFrameCornerCut);
    region.CombineRgn(&region, &part, RGN_DIFF);
    // A CRgn must be empty before another region is created in it. CombineRgn has already copied
    // the shape into the result, so the part is no longer needed.
    part.DeleteObject();
    part.CreateRectRgn(cx - kFrameCornerCut, 0, cx, kFrameCornerCut);
    region.CombineRgn(&region, &part, RGN_DIFF);
    part.DeleteObject();
    part.CreateEllipticRgn(0, 0, kFrameCornerEllipse, kFrameCornerEllipse);
    region.CombineRgn(&region, &part, RGN_OR);
    part.DeleteObject();
    part.CreateEllipticRgn(cx - kFrameCornerEllipse + 1, 0, cx + 1, kFrameCornerEllipse);
    region.CombineRgn(&region, &part, RGN_OR);
    // The system owns the region after SetWindowRgn. Detach keeps the CRgn destructor from
    // deleting a handle that the window is still using.
    frame->SetWindowRgn((HRGN)region.Detach(), TRUE);
    return TRUE;
}

CSize CRuzaVisualManager::GetNcCaptionButtonSize(BOOL) {
    return CSize(0, 0);
}

BOOL CRuzaVisualManager::OnFillDialogBackground(CDC* pDC, CWnd* dialog, CRect rect) {
    // The brush is asked for by dialog, so background fill and GetDialogBackgroundBrush cannot
    // drift apart. It is used untested and must not be NULL.
    pDC->FillRect(rect, GetDialogBackgroundBrush(dialog));
    return TRUE;
}

CBrush* CRuzaVisualManager::GetDialogBackgroundBrush(CWnd*) {
    return &Sys().brushBarFace;
}

void CRuzaVisualManager::OnDrawDialogSizeBox(CDC* pDC, CWnd*, CRect rect) {
    // Dialogs share the size box of the status bar. No status bar exists here, so NULL is passed
    // in its place.
    OnDrawStatusBarSizeBox(pDC, NULL, rect);
}

void CRuzaVisualManager::OnFillContentBackground(CDC* pDC, CRect rect) {
    // High contrast is tested first, so the white content setting cannot override the window
    // colour the user has chosen.
    if (IsHighContrast()) {
        pDC->FillRect(rect, &Sys().brushWindow);
    } else if (IsContentBackgroundWhite()) {
        pDC->FillRect(rect, CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
    } else {
        pDC->FillRect(rect, &Sys().brushBarFace);
    }
}

void CRuzaVisualManager::OnDrawAuxLinedArea(CDC* pDC, CWnd* wnd, CRect rect) {
    COLORREF clrLine = kNoColor;
    // The brush call also receives the address of the line colour, so it has to come before the
    // line is drawn. The line goes on after the fill, which covers the same top row.
    pDC->FillRect(rect, GetAuxAreaBrush(wnd, &clrLine));
    ColorLine(pDC, rect.left, rect.top, rect.right, rect.top, clrLine);
}

// ---------------------------------------------------------------- tooltips, links, groups

BOOL CRuzaVisualManager::GetToolTipParams(CRuzaToolTipParams& params, UINT) {
    // Whatever the caller had put into the parameters is replaced by the defaults.
    params = CRuzaToolTipParams();
    return TRUE;
}

// The two colour references are changed only where the theme supplies a value. In the plain
// fallback both stay as passed, so the caller must set usable colours beforehand.
void CRuzaVisualManager::OnFillToolTip(CDC* pDC, CRuzaToolTipCtrl*, CRect rect, COLORREF& clrText,
                                       COLORREF& clrBorder) {
    if (m_pfDrawThemeBackground != NULL && m_hThemeToolTip != NULL) {
        DrawThemeBackgroundSafe(m_hThemeToolTip, pDC, kToolTipPartStandard, 0, &rect);
        // The variable serves both queries. It is copied out only after a successful one, so a
        // property the theme lacks does not overwrite the caller's colour.
        COLORREF clr = kNoColor;
        if (GetThemeColorSafe(m_hThemeToolTip, kToolTipPartStandard, 0, kPropTextColor, clr)) {
            clrText = clr;
        }
        if (GetThemeColorSafe(m_hThemeToolTip, kToolTipPartStandard, 0, kPropBorderColor, clr)) {
            clrBorder = clr;
        }
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), rect, ::GetSysColorBrush(COLOR_INFOBK));
}

COLORREF CRuzaVisualManager::GetURLLinkColor(CWnd* link, BOOL hovered) {
    // Disabled is tested first, so a disabled link stays grey under the mouse.
    if (IsDisabledWindow(link)) {
        return Sys().colorGrayText;
    }
    return hovered ? Sys().colorHotLightHover : Sys().colorHotLight;
}

void CRuzaVisualManager::OnDrawGroup(CDC* pDC, CRuzaGroup* group, CRect rect, const CString& text) {
    CRuzaSystemData& sys = Sys();
    // An empty caption is measured as one letter, which gives a line height and keeps the frame at
    // the same offset as in groups with text. The measure uses the font selected in the DC, so the
    // caller must select the caption's font before the call.
    const CSize sizeText = pDC->GetTextExtent(text.IsEmpty() ? CString(L"A") : text);
    const int height = sizeText.cy;
    const int width = text.IsEmpty() ? 0 : sizeText.cx;
    CRect rectFrame = rect;
    // The frame's top edge runs through the middle of the caption line. With a text 16 high and 40
    // wide it starts 8 below the top, and the caption box reaches from left + 8 to left + 56,
    // which leaves 8 in all on either side of centred text divided evenly.
    rectFrame.top += height / 2;
    const CRect rectCaption(rect.left + height / 2, rect.top, rect.left + height / 2 + width + height / 2,
                            rect.top + height);
    const BOOL onGlass = group != NULL && group->IsOnGlass();
    {
        // The caption is cut out of the frame; the caller's clip comes back.
        CRuzaDCStateScope clipScope(pDC);
        if (!text.IsEmpty()) {
            pDC->ExcludeClipRect(rectCaption);
        }
        if (m_pfDrawThemeBackground != NULL && m_hThemeButton != NULL && !onGlass) {
            const int state = IsDisabledWindow(group) ? kGroupBoxDisabled : kGroupBoxNormal;
            DrawThemeBackgroundSafe(m_hThemeButton, pDC, kButtonPartGroupBox, state, &rectFrame);
        } else {
            CRuzaDrawManager(*pDC).DrawRect(rectFrame, kNoColor, sys.colorBarDarkShadow);
        }
    }
    // The text is drawn only after the clip scope has ended. Inside it the caption area is
    // excluded, and the text would not appear.
    if (text.IsEmpty()) {
        return;
    }
    constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    if (onGlass) {
        OnDrawTextOnGlass(pDC, text, rectCaption, kFlags, kGlassGlow, sys.colorBarText);
    } else {
        CRect rectText = rectCaption;
        pDC->DrawText(text, rectText, kFlags);
    }
}

// ---------------------------------------------------------------- sliders

void CRuzaVisualManager::OnDrawSliderChannel(CDC* pDC, CRuzaSliderCtrl* slider, BOOL vertical, CRect rect,
                                             BOOL onGlass) {
    CRuzaSystemData& sys = Sys();
    // A channel less than three pixels thick gains one pixel across its direction, so a thickness
    // of 2 becomes 3 and has an inside between its two edges.
    if (vertical && rect.Width() < 3) {
        rect.right++;
    } else if (!vertical && rect.Height() < 3) {
        rect.bottom++;
    }
    // The theme comes first, then the flat outline for glass, then the two-tone frame. The
    // selection below is drawn over whichever was used.
    if (CanUseTrackTheme(m_hThemeTrack, (const void*)m_pfDrawThemeBackground)) {
        DrawThemeBackgroundSafe(m_hThemeTrack, pDC, vertical ? kTrackPartChannelVert : kTrackPartChannel, 1, &rect);
    } else if (onGlass) {
        CRuzaDrawManager(*pDC).DrawRect(rect, kNoColor, sys.colorBarShadow);
    } else {
        Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    }
    // A selection exists only for sliders created with the TBS_ENABLESELRANGE style. Without it,
    // or without a window, the bare channel is the finished picture.
    if (slider == NULL || slider->GetSafeHwnd() == NULL || (slider->GetStyle() & TBS_ENABLESELRANGE) == 0) {
        return;
    }
    CRect rectSel = slider->GetSelectionRect();
    if (rectSel.IsRectEmpty()) {
        return;
    }
    // The selection is made thinner across the channel, by one pixel on both sides, and keeps its
    // length.
    if (vertical) {
        rectSel.DeflateRect(1, 0);
    } else {
        rectSel.DeflateRect(0, 1);
    }
    // Left and right are held one pixel inside the channel, so its frame stays visible. For a
    // channel from 10 to 110 a selection from 5 to 120 becomes 11 to 109.
    rectSel.left = std::max(rectSel.left, rect.left + 1);
    rectSel.right = std::min(rectSel.right, rect.right - 1);
    if (onGlass) {
        CRuzaDrawManager(*pDC).DrawRect(rectSel, sys.colorHighlight, kNoColor);
    } else {
        pDC->FillRect(rectSel, &sys.brushHighlight);
    }
}

void CRuzaVisualManager::OnDrawSliderThumb(CDC* pDC, CRuzaSliderCtrl*, CRect rect, BOOL highlighted, BOOL pressed,
                                           BOOL disabled, BOOL vertical, BOOL ticksLeftTop, BOOL ticksRightBottom,
                                           BOOL) {
    CRuzaSystemData& sys = Sys();
    if (CanUseTrackTheme(m_hThemeTrack, (const void*)m_pfDrawThemeBackground)) {
        // The part depends on direction and on the sides that carry ticks: 6 or 3 for both sides,
        // 7 or 5 for left or top only. The starting value 8 or 4 remains for right or bottom only
        // and for no ticks at all.
        int part = vertical ? 8 : 4;
        if (ticksLeftTop && ticksRightBottom) {
            part = vertical ? 6 : 3;
        } else if (ticksLeftTop) {
            part = vertical ? 7 : 5;
        }
        // Disabled beats pressed, and pressed beats highlighted, so a thumb that is dragged under
        // the mouse shows the pressed state.
        const int state = disabled ? 5 : pressed ? 3 : highlighted ? 2 : 1;
        DrawThemeBackgroundSafe(m_hThemeTrack, pDC, part, state, &rect);
        return;
    }
    const COLORREF clrLine = disabled ? sys.colorBarShadow : sys.colorBarDarkShadow;
    // The lighter fill needs an enabled thumb that is hot or pressed; a disabled one keeps the
    // face colour even under the mouse.
    const COLORREF clrFill = disabled || (!highlighted && !pressed) ? sys.colorBarFace : sys.colorBarHighlight;
    // Without a theme the thumb is a box twice as long across the channel as along it. For a
    // vertical slider and a 20 by 12 rectangle the inset leaves a height of 10, and the box
    // reaches 10 to either side of the centre, so it is 20 by 10. The other branch does the same
    // with the axes swapped.
    if (vertical) {
        rect.DeflateRect(2, 1);
        const int centre = rect.CenterPoint().x;
        const int height = rect.Height();
        rect.left = centre - height;
        rect.right = centre + height;
    } else {
        rect.DeflateRect(1, 2);
        const int centre = rect.CenterPoint().y;
        const int width = rect.Width();
        rect.top = centre - width;
        rect.bottom = centre + width;
    }
    CRuzaDrawManager(*pDC).DrawRect(rect, clrFill, clrLine);
}

void CRuzaVisualManager::OnDrawSliderTic(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL, BOOL,
                                         BOOL buttonColors) {
    CRuzaSystemData& sys = Sys();
    const BOOL disabled = IsDisabledWindow(slider);
    COLORREF clr;
    // The flag chooses the colour family and the slider's state the shade within it. A missing
    // slider counts as enabled.
    if (buttonColors) {
        clr = disabled ? sys.colorButtonShadow : sys.colorButtonDarkShadow;
    } else {
        clr = disabled ? sys.colorGrayText : m_clrSliderTic;
    }
    CRuzaDrawManager(*pDC).DrawRect(rect, kNoColor, clr);
}

void CRuzaVisualManager::OnDrawSliderSelectionMarker(CDC* pDC, CRuzaSliderCtrl*, CRect rect, BOOL first, BOOL,
                                                     BOOL vertical, BOOL onGlass) {
    // On glass the marker is a plain filled rectangle, so neither direction nor the first flag
    // matters there.
    if (onGlass) {
        CRuzaDrawManager(*pDC).DrawRect(rect, m_clrSliderMarker, kNoColor);
        return;
    }
    POINT points[3];
    // The four cases differ in where the right angle lies: top right and top left for the first
    // and last marker of a vertical slider, bottom right and bottom left for a horizontal one.
    // With a horizontal first marker from (0,0) to (6,6) the points are (6,-1), (6,6) and (-1,6),
    // one pixel beyond the rectangle at the two tips.
    if (vertical && first) {
        points[0] = {rect.left, rect.top};
        points[1] = {rect.right, rect.bottom};
        points[2] = {rect.right, rect.top};
    } else if (vertical) {
        points[0] = {rect.left, rect.top};
        points[1] = {rect.left, rect.bottom};
        points[2] = {rect.right, rect.top};
    } else if (first) {
        points[0] = {rect.right, rect.top - 1};
        points[1] = {rect.right, rect.bottom};
        points[2] = {rect.left - 1, rect.bottom};
    } else {
        points[0] = {rect.left, rect.top - 1};
        points[1] = {rect.right + 1, rect.bottom};
        points[2] = {rect.left, rect.bottom};
    }
    CRuzaDCStateScope scope(pDC);
    CBrush brush(m_clrSliderMarker);
    // Without a pen Polygon draws only its inside. Otherwise the pen left in the DC would add an
    // outline in a foreign colour.
    pDC->SelectStockObject(NULL_PEN);
    pDC->SelectObject(&brush);
    pDC->Polygon(points, 3);
}

UINT CRuzaVisualManager::GetPropertySheetNavImageId(BOOL large) {
    return large ? kNavImageLarge : kNavImage;
}

UINT CRuzaVisualManager::GetPropertySheetNavImageIdAlt(BOOL large) {
    return large ? kNavImageAltLarge : kNavImageAlt;
}

// ---------------------------------------------------------------- auxiliary frames and fills

BOOL CRuzaVisualManager::OnDrawAuxCheckedFrame(CDC* pDC, CRect rect, CRuzaButton* element) {
    // The dither stays one pixel inside, clear of the edge. An unchecked or missing button draws
    // nothing, yet the answer is TRUE as well.
    if (element != NULL && element->IsChecked()) {
        rect.DeflateRect(1, 1);
        CRuzaToolBarImages::FillDitheredRect(pDC, rect);
    }
    return TRUE;
}

BOOL CRuzaVisualManager::OnDrawAuxButtonBorder(CDC* pDC, CRect* rect, CRuzaButton* element) {
    if (rect == NULL || element == NULL) {
        return TRUE;
    }
    // Pushed wins over highlighted. The two frames use the same colours in opposite order, which
    // makes the button look sunken or raised; a button in neither state gets no border.
    if (element->IsPushed()) {
        Frame3d(pDC, *rect, Sys().colorBarShadow, Sys().colorBarHighlight);
    } else if (element->IsHighlighted()) {
        Frame3d(pDC, *rect, Sys().colorBarHighlight, Sys().colorBarShadow);
    }
    return TRUE;
}

void CRuzaVisualManager::OnFillAuxButton(CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &Sys().brushBarFace);
}

void CRuzaVisualManager::OnDrawAuxDoubleFrame(CDC* pDC, CRect rect) {
    Frame3d(pDC, rect, Sys().colorBarLight, Sys().colorBarDarkShadow);
    // The inner frame needs its own ring one pixel in, or it would cover the outer one.
    rect.DeflateRect(1, 1);
    Frame3d(pDC, rect, Sys().colorBarHighlight, Sys().colorBarShadow);
}

void CRuzaVisualManager::OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner) {
    CRuzaDCStateScope scope(pDC);
    // RoundRect also fills its inside with the selected brush. The hollow brush keeps what was
    // already painted there.
    pDC->SelectStockObject(NULL_BRUSH);
    CPen penShadow(PS_SOLID, 1, Sys().colorBarShadow);
    pDC->SelectObject(&penShadow);
    // The outer curve is one larger than the inner one, so the rings follow each other around the
    // corner: a corner of 4 gives 5 outside and 4 inside.
    pDC->RoundRect(rect, CPoint(corner + 1, corner + 1));
    rect.DeflateRect(1, 1);
    CPen penLight(PS_SOLID, 1, Sys().colorBarLight);
    pDC->SelectObject(&penLight);
    pDC->RoundRect(rect, CPoint(corner, corner));
}

COLORREF CRuzaVisualManager::OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) {
    // The plain face is used only for a checked button that is not hot. Every other case, a
    // missing button included, gets the caption fill, and the returned text colour matches the
    // fill in both cases.
    if (element != NULL && element->IsChecked() && !element->IsHighlighted()) {
        OnFillAuxButton(pDC, rect);
        return Sys().colorBarText;
    }
    pDC->FillRect(rect, &Sys().brushActiveCaption);
    return Sys().colorCaptionText;
}

COLORREF CRuzaVisualManager::GetAuxCaptionTextColor(CRuzaToolbarButton*, BOOL) {
    return Sys().colorCaptionText;
}

COLORREF CRuzaVisualManager::GetAuxHotColor(CRuzaToolbarButton*, BOOL hovered) {
    return hovered ? Sys().colorHotLightHover : Sys().colorHotLight;
}

void CRuzaVisualManager::OnDrawAuxParentBackground(CDC* pDC, CRect, CWnd* wnd) {
    // The rectangle is not used; NULL is passed on in its place.
    Sys().DrawParentBackground(wnd, pDC, NULL);
}

void CRuzaVisualManager::OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element) {
    CRuzaSystemData& sys = Sys();
    // Pressed: pushed while the mouse is on it.
    const BOOL pressed = element != NULL && element->IsPushed() && element->IsHighlighted();
    // High contrast changes only the pressed look, to a single frame in the highlight colour. An
    // unpressed button goes on to the raised frame below.
    if (pressed && IsHighContrast()) {
        Frame(pDC, rect, sys.colorHighlight);
        return;
    }
    if (pressed) {
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarLight);
        rect.DeflateRect(1, 1);
        Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
        return;
    }
    Frame3d(pDC, rect, sys.colorBarLight, sys.colorBarDarkShadow);
    rect.DeflateRect(1, 1);
    Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
}

COLORREF CRuzaVisualManager::GetAuxLightColor() {
    return Sys().colorButtonLight;
}

void CRuzaVisualManager::OnFillAuxSolidRect(CWnd*, CDC* pDC, const CRect& rect, COLORREF clr) {
    FillSolid(pDC, rect, clr);
}

void CRuzaVisualManager::OnFillAuxSolidRect2(CWnd*, CDC* pDC, const CRect& rect, COLORREF clr, double) {
    // The last argument is ignored, so the result equals that of OnFillAuxSolidRect.
    FillSolid(pDC, rect, clr);
}

void CRuzaVisualManager::OnFillAuxSolidRectByFlag(CWnd*, CDC* pDC, const CRect& rect, COLORREF clrOn,
                                                  COLORREF clrOff, BOOL flag) {
    FillSolid(pDC, rect, flag ? clrOn : clrOff);
}

void CRuzaVisualManager::OnDrawAuxRaisedBox(CWnd*, CDC* pDC, CRect* rect) {
    if (rect == NULL) {
        return;
    }
    // The fill goes first because the frame lies on the edge of the same rectangle. The caller's
    // rectangle is only read and keeps its values.
    pDC->FillRect(rect, &Sys().brushBarFace);
    Frame3d(pDC, *rect, Sys().colorButtonHighlight, Sys().colorButtonDarkShadow);
}

void CRuzaVisualManager::OnDrawAuxItemText(CWnd* wnd, CDC* pDC, CRuzaToolbarButton* item, CString* text, BOOL hot) {
    if (item == NULL || text == NULL) {
        return;
    }
    // The text is set in from the item by 1 on the left and 2 on the other sides: an item from
    // (0,0) to (50,20) gives (1,2) to (48,18).
    CRect rect(item->GetRect().left + 1, item->GetRect().top + 2, item->GetRect().right - 2, item->GetRect().bottom - 2);
    // The item's own parent is preferred, and the passed window serves only when there is none.
    // The text area is then cut to that window's client area, and nothing is drawn for an item
    // scrolled fully out of it.
    CWnd* owner = item->GetParentWnd() != NULL ? item->GetParentWnd() : wnd;
    if (owner != NULL && owner->GetSafeHwnd() != NULL) {
        CRect rectVisible;
        owner->GetClientRect(rectVisible);
        rect.IntersectRect(rect, rectVisible);
    }
    if (rect.IsRectEmpty()) {
        return;
    }
    CRuzaDCStateScope scope(pDC);
    // WM_GETFONT answers NULL when the window uses the system font, and a missing window gives
    // NULL as well. The regular font of the look then takes over. The window's font is borrowed
    // and must not be deleted.
    HFONT font = wnd != NULL && wnd->GetSafeHwnd() != NULL ? (HFONT)wnd->SendMessage(WM_GETFONT) : NULL;
    pDC->SelectObject(font != NULL ? CFont::FromHandle(font) : &Sys().fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetAuxItemTextColor(hot));
    // The owner's column alignment is left: no column of this system asks
    // for another.
    pDC->DrawText(*text, rect, DT_LEFT | DT_NOPREFIX | DT_VCENTER);
}

COLORREF CRuzaVisualManager::GetAuxItemTextColor(BOOL hot) {
    return hot ? Sys().colorHotLight : Sys().colorBarText;
}

COLORREF CRuzaVisualManager::OnFillAuxWindowArea(CDC* pDC, CWnd* wnd, CRect rect) {
    pDC->FillRect(rect, &Sys().brushWindow);
    // Only the text colour depends on the disabled state; the background is the window brush
    // either way.
    return IsDisabledWindow(wnd) ? Sys().colorGrayText : Sys().colorWindowText;
}

void CRuzaVisualManager::OnFillAuxBar(CDC* pDC, CWnd*, CRuzaToolbarButton*, CRect rect, int kind, COLORREF clr) {
    if (!IsAuxBarKind(kind)) {
        return;
    }
    // The last pixel row is left free: a bar 20 high is painted 19 high.
    rect.bottom--;
    // In high contrast the bar is only outlined, so its colour does not become a solid area behind
    // the text.
    if (IsHighContrast()) {
        Frame(pDC, rect, clr);
    } else {
        FillSolid(pDC, rect, clr);
    }
}

void CRuzaVisualManager::OnDrawAuxBarText(CDC* pDC, CWnd*, CRuzaToolbarButton* item, CRect rect, int kind,
                                          COLORREF clr) {
    if (item == NULL) {
        return;
    }
    // There is no test of the kind here, so text is drawn for kinds that OnFillAuxBar skips. The
    // plain kind is moved as well: an area from (0,0) to (40,16) first becomes 2 to 38 across,
    // then starts at left 3 and top 2, which shifts the centred text slightly right and down.
    rect.DeflateRect(2, 0);
    if (kind == kAuxKindPlain) {
        rect.left++;
        rect.top += 2;
    }
    // The text colour stays set afterwards.
    pDC->SetTextColor(clr);
    pDC->DrawText(item->GetText(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CRuzaVisualManager::OnFillAuxBarEdge(CDC* pDC, CWnd*, CRuzaToolbarButton*, CRect rect, int kind,
                                          COLORREF clr) {
    if (!IsAuxBarKind(kind)) {
        return;
    }
    // The outline uses the full rectangle. Only the solid fill further down gives up its first
    // pixel column.
    if (IsHighContrast()) {
        Frame(pDC, rect, clr);
        return;
    }
    rect.left++;
    FillSolid(pDC, rect, clr);
}

void CRuzaVisualManager::OnDrawAuxArrowHead(CDC* pDC, CWnd*, CRuzaToolbarButton*, CRect rect, int direction,
                                            COLORREF clr) {
    // For a rectangle from (0,0) to (10,10) the middle becomes (6,5). The down arrow then has the
    // points (3,5), (9,5) and (6,8), the right arrow (4,2), (4,8) and (7,5). Its size is fixed and
    // does not grow with the rectangle.
    const int x = (rect.left + rect.right) / 2 + 1;
    const int y = (rect.top + rect.bottom) / 2;
    POINT points[3];
    // Only 1 means down; any other value gives the arrow to the right.
    if (direction == 1) {  // down
        points[0] = {x - 3, y};
        points[1] = {x + 3, y};
        points[2] = {x, y + 3};
    } else {  // right
        points[0] = {x - 2, y - 3};
        points[1] = {x - 2, y + 3};
        points[2] = {x + 1, y};
    }
    CRuzaDCStateScope scope(pDC);
    // Pen and brush have the same colour, so the outline belongs to the arrow and is part of its
    // size.
    CPen pen(PS_SOLID, 1, clr);
    CBrush brush(clr);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    pDC->Polygon(points, 3);
}

void CRuzaVisualManager::OnFillAuxBarSpecial(CDC* pDC, CWnd*, CRect rect, int kind, COLORREF clr) {
    // The wide kind, which OnFillAuxBar accepts, is left unpainted here.
    if (kind == kAuxKindMarked || kind == kAuxKindPlain) {
        FillSolid(pDC, rect, clr);
    }
}

void CRuzaVisualManager::OnDrawAuxArrowDots(CDC* pDC, CWnd*, CRect rect, int direction, COLORREF clr) {
    int x = (rect.left + rect.right) / 2;
    int y = (rect.top + rect.bottom) / 2;
    // Direction 1 moves the figure one pixel right and down; its shape stays the same.
    if (direction == 1) {
        x++;
        y++;
    }
    CRuzaDCStateScope scope(pDC);
    CPen pen(PS_SOLID, 1, clr);
    // DrawAuxChevron selects no pen itself, so the coloured one must be in the DC before the loop.
    pDC->SelectObject(&pen);
    // The offsets form two pairs of neighbours, so each pair reads as one stroke two pixels thick
    // with a gap between them. With x at 10 the chevrons stand at 8, 9, 12 and 13.
    for (int dx : {-2, -1, 2, 3}) {
        DrawAuxChevron(pDC, x + dx, y);
    }
}

void CRuzaVisualManager::DrawAuxChevron(CDC* pDC, int x, int y) {
    // An open line with its tip on the left: for (10,10) it runs from (10,8) through (8,10) to
    // (11,13).
    const POINT points[3] = {{x, y - 2}, {x - 2, y}, {x + 1, y + 3}};
    pDC->Polyline(points, 3);
}
