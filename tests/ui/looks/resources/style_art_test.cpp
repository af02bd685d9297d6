// The pictures and colours of the styles we make (res/looks): captions,
// borders and the status bar hold an image for the active window and one
// for the inactive window, and the inactive one is a paler shade of the
// active one, never the hot colour that marks a button under the mouse;
// popup menu texts stand out from the menu in every style.
#include "LookProbe.h"
#include "LooksResourcesLoad.h"

#include "afx/app.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lookstest::LookProbe;

class FrameArtTest : public looksres::LooksResourcesLoadTest {};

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
                 {"BARS/STATUSBAR/BACK_EXT", 1}};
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

// The lightness a person sees, 0 to 255.
int Luma(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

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

}  // namespace
