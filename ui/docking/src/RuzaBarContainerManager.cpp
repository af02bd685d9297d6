#include "ui/docking/RuzaBarContainerManager.h"

#include <algorithm>

#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"

IMPLEMENT_DYNCREATE(CRuzaBarContainerManager, CObject)

int CRuzaBarContainerManager::DefaultSliderSize = 4;
int CRuzaBarContainerManager::DefaultSliderMargin = 4;
int CRuzaBarContainerManager::NextSliderID = 1;

namespace {

// Smart-docking markers of the central group: its four sides and its centre.
constexpr int kContainerFirstGroupMarker = 4;
constexpr int kContainerCentreMarker = 8;

BOOL ContainerBarVisible(const CWnd* bar) {
    return bar != NULL && bar->GetSafeHwnd() != NULL && (bar->GetStyle() & WS_VISIBLE) != 0;
}

BOOL IsRightToLeft(const CWnd* window) {
    return window != NULL && window->GetSafeHwnd() != NULL && (window->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

}  // namespace

CRuzaBarContainerManager::CRuzaBarContainerManager()
    : m_pRootContainer(NULL),
      m_pContainerRTC(NULL),
      m_pDefaultSlider(NULL),
      m_bDestroyRootContainer(TRUE),
      m_pDockSite(NULL) {
}

CRuzaBarContainerManager::~CRuzaBarContainerManager() {
    if (m_bDestroyRootContainer) {
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
            if (CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstSliders.GetNext(pos)))
                slider->SetContainerManager(NULL);
        }
        delete m_pRootContainer;
    }
    m_pRootContainer = NULL;
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();
}

CRuzaBarContainer* CRuzaBarContainerManager::NewContainer(CRuzaDockingControlBar* left,
                                                          CRuzaDockingControlBar* right, CRuzaSlider* slider) {
    if (m_pContainerRTC == NULL)
        return new CRuzaBarContainer(this, left, right, slider);
    CRuzaBarContainer* node = DYNAMIC_DOWNCAST(CRuzaBarContainer, m_pContainerRTC->CreateObject());
    if (node == NULL)
        return new CRuzaBarContainer(this, left, right, slider);
    node->SetContainerManager(this, FALSE);
    node->SetBar(left, TRUE);
    node->SetBar(right, FALSE);
    node->SetSlider(slider);
    return node;
}

BOOL CRuzaBarContainerManager::Create(CWnd* dockSite, CRuzaSlider* defaultSlider, CRuntimeClass* containerClass) {
    m_pDockSite = dockSite;
    m_pContainerRTC = containerClass;
    delete m_pRootContainer;
    m_pRootContainer = NewContainer(NULL, NULL, NULL);
    m_pDefaultSlider = defaultSlider;
    return TRUE;
}

// ---------------------------------------------------------------- adding bars

void CRuzaBarContainerManager::AddControlBar(CWnd* bar) {
    CRuzaDockingControlBar* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (m_pRootContainer == NULL || dockingBar == NULL)
        return;
    m_pRootContainer->SetBar(dockingBar, TRUE);
    m_lstControlBars.AddTail(dockingBar);
}

BOOL CRuzaBarContainerManager::InsertControlBar(CWnd* bar, CWnd* targetBar, DWORD alignment, LPCRECT /*rect*/,
                                                int /*method*/) {
    if (targetBar == NULL)
        return FALSE;
    POSITION pos = m_lstControlBars.Find(targetBar);
    if (pos == NULL)
        return FALSE;
    return InsertControlBarAt(targetBar, bar, pos, alignment);
}

BOOL CRuzaBarContainerManager::InsertControlBarAt(CWnd* targetBar, CWnd* bar, POSITION targetPos,
                                                  DWORD alignment) {
    CRuzaDockingControlBar* target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, targetBar);
    CRuzaDockingControlBar* newBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    // A bar never docks beside itself: the tree would hold it twice.
    if (m_pRootContainer == NULL || target == NULL || newBar == NULL || targetPos == NULL || newBar == target)
        return FALSE;
    alignment &= CBRS_ALIGN_ANY;
    const BOOL after = alignment == CBRS_ALIGN_RIGHT || alignment == CBRS_ALIGN_BOTTOM;
    if (!after && alignment != CBRS_ALIGN_LEFT && alignment != CBRS_ALIGN_TOP)
        return FALSE;

    CRect targetRect, newRect;
    target->GetWindowRect(targetRect);
    newBar->GetWindowRect(newRect);
    CSize targetMin, newMin;
    target->GetMinSize(targetMin);
    newBar->GetMinSize(newMin);
    m_pDockSite->ScreenToClient(targetRect);
    m_pDockSite->ScreenToClient(newRect);

    // Under a right-to-left layout the new bar goes to the mirrored side.
    const BOOL rtl = IsRightToLeft(m_pDockSite);
    DWORD placement = alignment;
    if (rtl && alignment == CBRS_ALIGN_RIGHT)
        placement = CBRS_ALIGN_LEFT;
    else if (rtl && alignment == CBRS_ALIGN_LEFT)
        placement = CBRS_ALIGN_RIGHT;

    CRect sliderRect;
    int sliderStyle = 0;
    CalcExpectedDockedRect(targetRect, newRect, sliderRect, sliderStyle, placement, targetMin, newMin);

    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    target->SetWindowPos(NULL, targetRect.left, targetRect.top, targetRect.Width(), targetRect.Height(), flags);
    newBar->SetWindowPos(NULL, newRect.left, newRect.top, newRect.Width(), newRect.Height(), flags);

    CRuzaSlider* slider = CreateSlider(sliderRect, (DWORD)sliderStyle, -1);
    if (slider == NULL)
        return FALSE;

    // The upper or left part is the node's left part.
    const BOOL newBarIsLeft = placement == CBRS_ALIGN_LEFT || placement == CBRS_ALIGN_TOP;
    CRuzaBarContainer* node =
        newBarIsLeft ? NewContainer(newBar, target, slider) : NewContainer(target, newBar, slider);
    if (!m_pRootContainer->InsertContainer(node, !newBarIsLeft)) {
        delete node;
        return FALSE;
    }
    // The bar joins the group's list only once it has its place in the tree.
    if (after)
        m_lstControlBars.InsertAfter(targetPos, newBar);
    else
        m_lstControlBars.InsertBefore(targetPos, newBar);
    return TRUE;
}

CRuzaSlider* CRuzaBarContainerManager::CreateSlider(CRect rect, DWORD style, int id) {
    CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
    if (slider == NULL)
        return NULL;
    slider->Init(FALSE, NULL);
    if (id == -1)
        id = NextSliderID++;
    if (NextSliderID <= id)
        NextSliderID = id + 1;
    // Ids read from a layout may repeat: take fresh ones while they clash.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
        CRuzaSlider* other = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstSliders.GetNext(pos));
        if (other != NULL && other->GetSliderID() == id)
            id = NextSliderID++;
    }
    if (!slider->CreateEx(0, style, rect, m_pDockSite, (UINT)id)) {
        delete slider;
        return NULL;
    }
    slider->ShowWindow(SW_SHOW);
    slider->SetContainerManager(this);
    m_lstSliders.AddTail(slider);
    return slider;
}

void CRuzaBarContainerManager::CalcExpectedDockedRect(CRect& target, CRect& part, CRect& slider, int& sliderStyle,
                                                      DWORD alignment, CSize /*targetMin*/, CSize partMin) {
    if (part.Width() < partMin.cx)
        part.right = part.left + partMin.cx;
    if (part.Height() < partMin.cy)
        part.bottom = part.top + partMin.cy;

    int size = 0;
    if ((alignment & CBRS_ORIENT_HORZ) == 0) {
        part.top = slider.top = target.top;
        part.bottom = slider.bottom = target.bottom;
        size = std::min(target.Width() / 2, part.Width());
        sliderStyle = (int)CRuzaSlider::kStyleVertical;
    } else {
        part.left = slider.left = target.left;
        part.right = slider.right = target.right;
        size = std::min(target.Height() / 2, part.Height());
        sliderStyle = (int)CRuzaSlider::kStyleHorizontal;
    }

    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_RIGHT:
        part.right = target.right;
        part.left = part.right - size;
        target.right = part.left - DefaultSliderSize;
        slider.left = target.right;
        slider.right = part.left;
        break;
    case CBRS_ALIGN_LEFT:
        part.left = target.left;
        part.right = part.left + size;
        target.left = part.right + DefaultSliderSize;
        slider.left = part.right;
        slider.right = target.left;
        break;
    case CBRS_ALIGN_TOP:
        part.top = target.top;
        part.bottom = part.top + size;
        target.top = part.bottom + DefaultSliderSize;
        slider.top = part.bottom;
        slider.bottom = target.top;
        break;
    case CBRS_ALIGN_BOTTOM:
        part.bottom = target.bottom;
        part.top = part.bottom - size;
        target.bottom = part.top - DefaultSliderSize;
        slider.top = target.bottom;
        slider.bottom = part.top;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- queries

void CRuzaBarContainerManager::GetWindowRect(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_pRootContainer != NULL)
        m_pRootContainer->GetContainerRect(rect, FALSE);
}

BOOL CRuzaBarContainerManager::IsRootContainerVisible() const {
    return m_pRootContainer != NULL && m_pRootContainer->IsContainerVisible();
}

void CRuzaBarContainerManager::GetMinSize(CSize& size) const {
    size = CSize(0, 0);
    if (m_pRootContainer != NULL)
        m_pRootContainer->GetMinSize(size);
}

int CRuzaBarContainerManager::GetVisibleBarCount() const {
    int count = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        if (ContainerBarVisible(DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetNext(pos))))
            ++count;
    }
    return count;
}

CWnd* CRuzaBarContainerManager::GetFirstBar() const {
    return m_lstControlBars.IsEmpty() ? NULL : DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetHead());
}

CWnd* CRuzaBarContainerManager::GetFirstVisibleBar() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CWnd* bar = DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetNext(pos));
        if (ContainerBarVisible(bar))
            return bar;
    }
    return NULL;
}

BOOL CRuzaBarContainerManager::CanBeAttached() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaDockingControlBar* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_lstControlBars.GetNext(pos));
        if (bar == NULL || !bar->CanBeAttached())
            return FALSE;
    }
    return TRUE;
}

int CRuzaBarContainerManager::GetNodeCount() const {
    return m_pRootContainer != NULL ? m_pRootContainer->GetNodeCount() : 0;
}

CRuzaBarContainer* CRuzaBarContainerManager::FindContainer(CWnd* bar, BOOL& isLeft) const {
    if (m_pRootContainer == NULL || bar == NULL)
        return NULL;
    if (CRuzaBarContainer* node = m_pRootContainer->FindNode(bar, CRuzaBarContainer::NodeMatch::LeftBar)) {
        isLeft = TRUE;
        return node;
    }
    if (CRuzaBarContainer* node = m_pRootContainer->FindNode(bar, CRuzaBarContainer::NodeMatch::RightBar)) {
        isLeft = FALSE;
        return node;
    }
    return NULL;
}

void CRuzaBarContainerManager::RemoveSlider(CRuzaSlider* slider) {
    if (slider == NULL)
        return;
    if (POSITION pos = m_lstSliders.Find(slider))
        m_lstSliders.RemoveAt(pos);
    slider->SetContainerManager(NULL);
    if (m_pRootContainer != NULL) {
        if (CRuzaBarContainer* node = m_pRootContainer->FindNode(slider, CRuzaBarContainer::NodeMatch::Slider))
            node->SetSlider(NULL);
    }
}

// ---------------------------------------------------------------- point searches

CRuzaDockingControlBar* CRuzaBarContainerManager::ControlBarFromPoint(CPoint point, int sensitivity,
                                                                       BOOL exactBar, BOOL& tabArea,
                                                                       BOOL& caption) {
    tabArea = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaDockingControlBar* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_lstControlBars.GetNext(pos));
        // A hidden bar of the group is no place to dock at (our choice: the
        // search would otherwise answer a bar nobody sees).
        if (!ContainerBarVisible(bar))
            continue;
        CRect tabTop, tabBottom;
        bar->GetTabArea(tabTop, tabBottom);
        if (tabTop.PtInRect(point) || tabBottom.PtInRect(point)) {
            tabArea = TRUE;
            return bar;
        }
        if (bar->HitTest(point, TRUE) == HTCAPTION) {
            caption = TRUE;
            return bar;
        }

        CRect body;
        bar->GetWindowRect(body);
        body.top += bar->GetCaptionHeight();
        body.bottom -= tabBottom.Height();
        if (!body.PtInRect(point))
            continue;

        CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(bar->GetParent());
        CRuzaSmartDockingManager* smart = dockManager != NULL ? dockManager->m_pSDManager : NULL;
        if (smart != NULL && smart->m_bStarted && smart->m_bShown) {
            const int marker = smart->m_nHiliteSideNo;
            if (marker >= kContainerFirstGroupMarker && marker <= kContainerCentreMarker)
                caption = marker == kContainerCentreMarker;
            return bar;
        }

        CRect inner = body;
        inner.DeflateRect(sensitivity, sensitivity);
        if (!inner.PtInRect(point) || sensitivity == 0)
            return bar;
    }
    if (exactBar)
        return NULL;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaDockingControlBar* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_lstControlBars.GetNext(pos));
        if (!ContainerBarVisible(bar))
            continue;
        CRect outer;
        bar->GetWindowRect(outer);
        outer.InflateRect(sensitivity, sensitivity);
        if (outer.PtInRect(point))
            return bar;
    }
    return NULL;
}

BOOL CRuzaBarContainerManager::GetBarInCaption(CPoint point, CRuzaDockingControlBar*& bar) {
    bar = NULL;
    CRuzaMultiMiniFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, m_pDockSite);
    if (frame == NULL || frame->GetSafeHwnd() == NULL || GetVisibleBarCount() >= 2)
        return FALSE;
    // Client coordinates moved to the frame's window coordinates.
    frame->ScreenToClient(&point);
    CRect border;
    frame->GetBorderSize(border);
    point.Offset(border.left, border.top + frame->GetCaptionHeight());
    CRect caption;
    frame->GetCaptionRect(caption);
    if (!caption.PtInRect(point))
        return FALSE;
    bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    return bar != NULL;
}

BOOL CRuzaBarContainerManager::InsertControlBarInList(CWnd* bar, CWnd* target, BOOL after) {
    POSITION pos = m_lstControlBars.Find(target);
    if (bar == NULL || pos == NULL || m_lstControlBars.Find(bar) != NULL)
        return FALSE;
    if (after)
        m_lstControlBars.InsertAfter(pos, bar);
    else
        m_lstControlBars.InsertBefore(pos, bar);
    return TRUE;
}
