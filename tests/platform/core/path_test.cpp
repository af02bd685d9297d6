/*
 * Checks how Windows-style paths and POSIX host paths turn into each other, together with the
 * wildcard matcher and the path splitting and joining calls. Z: stands for the host root, and
 * another drive exists only when an environment variable names its folder. The fixture moves the
 * whole process into /usr/lib, so the relative cases have exact answers. Most checks are tables or
 * direct calls that compare both the text and the returned length or error code.
 */
#include "core/fs.h"
#include "core/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The current folder and the environment belong to the whole process, so each test starts from a
// known folder with C: unmapped, and puts the old folder back afterwards.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_ = buf;
        ASSERT_EQ(chdir("/usr/lib"), 0);
        // A value inherited from the caller's environment would map C: and break the checks that
        // expect it to be refused.
        unsetenv("TAVIRO_DRIVE_C");
    }
    void TearDown() override {
        (void)chdir(saved_.c_str());
        unsetenv("TAVIRO_DRIVE_C");
    }
    std::string saved_;
};

TEST_F(PathTest, WindowsAndPosixFormsMapToHostPaths) {
    // One input has two expected answers: the host path, and the absolute Windows form. A trailing
    // separator survives in both, while doubled separators and dot parts are folded.
    struct Case {
        const wchar_t* in;
        const char* host;
        const wchar_t* full;
    } cases[] = {
        {L"Z:\\home\\me\\a.pdf", "/home/me/a.pdf", L"Z:\\home\\me\\a.pdf"},
        {L"z:/home/me/A.Pdf", "/home/me/A.Pdf", L"Z:\\home\\me\\A.Pdf"},
        {L"Z:\\", "/", L"Z:\\"},
        {L"Z:", "/usr/lib", L"Z:\\usr\\lib"},  // drive-relative: the current folder
        {L"/home/me/a.pdf", "/home/me/a.pdf", L"Z:\\home\\me\\a.pdf"},
        {L"\\home\\me", "/home/me", L"Z:\\home\\me"},
        {L"/", "/", L"Z:\\"},
        {L"a.pdf", "/usr/lib/a.pdf", L"Z:\\usr\\lib\\a.pdf"},
        {L"..\\share\\x", "/usr/share/x", L"Z:\\usr\\share\\x"},
        {L"./sub/", "/usr/lib/sub/", L"Z:\\usr\\lib\\sub\\"},
        {L"Z:\\a\\\\b//c\\", "/a/b/c/", L"Z:\\a\\b\\c\\"},
        {L"Z:\\a\\.\\b\\..\\c", "/a/c", L"Z:\\a\\c"},
        {L"Z:\\..\\..\\etc", "/etc", L"Z:\\etc"},
        {L"\\\\?\\Z:\\tmp\\x", "/tmp/x", L"Z:\\tmp\\x"},
        {L"Z:\\\u00e9t\u00e9\\\u65e5.pdf", "/\xc3\xa9t\xc3\xa9/\xe6\x97\xa5.pdf", L"Z:\\\u00e9t\u00e9\\\u65e5.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << testing::PrintToString(std::wstring(c.in)));
        EXPECT_EQ(TavPathToPosix(c.in), c.host);
        wchar_t buf[MAX_PATH];
        LPWSTR filePart = nullptr;
        DWORD n = GetFullPathNameW(c.in, MAX_PATH, buf, &filePart);
        EXPECT_EQ(std::wstring(buf), c.full);
        // The returned length leaves out the terminating null, so "Z:\" counts as 3.
        EXPECT_EQ(n, wcslen(c.full));
    }
}

TEST_F(PathTest, UncAndUnmappedDrivesAreRefused) {
    SetLastError(0);
    EXPECT_EQ(TavPathToPosix(L"\\\\server\\share\\a"), "");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_BAD_PATHNAME);
    EXPECT_EQ(TavPathToPosix(L"//server/share"), "");
    EXPECT_EQ(TavPathToPosix(L"C:\\Windows"), "");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(L"C:\\Windows"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetDriveTypeW(L"C:\\"), (UINT)DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeW(L"Z:\\"), (UINT)DRIVE_FIXED);
    // Bit 0 is A:, so Z: is bit 25, and C:, once mapped below, adds bit 2.
    EXPECT_EQ(GetLogicalDrives(), 1u << 25);

    // The slash at the end of the value must not be doubled or kept: C:\lib\x gives /usr/lib/x,
    // and the bare root gives /usr.
    setenv("TAVIRO_DRIVE_C", "/usr/", 1);
    EXPECT_EQ(TavPathToPosix(L"C:\\lib\\x"), "/usr/lib/x");
    EXPECT_EQ(TavPathToPosix(L"c:\\"), "/usr");
    EXPECT_EQ(GetDriveTypeW(L"C:\\"), (UINT)DRIVE_FIXED);
    EXPECT_EQ(GetLogicalDrives(), (1u << 25) | (1u << 2));
}

TEST_F(PathTest, HostPathsComeBackInWindowsForm) {
    EXPECT_EQ(TavPathFromPosix("/home/me/a.pdf"), L"Z:\\home\\me\\a.pdf");
    EXPECT_EQ(TavPathFromPosix("/"), L"Z:\\");
    EXPECT_EQ(TavPathFromPosix("//tmp"), L"Z:\\tmp");
    EXPECT_EQ(TavPathFromPosix("rel/x"), L"rel\\x");
    wchar_t cwd[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, cwd), 10u);
    EXPECT_STREQ(cwd, L"Z:\\usr\\lib");
    EXPECT_EQ(GetCurrentDirectoryW(5, cwd), 11u);  // too small: the size it needs
}

TEST_F(PathTest, HostNamesRoundTripEvenWhenNotUtf8) {
    // The bytes ff and fe cannot occur in UTF-8, and c3 lacks its continuation byte. Host file
    // names may hold any such bytes, so widening must keep them recoverable.
    std::string raw = "/tmp/bad\xff\xfe-\xc3(";
    std::wstring w = TavPathFromPosix(raw);
    EXPECT_EQ(TavPathToPosix(w.c_str()), raw);
    EXPECT_EQ(TavNarrowUtf8(TavWidenUtf8("\xf0\x9f\x98\x80")), "\xf0\x9f\x98\x80");
    // One wchar_t holds the whole code point here, with no surrogate pair.
    EXPECT_EQ(TavWidenUtf8("\xf0\x9f\x98\x80"), std::wstring(1, (wchar_t)0x1F600));
}

TEST_F(PathTest, FullPathGivesTheFilePart) {
    wchar_t buf[MAX_PATH];
    LPWSTR part = nullptr;
    GetFullPathNameW(L"Z:\\dir\\name.txt", MAX_PATH, buf, &part);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, L"name.txt");
    // The pointer still holds the last result, so null here shows that the call resets it when the
    // path ends in a separator.
    GetFullPathNameW(L"Z:\\dir\\", MAX_PATH, buf, &part);
    EXPECT_EQ(part, nullptr);
    // The path has 15 characters, and 16 with its null.
    EXPECT_EQ(GetFullPathNameW(L"Z:\\dir\\name.txt", 4, buf, &part), 16u);
}

TEST(Wildcards, MatchCaseInsensitively) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        bool match;
    } cases[] = {
        {L"*", L"anything", true},      {L"*.pdf", L"A.PDF", true},       {L"*.pdf", L"a.pdfx", false},
        {L"page?.jpg", L"Page1.JPG", true}, {L"page?.jpg", L"page10.jpg", false}, {L"a*b*c", L"aXXbYYc", true},
        {L"a*b*c", L"aXXbYY", false},   {L"", L"", true},                 {L"*x", L"", false},
        {L"\u00e9*", L"\u00c9t\u00e9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TavWildcardMatch(c.pattern, c.name), c.match)
            << testing::PrintToString(std::wstring(c.pattern)) << " vs " << testing::PrintToString(std::wstring(c.name));
}

TEST(SplitPath, SplitsAndMakes) {
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    // Only the last dot starts the extension, so report.v2 stays whole.
    _wsplitpath(L"Z:\\home\\me\\report.v2.pdf", drive, dir, fname, ext);
    EXPECT_STREQ(drive, L"Z:");
    EXPECT_STREQ(dir, L"\\home\\me\\");
    EXPECT_STREQ(fname, L"report.v2");
    EXPECT_STREQ(ext, L".pdf");
    _wsplitpath(L"noext", drive, dir, fname, ext);
    EXPECT_STREQ(drive, L"");
    EXPECT_STREQ(dir, L"");
    EXPECT_STREQ(fname, L"noext");
    EXPECT_STREQ(ext, L"");
    // A dot inside a folder name starts no extension, and a null output is simply skipped.
    _wsplitpath(L"/a.b/c", nullptr, dir, fname, ext);
    EXPECT_STREQ(dir, L"/a.b/");
    EXPECT_STREQ(fname, L"c");
    EXPECT_STREQ(ext, L"");

    wchar_t small[3];
    EXPECT_EQ(_wsplitpath_s(L"Z:\\dir\\f.txt", nullptr, 0, small, 3, fname, _MAX_FNAME, nullptr, 0), ERANGE);
    EXPECT_STREQ(fname, L"");

    wchar_t path[_MAX_PATH];
    // The missing colon, the separator after the folder and the dot before the extension are all
    // filled in.
    _wmakepath(path, L"Z", L"\\home\\me", L"report", L"pdf");
    EXPECT_STREQ(path, L"Z:\\home\\me\\report.pdf");
    EXPECT_EQ(_wmakepath_s(path, 5, L"Z:", L"\\dir\\", L"f", L".txt"), ERANGE);
}

}  // namespace
