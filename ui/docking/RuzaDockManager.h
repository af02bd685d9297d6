// Docks the control bars of one frame: its dock bars, the floating mini
// frames and smart docking.
#pragma once

#include "core/cstring.h"
#include "core/object.h"

class CFrameWnd;
class CRuzaSmartDockingManager;

class CRuzaDockManager : public CObject {
public:
    CRuzaDockManager();
    // Deletes the smart-docking manager.
    ~CRuzaDockManager() override;

    // Sets the default docking mode of every dock manager; mode 128 is
    // stored as 129 and then also keeps the value.
    static void SetDockingMode(int mode, int value = 0);
    static int GetDockingMode() { return m_dockModeGlobal; }
    static int GetSmartDockingValue() { return m_nSmartDockingValue; }

    CFrameWnd* GetDockSiteFrameWnd() const { return m_pParentWnd; }

    // Smart docking in progress: NULL when not active.
    CRuzaSmartDockingManager* m_pSDManager;
    CFrameWnd* m_pParentWnd;

    // The smart-docking markers are rebuilt when next shown.
    static BOOL m_bSDParamsModified;
    // Docking sensitivity in pixels.
    static int m_nDockSensitivity;
    // Read by the expected-rect computation and the mini frame; never set.
    static BOOL m_bIgnoreEnabledAlignment;
    // ForceAdjustLayout does nothing without it unless forced.
    static BOOL m_bForceAdjustLayout;
    // Set while a layout is restored: bars report their stored visibility.
    static BOOL m_bRestoringDockState;
    // Registry sections of the bar bases' state.
    static const CString m_strBaseControlBarsSection;  // "RuzaBaseControlBars"
    static const CString m_strControlBarsSection;      // "RuzaControlBars"

private:
    static int m_dockModeGlobal;
    static int m_nSmartDockingValue;
};
