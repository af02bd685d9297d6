/*
 * Keeps docked panes as a binary tree in which each node has a left and a right part, a pane or a
 * child node, with a slider between them. Resizing runs from the top down: a node measures its
 * parts, places the split and hands each child its share. Panes leave and return through
 * DeleteControlBar and AddRecentBar, and a node left with one part gives it to its parent and is
 * queued for deletion. Nodes own their children but not their panes. Loading restores the tree
 * first, and panes known by id are filled in afterwards through SetUpByID.
 */
#include "ui/docking/RuzaBarContainer.h"

#include <algorithm>

#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "RuzaSliderRead.h"

IMPLEMENT_DYNCREATE(CRuzaBarContainer, CObject)

namespace {

// Tests the window's own style bits, unlike IsWindowVisible, which also needs every ancestor to be
// visible. Panes therefore keep their place in the layout while the frame is hidden. A missing
// window has no style.
BOOL BarContainerHasStyle(const CWnd* window, DWORD style) {
    return window != NULL && window->GetSafeHwnd() != NULL && (window->GetStyle() & style) != 0;
}

// The nodes that collapsed, deleted when the program ends.
struct BarContainerPendingList {
    CObList nodes{10};
    // The list member is still alive while this body runs, so the nodes can be drained from it; it
    // is destroyed only afterwards.
    ~BarContainerPendingList() { CRuzaBarContainer::DeletePendingContainers(); }
};

BarContainerPendingList& BarContainerPending() {
    static BarContainerPendingList list;
    return list;
}

// A share of 0 or 100 (nothing remembered, or a part that filled the node)
// counts as an even split.
int BarContainerEvenShare(int share) {
    return share <= 0 || share >= 100 ? 50 : share;
}

// Measures along the axis a slider divides: x for a vertical slider, y for a
// horizontal one.
struct BarContainerAxis {
    BOOL horz;  // split by a horizontal slider
    // Lo and Hi return references into the rectangle, so the layout code can both read and move an
    // edge. For a vertical slider Lo is left and Hi is right; for a horizontal one they are top
    // and bottom.
    LONG& Lo(CRect& r) const { return horz ? r.top : r.left; }
    LONG& Hi(CRect& r) const { return horz ? r.bottom : r.right; }
    int Size(const CRect& r) const { return horz ? r.Height() : r.Width(); }
    int Size(const CSize& s) const { return horz ? s.cy : s.cx; }
    int Across(const CSize& s) const { return horz ? s.cx : s.cy; }
};

// Each part keeps its minimum size: the split and the node's far edge move
// for the part that is short, and the node is at least the left part's
// minimum across.
void BarContainerKeepMinSizes(const BarContainerAxis& axis, CRect& target, int thickness, CSize leftMin,
                              CSize rightMin, int& split) {
    const int lo = axis.Lo(target);
    const int hi = axis.Hi(target);
    // A positive value is what a part lacks. With lo 0, hi 200, thickness 4, minimums 50 and 60
    // and the split at 170, the right part has 26 and lacks 34, so the split goes back to 136 and
    // the far edge stays at 200. With hi 80 and the split at 40 both lack room: the split becomes
    // 50 and the far edge grows to 114.
    const int missingLeft = axis.Size(leftMin) - (split - lo);
    const int missingRight = axis.Size(rightMin) - (hi - (split + thickness));
    int rightHi = hi;
    if (missingLeft > 0 && missingRight <= 0) {
        split += missingLeft;
        rightHi = std::max(hi, split + thickness + axis.Size(rightMin));
    } else if (missingRight > 0 && missingLeft <= 0) {
        // The right part may take room from the left one only down to the left part's minimum;
        // whatever is still missing pushes the far edge out.
        split = std::max(split - missingRight, lo + axis.Size(leftMin));
        rightHi = split + thickness + axis.Size(rightMin);
    } else if (missingLeft > 0 && missingRight > 0) {
        split = lo + axis.Size(leftMin);
        rightHi = split + thickness + axis.Size(rightMin);
    }
    axis.Hi(target) = rightHi;
    const int across = axis.horz ? target.Width() : target.Height();
    if (across < axis.Across(leftMin)) {
        if (axis.horz)
            target.right = target.left + leftMin.cx;
        else
            target.bottom = target.top + leftMin.cy;
    }
}

HDWP BarContainerMove(CRuzaBaseControlBar* bar, CRect rect, BOOL redraw, HDWP* hdwp) {
    // Moving a window in a deferred batch can yield a new batch handle, so it is written back for
    // the next move; going on with the old handle would break the batch. Without a batch the pane
    // is moved with a NULL handle.
    HDWP result = bar->MoveWindow(rect, redraw, hdwp != NULL ? *hdwp : NULL);
    if (hdwp != NULL)
        *hdwp = result;
    return result;
}

// A pane's share of its node.
int BarContainerBarShare(const CRuzaDockingControlBar* bar) {
    // No pane counts as 100, a part that fills the node.
    return bar != NULL ? bar->GetSplitShare() : 100;
}

void BarContainerSetBarShare(CRuzaDockingControlBar* bar, int share) {
    if (bar != NULL)
        bar->SetSplitShare(share);
}

// A window's rectangle in its parent's client coordinates, the edge on the
// given side moved by delta.
CRect BarContainerEdgeMoved(CWnd* wnd, int delta, BOOL horizontal, BOOL side) {
    CRect rect;
    wnd->GetWindowRect(rect);
    if (CWnd* parent = wnd->GetParent())
        parent->ScreenToClient(rect);
    if (horizontal)
        (side ? rect.right : rect.left) += delta;
    else
        (side ? rect.bottom : rect.top) += delta;
    return rect;
}

// A part of a container, its bar or its child container, holds nothing
// (nothing visible, with checkVisibility).
BOOL BarContainerPartEmpty(const CWnd* bar, const CRuzaBarContainer* child, BOOL checkVisibility) {
    // A pane settles the question before the child is looked at. With checkVisibility a hidden
    // pane is passed over, and the child then has to hold something visible.
    if (bar != NULL && (!checkVisibility || BarContainerHasStyle(bar, WS_VISIBLE)))
        return FALSE;
    if (child == NULL || child->IsEmpty())
        return TRUE;
    return checkVisibility && !child->IsContainerVisible();
}

// Lays the slider against a part's edge, its thickness toward +1 or -1,
// and the other part's near edge against the slider.
void BarContainerPlaceSlider(LONG edge, int toward, int thickness, LONG& sliderNear, LONG& sliderFar,
                             LONG& otherNear) {
    // With the edge at 100 and thickness 4, +1 gives a slider from 100 to 104 and the other part
    // starts at 104. With -1 the slider's far edge is 96, and the other part ends there.
    sliderNear = edge;
    sliderFar = edge + toward * thickness;
    otherNear = sliderFar;
}

}  // namespace

CRuzaBarContainer::CRuzaBarContainer(CRuzaBarContainerManager* manager, CRuzaDockingControlBar* leftBar,
                                     CRuzaDockingControlBar* rightBar, CRuzaSlider* slider)
    : m_pBarLeft(leftBar),
      m_pBarRight(rightBar),
      m_pSlider(slider),
      m_pLeftContainer(NULL),
      m_pRightContainer(NULL),
      m_pParentContainer(NULL),
      m_pContainerManager(manager),
      m_nPercent(50),
      m_bSavedSliderHorz(FALSE),
      m_dwRefCount(0),
      m_dwSavedSliderStyle(0),
      m_nSavedLeftBarID(-1),
      m_nSavedRightBarID(-1),
      m_nSavedSliderID(-1),
      m_bDisposed(FALSE) {
}

// These two switches select the rule PlaceSplit follows for every node in the program. This one is
// looked at first, so it wins when both are set; with neither set the default rule applies.
BOOL CRuzaBarContainer::ProportionalPartLayout = FALSE;
BOOL CRuzaBarContainer::FixedLeftPartLayout = FALSE;

const CObList& CRuzaBarContainer::PendingContainerDeletes() {
    return BarContainerPending().nodes;
}

void CRuzaBarContainer::DeletePendingContainers() {
    // Collapsed nodes had their links cleared before they were queued, so deleting one frees that
    // node alone and none of the panes or children it handed on. Call this only when no code still
    // holds a pointer to a collapsed node.
    CObList& list = BarContainerPending().nodes;
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

CRuzaBarContainer::~CRuzaBarContainer() {
    // Deleting a node deletes the whole subtree below it. Panes are left alone, since the node
    // only refers to them.
    delete m_pLeftContainer;
    m_pLeftContainer = NULL;
    delete m_pRightContainer;
    m_pRightContainer = NULL;
    // A default slider belongs to its docking bar's site and goes with it.
    if (m_pSlider != NULL && !m_pSlider->IsDefault() && m_pSlider->GetSafeHwnd() != NULL)
        m_pSlider->DestroyWindow();
    m_pSlider = NULL;
    m_bDisposed = TRUE;
    m_lstSavedSiblingBarIDsLeft.RemoveAll();
    m_lstSavedSiblingBarIDsRight.RemoveAll();
}

// ---------------------------------------------------------------- visibility

BOOL CRuzaBarContainer::IsAutoHideMode() const {
    // The state is that of the manager's default slider. In auto-hide mode the panes' visible
    // style says nothing about the layout, so hidden parts are measured and placed as if they were
    // shown.
    if (m_pContainerManager == NULL)
        return FALSE;
    const CRuzaSlider* slider = m_pContainerManager->GetDefaultSlider();
    return slider != NULL && slider->IsAutoHideMode();
}

BOOL CRuzaBarContainer::IsPartShown(const CWnd* bar) const {
    return bar != NULL && (IsAutoHideMode() || BarContainerHasStyle(bar, WS_VISIBLE));
}

BOOL CRuzaBarContainer::IsChildShown(const CRuzaBarContainer* child) const {
    return child != NULL && (IsAutoHideMode() || child->IsContainerVisible());
}

BOOL CRuzaBarContainer::IsLeftBar(const CWnd* bar) const {
    return bar != NULL && bar == (const CWnd*)m_pBarLeft;
}

BOOL CRuzaBarContainer::IsEmpty() const {
    if (m_pBarLeft != NULL || m_pBarRight != NULL)
        return FALSE;
    return (m_pLeftContainer == NULL || m_pLeftContainer->IsEmpty()) &&
           (m_pRightContainer == NULL || m_pRightContainer->IsEmpty());
}

BOOL CRuzaBarContainer::IsLeftPartEmpty(BOOL checkVisibility) const {
    return BarContainerPartEmpty(m_pBarLeft, m_pLeftContainer, checkVisibility);
}

BOOL CRuzaBarContainer::IsRightPartEmpty(BOOL checkVisibility) const {
    return BarContainerPartEmpty(m_pBarRight, m_pRightContainer, checkVisibility);
}

BOOL CRuzaBarContainer::IsContainerVisible() const {
    return BarContainerHasStyle(m_pBarLeft, WS_VISIBLE) || BarContainerHasStyle(m_pBarRight, WS_VISIBLE) ||
           (m_pLeftContainer != NULL && m_pLeftContainer->IsContainerVisible()) ||
           (m_pRightContainer != NULL && m_pRightContainer->IsContainerVisible());
}

void CRuzaBarContainer::CheckSliderVisibility() {
    if (m_pLeftContainer != NULL)
        m_pLeftContainer->CheckSliderVisibility();
    if (m_pRightContainer != NULL)
        m_pRightContainer->CheckSliderVisibility();
    if (m_pSlider == NULL || m_pSlider->GetSafeHwnd() == NULL)
        return;
    // A slider makes sense only between two shown parts. The children are handled first, whether
    // or not this node has a slider of its own.
    const BOOL bothShown = !IsLeftPartEmpty(TRUE) && !IsRightPartEmpty(TRUE);
    m_pSlider->ShowWindow(bothShown ? SW_SHOW : SW_HIDE);
}

BOOL CRuzaBarContainer::IsHorizontal() const {
    // Once the slider has moved to a copy of this node, the orientation CopyContainer remembered
    // answers instead.
    return m_pSlider != NULL ? m_pSlider->IsHorizontal() : m_bSavedSliderHorz;
}

// ---------------------------------------------------------------- rectangles and sizes

void CRuzaBarContainer::GetContainerRect(CRect& rect, BOOL ignoreVisibility) const {
    // The result is the union of the counted parts in screen coordinates, and empty if there are
    // none. Callers that place windows must convert it to the dock site's client coordinates
    // first.
    rect.SetRectEmpty();
    const BOOL autoHide = IsAutoHideMode();
    for (CRuzaDockingControlBar* bar : {m_pBarLeft, m_pBarRight}) {
        if (bar == NULL || bar->GetSafeHwnd() == NULL)
            continue;
        if (!ignoreVisibility && !autoHide && !BarContainerHasStyle(bar, WS_VISIBLE))
            continue;
        CRect barRect;
        bar->GetWindowRect(barRect);
        CSize minSize;
        bar->GetMinSize(minSize);
        // A bar not laid out yet counts with its minimum size.
        if (barRect.right == barRect.left)
            barRect.right = barRect.left + minSize.cx;
        if (barRect.bottom == barRect.top)
            barRect.bottom = barRect.top + minSize.cy;
        // UnionRect ignores empty rectangles, which is why a bar without width or height is given
        // its minimum above; otherwise it would drop out of the measurement.
        rect.UnionRect(rect, barRect);
    }
    for (CRuzaBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child == NULL || (!ignoreVisibility && !autoHide && !child->IsContainerVisible()))
            continue;
        CRect childRect;
        child->GetContainerRect(childRect, FALSE);
        rect.UnionRect(rect, childRect);
    }
}

void CRuzaBarContainer::AddBarMinSize(const CRuzaDockingControlBar* bar, CSize& size) const {
    if (!IsPartShown(bar))
        return;
    CSize minSize;
    bar->GetMinSize(minSize);
    size.cx = std::max(size.cx, minSize.cx);
    size.cy = std::max(size.cy, minSize.cy);
}

void CRuzaBarContainer::GetMinSize(CSize& size) const {
    // The slots are left pane, right pane, left child and right child. Parts that are not shown
    // stay at zero and so add nothing to the sums and maximums below.
    CSize part[4] = {CSize(0, 0), CSize(0, 0), CSize(0, 0), CSize(0, 0)};
    if (IsPartShown(m_pBarLeft))
        m_pBarLeft->GetMinSize(part[0]);
    if (IsPartShown(m_pBarRight))
        m_pBarRight->GetMinSize(part[1]);
    if (IsChildShown(m_pLeftContainer))
        m_pLeftContainer->GetMinSize(part[2]);
    if (IsChildShown(m_pRightContainer))
        m_pRightContainer->GetMinSize(part[3]);

    const BOOL sliderShown =
        m_pSlider != NULL && (IsAutoHideMode() || BarContainerHasStyle(m_pSlider, WS_VISIBLE));
    // Without a shown slider at most one part should be taking room, so nothing is added up: the
    // node needs what the pane needs, or what a shown child needs.
    if (!sliderShown) {
        size = CSize(std::max(part[0].cx, part[1].cx), std::max(part[0].cy, part[1].cy));
        if (IsChildShown(m_pLeftContainer))
            size = part[2];
        if (IsChildShown(m_pRightContainer))
            size = part[3];
        return;
    }
    const int thickness = m_pSlider->GetWidth();
    // Along the divided axis the minimums add up with the slider; across it the largest one
    // counts. A vertical slider 4 wide between minimums of 50 by 30 and 60 by 40 gives 114 by 40.
    if (m_pSlider->IsHorizontal()) {
        size.cy = part[0].cy + part[1].cy + part[2].cy + part[3].cy + thickness;
        size.cx = std::max({part[0].cx, part[1].cx, part[2].cx, part[3].cx});
    } else {
        size.cx = part[0].cx + part[1].cx + part[2].cx + part[3].cx + thickness;
        size.cy = std::max({part[0].cy, part[1].cy, part[2].cy, part[3].cy});
    }
}

void CRuzaBarContainer::GetSideMinSize(const CRuzaDockingControlBar* bar, const CRuzaBarContainer* child,
                                       CSize& size) const {
    size = CSize(0, 0);
    AddBarMinSize(bar, size);
    if (IsChildShown(child)) {
        CSize childSize;
        child->GetMinSize(childSize);
        size = CSize(std::max(size.cx, childSize.cx), std::max(size.cy, childSize.cy));
    }
}

void CRuzaBarContainer::GetMinSizeLeft(CSize& size) const {
    GetSideMinSize(m_pBarLeft, m_pLeftContainer, size);
}

void CRuzaBarContainer::GetMinSizeRight(CSize& size) const {
    GetSideMinSize(m_pBarRight, m_pRightContainer, size);
}

// ---------------------------------------------------------------- the tree

void CRuzaBarContainer::SetBar(CRuzaDockingControlBar* bar, BOOL left) {
    (left ? m_pBarLeft : m_pBarRight) = bar;
}

void CRuzaBarContainer::SetContainer(CRuzaBarContainer* child, BOOL left) {
    (left ? m_pLeftContainer : m_pRightContainer) = child;
    // The child's parent link is set together with the slot, as the walks up the tree depend on
    // it. A child that was in the slot before is neither deleted nor unlinked, so the caller has
    // to have dealt with it.
    if (child != NULL)
        child->m_pParentContainer = this;
}

void CRuzaBarContainer::SetContainerManager(CRuzaBarContainerManager* manager, BOOL recursive) {
    m_pContainerManager = manager;
    if (!recursive)
        return;
    if (m_pLeftContainer != NULL)
        m_pLeftContainer->SetContainerManager(manager, TRUE);
    if (m_pRightContainer != NULL)
        m_pRightContainer->SetContainerManager(manager, TRUE);
}

CRuzaBarContainer* CRuzaBarContainer::FindNode(const CObject* object, NodeMatch match) {
    // The object is only compared by address and never read. The node itself is tested first, then
    // its left subtree, then its right one, and the first match wins.
    BOOL found = FALSE;
    switch (match) {
    case NodeMatch::LeftBar:
        found = object != NULL && object == (const CObject*)m_pBarLeft;
        break;
    case NodeMatch::RightBar:
        found = object != NULL && object == (const CObject*)m_pBarRight;
        break;
    case NodeMatch::Slider:
        found = object != NULL && object == (const CObject*)m_pSlider;
        break;
    case NodeMatch::Node:
        found = object == this;
        break;
    }
    if (found)
        return this;
    if (m_pLeftContainer != NULL)
        if (CRuzaBarContainer* node = m_pLeftContainer->FindNode(object, match))
            return node;
    if (m_pRightContainer != NULL)
        return m_pRightContainer->FindNode(object, match);
    return NULL;
}

BOOL CRuzaBarContainer::InsertContainer(CRuzaBarContainer* newNode, BOOL targetIsLeft) {
    if (newNode == NULL)
        return FALSE;
    // The new node must already hold the target pane on the stated side and must not be linked
    // into this tree yet, or the search could find the target inside the new node itself.
    CRuzaDockingControlBar* target = targetIsLeft ? newNode->m_pBarLeft : newNode->m_pBarRight;
    if (target == NULL)
        return FALSE;
    // The new node takes the target's slot. If this tree holds A and B and the new node holds A
    // and C, the slot of A becomes a child node with A and C, while B stays where it is.
    if (CRuzaBarContainer* node = FindNode(target, NodeMatch::LeftBar)) {
        node->m_pBarLeft = NULL;
        node->SetContainer(newNode, TRUE);
        return TRUE;
    }
    if (CRuzaBarContainer* node = FindNode(target, NodeMatch::RightBar)) {
        node->m_pBarRight = NULL;
        node->SetContainer(newNode, FALSE);
        return TRUE;
    }
    return FALSE;
}

int CRuzaBarContainer::GetNodeCount() const {
    int count = 1;
    if (m_pLeftContainer != NULL)
        count += m_pLeftContainer->GetNodeCount();
    if (m_pRightContainer != NULL)
        count += m_pRightContainer->GetNodeCount();
    return count;
}

// ---------------------------------------------------------------- parts

CWnd* CRuzaBarContainer::DockSite() const {
    return m_pContainerManager != NULL ? m_pContainerManager->GetDockSite() : NULL;
}

BOOL CRuzaBarContainer::GetPartRect(BOOL left, CRect& rect, CSize& minSize, BOOL autoHide) const {
    // On FALSE the rectangle and minimum are both empty, so callers may read them without
    // checking. A pane takes precedence over a child node, and autoHide lets hidden parts count as
    // well.
    rect.SetRectEmpty();
    minSize = CSize(0, 0);
    CRuzaDockingControlBar* bar = left ? m_pBarLeft : m_pBarRight;
    CRuzaBarContainer* child = left ? m_pLeftContainer : m_pRightContainer;
    BOOL found = FALSE;
    if (bar != NULL && bar->GetSafeHwnd() != NULL && (autoHide || BarContainerHasStyle(bar, WS_VISIBLE))) {
        bar->GetWindowRect(rect);
        bar->GetMinSize(minSize);
        found = TRUE;
    } else if (child != NULL && (autoHide || child->IsContainerVisible())) {
        child->GetContainerRect(rect, FALSE);
        child->GetMinSize(minSize);
        found = TRUE;
    }
    // Child windows are moved in the dock site's client coordinates, so the screen rectangle is
    // converted here. Without a site it stays in screen coordinates.
    if (found && DockSite() != NULL && DockSite()->GetSafeHwnd() != NULL)
        DockSite()->ScreenToClient(rect);
    return found;
}

int CRuzaBarContainer::GetResizeStep() const {
    // Docking panes have no step of their own.
    int step = -1;
    for (const CRuzaBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child != NULL)
            step = std::max(step, child->GetResizeStep());
    }
    return step;
}

// ---------------------------------------------------------------- resizing

void CRuzaBarContainer::ResizeContainer(int left, int top, int right, int bottom, HDWP* hdwp, BOOL redraw) {
    const BOOL autoHide = IsAutoHideMode();
    CRect target(left, top, right, bottom);

    // This is the room the node takes up before the resize. The difference between it and the
    // target is what PlaceSplit distributes.
    CRect whole;
    GetContainerRect(whole, FALSE);
    if (DockSite() != NULL && DockSite()->GetSafeHwnd() != NULL)
        DockSite()->ScreenToClient(whole);

    auto [leftRect, rightRect, leftMin, rightMin, leftEmpty, rightEmpty] = ReadParts(autoHide);
    // With one part showing there is no split to place, and with none there is nothing to move.
    // The remembered shares stay untouched on this path, so the old division can come back when
    // the missing part is shown again.
    if (leftEmpty || rightEmpty) {
        if (!(leftEmpty && rightEmpty))
            ResizeOnePart(target, !leftEmpty, leftEmpty ? rightMin : leftMin, hdwp, redraw);
        return;
    }

    const BarContainerAxis axis{IsHorizontal()};
    const int thickness = m_pSlider != NULL ? m_pSlider->GetWidth() : 0;
    const int wholeSize = axis.Size(whole);
    const int lo = axis.Lo(target);
    // This may also cut leftRect, whose size goes into the next call, so the two have to run in
    // this order.
    const int stored = StoredSplitShare(axis.horz, wholeSize, leftRect, rightRect);
    double share = 50.0;
    int split = PlaceSplit(axis.horz, target, wholeSize, axis.Size(leftRect), stored, share);
    // The minimums can move both the split and the target's far edge, so the share is taken again
    // from the split as it now stands. A node without size keeps the share it had, which avoids a
    // division by zero.
    if (CRuzaDockManager::m_bMinSizeHandling) {
        BarContainerKeepMinSizes(axis, target, thickness, leftMin, rightMin, split);
        if (wholeSize > 0)
            share = (double)(split - lo) / wholeSize * 100.0;
    }
    MoveParts(target, split, thickness, (int)share, autoHide, hdwp, redraw);
}

// Only one part shows: it takes the whole node, at least its minimum.
void CRuzaBarContainer::ResizeOnePart(CRect target, BOOL leftPart, CSize minimum, HDWP* hdwp, BOOL redraw) {
    // The right and bottom edges move out if the target is too small; the top left corner stays.
    // Without minimum handling the target is used as given.
    if (CRuzaDockManager::m_bMinSizeHandling) {
        target.right = std::max(target.right, target.left + minimum.cx);
        target.bottom = std::max(target.bottom, target.top + minimum.cy);
    }
    if (CRuzaDockingControlBar* bar = leftPart ? m_pBarLeft : m_pBarRight)
        BarContainerMove(bar, target, redraw, hdwp);
    else if (CRuzaBarContainer* child = leftPart ? m_pLeftContainer : m_pRightContainer)
        child->ResizeContainer(target, hdwp, redraw);
}

// Parts that overlap or were never laid out: the split comes from the
// remembered shares (the left part's rectangle is cut to it). -1 when the
// parts' own sizes hold.
int CRuzaBarContainer::StoredSplitShare(BOOL horz, int wholeSize, CRect& leftRect, const CRect& rightRect) const {
    const BarContainerAxis axis{horz};
    int stored = -1;
    // Parts that fit side by side and both have a size are trusted, and the result is -1. The
    // usual reason to go on is a part that filled the node while the other was hidden, so that
    // together they are larger than the node.
    if (axis.Size(leftRect) + axis.Size(rightRect) <= wholeSize && !leftRect.IsRectEmpty() &&
        !rightRect.IsRectEmpty())
        return stored;
    // A horizontal split falls back to half if neither part fills the node; a vertical one then
    // keeps -1.
    if (axis.horz)
        stored = 50;
    if (axis.Size(leftRect) == wholeSize) {
        // The left part fills the node, so the share comes from the right one, which kept it while
        // hidden. With a size of 400 and a right share of 30, the left rectangle is cut to 400 -
        // 120 = 280 and the result is the left share, 70.
        stored = BarContainerEvenShare(m_pBarRight != NULL ? BarContainerBarShare(m_pBarRight)
                                       : m_pRightContainer != NULL ? m_pRightContainer->m_nPercent
                                                                    : 50);
        axis.Hi(leftRect) = axis.Lo(leftRect) + wholeSize - wholeSize * stored / 100;
        stored = 100 - stored;
    } else if (axis.Size(rightRect) == wholeSize) {
        // Here the left part's own share applies directly. A left share of 30 in a size of 400
        // makes the left rectangle 120 long, and 30 is returned as it is.
        stored = BarContainerEvenShare(m_pBarLeft != NULL ? BarContainerBarShare(m_pBarLeft)
                                       : m_pLeftContainer != NULL ? m_pLeftContainer->m_nPercent
                                                                   : 50);
        axis.Hi(leftRect) = axis.Lo(leftRect) + wholeSize * stored / 100;
    }
    return stored;
}

// Where the slider goes in the new size, by the layout rule in force, and
// the left part's share it leaves.
int CRuzaBarContainer::PlaceSplit(BOOL horz, CRect target, int wholeSize, int leftSize, int stored,
                                  double& share) const {
    const BarContainerAxis axis{horz};
    const int lo = axis.Lo(target);
    const int delta = (axis.Hi(target) - lo) - wholeSize;
    // A node of no width (panes not sized yet, a group read with empty
    // rectangles) splits evenly instead of dividing by zero.
    share = wholeSize > 0 ? (double)leftSize / wholeSize * 100.0 : 50.0;
    // A part of no size or of the full size says nothing about how to divide the room, so an even
    // split is assumed.
    if (share == 100.0 || share == 0.0)
        share = 50.0;

    int split = lo + leftSize;
    if (ProportionalPartLayout) {
        // The left part takes its own share of the change. A left part of 100 in a node of 400 has
        // 25 percent, so 100 more gives it 25: 125 of 500, again a quarter.
        if (delta != 0)
            split += (int)(delta * share / 100.0);
        else if (stored != -1)
            share = stored;
    } else if (FixedLeftPartLayout) {
        // The slider stays where it is on screen and the right part absorbs the change. While the
        // user drags the slider it has the mouse capture, and the split then follows the left
        // part's size instead.
        if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL && ::GetCapture() != m_pSlider->GetSafeHwnd()) {
            CRect sliderRect;
            m_pSlider->GetWindowRect(sliderRect);
            if (DockSite() != NULL)
                DockSite()->ScreenToClient(sliderRect);
            split = axis.Lo(sliderRect);
        }
        if (wholeSize > 0)
            share = (double)(split - lo) / wholeSize * 100.0;
    } else if (delta > 0) {
        // The default rule favours the smaller part: growth is shared out inversely and shrinking
        // in proportion. With 100 of 400 on the left, growing by 100 adds 75 to the left part,
        // while shrinking by 100 takes 25 from it.
        split += (int)(delta * (100.0 - share) / 100.0);
    } else if (delta < 0) {
        split += (int)(delta * share / 100.0);
    } else if (stored != -1) {
        // The size is unchanged, so the split stays put and only the share is replaced by the
        // remembered whole number.
        share = stored;
    }
    return split;
}

// The parts, the slider between them, moved to their places.
void CRuzaBarContainer::MoveParts(const CRect& target, int split, int thickness, int leftShare, BOOL autoHide,
                                  HDWP* hdwp, BOOL redraw) {
    const BarContainerAxis axis{IsHorizontal()};
    // All three rectangles start as the full target and differ only along the divided axis, so the
    // parts and the slider keep the node's full extent across it.
    CRect leftPart = target, sliderPart = target, rightPart = target;
    axis.Hi(leftPart) = split;
    axis.Lo(sliderPart) = split;
    axis.Hi(sliderPart) = split + thickness;
    axis.Lo(rightPart) = split + thickness;

    if (m_pBarLeft != NULL) {
        BarContainerMove(m_pBarLeft, leftPart, redraw, hdwp);
        // The two sides are stored as whole percentages that add up to 100, which lets either one
        // be worked out from the other later.
        BarContainerSetBarShare(m_pBarLeft, leftShare);
    }
    if (m_pLeftContainer != NULL) {
        m_pLeftContainer->ResizeContainer(leftPart, hdwp, redraw);
        // A child's m_nPercent is its share of this node and does not tell how the child divides
        // itself. It is set after the child's own resize.
        m_pLeftContainer->m_nPercent = leftShare;
    }
    if (m_pBarRight != NULL) {
        BarContainerMove(m_pBarRight, rightPart, redraw, hdwp);
        BarContainerSetBarShare(m_pBarRight, 100 - leftShare);
    }
    if (m_pRightContainer != NULL) {
        m_pRightContainer->ResizeContainer(rightPart, hdwp, redraw);
        m_pRightContainer->m_nPercent = 100 - leftShare;
    }
    // A hidden slider is not moved, except in auto-hide mode, where the visible style is no guide.
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL &&
        (autoHide || BarContainerHasStyle(m_pSlider, WS_VISIBLE)))
        BarContainerMove(m_pSlider, sliderPart, redraw, hdwp);
}

void CRuzaBarContainer::CalcRecentPercents() {
    const BOOL autoHide = IsAutoHideMode();
    // Only sizes are compared below, so it does not matter that this rectangle is in screen
    // coordinates while the parts are relative to the dock site.
    CRect whole;
    GetContainerRect(whole, FALSE);
    auto [leftRect, rightRect, leftMin, rightMin, leftEmpty, rightEmpty] = ReadParts(autoHide);

    // The children work out their own division first, and their share of this node is written
    // afterwards. Nothing is moved here; the shares are merely recorded from the present sizes.
    auto setLeft = [this](int share) {
        if (m_pBarLeft != NULL)
            BarContainerSetBarShare(m_pBarLeft, share);
        if (m_pLeftContainer != NULL) {
            m_pLeftContainer->CalcRecentPercents();
            m_pLeftContainer->m_nPercent = share;
        }
    };
    auto setRight = [this](int share) {
        if (m_pBarRight != NULL)
            BarContainerSetBarShare(m_pBarRight, share);
        if (m_pRightContainer != NULL) {
            m_pRightContainer->CalcRecentPercents();
            m_pRightContainer->m_nPercent = share;
        }
    };
    if (leftEmpty || rightEmpty) {
        // The only part present gets 100. The share of the missing part is left alone, so it can
        // still tell how to split the room when that part returns.
        if (!leftEmpty)
            setLeft(100);
        else if (!rightEmpty)
            setRight(100);
        return;
    }

    const BarContainerAxis axis{IsHorizontal()};
    const int wholeSize = axis.Size(whole);
    int stored = -1;
    // Overlapping parts mean that at least one was not laid out for this node, so their sizes
    // cannot be compared and the remembered share decides. With a size of 400, a left part that
    // fills it and a right share of 30, the left share becomes 70.
    if (axis.Size(leftRect) + axis.Size(rightRect) > wholeSize) {
        if (axis.horz)
            stored = 50;
        if (axis.Size(leftRect) == wholeSize) {
            stored = m_pBarRight != NULL ? BarContainerBarShare(m_pBarRight)
                     : m_pRightContainer != NULL ? m_pRightContainer->m_nPercent
                                                  : 50;
            axis.Hi(leftRect) = axis.Lo(leftRect) + wholeSize - wholeSize * stored / 100;
            stored = 100 - stored;
        } else if (axis.Size(rightRect) == wholeSize) {
            stored = m_pBarLeft != NULL ? BarContainerBarShare(m_pBarLeft)
                     : m_pLeftContainer != NULL ? m_pLeftContainer->m_nPercent
                                                 : 50;
            axis.Hi(leftRect) = axis.Lo(leftRect) + wholeSize * stored / 100;
        }
    }
    double share = stored;
    if (stored == -1)
        share = wholeSize > 0 ? (double)axis.Size(leftRect) / wholeSize * 100.0 : 50.0;
    // The fraction is cut off and the right side gets the remainder: 133 of 400 is 33.25 percent,
    // stored as 33 and 67.
    const int leftShare = (int)share;
    setLeft(leftShare);
    setRight(100 - leftShare);
}

void CRuzaBarContainer::ResizePartOfContainer(int delta, BOOL left, HDWP* hdwp) {
    if (m_pSlider == NULL)
        return;
    const BOOL autoHide = IsAutoHideMode();
    CRect part;
    CSize minimum;
    if (!GetPartRect(left, part, minimum, autoHide))
        return;
    const BarContainerAxis axis{IsHorizontal()};
    if (left) {
        // Only the edge next to the slider moves, and the outer edge stays fixed. The minimum wins
        // over delta: a left part 100 wide with a minimum of 80 and a delta of -50 ends up 80
        // wide.
        axis.Hi(part) += delta;
        axis.Hi(part) = std::max<LONG>(axis.Hi(part), axis.Lo(part) + axis.Size(minimum));
    } else {
        axis.Lo(part) += delta;
        axis.Lo(part) = std::min<LONG>(axis.Lo(part), axis.Hi(part) - axis.Size(minimum));
    }
    if (CRuzaBarContainer* child = left ? m_pLeftContainer : m_pRightContainer)
        child->ResizeContainer(part, hdwp, FALSE);
    else if (CRuzaDockingControlBar* bar = left ? m_pBarLeft : m_pBarRight)
        BarContainerMove(bar, part, FALSE, hdwp);
}

int CRuzaBarContainer::OnMoveInternalSlider(int offset, HDWP* hdwp) {
    const BOOL autoHide = IsAutoHideMode();
    const BarContainerAxis axis{IsHorizontal()};
    CRect part;
    CSize minimum;
    // Each side is measured, limited and moved on its own, since one side may reach its minimum
    // when the other does not. Hidden parts are skipped unless auto-hide mode is on.
    if (!IsLeftPartEmpty(!autoHide) && GetPartRect(TRUE, part, minimum, autoHide)) {
        axis.Hi(part) = std::max<LONG>(axis.Hi(part) + offset, axis.Lo(part) + axis.Size(minimum));
        if (m_pBarLeft != NULL && m_pBarLeft->GetSafeHwnd() != NULL)
            BarContainerMove(m_pBarLeft, part, TRUE, hdwp);
        else if (m_pLeftContainer != NULL)
            m_pLeftContainer->ResizeContainer(part, hdwp, FALSE);
    }
    if (!IsRightPartEmpty(!autoHide) && GetPartRect(FALSE, part, minimum, autoHide)) {
        axis.Lo(part) += offset;
        if (axis.Size(part) < axis.Size(minimum))
            axis.Lo(part) = axis.Hi(part) - axis.Size(minimum);
        if (m_pBarRight != NULL && m_pBarRight->GetSafeHwnd() != NULL)
            BarContainerMove(m_pBarRight, part, TRUE, hdwp);
        else if (m_pRightContainer != NULL)
            m_pRightContainer->ResizeContainer(part, hdwp, FALSE);
    }
    // The value returned is the offset asked for, not the distance an edge actually moved after
    // the minimums were applied.
    return offset;
}

// ---------------------------------------------------------------- stretching

void CRuzaBarContainer::CalcAvailableSizeDelta(CSize& out, int dx, int dy, BOOL side) {
    CRect rect;
    GetContainerRect(rect, FALSE);
    CSize minimum;
    GetMinSize(minimum);
    // An edge delta: the leading edge grows the node when it moves back.
    auto limit = [side](int delta, int size, int minSize) {
        // The far edge grows the node with a positive delta, the near edge with a negative one.
        // Growth passes in full, while shrinking stops at the minimum. At a size of 120 and a
        // minimum of 100, a far edge delta of -50 becomes -20, and a near edge delta of 50 becomes
        // 20.
        const int growth = side ? delta : -delta;
        if (growth >= 0)
            return delta;
        const int shrinkable = std::max(0, size - minSize);
        const int allowed = std::min(-growth, shrinkable);
        return side ? -allowed : allowed;
    };
    out.cx = limit(dx, rect.Width(), minimum.cx);
    out.cy = limit(dy, rect.Height(), minimum.cy);
}

int CRuzaBarContainer::CalcAvailablePartDelta(int delta, CWnd* bar, CRuzaBarContainer* child, BOOL side) {
    const BOOL horzSlider = IsHorizontal();
    if (auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar)) {
        CRect rect;
        controlBar->GetWindowRect(rect);
        CRect changed = rect;
        // Only the edge that would move is changed in the copy, so the pane can judge the new size
        // without being touched.
        if (horzSlider)
            (side ? changed.bottom : changed.top) += delta;
        else
            (side ? changed.right : changed.left) += delta;
        const CSize growth = controlBar->CalcRectDelta(changed.left, changed.top, changed.right, changed.bottom);
        const int sizeChange = horzSlider ? growth.cy : growth.cx;
        // A change of size is turned back into a movement of the edge. For the near edge the sign
        // flips: 30 more in size means that the edge moves by -30.
        return side ? sizeChange : -sizeChange;
    }
    if (child != NULL) {
        CSize out;
        child->CalcAvailableSizeDelta(out, horzSlider ? 0 : delta, horzSlider ? delta : 0, side);
        return horzSlider ? out.cy : out.cx;
    }
    return 0;
}

void CRuzaBarContainer::StretchPart(int delta, CWnd* bar, CRuzaBarContainer* child, BOOL horizontal, BOOL side,
                                    HDWP* hdwp) {
    // The edge on the given side moves by delta, as CalcAvailablePartDelta
    // measured it.
    if (auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar)) {
        // A pane moves at once and not as part of the batch; only child nodes pass the batch
        // handle on.
        controlBar->MoveByAlignment(BarContainerEdgeMoved(controlBar, delta, horizontal, side));
    } else if (child != NULL) {
        child->StretchContainer(delta, horizontal, side, TRUE, hdwp);
    }
}

int CRuzaBarContainer::StretchContainer(int delta, BOOL horizontal, BOOL side, BOOL moveSlider, HDWP* hdwp) {
    CWnd* mainWindow = AfxGetMainWnd();
    if (horizontal && mainWindow != NULL && mainWindow->GetSafeHwnd() != NULL &&
        (mainWindow->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        delta = -delta;

    CSize available;
    CalcAvailableSizeDelta(available, horizontal ? delta : 0, horizontal ? 0 : delta, side);
    const int allowed = horizontal ? available.cx : available.cy;
    const int sign = delta < 0 ? -1 : 1;
    // The direction comes from delta and the amount from the smaller of the two values, so a
    // request of -50 with 20 available becomes -20. Zero ends the call before anything is moved.
    const int applied = sign * std::min(std::abs(delta), std::abs(allowed));
    if (applied == 0)
        return 0;

    // A stretch that runs along the slider, such as a change of width with a horizontal slider,
    // changes both parts alike. In the other direction the parts share the axis, and only one of
    // them takes the change.
    const BOOL alongSlider = m_pSlider == NULL || (horizontal && m_pSlider->IsHorizontal()) ||
                             (!horizontal && !m_pSlider->IsHorizontal());
    if (alongSlider) {
        StretchPart(applied, m_pBarLeft, m_pLeftContainer, horizontal, side, hdwp);
        StretchPart(applied, m_pBarRight, m_pRightContainer, horizontal, side, hdwp);
        if (moveSlider && m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
            const CRect rect = BarContainerEdgeMoved(m_pSlider, applied, horizontal, side);
            if (BarContainerHasStyle(m_pSlider, WS_VISIBLE))
                BarContainerMove(m_pSlider, rect, FALSE, hdwp);
        }
        return applied;
    }

    const int leftAmount = CalcAvailablePartDelta(applied, m_pBarLeft, m_pLeftContainer, side);
    const int rightAmount = CalcAvailablePartDelta(applied, m_pBarRight, m_pRightContainer, side);
    // If both parts can take the same amount, the slider goes half the way plus one; otherwise it
    // goes the full distance. For amounts of -20 on both sides this gives -(10 + 1) = -11.
    const int sliderOffset = leftAmount == rightAmount ? sign * (std::abs(leftAmount) / 2 + 1) : applied;
    if (moveSlider && m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
        CPoint offset(horizontal ? sliderOffset : 0, horizontal ? 0 : sliderOffset);
        m_pSlider->Move(offset, TRUE);
    }
    // Only the part at the moving outer edge is stretched: the left one for the near edge, the
    // right one for the far edge.
    if (side == 0)
        StretchPart(applied, m_pBarLeft, m_pLeftContainer, horizontal, side, hdwp);
    else
        StretchPart(applied, m_pBarRight, m_pRightContainer, horizontal, side, hdwp);
    return applied;
}

void CRuzaBarContainer::MoveContainer(int x, int y) {
    CRect leftRect, rightRect;
    CSize minimum;
    const BOOL autoHide = IsAutoHideMode();
    const BOOL hasLeft = GetPartRect(TRUE, leftRect, minimum, autoHide);
    const BOOL hasRight = GetPartRect(FALSE, rightRect, minimum, autoHide);
    const BOOL horz = IsHorizontal();
    // This is where the next piece goes, and it advances as the pieces are placed. For x 10, a
    // left part 100 wide and a vertical slider of 4, the slider goes to 110 and the right part to
    // 114. A missing left part leaves the starting point unchanged.
    CPoint next(x, y);
    if (hasLeft) {
        leftRect.OffsetRect(x - leftRect.left, y - leftRect.top);
        if (m_pBarLeft != NULL)
            BarContainerMove(m_pBarLeft, leftRect, FALSE, NULL);
        else if (m_pLeftContainer != NULL)
            m_pLeftContainer->MoveContainer(x, y);
        next = horz ? CPoint(x, leftRect.bottom) : CPoint(leftRect.right, y);
    }
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
        CRect sliderRect;
        m_pSlider->GetWindowRect(sliderRect);
        // The slider's own parent is used for the conversion, as its rectangle has to be relative
        // to the window it is moved in.
        if (CWnd* parent = m_pSlider->GetParent())
            parent->ScreenToClient(sliderRect);
        sliderRect.OffsetRect(next.x - sliderRect.left, next.y - sliderRect.top);
        BarContainerMove(m_pSlider, sliderRect, FALSE, NULL);
        next.Offset(horz ? 0 : m_pSlider->GetWidth(), horz ? m_pSlider->GetWidth() : 0);
    }
    if (hasRight) {
        rightRect.OffsetRect(next.x - rightRect.left, next.y - rightRect.top);
        if (m_pBarRight != NULL)
            BarContainerMove(m_pBarRight, rightRect, FALSE, NULL);
        else if (m_pRightContainer != NULL)
            m_pRightContainer->MoveContainer(next.x, next.y);
    }
}

// ---------------------------------------------------------------- taking bars out

void CRuzaBarContainer::FillWithOtherPart(CWnd* bar, BOOL skip) {
    if (skip)
        return;
    // The measurement includes hidden panes and the pane that is going, so call this while that
    // pane is still linked and has its window. The first remaining part found, panes before
    // children, then fills all of the room.
    CRect rect;
    GetContainerRect(rect, TRUE);
    if (DockSite() != NULL && DockSite()->GetSafeHwnd() != NULL)
        DockSite()->ScreenToClient(rect);
    for (CRuzaDockingControlBar* part : {m_pBarLeft, m_pBarRight}) {
        if (part != NULL && part != bar && part->GetSafeHwnd() != NULL) {
            part->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    for (CRuzaBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child != NULL) {
            child->ResizeContainer(rect, NULL, FALSE);
            return;
        }
    }
}

void CRuzaBarContainer::RemoveBarFromTree(CWnd* bar) {
    // Each node is asked to drop the pane only on the side where it was found: 0 is left and 1 is
    // right.
    if (CRuzaBarContainer* node = FindNode(bar, NodeMatch::LeftBar))
        node->DeleteControlBar(bar, 0);
    else if (CRuzaBarContainer* node = FindNode(bar, NodeMatch::RightBar))
        node->DeleteControlBar(bar, 1);
}

void CRuzaBarContainer::DeleteControlBar(CWnd* bar, int side) {
    // The room is measured while the pane is still linked, because the remaining part is to
    // inherit the space of both.
    CRect whole;
    GetContainerRect(whole, FALSE);
    if (DockSite() != NULL && DockSite()->GetSafeHwnd() != NULL)
        DockSite()->ScreenToClient(whole);
    CRect barRect;
    if (bar != NULL && bar->GetSafeHwnd() != NULL)
        bar->GetWindowRect(barRect);
    HDWP hdwp = ::BeginDeferWindowPos(10);

    const BOOL left = side == 0;
    // A reference to the slot, so that clearing it below changes the node itself. If the pane is
    // not in this slot, nothing is laid out again.
    CRuzaDockingControlBar*& own = left ? m_pBarLeft : m_pBarRight;
    if (bar != NULL && bar == (CWnd*)own) {
        own = NULL;
        CRuzaDockingControlBar* otherBar = left ? m_pBarRight : m_pBarLeft;
        CRuzaBarContainer* otherChild = left ? m_pRightContainer : m_pLeftContainer;
        if (otherBar != NULL && otherBar->GetSafeHwnd() != NULL && !whole.IsRectEmpty()) {
            otherBar->MoveByAlignment(whole);
        } else if (otherChild != NULL && !otherChild->IsEmpty()) {
            otherChild->ResizeContainer(whole, &hdwp, TRUE);
        } else if (m_pParentContainer != NULL) {
            // The room goes to the nearest ancestor that still holds parts.
            CRuzaBarContainer* ancestor = m_pParentContainer;
            while (ancestor != NULL && ancestor->IsEmpty())
                ancestor = ancestor->m_pParentContainer;
            if (ancestor != NULL && ancestor->m_pSlider != NULL) {
                // The size of the leaving pane is taken across the ancestor's slider: its width
                // for a vertical slider, its height for a horizontal one.
                const BOOL across = !ancestor->IsHorizontal();
                const int size = across ? barRect.Width() : barRect.Height();
                const int room = size * 2 + 2 + ancestor->m_pSlider->GetWidth();
                if (ancestor->IsLeftPartEmpty(FALSE))
                    ancestor->StretchContainer(-room, across, 0, TRUE, &hdwp);
                else if (ancestor->IsRightPartEmpty(FALSE))
                    ancestor->StretchContainer(room, across, 1, TRUE, &hdwp);
            }
        }
    }
    if (hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
    // A node without a slider gives up both pane pointers, whichever side was asked for.
    if (m_pSlider == NULL) {
        m_pBarLeft = NULL;
        m_pBarRight = NULL;
    }
}

void CRuzaBarContainer::StoreRecentDockInfo(CWnd* bar) {
    auto* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (dockingBar == NULL)
        return;
    // Docked and floating places are remembered separately, and a mini frame as dock site means
    // floating. While docked, a pane in auto-hide mode keeps its earlier record, so the place it
    // returns to is not overwritten.
    const BOOL docked = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, DockSite()) == NULL;
    auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(dockingBar->GetDefaultSlider()));
    if (docked && slider != NULL && slider->IsAutoHideMode())
        return;
    CRuzaRecentContainerInfo& info = dockingBar->RecentDockInfo().GetInfo(docked);
    info.StoreDockInfo(this, dockingBar);
    info.m_nRecentPercent = BarContainerBarShare(dockingBar);
}

// ---------------------------------------------------------------- collapsing

int CRuzaBarContainer::Release() {
    // Dropping the last reference may collapse the node. The object stays valid for the caller
    // even then, as a collapsed node is only queued and not deleted on the spot.
    if (--m_dwRefCount <= 0) {
        m_dwRefCount = 0;
        CheckEmpty();
        return 0;
    }
    return m_dwRefCount;
}

int CRuzaBarContainer::GetTotalRefCount() const {
    int total = m_dwRefCount;
    if (m_pLeftContainer != NULL)
        total += m_pLeftContainer->GetTotalRefCount();
    if (m_pRightContainer != NULL)
        total += m_pRightContainer->GetTotalRefCount();
    return total;
}

void CRuzaBarContainer::CheckEmpty() {
    if (m_bDisposed)
        return;
    // A node earns its place with two parts. With one or none it is superfluous, unless someone
    // still holds a reference to it.
    const int parts = (m_pBarLeft != NULL) + (m_pBarRight != NULL) + (m_pLeftContainer != NULL) +
                      (m_pRightContainer != NULL);
    if (parts >= 2 || m_dwRefCount > 0)
        return;
    CRuzaBarContainer* root = m_pContainerManager != NULL ? m_pContainerManager->GetRootContainer() : NULL;
    // The root, its direct children and a node with the default slider are never folded away. The
    // manager is told to release its default slider instead.
    if ((m_pSlider != NULL && m_pSlider->IsDefault()) || m_pParentContainer == NULL ||
        m_pParentContainer == root) {
        if (m_pContainerManager != NULL)
            m_pContainerManager->ReleaseDefaultSlider();
        return;
    }
    CRuzaBarContainer* parent = m_pParentContainer;
    // The side is read before the slot is cleared, because the one surviving part has to go into
    // the same slot. A parent with A and a node that holds only B ends up with A and B.
    const BOOL side = parent->m_pLeftContainer == this;
    (side ? parent->m_pLeftContainer : parent->m_pRightContainer) = NULL;
    if (CRuzaDockingControlBar* bar = m_pBarLeft != NULL ? m_pBarLeft : m_pBarRight)
        parent->SetBar(bar, side);
    else if (CRuzaBarContainer* child = m_pLeftContainer != NULL ? m_pLeftContainer : m_pRightContainer)
        parent->SetContainer(child, side);
    // These links are cleared so that deleting the queued node later does not take along the child
    // its parent has just received.
    m_pBarLeft = m_pBarRight = NULL;
    m_pLeftContainer = m_pRightContainer = NULL;
    m_pParentContainer = NULL;
    if (CRuzaSlider* slider = m_pSlider) {
        // The node lets go of the slider first, then the manager does, and the window is destroyed
        // last, so neither is left with a pointer to it.
        m_pSlider = NULL;
        if (m_pContainerManager != NULL)
            m_pContainerManager->RemoveSlider(slider);
        if (slider->GetSafeHwnd() != NULL)
            slider->DestroyWindow();
    }
    // Marks the node so that another CheckEmpty neither folds it again nor queues it twice. It is
    // not deleted here because its own methods, and those of its ancestors, may still be running.
    m_bDisposed = TRUE;
    BarContainerPending().nodes.AddTail(this);
}

void CRuzaBarContainer::ReleaseEmptyContainers() {
    // Children first: a collapsing child changes this node's links.
    if (m_pLeftContainer != NULL)
        m_pLeftContainer->ReleaseEmptyContainers();
    if (m_pRightContainer != NULL)
        m_pRightContainer->ReleaseEmptyContainers();
    CRuzaBarContainer* root = m_pContainerManager != NULL ? m_pContainerManager->GetRootContainer() : NULL;
    // The root and its direct children are kept even when empty, the same limit that CheckEmpty
    // applies.
    if (this != root && m_pParentContainer != root)
        CheckEmpty();
}

void CRuzaBarContainer::RemoveNonValidBars() {
    // Validity is the manager's judgement, so without one nothing is dropped. Only the links are
    // cleared; no pane is deleted and no node folded away here.
    if (m_pContainerManager != NULL) {
        if (m_pBarLeft != NULL && !m_pContainerManager->CheckBar(m_pBarLeft))
            m_pBarLeft = NULL;
        if (m_pBarRight != NULL && !m_pContainerManager->CheckBar(m_pBarRight))
            m_pBarRight = NULL;
    }
    if (m_pLeftContainer != NULL)
        m_pLeftContainer->RemoveNonValidBars();
    if (m_pRightContainer != NULL)
        m_pRightContainer->RemoveNonValidBars();
}

// ---------------------------------------------------------------- copying

CRuzaBarContainer* CRuzaBarContainer::CopyContainer(CRuzaBarContainer* newParent) {
    CRuzaBarContainer* copy = NULL;
    if (CRuntimeClass* nodeClass = m_pContainerManager != NULL ? m_pContainerManager->m_pContainerRTC : NULL)
        copy = DYNAMIC_DOWNCAST(CRuzaBarContainer, nodeClass->CreateObject());
    // If the manager names no node class, or one that yields no container, a plain node is used,
    // so a copy always exists.
    if (copy == NULL)
        copy = new CRuzaBarContainer(m_pContainerManager);
    copy->m_pContainerManager = m_pContainerManager;
    copy->m_nPercent = m_nPercent;
    copy->m_pParentContainer = newParent;

    for (BOOL left : {TRUE, FALSE}) {
        // Visible panes move to the copy and leave this node; hidden ones stay behind. The call
        // therefore splits the tree in two and does not duplicate it, and no pane is linked in
        // both.
        CRuzaDockingControlBar*& bar = left ? m_pBarLeft : m_pBarRight;
        if (bar != NULL && BarContainerHasStyle(bar, WS_VISIBLE)) {
            copy->SetBar(bar, left);
            bar = NULL;
        }
        // Every child is mirrored, even one without visible panes, so both trees keep the same
        // shape.
        if (CRuzaBarContainer* child = left ? m_pLeftContainer : m_pRightContainer)
            copy->SetContainer(child->CopyContainer(copy), left);
    }
    if (m_pSlider != NULL && BarContainerHasStyle(m_pSlider, WS_VISIBLE)) {
        // Style, place and direction are noted before the slider is handed over, as this node can
        // no longer ask it afterwards.
        m_dwSavedSliderStyle = m_pSlider->GetSliderStyle();
        m_pSlider->GetWindowRect(m_rectSavedSliderRect);
        if (CWnd* parent = m_pSlider->GetParent())
            parent->ScreenToClient(m_rectSavedSliderRect);
        m_bSavedSliderHorz = m_pSlider->IsHorizontal();
        copy->m_pSlider = m_pSlider;
        m_pSlider = NULL;
    }
    return copy;
}

// ---------------------------------------------------------------- after loading

BOOL CRuzaBarContainer::SetUpByID(int id, CRuzaDockingControlBar* bar) {
    // A filled slot is passed over, so two panes with the same id fill two different slots. The
    // node's own slots come before those in its left and then its right subtree.
    if (m_nSavedLeftBarID == id && m_pBarLeft == NULL) {
        m_pBarLeft = bar;
        return TRUE;
    }
    if (m_nSavedRightBarID == id && m_pBarRight == NULL) {
        m_pBarRight = bar;
        return TRUE;
    }
    if (m_pLeftContainer != NULL && m_pLeftContainer->SetUpByID(id, bar))
        return TRUE;
    return m_pRightContainer != NULL && m_pRightContainer->SetUpByID(id, bar);
}

CRuzaDockingControlBar* CRuzaBarContainer::FindTabbedBar(UINT tabId) {
    // Finds the tabbed pane whose saved record listed this id. A list counts only while the pane
    // on its side exists.
    if (m_pBarLeft != NULL && m_lstSavedSiblingBarIDsLeft.Find(tabId) != NULL)
        return m_pBarLeft;
    if (m_pBarRight != NULL && m_lstSavedSiblingBarIDsRight.Find(tabId) != NULL)
        return m_pBarRight;
    if (m_pLeftContainer != NULL)
        if (CRuzaDockingControlBar* bar = m_pLeftContainer->FindTabbedBar(tabId))
            return bar;
    return m_pRightContainer != NULL ? m_pRightContainer->FindTabbedBar(tabId) : NULL;
}

const CList<UINT, UINT>* CRuzaBarContainer::GetTabIdList(const CWnd* bar) const {
    // The list belongs to the node, so the pointer is good only as long as the node lives.
    if (bar != NULL && bar == (const CWnd*)m_pBarLeft)
        return &m_lstSavedSiblingBarIDsLeft;
    if (bar != NULL && bar == (const CWnd*)m_pBarRight)
        return &m_lstSavedSiblingBarIDsRight;
    return NULL;
}

// ---------------------------------------------------------------- bringing a bar back

CWnd* CRuzaBarContainer::AddRecentBar(CWnd* bar) {
    auto* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (dockingBar == NULL || dockingBar->GetSafeHwnd() == NULL)
        return NULL;
    CWnd* site = DockSite();
    // The dock site tells which of the pane's two records applies, the docked or the floating one.
    const BOOL docked = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, site) == NULL;
    const CRuzaRecentContainerInfo& info = dockingBar->GetRecentDockInfo().GetInfo(docked);
    const BOOL wasLeft = info.m_bIsRecentLeftBar;

    CRect node;
    GetContainerRect(node, FALSE);
    // This has to be noted before the pane is linked, because it decides later whether an ancestor
    // must give up room.
    const BOOL wasEmpty = IsEmpty();
    // The nearest ancestor that holds anything supplies a position if this node has no extent of
    // its own.
    CRuzaBarContainer* ancestor = m_pParentContainer;
    while (ancestor != NULL && ancestor->IsEmpty())
        ancestor = ancestor->m_pParentContainer;
    CRect ancestorRect;
    if (ancestor != NULL)
        ancestor->GetContainerRect(ancestorRect, FALSE);
    if (site != NULL && site->GetSafeHwnd() != NULL) {
        if (!node.IsRectEmpty())
            site->ScreenToClient(node);
        if (!ancestorRect.IsRectEmpty())
            site->ScreenToClient(ancestorRect);
    }

    // A child on the remembered side takes over the whole task. A pane already there is shared
    // through tabs, and only a free slot leads to a new layout below.
    if (wasLeft && m_pLeftContainer != NULL)
        return m_pLeftContainer->AddRecentBar(bar);
    if (!wasLeft && m_pRightContainer != NULL)
        return m_pRightContainer->AddRecentBar(bar);
    if ((wasLeft ? m_pBarLeft : m_pBarRight) != NULL)
        return TabIntoPart(dockingBar, wasLeft);

    const CRect rect = ReturningBarRect(dockingBar, info, node, ancestorRect, wasEmpty);
    HDWP hdwp = ::BeginDeferWindowPos(10);
    // The returning pane, the other part and the sliders go through one batch, so the windows
    // change together in EndDeferWindowPos. The handle is renewed by each move.
    BarContainerMove(dockingBar, rect, FALSE, &hdwp);
    (wasLeft ? m_pBarLeft : m_pBarRight) = dockingBar;
    CRect other;
    // The node's own parts are settled first, since the ancestor's slider has to clear both of
    // them.
    const BOOL hasOther = MakeRoomBeside(rect, wasLeft, other, &hdwp);
    if (wasEmpty && ancestor != NULL && ancestor->m_pSlider != NULL && ancestor->m_pSlider->GetSafeHwnd() != NULL)
        PushAncestorSlider(ancestor, rect, hasOther ? &other : NULL, &hdwp);
    if (hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
    return dockingBar;
}

// Where a returning pane goes: its node's share of the node, or its recent
// place when the node has no size yet.
CRect CRuzaBarContainer::ReturningBarRect(CRuzaDockingControlBar* dockingBar, const CRuzaRecentContainerInfo& info,
                                          const CRect& node, const CRect& ancestorRect, BOOL wasEmpty) const {
    const CRect recent = info.m_rectDockedRect;
    const BOOL wasLeft = info.m_bIsRecentLeftBar;
    // Each dimension is settled separately: the node's size if it has one, then the ancestor's,
    // and finally the size the pane had when it was last docked.
    int width = node.Width() > 0 ? node.Width() : ancestorRect.Width();
    int height = node.Height() > 0 ? node.Height() : ancestorRect.Height();
    if (width == 0)
        width = recent.Width();
    if (height == 0)
        height = recent.Height();
    const CPoint corner = !node.IsRectEmpty()            ? node.TopLeft()
                          : !ancestorRect.IsRectEmpty() ? ancestorRect.TopLeft()
                                                        : recent.TopLeft();
    CSize minimum;
    dockingBar->GetMinSize(minimum);
    width = std::max<int>(width, minimum.cx);
    height = std::max<int>(height, minimum.cy);
    const int share = BarContainerEvenShare(info.m_nRecentPercent);
    CRect rect(corner, CSize(width, height));
    // In an empty node, or one without a slider, the pane gets the full rectangle, with its
    // minimum already applied.
    if (wasEmpty || m_pSlider == NULL)
        return rect;
    const int thickness = m_pSlider->GetWidth();
    if (!IsHorizontal()) {
        if (wasLeft) {
            // From here on the edges along the divided axis come from the share, replacing the
            // width or height worked out above.
            rect.left = node.left;
            rect.right = rect.left + node.Width() * share / 100;
        } else {
            rect.right = node.right;
            // The right part gets what the left share and the slider leave over. In a node 404
            // wide with a slider of 4 and a share of 25, the left keeps 303 and the pane gets 404
            // - 303 - 4 = 97.
            rect.left = rect.right - (node.Width() - (100 - share) * node.Width() / 100 - thickness);
        }
    } else if (wasLeft) {
        rect.top = node.top;
        rect.bottom = rect.top + node.Height() * share / 100;
    } else {
        rect.bottom = node.bottom;
        rect.top = rect.bottom - (node.Height() - (100 - share) * node.Height() / 100 - thickness);
    }
    return rect;
}

// The part is taken: the returning pane becomes a tab of its pane.
CWnd* CRuzaBarContainer::TabIntoPart(CRuzaDockingControlBar* dockingBar, BOOL wasLeft) {
    // This refers to the node's slot and is not a copy, because attaching may empty or change the
    // slot and the tests below have to see that. The pane that was there is kept in target for the
    // call itself.
    CRuzaDockingControlBar*& part = wasLeft ? m_pBarLeft : m_pBarRight;
    CRuzaDockingControlBar* target = part;
    CRuzaDockingControlBar* tabbedBar = NULL;
    dockingBar->AttachToTabWnd(target, RUZA_DM_DBLCLICK, TRUE, &tabbedBar);
    if (tabbedBar == NULL)
        return NULL;
    // An emptied slot takes the tabbed pane, which is added to the manager's list only once. A
    // slot that still holds another pane is exchanged through the manager instead.
    if (part == NULL) {
        if (m_pContainerManager != NULL && m_pContainerManager->m_lstControlBars.Find(tabbedBar) == NULL)
            m_pContainerManager->m_lstControlBars.AddTail(tabbedBar);
        part = tabbedBar;
    } else if (part != tabbedBar && m_pContainerManager != NULL) {
        m_pContainerManager->ReplaceControlBar(part, tabbedBar);
    }
    return tabbedBar;
}

// The other part and the slider make room beside the returned pane at
// rect; FALSE when there is no other part (the slider hides).
BOOL CRuzaBarContainer::MakeRoomBeside(const CRect& rect, BOOL wasLeft, CRect& other, HDWP* hdwp) {
    CSize otherMin;
    // Passing TRUE makes a hidden part count too, so it is laid out along with the rest.
    const BOOL hasOther = GetPartRect(!wasLeft, other, otherMin, TRUE);
    CRect sliderRect;
    if (m_pSlider != NULL) {
        const int thickness = m_pSlider->GetWidth();
        // The slider copies the pane's extent across the divided axis. Along it, the slider is
        // laid against the pane, and only the near edge of the other part moves, so that part's
        // outer edge stays fixed.
        sliderRect = rect;
        if (!IsHorizontal()) {
            if (wasLeft)
                BarContainerPlaceSlider(rect.right, +1, thickness, sliderRect.left, sliderRect.right, other.left);
            else
                BarContainerPlaceSlider(rect.left, -1, thickness, sliderRect.right, sliderRect.left, other.right);
        } else if (wasLeft) {
            BarContainerPlaceSlider(rect.bottom, +1, thickness, sliderRect.top, sliderRect.bottom, other.top);
        } else {
            BarContainerPlaceSlider(rect.top, -1, thickness, sliderRect.bottom, sliderRect.top, other.bottom);
        }
    }
    if (hasOther) {
        if (CRuzaDockingControlBar* otherBar = wasLeft ? m_pBarRight : m_pBarLeft)
            BarContainerMove(otherBar, other, FALSE, hdwp);
        else if (CRuzaBarContainer* otherChild = wasLeft ? m_pRightContainer : m_pLeftContainer)
            otherChild->ResizeContainer(other, hdwp, FALSE);
    }
    if (m_pSlider != NULL && m_pSlider->GetSafeHwnd() != NULL) {
        // With nothing on the other side there is nothing to divide, so the slider is hidden
        // instead of moved.
        if (!hasOther)
            m_pSlider->ShowWindow(SW_HIDE);
        else
            BarContainerMove(m_pSlider, sliderRect, FALSE, hdwp);
    }
    return hasOther;
}

// A node that was empty takes room from its nearest shown ancestor: the
// ancestor's slider moves past the returned pane (and the other part).
void CRuzaBarContainer::PushAncestorSlider(CRuzaBarContainer* ancestor, const CRect& rect, const CRect* other,
                                           HDWP* hdwp) {
    BOOL onLeft = FALSE;
    // The ancestor may be several levels up, so both of its subtrees are searched for this node.
    // If neither contains it, nothing is pushed.
    if (ancestor->m_pLeftContainer != NULL && ancestor->m_pLeftContainer->FindNode(this, NodeMatch::Node))
        onLeft = TRUE;
    else if (ancestor->m_pRightContainer == NULL || !ancestor->m_pRightContainer->FindNode(this, NodeMatch::Node))
        return;
    CRuzaSlider* pushed = ancestor->m_pSlider;
    const int thickness = pushed->GetWidth();
    // The slider has to clear everything this node now shows, so the other part is included if
    // there is one.
    CRect placed = rect;
    if (other != NULL)
        placed.UnionRect(placed, *other);
    CRect sliderAt;
    pushed->GetWindowRect(sliderAt);
    if (CWnd* site = DockSite())
        site->ScreenToClient(sliderAt);
    const BOOL vertical = !ancestor->IsHorizontal();
    const int size = vertical ? rect.Width() : rect.Height();
    if (onLeft) {
        if (vertical)
            sliderAt.OffsetRect(placed.right - sliderAt.left, 0);
        else
            sliderAt.OffsetRect(0, placed.bottom - sliderAt.top);
        // The ancestor's opposite part gives way on the side facing the slider. For a pane 100
        // wide and a slider of 4 its near edge moves by 104, less if it reaches its minimum size
        // first.
        ancestor->ResizePartOfContainer(thickness + size, FALSE, hdwp);
    } else {
        if (vertical)
            sliderAt.OffsetRect(placed.left - thickness - sliderAt.left, 0);
        else
            sliderAt.OffsetRect(0, placed.top - thickness - sliderAt.top);
        ancestor->ResizePartOfContainer(-(thickness + size), TRUE, hdwp);
    }
    BarContainerMove(pushed, sliderAt, FALSE, hdwp);
}

// ---------------------------------------------------------------- the record

void CRuzaBarContainer::WriteTabbedBar(CArchive& ar, CRuzaDockingControlBar* bar) {
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar);
    CRuzaBaseTabWnd* tabs = tabbed != NULL ? tabbed->GetUnderlinedWindow() : NULL;
    // A pane without an id that holds no tabs cannot be found again. Its
    // part is written as no bar: writing nothing would leave the reader
    // out of step with the record.
    if (tabs == NULL || tabbed->GetTabsNum() == 0) {
        ar << (LONG)0;
        return;
    }
    // The order from here on is what ReadPart and ReadTabbedBar expect: the mark -1, the number of
    // tabs, their ids, the pane object, its style and finally the tab window's data. A tab without
    // a window is written as -1 to keep the count right.
    ar << (LONG)-1;
    ar << (LONG)tabbed->GetTabsNum();
    for (int tab = 0; tab < tabbed->GetTabsNum(); ++tab) {
        CWnd* window = tabs->GetTabWnd(tab);
        ar << (LONG)(window != NULL && window->GetSafeHwnd() != NULL ? window->GetDlgCtrlID() : -1);
    }
    ar.WriteObject(tabbed);
    ar << (LONG)tabbed->GetStyle();
    tabs->Serialize(ar);
}

CRuzaBarContainer::Parts CRuzaBarContainer::ReadParts(BOOL autoHide) const {
    Parts parts;
    // Visibility is asked twice with opposite meanings: GetPartRect takes autoHide as leave to
    // include hidden parts, while the empty tests check visibility only outside that mode.
    GetPartRect(TRUE, parts.leftRect, parts.leftMin, autoHide);
    GetPartRect(FALSE, parts.rightRect, parts.rightMin, autoHide);
    parts.leftEmpty = IsLeftPartEmpty(!autoHide);
    parts.rightEmpty = IsRightPartEmpty(!autoHide);
    return parts;
}

LONG CRuzaBarContainer::ReadBarCount(CArchive& ar) {
    LONG count = 0;
    ar >> count;
    // A negative count can only come from a damaged record. One that is too large ends by itself,
    // since CArchive throws at the end of its data.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return count;
}

CRuzaDockingControlBar* CRuzaBarContainer::ReadTabbedBar(CArchive& ar, CList<UINT, UINT>& idList) {
    const LONG count = ReadBarCount(ar);
    for (LONG i = 0; i < count; ++i) {
        LONG id = 0;
        ar >> id;
        idList.AddTail((UINT)id);
    }
    // Only a tabbed pane may be named here: any other class is refused
    // before an object of it is made. The class is read on its own, as a
    // pane that is no archive class could not be asked for by name.
    UINT schema = 0;
    DWORD tag = 0;
    CRuntimeClass* barClass = ar.ReadClass(NULL, &schema, &tag);
    // ReadClass gives no class when the record refers back to an object already read, and that is
    // refused here as well.
    if (barClass == NULL || !barClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaBaseTabbedBar)))
        AfxThrowArchiveException(CArchiveException::badClass);
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, barClass->CreateObject());
    if (tabbed == NULL)
        AfxThrowArchiveException(CArchiveException::badClass);
    LONG style = 0;
    try {
        // The object is registered with the archive before its data is read, as ReadObject would
        // do. Without that, the numbering of later objects and classes would no longer match the
        // writer's.
        ar.MapObject(tabbed);
        // The schema read with the class holds only for this object; the previous one is put back
        // for whoever is reading around it.
        const UINT savedSchema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
        tabbed->Serialize(ar);
        ar.SetObjectSchema(savedSchema);
        ar >> style;
    } catch (...) {
        // No tree node holds the pane yet, so nobody else would free it if the data turns out to
        // be bad.
        delete tabbed;
        throw;
    }
    CWnd* site = DockSite();
    // The rectangle is part of the pane's own data, so it can be asked for only after Serialize
    // has run.
    const CRect rect = tabbed->GetRecentDockInfo().GetInfo(TRUE).m_rectDockedRect;
    // Made as a tabbed pane is made: with its caption, its alignment and
    // its restored rectangle.
    if (site == NULL || site->GetSafeHwnd() == NULL ||
        !tabbed->CreateWithRect(L"", site, rect, TRUE, (UINT)-1, (DWORD)style | WS_CHILD, tabbed->GetControlBarStyle(),
                                RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_RESIZE |
                                    RUZA_BAR_CAN_CLOSE)) {
        idList.RemoveAll();
        delete tabbed;
        return NULL;
    }
    // The tab window is asked for after the pane has been created, and its data is the last item
    // of the record.
    if (CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow())
        tabs->Serialize(ar);
    return tabbed;
}

CRuzaBarContainer* CRuzaBarContainer::NewChild() {
    CRuzaBarContainer* child = NULL;
    if (CRuntimeClass* nodeClass = m_pContainerManager != NULL ? m_pContainerManager->m_pContainerRTC : NULL) {
        child = DYNAMIC_DOWNCAST(CRuzaBarContainer, nodeClass->CreateObject());
        // The manager is set on this node alone, as a new child has nothing below it.
        if (child != NULL)
            child->SetContainerManager(m_pContainerManager, FALSE);
    }
    return child != NULL ? child : new CRuzaBarContainer(m_pContainerManager);
}

void CRuzaBarContainer::ReadPart(CArchive& ar, BOOL left) {
    LONG id = 0;
    ar >> id;
    (left ? m_nSavedLeftBarID : m_nSavedRightBarID) = (int)id;
    // An id of 0 stands for no pane. Any other value apart from -1 is just remembered, and
    // SetUpByID links the pane once it exists. Only -1 is followed by a full tabbed pane.
    if (id != -1)
        return;
    CList<UINT, UINT>& ids = left ? m_lstSavedSiblingBarIDsLeft : m_lstSavedSiblingBarIDsRight;
    if (CRuzaDockingControlBar* tabbed = ReadTabbedBar(ar, ids))
        SetBar(tabbed, left);
}

void CRuzaBarContainer::SerializeLoad(CArchive& ar, int depth) {
    // Nodes nest only as deep as a group can be split.
    if (depth > kMaxRecordDepth)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The order of reading mirrors Serialize: left part, right part, slider id and slider, then a
    // flag and the data for each child. Changing one side without the other puts every later value
    // out of step.
    ReadPart(ar, TRUE);
    ReadPart(ar, FALSE);

    LONG sliderId = 0;
    ar >> sliderId;
    m_nSavedSliderID = (int)sliderId;
    if (sliderId != 0) {
        CRuzaSlider* slider = RuzaReadNewSlider(ar, CRuzaSlider::SliderRuntimeClass, FALSE, DockSite());
        m_pSlider = slider;
        // The manager's list has to know the slider too, because a collapsing node removes it from
        // there.
        if (m_pContainerManager != NULL) {
            slider->SetContainerManager(m_pContainerManager);
            m_pContainerManager->m_lstSliders.AddTail(slider);
        }
    }

    for (BOOL left : {TRUE, FALSE}) {
        LONG hasChild = 0;
        ar >> hasChild;
        if (hasChild == 0)
            continue;
        CRuzaBarContainer* child = NewChild();
        // Linked before it reads, so that a refused record frees it with
        // the tree.
        SetContainer(child, left);
        // The depth is passed on with one added at each level, so a damaged record cannot nest
        // until the stack runs out.
        child->SerializeLoad(ar, depth + 1);
    }
}

void CRuzaBarContainer::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        SerializeLoad(ar, 0);
        return;
    }
    for (CRuzaDockingControlBar* bar : {m_pBarLeft, m_pBarRight}) {
        // A missing pane, or one without a window, is written as 0. The value -1 can only come
        // from an existing window, so WriteTabbedBar is never called without a pane.
        const int id = bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetDlgCtrlID() : 0;
        if (id != -1)
            ar << (LONG)id;
        else
            WriteTabbedBar(ar, bar);
    }
    if (m_pSlider == NULL || m_pSlider->GetSafeHwnd() == NULL) {
        ar << (LONG)0;
    } else {
        // The reader takes 0 to mean that no slider follows, so a slider that is written must have
        // another id.
        ar << (LONG)m_pSlider->GetSliderID();
        m_pSlider->Serialize(ar);
    }
    for (CRuzaBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        // The flag is written for both sides even without a child, so that the reader knows
        // whether a nested node follows.
        ar << (LONG)(child != NULL ? 1 : 0);
        if (child != NULL)
            child->Serialize(ar);
    }
}
