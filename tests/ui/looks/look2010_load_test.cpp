// The Office 2010 look's style choice and load: its resource names and
// default, the version it accepts, the statics it shares with the Office
// 2007 look, the power resume, its fixed answers and its RIBBON vocabulary,
// with bad texts by name.
#include "LookTest.h"

#include "gdi/afxgdi.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"

#include <string>

namespace lookstest {
namespace {

// Fixture for the Office 2010 look. The style indexes, the module and the prefix are class-wide
// statics that outlive a look object, so they are cleaned both before and after each test. A test
// typically picks an index, gets a look from Activate2010 and reads what was parsed through the
// probe's members or through At.
class Look2010LoadTest : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        CRuzaVisualManager2010::CleanStyle();
    }
    void TearDown() override {
        LookTest::TearDown();
        CRuzaVisualManager2010::CleanStyle();
    }
    // Makes the probe class the default manager and fetches the instance, which loads the text of
    // the stored index. The cast is unchecked and relies on GetInstance returning the class just
    // set. Changing the manager destroys the previous look, so pointers to an earlier one must not
    // be used afterwards.
    static LookProbe2010* Activate2010() {
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(LookProbe2010));
        return static_cast<LookProbe2010*>(CRuzaVisualManager::GetInstance());
    }
    // Find returns a variant holding a pointer to a member, and get_if yields a value only if that
    // member's type is T. A wrong path or type records a failure and returns a shared default
    // object instead of dereferencing null, so the test runs on. For a COLORREF that default is 0,
    // black.
    template <class T>
    static T& At(LookProbe2010* look, const std::string& path) {
        Member member = look->Find(path);
        T** found = std::get_if<T*>(&member);
        EXPECT_NE(found, nullptr) << path;
        static T none;
        return found != nullptr ? **found : none;
    }
};

TEST_F(Look2010LoadTest, StyleResourceNames) {
    // Only 0, 1 and 2 have a colour in their name. Any other index tried here, negative or large,
    // gets the colourless name rather than an error.
    const struct {
        int style;
        const wchar_t* name;
    } cases[] = {{0, L"BLUE_ZER_IVO_OFFICE2010_STYLE"}, {1, L"SILVER_ZER_IVO_OFFICE2010_STYLE"},
                 {2, L"BLACK_ZER_IVO_OFFICE2010_STYLE"}, {3, L"ZER_IVO_OFFICE2010_STYLE"},
                 {-1, L"ZER_IVO_OFFICE2010_STYLE"},      {1000, L"ZER_IVO_OFFICE2010_STYLE"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(CRuzaVisualManager2010::GetStyleResourceID(c.style).GetString()), c.name) << c.style;
}

// The load rules as one table: each row chooses an index (or keeps the
// default), makes the look active and says what it loaded.
TEST_F(Look2010LoadTest, LoadRules) {
    // The type column is ten times the text's TYPE, so TYPE 1 gives 10. Type 30 stands both for a
    // text without TYPE and for a refused load, which is why loaded is checked beside it.
    struct Case {
        const char* name;
        int style;  // -100: keep the default
        BOOL loaded;
        int type;
        const wchar_t* prefix;
    } cases[] = {
        {"default: silver, TYPE 1 and a blank-padded prefix", -100, TRUE, 10, L"U_"},
        {"NUMBER 2007 is refused", 0, FALSE, 30, L""},
        {"no TYPE: type 30", 2, TRUE, 30, L""},
        {"no STYLE element", 5, FALSE, 30, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one test body, so the fixture is cycled by hand; otherwise the index and
        // prefix of one row would leak into the next. The calls stay paired: the first TearDown
        // closes the framework's SetUp, and the framework's TearDown closes the last row.
        TearDown();
        SetUp();
        EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 1) << "silver before any choice";
        // With an Office 2010 look active, SetStyle would load at once. Another look keeps the
        // choice merely stored, so the load under test is the one in Activate2010.
        ActivateOther();
        if (c.style != -100) {
            EXPECT_TRUE(CRuzaVisualManager2010::SetStyle(c.style)) << "another look is active: only stored";
            EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), c.style);
        }
        LookProbe2010* look = Activate2010();
        EXPECT_EQ(look->IsStyleLoaded(), c.loaded);
        EXPECT_EQ(look->GetStyleType(), c.type);
        EXPECT_EQ(std::wstring(CRuzaVisualManager2007::GetResourcePrefix().GetString()), c.prefix);
        EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 0) << "the Office 2007 index is not the 2010 one";
    }
}

TEST_F(Look2010LoadTest, SetStyleWhileAnOffice2007LookIsActiveOnlyStores) {
    CRuzaVisualManager2007::SetStyle(7);
    LookProbe* look2007 = Activate();
    ASSERT_TRUE(look2007->IsStyleLoaded());
    // An unchanged count of resets is taken as the sign that the calls below did not reload the
    // Office 2007 look.
    const int resets = look2007->m_nResets;
    const HINSTANCE module = CRuzaVisualManager2007::GetStyleModule();

    EXPECT_TRUE(CRuzaVisualManager2010::SetStyle(2));
    EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 2);
    EXPECT_EQ(look2007->m_nResets, resets) << "nothing loaded";
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 7);

    // A new module reloads only an active Office 2010 look.
    CRuzaVisualManager2010::SetResourceHandle((HINSTANCE)(UINT_PTR)0x1234);
    EXPECT_EQ(look2007->m_nResets, resets);
    // The made-up handle must be replaced by the saved one before Activate2010 has to find a style
    // resource.
    CRuzaVisualManager2010::SetResourceHandle(module);

    // The stored index is what the next Office 2010 look loads.
    LookProbe2010* look = Activate2010();
    EXPECT_TRUE(look->IsStyleLoaded());
    // Index 2 gives 30, where the default silver text would give 10, so the number shows which
    // text was read.
    EXPECT_EQ(look->GetStyleType(), 30);
}

TEST_F(Look2010LoadTest, SetStyleWithTheLookActive) {
    LookProbe2010* look = Activate2010();
    ASSERT_TRUE(look->IsStyleLoaded());
    EXPECT_EQ(look->GetStyleType(), 10);
    // A resource missing from the current module: FALSE, the style as it was.
    const HINSTANCE module = AfxGetResourceHandle();
    // The resource handle reaches beyond this test. The check that follows is an EXPECT, which
    // does not leave the test on failure, so the handle is put back either way.
    AfxSetResourceHandle((HINSTANCE)(UINT_PTR)0x4321);
    EXPECT_FALSE(CRuzaVisualManager2010::SetStyle(0));
    AfxSetResourceHandle(module);
    EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 1);
    EXPECT_TRUE(look->IsStyleLoaded());
    // Another present one loads at once.
    EXPECT_TRUE(CRuzaVisualManager2010::SetStyle(2));
    EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 2);
    // The same object goes from type 10 to 30: a style change reloads the active look in place,
    // and the pointer stays good.
    EXPECT_EQ(look->GetStyleType(), 30);
    EXPECT_TRUE(look->IsStyleLoaded());
}

TEST_F(Look2010LoadTest, CleanStyleAndDestructionKeepTheRulesOfBothIndexes) {
    ActivateOther();
    CRuzaVisualManager2007::SetStyle(3);
    CRuzaVisualManager2010::SetStyle(2);
    // One call resets both indexes to their defaults, 3 to 0 for Office 2007 and 2 to 1 for Office
    // 2010.
    CRuzaVisualManager2010::CleanStyle();
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 0) << "the Office 2007 clean-up runs first";
    EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 1);

    CRuzaVisualManager2007::SetStyle(3);
    CRuzaVisualManager2010::SetStyle(2);
    Activate2010();
    // Shows that the load filled in the shared module, without which the NULL check at the end
    // would prove nothing.
    ASSERT_NE(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);
    // Kept as it is: the first load's clean-up set the Office 2007 index to 0.
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 0);
    // The Office 2010 look counts as an Office 2007 one: the index is set
    // only for a text the module has (7, the colourless one).
    EXPECT_TRUE(CRuzaVisualManager2007::SetStyle(7));
    ActivateOther();  // destroys the Office 2010 look
    // Unlike CleanStyle, destroying the look keeps both chosen indexes and drops only the module.
    EXPECT_EQ(CRuzaVisualManager2007::GetStyle(), 7);
    EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 2);
    EXPECT_EQ(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL) << "the shared module is forgotten";
}

TEST_F(Look2010LoadTest, PowerResumeWithTheLookActive) {
    ActivateOther();
    // A choice other than the default: silver would give type 10 after the resume, so 30 shows
    // that the index survived.
    CRuzaVisualManager2010::SetStyle(2);
    Activate2010();
    ASSERT_NE(CRuzaVisualManager2007::GetStyleModule(), (HINSTANCE)NULL);
    GetGlobalData().Resume();
    EXPECT_EQ(CRuzaVisualManager2010::GetStyle(), 2);
    // Fetched anew instead of kept from Activate2010, so the checks hold whether or not Resume
    // rebuilt the look.
    auto* look = static_cast<LookProbe2010*>(CRuzaVisualManager::GetInstance());
    ASSERT_TRUE(look->IsKindOf(RUNTIME_CLASS(LookProbe2010)));
    EXPECT_TRUE(look->IsStyleLoaded());
    EXPECT_EQ(look->GetStyleType(), 30) << "the black text again";
}

// The fixed answers, drawable and at 8 bits per pixel.
TEST_F(Look2010LoadTest, QueriesOfTheLook) {
    CRuzaVisualManager2010::SetStyle(2);
    LookProbe2010* look = Activate2010();
    ASSERT_TRUE(look->IsStyleLoaded());
    for (int bits : {32, 8}) {
        SCOPED_TRACE(bits);
        // Set before the table is built, because the rows call the queries as they are
        // initialised.
        GetGlobalData().bitsPerPixel = bits;
        const struct {
            const char* name;
            int value;
            int expected;
        } rows[] = {
            {"caption bar margin", look->GetCaptionBarMargin(), 0},
            {"outlook splitter", look->GetOutlookSplitterHeight(), 6},
            {"scenic", look->IsRibbonScenicLook(), TRUE},
            {"QAT margin", look->GetRibbonQuickAccessToolbarMargin(), 13},
            {"QAT image", look->GetRibbonQuickAccessToolbarImage(), 0},
            {"main button extended", look->IsRibbonMainButtonExtended(), TRUE},
            {"minimize alt (black)", look->IsRibbonMinimizeButtonAlt(), TRUE},
            {"extra margin", look->GetRibbonElementExtraMargin(), 3},
            {"layout option", look->GetRibbonPanelLayoutOption(), 1},
            {"aux metric", look->GetRibbonAuxMetric(), 3},
            {"small menu system buttons", look->IsSmallMenuSystemButtons(), TRUE},
        };
        for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
    }
    GetGlobalData().bitsPerPixel = 32;
    CRuzaVisualManager2010::SetStyle(1);
    // This answer follows the style: TRUE for black above, FALSE for silver on the same object.
    EXPECT_FALSE(look->IsRibbonMinimizeButtonAlt());

    // The enlarged menu font: five quarters of the menu font's height.
    LOGFONT menu{}, big{};
    ASSERT_TRUE(GetGlobalData().fontRegular.GetLogFont(&menu));
    CFont* font = look->GetRibbonButtonTextFont();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->GetLogFont(&big));
    // Integer arithmetic, multiplied first: a height of -11 gives -55 / 4 = -13, while dividing
    // first would give -10.
    EXPECT_EQ(big.lfHeight, menu.lfHeight * 5 / 4);
}

TEST_F(Look2010LoadTest, PanelMarginByTheApplicationMenuPanel) {
    LookProbe2010* look = Activate2010();
    ASSERT_TRUE(look->IsStyleLoaded());
    CRuzaRibbonCategory category(NULL, L"File");
    EXPECT_EQ(look->GetRibbonPanelMargin(NULL), 0);
    EXPECT_EQ(look->GetRibbonPanelMargin(&category), 0) << "no application-menu panel";
    auto* main = new CRuzaRibbonMainPanel;
    category.AddPanel(main);
    ASSERT_FALSE(main->IsScenicLook()) << "no bar: not the scenic look";
    EXPECT_EQ(look->GetRibbonPanelMargin(&category), 4);
    GetGlobalData().bitsPerPixel = 8;
    // The qualified call bypasses the override, so at 8 bits the look must answer just as the base
    // class does.
    EXPECT_EQ(look->GetRibbonPanelMargin(NULL), look->CRuzaVisualManager::GetRibbonPanelMargin(NULL));
}

TEST_F(Look2010LoadTest, FloatyEditsTakeTheWindowColours) {
    LookProbe2010* look = Activate2010();
    ASSERT_TRUE(look->IsStyleLoaded());
    CRuzaRibbonEdit edit(1, 40);
    // Qualified to get the Office 2007 answer, which an edit outside floaty mode must still
    // receive.
    const COLORREF docked = look->CRuzaVisualManager2007::GetRibbonEditBackgroundColor(&edit, FALSE, FALSE, FALSE);
    EXPECT_EQ(look->GetRibbonEditBackgroundColor(&edit, FALSE, FALSE, FALSE), docked);
    edit.SetFloatyMode(TRUE);
    EXPECT_EQ(look->GetRibbonEditBackgroundColor(&edit, FALSE, FALSE, FALSE), GetGlobalData().colorWindow);
    EXPECT_EQ(look->GetRibbonEditBackgroundColor(&edit, FALSE, FALSE, TRUE), GetGlobalData().colorButtonFace);
}

// The RIBBON vocabulary of the full fixture: no TOP and BOTTOM, no button
// text colours, BACKSTAGE with TextNormal only.
TEST_F(Look2010LoadTest, RibbonVocabulary) {
    LookProbe2010* look = Activate2010();
    ASSERT_TRUE(look->IsStyleLoaded());
    EXPECT_FALSE(At<CRuzaControlRenderer>(look, "RIBBON/PANEL/BACK/TOP").IsValid());
    EXPECT_FALSE(At<CRuzaControlRenderer>(look, "RIBBON/PANEL/BACK/BOTTOM").IsValid());
    EXPECT_EQ(At<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextNormal"), RGB(10, 20, 30));
    EXPECT_EQ(At<COLORREF>(look, "RIBBON/PANEL/BUTTONS/TextDisabled"), RGB(70, 80, 90));
    EXPECT_EQ(At<COLORREF>(look, "RIBBON/BACKSTAGE/TextNormal"), RGB(5, 6, 7));
    // Highlighted takes over the section's own normal colour. Active and disabled do not; their
    // values come from outside BACKSTAGE, and disabled equals the panel buttons' 70, 80, 90.
    EXPECT_EQ(At<COLORREF>(look, "RIBBON/BACKSTAGE/TextHighlighted"), RGB(5, 6, 7));
    EXPECT_EQ(At<COLORREF>(look, "RIBBON/BACKSTAGE/TextActive"), RGB(40, 50, 60));
    EXPECT_EQ(At<COLORREF>(look, "RIBBON/BACKSTAGE/TextDisabled"), RGB(70, 80, 90));
}

// Texts read without resources: BACKSTAGE missing, bad texts by name.
TEST_F(Look2010LoadTest, TextsWithoutBackstageAndBadTexts) {
    LookProbe2010* look = Activate2010();
    const CString toolbar =
        L"<BARS><TOOLBAR><TextNormal>1, 2, 3</TextNormal><TextHighlighted>4, 5, 6</TextHighlighted>"
        L"<TextDisabled>7, 8, 9</TextDisabled></TOOLBAR></BARS>";
    // RIBBON has content but no BACKSTAGE, so the toolbar colours step in: 1, 2, 3 for normal and
    // 4, 5, 6 for both highlighted and active.
    look->LoadText(L"<STYLE><VERSION><NUMBER>2010</NUMBER></VERSION>" + toolbar +
                   L"<RIBBON><HYPERLINK><Active>1, 1, 1</Active></HYPERLINK></RIBBON></STYLE>");
    ASSERT_TRUE(look->IsStyleLoaded());
    EXPECT_EQ(look->m_clrRibbonBsTextNormal, RGB(1, 2, 3));
    EXPECT_EQ(look->m_clrRibbonBsTextHighlighted, RGB(4, 5, 6));
    EXPECT_EQ(look->m_clrRibbonBsTextActive, RGB(4, 5, 6));

    std::wstring huge = L"<STYLE><VERSION><NUMBER>2010</NUMBER></VERSION><RIBBON><BACKSTAGE>";
    // Each element is 32 characters, so the section grows to 640,000 characters of repeated values
    // for one name.
    for (int i = 0; i < 20000; ++i) huge += L"<TextNormal>1, 2, 3</TextNormal>";
    huge += L"</BACKSTAGE></RIBBON></STYLE>";
    std::wstring nested = L"<STYLE><VERSION><NUMBER>2010</NUMBER></VERSION><RIBBON>";
    // Well-formed but 2000 levels deep, which tries nesting where the text above tries length.
    for (int i = 0; i < 2000; ++i) nested += L"<BACKSTAGE>";
    for (int i = 0; i < 2000; ++i) nested += L"</BACKSTAGE>";
    nested += L"</RIBBON></STYLE>";
    const struct {
        const char* name;
        CString text;
        BOOL loaded;
    } cases[] = {
        {"empty", L"", FALSE},
        {"NUMBER 2007", L"<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION>" + toolbar + L"</STYLE>", FALSE},
        {"empty VERSION", L"<STYLE><VERSION></VERSION></STYLE>", FALSE},
        // An unclosed STYLE element is no style.
        {"cut short", L"<STYLE><VERSION><NUMBER>2010</NUMBER></VERSION><RIBBON><BACKSTAGE><TextNorm", FALSE},
        {"cut in VERSION", L"<STYLE><VERSION><NUMBER>20", FALSE},
        {"empty RIBBON", L"<STYLE><VERSION><NUMBER>2010</NUMBER></VERSION><RIBBON></RIBBON></STYLE>", TRUE},
        {"huge BACKSTAGE", huge.c_str(), TRUE},
        {"deeply nested BACKSTAGE", nested.c_str(), TRUE},
        {"dense garbage", L"<STYLE><<<<>>>><RIBBON><<BACKSTAGE>></STYLE>", TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows reuse one look that already holds a style, so a FALSE row after a good load
        // also shows that a refused text clears the loaded state. The garbage row has no VERSION
        // and still loads, while an empty VERSION is refused.
        look->LoadText(c.text);
        EXPECT_EQ(look->IsStyleLoaded(), c.loaded);
    }
}

}  // namespace
}  // namespace lookstest
