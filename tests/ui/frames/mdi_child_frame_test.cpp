// The MDI child's own frame under a look that draws captions: the caption
// painted by the look only where the child shows one of its own (not
// zoomed, not in tabbed groups), its caption buttons through real mouse
// input, the caption room of a child without a system border, the buttons
// following a resize, the show command of a child without a system menu and
// a maximised child's view over the whole client, the look's region when
// the system menu comes back, and the client's edge
// drawn under a child larger than the client.
#include "../controls/ControlsTestSupport.h"

#include "afx/mdi.h"
#include "ui/docking/RuzaFrameCaptionButton.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <map>

namespace {

constexpr COLORREF kChildCaption = RGB(0, 0, 210);
constexpr COLORREF kChildCaptionButton = RGB(0, 170, 0);
constexpr COLORREF kChildCaptionHot = RGB(240, 190, 0);

// Paints the caption and buttons of the layer's MDI children in tag
// colours and counts the paints of each window.
class CChildCaptionLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CChildCaptionLook)
public:
    static std::map<HWND, int> paints;
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    CSize GetNcCaptionButtonSize(BOOL) override { return CSize(20, 16); }
    BOOL OnNcPaint(CWnd* wnd, const CObList& buttons, CRect) override {
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd);
        if (child == NULL) return FALSE;
        ++paints[wnd->GetSafeHwnd()];
        CWindowDC dc(wnd);
        dc.FillSolidRect(child->GetFrameImpl().GetCaptionRect(), kChildCaption);
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos));
            dc.FillSolidRect(button->GetRect(), button->IsHighlighted() ? kChildCaptionHot : kChildCaptionButton);
        }
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CChildCaptionLook, CRuzaVisualManager)
std::map<HWND, int> CChildCaptionLook::paints;

// Gives each MDI child a window region of the size it is asked for.
class CChildRegionLook : public CChildCaptionLook {
    DECLARE_DYNCREATE(CChildRegionLook)
public:
    BOOL OnSetWindowRegion(CWnd* wnd, CSize size) override {
        if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd) == NULL) return FALSE;
        wnd->SetWindowRgn(::CreateRectRgn(0, 0, size.cx, size.cy - 1), TRUE);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CChildRegionLook, CChildCaptionLook)

class MDIChildFrame : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        CChildCaptionLook::paints.clear();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CChildCaptionLook));
        frame = new CRuzaMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hwnd = frame->GetSafeHwnd();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    CRuzaMDIChildWnd* Open(DWORD style, CRect rect = CRect(10, 10, 310, 210)) {
        auto* child = new CRuzaMDIChildWnd;
        EXPECT_TRUE(child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | style, rect, frame));
        ctltest::Pump();
        return child;
    }
    // The child's view, filled with the brush.
    static HWND AddView(CRuzaMDIChildWnd* child, CBrush& brush) {
        return ::CreateWindowExW(0, AfxRegisterWndClass(0, NULL, (HBRUSH)brush.GetSafeHandle()), L"view",
                                 WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child->GetSafeHwnd(),
                                 (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, nullptr, nullptr);
    }
    static CRect ButtonRect(CRuzaMDIChildWnd* child, UINT hit) {
        for (POSITION pos = child->GetFrameImpl().GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
            auto* button =
                static_cast<CRuzaFrameCaptionButton*>(child->GetFrameImpl().GetCaptionButtons().GetNext(pos));
            if (button->GetHit() == hit) return button->GetRect();
        }
        return CRect();
    }
    static CPoint ToScreen(CWnd* wnd, CPoint windowPoint) {
        CRect window;
        wnd->GetWindowRect(window);
        return windowPoint + window.TopLeft();
    }
    static void MoveTo(CPoint screen) {
        TavMouseInput(MOUSEEVENTF_MOVE, screen.x, screen.y);
        ctltest::Pump();
    }
    static void Click() {
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        ctltest::Pump();
        TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        ctltest::Pump();
    }

    CRuzaMDIFrameWnd* frame = nullptr;
    HWND hwnd = NULL;
};

}  // namespace

TEST_F(MDIChildFrame, TheLookPaintsTheCaptionOnlyWhereTheChildShowsItsOwn) {
    struct Case {
        const char* what;
        bool maximized;
        bool groups;
        bool covering;
        bool painted;
    } cases[] = {
        {"a normal child", false, false, false, true},
        {"a maximized child", true, false, false, false},
        {"a child in tabbed groups", false, true, false, false},
        // Without its system menu (as under MDI tabs) the child covers the
        // client: its borders and caption lie outside it.
        {"a child covering the client", false, false, true, false},
    };
    for (const Case& c : cases) {
        if (c.groups) frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        CRuzaMDIChildWnd* child = Open(WS_OVERLAPPEDWINDOW);
        if (c.maximized) child->MDIMaximize();
        if (c.covering) child->ModifyStyle(WS_SYSMENU, 0);
        ctltest::Pump();
        CChildCaptionLook::paints.clear();
        child->SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(CChildCaptionLook::paints[child->GetSafeHwnd()] > 0, c.painted) << c.what;
        if (c.painted) {
            const CRect caption = child->GetFrameImpl().GetCaptionRect();
            const CPoint p = ToScreen(child, CPoint(caption.left + 30, caption.CenterPoint().y));
            EXPECT_EQ(TavGetScreenPixel(p.x, p.y), kChildCaption) << c.what;
        }
        child->MDIDestroy();
        if (c.groups) frame->m_wndClientArea.EnableMDITabbedGroups(FALSE, CRuzaMDITabOptions());
        ctltest::Pump();
    }
}

TEST_F(MDIChildFrame, TheCaptionButtonsTrackTheMouseAndMaximizeOrCloseTheChild) {
    CRuzaMDIChildWnd* child = Open(WS_OVERLAPPEDWINDOW);
    const HWND childHwnd = child->GetSafeHwnd();
    ASSERT_FALSE(ButtonRect(child, CRuzaFrameImpl::kHitClose).IsRectEmpty());
    const CPoint maximize = ToScreen(child, ButtonRect(child, CRuzaFrameImpl::kHitMaximize).CenterPoint());
    EXPECT_EQ(child->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(maximize.x, maximize.y)),
              (LRESULT)CRuzaFrameImpl::kHitMaximize);
    MoveTo(maximize);
    EXPECT_EQ(child->GetFrameImpl().GetHotCaptionButton(), CRuzaFrameImpl::kHitMaximize);
    EXPECT_EQ(TavGetScreenPixel(maximize.x, maximize.y), kChildCaptionHot);
    Click();
    EXPECT_TRUE(child->IsZoomed());
    child->MDIRestore();
    ctltest::Pump();
    ASSERT_FALSE(child->IsZoomed());
    MoveTo(ToScreen(child, ButtonRect(child, CRuzaFrameImpl::kHitClose).CenterPoint()));
    EXPECT_EQ(child->GetFrameImpl().GetHotCaptionButton(), CRuzaFrameImpl::kHitClose);
    Click();
    EXPECT_FALSE(::IsWindow(childHwnd));
}

// A resized child lays its caption buttons out again at its caption's
// right edge.
TEST_F(MDIChildFrame, TheCaptionButtonsFollowAResize) {
    CRuzaMDIChildWnd* child = Open(WS_OVERLAPPEDWINDOW);
    for (int width : {420, 250}) {
        child->SetWindowPos(NULL, 0, 0, width, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        ctltest::Pump();
        EXPECT_EQ(ButtonRect(child, CRuzaFrameImpl::kHitClose).right, child->GetFrameImpl().GetCaptionRect().right)
            << width;
    }
}

// A child whose system border goes has no caption of the system's: the
// look's caption takes room at its top.
TEST_F(MDIChildFrame, AChildWithoutBorderGetsRoomForTheLooksCaption) {
    auto topInset = [](CWnd* wnd) {
        CRect window, client;
        wnd->GetWindowRect(window);
        wnd->GetClientRect(client);
        wnd->ClientToScreen(client);
        return client.top - window.top;
    };
    auto systemTop = [](CWnd* wnd) {
        RECT rect = {0, 0, 0, 0};
        ::AdjustWindowRectEx(&rect, (DWORD)wnd->GetStyle(), FALSE, (DWORD)wnd->GetExStyle());
        return (int)-rect.top;
    };
    CRuzaMDIChildWnd* bordered = Open(WS_OVERLAPPEDWINDOW);
    CRuzaMDIChildWnd* borderless = Open(WS_OVERLAPPEDWINDOW);
    borderless->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ctltest::Pump();
    EXPECT_EQ(topInset(borderless), systemTop(borderless) + ::GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(topInset(bordered), systemTop(bordered)) << "the system's own caption is painted over, not doubled";
}

TEST_F(MDIChildFrame, AChildWithoutSystemMenuIsActivatedMaximizedExceptInTabbedGroups) {
    struct Case {
        const char* what;
        DWORD style;
        bool groups;
        bool zoomed;
    } cases[] = {
        {"with a system menu", WS_OVERLAPPEDWINDOW, false, false},
        {"without one", WS_CAPTION | WS_THICKFRAME, false, true},
        {"without one in tabbed groups", WS_CAPTION | WS_THICKFRAME, true, false},
    };
    for (const Case& c : cases) {
        if (c.groups) frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
        CRuzaMDIChildWnd* child = Open(c.style);
        EXPECT_EQ(child->GetStyle() & WS_SYSMENU, c.style & WS_SYSMENU) << c.what;
        child->ActivateFrame();
        ctltest::Pump();
        EXPECT_EQ(child->IsZoomed() != FALSE, c.zoomed) << c.what;
        child->MDIDestroy();
        if (c.groups) frame->m_wndClientArea.EnableMDITabbedGroups(FALSE, CRuzaMDITabOptions());
        ctltest::Pump();
    }
}

// A child made without a system menu covers the MDI client with its client
// area from the start and returns to the rectangle it was made with when it
// gets the system menu.
TEST_F(MDIChildFrame, AChildMadeWithoutSystemMenuCoversTheClientAndReturnsToItsRectangleWithOne) {
    const CRect made(20, 30, 260, 190);
    CRuzaMDIChildWnd* child = Open(WS_CAPTION | WS_THICKFRAME, made);
    EXPECT_EQ(child->GetStyle() & WS_SYSMENU, 0u);
    CWnd* client = child->GetParent();
    CRect clientArea, inner;
    client->GetClientRect(clientArea);
    child->GetClientRect(inner);
    child->ClientToScreen(inner);
    client->ScreenToClient(inner);
    EXPECT_EQ(inner, clientArea);
    child->ModifyStyle(0, WS_SYSMENU);
    ctltest::Pump();
    CRect place;
    child->GetWindowRect(place);
    client->ScreenToClient(place);
    EXPECT_EQ(place, made);
}

// A child that gets its system menu back while it has no rectangle to
// return to keeps the look's window region, made for its current size.
TEST_F(MDIChildFrame, AChildGettingItsSystemMenuBackKeepsTheLooksRegion) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CChildRegionLook));
    CRuzaMDIChildWnd* child = Open(WS_OVERLAPPEDWINDOW);
    frame->MDIMaximize(child);
    ctltest::Pump();
    child->ModifyStyle(WS_SYSMENU, 0);  // maximised: no rectangle is kept
    ctltest::Pump();
    frame->MDIRestore(child);
    ctltest::Pump();
    ASSERT_FALSE(child->IsZoomed());
    child->ModifyStyle(0, WS_SYSMENU);
    ctltest::Pump();
    CRect window;
    child->GetWindowRect(window);
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(::GetWindowRgn(child->GetSafeHwnd(), (HRGN)region.GetSafeHandle()), SIMPLEREGION);
    CRect box;
    region.GetRgnBox(box);
    EXPECT_EQ(box, CRect(0, 0, window.Width(), window.Height() - 1));
}

// Without MDI tabs a maximised child's view fills the whole MDI client: its
// caption and borders lie outside, and the client's scroll bars (when it has
// them) are set aside until the child is restored or closed.
TEST_F(MDIChildFrame, AMaximizedChildShowsOnlyItsViewOverTheWholeClient) {
    constexpr COLORREF kView = RGB(200, 30, 160);
    CBrush brush(kView);
    CWnd& client = frame->m_wndClientArea;
    for (const bool bars : {true, false}) {
        if (!bars) client.ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_FRAMECHANGED);
        const DWORD scroll = client.GetStyle() & (WS_HSCROLL | WS_VSCROLL);
        EXPECT_EQ(scroll != 0, bars);
        CRuzaMDIChildWnd* child = Open(WS_OVERLAPPEDWINDOW);
        ASSERT_NE(AddView(child, brush), (HWND)NULL);
        child->RecalcLayout();

        child->MDIMaximize();
        ctltest::Pump();
        ::RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        ctltest::Pump();
        EXPECT_EQ(client.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u) << bars;
        CRect area, inner;
        client.GetClientRect(area);
        client.ClientToScreen(area);
        child->GetClientRect(inner);
        child->ClientToScreen(inner);
        EXPECT_EQ(inner, area) << bars;
        // Where the caption, the scroll bars and the bottom border showed.
        for (const CPoint p : {CPoint(area.left + 2, area.top + 2), CPoint(area.CenterPoint().x, area.top + 2),
                               CPoint(area.right - 3, area.bottom - 3), CPoint(area.left + 2, area.bottom - 1),
                               CPoint(area.right - 1, area.CenterPoint().y)})
            EXPECT_EQ(TavGetScreenPixel(p.x, p.y), kView) << bars << " at " << p.x << "," << p.y;

        child->MDIRestore();
        ctltest::Pump();
        EXPECT_EQ(client.GetStyle() & (WS_HSCROLL | WS_VSCROLL), scroll) << "restored " << bars;
        child->MDIMaximize();
        ctltest::Pump();
        child->MDIDestroy();
        ctltest::Pump();
        EXPECT_EQ(client.GetStyle() & (WS_HSCROLL | WS_VSCROLL), scroll) << "closed while maximised " << bars;
    }
}

// A child larger than a small frame's client reaches over the client's
// scroll bar and edge; those stay drawn under it, and once the child is
// maximised its view fills the client above an unbroken edge.
TEST_F(MDIChildFrame, AChildLargerThanTheClientLeavesItsEdgeDrawn) {
    constexpr COLORREF kView = RGB(200, 30, 160);
    CBrush brush(kView);
    frame->DestroyWindow();
    ctltest::Pump();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    frame = new CRuzaMDIFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 290, 210)));
    hwnd = frame->GetSafeHwnd();
    CWnd& client = frame->m_wndClientArea;
    auto* child = new CRuzaMDIChildWnd;
    ASSERT_TRUE(
        child->Create(NULL, _T("doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 120), frame));
    ASSERT_NE(AddView(child, brush), (HWND)NULL);
    child->RecalcLayout();
    frame->RecalcLayout();
    ctltest::Pump();
    CRect outer, area, window;
    auto place = [&] {
        client.GetWindowRect(outer);
        client.GetClientRect(area);
        client.ClientToScreen(area);
        child->GetWindowRect(window);
    };
    place();
    ASSERT_GT(window.bottom, outer.bottom) << "the child reaches below the client";
    // The edge's bottom line under the child and beside it.
    const COLORREF edge = TavGetScreenPixel(outer.right - 2, outer.bottom - 1);
    EXPECT_NE(edge, RGB(0, 0, 0));
    EXPECT_EQ(TavGetScreenPixel(outer.left + 20, outer.bottom - 1), edge) << "restored";
    EXPECT_NE(TavGetScreenPixel(outer.left + 20, area.bottom + 2), RGB(0, 0, 0)) << "the scroll bar under the child";

    child->MDIMaximize();
    ctltest::Pump();
    place();
    CRect inner;
    child->GetClientRect(inner);
    child->ClientToScreen(inner);
    EXPECT_EQ(inner, area);
    for (const int x : {area.left + 2, area.CenterPoint().x, area.right - 3}) {
        EXPECT_EQ(TavGetScreenPixel(x, area.bottom - 1), kView) << x;
        EXPECT_EQ(TavGetScreenPixel(x, outer.bottom - 1), edge) << x;
    }
}
