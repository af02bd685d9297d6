// The planner control's input through its window's messages: caption, week
// and icon clicks, Tab, double clicks, the wheel's date notification, the
// capture and its cancelling, and the accessible answers.
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/commonctrls.h"
#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
using PlannerInputOwner = PlannerNoticeOwner;

struct PlannerInputFixture : ::testing::Test {
    PlannerInputOwner owner;
    PlannerTestCtrl* ctrl = NULL;

    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 720, 420,
                                   nullptr, nullptr));
        ctrl = new PlannerTestCtrl;
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), &owner, 5));
        ctrl->SetDate(PlannerDate(2024, 5, 8));
        owner.heard.clear();
    }
    void TearDown() override {
        owner.reply = nullptr;
        if (ctrl != NULL) {
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        owner.DestroyWindow();
    }
    PlannerRangeRecord* Current() const { return dynamic_cast<PlannerRangeRecord*>(ctrl->GetCurrentView()); }
    LRESULT Send(UINT message, WPARAM wParam, const CPoint& point) {
        return ctrl->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
    }
    CRuzaAppointment* Add(int hour) {
        CRuzaAppointment* app = new CRuzaAppointment;
        app->SetInterval(PlannerDate(2024, 5, 8, hour), PlannerDate(2024, 5, 8, hour + 1));
        EXPECT_TRUE(ctrl->GetStorage()->Add(app));
        return app;
    }
    CPoint At(const COleDateTime& day) const { return ctrl->GetCurrentView()->GetRectFromDate(day).CenterPoint(); }
};
}  // namespace

// Clicks on day captions and icons in the week and month views open the
// day view of that day unless the owner answers non-zero; a week item of
// the month view shows its week.
TEST_F(PlannerInputFixture, CaptionAndIconClicksInWholeDayViews) {
    struct Case {
        const char* name;
        int type;
        int hit;
        LRESULT reply;
        UINT message;
        int typeAfter;
    } cases[] = {
        {"day caption, 0", 3, CRuzaPlannerView::HitDayCaption, 0, RUZA_PLANNER_DAYCAPTION_CLICK, 0},
        {"day caption, 1", 3, CRuzaPlannerView::HitDayCaption, 1, RUZA_PLANNER_DAYCAPTION_CLICK, 3},
        {"up icon, 0", 2, CRuzaPlannerView::HitUpIcon, 0, RUZA_PLANNER_ICONUPDOWN_CLICK, 0},
        {"down icon, 1", 2, CRuzaPlannerView::HitDownIcon, 1, RUZA_PLANNER_ICONUPDOWN_CLICK, 2},
        {"week caption in the week view, 0", 2, CRuzaPlannerView::HitDayCaption, 0, RUZA_PLANNER_DAYCAPTION_CLICK, 0},
    };
    for (const Case& c : cases) {
        ctrl->SetType(c.type);
        ctrl->SetDate(PlannerDate(2024, 5, 8));
        ctrl->AdjustLayout(FALSE);
        Current()->forcedHit = c.hit;
        const CPoint friday = At(PlannerDate(2024, 5, 10));
        owner.heard.clear();
        owner.reply = [&c](UINT message, WPARAM, LPARAM) { return message == c.message ? c.reply : 0; };
        Send(WM_LBUTTONDOWN, MK_LBUTTON, friday);
        Send(WM_LBUTTONUP, 0, friday);
        owner.reply = nullptr;
        ASSERT_NE(nullptr, owner.Last(c.message)) << c.name;
        EXPECT_EQ(c.message == RUZA_PLANNER_ICONUPDOWN_CLICK ? (WPARAM)c.hit : 0, owner.Last(c.message)->wParam)
            << c.name;
        EXPECT_EQ(c.typeAfter, ctrl->GetType()) << c.name;
        if (c.typeAfter == 0) {
            EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 10), ctrl->GetDate())) << c.name;
        }
        Current()->forcedHit = -1;
    }
    // A week item of the month view: its week, seven days from its first.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth);
    ctrl->AdjustLayout(FALSE);
    const COleDateTime first = ctrl->GetDateStart();
    Current()->forcedHit = CRuzaPlannerView::HitWeekItem;
    Current()->forcedWeek = 2;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(20, 20));
    Send(WM_LBUTTONUP, 0, CPoint(20, 20));
    EXPECT_NE(CRuzaPlannerManagerCtrl::TypeMonth, ctrl->GetType());
    EXPECT_TRUE(OleDateTimeEquals(first + COleDateTimeSpan(14, 0, 0, 0), ctrl->GetDate()) ||
                OleDateTimeEquals(first + COleDateTimeSpan(14, 0, 0, 0), ctrl->GetDateStart()));
    EXPECT_EQ(7, ctrl->GetViewDuration());
}

TEST_F(PlannerInputFixture, TabCyclesThroughTheQueriedAppointments) {
    // Nothing queried: nothing happens, the key is still told.
    Send(WM_KEYDOWN, VK_TAB, CPoint(0, 0));
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
    ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_KEYDOWN));
    EXPECT_EQ((WPARAM)VK_TAB, owner.Last(RUZA_PLANNER_KEYDOWN)->wParam);

    CRuzaAppointment* apps[] = {Add(9), Add(11), Add(13)};
    ctrl->QueryAppointments();
    ASSERT_EQ(3, ctrl->GetQueryedAppointmentsCount());
    std::vector<CRuzaAppointment*> order;
    for (int i = 0; i < 5; ++i) {
        ctrl->SendMessage(WM_KEYDOWN, VK_TAB, 1);
        order.push_back(ctrl->GetFirstSelected());
        EXPECT_LE(ctrl->GetSelectedAppointmentsCount(), 1);
    }
    EXPECT_EQ((std::vector<CRuzaAppointment*>{apps[0], apps[1], apps[2], nullptr, apps[0]}), order);
    // Two selected: Tab keeps the last one selected alone.
    ctrl->SelectAppointment(apps[2], TRUE);
    ASSERT_EQ(2, ctrl->GetSelectedAppointmentsCount());
    ctrl->SendMessage(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(1, ctrl->GetSelectedAppointmentsCount());
    EXPECT_EQ(apps[2], ctrl->GetFirstSelected());
}

TEST_F(PlannerInputFixture, DoubleClicksAndWheelsAreTold) {
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(30, 40));
    ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_LBUTTONDBLCLK));
    EXPECT_EQ((WPARAM)MK_LBUTTON, owner.Last(RUZA_PLANNER_LBUTTONDBLCLK)->wParam);
    EXPECT_EQ(MAKELPARAM(30, 40), owner.Last(RUZA_PLANNER_LBUTTONDBLCLK)->lParam);
    // The wheel tells a date change in the week and month views only.
    for (int type : {0, 2, 3}) {
        ctrl->SetType(type);
        Current()->wheelDays = 1;
        owner.heard.clear();
        const COleDateTime before = ctrl->GetDate();
        ctrl->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), MAKELPARAM(10, 10));
        EXPECT_FALSE(OleDateTimeEquals(before, ctrl->GetDate())) << type;
        EXPECT_EQ(type == 0 ? 0u : 1u, owner.Count(RUZA_PLANNER_DATE_CHANGED)) << type;
        Current()->wheelDays = 0;
    }
}

// The capture gives the capture back to the window that had it, when that
// still exists; Escape, other buttons and WM_CANCELMODE end it.
TEST_F(PlannerInputFixture, TheCaptureEndsAndGoesBackOnlyToAWindowThatExists) {
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                               owner.GetSafeHwnd(), nullptr));
    other.SetCapture();
    ctrl->StartCapture();
    EXPECT_TRUE(ctrl->IsCaptured());
    EXPECT_EQ(ctrl->GetSafeHwnd(), ::GetCapture());
    ctrl->StopCapture();
    EXPECT_EQ(other.GetSafeHwnd(), ::GetCapture());

    // The window and its object go while the control holds the capture.
    CWnd* gone = new CWnd;
    ASSERT_TRUE(gone->CreateEx(0, AfxRegisterWndClass(0), _T("gone"), WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                               owner.GetSafeHwnd(), nullptr));
    gone->SetCapture();
    ctrl->StartCapture();
    gone->DestroyWindow();
    delete gone;
    ctrl->StopCapture();
    EXPECT_FALSE(ctrl->IsCaptured());
    EXPECT_EQ(nullptr, ::GetCapture()) << "nothing goes to a window that is gone";
    other.DestroyWindow();

    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cancels[] = {
        {"escape", WM_KEYDOWN, VK_ESCAPE},
        {"cancel key", WM_KEYDOWN, VK_CANCEL},
        {"right click", WM_RBUTTONDOWN, MK_RBUTTON},
        {"middle click", WM_MBUTTONDOWN, MK_MBUTTON},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)},
        {"cancel mode", WM_CANCELMODE, 0},
    };
    for (const Case& c : cancels) {
        ctrl->StartCapture();
        ASSERT_TRUE(ctrl->IsCaptured()) << c.name;
        owner.heard.clear();
        ctrl->SendMessage(c.message, c.wParam, MAKELPARAM(5, 5));
        EXPECT_FALSE(ctrl->IsCaptured()) << c.name;
        EXPECT_NE(ctrl->GetSafeHwnd(), ::GetCapture()) << c.name;
        // A cancelling key is then handled as any key: the owner hears it.
        if (c.message == WM_KEYDOWN) {
            ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_KEYDOWN)) << c.name;
            EXPECT_EQ(c.wParam, owner.Last(RUZA_PLANNER_KEYDOWN)->wParam) << c.name;
        }
    }
    // Other keys leave it.
    ctrl->StartCapture();
    ctrl->SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(ctrl->IsCaptured());
    ctrl->StopCapture();
}

TEST_F(PlannerInputFixture, AccessibleAnswers) {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT child = self;
    child.lVal = 1;
    auto text = [](HRESULT hr, BSTR* pb) {
        const BSTR b = *pb;
        *pb = NULL;
        std::wstring s = b != NULL ? std::wstring((LPCTSTR)CString(b)) : std::wstring(L"<null>");
        if (b != NULL) ::SysFreeString(b);
        return std::make_pair(hr, s);
    };
    auto expected = [](const CString& s) { return std::make_pair(S_OK, std::wstring((LPCTSTR)s)); };
    BSTR b = NULL;
    EXPECT_EQ(expected(_T("Calendar")), text(ctrl->get_accName(self, &b), &b));
    Current()->accName = _T("Day view");
    EXPECT_EQ(expected(_T("Calendar - Day view")), text(ctrl->get_accName(self, &b), &b));
    EXPECT_EQ(E_INVALIDARG, ctrl->get_accName(self, NULL));
    // A child without a selected appointment: nothing.
    EXPECT_EQ(S_FALSE, ctrl->get_accName(child, &b));
    EXPECT_EQ(nullptr, b);
    CRuzaAppointment* app = Add(10);
    ctrl->QueryAppointments();
    ctrl->SelectAppointment(app, TRUE);
    EXPECT_EQ(expected(app->GetAccName()), text(ctrl->get_accName(child, &b), &b));
    EXPECT_EQ(expected(app->GetAccValue()), text(ctrl->get_accValue(child, &b), &b));
    EXPECT_EQ(S_OK, text(ctrl->get_accValue(self, &b), &b).first) << "the time selection";

    VARIANT out;
    ASSERT_EQ(S_OK, ctrl->get_accRole(child, &out));
    EXPECT_EQ(VT_I4, out.vt);
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, out.lVal);
    ASSERT_EQ(S_OK, ctrl->get_accState(self, &out));
    EXPECT_EQ(STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY, out.lVal);
    VARIANT bad;
    bad.vt = VT_BSTR;
    bad.lVal = 3;
    EXPECT_EQ(E_INVALIDARG, ctrl->get_accRole(bad, &out));
    EXPECT_EQ(E_INVALIDARG, ctrl->get_accState(self, NULL));

    // get_accChild: a NULL out pointer is refused before it is read; a
    // pointer to NULL keeps its refusal; otherwise the standard object.
    EXPECT_EQ(E_INVALIDARG, ctrl->get_accChild(child, NULL));
    IDispatch* pDisp = NULL;
    EXPECT_EQ(E_INVALIDARG, ctrl->get_accChild(child, &pDisp));
    IDispatch* pSome = reinterpret_cast<IDispatch*>(&out);
    EXPECT_EQ(S_OK, ctrl->get_accChild(child, &pSome));
    if (pSome != NULL) pSome->Release();

    // accLocation: the window for the control; a child while nothing is
    // selected reports nothing (zeros, S_FALSE); E_NOTIMPL with a selection.
    long x = 1, y = 1, w = 1, h = 1;
    ASSERT_EQ(S_OK, ctrl->accLocation(&x, &y, &w, &h, self));
    CRect window;
    ctrl->GetWindowRect(window);
    EXPECT_EQ(window, CRect(x, y, x + w, y + h));
    EXPECT_EQ(E_NOTIMPL, ctrl->accLocation(&x, &y, &w, &h, child));
    ctrl->ClearAppointmentSelection();
    x = y = w = h = 7;
    EXPECT_EQ(S_FALSE, ctrl->accLocation(&x, &y, &w, &h, child));
    EXPECT_EQ(0, x | y | w | h);
    EXPECT_EQ(E_INVALIDARG, ctrl->accLocation(NULL, &y, &w, &h, self));

    // accHitTest: the control, or the point itself while one is selected.
    ASSERT_EQ(S_OK, ctrl->accHitTest(50, 60, &out));
    EXPECT_EQ(CHILDID_SELF, out.lVal);
    ctrl->SelectAppointment(app, TRUE);
    ASSERT_EQ(S_OK, ctrl->accHitTest(50, 60, &out));
    EXPECT_EQ(MAKELONG(50, 60), out.lVal);
    EXPECT_EQ(E_INVALIDARG, ctrl->accHitTest(50, 60, NULL));

    // Without a view: S_FALSE.
    PlannerTestCtrl bare;
    EXPECT_EQ(S_FALSE, bare.get_accName(self, &b));
    EXPECT_EQ(S_FALSE, bare.accLocation(&x, &y, &w, &h, self));
    EXPECT_EQ(S_FALSE, bare.accHitTest(1, 1, &out));
}

// One tool per appointment whose text did not fit, or per shown appointment
// with the for-all flag; the text comes from the view at the cursor.
TEST_F(PlannerInputFixture, ToolTipsForClippedOrEveryAppointment) {
    ASSERT_NE(nullptr, ctrl->GetToolTipCtrl());
    CRuzaAppointment* clipped = Add(9);
    CRuzaAppointment* fitting = Add(11);
    clipped->SetDescription(_T("a long description"));
    ctrl->QueryAppointments();
    auto place = [](CRuzaAppointment* app, const CRect& rect, BOOL needed) {
        app->SetRectDraw(rect);
        app->SetRectEditDraw(rect);
        app->SetRectTextDraw(rect);
        app->SetVisibleDraw(TRUE);
        app->SetToolTipNeeded(needed);
    };
    place(clipped, CRect(20, 40, 120, 100), TRUE);
    place(fitting, CRect(20, 140, 120, 200), FALSE);
    struct Case {
        BOOL enabled, forAll;
        int tools;
    } cases[] = {{TRUE, FALSE, 1}, {TRUE, TRUE, 2}, {FALSE, TRUE, 0}};
    for (const Case& c : cases) {
        ctrl->SetToolTipsEnabled(c.enabled);
        ctrl->SetToolTipsForAll(c.forAll);
        ctrl->UpdateToolTips();
        EXPECT_EQ(c.tools, ctrl->GetToolTipCount()) << c.enabled << c.forAll;
        EXPECT_EQ(c.tools, ctrl->GetToolTipCtrl()->GetToolCount()) << c.enabled << c.forAll;
    }
    ctrl->SetToolTipsEnabled(TRUE);
    ctrl->SetToolTipsForAll(FALSE);
    ctrl->UpdateToolTips();
    CPoint over(70, 70);
    ctrl->ClientToScreen(&over);
    ::SetCursorPos(over.x, over.y);
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = ctrl->GetToolTipCtrl()->GetSafeHwnd();
    info.hdr.idFrom = 1;
    info.hdr.code = TTN_NEEDTEXTW;
    ctrl->SendMessage(WM_NOTIFY, 1, (LPARAM)&info);
    ASSERT_NE(nullptr, info.lpszText);
    EXPECT_STREQ((LPCTSTR)clipped->GetToolTip(), info.lpszText);
    // From another window, or with tooltips off: no text.
    NMTTDISPINFOW foreign = info;
    foreign.lpszText = NULL;
    foreign.hdr.hwndFrom = owner.GetSafeHwnd();
    ctrl->SendMessage(WM_NOTIFY, 1, (LPARAM)&foreign);
    EXPECT_EQ(nullptr, foreign.lpszText);
    // The layer's tooltip change re-creates the tooltip with its tools.
    ctrl->SendMessage(RUZA_UPDATETOOLTIPS, RUZA_TOOLTIP_TYPE_PLANNER);
    ASSERT_NE(nullptr, ctrl->GetToolTipCtrl());
    EXPECT_EQ(1, ctrl->GetToolTipCtrl()->GetToolCount());
}
