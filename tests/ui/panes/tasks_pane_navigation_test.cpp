// The tasks pane's page navigation: the caption's back, forward and pages
// buttons, the navigation toolbar, its commands and history drop-downs.
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneToolBar.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include "afx/afx.h"
#include "afx/controlbar.h"
#include "controls/commctrl.h"
#include "controls/controls.h"
#include "res/ruza_tasks.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Drains the queue without waiting: PeekMessage returns FALSE as soon as nothing is pending.
// WM_QUIT would be taken off like any other message and would not end the loop early.
void TasksNavPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class TasksNavFrame : public CFrameWnd {
protected:
    // CFrameWnd deletes itself here when its window goes. This frame is a member of the fixture,
    // so the override keeps DestroyWindow from calling delete on it.
    void PostNcDestroy() override {}
};

// Sets the position of the menu item chosen last, as a popup menu bar does
// when it sends an item's command.
class TasksNavMenuBar : public CRuzaPopupMenuBar {
public:
    // The index is static, one value for the whole process, so it outlives the test that set it.
    // TearDown puts it back to -1 for that reason.
    static void SetLastIndex(int index) { m_nLastCommandIndex = index; }
};

}  // namespace

// Each test gets a fresh host frame from SetUp and builds its pane with Make. Tests that need
// several panes in a row call Make again after destroying the window of the last one.
class TasksPaneNavigation : public ::testing::Test {
protected:
    // Must work again right after TearDown, since one test calls the pair by hand between its
    // cases.
    void SetUp() override {
        InitCommonControls();
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 500, 600,
                                   nullptr, nullptr));
    }
    // The pane goes before the frame that is its parent. Both checks are needed: a test may have
    // made no pane, or may have destroyed the pane's window and left the object. The pump then
    // clears messages that the destroyed windows left in the queue.
    void TearDown() override {
        TasksNavMenuBar::SetLastIndex(-1);
        if (pane != nullptr && pane->GetSafeHwnd() != NULL) pane->DestroyWindow();
        pane.reset();
        frame.DestroyWindow();
        TasksNavPump();
        TavResetInput();  // the drop-down clicks move the cursor
    }
    // A pane with a caption and the pages named; options are set before
    // the window exists.
    void Make(const std::vector<const wchar_t*>& names, bool toolbar, bool history = false) {
        // The assignment deletes the pane of an earlier Make, which is why looping tests destroy
        // that pane's window first.
        pane = std::make_unique<CRuzaTasksPane>();
        if (toolbar) pane->EnableNavigationToolbar(TRUE);
        pane->EnableHistoryMenuButtons(history);
        // The first name makes the first page along with the window, so names must hold at least
        // one entry. A failed assertion leaves only Make, not the test that called it.
        ASSERT_TRUE(pane->CreateWithRect(names[0], &frame, CRect(0, 0, 240, 400), TRUE, 0x7601,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        for (size_t i = 1; i < names.size(); ++i) pane->AddPage(names[i]);
        pane->UpdateCaption();
        pane->RecalcAndRedraw(FALSE);
        TasksNavPump();
    }
    CRuzaTasksPaneToolBar& Bar() { return pane->GetNavigationToolBar(); }
    // The caption buttons after the caption is drawn.
    CRuzaCaptionButton* Caption(UINT hit) {
        // With wParam 1 the message asks for the whole frame to be drawn. The tests read the
        // buttons' hidden and enabled flags after this, so a change of page or option is followed
        // by another call before the flags are looked at.
        pane->SendMessage(WM_NCPAINT, 1);
        return pane->FindCaptionButton(hit);
    }

    // Declared before the pane, so the pane is destructed first should it still exist when the
    // fixture ends.
    TasksNavFrame frame;
    std::unique_ptr<CRuzaTasksPane> pane;
};

TEST_F(TasksPaneNavigation, TheToolbarHoldsBackForwardHomeThePagesButtonAndAHiddenClose) {
    Make({L"Home", L"Second"}, true);
    // A null kind marks the separator, of which only the style is checked. An image of -1 means
    // that the image is not compared.
    struct Want {
        UINT id;
        int image;
        const wchar_t* text;
        CRuntimeClass* kind;
    } want[] = {
        {17020, 0, L"Back", RUNTIME_CLASS(CRuzaTasksPaneNavigateButton)},
        {17021, 1, L"Forward", RUNTIME_CLASS(CRuzaTasksPaneNavigateButton)},
        {17022, 2, L"Home", RUNTIME_CLASS(CRuzaTasksPaneNavigateButton)},
        {0, -1, L"", nullptr},  // separator
        {(UINT)-1, -1, L"Home", RUNTIME_CLASS(CRuzaTasksPaneMenuButton)},
        {17023, 3, L"", RUNTIME_CLASS(CRuzaTasksPaneNavigateButton)},  // no string 17023
    };
    // Stops the test on another count, because the loop below uses the button's index for the
    // table too.
    ASSERT_EQ((int)std::size(want), Bar().GetCount());
    for (int i = 0; i < Bar().GetCount(); ++i) {
        CRuzaToolbarButton* button = Bar().GetButton(i);
        if (want[i].kind == nullptr) {
            EXPECT_NE(0u, button->m_nStyle & TBBS_SEPARATOR) << i;
            continue;
        }
        EXPECT_TRUE(button->IsKindOf(want[i].kind)) << i;
        EXPECT_EQ(want[i].id, button->m_nID) << i;
        if (want[i].image >= 0) {
            EXPECT_EQ(want[i].image, button->GetImage()) << i;
        }
        EXPECT_EQ(CString(want[i].text), button->m_strText) << i;
    }
    // The built-in strip: four images of 16 x 16 on a colour screen.
    EXPECT_EQ(4, Bar().m_ImagesLocked.GetCount());
    EXPECT_EQ(CSize(16, 16), Bar().m_ImagesLocked.GetImageSize());
    EXPECT_EQ(CSize(20, 20), Bar().GetButtonSize());
    EXPECT_EQ(Bar().GetOwner(), pane.get());
    EXPECT_EQ(0u, Bar().GetBarStyle() & CBRS_GRIPPER);

    // The pages button carries the shown page's name and reaches the right
    // end; the close button never shows.
    pane->SetActivePage(1);
    CRuzaTasksPaneMenuButton* pages = Bar().GetPagesButton();
    ASSERT_NE(nullptr, pages);
    EXPECT_EQ(CString(L"Second"), pages->m_strText);
    CRect client;
    Bar().GetClientRect(client);
    // The button stretches to one pixel short of the client's right edge but is never narrower
    // than three times its height. With left 70, height 20 and a client 240 wide that is max(130,
    // 239) = 239; in a client 100 wide it would be max(130, 99) = 130.
    EXPECT_EQ(std::max<LONG>(pages->GetRect().left + 3 * pages->GetRect().Height(), client.right - 1),
              pages->GetRect().right);
    EXPECT_TRUE(Bar().FindByCommand(17023)->m_bIsHidden);
    // Tooltips: the pages button the string, the others their text.
    CString tip;
    EXPECT_TRUE(Bar().GetButtonToolTipText(pages, tip));
    EXPECT_EQ(CString(L"Other Task Panes"), tip);
    EXPECT_TRUE(Bar().GetButtonToolTipText(Bar().FindByCommand(17021), tip));
    EXPECT_EQ(CString(L"Forward"), tip);
}

// The small strip on a screen of few colours, and where the program does
// not allow high-colour images.
TEST_F(TasksPaneNavigation, TheSmallStripOnScreensWithoutHighColour) {
    // These settings are global to the process. They are changed only while Make builds the pane
    // and restored before the first expectation, so a failing check cannot leave them altered for
    // later tests.
    CRuzaSystemData& sys = GetGlobalData();
    struct Case {
        const char* name;
        int bits;
        // Either condition alone must give the small strip: few colours with high colour allowed,
        // or 32 bits with high colour refused.
        BOOL allowed;
    } cases[] = {{"8 bits", 8, TRUE}, {"high colour not allowed", 32, FALSE}};
    for (const Case& c : cases) {
        const int bits = sys.bitsPerPixel;
        const BOOL allowed = sys.highColorImagesAllowed;
        sys.bitsPerPixel = c.bits;
        sys.highColorImagesAllowed = c.allowed;
        Make({L"Home", L"Second"}, true);
        sys.bitsPerPixel = bits;
        sys.highColorImagesAllowed = allowed;
        EXPECT_EQ(4, Bar().m_ImagesLocked.GetCount()) << c.name;
        EXPECT_EQ(CSize(12, 12), Bar().m_ImagesLocked.GetImageSize()) << c.name;
        // The button is four pixels larger than its image each way, 12 + 4 = 16 here, as 16 + 4 =
        // 20 with the large strip.
        EXPECT_EQ(CSize(16, 16), Bar().GetButtonSize()) << c.name;
        // Leaves the object without a window, so the next Make can replace it and TearDown skips
        // the destroying after the last case.
        pane->DestroyWindow();
    }
}

// The built-in pictures, both sizes, leave what lies under the toolbar
// showing around them: drawn over another colour, a picture's corner keeps
// that colour and its middle is the picture's.
TEST_F(TasksPaneNavigation, TheBuiltInPicturesLetTheBarShowAroundThem) {
    CRuzaSystemData& sys = GetGlobalData();
    const int bits = sys.bitsPerPixel;
    // Depth 32 selects the large strip and depth 8 the small one. Only the building of the pane
    // sees the changed depth; the drawing below happens on the real screen.
    for (const int depth : {32, 8}) {
        sys.bitsPerPixel = depth;
        Make({L"Home", L"Second"}, true);
        sys.bitsPerPixel = bits;
        CRuzaToolBarImages& strip = Bar().m_ImagesLocked;
        const CSize size = strip.GetImageSize();
        CWindowDC screen(NULL);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap canvas;
        // Made from the screen's DC and not from the memory DC: a new memory DC holds a monochrome
        // bitmap, and a canvas compatible with that would lose the colours compared below.
        canvas.CreateCompatibleBitmap(&screen, size.cx, size.cy);
        CBitmap* old = dc.SelectObject(&canvas);
        const COLORREF under = RGB(1, 120, 3);
        for (int image = 0; image < strip.GetCount(); ++image) {
            // Filled anew for each image, so that no pixel of the one before is taken for the next
            // one's.
            dc.FillSolidRect(0, 0, size.cx, size.cy, under);
            CRuzaImageDrawScope scope;
            // Draw is bracketed by BeginDraw and EndDraw, which share the scope object. A failed
            // BeginDraw ends the test before anything is drawn.
            ASSERT_TRUE(strip.BeginDraw(scope));
            strip.Draw(&dc, 0, 0, image);
            strip.EndDraw(scope);
            EXPECT_EQ(under, dc.GetPixel(0, 0)) << depth << " image " << image;
            // The middle is pixel (8, 8) of the large pictures and (6, 6) of the small ones.
            EXPECT_NE(under, dc.GetPixel(size.cx / 2, size.cy / 2)) << depth << " image " << image;
        }
        // The canvas is destructed before the DC, and GDI does not delete a bitmap that is still
        // selected, so the old one goes back in first.
        dc.SelectObject(old);
        pane->DestroyWindow();
    }
}

TEST_F(TasksPaneNavigation, TheToolbarAndTheCaptionButtonsShowByPagesAndOption) {
    // A single page leaves nothing to navigate, so neither set of buttons shows. With two pages
    // the option chooses between them, and the toolbar and the caption buttons are never shown
    // together.
    struct Case {
        const char* name;
        int pages;
        bool toolbar;
        bool toolbarShown, captionShown;
    } cases[] = {
        {"one page, toolbar on", 1, true, false, false},
        {"one page, toolbar off", 1, false, false, false},
        {"two pages, toolbar on", 2, true, true, false},
        {"two pages, toolbar off", 2, false, false, true},
    };
    for (const Case& c : cases) {
        std::vector<const wchar_t*> names = {L"Home", L"Second"};
        // Cuts the list to the case's number of pages: 1 leaves Home alone, 2 keeps both.
        names.resize((size_t)c.pages);
        Make(names, c.toolbar);
        EXPECT_EQ(c.toolbarShown, Bar().IsWindowVisible() != FALSE) << c.name;
        EXPECT_EQ(c.toolbarShown, !pane->GetToolbarRect().IsRectEmpty()) << c.name;
        CRect client;
        pane->GetClientRect(client);
        // A shown toolbar takes the top of the client area and the content starts where it ends.
        // Without it the content starts at the very top.
        if (c.toolbarShown) {
            EXPECT_EQ(client.top, pane->GetToolbarRect().top) << c.name;
            EXPECT_EQ(client.right, pane->GetToolbarRect().right) << c.name;
            EXPECT_EQ(pane->GetToolbarRect().bottom, pane->GetContentRect().top) << c.name;
        } else {
            EXPECT_EQ(client.top, pane->GetContentRect().top) << c.name;
        }
        for (UINT hit : {CRuzaTasksPane::kCaptionBack, CRuzaTasksPane::kCaptionForward,
                         CRuzaTasksPane::kCaptionPages}) {
            CRuzaCaptionButton* button = Caption(hit);
            // The three buttons exist in every case, hidden ones included; only their hidden flag
            // follows the pages and the option.
            ASSERT_NE(nullptr, button) << c.name << " " << hit;
            EXPECT_EQ(c.captionShown, !button->m_bHidden) << c.name << " " << hit;
        }
        EXPECT_TRUE(pane->FindCaptionButton(CRuzaTasksPane::kCaptionPages)->IsKindOf(
            RUNTIME_CLASS(CRuzaCaptionMenuButton)));
        // Gives each case a new frame. The last SetUp is matched by the TearDown that the test
        // framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(TasksPaneNavigation, CaptionButtonsAndCommandsWalkTheHistory) {
    Make({L"Home", L"Second", L"Third"}, false);
    pane->SetActivePage(1);
    pane->SetActivePage(2);
    // Pages 0 and 1 are now behind page 2, and nothing is ahead of it.
    EXPECT_TRUE(Caption(CRuzaTasksPane::kCaptionBack)->m_bEnabled);
    EXPECT_FALSE(Caption(CRuzaTasksPane::kCaptionForward)->m_bEnabled);
    // The press handler is called with the button's hit code directly, so the test needs no mouse
    // position on the caption.
    pane->OnPressOtherCaptionButton(CRuzaTasksPane::kCaptionBack);
    EXPECT_EQ(1, pane->GetActivePage());
    EXPECT_TRUE(Caption(CRuzaTasksPane::kCaptionForward)->m_bEnabled);
    pane->OnPressOtherCaptionButton(CRuzaTasksPane::kCaptionForward);
    EXPECT_EQ(2, pane->GetActivePage());
    // The caption tooltips: tools 4 to 6 are back, forward and the pages.
    CToolTipCtrl* tips = pane->GetToolTip();
    ASSERT_NE(nullptr, tips);
    struct Tip {
        UINT id;
        const wchar_t* text;
    } tipsWanted[] = {{4, L"Back"}, {5, L"Forward"}, {6, L"Other Task Panes"}};
    for (const Tip& t : tipsWanted) {
        // The text pointer starts as null, so a tool the pane does not answer for is caught by the
        // assertion below. The text is compared while info is still alive, as the answer may point
        // into it.
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tips->GetSafeHwnd();
        info.hdr.idFrom = t.id;
        info.hdr.code = TTN_NEEDTEXTW;
        pane->SendMessage(WM_NOTIFY, t.id, (LPARAM)&info);
        ASSERT_NE(nullptr, info.lpszText) << t.id;
        EXPECT_STREQ(t.text, info.lpszText) << t.id;
    }
    // The toolbar's commands reach the pane.
    struct Step {
        UINT command;
        int wantPage;
    } steps[] = {{17020, 1}, {17020, 0}, {17020, 0}, {17021, 1}, {17022, 0}, {17021, 0}};
    for (const Step& s : steps) {
        pane->SendMessage(WM_COMMAND, s.command);
        EXPECT_EQ(s.wantPage, pane->GetActivePage()) << s.command;
    }
    // A pages menu item: its position is the page.
    TasksNavMenuBar::SetLastIndex(2);
    pane->SendMessage(WM_COMMAND, CRuzaTasksPane::kPagesMenuCommand);
    EXPECT_EQ(2, pane->GetActivePage());
}

TEST_F(TasksPaneNavigation, TheToolbarButtonsFollowTheHistory) {
    Make({L"Home", L"Second"}, true);
    // Looks the button up by command id and reads its style by position. An id that no button has
    // counts as not disabled.
    auto disabled = [&](UINT id) {
        for (int i = 0; i < Bar().GetCount(); ++i)
            if (Bar().GetButton(i)->m_nID == id) return (Bar().GetButtonStyle(i) & TBBS_DISABLED) != 0;
        return false;
    };
    // MFC sends this message from its idle loop, which does not run in a test, so it is sent by
    // hand after each change. TRUE also disables buttons whose command nobody handles; home stays
    // enabled because the pane handles its command.
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(disabled(17020));
    EXPECT_TRUE(disabled(17021));
    EXPECT_FALSE(disabled(17022)) << "home has no update handler";
    pane->SetActivePage(1);
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(disabled(17020));
    EXPECT_TRUE(disabled(17021));
    // Moves page 1 from behind to ahead, so the two buttons swap their states.
    pane->GoBack();
    Bar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(disabled(17020));
    EXPECT_FALSE(disabled(17021));
    EXPECT_FALSE(disabled(17023)) << "the pane's owner is no tasks pane";
    // Owned by another tasks pane, close follows whether that one closes.
    CRuzaTasksPane owner;
    ASSERT_TRUE(owner.CreateWithRect(L"Owner", &frame, CRect(250, 0, 450, 300), FALSE, 0x7603,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    pane->SetOwner(&owner);
    // The owner's style alone decides: without the close style the button is disabled, with it
    // enabled. UpdateButtons is called directly here, without the idle message.
    for (bool closes : {false, true}) {
        owner.SetControlBarStyle(closes ? RUZA_BAR_CAN_CLOSE : 0);
        Bar().UpdateButtons(pane.get());
        EXPECT_EQ(!closes, disabled(17023)) << closes;
    }
    // Must come before the owner is destroyed. The owner is a local of this test, and the pane
    // lives on until TearDown.
    pane->SetOwner(&frame);
    owner.DestroyWindow();
}

TEST_F(TasksPaneNavigation, HistoryDropDownsListAndJumpSeveralPages) {
    // The last argument turns on the history menus. The two history buttons asked for below are
    // expected only with that option.
    Make({L"P0", L"P1", L"P2", L"P3", L"P4"}, true, true);
    // Visits every page in turn, so page 4 is shown with four pages behind it.
    for (int page = 1; page <= 4; ++page) pane->SetActivePage(page);
    CRuzaTasksPaneHistoryButton* back = Bar().GetBackHistoryButton();
    CRuzaTasksPaneHistoryButton* forward = Bar().GetForwardHistoryButton();
    ASSERT_NE(nullptr, back);
    ASSERT_NE(nullptr, forward);
    EXPECT_EQ(pane.get(), back->GetOwningPane());
    EXPECT_TRUE(back->IsDrawArrow());
    // Joins the names from the list's head to its tail, so the comparison checks the order as well
    // as the content.
    auto names = [](const CRuzaTasksPaneHistoryButton* b) {
        CString out;
        for (POSITION pos = b->GetPageNames().GetHeadPosition(); pos != NULL;) out += b->GetPageNames().GetNext(pos) + L";";
        return out;
    };
    // Nearest first, each item the button's command.
    EXPECT_EQ(CString(L"P3;P2;P1;P0;"), names(back));
    EXPECT_EQ(CString(L""), names(forward));
    // One command for each listed page, in step with the four names.
    EXPECT_EQ(4, back->GetCommands().GetCount());

    // A click on the back button's arrow opens its drop-down; the third item
    // goes back three pages.
    CRect arrow = back->GetArrowRect();
    // If no arrow area is set, the whole button stands in for it. The point lies two pixels inside
    // the right edge, halfway down.
    if (arrow.IsRectEmpty()) arrow = back->GetRect();
    CPoint at(arrow.right - 2, arrow.CenterPoint().y);
    Bar().ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    // OnClick is given no point, so the cursor has been put where a real click on the arrow would
    // be.
    back->OnClick(&Bar(), FALSE);
    ASSERT_TRUE(back->IsDropDownOpened());
    back->OnCancelMode();  // the popup closes before the item's command arrives
    TasksNavMenuBar::SetLastIndex(2);
    pane->SendMessage(WM_COMMAND, 17020);
    // Index 2 is the third entry, so the pane goes back 2 + 1 = 3 pages, from 4 to 1. The pages
    // passed over are now ahead, nearest first.
    EXPECT_EQ(1, pane->GetActivePage());
    EXPECT_EQ(CString(L"P2;P3;P4;"), names(forward));
    // An index past the history goes back one page only.
    TasksNavMenuBar::SetLastIndex(7);
    pane->SendMessage(WM_COMMAND, 17020);
    EXPECT_EQ(0, pane->GetActivePage());

    // Forward's drop-down: item n moves n + 1 pages on.
    CRect farrow = forward->GetArrowRect();
    if (farrow.IsRectEmpty()) farrow = forward->GetRect();
    at = CPoint(farrow.right - 2, farrow.CenterPoint().y);
    Bar().ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    forward->OnClick(&Bar(), FALSE);
    ASSERT_TRUE(forward->IsDropDownOpened());
    forward->OnCancelMode();
    TasksNavMenuBar::SetLastIndex(1);
    pane->SendMessage(WM_COMMAND, 17021);
    // Index 1 moves two pages on, from 0 past 1 to 2. Both P1 and P0 are then behind.
    EXPECT_EQ(2, pane->GetActivePage());
    EXPECT_EQ(CString(L"P1;P0;"), names(back));
}

TEST_F(TasksPaneNavigation, TheFloatingFrameCarriesBackForwardAndPages) {
    Make({L"Home", L"Second", L"Third"}, false);
    // Allocated with new because the frame deletes itself once its window is destroyed; the
    // pointer must not be used after that.
    auto* floating = new CRuzaTaskPaneMiniFrameWnd;
    ASSERT_TRUE(floating->Create(L"float", WS_POPUP | WS_VISIBLE, CRect(600, 100, 900, 500), nullptr));
    // The pane becomes a child of the floating frame before being added to it. The end of the test
    // undoes this in reverse.
    pane->SetParent(floating);
    floating->AddControlBar(pane.get());
    floating->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose | CRuzaMiniFrameWnd::kButtonMenu);
    // Back, forward and pages lead; the menu bit adds no second menu button.
    std::vector<UINT> hits;
    for (POSITION pos = floating->GetCaptionButtons().GetHeadPosition(); pos != NULL;)
        hits.push_back(static_cast<CRuzaCaptionButton*>(floating->GetCaptionButtons().GetNext(pos))->GetHit());
    // Guards the range of three taken from the vector on the next line.
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ((std::vector<UINT>{23, 24, 25}), std::vector<UINT>(hits.begin(), hits.begin() + 3));
    EXPECT_EQ(1, std::count(hits.begin(), hits.end(), 25u));
    EXPECT_EQ(0x72u, floating->GetCaptionButtonFlags());
    EXPECT_TRUE(floating->FindButton(23)->m_bLeftAlign);
    EXPECT_FALSE(floating->FindButton(25)->m_bLeftAlign);
    CRect border;
    // The rectangle carries a width for each side, not two corners: three pixels left, top, right
    // and bottom.
    floating->GetBorderSize(border);
    EXPECT_EQ(CRect(3, 3, 3, 3), border);
    EXPECT_FALSE(pane->IsHostedWithoutCaptionButtons()) << "its own frame has the buttons";

    // Shown with pages, enabled by the history; the buttons walk it.
    pane->SetActivePage(2);
    floating->SendMessage(WM_NCPAINT, 1);
    EXPECT_FALSE(floating->FindButton(23)->m_bHidden);
    EXPECT_TRUE(floating->FindButton(23)->m_bEnabled);
    EXPECT_FALSE(floating->FindButton(24)->m_bEnabled);
    floating->OnPressButton(23);
    EXPECT_EQ(0, pane->GetActivePage());
    // The flags read below belong to the last painting of the caption, so the frame is painted
    // again after each move.
    floating->SendMessage(WM_NCPAINT, 1);
    EXPECT_TRUE(floating->FindButton(24)->m_bEnabled);
    floating->OnPressButton(24);
    EXPECT_EQ(2, pane->GetActivePage());
    // With the navigation toolbar on they hide.
    pane->EnableNavigationToolbar(TRUE);
    floating->SendMessage(WM_NCPAINT, 1);
    EXPECT_TRUE(floating->FindButton(23)->m_bHidden);
    pane->EnableNavigationToolbar(FALSE);
    floating->SendMessage(WM_NCPAINT, 1);
    EXPECT_FALSE(floating->FindButton(23)->m_bHidden) << "hidden before does not count here";

    // Its tooltips: fixed texts, the pages button's differs from the pane's.
    if (CToolTipCtrl* tips = floating->GetToolTip(); tips != nullptr && tips->GetSafeHwnd() != NULL) {
        const wchar_t* want[] = {L"Back", L"Forward", L"Other Tasks Pane"};
        // This frame numbers its tools from 1, so tool 1 pairs with want[0]. The pane's own
        // caption uses 4 to 6 for the same three buttons.
        for (UINT id = 1; id <= 3; ++id) {
            NMTTDISPINFOW info = {};
            info.hdr.hwndFrom = tips->GetSafeHwnd();
            info.hdr.idFrom = id;
            info.hdr.code = TTN_NEEDTEXTW;
            floating->SendMessage(WM_NOTIFY, id, (LPARAM)&info);
            ASSERT_NE(nullptr, info.lpszText) << id;
            EXPECT_STREQ(want[id - 1], info.lpszText) << id;
        }
    } else {
        ADD_FAILURE() << "the frame has no tooltip control";
    }

    // The order matters: destroying a window destroys its children too, so the pane is taken out
    // and given back to the fixture's frame first.
    floating->RemoveControlBar(pane.get());
    pane->SetParent(&frame);
    floating->DestroyWindow();  // deletes it
}

// Answers every menu with nothing and keeps where and for whom it was
// dropped.
class TasksNavMenus : public CRuzaContextMenuManager {
public:
    // Returns at once with 0, which means no item was chosen. A real popup menu would wait here
    // for the user.
    UINT TrackPopupMenu(HMENU, int x, int y, CWnd* owner, BOOL) override {
        at = CPoint(x, y);
        to = owner;
        return 0;
    }
    CPoint at = CPoint(-1, -1);
    CWnd* to = nullptr;
};

// The pages button of the floating frame's caption drops the pages under
// itself, for the frame; the docked caption's under itself, for the pane.
TEST_F(TasksPaneNavigation, ThePagesMenuDropsUnderTheCaptionButtonPressed) {
    Make({L"Home", L"Second", L"Third"}, false);
    // Nothing passes this object to the pane or the frame. Its construction is enough for their
    // menus to come to it, and it has to live as long as menus are dropped.
    TasksNavMenus menus;
    // Docked: the pane's own caption.
    auto* docked = DYNAMIC_DOWNCAST(CRuzaCaptionMenuButton, Caption(CRuzaTasksPane::kCaptionPages));
    ASSERT_NE(nullptr, docked);
    pane->OnPressOtherCaptionButton(CRuzaTasksPane::kCaptionPages);
    CRect window;
    pane->GetWindowRect(window);
    EXPECT_EQ(pane.get(), menus.to);
    // The button's rectangle is relative to the window's top left corner, not to the client area.
    // Added to that corner it gives the screen position of the button's lower right end.
    EXPECT_EQ(window.TopLeft() + docked->GetRect().BottomRight(), menus.at) << "docked";

    auto* floating = new CRuzaTaskPaneMiniFrameWnd;
    ASSERT_TRUE(floating->Create(L"float", WS_POPUP | WS_VISIBLE, CRect(600, 100, 900, 500), nullptr));
    pane->SetParent(floating);
    floating->AddControlBar(pane.get());
    floating->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose);
    floating->SendMessage(WM_NCPAINT, 1);
    CRuzaCaptionButton* button = floating->FindButton(25);
    ASSERT_NE(nullptr, button);
    ASSERT_FALSE(button->m_bHidden);
    // Cleared so that a press which drops no menu shows as null and not as the owner from the
    // docked half.
    menus.to = nullptr;
    floating->OnPressButton(25);
    floating->GetWindowRect(window);
    EXPECT_EQ(floating, menus.to);
    EXPECT_EQ(window.TopLeft() + button->GetRect().BottomRight(), menus.at) << "floating";
    floating->RemoveControlBar(pane.get());
    pane->SetParent(&frame);
    floating->DestroyWindow();  // deletes it
}

// On the floating frame's caption back comes first, then forward, as on
// the navigation toolbar.
TEST_F(TasksPaneNavigation, TheFloatingFrameReadsBackThenForward) {
    Make({L"Home", L"Second"}, false);
    auto* floating = new CRuzaTaskPaneMiniFrameWnd;
    ASSERT_TRUE(floating->Create(L"float", WS_POPUP | WS_VISIBLE, CRect(600, 100, 900, 500), nullptr));
    pane->SetParent(floating);
    floating->AddControlBar(pane.get());
    floating->SetCaptionButtons(CRuzaMiniFrameWnd::kButtonClose);
    floating->SendMessage(WM_NCPAINT, 1);
    const CRect back = floating->FindButton(23)->GetRect(), forward = floating->FindButton(24)->GetRect();
    // The + 1 lets the two buttons touch: back may end exactly where forward starts, but may not
    // overlap it.
    EXPECT_LT(back.right, forward.left + 1);
    EXPECT_LT(forward.right, floating->FindButton(25)->GetRect().left);
    floating->RemoveControlBar(pane.get());
    pane->SetParent(&frame);
    floating->DestroyWindow();  // deletes it
}

TEST_F(TasksPaneNavigation, AnotherFloatingFrameShowsTheToolbarInstead) {
    Make({L"Home", L"Second"}, false);
    // This plain mini frame lacks the three navigation buttons, so the pane has to offer the
    // navigation itself although its toolbar option is off.
    auto* floating = new CRuzaMiniFrameWnd;
    ASSERT_TRUE(floating->Create(L"float", WS_POPUP | WS_VISIBLE, CRect(600, 100, 900, 500), nullptr));
    pane->SetParent(floating);
    floating->AddControlBar(pane.get());
    EXPECT_TRUE(pane->IsHostedWithoutCaptionButtons());
    // Lays the pane out again under its new host; the toolbar's visibility and rectangle are read
    // only after this.
    pane->RecalcAndRedraw(FALSE);
    EXPECT_TRUE(Bar().IsWindowVisible());
    EXPECT_FALSE(pane->GetToolbarRect().IsRectEmpty());
    floating->RemoveControlBar(pane.get());
    pane->SetParent(&frame);
    floating->DestroyWindow();  // deletes it

    // The pane's default floating frame: its own kind, or the multi-bar
    // frame for the 0x40 style.
    auto* site = new CRuzaFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(site->Create(NULL, L"site", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 550)));
    ASSERT_TRUE(site->EnableDocking(CBRS_ALIGN_ANY));
    auto docked = std::make_unique<CRuzaTasksPane>();
    ASSERT_TRUE(docked->CreateWithRect(L"Docked", site, CRect(0, 0, 200, 300), TRUE, 0x7602,
                                       WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    for (bool multi : {false, true}) {
        // The first pass removes the 0x40 style and the second adds it, so the one pane is tried
        // both ways.
        docked->ModifyStyle(multi ? 0 : 0x40, multi ? 0x40 : 0);
        CRuzaMiniFrameWnd* made = CRuzaMiniFrameWnd::Of(docked->CreateDefaultMiniframe(CRect(600, 100, 800, 300)));
        ASSERT_NE(nullptr, made) << multi;
        EXPECT_TRUE(made->IsKindOf(multi ? RUNTIME_CLASS(CRuzaMultiMiniFrameWnd)
                                         : RUNTIME_CLASS(CRuzaTaskPaneMiniFrameWnd)))
            << multi;
        made->DestroyWindow();  // deletes itself
    }
    // These windows are unknown to TearDown, so they are destroyed here: the pane's window, then
    // its object, then the frame holding it.
    docked->DestroyWindow();
    docked.reset();
    site->DestroyWindow();
}

// The pages menu of the toolbar drops from its button's left edge (the
// button stretches to the toolbar's right end) and lists the pages.
TEST_F(TasksPaneNavigation, ThePagesMenuDropsFromItsButtonsLeftEdge) {
    Make({L"Home", L"Second", L"Third"}, true);
    CRuzaTasksPaneMenuButton* pages = Bar().GetPagesButton();
    ASSERT_NE(nullptr, pages);
    CRect button = pages->GetRect();
    // Turns the rectangle into screen coordinates, the ones GetWindowRect gives for the popup
    // below.
    Bar().ClientToScreen(button);
    ::SetCursorPos(button.left + 4, button.CenterPoint().y);
    ASSERT_TRUE(pages->OnClick(&Bar(), FALSE));
    CRuzaPopupMenu* popup = pages->GetPopupMenu();
    ASSERT_NE(nullptr, popup);
    ASSERT_NE(nullptr, popup->GetSafeHwnd());
    EXPECT_EQ(3, popup->GetMenuItemCount());
    CRect menu;
    popup->GetWindowRect(menu);
    EXPECT_EQ(button.left, menu.left) << "aligned with the button's left edge";
    // A rectangle's bottom is one past its last row, so the menu covers the button's last row of
    // pixels: a button ending at 130 has its menu start at 129.
    EXPECT_EQ(button.bottom - 1, menu.top) << "under the button";
    // Closing ends in the pump, after which the button no longer refers to the menu. The popup
    // pointer is not used beyond this line.
    popup->SendMessage(WM_CLOSE);
    TasksNavPump();
    EXPECT_EQ(nullptr, pages->GetPopupMenu());
}

namespace {

// Globals because a window procedure is a plain function with no object to keep them in. The test
// sets both before it counts.
WNDPROC g_toolbarProc = nullptr;
int g_toolbarPaints = 0;

LRESULT CALLBACK CountToolbarPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++g_toolbarPaints;
    // Passes every message on, WM_PAINT included. If the toolbar never handled its paint, its
    // update region would stay and the message would keep coming.
    return ::CallWindowProc(g_toolbarProc, hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(TasksPaneNavigation, PaintingThePaneRepaintsTheToolbarOnceAndSettles) {
    Make({L"Home", L"Second"}, true);
    ASSERT_TRUE(Bar().IsWindowVisible());
    // Paints the pane and its children completely first, so that no earlier invalidation is left
    // over to be counted.
    pane->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const HWND bar = Bar().GetSafeHwnd();
    // The old procedure is kept for forwarding and is put back at the end, before TearDown
    // destroys the toolbar.
    g_toolbarProc = (WNDPROC)::SetWindowLongPtr(bar, GWLP_WNDPROC, (LONG_PTR)&CountToolbarPaints);
    g_toolbarPaints = 0;
    // Only the pane itself is invalidated: its paint brings the toolbar
    // along, and nothing is left to paint afterwards.
    pane->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(g_toolbarPaints, 1);
    // A repaint still pending would be dispatched here and raise the count to 2.
    TasksNavPump();
    EXPECT_EQ(g_toolbarPaints, 1);
    // With no rectangle to fill, the result only tells whether an update region exists; FALSE
    // keeps the check from erasing the background.
    EXPECT_FALSE(::GetUpdateRect(pane->GetSafeHwnd(), NULL, FALSE));
    EXPECT_FALSE(::GetUpdateRect(bar, NULL, FALSE));
    ::SetWindowLongPtr(bar, GWLP_WNDPROC, (LONG_PTR)g_toolbarProc);
}
