// The wizard's command images, toolbar 179 with its 24-bit strip 180,
// loaded into the strips all toolbars share, against the same bitmap
// loaded into an image list. Prints the median time of each and their
// ratio; the goal is at most 1.5.
//   bench_toolbars_toolbar_load_bench [runs]
#include "afx/afx.h"
#include "res/quillon.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kLoads = 200;
constexpr double kToolbarLoadGoal = 1.5;

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    int failures = 0;
    auto loadToolbar = [&] {
        for (int i = 0; i < kLoads; ++i) {
            CRuzaToolBar::GetImages().Clear();  // each load starts from empty shared strips
            CRuzaToolBar collector;
            if (!collector.LoadToolBar(IDR_MENU_IMAGES, 0, 0, FALSE, 0, 0, IDR_MENU_IMAGES_24))
                ++failures;
        }
    };
    auto loadImageList = [&] {
        for (int i = 0; i < kLoads; ++i) {
            HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
            HBITMAP strip = ::LoadBitmap(::GetModuleHandle(NULL), MAKEINTRESOURCE(IDR_MENU_IMAGES_24));
            if (ImageList_AddMasked(list, strip, RGB(192, 192, 192)) < 0)
                ++failures;
            ::DeleteObject(strip);
            ImageList_Destroy(list);
        }
    };
    loadToolbar();
    loadImageList();
    std::vector<double> plain, toolbar;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(MedianMs(runs, loadImageList));
        toolbar.push_back(MedianMs(runs, loadToolbar));
    }
    if (failures != 0)
        std::fprintf(stderr, "%d loads failed\n", failures);
    const double plainMs = *std::min_element(plain.begin(), plain.end());
    const double barMs = *std::min_element(toolbar.begin(), toolbar.end());
    std::printf("toolbar 179 loaded %d times: image list %.2f ms, shared strips %.2f ms, ratio %.2f (goal %.1f)\n",
                kLoads, plainMs, barMs, barMs / plainMs, kToolbarLoadGoal);
    return failures == 0 ? 0 : 1;
}
