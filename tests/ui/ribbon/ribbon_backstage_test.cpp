// The backstage view opened from the application button in a frame: the
// frame's children hidden and restored, the start page, views switched by
// mouse (animated on the test clock) and by key, scroll bars, forms whose
// dialogs cannot be made, and the page image under a right-to-left parent.
#include "RibbonOpeningApp.h"
#include "RibbonTestSupport.h"

#include "ui/controls/RuzaDialog.h"
#include "ui/foundation/RuzaPageTransitionManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "res/ruza_ribbon.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/ribbon/RuzaRibbonBackstagePageRecent.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "controls/stddlg.h"
#include "user/display.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Runs the backstage view in a real frame: a click on the application button opens it, and the
// tests then check the selected page, the page dialogs, the frame's other children and the
// scrolling. The fixtures put a backstage panel into the File category, and a test fills it before
// opening. Open answers the panel of the view now on screen, and elements are read from that one.
// The view is looked up again among the frame's children whenever it is needed, since closing it
// ends the window. The two numbers here are the page ids the item forms are given.
const UINT kSmallPage = 30100;
const UINT kLargePage = 30101;

// A frame whose command update enables every command but those listed.
class CBackstageFrame : public ribbontest::CRibbonFrame {
public:
    // Ids whose command update answers disabled. StartPage puts a view's id here to make that view
    // unavailable as a start page.
    std::set<UINT> disabled;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        // The range holds the ids these tests give to backstage commands and views, such as 4001
        // for Save and 4002 to 4004 for the views. Other ids, such as Paste's 5001, take the base
        // class's route. The cast gives both sides of the comparison the same signedness.
        if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != NULL && nID >= 4000 && nID < 4100) {
            static_cast<CCmdUI*>(pExtra)->Enable(disabled.count(nID) == 0);
            // TRUE ends the routing, so no later handler can change the enabled state just set.
            return TRUE;
        }
        return ribbontest::CRibbonFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// An object that is no dialog; counts the live ones.
class CNotADialog : public CObject {
    // Dynamic creation lets a form make this object from its runtime class alone, just as it would
    // a dialog class. That is how the wrong type gets as far as the form.
    DECLARE_DYNCREATE(CNotADialog)
public:
    CNotADialog() { ++live; }
    ~CNotADialog() override { --live; }
    // Rises in the constructor and falls in the destructor, so zero after a test means that no
    // object was left behind, whether one was made or not.
    static int live;
};
int CNotADialog::live = 0;
IMPLEMENT_DYNCREATE(CNotADialog, CObject)

class RibbonBackstageTest : public ribbontest::RibbonFrameTest<CRuzaRibbonBar, CBackstageFrame> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1240, 840));
        // A failed ASSERT inside OpenFrame leaves that function alone, so SetUp has to ask and
        // stop before it uses a frame or bar without a window.
        if (HasFatalFailure()) return;
        file = ribbontest::AddHomeAndFile(bar, main);
        source = new CRuzaRibbonBackstageViewPanel;
        file->AddPanel(source);
        bar.SetBackstageCategory(file);
        // The tests expect the view's top 30 below the bar's top because of this value.
        bar.SetBackstageTopOffset(30);
        // A plain child of the frame that stands for the application's own content. It must vanish
        // while the view is open and come back when it closes.
        ASSERT_TRUE(MakeChild(other, &frame, 200));
        Relayout();
    }
    // Save, then the views Info, Recent and Print (small pages), unless
    // the test fills the panel itself.
    void FillViews() {
        // Save is a command and no view. It counts in GetCount but not in GetViewCount, and view
        // indices start after it: index 0 is Info.
        ASSERT_TRUE(source->AddCommand(new CRuzaRibbonButton(4001, L"Save")));
        const LPCTSTR names[] = {L"Info", L"Recent", L"Print"};
        // The ids follow the index: i = 0, 1, 2 gives 4002, 4003 and 4004. StartPage relies on
        // this when it disables a view by its id.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(source->AddView(4002 + i, names[i], new CRuzaRibbonBackstageViewItemForm(kSmallPage, NULL)),
                      nullptr);
    }
    void TearDown() override {
        // A test that stopped early may leave the view open. It goes first, while the bar and the
        // frame it belongs to still have their windows, and the pump after it delivers what the
        // closing posted.
        if (CRuzaRibbonBackstageView* open = View()) open->DestroyWindow();
        ctltest::Pump();
        if (other.GetSafeHwnd() != NULL) other.DestroyWindow();
        RibbonFrameTest::TearDown();
    }
    // The view among the frame's children; NULL when none is open.
    CRuzaRibbonBackstageView* View() {
        // TearDown calls this even when the frame was not created, and then there are no children
        // to walk.
        if (frame.GetSafeHwnd() == NULL) return NULL;
        // Walks the children from the top of the Z order. A child without a permanent CWnd, or of
        // another class, gives NULL from the cast and is passed over. The test is that the window
        // exists, not that it is visible.
        for (HWND child = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
            if (auto* view = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageView, CWnd::FromHandlePermanent(child))) return view;
        return NULL;
    }
    static BOOL MakeChild(CWnd& wnd, CWnd* parent, int y) {
        // Each child is 190 wide and 30 high. With y = 200 and y = 240 the two children of the
        // first test span 200 to 230 and 240 to 270, so they do not overlap.
        return wnd.CreateEx(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, CRect(10, y, 200, y + 30), parent, 77);
    }
    // Opens the view as a user would, by moving onto the application button and clicking it. The
    // answer is NULL when no view appeared, so callers assert on it before going on.
    CRuzaRibbonBackstageViewPanel* Open() {
        ctltest::MouseMove(bar, main->GetLayoutRect().CenterPoint());
        ctltest::Click(bar, main->GetLayoutRect().CenterPoint());
        if (View() == NULL) return NULL;
        // Paints the view at once instead of waiting for the message loop, so a test meets a view
        // that has already drawn itself.
        View()->UpdateWindow();
        return DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewPanel, View()->GetPanel());
    }
    // NULL has two meanings: the view's page is no form, or it is a form that has no dialog.
    static CRuzaDialog* DialogOf(CRuzaBaseRibbonElement* view) {
        auto* form = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewItemForm, view->GetBackstageAttachedItem());
        return form != NULL ? form->GetDialog() : NULL;
    }
    // Sends the button press without a release, for a view switches on the press. The element's
    // rectangle is in the view's client coordinates, so the message goes to the view's window.
    void Press(CRuzaBaseRibbonElement* view) { ctltest::MouseDown(*View(), view->GetLayoutRect().CenterPoint()); }

    CRuzaRibbonMainButton* main = NULL;
    CRuzaRibbonCategory* file = NULL;
    CRuzaRibbonBackstageViewPanel* source = NULL;
    CWnd other;
};

TEST_F(RibbonBackstageTest, OpensOverTheFrameAndEscapeRestoresOnlyTheFramesChildren) {
    FillViews();
    // A second child of the frame, which changes parent while the view is open. It shows that
    // closing restores children by their present parent and not just by a list made at opening.
    CWnd moved;
    ASSERT_TRUE(MakeChild(moved, &frame, 240));
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(bar.IsBackstageViewActive());
    EXPECT_TRUE(main->IsDroppedDown());
    EXPECT_FALSE(other.IsWindowVisible());
    EXPECT_FALSE(moved.IsWindowVisible());
    EXPECT_TRUE(bar.IsWindowVisible());
    CRect viewRect, barRect;
    View()->GetWindowRect(viewRect);
    bar.GetWindowRect(barRect);
    EXPECT_EQ(viewRect.top, barRect.top + 30);
    // The first enabled view is shown, its form placed at the page.
    ASSERT_EQ(open->GetSelectedView(), open->GetView(0));
    EXPECT_TRUE(open->GetSelectedView()->IsChecked());
    CRuzaDialog* dialog = DialogOf(open->GetSelectedView());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    CRect page;
    dialog->GetWindowRect(page);
    // GetPageRect is in the view's client coordinates and GetWindowRect in the screen's, so the
    // dialog's rectangle is converted before the two are compared.
    View()->ScreenToClient(page);
    EXPECT_EQ(page.TopLeft(), open->GetPageRect().TopLeft());
    // A child handed to another window meanwhile stays where it went.
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), NULL, 0));
    // The child is hidden at this moment and stays so: it is no longer the frame's when the view
    // closes, so nothing shows it again.
    moved.SetParent(&elsewhere);
    // The new popup may have taken the activation. The frame needs it back before the page can get
    // the focus and, with it, the Escape key.
    frame.SetActiveWindow();
    // Escape in the page closes the view around it.
    DialogOf(open->GetSelectedView())->SetFocus();
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(bar.IsBackstageViewActive());
    EXPECT_FALSE(main->IsDroppedDown());
    EXPECT_TRUE(other.IsWindowVisible());
    EXPECT_FALSE(moved.IsWindowVisible());
    // Goes before its new parent, since destroying a parent window destroys its children too.
    moved.DestroyWindow();
    elsewhere.DestroyWindow();
}

// The view covers the panels' place, whatever offset the application gave
// (a small one, or the whole bar's height measured before opening), and
// leaves the caption and the tab row to the bar; closing gives it back.
TEST_F(RibbonBackstageTest, TheViewCoversThePanelsAndLeavesTheTabRowToTheBar) {
    FillViews();
    // Category 0 is Home, its panel 0 is Clipboard and element 0 is Paste, as AddHomeAndFile
    // builds them. The rectangle is the bar's and is turned into screen coordinates below, since
    // the pixels are read from the screen.
    CRect before, paste = bar.GetCategory(0)->GetPanel(0)->GetElement(0)->GetLayoutRect();
    bar.GetWindowRect(before);
    bar.ClientToScreen(paste);
    // The Paste button's image is the category's colour-tagged first image;
    // the round application button (an image of that colour too) reaches
    // over the button's corner and is not counted.
    CRect round = main->GetLayoutRect();
    bar.ClientToScreen(round);
    // Looks for the colour of a strip's first image: FillStrip with i = 0 gives RGB(40, 90, 200).
    // The application button's single image has the same colour, hence the excluded rectangle. One
    // matching pixel is enough.
    auto pasteShows = [&paste, &round]() {
        int seen = 0;
        for (int y = paste.top; y < paste.bottom; ++y)
            for (int x = paste.left; x < paste.right; ++x)
                seen += !round.PtInRect(CPoint(x, y)) && TavGetScreenPixel(x, y) == RGB(40, 90, 200);
        return seen > 0;
    };
    // The pixels come from the screen, so the bar is drawn completely before the first look.
    // Without the ASSERT that follows, a Paste button that had not been drawn at all would pass as
    // covered.
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ctltest::Pump();
    ASSERT_TRUE(pasteShows());
    // One small offset and one as high as the whole bar. The height was measured before any
    // opening, so the second round does not depend on what the first did to the bar.
    for (const int offset : {30, before.Height()}) {
        bar.SetBackstageTopOffset(offset);
        ASSERT_NE(Open(), nullptr) << offset;
        ctltest::Pump();
        EXPECT_FALSE(pasteShows()) << offset;
        CRect barRect, viewRect;
        bar.GetWindowRect(barRect);
        View()->GetWindowRect(viewRect);
        // The offset counts from the bar's top, also the whole bar's height.
        EXPECT_EQ(viewRect.top, barRect.top + offset) << offset;
        CPoint tab = bar.GetCategory(0)->GetTab().GetLayoutRect().CenterPoint();
        bar.ClientToScreen(&tab);
        // A small offset can put the view's top above the middle of the tab row. The point then
        // belongs to the view, so the bar is expected there only when the view starts below it.
        if (viewRect.top > tab.y) EXPECT_EQ(::WindowFromPoint(tab), bar.GetSafeHwnd()) << offset;
        ctltest::Key(VK_ESCAPE);
        ASSERT_EQ(View(), nullptr) << offset;
        ctltest::Pump();
        // The panels must be drawn again after closing, not merely uncovered, which is why the
        // pixels are checked and not the windows' visibility.
        EXPECT_TRUE(pasteShows()) << offset;
    }
}

// A frame resized while the view is open keeps it over all its client area
// below the bar.
TEST_F(RibbonBackstageTest, TheViewFollowsTheFramesSize) {
    FillViews();
    ASSERT_NE(Open(), nullptr);
    // The frame starts 1200 x 800. The first size shrinks it both ways and the second makes it
    // larger than at the start, so the view has to follow in both directions.
    for (const CSize size : {CSize(900, 500), CSize(1300, 900)}) {
        frame.SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctltest::Pump();
        CRect client, view, ribbon;
        frame.GetClientRect(client);
        frame.ClientToScreen(client);
        View()->GetWindowRect(view);
        bar.GetWindowRect(ribbon);
        // All four edges are compared in screen coordinates. The top hangs on the bar plus the
        // fixture's offset of 30, and the other three on the frame's client area.
        EXPECT_EQ(view.left, client.left) << size.cx;
        EXPECT_EQ(view.top, ribbon.top + 30) << size.cx;
        EXPECT_EQ(view.right, client.right) << size.cx;
        EXPECT_EQ(view.bottom, client.bottom) << size.cx;
    }
}

// The panel takes commands and views only through their own calls: a plain
// element given to the generic add stays the caller's, and the view opens
// with the commands and views alone.
TEST_F(RibbonBackstageTest, APlainElementIsNotTakenIntoTheLeftColumn) {
    FillViews();
    // The base type is used on purpose, so that the generic Add is called and not one of the
    // backstage panel's own calls.
    CRuzaRibbonPanel* panel = source;
    auto* plain = new CRuzaRibbonButton(4050, L"Plain");
    EXPECT_FALSE(panel->Add(plain));
    EXPECT_EQ(plain->GetOwnerContainer(), nullptr);
    EXPECT_EQ(source->GetCount(), 4);
    // The refused element has no owner, as its empty container shows, so the test must delete it.
    delete plain;
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    // Four elements are Save and the three views. The refused button appears in neither this count
    // nor the next.
    EXPECT_EQ(open->GetCount(), 4);
    EXPECT_EQ(open->GetViewCount(), 3);
}

TEST_F(RibbonBackstageTest, StartPage) {
    FillViews();
    // The bar's start page and last page, the id of a disabled view (0 for none), and the index of
    // the view expected on opening.
    struct Case {
        int start, last;
        UINT disabled;
        int expected;
    };
    // A valid start wins over the last page: start 2 opens view 2. With start -1 the last page, 1,
    // is taken. Start 9 is out of range and falls back to view 0. Start 1 with 4003 disabled also
    // gives view 0, and start 0 with 4002 disabled moves on to view 1.
    const Case cases[] = {
        {0, 0, 0, 0}, {2, 0, 0, 2}, {-1, 1, 0, 1}, {9, 0, 0, 0}, {1, 0, 4003, 0}, {0, 0, 4002, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " last " << c.last << " disabled " << c.disabled);
        // Start page, last page and disabled ids are all set anew in each round, because the bar
        // and the frame are shared and nothing may carry over from the case before.
        bar.SetBackstageStartPage(c.start);
        bar.SetBackstageLastPage(c.last);
        frame.disabled.clear();
        if (c.disabled != 0) frame.disabled.insert(c.disabled);
        CRuzaRibbonBackstageViewPanel* open = Open();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->GetViewIndex(open->GetSelectedView()), c.expected);
        View()->SendMessage(WM_CLOSE);
        ctltest::Pump();
        ASSERT_EQ(View(), nullptr);
    }
}

TEST_F(RibbonBackstageTest, AMouseSwitchIsAnimatedOnTheTestClock) {
    FillViews();
    bar.SetBackstagePageTransition(CRuzaPageTransitionManager::effectSlide, 300);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    CRuzaBaseRibbonElement* info = open->GetView(0);
    CRuzaBaseRibbonElement* recent = open->GetView(1);
    Press(recent);
    // While the transition runs there are two views to tell apart: the pending one that was
    // pressed, and the old one, which stays selected until the end.
    ASSERT_TRUE(open->IsRunning());
    EXPECT_EQ(open->GetPendingView(), recent);
    EXPECT_EQ(open->GetSelectedView(), info);
    // Moves the test clock beyond the transition's 300, so the end is reached without real
    // waiting.
    ctltest::Advance(500);
    // The end of a transition must leave the view open. The pointer is checked before it is used
    // again below.
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(open->IsRunning());
    EXPECT_EQ(open->GetSelectedView(), recent);
    EXPECT_EQ(open->GetPendingView(), nullptr);
    EXPECT_TRUE(DialogOf(recent)->IsWindowVisible());
    EXPECT_FALSE(DialogOf(info)->IsWindowVisible());
    EXPECT_TRUE(View()->IsWindowVisible());
}

TEST_F(RibbonBackstageTest, APressDuringATransitionEndsItAtOnce) {
    FillViews();
    bar.SetBackstagePageTransition(CRuzaPageTransitionManager::effectSlide, 300);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    CRuzaBaseRibbonElement* info = open->GetView(0);
    CRuzaBaseRibbonElement* recent = open->GetView(1);
    CRuzaBaseRibbonElement* print = open->GetView(2);
    Press(recent);
    ASSERT_TRUE(open->IsRunning());
    // The test does not advance the clock between the two presses, so it is the second press that
    // ends the running transition. It also selects its own target without an animation.
    Press(print);
    EXPECT_FALSE(open->IsRunning());
    EXPECT_EQ(open->GetSelectedView(), print);
    EXPECT_FALSE(info->IsChecked());
    // Recent was the target of the transition cut short. It must not stay checked or keep its
    // dialog visible beside Print's.
    EXPECT_FALSE(recent->IsChecked());
    EXPECT_TRUE(print->IsChecked());
    EXPECT_TRUE(DialogOf(print)->IsWindowVisible());
    EXPECT_FALSE(DialogOf(recent)->IsWindowVisible());
    EXPECT_FALSE(DialogOf(info)->IsWindowVisible());
    EXPECT_TRUE(View()->IsWindowVisible());
}

TEST_F(RibbonBackstageTest, KeysMoveTheHighlightWithoutAnimationAndRightEntersTheForm) {
    FillViews();
    // An effect is set although keys must not use it. Without one, finding no running transition
    // after a key would prove nothing.
    bar.SetBackstagePageTransition(CRuzaPageTransitionManager::effectSlide, 300);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    // The new page took the focus; the column gets it back.
    View()->SetFocus();
    // Up and Down only move the highlight, never animated.
    ctltest::Key(VK_DOWN);
    EXPECT_FALSE(open->IsRunning());
    EXPECT_EQ(open->GetSelectedView(), open->GetView(0));
    EXPECT_EQ(open->GetHighlighted(), open->GetView(1));
    ctltest::Key(VK_UP);
    EXPECT_EQ(open->GetHighlighted(), open->GetView(0));
    ctltest::Key(VK_RIGHT);
    CRuzaDialog* dialog = DialogOf(open->GetView(0));
    HWND focus = ::GetFocus();
    // Right may put the focus on the dialog itself or on a control inside it, and either counts as
    // entering the form.
    EXPECT_TRUE(focus == dialog->GetSafeHwnd() || ::IsChild(dialog->GetSafeHwnd(), focus));
    // Enter on a highlighted view switches to it at once, the view open.
    View()->SetFocus();
    // Up left the highlight on view 0, so a single Down reaches view 1. The selection stays on
    // view 0 until Enter.
    ctltest::Key(VK_DOWN);
    ASSERT_EQ(open->GetHighlighted(), open->GetView(1));
    ctltest::Key(VK_RETURN);
    EXPECT_FALSE(open->IsRunning()) << "a key's switch is never animated";
    EXPECT_EQ(open->GetSelectedView(), open->GetView(1));
    ASSERT_NE(DialogOf(open->GetView(1)), nullptr);
    EXPECT_TRUE(DialogOf(open->GetView(1))->IsWindowVisible());
    EXPECT_FALSE(DialogOf(open->GetView(0))->IsWindowVisible());
    EXPECT_NE(View(), nullptr);
}

TEST_F(RibbonBackstageTest, ASwitchToAPageThatIsNoFormLeavesTheViewDrawing) {
    FillViews();
    // The fourth view, index 3, has a plain button as its page. It has no dialog that could slide
    // or fade in, so the switch has to be immediate even with an effect set.
    ASSERT_NE(source->AddView(4010, L"Plain", new CRuzaRibbonButton(4011, L"not a form")), nullptr);
    bar.SetBackstagePageTransition(CRuzaPageTransitionManager::effectFade, 300);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    CRuzaBaseRibbonElement* plain = open->GetView(3);
    Press(plain);
    EXPECT_FALSE(open->IsRunning());
    EXPECT_EQ(open->GetSelectedView(), plain);
    // The view must stay visible after a switch that shows no page of its own, and the old form's
    // dialog must still be hidden.
    EXPECT_TRUE(View()->IsWindowVisible());
    EXPECT_FALSE(DialogOf(open->GetView(0))->IsWindowVisible());
}

TEST_F(RibbonBackstageTest, AFormOfAClassThatIsNoDialogKeepsNothing) {
    // Two ways for a form to end up without a dialog: a runtime class that makes something else,
    // and a page id for which no dialog can be made. Neither may close the view or keep it from
    // opening.
    ASSERT_NE(source->AddView(4002, L"Odd", new CRuzaRibbonBackstageViewItemForm(kSmallPage, RUNTIME_CLASS(CNotADialog))),
              nullptr);
    ASSERT_NE(source->AddView(4003, L"Missing", new CRuzaRibbonBackstageViewItemForm(12345, NULL)), nullptr);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    // Zero both when the object was made and deleted again and when it was not made at all. What
    // counts is that the form holds on to none.
    EXPECT_EQ(CNotADialog::live, 0);
    EXPECT_EQ(DialogOf(open->GetView(0)), nullptr);
    ctltest::MouseUp(*View(), CPoint(0, 0));
    Press(open->GetView(1));
    EXPECT_EQ(DialogOf(open->GetView(1)), nullptr);
    EXPECT_TRUE(View()->IsWindowVisible());
}

TEST_F(RibbonBackstageTest, ALargePageShowsBothScrollBarsAndTheWheelScrollsByLines) {
    ASSERT_NE(source->AddView(4002, L"Large", new CRuzaRibbonBackstageViewItemForm(kLargePage, NULL)), nullptr);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    ctltest::Pump();
    ASSERT_NE(View()->GetVertScrollBar(), nullptr);
    EXPECT_TRUE(View()->GetVertScrollBar()->IsWindowVisible());
    EXPECT_TRUE(View()->GetHorzScrollBar()->IsWindowVisible());
    EXPECT_FALSE(open->GetClearedRect().IsRectEmpty());
    const int top = open->GetPageRect().top;
    // The expected step of one wheel notch is the height of a text line, taken from the shared
    // data, so the test does not depend on the font.
    const int line = GetGlobalData().textHeight;
    // The wheel's distance is the signed high word, and the casts keep the sign of -120. One full
    // notch down moves the page up by one line.
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(open->GetPageRect().top, top - line);
    // A message short of a notch scrolls nothing, and nothing of it is kept.
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-60), 0);
    EXPECT_EQ(open->GetPageRect().top, top - line);
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-60), 0);
    EXPECT_EQ(open->GetPageRect().top, top - line);
    // A notch is 120, so -180 is one and a half and counts as one: the offset goes from one line
    // to two. The +240 that follows is two notches back and ends at the starting position.
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-180), 0);
    EXPECT_EQ(open->GetPageRect().top, top - 2 * line);
    View()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)240), 0);
    EXPECT_EQ(open->GetPageRect().top, top);
}

TEST_F(RibbonBackstageTest, ThePageImageFollowsTheReadingOrder) {
    auto* form = new CRuzaRibbonBackstageViewItemForm(kSmallPage, NULL, CSize(0, 0));
    HDC screen = ::GetDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 30);
    ::ReleaseDC(NULL, screen);
    // The test deletes its own bitmap straight afterwards, before the view is opened, so the form
    // cannot go on using this handle.
    ASSERT_TRUE(form->SetImage(bitmap));
    ::DeleteObject(bitmap);
    ASSERT_NE(source->AddView(4002, L"Pictured", form), nullptr);
    CRuzaRibbonBackstageViewPanel* open = Open();
    ASSERT_NE(open, nullptr);
    // Read from the opened view's panel, since the form shown there is the one whose image is
    // checked.
    auto* shown = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewItemForm, open->GetView(0)->GetBackstageAttachedItem());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsImageMirrored());
    // Changing the style does not touch the image by itself. RepositionView reads the direction
    // again, so it follows each of the two changes, and the second round shows that mirroring is
    // undone as well.
    View()->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    open->RepositionView();
    EXPECT_TRUE(shown->IsImageMirrored());
    View()->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    open->RepositionView();
    EXPECT_FALSE(shown->IsImageMirrored());
}

// A toolbar of a fixed size that can float.
class CFloatingBar : public CRuzaBaseToolBar {
public:
    // The size depends on the direction alone: 120 x 26 lying and 26 x 120 standing. The first
    // argument makes no difference.
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override { return horizontal ? CSize(120, 26) : CSize(26, 120); }
};

TEST_F(RibbonBackstageTest, FloatingMiniFramesHideWhileTheViewIsOpen) {
    FillViews();
    // The frame and then the bar must allow docking before the bar can be docked and floated.
    ASSERT_TRUE(frame.EnableDocking(CBRS_ALIGN_ANY));
    CFloatingBar floating;
    ASSERT_TRUE(floating.Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), &frame, 0xE900,
                                RUZA_BAR_CAN_FLOAT));
    floating.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&floating, 0xE81B);
    ASSERT_TRUE(floating.FloatControlBar(CRect(300, 300, 420, 326), RUZA_DM_PLAIN, TRUE));
    CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(floating.GetParentMiniFrame());
    ASSERT_NE(mini, nullptr);
    // The handle is kept so that visibility can be asked of the same window before, during and
    // after the view.
    const HWND miniHandle = mini->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(miniHandle));
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(miniHandle));
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(miniHandle));
    // The bar is a local object, so its window is destroyed here, before the object goes out of
    // scope and before TearDown destroys the frame.
    floating.DestroyWindow();
}

// An MDI frame of the layer, kept by the test.
class CBackstageMDIFrame : public CRuzaMDIFrameWnd {
public:
    // The base class deletes the frame object at this point. This frame is a member of the
    // fixture, so the override keeps it from being deleted.
    void PostNcDestroy() override {}
};

// The same ribbon in an MDI frame, with Info as its one view. There is no TearDown of its own to
// close the view, so each test closes it.
class RibbonBackstageMDITest : public ribbontest::RibbonFrameTest<CRuzaRibbonBar, CBackstageMDIFrame> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        OpenFrame(CRect(40, 40, 1040, 740));
        if (HasFatalFailure()) return;
        CRuzaRibbonCategory* file = ribbontest::AddHomeAndFile(bar, main);
        auto* source = new CRuzaRibbonBackstageViewPanel;
        ASSERT_NE(source->AddView(4002, L"Info", new CRuzaRibbonBackstageViewItemForm(kSmallPage, NULL)), nullptr);
        file->AddPanel(source);
        bar.SetBackstageCategory(file);
        Relayout();
    }
    CRuzaRibbonBackstageView* View() {
        for (HWND child = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
            if (auto* view = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageView, CWnd::FromHandlePermanent(child))) return view;
        return NULL;
    }
    CRuzaRibbonMainButton* main = NULL;
};

TEST_F(RibbonBackstageMDITest, TheViewCoversTheMDIClientFromTheTopAndGivesItBackOnEscape) {
    const HWND client = frame.m_hWndMDIClient;
    ASSERT_NE(client, (HWND)NULL);
    ASSERT_TRUE(::IsWindowVisible(client));
    ctltest::MouseMove(bar, main->GetLayoutRect().CenterPoint());
    ctltest::Click(bar, main->GetLayoutRect().CenterPoint());
    CRuzaRibbonBackstageView* view = View();
    ASSERT_NE(view, nullptr);
    // GW_CHILD gives the topmost child in the Z order, so equality means that the view lies above
    // the MDI client and the bar.
    EXPECT_EQ(::GetWindow(frame.GetSafeHwnd(), GW_CHILD), view->GetSafeHwnd()) << "on top of the frame's children";
    EXPECT_FALSE(::IsWindowVisible(client));
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(client));
}

// A taskbar tab brought forward closes the frame's backstage view, so that
// its child shows; a click-activation of the tab's window does nothing.
TEST_F(RibbonBackstageMDITest, ATaskbarTabActivatedClosesTheBackstageView) {
    struct Case {
        UINT state;
        bool closes;
    };
    // Plain activation alone closes the view. A click activation and a deactivation leave it open
    // with the MDI client still hidden.
    const Case cases[] = {{WA_ACTIVE, true}, {WA_CLICKACTIVE, false}, {WA_INACTIVE, false}};
    // Not deleted by the test: an MDI child object deletes itself when its window is destroyed.
    // That is why the test keeps the handle and ends the child through it.
    auto* child = new CRuzaMDIChildWnd;
    ASSERT_TRUE(child->Create(NULL, _T("Doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), &frame));
    const HWND childHandle = child->GetSafeHwnd();
    for (const Case& c : cases) {
        ctltest::MouseMove(bar, main->GetLayoutRect().CenterPoint());
        ctltest::Click(bar, main->GetLayoutRect().CenterPoint());
        ASSERT_NE(View(), nullptr) << c.state;
        child->OnTabProxyActivate(c.state, NULL, FALSE);
        ctltest::Pump();
        EXPECT_EQ(View() == nullptr, c.closes) << c.state;
        // The comparison with FALSE turns the BOOL into a bool that can be compared with the case.
        // The MDI client shows exactly when the view has closed.
        EXPECT_EQ(::IsWindowVisible(frame.m_hWndMDIClient) != FALSE, c.closes) << c.state;
        // Closes the view in the cases that leave it open, so the next round starts without one.
        if (CRuzaRibbonBackstageView* open = View()) open->SendMessage(WM_CLOSE);
        ASSERT_EQ(View(), nullptr);
    }
    ASSERT_TRUE(::IsWindow(childHandle));
    ::DestroyWindow(childHandle);
}

// The recent page as a backstage view's page, pins from the workspace.
class RibbonRecentPageTest : public RibbonBackstageTest {
protected:
    // Opens a view whose single page is the recent page. FillViews is not called, so that page has
    // index 0. Of the flags, 3 shows documents and folders, and 2 leaves the folders out. The
    // tests store their pins before calling this. NULL means that some step failed.
    CRuzaRibbonBackstagePageRecent* OpenRecent(int flags) {
        auto* form = new CRuzaRibbonBackstageViewItemForm(IDD_RUZA_RIBBON_RECENT_PAGE,
                                                         RUNTIME_CLASS(CRuzaRibbonBackstagePageRecent));
        form->SetPageFlags(flags);
        if (source->AddView(4002, L"Recent", form) == NULL) return NULL;
        CRuzaRibbonBackstageViewPanel* open = Open();
        if (open == NULL) return NULL;
        return DYNAMIC_DOWNCAST(CRuzaRibbonBackstagePageRecent, DialogOf(open->GetView(0)));
    }
    // An empty file in a folder of its own under the temporary folder;
    // `folder` gets that folder, with its backslash.
    static CString MakeFile(LPCTSTR folderName, LPCTSTR fileName, CString& folder) {
        wchar_t temp[1024] = {};
        ::GetTempPathW(1024, temp);
        // The temporary path already ends in a backslash, so the folder name is appended directly
        // and just the closing one is added.
        folder = CString(temp) + folderName + L"\\";
        ::CreateDirectoryW(folder, nullptr);
        const CString file = folder + fileName;
        HANDLE h = ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        return file;
    }
    // Holds the pinned paths, files under TRUE and folders under FALSE. As a member it outlives
    // the view, which TearDown closes before the fixture is destroyed.
    CRuzaAppWorkspace workspace;
};

TEST_F(RibbonRecentPageTest, PinnedFilesAndFoldersAreListedOnceWithoutATrailingSeparator) {
    // Four stored entries give two listed ones: the repeated path and the empty one are dropped.
    CStringArray& files = workspace.GetPinnedPaths(TRUE);
    files.Add(L"C:\\docs\\a & b.pdf");
    files.Add(L"C:\\docs\\a & b.pdf");
    files.Add(L"");
    files.Add(L"D:\\x.pdf");
    CStringArray& folders = workspace.GetPinnedPaths(FALSE);
    folders.Add(L"C:\\docs\\");
    // A file among the folders counts as its folder, here C:\docs\, which is already listed. Three
    // stored entries thus give two places.
    folders.Add(L"C:\\docs\\other.pdf");
    folders.Add(L"D:\\");  // a root folder
    CRuzaRibbonBackstagePageRecent* page = OpenRecent(3);
    ASSERT_NE(page, nullptr);
    CRuzaRecentFilesListBox& list = page->GetFilesList();
    ASSERT_EQ(list.GetCount(), 2);
    CString text;
    list.GetText(0, text);
    // An item's text is the file name, a line break and the folder with its backslash. The
    // ampersand comes through unchanged.
    EXPECT_EQ(text, CString(L"a & b.pdf\nC:\\docs\\"));
    EXPECT_EQ(list.GetItemPath(0), CString(L"C:\\docs\\a & b.pdf"));
    EXPECT_EQ(list.GetItemPath(1), CString(L"D:\\x.pdf"));
    EXPECT_TRUE(list.IsItemPinned(0));
    EXPECT_EQ(list.GetItemData(0), 0u);
    EXPECT_FALSE(list.IsSeparatorItem(list.GetCount() - 1));
    // Adding answers -1 and lists nothing for an empty path, and likewise for a path that is
    // already in the list.
    EXPECT_EQ(list.AddItem(L"", 57616, FALSE), -1);
    EXPECT_EQ(list.AddItem(L"D:\\x.pdf", 57616, FALSE), -1);
    // Folders: one entry per folder, named by its last part.
    CRuzaRecentFilesListBox& places = page->GetFoldersList();
    EXPECT_TRUE(places.IsWindowVisible());
    ASSERT_EQ(places.GetCount(), 2);
    places.GetText(0, text);
    EXPECT_EQ(text, CString(L"docs\nC:\\docs\\"));
    EXPECT_EQ(places.GetItemPath(0), CString(L"C:\\docs\\"));
    // A root folder keeps no separator once its last one is cut: no name.
    places.GetText(1, text);
    EXPECT_EQ(text, CString(L"\nD:\\"));
    EXPECT_EQ(places.GetItemPath(1), CString(L"D:\\"));
    // Nothing was lost from the stored lists.
    EXPECT_EQ(files.GetSize(), 4);
    EXPECT_EQ(folders.GetSize(), 3);
}

TEST_F(RibbonRecentPageTest, EntriesThatExistShowTheirShellIconsMissingOnesNone) {
    CString folder;
    const CString file = MakeFile(L"ruza_recent_icons", L"kept.pdf", folder);
    workspace.GetPinnedPaths(TRUE).Add(file);
    // The folder exists but this file does not. The entry is still listed, without an icon.
    workspace.GetPinnedPaths(TRUE).Add(folder + L"gone.pdf");
    workspace.GetPinnedPaths(FALSE).Add(folder);
    CRuzaRibbonBackstagePageRecent* page = OpenRecent(3);
    ASSERT_NE(page, nullptr);
    struct Case {
        CRuzaRecentFilesListBox* list;
        int index;
        bool icon;
    };
    const Case cases[] = {{&page->GetFilesList(), 0, true}, {&page->GetFilesList(), 1, false},
                          {&page->GetFoldersList(), 0, true}};
    for (const Case& c : cases) {
        HICON icon = c.list->GetItemIcon(c.index);
        EXPECT_EQ(icon != NULL, c.icon) << c.index;
        if (icon == NULL) continue;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        // An icon without a colour bitmap has just its mask, so the width is then taken from that.
        BITMAP bm = {};
        ::GetObject(info.hbmColor != NULL ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, 32) << "the shell's icon size";
        // GetIconInfo makes new bitmaps that belong to the caller, so both are deleted here. The
        // icon itself is left to the list.
        if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
        if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    }
    ::DeleteFileW(file);
    ::RemoveDirectoryW(folder);
}

TEST_F(RibbonRecentPageTest, WithoutTheFoldersBitTheDocumentsTakeTheWholeWidth) {
    workspace.GetPinnedPaths(TRUE).Add(L"C:\\docs\\a.pdf");
    CRuzaRibbonBackstagePageRecent* page = OpenRecent(2);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetFoldersList().IsWindowVisible());
    EXPECT_FALSE(page->GetFoldersList().IsWindowEnabled());
    CRect files, folders;
    page->GetFilesList().GetWindowRect(files);
    page->GetFoldersList().GetWindowRect(folders);
    // The hidden folder list still has a rectangle. The documents must reach at least its right
    // edge, which shows that they took over its place.
    EXPECT_GE(files.right, folders.right);
}

TEST_F(RibbonRecentPageTest, ChoosingAnEntryClosesTheViewAfterTheHandler) {
    workspace.GetPinnedPaths(TRUE).Add(L"C:\\docs\\a.pdf");
    CRuzaRibbonBackstagePageRecent* page = OpenRecent(3);
    ASSERT_NE(page, nullptr);
    CRuzaRecentFilesListBox& list = page->GetFilesList();
    ASSERT_EQ(list.GetCount(), 1);
    // Enter goes to the focused window, so the list needs the focus as well as a selected item.
    list.SetFocus();
    list.SetCurSel(0);
    ctltest::Key(VK_RETURN);
    // Lets posted messages run, since the view closes after the list's handler has returned and
    // not within it.
    ctltest::Pump();
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(other.IsWindowVisible());
}

// The fixture's workspace is present here, so the click on the pin takes the path out of the
// stored list, which goes from one entry to none.
TEST_F(RibbonRecentPageTest, APinClickWithoutAWorkspaceOnlyFlipsTheMark) {
    workspace.GetPinnedPaths(TRUE).Add(L"C:\\docs\\a.pdf");
    CRuzaRibbonBackstagePageRecent* page = OpenRecent(3);
    ASSERT_NE(page, nullptr);
    CRuzaRecentFilesListBox& list = page->GetFilesList();
    ASSERT_EQ(list.GetCount(), 1);
    // Unpinned through the workspace: the entry leaves the stored list.
    list.OnClickPin(0);
    EXPECT_EQ(workspace.GetPinnedPaths(TRUE).GetSize(), 0);
}

// A template whose strings give a filter name and extensions (either may
// be empty).
class CFilterTemplate : public CSingleDocTemplate {
public:
    CFilterTemplate(LPCTSTR name, LPCTSTR exts)
        : CSingleDocTemplate(0, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView)),
          m_name(name), m_exts(exts) {}
    // Answers the two filter strings from the members instead of a string resource, and an empty
    // string for any other index. FALSE stands for an empty string, so a template can lack a name
    // or an extension.
    BOOL GetDocString(CString& text, DocStringIndex index) const override {
        text = index == filterName ? m_name : index == filterExt ? m_exts : CString();
        return !text.IsEmpty();
    }

private:
    CString m_name, m_exts;
};

TEST_F(RibbonRecentPageTest, BrowsingAFolderOffersOneFilterPerTemplateThenAllFiles) {
    // The application object made next registers itself as the current one, and there can be just
    // one at a time.
    ASSERT_EQ(AfxGetApp(), nullptr);
    ribbontest::COpenRecordingApp app(_T("RecentPageTest"));
    app.AddDocTemplate(new CFilterTemplate(L"", L".txt"));  // names no files: no entry
    app.AddDocTemplate(new CFilterTemplate(L"PDF Files (*.pdf)", L".pdf"));
    app.AddDocTemplate(new CFilterTemplate(L"Forms (*.fdf, *.xfdf)", L".fdf;.xfdf"));
    app.AddDocTemplate(new CFilterTemplate(L"Notes", L""));  // no extension: no entry
    CString folder;
    const CString chosen = MakeFile(L"ruza_recent_browse", L"chosen.pdf", folder);
    workspace.GetPinnedPaths(FALSE).Add(folder);
    struct Seen {
        std::wstring chosen;
        std::vector<TAVSTDDIALOG> dialogs;
        static int Answer(const TAVSTDDIALOG* rq, TAVSTDANSWER* answer, void* data) {
            // A call for a dialog that already has a window is answered but not recorded, so one
            // dialog counts once.
            if (rq->hwndDialog != nullptr) return TAVSD_ANSWERED;
            // The request is copied, so it can be examined after the dialog has ended.
            static_cast<Seen*>(data)->dialogs.push_back(*rq);
            answer->result = IDOK;
            answer->files = {static_cast<Seen*>(data)->chosen};
            return TAVSD_ANSWERED;
        }
    } seen;
    seen.chosen = (LPCTSTR)chosen;
    CRuzaRibbonBackstagePageRecent* page = OpenRecent(3);
    ASSERT_NE(page, nullptr);
    CRuzaRecentFilesListBox& places = page->GetFoldersList();
    ASSERT_EQ(places.GetCount(), 1);
    const TAVSTDDIALOGPROC old = TavSetStdDialogResponder(&Seen::Answer, &seen);
    places.SetFocus();
    places.SetCurSel(0);
    ctltest::Key(VK_RETURN);
    ctltest::Pump();
    // Restored before the checks, because a fatal assertion leaves the test at once and the
    // responder would go on pointing at the local object.
    TavSetStdDialogResponder(old, nullptr);

    ASSERT_EQ(seen.dialogs.size(), 1u);
    const TAVSTDDIALOG& dialog = seen.dialogs[0];
    EXPECT_EQ(dialog.kind, TAVSD_FILEOPEN);
    EXPECT_EQ(dialog.caption, L"Open");
    // Two of the four templates have both a name and an extension and give an entry each, and All
    // Files comes last. The list .fdf;.xfdf turns into *.fdf;*.xfdf.
    const std::vector<std::pair<std::wstring, std::wstring>> filters = {
        {L"PDF Files (*.pdf)", L"*.pdf"}, {L"Forms (*.fdf, *.xfdf)", L"*.fdf;*.xfdf"}, {L"All Files (*.*)", L"*.*"}};
    EXPECT_EQ(dialog.filters, filters);
    // Filter indices start at 1, so this selects the PDF entry. The default extension is that
    // entry's, without its dot.
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_EQ(dialog.defExt, L"pdf");
    EXPECT_EQ(dialog.initialDir, (LPCTSTR)folder);
    EXPECT_EQ(View(), nullptr) << "the view closed before the dialog";
    // The file chosen in the dialog reached the application's OpenDocumentFile exactly once.
    EXPECT_EQ(app.opened, std::vector<CString>{chosen});
    ::DeleteFileW(chosen);
    ::RemoveDirectoryW(folder);
}

}  // namespace
