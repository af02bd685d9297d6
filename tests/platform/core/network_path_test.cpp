// Folders on mounted network shares: remote drives and network names.
#include "core/file.h"
#include "core/fs.h"
#include "core/netshare.h"
#include "core/path.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Stands in for a mounted share without mounting anything: an ordinary temporary folder plays the
// share, and a mount table written by the test says what file system it is on. SetUp makes the
// folder and one small file; each test then supplies its own table.
class NetworkPath : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/netpathXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        share_ = dir_ + "/nas";
        fs::create_directories(share_ + "/sub");
        std::ofstream(share_ + "/a.pdf") << "%PDF-1.4";
        table_ = dir_ + "/mountinfo";
        // A mapping for N: inherited from the environment would change the results, so it is
        // cleared here and again in TearDown.
        unsetenv("TAVIRO_DRIVE_N");
    }
    void TearDown() override {
        // The table path is process-wide state, so it is reset before the folder holding the table
        // is deleted.
        TavSetMountInfoPath(nullptr);
        unsetenv("TAVIRO_DRIVE_N");
        // With an error code remove_all does not throw, so a failed cleanup cannot abort the run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A mount table: the root on a local disk and the given lines.
    void WriteTable(const std::string& lines) {
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before its path is handed over. Each call replaces the previous table.
        std::ofstream(table_) << "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n" << lines;
        TavSetMountInfoPath(table_.c_str());
    }
    // One row in the mountinfo layout: the mount folder is the fifth field, and the file system
    // type and source follow the lone hyphen.
    std::string Line(const std::string& point, const std::string& type, const std::string& source) {
        return "90 21 0:50 / " + point + " rw,relatime shared:40 - " + type + " " + source + " rw\n";
    }
    std::wstring W(const std::string& s) { return TavWidenUtf8(s); }
    // The Windows form of the share's host path, still with forward slashes: /tmp/x/nas becomes
    // Z:/tmp/x/nas.
    std::wstring WinShare() { return L"Z:" + W(share_); }

    std::string dir_, share_, table_;
};

// A failed call gives a text no path can equal, so it shows up as a plain mismatch.
std::wstring FullName(const std::wstring& path) {
    wchar_t buf[MAX_PATH];
    return GetFullPathNameW(path.c_str(), MAX_PATH, buf, nullptr) ? buf : L"<fail>";
}

} // namespace

TEST_F(NetworkPath, SharesAreRemoteAndGoByTheirNetworkNames) {
    WriteTable(Line(share_, "cifs", "//fileserver/docs"));
    std::wstring winShare = WinShare();
    for (wchar_t& c : winShare)
        if (c == L'/') c = L'\\';

    EXPECT_EQ(GetDriveTypeW(L"Z:\\"), (UINT)DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeW((winShare + L"\\").c_str()), (UINT)DRIVE_REMOTE);
    EXPECT_EQ(GetDriveTypeW(L"\\\\fileserver\\docs\\"), (UINT)DRIVE_REMOTE);
    EXPECT_EQ(GetDriveTypeW(L"\\\\otherserver\\docs\\"), (UINT)DRIVE_NO_ROOT_DIR);
    // A drive letter mapped onto the share.
    setenv("TAVIRO_DRIVE_N", share_.c_str(), 1);
    // The letter takes the type of the folder it is mapped to, not that of the local root.
    EXPECT_EQ(GetDriveTypeW(L"N:\\"), (UINT)DRIVE_REMOTE);

    // Full paths, host paths and back.
    EXPECT_EQ(FullName(winShare + L"\\sub\\..\\a.pdf"), L"\\\\fileserver\\docs\\a.pdf");
    // The trailing separator is kept when the path is turned into its network name.
    EXPECT_EQ(FullName(winShare + L"\\sub\\"), L"\\\\fileserver\\docs\\sub\\");
    EXPECT_EQ(TavPathFromPosix(share_ + "/a.pdf"), L"\\\\fileserver\\docs\\a.pdf");
    // The server name matches without regard to case.
    EXPECT_EQ(TavPathToPosix(L"\\\\FileServer\\docs\\a.pdf"), share_ + "/a.pdf");
    // Forward slashes work too, and the bare share gives the mount folder itself.
    EXPECT_EQ(TavPathToPosix(L"//fileserver/docs"), share_);
    // ".." stops at the share.
    EXPECT_EQ(TavPathToPosix(L"\\\\fileserver\\docs\\..\\..\\a.pdf"), share_ + "/a.pdf");
    // Files open by the network name.
    EXPECT_NE(GetFileAttributesW(L"\\\\fileserver\\docs\\a.pdf"), INVALID_FILE_ATTRIBUTES);
    HANDLE h = CreateFileW(L"\\\\fileserver\\docs\\a.pdf", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Eight bytes of text and a terminating zero.
    char text[9] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, text, 8, &got, nullptr));
    EXPECT_STREQ(text, "%PDF-1.4");
    CloseHandle(h);
    // The current folder on the share.
    char cwd[4096];
    // The current folder belongs to the whole process. It is saved here and restored below, or
    // later tests would run inside a folder that TearDown has removed.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir((share_ + "/sub").c_str()), 0);
    EXPECT_EQ(FullName(L"..\\a.pdf"), L"\\\\fileserver\\docs\\a.pdf");
    // A null root asks about the drive of the current folder, which is on the share at this point.
    EXPECT_EQ(GetDriveTypeW(nullptr), (UINT)DRIVE_REMOTE);
    ASSERT_EQ(chdir(cwd), 0);

    // A name no share has stays refused.
    SetLastError(0);
    // An empty result is the failure signal, and the last error holds the reason.
    EXPECT_EQ(TavPathToPosix(L"\\\\otherserver\\docs\\a.pdf"), "");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_BAD_PATHNAME);
}

TEST_F(NetworkPath, FileSystemTypesAndSources) {
    const struct {
        const char* type;
        const char* source;
        UINT drive;
        const wchar_t* name; // of <share>/a.pdf; null: the Z: form
    } cases[] = {
        {"cifs", "//srv/docs", DRIVE_REMOTE, L"\\\\srv\\docs\\a.pdf"},
        {"smb3", "//srv/docs/deep/er", DRIVE_REMOTE, L"\\\\srv\\docs\\deep\\er\\a.pdf"},
        {"nfs4", "srv:/export/home", DRIVE_REMOTE, L"\\\\srv\\export\\home\\a.pdf"},
        {"nfs", "[fe80::1]:/export", DRIVE_REMOTE, L"\\\\fe80::1\\export\\a.pdf"},
        {"fuse.sshfs", "me@host.example:/data", DRIVE_REMOTE, L"\\\\host.example\\data\\a.pdf"},
        // No folder in the source: the mount folder's name is the share.
        {"fuse.sshfs", "me@host:", DRIVE_REMOTE, L"\\\\host\\nas\\a.pdf"},
        {"fuse", "box:/files", DRIVE_REMOTE, L"\\\\box\\files\\a.pdf"},
        // A remote file system without a server in its source.
        {"9p", "hostshare", DRIVE_REMOTE, nullptr},
        {"9p", "C:\\134", DRIVE_REMOTE, nullptr},
        // Local file systems, FUSE ones too.
        {"fuse.bindfs", "/srv/x", DRIVE_FIXED, nullptr},
        {"fuse.gocryptfs", "/home/me/.secret", DRIVE_FIXED, nullptr},
        {"fuseblk", "/dev/sdb1", DRIVE_FIXED, nullptr},
        {"tmpfs", "tmpfs", DRIVE_FIXED, nullptr},
    };
    // The folder stays the same and only its table row changes, so any difference in the answers
    // comes from the type and source.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.source);
        WriteTable(Line(share_, c.type, c.source));
        // This root is written with forward slashes throughout, which must be accepted as well.
        EXPECT_EQ(GetDriveTypeW((WinShare() + L"/").c_str()), c.drive);
        // A row without a network name keeps the drive form. The slashes are turned round below
        // because the shown path uses backslashes.
        const std::wstring expected = c.name ? std::wstring(c.name) : L"Z:" + W(share_) + L"/a.pdf";
        std::wstring shown = TavPathFromPosix(share_ + "/a.pdf");
        std::wstring want = expected;
        for (wchar_t& ch : want)
            if (ch == L'/') ch = L'\\';
        EXPECT_EQ(shown, want);
        // Whichever form was shown, it must lead back to the same host path.
        EXPECT_EQ(TavPathToPosix(shown.c_str()), share_ + "/a.pdf");
    }
    // A mount folder with a blank in its name, escaped in the table.
    const std::string spaced = dir_ + "/my share";
    fs::create_directories(spaced);
    // The table separates fields with blanks, so a blank inside a name is written as its octal
    // code, \040. The doubled backslash puts those four characters in the file.
    std::string escaped = dir_ + "/my\\040share";
    WriteTable(Line(escaped, "cifs", "//srv/my\\040docs"));
    EXPECT_EQ(TavPathFromPosix(spaced + "/x.pdf"), L"\\\\srv\\my docs\\x.pdf");
    EXPECT_EQ(TavPathToPosix(L"\\\\srv\\my docs\\x.pdf"), spaced + "/x.pdf");
    // A later mount over the same folder hides the earlier one.
    WriteTable(Line(share_, "cifs", "//srv/docs") + Line(share_, "ext4", "/dev/sdb1"));
    // Both rows name the same folder; the last one, a local ext4 disk, decides.
    EXPECT_EQ(GetDriveTypeW((WinShare() + L"/").c_str()), (UINT)DRIVE_FIXED);
}

TEST_F(NetworkPath, BrokenMountTablesMeanLocalDisks) {
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string huge;
    // 200000 well-formed rows, all local and none for the share, so the answer stays local however
    // long the table is.
    for (int i = 0; i < 200000; ++i) huge += "1 2 3:4 / /x" + std::to_string(i) + " rw - ext4 /dev/x rw\n";
    const struct {
        const char* what;
        std::string text;
    } tables[] = {
        {"empty", ""},
        {"truncated", "90 21 0:50 / " + share_ + " rw,relatime shared:40 - cifs"},
        {"no separator", "90 21 0:50 / " + share_ + " rw cifs //srv/docs rw\n"},
        {"relative folder", "90 21 0:50 / nas rw - cifs //srv/docs rw\n"},
        {"dense", std::string(100000, ' ') + "\n\n\n" + std::string(5000, '-')},
        {"huge", huge},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        // Written directly, without the root row that WriteTable adds, so the code sees exactly
        // this text.
        std::ofstream(table_, std::ios::trunc) << t.text;
        TavSetMountInfoPath(table_.c_str());
        EXPECT_EQ(GetDriveTypeW((WinShare() + L"\\").c_str()), (UINT)DRIVE_FIXED);
        // A Z at the front shows that no network name was made up from a broken row.
        EXPECT_EQ(TavPathFromPosix(share_ + "/a.pdf")[0], L'Z');
    }
    // A folder, a pipe (read without waiting) and a missing file.
    for (const std::string& path : {dir_, fifo, dir_ + "/missing"}) {
        SCOPED_TRACE(path);
        TavSetMountInfoPath(path.c_str());
        EXPECT_EQ(GetDriveTypeW((WinShare() + L"\\").c_str()), (UINT)DRIVE_FIXED);
        EXPECT_EQ(GetDriveTypeW(L"Z:\\"), (UINT)DRIVE_FIXED);
    }
}
