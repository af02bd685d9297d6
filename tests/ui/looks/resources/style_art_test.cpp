// The pictures and colours of the styles we make (res/looks): captions,
// borders, the status bar and the quick access toolbar's back in the
// ribbon's caption hold an image for the active window and one
// for the inactive window, and the inactive one is a paler shade of the
// active one, never the hot colour that marks a button under the mouse;
// popup menu texts and the states of its items stand out from the menu in
// every style; the ribbon's radio buttons are round.
#include "LookProbe.h"
#include "LooksResourcesLoad.h"

#include "afx/app.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using lookstest::LookProbe;
using lookstest::LookProbe2010;

class FrameArtTest : public looksres::LooksResourcesLoadTest {};

// The lightness a person sees, 0 to 255.
int Luma(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

// A renderer of the look by its path.
CRuzaControlRenderer* Renderer(LookProbe* look, const char* path) {
    lookstest::Member member = look->Find(path);
    CRuzaControlRenderer** renderer = std::get_if<CRuzaControlRenderer*>(&member);
    EXPECT_NE(renderer, nullptr) << path;
    return renderer != nullptr ? *renderer : nullptr;
}

// A 40 x 40 canvas with the pixels it held after the last Keep().
class ArtCanvas {
public:
    ArtCanvas() {
        dc.CreateCompatibleDC(NULL);
        bitmap.CreateBitmap(40, 40, 1, 32, NULL);
        previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 40, RGB(1, 2, 3));
    }
    ~ArtCanvas() { dc.SelectObject(previous); }
    void Keep() {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) kept[y][x] = dc.GetPixel(x, y);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    COLORREF kept[40][40] = {};
};

// The middle of a renderer's image drawn on a 40 x 40 canvas.
COLORREF Middle(CRuzaControlRenderer& renderer, int image) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(40, 40, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 40, 40, RGB(1, 2, 3));
    renderer.Draw(&dc, CRect(0, 0, 40, 40), (UINT)image);
    const COLORREF middle = dc.GetPixel(20, 20);
    dc.SelectObject(previous);
    return middle;
}

TEST_F(FrameArtTest, InactiveFramePartsArePalerShadesOfTheActiveOnes) {
    const struct {
        const char* path;
        int pairs;  // active and inactive images, in pairs
    } parts[] = {{"MAINWND/CAPTION/BORDER", 1}, {"MAINWND/CAPTION/APP_BORDER", 2}, {"MAINWND/BORDER", 1},
                 {"MAINWND/BORDER_MDICHILD", 1}, {"MAINWND/BORDER_DIALOG", 1},   {"BARS/STATUSBAR/BACK", 1},
                 {"BARS/STATUSBAR/BACK_EXT", 1},    {"RIBBON/CAPTION/QA", 1},
                 {"RIBBON/CAPTION/QA_GLASS", 1}};
    for (int style = 0; style < 4; ++style) {
        lookstest::LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        for (const auto& part : parts) {
            lookstest::Member member = look->Find(part.path);
            CRuzaControlRenderer** renderer = std::get_if<CRuzaControlRenderer*>(&member);
            ASSERT_NE(renderer, nullptr) << part.path;
            for (int pair = 0; pair < part.pairs; ++pair) {
                SCOPED_TRACE(std::string(part.path) + " style " + std::to_string(style) + " pair " +
                             std::to_string(pair));
                const COLORREF active = Middle(**renderer, 2 * pair), inactive = Middle(**renderer, 2 * pair + 1);
                EXPECT_NE(active, RGB(1, 2, 3));
                EXPECT_NE(inactive, active);
                EXPECT_GE(GetRValue(inactive), GetRValue(active));
                EXPECT_GE(GetGValue(inactive), GetGValue(active));
                EXPECT_GE(GetBValue(inactive), GetBValue(active));
            }
        }
    }
}


TEST_F(FrameArtTest, PopupMenuTextsStandOutFromTheMenuInEveryStyle) {
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        lookstest::LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        auto colour = [&](const char* path) {
            lookstest::Member member = look->Find(path);
            COLORREF** found = std::get_if<COLORREF*>(&member);
            EXPECT_NE(found, nullptr) << path;
            return found != nullptr ? **found : (COLORREF)0;
        };
        const int back = Luma(colour("MENU/Light"));
        // Normal and hot text far from the menu's colour, disabled text
        // between them.
        EXPECT_GE(abs(Luma(colour("MENU/TextNormal")) - back), 128);
        EXPECT_GE(abs(Luma(colour("MENU/TextHighlighted")) - back), 128);
        EXPECT_GE(abs(Luma(colour("MENU/TextDisabled")) - back), 32);
    }
}

// The status bar's backs are stretched along the bar: each row is one
// colour between its ends, with no side edges that would widen into bands.
// Drawn across the frame's bottom border, the back closes the frame's sides
// with its outline at both ends; the extended back, which ends the band,
// at its right end only.
TEST_F(FrameArtTest, StatusBarBacksAreEvenAlongTheBar) {
    for (int style = 0; style < 4; ++style) {
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        for (const char* path : {"BARS/STATUSBAR/BACK", "BARS/STATUSBAR/BACK_EXT"}) {
            CRuzaControlRenderer* back = Renderer(look, path);
            ASSERT_NE(back, nullptr);
            for (int image = 0; image < 2; ++image) {
                SCOPED_TRACE(std::string(path) + " style " + std::to_string(style) + " image " +
                             std::to_string(image));
                ArtCanvas canvas;
                back->Draw(&canvas.dc, CRect(0, 0, 40, 40), (UINT)image);
                for (const int y : {0, 1, 20, 38, 39})
                    for (const int x : {1, 2, 37, 38}) EXPECT_EQ(canvas.At(x, y), canvas.At(20, y)) << x << "," << y;
                const bool ext = std::string(path).ends_with("_EXT");
                for (const int y : {1, 20, 38}) {
                    EXPECT_EQ(canvas.At(39, y), canvas.At(20, 0)) << y;
                    if (ext)
                        EXPECT_EQ(canvas.At(0, y), canvas.At(20, y)) << y;
                    else
                        EXPECT_EQ(canvas.At(0, y), canvas.At(20, 0)) << y;
                }
            }
        }
    }
}

// The status bar's corner grip in each style: on the bar's back, dots in
// the lower right triangle only, each dark with a light edge below and
// right of it; the rest of the corner shows the back.
TEST_F(FrameArtTest, StatusBarGripIsATriangleOfRaisedDotsInEveryStyle) {
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        CRuzaControlRenderer* back = Renderer(look, "BARS/STATUSBAR/BACK");
        ASSERT_NE(back, nullptr);
        ArtCanvas canvas;
        back->Draw(&canvas.dc, CRect(0, 0, 40, 40), 0);
        canvas.Keep();
        CRuzaStatusBar bar;
        look->OnDrawStatusBarSizeBox(&canvas.dc, &bar, CRect(0, 0, 40, 40));

        // The grip's 12 x 12 corner starts at (28, 28); dot cells are 4
        // pixels, the dark square at 1 and 2 in its cell, the light edge at 3.
        const struct {
            int x, y;
            bool dot;
        } cells[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {2, 0, true}, {1, 1, true},
                     {0, 2, true},  {2, 1, true},  {1, 2, true},  {2, 2, true}};
        for (const auto& cell : cells) {
            SCOPED_TRACE(::testing::Message() << "cell " << cell.x << "," << cell.y);
            const int x = 28 + 4 * cell.x, y = 28 + 4 * cell.y;
            const COLORREF dark = canvas.At(x + 1, y + 1), edge = canvas.At(x + 3, y + 3);
            if (!cell.dot) {
                EXPECT_EQ(dark, canvas.kept[y + 1][x + 1]);
                EXPECT_EQ(edge, canvas.kept[y + 3][x + 3]);
                continue;
            }
            EXPECT_LE(Luma(dark), Luma(canvas.kept[y + 1][x + 1]) - 40);
            EXPECT_GE(Luma(edge), Luma(dark) + 40);
            EXPECT_EQ(canvas.At(x, y), canvas.kept[y][x]);  // dots stand apart
        }
        // Outside the corner the back is untouched.
        for (const CPoint at : {CPoint(27, 39), CPoint(39, 27), CPoint(10, 10)})
            EXPECT_EQ(canvas.At(at.x, at.y), canvas.kept[at.y][at.x]) << at.x << "," << at.y;
    }
}

// Each context colour set shows its own colour: the seven caption backs
// and the seven tabs differ from each other and from the plain category.
TEST_F(FrameArtTest, ContextColourSetsEachShowTheirColour) {
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        CRuzaControlRenderer* plainBack = Renderer(look, "RIBBON/CATEGORY/BACK");
        CRuzaControlRenderer* plainTab = Renderer(look, "RIBBON/CATEGORY/TAB/BUTTON");
        ASSERT_TRUE(plainBack != nullptr && plainTab != nullptr);
        std::set<COLORREF> captions, tabs;
        for (int i = 0; i < LookProbe::kContextColors; ++i) {
            const COLORREF caption = Middle(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlCaption, 0);
            const COLORREF tab = Middle(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlTab, 0);
            EXPECT_NE(caption, Middle(*plainBack, 0)) << i;
            EXPECT_NE(tab, Middle(*plainTab, 0)) << i;
            captions.insert(caption);
            tabs.insert(tab);
        }
        EXPECT_EQ(captions.size(), (size_t)LookProbe::kContextColors);
        EXPECT_EQ(tabs.size(), (size_t)LookProbe::kContextColors);
    }
}

// The caption is drawn down to its bottom row and the frame's border from
// just below it, one over the other: where they meet at the window's left
// and right edges neither leaves a pixel unpainted (a dark tick there).
TEST_F(FrameArtTest, CaptionAndBorderMeetWithoutAGapAtTheWindowsEdges) {
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        for (const char* path : {"MAINWND/BORDER", "MAINWND/BORDER_MDICHILD", "MAINWND/BORDER_DIALOG"}) {
            for (int image = 0; image < 2; ++image) {
                ArtCanvas canvas;
                Renderer(look, "MAINWND/CAPTION/BORDER")->Draw(&canvas.dc, CRect(0, 0, 40, 20), (UINT)image);
                Renderer(look, path)->DrawFrame(&canvas.dc, CRect(0, 20, 40, 40), (UINT)image);
                for (int y : {19, 20})
                    for (int x : {0, 39})
                        EXPECT_NE(canvas.At(x, y), RGB(1, 2, 3)) << path << " " << image << " at " << x << "," << y;
            }
        }
    }
}


// The ribbon's radio buttons at their own 13 x 13 size, off and on: the rim
// is round, with no lone pixel standing out at its top, bottom or sides,
// and the dot of a chosen button is round, not a cross.
TEST_F(FrameArtTest, RibbonRadioButtonsAreRoundInEveryStyle) {
    const COLORREF none = RGB(1, 2, 3);
    for (int style = 0; style < 4; ++style) {
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        CRuzaControlRenderer* radio = Renderer(look, "RIBBON/PANEL/BUTTONS/BUTTON_RADIO");
        ASSERT_NE(radio, nullptr);
        for (const int image : {0, 4}) {
            SCOPED_TRACE(::testing::Message() << "style " << style << " image " << image);
            ArtCanvas canvas;
            radio->Draw(&canvas.dc, CRect(0, 0, 13, 13), (UINT)image);
            const struct {
                int x, y, dx, dy;  // a rim pixel and the way along the rim
            } middles[] = {{6, 0, 1, 0}, {6, 12, 1, 0}, {0, 6, 0, 1}, {12, 6, 0, 1}};
            for (const auto& m : middles) {
                EXPECT_NE(canvas.At(m.x, m.y), none) << m.x << "," << m.y;
                EXPECT_EQ(canvas.At(m.x - m.dx, m.y - m.dy), canvas.At(m.x, m.y)) << m.x << "," << m.y;
                EXPECT_EQ(canvas.At(m.x + m.dx, m.y + m.dy), canvas.At(m.x, m.y)) << m.x << "," << m.y;
            }
            EXPECT_EQ(canvas.At(0, 0), none);
            if (image != 4)
                continue;
            // The dot's top row, seen from its middle upwards.
            const COLORREF dot = canvas.At(6, 6);
            int top = 6;
            while (top > 0 && canvas.At(6, top - 1) == dot) --top;
            EXPECT_LT(top, 6);
            EXPECT_EQ(canvas.At(5, top), dot);
            EXPECT_EQ(canvas.At(7, top), dot);
        }
    }
}

// Popup menus in each style: a disabled item under the mouse is told
// apart from an enabled one by a quieter back; a disabled check still
// reads on the white menu, and a disabled checked item keeps a back.
TEST_F(FrameArtTest, DisabledMenuItemsShowTheirStateAndStillRead) {
    constexpr UINT kDisabled = CRuzaToolbarButton::kStyleDisabled;
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        CRuzaToolbarMenuButton button;
        CBrush* brush = nullptr;
        ArtCanvas canvas;
        look->OnFillHighlightedMenuItem(&canvas.dc, &button, CRect(0, 0, 40, 20), brush);
        const COLORREF hot = canvas.At(20, 10);
        button.m_nStyle = kDisabled;
        look->OnFillHighlightedMenuItem(&canvas.dc, &button, CRect(0, 0, 40, 20), brush);
        const COLORREF hotDisabled = canvas.At(20, 10);
        EXPECT_NE(hotDisabled, hot);
        EXPECT_GT(Luma(hotDisabled), Luma(hot));

        for (const BOOL radio : {FALSE, TRUE}) {
            canvas.dc.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
            look->OnDrawMenuCheck(&canvas.dc, &button, CRect(0, 0, 40, 40), FALSE, radio);
            double strongest = 1.0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    strongest = std::max(strongest, CRuzaVisualManager::ContrastRatio(canvas.At(x, y), RGB(255, 255, 255)));
            EXPECT_GE(strongest, 3.0) << (radio ? "radio" : "check");
        }
        EXPECT_NE(Middle(*Renderer(look, "MENU/ItemBack"), 1), RGB(1, 2, 3));
    }
}

// A gallery's scroll and menu buttons when disabled (a gallery scrolled to
// its end, or with every item shown) are a quiet shade of the plain button,
// never the warm colours of a hot or pressed one, in every 2007 and 2010
// style.
TEST_F(FrameArtTest, DisabledGalleryButtonsAreQuietNotWarm) {
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    auto check = [&](CRuzaControlRenderer* renderers, const std::string& style) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(style + " button " + std::to_string(i));
            const COLORREF plain = Middle(renderers[i], 0), hot = Middle(renderers[i], 1);
            const COLORREF pressed = Middle(renderers[i], 2), disabled = Middle(renderers[i], 3);
            EXPECT_LT(distance(disabled, plain), distance(disabled, hot));
            EXPECT_LT(distance(disabled, plain), distance(disabled, pressed));
        }
    };
    for (int style = 0; style < 4; ++style) {
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        check(look->m_ribbon.m_ctrlRibbonBtnPalette, "2007 style " + std::to_string(style));
    }
    for (int style = 0; style < 3; ++style) {
        auto* look = Load2010(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        check(look->m_ribbon.m_ctrlRibbonBtnPalette, "2010 style " + std::to_string(style));
    }
}

}  // namespace
