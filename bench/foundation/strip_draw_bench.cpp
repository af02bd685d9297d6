// Drawing one 16 x 16 image of a strip in each state (normal, disabled,
// highlighted, faded) against the image list's draw of the same image,
// inside an open draw scope and with a scope per image; prints the median
// time of each and its ratio to the image list. The goal: each state at
// most 1.5 times the image list.
//
//   bench_foundation_strip_draw_bench [runs [state]]      (default 9, all states)
#include "gdi/afxgdi.h"
#include "gdi/gdi.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 16;
constexpr int kImages = 8;
constexpr int kDrawsPerRun = 4000;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A strip of kImages pictures: a square with a soft edge on a transparent
// ground (alpha) or on magenta (colour key).
HBITMAP MakeStripBitmap(BOOL alpha) {
    void* bits = NULL;
    const CSize size(kSide * kImages, kSide);
    HBITMAP bitmap = alpha ? CRuzaDrawManager::CreateBitmap32(size, &bits) : CRuzaDrawManager::CreateBitmap24(size, &bits);
    // DIB rows are padded to whole 4-byte units, so the 24-bit row is rounded up: 128 pixels * 3 =
    // 384 bytes, already a multiple of 4. The rounding matters once kSide or kImages gives an odd
    // width. The 32-bit row is 128 * 4 = 512 bytes and needs none.
    const int stride = alpha ? size.cx * 4 : (size.cx * 3 + 3) / 4 * 4;
    // The square covers 3 to 12 of 0 to 15 both ways, so it is symmetric and looks the same
    // whether the bitmap stores its rows top-down or bottom-up.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const int cx = x % kSide, image = x / kSide;
            const BOOL inside = cx >= 3 && cx <= 12 && y >= 3 && y <= 12;
            const BOOL edge = inside && (cx == 3 || cx == 12 || y == 3 || y == 12);
            // Each image gets its own colour by adding 0x10 to the third byte and 0x08 to the
            // second. Image 7 gives 0x00907880; no byte overflows into the next with eight images,
            // which a larger kImages could change.
            const DWORD color = 0x00204080u + (DWORD)image * 0x00100800u;
            BYTE* p = (BYTE*)bits + (size_t)y * stride + (size_t)x * (alpha ? 4 : 3);
            if (alpha) {
                // Alpha pixels are premultiplied. The edge has alpha 0x80, so its colour is halved
                // too, and the mask clears the bit that the shift brings down from the
                // neighbouring byte: 0x00204080 becomes 0x80102040. Outside the square the whole
                // pixel must be 0, not just its alpha.
                const DWORD element = !inside ? 0u : edge ? 0x80000000u | ((color >> 1) & 0x007F7F7Fu) : 0xFF000000u | color;
                memcpy(p, &element, 4);
            } else {
                // Only the low three bytes are copied, which on a little-endian machine are blue,
                // green and red. The ground must equal kMagenta exactly, or the colour key would
                // not drop it.
                const DWORD element = inside ? color : 0x00FF00FFu;
                memcpy(p, &element, 3);
            }
        }
    return bitmap;
}

// The surface all draws go to. At 256 x 64 it holds every position used: x reaches 7 * 20 + 16 =
// 156 and y reaches 8 + 16 = 24, so no draw is clipped.
struct Target {
    CDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    Target() {
        bitmap = CRuzaDrawManager::CreateBitmap32(CSize(256, 64), NULL);
        dc.CreateCompatibleDC(NULL);
        previous = ::SelectObject(dc.GetSafeHdc(), bitmap);
        dc.PatBlt(0, 0, 256, 64, WHITENESS);
    }
    // The old bitmap goes back into the DC first, because GDI does not delete a bitmap that is
    // still selected.
    ~Target() {
        ::SelectObject(dc.GetSafeHdc(), previous);
        dc.DeleteDC();
        ::DeleteObject(bitmap);
    }
};

// Times whole runs of kDrawsPerRun calls and divides, since one draw is too short for the clock.
// The middle of the sorted times is returned, so a few disturbed runs do not count: of 9 runs the
// one at index 4, of an even number the upper of the two middle ones. runs must be at least 1, or
// the index falls outside an empty vector.
double MedianNsPerDraw(int runs, const std::function<void(int)>& draw) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < kDrawsPerRun; ++i) draw(i);
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kDrawsPerRun);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Only the state of this name (second argument), for profiling.
const char* g_only = NULL;

struct State {
    const char* name;
    BOOL hilite, disabled, fade;
};

// Measures one kind of strip. The image list and the strip are filled from the same bitmap, and
// each kind is compared with its own baseline. worst is carried in and out, so after both calls it
// holds the highest ratio of all.
void Compare(const char* kind, BOOL alpha, int runs, double& worst) {
    HBITMAP bitmap = MakeStripBitmap(alpha);
    CRuzaToolBarImages strip;
    strip.SetImageSize(CSize(kSide, kSide));
    strip.SetLighterForDeepImages(TRUE);  // lets the colour-key strip fade
    strip.AddImage(bitmap, TRUE);
    if (!alpha) strip.SetTransparentColor(kMagenta);

    CImageList list;
    list.Create(kSide, kSide, alpha ? ILC_COLOR32 : (ILC_COLOR24 | ILC_MASK), 0, 0);
    if (alpha)
        ImageList_Add(list.GetSafeHandle(), bitmap, NULL);
    else
        ImageList_AddMasked(list.GetSafeHandle(), bitmap, kMagenta);

    Target target;
    // Image and x position both repeat every 8 draws, so image k lands at x = k * 20 each time and
    // the 16-pixel pictures never overlap. The strip's draws below use the same pattern, which
    // keeps the two comparable.
    const double baseline = MedianNsPerDraw(runs, [&](int i) {
        ImageList_Draw(list.GetSafeHandle(), i % kImages, target.dc.GetSafeHdc(), (i % 8) * 20, 8, ILD_NORMAL);
    });
    std::printf("%-12s image list draw            %8.0f ns\n", kind, baseline);

    const State states[] = {
        {"normal", FALSE, FALSE, FALSE},
        {"disabled", FALSE, TRUE, FALSE},
        {"highlighted", TRUE, FALSE, FALSE},
        {"faded", FALSE, FALSE, TRUE},
    };
    for (const State& s : states) {
        // A name that matches no state skips them all; worst then stays at 0.
        if (g_only != NULL && strcmp(g_only, s.name) != 0) continue;
        CRuzaImageDrawScope scope;
        // The scope is opened and closed outside the timed part, so this figure is the draw alone;
        // the second measurement pays for BeginDraw and EndDraw on each image. The same fade value
        // goes to BeginDraw and Draw.
        strip.BeginDraw(scope, 0, 0, s.fade);
        const double inScope = MedianNsPerDraw(runs, [&](int i) {
            strip.Draw(&target.dc, (i % 8) * 20, 8, i % kImages, s.hilite, s.disabled, FALSE, FALSE, s.fade);
        });
        strip.EndDraw(scope);
        const double ownScope = MedianNsPerDraw(runs, [&](int i) {
            CRuzaImageDrawScope one;
            strip.BeginDraw(one, 0, 0, s.fade);
            strip.Draw(&target.dc, (i % 8) * 20, 8, i % kImages, s.hilite, s.disabled, FALSE, FALSE, s.fade);
            strip.EndDraw(one);
        });
        worst = std::max({worst, inScope / baseline, ownScope / baseline});
        std::printf("%-12s %-12s in a scope %8.0f ns  ratio %5.2f   scope each %8.0f ns  ratio %5.2f\n", kind,
                    s.name, inScope, inScope / baseline, ownScope, ownScope / baseline);
    }
    ::DeleteObject(bitmap);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number; the lower bound of 1 keeps the median defined.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    if (argc > 2) g_only = argv[2];
    TavSetScreenSettings(1024, 768, 32, 96);
    GetGlobalData().UpdateSysColors();
    double worst = 0;
    Compare("alpha", TRUE, runs, worst);
    Compare("colour key", FALSE, runs, worst);
    std::printf("worst ratio: %.2f (goal 1.5)\n", worst);
    return 0;
}
