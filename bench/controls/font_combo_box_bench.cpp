// The font combo box in a dialog: filling it (the screen's families
// enumerated, each name added once with a copy of its description) against
// a plain fontconfig listing of the families of the machine's fonts
// (FcFontList, the names deduplicated into a std::set). Goal: at most 2.
// Both sides are warmed first and their runs alternate.
//   bench_controls_font_combo_box_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/controls/RuzaFontComboBox.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kFontBoxGoal = 2.0;
constexpr int kFontBoxWarmRuns = 2;
constexpr DWORD kFontBoxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                CBS_HASSTRINGS;

double FontBoxElapsedMs(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double FontBoxMedian(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The families fontconfig lists, once each.
size_t ListFamilies(double& ms) {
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
    return families.size();
}

// The font combo box of the dialog filled again: its old descriptions
// freed, the families enumerated, each name added once with a copy.
size_t FillCombo(CRuzaFontComboBox& box, double& ms) {
    const auto start = std::chrono::steady_clock::now();
    box.Setup();
    ms = FontBoxElapsedMs(start);
    return (size_t)std::max(0, box.GetCount());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TavRegisterControlClasses();
    FcInit();
    CWnd dialog;
    dialog.CreateEx(0, AfxRegisterWndClass(0), _T("dialog"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, NULL, NULL);
    CRuzaFontComboBox box;
    box.Create(kFontBoxStyle, CRect(10, 10, 250, 300), &dialog, 100);
    double ms = 0;
    size_t families = 0;
    size_t items = 0;
    for (int i = 0; i < kFontBoxWarmRuns; ++i) {
        families = ListFamilies(ms);
        items = FillCombo(box, ms);
    }
    std::vector<double> comboTimes;
    std::vector<double> listTimes;
    for (int run = 0; run < runs; ++run) {
        FillCombo(box, ms);
        comboTimes.push_back(ms);
        ListFamilies(ms);
        listTimes.push_back(ms);
    }
    const double combo = FontBoxMedian(comboTimes);
    const double listing = FontBoxMedian(listTimes);
    std::printf("font combo box in a dialog (%zu items) %.3f ms, fontconfig listing of %zu families %.3f ms, "
                "ratio %.2f (goal <= %.1f)\n",
                items, combo, families, listing, combo / listing, kFontBoxGoal);
    box.DestroyWindow();
    dialog.DestroyWindow();
    return 0;
}
