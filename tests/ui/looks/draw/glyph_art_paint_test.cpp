// The glyphs of the styles we make, drawn by the look's own operations in
// every Office style: the image of an element without one (auto-hide
// tabs, collapsed panels, quick access copies) is a filled disc, greyed
// when disabled.
#include "LookDraw.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;

class GlyphArtPaintTest : public LookDrawTest {
protected:
    CRuzaVisualManager* LoadStyle(const looksdraw::OfficeStyle& s) {
        return s.is2010 ? static_cast<CRuzaVisualManager*>(Load2010(s.style))
                        : static_cast<CRuzaVisualManager*>(Load(s.style));
    }
};

TEST_F(GlyphArtPaintTest, DefaultImageIsAFilledDiscGreyedWhenDisabled) {
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(s.name);
        CRuzaVisualManager* drawn = LoadStyle(s);
        ASSERT_NE(drawn, nullptr);
        DrawCanvas canvas;
        drawn->OnDrawDefaultRibbonImage(&canvas.dc, CRect(0, 0, 16, 16));
        drawn->OnDrawDefaultRibbonImage(&canvas.dc, CRect(20, 0, 36, 16), TRUE);
        // Filled: the middle and the points around it carry the image.
        for (const CPoint at : {CPoint(8, 8), CPoint(6, 7), CPoint(10, 9)})
            EXPECT_NE(canvas.At(at.x, at.y), looksdraw::kDrawSentinel) << at.x << "," << at.y;
        // Round: the corners of its square are left alone.
        for (const CPoint at : {CPoint(2, 2), CPoint(13, 2), CPoint(2, 13), CPoint(13, 13)})
            EXPECT_EQ(canvas.At(at.x, at.y), looksdraw::kDrawSentinel) << at.x << "," << at.y;
        const COLORREF normal = canvas.At(8, 8), disabled = canvas.At(28, 8);
        EXPECT_NE(disabled, looksdraw::kDrawSentinel);
        EXPECT_NE(disabled, normal);
    }
}

}  // namespace
