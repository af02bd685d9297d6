// The customize sheet opened on a frame menu of 500 commands in 25
// categories (catalogue, window, Commands page, "All Commands" chosen,
// painted) against walking that menu with GetMenuString and filling a
// sorted list box with the 500 texts, painted once. Goal: at most 3; the
// same with 1,000 commands at most 2.2 times 500.
//   bench_customize_sheet_open_bench [runs]
#include "afx/afx.h"
#include "afx/docview.h"
#include "controls/controls.h"
#include "ole/ole.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaCustomizePage.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "BenchMenus.h"

namespace {
constexpr UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN;

// Opens the sheet, chooses "All Commands", paints it, closes it; the
// number of commands the list shows.
int OpenSheet(CRuzaFrameWnd& frame) {
    auto* sheet = new CRuzaToolbarCustomize(&frame, TRUE);
    if (!sheet->Create()) {
        delete sheet;
        return 0;
    }
    CWnd* page = sheet->GetCommandsPage();
    auto* categories = static_cast<CListBox*>(page->GetDlgItem(IDC_RUZA_CUSTOMIZE_CATEGORIES));
    auto* commands = static_cast<CListBox*>(page->GetDlgItem(IDC_RUZA_CUSTOMIZE_COMMANDS));
    int shown = 0;
    if (categories != NULL && commands != NULL) {
        categories->SetCurSel(categories->GetCount() - 1);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RUZA_CUSTOMIZE_CATEGORIES, LBN_SELCHANGE),
                          (LPARAM)categories->GetSafeHwnd());
        sheet->RedrawWindow(NULL, NULL, kRedraw);
        shown = commands->GetCount();
    }
    sheet->DestroyWindow();  // deletes itself
    benchpump::Pump();
    return shown;
}

// The walk and a sorted list box of its texts, painted once.
int WalkAndList(CWnd& owner, HMENU menu) {
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, CRect(0, 0, 200, 300), &owner, 1);
    benchmenus::Walk(menu, [&](LPCTSTR text, UINT id) {
        const int index = list.AddString(text);
        list.SetItemData(index, id);
    });
    list.RedrawWindow(NULL, NULL, kRedraw);
    const int count = list.GetCount();
    list.DestroyWindow();
    return count;
}
}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CRuzaFrameWnd* frame = benchmenus::OpenFrame();
    double sheetMs[2] = {0, 0};
    size_t check = 0;
    const int sizes[2] = {500, 1000};
    for (int s = 0; s < 2; ++s) {
        const HMENU menu = benchmenus::MakeMenu(sizes[s]);
        frame->m_hMenuDefault = menu;
        const auto [sheet, walk] = benchtiming::MedianPairMs(
            runs, [&] { check += OpenSheet(*frame); }, [&] { check += WalkAndList(*frame, menu); });
        sheetMs[s] = sheet;
        std::printf("customize sheet on %d commands in %d categories: %.3f ms, walk and sorted list %.3f ms, "
                    "ratio %.2f (goal <= 3.0)\n",
                    sizes[s], benchmenus::kCategories, sheet, walk, sheet / walk);
        frame->m_hMenuDefault = NULL;
        ::DestroyMenu(menu);
    }
    std::printf("customize sheet 1,000 against 500 commands: ratio %.2f (goal <= 2.2) [%zu]\n",
                sheetMs[1] / sheetMs[0], check);
    frame->DestroyWindow();
    benchpump::Pump();
    OleUninitialize();
    return 0;
}
