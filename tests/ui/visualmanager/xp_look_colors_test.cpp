// The flat look's colour scheme: its derivation from the system colours,
// the fall-back scheme of 8-bit screens and high contrast, brushes and pens
// that follow their colours, the settings it changes and its fixed answers.
#include "XPLookTest.h"

#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <cmath>

using namespace xplooktest;

namespace {

// The system colours of the worked example.
class XPSchemeFromSystemColors : public testing::Test {
protected:
    // Googletest runs this after every test of the fixture, a failed one included. Without it the
    // system colours that LookWith replaces would carry over into later tests in the same process.
    void TearDown() override {
        TavSetScreenSettings(1920, 1080, 32, 96);
        SysColorTags::Restore();
    }
    // A flat look made after the system takes these colours.
    static std::unique_ptr<CRuzaVisualManagerXP> LookWith(COLORREF window, COLORREF face, COLORREF highlight,
                                                          COLORREF shadow = RGB(128, 128, 128)) {
        // The two arrays are matched by position, and the count of 4 passed below has to grow with
        // them.
        const INT indexes[] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_BTNSHADOW};
        const COLORREF colors[] = {window, face, highlight, shadow};
        TavSetSysColors(4, indexes, colors);
        // The order matters: the system colours are set, then the global data is refreshed from
        // them, and only then is the look built, because its constructor already derives the
        // scheme.
        GetGlobalData().UpdateSysColors();
        return std::make_unique<CRuzaVisualManagerXP>(TRUE);
    }
};

// Hue is not compared. The saturation tolerance is the wider one because bytes are coarse near
// white: at lightness 0.904 the largest possible spread between channels is about 49 steps, so one
// step moves saturation by about 0.02 but lightness by at most 0.004.
void ExpectHls(COLORREF color, double saturation, double lightness, const char* what) {
    double h = 0, s = 0, l = 0;
    CRuzaDrawManager::RGBToHLS(color, &h, &s, &l);
    EXPECT_NEAR(saturation, s, 0.03) << what;
    EXPECT_NEAR(lightness, l, 0.01) << what;
}

}  // namespace

// Exact byte values are compared, so a change from truncation to rounding, or in the order of the
// scaling steps, shows up here even when the colours look the same on screen.
TEST_F(XPSchemeFromSystemColors, StandardColoursGiveTheWorkedValues) {
    auto xp = LookWith(RGB(255, 255, 255), RGB(212, 208, 200), RGB(10, 36, 106));
    // Integer division per byte, no rounding.
    EXPECT_EQ(RGB(248, 248, 247), xp->m_clrMenuBackground);
    EXPECT_EQ(RGB(218, 215, 208), xp->m_clrBarBackground);
    // The highlight is dark (lightness below 0.8): the tint t = (176, 183,
    // 204) at 102 per cent, pressed at 87 per cent of that, the border is
    // the highlight itself.
    EXPECT_EQ(RGB(179, 186, 208), xp->m_clrHighlight);
    // Pressed is scaled from the already truncated hot fill. For red, 176 * 102 / 100 = 179 and
    // 179 * 87 / 100 = 155; scaling 176 by both factors in one step would give 156.
    EXPECT_EQ(RGB(155, 161, 180), xp->m_clrHighlightPressed);
    EXPECT_EQ(RGB(10, 36, 106), xp->m_clrHighlightBorder);
    EXPECT_EQ(RGB(208, 212, 223), xp->m_clrHighlightChecked);
    // This agrees with 94 per cent of the bar background: 218, 215 and 208 become 204, 202 and 195
    // after truncation.
    EXPECT_EQ(RGB(204, 202, 195), xp->m_clrRarelyUsedBackground);
    EXPECT_EQ(RGB(116, 114, 110), xp->m_clrInactiveTabText);
    EXPECT_EQ(RGB(116, 114, 110), xp->m_clrMenuBorder);
    EXPECT_EQ(RGB(182, 179, 172), xp->m_clrSeparator);
    EXPECT_EQ(RGB(128, 128, 128), xp->m_clrPaneBorder);
    EXPECT_EQ(RGB(140, 140, 140), xp->m_clrGripper);
    EXPECT_EQ(RGB(192, 189, 182), xp->m_clrDockingScrollButton);
    EXPECT_EQ(RGB(109, 109, 109), BrushColor(xp->m_brFloatingFrame));
    // COLORREF is unsigned, so -1 needs the cast. The result has its top byte set, which RGB()
    // never produces, so it cannot be mistaken for a real colour.
    EXPECT_EQ((COLORREF)-1, xp->m_clrPressedBorder);
    EXPECT_EQ((COLORREF)-1, xp->m_clrMenuSeparator);
    EXPECT_EQ(GetGlobalData().colorHotLight, xp->m_clrTaskHotText);
    EXPECT_EQ(RGB(128, 128, 128), xp->m_clrDockingScrollBorder);
    // A face with some colour: lighter and twice as saturated.
    ExpectHls(BrushColor(xp->m_brFaceLight), 0.245, 0.904, "face light");
}

// Here the lightness is (230 + 250) / 2 / 255 = 0.94. Unlike in the dark case, both fills are
// scaled directly from t, which leaves pressed lighter than hot: 242 * 91 / 100 = 220 against 242
// * 98 / 100 = 237.
TEST_F(XPSchemeFromSystemColors, LightHighlightGivesDarkerFillsAndBorder) {
    auto xp = LookWith(RGB(255, 255, 255), RGB(212, 208, 200), RGB(230, 230, 250));
    // t = (242, 242, 247); fills at 91 and 98 per cent, border at 84.
    EXPECT_EQ(RGB(220, 220, 224), xp->m_clrHighlight);
    EXPECT_EQ(RGB(237, 237, 242), xp->m_clrHighlightPressed);
    // The border is scaled from the highlight itself and not from t: 230 * 84 / 100 = 193 and 250
    // * 84 / 100 = 210.
    EXPECT_EQ(RGB(193, 193, 210), xp->m_clrHighlightBorder);

    // Lightness exactly 0.8 takes the other branch.
    xp = LookWith(RGB(255, 255, 255), RGB(212, 208, 200), RGB(204, 204, 204));
    // 204 / 255 is exactly 0.8, and the border stays the unchanged highlight. The 84 per cent rule
    // would have given 171, so this pins the comparison as strictly greater than 0.8.
    EXPECT_EQ(RGB(204, 204, 204), xp->m_clrHighlightBorder);
}

TEST_F(XPSchemeFromSystemColors, FaceLightOfGreyishFaces) {
    // Saturation 0 stays 0, half way to white.
    auto xp = LookWith(RGB(255, 255, 255), RGB(200, 200, 200), RGB(10, 36, 106));
    const COLORREF grey = BrushColor(xp->m_brFaceLight);
    // The channels are compared with each other because the saturation tolerance of ExpectHls
    // would let a slight tint pass as grey.
    EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey));
    ExpectHls(grey, 0.0, 0.892, "grey face");
    // Saturation 0.048 gains 0.1.
    xp = LookWith(RGB(255, 255, 255), RGB(205, 200, 200), RGB(10, 36, 106));
    // For (205, 200, 200) saturation is 5 / (510 - 405) = 0.048. Doubling, as for the more
    // colourful standard face, would give only 0.095, so the expected 0.148 tells the two rules
    // apart.
    ExpectHls(BrushColor(xp->m_brFaceLight), 0.148, 0.897, "almost grey face");
}

TEST_F(XPSchemeFromSystemColors, MixesFromTheLookBaseWindowColour) {
    // A derived look answers another base colour; the constructor runs the
    // flat scheme only, then the refresh through the virtual table uses it.
    class CBlueBase : public CRuzaVisualManagerXP {
    public:
        CBlueBase() : CRuzaVisualManagerXP(TRUE) {}
        COLORREF GetBaseWindowColor() override { return RGB(0, 0, 255); }
    };
    // The returned look is dropped at once; the call is made only to set the system colours before
    // CBlueBase is constructed.
    LookWith(RGB(255, 255, 255), RGB(212, 208, 200), RGB(10, 36, 106));
    CBlueBase look;
    EXPECT_EQ(RGB(248, 248, 247), look.m_clrMenuBackground) << "the constructor mixes from the window colour";
    // During base construction a virtual call cannot reach GetBaseWindowColor of the derived
    // class, so this explicit refresh is the first one that sees the blue base.
    look.OnUpdateSystemColors();
    // The values match 86 per cent base and 14 per cent face: red is 212 * 14 / 100 = 29, blue is
    // (255 * 86 + 200 * 14) / 100 = 247. With the white base the same weights give 248 for red.
    EXPECT_EQ(RGB(29, 29, 247), look.m_clrMenuBackground);
}

// ---------------------------------------------------------------- fall-back scheme

TEST_F(XPLookTest, EightBitsAndHighContrastUseTheFallbackColours) {
    struct Case {
        const char* name;
        int bits;
        BOOL black;
        BOOL white;
        COLORREF highlight, pressed, checked, rarelyUsed, highlightBorder;
    };
    const COLORREF face = Face();
    // The last row combines both conditions and expects the same colours as black high contrast
    // alone, so black contrast takes precedence over the 8-bit colours. White high contrast
    // differs from 8 bits only in the highlight border.
    const Case cases[] = {
        {"8 bits", 8, FALSE, FALSE, face, face, Window(), Light(), Selection()},
        {"white high contrast", 32, FALSE, TRUE, face, face, Window(), Light(), DarkShadow()},
        {"black high contrast", 32, TRUE, FALSE, Selection(), Selection(), Selection(), face, DarkShadow()},
        {"black high contrast at 8 bits", 8, TRUE, FALSE, Selection(), Selection(), Selection(), face, DarkShadow()},
    };
    for (const Case& c : cases) {
        SetScreenBits(c.bits);
        SetHighContrast(c.black, c.white);
        EXPECT_EQ(Window(), m_xp->m_clrMenuBackground) << c.name;
        EXPECT_EQ(face, m_xp->m_clrBarBackground) << c.name;
        EXPECT_EQ(c.highlight, m_xp->m_clrHighlight) << c.name;
        EXPECT_EQ(c.pressed, m_xp->m_clrHighlightPressed) << c.name;
        EXPECT_EQ(c.checked, m_xp->m_clrHighlightChecked) << c.name;
        EXPECT_EQ(c.rarelyUsed, m_xp->m_clrRarelyUsedBackground) << c.name;
        EXPECT_EQ(c.highlightBorder, m_xp->m_clrHighlightBorder) << c.name;
        EXPECT_EQ(face, BrushColor(m_xp->m_brFaceLight)) << c.name;
        EXPECT_EQ(DarkShadow(), m_xp->m_clrInactiveTabText) << c.name;
        EXPECT_EQ(DarkShadow(), m_xp->m_clrMenuBorder) << c.name;
        // These four share one expectation. The failure message names the case but not the field,
        // so a failure has to be traced by its value.
        for (COLORREF shadow : {m_xp->m_clrSeparator, m_xp->m_clrGripper, m_xp->m_clrPaneBorder,
                                BrushColor(m_xp->m_brFloatingFrame)}) {
            EXPECT_EQ(Shadow(), shadow) << c.name;
        }
        EXPECT_EQ(kBarFace, m_xp->m_clrDockingScrollButton) << c.name;
        // Contrast is cleared so that a failing or added case starts without it; the colour depth
        // needs no reset here because each case sets its own.
        SetHighContrast(FALSE, FALSE);
    }
}

// ---------------------------------------------------------------- brushes and pens

TEST_F(XPLookTest, EveryBrushAndPenHoldsItsColourAfterEachRefresh) {
    auto expectFollow = [this](const char* scheme) {
        // The table is rebuilt on every call. The brushes are references but the colours are
        // copies, so a table built once would compare refreshed brushes with colours of an earlier
        // scheme.
        const struct {
            const char* name;
            CBrush& brush;
            COLORREF color;
        } brushes[] = {
            {"bar background", m_xp->m_brBarBackground, m_xp->m_clrBarBackground},
            {"menu connect", m_xp->m_brMenuConnect, m_xp->m_clrBarBackground},
            {"rarely used", m_xp->m_brRarelyUsedBackground, m_xp->m_clrRarelyUsedBackground},
            {"menu background", m_xp->m_brMenuBackground, m_xp->m_clrMenuBackground},
            {"highlight", m_xp->m_brHighlight, m_xp->m_clrHighlight},
            {"pressed", m_xp->m_brHighlightPressed, m_xp->m_clrHighlightPressed},
            {"checked", m_xp->m_brHighlightChecked, m_xp->m_clrHighlightChecked},
            {"auxiliary area", m_xp->m_brAuxArea, kBarShadow},
        };
        for (const auto& b : brushes) {
            EXPECT_EQ(b.color, BrushColor(b.brush)) << scheme << ": " << b.name;
        }
        EXPECT_EQ(m_xp->m_clrSeparator, PenColor(m_xp->m_penSeparator)) << scheme;
        EXPECT_EQ(m_xp->m_clrHighlightBorder, PenColor(m_xp->m_penHighlightBorder)) << scheme;
    };
    expectFollow("rich colour");
    SetHighContrast(TRUE, FALSE);
    expectFollow("high contrast");
    // Contrast is switched off before the depth drops, so the last pass checks the 8-bit scheme by
    // itself.
    SetHighContrast(FALSE, FALSE);
    SetScreenBits(8);
    expectFollow("8 bits");
}

TEST_F(XPLookTest, LinesFollowColourFieldsThatADerivedLookRewrites) {
    // A derived look that rewrites the separator and highlight border colours
    // after the flat scheme, as the Office looks do, without touching pens.
    class CRewritingLook : public CRuzaVisualManagerXP {
    public:
        CRewritingLook() : CRuzaVisualManagerXP(TRUE) {}
        void OnUpdateSystemColors() override {
            // The base refresh has to run first, since it assigns both fields and would overwrite
            // the new values. Any pen it makes still has the flat scheme's colours, which is what
            // the drawing below must not use.
            CRuzaVisualManagerXP::OnUpdateSystemColors();
            m_clrHighlightBorder = RGB(1, 2, 200);
            m_clrSeparator = RGB(3, 200, 5);
        }
    };
    CRewritingLook look;
    // The constructor does not reach this override, so without the call the fields would still
    // hold the flat scheme's colours.
    look.OnUpdateSystemColors();
    ProbeCanvas canvas(40, 40);
    CRuzaToolbarButton button;
    look.OnDrawMenuButtonBorder(canvas.DC(), &button, CRect(5, 5, 30, 30), 2, TRUE);
    // The point (5, 10) lies on the left edge of the button's rectangle, well away from its
    // corners.
    EXPECT_EQ(RGB(1, 2, 200), canvas.At(5, 10)) << "the menu button's edge is drawn in the field's colour";
    look.OnDrawSeparator(canvas.DC(), NULL, CRect(20, 5, 22, 30), TRUE);
    // Column 21 is the middle of a separator that spans 20 to 22.
    EXPECT_EQ(RGB(3, 200, 5), canvas.At(21, 10)) << "the separator is drawn in the field's colour";
}

// ---------------------------------------------------------------- settings and answers

TEST_F(XPLookTest, ConstructorChangesTheBaseSettings) {
    EXPECT_TRUE(m_xp->IsFlatLook());
    EXPECT_EQ(4, m_xp->m_nMenuShadowDepth);
    EXPECT_TRUE(m_xp->m_bMenuFlatLook);
    EXPECT_TRUE(m_xp->m_bShadowHighlightedImage);
    EXPECT_FALSE(m_xp->m_bEmbossDisabledImage);
    EXPECT_TRUE(m_xp->m_bFadeInactiveImage);
    const int tasksPane[] = {m_xp->m_nVertMargin,          m_xp->m_nHorzMargin,
                             m_xp->m_nGroupVertOffset,     m_xp->m_nGroupCaptionHeight,
                             m_xp->m_nGroupCaptionHorzOffset, m_xp->m_nGroupCaptionVertOffset,
                             m_xp->m_nTasksIconVertOffset, m_xp->m_nTaskIconOffset,
                             m_xp->m_nTaskSpacing};
    // Expected values pair with the fields above by position, and the loop length comes from this
    // array. Both must be extended together: a longer list here would read past the end of
    // tasksPane, a shorter one would leave fields unchecked.
    const int expected[] = {4, 4, 4, 0, 0, 0, 12, 5, 4};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(expected[i], tasksPane[i]) << "tasks pane default " << i;
    }
    EXPECT_FALSE(m_xp->m_bActiveCaptions);
    EXPECT_TRUE(m_xp->IsRedrawMenuParentButton());
    // The getter answers 1 although the field m_nMenuShadowDepth holds 4, so the two are separate
    // values and neither can stand in for the other.
    EXPECT_EQ(1, m_xp->GetMenuShadowDepth());
    EXPECT_TRUE(m_xp->m_bConnectMenuToButton);
    EXPECT_TRUE(m_xp->m_bMenuButtonShadow);
    EXPECT_TRUE(m_xp->m_bTabSeparatorAfterLast);
}

TEST(XPLookClass, IsCreatableByNameAsANonTemporaryManager) {
    CRuntimeClass* cls = RUNTIME_CLASS(CRuzaVisualManagerXP);
    EXPECT_STREQ("CRuzaVisualManagerXP", cls->m_lpszClassName);
    // 0xFFFF is the schema number MFC gives to classes that are not declared serializable.
    EXPECT_EQ(0xFFFFu, cls->m_wSchema);
    EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManager)));
    // The active manager is cleared first, otherwise one left by an earlier test could keep the
    // new object from becoming active.
    CRuzaVisualManager::SetDefaultManager(NULL);
    // CreateObject uses the constructor without arguments, so this covers the default that the
    // other tests override by passing TRUE.
    CObject* made = cls->CreateObject();
    ASSERT_NE(nullptr, made);
    auto* look = static_cast<CRuzaVisualManagerXP*>(made);
    EXPECT_FALSE(look->IsTemporary());
    EXPECT_EQ(look, CRuzaVisualManager::GetInstance()) << "made with none active, it becomes the active manager";
    // The object came from CreateObject and no smart pointer owns it, so the test has to delete
    // it.
    delete look;
}

TEST_F(XPLookTest, FixedAnswersAndColourQueries) {
    EXPECT_TRUE(m_xp->IsHighlightWholeMenuItem());
    EXPECT_TRUE(m_xp->SpareQueryH());
    EXPECT_FALSE(m_xp->IsButtonFocusRectVisible(NULL));
    EXPECT_EQ(3, m_xp->GetMenuImageMargin());
    EXPECT_EQ(0, m_xp->GetSubMenuOffset());
    EXPECT_FALSE(m_xp->IsCustomizeFlag4Allowed());
    EXPECT_EQ(m_xp->m_clrSeparator, m_xp->GetSeparatorColor());
    EXPECT_EQ(m_xp->m_clrSeparator, m_xp->GetTabsPointerColor());
    EXPECT_EQ(m_xp->m_clrHighlight, m_xp->GetShadowImageBaseColor());
    EXPECT_EQ(m_xp->m_clrHighlightPressed, m_xp->GetHighlightedColor(TRUE));
    EXPECT_EQ(m_xp->m_clrHighlight, m_xp->GetHighlightedColor(FALSE));
    EXPECT_EQ(&m_xp->m_brBarBackground, m_xp->GetGridCaptionBrush(NULL));
    // The start value differs from the expected -1, which proves that the call writes the line
    // colour. The later call with NULL shows that this output is optional.
    COLORREF line = RGB(1, 1, 1);
    EXPECT_EQ(&m_xp->m_brAuxArea, m_xp->GetAuxAreaBrush(NULL, &line));
    EXPECT_EQ((COLORREF)-1, line);
    EXPECT_EQ(&m_xp->m_brAuxArea, m_xp->GetAuxAreaBrush(NULL, NULL));
    COLORREF face = 0, shadow = 0;
    m_xp->GetSmartDockingMarkerColors(face, shadow);
    EXPECT_EQ(m_xp->m_clrBarBackground, face);
    EXPECT_EQ(m_xp->m_clrMenuBorder, shadow);
    EXPECT_EQ(DarkShadow(), m_xp->GetAutoHideButtonTextColor(NULL));

    // Item lists: bar colours in the look's style, else button colours.
    CRuzaItemListCtrl list;
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(Face(), 94), m_xp->GetItemListGroupColor(&list));
    EXPECT_EQ(Shadow(), m_xp->GetItemListLineColor(&list));
    // The same list is asked again after only this flag changes, so the switch from button to bar
    // colours is due to the flag alone.
    list.m_bFlat = TRUE;
    EXPECT_EQ(CRuzaDrawManager::ScaleColor(kBarFace, 94), m_xp->GetItemListGroupColor(&list));
    EXPECT_EQ(kBarShadow, m_xp->GetItemListLineColor(&list));
    SetScreenBits(8);
    // The qualified call bypasses virtual dispatch and gives the base answer. The list is still
    // flat here, so at 8 bits the depth decides before the style does.
    EXPECT_EQ(m_xp->CRuzaVisualManager::GetItemListGroupColor(&list), m_xp->GetItemListGroupColor(&list));
}

TEST_F(XPLookTest, TextOnTheHotFillIsWhiteWhenAnyChannelIsDark) {
    CRuzaToolbarButton button;
    // The field is set directly to test the limit: one channel at 100 is enough for white text,
    // while 101 in all three gives black.
    m_xp->m_clrHighlight = RGB(101, 101, 100);
    EXPECT_EQ(RGB(255, 255, 255), m_xp->GetHighlightedMenuItemTextColor(&button));
    m_xp->m_clrHighlight = RGB(101, 101, 101);
    EXPECT_EQ(RGB(0, 0, 0), m_xp->GetHighlightedMenuItemTextColor(&button));
    button.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    // The fill is still the light one that gave black text, so the disabled state is decided
    // before the brightness of the fill.
    EXPECT_EQ(GrayText(), m_xp->GetHighlightedMenuItemTextColor(&button));
}

TEST_F(XPLookTest, ToolbarButtonTextColours) {
    CRuzaToolbarButton button;
    EXPECT_TRUE(m_xp->IsToolbarButtonTextWhite(&button, 0));
    EXPECT_FALSE(m_xp->IsToolbarButtonTextWhite(&button, 1));
    EXPECT_FALSE(m_xp->IsToolbarButtonTextWhite(&button, 2));
    button.m_nStyle = CRuzaToolbarButton::kStyleIndeterminate;
    // State 0 gave white text a moment ago; the indeterminate style alone turns the answer round.
    EXPECT_FALSE(m_xp->IsToolbarButtonTextWhite(&button, 0));

    // Hot and checked or pressed: highlight text; otherwise the base answer.
    button.m_nStyle = CRuzaToolbarButton::kStyleChecked;
    EXPECT_EQ(SelectionText(), m_xp->GetToolbarButtonTextColor(&button, 2));
    EXPECT_EQ(m_xp->CRuzaVisualManager::GetToolbarButtonTextColor(&button, 1),
              m_xp->GetToolbarButtonTextColor(&button, 1));

    // Outlook buttons: bar text, grey when disabled or, while customizing,
    // when they cannot be edited.
    CRuzaOutlookButton outlook;
    EXPECT_EQ(kBarText, m_xp->GetToolbarButtonTextColor(&outlook, 0));
    outlook.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    EXPECT_EQ(GrayText(), m_xp->GetToolbarButtonTextColor(&outlook, 0));
    outlook.m_nStyle = 0;
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // The answer is stored and the mode switched off before anything is compared, because
    // customize mode is set on the class and would affect other toolbars and tests.
    const COLORREF customizing = m_xp->GetToolbarButtonTextColor(&outlook, 0);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    // Both outcomes are accepted, depending on what the button reports; the check is that the
    // colour agrees with IsEditable.
    EXPECT_EQ(outlook.IsEditable() ? kBarText : GrayText(), customizing);

    SetHighContrast(TRUE, FALSE);
    // In high contrast the outlook rule no longer applies and the base class answers, even for a
    // plain enabled button.
    EXPECT_EQ(m_xp->CRuzaVisualManager::GetToolbarButtonTextColor(&outlook, 0),
              m_xp->GetToolbarButtonTextColor(&outlook, 0));
}

TEST_F(XPLookTest, CalendarSelectionTakesTheHotFillInRichColourOnly) {
    RUZA_CALENDAR_PALETTE base;
    m_xp->CRuzaVisualManager::GetCalendarColors(NULL, base);
    RUZA_CALENDAR_PALETTE colors;
    m_xp->GetCalendarColors(NULL, colors);
    EXPECT_EQ(m_xp->m_clrHighlight, colors.clrSelected);
    // Fields other than the selection fill must come through from the base palette unchanged.
    EXPECT_EQ(base.clrCaption, colors.clrCaption);
    EXPECT_EQ(base.clrSelectedText, colors.clrSelectedText);
    SetScreenBits(8);
    // The base palette is fetched again after the depth change so that both sides describe the
    // same screen. The colors variable still holds the hot fill from before, so the call must
    // overwrite it to match.
    m_xp->CRuzaVisualManager::GetCalendarColors(NULL, base);
    m_xp->GetCalendarColors(NULL, colors);
    EXPECT_EQ(base.clrSelected, colors.clrSelected);
}
