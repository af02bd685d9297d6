// Font enumeration over fontconfig reports each family's kind as the font
// combos filter on it: outline fonts as TrueType with their outline flag,
// bitmap families as raster fonts without one. The program runs with a
// fontconfig file of its own, written before the first font is used: a
// bitmap family made here and the system's DejaVu TrueType fonts.
#include "gdi/gdi.h"
#include "gdi/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An 8 x 8 cell font of two characters, in the text bitmap format.
constexpr const char kPixelFont[] = R"(STARTFONT 2.1
FONT -taviro-Taviro Pixel-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -1
STARTPROPERTIES 5
FAMILY_NAME "Taviro Pixel"
WEIGHT_NAME "Medium"
SPACING "C"
FONT_ASCENT 7
FONT_DESCENT 1
ENDPROPERTIES
CHARS 2
STARTCHAR space
ENCODING 32
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 -1
BITMAP
00
00
00
00
00
00
00
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 -1
BITMAP
18
24
42
42
7E
42
42
00
ENDCHAR
ENDFONT
)";

// Written before main: fontconfig reads its file once, at the first use.
const bool kFixtureReady = [] {
    const fs::path dir = fs::temp_directory_path() / ("taviro-font-kinds-" + std::to_string(::getpid()));
    fs::create_directories(dir / "cache");
    std::ofstream(dir / "pixel.bdf") << kPixelFont;
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                         "<fontconfig>\n  <dir>"
                                      << dir.string() << "</dir>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                      << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    // The folder goes with the process: every run of the program made one.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(fs::temp_directory_path() / ("taviro-font-kinds-" + std::to_string(::getpid())), ignored);
    });
    return true;
}();

struct Family {
    std::wstring name;
    DWORD type;
    DWORD flags;
    BYTE pitch;
};

int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM lp) {
    const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
    reinterpret_cast<std::vector<Family>*>(lp)->push_back(
        {lf->lfFaceName, type, ntm->ntmTm.ntmFlags, lf->lfPitchAndFamily});
    return 1;
}

const Family* Find(const std::vector<Family>& all, const wchar_t* name) {
    for (const Family& f : all)
        if (f.name == name) return &f;
    return nullptr;
}

TEST(FontKinds, EnumerationTellsBitmapFromOutlineFamilies) {
    ASSERT_TRUE(kFixtureReady);
    HDC dc = ::CreateCompatibleDC(NULL);
    std::vector<Family> all;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EXPECT_EQ(::EnumFontFamiliesExW(dc, &lf, Collect, (LPARAM)&all, 0), 1);
    ::DeleteDC(dc);

    const DWORD outlineFlags = NTM_PS_OPENTYPE | NTM_TT_OPENTYPE | NTM_TYPE1;
    struct Case {
        const wchar_t* name;
        DWORD type;
        DWORD outline;
    } cases[] = {
        {L"Taviro Pixel", RASTER_FONTTYPE, 0},
        {L"DejaVu Sans", TRUETYPE_FONTTYPE, NTM_TT_OPENTYPE},
        {L"DejaVu Sans Mono", TRUETYPE_FONTTYPE, NTM_TT_OPENTYPE},
    };
    for (const Case& c : cases) {
        const Family* family = Find(all, c.name);
        ASSERT_NE(family, nullptr) << std::string(c.name, c.name + wcslen(c.name));
        EXPECT_EQ(family->type, c.type);
        EXPECT_EQ(family->flags & outlineFlags, c.outline);
    }
    // The cell font is fixed pitch.
    EXPECT_EQ(Find(all, L"Taviro Pixel")->pitch & 0x3, FIXED_PITCH);
}

}  // namespace
