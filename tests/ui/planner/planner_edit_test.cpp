// The in-place editor of an appointment: when it opens, how it is made, and
// how keys and focus loss end it.
#include "PlannerTestCtrl.h"
#include "PlannerSeries.h"
#include "PlannerTestSupport.h"
#include "PlannerTestView.h"

#include "afx/editctrl.h"
#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentEdit.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerView.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"

#include <gtest/gtest.h>

namespace {
// The control's owner: answers the update question as told and counts it.
class PlannerEditOwner : public CWnd {
public:
    // Zero lets an edit go through. The refusal test sets -1 to have the new text turned down.
    LRESULT answer = 0;
    int questions = 0;
    int updates = 0;

protected:
    // The question comes before the change and the update message after it, so a refused edit
    // raises only the first counter. Every other message goes on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT) {
            ++questions;
            return answer;
        }
        if (message == RUZA_PLANNER_UPDATE_APPOINTMENT) {
            ++updates;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PlannerEditView : public PlannerTestView {
public:
    // Sets the inherited row height directly, so a test decides how the 20-pixel editor rectangle
    // compares with a row.
    explicit PlannerEditView(int rowHeight) { m_nRowHeight = rowHeight; }
};

class PlannerEditTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(ctrl.CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                                  owner.GetSafeHwnd(), nullptr));
        // A sibling of the planner that exists to take the focus away from an open editor.
        ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   owner.GetSafeHwnd(), nullptr));
        app.SetInterval(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 10, 0));
        app.SetDescription(_T("old"));
        // 190 wide and 20 high. The height is what the tests set against row heights of 20, 12 and
        // 40.
        app.SetRectEditDraw(CRect(10, 10, 200, 30));
        app.SetSelected(TRUE);
        // Filed, and left to the test when the control goes.
        static_cast<CRuzaAppointmentStorage*>(ctrl.GetStorage())->SetAutoDelete(FALSE);
        ASSERT_TRUE(ctrl.GetStorage()->Add(&app));
    }
    // Some tests arrive with an editor still open and others with none. The view is cleared
    // because it was a local of the test body and is already destroyed here, while the control
    // still holds its pointer.
    void TearDown() override {
        app.DestroyEdit();
        ctrl.SetCurrentView(nullptr);
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
    }
    CEdit* Edit() { return static_cast<CEdit*>(app.GetEdit()); }
    // Hands a key press straight to the editor's own translation, without a message loop. TRUE
    // means the editor consumed the key. An editor must be open on entry, and it may be gone on
    // return.
    BOOL Key(WPARAM vk) {
        MSG msg = {};
        msg.hwnd = Edit()->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return Edit()->PreTranslateMessage(&msg);
    }

    PlannerEditOwner owner;
    PlannerTestCtrl ctrl;
    CWnd other;
    CRuzaAppointment app;
};
}  // namespace

TEST_F(PlannerEditTest, OpensOnlyOnceForASelectedAppointment) {
    // A row as tall as the editor: one line.
    PlannerEditView row(20);
    ctrl.SetCurrentView(&row);
    EXPECT_FALSE(app.OnEdit(nullptr));
    // Selection is a precondition: the same call fails while the appointment is unselected and
    // succeeds once it is selected again.
    app.SetSelected(FALSE);
    EXPECT_FALSE(app.OnEdit(&ctrl));
    app.SetSelected(TRUE);
    ASSERT_TRUE(app.OnEdit(&ctrl));
    ASSERT_NE(nullptr, Edit());
    EXPECT_FALSE(app.OnEdit(&ctrl));
    CString text;
    Edit()->GetWindowText(text);
    EXPECT_STREQ(L"old", (LPCTSTR)text);
    // The hosted input tests find the editor through this ID, with GetDlgItem(2).
    EXPECT_EQ(2, Edit()->GetDlgCtrlID());
    EXPECT_EQ(Edit()->GetSafeHwnd(), ::GetFocus());
    EXPECT_TRUE((Edit()->GetStyle() & ES_AUTOHSCROLL) != 0);
    CRect rect;
    Edit()->GetWindowRect(&rect);
    ctrl.ScreenToClient(&rect);
    EXPECT_EQ(CRect(10, 10, 200, 30), rect);
}

TEST_F(PlannerEditTest, TallerThanARowMakesAMultiLineEditor) {
    PlannerEditView view(12);
    ctrl.SetCurrentView(&view);
    ASSERT_TRUE(app.OnEdit(&ctrl));
    EXPECT_TRUE((Edit()->GetStyle() & ES_MULTILINE) != 0);
    EXPECT_TRUE((Edit()->GetStyle() & ES_AUTOVSCROLL) != 0);
    EXPECT_FALSE((Edit()->GetStyle() & ES_AUTOHSCROLL) != 0);
    // The first editor has to go before the second OnEdit, which refuses while one is open.
    app.DestroyEdit();
    PlannerEditView tall(40);
    ctrl.SetCurrentView(&tall);
    ASSERT_TRUE(app.OnEdit(&ctrl));
    EXPECT_FALSE((Edit()->GetStyle() & ES_MULTILINE) != 0);
}

TEST_F(PlannerEditTest, KeysCommitOrCancel) {
    struct Case {
        WPARAM vk;
        const wchar_t* description;
    } cases[] = {{VK_RETURN, L"typed"}, {VK_TAB, L"typed"}, {VK_ESCAPE, L"old"}};
    for (const Case& c : cases) {
        // Return and Tab leave "typed" behind, so each round starts again from "old". Otherwise
        // the Escape case could not tell a restored text from a committed one.
        app.SetDescription(_T("old"));
        ASSERT_TRUE(app.OnEdit(&ctrl));
        Edit()->SetWindowText(_T("typed"));
        EXPECT_TRUE(Key(c.vk));
        EXPECT_EQ(nullptr, app.GetEdit());
        EXPECT_STREQ(c.description, (LPCTSTR)app.GetDescriptionRef()) << c.vk;
        EXPECT_EQ(ctrl.GetSafeHwnd(), ::GetFocus());
    }
    // Other keys pass.
    ASSERT_TRUE(app.OnEdit(&ctrl));
    EXPECT_FALSE(Key('A'));
    EXPECT_NE(nullptr, app.GetEdit());
}

TEST_F(PlannerEditTest, FocusLossCommits) {
    ASSERT_TRUE(app.OnEdit(&ctrl));
    Edit()->SetWindowText(_T("clicked away"));
    other.SetFocus();
    EXPECT_EQ(nullptr, app.GetEdit());
    EXPECT_STREQ(L"clicked away", (LPCTSTR)app.GetDescriptionRef());
    // Ending the edit also takes the editor window away. Counts of exactly one show that this does
    // not commit a second time.
    EXPECT_EQ(1, owner.questions);
    EXPECT_EQ(1, owner.updates);
    EXPECT_FALSE(app.OnEndEdit(FALSE));  // nothing left to end
}

TEST_F(PlannerEditTest, RefusedUpdateRestoresTextAndExceptionFlag) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 3, 4));
    std::unique_ptr<CRuzaAppointment> master =
        PlannerMakeMaster(rule, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0));
    master->SetDescription(_T("old"));
    ASSERT_TRUE(ctrl.GetStorage()->Add(master.get()));
    // The rule starts on 4 March, so this is the occurrence of its second day. Cloned from the
    // master, it is no exception until an edit is accepted.
    std::unique_ptr<CRuzaAppointment> occ(CRuzaAppointment::CreateRecurrenceClone(master.get(), PlannerDate(2024, 3, 5)));
    ASSERT_NE(nullptr, occ);
    occ->SetSelected(TRUE);
    occ->SetRectEditDraw(CRect(0, 0, 100, 20));
    owner.answer = -1;
    ASSERT_TRUE(occ->OnEdit(&ctrl));
    occ->GetEdit()->SetWindowText(_T("new"));
    // FALSE asks for a commit, not a cancel. The call returns TRUE even though the owner refuses,
    // because the editor has still ended.
    EXPECT_TRUE(occ->OnEndEdit(FALSE));
    EXPECT_STREQ(L"old", (LPCTSTR)occ->GetDescriptionRef());
    EXPECT_FALSE(occ->IsRecurrenceException());
    EXPECT_EQ(0, owner.updates);
    owner.answer = 0;
    // Opening again also shows that the refused edit left no editor behind and the occurrence
    // still editable.
    ASSERT_TRUE(occ->OnEdit(&ctrl));
    occ->GetEdit()->SetWindowText(_T("new"));
    EXPECT_TRUE(occ->OnEndEdit(FALSE));
    EXPECT_STREQ(L"new", (LPCTSTR)occ->GetDescriptionRef());
    EXPECT_TRUE(occ->IsRecurrenceException());
}
