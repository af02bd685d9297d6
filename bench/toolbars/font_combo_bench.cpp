// The first font combo of a process (the screen's families enumerated into
// the shared sorted list, and the combo's items filled from it) against
// enumerating the same families into a std::vector and sorting it; and the
// shared list with its items for 4,000 synthetic families against 2,000.
// Prints the median times and the two ratios; the goals are at most 2 and
// at most 2.2. The growth ratio is the median of turns that run the two
// sizes one after the other.
//   bench_toolbars_font_combo_bench [runs]
#include "afx/afx.h"
#include "ui/controls/RuzaToolbarFontCombo.h"

#include <algorithm>
#include <chrono>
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

constexpr int kRunsPerTurn = 5;

template <class F>
double FastestMs(int runs, F&& work) {
    double fastest = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        fastest = run == 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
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
    // The two sizes run in turns, each turn giving one ratio from the
    // fastest of a few runs of each: a machine whose load changes while the
    // benchmark runs slows both alike, and a run that lost the processor
    // does not count. The median turn decides.
    std::vector<double> smallTimes, largeTimes, ratios;
    for (int turn = 0; turn < runs; ++turn) {
        const double s = FastestMs(kRunsPerTurn, [&] { sink += SyntheticCombo(kSmallList); });
        const double l = FastestMs(kRunsPerTurn, [&] { sink += SyntheticCombo(kLargeList); });
        smallTimes.push_back(s);
        largeTimes.push_back(l);
        ratios.push_back(l / s);
    }
    std::sort(smallTimes.begin(), smallTimes.end());
    std::sort(largeTimes.begin(), largeTimes.end());
    std::sort(ratios.begin(), ratios.end());
    const double small = smallTimes[smallTimes.size() / 2];
    const double large = largeTimes[largeTimes.size() / 2];

    const double firstRatio = first / baseline;
    const double growth = ratios[ratios.size() / 2];
    std::printf("first font combo: %.3f ms, enumerate and sort: %.3f ms, ratio %.2f (goal <= %.1f)\n", first, baseline,
                firstRatio, kFirstComboGoal);
    std::printf("%d families: %.3f ms, %d families: %.3f ms, ratio %.2f (goal <= %.1f)\n", kLargeList, large,
                kSmallList, small, growth, kGrowthGoal);
    std::printf("(%zu)\n", sink);
    return firstRatio <= kFirstComboGoal && growth <= kGrowthGoal ? 0 : 1;
}
