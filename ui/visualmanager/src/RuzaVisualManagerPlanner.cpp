// Base look: the planner.
#include "ui/visualmanager/RuzaVisualManager.h"

// Answers the planner's drawing calls with nothing: the painters return without touching the
// device context, and the colour getters return (COLORREF)-1. That value is 0xFFFFFFFF, which
// RGB() cannot produce because it leaves the top byte zero, so a caller can tell it from a real
// colour. No state is kept, so the calls may come in any order.
COLORREF CRuzaVisualManager::OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected, BOOL noBottomLine, BOOL horizontal) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawPlannerCaptionText(CDC* pDC, CRuzaPlannerView* view, CRect rect, const CString& text, COLORREF clrText, int alignment, BOOL highlight) {}

void CRuzaVisualManager::OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime) {}

// None of the five colour references is written, so they come back holding what the caller put in
// and must have values before the call.
void CRuzaVisualManager::GetAppointmentColors(CRuzaPlannerView* view, BOOL selected, BOOL keepOwnColors, DWORD drawFlags, COLORREF& clrFill, COLORREF& clrFill2, COLORREF& clrFrame, COLORREF& clrFrame2, COLORREF& clrText) {}

COLORREF CRuzaVisualManager::GetAppointmentTextColor(CRuzaPlannerView* view, CRuzaAppointment* appointment) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetPlannerHourLineColor(CRuzaPlannerView* view, BOOL workingTime, BOOL fullHour) {
    return (COLORREF)-1;
}

// Nothing is painted and clrLine keeps the caller's value; the return value carries no usable
// colour either.
COLORREF CRuzaVisualManager::OnFillPlannerTimeBar(CDC* pDC, CRuzaPlannerView* view, CRect rect, COLORREF& clrLine) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView* view, CRect rect) {}

void CRuzaVisualManager::OnFillPlannerWeekBar(CDC* pDC, CRuzaPlannerView* view, CRect rect) {}

void CRuzaVisualManager::OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView* view, CRect rect) {}

void CRuzaVisualManager::OnDrawPlannerHeaderItemBorder(CDC* pDC, CRuzaPlannerView* view, CRect rect) {}

void CRuzaVisualManager::OnFillPlannerShadowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect) {}

void CRuzaVisualManager::OnFillPlannerWindowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect, COLORREF clrBack, BOOL matchingDay) {}

COLORREF CRuzaVisualManager::GetPlannerSelectionColor(CRuzaPlannerView* view) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetPlannerGridLineColor(CRuzaPlannerView* view) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnBeginPlannerDraw(CDC* pDC, CRuzaPlannerView* view) {}

void CRuzaVisualManager::SetPlannerDrawOption(int option) {}

// colors is left unfilled, and clrBase is not consulted.
COLORREF CRuzaVisualManager::GetAuxItemColors(CWnd* owner, RUZA_PLANNER_COLORS& colors, COLORREF clrBase) {
    return (COLORREF)-1;
}
