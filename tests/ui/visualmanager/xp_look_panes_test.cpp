// The flat look of docking-bar captions and buttons, the status bar, caption
// bars, tab windows, tasks panes, list items and small controls.
#include "XPLookTest.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPane.h"

using namespace xplooktest;

namespace {

// A caption button whose hit code draws the close glyph.
constexpr UINT kCloseHit = 20;
// The glyph index, not the hit code: a button built with hit code 20 is expected to show glyph 5.
// The tab button test passes this index to OnDrawTabButton directly.
constexpr int kCloseGlyph = 5;

}  // namespace

using XPPanes = XPLookTest;

// An active caption is one pixel taller at the top: for a rectangle starting at row 5 its light
// edge is on row 4. An inactive caption keeps to the rectangle, with its shadow edge on row 5 and
// row 4 untouched. The value returned is the text colour the caller should use.
TEST_F(XPPanes, DockingBarCaptionIsARoundedRectangle) {
    ProbeCanvas canvas(60, 30);
    EXPECT_EQ(CaptionText(), m_xp->OnFillDockingBarCaption(canvas.DC(), NULL, TRUE, CRect(5, 5, 55, 25), CRect()));
    EXPECT_EQ(ActiveCaption(), canvas.At(30, 15));
    EXPECT_EQ(kBarLight, canvas.At(30, 4)) << "an active caption grows by a pixel";
    // Back to the sentinel colour. Without this, row 4 would still hold the light edge of the
    // active caption and the last check would fail.
    canvas.Clear();
    EXPECT_EQ(kBarText, m_xp->OnFillDockingBarCaption(canvas.DC(), NULL, FALSE, CRect(5, 5, 55, 25), CRect()));
    EXPECT_EQ(kBarFace, canvas.At(30, 15));
    EXPECT_EQ(kBarShadow, canvas.At(30, 5));
    EXPECT_EQ(kSentinel, canvas.At(30, 4));
}

// Takes one button from pushed and hot down to idle. In the calls, the first flag after the button
// is the active caption and the last one is disabled. The canvas is cleared between the states,
// because several of them are recognised by pixels that must still hold the sentinel colour.
TEST_F(XPPanes, CaptionButtonByState) {
    CRuzaFrameCaptionButton button(kCloseHit);
    button.m_rect.SetRect(5, 5, 25, 23);
    const CRect rect = button.m_rect;
    ProbeCanvas canvas(30, 30);

    // Pushed and hot: the pressed fill, a glyph that contrasts with it and
    // a dark frame.
    button.m_bPushed = TRUE;
    button.m_bHighlighted = TRUE;
    m_xp->OnDrawCaptionButton(canvas.DC(), &button, FALSE, TRUE, FALSE, FALSE);
    // Pixel 7, 7 lies two pixels inside the corner at 5, 5, so it shows the fill and not the
    // frame.
    EXPECT_EQ(m_xp->m_clrHighlightPressed, canvas.At(7, 7));
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarDarkShadow, kBarDarkShadow));
    EXPECT_TRUE(GlyphMatches(canvas, rect, kCloseGlyph,
                             CRuzaMenuGlyphImages::StateFromColor(m_xp->m_clrHighlightPressed, TRUE)));
    // The same button disabled: no fill, no frame, a grey glyph.
    canvas.Clear();
    // The button is still pushed and highlighted, so this shows that disabled takes precedence
    // over both.
    m_xp->OnDrawCaptionButton(canvas.DC(), &button, FALSE, TRUE, FALSE, TRUE);
    EXPECT_EQ(kSentinel, canvas.At(7, 7));
    EXPECT_EQ(kSentinel, canvas.At(5, 5));
    EXPECT_TRUE(GlyphMatches(canvas, rect, kCloseGlyph, CRuzaMenuGlyphImages::stateGrey));
    // Hot only: the hot fill.
    button.m_bPushed = FALSE;
    canvas.Clear();
    m_xp->OnDrawCaptionButton(canvas.DC(), &button, FALSE, TRUE, FALSE, FALSE);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(7, 7));
    // Idle on an active caption: white glyph, nothing else; an own colour
    // picks the glyph colour.
    button.m_bHighlighted = FALSE;
    // With neither flag set the button has no fill, so the glyph colour must follow the caption it
    // stands on.
    canvas.Clear();
    m_xp->OnDrawCaptionButton(canvas.DC(), &button, TRUE, TRUE, FALSE, FALSE);
    EXPECT_TRUE(GlyphMatches(canvas, rect, kCloseGlyph, CRuzaMenuGlyphImages::stateWhite));
    EXPECT_EQ(kSentinel, canvas.At(5, 5));
    // An own text colour takes the place of the white that the active caption gave a moment ago.
    // The expected state comes from StateFromColor, so the check follows that rule and not a fixed
    // glyph colour.
    button.m_clrText = RGB(250, 250, 250);
    canvas.Clear();
    m_xp->OnDrawCaptionButton(canvas.DC(), &button, TRUE, TRUE, FALSE, FALSE);
    EXPECT_TRUE(GlyphMatches(canvas, rect, kCloseGlyph,
                             CRuzaMenuGlyphImages::StateFromColor(RGB(250, 250, 250), FALSE)));
}

TEST_F(XPPanes, CaptionButtonKeepsTheBaseLookWithoutRichColour) {
    CRuzaFrameCaptionButton button(kCloseHit);
    button.m_rect.SetRect(5, 5, 25, 23);
    button.m_bPushed = TRUE;
    button.m_bHighlighted = TRUE;
    // The two passes test the two reasons for the fall-back separately: first a low colour depth,
    // then high contrast.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            SetScreenBits(8);
        } else {
            // The colour depth goes back to 32 bits, so that high contrast is the only remaining
            // reason for the base look in this pass.
            SetScreenBits(32);
            SetHighContrast(FALSE, TRUE);
        }
        ProbeCanvas xp(30, 30);
        ProbeCanvas base(30, 30);
        m_xp->OnDrawCaptionButton(xp.DC(), &button, FALSE, TRUE, FALSE, FALSE);
        // The qualified name bypasses virtual dispatch and runs the base version on the same
        // object, so both canvases are drawn with the same colours and may only differ in the
        // drawing code.
        m_xp->CRuzaVisualManager::OnDrawCaptionButton(base.DC(), &button, FALSE, TRUE, FALSE, FALSE);
        EXPECT_TRUE(SameCanvas(base, xp)) << "pass " << pass;
    }
}

// The three states are painted over each other without clearing, so each must cover the fill of
// the one before. The highlight flag stays on when the pushed flag is added, which shows that the
// pressed fill wins over the hot one.
TEST_F(XPPanes, DockingScrollButtonByState) {
    CRuzaDockingBarScrollButton button(CRuzaDockingBarScrollButton::kHitDown);
    button.m_rect.SetRect(2, 2, 20, 14);
    ProbeCanvas canvas(30, 20);
    m_xp->OnDrawDockingBarScrollButton(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrDockingScrollButton, canvas.At(4, 4));
    EXPECT_TRUE(IsFrame3d(canvas, button.m_rect, m_xp->m_clrDockingScrollBorder, m_xp->m_clrDockingScrollBorder));
    button.m_bHighlighted = TRUE;
    m_xp->OnDrawDockingBarScrollButton(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(4, 4));
    EXPECT_TRUE(IsFrame3d(canvas, button.m_rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    button.m_bPushed = TRUE;
    m_xp->OnDrawDockingBarScrollButton(canvas.DC(), &button);
    EXPECT_EQ(m_xp->m_clrHighlightPressed, canvas.At(4, 4));
}

TEST_F(XPPanes, StatusBarPanes) {
    constexpr UINT kNoBorders = 0x100;
    constexpr UINT kPopOut = 0x200;
    ProbeCanvas canvas(60, 30);
    const CRect rect(5, 5, 55, 25);
    m_xp->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, rect, 1, kNoBorders);
    // An empty rectangle leaves no pixel excused, so this asserts that the whole canvas is
    // untouched. Other tests in this file use the same idiom.
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    m_xp->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, rect, 1, 0);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrPaneBorder, m_xp->m_clrPaneBorder));
    EXPECT_EQ(kSentinel, canvas.At(30, 15));
    // Lightening depends on what is already there, so the canvas starts in a mid grey that has
    // room to become lighter. The test asks only that the middle changes, not by how much, and
    // that a pixel outside the pane does not.
    canvas.Clear(RGB(100, 100, 100));
    m_xp->OnDrawStatusBarPaneBorder(canvas.DC(), NULL, rect, 1, kPopOut);
    EXPECT_NE(RGB(100, 100, 100), canvas.At(30, 15)) << "a pop-out pane is lightened";
    EXPECT_EQ(RGB(100, 100, 100), canvas.At(2, 2));
}

// After the rectangle the flags begin with pressed, highlighted and disabled, and the last one
// marks a system button. The returned colour is for the caption text, and -1 stands for no colour,
// as a disabled button returns it even though it is highlighted.
TEST_F(XPPanes, MessageBarButtons) {
    CRuzaCaptionBar bar;
    bar.SetMessageBarMode(TRUE);
    ProbeCanvas canvas(60, 30);
    const CRect rect(5, 5, 55, 25);
    EXPECT_EQ((COLORREF)-1, m_xp->OnFillCaptionBarButton(canvas.DC(), &bar, rect, FALSE, TRUE, TRUE, FALSE, FALSE));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect())) << "a disabled button is not filled";
    m_xp->m_clrHighlight = RGB(200, 200, 90);
    // The fill is drawn with a brush made from the colour, so changing m_clrHighlight has no
    // effect on it until the brushes are rebuilt.
    m_xp->UpdateBrushesAndPensForTest();
    EXPECT_EQ(RGB(255, 255, 255),
              m_xp->OnFillCaptionBarButton(canvas.DC(), &bar, rect, FALSE, TRUE, FALSE, FALSE, FALSE));
    // This fill goes with white text although red and green are at 200; its only low channel is
    // blue, at 90.
    EXPECT_EQ(RGB(200, 200, 90), canvas.At(30, 15));
    canvas.Clear();
    EXPECT_EQ(kBarText, m_xp->OnFillCaptionBarButton(canvas.DC(), &bar, rect, FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(30, 15));
    canvas.Clear();
    m_xp->OnFillCaptionBarButton(canvas.DC(), &bar, rect, FALSE, FALSE, FALSE, FALSE, TRUE);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect())) << "an idle system button is not filled";

    // Borders: a pressed border for a pressed system button when set.
    m_xp->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, rect, FALSE, FALSE, FALSE, FALSE, TRUE);
    // No clearing was needed before this call, because the idle system button above left the
    // canvas untouched. Such a button gets no border either.
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    m_xp->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, rect, FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarDarkShadow, kBarDarkShadow));
    // This colour is used for a pressed system button only. The last call presses an ordinary
    // button with the colour still set, and its frame is the normal highlight border.
    m_xp->m_clrPressedBorder = RGB(3, 33, 133);
    m_xp->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, rect, TRUE, TRUE, FALSE, FALSE, TRUE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, RGB(3, 33, 133), RGB(3, 33, 133)));
    m_xp->OnDrawCaptionBarButtonBorder(canvas.DC(), &bar, rect, TRUE, TRUE, FALSE, FALSE, FALSE);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
}

TEST_F(XPPanes, InfoAreaOfTheCaptionBar) {
    CRuzaCaptionBar bar;
    ProbeCanvas canvas(60, 30);
    const CRect rect(5, 5, 55, 25);
    m_xp->OnDrawCaptionBarInfoArea(canvas.DC(), &bar, rect);
    EXPECT_EQ(InfoBack(), canvas.At(30, 15));
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarShadow, kBarShadow));
    // With a colour of its own the bar no longer uses the tooltip colours, and the frame is
    // derived from that colour at four fifths of each channel: 200, 100, 50 becomes 160, 80, 40.
    bar.SetBackgroundColor(RGB(200, 100, 50));
    m_xp->OnDrawCaptionBarInfoArea(canvas.DC(), &bar, rect);
    EXPECT_EQ(RGB(200, 100, 50), canvas.At(30, 15));
    EXPECT_TRUE(IsFrame3d(canvas, rect, RGB(160, 80, 40), RGB(160, 80, 40)));
}

// ---------------------------------------------------------------- tabs

class XPTabs : public XPLookTest {
protected:
    // Three tabs with the middle one active give each position that matters for separators: tab 0
    // stands just before the active tab and tab 2 is the last one.
    void SetUp() override {
        XPLookTest::SetUp();
        for (const wchar_t* label : {L"a", L"b", L"c"}) {
            m_tabs.AddTab(NULL, label);
        }
        m_tabs.SetActiveTab(1);
    }
    // Whether the tab's separator line (its right edge, dark) was drawn.
    bool SeparatorAfter(int tab) {
        // Draws on a fresh canvas and looks at column 40, which is the right edge of the rectangle
        // and so the first column outside its interior. Any colour other than the sentinel there
        // counts as a separator, so this is meant for inactive tabs: the active one draws its own
        // edge in that column.
        ProbeCanvas canvas(60, 30);
        const CRect rect(5, 5, 40, 25);
        m_xp->OnDrawTab(canvas.DC(), rect, tab, tab == m_tabs.GetActiveTab(), &m_tabs);
        return canvas.At(40, 15) != kSentinel;
    }
    CRuzaTabWnd m_tabs;
};

TEST_F(XPTabs, SeparatorsBetweenThreeDimensionalTabs) {
    EXPECT_FALSE(SeparatorAfter(0)) << "the tab before the active one has none";
    EXPECT_TRUE(SeparatorAfter(2)) << "the last tab has one in this look";
    // The last tab has no neighbour to be separated from; whether it gets a line depends on this
    // flag alone, as nothing else changes between the two checks.
    m_xp->m_bTabSeparatorAfterLast = FALSE;
    EXPECT_FALSE(SeparatorAfter(2));
}

TEST_F(XPTabs, ActiveTabIsFilledAndOutlinedOthersKeepTheArea) {
    ProbeCanvas canvas(60, 40);
    m_xp->OnDrawTab(canvas.DC(), CRect(5, 5, 40, 25), 1, TRUE, &m_tabs);
    EXPECT_EQ(kBarFace, canvas.At(20, 10)) << "the active tab in the face brush";
    EXPECT_EQ(kBarText, canvas.At(40, 15)) << "its right edge in the frame's text colour";
    EXPECT_EQ(kBarHighlight, canvas.At(5, 15)) << "its left edge";
    // Removes the fill of the active tab, so the sentinel colour can prove that the inactive tab
    // leaves the tab area visible.
    canvas.Clear();
    m_xp->OnDrawTab(canvas.DC(), CRect(5, 5, 40, 25), 0, FALSE, &m_tabs);
    EXPECT_EQ(kSentinel, canvas.At(20, 10)) << "an inactive tab without colour is not filled";
}

// The colour is set on tab 2 but tab 0 is drawn: one coloured tab is enough to switch the drawing
// of the others in the window to the base look.
TEST_F(XPTabs, TabWindowWithAColouredTabKeepsTheBaseLook) {
    m_tabs.SetTabBkColor(2, RGB(240, 10, 10));
    ProbeCanvas xp(60, 40);
    ProbeCanvas base(60, 40);
    m_xp->OnDrawTab(xp.DC(), CRect(5, 5, 40, 25), 0, FALSE, &m_tabs);
    m_xp->CRuzaVisualManager::OnDrawTab(base.DC(), CRect(5, 5, 40, 25), 0, FALSE, &m_tabs);
    EXPECT_TRUE(SameCanvas(base, xp));
}

TEST_F(XPTabs, TabFillAndTabArea) {
    ProbeCanvas canvas(60, 40);
    CBrush brush(RGB(1, 100, 1));
    // The brush is used for the active tab only. An inactive tab ignores it: it stays unfilled
    // without a colour of its own, and with one it is filled in that colour.
    m_xp->OnFillTab(canvas.DC(), CRect(5, 5, 40, 25), &brush, 0, FALSE, &m_tabs);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    m_xp->OnFillTab(canvas.DC(), CRect(5, 5, 40, 25), &brush, 1, TRUE, &m_tabs);
    EXPECT_EQ(RGB(1, 100, 1), canvas.At(20, 10));
    m_tabs.SetTabBkColor(0, RGB(240, 10, 10));
    m_xp->OnFillTab(canvas.DC(), CRect(5, 5, 40, 25), &brush, 0, FALSE, &m_tabs);
    EXPECT_EQ(RGB(240, 10, 10), canvas.At(20, 10)) << "an inactive tab with its own colour";

    canvas.Clear();
    m_xp->OnEraseTabsArea(canvas.DC(), CRect(0, 0, 60, 40), &m_tabs);
    EXPECT_EQ(BrushColor(m_xp->m_brFaceLight), canvas.At(30, 20));
    m_tabs.m_bIsPropSheet = TRUE;
    m_xp->OnEraseTabsArea(canvas.DC(), CRect(0, 0, 60, 40), &m_tabs);
    EXPECT_EQ(Face(), canvas.At(30, 20)) << "a property sheet's tabs in button face";
    // The property sheet flag is taken back first, so that the flat style alone decides the next
    // result.
    m_tabs.m_bIsPropSheet = FALSE;
    m_tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_FLAT);
    ProbeCanvas base(60, 40);
    m_xp->OnEraseTabsArea(canvas.DC(), CRect(0, 0, 60, 40), &m_tabs);
    m_xp->CRuzaVisualManager::OnEraseTabsArea(base.DC(), CRect(0, 0, 60, 40), &m_tabs);
    EXPECT_EQ(base.At(30, 20), canvas.At(30, 20)) << "flat tabs keep the base look";
}

TEST_F(XPTabs, TabButtonsOnTheHotFill) {
    ProbeCanvas canvas(30, 30);
    const CRect rect(5, 5, 25, 23);
    m_xp->OnDrawTabButton(canvas.DC(), rect, &m_tabs, kCloseGlyph, FALSE, FALSE, FALSE);
    EXPECT_EQ(kSentinel, canvas.At(6, 6));
    EXPECT_TRUE(GlyphMatches(canvas, rect, kCloseGlyph, CRuzaMenuGlyphImages::stateBlack));
    // Drawn over the idle button without clearing. That is fine here because the fill covers the
    // sampled pixel and the frame is drawn anew.
    m_xp->OnDrawTabButton(canvas.DC(), rect, &m_tabs, kCloseGlyph, TRUE, TRUE, FALSE);
    EXPECT_EQ(m_xp->m_clrHighlightPressed, canvas.At(6, 6));
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));

    // Tab-area button borders of 3D tab windows: bevels in the gripper colour.
    CRuzaButton button;
    button.SetHighlighted(TRUE);
    canvas.Clear();
    // The call takes a rectangle it could change, so it gets a copy. The copy is used again for
    // the pushed state while the checks compare with rect, so the test also depends on the call
    // leaving it as it was.
    CRect border = rect;
    m_xp->OnDrawTabButtonBorder(canvas.DC(), border, &button, 0, &m_tabs);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrGripper, kBarDarkShadow));
    // Pushing swaps the two bevel colours: the gripper colour moves from the top and left to the
    // bottom and right, and dark shadow goes the other way, so the button looks sunken.
    button.SetPushed(TRUE);
    m_xp->OnDrawTabButtonBorder(canvas.DC(), border, &button, 0, &m_tabs);
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarDarkShadow, m_xp->m_clrGripper));
}

// ---------------------------------------------------------------- tasks pane

// A command task in a group of a tasks pane.
struct PaneTask {
    // Links the task to the group and the group to the pane, so that drawing the task can find the
    // settings of its pane, such as text wrapping. The links are made with the addresses of the
    // members, so the object should stay where it was built and not be copied.
    PaneTask(LPCTSTR name, const CRect& rect) {
        group.SetPane(&pane);
        task.SetGroup(&group);
        task.SetCommandID(100);
        task.SetRect(rect);
        task.SetName(name);
    }
    // The declaration order matters for the end of life: the task is destroyed first, then the
    // group, then the pane they refer to.
    CRuzaTasksPane pane;
    CRuzaTasksPaneGroup group;
    CRuzaTasksPaneTask task;
};

// Without wrapping the breaks are dropped and no space takes their place, so the text must look
// exactly like Repairfiles.
TEST_F(XPPanes, TaskTextWithLineBreaksIsOneLineUnlessThePaneWraps) {
    PaneTask broken(L"Repair\r\nfiles", CRect(0, 0, 200, 40));
    PaneTask joined(L"Repairfiles", CRect(0, 0, 200, 40));
    ProbeCanvas brokenCanvas(200, 40);
    ProbeCanvas joinedCanvas(200, 40);
    m_xp->OnDrawTasksPaneTask(brokenCanvas.DC(), &broken.task, NULL, FALSE, FALSE);
    m_xp->OnDrawTasksPaneTask(joinedCanvas.DC(), &joined.task, NULL, FALSE, FALSE);
    // Guards the comparison that follows, since two blank canvases would be equal as well.
    EXPECT_GT(brokenCanvas.Count(CRect(0, 0, 200, 40), WindowText()), 0);
    EXPECT_TRUE(SameCanvas(brokenCanvas, joinedCanvas)) << "the breaks are removed";

    broken.pane.SetWrapTaskText(TRUE);
    brokenCanvas.Clear();
    m_xp->OnDrawTasksPaneTask(brokenCanvas.DC(), &broken.task, NULL, FALSE, FALSE);
    // The rows are split at 15: text above it is the first line, text below it the second. With a
    // single line the lower count would be zero.
    const int top = brokenCanvas.Count(CRect(0, 0, 200, 15), WindowText());
    const int lower = brokenCanvas.Count(CRect(0, 15, 200, 40), WindowText());
    EXPECT_GT(top, 0);
    EXPECT_GT(lower, 0) << "a wrapping pane keeps the second line";
}

// The changes to the task add up from step to step, and each count is made with the highlight on.
// So a disabled task is grey even when hot, and a label without a command keeps its own colour
// although it is hot and still disabled.
TEST_F(XPPanes, TaskColoursByKind) {
    PaneTask paneTask(L"Repair", CRect(0, 0, 200, 20));
    CRuzaTasksPaneTask& task = paneTask.task;
    auto count = [&](COLORREF color, BOOL highlighted) {
        ProbeCanvas canvas(200, 20);
        m_xp->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, highlighted, FALSE);
        return canvas.Count(CRect(0, 0, 200, 20), color);
    };
    EXPECT_GT(count(m_xp->m_clrTaskHotText, TRUE), 0) << "a hot task";
    task.SetEnabled(FALSE);
    EXPECT_GT(count(GrayText(), TRUE), 0) << "a disabled task";
    task.SetCommandID(0);
    // Passes the present hot colour back in, so that only the normal text colour changes.
    task.SetTextColors(RGB(9, 90, 190), task.GetTextHotColor());
    EXPECT_GT(count(RGB(9, 90, 190), TRUE), 0) << "a label in its own colour";

    // A separator is a single line across the middle of the rectangle: for a height of 20 it is
    // row 10, and no other row may be touched.
    task.SetSeparator(TRUE);
    ProbeCanvas canvas(200, 20);
    m_xp->OnDrawTasksPaneTask(canvas.DC(), &task, NULL, FALSE, FALSE);
    EXPECT_EQ(kBarShadow, canvas.At(100, 10));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 10, 200, 11)));
}

// ---------------------------------------------------------------- lists and small controls

TEST_F(XPPanes, ListAndComboItemsByState) {
    struct Case {
        BOOL highlighted;
        BOOL selected;
        COLORREF fill;
    };
    // Both flags together give the pressed fill, selection alone the checked fill and highlight
    // alone the hot fill. The frame and the text colour are the same in all three, for lists and
    // combo boxes alike.
    const Case cases[] = {
        {TRUE, TRUE, m_xp->m_clrHighlightPressed},
        {FALSE, TRUE, m_xp->m_clrHighlightChecked},
        {TRUE, FALSE, m_xp->m_clrHighlight},
    };
    const CRect rect(2, 2, 50, 20);
    for (const Case& c : cases) {
        ProbeCanvas list(60, 30);
        EXPECT_EQ(ButtonText(), m_xp->OnFillListBoxItem(list.DC(), NULL, 0, rect, c.highlighted, c.selected));
        EXPECT_EQ(c.fill, list.At(20, 10));
        EXPECT_TRUE(IsFrame3d(list, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
        ProbeCanvas combo(60, 30);
        EXPECT_EQ(ButtonText(), m_xp->OnFillComboBoxItem(combo.DC(), NULL, 0, rect, c.highlighted, c.selected));
        EXPECT_EQ(c.fill, combo.At(20, 10));
        EXPECT_TRUE(IsFrame3d(combo, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    }
    // The idle item is painted in the window colour right to its corner, and its text changes from
    // button text to window text.
    ProbeCanvas idle(60, 30);
    EXPECT_EQ(WindowText(), m_xp->OnFillComboBoxItem(idle.DC(), NULL, 0, rect, FALSE, FALSE));
    EXPECT_EQ(Window(), idle.At(20, 10));
    EXPECT_EQ(Window(), idle.At(2, 2)) << "an idle combo item has no frame";
}

TEST_F(XPPanes, SpinButtonHalves) {
    // With this size the horizontal halves are columns 0 to 19 and 20 to 39, and the vertical
    // halves rows 0 to 9 and 10 to 19. The sample points 2, 2 and 22, 2 lie two pixels inside a
    // half, clear of its frame.
    const CRect rect(0, 0, 40, 20);
    // Horizontal, state 1: button 0 (the right half) pressed.
    ProbeCanvas canvas(40, 20);
    m_xp->OnDrawSpinButtons(canvas.DC(), rect, 1, TRUE, NULL);
    EXPECT_EQ(m_xp->m_clrHighlightPressed, canvas.At(22, 2));
    EXPECT_EQ(kBarFace, canvas.At(2, 2)) << "the other half idle, on the bar face";
    EXPECT_EQ(kBarHighlight, canvas.At(0, 10)) << "idle halves are framed in bar highlight";
    // State 0x08: button 1 (the left half) hot and framed.
    canvas.Clear();
    m_xp->OnDrawSpinButtons(canvas.DC(), rect, 0x08, TRUE, NULL);
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(2, 2));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(0, 0, 20, 20), m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    // Vertical and disabled: idle halves in button face, grey glyphs.
    canvas.Clear();
    m_xp->OnDrawSpinButtons(canvas.DC(), rect, 0x10, FALSE, NULL);
    EXPECT_EQ(Face(), canvas.At(2, 2));
    EXPECT_TRUE(GlyphMatches(canvas, CRect(0, 0, 40, 10), 7, CRuzaMenuGlyphImages::stateGrey));
    EXPECT_TRUE(GlyphMatches(canvas, CRect(0, 10, 40, 20), 0, CRuzaMenuGlyphImages::stateGrey));
}

// The two fills mark the limit for white text. One channel at 128 is enough for white, even with
// the others at 200, whereas 129 in all three leaves the colour the caller passed in.
TEST_F(XPPanes, PushButtonTextTurnsWhiteOnDarkFills) {
    CRuzaButton button;
    button.SetHighlighted(TRUE);
    const CRect rect(2, 2, 50, 20);
    struct Case {
        COLORREF hot;
        COLORREF text;
    };
    const Case cases[] = {
        {RGB(128, 200, 200), RGB(255, 255, 255)},
        {RGB(129, 129, 129), RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        m_xp->m_clrHighlight = c.hot;
        // Rebuilds the brushes from the new hot colour; without it the fill would still be the old
        // one.
        m_xp->UpdateBrushesAndPensForTest();
        ProbeCanvas canvas(60, 30);
        // An unlikely colour, so that a text colour left alone can be told from one that was set.
        COLORREF text = RGB(1, 2, 3);
        EXPECT_TRUE(m_xp->OnDrawPushButton(canvas.DC(), rect, &button, text));
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.hot, canvas.At(20, 10));
        EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    }
    // Idle: the bar face framed in dark shadow.
    button.SetHighlighted(FALSE);
    ProbeCanvas canvas(60, 30);
    COLORREF text = RGB(1, 2, 3);
    m_xp->OnDrawPushButton(canvas.DC(), rect, &button, text);
    EXPECT_EQ(kBarFace, canvas.At(20, 10));
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarDarkShadow, kBarDarkShadow));
    // The button's glass flag stands for the toolbar's while it paints.
    button.SetOnGlass(TRUE);
    // Checks that the glass flag of the button does not outlast the call: the shared toolbar flag
    // must be off again when the drawing returns.
    m_xp->OnDrawPushButton(canvas.DC(), rect, &button, text);
    EXPECT_FALSE(CRuzaToolBarImages::IsDrawOnGlass());
}

TEST_F(XPPanes, BrowseButtonsOfEditsInTheLookStyle) {
    CRuzaEdit edit;
    edit.m_bVisualManagerStyle = TRUE;
    ProbeCanvas canvas(40, 30);
    const CRect rect(5, 5, 25, 20);
    COLORREF caller = RGB(1, 2, 3);
    EXPECT_TRUE(m_xp->OnDrawBrowseButton(canvas.DC(), rect, &edit, 2, caller));
    EXPECT_EQ(m_xp->m_clrHighlight, canvas.At(10, 10));
    // The hot frame reaches one pixel beyond the button at the top, right and bottom but not at
    // the left: 5, 5, 25, 20 becomes 5, 4, 26, 21. The idle frame further down keeps to the
    // rectangle itself.
    EXPECT_TRUE(IsFrame3d(canvas, CRect(5, 4, 26, 21), m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));
    canvas.Clear();
    m_xp->OnDrawBrowseButton(canvas.DC(), rect, &edit, 0, caller);
    EXPECT_EQ(kBarFace, canvas.At(10, 10));
    EXPECT_TRUE(IsFrame3d(canvas, rect, kBarHighlight, kBarHighlight));
    // The label's colour: the window colour on the pressed fill; the
    // caller's own colour in the other states.
    const struct {
        int state;
        COLORREF text;
    } labels[] = {{0, RGB(1, 2, 3)}, {1, GetGlobalData().colorWindow}, {2, RGB(1, 2, 3)}};
    for (const auto& label : labels) {
        // Starts afresh for each state, because the call may write to it and the colour from the
        // pressed state must not carry over.
        COLORREF text = RGB(1, 2, 3);
        m_xp->OnDrawBrowseButton(canvas.DC(), rect, &edit, label.state, text);
        EXPECT_EQ(label.text, text) << label.state;
    }
    // Edits not drawn in the look's style keep the base look.
    edit.m_bVisualManagerStyle = FALSE;
    ProbeCanvas base(40, 30);
    canvas.Clear();
    m_xp->OnDrawBrowseButton(canvas.DC(), rect, &edit, 2, caller);
    m_xp->CRuzaVisualManager::OnDrawBrowseButton(base.DC(), rect, &edit, 2, caller);
    EXPECT_EQ(base.At(10, 10), canvas.At(10, 10));
    EXPECT_EQ(base.At(5, 5), canvas.At(5, 5));
}

TEST_F(XPPanes, AuxiliaryFramesFallBackWithoutRichColour) {
    ProbeCanvas canvas(40, 30);
    const CRect rect(5, 5, 35, 25);
    m_xp->OnDrawAuxDoubleFrame(canvas.DC(), rect);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrMenuBorder, m_xp->m_clrMenuBorder));
    // The second frame is the first one moved in by one pixel on each side, in the menu background
    // colour.
    EXPECT_TRUE(IsFrame3d(canvas, CRect(6, 6, 34, 24), m_xp->m_clrMenuBackground, m_xp->m_clrMenuBackground));
    canvas.Clear();
    m_xp->OnFillAuxButton(canvas.DC(), rect);
    EXPECT_EQ(m_xp->m_clrMenuBackground, canvas.At(20, 15));

    CRuzaButton button;
    canvas.Clear();
    // A button that is not highlighted gets no pressed frame at all; the frame appears only after
    // the highlight is set.
    m_xp->OnDrawAuxPressedFrame(canvas.DC(), rect, &button);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect()));
    button.SetHighlighted(TRUE);
    m_xp->OnDrawAuxPressedFrame(canvas.DC(), rect, &button);
    EXPECT_TRUE(IsFrame3d(canvas, rect, m_xp->m_clrHighlightBorder, m_xp->m_clrHighlightBorder));

    // The button is still highlighted from above, so the last operation compares the drawing for a
    // highlighted button and not for an idle one.
    SetScreenBits(8);
    for (int op = 0; op < 3; ++op) {
        ProbeCanvas xp(40, 30);
        ProbeCanvas base(40, 30);
        switch (op) {
        case 0:
            m_xp->OnDrawAuxDoubleFrame(xp.DC(), rect);
            m_xp->CRuzaVisualManager::OnDrawAuxDoubleFrame(base.DC(), rect);
            break;
        case 1:
            m_xp->OnFillAuxButton(xp.DC(), rect);
            m_xp->CRuzaVisualManager::OnFillAuxButton(base.DC(), rect);
            break;
        default:
            m_xp->OnDrawAuxPressedFrame(xp.DC(), rect, &button);
            m_xp->CRuzaVisualManager::OnDrawAuxPressedFrame(base.DC(), rect, &button);
            break;
        }
        EXPECT_TRUE(SameCanvas(base, xp)) << "operation " << op;
    }
}

// The line covers the full width of the body: from 10 to 110 its last column is 109, since the
// right edge is exclusive. The rows directly above and below stay untouched, for special and
// ordinary groups alike.
TEST_F(XPPanes, TasksGroupBodyHasALineAlongItsTopEdge) {
    ProbeCanvas canvas(120, 60);
    for (BOOL special : {FALSE, TRUE}) {
        canvas.Clear();
        m_xp->OnFillTasksGroupInterior(canvas.DC(), CRect(10, 20, 110, 50), special);
        EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(10, 20)) << special;
        EXPECT_EQ(m_xp->m_clrSeparator, canvas.At(109, 20)) << special;
        EXPECT_EQ(kSentinel, canvas.At(60, 21)) << special << ": the body is left as it is";
        EXPECT_EQ(kSentinel, canvas.At(60, 19)) << special;
    }
    // An empty body draws nothing.
    canvas.Clear();
    // The left and right edges are equal, so the body has no width, and even the first pixel of
    // the line must not appear.
    m_xp->OnFillTasksGroupInterior(canvas.DC(), CRect(10, 20, 10, 50), FALSE);
    EXPECT_EQ(kSentinel, canvas.At(10, 20));
    // Run returns a description of what the drawing changed in the DC, so an empty text means that
    // the state was kept. This operation is not in the list of the DC state tests and is therefore
    // checked here.
    vmtest::DCStateCheck check;
    const std::string diff =
        check.Run([&](CDC* pDC) { m_xp->OnFillTasksGroupInterior(pDC, CRect(10, 20, 110, 50), FALSE); });
    EXPECT_TRUE(diff.empty()) << diff;
}

// A pressed calculator button sets the text colour to the window colour for
// the caller's text; the other states leave it.
TEST_F(XPPanes, APressedCalculatorButtonLeavesTheWindowColourForItsText) {
    const CRect rect(5, 5, 35, 25);
    struct Case {
        int state;
        COLORREF text;
    } cases[] = {{1, Window()}, {2, RGB(1, 2, 3)}, {0, RGB(1, 2, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ProbeCanvas canvas(40, 30);
        // This call reports its text colour through the DC itself, unlike the browse button, which
        // uses a parameter. The colour set here shows whether it was changed: state 1 replaces it
        // with the window colour, while 2 and 0 leave it.
        canvas.DC()->SetTextColor(RGB(1, 2, 3));
        EXPECT_TRUE(m_xp->OnFillCalculatorButton(canvas.DC(), rect, NULL, c.state, 0, NULL));
        EXPECT_EQ(c.text, canvas.DC()->GetTextColor());
    }
}
