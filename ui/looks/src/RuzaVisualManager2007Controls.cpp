// The sections PLANNER to CALCULATOR of an Office 2007 style text and
// their defaults.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/StyleReader.h"

using looks2007::kUnset;
using looks2007::kUnsetLater;

using looks2007::Rebuild;
using looks2007::StyleReader;

BOOL CRuzaVisualManager2007::ParseStylePlanner(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    if (tags.Color(_T("WorkColor"), m_clrPlannerWork)) {
        Rebuild(m_brPlannerWork, m_clrPlannerWork);
    }
    tags.Color(_T("NcAreaColor"), m_clrPlannerNcArea);
    tags.Color(_T("NcLineColor"), m_clrPlannerNcLine);
    tags.Color(_T("NcTextColor"), m_clrPlannerNcText);
    CString inner;
    if (tags.Element(_T("TODAY"), inner)) {
        StyleReader today(inner);
        today.Color(_T("Caption1Start"), m_clrPlannerTodayCaption[0]);
        today.Color(_T("Caption1Finish"), m_clrPlannerTodayCaption[1]);
        today.Color(_T("Caption2Start"), m_clrPlannerTodayCaption[2]);
        today.Color(_T("Caption2Finish"), m_clrPlannerTodayCaption[3]);
        today.Color(_T("BorderColor"), m_clrPlannerTodayBorder);
    }
    return TRUE;
}

// ---------------------------------------------------------------- GRID

// The select-all corner's colours, from the header item colours.
void CRuzaVisualManager2007::DeriveGridHeaderAllColors() {
    m_clrGridHeaderAllNormalBackStart =
        CRuzaDrawManager::InterpolateColor(m_clrGridHeaderNormalStart, m_clrGridHeaderNormalBorder, 0.5);
    m_clrGridHeaderAllNormalBackFinish = m_clrGridHeaderAllNormalBackStart;
    m_clrGridHeaderAllPressedBackStart = m_clrHeaderPressedBorder;
    m_clrGridHeaderAllPressedBackFinish = m_clrGridHeaderAllPressedBackStart;
    m_clrGridHeaderAllNormalBorderHighlighted = m_clrGridHeaderNormalStart;
    m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderNormalFinish;
    m_clrGridHeaderAllPressedBorderHighlighted = m_clrGridHeaderAllNormalBorderHighlighted;
    m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllNormalBorderShadow;
    m_clrGridHeaderAllNormalSignStart = m_clrGridHeaderNormalStart;
    m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderNormalFinish;
    m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderAllNormalSignStart;
    m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllNormalSignFinish;
}

void CRuzaVisualManager2007::SetGridDefaults() {
    m_clrGridHeaderNormalStart = m_clrHeaderNormalStart;
    m_clrGridHeaderNormalFinish = m_clrHeaderNormalFinish;
    m_clrGridHeaderNormalBorder = m_clrHeaderNormalBorder;
    m_clrGridHeaderPressedStart = m_clrHeaderPressedStart;
    m_clrGridHeaderPressedFinish = m_clrHeaderPressedFinish;
    m_clrGridHeaderPressedBorder = m_clrHeaderPressedBorder;
    DeriveGridHeaderAllColors();
    const CRuzaSystemData& sys = GetGlobalData();
    m_clrGridLeftOffset = sys.colorBarFace;
    m_clrGridGroupLine = sys.colorBarShadow;
}

void CRuzaVisualManager2007::ParseGridHeader(const CString& text) {
    StyleReader tags(text);
    tags.Color(_T("NormalStart"), m_clrGridHeaderNormalStart);
    tags.Color(_T("NormalFinish"), m_clrGridHeaderNormalFinish);
    tags.Color(_T("NormalBorder"), m_clrGridHeaderNormalBorder);
    m_clrGridHeaderPressedStart = m_clrGridHeaderNormalFinish;
    m_clrGridHeaderPressedFinish = m_clrGridHeaderNormalStart;
    m_clrGridHeaderPressedBorder = m_clrGridHeaderNormalBorder;
    tags.Color(_T("PressedStart"), m_clrGridHeaderPressedStart);
    tags.Color(_T("PressedFinish"), m_clrGridHeaderPressedFinish);
    tags.Color(_T("PressedBorder"), m_clrGridHeaderPressedBorder);

    DeriveGridHeaderAllColors();

    CString inner;
    if (tags.Element(_T("ALL_AREA"), inner)) {
        StyleReader all(inner);
        all.Color(_T("NormalBackStart"), m_clrGridHeaderAllNormalBackStart);
        m_clrGridHeaderAllNormalBackFinish = m_clrGridHeaderAllNormalBackStart;
        all.Color(_T("NormalBackFinish"), m_clrGridHeaderAllNormalBackFinish);
        m_clrGridHeaderAllPressedBackStart = m_clrGridHeaderAllNormalBackStart;
        m_clrGridHeaderAllPressedBackFinish = m_clrGridHeaderAllNormalBackFinish;
        all.Color(_T("PressedBackStart"), m_clrGridHeaderAllPressedBackStart);
        m_clrGridHeaderAllPressedBackFinish = m_clrGridHeaderAllPressedBackStart;
        all.Color(_T("PressedBackFinish"), m_clrGridHeaderAllPressedBackFinish);

        all.Color(_T("NormalBorderHighlighted"), m_clrGridHeaderAllNormalBorderHighlighted);
        m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderAllNormalBorderHighlighted;
        all.Color(_T("NormalBorderShadow"), m_clrGridHeaderAllNormalBorderShadow);
        m_clrGridHeaderAllPressedBorderHighlighted = m_clrGridHeaderAllNormalBorderHighlighted;
        m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllNormalBorderShadow;
        all.Color(_T("PressedBorderHighlighted"), m_clrGridHeaderAllPressedBorderHighlighted);
        m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllPressedBorderHighlighted;
        all.Color(_T("PressedBorderShadow"), m_clrGridHeaderAllPressedBorderShadow);

        if (all.Color(_T("NormalSignStart"), m_clrGridHeaderAllNormalSignStart)) {
            m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderAllNormalSignStart;
        }
        all.Color(_T("NormalSignFinish"), m_clrGridHeaderAllNormalSignFinish);
        m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderAllNormalSignStart;
        m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllNormalSignFinish;
        if (all.Color(_T("PressedSignStart"), m_clrGridHeaderAllPressedSignStart)) {
            m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllPressedSignStart;
        }
        all.Color(_T("PressedSignFinish"), m_clrGridHeaderAllPressedSignFinish);
    }
    COLORREF clr = (COLORREF)-1;
    if (tags.Color(_T("Separator"), clr)) {
        Rebuild(m_penGridSeparator, clr);
    }
}

BOOL CRuzaVisualManager2007::ParseStyleGrid(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("HEADER"), inner)) {
        ParseGridHeader(inner);
    }
    COLORREF clr = (COLORREF)-1;
    if (tags.Color(_T("ExpandBoxLight"), clr)) {
        Rebuild(m_penExpandBoxLight, clr);
    }
    if (tags.Color(_T("ExpandBoxDark"), clr)) {
        Rebuild(m_penExpandBoxDark, clr);
    }
    tags.Color(_T("LeftOffset"), m_clrGridLeftOffset);
    tags.Color(_T("GroupLine"), m_clrGridGroupLine);
    m_clrGridGroupSubLine = m_clrGridGroupLine;
    tags.Color(_T("GroupSubLine"), m_clrGridGroupSubLine);

    if (!tags.Tags().ReadGridColors(_T("COLORS"), m_GridColors)) {
        RUZA_GRID_COLOR_DATA& grid = m_GridColors;
        grid.m_clrHLine = m_clrToolBarFrom;
        grid.m_clrVLine = m_clrToolBarEdge;
        grid.m_EvenColors.m_clrFill = m_clrToolBarTo;
        grid.m_EvenColors.m_clrText = m_clrToolBarBtnText;
        grid.m_OddColors.m_clrFill = m_clrToolBarFrom;
        grid.m_OddColors.m_clrText = m_clrToolBarBtnText;
        grid.m_SelColors.m_clrFill = m_clrRibbonComboBtnFinishHighlighted;
        grid.m_GroupColors.m_clrFill = m_clrToolBarFrom;
        grid.m_GroupColors.m_clrText = m_clrToolBarBtnText;
        grid.m_GroupColors.m_clrFillGradient = m_clrToolBarTo;
        grid.m_GroupSelColors.m_clrFill = m_clrRibbonComboBtnStartHighlighted;
        grid.m_GroupSelColors.m_clrFillGradient = m_clrRibbonComboBtnFinishHighlighted;
        grid.m_HeaderSelColors.m_clrFill = m_clrRibbonComboBtnStartHighlighted;
        grid.m_HeaderSelColors.m_clrFillGradient = m_clrRibbonComboBtnFinishHighlighted;
        grid.m_HeaderSelColors.m_clrBorder = m_clrRibbonComboBtnBorderHighlighted;
        grid.m_OffsetColors.m_clrFill = m_clrToolBarFrom;
        grid.m_OffsetColors.m_clrBorder = grid.m_clrHLine;
    }
    return TRUE;
}

// ---------------------------------------------------------------- OUTLOOK, POPUP, SLIDER

void CRuzaVisualManager2007::SetOutlookDefaults() {
    m_clrOutlookCaptionTextNormal = m_clrCaptionBarText;
    m_clrOutlookPageTextNormal = m_clrOutlookCaptionTextNormal;
    m_clrOutlookPageTextHighlighted = m_clrOutlookPageTextNormal;
    m_clrOutlookPageTextPressed = m_clrOutlookPageTextNormal;
}

BOOL CRuzaVisualManager2007::ParseStyleOutlook(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("CAPTION"), inner)) {
        StyleReader caption(inner);
        caption.Color(_T("TextNormal"), m_clrOutlookCaptionTextNormal);
    }
    if (tags.Element(_T("PAGEBUTTON"), inner)) {
        StyleReader page(inner);
        page.Renderer(_T("BACK"), m_ctrlOutlookWndPageBtn, _T("OUTLOOK_BTN_PAGE"));
        page.Color(_T("TextNormal"), m_clrOutlookPageTextNormal);
        page.Color(_T("TextHighlighted"), m_clrOutlookPageTextHighlighted);
        page.Color(_T("TextPressed"), m_clrOutlookPageTextPressed);
    }
    if (tags.Element(_T("SPLITTER"), inner)) {
        StyleReader splitter(inner);
        splitter.Renderer(_T("BACK"), m_ctrlOutlookSplitter, _T("OUTLOOK_SPLITTER"));
    }
    if (tags.Element(_T("BAR"), inner)) {
        StyleReader bar(inner);
        bar.Renderer(_T("BACK"), m_ctrlOutlookWndBar, _T("OUTLOOK_BAR_BACK"));
    }
    return TRUE;
}

void CRuzaVisualManager2007::SetPopupDefaults() {
    m_clrPopupGradientLight = m_clrFrameTo;
    m_clrPopupGradientDark = m_clrFrameFrom;
}

BOOL CRuzaVisualManager2007::ParseStylePopup(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Color(_T("GradientFillLight"), m_clrPopupGradientLight);
    tags.Color(_T("GradientFillDark"), m_clrPopupGradientDark);
    return TRUE;
}

BOOL CRuzaVisualManager2007::ParseStyleSlider(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    static const LPCTSTR kThumbs[6] = {_T("THUMB_B"), _T("THUMB_H"), _T("THUMB_T"),
                                       _T("THUMB_R"), _T("THUMB_V"), _T("THUMB_L")};
    for (int i = 0; i < 6; ++i) {
        CString resource = _T("SLIDER_");
        resource += kThumbs[i];
        tags.Renderer(kThumbs[i], m_ctrlSliderThumb[i], resource);
    }
    return TRUE;
}

// ---------------------------------------------------------------- CALCULATOR

void CRuzaVisualManager2007::SetCalculatorDefaults() {
    m_clrCalculatorBtnText = m_clrRibbonPanelText;
    m_clrCalculatorBtnTextExtended = m_clrCalculatorBtnText;
    m_clrCalculatorBtnTextUser = m_clrCalculatorBtnTextExtended;
}

BOOL CRuzaVisualManager2007::ParseStyleCalculator(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Renderer(_T("BUTTON"), m_ctrlCalculatorBtn, _T("CALC_BTN"));
    if (tags.Color(_T("TextNumber"), m_clrCalculatorBtnText)) {
        m_clrCalculatorBtnTextExtended = m_clrCalculatorBtnText;
        m_clrCalculatorBtnTextUser = m_clrCalculatorBtnText;
    }
    if (tags.Color(_T("TextExtended"), m_clrCalculatorBtnTextExtended)) {
        m_clrCalculatorBtnTextUser = m_clrCalculatorBtnTextExtended;
    }
    tags.Color(_T("TextUser"), m_clrCalculatorBtnTextUser);
    return TRUE;
}
