// Docks the control bars of one frame: its dock bars, the bars laid out
// along the frame's edges, the floating mini frames and smart docking.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"

class CFrameWnd;
class CMenu;
class CRuntimeClass;
class CRuzaBaseControlBar;
class CRuzaDockBar;
class CRuzaMiniFrameWnd;
class CRuzaSmartDockingManager;
class CWnd;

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

    // Binds the manager to its frame; always TRUE.
    BOOL Create(CFrameWnd* frame);
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pParentWnd; }

    // Creates a dock bar for every edge in alignment (CBRS_ALIGN_ bits)
    // that has none yet; FALSE when a window could not be made.
    BOOL EnableDocking(DWORD alignment);
    DWORD GetEnabledDockAlignment() const { return m_dwEnabledDockAlignment; }

    // The frame's top-level bars, in layout order (outermost first).
    BOOL AddControlBar(CRuzaBaseControlBar* bar, BOOL tail = TRUE, BOOL autoHide = FALSE,
                       BOOL insertBeforeFloating = FALSE);
    BOOL InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after = TRUE);
    void RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE, CRuzaBaseControlBar* replacement = NULL);
    const CObList& GetControlBars() const { return m_lstControlBars; }

    // Mini frames register while their window exists.
    void AddMiniFrame(CRuzaMiniFrameWnd* frame);
    void RemoveMiniFrame(CRuzaMiniFrameWnd* frame);
    const CObList& GetMiniFrames() const { return m_lstMiniFrames; }

    // The bar under the screen point (its window grown by sensitivity
    // unless exactBar), of barClass when given; NULL when none.
    virtual CRuzaBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar = FALSE,
                                                     CRuntimeClass* barClass = NULL, BOOL checkVisible = FALSE,
                                                     const CRuzaBaseControlBar* exclude = NULL) const;
    // Whether the point is near an enabled edge of the docking area (the
    // outer area first); alignment gets the edge.
    BOOL IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    // The bar with that control id, docked, listed or (searchMiniFrames)
    // floating; NULL when none.
    virtual CRuzaBaseControlBar* FindBarByID(UINT id, BOOL searchMiniFrames = TRUE) const;
    // The first (fromHead) or last dock bar whose alignment is
    // alignment & 0xF000. (Called "FindDockBar" by the bars.)
    virtual CRuzaDockBar* FindControlBarByID(DWORD alignment, BOOL fromHead = TRUE) const;
    // Docks the bar into the first dock bar of that id (any when 0) that
    // takes it, at rect (screen) when given.
    virtual void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL);
    // A dragged mini frame moved: docks its bar when it comes near a dock
    // bar it may dock to. TRUE when the frame keeps floating.
    virtual BOOL OnMoveMiniFrame(CRuzaMiniFrameWnd* frame);

    // Places every listed bar along the frame's edges.
    virtual void AdjustDockingLayout(HDWP hdwp = NULL);
    virtual void RecalcFrameLayout(BOOL notify = TRUE);
    // The area left inside the docked bars, and inside the dock bars only
    // (frame client coordinates).
    const CRect& GetInnerDockRect() const { return m_rectDockBarBounds; }
    const CRect& GetOuterDockRect() const { return m_rectOuterEdgeBounds; }

    // The bars menu: every bar that is listed in it and can be closed.
    void EnableControlBarsMenu(BOOL enable = TRUE) { m_bControlBarsMenuEnabled = enable; }
    BOOL IsControlBarsMenuEnabled() const { return m_bControlBarsMenuEnabled; }
    void BuildControlBarsMenu(CMenu& menu, BOOL toolbarsOnly) const;
    // Shows the bars menu at the screen point and toggles the chosen bar;
    // FALSE when the menu is off.
    BOOL OnControlBarContextMenu(CPoint point);

    // Every bar's own state under the profile (index -1: its control id).
    BOOL SaveState(LPCTSTR profile = NULL, UINT id = (UINT)-1);
    BOOL LoadState(LPCTSTR profile = NULL, UINT id = (UINT)-1);
    // Every bar that can dock goes back to where its state says.
    void SetDockState();

    // Smart docking in progress: NULL when not active.
    CRuzaSmartDockingManager* m_pSDManager;
    CFrameWnd* m_pParentWnd;

    // The smart-docking markers are rebuilt when next shown.
    static BOOL m_bSDParamsModified;
    // Docking sensitivity in pixels.
    static int m_nDockSensitivity;
    // How long (ms) a dragged toolbar rests near a dock bar before it docks.
    static UINT m_nToolbarDockDelay;
    // Read by the expected-rect computation and the mini frame; never set.
    static BOOL m_bIgnoreEnabledAlignment;
    // ForceAdjustLayout does nothing without it unless forced.
    static BOOL m_bForceAdjustLayout;
    // Set while a layout is restored: bars report their stored visibility.
    static BOOL m_bRestoringDockState;
    // Docked bars are kept at their minimum size (off unless set).
    static BOOL m_bMinSizeHandling;
    // While set, no dock manager lays its frame out.
    static BOOL m_bLayoutSuspended;
    // Registry sections of the bar bases' state.
    static const CString m_strBaseControlBarsSection;  // "RuzaBaseControlBars"
    static const CString m_strControlBarsSection;      // "RuzaControlBars"

private:
    // The bar's rectangle laid against the edge of area it docks to.
    static void FitBarRect(CRect& rect, DWORD alignment, const CRect& area, BOOL clamp);
    CRuzaBaseControlBar* FindListedBarByID(UINT id) const;
    // The bars that keep a state: docked in the dock bars, or floating.
    void CollectStateBars(CObList& bars) const;

    CObList m_lstControlBars;
    CObList m_lstMiniFrames;
    // The docking a dragged frame waits for: it docks only after the
    // cursor rested near the same target for the dock delay.
    CRuzaBaseControlBar* m_pPendingTarget;
    int m_nPendingStatus;
    DWORD m_dwPendingSince;
    CRect m_rectDockBarBounds;
    CRect m_rectOuterEdgeBounds;
    DWORD m_dwEnabledDockAlignment;
    BOOL m_bEnableAdjustLayout;
    BOOL m_bAdjustingBarLayout;
    BOOL m_bInRecalcLayout;
    BOOL m_bControlBarsMenuEnabled;

    static int m_dockModeGlobal;
    static int m_nSmartDockingValue;
};
