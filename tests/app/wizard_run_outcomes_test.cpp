// What a run tells and where it writes: the completion message counts the
// repaired and failed files, a name too long for its image copies says so
// in its row, the temporary images stay in the run's own folder (the
// program's folder may be read-only), and the grid scrolls by wheel and
// scroll bar, and takes clicks and Ctrl+C, while the engine works.
#include "app/RepairRun.h"
#include "core/path.h"
#include "tests/app/WizardViewFixture.h"
#include "tests/TestPaths.h"
#include "user/clipboard.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace apptest;

namespace {

// A stand-in rasteriser writing two small page images for every call, and
// a line for each call.
std::string ImageRasteriserScript(const std::string& callsFile) {
    return "#!/bin/sh\n"
           "printf '%s\\n' \"$2\" >> '" + callsFile + "'\n"
           "out=$(printf '%s' \"$3\" | sed 's/^[Zz]://; s#\\\\#/#g')\n"
           "mkdir -p \"$out\"\n"
           "printf 'P6\\n2 2\\n255\\n\\377\\0\\0\\0\\377\\0\\0\\0\\377\\377\\377\\377' > \"$out/page-1.ppm\"\n"
           "cp \"$out/page-1.ppm\" \"$out/page-2.ppm\"\n";
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class WizardRunOutcomesTest : public WizardViewFixture {};

TEST_F(WizardRunOutcomesTest, CompletionMessageCountsRepairedAndFailedFiles) {
    WriteDamagedPdf(dir.Host("good.pdf"), 2);
    WriteDamagedPdf(dir.Host("also good.pdf"), 2, 1500, 2);
    dir.Write("empty.pdf", "");
    const std::wstring kAllDone =
        L"File repair process is completed. Repaired file(s) have been saved to the following location:";
    const struct {
        const char* what;
        std::vector<std::string> files;
        bool readOnlyTarget;
        std::wstring text;
    } cases[] = {
        {"all repaired", {"good.pdf", "also good.pdf"}, false, kAllDone},
        {"one of three failed",
         {"good.pdf", "empty.pdf", "also good.pdf"},
         false,
         L"File repair process is completed. 2 file(s) repaired, 1 file(s) failed. Repaired file(s) have been saved "
         L"to the following location:"},
        {"read-only target",
         {"good.pdf", "also good.pdf"},
         true,
         L"File repair process is completed. No file could be repaired: 2 file(s) failed. Target location:"},
        {"nothing to repair",
         {"empty.pdf"},
         false,
         L"File repair process is completed. No file could be repaired: 1 file(s) failed. Target location:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->GetFileList().DeleteAllItems();
        if (view->GetPage() != CQuillonView::kFileListPage) Command(CQuillonView::kBackId);
        ScratchDir target("outcome-target");
        CString targetFolder = target.Win();
        if (c.readOnlyTarget) {
            chmod(target.Host().c_str(), 0555);
            // Permissions do not stop the super-user: a folder nobody may
            // make anything in.
            if (geteuid() == 0) targetFolder = L"Z:\\proc";
        }
        completion.texts.clear();
        for (const auto& f : c.files) {
            responder.files = {(LPCWSTR)dir.Win(f)};
            Command(CQuillonView::kSelectFilesId);
        }
        responder.files.clear();
        responder.folder = (LPCWSTR)targetFolder;
        Command(CQuillonView::kRepairId);
        PumpAll();
        ASSERT_EQ(completion.texts.size(), 1u);
        EXPECT_EQ(completion.texts[0], c.text);
        EXPECT_EQ(view->GetRepairedCount() + view->GetFailedCount(), (int)c.files.size());
    }
}

TEST_F(WizardRunOutcomesTest, NameTooLongForItsImageCopiesSaysSoInItsRow) {
    dir.Write("Halvex.exe", ImageRasteriserScript(dir.Host("calls")));
    chmod(dir.Host("Halvex.exe").c_str(), 0755);
    view->SetRasteriserPath(dir.Win("Halvex.exe"));
    std::string accented;
    for (int i = 0; i < 123; ++i) accented += "\xc3\xa9";
    const struct {
        std::string name;
        bool copies;
    } cases[] = {
        {std::string(242, 'f') + ".pdf", true},    // its copies' names are 255 bytes
        {std::string(243, 'g') + ".pdf", false},   // 256 bytes
        {accented + ".pdf", false},                // 127 characters, 259 bytes
    };
    std::vector<std::wstring> files;
    for (const auto& c : cases) {
        WriteDamagedPdf(dir.Host(c.name), 2);
        files.push_back(TavWidenUtf8(dir.Host(c.name)));
    }
    Repair(files);
    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    int calls = 0;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CString upper(TavWidenUtf8(cases[i].name).c_str());
        upper.MakeUpper();
        const std::string folder = out.Host(TavNarrowUtf8((LPCWSTR)upper)) + "/";
        EXPECT_EQ(access((folder + cases[i].name).c_str(), F_OK), 0);
        if (cases[i].copies) {
            EXPECT_EQ(rows[i].status, L"Done");
            EXPECT_EQ(access((folder + cases[i].name + "_Rep1.pdf").c_str(), F_OK), 0);
            calls += 2;
        } else {
            EXPECT_EQ(rows[i].status, L"Done (no image copies: file name too long)");
            EXPECT_EQ(rows[i].statusColor, CQuillonView::kDoneColor);
        }
    }
    // The rasteriser ran only for the names whose copies fit.
    EXPECT_EQ(Occurrences(ReadHostFile(dir.Host("calls")), "\n"), calls);
}

// The wizard started from a read-only folder, as an installed program is:
// the image step still writes both copies, page by page, and nothing lands
// beside the program.
TEST(WizardReadOnlyProgramFolder, ImageCopiesAreMadeAndNothingIsWrittenBesideTheProgram) {
    ScratchDir program("ro-program"), in("ro-in"), out("ro-out"), temp("ro-temp"), runtime("ro-run");
    ASSERT_EQ(std::system((std::string("cp '") + taviro_test::kWizardProbe + "' '" + program.Host("wizard") + "'").c_str()), 0);
    program.Write("Halvex.exe", ImageRasteriserScript(in.Host("calls")));
    chmod(program.Host("Halvex.exe").c_str(), 0755);
    chmod(program.Host().c_str(), 0555);
    WriteDamagedPdf(in.Host("a.pdf"), 2);
    // The super-user may write there all the same: the program then runs as
    // a user of no rights, and whatever is made in the folder, even for a
    // moment, is seen.
    std::string asUser;
    if (geteuid() == 0) {
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        for (const ScratchDir* open : {&in, &out, &temp, &runtime}) chmod(open->Host().c_str(), 0777);
    }
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, program.Host().c_str(), IN_CREATE | IN_MOVED_TO), 0);

    const std::string command = "cd / && env -u DISPLAY WIZARD_PROBE=run WIZARD_PROBE_FILES='" + in.Host("a.pdf") +
                                "' WIZARD_PROBE_TARGET='" + out.Host() + "' TMPDIR='" + temp.Host() +
                                "' XDG_RUNTIME_DIR='" + runtime.Host() + "' TAVIRO_REGISTRY='" +
                                runtime.Host("registry.db") + "' timeout 120 " + asUser + "'" + program.Host("wizard") + "' > '" +
                                runtime.Host("output") + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadHostFile(runtime.Host("output"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("row Done\n"), std::string::npos) << output;
    EXPECT_EQ(Occurrences(ReadHostFile(in.Host("calls")), "\n"), 2);
    for (const char* copy : {"A.PDF/a.pdf_Rep1.pdf", "A.PDF/a.pdf_Rep2.pdf"}) {
        SCOPED_TRACE(copy);
        const std::string pdf = ReadHostFile(out.Host(copy));
        EXPECT_EQ(Occurrences(pdf, "/DCTDecode"), 2);  // both pages, each with its image
    }
    char events[4096];
    const ssize_t created = read(watch, events, sizeof events);
    close(watch);
    EXPECT_LE(created, 0) << "something was made beside the program";
    ASSERT_EQ(std::system(("ls -A '" + program.Host() + "' > '" + runtime.Host("listing") + "'").c_str()), 0);
    EXPECT_EQ(ReadHostFile(runtime.Host("listing")), "Halvex.exe\nwizard\n");
    ASSERT_EQ(std::system(("ls -A '" + temp.Host() + "' > '" + runtime.Host("listing") + "'").c_str()), 0);
    EXPECT_EQ(ReadHostFile(runtime.Host("listing")), "");
}

// While the engine works the grid is used as ever: the wheel and its scroll
// bar move it, a click selects a cell and Ctrl+C copies it.
TEST_F(WizardRunOutcomesTest, GridScrollsSelectsAndCopiesWhileTheEngineWorks) {
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    std::vector<std::wstring> files;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(100 + i) + ".pdf";
        WriteDamagedPdf(dir.Host(name), 40, 3000, (unsigned)i + 1);
        files.push_back(TavWidenUtf8(dir.Host(name)));
    }
    CRuzaGridCtrl& grid = view->GetGrid();
    int step = 0, wheelFrom = -1, wheelTo = -1, barFrom = -1, barTo = -1;
    std::wstring selected, copied;
    auto position = [&] {
        CScrollBar* bar = grid.GetScrollBarCtrl(SB_VERT);
        return bar != nullptr ? bar->GetScrollPos() : -1;
    };
    // Some row shows the engine at work.
    auto engineWorks = [&] {
        for (const RowView& r : ReadRows(*view))
            if (r.status.rfind(L"Opening File", 0) == 0 ||
                (r.status.rfind(L"Step ", 0) == 0 && r.status != L"Step 5 of 5 "))
                return true;
        return false;
    };
    RunProbe probe([&] {
        if (!view->IsBusy() || step > 5 || !engineWorks()) return;
        CRect rect;
        grid.GetWindowRect(&rect);
        CScrollBar* bar = grid.GetScrollBarCtrl(SB_VERT);
        if (bar == nullptr) return;
        CRect rectBar;
        bar->GetWindowRect(&rectBar);
        switch (step) {
        case 0:
            view->SetFocus();  // the wheel goes to the focus
            wheelFrom = position();
            TavMouseInput(MOUSEEVENTF_MOVE, rect.left + 100, rect.top + 100);
            TavMouseInput(MOUSEEVENTF_WHEEL, rect.left + 100, rect.top + 100, (DWORD)(-WHEEL_DELTA * 2));
            ++step;
            break;
        case 1:
            wheelTo = position();
            barFrom = wheelTo;
            // To the bar's track just above its lower arrow. The mouse may
            // rest on a cut-off cell whose tip holds the mouse: as a hand
            // does, it moves first and presses once the move is taken.
            TavMouseInput(MOUSEEVENTF_MOVE, rectBar.CenterPoint().x, rectBar.bottom - rectBar.Width() - 3);
            ++step;
            break;
        case 2:
            // A page down.
            TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
            TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
            ++step;
            break;
        case 3:
            barTo = position();
            // A click on a cell of the source column.
            TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, rect.left + 60, rect.top + 60);
            TavMouseInput(MOUSEEVENTF_LEFTUP, rect.left + 60, rect.top + 60);
            ++step;
            break;
        case 4:
            if (CRuzaGridRow* row = grid.GetCurSel()) selected = (LPCWSTR)row->GetItem(0)->GetLabel();
            TavKeyInput(VK_CONTROL, TRUE);
            TavKeyInput('C', TRUE);
            TavKeyInput('C', FALSE);
            TavKeyInput(VK_CONTROL, FALSE);
            ++step;
            break;
        case 5:
            if (::OpenClipboard(NULL)) {
                TavReadClipboardText((HGLOBAL)::GetClipboardData(CF_UNICODETEXT), &copied);
                ::CloseClipboard();
            }
            ++step;
            break;
        default:
            break;
        }
    });
    Repair(files);
    ASSERT_EQ(step, 6);
    EXPECT_EQ(wheelFrom, 0);
    EXPECT_GT(wheelTo, wheelFrom);
    EXPECT_GT(barTo, barFrom);
    EXPECT_FALSE(selected.empty()) << "the click selected a row";
    EXPECT_EQ(copied.rfind(selected, 0), 0u) << "copied: " << TavNarrowUtf8(copied);
    // The grid did not follow the run by itself: the end of the run leaves
    // it where the user put it.
    EXPECT_EQ(position(), barTo);
}

}  // namespace
