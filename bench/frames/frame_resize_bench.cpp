// A frame of the layer with a menu bar, two docked toolbars and a status
// bar, created, shown and resized in 200 steps by a drag of its bottom-right
// corner through the platform's input, against a plain frame with the same
// menu as its own and three control bars (two toolbar-high strips and a
// status bar) that its RecalcLayout places the same way. Prints the median
// time of each and their ratio; the goal is at most 3.
//   bench_frames_frame_resize_bench [runs]
#include "afx/afx.h"
#include "afx/docview.h"
#include "afx/statusbar.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "user/menu.h"
#include "user/user.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kFrameResizeSteps = 200;
constexpr double kFrameResizeGoal = 3.0;
constexpr int kButtons = 8;
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

HMENU MakeMenu() {
    HMENU menu = ::CreateMenu();
    const wchar_t* titles[] = {L"&File", L"&Edit", L"&View", L"&Window", L"&Help"};
    for (int t = 0; t < 5; ++t) {
        HMENU sub = ::CreatePopupMenu();
        for (int i = 0; i < 8; ++i) {
            CString text;
            text.Format(L"Command &%d", i);
            ::AppendMenu(sub, MF_STRING, 0x9000 + t * 16 + i, text);
        }
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, titles[t]);
    }
    return menu;
}

// A strip of the platform that stretches along its edge, a toolbar high.
class CBenchStrip : public CControlBar {
public:
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override { return CSize(32767, 26); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

void FrameResizePump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Drags the frame's bottom-right corner in by 200 steps: the pointer's
// moves and release are queued first, then the platform's sizing loop
// (started as a press on the corner starts it) takes them.
void DragCorner(CWnd* frame) {
    CRect window;
    frame->GetWindowRect(window);
    const CPoint corner(window.right - 1, window.bottom - 1);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, corner.x, corner.y);
    // Inwards: the queued moves stay over the window.
    for (int step = 1; step <= kFrameResizeSteps; ++step)
        TavMouseInput(MOUSEEVENTF_MOVE, corner.x - step * 2, corner.y - step);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, corner.x - kFrameResizeSteps * 2, corner.y - kFrameResizeSteps);
    frame->SendMessage(WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(corner.x, corner.y));
    FrameResizePump();
}

void LayerFrame(size_t& check) {
    auto* frame = new CRuzaFrameWnd;
    frame->m_hMenuDefault = MakeMenu();
    frame->Create(NULL, L"layer", WS_OVERLAPPEDWINDOW, CRect(50, 50, 850, 650));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CRuzaMenuBar menuBar;
    menuBar.Create(frame);
    menuBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&menuBar);
    CRuzaToolBar bars[2];
    for (int b = 0; b < 2; ++b) {
        bars[b].Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800 + b);
        for (int i = 0; i < kButtons; ++i) {
            CString text;
            text.Format(L"B%d", i);
            bars[b].InsertButton(CRuzaToolbarButton(0x9100 + b * 16 + i, -1, text, FALSE, TRUE));
        }
        bars[b].EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bars[b]);
    }
    CRuzaStatusBar status;
    status.Create(frame);
    status.SetIndicators(kIndicators, 4);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    FrameResizePump();
    DragCorner(frame);
    CRect client;
    frame->GetClientRect(client);
    check += (size_t)client.Width();
    frame->DestroyWindow();
    FrameResizePump();
}

void PlainFrame(size_t& check) {
    auto* frame = new CFrameWnd;
    frame->Create(NULL, L"plain", WS_OVERLAPPEDWINDOW, CRect(50, 50, 850, 650), NULL, NULL);
    ::SetMenu(frame->GetSafeHwnd(), MakeMenu());
    CBenchStrip strips[2];
    for (int b = 0; b < 2; ++b)
        strips[b].Create(NULL, L"strip", WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), frame, 0xE800 + b);
    CStatusBar status;
    status.Create(frame);
    status.SetIndicators(kIndicators, 4);
    frame->RecalcLayout();
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    FrameResizePump();
    DragCorner(frame);
    CRect client;
    frame->GetClientRect(client);
    check += (size_t)client.Width();
    frame->DestroyWindow();
    FrameResizePump();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    size_t check = 0;
    LayerFrame(check);
    PlainFrame(check);
    const auto [layerMs, plainMs] =
        benchtiming::MedianPairMs(runs, [&] { LayerFrame(check); }, [&] { PlainFrame(check); });
    std::printf("frame with a menu bar, two docked toolbars and a status bar, created, shown and resized in %d "
                "steps: %.1f ms; a plain frame with its own menu and three control bars: %.1f ms; ratio %.2f "
                "(goal <= %.1f)\n",
                kFrameResizeSteps, layerMs, plainMs, layerMs / plainMs, kFrameResizeGoal);
    std::printf("[%zu]\n", check);
    return 0;
}
