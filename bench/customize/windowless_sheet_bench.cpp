// The windowless customize sheet that names the commands of each "Add or
// Remove Buttons" menu, made on a frame menu of 500 commands in 25
// categories, asked the names of a toolbar's 20 buttons spread over the
// menu and deleted, against walking that menu with GetMenuString alone.
// The sheet catalogues every command of the frame when it is made (the
// categories, the names without their mnemonics and keys), so it costs a
// multiple of the bare walk; the ratio is printed to watch, without a goal.
//   bench_customize_windowless_sheet_bench [runs]
#include "afx/afx.h"
#include "afx/docview.h"
#include "controls/controls.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "BenchMenus.h"

namespace {
constexpr int kCommands = 500;
constexpr int kRounds = 20;
constexpr int kBarButtons = 20;
}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CRuzaFrameWnd* frame = benchmenus::OpenFrame();
    const HMENU menu = benchmenus::MakeMenu(kCommands);
    frame->m_hMenuDefault = menu;
    size_t check = 0;
    const auto [sheets, walks] = benchtiming::MedianPairMs(
        runs,
        [&] {
            for (int i = 0; i < kRounds; ++i) {
                const CRuzaToolbarCustomize names(frame, TRUE);
                for (int b = 0; b < kBarButtons; ++b)
                    check += names.GetCommandName(benchmenus::kFirstCommand + b * (kCommands / kBarButtons)) != NULL;
            }
        },
        [&] {
            for (int i = 0; i < kRounds; ++i)
                benchmenus::Walk(menu, [&](LPCTSTR text, UINT id) { check += text[0] != 0 && id != 0; });
        });
    std::printf("windowless customize sheet on %d commands, %d names, x %d: %.3f ms, menu walk %.3f ms, ratio %.2f "
                "[%zu]\n",
                kCommands, kBarButtons, kRounds, sheets, walks, sheets / walks, check);
    frame->m_hMenuDefault = NULL;
    ::DestroyMenu(menu);
    frame->DestroyWindow();
    benchpump::Pump();
    return 0;
}
