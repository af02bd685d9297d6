// The button appearance dialog opened on a user strip of 1,000 images (its
// list rebuilt, first paint) against adding those images to the platform's
// image list and drawing each once into a memory DC. Goal: at most 3; the
// same with 2,000 images at most 2.2 times 1,000. Then the memory the
// largest strip a program accepts (4,096 images of 16 x 16, 32 bits) takes
// in the layer's image strip and shown in the dialog, against its pixels'
// bytes.
//   bench_customize_appearance_dialog_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "gdi/afxgdi.h"
#include "ole/ole.h"
#include "ui/customize/ButtonAppearanceDlg.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>
#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "BenchMenus.h"

namespace {

constexpr int kImage = 16;

// A 32-bit strip of count images, each its own colour.
HBITMAP MakeStrip(int count) {
    void* bits = nullptr;
    HBITMAP strip = CRuzaDrawManager::CreateBitmap32(CSize(kImage * count, -kImage), &bits);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < kImage; ++y)
        for (int x = 0; x < kImage * count; ++x)
            pixels[(size_t)y * kImage * count + x] = 0xFF000000u | (DWORD)((x / kImage) * 2654435761u & 0xFFFFFF);
    return strip;
}

// The process's resident memory in MB.
double ResidentMb() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return (double)resident * (double)::sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// Opens the dialog on the button, paints it once, closes it; the number of
// images its list shows.
int OpenDialog(CRuzaToolBar& bar, CRuzaToolbarButton* button, CRuzaToolBarImages& images) {
    CButtonAppearanceDlg dialog(button, &images, &bar, 0, FALSE);
    if (!dialog.Create(IDD_RUZA_BUTTON_APPEARANCE, &bar)) return 0;
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    const int shown = dialog.GetButtonsList().GetCount();
    dialog.DestroyWindow();
    benchpump::Pump();
    return shown;
}

// The images into the platform's image list, each drawn once into a memory
// DC the size of the dialog's list.
int ListAndDraw(HBITMAP strip, int count) {
    CImageList list;
    list.Create(kImage, kImage, ILC_COLOR32, count, 16);
    list.Add(CBitmap::FromHandle(strip), (CBitmap*)NULL);
    CDC memory;
    memory.CreateCompatibleDC(NULL);
    CBitmap surface;
    surface.CreateBitmap(400, 300, 1, 32, NULL);
    CBitmap* old = memory.SelectObject(&surface);
    for (int i = 0; i < list.GetImageCount(); ++i)
        list.Draw(&memory, i, CPoint(i % 16 * (kImage + 8), i / 16 % 12 * (kImage + 8)), ILD_NORMAL);
    memory.SelectObject(old);
    return list.GetImageCount();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CRuzaFrameWnd* frame = benchmenus::OpenFrame();
    auto bar = std::make_unique<CRuzaToolBar>();
    bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7201);
    const int index = bar->InsertButton(CRuzaToolbarButton(0x9001, -1, _T("Button")));
    CRuzaToolbarButton* button = bar->GetButton(index);
    benchpump::Pump();

    const int sizes[2] = {1000, 2000};
    double dialogMs[2] = {0, 0};
    size_t check = 0;
    for (int s = 0; s < 2; ++s) {
        const HBITMAP strip = MakeStrip(sizes[s]);
        CRuzaToolBarImages images;
        images.SetImageSize(CSize(kImage, kImage));
        images.AddImage(strip, TRUE);
        check += OpenDialog(*bar, button, images) + ListAndDraw(strip, sizes[s]);  // warm-up, untimed
        const auto [dialog, baseline] = benchtiming::MedianPairMs(
            runs, [&] { check += OpenDialog(*bar, button, images); }, [&] { check += ListAndDraw(strip, sizes[s]); });
        dialogMs[s] = dialog;
        std::printf("appearance dialog on %d user images: %.3f ms, image list and drawing %.3f ms, ratio %.2f "
                    "(goal <= 3.0)\n",
                    sizes[s], dialog, baseline, dialog / baseline);
        ::DeleteObject(strip);
    }
    std::printf("appearance dialog 2,000 against 1,000 images: ratio %.2f (goal <= 2.2) [%zu]\n",
                dialogMs[1] / dialogMs[0], check);

    constexpr int kLargest = 4096;
    const HBITMAP largest = MakeStrip(kLargest);
    const double pixelsMb = (double)kImage * kImage * kLargest * 4 / (1024.0 * 1024.0);
    const double before = ResidentMb();
    {
        CRuzaToolBarImages images;
        images.SetImageSize(CSize(kImage, kImage));
        const BOOL loaded = images.AddImage(largest, TRUE) >= 0;
        const double afterLoad = ResidentMb();
        CButtonAppearanceDlg dialog(button, &images, bar.get(), 0, FALSE);
        dialog.Create(IDD_RUZA_BUTTON_APPEARANCE, bar.get());
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateWindow();
        const double afterDialog = ResidentMb();
        std::printf("largest strip (%d images, %.1f MB of pixels): taken %s, +%.1f MB; dialog on it (%d buttons) "
                    "+%.1f MB more\n",
                    kLargest, pixelsMb, loaded ? "yes" : "no", afterLoad - before, dialog.GetButtonsList().GetCount(),
                    afterDialog - afterLoad);
        dialog.DestroyWindow();
    }
    ::DeleteObject(largest);
    bar.reset();
    frame->DestroyWindow();
    benchpump::Pump();
    return 0;
}
