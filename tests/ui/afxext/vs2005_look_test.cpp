// The development environment's look: the 2003 look's bars with the
// environment's own tool window captions, active in the caption colours'
// gradient, inactive on the bar face in a thin frame.
#include "afxext/visualmanagers.h"

#include "ui/foundation/RuzaSystemData.h"

#include <gtest/gtest.h>

namespace {

// Checks the captions the look paints for docked tool windows and mini frames by drawing them into
// a memory bitmap and reading single pixels back. Every canvas starts out magenta, so a spot the
// look leaves unpainted stands out from the usual system colours. The test draws active captions
// first and an inactive one after them, each on a fresh canvas, and compares the returned text
// colour and the sampled pixels with the shared system colour data.
struct Vs2005Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Vs2005Canvas(int w, int h) {
        dc.CreateCompatibleDC(NULL);
        CClientDC screen(NULL);
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, w, h), RGB(255, 0, 255));
    }
    ~Vs2005Canvas() { dc.SelectObject(old); }
};

}  // namespace

TEST(DevelopmentEnvironmentLook, ToolWindowCaptionsTakeTheCaptionColours) {
    CMFCVisualManagerVS2005 look;
    const CRuzaSystemData& sys = GetGlobalData();
    const CRect caption(0, 0, 200, 18);
    {
        Vs2005Canvas c(200, 18);
        const COLORREF text = look.OnFillDockingBarCaption(&c.dc, NULL, TRUE, caption, CRect());
        EXPECT_EQ(text, sys.colorCaptionText);
        EXPECT_EQ(c.dc.GetPixel(0, 9), sys.colorActiveCaption);
        // The last column may stop a step short of the end colour, so each channel may differ from
        // it by up to 4.
        const COLORREF right = c.dc.GetPixel(199, 9), end = sys.colorActiveCaptionGradient;
        EXPECT_NEAR(GetRValue(right), GetRValue(end), 4);
        EXPECT_NEAR(GetGValue(right), GetGValue(end), 4);
        EXPECT_NEAR(GetBValue(right), GetBValue(end), 4);
        Vs2005Canvas m(200, 18);
        EXPECT_EQ(look.OnFillMiniFrameCaption(&m.dc, caption, NULL, TRUE), sys.colorCaptionText);
        EXPECT_EQ(m.dc.GetPixel(0, 9), sys.colorActiveCaption);
    }
    {
        Vs2005Canvas c(200, 18);
        const COLORREF text = look.OnFillDockingBarCaption(&c.dc, NULL, FALSE, caption, CRect());
        EXPECT_EQ(text, sys.colorBarText);
        EXPECT_EQ(c.dc.GetPixel(100, 9), sys.colorBarFace);
        EXPECT_EQ(c.dc.GetPixel(0, 9), sys.colorBarShadow);
        EXPECT_EQ(c.dc.GetPixel(100, 17), sys.colorBarShadow);
    }
}
