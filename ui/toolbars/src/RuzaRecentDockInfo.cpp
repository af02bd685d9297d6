/*
 * Remembers where a control bar last stood, with one half for its docked place and one for its
 * floating place. StoreDockInfo on the record picks the half from the bar's present state and lets
 * that half note the node, rectangle and split share. Windows are kept as handles and looked up
 * again on use, because they may be destroyed in between. The dock edge and row are pointers
 * checked by a window guard and a serial number before they are handed out.
 */
#include "ui/toolbars/RuzaRecentDockInfo.h"

#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaDockPlaces.h"

// ---------------------------------------------------------------- one half

CRuzaRecentContainerInfo::CRuzaRecentContainerInfo()
    : m_pRecentBarContainer(NULL),
      m_rectDockedRect(0, 0, 30, 30),
      m_nRecentPercent(50),
      m_bIsRecentLeftBar(TRUE),
      m_pRecentTabContainer(NULL) {
}

CRuzaRecentContainerInfo::~CRuzaRecentContainerInfo() = default;

// A disposed node is only forgotten, without giving the reference back. The caller's pointer is
// cleared either way.
void CRuzaRecentContainerInfo::ReleaseNode(CRuzaDockNode*& node) {
    if (node != NULL && !node->IsNodeDisposed())
        node->ReleaseNodeRef();
    node = NULL;
}

// Keeps the node as tab container when a tabbed bar is given and as bar container otherwise, and
// clears the other, so at most one is set afterwards. The rectangle is in screen coordinates; the
// record's StoreDockInfo converts it.
void CRuzaRecentContainerInfo::StoreDockInfo(CRuzaDockNode* node, CRuzaControlBar* bar, CRuzaControlBar* tabbedBar) {
    CRuzaControlBar* subject = tabbedBar != NULL ? tabbedBar : bar;
    if (node != NULL) {
        // The reference is taken before the old ones are released, so storing the same node again
        // cannot drop its last reference.
        node->AddNodeRef();
        m_bIsRecentLeftBar = node->IsNodeLeftBar(subject);
    }
    ReleaseNode(m_pRecentBarContainer);
    ReleaseNode(m_pRecentTabContainer);
    if (bar != NULL && bar->GetSafeHwnd() != NULL)
        bar->GetWindowRect(m_rectDockedRect);
    if (tabbedBar != NULL)
        m_pRecentTabContainer = node;
    else
        m_pRecentBarContainer = node;
    // If the subject is no dock pane, the earlier share stays.
    if (const CRuzaDockPane* pane = CRuzaDockPane::FromWnd(subject))
        m_nRecentPercent = pane->GetPaneSplitShare();
}

void CRuzaRecentContainerInfo::SetInfo(const CRuzaRecentContainerInfo& src) {
    // As in StoreDockInfo, the new reference comes first, in case both sides hold the same node.
    if (src.m_pRecentBarContainer != NULL)
        src.m_pRecentBarContainer->AddNodeRef();
    ReleaseNode(m_pRecentBarContainer);
    m_pRecentBarContainer = src.m_pRecentBarContainer;
    m_rectDockedRect = src.m_rectDockedRect;
    m_nRecentPercent = src.m_nRecentPercent;
    if (src.m_pRecentTabContainer != NULL)
        src.m_pRecentTabContainer->AddNodeRef();
    ReleaseNode(m_pRecentTabContainer);
    m_pRecentTabContainer = src.m_pRecentTabContainer;
    m_lstRecentListOfBars.RemoveAll();
    // AddTail takes a non-const list but only reads it, so the cast leaves src unchanged.
    m_lstRecentListOfBars.AddTail(const_cast<CList<HWND, HWND>*>(&src.m_lstRecentListOfBars));
}

CRuzaRecentContainerInfo& CRuzaRecentContainerInfo::operator=(const CRuzaRecentContainerInfo& src) {
    // Without this test, RemoveAll would empty the very list that is copied next.
    if (this == &src)
        return *this;
    m_pRecentBarContainer = src.m_pRecentBarContainer;
    m_rectDockedRect = src.m_rectDockedRect;
    m_nRecentPercent = src.m_nRecentPercent;
    m_bIsRecentLeftBar = src.m_bIsRecentLeftBar;
    m_pRecentTabContainer = src.m_pRecentTabContainer;
    m_lstRecentListOfBars.RemoveAll();
    m_lstRecentListOfBars.AddTail(const_cast<CList<HWND, HWND>*>(&src.m_lstRecentListOfBars));
    return *this;
}

// ---------------------------------------------------------------- the record

CRuzaRecentDockInfo::CRuzaRecentDockInfo(CRuzaControlBar* owner)
    : m_rectRecentFloatingRect(10, 10, 110, 110),
      m_dwRecentAlignmentToFrame(CBRS_ALIGN_LEFT),
      m_nRecentRowIndex(0),
      m_pRecentDockBar(NULL),
      m_pRecentDockBarRow(NULL),
      m_nRecentTabNumber(-1),
      m_hRecentDefaultSlider(NULL),
      m_hRecentMiniFrame(NULL),
      m_pOwner(owner),
      m_nRecentRowSerial(0) {
}

// A bar in a mini frame updates the floating half, and one whose pane has a default slider the
// docked half. In any other case the mini frame and the floating nodes are forgotten, and the
// docked half stays as it was.
void CRuzaRecentDockInfo::StoreDockInfo(CRuzaDockNode* container, CRuzaControlBar* tabbedBar) {
    CRuzaDockPane* pane = CRuzaDockPane::FromWnd(m_pOwner);
    CRuzaControlBar* bar = pane != NULL ? pane->GetPaneBar() : NULL;
    if (bar == NULL)
        return;
    if (CRuzaFloatFrame* floating = bar->GetParentMiniFrame(TRUE)) {
        CWnd* miniFrame = floating->GetFloatWnd();
        // Read before it is overwritten, so the frame the bar came from can still be found below.
        const HWND previous = m_hRecentMiniFrame;
        m_hRecentMiniFrame = miniFrame->GetSafeHwnd();
        m_recentFloatingInfo.StoreDockInfo(container, bar, tabbedBar);
        // The bar's rectangle becomes relative to the mini frame, while the frame's own rectangle
        // stays in screen coordinates.
        miniFrame->ScreenToClient(m_recentFloatingInfo.m_rectDockedRect);
        miniFrame->GetWindowRect(m_rectRecentFloatingRect);
        // The frame the bar left may have become empty: it checks itself.
        if (CRuzaFloatFrame* left = CRuzaFloatFrame::FromWnd(CWnd::FromHandlePermanent(previous)))
            left->PostCheckEmpty();
        return;
    }
    // Docked in a group: the docked half, and the way back through the
    // group's slider and the edge it stands on.
    const CRuzaDockPane* holder = CRuzaDockPane::FromWnd(tabbedBar != NULL ? tabbedBar : bar);
    if (CRuzaBaseControlBar* slider = holder != NULL ? holder->GetPaneDefaultSlider() : NULL) {
        m_recentDockedInfo.StoreDockInfo(container, bar, tabbedBar);
        if (CWnd* site = bar->GetDockSiteFrameWnd())
            site->ScreenToClient(m_recentDockedInfo.m_rectDockedRect);
        m_hRecentDefaultSlider = slider->GetSafeHwnd();
        m_dwRecentAlignmentToFrame = slider->GetCurrentAlignment();
        return;
    }
    m_hRecentMiniFrame = NULL;
    m_recentFloatingInfo.StoreDockInfo(NULL, bar, NULL);
}

// Copies one half with its handle and placement, and leaves the other half, the dock edge, the row
// and the tab number alone.
void CRuzaRecentDockInfo::SetInfo(BOOL docked, const CRuzaRecentDockInfo& src) {
    if (docked) {
        m_dwRecentAlignmentToFrame = src.m_dwRecentAlignmentToFrame;
        m_hRecentDefaultSlider = src.m_hRecentDefaultSlider;
        m_recentDockedInfo.SetInfo(src.m_recentDockedInfo);
    } else {
        m_rectRecentFloatingRect = src.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = src.m_hRecentMiniFrame;
        m_recentFloatingInfo.SetInfo(src.m_recentFloatingInfo);
    }
}

CRuzaRecentDockInfo& CRuzaRecentDockInfo::operator=(const CRuzaRecentDockInfo& other) {
    if (this == &other)
        return *this;
    m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
    m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
    m_nRecentRowIndex = other.m_nRecentRowIndex;
    m_pRecentDockBar = other.m_pRecentDockBar;
    m_pRecentDockBarRow = other.m_pRecentDockBarRow;
    // The guard and the serial must travel with the two pointers, since the getters test the
    // pointers against them.
    m_recentDockBarGuard = other.m_recentDockBarGuard;
    m_nRecentRowSerial = other.m_nRecentRowSerial;
    m_nRecentTabNumber = other.m_nRecentTabNumber;
    m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
    m_hRecentMiniFrame = other.m_hRecentMiniFrame;
    m_recentDockedInfo = other.m_recentDockedInfo;
    m_recentFloatingInfo = other.m_recentFloatingInfo;
    return *this;
}

// Replaces the list of the chosen half. The list passed in must not be that same list, as it is
// emptied first.
void CRuzaRecentDockInfo::SaveListOfRecentBars(const CList<HWND, HWND>& list, BOOL docked) {
    CList<HWND, HWND>& own = GetInfo(docked).m_lstRecentListOfBars;
    own.RemoveAll();
    own.AddTail(const_cast<CList<HWND, HWND>*>(&list));
}

// FromHandlePermanent finds only windows that still have a permanent object, so a destroyed
// slider's handle leads to no stale pointer.
CRuzaBaseControlBar* CRuzaRecentDockInfo::GetRecentDefaultSlider() const {
    CRuzaDockSlider* slider = CRuzaDockSlider::FromWnd(CWnd::FromHandlePermanent(m_hRecentDefaultSlider));
    return slider != NULL ? slider->GetSliderBar() : NULL;
}

void CRuzaRecentDockInfo::SetRecentDock(CRuzaDockEdge* dockBar, CRuzaDockRow* row) {
    m_pRecentDockBar = dockBar;
    m_recentDockBarGuard = CRuzaWindowGuard(dockBar != NULL ? dockBar->GetEdgeBar() : NULL);
    m_pRecentDockBarRow = row;
    // The serial tells this row from a later one that happens to be allocated at the same address.
    m_nRecentRowSerial = row != NULL ? row->GetRowSerial() : 0;
}

CRuzaDockEdge* CRuzaRecentDockInfo::GetRecentDockBar() const {
    // The bar stored with its window, while that window is still its own.
    // Compared only, never followed: the bar may be gone.
    if (m_pRecentDockBar == NULL)
        return NULL;
    return m_recentDockBarGuard.GetLiveWindow() != NULL ? m_pRecentDockBar : NULL;
}

// The stored row pointer is not followed here; the edge looks for a row matching both pointer and
// serial. Without an edge or a stored row the result is NULL.
CRuzaDockRow* CRuzaRecentDockInfo::GetRecentRowIn(CRuzaDockEdge* dockBar) const {
    if (dockBar == NULL || m_pRecentDockBarRow == NULL)
        return NULL;
    return dockBar->FindEdgeRowBySerial(m_pRecentDockBarRow, m_nRecentRowSerial);
}
