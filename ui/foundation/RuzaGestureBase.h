// The second base of the layer's windows: turns WM_GESTURE into calls of
// five virtual operations, each FALSE (not handled) here.
#pragma once

#include "core/geometry.h"
#include "user/gesture.h"

class CWnd;

class CRuzaGestureBase {
public:
    CRuzaGestureBase() {}
    virtual ~CRuzaGestureBase();
    CRuzaGestureBase(const CRuzaGestureBase&) = delete;
    CRuzaGestureBase& operator=(const CRuzaGestureBase&) = delete;

    virtual BOOL OnZoomGesture(const CPoint& center, double factor) { return FALSE; }
    virtual BOOL OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) { return FALSE; }
    virtual BOOL OnRotateGesture(const CPoint& center, double angle) { return FALSE; }
    virtual BOOL OnTwoFingerTapGesture(const CPoint& point) { return FALSE; }
    virtual BOOL OnPressAndTapGesture(const CPoint& point, long delta) { return FALSE; }

    // Handles one WM_GESTURE; TRUE means the window passes the message on
    // to default processing (which then closes the gesture handle).
    BOOL ProcessGestureEvent(CWnd* window, WPARAM wParam, LPARAM lParam);

    CPoint GetLastPoint() const { return lastPoint; }
    ULONGLONG GetSavedArguments() const { return savedArguments; }

private:
    // Dispatches one gesture; TRUE when it was not handled.
    BOOL DispatchGesture(CWnd* window, const CPoint& point);

    GESTUREINFO* info = NULL;  // allocated on first use
    CPoint lastPoint{-1, -1};
    ULONGLONG savedArguments = 0;
};
