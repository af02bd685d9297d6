// The floating frame that holds a group of docking bars side by side.
#pragma once

#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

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
    DECLARE_MESSAGE_MAP()

private:
    CRuzaBarContainerManager m_barContainerManager;
    [[maybe_unused]] HWND m_hWndLastFocused;  // kept with the frame; no bar reads it yet
};
