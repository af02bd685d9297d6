// A user tool without its own icon draws a shared default one: the address
// icon for web, file-transfer and mail addresses, the tool icon otherwise.
// A command the shell knows gives its own icon: found along the search path
// for a bare name, reloaded when the command changes, copied with the tool,
// grey in a grey look.
#include "CustomizeTestSupport.h"

#include "controls/shell.h"
#include "core/path.h"
#include "gdi/afxgdi.h"
#include "gdi/image.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The colour at the middle of each icon: the globe's sea, the wrench's
// steel.
const COLORREF kUserToolIconSea = RGB(30, 90, 200);
const COLORREF kUserToolIconSteel = RGB(150, 160, 175);

COLORREF UserToolIconMiddle(CRuzaUserTool& tool) {
    CWindowDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 16, 16);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(255, 255, 255));
    tool.DrawToolIcon(&dc, CRect(0, 0, 16, 16));
    const COLORREF middle = dc.GetPixel(8, 8);
    dc.SelectObject(old);
    return middle;
}

TEST(UserToolIcon, AddressesGetTheGlobeAndEverythingElseTheTool) {
    struct Case {
        LPCTSTR command;
        bool address;
    };
    const Case cases[] = {
        {_T("https://example.org/page"), true},
        {_T("HTTP://EXAMPLE.ORG"), true},
        {_T("ftp://files.example.org"), true},
        {_T("MailTo:someone@example.org"), true},
        {_T("/nowhere/bin/editor"), false},
        {_T("editor http://example.org"), false},
        {_T("mailto"), false},
        {_T(""), false},
    };
    CRuzaUserTool tool;
    tool.SetCommand(_T("https://example.org"));
    const HICON globe = tool.GetDefaultIcon();
    tool.SetCommand(_T("editor"));
    const HICON wrench = tool.GetDefaultIcon();
    ASSERT_NE(globe, nullptr);
    ASSERT_NE(wrench, nullptr);
    EXPECT_NE(globe, wrench);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.command));
        tool.SetCommand(c.command);
        EXPECT_EQ(tool.GetDefaultIcon(), c.address ? globe : wrench);  // loaded once, shared
        EXPECT_EQ(UserToolIconMiddle(tool), c.address ? kUserToolIconSea : kUserToolIconSteel);
    }
}

namespace fs = std::filesystem;

const COLORREF kUserToolIconLeaf = RGB(20, 180, 60);

// A look that wants grey images.
class CGreyImagesLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CGreyImagesLook)
public:
    BOOL IsGrayscaleImages() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CGreyImagesLook, CRuzaVisualManager)

// A folder with a green picture, a desktop entry that names it, and an
// executable without its own icon; the folder leads the search path.
class UserToolOwnIcon : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("taviro-tool-icon-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        CImage leaf;
        ASSERT_TRUE(leaf.Create(16, 16, 24));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) leaf.SetPixel(x, y, kUserToolIconLeaf);
        ASSERT_TRUE(SUCCEEDED(leaf.Save(TavPathFromPosix((dir / "leaf.png").string()).c_str())));
        std::ofstream(dir / "leaf-notes.desktop") << "[Desktop Entry]\nType=Application\nName=Notes\nIcon="
                                                  << (dir / "leaf.png").string() << "\nExec=notes\n";
        std::ofstream(dir / "run-notes") << "#!/bin/sh\n";
        fs::permissions(dir / "run-notes", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        CRuzaVisualManager::SetDefaultManager(NULL);
        fs::remove_all(dir);
    }
    CString Wide(const fs::path& p) { return CString(TavPathFromPosix(p.string()).c_str()); }

    fs::path dir;
    std::string savedPath;
};

TEST_F(UserToolOwnIcon, TheCommandGivesItsIconAndAChangeReloadsIt) {
    const struct {
        const char* what;
        CString command;
        COLORREF middle;
    } cases[] = {
        {"desktop entry by its path", Wide(dir / "leaf-notes.desktop"), kUserToolIconLeaf},
        {"address", _T("https://example.org"), kUserToolIconSea},
        {"bare name along the search path", _T("leaf-notes.desktop"), kUserToolIconLeaf},
        {"bare name not found", _T("no-such-tool-anywhere"), kUserToolIconSteel},
        {"missing file", Wide(dir / "gone.desktop"), kUserToolIconSteel},
    };
    CRuzaUserTool tool;
    HICON previousOwn = NULL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tool.ChangeCommand(c.command);
        EXPECT_EQ(UserToolIconMiddle(tool), c.middle);
        if (previousOwn != NULL) {
            ICONINFO info{};
            EXPECT_FALSE(::GetIconInfo(previousOwn, &info)) << "the icon of the old command is freed";
        }
        previousOwn = c.middle == kUserToolIconLeaf ? tool.GetIcon() : NULL;
    }
}

// An executable without an icon of its own shows the shell's program icon,
// not the tool icon.
TEST_F(UserToolOwnIcon, AnExecutableShowsTheShellsProgramIcon) {
    CRuzaUserTool tool;
    tool.ChangeCommand(_T("run-notes"));
    SHFILEINFO info{};
    ASSERT_NE(::SHGetFileInfo(Wide(dir / "run-notes"), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON), 0u);
    CRuzaUserTool shell;
    shell.SetIcon(info.hIcon);
    EXPECT_EQ(UserToolIconMiddle(tool), UserToolIconMiddle(shell));
    EXPECT_NE(UserToolIconMiddle(tool), kUserToolIconSteel);
    shell.SetIcon(NULL);
    ::DestroyIcon(info.hIcon);
}

// A copy has an icon of its own that outlives the original; a grey look
// draws the grey copy.
TEST_F(UserToolOwnIcon, TheIconIsCopiedWithTheToolAndGreyInAGreyLook) {
    auto original = std::make_unique<CRuzaUserTool>();
    original->m_strLabel = _T("Notes");
    original->m_strArguments = _T("-n");
    original->ChangeCommand(Wide(dir / "leaf-notes.desktop"));
    CRuzaUserTool copy;
    copy.CopyTool(*original);
    EXPECT_NE(copy.GetIcon(), original->GetIcon());
    EXPECT_EQ(copy.m_strLabel, CString(_T("Notes")));
    EXPECT_EQ(copy.m_strArguments, CString(_T("-n")));
    EXPECT_EQ(copy.GetCommand(), original->GetCommand());
    original.reset();
    EXPECT_EQ(UserToolIconMiddle(copy), kUserToolIconLeaf);

    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CGreyImagesLook));
    const COLORREF grey = UserToolIconMiddle(copy);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_NE(grey, kUserToolIconLeaf);
}

}  // namespace

namespace {

// A solid icon of a size and colour.
HICON UserToolSolidIcon(int size, COLORREF color) {
    CWindowDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap colour, mask;
    colour.CreateCompatibleBitmap(&screen, size, size);
    mask.CreateBitmap(size, size, 1, 1, NULL);
    CBitmap* old = dc.SelectObject(&colour);
    dc.FillSolidRect(CRect(0, 0, size, size), color);
    dc.SelectObject(&mask);
    dc.FillSolidRect(CRect(0, 0, size, size), RGB(0, 0, 0));
    dc.SelectObject(old);
    ICONINFO info{TRUE, 0, 0, (HBITMAP)mask.GetSafeHandle(), (HBITMAP)colour.GetSafeHandle()};
    return ::CreateIconIndirect(&info);
}

}  // namespace

// The icon is drawn at its own size, centred, its corner never before the
// rectangle's.
TEST(UserToolIcon, TheIconIsDrawnAtItsOwnSizeCentredInTheRectangle) {
    struct Case {
        const char* name;
        int iconSize;
        CRect rect;
        CRect expected;  // where the icon's colour lies on the 40 x 40 canvas
    };
    const Case cases[] = {
        {"smaller than the rectangle", 8, CRect(0, 0, 16, 16), CRect(4, 4, 12, 12)},
        {"larger than the rectangle", 24, CRect(2, 2, 18, 18), CRect(2, 2, 26, 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaUserTool tool;
        tool.SetIcon(UserToolSolidIcon(c.iconSize, RGB(200, 0, 0)));
        CWindowDC screen(NULL);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 40, 40);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 40, 40), RGB(255, 255, 255));
        tool.DrawToolIcon(&dc, c.rect);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(dc.GetPixel(x, y), c.expected.PtInRect(CPoint(x, y)) ? RGB(200, 0, 0) : RGB(255, 255, 255))
                    << x << ", " << y;
        dc.SelectObject(old);
    }
}
