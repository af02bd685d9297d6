// MDI children while one is maximized: a child created then, and one
// activated then, is maximized in its turn and the one before restored,
// each activation once (no back-and-forth between the two).
#include "afx/afx.h"
#include "afx/mdi.h"

#include <gtest/gtest.h>

namespace {

class CMaximizedTestChild : public CMDIChildWnd {
public:
    static int activations;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MDIACTIVATE && (HWND)lParam == m_hWnd) ++activations;
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};
int CMaximizedTestChild::activations = 0;

TEST(MdiMaximized, ChildrenTakeOverTheMaximizedStateOneActivationEach) {
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), NULL, NULL));
    CMaximizedTestChild::activations = 0;
    CMDIChildWnd* children[3] = {};
    for (int i = 0; i < 3; ++i) {
        children[i] = new CMaximizedTestChild;
        ASSERT_TRUE(children[i]->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | (i == 0 ? WS_MAXIMIZE : 0),
                                        CRect(0, 0, 200, 150), frame));
    }
    EXPECT_EQ(CMaximizedTestChild::activations, 3);
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), children[2]);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(children[2]->IsZoomed());
    EXPECT_FALSE(children[0]->IsZoomed());
    EXPECT_FALSE(children[1]->IsZoomed());

    frame->MDIActivate(children[0]);
    EXPECT_EQ(CMaximizedTestChild::activations, 4);
    EXPECT_EQ(frame->MDIGetActive(), children[0]);
    EXPECT_TRUE(children[0]->IsZoomed());
    EXPECT_FALSE(children[2]->IsZoomed());
    frame->DestroyWindow();
}

}  // namespace
