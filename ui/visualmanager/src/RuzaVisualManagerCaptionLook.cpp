// Base look: docking captions and their buttons, the caption bar, the
// outlook bar, mini frames, the tasks pane, docking sliders, auto-hide
// buttons, property sheets and the desktop bar.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"
#include "ui/visualmanager/src/TasksPanePaint.h"

#include <algorithm>
#include <cmath>

using namespace baselook;

namespace {

// The border colours of the two special mini-frame modes.
constexpr COLORREF kMiniFrameMode1 = RGB(127, 0, 0);
constexpr COLORREF kMiniFrameMode2 = RGB(0, 0, 127);
// A caption bar's own frame is its colour at this per cent.
constexpr int kInfoFramePercent = 80;

// Tasks pane: the toolbox's expand box, its gap and the icon gap.
constexpr int kToolBoxBoxSize = 9;
// Used on both sides of the expand box: before it from the caption's left edge, and after it up to
// the text. It stays in plain pixels while the box itself is scaled.
constexpr int kToolBoxBoxGap = 6;
// Serves twice: the icon is drawn this far from the caption's left edge, and the text start adds
// it to the icon width. With a 16 pixel icon the text begins at 5 + 16 = 21, right where the icon
// ends.
constexpr int kGroupIconOffset = 5;

// The value of a pane's own setting, or the look's default when it is -1.
int PaneValue(int own, int fallback) {
    // Only -1 counts as unset, so a pane can ask for an offset of 0 and get it.
    return own != -1 ? own : fallback;
}

// Answers NULL for a missing group as well as for a group without a pane; callers have to test the
// result before they read a setting from it.
const CRuzaTasksPane* PaneOf(const CRuzaTasksPaneGroup* group) {
    return group != NULL ? group->GetPane() : NULL;
}


}  // namespace

// ---------------------------------------------------------------- docking captions

COLORREF CRuzaVisualManager::OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar*, BOOL active,
                                                     CRect rectCaption, CRect) {
    // The fill and the answered text colour hang on the same flag and must stay paired, or the
    // caption text may not stand out from its background.
    CRuzaSystemData& sys = Sys();
    pDC->FillRect(rectCaption, active ? &sys.brushActiveCaption : &sys.brushInactiveCaption);
    return active ? sys.colorCaptionText : sys.colorInactiveCaptionText;
}

void CRuzaVisualManager::OnDrawCaptionText(CDC* pDC, CRuzaDockingControlBar*, BOOL, const CString& text,
                                           CRect& rect) {
    // Font, text colour and background mode are taken from the DC as the caller left them. Text
    // that is too long ends in an ellipsis.
    pDC->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// Draws the glyph first and the frame over it, and fills no background, so whatever lies under the
// button must already be painted.
void CRuzaVisualManager::OnDrawCaptionButton(CDC* pDC, CRuzaCaptionButton* button, BOOL active, BOOL horizontal,
                                             BOOL maximized, BOOL disabled, int glyph) {
    if (button == NULL) {
        return;
    }
    CRuzaSystemData& sys = Sys();
    CRect rect = button->GetRect();
    // -1 asks the button for its own glyph. If the number is still negative after that, the glyph
    // is left out but the frame is drawn all the same.
    if (glyph == -1) {
        glyph = button->GetIconID(horizontal, maximized);
    }
    // A press alone does not give the sunken look: the button must also be highlighted or have its
    // menu dropped down. A button that is pushed but neither of these falls through to the raised
    // frames below.
    const BOOL pushedDown = button->IsPushed() && (button->IsHighlighted() || button->IsDroppedDown());
    // The glyph gets its own copy of the rectangle, so the one pixel shift of a pushed button
    // moves the picture and leaves the frame in place.
    CRect rectGlyph = rect;
    if (pushedDown) {
        rectGlyph.OffsetRect(1, 1);
    }
    // Grey holds for a disabled button whatever text colour it has of its own.
    int state = kGlyphGrey;
    if (!disabled) {
        // Without a colour of its own: white on the active caption (where
        // white reads there), else black.
        state = button->GetTextColor() == kNoColor ? (active ? ActiveCaptionGlyphState() : kGlyphBlack)
                                                   : CRuzaMenuGlyphImages::StateFromColor(button->GetTextColor(), FALSE);
    }
    if (glyph >= 0) {
        DrawGlyph(pDC, glyph, rectGlyph, state);
    }
    // A disabled button ends here with a grey glyph and no frame in either look.
    if (disabled) {
        return;
    }
    // The order of the tests matters: sunken first, then the two pixel raised frame that the older
    // look shows even at rest. With m_bLook2000 set, a button at rest has no frame, and one that
    // is highlighted, pushed or dropped down gets a single raised line.
    if (pushedDown) {
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarLight);
        rect.DeflateRect(1, 1);
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarHighlight);
    } else if (!m_bLook2000) {
        Frame3d(pDC, rect, sys.colorBarLight, sys.colorBarDarkShadow);
        rect.DeflateRect(1, 1);
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    } else if (button->IsHighlighted() || button->IsPushed() || button->IsDroppedDown()) {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    }
}

// Goes through the caption button drawing as an inactive, enabled button, so the glyph is black
// unless the button has a text colour of its own. The -1 leaves the choice of glyph to the button.
void CRuzaVisualManager::OnDrawDockingBarScrollButton(CDC* pDC, CRuzaDockingBarScrollButton* button) {
    OnDrawCaptionButton(pDC, button, FALSE, FALSE, FALSE, FALSE, -1);
}

// ---------------------------------------------------------------- caption (message) bar

COLORREF CRuzaVisualManager::GetCaptionBarTextColor(CRuzaCaptionBar* bar) {
    // High contrast is tested first so that it wins over the message-bar colours and over a
    // background the bar has set for itself.
    if (IsHighContrast()) {
        return Sys().colorBarText;
    }
    if (bar != NULL && bar->IsMessageBarMode()) {
        return ::GetSysColor(COLOR_INFOTEXT);
    }
    // Outside the message-bar look the text is in the window colour, on the
    // bar's own colour or the bar shadow; where the window colour does not
    // stand out from that fill (a light bar shadow) it is darkened until it
    // reads.
    const COLORREF clrFill = OrDefault(bar != NULL ? bar->GetBackgroundColor() : kNoColor, Sys().colorBarShadow);
    return WindowTextOnShadow(clrFill);
}

// Fills the whole rectangle and not just its edge, so it has to run before anything inside the bar
// is drawn. The flat flag drops the raised frame but keeps the fill.
void CRuzaVisualManager::OnDrawCaptionBarBorder(CDC* pDC, CRuzaCaptionBar*, CRect rect, COLORREF clrBorder,
                                                BOOL flat) {
    if (clrBorder == kNoColor) {
        pDC->FillRect(rect, &Sys().brushBarFace);
    } else {
        CBrush brush(clrBorder);
        pDC->FillRect(rect, &brush);
    }
    if (!flat) {
        Frame3d(pDC, rect, Sys().colorBarHighlight, Sys().colorBarShadow);
    }
}

void CRuzaVisualManager::OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) {
    CRuzaSystemData& sys = Sys();
    // A missing bar is treated like one without a colour of its own and gets the system's info
    // background.
    const COLORREF clrOwn = bar != NULL ? bar->GetBackgroundColor() : kNoColor;
    if (clrOwn != kNoColor) {
        FillSolid(pDC, rect, clrOwn);
        Frame(pDC, rect, CRuzaDrawManager::ScaleColor(clrOwn, kInfoFramePercent));
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), rect, ::GetSysColorBrush(COLOR_INFOBK));
    // Two nested frames with their colours swapped make an etched groove: sunken outside, raised
    // one pixel further in. The rectangle is a copy, so shrinking it does not reach the caller.
    Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    rect.DeflateRect(1, 1);
    Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
}

// Paints only in message-bar mode. Otherwise it leaves the background alone and answers kNoColor,
// which tells the caller that no text colour was chosen here.
COLORREF CRuzaVisualManager::OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL, BOOL,
                                                    BOOL disabled, BOOL, BOOL) {
    if (bar == NULL || !bar->IsMessageBarMode()) {
        return kNoColor;
    }
    pDC->FillRect(rect, &Sys().brushBarFace);
    return disabled ? Sys().colorGrayText : Sys().colorBarText;
}

void CRuzaVisualManager::OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                      BOOL highlighted, BOOL, BOOL, BOOL) {
    CRuzaSystemData& sys = Sys();
    // Pressed wins over highlighted. In message-bar mode a button at rest has the raised frame
    // too; elsewhere a button at rest has none.
    if (pressed) {
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarHighlight);
    } else if (highlighted || (bar != NULL && bar->IsMessageBarMode())) {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarDarkShadow);
    }
}

// The last two flags before the colour are not read, so the glyph looks the same at rest, pressed
// or highlighted, and the background is left as it is.
void CRuzaVisualManager::OnDrawCaptionBarCloseButton(CDC* pDC, CRuzaCaptionBar*, CRect rect, BOOL, BOOL,
                                                     COLORREF clr) {
    // The colour is the text colour OnFillCaptionBarButton answered.
    DrawGlyph(pDC, kGlyphClose, rect, CRuzaMenuGlyphImages::StateFromColor(clr, FALSE));
}

// ---------------------------------------------------------------- outlook bar

void CRuzaVisualManager::OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL, BOOL, COLORREF& clrText) {
    // The text colour goes back through the reference, so the caller should draw its text or glyph
    // after this call.
    pDC->FillRect(rect, &Sys().brushBarFace);
    clrText = Sys().colorBarText;
}

// The rectangle is passed by reference and comes back shrunk to the area inside the border. A
// button of 0,0,20,20 returns 2,2,18,18 when highlighted or pressed, and 1,1,19,19 at rest.
void CRuzaVisualManager::OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed) {
    CRuzaSystemData& sys = Sys();
    // Both flags together give the sunken border; either one alone gives the raised border of two
    // lines.
    if (highlighted && pressed) {
        Frame3d(pDC, rect, sys.colorBarDarkShadow, sys.colorBarFace);
        rect.DeflateRect(1, 1);
        Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    } else if (highlighted || pressed) {
        Frame3d(pDC, rect, sys.colorBarFace, sys.colorBarDarkShadow);
        rect.DeflateRect(1, 1);
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    } else {
        Frame3d(pDC, rect, sys.colorBarHighlight, sys.colorBarShadow);
    }
    // This last step takes off the line drawn last. The two-line branches have already taken off
    // their outer line, so all three branches leave just the inside.
    rect.DeflateRect(1, 1);
}

void CRuzaVisualManager::OnDrawOutlookSplitter(CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &Sys().brushBarFace);
    Frame3d(pDC, rect, Sys().colorBarHighlight, Sys().colorBarShadow);
}

void CRuzaVisualManager::OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText) {
    // Widening by one pixel on each side puts the frame's left and right lines outside the caption
    // given, while the top and bottom lines stay inside it.
    rect.InflateRect(1, 0);
    pDC->FillRect(rect, &Sys().brushBarFace);
    Frame(pDC, rect, Sys().colorBarShadow);
    clrText = Sys().colorBarText;
}

void CRuzaVisualManager::OnDrawOutlookBorder(CDC* pDC, CRect rect) {
    Frame(pDC, rect, Sys().colorBarShadow);
}

// ---------------------------------------------------------------- mini frames

COLORREF CRuzaVisualManager::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame, BOOL active) {
    CRuzaSystemData& sys = Sys();
    // A floating toolbar's caption always looks active.
    if (frame != NULL && frame->GetControlBar() != NULL &&
        frame->GetControlBar()->IsKindOf(RUNTIME_CLASS(CRuzaBaseToolBar))) {
        active = TRUE;
    }
    // Reads the flag after the toolbar test above has had its chance to set it, so the fill and
    // the answered colour agree for toolbars as well.
    pDC->FillRect(rect, active ? &sys.brushActiveCaption : &sys.brushInactiveCaption);
    return active ? sys.colorCaptionText : sys.colorInactiveCaptionText;
}

void CRuzaVisualManager::OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder,
                                               CRect rectBorderSize) {
    CRuzaSystemData& sys = Sys();
    // A missing frame counts as mode 0 and gets the ordinary border.
    const int mode = frame != NULL ? frame->GetMode() : 0;
    if (mode == 1 || mode == 2) {
        const COLORREF clrMode = mode == 1 ? kMiniFrameMode1 : kMiniFrameMode2;
        Frame3d(pDC, rectBorder, clrMode, sys.colorBarDarkShadow);
        rectBorder.DeflateRect(1, 1);
        Frame3d(pDC, rectBorder, sys.colorBarHighlight, clrMode);
    } else {
        Frame3d(pDC, rectBorder, sys.colorBarFace, sys.colorBarDarkShadow);
        rectBorder.DeflateRect(1, 1);
        Frame3d(pDC, rectBorder, sys.colorBarHighlight, sys.colorBarShadow);
    }
    // Moves to the innermost line of the border. The rectangle is already 1 pixel in, so a width
    // of 4 takes it to 1 + 2 = 3; the frame there and the one at 2 then fill the rest in the face
    // colour. Only the right and top widths are read, and they serve the opposite sides too.
    rectBorder.InflateRect(2 - rectBorderSize.right, 2 - rectBorderSize.top);
    Frame(pDC, rectBorder, sys.colorBarFace);
    rectBorder.InflateRect(1, 1);
    Frame(pDC, rectBorder, sys.colorBarFace);
}

// ---------------------------------------------------------------- tasks pane

void CRuzaVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &Sys().brushWindow);
}

void CRuzaVisualManager::OnFillGridBackground(CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &Sys().brushWindow);
}

// Works from back to front: fill, icon, text, collapse glyph. For a group in a toolbox canCollapse
// is cleared on the way, and this changes each later step: the flag handed to the icon, the hot
// text colour, the room kept on the right, and the glyph.
void CRuzaVisualManager::OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted, BOOL,
                                                     BOOL canCollapse) {
    if (group == NULL) {
        return;
    }
    CRuzaSystemData& sys = Sys();
    // Nothing below puts the font, brush or text settings back by hand, so this has to stand
    // before the first SelectObject and live through all the returns.
    CRuzaDCStateScope scope(pDC);
    const CRuzaTasksPane* pane = PaneOf(group);
    const BOOL toolBox = pane != NULL && pane->IsKindOf(RUNTIME_CLASS(CRuzaToolBoxEx));
    const CRect rect = group->GetRect();
    // Stays -1 until an expand box is drawn; the text start below uses it to tell the two layouts
    // apart.
    int textLeftAfterBox = -1;

    if (toolBox) {
        CRect rectFill = rect;
        // Leaves one pixel free on the left, right and bottom, so neighbouring captions do not run
        // into one another.
        rectFill.DeflateRect(1, 0, 1, 1);
        FillSolid(pDC, rectFill, sys.colorBarShadow);
        if (canCollapse) {
            // Rounded to the nearest pixel after scaling: at a scale of 1.5 the 9 becomes 13.5 and
            // then 14. The box is then centred in the caption's height.
            const int boxSize = (int)std::lround(kToolBoxBoxSize * sys.GetImageScale());
            CRect rectBox(CPoint(rect.left + kToolBoxBoxGap, rect.top + (rect.Height() - boxSize) / 2),
                          CSize(boxSize, boxSize));
            pDC->FillRect(rectBox, &sys.brushBarFace);
            OnDrawExpandingBox(pDC, rectBox, !group->IsCollapsed(), sys.colorBarText);
            textLeftAfterBox = rectBox.right + kToolBoxBoxGap;
        }
        canCollapse = FALSE;  // the box stands for the collapse glyph
    } else {
        // The fill for a special group belongs with the fallback text colour chosen further down;
        // change the two together.
        pDC->FillRect(rect, group->IsSpecial() ? &sys.brushHighlight : &sys.brushBarFace);
    }

    // An icon wider than the caption is skipped, and the text then starts at the normal indent as
    // if there were no icon.
    const BOOL iconDrawn = group->GetIcon() != NULL && group->GetIconSize().cx <= rect.Width();
    if (iconDrawn) {
        OnDrawTasksPaneGroupIcon(pDC, group, kGroupIconOffset, highlighted, FALSE, canCollapse);
    }

    pDC->SelectObject(&sys.fontBold);
    const COLORREF clrFallback = group->IsSpecial() ? sys.colorWindow : sys.colorWindowText;
    COLORREF clrText = OrDefault(group->GetTextColor(), clrFallback);
    // A toolbox caption ignores the group's own text colours, as its fill is always the bar
    // shadow. Elsewhere the hot colour applies only to a highlighted group that can collapse, and
    // an unset one goes to the fallback, not to the group's normal text colour.
    if (toolBox) {
        clrText = WindowTextOnShadow(sys.colorBarShadow);
    } else if (canCollapse && highlighted) {
        clrText = OrDefault(group->GetTextHotColor(), clrFallback);
    }
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);

    const int captionHorz = PaneValue(pane != NULL ? pane->GetCaptionTextIndent() : -1, m_nGroupCaptionHorzOffset);
    const int captionVert = PaneValue(pane != NULL ? pane->GetCaptionTextTop() : -1, m_nGroupCaptionVertOffset);
    CRect rectText = rect;
    // Three possible starts: after the expand box, after the icon, or at the indent. The box wins
    // over the icon, and the indent counts only when there is neither.
    if (textLeftAfterBox >= 0) {
        rectText.left = textLeftAfterBox;
    } else {
        rectText.left += iconDrawn ? group->GetIconSize().cx + kGroupIconOffset : captionHorz;
    }
    rectText.top += captionVert;
    // Keeps a square as wide as the caption is high for the collapse glyph. A caption from 0 to
    // 100 that is 25 high ends its text at 75.
    const int rightCut = canCollapse ? rect.Height() : captionHorz;
    // In a very narrow caption the cut would turn the text rectangle inside out, so the text keeps
    // the full width there.
    if (rectText.right - rightCut > rectText.left) {
        rectText.right -= rightCut;
    }
    pDC->DrawText(group->GetName(), rectText, DT_SINGLELINE | DT_VCENTER);

    if (!canCollapse || group->GetName().IsEmpty()) {
        return;
    }
    // The collapse glyph in a glyph-sized box near the right end.
    const CSize sizeGlyph = CRuzaMenuGlyphImages::GetSize();
    // Half the height, rounded up, is the distance of the glyph's centre from the right and bottom
    // edges. For a height of 25 that is 13, so a 9 pixel glyph starts 13 + 4 = 17 pixels from each
    // of them.
    const int radius = (rect.Height() + 1) / 2;
    CRect rectGlyph(CPoint(rect.right - radius - sizeGlyph.cx / 2, rect.bottom - radius - sizeGlyph.cy / 2),
                    sizeGlyph);
    // Pushes the glyph back in if it would start left of the caption or above it. If it then
    // sticks out on the right or at the bottom, there is no room and none is drawn.
    rectGlyph.OffsetRect(std::max(0, (int)(rect.left - rectGlyph.left)), std::max(0, (int)(rect.top - rectGlyph.top)));
    if (rectGlyph.right > rect.right || rectGlyph.bottom > rect.bottom) {
        return;
    }
    if (highlighted) {
        pDC->SelectObject(&sys.brushBarFace);
        Frame3d(pDC, rectGlyph, sys.colorWindow, sys.colorBarShadow);
    }
    // The arrow shows where the group will go on a click: down to open, up to close.
    DrawGlyph(pDC, group->IsCollapsed() ? kGlyphArrowDown : kGlyphArrowUp, rectGlyph, kGlyphBlack);
}

void CRuzaVisualManager::OnDrawTasksPaneGroupIcon(CDC* pDC, CRuzaTasksPaneGroup* group, int horzOffset, BOOL, BOOL,
                                                  BOOL) {
    if (group == NULL || group->GetIcon() == NULL) {
        return;
    }
    const CRuzaTasksPane* pane = PaneOf(group);
    const int captionVert = PaneValue(pane != NULL ? pane->GetCaptionTextTop() : -1, m_nGroupCaptionVertOffset);
    const CRect& rect = group->GetRect();
    const int top = rect.top + captionVert;
    const int x = rect.left + horzOffset;
    // Centres the icon in the part of the caption below the vertical offset, the same offset the
    // text uses, so that both move together. With a caption from 0 to 25, an offset of 3 and a 16
    // pixel icon, y is 3 + (25 - 3 - 16) / 2 = 6.
    const int y = top + (rect.bottom - top - group->GetIconSize().cy) / 2;
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, group->GetIcon(), group->GetIconSize().cx, group->GetIconSize().cy, 0, NULL,
                 DI_NORMAL);
}

// Draws left, bottom and right as one path. The top is closed only for a group without a caption,
// since otherwise the caption forms that edge.
void CRuzaVisualManager::OnDrawTasksPaneGroupFrame(CDC* pDC, CRect rect, BOOL special, BOOL noCaption) {
    CPen* oldPen = pDC->SelectObject(special ? &Sys().penHighlight : &Sys().penBarFace);
    const CPoint oldPos = pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    pDC->LineTo(rect.right - 1, rect.top);
    if (noCaption) {
        pDC->LineTo(rect.left, rect.top);
    } else {
        // LineTo leaves out its end point, so going one pixel past the top is what paints the top
        // right pixel.
        pDC->LineTo(rect.right - 1, rect.top - 1);
    }
    // The current position and the pen are both put back by hand, because no state scope is used
    // here.
    pDC->MoveTo(oldPos);
    pDC->SelectObject(oldPen);
}

void CRuzaVisualManager::OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted,
                                             BOOL) {
    if (task == NULL) {
        return;
    }
    CRuzaSystemData& sys = Sys();
    const CRect& rect = task->GetRect();
    // A separator is just a line at half height. It leaves before the state scope is made, and its
    // pen goes to the helper as an argument.
    if (task->IsSeparator()) {
        const int y = rect.CenterPoint().y;
        PenLine(pDC, rect.left, y, rect.right, y, &sys.penBarFace);
        return;
    }
    CRuzaDCStateScope scope(pDC);
    DrawTaskContent(pDC, task, icons, highlighted, sys.colorWindowText, m_nTaskIconOffset);
}

void CRuzaVisualManager::OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph,
                                                     BOOL highlighted) {
    CRect rectFill = rect;
    // Stretches the fill upwards over the border strip above the button; the highlight, frame and
    // glyph keep to the button itself.
    rectFill.top -= borderSize;
    pDC->FillRect(rectFill, &Sys().brushBarFace);
    if (highlighted) {
        CRuzaDrawManager dm(*pDC);
        dm.HighlightRect(rect);
        Frame3d(pDC, rect, Sys().colorBarHighlight, Sys().colorBarDarkShadow);
    }
    DrawGlyph(pDC, glyph, rect, kGlyphBlack);
}

void CRuzaVisualManager::OnDrawTasksPaneBorder(CDC* pDC, CRect rect) {
    Frame(pDC, rect, Sys().colorBarFace);
}

// DrawFocusRect inverts pixels, so a second call with the same rectangle removes the mark again.
void CRuzaVisualManager::OnDrawTasksPaneFocusRect(CDC* pDC, CRect rect) {
    pDC->DrawFocusRect(rect);
}

// ---------------------------------------------------------------- property sheets, sliders, auto-hide, app bar

void CRuzaVisualManager::OnErasePropertySheetBackground(CDC* pDC, CRuzaPropertySheet*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushBarFace);
}

void CRuzaVisualManager::OnDrawDockingSlider(CDC* pDC, CRuzaSlider* slider, CRect rect, BOOL drawEdge) {
    CRuzaSystemData& sys = Sys();
    CRect rectDesktop = sys.desktopRect;
    // The conversion needs a real window. Without one the desktop rectangle stays in screen
    // coordinates.
    if (slider != NULL && slider->GetSafeHwnd() != NULL) {
        slider->ScreenToClient(rectDesktop);
    }
    CRect rectFill = rect;
    // Starts the background at the desktop's left edge rather than the slider's. For a slider 300
    // pixels into a desktop that begins at 0, that edge is -300 in client coordinates. The
    // slider's own rectangle is passed along unchanged.
    rectFill.left = std::min(rect.left, rectDesktop.left);
    OnFillBarBackground(pDC, slider, rectFill, rect);
    if (!drawEdge || slider == NULL) {
        return;
    }
    CRect rectEdge;
    // The edge is one pixel wide and lies opposite the side the slider is docked to. Right and
    // bottom edges are dark, left and top edges light, as on a raised surface; an alignment
    // outside the four gets no edge.
    COLORREF clr = sys.colorBarDarkShadow;
    switch (slider->GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        rectEdge.SetRect(rect.right - 1, rect.top, rect.right, rect.bottom);
        break;
    case CBRS_ALIGN_RIGHT:
        rectEdge.SetRect(rect.left, rect.top, rect.left + 1, rect.bottom);
        clr = sys.colorBarHighlight;
        break;
    case CBRS_ALIGN_TOP:
        rectEdge.SetRect(rect.left, rect.bottom - 1, rect.right, rect.bottom);
        break;
    case CBRS_ALIGN_BOTTOM:
        rectEdge.SetRect(rect.left, rect.top, rect.right, rect.top + 1);
        clr = sys.colorBarHighlight;
        break;
    default:
        return;
    }
    FillSolid(pDC, rectEdge, clr);
}

void CRuzaVisualManager::OnFillAutoHideButton(CDC* pDC, CRect rect, CRuzaAutoHideButton*) {
    pDC->FillRect(rect, &Sys().brushBarFace);
}

void CRuzaVisualManager::OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, CRect rectBorderSize,
                                                    CRuzaAutoHideButton* button) {
    const COLORREF clr = GetAutoHideButtonBorderColor(button);
    // Each side has its own width, and one of zero or less is skipped. The strips overlap in the
    // corners, which does not show because they share one colour.
    if (rectBorderSize.left > 0) {
        FillSolid(pDC, CRect(rect.left, rect.top, rect.left + rectBorderSize.left, rect.bottom), clr);
    }
    if (rectBorderSize.top > 0) {
        FillSolid(pDC, CRect(rect.left, rect.top, rect.right, rect.top + rectBorderSize.top), clr);
    }
    if (rectBorderSize.right > 0) {
        FillSolid(pDC, CRect(rect.right - rectBorderSize.right, rect.top, rect.right, rect.bottom), clr);
    }
    if (rectBorderSize.bottom > 0) {
        FillSolid(pDC, CRect(rect.left, rect.bottom - rectBorderSize.bottom, rect.right, rect.bottom), clr);
    }
}

void CRuzaVisualManager::OnDrawAppBarBorder(CDC* pDC, CRuzaAppBarWnd*, CRect rectBorder, CRect rectBorderSize) {
    CRuzaSystemData& sys = Sys();
    // PatBlt paints with whatever brush is selected, so the brush chosen before each call of the
    // strips helper decides its colour.
    CBrush* oldBrush = pDC->SelectObject(&sys.brushButtonFace);
    // The four strips of the border widths, then the inner ones in the
    // light brush.
    auto strips = [&](const CRect& r, const CRect& size, int inset) {
        // The inset shortens a strip at both ends without changing its thickness. It also keeps
        // widths that have dropped to zero or below from being painted.
        if (size.left > 0) {
            pDC->PatBlt(r.left, r.top + inset, size.left, r.Height() - 2 * inset, PATCOPY);
        }
        if (size.right > 0) {
            pDC->PatBlt(r.right - size.right, r.top + inset, size.right, r.Height() - 2 * inset, PATCOPY);
        }
        if (size.top > 0) {
            pDC->PatBlt(r.left + inset, r.top, r.Width() - 2 * inset, size.top, PATCOPY);
        }
        if (size.bottom > 0) {
            pDC->PatBlt(r.left + inset, r.bottom - size.bottom, r.Width() - 2 * inset, size.bottom, PATCOPY);
        }
    };
    // Paints the full border in the face brush; the second pass then covers its inner part. With a
    // width of 4, pixels 0 to 3 are painted here and 2 to 3 again in the light brush. With a width
    // of 2 nothing is left for the second pass.
    strips(rectBorder, rectBorderSize, 0);
    rectBorder.DeflateRect(2, 2);
    // Each border width shrinks by 2 as well.
    rectBorderSize.left -= 2;
    rectBorderSize.top -= 2;
    rectBorderSize.right -= 2;
    rectBorderSize.bottom -= 2;
    pDC->SelectObject(&sys.brushLight);
    // The inset of 1 leaves a single pixel at each corner of the inner ring in the face colour.
    strips(rectBorder, rectBorderSize, 1);
    pDC->SelectObject(oldBrush);
}

void CRuzaVisualManager::OnDrawAppBarCaption(CDC* pDC, CRuzaAppBarWnd*, CRect rect, CString caption) {
    CRuzaSystemData& sys = Sys();
    CRuzaDCStateScope scope(pDC);
    pDC->FillRect(rect, &sys.brushBarFace);
    pDC->SelectObject(&sys.fontBold);
    pDC->SetTextColor(sys.colorBarText);
    pDC->SetBkMode(TRANSPARENT);
    // Done after the fill, so the background covers the whole caption and only the text stands 2
    // pixels in from the sides. Text that is too long is clipped there, without an ellipsis.
    rect.DeflateRect(2, 0);
    pDC->DrawText(caption, rect, DT_SINGLELINE | DT_VCENTER);
}
