// What the drawing tests of the Office 2007 look share: the look loaded
// from one of the styles we make, renderers and strips swapped for solid
// tag colours, and pixel reading.
#pragma once

#include "LookProbe.h"
#include "VisualManagerHarness.h"

#include "afx/app.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace looksdraw {

// A 120 x 60 memory canvas filled with the sentinel, for the operations'
// drawings.
constexpr COLORREF kDrawSentinel = RGB(1, 2, 3);
class DrawCanvas {
public:
    DrawCanvas() {
        dc.CreateCompatibleDC(NULL);
        bitmap.CreateBitmap(120, 60, 1, 32, NULL);
        previous = dc.SelectObject(&bitmap);
        Clear();
    }
    ~DrawCanvas() { dc.SelectObject(previous); }
    void Clear() { dc.FillSolidRect(0, 0, 120, 60, kDrawSentinel); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    // Every pixel, for comparing two drawings.
    std::vector<COLORREF> Pixels() {
        std::vector<COLORREF> all;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) all.push_back(dc.GetPixel(x, y));
        return all;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

// Each of mine draws on a fresh canvas exactly what its twin of theirs draws.
inline void ExpectSameDrawings(const std::vector<vmtest::NamedOperation>& mine,
                               const std::vector<vmtest::NamedOperation>& theirs) {
    DrawCanvas one, other;
    for (size_t i = 0; i < mine.size(); ++i) {
        SCOPED_TRACE(mine[i].name);
        one.Clear();
        other.Clear();
        mine[i].run(&one.dc);
        theirs[i].run(&other.dc);
        EXPECT_TRUE(one.Pixels() == other.Pixels());
    }
}

using lookstest::LookProbe;
using lookstest::LookProbe2010;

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
// A 32-bit bitmap of w x h, its left half one colour and its right half
// the other, opaque: a picture whose direction shows.
HBITMAP MakeTwoColourBitmap(int w, int h, COLORREF left, COLORREF right);
// Gives the renderer solid state images with corners (and sides) of
// `edge` pixels.
void MakeSolidRenderer(CRuzaControlRenderer& renderer, const std::vector<COLORREF>& states, int edge = 2,
                       int w = 12, int h = 12);
// Gives the strip rows of w x h glyph images, each a solid square in its
// colour.
void MakeSolidStrip(CRuzaToolBarImages& strip, const std::vector<COLORREF>& rows, int w = 8, int h = 8);
// Gives the strip w x h images side by side, each a solid square in its
// colour, as a gallery's items.
void MakeSolidRow(CRuzaToolBarImages& strip, const std::vector<COLORREF>& colours, int w, int h);
// The same with each image's right half in the one colour given: a glyph
// whose direction shows.
void MakeTwoColourStrip(CRuzaToolBarImages& strip, const std::vector<COLORREF>& rows, COLORREF right, int w = 8,
                        int h = 8);

// A tree in the active look's colours, two items, with its second item in
// one of these states; the fill the tree paints behind that item's label.
enum class TreeItemState { FocusedSelection, UnfocusedSelection, UnfocusedDropTarget };
COLORREF TreeItemFill(TreeItemState state);
// The drop target shows as a focused selection (`active`) also while the
// tree has no focus; a selection without the focus as `inactive`.
void ExpectTreeItemFills(COLORREF active, COLORREF inactive);

// The seven Office styles we make, for tests that go through them all.
struct OfficeStyle {
    const char* name;
    bool is2010;
    int style;  // Load's or Load2010's
};
inline const OfficeStyle kOfficeStyles[] = {
    {"2007 blue", false, 0}, {"2007 black", false, 1}, {"2007 aqua", false, 2},  {"2007 silver", false, 3},
    {"2010 blue", true, 0},  {"2010 silver", true, 1}, {"2010 black", true, 2},
};

// A fixture that loads a style of our resources into the probe as the
// active look and puts the look, the style and the system data back.
class LookDrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // 0 blue, 1 black, 2 aqua, 3 silver.
    LookProbe* Load(int style = 0);
    // The 2010 look's probe with a style of ours: 0 blue, 1 silver, 2 black.
    LookProbe2010* Load2010(int style);
    // One of the seven Office styles, as the active look.
    CRuzaVisualManager* LoadOffice(const OfficeStyle& s) {
        return s.is2010 ? static_cast<CRuzaVisualManager*>(Load2010(s.style))
                        : static_cast<CRuzaVisualManager*>(Load(s.style));
    }

    LookProbe* look = nullptr;
    int m_savedBits = 32;
    double m_savedScale = 1.0;
    BOOL m_savedScaling = FALSE;
};

// How far two colours stand apart to the eye: the ratio of their relative
// luminances (each plus 0.05), 1 to 21.
inline double Luminance(COLORREF c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}
inline double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The largest contrast of a pixel of the rectangle to the back.
template <class Canvas>
double MostApartIn(Canvas& canvas, const CRect& rect, COLORREF back) {
    double most = 1.0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) most = std::max(most, Contrast(canvas.At(x, y), back));
    return most;
}
// How far apart two colours lie, channel by channel.
inline int Distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// Tag colours of a row of images: image i is RGB(10 + 10 i, green, blue).
inline COLORREF TagAt(int index, int green, int blue) { return RGB(10 + 10 * index, green, blue); }
inline std::vector<COLORREF> TagRow(int count, int green, int blue) {
    std::vector<COLORREF> tags;
    for (int i = 0; i < count; ++i) tags.push_back(TagAt(i, green, blue));
    return tags;
}

}  // namespace looksdraw
