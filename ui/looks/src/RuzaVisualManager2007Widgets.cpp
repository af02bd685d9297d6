// The Office 2007 look's planner views and common controls: push buttons,
// group boxes, etched statics, scroll bars, spin buttons, sliders, list and
// combo items, trees and lists, browse and clear buttons, the calculator,
// the date-time drop button, calendar colours, window areas, menu labels,
// caption-bar buttons, tooltips and the smart-docking theme. Each draws
// from the style and hands its arguments to the look it derives from when
// it cannot.
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/src/LookPaint.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaDCStateScope.h"

#include <algorithm>

namespace {

// No RGB() result can equal this value, because RGB() leaves the high byte zero. It marks a colour
// that is absent: a gradient without a border, a caption without a frame, a menu group text colour
// the style never set. Passed to DrawRect, it leaves out either the fill or the outline.
constexpr COLORREF kWidgets2007Unset = (COLORREF)-1;
// The planner has its own empty value, with the high byte set and the colour bytes zero. The two
// markers aren't interchangeable: testing a planner background against kWidgets2007Unset would
// never match, and an unset background would be used as a real colour.
constexpr COLORREF kWidgets2007PlannerUnset = 0xFF000000;
// A framed gradient: a one-pixel frame when the border is set (on glass
// through the draw manager), the rest filled top to bottom.
void Widgets2007FramedGradient(CDC* pDC, CRect rect, COLORREF start, COLORREF finish, COLORREF border, BOOL glass) {
    if (border != kWidgets2007Unset) {
        if (glass) {
            CRuzaDrawManager dm(*pDC);
            dm.DrawRect(rect, kWidgets2007Unset, border);
        } else {
            looks2007paint::Frame(pDC, rect, border);
        }
        // The frame is already on the DC, so the fill has to step inside it or it would paint over
        // it. Without a border the gradient keeps the full rectangle. rect is a copy, so the
        // caller's rectangle doesn't move.
        rect.DeflateRect(1, 1);
    }
    looks2007paint::Gradient(pDC, rect, start, finish, TRUE);
}

// IsKindOf also accepts classes derived from the day view, so such a view takes the day branches
// below. A NULL view is neither day nor month and falls through to the general branches.
BOOL Widgets2007IsDayView(const CRuzaPlannerView* view) {
    return view != NULL && view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewDay));
}

BOOL Widgets2007IsMonthView(const CRuzaPlannerView* view) {
    return view != NULL && view->IsKindOf(RUNTIME_CLASS(CRuzaPlannerViewMonth));
}

}  // namespace

// ==================================================================== planner colours

COLORREF CRuzaVisualManager2007::PlannerShade(COLORREF clr, double saturation, double value, BOOL capSaturation) {
    // Keeps the hue and scales the other two HSV parts, so one planner background yields a family
    // of matching shades. With factors 0.2 and 1.14, a colour of saturation 0.5 and value 0.95
    // becomes 0.1 and 1.083, and the latter is held at 1.0. The caps keep both parts in the range
    // HSVToRGB works with, since several callers pass factors above one.
    double h = 0, s = 0, v = 0;
    CRuzaDrawManager::RGBToHSV(clr, &h, &s, &v);
    s *= saturation;
    if (capSaturation) {
        s = std::min(1.0, s);
    }
    return CRuzaDrawManager::HSVToRGB(h, std::min(1.0, s), std::min(1.0, v * value));
}

// The root of the planner's palette: off hours, hour lines, selection, grid lines and ordinary
// captions are shades of what this returns. A background set on the planner itself wins over the
// style's colour, so changing it recolours those parts together. A NULL view, or one without a
// planner, gets the style's colour.
COLORREF CRuzaVisualManager2007::GetPlannerBackColor(CRuzaPlannerView* view) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::GetPlannerBackColor(view);
    }
    const CRuzaPlannerManagerCtrl* planner = view != NULL ? view->GetPlanner() : NULL;
    if (planner != NULL && planner->GetBackgroundColor() != kWidgets2007PlannerUnset) {
        return planner->GetBackgroundColor();
    }
    return m_planner.m_clrPlannerWork;
}

COLORREF CRuzaVisualManager2007::GetPlannerWorkingHoursColor(CRuzaPlannerView* view) {
    return IsDrawable() ? RGB(255, 255, 255) : CRuzaVisualManager2003::GetPlannerWorkingHoursColor(view);
}

// The day view fades the background almost to white, while other views stay close to it. From
// saturation 0.4 and value 0.9, the day view gets 0.08 and 1.0 (capped from 1.026), and the others
// get about 0.31 and 0.93.
COLORREF CRuzaVisualManager2007::GetPlannerOffHoursColor(CRuzaPlannerView* view) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::GetPlannerOffHoursColor(view);
    }
    const COLORREF back = GetPlannerBackColor(view);
    return Widgets2007IsDayView(view) ? PlannerShade(back, 0.2, 1.14) : PlannerShade(back, 0.77, 1.03);
}

// fullHour is tested first, so workingTime matters only for the lines between full hours. The
// result also serves as a fill: OnDrawAppointment and OnFillPlannerShadowArea paint whole areas
// with it, so changing a factor here changes those too.
COLORREF CRuzaVisualManager2007::GetPlannerHourLineColor(CRuzaPlannerView* view, BOOL workingTime, BOOL fullHour) {
    if (!IsDrawable()) {
        return CRuzaVisualManager2003::GetPlannerHourLineColor(view, workingTime, fullHour);
    }
    const COLORREF back = GetPlannerBackColor(view);
    if (fullHour) {
        return PlannerShade(back, 0.77, 1.03);
    }
    return workingTime ? PlannerShade(back, 0.2, 1.14) : PlannerShade(back, 0.34, 1.12);
}

// Saturation nearly doubles and brightness drops to about half, giving a deep tone of the same
// hue. A background with saturation 0.6 would reach 1.128, so it ends at the cap of 1.0. The grid
// lines below use the same method with milder factors.
COLORREF CRuzaVisualManager2007::GetPlannerSelectionColor(CRuzaPlannerView* view) {
    return IsDrawable() ? PlannerShade(GetPlannerBackColor(view), 1.88, 0.56, TRUE)
                        : CRuzaVisualManager::GetPlannerSelectionColor(view);
}

COLORREF CRuzaVisualManager2007::GetPlannerGridLineColor(CRuzaPlannerView* view) {
    return IsDrawable() ? PlannerShade(GetPlannerBackColor(view), 1.6, 0.85, TRUE)
                        : CRuzaVisualManager::GetPlannerGridLineColor(view);
}

COLORREF CRuzaVisualManager2007::GetAppointmentTextColor(CRuzaPlannerView* view, CRuzaAppointment* appointment,
                                                        BOOL notMultiDay, DWORD drawFlags) {
    if (!IsDrawable()) {
        return CRuzaVisualManager::GetAppointmentTextColor(view, appointment, notMultiDay, drawFlags);
    }
    // With no appointment, or with bit 4 set in drawFlags, the text gets a dark shade of the
    // planner background. Otherwise the planner's empty value goes back, the one
    // GetPlannerBackColor reads as a colour that isn't set.
    if (appointment == NULL || (drawFlags & 4) != 0) {
        return PlannerShade(GetPlannerBackColor(view), 1.88, 0.5, TRUE);
    }
    return kWidgets2007PlannerUnset;
}

DWORD CRuzaVisualManager2007::GetPlannerDrawFlags() const {
    return IsDrawable() ? 0x6F1F : CRuzaVisualManager::GetPlannerDrawFlags();
}

// ==================================================================== planner drawing

COLORREF CRuzaVisualManager2007::OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today,
                                                     BOOL selected, BOOL noBorder, BOOL horizontal) {
    // Works in a fixed order: trim the rectangle, fill the gradient, then draw the frame over it.
    // The return value is a colour for the caller. Painting is done on a copy of the rectangle, so
    // the trimming below isn't seen outside.
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager2003::OnFillPlannerCaption(pDC, view, rect, today, selected, noBorder, horizontal);
    }
    const BOOL month = Widgets2007IsMonthView(view);
    const BOOL day = Widgets2007IsDayView(view);
    // With a nonzero draw option the month view's caption gets no background or frame at all; only
    // the text colour is answered. This has to come before the trimming and filling.
    if (month && m_nPlannerDrawOption != 0) {
        return m_planner.m_clrPlannerNcText;
    }
    // Only ordinary days are trimmed: the month view gives up its bottom row and the day view one
    // pixel on each side. Today's caption keeps its full rectangle.
    if (!today) {
        if (month) {
            rect.bottom--;
        } else if (day) {
            rect.DeflateRect(1, 1);
        }
    }
    // Trimming can use up a small caption: a day view caption two pixels high has height zero
    // after DeflateRect(1, 1). Nothing is painted then, and black is still returned.
    if (rect.IsRectEmpty()) {
        return 0;
    }
    COLORREF frame = kWidgets2007Unset;
    if (!today) {
        const COLORREF b = GetPlannerBackColor(view);
        // Both branches use the same four shades of the planner background; the colours within
        // each pair swap places between them. An edit to one of the factors needs the same edit in
        // the other branch to keep the two captions matching.
        if (!horizontal) {
            CRuzaDrawManager dm(*pDC);
            dm.FillTwoPartGradient(rect, PlannerShade(b, 0.2, 1.12), PlannerShade(b, 0.4, 1.09),
                                   PlannerShade(b, 0.48, 1.08), PlannerShade(b, 0.37, 1.1), FALSE, 50);
        } else {
            looks2007paint::TwoPart(pDC, rect, PlannerShade(b, 0.4, 1.09), PlannerShade(b, 0.2, 1.12),
                               PlannerShade(b, 0.37, 1.1), PlannerShade(b, 0.48, 1.08), TRUE);
        }
        // An ordinary day view caption leaves frame unset, so it gets no outline below. Other
        // views are outlined in the plain planner background colour.
        if (!day) {
            frame = b;
        }
    } else {
        // Today's caption uses four style colours, two for each half. The split point is shared,
        // so the halves meet without a gap or an overlap, and an odd pixel goes to the second
        // half: from left 10 with width 101, middle is 60, giving 50 columns and then 51. Each
        // half runs through its own pair and back again.
        const COLORREF* c = m_planner.m_clrPlannerTodayCaption;
        if (!horizontal) {
            const int middle = rect.left + rect.Width() / 2;
            looks2007paint::TwoPart(pDC, CRect(rect.left, rect.top, middle, rect.bottom), c[1], c[0], c[0], c[1], TRUE);
            looks2007paint::TwoPart(pDC, CRect(middle, rect.top, rect.right, rect.bottom), c[3], c[2], c[2], c[3], TRUE);
        } else {
            const int middle = rect.top + rect.Height() / 2;
            looks2007paint::TwoPart(pDC, CRect(rect.left, rect.top, rect.right, middle), c[0], c[1], c[1], c[0], FALSE);
            looks2007paint::TwoPart(pDC, CRect(rect.left, middle, rect.right, rect.bottom), c[2], c[3], c[3], c[2], FALSE);
        }
        frame = m_planner.m_clrPlannerTodayBorder;
    }
    if (frame != kWidgets2007Unset && !noBorder) {
        CRect rectFrame = rect;
        // Outside the day view the frame's side lines land one pixel beyond the filled area on the
        // left and right, while top and bottom stay put. The day view frames its rectangle
        // exactly.
        if (!day) {
            rectFrame.InflateRect(1, 0);
        }
        looks2007paint::Frame(pDC, rectFrame, frame);
    }
    // Black, as the look always answered, today's caption too.
    return 0;
}

void CRuzaVisualManager2007::OnDrawPlannerCaptionText(CDC* pDC, CRuzaPlannerView* view, CRect rect,
                                                     const CString& text, COLORREF clrText, int alignment,
                                                     BOOL highlight) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnDrawPlannerCaptionText(pDC, view, rect, text, clrText, alignment, highlight);
        return;
    }
    rect.DeflateRect(2, 0);
    // The DC belongs to the caller, so its text colour is put back after drawing. The font and
    // background mode are used as the caller left them.
    const COLORREF previous = pDC->SetTextColor(clrText);
    pDC->DrawText(text, rect, (UINT)alignment | DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(previous);
}

// Depends on the two values OnBeginPlannerDraw stored last: the second picks the background, the
// first asks for today's border. If that call is skipped for a cell, the cell is drawn with the
// state of the one before it.
void CRuzaVisualManager2007::OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnDrawAppointment(pDC, view, rect, workingTime);
        return;
    }
    // The two planner drawing values the month view leaves per day cell.
    if (m_nPlannerDrawState[1] == 0) {
        CRuzaVisualManager2003::OnDrawAppointment(pDC, view, rect, workingTime);
    } else {
        // Borrows the shade of the working-time line between full hours as a flat fill, in place
        // of the 2003 look's background.
        looks2007paint::Fill(pDC, rect, GetPlannerHourLineColor(view, TRUE, FALSE));
    }
    // The day view gets its background only; the today border below is for the other views.
    if (Widgets2007IsDayView(view)) {
        return;
    }
    // Two one-pixel frames, offset from each other, make a border that is thicker on three sides.
    // For a cell (10, 20, 50, 60) the left lines fall on columns 9 and 10, the right ones on 48
    // and 49 and the bottom ones on rows 59 and 60, while both top lines share row 20. The border
    // therefore reaches one pixel past the cell on the left and below, and a clip set to the cell
    // would cut it.
    if (m_nPlannerDrawState[0] != 0) {
        const COLORREF border = m_planner.m_clrPlannerTodayBorder;
        looks2007paint::Frame(pDC, CRect(rect.left, rect.top, rect.right - 1, rect.bottom), border);
        looks2007paint::Frame(pDC, CRect(rect.left - 1, rect.top, rect.right, rect.bottom + 1), border);
    }
}

void CRuzaVisualManager2007::OnFillPlannerWindowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today,
                                                    BOOL selected) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnFillPlannerWindowArea(pDC, view, rect, today, selected);
        return;
    }
    // The selection fill leaves the first column free, but today's border still needs the original
    // edge, so it is saved before rect moves. When the area is neither selected nor today, nothing
    // is painted.
    const int left = rect.left;
    rect.left++;
    if (selected) {
        looks2007paint::Fill(pDC, rect, GetPlannerSelectionColor(view));
    }
    // Drawn after the selection so the border stays visible on a selected today. As in
    // OnDrawAppointment, two offset frames double the sides and the bottom, but here the shared
    // top line lies one row above the area.
    if (today) {
        looks2007paint::Frame(pDC, CRect(left + 1, rect.top - 1, rect.right - 1, rect.bottom), m_planner.m_clrPlannerTodayBorder);
        looks2007paint::Frame(pDC, CRect(left, rect.top - 1, rect.right, rect.bottom + 1), m_planner.m_clrPlannerTodayBorder);
    }
}

// The month view hands both values for each day cell; they stay until the
// next call (the base look clears them).
void CRuzaVisualManager2007::OnBeginPlannerDraw(CDC*, CRuzaPlannerView*, BOOL first, BOOL second) {
    m_nPlannerDrawState[0] = first;
    m_nPlannerDrawState[1] = second;
}

void CRuzaVisualManager2007::OnFillPlannerShadowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnFillPlannerShadowArea(pDC, view, rect);
        return;
    }
    // Because a full hour is decided before working time, the FALSE has no effect here. The shade
    // is the background at 0.77 saturation and 1.03 value.
    looks2007paint::Fill(pDC, rect, GetPlannerHourLineColor(view, FALSE, TRUE));
}

COLORREF CRuzaVisualManager2007::OnFillPlannerTimeBar(CDC* pDC, CRuzaPlannerView* view, CRect rect,
                                                     COLORREF& clrLine) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager::OnFillPlannerTimeBar(pDC, view, rect, clrLine);
    }
    looks2007paint::Fill(pDC, rect, m_planner.m_clrPlannerNcArea);
    // The caller receives two colours, the line colour through the reference and the text colour
    // as the result. The reference must be written on this path, since no base look is called to
    // set it.
    clrLine = m_planner.m_clrPlannerNcLine;
    return m_planner.m_clrPlannerNcText;
}

void CRuzaVisualManager2007::OnFillPlannerWeekBar(CDC* pDC, CRuzaPlannerView* view, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnFillPlannerWeekBar(pDC, view, rect);
        return;
    }
    looks2007paint::Fill(pDC, rect, m_planner.m_clrPlannerNcArea);
}

void CRuzaVisualManager2007::OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView* view, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnFillPlannerHeaderItem(pDC, view, rect);
        return;
    }
    // The month view's header takes the same colour as the time and week bars; other views
    // continue the planner background into the header.
    looks2007paint::Fill(pDC, rect, Widgets2007IsMonthView(view) ? m_planner.m_clrPlannerNcArea : GetPlannerBackColor(view));
}

void CRuzaVisualManager2007::OnDrawPlannerHeaderItemBorder(CDC* pDC, CRuzaPlannerView* view, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnDrawPlannerHeaderItemBorder(pDC, view, rect);
        return;
    }
    if (Widgets2007IsMonthView(view)) {
        // A frame around a rectangle one pixel wide comes out as a vertical line, used here as a
        // divider at the item's right edge. It runs two pixels past the item at both ends: for (0,
        // 10, 50, 30) it covers column 49 from row 8 to row 31. Views other than the month get no
        // divider.
        looks2007paint::Frame(pDC, CRect(rect.right - 1, rect.top - 2, rect.right, rect.bottom + 2), m_planner.m_clrPlannerNcText);
    }
}

// ==================================================================== menus, caption bars, tooltips, docking

COLORREF CRuzaVisualManager2007::OnDrawMenuLabel(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManagerXP::OnDrawMenuLabel(pDC, rect);
    }
    // A style without its own group brush falls back to the bar's background. The fill covers the
    // whole label, so the separator on the bottom two rows has to be drawn after it.
    pDC->FillRect(rect, m_menu.m_brGroupBackground.GetSafeHandle() != NULL ? &m_menu.m_brGroupBackground : &m_brBarBackground);
    DrawStyleSeparator(pDC, CRect(rect.left, rect.bottom - 2, rect.right, rect.bottom), TRUE);
    return m_menu.m_clrMenuGroupText != kWidgets2007Unset ? m_menu.m_clrMenuGroupText : m_text.m_clrMenuText;
}

COLORREF CRuzaVisualManager2007::OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                                       BOOL highlighted, BOOL disabled, BOOL hasDropDown,
                                                       BOOL isClose) {
    // The base look does the painting in each case; this method only changes the text colour it
    // returns. That happens just for buttons in message bar mode that aren't highlighted, so a
    // highlighted button keeps the colour that goes with the base look's highlight.
    const COLORREF clr = CRuzaVisualManagerXP::OnFillCaptionBarButton(pDC, bar, rect, pressed, highlighted, disabled,
                                                                      hasDropDown, isClose);
    if (!IsDrawable() || bar == NULL || !bar->IsMessageBarMode() || highlighted) {
        return clr;
    }
    return isClose ? m_text.m_clrMenuBarBtnText : m_text.m_clrMenuText;
}

BOOL CRuzaVisualManager2007::GetToolTipParams(CRuzaToolTipParams& params, UINT kind) {
    // Both conditions are needed: a loaded style may define no tooltip settings, and then params
    // is left for the 2003 look to fill. Otherwise the style's settings replace the whole
    // structure, and kind plays no part.
    if (!IsDrawable() || !m_toolTip.m_bToolTipParams) {
        return CRuzaVisualManager2003::GetToolTipParams(params, kind);
    }
    params = m_toolTip.m_ToolTipParams;
    return TRUE;
}

int CRuzaVisualManager2007::GetSmartDockingTheme() {
    const CRuzaSystemData& sys = GetGlobalData();
    // The choice rests on the system alone, not on the loaded style. Theme 2 needs more than 8
    // bits of colour, no high contrast, layered windows and Vista or later; missing one of these
    // gives theme 1.
    if (sys.bitsPerPixel > 8 && !sys.IsHighContrast() && sys.HasLayeredWindows() && sys.isWindowsVistaOrLater) {
        return 2;
    }
    return 1;
}

void CRuzaVisualManager2007::OnFillAuxButton(CDC* pDC, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager2003::OnFillAuxButton(pDC, rect);
        return;
    }
    looks2007paint::Gradient(pDC, rect, m_planner.m_clrPopupGradientDark, m_planner.m_clrPopupGradientLight, TRUE);
}

COLORREF CRuzaVisualManager2007::OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) {
    if (pDC == NULL || !IsDrawable()) {
        return CRuzaVisualManager2003::OnFillAuxCheckedButton(pDC, rect, element);
    }
    if (element != NULL && element->IsChecked() && !element->IsPushed()) {
        looks2007paint::Fill(pDC, rect, m_planner.m_clrPopupGradientLight);
        return m_outlook.m_clrOutlookCaptionTextNormal;
    }
    // A button that is pushed or not checked gets the 2003 look's face, but the colour that call
    // returns is dropped, so the text matches this look in either case. GetAuxCaptionTextColor
    // answers with the same colour.
    CRuzaVisualManager2003::OnFillAuxCheckedButton(pDC, rect, element);
    return m_outlook.m_clrOutlookCaptionTextNormal;
}

COLORREF CRuzaVisualManager2007::GetAuxCaptionTextColor(CRuzaToolbarButton* element, BOOL flag) {
    return IsDrawable() ? m_outlook.m_clrOutlookCaptionTextNormal : CRuzaVisualManager2003::GetAuxCaptionTextColor(element, flag);
}

// ==================================================================== list and combo items, trees, lists

BOOL CRuzaVisualManager2007::FillItemBack(CDC* pDC, CRect rect, BOOL highlighted, BOOL selected, int minHeight) {
    // Callers must have checked that m_ctrlRibbonBtn[0] is valid, because it is drawn here without
    // a test; both callers below do so. Trimming a row at the top and bottom comes first, so
    // minHeight is compared with the trimmed height.
    rect.DeflateRect(0, 1);
    // Picks the picture: 1 when selected and highlighted, 2 when only selected, 0 otherwise.
    const int index = selected && highlighted ? 1 : selected ? 2 : 0;
    // A row too low for the picture gets a plain bordered rectangle instead. With minHeight 6, a
    // row 7 pixels high is trimmed to 5 and takes this path, while a row of 8 still gets the
    // picture.
    if (rect.Height() < minHeight) {
        CRuzaDrawManager dm(*pDC);
        if (!selected) {
            dm.DrawRect(rect, m_ribbon.m_clrRibbonComboBtnFinishHighlighted, m_ribbon.m_clrRibbonComboBtnStartHighlighted);
        } else {
            dm.DrawRect(rect, m_ribbon.m_clrRibbonComboBtnStartHighlighted, m_edit.m_clrComboBtnBorderPressed);
        }
        return TRUE;
    }
    m_ribbon.m_ctrlRibbonBtn[0].Draw(pDC, rect, (UINT)index);
    return TRUE;
}

COLORREF CRuzaVisualManager2007::OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL focused,
                                                  BOOL selected) {
    if (pDC == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtn[0].IsValid()) {
        return CRuzaVisualManagerXP::OnFillListBoxItem(pDC, listBox, item, rect, focused, selected);
    }
    // A list box row only has to hold the picture's top and bottom corners, as the middle can be
    // stretched between them. Combo box rows below ask for the full image height, so they change
    // to the plain rectangle sooner: with an image 22 high and corners of 3 and 3, a list row
    // needs 8 pixels and a combo row 24.
    const CRect& corners = m_ribbon.m_ctrlRibbonBtn[0].GetParams().m_rectCorners;
    FillItemBack(pDC, rect, focused, selected, corners.top + corners.bottom);
    return m_text.m_clrToolBarBtnTextHighlighted;
}

COLORREF CRuzaVisualManager2007::OnFillComboBoxItem(CDC* pDC, CWnd* comboBox, int item, CRect rect, BOOL focused,
                                                   BOOL selected) {
    if (pDC == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtn[0].IsValid()) {
        return CRuzaVisualManagerXP::OnFillComboBoxItem(pDC, comboBox, item, rect, focused, selected);
    }
    // An idle combo item is plain window background with window text and must leave here, because
    // FillItemBack would give it picture 0, the highlighted one.
    if (!focused && !selected) {
        pDC->FillRect(rect, &GetGlobalData().brushWindow);
        return GetGlobalData().colorWindowText;
    }
    FillItemBack(pDC, rect, focused, selected, m_ribbon.m_ctrlRibbonBtn[0].GetParams().m_rectImage.Height());
    return m_text.m_clrToolBarBtnTextHighlighted;
}

HBRUSH CRuzaVisualManager2007::GetListCtrlBackgroundBrush(CWnd* list) {
    if (!IsDrawable() || m_list.m_brListBackground.GetSafeHandle() == NULL) {
        return CRuzaVisualManager::GetListCtrlBackgroundBrush(list);
    }
    // The handle still belongs to m_brListBackground, so the caller must not delete it, nor keep
    // it beyond the life of that brush.
    return (HBRUSH)m_list.m_brListBackground.GetSafeHandle();
}

COLORREF CRuzaVisualManager2007::GetAutoHideButtonTextColor(CRuzaAutoHideButton* button) {
    return IsDrawable() ? GetGlobalData().colorBarText : CRuzaVisualManager2003::GetAutoHideButtonTextColor(button);
}

COLORREF CRuzaVisualManager2007::GetListCtrlTextColor(CWnd* list) {
    return IsDrawable() ? GetGlobalData().colorBarText : CRuzaVisualManager::GetListCtrlTextColor(list);
}

COLORREF CRuzaVisualManager2007::GetTreeItemBackColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused,
                                                      BOOL disabled) {
    if (!IsDrawable()) {
        return CRuzaVisualManager::GetTreeItemBackColor(tree, item, selected, focused, disabled);
    }
    if (!selected) {
        return GetGlobalData().colorBarLight;
    }
    // A selected item shows the highlight colour only while the tree has the focus and turns to
    // the bar's shadow colour without it. GetTreeItemTextColor has to follow the same split, or
    // highlighted text would land on the shadow colour.
    return focused ? m_ribbon.m_clrRibbonComboBtnStartHighlighted : GetGlobalData().colorBarShadow;
}

COLORREF CRuzaVisualManager2007::GetTreeItemTextColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused,
                                                      BOOL disabled) {
    if (!IsDrawable()) {
        return CRuzaVisualManager::GetTreeItemTextColor(tree, item, selected, focused, disabled);
    }
    // Highlighted text is used exactly where GetTreeItemBackColor returns the highlight colour:
    // selected and focused. Other items use the bar text colour on a bar shade.
    return selected && focused ? m_text.m_clrToolBarBtnTextHighlighted : GetGlobalData().colorBarText;
}

// ==================================================================== window areas

void CRuzaVisualManager2007::OnErasePropertySheetBackground(CDC* pDC, CRuzaPropertySheet* sheet, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnErasePropertySheetBackground(pDC, sheet, rect);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    // Only the Luna Blue style takes its two colours from the application caption; the other
    // styles use the current bar colours from the system data. The pair is passed forwards and
    // then reversed, so the sheet runs from c1 to c2 and back.
    const BOOL blue = m_Style == VS2007_LunaBlue;
    const COLORREF c1 = blue ? m_caption.m_clrAppCaptionActiveStart : sys.colorBarHighlight;
    const COLORREF c2 = blue ? m_caption.m_clrAppCaptionActiveFinish : sys.colorBarLight;
    looks2007paint::TwoPart(pDC, rect, c1, c2, c2, c1, TRUE);
}

BOOL CRuzaVisualManager2007::OnEraseWorkspaceArea(CDC* pDC, CRect rect, CWnd* wnd) {
    if (pDC == NULL || !IsDrawable() || m_caption.m_brMainClientArea.GetSafeHandle() == NULL) {
        return CRuzaVisualManager::OnEraseWorkspaceArea(pDC, rect, wnd);
    }
    pDC->FillRect(rect, &m_caption.m_brMainClientArea);
    return TRUE;
}

BOOL CRuzaVisualManager2007::OnFillDialogBackground(CDC* pDC, CWnd* dialog, CRect rect) {
    if (pDC == NULL || !IsDrawable() || m_dialog.m_brDlgBackground.GetSafeHandle() == NULL) {
        return CRuzaVisualManager::OnFillDialogBackground(pDC, dialog, rect);
    }
    // The dialog's own brush comes first and the style's brush is the fallback. The style's brush
    // was tested on entry, so FillRect gets a usable brush on both paths.
    CBrush* brush = GetDialogBackgroundBrush(dialog);
    pDC->FillRect(rect, brush != NULL ? brush : &m_dialog.m_brDlgBackground);
    return TRUE;
}

void CRuzaVisualManager2007::OnDrawDialogSizeBox(CDC* pDC, CWnd* dialog, CRect rect) {
    // DYNAMIC_DOWNCAST gives NULL for a NULL window or one of another class, so only a CRuzaDialog
    // that follows the visual manager gets this look's size box.
    auto* look = DYNAMIC_DOWNCAST(CRuzaDialog, dialog);
    if (pDC != NULL && IsDrawable() && look != NULL && look->IsVisualManagerStyle()) {
        OnDrawStatusBarSizeBox(pDC, NULL, rect);
        return;
    }
    // Naming the class turns off virtual dispatch, so other dialogs get the 2003 size box and not
    // the one this look draws. An unqualified call would lead to the same drawing as the branch
    // above.
    CRuzaVisualManager2003::OnDrawStatusBarSizeBox(pDC, NULL, rect);
}

// ==================================================================== controls

CRuzaVisualManager2007::PushButtonFace CRuzaVisualManager2007::DrawPushButtonFace(CDC* pDC, const CRect& rect,
                                                                                 CRuzaButton* button,
                                                                                 CRuzaControlRenderer& strip) {
    // A button without a window counts as enabled and unfocused, and no parent background is
    // painted for it. The HWND has to be tested before the window calls below.
    const HWND hwnd = button->GetSafeHwnd();
    const BOOL disabled = hwnd != NULL && !button->IsWindowEnabled();
    const BOOL focused = hwnd != NULL && ::GetFocus() == hwnd;
    const BOOL hot = button->IsHighlighted() || focused;
    // Pushed alone isn't enough: a button held down but no longer highlighted loses the pressed
    // picture and shows the hot one only if it has the focus.
    const BOOL pressed = button->IsPushed() && button->IsHighlighted();
    int index = 6;
    if (!disabled) {
        // The strip holds 0 normal, 1 hot, 2 pressed, 3 checked, 4 checked and hot, 5 default and
        // 6 disabled. Hot is reached by adding one, so a checked button goes from 3 to 4. The
        // default picture is excluded while hot because 5 plus one would select the disabled
        // picture; a hot default button goes from 0 to 1 instead. Pressed replaces the base
        // picture altogether, even on a checked button.
        index = button->IsChecked() ? 3 : button->IsDefaultButton() && !hot ? 5 : 0;
        if (pressed) {
            index = 2;
        } else if (hot) {
            index++;
        }
    }
    // The parent's background goes down first, so parts the picture leaves uncovered show the
    // parent and not old pixels.
    if (hwnd != NULL) {
        GetGlobalData().DrawParentBackground(button, pDC);
    }
    strip.Draw(pDC, rect, (UINT)index);
    // The caller gets the same two states that chose the picture, so the text colour can't
    // disagree with the face. Keyboard focus counts as hot in both.
    return {disabled, hot};
}

BOOL CRuzaVisualManager2007::OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) {
    if (pDC == NULL || button == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtnPush.IsValid()) {
        return CRuzaVisualManagerXP::OnDrawPushButton(pDC, rect, button, clrText);
    }
    const auto [disabled, hot] = DrawPushButtonFace(pDC, rect, button, m_ribbon.m_ctrlRibbonBtnPush);
    clrText = disabled ? m_ribbon.m_clrRibbonBarBtnTextDisabled
              : hot    ? m_ribbon.m_clrRibbonBarBtnTextHighlighted
                       : GetGlobalData().colorBarText;
    return TRUE;
}

void CRuzaVisualManager2007::OnDrawGroup(CDC* pDC, CRuzaGroup* group, CRect rect, const CString& text) {
    if (pDC == NULL || group == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtnGroup.IsValid()) {
        CRuzaVisualManager::OnDrawGroup(pDC, group, rect, text);
        return;
    }
    CSize extent = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(text);
    CRect rectFrame = rect;
    if (extent.cx == 0 && extent.cy == 0) {
        // A nameless group box sits lower by half an "A", as it always has.
        rectFrame.top += pDC->GetTextExtent(_T("A")).cy / 2;
    } else {
        rectFrame.top += extent.cy / 2;
    }
    // The caption sits half a text height in from the left and is widened by the same amount,
    // which centring splits between its sides. With rect.left 0 and a text 60 by 16, the rectangle
    // runs from 8 to 76, leaving 4 pixels on each side. The frame's top lies 8 pixels down, level
    // with the middle of the text.
    const CRect rectText(rect.left + extent.cy / 2, rect.top, rect.left + extent.cy / 2 + extent.cx + extent.cy / 2,
                         rect.top + extent.cy);
    {
        // The caption's place kept out of the caller's clip, which comes back.
        CRuzaDCStateScope scope(pDC);
        if (!text.IsEmpty()) {
            pDC->ExcludeClipRect(rectText);
        }
        m_ribbon.m_ctrlRibbonBtnGroup.DrawFrame(pDC, rectFrame, 0);
    }
    if (text.IsEmpty()) {
        return;
    }
    // Reached after the scope above has restored the clip. Drawn inside that block, the caption
    // would be cut away by the very rectangle excluded for it.
    CString name = text;
    CRect rectName = rectText;
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    if (group->IsOnGlass()) {
        OnDrawTextOnGlass(pDC, name, rectName, kFormat, 10, GetGlobalData().colorBarText);
    } else {
        // Off glass the font, colour and background mode are those the caller selected into the
        // DC; only the glass branch names its colour.
        pDC->DrawText(name, rectName, kFormat);
    }
}

void CRuzaVisualManager2007::OnDrawStaticFrame(CDC* pDC, CRuzaStatic*, CRect rect, BOOL horizontal) {
    // No base look is called here: when the style can't draw, nothing is painted. The three scroll
    // bar drawing methods below do the same.
    if (pDC == NULL || !IsDrawable()) {
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    CPen shadow(PS_SOLID, 1, sys.colorBarShadow);
    CPen light(PS_SOLID, 1, sys.colorBarLight);
    DrawDoubleSeparator(pDC, rect, shadow, light, horizontal);
}

void CRuzaVisualManager2007::OnFillScrollBarBackground(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                                      BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled) {
    if (pDC == NULL || !IsDrawable()) {
        return;
    }
    // The renderers are indexed by direction, 0 for horizontal and 1 for vertical, and then by
    // variant. The thumb and button methods use the same order, so the parts of one bar come from
    // one set.
    m_scrollBar.m_ctrlScrollBar_Back[horizontal ? 0 : 1][ScrollBarVariant(scrollBar)].Draw(pDC, rect, pressed ? 1 : 0);
}

int CRuzaVisualManager2007::ScrollBarVariant(CWnd* scrollBar) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaScrollBar, scrollBar);
    // Variant 0 is only for a CRuzaScrollBar whose visual style is 2. A NULL window, a different
    // class or another style gets variant 1.
    return bar != NULL && bar->GetVisualStyle() == 2 ? 0 : 1;
}

void CRuzaVisualManager2007::OnDrawScrollBarThumb(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                                 BOOL highlighted, BOOL pressed, BOOL disabled) {
    if (pDC == NULL || !IsDrawable()) {
        return;
    }
    const int d = horizontal ? 0 : 1;
    const int v = ScrollBarVariant(scrollBar);
    // The track is painted under the thumb first, since the thumb may be inset below. A disabled
    // bar stops right after this and shows a track without a thumb.
    m_scrollBar.m_ctrlScrollBar_Back[d][v].Draw(pDC, rect, 0);
    if (disabled) {
        return;
    }
    if (m_nType >= 20) {
        // The inset is across the bar's thickness only: one pixel at the top and bottom of a
        // horizontal thumb, left and right of a vertical one. Its length stays true to the scroll
        // position.
        rect.DeflateRect(horizontal ? 0 : 1, horizontal ? 1 : 0);
    }
    const UINT index = pressed ? 2 : highlighted ? 1 : 0;
    m_scrollBar.m_ctrlScrollBar_ThumbBack[d][v].Draw(pDC, rect, index);
    CRuzaControlRenderer& icon = m_scrollBar.m_ctrlScrollBar_ThumbIcon[d][v];
    const CSize size = icon.GetParams().m_rectImage.Size();
    // The grip icon is left out when the thumb is too small for it. An icon 8 pixels wide needs a
    // thumb at least 13 wide, since 8 must be less than the width minus 4, and the same holds for
    // the height.
    if (icon.IsValid() && size.cx < rect.Width() - 4 && size.cy < rect.Height() - 4) {
        rect.OffsetRect(1, 1);
        icon.FillInterior(pDC, rect, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre, index);
    }
}

void CRuzaVisualManager2007::OnDrawScrollBarButton(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                                  BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled) {
    if (pDC == NULL || !IsDrawable()) {
        return;
    }
    const int d = horizontal ? 0 : 1;
    const int v = ScrollBarVariant(scrollBar);
    auto* bar = DYNAMIC_DOWNCAST(CRuzaScrollBar, scrollBar);
    // True when some part of the bar is hot, not just this button. An arrow button that isn't
    // itself highlighted then uses picture 1 instead of 0, so the buttons react as soon as one
    // part of the bar does.
    const BOOL hotPart = bar != NULL && bar->GetHotPart() != CRuzaScrollBar::kPartNone;
    m_scrollBar.m_ctrlScrollBar_Back[d][v].Draw(pDC, rect, 0);
    if (!disabled) {
        CRect item = rect;
        if (m_nType >= 20) {
            item.DeflateRect(horizontal ? 0 : 1, horizontal ? 1 : 0);
        }
        // Pressed wins over highlighted, and highlighted over a hot part elsewhere on the bar. A
        // disabled button skips this picture and shows only the track with the arrow on it.
        const UINT index = pressed ? 3 : highlighted ? 2 : hotPart ? 1 : 0;
        m_scrollBar.m_ctrlScrollBar_Item[d][v].Draw(pDC, item, index);
    }
    const int glyph = horizontal ? (first ? 21 : 20) : (first ? 24 : 13);
    int state = disabled ? 1 : 5;
    // The black style's first variant keeps its arrows light without a hot part.
    if (!hotPart && m_Style == VS2007_ObsidianBlack && v == 0) {
        state = 2;
    }
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
}

void CRuzaVisualManager2007::OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal,
                                              CRuzaSpinButtonCtrl* spin) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawSpinButtons(pDC, rect, state, horizontal, spin);
        return;
    }
    CRect halves[2] = {rect, rect};
    // Half 0 is the upper button of a vertical pair but the right one of a horizontal pair, and
    // the glyphs below rely on that. An odd pixel isn't lost: a height of 21 gives 11 rows above
    // and 10 below, and a width of 21 gives 11 columns on the left and 10 on the right. Both
    // halves share one edge, so they meet exactly.
    if (!horizontal) {
        halves[0].bottom = rect.bottom - rect.Height() / 2;
        halves[1].top = halves[0].bottom;
    } else {
        halves[0].left = rect.right - rect.Width() / 2;
        halves[1].right = halves[0].left;
    }
    const BOOL disabled = (state & 16) != 0;
    // State 3 (both pressed bits) marks neither half, as it always did.
    const int pressedHalf = (state & 3) - 1;
    // Bit 4 marks half 0 and bit 8 half 1; with both set, half 0 wins. State 9, which is 1 plus 8,
    // draws half 0 pressed and half 1 hot.
    const int hotHalf = (state & 4) != 0 ? 0 : (state & 8) != 0 ? 1 : -1;
    for (int i = 0; i < 2; ++i) {
        CRect half = halves[i];
        // Pressed colours win when a half is both pressed and hot. Idle halves, and both halves of
        // a disabled control, take the XP look's fill. The glyph is drawn after either fill so
        // that it stays on top.
        if (!disabled && (i == pressedHalf || i == hotHalf)) {
            const BOOL pressedOne = i == pressedHalf;
            Widgets2007FramedGradient(pDC, half, pressedOne ? m_edit.m_clrComboBtnStartPressed : m_edit.m_clrComboBtnStartHighlighted,
                                      pressedOne ? m_edit.m_clrComboBtnFinishPressed : m_edit.m_clrComboBtnFinishHighlighted,
                                      pressedOne ? m_edit.m_clrComboBtnBorderPressed : m_edit.m_clrComboBtnBorderHighlighted, FALSE);
        } else {
            CRuzaVisualManagerXP::OnFillSpinButton(pDC, spin, half, disabled);
        }
        const int glyph = !horizontal ? (i == 0 ? 7 : 0) : (i == 0 ? 1 : 9);
        CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, half, disabled ? 1 : 0);
    }
}

void CRuzaVisualManager2007::OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                     BOOL highlighted, CRuzaDateTimeCtrl* owner) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawDateTimeDropButton(pDC, rect, disabled, pressed, highlighted, owner);
        return;
    }
    COLORREF start = m_edit.m_clrComboBtnStart, finish = m_edit.m_clrComboBtnFinish, border = m_edit.m_clrComboBtnBorder;
    // The order sets the priority: a disabled button ignores being pressed or highlighted, and
    // pressed beats highlighted. The three colours change together, so a state never mixes the
    // gradient of one with the border of another.
    if (disabled) {
        start = m_edit.m_clrComboBtnStartDisabled;
        finish = m_edit.m_clrComboBtnFinishDisabled;
        border = m_edit.m_clrComboBtnBorderDisabled;
    } else if (pressed) {
        start = m_edit.m_clrComboBtnStartPressed;
        finish = m_edit.m_clrComboBtnFinishPressed;
        border = m_edit.m_clrComboBtnBorderPressed;
    } else if (highlighted) {
        start = m_edit.m_clrComboBtnStartHighlighted;
        finish = m_edit.m_clrComboBtnFinishHighlighted;
        border = m_edit.m_clrComboBtnBorderHighlighted;
    }
    // A border colour left unset in the style drops the frame, and the gradient then fills the
    // whole button.
    Widgets2007FramedGradient(pDC, rect, start, finish, border, FALSE);
    CRuzaMenuGlyphImages::DrawCentered(pDC, 0, rect, disabled ? 1 : 0);
}

void CRuzaVisualManager2007::OnDrawSliderChannel(CDC* pDC, CRuzaSliderCtrl* slider, BOOL vertical, CRect rect,
                                                BOOL onGlass) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManager::OnDrawSliderChannel(pDC, slider, vertical, rect, onGlass);
        return;
    }
    // The handle is checked before GetStyle, which needs a real window. Past the early return
    // below, slider is known to be non-NULL, and GetSelectionRect relies on that.
    const BOOL range = slider != NULL && slider->GetSafeHwnd() != NULL && (slider->GetStyle() & TBS_ENABLESELRANGE) != 0;
    if (!range) {
        // The toolbar's separator line, then the menu's second one, as on
        // the ribbon's slider.
        DrawDoubleSeparator(pDC, rect, m_toolBar.m_penBottomLine, m_menu.m_penSeparator2, !vertical);
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    CRect selection = slider->GetSelectionRect();
    // The selection is narrowed by a pixel on each side across the channel, leaving room for the
    // edge lines. Its ends along the channel stay where the slider put them, so the shown range
    // isn't altered.
    if (vertical) {
        selection.DeflateRect(1, 0);
    } else {
        selection.DeflateRect(0, 1);
    }
    // On either surface the order is channel, selection, edge; drawn earlier, the edge could be
    // covered by a selection reaching the ends. On glass the three steps go through the draw
    // manager, with the unset colour leaving out the outline of the fills and the fill of the
    // outline.
    CRuzaDrawManager dm(*pDC);
    if (!onGlass) {
        looks2007paint::Fill(pDC, rect, m_clrToolBarTo);
        if (!selection.IsRectEmpty()) {
            pDC->FillRect(selection, const_cast<CBrush*>(&sys.brushHighlight));
        }
        looks2007paint::Frame3d(pDC, rect, sys.colorBarShadow, sys.colorBarHighlight);
    } else {
        dm.DrawRect(rect, m_clrToolBarTo, kWidgets2007Unset);
        if (!selection.IsRectEmpty()) {
            dm.DrawRect(selection, sys.colorHighlight, kWidgets2007Unset);
        }
        dm.DrawRect(rect, kWidgets2007Unset, sys.colorBarShadow);
    }
}

void CRuzaVisualManager2007::OnDrawSliderThumb(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL highlighted,
                                              BOOL pressed, BOOL disabled, BOOL vertical, BOOL ticksLeftTop,
                                              BOOL ticksRightBottom, BOOL onGlass) {
    // Thumb pictures come in threes: 0 for ticks on the right or bottom or on neither side, 1 for
    // both sides and 2 for left or top only. Vertical sliders add 3, so a vertical one with ticks
    // only on the left uses 5. The array must hold six renderers.
    int k = ticksLeftTop && ticksRightBottom ? 1 : ticksLeftTop ? 2 : 0;
    if (vertical) {
        k += 3;
    }
    CRuzaControlRenderer& renderer = m_slider.m_ctrlSliderThumb[k];
    const CRect& sides = renderer.GetParams().m_rectSides;
    // The picture's fixed sides need room between them, so a thumb no larger than their sum goes
    // to the base look. With sides of 5 and 5, a width of 10 is refused and 11 is accepted.
    if (pDC == NULL || !IsDrawable() || !renderer.IsValid() || rect.Width() <= sides.left + sides.right ||
        rect.Height() <= sides.top + sides.bottom) {
        CRuzaVisualManager::OnDrawSliderThumb(pDC, slider, rect, highlighted, pressed, disabled, vertical, ticksLeftTop,
                                              ticksRightBottom, onGlass);
        return;
    }
    renderer.Draw(pDC, rect, disabled ? 3 : pressed ? 2 : highlighted ? 1 : 0);
}

void CRuzaVisualManager2007::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) {
    // Only popup menu bars get the ribbon group frame; any other control, or none, is left to the
    // 2003 border.
    if (pDC == NULL || !IsDrawable() || control == NULL || !control->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)) ||
        !m_ribbon.m_ctrlRibbonBtnGroup.IsValid()) {
        CRuzaVisualManager2003::OnDrawControlBorder(pDC, rect, control, onGlass);
        return;
    }
    m_ribbon.m_ctrlRibbonBtnGroup.DrawFrame(pDC, rect, 0);
}

namespace {

// A bordered calculator outside the look's style is drawn as the 2003 look
// draws it.
BOOL IsCalculatorLeftTo2003(const CRuzaCalculator* calculator) {
    return calculator != NULL && calculator->HasBorder() && !calculator->IsVisualManagerStyle();
}

}  // namespace

BOOL CRuzaVisualManager2007::OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state,
                                                   UINT command, CRuzaCalculator* calculator) {
    // Either strip is enough to draw: the calculator's own is preferred and the ribbon push
    // button's stands in for it. With neither valid, the 2003 look takes over.
    if (pDC == NULL || !IsDrawable() || IsCalculatorLeftTo2003(calculator) ||
        (!m_calculator.m_ctrlCalculatorBtn.IsValid() && !m_ribbon.m_ctrlRibbonBtnPush.IsValid())) {
        return CRuzaVisualManager2003::OnFillCalculatorButton(pDC, rect, button, state, command, calculator);
    }
    if (m_calculator.m_ctrlCalculatorBtn.IsValid()) {
        m_calculator.m_ctrlCalculatorBtn.Draw(pDC, rect, CalculatorButtonImage(state, command));
    } else {
        // The push button strip has no pictures for kinds of command, so on this path the buttons
        // differ only by state.
        m_ribbon.m_ctrlRibbonBtnPush.Draw(pDC, rect,
                                          state == kButtonStatePushed ? 2 : state == kButtonStateHot ? 1 : 0);
    }
    return TRUE;
}

UINT CRuzaVisualManager2007::CalculatorButtonImage(int state, UINT command) {
    // State comes before command, so a hot or pushed button looks the same whatever its command.
    // At rest, command 120 uses picture 2, command 55 picture 1 and command 20 picture 0.
    if (state == kButtonStatePushed) {
        return 4;
    }
    if (state == kButtonStateHot) {
        return 3;
    }
    if (command >= 100) {
        return 2;
    }
    return IsExtendedCalculatorCommand(command) ? 1 : 0;
}

BOOL CRuzaVisualManager2007::IsExtendedCalculatorCommand(UINT command) {
    // Both ranges include their ends, so 16 and 59 count as extended and 17 to 49 don't. The
    // button picture and the text colour both ask here, which keeps a button's face and label in
    // step.
    return (command >= 1 && command <= 16) || (command >= 50 && command <= 59);
}

COLORREF CRuzaVisualManager2007::GetCalculatorButtonTextColor(BOOL userCommand, UINT command) {
    if (!IsDrawable()) {
        return CRuzaVisualManager::GetCalculatorButtonTextColor(userCommand, command);
    }
    if (userCommand) {
        return m_calculator.m_clrCalculatorBtnTextUser;
    }
    return IsExtendedCalculatorCommand(command) ? m_calculator.m_clrCalculatorBtnTextExtended : m_calculator.m_clrCalculatorBtnText;
}

BOOL CRuzaVisualManager2007::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& text, BOOL memory,
                                                    CRuzaCalculator* calculator) {
    if (pDC == NULL || !IsDrawable() || IsCalculatorLeftTo2003(calculator)) {
        return CRuzaVisualManager2003::OnDrawCalculatorDisplay(pDC, rect, text, memory, calculator);
    }
    // Paints only the background and its border; text and memory are used just by the 2003
    // fallback above. The frame follows the gradient because the gradient covers the full
    // rectangle.
    looks2007paint::Gradient(pDC, rect, m_ribbon.m_clrRibbonEditHighlighted, m_ribbon.m_clrRibbonEdit, TRUE);
    looks2007paint::Frame(pDC, rect, m_ribbon.m_clrRibbonEditBorder);
    return TRUE;
}

BOOL CRuzaVisualManager2007::OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF& clrText) {
    // A missing edit control still gets this look; only an existing one that doesn't follow the
    // visual manager is sent to the 2003 drawing.
    if (pDC == NULL || !IsDrawable() || !m_ribbon.m_ctrlRibbonBtnPush.IsValid() ||
        (edit != NULL && !edit->IsVisualManagerStyle())) {
        return CRuzaVisualManager2003::OnDrawBrowseButton(pDC, rect, edit, state, clrText);
    }
    const BOOL disabled = edit != NULL && edit->GetSafeHwnd() != NULL && !edit->IsWindowEnabled();
    const CRuzaSystemData& sys = GetGlobalData();
    // An opaque base comes first and shows wherever the picture doesn't cover the rectangle. It is
    // the window colour of the edit field, or the button face when the field is disabled.
    pDC->FillRect(rect, const_cast<CBrush*>(disabled ? &sys.brushButtonFace : &sys.brushWindow));
    // Uses the same strip and numbering as DrawPushButtonFace: 6 disabled, 2 pressed, 1 hot, 0
    // normal. Reordering the strip's pictures means changing both places.
    m_ribbon.m_ctrlRibbonBtnPush.Draw(pDC, rect,
                                      disabled                       ? 6
                                      : state == kButtonStatePushed ? 2
                                      : state == kButtonStateHot    ? 1
                                                                     : 0);
    // The label's colour on the picture.
    clrText = disabled ? m_ribbon.m_clrRibbonBarBtnTextDisabled
                       : state == kButtonStateHot ? m_ribbon.m_clrRibbonBarBtnTextHighlighted : sys.colorBarText;
    return TRUE;
}

void CRuzaVisualManager2007::OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect) {
    if (pDC == NULL || !IsDrawable()) {
        CRuzaVisualManagerXP::OnDrawClearButton(pDC, button, rect);
        return;
    }
    CRuzaDrawManager dm(*pDC);
    dm.DrawRect(rect, m_ribbon.m_clrRibbonEdit, kWidgets2007Unset);
    const BOOL highlighted = button != NULL && button->IsHighlighted();
    CRuzaControlRenderer& image = m_ribbon.m_ctrlRibbonComboBoxBtn;
    // At rest only the edit field's colour is shown; the button picture appears on highlight. That
    // also makes the later IsPushed call valid, since highlighted can't be true for a NULL button.
    // The picture is drawn one row taller at the top and bottom than the filled area.
    if (image.IsValid() && highlighted) {
        rect.InflateRect(0, 1);
        image.Draw(pDC, rect, button->IsPushed() ? 2 : 1);
    }
}

void CRuzaVisualManager2007::GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) {
    // The 2003 look fills the palette first and this look then replaces single entries, so the
    // colours not named below keep their 2003 values. Called later, it could overwrite the ones
    // set here.
    CRuzaVisualManager2003::GetCalendarColors(calendar, colors);
    if (!IsDrawable()) {
        return;
    }
    const CRuzaSystemData& sys = GetGlobalData();
    colors.clrCaption = m_clrCaptionBarFrom;
    colors.clrCaptionText = m_captionBar.m_clrCaptionBarText;
    colors.clrSelected = m_clrHotFrom;
    colors.clrSelectedText = m_outlook.m_clrOutlookPageTextHighlighted;
    auto* own = DYNAMIC_DOWNCAST(CRuzaCalendar, calendar);
    const BOOL lookMode = own != NULL && own->IsVisualManagerStyle();
    if (lookMode) {
        CBrush* brush = GetDialogBackgroundBrush(calendar);
        LOGBRUSH info{};
        // The background is taken from the dialog brush so that the calendar blends into its
        // dialog. With no brush, or when GetLogBrush fails and returns 0, the 2003 background
        // stays.
        if (brush != NULL && brush->GetSafeHandle() != NULL && brush->GetLogBrush(&info) != 0) {
            colors.clrBackground = info.lbColor;
        }
        colors.clrInactiveText = m_text.m_clrToolBarBtnTextDisabled;
        colors.clrLine = m_clrToolBarEdge;
    }
    // Must stay last: it replaces caption and selection text colours set above, and ReadableOn
    // needs the final caption colour to judge the grey against. The caption and selection
    // backgrounds keep their enabled colours.
    if (calendar != NULL && calendar->GetSafeHwnd() != NULL && !calendar->IsWindowEnabled()) {
        // The grey of disabled text, deepened where the caption is too dark
        // for it to read.
        constexpr double kDisabledCaptionReadable = 3.0;
        colors.clrCaptionText = ReadableOn(sys.colorGrayText, colors.clrCaption, kDisabledCaptionReadable);
        colors.clrSelectedText = sys.colorGrayText;
        // In the look's own mode, disabled days use the bar's shadow colour; otherwise they use
        // the system's grey text, as the caption and selection start from.
        colors.clrText = lookMode ? sys.colorBarShadow : sys.colorGrayText;
    }
}
