// Menu glyphs: every glyph of the generated strip in every state, centring,
// the choice of the bitmap by colour depth and contrast, and scaling.
#include "StripTestSupport.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "tests/TestPaths.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

using namespace striptest;

namespace {

class MenuGlyphsTest : public StripTest {};

// The glyph rows as the generator's table gives them.
std::vector<std::vector<int>> GlyphTable() {
    std::ifstream in(std::string(taviro_test::kSourceDir) + "/tools/menuglyphs/make_menu_glyphs.py");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::vector<std::vector<int>> glyphs;
    const std::regex entry("\\(\"[^\"]+\", \"([0-9a-f ]+)\"\\)");
    for (std::sregex_iterator it(source.begin(), source.end(), entry), end; it != end; ++it) {
        std::istringstream rows((*it)[1].str());
        std::vector<int> glyph;
        std::string row;
        while (rows >> row) glyph.push_back(std::stoi(row, nullptr, 16));
        glyphs.push_back(glyph);
    }
    return glyphs;
}

}  // namespace

TEST_F(MenuGlyphsTest, EveryGlyphInEveryStateFollowsItsRows) {
    const std::vector<std::vector<int>> glyphs = GlyphTable();
    ASSERT_EQ(36u, glyphs.size());
    const std::pair<int, COLORREF> states[] = {
        {0, RGB(0, 0, 0)},       {1, RGB(128, 128, 128)}, {2, RGB(192, 192, 192)},
        {3, RGB(255, 255, 255)}, {4, RGB(72, 72, 72)},    {7, RGB(0, 0, 0)},
    };
    for (int bits : {32, 8}) {  // the 24-bit and the 4-bit bitmap
        SetScreen(bits, 96);
        EXPECT_EQ(CSize(9, 9), CRuzaMenuGlyphImages::GetSize());
        for (const auto& [state, color] : states) {
            const BOOL exact = bits == 32 || color == RGB(0, 0, 0) || color == RGB(255, 255, 255);
            Canvas canvas(36 * 9, 9);
            for (int g = 0; g < 36; ++g)
                ASSERT_TRUE(CRuzaMenuGlyphImages::Draw(canvas.Dc(), g, CPoint(g * 9, 0), state));
            for (int g = 0; g < 36; ++g)
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 9; ++x) {
                        const BOOL set = (glyphs[g][y] >> (8 - x)) & 1;
                        const COLORREF at = canvas.At(g * 9 + x, y);
                        // The 4-bit strip holds the nearest of its 16 colours.
                        if (set && !exact)
                            ASSERT_NE(kSentinel, at) << "state " << state << ", glyph " << g << " at " << x << "," << y;
                        else
                            ASSERT_EQ(set ? color : kSentinel, at)
                                << bits << " bits, state " << state << ", glyph " << g << " at " << x << "," << y;
                    }
        }
    }
}

TEST_F(MenuGlyphsTest, StateFromColorPicksWhiteOnDarkAndForLightText) {
    struct Case {
        COLORREF color;
        BOOL background;
        int state;
    } cases[] = {
        {RGB(0, 0, 128), TRUE, 3},   {RGB(255, 255, 255), TRUE, 0}, {RGB(255, 255, 255), FALSE, 3},
        {RGB(0, 0, 128), FALSE, 0},  {(COLORREF)-1, TRUE, 0},       {(COLORREF)-1, FALSE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.state, CRuzaMenuGlyphImages::StateFromColor(c.color, c.background)) << std::hex << c.color;
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    EXPECT_EQ(0, CRuzaMenuGlyphImages::StateFromColor(RGB(0, 0, 128), TRUE));
}

TEST_F(MenuGlyphsTest, DrawCenteredPutsTheOddPixelBeforeTheGlyph) {
    // The maximize glyph (6) has its top-left pixel set.
    const std::pair<int, int> cases[] = {{20, 6}, {16, 4}, {9, 0}};
    for (const auto& [side, offset] : cases) {
        Canvas canvas(24, 24);
        ASSERT_TRUE(CRuzaMenuGlyphImages::DrawCentered(canvas.Dc(), 6, CRect(0, 0, side, side), 0));
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(offset, offset)) << side;
        if (offset > 0) {
            EXPECT_EQ(kSentinel, canvas.At(offset - 1, offset - 1)) << side;
        }
    }
}

TEST_F(MenuGlyphsTest, GlyphSizeFollowsTheScreen) {
    // Resized strips round to the nearest pixel; the 4-bit bitmap of low
    // colour and high contrast is not resized.
    struct Case {
        int bits, dpi;
        BOOL highContrast;
        int side;
    } cases[] = {
        {32, 96, FALSE, 9}, {32, 120, FALSE, 11}, {32, 144, FALSE, 14}, {32, 192, FALSE, 18},
        {8, 144, FALSE, 9}, {32, 144, TRUE, 9},
    };
    for (const Case& c : cases) {
        TavResetSystemSettings();
        if (c.highContrast) {
            // Black face and white light: black high contrast.
            const INT indexes[] = {COLOR_BTNFACE, COLOR_3DLIGHT};
            const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
            TavSetSysColors(2, indexes, colors);
        }
        SetScreen(c.bits, c.dpi);
        EXPECT_EQ(CSize(c.side, c.side), CRuzaMenuGlyphImages::GetSize()) << c.bits << " bits, " << c.dpi << " dpi";
        Canvas canvas(40, 40);
        ASSERT_TRUE(CRuzaMenuGlyphImages::Draw(canvas.Dc(), 6, CPoint(2, 2), 0));
        // The maximize glyph's frame: dark corners, an empty middle.
        const int last = 2 + c.side - 1;
        for (const CPoint& corner : {CPoint(2, 2), CPoint(last, 2), CPoint(2, last), CPoint(last, last)})
            EXPECT_LT(ChannelDistance(RGB(0, 0, 0), canvas.At(corner.x, corner.y)), 40)
                << c.dpi << " dpi at " << corner.x << "," << corner.y;
        EXPECT_EQ(kSentinel, canvas.At(2 + c.side / 2, 2 + c.side * 2 / 3)) << c.dpi;
        EXPECT_EQ(kSentinel, canvas.At(last + 1, last + 1)) << c.dpi;
    }
}

TEST_F(MenuGlyphsTest, SetStateColorRecoloursThatStateOnly) {
    CRuzaMenuGlyphImages::SetStateColor(0, RGB(0, 0, 255));
    Canvas canvas(20, 9);
    ASSERT_TRUE(CRuzaMenuGlyphImages::Draw(canvas.Dc(), 6, CPoint(0, 0), 0));
    ASSERT_TRUE(CRuzaMenuGlyphImages::Draw(canvas.Dc(), 6, CPoint(10, 0), 7));
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(10, 0));
    // The main strip holds no black any more: a coloured copy maps nothing.
    CRuzaToolBarImages copy;
    CRuzaMenuGlyphImages::MakeColoredCopy(copy, RGB(0, 255, 0));
    CRuzaImageDrawScope scope;
    ASSERT_TRUE(copy.BeginDraw(scope));
    copy.Draw(canvas.Dc(), 0, 0, 5);
    copy.EndDraw(scope);
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(1, 1));

    // Cleaning up makes the strips again in black.
    CRuzaMenuGlyphImages::CleanUp();
    ASSERT_TRUE(CRuzaMenuGlyphImages::Draw(canvas.Dc(), 6, CPoint(0, 0), 0));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(0, 0));
}

// The first glyph drawn after the look changed makes the new look, whose
// colour update drops the strips, while they are being built or drawn.
TEST_F(MenuGlyphsTest, TheFirstGlyphAfterALookChangeIsDrawn) {
    for (BOOL built : {FALSE, TRUE}) {
        if (built) {
            Canvas warm(9, 9);
            CRuzaMenuGlyphImages::Draw(warm.Dc(), 0, CPoint(0, 0), CRuzaMenuGlyphImages::stateBlack);
        } else {
            CRuzaMenuGlyphImages::CleanUp();
        }
        CRuzaVisualManager::SetDefaultManager(built ? RUNTIME_CLASS(CRuzaVisualManagerXP) : NULL);
        Canvas canvas(9, 9);
        EXPECT_TRUE(CRuzaMenuGlyphImages::Draw(canvas.Dc(), 0, CPoint(0, 0), CRuzaMenuGlyphImages::stateBlack));
        int drawn = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) drawn += canvas.At(x, y) != kSentinel;
        EXPECT_GT(drawn, 0) << (built ? "strips built before" : "strips built by the draw");
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}
