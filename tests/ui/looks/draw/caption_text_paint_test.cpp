// Pane and mini-frame captions of the Office styles we make: the text
// colour the caption fill hands back reads on the caption, active and
// inactive (read back: its lightness stands apart from the fill's at the
// caption's top, middle and bottom).
#include "LookDraw.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;

int CaptionLightness(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

class CaptionTextPaintTest : public LookDrawTest {};

TEST_F(CaptionTextPaintTest, ActiveAndInactiveCaptionTextsReadOnTheirCaptionsInEveryOfficeStyle) {
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        for (const BOOL active : {TRUE, FALSE}) {
            SCOPED_TRACE(std::string(s.name) + (active ? " active" : " inactive"));
            DrawCanvas canvas;
            const CRect caption(0, 0, 100, 20);
            const COLORREF text = s.is2010 ? Load2010(s.style)->FillCaptionGradient(&canvas.dc, caption, active)
                                           : Load(s.style)->FillCaptionGradient(&canvas.dc, caption, active);
            for (const int y : {1, 10, 18})
                EXPECT_GE(std::abs(CaptionLightness(canvas.At(50, y)) - CaptionLightness(text)), 64) << "row " << y;
        }
    }
}

}  // namespace
