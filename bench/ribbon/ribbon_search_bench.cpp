// One keystroke in the search box of an application menu over a ribbon of
// 8 categories x 6 panels x 8 elements (the name search, the copies of the
// results, the layout and the repaint), against a case-insensitive
// substring scan of the same 384 names plus one DrawText per match in a
// memory DC. Goal: at most 4.
//   bench_ribbon_ribbon_search_bench [runs]
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

// Times the search of an application menu against a simple scan over the same names. main builds
// the ribbon and notes each button's name in a list, then opens the menu with simulated mouse
// input, because the search runs on the panel inside the open popup. SearchRounds and ScanRounds
// go through the same typed texts and return their hits, and the result is printed only when both
// found equally many.
constexpr int kRibbonSearchCategories = 8;
constexpr int kRibbonSearchPanels = 6;
constexpr int kRibbonSearchPerPanel = 8;
constexpr int kRibbonSearchRounds = 20;
using benchpump::Pump;

// Each panel holds every word once, so 48 names carry each word. In any case of letters, "ta" is
// in Italic and Table and gives 96 hits; "tab" is in Table alone and gives 48.
const wchar_t* const kWords[] = {L"Copy", L"Paste", L"Bold", L"Italic", L"Font", L"Colour", L"Insert", L"Table"};
// Two keystrokes in turn: "ta" and then "tab".
const wchar_t* const kTyped[] = {L"ta", L"tab"};

class CSearchBenchFrame : public CRuzaFrameWnd {
public:
    // Left empty because the frame is a local variable of main, and an MFC frame window would
    // delete itself at this point.
    void PostNcDestroy() override {}
};

[[gnu::noinline]] size_t SearchRounds(CRuzaRibbonMainPanel& shown) {
    size_t found = 0;
    for (int i = 0; i < kRibbonSearchRounds; ++i) {
        // The two texts alternate, also from the end of one call to the start of the next, so a
        // search never gets the same text twice running.
        shown.OnSearch(kTyped[i % 2]);
        found += (size_t)shown.GetSearchResultCount();
    }
    return found;
}

// Ten rounds with 96 hits and ten with 48 make 1,440 hits a call.
[[gnu::noinline]] size_t ScanRounds(const std::vector<CString>& names, CDC& dc) {
    size_t found = 0;
    for (int i = 0; i < kRibbonSearchRounds; ++i) {
        CString typed = kTyped[i % 2];
        typed.MakeUpper();
        // Each keystroke starts again at the top. The 96 rows of the longer result end at 96 x 22
        // = 2,112 pixels, well inside the bitmap.
        CRect row(0, 0, 300, 22);
        for (const CString& name : names) {
            // MakeUpper changes the string in place, so a copy is folded and the name itself is
            // drawn as it was.
            CString upper = name;
            upper.MakeUpper();
            // Find answers -1 for no match; 0 is a match at the very start and has to count.
            if (upper.Find(typed) < 0) continue;
            dc.DrawText(name, row, DT_SINGLELINE | DT_VCENTER);
            row.OffsetRect(0, 22);
            ++found;
        }
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TavRegisterControlClasses();
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
    CSearchBenchFrame frame;
    frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 1400, 900));
    CRuzaRibbonBar bar;
    bar.Create(&frame);
    frame.AddControlBar(&bar);
    auto* main = new CRuzaRibbonMainButton;
    bar.SetApplicationButton(main, CSize(0, 0));
    std::vector<CString> names;
    UINT id = 100;
    for (int c = 0; c < kRibbonSearchCategories; ++c) {
        CString title;
        title.Format(L"Tab %d", c + 1);
        auto* category = new CRuzaRibbonCategory(&bar, title);
        for (int p = 0; p < kRibbonSearchPanels; ++p) {
            auto* panel = new CRuzaRibbonPanel(L"Panel");
            for (int e = 0; e < kRibbonSearchPerPanel; ++e) {
                CString name;
                // Category 2, panel 3, element 4 becomes "Paste 234", from word (2 + 3 + 4) % 8 =
                // 1. With p and e below 10 no number comes up twice.
                name.Format(L"%s %d", kWords[(c + p + e) % 8], c * 100 + p * 10 + e);
                names.push_back(name);
                panel->Add(new CRuzaRibbonButton(id++, name));
            }
            category->AddPanel(panel);
        }
        bar.AddCategory(category);
    }
    // The buttons of this category are not in the list of names. Neither New nor Open contains
    // "ta", so they cannot upset the comparison of the hits.
    auto* file = new CRuzaRibbonCategory(&bar, L"File");
    auto* menu = new CRuzaRibbonMainPanel;
    menu->Add(new CRuzaRibbonButton(id++, L"New"));
    menu->Add(new CRuzaRibbonButton(id++, L"Open"));
    menu->AddSearchBox(200);
    file->AddPanel(menu);
    bar.SetMainCategory(file);
    bar.SetActiveCategory(bar.GetCategory(0));
    // The click below aims at the middle of the application button, whose rectangle has to be laid
    // out first.
    frame.RecalcLayout();
    Pump();
    // The menu opened by a click on the application button.
    CPoint at = main->GetLayoutRect().CenterPoint();
    // The button's rectangle is in the bar's coordinates, while the mouse input takes screen
    // coordinates.
    bar.ClientToScreen(&at);
    // Move, press and release are each pumped before the next one is sent, as a real click would
    // arrive.
    TavMouseInput(MOUSEEVENTF_MOVE, at.x, at.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
    Pump();
    // The cast gives NULL for an object of another class, so a menu that did not open and one of
    // the wrong kind both end in the message below.
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, main->GetPopupMenu());
    auto* shown = popup != NULL ? DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, popup->GetRibbonMenuBar().GetPanel()) : NULL;
    if (shown == NULL) {
        std::printf("the application menu did not open\n");
        return 1;
    }

    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    {
        CClientDC screen(&frame);
        // Made from a window's DC, because a new memory DC holds a monochrome bitmap and would
        // pass that format on. The height is enough for 400 rows, more than all 384 names.
        bitmap.CreateCompatibleBitmap(&screen, 300, 22 * 400);
    }
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);

    size_t searched = 0, scanned = 0;
    const double search = benchtiming::MedianMs(runs, [&] { searched += SearchRounds(*shown); });
    const double scan = benchtiming::MedianMs(runs, [&] { scanned += ScanRounds(names, dc); });
    // Font and bitmap leave the DC before their objects are destroyed.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    // Equal counts alone are not enough: two sides that found nothing would agree as well.
    if (searched == 0 || searched != scanned) {
        std::printf("the search found %zu, the scan %zu\n", searched, scanned);
        return 1;
    }
    std::printf("search box keystroke over %zu names, %d keystrokes: %.3f ms, substring scan with a DrawText per "
                "match %.3f ms, ratio %.2f (goal <= 4.0) [%zu]\n",
                names.size(), kRibbonSearchRounds, search, scan, search / scan, searched);
    // The popup is closed while the bar and the frame it was opened from still exist.
    main->ClosePopupMenu();
    bar.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
