/*
 * Finds the work area of the monitor nearest a point, or the primary monitor's when the monitor
 * query fails. The second overload also reports a rectangle over which the same answer holds, so a
 * caller can reuse it for other points inside. That output pointer is written unconditionally and
 * must not be null.
 */
#include "ui/foundation/RuzaWorkArea.h"

#include "user/user.h"

CRect RuzaGetWorkArea(const POINT& point) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && ::GetMonitorInfo(monitor, &info))
        return CRect(info.rcWork);
    CRect area;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

CRect RuzaGetWorkArea(const POINT& point, CRect* sameFor) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    *sameFor = CRect(point.x, point.y, point.x + 1, point.y + 1);
    if (monitor != nullptr && ::GetMonitorInfo(monitor, &info)) {
        if (::PtInRect(&info.rcMonitor, point)) {
            // The first monitor holding a point answers for it: the whole
            // monitor does when no other one overlaps it.
            int overlapping = 0;
            ::EnumDisplayMonitors(
                nullptr, &info.rcMonitor,
                [](HMONITOR, HDC, LPRECT, LPARAM count) -> BOOL {
                    ++*reinterpret_cast<int*>(count);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&overlapping));
            // The count includes the monitor itself, so 1 means nothing else overlaps it.
            if (overlapping == 1)
                *sameFor = info.rcMonitor;
        }
        return CRect(info.rcWork);
    }
    CRect area;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}
