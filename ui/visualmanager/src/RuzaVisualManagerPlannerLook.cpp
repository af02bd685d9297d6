// Base look: the planner's captions, time bar, headers, time slots and
// appointment colours.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/planner/RuzaPlannerColors.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

using namespace baselook;

namespace {

// The planner's "no colour" marker, distinct from -1.
constexpr COLORREF kPlannerNoColor = 0xFF000000;

// Appointment draw flags.
constexpr DWORD kDrawGradient = 0x1;
// With this bit set a selected appointment is coloured like an unselected one in
// GetAppointmentColors, except that selection still decides the second frame colour when the
// gradient is on.
constexpr DWORD kDrawNoSelectedLook = 0x4;

// Time-slot checker: the second colour outside working time.
constexpr COLORREF kOffTimeGray = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Planner colour set entries the base look writes over the derived ones.
enum PlannerColorEntry {
    // Each value is an index into colors.clr, so the numbers must follow that array's layout.
    // Indexes 2, 4 and 8 have no name here and keep what PlannerColorsFromBase put there.
    kEntryBack = 0,
    kEntryBackAlt = 1,
    kEntryBlue = 3,
    kEntryGreen = 5,
    kEntryShadow = 6,
    kEntryLight = 7,
    kEntryPopupShadow = 9,
    kEntrySelection = 10,
    kEntrySelectionAlt = 11,
};

CRuzaPlannerManagerCtrl* PlannerOf(const CRuzaPlannerView* view) {
    return view != NULL ? view->GetPlanner() : NULL;
}

COLORREF PlannerBackground(const CRuzaPlannerView* view) {
    const CRuzaPlannerManagerCtrl* planner = PlannerOf(view);
    return planner != NULL ? planner->GetBackgroundColor() : kPlannerNoColor;
}

BOOL IsViewOf(const CRuzaPlannerView* view, CRuntimeClass* viewClass) {
    return view != NULL && view->IsKindOf(viewClass);
}

}  // namespace

COLORREF CRuzaVisualManager::OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today,
                                                  BOOL selected, BOOL noBottomLine, BOOL) {
    CRuzaSystemData& sys = Sys();
    COLORREF clrText = sys.colorButtonText;
    // In a month view an ordinary day's caption is not painted at all, so whatever lies beneath
    // stays visible and just the text colour is returned.
    if (IsViewOf(view, RUNTIME_CLASS(CRuzaPlannerViewMonth)) && !today && !selected) {
        return clrText;
    }
    rect.DeflateRect(1, 1);
    // Today is tested before selected, so a caption that is both gets the dithered fill and the
    // button text colour, not the highlight.
    if (today) {
        pDC->FillRect(rect, &sys.brushButtonFace);
        CRuzaToolBarImages::FillDitheredRect(pDC, rect);
    } else if (selected) {
        pDC->FillRect(rect, &sys.brushHighlight);
        clrText = sys.colorHighlightText;
    } else {
        pDC->FillRect(rect, &sys.brushButtonFace);
    }
    // Today keeps its line even with noBottomLine set. The rectangle has already shrunk by one, so
    // for a caption from 0 to 20 the line lies at y 19, the caption's last row.
    if (!noBottomLine || today) {
        ColorLine(pDC, rect.left, rect.bottom, rect.right, rect.bottom,
                  today ? sys.colorBarShadow : sys.colorButtonShadow);
    }
    return clrText;
}

void CRuzaVisualManager::OnDrawPlannerCaptionText(CDC* pDC, CRuzaPlannerView*, CRect rect, const CString& text,
                                                  COLORREF clrText, int alignment, BOOL highlight) {
    if (highlight) {
        const int width = pDC->GetTextExtent(text).cx + 4;
        CRect rectBox = rect;
        rectBox.DeflateRect(1, 1);
        // The box shrinks to the text only when the text fits; a longer text gets the whole
        // caption highlighted. Centred example: a rect from 0 to 100 and a width of 40 give a box
        // from 30 to 70.
        if (rectBox.Width() > width) {
            switch (alignment) {
            case 1:  // centred
                rectBox.left = rect.CenterPoint().x - width / 2;
                rectBox.right = rectBox.left + width;
                break;
            case 2:  // right
                rectBox.left = rectBox.right - width;
                break;
            default:
                rectBox.right = rectBox.left + width;
                break;
            }
        }
        pDC->FillRect(rectBox, &Sys().brushHighlight);
        clrText = Sys().colorHighlightText;
    }
    rect.DeflateRect(2, 0);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    static const UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // An alignment outside 0 to 2 falls back to left, which agrees with the default branch that
    // placed the box.
    const UINT align = alignment >= 0 && alignment <= 2 ? kAlign[alignment] : DT_LEFT;
    pDC->DrawText(text, rect, align | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(clrOld);
}

void CRuzaVisualManager::OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime) {
    CRuzaSystemData& sys = Sys();
    const CRuzaPlannerManagerCtrl* planner = PlannerOf(view);
    // High contrast drops the planner's own colour and so takes the same path as a planner with
    // none set.
    COLORREF clr = IsHighContrast() ? kPlannerNoColor : PlannerBackground(view);
    const BOOL noColor = clr == kPlannerNoColor;
    if (noColor) {
        clr = m_clrPlannerDefaultItem;
    }
    const int type = planner != NULL ? planner->GetType() : -1;
    if (type == CRuzaPlannerManagerCtrl::TypeDay || type == CRuzaPlannerManagerCtrl::TypeWorkWeek) {
        // A checker of the colour and white (or grey outside working time).
        if (m_brAppointmentPattern.GetSafeHandle() == NULL && !CreateCheckerBrush(m_brAppointmentPattern)) {
            // Without the brush the slot stays unpainted. The brush is made on first need and kept
            // in m_brAppointmentPattern, so after a failure the next call tries again.
            return;
        }
        // A monochrome pattern brush takes its two colours from the device context's text and
        // background colours, so both are set for this one fill and then put back.
        const COLORREF clrOldText = pDC->SetTextColor(clr);
        const COLORREF clrOldBack = pDC->SetBkColor(workingTime ? kWhite : kOffTimeGray);
        pDC->FillRect(rect, &m_brAppointmentPattern);
        pDC->SetBkColor(clrOldBack);
        pDC->SetTextColor(clrOldText);
        return;
    }
    // In the other views the planner's colour fills working time alone. Without such a colour the
    // window brush stands for working time and the button face for the rest, so the default item
    // colour chosen above is not used here.
    if (noColor || !workingTime) {
        pDC->FillRect(rect, workingTime ? &sys.brushWindow : &sys.brushButtonFace);
        return;
    }
    CBrush brush(clr);
    pDC->FillRect(rect, &brush);
}

// clrFill and clrText are read as well as written: on entry they hold the appointment's own
// colours or the no-colour marker. The other three are pure output. The order matters: selection
// first, then a default for a marker that is left, then the gradient and frame colours worked out
// from the final fill.
void CRuzaVisualManager::GetAppointmentColors(CRuzaPlannerView* view, BOOL selected, BOOL keepOwnColors,
                                              DWORD drawFlags, COLORREF& clrFill, COLORREF& clrFill2,
                                              COLORREF& clrFrame, COLORREF& clrFrame2, COLORREF& clrText) {
    CRuzaSystemData& sys = Sys();
    const BOOL gradient = (drawFlags & kDrawGradient) != 0 && sys.bitsPerPixel > 8 && !IsHighContrast();
    const BOOL selectedLook = selected && (drawFlags & kDrawNoSelectedLook) == 0;
    const BOOL dayView = IsViewOf(view, RUNTIME_CLASS(CRuzaPlannerViewDay));

    if (selectedLook) {
        // Outside the day view the highlight wins even over keepOwnColors; in the day view
        // selection brings the button colours only when own colours need not be kept.
        if (!dayView) {
            clrFill = sys.colorHighlight;
            clrText = sys.colorHighlightText;
        } else if (!keepOwnColors) {
            clrFill = sys.colorButtonFace;
            clrText = sys.colorButtonText;
        }
    }
    BOOL defaultColorUsed = FALSE;
    if (clrFill == kPlannerNoColor) {
        if (gradient) {
            clrFill = PlannerBackground(view);
            if (clrFill == kPlannerNoColor) {
                clrFill = m_clrPlannerDefaultItem;
                defaultColorUsed = TRUE;
            }
        } else if (dayView || !keepOwnColors) {
            clrFill = sys.colorWindow;
        }
    }
    clrFill2 = clrFill;
    if (clrText == kPlannerNoColor) {
        clrText = sys.colorWindowText;
    }
    clrFrame = sys.colorWindowFrame;
    clrFrame2 = sys.colorWindowFrame;
    // The mixing below needs a real colour, so a fill still equal to the marker leaves here along
    // with the flat case.
    if (!gradient || clrFill == kPlannerNoColor) {
        return;
    }
    if (!selectedLook) {
        clrFill2 = defaultColorUsed ? kWhite : CRuzaDrawManager::MixColors(clrFill, kWhite, 25);
    }
    clrFrame = CRuzaDrawManager::MixColors(clrFill, kBlack, 75);
    // A selected appointment keeps the window frame colour as its second frame; otherwise both
    // frames share the darkened fill.
    if (!selected) {
        clrFrame2 = clrFrame;
    }
}

COLORREF CRuzaVisualManager::GetAppointmentTextColor(CRuzaPlannerView*, CRuzaAppointment*, BOOL, DWORD) {
    return kPlannerNoColor;  // keep the appointment's own text colour
}

COLORREF CRuzaVisualManager::GetPlannerHourLineColor(CRuzaPlannerView*, BOOL, BOOL) {
    return m_clrPlannerHourLine;
}

COLORREF CRuzaVisualManager::OnFillPlannerTimeBar(CDC* pDC, CRuzaPlannerView*, CRect rect, COLORREF& clrLine) {
    pDC->FillRect(rect, &Sys().brushButtonFace);
    clrLine = Sys().colorButtonShadow;
    return Sys().colorButtonText;
}

void CRuzaVisualManager::OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushActiveCaption);
    PenLine(pDC, rect.left, rect.bottom, rect.right, rect.bottom, &Sys().penBarShadow);
}

void CRuzaVisualManager::OnFillPlannerWeekBar(CDC* pDC, CRuzaPlannerView*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushButtonFace);
}

void CRuzaVisualManager::OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView*, CRect rect) {
    pDC->FillRect(rect, &Sys().brushButtonFace);
    Frame3d(pDC, rect, Sys().colorButtonHighlight, Sys().colorButtonShadow);
}

void CRuzaVisualManager::OnDrawPlannerHeaderItemBorder(CDC* pDC, CRuzaPlannerView*, CRect rect) {
    // The two colours are swapped against OnFillPlannerHeaderItem, which turns the raised edge
    // into a sunken one.
    Frame3d(pDC, rect, Sys().colorButtonShadow, Sys().colorButtonHighlight);
}

void CRuzaVisualManager::OnFillPlannerShadowArea(CDC* pDC, CRuzaPlannerView*, CRect rect) {
    FillSolid(pDC, rect, Sys().colorButtonShadow);
}

void CRuzaVisualManager::OnFillPlannerWindowArea(CDC* pDC, CRuzaPlannerView*, CRect rect, BOOL /*today*/,
                                                 BOOL selected) {
    // Without selected nothing is painted and the earlier background shows through.
    if (selected) {
        pDC->FillRect(rect, &Sys().brushWindow);
    }
}

COLORREF CRuzaVisualManager::GetPlannerSelectionColor(CRuzaPlannerView*) {
    return Sys().colorHighlight;
}

COLORREF CRuzaVisualManager::GetPlannerGridLineColor(CRuzaPlannerView*) {
    return Sys().colorWindowFrame;
}

void CRuzaVisualManager::OnBeginPlannerDraw(CDC*, CRuzaPlannerView*, BOOL /*today*/, BOOL /*selected*/) {
    m_nPlannerDrawState[0] = 0;
    m_nPlannerDrawState[1] = 0;
}

void CRuzaVisualManager::SetPlannerDrawOption(int option) {
    m_nPlannerDrawOption = option;
}

COLORREF CRuzaVisualManager::GetAuxItemColors(CWnd*, RUZA_PLANNER_COLORS& colors, COLORREF clrBase) {
    CRuzaSystemData& sys = Sys();
    if (clrBase == kPlannerNoColor) {
        clrBase = sys.colorWindow;
    }
    // The derived set is written first because the entries below replace parts of it; the other
    // way round it could overwrite them.
    PlannerColorsFromBase(clrBase, colors);
    colors.clr[kEntryBack] = sys.colorWindow;
    colors.clr[kEntryBackAlt] = sys.colorWindow;
    colors.clr[kEntryBlue] = RGB(0, 0, 255);
    colors.clr[kEntryGreen] = RGB(0, 255, 0);
    colors.clr[kEntryShadow] = sys.colorBarShadow;
    colors.clr[kEntryLight] = sys.colorBarLight;
    colors.clr[kEntryPopupShadow] = m_clrPopupShadow;
    colors.clr[kEntrySelection] = sys.colorHighlight;
    colors.clr[kEntrySelectionAlt] = sys.colorHighlight;
    return sys.colorHighlight;
}
