// The glyphs of the styles we make, drawn by the look's own operations in
// every Office style: the image of an element without one (auto-hide
// tabs, collapsed panels, quick access copies) is a filled disc, greyed
// when disabled; menu checks, radio marks and pins show dark on the light
// menus and lists of every style, the pin lying when not pinned and
// standing when pinned; the show-all item is a light box with a dark sign;
// a hot or pressed caption button shows its glyph on the look's hot fill;
// grips, launch, minimize, backstage and caption-button glyphs read on the
// fills they are drawn on; separators are one visible thin line.
#include "LookDraw.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using lookstest::LookProbe2010;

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

// How many pixels of a drawing stand out from its fill by `ratio` or more
// (4.5: as a text reads), the fill of a row being its most common colour.
int StandingOut(DrawCanvas& canvas, const CRect& rect, double ratio = 4.5) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::map<COLORREF, int> seen;
        for (int x = rect.left; x < rect.right; ++x) ++seen[canvas.At(x, y)];
        const COLORREF fill =
            std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        for (int x = rect.left; x < rect.right; ++x)
            if (looksdraw::Contrast(canvas.At(x, y), fill) >= ratio) ++count;
    }
    return count;
}

// A line of pixels across a drawing on a fill: how many of them the
// drawing changed (how thick a separator crossing it is) and how many
// stand out from the fill by 3:1 or more (a visible one gives one).
struct Cut {
    int changed = 0;
    int standing = 0;
};
Cut CutAcross(DrawCanvas& canvas, CPoint from, CSize step, int count, COLORREF fill) {
    Cut cut;
    for (int i = 0; i < count; ++i) {
        const COLORREF c = canvas.At(from.x + i * step.cx, from.y + i * step.cy);
        if (c != fill) ++cut.changed;
        if (looksdraw::Contrast(c, fill) >= 3.0) ++cut.standing;
    }
    return cut;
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
    // A frame's caption button, enabled, not of an MDI child.
    void DrawCaptionButton(CRuzaVisualManager& drawn, DrawCanvas& canvas, CRect rect, UINT command, int state,
                           BOOL small, BOOL active) {
        if (drawn.IsKindOf(RUNTIME_CLASS(LookProbe2010)))
            static_cast<LookProbe2010&>(drawn).DrawNcCaptionButton(&canvas.dc, rect, command, state, small, active,
                                                                   FALSE, TRUE);
        else
            static_cast<LookProbe&>(drawn).DrawNcCaptionButton(&canvas.dc, rect, command, state, small, active,
                                                               FALSE, TRUE);
    }
    // A member of the active look by its path; NULL when the style has none.
    template <class T>
    T* Find(CRuzaVisualManager& drawn, const std::string& path) {
        const lookstest::Member member = drawn.IsKindOf(RUNTIME_CLASS(LookProbe2010))
                                             ? static_cast<LookProbe2010&>(drawn).Find(path)
                                             : static_cast<LookProbe&>(drawn).Find(path);
        T* const* found = std::get_if<T*>(&member);
        return found != nullptr ? *found : nullptr;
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
        // As wide as the base look's disc (11 pixels), not a speck in the
        // collapsed panel's icon frame.
        for (const int left : {0, 20}) {
            int across = 0;
            for (int x = left; x < left + 16; ++x) across += canvas.At(x, 8) != looksdraw::kDrawSentinel ? 1 : 0;
            EXPECT_GE(across, 10) << "disc at " << left;
        }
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

TEST_F(GlyphArtPaintTest, GripsAndRibbonGlyphsReadOnTheirFills) {
    InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        const CRect rect(0, 0, 60, 16);
        auto* toolbarBack = Find<COLORREF>(drawn, "BARS/TOOLBAR/GradientDark");
        ASSERT_NE(toolbarBack, nullptr);
        CRuzaRibbonLaunchButton launch;
        launch.SetRect(CRect(0, 0, 14, 14));
        // Where the glyph lies, inside the frames the fills have.
        const CRect inner(2, 2, 58, 14), button(3, 3, 11, 11);
        const struct {
            const char* what;
            std::function<void()> draw;
            CRect probe;
            bool is2010;
        } glyphs[] = {
            {"gripper", [&] { canvas.dc.FillSolidRect(rect, *toolbarBack);
                              drawn.OnDrawBarGripper(&canvas.dc, CRect(0, 0, 8, 16), TRUE, NULL); }, rect, false},
            {"tear-off", [&] { drawn.OnDrawTearOffCaption(&canvas.dc, rect, FALSE); }, inner, false},
            {"resize grip", [&] { drawn.OnDrawMenuResizeBar(&canvas.dc, rect, 1); }, inner, false},
            {"resize mark", [&] { drawn.OnDrawMenuResizeBar(&canvas.dc, rect, 2); }, inner, false},
            {"launch", [&] { drawn.OnDrawRibbonLaunchButton(&canvas.dc, &launch, NULL); }, button, false},
            {"launch pressed", [&] {
                 launch.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
                 launch.SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
                 drawn.OnDrawRibbonLaunchButton(&canvas.dc, &launch, NULL);
                 launch.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
                 launch.SetState(CRuzaBaseRibbonElement::StatePressed, FALSE); }, button, false},
            {"minimize", [&] {
                 Find<CRuzaControlRenderer>(drawn, "MAINWND/CAPTION/BORDER")->Draw(&canvas.dc, rect, 0);
                 drawn.OnDrawRibbonMinimizeButtonImage(&canvas.dc, &launch, FALSE); }, button, true},
            {"backstage view", [&] {
                 Find<CRuzaControlRenderer>(drawn, "RIBBON/BACKSTAGE/BUTTON_VIEW")->Draw(&canvas.dc, rect, 1);
                 Find<CRuzaToolBarImages>(drawn, "RIBBON/BACKSTAGE/BUTTON_VIEW_ICON")
                     ->DrawAligned(&canvas.dc, rect, 0, CRuzaToolBarImages::alignFar,
                                   CRuzaToolBarImages::alignCentre); },
             inner, true},
        };
        for (const auto& glyph : glyphs) {
            if (glyph.is2010 && !drawn.IsKindOf(RUNTIME_CLASS(LookProbe2010))) continue;
            canvas.Clear();
            glyph.draw();
            EXPECT_GE(StandingOut(canvas, glyph.probe), 3) << glyph.what;
        }
    });
}

// The marks of the selected backstage view and list item: drawn at the
// right edge of a selected view, they stand out over most of the image's
// height and several columns, not as a speck.
TEST_F(GlyphArtPaintTest, BackstageMarksAreAsTallAsTheirImages) {
    InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        if (!drawn.IsKindOf(RUNTIME_CLASS(LookProbe2010))) return;
        const CRect rect(0, 0, 100, 40);
        for (const char* mark : {"RIBBON/BACKSTAGE/BUTTON_VIEW_ICON", "RIBBON/BACKSTAGE/BUTTON_LIST_ICON"}) {
            SCOPED_TRACE(mark);
            canvas.Clear();
            auto* view = Find<CRuzaControlRenderer>(drawn, "RIBBON/BACKSTAGE/BUTTON_VIEW");
            ASSERT_NE(view, nullptr);
            view->Draw(&canvas.dc, rect, 1);
            const std::vector<COLORREF> plain = canvas.Pixels();
            CRuzaToolBarImages* image = Find<CRuzaToolBarImages>(drawn, mark);
            ASSERT_NE(image, nullptr);
            image->DrawAligned(&canvas.dc, rect, 0, CRuzaToolBarImages::alignFar, CRuzaToolBarImages::alignCentre);
            // Rows and columns the mark changed so that it stands out.
            int rows = 0, widest = 0;
            for (int y = rect.top; y < rect.bottom; ++y) {
                int wide = 0;
                for (int x = rect.right - 12; x < rect.right; ++x)
                    if (looksdraw::Contrast(canvas.At(x, y), plain[y * 120 + x]) >= 3.0) ++wide;
                if (wide > 0) ++rows;
                widest = std::max(widest, wide);
            }
            EXPECT_GE(rows, 12);
            EXPECT_GE(widest, 6);
        }
    });
}

TEST_F(GlyphArtPaintTest, CaptionButtonGlyphsReadOnTheirFillsInEveryState) {
    InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        auto* caption = Find<CRuzaControlRenderer>(drawn, "MAINWND/CAPTION/BORDER");
        ASSERT_NE(caption, nullptr);
        const struct {
            const char* what;
            int state;
            BOOL active;
            double ratio;  // an inactive caption's glyph is quieter
        } states[] = {{"active", 0, TRUE, 4.5}, {"hot", 1, TRUE, 4.5}, {"pressed", 2, TRUE, 4.5},
                      {"inactive", 0, FALSE, 3.0}};
        for (const UINT command : {SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE}) {
            for (const auto& s : states) {
                SCOPED_TRACE(s.what);
                canvas.Clear();
                CRect rect(0, 0, 23, 21);
                caption->Draw(&canvas.dc, CRect(0, 0, 40, 21), s.active ? 0 : 1);
                DrawCaptionButton(drawn, canvas, rect, command, s.state, FALSE, s.active);
                EXPECT_GE(StandingOut(canvas, CRect(3, 3, 20, 18), s.ratio), 6) << "command " << command;
            }
        }
    });
}

TEST_F(GlyphArtPaintTest, SeparatorsAreOneVisibleThinLine) {
    InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        // Ribbon separators lie on the light panels and tab row.
        const COLORREF panel = *Find<COLORREF>(drawn, "BARS/TOOLBAR/GradientDark");
        CRuzaRibbonBar ribbon;
        const struct {
            const char* what;
            std::function<void()> draw;
        } across[] = {
            {"ribbon separator", [&] { drawn.OnDrawSeparator(&canvas.dc, &ribbon, CRect(10, 0, 16, 30), FALSE); }},
            {"tab separator", [&] {
                 Find<CRuzaControlRenderer>(drawn, "RIBBON/CATEGORY/TAB_SEPARATOR")->Draw(&canvas.dc,
                                                                                         CRect(10, 0, 12, 30), 0); }},
        };
        for (const auto& separator : across) {
            canvas.dc.FillSolidRect(0, 0, 120, 60, panel);
            separator.draw();
            EXPECT_EQ(CutAcross(canvas, CPoint(0, 15), CSize(1, 0), 40, panel).standing, 1) << separator.what;
        }
        if (!drawn.IsKindOf(RUNTIME_CLASS(LookProbe2010))) return;
        // After a group of buttons: the group separator's picture over the
        // whole strip it is given.
        const CRect strip(10, 0, 10 + drawn.GetRibbonElementExtraMargin(), 30);
        canvas.dc.FillSolidRect(0, 0, 120, 60, panel);
        drawn.OnDrawRibbonPanelSeparatorEx(&canvas.dc, strip);
        DrawCanvas whole;
        whole.dc.FillSolidRect(0, 0, 120, 60, panel);
        Find<CRuzaControlRenderer>(drawn, "RIBBON/PANEL/BUTTONS/BUTTON_GROUP_SEPARATOR")->Draw(&whole.dc, strip, 0);
        EXPECT_TRUE(canvas.Pixels() == whole.Pixels()) << "group separator";
        // The popup menu's separator: one row across the menu's white.
        canvas.Clear();
        static_cast<LookProbe2010&>(drawn).DrawImageSeparator(&canvas.dc, CRect(0, 10, 60, 20), TRUE);
        const Cut menu = CutAcross(canvas, CPoint(30, 10), CSize(0, 1), 10, canvas.At(30, 10));
        EXPECT_EQ(menu.standing, 1) << "menu separator";
    });
}

TEST_F(GlyphArtPaintTest, HelpButtonShowsAHookOverADotApartFromIt) {
    InEveryStyle(false, [&](CRuzaVisualManager& drawn, DrawCanvas& canvas) {
        for (const BOOL small : {FALSE, TRUE}) {
            SCOPED_TRACE(small ? "small" : "large");
            canvas.Clear();
            const CRect rect(0, 0, 23, 21);
            Find<CRuzaControlRenderer>(drawn, "MAINWND/CAPTION/BORDER")->Draw(&canvas.dc, CRect(0, 0, 40, 21), 0);
            DrawCaptionButton(drawn, canvas, rect, SC_CONTEXTHELP, 0, small, TRUE);
            // The glyph's pixels on each row, top to bottom.
            std::vector<int> ink;
            for (int y = 3; y < 18; ++y) ink.push_back(StandingOut(canvas, CRect(3, y, 20, y + 1)));
            const auto first = std::find_if(ink.begin(), ink.end(), [](int n) { return n > 0; });
            const auto last = std::find_if(ink.rbegin(), ink.rend(), [](int n) { return n > 0; }).base() - 1;
            ASSERT_LT(first, last);
            EXPECT_NE(std::find(first, last, 0), last) << "the dot stands apart";
            EXPECT_GT(*std::max_element(first, last), *last) << "the hook is wider than the dot";
        }
    });
}

}  // namespace
