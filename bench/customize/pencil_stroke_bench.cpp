// A pencil stroke over all 256 cells of a 16 x 16 image in the button image
// editor, pressed, moved and released through the platform's input, each
// step's messages dispatched, against filling those 256 cells on the grid's
// window and setting the 256 pixels of the bitmap. Goal: at most 3.
//   bench_customize_pencil_stroke_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "res/ruza_customize.h"
#include "ui/customize/ImagePaintArea.h"
#include "ui/customize/RuzaImageEditDlg.h"
#include "user/input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "BenchMenus.h"
#include "BenchStroke.h"

namespace {

using benchstroke::Cell;
using benchstroke::kSide;

void Input(CImagePaintArea& area, CPoint cell, DWORD flags) {
    CPoint at = area.BitmapToClient(cell);
    area.ClientToScreen(&at);
    ::TavMouseInput(MOUSEEVENTF_MOVE | flags, at.x, at.y);
    benchpump::Pump();
}

// The stroke through the input; the stroke's colour flips each time so that
// every pixel changes.
void Stroke(CRuzaImageEditDlg& editor, int round) {
    CImagePaintArea& area = editor.GetPaintArea();
    area.SetColor(round % 2 == 0 ? RGB(200, 30, 40) : RGB(20, 160, 60));
    ::TavAdvanceClock(1000);  // never part of a double click
    Input(area, Cell(0), MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step < kSide * kSide; ++step) Input(area, Cell(step), 0);
    Input(area, Cell(kSide * kSide - 1), MOUSEEVENTF_LEFTUP);
}

}  // namespace

int main(int argc, char** argv) {
    // The baseline takes some 20 microseconds a run: enough runs for a steady median.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    // A manual clock, so that the second's wait before each press keeps it
    // from making a double click with the stroke before.
    TavSetManualClock(TRUE, 5000000);
    CRuzaFrameWnd* frame = benchmenus::OpenFrame();
    CBitmap image, plain;
    plain.CreateBitmap(kSide, kSide, 1, 32, nullptr);
    CRuzaImageEditDlg* editor = benchstroke::OpenEditor(frame, image);
    int strokes = 0, fills = 0;
    const auto [stroke, baseline] = benchtiming::MedianPairMs(
        runs, [&] { Stroke(*editor, strokes++); }, [&] { benchstroke::FillAndSet(editor->GetPaintArea(), plain, fills++); });
    // The last stroke's colour in its last cell: the stroke reached it.
    CDC check;
    check.CreateCompatibleDC(NULL);
    CBitmap* old = check.SelectObject(&image);
    const COLORREF last = check.GetPixel(Cell(kSide * kSide - 1).x, Cell(kSide * kSide - 1).y);
    check.SelectObject(old);
    std::printf("pencil stroke over %d cells: %.3f ms, fill and set %.3f ms, ratio %.2f (goal <= 3.0) [%06lX]\n",
                kSide * kSide, stroke, baseline, stroke / baseline, (unsigned long)last);
    editor->DestroyWindow();
    delete editor;
    frame->DestroyWindow();
    benchpump::Pump();
    return 0;
}
