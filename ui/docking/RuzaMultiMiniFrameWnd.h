// The floating frame that holds a group of docking bars side by side.
#pragma once

#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaBaseTabbedBar;
class CRuzaControlBar;
class CRuzaDockingControlBar;

class CRuzaMultiMiniFrameWnd : public CRuzaMiniFrameWnd {
    DECLARE_SERIAL(CRuzaMultiMiniFrameWnd)
public:
    CRuzaMultiMiniFrameWnd();
    ~CRuzaMultiMiniFrameWnd() override = default;

    // Every bar of the group may be attached as a tab.
    BOOL CanBeTabbed() const override;
    int GetControlBarCount() const override;
    int GetVisibleBarCount() const override;
    // The hosted bar, else the group's first visible bar, else its first bar.
    CRuzaBaseControlBar* GetControlBar() const override;
    CRuzaBaseControlBar* GetFirstVisibleBar() const override;

    // Some pane of the group and the target accept each other.
    BOOL CanBeAttachedTo(CRuzaBaseControlBar* target) const override;
    // Where a dragged bar would go in the group (empty while rolled up).
    void GetCaptionButtonsRect(CRuzaBaseControlBar* dragged, CPoint point, CRect& rect, BOOL& onCaption,
                               CRuzaBaseControlBar* target) override;
    // Every visible pane becomes a tabbed document.
    void ConvertToTabbedDocument() override;
    // An empty group takes the bar as its first bar.
    void AddControlBar(CRuzaBaseControlBar* bar) override;
    // The bar leaves the group; an emptied frame checks itself later.
    BOOL RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty = FALSE,
                          BOOL hideWhenEmpty = FALSE) override;
    void ReplaceControlBar(CRuzaBaseControlBar* oldBar, CRuzaBaseControlBar* newBar) override;
    // One visible bar: its gripper goes (the caption serves); else every
    // bar shows its gripper.
    void CheckGripperVisibility() override;
    // Docks the whole group: beside a pane (1), as its tabs (2), or at a
    // frame edge. FALSE: done.
    BOOL DockFrame(int state, CWnd* target, int dockMethod) override;
    // The drop: onto a pane of another group that group takes this one,
    // else the whole group docks (as tabs when the drag showed a tab).
    CRuzaDockingControlBar* DockToTarget(BOOL* docked) override;
    // Every visible bar goes back to its recent docked place.
    void DockToRecentPos() override;
    // One visible bar: its title; else the application's name.
    void GetCaptionText(CString& text) const override;
    CRuzaBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL checkVisible) override;
    // The group fills the client area.
    void AdjustLayout() override;
    void RecalcLayout() override {}
    BOOL SaveState(LPCTSTR profile = NULL, UINT id = (UINT)-1) override;
    // Applies a loaded group: tabbed bars take back their tabs, the other
    // bars come into the frame; tabbed bars left without tabs go.
    BOOL SetDockState(CRuzaDockManager* manager) override;
    BOOL LoadState(LPCTSTR profile = NULL, UINT id = (UINT)-1) override;
    // The base frame's record, then the group's record.
    void Serialize(CArchive& ar) override;
    void StoreRecentDockSiteInfo(CRuzaBaseControlBar* bar) override;
    void StoreRecentTabRelatedInfo(CRuzaDockingControlBar* bar, CRuzaDockingControlBar* tabbedBar) override;
    // Shows the frame with a bar, hides it with the group's last one.
    void OnShowControlBar(CRuzaDockingControlBar* bar, BOOL show) override;
    void OnBarRecalcLayout() override;
    void IsRollDown() override;
    void IsRollUp() override;
    void UpdateBarFrames() override;
    void StoreRecentRect() override;
    void CloseMiniFrame() override;

    HWND GetLastFocusedBar() const { return m_hWndLastFocused; }
    void SetLastFocusedBar(HWND bar) { m_hWndLastFocused = bar; }

    // Lists the bar next to target in the group.
    BOOL InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) {
        return m_barContainerManager.InsertControlBarInList(bar, target, after);
    }

    CRuzaBarContainerManager& GetContainerManager() { return m_barContainerManager; }

    // ---- slots added here, in order
    // Takes the bars of another multi frame at the cursor; FALSE: done.
    virtual BOOL DockMultiMiniFrame(CRuzaMultiMiniFrameWnd* other, int method);
    // Docks a dragged bar into the group at the cursor; FALSE: done.
    virtual BOOL InsertDraggedBar(CRuzaDockingControlBar* bar);
    // Brings a bar back into its remembered node of this group.
    virtual BOOL DockRecentControlBar(CRuzaDockingControlBar* bar);
    // The bar leaves the group for its recent docked place.
    virtual BOOL DockBarToRecentPos(CRuzaDockingControlBar* bar);
    virtual BOOL OnDockBarAdded(CRuzaDockingControlBar* bar);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnCheckEmptyGroup(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeGroupVisualManager(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The visible bars of the group, as windows (they may go meanwhile).
    void GetVisibleBarHandles(CList<HWND, HWND>& handles) const;
    // The whole group docks at the frame edge near the cursor under a new
    // default slider (FALSE: done).
    BOOL DockGroupToEdge(CRuzaDockManager* manager, CPoint cursor, const CList<HWND, HWND>& handles,
                         CRuzaDockingControlBar* firstVisible, int dockMethod);
    // After the group docked: the emptied frame goes (or hides at its
    // floating place), a mouse drag goes on with the first pane, the layout
    // follows and every pane takes its after-dock step. FALSE: done.
    BOOL FinishGroupDock(const CList<HWND, HWND>& handles, CRuzaDockingControlBar* firstVisible,
                         CRuzaDockingControlBar* target, int dockMethod);
    void MoveToRecentFloatingRect();
    // Where a group or pane dropped at the cursor would go in this frame.
    struct DockTargetAtCursor {
        CWnd* targetWnd = NULL;
        DWORD alignment = 0;
        BOOL tabArea = FALSE;
        BOOL caption = FALSE;
    };
    // FALSE when the cursor is over no place to dock.
    BOOL FindDockTargetAtCursor(DockTargetAtCursor& found);

private:
    // The steps of SetDockState.
    void GatherLoadedTabs(CRuzaBaseTabbedBar* tabbed, CRuzaDockManager* manager, CWnd* ownerFrame);
    void TakeLoadedBar(CRuzaControlBar* bar, CWnd* ownerFrame);
    void ShowLoadedBars();

    CRuzaBarContainerManager m_barContainerManager;
    HWND m_hWndLastFocused;
};
