// The first paint of the custom colour page's hue and saturation field (a
// picker of 200 x 160 whose cached field was dropped, painted through its
// window) against writing the same pixels straight into a DIB section.
// Prints the median time of each and their ratio; the goal is at most 3.
//   bench_controls_color_field_bench [runs]
#include "ui/controls/RuzaColorPickerCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"

#include "../BenchTiming.h"
#include "controls/controls.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kColorFieldGoal = 3.0;
constexpr int kWidth = 200;
constexpr int kHeight = 160;

// The baseline: every pixel's colour computed and stored into a DIB.
void WriteFieldIntoDib() {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kWidth;
    bmi.bmiHeader.biHeight = -kHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = CRuzaDrawManager::HLSToRGB((double)x / kWidth, 0.5, (double)y / kHeight);
            pixels[(size_t)(kHeight - y - 1) * kWidth + x] =
                (DWORD)GetBValue(c) | ((DWORD)GetGValue(c) << 8) | ((DWORD)GetRValue(c) << 16);
        }
    ::DeleteObject(dib);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
    TavRegisterControlClasses();
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20, kHeight + 20,
                    NULL, NULL);
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 1;
    CPalette palette;
    palette.CreatePalette(logical);
    CRuzaColorPickerCtrl field;
    field.SetType(CRuzaColorPickerCtrl::kHueSatField);
    field.SetPalette(&palette);
    field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 1);
    field.UpdateWindow();

    const double picker = benchtiming::MedianMs(runs, [&] {
        field.SetPalette(&palette);  // drops the cached field: the next paint is a first one
        field.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    const double dib = benchtiming::MedianMs(runs, WriteFieldIntoDib);
    const double ratio = dib > 0 ? picker / dib : 0;
    std::printf("hue/saturation field first paint: %.3f ms, pixels into a DIB: %.3f ms, ratio %.2f (goal <= %.1f)\n",
                picker, dib, ratio, kColorFieldGoal);
    field.DestroyWindow();
    parent.DestroyWindow();
    return ratio <= kColorFieldGoal ? 0 : 1;
}
