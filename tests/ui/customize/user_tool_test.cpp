// A user tool: its icon to the clipboard and its launch without a shell.
#include "CustomizeTestSupport.h"

#include "ui/customize/RuzaUserTool.h"
#include "user/clipboard.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::wstring> g_userToolBoxes;
int UserToolRecordBox(HWND, LPCTSTR text, LPCTSTR, UINT) {
    g_userToolBoxes.push_back(text);
    return IDOK;
}
BOOL UserToolRefuseData(UINT, HANDLE) { return FALSE; }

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
        TavResetClipboard();
        g_userToolBoxes.clear();
        TavSetClipboardOpenRefused(c.openRefused);
        TavSetClipboardFilter(c.filter);
        CRuzaUserTool tool;
        EXPECT_EQ(tool.CopyIconToClipboard(), c.result);
        TavSetClipboardOpenRefused(FALSE);
        TavSetClipboardFilter(nullptr);
        EXPECT_EQ(::IsClipboardFormatAvailable(CF_BITMAP) != FALSE, c.bitmapThere);
        if (c.result) {
            EXPECT_TRUE(g_userToolBoxes.empty());
        } else {
            ASSERT_EQ(g_userToolBoxes.size(), 1u);
            EXPECT_EQ(g_userToolBoxes[0], L"Can't copy bitmap image into the clipboard!");
        }
    }
}

// A folder of its own under the temporary folder, removed afterwards.
class UserToolLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("taviro_user_tool_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // Waits (a bounded while) for the started program to leave its file.
    static bool Appears(const fs::path& path) {
        for (int i = 0; i < 500 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(path);
    }
    fs::path root;
};

TEST_F(UserToolLaunch, ArgumentsReachTheProgramUnreadByAShell) {
    // The program sits under a path with a space and a ';'.
    const fs::path folder = root / "my tools;bin";
    fs::create_directories(folder);
    const fs::path program = folder / "make files";
    fs::copy_file("/usr/bin/touch", program);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    const fs::path work = root / "work";
    fs::create_directories(work);

    CRuzaUserTool tool;
    tool.SetCommand(CString(program.wstring().c_str()));
    tool.m_strArguments = _T("\"$(touch x)\" plain");
    tool.m_strInitialDirectory = CString(work.wstring().c_str());
    ASSERT_TRUE(tool.Launch());
    ASSERT_TRUE(Appears(work / "plain"));
    EXPECT_TRUE(fs::exists(work / "$(touch x)")) << "the quoted argument is one file name";
    EXPECT_FALSE(fs::exists(work / "x")) << "no shell ran the substitution";

    // Nothing to run: FALSE, nothing started.
    CRuzaUserTool empty;
    EXPECT_FALSE(empty.Launch());
    CRuzaUserTool missing;
    missing.SetCommand(CString((root / "no such program").wstring().c_str()));
    EXPECT_FALSE(missing.Launch());
}

}  // namespace
