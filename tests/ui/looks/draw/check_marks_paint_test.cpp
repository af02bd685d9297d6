// Check boxes and radio buttons of the Office looks drawn from the styles'
// own pictures: a checked box shows a mark inside its frame, an
// indeterminate one another, an unchecked one none; a radio button that is
// on shows its dot, each inside its frame. Read back as dark pixels
// inside the box and the frame's edge.
#include "LookDraw.h"

#include <algorithm>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;

constexpr int kBox = 15;

int Lightness(COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; }

// Dark pixels inside the box drawn at x (its frame left out).
int InkInside(DrawCanvas& canvas, int x) {
    int ink = 0;
    for (int py = 4; py < kBox - 4; ++py)
        for (int px = x + 4; px < x + kBox - 4; ++px) {
            if (Lightness(canvas.At(px, py)) < 100) ++ink;
        }
    return ink;
}

class CheckMarksPaintTest : public LookDrawTest {};

TEST_F(CheckMarksPaintTest, CheckedIndeterminateAndOnShowTheirMarkInEveryOfficeStyle) {
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        CRuzaVisualManager* drawn = LoadOffice(s);
        ASSERT_NE(drawn, nullptr);
        DrawCanvas canvas;
        for (int state = 0; state < 3; ++state)
            drawn->OnDrawCheckBoxEx(&canvas.dc, CRect(20 * state, 0, 20 * state + kBox, kBox), state, FALSE, FALSE,
                                    TRUE);
        drawn->OnDrawRadioButton(&canvas.dc, CRect(60, 0, 60 + kBox, kBox), FALSE, FALSE, FALSE, TRUE);
        drawn->OnDrawRadioButton(&canvas.dc, CRect(80, 0, 80 + kBox, kBox), TRUE, FALSE, FALSE, TRUE);
        EXPECT_EQ(InkInside(canvas, 0), 0) << "unchecked: an empty box";
        EXPECT_GE(InkInside(canvas, 20), 5) << "checked: a mark";
        EXPECT_GE(InkInside(canvas, 40), 5) << "indeterminate: a mark";
        EXPECT_EQ(InkInside(canvas, 60), 0) << "radio off: empty";
        EXPECT_GE(InkInside(canvas, 80), 5) << "radio on: a dot";
        // A disabled box is greyed, never in the warm colours of a hot or
        // pressed one: no more saturated inside than a plain box.
        auto saturation = [](COLORREF c) {
            return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) - std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
        };
        DrawCanvas states;
        drawn->OnDrawCheckBoxEx(&states.dc, CRect(0, 0, kBox, kBox), 0, FALSE, FALSE, TRUE);
        drawn->OnDrawCheckBoxEx(&states.dc, CRect(20, 0, 20 + kBox, kBox), 0, FALSE, FALSE, FALSE);
        EXPECT_LE(saturation(states.At(24, 4)), saturation(states.At(4, 4)) + 12) << "disabled";
        // The box's frame is drawn too: its left edge, halfway down, darker
        // than the inside next to it.
        for (const int x : {0, 20, 60}) {
            const COLORREF edge = canvas.At(x + 1, kBox / 2), inside = canvas.At(x + 4, kBox / 2);
            EXPECT_NE(edge, looksdraw::kDrawSentinel) << x;
            EXPECT_GE(Lightness(inside) - Lightness(edge), 20) << x;
        }
    }
}

}  // namespace

// A box smaller than the style's picture, as a grid cell of a small font
// gives it: the whole frame still shows, its field is light, its tick
// dark and plain, and a disabled tick still stands out from its field.
TEST_F(CheckMarksPaintTest, SmallBoxesKeepTheirWholeFrameAndAPlainTickInEveryOfficeStyle) {
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        CRuzaVisualManager* drawn = LoadOffice(s);
        ASSERT_NE(drawn, nullptr);
        for (const int size : {11, 12}) {
            SCOPED_TRACE(::testing::Message() << s.name << ", " << size << " pixels");
            DrawCanvas canvas;
            // Unchecked, checked, and checked while disabled.
            drawn->OnDrawCheckBoxEx(&canvas.dc, CRect(0, 0, size, size), 0, FALSE, FALSE, TRUE);
            drawn->OnDrawCheckBoxEx(&canvas.dc, CRect(20, 0, 20 + size, size), 1, FALSE, FALSE, TRUE);
            drawn->OnDrawCheckBoxEx(&canvas.dc, CRect(40, 0, 40 + size, size), 1, FALSE, FALSE, FALSE);
            const int mid = size / 2;
            const int field = Lightness(canvas.At(mid, mid));
            EXPECT_GE(field, 200) << "the unchecked box is a light field";
            // The four edges, halfway along, darker than the field inside them.
            const struct {
                const char* name;
                int x, y, inX, inY;
            } edges[] = {{"left", 0, mid, 2, mid},
                         {"right", size - 1, mid, size - 3, mid},
                         {"top", mid, 0, mid, 2},
                         {"bottom", mid, size - 1, mid, size - 3}};
            for (const auto& e : edges) {
                EXPECT_GE(Lightness(canvas.At(e.inX, e.inY)) - Lightness(canvas.At(e.x, e.y)), 60) << e.name;
            }
            auto inkBelow = [&](int x0, int level) {
                int ink = 0;
                for (int py = 1; py < size - 1; ++py)
                    for (int px = x0 + 1; px < x0 + size - 1; ++px) {
                        if (Lightness(canvas.At(px, py)) < level) ++ink;
                    }
                return ink;
            };
            EXPECT_GE(inkBelow(20, 90), 10) << "checked: a dark tick";
            const int disabledField = Lightness(canvas.At(42, 2));
            EXPECT_GE(inkBelow(40, disabledField - 70), 8) << "disabled: a grey tick that still shows";
        }
    }
}
