// The glyphs of the styles we make, drawn by the look's own operations in
// every Office style: the image of an element without one (auto-hide
// tabs, collapsed panels, quick access copies) is a filled disc, greyed
// when disabled; menu checks, radio marks and pins show dark on the light
// menus and lists of every style, the pin lying when not pinned and
// standing when pinned; the show-all item is a light box with a dark sign;
// a hot or pressed caption button shows its glyph on the look's hot fill.
#include "LookDraw.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <functional>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;

int Luma(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

// The ink of a drawing on white inside a rectangle: how many pixels stand
// out as dark and the box they lie in.
struct Ink {
    int pixels = 0;
    CRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};
Ink InkIn(DrawCanvas& canvas, const CRect& rect) {
    Ink ink;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            if (Luma(canvas.At(x, y)) > 160) continue;
            ++ink.pixels;
            ink.box.left = std::min<int>(ink.box.left, x);
            ink.box.top = std::min<int>(ink.box.top, y);
            ink.box.right = std::max<int>(ink.box.right, x + 1);
            ink.box.bottom = std::max<int>(ink.box.bottom, y + 1);
        }
    return ink;
}

class GlyphArtPaintTest : public LookDrawTest {
protected:
    // The probe once in each Office style, on a fresh canvas of the
    // sentinel or of white (the light menus and lists).
    void InEveryStyle(bool white, const std::function<void(CRuzaVisualManager&, DrawCanvas&)>& probe) {
        for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
            SCOPED_TRACE(s.name);
            CRuzaVisualManager* drawn = LoadOffice(s);
            ASSERT_NE(drawn, nullptr);
            DrawCanvas canvas;
            if (white) canvas.dc.FillSolidRect(0, 0, 120, 60, RGB(255, 255, 255));
            probe(*drawn, canvas);
        }
    }
};

TEST_F(GlyphArtPaintTest, DefaultImageIsAFilledDiscGreyedWhenDisabled) {
    InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        drawn.OnDrawDefaultRibbonImage(&canvas.dc, CRect(0, 0, 16, 16));
        drawn.OnDrawDefaultRibbonImage(&canvas.dc, CRect(20, 0, 36, 16), TRUE);
        // Filled: the middle and the points around it carry the image.
        for (const CPoint at : {CPoint(8, 8), CPoint(6, 7), CPoint(10, 9)})
            EXPECT_NE(canvas.At(at.x, at.y), looksdraw::kDrawSentinel) << at.x << "," << at.y;
        // Round: the corners of its square are left alone.
        for (const CPoint at : {CPoint(2, 2), CPoint(13, 2), CPoint(2, 13), CPoint(13, 13)})
            EXPECT_EQ(canvas.At(at.x, at.y), looksdraw::kDrawSentinel) << at.x << "," << at.y;
        const COLORREF normal = canvas.At(8, 8), disabled = canvas.At(28, 8);
        EXPECT_NE(disabled, looksdraw::kDrawSentinel);
        EXPECT_NE(disabled, normal);
    });
}

TEST_F(GlyphArtPaintTest, MenuMarksAndPinsAreDarkOnTheLightMenuInEveryStyle) {
    InEveryStyle(true, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        CRuzaToolbarMenuButton item;
        const CRect check(0, 0, 20, 20), radio(20, 0, 40, 20), lying(40, 0, 60, 20), standing(60, 0, 80, 20);
        drawn.OnDrawMenuCheck(&canvas.dc, &item, check, FALSE, FALSE);
        drawn.OnDrawMenuCheck(&canvas.dc, &item, radio, FALSE, TRUE);
        drawn.OnDrawPinButton(&canvas.dc, lying, FALSE, FALSE, FALSE, FALSE, FALSE);
        drawn.OnDrawPinButton(&canvas.dc, standing, TRUE, FALSE, FALSE, FALSE, FALSE);
        const struct {
            const char* what;
            CRect rect;
        } marks[] = {{"check", check}, {"radio", radio}, {"pin", lying}, {"pinned", standing}};
        for (const auto& mark : marks) EXPECT_GE(InkIn(canvas, mark.rect).pixels, 12) << mark.what;
        // A pin, not a bar: lying it is wider than tall, standing taller
        // than wide, and both have a head wider than their needle.
        const Ink pin = InkIn(canvas, lying), pinned = InkIn(canvas, standing);
        EXPECT_GT(pin.box.Width(), pin.box.Height());
        EXPECT_GT(pinned.box.Height(), pinned.box.Width());
        EXPECT_GE(pinned.box.Width(), 6);
        EXPECT_GE(pin.box.Height(), 6);
    });
}

TEST_F(GlyphArtPaintTest, ShowAllItemIsALightBoxWithADarkSignInEveryStyle) {
    InEveryStyle(true, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        const CRect item(0, 0, 40, 14);
        drawn.OnDrawShowAllMenuItems(&canvas.dc, item, 0);
        // What the item drew: the sign's dark pixels and the box around it.
        int box = 0, boxLuma = 0;
        for (int y = item.top; y < item.bottom; ++y)
            for (int x = item.left; x < item.right; ++x) {
                const COLORREF c = canvas.At(x, y);
                if (c == RGB(255, 255, 255) || Luma(c) <= 160) continue;
                ++box;
                boxLuma += Luma(c);
            }
        ASSERT_GT(box, 0);
        EXPECT_GE(boxLuma / box, 180) << "the box is light on the light menu";
        EXPECT_GE(InkIn(canvas, item).pixels, 12) << "the sign is dark";
    });
}

TEST_F(GlyphArtPaintTest, HotAndPressedCaptionButtonsShowTheirGlyphOnTheFill) {
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "hot");
        InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
            CRuzaCaptionButton close(HTCLOSE);
            close.m_bHighlighted = TRUE;
            close.m_bPushed = pressed;
            drawn.OnDrawCaptionButton(&canvas.dc, &close, TRUE, TRUE, FALSE, FALSE, -1);
            // The glyph's pixels stand far from the fill around them.
            const CRect rect = close.GetRect();
            const int fill = Luma(canvas.At(rect.left + 2, rect.top + 2));
            int glyph = 0;
            for (int y = rect.top + 2; y < rect.bottom - 2; ++y)
                for (int x = rect.left + 2; x < rect.right - 2; ++x)
                    if (std::abs(Luma(canvas.At(x, y)) - fill) >= 96) ++glyph;
            EXPECT_GE(glyph, 6) << "fill lightness " << fill;
        });
    }
}

}  // namespace
