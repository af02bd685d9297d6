// The planner's document view: the control it makes and keeps sized, the
// Edit commands and their update handlers, and the notifications turned
// into operations whose answers the control obeys.
#include "PlannerBlockCases.h"
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/app.h"
#include "afx/cmdtarget.h"
#include "afx/wnd.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerView.h"
#include "user/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The control a test view makes (with the tests' views).
class PlannerHostedCtrl : public PlannerTestCtrl {
    DECLARE_DYNCREATE(PlannerHostedCtrl)
public:
    int timeChanges = 0;
    int forcedHit = -1;  // set: the hit code of every point

    int HitTest(const CPoint& point) const override {
        return forcedHit >= 0 ? forcedHit : PlannerTestCtrl::HitTest(point);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMECHANGE) ++timeChanges;
        return PlannerTestCtrl::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(PlannerHostedCtrl, CRuzaPlannerManagerCtrl)

namespace {
// Records the operations the notifications reach, with set answers.
class PlannerHostView : public CRuzaPlannerManagerView {
public:
    std::vector<std::string> calls;
    LRESULT addReply = 0;
    BOOL selectAnswer = TRUE;
    BOOL beginAnswer = TRUE;
    BOOL iconAnswer = FALSE;
    CPoint dblClk;
    UINT keyRepeat = 0, keyFlags = 0;
    BOOL iconUp = FALSE;

    PlannerHostView() { m_pCtrlClass = RUNTIME_CLASS(PlannerHostedCtrl); }
    void OnNewAppointment(CRuzaAppointment*) override { calls.push_back("new"); }
    LRESULT OnAddAppointment(CRuzaAppointment* pApp) override {
        calls.push_back("add");
        CRuzaPlannerManagerView::OnAddAppointment(pApp);
        return addReply;
    }
    BOOL OnBeforeSelectAppointment(CRuzaAppointment*, BOOL) override {
        calls.push_back("before select");
        return selectAnswer;
    }
    void OnSelectAppointment(CRuzaAppointment*, BOOL) override { calls.push_back("select"); }
    BOOL OnBeginChangeOperation(int) override {
        calls.push_back("begin");
        return beginAnswer;
    }
    void OnEndChangeOperation(int, BOOL) override { calls.push_back("end"); }
    void OnDblClkCtrl(UINT, CPoint point) override { dblClk = point; }
    void OnKeyDownCtrl(UINT, UINT nRepCnt, UINT nFlags) override {
        keyRepeat = nRepCnt;
        keyFlags = nFlags;
    }
    BOOL OnIconUpDownClick(BOOL bUp) override {
        iconUp = bUp;
        return iconAnswer;
    }
    void OnDateChanged() override { calls.push_back("date"); }
    void OnTypeChanged(int, int) override { calls.push_back("type"); }
    void OnSelectionChanged(const COleDateTime&, const COleDateTime&) override { calls.push_back("swept"); }
    // Mode 2 with a working colour for resource 3, unanswered otherwise.
    LRESULT OnGetCellColors(UINT nResourceID, const COleDateTime& start, const COleDateTime& finish,
                            XRuzaPlannerCellColors& colors) override {
        cellAsked.push_back({nResourceID, start, finish, colors.pView});
        if (nResourceID != 3) return 0;
        colors.clrWorking = RGB(1, 2, 3);
        return 2;
    }
    struct CellQuestion {
        UINT resource;
        COleDateTime start, finish;
        CRuzaPlannerView* view;
    };
    std::vector<CellQuestion> cellAsked;
    void PostNcDestroy() override {}  // the test owns the object
    std::vector<CPoint> menus;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CONTEXTMENU) menus.push_back(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        return CRuzaPlannerManagerView::WindowProc(message, wParam, lParam);
    }
};

struct PlannerHostFixture : ::testing::Test {
    CWinApp app;
    CWnd frame;
    PlannerHostView view;

    void SetUp() override {
        TavResetClipboard();
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), _T("frame"), WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                   nullptr, nullptr));
        app.m_pMainWnd = &frame;
        ASSERT_TRUE(view.Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 0xE900,
                                NULL));
    }
    void TearDown() override {
        if (view.GetSafeHwnd() != NULL) view.DestroyWindow();
        app.m_pMainWnd = NULL;
        frame.DestroyWindow();
        TavResetClipboard();
    }
    CRuzaPlannerManagerCtrl* Ctrl() { return view.GetManagerCtrl(); }
    BOOL Enabled(UINT id) {
        struct Probe : CCmdUI {
            BOOL on = -1;
            void Enable(BOOL bOn) override { on = bOn; }
        } probe;
        probe.m_nID = id;
        view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, NULL);
        return probe.on;
    }
    CRuzaAppointment* Add(int hour) {
        CRuzaAppointment* a = new CRuzaAppointment;
        a->SetInterval(Ctrl()->GetDate() + COleDateTimeSpan(0, hour, 0, 0),
                       Ctrl()->GetDate() + COleDateTimeSpan(0, hour + 1, 0, 0));
        a->SetDescription(_T("x"));
        EXPECT_TRUE(Ctrl()->AddAppointment(a));
        return a;
    }
    int Stored() {
        CArray<CRuzaAppointment*, CRuzaAppointment*> all;
        Ctrl()->GetStorage()->QueryAll(all);
        return (int)all.GetSize();
    }
};
}  // namespace

TEST_F(PlannerHostFixture, TheViewMakesItsControlOfTheNamedClassAndKeepsItSized) {
    ASSERT_NE(nullptr, Ctrl()->GetSafeHwnd());
    EXPECT_TRUE(Ctrl()->IsKindOf(RUNTIME_CLASS(PlannerHostedCtrl)));
    EXPECT_EQ(&view, Ctrl()->GetParent());
    view.SetWindowPos(NULL, 0, 0, 500, 300, SWP_NOZORDER | SWP_NOMOVE);
    CRect client;
    Ctrl()->GetClientRect(client);
    EXPECT_EQ(CSize(500, 300), client.Size());
    view.SetFocus();
    EXPECT_EQ(Ctrl()->GetSafeHwnd(), ::GetFocus());
}

// The system's time change reaches the control the view shows.
TEST_F(PlannerHostFixture, ATimeChangeIsPassedToTheControl) {
    auto* ctrl = dynamic_cast<PlannerHostedCtrl*>(Ctrl());
    ASSERT_NE(nullptr, ctrl);
    view.SendMessage(WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(1, ctrl->timeChanges);
}

// Hit tests are the control's, which asks its current view; a control
// class with its own answer is heard.
TEST_F(PlannerHostFixture, HitTestsAreTheControls) {
    auto* ctrl = dynamic_cast<PlannerHostedCtrl*>(Ctrl());
    ASSERT_NE(nullptr, ctrl);
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek, FALSE);
    const CPoint point(100, 100);
    ctrl->Record(CRuzaPlannerManagerCtrl::TypeWeek)->forcedHit = 5;
    EXPECT_EQ(5, ctrl->HitTest(point));
    EXPECT_EQ(5, view.HitTest(point));
    const CRuzaPlannerView* current = ctrl->GetCurrentView();
    EXPECT_EQ(current->HitTestArea(point), ctrl->HitTestArea(point));
    EXPECT_EQ(current->HitTestAppointment(point), ctrl->HitTestAppointment(point));
    ctrl->forcedHit = 9;
    EXPECT_EQ(9, view.HitTest(point));
}

TEST_F(PlannerHostFixture, EditCommandsGoToTheControl) {
    EXPECT_FALSE(Enabled(CRuzaPlannerManagerView::IDEditCopy)) << "nothing selected";
    EXPECT_FALSE(Enabled(CRuzaPlannerManagerView::IDEditPaste)) << "nothing on the clipboard";
    CRuzaAppointment* a = Add(10);
    Ctrl()->SelectAppointment(a, TRUE);
    EXPECT_TRUE(Enabled(CRuzaPlannerManagerView::IDEditCopy));
    EXPECT_TRUE(Enabled(CRuzaPlannerManagerView::IDEditCut));
    view.SendMessage(WM_COMMAND, CRuzaPlannerManagerView::IDEditCut);
    EXPECT_EQ(0, Stored());
    EXPECT_TRUE(Enabled(CRuzaPlannerManagerView::IDEditPaste));
    // Paste at the current view's selection (the empty date).
    const COleDateTime at = Ctrl()->GetDate() + COleDateTimeSpan(0, 15, 0, 0);
    Ctrl()->GetCurrentView()->SetSelection(at, at, FALSE);
    view.SendMessage(WM_COMMAND, CRuzaPlannerManagerView::IDEditPaste);
    ASSERT_EQ(1, Stored());
    CArray<CRuzaAppointment*, CRuzaAppointment*> all;
    Ctrl()->GetStorage()->QueryAll(all);
    EXPECT_TRUE(PlannerClipSameSecond(at, all[0]->GetStart()));
    // Read-only: copy still, never cut or paste.
    Ctrl()->SetReadOnly(TRUE);
    Ctrl()->SelectAppointment(all[0], TRUE);
    EXPECT_TRUE(Enabled(CRuzaPlannerManagerView::IDEditCopy));
    EXPECT_FALSE(Enabled(CRuzaPlannerManagerView::IDEditCut));
    EXPECT_FALSE(Enabled(CRuzaPlannerManagerView::IDEditPaste));
}

TEST_F(PlannerHostFixture, TheOperationsAnswersRuleTheControl) {
    // OnAddAppointment's -1 refuses; OnNewAppointment is told.
    view.addReply = -1;
    CRuzaAppointment refused;
    refused.SetInterval(Ctrl()->GetDate(), Ctrl()->GetDate() + COleDateTimeSpan(0, 1, 0, 0));
    EXPECT_FALSE(Ctrl()->AddAppointment(&refused));
    EXPECT_EQ((std::vector<std::string>{"add", "new"}), view.calls);
    view.addReply = 0;
    CRuzaAppointment* a = Add(9);
    // A refused selection stays unselected.
    view.selectAnswer = FALSE;
    Ctrl()->SelectAppointment(a, TRUE);
    EXPECT_EQ(0, Ctrl()->GetSelectedAppointmentsCount());
    view.selectAnswer = TRUE;
    Ctrl()->SelectAppointment(a, TRUE);
    EXPECT_EQ(1, Ctrl()->GetSelectedAppointmentsCount());
    // A refused change operation: no cut.
    view.beginAnswer = FALSE;
    EXPECT_FALSE(Ctrl()->EditCut());
    EXPECT_EQ(1, Stored());
    view.beginAnswer = TRUE;
    // Signed coordinates and the key's words.
    Ctrl()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(-5, -7));
    EXPECT_EQ(CPoint(-5, -7), view.dblClk);
    view.SendMessage(RUZA_PLANNER_KEYDOWN, 'A', MAKELPARAM(3, 0x8001));
    EXPECT_EQ(3u, view.keyRepeat);
    EXPECT_EQ(0x8001u, view.keyFlags);
    // The icon click: TRUE for the up icon; the answer stops the control.
    view.iconAnswer = TRUE;
    EXPECT_EQ(1, view.SendMessage(RUZA_PLANNER_ICONUPDOWN_CLICK, 9, 0));
    EXPECT_TRUE(view.iconUp);
    view.iconAnswer = FALSE;
    EXPECT_EQ(0, view.SendMessage(RUZA_PLANNER_ICONUPDOWN_CLICK, 10, 0));
    EXPECT_FALSE(view.iconUp);
    // Type and date changes reach their operations.
    view.calls.clear();
    Ctrl()->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
    Ctrl()->SetDate(Ctrl()->GetDate() + COleDateTimeSpan(30, 0, 0, 0));
    EXPECT_NE(view.calls.end(), std::find(view.calls.begin(), view.calls.end(), "type"));
    EXPECT_NE(view.calls.end(), std::find(view.calls.begin(), view.calls.end(), "date"));
    // A swept range reaches the host through the control.
    Ctrl()->OnSelectionChanged(Ctrl()->GetDate(), Ctrl()->GetDate());
    EXPECT_EQ("swept", view.calls.back());
}

// A view's cell-colour question goes through the control to its host with
// its arguments, the host's answer coming back; a control without a host
// answers 0 and leaves the colours alone.
TEST_F(PlannerHostFixture, CellColoursAreTheHostsAnswer) {
    const COleDateTime start(2024, 5, 8, 9, 0, 0), finish(2024, 5, 8, 17, 59, 59);
    XRuzaPlannerCellColors colors;
    colors.pView = Ctrl()->GetCurrentView();
    EXPECT_EQ(2, Ctrl()->OnGetCellColors(3, start, finish, colors));
    EXPECT_EQ(RGB(1, 2, 3), colors.clrWorking);
    EXPECT_EQ(0xFF000000u, colors.clrNonWorking);
    ASSERT_EQ(1u, view.cellAsked.size());
    EXPECT_EQ(3u, view.cellAsked[0].resource);
    EXPECT_EQ(start, view.cellAsked[0].start);
    EXPECT_EQ(finish, view.cellAsked[0].finish);
    EXPECT_EQ(Ctrl()->GetCurrentView(), view.cellAsked[0].view);
    XRuzaPlannerCellColors unanswered;
    EXPECT_EQ(0, Ctrl()->OnGetCellColors(1, start, finish, unanswered));
    EXPECT_EQ(0xFF000000u, unanswered.clrWorking);

    PlannerTestCtrl bare;
    ASSERT_TRUE(bare.Create(WS_CHILD, CRect(0, 0, 300, 200), &frame, 9));
    XRuzaPlannerCellColors none;
    EXPECT_EQ(0, bare.OnGetCellColors(3, start, finish, none));
    EXPECT_EQ(0xFF000000u, none.clrWorking);
    EXPECT_EQ(2u, view.cellAsked.size());
    bare.DestroyWindow();
}

// The menu key asks the host for its menu at the first selected
// appointment's first piece, else at the selected time's cell.
TEST_F(PlannerHostFixture, TheMenuKeyPlacesTheHostsMenu) {
    Ctrl()->AdjustLayout(FALSE);
    // A click's point passes as it is.
    Ctrl()->SendMessage(WM_CONTEXTMENU, (WPARAM)Ctrl()->GetSafeHwnd(), MAKELPARAM(300, 200));
    ASSERT_EQ(1u, view.menus.size());
    EXPECT_EQ(CPoint(300, 200), view.menus.back());
    // The selected time: its cell's top-left.
    const CRect cell = Ctrl()->GetCurrentView()->GetRectFromDate(Ctrl()->GetSelectionStart());
    ASSERT_FALSE(cell.IsRectEmpty());
    CPoint expected = cell.TopLeft();
    Ctrl()->ClientToScreen(&expected);
    Ctrl()->SendMessage(WM_CONTEXTMENU, (WPARAM)Ctrl()->GetSafeHwnd(), MAKELPARAM(-1, -1));
    ASSERT_EQ(2u, view.menus.size());
    EXPECT_EQ(expected, view.menus.back());
    // A selected appointment: its first visible piece.
    CRuzaAppointment* a = Add(10);
    Ctrl()->SelectAppointment(a, TRUE);
    a->SetRectDraw(CRect(40, 50, 140, 90));
    a->SetVisibleDraw(TRUE);
    expected = CPoint(40, 50);
    Ctrl()->ClientToScreen(&expected);
    Ctrl()->SendMessage(WM_CONTEXTMENU, (WPARAM)Ctrl()->GetSafeHwnd(), MAKELPARAM(-1, -1));
    ASSERT_EQ(3u, view.menus.size());
    EXPECT_EQ(expected, view.menus.back());
}

// A control class that is no planner control is ignored: the view makes and
// shows its own control.
TEST(PlannerHostViewClass, AClassThatIsNoPlannerControlLeavesTheViewsOwn) {
    CWinApp app;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), _T("frame"), WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr));
    struct PlainView : CRuzaPlannerManagerView {
        PlainView() { m_pCtrlClass = RUNTIME_CLASS(CRuzaAppointment); }
        void PostNcDestroy() override {}
    } view;
    ASSERT_TRUE(view.Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 0xE900, NULL));
    ASSERT_NE(nullptr, view.GetManagerCtrl()->GetSafeHwnd());
    EXPECT_EQ(RUNTIME_CLASS(CRuzaPlannerManagerCtrl), view.GetManagerCtrl()->GetRuntimeClass());
    EXPECT_EQ(&view, view.GetManagerCtrl()->GetParent());
    view.DestroyWindow();
    frame.DestroyWindow();
}
