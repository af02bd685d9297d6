// The wizard driven as a user would, headless, through the standard-dialog
// responder: it starts and opens the file selection by itself, damaged files
// are chosen, a target folder, the repair runs with the page rasteriser,
// every row is read, the completion message is dismissed and every written
// file is checked with qpdf and pdfinfo; then a run stopped in the middle,
// and closing refused while busy and confirmed after.
#include "app/MainFrame.h"
#include "app/QuillonApp.h"
#include "app/RepairRun.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/app/WizardTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace apptest;

namespace {

// Exit status of a command on a file, its output kept.
int Check(const std::string& command, const std::string& hostPath, std::string& output) {
    const std::string outFile = hostPath + ".check.txt";
    const int status = std::system((command + " '" + hostPath + "' > '" + outFile + "' 2>&1").c_str());
    output = ReadHostFile(outFile);
    std::remove(outFile.c_str());
    return status;
}

int PdfPages(const std::string& pdfinfoOutput) {
    const size_t at = pdfinfoOutput.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(pdfinfoOutput.c_str() + at + 6);
}

int Count(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return (int)std::count(texts.begin(), texts.end(), text);
}

TEST(WizardEndToEnd, RepairStopAndCloseAsAUser) {
    ScratchDir in("e2e-in"), out("e2e-out"), temp("e2e-temp");
    TempFolderOverride tempOverride(temp.Host());
    const int pages[] = {3, 1, 12};
    const char* names[] = {"Alpha report.pdf", "beta.pdf", "\xc3\xa9t\xc3\xa9.PDF"};
    std::vector<std::wstring> files;
    for (int i = 0; i < 3; ++i) {
        WriteDamagedPdf(in.Host(names[i]), pages[i], 3000, i + 1);
        files.push_back((LPCWSTR)in.Win(names[i]));
    }
    Responder responder;
    ResponderScope responderScope(responder);
    responder.files = files;
    CompletionWatcher completion;

    // Start: the main window, then the file selection without a word from
    // the user.
    CMainFrame* frame = shelltest::StartWizard();
    ASSERT_NE(frame, nullptr);
    PumpAll();
    EXPECT_EQ(responder.Count(TAVSD_FILEOPEN), 1);
    const HWND hwndFrame = frame->GetSafeHwnd();  // the frame object goes with its window
    CQuillonView* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetFileList().GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::wstring(view->GetFileList().GetItemText(i, 0)), files[i]);
    view->SetRasteriserPath(TavPathFromPosix(std::string(taviro_test::kBinaryDir) + "/app/Halvex.exe").c_str());

    // Repair from the menu; trying to close the program during the run.
    responder.files.clear();
    responder.folder = (LPCWSTR)out.Win();
    bool closeTried = false;
    {
        RunProbe probe([&] {
            if (closeTried || !view->IsBusy()) return;
            closeTried = true;
            frame->SendMessage(WM_CLOSE);
        });
        frame->SendMessage(WM_COMMAND, CQuillonView::kMenuRepair, 0);
        PumpAll();
    }
    ASSERT_TRUE(closeTried);
    ASSERT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_EQ(Count(responder.Boxes(), L"Please stop current process"), 1);
    EXPECT_EQ(Count(responder.Boxes(), L"Do you want to close the software ?"), 0);

    const CString target = out.Win() + L"\\";
    EXPECT_EQ(view->GetTargetFolder(), target);
    EXPECT_EQ(completion.shown, (std::vector<std::wstring>{(LPCWSTR)target}));
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        CString upper(TavWidenUtf8(names[i]).c_str());
        upper.MakeUpper();
        EXPECT_EQ(rows[i].source, files[i]);
        EXPECT_EQ(rows[i].status, L"Done");
        EXPECT_TRUE(rows[i].done);
        EXPECT_GT(rows[i].percent, 0);
        EXPECT_EQ(rows[i].link, (LPCWSTR)(target + upper));
        EXPECT_EQ(rows[i].statusColor, CQuillonView::kDoneColor);
        EXPECT_EQ(rows[i].linkColor, CQuillonView::kLinkColor);
        // The repaired file and its two image-based copies, each a sound
        // document with every page.
        const std::string folder = out.Host(TavNarrowUtf8((LPCWSTR)upper));
        for (const std::string suffix : {"", "_Rep1.pdf", "_Rep2.pdf"}) {
            const std::string path = folder + "/" + names[i] + suffix;
            SCOPED_TRACE(path);
            std::string output;
            EXPECT_EQ(Check("qpdf --check", path, output), 0) << output;
            EXPECT_EQ(Check("pdfinfo", path, output), 0) << output;
            EXPECT_EQ(PdfPages(output), pages[i]);
        }
    }
    EXPECT_TRUE(view->GetDlgItem(CQuillonView::kBackId)->IsWindowVisible());
    EXPECT_TRUE(view->GetDlgItem(CQuillonView::kFinishId)->IsWindowVisible());
    CStringList left;
    ListFilesInFolder(left, temp.Win());
    EXPECT_TRUE(left.IsEmpty());

    // Back, a larger file in the middle, and Stop while it is repaired
    // (without the rasteriser, to keep it short).
    view->SendMessage(WM_COMMAND, CQuillonView::kBackId, 0);
    // Many small pages: the engine's first steps last several of the
    // probe's 10 ms ticks even on a busy machine.
    WriteDamagedPdf(in.Host("big.pdf"), 4000, 2000, 9);
    WriteDamagedPdf(in.Host("gamma.pdf"), 2, 3000, 10);
    view->GetFileList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    view->SendMessage(WM_COMMAND, CQuillonView::kRemoveFilesId, 0);
    responder.files = {(LPCWSTR)in.Win("big.pdf"), (LPCWSTR)in.Win("gamma.pdf")};
    frame->SendMessage(WM_COMMAND, CQuillonView::kMenuSelectFiles, 0);
    responder.files.clear();
    ASSERT_EQ(view->GetFileList().GetItemCount(), 4);
    ASSERT_EQ(std::wstring(view->GetFileList().GetItemText(2, 0)), (LPCWSTR)in.Win("big.pdf"));
    view->SetRasteriserPath(in.Win("no-rasteriser.exe"));
    ScratchDir out2("e2e-out2");
    responder.folder = (LPCWSTR)out2.Win();
    bool stopped = false;
    {
        RunProbe probe([&] {
            const std::vector<RowView> now = ReadRows(*view);
            if (stopped || now.size() != 4 || !EngineInEarlySteps(now[2].status)) return;
            stopped = true;
            view->SendMessage(WM_COMMAND, CQuillonView::kStopId, 0);
        }, RunProbe::kEveryMessage);
        frame->SendMessage(WM_COMMAND, CQuillonView::kMenuRepair, 0);
        PumpAll();
    }
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Count(responder.Boxes(), L"Are you sure you want to stop the saving process ?"), 1);
    const std::vector<RowView> stoppedRows = ReadRows(*view);
    ASSERT_EQ(stoppedRows.size(), 4u);
    EXPECT_EQ(stoppedRows[0].status, L"Done");
    EXPECT_EQ(stoppedRows[1].status, L"Done");
    EXPECT_EQ(stoppedRows[2].status, L"Stopped");
    EXPECT_EQ(stoppedRows[2].statusColor, CQuillonView::kFailedColor);
    EXPECT_EQ(stoppedRows[3].status, L"Not processed");
    EXPECT_EQ(stoppedRows[3].statusColor, CQuillonView::kPendingColor);
    EXPECT_EQ(GetFileAttributesW(out2.Win() + L"\\BIG.PDF"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(completion.shown.size(), 2u);

    // Finish: the close is confirmed now, and the program ends.
    view->SendMessage(WM_COMMAND, CQuillonView::kFinishId, 0);
    PumpAll();
    EXPECT_EQ(Count(responder.Boxes(), L"Do you want to close the software ?"), 1);
    EXPECT_FALSE(::IsWindow(hwndFrame));
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
