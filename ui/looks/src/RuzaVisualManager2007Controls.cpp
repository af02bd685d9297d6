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

// Fills the planner, grid, Outlook pane, popup, slider and calculator values of the look. The
// defaults methods copy colours from other members, so those members must be filled before they
// run, and a defaults call made after parsing would overwrite what the style text gave. The
// ParseStyle methods replace values whose tags are found; each returns FALSE for an empty text
// before touching a member, and TRUE otherwise, even if no tag matched. Many values that a text
// leaves out fall back on a related colour read just before, so the order of reads and copies
// inside a method decides the result.
BOOL CRuzaVisualManager2007::ParseStylePlanner(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    // The brush is rebuilt only when a WorkColor was read, which keeps it in step with
    // m_clrPlannerWork. Code that changes the colour in another place has to rebuild the brush as
    // well.
    if (tags.Color(_T("WorkColor"), m_planner.m_clrPlannerWork)) {
        Rebuild(m_planner.m_brPlannerWork, m_planner.m_clrPlannerWork);
    }
    tags.Color(_T("NcAreaColor"), m_planner.m_clrPlannerNcArea);
    tags.Color(_T("NcLineColor"), m_planner.m_clrPlannerNcLine);
    tags.Color(_T("NcTextColor"), m_planner.m_clrPlannerNcText);
    CString inner;
    // TODAY has tags of its own, so its inner text gets a second reader. The caption array holds
    // two pairs: 0 and 1 are the start and finish of caption 1, 2 and 3 those of caption 2.
    if (tags.Element(_T("TODAY"), inner)) {
        StyleReader today(inner);
        today.Color(_T("Caption1Start"), m_planner.m_clrPlannerTodayCaption[0]);
        today.Color(_T("Caption1Finish"), m_planner.m_clrPlannerTodayCaption[1]);
        today.Color(_T("Caption2Start"), m_planner.m_clrPlannerTodayCaption[2]);
        today.Color(_T("Caption2Finish"), m_planner.m_clrPlannerTodayCaption[3]);
        today.Color(_T("BorderColor"), m_planner.m_clrPlannerTodayBorder);
    }
    return TRUE;
}

// ---------------------------------------------------------------- GRID

// The select-all corner's colours, from the header item colours.
void CRuzaVisualManager2007::DeriveGridHeaderAllColors() {
    // Both SetGridDefaults and ParseGridHeader call this, after they have set the normal header
    // colours it reads. The factor 0.5 asks for the colour midway between the header's start and
    // border, and the finish repeats it, so the derived back is one flat colour.
    m_planner.m_clrGridHeaderAllNormalBackStart =
        CRuzaDrawManager::InterpolateColor(m_planner.m_clrGridHeaderNormalStart, m_planner.m_clrGridHeaderNormalBorder, 0.5);
    m_planner.m_clrGridHeaderAllNormalBackFinish = m_planner.m_clrGridHeaderAllNormalBackStart;
    // The pressed back comes from m_header and not from the grid's own header colours, so a
    // PressedBorder tag read by ParseGridHeader does not reach it.
    m_planner.m_clrGridHeaderAllPressedBackStart = m_header.m_clrHeaderPressedBorder;
    m_planner.m_clrGridHeaderAllPressedBackFinish = m_planner.m_clrGridHeaderAllPressedBackStart;
    m_planner.m_clrGridHeaderAllNormalBorderHighlighted = m_planner.m_clrGridHeaderNormalStart;
    m_planner.m_clrGridHeaderAllNormalBorderShadow = m_planner.m_clrGridHeaderNormalFinish;
    // The pressed borders, and the pressed signs below, copy the normal values assigned just above
    // them. Moving these lines up would copy stale colours.
    m_planner.m_clrGridHeaderAllPressedBorderHighlighted = m_planner.m_clrGridHeaderAllNormalBorderHighlighted;
    m_planner.m_clrGridHeaderAllPressedBorderShadow = m_planner.m_clrGridHeaderAllNormalBorderShadow;
    m_planner.m_clrGridHeaderAllNormalSignStart = m_planner.m_clrGridHeaderNormalStart;
    m_planner.m_clrGridHeaderAllNormalSignFinish = m_planner.m_clrGridHeaderNormalFinish;
    m_planner.m_clrGridHeaderAllPressedSignStart = m_planner.m_clrGridHeaderAllNormalSignStart;
    m_planner.m_clrGridHeaderAllPressedSignFinish = m_planner.m_clrGridHeaderAllNormalSignFinish;
}

// Needs m_header filled. The grid takes over its normal and pressed colours first, because the
// corner colours are then derived from the grid's copies.
void CRuzaVisualManager2007::SetGridDefaults() {
    m_planner.m_clrGridHeaderNormalStart = m_header.m_clrHeaderNormalStart;
    m_planner.m_clrGridHeaderNormalFinish = m_header.m_clrHeaderNormalFinish;
    m_planner.m_clrGridHeaderNormalBorder = m_header.m_clrHeaderNormalBorder;
    m_planner.m_clrGridHeaderPressedStart = m_header.m_clrHeaderPressedStart;
    m_planner.m_clrGridHeaderPressedFinish = m_header.m_clrHeaderPressedFinish;
    m_planner.m_clrGridHeaderPressedBorder = m_header.m_clrHeaderPressedBorder;
    DeriveGridHeaderAllColors();
    const CRuzaSystemData& sys = GetGlobalData();
    m_planner.m_clrGridLeftOffset = sys.colorBarFace;
    m_planner.m_clrGridGroupLine = sys.colorBarShadow;
}

// Works in three layers: the header's own tags, the corner colours derived from them, then the
// ALL_AREA tags on top. A normal colour without a tag keeps the value it had on entry.
void CRuzaVisualManager2007::ParseGridHeader(const CString& text) {
    StyleReader tags(text);
    tags.Color(_T("NormalStart"), m_planner.m_clrGridHeaderNormalStart);
    tags.Color(_T("NormalFinish"), m_planner.m_clrGridHeaderNormalFinish);
    tags.Color(_T("NormalBorder"), m_planner.m_clrGridHeaderNormalBorder);
    // Without pressed tags a pressed item shows the normal gradient turned round: a normal item
    // running from white to grey is pressed from grey to white. The copies stand before the
    // pressed reads so that a tag still wins.
    m_planner.m_clrGridHeaderPressedStart = m_planner.m_clrGridHeaderNormalFinish;
    m_planner.m_clrGridHeaderPressedFinish = m_planner.m_clrGridHeaderNormalStart;
    m_planner.m_clrGridHeaderPressedBorder = m_planner.m_clrGridHeaderNormalBorder;
    tags.Color(_T("PressedStart"), m_planner.m_clrGridHeaderPressedStart);
    tags.Color(_T("PressedFinish"), m_planner.m_clrGridHeaderPressedFinish);
    tags.Color(_T("PressedBorder"), m_planner.m_clrGridHeaderPressedBorder);

    // The normal colours may have changed, so the corner is derived again. This has to come before
    // ALL_AREA, or it would wipe out the colours read there.
    DeriveGridHeaderAllColors();

    CString inner;
    if (tags.Element(_T("ALL_AREA"), inner)) {
        StyleReader all(inner);
        // Each back colour is a fallback for the next one. If ALL_AREA names only NormalBackStart,
        // the normal finish, the pressed start and the pressed finish all end up with that colour.
        all.Color(_T("NormalBackStart"), m_planner.m_clrGridHeaderAllNormalBackStart);
        m_planner.m_clrGridHeaderAllNormalBackFinish = m_planner.m_clrGridHeaderAllNormalBackStart;
        all.Color(_T("NormalBackFinish"), m_planner.m_clrGridHeaderAllNormalBackFinish);
        m_planner.m_clrGridHeaderAllPressedBackStart = m_planner.m_clrGridHeaderAllNormalBackStart;
        m_planner.m_clrGridHeaderAllPressedBackFinish = m_planner.m_clrGridHeaderAllNormalBackFinish;
        all.Color(_T("PressedBackStart"), m_planner.m_clrGridHeaderAllPressedBackStart);
        m_planner.m_clrGridHeaderAllPressedBackFinish = m_planner.m_clrGridHeaderAllPressedBackStart;
        all.Color(_T("PressedBackFinish"), m_planner.m_clrGridHeaderAllPressedBackFinish);

        all.Color(_T("NormalBorderHighlighted"), m_planner.m_clrGridHeaderAllNormalBorderHighlighted);
        // This copy is unconditional: once ALL_AREA exists, a missing NormalBorderShadow means the
        // highlighted colour and no longer the shadow derived from the header.
        m_planner.m_clrGridHeaderAllNormalBorderShadow = m_planner.m_clrGridHeaderAllNormalBorderHighlighted;
        all.Color(_T("NormalBorderShadow"), m_planner.m_clrGridHeaderAllNormalBorderShadow);
        m_planner.m_clrGridHeaderAllPressedBorderHighlighted = m_planner.m_clrGridHeaderAllNormalBorderHighlighted;
        m_planner.m_clrGridHeaderAllPressedBorderShadow = m_planner.m_clrGridHeaderAllNormalBorderShadow;
        all.Color(_T("PressedBorderHighlighted"), m_planner.m_clrGridHeaderAllPressedBorderHighlighted);
        m_planner.m_clrGridHeaderAllPressedBorderShadow = m_planner.m_clrGridHeaderAllPressedBorderHighlighted;
        all.Color(_T("PressedBorderShadow"), m_planner.m_clrGridHeaderAllPressedBorderShadow);

        // Here the finish follows the start only if the start was read. Otherwise the derived sign
        // keeps its two different colours, the header's start and finish.
        if (all.Color(_T("NormalSignStart"), m_planner.m_clrGridHeaderAllNormalSignStart)) {
            m_planner.m_clrGridHeaderAllNormalSignFinish = m_planner.m_clrGridHeaderAllNormalSignStart;
        }
        all.Color(_T("NormalSignFinish"), m_planner.m_clrGridHeaderAllNormalSignFinish);
        m_planner.m_clrGridHeaderAllPressedSignStart = m_planner.m_clrGridHeaderAllNormalSignStart;
        m_planner.m_clrGridHeaderAllPressedSignFinish = m_planner.m_clrGridHeaderAllNormalSignFinish;
        if (all.Color(_T("PressedSignStart"), m_planner.m_clrGridHeaderAllPressedSignStart)) {
            m_planner.m_clrGridHeaderAllPressedSignFinish = m_planner.m_clrGridHeaderAllPressedSignStart;
        }
        all.Color(_T("PressedSignFinish"), m_planner.m_clrGridHeaderAllPressedSignFinish);
    }
    COLORREF clr = (COLORREF)-1;
    // The local colour is used only after a successful read, so the initial -1 never reaches the
    // pen, and without a Separator tag the pen stays as it is.
    if (tags.Color(_T("Separator"), clr)) {
        Rebuild(m_planner.m_penGridSeparator, clr);
    }
}

BOOL CRuzaVisualManager2007::ParseStyleGrid(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    CString inner;
    // Without a HEADER element the header and corner colours keep the values they had, such as
    // those of SetGridDefaults.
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
    tags.Color(_T("LeftOffset"), m_planner.m_clrGridLeftOffset);
    tags.Color(_T("GroupLine"), m_planner.m_clrGridGroupLine);
    // The sub line follows the group line, even one left at its default, unless GroupSubLine gives
    // it a colour of its own.
    m_planner.m_clrGridGroupSubLine = m_planner.m_clrGridGroupLine;
    tags.Color(_T("GroupSubLine"), m_planner.m_clrGridGroupSubLine);

    // The fallback is used when ReadGridColors reports failure. It builds the grid from toolbar
    // and highlighted ribbon combo colours, so those must be set before this section is parsed.
    // Fields not assigned here, such as the text of m_SelColors, keep their earlier values.
    if (!tags.Tags().ReadGridColors(_T("COLORS"), m_grid.m_GridColors)) {
        RUZA_GRID_COLOR_DATA& grid = m_grid.m_GridColors;
        grid.m_clrHLine = m_clrToolBarFrom;
        grid.m_clrVLine = m_clrToolBarEdge;
        grid.m_EvenColors.m_clrFill = m_clrToolBarTo;
        grid.m_EvenColors.m_clrText = m_text.m_clrToolBarBtnText;
        grid.m_OddColors.m_clrFill = m_clrToolBarFrom;
        grid.m_OddColors.m_clrText = m_text.m_clrToolBarBtnText;
        grid.m_SelColors.m_clrFill = m_ribbon.m_clrRibbonComboBtnFinishHighlighted;
        grid.m_GroupColors.m_clrFill = m_clrToolBarFrom;
        grid.m_GroupColors.m_clrText = m_text.m_clrToolBarBtnText;
        grid.m_GroupColors.m_clrFillGradient = m_clrToolBarTo;
        grid.m_GroupSelColors.m_clrFill = m_ribbon.m_clrRibbonComboBtnStartHighlighted;
        grid.m_GroupSelColors.m_clrFillGradient = m_ribbon.m_clrRibbonComboBtnFinishHighlighted;
        grid.m_HeaderSelColors.m_clrFill = m_ribbon.m_clrRibbonComboBtnStartHighlighted;
        grid.m_HeaderSelColors.m_clrFillGradient = m_ribbon.m_clrRibbonComboBtnFinishHighlighted;
        grid.m_HeaderSelColors.m_clrBorder = m_ribbon.m_clrRibbonComboBtnBorderHighlighted;
        grid.m_OffsetColors.m_clrFill = m_clrToolBarFrom;
        grid.m_OffsetColors.m_clrBorder = grid.m_clrHLine;
    }
    return TRUE;
}

// ---------------------------------------------------------------- OUTLOOK, POPUP, SLIDER

void CRuzaVisualManager2007::SetOutlookDefaults() {
    // One caption bar text colour is handed down to the caption and then to the three page button
    // states, so m_captionBar has to be filled first.
    m_outlook.m_clrOutlookCaptionTextNormal = m_captionBar.m_clrCaptionBarText;
    m_outlook.m_clrOutlookPageTextNormal = m_outlook.m_clrOutlookCaptionTextNormal;
    m_outlook.m_clrOutlookPageTextHighlighted = m_outlook.m_clrOutlookPageTextNormal;
    m_outlook.m_clrOutlookPageTextPressed = m_outlook.m_clrOutlookPageTextNormal;
}

BOOL CRuzaVisualManager2007::ParseStyleOutlook(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("CAPTION"), inner)) {
        StyleReader caption(inner);
        caption.Color(_T("TextNormal"), m_outlook.m_clrOutlookCaptionTextNormal);
    }
    // The three text colours are read independently. A style that gives only TextNormal leaves the
    // highlighted and pressed texts at the colours they had before, unlike the calculator, where a
    // colour read is passed on.
    if (tags.Element(_T("PAGEBUTTON"), inner)) {
        StyleReader page(inner);
        page.Renderer(_T("BACK"), m_outlook.m_ctrlOutlookWndPageBtn, _T("OUTLOOK_BTN_PAGE"));
        page.Color(_T("TextNormal"), m_outlook.m_clrOutlookPageTextNormal);
        page.Color(_T("TextHighlighted"), m_outlook.m_clrOutlookPageTextHighlighted);
        page.Color(_T("TextPressed"), m_outlook.m_clrOutlookPageTextPressed);
    }
    if (tags.Element(_T("SPLITTER"), inner)) {
        StyleReader splitter(inner);
        splitter.Renderer(_T("BACK"), m_outlook.m_ctrlOutlookSplitter, _T("OUTLOOK_SPLITTER"));
    }
    if (tags.Element(_T("BAR"), inner)) {
        StyleReader bar(inner);
        bar.Renderer(_T("BACK"), m_outlook.m_ctrlOutlookWndBar, _T("OUTLOOK_BAR_BACK"));
    }
    return TRUE;
}

void CRuzaVisualManager2007::SetPopupDefaults() {
    // The frame colours must be known by now; the light end takes m_clrFrameTo and the dark end
    // m_clrFrameFrom.
    m_planner.m_clrPopupGradientLight = m_clrFrameTo;
    m_planner.m_clrPopupGradientDark = m_clrFrameFrom;
}

BOOL CRuzaVisualManager2007::ParseStylePopup(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Color(_T("GradientFillLight"), m_planner.m_clrPopupGradientLight);
    tags.Color(_T("GradientFillDark"), m_planner.m_clrPopupGradientDark);
    return TRUE;
}

BOOL CRuzaVisualManager2007::ParseStyleSlider(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    // The order is fixed by the index into m_ctrlSliderThumb, so entries cannot be rearranged
    // alone. The same text serves as tag and as the tail of the resource name: index 1 reads
    // THUMB_H and passes SLIDER_THUMB_H.
    static const LPCTSTR kThumbs[6] = {_T("THUMB_B"), _T("THUMB_H"), _T("THUMB_T"),
                                       _T("THUMB_R"), _T("THUMB_V"), _T("THUMB_L")};
    for (int i = 0; i < 6; ++i) {
        CString resource = _T("SLIDER_");
        resource += kThumbs[i];
        tags.Renderer(kThumbs[i], m_slider.m_ctrlSliderThumb[i], resource);
    }
    return TRUE;
}

// ---------------------------------------------------------------- CALCULATOR

void CRuzaVisualManager2007::SetCalculatorDefaults() {
    // Needs the ribbon panel's text colour. All three button texts start out equal to it.
    m_calculator.m_clrCalculatorBtnText = m_ribbon.m_clrRibbonPanelText;
    m_calculator.m_clrCalculatorBtnTextExtended = m_calculator.m_clrCalculatorBtnText;
    m_calculator.m_clrCalculatorBtnTextUser = m_calculator.m_clrCalculatorBtnTextExtended;
}

BOOL CRuzaVisualManager2007::ParseStyleCalculator(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Renderer(_T("BUTTON"), m_calculator.m_ctrlCalculatorBtn, _T("CALC_BTN"));
    // A colour that is read is passed on to the more special texts, and a later tag can replace
    // it. With TextNumber black and TextExtended blue, numbers are black while extended and user
    // buttons are blue; TextUser then changes the user buttons alone.
    if (tags.Color(_T("TextNumber"), m_calculator.m_clrCalculatorBtnText)) {
        m_calculator.m_clrCalculatorBtnTextExtended = m_calculator.m_clrCalculatorBtnText;
        m_calculator.m_clrCalculatorBtnTextUser = m_calculator.m_clrCalculatorBtnText;
    }
    if (tags.Color(_T("TextExtended"), m_calculator.m_clrCalculatorBtnTextExtended)) {
        m_calculator.m_clrCalculatorBtnTextUser = m_calculator.m_clrCalculatorBtnTextExtended;
    }
    tags.Color(_T("TextUser"), m_calculator.m_clrCalculatorBtnTextUser);
    return TRUE;
}
