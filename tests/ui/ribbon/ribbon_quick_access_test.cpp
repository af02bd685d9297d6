// The quick access toolbar on a ribbon bar in a frame: commands added
// until they overflow, key tips by position, the customize button's menu
// and its one-row overflow popup, the toolbar's accessible answers, and
// the ribbon's context menu from a right click, Shift+F10 and the Apps key.
#include "RibbonTestSupport.h"

#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/ribbon/RuzaRibbonColorButton.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonQuickAccessCustomizeButton.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <iterator>
#include <vector>

namespace {

// A bar that records the customization menu requests and answers as told.
class CQuickAccessTestBar : public CRuzaRibbonBar {
public:
    // Screen points, in the order of the requests.
    std::vector<CPoint> menuRequests;
    // TRUE says that the menu was shown, which leaves the customize button dropped down; FALSE
    // lets it come up again.
    BOOL answer = FALSE;
    BOOL ShowQATCustomizeMenu(CPoint point) override {
        menuRequests.push_back(point);
        return answer;
    }
};

// The ribbon in a real frame, with one category and a panel of 50 commands, 3000 to 3049. The
// toolbar starts with just its customize button, and tests put copies of the panel's commands in
// front of it.
class RibbonQuickAccessTest : public ribbontest::RibbonFrameTest<CQuickAccessTestBar> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1240, 640));
        // A fatal assertion inside OpenFrame returns from OpenFrame alone. Without this check the
        // set-up would go on with a frame that may not exist.
        if (HasFatalFailure()) return;
        bar.SetApplicationButton(new CRuzaRibbonMainButton, CSize(0, 0));
        category = new CRuzaRibbonCategory(&bar, L"Home");
        ribbontest::FillCategory(*category);
        panel = new CRuzaRibbonPanel(L"Commands");
        for (UINT i = 0; i < 50; ++i) panel->Add(new CRuzaRibbonButton(3000 + i, L"Command", (int)(i % 4)));
        category->AddPanel(panel);
        bar.AddCategory(category);
        bar.SetActiveCategory(category);
        // The rectangles the tests read and click on come from the layout, so it has to run after
        // the last element is added.
        Relayout();
    }
    void ResizeFrame(int cx) {
        frame.SetWindowPos(NULL, 0, 0, cx, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The size messages are handled before the layout, which then works with the new width.
        ctltest::Pump();
        Relayout();
    }
    // Adds quick-access copies of the panel's first n commands.
    void AddCommands(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Qat().Add(panel->GetElement(i)));
        Relayout();
    }
    CRuzaRibbonQuickAccessToolbar& Qat() { return bar.GetQuickAccessToolbar(); }
    CRuzaRibbonQuickAccessCustomizeButton& Customize() { return *Qat().GetCustomizeButton(); }
    // The customize button counts as a button of the toolbar but not as a command.
    int Commands() { return Qat().GetCount() - 1; }

    CRuzaRibbonCategory* category = NULL;
    CRuzaRibbonPanel* panel = NULL;
};

}  // namespace

TEST_F(RibbonQuickAccessTest, CommandsGoBeforeTheCustomizeButtonWithKeysByPlace) {
    ASSERT_EQ(Qat().GetCount(), 1) << "the customize button comes with the toolbar";
    EXPECT_FALSE(Customize().GetLayoutRect().IsRectEmpty()) << "shown alone";
    // The key scheme has room for 9 + 9 + 26 = 44 commands, so 46 leaves two without a key.
    AddCommands(46);
    ASSERT_EQ(Commands(), 46);
    EXPECT_EQ(Qat().GetButton(46), &Customize()) << "always last";
    struct Case {
        int index;
        const wchar_t* keys;
    };
    // Places 0 to 8 get "1" to "9". Places 9 to 17 count down from "09" to "01", and 18 to 43 run
    // from "0a" to "0z". "00" is missing from the row because the customize button takes it when
    // commands overflow.
    const Case cases[] = {{0, L"1"},   {8, L"9"},   {9, L"09"},  {17, L"01"}, {18, L"0a"},
                          {19, L"0b"}, {43, L"0z"}, {44, L""},   {45, L""}};
    for (const Case& c : cases) EXPECT_EQ(Qat().GetButton(c.index)->GetKeys(), CString(c.keys)) << c.index;
    // Removing the commands keeps the customize button and its place.
    Qat().RemoveAll();
    ASSERT_EQ(Qat().GetCount(), 1);
    EXPECT_EQ(Qat().GetButton(0), &Customize());
    // The command that was sixth in the panel gets "1" here: the key belongs to the place, not to
    // the command.
    ASSERT_TRUE(Qat().Add(panel->GetElement(5)));
    EXPECT_EQ(Qat().GetButton(0)->GetKeys(), CString(L"1"));
    EXPECT_EQ(Qat().GetButton(1), &Customize());
}

TEST_F(RibbonQuickAccessTest, WhenEveryCommandFitsTheArrowOpensTheBarsMenuAndStaysOnlyWhileItIsShown) {
    AddCommands(3);
    EXPECT_EQ(Customize().GetHiddenCommands().GetSize(), 0);
    EXPECT_TRUE(Customize().GetKeys().IsEmpty()) << "no key tip of its own";
    EXPECT_NE(Customize().GetToolTipText(), CString(L"More Buttons"));
    const CRect commands = Qat().GetCommandsRect();
    // The area of the commands reaches up to the arrow, which may stand a little away from the
    // last command.
    EXPECT_EQ(commands.right, Customize().GetLayoutRect().left);
    EXPECT_GE(Customize().GetLayoutRect().left, Qat().GetButton(2)->GetLayoutRect().right);

    // The click asks for the menu at the arrow's lower left corner, in screen coordinates. With
    // the answer FALSE no menu is up, so the button must not stay pressed.
    ctltest::Click(bar, Customize().GetLayoutRect().CenterPoint());
    ASSERT_EQ(bar.menuRequests.size(), 1u);
    EXPECT_EQ(bar.menuRequests[0],
              ctltest::ToScreen(bar, CPoint(Customize().GetLayoutRect().left, Customize().GetLayoutRect().bottom)));
    EXPECT_FALSE(Customize().IsDroppedDown()) << "the menu was not shown";
    bar.answer = TRUE;
    ctltest::Click(bar, Customize().GetLayoutRect().CenterPoint());
    EXPECT_EQ(bar.menuRequests.size(), 2u);
    EXPECT_TRUE(Customize().IsDroppedDown());
    // The base bar has no customization menu: it shows nothing.
    CRuzaRibbonBar plain;
    // This bar has no window, no frame and no default commands, and its answer is FALSE.
    EXPECT_FALSE(plain.ShowQATCustomizeMenu(CPoint(0, 0)));
}

TEST_F(RibbonQuickAccessTest, CommandsThatDoNotFitGoToAOneRowPopupWithTheArrowLast) {
    AddCommands(40);
    // 600 pixels are too few for 40 commands. The layout marks those left out by giving them an
    // empty rectangle, which is how they are collected below.
    ResizeFrame(600);
    std::vector<CRuzaBaseRibbonElement*> hidden;
    for (int i = 0; i < Commands(); ++i)
        if (Qat().GetButton(i)->GetLayoutRect().IsRectEmpty()) hidden.push_back(Qat().GetButton(i));
    ASSERT_FALSE(hidden.empty());
    EXPECT_FALSE(Qat().GetButton(0)->GetLayoutRect().IsRectEmpty());
    EXPECT_LE(Qat().GetLayoutRect().right, 600);
    const CRuzaRibbonElementArray& list = Customize().GetHiddenCommands();
    // One more than the hidden commands: the customize button adds itself at the end, so its menu
    // can still be reached from the popup.
    ASSERT_EQ(list.GetSize(), (INT_PTR)hidden.size() + 1);
    for (size_t i = 0; i < hidden.size(); ++i) EXPECT_EQ(list[i], hidden[i]) << i;
    EXPECT_EQ(list[list.GetSize() - 1], &Customize()) << "the menu is still offered";
    EXPECT_EQ(Customize().GetToolTipText(), CString(L"More Buttons"));
    // The bar is painted before the "00" key is read; the key tip test further down does the same.
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(Customize().GetKeys(), CString(L"00"));

    ctltest::Click(bar, Customize().GetLayoutRect().CenterPoint());
    ASSERT_TRUE(Customize().IsDroppedDown());
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, Customize().GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    // On overflow the press opens the button's own popup and does not ask the bar for its menu.
    EXPECT_TRUE(bar.menuRequests.empty());
    CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetCount(), (int)list.GetSize());
    EXPECT_TRUE(popup->GetRibbonMenuBar().IsQuickAccessOverflow());
    const int top = shown->GetElement(0)->GetLayoutRect().top;
    // The popup's elements are matched with the hidden list by command and class, place by place,
    // and not by address. The shared top edge is what proves that there is one row.
    for (int i = 0; i < shown->GetCount(); ++i) {
        EXPECT_EQ(shown->GetElement(i)->GetLayoutRect().top, top) << "one row " << i;
        EXPECT_EQ(shown->GetElement(i)->GetID(), list[i]->GetID()) << i;
        EXPECT_EQ(shown->GetElement(i)->GetRuntimeClass(), list[i]->GetRuntimeClass()) << i;
    }
    EXPECT_EQ(shown->GetElement(shown->GetCount() - 1)->GetLayoutRect().bottom,
              shown->GetElement(0)->GetLayoutRect().bottom)
        << "the arrow stretched to the row";
    EXPECT_TRUE(Customize().GetToolTipText().IsEmpty()) << "no tooltip while dropped down";
    // A second press while it is open only highlights.
    CRuzaPopupMenu* before = Customize().GetPopupMenu();
    // Called directly, without a mouse message, so that the open popup does not get to handle the
    // press first. The popup must be the same object afterwards, neither closed nor replaced.
    Customize().OnLButtonDown(Customize().GetLayoutRect().TopLeft());
    EXPECT_EQ(Customize().GetPopupMenu(), before);
    EXPECT_TRUE(Customize().IsHighlighted());
    ctltest::Key(VK_ESCAPE);
    ctltest::Pump();
    EXPECT_FALSE(Customize().IsDroppedDown());
}

// When the popup cannot be made, the button has to drop both its pressed state and its popup
// pointer. A leftover of either would make the next press look like a press on an open button.
TEST_F(RibbonQuickAccessTest, AnOverflowPopupThatCannotBeMadeLeavesTheButtonClosed) {
    AddCommands(40);
    ResizeFrame(600);
    // Without hidden commands the click would ask for the bar's menu and the refusal would not be
    // tested.
    ASSERT_GT(Customize().GetHiddenCommands().GetSize(), 0);
    frame.refuse = TRUE;
    ctltest::Click(bar, Customize().GetLayoutRect().CenterPoint());
    EXPECT_FALSE(Customize().IsDroppedDown());
    EXPECT_EQ(Customize().GetPopupMenu(), nullptr);
    frame.refuse = FALSE;
    ctltest::Click(bar, Customize().GetLayoutRect().CenterPoint());
    EXPECT_TRUE(Customize().IsDroppedDown()) << "the next press opens it";
}

// The commands sit 2 pixels below the toolbar's top under the ribbon, and
// at its top when the toolbar is in the caption the bar draws for the frame.
TEST_F(RibbonQuickAccessTest, TheCommandsTopOffsetIsDroppedInTheCaption) {
    AddCommands(2);
    // The last row goes back to the first state, which shows that the offset returns when the
    // caption is given up again.
    const struct {
        BOOL caption;
        int offset;
    } cases[] = {{FALSE, 2}, {TRUE, 0}, {FALSE, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        bar.SetReplaceFrameCaption(c.caption);
        // The positions change with the next layout, not with the setting itself.
        Relayout();
        ASSERT_FALSE(Qat().GetRect().IsRectEmpty());
        for (int i = 0; i < Commands(); ++i)
            EXPECT_EQ(Qat().GetButton(i)->GetLayoutRect().top - Qat().GetRect().top, c.offset) << i;
    }
}

TEST_F(RibbonQuickAccessTest, ThePlaceOfTheArrowBelowTheRibbonAndAloneInTheToolbar) {
    // A toolbar of its own, apart from the bar's, laid out by hand so that the pixel positions are
    // known. The category links it to the ribbon.
    CRuzaRibbonQuickAccessToolbar qat;
    qat.SetParentCategory(category);
    CClientDC dc(&bar);
    // Alone: where the group put it.
    qat.SetRect(CRect(10, 0, 200, 26));
    qat.OnAfterChangeRect(&dc);
    // With no command on the toolbar the arrow has index 0. It starts 2 pixels in, at 10 + 2 = 12,
    // and the commands' area is just those 2 pixels.
    CRuzaBaseRibbonElement* arrow = qat.GetButton(0);
    EXPECT_EQ(arrow->GetLayoutRect().left, 12);
    EXPECT_EQ(qat.GetCommandsRect(), CRect(10, 0, 12, 26));
    // With room to spare it moves 6 pixels right and one down.
    ASSERT_TRUE(qat.Add(panel->GetElement(0)));
    qat.OnAfterChangeRect(&dc);
    const CRect command = qat.GetButton(0)->GetLayoutRect();
    ASSERT_FALSE(command.IsRectEmpty());
    // Fetched again because the new command took index 0 and moved the arrow to 1.
    arrow = qat.GetButton(1);
    EXPECT_EQ(arrow->GetLayoutRect().left, command.right + 6);
    // Usable height 26 - 2 - 1, one less for the arrow, then one down.
    EXPECT_EQ(arrow->GetLayoutRect().bottom, 0 + 22 + 1);
    // Here the area ends at the command and leaves out the 6 pixels before the arrow.
    EXPECT_EQ(qat.GetCommandsRect().right, command.right);
    // Its size: the glyph and 4 pixels wide, two glyphs high, plus padding.
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    // The padding is added once in each direction: 4 + 3 = 7 pixels beyond the glyph's width, and
    // 1 beyond two glyph heights.
    arrow->SetPadding(CSize(3, 1));
    EXPECT_EQ(arrow->GetCompactSize(&dc), CSize(glyph.cx + 7, 2 * glyph.cy + 1));
}

// Children are numbered from 1 in the order of the buttons, so with three commands the arrow is
// child 4. Number 0 is the toolbar itself.
TEST_F(RibbonQuickAccessTest, TheToolbarsAccessibleAnswersAndNeighbours) {
    AddCommands(3);
    CRuzaRibbonQuickAccessToolbar& qat = Qat();
    CRuzaAccessibilityData data;
    ASSERT_TRUE(qat.GetAccData(&bar, data));
    EXPECT_EQ(data.m_strAccName, CString(L"Quick Access Toolbar"));
    EXPECT_EQ(data.m_strAccValue, CString(L"Quick Access Toolbar"));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_TOOLBAR);
    long count = 0;
    ASSERT_EQ(qat.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4) << "three commands and the arrow";
    IDispatch* parent = NULL;
    EXPECT_EQ(qat.get_accParent(&parent), S_OK);
    EXPECT_NE(parent, nullptr);
    // The parent comes with a reference that the caller has to release.
    if (parent != NULL) parent->Release();

    // Navigation answers in one of two forms: a child number (VT_I4) inside the toolbar, or an
    // object (VT_DISPATCH) for a neighbour outside it.
    auto navigate = [&](long dir, long start, VARIANT& out) {
        VARIANT from;
        from.vt = VT_I4;
        from.lVal = start;
        return qat.accNavigate(dir, from, &out);
    };
    struct Case {
        long dir, start;
        HRESULT hr;
        long to;  // VT_I4 answers
    };
    // The ends do not wrap: left of 1 and next after 4 give S_FALSE. First and last child are
    // answered just for the toolbar itself, since a button has no children, and a single row has
    // nothing above it.
    const Case cases[] = {{NAVDIR_LEFT, 1, S_FALSE, 0},       {NAVDIR_PREVIOUS, 2, S_OK, 1},
                          {NAVDIR_RIGHT, 3, S_OK, 4},         {NAVDIR_NEXT, 4, S_FALSE, 0},
                          {NAVDIR_FIRSTCHILD, 0, S_OK, 1},    {NAVDIR_LASTCHILD, 0, S_OK, 4},
                          {NAVDIR_FIRSTCHILD, 2, S_FALSE, 0}, {NAVDIR_UP, 2, S_FALSE, 0}};
    for (const Case& c : cases) {
        VARIANT out;
        EXPECT_EQ(navigate(c.dir, c.start, out), c.hr) << c.dir << " from " << c.start;
        if (c.hr == S_OK) {
            EXPECT_EQ(out.vt, VT_I4);
            EXPECT_EQ(out.lVal, c.to);
        }
    }
    // From the toolbar itself: the application button, then the tabs or a
    // context caption.
    VARIANT out;
    ASSERT_EQ(navigate(NAVDIR_LEFT, 0, out), S_OK);
    ASSERT_EQ(out.vt, VT_DISPATCH);
    // The comparison is by address, so both sides must hand out the same object. Each carries a
    // reference, and both are released.
    IDispatch* expected = bar.GetApplicationButton()->GetAccessible();
    EXPECT_EQ(out.pdispVal, expected);
    out.pdispVal->Release();
    expected->Release();
    ASSERT_EQ(navigate(NAVDIR_RIGHT, 0, out), S_OK);
    expected = bar.GetTabGroup().GetAccessible();
    EXPECT_EQ(out.pdispVal, expected);
    out.pdispVal->Release();
    expected->Release();
    // A category tied to context 7 puts a caption beside the toolbar. The same step to the right
    // that led to the tabs a moment ago must now lead to that caption.
    bar.SetContextCaption(L"Picture tools", 7, 2);
    auto* context = new CRuzaRibbonCategory(&bar, L"Format");
    context->SetContext(7, context->GetContextColor());
    bar.AddCategory(context);
    Relayout();
    ASSERT_EQ(navigate(NAVDIR_NEXT, 0, out), S_OK);
    CRuzaRibbonElementArray captions;
    bar.GetVisibleContextCaptions(captions);
    // The list is read at index 0 next, so an empty one has to stop the test.
    ASSERT_GT(captions.GetSize(), 0);
    expected = captions[0]->GetAccessible();
    EXPECT_EQ(out.pdispVal, expected);
    out.pdispVal->Release();
    expected->Release();

    // Hit test and default action by number.
    const CPoint second = ctltest::ToScreen(bar, qat.GetButton(1)->GetLayoutRect().CenterPoint());
    VARIANT hit;
    // The hit test takes screen coordinates. The button at index 1 is child 2.
    ASSERT_EQ(qat.accHitTest(second.x, second.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);
    long x = 0, y = 0, cx = 0, cy = 0;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ASSERT_EQ(qat.accLocation(&x, &y, &cx, &cy, self), S_OK);
    // Just the upper left corner is compared, turned from bar to screen coordinates.
    EXPECT_EQ(CRect(x, y, x + cx, y + cy).TopLeft(), ctltest::ToScreen(bar, qat.GetLayoutRect().TopLeft()));
    VARIANT child = self;
    // Three answers by number: the toolbar itself has no action (S_FALSE), 9 is beyond the four
    // children (E_INVALIDARG), and 2 runs the second command, 3001.
    EXPECT_EQ(qat.accDoDefaultAction(child), S_FALSE);
    child.lVal = 9;
    EXPECT_EQ(qat.accDoDefaultAction(child), E_INVALIDARG);
    child.lVal = 2;
    frame.commands.clear();
    EXPECT_EQ(qat.accDoDefaultAction(child), S_OK);
    // The command is looked for after the waiting messages have been handled.
    ctltest::Pump();
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 3001u);
}

TEST_F(RibbonQuickAccessTest, KeyTipsOneToNineThenZeroZeroOpensTheOverflow) {
    AddCommands(40);
    ResizeFrame(600);
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    // The rest depends on this: with "00" missing, the two zeros would have nothing to open.
    ASSERT_EQ(Customize().GetKeys(), CString(L"00"));
    frame.SetFocus();
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    // "1" runs the first command at once.
    frame.commands.clear();
    // No longer key starts with "1", so a single character is enough. Keys that start with "0"
    // need a second one.
    EXPECT_TRUE(bar.ProcessKey('1'));
    ctltest::Pump();
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 3000u);
    // "0" then "0" opens the overflow popup.
    ASSERT_TRUE(bar.ShowKeyTips(NULL, TRUE));
    // The first zero runs nothing yet: it is the start of "01" to "09", "0a" to "0z" and "00". It
    // still counts as handled.
    EXPECT_TRUE(bar.ProcessKey('0'));
    EXPECT_TRUE(bar.ProcessKey('0'));
    ctltest::Pump();
    EXPECT_TRUE(Customize().IsDroppedDown());
    EXPECT_NE(Customize().GetPopupMenu(), nullptr);
    // Leaves the keyboard mode before the frame is taken down.
    bar.DeactivateKeyboardFocus(FALSE);
}

namespace {

// A frame that runs steps while a menu loop waits and keeps what the
// ribbon tells it about customizing.
class CQatMenuFrame : public ribbontest::CRibbonFrame {
public:
    // A popup menu runs its own loop and the call that shows it does not return until it closes.
    // What is to happen in the menu must therefore be queued here beforehand.
    std::deque<std::function<void()>> idleSteps;
    // The message's lParam, which the tests compare with the address of the bar.
    std::vector<LPARAM> customizeRequests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Comes first, so that the idle message of a menu loop runs the next step and goes no
        // further. Other messages fall through to the checks below.
        if (ribbontest::RunMenuIdleStep(*this, idleSteps, message, wParam)) return 0;
        if (message == RUZA_ON_RIBBON_CUSTOMIZE) {
            customizeRequests.push_back(lParam);
            return 0;
        }
        return CRibbonFrame::WindowProc(message, wParam, lParam);
    }
};

// Presses and releases the keys one after another as real input, so they go to whatever takes the
// keyboard at that moment, here the open menu.
void Type(std::initializer_list<WORD> keys) {
    for (WORD key : keys) {
        TavKeyInput(key, TRUE);
        TavKeyInput(key, FALSE);
    }
}

// A button that counts the searches for its command.
class CSearchCountingButton : public CRuzaRibbonButton {
public:
    using CRuzaRibbonButton::CRuzaRibbonButton;
    CRuzaBaseRibbonElement* FindByID(UINT id) override {
        // A search for some other command passes through this button as well and is not counted.
        if (id == GetID()) ++searches;
        return CRuzaRibbonButton::FindByID(id);
    }
    // A lookup that leaves out custom elements takes this second way, so it has to be counted too.
    CRuzaBaseRibbonElement* FindByIDNonCustom(UINT id) override {
        if (id == GetID()) ++searches;
        return CRuzaRibbonButton::FindByIDNonCustom(id);
    }
    int searches = 0;
};

// The bar's own customization menu: Open and Print are on the toolbar;
// Open, Save, Print and 4009, which no element of the ribbon has, are its
// default commands.
class RibbonQatMenuTest : public ribbontest::RibbonFrameTest<CRuzaRibbonBar, CQatMenuFrame> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1240, 640));
        if (HasFatalFailure()) return;
        CRuzaRibbonPanel* panel = ribbontest::AddHomePanel(
            bar, L"File",
            {new CRuzaRibbonButton(4000, L"&Open", 0), new CRuzaRibbonButton(4001, L"Save", 1),
             new CRuzaRibbonButton(4002, L"Print", 2)});
        CRuzaRibbonQuickAccessDefaultState& defaults = bar.GetQuickAccessToolbar().GetDefaultState();
        // 4009 is there to show that a default command without an element is left out of the menu.
        for (UINT id : {4000u, 4001u, 4002u, 4009u}) defaults.m_arCommands.Add(id);
        // Elements 0 and 2, Open and Print, go on the toolbar. Save stays off it and gives the
        // menu an unchecked item.
        ASSERT_TRUE(bar.GetQuickAccessToolbar().Add(panel->GetElement(0)));
        ASSERT_TRUE(bar.GetQuickAccessToolbar().Add(panel->GetElement(2)));
        Relayout();
    }
    CRuzaRibbonQuickAccessCustomizeButton& Customize() { return *bar.GetQuickAccessToolbar().GetCustomizeButton(); }
    std::vector<UINT> QatIds() {
        std::vector<UINT> ids;
        CRuzaRibbonQuickAccessToolbar& qat = bar.GetQuickAccessToolbar();
        // Stops before the customize button, which is last and is no command.
        for (int i = 0; i < qat.GetCount() - 1; ++i) ids.push_back(qat.GetButton(i)->GetID());
        return ids;
    }
    // Clicks the arrow; the keys are typed in the menu it opens.
    void ChooseInMenu(std::initializer_list<WORD> keys) {
        // Queued before the click, because the click gets stuck in the menu loop. The captured
        // initializer_list merely points at the caller's array, which lives until ChooseInMenu
        // returns, so the step must not run later than that.
        frame.idleSteps.push_back([keys] { Type(keys); });
        ctltest::Click(bar, Customize().GetLayoutRect().CenterPoint());
        ctltest::Pump();
        EXPECT_TRUE(frame.idleSteps.empty()) << "the menu loop ran";
        // A step left over after a failure would run in the next menu, with keys whose array is
        // gone.
        frame.idleSteps.clear();
        EXPECT_FALSE(Customize().IsDroppedDown()) << "up again once the menu closed";
    }
};

TEST_F(RibbonQatMenuTest, TheMenuListsTheCommandsCheckedWhenOnTheToolbarAndItsOwnItems) {
    HMENU menu = bar.CreateQATCustomizeMenu();
    ASSERT_NE(menu, nullptr);
    struct Item {
        LPCTSTR text;  // NULL: a separator
        BOOL checked;
    };
    // The order is that of the default commands, not of the toolbar. "&Open" is listed without its
    // mnemonic mark, and 4009 does not appear. The marks in the bar's own items are the M and N
    // typed in the tests below.
    const Item expected[] = {{L"Open", TRUE},  {L"Save", FALSE}, {L"Print", TRUE}, {NULL, FALSE},
                             {L"&More Commands...", FALSE}, {NULL, FALSE}, {L"Mi&nimize the Ribbon", FALSE}};
    ASSERT_EQ(::GetMenuItemCount(menu), (int)std::size(expected));
    for (int i = 0; i < (int)std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const UINT state = ::GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        // A separator has no text and no check to compare.
        if (expected[i].text == NULL) {
            EXPECT_NE(state & MF_SEPARATOR, 0u);
            continue;
        }
        TCHAR text[64] = {0};
        ::GetMenuString(menu, (UINT)i, text, 63, MF_BYPOSITION);
        EXPECT_EQ(CString(text), CString(expected[i].text));
        EXPECT_EQ((state & MF_CHECKED) != 0, expected[i].checked != FALSE);
    }
    ::DestroyMenu(menu);
}

TEST_F(RibbonQatMenuTest, TheMenuSearchesTheRibbonOncePerCommand) {
    auto* counted = new CSearchCountingButton(4003, L"Find", 3);
    // The lookup by 4000 leads to the panel's Open and so to the panel that takes the new button.
    // The button has to be in the ribbon for the search to reach it.
    ASSERT_TRUE(bar.FindByID(4000, FALSE, TRUE, TRUE)->GetParentPanel()->Add(counted));
    bar.GetQuickAccessToolbar().GetDefaultState().m_arCommands.Add(4003);
    HMENU menu = bar.CreateQATCustomizeMenu();
    ASSERT_NE(menu, nullptr);
    ::DestroyMenu(menu);
    // The item's text and its check mark both have to come out of one walk through the ribbon.
    EXPECT_EQ(counted->searches, 1);
}

TEST_F(RibbonQatMenuTest, ChoosingAnItemAddsOrRemovesACommandAsksForCustomizingOrMinimizes) {
    // The menu opens with nothing selected: the first Down goes to Open, the second to Save. Save
    // joins at the end of the toolbar, after Print, although the menu lists it before Print.
    ChooseInMenu({VK_DOWN, VK_DOWN, VK_RETURN});  // Save, unchecked: added
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4000, 4002, 4001}));
    ChooseInMenu({VK_DOWN, VK_RETURN});  // Open, checked: removed
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4002, 4001}));
    EXPECT_TRUE(frame.customizeRequests.empty());
    // The bar opens nothing itself; it sends the frame one message with its own address. The
    // ribbon is still not minimized after it.
    ChooseInMenu({'M'});
    EXPECT_EQ(frame.customizeRequests, (std::vector<LPARAM>{(LPARAM)&bar}));
    EXPECT_EQ(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u);
    ChooseInMenu({'N'});
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u);
    ChooseInMenu({VK_ESCAPE});  // nothing chosen: nothing changes
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4002, 4001}));
}

// ---------------------------------------------------------------- the ribbon's context menu

class RibbonContextMenuTest : public RibbonQatMenuTest {
protected:
    void SetUp() override {
        RibbonQatMenuTest::SetUp();
        if (HasFatalFailure()) return;
        more = new CRuzaRibbonButton(4100, L"More", 3);
        // Two sub-items make the button a drop-down; its popup is what the keyboard and key tip
        // tests work in.
        ASSERT_TRUE(more->AddSubItem(new CRuzaRibbonButton(4101, L"Export", 0)));
        ASSERT_TRUE(more->AddSubItem(new CRuzaRibbonButton(4102, L"Send", 1)));
        ASSERT_TRUE(bar.FindByID(4000, FALSE, TRUE, TRUE)->GetParentPanel()->Add(more));
        // The panel was already laid out by the base set-up, so the sizes have to be worked out
        // anew for the added button.
        bar.ForceRecalcLayout();
        Relayout();
    }
    void TearDown() override {
        // An open popup belongs to the bar and the frame, so it is closed while both still exist.
        // The pointer is NULL when the set-up stopped early.
        if (more != NULL) more->ClosePopupMenu();
        ctltest::Pump();
        RibbonQatMenuTest::TearDown();
    }
    // The centre of the ribbon's element with the id (not the toolbar's copy).
    CPoint CentreOf(UINT id) { return bar.FindByID(id, FALSE, TRUE, TRUE)->GetRect().CenterPoint(); }
    // A right click on the bar; the keys are typed in the menu it opens.
    void RightClickAndChoose(CPoint client, std::initializer_list<WORD> keys) {
        frame.idleSteps.push_back([keys] { Type(keys); });
        const CPoint p = ctltest::ToScreen(bar, client);
        // The move puts the pointer on the element before the press. Press and release are pumped
        // one at a time, so the bar handles them in order.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, p.x, p.y);
        ctltest::Pump();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTUP, p.x, p.y);
        ctltest::Pump();
        EXPECT_TRUE(frame.idleSteps.empty()) << "the menu loop ran";
        frame.idleSteps.clear();
    }
    CRuzaRibbonButton* more = NULL;  // the panel owns it
};

TEST_F(RibbonContextMenuTest, ARightClickOffersTheElementToTheToolbarAndRunsTheRibbonsItems) {
    // A and R are the letters of the first item, which changes with the element: add when it is
    // not on the toolbar, remove when it is.
    RightClickAndChoose(CentreOf(4001), {'A'});  // Save: added
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4000, 4002, 4001}));
    RightClickAndChoose(CentreOf(4000), {'R'});  // Open is on the toolbar: removed
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4002, 4001}));
    // The toolbar's own copy of Print offers its removal.
    CRuzaRibbonQuickAccessToolbar& qat = bar.GetQuickAccessToolbar();
    // After the two steps before, the toolbar holds Print and Save, so button 0 is Print's copy. A
    // copy offers its removal just as the original would.
    RightClickAndChoose(qat.GetButton(0)->GetRect().CenterPoint(), {'R'});
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4001}));
    // Away from every element there is nothing to add: the item is grayed.
    const CRect client = [this] {
        CRect r;
        bar.GetClientRect(r);
        return r;
    }();
    const CPoint empty(client.right - 5, client.bottom - 20);
    // Makes sure that the chosen point really has no element under it. Otherwise the unchanged
    // toolbar would prove nothing about the grayed item.
    ASSERT_EQ(bar.HitTest(empty, TRUE), nullptr);
    RightClickAndChoose(empty, {'A'});
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4001}));
    EXPECT_TRUE(frame.customizeRequests.empty());
    RightClickAndChoose(CentreOf(4002), {'C'});
    EXPECT_EQ(frame.customizeRequests, (std::vector<LPARAM>{(LPARAM)&bar}));
    RightClickAndChoose(CentreOf(4002), {'N'});
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u);
    RightClickAndChoose(CentreOf(4002), {VK_ESCAPE});  // nothing chosen: nothing changes
    EXPECT_EQ(QatIds(), (std::vector<UINT>{4001}));
}

TEST_F(RibbonContextMenuTest, TheMenusFirstItemAndItsMinimizeCheckFollowTheElementAndTheBar) {
    struct Case {
        UINT element;  // 0: none
        BOOL minimized;
        UINT first;    // the first item's command
        BOOL grayed, checked;
    };
    const Case cases[] = {
        {4001, FALSE, CRuzaRibbonBar::kRibbonAddToQAT, FALSE, FALSE},
        {4000, FALSE, CRuzaRibbonBar::kRibbonRemoveFromQAT, FALSE, FALSE},
        {0, TRUE, CRuzaRibbonBar::kRibbonAddToQAT, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The call is a toggle, so it is made just when the state differs from the wanted one. In
        // this table that happens once, before the last row.
        if (((bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0) != (c.minimized != FALSE))
            bar.ToggleMinimized();
        HMENU menu =
            bar.CreateRibbonContextMenu(c.element != 0 ? bar.FindByID(c.element, FALSE, TRUE, TRUE) : NULL);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(::GetMenuItemID(menu, 0), c.first);
        EXPECT_EQ((::GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED) != 0, c.grayed != FALSE);
        EXPECT_EQ((::GetMenuState(menu, CRuzaRibbonBar::kQATMinimize, MF_BYCOMMAND) & MF_CHECKED) != 0,
                  c.checked != FALSE);
        ::DestroyMenu(menu);
    }
}

// In a ribbon popup Shift+F10 and the Apps key open the menu for the
// element the keys moved to.
TEST_F(RibbonContextMenuTest, TheAppsKeyAndShiftF10InAPopupOfferTheFocusedElement) {
    // Both keys go through the same steps and must give the same result, so the toolbar has to be
    // back at two commands for the second round.
    for (BOOL apps : {TRUE, FALSE}) {
        SCOPED_TRACE(apps);
        more->OnKey(FALSE);
        ctltest::Pump();
        auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
        ASSERT_NE(popup, nullptr);
        // Home goes to Export, the first item, and Down from there to Send.
        popup->SendMessage(WM_KEYDOWN, VK_HOME);
        popup->SendMessage(WM_KEYDOWN, VK_DOWN);  // Send
        ASSERT_NE(popup->GetRibbonMenuBar().GetFocusedElement(), nullptr);
        EXPECT_EQ(popup->GetRibbonMenuBar().GetFocusedElement()->GetID(), 4102u);
        // Queued before the key is sent, since SendMessage does not return until the menu has
        // closed.
        frame.idleSteps.push_back([] { Type({'A'}); });
        if (apps) {
            popup->SendMessage(WM_KEYDOWN, VK_APPS);
        } else {
            // WM_KEYDOWN for F10 does not say whether Shift is down, so the key has to be held for
            // real. GetKeyState follows the messages the thread has taken from its queue, hence
            // the pump; a negative value means pressed.
            TavKeyInput(VK_SHIFT, TRUE);
            ctltest::Pump();
            ASSERT_LT(::GetKeyState(VK_SHIFT), 0);
            popup->SendMessage(WM_KEYDOWN, VK_F10);
            // Let go at once, or Shift would still be held in the second round and in later tests.
            TavKeyInput(VK_SHIFT, FALSE);
        }
        ctltest::Pump();
        EXPECT_TRUE(frame.idleSteps.empty()) << "the menu loop ran";
        frame.idleSteps.clear();
        more->ClosePopupMenu();
        ctltest::Pump();
        EXPECT_EQ(QatIds(), (std::vector<UINT>{4000, 4002, 4102}));
        // The next round adds it again.
        if (QatIds().size() == 3) bar.GetQuickAccessToolbar().RemoveCommand(2);
    }
}

// The Apps key on the bar itself, with no element focused, opens the menu
// at the bar.
TEST_F(RibbonContextMenuTest, TheAppsKeyOnTheBarOpensTheMenu) {
    // The focus goes to the bar window while no element has it, so the menu opens without an
    // element. Minimizing works there too and is used as the proof that it opened.
    bar.SetFocus();
    ctltest::Pump();
    frame.idleSteps.push_back([] { Type({'N'}); });
    ctltest::Key(VK_APPS);
    EXPECT_TRUE(frame.idleSteps.empty()) << "the menu loop ran";
    frame.idleSteps.clear();
    EXPECT_NE(bar.GetHideFlags() & CRuzaRibbonBar::kHideMinimized, 0u);
}

// A key tip shown inside a popup runs its element when its key is typed
// there; a letter that is no key tip stays the popup's.
TEST_F(RibbonContextMenuTest, AKeyTipInsideAPopupRunsItsElement) {
    more->OnKey(FALSE);
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    CRuzaRibbonPanel* shown = popup->GetRibbonMenuBar().GetPanel();
    // Z is in neither item's text, so the popup could not take it for a mnemonic: if it runs Send,
    // the key tip did it.
    shown->GetElement(1)->SetKeys(L"Z");  // Send; no mnemonic of its text
    ASSERT_TRUE(bar.ShowKeyTips(shown, FALSE));
    ASSERT_GE(bar.GetKeyTipLevel(), 0);
    // The window handle is kept because the popup object may be gone once the command has run.
    // IsWindow can still be asked about the handle, while the pointer must not be used.
    const HWND hwnd = popup->GetSafeHwnd();
    popup->SendMessage(WM_KEYDOWN, 'Q');
    EXPECT_TRUE(::IsWindow(hwnd)) << "no key tip: the popup stays";
    popup->SendMessage(WM_KEYDOWN, 'Z');
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(frame.commands, (std::vector<UINT>{4102}));
}

// A drop-down opened by its key tip shows the key tips of its items once
// they are updated, and they run from there.
TEST_F(RibbonContextMenuTest, ADropDownOpenedByItsKeyTipShowsItsItemsKeyTips) {
    // The second key, Y, is the one that opens the drop-down.
    more->SetKeys(L"X", L"Y");
    CRuzaRibbonButton* send = DYNAMIC_DOWNCAST(CRuzaRibbonButton, more->GetSubItems()[1]);
    ASSERT_NE(send, nullptr);
    // Set on the sub-item before the popup opens; the popup's element for Send is expected to
    // carry it.
    send->SetKeys(L"Z");
    ASSERT_TRUE(bar.ShowKeyTips(bar.GetActiveCategory(), FALSE));
    ASSERT_TRUE(bar.ProcessKey('Y'));
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
    ASSERT_NE(popup, nullptr) << "the menu key opened it";
    frame.m_bAutoMenuEnable = TRUE;
    // The command update is sent by hand. The popup's key tips follow from it, not from the
    // opening alone, and the frame's flag is changed just for this one message.
    popup->GetRibbonMenuBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame.m_bAutoMenuEnable = FALSE;
    ASSERT_GE(bar.GetKeyTipLevel(), 0);
    BOOL found = FALSE;
    // The command alone would not tell which element a key tip belongs to, so its parent menu is
    // checked as well: it has to be the bar inside this popup.
    for (INT_PTR i = 0; i < bar.GetKeyTips().GetSize(); ++i)
        found |= bar.GetKeyTips()[i]->GetElement()->GetID() == 4102 &&
                 bar.GetKeyTips()[i]->GetElement()->GetParentMenu() == &popup->GetRibbonMenuBar();
    EXPECT_TRUE(found) << "the popup's items carry the key tips";
}

// A drop-down closed while its items' key tips show takes the key tips
// with it: the ribbon leaves its key-tip mode and their keys do nothing.
TEST_F(RibbonContextMenuTest, ADropDownClosedWhileItsKeyTipsShowEndsTheKeyTipMode) {
    more->SetKeys(L"X", L"Y");
    CRuzaRibbonButton* send = DYNAMIC_DOWNCAST(CRuzaRibbonButton, more->GetSubItems()[1]);
    ASSERT_NE(send, nullptr);
    send->SetKeys(L"Z");
    ASSERT_TRUE(bar.ShowKeyTips(bar.GetActiveCategory(), FALSE));
    ASSERT_TRUE(bar.ProcessKey('Y'));
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    frame.m_bAutoMenuEnable = TRUE;
    popup->GetRibbonMenuBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame.m_bAutoMenuEnable = FALSE;
    ASSERT_EQ(bar.GetKeyTipTarget(), popup->GetRibbonMenuBar().GetPanel()) << "the popup's key tips show";
    // The window is destroyed directly, without telling the ribbon first. The key tips point at
    // elements of this popup, so they have to go with it.
    popup->DestroyWindow();
    ctltest::Pump();
    EXPECT_LT(bar.GetKeyTipLevel(), 0);
    EXPECT_EQ(bar.GetKeyTips().GetSize(), 0);
    EXPECT_EQ(bar.GetKeyTipTarget(), nullptr);
    // FALSE means that the ribbon does not take the key; a level below 0 means that no key tips
    // are showing.
    EXPECT_FALSE(bar.ProcessKey('Z'));
    ctltest::Pump();
    EXPECT_TRUE(frame.commands.empty());

    // Escape in the popup's key tips closes it and steps back to the
    // category's key tips.
    ASSERT_TRUE(bar.ShowKeyTips(bar.GetActiveCategory(), FALSE));
    ASSERT_TRUE(bar.ProcessKey('Y'));
    ctltest::Pump();
    popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, more->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    frame.m_bAutoMenuEnable = TRUE;
    popup->GetRibbonMenuBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame.m_bAutoMenuEnable = FALSE;
    ASSERT_EQ(bar.GetKeyTipTarget(), popup->GetRibbonMenuBar().GetPanel());
    // Kept as an address to compare with after the popup has closed; it must not be followed from
    // then on.
    const CRuzaRibbonPanelMenuBar* closed = &popup->GetRibbonMenuBar();
    // Escape goes to the bar, which holds the key tips, and it goes back one level rather than
    // ending the mode as the destroyed popup did above.
    bar.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    ctltest::Pump();
    EXPECT_EQ(more->GetPopupMenu(), nullptr);
    EXPECT_GE(bar.GetKeyTipLevel(), 0);
    EXPECT_EQ(bar.GetKeyTipTarget(), bar.GetActiveCategory()) << "back at the category's key tips";
    // None of the key tips now showing may still belong to the closed popup.
    for (INT_PTR i = 0; i < bar.GetKeyTips().GetSize(); ++i)
        EXPECT_NE(bar.GetKeyTips()[i]->GetElement()->GetParentMenu(), closed);
}

}  // namespace

// A colour picked on one copy of a command shows on every copy the bar
// holds: in a panel, on the quick access toolbar, in the tab row and in the
// application menu's category.
TEST_F(RibbonQuickAccessTest, AColourPickedOnOneCopyShowsOnTheCopiesEverywhereOnTheBar) {
    // Four buttons share the command 3900, which is what ties them together. Three are made here,
    // and the toolbar makes its own copy from the panel's.
    auto* font = new CRuzaRibbonColorButton(3900, L"Font colour", -1, RGB(0, 0, 0));
    ASSERT_TRUE(panel->Add(font));
    ASSERT_TRUE(Qat().Add(font));
    auto* inTabs = new CRuzaRibbonColorButton(3900, L"Font colour", -1, RGB(0, 0, 0));
    ASSERT_TRUE(bar.AddToTabs(inTabs));
    auto* main = new CRuzaRibbonCategory(&bar, L"File");
    auto* menuPanel = new CRuzaRibbonPanel(L"Menu");
    auto* inMenu = new CRuzaRibbonColorButton(3900, L"Font colour", -1, RGB(0, 0, 0));
    ASSERT_TRUE(menuPanel->Add(inMenu));
    main->AddPanel(menuPanel);
    bar.SetMainCategory(main);
    Relayout();
    // The toolbar had no commands before, so the copy is at index 0. It must be another object
    // than the panel's button, or the comparison of colours would be empty.
    auto* onQat = DYNAMIC_DOWNCAST(CRuzaRibbonColorButton, Qat().GetButton(0));
    ASSERT_NE(onQat, nullptr);
    ASSERT_NE(onQat, font);

    font->SetColor(RGB(200, 0, 0));
    EXPECT_EQ(onQat->GetColor(), RGB(200, 0, 0));
    EXPECT_EQ(inTabs->GetColor(), RGB(200, 0, 0));
    EXPECT_EQ(inMenu->GetColor(), RGB(200, 0, 0));
    // Then the other way round: a colour set on the toolbar's copy reaches the original in the
    // panel.
    onQat->SetColor(RGB(0, 0, 200));
    EXPECT_EQ(font->GetColor(), RGB(0, 0, 200));
}
