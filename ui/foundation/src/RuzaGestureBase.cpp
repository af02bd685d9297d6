/*
 * Turns a touch gesture message into a call of the matching gesture handler and reports whether
 * the message still has to go to default processing. ProcessGestureEvent reads the gesture data
 * into info and converts the location to client coordinates; DispatchGesture then compares it with
 * lastPoint and savedArguments from the message before. These two are replaced after the dispatch,
 * so a handler gets the change since the previous message.
 */
#include "ui/foundation/RuzaGestureBase.h"

#include "afx/afx.h"
#include "ui/foundation/RuzaGestureManager.h"

#include <cstring>

namespace {

// The angle scale of rotate gestures uses this value of pi.
const double kGesturePi = 3.14159265;
const double kTwoPi = 6.2831853;
}  // namespace

CRuzaGestureBase::~CRuzaGestureBase() { delete info; }

// Returns TRUE when the caller should pass the message on and FALSE when a handler took it. The
// handle is closed here only in the FALSE case.
BOOL CRuzaGestureBase::ProcessGestureEvent(CWnd* window, WPARAM, LPARAM lParam) {
    if (info == NULL) info = new GESTUREINFO;
    std::memset(info, 0, sizeof(GESTUREINFO));
    info->cbSize = sizeof(GESTUREINFO);
    CRuzaGestureManager& manager = GetGestureManager();
    const HGESTUREINFO handle = (HGESTUREINFO)lParam;
    if (!manager.GetGestureInfo(handle, info)) {
        std::memset(info, 0, sizeof(GESTUREINFO));
        return TRUE;
    }
    CPoint point(info->ptsLocation.x, info->ptsLocation.y);
    if (window != NULL) window->ScreenToClient(&point);

    switch (info->dwID) {
    case GID_BEGIN:
        // Default processing closes the handle of a message passed on, so
        // it is not closed here as well.
        lastPoint = point;
        savedArguments = info->ullArguments;
        return TRUE;
    case GID_END:
        lastPoint = CPoint(-1, -1);
        savedArguments = 0;
        std::memset(info, 0, sizeof(GESTUREINFO));
        return TRUE;
    default: break;
    }
    const BOOL passOn = DispatchGesture(window, point);
    lastPoint = point;
    savedArguments = info->ullArguments;
    if (passOn) return TRUE;
    manager.CloseGestureInfoHandle(handle);
    return FALSE;
}

BOOL CRuzaGestureBase::DispatchGesture(CWnd* window, const CPoint& point) {
    const ULONGLONG arguments = info->ullArguments;
    switch (info->dwID) {
    case GID_ZOOM: {
        // A zoom before its start distance is known is not reported.
        const DWORD start = (DWORD)savedArguments, now = (DWORD)arguments;
        // The TRUE returned here still lets ProcessGestureEvent store the distance, so the next
        // zoom message has a start.
        if (start == 0) return TRUE;
        // A distance that grows from 200 to 300 gives the factor 1.5.
        return !OnZoomGesture(point, (double)now / start);
    }
    case GID_PAN: {
        HWND hwnd = window != NULL ? window->GetSafeHwnd() : NULL;
        CRuzaGestureManager& manager = GetGestureManager();
        if (info->dwFlags & GF_BEGIN)
            manager.BeginPanningFeedback(hwnd);
        else if (info->dwFlags & GF_END)
            manager.EndPanningFeedback(hwnd, TRUE);
        CSize overPan(0, 0);
        // lastPoint still holds the previous position here, so the handler gets both ends of the
        // step.
        const BOOL passOn = !OnPanGesture(lastPoint, point, overPan);
        if (overPan.cx != 0 || overPan.cy != 0)
            manager.UpdatePanningFeedback(hwnd, overPan.cx, overPan.cy, (info->dwFlags & GF_INERTIA) != 0);
        return passOn;
    }
    case GID_ROTATE: {
        if (info->dwFlags & GF_BEGIN) return TRUE;
        const double angle = ((savedArguments - arguments) & 0xFFFF) / 65535.0 * 4 * kGesturePi - kTwoPi;
        return !OnRotateGesture(point, angle);
    }
    case GID_TWOFINGERTAP: return !OnTwoFingerTapGesture(point);
    case GID_PRESSANDTAP: return !OnPressAndTapGesture(point, (long)(LONG)(DWORD)arguments);
    default: return TRUE;
    }
}
