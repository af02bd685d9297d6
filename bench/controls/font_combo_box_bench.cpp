// The font combo box in a dialog: filling it (the screen's families
// enumerated, each name added once with a copy of its description) against
// a plain fontconfig listing of the same families (FcFontList, the names
// deduplicated into a std::set). Goal: at most 2.
//
// Like with like: the platform also lists the face names it maps onto
// installed families and a symbol face, which fontconfig does not list;
// those are hidden from the enumeration here, so both sides end with the
// same names (the run says whether they do). Two font sets, each in its own
// process since fontconfig reads its configuration once: a small fixture
// (a bitmap family and the DejaVu outline fonts) and the machine's fonts.
// Both sides are warmed first and their samples alternate; medians.
//   bench_controls_font_combo_box_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "gdi/text.h"
#include "ui/controls/RuzaFontComboBox.h"

#include <fontconfig/fontconfig.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kFontBoxGoal = 2.0;
constexpr int kFontBoxWarmRuns = 2;
// Each sample times this many fills (or listings) back to back: one takes
// only tens of microseconds.
constexpr int kFontBoxRepeats = 20;
constexpr DWORD kFontBoxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                CBS_HASSTRINGS;

// An 8 x 8 cell bitmap font of one glyph, in the text bitmap format.
constexpr const char kFontBoxBenchPixelFont[] = R"(STARTFONT 2.1
FONT -taviro-Taviro Bench Pixel-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -1
STARTPROPERTIES 5
FAMILY_NAME "Taviro Bench Pixel"
WEIGHT_NAME "Medium"
SPACING "C"
FONT_ASCENT 7
FONT_DESCENT 1
ENDPROPERTIES
CHARS 1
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

double FontBoxElapsedMs(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double FontBoxMedian(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::wstring FontBoxWide(const char* utf8) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    if (!out.empty()) out.pop_back();
    return out;
}

// The families fontconfig lists, once each.
std::set<std::string> ListFamilies(double& ms) {
    const auto start = std::chrono::steady_clock::now();
    std::set<std::string> families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, (char*)nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                families.insert(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    ms = FontBoxElapsedMs(start);
    return families;
}

// The font combo box of the dialog filled again: its old descriptions
// freed, the families enumerated, each name added once with a copy.
void FillCombo(CRuzaFontComboBox& box, double& ms) {
    const auto start = std::chrono::steady_clock::now();
    box.Setup();
    ms = FontBoxElapsedMs(start);
}

std::set<std::wstring> ComboNames(CRuzaFontComboBox& box) {
    std::set<std::wstring> names;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString name;
        box.GetLBText(i, name);
        names.insert((LPCTSTR)name);
    }
    return names;
}

// One font set: both sides measured in this process.
void MeasureFontBox(const char* fonts, int runs) {
    TavRegisterControlClasses();
    FcInit();
    CWnd dialog;
    dialog.CreateEx(0, AfxRegisterWndClass(0), _T("dialog"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, NULL, NULL);
    CRuzaFontComboBox box;
    box.Create(kFontBoxStyle, CRect(10, 10, 250, 300), &dialog, 100);

    // The same names on both sides: what fontconfig does not list is hidden.
    double ms = 0;
    std::set<std::wstring> listed;
    for (const std::string& family : ListFamilies(ms)) listed.insert(FontBoxWide(family.c_str()));
    const std::set<std::wstring> platformNames = ComboNames(box);
    size_t hidden = 0;
    for (const std::wstring& name : platformNames) {
        if (listed.count(name) != 0) continue;
        TavSetFontFamilyHidden(name.c_str(), TRUE);
        ++hidden;
    }
    FillCombo(box, ms);
    const bool sameNames = ComboNames(box) == listed;

    for (int i = 0; i < kFontBoxWarmRuns; ++i) {
        ListFamilies(ms);
        FillCombo(box, ms);
    }
    std::vector<double> comboTimes;
    std::vector<double> listTimes;
    for (int run = 0; run < runs; ++run) {
        double total = 0;
        for (int i = 0; i < kFontBoxRepeats; ++i) {
            FillCombo(box, ms);
            total += ms;
        }
        comboTimes.push_back(total / kFontBoxRepeats);
        total = 0;
        for (int i = 0; i < kFontBoxRepeats; ++i) {
            ListFamilies(ms);
            total += ms;
        }
        listTimes.push_back(total / kFontBoxRepeats);
    }
    const double combo = FontBoxMedian(comboTimes);
    const double listing = FontBoxMedian(listTimes);
    std::printf("%s: font combo box in a dialog (%d names; %zu mapped or symbol names hidden) %.4f ms, fontconfig "
                "listing of %zu families %.4f ms, same names %s, ratio %.2f (goal <= %.1f)\n",
                fonts, box.GetCount(), hidden, combo, listed.size(), listing, sameNames ? "yes" : "NO",
                combo / listing, kFontBoxGoal);
    std::fflush(stdout);
    box.DestroyWindow();
    dialog.DestroyWindow();
}

// A fontconfig file of a bitmap family written here and the DejaVu fonts;
// the folder it lives in.
std::filesystem::path WriteFontBoxFixture() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("taviro-font-box-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "cache");
    std::ofstream(dir / "pixel.bdf") << kFontBoxBenchPixelFont;
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                         "<fontconfig>\n  <dir>"
                                      << dir.string() << "</dir>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                      << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    // The fixture in a child, before anything here reads fonts.
    const std::filesystem::path fixture = WriteFontBoxFixture();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("FONTCONFIG_FILE", (fixture / "fonts.conf").c_str(), 1);
        MeasureFontBox("fixture", runs);
        std::_Exit(0);
    }
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(fixture, ignored);
    MeasureFontBox("machine's fonts", runs);
    return 0;
}
