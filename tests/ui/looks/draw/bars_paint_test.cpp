// The Office 2007 look drawing bars and their buttons, probed on pixels
// with the style's pictures swapped for tag colours: the toolbar button
// image by state, menu bar and menu item backs, customize mode, separators
// by bar kind, grippers, status panes and size box, combo drop buttons,
// docking and mini frame captions, two-ring borders and text colours; each
// with its images missing, with the style not drawable (the 2003 look's
// pixels exactly) and keeping the caller's DC.
#include "LookDraw.h"
#include "VisualManagerHarness.h"

#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <functional>

namespace {

// The toolbar button's style bits.
constexpr UINT kBarsChecked = CRuzaToolbarButton::kStyleChecked;
constexpr UINT kBarsPressed = CRuzaToolbarButton::kStylePressed;
constexpr UINT kBarsDisabled = CRuzaToolbarButton::kStyleDisabled;

using looksdraw::DrawCanvas;
using looksdraw::ExpectSameDrawings;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::MakeSolidStrip;
using looksdraw::Member;

constexpr COLORREF kBarsDrawButton[6] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0),
                                         RGB(40, 0, 0), RGB(50, 0, 0), RGB(60, 0, 0)};
constexpr COLORREF kBarsDrawMenuBar[2] = {RGB(0, 10, 0), RGB(0, 20, 0)};
constexpr COLORREF kBarsDrawItemBack[2] = {RGB(0, 0, 10), RGB(0, 0, 20)};
constexpr COLORREF kBarsDrawHighlighted = RGB(0, 0, 30);
constexpr COLORREF kBarsDrawHighlightedDisabled = RGB(0, 0, 40);
constexpr COLORREF kBarsDrawPaneBorder = RGB(70, 70, 0);
constexpr COLORREF kBarsDrawSizeBox = RGB(80, 80, 0);
constexpr COLORREF kBarsDrawGripper = RGB(90, 90, 0);
constexpr COLORREF kBarsDrawCombo[7] = {RGB(100, 0, 0), RGB(110, 0, 0), RGB(120, 0, 0), RGB(130, 0, 0),
                                        RGB(140, 0, 0), RGB(150, 0, 0), RGB(160, 0, 0)};

// A canvas of 120 x 60 pixels filled with the sentinel.
class BarsDrawTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/TOOLBAR/BUTTON"),
                          std::vector<COLORREF>(std::begin(kBarsDrawButton), std::end(kBarsDrawButton)));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/MENUBAR/BUTTON"),
                          {kBarsDrawMenuBar[0], kBarsDrawMenuBar[1]});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/ItemBack"),
                          {kBarsDrawItemBack[0], kBarsDrawItemBack[1]});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/Highlighted"), {kBarsDrawHighlighted});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MENU/HighlightedDisabled"),
                          {kBarsDrawHighlightedDisabled});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "COMBO/BUTTON/IMAGE"),
                          std::vector<COLORREF>(std::begin(kBarsDrawCombo), std::end(kBarsDrawCombo)));
        MakeSolidStrip(Member<CRuzaToolBarImages>(look, "BARS/STATUSBAR/PANEBORDER"), {kBarsDrawPaneBorder}, 2, 10);
        MakeSolidStrip(Member<CRuzaToolBarImages>(look, "BARS/STATUSBAR/SIZEBOX"), {kBarsDrawSizeBox}, 6, 6);
        MakeSolidStrip(Member<CRuzaToolBarImages>(look, "BARS/TOOLBAR/GRIPPER"), {kBarsDrawGripper}, 3, 4);
        savedCustomize = CRuzaToolBar::IsCustomizeMode();
    }
    void TearDown() override {
        CRuzaToolBar::SetCustomizeMode(savedCustomize);
        LookDrawTest::TearDown();
    }
    DrawCanvas canvas;
    BOOL savedCustomize = FALSE;
};

// ---------------------------------------------------------------- toolbar buttons

// The toolbar button's picture by its bits and state: the index table.
TEST_F(BarsDrawTest, ToolbarButtonImageByStyleAndState) {
    struct Case {
        const char* name;
        UINT style;
        int state;
        int image;  // -1: nothing drawn
    };
    const Case cases[] = {
        {"enabled, highlighted", 0, 2, 1},
        {"enabled, pressed bit", kBarsPressed, 0, 2},
        {"checked, state 1", kBarsChecked, 1, 3},
        {"checked, state 2", kBarsChecked, 2, 4},
        {"checked, state 0", kBarsChecked, 0, -1},
        {"checked, disabled", kBarsChecked | kBarsDisabled, 2, 0},
        {"disabled, highlighted", kBarsDisabled, 2, -1},
        {"regular", 0, 0, -1},
        {"pressed state without the bit", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolbarButton button(1, 0);
        button.m_nStyle = c.style;
        canvas.Clear();
        look->OnFillButtonInterior(&canvas.dc, &button, CRect(10, 10, 40, 40), c.state);
        EXPECT_EQ(canvas.At(25, 25), c.image < 0 ? kDrawSentinel : kBarsDrawButton[c.image]);
        EXPECT_EQ(canvas.At(45, 25), kDrawSentinel);
    }
}

// A style whose button picture holds one image: the images past it (the
// highlighted and checked ones) are not drawn, nothing read past it.
TEST_F(BarsDrawTest, ButtonImagesTheStyleDoesNotHoldAreNotDrawn) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/TOOLBAR/BUTTON"), {kBarsDrawButton[0]});
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/MENUBAR/BUTTON"), {kBarsDrawMenuBar[0]});
    struct Case {
        UINT style;
        int state;
        bool drawn;
    };
    const Case cases[] = {
        {kBarsChecked | kBarsDisabled, 2, true}, {0, 2, false}, {kBarsChecked, 2, false}, {kBarsPressed, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.style << " " << c.state);
        CRuzaToolbarButton button(1, 0);
        button.m_nStyle = c.style;
        canvas.Clear();
        look->OnFillButtonInterior(&canvas.dc, &button, CRect(10, 10, 40, 40), c.state);
        EXPECT_EQ(canvas.At(25, 25), c.drawn ? kBarsDrawButton[0] : kDrawSentinel);
    }
}

// A menu bar's item: its back only while pressed or highlighted, image 1
// while its popup is open; a popup menu's item: the checked back (image 1
// disabled) over one more row, the highlighted backs by its enabled state.
TEST_F(BarsDrawTest, MenuBarAndMenuItemBacks) {
    CRuzaMenuBar menuBar;
    CRuzaPopupMenuBar popupBar;
    struct Case {
        const char* name;
        CWnd* parent;
        UINT style;
        int state;
        COLORREF centre;
        COLORREF belowRect;  // the row under the rectangle
    };
    const Case cases[] = {
        {"menu bar, regular", &menuBar, 0, 0, kDrawSentinel, kDrawSentinel},
        {"menu bar, highlighted", &menuBar, 0, 2, kBarsDrawMenuBar[0], kDrawSentinel},
        {"menu bar, pressed", &menuBar, 0, 1, kBarsDrawMenuBar[0], kDrawSentinel},
        {"menu item, checked", &popupBar, kBarsChecked, 0, kBarsDrawItemBack[0], kBarsDrawItemBack[0]},
        {"menu item, checked, disabled", &popupBar, kBarsChecked | kBarsDisabled, 0, kBarsDrawItemBack[1],
         kBarsDrawItemBack[1]},
        {"menu item, highlighted", &popupBar, 0, 2, kBarsDrawHighlighted, kDrawSentinel},
        {"menu item, highlighted, disabled", &popupBar, kBarsDisabled, 2, kBarsDrawHighlightedDisabled, kDrawSentinel},
        {"menu item, regular", &popupBar, 0, 0, kDrawSentinel, kDrawSentinel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolbarMenuButton button;
        button.m_nStyle = c.style;
        button.m_pWndParent = c.parent;
        canvas.Clear();
        look->OnFillButtonInterior(&canvas.dc, &button, CRect(10, 10, 40, 30), c.state);
        EXPECT_EQ(canvas.At(25, 20), c.centre);
        EXPECT_EQ(canvas.At(25, 30), c.belowRect);
    }
}

// A colour bar's button: an enabled one under the pointer shows the
// highlighted back also when it is the checked colour; a checked one
// otherwise its checked back.
TEST_F(BarsDrawTest, ColourBarButtonsUnderThePointerShowTheHighlightedBack) {
    CRuzaColorBar colorBar;
    struct Case {
        const char* name;
        UINT style;
        int state;
        COLORREF centre;
    };
    const Case cases[] = {
        {"checked, hot", kBarsChecked, 2, kBarsDrawHighlighted},
        {"hot", 0, 2, kBarsDrawHighlighted},
        {"checked", kBarsChecked, 0, kBarsDrawItemBack[0]},
        {"checked, disabled, hot", kBarsChecked | kBarsDisabled, 2, kBarsDrawItemBack[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolbarButton button(1, 0);
        button.m_nStyle = c.style;
        button.m_pWndParent = &colorBar;
        canvas.Clear();
        look->OnFillButtonInterior(&canvas.dc, &button, CRect(10, 10, 40, 30), c.state);
        EXPECT_EQ(canvas.At(25, 20), c.centre);
    }
}

// A status bar whose parent has no frame border takes the border of the
// layer's current top frame (set while an in-place frame is active) before
// its own top-level frame's: its back reaches that far to the left.
TEST_F(BarsDrawTest, StatusBarBorderComesFromTheCurrentTopFrameFirst) {
    constexpr COLORREF kBack = RGB(0, 90, 90);
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/STATUSBAR/BACK"), {kBack, kBack});
    CWnd top, holder;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), _T("top"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                             NULL, 0));
    ASSERT_TRUE(holder.Create(NULL, _T("holder"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &top, 1));
    CRuzaStatusBar bar;
    ASSERT_TRUE(bar.Create(&holder));
    CFrameWnd* inPlace = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(inPlace->Create(NULL, _T("in place"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    const CSize border = GetGlobalUtils().GetWindowFrameSize(inPlace);
    ASSERT_GT(border.cx, 0);
    ASSERT_LT(border.cx, 40);
    CWnd* const before = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = inPlace;
    DrawCanvas drawn;
    look->OnFillBarBackground(&drawn.dc, &bar, CRect(40, 10, 100, 30), CRect(40, 10, 100, 30), FALSE);
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = before;
    EXPECT_EQ(drawn.At(40 - border.cx, 20), kBack);
    EXPECT_EQ(drawn.At(40 - border.cx - 1, 20), kDrawSentinel);
    inPlace->DestroyWindow();
    top.DestroyWindow();
}

// In customize mode a button of an unlocked toolbar shows no interior; a
// locked one keeps it.
TEST_F(BarsDrawTest, CustomizeModeHidesUnlockedButtons) {
    CRuzaToolBar::SetCustomizeMode(TRUE);
    for (const BOOL locked : {FALSE, TRUE}) {
        CRuzaToolbarButton button(1, 0);
        button.m_bLocked = locked;
        canvas.Clear();
        look->OnFillButtonInterior(&canvas.dc, &button, CRect(10, 10, 40, 40), 2);
        EXPECT_EQ(canvas.At(25, 25), locked ? kBarsDrawButton[1] : kDrawSentinel);
    }
}

// Text colours of toolbar and menu bar buttons by state.
TEST_F(BarsDrawTest, ToolbarAndMenuBarTextColours) {
    CRuzaMenuBar menuBar;
    struct Case {
        const char* name;
        CWnd* parent;
        UINT style;
        int state;
        const char* path;
    };
    const Case cases[] = {
        {"toolbar, normal", nullptr, 0, 0, "BARS/TOOLBAR/TextNormal"},
        {"toolbar, hot", nullptr, 0, 2, "BARS/TOOLBAR/TextHighlighted"},
        {"toolbar, disabled", nullptr, kBarsDisabled, 2, "BARS/TOOLBAR/TextDisabled"},
        {"menu bar, normal", &menuBar, 0, 0, "BARS/MENUBAR/TextNormal"},
        {"menu bar, pressed", &menuBar, 0, 1, "BARS/MENUBAR/TextHighlighted"},
        {"menu bar, disabled", &menuBar, kBarsDisabled, 0, "BARS/MENUBAR/TextDisabled"},
    };
    // Tag the colours so that each path answers its own.
    int tag = 1;
    for (const Case& c : cases) Member<COLORREF>(look, c.path) = RGB(tag++, 7, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolbarButton button(1, 0);
        button.m_nStyle = c.style;
        button.m_pWndParent = c.parent;
        EXPECT_EQ(look->GetToolbarButtonTextColor(&button, c.state), Member<COLORREF>(look, c.path));
    }
}

// A button's border step draws no border in any Office style, also for an
// outlook button without an image (a property sheet's page list).
class OutlookButtonDrawTest : public LookDrawTest {};

TEST_F(OutlookButtonDrawTest, AButtonBorderIsNeverDrawnEvenWithoutAnImage) {
    const struct {
        const char* name;
        UINT style;
        int state;
    } cases[] = {{"current", TBBS_CHECKED, 0}, {"hot", 0, 2}, {"pressed", TBBS_PRESSED, 1}, {"idle", 0, 0}};
    for (const looksdraw::OfficeStyle& s : looksdraw::kOfficeStyles) {
        CRuzaVisualManager* office = LoadOffice(s);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " " + c.name);
            CRuzaOutlookButton button;
            button.m_strText = _T("General");
            button.m_nStyle = c.style;
            DrawCanvas canvas, untouched;
            office->OnDrawButtonBorder(&canvas.dc, &button, CRect(10, 10, 110, 40), c.state);
            EXPECT_TRUE(canvas.Pixels() == untouched.Pixels());
        }
    }
}

// ---------------------------------------------------------------- separators and grippers

// A toolbar separator of 25 pixels is drawn over its middle 15 as two lines
// (the bottom-line light pen, then white); a ribbon status bar's reaches 5
// pixels beyond the pane, 2 with its bottom frame.
TEST_F(BarsDrawTest, SeparatorsByBarKind) {
    CRuzaToolBar toolbar;
    look->OnDrawSeparator(&canvas.dc, &toolbar, CRect(10, 10, 20, 35), TRUE);
    // Vertical lines at left + width / 2 - 1 and the next column.
    const int x = 10 + 10 / 2 - 1;
    EXPECT_EQ(canvas.At(x + 1, 22), RGB(255, 255, 255));
    EXPECT_NE(canvas.At(x, 22), kDrawSentinel);
    EXPECT_NE(canvas.At(x, 22), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(x, 10 + 4), kDrawSentinel) << "the first fifth";
    EXPECT_NE(canvas.At(x, 10 + 5), kDrawSentinel);
    EXPECT_NE(canvas.At(x, 35 - 6), kDrawSentinel);
    EXPECT_EQ(canvas.At(x, 35 - 5), kDrawSentinel) << "the last fifth";

    for (const BOOL framed : {FALSE, TRUE}) {
        SCOPED_TRACE(framed ? "bottom frame" : "no bottom frame");
        CZOROZevuziRtatusBar ribbonStatus;
        ribbonStatus.SetBottomFrame(framed);
        canvas.Clear();
        look->OnDrawSeparator(&canvas.dc, &ribbonStatus, CRect(30, 20, 40, 40), FALSE);
        // Aligned right in the pane widened by 1.
        EXPECT_EQ(canvas.At(40, 30), kBarsDrawPaneBorder);
        EXPECT_EQ(canvas.At(40, 20 - 5), kBarsDrawPaneBorder);
        EXPECT_EQ(canvas.At(40, 20 - 6), kDrawSentinel);
        EXPECT_EQ(canvas.At(40, 40 + (framed ? 1 : 4)), kBarsDrawPaneBorder);
        EXPECT_EQ(canvas.At(40, 40 + (framed ? 2 : 5)), kDrawSentinel);
    }
}

// A gripper of 20 pixels with a 4-pixel image gets 4 images centred, 2
// pixels left on each side.
TEST_F(BarsDrawTest, GripperImagesCentredAlongTheGripper) {
    look->OnDrawBarGripper(&canvas.dc, CRect(10, 10, 13, 30), TRUE, nullptr);
    EXPECT_EQ(canvas.At(11, 10), kDrawSentinel);
    EXPECT_EQ(canvas.At(11, 11), kDrawSentinel);
    EXPECT_EQ(canvas.At(11, 12), kBarsDrawGripper);
    EXPECT_EQ(canvas.At(11, 27), kBarsDrawGripper);
    EXPECT_EQ(canvas.At(11, 28), kDrawSentinel);
}

// ---------------------------------------------------------------- status bars

// A ribbon status pane's text: a disabled pane in the bar's extended area
// takes the extended area's disabled colour, one elsewhere the bar's.
TEST_F(BarsDrawTest, DisabledStatusPaneTextByItsPlaceOnTheBar) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP, CRect(0, 0, 300, 100), NULL, 0));
    CZOROZevuziRtatusBar bar;
    ASSERT_TRUE(bar.Create(&parent, WS_CHILD));
    bar.SetWindowPos(NULL, 0, 0, 300, 24, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.SetExtendedAreaWidth(100);
    Member<COLORREF>(look, "BARS/STATUSBAR/TextNormal") = RGB(1, 1, 1);
    Member<COLORREF>(look, "BARS/STATUSBAR/TextDisabled") = RGB(2, 2, 2);
    Member<COLORREF>(look, "BARS/STATUSBAR/TextExtendedDisabled") = RGB(3, 3, 3);
    const struct {
        CRect rect;
        BOOL disabled;
        COLORREF text;
    } panes[] = {{CRect(10, 1, 90, 23), TRUE, RGB(2, 2, 2)},
                 {CRect(220, 1, 290, 23), TRUE, RGB(3, 3, 3)},
                 {CRect(220, 1, 290, 23), FALSE, RGB(1, 1, 1)}};
    for (const auto& p : panes) {
        SCOPED_TRACE(::testing::Message() << p.rect.left << (p.disabled ? " disabled" : ""));
        CRuzaRibbonTab pane;
        pane.SetRect(p.rect);
        pane.SetParentRibbonBar(&bar);
        pane.SetState(CRuzaBaseRibbonElement::StateDisabled, p.disabled);
        EXPECT_EQ(look->OnDrawRibbonContextCategoryTab(&canvas.dc, 0, &pane), p.text);
    }
    bar.DestroyWindow();
    parent.DestroyWindow();
}

// A pane border is the style's image at the pane's right, moved by 1; the
// stretching pane has none while its bar says so. The size box sits in the
// bottom-right corner.
TEST_F(BarsDrawTest, StatusPaneBordersAndSizeBox) {
    CRuzaStatusBar bar;
    constexpr UINT kStretch = SBPS_STRETCH;
    for (const BOOL hidden : {FALSE, TRUE}) {
        bar.SetStretchPaneBorderHidden(hidden);
        for (const UINT style : {0u, kStretch}) {
            SCOPED_TRACE(::testing::Message() << "hidden " << hidden << " style " << style);
            canvas.Clear();
            look->OnDrawStatusBarPaneBorder(&canvas.dc, &bar, CRect(10, 10, 50, 30), 1, style);
            const bool drawn = !(hidden && style == kStretch);
            EXPECT_EQ(canvas.At(50, 20), drawn ? kBarsDrawPaneBorder : kDrawSentinel);
            EXPECT_EQ(canvas.At(48, 20), kDrawSentinel);
        }
    }
    canvas.Clear();
    look->OnDrawStatusBarSizeBox(&canvas.dc, &bar, CRect(10, 10, 30, 30));
    EXPECT_EQ(canvas.At(29, 29), kBarsDrawSizeBox);
    EXPECT_EQ(canvas.At(24, 24), kBarsDrawSizeBox);
    EXPECT_EQ(canvas.At(23, 23), kDrawSentinel);

    RUZA_STATUSBAR_PANE pane;
    EXPECT_EQ(look->GetStatusBarPaneTextColor(&bar, &pane), Member<COLORREF>(look, "BARS/STATUSBAR/TextNormal"));
    pane.clrText = RGB(9, 8, 7);
    EXPECT_EQ(look->GetStatusBarPaneTextColor(&bar, &pane), RGB(9, 8, 7));
    pane.dwStyle = SBPS_DISABLED;
    EXPECT_EQ(look->GetStatusBarPaneTextColor(&bar, &pane), Member<COLORREF>(look, "BARS/STATUSBAR/TextDisabled"));
}

// ---------------------------------------------------------------- combo drop buttons

// With the IMAGE renderer: its image by state, grown by 1 at top, right and
// bottom; without it, the state's colours, and a disabled button whose
// border colour was never given gets no border; the arrow always.
TEST_F(BarsDrawTest, ComboDropButtonByStateWithAndWithoutTheImage) {
    struct Case {
        const char* name;
        BOOL disabled, pressed, highlighted;
        int image;
    };
    const Case cases[] = {
        {"normal", FALSE, FALSE, FALSE, 0},
        {"highlighted", FALSE, FALSE, TRUE, 1},
        {"dropped down", FALSE, TRUE, TRUE, 2},
        {"disabled", TRUE, FALSE, TRUE, 3},
    };
    CRuzaToolbarComboBoxButton button;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Clear();
        look->OnDrawComboDropButton(&canvas.dc, CRect(10, 10, 30, 30), c.disabled, c.pressed, c.highlighted, &button);
        EXPECT_EQ(canvas.At(12, 12), kBarsDrawCombo[c.image]);
        EXPECT_EQ(canvas.At(30, 20), kBarsDrawCombo[c.image]) << "one more column";
        EXPECT_EQ(canvas.At(20, 9), kBarsDrawCombo[c.image]) << "one more row on top";
        EXPECT_EQ(canvas.At(9, 20), kDrawSentinel);
    }
    // Without the image: a disabled button without its border colour.
    Member<CRuzaControlRenderer>(look, "COMBO/BUTTON/IMAGE").CleanUp();
    Member<COLORREF>(look, "COMBO/BUTTON/BtnBorderDisabled") = (COLORREF)-1;
    Member<COLORREF>(look, "COMBO/BUTTON/GradientStartDisabled") = RGB(200, 0, 200);
    Member<COLORREF>(look, "COMBO/BUTTON/GradientFinishDisabled") = RGB(200, 0, 200);
    canvas.Clear();
    look->OnDrawComboDropButton(&canvas.dc, CRect(10, 10, 30, 30), TRUE, FALSE, FALSE, &button);
    EXPECT_EQ(canvas.At(13, 25), RGB(200, 0, 200));
    EXPECT_EQ(canvas.At(20, 10), kDrawSentinel) << "no border; the fill shrunk at the top";
    // With the border colour: a frame.
    Member<COLORREF>(look, "COMBO/BUTTON/BtnBorderDisabled") = RGB(0, 200, 200);
    canvas.Clear();
    look->OnDrawComboDropButton(&canvas.dc, CRect(10, 10, 30, 30), TRUE, FALSE, FALSE, &button);
    EXPECT_EQ(canvas.At(20, 10), RGB(0, 200, 200));
}

// The ribbon push look: the push button's images 0, 1, 2 and 6.
TEST_F(BarsDrawTest, ComboDropButtonWithTheRibbonPushLook) {
    CRuzaControlRenderer& push = Member<CRuzaControlRenderer>(look, "RIBBON/PANEL/BUTTONS/BUTTON_PUSH");
    MakeSolidRenderer(push, std::vector<COLORREF>(std::begin(kBarsDrawCombo), std::end(kBarsDrawCombo)));
    CRuzaToolbarComboBoxButton button;
    button.m_bIsRibbonPushLook = TRUE;
    struct Case {
        BOOL disabled, pressed, highlighted;
        int image;
    };
    const Case cases[] = {{FALSE, FALSE, FALSE, 0}, {FALSE, FALSE, TRUE, 1}, {FALSE, TRUE, FALSE, 2}, {TRUE, TRUE, TRUE, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        canvas.Clear();
        look->OnDrawComboDropButton(&canvas.dc, CRect(10, 10, 30, 30), c.disabled, c.pressed, c.highlighted, &button);
        EXPECT_EQ(canvas.At(11, 11), kBarsDrawCombo[c.image]);
    }
}

// ---------------------------------------------------------------- captions and borders

// A floating toolbar's mini frame caption is a flat inactive-caption fill,
// also while active; a docking caption runs between the caption colour and
// its scaled shade.
TEST_F(BarsDrawTest, DockingAndMiniFrameCaptions) {
    CRuzaMiniFrameWnd frame;
    CRuzaBaseToolBar toolbar;
    frame.m_pHostedBar = &toolbar;
    const COLORREF text = look->OnFillMiniFrameCaption(&canvas.dc, CRect(0, 0, 100, 20), &frame, TRUE);
    EXPECT_EQ(canvas.At(5, 10), GetGlobalData().colorInactiveCaption);
    EXPECT_EQ(canvas.At(95, 10), GetGlobalData().colorInactiveCaption);
    EXPECT_EQ(text, GetGlobalData().colorInactiveCaptionText);
    frame.m_pHostedBar = nullptr;

    CRuzaDockingControlBar bar;
    canvas.Clear();
    const COLORREF activeText =
        look->OnFillDockingBarCaption(&canvas.dc, &bar, TRUE, CRect(0, 0, 100, 20), CRect());
    EXPECT_EQ(activeText, GetGlobalData().colorCaptionText);
    EXPECT_EQ(canvas.At(0, 10), GetGlobalData().colorBarFace) << "the frame's left side";
    EXPECT_EQ(canvas.At(50, 0), GetGlobalData().colorBarFace) << "its top";
    EXPECT_NE(canvas.At(50, 10), kDrawSentinel);
    EXPECT_NE(canvas.At(50, 21), kDrawSentinel) << "lowered by 2";
}

// The two rings of a floating toolbar's border: the floating-border brush
// outside, the bar face inside.
TEST_F(BarsDrawTest, FloatingToolbarBorderHasTwoRings) {
    CRuzaBaseToolBar toolbar;
    look->OnDrawFloatingToolbarBorder(&canvas.dc, &toolbar, CRect(0, 0, 60, 40), CRect(4, 4, 4, 4));
    LOGBRUSH outer{};
    CBrush& floating = Member<CBrush>(look, "GLOBALS/FloatToolBarBorder");
    ASSERT_NE(floating.GetSafeHandle(), nullptr);
    floating.GetLogBrush(&outer);
    EXPECT_EQ(canvas.At(0, 20), outer.lbColor);
    EXPECT_EQ(canvas.At(1, 20), outer.lbColor);
    EXPECT_EQ(canvas.At(2, 20), GetGlobalData().colorBarFace);
    EXPECT_EQ(canvas.At(30, 20), kDrawSentinel);
}

// ---------------------------------------------------------------- pins, outlook, spin, highlight

// A bar on glass: the client filled black before the style is asked; a bar
// in a rebar: the rebar background of the theme wrapper.
class CBarsDrawGlassBar : public CRuzaToolBar {
public:
    void SetGlass(BOOL glass) { aeroMode = glass; }
};

TEST_F(BarsDrawTest, GlassBarsAreBlackBeforeTheStyle) {
    CBarsDrawGlassBar bar;
    bar.SetGlass(TRUE);
    look->OnFillBarBackground(&canvas.dc, &bar, CRect(0, 0, 100, 30), CRect(0, 0, 100, 30));
    EXPECT_EQ(canvas.At(50, 15), RGB(0, 0, 0));
    GetGlobalData().bitsPerPixel = 8;
    canvas.Clear();
    look->OnFillBarBackground(&canvas.dc, &bar, CRect(0, 0, 100, 30), CRect(0, 0, 100, 30));
    EXPECT_EQ(canvas.At(50, 15), RGB(0, 0, 0)) << "also when not drawable";
}

// The pin strip: image 1 pinned, 0 not, centred; a disabled pin at alpha
// 100; the strip resized once to an image scale of 1.5.
TEST_F(BarsDrawTest, PinsByStateAlphaAndScale) {
    CRuzaToolBarImages& pin = Member<CRuzaToolBarImages>(look, "MENU/ItemPin");
    // Two images side by side: unpinned red, pinned blue.
    pin.Clear();
    pin.SetImageSize(CSize(6, 6));
    for (const COLORREF clr : {RGB(250, 0, 0), RGB(0, 0, 250)}) {
        HBITMAP image = looksdraw::MakeStateBitmap(6, 6, {clr});
        ASSERT_GE(pin.AddImage(image, TRUE), 0);
        ::DeleteObject(image);
    }
    EXPECT_EQ(look->GetPinButtonSize(FALSE), CSize(6, 6));
    look->OnDrawPinButton(&canvas.dc, CRect(10, 10, 30, 30), FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.At(20, 20), RGB(250, 0, 0));
    EXPECT_EQ(canvas.At(12, 12), kDrawSentinel);
    canvas.Clear();
    look->OnDrawPinButton(&canvas.dc, CRect(10, 10, 30, 30), TRUE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.At(20, 20), RGB(0, 0, 250));
    // Disabled: blended over the sentinel at alpha 100.
    canvas.dc.FillSolidRect(0, 0, 120, 60, RGB(0, 0, 0));
    look->OnDrawPinButton(&canvas.dc, CRect(10, 10, 30, 30), TRUE, FALSE, FALSE, FALSE, TRUE);
    const COLORREF faded = canvas.At(20, 20);
    EXPECT_GT(GetBValue(faded), 80);
    EXPECT_LT(GetBValue(faded), 120);

    GetGlobalData().imageScaling = TRUE;
    GetGlobalData().dpiScale = 1.5;
    EXPECT_EQ(look->GetPinButtonSize(FALSE), CSize(9, 9));
    EXPECT_EQ(look->GetPinButtonSize(FALSE), CSize(9, 9)) << "resized once";
}

// Outlook scroll buttons: the page button's image by state and the text
// colour of the state; without it the state's gradient.
TEST_F(BarsDrawTest, OutlookScrollButtonsByState) {
    CRuzaControlRenderer& page = Member<CRuzaControlRenderer>(look, "OUTLOOK/PAGEBUTTON/BACK");
    MakeSolidRenderer(page, {kBarsDrawButton[0], kBarsDrawButton[1], kBarsDrawButton[2], kBarsDrawButton[3]});
    struct Case {
        BOOL highlighted, down;
        int image;
        const char* text;
    };
    const Case cases[] = {{FALSE, FALSE, 0, "OUTLOOK/PAGEBUTTON/TextNormal"},
                          {TRUE, FALSE, 1, "OUTLOOK/PAGEBUTTON/TextHighlighted"},
                          {FALSE, TRUE, 2, "OUTLOOK/PAGEBUTTON/TextPressed"},
                          {TRUE, TRUE, 3, "OUTLOOK/PAGEBUTTON/TextPressed"}};
    int tag = 1;
    for (const Case& c : cases) Member<COLORREF>(look, c.text) = RGB(tag++, 3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        canvas.Clear();
        CRect rect(10, 10, 60, 30);
        COLORREF text = 0;
        look->OnFillOutlookScrollButton(&canvas.dc, rect, c.highlighted, c.down, text);
        EXPECT_EQ(canvas.At(30, 20), kBarsDrawButton[c.image]);
        EXPECT_EQ(text, Member<COLORREF>(look, c.text));
    }
    page.CleanUp();
    canvas.Clear();
    CRect rect(10, 10, 60, 30);
    COLORREF text = 0;
    look->OnFillOutlookScrollButton(&canvas.dc, rect, TRUE, FALSE, text);
    EXPECT_NE(canvas.At(30, 20), kDrawSentinel) << "the highlighted gradient";
}

// The outlook splitter without its picture: the caption bar's gradient
// between two lines of the toolbar's bottom-line colour itself.
TEST_F(BarsDrawTest, OutlookSplitterWithoutItsPictureLinesInTheBottomLineColour) {
    Member<CRuzaControlRenderer>(look, "OUTLOOK/SPLITTER/BACK").CleanUp();
    const COLORREF bottomLine = Member<COLORREF>(look, "BARS/TOOLBAR/BottomLineColor");
    ASSERT_NE(bottomLine, CRuzaDrawManager::MixColors(bottomLine, RGB(255, 255, 255), 95));
    const CRect rect(0, 20, 100, 28);
    look->OnDrawOutlookSplitter(&canvas.dc, rect);
    EXPECT_EQ(canvas.At(50, rect.top), bottomLine);
    EXPECT_EQ(canvas.At(50, rect.bottom - 1), bottomLine);
    EXPECT_NE(canvas.At(5, rect.top + 3), kDrawSentinel) << "the gradient between";
}

// A spin button: a frame in the border colour when the style gives one,
// none when it is unset; the highlighted area takes the gradient of the
// brush asked for.
TEST_F(BarsDrawTest, SpinButtonBorderAndHighlightedAreaGradients) {
    Member<COLORREF>(look, "COMBO/BUTTON/BtnBorderNormal") = RGB(0, 99, 0);
    Member<COLORREF>(look, "COMBO/BUTTON/GradientStartNormal") = RGB(99, 0, 99);
    Member<COLORREF>(look, "COMBO/BUTTON/GradientFinishNormal") = RGB(99, 0, 99);
    CRuzaSpinButtonCtrl spin;
    look->OnFillSpinButton(&canvas.dc, &spin, CRect(10, 10, 30, 30), FALSE);
    EXPECT_EQ(canvas.At(10, 20), RGB(0, 99, 0));
    EXPECT_EQ(canvas.At(20, 20), RGB(99, 0, 99));
    Member<COLORREF>(look, "COMBO/BUTTON/BtnBorderNormal") = (COLORREF)-1;
    canvas.Clear();
    look->OnFillSpinButton(&canvas.dc, &spin, CRect(10, 10, 30, 30), FALSE);
    EXPECT_EQ(canvas.At(10, 20), RGB(99, 0, 99));

    Member<COLORREF>(look, "GLOBALS/HighlightGradientDark") = RGB(7, 70, 170);
    Member<COLORREF>(look, "GLOBALS/HighlightGradientLight") = RGB(7, 70, 170);
    canvas.Clear();
    look->OnFillHighlightedArea(&canvas.dc, CRect(10, 10, 30, 30), &look->m_brHighlight, nullptr);
    EXPECT_EQ(canvas.At(20, 20), RGB(7, 70, 170));
}

// The caption bar's info area: the bar's own colour running to its 150
// percent shade in a frame of its 80 percent shade; without one, the bar
// face running to white in the bar's dark shadow.
TEST_F(BarsDrawTest, CaptionBarInfoAreaByTheBarColour) {
    // A channel of the interior lies between the gradient's two colours.
    auto between = [this](COLORREF from, COLORREF to) {
        const int red = GetRValue(canvas.At(50, 25));
        return red >= std::min(GetRValue(from), GetRValue(to)) && red <= std::max(GetRValue(from), GetRValue(to));
    };
    CRuzaCaptionBar bar;
    look->OnDrawCaptionBarInfoArea(&canvas.dc, &bar, CRect(10, 10, 90, 40));
    EXPECT_EQ(canvas.At(10, 25), GetGlobalData().colorBarDarkShadow);
    EXPECT_TRUE(between(GetGlobalData().colorBarFace, RGB(255, 255, 255)));
    const COLORREF own = RGB(100, 60, 20);
    bar.SetBackgroundColor(own);
    canvas.Clear();
    look->OnDrawCaptionBarInfoArea(&canvas.dc, &bar, CRect(10, 10, 90, 40));
    EXPECT_EQ(canvas.At(10, 25), CRuzaDrawManager::ScaleColor(own, 80));
    EXPECT_TRUE(between(own, CRuzaDrawManager::ScaleColor(own, 150)));
    EXPECT_NE(canvas.At(50, 25), GetGlobalData().colorBarFace);
}

// Tab frame colours: the 2003 look's first, then the style's flat or 3D
// colours where it gives them; a tab window with dialog colours keeps the
// 2003 ones, and so does every colour the style left unset.
class CBarsDrawTabs : public CRuzaTabWnd {
public:
    void SetDialogColors(BOOL dialog) { m_bIsDlgControl = dialog; }
};

TEST_F(BarsDrawTest, TabFrameColoursFromTheStyleByTabKind) {
    const char* const names[] = {"Dark", "Black", "Highlight", "Face", "DarkShadow", "Light"};
    int tag = 1;
    for (const char* kind : {"TABS/3D/", "TABS/FLAT/"})
        for (const char* name : names) Member<COLORREF>(look, std::string(kind) + name) = RGB(tag++, 9, 9);
    Member<COLORREF>(look, "TABS/3D/Light") = 0xFF000000;  // not given

    auto colours = [this](const CRuzaBaseTabWnd* tabs, CRuzaVisualManager* vm) {
        std::vector<COLORREF> out(6, 0);
        CBrush* face = nullptr;
        CBrush* black = nullptr;
        vm->GetTabFrameColors(tabs, out[0], out[1], out[2], out[3], out[4], out[5], face, black);
        return out;
    };
    CBarsDrawTabs tabs;
    const std::vector<COLORREF> got = colours(&tabs, look);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], RGB(1 + i, 9, 9)) << names[i];
    std::vector<COLORREF> base(6, 0);
    CBrush* face = nullptr;
    CBrush* black = nullptr;
    look->CRuzaVisualManager2003::GetTabFrameColors(&tabs, base[0], base[1], base[2], base[3], base[4], base[5], face,
                                                   black);
    EXPECT_EQ(got[5], base[5]) << "an unset style colour keeps the 2003 one";

    tabs.ModifyTabStyle(CRuzaTabWnd::STYLE_FLAT);
    EXPECT_EQ(colours(&tabs, look)[0], RGB(7, 9, 9));
    tabs.SetDialogColors(TRUE);
    EXPECT_NE(colours(&tabs, look)[0], RGB(7, 9, 9));
}

// ---------------------------------------------------------------- fallbacks

// Each operation of the table drawn by the look not drawable (8 bits per
// pixel) gives exactly the 2003 look's pixels; with its images missing
// none crashes and none reads past a bitmap.
// With `base` each runs the 2003 look's operation on the same look object.
std::vector<vmtest::NamedOperation> BarsDrawOperations(LookProbe* look, bool base = false) {
    using V3 = CRuzaVisualManager2003;
    static CRuzaToolBar toolbar;
    static CRuzaMenuBar menuBar;
    static CRuzaStatusBar statusBar;
    static CRuzaToolbarComboBoxButton combo;
    auto button = [look, base](UINT style, int state) {
        return [=](CDC* dc) {
            CRuzaToolbarButton b(1, 0);
            b.m_nStyle = style;
            if (base) {
                look->V3::OnFillButtonInterior(dc, &b, CRect(5, 5, 40, 30), state);
                look->V3::OnDrawButtonBorder(dc, &b, CRect(5, 5, 40, 30), state);
            } else {
                look->OnFillButtonInterior(dc, &b, CRect(5, 5, 40, 30), state);
                look->OnDrawButtonBorder(dc, &b, CRect(5, 5, 40, 30), state);
            }
        };
    };
    return {
        {"button hot", button(0, 2)},
        {"button checked", button(kBarsChecked, 1)},
        {"button pressed", button(kBarsPressed, 0)},
        {"menu bar background", [look, base](CDC* dc) { base ? look->V3::OnFillBarBackground(dc, &menuBar, CRect(0, 0, 100, 30), CRect(0, 0, 100, 30)) : look->OnFillBarBackground(dc, &menuBar, CRect(0, 0, 100, 30), CRect(0, 0, 100, 30)); }},
        {"toolbar separator", [look, base](CDC* dc) { base ? look->V3::OnDrawSeparator(dc, &toolbar, CRect(10, 5, 20, 40), TRUE) : look->OnDrawSeparator(dc, &toolbar, CRect(10, 5, 20, 40), TRUE); }},
        {"gripper", [look, base](CDC* dc) { base ? look->V3::OnDrawBarGripper(dc, CRect(2, 2, 8, 40), TRUE, &toolbar) : look->OnDrawBarGripper(dc, CRect(2, 2, 8, 40), TRUE, &toolbar); }},
        {"pane border", [look, base](CDC* dc) { base ? look->V3::OnDrawStatusBarPaneBorder(dc, &statusBar, CRect(5, 5, 60, 25), 1, 0) : look->OnDrawStatusBarPaneBorder(dc, &statusBar, CRect(5, 5, 60, 25), 1, 0); }},
        {"size box", [look, base](CDC* dc) { base ? look->V3::OnDrawStatusBarSizeBox(dc, &statusBar, CRect(60, 20, 80, 40)) : look->OnDrawStatusBarSizeBox(dc, &statusBar, CRect(60, 20, 80, 40)); }},
        {"combo border", [look, base](CDC* dc) { base ? look->V3::OnDrawComboBorder(dc, CRect(5, 5, 80, 25), FALSE, TRUE, FALSE, &combo) : look->OnDrawComboBorder(dc, CRect(5, 5, 80, 25), FALSE, TRUE, FALSE, &combo); }},
        {"combo drop button", [look, base](CDC* dc) { base ? look->V3::OnDrawComboDropButton(dc, CRect(60, 5, 80, 25), FALSE, FALSE, TRUE, &combo) : look->OnDrawComboDropButton(dc, CRect(60, 5, 80, 25), FALSE, FALSE, TRUE, &combo); }},
        {"outlook splitter", [look, base](CDC* dc) { base ? look->V3::OnDrawOutlookSplitter(dc, CRect(0, 20, 100, 28)) : look->OnDrawOutlookSplitter(dc, CRect(0, 20, 100, 28)); }},
        {"pin", [look, base](CDC* dc) { base ? look->CRuzaVisualManager::OnDrawPinButton(dc, CRect(5, 5, 25, 25), TRUE, FALSE, FALSE, FALSE, TRUE) : look->OnDrawPinButton(dc, CRect(5, 5, 25, 25), TRUE, FALSE, FALSE, FALSE, TRUE); }},
        {"spin", [look, base](CDC* dc) { static CRuzaSpinButtonCtrl spin; base ? look->CRuzaVisualManagerXP::OnFillSpinButton(dc, &spin, CRect(5, 5, 25, 25), FALSE) : look->OnFillSpinButton(dc, &spin, CRect(5, 5, 25, 25), FALSE); }},
        {"docking caption", [look, base](CDC* dc) { static CRuzaDockingControlBar pane; base ? (void)look->V3::OnFillDockingBarCaption(dc, &pane, TRUE, CRect(0, 0, 100, 18), CRect()) : (void)look->OnFillDockingBarCaption(dc, &pane, TRUE, CRect(0, 0, 100, 18), CRect()); }},
        {"mini frame caption", [look, base](CDC* dc) { static CRuzaMiniFrameWnd mini; base ? (void)look->CRuzaVisualManagerXP::OnFillMiniFrameCaption(dc, CRect(0, 0, 100, 18), &mini, FALSE) : (void)look->OnFillMiniFrameCaption(dc, CRect(0, 0, 100, 18), &mini, FALSE); }},
        {"edit border", [look, base](CDC* dc) { base ? look->CRuzaVisualManagerXP::OnDrawEditBorder(dc, CRect(5, 5, 80, 25), NULL, TRUE, FALSE) : look->OnDrawEditBorder(dc, CRect(5, 5, 80, 25), NULL, TRUE, FALSE); }},
        {"status bar background", [look, base](CDC* dc) { base ? look->V3::OnFillBarBackground(dc, &statusBar, CRect(0, 30, 100, 50), CRect(0, 30, 100, 50)) : look->OnFillBarBackground(dc, &statusBar, CRect(0, 30, 100, 50), CRect(0, 30, 100, 50)); }},
        {"outlook scroll button", [look, base](CDC* dc) { CRect r(5, 5, 60, 25); COLORREF text = 0; base ? look->V3::OnFillOutlookScrollButton(dc, r, TRUE, TRUE, text) : look->OnFillOutlookScrollButton(dc, r, TRUE, TRUE, text); }},
        {"highlighted area", [look, base](CDC* dc) { base ? look->V3::OnFillHighlightedArea(dc, CRect(5, 5, 60, 25), &look->m_brHighlight, NULL) : look->OnFillHighlightedArea(dc, CRect(5, 5, 60, 25), &look->m_brHighlight, NULL); }},
        {"caption bar info area", [look, base](CDC* dc) { base ? look->CRuzaVisualManagerXP::OnDrawCaptionBarInfoArea(dc, NULL, CRect(5, 5, 60, 25)) : look->OnDrawCaptionBarInfoArea(dc, NULL, CRect(5, 5, 60, 25)); }},
        {"floating border", [look, base](CDC* dc) { base ? look->V3::OnDrawFloatingToolbarBorder(dc, NULL, CRect(0, 0, 100, 50), CRect(3, 3, 3, 3)) : look->OnDrawFloatingToolbarBorder(dc, NULL, CRect(0, 0, 100, 50), CRect(3, 3, 3, 3)); }},
    };
}

TEST_F(BarsDrawTest, NotDrawableDrawsExactlyTheFallbackLook) {
    GetGlobalData().bitsPerPixel = 8;
    ExpectSameDrawings(BarsDrawOperations(look), BarsDrawOperations(look, true));
}

TEST_F(BarsDrawTest, EveryBarOperationKeepsTheDC) {
    {
        SCOPED_TRACE("loaded");
        vmtest::ExpectEveryOperationKeepsDCState(BarsDrawOperations(look));
    }
    {
        SCOPED_TRACE("images missing");
        look->ResetStyle();
        look->m_bLoaded = TRUE;
        vmtest::ExpectEveryOperationKeepsDCState(BarsDrawOperations(look));
        for (const auto& op : BarsDrawOperations(look)) op.run(&canvas.dc);
    }
    {
        SCOPED_TRACE("not drawable");
        GetGlobalData().bitsPerPixel = 8;
        vmtest::ExpectEveryOperationKeepsDCState(BarsDrawOperations(look));
    }
}

}  // namespace
