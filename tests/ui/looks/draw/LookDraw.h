// What the drawing tests of the Office 2007 look share: the look loaded
// from one of the styles we make, renderers and strips swapped for solid
// tag colours, and pixel reading.
#pragma once

#include "LookProbe.h"

#include "afx/app.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace looksdraw {

using lookstest::LookProbe;

// A member of the look by its place in a style text; fails the test when
// the path names another kind.
template <class T>
T& Member(LookProbe* look, const std::string& path) {
    lookstest::Member member = look->Find(path);
    T** found = std::get_if<T*>(&member);
    EXPECT_NE(found, nullptr) << path;
    static T none;
    return found != nullptr ? **found : none;
}

// A 32-bit bitmap of `states` images of w x h stacked downward, each
// filled with its colour, opaque.
HBITMAP MakeStateBitmap(int w, int h, const std::vector<COLORREF>& states);
// Gives the renderer solid state images with corners (and sides) of
// `edge` pixels.
void MakeSolidRenderer(CRuzaControlRenderer& renderer, const std::vector<COLORREF>& states, int edge = 2,
                       int w = 12, int h = 12);
// Gives the strip rows of w x h glyph images, each a solid square in its
// colour.
void MakeSolidStrip(CRuzaToolBarImages& strip, const std::vector<COLORREF>& rows, int w = 8, int h = 8);

// A fixture that loads a style of our resources into the probe as the
// active look and puts the look, the style and the system data back.
class LookDrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // 0 blue, 1 black, 2 aqua, 3 silver.
    LookProbe* Load(int style = 0);

    LookProbe* look = nullptr;
    int m_savedBits = 32;
    double m_savedScale = 1.0;
    BOOL m_savedScaling = FALSE;
};

}  // namespace looksdraw
