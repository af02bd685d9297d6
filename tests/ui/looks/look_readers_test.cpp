// The section readers and the dispatcher's defaults against small texts.
#include "LookTest.h"

#include "ui/foundation/RuzaDrawManager.h"

namespace lookstest {
namespace {

// The tests hand short style texts to a LookProbe made by hand, either as a whole style through
// Load or to one ParseStyle reader, then look up the resulting fields by path. An element left out
// of a text matters as much as one given, because the checks follow where its default comes from.
// Some results land outside the probe: the resource prefix and the system colours are shared state
// that outlives a single load, so the order of calls within a test counts.
class LookReadersTest : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        // Another look is the active one here, and the probe is created with new instead of
        // through Activate, so this fixture owns it and has to delete it.
        ActivateOther();
        // Images of the fixture resources carry the prefix "T_".
        m_look = new LookProbe;
    }
    void TearDown() override {
        // The probe was made after the base set-up, so it goes before the base tear-down.
        delete m_look;
        LookTest::TearDown();
    }
    // Find gives a pointer whose type depends on the path: a colour here, a renderer or an image
    // list for other paths. The path passed in must therefore name a colour. The value is copied,
    // so call this again after each load.
    COLORREF Color(const char* path) { return *std::get<COLORREF*>(m_look->Find(path)); }
    // A whole style: "<STYLE>" + sections + "</STYLE>".
    void Load(const CString& sections) { m_look->LoadText(_T("<STYLE>") + sections + _T("</STYLE>")); }

    LookProbe* m_look = nullptr;
};

TEST_F(LookReadersTest, EmptySectionsAreRefused) {
    using Reader = BOOL (CRuzaVisualManager2007::*)(const CString&);
    // One array can hold all the readers because they share a signature; a reader with another
    // return type or parameter would not compile here.
    const Reader readers[] = {
        &CRuzaVisualManager2007::ParseStyleVersion,  &CRuzaVisualManager2007::ParseStyleGlobals,
        &CRuzaVisualManager2007::ParseStyleMainWnd,  &CRuzaVisualManager2007::ParseStyleMenu,
        &CRuzaVisualManager2007::ParseStyleBars,     &CRuzaVisualManager2007::ParseStyleEdit,
        &CRuzaVisualManager2007::ParseStyleCombo,    &CRuzaVisualManager2007::ParseStyleTaskPane,
        &CRuzaVisualManager2007::ParseStyleTabs,     &CRuzaVisualManager2007::ParseStyleHeader,
        &CRuzaVisualManager2007::ParseStyleRibbon,   &CRuzaVisualManager2007::ParseStylePlanner,
        &CRuzaVisualManager2007::ParseStyleGrid,     &CRuzaVisualManager2007::ParseStyleOutlook,
        &CRuzaVisualManager2007::ParseStylePopup,    &CRuzaVisualManager2007::ParseStyleSlider,
        &CRuzaVisualManager2007::ParseStyleCalculator};
    for (Reader reader : readers) {
        EXPECT_FALSE((m_look->*reader)(CString()));
    }
    // The result tells whether there was text to read, not whether a known element was found in
    // it: X is enough for TRUE.
    EXPECT_TRUE(m_look->ParseStyleMenu(_T("<X>1</X>"))) << "any other text is read";
}

// The type comes out as TYPE times 10 below 10, otherwise as given: 2 gives 20, -3 gives -30, 0
// stays 0 and 35 stays 35. Without TYPE the earlier value, 20, remains. A refused version leaves
// both results alone, so the 2010 row shows neither type 10 nor the prefix Q_. The number must be
// written in decimal: 0x7D7 equals 2007 and is still refused.
TEST_F(LookReadersTest, VersionDecidesAndSetsTypeAndPrefix) {
    struct Case {
        const wchar_t* text;
        BOOL accepted;
        int type;
        const wchar_t* prefix;
    } cases[] = {
        {L"<NUMBER>2007</NUMBER><TYPE>2</TYPE>", TRUE, 20, L""},
        {L"<NUMBER>2007</NUMBER><TYPE>1</TYPE><ID_PREFIX> P_ </ID_PREFIX>", TRUE, 10, L"P_"},
        {L"<NUMBER>2007</NUMBER>", TRUE, 20, L""},
        {L"<NUMBER>2007</NUMBER><TYPE>35</TYPE>", TRUE, 35, L""},
        {L"<NUMBER>2010</NUMBER><TYPE>1</TYPE><ID_PREFIX>Q_</ID_PREFIX>", FALSE, 20, L""},
        {L"<NUMBER>0x7D7</NUMBER>", FALSE, 20, L""},
        // Any integer: values below 10 are multiplied by 10, in 32 bits.
        {L"<NUMBER>2007</NUMBER><TYPE>2147483647</TYPE>", TRUE, 2147483647, L""},
        {L"<NUMBER>2007</NUMBER><TYPE>1001</TYPE>", TRUE, 1001, L""},
        {L"<NUMBER>2007</NUMBER><TYPE>-3</TYPE>", TRUE, -30, L""},
        {L"<NUMBER>2007</NUMBER><TYPE>0</TYPE>", TRUE, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        // Each row needs a fresh start. The prefix is static and the type stays in the probe, so
        // the third row, which gives neither, could otherwise show the P_ and 10 of the second.
        CRuzaVisualManager2007::CleanStyle();
        m_look->m_nType = 20;
        EXPECT_EQ(m_look->ParseStyleVersion(c.text), c.accepted);
        EXPECT_EQ(m_look->m_nType, c.type);
        EXPECT_EQ(std::wstring(CRuzaVisualManager2007::GetResourcePrefix().GetString()), c.prefix);
    }
    CRuzaVisualManager2007::CleanStyle();
}

TEST_F(LookReadersTest, GlobalsSideEffects) {
    CRuzaSystemData& sys = GetGlobalData();
    // Both colours are taken before the first load, because the GLOBALS reader writes into this
    // same shared object.
    const COLORREF highlight = sys.colorHighlight;
    const COLORREF light = sys.colorBarLight;
    Load(_T("<GLOBALS><ActiveCaption>10, 20, 30</ActiveCaption><Highlight>1, 1, 1</Highlight></GLOBALS>"));
    EXPECT_EQ(sys.colorActiveCaption, RGB(10, 20, 30));
    EXPECT_EQ(sys.colorInactiveCaption, RGB(10, 20, 30)) << "ActiveCaption without InactiveCaption";
    EXPECT_EQ(sys.colorHighlight, highlight) << "Highlight without HighlightText changes nothing";
    EXPECT_EQ(Color("GLOBALS/DlgBackColor"), light) << "the bar light colour by default";
    EXPECT_FALSE(m_look->m_toolTip.m_bToolTipParams);

    // KEYTIP gives no text colours here, so its normal text has to come from the tooltip, which is
    // part of GLOBALS.
    Load(_T("<GLOBALS><BarLight>5, 6, 7</BarLight><TOOLTIP><COLOR_TEXT>9, 9, 9</COLOR_TEXT></TOOLTIP></GLOBALS>")
         _T("<RIBBON><KEYTIP><BACK></BACK></KEYTIP></RIBBON>"));
    EXPECT_EQ(Color("GLOBALS/DlgBackColor"), RGB(5, 6, 7)) << "the style's BarLight";
    EXPECT_TRUE(m_look->m_toolTip.m_bToolTipParams);
    EXPECT_EQ(Color("RIBBON/KEYTIP/TextNormal"), RGB(9, 9, 9)) << "the tooltip text colour";
    // The expected value is made with the same mixing function, half key tip text and half window
    // colour. This checks which colours go in, not the mixing itself.
    EXPECT_EQ(Color("RIBBON/KEYTIP/TextDisabled"),
              CRuzaDrawManager::MixColors(RGB(9, 9, 9), sys.colorWindow, 50));
}

TEST_F(LookReadersTest, MenuRarelyTabsAndToolbarDefaults) {
    // MENU without Rarely: the rarely-used colour is the bars' background.
    Load(_T("<BARS><DEFAULT><Bkgnd>40, 50, 60</Bkgnd></DEFAULT><MENUBAR><TextNormal>1, 1, 2</TextNormal>")
         _T("<TextHighlighted>3, 3, 4</TextHighlighted></MENUBAR></BARS><MENU><Light>1, 1, 1</Light></MENU>")
         _T("<TABS><TextColorActive>7, 7, 7</TextColorActive></TABS>"));
    EXPECT_EQ(m_look->m_clrRarelyUsedBackground, RGB(40, 50, 60));
    // Both tab kinds draw on the menu bar's two text colours, but differently. The 3D tabs use the
    // normal text for inactive and highlighted tabs and the highlighted text for the active one;
    // the flat tabs use the highlighted text for both states checked. The 7, 7, 7 of
    // TextColorActive shows up in none of these.
    EXPECT_EQ(Color("TABS/3D/TextInactive"), RGB(1, 1, 2));
    EXPECT_EQ(Color("TABS/3D/TextActive"), RGB(3, 3, 4));
    EXPECT_EQ(Color("TABS/3D/TextHighlighted"), RGB(1, 1, 2));
    EXPECT_EQ(Color("TABS/FLAT/TextInactive"), RGB(3, 3, 4));
    EXPECT_EQ(Color("TABS/FLAT/TextHighlighted"), RGB(3, 3, 4));
    EXPECT_FALSE(m_look->ParseStyleTabs(_T("")));

    // BARS/TOOLBAR without TextNormal: the system bar text, and the menu bar
    // and status bar follow it.
    Load(_T("<GLOBALS><BarText>11, 12, 13</BarText></GLOBALS><BARS><TOOLBAR><TextDisabled>1, 2, 3</TextDisabled>")
         _T("</TOOLBAR><MENUBAR></MENUBAR><STATUSBAR></STATUSBAR></BARS>"));
    // One value passes down a chain: BarText sets the system bar text, the toolbar takes that, and
    // the empty MENUBAR and STATUSBAR sections take the toolbar's. Disabled text follows the same
    // way, from the toolbar to the status bar.
    EXPECT_EQ(Color("BARS/TOOLBAR/TextNormal"), RGB(11, 12, 13));
    EXPECT_EQ(Color("BARS/MENUBAR/TextNormal"), RGB(11, 12, 13));
    EXPECT_EQ(Color("BARS/STATUSBAR/TextNormal"), RGB(11, 12, 13));
    EXPECT_EQ(Color("BARS/STATUSBAR/TextDisabled"), RGB(1, 2, 3));
    EXPECT_EQ(m_look->GetDisabledTextColor(), RGB(1, 2, 3)) << "drawable: the toolbar's disabled text";
}

TEST_F(LookReadersTest, ComboAndRibbonEditButtonsGivenAsImages) {
    CRuzaVisualManager2007::CleanStyle();
    // The prefix is static, so it still holds during the loads below, whose texts have no VERSION.
    // Without it the image in the second load would not be found under its T_ name.
    m_look->ParseStyleVersion(_T("<NUMBER>2007</NUMBER><ID_PREFIX>T_</ID_PREFIX>"));
    const CString image = _T("<IMAGE><RECT>0, 0, 6, 6</RECT></IMAGE>");
    // The fixture's 6 x 12 picture stands in for the drop button.
    Load(_T("<EDIT><X></X></EDIT><COMBO><BUTTON><GradientStartHighlighted>1, 1, 1</GradientStartHighlighted>")
         _T("</BUTTON></COMBO><RIBBON><PANEL><EDIT><BUTTON><BtnBorderHighlighted>2, 2, 2</BtnBorderHighlighted></BUTTON></EDIT>")
         _T("</PANEL></RIBBON>"));
    EXPECT_EQ(Color("COMBO/BUTTON/GradientStartHighlighted"), RGB(1, 1, 1)) << "without IMAGE it is read";
    EXPECT_EQ(Color("RIBBON/PANEL/EDIT/BUTTON/BtnBorderHighlighted"), RGB(2, 2, 2));
    // The EDIT section is present but has no Normal, so the system's light bar colour fills in.
    EXPECT_EQ(*std::get<COLORREF*>(m_look->Find("RIBBON/PANEL/EDIT/Normal")), GetGlobalData().colorBarLight);

    Load(_T("<COMBO><BUTTON>") + image + _T("<GradientStartHighlighted>1, 1, 1</GradientStartHighlighted>")
         _T("</BUTTON></COMBO>"));
    // This has to hold first: if the image had not loaded, the colour check below would say
    // nothing about an image taking precedence over the colours.
    ASSERT_TRUE(std::get<CRuzaControlRenderer*>(m_look->Find("COMBO/BUTTON/IMAGE"))->IsValid());
    EXPECT_NE(Color("COMBO/BUTTON/GradientStartHighlighted"), RGB(1, 1, 1)) << "with IMAGE the default stays";
    // Clears the static prefix so that T_ does not outlive this test.
    CRuzaVisualManager2007::CleanStyle();
}

TEST_F(LookReadersTest, ContextSetsShareOneDescription) {
    CRuzaVisualManager2007::CleanStyle();
    Load(_T("<RIBBON><CATEGORY><TAB><TextNormal>1, 2, 3</TextNormal></TAB></CATEGORY>")
         _T("<PANEL><TextNormal>4, 5, 6</TextNormal></PANEL>")
         _T("<CONTEXT><CATEGORY><BACK><RECT>0, 0, 6, 6</RECT></BACK></CATEGORY></CONTEXT></RIBBON>"));
    // The text has a single CONTEXT/CATEGORY, yet each colour set in the array must show the same
    // result. CONTEXT gives no text colour of its own, so 1, 2, 3 can come only from CATEGORY/TAB.
    for (const CRuzaRibbonContextColorSet& set : m_look->m_ribbon.m_ctrlRibbonContextCategory) {
        // No bitmap of that name exists in the fixtures: each set keeps its
        // renderers empty; the texts come from the category's tab.
        EXPECT_FALSE(set.m_ctrlBack.IsValid());
        EXPECT_EQ(set.m_clrTabText, RGB(1, 2, 3));
        EXPECT_EQ(set.m_clrCaptionText, RGB(1, 2, 3));
        // Renderers made from default parameters have an empty image
        // rectangle: they hold no images.
        EXPECT_EQ(set.m_ctrlTab.GetImageCount(), 0);
    }
    EXPECT_EQ(Color("RIBBON/CONTEXT/PANEL/TextNormal"), RGB(4, 5, 6)) << "from PANEL before CONTEXT";
}

TEST_F(LookReadersTest, GridHeaderCornerAndColourDefaults) {
    Load(_T("<BARS><TOOLBAR><GradientLight>1, 0, 0</GradientLight><GradientDark>2, 0, 0</GradientDark>")
         _T("<TextNormal>3, 0, 0</TextNormal></TOOLBAR></BARS>")
         // A section is the first element of its name anywhere: the HEADER
         // section must come before GRID, or GRID's header is taken for it.
         _T("<HEADER><X></X></HEADER>")
         _T("<GRID><HEADER><NormalStart>10, 0, 0</NormalStart><NormalFinish>20, 0, 0</NormalFinish>")
         _T("<NormalBorder>30, 0, 0</NormalBorder><ALL_AREA><NormalBackStart>40, 0, 0</NormalBackStart>")
         _T("</ALL_AREA></HEADER></GRID>"));
    // NormalStart 10 and NormalFinish 20 swap places for the pressed state, giving 20 and 10. The
    // border has no direction and is copied unchanged as 30.
    EXPECT_EQ(Color("GRID/HEADER/PressedStart"), RGB(20, 0, 0)) << "the normal gradient reversed";
    EXPECT_EQ(Color("GRID/HEADER/PressedFinish"), RGB(10, 0, 0));
    EXPECT_EQ(Color("GRID/HEADER/PressedBorder"), RGB(30, 0, 0));
    // Of the four corner backgrounds the text gives just NormalBackStart; its 40 must reach the
    // other three.
    for (const char* path : {"GRID/HEADER/ALL_AREA/NormalBackFinish", "GRID/HEADER/ALL_AREA/PressedBackStart",
                             "GRID/HEADER/ALL_AREA/PressedBackFinish"}) {
        EXPECT_EQ(Color(path), RGB(40, 0, 0)) << path;
    }
    EXPECT_EQ(Color("GRID/HEADER/ALL_AREA/NormalSignStart"), RGB(10, 0, 0)) << "the header gradient";
    // The pressed sign follows the header's normal gradient, not the reversed one: its finish is
    // 20, while PressedFinish above is 10.
    EXPECT_EQ(Color("GRID/HEADER/ALL_AREA/PressedSignFinish"), RGB(20, 0, 0));
    // No COLORS: rows in the toolbar gradient.
    EXPECT_EQ(m_look->m_grid.m_GridColors.m_EvenColors.m_clrFill, RGB(1, 0, 0));
    // Even rows take GradientLight, odd rows GradientDark and the row text the toolbar's
    // TextNormal. These come from BARS, so the toolbar colours must be known by the time the grid
    // is read.
    EXPECT_EQ(m_look->m_grid.m_GridColors.m_OddColors.m_clrFill, RGB(2, 0, 0));
    EXPECT_EQ(m_look->m_grid.m_GridColors.m_OddColors.m_clrText, RGB(3, 0, 0));
}

TEST_F(LookReadersTest, OutlookAndCalculatorTextDefaults) {
    Load(_T("<BARS><CAPTIONBAR><TextNormal>1, 2, 3</TextNormal></CAPTIONBAR></BARS>")
         _T("<RIBBON><PANEL><TextNormal>7, 8, 9</TextNormal></PANEL></RIBBON>")
         _T("<OUTLOOK><BAR></BAR></OUTLOOK><CALCULATOR><X></X></CALCULATOR>"));
    // Outlook texts fall back to the caption bar's 1, 2, 3, whereas the calculator's below fall
    // back to the ribbon panel's 7, 8, 9. The two colours differ so that a mixed-up source would
    // show.
    for (const char* path : {"OUTLOOK/CAPTION/TextNormal", "OUTLOOK/PAGEBUTTON/TextNormal",
                             "OUTLOOK/PAGEBUTTON/TextHighlighted", "OUTLOOK/PAGEBUTTON/TextPressed"}) {
        EXPECT_EQ(Color(path), RGB(1, 2, 3)) << path;
    }
    for (const char* path : {"CALCULATOR/TextNumber", "CALCULATOR/TextExtended", "CALCULATOR/TextUser"}) {
        EXPECT_EQ(Color(path), RGB(7, 8, 9)) << path;
    }
    // The load has already left 7, 8, 9 in TextUser. A later read must replace it with the new
    // TextNumber instead of keeping the old value.
    m_look->ParseStyleCalculator(_T("<TextNumber>5, 5, 5</TextNumber>"));
    EXPECT_EQ(Color("CALCULATOR/TextUser"), RGB(5, 5, 5)) << "TextNumber alone gives all three";
}

// Sizes a style gives are taken as they are; only sides no bitmap or
// layout could hold keep the defaults.
TEST_F(LookReadersTest, SizesAreTakenUpToWhatIsSafe) {
    struct Case {
        const wchar_t* text;
        int border;
    } cases[] = {
        {L"<BorderSize>3</BorderSize>", 3},          {L"<BorderSize>0</BorderSize>", 0},
        {L"<BorderSize>16</BorderSize>", 16},        {L"<BorderSize>-1</BorderSize>", 1},
        {L"<BorderSize>17</BorderSize>", 17},        {L"<BorderSize>40</BorderSize>", 40},
        {L"<BorderSize>99999999999</BorderSize>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        // A refused size leaves the field as it was, so the 1 set here is what the refused rows
        // expect. Without it the 99999999999 row, too large for 32 bits, would still show the 40
        // of the row before.
        m_look->m_nMenuBorderSize = 1;
        m_look->ParseStyleMenu(c.text);
        EXPECT_EQ(m_look->m_nMenuBorderSize, c.border);
    }
    // CSize(-5, -5) is a marker in this table for "the system size is expected", not a size to be
    // read. One unusable side drops both, as in -1, 20, but a zero height is accepted.
    struct SizeCase {
        const wchar_t* size;
        CSize expected;
    } sizes[] = {{L"30, 20", CSize(30, 20)}, {L"256, 0", CSize(256, 0)}, {L"-1, 20", CSize(-5, -5)},
                 {L"257, 20", CSize(257, 20)}, {L"300, 300", CSize(300, 300)},
                 {L"2147483647, 2147483647", CSize(-5, -5)}};
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(CStringA(c.size).GetString());
        m_look->ParseStyleMainWnd(CString(_T("<CAPTION><BUTTONS><NORMAL><ConstSize>")) + c.size +
                                  _T("</ConstSize></NORMAL></BUTTONS></CAPTION>"));
        const CSize system(::GetSystemMetrics(SM_CXSIZE), ::GetSystemMetrics(SM_CYSIZE));
        // Index 0 holds the size given under NORMAL. For a marked row the comparison is with the
        // system's caption button size.
        EXPECT_EQ(m_look->m_szNcBtnSize[0], c.expected == CSize(-5, -5) ? system : c.expected);
    }
    // Unlike the button size above, an icon side of 0 is refused. Again one bad side rejects the
    // pair, so 0, 9 keeps 7 by 7.
    struct IconCase {
        const wchar_t* size;
        CSize expected;
    } icons[] = {{L"9, 9", CSize(9, 9)}, {L"129, 129", CSize(129, 129)}, {L"200, 160", CSize(200, 160)},
                 {L"2147483647, 9", CSize(7, 7)}, {L"0, 9", CSize(7, 7)}};
    for (const IconCase& c : icons) {
        SCOPED_TRACE(CStringA(c.size).GetString());
        // Gives the icon a known size that no row asks for, so a refused text can be told from an
        // accepted one.
        m_look->m_captionButtons.m_SysBtnClose[0].SetImageSize(CSize(7, 7));
        m_look->ParseStyleMainWnd(CString(_T("<CAPTION><BUTTONS><NORMAL><IconSize>")) + c.size +
                                  _T("</IconSize></NORMAL></BUTTONS></CAPTION>"));
        EXPECT_EQ(m_look->m_captionButtons.m_SysBtnClose[0].GetImageSize(), c.expected);
    }
}

// The gradient pairs of GLOBALS derive the next pair only when they were read.
TEST_F(LookReadersTest, GradientPairsDeriveTheNextOnlyWhenRead) {
    const COLORREF hot[2] = {RGB(1, 0, 0), RGB(2, 0, 0)}, pressed[2] = {RGB(3, 0, 0), RGB(4, 0, 0)},
                   checked[2] = {RGB(5, 0, 0), RGB(6, 0, 0)};
    // A pair that is read sets the next pair to its reverse: hot 10, 20 makes pressed 20, 10. This
    // goes one step and no further, so checked keeps 5, 6 in that row. In the last row pressed is
    // read as 30, 40 and checked becomes 40, 30, while hot, which comes before it, is untouched.
    struct Case {
        const wchar_t* text;
        COLORREF hot[2], pressed[2], checked[2];
    } cases[] = {
        {L"<BarText>9, 9, 9</BarText>", {hot[0], hot[1]}, {pressed[0], pressed[1]}, {checked[0], checked[1]}},
        {L"<HighlightGradientDark>10, 0, 0</HighlightGradientDark><HighlightGradientLight>20, 0, 0"
         L"</HighlightGradientLight>",
         {RGB(10, 0, 0), RGB(20, 0, 0)}, {RGB(20, 0, 0), RGB(10, 0, 0)}, {checked[0], checked[1]}},
        {L"<HighlightDnGradientDark>30, 0, 0</HighlightDnGradientDark><HighlightDnGradientLight>40, 0, 0"
         L"</HighlightDnGradientLight>",
         {hot[0], hot[1]}, {RGB(30, 0, 0), RGB(40, 0, 0)}, {RGB(40, 0, 0), RGB(30, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        // All six colours start again for each row, since pairs that are not read keep their
        // values. Otherwise the last row would find the hot pair 10, 20 left by the second.
        m_look->m_clrHotFrom = hot[0];
        m_look->m_clrHotTo = hot[1];
        m_look->m_clrPressedFrom = pressed[0];
        m_look->m_clrPressedTo = pressed[1];
        m_look->m_clrCheckedFrom = checked[0];
        m_look->m_clrCheckedTo = checked[1];
        ASSERT_TRUE(m_look->ParseStyleGlobals(c.text));
        EXPECT_EQ(m_look->m_clrHotFrom, c.hot[0]);
        EXPECT_EQ(m_look->m_clrHotTo, c.hot[1]);
        EXPECT_EQ(m_look->m_clrPressedFrom, c.pressed[0]);
        EXPECT_EQ(m_look->m_clrPressedTo, c.pressed[1]);
        EXPECT_EQ(m_look->m_clrCheckedFrom, c.checked[0]);
        EXPECT_EQ(m_look->m_clrCheckedTo, c.checked[1]);
    }
}

}  // namespace
}  // namespace lookstest
