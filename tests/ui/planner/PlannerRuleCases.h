// Rules made from one table row, for the recurrence tests and the check of
// the same rows against an independent calendar expansion.
#pragma once

#include "PlannerTestSupport.h"

#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/planner/RuzaRecurrenceRuleMonthly.h"
#include "ui/planner/RuzaRecurrenceRuleWeekly.h"
#include "ui/planner/RuzaRecurrenceRuleYearly.h"

#include <memory>
#include <string>

struct PlannerRuleCase {
    char kind;  // 'D' daily, 'W' weekly, 'M' monthly, 'Y' yearly
    int type;   // the rule's kind field (daily, monthly, yearly)
    int a, b, c, d;  // daily: N; weekly: interval, mask; monthly: day, months, which, day kind
                     // (kind 1: months in a); yearly: month, day, which, day kind (kind 1: month in a)
    int year = 0, month = 0, day = 0;  // series start
    int limitType = 0, count = 0;
    int untilYear = 0, untilMonth = 0, untilDay = 0;
};

inline std::unique_ptr<CRuzaRecurrenceBaseRule> PlannerMakeRule(const PlannerRuleCase& c) {
    std::unique_ptr<CRuzaRecurrenceBaseRule> rule;
    switch (c.kind) {
    case 'D': {
        auto* r = new CRuzaRecurrenceRuleDaily;
        r->SetType(c.type);
        r->SetSpanDays(c.a);
        rule.reset(r);
        break;
    }
    case 'W': {
        auto* r = new CRuzaRecurrenceRuleWeekly;
        r->SetSpanWeeks(c.a);
        r->SetDays((DWORD)c.b);
        rule.reset(r);
        break;
    }
    case 'M': {
        auto* r = new CRuzaRecurrenceRuleMonthly;
        r->SetType(c.type);
        if (c.type == 0) {
            r->SetDay(c.a);
            r->SetSpanMonths(c.b);
        } else {
            r->SetSpanMonthsType(c.a);
            r->SetDayTypeWhich(c.c);
            r->SetDayType(c.d);
        }
        rule.reset(r);
        break;
    }
    default: {
        auto* r = new CRuzaRecurrenceRuleYearly;
        r->SetType(c.type);
        if (c.type == 0) {
            r->SetMonth(c.a);
            r->SetDay(c.b);
        } else {
            r->SetDayTypeMonth(c.a);
            r->SetDayTypeWhich(c.c);
            r->SetDayType(c.d);
        }
        rule.reset(r);
        break;
    }
    }
    rule->SetDateStart(PlannerDate(c.year, c.month, c.day));
    rule->SetLimitType(c.limitType);
    rule->SetLimitCount(c.count);
    if (c.limitType == 2) rule->SetLimitDate(PlannerDate(c.untilYear, c.untilMonth, c.untilDay));
    rule->CorrectStart();
    return rule;
}

// The occurrences from the (corrected) start, at most nMax.
inline std::vector<COleDateTime> PlannerWalk(const CRuzaRecurrenceBaseRule& rule, int nMax) {
    std::vector<COleDateTime> dates;
    const COleDateTime empty;
    COleDateTime d = rule.GetDateStart();
    while ((int)dates.size() < nMax && d.GetStatus() == COleDateTime::valid && d != empty) {
        dates.push_back(d);
        d = rule.GetNextOccurrence(d);
    }
    return dates;
}

inline std::string PlannerIso(const COleDateTime& d) {
    char text[16];
    snprintf(text, sizeof text, "%04d-%02d-%02d", d.GetYear(), d.GetMonth(), d.GetDay());
    return text;
}
