// The main frame's limits as a person meets them: the key panes of the
// status bar agree with the keys from the start, and the frame is never
// made smaller than its controls need.
#include "ShellTestSupport.h"

#include "app/QuillonView.h"
#include "tests/app/WizardTestSupport.h"

using shelltest::MessageBoxes;
using shelltest::StartWizard;

namespace {

// The wizard's frame closed and opened again: no idle update has run yet.
CMainFrame* ReopenedFrame() {
    {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    return StartWizard();
}

bool PaneShown(CMainFrame* frame, int index) {
    CRuzaStatusBar* status = DYNAMIC_DOWNCAST(CRuzaStatusBar, frame->GetControlBar(AFX_IDW_STATUS_BAR));
    return status != nullptr && (status->GetPaneStyle(index) & SBPS_DISABLED) == 0;
}

// Caps Lock pressed; the thread's key state follows once its messages are read.
void ToggleCapsLock() {
    TavKeyInput(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CAPITAL, FALSE);
    apptest::PumpAll();
}

}  // namespace

TEST(WizardFrameLimits, KeyPanesShowTheKeysFromTheStart) {
    ASSERT_NE(StartWizard(), nullptr);
    TavResetInput();
    CMainFrame* frame = ReopenedFrame();
    ASSERT_NE(frame, nullptr);
    // Caps Lock, Num Lock and Scroll Lock off: the panes are blank at once,
    // not only after the first idle update.
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_FALSE(PaneShown(frame, pane)) << pane;

    ToggleCapsLock();
    frame = ReopenedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(PaneShown(frame, 1));
    EXPECT_FALSE(PaneShown(frame, 2));
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_TRUE(PaneShown(frame, 1));  // the idle update agrees
    ToggleCapsLock();
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_FALSE(PaneShown(frame, 1));
    TavResetInput();
}

TEST(WizardFrameLimits, FrameKeepsEveryControlUsable) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_RESTORE);
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    struct Size {
        int cx, cy;
    };
    for (const Size asked : {Size{400, 300}, Size{1, 1}, Size{700, 200}, Size{200, 700}}) {
        SCOPED_TRACE(testing::Message() << asked.cx << "x" << asked.cy);
        frame->MoveWindow(0, 0, asked.cx, asked.cy);
        CRect client;
        view->GetClientRect(&client);
        EXPECT_GE(client.Width(), CMainFrame::kMinViewWidth);
        EXPECT_GE(client.Height(), CMainFrame::kMinViewHeight);
        // The logo right of the banner's left part; the file list below the
        // buttons and above the instruction area, with room for rows.
        EXPECT_GE(client.Width() - 173, 303);
        CRect list, instruction, back;
        view->GetFileList().GetWindowRect(&list);
        view->GetInstruction().GetWindowRect(&instruction);
        view->GetDlgItem(CQuillonView::kBackId)->GetWindowRect(&back);
        EXPECT_GE(list.Height(), 150);
        EXPECT_LE(list.bottom, instruction.top);
        EXPECT_GE(instruction.Width(), 360);
        EXPECT_LE(instruction.right, back.left);
    }
    // Larger sizes are taken as asked.
    frame->MoveWindow(0, 0, 900, 700);
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(900, 700));
    frame->ShowWindow(SW_MAXIMIZE);
}
