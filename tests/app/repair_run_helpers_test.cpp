// The repair run's helpers: output folder names, listing and removing
// folders, the work folder, the message pump and the page rasteriser's start.
#include "app/QuillonView.h"
#include "app/RepairRun.h"
#include "core/fs.h"
#include "core/path.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

using apptest::ScratchDir;

namespace {

// Checks the helpers against real folders, links and processes: the folder tests lay out a scratch
// directory through its host paths, pass the same place to a helper as a Windows path, then look
// at what is on disk afterwards. Google Test builds a new fixture object for each test, so the
// directory is never shared between two of them. The rasteriser tests derive from this fixture and
// put a shell script in the directory as the child program, learning what happened from the files
// that script writes. The completion text and the message pump are checked in memory.
class RepairRunHelpersTest : public ::testing::Test {
protected:
    ScratchDir dir{"helpers"};
};

// A set makes the comparison independent of list order, but it also merges duplicates, so the
// caller checks the list's count separately.
std::set<std::wstring> Names(const CStringList& list) {
    std::set<std::wstring> names;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) names.insert((LPCWSTR)list.GetNext(pos));
    return names;
}

TEST_F(RepairRunHelpersTest, OutputFolderNamesCountPastFilesAndFolders) {
    const CString target = dir.Win() + L"\\";
    EXPECT_EQ(MakeUniqueFolderName(target, L"Z:\\in\\Report.pdf"), target + L"REPORT.PDF");
    dir.Touch("REPORT.PDF");          // a file of that name
    dir.MakeFolder("(1)REPORT.PDF");  // and a folder
    // The file holds the plain name and the folder holds (1), so the first free number is 2.
    // Asking only computes a name: the creation below still gets (2).
    EXPECT_EQ(MakeUniqueFolderName(target, L"Z:\\in\\Report.pdf"), target + L"(2)REPORT.PDF");

    // Creation takes the same rule and makes the folder.
    DWORD error = 0;
    const CString made = CreateOutputFolder(target, L"Z:\\elsewhere\\report.PDF", error);
    EXPECT_EQ(made, target + L"(2)REPORT.PDF");
    EXPECT_EQ(GetFileAttributesW(made), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
    // The folder just made now holds (2), so the same input name moves on to (3). The input's own
    // folder and letter case play no part, as names are compared in upper case.
    EXPECT_EQ(CreateOutputFolder(target, L"Z:\\x\\Report.pdf", error), target + L"(3)REPORT.PDF");

    // A target that does not exist: no folder, and the reason.
    EXPECT_EQ(CreateOutputFolder(target + L"missing\\", L"Z:\\x\\a.pdf", error), CString());
    EXPECT_EQ(error, (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(RepairRunHelpersTest, ListingTakesFilesOnlyAndLeavesLinkTargetsAlone) {
    ScratchDir outside("outside");
    outside.Touch("kept.txt");
    chmod(outside.Host("kept.txt").c_str(), 0444);
    dir.Touch("b.png");
    dir.Touch("a.png");
    chmod(dir.Host("a.png").c_str(), 0444);
    dir.MakeFolder("sub");
    ASSERT_EQ(symlink(outside.Host("kept.txt").c_str(), dir.Host("link.png").c_str()), 0);

    CStringList names;
    // An entry already in the list shows that listing appends and does not clear.
    names.AddTail(L"earlier");
    ListFilesInFolder(names, dir.Win());
    // The earlier entry plus a.png, b.png and link.png make four; the folder "sub" is left out,
    // while a link to a file counts as a file.
    ASSERT_EQ(names.GetCount(), 4);
    EXPECT_EQ(names.GetHead(), L"earlier");
    EXPECT_EQ(Names(names), (std::set<std::wstring>{L"earlier", L"a.png", L"b.png", L"link.png"}));
    // Listing order: the folder's, by name.
    POSITION pos = names.GetHeadPosition();
    names.GetNext(pos);
    EXPECT_EQ(names.GetNext(pos), L"a.png");
    // The listed file became writable; the link's target did not.
    EXPECT_EQ(GetFileAttributesW(dir.Win() + L"\\a.png"), (DWORD)FILE_ATTRIBUTE_NORMAL);
    struct stat st;
    ASSERT_EQ(stat(outside.Host("kept.txt").c_str(), &st), 0);
    // The mask covers the write bits of owner, group and others. Zero means the target kept its
    // 0444, although changing the mode through the link would have reached it.
    EXPECT_EQ(st.st_mode & 0222, 0u);

    CStringList none;
    ListFilesInFolder(none, dir.Win() + L"\\missing");
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(RepairRunHelpersTest, FolderTreeRemovalNeverFollowsLinks) {
    ScratchDir outside("outside");
    outside.MakeFolder("deep");
    outside.Touch("deep/precious.pdf");
    outside.Touch("file.txt");

    dir.MakeFolder("tree");
    dir.MakeFolder("tree/a");
    dir.MakeFolder("tree/a/b");
    dir.Touch("tree/a/b/x.jpeg");
    dir.Touch("tree/read-only.pdf");
    chmod(dir.Host("tree/read-only.pdf").c_str(), 0444);
    ASSERT_EQ(symlink(outside.Host("deep").c_str(), dir.Host("tree/a/to-folder").c_str()), 0);
    ASSERT_EQ(symlink(outside.Host("file.txt").c_str(), dir.Host("tree/to-file").c_str()), 0);
    // The dangling link must be removed as an entry in its own right: a check that follows links
    // would call it missing, and the folder could then not be removed because it is not empty.
    ASSERT_EQ(symlink(outside.Host("gone").c_str(), dir.Host("tree/dangling").c_str()), 0);

    EXPECT_TRUE(DeleteFolderTree(dir.Win() + L"\\tree\\"));
    EXPECT_EQ(access(dir.Host("tree").c_str(), F_OK), -1);
    EXPECT_EQ(access(outside.Host("deep/precious.pdf").c_str(), F_OK), 0);
    EXPECT_EQ(access(outside.Host("file.txt").c_str(), F_OK), 0);

    // A folder that is itself a link is refused whole.
    ASSERT_EQ(symlink(outside.Host("deep").c_str(), dir.Host("linked").c_str()), 0);
    EXPECT_FALSE(DeleteFolderTree(dir.Win() + L"\\linked"));
    EXPECT_EQ(access(outside.Host("deep/precious.pdf").c_str(), F_OK), 0);

    EXPECT_FALSE(DeleteFolderTree(L""));
    EXPECT_FALSE(DeleteFolderTree(dir.Win() + L"\\missing"));
    dir.Touch("plain.pdf");
    EXPECT_FALSE(DeleteFolderTree(dir.Win() + L"\\plain.pdf"));
    EXPECT_EQ(access(dir.Host("plain.pdf").c_str(), F_OK), 0);
}

// The run's folder is made in "Temp" beside the program where that can be
// written, else under the user's temporary folder; each is fresh, and what
// else "Temp" holds stays.
TEST_F(RepairRunHelpersTest, WorkFoldersGoBesideTheProgramWhereTheyCan) {
    ScratchDir temp("helpers-temp"), program("helpers-program"), blocked("helpers-blocked");
    // Stands in for the user's temporary folder, so the fallback lands in a directory whose
    // contents the test can check at the end.
    apptest::TempFolderOverride override(temp.Host());
    blocked.Touch("Temp");  // a file holds the name
    program.MakeFolder("Temp");
    program.Touch("Temp/kept.txt");
    const struct {
        const ScratchDir& program;
        const ScratchDir& parent;
        std::string sub;
    } cases[] = {{program, program, "\\Temp\\"}, {blocked, temp, "\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.Host());
        const CString folder = c.program.Win() + L"\\";
        // Both folders exist at once before either is removed, so the second call has to find a
        // different name.
        const CString first = CreateWorkFolder(folder), second = CreateWorkFolder(folder);
        ASSERT_FALSE(first.IsEmpty());
        EXPECT_NE(first, second);
        const CString parent = c.parent.Win() + CString(c.sub.c_str());
        // The 7 is the length of "Taviro-", so the comparison covers the parent and the fixed
        // prefix and leaves out the part that varies.
        EXPECT_EQ(first.Left(parent.GetLength() + 7), parent + L"Taviro-");
        EXPECT_EQ(first.Right(1), L"\\");
        EXPECT_EQ(GetFileAttributesW(first), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
        // Removed with its parent "Temp" when that is left empty.
        EXPECT_TRUE(RemoveWorkFolder(first, folder));
        EXPECT_TRUE(RemoveWorkFolder(second, folder));
        EXPECT_EQ(GetFileAttributesW(first), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(access(program.Host("Temp/kept.txt").c_str(), F_OK), 0);
    ScratchDir alone("helpers-alone");
    const CString made = CreateWorkFolder(alone.Win() + L"\\");
    ASSERT_EQ(made.Left(alone.Win().GetLength() + 6), alone.Win() + L"\\Temp\\");
    EXPECT_TRUE(RemoveWorkFolder(made, alone.Win() + L"\\"));
    // No "Temp" existed here beforehand, so removing the only work folder takes it away too;
    // above, kept.txt kept it in place.
    EXPECT_EQ(access(alone.Host("Temp").c_str(), F_OK), -1);
    // Listing with -A includes hidden names, so an exit status of 0 means the fallback folder
    // holds nothing at all.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + temp.Host() + "')\"").c_str()), 0);
    EXPECT_EQ(WithTrailingBackslash(L"Z:\\"), L"Z:\\");
    EXPECT_EQ(WithTrailingBackslash(L"\\\\server\\share"), L"\\\\server\\share\\");
}

// A stopped run's message names the Stop and counts what it left, with or
// without repaired files.
TEST(RepairRunCompletion, StoppedRunsNameTheStopAndCountTheFilesLeft) {
    const struct {
        int repaired, failed, stopped, notProcessed;
        const wchar_t* text;
    } cases[] = {
        {0, 0, 1, 2,
         L"File repair process was stopped. No file was repaired: 1 file(s) stopped, 2 file(s) not processed. "
         L"Target location:"},
        {2, 1, 0, 3,
         L"File repair process was stopped. 2 file(s) repaired, 1 file(s) failed, 3 file(s) not processed. "
         L"Repaired file(s) have been saved to the following location:"},
    };
    // A zero count is left out of the sentence: the first case has no "failed" part and the second
    // no "stopped" part. With nothing repaired, the closing words also change to "Target
    // location:".
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring((LPCWSTR)CompletionText(c.repaired, c.failed, RunEnd::Stopped, c.stopped,
                                                       c.notProcessed)),
                  c.text);
    }
}

TEST_F(RepairRunHelpersTest, PumpPassesQuitOnAndAsksTheRunToStop) {
    // The view's side of the pump: its stop flag, and a quit stops it.
    CQuillonView view;
    RunPumpContext context;
    // The callback captures the view and the context by reference, so both must outlive the
    // pumping. It copies the view's stop flag into the context.
    context.onQuit = [&] {
        view.RequestStop();
        context.bStop = view.IsStopRequested();
    };
    // A thread message belongs to no window, yet the pump must still take it off the queue; the
    // result 0 says no quit was met.
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 7, 0, 0);
    EXPECT_EQ(PumpMessages(&context, 0), 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(view.IsStopRequested());

    PostQuitMessage(3);
    EXPECT_EQ(PumpMessages(&context, 0), 1);
    EXPECT_TRUE(view.IsStopRequested());
    // The pump leaves the quit in the queue with its exit code 3 for the outer loop. Removing it
    // here also keeps it from reaching later tests on this thread.
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

// A stand-in rasteriser that writes each argument it got on a line of its
// own, then waits as long as asked.
class RasteriserArgumentsTest : public RepairRunHelpersTest {
protected:
    void SetUp() override {
        // "args" is rewritten on each start, so it holds the latest call only. "finished" is
        // written after the sleep, so it appears only if the script ran to its end.
        script = dir.Win() + L"\\Halvex.exe";
        dir.Write("Halvex.exe", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + dir.Host("args") +
                                    "\"\nsleep \"${HALVEX_TEST_SLEEP:-0}\"\necho done > \"" + dir.Host("finished") + "\"\n");
        chmod(dir.Host("Halvex.exe").c_str(), 0755);
    }
    std::string Arguments() const { return apptest::ReadHostFile(dir.Host("args")); }
    CString script;
};

TEST_F(RasteriserArgumentsTest, PathsArriveWholeAsSeparateArguments) {
    // The script only prints its arguments, so none of these paths has to exist. The cases cover
    // spaces, non-Latin letters, quotes, a final backslash that could swallow a closing quote, and
    // great length.
    const CString longName(L'x', 600);
    const struct {
        CString input, output;
    } cases[] = {
        {L"Z:\\tmp\\plain.pdf", L"Z:\\tmp\\out folder.pdf"},
        {L"Z:\\tmp\\\u0433\u043e\u0434 \u65e5\u672c.pdf", L"Z:\\tmp\\\u00e9t\u00e9"},
        {L"Z:\\tmp\\say \"hi\".pdf", L"Z:\\tmp\\trailing\\"},
        {L"Z:\\tmp\\" + longName + L".pdf", L"Z:\\tmp\\" + longName},
    };
    for (const auto& c : cases) {
        // The stop callback always declines, so the call returns once the script has ended and
        // "args" is complete.
        EXPECT_EQ(RunRasteriser(script, c.input, c.output, NULL, [] { return FALSE; }), RasteriserEnd::Exited);
        EXPECT_EQ(Arguments(), "ostrelposter\n" + TavNarrowUtf8((LPCWSTR)c.input) + "\n" +
                                   TavNarrowUtf8((LPCWSTR)c.output) + "\n");
    }
    EXPECT_EQ(RunRasteriser(dir.Win() + L"\\none.exe", L"a", L"b", NULL, [] { return FALSE; }),
              RasteriserEnd::NotStarted);
}

TEST_F(RasteriserArgumentsTest, StopEndsTheChildProcess) {
    setenv("HALVEX_TEST_SLEEP", "30", 1);
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    // The first query lets the child run on and the second stops it; a count of exactly 2 shows
    // that the callback is not asked again after it has said stop.
    const RasteriserEnd end = RunRasteriser(script, L"Z:\\a.pdf", L"Z:\\b", NULL, [&] { return ++asked >= 2; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Cleared before the checks, since later children would inherit the 30-second sleep.
    unsetenv("HALVEX_TEST_SLEEP");
    EXPECT_EQ(end, RasteriserEnd::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_LT(seconds, 20.0);  // not the child's 30 seconds
    EXPECT_EQ(access(dir.Host("finished").c_str(), F_OK), -1);
}

}  // namespace
