#include "ui/docking/RuzaBarContainer.h"

#include <algorithm>

#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"

IMPLEMENT_DYNCREATE(CRuzaBarContainer, CObject)

namespace {

BOOL BarContainerHasStyle(const CWnd* window, DWORD style) {
    return window != NULL && window->GetSafeHwnd() != NULL && (window->GetStyle() & style) != 0;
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

CRuzaBarContainer::~CRuzaBarContainer() {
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
    if (m_pBarLeft != NULL && (!checkVisibility || BarContainerHasStyle(m_pBarLeft, WS_VISIBLE)))
        return FALSE;
    if (m_pLeftContainer == NULL || m_pLeftContainer->IsEmpty())
        return TRUE;
    return checkVisibility && !m_pLeftContainer->IsContainerVisible();
}

BOOL CRuzaBarContainer::IsRightPartEmpty(BOOL checkVisibility) const {
    if (m_pBarRight != NULL && (!checkVisibility || BarContainerHasStyle(m_pBarRight, WS_VISIBLE)))
        return FALSE;
    if (m_pRightContainer == NULL || m_pRightContainer->IsEmpty())
        return TRUE;
    return checkVisibility && !m_pRightContainer->IsContainerVisible();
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
    const BOOL bothShown = !IsLeftPartEmpty(TRUE) && !IsRightPartEmpty(TRUE);
    m_pSlider->ShowWindow(bothShown ? SW_SHOW : SW_HIDE);
}

BOOL CRuzaBarContainer::IsHorizontal() const {
    return m_pSlider != NULL ? m_pSlider->IsHorizontal() : m_bSavedSliderHorz;
}

// ---------------------------------------------------------------- rectangles and sizes

void CRuzaBarContainer::GetContainerRect(CRect& rect, BOOL ignoreVisibility) const {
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
    if (!sliderShown) {
        size = CSize(std::max(part[0].cx, part[1].cx), std::max(part[0].cy, part[1].cy));
        if (IsChildShown(m_pLeftContainer))
            size = part[2];
        if (IsChildShown(m_pRightContainer))
            size = part[3];
        return;
    }
    const int thickness = m_pSlider->GetWidth();
    if (m_pSlider->IsHorizontal()) {
        size.cy = part[0].cy + part[1].cy + part[2].cy + part[3].cy + thickness;
        size.cx = std::max({part[0].cx, part[1].cx, part[2].cx, part[3].cx});
    } else {
        size.cx = part[0].cx + part[1].cx + part[2].cx + part[3].cx + thickness;
        size.cy = std::max({part[0].cy, part[1].cy, part[2].cy, part[3].cy});
    }
}

void CRuzaBarContainer::GetMinSizeLeft(CSize& size) const {
    size = CSize(0, 0);
    AddBarMinSize(m_pBarLeft, size);
    if (IsChildShown(m_pLeftContainer)) {
        CSize child;
        m_pLeftContainer->GetMinSize(child);
        size = CSize(std::max(size.cx, child.cx), std::max(size.cy, child.cy));
    }
}

void CRuzaBarContainer::GetMinSizeRight(CSize& size) const {
    size = CSize(0, 0);
    AddBarMinSize(m_pBarRight, size);
    if (IsChildShown(m_pRightContainer)) {
        CSize child;
        m_pRightContainer->GetMinSize(child);
        size = CSize(std::max(size.cx, child.cx), std::max(size.cy, child.cy));
    }
}

// ---------------------------------------------------------------- the tree

void CRuzaBarContainer::SetBar(CRuzaDockingControlBar* bar, BOOL left) {
    (left ? m_pBarLeft : m_pBarRight) = bar;
}

void CRuzaBarContainer::SetContainer(CRuzaBarContainer* child, BOOL left) {
    (left ? m_pLeftContainer : m_pRightContainer) = child;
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
    CRuzaDockingControlBar* target = targetIsLeft ? newNode->m_pBarLeft : newNode->m_pBarRight;
    if (target == NULL)
        return FALSE;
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
