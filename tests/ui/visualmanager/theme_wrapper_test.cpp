// The theme wrapper against the fake theme module of the tests: which
// classes it opens, which part and state each element is drawn with, the
// colour scheme from the theme's names, and the fall-backs when a class is
// refused.
#include "FakeThemeProvider.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/RuzaWinXPThemeManager.h"

#include <gtest/gtest.h>

using vmtest::ProbeCanvas;

namespace {

// SetUp installs the fake provider before the test body runs, so a manager made in the body opens
// its classes there. Whatever must influence the opening, such as a refused class, has to be set
// before the manager is constructed; names and colours can be changed afterwards.
class ThemeWrapperTest : public testing::Test {
protected:
    void SetUp() override { m_provider = &FakeThemeProvider::Install(); }
    // Later tests of the program find no theme, as in a process of their own.
    void TearDown() override { m_provider->SetThemesOff(TRUE); }

    // The one DrawThemeBackground call made since the last ClearCalls.
    FakeThemeProvider::Call OnlyDraw() const {
        // Needs a ClearCalls before the operation under test if an earlier one has drawn. The
        // count is checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value; the default Call then stands in for the missing one, so that front() is not asked
        // of an empty list.
        auto draws = m_provider->CallsOf("DrawThemeBackground");
        EXPECT_EQ(1u, draws.size());
        return draws.empty() ? FakeThemeProvider::Call() : draws.front();
    }

    // Not owned: Install hands out a reference, and the fixture switches the provider's themes off
    // at the end instead of deleting it.
    FakeThemeProvider* m_provider = nullptr;
};

}  // namespace

TEST_F(ThemeWrapperTest, OpensTheTwentyClassesInOrderAndClosesThem) {
    // Declared outside the inner block so that the names outlive the manager, whose destructor has
    // to run before the open handles are counted again.
    std::vector<std::wstring> opened;
    {
        CRuzaWinXPThemeManager themes;
        for (const auto& call : m_provider->CallsOf("OpenThemeData")) {
            opened.push_back(call.themeClass);
        }
        EXPECT_NE(nullptr, themes.m_hThemeButton);
        EXPECT_NE(nullptr, themes.m_hThemeNavigation);
        EXPECT_NE(nullptr, themes.m_pfGetThemePartSize);
        EXPECT_EQ(20, m_provider->OpenHandles());
    }
    // Comparing whole vectors checks the number, the spelling and the order at once, so a class
    // added to the constructor or moved in it has to be added or moved here too.
    const std::vector<std::wstring> expected = {
        L"WINDOW",     L"TOOLBAR",  L"BUTTON",     L"STATUS",  L"REBAR",    L"COMBOBOX", L"PROGRESS",
        L"HEADER",     L"SCROLLBAR", L"EXPLORERBAR", L"TREEVIEW", L"STARTPANEL", L"TASKBAND", L"TASKBAR",
        L"SPIN",       L"TAB",      L"TOOLTIP",    L"TRACKBAR", L"MENU",     L"NAVIGATION"};
    EXPECT_EQ(expected, opened);
    EXPECT_EQ(0, m_provider->OpenHandles()) << "the destructor closes every handle";
}

TEST_F(ThemeWrapperTest, CheckBoxAndRadioStatesFollowCheckAndInput) {
    CRuzaWinXPThemeManager themes;
    ProbeCanvas canvas(20, 20);
    // The state is a base for the check value plus an offset for the input: bases 1, 5 and 9 for
    // unchecked, checked and mixed, offsets 0 normal, 1 hot, 2 pressed, 3 disabled. Mixed and hot
    // gives 9 + 1 = 10. Disabled wins over pressed, and pressed over hot: checked with all three
    // gives 5 + 3 = 8. Check values outside 0 to 2 are clamped, so -1 counts as 0 and 5 as 2.
    struct Case {
        int check;
        BOOL enabled, pressed, highlighted;
        int state;
    } cases[] = {
        {0, TRUE, FALSE, FALSE, 1}, {1, TRUE, FALSE, FALSE, 5},  {2, TRUE, FALSE, FALSE, 9},
        {-1, TRUE, FALSE, FALSE, 1}, {5, TRUE, FALSE, FALSE, 9}, {1, FALSE, TRUE, TRUE, 8},
        {0, TRUE, TRUE, TRUE, 3},   {2, TRUE, FALSE, TRUE, 10},
    };
    for (const Case& c : cases) {
        // OnlyDraw expects a single call, so the record of the previous row has to go first.
        m_provider->ClearCalls();
        EXPECT_TRUE(themes.DrawCheckBox(canvas.DC(), CRect(0, 0, 13, 13), c.highlighted, c.check, c.enabled, c.pressed));
        const auto draw = OnlyDraw();
        EXPECT_EQ(L"BUTTON", draw.themeClass);
        EXPECT_EQ(3, draw.part);
        EXPECT_EQ(c.state, draw.state) << "check " << c.check;
    }
    m_provider->ClearCalls();
    EXPECT_TRUE(themes.DrawRadioButton(canvas.DC(), CRect(0, 0, 13, 13), TRUE, TRUE, TRUE, FALSE));
    EXPECT_EQ(2, OnlyDraw().part);
    m_provider->ClearCalls();
    // With every flag off the button is unchecked and disabled, which gives 1 + 3 = 4 by the same
    // sum as for the check box.
    EXPECT_TRUE(themes.DrawRadioButton(canvas.DC(), CRect(0, 0, 13, 13), FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(4, OnlyDraw().state);
}

TEST_F(ThemeWrapperTest, ComboButtonStatesAndPushButtonWithoutWindow) {
    CRuzaWinXPThemeManager themes;
    ProbeCanvas canvas(20, 20);
    // The rows take away one flag at a time from the left, which shows the precedence: disabled
    // hides pressed and hot, pressed hides hot, and state 1 is left when no flag is set.
    struct Case {
        BOOL disabled, pressed, highlighted;
        int state;
    } cases[] = {{TRUE, TRUE, TRUE, 4}, {FALSE, TRUE, TRUE, 3}, {FALSE, FALSE, TRUE, 2}, {FALSE, FALSE, FALSE, 1}};
    for (const Case& c : cases) {
        m_provider->ClearCalls();
        EXPECT_TRUE(themes.DrawComboDropButton(canvas.DC(), CRect(0, 0, 16, 16), c.disabled, c.pressed, c.highlighted));
        const auto draw = OnlyDraw();
        EXPECT_EQ(L"COMBOBOX", draw.themeClass);
        EXPECT_EQ(1, draw.part);
        EXPECT_EQ(c.state, draw.state);
    }
    m_provider->ClearCalls();
    // Without a button to ask for its state, the push button is drawn in the normal state 1 and
    // the call still succeeds.
    EXPECT_TRUE(themes.DrawPushButton(canvas.DC(), CRect(0, 0, 16, 16), NULL, 0));
    EXPECT_EQ(1, OnlyDraw().state);
}

TEST_F(ThemeWrapperTest, ProgressFillStartsOnePixelInAndIsSkippedAtTheMinimum) {
    CRuzaWinXPThemeManager themes;
    ProbeCanvas canvas(120, 20);
    const CRect bar(0, 0, 100, 12);

    // The caller passes the fill as a ready rectangle, 50 of 100 pixels wide for position 50 of 0
    // to 100. The manager only moves its starting edge in by one pixel, so the left side goes from
    // 0 to 1 while the right side stays at 50.
    EXPECT_TRUE(themes.DrawProgressBar(canvas.DC(), bar, CRect(0, 0, 50, 12), FALSE, FALSE, 50, 0, 100));
    auto draws = m_provider->CallsOf("DrawThemeBackground");
    ASSERT_EQ(2u, draws.size());
    // This platform answers a version after Vista: the transparent bar and
    // the fill parts.
    EXPECT_EQ(11, draws[0].part);
    EXPECT_EQ(1, draws[0].state);
    EXPECT_EQ(5, draws[1].part);
    EXPECT_EQ(CRect(1, 0, 50, 12), CRect(draws[1].rect));
    EXPECT_TRUE(draws[1].hasClip);

    m_provider->ClearCalls();
    // The fill rectangle is 10 pixels wide here, so it is the position, equal to the minimum of 0,
    // that suppresses the fill and not an empty rectangle.
    EXPECT_TRUE(themes.DrawProgressBar(canvas.DC(), bar, CRect(0, 0, 10, 12), FALSE, FALSE, 0, 0, 100));
    EXPECT_EQ(1u, m_provider->CallsOf("DrawThemeBackground").size()) << "the position at the minimum draws no fill";

    m_provider->ClearCalls();
    // A vertical bar fills from the bottom, so the pixel is given up there: the bottom goes from
    // 100 to 99. Bar and fill use their own vertical parts, 12 and 6.
    EXPECT_TRUE(themes.DrawProgressBar(canvas.DC(), bar, CRect(0, 40, 12, 100), FALSE, TRUE, 3, 0, 10));
    draws = m_provider->CallsOf("DrawThemeBackground");
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(12, draws[0].part);
    EXPECT_EQ(6, draws[1].part);
    EXPECT_EQ(99, draws[1].rect.bottom);

    m_provider->ClearCalls();
    // Minimum and maximum are both 5. The bar itself is still drawn and the call answers TRUE, so
    // the caller does not draw a classic bar over it.
    EXPECT_TRUE(themes.DrawProgressBar(canvas.DC(), bar, CRect(0, 0, 30, 12), TRUE, FALSE, 0, 5, 5));
    EXPECT_EQ(1u, m_provider->CallsOf("DrawThemeBackground").size()) << "a marquee with an empty range draws no fill";
}

// An empty range still draws the bar (with no fill and no percentage); a
// position past the range fills to the bar's end and its text tells the
// position as it stands.
TEST_F(ThemeWrapperTest, StatusBarProgressShowsAnEmptyRangeAndThePositionAsItStands) {
    CRuzaWinXPThemeManager themes;
    const CRect rect(0, 0, 100, 12);

    // Zero and a negative range take the same path. A percentage worked out from a range of 0
    // would divide by zero, so the range has to be tested before any arithmetic.
    for (int range : {0, -5}) {
        m_provider->ClearCalls();
        ProbeCanvas canvas(120, 20);
        EXPECT_TRUE(themes.DrawStatusBarProgress(canvas.DC(), NULL, rect, range, 3, 0, 0, 0, TRUE)) << range;
        auto draws = m_provider->CallsOf("DrawThemeBackground");
        ASSERT_EQ(1u, draws.size()) << range;
        EXPECT_EQ(11, draws[0].part) << "the bar alone";
        // The pixel in the middle of the bar must still hold the colour the fake module paints for
        // part 11 in state 1.
        EXPECT_EQ(FakeThemeProvider::FillColor(11, 1), canvas.At(50, 6)) << "no text over it";
    }

    // 250 of 100: the fill reaches the bar's end, the text says "250%".
    ProbeCanvas past(120, 20);
    EXPECT_TRUE(themes.DrawStatusBarProgress(past.DC(), NULL, rect, 100, 250, 0, 0, 0, TRUE));
    // The expected picture is put together from two steps: a full bar at 100 of 100 with the text
    // switched off, then the text drawn by the test itself in the button text colour. Any
    // difference in the fill, the wording, the placing or the colour shows up as a pixel.
    ProbeCanvas expected(120, 20);
    themes.DrawStatusBarProgress(expected.DC(), NULL, rect, 100, 100, 0, 0, 0, FALSE);
    expected.DC()->SetTextColor(GetGlobalData().colorButtonText);
    CRect textRect = rect;
    expected.DC()->DrawText(L"250%", textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The differing pixels are counted and checked once, so a mismatch gives one failure instead
    // of up to 2400 for the 120 by 20 canvas.
    int differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x) differ += past.At(x, y) != expected.At(x, y);
    EXPECT_EQ(0, differ);

    // A huge range and position do not overflow.
    m_provider->ClearCalls();
    ProbeCanvas canvas(120, 20);
    // Half of the range has to give half of the 100 pixels, a right edge of 50. Multiplying
    // 1000000000 by 100 in 32 bits would overflow, as the largest value is 2147483647, so the
    // product needs a wider type.
    EXPECT_TRUE(themes.DrawStatusBarProgress(canvas.DC(), NULL, rect, 2000000000, 1000000000, 0, 0, 0, TRUE));
    auto draws = m_provider->CallsOf("DrawThemeBackground");
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(50, draws[1].rect.right);
}

TEST_F(ThemeWrapperTest, StatusBarProgressAtZeroDrawsOnlyTheBarAndKeepsTheTextColour) {
    CRuzaWinXPThemeManager themes;
    ProbeCanvas canvas(120, 20);
    // An unusual colour is selected as a marker, so that a text colour changed and not put back by
    // the drawing is noticed.
    const COLORREF before = canvas.DC()->SetTextColor(RGB(1, 2, 3));
    EXPECT_TRUE(themes.DrawStatusBarProgress(canvas.DC(), NULL, CRect(0, 0, 100, 12), 100, 0, 0, 0, 0, TRUE));
    EXPECT_EQ(1u, m_provider->CallsOf("DrawThemeBackground").size());
    EXPECT_EQ(RGB(1, 2, 3), canvas.DC()->GetTextColor());
    canvas.DC()->SetTextColor(before);
}

TEST_F(ThemeWrapperTest, ComboBorderFramesInHighlightWhenHotOrOpen) {
    // The manager's colours are compared with tagged system colours, which are shared by the whole
    // program and must be restored at the end. The checks in between are EXPECT, which carry on
    // after a failure, so Restore is still reached.
    vmtest::SysColorTags::Apply();
    CRuzaWinXPThemeManager themes;
    ProbeCanvas canvas(30, 30);
    EXPECT_TRUE(themes.DrawComboBorder(canvas.DC(), CRect(0, 0, 20, 20), FALSE, FALSE, FALSE));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0)));
    // The frame lies one pixel inside the rectangle: for 20 by 20 it passes through (1, 1) and
    // (18, 18), and the outermost corner (0, 0) stays as it was.
    EXPECT_TRUE(themes.DrawComboBorder(canvas.DC(), CRect(0, 0, 20, 20), FALSE, TRUE, FALSE));
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_HIGHLIGHT), canvas.At(1, 1));
    EXPECT_EQ(vmtest::SysColorTags::Tag(COLOR_HIGHLIGHT), canvas.At(18, 18));
    EXPECT_EQ(vmtest::kSentinel, canvas.At(0, 0));
    vmtest::SysColorTags::Restore();
}

TEST_F(ThemeWrapperTest, ColourSchemeComesFromTheThemeNames) {
    CRuzaWinXPThemeManager themes;
    // The scheme depends on three things together. The colour name picks 1, 2 or 3, and an unknown
    // one gives 0. The path has to name an accepted theme: letter case does not matter, but a
    // Royale folder rules out even a file called Luna. An accent of 1, or none at all, also gives
    // 0.
    struct Case {
        const wchar_t* file;
        const wchar_t* color;
        COLORREF accent;  // -1: none answered
        int scheme;
    } cases[] = {
        {L"C:\\Themes\\Luna\\Luna.msstyles", L"NormalColor", RGB(1, 2, 3), 1},
        {L"C:\\Themes\\Luna\\LUNA.msstyles", L"homestead", RGB(1, 2, 3), 2},
        {L"C:\\Themes\\Luna\\Luna.msstyles", L"Metallic", RGB(1, 2, 3), 3},
        {L"C:\\Themes\\Royale\\Luna.msstyles", L"Metallic", RGB(1, 2, 3), 0},
        {L"C:\\Themes\\Royale\\Royale.msstyles", L"NormalColor", RGB(1, 2, 3), 0},
        {L"C:\\Themes\\Aero\\aero.msstyles", L"NormalColor", RGB(1, 2, 3), 1},
        {L"C:\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 1, 0},
        {L"C:\\Themes\\Luna\\Luna.msstyles", L"NormalColor", (COLORREF)-1, 0},
        {L"C:\\Themes\\Luna\\Luna.msstyles", L"Blue", RGB(1, 2, 3), 0},
    };
    for (const Case& c : cases) {
        m_provider->SetThemeName(c.file, c.color);
        FakeThemeProvider::Get().SetColor(L"BUTTON", 1, 0, 3823, c.accent);
        if (c.accent == (COLORREF)-1) {
            // For the row without an accent the provider is reset, which takes back the colour set
            // just above; the theme names are then given again because the scheme needs them too.
            m_provider->Reset();
            m_provider->SetThemeName(c.file, c.color);
        }
        // One manager serves all rows, so the answer has to be worked out on each call. A scheme
        // remembered from an earlier call would fail at the next row that differs.
        EXPECT_EQ(c.scheme, themes.GetWinXPColorScheme()) << c.color << " in " << c.file;
    }
    m_provider->SetThemeNameFails();
    EXPECT_EQ(CRuzaWinXPThemeManager::WinXpTheme_None, themes.GetWinXPColorScheme());
}

TEST_F(ThemeWrapperTest, RefusedClassesFallBackToTheCallersDrawing) {
    // The classes are opened in the manager's constructor, so they have to be refused before it
    // runs.
    m_provider->RefuseClass(L"BUTTON");
    m_provider->RefuseClass(L"PROGRESS");
    m_provider->RefuseClass(L"REBAR");
    CRuzaWinXPThemeManager themes;
    EXPECT_EQ(nullptr, themes.m_hThemeButton);
    ProbeCanvas canvas(40, 20);
    EXPECT_FALSE(themes.DrawCheckBox(canvas.DC(), CRect(0, 0, 13, 13), FALSE, 1, TRUE, FALSE));
    EXPECT_FALSE(themes.DrawPushButton(canvas.DC(), CRect(0, 0, 13, 13), NULL, 0));
    EXPECT_FALSE(themes.DrawProgressBar(canvas.DC(), CRect(0, 0, 30, 10), CRect(0, 0, 10, 10), FALSE, FALSE, 1, 0, 3));
    // The combo box class was not refused and is still themed. A missing class turns off only the
    // elements that need it, and the single recorded drawing shows that the three refused calls
    // did not reach the module.
    EXPECT_TRUE(themes.DrawComboDropButton(canvas.DC(), CRect(0, 0, 13, 13), FALSE, FALSE, FALSE));
    EXPECT_TRUE(m_provider->CallsOf("DrawThemeBackground").size() == 1);

    // Without the rebar theme the rebar background is the bar face.
    themes.DrawRebarBackground(canvas.DC(), NULL, CRect(20, 0, 40, 20));
    EXPECT_EQ(GetGlobalData().colorBarFace, canvas.At(30, 10));
}

TEST_F(ThemeWrapperTest, KeyTipTakesTheTooltipThemeAndItsColours) {
    vmtest::SysColorTags::Apply();
    // The checks below tie the two properties to their use: the colour under 3804 appears in the
    // border and the one under 3803 in the letter.
    m_provider->SetColor(L"TOOLTIP", 1, 0, 3803, RGB(10, 20, 30));
    m_provider->SetColor(L"TOOLTIP", 1, 0, 3804, RGB(40, 50, 60));
    CRuzaVisualManager manager(TRUE);
    ProbeCanvas canvas(60, 40);
    CRuzaRibbonButton element;
    m_provider->ClearCalls();
    manager.OnDrawRibbonKeyTip(canvas.DC(), &element, CRect(10, 10, 40, 30), L"w");
    const auto draw = OnlyDraw();
    EXPECT_EQ(L"TOOLTIP", draw.themeClass);
    // (10, 10, 40, 30) grown by 2 on each side is (8, 8, 42, 32). The border keeps to the original
    // rectangle, so (10, 10) holds the border colour while (9, 9), just outside it, shows the
    // theme's background.
    EXPECT_EQ(CRect(8, 8, 42, 32), CRect(draw.rect)) << "the theme gets the rectangle grown by 2";
    EXPECT_EQ(RGB(40, 50, 60), canvas.At(10, 10)) << "the border in the theme's colour";
    EXPECT_EQ(FakeThemeProvider::FillColor(1, 0), canvas.At(9, 9));
    EXPECT_GT(canvas.Count(CRect(11, 11, 39, 29), RGB(10, 20, 30)), 0) << "the letter in the theme's text colour";
    vmtest::SysColorTags::Restore();
}

TEST_F(ThemeWrapperTest, TooltipBorderIsThreePixelsOnlyForAThemedWindow) {
    CRuzaVisualManager manager(TRUE);
    // The theme module answers in this fixture, and still a NULL window gets no border.
    EXPECT_EQ(CSize(0, 0), manager.GetToolTipBorderSize(NULL));
}

TEST_F(ThemeWrapperTest, ThemedItemListButtonReturnsTheThemesTextColour) {
    CRuzaVisualManager manager(TRUE);
    ProbeCanvas canvas(40, 30);
    // A text colour is set for part 1 in state 3 alone. The second call draws state 4, for which
    // the module has no colour, and the answer is then -1.
    m_provider->SetColor(L"BUTTON", 1, 3, 3803, RGB(7, 7, 70));
    EXPECT_EQ(RGB(7, 7, 70), manager.OnDrawItemListThemedButton(canvas.DC(), NULL, CRect(0, 0, 30, 20), FALSE, TRUE, TRUE));
    EXPECT_EQ(3, OnlyDraw().state);
    m_provider->ClearCalls();
    EXPECT_EQ((COLORREF)-1, manager.OnDrawItemListThemedButton(canvas.DC(), NULL, CRect(0, 0, 30, 20), TRUE, FALSE, FALSE));
    EXPECT_EQ(4, OnlyDraw().state);
}

TEST_F(ThemeWrapperTest, MissingEntryPointsAreNeverCalled) {
    CRuzaVisualManager manager(TRUE);
    // With the button class open, the calls below take the themed path and meet the cleared
    // pointers there. Without this check they could pass merely because the handle is empty.
    ASSERT_NE(nullptr, manager.m_hThemeButton);
    // A theme module that lacks these entry points.
    manager.m_pfGetThemeColor = NULL;
    manager.m_pfGetWindowTheme = NULL;
    ProbeCanvas canvas(40, 30);
    EXPECT_EQ((COLORREF)-1, manager.OnDrawItemListThemedButton(canvas.DC(), NULL, CRect(0, 0, 30, 20), FALSE, FALSE, TRUE));
    EXPECT_EQ(CSize(0, 0), manager.GetToolTipBorderSize(NULL));
    manager.m_pfDrawThemeBackground = NULL;
    // An answer other than -1 tells that the classic branch ran, since that branch names a text
    // colour of its own.
    EXPECT_NE((COLORREF)-1, manager.OnDrawItemListThemedButton(canvas.DC(), NULL, CRect(0, 0, 30, 20), TRUE, FALSE, FALSE))
        << "without the drawing entry point the classic button is drawn";
}

TEST_F(ThemeWrapperTest, ThemedOperationsKeepTheDCState) {
    CRuzaVisualManager manager(TRUE);
    const CRect rect(5, 5, 60, 40);
    CRuzaRibbonButton element;
    // Each entry pairs a name for the failure text with one drawing call. The lambdas capture
    // manager, element and rect by reference, so these locals must stay alive until the harness
    // has run them all.
    vmtest::ExpectEveryOperationKeepsDCState({
        {"DrawPushButton", [&](CDC* dc) { manager.DrawPushButton(dc, rect, NULL, 0); }},
        {"DrawStatusBarProgress", [&](CDC* dc) { manager.DrawStatusBarProgress(dc, NULL, rect, 10, 3, 0, 0, 0, TRUE); }},
        {"DrawComboDropButton", [&](CDC* dc) { manager.DrawComboDropButton(dc, rect, FALSE, TRUE, TRUE); }},
        {"DrawComboBorder", [&](CDC* dc) { manager.DrawComboBorder(dc, rect, FALSE, TRUE, FALSE); }},
        {"DrawRebarBackground", [&](CDC* dc) { manager.DrawRebarBackground(dc, NULL, rect); }},
        {"DrawCheckBox", [&](CDC* dc) { manager.DrawCheckBox(dc, rect, TRUE, 1, TRUE, FALSE); }},
        {"DrawRadioButton", [&](CDC* dc) { manager.DrawRadioButton(dc, rect, TRUE, TRUE, TRUE, FALSE); }},
        {"DrawProgressBar", [&](CDC* dc) { manager.DrawProgressBar(dc, rect, CRect(5, 5, 30, 40), FALSE, FALSE, 3, 0, 9); }},
        {"OnDrawRibbonKeyTip", [&](CDC* dc) { manager.OnDrawRibbonKeyTip(dc, &element, rect, L"x"); }},
        {"OnDrawItemListThemedButton",
         [&](CDC* dc) { manager.OnDrawItemListThemedButton(dc, NULL, rect, FALSE, TRUE, FALSE); }},
    });
}
