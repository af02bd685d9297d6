// Tooltips of a window's children: a dialog with tooltips enabled gets its
// tip after the mouse rests on a button, answers the text for it, loses the
// tip on a click and gets the next one over another button; a frame answers
// a command's tip from its string.
#include "afx/afx.h"
#include "controls/controls.h"
#include "controls/tooltip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum { IDD_TIPS = 300, IDC_SAVE = 3001, IDC_QUIT = 3002, ID_TIPPED = 0x8300 };

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(_T("Tips")) {}
};
CTestApp theApp;

class CTipDlg : public CDialog {
public:
    CTipDlg() : CDialog(IDD_TIPS) {}
    std::vector<int> asked;  // control ids whose text was asked for

protected:
    BOOL OnNeedText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) {
        auto* di = (NMTTDISPINFOW*)pNMHDR;
        EXPECT_TRUE(di->uFlags & TTF_IDISHWND);
        int id = ::GetDlgCtrlID((HWND)pNMHDR->idFrom);
        asked.push_back(id);
        wcscpy(di->szText, id == IDC_SAVE ? L"Save the file" : L"Leave");
        *pResult = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CTipDlg::OnNeedText)
END_MESSAGE_MAP()

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!theApp.PumpMessage()) break;
}

HWND TipWindow() { return ::FindWindowW(TOOLTIPS_CLASSW, nullptr); }

POINT CentreOf(HWND h) {
    RECT r;
    ::GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(WindowTips, DialogChildGetsItsTipAfterTheDelay) {
    ASSERT_TRUE(TavRegisterControlClasses());
    TavSetManualClock(TRUE, 5000000);
    TavResetInput();
    CTipDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TIPS));
    dlg.SetWindowPos(nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    dlg.SetActiveWindow();
    dlg.EnableToolTips(TRUE);
    Pump();
    HWND hSave = dlg.GetDlgItem(IDC_SAVE)->m_hWnd, hQuit = dlg.GetDlgItem(IDC_QUIT)->m_hWnd;

    POINT p = CentreOf(hSave);
    TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
    Pump();
    HWND hTip = TipWindow();
    ASSERT_NE(hTip, nullptr);
    EXPECT_EQ(::GetWindow(hTip, GW_OWNER), dlg.m_hWnd);
    EXPECT_FALSE(::IsWindowVisible(hTip));  // not before the delay
    TavAdvanceClock(2000);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(hTip));
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ASSERT_TRUE(::SendMessageW(hTip, TTM_GETCURRENTTOOLW, 0, (LPARAM)&ti));
    EXPECT_EQ(ti.hwnd, dlg.m_hWnd);
    EXPECT_EQ(ti.uId, (UINT_PTR)hSave);
    ASSERT_FALSE(dlg.asked.empty());
    EXPECT_EQ(dlg.asked.back(), IDC_SAVE);

    // A click takes the tip away.
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(hTip));

    // Resting on the other button brings its tip.
    dlg.asked.clear();
    p = CentreOf(hQuit);
    TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
    Pump();
    TavAdvanceClock(2000);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(hTip));
    ASSERT_TRUE(::SendMessageW(hTip, TTM_GETCURRENTTOOLW, 0, (LPARAM)&ti));
    EXPECT_EQ(ti.uId, (UINT_PTR)hQuit);
    EXPECT_EQ(dlg.asked, std::vector<int>{IDC_QUIT});

    // Off the buttons, no tool.
    RECT r;
    dlg.GetWindowRect(&r);
    TavMouseInput(MOUSEEVENTF_MOVE, r.left + 5, r.bottom - 5);
    Pump();
    TavAdvanceClock(2000);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(hTip));
    dlg.DestroyWindow();
    TavSetManualClock(FALSE);
}

TEST(WindowTips, FrameAnswersACommandTipFromItsString) {
    // The string of ID_TIPPED is "Prompt\nTip"; without a string the frame
    // leaves the request to others.
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, _T("Frame")));
    NMTTDISPINFOW di{};
    di.hdr.hwndFrom = pFrame->m_hWnd;
    di.hdr.code = TTN_NEEDTEXTW;
    di.hdr.idFrom = ID_TIPPED;
    LRESULT r = -1;
    AFX_NOTIFY notify{&r, &di.hdr};
    EXPECT_TRUE(pFrame->OnCmdMsg(0, (int)MAKELONG(TTN_NEEDTEXTW, WM_NOTIFY), &notify, nullptr));
    EXPECT_STREQ(di.szText, L"Tip");
    di.hdr.idFrom = ID_TIPPED + 1;
    EXPECT_FALSE(pFrame->OnCmdMsg(0, (int)MAKELONG(TTN_NEEDTEXTW, WM_NOTIFY), &notify, nullptr));
    pFrame->DestroyWindow();
}

}  // namespace
