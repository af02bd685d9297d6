// The file dialog as the wizard opens it: in the folder of the files chosen
// last, and over a window already drawn whole.
#include "tests/app/WizardViewFixture.h"
#include "app/WizardMessages.h"

using namespace apptest;

namespace {

class WizardFileDialogTest : public WizardViewFixture {};

TEST_F(WizardFileDialogTest, ReopensInTheLastFolderUsed) {
    dir.MakeFolder("first");
    dir.MakeFolder("second");
    auto initialDirs = [&] {
        std::vector<std::wstring> dirs;
        for (const TAVSTDDIALOG& rq : responder.asked)
            if (rq.kind == TAVSD_FILEOPEN) dirs.push_back(rq.initialDir);
        return dirs;
    };
    Select({(LPCWSTR)dir.Win("first\\a.pdf")});
    Select({});  // cancelled: the folder stays
    Select({(LPCWSTR)dir.Win("second\\b.pdf"), (LPCWSTR)dir.Win("second\\c.pdf")});
    Select({});
    Select({L"Z:\\d.pdf"});
    Select({});
    const std::vector<std::wstring> dirs = initialDirs();
    ASSERT_EQ(dirs.size(), 6u);
    const std::wstring first = (LPCWSTR)dir.Win("first") + std::wstring(L"\\");
    const std::wstring second = (LPCWSTR)dir.Win("second") + std::wstring(L"\\");
    EXPECT_NE(dirs[0], first);  // the home folder at first
    EXPECT_EQ(dirs[1], first);
    EXPECT_EQ(dirs[2], first);
    EXPECT_EQ(dirs[3], second);
    EXPECT_EQ(dirs[5], L"Z:\\");  // a drive root keeps its backslash
}

// Before any file was chosen the dialog opens in the user's home folder, not
// in the folder the program was started from.
TEST_F(WizardFileDialogTest, OpensFirstInTheHomeFolder) {
    dir.MakeFolder("home");
    dir.MakeFolder("started-here");
    const char* oldHome = getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", dir.Host("home").c_str(), 1);
    WCHAR szOldCwd[MAX_PATH * 4] = {0};
    ::GetCurrentDirectoryW(MAX_PATH * 4, szOldCwd);
    ::SetCurrentDirectoryW(dir.Win("started-here"));
    Select({});
    ::SetCurrentDirectoryW(szOldCwd);
    if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    ASSERT_EQ(responder.asked.size(), 1u);
    EXPECT_EQ(responder.asked[0].kind, TAVSD_FILEOPEN);
    EXPECT_EQ(responder.asked[0].initialDir, (LPCWSTR)dir.Win("home") + std::wstring(L"\\"));
}

// Asked at start, the dialog comes over a frame whose file list and its
// header are drawn: nothing of them waits to be painted.
TEST_F(WizardFileDialogTest, StartDialogComesOverADrawnWindow) {
    struct Seen {
        bool asked = false;
        bool listPending = true, headerPending = true;
        HWND list = NULL;
    } seen;
    seen.list = view->GetFileList().GetSafeHwnd();
    frame->ShowWindow(SW_SHOW);
    PumpAll();
    // Everything marked for painting again, as a new window is.
    frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    TAVSTDDIALOGPROC previous = TavSetStdDialogResponder(
        [](const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
            auto* s = static_cast<Seen*>(data);
            if (rq->kind != TAVSD_FILEOPEN || rq->hwndDialog != NULL) return TAVSD_SHOW;
            s->asked = true;
            s->listPending = ::GetUpdateRect(s->list, NULL, FALSE) != FALSE;
            const HWND header = ::GetDlgItem(s->list, 0);
            s->headerPending = header == NULL || ::GetUpdateRect(header, NULL, FALSE) != FALSE;
            a->result = IDCANCEL;
            return TAVSD_ANSWERED;
        },
        &seen);
    view->SendMessage(UM_START_SELECT, 0, 0);
    TavSetStdDialogResponder(previous, &responder);
    ASSERT_TRUE(seen.asked);
    EXPECT_FALSE(seen.listPending);
    EXPECT_FALSE(seen.headerPending);
}

// The list paints its whole client, over its header, whenever it is laid
// out; the header is marked to be drawn again after it.
TEST_F(WizardFileDialogTest, FileListHeaderIsDrawnAgainAfterALayout) {
    frame->ShowWindow(SW_SHOW);
    PumpAll();
    const HWND header = ::GetDlgItem(view->GetFileList().GetSafeHwnd(), 0);
    ASSERT_NE(header, (HWND)NULL);
    ASSERT_FALSE(::GetUpdateRect(header, NULL, FALSE));
    frame->MoveWindow(0, 0, 900, 600);
    EXPECT_TRUE(::GetUpdateRect(view->GetFileList().GetSafeHwnd(), NULL, FALSE));
    EXPECT_TRUE(::GetUpdateRect(header, NULL, FALSE));
}

}  // namespace
