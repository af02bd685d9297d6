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

// A frame's own caption: its title and document texts read on the caption
// back the look paints (4.5:1 against its rows), active and inactive.
TEST_F(CaptionTextPaintTest, FrameCaptionTextsReadOnTheFrameCaptionInEveryOfficeStyle) {
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        CRuzaVisualManager* vm = LoadOffice(s);
        for (const BOOL active : {TRUE, FALSE}) {
            SCOPED_TRACE(std::string(s.name) + (active ? " active" : " inactive"));
            DrawCanvas canvas;
            const CRect caption(0, 0, 200, 30);
            if (s.is2010)
                static_cast<looksdraw::LookProbe2010*>(vm)->DrawNcCaptionBack(&canvas.dc, caption, active ? 0 : 1,
                                                                              FALSE, FALSE, CSize(4, 4), active);
            else
                look->DrawNcCaptionBack(&canvas.dc, caption, active ? 0 : 1, FALSE, FALSE, CSize(4, 4), active);
            for (const int y : {8, 15, 22})
                for (const BOOL title : {TRUE, FALSE})
                    EXPECT_GE(looksdraw::Contrast(vm->GetNcCaptionTextColor(active, title), canvas.At(100, y)), 4.5)
                        << "row " << y << (title ? " title" : " document");
        }
    }
}

// A frame's caption buttons on an inactive caption: their glyphs stand
// apart from the caption's colour (read back as pixels whose lightness
// differs from it by a good step).
TEST_F(CaptionTextPaintTest, InactiveCaptionButtonsShowTheirGlyphsInEveryOfficeStyle) {
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        DrawCanvas canvas;
        if (s.is2010)
            Load2010(s.style);
        else
            Load(s.style);
        const COLORREF caption = GetGlobalData().colorInactiveCaption;
        canvas.dc.FillSolidRect(0, 0, 120, 60, caption);
        for (const UINT command : {(UINT)SC_CLOSE, (UINT)SC_MAXIMIZE}) {
            CRect button(0, 0, 23, 21);
            if (s.is2010)
                static_cast<looksdraw::LookProbe2010*>(CRuzaVisualManager::GetInstance())
                    ->DrawNcCaptionButton(&canvas.dc, button, command, 0, FALSE, FALSE, FALSE, TRUE);
            else
                look->DrawNcCaptionButton(&canvas.dc, button, command, 0, FALSE, FALSE, FALSE, TRUE);
            int glyph = 0;
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 23; ++x)
                    if (std::abs(CaptionLightness(canvas.At(x, y)) - CaptionLightness(caption)) >= 48) ++glyph;
            EXPECT_GE(glyph, 5) << command;
            canvas.dc.FillSolidRect(0, 0, 120, 60, caption);
        }
    }
}

}  // namespace
