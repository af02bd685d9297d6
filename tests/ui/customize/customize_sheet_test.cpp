// The customize sheet's window and its Commands page, driven by input.
#include "CustomizeTestSupport.h"

#include "res/ruza_customize.h"
#include "ui/customize/RuzaCustomizePage.h"
#include "ui/customize/RuzaMousePage.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <string>
#include <vector>

namespace {

// A frame that records the customize notices it gets.
class CCustomizeRecordingFrame : public cztest::CKeptFrame {
public:
    // Message and wParam in order of arrival. Opening a sheet puts the first notice here, so what
    // a test causes afterwards starts at index 1 unless it clears the list.
    std::vector<std::pair<UINT, WPARAM>> notices;
    // Optional hook for the customize notice, run while the frame is still handling the message;
    // the help notice does not reach it.
    std::function<void(WPARAM)> onCustomize;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == VERUDAVODU_CUSTOMIZE || message == VERUDAVODU_CUSTOMIZEHELP) {
            notices.emplace_back(message, wParam);
            // The notice is recorded before the hook runs, so a hook would find it in the list.
            // The test for an empty hook is needed because calling an empty std::function throws.
            if (message == VERUDAVODU_CUSTOMIZE && onCustomize) onCustomize(wParam);
            return 0;
        }
        return CKeptFrame::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a real frame window with a menu and a child control, plus a toolbar that is
// created only where needed. Tests queue mouse and key input, and Pump lets the windows handle it.
// A sheet that a test leaves open is closed in TearDown.
class CustomizeSheetWindow : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // SUCCEEDED also accepts S_FALSE, for OLE already initialized on this thread; that too
        // needs its matching OleUninitialize.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 900, 700)));
        menu = cztest::MakeMenu();
        frame.m_hMenuDefault = menu;
        ASSERT_TRUE(child.Create(_T("STATIC"), _T("child"), WS_CHILD | WS_VISIBLE, CRect(0, 200, 50, 220), &frame, 77));
        ctltest::Pump();
    }
    void TearDown() override {
        // The sheet goes first, while the frame it was opened on still exists; destroying its
        // window also deletes the object. The bar follows because it is a child of the frame.
        // Handles are checked since most tests never create the bar and one destroys the frame
        // itself.
        if (CRuzaToolbarCustomize* open = CRuzaToolbarCustomize::GetActiveSheet()) open->DestroyWindow();
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        frame.m_hMenuDefault = NULL;
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        ::DestroyMenu(menu);
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }
    // An open sheet over the tests' menu; it deletes itself with its window.
    CRuzaToolbarCustomize* OpenSheet(UINT flags = 0) {
        auto* sheet = new CRuzaToolbarCustomize(&frame, TRUE, flags, NULL);
        // Without a window the sheet cannot delete itself, so it is deleted here after a failed
        // Create. After a successful one the caller must not delete it.
        if (!sheet->Create()) {
            delete sheet;
            return NULL;
        }
        ctltest::Pump();
        return sheet;
    }
    static CListBox* ListOf(CRuzaToolbarCustomize* sheet, int id) {
        return static_cast<CListBox*>(sheet->GetCommandsPage()->GetDlgItem(id));
    }
    static std::vector<std::wstring> Texts(CListBox* list) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            texts.push_back((LPCTSTR)text);
        }
        return texts;
    }
    // GetItemRect answers in client coordinates, while the input functions take screen ones. The
    // item has to be scrolled into view, or a click at this point would miss it.
    static CPoint ItemCentre(CListBox* list, int index) {
        CRect rect;
        list->GetItemRect(index, rect);
        return ctltest::ToScreen(*list, rect.CenterPoint());
    }
    // A press and its release queued together: a click that starts no
    // drag (the list's drag loop takes the release).
    static void ClickItem(CListBox* list, int index) {
        const CPoint at = ItemCentre(list, index);
        // Moving the clock on keeps this press apart from the one before, which could otherwise
        // count as the first half of a double-click.
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, at.x, at.y);
        ctltest::Pump();
    }
    // Takes the first line that matches exactly, or gives -1. The result goes straight into
    // ClickItem, so ask only for a text that is shown.
    static int IndexOf(CListBox* list, const wchar_t* text) {
        const auto texts = Texts(list);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return (int)i;
        return -1;
    }

    // Declared before child and bar, and so destroyed after them, since both live in its window.
    CCustomizeRecordingFrame frame;
    CWnd child;
    CRuzaToolBar bar;
    HMENU menu = NULL;
};

TEST_F(CustomizeSheetWindow, TheWindowHoldsCustomizeModeAndCloseEndsIt) {
    CRuzaToolbarCustomize* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), sheet);
    EXPECT_TRUE(CRuzaToolBar::IsCustomizeMode());
    EXPECT_FALSE(child.IsWindowEnabled()) << "the frame's other children wait";
    ASSERT_EQ(frame.notices.size(), 1u);
    EXPECT_EQ(frame.notices[0], std::make_pair((UINT)VERUDAVODU_CUSTOMIZE, (WPARAM)TRUE));

    // The Cancel button reads Close and is the default; a click on it ends
    // the sheet, which deletes itself.
    CWnd* close = sheet->GetDlgItem(IDCANCEL);
    ASSERT_NE(close, nullptr);
    CString text;
    close->GetWindowText(text);
    EXPECT_EQ(text, _T("Close"));
    EXPECT_NE(close->GetStyle() & BS_DEFPUSHBUTTON, 0u);
    // The modeless sheet shows no OK and no Apply.
    for (int id : {IDOK, ID_APPLY_NOW}) {
        CWnd* other = sheet->GetDlgItem(id);
        // The button may be missing or merely hidden; the null test has to come first.
        EXPECT_TRUE(other == nullptr || !other->IsWindowVisible()) << id;
    }
    EXPECT_TRUE(close->IsWindowVisible());
    CRect rect;
    close->GetClientRect(rect);
    ctltest::Click(*close, rect.CenterPoint());
    // The click has deleted the sheet, so sheet and close are dead pointers from here on. The
    // checks use only static functions, the frame and the child.
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
    EXPECT_TRUE(child.IsWindowEnabled());
    ASSERT_EQ(frame.notices.size(), 2u);
    EXPECT_EQ(frame.notices[1], std::make_pair((UINT)VERUDAVODU_CUSTOMIZE, (WPARAM)FALSE));
}

TEST_F(CustomizeSheetWindow, HelpButtonByFlagAndItsNotice) {
    struct Case {
        UINT flags;
        bool helpShown;
    };
    for (const Case c : {Case{0, true}, Case{RUZA_CUSTOMIZE_NOHELP, false}}) {
        SCOPED_TRACE(c.flags);
        // The frame serves both rounds, so the first round's notices must go, or the index below
        // would be wrong.
        frame.notices.clear();
        CRuzaToolbarCustomize* sheet = OpenSheet(c.flags);
        ASSERT_NE(sheet, nullptr);
        CWnd* help = sheet->GetDlgItem(IDHELP);
        // The button exists under either flag; RUZA_CUSTOMIZE_NOHELP hides and disables it but
        // does not remove it.
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->IsWindowVisible() != FALSE, c.helpShown);
        EXPECT_EQ(help->IsWindowEnabled() != FALSE, c.helpShown);
        if (c.helpShown) {
            CRect rect;
            help->GetClientRect(rect);
            ctltest::Click(*help, rect.CenterPoint());
            // One notice from opening and one from Help. No end notice is among them, so the click
            // leaves the sheet open.
            ASSERT_EQ(frame.notices.size(), 2u);
            EXPECT_EQ(frame.notices[1], std::make_pair((UINT)VERUDAVODU_CUSTOMIZEHELP, (WPARAM)0));
        }
        sheet->DestroyWindow();
    }
}

// Close and Help stand under the tab control, 8 pixels in from the sheet's
// sides.
TEST_F(CustomizeSheetWindow, CloseAndHelpStandEightPixelsInFromTheSides) {
    CRuzaToolbarCustomize* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CWnd* tab = sheet->GetTabControl();
    CWnd* close = sheet->GetDlgItem(IDCANCEL);
    CWnd* help = sheet->GetDlgItem(IDHELP);
    ASSERT_TRUE(tab != nullptr && close != nullptr && help != nullptr);
    // Brings window rectangles, which are in screen coordinates, into the sheet's client area, so
    // that they can be compared with each other and with its edges.
    const auto inSheet = [&](CWnd* wnd) {
        CRect rect;
        wnd->GetWindowRect(rect);
        sheet->ScreenToClient(rect);
        return rect;
    };
    const CRect tabs = inSheet(tab), closeRect = inSheet(close), helpRect = inSheet(help);
    CRect client;
    sheet->GetClientRect(client);
    EXPECT_EQ(closeRect.right, client.right - 8);
    EXPECT_EQ(helpRect.left, client.left + 8);
    EXPECT_EQ(helpRect.top, closeRect.top);
    EXPECT_GT(closeRect.top, tabs.bottom);
    sheet->DestroyWindow();
}

// The sheet grows by the Close button's height and 16 pixels, and Close
// stands 4 pixels below where the platform's sheet put it: measured against
// a plain sheet of the same pages.
TEST_F(CustomizeSheetWindow, TheSheetGrowsByTheButtonAndSixteenAndCloseMovesDownFour) {
    CRuzaToolbarCustomize* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CPropertySheet plain(_T("plain"), &frame);
    CRuzaMousePage page;
    plain.AddPage(&page);
    ASSERT_TRUE(plain.Create(&frame, (DWORD)-1, 0));
    ctltest::Pump();
    // Gives the space between the button's lower edge and the bottom of the client area, together
    // with the button's height.
    const auto bottomGap = [](CWnd& owner, CWnd* button) {
        CRect rect, client;
        button->GetWindowRect(rect);
        owner.ScreenToClient(rect);
        owner.GetClientRect(client);
        return std::make_pair(client.bottom - rect.bottom, rect.Height());
    };
    ASSERT_NE(plain.GetDlgItem(IDCANCEL), nullptr);
    const auto [plainGap, height] = bottomGap(plain, plain.GetDlgItem(IDCANCEL));
    const auto [gap, closeHeight] = bottomGap(*sheet, sheet->GetDlgItem(IDCANCEL));
    EXPECT_EQ(closeHeight, height);
    // The growth adds to the space below the button, and moving the button down takes 4 away
    // again. With a plain gap of 7 and a height of 23, the sheet's gap would be 7 + 23 + 16 - 4 =
    // 42.
    EXPECT_EQ(gap, plainGap + height + 16 - 4);
    plain.DestroyWindow();
    sheet->DestroyWindow();
}

TEST_F(CustomizeSheetWindow, TheFrameClosedUnderTheSheetTakesItAlong) {
    CRuzaToolbarCustomize* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // A handler of the notice that the mode ends may look at the frame.
    int seen = 0;
    // Set only after the sheet is open, so the notice that started the mode is not counted.
    frame.onCustomize = [&](WPARAM) { ++seen; };
    frame.m_hMenuDefault = NULL;
    // The sheet is not closed first: it must go along with the frame, and its pointer must not be
    // used after this call.
    frame.DestroyWindow();
    ctltest::Pump();
    EXPECT_EQ(CRuzaToolbarCustomize::GetActiveSheet(), nullptr);
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
    EXPECT_EQ(seen, 1) << "the frame hears the end while its window still exists";
}

TEST_F(CustomizeSheetWindow, CommandsPageShowsCategoriesAndSortsAllCommands) {
    CRuzaToolbarCustomize* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CListBox* categories = ListOf(sheet, IDC_RUZA_CUSTOMIZE_CATEGORIES);
    CListBox* commands = ListOf(sheet, IDC_RUZA_CUSTOMIZE_COMMANDS);
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(Texts(categories), (std::vector<std::wstring>{L"File", L"Edit", L"New Menu", L"All Commands"}));
    // The first category is chosen and its first command described.
    EXPECT_EQ(categories->GetCurSel(), 0);
    EXPECT_EQ(Texts(commands), (std::vector<std::wstring>{L"Open...", L"Save As", L"File 1"}));
    // The description is checked both as the page keeps it and, below, as the control shows it.
    EXPECT_EQ(sheet->GetCommandsPage()->GetDescription(), _T("Opens a document"));
    CString shown;
    sheet->GetCommandsPage()->GetDlgItem(IDC_RUZA_CUSTOMIZE_DESCRIPTION)->GetWindowText(shown);
    EXPECT_EQ(shown, _T("Opens a document"));

    // Two commands of one text show their qualified names; others do not.
    ClickItem(categories, 1);
    // ID_CZ_COPY and ID_CZ_EXTRA both read "Copy", so these two switch to qualified names, while
    // Open, unique within Edit, keeps its plain text.
    EXPECT_EQ(Texts(commands), (std::vector<std::wstring>{L"EditCopy", L"Open...", L"EditSpecialCopy"}));

    // All Commands: qualified names, ordinal order (capitals first).
    ClickItem(categories, 3);
    // About, New Menu and lower have no qualified name and show their text. Ordinal order puts
    // every capital before the small letters, so "lower" comes after "New Menu", where an
    // alphabetical order would have it before.
    EXPECT_EQ(Texts(commands), (std::vector<std::wstring>{L"About", L"EditCopy", L"EditSpecialCopy", L"FileOpen...",
                                                          L"FileRecentFile1", L"FileSaveAs", L"New Menu", L"lower"}));
    // The New Menu entry describes itself; a command without a message
    // leaves the line empty.
    ClickItem(commands, IndexOf(commands, L"New Menu"));
    EXPECT_EQ(sheet->GetCommandsPage()->GetDescription(), _T("New Menu"));
    ClickItem(commands, IndexOf(commands, L"About"));
    EXPECT_EQ(sheet->GetCommandsPage()->GetDescription(), _T(""));
    // About is the first line of the sorted list but the sixth command in the catalogue, so the
    // page must find the button through the line, not by using the line's index in the catalogue.
    EXPECT_EQ(sheet->GetCommandsPage()->GetSelectedButton()->m_nID, (UINT)ID_CZ_ABOUT);
    sheet->DestroyWindow();
}

TEST_F(CustomizeSheetWindow, ACommandDraggedFromTheListLandsOnAToolbar) {
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1240));
    ::MoveWindow(bar.GetSafeHwnd(), 10, 10, 400, 40, TRUE);
    bar.InsertButton(CRuzaToolbarButton(ID_CZ_ABOUT, -1, _T("About"), FALSE, TRUE));
    bar.AdjustLocations();
    ctltest::Pump();
    CRuzaToolbarCustomize* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // Keep the bar uncovered: the sheet goes to the right.
    CRect sheetRect;
    sheet->GetWindowRect(sheetRect);
    sheet->SetWindowPos(NULL, 500, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ctltest::Pump();
    CListBox* commands = ListOf(sheet, IDC_RUZA_CUSTOMIZE_COMMANDS);
    // Taken before any drag and used for both rounds. The cancelled drag runs first and must leave
    // the bar as it was, so the second round still starts from this count.
    const int count = bar.GetCount();

    struct Case {
        bool escape;
        int added;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.escape);
        const CPoint from = ItemCentre(commands, 1);  // "Save As"
        const CPoint onBar = ctltest::ToScreen(bar, CPoint(300, 20));
        TavAdvanceClock(1000);
        // The whole gesture is queued before Pump, because the list runs a drag loop of its own
        // that takes the input from the queue.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, from.x, from.y);
        // The first move goes 40 pixels away from the press, so that it becomes a drag and not a
        // click.
        TavMouseInput(MOUSEEVENTF_MOVE, from.x, from.y + 40);
        TavMouseInput(MOUSEEVENTF_MOVE, onBar.x, onBar.y);
        TavMouseInput(MOUSEEVENTF_MOVE, onBar.x + 1, onBar.y);
        if (c.escape) {
            // Escape comes while the button is still down over the bar. The release below is sent
            // in both rounds, and after Escape it must drop nothing.
            TavKeyInput(VK_ESCAPE, TRUE);
            TavKeyInput(VK_ESCAPE, FALSE);
        }
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, onBar.x + 1, onBar.y);
        ctltest::Pump();
        EXPECT_EQ(bar.GetCount(), count + c.added);
    }
    // The drop point, 300 pixels into the bar, lies well past its single button, so the new
    // command becomes the last one.
    EXPECT_EQ(bar.GetItemID(bar.GetCount() - 1), (UINT)ID_CZ_SAVE_AS);
    EXPECT_FALSE(bar.GetButton(bar.GetCount() - 1)->m_bDragFromCollection);
    // The catalogue's own button stays in the list.
    EXPECT_EQ(commands->GetCount(), 3);
    sheet->DestroyWindow();
}

}  // namespace
