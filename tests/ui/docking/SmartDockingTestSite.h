// A frame for smart docking markers and a manager made over it, as several
// docking tests set them up.
#pragma once
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/frames/RuzaFrameWnd.h"

namespace dockingtest {

// A visible popup frame that deletes itself with its window; NULL when it
// could not be made.
inline CRuzaFrameWnd* MakeMarkersFrame(LPCTSTR title = L"markers") {
    auto* frame = new CRuzaFrameWnd;
    if (!frame->Create(NULL, title, WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500))) {
        delete frame;
        return nullptr;
    }
    return frame;
}

// The manager made for the frame, docking over its client area.
inline void CreateOver(CRuzaSmartDockingManager& manager, CRuzaFrameWnd* frame) {
    manager.Create(frame);
    CRect client;
    frame->GetClientRect(client);
    manager.SetDockArea(client);
}

// The smart docking settings a test changes (layered markers allowed, alpha
// markers, the docking mode and its smart value), set back as they were
// when it ends, however it ends.
class SmartSettingsKept {
public:
    SmartSettingsKept()
        : layered_(CRuzaSmartDockingParams::m_bLayeredAllowed), alpha_(SmartDockingParams.m_bIsAlphaMarkers),
          mode_(CRuzaDockManager::GetDockingMode()), smartValue_(CRuzaDockManager::GetSmartDockingValue()) {}
    ~SmartSettingsKept() {
        CRuzaSmartDockingParams::m_bLayeredAllowed = layered_;
        SmartDockingParams.m_bIsAlphaMarkers = alpha_;
        CRuzaDockManager::SetDockingMode(128, smartValue_);
        CRuzaDockManager::SetDockingMode(mode_);
    }
    SmartSettingsKept(const SmartSettingsKept&) = delete;
    SmartSettingsKept& operator=(const SmartSettingsKept&) = delete;

private:
    BOOL layered_;
    BOOL alpha_;
    int mode_;
    int smartValue_;
};

}  // namespace dockingtest
