// The sections GLOBALS to HEADER of an Office 2007 style text, and the
// defaults the dispatcher derives for EDIT, COMBO and TABS.
#include "ui/looks/RuzaVisualManager2007.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/StyleReader.h"

using looks2007::kUnset;
using looks2007::kUnsetLater;

using looks2007::Rebuild;
using looks2007::StyleReader;

// ---------------------------------------------------------------- GLOBALS

BOOL CRuzaVisualManager2007::ParseStyleGlobals(const CString& text) {
    // An empty section is refused before anything is changed, so the caller can tell it from one
    // that was read. The other ParseStyle methods of this group start the same way.
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    // This is a reference to the library's shared data, so the colours read here reach everything
    // that draws with them, not just this look.
    CRuzaSystemData& sys = GetGlobalData();

    tags.Color(_T("BarText"), sys.colorBarText);
    if (tags.Color(_T("BarFace"), sys.colorBarFace)) {
        Rebuild(sys.brushBarFace, sys.colorBarFace);
        // A first value for the popup shadow; MenuShadowColor further down may replace it.
        m_clrPopupShadow = sys.colorBarFace;
    }
    if (tags.Color(_T("ActiveCaption"), sys.colorActiveCaption)) {
        // The inactive caption follows the active one unless InactiveCaption, read below, says
        // otherwise. The same holds for the two text colours.
        sys.colorInactiveCaption = sys.colorActiveCaption;
        Rebuild(sys.brushActiveCaption, sys.colorActiveCaption);
    }
    if (tags.Color(_T("CaptionText"), sys.colorCaptionText)) {
        sys.colorInactiveCaptionText = sys.colorCaptionText;
    }
    tags.Color(_T("InactiveCaption"), sys.colorInactiveCaption);
    // The brush is made again without a condition, because the colour may have come from either of
    // the two tags.
    Rebuild(sys.brushInactiveCaption, sys.colorInactiveCaption);
    tags.Color(_T("InactiveCaptionText"), sys.colorInactiveCaptionText);
    tags.Color(_T("BarShadow"), sys.colorBarShadow);
    tags.Color(_T("BarDkShadow"), sys.colorBarDarkShadow);
    tags.Color(_T("BarLight"), sys.colorBarLight);
    tags.Color(_T("BarHilite"), sys.colorBarHighlight);

    COLORREF clr = kUnset;
    if (tags.Color(_T("FloatToolBarBorder"), clr)) {
        Rebuild(m_brFloatingFrame, clr);
    }
    // Each gradient pair read gives the next pair its colours swapped.
    const BOOL hotDark = tags.Color(_T("HighlightGradientDark"), m_clrHotFrom);
    // The light colour is read on the left of the || and the dark one beforehand, so both reads
    // take place. Joined in one condition with the dark read first, finding it would skip the
    // light one.
    if (tags.Color(_T("HighlightGradientLight"), m_clrHotTo) || hotDark) {
        // With dark A and light B, the pressed pair becomes B to A. Any HighlightDn colour read
        // next overrides its half.
        m_clrPressedFrom = m_clrHotTo;
        m_clrPressedTo = m_clrHotFrom;
    }
    const BOOL pressedDark = tags.Color(_T("HighlightDnGradientDark"), m_clrPressedFrom);
    if (tags.Color(_T("HighlightDnGradientLight"), m_clrPressedTo) || pressedDark) {
        // The checked pair is derived just when at least one HighlightDn colour was read. With
        // none, it keeps what it had until the HighlightChecked tags below.
        m_clrCheckedFrom = m_clrPressedTo;
        m_clrCheckedTo = m_clrPressedFrom;
    }
    tags.Color(_T("HighlightCheckedGradientDark"), m_clrCheckedFrom);
    tags.Color(_T("HighlightCheckedGradientLight"), m_clrCheckedTo);
    tags.Color(_T("PressedButtonBorder"), m_clrPressedBorder);

    COLORREF clrHighlight = kUnset;
    COLORREF clrHighlightText = kUnset;
    // The two colours are taken together or not at all, since a new highlight with the old text
    // colour could be unreadable. They are held in locals until both have been found.
    if (tags.Color(_T("Highlight"), clrHighlight) && tags.Color(_T("HighlightText"), clrHighlightText)) {
        sys.colorHighlight = clrHighlight;
        sys.colorHighlightText = clrHighlightText;
        Rebuild(sys.brushHighlight, clrHighlight);
    }
    tags.Color(_T("MenuShadowColor"), m_clrPopupShadow);

    // The dialog background starts from BarLight and the buttons area from BarShadow. Both have to
    // come after those tags, and each brush is made after its override so that it matches the
    // final colour.
    m_dialog.m_clrDlgBackground = sys.colorBarLight;
    tags.Color(_T("DlgBackColor"), m_dialog.m_clrDlgBackground);
    Rebuild(m_dialog.m_brDlgBackground, m_dialog.m_clrDlgBackground);
    m_dialog.m_clrDlgButtonsArea = sys.colorBarShadow;
    tags.Color(_T("DlgButtonsAreaColor"), m_dialog.m_clrDlgButtonsArea);
    Rebuild(m_brAuxArea, m_dialog.m_clrDlgButtonsArea);

    // The flag records whether the style brought tooltip settings.
    m_toolTip.m_bToolTipParams = tags.Tags().ReadToolTipParams(_T("TOOLTIP"), m_toolTip.m_ToolTipParams);

    Rebuild(m_list.m_brListBackground, sys.colorBarLight);
    return TRUE;
}

// ---------------------------------------------------------------- MAINWND

void CRuzaVisualManager2007::ParseCaptionButtons(const CString& text) {
    // Reads the caption buttons for two sizes. Index 0 is the normal and 1 the small caption in
    // each array used here, and a size without an element keeps what ParseCaption set up.
    StyleReader buttons(text);
    static const LPCTSTR kSizes[2] = {_T("NORMAL"), _T("SMALL")};
    for (int i = 0; i < 2; ++i) {
        CString inner;
        if (!buttons.Element(kSizes[i], inner)) {
            continue;
        }
        StyleReader size(inner);
        CSize constSize;
        // A size is taken as a pair: one side that is negative or above the limit rejects both,
        // and the system size stays. Zero is allowed here, unlike for the icons below.
        if (size.Size(_T("ConstSize"), constSize) && constSize.cx >= 0 && constSize.cy >= 0 &&
            constSize.cx <= kMaxStyleSide && constSize.cy <= kMaxStyleSide) {
            m_szNcBtnSize[i] = constSize;
        }
        CSize iconSize;
        if (size.Size(_T("IconSize"), iconSize) && iconSize.cx > 0 && iconSize.cy > 0 &&
            iconSize.cx <= kMaxStyleSide && iconSize.cy <= kMaxStyleSide) {
            // The strips and the names below are matched by position, so an entry added to or
            // moved in one list needs the same change in the other.
            CRuzaToolBarImages* strips[] = {&m_captionButtons.m_SysBtnClose[i], &m_captionButtons.m_SysBtnRestore[i], &m_captionButtons.m_SysBtnMaximize[i],
                                            &m_captionButtons.m_SysBtnMinimize[i], &m_captionButtons.m_SysBtnHelp[i]};
            static const LPCTSTR kNames[] = {_T("SYS_BTN_CLOSE"), _T("SYS_BTN_RESTORE"), _T("SYS_BTN_MAXIMIZE"),
                                             _T("SYS_BTN_MINIMIZE"), _T("SYS_BTN_HELP")};
            for (int glyph = 0; glyph < 5; ++glyph) {
                CString name = kNames[glyph];
                // Small glyphs have resources of their own, so the close button is SYS_BTN_CLOSE
                // at index 0 and SYS_BTN_CLOSE_S at index 1.
                if (i == 1) {
                    name += _T("_S");
                }
                CRuzaToolBarImages& strip = *strips[glyph];
                // The old pictures go first, and the flag and the cell size are set before
                // loading, so that the load already works with them.
                strip.Clear();
                strip.SetPremultiplyOnlyIfNeeded(TRUE);
                strip.SetImageSize(iconSize);
                strip.LoadFromResource(MakeResourceID(name));
            }
        }
        // What is left describes the button backs.
        const CString rest = size.Tags().GetBuffer();
        CRuzaTagManager::ParseControlRenderer(rest, m_captionButtons.m_SysBtnBack[i], MakeResourceID(_T("SYS_BTN_BACK")));
        CRuzaTagManager::ParseControlRenderer(rest, m_captionButtons.m_SysBtnBackC[i], MakeResourceID(_T("SYS_BTN_CLOSE_BACK")));
    }
}

void CRuzaVisualManager2007::ParseCaption(const CString& text) {
    StyleReader caption(text);
    NONCLIENTMETRICS metrics{};
    // Windows requires the structure's size to be filled in before the metrics are requested.
    metrics.cbSize = sizeof(metrics);
    // The font object has to be empty before a new font is created in it, and a style may be
    // loaded more than once. If the metrics can't be read, it stays empty.
    m_caption.m_AppCaptionFont.DeleteObject();
    if (GetGlobalData().GetNonClientMetrics(metrics)) {
        m_caption.m_AppCaptionFont.CreateFontIndirect(&metrics.lfCaptionFont);
    }
    caption.Color(_T("ActiveStart"), m_caption.m_clrAppCaptionActiveStart);
    caption.Color(_T("ActiveFinish"), m_caption.m_clrAppCaptionActiveFinish);
    caption.Color(_T("InactiveStart"), m_caption.m_clrAppCaptionInactiveStart);
    caption.Color(_T("InactiveFinish"), m_caption.m_clrAppCaptionInactiveFinish);
    caption.Color(_T("ActiveText"), m_caption.m_clrAppCaptionActiveText);
    caption.Color(_T("InactiveText"), m_caption.m_clrAppCaptionInactiveText);
    caption.Color(_T("ActiveTitleText"), m_caption.m_clrAppCaptionActiveTitleText);
    caption.Color(_T("InactiveTitleText"), m_caption.m_clrAppCaptionInactiveTitleText);
    caption.Bool(_T("TextCenter"), m_bNcTextCenter);

    caption.Renderer(_T("BORDER"), m_borders.m_ctrlMainBorderCaption, _T("MAINBRD_CAPTION"));
    // Without a border of its own the application caption gets a copy of the ordinary caption
    // border, which therefore has to be read first.
    if (!caption.Renderer(_T("APP_BORDER"), m_borders.m_ctrlMainBorderAppCaption, _T("MAINBRD_APPCAPTION"))) {
        m_borders.m_ctrlMainBorderCaption.CopyTo(m_borders.m_ctrlMainBorderAppCaption);
    }

    // The system's button sizes are put back for each style, so a style without BUTTONS doesn't
    // inherit the sizes of the one before it. ParseCaptionButtons then overrides them.
    m_szNcBtnSize[0] = CSize(::GetSystemMetrics(SM_CXSIZE), ::GetSystemMetrics(SM_CYSIZE));
    m_szNcBtnSize[1] = CSize(::GetSystemMetrics(SM_CXSMSIZE), ::GetSystemMetrics(SM_CYSMSIZE));
    CString buttons;
    if (caption.Element(_T("BUTTONS"), buttons)) {
        ParseCaptionButtons(buttons);
    }
}

BOOL CRuzaVisualManager2007::ParseStyleMainWnd(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    CString caption;
    // The caption has a BORDER element of its own, which ParseCaption reads from the inner text
    // with a different resource from the window's BORDER below.
    if (tags.Element(_T("CAPTION"), caption)) {
        ParseCaption(caption);
    }
    tags.Renderer(_T("BORDER"), m_borders.m_ctrlMainBorder, _T("MAINBRD"));
    tags.Renderer(_T("BORDER_MDICHILD"), m_borders.m_ctrlMDIChildBorder, _T("MDICHILDBRD"));
    tags.Renderer(_T("BORDER_DIALOG"), m_borders.m_ctrlDialogBorder, _T("DIALOGBRD"));
    // The brush is replaced together with its colour; without the tag both stay as they were.
    if (tags.Color(_T("MainClientArea"), m_caption.m_clrMainClientArea)) {
        Rebuild(m_caption.m_brMainClientArea, m_caption.m_clrMainClientArea);
    }
    return TRUE;
}

// ---------------------------------------------------------------- MENU

void CRuzaVisualManager2007::ParseMenuGlyphColors(CRuzaTagManager& menu) {
    // One variable is carried through the reads, so each colour that is missing falls back on the
    // last one found. It starts as the menu text colour, which ParseStyleMenu has to read
    // beforehand.
    COLORREF clr = m_text.m_clrMenuText;
    CString colors;
    if (menu.ExtractTag(_T("COLORS"), colors)) {
        CRuzaTagManager tags(colors);
        tags.ReadColor(_T("Black"), clr);
        CRuzaMenuGlyphImages::SetStateColor(0, clr);
        // A missing Black2 leaves the value of Black in the variable, and state 5 then equals
        // state 0.
        tags.ReadColor(_T("Black2"), clr);
        CRuzaMenuGlyphImages::SetStateColor(5, clr);
        static const LPCTSTR kOthers[] = {_T("Gray"), _T("LtGray"), _T("White"), _T("DkGray")};
        // States 1 to 4 take Gray, LtGray, White and DkGray in that order. They are set just when
        // their tag is present, so the fallback of the first two does not reach them.
        for (int state = 1; state <= 4; ++state) {
            if (tags.ReadColor(kOthers[state - 1], clr)) {
                CRuzaMenuGlyphImages::SetStateColor(state, clr);
            }
        }
    } else {
        // The short form has a single colour for states 0 and 5 and leaves states 1 to 4 alone.
        menu.ReadColor(_T("ImagesColor"), clr);
        CRuzaMenuGlyphImages::SetStateColor(0, clr);
        CRuzaMenuGlyphImages::SetStateColor(5, clr);
    }
}

BOOL CRuzaVisualManager2007::ParseStyleMenu(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    if (tags.Color(_T("Light"), m_clrMenuBackground)) {
        Rebuild(m_brMenuBackground, m_clrMenuBackground);
    }
    // The colour is reset first, so that a style without Rarely ends with this marker and not with
    // the colour of the style before it.
    m_clrRarelyUsedBackground = kUnsetLater;
    tags.Color(_T("Rarely"), m_clrRarelyUsedBackground);
    tags.Color(_T("Border"), m_clrMenuBorder);
    if (tags.Color(_T("Separator1"), m_menu.m_clrSeparator1)) {
        // The first separator colour is kept twice, in the shared member and in the menu's own,
        // and the shared pen is made from it. The second has a pen of its own.
        m_clrSeparator = m_menu.m_clrSeparator1;
        Rebuild(m_penSeparator, m_menu.m_clrSeparator1);
    }
    if (tags.Color(_T("Separator2"), m_menu.m_clrSeparator2)) {
        Rebuild(m_menu.m_penSeparator2, m_menu.m_clrSeparator2);
    }
    COLORREF clr = kUnset;
    if (tags.Color(_T("GroupBackground"), clr)) {
        Rebuild(m_menu.m_brGroupBackground, clr);
    }
    tags.Color(_T("GroupText"), m_menu.m_clrMenuGroupText);
    // SetEditDefaults and SetComboDefaults use this colour for their highlighted borders, so it
    // has to be read before they run.
    if (tags.Color(_T("ItemBorder"), m_clrHighlightBorder)) {
        Rebuild(m_penHighlightBorder, m_clrHighlightBorder);
    }
    tags.IntInRange(_T("BorderSize"), m_nMenuBorderSize, 0, kMaxStyleSide);

    tags.Renderer(_T("ItemBack"), m_menuItem.m_ctrlMenuItemBack, _T("MENU_ITEM_BACK"));
    tags.Images(_T("ItemCheck"), m_menuItem.m_MenuItemMarkerC, _T("MENU_ITEM_MARKER_C"));
    tags.Images(_T("ItemRadio"), m_menuItem.m_MenuItemMarkerR, _T("MENU_ITEM_MARKER_R"));
    // The reader mirrors a 32-bit strip without a transparent colour while
    // the images lay out right to left.
    for (int i = 0; i < 2; ++i) {
        const CRuzaToolBarImages& strip = i == 0 ? m_menuItem.m_MenuItemMarkerC : m_menuItem.m_MenuItemMarkerR;
        // Index 0 is the check mark and 1 the radio mark. The flags are worked out from the loaded
        // strips, so this must follow the two image reads and be repeated whenever the strips
        // change.
        m_menuItem.m_bMenuMarkMirrored[i] = CRuzaToolBarImages::IsRightToLeft() && strip.GetStripBitmap() != NULL &&
                                 strip.GetBitsPerPixel() == 32 && strip.GetTransparentColor() == kNoColor;
    }
    tags.Images(_T("ItemPin"), m_menuItem.m_MenuItemMarkerPin, _T("MENU_ITEM_PIN"));
    tags.Renderer(_T("ItemShowAll"), m_menuItem.m_ctrlMenuItemShowAll, _T("MENU_ITEM_SHOWALL"));
    // Index 0 is the highlight of an enabled item and 1 that of a disabled one; the scroll buttons
    // below use 0 for top and 1 for bottom.
    tags.Renderer(_T("Highlighted"), m_menuItem.m_ctrlMenuHighlighted[0], _T("MENU_BTN"));
    tags.Renderer(_T("HighlightedDisabled"), m_menuItem.m_ctrlMenuHighlighted[1], _T("MENU_BTN_DISABLED"));
    tags.Renderer(_T("ButtonBorder"), m_menuItem.m_ctrlMenuButtonBorder, _T("MENU_BTN_V_SEPARATOR"));
    tags.Renderer(_T("ScrollBtn_T"), m_menuItem.m_ctrlMenuScrollBtn[0], _T("MENU_BTN_SCROLL_T"));
    tags.Renderer(_T("ScrollBtn_B"), m_menuItem.m_ctrlMenuScrollBtn[1], _T("MENU_BTN_SCROLL_B"));
    tags.Color(_T("TextNormal"), m_text.m_clrMenuText);
    tags.Color(_T("TextHighlighted"), m_text.m_clrMenuTextHighlighted);
    tags.Color(_T("TextDisabled"), m_text.m_clrMenuTextDisabled);

    // This comes last because the glyph colours start from the TextNormal colour read above.
    ParseMenuGlyphColors(tags.Tags());
    return TRUE;
}

// ---------------------------------------------------------------- BARS

void CRuzaVisualManager2007::ParseBarsToolBar(const CString& text) {
    StyleReader tags(text);
    // The bar defaults serve as the toolbar's gradient, so ParseStyleBars has to read DEFAULT
    // first. The light colour is the To end and the dark one the From end.
    m_clrToolBarTo = m_clrFrameTo;
    m_clrToolBarFrom = m_clrFrameFrom;
    m_toolBar.m_clrToolBarGradientMiddle = CRuzaDrawManager::MixColorsWeighted(m_clrToolBarFrom, m_clrToolBarTo, 1.0, 1, 1);
    tags.Color(_T("GradientLight"), m_clrToolBarTo);
    tags.Color(_T("GradientDark"), m_clrToolBarFrom);
    // The vertical pair is copied after the horizontal tags have been read. A style that gives one
    // gradient therefore gets it in both directions.
    m_clrVertToolBarTo = m_clrToolBarTo;
    m_clrVertToolBarFrom = m_clrToolBarFrom;
    tags.Color(_T("GradientVertLight"), m_clrVertToolBarTo);
    tags.Color(_T("GradientVertDark"), m_clrVertToolBarFrom);
    tags.Color(_T("CustomizeButtonGradientLight"), m_clrCustomizeTo);
    tags.Color(_T("CustomizeButtonGradientDark"), m_clrCustomizeFrom);
    tags.Images(_T("GRIPPER"), m_bars.m_ToolBarGripper, _T("GRIPPER"));
    tags.Images(_T("TEAR"), m_bars.m_ToolBarTear, _T("TEAR"));
    tags.Renderer(_T("BUTTON"), m_toolBar.m_ctrlToolBarBtn, _T("TB_BTN"));
    // Both text colours start from the BarText of the globals. TextNormal alone changes just the
    // first, and the highlighted text keeps that start value.
    m_text.m_clrToolBarBtnText = GetGlobalData().colorBarText;
    m_text.m_clrToolBarBtnTextHighlighted = m_text.m_clrToolBarBtnText;
    tags.Color(_T("TextNormal"), m_text.m_clrToolBarBtnText);
    tags.Color(_T("TextHighlighted"), m_text.m_clrToolBarBtnTextHighlighted);
    tags.Color(_T("TextDisabled"), m_text.m_clrToolBarBtnTextDisabled);
    if (tags.Color(_T("BottomLineColor"), m_clrToolBarEdge)) {
        Rebuild(m_penToolBarEdge, m_clrToolBarEdge);
    }
    // This pen follows the edge colour whether or not the style gave one. OnDrawRibbonPanel and
    // OnDrawRibbonCaption pass it, with a white pen, to DrawDoubleSeparator.
    Rebuild(m_toolBar.m_penBottomLine, CRuzaDrawManager::MixColors(m_clrToolBarEdge, RGB(255, 255, 255), 95));
    Rebuild(m_penBarHighlight, RGB(255, 255, 255));
}

void CRuzaVisualManager2007::ParseBarsMenuBar(const CString& text) {
    StyleReader tags(text);
    // The menu bar inherits the toolbar's final gradient and text colours, so TOOLBAR has to be
    // parsed before MENUBAR. The inheriting happens here, so it takes place just when the style
    // has a MENUBAR element.
    m_text.m_clrMenuBarGradientLight = m_clrToolBarTo;
    m_text.m_clrMenuBarGradientDark = m_clrToolBarFrom;
    tags.Color(_T("GradientLight"), m_text.m_clrMenuBarGradientLight);
    tags.Color(_T("GradientDark"), m_text.m_clrMenuBarGradientDark);
    // As for the toolbar, the vertical pair is copied once the horizontal one is final.
    m_text.m_clrMenuBarGradientVertLight = m_text.m_clrMenuBarGradientLight;
    m_text.m_clrMenuBarGradientVertDark = m_text.m_clrMenuBarGradientDark;
    tags.Color(_T("GradientVertLight"), m_text.m_clrMenuBarGradientVertLight);
    tags.Color(_T("GradientVertDark"), m_text.m_clrMenuBarGradientVertDark);
    m_text.m_clrMenuBarBtnText = m_text.m_clrToolBarBtnText;
    m_text.m_clrMenuBarBtnTextHighlighted = m_text.m_clrToolBarBtnTextHighlighted;
    m_text.m_clrMenuBarBtnTextDisabled = m_text.m_clrToolBarBtnTextDisabled;
    tags.Color(_T("TextNormal"), m_text.m_clrMenuBarBtnText);
    tags.Color(_T("TextHighlighted"), m_text.m_clrMenuBarBtnTextHighlighted);
    tags.Color(_T("TextDisabled"), m_text.m_clrMenuBarBtnTextDisabled);
    tags.Renderer(_T("BUTTON"), m_popup.m_ctrlMenuBarBtn, _T("MB_BTN"));
}

void CRuzaVisualManager2007::ParseBarsPopupBar(const CString& text) {
    StyleReader tags(text);
    tags.Renderer(_T("BORDER"), m_popup.m_ctrlPopupBorder, _T("POPMENU_BRD"));
    CString resize;
    if (tags.Element(_T("RESIZEBAR"), resize)) {
        // A second reader limits the lookups to the text of the resize bar. The pictures are
        // optional one by one, and their resource names are the element names with a common
        // prefix.
        StyleReader bar(resize);
        bar.Renderer(_T("BACK"), m_popup.m_ctrlPopupResizeBar, _T("POPMENU_RSB"));
        bar.Images(_T("ICON_HV"), m_popup.m_PopupResizeBar_HV, _T("POPMENU_RSB_ICON_HV"));
        bar.Images(_T("ICON_HVT"), m_popup.m_PopupResizeBar_HVT, _T("POPMENU_RSB_ICON_HVT"));
        bar.Images(_T("ICON_V"), m_popup.m_PopupResizeBar_V, _T("POPMENU_RSB_ICON_V"));
    }
}

void CRuzaVisualManager2007::ParseBarsStatusBar(const CString& text) {
    StyleReader tags(text);
    tags.Renderer(_T("BACK"), m_bars.m_ctrlStatusBarBack, _T("SB_BACK"));
    tags.Renderer(_T("BACK_EXT"), m_bars.m_ctrlStatusBarBack_Ext, _T("SB_BACK_EXT"));
    tags.Images(_T("PANEBORDER"), m_bars.m_StatusBarPaneBorder, _T("SB_PANEBRD"));
    tags.Images(_T("SIZEBOX"), m_bars.m_StatusBarSizeBox, _T("SB_SIZEBOX"));
    // The text colours fall back on those of the menu bar, which makes MENUBAR a section to read
    // before STATUSBAR. The extended bar's disabled colour starts from the menu bar's, not from
    // the TextDisabled read below.
    m_text.m_clrStatusBarText = m_text.m_clrMenuBarBtnText;
    m_text.m_clrStatusBarTextDisabled = m_text.m_clrMenuBarBtnTextDisabled;
    m_text.m_clrExtenedStatusBarTextDisabled = m_text.m_clrMenuBarBtnTextDisabled;
    tags.Color(_T("TextNormal"), m_text.m_clrStatusBarText);
    tags.Color(_T("TextDisabled"), m_text.m_clrStatusBarTextDisabled);
    tags.Color(_T("TextExtendedDisabled"), m_text.m_clrExtenedStatusBarTextDisabled);
}

void CRuzaVisualManager2007::ParseBarsScrollBar(const CString& text) {
    StyleReader tags(text);
    static const LPCTSTR kDirections[2] = {_T("HORZ"), _T("VERT")};
    static const LPCTSTR kLetters[2] = {_T("H"), _T("V")};
    static const LPCTSTR kParts[4] = {_T("BACK_"), _T("ITEM_"), _T("THUMB_BACK_"), _T("THUMB_ICON_")};
    // Fills sixteen renderers: two directions, two variants and four parts. A direction without an
    // element is skipped and its eight renderers keep their contents.
    for (int direction = 0; direction < 2; ++direction) {
        CString inner;
        if (!tags.Element(kDirections[direction], inner)) {
            continue;
        }
        StyleReader bar(inner);
        // The pointers stand in the same order as kParts, and each array is indexed by direction
        // and then by variant. The two lists have to be changed together.
        CRuzaControlRenderer(*arrays[4])[2][2] = {&m_scrollBar.m_ctrlScrollBar_Back, &m_scrollBar.m_ctrlScrollBar_Item,
                                                  &m_scrollBar.m_ctrlScrollBar_ThumbBack, &m_scrollBar.m_ctrlScrollBar_ThumbIcon};
        for (int variant = 0; variant < 2; ++variant) {
            for (int part = 0; part < 4; ++part) {
                CString element;
                // Elements are numbered from 1 and the arrays from 0. In VERT, the last part of
                // the second variant is THUMB_ICON_2 with the resource SB_V_THUMB_ICON_2, and it
                // goes into m_ctrlScrollBar_ThumbIcon[1][1].
                element.Format(_T("%s%d"), kParts[part], variant + 1);
                CString resource;
                resource.Format(_T("SB_%s_%s"), kLetters[direction], element.GetString());
                bar.Renderer(element, (*arrays[part])[direction][variant], resource);
            }
        }
    }
}

BOOL CRuzaVisualManager2007::ParseStyleBars(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    // The order of the sections matters: the toolbar starts from the DEFAULT colours, the menu bar
    // from the toolbar's, and the status bar from the menu bar's. The elements are looked up by
    // name, so their order in the style text is free.
    StyleReader tags(text);
    CString inner;
    if (tags.Element(_T("DEFAULT"), inner)) {
        StyleReader bars(inner);
        if (bars.Color(_T("Bkgnd"), m_clrBarBackground)) {
            // Two brushes depend on the bar background, and both have to be made again when it
            // changes.
            Rebuild(m_brBarBackground, m_clrBarBackground);
            Rebuild(m_brMenuConnect, m_clrBarBackground);
        }
        bars.Color(_T("GradientLight"), m_clrFrameTo);
        // The dark end is set to the light one before its own tag is read, so a style with
        // GradientLight alone gets a flat fill instead of a mix with an old colour.
        m_clrFrameFrom = m_clrFrameTo;
        bars.Color(_T("GradientDark"), m_clrFrameFrom);
    }
    if (tags.Element(_T("TOOLBAR"), inner)) {
        ParseBarsToolBar(inner);
    }
    if (tags.Element(_T("MENUBAR"), inner)) {
        ParseBarsMenuBar(inner);
    }
    if (tags.Element(_T("POPUPBAR"), inner)) {
        ParseBarsPopupBar(inner);
    }
    if (tags.Element(_T("STATUSBAR"), inner)) {
        ParseBarsStatusBar(inner);
    }
    if (tags.Element(_T("CAPTIONBAR"), inner)) {
        StyleReader bar(inner);
        bar.Color(_T("GradientLight"), m_clrCaptionBarTo);
        bar.Color(_T("GradientDark"), m_clrCaptionBarFrom);
        bar.Color(_T("TextNormal"), m_captionBar.m_clrCaptionBarText);
        // Message text takes the caption bar's text colour after that has been read, and
        // TextMessage may then set it apart.
        m_captionBar.m_clrCaptionBarTextMessage = m_captionBar.m_clrCaptionBarText;
        bar.Color(_T("TextMessage"), m_captionBar.m_clrCaptionBarTextMessage);
    }
    if (tags.Element(_T("SCROLLBAR"), inner)) {
        ParseBarsScrollBar(inner);
    }
    // The answer is TRUE for any section text that is not empty, even if none of the elements was
    // found.
    return TRUE;
}

// ---------------------------------------------------------------- EDIT, COMBO

void CRuzaVisualManager2007::SetEditDefaults() {
    // These values rest on the highlight colour from the globals and on the ItemBorder of the
    // menu, so this has to run after those sections and before ParseStyleEdit, which overrides
    // them.
    const CRuzaSystemData& sys = GetGlobalData();
    m_edit.m_clrEditBorder = sys.colorWindow;
    m_edit.m_clrEditBorderDisabled = sys.colorButtonShadow;
    m_edit.m_clrEditBorderHighlighted = m_clrHighlightBorder;
    m_edit.m_clrEditSelection = sys.colorHighlight;
}

BOOL CRuzaVisualManager2007::ParseStyleEdit(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    // Just the colours that are present are replaced; the others keep the values from
    // SetEditDefaults.
    StyleReader tags(text);
    tags.Color(_T("BorderNormal"), m_edit.m_clrEditBorder);
    tags.Color(_T("BorderHighlighted"), m_edit.m_clrEditBorderHighlighted);
    tags.Color(_T("BorderDisabled"), m_edit.m_clrEditBorderDisabled);
    tags.Color(_T("Selection"), m_edit.m_clrEditSelection);
    return TRUE;
}

void CRuzaVisualManager2007::SetComboDefaults() {
    // Gives the combo box colours from sections already read: the button takes the toolbar's
    // gradient when normal and the hot and pressed pairs of the globals in those states.
    // ParseStyleCombo then replaces what the style names.
    const CRuzaSystemData& sys = GetGlobalData();
    m_edit.m_clrComboBorder = sys.colorWindow;
    m_edit.m_clrComboBorderDisabled = sys.colorButtonShadow;
    m_edit.m_clrComboSelection = sys.colorHighlight;
    m_edit.m_clrComboBorderHighlighted = m_clrHighlightBorder;
    // The lines from here copy fields assigned just above, so the plain and the highlighted border
    // have to be set before them.
    m_edit.m_clrComboBorderPressed = m_edit.m_clrComboBorderHighlighted;
    m_edit.m_clrComboBtnBorder = m_edit.m_clrComboBorder;
    m_edit.m_clrComboBtnBorderHighlighted = m_edit.m_clrComboBorderHighlighted;
    m_edit.m_clrComboBtnBorderPressed = m_edit.m_clrComboBorderHighlighted;
    m_edit.m_clrComboBtnStart = m_clrToolBarFrom;
    m_edit.m_clrComboBtnFinish = m_clrToolBarTo;
    // Start and finish are the same colour, which makes the disabled button a flat face.
    m_edit.m_clrComboBtnStartDisabled = sys.colorButtonFace;
    m_edit.m_clrComboBtnFinishDisabled = sys.colorButtonFace;
    m_edit.m_clrComboBtnStartHighlighted = m_clrHotFrom;
    m_edit.m_clrComboBtnFinishHighlighted = m_clrHotTo;
    m_edit.m_clrComboBtnStartPressed = m_clrPressedFrom;
    m_edit.m_clrComboBtnFinishPressed = m_clrPressedTo;
}

BOOL CRuzaVisualManager2007::ParseStyleCombo(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Color(_T("BorderNormal"), m_edit.m_clrComboBorder);
    tags.Color(_T("BorderHighlighted"), m_edit.m_clrComboBorderHighlighted);
    tags.Color(_T("BorderDisabled"), m_edit.m_clrComboBorderDisabled);
    // The pressed border follows the highlighted one after its tag was read. This replaces the
    // value from SetComboDefaults, which was based on the older highlight.
    m_edit.m_clrComboBorderPressed = m_edit.m_clrComboBorderHighlighted;
    tags.Color(_T("BorderPressed"), m_edit.m_clrComboBorderPressed);
    tags.Color(_T("Selection"), m_edit.m_clrComboSelection);

    CString inner;
    if (tags.Element(_T("BUTTON"), inner)) {
        StyleReader button(inner);
        button.Color(_T("GradientStartNormal"), m_edit.m_clrComboBtnStart);
        button.Color(_T("GradientFinishNormal"), m_edit.m_clrComboBtnFinish);
        button.Color(_T("BtnBorderNormal"), m_edit.m_clrComboBtnBorder);
        // When the style brings a picture for the button, the gradients and borders of the other
        // states are not read at all and keep their defaults. The normal colours above are read in
        // both cases.
        if (!button.Renderer(_T("IMAGE"), m_edit.m_ctrlComboBoxBtn, _T("COMBOBOX_BTN"))) {
            button.Color(_T("GradientStartHighlighted"), m_edit.m_clrComboBtnStartHighlighted);
            button.Color(_T("GradientFinishHighlighted"), m_edit.m_clrComboBtnFinishHighlighted);
            button.Color(_T("GradientStartDisabled"), m_edit.m_clrComboBtnStartDisabled);
            button.Color(_T("GradientFinishDisabled"), m_edit.m_clrComboBtnFinishDisabled);
            button.Color(_T("GradientStartPressed"), m_edit.m_clrComboBtnStartPressed);
            button.Color(_T("GradientFinishPressed"), m_edit.m_clrComboBtnFinishPressed);
            button.Color(_T("BtnBorderHighlighted"), m_edit.m_clrComboBtnBorderHighlighted);
            button.Color(_T("BtnBorderDisabled"), m_edit.m_clrComboBtnBorderDisabled);
            // The same rule as for the outer border: pressed equals highlighted until
            // BtnBorderPressed gives another colour.
            m_edit.m_clrComboBtnBorderPressed = m_edit.m_clrComboBtnBorderHighlighted;
            button.Color(_T("BtnBorderPressed"), m_edit.m_clrComboBtnBorderPressed);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- TASK

void CRuzaVisualManager2007::ParseTaskGroup(const CString& text, BOOL special) {
    // Reads one kind of task pane group. The flag chooses between two parallel sets of members, so
    // the NORMAL and SPECIAL elements use the same tag names without touching each other's
    // colours.
    StyleReader group(text);
    CString inner;
    if (group.Element(_T("CAPTION"), inner)) {
        StyleReader caption(inner);
        // Dark goes to the From end and light to the To end, as in the bar gradients.
        caption.Color(_T("DarkNormal"), special ? m_clrSpecialCaptionFrom : m_clrGroupCaptionFrom);
        caption.Color(_T("LightNormal"), special ? m_clrSpecialCaptionTo : m_clrGroupCaptionTo);
        caption.Color(_T("DarkHighlighted"),
                      special ? m_toolBar.m_clrTaskPaneGroupCaptionHighSpecDark : m_toolBar.m_clrTaskPaneGroupCaptionHighDark);
        caption.Color(_T("LightHighlighted"),
                      special ? m_toolBar.m_clrTaskPaneGroupCaptionHighSpecLight : m_toolBar.m_clrTaskPaneGroupCaptionHighLight);
        caption.Color(_T("TextNormal"),
                      special ? m_toolBar.m_clrTaskPaneGroupCaptionTextSpecNormal : m_toolBar.m_clrTaskPaneGroupCaptionTextNormal);
        caption.Color(_T("TextHighlighted"), special ? m_toolBar.m_clrTaskPaneGroupCaptionTextSpecHighlighted
                                                     : m_toolBar.m_clrTaskPaneGroupCaptionTextHighlighted);
    }
    if (group.Element(_T("AREA"), inner)) {
        StyleReader area(inner);
        area.Color(_T("DarkNormal"), special ? m_toolBar.m_clrTaskPaneGroupAreaSpecDark : m_toolBar.m_clrTaskPaneGroupAreaDark);
        area.Color(_T("LightNormal"), special ? m_toolBar.m_clrTaskPaneGroupAreaSpecLight : m_toolBar.m_clrTaskPaneGroupAreaLight);
    }
}

BOOL CRuzaVisualManager2007::ParseStyleTaskPane(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Color(_T("GradientDark"), m_clrTasksPaneFrom);
    tags.Color(_T("GradientLight"), m_clrTasksPaneTo);
    CString groups;
    if (tags.Element(_T("GROUP"), groups)) {
        StyleReader group(groups);
        CString inner;
        // Each kind is optional; a missing one leaves its colours alone.
        if (group.Element(_T("NORMAL"), inner)) {
            ParseTaskGroup(inner, FALSE);
        }
        if (group.Element(_T("SPECIAL"), inner)) {
            ParseTaskGroup(inner, TRUE);
        }
        // The frame colour stands beside NORMAL and SPECIAL, not inside them, so there is one pen
        // for both kinds of group.
        if (group.Color(_T("BORDER"), m_clrGroupFrame)) {
            Rebuild(m_penGroupFrame, m_clrGroupFrame);
        }
    }
    tags.Renderer(_T("SCROLL_BUTTON"), m_toolBar.m_ctrlTaskScrollBtn, _T("TASKPANE_SCROLL_BTN"));
    return TRUE;
}

// ---------------------------------------------------------------- TABS, HEADER

BOOL CRuzaVisualManager2007::ParseStyleTabs(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    tags.Color(_T("TextColorActive"), m_tab.m_clrTabTextActive);
    tags.Color(_T("TextColorInactive"), m_tab.m_clrTabTextInactive);
    tags.Color(_T("TextColorHighlighted"), m_tab.m_clrTabTextHighlighted);

    // One row for each tab style, so that a single loop can read both. The members point into this
    // manager and are written through.
    struct TabKind {
        LPCTSTR element;
        LPCTSTR resource;
        // The first of two renderers, which the loop reaches as [0] and [1].
        CRuzaControlRenderer* renderers;
        // Slots 0 to 5 follow the order of kColors; 6, 7 and 8 are the active, inactive and
        // highlighted text. The initializers below have to keep this order, since nothing else
        // ties a tag to its member.
        COLORREF* colors[9];
    };
    const TabKind kinds[2] = {
        {_T("3D"), _T("TAB_3D"), m_tab.m_ctrlTab3D,
         {&m_tab.m_clrTab3DFace, &m_tab.m_clrTab3DBlack, &m_tab.m_clrTab3DDark, &m_tab.m_clrTab3DDarkShadow, &m_tab.m_clrTab3DLight,
          &m_tab.m_clrTab3DHighlight, &m_tab.m_clrTab3DTextActive, &m_tab.m_clrTab3DTextInactive, &m_tab.m_clrTab3DTextHighlighted}},
        {_T("FLAT"), _T("TAB_FLAT"), m_tab.m_ctrlTabFlat,
         {&m_tab.m_clrTabFlatFace, &m_tab.m_clrTabFlatBlack, &m_tab.m_clrTabFlatDark, &m_tab.m_clrTabFlatDarkShadow, &m_tab.m_clrTabFlatLight,
          &m_tab.m_clrTabFlatHighlight, &m_tab.m_clrTabFlatTextActive, &m_tab.m_clrTabFlatTextInactive,
          &m_tab.m_clrTabFlatTextHighlighted}},
    };
    static const LPCTSTR kColors[6] = {_T("Face"), _T("Black"), _T("Dark"),
                                       _T("DarkShadow"), _T("Light"), _T("Highlight")};
    for (const TabKind& kind : kinds) {
        CString inner;
        if (!tags.Element(kind.element, inner)) {
            continue;
        }
        StyleReader tab(inner);
        // The parameters start with the resource and two empty rectangles, and Params fills in the
        // rest from the BUTTON element.
        CRuzaControlRendererParams params(MakeResourceID(kind.resource), CRect(), CRect());
        if (tab.Params(_T("BUTTON"), params)) {
            // Both renderers are built from the same parameters and differ in the last argument
            // alone. Without a BUTTON element neither is created again.
            kind.renderers[0].Create(params, FALSE);
            kind.renderers[1].Create(params, TRUE);
        }
        for (int i = 0; i < 6; ++i) {
            tab.Color(kColors[i], *kind.colors[i]);
        }
        // The array's address tells which row this is. Just the flat style has border pens.
        if (kind.renderers == m_tab.m_ctrlTabFlat) {
            static const LPCTSTR kBorders[4] = {_T("BorderInnerNormal"), _T("BorderInnerActive"),
                                                _T("BorderOuterNormal"), _T("BorderOuterActive")};
            // The pens are in the order of kBorders: inner normal and active, then outer normal
            // and active. Each colour starts as unset in its own turn, and a missing tag leaves
            // its pen as it was.
            CPen* pens[4] = {&m_tab.m_penTabFlatInner[0], &m_tab.m_penTabFlatInner[1], &m_tab.m_penTabFlatOuter[0],
                             &m_tab.m_penTabFlatOuter[1]};
            for (int i = 0; i < 4; ++i) {
                COLORREF clr = kUnset;
                if (tab.Color(kBorders[i], clr)) {
                    Rebuild(*pens[i], clr);
                }
            }
        }
        tab.Color(_T("TextActive"), *kind.colors[6]);
        tab.Color(_T("TextInactive"), *kind.colors[7]);
        tab.Color(_T("TextHighlighted"), *kind.colors[8]);
    }
    return TRUE;
}

void CRuzaVisualManager2007::SetTabTextFallbacks() {
    // Fills in text colours that are still marked as unset and leaves the others alone. They come
    // from the menu bar's text, so both BARS and TABS have to be read before this runs.
    if (m_tab.m_clrTab3DTextInactive == kUnset) {
        m_tab.m_clrTab3DTextInactive = m_text.m_clrMenuBarBtnText;
    }
    if (m_tab.m_clrTab3DTextActive == kUnset) {
        m_tab.m_clrTab3DTextActive = m_text.m_clrMenuBarBtnTextHighlighted;
    }
    // This relies on the inactive colour having been settled above; tested earlier, it could copy
    // the unset marker.
    if (m_tab.m_clrTab3DTextHighlighted == kUnset) {
        m_tab.m_clrTab3DTextHighlighted = m_tab.m_clrTab3DTextInactive;
    }
    // The flat style falls back on the highlighted menu bar text here, where the 3D style uses the
    // normal one.
    if (m_tab.m_clrTabFlatTextInactive == kUnset) {
        m_tab.m_clrTabFlatTextInactive = m_text.m_clrMenuBarBtnTextHighlighted;
    }
    if (m_tab.m_clrTabFlatTextActive == kUnset) {
        m_tab.m_clrTabFlatTextActive = m_text.m_clrMenuBarBtnTextHighlighted;
    }
    // Flat tabs take the highlighted text from the active colour, 3D tabs from the inactive one.
    // Here too the source has to be settled first.
    if (m_tab.m_clrTabFlatTextHighlighted == kUnset) {
        m_tab.m_clrTabFlatTextHighlighted = m_tab.m_clrTabFlatTextActive;
    }
}

BOOL CRuzaVisualManager2007::ParseStyleHeader(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    StyleReader tags(text);
    // Four values for each of three states: start, finish, border and text. They go straight into
    // the members, so a missing tag keeps the earlier value, and there are no pens or brushes to
    // make again.
    tags.Color(_T("NormalStart"), m_header.m_clrHeaderNormalStart);
    tags.Color(_T("NormalFinish"), m_header.m_clrHeaderNormalFinish);
    tags.Color(_T("NormalBorder"), m_header.m_clrHeaderNormalBorder);
    tags.Color(_T("TextNormal"), m_header.m_clrHeaderNormalText);
    tags.Color(_T("HighlightedStart"), m_header.m_clrHeaderHighlightedStart);
    tags.Color(_T("HighlightedFinish"), m_header.m_clrHeaderHighlightedFinish);
    tags.Color(_T("HighlightedBorder"), m_header.m_clrHeaderHighlightedBorder);
    tags.Color(_T("TextHighlighted"), m_header.m_clrHeaderHighlightedText);
    tags.Color(_T("PressedStart"), m_header.m_clrHeaderPressedStart);
    tags.Color(_T("PressedFinish"), m_header.m_clrHeaderPressedFinish);
    tags.Color(_T("PressedBorder"), m_header.m_clrHeaderPressedBorder);
    tags.Color(_T("TextPressed"), m_header.m_clrHeaderPressedText);
    return TRUE;
}
