// The Office 2007 look drawing the ribbon's buttons and controls: split and
// group buttons by state at style types 10 and 20, plain and collapsed-panel
// buttons, the progress bar, key tips and the fallbacks.
#include "LookDraw.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "VisualManagerHarness.h"
#include "tests/ui/ribbon/RibbonProgressBarTestPeer.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

#include <climits>

namespace {

using looksdraw::DrawCanvas;
using looksdraw::ExpectSameDrawings;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::Member;

// Gives a renderer one colour per image. The green value tells the renderers apart and the
// position tells the images apart, so one probed pixel shows both which renderer drew and which of
// its images it took.
std::vector<COLORREF> ButtonTags(int count, int green) { return looksdraw::TagRow(count, green, 9); }
// The colour ButtonTags gives image number index. Both functions have to pass the same last
// argument, 9, or no probe would match what the renderers draw.
COLORREF ButtonTag(int index, int green) { return looksdraw::TagAt(index, green, 9); }

// A default-panel button for the collapsed-panel cases.
class PanelButton : public CRuzaRibbonButton {
public:
    // The collapsed-panel test relies on this answer: its button is expected in the colours of
    // BUTTON_DEFAULT or of a context set, not in those of BUTTON_NORMAL_S.
    BOOL IsDefaultPanelButton() const override { return TRUE; }
};

// Holds style 0 with its button images swapped for tag colours, a split button with fixed halves
// and a canvas. The test framework builds a new fixture for each test, so states set on the split
// button carry over between the cases of one test but not between tests.
class RibbonButtonsDrawTest : public LookDrawTest {
protected:
    // The look has to be loaded before its renderers are replaced: the Member lookups below write
    // into the loaded look, and a later Load would leave the tests without their tags.
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        // The position in this list decides the green tag, 100 plus the index, and the tests write
        // those numbers out: BUTTON_MENU_H_C is 100, BUTTON_GROUPMENU_F_C 102, BUTTON_GROUP_S 108,
        // BUTTON_NORMAL_S 112 and BUTTON_DEFAULT 113. Add new paths at the end, because one put in
        // the middle shifts the tags after it.
        const char* paths[] = {"BUTTON_MENU_H_C", "BUTTON_MENU_H_M", "BUTTON_GROUPMENU_F_C", "BUTTON_GROUPMENU_F_M",
                               "BUTTON_GROUPMENU_M_C", "BUTTON_GROUPMENU_M_M", "BUTTON_GROUPMENU_L_C",
                               "BUTTON_GROUPMENU_L_M", "BUTTON_GROUP_S", "BUTTON_GROUP_F", "BUTTON_GROUP_M",
                               "BUTTON_GROUP_L", "BUTTON_NORMAL_S", "BUTTON_DEFAULT"};
        // Seven images, since the highest index expected anywhere is 6, for the command part of a
        // grouped split button at style type 20.
        for (int i = 0; i < (int)(sizeof(paths) / sizeof(paths[0])); ++i)
            MakeSolidRenderer(Member<CRuzaControlRenderer>(look, std::string("RIBBON/PANEL/BUTTONS/") + paths[i]),
                              ButtonTags(7, 100 + i), 2, 12, 12);
        // The context sets are tagged from 150 up, clear of the 100 to 113 used above. Three
        // images are enough here, as the collapsed-panel test looks for image 1.
        for (int i = 0; i < LookProbe::kContextColors; ++i)
            MakeSolidRenderer(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlBtnDefault, ButtonTags(3, 150 + i));
        // The halves are set by hand through the peer, so no layout pass is needed. They meet at x
        // = 50 without overlapping, which puts the probes at x = 30 and x = 60 in the middle of
        // the command and the menu part.
        split.SetRect(CRect(10, 10, 70, 40));
        CRuzaRibbonButtonTestPeer::SetCommandRect(split, CRect(10, 10, 50, 40));
        CRuzaRibbonButtonTestPeer::SetMenuRect(split, CRect(50, 10, 70, 40));
    }
    // The images of the command part (probed at 30, 25) and the menu part
    // (at 60, 25); -1 for nothing drawn.
    std::pair<int, int> DrawSplit(int greenCommand, int greenMenu) {
        // Clearing first matters: with the picture of the case before still there, a part that
        // draws nothing would be taken for one that does.
        canvas.Clear();
        look->OnFillRibbonButton(&canvas.dc, &split);
        // Gives the image index found at x, -1 for an untouched canvas and -2 for a colour that is
        // not in the expected renderer. A part drawn from the wrong renderer therefore fails as -2
        // and does not pass for an empty one.
        auto which = [this](int x, int green) {
            const COLORREF c = canvas.At(x, 25);
            if (c == kDrawSentinel) return -1;
            for (int i = 0; i < 7; ++i)
                if (c == ButtonTag(i, green)) return i;
            return -2;
        };
        // The order is command, then menu, the same as in the type10 and type20 pairs of the case
        // tables.
        return {which(30, greenCommand), which(60, greenMenu)};
    }
    // Shared by the cases of a test, so a case has to set each flag its table varies, also those
    // that are FALSE.
    CRuzaRibbonButton split;
    DrawCanvas canvas;
};

// One row of the split-button table: the flags to set, then the expected image indices as
// {command, menu} for style types 10 and 20, with -1 for a part that stays undrawn.
struct SplitCase {
    const char* name;
    BOOL highlighted, cmdHi, menuHi, pressed, checked, dropped, focused;
    int type10[2], type20[2];
};

// Checks how the two halves differ. At type 10 a hot button lights both halves with image 0. At
// type 20 the half that is not hot takes an image of its own, 4 for the menu part and 5 for the
// command part: "command hot" gives {0, 0} at type 10 but {0, 4} at type 20, and "menu hot" gives
// {5, 0}.
TEST_F(RibbonButtonsDrawTest, SplitButtonImagesByStateAtStyleTypes10And20) {
    // Checked and dropped-down meet in "dropped checked": at type 10 the checked image wins on the
    // command part, 2 in place of 4, while at type 20 it stays at 5 with or without the check. A
    // focused button with neither half hot looks hot at type 10, {0, 0}, and takes both not-hot
    // images at type 20, {5, 4}.
    const SplitCase cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, {-1, -1}, {-1, -1}},
        {"command hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, {0, 0}, {0, 4}},
        {"menu hot", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, {0, 0}, {5, 0}},
        {"command pressed", TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, {1, 0}, {1, 4}},
        {"checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, {2, 2}, {2, 2}},
        {"checked command hot", TRUE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, {3, 3}, {3, 4}},
        {"dropped", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, {4, 2}, {5, 2}},
        {"dropped checked", FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE, {2, 2}, {5, 2}},
        {"focused", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, {0, 0}, {5, 4}},
    };
    for (int type : {10, 20}) {
        // The type is changed on the loaded look without loading again, so the tagged renderers
        // stay in place and differences between the two rounds come from the type alone.
        look->m_nType = type;
        for (const SplitCase& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " " << c.name);
            // The highlight of the whole button and the highlights of its halves are separate
            // flags. In "menu hot" the button is highlighted and the menu half too, but the
            // command half is not.
            split.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
            CRuzaRibbonButtonTestPeer::SetCommandHighlighted(split, c.cmdHi);
            CRuzaRibbonButtonTestPeer::SetMenuHighlighted(split, c.menuHi);
            split.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
            split.SetState(CRuzaBaseRibbonElement::StateChecked, c.checked);
            split.SetState(CRuzaBaseRibbonElement::StateDroppedDown, c.dropped);
            split.SetState(CRuzaBaseRibbonElement::StateFocused, c.focused);
            const int* want = type == 10 ? c.type10 : c.type20;
            // 100 and 101 are the tags of BUTTON_MENU_H_C and BUTTON_MENU_H_M, the renderers a
            // split button outside a group is expected to use.
            EXPECT_EQ(DrawSplit(100, 101), std::make_pair(want[0], want[1]));
        }
    }
}

// Checks the two choices made for a split button inside a group: the location picks the pair of
// renderers, the state picks the image in them. The state results are the same at each location,
// so one table of cases serves the four places.
TEST_F(RibbonButtonsDrawTest, GroupSplitButtonsByLocationAndState) {
    struct Case {
        const char* name;
        BOOL highlighted, cmdHi, menuHi, pressed, checked, dropped, disabled;
        int type10[2], type20[2];
    };
    // Image 0 is the resting state here, which a split button outside a group leaves undrawn, so a
    // hot command is 1 and not 0. The parts also behave differently: "checked" marks the command
    // part alone, {3, 0}, and "dropped" at type 10 marks the menu part alone, {0, 3}. Disabled
    // hides the check: {0, 0} at type 10 and the not-hot images {5, 4} at type 20.
    const Case cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, {0, 0}, {0, 0}},
        {"command hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, {1, 1}, {1, 5}},
        {"menu hot", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, {1, 1}, {6, 1}},
        {"command pressed", TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, {2, 1}, {2, 5}},
        {"checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, {3, 0}, {3, 0}},
        {"checked command hot", TRUE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, {4, 1}, {4, 5}},
        {"dropped", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, {0, 3}, {6, 3}},
        {"disabled checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, {0, 0}, {5, 4}},
    };
    // Location: command renderer, menu renderer (their green tags).
    const struct {
        // Location 1 has no pair of its own: its command part comes from BUTTON_GROUPMENU_F_C
        // (102), as at location 2, and its menu part from BUTTON_GROUPMENU_L_M (107), as at
        // location 3. Location 4 uses the BUTTON_GROUPMENU_M pair, 104 and 105.
        int location, cmd, menu;
    } places[] = {{1, 102, 107}, {2, 102, 103}, {3, 106, 107}, {4, 104, 105}};
    for (int type : {10, 20}) {
        look->m_nType = type;
        for (const auto& place : places) {
            split.SetLocation(place.location);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << type << " location " << place.location << " " << c.name);
                split.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
                CRuzaRibbonButtonTestPeer::SetCommandHighlighted(split, c.cmdHi);
                CRuzaRibbonButtonTestPeer::SetMenuHighlighted(split, c.menuHi);
                split.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
                split.SetState(CRuzaBaseRibbonElement::StateChecked, c.checked);
                split.SetState(CRuzaBaseRibbonElement::StateDroppedDown, c.dropped);
                // Disabled takes the place that focused has in the other split table. Focus is not
                // touched in this test, so it keeps the value the new fixture's button starts
                // with.
                split.SetState(CRuzaBaseRibbonElement::StateDisabled, c.disabled);
                const int* want = type == 10 ? c.type10 : c.type20;
                EXPECT_EQ(DrawSplit(place.cmd, place.menu), std::make_pair(want[0], want[1]));
            }
        }
    }
}

// Checks a button without a menu part. In a group the image index is one higher than outside,
// because a grouped button draws its resting state as image 0 while a lone one draws nothing: hot
// is 0 alone and 1 in a group, checked and hot is 3 and 4.
TEST_F(RibbonButtonsDrawTest, PlainAndGroupButtonsByState) {
    CRuzaRibbonButton button;
    button.SetRect(CRect(10, 10, 50, 26));  // low enough for BUTTON_NORMAL_S
    struct Case {
        BOOL highlighted, pressed, checked;
        int plain, group;
    };
    // A plain button only pressed (the mouse left it) draws nothing.
    const Case cases[] = {{FALSE, FALSE, FALSE, -1, 0}, {TRUE, FALSE, FALSE, 0, 1}, {TRUE, TRUE, FALSE, 1, 2},
                          {FALSE, TRUE, FALSE, -1, 0},  {FALSE, FALSE, TRUE, 2, 3}, {TRUE, FALSE, TRUE, 3, 4}};
    // The locations do not follow the order of the path list: location 3 uses BUTTON_GROUP_L (111)
    // and location 4 uses BUTTON_GROUP_M (110). Location 0 is a button outside a group, drawn from
    // BUTTON_NORMAL_S (112).
    const struct {
        int location, green;
    } places[] = {{0, 112}, {1, 108}, {2, 109}, {3, 111}, {4, 110}};
    for (const auto& place : places) {
        button.SetLocation(place.location);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << place.location << c.highlighted << c.pressed << c.checked);
            // One button serves all rounds, so the three flags are written each time. The pressed
            // flag of one case would otherwise still hold in the next.
            button.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
            button.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
            button.SetState(CRuzaBaseRibbonElement::StateChecked, c.checked);
            canvas.Clear();
            look->OnFillRibbonButton(&canvas.dc, &button);
            const int want = place.location == 0 ? c.plain : c.group;
            // -1 has no tag colour, so it is turned into the canvas's untouched colour, which also
            // proves that nothing was painted at the middle of the button.
            EXPECT_EQ(canvas.At(30, 18), want == -1 ? kDrawSentinel : ButtonTag(want, place.green));
        }
    }
}

// Checks which set a highlighted collapsed-panel button takes. The look reaches the context colour
// through the button's parent category, so the button needs that link although it sits in no
// panel.
TEST_F(RibbonButtonsDrawTest, CollapsedPanelButtonsTakeTheContextSet) {
    CRuzaRibbonBar bar;
    auto* category = new CRuzaRibbonCategory(&bar, L"Format");
    bar.AddCategory(category);
    PanelButton button;
    button.SetRect(CRect(10, 5, 60, 55));
    button.SetParentCategory(category);
    // Colour 3 is the one value here with a context set. 0 is expected to give the ordinary
    // button, and so are 8 and -1, which must not be used as an index into the context renderers.
    for (int color : {0, 3, 8, -1}) {
        SCOPED_TRACE(color);
        // The category's present context ID is passed back unchanged, so only the colour differs
        // between the rounds.
        category->SetContext(category->GetContextID(), color);
        button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        canvas.Clear();
        look->OnFillRibbonButton(&canvas.dc, &button);
        // Context colours count from 1 and the renderers from 0: colour 3 is renderer 2, tagged
        // 150 + 2 = 152. The others fall back to BUTTON_DEFAULT, tagged 113.
        const int green = color == 3 ? 152 : 113;
        EXPECT_EQ(canvas.At(35, 30), ButtonTag(1, green));
    }
    // Locals are destroyed in reverse order, the button before the bar. Cutting the link first
    // means that neither destructor runs while the button still points at the category.
    button.SetParentCategory(NULL);
}

// Calls the index calculation directly, as the full int range and the image counts are easier to
// check on numbers than on pixels. The result has to lie between 0 and images - 1, or be -1 when
// there is nothing to draw.
TEST_F(RibbonButtonsDrawTest, MarqueeIndexInSixtyFourBitsWithoutImageForEmptyRanges) {
    struct Case {
        int images, minimum, maximum, position, index;
    };
    // From INT_MIN to INT_MAX is 4294967295 steps, too many for 32 bits, and position 0 lies
    // 2147483648 above the minimum, which is half way and so image 5 of 10. Positions outside the
    // range stop at its ends, 500 at image 9 and -5 at image 0. The maximum itself gives 9, not
    // 10, which would be past the last image. Ranges 5..4 and 7..7 and a count of 0 give -1.
    const Case cases[] = {
        {10, 0, 99, 50, 5},          {10, 0, 99, 0, 0},           {10, 0, 99, 99, 9},
        {10, 0, 99, 500, 9},         {10, 0, 99, -5, 0},          {10, INT_MIN, INT_MAX, 0, 5},
        {10, INT_MIN, INT_MAX, INT_MAX, 9}, {10, INT_MIN, INT_MAX, INT_MIN, 0}, {10, 5, 4, 5, -1},
        {10, 5, 4, 100, -1},         {10, 7, 7, 7, -1},           {10, 7, 7, 100, -1},
        {0, 0, 99, 50, -1},          {1, 0, 99, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << " " << c.minimum << ".." << c.maximum << " @" << c.position);
        EXPECT_EQ(LookProbe::MarqueeImageIndex(c.images, c.minimum, c.maximum, c.position), c.index);
    }
}

// The four renderers have one image each and the tags 200 for the back, 201 for the fill, 202 for
// its leading edge and 203 for the marquee, so a pixel tells which layer lies on top there.
TEST_F(RibbonButtonsDrawTest, ProgressBarFillEdgeAndMarquee) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/STATUS/PROGRESS/BACK"), ButtonTags(1, 200), 1, 6, 6);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/STATUS/PROGRESS/NORMAL"), ButtonTags(1, 201), 1, 6, 6);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/STATUS/PROGRESS/NORMAL_EXT"), ButtonTags(1, 202), 1, 4,
                      6);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "RIBBON/STATUS/PROGRESS/INFINITY"), ButtonTags(1, 203), 1, 6,
                      6);
    CRuzaRibbonProgressBar progress(1, 100);
    CRuzaRibbonProgressBarTestPeer::SetRange(progress, 0, 100);
    const CRect bar(0, 0, 102, 20);
    // Position at the minimum, empty chunk: the back only.
    CRuzaRibbonProgressBarTestPeer::SetPos(progress, 0);
    // The chunk from x = 1 to x = 1 has no width. The next step uses the same chunk with another
    // position, which shows that the position, not the chunk's width, decides whether the edge is
    // drawn.
    look->OnDrawRibbonProgressBar(&canvas.dc, &progress, bar, CRect(1, 1, 1, 19), FALSE);
    EXPECT_EQ(canvas.At(10, 10), ButtonTag(0, 200));
    // Above the minimum with an empty chunk: the leading edge at the start.
    CRuzaRibbonProgressBarTestPeer::SetPos(progress, 1);
    canvas.Clear();
    look->OnDrawRibbonProgressBar(&canvas.dc, &progress, bar, CRect(1, 1, 1, 19), FALSE);
    // The edge starts where the chunk ends, here at x = 1, so x = 2 lies in it and x = 10 is
    // already back.
    EXPECT_EQ(canvas.At(2, 10), ButtonTag(0, 202));
    EXPECT_EQ(canvas.At(10, 10), ButtonTag(0, 200));
    // Half: the fill up to the chunk, the edge after it, the back beyond.
    CRuzaRibbonProgressBarTestPeer::SetPos(progress, 50);
    canvas.Clear();
    look->OnDrawRibbonProgressBar(&canvas.dc, &progress, bar, CRect(1, 1, 51, 19), FALSE);
    // The chunk ends at x = 51: 25 is inside the fill, 52 just behind its end in the edge, and 80
    // beyond both.
    EXPECT_EQ(canvas.At(25, 10), ButtonTag(0, 201));
    EXPECT_EQ(canvas.At(52, 10), ButtonTag(0, 202));
    EXPECT_EQ(canvas.At(80, 10), ButtonTag(0, 200));
    // Marquee: inverted and empty ranges draw the back only; a wide range draws.
    const struct {
        // The positions 9 and 100 lie above their unusable ranges 5..4 and 7..7, so a look that
        // compared only the position with the minimum would go on and draw the marquee.
        int minimum, maximum, position;
        bool marquee;
    } marquee[] = {{INT_MIN, INT_MAX, 0, true}, {5, 4, 9, false}, {7, 7, 100, false}, {0, 99, 50, true}};
    for (const auto& m : marquee) {
        SCOPED_TRACE(testing::Message() << m.minimum << ".." << m.maximum);
        CRuzaRibbonProgressBarTestPeer::SetRange(progress, m.minimum, m.maximum);
        CRuzaRibbonProgressBarTestPeer::SetPos(progress, m.position);
        canvas.Clear();
        // For a marquee the chunk is passed empty, so the block has to be worked out from the
        // range, the position and the renderer's image count.
        look->OnDrawRibbonProgressBar(&canvas.dc, &progress, bar, CRect(), TRUE);
        EXPECT_EQ(canvas.At(50, 10), m.marquee ? ButtonTag(0, 203) : ButtonTag(0, 200));
    }
    // A marquee renderer without images draws nothing more.
    Member<CRuzaControlRenderer>(look, "RIBBON/STATUS/PROGRESS/INFINITY").CleanUp();
    // The range is a usable one again and the last case left the position at 50, so the missing
    // images are the only reason left for drawing just the back.
    CRuzaRibbonProgressBarTestPeer::SetRange(progress, 0, 99);
    canvas.Clear();
    look->OnDrawRibbonProgressBar(&canvas.dc, &progress, bar, CRect(), TRUE);
    EXPECT_EQ(canvas.At(50, 10), ButtonTag(0, 200));
}

// Checks that the kind of gallery button picks the renderer and the state picks one of its four
// images: resting, hot, pressed, disabled.
TEST_F(RibbonButtonsDrawTest, GalleryButtonsByKindAndState) {
    const char* paths[] = {"BUTTON_PNL_T", "BUTTON_PNL_M", "BUTTON_PNL_B"};
    for (int i = 0; i < 3; ++i)
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, std::string("RIBBON/PANEL/BUTTONS/") + paths[i]),
                          ButtonTags(4, 180 + i));
    struct Case {
        BOOL highlighted, pressed, disabled;
        int index;
    };
    // Pressed counts only together with hot, so a button that is pressed but not hot shows image
    // 0. Disabled goes before both: with all three flags set the image is 3.
    const Case cases[] = {{FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, FALSE, 1}, {TRUE, TRUE, FALSE, 2},
                          {FALSE, TRUE, FALSE, 0},  {TRUE, TRUE, TRUE, 3}};
    // Scroll up (-1), scroll down (-2) and the menu button (-3).
    for (int kind : {-1, -2, -3}) {
        // The icon is built with NULL as its first argument, so the look has to find the image
        // from the icon's own kind and flags.
        CRuzaRibbonPaletteIcon icon(NULL, kind);
        icon.SetRect(CRect(10, 10, 30, 30));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind << c.highlighted << c.pressed << c.disabled);
            icon.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
            icon.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
            icon.SetState(CRuzaBaseRibbonElement::StateDisabled, c.disabled);
            canvas.Clear();
            look->OnDrawRibbonPaletteIcon(&canvas.dc, &icon);
            // The negative kinds map onto the three paths as -kind - 1: -1 gives 0 and tag 180, -2
            // gives 181 and -3 gives 182.
            EXPECT_EQ(canvas.At(20, 20), ButtonTag(c.index, 180 + (-kind - 1)));
        }
    }
}

// A marquee shows a block that travels with the position, the back
// around it, never the whole bar filled, in every Office style we make.
TEST_F(LookDrawTest, MarqueeShowsABlockThatTravels) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager* office = LoadOffice(style);
        CRuzaRibbonProgressBar progress(1, 100);
        CRuzaRibbonProgressBarTestPeer::SetRange(progress, 0, 100);
        const CRect bar(0, 0, 116, 16);
        // The reference picture of the back alone, with an empty chunk and no marquee. Pixels are
        // compared with it at the same spot, so a back that is shaded along the bar does not upset
        // the test.
        DrawCanvas back;
        office->OnDrawRibbonProgressBar(&back.dc, &progress, bar, CRect(), FALSE);
        const int y = bar.CenterPoint().y;
        for (int position : {0, 100}) {
            SCOPED_TRACE(position);
            CRuzaRibbonProgressBarTestPeer::SetPos(progress, position);
            DrawCanvas canvas;
            office->OnDrawRibbonProgressBar(&canvas.dc, &progress, bar, CRect(), TRUE);
            // The bar is 116 wide. At position 0 the block has to cover x = 10 and leave x = 90
            // alone; at position 100 it has to cover 105 and leave 30 alone. A bar filled from the
            // start would fail at x = 30 in the second round.
            const int blockX = position == 0 ? 10 : 105, restX = position == 0 ? 90 : 30;
            EXPECT_NE(canvas.At(blockX, y), back.At(blockX, y));
            EXPECT_EQ(canvas.At(restX, y), back.At(restX, y));
        }
    }
}

// A disabled gallery button's arrow: the 2010 look draws it grey in its
// black style and silver in the others; the 2007 look leaves it to the base
// look.
TEST_F(LookDrawTest, DisabledGalleryArrowsByLook) {
    // These styles come with their own images, not tags, so the arrow is checked against the same
    // glyph drawn directly on a second canvas.
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager* office = LoadOffice(style);
        CRuzaRibbonPaletteIcon icon(NULL, -2);  // scroll down
        const CRect rect(10, 10, 30, 34);
        icon.SetRect(rect);
        icon.SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
        DrawCanvas drawn, expected;
        office->OnDrawRibbonPaletteIconGlyph(&drawn.dc, &icon, 0, rect);
        // Style 2 is the black style of the 2010 look. For the 2007 look the call names the base
        // class, which bypasses the virtual override and so gives the base look's own arrow to
        // compare with.
        if (style.is2010)
            CRuzaMenuGlyphImages::DrawCentered(&expected.dc, 0, rect,
                                               style.style == 2 ? CRuzaMenuGlyphImages::stateGrey
                                                                : CRuzaMenuGlyphImages::stateSilver);
        else
            office->CRuzaVisualManager::OnDrawRibbonPaletteIconGlyph(&expected.dc, &icon, 0, rect);
        EXPECT_TRUE(drawn.Pixels() == expected.Pixels());
    }
}

// Only edit boxes get a border: a gallery image item, selected or hot,
// gets none in any Office style we make.
TEST_F(LookDrawTest, GalleryImageItemsGetNoBorder) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager* office = LoadOffice(style);
        CRuzaToolBarImages strip;
        // Four differently coloured images of 24 by 24 make four gallery items, enough for one
        // selected and one hot item that are not the same.
        looksdraw::MakeSolidRow(strip, {RGB(60, 90, 190), RGB(200, 90, 60), RGB(80, 160, 80), RGB(190, 150, 40)},
                                  24, 24);
        CRuzaRibbonPaletteButton gallery(61, L"Styles");
        gallery.SetImages(strip);
        DrawCanvas layout;
        gallery.GetRegularSize(&layout.dc);  // decides small items
        gallery.SetRect(CRect(2, 2, 112, 50));
        // The icons get their places here, from the size worked out and the rectangle set before.
        // The items are selected and fetched only after that.
        gallery.OnAfterChangeRect(&layout.dc);
        gallery.SelectItem(1);
        CRuzaRibbonPaletteIcon* hot = gallery.GetIcon(2);
        // Stops the test here if the gallery has no such item, as the next lines use the pointer.
        ASSERT_NE(hot, nullptr);
        hot->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        for (CRuzaRibbonPaletteIcon* item : {gallery.GetIcon(1), hot}) {
            // Makes sure that the element really is a gallery image; for a scroll or menu button
            // an empty result would prove nothing about images.
            ASSERT_TRUE(CRuzaRibbonPaletteIcon::IsImageItem(item));
            DrawCanvas drawn, untouched;
            office->OnDrawRibbonButtonBorder(&drawn.dc, item);
            EXPECT_TRUE(drawn.Pixels() == untouched.Pixels());
        }
    }
}

// Lists the look's ribbon drawing calls as named functions on a DC. With base set, the same calls
// go to the class whose drawing is the fallback, named explicitly so that the override is
// bypassed. This lets two lists be compared entry by entry, so both arms of an entry must pass the
// same arguments.
std::vector<vmtest::NamedOperation> RibbonButtonOperations(LookProbe* look, bool base = false) {
    using V = CRuzaVisualManager;
    using XP = CRuzaVisualManagerXP;
    using V3 = CRuzaVisualManager2003;
    // The elements are static because the functions run after this one has returned. Statics are
    // not copied by the [=] capture, so both lists draw the same objects, and their states are set
    // again on each call.
    static CRuzaRibbonButton button;
    button.SetRect(CRect(5, 5, 60, 30));
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    static PanelButton panelButton;
    panelButton.SetRect(CRect(5, 5, 60, 55));
    static CRuzaRibbonProgressBar progress(1, 100);
    CRuzaRibbonProgressBarTestPeer::SetRange(progress, 0, 100);
    // A position of 40 in 0..100 fits the chunk that ends at x = 40 in the "progress" entry. The
    // marquee entry uses the same element.
    CRuzaRibbonProgressBarTestPeer::SetPos(progress, 40);
    // The fallback differs by operation: V for key tips and marks, V3 for the progress bar, XP for
    // the button fill and the main panel. Where the look gets a new fallback, the class named in
    // the entry has to change with it. Several entries pass NULL for the element, so those calls
    // have to work without one.
    return {
        {"button", [=](CDC* dc) { base ? (void)look->XP::OnFillRibbonButton(dc, &button) : (void)look->OnFillRibbonButton(dc, &button); }},
        {"default pane button", [=](CDC* dc) { base ? look->V::OnDrawRibbonDefaultPaneButton(dc, &panelButton) : look->OnDrawRibbonDefaultPaneButton(dc, &panelButton); }},
        {"indicator", [=](CDC* dc) { base ? look->V::OnDrawRibbonDefaultPaneButtonIndicator(dc, &panelButton, CRect(5, 30, 60, 50), FALSE, TRUE) : look->OnDrawRibbonDefaultPaneButtonIndicator(dc, &panelButton, CRect(5, 30, 60, 50), FALSE, TRUE); }},
        {"progress", [=](CDC* dc) { base ? look->V3::OnDrawRibbonProgressBar(dc, &progress, CRect(0, 0, 100, 20), CRect(1, 1, 40, 19), FALSE) : look->OnDrawRibbonProgressBar(dc, &progress, CRect(0, 0, 100, 20), CRect(1, 1, 40, 19), FALSE); }},
        {"progress marquee", [=](CDC* dc) { base ? look->V3::OnDrawRibbonProgressBar(dc, &progress, CRect(0, 0, 100, 20), CRect(), TRUE) : look->OnDrawRibbonProgressBar(dc, &progress, CRect(0, 0, 100, 20), CRect(), TRUE); }},
        {"key tip", [=](CDC* dc) { base ? look->V::OnDrawRibbonKeyTip(dc, &button, CRect(5, 5, 25, 25), L"h") : look->OnDrawRibbonKeyTip(dc, &button, CRect(5, 5, 25, 25), L"h"); }},
        {"check mark", [=](CDC* dc) { base ? look->V::OnDrawRibbonCheckBoxMark(dc, &button, CRect(5, 5, 25, 25), FALSE, FALSE) : look->OnDrawRibbonCheckBoxMark(dc, &button, CRect(5, 5, 25, 25), FALSE, FALSE); }},
        {"radio mark", [=](CDC* dc) { base ? look->V::OnDrawRibbonRadioMark(dc, &button, CRect(5, 5, 25, 25), FALSE, FALSE) : look->OnDrawRibbonRadioMark(dc, &button, CRect(5, 5, 25, 25), FALSE, FALSE); }},
        {"zoom button", [=](CDC* dc) { base ? look->V::OnDrawRibbonSliderZoomButton(dc, NULL, CRect(5, 5, 25, 25), TRUE, TRUE, FALSE, FALSE) : look->OnDrawRibbonSliderZoomButton(dc, NULL, CRect(5, 5, 25, 25), TRUE, TRUE, FALSE, FALSE); }},
        {"menu frame", [=](CDC* dc) { base ? look->V::OnFillRibbonMenuFrame(dc, NULL, CRect(0, 0, 80, 40)) : look->OnFillRibbonMenuFrame(dc, NULL, CRect(0, 0, 80, 40)); }},
        {"main panel border", [=](CDC* dc) { base ? look->V::OnDrawRibbonMainPanelBorder(dc, NULL, CRect(0, 0, 80, 40)) : look->OnDrawRibbonMainPanelBorder(dc, NULL, CRect(0, 0, 80, 40)); }},
        {"menu button", [=](CDC* dc) { base ? (void)look->V::OnFillRibbonMenuButton(dc, &button) : (void)look->OnFillRibbonMenuButton(dc, &button); }},
        {"menu check frame", [=](CDC* dc) { base ? look->XP::OnDrawRibbonMenuCheckFrame(dc, &button, CRect(5, 5, 25, 25)) : look->OnDrawRibbonMenuCheckFrame(dc, &button, CRect(5, 5, 25, 25)); }},
        {"palette border", [=](CDC* dc) { base ? look->V::OnDrawRibbonPaletteBorder(dc, NULL, CRect(0, 0, 80, 40)) : look->OnDrawRibbonPaletteBorder(dc, NULL, CRect(0, 0, 80, 40)); }},
        {"default image", [=](CDC* dc) { base ? look->V::OnDrawDefaultRibbonImage(dc, CRect(5, 5, 25, 25), TRUE) : look->OnDrawDefaultRibbonImage(dc, CRect(5, 5, 25, 25), TRUE); }},
        {"recent file", [=](CDC* dc) { BOOL own = FALSE; base ? (void)look->XP::OnFillRibbonRecentFileButton(dc, &button, &own) : (void)look->OnFillRibbonRecentFileButton(dc, &button, &own); }},
        {"recent file border", [=](CDC* dc) { base ? look->XP::OnDrawRibbonRecentFileButtonBorder(dc, &button) : look->OnDrawRibbonRecentFileButtonBorder(dc, &button); }},
        {"main panel menu", [=](CDC* dc) { base ? look->XP::OnFillRibbonMainPanelMenu(dc, NULL, CRect(0, 0, 80, 40)) : look->OnFillRibbonMainPanelMenu(dc, NULL, CRect(0, 0, 80, 40)); }},
        {"main panel buttons area", [=](CDC* dc) { base ? look->XP::OnFillRibbonMainPanelButtonsArea(dc, NULL, CRect(10, 0, 80, 40)) : look->OnFillRibbonMainPanelButtonsArea(dc, NULL, CRect(10, 0, 80, 40)); }},
        {"button border", [=](CDC* dc) { base ? look->XP::OnDrawRibbonButtonBorder(dc, &button) : look->OnDrawRibbonButtonBorder(dc, &button); }},
    };
}

// With 8 bits per pixel the look is loaded but may not use its own drawing. Each operation must
// then give the same picture as its fallback class, drawn under the same colour depth.
TEST_F(RibbonButtonsDrawTest, NotDrawableDrawsExactlyTheFallbackLooks) {
    GetGlobalData().bitsPerPixel = 8;
    ExpectSameDrawings(RibbonButtonOperations(look), RibbonButtonOperations(look, true));
}

// Runs the list along three different paths through the look: its own drawing with images, its own
// drawing with empty renderers, and the fallback. The order counts, since each block leaves its
// changes to the look or the global data for the next one.
TEST_F(RibbonButtonsDrawTest, EveryRibbonButtonOperationKeepsTheDC) {
    {
        SCOPED_TRACE("loaded");
        vmtest::ExpectEveryOperationKeepsDCState(RibbonButtonOperations(look));
    }
    {
        SCOPED_TRACE("images missing");
        // Drops the images but keeps the look object, so the pointer that the operations capture
        // stays valid.
        look->ResetStyle();
        // Set again by hand after the reset, so that the look does not count as unloaded and still
        // goes through its own drawing, now without images.
        look->m_bLoaded = TRUE;
        vmtest::ExpectEveryOperationKeepsDCState(RibbonButtonOperations(look));
    }
    {
        SCOPED_TRACE("not drawable");
        // Comes last because the low colour depth would send the two blocks above to the fallback
        // as well, and the look's own drawing would go untested.
        GetGlobalData().bitsPerPixel = 8;
        vmtest::ExpectEveryOperationKeepsDCState(RibbonButtonOperations(look));
    }
}

}  // namespace
