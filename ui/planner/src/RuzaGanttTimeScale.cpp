/*
 * Constant tables for a time scale: label candidates with their durations and formats, and the
 * allowed steps. Durations are in days, the unit of COleDateTime.
 */
#include "ui/planner/RuzaGanttTimeScale.h"

namespace {
// One day is 1.0, so a minute is 1/1440 and 15 minutes come to about 0.0104.
constexpr double kRuzaGanttMinute = 1.0 / (24 * 60);
constexpr double kRuzaGanttHour = 1.0 / 24;
}  // namespace

// Rows ascend by duration, from 15 minutes to 365 days; several rows share a duration and differ
// in format. Rows shorter than a day leave the text empty and carry a non-zero last value instead.
const RuzaGanttTimeScaleLabel g_RuzaGanttTimeScaleLabels[kRuzaGanttTimeScaleLabelCount] = {
    {15 * kRuzaGanttMinute, 16, CString(), 3}, {15 * kRuzaGanttMinute, 16, CString(), 2},
    {30 * kRuzaGanttMinute, 16, CString(), 3}, {30 * kRuzaGanttMinute, 16, CString(), 2},
    {1 * kRuzaGanttHour, 10, CString(), 3},    {1 * kRuzaGanttHour, 10, CString(), 1},
    {2 * kRuzaGanttHour, 10, CString(), 3},    {2 * kRuzaGanttHour, 10, CString(), 1},
    {4 * kRuzaGanttHour, 10, CString(), 3},    {4 * kRuzaGanttHour, 10, CString(), 1},
    {1.0, 5, CString(L"Long"), 0},             {1.0, 5, CString(L"Short"), 0},
    {1.0, 5, CString(L"d MMM"), 0},            {1.0, 5, CString(L"dd"), 0},
    {28.0, 3, CString(L"MMMM yyyy"), 0},       {28.0, 3, CString(L"MMMM"), 0},
    {28.0, 3, CString(L"MMM"), 0},             {28.0, 3, CString(L"MM"), 0},
    {365.0, 1, CString(L"yyyy"), 0},
};

// The arguments are days, hours, minutes and seconds, and the steps rise from 30 seconds to 12
// hours. An entry must be added together with a change to the count constant.
const COleDateTimeSpan g_RuzaGanttTimeScaleSteps[kRuzaGanttTimeScaleStepCount] = {
    COleDateTimeSpan(0, 0, 0, 30), COleDateTimeSpan(0, 0, 0, 45), COleDateTimeSpan(0, 0, 2, 0),
    COleDateTimeSpan(0, 0, 4, 0),  COleDateTimeSpan(0, 0, 8, 0),  COleDateTimeSpan(0, 0, 12, 0),
    COleDateTimeSpan(0, 0, 15, 0), COleDateTimeSpan(0, 0, 20, 0), COleDateTimeSpan(0, 0, 30, 0),
    COleDateTimeSpan(0, 0, 40, 0), COleDateTimeSpan(0, 1, 0, 0),  COleDateTimeSpan(0, 1, 30, 0),
    COleDateTimeSpan(0, 2, 0, 0),  COleDateTimeSpan(0, 3, 0, 0),  COleDateTimeSpan(0, 4, 0, 0),
    COleDateTimeSpan(0, 6, 0, 0),  COleDateTimeSpan(0, 8, 0, 0),  COleDateTimeSpan(0, 12, 0, 0),
};
