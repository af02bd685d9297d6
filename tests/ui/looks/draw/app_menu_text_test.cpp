// Ribbon texts read against what the look draws under them in every
// Office style: the application menu's commands on their column, buttons
// and captions on the panels of each context colour and the active tab of
// each context colour, context captions, status panes on the status bar,
// the backstage view's commands on their column, and toolbar and menu bar
// texts on both ends of their bars' gradients.
#include "LookDraw.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRlider.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <vector>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;
using looksdraw::Contrast;
using looksdraw::Luminance;

class AppMenuTextTest : public LookDrawTest {
protected:
    // The check for each of the styles we make, in its look.
    template <class Check>
    void InEveryStyle(Check check) {
        for (int style = 0; style < 4; ++style) {
            SCOPED_TRACE("2007 style " + std::to_string(style));
            check(Load(style));
        }
        for (int style = 0; style < 3; ++style) {
            SCOPED_TRACE("2010 style " + std::to_string(style));
            check(Load2010(style));
        }
    }
    // The best contrast of the drawn text's pixels against the column.
    double CommandContrast(CRuzaVisualManager* vm) {
        DrawCanvas canvas;
        const CRect column(0, 0, 120, 60);
        vm->OnFillRibbonMainPanelMenu(&canvas.dc, NULL, column);
        const COLORREF fill = canvas.At(60, 2);
        EXPECT_NE(fill, looksdraw::kDrawSentinel);
        CRuzaRibbonButton command;
        command.SetText(_T("Open"));
        command.SetRect(CRect(4, 10, 116, 50));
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
    InEveryStyle([this](auto* vm) { EXPECT_GE(CommandContrast(vm), 4.5); });
}

// The application menu's right pane (the recent files) is a light pane
// beside the command column in every style, the commands' text reading
// on it.
TEST_F(AppMenuTextTest, TheRightPaneIsLightUnderTheMenusTextInEveryStyle) {
    InEveryStyle([this](auto* vm) {
        DrawCanvas canvas;
        vm->OnFillRibbonMainPanelButtonsArea(&canvas.dc, NULL, CRect(0, 0, 118, 60));
        const COLORREF pane = canvas.At(60, 30);
        ASSERT_NE(pane, looksdraw::kDrawSentinel);
        CRuzaRibbonButton command;
        command.SetText(_T("Quarterly.pdf"));
        command.SetRect(CRect(4, 10, 116, 50));
        canvas.Clear();
        const COLORREF text = vm->OnFillRibbonButton(&canvas.dc, &command);
        ASSERT_NE(text, (COLORREF)-1);
        EXPECT_GE(Luminance(pane), 0.6);
        EXPECT_GE(Contrast(text, pane), 7.0);
    });
}

// The 2010 look's lines at the edges of an active context category lie on
// that category's panels: in each 2010 style and context colour they stand
// out from the panel back by 3:1.
TEST_F(AppMenuTextTest, ContextCategoryEdgesShowOnTheirPanelsInThe2010Styles) {
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE("2010 style " + std::to_string(style));
        auto* vm = Load2010(style);
        for (int color = 0; color < CRuzaVisualManager2010::kContextColors; ++color) {
            CRuzaRibbonContextColorSet2010& set = vm->m_ctrlRibbonContextCategory2010[color];
            if (!set.m_ctrlSeparator.IsValid()) continue;
            SCOPED_TRACE("context colour " + std::to_string(color));
            ASSERT_TRUE(set.m_ctrlPanel.IsValid());
            DrawCanvas canvas;
            set.m_ctrlPanel.Draw(&canvas.dc, CRect(0, 0, 120, 60), 0);
            const COLORREF back = canvas.At(60, 30);
            set.m_ctrlSeparator.Draw(&canvas.dc, CRect(10, 0, 110, 60), 0);
            EXPECT_GE(Contrast(canvas.At(10, 30), back), 3.0);
            EXPECT_GE(Contrast(canvas.At(109, 30), back), 3.0);
        }
    }
}

// A ribbon edit box is a light field in every style, its text reading on
// it; a disabled one too, its grey text at least 3:1.
TEST_F(AppMenuTextTest, EditBoxesAreLightFieldsWithReadableTextInEveryStyle) {
    InEveryStyle([](auto* vm) {
        for (const BOOL disabled : {FALSE, TRUE}) {
            SCOPED_TRACE(disabled ? "disabled" : "normal");
            CRuzaRibbonEdit edit(1, 60);
            edit.SetRect(CRect(10, 10, 110, 40));
            edit.SetState(CRuzaBaseRibbonElement::StateDisabled, disabled);
            DrawCanvas canvas;
            edit.OnDraw(&canvas.dc);
            const COLORREF field = canvas.At(90, 25);
            ASSERT_NE(field, looksdraw::kDrawSentinel);
            COLORREF text = vm->GetRibbonEditTextColor(&edit, FALSE, disabled);
            if (text == (COLORREF)-1) text = ::GetSysColor(COLOR_WINDOWTEXT);
            EXPECT_GE(Luminance(field), disabled ? 0.5 : 0.7);
            EXPECT_GE(Contrast(text, field), disabled ? 3.0 : 4.5);
        }
    });
}

// The worst contrast of the colour against the canvas at the points.
double WorstContrast(DrawCanvas& canvas, COLORREF text, std::initializer_list<CPoint> points) {
    double worst = 100.0;
    for (const CPoint& p : points) {
        const COLORREF back = canvas.At(p.x, p.y);
        EXPECT_NE(back, looksdraw::kDrawSentinel) << p.x << ", " << p.y;
        worst = std::min(worst, Contrast(text, back));
    }
    return worst;
}

// The 2010 look draws no box under an idle tab: an idle context tab's name
// lies on the bar's face, as the other tabs' names do, and reads there.
TEST_F(AppMenuTextTest, IdleContextTabsReadOnTheBarInThe2010Styles) {
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE("2010 style " + std::to_string(style));
        auto* vm = Load2010(style);
        CRuzaRibbonBar bar;
        auto* category = new CRuzaRibbonCategory(&bar, L"Format");  // the bar owns it
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        category->GetTab().SetRect(CRect(10, 10, 70, 34));
        for (int context = 1; context <= CRuzaVisualManager2010::kContextColors; ++context) {
            SCOPED_TRACE("context colour " + std::to_string(context));
            category->SetContext(category->GetContextID(), context);
            DrawCanvas canvas;
            canvas.dc.FillSolidRect(0, 0, 120, 60, GetGlobalData().colorBarFace);
            const COLORREF text = vm->OnDrawRibbonCategoryTab(&canvas.dc, &category->GetTab(), FALSE);
            EXPECT_GE(WorstContrast(canvas, text, {CPoint(40, 18), CPoint(40, 24), CPoint(40, 30)}), 4.5);
        }
    }
}

// A plain button's text and the caption on the panel of a plain category
// and of each context colour, and the active and the hot tab's text on its
// tab.
void ExpectContextTextsRead(CRuzaVisualManager* vm) {
    CRuzaRibbonBar bar;
    auto* category = new CRuzaRibbonCategory(&bar, L"Table");  // the bar owns it
    bar.AddCategory(category);
    category->GetTab().SetParentCategory(category);
    category->GetTab().SetRect(CRect(10, 10, 70, 34));
    CRuzaRibbonBarTestPeer::SetKeyTipLevel(bar, -1);
    CRuzaRibbonPanel panel(L"Layout"), other(L"Wmmmw");
    panel.SetParentCategory(category);
    other.SetParentCategory(category);
    CRuzaRibbonButton button;
    button.SetText(_T("Merge"));
    button.SetRect(CRect(10, 10, 60, 30));
    for (int context = 0; context <= 7; ++context) {
        SCOPED_TRACE("context colour " + std::to_string(context));
        category->SetContext(category->GetContextID(), context);
        DrawCanvas canvas;
        vm->OnDrawRibbonPanel(&canvas.dc, &panel, CRect(0, 0, 120, 60), CRect(0, 46, 120, 60));
        const COLORREF text = vm->OnFillRibbonButton(&canvas.dc, &button);
        ASSERT_NE(text, (COLORREF)-1);
        EXPECT_GE(WorstContrast(canvas, text, {CPoint(30, 12), CPoint(60, 24), CPoint(90, 36)}), 4.5) << "panel";
        // The caption's text: the pixels where two captions of other
        // letters differ are text in one and back in the other.
        std::vector<COLORREF> drawn[2];
        for (int i = 0; i < 2; ++i) {
            canvas.Clear();
            canvas.dc.SetBkMode(TRANSPARENT);  // as the bar paints
            CRuzaRibbonPanel& captioned = i == 0 ? panel : other;
            vm->OnDrawRibbonPanel(&canvas.dc, &captioned, CRect(0, 0, 120, 60), CRect(0, 46, 120, 60));
            vm->OnDrawRibbonPanelCaption(&canvas.dc, &captioned, CRect(0, 46, 120, 60));
            drawn[i] = canvas.Pixels();
        }
        // The text's solid pixels, inside the caption's edges.
        double best = 1.0;
        int differing = 0;
        for (int y = 47; y < 57; ++y)
            for (int x = 2; x < 118; ++x) {
                const size_t i = (size_t)y * 120 + x;
                if (drawn[0][i] == drawn[1][i]) continue;
                ++differing;
                best = std::max(best, Contrast(drawn[0][i], drawn[1][i]));
            }
        EXPECT_GT(differing, 5) << "caption";
        EXPECT_GE(best, 4.5) << "caption";

        canvas.Clear();
        const COLORREF tabText = vm->OnDrawRibbonCategoryTab(&canvas.dc, &category->GetTab(), TRUE);
        EXPECT_GE(WorstContrast(canvas, tabText, {CPoint(40, 18), CPoint(40, 24), CPoint(40, 30)}), 4.5) << "tab";
        // A tab under the mouse: its light box and its text (the 2010 look
        // draws no box of its own there).
        if (dynamic_cast<CRuzaVisualManager2010*>(vm) != nullptr) continue;
        category->GetTab().SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        canvas.Clear();
        const COLORREF hotText = vm->OnDrawRibbonCategoryTab(&canvas.dc, &category->GetTab(), FALSE);
        category->GetTab().SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        EXPECT_GE(WorstContrast(canvas, hotText, {CPoint(40, 18), CPoint(40, 24), CPoint(40, 30)}), 4.5)
            << "hot tab";
    }
    panel.SetParentCategory(NULL);
    other.SetParentCategory(NULL);
}

TEST_F(AppMenuTextTest, ContextPanelsAndTabsReadInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectContextTextsRead(vm); });
}

// Draws the look's status bar back over a 120 x 24 canvas; false when the
// look has no such back.
template <class Probe>
bool DrawStatusBarBack(Probe* probe, DrawCanvas& canvas) {
    lookstest::Member back = probe->Find("BARS/STATUSBAR/BACK");
    CRuzaControlRenderer** renderer = std::get_if<CRuzaControlRenderer*>(&back);
    if (renderer == nullptr) return false;
    (*renderer)->Draw(&canvas.dc, CRect(0, 0, 120, 24), 0);
    return true;
}

// A status pane's text on the status bar's back, normal and hot.
template <class Probe>
void ExpectStatusTextsRead(Probe* probe) {
    DrawCanvas canvas;
    ASSERT_TRUE(DrawStatusBarBack(probe, canvas)) << "the look has a status bar back";
    for (const BOOL hot : {FALSE, TRUE}) {
        SCOPED_TRACE(hot ? "hot pane" : "pane");
        CRuzaRibbonTab pane;
        pane.SetRect(CRect(10, 1, 90, 23));
        pane.SetState(CRuzaBaseRibbonElement::StateHighlighted, hot);
        const COLORREF text = probe->OnDrawRibbonContextCategoryTab(&canvas.dc, 0, &pane);
        EXPECT_GE(WorstContrast(canvas, text, {CPoint(30, 8), CPoint(50, 12), CPoint(70, 16)}), 4.5);
    }
}

TEST_F(AppMenuTextTest, StatusPanesReadInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectStatusTextsRead(vm); });
}

// The zoom slider's thumb shows on the status bar: its drawn picture
// includes the outline that sets it off the bar's back.
template <class Probe>
void ExpectZoomThumbShows(Probe* probe) {
    DrawCanvas canvas;
    ASSERT_TRUE(DrawStatusBarBack(probe, canvas)) << "the look has a status bar back";
    CZOROZevuziRlider slider;
    const CRect thumb(50, 6, 60, 18);
    std::vector<COLORREF> under;
    for (int y = thumb.top; y < thumb.bottom; ++y)
        for (int x = thumb.left; x < thumb.right; ++x) under.push_back(canvas.At(x, y));
    probe->OnDrawRibbonSliderThumb(&canvas.dc, &slider, thumb, FALSE, FALSE, FALSE);
    double best = 1.0;
    size_t i = 0;
    for (int y = thumb.top; y < thumb.bottom; ++y)
        for (int x = thumb.left; x < thumb.right; ++x) best = std::max(best, Contrast(canvas.At(x, y), under[i++]));
    EXPECT_GE(best, 1.5);
}

TEST_F(AppMenuTextTest, TheZoomThumbShowsOnTheStatusBarInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectZoomThumbShows(vm); });
}

// The status bar's extended area stands apart from the bar: a darker back
// in the active and the inactive state, the bar's text still read on it.
template <class Probe>
void ExpectExtendedStatusAreaApart(Probe* probe) {
    lookstest::Member back = probe->Find("BARS/STATUSBAR/BACK");
    lookstest::Member ext = probe->Find("BARS/STATUSBAR/BACK_EXT");
    lookstest::Member text = probe->Find("BARS/STATUSBAR/TextNormal");
    ASSERT_NE(std::get_if<CRuzaControlRenderer*>(&back), nullptr);
    ASSERT_NE(std::get_if<CRuzaControlRenderer*>(&ext), nullptr);
    ASSERT_NE(std::get_if<COLORREF*>(&text), nullptr);
    for (const int state : {0, 1}) {
        SCOPED_TRACE(state == 0 ? "active" : "inactive");
        DrawCanvas bar, area;
        (*std::get_if<CRuzaControlRenderer*>(&back))->Draw(&bar.dc, CRect(0, 0, 120, 24), state);
        (*std::get_if<CRuzaControlRenderer*>(&ext))->Draw(&area.dc, CRect(0, 0, 120, 24), state);
        for (const int y : {6, 12, 18}) {
            EXPECT_LT(Luminance(area.At(60, y)), Luminance(bar.At(60, y))) << y;
        }
        EXPECT_GE(WorstContrast(area, **std::get_if<COLORREF*>(&text), {CPoint(30, 8), CPoint(60, 12), CPoint(90, 16)}),
                  4.5);
    }
}

TEST_F(AppMenuTextTest, ExtendedStatusAreaStandsApartInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectExtendedStatusAreaApart(vm); });
}

// A checked menu item's back, drawn at the sizes an item's image box
// takes (narrower and taller than the image), keeps its frame in the middle
// of all four sides.
template <class Probe>
void ExpectCheckedItemBackFramed(Probe* probe) {
    lookstest::Member back = probe->Find("MENU/ItemBack");
    ASSERT_NE(std::get_if<CRuzaControlRenderer*>(&back), nullptr);
    for (const CSize size : {CSize(19, 20), CSize(22, 24), CSize(16, 16)}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        DrawCanvas canvas;
        (*std::get_if<CRuzaControlRenderer*>(&back))->Draw(&canvas.dc, CRect(0, 0, size.cx, size.cy), 0);
        const int midX = size.cx / 2, midY = size.cy / 2;
        const COLORREF inside = canvas.At(midX, midY);
        const COLORREF frame = canvas.At(midX, 0);
        EXPECT_NE(frame, inside);
        EXPECT_EQ(canvas.At(0, midY), frame);
        EXPECT_EQ(canvas.At(size.cx - 1, midY), frame);
        EXPECT_EQ(canvas.At(midX, size.cy - 1), frame);
    }
}

TEST_F(AppMenuTextTest, CheckedItemBackKeepsItsFrameInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectCheckedItemBackFramed(vm); });
}

// Each context colour's caption over the tabs, its name drawn as the
// caption draws itself: the name's most frequent colour (its ink, beside a
// shadow or edge pixels) against the back drawn under a blank name.
void ExpectContextCaptionsRead(CRuzaVisualManager*) {
    for (int context = 1; context <= 7; ++context) {
        SCOPED_TRACE("context colour " + std::to_string(context));
        std::vector<COLORREF> drawn[2];
        for (int i = 0; i < 2; ++i) {
            CRuzaRibbonContextCaption caption;
            caption.SetText(i == 0 ? _T("Picture tools") : _T(" "));
            caption.SetColor(context);
            caption.SetRect(CRect(0, 0, 120, 24));
            DrawCanvas canvas;
            canvas.dc.SetBkMode(TRANSPARENT);  // as the bar paints
            caption.OnDraw(&canvas.dc);
            drawn[i] = canvas.Pixels();
        }
        const std::vector<COLORREF>& text = drawn[0];
        const std::vector<COLORREF>& back = drawn[1];
        std::map<COLORREF, int> counts;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] != back[i]) ++counts[text[i]];
        ASSERT_FALSE(counts.empty());
        const COLORREF ink = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->first;
        std::vector<double> contrasts;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == ink && back[i] != ink) contrasts.push_back(Contrast(ink, back[i]));
        std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
        EXPECT_GE(contrasts[contrasts.size() / 2], 4.5);
    }
}

TEST_F(AppMenuTextTest, ContextCaptionsReadInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectContextCaptionsRead(vm); });
}

// The backstage view's commands on the column the 2010 look fills for
// them: plain, hot and pressed.
TEST_F(AppMenuTextTest, BackstageCommandsReadInEvery2010Style) {
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE("2010 style " + std::to_string(style));
        looksdraw::LookProbe2010* probe = Load2010(style);
        lookstest::Member back = probe->Find("RIBBON/BACKSTAGE/PANEL_BACK");
        ASSERT_NE(std::get_if<CRuzaControlRenderer*>(&back), nullptr);
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(state == 0 ? "plain" : state == 1 ? "hot" : "pressed");
            DrawCanvas canvas;
            (*std::get_if<CRuzaControlRenderer*>(&back))->Draw(&canvas.dc, CRect(0, 0, 120, 60), 0);
            CRuzaRibbonButton command;
            command.SetText(_T("Save"));
            command.SetRect(CRect(4, 10, 116, 40));
            command.SetBackstageViewMode();
            command.SetState(CRuzaBaseRibbonElement::StateHighlighted, state > 0);
            command.SetState(CRuzaBaseRibbonElement::StatePressed, state == 2);
            const COLORREF text = probe->OnFillRibbonButton(&canvas.dc, &command);
            EXPECT_GE(WorstContrast(canvas, text, {CPoint(30, 18), CPoint(60, 25), CPoint(90, 32)}), 4.5);
        }
    }
}

// A bar's text colour against both ends of the gradient its back runs
// through.
template <class Probe>
void ExpectBarTextsRead(Probe* probe) {
    for (const std::string bar : {"BARS/TOOLBAR/", "BARS/MENUBAR/"}) {
        SCOPED_TRACE(bar);
        const lookstest::Member text = probe->Find(bar + "TextNormal");
        ASSERT_NE(std::get_if<COLORREF*>(&text), nullptr);
        for (const char* end : {"GradientLight", "GradientDark"}) {
            const lookstest::Member back = probe->Find(bar + end);
            ASSERT_NE(std::get_if<COLORREF*>(&back), nullptr);
            EXPECT_GE(Contrast(**std::get_if<COLORREF*>(&text), **std::get_if<COLORREF*>(&back)), 4.5) << end;
        }
    }
}

TEST_F(AppMenuTextTest, BarTextsReadInEveryStyle) {
    InEveryStyle([](auto* vm) { ExpectBarTextsRead(vm); });
}

}  // namespace
