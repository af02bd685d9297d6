// The first font combo of a process (the screen's families enumerated into
// the shared sorted list, and the combo's items filled from it) against
// enumerating the same families into a std::vector and sorting it; and the
// shared list with its items for 4,000 synthetic families against 2,000.
// Prints the median times and the two ratios; the goals are at most 2 and
// at most 2.2.
//   bench_toolbars_font_combo_bench [runs]
#include "afx/afx.h"
#include "ui/toolbars/RuzaToolbarFontCombo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../BenchTiming.h"

namespace {

constexpr double kFirstComboGoal = 2.0;
constexpr double kGrowthGoal = 2.2;
constexpr int kSmallList = 2000;
constexpr int kLargeList = 4000;

int CALLBACK CollectFamily(const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM lParam) {
    reinterpret_cast<std::vector<std::wstring>*>(lParam)->emplace_back(lf->lfFaceName);
    return 1;
}

size_t EnumerateAndSort() {
    std::vector<std::wstring> names;
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    HDC dc = ::GetDC(NULL);
    ::EnumFontFamiliesEx(dc, &lf, CollectFamily, (LPARAM)&names, 0);
    ::ReleaseDC(NULL, dc);
    std::sort(names.begin(), names.end());
    return names.size();
}

size_t FirstCombo() {
    CRuzaToolbarFontCombo combo(0x7F10, -1);
    return (size_t)combo.GetCount();  // the list goes with the last combo
}

// The families as an enumeration reports them: in name order.
size_t SyntheticCombo(int families) {
    CRuzaToolbarFontCombo user;
    LOGFONT lf{};
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    for (int i = 0; i < families; ++i) {
        swprintf(lf.lfFaceName, LF_FACESIZE, L"Family %05d", i);
        user.AddFont(&lf, TRUETYPE_FONTTYPE, L"Western");
    }
    CRuzaToolbarFontCombo combo(0x7F11, -1);
    return (size_t)combo.GetCount();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);

    size_t sink = 0;
    const double baseline = benchtiming::MedianMs(runs, [&] { sink += EnumerateAndSort(); });
    const double first = benchtiming::MedianMs(runs, [&] { sink += FirstCombo(); });
    const double small = benchtiming::MedianMs(runs, [&] { sink += SyntheticCombo(kSmallList); });
    const double large = benchtiming::MedianMs(runs, [&] { sink += SyntheticCombo(kLargeList); });

    const double firstRatio = first / baseline;
    const double growth = large / small;
    std::printf("first font combo: %.3f ms, enumerate and sort: %.3f ms, ratio %.2f (goal <= %.1f)\n", first, baseline,
                firstRatio, kFirstComboGoal);
    std::printf("%d families: %.3f ms, %d families: %.3f ms, ratio %.2f (goal <= %.1f)\n", kLargeList, large,
                kSmallList, small, growth, kGrowthGoal);
    std::printf("(%zu)\n", sink);
    return firstRatio <= kFirstComboGoal && growth <= kGrowthGoal ? 0 : 1;
}
