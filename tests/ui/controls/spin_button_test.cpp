// The layer's spin button: which half a press or a drag lands on, the
// state bits handed to the look, mouse leave, and the border it shares
// with its buddy. The platform's control keeps counting.
#include "ui/controls/RuzaSpinButtonCtrl.h"

#include "ControlsTestSupport.h"

#include "ui/foundation/RuzaAppWorkspace.h"

using namespace ctltest;

namespace {

// Records what the spin hands to the look.
class CSpinRecordingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CSpinRecordingLook)
public:
    void OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal, CRuzaSpinButtonCtrl* spin) override {
        ++spinCalls;
        lastState = state;
        lastRect = rect;
        lastHorizontal = horizontal;
        CRuzaVisualManager::OnDrawSpinButtons(pDC, rect, state, horizontal, spin);
    }
    void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) override {
        ++borderCalls;
        lastBorder = rect;
        CRuzaVisualManager::OnDrawControlBorder(pDC, rect, control, onGlass);
    }
    static void Reset() {
        spinCalls = borderCalls = 0;
        lastState = -1;
        lastHorizontal = FALSE;
        lastRect = lastBorder = CRect();
    }
    static int spinCalls, borderCalls, lastState;
    static BOOL lastHorizontal;
    static CRect lastRect, lastBorder;
};
IMPLEMENT_DYNCREATE(CSpinRecordingLook, CRuzaVisualManager)
int CSpinRecordingLook::spinCalls = 0;
int CSpinRecordingLook::borderCalls = 0;
int CSpinRecordingLook::lastState = -1;
BOOL CSpinRecordingLook::lastHorizontal = FALSE;
CRect CSpinRecordingLook::lastRect;
CRect CSpinRecordingLook::lastBorder;

constexpr int kFirstPressed = CRuzaSpinButtonCtrl::kSpinFirstPressed;
constexpr int kSecondPressed = CRuzaSpinButtonCtrl::kSpinSecondPressed;
constexpr int kFirstHot = CRuzaSpinButtonCtrl::kSpinFirstHot;
constexpr int kSecondHot = CRuzaSpinButtonCtrl::kSpinSecondHot;
constexpr int kDisabled = CRuzaSpinButtonCtrl::kSpinDisabled;

class SpinButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CSpinRecordingLook));
        CSpinRecordingLook::Reset();
    }
    void TearDown() override {
        if (spin.GetSafeHwnd() != NULL) spin.DestroyWindow();
        TavKeyInput(VK_LBUTTON, FALSE);
        ControlsTest::TearDown();
    }
    // A free-standing spin at (20, 20) of the parent: 20 x 40 vertical,
    // 40 x 20 horizontal.
    void MakeSpin(DWORD style = 0) {
        const CSize size = (style & UDS_HORZ) ? CSize(40, 20) : CSize(20, 40);
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | style, CRect(CPoint(20, 20), size), &parent, 50));
        spin.SetRange32(0, 100);
        spin.SetPos32(50);
        Pump();
    }
    int Pos() { return (int)spin.SendMessage(UDM_GETPOS32, 0, 0); }
    // Paints through WM_PRINTCLIENT and answers the bits the look got.
    int PaintedState() {
        CSpinRecordingLook::lastState = -1;
        CClientDC dc(&spin);
        spin.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
        return CSpinRecordingLook::lastState;
    }

    CRuzaSpinButtonCtrl spin;
};

// The client area splits at its integer middle: the middle row of a
// vertical spin is the down button's; a horizontal spin's right half,
// from its middle column on, is the up one.
TEST_F(SpinButtonTest, APressLandsOnTheHalfUnderIt) {
    struct Case {
        DWORD style;
        CPoint point;
        int pressed;
        int posChange;
    };
    const Case cases[] = {
        {0, {10, 0}, kFirstPressed, +1},    {0, {10, 19}, kFirstPressed, +1},
        {0, {10, 20}, kSecondPressed, -1},  // the middle row
        {0, {10, 39}, kSecondPressed, -1},  {UDS_HORZ, {39, 10}, kFirstPressed, +1},
        {UDS_HORZ, {20, 10}, kFirstPressed, +1},  // the middle column
        {UDS_HORZ, {19, 10}, kSecondPressed, -1}, {UDS_HORZ, {0, 10}, kSecondPressed, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.style ? "horizontal " : "vertical ") << c.point.x << "," << c.point.y);
        MakeSpin(c.style);
        MouseDown(spin, c.point);
        EXPECT_EQ(spin.GetDrawState() & (kFirstPressed | kSecondPressed), c.pressed);
        EXPECT_EQ(PaintedState() & (kFirstPressed | kSecondPressed), c.pressed);
        EXPECT_EQ(CSpinRecordingLook::lastHorizontal, (BOOL)(c.style != 0));
        MouseUp(spin, c.point);
        EXPECT_EQ(spin.GetDrawState(), 0);
        EXPECT_EQ(Pos(), 50 + c.posChange) << "the platform's control still counts";
        spin.DestroyWindow();
    }
}

TEST_F(SpinButtonTest, DragOffReleasesAndDragBackPressesAgain) {
    MakeSpin();
    MouseDown(spin, {10, 5});
    EXPECT_EQ(spin.GetDrawState(), kFirstPressed | kFirstHot);
    MouseMove(spin, {10, 8});
    EXPECT_EQ(spin.GetDrawState(), kFirstPressed | kFirstHot);
    MouseMove(spin, {60, 8});  // off the control, the button held
    EXPECT_EQ(spin.GetDrawState(), 0);
    MouseMove(spin, {10, 8});
    EXPECT_EQ(spin.GetDrawState(), kFirstPressed | kFirstHot);
    MouseMove(spin, {10, 30});  // over the other half
    EXPECT_EQ(spin.GetDrawState(), kSecondPressed | kSecondHot);
    EXPECT_EQ(PaintedState(), kSecondPressed | kSecondHot);
    MouseUp(spin, {10, 30});
    EXPECT_EQ(spin.GetDrawState(), 0);
}

TEST_F(SpinButtonTest, MouseLeaveClearsOnlyTheHotHalf) {
    MakeSpin();
    MouseMove(spin, {10, 30});
    EXPECT_EQ(spin.GetDrawState(), kSecondHot);
    const int paints = CSpinRecordingLook::spinCalls;
    MouseMove(spin, {200, 200});
    Advance(300);  // the leave tracking notices
    EXPECT_EQ(spin.GetDrawState(), 0);
    EXPECT_GT(CSpinRecordingLook::spinCalls, paints) << "leaving repaints";

    // A press outlives leaving: only the button's release or a cancelled
    // mode ends it.
    MouseDown(spin, {10, 5});
    MouseMove(spin, {10, 6});
    spin.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(spin.GetDrawState(), kFirstPressed);
    spin.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(spin.GetDrawState(), 0);
}

TEST_F(SpinButtonTest, DisabledSpinPassesItsBitWithTheOthers) {
    MakeSpin();
    spin.EnableWindow(FALSE);
    // The platform sends a disabled window no input; the bits set by a
    // message still reach the look beside the disabled one.
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 5));
    EXPECT_EQ(PaintedState(), kFirstPressed | kFirstHot | kDisabled);
    spin.EnableWindow(TRUE);
    EXPECT_EQ(PaintedState() & kDisabled, 0);
}

// An attached spin in the layer's style shares its buddy's frame; a free
// one, or one without an alignment, draws no border and gives the whole
// client area to the buttons.
TEST_F(SpinButtonTest, BorderOnlyWithABuddyAndAnAlignment) {
    struct Case {
        const char* name;
        DWORD style;
        BOOL buddy;
        BOOL vmStyle;
        BOOL border;
    };
    const Case cases[] = {
        {"aligned right, styled", UDS_ALIGNRIGHT, TRUE, TRUE, TRUE},
        {"aligned left, styled", UDS_ALIGNLEFT, TRUE, TRUE, TRUE},
        {"no alignment", 0, TRUE, TRUE, FALSE},
        {"no buddy", UDS_ALIGNRIGHT, FALSE, TRUE, FALSE},
        {"not styled", UDS_ALIGNRIGHT, TRUE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEdit buddy;
        ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(100, 20, 200, 44), &parent, 51));
        MakeSpin(c.style);
        if (c.buddy) spin.SendMessage(UDM_SETBUDDY, (WPARAM)buddy.GetSafeHwnd());
        spin.SendMessage(RUZA_ONSETCONTROLVMMODE, c.vmStyle);
        CSpinRecordingLook::Reset();
        PaintedState();
        CRect client;
        spin.GetClientRect(client);
        EXPECT_EQ(CSpinRecordingLook::borderCalls, c.border ? 1 : 0);
        CRect buttons = client;
        if (c.border) {
            EXPECT_EQ(CSpinRecordingLook::lastBorder, client);
            buttons.DeflateRect(1, 1);
        }
        EXPECT_EQ(CSpinRecordingLook::lastRect, buttons);
        spin.DestroyWindow();
        buddy.DestroyWindow();
    }
}

TEST_F(SpinButtonTest, PrintClientWithoutTheClientFlagDrawsNothing) {
    MakeSpin();
    CSpinRecordingLook::Reset();
    CClientDC dc(&spin);
    EXPECT_EQ(spin.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_NONCLIENT), 0);
    EXPECT_EQ(CSpinRecordingLook::spinCalls, 0);
    EXPECT_EQ(spin.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT), 0);
    EXPECT_EQ(CSpinRecordingLook::spinCalls, 1);
}

}  // namespace
