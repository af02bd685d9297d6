/*
 * Keeps a group of docked bars in two parallel forms: a tree of containers, whose nodes hold bars
 * or further nodes with a slider between them, and flat lists of the bars and sliders. Both must
 * change together. A split computes the rectangles, creates the slider, moves the panes, puts the
 * node in the tree and then updates the bar list. Hit tests and visibility questions walk the
 * lists, while sizes, minimums and slider limits come from the root node. Whole groups can be
 * moved into another manager, which then takes over the windows and the sliders' back pointers.
 */
#include "ui/docking/RuzaBarContainerManager.h"

#include <algorithm>

#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"

#include "RuzaDockLoadLookup.h"

IMPLEMENT_DYNCREATE(CRuzaBarContainerManager, CObject)

int CRuzaBarContainerManager::DefaultSliderSize = 4;
// Pixels that GetMinMaxOffset keeps free at the edges of the dock area, so that the default slider
// cannot be dragged right up to them.
int CRuzaBarContainerManager::DefaultSliderMargin = 4;
// Shared by all managers, so ids handed out by CreateSlider also differ between groups whose
// sliders later end up in one list.
int CRuzaBarContainerManager::NextSliderID = 1;
// Depth of the loads in progress. Serialize raises it through a local object, so it drops back
// even when an archive exception ends the load.
int CRuzaBarContainerManager::m_nLoadingGroups = 0;

namespace {

// Smart-docking markers of the central group: its four sides and its centre.
constexpr int kContainerFirstGroupMarker = 4;
// ControlBarFromPoint tests the markers as one range from 4 to 8, so the values of the group must
// stay adjacent with the centre last.
constexpr int kContainerCentreMarker = 8;

// Reads the window's own WS_VISIBLE bit instead of asking IsWindowVisible, so a bar that is shown
// inside a hidden parent still counts as visible. NULL is accepted because callers hand in the
// results of failed downcasts.
BOOL ContainerBarVisible(const CWnd* bar) {
    return bar != NULL && bar->GetSafeHwnd() != NULL && (bar->GetStyle() & WS_VISIBLE) != 0;
}

BOOL IsRightToLeft(const CWnd* window) {
    return window != NULL && window->GetSafeHwnd() != NULL && (window->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

}  // namespace

// Leaves the manager without a root, as dynamic creation needs a constructor with no arguments.
// Until Create has run, the methods that work on the tree find no root and either return early or,
// in Serialize, throw.
CRuzaBarContainerManager::CRuzaBarContainerManager()
    : m_pRootContainer(NULL),
      m_pContainerRTC(NULL),
      m_pDefaultSlider(NULL),
      m_bDestroyRootContainer(TRUE),
      m_pDockSite(NULL) {
}

// The sliders lose their back pointer before the tree goes, so none is left pointing at a dead
// manager. Both steps are skipped once InsertContainerManager has grafted this root into another
// tree: the nodes then belong there, and the moved sliders already name the new manager.
CRuzaBarContainerManager::~CRuzaBarContainerManager() {
    if (m_bDestroyRootContainer) {
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
            if (CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstSliders.GetNext(pos)))
                slider->SetContainerManager(NULL);
        }
        delete m_pRootContainer;
    }
    m_pRootContainer = NULL;
    // The lists hold plain pointers, so emptying them destroys no window.
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();
}

// The one place where nodes are made, so that a container class passed to Create is used for
// splits as well as for the root. A class that cannot be created, or is not a container, falls
// back to the plain type.
CRuzaBarContainer* CRuzaBarContainerManager::NewContainer(CRuzaDockingControlBar* left,
                                                          CRuzaDockingControlBar* right, CRuzaSlider* slider) {
    if (m_pContainerRTC == NULL)
        return new CRuzaBarContainer(this, left, right, slider);
    CRuzaBarContainer* node = DYNAMIC_DOWNCAST(CRuzaBarContainer, m_pContainerRTC->CreateObject());
    if (node == NULL)
        return new CRuzaBarContainer(this, left, right, slider);
    // CreateObject takes no arguments, so everything the other constructor would receive is set
    // here by hand, the manager first.
    node->SetContainerManager(this, FALSE);
    node->SetBar(left, TRUE);
    node->SetBar(right, FALSE);
    node->SetSlider(slider);
    return node;
}

BOOL CRuzaBarContainerManager::Create(CWnd* dockSite, CRuzaSlider* defaultSlider, CRuntimeClass* containerClass) {
    m_pDockSite = dockSite;
    // Must be set before the root is made, because NewContainer chooses the node's class by it.
    m_pContainerRTC = containerClass;
    delete m_pRootContainer;
    m_pRootContainer = NewContainer(NULL, NULL, NULL);
    // The default slider stays out of m_lstSliders. It sizes the group as a whole and separates no
    // two parts of the tree, and OnSliderMove recognises it by this pointer.
    m_pDefaultSlider = defaultSlider;
    return TRUE;
}

// ---------------------------------------------------------------- adding bars

void CRuzaBarContainerManager::AddControlBar(CWnd* bar) {
    CRuzaDockingControlBar* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (m_pRootContainer == NULL || dockingBar == NULL)
        return;
    // The bar goes straight into the root's left part, with no split and no slider, which fits the
    // first bar of a group. Further bars come in through InsertControlBar, which needs a target
    // that is already listed.
    m_pRootContainer->SetBar(dockingBar, TRUE);
    m_lstControlBars.AddTail(dockingBar);
}

BOOL CRuzaBarContainerManager::InsertControlBar(CWnd* bar, CWnd* targetBar, DWORD alignment, LPCRECT /*rect*/,
                                                int /*method*/) {
    // The target must be in the bar list, because its position there decides where the new bar is
    // listed. The rectangle and the method have no influence on the result.
    if (targetBar == NULL)
        return FALSE;
    POSITION pos = m_lstControlBars.Find(targetBar);
    if (pos == NULL)
        return FALSE;
    return InsertControlBarAt(targetBar, bar, pos, alignment);
}

// Splits the target's area between it and the new bar. After masking, the alignment must name
// exactly one side: left and top together, for instance, are refused. Nothing has changed when one
// of the checks or the slider's creation fails.
BOOL CRuzaBarContainerManager::InsertControlBarAt(CWnd* targetBar, CWnd* bar, POSITION targetPos,
                                                  DWORD alignment) {
    CRuzaDockingControlBar* target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, targetBar);
    CRuzaDockingControlBar* newBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    // A bar never docks beside itself: the tree would hold it twice.
    if (m_pRootContainer == NULL || target == NULL || newBar == NULL || targetPos == NULL || newBar == target)
        return FALSE;
    alignment &= CBRS_ALIGN_ANY;
    // List order follows the alignment as asked for, not the mirrored placement below. In a
    // right-to-left site a bar docked right is therefore still listed after its target, although
    // it is placed on the other side.
    const BOOL after = alignment == CBRS_ALIGN_RIGHT || alignment == CBRS_ALIGN_BOTTOM;
    if (!after && alignment != CBRS_ALIGN_LEFT && alignment != CBRS_ALIGN_TOP)
        return FALSE;

    CRect targetRect, newRect;
    target->GetWindowRect(targetRect);
    newBar->GetWindowRect(newRect);
    CSize targetMin, newMin;
    target->GetMinSize(targetMin);
    newBar->GetMinSize(newMin);
    // The slider is created as a child of the dock site and child windows are positioned in their
    // parent's client coordinates, so the screen rectangles are converted before the split is
    // computed.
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
    // Both pane rectangles are rewritten in place: from here on they hold the places the windows
    // will take, not the ones they have.
    CalcExpectedDockedRect(targetRect, newRect, sliderRect, sliderStyle, placement, targetMin, newMin);

    // The slider first: a split that cannot have one leaves both panes
    // where they were.
    CRuzaSlider* slider = CreateSlider(sliderRect, (DWORD)sliderStyle, -1);
    if (slider == NULL)
        return FALSE;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    target->SetWindowPos(NULL, targetRect.left, targetRect.top, targetRect.Width(), targetRect.Height(), flags);
    newBar->SetWindowPos(NULL, newRect.left, newRect.top, newRect.Width(), newRect.Height(), flags);

    // The upper or left part is the node's left part.
    const BOOL newBarIsLeft = placement == CBRS_ALIGN_LEFT || placement == CBRS_ALIGN_TOP;
    CRuzaBarContainer* node =
        newBarIsLeft ? NewContainer(newBar, target, slider) : NewContainer(target, newBar, slider);
    // The flag names the part of the new node that holds the bar already in the tree, here the
    // target. With the new bar on the left the target is the right part, so FALSE is passed.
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

// Creates, shows and registers a slider. An id of -1 asks for a fresh number, and any other id is
// kept unless a slider of this group already has it.
CRuzaSlider* CRuzaBarContainerManager::CreateSlider(CRect rect, DWORD style, int id) {
    CRuzaSlider* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
    if (slider == NULL)
        return NULL;
    slider->Init(FALSE, NULL);
    if (id == -1)
        id = NextSliderID++;
    // Keeps the counter above every id used here. With the counter at 3, a given id of 7 moves it
    // to 8; a fresh id 3 has already moved it to 4, so nothing more happens.
    if (NextSliderID <= id)
        NextSliderID = id + 1;
    // Ids read from a layout may repeat: take fresh ones while they clash.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
        CRuzaSlider* other = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstSliders.GetNext(pos));
        // One pass is enough, because the replacement lies above all ids this method has handed
        // out. With sliders 3 and 7 and the counter at 8, a second 3 becomes 8, which cannot clash
        // with an entry seen earlier in the loop.
        if (other != NULL && other->GetSliderID() == id)
            id = NextSliderID++;
    }
    // The manager pointer and the list entry come after the window exists, so a failed creation
    // leaves the group as it was.
    if (!slider->CreateEx(0, style, rect, m_pDockSite, (UINT)id)) {
        delete slider;
        return NULL;
    }
    slider->ShowWindow(SW_SHOW);
    slider->SetContainerManager(this);
    m_lstSliders.AddTail(slider);
    return slider;
}

// Divides the target between itself and the docked part, with the slider in the gap. Take a target
// from 0 to 400, a part 250 wide and left alignment: the size is min(200, 250) = 200, the part
// gets 0 to 200, the slider 200 to 204 and the target keeps 204 to 400.
void CRuzaBarContainerManager::CalcExpectedDockedRect(CRect& target, CRect& part, CRect& slider, int& sliderStyle,
                                                      DWORD alignment, CSize /*targetMin*/, CSize partMin) {
    // The part is raised to its minimum first, but the halving below can cut it again: with a
    // target 100 wide and a minimum of 80 the part gets 50.
    if (part.Width() < partMin.cx)
        part.right = part.left + partMin.cx;
    if (part.Height() < partMin.cy)
        part.bottom = part.top + partMin.cy;

    int size = 0;
    // CBRS_ORIENT_HORZ combines the top and bottom bits, so no match means left or right: the
    // panes stand side by side at the target's full height and the slider between them is
    // vertical.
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
        // The outer edge is taken over before the target shrinks. For a target from 0 to 400 and a
        // size of 100 the part gets 300 to 400, the target then ends at 296 and the slider fills
        // 296 to 300.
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
        // Without a single side only the shared axis has been aligned, and the target keeps its
        // full area.
        break;
    }
}

// ---------------------------------------------------------------- queries

void CRuzaBarContainerManager::GetWindowRect(CRect& rect) const {
    // Container rectangles are in screen coordinates, which is why callers convert them with
    // ScreenToClient. Without a root the answer is empty.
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
    // One refusal decides for the whole group, and an entry that is not a docking bar counts as a
    // refusal. An empty group may be attached.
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

// Searches the left parts of the tree first and then the right parts. isLeft is written only when
// a node is found, so callers give it a value beforehand and trust it only with a non-null result.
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

// Unhooks the slider from the three places that know it: the list, its own back pointer and the
// node it splits. The window itself is not destroyed here. A slider missing from the list still
// loses its back pointer.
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
    // The first pass looks for a precise hit, bar by bar in list order, and the second one accepts
    // bars near the point. tabArea is cleared here, but caption is written only on a caption hit
    // or for a central marker, so the caller must set its starting value.
    tabArea = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CRuzaDockingControlBar* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_lstControlBars.GetNext(pos));
        // A hidden bar of the group is no place to dock at: the search would
        // otherwise answer a bar nobody sees.
        if (!ContainerBarVisible(bar))
            continue;
        CRect tabTop, tabBottom;
        bar->GetTabArea(tabTop, tabBottom);
        // Tabs are tested before caption and body, so a point on a tab is reported as such even
        // where the areas touch.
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
        // Caption and lower tabs have had their turn above, so the body is cut down to what lies
        // between them.
        body.top += bar->GetCaptionHeight();
        body.bottom -= tabBottom.Height();
        if (!body.PtInRect(point))
            continue;

        CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(bar->GetParent());
        CRuzaSmartDockingManager* smart = dockManager != NULL ? dockManager->m_pSDManager : NULL;
        if (smart != NULL && smart->AreMarkersShown()) {
            // While markers are shown, the highlighted one decides and the distance to the bar's
            // edge no longer matters. Marker 8 reports a caption hit, 4 to 7 clear the flag and
            // other values leave it alone; the bar is returned in each case.
            const int marker = smart->GetHighlightedMarker();
            if (marker >= kContainerFirstGroupMarker && marker <= kContainerCentreMarker)
                caption = marker == kContainerCentreMarker;
            return bar;
        }

        // Without markers just a band along the edge counts. For a body from 100 to 300 and a
        // sensitivity of 10, x = 105 hits while x = 200 goes on searching. A sensitivity of 0
        // accepts the whole body.
        CRect inner = body;
        inner.DeflateRect(sensitivity, sensitivity);
        if (!inner.PtInRect(point) || sensitivity == 0)
            return bar;
    }
    // A point deep inside a body also ends up here. An exact search answers NULL for it, whereas
    // the pass below still finds the bar, since the enlarged rectangle includes its middle.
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

// Lets the caption of a floating multi-pane frame stand for its bar, which is unambiguous only
// while fewer than two bars are visible. Whenever the answer is FALSE, bar is NULL.
BOOL CRuzaBarContainerManager::GetBarInCaption(CPoint point, CRuzaDockingControlBar*& bar) {
    bar = NULL;
    CRuzaMultiMiniFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, m_pDockSite);
    if (frame == NULL || frame->GetSafeHwnd() == NULL || GetVisibleBarCount() >= 2)
        return FALSE;
    // Client coordinates moved to the frame's window coordinates.
    frame->ScreenToClient(&point);
    CRect border;
    frame->GetBorderSize(border);
    // With a border of 4 and a caption 20 high, the client point (5, -10) becomes (9, 14): points
    // in the caption have negative client heights and turn positive here.
    point.Offset(border.left, border.top + frame->GetCaptionHeight());
    CRect caption;
    frame->GetCaptionRect(caption);
    if (!caption.PtInRect(point))
        return FALSE;
    bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    return bar != NULL;
}

// Changes the list alone and leaves the tree to the caller. An unlisted target or a bar that is
// already listed is refused, so no bar is entered twice.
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

// ---------------------------------------------------------------- sliders

int CRuzaBarContainerManager::OnSliderMove(CRuzaSlider* slider, UINT /*reserved*/, int offset, HDWP* hdwp) {
    // Two kinds of movement meet here. The default slider changes the size of the whole group,
    // while a slider inside the tree shifts the border between the two parts of its own node.
    if (m_pRootContainer == NULL || slider == NULL)
        return 0;
    if (slider == m_pDefaultSlider) {
        CRect rect;
        m_pRootContainer->GetContainerRect(rect, FALSE);
        CSize minimum;
        m_pRootContainer->GetMinSize(minimum);
        m_pDockSite->ScreenToClient(rect);
        const BOOL rtl = IsRightToLeft(m_pDockSite);
        switch (slider->GetCurrentAlignment()) {
        // A group docked right has its free edge on the left, so that edge follows the slider.
        // From 600 to 800, an offset of -50 gives 550 to 800. An offset of 150 would leave 50, so
        // a minimum of 80 pulls the edge back to 720.
        case CBRS_ALIGN_RIGHT:
            // In a mirrored site the free edge is the opposite one, so the offset goes there.
            if (rtl)
                rect.right += offset;
            else
                rect.left += offset;
            if (rect.Width() < minimum.cx)
                rect.left = rect.right - minimum.cx;
            break;
        case CBRS_ALIGN_LEFT:
            if (rtl)
                rect.left += offset;
            else
                rect.right += offset;
            if (rect.Width() < minimum.cx)
                rect.right = rect.left + minimum.cx;
            break;
        case CBRS_ALIGN_TOP:
            rect.bottom += offset;
            if (rect.Height() < minimum.cy)
                rect.bottom = rect.top + minimum.cy;
            break;
        case CBRS_ALIGN_BOTTOM:
            rect.top += offset;
            if (rect.Height() < minimum.cy)
                rect.top = rect.bottom - minimum.cy;
            break;
        default:
            break;
        }
        ResizeBarContainers(rect, hdwp);
        return 0;
    }
    CRuzaBarContainer* node = m_pRootContainer->FindNode(slider, CRuzaBarContainer::NodeMatch::Slider);
    // A slider that no node knows moves nothing and yields 0.
    return node != NULL ? node->OnMoveInternalSlider(offset, hdwp) : 0;
}

void CRuzaBarContainerManager::GetMinMaxOffset(CRuzaSlider* slider, int& minOffset, int& maxOffset, int& step) {
    // Offsets count from the slider's present place, so the lower limit is normally negative and
    // the upper one positive. These starting values stay when no node or window is found and leave
    // no room to move.
    minOffset = maxOffset = 0;
    step = -1;
    if (m_pRootContainer == NULL || slider == NULL || slider->GetSafeHwnd() == NULL)
        return;
    CRect sliderRect;
    slider->GetWindowRect(sliderRect);
    if (!slider->IsDefault()) {
        CRuzaBarContainer* node = m_pRootContainer->FindNode(slider, CRuzaBarContainer::NodeMatch::Slider);
        if (node == NULL)
            return;
        CRect nodeRect;
        node->GetContainerRect(nodeRect, FALSE);
        CSize leftMin, rightMin;
        node->GetMinSizeLeft(leftMin);
        node->GetMinSizeRight(rightMin);
        // The offsets are the screen's: right to left the node's left part
        // lies on the screen's right of a vertical slider.
        if (!slider->IsHorizontal() && IsRightToLeft(slider->GetParent()))
            std::swap(leftMin, rightMin);
        // Kept from the design: the horizontal slider's minimum has one
        // pixel more than the vertical one's.
        if (slider->IsHorizontal()) {
            minOffset = nodeRect.top - sliderRect.top + leftMin.cy + 1;
            maxOffset = nodeRect.bottom - sliderRect.bottom - rightMin.cy - 1;
        } else {
            // Take a node from 100 to 500, a slider at 300 to 304 and minimums of 50 and 80. The
            // limits are 100 - 300 + 50 = -150 and 500 - 304 - 80 - 1 = 115, so the slider can
            // reach 150 on one side and must stop at 419 on the other.
            minOffset = nodeRect.left - sliderRect.left + leftMin.cx;
            maxOffset = nodeRect.right - sliderRect.right - rightMin.cx - 1;
        }
        step = node->GetResizeStep();
        return;
    }
    CRect root;
    m_pRootContainer->GetContainerRect(root, FALSE);
    CSize minimum;
    m_pRootContainer->GetMinSize(minimum);
    // Moving each edge inwards by the minimum size gives the nearest place the free edge may come
    // to. Each case below reads the one edge it needs.
    root.DeflateRect(minimum.cx, minimum.cy);
    CRect area;
    if (CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(m_pDockSite))
        area = dockManager->GetOuterDockRect();
    // The dock manager's outer area has priority, and the site's client area stands in when that
    // is empty. Both are client coordinates, hence the conversion before they are compared with
    // the slider's screen rectangle.
    if (area.IsRectEmpty())
        m_pDockSite->GetClientRect(area);
    m_pDockSite->ClientToScreen(area);
    area.DeflateRect(DefaultSliderMargin, DefaultSliderMargin);
    switch (slider->GetCurrentAlignment()) {
    // Take a group from 0 to 200 with a minimum of 60, a slider at 200 to 204 and an area up to
    // 1000. After the deflations the limits are 60 - 200 + 1 = -139 and 996 - 204 - 1 = 791.
    case CBRS_ALIGN_LEFT:
        minOffset = root.left - sliderRect.left + 1;
        maxOffset = area.right - sliderRect.right - 1;
        break;
    case CBRS_ALIGN_TOP:
        minOffset = root.top - sliderRect.top + 1;
        maxOffset = area.bottom - sliderRect.bottom - 1;
        break;
    // On this side the roles change: the area limits growth to the left and the group's minimum
    // limits shrinking to the right.
    case CBRS_ALIGN_RIGHT:
        minOffset = area.left - sliderRect.left + 1;
        maxOffset = root.right - sliderRect.right - 1;
        break;
    case CBRS_ALIGN_BOTTOM:
        minOffset = area.top - sliderRect.top + 1;
        maxOffset = root.bottom - sliderRect.bottom - 1;
        break;
    default:
        break;
    }
    step = m_pRootContainer->GetResizeStep();
}

void CRuzaBarContainerManager::SetBarsKeepOpen(BOOL hold) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_lstControlBars.GetNext(pos)))
            bar->SetAutoHideHold(hold);
}

// ---------------------------------------------------------------- layout

void CRuzaBarContainerManager::ResizeBarContainers(CRect rect, HDWP* hdwp) {
    if (m_pRootContainer != NULL)
        m_pRootContainer->ResizeContainer(rect, hdwp, FALSE);
}

void CRuzaBarContainerManager::StretchBarContainers(int direction, BOOL grow, int delta, HDWP* hdwp) {
    // grow merely chooses the sign, so a delta of 10 without it stretches by -10. Directions 1 and
    // 2 select one axis and all others the second one.
    if (m_pRootContainer != NULL)
        m_pRootContainer->StretchContainer(grow ? delta : -delta, direction == 1 || direction == 2, TRUE, TRUE,
                                           hdwp);
}

void CRuzaBarContainerManager::GetAvailableSpace(CRect& rect) const {
    GetWindowRect(rect);
    CRect used;
    CObList windows;
    // The same list is passed twice on purpose: sliders take up room just like bars.
    AddControlBarsToList(&windows, &windows);
    for (POSITION pos = windows.GetHeadPosition(); pos != NULL;) {
        CWnd* window = DYNAMIC_DOWNCAST(CWnd, windows.GetNext(pos));
        if (window == NULL || window->GetSafeHwnd() == NULL)
            continue;
        CRect each;
        window->GetWindowRect(each);
        used.UnionRect(used, each);
    }
    CRect left;
    // SubtractRect cuts only when the used area spans the group completely in one direction. A
    // group of 400 by 300 with bars over its upper 200 rows leaves the lower 100; a used area that
    // spans neither direction leaves the whole rectangle. FALSE means that nothing is left.
    if (left.SubtractRect(rect, used))
        rect = left;
    else
        rect.SetRectEmpty();
}

// Appends to the given lists without clearing them, and either may be NULL. Hidden bars and
// sliders are left out, so the callers that move a group with this method take only what is
// visible.
void CRuzaBarContainerManager::AddControlBarsToList(CObList* bars, CObList* sliders) const {
    if (bars != NULL) {
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CObject* bar = m_lstControlBars.GetNext(pos);
            if (ContainerBarVisible(DYNAMIC_DOWNCAST(CWnd, bar)))
                bars->AddTail(bar);
        }
    }
    if (sliders != NULL) {
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;) {
            CObject* slider = m_lstSliders.GetNext(pos);
            if (ContainerBarVisible(DYNAMIC_DOWNCAST(CWnd, slider)))
                sliders->AddTail(slider);
        }
    }
}

// Uses the same visibility test as AddControlBarsToList, so it removes exactly what that method
// has just collected, provided no window was shown or hidden in between. Hidden entries remain
// with this manager.
void CRuzaBarContainerManager::RemoveVisibleBarsAndSliders() {
    for (CObList* list : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = list->GetHeadPosition(); pos != NULL;) {
            // GetNext moves pos on before the entry is removed, so the loop never continues from a
            // deleted position.
            POSITION at = pos;
            if (ContainerBarVisible(DYNAMIC_DOWNCAST(CWnd, list->GetNext(pos))))
                list->RemoveAt(at);
        }
    }
}

// ---------------------------------------------------------------- bars

BOOL CRuzaBarContainerManager::RemoveControlBar(CWnd* bar) {
    if (m_pRootContainer == NULL || bar == NULL)
        return FALSE;
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = FindContainer(bar, isLeft);
    if (node == NULL)
        return FALSE;
    node->DeleteControlBar(bar, isLeft ? 0 : 1);
    m_pRootContainer->CheckSliderVisibility();
    // With one of its parts gone the node has nothing left to separate. Its slider is hidden after
    // the general check, so that check cannot show it again.
    if (CRuzaSlider* slider = node->GetSlider(); slider != NULL && slider->GetSafeHwnd() != NULL)
        slider->ShowWindow(SW_HIDE);
    if (POSITION pos = m_lstControlBars.Find(bar)) {
        if (auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar)) {
            // The order of the bars is saved while the leaving bar is still in the list.
            // AddRecentControlBar later looks up the bar itself in this record and then the bars
            // before it, so saving after the removal would lose its place.
            CList<HWND, HWND> handles;
            for (POSITION each = m_lstControlBars.GetHeadPosition(); each != NULL;) {
                CWnd* window = DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetNext(each));
                handles.AddTail(window != NULL ? window->GetSafeHwnd() : NULL);
            }
            // Docked and floating groups keep separate records; a site that is a mini frame counts
            // as floating.
            const BOOL docked = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, m_pDockSite) == NULL;
            controlBar->RecentDockInfo().SaveListOfRecentBars(handles, docked);
        }
        m_lstControlBars.RemoveAt(pos);
    }
    return TRUE;
}

BOOL CRuzaBarContainerManager::ReplaceControlBar(CWnd* oldBar, CWnd* newBar) {
    auto* replacement = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, newBar);
    POSITION pos = m_lstControlBars.Find(oldBar);
    // When the old bar is not listed, the new one is merely appended and gets no place in the
    // tree, yet the answer is TRUE.
    if (pos == NULL) {
        m_lstControlBars.AddTail(newBar);
        return TRUE;
    }
    BOOL isLeft = FALSE;
    if (CRuzaBarContainer* node = FindContainer(oldBar, isLeft))
        node->SetBar(replacement, isLeft);
    // Written over the old entry, so the replacement keeps its rank in the list.
    m_lstControlBars.SetAt(pos, newBar);
    return TRUE;
}

BOOL CRuzaBarContainerManager::UpdateVisibility(CWnd* /*bar*/, BOOL /*show*/) {
    // Neither argument is used: the sliders are checked again for the whole tree, so the windows
    // must already be shown or hidden when this is called.
    if (m_pRootContainer != NULL)
        m_pRootContainer->CheckSliderVisibility();
    return IsRootContainerVisible();
}

void CRuzaBarContainerManager::EnableGrippers(BOOL enable) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_lstControlBars.GetNext(pos)))
            bar->EnableGripper(enable);
}

void CRuzaBarContainerManager::HideAll() {
    // Only the windows are hidden. Lists and tree keep their entries, so the layout remains known.
    for (const CObList* list : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = list->GetHeadPosition(); pos != NULL;) {
            CWnd* window = DYNAMIC_DOWNCAST(CWnd, list->GetNext(pos));
            if (window != NULL && window->GetSafeHwnd() != NULL)
                window->ShowWindow(SW_HIDE);
        }
    }
}

BOOL CRuzaBarContainerManager::CanFloat() const {
    // One bar that can float is enough, unlike CanBeAttached, where all must agree. An empty group
    // cannot float.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_lstControlBars.GetNext(pos));
        if (bar != NULL && bar->CanFloat())
            return TRUE;
    }
    return FALSE;
}

BOOL CRuzaBarContainerManager::AllowsDynamicInsertBefore() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_lstControlBars.GetNext(pos));
        if (bar != NULL && bar->AllowsDynamicInsertBefore())
            return TRUE;
    }
    return FALSE;
}

void CRuzaBarContainerManager::StoreRecentDockInfo(CWnd* bar) {
    BOOL isLeft = FALSE;
    if (CRuzaBarContainer* node = FindContainer(bar, isLeft))
        node->StoreRecentDockInfo(bar);
}

// Brings a bar back to the node it once left. The node must still be part of this tree, otherwise
// the answer is NULL and nothing changes. A result other than the bar itself means that the tree
// placed it differently, and the list is then left alone.
CWnd* CRuzaBarContainerManager::AddRecentControlBar(CWnd* bar, CRuzaBarContainer* recentNode) {
    if (m_pRootContainer == NULL || recentNode == NULL || bar == NULL ||
        m_pRootContainer->FindNode(recentNode, CRuzaBarContainer::NodeMatch::Node) == NULL)
        return NULL;
    // Recreates a slider from the style and rectangle saved in the node. A saved style of 0 means
    // there is none to restore, and an existing slider is kept.
    auto sliderFor = [this](CRuzaBarContainer* node) {
        if (node->GetSlider() == NULL && node->m_dwSavedSliderStyle != 0)
            node->SetSlider(CreateSlider(node->m_rectSavedSliderRect, node->m_dwSavedSliderStyle, -1));
    };
    // A node with something in it will have two parts once the bar is back and needs a divider. An
    // empty one will hold the bar alone, so the dividing happens further up.
    if (!recentNode->IsEmpty()) {
        sliderFor(recentNode);
    } else {
        // An empty node gets none of its own: only its ancestors below the root.
        for (CRuzaBarContainer* node = recentNode->GetParentContainer(); node != NULL && node != m_pRootContainer;
             node = node->GetParentContainer())
            sliderFor(node);
    }
    auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    const BOOL docked = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, m_pDockSite) == NULL;
    CList<HWND, HWND> remembered;
    // A copy, taken before the tree receives the bar, so changes made to the record during that
    // call do not disturb the search below.
    if (controlBar != NULL)
        remembered.AddTail(&controlBar->RecentDockInfo().GetRecentListOfBars(docked));

    CWnd* result = recentNode->AddRecentBar(bar);
    if (result != bar)
        return result;
    m_pRootContainer->CheckSliderVisibility();

    // After the nearest bar that came before it and is still here.
    POSITION self = remembered.Find(bar->GetSafeHwnd());
    POSITION after = NULL;
    if (self != NULL) {
        POSITION pos = self;
        // The first step back passes over the bar itself. If A, B, C, D are remembered, D returns
        // and the list holds A and B, then C is not found, B matches and D goes after it.
        remembered.GetPrev(pos);
        while (pos != NULL && after == NULL) {
            HWND previous = remembered.GetPrev(pos);
            for (POSITION each = m_lstControlBars.GetHeadPosition(); each != NULL;) {
                POSITION at = each;
                CWnd* window = DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetNext(each));
                if (window != NULL && window->GetSafeHwnd() == previous) {
                    after = at;
                    break;
                }
            }
        }
    }
    // The bar may have been listed already, and then it keeps its position. Without a remembered
    // predecessor in the group it goes to the front.
    if (m_lstControlBars.Find(bar) == NULL) {
        if (after != NULL)
            m_lstControlBars.InsertAfter(after, bar);
        else
            m_lstControlBars.AddHead(bar);
    }
    return bar;
}

CWnd* CRuzaBarContainerManager::FindTabbedBar(UINT tabId) const {
    return m_pRootContainer != NULL ? m_pRootContainer->FindTabbedBar(tabId) : NULL;
}

int CRuzaBarContainerManager::GetTotalRefCount() const {
    return m_pRootContainer != NULL ? m_pRootContainer->GetTotalRefCount() : 0;
}

void CRuzaBarContainerManager::ReleaseDefaultSlider() {
    if (m_pDefaultSlider != NULL)
        m_pDefaultSlider->ReleaseIfEmpty();
}

void CRuzaBarContainerManager::RemoveNonValidBars() {
    if (m_pRootContainer != NULL)
        m_pRootContainer->RemoveNonValidBars();
}

// A bar is valid if its window has an id of its own, or if it is a tabbed bar, which may lack one,
// with at least one tab. Anything else is dropped from the list; its node in the tree is not
// touched here.
BOOL CRuzaBarContainerManager::CheckBar(CWnd* bar) {
    if (bar != NULL && bar->GetSafeHwnd() != NULL) {
        if (bar->GetDlgCtrlID() != -1)
            return TRUE;
        auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar);
        if (tabbed != NULL && tabbed->GetTabsNum() > 0)
            return TRUE;
    }
    if (POSITION pos = m_lstControlBars.Find(bar))
        m_lstControlBars.RemoveAt(pos);
    return FALSE;
}

// ---------------------------------------------------------------- the record

void CRuzaBarContainerManager::Serialize(CArchive& ar) {
    // The record consists of the tree, the number of bars and then one entry per bar. An entry is
    // the bar's id or, for a bar without one, -1 followed by the id of its first tab.
    if (ar.IsStoring()) {
        if (m_pRootContainer == NULL)
            AfxThrowArchiveException(CArchiveException::genericException);
        // Changes the live tree, not just the record: saving also tidies up nodes that have become
        // empty.
        m_pRootContainer->ReleaseEmptyContainers();
        m_pRootContainer->Serialize(ar);
        ar << (LONG)m_lstControlBars.GetCount();
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CWnd* bar = DYNAMIC_DOWNCAST(CWnd, m_lstControlBars.GetNext(pos));
            const int id = bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetDlgCtrlID() : -1;
            if (id != -1) {
                ar << (LONG)id;
                continue;
            }
            auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar);
            CRuzaBaseTabWnd* tabs = tabbed != NULL ? tabbed->GetUnderlinedWindow() : NULL;
            CWnd* first = tabs != NULL && tabbed->GetTabsNum() > 0 ? tabs->GetTabWnd(0) : NULL;
            // The second value is written even when there is no first tab, as -1, because the
            // reader expects a value after each -1 and would otherwise lose its place in the
            // record.
            ar << (LONG)-1 << (LONG)(first != NULL && first->GetSafeHwnd() != NULL ? first->GetDlgCtrlID() : -1);
        }
        return;
    }
    if (m_pRootContainer == NULL)
        AfxThrowArchiveException(CArchiveException::genericException);

    // A local object rather than plain counting, because reading the archive can throw at almost
    // any step below.
    struct LoadingGroup {
        LoadingGroup() { ++m_nLoadingGroups; }
        ~LoadingGroup() { --m_nLoadingGroups; }
    } loading;
    // The nodes must be read first: the bars that follow are matched against the ids they brought
    // along.
    m_pRootContainer->Serialize(ar);

    CRuzaDockManager* dockManager = NULL;
    if (m_pDefaultSlider != NULL)
        dockManager = GetGlobalUtils().GetDockManager(m_pDefaultSlider->GetDockSiteFrameWnd() != NULL
                                                          ? (CWnd*)m_pDefaultSlider->GetDockSiteFrameWnd()
                                                          : m_pDefaultSlider->GetParent());
    else if (auto* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, m_pDockSite))
        dockManager = GetGlobalUtils().GetDockManager(miniFrame->GetParent());
    // Ids can be turned into bars only through a dock manager, so without one the load ends here,
    // after the tree has been read. A docked group finds it through its default slider, a floating
    // one through the parent of its mini frame.
    if (dockManager == NULL)
        AfxThrowArchiveException(CArchiveException::none);

    const LONG count = CRuzaBarContainer::ReadBarCount(ar);
    for (LONG i = 0; i < count; ++i) {
        LONG id = 0;
        ar >> id;
        if (id == -1) {
            LONG tabId = 0;
            // Read before any test, so an unknown or repeated tabbed bar is skipped without
            // shifting the entries behind it.
            ar >> tabId;
            if (CWnd* tabbed = FindTabbedBar((UINT)tabId); tabbed != NULL && m_lstControlBars.Find(tabbed) == NULL)
                m_lstControlBars.AddTail(tabbed);
            continue;
        }
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CRuzaDockLoadLookup::FindBar(dockManager, (UINT)id));
        // A bar listed twice (or one that no node read) stays out.
        if (bar == NULL || m_lstControlBars.Find(bar) != NULL)
            continue;
        // Listed only if a node accepts the bar, which keeps list and tree in agreement. The order
        // of the list is that of the record.
        if (m_pRootContainer->SetUpByID((int)id, bar))
            m_lstControlBars.AddTail(bar);
    }
}

// ---------------------------------------------------------------- moving groups

BOOL CRuzaBarContainerManager::SplitGeometry(CWnd* bar, CRuzaBarContainer* node, DWORD alignment, CRect& target,
                                             CRect& part, CRect& sliderRect, int& sliderStyle) const {
    // Computes where bar, group and slider would go and moves nothing, so callers can still give
    // up afterwards without restoring anything.
    auto* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (m_pRootContainer == NULL || dockingBar == NULL || node == NULL)
        return FALSE;
    dockingBar->GetWindowRect(target);
    node->GetContainerRect(part, FALSE);
    m_pDockSite->ScreenToClient(target);
    m_pDockSite->ScreenToClient(part);
    CSize targetMin, partMin;
    dockingBar->GetMinSize(targetMin);
    node->GetMinSize(partMin);
    // The cast is needed because the calculation is not declared const. It writes only to the
    // rectangles and the style passed to it.
    const_cast<CRuzaBarContainerManager*>(this)->CalcExpectedDockedRect(target, part, sliderRect, sliderStyle,
                                                                         alignment, targetMin, partMin);
    return TRUE;
}

BOOL CRuzaBarContainerManager::AddControlBarAndContainer(CWnd* bar, CRuzaBarContainer* node, DWORD alignment) {
    CRect target, part, sliderRect;
    int sliderStyle = 0;
    if (!SplitGeometry(bar, node, alignment, target, part, sliderRect, sliderStyle))
        return FALSE;
    // The slider first: without it nothing has moved.
    CRuzaSlider* slider = CreateSlider(sliderRect, (DWORD)sliderStyle, -1);
    if (slider == NULL)
        return FALSE;
    return JoinSplit(bar, node, alignment, target, part, slider);
}

BOOL CRuzaBarContainerManager::JoinSplit(CWnd* bar, CRuzaBarContainer* node, DWORD alignment, CRect target,
                                         CRect part, CRuzaSlider* slider) {
    // Expects a bar that has passed SplitGeometry, so the downcast is used without a test. The
    // rectangles must come from there too, in this site's client coordinates.
    auto* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    dockingBar->MoveWindow(target, TRUE);
    node->ResizeContainer(part, NULL, FALSE);
    node->MoveContainer(part.left, part.top);

    // The alignment says where the group goes relative to the bar. A group docked at the bottom or
    // right leaves the bar as the upper or left part, which is the node's left one.
    BOOL barIsLeft = (alignment & (CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT)) != 0;
    if (IsRightToLeft(m_pDockSite))
        barIsLeft = (alignment & CBRS_ALIGN_LEFT) != 0;
    CRuzaBarContainer* split = NewContainer(barIsLeft ? dockingBar : NULL, barIsLeft ? NULL : dockingBar, slider);
    // The split pairs a single bar with a whole subtree, so the group keeps its inner arrangement
    // and becomes one part of the new node.
    split->SetContainer(node, !barIsLeft);
    slider->BringWindowToTop();
    if (!m_pRootContainer->InsertContainer(split, barIsLeft)) {
        // Bar and group are taken out of the split before it is deleted, so the deleted node no
        // longer holds either of them.
        split->SetContainer(NULL, !barIsLeft);
        split->SetBar(NULL, barIsLeft);
        delete split;
        return FALSE;
    }
    return TRUE;
}

// Docks a whole group beside one bar of this group. The windows change site in both modes. With
// copy the source's nodes are duplicated and the source keeps its own tree, otherwise the source's
// root itself becomes part of this tree.
BOOL CRuzaBarContainerManager::InsertContainerManager(CWnd* targetBar, DWORD alignment,
                                                      CRuzaBarContainerManager& source, BOOL copy) {
    if (m_pRootContainer == NULL || source.m_pRootContainer == NULL || &source == this)
        return FALSE;
    CObList bars, sliders;
    source.AddControlBarsToList(&bars, &sliders);
    BOOL isLeft = FALSE;
    POSITION targetPos = m_lstControlBars.Find(targetBar);
    // The target has to be in the tree, for the split, and in the list, for the order. A group
    // with no visible bar is refused.
    if (FindContainer(targetBar, isLeft) == NULL || targetPos == NULL || bars.IsEmpty())
        return FALSE;

    // The split's slider is made before anything moves: a group that
    // cannot have one stays where and as it was.
    CRect target, part, sliderRect;
    int sliderStyle = 0;
    if (!SplitGeometry(targetBar, source.m_pRootContainer, alignment, target, part, sliderRect, sliderStyle))
        return FALSE;
    CRuzaSlider* split = CreateSlider(sliderRect, (DWORD)sliderStyle, -1);
    if (split == NULL)
        return FALSE;

    CRuzaBarContainer* node = NULL;
    if (copy) {
        node = source.m_pRootContainer->CopyContainer(m_pRootContainer);
        node->SetContainerManager(this, TRUE);
        // Follows the collection above, since both use the same visibility test. The source no
        // longer lists windows that are about to belong here.
        source.RemoveVisibleBarsAndSliders();
    } else {
        node = source.m_pRootContainer;
    }
    CWnd* sourceSite = source.m_pDockSite;
    // Comes before JoinSplit because the rectangles there are measured in this site's client area
    // and would be wrong under the old parent.
    GetGlobalUtils().ReparentBars(bars, m_pDockSite, TRUE);
    GetGlobalUtils().ReparentBars(sliders, m_pDockSite, TRUE);

    if (!JoinSplit(targetBar, node, alignment, target, part, split)) {
        // Not reached once the target is in the tree; the windows go back.
        GetGlobalUtils().ReparentBars(bars, sourceSite, TRUE);
        GetGlobalUtils().ReparentBars(sliders, sourceSite, TRUE);
        return FALSE;
    }

    const BOOL before = (alignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT)) != 0;
    // Both ways keep the order of the group. Before target T, bars X and Y give X T and then X Y
    // T, as T's position stays put. After T the position moves along, giving T X and then T X Y.
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        CObject* bar = bars.GetNext(pos);
        if (before)
            m_lstControlBars.InsertBefore(targetPos, bar);
        else
            targetPos = m_lstControlBars.InsertAfter(targetPos, bar);
    }
    for (POSITION pos = sliders.GetHeadPosition(); pos != NULL;) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, sliders.GetNext(pos));
        if (slider == NULL)
            continue;
        m_lstSliders.AddTail(slider);
        // From now on slider movements are reported to this manager, whose tree holds the nodes
        // they belong to.
        slider->SetContainerManager(this);
    }
    if (!copy) {
        // The root now hangs in this tree, so the source's destructor must not delete it. This
        // waits until the join has succeeded, because after a failure the source still owns its
        // nodes.
        source.m_bDestroyRootContainer = FALSE;
        node->SetContainerManager(this, TRUE);
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_lstControlBars.GetNext(pos));
        if (bar == NULL || bar->GetSafeHwnd() == NULL)
            continue;
        bar->EnableGripper(TRUE);
        bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    m_pRootContainer->CheckSliderVisibility();
    m_pRootContainer->CalcRecentPercents();
    return TRUE;
}

BOOL CRuzaBarContainerManager::AddContainerManager(CRuzaBarContainerManager& source, BOOL outer) {
    // Takes over a whole group, and only while this tree is empty. The windows move and the nodes
    // are copied, so the source keeps a tree of its own.
    if (m_pRootContainer == NULL || !m_pRootContainer->IsEmpty() || source.m_pRootContainer == NULL ||
        &source == this)
        return FALSE;
    CRuzaDockManager* dockManager = GetGlobalUtils().GetDockManager(m_pDockSite);
    if (dockManager == NULL)
        return FALSE;
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();
    // This manager's own lists serve as the output, so they are filled in the source's order. The
    // removal from the source comes next and relies on unchanged visibility.
    source.AddControlBarsToList(&m_lstControlBars, &m_lstSliders);
    source.RemoveVisibleBarsAndSliders();

    CRuzaBarContainer* node = source.m_pRootContainer->CopyContainer(m_pRootContainer);
    // The copied tree becomes the left part of the existing root, which stays in place.
    m_pRootContainer->SetContainer(node, TRUE);
    node->SetContainerManager(this, TRUE);

    GetGlobalUtils().ReparentBars(m_lstControlBars, m_pDockSite, FALSE);
    GetGlobalUtils().ReparentBars(m_lstSliders, m_pDockSite, FALSE);
    // The moved sliders still name the source as their manager, and their movements would go
    // there.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != NULL;)
        if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstSliders.GetNext(pos)))
            slider->SetContainerManager(this);

    const HWND defaultSlider = m_pDefaultSlider != NULL ? m_pDefaultSlider->GetSafeHwnd() : NULL;
    const DWORD alignment = m_pDefaultSlider != NULL ? m_pDefaultSlider->GetCurrentAlignment() : 0;
    // The bars are docked anew here: each gets this group's default slider and its side, and is
    // then registered with the dock manager. Without a default slider they get a null handle and
    // alignment 0.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_lstControlBars.GetNext(pos));
        if (bar == NULL)
            continue;
        if (auto* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar))
            dockingBar->SetDefaultSlider(defaultSlider);
        bar->SetBarAlignment(alignment);
        dockManager->AddControlBar(bar, !outer, FALSE, outer);
        bar->EnableGripper(TRUE);
    }
    m_pRootContainer->CheckSliderVisibility();
    m_pRootContainer->CalcRecentPercents();
    return TRUE;
}

// Turns a group into tabs of one bar. The source's tree is not carried over, since its splits have
// no meaning inside a tab window.
BOOL CRuzaBarContainerManager::AddContainerManagerToTabWnd(CWnd* targetBar, CRuzaBarContainerManager& source) {
    BOOL isLeft = FALSE;
    auto* target = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, targetBar);
    if (target == NULL || &source == this || FindContainer(target, isLeft) == NULL ||
        m_lstControlBars.Find(target) == NULL)
        return FALSE;
    CObList bars;
    // The loop runs over this separate list, so the source's list may change while its bars are
    // attached. Hidden bars are not collected.
    source.AddControlBarsToList(&bars, NULL);
    // Once a tabbed pane exists every later pane joins it.
    CRuzaDockingControlBar* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, target) != NULL ? target : NULL;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bars.GetNext(pos));
        if (bar == NULL || bar->GetSafeHwnd() == NULL)
            continue;
        CRuzaDockingControlBar* made = NULL;
        bar->AttachToTabWnd(tabbed != NULL ? tabbed : target, RUZA_DM_MOUSE, TRUE, &made);
        // With a plain target T and bars A and B, A joins T and the call returns the tabbed pane
        // made from them, which B then joins. If no pane is returned, the next bar tries the
        // target again.
        if (tabbed == NULL && made != NULL)
            tabbed = made;
    }
    // TRUE means that the target was accepted, not that a bar was attached: a source without
    // visible bars gives it too.
    return TRUE;
}
