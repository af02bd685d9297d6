// A planner control for tests that makes its own views: test views of each
// view class whose ranges follow the usual rules (one day; the work week
// from Monday; the week from Monday; the month's whole weeks; an interval
// as given), each recording what the control asked of it.
#pragma once

#include "PlannerTestView.h"

#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"

#include <functional>
#include <vector>

// What a range view was asked.
struct PlannerRangeRecord {
    int type = 0;
    int activations = 0;
    int deactivations = 0;
    std::vector<COleDateTime> dates;                               // SetDate
    std::vector<std::pair<COleDateTime, COleDateTime>> intervals;  // SetDateInterval
    // Set by tests: the hit code every point gets (-1: the view's own), the
    // week under every point, and the days a wheel notch moves the date.
    int forcedHit = -1;
    int forcedWeek = -1;
    int wheelDays = 0;
    CString accName;
    // Drag scrolling: the answer near the edge and the steps asked for
    // (code, done).
    DROPEFFECT dragScroll = DROPEFFECT_NONE;
    BOOL canScroll = TRUE;
    std::vector<std::pair<UINT, BOOL>> scrolls;
    virtual ~PlannerRangeRecord() = default;
};

template <typename Base>
class PlannerRangeViewOf : public PlannerTestViewOf<Base>, public PlannerRangeRecord {
public:
    explicit PlannerRangeViewOf(int nType) { type = nType; }

    COleDateTime CalculateDateStart(const COleDateTime& date) const override {
        const COleDateTime day = RuzaPlannerDateOnly(date);
        switch (type) {
            case CRuzaPlannerManagerCtrl::TypeWorkWeek:
            case CRuzaPlannerManagerCtrl::TypeWeek: return GetWeekStart(day, 2);
            case CRuzaPlannerManagerCtrl::TypeMonth:
                return GetWeekStart(RuzaPlannerMakeDate(day.GetYear(), day.GetMonth(), 1), 2);
            default: return day;
        }
    }
    void SetDate(const COleDateTime& date) override {
        dates.push_back(date);
        const COleDateTime first = CalculateDateStart(date);
        int days = 1;
        if (type == CRuzaPlannerManagerCtrl::TypeWorkWeek)
            days = this->m_pPlanner != NULL ? this->m_pPlanner->GetWorkWeekLength() : 5;
        else if (type == CRuzaPlannerManagerCtrl::TypeWeek)
            days = 7;
        else if (type == CRuzaPlannerManagerCtrl::TypeMonth)
            days = 42;
        if (type == CRuzaPlannerManagerCtrl::TypeDay || type == CRuzaPlannerManagerCtrl::TypeMulti) {
            // A day view keeps a longer interval it shows when the date is in it.
            if (!(this->m_DateStart <= date && date <= this->m_DateEnd) || this->GetViewDuration() == 1) {
                this->m_DateStart = first;
                this->m_DateEnd = first + COleDateTimeSpan(0, 23, 59, 59);
            }
        } else {
            this->m_DateStart = first;
            this->m_DateEnd = first + COleDateTimeSpan(days - 1, 23, 59, 59);
        }
        PlannerTestViewOf<Base>::SetDate(date);
    }
    int HitTest(const CPoint& point) const override {
        return forcedHit >= 0 ? forcedHit : PlannerTestViewOf<Base>::HitTest(point);
    }
    int GetWeekFromPoint(const CPoint& point) const override {
        return forcedWeek >= 0 ? forcedWeek : PlannerTestViewOf<Base>::GetWeekFromPoint(point);
    }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override {
        if (wheelDays == 0) return PlannerTestViewOf<Base>::OnMouseWheel(nFlags, zDelta, point);
        this->SetCurrentDate(this->m_Date + COleDateTimeSpan(zDelta < 0 ? wheelDays : -wheelDays, 0, 0, 0));
        return TRUE;
    }
    CString GetAccName() const override { return accName; }
    DROPEFFECT OnDragScroll(DWORD, CPoint) override { return dragScroll; }
    BOOL OnScroll(UINT nScrollCode, UINT, BOOL bDoScroll) override {
        scrolls.push_back({nScrollCode, bDoScroll});
        return canScroll;
    }
    void SetDateInterval(const COleDateTime& from, const COleDateTime& to) override {
        intervals.push_back({from, to});
        this->m_DateStart = RuzaPlannerDateOnly(from);
        this->m_DateEnd = RuzaPlannerDateOnly(to) + COleDateTimeSpan(0, 23, 59, 59);
        PlannerTestViewOf<Base>::SetDate(from);
    }
    // As the views do: an old view hands over its date; the range is the
    // date's; day-like views select the first working row, the others keep
    // the old view's selection.
    void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOld) override {
        ++activations;
        if (pOld != NULL) this->m_Date = pOld->GetDate();
        COleDateTime s = pOld != NULL ? pOld->GetSelectionStart() : this->m_Date;
        COleDateTime e = pOld != NULL ? pOld->GetSelectionEnd() : this->m_Date;
        if (this->m_Date.m_dt != 0.0) {
            const COleDateTime first = CalculateDateStart(this->m_Date);
            int days = 1;
            if (type == CRuzaPlannerManagerCtrl::TypeWorkWeek)
                days = pPlanner->GetWorkWeekLength();
            else if (type == CRuzaPlannerManagerCtrl::TypeWeek)
                days = 7;
            else if (type == CRuzaPlannerManagerCtrl::TypeMonth)
                days = 35;
            this->m_DateStart = first;
            this->m_DateEnd = first + COleDateTimeSpan(days - 1, 23, 59, 59);
            if (type != CRuzaPlannerManagerCtrl::TypeWeek && type != CRuzaPlannerManagerCtrl::TypeMonth)
                s = e = pPlanner->GetFirstViewTime(first);
        }
        PlannerTestViewOf<Base>::OnActivate(pPlanner, NULL);
        this->SetSelection(s, e, FALSE);
    }
    void OnDeactivate(CRuzaPlannerManagerCtrl* pPlanner) override {
        ++deactivations;
        PlannerTestViewOf<Base>::OnDeactivate(pPlanner);
    }
};

// The control making the range views; failType names a type whose view
// is not made (or, with wrongClass, made of another class).
template <typename CtrlBase = CRuzaPlannerManagerCtrl>
class PlannerTestCtrlOf : public CtrlBase {
public:
    int failType = -1;
    BOOL wrongClass = FALSE;
    std::vector<int> created;

    using CtrlBase::CtrlBase;

    CRuzaPlannerView* OnCreateView(int nType) override {
        created.push_back(nType);
        if (nType == failType) {
            if (wrongClass) return new PlannerRangeViewOf<CRuzaPlannerView>(nType);
            return NULL;
        }
        switch (nType) {
            case CRuzaPlannerManagerCtrl::TypeDay: return new PlannerRangeViewOf<CRuzaPlannerViewDay>(nType);
            case CRuzaPlannerManagerCtrl::TypeWorkWeek: return new PlannerRangeViewOf<CRuzaPlannerViewWorkWeek>(nType);
            case CRuzaPlannerManagerCtrl::TypeWeek: return new PlannerRangeViewOf<CRuzaPlannerViewWeek>(nType);
            case CRuzaPlannerManagerCtrl::TypeMonth: return new PlannerRangeViewOf<CRuzaPlannerViewMonth>(nType);
            case CRuzaPlannerManagerCtrl::TypeMulti: return new PlannerRangeViewOf<CRuzaPlannerViewMulti>(nType);
            default: return CtrlBase::OnCreateView(nType);
        }
    }
    // What the view of a type was asked.
    PlannerRangeRecord* Record(int nType) const { return dynamic_cast<PlannerRangeRecord*>(this->GetView(nType)); }
};

using PlannerTestCtrl = PlannerTestCtrlOf<>;

// An owner window that keeps the registered notifications it hears and
// answers them through reply (0 without one).
class PlannerNoticeOwner : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Heard> heard;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> reply;
    size_t Count(UINT message) const {
        size_t n = 0;
        for (const Heard& h : heard) n += h.message == message;
        return n;
    }
    const Heard* Last(UINT message) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->message == message) return &*it;
        return nullptr;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0xC000) {
            heard.push_back({message, wParam, lParam});
            if (reply) return reply(message, wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
