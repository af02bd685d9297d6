// A row of toolbars refitted while the frame narrows and widens: what a fit
// reads once and keeps must follow the windows when a bar's move takes
// them elsewhere on the screen.
#include "DockingTestInput.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr UINT kFitFirstBarId = 0xEB00;
constexpr UINT kFitTop = 0xE81B;

// 120 x 26 along a horizontal edge; calls `onMoved` once, the first time
// its window moves after it was armed.
class CFitBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(120, 26) : CSize(26, 120);
    }
    std::function<void()> onMoved;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = CRuzaBaseToolBar::WindowProc(message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED && onMoved &&
            (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE) == 0) {
            const auto once = std::move(onMoved);
            onMoved = nullptr;
            once();
        }
        return result;
    }
};

struct FitPlace {
    CRect rect;  // in the dock bar's client area
    bool operator==(const FitPlace& other) const { return rect == other.rect; }
};
void PrintTo(const FitPlace& place, std::ostream* out) {
    *out << "(" << place.rect.left << "," << place.rect.top << " " << place.rect.Width() << "x"
         << place.rect.Height() << ")";
}

class DockRowFit : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 3000000);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("row fit"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        top = frame->GetDockManager()->FindControlBarByID(CBRS_ALIGN_TOP, TRUE);
        ASSERT_NE(nullptr, top);
        for (int i = 0; i < 4; ++i) {
            auto bar = std::make_unique<CFitBar>();
            ASSERT_TRUE(bar->Create(NULL, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame,
                                    kFitFirstBarId + i, RUZA_BAR_CAN_FLOAT));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            CRect at;
            if (i > 0) {
                bars[0]->GetWindowRect(at);
                at.OffsetRect(130 * i, 0);
            }
            frame->DockControlBar(bar.get(), kFitTop, i == 0 ? NULL : &at);
            bars.push_back(std::move(bar));
        }
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
        frame->GetWindowRect(wide);
    }
    void TearDown() override {
        for (auto& bar : bars)
            bar->DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        dockingtest::Pump();
        TavSetManualClock(FALSE);
    }
    // The frame sized to `width` and laid out.
    void SizeTo(int width) {
        frame->SetWindowPos(NULL, 0, 0, width, wide.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    std::vector<FitPlace> Places() const {
        std::vector<FitPlace> places;
        for (const auto& bar : bars) {
            CRect rect;
            bar->GetWindowRect(rect);
            top->ScreenToClient(rect);
            places.push_back({rect});
        }
        return places;
    }

    CRuzaFrameWnd* frame = nullptr;
    CRuzaDockBar* top = nullptr;
    std::vector<std::unique_ptr<CFitBar>> bars;
    CRect wide;
};

}  // namespace

// Whatever moves while the row fits, the bars end where a fit without it
// puts them: a fit reads the windows again after each move it makes.
TEST_F(DockRowFit, ABarMoveThatShiftsTheWindowsLeavesTheRowWhereAQuietFitPutsIt) {
    ASSERT_EQ(1, top->GetRows().GetCount()) << "the four bars share one row";
    const std::vector<FitPlace> placed = Places();
    // Narrower than the four bars side by side: they close up and the last
    // ones give up length; then wide again.
    CRect dock;
    top->GetClientRect(dock);
    const int narrow = wide.Width() - (dock.Width() - 400);
    SizeTo(narrow);
    const std::vector<FitPlace> quietNarrow = Places();
    ASSERT_NE(placed, quietNarrow) << "the bars gave way";
    SizeTo(wide.Width());
    const std::vector<FitPlace> quietWide = Places();

    // Each bar's first move takes the frame elsewhere on the screen, so
    // that a fit goes on with its windows somewhere else.
    const auto moveFrame = [&](int dx, int dy) {
        return [this, dx, dy] {
            CRect now;
            frame->GetWindowRect(now);
            frame->SetWindowPos(NULL, now.left + dx, now.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        };
    };
    const struct {
        const char* what;
        std::function<void()> shift;
    } cases[] = {
        {"the frame moves right and down", moveFrame(13, 9)},
        {"the frame moves left and up", moveFrame(-21, -4)},
    };
    for (const auto& each : cases) {
        for (auto& bar : bars)
            bar->onMoved = each.shift;
        SizeTo(narrow);
        EXPECT_EQ(quietNarrow, Places()) << each.what << ", narrowing";
        for (auto& bar : bars)
            bar->onMoved = each.shift;
        SizeTo(wide.Width());
        EXPECT_EQ(quietWide, Places()) << each.what << ", widening";
    }
}

