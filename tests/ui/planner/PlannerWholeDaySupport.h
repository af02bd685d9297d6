// The month and week views on a real planner control, driven through the
// platform's input: the control makes its own views (a test view only for
// a view class that is not creatable yet), the month and week views record
// the caption texts and caption fills they paint.
#pragma once

#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "core/datetime.h"
#include "core/nls.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

constexpr int kPlannerMonth = CRuzaPlannerManagerCtrl::TypeMonth;
constexpr int kPlannerWeek = CRuzaPlannerManagerCtrl::TypeWeek;

// What a painted caption was: its rectangle, text, alignment and flags.
struct PlannerCaptionCall {
    CRect rect;
    CString text;
    int align = 0;
    BOOL highlight = FALSE;
};

template <typename View>
class PlannerRecordingViewOf : public View {
public:
    std::vector<PlannerCaptionCall> texts;
    std::vector<std::pair<CRect, BOOL>> todayFills;  // caption rectangle, today
    void OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, COLORREF clrText, int nAlign,
                           BOOL bHighlight) override {
        texts.push_back({rect, text, nAlign, bHighlight});
        View::OnDrawCaptionText(pDC, rect, text, clrText, nAlign, bHighlight);
    }
    COLORREF OnFillCaption(CDC* pDC, const CRect& rect, BOOL bToday, BOOL bSelected, BOOL bNoBorder) override {
        todayFills.push_back({rect, bToday});
        return View::OnFillCaption(pDC, rect, bToday, bSelected, bNoBorder);
    }
    // The texts painted inside rect.
    std::vector<CString> TextsIn(const CRect& rect) const {
        std::vector<CString> out;
        for (const PlannerCaptionCall& c : texts) {
            CRect x;
            if (x.IntersectRect(c.rect, rect)) out.push_back(c.text);
        }
        return out;
    }
};
using PlannerRecordingMonth = PlannerRecordingViewOf<CRuzaPlannerViewMonth>;
using PlannerRecordingWeek = PlannerRecordingViewOf<CRuzaPlannerViewWeek>;

class PlannerWholeDayCtrl : public CRuzaPlannerManagerCtrl {
public:
    CRuzaPlannerView* OnCreateView(int nType) override {
        if (nType == TypeMonth) return new PlannerRecordingMonth;
        if (nType == TypeWeek) return new PlannerRecordingWeek;
        return CRuzaPlannerManagerCtrl::OnCreateView(nType);
    }
    PlannerRecordingMonth* Month() const { return dynamic_cast<PlannerRecordingMonth*>(GetView(TypeMonth)); }
    PlannerRecordingWeek* Week() const { return dynamic_cast<PlannerRecordingWeek*>(GetView(TypeWeek)); }
};

inline void PlannerWholeDayPump() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A control on a visible owner at the screen's origin, made after the
// test's "now" and locale are set; width and height of its client.
struct PlannerWholeDayFixture : ::testing::Test {
    PlannerNoticeOwner owner;
    PlannerWholeDayCtrl* ctrl = NULL;

    void SetUp() override {
        ::TavResetInput();
        ::TavSetManualClock(TRUE, 1000000);
        ASSERT_TRUE(TavRegisterControlClasses());
    }
    void TearDown() override {
        Destroy();
        ::TavResetInput();
        ::TavSetManualClock(FALSE);
        TavResetLocale();
        TavClearNow();
    }
    void Destroy() {
        owner.reply = nullptr;
        if (ctrl != NULL) {
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
            ctrl = NULL;
        }
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
    }
    // type: the view shown; the scroll bar hidden so that the cells take the
    // whole client.
    void Make(int type, int width = 700, int height = 600, const COleDateTime& date = PlannerDate(2024, 5, 8)) {
        Destroy();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, width + 20,
                                   height + 20, nullptr, nullptr));
        ctrl = new PlannerWholeDayCtrl;
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &owner, 5));
        ctrl->SetScrollBarVisible(FALSE, FALSE);
        // The date first: a view made current shows the range of its date.
        ctrl->SetDate(date, FALSE);
        ctrl->SetType(type, FALSE);
        ctrl->AdjustLayout(FALSE);
        ctrl->SetFocus();
    }
    CRuzaPlannerView* View() const { return ctrl->GetCurrentView(); }
    CRuzaAppointment* Add(const COleDateTime& from, const COleDateTime& to, BOOL allDay = FALSE,
                          LPCTSTR text = _T("")) {
        auto* app = new CRuzaAppointment;
        app->SetInterval(from, to);
        app->SetAllDay(allDay);
        app->SetDescription(text);
        EXPECT_TRUE(ctrl->AddAppointment(app, TRUE, FALSE));
        return app;
    }
    // The queried copy with the description.
    CRuzaAppointment* Named(LPCTSTR text) const {
        const auto& list = ctrl->GetQueryedAppointments();
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i]->GetDescription() == text) return list[i];
        return NULL;
    }
    CRect DayRect(const COleDateTime& day) const { return View()->GetRectFromDate(day); }
    CPoint Screen(CPoint client) const {
        ctrl->ClientToScreen(&client);
        return client;
    }
    // A key pressed and let go on the control, with Shift held when asked.
    void Key(WORD vk, bool shift = false) {
        if (shift) ::TavKeyInput(VK_SHIFT, TRUE);
        ::TavKeyInput(vk, TRUE);
        ::TavKeyInput(vk, FALSE);
        if (shift) ::TavKeyInput(VK_SHIFT, FALSE);
        PlannerWholeDayPump();
    }
    // A left click at a client point.
    void Click(CPoint client) {
        const CPoint p = Screen(client);
        ::TavAdvanceClock(1000);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
        PlannerWholeDayPump();
    }
    // A press at one client point, moves to the other, released there.
    void Drag(CPoint from, CPoint to) {
        const CPoint a = Screen(from), b = Screen(to);
        ::TavAdvanceClock(1000);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, a.x, a.y);
        PlannerWholeDayPump();
        ::TavMouseInput(MOUSEEVENTF_MOVE, (a.x + b.x) / 2, (a.y + b.y) / 2);
        ::TavMouseInput(MOUSEEVENTF_MOVE, b.x, b.y);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, b.x, b.y);
        PlannerWholeDayPump();
    }
    // Saturday first: the locale's first day of week (0 Monday .. 6 Sunday).
    static void FirstDay(LCID locale, LPCWSTR firstDayOfWeek = nullptr) {
        ASSERT_TRUE(TavSetDefaultLocale(locale));
        if (firstDayOfWeek != nullptr) TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, firstDayOfWeek);
    }
};

// The same calendar day.
inline bool PlannerSameDay(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid && a.GetYear() == b.GetYear() &&
           a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}
