// The wizard's shortcut keys: the Keyboard page in its customize sheet, a
// key given to About kept over a restart, and Reset All bringing back the
// resource's table for good.
#include "ShellTestSupport.h"

#include "app/QuillonView.h"
#include "tests/app/WizardTestSupport.h"

#include "res/quillon.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaKeyboardPage.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using shelltest::MessageBoxes;
using shelltest::StartWizard;

namespace {

// Checks the wizard's keyboard use through its real windows: the accelerator table across
// restarts, the Tab order and the Alt keys of the buttons. Simulated input is followed by a pump
// that runs the queued messages through the application's own translation, and the tests then look
// at focus, captions, dialogs or tables. A restart closes the frame and opens another within the
// same process, so a frame pointer held from before is stale and callers must go on with the
// returned one. The shortcut test ends with the table reset, so its added key does not stay for
// later tests.
CMainFrame* WizardKeysRestart() {
    {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    return StartWizard();
}

// Empties the queue and returns instead of waiting for more. PreTranslateMessage sees each message
// first, since accelerators and dialog keys are handled there; what it takes must not be
// dispatched a second time.
void WizardKeysPump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        if (theApp.PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Looks for an entry equal in all three fields. The flags must match exactly, so an entry carrying
// a further flag besides FVIRTKEY and FCONTROL is not found by those two alone. A null table has
// no entries and gives false.
bool WizardKeysHas(HACCEL table, BYTE fVirt, WORD key, WORD cmd) {
    // With no buffer, CopyAcceleratorTable returns the number of entries, which sizes the vector
    // for the real copy.
    const int count = table != NULL ? ::CopyAcceleratorTable(table, NULL, 0) : 0;
    std::vector<ACCEL> entries((size_t)std::max(0, count));
    if (count > 0) entries.resize((size_t)::CopyAcceleratorTable(table, entries.data(), count));
    for (const ACCEL& a : entries)
        if (a.fVirt == fVirt && a.key == key && a.cmd == cmd) return true;
    return false;
}

TEST(WizardKeys, TheSheetHasTheKeyboardPageAndAssignedKeysSurviveARestartUntilResetAll) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(CRuzaAcceleratorManager::IsKeyboardManagerOn());
    frame->SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    CRuzaToolbarCustomize* sheet = CRuzaToolbarCustomize::GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    bool hasPage = false;
    for (int i = 0; i < sheet->GetPageCount(); ++i) hasPage = hasPage || sheet->GetPage(i) == sheet->GetKeyboardPage();
    EXPECT_TRUE(hasPage);

    // A key pressed in its capture edit, through the application's loop.
    CRuzaKeyboardPage* page = sheet->GetKeyboardPage();
    sheet->SetActivePage(page);
    WizardKeysPump();
    CWnd* capture = page->GetDlgItem(IDC_RUZA_KEYBOARD_NEW_KEY);
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->IsWindowEnabled()) << "a command of the default table is chosen";
    CRect rect;
    capture->GetWindowRect(rect);
    TavAdvanceClock(1000);
    // The click puts the focus in the capture edit, which the keys below need; GetWindowRect has
    // given its place in screen coordinates.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, rect.CenterPoint().x, rect.CenterPoint().y);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, rect.CenterPoint().x, rect.CenterPoint().y);
    WizardKeysPump();
    // Control goes down before K and up after it, with each step pumped, so that K is read while
    // Control counts as held.
    for (auto [vk, down] : {std::pair<WORD, BOOL>{VK_CONTROL, TRUE}, {'K', TRUE}, {'K', FALSE}, {VK_CONTROL, FALSE}}) {
        TavKeyInput(vk, down);
        WizardKeysPump();
    }
    CString text;
    capture->GetWindowText(text);
    EXPECT_EQ(std::wstring((LPCTSTR)text), std::wstring(L"Ctrl+K"));
    sheet->DestroyWindow();

    // Ctrl+K runs About, as the page installs it.
    const HACCEL resourceTable = frame->m_hAccelTable;
    // The key must be new: were it in the table already, finding it after the restart would prove
    // nothing.
    ASSERT_FALSE(WizardKeysHas(resourceTable, FVIRTKEY | FCONTROL, 'K', ID_APP_ABOUT));
    const int count = ::CopyAcceleratorTable(resourceTable, NULL, 0);
    ASSERT_GT(count, 0);
    std::vector<ACCEL> entries((size_t)count);
    ::CopyAcceleratorTable(resourceTable, entries.data(), count);
    // The new entry is added to a copy of the whole table, so the existing shortcuts are handed
    // over along with it.
    entries.push_back({FVIRTKEY | FCONTROL, 'K', ID_APP_ABOUT});
    ASSERT_TRUE(CRuzaAcceleratorManager::UpdateAcceleratorTable(NULL, entries.data(), (int)entries.size(), frame));

    frame = WizardKeysRestart();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(WizardKeysHas(frame->m_hAccelTable, FVIRTKEY | FCONTROL, 'K', ID_APP_ABOUT)) << "kept over the restart";
    // One more than before shows that no other shortcut was lost or doubled on the way.
    EXPECT_EQ(::CopyAcceleratorTable(frame->m_hAccelTable, NULL, 0), count + 1);

    // Reset All, then a restart: the resource's table.
    ASSERT_TRUE(CRuzaAcceleratorManager::ResetAll(frame));
    // The second restart shows that the reset was stored and did not just change the open frame.
    frame = WizardKeysRestart();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(WizardKeysHas(frame->m_hAccelTable, FVIRTKEY | FCONTROL, 'K', ID_APP_ABOUT));
    EXPECT_EQ(::CopyAcceleratorTable(frame->m_hAccelTable, NULL, 0), count) << "the resource's table";
}

}  // namespace

namespace {

// A checksum of what the frame's surface shows over a window.
unsigned WizardKeysPixelsOf(CWnd* wnd) {
    CRect client;
    wnd->GetClientRect(client);
    unsigned sum = 0;
    // The sum depends on the order of the pixels: 1 then 2 gives 33, 2 then 1 gives 63. It wraps
    // on overflow, which unsigned arithmetic allows. Different sums prove different pictures;
    // equal sums do not prove equal ones.
    apptest::ForEachShownPixel(wnd, client, [&](COLORREF shown) { sum = sum * 31 + shown; });
    return sum;
}

// Tab and Shift+Tab walk the first page's buttons and file list, and the
// button that holds the focus shows it.
TEST(WizardKeys, TabWalksThePageAndTheFocusedButtonShowsIt) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetPage(), CQuillonView::kFileListPage);
    frame->SetActiveWindow();
    // The focus starts on the view itself, so the first Tab is expected to land on the first
    // control.
    view->SetFocus();
    WizardKeysPump();
    CWnd* select = view->GetDlgItem(CQuillonView::kSelectFilesId);
    // Painted at once, so the checksum is taken from a finished picture of the button without the
    // focus.
    view->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const unsigned selectPlain = WizardKeysPixelsOf(select);

    std::vector<UINT> visited;
    for (int i = 0; i < 4; ++i) {
        shelltest::PressKey(VK_TAB);
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        visited.push_back((UINT)focus->GetDlgCtrlID());
        if (focus == select) {
            view->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_NE(WizardKeysPixelsOf(select), selectPlain) << "the focused button looks focused";
        }
    }
    // Every shown control of the page once, in the page's reading order:
    // Select and Remove above the list, Repair below it.
    EXPECT_EQ(visited, (std::vector<UINT>{CQuillonView::kSelectFilesId, CQuillonView::kRemoveFilesId,
                                          CQuillonView::kFileListId, CQuillonView::kRepairId}));
    // Shift+Tab goes back.
    ASSERT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), (int)visited.back());
    // Shift stays down across the Tab press and is released only afterwards, or the Tab would walk
    // forwards.
    TavKeyInput(VK_SHIFT, TRUE);
    WizardKeysPump();
    shelltest::PressKey(VK_TAB);
    TavKeyInput(VK_SHIFT, FALSE);
    WizardKeysPump();
    // The walk ended on Repair, index 3, so one step back is index 2, the file list.
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), (int)visited[2]);
}

}  // namespace

namespace {

// Each button of the file-list page has its Alt key, which the menu bar's
// letters leave free: Alt+S selects files, Alt+M removes, Alt+R repairs.
TEST(WizardKeys, AltKeysPressTheFileListPageButtons) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    frame->SetActiveWindow();
    view->SetFocus();
    WizardKeysPump();
    // No files are given to the responder, so the file dialog of the S case adds none and the R
    // case still meets an empty list.
    apptest::Responder responder;
    apptest::ResponderScope scope(responder);
    const struct {
        WORD key;
        TavStdDialogKind kind;
        const wchar_t* box;
    } cases[] = {
        {'S', TAVSD_FILEOPEN, nullptr},
        {'M', TAVSD_MESSAGEBOX, L"Please select file to remove"},
        {'R', TAVSD_MESSAGEBOX, L"No file(s) added to repair."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((char)c.key);
        // Cleared for each case, so the size check below means exactly one dialog per key.
        responder.asked.clear();
        // Alt is pumped before the letter, so the letter arrives as an Alt combination and not as
        // plain typing.
        TavKeyInput(VK_MENU, TRUE);
        WizardKeysPump();
        shelltest::PressKey(c.key);
        TavKeyInput(VK_MENU, FALSE);
        WizardKeysPump();
        ASSERT_EQ(responder.asked.size(), 1u);
        EXPECT_EQ(responder.asked[0].kind, c.kind);
        if (c.box != nullptr) EXPECT_EQ(responder.asked[0].text, c.box);
    }
    // The captions show the keys.
    const std::pair<UINT, const wchar_t*> captions[] = {{CQuillonView::kSelectFilesId, L"&Select File(s)"},
                                                        {CQuillonView::kRemoveFilesId, L"Re&move File(s)"},
                                                        {CQuillonView::kRepairId, L"&Repair"},
                                                        {CQuillonView::kBackId, L"&Back"},
                                                        {CQuillonView::kStopId, L"S&top"},
                                                        {CQuillonView::kFinishId, L"F&inish"}};
    // The letter after the ampersand is the Alt key, and the six differ: S, M, R, B, T and I. Stop
    // uses T because Select has S. Back, Stop and Finish are read too, though Tab does not visit
    // them on this page.
    for (const auto& [id, caption] : captions) {
        CString text;
        view->GetDlgItem(id)->GetWindowText(text);
        EXPECT_EQ(std::wstring((LPCWSTR)text), caption);
    }
}

}  // namespace
