// A dialog opened with the keyboard from a focused button of the wizard's
// page and closed with Escape gives the focus back to that button.
#include "tests/app/ShellTestSupport.h"
#include "tests/app/WizardTestSupport.h"

#include "app/QuillonView.h"

#include <string>

namespace {

using shelltest::StartWizard;

// Lets every standard dialog show and presses Escape in it; records the
// kinds shown.
struct EscapeEveryDialog {
    std::vector<int> shown;
    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER*, void* data) {
        auto* self = static_cast<EscapeEveryDialog*>(data);
        if (rq->hwndDialog != nullptr) {
            self->shown.push_back(rq->kind);
            TavKeyInput(VK_ESCAPE, TRUE);
            TavKeyInput(VK_ESCAPE, FALSE);
        }
        return TAVSD_SHOW;
    }
};

TEST(WizardFocusReturn, EscapeInADialogOpenedFromAButtonGivesTheFocusBack) {
    CMainFrame* frame = StartWizard();
    ASSERT_NE(frame, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CQuillonView, frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->GetFileList().DeleteAllItems();
    apptest::PumpAll();
    EscapeEveryDialog escape;
    TavSetStdDialogResponder(&EscapeEveryDialog::Proc, &escape);
    const struct {
        const char* what;
        UINT button;
        int kind;
    } cases[] = {{"the file dialog of Select File(s)", CQuillonView::kSelectFilesId, TAVSD_FILEOPEN},
                 {"the message of Repair with no file listed", CQuillonView::kRepairId, TAVSD_MESSAGEBOX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd* button = view->GetDlgItem(c.button);
        ASSERT_NE(button, nullptr);
        frame->SetActiveWindow();
        button->SetFocus();
        ASSERT_EQ(::GetFocus(), button->GetSafeHwnd());
        escape.shown.clear();
        shelltest::PressKey(VK_SPACE);
        ASSERT_EQ(escape.shown, std::vector<int>{c.kind});
        EXPECT_EQ(::GetActiveWindow(), frame->GetSafeHwnd());
        EXPECT_EQ(::GetFocus(), button->GetSafeHwnd());
    }
    TavSetStdDialogResponder(nullptr, nullptr);
    view->GetFileList().DeleteAllItems();
    apptest::PumpAll();
}

}  // namespace
