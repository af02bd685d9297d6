// The dock manager keeps its bars' screen rectangles between look-ups of
// the bar under a point: every change of a bar's screen place must be seen
// by the next look-up, also when the bar itself is told nothing.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "DockingTestBars.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaBaseToolBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class CPlacesBar : public CRuzaBaseToolBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        return horizontal ? CSize(120, 26) : CSize(26, 120);
    }
};

CRect PlaceOf(const CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(rect);
    return rect;
}

// The look-up's forms: any bar under the exact point, and a dock bar near
// the point, as a floating toolbar's drag asks on every move (a hole left
// around the point by the places answers that one first), asked of the
// manager or, as the toolbar's drag does, through a bar of its frame.
struct LookUpForm {
    const char* name;
    int sensitivity;
    BOOL exact;
    CRuntimeClass* barClass;
    BOOL throughBar;
};

// A frame with one toolbar docked on its top dock bar.
class DockBarPlaces : public ::testing::TestWithParam<LookUpForm> {
protected:
    void SetUp() override {
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, L"places", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(dockingtest::DockNewBar(toolbar, frame, 0xEB00));
        frame->RecalcLayout();
        dockingtest::Pump();
        dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, toolbar.GetParent());
        ASSERT_NE(nullptr, dockBar);
    }
    void TearDown() override {
        toolbar.DestroyWindow();
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
        dockingtest::Pump();
    }

    CRuzaBaseControlBar* Under(CPoint point) {
        const LookUpForm& form = GetParam();
        if (form.throughBar)
            return toolbar.FrameControlBarFromPoint(point, form.sensitivity, form.exact, form.barClass);
        return frame->GetDockManager()->ControlBarFromPoint(point, form.sensitivity, form.exact, form.barClass, TRUE,
                                                        NULL);
    }
    // The place the look-up finds the dock bar in.
    CRect FoundIn(const CWnd* wnd) const {
        CRect rect = PlaceOf(wnd);
        if (!GetParam().exact)
            rect.InflateRect(GetParam().sensitivity, GetParam().sensitivity);
        return rect;
    }

    CRuzaFrameWnd* frame = nullptr;
    CPlacesBar toolbar;
    CRuzaDockBar* dockBar = nullptr;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Forms, DockBarPlaces,
                         ::testing::Values(LookUpForm{"AnyBarExact", 0, TRUE, NULL, FALSE},
                                           LookUpForm{"DockBarNear", 8, FALSE, RUNTIME_CLASS(CRuzaDockBar), FALSE},
                                           LookUpForm{"DockBarNearThroughABar", 8, FALSE,
                                                      RUNTIME_CLASS(CRuzaDockBar), TRUE}),
                         [](const ::testing::TestParamInfo<LookUpForm>& info) { return info.param.name; });

TEST_P(DockBarPlaces, TheBarUnderAPointFollowsEveryChangeOfItsScreenPlace) {
    auto under = [&](CPoint point) { return Under(point); };

    // Windows the dock bar is moved through.
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 300, 700, 500), frame, 0xEB01));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(900, 100, 1700, 300), NULL, 0));

    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE;
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"the frame moves", [&] { frame->SetWindowPos(NULL, 150, 120, 0, 0, keep); }},
        {"the bar moves in the frame", [&] { dockBar->SetWindowPos(NULL, 10, 150, 0, 0, keep); }},
        {"the bar goes into a child window", [&] { dockBar->SetParent(&holder); }},
        {"that window moves", [&] { holder.SetWindowPos(NULL, 40, 250, 0, 0, keep); }},
        {"the bar goes into another top-level window", [&] { dockBar->SetParent(&popup); }},
        {"that window moves", [&] { popup.SetWindowPos(NULL, 950, 400, 0, 0, keep); }},
        {"the bar comes back", [&] { dockBar->SetParent(frame); }},
        {"the frame moves again", [&] { frame->SetWindowPos(NULL, 60, 70, 0, 0, keep); }},
    };
    for (const auto& c : cases) {
        // Looked up before the change, so that the manager has read the
        // bars' places.
        const CRect before = PlaceOf(dockBar);
        ASSERT_FALSE(before.IsRectEmpty()) << c.name;
        EXPECT_EQ(dockBar, under(before.CenterPoint())) << c.name;
        c.change();
        const CRect after = PlaceOf(dockBar);
        ASSERT_NE(before, after) << c.name;
        EXPECT_EQ(dockBar, under(after.CenterPoint())) << c.name;
        if (!FoundIn(dockBar).PtInRect(before.CenterPoint())) {
            EXPECT_NE(dockBar, under(before.CenterPoint())) << c.name;
        }
    }
    popup.DestroyWindow();
    holder.DestroyWindow();
}

// The kept places follow the manager's list too: a bar taken out of it is
// no longer found where its window still lies, and is found there again
// once it is put back in, first or last.
TEST_P(DockBarPlaces, TheBarUnderAPointFollowsTheManagersList) {
    CRuzaDockManager& manager = *frame->GetDockManager();
    const CPoint centre = PlaceOf(dockBar).CenterPoint();
    auto under = [&] { return Under(centre); };
    const struct {
        const char* name;
        std::function<void()> change;
        BOOL found;
    } cases[] = {
        {"taken out", [&] { manager.RemoveControlBarFromDockManager(dockBar, FALSE, FALSE); }, FALSE},
        {"put back last", [&] { manager.AddControlBar(dockBar, TRUE); }, TRUE},
        {"taken out again", [&] { manager.RemoveControlBarFromDockManager(dockBar, FALSE, FALSE); }, FALSE},
        {"put back first", [&] { manager.AddControlBar(dockBar, FALSE); }, TRUE},
    };
    for (const auto& c : cases) {
        under();  // the places are read before the change
        const CRect before = PlaceOf(dockBar);
        c.change();
        ASSERT_EQ(before, PlaceOf(dockBar)) << c.name;
        EXPECT_EQ(c.found, under() == dockBar) << c.name;
    }
}
