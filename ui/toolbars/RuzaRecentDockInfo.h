// Where a control bar was last docked and floating, so that it can go back
// there: its floating rectangle, the frame edge, row and dock bar it was
// docked in, and the container nodes of its docked and floating groups.
// The bars it is given are docking panes, its slider docking's slider.
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "core/object.h"
#include "core/types.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CRuzaBaseControlBar;
class CRuzaControlBar;

// One half (docked or floating) of a bar's recent container position. The
// record counts itself in the reference counts of the nodes it names.
class CRuzaRecentContainerInfo : public CObject {
public:
    CRuzaRecentContainerInfo();
    ~CRuzaRecentContainerInfo() override;

    // Remembers the node that holds the bar (or tabbedBar, when given),
    // the bar's window rectangle and its share; the node it named before
    // loses its reference.
    virtual void StoreDockInfo(CRuzaDockNode* container, CRuzaControlBar* bar, CRuzaControlBar* tabbedBar = NULL);
    // Takes src's nodes (counted), rectangle, share and bar list; the
    // left-bar flag stays.
    virtual void SetInfo(const CRuzaRecentContainerInfo& src);

    // Copies every member without touching the reference counts (as the
    // bars' state copy relies on; kept on purpose).
    CRuzaRecentContainerInfo& operator=(const CRuzaRecentContainerInfo& src);
    CRuzaRecentContainerInfo(const CRuzaRecentContainerInfo&) = delete;

    CRuzaDockNode* m_pRecentBarContainer;
    CRect m_rectDockedRect;          // client coordinates of the dock site or mini frame
    int m_nRecentPercent;
    BOOL m_bIsRecentLeftBar;
    CList<HWND, HWND> m_lstRecentListOfBars;
    CRuzaDockNode* m_pRecentTabContainer;

private:
    // Drops one reference of a node (a node marked as disposed is left
    // alone) and clears the pointer.
    static void ReleaseNode(CRuzaDockNode*& node);
};

class CRuzaRecentDockInfo : public CObject {
public:
    explicit CRuzaRecentDockInfo(CRuzaControlBar* owner = NULL);
    ~CRuzaRecentDockInfo() override = default;

    // Stores the owning docking bar's place: in its mini frame when it
    // floats, in its docked group when it (or tabbedBar) has a default
    // slider, else its floating half is reset.
    virtual void StoreDockInfo(CRuzaDockNode* container, CRuzaControlBar* tabbedBar = NULL);
    // docked: src's frame edge, default slider and docked half (counted);
    // else src's floating rectangle, mini frame and floating half.
    virtual void SetInfo(BOOL docked, const CRuzaRecentDockInfo& src);

    // Takes every position of the other record without reference counts;
    // the owner stays.
    CRuzaRecentDockInfo& operator=(const CRuzaRecentDockInfo& other);
    CRuzaRecentDockInfo(const CRuzaRecentDockInfo&) = delete;

    CRuzaControlBar* GetOwner() const { return m_pOwner; }

    // docked TRUE: the docked half; FALSE: the floating half.
    CRuzaRecentContainerInfo& GetInfo(BOOL docked) { return docked ? m_recentDockedInfo : m_recentFloatingInfo; }
    const CRuzaRecentContainerInfo& GetInfo(BOOL docked) const {
        return docked ? m_recentDockedInfo : m_recentFloatingInfo;
    }
    CRuzaDockNode* GetRecentContainer(BOOL docked) const { return GetInfo(docked).m_pRecentBarContainer; }
    CRuzaDockNode* GetRecentTabContainer(BOOL docked) const { return GetInfo(docked).m_pRecentTabContainer; }
    const CRect& GetRecentDockedRect(BOOL docked) const { return GetInfo(docked).m_rectDockedRect; }
    void SetRecentDockedRect(BOOL docked, const CRect& rect) { GetInfo(docked).m_rectDockedRect = rect; }
    int GetRecentDockedPercent(BOOL docked) const { return GetInfo(docked).m_nRecentPercent; }
    BOOL IsRecentLeftBar(BOOL docked) const { return GetInfo(docked).m_bIsRecentLeftBar; }
    const CList<HWND, HWND>& GetRecentListOfBars(BOOL docked) const { return GetInfo(docked).m_lstRecentListOfBars; }
    void SaveListOfRecentBars(const CList<HWND, HWND>& list, BOOL docked);
    // The slider window behind the stored handle, or NULL.
    CRuzaBaseControlBar* GetRecentDefaultSlider() const;

    // The dock bar and row the bar was docked in. The row is named by its
    // address and its serial: a row deleted since is never taken for a
    // new row made at the same address. The dock bar is named by its
    // address and window: one destroyed since counts as none.
    void SetRecentDock(CRuzaDockEdge* dockBar, CRuzaDockRow* row);
    CRuzaDockEdge* GetRecentDockBar() const;
    // The recent row when it is still a row of dockBar; NULL otherwise.
    CRuzaDockRow* GetRecentRowIn(CRuzaDockEdge* dockBar) const;

    // Where the bar last floated (screen).
    const CRect& GetRecentFloatingRect() const { return m_rectRecentFloatingRect; }
    void SetRecentFloatingRect(const CRect& rect) { m_rectRecentFloatingRect = rect; }
    // The frame edge (CBRS_ALIGN_...) and the row it was docked in.
    DWORD GetRecentAlignment() const { return m_dwRecentAlignmentToFrame; }
    void SetRecentAlignment(DWORD alignment) { m_dwRecentAlignmentToFrame = alignment; }
    int GetRecentRowIndex() const { return m_nRecentRowIndex; }
    void SetRecentRowIndex(int index) { m_nRecentRowIndex = index; }
    void SetRecentDefaultSlider(HWND slider) { m_hRecentDefaultSlider = slider; }
    // The mini frame it floated in last; NULL when it was docked.
    HWND GetRecentMiniFrame() const { return m_hRecentMiniFrame; }

private:
    friend class CRuzaDockingTestPeer;

    CRect m_rectRecentFloatingRect;
    DWORD m_dwRecentAlignmentToFrame;
    int m_nRecentRowIndex;
    CRuzaDockEdge* m_pRecentDockBar;
    CRuzaDockRow* m_pRecentDockBarRow;
    int m_nRecentTabNumber;  // set here only; nothing reads it
    HWND m_hRecentDefaultSlider;
    HWND m_hRecentMiniFrame;
    CRuzaRecentContainerInfo m_recentDockedInfo;
    CRuzaRecentContainerInfo m_recentFloatingInfo;

    CRuzaControlBar* m_pOwner;
    CRuzaWindowGuard m_recentDockBarGuard;  // m_pRecentDockBar and its window when stored
    unsigned m_nRecentRowSerial;   // the serial of m_pRecentDockBarRow when stored
};
