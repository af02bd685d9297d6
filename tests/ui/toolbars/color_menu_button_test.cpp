// The colour menu button: its popup opened by a click on a toolbar, a colour
// picked there reaching every copy and colour bar of the command, the
// dialog for other colours, tear-off, customize mode, the stripe under the
// image, document colours asked of the frame, and the archive.
#include "ToolbarTestSupport.h"

#include "VisualManagerHarness.h"

#include "controls/stddlg.h"
#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaToolBarColorButton.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "user/sysparams.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr UINT kColorMenuCmd = 0xA101;
constexpr UINT kColorMenuOtherCmd = 0xA102;

// A frame that keeps the commands it gets and answers the request for
// document colours with two colours.
class CColorMenuFrame : public CRuzaFrameWnd {
public:
    std::vector<WPARAM> commands;
    // The WPARAM of each request, which is the id of the command whose button asks.
    std::vector<WPARAM> docRequests;
    // Run inside the request for document colours when set.
    std::function<void()> onDocRequest;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(wParam);
        if (message == VERUDAVODU__GETDOCUMENTCOLORS) {
            // Recorded before the handler runs, so a request counts even when answering it
            // destroys the bar that asked.
            docRequests.push_back(wParam);
            if (onDocRequest) {
                // The handler may clear itself.
                const std::function<void()> handler = onDocRequest;
                // Runs the copy: clearing onDocRequest from within would otherwise destroy the
                // captured values while they are in use.
                handler();
            }
            // The list belongs to the asker and is filled after the handler has run. It must
            // therefore still exist when the handler has destroyed the toolbar and its buttons.
            auto* list = reinterpret_cast<CList<COLORREF, COLORREF>*>(lParam);
            list->AddTail(RGB(201, 0, 0));
            list->AddTail(RGB(202, 0, 0));
            // Answered here without the base class, unlike WM_COMMAND, which is noted and passed
            // on.
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Twenty greys 0..19.
const CArray<COLORREF, COLORREF>& ColorMenuGreys() {
    static CArray<COLORREF, COLORREF> colors;
    // Filled on the first call only; later calls answer the same twenty colours, not twenty more.
    if (colors.GetSize() == 0)
        for (int i = 0; i < 20; ++i) colors.Add(RGB(i, i, i));
    return colors;
}

// A frame at (50, 50) with two toolbars: the first holds a colour button
// of kColorMenuCmd and one of kColorMenuOtherCmd, the second a copy of kColorMenuCmd.
class ColorMenuButtonTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A static setting shared by all popup menus, so it is saved for TearDown to restore.
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        frame = new CColorMenuFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 550)));
        // Commands without handlers stay enabled.
        frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(first.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
        ASSERT_TRUE(second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE812));
        ::MoveWindow(first.GetSafeHwnd(), 0, 0, 400, 30, TRUE);
        ::MoveWindow(second.GetSafeHwnd(), 0, 40, 400, 30, TRUE);
        button = Add(first, kColorMenuCmd, _T("Colour"));
        other = Add(first, kColorMenuOtherCmd, _T("Other"));
        copy = Add(second, kColorMenuCmd, _T("Copy"));
        // The frame is made active and the waiting messages are handled before a test starts, so
        // later input does not mix with those of the set-up.
        frame->SetActiveWindow();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(frameHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        // Colours are kept per command in static data too, and would otherwise carry over to the
        // next test.
        CRuzaColorMenuButton::ClearColorsByCommand();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    HWND frameHwnd() const { return frame != nullptr ? frame->GetSafeHwnd() : NULL; }
    CRuzaColorMenuButton* Add(CRuzaToolBar& bar, UINT id, LPCTSTR text) {
        auto* b = new CRuzaColorMenuButton(id, -1, text);
        b->m_bText = TRUE;
        // Twenty colours in five columns give the popup a grid of four rows. Each button gets the
        // same set, so the same grey can be looked up from any of them.
        b->SetColors(ColorMenuGreys());
        b->SetColumnsNumber(5);
        EXPECT_GE(bar.InsertButtonObject(b, -1), 0);
        bar.AdjustLocations();
        return b;
    }
    // Clicks the button and answers its open colour popup.
    // A button with a command opens its popup from its arrow part.
    CColorPopup* Open(CRuzaToolBar& bar, CRuzaColorMenuButton* b) {
        // The arrow part is placed when the button is drawn.
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        // An empty rectangle would mean the bar was not drawn, and the click below would miss the
        // arrow.
        EXPECT_FALSE(b->GetArrowRect().IsRectEmpty());
        ctltest::Click(bar, b->GetArrowRect().CenterPoint());
        return DYNAMIC_DOWNCAST(CColorPopup, b->GetPopupMenu());
    }
    // The first colour button of the bar matching pred; NULL when none.
    static CRuzaToolBarColorButton* Find(CRuzaColorBar* bar, std::function<BOOL(CRuzaToolBarColorButton&)> pred) {
        // Buttons of other classes come out of the cast as NULL and are passed over, so pred is
        // only called with a real colour button. The first match in the bar's order wins.
        for (int i = 0; i < bar->GetCount(); ++i)
            if (auto* c = DYNAMIC_DOWNCAST(CRuzaToolBarColorButton, bar->GetButton(i)); c != NULL && pred(*c)) return c;
        return NULL;
    }
    static CRuzaToolBarColorButton* CellOf(CRuzaColorBar* bar, COLORREF color) {
        // A swatch can be a cell and have the wanted colour as well, so it is ruled out by itself:
        // the answer is a plain cell of the grid.
        return Find(bar, [color](auto& c) { return c.IsCell() && !c.IsSwatch() && c.GetColor() == color; });
    }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    tbtest::CToolbarStateGuard state;
    CColorMenuFrame* frame = nullptr;
    CRuzaToolBar first;
    CRuzaToolBar second;
    CRuzaColorMenuButton* button = nullptr;
    CRuzaColorMenuButton* other = nullptr;
    CRuzaColorMenuButton* copy = nullptr;
};

}  // namespace

TEST_F(ColorMenuButtonTest, ACellPickedColoursEveryCopyAndBarOfTheCommandThenRunsIt) {
    // A stand-alone colour bar of the command and one of another command.
    CRuzaColorBar standalone, foreign;
    ASSERT_TRUE(standalone.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE813));
    standalone.SetCommandID(kColorMenuCmd);
    ASSERT_TRUE(foreign.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE814));
    foreign.SetCommandID(kColorMenuOtherCmd);
    // Set without notifying, which is why the foreign bar, though it shares this command, is still
    // expected to have no colour further down.
    other->SetColor(RGB(9, 9, 9), FALSE);

    CColorPopup* popup = Open(first, button);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    CRuzaColorBar* bar = popup->GetColorBar();
    EXPECT_EQ(bar->GetColors().GetSize(), 20);
    EXPECT_EQ(bar->GetColumns(), 5);
    EXPECT_EQ(bar->GetMenuButtonReceiver(), button);
    CRuzaToolBarColorButton* cell = CellOf(bar, RGB(7, 7, 7));
    ASSERT_NE(cell, nullptr);
    // Cleared after the popup has opened, so that the count below covers the pick alone.
    frame->commands.clear();
    ctltest::Click(*bar, cell->GetRect().CenterPoint());

    EXPECT_FALSE(::IsWindow(hwndPopup)) << "the menus close";
    EXPECT_EQ(button->GetPopupMenu(), nullptr);
    for (CRuzaColorMenuButton* b : {button, copy}) EXPECT_EQ(b->GetColor(), RGB(7, 7, 7));
    EXPECT_EQ(standalone.GetColor(), RGB(7, 7, 7));
    EXPECT_EQ(other->GetColor(), RGB(9, 9, 9)) << "another command keeps its colour";
    EXPECT_EQ(foreign.GetColor(), (COLORREF)-1);
    EXPECT_EQ(CRuzaColorMenuButton::GetColorByCmdID(kColorMenuCmd), RGB(7, 7, 7));
    // One command for one pick, although two buttons and a bar take the colour.
    EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), (WPARAM)kColorMenuCmd), 1);

    // A colour picked in the stand-alone bar reaches the buttons the same way.
    frame->commands.clear();
    // The bar was given no colours of its own choosing, so the test looks for black among its
    // default cells instead of one of the greys.
    CRuzaToolBarColorButton* standaloneCell = CellOf(&standalone, RGB(0, 0, 0));
    ASSERT_NE(standaloneCell, nullptr);
    // The pick is reported to the bar's owner, and the frame is where the commands are counted.
    standalone.SetOwner(frame);
    EXPECT_TRUE(standalone.OnClick(standaloneCell));
    for (CRuzaColorMenuButton* b : {button, copy}) EXPECT_EQ(b->GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(CRuzaColorMenuButton::GetColorByCmdID(kColorMenuCmd), RGB(0, 0, 0));
    EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), (WPARAM)kColorMenuCmd), 1);
    // Both bars are locals of this test, so their windows are closed here, ahead of the frame's
    // destruction in TearDown.
    standalone.DestroyWindow();
    foreign.DestroyWindow();
}

TEST_F(ColorMenuButtonTest, ASecondClickClosesThePopupAndCustomizeModeNeverOpensIt) {
    ASSERT_NE(Open(first, button), nullptr);
    const HWND hwndPopup = button->GetPopupMenu()->GetSafeHwnd();
    // The same point that opened the popup: a press on the button of an open popup must close it
    // and not open another.
    ctltest::Click(first, button->GetArrowRect().CenterPoint());
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(button->GetPopupMenu(), nullptr);

    CRuzaToolBar::SetCustomizeMode(TRUE);
    // Called directly, since the answer itself is under test: FALSE, with no popup left behind on
    // the button.
    EXPECT_FALSE(button->OpenPopupMenu(&first)) << "the popup's creation is refused";
    EXPECT_EQ(button->GetPopupMenu(), nullptr);
    CRuzaToolBar::SetCustomizeMode(FALSE);
}

namespace {
struct ColorMenuScript {
    std::vector<DWORD> flags;
    int result = IDOK;
    COLORREF answer = RGB(50, 60, 70);
    std::function<void()> whileOpen;
};

int ColorMenuResponder(const TAVSTDDIALOG* request, TAVSTDANSWER* reply, void* data) {
    auto* script = static_cast<ColorMenuScript*>(data);
    // Dialogs of other kinds are not answered from the script and leave no entry in flags.
    if (request->kind != TAVSD_COLOR) return TAVSD_SHOW;
    script->flags.push_back(request->flags);
    // Runs before the reply is filled in, so whatever it does has happened by the time the caller
    // gets the dialog's answer.
    if (script->whileOpen) script->whileOpen();
    // The colour is filled in for a cancelled dialog too. The cancel case thus proves that the
    // button goes by the result and not by the colour it finds in the reply.
    reply->color = script->answer;
    reply->result = script->result;
    return TAVSD_ANSWERED;
}
}  // namespace

TEST_F(ColorMenuButtonTest, TheButtonsDialogForOtherColoursDecidesAndACancelClosesWithoutACommand) {
    button->EnableOtherButton(_T("More..."), FALSE);  // the platform's dialog
    struct Case {
        const char* name;
        int result;
        COLORREF colour;
        long commands;
    };
    // The order matters, because both rounds use the same button. The cancel expects the colour
    // still unset, which holds only before the confirmed round gives it RGB(50, 60, 70).
    const Case cases[] = {{"cancelled", IDCANCEL, (COLORREF)-1, 0}, {"confirmed", IDOK, RGB(50, 60, 70), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColorPopup* popup = Open(first, button);
        ASSERT_NE(popup, nullptr);
        const HWND hwndPopup = popup->GetSafeHwnd();
        CRuzaToolBarColorButton* more = Find(popup->GetColorBar(), [](auto& b) { return b.IsOther(); });
        ASSERT_NE(more, nullptr);
        frame->commands.clear();
        ColorMenuScript script;
        script.result = c.result;
        // The responder holds a pointer to this round's script and is taken away again before the
        // script goes out of scope.
        TavSetStdDialogResponder(ColorMenuResponder, &script);
        ctltest::Click(*popup->GetColorBar(), more->GetRect().CenterPoint());
        TavSetStdDialogResponder(nullptr, nullptr);
        ctltest::Pump();
        ASSERT_EQ(script.flags.size(), 1u);
        // Masked to the two flags that matter here, so further flags in the request do not fail
        // the test.
        EXPECT_EQ(script.flags[0] & (CC_ANYCOLOR | CC_FULLOPEN), (DWORD)(CC_ANYCOLOR | CC_FULLOPEN));
        EXPECT_FALSE(::IsWindow(hwndPopup)) << "the menus close either way";
        EXPECT_EQ(button->GetColor(), c.colour);
        EXPECT_EQ(copy->GetColor(), c.colour);
        EXPECT_EQ(std::count(frame->commands.begin(), frame->commands.end(), (WPARAM)kColorMenuCmd), c.commands);
    }
}

TEST_F(ColorMenuButtonTest, TheDialogOutlivingItsPopupTouchesNothing) {
    button->EnableOtherButton(_T("More..."), FALSE);
    CColorPopup* popup = Open(first, button);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    CRuzaColorBar* bar = popup->GetColorBar();
    CRuzaToolBarColorButton* more = Find(bar, [](auto& b) { return b.IsOther(); });
    ASSERT_NE(more, nullptr);
    // The result stays at its default, IDOK, so the colour remaining unset below cannot be put
    // down to a cancelled dialog.
    ColorMenuScript script;
    // The popup (and the bar in it) goes while the dialog is open.
    script.whileOpen = [hwndPopup] { ::DestroyWindow(hwndPopup); };
    frame->commands.clear();
    TavSetStdDialogResponder(ColorMenuResponder, &script);
    // The call has to return properly although bar and its popup are destroyed while it runs. From
    // here on bar, more and popup are dangling and are not used again.
    EXPECT_TRUE(bar->OnClick(more));
    TavSetStdDialogResponder(nullptr, nullptr);
    ctltest::Pump();
    EXPECT_EQ(button->GetColor(), (COLORREF)-1);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(ColorMenuButtonTest, DocumentColoursAreAskedOfTheFrameEachTimeThePopupOpens) {
    button->EnableDocumentColors(_T("Document"));
    button->EnableAutomaticButton(_T("Automatic"), RGB(1, 2, 3));
    // Two rounds, because the request must be repeated at each opening. The count of 2 in the
    // second round also shows that the new answer does not pile up on the old one, which would
    // give 4.
    for (int round = 0; round < 2; ++round) {
        CColorPopup* popup = Open(first, button);
        ASSERT_NE(popup, nullptr);
        CRuzaColorBar* bar = popup->GetColorBar();
        EXPECT_EQ(bar->GetDocColors().GetCount(), 2);
        EXPECT_EQ(bar->GetAutomaticLabel(), _T("Automatic"));
        EXPECT_EQ(bar->GetAutomaticColor(), RGB(1, 2, 3));
        // The button for other colours was not enabled, so the popup gets no label for it.
        EXPECT_TRUE(bar->GetOtherLabel().IsEmpty());
        EXPECT_NE(Find(bar, [](auto& b) { return b.IsDocument(); }), nullptr);
        ctltest::Key(VK_ESCAPE);
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
    }
    EXPECT_EQ(frame->docRequests, (std::vector<WPARAM>{kColorMenuCmd, kColorMenuCmd}));
    // Without the flag nobody is asked.
    frame->docRequests.clear();
    // The label is still passed; it is the FALSE that stops the request.
    button->EnableDocumentColors(_T("Document"), FALSE);
    ASSERT_NE(Open(first, button), nullptr);
    EXPECT_TRUE(frame->docRequests.empty());
    ctltest::Key(VK_ESCAPE);
}

// The frame's answer to the request for document colours destroys the bar
// holding the button: its window only, or the bar object with its buttons.
// No popup opens and nothing of the button is touched afterwards.
TEST_F(ColorMenuButtonTest, AnAnswerToTheDocumentColoursRequestThatDestroysTheBarOpensNothing) {
    struct Case {
        const char* name;
        bool deleteObject;
    };
    for (const Case& c : {Case{"window destroyed", false}, Case{"bar deleted", true}}) {
        SCOPED_TRACE(c.name);
        // On the heap, so that the frame's handler can delete it in the middle of the button's own
        // request.
        auto* doomed = new CRuzaToolBar;
        ASSERT_TRUE(doomed->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE815));
        ::MoveWindow(doomed->GetSafeHwnd(), 0, 80, 400, 30, TRUE);
        CRuzaColorMenuButton* doomedButton = Add(*doomed, kColorMenuOtherCmd, _T("Doomed"));
        doomedButton->EnableDocumentColors(_T("Document"));
        frame->onDocRequest = [&] {
            // Cleared first, so it runs once only: it holds references to locals of this round,
            // which are gone in the next.
            frame->onDocRequest = nullptr;
            doomed->DestroyWindow();
            if (c.deleteObject) {
                delete doomed;
                // Tells the code after the click that the bar's buttons are gone as well, so
                // doomedButton may no longer be read.
                doomed = nullptr;
            }
        };
        doomed->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        // Screen points: the bar may be gone before the release.
        const CPoint arrow = ctltest::ToScreen(*doomed, doomedButton->GetArrowRect().CenterPoint());
        frame->docRequests.clear();
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, arrow.x, arrow.y);
        ctltest::Pump();
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, arrow.x, arrow.y);
        ctltest::Pump();

        // Exactly one request, which shows that the click did reach the button and that it did not
        // ask again after the bar went.
        EXPECT_EQ(frame->docRequests, (std::vector<WPARAM>{kColorMenuOtherCmd}));
        EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr) << "no popup opened";
        EXPECT_TRUE(::IsWindow(frameHwnd()));
        if (doomed != nullptr) {
            // With only the window destroyed, the bar object still holds its button, so the button
            // can be asked before the bar is deleted.
            EXPECT_EQ(doomedButton->GetPopupMenu(), nullptr);
            delete doomed;
        }
        // The other bars still work.
        ASSERT_NE(Open(first, button), nullptr);
        ctltest::Key(VK_ESCAPE);
        EXPECT_EQ(button->GetPopupMenu(), nullptr);
    }
}

// Among a popup menu's items the button opens its colours as the menu's
// sub-menu; a picked cell colours the command's buttons on the bars, runs
// the command and closes both menus.
TEST_F(ColorMenuButtonTest, InAPopupMenuTheColoursOpenAsASubMenuAndAPickRunsTheCommand) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, kColorMenuOtherCmd, L"&Plain");
    auto* popupMenu = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(popupMenu->Create(frame, 120, 220, menu, FALSE, TRUE));
    const HWND hwndMenu = popupMenu->GetSafeHwnd();
    // A local that serves only as the pattern for InsertItem. The button shown in the menu is
    // another object and is fetched by its index below.
    CRuzaColorMenuButton item(kColorMenuCmd, -1, _T("Colour"));
    item.SetColors(ColorMenuGreys());
    item.SetColumnsNumber(5);
    const int index = popupMenu->InsertItem(item);
    ASSERT_GE(index, 0);
    // The item has no place in the menu until the layout is redone, and the mouse is aimed by its
    // rectangle.
    popupMenu->RecalcLayout();
    ctltest::Pump();
    CRuzaPopupMenuBar* items = popupMenu->GetMenuBar();
    auto* inMenu = DYNAMIC_DOWNCAST(CRuzaColorMenuButton, items->GetButton(index));
    ASSERT_NE(inMenu, nullptr);
    ASSERT_FALSE(inMenu->m_rect.IsRectEmpty());

    // Onto the item, then past the menu delay.
    ctltest::MouseMove(*items, inMenu->m_rect.CenterPoint() + CPoint(1, 0));
    // One pixel away from the previous point, so this is a real move within the item and not a
    // repeat of the same position.
    ctltest::MouseMove(*items, inMenu->m_rect.CenterPoint());
    // A sub-menu opens only after the pointer has rested for the menu delay; 50 ms more put the
    // clock clearly past it.
    ctltest::Advance(CRuzaPopupMenuBar::GetMenuShowDelay() + 50);
    auto* colours = DYNAMIC_DOWNCAST(CColorPopup, inMenu->GetPopupMenu());
    ASSERT_NE(colours, nullptr) << "the colours open from the menu item";
    // The link to the parent menu is what lets a pick in the sub-menu close the menu it came from.
    EXPECT_EQ(colours->GetParentPopupMenu(), popupMenu);
    const HWND hwndColours = colours->GetSafeHwnd();
    CRuzaColorBar* bar = colours->GetColorBar();
    CRuzaToolBarColorButton* cell = CellOf(bar, RGB(7, 7, 7));
    ASSERT_NE(cell, nullptr);
    ctltest::MouseMove(*bar, cell->GetRect().CenterPoint());
    ctltest::Click(*bar, cell->GetRect().CenterPoint());
    ctltest::Pump();

    EXPECT_FALSE(::IsWindow(hwndColours));
    EXPECT_FALSE(::IsWindow(hwndMenu)) << "the menu closes with its sub-menu";
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
    // Compares the whole list, so it shows both that the command ran once and that the menu sent
    // no other command.
    EXPECT_EQ(frame->commands, std::vector<WPARAM>{kColorMenuCmd});
    EXPECT_EQ(CRuzaColorMenuButton::GetColorByCmdID(kColorMenuCmd), RGB(7, 7, 7));
    EXPECT_EQ(button->GetColor(), RGB(7, 7, 7)) << "the bars' buttons of the command follow";
    EXPECT_EQ(copy->GetColor(), RGB(7, 7, 7));
    EXPECT_NE(other->GetColor(), RGB(7, 7, 7));
}

TEST_F(ColorMenuButtonTest, TearingThePopupOffLeavesAFloatingColourBarOfTheCommand) {
    constexpr UINT kTearOffId = 0xE930;
    button->SetTearOff(kTearOffId);
    // Set on this button alone, without notifying, so the torn-off bar can only have got RGB(4, 4,
    // 4) through the popup of the button that opened it.
    button->SetColor(RGB(4, 4, 4), FALSE);
    button->SetDockedRows(2, 5);
    CColorPopup* popup = Open(first, button);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    const CRect grip = popup->GetTearOffRect();
    ASSERT_FALSE(grip.IsRectEmpty());
    ctltest::MouseDown(*popup, grip.CenterPoint());
    // Converted to screen points while the popup still exists, because the drag is expected to end
    // with the popup destroyed.
    const CPoint leave = ctltest::ToScreen(*popup, grip.CenterPoint() + CSize(0, 60));
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x, leave.y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, leave.x + 50, leave.y + 50);
    // Handles what the drag left waiting, so that the popup is gone and the floating bar is
    // registered with the frame before either is checked.
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    auto* torn = DYNAMIC_DOWNCAST(CRuzaColorBar, frame->GetControlBar(kTearOffId));
    ASSERT_NE(torn, nullptr);
    EXPECT_TRUE(torn->IsStandalone());
    EXPECT_EQ(torn->GetCommandID(), kColorMenuCmd);
    EXPECT_EQ(torn->GetColor(), RGB(4, 4, 4));
    EXPECT_EQ(torn->GetColors().GetSize(), 20);
    // Docked horizontally it keeps the rows the button gives for that side.
    EXPECT_EQ(torn->GetRowsDockedHorz(), 2);
    EXPECT_EQ(torn->GetColumnsDockedVert(), 5);
    CString name;
    torn->GetWindowText(name);
    EXPECT_EQ(name, _T("Colour"));
    // The torn-off bar follows the command from now on.
    copy->SetColor(RGB(12, 12, 12), TRUE);
    // The change was made on the copy on the second toolbar. It reaches the floating bar and the
    // button it came from through the command id alone.
    EXPECT_EQ(torn->GetColor(), RGB(12, 12, 12));
    EXPECT_EQ(button->GetColor(), RGB(12, 12, 12));
}

TEST_F(ColorMenuButtonTest, AGridsPopupOffersNoTearOffBar) {
    CList<COLORREF, COLORREF> docs;
    // Built straight from a list of colours, with NULL where a button or parent could be given, so
    // there is no menu button to take a tear-off bar's settings from.
    CColorPopup popup(ColorMenuGreys(), (COLORREF)-1, NULL, NULL, NULL, docs, 0, -1, -1, (COLORREF)-1, (UINT)-1, NULL);
    EXPECT_EQ(popup.CreateTearOffBar(frame, 0xE931, _T("x")), nullptr);
}

// ---------------------------------------------------------------- copies and the archive

namespace {

std::vector<BYTE> ColorMenuStore(CRuzaToolbarButton& b) {
    CMemFile file;
    {
        // The block ends the archive before the file is measured: its destructor flushes the bytes
        // still in its buffer.
        CArchive ar(&file, CArchive::store);
        b.Serialize(ar);
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

void ColorMenuLoad(CRuzaToolbarButton& b, const std::vector<BYTE>& bytes) {
    CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    b.Serialize(ar);
}

// TRUE when reading the bytes throws an archive exception (deleted here).
BOOL ColorMenuRefused(CRuzaToolbarButton& b, const std::vector<BYTE>& bytes) {
    // Catches archive exceptions alone, so a failure of another type ends the test instead of
    // passing as a refusal.
    try {
        ColorMenuLoad(b, bytes);
    } catch (CArchiveException* e) {
        e->Delete();
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TEST_F(ColorMenuButtonTest, CopyAndArchiveCarryTheSettingsAndTheColourComesFromALiveCopy) {
    button->EnableAutomaticButton(_T("Auto"), RGB(3, 3, 3));
    button->EnableOtherButton(_T("More"), FALSE);
    button->EnableDocumentColors(_T("Doc"));
    button->SetDockedRows(2, 7);
    // Notifying, so the copy on the second toolbar takes the colour too and can supply it to a
    // button loaded later.
    button->SetColor(RGB(8, 8, 8), TRUE);

    CRuzaColorMenuButton copied;
    copied.CopyFrom(*button);
    EXPECT_EQ(copied.GetColor(), RGB(8, 8, 8));
    EXPECT_EQ(copied.GetVertDockRows(), 7);
    // Follows from the FALSE given to EnableOtherButton above, which selects the platform's
    // dialog.
    EXPECT_TRUE(copied.IsStandardColorDialog());
    EXPECT_EQ(copied.GetDocumentLabel(), _T("Doc"));

    const std::vector<BYTE> bytes = ColorMenuStore(*button);
    CRuzaColorMenuButton loaded;
    ColorMenuLoad(loaded, bytes);
    // Equal bytes on storing again cover settings that have no check of their own below.
    EXPECT_EQ(ColorMenuStore(loaded), bytes) << "byte for byte";
    EXPECT_EQ(loaded.m_nID, kColorMenuCmd);
    EXPECT_EQ(loaded.GetColors().GetSize(), 20);
    EXPECT_EQ(loaded.GetHorzDockRows(), 2);
    EXPECT_EQ(loaded.GetAutomaticLabel(), _T("Auto"));
    EXPECT_EQ(loaded.GetAutomaticColor(), RGB(3, 3, 3));
    EXPECT_EQ(loaded.GetColor(), RGB(8, 8, 8)) << "the colour of a live copy";

    // Without a live copy of the command the colour stays unset.
    first.RemoveButton(first.ButtonToIndex(button));
    second.RemoveButton(second.ButtonToIndex(copy));
    CRuzaColorMenuButton alone;
    ColorMenuLoad(alone, bytes);
    EXPECT_EQ(alone.GetColor(), (COLORREF)-1);
}

TEST_F(ColorMenuButtonTest, BadArchivesThrowAndTheButtonKeepsItsSettings) {
    const std::vector<BYTE> good = ColorMenuStore(*button);
    // Where the colour count lies: 20, then the greys 0 and 1.
    const BYTE pattern[] = {20, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};
    // The offset is searched for, not written down, so the test does not depend on the length of
    // the fields stored before the colours.
    const auto found = std::search(good.begin(), good.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(found, good.end());
    const size_t countAt = (size_t)(found - good.begin());

    // Works on a fresh copy of the good archive and replaces only the four bytes of the count.
    // Everything else stays valid, so a refusal is due to the count.
    auto withCount = [&](int32_t count) {
        std::vector<BYTE> bytes = good;
        std::memcpy(bytes.data() + countAt, &count, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // The first cut keeps the count and 10 of the 20 colours. The huge count would ask for about 8
    // GB at four bytes a colour if taken at its word. With 21, the four bytes after the last
    // colour are read as one more, and what follows is read four bytes late.
    const Case cases[] = {
        {"empty", {}},
        {"truncated in the colours", std::vector<BYTE>(good.begin(), good.begin() + (long)countAt + 4 + 10 * 4)},
        {"truncated in the tail", std::vector<BYTE>(good.begin(), good.end() - 3)},
        {"negative count", withCount(-1)},
        {"huge count", withCount(0x7FFFFFFF)},
        {"lying count", withCount(21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaColorMenuButton target;
        // Three reds and a label that the archive does not contain, so a single value taken over
        // from a refused archive would show.
        CArray<COLORREF, COLORREF> three;
        three.Add(RGB(1, 0, 0));
        three.Add(RGB(2, 0, 0));
        three.Add(RGB(3, 0, 0));
        target.SetColors(three);
        target.EnableAutomaticButton(_T("Mine"), RGB(5, 5, 5));
        EXPECT_TRUE(ColorMenuRefused(target, c.bytes));
        EXPECT_EQ(target.GetColors().GetSize(), 3);
        EXPECT_EQ(target.GetAutomaticLabel(), _T("Mine"));
        EXPECT_EQ(target.GetAutomaticColor(), RGB(5, 5, 5));
    }
}

// ---------------------------------------------------------------- the stripe

namespace {

// Differs from the colours given to the buttons in these tests, so a pixel of this value can only
// be the shadow.
constexpr COLORREF kColorMenuShadow = RGB(0, 0, 140);

class ColorMenuStripe : public tbtest::ToolbarWindowTest {
protected:
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR, IDB_TEST_BAR_COLD, 0, TRUE, IDB_TEST_BAR_DISABLED));
        // The bar is loaded for its images and then emptied, leaving the colour button alone on it
        // with image 0 to draw.
        bar.RemoveAllButtons();
        picker = new CRuzaColorMenuButton(kColorMenuCmd, 0, _T("C"), RGB(0, 160, 0));
        ASSERT_NE(bar.AddButton(picker), nullptr);
        bar.AdjustLocations();
        // Replaces the system's shadow colour in the global data by one the tests can recognise;
        // UpdateSysColors in TearDown works the real one out again.
        GetGlobalData().colorBarShadow = kColorMenuShadow;
    }
    void TearDown() override {
        GetGlobalData().UpdateSysColors();
        CRuzaColorMenuButton::ClearColorsByCommand();
        ToolbarWindowTest::TearDown();
    }
    // The colour at the middle of the rows under the button's image that
    // the stripe covers (n rows up from the image's bottom + 1).
    COLORREF UnderImage(vmtest::ProbeCanvas& canvas, const CRuzaToolbarButton* b, int rowsUp) const {
        const CRect r = b->m_rect;
        const CPoint centre = r.CenterPoint();
        const CSize image = bar.GetImageSize();
        // The image is centred on the button and half its height is rounded up. For an image 15
        // high, bottom is 8 below the centre, and rowsUp 2 reads the row 7 below it, which the
        // stripe covers.
        const int bottom = centre.y + (image.cy + 1) / 2;
        return canvas.At(centre.x, bottom - rowsUp + 1);
    }
    void Paint(vmtest::ProbeCanvas& canvas) {
        // Cleared first, so no colour from an earlier painting can be taken for the stripe.
        canvas.Clear();
        bar.DoPaint(canvas.DC());
    }

    CRuzaColorMenuButton* picker = nullptr;
};

}  // namespace

TEST_F(ColorMenuStripe, TheStripeShowsTheColourTheAutomaticOrTheShadowWhenDisabled) {
    CRect client;
    bar.GetClientRect(&client);
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    const CRect image = picker->GetStripeRect(CRect(0, 0, 16, 15));
    EXPECT_EQ(image, CRect(0, 11, 16, 16)) << "5 rows under a 16 x 15 image, one down";

    struct Case {
        const char* name;
        COLORREF colour;
        UINT style;
        COLORREF shown;
    };
    const Case cases[] = {{"a colour", RGB(200, 10, 10), 0, RGB(200, 10, 10)},
                          {"automatic", (COLORREF)-1, 0, RGB(0, 160, 0)},
                          {"disabled", RGB(200, 10, 10), CRuzaToolbarButton::kStyleDisabled, kColorMenuShadow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without notifying, since only this button is painted. In the disabled case the colour is
        // set just the same, so the shadow must win over it.
        picker->SetColor(c.colour, FALSE);
        picker->m_nStyle = c.style;
        Paint(canvas);
        EXPECT_EQ(UnderImage(canvas, picker, 2), c.shown);
    }
}

TEST_F(ColorMenuStripe, LargeIconsMakeTheStripeTallerOnBarsOnly) {
    picker->SetColor(RGB(200, 10, 10), FALSE);
    const CRect image(0, 0, 32, 30);
    // The same 5 rows as under the smaller image: the height follows the large icons setting, not
    // the size of the image.
    EXPECT_EQ(picker->GetStripeRect(image).Height(), 5);
    CRuzaToolBar::SetLargeIcons(TRUE);
    EXPECT_EQ(picker->GetStripeRect(image).Height(), 10);
    picker->OnChangeParentWnd(NULL);
    CRuzaPopupMenuBar menuBar;
    picker->OnChangeParentWnd(&menuBar);
    EXPECT_TRUE(picker->IsMenuMode());
    EXPECT_EQ(picker->GetStripeRect(image).Height(), 5) << "in menus";
    // Given back to the bar while menuBar still exists, so the button is not left with a parent
    // that is gone.
    picker->OnChangeParentWnd(&bar);
    EXPECT_FALSE(picker->IsMenuMode());
    EXPECT_TRUE(picker->IsDrawArrow());
}

TEST_F(ColorMenuStripe, NoStripeWithoutAnImageOfItsOwn) {
    // A second button whose image the strip does not hold: the last image
    // drawn is the first button's, and the stripe must not go there.
    auto* stranger = new CRuzaColorMenuButton(kColorMenuOtherCmd, 999, _T("S"));
    ASSERT_NE(bar.AddButton(stranger), nullptr);
    auto* plain = new CRuzaColorMenuButton(kColorMenuOtherCmd + 1, -1, _T("P"));
    ASSERT_NE(bar.AddButton(plain), nullptr);
    bar.AdjustLocations();
    // Each button gets a colour of its own, so any pixel on the canvas tells whose stripe it
    // belongs to.
    picker->SetColor(RGB(200, 10, 10), FALSE);
    stranger->SetColor(RGB(10, 10, 200), FALSE);
    plain->SetColor(RGB(10, 200, 200), FALSE);
    CRect client;
    bar.GetClientRect(&client);
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    Paint(canvas);
    EXPECT_EQ(UnderImage(canvas, picker, 2), RGB(200, 10, 10)) << "the picker's own stripe, not another's";
    // Searches the whole bar, because a misplaced stripe could land anywhere. ASSERT stops at the
    // first wrong pixel instead of reporting each one.
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            ASSERT_NE(canvas.At(x, y), RGB(10, 10, 200)) << x << "," << y;
            ASSERT_NE(canvas.At(x, y), RGB(10, 200, 200)) << x << "," << y;
        }
}

TEST_F(ColorMenuStripe, CommandUpdatingDisablesTheButtonAndItsStripe) {
    // The owner has no handler for the command: the bar disables it.
    picker->SetColor(RGB(200, 10, 10), FALSE);
    CFrameWnd target;
    // The TRUE asks for commands without a handler to be disabled, and a plain CFrameWnd has none
    // for this command.
    bar.OnUpdateCmdUI(&target, TRUE);
    EXPECT_NE(picker->m_nStyle & CRuzaToolbarButton::kStyleDisabled, 0u);
    CRect client;
    bar.GetClientRect(&client);
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    Paint(canvas);
    EXPECT_EQ(UnderImage(canvas, picker, 2), kColorMenuShadow);
}

TEST_F(ColorMenuStripe, OnAnEightBitScreenTheStripeShowsThePalettesNearestColour) {
    // The screen's depth for this test only.
    struct ColorMenuScreenDepth {
        explicit ColorMenuScreenDepth(int bits) {
            ::TavSetScreen(0, 0, bits, 0);
            GetGlobalData().UpdateSysColors();
        }
        ~ColorMenuScreenDepth() {
            ::TavSetScreen(0, 0, 32, 0);
            GetGlobalData().UpdateSysColors();
        }
    };
    CArray<COLORREF, COLORREF> colours;
    colours.Add(RGB(0, 0, 0));
    colours.Add(RGB(200, 0, 0));
    colours.Add(RGB(0, 0, 200));
    picker->SetColors(colours);
    // A colour that is not in the button's list. By the sum of squared differences it is 600 from
    // RGB(200, 0, 0), 36600 from black and 72600 from RGB(0, 0, 200), so the red is clearly the
    // nearest.
    picker->SetColor(RGB(190, 20, 10), FALSE);
    CRect client;
    bar.GetClientRect(&client);
    {
        ColorMenuScreenDepth depth(8);
        // Set again because the change of depth has just recomputed the global colours, which
        // overwrote the value from SetUp.
        GetGlobalData().colorBarShadow = kColorMenuShadow;
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        Paint(canvas);
        EXPECT_EQ(UnderImage(canvas, picker, 2), RGB(200, 0, 0)) << "the palette's nearest colour";
        EXPECT_TRUE(picker->HasPaletteHandle());
        // The button's palette was realised into the screen's palette.
        PALETTEENTRY system[256];
        HDC screen = ::GetDC(NULL);
        ::GetSystemPaletteEntries(screen, 0, 256, system);
        ::ReleaseDC(NULL, screen);
        // All 256 entries are searched, since the slot in which the colour ends up is not fixed.
        EXPECT_TRUE(std::any_of(std::begin(system), std::end(system), [](const PALETTEENTRY& e) {
            return e.peRed == 200 && e.peGreen == 0 && e.peBlue == 0;
        }));
    }
    GetGlobalData().colorBarShadow = kColorMenuShadow;
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    Paint(canvas);
    EXPECT_EQ(UnderImage(canvas, picker, 2), RGB(190, 20, 10)) << "the colour itself at more bits";
    // Checked after the second painting: the button kept its palette from the 8-bit round until it
    // was drawn at 32 bits.
    EXPECT_FALSE(picker->HasPaletteHandle()) << "the palette goes at more bits";
}
