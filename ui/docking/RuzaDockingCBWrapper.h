// A docking bar whose whole client area is one wrapped window: a plain
// window added to a tabbed bar as a detachable tab. The wrapper keeps its
// window text (the bar's name) with the bar's registry state.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaDockingCBWrapper : public CRuzaDockingControlBar, public CRuzaTabWrapper {
    DECLARE_SERIAL(CRuzaDockingCBWrapper)
public:
    CRuzaDockingCBWrapper();
    ~CRuzaDockingCBWrapper() override = default;

    // The name under the wrapper's own key, then the docking bar's state
    // (also when the wrapper's key is missing).
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;

    // Makes the wrapper the window's parent; a bar passes on its enabled
    // sides, recent visibility, restored flag and recent docked rectangle,
    // any other window docks anywhere. Always TRUE.
    virtual BOOL SetWrappedWnd(CWnd* wnd);
    virtual CWnd* GetWrappedWnd() const { return m_pWnd; }
    // The rectangle a wrapper is created with, (30, 30, 180, 180).
    const CRect& GetRecentFloatingRect() const { return m_rectRecentFloating; }
    // A wrapper made by a tab window (or any wrapper made with new and
    // handed over) deletes itself once its window is gone.
    void SetDeleteWithWindow(BOOL on) { m_bDeleteWithWindow = on; }
    BOOL IsDeleteWithWindow() const { return m_bDeleteWithWindow; }

    // The wrapper's key for a profile path (BuildStateKey with its name).
    static CString BuildWrapperKey(LPCTSTR path, int index, UINT id, int defaultIndex);

    // Texts the docking files make at start-up.
    static const CString m_strDockManagersSection;  // "RuzaDockManagers"
    static const CString m_strWrapperSection;       // "RuzaControlBars"
    static const CString m_strRebarKeyFormat;       // "RuzaRebar-%ld" (rebars keep no band layout)
    static const CString m_strRebarBandInfo;        // "RBI"
    static const CString m_strRebarIds;             // "IDs"
    static const CString m_strRebarLocked;          // "Locked"

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CRect m_rectRecentFloating;       // (30, 30, 180, 180): the rectangle a tab window creates it with
    DWORD m_dwDefaultAlignment;       // sides for a wrapped window that is not a bar
    CWnd* m_pWnd = NULL;              // the window shown in the wrapper
    BOOL m_bDeleteWithWindow = FALSE;  // delete the object after WM_NCDESTROY
};
