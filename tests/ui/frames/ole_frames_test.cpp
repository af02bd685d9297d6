// The in-place frames and the layer's one active top-level frame: taken
// over on activation, handed back on deactivation and destruction, never
// remembered by a frame as its own predecessor.
#include "../controls/ControlsTestSupport.h"

#include "ui/frames/RuzaOleDocIPFrameWnd.h"
#include "ui/frames/RuzaOleIPFrameWnd.h"
#include "ui/toolbars/RuzaPopupMenu.h"

namespace {

class OleFrames : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        saved = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
        CRuzaPopupMenu::m_pGlobalTopLevelFrame = NULL;
    }
    void TearDown() override {
        CRuzaPopupMenu::m_pGlobalTopLevelFrame = saved;
        ControlsTest::TearDown();
    }
    template <class Frame>
    Frame* Make(int x) {
        auto* frame = new Frame;  // deletes itself with its window
        // Hidden: activation here comes from the messages the test sends.
        EXPECT_TRUE(frame->Create(NULL, _T("in place"), WS_OVERLAPPEDWINDOW, CRect(x, 40, x + 200, 200)));
        ctltest::Pump();
        return frame;
    }
    static CWnd* Active() { return CRuzaPopupMenu::m_pGlobalTopLevelFrame; }

    CWnd* saved = NULL;
};

// Both kinds: activated, activated again while active, deactivated and
// destroyed; the global always names a live frame, and a frame hands back
// the one it replaced, never itself.
TEST_F(OleFrames, TheActiveFrameFollowsActivationAndIsHandedBackNeverToItself) {
    // The frame the in-place frames replace (the container's, say).
    auto* container = new CFrameWnd;
    ASSERT_TRUE(container->Create(NULL, _T("container"), WS_OVERLAPPEDWINDOW, CRect(0, 300, 200, 450)));
    CRuzaOleIPFrameWnd* a = Make<CRuzaOleIPFrameWnd>(10);
    CRuzaOleDocIPFrameWnd* b = Make<CRuzaOleDocIPFrameWnd>(300);
    struct Case {
        CFrameWnd* frame;
        HWND (*previous)(CFrameWnd*);
    } cases[] = {
        {a, [](CFrameWnd* f) { return static_cast<CRuzaOleIPFrameWnd*>(f)->GetPreviousActiveFrame(); }},
        {b, [](CFrameWnd* f) { return static_cast<CRuzaOleDocIPFrameWnd*>(f)->GetPreviousActiveFrame(); }},
    };
    for (const Case& c : cases) {
        CRuzaPopupMenu::m_pGlobalTopLevelFrame = container;
        c.frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(Active(), c.frame);
        EXPECT_EQ(c.previous(c.frame), container->GetSafeHwnd());
        // Activated again while it holds the global: it keeps its predecessor.
        c.frame->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
        EXPECT_EQ(Active(), c.frame);
        EXPECT_EQ(c.previous(c.frame), container->GetSafeHwnd());
        c.frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_EQ(Active(), container);
        c.frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        c.frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        // Destroyed while it holds the global: the container has it back.
        c.frame->DestroyWindow();
        ctltest::Pump();
        EXPECT_EQ(Active(), container);
    }
    container->DestroyWindow();
    ctltest::Pump();
}

// A frame whose predecessor went meanwhile hands the global to nobody.
TEST_F(OleFrames, APredecessorThatWentIsNotHandedBack) {
    auto* container = new CFrameWnd;
    ASSERT_TRUE(container->Create(NULL, _T("container"), WS_OVERLAPPEDWINDOW, CRect(0, 300, 200, 450)));
    CRuzaOleIPFrameWnd* a = Make<CRuzaOleIPFrameWnd>(10);
    CRuzaPopupMenu::m_pGlobalTopLevelFrame = container;
    a->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    ASSERT_EQ(a->GetPreviousActiveFrame(), container->GetSafeHwnd());
    container->DestroyWindow();
    ctltest::Pump();
    EXPECT_EQ(Active(), a);
    a->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(Active(), nullptr);
    a->DestroyWindow();
    ctltest::Pump();
}

}  // namespace
