// A planner view for tests: the view base over a chosen view class, with the
// operations the views still leave open answered plainly. Each day of the
// range is a column of the client rectangle.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

#include <utility>
#include <vector>

template <typename Base = CRuzaPlannerView>
class PlannerTestViewOf : public Base {
public:
    int layouts = 0;
    int rects = 0;
    int appointments = 0;
    int scrollTotal = 0;
    int headerTotal = 0;
    int headerHeight = 0;
    int scrollPage = 0;
    int headerPage = 0;
    int scrollPos = 0;
    int headerPos = 0;
    CStringArray pictures;
    std::vector<std::pair<UINT, CRect>> upDown;

    COleDateTime CalculateDateStart(const COleDateTime& date) const override { return date; }
    void GetCaptionFormatStrings(CStringArray& formats) override {
        if (pictures.GetSize() == 0) formats.Add(_T("d"));
        for (INT_PTR i = 0; i < pictures.GetSize(); ++i) formats.Add(pictures[i]);
    }
    void AdjustScrollSizes(CDC*, const CRect&) override {
        ++layouts;
        this->m_rectApps.top += headerHeight;
        this->m_nScrollTotal = scrollTotal;
        this->m_nHeaderScrollTotal = headerTotal;
        this->m_nScrollPage = scrollPage;
        this->m_nHeaderScrollPage = headerPage;
        this->m_nScrollOffset = scrollPos;
        this->m_nHeaderScrollOffset = headerPos;
    }
    void AdjustRects() override {
        ++rects;
        const int n = this->GetViewDuration();
        const CRect& r = this->m_rectApps;
        const int w = r.Width() / (n > 0 ? n : 1);
        for (int i = 0; i < n; ++i) this->m_ViewRects.Add(CRect(r.left + i * w, r.top, r.left + (i + 1) * w - 1, r.bottom));
    }
    void AdjustAppointments() override { ++appointments; }
    void AddUpDownRect(UINT nType, const CRect& rect) override { upDown.push_back({nType, rect}); }
    void OnPaint(CDC*, const CRect&) override {}
    void OnDrawClient(CDC*, const CRect&) override {}
    BOOL OnKeyDown(UINT, UINT, UINT) override { return FALSE; }

    // The date and selection rules of the view base, whichever view class
    // the test view stands for (the control's tests pin them).
    void SetDate(const COleDateTime& date) override { CRuzaPlannerView::SetDate(date); }
    void SetDateInterval(const COleDateTime& from, const COleDateTime& to) override {
        CRuzaPlannerView::SetDateInterval(from, to);
    }
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override {
        CRuzaPlannerView::SetSelection(start, end, bRedraw);
    }
    BOOL IsDateInSelection(const COleDateTime& date) const override { return CRuzaPlannerView::IsDateInSelection(date); }
    COleDateTime GetDateFromPoint(const CPoint& point) const override { return CRuzaPlannerView::GetDateFromPoint(point); }
    CRect GetRectFromDate(const COleDateTime& date) const override { return CRuzaPlannerView::GetRectFromDate(date); }
    COleDateTimeSpan GetMinimumSpan() const override { return CRuzaPlannerView::GetMinimumSpan(); }
    void GetDragScrollRect(CRect& rect) const override { CRuzaPlannerView::GetDragScrollRect(rect); }

    // Shows from .. to as the range and sets the date as a view does.
    void ShowRange(const COleDateTime& from, const COleDateTime& to) {
        this->m_DateStart = from;
        this->m_DateEnd = to;
        this->SetDate(from);
    }
    void SetUpRect(const CRect& r) { this->m_UpRects.Add(r); }
    void SetDownRect(const CRect& r) { this->m_DownRects.Add(r); }
    void SetScroll(int pos) { this->m_nScrollOffset = pos; }
};

using PlannerTestView = PlannerTestViewOf<>;
