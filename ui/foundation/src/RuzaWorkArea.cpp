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
