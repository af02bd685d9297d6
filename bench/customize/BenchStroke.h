// What the pencil stroke benchmarks share: the 256 cells of a 16 x 16 image
// in stroke order, the editor they are drawn in, and the baseline of
// filling those cells on the grid's window and setting the pixels.
#pragma once
#include "afx/afx.h"
#include "res/ruza_customize.h"
#include "ui/customize/ImagePaintArea.h"
#include "ui/customize/RuzaImageEditDlg.h"

#include "../BenchPump.h"

namespace benchstroke {

constexpr int kSide = 16;

// The cells in stroke order: along each row, back along the next.
inline CPoint Cell(int step) {
    const int row = step / kSide;
    const int column = row % 2 == 0 ? step % kSide : kSide - 1 - step % kSide;
    return CPoint(column, row);
}

// A shown editor of the image (made 16 x 16, 32 bits) over the frame.
inline CRuzaImageEditDlg* OpenEditor(CWnd* frame, CBitmap& image) {
    image.CreateBitmap(kSide, kSide, 1, 32, nullptr);
    auto* editor = new CRuzaImageEditDlg(&image, frame, -1);
    editor->Create(IDD_RUZA_EDIT_IMAGE, frame);
    editor->ShowWindow(SW_SHOW);
    benchpump::Pump();
    return editor;
}

// The cells filled with a brush (FillRect) on the grid's window and set in
// the bitmap, the colour flipping each round.
inline void FillAndSet(CImagePaintArea& area, CBitmap& bitmap, int round) {
    const COLORREF colour = round % 2 == 0 ? RGB(200, 30, 40) : RGB(20, 160, 60);
    const CSize cell = area.GetCellSize();
    const CRect grid = area.GetGridRect();
    CClientDC window(&area);
    CDC memory;
    memory.CreateCompatibleDC(NULL);
    CBitmap* old = memory.SelectObject(&bitmap);
    CBrush brush(colour);
    for (int step = 0; step < kSide * kSide; ++step) {
        const CPoint pixel = Cell(step);
        CRect rect(CPoint(grid.left + pixel.x * cell.cx, grid.top + pixel.y * cell.cy), cell);
        rect.DeflateRect(1, 1);
        window.FillRect(&rect, &brush);
        memory.SetPixel(pixel.x, pixel.y, colour);
    }
    memory.SelectObject(old);
}

}  // namespace benchstroke
