// The Office 2010 look drawing the ribbon and its backstage parts, probed on
// pixels with the style's pictures swapped for tag colours: tabs with their
// glow and key tips, one-image panels in context categories, grouped and
// split buttons, backstage commands and views, the tinted application
// button, the image separator and message-bar buttons; each also with the
// style not drawable and keeping the caller's DC.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "LookDraw.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"
#include "VisualManagerHarness.h"
#include "ui/foundation/RuzaDrawManager.h"

#include "ui/frames/RuzaFrameWnd.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonContextCaption.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::ExpectSameDrawings;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::MakeSolidStrip;
using looksdraw::TagAt;
using looksdraw::TagRow;
using lookstest::LookProbe2010;

// A button that stands for a view (page) of the backstage.
class ViewButton : public CRuzaRibbonButton {
public:
    // Returning itself gives the look an attached item to find, which is what sets this button
    // apart from a plain backstage command. No real page is needed.
    CRuzaBaseRibbonElement* GetBackstageAttachedItem() override { return this; }
};


// The image of a tag row found at a pixel: -1 for nothing drawn, -2 for
// another colour.
int ImageAt(DrawCanvas& canvas, int x, int y, int green, int blue, int count = 8) {
    const COLORREF c = canvas.At(x, y);
    if (c == kDrawSentinel) return -1;
    // Green and blue say which renderer painted and the index says which of its images. With
    // TagRow(3, 1, 7), a pixel equal to TagAt(2, 1, 7) gives 2; the same image of a renderer with
    // green 22 gives -2. The default count of 8 covers the longest rows used here, which have 7
    // images.
    for (int i = 0; i < count; ++i)
        if (c == TagAt(i, green, blue)) return i;
    return -2;
}

// The fixture loads a style and gives each picture under test its own pair of green and blue, so a
// pixel names both the renderer and the image. The ribbon elements get their rectangles and states
// by hand instead of through layout, and only the frame and the message bar have real windows.
class Look2010RibbonDrawTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        look = Load2010(0);
        ASSERT_TRUE(look->IsStyleLoaded());

        category = new CRuzaRibbonCategory(&bar, L"Home");
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        // The tab spans columns 10 to 59 and rows 20 to 39. The tests probe its centre at (35,
        // 30), and the glow above it at (35, 16).
        category->GetTab().SetRect(CRect(10, 20, 60, 40));
        // Level -1 means that no key tips are shown; the tab test switches to 0 to show them.
        CRuzaRibbonBarTestPeer::SetKeyTipLevel(bar, -1);
        MakeSolidRenderer(Renderer("RIBBON/CATEGORY/TAB/BUTTON"), TagRow(3, 1, 7));
        Colour("RIBBON/CATEGORY/TAB/TextNormal") = RGB(100, 1, 1);
        Colour("RIBBON/CATEGORY/TAB/TextHighlighted") = RGB(100, 2, 2);
        Colour("RIBBON/CATEGORY/TAB/TextActive") = RGB(100, 3, 3);
        // The index is added to the green, so each context colour can be told apart: index 2 has
        // tab 22, glow 32 and panel 42, and its active text has red 2. A category's context number
        // is one higher than the index, so context 3 uses index 2.
        for (int i = 0; i < LookProbe2010::kContextColors; ++i) {
            MakeSolidRenderer(look->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlTab, TagRow(3, 20 + i, 7));
            MakeSolidRenderer(look->m_ctrlRibbonContextCategory2010[i].m_ctrlTabGlow, TagRow(1, 30 + i, 7));
            MakeSolidRenderer(look->m_ctrlRibbonContextCategory2010[i].m_ctrlPanel, TagRow(2, 40 + i, 7));
            look->m_ribbon.m_ctrlRibbonContextCategory[i].m_clrTabTextActive = RGB(i, 3, 3);
        }
        MakeSolidRenderer(Renderer("RIBBON/PANEL/BACK/FULL"), TagRow(2, 2, 7));
        Colour("RIBBON/PANEL/TextNormal") = RGB(200, 1, 1);
        Colour("RIBBON/PANEL/TextHighlighted") = RGB(200, 2, 2);
        // Red 201 against 200 tells the text of a context panel from that of a plain one, and the
        // other two channels tell normal from highlighted.
        Colour("RIBBON/CONTEXT/PANEL/TextNormal") = RGB(201, 1, 1);
        Colour("RIBBON/CONTEXT/PANEL/TextHighlighted") = RGB(201, 2, 2);
        // The order fixes the green of each picture, counting from 100: the ungrouped command and
        // menu parts are 100 and 101, the first command 102, the last menu 103 and the single
        // shape 104. The two middle ones, 105 and 106, are expected by no test; they are tagged so
        // that using them by mistake reads as -2.
        const char* buttons[] = {"BUTTON_MENU_H_C", "BUTTON_MENU_H_M", "BUTTON_GROUPMENU_F_C", "BUTTON_GROUPMENU_L_M",
                                 "BUTTON_GROUP_S", "BUTTON_GROUPMENU_M_C", "BUTTON_GROUPMENU_M_M"};
        for (int i = 0; i < 7; ++i)
            MakeSolidRenderer(Renderer(std::string("RIBBON/PANEL/BUTTONS/") + buttons[i]), TagRow(7, 100 + i, 9));
        // Commands have green 110 and views 111, so drawing a view with the command picture would
        // show. The mark, with green 112, is 6 by 6 pixels.
        MakeSolidRenderer(Renderer("RIBBON/BACKSTAGE/BUTTON_NORMAL"), TagRow(3, 110, 9));
        MakeSolidRenderer(Renderer("RIBBON/BACKSTAGE/BUTTON_VIEW"), TagRow(3, 111, 9));
        MakeSolidStrip(Strip("RIBBON/BACKSTAGE/BUTTON_VIEW_ICON"), {TagAt(0, 112, 9)}, 6, 6);
        // The panel is a member of the fixture and is only pointed at the category, not added to
        // it. TearDown takes the link off again.
        panel.SetParentCategory(category);
        split.SetRect(CRect(10, 10, 70, 40));
        // Without a layout pass the two parts are set by hand: the command covers columns 10 to 49
        // and the menu 50 to 69. The probes at x 30 and x 60 fall in the middle of each.
        CRuzaRibbonButtonTestPeer::SetCommandRect(split, CRect(10, 10, 50, 40));
        CRuzaRibbonButtonTestPeer::SetMenuRect(split, CRect(50, 10, 70, 40));
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("Report"), WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 350)));
        ASSERT_TRUE(message.Create(WS_CHILD | WS_VISIBLE, frame, 1001, -1, TRUE));
        ASSERT_TRUE(message.IsMessageBarMode());
        // A colour of its own is what sends the bar's buttons down the Office 2010 path; a bar
        // without one gets the Office 2007 button, as the message bar test shows.
        message.SetBackgroundColor(RGB(200, 100, 50));
    }
    // The message bar is a child of the frame, so its window goes first. The frame pointer is
    // tested because SetUp can stop at a fatal assertion before making the frame, and TearDown
    // runs even then.
    void TearDown() override {
        message.DestroyWindow();
        if (frame != nullptr && frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        panel.SetParentCategory(NULL);
        LookDrawTest::TearDown();
        CRuzaVisualManager2010::CleanStyle();
    }
    CRuzaControlRenderer& Renderer(const std::string& path) { return Get<CRuzaControlRenderer>(path); }
    CRuzaToolBarImages& Strip(const std::string& path) { return Get<CRuzaToolBarImages>(path); }
    COLORREF& Colour(const std::string& path) { return Get<COLORREF>(path); }
    // Gives a member of the loaded style by reference, so the helpers above can both read and
    // overwrite it. When the path does not hold a T, a failure is recorded and a shared default
    // object is returned, so the test carries on without a null pointer.
    template <class T>
    T& Get(const std::string& path) {
        lookstest::Member member = look->Find(path);
        T** found = std::get_if<T*>(&member);
        EXPECT_NE(found, nullptr) << path;
        static T none;
        return found != nullptr ? **found : none;
    }
    void SetButton(CRuzaRibbonButton& b, BOOL hi, BOOL cmdHi, BOOL menuHi, BOOL pressed, BOOL checked, BOOL dropped,
                   BOOL focused, BOOL disabled) {
        // Each flag is written whether on or off, because the same button is reused from case to
        // case and a state left over from the previous one would spoil the next. The two halves of
        // a split button have their own highlight flags, set through the test peer, beside the
        // highlight of the whole button.
        b.SetState(CRuzaBaseRibbonElement::StateHighlighted, hi);
        CRuzaRibbonButtonTestPeer::SetCommandHighlighted(b, cmdHi);
        CRuzaRibbonButtonTestPeer::SetMenuHighlighted(b, menuHi);
        b.SetState(CRuzaBaseRibbonElement::StatePressed, pressed);
        b.SetState(CRuzaBaseRibbonElement::StateChecked, checked);
        b.SetState(CRuzaBaseRibbonElement::StateDroppedDown, dropped);
        b.SetState(CRuzaBaseRibbonElement::StateFocused, focused);
        b.SetState(CRuzaBaseRibbonElement::StateDisabled, disabled);
    }

    LookProbe2010* look = nullptr;
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory* category = nullptr;  // the bar owns it
    CRuzaRibbonPanel panel{L"Clipboard"};
    CRuzaRibbonButton split;
    CRuzaFrameWnd* frame = nullptr;
    CRuzaCaptionBar message;  // in message-bar mode with a colour of its own
    DrawCanvas canvas;
};

// Only the active, pressed or hot tab is drawn: image 1 active, 2 with key
// tips shown, 0 pressed or hot; the glow of a context colour over the
// active tab only, centred on the tab's top edge.
TEST_F(Look2010RibbonDrawTest, CategoryTabsByStateWithGlowAndKeyTips) {
    // An image of -1 means that no tab is drawn at all, and a text of -2 means that the returned
    // colour is not checked. The minimized row shows that even the active tab is left out while
    // the ribbon is minimized.
    struct Case {
        const char* name;
        int context;
        BOOL active, pressed, highlighted, keyTips, minimized;
        int image;
        BOOL glow;
        COLORREF text;
    } cases[] = {
        {"inactive", 0, FALSE, FALSE, FALSE, FALSE, FALSE, -1, FALSE, RGB(100, 1, 1)},
        {"inactive hot", 0, FALSE, FALSE, TRUE, FALSE, FALSE, 0, FALSE, RGB(100, 2, 2)},
        {"inactive pressed", 0, FALSE, TRUE, FALSE, FALSE, FALSE, 0, FALSE, RGB(100, 1, 1)},
        {"active", 0, TRUE, FALSE, FALSE, FALSE, FALSE, 1, FALSE, RGB(100, 3, 3)},
        {"active with key tips", 0, TRUE, FALSE, FALSE, TRUE, FALSE, 2, FALSE, RGB(100, 3, 3)},
        {"context 3 active: glow", 3, TRUE, FALSE, FALSE, FALSE, FALSE, 1, TRUE, RGB(2, 3, 3)},
        {"context 3 hot: no glow", 3, FALSE, FALSE, TRUE, FALSE, FALSE, 0, FALSE, (COLORREF)-2},
        {"context 3 minimized: not active", 3, TRUE, FALSE, FALSE, FALSE, TRUE, -1, FALSE, (COLORREF)-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        category->SetContext(category->GetContextID(), c.context);
        CRuzaRibbonTab& tab = category->GetTab();
        tab.SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
        tab.SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
        // The key tips and the hide flags belong to the bar and not to the tab, so both are set
        // afresh for each case, off as well as on.
        CRuzaRibbonBarTestPeer::SetKeyTipLevel(bar, c.keyTips ? 0 : -1);
        CRuzaRibbonBarTestPeer::SetHideFlags(bar, c.minimized ? CRuzaRibbonBar::kHideMinimized : 0);
        canvas.Clear();
        const COLORREF text = look->OnDrawRibbonCategoryTab(&canvas.dc, &tab, c.active);
        // Context numbers start at 1 and the pictures at 0: context 3 gives 20 + 3 - 1 = 22, the
        // green of index 2. Without a context the plain tab picture has green 1.
        const int green = c.context == 0 ? 1 : 20 + c.context - 1;
        EXPECT_EQ(ImageAt(canvas, 35, 30, green, 7), c.image);
        // The glow (12 x 12) reaches 6 pixels above the tab, centred.
        EXPECT_EQ(canvas.At(35, 16) == TagAt(0, 30 + 2, 7), c.glow);
        // The glow is 12 pixels wide around column 35, so it ends well right of column 20. That
        // column is still above the tab, so a glow stretched to the tab's width would be caught
        // here.
        EXPECT_EQ(canvas.At(20, 16), kDrawSentinel) << "the glow is no wider than its image";
        if (c.text != (COLORREF)-2) {
            EXPECT_EQ(text, c.text);
        }
    }
    // Without the glow's bitmap: the tab alone.
    look->m_ctrlRibbonContextCategory2010[2].m_ctrlTabGlow.CleanUp();
    category->SetContext(category->GetContextID(), 3);
    // The last case left the bar minimized, and the active tab would then not be drawn. The flags
    // are cleared so that only the lost glow makes a difference, while the tab with green 22 must
    // still appear.
    CRuzaRibbonBarTestPeer::SetHideFlags(bar, 0);
    canvas.Clear();
    look->OnDrawRibbonCategoryTab(&canvas.dc, &category->GetTab(), TRUE);
    EXPECT_EQ(canvas.At(35, 16), kDrawSentinel);
    EXPECT_EQ(ImageAt(canvas, 35, 30, 22, 7), 1);
}

// A panel paints one image (1 when hot); in a context category its text
// takes the context colours, and the colour's own panel image only when it
// has one.
TEST_F(Look2010RibbonDrawTest, PanelsInContextCategories) {
    // The rows for 8 and -1 lie just outside the range of context numbers. They must give the
    // plain picture and the plain text, without reading past the ends of the array.
    struct Case {
        const char* name;
        int context;
        BOOL highlighted, ownImage;
        int green, image;
        COLORREF text;
    } cases[] = {
        {"plain", 0, FALSE, TRUE, 2, 0, RGB(200, 1, 1)},
        {"plain hot", 0, TRUE, TRUE, 2, 1, RGB(200, 2, 2)},
        {"context 3", 3, FALSE, TRUE, 42, 0, RGB(201, 1, 1)},
        {"context 3 hot", 3, TRUE, TRUE, 42, 1, RGB(201, 2, 2)},
        {"context 3 without its image", 3, FALSE, FALSE, 2, 0, RGB(201, 1, 1)},
        {"context 8 is none", 8, FALSE, TRUE, 2, 0, RGB(200, 1, 1)},
        {"context -1 is none", -1, FALSE, TRUE, 2, 0, RGB(200, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        category->SetContext(category->GetContextID(), c.context);
        CRuzaRibbonPanelTestPeer::SetHighlighted(panel, c.highlighted);
        // The picture is not put back afterwards, so this row has to stay behind the two that
        // expect the context's own panel. The rows after it use no valid context and are not
        // affected.
        if (!c.ownImage) look->m_ctrlRibbonContextCategory2010[2].m_ctrlPanel.CleanUp();
        canvas.Clear();
        const COLORREF text = look->OnDrawRibbonPanel(&canvas.dc, &panel, CRect(5, 5, 100, 55), CRect(5, 45, 100, 55));
        // The probe at (50, 30) is in the body of the panel, above the caption, which begins at
        // row 45.
        EXPECT_EQ(ImageAt(canvas, 50, 30, c.green, 7), c.image);
        EXPECT_EQ(text, c.text);
    }
    // Menu mode and a popup that is no whole category draw nothing.
    category->SetContext(category->GetContextID(), 0);
    // The category is back to no context first, so menu mode is the only reason left for the panel
    // to stay unpainted.
    panel.SetMenuMode(TRUE);
    canvas.Clear();
    look->OnDrawRibbonPanel(&canvas.dc, &panel, CRect(5, 5, 100, 55), CRect(5, 45, 100, 55));
    EXPECT_EQ(canvas.At(50, 30), kDrawSentinel);
    panel.SetMenuMode(FALSE);
    // Zero-size panels draw nothing and keep going.
    canvas.Clear();
    look->OnDrawRibbonPanel(&canvas.dc, &panel, CRect(5, 5, 5, 5), CRect(5, 5, 5, 5));
    EXPECT_EQ(canvas.At(5, 5), kDrawSentinel);
}

// One row for the three button tests below. The flags stand in the order of SetButton's
// parameters; command and menu are the image indices expected in the two halves. The test of
// unsplit grouped buttons reads only command.
struct ButtonCase {
    const char* name;
    BOOL hi, cmdHi, menuHi, pressed, checked, dropped, focused, disabled;
    int command, menu;
};

TEST_F(Look2010RibbonDrawTest, SplitButtonsInAGroupUseTheFirstCommandAndLastMenuImages) {
    // The half under the mouse gets its own state, and the other half gets image 6, the one also
    // used for focus. With the command hot the halves read 1 and 6; with the menu hot, 6 and 1. A
    // checked button keeps image 3 in the half that is not hot, and disabled comes before checked.
    const ButtonCase cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, 0},
        {"command hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 1, 6},
        {"menu hot", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 6, 1},
        {"command pressed", TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 2, 6},
        {"checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 3, 3},
        {"checked command hot", TRUE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 4, 3},
        {"dropped", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, 2, 3},
        {"focused", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 6, 6},
        {"disabled checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, 5, 5},
    };
    // Whatever its place in the group: first, middle, last, single.
    for (int location : {1, 2, 3, 4}) {
        // The pictures for green 102 and 103 are expected at each of the four places, so a look
        // that chose by location would fail at the middle one, where 105 and 106 are waiting.
        split.SetLocation(location);
        for (const ButtonCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "location " << location << " " << c.name);
            SetButton(split, c.hi, c.cmdHi, c.menuHi, c.pressed, c.checked, c.dropped, c.focused, c.disabled);
            canvas.Clear();
            // A result of -1 means that the look names no text colour of its own; a split button
            // in a group gets that even when disabled.
            EXPECT_EQ(look->OnFillRibbonButton(&canvas.dc, &split), (COLORREF)-1);
            EXPECT_EQ(ImageAt(canvas, 30, 25, 102, 9), c.command);
            EXPECT_EQ(ImageAt(canvas, 60, 25, 103, 9), c.menu);
        }
    }
}

TEST_F(Look2010RibbonDrawTest, GroupedButtonsAreDrawnOneByOne) {
    CRuzaRibbonButton buttons[3];
    for (int i = 0; i < 3; ++i) {
        // The three buttons touch: columns 10 to 39, 40 to 69 and 70 to 99. Columns 39 and 40 are
        // therefore the two sides of the first join.
        buttons[i].SetRect(CRect(10 + 30 * i, 10, 40 + 30 * i, 40));
        buttons[i].SetLocation(i + 1);  // first, middle, last
    }
    // Dropped wins over pressed and shows the checked image 3, while disabled wins over both hot
    // and checked and shows the normal image 0. The last column is not read here, since these
    // buttons have no menu half.
    const ButtonCase cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, 0},
        {"hot", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 1, 0},
        {"pressed", TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 2, 0},
        {"checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 3, 0},
        {"checked hot", TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 4, 0},
        {"dropped counts as checked", TRUE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, 3, 0},
        {"disabled", TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, 0, 0},
    };
    const COLORREF hot = Colour("RIBBON/PANEL/BUTTONS/TextHighlighted");
    const COLORREF off = Colour("RIBBON/PANEL/BUTTONS/TextDisabled");
    // The text is expected to be the highlighted colour for each enabled state, normal included.
    // If the style had the same value for both colours, the check could not tell a disabled button
    // from an enabled one.
    ASSERT_NE(hot, off);
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Clear();
        // All three are painted before any pixel is read, so a button that spilled over its
        // neighbour would show at the joins.
        for (CRuzaRibbonButton& b : buttons) {
            SetButton(b, c.hi, c.cmdHi, c.menuHi, c.pressed, c.checked, c.dropped, c.focused, c.disabled);
            EXPECT_EQ(look->OnFillRibbonButton(&canvas.dc, &b), c.disabled ? off : hot);
        }
        // Each its own stand-alone shape, the joins included.
        for (int x : {25, 39, 40, 55, 85})
            EXPECT_EQ(ImageAt(canvas, x, 25, 104, 9), c.command) << x;
    }
    // A disabled grouped button with a menu is drawn as an enabled one but
    // its text reads disabled.
    struct GroupMenuButton : CRuzaRibbonButton {
        BOOL HasMenu() const override { return TRUE; }
    } withMenu;
    withMenu.SetRect(CRect(10, 10, 40, 40));
    withMenu.SetLocation(1);
    // Disabled is the only flag set, so the returned colour can come from nothing else.
    SetButton(withMenu, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE);
    canvas.Clear();
    EXPECT_EQ(look->OnFillRibbonButton(&canvas.dc, &withMenu), off);
}

TEST_F(Look2010RibbonDrawTest, SplitButtonsOutsideGroups) {
    // These pictures have no image for the normal state, so each index is one lower than for the
    // same state in a group: hot is 0 instead of 1, checked 2 instead of 3, and the half that is
    // not hot 5 instead of 6. When the menu is pressed, both halves read 5.
    const ButtonCase cases[] = {
        {"command hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, 5},
        {"menu hot", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 5, 0},
        {"command pressed", TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 1, 5},
        {"menu pressed", TRUE, FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 5, 5},
        {"checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 2, 2},
        {"checked command hot", TRUE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 3, 2},
        {"checked menu hot", TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, 2, 3},
        {"dropped", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, 1, 2},
        {"focused", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 5, 5},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetButton(split, c.hi, c.cmdHi, c.menuHi, c.pressed, c.checked, c.dropped, c.focused, c.disabled);
        canvas.Clear();
        EXPECT_EQ(look->OnFillRibbonButton(&canvas.dc, &split), (COLORREF)-1);
        EXPECT_EQ(ImageAt(canvas, 30, 25, 100, 9), c.command);
        EXPECT_EQ(ImageAt(canvas, 60, 25, 101, 9), c.menu);
    }
    // A disabled button with a menu is drawn as an enabled one.
    struct MenuButton : CRuzaRibbonButton {
        BOOL HasMenu() const override { return TRUE; }
    } withMenu;
    // The rectangles are copied from the split button, so the probe at (30, 25) falls in the
    // command half here too.
    withMenu.SetRect(split.GetLayoutRect());
    CRuzaRibbonButtonTestPeer::SetCommandRect(withMenu, split.GetCommandRect());
    CRuzaRibbonButtonTestPeer::SetMenuRect(withMenu, split.GetMenuRect());
    // Hot and disabled at once: the expected image 0 is the one of the row "command hot" above, so
    // the disabled flag must not change the picture of a button with a menu.
    SetButton(withMenu, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE);
    canvas.Clear();
    look->OnFillRibbonButton(&canvas.dc, &withMenu);
    EXPECT_EQ(ImageAt(canvas, 30, 25, 100, 9), 0);
}

TEST_F(Look2010RibbonDrawTest, BackstageCommandsAndViews) {
    CRuzaRibbonButton command;
    ViewButton view;
    // Both buttons get the same rectangle, so one probe position serves for either. They are not
    // in any window, and the backstage mode is set directly.
    for (CRuzaRibbonButton* b : {&command, static_cast<CRuzaRibbonButton*>(&view)}) {
        b->SetRect(CRect(10, 10, 90, 40));
        b->SetBackstageViewMode();
    }
    const COLORREF normal = RGB(1, 9, 1), hot = RGB(2, 9, 2), active = RGB(3, 9, 3), disabled = RGB(4, 9, 4);
    Colour("RIBBON/BACKSTAGE/TextNormal") = normal;
    Colour("RIBBON/BACKSTAGE/TextHighlighted") = hot;
    Colour("RIBBON/BACKSTAGE/TextActive") = active;
    Colour("RIBBON/BACKSTAGE/TextDisabled") = disabled;
    // Nothing is painted behind a command at rest. Focus has its own image 2, which shows even
    // when the button is disabled, while the text still takes the disabled colour. A checked view
    // is the selected page: image 1, the active text and the only row with the mark.
    struct Case {
        const char* name;
        BOOL isView, hi, pressed, checked, focused, off;
        int green, image;
        BOOL mark;
        COLORREF text;
    } cases[] = {
        {"command", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 110, -1, FALSE, normal},
        {"command hot", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 110, 0, FALSE, hot},
        {"command pressed", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, 110, 1, FALSE, active},
        {"command disabled focused", FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, 110, 2, FALSE, disabled},
        {"view selected", TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, 111, 1, TRUE, active},
        {"view hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 111, 0, FALSE, hot},
        {"view disabled focused", TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, 111, 2, FALSE, disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaRibbonButton& b = c.isView ? static_cast<CRuzaRibbonButton&>(view) : command;
        SetButton(b, c.hi, FALSE, FALSE, c.pressed, c.checked, FALSE, c.focused, c.off);
        canvas.Clear();
        EXPECT_EQ(look->OnFillRibbonButton(&canvas.dc, &b), c.text);
        // Column 40 keeps well clear of the mark, which is probed separately at column 87, near
        // the right edge at 90.
        EXPECT_EQ(ImageAt(canvas, 40, 25, c.green, 9), c.image);
        // The mark sits at the right edge, vertically centred.
        EXPECT_EQ(canvas.At(87, 25) == TagAt(0, 112, 9), c.mark);
    }
}

// With an application button colour the application button and the
// backstage buttons are drawn from copies re-tinted from 0xC00000; a new
// colour makes new copies.
TEST_F(Look2010RibbonDrawTest, TintedApplicationAndBackstageButtons) {
    // RGB(0, 0, 192) is the COLORREF value 0xC00000, the very colour the tint starts from, so a
    // tinted copy should turn fully towards the new colour. All the images are alike, so the
    // button's state does not matter.
    MakeSolidRenderer(Renderer("RIBBON/MAIN_BUTTON"), {RGB(0, 0, 192), RGB(0, 0, 192), RGB(0, 0, 192)});
    MakeSolidRenderer(Renderer("RIBBON/BACKSTAGE/BUTTON_NORMAL"), {RGB(0, 0, 192), RGB(0, 0, 192)});
    CRuzaRibbonMainButton main;
    main.SetRect(CRect(10, 10, 50, 40));
    CRuzaRibbonButton command;
    command.SetRect(CRect(60, 10, 110, 40));
    command.SetBackstageViewMode();
    // A command at rest paints no picture, so it has to be hot for there to be something tinted to
    // read.
    command.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // Both buttons are painted on one canvas, the application button around column 30 and the
    // command around column 85, so one loop can probe the two.
    auto paint = [&]() {
        canvas.Clear();
        look->OnFillRibbonMainButton(&canvas.dc, &main);
        look->OnFillRibbonButton(&canvas.dc, &command);
    };
    paint();
    EXPECT_EQ(canvas.At(30, 25), RGB(0, 0, 192)) << "no colour: the style's own";
    look->SetRibbonStyleOption(RGB(0, 128, 0));
    paint();
    // Only the strongest channel is compared, because the exact shade depends on how the tint is
    // worked out. Green must now lead where the style's own picture was pure blue.
    for (int x : {30, 85}) {
        const COLORREF c = canvas.At(x, 25);
        EXPECT_GT(GetGValue(c), GetBValue(c)) << x;
        EXPECT_GT(GetGValue(c), GetRValue(c)) << x;
    }
    // The second colour is what tests the renewal: if the copies made for green were kept, green
    // would still lead here.
    look->SetRibbonStyleOption(RGB(128, 0, 0));
    paint();
    for (int x : {30, 85}) {
        const COLORREF c = canvas.At(x, 25);
        EXPECT_GT(GetRValue(c), GetGValue(c)) << x;
        EXPECT_GT(GetRValue(c), GetBValue(c)) << x;
    }
}

// The image separator: the rectangle in the separator colour, the image
// tiled along the middle row with a last partial tile; without the image
// (a division by zero before) the Office 2007 separator.
TEST_F(Look2010RibbonDrawTest, ImageSeparatorTilesAndFallsBack) {
    CRuzaToolBarImages& image = Strip("RIBBON/BACKSTAGE/SEPARATOR_HORZ");
    // The width of 16 against a rectangle of 50 gives tiles starting at 0, 16, 32 and 48. The last
    // has room for only two columns, 48 and 49, which is the partial tile probed below.
    MakeSolidStrip(image, {RGB(9, 8, 7)}, 16, 1);
    canvas.Clear();
    look->DrawImageSeparator(&canvas.dc, CRect(0, 10, 50, 20), TRUE);
    const COLORREF fill = canvas.At(5, 11);
    EXPECT_EQ(fill, Colour("MENU/Separator2")) << "the style's second separator colour";
    for (int x : {0, 15, 16, 47, 48, 49}) EXPECT_EQ(canvas.At(x, 14), RGB(9, 8, 7)) << x;
    EXPECT_EQ(canvas.At(50, 14), kDrawSentinel) << "no tile past the rectangle";
    // Row 13 is directly above the image's row, so this shows that the image is one row high and
    // not stretched over the rectangle.
    EXPECT_EQ(canvas.At(49, 13), fill);

    DrawCanvas theirs;
    for (BOOL horizontal : {TRUE, FALSE}) {
        SCOPED_TRACE(horizontal);
        // Cleared on the first pass only; the strip stays empty for the vertical pass that
        // follows.
        if (horizontal) image.Clear();
        canvas.Clear();
        theirs.Clear();
        look->DrawImageSeparator(&canvas.dc, CRect(0, 10, 50, 40), horizontal);
        look->CRuzaVisualManager2007::DrawStyleSeparator(&theirs.dc, CRect(0, 10, 50, 40), horizontal);
        EXPECT_TRUE(canvas.Pixels() == theirs.Pixels());
    }
}

// A message bar's own-colour buttons: the close button paints nothing until
// hot; pressed and hot runs from 95 to 100 percent of the colour.
TEST_F(Look2010RibbonDrawTest, MessageBarButtons) {
    // The local name hides the ribbon bar of the fixture, so in this test bar is the message bar.
    CRuzaCaptionBar& bar = message;
    const CRect rect(10, 10, 70, 40);
    canvas.Clear();
    EXPECT_EQ(look->OnFillCaptionBarButton(&canvas.dc, &bar, rect, FALSE, FALSE, FALSE, FALSE, TRUE),
              CRuzaDrawManager::ScaleColor(RGB(200, 100, 50), 80));
    // Both the middle and the left edge are probed, so neither a fill nor a border may appear
    // while the close button is at rest. The colour returned above is still a real one and not -1.
    EXPECT_EQ(canvas.At(40, 25), kDrawSentinel);
    EXPECT_EQ(canvas.At(10, 25), kDrawSentinel);

    canvas.Clear();
    EXPECT_EQ(look->OnFillCaptionBarButton(&canvas.dc, &bar, rect, TRUE, TRUE, FALSE, FALSE, TRUE), RGB(0, 0, 0));
    const COLORREF inside = canvas.At(40, 25);
    const COLORREF from = CRuzaDrawManager::ScaleColor(RGB(200, 100, 50), 95);
    const COLORREF to = CRuzaDrawManager::ScaleColor(RGB(200, 100, 50), 100);
    // The inside is a gradient, so the pixel is only held between its two ends. Taking the smaller
    // and the larger of them keeps the check independent of the direction in which the gradient
    // runs.
    EXPECT_GE(GetRValue(inside), std::min(GetRValue(from), GetRValue(to)));
    EXPECT_LE(GetRValue(inside), std::max(GetRValue(from), GetRValue(to)));
    EXPECT_EQ(canvas.At(40, 10), CRuzaDrawManager::ScaleColor(RGB(200, 100, 50), 80)) << "the round border";

    canvas.Clear();
    // The two calls differ only in the third flag: with it the bar's own text colour comes back,
    // without it -1, which leaves the choice to the caller.
    EXPECT_EQ(look->OnFillCaptionBarButton(&canvas.dc, &bar, rect, FALSE, TRUE, TRUE, FALSE, FALSE),
              bar.GetTextColor());
    EXPECT_EQ(look->OnFillCaptionBarButton(&canvas.dc, &bar, rect, FALSE, TRUE, FALSE, FALSE, FALSE), (COLORREF)-1);

    // A message bar without a colour of its own: the Office 2007 button, in
    // every style.
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        // Loading again replaces the look that SetUp prepared, so the tagged pictures no longer
        // count from here on. The comparison needs none of them, as both sides draw with the same
        // loaded style.
        look = Load2010(style);
        CRuzaCaptionBar plain;
        plain.SetMessageBarMode(TRUE);
        DrawCanvas mine, theirs;
        EXPECT_EQ(look->OnFillCaptionBarButton(&mine.dc, &plain, rect, FALSE, FALSE, FALSE, FALSE, FALSE),
                  look->CRuzaVisualManager2007::OnFillCaptionBarButton(&theirs.dc, &plain, rect, FALSE, FALSE, FALSE,
                                                                       FALSE, FALSE));
        EXPECT_TRUE(mine.Pixels() == theirs.Pixels());
    }
}

// Every operation of the look keeps the caller's DC: loaded, with its
// images missing and not drawable; not drawable each draws as the Office
// 2007 operation.
std::vector<vmtest::NamedOperation> Operations(LookProbe2010* look, CRuzaRibbonBar* bar, CRuzaRibbonCategory* category,
                                               CRuzaRibbonPanel* panel, CRuzaRibbonButton* button,
                                               CRuzaCaptionBar* message, BOOL base) {
    // The elements made here are held by shared pointers, and the lambdas copy those, so they live
    // as long as the list does after this function has returned. The bar, category, panel, button
    // and message bar are copied as plain pointers and have to be kept alive by the caller.
    std::shared_ptr<CRuzaRibbonContextCaption> caption = std::make_shared<CRuzaRibbonContextCaption>();
    std::shared_ptr<CRuzaRibbonMainButton> main = std::make_shared<CRuzaRibbonMainButton>();
    main->SetRect(CRect(2, 2, 40, 40));
    std::shared_ptr<CRuzaRibbonPaletteIcon> icon = std::make_shared<CRuzaRibbonPaletteIcon>();
    icon->SetRect(CRect(5, 5, 30, 30));
    icon->SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    using V = CRuzaVisualManager2007;
    // Each entry calls either the look's override or, with base TRUE, the Office 2007 version by
    // its qualified name. The order of the entries does not depend on base, so two lists can be
    // compared entry by entry. The casts to void drop the returned text colours; only the drawing
    // and the DC count here.
    return {
        {"tab", [=](CDC* dc) {
             base ? (void)look->V::OnDrawRibbonCategoryTab(dc, &category->GetTab(), TRUE)
                  : (void)look->OnDrawRibbonCategoryTab(dc, &category->GetTab(), TRUE);
         }},
        {"panel", [=](CDC* dc) {
             base ? (void)look->V::OnDrawRibbonPanel(dc, panel, CRect(5, 5, 100, 55), CRect(5, 45, 100, 55))
                  : (void)look->OnDrawRibbonPanel(dc, panel, CRect(5, 5, 100, 55), CRect(5, 45, 100, 55));
         }},
        {"button", [=](CDC* dc) {
             base ? (void)look->V::OnFillRibbonButton(dc, button) : (void)look->OnFillRibbonButton(dc, button);
         }},
        {"context caption", [=](CDC* dc) {
             base ? (void)look->V::OnDrawRibbonContextCategoryCaption(dc, caption.get())
                  : (void)look->OnDrawRibbonContextCategoryCaption(dc, caption.get());
         }},
        {"context text", [=](CDC* dc) {
             CString text = L"Tools";
             base ? look->V::OnDrawRibbonContextCategoryText(dc, caption.get(), text, CRect(5, 5, 80, 25), FALSE, FALSE)
                  : look->OnDrawRibbonContextCategoryText(dc, caption.get(), text, CRect(5, 5, 80, 25), FALSE, FALSE);
         }},
        {"separator", [=](CDC* dc) {
             // The two names differ on purpose: DrawImageSeparator belongs to the 2010 look, and
             // DrawStyleSeparator is the Office 2007 drawing it falls back to.
             base ? look->V::DrawStyleSeparator(dc, CRect(0, 10, 50, 20), TRUE)
                  : look->DrawImageSeparator(dc, CRect(0, 10, 50, 20), TRUE);
         }},
        {"message bar button", [=](CDC* dc) {
             base ? (void)look->V::OnFillCaptionBarButton(dc, message, CRect(5, 5, 60, 30), TRUE, TRUE, FALSE, FALSE,
                                                         FALSE)
                  : (void)look->OnFillCaptionBarButton(dc, message, CRect(5, 5, 60, 30), TRUE, TRUE, FALSE, FALSE,
                                                      FALSE);
         }},
        {"message bar back", [=](CDC* dc) {
             base ? look->V::OnFillBarBackground(dc, message, CRect(0, 0, 100, 40), CRect(0, 0, 100, 40))
                  : look->OnFillBarBackground(dc, message, CRect(0, 0, 100, 40), CRect(0, 0, 100, 40));
         }},
        {"aux area", [=](CDC* dc) {
             base ? look->V::OnFillRibbonAuxArea(dc, CRect(0, 0, 100, 40))
                  : look->OnFillRibbonAuxArea(dc, CRect(0, 0, 100, 40));
         }},
        {"bar background", [=](CDC* dc) {
             base ? look->V::OnDrawRibbonBarBackground(dc, bar, CRect(0, 0, 100, 40))
                  : look->OnDrawRibbonBarBackground(dc, bar, CRect(0, 0, 100, 40));
         }},
        {"application button", [=](CDC* dc) {
             base ? look->V::OnFillRibbonMainButton(dc, main.get()) : look->OnFillRibbonMainButton(dc, main.get());
         }},
        {"category", [=](CDC* dc) {
             base ? look->V::OnDrawRibbonCategory(dc, category, CRect(0, 0, 100, 50))
                  : look->OnDrawRibbonCategory(dc, category, CRect(0, 0, 100, 50));
         }},
        {"palette glyph", [=](CDC* dc) {
             base ? look->V::OnDrawRibbonPaletteIconGlyph(dc, icon.get(), 5, CRect(5, 5, 30, 30))
                  : look->OnDrawRibbonPaletteIconGlyph(dc, icon.get(), 5, CRect(5, 5, 30, 30));
         }},
        {"minimize image", [=](CDC* dc) {
             base ? look->V::OnDrawRibbonMinimizeButtonImage(dc, button, TRUE)
                  : look->OnDrawRibbonMinimizeButtonImage(dc, button, TRUE);
         }},
        {"panel separator", [=](CDC* dc) {
             base ? look->V::OnDrawRibbonPanelSeparatorEx(dc, CRect(50, 0, 52, 40))
                  : look->OnDrawRibbonPanelSeparatorEx(dc, CRect(50, 0, 52, 40));
         }},
    };
}

TEST_F(Look2010RibbonDrawTest, EveryOperationKeepsTheDC) {
    // With its command half hot the split button takes the path that paints two different images,
    // and not the one for a button at rest.
    split.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    CRuzaRibbonButtonTestPeer::SetCommandHighlighted(split, TRUE);
    vmtest::ExpectEveryOperationKeepsDCState(Operations(look, &bar, category, &panel, &split, &message, FALSE));
    // The pictures are thrown away, and the flag then tells the look that it is still loaded, so
    // each operation meets empty renderers. The third run adds the 8-bit depth, where the look is
    // not drawable. The list is built anew for each run, with fresh elements of its own.
    look->ResetStyle();
    look->m_bLoaded = TRUE;
    vmtest::ExpectEveryOperationKeepsDCState(Operations(look, &bar, category, &panel, &split, &message, FALSE));
    GetGlobalData().bitsPerPixel = 8;
    vmtest::ExpectEveryOperationKeepsDCState(Operations(look, &bar, category, &panel, &split, &message, FALSE));
}

TEST_F(Look2010RibbonDrawTest, NotDrawableDrawsAsTheOffice2007Look) {
    split.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    CRuzaRibbonButtonTestPeer::SetCommandHighlighted(split, TRUE);
    // Set after the elements are prepared, so both lists start from the same states and differ
    // only in whether the override or the Office 2007 version is called.
    GetGlobalData().bitsPerPixel = 8;
    ExpectSameDrawings(Operations(look, &bar, category, &panel, &split, &message, FALSE),
                       Operations(look, &bar, category, &panel, &split, &message, TRUE));
}

// The frame caption: the border image by activation (none on glass), the
// quick access toolbar's back when it sits in the caption with two buttons
// or more, the glass variant under it only when maximized on glass, and a
// right-to-left frame drawn with the same back; the DC kept in each.
TEST_F(Look2010RibbonDrawTest, CaptionByActivationToolbarGlassMaximizedAndRightToLeft) {
    // Image 0 stands for the active frame and image 1 for the inactive one. The toolbar and its
    // glass variant have greens of their own, so the probes can tell which of the three backs lies
    // on top.
    MakeSolidRenderer(Renderer("MAINWND/CAPTION/BORDER"), TagRow(2, 90, 9), 3);
    MakeSolidRenderer(Renderer("RIBBON/CAPTION/QA"), TagRow(2, 91, 9), 2);
    MakeSolidRenderer(Renderer("RIBBON/CAPTION/QA_GLASS"), TagRow(2, 92, 9), 2);
    CRuzaRibbonBar captionBar;
    ASSERT_TRUE(captionBar.Create(frame));
    const CRect caption(0, 0, 120, 30), text(80, 0, 120, 30);
    auto draw = [&]() {
        canvas.Clear();
        look->OnDrawRibbonCaption(&canvas.dc, &captionBar, caption, text);
    };
    // Paints the caption once more through the checker, which returns a text of what changed in
    // the DC, empty when nothing did. It is run after each change of state below, since each may
    // lead through another branch.
    vmtest::DCStateCheck check;
    auto keepsDC = [&](const char* name) {
        const std::string diff = check.Run([&](CDC* dc) { look->OnDrawRibbonCaption(dc, &captionBar, caption, text); });
        EXPECT_TRUE(diff.empty()) << name << " left changed: " << diff;
    };

    // The look is told of the activation directly, so the test does not depend on which window
    // really has the focus.
    look->OnNcActivate(frame, TRUE);
    draw();
    // The probe at (70, 28) is chosen to stay valid through the test: it is left of the text,
    // which starts at column 80, and below the toolbar added later, which ends at row 24.
    EXPECT_EQ(ImageAt(canvas, 70, 28, 90, 9), 0) << "active";
    keepsDC("active");
    look->OnNcActivate(frame, FALSE);
    draw();
    EXPECT_EQ(ImageAt(canvas, 70, 28, 90, 9), 1) << "inactive";
    keepsDC("inactive");
    // Active again, because the checks that follow expect image 0.
    look->OnNcActivate(frame, TRUE);

    // The toolbar in the caption: two buttons, both caption flags.
    CRuzaRibbonQuickAccessToolbar& qat = captionBar.GetQuickAccessToolbar();
    captionBar.SetReplaceFrameCaption(TRUE);
    qat.AddButton(new CRuzaRibbonButton(101, L"Save"));
    qat.AddButton(new CRuzaRibbonButton(102, L"Undo"));
    qat.SetRect(CRect(25, 6, 65, 24));  // right of the frame's icon
    // The toolbar places its commands after its rectangle has changed, so this comes before the
    // commands rectangle is read. The rectangle itself was set by hand and not by the bar's
    // layout.
    qat.OnAfterChangeRect(&canvas.dc);
    const int right = qat.GetCommandsRect().right;
    // These two guards keep the probes meaningful: column 30 has to be over the commands, and the
    // column 2 past them must not lie beyond the toolbar's right edge. Otherwise a button width
    // that changed with the font could make the checks read the wrong area.
    ASSERT_GT(right, 32);
    ASSERT_LT(right + 2, qat.GetLayoutRect().right + 1);
    draw();
    EXPECT_EQ(ImageAt(canvas, 30, 6, 91, 9), 0) << "the toolbar back";
    EXPECT_EQ(ImageAt(canvas, right + 2, 6, 90, 9), 0) << "the border past the commands";
    keepsDC("toolbar");

    // Glass is only a flag set through the test peer, so the result does not depend on the
    // desktop's composition.
    CRuzaRibbonBarTestPeer::SetOnGlass(captionBar, TRUE);
    draw();
    EXPECT_EQ(ImageAt(canvas, 30, 6, 91, 9), 0);
    EXPECT_EQ(canvas.At(70, 28), kDrawSentinel) << "no border on glass";
    EXPECT_EQ(canvas.At(right + 2, 6), kDrawSentinel) << "no glass back unless maximized";
    keepsDC("glass");
    // The glass back needs both conditions, glass and a maximized frame. The assertion makes sure
    // that the window really was maximized before the picture is judged.
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(frame->IsZoomed());
    draw();
    EXPECT_EQ(ImageAt(canvas, right + 2, 6, 92, 9), 0) << "the glass back beside the commands";
    EXPECT_EQ(ImageAt(canvas, 30, 6, 91, 9), 0);
    keepsDC("glass maximized");
    // Both conditions are undone, so the right-to-left check starts from the ordinary caption with
    // its border.
    frame->ShowWindow(SW_RESTORE);
    CRuzaRibbonBarTestPeer::SetOnGlass(captionBar, FALSE);

    // Only the frame's style changes; the canvas stays as it is. The probes are therefore the same
    // as before, and a back drawn mirrored would miss them.
    frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    draw();
    EXPECT_EQ(ImageAt(canvas, 70, 28, 90, 9), 0) << "right to left: the same back";
    EXPECT_EQ(ImageAt(canvas, 30, 6, 91, 9), 0);
    keepsDC("right to left");
    frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    captionBar.DestroyWindow();
}

// The bar's background: the tab frame along the bottom on glass, the
// caption border's second image behind an inactive frame, nothing behind an
// active one; a category shown in the backstage view is not drawn.
TEST_F(Look2010RibbonDrawTest, BarBackgroundAndBackstageCategory) {
    // The tab frame's image is 6 pixels high, so in a bar of 50 rows it covers the last ones, from
    // row 44. Row 47 is inside and row 40 above it.
    MakeSolidRenderer(Renderer("RIBBON/CATEGORY/TAB_FRAME"), TagRow(1, 93, 9), 2, 12, 6);
    MakeSolidRenderer(Renderer("MAINWND/CAPTION/BORDER"), TagRow(2, 90, 9), 3);
    CRuzaRibbonBar frameBar;
    ASSERT_TRUE(frameBar.Create(frame));
    look->OnNcActivate(frame, TRUE);
    look->OnDrawRibbonBarBackground(&canvas.dc, &frameBar, CRect(0, 0, 120, 50));
    EXPECT_EQ(canvas.At(60, 25), kDrawSentinel) << "active, no glass";
    look->OnNcActivate(frame, FALSE);
    // No clearing is needed before this call, because the active frame left the canvas untouched,
    // as the check above has just shown.
    look->OnDrawRibbonBarBackground(&canvas.dc, &frameBar, CRect(0, 0, 120, 50));
    EXPECT_EQ(canvas.At(60, 25), TagAt(1, 90, 9)) << "inactive";
    look->OnNcActivate(frame, TRUE);
    canvas.Clear();
    // Glass and the replaced caption are set together for the tab frame to be drawn. The frame was
    // made active again first, so the border image cannot be what is painted.
    CRuzaRibbonBarTestPeer::SetOnGlass(frameBar, TRUE);
    frameBar.SetReplaceFrameCaption(TRUE);
    look->OnDrawRibbonBarBackground(&canvas.dc, &frameBar, CRect(0, 0, 120, 50));
    EXPECT_EQ(canvas.At(60, 47), TagAt(0, 93, 9)) << "the tab frame along the bottom";
    EXPECT_EQ(canvas.At(60, 40), kDrawSentinel) << "no higher than its image";
    frameBar.DestroyWindow();

    MakeSolidRenderer(Renderer("RIBBON/CATEGORY/BACK"), TagRow(1, 94, 9));
    CRuzaRibbonBackstageView backstage(&bar);
    canvas.Clear();
    category->LinkToMenuBar(&backstage);
    look->OnDrawRibbonCategory(&canvas.dc, category, CRect(0, 0, 120, 50));
    EXPECT_EQ(canvas.At(60, 25), kDrawSentinel) << "shown in the backstage view";
    // The link must be removed before the local backstage view goes out of scope, as the category
    // lives on in the fixture's bar. The second draw then shows that the link alone had kept the
    // category from being painted.
    category->LinkToMenuBar(NULL);
    look->OnDrawRibbonCategory(&canvas.dc, category, CRect(0, 0, 120, 50));
    EXPECT_EQ(canvas.At(60, 25), TagAt(0, 94, 9));
}

// An application menu panel in backstage view: both looks fill its commands
// column (the commands frame), not the page area beside it.
class BackstagePanel : public CRuzaRibbonMainPanel {
public:
    BOOL IsBackstageView() const override { return TRUE; }
    // Writes the commands frame straight into the panel, in place of the layout that would set it
    // in a running menu.
    void SetCommandsFrame(const CRect& rect) { m_rectMenuElements = rect; }
};

TEST_F(Look2010RibbonDrawTest, BackstageFillsTheCommandsFrameOnly) {
    BackstagePanel backstage;
    // The commands take the left 40 columns of a panel 120 wide, so column 20 is inside them and
    // column 80 in the page area.
    backstage.SetCommandsFrame(CRect(0, 0, 40, 60));
    MakeSolidRenderer(Renderer("RIBBON/BACKSTAGE/PANEL_BACK"), TagRow(1, 113, 9));
    look->OnDrawRibbonPanel(&canvas.dc, &backstage, CRect(0, 0, 120, 60), CRect());
    EXPECT_EQ(canvas.At(20, 30), TagAt(0, 113, 9));
    EXPECT_EQ(canvas.At(80, 30), kDrawSentinel) << "the page area";

    canvas.Clear();
    look->CRuzaVisualManager2007::OnDrawRibbonPanel(&canvas.dc, &backstage, CRect(0, 0, 120, 60), CRect());
    // Only a change is asked for here, since the Office 2007 look paints with a picture that was
    // not tagged. What matters is that both looks stop at the same frame.
    EXPECT_NE(canvas.At(20, 30), kDrawSentinel);
    EXPECT_EQ(canvas.At(80, 30), kDrawSentinel) << "the page area";
}

// Switching between the Office 2007 and 2010 looks and back with a ribbon
// frame open: each switch starts from empty caches, and painting the ribbon
// fills them again.
TEST_F(LookDrawTest, SwitchingOfficeLooksWithARibbonFrameOpen) {
    // The test stands on the base fixture, because it installs the visual managers itself and
    // needs real windows that stay open across the switches.
    auto* frame = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(NULL, _T("Report"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
    CRuzaRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    auto* category = new CRuzaRibbonCategory(&ribbon, L"Home");
    ribbon.AddCategory(category);
    category->GetTab().SetParentCategory(category);
    auto* panel = new CRuzaRibbonPanel(L"Clipboard");
    category->AddPanel(panel);
    frame->RecalcLayout();
    DrawCanvas canvas;
    for (int round = 0; round < 3; ++round) {
        for (int office : {2007, 2010}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", Office " << office);
            // The 2003 manager comes between any two Office looks, and fetching the instance puts
            // it to use. Each pass of the loop thus starts with a look newly set up, so filled
            // caches cannot be left over from the previous pass.
            CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
            CRuzaVisualManager::GetInstance();
            CRuzaVisualManager::SetDefaultManager(office == 2007 ? RUNTIME_CLASS(LookProbe)
                                                                 : RUNTIME_CLASS(LookProbe2010));
            CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
            ribbon.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // A first parameter of 1 asks for the whole non-client area to be painted, so the
            // frame's caption is drawn by the new look as well.
            frame->SendMessage(WM_NCPAINT, 1, 0);
            // The category and the panel are also drawn directly, so the caches are filled even if
            // the window on screen had nothing to repaint.
            vm->OnDrawRibbonCategory(&canvas.dc, category, CRect(0, 20, 120, 60));
            vm->OnDrawRibbonPanel(&canvas.dc, panel, CRect(2, 22, 60, 58), CRect(2, 48, 60, 58));
            if (office == 2007) {
                // The cast is sound because the default manager was set to this very class a few
                // lines above; the other branch does the same for the 2010 probe.
                auto* look = static_cast<LookProbe*>(vm);
                ASSERT_TRUE(look->IsStyleLoaded());
                EXPECT_GT(look->m_ribbonCaches.m_cacheRibbonCategoryBack.GetCount(), 0);
            } else {
                auto* look = static_cast<LookProbe2010*>(vm);
                ASSERT_TRUE(look->IsStyleLoaded());
                EXPECT_GT(look->m_ribbonCaches.m_cacheRibbonCategoryBack.GetCount(), 0);
                // The panel back has a cache of its own in the 2010 look, beside the category
                // cache that both looks share.
                EXPECT_GT(look->m_cacheRibbonPanelBack.GetCount(), 0);
            }
        }
    }
    ribbon.DestroyWindow();
    frame->DestroyWindow();
    // Called by the test itself, since it does not run on the 2010 fixture, whose TearDown would
    // otherwise do so.
    CRuzaVisualManager2010::CleanStyle();
}

}  // namespace

namespace {

// How coloured a pixel is: its channels' spread over its brightest one.
double ContextSaturation(COLORREF c) {
    // For RGB(80, 70, 60) the spread is 20 and the brightest channel 80, which gives 0.25, just
    // the limit the test allows. A pure grey gives 0. Black is answered separately, because it
    // would divide by zero.
    const int high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
    const int low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
    return high == 0 ? 0.0 : double(high - low) / high;
}

}  // namespace

// The black styles keep their greys behind context categories: the
// category's back and a collapsed panel's button (both looks) and its
// panels (the 2010 look) are greys
// tinted with the context colour, no more than a quarter saturated at
// their top, middle and foot, in each of the seven colours.
TEST_F(LookDrawTest, BlackStylesTintTheirGreysWithTheContextColours) {
    for (const bool is2010 : {false, true}) {
        SCOPED_TRACE(is2010 ? "2010 black" : "2007 black");
        // The pointers lead into the loaded look, so the list is made anew for each look and not
        // used after the next one is loaded.
        std::vector<CRuzaControlRenderer*> backs;
        if (is2010) {
            LookProbe2010* look2010 = Load2010(2);
            // Three renderers are added for each colour, so a failing index can be traced back:
            // index 7 is colour 7 / 3 = 2 and part 7 % 3 = 1, the collapsed panel's button. The
            // 2007 list below has two for each colour.
            for (int i = 0; i < LookProbe2010::kContextColors; ++i) {
                backs.push_back(&look2010->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlBack);
                backs.push_back(&look2010->m_ribbon.m_ctrlRibbonContextCategory[i].m_ctrlBtnDefault);
                backs.push_back(&look2010->m_ctrlRibbonContextCategory2010[i].m_ctrlPanel);
            }
        } else {
            LookProbe* look2007 = Load(1);
            for (auto& set : look2007->m_ribbon.m_ctrlRibbonContextCategory) {
                backs.push_back(&set.m_ctrlBack);
                backs.push_back(&set.m_ctrlBtnDefault);
            }
        }
        DrawCanvas canvas;
        for (size_t i = 0; i < backs.size(); ++i) {
            // A renderer without a picture would have nothing to judge, so the test stops here
            // instead of measuring an empty canvas.
            ASSERT_TRUE(backs[i]->IsValid()) << i;
            canvas.Clear();
            backs[i]->Draw(&canvas.dc, CRect(0, 0, 120, 60), 0);
            for (const int y : {4, 30, 55}) EXPECT_LE(ContextSaturation(canvas.At(60, y)), 0.25) << i << " row " << y;
        }
    }
}

namespace {

// In each Office 2010 style we make, a plain button under the mouse takes
// the same fill as the command part of a split button under the mouse.
TEST_F(LookDrawTest, HotPlainAndSplitButtonsShareTheHotFill) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        // The table lists other Office styles too; only the 2010 ones promise the shared fill.
        if (!style.is2010) continue;
        SCOPED_TRACE(style.name);
        CRuzaVisualManager* office = LoadOffice(style);
        CRuzaRibbonButton plain, split;
        // Both buttons have the same top and height, so a fill that changes from row to row can be
        // compared in one row. Columns 30 and 78 are the middles of the plain button and of the
        // command half, which runs from 60 to 96.
        plain.SetRect(CRect(10, 10, 50, 32));
        split.SetRect(CRect(60, 10, 110, 32));
        CRuzaRibbonButtonTestPeer::SetCommandRect(split, CRect(60, 10, 96, 32));
        CRuzaRibbonButtonTestPeer::SetMenuRect(split, CRect(96, 10, 110, 32));
        for (CRuzaRibbonButton* button : {&plain, &split}) button->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        // Being highlighted as a whole is not enough for a split button; this flag says which half
        // the mouse is over.
        CRuzaRibbonButtonTestPeer::SetCommandHighlighted(split, TRUE);
        DrawCanvas canvas;
        office->OnFillRibbonButton(&canvas.dc, &plain);
        office->OnFillRibbonButton(&canvas.dc, &split);
        EXPECT_EQ(canvas.At(30, 21), canvas.At(78, 21));
    }
}

}  // namespace
namespace {

// The application button: MAIN_BUTTON draws the button's rectangle with
// the state's image, its art smaller or larger than the button, in a
// scenic bar too.
TEST_F(Look2010RibbonDrawTest, ApplicationButtonArtIsDrawnOverTheButton) {
    CRuzaControlRenderer& art = Renderer("RIBBON/MAIN_BUTTON");
    // The art is 36 by 36 pixels. The first button below is 40 by 24, so the art is taller than
    // it; the second is 50 by 46, larger than the art both ways.
    MakeSolidRenderer(art, TagRow(3, 50, 7), 4, 36, 36);
    CRuzaRibbonMainButton main;
    for (BOOL scenic : {FALSE, TRUE}) {
        bar.SetScenicLook(scenic);
        main.SetParentRibbonBar(&bar);
        for (const CRect button : {CRect(20, 12, 60, 36), CRect(10, 10, 60, 56)}) {
            SCOPED_TRACE(testing::Message() << "scenic " << scenic << ", button " << button.Width());
            main.SetRect(button);
            DrawCanvas drawn, expected;
            look->OnFillRibbonMainButton(&drawn.dc, &main);
            // The same renderer draws image 0, the one for a button at rest, straight into the
            // button's rectangle. Comparing the whole canvases also shows that the look paints
            // nothing outside that rectangle beyond what the renderer itself does.
            art.Draw(&expected.dc, button, 0);
            EXPECT_TRUE(drawn.Pixels() == expected.Pixels());
        }
    }
    bar.SetScenicLook(FALSE);
}

}  // namespace
