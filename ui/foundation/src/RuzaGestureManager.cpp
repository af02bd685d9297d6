/*
 * Gives access to the gesture and panning-feedback functions of Windows, which are looked up by
 * name at run time instead of being linked. The constructor binds the entry points once, and the
 * wrappers forward to them or return FALSE when a pointer is null. Callers of GetGestureManager
 * share one instance.
 */
#include "ui/foundation/RuzaGestureManager.h"

#include "core/module.h"
#include "ui/foundation/RuzaGestureConfig.h"
#include "ui/foundation/RuzaLateBinding.h"

// Built on the first call. No destructor runs at exit, so code that still runs then can use it.
CRuzaGestureManager& GetGestureManager() {
    static CRuzaGestureManager* manager = new CRuzaGestureManager;  // lives until exit
    return *manager;
}

CRuzaGestureManager::CRuzaGestureManager() { BindEntryPoints(); }

void CRuzaGestureManager::BindEntryPoints() {
    user32Module = ::LoadLibrary(L"USER32.DLL");
    RuzaBindEntryPoint(user32Module, "GetGestureInfo", getGestureInfo);
    RuzaBindEntryPoint(user32Module, "CloseGestureInfoHandle", closeGestureInfoHandle);
    RuzaBindEntryPoint(user32Module, "SetGestureConfig", setGestureConfig);
    RuzaBindEntryPoint(user32Module, "GetGestureConfig", getGestureConfig);
    themeModule = ::LoadLibrary(TAV_THEME_MODULE);
    RuzaBindEntryPoint(themeModule, "BeginPanningFeedback", beginPanningFeedback);
    RuzaBindEntryPoint(themeModule, "EndPanningFeedback", endPanningFeedback);
    RuzaBindEntryPoint(themeModule, "UpdatePanningFeedback", updatePanningFeedback);
}

BOOL CRuzaGestureManager::GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info) {
    // FALSE for an absent function makes ProcessGestureEvent pass the message on, as for a failed
    // read.
    return getGestureInfo != NULL ? getGestureInfo(handle, info) : FALSE;
}

BOOL CRuzaGestureManager::CloseGestureInfoHandle(HGESTUREINFO handle) {
    return closeGestureInfoHandle != NULL ? closeGestureInfoHandle(handle) : FALSE;
}

BOOL CRuzaGestureManager::SetGestureConfig(HWND hwnd, CRuzaGestureConfig& config) {
    if (setGestureConfig == NULL) return FALSE;
    // The size argument tells Windows which layout the entries have.
    return setGestureConfig(hwnd, 0, (UINT)config.GetCount(), config.GetEntries(), sizeof(GESTURECONFIG));
}

BOOL CRuzaGestureManager::BeginPanningFeedback(HWND hwnd) {
    return beginPanningFeedback != NULL ? beginPanningFeedback(hwnd) : FALSE;
}

BOOL CRuzaGestureManager::EndPanningFeedback(HWND hwnd, BOOL animate) {
    return endPanningFeedback != NULL ? endPanningFeedback(hwnd, animate) : FALSE;
}

BOOL CRuzaGestureManager::UpdatePanningFeedback(HWND hwnd, LONG x, LONG y, BOOL inInertia) {
    return updatePanningFeedback != NULL ? updatePanningFeedback(hwnd, x, y, inInertia) : FALSE;
}
