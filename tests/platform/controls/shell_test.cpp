// Shell services: file information and the system image lists, special
// folders, app bars, and "open" handed to the desktop's opener.
#include "controls/shell.h"
#include "core/process.h"
#include "core/sync.h"
#include "gdi/image.h"
#include "tests/platform/controls/stddlg_fixture.h"
#include "user/icon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs shell calls against real files and compares their answers. The fixture makes a scratch
// folder for each test, turns its paths into Windows form and deletes it afterwards. The file
// information tests compare image list indexes, names and drawn pixels; the folder test points the
// environment at the scratch folder; the opening test puts a script on PATH that logs its
// arguments. EnvSwap undoes its changes when the test body ends, before TearDown runs rm through
// the shell, so PATH is whole again by then.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        host = sdtest::MakeScratchDir("shell");
        // A failed mkdtemp yields an empty string; going on would place the test's files at the
        // root, such as /real.pdf.
        ASSERT_FALSE(host.empty());
    }
    void TearDown() override {
        ASSERT_TRUE(sdtest::RemoveScratchDir(host));
    }
    std::wstring Win(const std::string& rel) { return TavPathFromPosix(host + rel); }
    std::string host;
};

// Sets environment variables for one test.
struct EnvSwap {
    // Name and earlier value of each variable in the order changed; the one-character value \x01
    // marks one that was not set, since an empty value is a legal setting.
    std::vector<std::pair<std::string, std::string>> saved;
    void Set(const char* name, const std::string& value) {
        const char* old = getenv(name);
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        saved.emplace_back(name, old ? old : std::string("\x01"));
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        const char* old = getenv(name);
        saved.emplace_back(name, old ? old : std::string("\x01"));
        unsetenv(name);
    }
    ~EnvSwap() {
        // Newest first, so a variable changed twice ends at its first value: PATH set to bin and
        // then to host goes back to bin, then to the original.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second == "\x01") unsetenv(it->first.c_str());
            else setenv(it->first.c_str(), it->second.c_str(), 1);
        }
    }
};

using FileInfoTest = TempDir;

TEST_F(FileInfoTest, IconIndexesByTypeWithoutTouchingTheFile) {
    std::ofstream(host + "/real.pdf") << "%PDF";
    mkdir((host + "/folder").c_str(), 0755);
    HIMAGELIST small = nullptr;
    struct Case {
        std::wstring path;
        DWORD attrs;
        UINT extra;
        bool ok;
    };
    // The entries expected to succeed fill index[0] to index[5] in this order, and the checks
    // after the loop rely on those positions. With SHGFI_USEFILEATTRIBUTES the path need not
    // exist; the last entry lacks the flag and names a missing file, so it must fail.
    const Case cases[] = {
        {L"Z:\\nowhere\\missing.pdf", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES, true},
        {L"\\\\server\\share\\net.PDF", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES, true},
        {Win("/real.pdf"), 0, 0, true},
        {Win("/folder"), 0, 0, true},
        {L"x.txt", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES, true},
        {L"c:\\", 0, 0, true},  // the wizard's query for the list
        {Win("/missing.pdf"), 0, 0, false},
    };
    std::vector<int> index;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        SHFILEINFOW fi{};
        // No list index is negative, so a successful call that left iIcon alone for both a PDF and
        // the folder would show up as two equal values below.
        fi.iIcon = -7;
        // With SHGFI_SYSICONINDEX the return value is the image list itself and the index comes
        // back in iIcon; zero means failure.
        DWORD_PTR r = SHGetFileInfoW(c.path.c_str(), c.attrs, &fi, sizeof fi,
                                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | c.extra);
        if (!c.ok) {
            EXPECT_EQ(r, 0u);
            continue;
        }
        ASSERT_NE(r, 0u);
        if (small == nullptr) small = (HIMAGELIST)r;
        EXPECT_EQ((HIMAGELIST)r, small);  // one shared list
        index.push_back(fi.iIcon);
    }
    // PDFs share an icon; a folder, a text file and a drive each differ.
    ASSERT_EQ(index.size(), 6u);
    EXPECT_EQ(index[0], index[1]);
    EXPECT_EQ(index[0], index[2]);
    EXPECT_NE(index[3], index[0]);
    EXPECT_NE(index[4], index[0]);
    EXPECT_NE(index[4], index[3]);
    EXPECT_NE(index[5], index[3]);

    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(small, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_GT(ImageList_GetImageCount(small), index[5]);
    SHFILEINFOW fi{};
    auto large = (HIMAGELIST)SHGetFileInfoW(L"a.pdf", FILE_ATTRIBUTE_NORMAL, &fi, sizeof fi,
                                             SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    ImageList_GetIconSize(large, &cx, &cy);
    EXPECT_EQ(cx, 32);
}

TEST_F(FileInfoTest, IconNamesAndAttributes) {
    mkdir((host + "/Reports").c_str(), 0755);
    SHFILEINFOW fi{};
    ASSERT_NE(SHGetFileInfoW(Win("/Reports").c_str(), 0, &fi, sizeof fi,
                             SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE | SHGFI_DISPLAYNAME | SHGFI_TYPENAME |
                                 SHGFI_ATTRIBUTES),
              0u);
    ASSERT_NE(fi.hIcon, nullptr);
    ICONINFO ii{};
    // GetIconInfo hands out new copies of both bitmaps, so they are deleted here apart from the
    // icon.
    ASSERT_TRUE(GetIconInfo(fi.hIcon, &ii));
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    EXPECT_TRUE(DestroyIcon(fi.hIcon));  // the caller's copy
    EXPECT_STREQ(fi.szDisplayName, L"Reports");
    EXPECT_STREQ(fi.szTypeName, L"File folder");
    EXPECT_TRUE(fi.dwAttributes & SFGAO_FOLDER);
    EXPECT_TRUE(fi.dwAttributes & SFGAO_FILESYSTEM);

    SHFILEINFOW doc{};
    SHGetFileInfoW(L"Z:\\x\\Scan 1.pdf", FILE_ATTRIBUTE_NORMAL, &doc, sizeof doc,
                   SHGFI_USEFILEATTRIBUTES | SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES);
    EXPECT_STREQ(doc.szDisplayName, L"Scan 1.pdf");
    EXPECT_STREQ(doc.szTypeName, L"PDF Document");
    EXPECT_FALSE(doc.dwAttributes & SFGAO_FOLDER);
    // Through an item list.
    PIDLIST_ABSOLUTE pidl = ILCreateFromPathW(Win("/Reports").c_str());
    SHFILEINFOW viaPidl{};
    // SHGFI_PIDL makes the call read its first argument as an item list, hence the cast from a
    // pointer that is no string.
    EXPECT_NE(SHGetFileInfoW((LPCWSTR)pidl, 0, &viaPidl, sizeof viaPidl, SHGFI_PIDL | SHGFI_DISPLAYNAME), 0u);
    EXPECT_STREQ(viaPidl.szDisplayName, L"Reports");
    ILFree(pidl);
}

// The middle pixel of an icon drawn on black.
COLORREF IconMiddle(HICON icon) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 16, 16};
    // A bitmap created without bits has undefined content, and the icon's transparent parts let
    // the background show, so it needs a known colour.
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    const COLORREF middle = GetPixel(dc, 8, 8);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return middle;
}

// A 16 x 16 picture of one opaque colour.
bool WriteSolidPng(const std::wstring& path, COLORREF colour) {
    CImage picture;
    if (!picture.Create(16, 16, 24)) return false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, colour);
    return SUCCEEDED(picture.Save(path.c_str()));
}

// Programs and desktop entries on this system: an executable shows the
// program icon (a document's name keeps its kind), a desktop entry the
// picture its Icon names (a path, or a name in the data folders' pixmaps),
// else the program icon; bad entries and pictures fall back to it.
TEST_F(FileInfoTest, ProgramsAndDesktopEntriesGiveTheirIcons) {
    const COLORREF leaf = RGB(20, 180, 60), sky = RGB(40, 90, 220);
    mkdir((host + "/pixmaps").c_str(), 0755);
    ASSERT_TRUE(WriteSolidPng(Win("/leaf.png"), leaf));
    ASSERT_TRUE(WriteSolidPng(Win("/pixmaps/sky.png"), sky));
    // The start of a PNG signature with no image after it: the file is found but cannot be
    // decoded.
    std::ofstream(host + "/broken.png") << "\x89PNG\r\n";
    auto entry = [&](const std::string& name, const std::string& body) {
        std::ofstream(host + "/" + name) << body;
    };
    entry("by-path.desktop", "[Desktop Entry]\nName=Leaf\nIcon=" + host + "/leaf.png\n");
    // The Icon in the action group must be ignored, and the carriage return and trailing blanks
    // must be cut, so that the name looked up is sky.
    entry("by-name.desktop", "[Desktop Action x]\nIcon=nothing\n[Desktop Entry]\r\nIcon=sky  \r\n");
    entry("no-icon.desktop", "[Desktop Entry]\nName=Bare\n");
    entry("bad-picture.desktop", "[Desktop Entry]\nIcon=" + host + "/broken.png\n");
    // An Icon value of 1,048,576 letters with no line end, which must fall back like the other bad
    // entries.
    entry("huge.desktop", "[Desktop Entry]\nIcon=" + std::string(1 << 20, 'a'));
    entry("program", "#!/bin/sh\n");
    entry("plain", "text");
    entry("script.pdf", "%PDF");
    for (const char* name : {"program", "script.pdf"}) chmod((host + "/" + name).c_str(), 0755);
    EnvSwap env;
    env.Set("XDG_DATA_DIRS", host);

    auto index = [&](const std::string& name) {
        SHFILEINFOW fi{};
        SHGetFileInfoW(Win("/" + name).c_str(), 0, &fi, sizeof fi, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        return fi.iIcon;
    };
    SHFILEINFOW exe{};
    // This asks for the large list while the lambda asks for the small one, so the comparisons
    // also require an icon to have the same index in both.
    SHGetFileInfoW(L"a.exe", FILE_ATTRIBUTE_NORMAL, &exe, sizeof exe, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    const int program = exe.iIcon;
    EXPECT_EQ(index("program"), program);
    EXPECT_NE(index("plain"), program);
    EXPECT_NE(index("script.pdf"), program) << "a document's name keeps its kind";

    HICON stock = TavGetStockIcon(TAVICON_APPLICATION, 16);
    const struct {
        const char* name;
        COLORREF middle;
    } cases[] = {{"by-path.desktop", leaf},
                 {"by-name.desktop", sky},
                 {"no-icon.desktop", IconMiddle(stock)},
                 {"bad-picture.desktop", IconMiddle(stock)},
                 {"huge.desktop", IconMiddle(stock)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index stays that of a program even for an entry with its own picture; the picture
        // shows up just in the icon handle fetched next.
        EXPECT_EQ(index(c.name), program);
        SHFILEINFOW fi{};
        ASSERT_NE(SHGetFileInfoW(Win(std::string("/") + c.name).c_str(), 0, &fi, sizeof fi,
                                 SHGFI_ICON | SHGFI_SMALLICON),
                  0u);
        ASSERT_NE(fi.hIcon, nullptr);
        EXPECT_EQ(IconMiddle(fi.hIcon), c.middle);
        EXPECT_TRUE(DestroyIcon(fi.hIcon));
    }
}

using SpecialFolderTest = TempDir;

TEST_F(SpecialFolderTest, FoldersFollowTheHostConventions) {
    EnvSwap env;
    env.Set("HOME", host);
    env.Set("XDG_CONFIG_HOME", host + "/cfg");
    env.Unset("XDG_DATA_HOME");
    mkdir((host + "/cfg").c_str(), 0755);
    struct Case {
        int csidl;
        std::string expect;  // host path, relative to the temp folder
        HRESULT hr;
    };
    // The order matters: the local data folder must be found missing before the next entry creates
    // it. CSIDL_FLAG_DONT_VERIFY returns the Desktop path although no such folder was made.
    const Case cases[] = {
        {CSIDL_PROFILE, "", S_OK},
        {CSIDL_PERSONAL, "", S_OK},  // no Documents folder: the home folder
        {CSIDL_APPDATA, "/cfg", S_OK},
        {CSIDL_LOCAL_APPDATA, "/.local/share", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, "/.local/share", S_OK},
        {CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_DONT_VERIFY, "/Desktop", S_OK},
        {0x7F, "", E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csidl);
        // Filled beforehand so that the failing cases prove the call empties the buffer.
        wchar_t path[MAX_PATH] = L"junk";
        HRESULT hr = SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path);
        EXPECT_EQ(hr, c.hr);
        if (SUCCEEDED(hr)) EXPECT_EQ(std::wstring(path), Win(c.expect));
        else EXPECT_STREQ(path, L"");
    }
    struct stat st;
    EXPECT_EQ(stat((host + "/.local/share").c_str(), &st), 0);  // made by CSIDL_FLAG_CREATE

    mkdir((host + "/Documents").c_str(), 0755);
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, FALSE));
    EXPECT_EQ(std::wstring(path), Win("/Documents"));
    // The last argument says whether to create the folder: Templates is missing, so FALSE fails
    // and TRUE makes it.
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_TEMPLATES, FALSE));
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_TEMPLATES, TRUE));
    EXPECT_EQ(std::wstring(path), Win("/Templates"));
}

TEST(AppBars, TheHostHasNone) {
    APPBARDATA abd{};
    abd.cbSize = sizeof abd;
    abd.uEdge = ABE_BOTTOM;
    // ABM_GETAUTOHIDEBAR looks at uEdge and would return a window handle; zero means no bar hides
    // at the bottom edge.
    EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd), 0u);
    EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, &abd), (UINT_PTR)FALSE);
    EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &abd), 0u);
}

using OpenTest = TempDir;

TEST_F(OpenTest, OpenGoesToTheDesktopOpenerOrFailsWithoutOne) {
    // A fake opener that writes its arguments.
    std::string bin = host + "/bin";
    mkdir(bin.c_str(), 0755);
    {
        // The inner block closes the script before it is run: buffered text must reach the file,
        // and a file still open for writing cannot be executed.
        std::ofstream s(bin + "/xdg-open");
        // Writes one argument per line and appends, so successive calls build up one list to
        // compare, and a split argument such as "out dir" would show as two lines.
        s << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << host << "/opened'\n";
    }
    chmod((bin + "/xdg-open").c_str(), 0755);
    std::ofstream(host + "/report.pdf") << "%PDF";
    mkdir((host + "/out dir").c_str(), 0755);

    EnvSwap env;
    // Replaces PATH outright, so a real xdg-open on the machine cannot be picked up.
    env.Set("PATH", bin);
    struct Case {
        std::wstring file;
        const wchar_t* verb;
        std::wstring directory;  // empty: none
        std::string argument;
    };
    const Case cases[] = {
        {L"https://example.com/help?a=1", L"open", L"", "https://example.com/help?a=1"},
        {L"mailto:support@example.com", nullptr, L"", "mailto:support@example.com"},
        {Win("/report.pdf"), L"open", L"", host + "/report.pdf"},
        {Win("/out dir"), L"open", L"", host + "/out dir"},
        {L"report.pdf", L"open", Win(""), host + "/report.pdf"},  // found in the given folder
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = c.verb;
        info.lpFile = c.file.c_str();
        info.lpDirectory = c.directory.empty() ? nullptr : c.directory.c_str();
        info.nShow = SW_SHOWNORMAL;
        ASSERT_TRUE(ShellExecuteExW(&info));
        EXPECT_GT((INT_PTR)info.hInstApp, 32);
        ASSERT_NE(info.hProcess, nullptr);
        // Waiting for the script keeps the log in case order and complete before it is read.
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
        CloseHandle(info.hProcess);
        expected += c.argument + "\n";
    }
    std::ifstream in(host + "/opened");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), expected);

    // The plain form answers above 32; another verb on a document fails.
    EXPECT_GT((INT_PTR)ShellExecuteW(nullptr, L"open", L"http://example.com/", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_EQ((INT_PTR)ShellExecuteW(nullptr, L"print", Win("/report.pdf").c_str(), nullptr, nullptr, SW_SHOW),
              SE_ERR_NOASSOC);

    // Without an opener: SE_ERR_NOASSOC, or FALSE with ERROR_NO_ASSOCIATION.
    env.Set("PATH", host);
    // PATH now names host, while the script sits in host/bin, so no opener is found.
    EXPECT_EQ((INT_PTR)ShellExecuteW(nullptr, L"open", L"https://example.com/", nullptr, nullptr, SW_SHOW),
              SE_ERR_NOASSOC);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.lpFile = L"mailto:x@example.com";
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_ASSOCIATION);
    EXPECT_EQ((INT_PTR)info.hInstApp, SE_ERR_NOASSOC);
}

}  // namespace
