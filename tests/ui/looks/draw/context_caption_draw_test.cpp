// A context caption over the ribbon's tabs draws through the look: the
// context set's caption back, then its name in the set's text colour.
#include "LookDraw.h"

#include "ui/ribbon/RuzaRibbonContextCaption.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::MakeSolidRenderer;

TEST_F(LookDrawTest, ContextCaptionDrawsItsSetsBackAndText) {
    Load(0);
    const COLORREF back = RGB(200, 40, 60), ink = RGB(7, 8, 9);
    auto& set = look->m_ribbon.m_ctrlRibbonContextCategory[1];
    MakeSolidRenderer(set.m_ctrlCaption, {back}, 2, 12, 12);
    set.m_clrCaptionText = ink;

    CRuzaRibbonContextCaption caption;
    caption.SetText(_T("Picture tools"));
    caption.SetColor(2);
    caption.SetRect(CRect(0, 0, 120, 24));
    DrawCanvas canvas;
    canvas.dc.SetTextColor(RGB(1, 1, 1));
    caption.OnDraw(&canvas.dc);

    EXPECT_EQ(canvas.At(1, 1), back);
    EXPECT_EQ(canvas.At(118, 22), back);
    int inked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) inked += canvas.At(x, y) == ink;
    EXPECT_GT(inked, 10);
    EXPECT_EQ(canvas.At(60, 40), kDrawSentinel);  // nothing outside the caption
    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(1, 1, 1));

    // Without a rectangle, nothing at all.
    canvas.Clear();
    caption.SetRect(CRect(0, 0, 0, 0));
    caption.OnDraw(&canvas.dc);
    EXPECT_EQ(canvas.At(1, 1), kDrawSentinel);
}

}  // namespace
