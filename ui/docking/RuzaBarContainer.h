// One node of the binary tree that arranges a group of docking bars: a
// left part and a right part, each a bar or a child node, separated by a
// slider (side by side for a vertical slider, above and below for a
// horizontal one).
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "core/object.h"
#include "core/types.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CArchive;
class CRuzaBarContainerManager;
class CRuzaDockingControlBar;
class CRuzaSlider;
class CWnd;

class CRuzaRecentContainerInfo;
class CRuzaBarContainer : public CObject, public CRuzaDockNode {
    DECLARE_DYNCREATE(CRuzaBarContainer)
public:
    // The container a recorded node is; NULL for NULL.
    static CRuzaBarContainer* Of(CRuzaDockNode* node) {
        ASSERT(node == NULL || dynamic_cast<CRuzaBarContainer*>(node) != NULL);
        return static_cast<CRuzaBarContainer*>(node);
    }
    void AddNodeRef() override { AddRef(); }
    int ReleaseNodeRef() override { return Release(); }
    BOOL IsNodeDisposed() const override { return IsDisposed(); }
    BOOL IsNodeLeftBar(const CWnd* bar) const override { return IsLeftBar(bar); }

    // What FindNode compares the object with.
    enum class NodeMatch { LeftBar = 0, RightBar = 1, Slider = 2, Node = 3 };

    CRuzaBarContainer(CRuzaBarContainerManager* manager = NULL, CRuzaDockingControlBar* leftBar = NULL,
                      CRuzaDockingControlBar* rightBar = NULL, CRuzaSlider* slider = NULL);
    // Deletes the child nodes and destroys the window of an inner slider.
    ~CRuzaBarContainer() override;

    // Screen rectangle of the node: its bars' window rectangles and its
    // child nodes' rectangles, visible ones only unless asked otherwise.
    virtual void GetContainerRect(CRect& rect, BOOL ignoreVisibility = FALSE) const;
    virtual void GetMinSize(CSize& size) const;
    virtual void GetMinSizeLeft(CSize& size) const;
    virtual void GetMinSizeRight(CSize& size) const;
    // The greatest resize step of the node's bars and child nodes; -1 when
    // none has one.
    virtual int GetResizeStep() const;
    // Gives the node's whole rectangle to the first part that is not bar
    // (left bar, right bar, left node, right node); skip does nothing.
    virtual void FillWithOtherPart(CWnd* bar, BOOL skip);
    virtual void RemoveBarFromTree(CWnd* bar);
    // Takes a bar out of the part on the side (0 left, 1 right) and gives
    // its room to the rest.
    virtual void DeleteControlBar(CWnd* bar, int side);
    // Records this node in the bar's recent dock information.
    virtual void StoreRecentDockInfo(CWnd* bar);
    // Moves the node to a new top-left corner keeping every size.
    virtual void MoveContainer(int x, int y);
    // Grows or shrinks the node along one direction (horizontal: its
    // width); side 0 moves the leading edge, 1 the trailing one. Answers
    // the delta applied.
    virtual int StretchContainer(int delta, BOOL horizontal, BOOL side, BOOL moveSlider, HDWP* hdwp);
    // Follows a move of the node's own slider; answers the offset.
    virtual int OnMoveInternalSlider(int offset, HDWP* hdwp);
    // Moves the edge of one part on the given side by delta.
    virtual void StretchPart(int delta, CWnd* bar, CRuzaBarContainer* child, BOOL horizontal, BOOL side,
                             HDWP* hdwp);
    // How much of delta the part can take on the given side.
    virtual int CalcAvailablePartDelta(int delta, CWnd* bar, CRuzaBarContainer* child, BOOL side);
    // The part of (dx, dy) that keeps the node at its minimum size, never
    // of the opposite sign.
    virtual void CalcAvailableSizeDelta(CSize& out, int dx, int dy, BOOL side);
    // Lays the node out in a client rectangle of the dock site.
    virtual void ResizeContainer(int left, int top, int right, int bottom, HDWP* hdwp, BOOL redraw);
    void ResizeContainer(const CRect& rect, HDWP* hdwp, BOOL redraw) {
        ResizeContainer(rect.left, rect.top, rect.right, rect.bottom, hdwp, redraw);
    }
    // Moves the slider-side edge of one part by delta, keeping the part's
    // minimum size.
    virtual void ResizePartOfContainer(int delta, BOOL left, HDWP* hdwp);
    // A copy that takes the visible parts; the hidden ones stay here.
    virtual CRuzaBarContainer* CopyContainer(CRuzaBarContainer* newParent);

    // The node's branch of the docking layout record.
    void Serialize(CArchive& ar) override;

    BOOL IsLeftBar(const CWnd* bar) const;
    BOOL IsEmpty() const;
    BOOL IsLeftPartEmpty(BOOL checkVisibility = FALSE) const;
    BOOL IsRightPartEmpty(BOOL checkVisibility = FALSE) const;
    BOOL IsContainerVisible() const;
    // Shows the slider of every node whose two parts are both visible and
    // hides the others.
    void CheckSliderVisibility();

    void SetBar(CRuzaDockingControlBar* bar, BOOL left);
    void SetContainer(CRuzaBarContainer* child, BOOL left);
    void SetContainerManager(CRuzaBarContainerManager* manager, BOOL recursive = FALSE);

    // Depth first (this node, left branch, right branch): the node whose
    // left bar, right bar or slider is the object, or that is the object.
    CRuzaBarContainer* FindNode(const CObject* object, NodeMatch match);
    // Replaces the target bar of a new node (its left bar when targetIsLeft)
    // by the node, in the node of this branch that holds the target.
    BOOL InsertContainer(CRuzaBarContainer* newNode, BOOL targetIsLeft);
    int GetNodeCount() const;
    // After loading: gives the bar to the first node that read its id.
    BOOL SetUpByID(int id, CRuzaDockingControlBar* bar);
    // After loading: the bar of the part whose tab-id list holds tabId.
    CRuzaDockingControlBar* FindTabbedBar(UINT tabId);
    // The ids of the tabs that were tabbed with the bar when the node was
    // read; NULL for a bar of no part.
    const CList<UINT, UINT>* GetTabIdList(const CWnd* bar) const;
    int GetTotalRefCount() const;
    // Collapses a node with fewer than two parts that nobody remembers.
    void CheckEmpty();
    // Post-order: every node below the root's children runs CheckEmpty.
    void ReleaseEmptyContainers();
    // Drops the bars the manager no longer accepts.
    void RemoveNonValidBars();
    // Stores the current split of every node as shares in percent.
    void CalcRecentPercents();
    // Re-docks a bar at its remembered place in this node; answers the
    // bar, the tabbed bar it went into, or NULL.
    CWnd* AddRecentBar(CWnd* bar);
    void WriteTabbedBar(CArchive& ar, CRuzaDockingControlBar* bar);
    CRuzaDockingControlBar* ReadTabbedBar(CArchive& ar, CList<UINT, UINT>& idList);
    int GetShare() const { return m_nPercent; }
    void SetShare(int percent) { m_nPercent = percent; }
    int GetLoadedID(BOOL left) const { return left ? m_nSavedLeftBarID : m_nSavedRightBarID; }

    // Collapsed nodes wait here until the program ends: recent-dock
    // records may still look at their disposed flag.
    static const CObList& PendingContainerDeletes();
    // Deletes the waiting nodes (at exit; tests).
    static void DeletePendingContainers();
    // Layout switches this program never sets: parts change in proportion
    // to their shares, or the left part keeps its size.
    static BOOL ProportionalPartLayout;
    static BOOL FixedLeftPartLayout;
    // How deep node records may nest when read.
    static constexpr int kMaxRecordDepth = 32;

    CRuzaDockingControlBar* GetLeftBar() const { return m_pBarLeft; }
    CRuzaDockingControlBar* GetRightBar() const { return m_pBarRight; }
    CRuzaSlider* GetSlider() const { return m_pSlider; }
    void SetSlider(CRuzaSlider* slider) { m_pSlider = slider; }
    CRuzaBarContainer* GetLeftContainer() const { return m_pLeftContainer; }
    CRuzaBarContainer* GetRightContainer() const { return m_pRightContainer; }
    CRuzaBarContainer* GetParentContainer() const { return m_pParentContainer; }
    CRuzaBarContainerManager* GetContainerManager() const { return m_pContainerManager; }
    // Split by a horizontal slider (the saved orientation without one).
    BOOL IsHorizontal() const;
    BOOL IsDisposed() const { return m_bDisposed; }
    // Records that remember the node (a bar's recent position) count
    // themselves in; the node's manager releases nodes nobody counts.
    void AddRef() { ++m_dwRefCount; }
    // Drops one count; at zero runs CheckEmpty and answers 0, else the
    // count left.
    int Release();
    int GetRefCount() const { return m_dwRefCount; }

private:
    // A stored count of bars; a negative one is refused.
    static LONG ReadBarCount(CArchive& ar);
    // Every part counts as visible while the group's default slider
    // hides the group automatically.
    BOOL IsAutoHideMode() const;
    BOOL IsPartShown(const CWnd* bar) const;
    BOOL IsChildShown(const CRuzaBarContainer* child) const;
    void AddBarMinSize(const CRuzaDockingControlBar* bar, CSize& size) const;
    // The least size of one side: its bar and, when shown, its child container.
    void GetSideMinSize(const CRuzaDockingControlBar* bar, const CRuzaBarContainer* child, CSize& size) const;
    // One part's rectangle (client coordinates of the dock site) and
    // minimum size, when it counts.
    BOOL GetPartRect(BOOL left, CRect& rect, CSize& minSize, BOOL autoHide) const;
    // Both parts' rectangles and minimum sizes, and whether each is empty
    // (of visible bars too unless auto-hidden).
    struct Parts {
        CRect leftRect;
        CRect rightRect;
        CSize leftMin;
        CSize rightMin;
        BOOL leftEmpty = FALSE;
        BOOL rightEmpty = FALSE;
    };
    Parts ReadParts(BOOL autoHide) const;
    void SerializeLoad(CArchive& ar, int depth);
    void ReadPart(CArchive& ar, BOOL left);
    CRuzaBarContainer* NewChild();
    CWnd* DockSite() const;
    // The steps of ResizeContainer.
    void ResizeOnePart(CRect target, BOOL leftPart, CSize minimum, HDWP* hdwp, BOOL redraw);
    int StoredSplitShare(BOOL horz, int wholeSize, CRect& leftRect, const CRect& rightRect) const;
    int PlaceSplit(BOOL horz, CRect target, int wholeSize, int leftSize, int stored, double& share) const;
    void MoveParts(const CRect& target, int split, int thickness, int leftShare, BOOL autoHide, HDWP* hdwp,
                   BOOL redraw);
    // The steps of AddRecentBar.
    CRect ReturningBarRect(CRuzaDockingControlBar* dockingBar, const CRuzaRecentContainerInfo& info,
                           const CRect& node, const CRect& ancestorRect, BOOL wasEmpty) const;
    CWnd* TabIntoPart(CRuzaDockingControlBar* dockingBar, BOOL wasLeft);
    BOOL MakeRoomBeside(const CRect& rect, BOOL wasLeft, CRect& other, HDWP* hdwp);
    void PushAncestorSlider(CRuzaBarContainer* ancestor, const CRect& rect, const CRect* other, HDWP* hdwp);

    CRuzaDockingControlBar* m_pBarLeft;
    CRuzaDockingControlBar* m_pBarRight;
    CRuzaSlider* m_pSlider;
    CRuzaBarContainer* m_pLeftContainer;
    CRuzaBarContainer* m_pRightContainer;
    CRuzaBarContainer* m_pParentContainer;
    CRuzaBarContainerManager* m_pContainerManager;
    int m_nPercent;  // share of the parent node
    BOOL m_bSavedSliderHorz;
    int m_dwRefCount;
    DWORD m_dwSavedSliderStyle;
    CRect m_rectSavedSliderRect;
    int m_nSavedLeftBarID;
    int m_nSavedRightBarID;
    int m_nSavedSliderID;
    CList<UINT, UINT> m_lstSavedSiblingBarIDsLeft;
    CList<UINT, UINT> m_lstSavedSiblingBarIDsRight;
    BOOL m_bDisposed;

    friend class CRuzaBarContainerManager;
    friend class CRuzaDockingTestPeer;
};
