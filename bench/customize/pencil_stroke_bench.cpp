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

namespace {

constexpr int kSide = 16;

// The cells in stroke order: along each row, back along the next.
CPoint Cell(int step) {
    const int row = step / kSide;
    const int column = row % 2 == 0 ? step % kSide : kSide - 1 - step % kSide;
    return CPoint(column, row);
}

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

// The same cells filled on the grid's window and set in the bitmap.
void FillAndSet(CImagePaintArea& area, CBitmap& bitmap, int round) {
    const COLORREF colour = round % 2 == 0 ? RGB(200, 30, 40) : RGB(20, 160, 60);
    const CSize cell = area.GetCellSize();
    const CRect grid = area.GetGridRect();
    CClientDC window(&area);
    CDC memory;
    memory.CreateCompatibleDC(NULL);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (int step = 0; step < kSide * kSide; ++step) {
        const CPoint pixel = Cell(step);
        CRect rect(CPoint(grid.left + pixel.x * cell.cx, grid.top + pixel.y * cell.cy), cell);
        rect.DeflateRect(1, 1);
        window.FillSolidRect(&rect, colour);
        memory.SetPixel(pixel.x, pixel.y, colour);
    }
    memory.SelectObject(old);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // A manual clock, so that the second's wait before each press keeps it
    // from making a double click with the stroke before.
    TavSetManualClock(TRUE, 5000000);
    CRuzaFrameWnd* frame = benchmenus::OpenFrame();
    CBitmap image, plain;
    image.CreateBitmap(kSide, kSide, 1, 32, nullptr);
    plain.CreateBitmap(kSide, kSide, 1, 32, nullptr);
    auto* editor = new CRuzaImageEditDlg(&image, frame, -1);
    editor->Create(IDD_RUZA_EDIT_IMAGE, frame);
    editor->ShowWindow(SW_SHOW);
    benchpump::Pump();
    int strokes = 0, fills = 0;
    const auto [stroke, baseline] = benchtiming::MedianPairMs(
        runs, [&] { Stroke(*editor, strokes++); }, [&] { FillAndSet(editor->GetPaintArea(), plain, fills++); });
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
