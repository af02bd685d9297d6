// The late-bound gesture and panning-feedback entry points of the system.
// Each call answers FALSE when its entry point is missing.
#pragma once

#include "user/gesture.h"
#include "user/uxtheme.h"

class CRuzaGestureConfig;

class CRuzaGestureManager {
public:
    CRuzaGestureManager();
    CRuzaGestureManager(const CRuzaGestureManager&) = delete;
    CRuzaGestureManager& operator=(const CRuzaGestureManager&) = delete;

    // Binds (again) the USER32 gesture group and the theme panning group.
    void BindEntryPoints();

    BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info);
    BOOL CloseGestureInfoHandle(HGESTUREINFO handle);
    BOOL SetGestureConfig(HWND hwnd, CRuzaGestureConfig& config);
    BOOL BeginPanningFeedback(HWND hwnd);
    BOOL EndPanningFeedback(HWND hwnd, BOOL animate);
    BOOL UpdatePanningFeedback(HWND hwnd, LONG x, LONG y, BOOL inInertia);

private:
    HMODULE user32Module = NULL;
    HMODULE themeModule = NULL;
    PFN_GetGestureInfo getGestureInfo = NULL;
    PFN_CloseGestureInfoHandle closeGestureInfoHandle = NULL;
    PFN_SetGestureConfig setGestureConfig = NULL;
    PFN_GetGestureConfig getGestureConfig = NULL;  // bound, never called
    PFN_BeginPanningFeedback beginPanningFeedback = NULL;
    PFN_EndPanningFeedback endPanningFeedback = NULL;
    PFN_UpdatePanningFeedback updatePanningFeedback = NULL;
};

// The one instance, made on first use; its modules are never freed.
CRuzaGestureManager& GetGestureManager();
