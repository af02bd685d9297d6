/*
 * Reports that the mouse has left a window by polling with a timer, which posts WM_MOUSELEAVE once
 * and then stops.
 */
#include "ui/foundation/RuzaTrackMouseLeave.h"

namespace {

constexpr UINT kMinimumSize = 16;
constexpr UINT kLeavePollMilliseconds = 100;

void CALLBACK MouseLeaveTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::MapWindowPoints(hwnd, nullptr, (LPPOINT)&client, 2);
    POINT cursor;
    ::GetCursorPos(&cursor);
    // A point covered by another window, even a child, counts as having left.
    if (::PtInRect(&client, cursor) && ::WindowFromPoint(cursor) == hwnd)
        return;
    ::KillTimer(hwnd, id);
    ::PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

BOOL TrackMouseLeave(TRACKMOUSEEVENT* tme) {
    if (tme == nullptr || tme->cbSize < kMinimumSize || !::IsWindow(tme->hwndTrack) ||
        (tme->dwFlags & TME_LEAVE) == 0)
        return FALSE;
    // Setting the same timer identifier again replaces the timer, so repeated requests do not pile
    // up.
    return ::SetTimer(tme->hwndTrack, kRuzaMouseLeaveTimerId, kLeavePollMilliseconds, &MouseLeaveTimerProc) != 0;
}

void TrackMouseLeaveOnce(HWND hwnd, BOOL& bTracked) {
    // The caller has to clear bTracked before tracking can start again.
    if (bTracked) return;
    bTracked = TRUE;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    tme.dwHoverTime = HOVER_DEFAULT;
    TrackMouseLeave(&tme);
}
