// The cost of a message pump called at every examined byte of a repair.
//
//   bench_pump [--repeat N] [file.pdf]
//
// Repairs one file (by default an 80 MB generated file with its
// cross-reference table blanked) twice per round, alternately: once with a
// callback that only reads a stop flag, once with the wizard's callback,
// which first empties the thread's message queue (PeekMessage,
// TranslateMessage, DispatchMessage) while a window of the thread has a
// 50 ms timer running. Prints the best processor time of each and their
// ratio; the goal is a ratio of at most 1.3 (exit status 1 when missed).
#include "bench/pdf/PdfGenerator.h"
#include "bench/pdf/RepairRun.h"
#include "user/user.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

volatile bool g_stop = false;
int g_ticks = 0;

BOOLEAN Trivial(LPVOID, int) { return g_stop ? 1 : 0; }

BOOLEAN Pump(LPVOID, int) {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return g_stop ? 1 : 0;
}

LRESULT CALLBACK TickProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        ++g_ticks;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

double ThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Processor seconds of one repair (`wall` gets the clock's), or a negative
// number when it failed.
double Repair(double* wall, const std::string& source, const std::string& target, RepairCallback callback) {
    PdfGen::RepairRun repair(callback, NULL);
    CString error;
    unlink(target.c_str());
    // The thread's processor time: the machine's other work does not count.
    const double start = ThreadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const BOOL ok = repair(source, target, error);
    const double seconds = ThreadSeconds() - start;
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return ok ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 5;
    std::string source;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(1, atoi(argv[++i]));
        else source = argv[i];
    }

    char folder[] = "/tmp/taviro-pump-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string target = std::string(folder) + "/target.pdf";
    std::string generated;
    if (source.empty()) {
        PdfGen::Options options;
        options.pages = 4000;
        options.pageBytes = 20000;
        generated = std::string(folder) + "/source.pdf";
        if (!PdfGen::WriteFile(generated, PdfGen::BlankXref(PdfGen::Generate(options)))) return 1;
        source = generated;
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = TickProc;
    wc.lpszClassName = L"PumpBenchTicks";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, L"PumpBenchTicks", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    SetTimer(hwnd, 1, 50, NULL);

    double best[2] = {1e30, 1e30};
    double pumpSeconds = 0;
    bool failed = false;
    for (int r = 0; r < repeat && !failed; ++r) {
        for (int kind = 0; kind < 2; ++kind) {
            double wall = 0;
            const double s = Repair(&wall, source, target, kind == 0 ? &Trivial : &Pump);
            if (s < 0) {
                failed = true;
                break;
            }
            best[kind] = std::min(best[kind], s);
            if (kind == 1) pumpSeconds += wall;
        }
    }
    unlink(target.c_str());
    if (!generated.empty()) unlink(generated.c_str());
    rmdir(folder);
    DestroyWindow(hwnd);
    if (failed) {
        fprintf(stderr, "the repair failed\n");
        return 1;
    }
    const double ratio = best[1] / best[0];
    printf("RepairFile, trivial callback %.3f s; with the message pump %.3f s (%d timer messages in %.1f s); "
           "ratio %.2f (goal at most 1.30: %s)\n",
           best[0], best[1], g_ticks, pumpSeconds, ratio, ratio <= 1.3 ? "met" : "missed");
    return ratio <= 1.3 ? 0 : 1;
}
