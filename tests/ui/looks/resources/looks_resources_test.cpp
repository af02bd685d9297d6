// The style resources we make (res/looks): the generator reproduces them,
// every text loads, every value of the manifest lands where the text says,
// every image decodes at its described size with enough states.
#include "LookProbe.h"
#include "LooksResourcesLoad.h"

#include "tests/TestPaths.h"
#include "afx/app.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaPngImage.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using lookstest::LookProbe;
using lookstest::LookProbe2010;

// Opens in binary so that stored and generated files are compared byte for byte. A file that
// cannot be opened gives an empty string, not an error, so callers must notice emptiness
// themselves.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Built on the source directory, so the tests read the checked-in resources whatever the working
// directory is.
fs::path LooksDir() {
    return fs::path(taviro_test::kSourceDir) / "res" / "looks";
}

// One tab-separated line of manifest.txt. The path is either a member path that LookProbe::Find
// takes or "IMAGE:" plus an image resource name; the kind decides how the value is parsed.
struct ManifestLine {
    std::string resource;
    std::string path;
    std::string kind;
    std::string value;
};

// Keeps the file's order and any repeated lines. A line with fewer than four fields is not
// rejected: its last fields stay empty and fail later in the checks.
std::vector<ManifestLine> Manifest() {
    std::vector<ManifestLine> lines;
    std::istringstream in(Read(LooksDir() / "manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ManifestLine m;
        std::istringstream fields(line);
        std::getline(fields, m.resource, '\t');
        std::getline(fields, m.path, '\t');
        std::getline(fields, m.kind, '\t');
        std::getline(fields, m.value, '\t');
        lines.push_back(m);
    }
    return lines;
}

// The header fields and the inflated pixel rows of a PNG file.
struct Png {
    uint32_t width = 0, height = 0;
    // The whole IHDR data, so comparing it covers the bit depth and colour type as well as the
    // size.
    std::string header;
    // Rows as inflated, each still led by its PNG filter byte, so two files match only if they
    // chose the same filters too. Empty when inflating failed.
    std::string pixels;
};

// Handles just what the comparison needs: it checks no CRC and assumes four bytes a pixel without
// interlacing.
Png Decode(const std::string& bytes) {
    Png png;
    std::string idat;
    // Chunks start after the 8-byte PNG signature. The bound makes sure a chunk's length and type
    // can be read, and ends the walk at once for an empty file.
    for (size_t at = 8; at + 8 <= bytes.size();) {
        // PNG lengths are big-endian. The casts matter where char is signed: a byte of 0x80 or
        // more would otherwise extend its sign over the higher bytes.
        const uint32_t length = (uint8_t)bytes[at] << 24 | (uint8_t)bytes[at + 1] << 16 |
                                (uint8_t)bytes[at + 2] << 8 | (uint8_t)bytes[at + 3];
        const std::string kind = bytes.substr(at + 4, 4);
        const std::string data = bytes.substr(at + 8, length);
        if (kind == "IHDR") {
            png.header = data;
            png.width = (uint8_t)data[0] << 24 | (uint8_t)data[1] << 16 | (uint8_t)data[2] << 8 | (uint8_t)data[3];
            png.height = (uint8_t)data[4] << 24 | (uint8_t)data[5] << 16 | (uint8_t)data[6] << 8 | (uint8_t)data[7];
        } else if (kind == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined
            // before inflating.
            idat += data;
        }
        // The 12 is length, type and CRC at 4 bytes each. An IHDR with 13 data bytes at 8 moves on
        // by 25, to 33.
        at += 12 + length;
    }
    // A filter byte leads each row: a 16 x 16 image needs 16 * (16 * 4 + 1) = 1040 bytes.
    // uncompress takes this as the room it has and fails if the stream holds more.
    uLongf size = (uLongf)(png.height * (png.width * 4 + 1));
    png.pixels.resize(size);
    if (uncompress((Bytef*)png.pixels.data(), &size, (const Bytef*)idat.data(), (uLong)idat.size()) != Z_OK)
        png.pixels.clear();
    return png;
}

// Runs the generator into a directory named after the process, so test processes running side by
// side do not share it, then compares file names and contents.
TEST(LooksResourcesTest, GeneratorReproducesTheResources) {
    const fs::path out = fs::temp_directory_path() / ("looks_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "python3 '" + std::string(taviro_test::kSourceDir) +
                                "/tools/looksart/make_looks.py' '" + out.string() + "'";
    // Has to stop the test here: without output there may be no directory, and the iterator below
    // would throw.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(out))
        made.insert(entry.path().filename().string());
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(LooksDir()))
        kept.insert(entry.path().filename().string());
    // Comparing the sets both ways reports a stored file the generator no longer makes as well as
    // a new one that was never stored.
    EXPECT_EQ(made, kept);
    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        const std::string fresh = Read(out / name);
        const std::string stored = Read(LooksDir() / name);
        if (fs::path(name).extension() == ".png") {
            // Another zlib may deflate differently: header and pixels count.
            const Png a = Decode(fresh);
            const Png b = Decode(stored);
            EXPECT_EQ(a.header, b.header);
            // Two images that both fail to inflate would compare equal, so an empty result must
            // fail by itself.
            EXPECT_FALSE(a.pixels.empty());
            EXPECT_TRUE(a.pixels == b.pixels);
        } else {
            EXPECT_TRUE(fresh == stored) << "differs from the generator's output";
        }
    }
    fs::remove_all(out);
}

using looksres::LooksResourcesLoadTest;

// "12, 34, 56" gives RGB(12, 34, 56). A component that cannot be read stays 0, so malformed text
// turns into a dark colour rather than an error.
COLORREF ParseColour(const std::string& text) {
    int r = 0, g = 0, b = 0;
    std::sscanf(text.c_str(), "%d, %d, %d", &r, &g, &b);
    return RGB(r, g, b);
}

// "NAME w, h n" of a renderer or strip value.
struct ImageValue {
    std::string base;
    int width = 0, height = 0, count = 0;
};

// "NAME 16, 20 6" gives base NAME, width 16, height 20 and count 6. The 127 in the format leaves
// room for the terminator in base; numbers that are missing stay 0.
ImageValue ParseImage(const std::string& text) {
    ImageValue v;
    char base[128] = {};
    std::sscanf(text.c_str(), "%127s %d, %d %d", base, &v.width, &v.height, &v.count);
    v.base = base;
    return v;
}

// Finds a glyph state's colour by drawing it, for lack of a stored value to read. The canvas is
// filled with an unlikely colour and the first pixel that differs, row by row, is the answer; if
// nothing is drawn, the fill colour comes back and the comparison fails.
COLORREF GlyphColour(int state) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(20, 20, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 20, 20, RGB(1, 254, 3));
    CRuzaMenuGlyphImages::Draw(&dc, 5, CPoint(0, 0), state);
    COLORREF found = RGB(1, 254, 3);
    for (int y = 0; y < 20 && found == RGB(1, 254, 3); ++y)
        for (int x = 0; x < 20 && found == RGB(1, 254, 3); ++x)
            found = dc.GetPixel(x, y);
    // The bitmap is destroyed before the dc, being declared after it, and GDI does not delete a
    // bitmap that is still selected.
    dc.SelectObject(previous);
    return found;
}

// Indexed by the style number passed to Load, so the order must follow that numbering. The strings
// must equal the manifest's resource column exactly.
const char* const kStyles[4] = {"BLUE_ZER_IVO_OFFICE2007_STYLE", "BLACK_ZER_IVO_OFFICE2007_STYLE",
                                "AQUA_ZER_IVO_OFFICE2007_STYLE", "SILVER_ZER_IVO_OFFICE2007_STYLE"};

// Checks every value the manifest gives for one style resource against the
// loaded look; the number of values checked.
template <class Probe>
int CheckManifest(Probe* look, const std::vector<ManifestLine>& manifest, const std::string& resource) {
    int checked = 0;
    for (const ManifestLine& m : manifest) {
        // Image lines are left to the decoding test below, and a kind marked ":skipped" is not
        // expected to land in the look.
        if (m.resource != resource || m.path.rfind("IMAGE:", 0) == 0 || m.kind.find(":skipped") != std::string::npos)
            continue;
        SCOPED_TRACE(m.path);
        const lookstest::Member member = look->Find(m.path);
        // An empty variant means Find has no such path. The failure is recorded and the loop goes
        // on, so one run lists all unknown paths; such lines are not counted.
        if (std::holds_alternative<std::monostate>(member)) {
            ADD_FAILURE() << "a path the look does not know";
            continue;
        }
        ++checked;
        if (m.kind == "colour") {
            const COLORREF expected = ParseColour(m.value);
            // The member's own type decides how the colour is read back: directly, from the brush
            // or pen's GDI description, or by drawing the glyph.
            if (auto clr = std::get_if<COLORREF*>(&member)) {
                EXPECT_EQ(**clr, expected);
            } else if (auto brush = std::get_if<CBrush*>(&member)) {
                LOGBRUSH lb{};
                EXPECT_TRUE((*brush)->GetLogBrush(&lb));
                EXPECT_EQ(lb.lbColor, expected);
            } else if (auto pen = std::get_if<CPen*>(&member)) {
                LOGPEN lp{};
                EXPECT_TRUE((*pen)->GetLogPen(&lp));
                EXPECT_EQ(lp.lopnColor, expected);
            } else if (auto glyph = std::get_if<lookstest::GlyphState>(&member)) {
                EXPECT_EQ(GlyphColour(glyph->state), expected);
            } else {
                ADD_FAILURE() << "not a colour";
            }
        } else if (m.kind == "int" || m.kind == "bool") {
            // Only the exact text TRUE counts as 1; any other bool text is expected to load as 0.
            const int expected = m.kind == "bool" ? (m.value == "TRUE") : std::atoi(m.value.c_str());
            if (!std::holds_alternative<int*>(member)) {
                ADD_FAILURE() << "not an integer";
                continue;
            }
            EXPECT_EQ(*std::get<int*>(member), expected);
        } else if (m.kind == "size") {
            int cx = 0, cy = 0;
            std::sscanf(m.value.c_str(), "%d, %d", &cx, &cy);
            // A size may belong to a plain CSize or be the cell size of an image strip; the strip
            // must then also have its bitmap loaded.
            if (auto size = std::get_if<CSize*>(&member)) {
                EXPECT_EQ(**size, CSize(cx, cy));
            } else if (auto strip = std::get_if<CRuzaToolBarImages*>(&member)) {
                EXPECT_EQ((*strip)->GetImageSize(), CSize(cx, cy));
                EXPECT_NE((*strip)->GetStripBitmap(), (HBITMAP)NULL);
            } else {
                ADD_FAILURE() << "not a size";
            }
        } else if (m.kind == "renderer" || m.kind == "params" || m.kind == "text") {
            // All three kinds must end in a valid renderer, but only "renderer" lines carry a size
            // and count to compare.
            if (!std::holds_alternative<CRuzaControlRenderer*>(member)) {
                ADD_FAILURE() << "not a renderer";
                continue;
            }
            CRuzaControlRenderer* renderer = std::get<CRuzaControlRenderer*>(member);
            EXPECT_TRUE(renderer->IsValid());
            if (m.kind == "renderer") {
                const ImageValue v = ParseImage(m.value);
                EXPECT_EQ(renderer->GetParams().m_rectImage.Size(), CSize(v.width, v.height));
                EXPECT_EQ(renderer->GetImageCount(), v.count);
            }
            if (m.kind == "params") {
                // Every context colour has its own bitmap.
                for (const CRuzaRibbonContextColorSet& set : look->m_ribbon.m_ctrlRibbonContextCategory) {
                    EXPECT_TRUE(set.m_ctrlBack.IsValid() && set.m_ctrlTab.IsValid() && set.m_ctrlCaption.IsValid() &&
                                set.m_ctrlBtnDefault.IsValid());
                }
            }
        } else if (m.kind == "images") {
            if (!std::holds_alternative<CRuzaToolBarImages*>(member)) {
                ADD_FAILURE() << "not images";
                continue;
            }
            CRuzaToolBarImages* strip = std::get<CRuzaToolBarImages*>(member);
            const ImageValue v = ParseImage(m.value);
            // Only the bitmap and its cell size are checked here. Whether a strip has enough
            // states is measured on the decoded image in EveryImageDecodesAtItsSizeWithItsStates.
            EXPECT_NE(strip->GetStripBitmap(), (HBITMAP)NULL);
            EXPECT_EQ(strip->GetImageSize(), CSize(v.width, v.height));
        } else {
            // A new kind in the manifest fails until it gets a branch here, so its values cannot
            // go unchecked.
            ADD_FAILURE() << "unknown kind " << m.kind;
        }
    }
    return checked;
}

// Every value of the manifest holds after the load; no renderer or strip a
// text names is empty.
TEST_F(LooksResourcesLoadTest, EveryManifestPathHoldsItsValue) {
    const std::vector<ManifestLine> manifest = Manifest();
    std::set<std::wstring> prefixes;
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(kStyles[style]);
        LookProbe* look = Load(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        EXPECT_EQ(look->GetStyleType(), 20);
        prefixes.insert(CRuzaVisualManager2007::GetResourcePrefix().GetString());
        // The lower bound guards against an empty pass: if the resource name matched no line,
        // CheckManifest would return 0 without a single failure.
        EXPECT_GT(CheckManifest(look, manifest, kStyles[style]), 400);
    }
    // The set drops duplicates, so two styles sharing a prefix leave fewer than four.
    EXPECT_EQ(prefixes.size(), 4u) << "each style has a prefix of its own";
}

// The Office 2010 texts the same way, through the Office 2010 look: type 30
// without TYPE, every context colour with its three 2010 renderers too.
TEST_F(LooksResourcesLoadTest, EveryManifestPathHoldsItsValueIn2010Styles) {
    const std::vector<ManifestLine> manifest = Manifest();
    std::set<std::wstring> prefixes;
    for (int style = 0; style < 3; ++style) {
        // The name is asked from the manager because the 2010 numbering differs from that of
        // kStyles.
        const CString name = CRuzaVisualManager2010::GetStyleResourceID(style);
        // Narrows the wide name character by character, which is right only for plain ASCII names.
        const std::string resource(name.GetString(), name.GetString() + name.GetLength());
        SCOPED_TRACE(resource);
        auto* look = Load2010(style);
        ASSERT_TRUE(look->IsStyleLoaded());
        EXPECT_EQ(look->GetStyleType(), 30);
        prefixes.insert(CRuzaVisualManager2007::GetResourcePrefix().GetString());
        EXPECT_GT(CheckManifest(look, manifest, resource), 400);
        for (const CRuzaRibbonContextColorSet2010& set : look->m_ctrlRibbonContextCategory2010)
            EXPECT_TRUE(set.m_ctrlTabGlow.IsValid() && set.m_ctrlSeparator.IsValid() && set.m_ctrlPanel.IsValid());
    }
    EXPECT_EQ(prefixes.size(), 3u) << "each style has a prefix of its own";
}

// The highest state index the drawing reads, by renderer or strip base
// name: the images must hold at least one more. Kept apart from the
// generator's own counts.
const std::map<std::string, int> kHighestState = {
    {"TB_BTN", 5},          {"RB_BTN_PUSH", 7},        {"RB_BTN_CHECK", 12},       {"RB_BTN_RADIO", 8},
    {"RB_BTN_NORMAL_S", 5}, {"RB_BTN_NORMAL_B", 5},    {"COMBOBOX_BTN", 5},        {"MAINBRD_APPCAPTION", 2},
    {"MAINBRD", 1},         {"RB_PNL_BACK_T", 1},      {"MENU_BTN", 1},            {"SYS_BTN_BACK", 2},
    {"SYS_BTN_CLOSE", 3},   {"MENU_ITEM_MARKER_C", 1}, {"MENU_ITEM_MARKER_R", 1},
    {"RB_CAT_TAB", 2},      {"RB_BTN_MAIN", 2},        {"RB_PNL_BACK", 1},         {"RB_BS_BTN_NORMAL", 2},
    {"RB_BS_BTN_VIEW", 2},  {"RB_BS_BTN_PUSH", 6},     {"RB_BTN_MINIMIZE_ICON", 1},
};

// Works in two passes: the first collects the cell size described for each base name, the second
// decodes each image once and divides it by that size to count its states.
TEST(LooksResourcesTest, EveryImageDecodesAtItsSizeWithItsStates) {
    const std::vector<ManifestLine> manifest = Manifest();
    // The image sizes the texts describe, by resource name.
    std::map<std::string, ImageValue> described;
    for (const ManifestLine& m : manifest) {
        // Matches the start of the kind only, so lines marked ":skipped" describe sizes here as
        // well. If a base name comes up again, the last line wins.
        if (m.kind.rfind("renderer", 0) == 0 || m.kind.rfind("images", 0) == 0) {
            ImageValue v = ParseImage(m.value);
            described[v.base] = v;
        }
    }
    std::set<std::string> decoded;
    for (const ManifestLine& m : manifest) {
        if (m.path.rfind("IMAGE:", 0) != 0)
            continue;
        const std::string name = m.path.substr(6);
        // An image may be listed more than once; insert returns false for a repeat, which is then
        // not decoded again.
        if (!decoded.insert(name).second)
            continue;
        SCOPED_TRACE(name);
        CRuzaPngImage png;
        ASSERT_TRUE(png.LoadFromResource(CString(name.c_str())));
        BITMAP bm{};
        ASSERT_EQ(png.GetBitmap(&bm), (int)sizeof(bm));
        EXPECT_EQ(bm.bmBitsPixel, 32);
        int w = 0, h = 0;
        std::sscanf(m.value.c_str(), "%d, %d", &w, &h);
        EXPECT_EQ(bm.bmWidth, w);
        EXPECT_EQ(bm.bmHeight, h);
        // The base name after the style's prefix (three characters).
        const std::string base = name.substr(3);
        auto it = described.find(base);
        if (it != described.end()) {
            const ImageValue& v = it->second;
            // Renderer states are stacked downwards, while a strip may run either way, so the
            // longer direction counts. A 16 x 48 strip with 16 x 16 cells has max(1, 3) = 3
            // states.
            const int states = m.kind == "renderer" ? h / v.height : std::max(w / v.width, h / v.height);
            // A remainder would mean the bitmap does not split into whole cells, and the division
            // above would hide it.
            EXPECT_EQ(bm.bmWidth % v.width, 0);
            EXPECT_EQ(bm.bmHeight % v.height, 0);
            auto highest = kHighestState.find(base);
            if (highest != kHighestState.end()) {
                // The table holds an index, not a count, hence strictly greater: TB_BTN reads up
                // to 5 and needs at least 6 states.
                EXPECT_GT(states, highest->second);
            }
        } else {
            // Named by the readers, not by an element of their own: the
            // caption buttons and the seven context colours' images.
            static const std::set<std::string> kContextImages = {"BTN_DEF",      "CAT_CAPTION",   "CAT_TAB",
                                                                 "CAT_BACK",     "CAT_TAB_GLOW",  "CAT_SEPARATOR",
                                                                 "CAT_PANEL"};
            // For "RB_CTX_R_BTN_DEF" the colour letter is at 7 and the image name, BTN_DEF, starts
            // at 9. The length test comes first so that base[7] and substr(9) stay in range.
            const bool context = base.rfind("RB_CTX_", 0) == 0 && base.size() > 9 &&
                                 std::string("ROYGBIV").find(base[7]) != std::string::npos &&
                                 kContextImages.count(base.substr(9)) == 1;
            EXPECT_TRUE(base.rfind("SYS_BTN_", 0) == 0 || context) << "an image no text names";
            auto highest = kHighestState.find(base);
            if (highest != kHighestState.end()) {
                // No text gives a cell size here, so a renderer's states are taken as 21 high and
                // other images as square cells. A renderer image 63 high has 3 states, enough for
                // a highest index of 2.
                EXPECT_GT(h / (m.kind == "renderer" ? 21 : w), highest->second);
            }
        }
    }
    // Keeps the test from passing on a manifest that is missing or cut short, where the loop would
    // have little or nothing to check.
    EXPECT_GT(decoded.size(), 600u);
}

}  // namespace

// The 2010 styles' plain and split ribbon buttons draw nothing at rest,
// image 0 under the mouse and image 1 pressed: a pressed button looks
// pressed, not merely hot.
TEST(LooksResourcesTest, Office2010PressedRibbonButtonsDifferFromHotOnes) {
    constexpr int kButtonImages2010 = 6;
    int checked = 0;
    for (const char* prefix : {"B0_", "S0_", "K0_"}) {
        for (const char* base : {"RB_BTN_NORMAL_S", "RB_BTN_NORMAL_B", "RB_BTN_MENU_H_C", "RB_BTN_MENU_V_C"}) {
            const std::string name = std::string(prefix) + base;
            SCOPED_TRACE(name);
            CRuzaPngImage png;
            ASSERT_TRUE(png.LoadFromResource(CString(name.c_str())));
            BITMAP bm{};
            ASSERT_EQ(png.GetBitmap(&bm), (int)sizeof(bm));
            // The states are stacked, so a bitmap 132 high has states of 22.
            const int stateHeight = bm.bmHeight / kButtonImages2010;
            ASSERT_GT(stateHeight, 0);
            CDC dc;
            dc.CreateCompatibleDC(NULL);
            CBitmap* previous = dc.SelectObject(&png);
            const COLORREF hot = dc.GetPixel(bm.bmWidth / 2, stateHeight / 2);
            // The same spot one state further down: with states of 22, hot is read at y = 11 and
            // pressed at y = 33.
            const COLORREF pressed = dc.GetPixel(bm.bmWidth / 2, stateHeight + stateHeight / 2);
            dc.SelectObject(previous);
            EXPECT_NE(hot, pressed);
            ++checked;
        }
    }
    // Three prefixes times four bases; a change to either list must change this number too.
    EXPECT_EQ(checked, 12);
}
