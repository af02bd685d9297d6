/*
 * Animates the change between pages of a host window by capturing them as images first and drawing
 * those images at every step. StartTransition prints the pages into m_Pages, and BeginAnimation
 * turns effect and duration into a position, a step and a total. A thread timer finds its manager
 * through a shared map and moves the position on, and the host is then redrawn; DrawTransition
 * renders whatever the position says at that moment. StopTransition resets this state and serves a
 * new start, a failure, the normal finish and destruction alike.
 */
#include "ui/foundation/RuzaPageTransitionManager.h"

#include "core/sync.h"
#include "ui/foundation/RuzaDrawManager.h"

#include <algorithm>
#include <map>

namespace {

// The step formulas in BeginAnimation contain this tick as a plain 10 (2550 is 255 * 10), so
// changing it here alone changes how long a transition lasts.
constexpr UINT kTickMilliseconds = 10;
constexpr int kOpaque = 255;
// PRF_CHECKVISIBLE is left out, so a page that is still hidden gets printed too.
constexpr DWORD kPrintFlags = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;

// Running transitions by timer id, guarded by one lock.
struct TimerMap {
    CRITICAL_SECTION lock;
    // The pointers are not owned. StopTransition erases the entry and the destructor calls it, so
    // a timer cannot reach a manager that is gone.
    std::map<UINT_PTR, CRuzaPageTransitionManager*> managers;
    TimerMap() { ::InitializeCriticalSection(&lock); }
    ~TimerMap() { ::DeleteCriticalSection(&lock); }
};

TimerMap& Timers() {
    static TimerMap timers;
    return timers;
}

class CLock {
public:
    explicit CLock(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
    ~CLock() { ::LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

}  // namespace

CRuzaPageTransitionManager::~CRuzaPageTransitionManager() {
    StopTransition();
}

BOOL CRuzaPageTransitionManager::SwitchPages(HWND host, HWND from, HWND to, BOOL back, const CSize& pageOffset,
                                             const CSize& forcedSize) {
    CArray<HWND, HWND> pages;
    pages.Add(back ? to : from);
    pages.Add(back ? from : to);
    return StartTransition(host, pages, back, pageOffset, forcedSize);
}

void CRuzaPageTransitionManager::CapturePage(CDC& dc, HBITMAP bitmap, DWORD* bits, HWND page, const CSize& size) {
    HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), bitmap);
    if (m_clrFillFrame != (COLORREF)-1)
        dc.FillSolidRect(0, 0, size.cx, size.cy, m_clrFillFrame);
    ::SendMessage(page, WM_PRINT, (WPARAM)dc.GetSafeHdc(), kPrintFlags);
    ::GdiFlush();
    // A page paints every pixel of itself: opaque, whatever alpha its
    // drawing left (a transparent pixel would add to what lies below).
    const size_t count = (size_t)size.cx * (size_t)size.cy;
    for (size_t i = 0; i < count; ++i)
        bits[i] |= 0xFF000000u;
    ::SelectObject(dc.GetSafeHdc(), previous);
    // The bitmap is selected out of the DC first, because GDI lets a bitmap be selected into only
    // one DC at a time. The caller reuses the same bitmap for the next page.
    m_Pages.AddImage(bitmap, TRUE);
}

BOOL CRuzaPageTransitionManager::StartTransition(HWND host, CArray<HWND, HWND>& pages, BOOL back,
                                                 const CSize& pageOffset, const CSize& forcedSize) {
    // Drops the images and timer of a transition still running; leftover images would shift the
    // indices DrawTransition relies on.
    StopTransition();
    if (host == nullptr || pages.GetSize() < 2 || m_nDuration <= 0 || m_nEffect == effectNone)
        return FALSE;
    m_hwndHost = host;

    CRect rect;
    ::GetWindowRect(pages[0], &rect);
    if (forcedSize.cx != 0)
        rect.right = rect.left + forcedSize.cx;
    if (forcedSize.cy != 0)
        rect.bottom = rect.top + forcedSize.cy;
    // In a mirrored host the horizontal offset is not taken off the page width; the vertical one
    // is taken off either way.
    const BOOL hostRTL = (::GetWindowLong(host, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const CSize page(rect.Width() - (hostRTL ? 0 : pageOffset.cx), rect.Height() - pageOffset.cy);
    ::MapWindowPoints(nullptr, host, (LPPOINT)&rect, 2);
    m_rectTransition = rect;
    m_Pages.SetImageSize(page);

    ::SendMessage(host, WM_SETREDRAW, FALSE, 0);
    // Going back, the page being left is the last image and the one shown next is the first, so
    // the two flags swap.
    m_bShowOldFirst = back;
    m_bShowNewFirst = !back;

    void* pixels = nullptr;
    HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(page, &pixels);
    DWORD* bits = (DWORD*)pixels;
    CDC dc;
    if (bitmap == nullptr || !dc.CreateCompatibleDC(nullptr)) {
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
        StopTransition();
        // The host draws again whatever happened.
        ::SendMessage(host, WM_SETREDRAW, TRUE, 0);
        return FALSE;
    }
    // Sliding passes over the pages in between, so each is captured. Fade and zoom need just the
    // first and last, which become images 0 and 1.
    if (m_nEffect == effectSlide || m_nEffect == effectVertSlide) {
        for (INT_PTR i = 0; i < pages.GetSize(); ++i)
            CapturePage(dc, bitmap, bits, pages[i], page);
    } else {
        CapturePage(dc, bitmap, bits, pages[0], page);
        CapturePage(dc, bitmap, bits, pages[pages.GetSize() - 1], page);
    }
    ::DeleteObject(bitmap);

    ::ShowWindow(pages[0], SW_HIDE);
    ::SendMessage(host, WM_SETREDRAW, TRUE, 0);
    return BeginAnimation(back);
}

BOOL CRuzaPageTransitionManager::BeginAnimation(BOOL back) {
    const CSize page = m_Pages.GetImageSize();
    if (m_nEffect == effectFade) {
        m_nTotal = kOpaque;
        // Alpha runs from 0 to 255. With a duration of 300 the step is 2550 / 300 = 8, and the
        // 32nd step reaches 256 and finishes.
        m_nStep = std::max(1, 2550 / m_nDuration);
        m_nPos = 0;
    } else if (m_nEffect == effectZoom) {
        m_nTotal = std::min(m_rectTransition.Width(), m_rectTransition.Height());
        m_nStep = std::max(1, m_nTotal * 10 / m_nDuration);
        m_nPos = 0;
    } else {
        m_nTotal = (m_Pages.GetCount() - 1) * (IsVertical() ? page.cy : page.cx);
        // Two pages 400 wide and a duration of 200 give a total of 400 and a step of 20. Going
        // back runs from 400 down to 0. The clamps to 1 and -1 keep a long duration from rounding
        // the step to nothing.
        m_nStep = m_nTotal * 10 / m_nDuration;
        if (back) {
            m_nPos = m_nTotal;
            m_nStep = std::min(-1, -m_nStep);
        } else {
            m_nPos = 0;
            m_nStep = std::max(1, m_nStep);
        }
    }
    if (m_nStep == 0 || m_nTotal <= 0) {
        StopTransition();
        return FALSE;
    }
    // A timer without a window passes its callback nothing but the id, hence the map from id to
    // manager.
    m_nTimerID = ::SetTimer(nullptr, 0, kTickMilliseconds, &TransitionTimerProc);
    {
        CLock lock(Timers().lock);
        Timers().managers[m_nTimerID] = this;
    }
    // The first step is taken at once, without waiting for a tick. It may already finish a very
    // short transition and tell the owner, so no member is touched after it.
    StepTransition();
    return TRUE;
}

void CALLBACK CRuzaPageTransitionManager::TransitionTimerProc(HWND, UINT, UINT_PTR timerId, DWORD) {
    CRuzaPageTransitionManager* manager = nullptr;
    {
        CLock lock(Timers().lock);
        auto it = Timers().managers.find(timerId);
        // KillTimer leaves a WM_TIMER already queued in place; such a late call finds no entry and
        // does nothing.
        if (it != Timers().managers.end())
            manager = it->second;
    }
    // The step may tell the owner, who may end the transition or delete
    // the manager: the lock is not held meanwhile.
    if (manager != nullptr)
        manager->StepTransition();
}

void CRuzaPageTransitionManager::StepTransition() {
    m_nPos += m_nStep;
    const BOOL finished = (m_nStep >= 0 && m_nPos >= m_nTotal) || (m_nStep < 0 && m_nPos <= 0);
    // Copied now because StopTransition empties the rectangle, which is still needed for the last
    // redraw.
    const CRect rect = m_rectTransition;
    const HWND host = m_hwndHost;
    if (finished) {
        StopTransition();
        OnTransitionFinished();
    }
    // Nothing of this object is read after the owner was told.
    ::RedrawWindow(host, &rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// May be called with nothing running. The emptied rectangle is what tells DrawTransition that
// there is nothing to draw.
void CRuzaPageTransitionManager::StopTransition() {
    if (m_nTimerID != 0) {
        ::KillTimer(nullptr, m_nTimerID);
        CLock lock(Timers().lock);
        Timers().managers.erase(m_nTimerID);
    }
    m_nTimerID = 0;
    m_nPos = 0;
    m_nStep = 0;
    m_nTotal = 0;
    m_rectTransition.SetRectEmpty();
    m_Pages.Clear();
}

void CRuzaPageTransitionManager::DrawTransition(CDC* pDC, BOOL ownBitmap) {
    if (m_rectTransition.IsRectEmpty())
        return;
    // A bitmap of its own has its origin at the corner of the transition; otherwise drawing uses
    // host coordinates.
    const CRect target = ownBitmap ? CRect(CPoint(0, 0), m_rectTransition.Size()) : m_rectTransition;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(target);
    const CSize page = m_Pages.GetImageSize();
    const int oldImage = m_bShowOldFirst ? 1 : 0;
    const int newImage = m_bShowNewFirst ? 1 : 0;
    const int near = CRuzaToolBarImages::alignNear;

    if (m_nEffect == effectFade) {
        m_Pages.DrawAligned(pDC, target, oldImage, near, near, CRect(), (BYTE)(kOpaque - m_nPos));
        m_Pages.DrawAligned(pDC, target, newImage, near, near, CRect(), (BYTE)m_nPos);
    } else if (m_nEffect == effectZoom) {
        m_Pages.DrawAligned(pDC, target, oldImage, near, near, CRect(), kOpaque);
        // Both sides scale by the same fraction, so the page keeps its shape while it grows from
        // the centre: for 400 x 300 at position 150 of 300 it is 200 x 150.
        const CSize size(target.Width() * m_nPos / m_nTotal, target.Height() * m_nPos / m_nTotal);
        const CPoint centre = target.CenterPoint();
        const CRect zoomed(CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2), size);
        const int stretch = CRuzaToolBarImages::alignStretch;
        m_Pages.DrawAligned(pDC, zoomed, newImage, stretch, stretch, CRect(), kOpaque);
    } else {
        // The pages stand side by side (or one below the other) and the
        // view moves over them by the position.
        for (int i = 0; i < m_Pages.GetCount(); ++i) {
            // With pages 400 wide and position 100, image 0 starts at -100 and image 1 at 300 from
            // the target's left edge.
            CRect rect(target.TopLeft(), page);
            if (IsVertical())
                rect.OffsetRect(0, page.cy * i - m_nPos);
            else
                rect.OffsetRect(page.cx * i - m_nPos, 0);
            CRect visible;
            if (visible.IntersectRect(rect, target))
                m_Pages.DrawAligned(pDC, rect, i, near, near, CRect(), kOpaque);
        }
    }
    pDC->RestoreDC(saved);
}
