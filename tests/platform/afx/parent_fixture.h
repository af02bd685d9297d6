// Fixture of the control wrapper tests: the control classes registered and
// a visible CWnd parent, destroyed after each test.
#pragma once

#include "afx/afx.h"
#include "controls/controls.h"

#include <gtest/gtest.h>

namespace atest {

class ParentWndTest : public ::testing::Test {
protected:
    ParentWndTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    width_, height_, nullptr, nullptr));
    }
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;

private:
    int width_;
    int height_;
};

}  // namespace atest
