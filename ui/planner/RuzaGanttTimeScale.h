// The tables behind a Gantt chart's time scale: label rows (a span, two
// integers and a date picture) and the steps the scale moves in.
#pragma once

#include "core/oledate.h"

struct RuzaGanttTimeScaleLabel {
    double dSpan;  // days
    int nValue1;
    CString strFormat;
    int nValue2;
};

enum { kRuzaGanttTimeScaleLabelCount = 19, kRuzaGanttTimeScaleStepCount = 18 };

// Built at start-up.
extern const RuzaGanttTimeScaleLabel g_RuzaGanttTimeScaleLabels[kRuzaGanttTimeScaleLabelCount];
extern const COleDateTimeSpan g_RuzaGanttTimeScaleSteps[kRuzaGanttTimeScaleStepCount];
