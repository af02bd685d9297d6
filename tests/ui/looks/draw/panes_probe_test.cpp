// The Office 2007 look on task-pane captions (normal, special, in a
// toolbox), the tab close glyph's colour rule and the scroll-bar arrows of
// the black style, probed on pixels with the style's colours swapped for
// tag colours.
#include "LookDraw.h"

#include "ui/foundation/RuzaScrollBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaToolBoxEx.h"

#include <algorithm>
#include <cmath>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::MakeSolidRenderer;
using looksdraw::Member;

// Whether the canvas already shows the glyph in that state, centred in the
// rectangle: drawing it once more changes no pixel.
bool ShowsGlyph(DrawCanvas& canvas, int glyph, const CRect& rect, int state) {
    const std::vector<COLORREF> before = canvas.Pixels();
    CRuzaMenuGlyphImages::DrawCentered(&canvas.dc, glyph, rect, state);
    return canvas.Pixels() == before;
}

int Count(DrawCanvas& canvas, COLORREF color) {
    const std::vector<COLORREF> all = canvas.Pixels();
    return (int)std::count(all.begin(), all.end(), color);
}

class FlatTabs : public CRuzaTabWnd {
public:
    FlatTabs() { ModifyTabStyle(CRuzaTabWnd::STYLE_FLAT); }
};

class PanesProbeTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
    }
    DrawCanvas canvas;
};

// Task-pane captions: the normal or special colours, the highlighted pair
// when hot; style type 10 a gradient from light to dark, later types a
// two-part one dark, light, light, dark; a frame in the group border
// colour one pixel below the caption; the text in the caption's text
// colour. In a toolbox the toolbar colour scaled, a bottom line, the
// expanding box and the bar text colour.
TEST_F(PanesProbeTest, TaskPaneCaptionsNormalSpecialAndInAToolbox) {
    const char* kinds[] = {"NORMAL", "SPECIAL"};
    for (int k = 0; k < 2; ++k) {
        const std::string base = std::string("TASK/GROUP/") + kinds[k] + "/CAPTION/";
        Member<COLORREF>(look, base + "DarkNormal") = RGB(10, 10 + k, 10);
        Member<COLORREF>(look, base + "LightNormal") = RGB(240, 240 + k, 240);
        Member<COLORREF>(look, base + "DarkHighlighted") = RGB(10, 10 + k, 100);
        Member<COLORREF>(look, base + "LightHighlighted") = RGB(240, 240 + k, 100);
        Member<COLORREF>(look, base + "TextNormal") = RGB(200, 20 + k, 20);
        Member<COLORREF>(look, base + "TextHighlighted") = RGB(20, 200 + k, 20);
    }
    Member<COLORREF>(look, "TASK/GROUP/BORDER") = RGB(90, 9, 90);

    CRuzaTasksPane pane;
    CRuzaTasksPaneGroup group;
    group.SetPane(&pane);
    group.SetName(L"Tasks");
    const CRect caption(10, 10, 110, 50);
    group.SetRect(caption);
    const struct {
        BOOL special, hot;
        int type;
        int dark, light;  // blue of the pair, the green names the kind
        COLORREF text;
    } cases[] = {
        {FALSE, FALSE, 10, 10, 240, RGB(200, 20, 20)}, {FALSE, TRUE, 10, 100, 100, RGB(20, 200, 20)},
        {TRUE, FALSE, 20, 10, 240, RGB(200, 21, 20)},  {TRUE, TRUE, 20, 100, 100, RGB(20, 201, 20)},
        {FALSE, FALSE, 20, 10, 240, RGB(200, 20, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special * 100 + c.hot * 10 + c.type);
        look->m_nType = c.type;
        group.SetSpecial(c.special);
        canvas.Clear();
        look->OnDrawTasksPaneGroupCaption(&canvas.dc, &group, c.hot, FALSE, TRUE);
        const int g = c.special ? 1 : 0;
        const COLORREF dark = RGB(10, 10 + g, c.dark), light = RGB(240, 240 + g, c.light);
        DrawCanvas expected;
        CRuzaDrawManager dm(expected.dc);
        if (c.type < 20)
            dm.FillGradient(caption, light, dark, TRUE);
        else
            dm.FillTwoPartGradient(caption, dark, light, light, dark, FALSE, 50);
        for (int y = caption.top + 1; y < caption.bottom; y += 4) EXPECT_EQ(canvas.At(100, y), expected.At(100, y)) << y;
        EXPECT_EQ(canvas.At(10, 30), RGB(90, 9, 90)) << "frame";
        EXPECT_EQ(canvas.At(60, 50), RGB(90, 9, 90)) << "one pixel taller";
        EXPECT_GT(Count(canvas, c.text), 0) << "caption text";
    }

    // In a toolbox.
    Member<COLORREF>(look, "BARS/TOOLBAR/GradientDark") = RGB(100, 120, 140);
    CRuzaToolBoxEx toolbox;
    group.SetPane(&toolbox);
    canvas.Clear();
    look->OnDrawTasksPaneGroupCaption(&canvas.dc, &group, TRUE, FALSE, TRUE);
    DrawCanvas expected;
    CRuzaDrawManager(expected.dc).FillGradient(CRect(11, 11, 109, 48), CRuzaDrawManager::ScaleColor(RGB(100, 120, 140), 105),
                                               CRuzaDrawManager::ScaleColor(RGB(100, 120, 140), 120), TRUE);
    for (int y = 12; y < 48; y += 4) EXPECT_EQ(canvas.At(100, y), expected.At(100, y)) << y;
    EXPECT_EQ(canvas.At(60, 49), RGB(90, 9, 90)) << "the frame over the bottom line";
    EXPECT_EQ(canvas.At(60, 50), kDrawSentinel) << "no taller frame";
    EXPECT_EQ(canvas.At(10, 30), RGB(90, 9, 90));
    EXPECT_GT(Count(canvas, GetGlobalData().colorBarText), 0) << "the expanding box and the text";
    EXPECT_EQ(Count(canvas, RGB(20, 200, 20)), 0);
}

// The close glyph of a tab that is not hot: light only when all three
// channels of the tab's text colour are above 100, else black.
TEST_F(PanesProbeTest, TabCloseGlyphIsLightOnlyWhenEveryChannelIsAbove100) {
    FlatTabs tabs;
    const CRect rect(20, 20, 40, 40);
    const struct {
        COLORREF text;
        int state;
    } cases[] = {{RGB(101, 101, 101), CRuzaMenuGlyphImages::stateSilver},
                 {RGB(255, 255, 255), CRuzaMenuGlyphImages::stateSilver},
                 {RGB(100, 200, 200), CRuzaMenuGlyphImages::stateBlack},
                 {RGB(200, 100, 200), CRuzaMenuGlyphImages::stateBlack},
                 {RGB(200, 200, 100), CRuzaMenuGlyphImages::stateBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Member<COLORREF>(look, "TABS/FLAT/TextActive") = c.text;
        Member<COLORREF>(look, "TABS/FLAT/TextInactive") = c.text;
        canvas.Clear();
        look->OnDrawTabButton(&canvas.dc, rect, &tabs, 3, FALSE, FALSE, FALSE);
        DrawCanvas expected;
        CRuzaMenuGlyphImages::DrawCentered(&expected.dc, 3, rect, c.state);
        EXPECT_TRUE(canvas.Pixels() == expected.Pixels());
    }
}

// The tab text colour is asked about any tab, active or not, whatever tab
// is being drawn; a tab's own text colour comes first.
TEST_F(PanesProbeTest, TabTextColourOfTheTabAskedAbout) {
    CRuzaTabWnd tabs;
    Member<COLORREF>(look, "TABS/TextColorActive") = RGB(1, 2, 3);
    Member<COLORREF>(look, "TABS/TextColorInactive") = RGB(4, 5, 6);
    EXPECT_EQ(RGB(1, 2, 3), look->GetTabBackColor(&tabs, 1, TRUE));
    EXPECT_EQ(RGB(4, 5, 6), look->GetTabBackColor(&tabs, 0, FALSE));
}

// Scroll-bar arrows: state 5, 1 when disabled; the black style's first
// variant without a hot part keeps them in state 2, disabled or not.
TEST_F(PanesProbeTest, BlackStyleScrollBarArrowsStayLightWithoutAHotPart) {
    for (int style : {0, 1}) {
        Load(style);
        for (int d = 0; d < 2; ++d)
            for (int v = 0; v < 2; ++v) {
                MakeSolidRenderer(look->m_scrollBar.m_ctrlScrollBar_Back[d][v], {RGB(70, 7, 7)}, 1);
                MakeSolidRenderer(look->m_scrollBar.m_ctrlScrollBar_Item[d][v], looksdraw::TagRow(4, 71, 7), 1);
            }
        for (int variant : {0, 1})
            for (BOOL disabled : {FALSE, TRUE}) {
                SCOPED_TRACE(style * 100 + variant * 10 + disabled);
                CRuzaScrollBar bar;
                bar.SetVisualStyle(variant == 0 ? 2 : 1, FALSE);
                const int state = style == 1 && variant == 0 ? 2 : disabled ? 1 : 5;
                const CRect rect(10, 10, 27, 27);
                canvas.Clear();
                look->OnDrawScrollBarButton(&canvas.dc, &bar, rect, FALSE, FALSE, FALSE, TRUE, disabled);
                EXPECT_TRUE(ShowsGlyph(canvas, 24, rect, state));
                canvas.Clear();
                look->OnDrawScrollBarButton(&canvas.dc, &bar, rect, FALSE, FALSE, FALSE, TRUE, disabled);
                EXPECT_FALSE(ShowsGlyph(canvas, 24, rect, state == 2 ? 5 : 2)) << "the other state shows otherwise";
            }
    }
}

// The message bar's close glyph stands out from what lies under it, idle
// and hot, on the look's colours and on a light colour of the bar's own, in
// the light styles (2007 blue, aqua, silver; 2010 blue, silver). Where the
// 2010 look's idle glyph reads below 3:1 on a bar colour of its own it is
// moved just far enough to read at 3:1, not further.
TEST_F(PanesProbeTest, MessageBarCloseGlyphContrastsInEveryStyle) {
    auto lightness = [](COLORREF clr) {
        const int high = std::max({GetRValue(clr), GetGValue(clr), GetBValue(clr)});
        const int low = std::min({GetRValue(clr), GetGValue(clr), GetBValue(clr)});
        return (high + low) / 510.0;
    };
    CRuzaCaptionBar bar;
    bar.SetMessageBarMode(TRUE);
    const CRect close(90, 20, 107, 37);
    for (int style : {0, 2, 3, 4, 5}) {
        CRuzaVisualManager2007* drawer = style < 4 ? static_cast<CRuzaVisualManager2007*>(Load(style))
                                                   : static_cast<CRuzaVisualManager2007*>(Load2010(style - 4));
        for (COLORREF own : {(COLORREF)-1, RGB(255, 242, 157), RGB(0, 0, 128)})
            for (BOOL hot : {FALSE, TRUE}) {
                if (own == RGB(0, 0, 128) && (style < 4 || hot)) continue;
                SCOPED_TRACE(testing::Message() << "style " << style << " colour " << own << (hot ? " hot" : " idle"));
                bar.SetBackgroundColor(own);
                canvas.Clear();
                drawer->OnFillBarBackground(&canvas.dc, &bar, CRect(0, 0, 120, 60), CRect(0, 0, 120, 60), FALSE);
                drawer->OnDrawCaptionBarInfoArea(&canvas.dc, &bar, CRect(0, 0, 120, 60));
                const COLORREF clr =
                    drawer->OnFillCaptionBarButton(&canvas.dc, &bar, close, FALSE, hot, FALSE, FALSE, TRUE);
                const std::vector<COLORREF> under = canvas.Pixels();
                drawer->OnDrawCaptionBarCloseButton(&canvas.dc, &bar, close, FALSE, hot, clr);
                const std::vector<COLORREF> drawn = canvas.Pixels();
                if (style >= 4 && own != (COLORREF)-1 && !hot) {
                    double least = 21, most = 0;
                    for (size_t i = 0; i < drawn.size(); ++i)
                        if (drawn[i] != under[i]) {
                            const double ratio = CRuzaVisualManager::ContrastRatio(drawn[i], under[i]);
                            least = std::min(least, ratio);
                            most = std::max(most, ratio);
                        }
                    EXPECT_GE(least, 3.0);
                    EXPECT_LT(most, 4.5) << "moved no further than it needs";
                    continue;
                }
                const double fill = lightness(canvas.At(close.left + 2, close.top + 2));
                double contrast = 0;
                for (int y = close.top + 3; y < close.bottom - 3; ++y)
                    for (int x = close.left + 3; x < close.right - 3; ++x)
                        contrast = std::max(contrast, std::abs(lightness(canvas.At(x, y)) - fill));
                EXPECT_GT(contrast, 0.4);
            }
    }
}

// On a bar colour of its own where the 2010 look's close glyph already
// reads at 3:1, the glyph is the look's own, unchanged.
TEST_F(PanesProbeTest, MessageBarCloseGlyphThatReadsKeepsTheLooksColour) {
    CRuzaCaptionBar bar;
    bar.SetMessageBarMode(TRUE);
    const CRect close(90, 20, 107, 37);
    for (int style = 0; style < 3; ++style)
        for (COLORREF own : {RGB(40, 200, 80), RGB(128, 128, 128)}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " colour " << own);
            LookProbe2010* look = Load2010(style);
            bar.SetBackgroundColor(own);
            DrawCanvas theirs;
            canvas.Clear();
            const COLORREF clr = look->OnFillCaptionBarButton(&canvas.dc, &bar, close, FALSE, FALSE, FALSE, FALSE, TRUE);
            look->OnDrawCaptionBarCloseButton(&canvas.dc, &bar, close, FALSE, FALSE, clr);
            look->CRuzaVisualManager2007::OnDrawCaptionBarCloseButton(&theirs.dc, &bar, close, FALSE, FALSE, clr);
            EXPECT_TRUE(canvas.Pixels() == theirs.Pixels());
            EXPECT_FALSE(canvas.Pixels() == DrawCanvas().Pixels()) << "a glyph is drawn";
        }
}

}  // namespace

