// A planner control on an owner window whose current view is one of the
// test's own, bound to it, and unbound and destroyed with the control.
#pragma once

#include "PlannerTestCtrl.h"

#include "afx/wnd.h"
#include "controls/controls.h"

#include <gtest/gtest.h>

template <typename View, typename Owner = CWnd>
struct PlannerHostedViewFixture : ::testing::Test {
    Owner owner;
    PlannerTestCtrl* ctrl = NULL;
    View view;

    // The owner (hidden) and the control of width x height at its origin.
    void Host(int width, int height) {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, width + 100, height + 1000,
                                   nullptr, nullptr));
        ctrl = new PlannerTestCtrl;
        ASSERT_TRUE(ctrl->CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                   owner.GetSafeHwnd(), nullptr));
        ctrl->SetCurrentView(&view);
        view.OnActivate(ctrl, NULL);
    }
    void TearDown() override {
        if (ctrl != NULL) {
            ctrl->SetCurrentView(NULL);
            view.OnDeactivate(ctrl);
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
            ctrl = NULL;
        }
        owner.DestroyWindow();
    }
};
