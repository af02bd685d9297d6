// The base look of the ribbon, by pixel probes on a canvas with tagged
// system colours, and the DC-state check over every drawing operation of
// the base manager built so far.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "tests/ui/ribbon/RibbonPanelMenuBarTestPeer.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"
#include "tests/ui/ribbon/RibbonProgressBarTestPeer.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCategoryScroll.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonProgressBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRlider.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

#include <gtest/gtest.h>

using vmtest::kSentinel;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

namespace {

// Tagged system colours let a probe tell which system colour painted a pixel, instead of depending
// on the colours of the machine that runs the test.
COLORREF BarShadow() {
    return SysColorTags::Tag(COLOR_BTNSHADOW);
}
COLORREF BarHighlight() {
    return SysColorTags::Tag(COLOR_BTNHIGHLIGHT);
}
COLORREF BarFace() {
    return SysColorTags::Tag(COLOR_BTNFACE);
}
COLORREF Highlight() {
    return SysColorTags::Tag(COLOR_HIGHLIGHT);
}

class RibbonLook : public testing::Test {
protected:
    void SetUp() override {
        // The tags go in before the manager is built, so a colour it might read while being built
        // is already a tagged one.
        SysColorTags::Apply();
        m_vm = new CRuzaVisualManager(TRUE);
    }
    void TearDown() override {
        delete m_vm;
        // The glass flag and the screen settings are shared by the whole process and some tests
        // leave them changed. Resetting them here works even when an ASSERT ends a test early.
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
        TavSetScreenSettings(1920, 1080, 32, 96);
        SysColorTags::Restore();
    }

    CRuzaVisualManager* m_vm = nullptr;
};

}  // namespace

TEST_F(RibbonLook, ProgressWithoutChunkIsOnlyTheSunkenFrame) {
    ProbeCanvas canvas(120, 40);
    const CRect bar(10, 10, 110, 30);
    CRuzaRibbonProgressBar element;
    // The empty chunk rectangle leaves just the frame to draw. Shadow at the left and top with
    // highlight at the right and bottom is what makes the edge look sunken.
    m_vm->OnDrawRibbonProgressBar(canvas.DC(), &element, bar, CRect(), FALSE);
    EXPECT_EQ(BarShadow(), canvas.At(10, 10));
    EXPECT_EQ(BarShadow(), canvas.At(10, 20));
    EXPECT_EQ(BarShadow(), canvas.At(60, 10));
    // Right and bottom are exclusive in a CRect, so the last frame column is 109 and the last row
    // is 29.
    EXPECT_EQ(BarHighlight(), canvas.At(109, 20));
    EXPECT_EQ(BarHighlight(), canvas.At(60, 29));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(11, 11, 109, 29)));
    EXPECT_TRUE(canvas.UntouchedOutside(bar));
}

TEST_F(RibbonLook, FullChunkKeepsAOnePixelGapInsideTheFrame) {
    ProbeCanvas canvas(120, 40);
    const CRect bar(10, 10, 110, 30);
    // The chunk equals the whole bar, so it has to be shrunk by 1 on each side or it would paint
    // over the frame.
    m_vm->OnDrawRibbonProgressBar(canvas.DC(), NULL, bar, bar, TRUE);
    EXPECT_EQ(Highlight(), canvas.At(11, 11));
    EXPECT_EQ(Highlight(), canvas.At(108, 28));
    EXPECT_EQ(BarShadow(), canvas.At(30, 10));
    EXPECT_EQ(BarHighlight(), canvas.At(30, 29));
    // The 100 x 20 bar less one pixel on each side is 98 x 18. Counting the full area also catches
    // holes that the two corner probes would miss.
    EXPECT_EQ(98 * 18, canvas.Count(CRect(11, 11, 109, 29), Highlight()));
}

TEST_F(RibbonLook, ProgressIgnoresTheElementAndTheInfiniteFlag) {
    const CRect bar(10, 10, 110, 30);
    const CRect chunk(10, 10, 60, 30);
    ProbeCanvas plain(120, 40);
    m_vm->OnDrawRibbonProgressBar(plain.DC(), NULL, bar, chunk, FALSE);
    CRuzaRibbonProgressBar element;
    // The element's position of 90 and the infinite flag both disagree with the chunk passed in.
    // Equal pixels therefore mean that the chunk rectangle alone decides the fill.
    CRuzaRibbonProgressBarTestPeer::SetPos(element, 90);
    ProbeCanvas other(120, 40);
    m_vm->OnDrawRibbonProgressBar(other.DC(), &element, bar, chunk, TRUE);
    for (int x = 0; x < 120; ++x) {
        ASSERT_EQ(plain.At(x, 20), other.At(x, 20)) << x;
    }
    // A chunk from 10 to 60, shrunk by 1, covers columns 11 to 58, so 60 still holds the sentinel.
    EXPECT_EQ(Highlight(), plain.At(58, 20));
    EXPECT_EQ(kSentinel, plain.At(60, 20));
}

TEST_F(RibbonLook, ProgressOnGlassIsTwoDrawManagerRectangles) {
    // On glass the frame has the shadow colour at the right and bottom too, so finding no
    // highlight pixel on the canvas shows that the sunken edge was not used. TearDown switches the
    // flag off again.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    ProbeCanvas canvas(120, 40);
    const CRect bar(10, 10, 110, 30);
    m_vm->OnDrawRibbonProgressBar(canvas.DC(), NULL, bar, CRect(10, 10, 60, 30), FALSE);
    // One colour all round, no sunken edges.
    EXPECT_EQ(BarShadow(), canvas.At(10, 20));
    EXPECT_EQ(BarShadow(), canvas.At(109, 20));
    EXPECT_EQ(BarShadow(), canvas.At(60, 29));
    EXPECT_EQ(Highlight(), canvas.At(30, 20));
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 120, 40), BarHighlight()));
}

TEST_F(RibbonLook, ContextColoursAreRichOrPure) {
    // Valid context colours are 1 to 7. The values just outside, 0 and 8, give -1, which stands
    // for no colour.
    EXPECT_EQ((COLORREF)-1, m_vm->GetRibbonContextCategoryColor(0));
    EXPECT_EQ((COLORREF)-1, m_vm->GetRibbonContextCategoryColor(8));
    EXPECT_EQ(RGB(255, 160, 160), m_vm->GetRibbonContextCategoryColor(1));
    EXPECT_EQ(RGB(214, 178, 209), m_vm->GetRibbonContextCategoryColor(7));

    // At 8 bits per pixel the soft shades give way to pure colours. UpdateSysColors is called
    // after the change so that the global data takes in the new depth before the next query.
    TavSetScreenSettings(1920, 1080, 8, 96);
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(RGB(255, 0, 0), m_vm->GetRibbonContextCategoryColor(1));
    EXPECT_EQ(RGB(0, 0, 128), m_vm->GetRibbonContextCategoryColor(6));
}

TEST_F(RibbonLook, TabSeparatorDarkensAsTabsAreSqueezed) {
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory category;
    // The truncation ratio is set on the bar while the tab is drawn through its category, so the
    // two have to be linked for the ratio to have an effect.
    category.LinkToRibbonBar(&bar);
    CRuzaRibbonTab& tab = category.GetTab();
    tab.SetRect(CRect(10, 0, 60, 30));
    // The values fit 100 minus half the ratio, with a floor of 10: a ratio of 1 halves to 0 in
    // integers and gives 100, 100 gives 50, 180 gives 10, and 400 would go negative and stays at
    // 10. A ratio of 0 means no separator at all.
    struct Case {
        int truncation;
        int percent;  // -1: no separator
    } cases[] = {{0, -1}, {1, 100}, {100, 50}, {180, 10}, {400, 10}};
    for (const Case& c : cases) {
        CRuzaRibbonBarTestPeer::SetTabTruncateRatio(bar, c.truncation);
        // A fresh canvas for each case keeps a separator drawn earlier from being read as the
        // result of a later one.
        ProbeCanvas canvas(80, 40);
        EXPECT_EQ(SysColorTags::Tag(COLOR_BTNTEXT),
                  m_vm->OnDrawRibbonCategoryTab(canvas.DC(), &tab, FALSE));
        const COLORREF expected =
            c.percent < 0 ? kSentinel : CRuzaDrawManager::ScaleColor(BarFace(), c.percent);
        // The separator sits on the tab's last column, 60 - 1 = 59.
        EXPECT_EQ(expected, canvas.At(59, 15)) << "truncation " << c.truncation;
    }
}

TEST_F(RibbonLook, ActiveTabIsFilledInsideItsOutline) {
    CRuzaRibbonCategory category;
    // The context ID is passed back unchanged, so the call changes just the colour index, to 2.
    category.SetContext(category.GetContextID(), 2);
    CRuzaRibbonTab& tab = category.GetTab();
    tab.SetRect(CRect(10, 0, 60, 30));
    ProbeCanvas canvas(80, 40);
    m_vm->OnDrawRibbonCategoryTab(canvas.DC(), &tab, TRUE);
    EXPECT_EQ(RGB(239, 189, 55), canvas.At(30, 15));
    // The tab's rectangle starts at row 0 but its outline starts at row 3. In that row the middle
    // is outline while column 10 is cut away by the rounding.
    EXPECT_EQ(BarShadow(), canvas.At(30, 3)) << "the outline's top";
    EXPECT_EQ(kSentinel, canvas.At(10, 3)) << "the rounded corner stays outside";

    // The caller's clip region holds for the fill and the outline alike.
    canvas.Clear();
    CRgn clip;
    // The clip ends at column 30, in the middle of a tab that spans 10 to 60. A drawing routine
    // that replaced the caller's region instead of narrowing it would paint to the right of 30.
    clip.CreateRectRgn(0, 0, 30, 40);
    canvas.DC()->SelectClipRgn(&clip);
    m_vm->OnDrawRibbonCategoryTab(canvas.DC(), &tab, TRUE);
    ::SelectClipRgn(canvas.DC()->GetSafeHdc(), NULL);
    EXPECT_EQ(RGB(239, 189, 55), canvas.At(20, 15));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(30, 0, 80, 40)));
}

// The rectangle is 41 wide, yet the painted width has to be 21, so the size comes from the scaled
// radius and not from the rectangle.
TEST_F(RibbonLook, ZoomButtonScalesItsRadiusWithTheDpi) {
    CZOROZevuziRlider slider;
    const double oldScale = GetGlobalData().dpiScale;
    GetGlobalData().dpiScale = 1.5;
    GetGlobalData().imageScaling = TRUE;
    ProbeCanvas canvas(100, 100);
    m_vm->OnDrawRibbonSliderZoomButton(canvas.DC(), &slider, CRect(30, 30, 71, 71), FALSE, FALSE, FALSE, FALSE);
    // The scale is global, so it goes back as soon as the drawing is done; the measuring below
    // just reads pixels.
    GetGlobalData().dpiScale = oldScale;
    // The start values lie outside the canvas on opposite sides. If nothing is painted, the width
    // works out as -1 - 100 + 1 = -100 and the check fails.
    int left = 100, right = -1;
    for (int x = 0; x < 100; ++x) {
        // Row 50 passes through the middle of the rectangle, which covers rows 30 to 70, so it
        // meets the circle at its widest.
        if (canvas.At(x, 50) != kSentinel) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_EQ(21, right - left + 1);
}

TEST_F(RibbonLook, RecentFileFlagSaysWhetherTheHighlightTextIsLight) {
    CRuzaRibbonButton button;
    button.SetRect(CRect(0, 0, 60, 20));
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // Two separate flags are set here: the element's highlighted state and the highlight of its
    // command part.
    CRuzaRibbonButtonTestPeer::SetCommandHighlighted(button, TRUE);
    ProbeCanvas canvas(80, 30);
    BOOL dark = FALSE;
    EXPECT_EQ(SysColorTags::Tag(COLOR_HIGHLIGHTTEXT), m_vm->OnFillRibbonRecentFileButton(canvas.DC(), &button, &dark));
    EXPECT_TRUE(dark);

    // White is a light text colour, so the flag has to turn FALSE. The global data is refreshed
    // after the change because the system colour alone does not show that the cached copy
    // followed.
    const INT index = COLOR_HIGHLIGHTTEXT;
    const COLORREF white = RGB(255, 255, 255);
    TavSetSysColors(1, &index, &white);
    GetGlobalData().UpdateSysColors();
    m_vm->OnFillRibbonRecentFileButton(canvas.DC(), &button, &dark);
    EXPECT_FALSE(dark);

    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
    canvas.Clear();
    // The previous call left the flag FALSE, so TRUE here shows that the function also writes it
    // when it paints nothing and returns -1.
    EXPECT_EQ((COLORREF)-1, m_vm->OnFillRibbonRecentFileButton(canvas.DC(), &button, &dark));
    EXPECT_TRUE(dark);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0)));
}

TEST_F(RibbonLook, ButtonBorderIsRaisedWhenHotAndSunkenWhenPressed) {
    CRuzaRibbonButton button;
    button.SetRect(CRect(5, 5, 45, 25));
    ProbeCanvas canvas(60, 40);
    m_vm->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0))) << "a quiet button has no border";

    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // Raised is the mirror image of the sunken edge: highlight at the left, shadow at the right
    // column, 45 - 1 = 44.
    m_vm->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_EQ(BarHighlight(), canvas.At(5, 10));
    EXPECT_EQ(BarShadow(), canvas.At(44, 10));

    // The highlighted state stays set, so this also shows that pressed wins over highlighted. The
    // canvas is not cleared, and the sunken frame has to cover the raised one.
    button.SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
    // The menu part takes columns 30 to 44 of the button, so its separator is expected at its left
    // edge, column 30.
    CRuzaRibbonButtonTestPeer::SetMenuRect(button, CRect(30, 5, 45, 25));
    m_vm->OnDrawRibbonButtonBorder(canvas.DC(), &button);
    EXPECT_EQ(BarShadow(), canvas.At(5, 10));
    EXPECT_EQ(BarHighlight(), canvas.At(44, 10));
    EXPECT_EQ(BarShadow(), canvas.At(30, 15)) << "the split part's separator";
}

TEST_F(RibbonLook, MenuModeButtonFillsWithTheHighlight) {
    CRuzaRibbonPanelMenuBar menuBar;
    CRuzaRibbonPanelMenuBarTestPeer::SetMenuMode(menuBar, TRUE);
    CRuzaRibbonButton button;
    button.SetRect(CRect(0, 0, 40, 20));
    // The button learns about menu mode through its parent menu, so the mode set on the menu bar
    // has no effect on it without this link.
    button.SetParentMenu(&menuBar);
    ProbeCanvas canvas(50, 30);
    // A menu-mode button that is not highlighted returns -1 and paints nothing; the fill and the
    // highlight text colour come together once it is highlighted.
    EXPECT_EQ((COLORREF)-1, m_vm->OnFillRibbonButton(canvas.DC(), &button));
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0)));
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    EXPECT_EQ(SysColorTags::Tag(COLOR_HIGHLIGHTTEXT), m_vm->OnFillRibbonButton(canvas.DC(), &button));
    EXPECT_EQ(Highlight(), canvas.At(20, 10));
}

TEST_F(RibbonLook, MainButtonIsAnEllipseUnlessScenic) {
    CRuzaRibbonBar bar;
    bar.SetScenicLook(FALSE);
    CRuzaRibbonMainButton button;
    button.SetParentRibbonBar(&bar);
    button.SetRect(CRect(0, 0, 40, 40));
    ProbeCanvas canvas(50, 50);
    m_vm->OnFillRibbonMainButton(canvas.DC(), &button);
    EXPECT_EQ(BarFace(), canvas.At(20, 20));
    // Shrunk by 2, the rectangle runs from 2 to 38 with its centre at 20 and a radius of 18. The
    // point (3, 3) lies inside that rectangle but about 24 from the centre, so an ellipse leaves
    // it alone.
    EXPECT_EQ(kSentinel, canvas.At(3, 3)) << "the corner of the shrunk rectangle is outside the ellipse";
    EXPECT_EQ(kSentinel, canvas.At(1, 20)) << "shrunk by 2";

    bar.SetScenicLook(TRUE);
    canvas.Clear();
    m_vm->OnFillRibbonMainButton(canvas.DC(), &button);
    // In the scenic look the rectangle is not shrunk, so the outline reaches the button's very
    // first pixel.
    EXPECT_EQ(BarShadow(), canvas.At(0, 0));

    // The style colour replaces the default fill, and the highlighted state lightens it by 0.1.
    // The expected value goes through the same draw manager function, so the test does not repeat
    // its rounding.
    m_vm->SetRibbonStyleOption(RGB(100, 0, 0));
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    canvas.Clear();
    m_vm->OnFillRibbonMainButton(canvas.DC(), &button);
    EXPECT_EQ(CRuzaDrawManager::MakeLighter(RGB(100, 0, 0), 0.1), canvas.At(20, 20));
}

TEST_F(RibbonLook, SmallQueries) {
    CRuzaRibbonEdit edit;
    EXPECT_EQ(BarFace(), m_vm->GetRibbonEditBackgroundColor(&edit, FALSE, FALSE, FALSE));
    EXPECT_EQ(SysColorTags::Tag(COLOR_WINDOW), m_vm->GetRibbonEditBackgroundColor(&edit, TRUE, FALSE, FALSE));
    // The last flag wins over the first: with both set, the background falls back to the bar face
    // instead of the window colour. In the text colour query below, that last flag gives grey
    // text.
    EXPECT_EQ(BarFace(), m_vm->GetRibbonEditBackgroundColor(&edit, TRUE, FALSE, TRUE));
    EXPECT_EQ(SysColorTags::Tag(COLOR_GRAYTEXT), m_vm->GetRibbonEditTextColor(&edit, FALSE, TRUE));
    EXPECT_EQ((COLORREF)-1, m_vm->GetRibbonEditTextColor(&edit, FALSE, FALSE));
    EXPECT_EQ(RGB(0, 0, 0), m_vm->GetStaticTextColor());

    CRuzaRibbonCategory plain;
    EXPECT_EQ(2, m_vm->GetRibbonPanelMargin(NULL));
    EXPECT_EQ(2, m_vm->GetRibbonPanelMargin(&plain));
    CRuzaRibbonCategory withMenu;
    // One main panel in the category is enough to raise the margin from 2 to 4. No category and a
    // category without panels both keep 2.
    withMenu.AddPanel(new CRuzaRibbonMainPanel);
    EXPECT_EQ(4, m_vm->GetRibbonPanelMargin(&withMenu));

    CRuzaRibbonButton link;
    EXPECT_EQ(GetGlobalData().colorHotLight, m_vm->GetRibbonLinkTextColor(&link));
    link.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    EXPECT_EQ(GetGlobalData().colorHotLightHover, m_vm->GetRibbonLinkTextColor(&link));
    // The link is still highlighted at this point, so grey text shows that disabled is tested
    // ahead of highlighted.
    link.SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    EXPECT_EQ(SysColorTags::Tag(COLOR_GRAYTEXT), m_vm->GetRibbonLinkTextColor(&link));
}

TEST_F(RibbonLook, KeyTipWithoutThemeIsAnInfoBoxWithUpperCaseText) {
    ProbeCanvas canvas(60, 30);
    CRuzaRibbonButton element;
    m_vm->OnDrawRibbonKeyTip(canvas.DC(), &element, CRect(10, 5, 40, 25), L"f");
    EXPECT_EQ(SysColorTags::Tag(COLOR_INFOTEXT), canvas.At(10, 5));
    EXPECT_EQ(SysColorTags::Tag(COLOR_INFOBK), canvas.At(12, 7));
    // The border has the same colour as the text, so the counted area is inset by 1 on each side.
    // A hit inside it has to come from the letter.
    EXPECT_GT(canvas.Count(CRect(11, 6, 39, 24), SysColorTags::Tag(COLOR_INFOTEXT)), 0) << "the letter";
}

// Every drawing operation of the base manager built so far, each with the
// elements it reads, gives the caller's DC state back.
TEST_F(RibbonLook, EveryOperationKeepsTheDCState) {
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory category;
    category.LinkToRibbonBar(&bar);
    category.SetContext(category.GetContextID(), 3);
    category.GetTab().SetRect(CRect(10, 0, 60, 30));
    category.GetTab().SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // The panel goes to the category further down, but the pointer is kept because several
    // operations below draw this panel directly.
    auto* panel = new CRuzaRibbonPanel(L"Panel");
    CRuzaRibbonPanelTestPeer::SetHighlighted(*panel, TRUE);
    // The launch button gets an ID and a rectangle of its own, so that the operation drawing it
    // has a real button to work with.
    panel->GetLaunchButton().SetID(7);
    panel->GetLaunchButton().SetRect(CRect(90, 80, 100, 90));
    category.AddPanel(panel);
    CRuzaRibbonButton button(1, L"Paste special");
    button.SetRect(CRect(5, 5, 60, 60));
    // A button without a state draws no border, and an operation that draws nothing would pass the
    // check without proving much. The highlighted state leads it into code that does draw.
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    CRuzaRibbonButtonTestPeer::SetMenuRect(button, CRect(5, 40, 60, 60));
    // The menu rectangle is the lower part of the button, rows 40 to 59, and the flag has to agree
    // with it for the split to be drawn across instead of down.
    CRuzaRibbonButtonTestPeer::SetMenuOnBottom(button, TRUE);
    CRuzaRibbonEdit edit;
    edit.SetRect(CRect(5, 5, 100, 25));
    // An edit has its own command part inside its rectangle; it is set by hand because no layout
    // runs in this test.
    CRuzaRibbonButtonTestPeer::SetCommandRect(edit, CRect(40, 7, 98, 23));
    CRuzaRibbonMainButton mainButton;
    mainButton.SetRect(CRect(0, 0, 40, 40));
    mainButton.SetParentRibbonBar(&bar);
    CRuzaRibbonCategoryScroll scroll;
    scroll.SetRect(CRect(0, 0, 12, 40));
    scroll.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    CRuzaRibbonContextCaption caption;
    caption.SetRect(CRect(0, 0, 80, 20));
    // Colour 4 lies within the valid context range of 1 to 7, so the caption has a real colour to
    // paint with instead of -1.
    caption.SetColor(4);
    CRuzaRibbonCaptionButton close(SC_CLOSE);
    close.SetRect(CRect(100, 0, 120, 20));
    close.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    CRuzaRibbonPaletteIcon icon;
    icon.SetRect(CRect(0, 0, 20, 20));
    icon.SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    CRuzaRibbonColorButton colors;
    CZOROZevuziRlider slider;
    slider.SetRect(CRect(0, 0, 100, 20));
    CRuzaRibbonProgressBar progress;
    CZOROZevuziReparator separator;
    CRuzaRibbonButtonsGroup group;
    CRuzaRibbonMainPanel mainPanel;
    CString contextText = L"Context";
    const CRect rect(5, 5, 100, 60);

    // The lambdas capture the elements above by reference, so these locals have to outlive the
    // list. The name beside each lambda identifies the operation. A new drawing operation belongs
    // in this list, together with the elements it reads.
    std::vector<vmtest::NamedOperation> operations = {
        {"OnDrawRibbonHorzLine", [&](CDC* dc) { m_vm->OnDrawRibbonHorzLine(dc, &button, rect); }},
        {"OnFillRibbonMainButton", [&](CDC* dc) { m_vm->OnFillRibbonMainButton(dc, &mainButton); }},
        {"OnDrawRibbonCategory", [&](CDC* dc) { m_vm->OnDrawRibbonCategory(dc, &category, CRect(0, 30, 150, 110)); }},
        {"OnDrawRibbonCategoryScroll", [&](CDC* dc) { m_vm->OnDrawRibbonCategoryScroll(dc, &scroll); }},
        {"OnDrawRibbonCategoryTab", [&](CDC* dc) { m_vm->OnDrawRibbonCategoryTab(dc, &category.GetTab(), TRUE); }},
        {"OnDrawRibbonPanel", [&](CDC* dc) { m_vm->OnDrawRibbonPanel(dc, panel, rect, CRect(5, 80, 100, 95)); }},
        {"OnDrawRibbonPanelCaption", [&](CDC* dc) { m_vm->OnDrawRibbonPanelCaption(dc, panel, CRect(5, 80, 100, 95)); }},
        {"OnFillRibbonPanelCaption", [&](CDC* dc) { m_vm->OnFillRibbonPanelCaption(dc, panel, CRect(5, 80, 100, 95)); }},
        {"OnDrawRibbonLaunchButton", [&](CDC* dc) { m_vm->OnDrawRibbonLaunchButton(dc, &panel->GetLaunchButton(), panel); }},
        {"OnDrawRibbonDefaultPaneButton", [&](CDC* dc) { m_vm->OnDrawRibbonDefaultPaneButton(dc, &button); }},
        {"OnDrawRibbonDefaultPaneButtonContent",
         [&](CDC* dc) { m_vm->OnDrawRibbonDefaultPaneButtonContent(dc, &button); }},
        {"OnDrawRibbonDefaultPaneButtonIndicator",
         [&](CDC* dc) { m_vm->OnDrawRibbonDefaultPaneButtonIndicator(dc, &button, rect, FALSE, FALSE); }},
        {"OnFillRibbonButton", [&](CDC* dc) { m_vm->OnFillRibbonButton(dc, &button); }},
        {"OnFillRibbonButton edit", [&](CDC* dc) { m_vm->OnFillRibbonButton(dc, &edit); }},
        {"OnFillRibbonRecentFileButton",
         [&](CDC* dc) {
             // The flag is an output of the call and is not looked at here; this list is about the
             // DC state alone.
             BOOL dark = FALSE;
             m_vm->OnFillRibbonRecentFileButton(dc, &button, &dark);
         }},
        {"OnDrawRibbonButtonBorder", [&](CDC* dc) { m_vm->OnDrawRibbonButtonBorder(dc, &button); }},
        {"OnDrawRibbonRecentFileButtonBorder", [&](CDC* dc) { m_vm->OnDrawRibbonRecentFileButtonBorder(dc, &button); }},
        {"OnDrawRibbonMenuCheckFrame", [&](CDC* dc) { m_vm->OnDrawRibbonMenuCheckFrame(dc, &button, rect); }},
        {"OnFillRibbonMenuButton", [&](CDC* dc) { m_vm->OnFillRibbonMenuButton(dc, &button); }},
        {"OnDrawRibbonMenuButtonBorder", [&](CDC* dc) { m_vm->OnDrawRibbonMenuButtonBorder(dc, &button); }},
        {"OnDrawRibbonCaptionButton", [&](CDC* dc) { m_vm->OnDrawRibbonCaptionButton(dc, &close); }},
        {"OnDrawRibbonButtonsGroup", [&](CDC* dc) { m_vm->OnDrawRibbonButtonsGroup(dc, &group, rect); }},
        {"OnDrawDefaultRibbonImage", [&](CDC* dc) { m_vm->OnDrawDefaultRibbonImage(dc, rect, FALSE); }},
        {"OnDrawRibbonMainPanelBorder", [&](CDC* dc) { m_vm->OnDrawRibbonMainPanelBorder(dc, &mainPanel, rect); }},
        {"OnFillRibbonMainPanelMenu", [&](CDC* dc) { m_vm->OnFillRibbonMainPanelMenu(dc, NULL, rect); }},
        {"OnFillRibbonMainPanelButtonsArea",
         [&](CDC* dc) { m_vm->OnFillRibbonMainPanelButtonsArea(dc, &mainPanel, rect); }},
        {"OnDrawRibbonPaletteIcon", [&](CDC* dc) { m_vm->OnDrawRibbonPaletteIcon(dc, &icon); }},
        {"OnDrawRibbonPaletteIconGlyph", [&](CDC* dc) { m_vm->OnDrawRibbonPaletteIconGlyph(dc, &icon, 0, rect); }},
        {"OnDrawRibbonPaletteBorder", [&](CDC* dc) { m_vm->OnDrawRibbonPaletteBorder(dc, &colors, rect); }},
        {"OnDrawRibbonContextCategoryCaption",
         [&](CDC* dc) { m_vm->OnDrawRibbonContextCategoryCaption(dc, &caption); }},
        {"OnDrawRibbonContextCategoryText",
         [&](CDC* dc) { m_vm->OnDrawRibbonContextCategoryText(dc, &caption, contextText, rect, FALSE, FALSE); }},
        {"OnDrawRibbonContextCategoryTab",
         [&](CDC* dc) { m_vm->OnDrawRibbonContextCategoryTab(dc, 3, &category.GetTab()); }},
        {"OnDrawRibbonSliderZoomButton",
         [&](CDC* dc) { m_vm->OnDrawRibbonSliderZoomButton(dc, &slider, rect, FALSE, TRUE, TRUE, FALSE); }},
        {"OnDrawRibbonProgressBar",
         [&](CDC* dc) { m_vm->OnDrawRibbonProgressBar(dc, &progress, rect, CRect(5, 5, 50, 60), FALSE); }},
        {"OnFillRibbonMenuFrame", [&](CDC* dc) { m_vm->OnFillRibbonMenuFrame(dc, NULL, rect); }},
        {"OnFillRibbonMenuArea", [&](CDC* dc) { m_vm->OnFillRibbonMenuArea(dc, NULL, rect); }},
        {"OnDrawRibbonSeparator", [&](CDC* dc) { m_vm->OnDrawRibbonSeparator(dc, &separator, rect); }},
        {"OnDrawRibbonKeyTip", [&](CDC* dc) { m_vm->OnDrawRibbonKeyTip(dc, &button, rect, L"k"); }},
        {"OnDrawRibbonCheckBoxMark", [&](CDC* dc) { m_vm->OnDrawRibbonCheckBoxMark(dc, &button, rect, TRUE, FALSE); }},
        {"OnDrawRibbonRadioMark", [&](CDC* dc) { m_vm->OnDrawRibbonRadioMark(dc, &button, rect, TRUE, FALSE); }},
        {"OnDrawRibbonColorPaletteBox",
         [&](CDC* dc) {
             m_vm->OnDrawRibbonColorPaletteBox(dc, &colors, &icon, RGB(1, 2, 3), rect, FALSE, TRUE, TRUE, FALSE, FALSE);
         }},
        {"OnDrawRibbonMinimizeButtonImage", [&](CDC* dc) { m_vm->OnDrawRibbonMinimizeButtonImage(dc, &button, TRUE); }},
        {"OnFillRibbonAuxArea", [&](CDC* dc) { m_vm->OnFillRibbonAuxArea(dc, rect); }},
        {"OnDrawRibbonButtonGlyph", [&](CDC* dc) { m_vm->OnDrawRibbonButtonGlyph(dc, &button, 14, rect); }},
        {"OnDrawStatusBarProgress",
         [&](CDC* dc) { m_vm->OnDrawStatusBarProgress(dc, NULL, rect, 10, 4, RGB(1, 1, 1), (COLORREF)-1, (COLORREF)-1, TRUE); }},
        {"OnDrawStatusBarProgress gradient",
         [&](CDC* dc) { m_vm->OnDrawStatusBarProgress(dc, NULL, rect, 10, 4, RGB(1, 1, 1), RGB(9, 9, 9), RGB(5, 5, 5), TRUE); }},
        {"OnDrawTextOnGlass", [&](CDC* dc) { m_vm->OnDrawTextOnGlass(dc, L"glass", rect, DT_SINGLELINE, 10); }},
        {"DrawStatusBarProgress", [&](CDC* dc) { m_vm->DrawStatusBarProgress(dc, NULL, rect, 10, 4, 0, 0, 0, TRUE); }},
        {"DrawRebarBackground", [&](CDC* dc) { m_vm->DrawRebarBackground(dc, NULL, rect); }},
        {"OnDrawItemListThemedButton",
         [&](CDC* dc) { m_vm->OnDrawItemListThemedButton(dc, NULL, rect, FALSE, TRUE, FALSE); }},
    };
    // The list runs once here and again on glass, so an operation must not use up or change the
    // elements in a way that spoils the second run.
    vmtest::ExpectEveryOperationKeepsDCState(operations);

    // The same on glass, where shapes go through the draw manager.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    vmtest::ExpectEveryOperationKeepsDCState(operations);
}

TEST_F(RibbonLook, StatusBarProgressRefusesAZeroRangeAndStaysInItsRectangle) {
    ProbeCanvas canvas(120, 30);
    const CRect rect(10, 5, 110, 25);
    // A range of 0 would mean a division by zero when the position is turned into a width, so the
    // call has to return before it paints, even with a position of 5.
    m_vm->OnDrawStatusBarProgress(canvas.DC(), NULL, rect, 0, 5, RGB(200, 0, 0), (COLORREF)-1, (COLORREF)-1, TRUE);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0)));

    // Position 99 in a range of 10 would give 100 * 99 / 10 = 990 pixels in a pane 100 wide. It
    // has to be cut to the full width, so column 109 is filled and nothing lies beyond it.
    m_vm->OnDrawStatusBarProgress(canvas.DC(), NULL, rect, 10, 99, RGB(200, 0, 0), (COLORREF)-1, (COLORREF)-1, FALSE);
    EXPECT_EQ(RGB(200, 0, 0), canvas.At(109, 6)) << "a position past the range fills the whole pane";
    EXPECT_TRUE(canvas.UntouchedOutside(rect));
}

namespace {
// A gallery of two image items whose 24 x 24 images are grey.
void FillGalleryStrip(CRuzaToolBarImages& strip) {
    CWindowDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Attach hands the bitmap to the CBitmap object, which deletes it at the end of the function.
    // A width of 48 holds two images of 24 side by side.
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(48, 24), NULL));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 48, 24, RGB(90, 90, 90));
    // A bitmap can be selected into just one DC at a time, so it is taken out before the strip
    // reads it.
    dc.SelectObject(old);
    strip.SetImageSize(CSize(24, 24));
    // A fatal assertion leaves this helper but does not stop the test that called it. It also
    // requires a function that returns void.
    ASSERT_GE(strip.AddImage(bitmap, TRUE), 0);
}
}  // namespace

// A gallery image item's border is the one frame of the button border,
// in the base look and in the XP look.
TEST_F(RibbonLook, AGalleryImageItemGetsTheOneFrameOfAButton) {
    CRuzaToolBarImages strip;
    FillGalleryStrip(strip);
    CRuzaRibbonPaletteButton gallery(61, L"Styles");
    gallery.SetImages(strip);
    ProbeCanvas layout(200, 80);
    // Measuring, setting the rectangle and the change notice run in this order so that the gallery
    // lays out its items. The border is drawn later from the item's own rectangle. This canvas
    // just lends its DC and is not probed.
    gallery.GetRegularSize(layout.DC());
    gallery.SetRect(CRect(2, 2, 112, 50));
    gallery.OnAfterChangeRect(layout.DC());
    CRuzaRibbonPaletteIcon* item = gallery.GetIcon(1);
    // The item is used through its pointer from here on, so a missing one has to end the test. The
    // next check makes sure that it shows an image and is no other kind of gallery item.
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(CRuzaRibbonPaletteIcon::IsImageItem(item));
    CRuzaVisualManagerXP xp(TRUE);
    struct Look {
        const char* name;
        CRuzaVisualManager* vm;
    } looks[] = {{"base", m_vm}, {"XP", &xp}};
    struct State {
        const char* name;
        BOOL pressed;
    } states[] = {{"highlighted", FALSE}, {"pressed", TRUE}};
    for (const Look& look : looks) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(look.name) + " " + state.name);
            item->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
            // The same item serves all four rounds, so pressed is written in both directions.
            // Otherwise the base look's pressed round would carry over into the XP look's
            // highlighted one.
            item->SetState(CRuzaBaseRibbonElement::StatePressed, state.pressed);
            const CRect rect = item->GetRect();
            // A new canvas for each round keeps the frame of an earlier look or state out of the
            // count.
            ProbeCanvas canvas(200, 80);
            look.vm->OnDrawRibbonButtonBorder(canvas.DC(), item);
            // Across the middle row a single frame shows twice: left and right.
            const int y = rect.CenterPoint().y;
            // Each comparison adds 1 for a painted pixel. One frame gives 2, a second frame nested
            // inside it would give 4, and a filled background would count across the whole width.
            int marked = 0;
            for (int x = rect.left; x < rect.right; ++x)
                marked += canvas.At(x, y) != kSentinel;
            EXPECT_EQ(2, marked);
        }
    }
}

// The minimize button draws the menu glyphs for minimize (ribbon shown) and
// restore (ribbon minimized): never nothing.
TEST_F(RibbonLook, TheMinimizeButtonShowsTheMinimizeAndRestoreGlyphs) {
    CRuzaRibbonButton button;
    button.SetRect(CRect(10, 10, 30, 30));
    struct Case {
        BOOL minimized;
        int glyph;
    } cases[] = {{FALSE, 3}, {TRUE, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimized);
        ProbeCanvas drawn(40, 40), expected(40, 40);
        m_vm->OnDrawRibbonMinimizeButtonImage(drawn.DC(), &button, c.minimized);
        // The expected picture is made by drawing the glyph directly into the same rectangle, so
        // the test pins both the choice of glyph, 3 or 4, and its centred position.
        CRuzaMenuGlyphImages::DrawCentered(expected.DC(), c.glyph, button.GetRect(), 0);
        // Two blank canvases would also match pixel for pixel, so something has to be drawn before
        // the comparison means anything.
        EXPECT_FALSE(drawn.UntouchedInside(CRect(0, 0, 40, 40)));
        // The comparison uses a fatal assertion, so a wrong glyph stops at its first differing
        // pixel instead of reporting up to 40 * 40 = 1600 of them.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(expected.At(x, y), drawn.At(x, y)) << x << "," << y;
    }
}
