// A user tool: its icon to the clipboard and its launch without a shell.
#include "CustomizeTestSupport.h"

#include "ui/toolbars/RuzaUserTool.h"
#include "user/clipboard.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// These tests check what a user tool does outside its own window code: handing its icon to the
// clipboard, starting a program, and being stored with the whole tool list. The clipboard tests
// use hooks that record message boxes and make the clipboard fail on demand. The launch tests run
// a copied program in a temporary folder and judge by the files it leaves, since the program runs
// on its own after Launch returns. The storage test writes a manager's tools to memory and reads
// them back, whole and cut short.
std::vector<std::wstring> g_userToolBoxes;
// Answers as if the user had pressed OK, so a failing copy never waits for a click.
int UserToolRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT) {
    g_userToolBoxes.push_back(text);
    return IDOK;
}
// A clipboard filter that turns down whatever is handed over. The clipboard can still be opened,
// which makes this a later failure than a refused open.
BOOL UserToolRefuseData(UINT, HANDLE) { return FALSE; }

// Holds the message box hook and the clipboard settings for a test. They outlive a single test, so
// TearDown resets each of them even when an assertion has ended the test early.
class UserTool : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        previousBox = TavSetMessageBoxProc(&UserToolRecordBox);
        g_userToolBoxes.clear();
        TavResetClipboard();
    }
    void TearDown() override {
        TavSetMessageBoxProc(previousBox);
        TavSetClipboardFilter(nullptr);
        TavSetClipboardOpenRefused(FALSE);
        TavResetClipboard();
        ControlsTest::TearDown();
    }
    TAVMESSAGEBOXPROC previousBox = nullptr;
};

TEST_F(UserTool, TheIconGoesToTheClipboardOrTheFailureIsSaidAndAnswered) {
    struct Case {
        const char* name;
        BOOL openRefused;
        TAVCLIPBOARDFILTER filter;
        BOOL result;
        bool bitmapThere;
    };
    const Case cases[] = {
        {"copied", FALSE, nullptr, TRUE, true},
        {"clipboard held elsewhere", TRUE, nullptr, FALSE, false},
        {"hand-over refused", FALSE, &UserToolRefuseData, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a bitmap behind. Without this reset the failing cases would find
        // it and seem to have copied one.
        TavResetClipboard();
        g_userToolBoxes.clear();
        TavSetClipboardOpenRefused(c.openRefused);
        TavSetClipboardFilter(c.filter);
        CRuzaUserTool tool;
        EXPECT_EQ(tool.CopyIconToClipboard(), c.result);
        // Both hooks are off again before the checks, because the assertion on the box count can
        // leave the test in the middle of a round.
        TavSetClipboardOpenRefused(FALSE);
        TavSetClipboardFilter(nullptr);
        EXPECT_EQ(::IsClipboardFormatAvailable(CF_BITMAP) != FALSE, c.bitmapThere);
        if (c.result) {
            EXPECT_TRUE(g_userToolBoxes.empty());
        } else {
            // A failure is told once, with the same text whether the clipboard could not be opened
            // or refused the data.
            ASSERT_EQ(g_userToolBoxes.size(), 1u);
            EXPECT_EQ(g_userToolBoxes[0], L"Can't copy bitmap image into the clipboard!");
        }
    }
}

// A tool whose icon cannot be had: the copy fails on an exception.
class CUserToolThrowing : public CRuzaUserTool {
public:
    // The test sets neither a command nor an icon, so the copy has to ask for the default icon and
    // runs into this exception.
    HICON GetDefaultIcon() const override { AfxThrowMemoryException(); }
};

TEST_F(UserTool, AnExceptionWhileCopyingTheIconIsAnInternalError) {
    CUserToolThrowing tool;
    // The exception must not get out of the call: it becomes a FALSE result and a message
    // different from that of a plain clipboard failure.
    EXPECT_FALSE(tool.CopyIconToClipboard());
    ASSERT_EQ(g_userToolBoxes.size(), 1u);
    EXPECT_EQ(g_userToolBoxes[0], L"Toolbar internal error. Please contact your application vendor.");
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
}

// A folder of its own under the temporary folder, removed afterwards.
class UserToolLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("taviro_user_tool_" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left by an earlier run may carry the same
        // name; its old files would make Appears succeed too soon.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // Waits (a bounded while) for the started program to leave its file.
    static bool Appears(const fs::path& path) {
        // At most 500 waits of 10 ms, about five seconds in all, and it stops as soon as the file
        // is there.
        for (int i = 0; i < 500 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Looks once more, so a file that came during the last wait still counts.
        return fs::exists(path);
    }
    fs::path root;
};

TEST_F(UserToolLaunch, ArgumentsReachTheProgramUnreadByAShell) {
    // The program sits under a path with a space and a ';'.
    const fs::path folder = root / "my tools;bin";
    fs::create_directories(folder);
    const fs::path program = folder / "make files";
    // The program touch makes one file for each argument, so the file names show how the argument
    // text was split.
    fs::copy_file("/usr/bin/touch", program);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    const fs::path work = root / "work";
    fs::create_directories(work);

    CRuzaUserTool tool;
    tool.SetCommand(CString(program.wstring().c_str()));
    // The quotes group and are not passed on. The program should get two arguments, $(touch x) and
    // plain; splitting at every space would give three.
    tool.m_strArguments = _T("\"$(touch x)\" plain");
    // The file names are relative, so they land in this folder only if the program is started in
    // it.
    tool.m_strInitialDirectory = CString(work.wstring().c_str());
    ASSERT_TRUE(tool.Launch());
    // The program handles its arguments in order, so once the last one, plain, exists, the file
    // for the quoted one must be there too and the next checks need no waiting.
    ASSERT_TRUE(Appears(work / "plain"));
    EXPECT_TRUE(fs::exists(work / "$(touch x)")) << "the quoted argument is one file name";
    EXPECT_FALSE(fs::exists(work / "x")) << "no shell ran the substitution";

    // Nothing to run: FALSE, nothing started.
    CRuzaUserTool empty;
    // A tool without a command and one whose file does not exist both fail in the call itself, so
    // there is nothing to wait for.
    EXPECT_FALSE(empty.Launch());
    CRuzaUserTool missing;
    missing.SetCommand(CString((root / "no such program").wstring().c_str()));
    EXPECT_FALSE(missing.Launch());
}

// The stored tool list at its extremes: many tools and a very long path
// come back whole; the same list cut short anywhere is refused and the
// tools in use are kept.
TEST(StoredUserTools, TenThousandToolsAndAMegabytePath) {
    // Gives the bytes that SerializeTools writes. The archive is closed before the file is
    // measured, because its buffer reaches the file only then.
    auto store = [](CRuzaUserToolsManager& tools) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            tools.SerializeTools(ar);
            ar.Close();
        }
        std::vector<BYTE> bytes((size_t)file.GetLength());
        // Writing left the position at the end, where a read would give nothing.
        file.SeekToBegin();
        file.Read(bytes.data(), (UINT)bytes.size());
        return bytes;
    };
    // Takes the bytes by value, since the memory file works directly on the buffer it is given and
    // does not own it. Loading can fail by a FALSE result or by an exception, such as the archive
    // running out of data; both come out as FALSE.
    auto load = [](CRuzaUserToolsManager& tools, std::vector<BYTE> bytes) {
        CMemFile file(bytes.data(), (UINT)bytes.size());
        try {
            CArchive ar(&file, CArchive::load);
            const BOOL ok = tools.SerializeTools(ar);
            ar.Close();
            return ok;
        } catch (CException* e) {
            e->Delete();
            return FALSE;
        }
    };
    // 3 + 1048576 + 4 = 1048583 characters.
    const CString longPath = CString(_T("C:\\")) + CString(_T('p'), 1024 * 1024) + _T(".exe");
    std::vector<BYTE> image;
    {
        // The ids run from 1 to 10000, both included, which is exactly the number of tools made
        // below.
        CRuzaUserToolsManager many(0, 1, 10000);
        for (int i = 0; i < 10000; ++i) {
            CRuzaUserTool* tool = many.CreateNewTool();
            ASSERT_NE(tool, nullptr) << i;
            ASSERT_EQ(tool->GetCommandId(), (UINT)(1 + i)) << "the lowest free id";
            tool->m_strLabel.Format(_T("tool %d"), i);
        }
        EXPECT_EQ(many.CreateNewTool(), nullptr) << "the range is full";
        // A removed tool's id is the next one given.
        for (UINT gone : {5000u, 17u}) {
            // Only one id is free at a time: 5000 is taken again before 17 is given up. The new
            // tools go to the end of the list, so the one labelled "again 17" is the last.
            ASSERT_TRUE(many.RemoveTool(many.FindTool(gone)));
            CRuzaUserTool* again = many.CreateNewTool();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetCommandId(), gone);
            again->m_strLabel.Format(_T("again %u"), gone);
        }
        EXPECT_EQ(many.CreateNewTool(), nullptr);
        // The long text goes into the last tool, so a cut near the end of the image falls into
        // that tool's data.
        static_cast<CRuzaUserTool*>(many.GetUserTools().GetTail())->m_strArguments = longPath;
        image = store(many);
    }
    {
        CRuzaUserToolsManager loaded(0, 1, 10000);
        ASSERT_TRUE(load(loaded, image));
        ASSERT_EQ(loaded.GetUserTools().GetCount(), 10000);
        const auto* last = static_cast<CRuzaUserTool*>(loaded.GetUserTools().GetTail());
        EXPECT_EQ(last->m_strLabel, CString(_T("again 17")));
        EXPECT_EQ(last->m_strArguments.GetLength(), longPath.GetLength());
    }
    // Cut short at a few places, even inside the long path: refused, nothing lost.
    for (size_t cut : {size_t(0), size_t(1), image.size() / 2, image.size() - 1024, image.size() - 1}) {
        CRuzaUserToolsManager target(0, 1, 10000);
        // One tool is already in use, so a load that emptied the list before reading it through
        // would show up as a count of 0.
        target.CreateNewTool()->m_strLabel = _T("kept");
        std::vector<BYTE> part(image.begin(), image.begin() + (std::ptrdiff_t)cut);
        EXPECT_FALSE(load(target, part)) << cut;
        ASSERT_EQ(target.GetUserTools().GetCount(), 1) << cut;
        EXPECT_EQ(static_cast<CRuzaUserTool*>(target.GetUserTools().GetHead())->m_strLabel, CString(_T("kept")));
    }
    // A tool's own command may be a megabyte long: it is kept as given.
    CRuzaUserTool tool;
    tool.SetCommand(longPath);
    EXPECT_EQ(tool.GetCommand().GetLength(), longPath.GetLength());
}

}  // namespace
