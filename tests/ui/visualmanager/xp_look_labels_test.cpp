// Grey labels of the flat and gradient looks under the platform's own
// system colours: idle tab labels and auto-hide titles read at 3:1 or more
// on their back; caption glyphs on the active caption are white where white
// reads there.
#include "VisualManagerHarness.h"

#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using vmtest::ProbeCanvas;

// The strongest contrast of a pixel in `area` with the pixel at `back`.
double StrongestContrast(const ProbeCanvas& canvas, const CRect& area, CPoint back) {
    const COLORREF fill = canvas.At(back.x, back.y);
    double best = 1.0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) best = std::max(best, CRuzaVisualManager::ContrastRatio(canvas.At(x, y), fill));
    return best;
}

std::unique_ptr<CRuzaVisualManager> MakeLook(bool gradient) {
    GetGlobalData().UpdateSysColors();
    if (gradient) return std::make_unique<CRuzaVisualManager2003>();
    return std::make_unique<CRuzaVisualManagerXP>(TRUE);
}

// A grey label is not a disabled one: it reads at 3:1 or more on its back.
TEST(XPLookLabels, GreyLabelsReadOnTheirBack) {
    const CRect rect(0, 0, 120, 24);
    const struct {
        const char* name;
        std::function<void(CRuzaVisualManager*, CDC*)> draw;
    } labels[] = {
        {"auto-hide title",
         [&](CRuzaVisualManager* look, CDC* dc) {
             CRuzaAutoHideButton button;
             look->OnFillAutoHideButton(dc, rect, &button);
             dc->SetBkMode(TRANSPARENT);
             dc->SetTextColor(look->GetAutoHideButtonTextColor(&button));
             CRect place = rect;
             dc->DrawText(_T("WMWM"), &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         }},
        {"idle tab",
         [&](CRuzaVisualManager* look, CDC* dc) {
             CRuzaTabWnd tabs;
             tabs.AddTab(NULL, _T("WMWM"));
             tabs.AddTab(NULL, _T("Other"));
             tabs.SetActiveTab(1);
             look->OnEraseTabsArea(dc, rect, &tabs);
             look->OnDrawTab(dc, rect, 0, FALSE, &tabs);
         }},
    };
    for (const bool gradient : {false, true})
        for (const auto& label : labels) {
            SCOPED_TRACE(testing::Message() << (gradient ? "2003 " : "XP ") << label.name);
            auto look = MakeLook(gradient);
            ProbeCanvas canvas(rect.Width(), rect.Height());
            label.draw(look.get(), canvas.DC());
            EXPECT_GE(StrongestContrast(canvas, CRect(30, 2, 90, 22), CPoint(3, 12)), 3.0);
        }
}

}  // namespace

namespace {

// An idle ribbon panel's caption on its band, in the looks that fill it
// from the caption colours: it reads at 3:1 or more.
TEST(XPLookLabels, IdlePanelCaptionReadsOnItsBand) {
    const CRect rect(0, 0, 120, 18);
    const struct {
        const char* name;
        std::function<std::unique_ptr<CRuzaVisualManager>()> make;
    } looks[] = {
        {"base", [] { return std::make_unique<CRuzaVisualManager>(TRUE); }},
        {"XP", [] { return MakeLook(false); }},
        {"2003", [] { return MakeLook(true); }},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        GetGlobalData().UpdateSysColors();
        auto look = l.make();
        CRuzaRibbonPanel panel(_T("WMWM"));
        ProbeCanvas canvas(rect.Width(), rect.Height());
        CFont* old = canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
        look->OnDrawRibbonPanelCaption(canvas.DC(), &panel, rect);
        canvas.DC()->SelectObject(old);
        EXPECT_GE(StrongestContrast(canvas, CRect(30, 2, 90, 16), CPoint(4, 9)), 3.0);
    }
}

}  // namespace

namespace {

// A caption button's glyph on the active caption is white where white reads
// at 3:1 or more on it, whatever the caption text; on a light caption it
// turns dark.
TEST(XPLookLabels, ActiveCaptionGlyphIsWhiteWhereWhiteReads) {
    auto look = MakeLook(false);
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF caption = sys.colorActiveCaption, captionText = sys.colorCaptionText;
    sys.colorCaptionText = RGB(0, 0, 0);
    CRuzaCaptionButton button(20);
    constexpr int kCloseGlyph = 5;
    for (const auto& [clrCaption, state] : {std::pair{RGB(140, 140, 140), CRuzaMenuGlyphImages::stateWhite},
                                           std::pair{RGB(210, 210, 210), CRuzaMenuGlyphImages::stateBlack}}) {
        sys.colorActiveCaption = clrCaption;
        ProbeCanvas drawn(30, 30), expected(30, 30);
        static_cast<CRuzaVisualManagerXP*>(look.get())
            ->OnDrawCaptionButtonIcon(drawn.DC(), &button, kCloseGlyph, TRUE, FALSE, CPoint(8, 8));
        CRuzaMenuGlyphImages::Draw(expected.DC(), kCloseGlyph, CPoint(8, 8), state);
        int differ = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) differ += drawn.At(x, y) != expected.At(x, y);
        EXPECT_EQ(0, differ) << std::hex << clrCaption;
    }
    sys.colorActiveCaption = caption;
    sys.colorCaptionText = captionText;
}

}  // namespace
