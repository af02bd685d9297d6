// A docked toolbar of 40 buttons (32 with images, 8 separators, 5 of them
// with text) laid out and painted 1,000 times, against the same picture
// drawn directly: the images through an image list, the texts with
// DrawText and the button frames with Draw3dRect into one memory DC, with
// the button places worked out on each pass. Prints the median time of
// each and their ratio; the goal is at most 2.
//   bench_toolbars_toolbar_paint_bench [runs]
#include "afx/afx.h"
#include "res/quillon.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

// Times two ways of drawing the same kind of toolbar picture into one memory bitmap. A slot's
// number alone decides what it holds, and both the real bar and the direct drawing ask the same
// slot tests. The program sets up the window, the bar, the canvas and the baseline data, runs each
// painter once untimed, then times them in turn for three rounds and keeps the lowest median of
// each. The ratio is only printed: missing the goal does not change the exit code.
constexpr int kToolbarPaintButtons = 40;
constexpr int kPaints = 1000;
constexpr double kToolbarPaintGoal = 2.0;
constexpr int kToolbarPaintWidth = 1200;
constexpr int kToolbarPaintHeight = 30;

BOOL IsSeparatorSlot(int i) { return i % 5 == 4; }  // 8 of 40
BOOL HasTextSlot(int i) { return i % 8 == 1; }       // 5 of 40

class CBenchToolBar : public CRuzaToolBar {
public:
    // Writes the highlighted index directly, so one button is painted hot without any mouse input.
    void SetHot(int index) { m_iHighlighted = index; }
    void Fill() {
        for (int i = 0; i < kToolbarPaintButtons; ++i) {
            if (IsSeparatorSlot(i)) {
                auto* separator = new CRuzaToolbarButton;
                separator->m_nStyle = TBBS_SEPARATOR;
                InsertButtonObject(separator, -1);
                continue;
            }
            CString text;
            if (HasTextSlot(i))
                text.Format(L"Command %d", i);
            // Image indexes cycle through 0 to 3, so slot 6 shows image 2, the same rule that
            // Baseline::Paint follows.
            auto* button = new CRuzaToolbarButton(0x8000 + (UINT)i, i % 4, text, FALSE, TRUE);
            button->m_bText = HasTextSlot(i);
            InsertButtonObject(button, -1);
        }
    }
};

// Both fields must be filled before Paint runs: it indexes texts by slot number, so there has to
// be an entry for every slot, empty where there is no text. The image list is not freed here; main
// destroys it.
struct Baseline {
    HIMAGELIST images = NULL;
    std::vector<CString> texts;

    size_t Paint(CDC& dc, CFont& font) {
        CRect rects[kToolbarPaintButtons];
        // The font has to be selected before the first loop, because GetTextExtent measures with
        // the font currently in the DC.
        CFont* previous = dc.SelectObject(&font);
        int x = 1;
        for (int i = 0; i < kToolbarPaintButtons; ++i) {
            int width = IsSeparatorSlot(i) ? 8 : 23;
            // Slot 0 starts at x = 1 and is 23 wide, so slot 1 starts at 24 and is 23 + 6 = 29
            // pixels wide plus its text.
            if (HasTextSlot(i))
                width += dc.GetTextExtent(texts[(size_t)i]).cx + 6;
            rects[i].SetRect(x, 0, x + width, kToolbarPaintHeight - 2);
            x += width;
        }
        // Painting the whole background first wipes the previous pass, since the texts are drawn
        // transparently over it.
        dc.FillSolidRect(0, 0, kToolbarPaintWidth, kToolbarPaintHeight, GetGlobalData().colorBarFace);
        dc.SetBkMode(TRANSPARENT);
        size_t drawn = 0;
        for (int i = 0; i < kToolbarPaintButtons; ++i) {
            const CRect& r = rects[i];
            if (IsSeparatorSlot(i)) {
                // In an 8-pixel slot the line starts at left + 3 and is 2 pixels wide, shadow
                // colour beside highlight colour.
                dc.Draw3dRect(r.left + r.Width() / 2 - 1, r.top, 2, r.Height(), GetGlobalData().colorBarShadow,
                              GetGlobalData().colorBarHighlight);
                continue;
            }
            // The rectangle is 28 pixels high, so an offset of 6 centres the 16-pixel image.
            ImageList_Draw(images, i % 4, dc.GetSafeHdc(), r.left + 3, r.top + 6, ILD_NORMAL);
            if (HasTextSlot(i)) {
                CRect text = r;
                text.left += 23;
                dc.DrawText(texts[(size_t)i], text, DT_SINGLELINE | DT_VCENTER);
            }
            // Stands for the hot button: main highlights the same index with SetHot(2).
            if (i == 2)
                dc.Draw3dRect(r, GetGlobalData().colorBarHighlight, GetGlobalData().colorBarShadow);
            ++drawn;
        }
        dc.SelectObject(previous);
        return drawn;
    }
};

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, kToolbarPaintWidth + 20, 80, NULL, NULL);
    CBenchToolBar bar;
    bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1234);
    ::MoveWindow(bar.GetSafeHwnd(), 0, 0, kToolbarPaintWidth, kToolbarPaintHeight, FALSE);
    if (!bar.LoadBitmap(IDR_MENU_IMAGES_24, 0, 0, TRUE)) {
        std::fprintf(stderr, "the images did not load\n");
        return 1;
    }
    // The locked button width of 23 equals the plain button width in Baseline::Paint; both must
    // change together.
    bar.SetLockedSizes(CSize(23, 22), CSize(16, 16));
    bar.Fill();
    bar.SetHot(2);

    CRect client;
    bar.GetClientRect(&client);
    CDC screen;
    // A DC from GetDC must go back through ReleaseDC, which is why it is detached at the end
    // rather than left to the CDC destructor.
    screen.Attach(::GetDC(NULL));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap canvas;
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome canvas.
    canvas.CreateCompatibleBitmap(&screen, kToolbarPaintWidth, kToolbarPaintHeight);
    CBitmap* previous = dc.SelectObject(&canvas);

    Baseline baseline;
    baseline.images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
    HBITMAP strip = ::LoadBitmap(::GetModuleHandle(NULL), MAKEINTRESOURCE(IDR_MENU_IMAGES_24));
    // Light grey pixels become the transparent part of the mask. The list keeps its own copy, so
    // the strip can be deleted.
    ImageList_AddMasked(baseline.images, strip, RGB(192, 192, 192));
    ::DeleteObject(strip);
    for (int i = 0; i < kToolbarPaintButtons; ++i) {
        CString text;
        if (HasTextSlot(i))
            text.Format(L"Command %d", i);
        baseline.texts.push_back(text);
    }

    auto paintBar = [&] {
        for (int i = 0; i < kPaints; ++i) {
            // The layout is redone before every paint to match the baseline, which also recomputes
            // its rectangles on each pass.
            bar.AdjustLocations();
            bar.DoPaint(&dc);
        }
    };
    auto paintBaseline = [&] {
        for (int i = 0; i < kPaints; ++i) baseline.Paint(dc, GetGlobalData().fontRegular);
    };
    // Untimed first passes, so that one-time setup costs stay out of the medians.
    paintBar();
    paintBaseline();
    std::vector<double> plain, toolbar;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(MedianMs(runs, paintBaseline));
        toolbar.push_back(MedianMs(runs, paintBar));
    }
    const double plainMs = *std::min_element(plain.begin(), plain.end());
    const double barMs = *std::min_element(toolbar.begin(), toolbar.end());
    std::printf("%d buttons laid out and painted %d times: direct drawing %.1f ms, toolbar %.1f ms, ratio %.2f "
                "(goal %.1f)\n",
                kToolbarPaintButtons, kPaints, plainMs, barMs, barMs / plainMs, kToolbarPaintGoal);

    // The canvas must leave the DC before its destructor deletes it.
    dc.SelectObject(previous);
    ::ReleaseDC(NULL, screen.Detach());
    ImageList_Destroy(baseline.images);
    bar.DestroyWindow();
    parent.DestroyWindow();
    return 0;
}
