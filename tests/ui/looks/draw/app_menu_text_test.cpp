// The application menu's commands read against their column in every
// Office style: the look's fill of the column and the text colour it gives
// a command button.
#include "LookDraw.h"

#include "ui/ribbon/RuzaRibbonButton.h"

#include <algorithm>
#include <cmath>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;

double Luminance(COLORREF c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class AppMenuTextTest : public LookDrawTest {
protected:
    // The best contrast of the drawn text's pixels against the column.
    double CommandContrast(CRuzaVisualManager* vm) {
        DrawCanvas canvas;
        const CRect column(0, 0, 120, 60);
        vm->OnFillRibbonMainPanelMenu(&canvas.dc, NULL, column);
        const COLORREF fill = canvas.At(60, 2);
        EXPECT_NE(fill, looksdraw::kDrawSentinel);
        CRuzaRibbonButton command;
        command.SetText(_T("Open"));
        command.m_rect = CRect(4, 10, 116, 50);
        const COLORREF text = vm->OnFillRibbonButton(&canvas.dc, &command);
        EXPECT_NE(text, (COLORREF)-1);
        const COLORREF old = canvas.dc.SetTextColor(text);
        const int mode = canvas.dc.SetBkMode(TRANSPARENT);
        CRect rect(8, 10, 116, 50);
        canvas.dc.DrawText(_T("Open Save Print"), rect, DT_SINGLELINE | DT_VCENTER);
        canvas.dc.SetBkMode(mode);
        canvas.dc.SetTextColor(old);
        double best = 1.0;
        int inked = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 8; x < 116; ++x) {
                const COLORREF c = canvas.At(x, y);
                if (c == fill) continue;
                ++inked;
                best = std::max(best, Contrast(c, fill));
            }
        EXPECT_GT(inked, 20);
        return best;
    }
};

TEST_F(AppMenuTextTest, CommandsReadOnTheirColumnInEveryStyle) {
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE("2007 style " + std::to_string(style));
        EXPECT_GE(CommandContrast(Load(style)), 4.5);
    }
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE("2010 style " + std::to_string(style));
        EXPECT_GE(CommandContrast(Load2010(style)), 4.5);
    }
}

}  // namespace
