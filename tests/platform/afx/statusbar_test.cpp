// The status bar in a frame: its place in the layout, the key indicators
// following the keys, the prompts in its message pane, the menu command
// that shows and hides it, and refused input.
#include "afx/afx.h"
#include "afx/statusbar.h"
#include "tests/platform/user/input_fixture.h"

namespace {

// The tests address panes by their position here: pane 0 is the separator that takes prompts,
// panes 1 to 3 are CAP, NUM and SCRL. Reordering the array changes what the numeric indexes below
// mean.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

class CStatusFrame : public CFrameWnd {
public:
    CStatusBar m_bar;
    CWnd m_view;
    BOOL m_bIndicatorsLoaded = FALSE;

protected:
    // Returning -1 makes the creation of the frame fail, which SetUp then reports. The view takes
    // AFX_IDW_PANE_FIRST because the frame's layout gives the room left by the bars to the window
    // of that id. The result of SetIndicators is kept instead of failing the creation, so that a
    // test can check it by itself.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        if (!m_view.Create(nullptr, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                           AFX_IDW_PANE_FIRST))
            return -1;
        if (!m_bar.Create(this)) return -1;
        m_bIndicatorsLoaded = m_bar.SetIndicators(kIndicators, 4);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStatusFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// What the update of a command decides about its check mark.
struct CheckProbe : public CCmdUI {
    // Neither of the states tested for, so an update that never calls SetCheck differs from one
    // that unchecks with 0.
    int checked = -1;
    void SetCheck(int nCheck) override { checked = nCheck; }
};

class StatusBarTest : public itest::InputTest {
protected:
    void SetUp() override {
        itest::InputTest::SetUp();
        // On the heap because a frame window deletes itself once its window is destroyed; no test
        // may delete it.
        frame = new CStatusFrame;
        ASSERT_TRUE(frame->Create(nullptr, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 500, 400)));
        Idle();
    }
    void TearDown() override {
        frame->DestroyWindow();  // deletes it
        itest::InputTest::TearDown();
    }
    // The idle work of the message loop: layout and command updates.
    void Idle() {
        // The frame needs a message of its own because the next call reaches its descendants but
        // not the frame itself.
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    CRect InFrame(CWnd& w) {
        CRect rc;
        w.GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    // Pixels of the text colour inside a pane (its border lines are not).
    int TextPixels(int nIndex) {
        // Paints what is still invalid first; otherwise GetPixel would read the pixels of the
        // previous state.
        frame->m_bar.UpdateWindow();
        CRect pane;
        frame->m_bar.GetItemRect(nIndex, &pane);
        // Two pixels off each side leave the border lines out, so an empty pane counts 0.
        pane.DeflateRect(2, 2);
        CClientDC dc(&frame->m_bar);
        int n = 0;
        for (int y = pane.top; y < pane.bottom; ++y)
            for (int x = pane.left; x < pane.right; ++x)
                if (dc.GetPixel(x, y) == GetSysColor(COLOR_BTNTEXT)) ++n;
        return n;
    }
    CStatusFrame* frame = nullptr;
};

TEST_F(StatusBarTest, TheBarTakesTheBottomOfTheFrame) {
    EXPECT_TRUE(frame->m_bIndicatorsLoaded);
    CStatusBar& bar = frame->m_bar;
    CRect client;
    frame->GetClientRect(&client);
    // The height depends on the font, so the expected rectangles are built from the bar's own
    // answer. Bar and view meet at client.bottom - height, without gap or overlap.
    int height = bar.CalcFixedLayout(TRUE, TRUE).cy;
    EXPECT_GT(height, 10);
    EXPECT_EQ(InFrame(bar), CRect(0, client.bottom - height, client.right, client.bottom));
    EXPECT_EQ(InFrame(frame->m_view), CRect(0, 0, client.right, client.bottom - height));
    // Panes: the message pane stretches; the indicators are as wide as their text.
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetPaneStyle(0), (UINT)(SBPS_NOBORDERS | SBPS_STRETCH));
    EXPECT_EQ(bar.GetPaneText(1), CString(_T("CAP")));
    EXPECT_EQ(bar.GetPaneText(3), CString(_T("SCRL")));
    CRect r0, r3;
    bar.GetItemRect(0, &r0);
    bar.GetItemRect(3, &r3);
    EXPECT_EQ(r0.left, 0);
    EXPECT_EQ(r3.right, client.right);
    UINT id, style;
    int cxNum, cxScrl;
    bar.GetPaneInfo(2, id, style, cxNum);
    bar.GetPaneInfo(3, id, style, cxScrl);
    // The second GetPaneInfo has overwritten id and style, so this is the id of pane 3.
    EXPECT_EQ(id, (UINT)ID_INDICATOR_SCRL);
    EXPECT_GT(cxScrl, cxNum);  // "SCRL" is wider than "NUM"
    // A wider frame gives the room to the message pane.
    frame->SetWindowPos(nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
    CRect wider;
    bar.GetItemRect(0, &wider);
    // The frame was created 400 wide (100 to 500) and is now 600. The borders and indicators keep
    // their widths, so the stretching pane gains all 200. No idle pass is run in between: resizing
    // alone must redo the layout.
    EXPECT_EQ(wider.Width(), r0.Width() + 200);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 2);
}

TEST_F(StatusBarTest, IndicatorsFollowTheKeys) {
    // An all-zero state turns every toggle off, whatever earlier input left behind.
    BYTE keys[256] = {0};
    SetKeyboardState(keys);
    Idle();
    CStatusBar& bar = frame->m_bar;
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(bar.GetPaneStyle(i) & SBPS_DISABLED) << i;
    EXPECT_EQ(TextPixels(1), 0);  // a disabled indicator shows nothing
    // The toggle flips on the press; the release is needed so that the next press is a new one and
    // not a repeat.
    TavKeyInput(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CAPITAL, FALSE);
    Pump();
    // The low bit is the toggle state. If it is not set, the pane checks below would prove
    // nothing, so the test stops.
    ASSERT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    Idle();
    EXPECT_FALSE(bar.GetPaneStyle(1) & SBPS_DISABLED);
    EXPECT_TRUE(bar.GetPaneStyle(2) & SBPS_DISABLED);
    EXPECT_GT(TextPixels(1), 0);
    EXPECT_EQ(TextPixels(2), 0);
    TavKeyInput(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CAPITAL, FALSE);
    Pump();
    Idle();
    EXPECT_TRUE(bar.GetPaneStyle(1) & SBPS_DISABLED);
}

TEST_F(StatusBarTest, PromptsGoToTheMessagePane) {
    CStatusBar& bar = frame->m_bar;
    frame->SetMessageText(AFX_IDS_SCCLOSE);  // the class library's prompt of a system command
    EXPECT_EQ(bar.GetPaneText(0), CString(_T("Closes the window")));
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(bar.GetPaneText(0), CString(_T("Ready")));
    frame->SetMessageText(_T("Working"));
    CString text;
    // The window text of the bar and the text of pane 0 are the same thing, read here and written
    // below through the window.
    bar.GetWindowText(text);
    EXPECT_EQ(text, CString(_T("Working")));
    EXPECT_GT(TextPixels(0), 0);
    bar.SetWindowText(_T(""));
    EXPECT_EQ(TextPixels(0), 0);
}

TEST_F(StatusBarTest, TheViewCommandShowsAndHidesTheBar) {
    CheckProbe probe;
    probe.m_nID = ID_VIEW_STATUS_BAR;
    // The frame routes the update to its handler, which calls back SetCheck on the probe. FALSE
    // keeps the update from disabling a command that has no handler.
    probe.DoUpdate(frame, FALSE);
    EXPECT_EQ(probe.checked, 1);
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame->m_bar.IsWindowVisible());
    CRect client;
    frame->GetClientRect(&client);
    // No Idle call comes before this, so the command itself must have redone the layout.
    EXPECT_EQ(InFrame(frame->m_view), client);  // the view has all the room
    probe.DoUpdate(frame, FALSE);
    EXPECT_EQ(probe.checked, 0);
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(frame->m_bar.IsWindowVisible());
    EXPECT_LT(InFrame(frame->m_view).bottom, client.bottom);
    EXPECT_EQ(frame->GetControlBar(ID_VIEW_STATUS_BAR), &frame->m_bar);
    EXPECT_EQ(frame->GetControlBar(12345), nullptr);
}

TEST_F(StatusBarTest, BadInputIsRefused) {
    CStatusBar& bar = frame->m_bar;
    const UINT unknown[] = {ID_SEPARATOR, 0x7777};  // no string of that id
    // This refusal still replaces the panes: the four of the frame become two, the second with
    // empty text. The two refusals below differ, as they leave the count as it was.
    EXPECT_FALSE(bar.SetIndicators(unknown, 2));
    EXPECT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetPaneText(1), CString());
    EXPECT_FALSE(bar.SetIndicators(nullptr, 3));
    EXPECT_FALSE(bar.SetIndicators(kIndicators, -1));
    EXPECT_EQ(bar.GetCount(), 2);  // unchanged by the refusals
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_CAPS), -1);
    // With two panes the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(bar.SetPaneText(2, _T("x")));
    EXPECT_FALSE(bar.SetPaneText(-1, _T("x")));
    EXPECT_FALSE(bar.SetPaneText(0, nullptr));
    EXPECT_EQ(bar.GetItemID(9), 0u);
    // Filled with other values so that a call that left the rectangle untouched would be noticed.
    CRect rc(1, 2, 3, 4);
    bar.GetItemRect(9, &rc);
    EXPECT_TRUE(rc.IsRectNull());
    bar.GetItemRect(0, nullptr);
    // Starting from 9 shows that a bad index sets all three outputs to zero.
    UINT id = 9, style = 9;
    int cx = 9;
    bar.GetPaneInfo(-1, id, style, cx);
    EXPECT_EQ(id + style + (UINT)cx, 0u);
    bar.SetPaneInfo(5, 1, 1, 1);
    bar.SetPaneStyle(5, SBPS_POPOUT);
    EXPECT_EQ(bar.GetPaneStyle(5), 0u);
    // A null array is accepted with a count of 0 and empties the bar. After that the window text
    // has no pane to go to, so setting it fails.
    EXPECT_TRUE(bar.SetIndicators(nullptr, 0));
    EXPECT_EQ(bar.GetCount(), 0);
    EXPECT_FALSE(::SetWindowTextW(bar.m_hWnd, L"no message pane"));
    CStatusBar orphan;
    EXPECT_FALSE(orphan.Create(nullptr));
}

}  // namespace
