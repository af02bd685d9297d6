// The platform's share of a pencil stroke: 256 mouse moves through the
// platform's input, each step's messages dispatched, into a window over
// the editor's grid whose handler does nothing, against filling the 256
// cells on the grid's window and setting the 256 pixels of a bitmap (the
// pencil stroke's baseline). What the stroke costs beyond this ratio is
// the editor's own.
//   bench_customize_idle_moves_bench [runs]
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
int g_moves = 0;

LRESULT CALLBACK Idle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEMOVE) {
        ++g_moves;
        return 0;
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

// The stroke's points on the screen, moved to one by one.
void Moves(CImagePaintArea& area) {
    ::TavAdvanceClock(1000);
    for (int step = 0; step < kSide * kSide; ++step) {
        CPoint at = area.BitmapToClient(Cell(step));
        area.ClientToScreen(&at);
        ::TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
        benchpump::Pump();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TavSetManualClock(TRUE, 5000000);  // as the pencil stroke's bench
    CRuzaFrameWnd* frame = benchmenus::OpenFrame();
    CBitmap image, plain;
    plain.CreateBitmap(kSide, kSide, 1, 32, nullptr);
    CRuzaImageEditDlg* editor = benchstroke::OpenEditor(frame, image);
    CImagePaintArea& area = editor->GetPaintArea();

    // A window of its own over the grid, first among the editor's children.
    WNDCLASS wc{};
    wc.lpfnWndProc = Idle;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = _T("BenchIdleMoves");
    ::RegisterClass(&wc);
    CRect over;
    area.GetWindowRect(&over);
    editor->ScreenToClient(&over);
    HWND idle = ::CreateWindowEx(0, wc.lpszClassName, _T(""), WS_CHILD | WS_VISIBLE, over.left, over.top,
                                 over.Width(), over.Height(), editor->GetSafeHwnd(), NULL, wc.hInstance, NULL);
    ::SetWindowPos(idle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    benchpump::Pump();

    int fills = 0;
    const auto [moves, baseline] = benchtiming::MedianPairMs(
        runs, [&] { Moves(area); }, [&] { benchstroke::FillAndSet(area, plain, fills++); });
    std::printf("%d moves into a window that does nothing: %.3f ms, fill and set %.3f ms, ratio %.2f [%d moves seen]\n",
                kSide * kSide, moves, baseline, moves / baseline, g_moves);
    ::DestroyWindow(idle);
    editor->DestroyWindow();
    delete editor;
    frame->DestroyWindow();
    benchpump::Pump();
    return 0;
}
