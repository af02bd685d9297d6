// Four docked groups of five panes each (trees three levels deep, a
// default slider and four inner sliders per group) laid out 200 times in
// the rectangles a frame of changing width gives them: the groups' layout
// against SetWindowPos of the same 40 windows (panes and sliders) to the
// same rectangles. Prints the median of each and their ratio; the goal is
// at most 2.
//   bench_docking_container_layout_bench [runs]
#include "afx/docview.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/timers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../BenchPump.h"
#include "../BenchTiming.h"
#include "DockBenchPlaces.h"

namespace {

constexpr int kContainerLayoutResizes = 200;
constexpr double kContainerLayoutGoal = 2.0;
constexpr int kHeight = 700;

class CContainerBenchPane : public CRuzaDockingControlBar {
public:
    void SetMinSize(CSize size) { m_sizeMin = size; }
};

using benchpump::Pump;
using Clock = std::chrono::steady_clock;

struct ContainerSite {
    CRuzaFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CContainerBenchPane>> panes;
    std::vector<CRuzaSlider*> groups;  // the default sliders
    std::vector<CWnd*> windows;        // panes and sliders

    CContainerBenchPane* NewPane() {
        auto pane = std::make_unique<CContainerBenchPane>();
        if (!pane->Create(AfxRegisterWndClass(0), L"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame,
                          100 + (UINT)panes.size()))
            return nullptr;
        pane->SetMinSize(CSize(20, 20));
        panes.push_back(std::move(pane));
        return panes.back().get();
    }
    BOOL Make() {
        frame = new CRuzaFrameWnd;
        if (!frame->Create(NULL, L"bench", WS_POPUP | WS_VISIBLE, CRect(50, 50, 1250, 50 + kHeight)))
            return FALSE;
        for (DWORD alignment : {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM}) {
            auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
            slider->Init(TRUE, frame);
            const DWORD style = (alignment & CBRS_ORIENT_HORZ) != 0 ? CRuzaSlider::kStyleHorizontal
                                                                    : CRuzaSlider::kStyleVertical;
            if (!slider->CreateEx(0, style | WS_VISIBLE, CRect(0, 0, 4, 4), frame, (UINT)-1))
                return FALSE;
            slider->SetBarAlignment(alignment);
            groups.push_back(slider);
            CRuzaBarContainerManager* manager = slider->GetContainerManager();
            CContainerBenchPane* pane[5];
            for (auto& each : pane)
                if ((each = NewPane()) == nullptr)
                    return FALSE;
            // a | b, c under b, d under a, e beside c: three levels below
            // the root.
            manager->AddControlBar(pane[0]);
            if (!manager->InsertControlBar(pane[1], pane[0], CBRS_ALIGN_RIGHT) ||
                !manager->InsertControlBar(pane[2], pane[1], CBRS_ALIGN_BOTTOM) ||
                !manager->InsertControlBar(pane[3], pane[0], CBRS_ALIGN_BOTTOM) ||
                !manager->InsertControlBar(pane[4], pane[2], CBRS_ALIGN_RIGHT))
                return FALSE;
            windows.push_back(slider);
            for (CContainerBenchPane* each : pane)
                windows.push_back(each);
            for (POSITION pos = manager->GetSliders().GetHeadPosition(); pos != NULL;)
                windows.push_back(DYNAMIC_DOWNCAST(CWnd, manager->GetSliders().GetNext(pos)));
        }
        Pump();
        return TRUE;
    }
    // The groups' rectangles in a frame of the given width: left and right
    // groups a quarter each, top and bottom groups between them.
    void Layout(int width) {
        const int quarter = width / 4;
        const CRect rects[4] = {CRect(0, 0, quarter, kHeight), CRect(width - quarter, 0, width, kHeight),
                                CRect(quarter, 0, width - quarter, kHeight / 3),
                                CRect(quarter, kHeight - kHeight / 3, width - quarter, kHeight)};
        for (size_t i = 0; i < groups.size(); ++i) {
            CRect rect = rects[i];
            frame->ClientToScreen(rect);
            HDWP hdwp = ::BeginDeferWindowPos(50);
            groups[i]->RepositionBars(rect, hdwp);
            ::EndDeferWindowPos(hdwp);
        }
    }
    std::vector<CRect> Places() const { return dockbench::Places(windows); }
    void PutBack(const std::vector<CRect>& places) { dockbench::PutBack(windows, places); }
};

int ContainerLayoutWidthAt(int step) { return step % 2 == 0 ? 700 + (step % 7) * 3 : 1200 - (step % 5) * 3; }

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    TavSetManualClock(TRUE, 5000000);
    ContainerSite site;
    if (!site.Make() || site.windows.size() != 40) {
        std::fprintf(stderr, "the groups could not be made\n");
        return 1;
    }
    for (CRuzaSlider* group : site.groups) {
        if (group->GetContainerManager()->GetNodeCount() != 5) {
            std::fprintf(stderr, "a group's tree has %d nodes, not 5\n", group->GetContainerManager()->GetNodeCount());
            return 1;
        }
    }
    std::vector<std::vector<CRect>> finals(kContainerLayoutResizes);
    std::vector<double> layoutRuns, bareRuns;
    site.Layout(1200);
    const std::vector<CRect> start = site.Places();
    // The two halves take turns, run after run; the first layout run
    // records the places.
    for (int run = 0; run < runs; ++run) {
        site.Layout(1200);
        double total = 0;
        for (int step = 0; step < kContainerLayoutResizes; ++step) {
            const auto begin = Clock::now();
            site.Layout(ContainerLayoutWidthAt(step));
            total += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            if (run == 0)
                finals[step] = site.Places();
        }
        layoutRuns.push_back(total);

        site.PutBack(start);
        total = 0;
        for (int step = 0; step < kContainerLayoutResizes; ++step) {
            const auto begin = Clock::now();
            site.PutBack(finals[step]);
            total += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        }
        bareRuns.push_back(total);
    }
    // Each resize moves most windows: the layout is not measured idle.
    size_t moved = 0;
    for (int step = 1; step < kContainerLayoutResizes; ++step)
        for (size_t i = 0; i < site.windows.size(); ++i)
            moved += finals[step][i] != finals[step - 1][i];
    if (moved < (size_t)(kContainerLayoutResizes - 1) * site.windows.size() / 2) {
        std::fprintf(stderr, "only %zu window moves over the resizes\n", moved);
        return 1;
    }
    const double layoutMs = benchtiming::Median(layoutRuns);
    const double bareMs = benchtiming::Median(bareRuns);
    std::printf("%d layouts of 4 docked groups of 5 panes (trees 3 levels deep): group layout %.3f ms, "
                "SetWindowPos of the %zu windows %.3f ms, ratio %.2f (goal %.1f)\n",
                kContainerLayoutResizes, layoutMs, site.windows.size(), bareMs, layoutMs / bareMs, kContainerLayoutGoal);
    site.frame->DestroyWindow();
    Pump();
    return 0;
}
