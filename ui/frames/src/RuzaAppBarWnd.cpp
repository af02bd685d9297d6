/*
 * Drives a window that docks to a screen edge as a shell application bar or floats free. Docking,
 * auto-hide and sliding need a shell registration, which SetSide or a drag towards an edge obtains
 * and Float removes. Docking requests from SetSide, a finished drag or a loaded state end in
 * SetDockedRect, which asks the shell for a place, moves the window and remembers the result.
 * Shell notices, moves and resizes feed UpdateDockedRect, while m_bDragging, m_bInSizeMove and
 * m_bInSetPos keep these paths from disturbing each other. An auto-hide bar gives up its old edge
 * before it claims a new one.
 */
#include "ui/frames/RuzaAppBarWnd.h"

#include "controls/shell.h"
#include "ui/foundation/RuzaNcPaintRects.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaAppBarWnd, CWnd, VERSIONABLE_SCHEMA | 2)

const UINT RUZA_APPBAR_CALLBACK = ::RegisterWindowMessageW(L"RUZA_APPBAR_CALLBACK");
// Part of the key built by AppBarStateKey; being static, a change redirects the saved state of all
// bars at once.
CString CRuzaAppBarWnd::m_strRegSection = _T("RuzaAppBars");
// Set when a full-screen application opens and put back to NULL when it closes.
HWND CRuzaAppBarWnd::m_hwndZOrderPrev = NULL;

namespace {

constexpr UINT_PTR kAppBarAutoHideTimer = 1;   // hides a shown auto-hide bar
constexpr UINT_PTR kAppBarShowOnceTimer = 2;   // shows a hidden bar once
// The timer repeats at this period until a tick finds the pointer outside the bar.
constexpr UINT kAppBarAutoHidePeriod = 500;    // ms
constexpr DWORD kAppBarSlideTime = 200;        // ms
// Must stay above zero: mouse messages over this strip are what bring a hidden bar back.
constexpr int kAppBarHiddenStrip = 2;          // pixels left of a hidden bar
// SWP_FRAMECHANGED makes the system ask OnNcCalcSize again, because the borders depend on the side
// and a move may come with a new side.
constexpr UINT kAppBarMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
constexpr UINT kAppBarZOrderFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
// Leaves out the frame recalculation, which the last move in SlideWindow makes up for.
constexpr UINT kAppBarSlideStepFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
// Written in place of Side_Float and mapped back by LoadState, so the stored number does not
// depend on the enumerator's value.
constexpr DWORD kAppBarFloatSide = 0xFFFFFFFE;  // -2 as stored

// Needs the four dock sides to be consecutive. The same numbers index m_nDockedDims and go to the
// shell as uEdge, so they must match ABE_LEFT to ABE_BOTTOM, 0 to 3.
BOOL AppBarIsDockSide(int side) { return side >= CRuzaAppBarWnd::Side_Left && side <= CRuzaAppBarWnd::Side_Bottom; }
BOOL AppBarIsVertical(int side) { return side == CRuzaAppBarWnd::Side_Left || side == CRuzaAppBarWnd::Side_Right; }

HCURSOR AppBarMoveCursor() {
    static HCURSOR cursor = ::LoadCursorW(NULL, IDC_SIZEALL);
    return cursor;
}

// Zeroes all other members, so a caller sets only what its message needs.
APPBARDATA AppBarData(HWND hwnd) {
    APPBARDATA data{};
    data.cbSize = sizeof(APPBARDATA);
    data.hWnd = hwnd;
    return data;
}

CString AppBarStateKey(LPCTSTR profile, int index) {
    CString key;
    // No separator is added between the path and the name. Index 2 gives a key ending in
    // RuzaAppBar-2, which keeps several bars of one profile apart.
    key.Format(_T("%sRuzaAppBar-%d"), (LPCTSTR)GetRegistryPath(CRuzaAppBarWnd::m_strRegSection, profile), index);
    return key;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRuzaAppBarWnd, CWnd)
    ON_WM_DESTROY()
    ON_WM_ACTIVATE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_WM_CANCELMODE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_WM_SETTINGCHANGE()
    ON_REGISTERED_MESSAGE(RUZA_APPBAR_CALLBACK, &CRuzaAppBarWnd::OnAppBarCallback)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaAppBarWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_ENTERSIZEMOVE, &CRuzaAppBarWnd::OnEnterSizeMove)
    ON_MESSAGE(WM_EXITSIZEMOVE, &CRuzaAppBarWnd::OnExitSizeMove)
END_MESSAGE_MAP()

CRuzaAppBarWnd::CRuzaAppBarWnd()
    : m_bAutoHide(FALSE),
      m_bAlwaysOnTop(FALSE),
      m_nSide(Side_Top),
      m_nDockedDims{80, 60, 80, 60},
      m_rectFloat(0, 0, 0, 0),
      m_bSlideDisabled(FALSE),
      m_nCaptionHeight(GetGlobalData().textHeight + 4),
      m_hCaptionSource(NULL),
      m_dwAllowed(Allow_DockLeftRight | Allow_DockTopBottom | Allow_Float | Allow_AutoHide | Allow_AlwaysOnTop),
      m_bRegistered(FALSE),
      m_bAutoHideRegistered(FALSE),
      m_bHidden(FALSE),
      m_bDocked(FALSE),
      m_bDragging(FALSE),
      m_nSideAtDragStart(Side_Top),
      m_bInSizeMove(FALSE),
      m_rectDocked(0, 0, 0, 0),
      m_bForceRemember(FALSE),
      m_bInSetPos(FALSE) {}

// Returns at once when OnDestroy has already removed the registration.
CRuzaAppBarWnd::~CRuzaAppBarWnd() { UnregisterAppBar(); }

// ---------------------------------------------------------------- shell calls

BOOL CRuzaAppBarWnd::RegisterAppBar() {
    if (GetSafeHwnd() == NULL) return FALSE;
    APPBARDATA data = AppBarData(GetSafeHwnd());
    // The shell posts its notices under this message, with the ABN_ code in wParam; the message
    // map routes them to OnAppBarCallback.
    data.uCallbackMessage = RUZA_APPBAR_CALLBACK;
    // ABM_NEW also fails for a window that is already registered, which would clear the flag here,
    // so callers test m_bRegistered first.
    m_bRegistered = ::SHAppBarMessage(ABM_NEW, &data) != 0;
    return m_bRegistered;
}

// A refused removal leaves both flags as they were. m_bDocked and m_bHidden are not touched; Float
// resets them itself.
BOOL CRuzaAppBarWnd::UnregisterAppBar() {
    if (GetSafeHwnd() == NULL || !m_bRegistered) return FALSE;
    APPBARDATA data = AppBarData(GetSafeHwnd());
    if (::SHAppBarMessage(ABM_REMOVE, &data) == 0) return FALSE;
    m_bRegistered = FALSE;
    m_bAutoHideRegistered = FALSE;
    return TRUE;
}

// Lets the shell trim the proposed rectangle around the taskbar and other bars without reserving
// anything. m_nSide must already name the target edge.
void CRuzaAppBarWnd::QueryPos(CRect& rect) {
    APPBARDATA data = AppBarData(GetSafeHwnd());
    data.uEdge = (UINT)m_nSide;
    data.rc = rect;
    ::SHAppBarMessage(ABM_QUERYPOS, &data);
    rect = data.rc;
}

void CRuzaAppBarWnd::SetPos(CRect& rect) {
    APPBARDATA data = AppBarData(GetSafeHwnd());
    data.uEdge = (UINT)m_nSide;
    data.rc = rect;
    // Notices may arrive while the call runs; SetDockedRect sees this flag and does not reserve a
    // second time.
    m_bInSetPos = TRUE;
    ::SHAppBarMessage(ABM_SETPOS, &data);
    m_bInSetPos = FALSE;
    rect = data.rc;
}

// ABM_GETSTATE reports the taskbar's own settings, not those of this bar, so no window handle is
// passed.
UINT CRuzaAppBarWnd::GetAppBarState() {
    APPBARDATA data = AppBarData(NULL);
    return (UINT)::SHAppBarMessage(ABM_GETSTATE, &data);
}

// The holder may be a window of another program; NULL means the edge is free.
HWND CRuzaAppBarWnd::GetAutoHideBar(int side) {
    APPBARDATA data = AppBarData(GetSafeHwnd());
    data.uEdge = (UINT)side;
    return (HWND)::SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data);
}

BOOL CRuzaAppBarWnd::SetAutoHideBarForEdge(int side, BOOL on) {
    APPBARDATA data = AppBarData(GetSafeHwnd());
    data.uEdge = (UINT)side;
    data.lParam = on;
    return ::SHAppBarMessage(ABM_SETAUTOHIDEBAR, &data) != 0;
}

// ---------------------------------------------------------------- docking

void CRuzaAppBarWnd::GetScreenRect(CRect& rect) const {
    // Covers the whole primary monitor, taskbar included, with its origin at 0,0; docking is
    // therefore computed for that monitor.
    rect.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// Keeps the outer edge and moves the inner one. On a 1920 wide screen, Side_Right with thickness
// 80 leaves 1840 to 1920. Another side value leaves the rectangle whole.
void CRuzaAppBarWnd::CutToSide(CRect& rect, int side, int thickness) const {
    switch (side) {
    case Side_Left: rect.right = rect.left + thickness; break;
    case Side_Top: rect.bottom = rect.top + thickness; break;
    case Side_Right: rect.left = rect.right - thickness; break;
    case Side_Bottom: rect.top = rect.bottom - thickness; break;
    default: break;
    }
}

// Stretches the bar along its edge, lets the shell trim it and restores the thickness. A 60 pixel
// bottom bar proposes 1020 to 1080; if the shell moves the bottom up to 1040, the top becomes 980.
void CRuzaAppBarWnd::AdjustDockedRect(CRect& rect) {
    if (!m_bRegistered) return;
    CRect screen;
    GetScreenRect(screen);
    int thickness;
    if (AppBarIsVertical(m_nSide)) {
        // Read before QueryPos, which may move one edge and so shrink the rectangle.
        thickness = rect.Width();
        rect.top = 0;
        rect.bottom = screen.Height();
    } else {
        thickness = rect.Height();
        rect.left = 0;
        rect.right = screen.Width();
    }
    QueryPos(rect);
    // The thickness again, from the outer edge the shell granted.
    switch (m_nSide) {
    case Side_Left: rect.right = rect.left + thickness; break;
    case Side_Top: rect.bottom = rect.top + thickness; break;
    case Side_Right: rect.left = rect.right - thickness; break;
    default: rect.top = rect.bottom - thickness; break;
    }
}

// The rectangle comes by value because the shell's answers overwrite it on the way. noReserve is
// for auto-hide bars, which must not push other windows aside by their full thickness.
void CRuzaAppBarWnd::SetDockedRect(int side, CRect rect, BOOL move, BOOL noReserve) {
    if (!m_bRegistered) return;
    m_nSide = side;
    AdjustDockedRect(rect);
    // SetPos returns the place finally granted, and that one is used for the move and remembered
    // below.
    if (!noReserve && !m_bInSetPos) SetPos(rect);
    if (move) SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), kAppBarMoveFlags);
    // The strip of an auto-hide bar is not its docked place.
    if (!m_bAutoHideRegistered || m_bForceRemember) {
        m_rectDocked = rect;
        // Each edge keeps its own thickness, a width for left and right and a height for top and
        // bottom, so a bar returning to an edge gets its former size.
        if (AppBarIsDockSide(side)) m_nDockedDims[side] = AppBarIsVertical(side) ? rect.Width() : rect.Height();
    }
}

// Builds the place from the remembered thickness of that edge: with the initial values a left bar
// is 80 wide and a top bar 60 high.
BOOL CRuzaAppBarWnd::DockToSide(int side, BOOL move, BOOL noReserve) {
    if (!m_bRegistered || !AppBarIsDockSide(side)) return FALSE;
    CRect rect;
    GetScreenRect(rect);
    CutToSide(rect, side, m_nDockedDims[side]);
    SetDockedRect(side, rect, move, noReserve);
    m_bDocked = TRUE;
    return TRUE;
}

// Checks permission and registers if needed, then releases auto-hide, docks and claims auto-hide
// again on the new edge, in that order.
BOOL CRuzaAppBarWnd::SetSide(int side) {
    if (side == Side_Float) return (m_dwAllowed & Allow_Float) != 0 && Float();
    if (!AppBarIsDockSide(side)) return FALSE;
    const DWORD needed = AppBarIsVertical(side) ? Allow_DockLeftRight : Allow_DockTopBottom;
    if ((m_dwAllowed & needed) == 0) return FALSE;
    if (!m_bRegistered) RegisterAppBar();
    if (!m_bRegistered) return FALSE;

    // True when the setting is on but the shell does not know of it yet, as after LoadState or a
    // return from floating.
    const BOOL wanted = m_bAutoHide && !m_bAutoHideRegistered;
    const BOOL was = m_bAutoHideRegistered;
    // Must run while m_nSide still names the old edge, since the shell keeps auto-hide bars per
    // edge.
    if (was) RegisterAutoHide(FALSE, FALSE, TRUE);
    // An auto-hide bar reserves no strip.
    DockToSide(side, TRUE, was || wanted);
    // If the new edge cannot be claimed, the bar stays as a plain docked one; this call reserves
    // the strip that the first one left out.
    if ((was || wanted) && !RegisterAutoHide(TRUE, FALSE, FALSE)) DockToSide(side, FALSE, FALSE);
    return TRUE;
}

// Turning off releases the edge and docks at the remembered thickness. Turning on claims the edge
// and hands the shell just a thin strip.
BOOL CRuzaAppBarWnd::RegisterAutoHide(BOOL on, BOOL move, BOOL noReserve) {
    if (!m_bRegistered) return FALSE;
    if (!on) {
        // Only the bar that holds the edge, by the shell's account and its own, may release it.
        if (GetAutoHideBar(m_nSide) != GetSafeHwnd() || !m_bAutoHideRegistered) return FALSE;
        if (!SetAutoHideBarForEdge(m_nSide, FALSE)) return FALSE;
        // Cleared before DockToSide, because SetDockedRect does not remember the place while it is
        // set.
        m_bAutoHideRegistered = FALSE;
        m_bHidden = FALSE;
        DockToSide(m_nSide, move, noReserve);
        return TRUE;
    }
    if (m_bAutoHide && (m_dwAllowed & Allow_AutoHide) == 0) return FALSE;
    if (!AppBarIsDockSide(m_nSide)) return FALSE;
    HWND holder = GetAutoHideBar(m_nSide);
    // An edge has one auto-hide bar at most. Finding its own handle is no obstacle, so a repeated
    // claim passes.
    if (holder != NULL && holder != GetSafeHwnd()) return FALSE;
    if (!SetAutoHideBarForEdge(m_nSide, TRUE)) return FALSE;
    // Set before SetDockedRect, which would otherwise store the 2 pixel strip as the docked place
    // and lose the real thickness.
    m_bAutoHideRegistered = TRUE;
    CRect strip;
    GetScreenRect(strip);
    CutToSide(strip, m_nSide, kAppBarHiddenStrip);
    SetDockedRect(m_nSide, strip, move, noReserve);
    // Starts the hiding: without a move the window stays in view until a tick finds the pointer
    // outside.
    SetTimer(kAppBarAutoHideTimer, kAppBarAutoHidePeriod, NULL);
    return TRUE;
}

// Stores the setting even for an unregistered bar and returns FALSE then; SetSide applies it at
// the next docking.
BOOL CRuzaAppBarWnd::SetAutoHide(BOOL on) {
    if ((m_dwAllowed & Allow_AutoHide) == 0) return FALSE;
    m_bAutoHide = on;
    if (!m_bRegistered) return FALSE;
    // Turning off moves the window to its full place at once, while turning on leaves it in view
    // for the timer to hide.
    return RegisterAutoHide(on, !on, FALSE);
}

// Without a window only the flag is stored.
void CRuzaAppBarWnd::SetAlwaysOnTop(BOOL on) {
    if ((m_dwAllowed & Allow_AlwaysOnTop) == 0) return;
    m_bAlwaysOnTop = on;
    if (GetSafeHwnd() != NULL)
        SetWindowPos(on ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0, kAppBarZOrderFlags);
}

BOOL CRuzaAppBarWnd::Float() {
    if ((m_dwAllowed & Allow_Float) == 0) return FALSE;
    if (m_bRegistered) {
        // Comes before UnregisterAppBar, because RegisterAutoHide refuses an unregistered bar.
        if (m_bAutoHideRegistered) RegisterAutoHide(FALSE, FALSE, TRUE);
        UnregisterAppBar();
        m_bDocked = FALSE;
        m_bHidden = FALSE;
    }
    // Set before the move, whose frame change reads the borders: four for a floating bar, one for
    // a docked one.
    m_nSide = Side_Float;
    if (GetSafeHwnd() != NULL)
        SetWindowPos(NULL, m_rectFloat.left, m_rectFloat.top, m_rectFloat.Width(), m_rectFloat.Height(),
                     kAppBarMoveFlags);
    return TRUE;
}

// Takes only the thickness from the window and everything else from the screen edge. A left bar
// pulled from 80 to 120 wide asks for 0 to 120 over the full height.
void CRuzaAppBarWnd::UpdateDockedRect() {
    // The window of a hidden bar is just its strip, which must not pass for a new thickness.
    if (!m_bRegistered || (m_bAutoHideRegistered && m_bHidden)) return;
    CRect window;
    GetWindowRect(window);
    CRect rect;
    GetScreenRect(rect);
    CutToSide(rect, m_nSide, AppBarIsVertical(m_nSide) ? window.Width() : window.Height());
    // Neither thickness nor place differs, so the shell need not be asked again.
    if (rect == m_rectDocked) return;
    // The user's new thickness is remembered even while auto-hiding.
    m_bForceRemember = TRUE;
    // An auto-hide bar passes noReserve here, so its full thickness takes no room from other
    // windows.
    SetDockedRect(m_nSide, rect, TRUE, m_bAutoHideRegistered);
    m_bForceRemember = FALSE;
}

// ---------------------------------------------------------------- auto-hide

void CRuzaAppBarWnd::HideAutoHideBar() {
    if (!m_bRegistered || !m_bAutoHideRegistered) return;
    CRect target = m_rectDocked;
    // Keeps the outer 2 pixels of the full place: a left bar at 0 to 80 shrinks to 0 to 2.
    CutToSide(target, m_nSide, kAppBarHiddenStrip);
    // Set before the slide, whose moves reach OnMove and OnSize; UpdateDockedRect then ignores
    // them and the thickness survives.
    m_bHidden = TRUE;
    SlideWindow(target);
}

void CRuzaAppBarWnd::ShowAutoHideBar() {
    if (!m_bRegistered || !m_bAutoHideRegistered) return;
    SlideWindow(m_rectDocked);
    // Cleared only after the slide, so that the positions on the way are not taken for a new
    // docked place.
    m_bHidden = FALSE;
    // OnTimer killed this timer when it hid the bar, so each showing has to start it anew.
    SetTimer(kAppBarAutoHideTimer, kAppBarAutoHidePeriod, NULL);
}

// Animates only if the system shows window contents while dragging and m_bSlideDisabled is off;
// otherwise the window jumps to the target.
void CRuzaAppBarWnd::SlideWindow(const CRect& target) {
    if (!m_bRegistered) return;
    BOOL fullDrag = FALSE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    if (!m_bSlideDisabled && fullDrag) {
        CRect current;
        GetWindowRect(current);
        // The outer edge does not move, so one term is zero and the sum is the distance of the
        // inner edge. Hiding a left bar from 0 to 80 down to 0 to 2 gives -78.
        const int dx = (target.right - current.right) + (target.left - current.left);
        const int dy = (target.bottom - current.bottom) + (target.top - current.top);
        const BOOL growing = target.Width() > current.Width() || target.Height() > current.Height();
        CRect start = current;
        // A bar coming into view takes its full size first but starts beyond the screen edge. From
        // 0 to 2 towards 0 to 80, dx is 78 and the start is -78 to 2.
        if (growing) {
            start = target;
            start.OffsetRect(-dx, -dy);
            SetWindowPos(NULL, start.left, start.top, start.Width(), start.Height(), kAppBarMoveFlags);
        }
        // The slide dispatches nothing while it runs, as asked.
        const DWORD t0 = ::GetTickCount();
        // Steps follow the elapsed time, so the slide lasts about as long on slow machines as on
        // fast ones. The unsigned difference stays right when the tick count wraps.
        for (DWORD t = t0; t - t0 < kAppBarSlideTime; t = ::GetTickCount()) {
            // With dx 78, after 100 of the 200 ms the window has moved 39 pixels.
            const int x = start.left + (int)(t - t0) * dx / (int)kAppBarSlideTime;
            const int y = start.top + (int)(t - t0) * dy / (int)kAppBarSlideTime;
            SetWindowPos(NULL, x, y, 0, 0, kAppBarSlideStepFlags);
            if (growing)
                UpdateWindow();
            else
                ::UpdateWindow(::GetDesktopWindow());
        }
    }
    // The loop may stop short of the end and does not change the size, so the exact rectangle is
    // set here in any case.
    SetWindowPos(NULL, target.left, target.top, target.Width(), target.Height(), kAppBarMoveFlags);
}

// ---------------------------------------------------------------- non-client area

void CRuzaAppBarWnd::GetBorderSizes(CRect& sizes) const {
    const int fx = ::GetSystemMetrics(SM_CXFRAME), fy = ::GetSystemMetrics(SM_CYFRAME);
    // The members hold four border widths, not coordinates. A docked bar has a border only on its
    // inner edge, the one that can be pulled.
    sizes.SetRectEmpty();
    switch (m_nSide) {
    case Side_Left: sizes.right = fx; break;
    case Side_Right: sizes.left = fx; break;
    case Side_Top: sizes.bottom = fy; break;
    case Side_Bottom: sizes.top = fy; break;
    case Side_Float: sizes.SetRect(fx, fy, fx, fy); break;
    default: break;
    }
}

// The result is relative to the window's top left corner; HitTest shifts it to screen coordinates.
// Without a window the width is computed from zero.
void CRuzaAppBarWnd::GetCaptionRect(CRect& rect) const {
    CRect borders;
    GetBorderSizes(borders);
    CRect window(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL) GetWindowRect(window);
    rect.SetRect(borders.left, borders.top, window.Width() - borders.right, borders.top + m_nCaptionHeight);
}

CString CRuzaAppBarWnd::GetCaptionText() const {
    if (m_hCaptionSource == NULL) return _T("SideBar");
    CString text;
    // Looks only among windows that already have a permanent CWnd object; for others the caption
    // stays empty.
    if (CWnd* source = CWnd::FromHandlePermanent(m_hCaptionSource)) source->GetWindowText(text);
    return text;
}

void CRuzaAppBarWnd::OnDrawBorder(CDC* pDC) {
    CRect window;
    GetWindowRect(window);
    // A window device context has its origin at the window's corner, so the rectangle is shifted
    // there.
    window.OffsetRect(-window.left, -window.top);
    CRect borders;
    GetBorderSizes(borders);
    CRuzaVisualManager::GetInstance()->OnDrawAppBarBorder(pDC, this, window, borders);
}

void CRuzaAppBarWnd::OnDrawCaption(CDC* pDC) {
    CRect caption;
    GetCaptionRect(caption);
    CRuzaVisualManager::GetInstance()->OnDrawAppBarCaption(pDC, this, caption, GetCaptionText());
}

// Takes a screen point and tests from the inside out: client area, caption, then borders. With
// detectCaption off, the caption counts as client area.
UINT CRuzaAppBarWnd::HitTest(CPoint point, BOOL detectCaption) {
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) return HTNOWHERE;
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (client.PtInRect(point)) return HTCLIENT;
    CRect caption;
    GetCaptionRect(caption);
    caption.OffsetRect(window.TopLeft());
    if (caption.PtInRect(point)) return detectCaption ? HTCAPTION : HTCLIENT;

    CRect b;
    GetBorderSizes(b);
    const BOOL floating = IsFloating();
    // Corner zones exist only while floating. Docked, both sizes are 0 and the edge tests below
    // run the full length of the side.
    const int cx = floating ? ::GetSystemMetrics(SM_CXCURSOR) / 2 : 0;
    const int cy = floating ? ::GetSystemMetrics(SM_CYCURSOR) / 2 : 0;
    const CRect& r = window;
    auto in = [&](int l, int t, int rr, int bb) { return CRect(l, t, rr, bb).PtInRect(point); };
    if (floating && in(r.left, r.top, r.left + cx, r.top + cy)) return HTTOPLEFT;
    // A border of width 0 gives an empty rectangle, which contains no point, so a docked left bar
    // can match only the right-hand test.
    if (in(r.left + cx, r.top, r.right - cx, r.top + b.top)) return HTTOP;
    if (floating && in(r.right - cx, r.top, r.right, r.top + cy)) return HTTOPRIGHT;
    if (in(r.right - b.right, r.top + cy, r.right, r.bottom - cy)) return HTRIGHT;
    if (floating && in(r.right - cx, r.bottom - cy, r.right, r.bottom)) return HTBOTTOMRIGHT;
    if (in(r.left + cx, r.bottom - b.bottom, r.right - cx, r.bottom)) return HTBOTTOM;
    if (floating && in(r.left, r.bottom - cy, r.left + cx, r.bottom)) return HTBOTTOMLEFT;
    if (in(r.left, r.top + cy, r.left + b.left, r.bottom - cy)) return HTLEFT;
    return (UINT)DefWindowProc(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
}

// ---------------------------------------------------------------- notifications

void CRuzaAppBarWnd::OnAppBarPosChanged() {
    // A drag or a size loop does its own docking when it ends.
    if (!m_bInSizeMove && !m_bDragging) UpdateDockedRect();
}

// Going to the bottom also takes away the topmost state, which is why an always-on-top bar must be
// made topmost again on closing.
void CRuzaAppBarWnd::OnAppBarFullScreenApp(BOOL opening) {
    if (opening) {
        m_hwndZOrderPrev = ::GetWindow(GetSafeHwnd(), GW_HWNDPREV);
        SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, kAppBarZOrderFlags);
        return;
    }
    // One remembered window for all bars, as asked.
    ::SetWindowPos(GetSafeHwnd(), m_bAlwaysOnTop ? HWND_TOPMOST : m_hwndZOrderPrev, 0, 0, 0, 0, kAppBarZOrderFlags);
    m_hwndZOrderPrev = NULL;
}

// Makes the bar follow the taskbar. Comparing first avoids claiming the edge again when the other
// setting changed.
void CRuzaAppBarWnd::OnAppBarStateChange(BOOL autoHide, BOOL alwaysOnTop) {
    if (autoHide != m_bAutoHide) SetAutoHide(autoHide);
    if (alwaysOnTop != m_bAlwaysOnTop) SetAlwaysOnTop(alwaysOnTop);
}

LRESULT CRuzaAppBarWnd::OnAppBarCallback(WPARAM code, LPARAM lParam) {
    switch (code) {
    case ABN_STATECHANGE: {
        // The notice does not carry the new state, so it is asked for.
        const UINT state = GetAppBarState();
        OnAppBarStateChange((state & ABS_AUTOHIDE) != 0, (state & ABS_ALWAYSONTOP) != 0);
        break;
    }
    case ABN_POSCHANGED: OnAppBarPosChanged(); break;
    case ABN_FULLSCREENAPP: OnAppBarFullScreenApp(lParam != 0); break;
    case ABN_WINDOWARRANGE: OnAppBarWindowArrange(lParam != 0); break;
    default: break;
    }
    return 0;
}

// ---------------------------------------------------------------- saved state

BOOL CRuzaAppBarWnd::SaveState(LPCTSTR profile, int index) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
    if (!registry.CreateKey(AppBarStateKey(profile, index))) return FALSE;
    // Every write counts: a failed one fails the save.
    BOOL ok = registry.WriteDword(_T("IsAutoHide"), (DWORD)m_bAutoHide);
    // The write stands left of the && so that it still runs after an earlier failure.
    ok = registry.WriteDword(_T("IsAlwaysOnTop"), (DWORD)m_bAlwaysOnTop) && ok;
    ok = registry.WriteDword(_T("Side"), m_nSide == Side_Float ? kAppBarFloatSide : (DWORD)m_nSide) && ok;
    ok = registry.WriteRect(_T("RectFloat"), m_rectFloat) && ok;
    for (int side = 0; side < 4; ++side) {
        CString name;
        name.Format(_T("DimsDock%d"), side);
        ok = registry.WriteDword(name, (DWORD)m_nDockedDims[side]) && ok;
    }
    return ok;
}

// Returns FALSE only if the key cannot be opened. A missing or refused value leaves the present
// setting alone.
BOOL CRuzaAppBarWnd::LoadState(LPCTSTR profile, int index) {
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        if (!registry.Open(AppBarStateKey(profile, index))) return FALSE;
        DWORD value = 0;
        if (registry.ReadInt(_T("IsAutoHide"), value)) m_bAutoHide = value != 0;
        if (registry.ReadInt(_T("IsAlwaysOnTop"), value)) m_bAlwaysOnTop = value != 0;
        // An unknown side is ignored.
        if (registry.ReadInt(_T("Side"), value)) {
            const int side = value == kAppBarFloatSide ? Side_Float : (int)value;
            if (side == Side_Float || AppBarIsDockSide(side)) m_nSide = side;
        }
        CRect rect;
        if (registry.ReadRect(_T("RectFloat"), rect) && rect.Width() > 0 && rect.Height() > 0) {
            // A rectangle on no monitor goes onto the nearest work area.
            if (::MonitorFromRect(rect, MONITOR_DEFAULTTONULL) == NULL) {
                MONITORINFO info{};
                info.cbSize = sizeof(info);
                CRect work;
                if (::GetMonitorInfoW(::MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), &info))
                    work = info.rcWork;
                else
                    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
                // The size is cut first: std::clamp below needs a lower bound that does not exceed
                // the upper one.
                rect.right = rect.left + std::min(rect.Width(), work.Width());
                rect.bottom = rect.top + std::min(rect.Height(), work.Height());
                // A 400 wide rectangle at left 5000, with a work area from 0 to 1920, is clamped
                // to left 1520.
                rect.OffsetRect(std::clamp<int>(rect.left, work.left, work.right - rect.Width()) - rect.left,
                                std::clamp<int>(rect.top, work.top, work.bottom - rect.Height()) - rect.top);
            }
            m_rectFloat = rect;
        }
        for (int side = 0; side < 4; ++side) {
            CString name;
            name.Format(_T("DimsDock%d"), side);
            // As saved; only what no bar could have is refused.
            if (!registry.ReadInt(name, value) || (int)value <= 0) continue;
            m_nDockedDims[side] = (int)value;
        }
    }
    // The always-on-top setting is stored, not applied to the z-order, as
    // asked.
    if (GetSafeHwnd() != NULL) {
        // With a window the loaded side takes effect now, SetSide also applying the auto-hide
        // setting; without one the values wait in the fields.
        if (m_nSide == Side_Float)
            Float();
        else
            SetSide(m_nSide);
    }
    return TRUE;
}

// ---------------------------------------------------------------- messages

void CRuzaAppBarWnd::OnDestroy() {
    // Must happen while the window handle still exists, since the shell knows the bar by it.
    if (m_bRegistered) UnregisterAppBar();
    CWnd::OnDestroy();
}

void CRuzaAppBarWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CWnd::OnActivate(state, other, minimized);
    if (!m_bRegistered) return;
    APPBARDATA data = AppBarData(GetSafeHwnd());
    data.lParam = 0;
    ::SHAppBarMessage(ABM_ACTIVATE, &data);
    // Losing activation gives an auto-hide bar a fresh chance to hide, provided the pointer is
    // outside it.
    if (state == WA_INACTIVE && m_bAutoHideRegistered) SetTimer(kAppBarAutoHideTimer, kAppBarAutoHidePeriod, NULL);
}

void CRuzaAppBarWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanged(pos);
    if (!m_bRegistered) return;
    APPBARDATA data = AppBarData(GetSafeHwnd());
    ::SHAppBarMessage(ABM_WINDOWPOSCHANGED, &data);
}

// Starts the bar's own drag. A press on the caption arrives here too, because OnNcHitTest reports
// a pressed caption as client area.
void CRuzaAppBarWnd::OnLButtonDown(UINT flags, CPoint point) {
    // Starting from the present window means that a click without movement on a docked bar asks
    // for the same place on release.
    GetWindowRect(m_rectTrack);
    m_bDragging = TRUE;
    m_ptDragAnchor = point;
    // OnLButtonUp needs the old edge to release auto-hide there, and OnCancelMode to return to it.
    if (m_bRegistered) m_nSideAtDragStart = m_nSide;
    if (m_bAutoHideRegistered) KillTimer(kAppBarAutoHideTimer);
    SetCapture();
    ::SetCursor(AppBarMoveCursor());
    CWnd::OnLButtonDown(flags, point);
}

// Picks the side for a pointer in screen coordinates and writes tracking only when it returns a
// dock side.
int CRuzaAppBarWnd::DragSide(CPoint p, CRect& tracking) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    CRect work;
    if (::GetMonitorInfoW(::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

    const BOOL canDock = (m_dwAllowed & (Allow_DockLeftRight | Allow_DockTopBottom)) != 0;
    if (m_dwAllowed & Allow_Float) {
        // Only a band as wide as a scroll bar along the work area's rim docks. Further in, with
        // Ctrl held or with no docking allowed, the bar floats.
        CRect inner = work;
        inner.DeflateRect(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
        if (inner.PtInRect(p) || !canDock || (::GetKeyState(VK_CONTROL) & 0x8000) != 0) return Side_Float;
    }
    CRect screen;
    GetScreenRect(screen);
    const int w = screen.Width(), h = screen.Height();
    const int horz = p.x < w / 2 ? Side_Left : Side_Right;
    const int dx = horz == Side_Left ? p.x : w - p.x;
    const int vert = p.y < h / 2 ? Side_Top : Side_Bottom;
    const int dy = vert == Side_Top ? p.y : h - p.y;
    // Compares the relative distances dy/h and dx/w without dividing. At 20,500 on a 1920 by 1080
    // screen, 1920*500 exceeds 1080*20, so the left edge wins. The 64-bit product cannot overflow.
    if ((LONGLONG)w * dy > (LONGLONG)h * dx && (m_dwAllowed & Allow_DockLeftRight)) {
        tracking.SetRect(0, 0, m_nDockedDims[Side_Left], h);
        if (horz == Side_Right) tracking.SetRect(w - m_nDockedDims[Side_Right], 0, w, h);
        return horz;
    }
    if (m_dwAllowed & Allow_DockTopBottom) {
        tracking.SetRect(0, 0, w, m_nDockedDims[Side_Top]);
        if (vert == Side_Bottom) tracking.SetRect(0, h - m_nDockedDims[Side_Bottom], w, h);
        return vert;
    }
    return Side_Float;
}

void CRuzaAppBarWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bDragging) {
        // Touching the remaining strip brings a hidden bar back.
        if (!m_bInSizeMove && m_bHidden && m_bAutoHide) ShowAutoHideBar();
        CWnd::OnMouseMove(flags, point);
        return;
    }
    CPoint p = point;
    ClientToScreen(&p);
    CRect tracking = m_rectTrack;
    const int side = DragSide(p, tracking);
    if (side != Side_Float) {
        // A floating bar has no registration, and AdjustDockedRect does nothing without one.
        if (!m_bRegistered) RegisterAppBar();
        if (!m_bDocked) {
            // The anchor is in client coordinates and the window is about to change its shape, so
            // it is taken afresh.
            m_ptDragAnchor = point;
            m_bDocked = TRUE;
        }
        m_nSide = side;
        m_rectTrack = tracking;
        // During the drag the shell is only queried; the edge is reserved on release by
        // OnLButtonUp.
        AdjustDockedRect(m_rectTrack);
        MoveWindow(m_rectTrack, TRUE);
        CWnd::OnMouseMove(flags, point);
        return;
    }
    CRect r = m_rectFloat;
    // The point is relative to the window, so its distance from the anchor is how far the window
    // must follow: anchor 10,10 and point 15,12 shift it by 5,2.
    r.OffsetRect(point - m_ptDragAnchor);
    // On leaving an edge the remembered floating place can be far from the pointer. It is then
    // moved so that the pointer lies one caption height in from its top left corner.
    if (!r.PtInRect(p)) {
        CRect caption;
        GetCaptionRect(caption);
        const int c = caption.Height();
        r.OffsetRect(p.x - c - r.left, p.y - c - r.top);
    }
    m_rectFloat = r;
    MoveWindow(r, TRUE);
    // The registration stays until the button is released, when Float removes it.
    m_bDocked = FALSE;
    m_bHidden = FALSE;
}

// The strip of a hidden bar may consist of border and caption alone, so these have to show it as
// well.
void CRuzaAppBarWnd::OnNcMouseMove(UINT hit, CPoint point) {
    if (m_bHidden && m_bAutoHide) ShowAutoHideBar();
    CWnd::OnNcMouseMove(hit, point);
}

void CRuzaAppBarWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging) {
        ReleaseCapture();
        ::SetCursor(::LoadCursorW(NULL, IDC_ARROW));
        m_bDragging = FALSE;
        // Float unregisters the bar, which makes the docking part below skip it.
        if (!m_bDocked) Float();
        if (m_bRegistered) {
            const BOOL wanted = m_bAutoHide && !m_bAutoHideRegistered;
            const BOOL was = m_bAutoHideRegistered;
            if (was) {
                const int side = m_nSide;
                // RegisterAutoHide works on m_nSide, which the drag has already changed. Dragged
                // from left to top, the bar must release the left edge, so the old side is put
                // back for this call.
                m_nSide = m_nSideAtDragStart;
                RegisterAutoHide(FALSE, FALSE, TRUE);
                m_nSide = side;
            }
            SetDockedRect(m_nSide, m_rectTrack, TRUE, was || wanted);
            m_bDocked = TRUE;
            // As in SetSide, an edge that cannot be claimed leaves a plain docked bar with its
            // strip reserved.
            if ((was || wanted) && !RegisterAutoHide(TRUE, FALSE, FALSE))
                SetDockedRect(m_nSide, m_rectTrack, FALSE, FALSE);
        }
    }
    CWnd::OnLButtonUp(flags, point);
}

void CRuzaAppBarWnd::OnCancelMode() {
    CWnd::OnCancelMode();
    if (m_bDragging) {
        if (m_bRegistered) {
            // Drops the side tried during the drag before returning to the last docked place.
            m_nSide = m_nSideAtDragStart;
            SetWindowPos(NULL, m_rectDocked.left, m_rectDocked.top, m_rectDocked.Width(), m_rectDocked.Height(),
                         kAppBarMoveFlags);
        } else {
            SetWindowPos(NULL, m_rectFloat.left, m_rectFloat.top, m_rectFloat.Width(), m_rectFloat.Height(),
                         kAppBarMoveFlags);
        }
        // OnLButtonDown stopped this timer, and without it the bar would not hide again.
        if (m_bAutoHideRegistered) SetTimer(kAppBarAutoHideTimer, kAppBarAutoHidePeriod, NULL);
    }
    if (GetCapture() == this) ReleaseCapture();
    // Cleared after the moves above, so that OnMove and OnSize do not dock from them.
    m_bDragging = FALSE;
}

void CRuzaAppBarWnd::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    if (m_bRegistered && !m_bInSizeMove && !m_bDragging) UpdateDockedRect();
}

void CRuzaAppBarWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (m_bRegistered && !m_bInSizeMove && !m_bDragging) UpdateDockedRect();
}

// The first rectangle comes in as the window and leaves as the client area. With a border of 4 and
// a caption of 20, a left bar of 0,0,80,1040 becomes 0,20,76,1040.
void CRuzaAppBarWnd::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CRect borders;
    GetBorderSizes(borders);
    RECT& client = params->rgrc[0];
    client.left += borders.left;
    client.top += borders.top + m_nCaptionHeight;
    client.right -= borders.right;
    client.bottom -= borders.bottom;
    // A hidden bar can be thinner than its border: 2 wide less 4 would put right before left.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    CWnd::OnNcCalcSize(calcValidRects, params);
}

void CRuzaAppBarWnd::OnNcPaint() {
    CWindowDC windowDC(this);
    CRect window;
    CRect client;
    RuzaGetNcPaintRects(*this, window, client);
    // Keeps the copy below from painting over the client area.
    windowDC.ExcludeClipRect(client);

    CDC memDC;
    CBitmap bitmap;
    // If either object cannot be made, drawing goes straight to the window.
    const BOOL buffered = memDC.CreateCompatibleDC(&windowDC) &&
                          bitmap.CreateCompatibleBitmap(&windowDC, window.Width(), window.Height());
    CBitmap* old = buffered ? memDC.SelectObject(&bitmap) : nullptr;
    CDC* target = buffered ? &memDC : &windowDC;
    OnDrawBorder(target);
    OnDrawCaption(target);
    if (!buffered) return;
    CRect clip;
    const int region = windowDC.GetClipBox(clip);
    if (region != NULLREGION && region != ERROR) {
        // A clip of one rectangle limits the copy to that part. For a complex one the whole window
        // is copied and the clip region itself holds back the rest.
        const CRect copy = region == SIMPLEREGION ? clip : window;
        windowDC.BitBlt(copy.left, copy.top, copy.Width(), copy.Height(), &memDC, copy.left, copy.top, SRCCOPY);
    }
    // GDI does not delete a bitmap that is still selected, and this one is destroyed before memDC.
    memDC.SelectObject(old);
}

void CRuzaAppBarWnd::OnTimer(UINT_PTR id) {
    if (id == kAppBarAutoHideTimer && !m_bDragging) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect window;
        GetWindowRect(window);
        // While the pointer rests on the bar the timer goes on ticking, and the first tick outside
        // hides the bar.
        if (!window.PtInRect(cursor)) {
            HideAutoHideBar();
            KillTimer(kAppBarAutoHideTimer);
        }
    } else if (id == kAppBarShowOnceTimer) {
        ShowAutoHideBar();
        KillTimer(kAppBarShowOnceTimer);
    }
    CWnd::OnTimer(id);
}

LRESULT CRuzaAppBarWnd::OnNcHitTest(CPoint point) {
    UINT hit = HitTest(point, TRUE);
    // GetAsyncKeyState reads the physical buttons, so swapped buttons must be mapped here.
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // Sends the press to OnLButtonDown and the bar's own drag instead of the system's move loop.
    if (hit == HTCAPTION && (::GetAsyncKeyState(button) & 0x8000) != 0) hit = HTCLIENT;
    if (!m_bRegistered) return hit;
    // Docked, only the inner edge sizes the bar.
    static const UINT inner[4] = {HTRIGHT, HTBOTTOM, HTLEFT, HTTOP};
    // The table follows the side numbers: a left bar is sized by its right border. Everything else
    // counts as client area, so the system cannot move a docked bar.
    return AppBarIsDockSide(m_nSide) && hit == inner[m_nSide] ? hit : HTCLIENT;
}

void CRuzaAppBarWnd::OnSettingChange(UINT flags, LPCTSTR section) {
    CWnd::OnSettingChange(flags, section);
    // The screen or work area may have changed, so the bar is placed again from its remembered
    // thickness or floating rectangle.
    SetSide(m_nSide);
}

LRESULT CRuzaAppBarWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return 0;
}

LRESULT CRuzaAppBarWnd::OnEnterSizeMove(WPARAM, LPARAM) {
    if (m_bRegistered && !m_bDragging) {
        // Serves as the picture from before the loop, which OnExitSizeMove compares with the
        // result.
        GetWindowRect(m_rectDocked);
        m_bInSizeMove = TRUE;
    }
    return 0;
}

LRESULT CRuzaAppBarWnd::OnExitSizeMove(WPARAM, LPARAM) {
    if (m_bRegistered) {
        CRect window;
        GetWindowRect(window);
        const BOOL changed = window != m_rectDocked;
        // Cleared at every loop end: a loop without a change must not stop
        // the bar from re-docking later.
        const BOOL wasInSizeMove = m_bInSizeMove;
        m_bInSizeMove = FALSE;
        if (wasInSizeMove && changed) UpdateDockedRect();
    } else if (!m_bDocked) {
        // Remembers where the user left a floating bar, so that Float can restore it.
        GetWindowRect(m_rectFloat);
    }
    return 0;
}
