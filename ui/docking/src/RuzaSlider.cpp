/*
 * Implements the bar that resizes a docked group, and passes requests about the group's bars on to
 * its container manager. A default slider creates and owns that manager; any other slider only
 * refers to one. During a drag only a popup follows the mouse, and on release StopTracking hands
 * the distance to Move, which has the manager resize its bars and then runs the frame's layout.
 * Serialize rebuilds a slider from its record by way of CreateEx, so the owner given to Init has
 * to be set before loading.
 */
#include "ui/docking/RuzaSlider.h"

#include <algorithm>

#include "core/archive.h"
#include "core/exceptions.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaSlider, CRuzaBaseControlBar)

BEGIN_MESSAGE_MAP(CRuzaSlider, CRuzaBaseControlBar)
    ON_WM_NCDESTROY()
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CRuzaTrackingWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// The slider cursors of the layer's resources.
constexpr UINT kSliderCursorVert = 30980;
constexpr UINT kSliderCursorHorz = 30981;
// The tracking popup's class-specific style bit.
constexpr DWORD kTrackingWndClassBit = 0x100;
// The pause after a release before the slider repaints.
constexpr DWORD kSliderReleasePauseMs = 20;
}  // namespace

// The cursors are shared by all sliders and loaded by OnCreate while either is missing. The names
// follow the slider's direction, not the arrow's: a vertical slider moves sideways and falls back
// to the west-east cursor.
HCURSOR CRuzaSlider::m_hcurVert = NULL;
HCURSOR CRuzaSlider::m_hcurHorz = NULL;

void CRuzaTrackingWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillRect(client, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNSHADOW)));
}

BOOL CRuzaTrackingWnd::OnEraseBkgnd(CDC* /*pDC*/) {
    return TRUE;
}

CRuntimeClass* CRuzaSlider::SliderRuntimeClass = RUNTIME_CLASS(CRuzaSlider);
// CreateEx makes the manager through this pointer, so a class put here must derive from
// CRuzaBarContainerManager and support dynamic creation, or creating a default slider fails.
CRuntimeClass* CRuzaSlider::SliderContainerManagerClass = RUNTIME_CLASS(CRuzaBarContainerManager);

CRuzaBaseControlBar* CRuzaSlider::GetFirstBar() const {
    if (m_pContainerManager == NULL)
        return NULL;
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pContainerManager->GetFirstBar());
}

CRuzaSlider::CRuzaSlider() {
    Init(FALSE, NULL);
}

// OnNcDestroy clears the pointer after its own delete, so the manager is not deleted twice.
CRuzaSlider::~CRuzaSlider() {
    // A default slider owns its group's manager.
    if (m_bDefaultSlider)
        delete m_pContainerManager;
}

void CRuzaSlider::OnNcDestroy() {
    // The object goes with its window: the dock manager that lists the
    // slider (either list) forgets it first.
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, NULL);
    RemoveControlBarFromFrame(this, FALSE, FALSE, TRUE, NULL);
    // An owned manager goes with the slider, while a shared one lives on and only has to forget
    // this slider.
    if (m_pContainerManager != NULL) {
        if (m_bDefaultSlider) {
            delete m_pContainerManager;
        } else {
            m_pContainerManager->RemoveSlider(this);
        }
        m_pContainerManager = NULL;
    }
    // This comes last because the base handler leads to PostNcDestroy, which may delete the
    // object.
    CRuzaBaseControlBar::OnNcDestroy();
}

void CRuzaSlider::PostNcDestroy() {
    // The flag is set only after the window was made. When creation fails, MFC also ends up here,
    // and CreateEx still uses the object afterwards, so it must survive.
    if (m_bWindowMade)
        delete this;
}

void CRuzaSlider::Init(BOOL defaultSlider, CWnd* owner) {
    m_nID = -1;
    m_dwSliderStyle = 0;
    m_nWidth = 0;
    m_bCaptured = FALSE;
    m_pContainerManager = NULL;
    m_rectTrack.SetRectEmpty();
    m_rectDragBounds.SetRectEmpty();
    m_pWndTrack = NULL;
    m_bAutoHideMode = FALSE;
    m_nMinOffset = 0;
    m_nMaxOffset = 0;
    // The step and both offsets are placeholders until a drag asks the manager for them or a
    // record supplies them.
    m_nStep = -1;
    m_bDefaultSlider = defaultSlider;
    m_pOwner = owner;
}

BOOL CRuzaSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context) {
    return CreateEx(0, style, rect, parent, id, context);
}

BOOL CRuzaSlider::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           CCreateContext* /*context*/) {
    m_nID = (int)id;
    m_dwSliderStyle = style;
    const CRect area(rect);
    // The thickness is measured across the bar: a vertical slider with a rectangle 4 wide and 300
    // high gets 4, a horizontal one takes the height.
    m_nWidth = (style & kStyleVertical) != 0 ? area.Width() : area.Height();
    const DWORD windowStyle = style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

    // Only a default slider makes a manager, and one that is already set is kept.
    if (m_bDefaultSlider && m_pContainerManager == NULL) {
        m_pContainerManager =
            DYNAMIC_DOWNCAST(CRuzaBarContainerManager, SliderContainerManagerClass->CreateObject());
        // The result is also NULL when the runtime class makes an object of an unrelated type.
        if (m_pContainerManager == NULL)
            return FALSE;
        m_pContainerManager->Create(parent, this);
    }
    const CString& className = GetGlobalData().RegisterWindowClass(_T("RuzaSlider"));
    if (CWnd::CreateEx(exStyle, className, NULL, windowStyle, rect, parent, id)) {
        m_bWindowMade = TRUE;
        // The frame whose layout a move re-runs: the parent itself, or the
        // frame that holds it.
        if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            SetDockSiteFrameWnd(static_cast<CFrameWnd*>(parent));
        else
            SetDockSiteFrameWnd(DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(parent)));
        return TRUE;
    }
    // A creation that failed late may already have run OnNcDestroy, which leaves the pointer NULL,
    // and deleting NULL does nothing.
    if (m_bDefaultSlider) {
        delete m_pContainerManager;
        m_pContainerManager = NULL;
    }
    return FALSE;
}

// ---------------------------------------------------------------- window

int CRuzaSlider::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_hcurVert == NULL || m_hcurHorz == NULL) {
        HINSTANCE module = AfxGetResourceHandle();
        m_hcurVert = ::LoadCursor(module, MAKEINTRESOURCE(kSliderCursorVert));
        m_hcurHorz = ::LoadCursor(module, MAKEINTRESOURCE(kSliderCursorHorz));
        // Without the layer's art the system's sizing cursors stand in.
        if (m_hcurVert == NULL)
            m_hcurVert = ::LoadCursor(NULL, IDC_SIZEWE);
        if (m_hcurHorz == NULL)
            m_hcurHorz = ::LoadCursor(NULL, IDC_SIZENS);
    }
    return 0;
}

BOOL CRuzaSlider::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (hitTest == HTCLIENT) {
        ::SetCursor(IsHorizontal() ? m_hcurHorz : m_hcurVert);
        return TRUE;
    }
    return CRuzaBaseControlBar::OnSetCursor(wnd, hitTest, message);
}

void CRuzaSlider::OnPaint() {
    CPaintDC paint(this);
    CRuzaMemDC memDC(paint, this);
    CRect client;
    GetClientRect(client);
    // The picture is drawn over the whole client area through the memory DC, which is why
    // OnEraseBkgnd has nothing to do.
    CRuzaVisualManager::GetInstance()->OnDrawDockingSlider(&memDC.GetDC(), this, client, m_bAutoHideMode);
}

BOOL CRuzaSlider::OnEraseBkgnd(CDC* /*pDC*/) {
    return TRUE;
}

void CRuzaSlider::OnDestroy() {
    // This covers a slider destroyed in the middle of a drag. The member is cleared before the
    // popup is destroyed, so messages sent meanwhile do not find a dying window.
    if (m_pWndTrack != NULL) {
        CRuzaTrackingWnd* track = m_pWndTrack;
        m_pWndTrack = NULL;
        track->DestroyWindow();
        delete track;
    }
    CRuzaBaseControlBar::OnDestroy();
}

// ---------------------------------------------------------------- dragging

void CRuzaSlider::OnLButtonDown(UINT flags, CPoint point) {
    // A second press during a drag changes nothing here, so the popup and the bounds are set up
    // once per drag.
    if (!m_bCaptured) {
        m_bCaptured = TRUE;
        SetCapture();
        CRect rect;
        GetWindowRect(rect);
        m_pWndTrack = new CRuzaTrackingWnd;
        const CString& className = GetGlobalData().RegisterWindowClass(_T("RuzaTrackingWnd"));
        if (!m_pWndTrack->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, className, _T(""),
                                   WS_POPUP | kTrackingWndClassBit, rect, this, 0)) {
            // The drag goes on without a popup: m_rectTrack still follows the mouse and decides
            // the final offset.
            delete m_pWndTrack;
            m_pWndTrack = NULL;
        } else {
            m_pWndTrack->ShowWindow(SW_SHOWNOACTIVATE);
        }
        m_rectTrack = rect;
        m_rectDragBounds = rect;
        if (m_pContainerManager != NULL) {
            // The offsets are distances from the current place. A vertical slider at x 200 to 204
            // with offsets -150 and 300 may travel between 50 and 504. Without a manager the
            // bounds stay at the slider's own rectangle, so it cannot move.
            m_pContainerManager->GetMinMaxOffset(this, m_nMinOffset, m_nMaxOffset, m_nStep);
            if (IsHorizontal()) {
                m_rectDragBounds.top = rect.top + m_nMinOffset;
                m_rectDragBounds.bottom = rect.bottom + m_nMaxOffset;
            } else {
                m_rectDragBounds.left = rect.left + m_nMinOffset;
                m_rectDragBounds.right = rect.right + m_nMaxOffset;
            }
            // The panes are held open for the length of the drag; StopTracking undoes this.
            m_pContainerManager->SetBarsKeepOpen(TRUE);
        }
    }
    CRuzaBaseControlBar::OnLButtonDown(flags, point);
}

void CRuzaSlider::OnMouseMove(UINT flags, CPoint point) {
    if (m_bCaptured) {
        // The tracking rectangle and its bounds are in screen coordinates, unlike the client point
        // passed in.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect rect = m_rectTrack;
        if (!IsHorizontal()) {
            const int width = m_rectTrack.Width();
            // The popup is centred on the mouse: with a thickness of 4 and the mouse at x = 300 it
            // covers 298 to 302.
            rect.left = cursor.x - m_nWidth / 2;
            rect.right = rect.left + m_nWidth;
            if (rect.left < m_rectDragBounds.left) {
                rect.left = m_rectDragBounds.left;
                rect.right = rect.left + width;
            }
            // With bounds of 50 to 504 and the mouse at 510, the rectangle 508 to 512 is pushed
            // back to 500 to 504. This test runs second, so the right bound wins if both are
            // crossed.
            if (rect.right > m_rectDragBounds.right) {
                rect.right = m_rectDragBounds.right;
                rect.left = rect.right - width;
            }
        } else {
            rect.top = cursor.y - m_nWidth / 2;
            rect.bottom = rect.top + m_nWidth;
            if (rect.top < m_rectDragBounds.top) {
                rect.top = m_rectDragBounds.top;
                rect.bottom = rect.top + m_nWidth;
            }
            if (rect.bottom > m_rectDragBounds.bottom) {
                rect.bottom = m_rectDragBounds.bottom;
                rect.top = rect.bottom - m_nWidth;
            }
        }
        if (m_pWndTrack != NULL)
            m_pWndTrack->SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, 0, 0,
                                      SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        // Kept even without a popup, as StopTracking measures the move from this rectangle.
        m_rectTrack = rect;
    }
    CRuzaBaseControlBar::OnMouseMove(flags, point);
}

void CRuzaSlider::OnLButtonUp(UINT flags, CPoint point) {
    // Without a drag in progress StopTracking returns at once and nothing moves.
    StopTracking(TRUE);
    // Kept from the design: a short pause before the slider repaints.
    ::Sleep(kSliderReleasePauseMs);
    CRuzaBaseControlBar::OnLButtonUp(flags, point);
    if (GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CRuzaSlider::OnCancelMode() {
    // A cancelled drag drops the popup and leaves the slider where it was.
    StopTracking(FALSE);
    CRuzaBaseControlBar::OnCancelMode();
    Invalidate();
    UpdateWindow();
}

void CRuzaSlider::OnCaptureChanged(CWnd* wnd) {
    // A capture taken by another window ends the drag where it began;
    // otherwise the feedback window would stay on screen and the group's
    // panes held open.
    if (m_bCaptured && (wnd == NULL || wnd->GetSafeHwnd() != m_hWnd))
        StopTracking(FALSE);
    CRuzaBaseControlBar::OnCaptureChanged(wnd);
}

void CRuzaSlider::StopTracking(BOOL moveSlider) {
    if (!m_bCaptured)
        return;
    // Cleared first: releasing the capture below reports the change back.
    m_bCaptured = FALSE;
    CRect window;
    GetWindowRect(window);
    // The offset runs from the slider's real place to the tracked one: a slider at 200 with the
    // popup at 298 gives 98. It has to be taken before Move, which changes the slider's own
    // rectangle.
    CPoint offset = m_rectTrack.TopLeft() - window.TopLeft();
    if (m_pWndTrack != NULL) {
        CRuzaTrackingWnd* track = m_pWndTrack;
        m_pWndTrack = NULL;
        track->DestroyWindow();
        delete track;
    }
    // The manager may be gone when the move destroyed the group.
    CRuzaBarContainerManager* manager = m_pContainerManager;
    if (moveSlider)
        Move(offset, TRUE);
    // Cleared only after Move, and only then is the capture released, if this window still holds
    // it.
    m_rectTrack.SetRectEmpty();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (manager != NULL && manager == m_pContainerManager)
        manager->SetBarsKeepOpen(FALSE);
}

void CRuzaSlider::Move(CPoint& offset, BOOL /*reserved*/) {
    CWnd* parent = GetParent();
    if (parent == NULL)
        return;
    // In a mirrored parent client x grows to the left, so a drag of 10 to the right on screen
    // becomes a delta of -10.
    const BOOL rtl = (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    int delta = 0;
    if ((m_dwSliderStyle & kStyleVertical) != 0) {
        delta = rtl ? -offset.x : offset.x;
        rect.OffsetRect(delta, 0);
    } else if ((m_dwSliderStyle & kStyleHorizontal) != 0) {
        delta = offset.y;
        rect.OffsetRect(0, delta);
    } else {
        // A slider with neither direction style has no axis to move along, so the layout is not
        // run either.
        return;
    }
    // The 50 is only a first guess at the number of windows, as the structure grows when needed.
    // The manager gets the handle's address because each deferred call may return a different
    // handle, or NULL on failure.
    HDWP hdwp = ::BeginDeferWindowPos(50);
    if (m_pContainerManager != NULL)
        m_pContainerManager->OnSliderMove(this, 0, delta, &hdwp);
    if (hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
    AdjustDockingLayout();
    // The rectangle was worked out before the layout ran, so the slider ends at the dragged place.
    // The offset is applied as given; OnMouseMove is what keeps it within the bounds.
    SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- the group

BOOL CRuzaSlider::AllowsDynamicInsertBefore() const {
    return m_pContainerManager == NULL || m_pContainerManager->AllowsDynamicInsertBefore();
}

CSize CRuzaSlider::CalcFixedLayout(BOOL /*stretch*/, BOOL /*horizontal*/) {
    CRect window;
    GetWindowRect(window);
    CSize size = window.Size();
    if (m_pContainerManager != NULL) {
        CRect group;
        m_pContainerManager->GetWindowRect(group);
        size += group.Size();
    }
    return size;
}

void CRuzaSlider::AddControlBar(CWnd* bar) {
    if (m_pContainerManager != NULL)
        m_pContainerManager->AddControlBar(bar);
    CheckVisibility();
}

BOOL CRuzaSlider::InsertControlBar(CWnd* bar, CWnd* targetBar, DWORD alignment, LPCRECT rect) {
    if (m_pContainerManager == NULL)
        return FALSE;
    const BOOL inserted = m_pContainerManager->InsertControlBar(bar, targetBar, alignment, rect, 0);
    // The slider's visibility is brought up to date whether or not the insertion worked.
    CheckVisibility();
    return inserted;
}

// Takes a bar out of the group and off the frame, then decides what becomes of the slider. An
// empty group is given up only when nothing refers to it any more.
void CRuzaSlider::RemoveControlBar(CWnd* bar) {
    if (m_pContainerManager == NULL)
        return;
    m_pContainerManager->RemoveControlBar(bar);
    if (auto* controlBar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, bar))
        RemoveControlBarFromFrame(controlBar, FALSE, FALSE, m_bAutoHideMode, NULL);
    CRuzaControlBar* recentOwner = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    // A bar whose recent docking data names this slider may come back to it, so the slider then
    // stays, merely hidden.
    const BOOL remembered =
        recentOwner != NULL && recentOwner->GetRecentDockInfo().GetRecentDefaultSlider() == this;
    if (m_pContainerManager->IsEmpty() && m_pContainerManager->GetTotalRefCount() == 0 && !remembered) {
        RemoveControlBarFromFrame(this, TRUE, FALSE, m_bAutoHideMode, NULL);
        return;
    }
    // CheckVisibility returns FALSE without touching the window for a slider that is not a default
    // one or is in auto-hide mode, so such a slider is hidden here too.
    if (!CheckVisibility())
        ShowWindow(SW_HIDE);
}

void CRuzaSlider::ReleaseIfEmpty() {
    // The same test for emptiness as in RemoveControlBar, but with no bar at hand whose recent
    // docking data could be asked.
    if (m_pContainerManager != NULL && m_pContainerManager->IsEmpty() &&
        m_pContainerManager->GetTotalRefCount() == 0)
        RemoveControlBarFromFrame(this, TRUE, FALSE, m_bAutoHideMode, NULL);
}

// FALSE has two meanings: the group is not visible, or this slider does not manage its own
// visibility and was left alone.
BOOL CRuzaSlider::CheckVisibility() {
    if (!m_bDefaultSlider || m_bAutoHideMode || m_pContainerManager == NULL)
        return FALSE;
    const BOOL visible = m_pContainerManager->IsRootContainerVisible();
    ShowWindow(visible ? SW_SHOW : SW_HIDE);
    return visible;
}

void CRuzaSlider::OnShowControlBar(CWnd* bar, BOOL show) {
    if (m_pContainerManager == NULL || m_bAutoHideMode)
        return;
    const BOOL visible = m_pContainerManager->UpdateVisibility(bar, show);
    // A bar being shown needs its slider whatever UpdateVisibility reports; on hiding, the slider
    // stays only while that result says the group is still visible.
    if (show) {
        ShowWindow(SW_SHOW);
        return;
    }
    ShowWindow(visible ? SW_SHOW : SW_HIDE);
    BOOL isLeft = FALSE;
    // The space of the hidden bar goes to the other part of its container node.
    if (CRuzaBarContainer* node = m_pContainerManager->FindContainer(bar, isLeft))
        node->FillWithOtherPart(bar, FALSE);
}

BOOL CRuzaSlider::CanBarsFloat() {
    return m_pContainerManager != NULL && m_pContainerManager->CanFloat();
}

CRect CRuzaSlider::GetRootContainerRect() const {
    // Without a manager the result is the empty rectangle that CRect starts with.
    CRect rect;
    if (m_pContainerManager != NULL)
        m_pContainerManager->GetWindowRect(rect);
    return rect;
}

CRuzaBarContainer* CRuzaSlider::FindContainer(CWnd* bar, BOOL& isLeft) const {
    return m_pContainerManager != NULL ? m_pContainerManager->FindContainer(bar, isLeft) : NULL;
}

void CRuzaSlider::StoreRecentDockInfo(CWnd* bar) {
    if (m_pContainerManager != NULL)
        m_pContainerManager->StoreRecentDockInfo(bar);
}

void CRuzaSlider::GetControlBars(CObList& list) const {
    if (m_pContainerManager != NULL)
        m_pContainerManager->AddControlBarsToList(&list, NULL);
}

void CRuzaSlider::RepositionBars(CRect& rect, HDWP& hdwp) {
    // The screen rectangle is split into slider and group, with the slider on the side facing the
    // frame's middle. For a left-docked group from x 0 to 204 and a thickness of 4, the slider
    // gets 200 to 204 and the group 0 to 200.
    CRect sliderRect = rect;
    CRect groupRect = rect;
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        sliderRect.left = rect.right - m_nWidth;
        groupRect.right = sliderRect.left;
        break;
    case CBRS_ALIGN_RIGHT:
        sliderRect.right = rect.left + m_nWidth;
        groupRect.left = sliderRect.right;
        break;
    case CBRS_ALIGN_TOP:
        sliderRect.top = rect.bottom - m_nWidth;
        groupRect.bottom = sliderRect.top;
        break;
    case CBRS_ALIGN_BOTTOM:
        sliderRect.bottom = rect.top + m_nWidth;
        groupRect.top = sliderRect.bottom;
        break;
    default:
        break;
    }
    if (CWnd* parent = GetParent()) {
        // This converts the caller's rectangle in place, so the caller gets it back in the
        // parent's client coordinates.
        parent->ScreenToClient(rect);
        parent->ScreenToClient(sliderRect);
        parent->ScreenToClient(groupRect);
    }
    // The deferred handle may change with each window added, so the returned one replaces the
    // caller's.
    hdwp = MoveWindow(sliderRect, TRUE, hdwp);
    if (m_pContainerManager == NULL)
        return;
    m_pContainerManager->ResizeBarContainers(groupRect, &hdwp);
    CSize minimum;
    m_pContainerManager->GetMinSize(minimum);
    if (!CRuzaDockManager::m_bMinSizeHandling)
        return;

    CObList bars, sliders;
    m_pContainerManager->AddControlBarsToList(&bars, &sliders);
    // One direction below the minimum is enough to count as squeezed.
    const BOOL squeezed = groupRect.Width() < minimum.cx || groupRect.Height() < minimum.cy;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos));
        if (bar == NULL || bar->GetSafeHwnd() == NULL)
            continue;
        if (!squeezed) {
            // Removes the cut that an earlier squeeze may have left on the bar.
            bar->SetWindowRgn(NULL, TRUE);
            continue;
        }
        // The bar keeps its size and is cut at the group's right and
        // bottom edges.
        CRect barRect;
        bar->GetWindowRect(barRect);
        GetParent()->ScreenToClient(barRect);
        CRect visible = barRect;
        visible.right = std::min(visible.right, groupRect.right);
        visible.bottom = std::min(visible.bottom, groupRect.bottom);
        // A window region is relative to the window's own corner. A bar from x 100 to 300 in a
        // group that ends at 250 keeps 0 to 150 of its width.
        visible.OffsetRect(-barRect.left, -barRect.top);
        // The system takes over the region, so it is not deleted here.
        bar->SetWindowRgn(::CreateRectRgnIndirect(visible), TRUE);
    }
    if (squeezed) {
        // The sliders inside the group go to the bottom of the window order, so that they do not
        // cover the bars when space is short.
        for (POSITION pos = sliders.GetHeadPosition(); pos != NULL;) {
            if (auto* slider = DYNAMIC_DOWNCAST(CWnd, sliders.GetNext(pos)))
                slider->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

// ---------------------------------------------------------------- the record

void CRuzaSlider::Serialize(CArchive& ar) {
    CRuzaBaseControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(rect);
        if (CWnd* parent = GetParent())
            parent->ScreenToClient(rect);
        // The reading half below takes the fields in exactly this order and with these widths, so
        // a change here has to be matched there. Flags and numbers are widened to LONG for that
        // reason.
        ar << (LONG)m_nID << (LONG)m_nStep;
        ar.Write(&rect, sizeof(RECT));
        ar << (LONG)IsWindowVisible() << (LONG)m_dwSliderStyle << (LONG)m_nWidth << (LONG)m_bDefaultSlider
           << (LONG)m_nMinOffset << (LONG)m_nMaxOffset;
        // The group's data follows the slider's own fields, and only for a default slider.
        if (m_bDefaultSlider && m_pContainerManager != NULL)
            m_pContainerManager->Serialize(ar);
        return;
    }
    LONG id = 0, step = 0, visible = 0, style = 0, thickness = 0, isDefault = 0, minOffset = 0, maxOffset = 0;
    ar >> id >> step;
    RECT raw = {};
    if (ar.Read(&raw, sizeof(RECT)) != sizeof(RECT))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    ar >> visible >> style >> thickness >> isDefault >> minOffset >> maxOffset;
    // Refused before any window is made: a slider is one of the two kinds,
    // of a sane thickness, and a group never nests inside a group's node.
    const DWORD kind = (DWORD)style & ~WS_VISIBLE;
    // The visible bit was masked out for this comparison because CreateEx keeps the full style in
    // m_dwSliderStyle, so a slider restored as visible stores that bit again.
    if ((kind != kStyleHorizontal && kind != kStyleVertical) || thickness < 1 || thickness > kMaxRecordThickness ||
        (isDefault != 0 && CRuzaBarContainerManager::IsLoadingGroup()))
        AfxThrowArchiveException(CArchiveException::genericException);
    m_nStep = (int)step;
    m_nMinOffset = (int)minOffset;
    m_nMaxOffset = (int)maxOffset;
    // This has to be set before CreateEx, which makes the manager only for a default slider; the
    // group is then read into that manager.
    m_bDefaultSlider = isDefault != 0;
    // The stored visibility overrides whatever visible bit the stored style carries.
    DWORD windowStyle = visible != 0 ? ((DWORD)style | WS_VISIBLE) : ((DWORD)style & ~WS_VISIBLE);
    // A stored rectangle is bounded and put in order before any arithmetic
    // on it.
    constexpr LONG kLimit = 1 << 20;
    // With each edge held within 1048576 of zero, a width or height is at most 2097152 and cannot
    // overflow a LONG.
    CRect rect(std::clamp<LONG>(raw.left, -kLimit, kLimit), std::clamp<LONG>(raw.top, -kLimit, kLimit),
               std::clamp<LONG>(raw.right, -kLimit, kLimit), std::clamp<LONG>(raw.bottom, -kLimit, kLimit));
    rect.NormalizeRect();
    // The window takes its thickness from the rectangle.
    if (!CreateEx(0, windowStyle, rect, m_pOwner, (UINT)id, NULL))
        AfxThrowArchiveException(CArchiveException::genericException);
    if (m_bDefaultSlider && m_pContainerManager != NULL)
        m_pContainerManager->Serialize(ar);
}

CWnd* CRuzaSlider::AddRecentControlBar(CWnd* bar) {
    auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    if (m_pContainerManager == NULL || controlBar == NULL)
        return NULL;
    const CRuzaRecentDockInfo& recent = controlBar->GetRecentDockInfo();
    // The remembered container is tried first and the remembered tab container second; with
    // neither there is no place to return to, and the result is NULL.
    CRuzaBarContainer* node = CRuzaBarContainer::Of(recent.GetRecentContainer(TRUE));
    if (node == NULL)
        node = CRuzaBarContainer::Of(recent.GetRecentTabContainer(TRUE));
    if (node == NULL)
        return NULL;
    CWnd* result = m_pContainerManager->AddRecentControlBar(bar, node);
    CheckVisibility();
    return result;
}

BOOL CRuzaSlider::InsertContainerManager(CWnd* targetBar, CRuzaBarContainerManager& source, DWORD alignment) {
    if (m_pContainerManager == NULL)
        return FALSE;
    const BOOL inserted = m_pContainerManager->InsertContainerManager(targetBar, alignment, source, TRUE);
    CheckVisibility();
    return inserted;
}

BOOL CRuzaSlider::AddContainerManager(CRuzaBarContainerManager& source, BOOL outer) {
    if (m_pContainerManager == NULL)
        return FALSE;
    const BOOL added = m_pContainerManager->AddContainerManager(source, outer);
    CheckVisibility();
    return added;
}

void CRuzaSlider::CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& onCaption,
                                         CRuzaDockingControlBar*& target) {
    // Without a manager the rectangle, the caption flag and the target stay untouched, so the
    // caller should set them beforehand.
    if (m_pContainerManager != NULL)
        GetGlobalUtils().CalcExpectedDockedRect(m_pContainerManager, dragged, point, rect, onCaption, target);
}

CWnd* CRuzaSlider::FindTabbedBar(UINT tabId) const {
    return m_pContainerManager != NULL ? m_pContainerManager->FindTabbedBar(tabId) : NULL;
}

void CRuzaSlider::StoreRecentTabbedInfo(CWnd* bar, CWnd* tabbedBar) {
    auto* dockingBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    BOOL isLeft = FALSE;
    // The node looked up is that of the bar whose tabs are joined, and it is then recorded in the
    // recent docking data of the bar being stored.
    CRuzaBarContainer* node = m_pContainerManager != NULL ? m_pContainerManager->FindContainer(tabbedBar, isLeft)
                                                          : NULL;
    if (dockingBar == NULL || node == NULL)
        return;
    dockingBar->RecentDockInfo().GetInfo(TRUE).StoreDockInfo(node, dockingBar,
                                                             DYNAMIC_DOWNCAST(CRuzaDockingControlBar, tabbedBar));
}

BOOL CRuzaSlider::ReplaceControlBar(CWnd* oldBar, CWnd* newBar) {
    if (m_pContainerManager == NULL)
        return FALSE;
    // A docking pane learns its new default slider by window handle before the manager swaps the
    // bars; other kinds of bar skip this step.
    if (auto* pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, newBar))
        pane->SetDefaultSlider(m_hWnd);
    const BOOL replaced = m_pContainerManager->ReplaceControlBar(oldBar, newBar);
    CheckVisibility();
    return replaced;
}
