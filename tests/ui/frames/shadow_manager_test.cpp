// The drop shadow through real windows: its four layered sides around the
// owner and just behind it, hidden while the owner is maximized, the side
// images darkest next to the owner, the sizing hit codes of the sides and a
// press handed to the owner, and the values Create keeps.
#include "afx/afx.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/RuzaShadowSideWnd.h"
#include "tests/ui/frames/FrameTestPeer.h"
#include "user/display.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// An owner that keeps the non-client presses posted to it.
class CShadowOwner : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> presses;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCLBUTTONDOWN) {
            presses.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void PumpAll() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The alpha of one pixel of a side's image.
int AlphaAt(const CRuzaShadowSideWnd& side, int x, int y) {
    DIBSECTION dib{};
    if (::GetObject(side.GetImage(), sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBits == nullptr) return -1;
    // Rows of a bottom-up bitmap start at the bottom.
    const int line = dib.dsBmih.biHeight > 0 ? dib.dsBm.bmHeight - 1 - y : y;
    const BYTE* row = static_cast<const BYTE*>(dib.dsBm.bmBits) + (size_t)line * dib.dsBm.bmWidthBytes;
    return row[x * 4 + 3];
}

class ShadowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GetGlobalData().HasLayeredWindows());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                                   nullptr, nullptr));
    }
    void TearDown() override {
        shadow.reset();
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
        TavResetInput();
    }
    CRuzaShadowManager& Make(BOOL resizable) {
        shadow = std::make_unique<CRuzaShadowManager>(&owner, resizable);
        EXPECT_TRUE(shadow->Create(CSize(6, 6), -1, -1, 0, 0));
        shadow->UpdatePosition();
        PumpAll();
        return *shadow;
    }
    CRect SideRect(int side) {
        CRect rect;
        shadow->GetSide(side)->GetWindowRect(rect);
        return rect;
    }

    CShadowOwner owner;
    std::unique_ptr<CRuzaShadowManager> shadow;
};

TEST_F(ShadowManagerTest, SidesSurroundTheOwnerJustBehindItAndHideWhileItIsMaximized) {
    CRuzaShadowManager& s = Make(FALSE);
    const CRect expected[4] = {CRect(94, 100, 100, 250), CRect(94, 94, 306, 100), CRect(300, 100, 306, 250),
                               CRect(94, 250, 306, 256)};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(s.GetSide(i), nullptr);
        EXPECT_TRUE(s.GetSide(i)->IsWindowVisible()) << i;
        EXPECT_EQ(SideRect(i), expected[i]) << i;
        EXPECT_TRUE(s.GetSide(i)->GetExStyle() & WS_EX_LAYERED);
    }
    // Behind the owner: the owner comes first among the top-level windows.
    for (HWND w = ::GetWindow(owner.GetSafeHwnd(), GW_HWNDFIRST); w != NULL; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == owner.GetSafeHwnd()) break;
        for (int i = 0; i < 4; ++i) EXPECT_NE(w, s.GetSide(i)->GetSafeHwnd()) << "side " << i << " above the owner";
    }

    owner.MoveWindow(150, 120, 200, 150);
    s.UpdatePosition();
    EXPECT_EQ(SideRect(2), CRect(350, 120, 356, 270)) << "the sides follow the owner";

    owner.ShowWindow(SW_MAXIMIZE);
    EXPECT_FALSE(s.UpdatePosition());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.GetSide(i)->IsWindowVisible()) << i;
    owner.ShowWindow(SW_RESTORE);
    s.UpdatePosition();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.GetSide(i)->IsWindowVisible()) << i;

    s.Enable(FALSE);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.GetSide(i)->IsWindowVisible()) << i;
    s.Enable(TRUE);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.GetSide(i)->IsWindowVisible()) << i;
}

TEST_F(ShadowManagerTest, SideImagesFadeAwayFromTheOwner) {
    CRuzaShadowManager& s = Make(FALSE);
    const CRuzaShadowSideWnd& left = *s.GetSide(CRuzaShadowManager::sideLeft);
    const CRuzaShadowSideWnd& bottom = *s.GetSide(CRuzaShadowManager::sideBottom);
    ASSERT_EQ(left.GetImageSize(), CSize(6, 150));
    ASSERT_EQ(bottom.GetImageSize(), CSize(212, 6));
    const int nearOwner = AlphaAt(left, 5, 75), farOut = AlphaAt(left, 0, 75);
    EXPECT_GT(nearOwner, 0);
    EXPECT_GT(nearOwner, farOut) << "darkest beside the owner";
    EXPECT_GT(AlphaAt(bottom, 106, 0), AlphaAt(bottom, 106, 5));
    const CRuzaShadowSideWnd& top = *s.GetSide(CRuzaShadowManager::sideTop);
    EXPECT_GT(AlphaAt(top, 106, 5), AlphaAt(top, 106, 0));
    // The same fall-off on every side.
    EXPECT_EQ(AlphaAt(bottom, 106, 0), AlphaAt(*s.GetSide(CRuzaShadowManager::sideRight), 0, 75));
    EXPECT_EQ(AlphaAt(top, 106, 5), nearOwner);

    // On the screen: darker beside the owner than further out, over a white
    // window behind.
    CWnd back;
    ASSERT_TRUE(back.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), _T("back"),
                              WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr));
    back.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    back.UpdateWindow();
    const COLORREF beside = TavGetScreenPixel(99, 175), further = TavGetScreenPixel(94, 175);
    const COLORREF away = TavGetScreenPixel(50, 175);
    EXPECT_EQ(away, RGB(255, 255, 255));
    EXPECT_LT(GetRValue(beside), GetRValue(further));
    EXPECT_LT(GetRValue(further), 255);
    back.DestroyWindow();

    // A larger owner makes the images grow with it.
    owner.MoveWindow(100, 100, 300, 260);
    s.UpdatePosition();
    EXPECT_EQ(left.GetImageSize(), CSize(6, 260));
    EXPECT_GT(AlphaAt(left, 5, 200), 0);
}

TEST_F(ShadowManagerTest, SidesAreSizingBordersOfAResizableOwner) {
    CRuzaShadowManager& s = Make(TRUE);
    const CRect top = SideRect(CRuzaShadowManager::sideTop);
    const CRect left = SideRect(CRuzaShadowManager::sideLeft);
    struct Case {
        int side;
        CPoint point;
        UINT hit;
    } cases[] = {
        {CRuzaShadowManager::sideTop, CPoint(top.left + 3 * 6, top.top + 2), HTTOPLEFT},
        {CRuzaShadowManager::sideTop, CPoint(top.left + 6 * 6, top.top + 2), HTTOP},
        {CRuzaShadowManager::sideTop, CPoint(top.right - 2, top.top + 2), HTTOPRIGHT},
        {CRuzaShadowManager::sideLeft, CPoint(left.left + 2, left.top + 4 * 6), HTTOPLEFT},
        {CRuzaShadowManager::sideLeft, CPoint(left.left + 2, left.top + 4 * 6 + 1), HTLEFT},
        {CRuzaShadowManager::sideLeft, CPoint(left.left + 2, left.bottom - 3), HTBOTTOMLEFT},
        {CRuzaShadowManager::sideLeft, CPoint(500, 500), HTNOWHERE},
    };
    for (const Case& c : cases) EXPECT_EQ(s.GetSide(c.side)->HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;

    // A press on a side starts the owner's sizing from there.
    const CPoint press(top.left + 6 * 6, top.top + 2);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, press.x, press.y);
    PumpAll();
    ASSERT_EQ(owner.presses.size(), 1u);
    EXPECT_EQ(owner.presses[0].first, (WPARAM)HTTOP);
    EXPECT_EQ(owner.presses[0].second, MAKELPARAM(press.x, press.y));
    EXPECT_NE(::GetActiveWindow(), s.GetSide(CRuzaShadowManager::sideTop)->GetSafeHwnd()) << "never activated";

    // Beside an owner that is not resizable the sides are only a border.
    owner.presses.clear();
    CRuzaShadowManager& plain = Make(FALSE);
    EXPECT_EQ(plain.GetSide(CRuzaShadowManager::sideTop)->HitTest(press), (UINT)HTBORDER);
}

TEST_F(ShadowManagerTest, CreateKeepsBrightnessInRangeAndTheThicknessAsked) {
    struct Case {
        int minIn, maxIn, minOut, maxOut;
    } cases[] = {{-5, 150, 0, 100}, {150, -5, 100, 100}, {20, 80, 20, 80}, {-1, -1, 0, 100}};
    for (const Case& c : cases) {
        CRuzaShadowManager s(&owner, FALSE);
        s.Create(CSize(4, 4), c.minIn, c.maxIn, 0, 0);
        EXPECT_EQ(s.GetMinBrightness(), c.minOut) << c.minIn << "," << c.maxIn;
        EXPECT_EQ(s.GetMaxBrightness(), c.maxOut) << c.minIn << "," << c.maxIn;
        EXPECT_TRUE(s.IsEnabled());
    }
    // No thickness asked: the owner's frame's.
    CRuzaShadowManager framed(&owner, FALSE);
    framed.Create(CSize(0, 0), -1, -1, 0, 0);
    owner.ModifyStyle(0, WS_THICKFRAME);
    EXPECT_EQ(framed.GetShadowSize(), GetGlobalUtils().GetFrameSizeFromStyle(owner.GetStyle()));
    EXPECT_NE(framed.GetShadowSize(), CSize(0, 0));
}


TEST_F(ShadowManagerTest, ASideWhoseLargerImageCannotBeMadeShowsNothingUntilItFits) {
    CRuzaShadowManager& s = Make(FALSE);
    CRuzaShadowSideWnd& top = *s.GetSide(CRuzaShadowManager::sideTop);
    CRuzaShadowSideWnd& left = *s.GetSide(CRuzaShadowManager::sideLeft);
    ASSERT_EQ(top.GetLayerSize(), CSize(212, 6));
    // Wider than any bitmap can be: the top and bottom sides cannot grow
    // their images; the left and right ones still can.
    owner.MoveWindow(100, 100, 70000, 160);
    s.UpdatePosition();
    CRect wide;
    top.GetWindowRect(wide);
    ASSERT_GT(wide.Width(), 65536) << "the window system kept the side narrower";
    EXPECT_EQ(top.GetImageSize(), CSize(wide.Width(), 6));
    EXPECT_EQ(top.GetBitmapSize(), CSize(212, 6)) << "the smaller bitmap stays";
    EXPECT_EQ(top.GetLayerSize(), CSize(212, 6)) << "no size over the smaller bitmap";
    EXPECT_EQ(left.GetLayerSize(), CSize(6, 160)) << "a side that fits shows its new image";
    // A forced repaint (a new shadow colour) does not hand it over either.
    s.UpdateShadow(RGB(255, 0, 0));
    EXPECT_EQ(top.GetLayerSize(), CSize(212, 6));

    // Back to a size the kept bitmap holds: the side shows again.
    owner.MoveWindow(100, 100, 150, 160);
    s.UpdatePosition();
    EXPECT_EQ(top.GetLayerSize(), CSize(162, 6));
    EXPECT_EQ(top.GetBitmapSize(), CSize(212, 6));
}


// A look that draws the frames' captions itself.
class CShadowCaptionLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CShadowCaptionLook)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CShadowCaptionLook, CRuzaVisualManager)

// A look that draws the caption with thin borders: its frames get the
// layer's own shadow.
class CShadowThinLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CShadowThinLook)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    BOOL IsThinFrameBorders() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CShadowThinLook, CRuzaVisualManager)

TEST(ShadowManagerFrameTest, OnlyTheMinimizeCommandHidesTheFramesShadow) {
    class CShadowFrame : public CRuzaFrameWnd {
    public:
        void PostNcDestroy() override {}
    } frame;
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CShadowThinLook));
    ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 400, 300)));
    CRuzaFrameImpl& impl = CRuzaFrameTestPeer::Impl(frame);
    impl.OnChangeVisualManager();
    CRuzaShadowManager* shadow = impl.GetShadow();
    ASSERT_NE(shadow, nullptr);
    shadow->Enable(TRUE);
    // Other system commands (the key menu of a tap on Alt, scrolling, the
    // next window, closing) leave the shadow where it is.
    struct Case {
        UINT command;
        bool hides;
    } cases[] = {{SC_MINIMIZE, true},  {SC_MINIMIZE | 0x2, true}, {SC_KEYMENU, false}, {SC_MOUSEMENU, false},
                 {SC_VSCROLL, false},  {SC_NEXTWINDOW, false},    {SC_CLOSE, false},   {SC_MAXIMIZE, false}};
    for (const Case& c : cases) {
        shadow->UpdatePosition();
        PumpAll();
        ASSERT_TRUE(shadow->GetSide(0)->IsWindowVisible()) << std::hex << c.command;
        impl.OnSysCommand(c.command);
        EXPECT_EQ(!shadow->GetSide(0)->IsWindowVisible(), c.hides) << std::hex << c.command;
    }
    frame.DestroyWindow();
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST(ShadowManagerFrameTest, AFrameWhoseCaptionTheLayerDrawsIsMeasuredAsIfItHadOne) {
    class CShadowFrame : public CRuzaFrameWnd {
    public:
        void PostNcDestroy() override {}
    } frame;
    ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE | WS_THICKFRAME, CRect(100, 100, 400, 300)));
    const DWORD style = frame.GetStyle();
    ASSERT_EQ(style & WS_CAPTION, 0u);
    const CSize plain = GetGlobalUtils().GetFrameSizeFromStyle(style);
    const CSize captioned = GetGlobalUtils().GetFrameSizeFromStyle(style | WS_CAPTION);
    ASSERT_NE(plain, captioned);
    struct Case {
        CRuntimeClass* look;
        CSize size;
    } cases[] = {{RUNTIME_CLASS(CRuzaVisualManager), plain}, {RUNTIME_CLASS(CShadowCaptionLook), captioned}};
    for (const Case& c : cases) {
        CRuzaVisualManager::SetDefaultManager(c.look);
        CRuzaShadowManager shadow(&frame, TRUE);
        shadow.Create(CSize(0, 0), -1, -1, 0, 0);
        EXPECT_EQ(shadow.GetShadowSize(), c.size) << c.look->m_lpszClassName;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
    frame.DestroyWindow();
}

}  // namespace
