// Creation, placement and the chain of open menus.
#include "ui/toolbars/RuzaPopupMenu.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaMenuSound.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/toolbars/RuzaPopupDialogHost.h"
#include "ui/toolbars/RuzaCustomizeLinks.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaShadowWnd.h"
#include "ui/toolbars/RuzaShowAllButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaPopupMenuHost.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaPopupMenu, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

CRuzaPopupMenu::ANIMATION_TYPE CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
// The value goes to SetTimer as the interval in milliseconds between animation steps, so a larger
// number makes the animation slower.
UINT CRuzaPopupMenu::m_AnimationSpeed = 15;
BOOL CRuzaPopupMenu::m_bMenuShadows = TRUE;
BOOL CRuzaPopupMenu::m_bAlwaysShadow = TRUE;
// The innermost open menu in track mode. ActivatePopupMenu sets it, and the menus above it are
// reached from here through GetParentPopupMenu. The destructor clears it, so the pointer does not
// outlive its object, though it can briefly outlive the window.
CRuzaPopupMenu* CRuzaPopupMenu::m_pActivePopupMenu = NULL;
// When this is set, GetPopupFrame uses it in place of the top-level frame of the popup's parent.
CWnd* CRuzaPopupMenu::m_pGlobalTopLevelFrame = NULL;
BOOL CRuzaPopupMenu::m_bForceRTL = FALSE;
DWORD CRuzaPopupMenu::m_AnimStartTime = 0;
// Holds the user's recently-used setting while m_nRecentlyUsedSuspended is above 0; OnDestroy puts
// it back when the count returns to 0.
BOOL CRuzaPopupMenu::m_bSaveRecentlyUsedMenus = TRUE;
BOOL CRuzaPopupMenu::m_bKeepToolsPlaceholder = FALSE;
int CRuzaPopupMenu::m_nMinMenuWidth = 0;
HCURSOR CRuzaPopupMenu::m_hCursorSizeAll = NULL;
int CRuzaPopupMenu::m_nRecentlyUsedSuspended = 0;

BEGIN_MESSAGE_MAP(CRuzaPopupMenu, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SHOWWINDOW()
    ON_WM_SETCURSOR()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

// ---------------------------------------------------------------- construction
CRuzaPopupMenu::CRuzaPopupMenu() {
    m_bAnimationIsDone = GetAnimationType() == NO_ANIMATION;
    m_iScrollBtnHeight = CRuzaMenuGlyphImages::GetSize().cy + 2 * GetBorderSize();
    CRuzaSystemData& data = GetGlobalData();
    if (data.accessibilitySupport) EnableActiveAccessibility();
    // The animation type and the shadow switch are static, so what one constructor turns off here
    // stays off for the menus created after it.
    if (data.isRemoteSession) m_AnimationType = NO_ANIMATION;
    if (data.isWindows9x || data.isWindowsNT4) m_bMenuShadows = FALSE;
    // Fading is given up at 256 colours or fewer. The done flag was worked out above from the old
    // type, so it has to be set again here.
    if (GetAnimationType() == FADE && data.bitsPerPixel <= 8) {
        m_AnimationType = NO_ANIMATION;
        m_bAnimationIsDone = TRUE;
    }
    // A size of 0 means the popup reserves no room for a shadow of its own; MoveToPlacement adds
    // this size to the window's width and height.
    m_iShadowSize = m_bMenuShadows && !CRuzaToolBar::IsCustomizeMode() && data.bitsPerPixel > 8
                        ? CRuzaVisualManager::GetInstance()->GetMenuShadowSize()
                        : 0;
}

CRuzaPopupMenu::CRuzaPopupMenu(CObject* ownerObject, LPCTSTR title) : CRuzaPopupMenu() {
    m_pObjCustomize = ownerObject;
    m_strCaption = title != NULL ? title : _T("");
}

// The opener is told first that nothing is dropped down any more. The connected floaty is kept as
// a window handle, so IsWindow has to confirm that it still exists before it is asked to close.
CRuzaPopupMenu::~CRuzaPopupMenu() {
    if (m_pParentRibbonElement != NULL) m_pParentRibbonElement->OpenerSetDroppedDown(NULL);
    if (m_bAutoDestroy && m_hMenu != NULL) ::DestroyMenu(m_hMenu);
    if (m_hwndConnectedFloaty != NULL && ::IsWindow(m_hwndConnectedFloaty))
        ::SendMessage(m_hwndConnectedFloaty, WM_CLOSE, 0, 0);
    delete m_pWndShadow;
    if (m_pActivePopupMenu == this) m_pActivePopupMenu = NULL;
}

// Resolves the system default into a concrete type from the user's settings: with menu animation
// on and fading off the result is SLIDE. With noSystem set, the stored value comes back
// unresolved.
CRuzaPopupMenu::ANIMATION_TYPE CRuzaPopupMenu::GetAnimationType(BOOL noSystem) {
    if (m_AnimationType != SYSTEM_DEFAULT_ANIMATION || noSystem) return m_AnimationType;
    const CRuzaSystemData& data = GetGlobalData();
    if (!data.menuAnimation) return NO_ANIMATION;
    return data.menuFade ? FADE : SLIDE;
}

int CRuzaPopupMenu::GetBorderSize() const { return CRuzaVisualManager::GetInstance()->GetMenuBorderSize(); }

BOOL CRuzaPopupMenu::WillAnimate() const {
    return GetAnimationType() != NO_ANIMATION && !CRuzaToolBar::IsCustomizeMode() && !m_bAnimationDisabled;
}

LPCTSTR CRuzaPopupMenu::GetPopupWindowClass() {
    static CString cls;
    // The class is registered on the first call and its name is reused afterwards. CS_SAVEBITS
    // lets the window system keep the pixels under a short-lived menu and restore them when it
    // goes.
    if (cls.IsEmpty())
        cls = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    return cls;
}

// ---------------------------------------------------------------- Create
namespace {
// A window with WS_EX_LAYOUTRTL, or a child of one: children take their
// parent's layout (the popup's own menu bar and its items included).
BOOL IsLaidOutRightToLeft(CWnd* wnd) {
    for (HWND hwnd = wnd != NULL ? wnd->GetSafeHwnd() : NULL; hwnd != NULL; hwnd = ::GetParent(hwnd)) {
        if (::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) return TRUE;
        // GetParent returns the owner for a window that is not a child, and layout is not
        // inherited from an owner, so the walk has to stop at the first window without WS_CHILD.
        if (!(::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) break;
    }
    return FALSE;
}
}  // namespace

BOOL CRuzaPopupMenu::IsSendingCommand() const {
    const CRuzaPopupMenuBar* bar = const_cast<CRuzaPopupMenu*>(this)->GetMenuBar();
    return bar != NULL && bar->IsSendingCommand();
}

// Creates the window, lays the menu out and shows it. OnCreate does the filling during CreateEx;
// this method then starts the animation and shows the popup without activating it. FALSE means the
// window could not be created, and the caller still owns the object and must delete it. After a
// successful creation the object belongs to its window and goes with it.
BOOL CRuzaPopupMenu::Create(CWnd* parent, int x, int y, HMENU hMenu, BOOL locked, BOOL ownMessage) {
    PlayMenuSound(RUZA_MENUSOUND_POPUP);
    LPCTSTR cls = GetPopupWindowClass();

    m_hMenu = hMenu;
    m_hwndOpenedFor = parent != NULL ? parent->GetSafeHwnd() : NULL;
    // Both coordinates must be -1 to mean "no position"; x = -1 with y = 300 is taken as a real
    // point. Without a position the menu opens 5 pixels inside the parent's client area: a client
    // corner at (100, 200) on the screen gives (105, 205).
    if (x != -1 || y != -1) {
        m_ptLocation = CPoint(x, y);
    } else if (parent != NULL && parent->GetSafeHwnd() != NULL) {
        CRect client;
        parent->GetClientRect(&client);
        parent->ClientToScreen(&client);
        m_ptLocation = client.TopLeft() + CPoint(5, 5);
    } else {
        m_ptLocation = CPoint(0, 0);
    }
    // The layout steps move m_ptLocation to make the menu fit. PlaceFromFloatingMenuBar starts
    // again from this copy, so a repeated layout does not add its offsets twice.
    m_ptLocationInitial = m_ptLocation;

    DWORD style = WS_POPUP;
    if (m_pObjCustomize != NULL) style |= WS_CAPTION | WS_SYSMENU;
    const BOOL parentRtl = IsLaidOutRightToLeft(parent);
    // This switches animation off for this popup alone. It must happen before WillAnimate is asked
    // here and in OnCreate, since both the bar's visibility and the timer depend on the answer.
    if (parentRtl) m_bAnimationDisabled = TRUE;
    if (m_bAnimationDisabled) m_bAnimationIsDone = TRUE;
    const BOOL animate = WillAnimate();

    CRuzaPopupMenu* parentPopup = GetParentPopupMenu();
    // A sub-menu takes over the track mode of the menu it hangs on, and also its message window
    // unless the caller asked for its own.
    if (parentPopup != NULL) m_bTrackMode = parentPopup->m_bTrackMode;
    if (ownMessage && parent != NULL)
        m_pMessageWnd = parent;
    else if (parentPopup != NULL)
        m_pMessageWnd = parentPopup->GetMessageWnd();

    const DWORD exStyle = m_bForceRTL || parentRtl ? WS_EX_LAYOUTRTL : 0;
    CWnd* windowParent = parent;
    if (parent != NULL && parent->GetSafeHwnd() != NULL) {
        // A popup's item bar keeps its owner (the window of the popup's
        // parent) itself; the window system knows no owner of a child
        // window. A sub-menu opened from an item bar would otherwise be
        // owned by the parent popup and post its command to it as it
        // closes.
        auto* itemBar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, parent);
        CWnd* owner = itemBar != NULL ? itemBar->GetOwner() : parent->GetOwner();
        if (owner != NULL) windowParent = owner;
    }

    // OnCreate runs inside CreateEx and reads this flag to tell a menu being opened from a bare
    // frame window.
    m_bInCreate = TRUE;
    const BOOL created = CMiniFrameWnd::CreateEx(exStyle, cls, m_strCaption, style, CRect(x, y, x, y), windowParent);
    m_bInCreate = FALSE;
    if (!created) return FALSE;
    // The calls below send messages that can end in the popup's destruction, and the object is
    // deleted with its window. The guard lets the code notice that before it touches a member
    // again.
    const CRuzaWindowGuard guard(this);

    // For a right-aligned menu the given x is its right edge, and the width is known only once a
    // layout has stored m_FinalSize. With x = 500 and a width of 200, the left edge becomes 500 -
    // 199 = 301. The menu is then laid out again, because the new place may not fit the screen.
    if (m_bRightAlign) {
        m_ptLocation.x -= m_FinalSize.cx - 1;
        m_ptLocationInitial = m_ptLocation;
        RecalcLayout(FALSE);
    }
    Bar().m_bLocked = locked;
    Bar().m_bDropDownListMode = m_bDropDownListMode;

    if (animate) {
        // m_AnimSize is the part uncovered at the start. With a final size of 200 x 300, a shadow
        // of 4 and rows of 22, SLIDE starts at 204 x 22, UNFOLD at one column by 22, and FADE at
        // the full 204 x 304. The bar stays hidden meanwhile, so its items do not show ahead of
        // the animation.
        m_AnimSize = m_FinalSize + CSize(m_iShadowSize, m_iShadowSize);
        const ANIMATION_TYPE type = GetAnimationType();
        if (type == UNFOLD) m_AnimSize.cx = Bar().GetColumnWidth();
        if (type == UNFOLD || type == SLIDE) m_AnimSize.cy = Bar().GetRowHeight();
        if (Bar().GetSafeHwnd() != NULL) Bar().ShowWindow(SW_HIDE);
        SetTimer(kAnimationTimer, m_AnimationSpeed, NULL);
        m_AnimStartTime = ::GetTickCount();
    }

    UpdateShadow(FALSE);
    if (!guard.IsAlive()) return TRUE;  // the window is gone, and the object with it
    if (GetAnimationType() == FADE && m_iShadowSize == 0) m_AnimSize = m_FinalSize;
    // This has to come before the window is shown, while the screen beneath is not yet covered by
    // the menu.
    CaptureScreenUnder();
    // The flags make the position and size arguments irrelevant: the call raises and shows the
    // window. SWP_NOACTIVATE leaves the activation with the window the user was working in.
    SetWindowPos(&wndTop, -1, -1, -1, -1, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    if (CRuzaToolBar::IsCustomizeMode() && Bar().GetSafeHwnd() != NULL) {
        Bar().Invalidate();
        Bar().UpdateWindow();
    }
    return TRUE;
}

// Creates the item bar and fills it. Returning -1 makes CreateEx fail and destroys the window, so
// m_bCreateFailed is set before each such return; PostNcDestroy would otherwise delete an object
// that the caller of Create still owns.
int CRuzaPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) {
        m_bCreateFailed = TRUE;
        return -1;
    }
    // A window made with CreateEx alone is a bare frame: Create fills and
    // places the menu.
    if (!m_bInCreate) return 0;
    DWORD barStyle = WS_CHILD | WS_VISIBLE | 0x402808 | CBRS_TOOLTIPS | CBRS_FLYBY;
    // The bar starts hidden when the popup will animate, so that the items do not appear at full
    // size first.
    if (WillAnimate()) barStyle &= ~WS_VISIBLE;

    Bar().SetTrackMode(m_bTrackMode);
    if (m_pParentBtn != NULL && m_pParentBtn->m_bPaletteMode) {
        Bar().SetPaletteMode(TRUE, m_pParentBtn->GetPaletteRows());
        Bar().m_bDisableSideBarInXPMode = TRUE;
    }
    // The bar takes the images' direction from its top window; a popup does
    // not decide the program's direction, so the switch is put back.
    const BOOL imagesRightToLeft = CRuzaToolBarImages::IsRightToLeft();
    const BOOL created = Bar().Create(this, barStyle, 1);
    CRuzaToolBarImages::SetRightToLeft(imagesRightToLeft);
    if (!created) {
        m_bCreateFailed = TRUE;
        return -1;
    }
    CRuzaPopupMenu* parentPopup = GetParentPopupMenu();
    // The width limit passes down from menu to sub-menu, so it has to be copied before the limits
    // are handed to the bar.
    if (parentPopup != NULL) m_nMaxWidth = parentPopup->m_nMaxWidth;
    Bar().SetWidthLimits(m_nMinMenuWidth, m_nMaxWidth);
    // For a popup window GetParent returns the owner, so the bar's owner is the window that owns
    // the menu and not the menu itself.
    Bar().SetOwner(GetParent());

    // A popup of a ribbon element or a floaty gets its shadow as a separate layered window.
    // m_iShadowSize then drops to 0, so the popup no longer reserves space for one inside itself.
    // If the shadow window cannot be created, the popup simply has no shadow.
    if (m_iShadowSize > 0 && GetGlobalData().HasLayeredWindows() &&
        (m_pParentRibbonElement != NULL || IsFloatyMode())) {
        m_pWndShadow = new CRuzaShadowWnd(this, m_iShadowSize, 0, CSize(0, 0));
        m_iShadowSize = 0;
        if (!m_pWndShadow->Create()) {
            delete m_pWndShadow;
            m_pWndShadow = NULL;
        }
    }

    // One owner: a popup whose menu cannot be filled or that its frame
    // refuses only answers -1 here; the caller deletes the object.
    if (!InitMenuBar()) {
        m_bCreateFailed = TRUE;
        if (m_pActivePopupMenu == this) m_pActivePopupMenu = NULL;
        return -1;
    }
    return 0;
}

// Undoes what a half-created popup has announced: the hosting dialog and the active pointer must
// not keep an object that the caller is about to delete.
void CRuzaPopupMenu::AbandonCreate() {
    m_bCreateFailed = TRUE;
    NotifyParentDlg(FALSE);
    if (m_pActivePopupMenu == this) m_pActivePopupMenu = NULL;
}

// Replacement for the item-filling part of OnCreate, for popups that show a bar of their own. The
// callback receives the finished style and must create that bar, returning FALSE on failure. A
// result of -1 has the same meaning as in OnCreate: the window goes and the caller deletes the
// object.
int CRuzaPopupMenu::CreateWithOwnBar(LPCREATESTRUCT lpCreateStruct, BOOL enabledInCustomizeMode,
                                     const std::function<BOOL(DWORD style)>& createBar) {
    // The popup does not open while the toolbars are customized.
    if (CRuzaToolBar::IsCustomizeMode() && !enabledInCustomizeMode) {
        AbandonCreate();
        return -1;
    }
    // The frame's own creation only: the own bar replaces the item bar.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) {
        AbandonCreate();
        return -1;
    }
    DWORD style = kOwnBarStyle;
    // The opening animation reveals the bar; a popup that will not animate
    // (a right-to-left parent, animation switched off for it) shows it now.
    if (WillAnimate()) style &= ~WS_VISIBLE;
    if (!createBar(style | CBRS_TOOLTIPS | CBRS_FLYBY)) {
        AbandonCreate();
        return -1;
    }
    Bar().SetOwner(GetParent());
    Bar().SetBarStyle(Bar().GetBarStyle() | CBRS_TOOLTIPS);

    // The global frame wins if it really is a CFrameWnd; otherwise the parent's top-level frame is
    // taken. The popup has to be announced before the layout below.
    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pGlobalTopLevelFrame);
    if (frame == NULL && GetParent() != NULL) frame = GetParent()->GetTopLevelFrame();
    ActivatePopupMenu(frame, this);
    RecalcLayout(TRUE);
    return 0;
}

// Takes over a bar that was just created for tearing off. On failure the bar is deleted here and
// NULL is returned, so the caller must go on with the returned pointer and not with its own.
CRuzaToolBar* CRuzaPopupMenu::FinishTearOffBar(CRuzaToolBar* bar, BOOL created, LPCTSTR name) {
    if (!created) {
        delete bar;
        return NULL;
    }
    bar->SetWindowText(name);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

void CRuzaPopupMenu::PostNcDestroy() {
    if (m_bCreateFailed) return;  // the caller of Create deletes the object
    // The openers are told before the base class runs, because CFrameWnd's PostNcDestroy deletes
    // this object. OnDestroy has already cleared a link whose opener may have gone together with
    // the parent menu.
    if (m_pParentBtn != NULL) m_pParentBtn->OnCancelMode();
    if (m_pParentRibbonElement != NULL) m_pParentRibbonElement->OpenerClosePopupMenu();
    CMiniFrameWnd::PostNcDestroy();
}

// ---------------------------------------------------------------- placement
struct CRuzaPopupMenu::Placement {
    CRect screen;
    // The border thickness, counted on both sides wherever a width or height is built.
    int b = 0;
    int width = 0;
    int height = 0;
    int rowHeight = 0;
    BOOL rtl = FALSE;
    int left = 0;  // where the menu starts in the window: after a left shadow
    // In these cases m_ptLocation.x stands for, or was derived from, the right edge;
    // FitHorizontally then skips its test against the right screen edge.
    BOOL rightAnchor = FALSE;
    BOOL tearOff = FALSE;
    BOOL alignedWithItem = FALSE;
    // Set once the scroll bar's width is part of the menu's width, so that RecalcLayout does not
    // add it a second time.
    BOOL scrollWidthAdded = FALSE;
    CRuzaPopupMenu* parentPopup = NULL;
    CRuzaToolBar* parentBar = NULL;
    CRect buttonRect;  // the parent button in its bar's client coordinates
};

// Returns the work area of the monitor nearest to m_ptLocation, so a menu opened on a second
// screen is fitted there. If the monitor cannot be queried, the primary screen's work area serves
// instead.
CRect CRuzaPopupMenu::GetScreenArea() const {
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    HMONITOR monitor = ::MonitorFromPoint(m_ptLocation, MONITOR_DEFAULTTONEAREST);
    if (monitor != NULL && ::GetMonitorInfo(monitor, &mi)) return CRect(mi.rcWork);
    CRect area;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Works out size and place in steps that share one Placement. The size comes first (content,
// tear-off strip, height limit, gripper), then the position, then the fitting to the screen. The
// order matters, because each step builds on the width, height and m_ptLocation left by those
// before it. The window itself is moved at the very end, in MoveToPlacement. Without a window or a
// bar nothing happens.
void CRuzaPopupMenu::RecalcLayout(BOOL) {
    if (GetSafeHwnd() == NULL || Bar().GetSafeHwnd() == NULL || Bar().IsRelayoutSuppressed()) return;

    Placement p;
    p.b = GetBorderSize();
    p.rtl = IsRightToLeft();
    p.left = GetMenuRect().left;
    p.screen = GetScreenArea();
    p.rowHeight = Bar().GetRowHeight();
    p.parentPopup = GetParentPopupMenu();
    p.parentBar = GetParentToolBar();
    if (m_pParentBtn != NULL) p.buttonRect = m_pParentBtn->m_rect;
    p.tearOff = m_pParentBtn != NULL && m_pParentBtn->IsTearOffMenu() && !CRuzaToolBar::IsCustomizeMode();

    if (m_bResizeTracking) {
        // In right-to-left layout m_ptLocation.x is the menu's right edge, so the room lies to its
        // left. Left to right, with the screen ending at 1920, x = 1700 and a border of 2, the
        // width is limited to 220 - 4 = 216.
        const int room = p.rtl ? m_ptLocation.x - p.screen.left : p.screen.right - m_ptLocation.x;
        m_sizeCurrent.cx = std::min<int>(m_sizeCurrent.cx, room - 2 * p.b);
        m_sizeCurrent.cy = std::min<int>(m_sizeCurrent.cy, p.screen.bottom - m_ptLocation.y - 2 * p.b -
                                                                (m_rectResize.IsRectEmpty() ? 0 : m_rectResize.Height()));
    }
    // The y of a menu opened from a button is left as it is, since FitVertically and FitTop can
    // move such a menu to the other side of its button.
    m_ptLocation.x = std::clamp<int>(m_ptLocation.x, p.screen.left, p.screen.right);
    if (m_pParentBtn == NULL) m_ptLocation.y = std::clamp<int>(m_ptLocation.y, p.screen.top, p.screen.bottom);

    MeasureMenu(p);
    PlaceTearOff(p);
    ApplyMaxHeight(p);
    PlaceGripper(p);
    p.rightAnchor = p.rtl || m_bRightAlign;
    PlaceFromFloatingMenuBar(p);
    AlignWithParentItem(p);
    FitHorizontally(p);
    FitVertically(p);
    FitTop(p);
    // A fitting step may have made a drop-down list scrollable after MeasureMenu measured it
    // without a scroll bar. The width is made up for here, and the gripper is widened to match.
    if (!p.scrollWidthAdded && m_bScrollable && m_bDropDownListMode && !m_bResizeTracking && !m_bWasResized) {
        p.width += ::GetSystemMetrics(SM_CXVSCROLL);
        if (!m_rectResize.IsRectEmpty()) m_rectResize.right += ::GetSystemMetrics(SM_CXVSCROLL);
    }
    m_FinalSize = CSize(p.width, p.height);
    MoveToPlacement(p);
}

// The size comes from the buttons until the user has resized the menu; from then on m_sizeCurrent
// counts. A bar of 180 x 220 with a border of 2 gives 184 x 224, and a logo 30 wide at the left or
// right (location 0 or 1) makes that 214 x 224. At the top or bottom the logo adds to the height.
void CRuzaPopupMenu::MeasureMenu(Placement& p) {
    if (!m_bResizeTracking && !m_bWasResized) {
        const CSize bar = Bar().CalcButtonsExtent(TRUE);
        p.width = bar.cx + 2 * p.b;
        p.height = bar.cy + 2 * p.b;
        if (m_bScrollable && m_bDropDownListMode) {
            p.width += ::GetSystemMetrics(SM_CXVSCROLL);
            if (!m_rectResize.IsRectEmpty()) m_rectResize.right += ::GetSystemMetrics(SM_CXVSCROLL);
            p.scrollWidthAdded = TRUE;
        }
        if (m_nLogoLocation == 0 || m_nLogoLocation == 1)
            p.width += m_nLogoWidth;
        else
            p.height += m_nLogoWidth;
    } else {
        p.width = m_sizeCurrent.cx;
        p.height = m_sizeCurrent.cy;
    }
}

void CRuzaPopupMenu::PlaceTearOff(Placement& p) {
    if (m_pObjCustomize != NULL) {
        // A popup with an owner object has a real caption, which takes height from the window, and
        // it gets no tear-off strip.
        p.height += ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER) + 5;
        return;
    }
    if (!p.tearOff) {
        m_rectTearOffCaption.SetRectEmpty();
        return;
    }
    m_rectTearOffCaption.SetRect(p.left + p.b, p.b, p.left + p.width - p.b, p.b + kTearOffHeight);
    p.height += kTearOffHeight;
    // Layout runs many times during a menu's life, so the tooltip window is created once, on the
    // first layout that has a tear-off strip.
    if (!CRuzaToolBar::IsCustomizeMode() && m_wndToolTip.GetSafeHwnd() == NULL) {
        if (m_wndToolTip.Create(this, TTS_ALWAYSTIP)) {
            m_wndToolTip.Activate(TRUE);
            if (GetGlobalData().maxTooltipWidth != -1) m_wndToolTip.SetMaxTipWidth(GetGlobalData().maxTooltipWidth);
            CString text;
            if (!text.LoadString(16028)) text = _T("Drag to make this menu float");
            m_wndToolTip.AddTool(this, text, m_rectTearOffCaption, 1);
        }
    }
}

// Limits the height to m_iMaxHeight, where -1 means no limit, and cuts to whole rows so that the
// last one is not shown in part. With a limit of 300, a border of 2 and rows of 22: 296 inside,
// less the remainder 10, gives 286, and with borders and 2 spare pixels 292. A height chosen by
// the user is kept, and the menu just becomes scrollable.
void CRuzaPopupMenu::ApplyMaxHeight(Placement& p) {
    if (m_iMaxHeight == -1 || p.height <= m_iMaxHeight) return;
    // A row height of 0 cuts nothing to whole rows.
    if (!m_bResizeTracking && !m_bWasResized && p.rowHeight > 0) {
        const int h = m_iMaxHeight - 2 * p.b;
        p.height = h - (h % p.rowHeight) + 2 * p.b + 2;
        m_bIsHeightCut = TRUE;
    } else if (!m_bResizeTracking && !m_bWasResized) {
        p.height = m_iMaxHeight;
        m_bIsHeightCut = TRUE;
    }
    m_bScrollable = TRUE;
}

// Adds the resize strip: 12 pixels when the width can change too, 9 when only the height can. It
// comes after the height limit and so on top of it: a menu cut to 292 ends up 304 high with a
// 12-pixel strip. At the bottom the strip starts where the content ended, which is why its
// rectangle is set before the height grows.
void CRuzaPopupMenu::PlaceGripper(Placement& p) {
    if (!m_bIsResizable) {
        m_rectResize.SetRectEmpty();
        return;
    }
    const int gripper = m_sizeMinResize.cx > 0 ? 12 : 9;
    if (m_bIsResizeBarOnTop)
        m_rectResize.SetRect(p.left + p.b, p.b, p.left + p.width - p.b, p.b + gripper);
    else
        m_rectResize.SetRect(p.left + p.b, p.height - p.b, p.left + p.width - p.b, p.height - p.b + gripper);
    p.height += gripper;
}

void CRuzaPopupMenu::PlaceFromFloatingMenuBar(Placement& p) {
    // A floating menu bar opens a first-row title's menu above it, and the
    // menus of titles that start or end a later row beside them.
    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, p.parentBar);
    if (menuBar == NULL || m_pParentBtn == NULL || !menuBar->IsFloating()) return;
    const int buttonWidth = p.buttonRect.Width();
    const int buttonHeight = p.buttonRect.Height();
    // Code 2 opens above the title, 4 to its left and 3 to its right. The sums take the opening
    // point as the title's bottom edge: for code 2, with y = 530, a menu 200 high and a title 20
    // high, the menu starts at 530 - 200 - 20 + 1 = 311 and overlaps the title's top edge by one
    // pixel.
    switch (menuBar->GetFloatPopupDirection(m_pParentBtn)) {
    case 2:
        m_ptLocation.y = m_ptLocationInitial.y - p.height - buttonHeight + 1;
        m_DropDirection = DropDirection::Top;
        break;
    case 4:
        m_ptLocation.y = m_ptLocationInitial.y - buttonHeight + 1;
        m_DropDirection = DropDirection::Left;
        m_ptLocation.x = p.rtl ? m_ptLocationInitial.x + p.width : m_ptLocationInitial.x - p.width;
        KeepOnScreenEdge(p);
        break;
    case 3:
        m_ptLocation.x = p.rtl ? m_ptLocationInitial.x - buttonWidth : m_ptLocationInitial.x + buttonWidth;
        m_ptLocation.y = m_ptLocationInitial.y - buttonHeight + 1;
        m_DropDirection = DropDirection::Right;
        break;
    default:
        break;
    }
}

// Stops a menu that was moved to the far side of its opener at the screen edge there: the left
// edge in left-to-right layout, the right edge otherwise. The direction becomes None, as the menu
// may no longer sit against its opener.
void CRuzaPopupMenu::KeepOnScreenEdge(const Placement& p) {
    if (!p.rtl && m_ptLocation.x < p.screen.left) {
        m_ptLocation.x = p.screen.left;
        m_DropDirection = DropDirection::None;
    } else if (p.rtl && m_ptLocation.x > p.screen.right) {
        m_ptLocation.x = p.screen.right;
        m_DropDirection = DropDirection::None;
    }
}

// Puts a sub-menu beside the item that opened it, level with the item's top. This applies when the
// parent menu has suspended recently used menus and this one has not. alignedWithItem tells
// FitVertically to line up with the item's bottom if there is no room below.
void CRuzaPopupMenu::AlignWithParentItem(Placement& p) {
    if (p.parentPopup == NULL || m_pParentBtn == NULL || !m_pParentBtn->m_bMenuOpensDown) return;
    if (!CRuzaVisualManager::GetInstance()->IsRedrawMenuParentButton()) return;
    if (!p.rtl) p.parentPopup->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (!p.parentPopup->m_bRecentlyUsedSuspended || m_bRecentlyUsedSuspended || p.parentBar == NULL ||
        p.parentBar->GetSafeHwnd() == NULL)
        return;
    CRect item = p.buttonRect;
    p.parentBar->ClientToScreen(&item);
    m_ptLocation.y = item.top;
    if (m_DropDirection == DropDirection::Left)
        m_ptLocation.x = p.rtl ? item.left : item.left - p.width;
    else
        m_ptLocation.x = p.rtl ? item.right + p.width : item.right;
    p.alignedWithItem = TRUE;
}

// Moves the menu to the other side of its opener when it would cross the screen edge. Left to
// right, with x = 1850, a width of 200 and a screen ending at 1920, the menu would reach 2050; if
// the parent menu spans 1650 to 1850, the sub-menu goes to 1650 - 200 = 1450.
void CRuzaPopupMenu::FitHorizontally(Placement& p) {
    const BOOL misfit = p.rtl ? m_ptLocation.x - p.width < p.screen.left
                              : !p.rightAnchor && m_ptLocation.x + p.width > p.screen.right;
    if (!misfit) return;
    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, p.parentBar);
    if (p.parentPopup != NULL) {
        CRect parentRect;
        p.parentPopup->GetWindowRect(&parentRect);
        // A ribbon element outside menu mode is treated as a button, not as a menu row: the popup
        // is lined up with the element's own rectangle instead of being placed beside the whole
        // parent popup.
        if (m_pParentRibbonElement != NULL && !m_pParentRibbonElement->OpenerIsMenuMode()) {
            parentRect = m_pParentRibbonElement->OpenerRect();
            p.parentPopup->ClientToScreen(&parentRect);
        }
        m_ptLocation.x = p.rtl ? parentRect.right + p.width : parentRect.left - p.width;
        if (m_pParentRibbonElement != NULL && !m_pParentRibbonElement->OpenerIsMenuMode())
            m_ptLocation.x = p.rtl ? parentRect.left + p.width : parentRect.right - p.width;
        m_DropDirection = p.rtl ? DropDirection::Right : DropDirection::Left;
    } else if (menuBar != NULL && !menuBar->IsHorizontal() && menuBar->GetSafeHwnd() != NULL) {
        // A vertical menu bar has its menus beside it, so the menu flips to the other side of the
        // title. The line after that pulls it back if the right screen edge is still crossed.
        CRect button = p.buttonRect;
        menuBar->ClientToScreen(&button);
        m_ptLocation.x = p.rtl ? button.right + p.width : button.left - p.width;
        if (m_ptLocation.x + p.width >= p.screen.right) m_ptLocation.x = p.screen.right - p.width - 1;
        m_DropDirection = DropDirection::Left;
    } else {
        m_ptLocation.x = p.rtl ? p.screen.left + p.width + 1
                               : m_bRightAlign ? p.screen.left + 1 : p.screen.right - p.width - 1;
        m_DropDirection = DropDirection::None;
    }
    KeepOnScreenEdge(p);
    if (!m_bAnimationDisabled) {
        // The menu has been moved away from the edge, so unfolding now starts from its right side.
        if (GetAnimationType() == UNFOLD) m_bAnimateFromLeft = FALSE;
        if (GetAnimationType() == FADE) m_bAnimateFromLeft = m_bAnimateFromTop = FALSE;
    }
}

// Handles a menu that would run past the bottom of the screen: it moves above its opener if it
// fits there, and otherwise takes the larger side and is cut and made scrollable. At the end both
// edges lie within the work area, whichever branch was taken.
void CRuzaPopupMenu::FitVertically(Placement& p) {
    if (m_ptLocation.y + p.height <= p.screen.bottom) return;
    const int gripper = m_rectResize.IsRectEmpty() ? 0 : m_rectResize.Height();
    // A menu that opens upwards grows at its top edge, so the gripper goes there. The height
    // already includes the strip and stays as it is.
    if (m_bIsResizable) {
        m_rectResize.SetRect(p.left + p.b, p.b, p.left + p.width - p.b, p.b + gripper);
        m_bIsResizeBarOnTop = TRUE;
    }
    m_bAnimateFromTop = FALSE;

    CRect area;
    CWnd* areaWnd = GetParentArea(area);
    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, p.parentBar);
    // Menus that open to the left or right of their opener take the later branches, because being
    // placed above it would make no sense for them.
    if (areaWnd != NULL && m_DropDirection != DropDirection::Right && m_DropDirection != DropDirection::Left) {
        CPoint above(0, area.top - p.height);
        areaWnd->ClientToScreen(&above);
        if (above.y < p.screen.top) {
            // It fits neither below nor above.
            const BOOL flipAllowed = !m_bScrollable || (p.parentBar != NULL && p.parentBar->IsHorizontal() &&
                                                        p.parentPopup == NULL && m_pParentRibbonElement == NULL);
            // above.y + height is the opener's top edge on the screen. With a screen from 0 to
            // 1000, that edge at 700 and a menu 800 high, above.y is -100, leaving 300 on one side
            // and 700 on the other. The menu goes to y = 0 and its height becomes 800 - 100 = 700,
            // so it still ends at the opener.
            const int spaceBelow = p.screen.bottom - (above.y + p.height);
            const int spaceAbove = above.y + p.height - p.screen.top;
            if (spaceBelow < spaceAbove && flipAllowed) {
                m_ptLocation.y = p.screen.top;
                m_DropDirection = DropDirection::None;
                p.height += above.y - p.screen.top;
            } else {
                // Staying below is the better choice here, so the height is cut at the screen's
                // bottom and the gripper and animation go back to the downward arrangement. The
                // strip is taken from inside the height this time, since PlaceGripper has already
                // counted it.
                p.height = p.screen.bottom - m_ptLocation.y;
                m_bAnimateFromTop = TRUE;
                if (m_bIsResizable) {
                    m_bIsResizeBarOnTop = FALSE;
                    m_rectResize.SetRect(p.left + p.b, p.height - p.b - gripper, p.left + p.width - p.b, p.height - p.b);
                }
            }
            m_bIsHeightCut = TRUE;
            m_bScrollable = TRUE;
        } else {
            m_ptLocation.y = above.y;
            m_DropDirection = menuBar != NULL && menuBar->IsHorizontal() ? DropDirection::Top : DropDirection::None;
        }
    } else if (p.alignedWithItem) {
        CRect item = p.buttonRect;
        if (p.parentBar != NULL && p.parentBar->GetSafeHwnd() != NULL) p.parentBar->ClientToScreen(&item);
        m_ptLocation.y = item.bottom - p.height - 1;
    } else {
        // With y = 950, a height of 300, rows of 22 and a border of 2, a sub-menu goes to 650 + 26
        // = 676 and ends at 976, one row and two borders below the point where it was opened.
        m_ptLocation.y -= p.height;
        // A sub-menu's last row lines up with the item that opened it.
        if (p.parentPopup != NULL) m_ptLocation.y += p.rowHeight + 2 * p.b;
    }
    // The top is corrected before the bottom is tested, because moving the menu down can push its
    // lower edge off the screen again; the height is cut only then.
    if (m_ptLocation.y < p.screen.top) {
        m_ptLocation.y = p.screen.top;
        m_DropDirection = DropDirection::None;
    }
    if (m_ptLocation.y + p.height > p.screen.bottom) {
        p.height = p.screen.bottom - m_ptLocation.y;
        m_bIsHeightCut = TRUE;
        m_bScrollable = TRUE;
    }
}

// FitVertically does nothing for a menu whose bottom edge fits, so one that
// PlaceFromFloatingMenuBar put above its title can still start off the screen. It drops below its
// button instead, and if it does not fit there either, it starts at the screen's top and is cut to
// the screen's height.
void CRuzaPopupMenu::FitTop(Placement& p) {
    if (m_ptLocation.y >= p.screen.top) return;
    CRuzaMenuBar* menuBar = DYNAMIC_DOWNCAST(CRuzaMenuBar, p.parentBar);
    if (m_pParentBtn != NULL && p.parentBar != NULL && p.parentBar->GetSafeHwnd() != NULL && p.parentPopup == NULL) {
        CRect button = p.buttonRect;
        p.parentBar->ClientToScreen(&button);
        m_ptLocation.y = button.bottom;
        m_DropDirection = menuBar != NULL && menuBar->IsHorizontal() ? DropDirection::Bottom : DropDirection::None;
    } else {
        m_ptLocation.y = p.screen.top;
    }
    if (m_ptLocation.y + p.height > p.screen.bottom) {
        m_ptLocation.y = p.screen.top;
        m_DropDirection = DropDirection::None;
        if (p.height > p.screen.Height()) {
            p.height = p.screen.Height();
            m_bIsHeightCut = TRUE;
            m_bScrollable = TRUE;
        }
    }
}

void CRuzaPopupMenu::MoveToPlacement(Placement& p) {
    // An animating menu takes its full size too: the animation uncovers it
    // inside its own client area.
    {
        int width = p.width, height = p.height;
        // The shadow is drawn inside the window, so the window is larger than the menu by that
        // much at the right and bottom. m_FinalSize leaves the shadow out.
        if (!CRuzaToolBar::IsCustomizeMode()) {
            width += m_iShadowSize;
            height += m_iShadowSize;
        }
        CRect before;
        GetWindowRect(&before);
        // A popup with a caption keeps the place the user gave it; only its size follows the
        // content.
        if (m_pObjCustomize != NULL) {
            SetWindowPos(NULL, -1, -1, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // In right-to-left layout m_ptLocation.x is the right edge: with x = 800 and a window
            // 204 wide, the left edge is 596.
            SetWindowPos(NULL, m_ptLocation.x - (p.rtl ? width : 0), m_ptLocation.y, width, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CRect after;
        GetWindowRect(&after);
        // A shown menu that moved or grew draws its shadow over new ground.
        if (after != before && IsWindowVisible()) RecaptureScreenUnder();
    }
    if (CRuzaToolBar::IsCustomizeMode()) Bar().AdjustLocations();
    KeepShadowOffParentButton();
    if (m_bScrollable && m_bDropDownListMode && !m_bResizeTracking && !m_bWasResized)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Repaints the parent button if the menu's shadow falls on it. The two strips are the shadow
// beside the menu and the one below it, in screen coordinates; the loop converts a copy of each to
// the bar's coordinates and tests it against the button. m_bShown is raised for the duration of
// the repaint and put back afterwards.
void CRuzaPopupMenu::KeepShadowOffParentButton() {
    if (m_iShadowSize == 0 || CRuzaToolBar::IsCustomizeMode() || m_pParentBtn == NULL) return;
    CWnd* bar = m_pParentBtn->GetParentWnd();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return;
    const BOOL shown = m_bShown;
    m_bShown = TRUE;
    CRect window;
    GetWindowRect(&window);
    const int d = m_iShadowSize;
    CRect strips[2] = {
        IsRightToLeft() ? CRect(window.left - 1 - d, window.top, window.left - 1, window.bottom + d)
                        : CRect(window.right + 1, window.top, window.right + 1 + d, window.bottom + d),
        CRect(window.left, window.bottom + 1, window.right + d, window.bottom + 1 + d)};
    const HWND hwndBar = bar->GetSafeHwnd();
    for (CRect strip : strips) {
        bar->ScreenToClient(&strip);
        CRect hit;
        if (hit.IntersectRect(strip, m_pParentBtn->m_rect)) {
            bar->InvalidateRect(m_pParentBtn->m_rect);
            bar->UpdateWindow();
            // UpdateWindow paints at once and may run code that destroys the bar. The button would
            // be gone with it, so the loop must not look at m_rect again.
            if (!::IsWindow(hwndBar)) break;
        }
    }
    m_bShown = shown;
}

void CRuzaPopupMenu::OnSize(UINT nType, int cx, int cy) {
    CMiniFrameWnd::OnSize(nType, cx, cy);
    if (Bar().IsRelayoutSuppressed()) return;
    if (m_bResizeTracking) {
        // While the user drags the menu's edge, an open sub-menu would stay behind at its old
        // place, so it is cancelled.
        if (Bar().GetDroppedDownMenu() != NULL) Bar().SendMessage(WM_CANCELMODE);
    }
    if (Bar().GetSafeHwnd() != NULL) {
        AdjustScroll(TRUE);
        UpdateScrollBar();
    }
    // The logo strip's place depends on the window's size, so it is repainted after a change.
    // Location 0 is left, 1 right, 2 top and the rest bottom.
    if (m_nLogoWidth > 0) {
        CRect client;
        GetClientRect(&client);
        const int strip = m_nLogoWidth + GetBorderSize();
        switch (m_nLogoLocation) {
        case 0: client.right = client.left + strip; break;
        case 1: client.left = client.right - strip; break;
        case 2: client.bottom = client.top + strip; break;
        default: client.top = client.bottom - strip; break;
        }
        InvalidateRect(client);
        UpdateWindow();
    }
}

void CRuzaPopupMenu::OnShowWindow(BOOL bShow, UINT nStatus) {
    CMiniFrameWnd::OnShowWindow(bShow, nStatus);
    if (!bShow) m_bShown = FALSE;
}

BOOL CRuzaPopupMenu::SetLogoArea(int size, int location, BOOL fullWidth) {
    m_nLogoWidth = size;
    m_nLogoLocation = location;
    // Full width has a meaning only for a logo above or below the items, so the flag is dropped
    // for the sides. RecalcLayout returns early without a window, so the area can also be set
    // before the menu is created.
    m_bLogoFullWidth = fullWidth && (location == 2 || location == 3);
    Bar().m_bIsLogoFullWidth = m_bLogoFullWidth;
    RecalcLayout(TRUE);
    return TRUE;
}

// Links both sides: the element also learns of this popup. Passing NULL clears the popup's side
// alone and tells the earlier element nothing.
void CRuzaPopupMenu::SetParentRibbonElement(CRuzaPopupMenuOpener* element) {
    m_pParentRibbonElement = element;
    if (element != NULL) element->OpenerSetPopupMenu(this);
}

void CRuzaPopupMenu::SetShadowTransparency(BYTE alpha) {
    if (m_pWndShadow != NULL) m_pWndShadow->SetTransparency(alpha);
}

void CRuzaPopupMenu::SuspendRecentlyUsedMenus() {
    if (m_bRecentlyUsedSuspended) return;
    // The first suspending menu keeps the switch; nested ones only count.
    if (m_nRecentlyUsedSuspended++ == 0) m_bSaveRecentlyUsedMenus = CRuzaMenuBar::IsRecentlyUsedMenus();
    CRuzaMenuBar::SetRecentlyUsedMenus(FALSE);
    m_bRecentlyUsedSuspended = TRUE;
}

// A size of (0, 0) switches resizing off. The stored minimum height includes the gripper: (100,
// 50) becomes (100, 62), and (0, 50), where only the height can change, becomes (0, 59).
void CRuzaPopupMenu::EnableResize(CSize sizeMinResize) {
    m_bIsResizable = sizeMinResize.cx != 0 || sizeMinResize.cy != 0;
    m_sizeMinResize.cx = sizeMinResize.cx;
    m_sizeMinResize.cy = m_bIsResizable ? (sizeMinResize.cx > 0 ? 12 : 9) + sizeMinResize.cy : sizeMinResize.cy;
}

void CRuzaPopupMenu::EnableVertResize(int minHeight) {
    m_bIsResizable = minHeight > 0;
    // A width of 0 marks the menu as resizable in height alone, which makes PlaceGripper use the
    // narrower strip.
    m_sizeMinResize = CSize(0, minHeight);
}

// ---------------------------------------------------------------- the chain
CWnd* CRuzaPopupMenu::GetParentArea(CRect& rectParentBtn) {
    // Gives the opener's rectangle in the client coordinates of the returned window. A parent
    // button takes precedence over a ribbon element. Without an opener the result is NULL and the
    // rectangle is left as it came in, so callers must test the result first.
    if (m_pParentBtn != NULL) {
        rectParentBtn = m_pParentBtn->m_rect;
        return m_pParentBtn->GetParentWnd();
    }
    if (m_pParentRibbonElement != NULL) {
        rectParentBtn = m_pParentRibbonElement->OpenerRect();
        return m_pParentRibbonElement->OpenerParentWnd();
    }
    return NULL;
}

// Finds the menu this one was opened from. The opener must sit in a popup's item bar, and the
// first frame window above that bar decides: if it is no popup menu, the answer is NULL. The loops
// that walk the chain of open menus end on that NULL.
CRuzaPopupMenu* CRuzaPopupMenu::GetParentPopupMenu() const {
    CWnd* holder = NULL;
    if (m_pParentBtn != NULL)
        holder = m_pParentBtn->GetParentWnd();
    else if (m_pParentRibbonElement != NULL)
        holder = m_pParentRibbonElement->OpenerParentWnd();
    if (holder == NULL || !holder->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar))) return NULL;
    for (CWnd* frame = holder->GetParent(); frame != NULL; frame = frame->GetParent()) {
        if (frame->IsFrameWnd())
            return frame->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)) ? static_cast<CRuzaPopupMenu*>(frame) : NULL;
    }
    return NULL;
}

CRuzaToolBar* CRuzaPopupMenu::GetParentToolBar() const {
    if (m_pParentBtn == NULL) return NULL;
    return DYNAMIC_DOWNCAST(CRuzaToolBar, m_pParentBtn->GetParentWnd());
}

// Returns the active menu only while its window exists and still belongs to the same object. A
// menu between the loss of its window and its deletion is therefore not reported, though the
// pointer itself is left alone.
CRuzaPopupMenu* CRuzaPopupMenu::GetActiveMenu() {
    if (m_pActivePopupMenu == NULL) return NULL;
    const HWND hwnd = m_pActivePopupMenu->GetSafeHwnd();
    if (hwnd == NULL || !::IsWindow(hwnd) || CWnd::FromHandlePermanent(hwnd) != m_pActivePopupMenu) return NULL;
    return m_pActivePopupMenu;
}

CRuzaPopupMenu* CRuzaPopupMenu::GetMenuWithPendingChild() {
    // Only the ribbon's floating mini toolbar opens windows that hang on a
    // menu, so nothing is pending while none exists.
    if (!CRuzaPopupMenuFloaty::Exists()) return NULL;
    for (CRuzaPopupMenu* menu = GetActiveMenu(); menu != NULL; menu = menu->GetParentPopupMenu()) {
        // A menu whose window is gone says nothing of its parents either.
        const HWND hwnd = menu->GetSafeHwnd();
        if (hwnd == NULL || CWnd::FromHandlePermanent(hwnd) != menu) return NULL;
        if (menu->m_hwndConnectedFloaty != NULL && ::IsWindow(menu->m_hwndConnectedFloaty)) return menu;
    }
    return NULL;
}

CFrameWnd* CRuzaPopupMenu::GetPopupFrame() const {
    if (m_pGlobalTopLevelFrame != NULL) return DYNAMIC_DOWNCAST(CFrameWnd, m_pGlobalTopLevelFrame);
    // The popup is a frame itself: its top-level frame is its parent's.
    CWnd* parent = GetSafeHwnd() != NULL ? GetParent() : NULL;
    return parent != NULL ? parent->GetTopLevelFrame() : NULL;
}

namespace {
// The frame kinds of the layer that decide about popups.
template <typename Fn>
BOOL AskLayerFrame(CFrameWnd* frame, BOOL fallback, Fn&& fn) {
    // A frame that is no site, or one that does not show popup menus, has no say, and the fallback
    // stands in for its answer.
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    return site != NULL && site->ShowsPopupMenus() ? fn(site) : fallback;
}

// A floating frame's menu caption button comes up again; FALSE when the
// window is no floating frame with a window.
BOOL ReleaseFloatFrameMenuButton(CWnd* wnd) {
    CRuzaFloatFrame* floatFrame = CRuzaFloatFrame::FromWnd(wnd);
    if (floatFrame == NULL || wnd->GetSafeHwnd() == NULL)
        return FALSE;
    floatFrame->ReleaseMenuButton();
    return TRUE;
}
}  // namespace

// Announces a menu as open, or with NULL that none is open any more. The hosting dialog hears of
// it first, then the frame, which may refuse. FALSE means that the frame refused or that the
// menu's window was destroyed during the call; in the second case the pointer must not be used
// again.
BOOL CRuzaPopupMenu::ActivatePopupMenu(CFrameWnd* frame, CRuzaPopupMenu* menu) {
    if (menu != NULL) menu->NotifyParentDlg(TRUE);
    if (frame != NULL) {
        // The handle is kept because the frame's code can destroy the menu, and the object with
        // it. After the call the handle can still be tested when the pointer cannot.
        const HWND hwnd = menu != NULL ? menu->GetSafeHwnd() : NULL;
        const BOOL accepted = AskLayerFrame(frame, TRUE, [menu](auto* f) { return f->SiteShowPopupMenu(menu); });
        if (hwnd != NULL && !::IsWindow(hwnd)) return FALSE;
        if (!accepted) {
            if (menu != NULL) {
                if (m_pActivePopupMenu == menu) m_pActivePopupMenu = NULL;
                // A popup still being created only answers -1 (OnCreate).
                if (!menu->m_bClosing && menu->IsWindowVisible()) menu->CloseMenu(FALSE);
            }
            return FALSE;
        }
    }
    if (menu == NULL) return TRUE;

    // A personalised menu that hides items ends with the show-all item.
    CRuzaPopupMenuBar* bar = menu->GetMenuBar();
    if (menu->m_pParentBtn != NULL && bar != NULL && !bar->AreAllCommandsShown()) {
        const int count = bar->GetCount();
        CRuzaToolbarButton* last = count > 0 ? bar->GetButton(count - 1) : NULL;
        // CloseMenu activates the parent menu again when a sub-menu closes, so this code can run
        // repeatedly for one menu. The test on the last item keeps show-all from being added
        // twice.
        if (last == NULL || !last->IsKindOf(RUNTIME_CLASS(CRuzaShowAllButton))) bar->InsertButton(CRuzaShowAllButton());
    }
    if (menu->m_bTrackMode) m_pActivePopupMenu = menu;
    return TRUE;
}

BOOL CRuzaPopupMenu::NotifyParentDlg(BOOL activate) {
    // A hosting dialog, page or sheet closes the popup shown from it on
    // outside clicks; closing clears only this popup's own entry.
    if (!activate && CRuzaDlgImpl::GetActiveMenu() != this) return FALSE;
    CRuzaPopupMenu* menu = activate ? this : NULL;
    // A message window decides alone: if it is no dialog host, the main window is not asked. The
    // result says whether a host was told.
    if (m_pMessageWnd != NULL) {
        CRuzaPopupDialogHost* dialog = CRuzaPopupDialogHost::Of(m_pMessageWnd);
        if (dialog == NULL) return FALSE;
        dialog->SetActiveMenu(menu);
        return TRUE;
    }
    CWnd* main = AfxGetMainWnd();
    if (CRuzaPopupMenuHost* host = CRuzaPopupMenuHost::Of(main)) {
        host->SetHostActiveMenu(menu);
        return TRUE;
    }
    return FALSE;
}

// Closes this menu and leaves the one it was opened from open and active. For the outermost menu
// the frame is told that none is open, and the focus can go back to the toolbar it came from. The
// work of unlinking is done in OnDestroy, which the WM_CLOSE at the end leads to.
void CRuzaPopupMenu::CloseMenu(BOOL setFocus) {
    if (GetSafeHwnd() == NULL) return;
    // The notifications below can destroy the popup. From then on only the handle and the guard
    // may be used, not the members.
    const HWND hwnd = GetSafeHwnd();
    const CRuzaWindowGuard guard(this);
    // Must be set before ActivatePopupMenu is called: its refusal branch tests the flag and would
    // otherwise start closing this popup again.
    m_bClosing = TRUE;
    SaveToParentButton();
    CRuzaPopupMenu* parentPopup = GetParentPopupMenu();
    CFrameWnd* frame = GetPopupFrame();
    if (parentPopup != NULL) {
        // OnDestroy closes the parent menu as well while this flag is set, which is right after a
        // command but not when a single sub-menu is closed.
        m_bAutoDestroyParent = FALSE;
        ActivatePopupMenu(frame, parentPopup);
    } else {
        ActivatePopupMenu(frame, NULL);
        NotifyParentDlg(FALSE);
        if (!guard.IsAlive()) return;
        CRuzaToolBar* bar = GetParentToolBar();
        if (setFocus && bar != NULL && bar->GetSafeHwnd() != NULL) bar->SetFocus();
    }
    if (guard.IsAlive()) ::SendMessage(hwnd, WM_CLOSE, 0, 0);
}

void CRuzaPopupMenu::SaveToParentButton() {
    // Customize mode writes the edited items back into the parent button,
    // and that button's popup into its own parent, up the chain.
    if (!CRuzaToolBar::IsCustomizeMode()) return;
    // The innermost menu is written back first, so its changes are already in the parent's items
    // when those are exported in the next round. The walk ends at a menu without a parent button
    // and at a palette.
    for (CRuzaPopupMenu* menu = this; menu != NULL; menu = menu->GetParentPopupMenu()) {
        CRuzaToolbarMenuButton* parent = menu->m_pParentBtn;
        if (parent == NULL || parent->IsPaletteMode()) return;
        HMENU exported = menu->m_wndMenuBar.ExportToMenu();
        if (exported == NULL) return;  // an append failed: the button keeps its items
        parent->CreateFromMenu(exported);
        // The exported menu only carries the items over to the button, so it is released at once
        // and not kept with the button.
        g_RuzaMenuHash.DestroyMenu(exported);
    }
}

// Runs from the innermost menu outwards and stops at the first one whose window is gone, because
// nothing reliable can be said of the menus above it.
void CRuzaPopupMenu::UpdateAllShadows(const RECT* rectScreen) {
    for (CRuzaPopupMenu* menu = GetActiveMenu(); menu != NULL; menu = menu->GetParentPopupMenu()) {
        const HWND hwnd = menu->GetSafeHwnd();
        if (hwnd == NULL || CWnd::FromHandlePermanent(hwnd) != menu) break;
        menu->RemoveShadow(rectScreen);
    }
}

// Takes the closing menu out of everything that points to it. The order matters: the switches
// taken at creation are put back first, also for a failed creation; then the items are saved while
// the link to the parent button is intact; then parent menus are closed; and last the frame and
// the toolbar are told.
void CRuzaPopupMenu::OnDestroy() {
    // Only the shadow's window goes here. The destructor deletes the object.
    if (m_pWndShadow != NULL && m_pWndShadow->GetSafeHwnd() != NULL) {
        m_pWndShadow->ShowWindow(SW_HIDE);
        m_pWndShadow->DestroyWindow();
    }
    if (m_bRecentlyUsedSuspended) {
        m_bRecentlyUsedSuspended = FALSE;
        if (m_nRecentlyUsedSuspended > 0 && --m_nRecentlyUsedSuspended == 0)
            CRuzaMenuBar::SetRecentlyUsedMenus(m_bSaveRecentlyUsedMenus);
    }
    // A floating frame's menu caption button that opened the menu comes
    // up again. The popup's window is owned by the frame's owner, so the
    // window the menu was opened for is asked as well.
    if (!ReleaseFloatFrameMenuButton(GetOwner()))
        ReleaseFloatFrameMenuButton(CWnd::FromHandlePermanent(m_hwndOpenedFor));
    if (m_bCreateFailed) {
        // Nothing was shown and nobody was told: the caller deletes us.
        if (m_pActivePopupMenu == this) m_pActivePopupMenu = NULL;
        CMiniFrameWnd::OnDestroy();
        return;
    }

    // An item being dragged out of the menu (not copied) leaves it before
    // the items are saved anywhere: it arrives in one menu only.
    CRuzaPopupMenuBar& bar = Bar();
    if (bar.m_pDragButton != NULL && !bar.m_bIsDragCopy) {
        const int dragged = bar.ButtonToIndex(bar.m_pDragButton);
        if (dragged >= 0)
            bar.RemoveButton(dragged);
        bar.m_pDragButton = NULL;
    }

    // The customize Menu page's context popup: the page archives it and
    // forgets it.
    RuzaMenuPageContextMenuClosed(m_pObjCustomize, this);

    CRuzaPopupMenu* parentPopup = GetParentPopupMenu();
    if (m_pParentRibbonElement != NULL) {
        m_pParentRibbonElement->OpenerSetPopupMenu(NULL);
        // A mini toolbar that follows the cursor stays when a popup of one
        // of its elements closes; shown with a context menu, it goes too.
        if (parentPopup != NULL && parentPopup->IsFloatyMode()) {
            auto* floaty = dynamic_cast<CRuzaPopupMenuFloaty*>(parentPopup);
            if (floaty != NULL && !floaty->FloatyIsContextMenuMode()) m_bAutoDestroyParent = FALSE;
        }
        // Closes the parent popup too, unless the cursor is still over it and it does not ask to
        // be closed regardless. The message is posted, so this window finishes its own destruction
        // first. The link is cleared because the element can disappear with the parent, and
        // PostNcDestroy and the destructor would otherwise call it.
        if (m_bAutoDestroyParent && m_bNotifyParentOnDestroy && !CRuzaToolBar::IsCustomizeMode() &&
            parentPopup != NULL) {
            CRect parentRect;
            parentPopup->GetWindowRect(&parentRect);
            CPoint cursor;
            ::GetCursorPos(&cursor);
            if (parentPopup->IsAlwaysClose() || !parentRect.PtInRect(cursor)) {
                parentPopup->PostMessage(WM_CLOSE);
                m_pParentRibbonElement = NULL;
            }
        }
    }
    if (m_pParentBtn != NULL) {
        SaveToParentButton();
        // The items had to be saved before this, while the button could still be reached as an
        // opener with an open menu. From here on the button no longer knows this popup.
        m_pParentBtn->m_pPopupMenu = NULL;
        m_pParentBtn->m_bClickedOnArrow = FALSE;
        // The item was drawn dropped down, with the menu's shadow beside it:
        // both are drawn again as they are now (a bar left by keys has
        // nothing else that repaints them).
        CWnd* itemBar = m_pParentBtn->GetParentWnd();
        if (itemBar != NULL && itemBar->GetSafeHwnd() != NULL) {
            CRect dropped = m_pParentBtn->m_rect;
            const int shadow = CRuzaVisualManager::GetInstance()->GetMenuShadowSize();
            dropped.InflateRect(shadow, shadow);
            itemBar->InvalidateRect(dropped);
        }
        if (parentPopup != NULL && m_bAutoDestroyParent && !CRuzaToolBar::IsCustomizeMode()) {
            // The parent's OnDestroy does the same for its own parent, so a chain of menus closes
            // from the inside out. The message is sent and not posted, so the parent's bar may be
            // gone on return together with the button, and the pointer is cleared for the code
            // below and for PostNcDestroy.
            parentPopup->SendMessage(WM_CLOSE);
            m_pParentBtn = NULL;
        }
    } else {
        // A menu without a parent button was opened on its own, so the request to show all
        // commands ends with it.
        CRuzaMenuBar::SetShowAllCommands(FALSE);
    }
    NotifyParentDlg(FALSE);

    CFrameWnd* frame = GetPopupFrame();
    if (frame != NULL) AskLayerFrame(frame, TRUE, [this](auto* f) {
        f->SiteClosePopupMenu(this);
        return TRUE;
    });
    if (m_pActivePopupMenu == this) m_pActivePopupMenu = NULL;

    CRuzaToolBar* parentBar = m_pParentBtn != NULL ? GetParentToolBar() : NULL;
    // The toolbar leaves its active state once no menu is open, unless it holds the focus and is
    // still being used from the keyboard. If the parent menu was closed above, m_pParentBtn is
    // NULL and there is no bar to handle.
    if (!CRuzaToolBar::IsCustomizeMode() && frame != NULL && GetActiveMenu() == NULL && parentBar != NULL &&
        parentBar->GetSafeHwnd() != NULL && ::GetFocus() != parentBar->GetSafeHwnd())
        parentBar->Deactivate();
    CMiniFrameWnd::OnDestroy();
}

// ---------------------------------------------------------------- items
int CRuzaPopupMenu::InsertItem(const CRuzaToolbarMenuButton& button, int index) {
    return Bar().InsertButton(button, index);
}

BOOL CRuzaPopupMenu::InsertSeparator(int index) { return Bar().InsertSeparator(index) >= 0; }

int CRuzaPopupMenu::GetMenuItemCount() const { return Bar().GetCount(); }

// An item of another button class is returned as NULL, so NULL does not prove that the index is
// out of range.
CRuzaToolbarMenuButton* CRuzaPopupMenu::GetMenuItem(int index) const {
    CRuzaToolbarButton* item = Bar().GetButton(index);
    return item != NULL && item->IsKindOf(RUNTIME_CLASS(CRuzaToolbarMenuButton))
               ? static_cast<CRuzaToolbarMenuButton*>(item)
               : NULL;
}

BOOL CRuzaPopupMenu::RemoveItem(int index) { return Bar().RemoveButton(index); }

void CRuzaPopupMenu::RemoveAllItems() { Bar().RemoveAllButtons(); }

CRuzaToolbarMenuButton* CRuzaPopupMenu::GetHighlightedMenuItem() {
    CRuzaToolbarButton* item = Bar().GetButton(Bar().GetHotIndex());
    // DYNAMIC_DOWNCAST accepts NULL, so having no highlighted item and having one of another class
    // both give NULL.
    return DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, item);
}

void CRuzaPopupMenu::CancelAllItems() {
    // The count is read again in each round, so the loop stays within the bar even if cancelling
    // an item changes the number of items.
    for (int i = 0; i < Bar().GetCount(); ++i) {
        CRuzaToolbarButton* item = Bar().GetButton(i);
        if (item != NULL) item->OnCancelMode();
    }
}
