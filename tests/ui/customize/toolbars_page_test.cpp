// The Toolbars page: the frame's bars with their checks, resets, text
// labels and the user's own toolbars, driven by input.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarsPage.h"
#include "ui/customize/ToolbarNameDlg.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the customize sheet's Toolbars page with simulated input and checks its effect on real
// bars. The fixture gives one frame four bars that differ in title, visibility, permanence and
// kind, and puts a fifth on another frame. OpenOnToolbars stores the page and its list, which the
// other helpers use, so it has to come first in a test that uses them. Message boxes are answered
// by a recorder, while the modal name dialog is handled by a step that is set up before the click
// that opens it.
std::vector<std::wstring> g_toolbarsPageBoxes;
int g_toolbarsPageAnswer = IDYES;
int ToolbarsPageAnswerBox(HWND, LPCTSTR text, LPCTSTR, UINT type) {
    g_toolbarsPageBoxes.push_back(text);
    // Checked here so that it covers each box the page shows. It has to be an EXPECT: a fatal
    // ASSERT does not compile in a function that returns a value.
    EXPECT_EQ(type, (UINT)(MB_YESNO | MB_ICONQUESTION));
    return g_toolbarsPageAnswer;
}

// A bar that counts its resets.
class CToolbarsPageBar : public CRuzaToolBar {
public:
    int restored = 0;
    BOOL restorable = TRUE;
    BOOL CanBeRestored() const override { return restorable; }
    // Only counts and reports success. The base class is not called, so the bar's buttons stay as
    // they are and a test reads the counter instead.
    BOOL RestoreOriginalState() override {
        ++restored;
        return TRUE;
    }
    // Sets a member inherited from the base class that tests cannot reach from outside. The page
    // is then expected to lock the bar's check.
    void MakePermanent() { m_bPermanent = TRUE; }
};

// A frame that hands each toolbar it makes through New to the test.
class CToolbarsPageFrame : public CRuzaFrameWnd {
public:
    // Empty unless a test sets it. It runs inside the frame's message handling, before the page
    // gets the new toolbar back, so whatever it captures must still be alive then.
    std::function<void(CRuzaToolBar*)> afterCreate;

protected:
    // The base class runs first because the toolbar exists only as the result of that call. The
    // result is read as a pointer for this one message, and zero, meaning no toolbar, is not
    // passed on.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = CRuzaFrameWnd::WindowProc(message, wParam, lParam);
        if (message == VERUDAVODU_CREATE && result != 0 && afterCreate) afterCreate(reinterpret_cast<CRuzaToolBar*>(result));
        return result;
    }
};

class ToolbarsPage : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        frame = new CToolbarsPageFrame;
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 700)));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        // These ids are for the toolbars that New makes; they keep clear of 0x7001 to 0x7005,
        // which the fixture gives its own bars.
        frame->SetUserToolbarIds(0xE800, 0xE803);
        ASSERT_TRUE(standard.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7001));
        standard.SetWindowText(_T("Standard"));
        // Gets neither a title nor WS_VISIBLE, so it stands for two cases at once: the <Untitled>
        // entry and an unchecked box.
        ASSERT_TRUE(untitled.Create(frame, WS_CHILD | CBRS_TOP, 0x7002));
        ASSERT_TRUE(fixed.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7003));
        fixed.SetWindowText(_T("Fixed"));
        fixed.MakePermanent();
        // Separate from being permanent: this one makes Reset All pass the bar over, while
        // MakePermanent concerns its check box.
        fixed.restorable = FALSE;
        // A child of the same frame, yet the expected lists have no "Drop": bars of this kind are
        // not offered on the page.
        ASSERT_TRUE(dropDown.Create(frame, WS_CHILD | CBRS_TOP, 0x7004));
        dropDown.SetWindowText(_T("Drop"));
        // A bar of another frame is not this frame's.
        ASSERT_TRUE(otherFrame.Create(NULL, _T("other"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200)));
        ASSERT_TRUE(foreign.Create(&otherFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7005));
        foreign.SetWindowText(_T("Foreign"));
        previousBox = TavSetMessageBoxProc(&ToolbarsPageAnswerBox);
        g_toolbarsPageBoxes.clear();
        g_toolbarsPageAnswer = IDYES;
        ctltest::Pump();
    }
    void TearDown() override {
        TavSetMessageBoxProc(previousBox);
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        // The bars are members, so their windows go before the frames that are their parents. The
        // element type is spelled out because the pointers have different types and a plain braced
        // list could not deduce one. Bars that were never created are skipped.
        for (CWnd* bar : std::initializer_list<CWnd*>{&standard, &untitled, &fixed, &dropDown, &foreign})
            if (bar->GetSafeHwnd() != NULL) bar->DestroyWindow();
        otherFrame.DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();  // deletes itself
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }
    CRuzaToolbarCustomize* OpenOnToolbars(UINT flags, BOOL userToolbars) {
        auto* sheet = new CRuzaToolbarCustomize(frame, FALSE, flags, NULL);
        // Set before Create so that the page is built knowing whether to offer New, Rename and
        // Delete.
        sheet->EnableUserDefinedToolbars(userToolbars);
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        // Page indexes start at 0, so this is the second page. It must be active before its list
        // is fetched below.
        sheet->SetActivePage(1);
        ctltest::Pump();
        page = sheet->GetToolbarsPage();
        // Stays valid only while this sheet is open; a test must not use page or list after
        // destroying the sheet.
        list = static_cast<CCheckListBox*>(page->GetDlgItem(IDC_RUZA_TOOLBARS_LIST));
        return sheet;
    }
    // Keeps the list's own order, so comparing the result also checks the sorting.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            names.push_back((LPCTSTR)text);
        }
        return names;
    }
    // Finds a bar by the pointer stored with its item, not by its text, so it still works after a
    // rename or a re-sort. Gives -1 for a bar that is not listed; call it anew after each change,
    // as indexes shift.
    int IndexOf(const CWnd* bar) const {
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetItemDataPtr(i) == bar) return i;
        return -1;
    }
    void ClickButton(int id) {
        CWnd* button = page->GetDlgItem(id);
        // A failure here returns only from this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetClientRect(rect);
        ctltest::Click(*button, rect.CenterPoint());
    }
    // A click on the button; the name dialog it opens gets the name
    // (NULL: it is cancelled) as if typed, and OK.
    void ClickButtonAndName(int id, const wchar_t* name, std::wstring* shownFirst = nullptr) {
        // Must exist before the click: the dialog runs its own message loop inside the click's
        // handling, so the test gets no control back until the dialog has closed.
        cztest::CModalStep step(IDC_RUZA_TOOLBAR_NAME, [name, shownFirst](HWND dialog) {
            HWND edit = ::GetDlgItem(dialog, IDC_RUZA_TOOLBAR_NAME);
            if (shownFirst != nullptr) {
                // Read before the new name is written, so it holds what the dialog itself put
                // there. The buffer takes 63 characters and the terminator.
                wchar_t text[64] = {};
                ::GetWindowText(edit, text, 64);
                *shownFirst = text;
            }
            // Setting an edit control's text raises its change notification, which is what lets OK
            // become enabled. The closing command is posted, not sent, so this callback returns
            // before the dialog starts to end.
            if (name != nullptr) ::SetWindowText(edit, name);
            ::PostMessage(dialog, WM_COMMAND, name != nullptr ? IDOK : IDCANCEL, 0);
        });
        CWnd* button = page->GetDlgItem(id);
        CRect rect;
        button->GetClientRect(rect);
        // TavMouseInput takes screen positions, unlike ctltest::Click, which the other helpers
        // give client coordinates.
        const CPoint at = ctltest::ToScreen(*button, rect.CenterPoint());
        // Moves the clock on so that this press lies well apart in time from an earlier click on
        // the same button.
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
        TavMouseInput(MOUSEEVENTF_MOVE, at.x + 1, at.y);  // a message for the dialog's loop
        ctltest::Pump();
        // Without this, a click that opened no dialog would go unnoticed, above all where the name
        // is NULL and nothing is expected to change.
        EXPECT_TRUE(step.Ran());
    }
    // A click on the item's check box (its left end).
    void ClickCheck(int index) {
        CRect rect;
        // The index must be valid and the item scrolled into view, since the rectangle is in
        // client coordinates. A point 6 pixels in hits the box; one further right would hit the
        // text.
        list->GetItemRect(index, rect);
        ctltest::Click(*list, CPoint(rect.left + 6, rect.CenterPoint().y));
    }

    // On the heap because it deletes itself with its window; the pointer must not be used after
    // that.
    CToolbarsPageFrame* frame = nullptr;
    cztest::CKeptFrame otherFrame;
    CToolbarsPageBar standard, untitled, fixed, foreign;
    CRuzaDropDownToolBar dropDown;
    CRuzaToolbarsPage* page = nullptr;
    CCheckListBox* list = nullptr;
    TAVMESSAGEBOXPROC previousBox = nullptr;
};

TEST_F(ToolbarsPage, ListsTheFramesBarsSortedWithTheirChecks) {
    CRuzaToolbarCustomize* sheet = OpenOnToolbars(0, FALSE);
    ASSERT_NE(sheet, nullptr);
    // Sorted by title, with '<' ahead of the letters. "Drop" and "Foreign" are missing, so the
    // list leaves out the drop-down bar and the other frame's bar.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"<Untitled>", L"Fixed", L"Standard"}));
    EXPECT_EQ(list->GetCheck(IndexOf(&standard)), 1);
    EXPECT_EQ(list->GetCheck(IndexOf(&untitled)), 0);
    EXPECT_FALSE(static_cast<CRuzaExCheckList*>(list)->IsCheckEnabled(IndexOf(&fixed)));
    // Without flag 0x2 no text labels; without user toolbars no New,
    // Rename or Delete.
    for (int id : {IDC_RUZA_TOOLBARS_TEXT_LABELS, IDC_RUZA_TOOLBARS_NEW, IDC_RUZA_TOOLBARS_RENAME,
                   IDC_RUZA_TOOLBARS_DELETE}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(page->GetDlgItem(id)->IsWindowVisible());
    }
    EXPECT_EQ(page->GetSelectedToolbar(), &untitled) << "the first item is chosen";
    sheet->DestroyWindow();
}

TEST_F(ToolbarsPage, AnUnselectedItemsBoxTogglesItsOwnToolbar) {
    CRuzaToolbarCustomize* sheet = OpenOnToolbars(RUZA_CUSTOMIZE_TEXT_LABELS, FALSE);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(page->GetSelectedToolbar(), &untitled);
    // The selection is still on the untitled bar, so this tells apart a page that acts on the
    // clicked item from one that acts on the selected item.
    ClickCheck(IndexOf(&standard));
    EXPECT_FALSE(standard.IsWindowVisible()) << "the box clicked hides its own bar";
    // It was hidden from the start, so had the click toggled the selected bar, it would now be
    // visible.
    EXPECT_FALSE(untitled.IsWindowVisible()) << "the selected bar stays as it was";
    ClickCheck(IndexOf(&standard));
    EXPECT_TRUE(standard.IsWindowVisible());
    // A bar that cannot close keeps its check.
    ClickCheck(IndexOf(&fixed));
    EXPECT_EQ(list->GetCheck(IndexOf(&fixed)), 1);
    EXPECT_TRUE(fixed.IsWindowVisible());
    // A bar hidden elsewhere loses its check.
    sheet->ShowToolBar(&standard, FALSE);
    EXPECT_EQ(list->GetCheck(IndexOf(&standard)), 0);
    sheet->DestroyWindow();
}

TEST_F(ToolbarsPage, TextLabelsFollowTheSelectedBar) {
    CRuzaToolbarCustomize* sheet = OpenOnToolbars(RUZA_CUSTOMIZE_TEXT_LABELS, FALSE);
    ASSERT_NE(sheet, nullptr);
    list->SetCurSel(IndexOf(&standard));
    // SetCurSel sends no LBN_SELCHANGE, so the notification is sent by hand, with the control id
    // in the low word and the code in the high word. Without it the page would not learn of the
    // new selection.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_TOOLBARS_LIST, LBN_SELCHANGE), (LPARAM)list->GetSafeHwnd());
    CButton* labels = static_cast<CButton*>(page->GetDlgItem(IDC_RUZA_TOOLBARS_TEXT_LABELS));
    ASSERT_TRUE(labels->IsWindowVisible());
    ASSERT_TRUE(labels->IsWindowEnabled());
    ClickButton(IDC_RUZA_TOOLBARS_TEXT_LABELS);
    EXPECT_TRUE(standard.AreTextLabels());
    ClickButton(IDC_RUZA_TOOLBARS_TEXT_LABELS);
    EXPECT_FALSE(standard.AreTextLabels());
    sheet->DestroyWindow();
}

TEST_F(ToolbarsPage, ResetAsksByNameAndResetAllRestoresEveryRestorableBar) {
    // A command with a default image that the user gave an image of his own.
    const UINT command = 0x7A01;
    CRuzaToolBar::SetDefaultImage(command, 5);
    CRuzaCommandManager::GetInstance()->ClearAllCmdImages();
    // TRUE files image 7 as the user's own. After Reset All, asking with TRUE must give -1 and
    // asking with FALSE must give the default, 5.
    CRuzaCommandManager::GetInstance()->SetCmdImage(command, 7, TRUE);
    CRuzaToolbarCustomize* sheet = OpenOnToolbars(0, FALSE);
    ASSERT_NE(sheet, nullptr);
    list->SetCurSel(IndexOf(&standard));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_TOOLBARS_LIST, LBN_SELCHANGE), (LPARAM)list->GetSafeHwnd());
    for (int answer : {IDNO, IDYES}) {
        g_toolbarsPageAnswer = answer;
        ClickButton(IDC_RUZA_TOOLBARS_RESET);
    }
    ASSERT_EQ(g_toolbarsPageBoxes.size(), 2u);
    EXPECT_NE(g_toolbarsPageBoxes[0].find(L"reset the toolbar 'Standard'?"), std::wstring::npos);
    // Two questions but one reset: the No round added a box and left the counter at 0, and the Yes
    // round made it 1.
    EXPECT_EQ(standard.restored, 1);

    // Emptied so that the size below counts only the question of Reset All.
    g_toolbarsPageBoxes.clear();
    ClickButton(IDC_RUZA_TOOLBARS_RESET_ALL);
    ASSERT_EQ(g_toolbarsPageBoxes.size(), 1u);
    EXPECT_NE(g_toolbarsPageBoxes[0].find(L"reset all toolbars and menus?"), std::wstring::npos);
    // The counters run on: this bar has 1 from Reset and 1 from Reset All, while the untitled bar,
    // which was not selected for Reset, has just 1.
    EXPECT_EQ(standard.restored, 2);
    EXPECT_EQ(untitled.restored, 1);
    EXPECT_EQ(fixed.restored, 0) << "a bar without an original state is left alone";
    EXPECT_EQ(foreign.restored, 0) << "another frame's bars are not the page's";
    EXPECT_EQ(CRuzaCommandManager::GetInstance()->GetCmdImage(command, TRUE), -1) << "the user's image is forgotten";
    EXPECT_EQ(CRuzaCommandManager::GetInstance()->GetCmdImage(command, FALSE), 5) << "the default image is back";
    sheet->DestroyWindow();
}

TEST_F(ToolbarsPage, NewRenameAndDeleteTheUsersOwnToolbar) {
    CRuzaToolbarCustomize* sheet = OpenOnToolbars(0, TRUE);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(page->GetDlgItem(IDC_RUZA_TOOLBARS_NEW)->IsWindowVisible());
    // Cancel makes nothing.
    ClickButtonAndName(IDC_RUZA_TOOLBARS_NEW, nullptr);
    // The count must be 0 here, or the 1 expected after the second try would not show that exactly
    // one toolbar was made.
    EXPECT_EQ(frame->GetFrameImpl().GetUserToolbars().GetCount(), 0);
    ClickButtonAndName(IDC_RUZA_TOOLBARS_NEW, L"Mine");
    ASSERT_EQ(frame->GetFrameImpl().GetUserToolbars().GetCount(), 1);
    // The frame holds this bar and deletes it when Delete is confirmed, so the pointer is not used
    // after that click.
    auto* mine = static_cast<CRuzaToolBar*>(frame->GetFrameImpl().GetUserToolbars().GetHead());
    EXPECT_EQ(page->GetSelectedToolbar(), mine);
    EXPECT_EQ(list->GetCheck(list->GetCurSel()), 1);
    CString text;
    list->GetText(list->GetCurSel(), text);
    EXPECT_EQ(text, _T("Mine"));
    EXPECT_TRUE(page->GetDlgItem(IDC_RUZA_TOOLBARS_RENAME)->IsWindowEnabled());
    EXPECT_TRUE(page->GetDlgItem(IDC_RUZA_TOOLBARS_DELETE)->IsWindowEnabled());

    // Rename of the floating bar: the edit starts with the name, the bar
    // and its mini frame take the new one, and the list re-sorts.
    ASSERT_TRUE(mine->FloatControlBar(CRect(300, 300, 500, 340), RUZA_DM_PLAIN, TRUE));
    ctltest::Pump();
    std::wstring shown;
    ClickButtonAndName(IDC_RUZA_TOOLBARS_RENAME, L"Alpha", &shown);
    EXPECT_EQ(shown, L"Mine");
    mine->GetWindowText(text);
    EXPECT_EQ(text, _T("Alpha"));
    CWnd* mini = CRuzaMiniFrameWnd::Of(mine->GetParentMiniFrame(TRUE));
    ASSERT_NE(mini, nullptr);
    mini->GetWindowText(text);
    EXPECT_STREQ(text, _T("Alpha"));
    EXPECT_EQ(list->GetItemDataPtr(list->GetCurSel()), mine);
    // Shows that the item moved: "Mine" stood at 2, between Fixed and Standard, and "Alpha"
    // belongs at 1. The selection must move with it.
    EXPECT_EQ(list->GetCurSel(), 1) << "after <Untitled>, before Fixed";

    // Delete asks, then the frame deletes the bar and the item goes.
    ClickButton(IDC_RUZA_TOOLBARS_DELETE);
    ASSERT_FALSE(g_toolbarsPageBoxes.empty());
    // Only the last box is compared, because that is the one the click on Delete has just raised.
    EXPECT_EQ(g_toolbarsPageBoxes.back(), L"Do you really want to delete the toolbar 'Alpha'?");
    EXPECT_EQ(frame->GetFrameImpl().GetUserToolbars().GetCount(), 0);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"<Untitled>", L"Fixed", L"Standard"}));
    EXPECT_EQ(list->GetCurSel(), 0);
    sheet->DestroyWindow();
}

// A toolbar made through New is left where the frame put it, also over
// the sheet.
TEST_F(ToolbarsPage, ANewToolbarStaysWhereTheFramePutIt) {
    CRuzaToolbarCustomize* sheet = OpenOnToolbars(0, TRUE);
    ASSERT_NE(sheet, nullptr);
    CRect sheetRect, placed;
    sheet->GetWindowRect(sheetRect);
    // Captures by reference, so it may run only while the rectangles above are alive. An ASSERT in
    // it leaves just the lambda, so the test has to check afterwards that placed was filled.
    frame->afterCreate = [&](CRuzaToolBar* bar) {
        // Starts 20 pixels inside the sheet's corner to force an overlap: for a sheet at (100,
        // 100) it covers (120, 120) to (320, 160).
        const CRect over(sheetRect.TopLeft() + CSize(20, 20), CSize(200, 40));
        ASSERT_TRUE(bar->FloatControlBar(over, RUZA_DM_PLAIN, TRUE));
        CWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE));
        ASSERT_NE(mini, nullptr);
        // Moves the window to that corner exactly and keeps the size it got from floating. The
        // rectangle is then read back, since that size need not be 200 by 40.
        mini->SetWindowPos(NULL, over.left, over.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        mini->GetWindowRect(placed);
    };
    ClickButtonAndName(IDC_RUZA_TOOLBARS_NEW, L"Mine");
    // Cleared as soon as New is done, since the function refers to this test's local variables.
    frame->afterCreate = nullptr;
    ASSERT_EQ(frame->GetFrameImpl().GetUserToolbars().GetCount(), 1);
    auto* mine = static_cast<CRuzaToolBar*>(frame->GetFrameImpl().GetUserToolbars().GetHead());
    EXPECT_EQ(page->GetSelectedToolbar(), mine);
    CWnd* mini = CRuzaMiniFrameWnd::Of(mine->GetParentMiniFrame(TRUE));
    ASSERT_NE(mini, nullptr);
    // A CRect starts out empty, so this fails if the callback never ran or stopped early.
    ASSERT_FALSE(placed.IsRectEmpty());
    CRect now, overlap;
    mini->GetWindowRect(now);
    EXPECT_EQ(now, placed);
    // Equal rectangles alone would not do: the overlap shows that the bar really was left over the
    // sheet.
    EXPECT_TRUE(overlap.IntersectRect(now, sheetRect));
    sheet->DestroyWindow();
}

TEST_F(ToolbarsPage, TheNameDialogEnablesOkOnlyForANonEmptyName) {
    CToolbarNameDlg dialog(frame);
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass
    // the checks at the end.
    bool okAtStart = true, okAfterTyping = false, okAfterClearing = true;
    cztest::CModalStep step(IDC_RUZA_TOOLBAR_NAME, [&](HWND window) {
        HWND ok = ::GetDlgItem(window, IDOK);
        HWND edit = ::GetDlgItem(window, IDC_RUZA_TOOLBAR_NAME);
        okAtStart = ::IsWindowEnabled(ok) != FALSE;
        ::SetWindowText(edit, _T("x"));
        // No message pumping is needed in between: setting the text notifies the dialog during the
        // call, so OK already has its new state.
        okAfterTyping = ::IsWindowEnabled(ok) != FALSE;
        ::SetWindowText(edit, _T(""));
        okAfterClearing = ::IsWindowEnabled(ok) != FALSE;
        ::PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    frame->PostMessage(WM_NULL);  // a message for the dialog's loop
    // Blocks until the step has posted its Cancel, so the step has to be in place before this
    // call. The flags are read only after it returns.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(step.Ran());
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okAfterTyping);
    EXPECT_FALSE(okAfterClearing);
}

}  // namespace
