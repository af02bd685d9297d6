// What one call of the platform's hot paths costs: a message sent to a
// window, a mouse move through TavSendInput taken from the queue and
// dispatched, a window DC acquired and released, a cell filled on it, a
// cell of a window invalidated and the window validated again, a pixel set
// in a memory bitmap, and two rectangle regions made, combined and freed.
// Prints nanoseconds per call (the median of the runs).
// Each path runs in a function of its own, so that a profiler started with
// --toggle-collect=<name> counts that path alone (instructions per call are
// its total over kCalls times the runs).
//   bench_calls [runs]
#include "gdi/gdi.h"
#include "user/input.h"
#include "user/user.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "../BenchTiming.h"

namespace {

constexpr int kCalls = 10000;
HWND g_top = NULL, g_child = NULL;
HDC g_memory = NULL;
HBRUSH g_brush = NULL;
LRESULT g_answered = 0;
long g_moves = 0;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER)
        return wParam + 1;
    if (msg == WM_MOUSEMOVE)
        return ++g_moves;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

__attribute__((noinline)) void SendCalls() {
    for (int i = 0; i < kCalls; ++i) g_answered += SendMessageW(g_child, WM_USER, (WPARAM)i, 0);
}

__attribute__((noinline)) void InputCalls() {
    POINT at{60, 60};
    ClientToScreen(g_child, &at);
    for (int i = 0; i < kCalls; ++i) {
        TavMouseInput(MOUSEEVENTF_MOVE, at.x + (i & 7), at.y);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

__attribute__((noinline)) void DcCalls() {
    for (int i = 0; i < kCalls; ++i) {
        HDC dc = GetDC(g_child);
        ReleaseDC(g_child, dc);
    }
}

__attribute__((noinline)) void FillCalls(HDC dc) {
    for (int i = 0; i < kCalls; ++i) {
        const int x = (i & 15) * 12, y = ((i >> 4) & 15) * 12;
        RECT cell{x + 1, y + 1, x + 11, y + 11};
        FillRect(dc, &cell, g_brush);
    }
}

// Between two looks at the queue, as in a layout that moves windows: the
// window stays among the thread's candidates for painting.
__attribute__((noinline)) void InvalidateCalls() {
    for (int i = 0; i < kCalls; ++i) {
        const int x = (i & 15) * 12;
        RECT cell{x, 0, x + 10, 10};
        InvalidateRect(g_child, &cell, TRUE);
        ValidateRect(g_child, NULL);
    }
}

__attribute__((noinline)) void PixelCalls() {
    for (int i = 0; i < kCalls; ++i) SetPixel(g_memory, i & 15, (i >> 4) & 15, (COLORREF)(i & 0xFFFFFF));
}

__attribute__((noinline)) void RegionCalls() {
    for (int i = 0; i < kCalls; ++i) {
        const int x = i & 31;
        HRGN one = CreateRectRgn(x, 0, x + 40, 30);
        HRGN two = CreateRectRgn(20, 10, 80, 50);
        CombineRgn(one, one, two, RGN_OR);
        DeleteObject(two);
        DeleteObject(one);
    }
}

// Nanoseconds per call.
template <class F>
double PerCall(int runs, F&& work) {
    return benchtiming::MedianMs(runs, work) * 1e6 / kCalls;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = L"BenchCalls";
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    g_top = CreateWindowExW(0, L"BenchCalls", L"calls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, NULL, NULL,
                            NULL, NULL);
    g_child = CreateWindowExW(0, L"BenchCalls", L"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 220, g_top, NULL, NULL, NULL);
    if (g_top == NULL || g_child == NULL) {
        std::fprintf(stderr, "the windows could not be made\n");
        return 1;
    }
    UpdateWindow(g_top);
    g_memory = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(g_memory, bitmap);
    g_brush = CreateSolidBrush(RGB(200, 30, 40));
    HDC window = GetDC(g_child);

    const double send = PerCall(runs, SendCalls);
    const double input = PerCall(runs, InputCalls);
    const double dc = PerCall(runs, DcCalls);
    const double fill = PerCall(runs, [&] { FillCalls(window); });
    const double invalidate = PerCall(runs, InvalidateCalls);
    const double pixel = PerCall(runs, PixelCalls);
    const double region = PerCall(runs, RegionCalls);
    std::printf("ns per call: message sent %.1f, mouse move through input and dispatched %.1f, "
                "window DC acquired and released %.1f, 10 x 10 fill %.1f, cell invalidated and validated %.1f, "
                "pixel %.1f, two regions made and combined %.1f (moves dispatched: %ld of %ld)\n",
                send, input, dc, fill, invalidate, pixel, region, g_moves, (long)runs * kCalls);

    ReleaseDC(g_child, window);
    SelectObject(g_memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteObject(g_brush);
    DeleteDC(g_memory);
    DestroyWindow(g_top);
    return 0;
}
