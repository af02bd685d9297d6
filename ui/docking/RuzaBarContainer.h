// One node of the binary tree that arranges a group of docking bars: a
// left part and a right part, each a bar or a child node, separated by a
// slider (side by side for a vertical slider, above and below for a
// horizontal one).
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "core/object.h"

class CRuzaBarContainerManager;
class CRuzaDockingControlBar;
class CRuzaSlider;
class CWnd;

class CRuzaBarContainer : public CObject {
    DECLARE_DYNCREATE(CRuzaBarContainer)
public:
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
    // Drops one count; answers the count left.
    int Release() { return --m_dwRefCount; }
    int GetRefCount() const { return m_dwRefCount; }

private:
    // Every part counts as visible while the group's default slider
    // hides the group automatically.
    BOOL IsAutoHideMode() const;
    BOOL IsPartShown(const CWnd* bar) const;
    BOOL IsChildShown(const CRuzaBarContainer* child) const;
    void AddBarMinSize(const CRuzaDockingControlBar* bar, CSize& size) const;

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
};
