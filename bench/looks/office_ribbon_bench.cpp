// A ribbon page through the Office looks against the same page through the
// base look: the frame caption with its quick access toolbar (two buttons)
// of a ribbon frame, the category back, 5 tabs, 6 panels with captions and
// launch buttons, and 40 buttons in mixed states (plain, split, grouped). Each Office 2007 and 2010 style in turn, warm
// caches, the goal at most 3 times the base look; the first (cold) paint of
// each style is reported beside.
// Prints the median time of each and the ratios.
//   bench_looks_office_ribbon_bench [runs]
#include "../BenchCanvas.h"
#include "../BenchTiming.h"
#include "LookBench.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonLaunchButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The canvas has exactly this size. The top 24 pixels are the caption and the tabs, and the
// category takes the rest down to the bottom.
constexpr int kOfficeRibbonWidth = 900;
constexpr int kOfficeRibbonHeight = 140;
constexpr int kPanels = 6;
constexpr int kButtons = 40;
// One page is quick to paint, so a timed run draws it this many times, and OfficeRibbonPageMs
// divides the median by the same number.
constexpr int kOfficeRibbonPagesPerRun = 10;
constexpr double kOfficeRibbonGoal = 3.0;

// A page of ribbon elements placed by hand, with no ribbon layout run over them. The constructor
// fixes the rectangles and states once, and Draw hands the elements one by one to whichever visual
// manager is current, so the same page can be painted repeatedly.
struct RibbonPage {
    CRuzaFrameWnd* frame = nullptr;  // deletes itself with its window
    CRuzaRibbonBar captionBar;       // the frame's ribbon, for its caption
    // Never created as a window; it is just the parent the category needs.
    CRuzaRibbonBar bar;
    CRuzaRibbonCategory* category = nullptr;
    // panels[p] and launches[p] belong together: Draw indexes both with the same p.
    std::vector<std::unique_ptr<CRuzaRibbonPanel>> panels;
    std::vector<std::unique_ptr<CRuzaRibbonLaunchButton>> launches;
    std::vector<std::unique_ptr<CRuzaRibbonButton>> buttons;

    RibbonPage() {
        frame = new CRuzaFrameWnd;
        if (frame->Create(NULL, _T("Report - Taviro"), WS_OVERLAPPEDWINDOW, CRect(0, 0, kOfficeRibbonWidth, 400)) &&
            captionBar.Create(frame)) {
            captionBar.SetReplaceFrameCaption(TRUE);
            CRuzaRibbonQuickAccessToolbar& qat = captionBar.GetQuickAccessToolbar();
            qat.AddButton(new CRuzaRibbonButton(101, L"Save"));
            qat.AddButton(new CRuzaRibbonButton(102, L"Undo"));
            // The toolbar gets its rectangle before OnAfterChangeRect is called. That call only
            // wants a DC, so a memory DC made for the moment is enough.
            qat.SetRect(CRect(30, 2, 90, 22));
            CDC layout;
            layout.CreateCompatibleDC(NULL);
            qat.OnAfterChangeRect(&layout);
        } else {
            // A null frame tells Draw and the destructor to leave the caption out; the rest of the
            // page does not depend on it.
            frame = nullptr;
        }
        category = new CRuzaRibbonCategory(&bar, L"Home");
        bar.AddCategory(category);
        category->GetTab().SetParentCategory(category);
        // 900 / 6 gives panels 150 wide. The launch button of panel 0 then covers 134 to 148
        // across and 124 to 138 down, inside the 16-pixel caption strip that Draw uses.
        const int panelWidth = kOfficeRibbonWidth / kPanels;
        for (int p = 0; p < kPanels; ++p) {
            auto panel = std::make_unique<CRuzaRibbonPanel>(L"Clipboard");
            panel->SetParentCategory(category);
            // Only the third panel is highlighted; the point lies outside the page.
            panel->Highlight(p == 2, CPoint(-1, -1));
            auto launch = std::make_unique<CRuzaRibbonLaunchButton>();
            launch->SetRect(CRect((p + 1) * panelWidth - 16, kOfficeRibbonHeight - 16, (p + 1) * panelWidth - 2, kOfficeRibbonHeight - 2));
            panels.push_back(std::move(panel));
            launches.push_back(std::move(launch));
        }
        for (int b = 0; b < kButtons; ++b) {
            auto button = std::make_unique<CRuzaRibbonButton>();
            // Buttons fill columns of three, top to bottom. Button 4 is in column 1, row 1, at
            // (70, 58, 132, 84).
            const int column = b / 3, row = b % 3;
            button->SetRect(CRect(4 + column * 66, 28 + row * 30, 66 + column * 66, 54 + row * 30));
            // 40 buttons over five cases give eight of each. As 5 and 3 share no factor, every
            // state turns up in all three rows.
            switch (b % 5) {
                case 0: button->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE); break;
                case 1: button->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE); break;
                case 2:
                {
                    // A split button, the pointer over its command part.
                    const CRect& rect = button->GetLayoutRect();
                    // The right 14 pixels are the menu part. Button 2 spans 4 to 66, so its
                    // command part is 4 to 52. Both parts are set before the mouse move is sent,
                    // so that its point falls in the command part.
                    const CRect command(rect.left, rect.top, rect.right - 14, rect.bottom);
                    button->SetID(1);
                    button->SetDefaultCommand();
                    button->SetSplitParts(command, CRect(rect.right - 14, rect.top, rect.right, rect.bottom), FALSE);
                    button->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
                    button->OnMouseMove(command.CenterPoint());
                    break;
                }
                case 3:
                    // b runs 3, 8, 13, 18 and so on, so the location goes 2, 4, 3 and round again,
                    // and the odd ones (3, 13, 23, 33) are highlighted.
                    button->SetLocation(2 + (b % 3));
                    button->SetState(CRuzaBaseRibbonElement::StateHighlighted, b % 2);
                    break;
                default: break;
            }
            buttons.push_back(std::move(button));
        }
    }
    ~RibbonPage() {
        // The page, not the category, owns the panels. Their links are cut first, so none still
        // points at the category while the members are destroyed.
        for (auto& panel : panels) panel->SetParentCategory(NULL);
        if (frame != nullptr) {
            // The ribbon's window goes before its parent's. Destroying the frame's window also
            // deletes the frame object, so frame must not be used after that.
            captionBar.DestroyWindow();
            frame->DestroyWindow();
        }
    }

    // Paints from back to front: the category background has to come before the tabs, panels and
    // buttons that lie on it, or it would cover them.
    void Draw(CDC& dc) {
        CRuzaVisualManager& vm = *CRuzaVisualManager::GetInstance();
        if (frame != nullptr) {
            vm.OnDrawRibbonCaption(&dc, &captionBar, CRect(0, 0, kOfficeRibbonWidth, 24), CRect(200, 0, kOfficeRibbonWidth, 24));
        }
        vm.OnDrawRibbonCategory(&dc, category, CRect(0, 24, kOfficeRibbonWidth, kOfficeRibbonHeight));
        for (int t = 0; t < 5; ++t) {
            // The category has a single tab object, so it is moved and given its state anew before
            // each of the five draws. The first is drawn as active and the third, at 144 to 210,
            // as highlighted.
            category->GetTab().SetRect(CRect(4 + t * 70, 2, 70 + t * 70, 24));
            category->GetTab().SetState(CRuzaBaseRibbonElement::StateHighlighted, t == 2);
            vm.OnDrawRibbonCategoryTab(&dc, &category->GetTab(), t == 0);
        }
        const int panelWidth = kOfficeRibbonWidth / kPanels;
        for (int p = 0; p < kPanels; ++p) {
            const CRect rect(p * panelWidth + 2, 26, (p + 1) * panelWidth - 2, kOfficeRibbonHeight);
            const CRect caption(rect.left, kOfficeRibbonHeight - 16, rect.right, kOfficeRibbonHeight);
            vm.OnDrawRibbonPanel(&dc, panels[p].get(), rect, caption);
            vm.OnDrawRibbonPanelCaption(&dc, panels[p].get(), caption);
            vm.OnDrawRibbonLaunchButton(&dc, launches[p].get(), panels[p].get());
        }
        for (auto& button : buttons) vm.OnFillRibbonButton(&dc, button.get());
    }
};

using lookbench::UseLook;

// The first paint (cold caches) and the median warm paint, in ms.
std::pair<double, double> OfficeRibbonPageMs(int runs, CDC& dc, CRuntimeClass* look, int style) {
    // The look is chosen before the page is built, and both happen before the clock starts, so
    // only painting is timed.
    UseLook(look, style);
    RibbonPage page;
    const auto start = std::chrono::steady_clock::now();
    page.Draw(dc);
    ::GdiFlush();
    // GDI may hold drawing calls back in a batch. The clock is read after the flush, otherwise
    // work still queued would not be counted.
    const double cold = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double warm = benchtiming::MedianMs(runs, [&] {
                            for (int i = 0; i < kOfficeRibbonPagesPerRun; ++i) page.Draw(dc);
                            ::GdiFlush();
                        }) /
                        kOfficeRibbonPagesPerRun;
    return {cold, warm};
}

}  // namespace

int main(int argc, char** argv) {
    // With no argument there are 9 runs; text that is not a number reads as 0 and is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    GetGlobalData();
    benchcanvas::CPageCanvas canvas(CSize(kOfficeRibbonWidth, kOfficeRibbonHeight));
    CDC& dc = canvas.dc;

    const double base = OfficeRibbonPageMs(runs, dc, RUNTIME_CLASS(CRuzaVisualManager), 0).second;
    std::printf("ribbon page, base look: %.3f ms\n", base);
    // The base time divides every ratio, so it is measured first, and a time of zero can never
    // count as met.
    BOOL met = base > 0;
    for (const lookbench::OfficeStyle& office : lookbench::kOfficeStyles) {
        const auto [cold, warm] = OfficeRibbonPageMs(runs, dc, office.look, office.style);
        const double ratio = warm / base;
        std::printf("ribbon page, %s: %.3f ms warm, ratio %.2f (goal at most %.1f); first paint %.3f ms\n",
                    office.name, warm, ratio, kOfficeRibbonGoal, cold);
        // One miss keeps met false for good, but the loop goes on so that each style is still
        // reported.
        met = met && warm > 0 && ratio <= kOfficeRibbonGoal;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
    std::printf(met ? "goals met\n" : "goal missed\n");
    return 0;
}
