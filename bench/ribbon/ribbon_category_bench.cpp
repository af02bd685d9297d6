// Laying out ribbon categories at every width, against a baseline of one
// SetWindowPos and one DrawText (DT_CALCRECT) per element and panel per
// step on the same DC. 8 categories of 6 panels of 8 elements (large and
// small buttons, a gallery each), each laid out at every width from 1600
// down to 400 pixels in 8-pixel steps (the first step measures the
// panels' levels). Goal: a ratio of at most 4.
//   bench_ribbon_ribbon_category_bench [runs]
#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchPump.h"
#include "../BenchTiming.h"

namespace {

// Lays out eight alike ribbon categories over a falling range of widths and times that against
// plain window moves and text measuring. MakeCategory fills the bar, main takes one height from
// the first category, and then RibbonCategoryLayoutRounds and BaselineRounds walk the same widths
// with the same DC. The regular font has to be selected into that DC before the height is taken
// and stay there until both are timed. Each function returns a sum of what it measured, which ends
// in the printed line.
constexpr int kRibbonCategoryCategories = 8;
constexpr int kRibbonCategoryPanels = 6;
constexpr int kElements = 8;  // per panel, the gallery among them
constexpr int kWidest = 1600;
constexpr int kNarrowest = 400;
constexpr int kStep = 8;

// Nothing is drawn into the bitmap: it is just as wide as count images side by side, so four of 16
// x 16 need 64 x 16 pixels.
void FillStrip(CRuzaToolBarImages& images, CSize size, int count) {
    images.Clear();
    images.SetImageSize(size);
    HDC screen = ::GetDC(NULL);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx * count, size.cy);
    ::ReleaseDC(NULL, screen);
    images.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
}

CString Text(LPCTSTR prefix, int c, int p, int e) {
    CString text;
    text.Format(_T("%s %d.%d.%d"), prefix, c, p, e);
    return text;
}

CRuzaRibbonCategory* MakeCategory(CRuzaRibbonBar& bar, int c) {
    auto* category = new CRuzaRibbonCategory(&bar, Text(_T("Category"), c, 0, 0));
    FillStrip(category->GetSmallImages(), CSize(16, 16), 4);
    FillStrip(category->GetLargeImages(), CSize(32, 32), 4);
    bar.AddCategory(category);
    for (int p = 0; p < kRibbonCategoryPanels; ++p) {
        auto* panel = new CRuzaRibbonPanel(Text(_T("Panel"), c, p, 0));
        // Leaves ten ids for each panel and a hundred for each category, and a panel uses eight:
        // category 2, panel 3 takes 1230 to 1237, so no two elements share an id.
        UINT id = 1000 + 100 * c + 10 * p;
        for (int e = 0; e < kElements - 1; ++e) {
            // The first two buttons carry a large image and the other five pass -1 for it. The
            // index e % 4 stays inside the strips of four images.
            const BOOL large = e < 2;
            panel->Add(new CRuzaRibbonButton(id++, Text(large ? _T("Large") : _T("Small"), c, p, e), e % 4,
                                             large ? e % 4 : -1));
        }
        auto* gallery = new CRuzaRibbonPaletteButton(id++, Text(_T("Gallery"), c, p, 0), 0, 0);
        gallery->SetImages(category->GetLargeImages());
        panel->Add(gallery);
        category->AddPanel(panel);
    }
    return category;
}

size_t RibbonCategoryLayoutRounds(std::vector<CRuzaRibbonCategory*>& categories, CDC& dc, int height) {
    size_t check = 0;
    for (CRuzaRibbonCategory* category : categories) {
        // Done once per category and not at each width, so that every timed run pays for the
        // measuring again and the later widths can build on it.
        category->CleanUpSizes();
        for (int width = kWidest; width >= kNarrowest; width -= kStep) {
            category->SetRect(CRect(0, 0, width, height));
            category->RecalcLayout(&dc);
            check += category->GetPanel(kRibbonCategoryPanels - 1)->GetRect().right;
        }
    }
    return check;
}

// The loop over c only repeats the work as often as there are categories. With 54 texts and 151
// widths that makes 8 x 151 x 54 = 65,232 moves and as many measurings.
size_t BaselineRounds(CWnd& child, CDC& dc, const std::vector<CString>& texts, int height) {
    size_t check = 0;
    for (int c = 0; c < kRibbonCategoryCategories; ++c) {
        for (int width = kWidest; width >= kNarrowest; width -= kStep) {
            for (const CString& text : texts) {
                // The width steps by 8 pixels, so width / 8 falls by exactly one each time, from
                // 200 down to 50, and each step brings a new window size.
                child.SetWindowPos(NULL, 0, 0, width / 8, height, SWP_NOZORDER | SWP_NOACTIVATE);
                // DT_CALCRECT writes its result into the rectangle, so each text needs a fresh
                // one.
                CRect rect(0, 0, width, height);
                dc.DrawText(text, rect, DT_CALCRECT | DT_SINGLELINE);
                check += rect.Width();
            }
        }
    }
    return check;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which becomes one run; without an argument there
    // are seven.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 1700, 300), NULL, 0);
    CRuzaRibbonBar bar;
    bar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 1600, 160), &owner, 1);
    CWnd child;
    child.CreateEx(0, AfxRegisterWndClass(0), _T("child"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owner, 2);
    std::vector<CRuzaRibbonCategory*> categories;
    for (int c = 0; c < kRibbonCategoryCategories; ++c) categories.push_back(MakeCategory(bar, c));

    CClientDC dc(&bar);
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    // The first category can speak for all, since MakeCategory builds each with the same panels
    // and elements.
    const int height = categories[0]->GetMaxHeight(&dc) + CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight() + 4;
    // One text per element and per panel of a category.
    std::vector<CString> texts;
    // Gives 6 x (1 + 8) = 54 texts, in the same form as the names of the real elements.
    for (int p = 0; p < kRibbonCategoryPanels; ++p) {
        texts.push_back(Text(_T("Panel"), 0, p, 0));
        for (int e = 0; e < kElements; ++e) texts.push_back(Text(_T("Small"), 0, p, e));
    }

    size_t check = 0;
    const auto [layout, baseline] = benchtiming::MedianPairMs(
        runs, [&] { check += RibbonCategoryLayoutRounds(categories, dc, height); },
        [&] { check += BaselineRounds(child, dc, texts, height); });
    // The DC gets its own font back before it goes away at the end of main.
    dc.SelectObject(oldFont);
    // The + 1 counts both ends: 1200 / 8 + 1 = 151 widths.
    const int steps = (kWidest - kNarrowest) / kStep + 1;
    std::printf("%d categories x %d panels x %d elements at %d widths: layout %.3f ms, SetWindowPos + DrawText "
                "baseline %.3f ms, ratio %.2f (goal <= 4) [%zu]\n",
                kRibbonCategoryCategories, kRibbonCategoryPanels, kElements, steps, layout, baseline, layout / baseline, check % 10);
    bar.DestroyWindow();
    // This takes the window of child along, since it was created as a child of owner.
    owner.DestroyWindow();
    return 0;
}
