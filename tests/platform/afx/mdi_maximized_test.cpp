// MDI children while one is maximized: a child created then, and one
// activated then, is maximized in its turn and the one before restored,
// each activation once (no back-and-forth between the two).
#include "afx/afx.h"
#include "afx/mdi.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CMaximizedTestChild : public CMDIChildWnd {
public:
    static int activations;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // WM_MDIACTIVATE goes to the child losing activation as well as to the one gaining it.
        // lParam names the one gaining it, so the comparison counts each change once.
        if (message == WM_MDIACTIVATE && (HWND)lParam == m_hWnd) ++activations;
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};
int CMaximizedTestChild::activations = 0;

TEST(MdiMaximized, ChildrenTakeOverTheMaximizedStateOneActivationEach) {
    // The frame is made with new and never deleted here, because a frame window deletes its own
    // object when its window is destroyed.
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), NULL, NULL));
    CMaximizedTestChild::activations = 0;
    CMDIChildWnd* children[3] = {};
    for (int i = 0; i < 3; ++i) {
        children[i] = new CMaximizedTestChild;
        // Only the first child asks to be maximized. The other two are created with a plain style
        // and must take the state over from the child active before them.
        ASSERT_TRUE(children[i]->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | (i == 0 ? WS_MAXIMIZE : 0),
                                        CRect(0, 0, 200, 150), frame));
    }
    // Three creations give one activation each; a higher count would mean that activation bounced
    // between two children.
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

// A frame that counts its frame changes (what redraws its menu bar).
class CFrameChangeCounter : public CMDIFrameWnd {
public:
    int changes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The flags tell a frame change from a plain move or resize, which sends the same message
        // without SWP_FRAMECHANGED.
        if (message == WM_WINDOWPOSCHANGED && (((WINDOWPOS*)lParam)->flags & SWP_FRAMECHANGED)) ++changes;
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(MdiMaximized, TheFrameIsToldEachTimeItsMaximizedChildChanges) {
    auto* frame = new CFrameChangeCounter;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), NULL, NULL));
    CMDIChildWnd* children[2] = {};
    // The loop variable is a reference to the array slot, so the new pointers are stored in
    // children. The child created last, children[1], is the active one when the steps begin.
    for (CMDIChildWnd*& child : children) {
        child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), frame));
    }
    struct Step {
        const char* what;
        std::function<void()> run;
        CMDIChildWnd* maximized;  // the active child, when maximized
        bool told;
    };
    // The steps depend on their order, each starting from the state the one before left. Handing
    // over maximizes children[0], closing it passes the state back to children[1], and the last
    // step then minimizes that one.
    const Step steps[] = {
        {"shown maximized", [&] { children[1]->ShowWindow(SW_SHOWMAXIMIZED); }, children[1], true},
        {"resized with the frame", [&] { frame->SetWindowPos(NULL, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER); },
         children[1], false},
        {"restored by its command", [&] { children[1]->SendMessage(WM_SYSCOMMAND, SC_RESTORE); }, nullptr, true},
        {"maximized by its command", [&] { children[1]->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE); }, children[1], true},
        {"handing over", [&] { frame->MDIActivate(children[0]); }, children[0], true},
        {"closed, the other maximized", [&] { children[0]->SendMessage(WM_CLOSE); }, children[1], true},
        {"minimized", [&] { children[1]->ShowWindow(SW_MINIMIZE); }, nullptr, true},
    };
    for (const Step& step : steps) {
        // Cleared before each step, so changes from creation or from an earlier step don't count
        // for this one.
        frame->changes = 0;
        step.run();
        BOOL maximized = FALSE;
        CMDIChildWnd* active = frame->MDIGetActive(&maximized);
        // An active child that isn't maximized is treated as null, which lets one comparison cover
        // both which child is active and whether it is maximized.
        EXPECT_EQ(maximized ? active : nullptr, step.maximized) << step.what;
        // Only whether the frame was told matters, not how often, so any count above zero passes.
        // The resize step must leave it at zero.
        EXPECT_EQ(frame->changes > 0, step.told) << step.what;
    }
    frame->DestroyWindow();
}

}  // namespace
