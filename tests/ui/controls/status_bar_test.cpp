// The status bar in a frame of the layer: panes from indicator ids and bad
// indicator lists, pane geometry with the stretching pane and the grip, the
// message pane fed by the frame's prompts, indicators through the frame's
// update handlers, the size grip's hit code and press, and painting through
// the look's pane operations.
#include "afx/afx.h"
#include "afx/docview.h"
#include "afx/statusbar.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kStatusBarCustomPane = 0x7F01;  // an indicator with no string

// A frame that answers the caps indicator from a flag, raises the num
// indicator, and keeps the non-client presses posted to it.
class CStatusBarFrame : public CRuzaFrameWnd {
public:
    BOOL capsOn = FALSE;
    std::vector<std::pair<WPARAM, LPARAM>> presses;
    void PostNcDestroy() override {}

protected:
    afx_msg void OnUpdateCaps(CCmdUI* pCmdUI) { pCmdUI->Enable(capsOn); }
    afx_msg void OnUpdateNum(CCmdUI* pCmdUI) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(1);
        pCmdUI->SetText(_T("NUM!"));
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCLBUTTONDOWN) {
            presses.emplace_back(wParam, lParam);
            return 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStatusBarFrame, CRuzaFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CStatusBarFrame::OnUpdateCaps)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CStatusBarFrame::OnUpdateNum)
END_MESSAGE_MAP()

// A look that records what the status bar asks of it and gives each pane
// a text colour of its own.
struct StatusBarLookCall {
    CRect rect;
    UINT id;
    UINT style;
};
std::vector<StatusBarLookCall> g_statusBarBorders;
std::vector<CRect> g_statusBarGrips;

class CStatusBarRecordingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CStatusBarRecordingLook)
public:
    void OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle) override {
        g_statusBarBorders.push_back({rect, paneId, paneStyle});
        CRuzaVisualManager::OnDrawStatusBarPaneBorder(pDC, bar, rect, paneId, paneStyle);
    }
    COLORREF GetStatusBarPaneTextColor(CRuzaStatusBar*, const RUZA_STATUSBAR_PANE* pane) override {
        return pane != nullptr && pane->nID == ID_SEPARATOR ? RGB(255, 0, 0) : RGB(0, 0, 255);
    }
    void OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) override {
        g_statusBarGrips.push_back(rect);
        CRuzaVisualManager::OnDrawStatusBarSizeBox(pDC, bar, rect);
    }
};
IMPLEMENT_DYNCREATE(CStatusBarRecordingLook, CRuzaVisualManager)

void StatusBarPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
        frame.m_bAutoMenuEnable = FALSE;
    }
    void TearDown() override {
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        CRuzaVisualManager::SetDefaultManager(NULL);
        g_statusBarBorders.clear();
        g_statusBarGrips.clear();
    }
    void MakeBar(DWORD ctrlStyle = 0) {
        ASSERT_TRUE(bar.CreateEx(&frame, ctrlStyle));
        const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        ASSERT_TRUE(bar.SetIndicators(ids, 4));
        frame.RecalcLayout();
    }
    CRect ItemRect(int index) {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect;
    }

    CStatusBarFrame frame;
    CRuzaStatusBar bar;
};

}  // namespace

TEST_F(StatusBarTest, PanesComeFromIndicatorIdsAndBadListsAreRefused) {
    MakeBar();
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    EXPECT_EQ(bar.GetCount(), 4);
    struct Pane {
        UINT id;
        LPCTSTR text;
        UINT style;
    } panes[] = {{ID_SEPARATOR, _T(""), SBPS_NOBORDERS | SBPS_STRETCH},
                 {ID_INDICATOR_CAPS, _T("CAP"), 0},
                 {ID_INDICATOR_NUM, _T("NUM"), 0},
                 {ID_INDICATOR_SCRL, _T("SCRL"), 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar.GetItemID(i), panes[i].id) << i;
        EXPECT_EQ(bar.CommandToIndex(panes[i].id), i);
        EXPECT_EQ(bar.GetPaneText(i), CString(panes[i].text)) << i;
        EXPECT_EQ(bar.GetPaneStyle(i), panes[i].style) << i;
    }
    // Indicators as wide as their texts: SCRL is wider than CAP.
    EXPECT_GT(bar.GetPaneWidth(3), bar.GetPaneWidth(1));
    EXPECT_GT(bar.GetPaneWidth(1), 0);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_OVR), -1);
    EXPECT_EQ(bar.GetItemID(4), 0u);
    EXPECT_EQ(bar.GetItemID(-1), 0u);
    EXPECT_EQ(ItemRect(9), CRect(0, 0, 0, 0));
    EXPECT_FALSE(bar.SetPaneText(4, _T("x")));
    EXPECT_FALSE(bar.SetPaneText(0, nullptr));

    // Bad lists: a null array with a count, a negative count, an id with
    // no string (its pane stays, empty).
    EXPECT_FALSE(bar.SetIndicators(nullptr, 2));
    EXPECT_EQ(bar.GetCount(), 4) << "a refused list changes nothing";
    EXPECT_FALSE(bar.SetIndicators(nullptr, -1));
    const UINT unknown[] = {kStatusBarCustomPane, ID_SEPARATOR};
    EXPECT_FALSE(bar.SetIndicators(unknown, 2));
    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetPaneText(0), CString());
    EXPECT_EQ(bar.GetPaneStyle(1), (UINT)(SBPS_NOBORDERS | SBPS_STRETCH)) << "the first separator stretches";
    EXPECT_TRUE(bar.SetIndicators(nullptr, 0));
    EXPECT_EQ(bar.GetCount(), 0);
}

TEST_F(StatusBarTest, SitsAtTheFramesBottomAndTheMessagePaneTakesTheRoomLeft) {
    MakeBar();
    CRect client, place;
    frame.GetClientRect(client);
    bar.GetWindowRect(place);
    frame.ScreenToClient(place);
    EXPECT_EQ(place.bottom, client.bottom);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.Width(), client.Width());
    EXPECT_GT(place.Height(), 0);
    EXPECT_EQ(place.Height(), bar.CalcFixedLayout(FALSE, TRUE).cy);

    // Left to right without overlap; the indicators end at the bar's right
    // end; the message pane grows and shrinks with the frame.
    CRect barClient;
    bar.GetClientRect(barClient);
    for (int i = 1; i < 4; ++i) EXPECT_GT(ItemRect(i).left, ItemRect(i - 1).right) << i;
    EXPECT_LE(ItemRect(3).right, barClient.right);
    EXPECT_GE(ItemRect(3).right, barClient.right - 4);
    const int wide = ItemRect(0).Width();
    frame.MoveWindow(100, 100, 500, 400);
    EXPECT_EQ(ItemRect(0).Width(), wide - 100);
    EXPECT_EQ(ItemRect(3).Width(), bar.GetPaneWidth(3) + 8) << "indicators keep their width";

    // Another pane set to stretch takes the room instead.
    bar.SetPaneStyle(0, 0);
    bar.SetPaneStyle(2, SBPS_STRETCH);
    EXPECT_GT(ItemRect(2).Width(), ItemRect(0).Width());
    bar.SetPaneInfo(1, ID_INDICATOR_CAPS, 0, 100);
    EXPECT_EQ(ItemRect(1).Width(), 108);
    UINT id = 0, style = 1;
    int cx = 0;
    bar.GetPaneInfo(1, id, style, cx);
    EXPECT_EQ(id, (UINT)ID_INDICATOR_CAPS);
    EXPECT_EQ(style, 0u);
    EXPECT_EQ(cx, 100);
    bar.SetPaneInfo(1, ID_INDICATOR_CAPS, 0, -50);
    EXPECT_EQ(bar.GetPaneWidth(1), 0) << "a negative width is none";
}

TEST_F(StatusBarTest, TheMessagePaneShowsTheFramesPromptsAndIndicatorsFollowTheHandlers) {
    MakeBar();
    frame.SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(bar.GetPaneText(0), CString(_T("Ready")));
    frame.SetMessageText(AFX_IDS_SCCLOSE);
    EXPECT_EQ(bar.GetPaneText(0), CString(_T("Closes the window")));
    frame.SetMessageText(_T("Working"));
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, CString(_T("Working")));
    EXPECT_EQ(bar.GetWindowTextLength(), 7);

    struct Case {
        BOOL capsOn;
        BOOL capsShown;
    } cases[] = {{FALSE, FALSE}, {TRUE, TRUE}, {FALSE, FALSE}};
    for (const Case& c : cases) {
        frame.capsOn = c.capsOn;
        frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        EXPECT_EQ((bar.GetPaneStyle(1) & SBPS_DISABLED) == 0, c.capsShown != FALSE) << c.capsOn;
    }
    // Checked raises the pane; a handler's text replaces the indicator's.
    EXPECT_NE(bar.GetPaneStyle(2) & SBPS_POPOUT, 0u);
    EXPECT_EQ(bar.GetPaneText(2), CString(_T("NUM!")));
    // The frame's own key handler blanks SCRL while Scroll Lock is off.
    EXPECT_EQ((bar.GetPaneStyle(3) & SBPS_DISABLED) != 0, (::GetKeyState(VK_SCROLL) & 1) == 0);
    EXPECT_EQ(bar.GetPaneText(3), CString(_T("SCRL")));
    // The message pane has no handler: it keeps its text and style.
    EXPECT_EQ(bar.GetPaneText(0), CString(_T("Working")));
    EXPECT_EQ(bar.GetPaneStyle(0), (UINT)(SBPS_NOBORDERS | SBPS_STRETCH));
}

TEST_F(StatusBarTest, TheSizeGripSizesTheFrameUnlessItIsMaximized) {
    MakeBar(SBARS_SIZEGRIP);
    StatusBarPump();
    const CRect grip = bar.GetSizeGripRect();
    ASSERT_FALSE(grip.IsRectEmpty());
    CRect barClient;
    bar.GetClientRect(barClient);
    EXPECT_EQ(grip.right, barClient.right);
    EXPECT_LE(ItemRect(3).right, grip.left) << "the panes leave the grip its corner";

    CPoint inGrip(grip.right - 2, grip.bottom - 2), outside(grip.left - 20, grip.top + 2);
    bar.ClientToScreen(&inGrip);
    bar.ClientToScreen(&outside);
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inGrip.x, inGrip.y)), (LRESULT)HTBOTTOMRIGHT);
    EXPECT_NE(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(outside.x, outside.y)), (LRESULT)HTBOTTOMRIGHT);

    // A press on the grip through the mouse: the frame gets its own
    // non-client press at its corner.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, inGrip.x, inGrip.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, inGrip.x, inGrip.y);
    StatusBarPump();
    ASSERT_EQ(frame.presses.size(), 1u);
    EXPECT_EQ(frame.presses[0].first, (WPARAM)HTBOTTOMRIGHT);
    EXPECT_EQ(frame.presses[0].second, MAKELPARAM(inGrip.x, inGrip.y));
    TavResetInput();

    frame.ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(bar.GetSizeGripRect().IsRectEmpty()) << "no grip on a maximized frame";
    frame.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(bar.GetSizeGripRect().IsRectEmpty());

    // Without the grip style there is none.
    CRuzaStatusBar plain;
    ASSERT_TRUE(plain.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 0xE802));
    EXPECT_TRUE(plain.GetSizeGripRect().IsRectEmpty());
    plain.DestroyWindow();
    EXPECT_EQ(frame.GetControlBar(0xE802), nullptr) << "a bar that goes leaves the frame's bars";
}

TEST_F(StatusBarTest, PanesAreDrawnThroughTheLook) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CStatusBarRecordingLook));
    MakeBar(SBARS_SIZEGRIP);
    bar.SetPaneText(0, _T("MMMMMMMM"));
    frame.capsOn = TRUE;
    frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    bar.SetPaneStyle(3, SBPS_DISABLED);
    StatusBarPump();
    g_statusBarBorders.clear();
    g_statusBarGrips.clear();
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);

    ASSERT_EQ(g_statusBarBorders.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_statusBarBorders[(size_t)i].id, bar.GetItemID(i)) << i;
        EXPECT_EQ(g_statusBarBorders[(size_t)i].style, bar.GetPaneStyle(i)) << i;
        EXPECT_EQ(g_statusBarBorders[(size_t)i].rect, ItemRect(i)) << i;
    }
    ASSERT_EQ(g_statusBarGrips.size(), 1u);
    EXPECT_EQ(g_statusBarGrips[0], bar.GetSizeGripRect());

    // The texts in the look's colours on the screen; the disabled pane
    // shows none.
    const auto colourIn = [&](int index, COLORREF colour) {
        CRect rect = ItemRect(index);
        bar.ClientToScreen(rect);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (TavGetScreenPixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(colourIn(0, RGB(255, 0, 0)));
    EXPECT_TRUE(colourIn(1, RGB(0, 0, 255)));
    EXPECT_FALSE(colourIn(3, RGB(0, 0, 255)));
}
