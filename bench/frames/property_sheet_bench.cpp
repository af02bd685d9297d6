// A 20-page sheet of the layer in the tree look with the look's style,
// created, shown and walked page by page with Ctrl+PgDn through the
// platform's input, against the platform's sheet with the same pages.
// Prints the median time of each and their ratio; the goal is at most 2.
//   bench_frames_property_sheet_bench [runs]
#include "afx/afx.h"
#include "afx/propsheet.h"
#include "controls/controls.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/frames/RuzaPropertySheet.h"
#include "user/user.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kPages = 20;
constexpr double kPropertySheetGoal = 2.0;

// A page template in memory with a few controls made by the page.
struct PropSheetBenchTemplate {
    // A dialog template must be DWORD-aligned, hence the alignas. The header takes 18 bytes, and
    // the zero words after it stand for no menu, the default class and an empty title. The item
    // count also stays 0, so the dialog starts without controls.
    alignas(4) WORD words[32] = {};
    PropSheetBenchTemplate() {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_CHILD | DS_CONTROL;
        t->cx = 200;
        t->cy = 120;
    }
};

// A page usable with either library's base class, so both sheets show the same content.
template <class Base>
class CPropSheetBenchPage : public Base {
public:
    // m_psp points into this object's own title and template, so the page must stay at one address
    // and m_title must not change afterwards. PSP_DLGINDIRECT makes the sheet take pResource
    // instead of a template from the resources.
    explicit CPropSheetBenchPage(int index) {
        m_title.Format(L"Page %d", index + 1);
        this->m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
        this->m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(m_template.words);
        this->m_psp.pszTitle = m_title;
    }
    BOOL OnInitDialog() override {
        // Buttons and edits alternate at y = 10, 36, 62 and 88, with ids 100 to 103. They exist
        // before the base class initializes the page.
        for (int i = 0; i < 4; ++i)
            ::CreateWindowExW(0, i % 2 ? L"Edit" : L"Button", L"x", WS_CHILD | WS_VISIBLE, 10, 10 + i * 26, 120, 22,
                              this->GetSafeHwnd(), (HMENU)(UINT_PTR)(100 + i), nullptr, nullptr);
        return Base::OnInitDialog();
    }

private:
    CString m_title;
    PropSheetBenchTemplate m_template;
};

void PropSheetBenchPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Runs the whole life of a sheet window. The caller sets up the look beforehand, because Create is
// called here.
template <class Page>
void WalkSheet(CPropertySheet& sheet, size_t& check) {
    // The pages are held by pointer, so growing the vector does not move them. They are freed on
    // return, after DestroyWindow has already ended the sheet's window.
    std::vector<std::unique_ptr<Page>> pages;
    for (int i = 0; i < kPages; ++i) {
        pages.push_back(std::make_unique<Page>(i));
        sheet.AddPage(pages.back().get());
    }
    if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0)) std::exit(1);
    PropSheetBenchPump();
    ::SetFocus(sheet.GetActivePage()->GetSafeHwnd());
    // The first page is showing already, so kPages - 1 = 19 presses lead to the last one, index
    // 19. The four key events of a press are queued together and then pumped; UpdateWindow makes
    // each page paint within the timed walk rather than later.
    for (int i = 1; i < kPages; ++i) {
        TavKeyInput(VK_CONTROL, TRUE);
        TavKeyInput(VK_NEXT, TRUE);
        TavKeyInput(VK_NEXT, FALSE);
        TavKeyInput(VK_CONTROL, FALSE);
        PropSheetBenchPump();
        sheet.UpdateWindow();
    }
    // Adds 19 for each complete walk, which main checks against the number of runs.
    check += (size_t)sheet.GetActiveIndex();
    sheet.DestroyWindow();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    if (!TavRegisterControlClasses()) return 1;
    size_t layerCheck = 0, platformCheck = 0;
    const auto [layer, platform] = benchtiming::MedianPairMs(
        runs,
        [&] {
            // The sheet is constructed inside the timed function, so its construction and
            // destruction count as well.
            CRuzaPropertySheet sheet(L"Layer");
            sheet.SetLook(CRuzaPropertySheet::PropSheetLook_Tree, 150);
            sheet.EnableVisualManagerStyle(TRUE);
            WalkSheet<CPropSheetBenchPage<CRuzaPropertyPage>>(sheet, layerCheck);
        },
        [&] {
            CPropertySheet sheet(L"Platform");
            WalkSheet<CPropSheetBenchPage<CPropertyPage>>(sheet, platformCheck);
        });
    // Proof that both sides did the same work: with 9 runs each total must be 9 * 19 = 171. This
    // relies on each function being called exactly runs times, so an added warm-up walk would have
    // to be counted here.
    if (layerCheck != platformCheck || layerCheck != (size_t)runs * (kPages - 1)) {
        std::printf("the walks did not reach the last page (%zu, %zu)\n", layerCheck, platformCheck);
        return 1;
    }
    const double ratio = layer / platform;
    std::printf("20-page sheet, tree look, created, shown and walked: layer %.2f ms, platform %.2f ms, ratio %.2f (goal <= %.1f)\n",
                layer, platform, ratio, kPropertySheetGoal);
    // Exit status 0 means the goal is met and 2 that it is missed; 1 is kept for a failed setup or
    // walk.
    return ratio <= kPropertySheetGoal ? 0 : 2;
}
